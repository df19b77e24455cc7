
/* exported init */
function init() {
    return new QuickpickService(ExtensionUtils.getCurrentExtension().path);
}
