// The GNOME tests' rig inside the shell (tests/wayland/gnomesession.py): one virtual keyboard
// and one virtual pointer kept for the whole session (they stand for the user's: a seat
// without devices has no keyboard, and a fresh device's first events are lost), the overview
// hidden at start, and org.quickpick.Rig on the session bus once all that is done. Its Eval
// runs the rig's JavaScript in the shell and answers JSON; a Promise is waited for.
// For the tests alone: it answers anyone.
const {Clutter, Gio, GLib, Shell, St} = imports.gi;
const Main = imports.ui.main;

const RIG_INTERFACE = `<node>
  <interface name="org.quickpick.Rig">
    <method name="Eval">
      <arg type="s" name="code" direction="in"/>
      <arg type="s" name="json" direction="out"/>
    </method>
  </interface>
</node>`;

class Rig {
    enable() {
        const seat = Clutter.get_default_backend().get_default_seat();
        this.keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        this.pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        this.down = new Set();
        if (Main.layoutManager._startingUp)
            Main.layoutManager.connect('startup-complete', () => this._ready());
        else
            this._ready();
    }

    disable() {
        this.release();
        if (this.nameId)
            Gio.bus_unown_name(this.nameId);
        this.exported?.unexport();
    }

    _ready() {
        Main.overview.hide();
        this.exported = Gio.DBusExportedObject.wrapJSObject(RIG_INTERFACE, this);
        this.exported.export(Gio.DBus.session, '/org/quickpick/Rig');
        this.nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.quickpick.Rig',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    EvalAsync([code], invocation) {
        let result;
        try {
            result = new Function('rig', 'Clutter', 'Gio', 'GLib', 'Shell', 'St', 'Main',
                code)(this, Clutter, Gio, GLib, Shell, St, Main);
        } catch (e) {
            invocation.return_dbus_error('org.quickpick.Rig.Error', `${e}\n${e.stack}`);
            return;
        }
        Promise.resolve(result).then(
            value => invocation.return_value(
                new GLib.Variant('(s)', [JSON.stringify(value ?? null)])),
            e => invocation.return_dbus_error('org.quickpick.Rig.Error', `${e}\n${e.stack}`));
    }

    // --- the rig's hands ---

    now() {
        return GLib.get_monotonic_time();
    }

    // Presses and releases the keys of `chord` ("ctrl+shift+v", "Escape", "o") in order.
    chord(text) {
        const names = text.split('+');
        const syms = names.map(name => {
            const aliases = {ctrl: 'Control_L', shift: 'Shift_L', alt: 'Alt_L', super: 'Super_L'};
            const sym = Clutter[`KEY_${aliases[name.toLowerCase()] ?? name}`];
            if (sym === undefined)
                throw new Error(`no key ${name}`);
            return sym;
        });
        for (const sym of syms) {
            this.keyboard.notify_keyval(this.now(), sym, Clutter.KeyState.PRESSED);
            this.down.add(sym);
        }
        for (const sym of syms.reverse()) {
            this.keyboard.notify_keyval(this.now(), sym, Clutter.KeyState.RELEASED);
            this.down.delete(sym);
        }
    }

    release() {
        for (const sym of this.down)
            this.keyboard?.notify_keyval(this.now(), sym, Clutter.KeyState.RELEASED);
        this.down.clear();
    }

    move(x, y) {
        this.pointer.notify_absolute_motion(this.now(), x, y);
    }

    click() {
        this.pointer.notify_button(this.now(), Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);
        this.pointer.notify_button(this.now(), Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED);
    }

    // --- the rig's eyes ---

    // Quickpick's menu as it shows: where its box is, its items (labels as shown, the access
    // key the extension underlined), and which has the key focus; null while none is mapped
    // and laid out.
    menu() {
        const boxes = Main.uiGroup.get_children().filter(actor =>
            actor.has_style_class_name?.('quickpick-menu') && actor.is_mapped() &&
            actor.visible);
        if (boxes.length === 0)
            return null;
        const box = boxes[0];
        const [x, y] = box.get_transformed_position();
        const [w, h] = box.get_transformed_size();
        // Not laid out yet: not shown as far as the tests go.
        if (![x, y, w, h].every(Number.isFinite) || w === 0)
            return null;
        const focus = global.stage.get_key_focus();
        const items = [];
        const walk = actor => {
            if (actor._delegate?.label instanceof St.Label && actor !== box &&
                !actor.has_style_class_name('popup-separator-menu-item') &&
                actor.constructor.name.includes('MenuItem')) {
                const label = actor._delegate.label;
                items.push({
                    label: label.get_text(),
                    access_key: actor._delegate.quickpickAccessKey ?? '',
                    shown: actor.is_mapped(),
                    focused: actor === focus,
                });
            }
            for (const child of actor.get_children())
                walk(child);
        };
        walk(box);
        return {x, y, w, h, items, separators: this._count(box, 'popup-separator-menu-item')};
    }

    _count(actor, styleClass) {
        let n = actor.has_style_class_name?.(styleClass) && actor.is_mapped() ? 1 : 0;
        for (const child of actor.get_children())
            n += this._count(child, styleClass);
        return n;
    }

    focus() {
        const window = global.display.focus_window;
        return window ? {wm_class: window.get_wm_class(), pid: window.get_pid(),
            title: window.get_title()} : null;
    }

    keysDown() {
        return [...this.down];
    }

    screenshot(path) {
        const shooter = new Shell.Screenshot();
        const file = Gio.File.new_for_path(path);
        const stream = file.replace(null, false, Gio.FileCreateFlags.NONE, null);
        return new Promise((resolve, reject) => {
            shooter.screenshot(false, stream, (o, res) => {
                try {
                    o.screenshot_finish(res);
                    stream.close(null);
                    resolve(path);
                } catch (e) {
                    reject(e);
                }
            });
        });
    }

    color(x, y) {
        const shooter = new Shell.Screenshot();
        return new Promise((resolve, reject) => {
            shooter.pick_color(x, y, (o, res) => {
                try {
                    const [, color] = o.pick_color_finish(res);
                    resolve([color.red, color.green, color.blue]);
                } catch (e) {
                    reject(e);
                }
            });
        });
    }
}

/* exported init */
function init() {
    return new Rig();
}
