
export default class QuickpickExtension extends Extension {
    enable() {
        this._service = new QuickpickService(this.path);
        this._service.enable();
    }

    disable() {
        this._service?.disable();
        this._service = null;
    }
}
