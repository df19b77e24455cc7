// Quickpick's GNOME Shell extension: what an ordinary client of GNOME's Wayland session cannot
// do, done inside the shell for the quickpick program alone. It owns org.quickpick.Shell on
// the session bus while enabled and answers only callers whose executable is the installed
// program (or one a root-owned file beside this extension names): the window in front and
// the pointer, a menu at the pointer, and the keys and text of a picked entry.
//
// This file is the body both packaged forms share: the build puts the imports of GNOME Shell
// 43/44 (imports.*) or of 45 and later (ES modules) before it and the matching entry point
// after it (gnome-shell/head-*.js, tail-*.js). It expects Gio, GLib, Clutter, Meta, Shell, St, Main,
// KeyboardManager and PopupMenu in scope.

const QP_BUS_NAME = 'org.quickpick.Shell';
const QP_OBJECT_PATH = '/org/quickpick/Shell';
const QP_INSTALLED_CALLER = '/usr/lib/quickpick/quickpick';
// Beside the extension: more allowed callers, one absolute path a line. Read only when it
// and the extension's folder are root's and writable by root alone (see qpCallersFile).
const QP_CALLERS_FILE = 'allowed-callers';

const QP_INTERFACE = `<node>
  <interface name="org.quickpick.Shell1">
    <method name="Front">
      <arg type="s" name="wm_class" direction="out"/>
      <arg type="s" name="app_id" direction="out"/>
      <arg type="u" name="pid" direction="out"/>
      <arg type="i" name="x" direction="out"/>
      <arg type="i" name="y" direction="out"/>
      <arg type="u" name="modifiers" direction="out"/>
      <arg type="u" name="layout" direction="out"/>
    </method>
    <method name="Modifiers">
      <arg type="u" name="modifiers" direction="out"/>
    </method>
    <method name="Menu">
      <arg type="a(uiisss)" name="steps" direction="in"/>
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
      <arg type="i" name="chosen" direction="out"/>
    </method>
    <method name="Type">
      <arg type="a(uus)" name="steps" direction="in"/>
      <arg type="a(uu)" name="paste" direction="in"/>
      <arg type="b" name="complete" direction="out"/>
    </method>
  </interface>
</node>`;

// The kinds of Menu's steps (uiisss: kind, menu, id, label shown, the same as Pango markup
// with the access key underlined, access key).
const QP_STEP_ITEM = 0;
const QP_STEP_SEPARATOR = 1;
const QP_STEP_SUBMENU = 2;

// The kinds of Type's steps (uus: kind, evdev code, text).
const QP_KEY_UP = 0;
const QP_KEY_DOWN = 1;
const QP_TEXT = 2;

// Keys go in bursts, each followed by a short pause in the main loop, so that the clients
// that read them keep up (a client that falls behind is cut off by libwayland).
const QP_EVENTS_PER_PAUSE = 16;
const QP_PAUSE_MS = 2;
// The virtual keyboard's events reach the client late and by a longer way than text: through
// the seat's input thread back to the shell's main loop and, where the window takes text from
// the input method, through IBus and back again, while a text run committed there or put on
// the clipboard goes out at once. The shell's keyboard state for the client also follows the
// keys as they first pass, ahead of the keys IBus hands back (a Shift released after "H" went
// out before the "H" did). So before text, before and after each modifier key and at the end,
// typing waits until the shell has handed the client every key sent so far (QpDeliveryMark).
const QP_MODIFIER_KEYS = new Set([29, 97, 42, 54, 56, 100, 125, 126, 58]);
// The mark: a key no one types, bound as a shortcut of the shell for the time of a run, so
// that it fires in the shell's main loop in the keys' own order and never reaches the client
// (only its release does, which clients ignore). KEY_F18: XF86Launch9 in every layout's
// evdev keycodes.
const QP_MARK_KEYSYM = 'XF86Launch9';
const QP_MARK_CODE = 188;
// The modifiers a plan may hold while the mark is sent (AltGr is Mod5).
const QP_MARK_MODIFIERS = ['<Shift>', '<Control>', '<Alt>', '<Super>', '<Mod5>'];
// How long one mark is waited for; one that does not come (a window that inhibits the shell's
// shortcuts, a layout without the key) ends the marks for the run, which goes on with fixed
// pauses in their place: the modifier's and the text's (long enough on a machine with time
// to spare).
const QP_MARK_WAIT_MS = 2000;
const QP_MODIFIER_SETTLE_MS = 5;
const QP_TEXT_SETTLE_MS = 20;
// How long the window in front is waited for to have the focus again before typing.
const QP_FOCUS_WAIT_MS = 1000;
// How long the pasted text stays on the clipboard once the paste shortcut has reached the
// application, before the user's is put back: the application asks for it right after the
// shortcut; one that asks later gets the user's.
const QP_PASTE_HOLD_MS = 300;
// How long the user's clipboard text is waited for before a paste: the application that owns
// the clipboard answers the shell's read, and one that never answers (hung, stopped) must not
// hang the run. Its content is then lost, as an image's is.
const QP_CLIPBOARD_READ_MS = 1000;

// What `reading` gives, or `fallback` once `timer` has run out first.
function qpWithin(reading, timer, fallback) {
    return Promise.race([reading, timer.then(() => fallback)]);
}

function qpSleep(ms) {
    return new Promise(resolve => GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
        resolve();
        return GLib.SOURCE_REMOVE;
    }));
}

// Resolves with the value given to the answer that `listen` is handed, or with false once `ms`
// have passed first; an answer after that, or a second one, is ignored.
function qpAnswerWithin(ms, listen) {
    return new Promise(resolve => {
        let timeout = GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
            timeout = 0;
            resolve(false);
            return GLib.SOURCE_REMOVE;
        });
        listen(value => {
            if (timeout) {
                GLib.source_remove(timeout);
                timeout = 0;
                resolve(value);
            }
        });
    });
}

// Resolves once the main loop has nothing more urgent to do than idle work (the input method's
// end of a commit runs before it), or after `ms` at the latest.
function qpIdle(ms) {
    return new Promise(resolve => {
        let done = false;
        const finish = () => {
            if (!done) {
                done = true;
                resolve();
            }
            return GLib.SOURCE_REMOVE;
        };
        GLib.idle_add(GLib.PRIORITY_LOW, finish);
        GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, finish);
    });
}

// Whether the shell passes the keys of the focused window through IBus (the window takes text
// from the input method and an input source is active): the keys then reach the window only
// when IBus hands them back, and so must the mark.
function qpKeysGoThroughInputMethod() {
    const im = Main.inputMethod;
    return Boolean(im?.currentFocus && im._context && im._currentSource);
}

// The sign that the shell has handed the window every key sent before: the mark key, sent on
// the same virtual keyboard, is seen in the main loop behind them. Owns the shortcut binding
// from its creation to release(), which every way out of a run calls.
var QpDeliveryMark = class {
    constructor(keyboard) {
        this._keyboard = keyboard;
        this._sent = 0;
        this._seen = 0;
        this._waiting = null;
        // A shortcut is a key with exactly its modifiers: the mark is bound with each set of
        // the modifiers a plan holds, so that it fires under whichever are down.
        this._actions = new Map();  // action -> binding name
        for (let set = 0; set < 1 << QP_MARK_MODIFIERS.length; set++) {
            const held = QP_MARK_MODIFIERS.filter((m, i) => set & (1 << i)).join('');
            const action = global.display.grab_accelerator(held + QP_MARK_KEYSYM,
                Meta.KeyBindingFlags.NONE);
            if (action === Meta.KeyBindingAction.NONE)
                continue;
            const name = Meta.external_binding_name_for_action(action);
            Main.wm.allowKeybinding(name, Shell.ActionMode.ALL);
            this._actions.set(action, name);
        }
        this.usable = this._actions.size === 1 << QP_MARK_MODIFIERS.length;
        const names = new Set(this._actions.values());
        // On its first pass a mark bound for IBus is let through, so that it fires when IBus
        // hands it back, behind the keys before it.
        this._filterId = global.window_manager.connect('filter-keybinding', (wm, binding) => {
            if (!names.has(binding.get_name()))
                return false;
            const event = Clutter.get_current_event();
            const handedBack = event &&
                (event.get_flags() & Clutter.EventFlags.FLAG_INPUT_METHOD) !== 0;
            return !handedBack && qpKeysGoThroughInputMethod();
        });
        this._activatedId = global.display.connect('accelerator-activated', (d, action) => {
            if (!this._actions.has(action))
                return;
            this._seen++;
            if (this._waiting && this._seen >= this._waiting.mark)
                this._waiting.resolve(true);
        });
    }

    // Resolves once every key sent before is with the window, or after `fallbackMs` when there
    // is no mark to wait for.
    async delivered(fallbackMs) {
        if (!this.usable) {
            await qpSleep(fallbackMs);
            return;
        }
        const mark = ++this._sent;
        const time = GLib.get_monotonic_time();
        this._keyboard.notify_key(time, QP_MARK_CODE, Clutter.KeyState.PRESSED);
        this._keyboard.notify_key(time, QP_MARK_CODE, Clutter.KeyState.RELEASED);
        const seen = this._seen >= mark || await qpAnswerWithin(QP_MARK_WAIT_MS, answer => {
            this._waiting = {mark, resolve: answer};
        });
        this._waiting = null;
        if (!seen && this.usable) {
            console.warn(`quickpick: no mark back after ${QP_MARK_WAIT_MS} ms; fixed pauses from here`);
            this.usable = false;
        }
    }

    release() {
        if (this._filterId) {
            global.window_manager.disconnect(this._filterId);
            global.display.disconnect(this._activatedId);
            this._filterId = 0;
        }
        for (const [action, name] of this._actions) {
            Main.wm.allowKeybinding(name, Shell.ActionMode.NONE);
            global.display.ungrab_accelerator(action);
        }
        this._actions.clear();
        this.usable = false;
        // A wait under way ends now (a run ended from outside goes on to its end at once).
        this._waiting?.resolve(false);
    }
};

// The evdev codes of the keys that type one character where a plan uses them to type one: the
// main block's rows, the space bar, the key beside left Shift, and the keypad's character keys
// (digits, operators, its comma, equals and parentheses: US types "(" and ")" there, with no
// Shift); and the modifiers (Ctrl, Alt, Super) under which they type none.
const QP_CHARACTER_KEYS = new Set([
    ...Array.from({length: 12}, (_, i) => 2 + i), ...Array.from({length: 12}, (_, i) => 16 + i),
    ...Array.from({length: 12}, (_, i) => 30 + i), ...Array.from({length: 11}, (_, i) => 43 + i),
    55, 57, 86, ...Array.from({length: 13}, (_, i) => 71 + i), 98, 117, 118, 121, 179, 180]);
const QP_COMMAND_MODIFIERS = [29, 97, 56, 125, 126];
// How long a window that takes text from the input method is waited for to show, in the text
// it reports, the keys before a commit or the commit itself; one that does not (a key that
// typed no character, a window that changes what it is given) ends the waits for the run,
// which goes on with the fixed pauses around each commit.
const QP_SHOWN_WAIT_MS = 1000;
// text-input-v3 carries at most 4,000 bytes of surrounding text: of a longer line GTK 3 sends a
// piece around the cursor, whose cut can fall inside a character, and the shell then went on
// showing an earlier piece (a line of 3,200 mixed characters showed three of four keys for a
// second). Text that long gives no sign.
const QP_SURROUNDING_PIECE_BYTES = 4000 - 8;

function qpUtf8Bytes(ch) {
    const point = ch.codePointAt(0);
    return point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
}

// The characters before the cursor of `text` as the window reports it (a UTF-8 byte offset).
function qpCharactersBeforeCursor(text, cursor) {
    const before = [];
    let bytes = 0;
    for (const ch of text) {
        if (bytes >= cursor)
            break;
        bytes += qpUtf8Bytes(ch);
        before.push(ch);
    }
    return before;
}

// Whether text before the cursor ends with `committed` followed by `typed` characters more.
function qpShowsTypedAfter(before, committed, typed) {
    const last = Array.from(committed);
    const start = before.length - typed - last.length;
    return start >= 0 && last.every((ch, i) => before[start + i] === ch);
}

// The sign that a window taking text from the input method has handled the keys sent since
// the last commit: the text it reports before its cursor (the input method's surrounding
// text, which a GTK window reports on each change) ends with that commit followed by one
// character for each of those keys, and, once a first such sign has been seen, is as long as
// the commits and keys since make it. A GTK 3 window applies a commit the moment it reads
// it, ahead of the keys it read with it and still has queued, and the longer its line, the
// later it handles them; the shell's own delivery (QpDeliveryMark) cannot tell that. The same
// sign with no keys says the window has applied the commit itself. Counted only while every
// key since the last commit is a character key under no command modifier; otherwise, before
// the first commit, and for a window that reports no text or a line too long to report
// whole, there is nothing to wait for.
var QpShownText = class {
    constructor() {
        this._committed = null;
        this._typed = 0;
        this._length = null;  // characters before the cursor right after the last commit
        this._seen = null;    // characters before the cursor when the keys were last shown
        this._waiting = null;
        this.usable = true;
        this._signalId = Main.inputMethod.connect('surrounding-text-set', () => {
            if (this._waiting && this._shows())
                this._waiting(true);
        });
    }

    // `text` committed; `shown` whether the keys before it had been seen with the window.
    committed(text, shown) {
        this._length = shown && this._seen !== null ? this._seen + Array.from(text).length : null;
        this._committed = text;
        this._typed = 0;
    }

    // A key sent to the window; `held` the keys down with it.
    key(code, down, held) {
        if (!down || this._committed === null || QP_MODIFIER_KEYS.has(code))
            return;
        if (QP_CHARACTER_KEYS.has(code) && !QP_COMMAND_MODIFIERS.some(m => held.has(m))) {
            this._typed++;
        } else {
            this._committed = null;
            this._length = null;
        }
    }

    _shows() {
        const [text, cursor] = Main.inputMethod.getSurroundingText?.() ?? [null, null];
        if (typeof text !== 'string')
            return false;
        const before = qpCharactersBeforeCursor(text, cursor);
        const shows = qpShowsTypedAfter(before, this._committed, this._typed) &&
            (this._length === null || before.length === this._length + this._typed);
        this._seen = shows ? before.length : null;
        return shows;
    }

    // True once the window shows the keys since the last commit, false when there is no
    // sign to wait for (or it did not come in time).
    async shown() {
        const [text] = Main.inputMethod.getSurroundingText?.() ?? [];
        if (!this.usable || this._committed === null || typeof text !== 'string' ||
            Array.from(text).reduce((bytes, ch) => bytes + qpUtf8Bytes(ch), 0) >=
                QP_SURROUNDING_PIECE_BYTES)
            return false;
        if (this._shows())
            return true;
        const shown = await qpAnswerWithin(QP_SHOWN_WAIT_MS, answer => {
            this._waiting = answer;
        });
        this._waiting = null;
        if (!shown && this.usable) {
            console.warn(`quickpick: the window showed no keys in ${QP_SHOWN_WAIT_MS} ms; fixed pauses from here`);
            this.usable = false;
        }
        return shown;
    }

    release() {
        if (this._signalId) {
            Main.inputMethod.disconnect(this._signalId);
            this._signalId = 0;
        }
        this.usable = false;
        this._waiting?.(false);
    }
};

// The keymap's active layout (its group): the shell locks the group of the input source the
// user picked, and says which only through its keyboard manager.
function qpActiveLayout() {
    try {
        return KeyboardManager.getKeyboardManager()._current?.groupIndex ?? 0;
    } catch (e) {
        return 0;
    }
}

// The extra callers named by the file beside the extension in `folder`, or none when the file
// or its folder could be changed by anyone but root: a user's program must not be able to
// allow itself. A link (hard or symbolic) is refused too, so that no other file is read.
function qpCallersFile(folder) {
    const owned = (file, wantType) => {
        try {
            const info = file.query_info('standard::type,unix::uid,unix::mode,unix::nlink',
                Gio.FileQueryInfoFlags.NOFOLLOW_SYMLINKS, null);
            return info.get_file_type() === wantType &&
                info.get_attribute_uint32('unix::uid') === 0 &&
                (info.get_attribute_uint32('unix::mode') & 0o022) === 0 &&
                (wantType === Gio.FileType.DIRECTORY ||
                 info.get_attribute_uint32('unix::nlink') === 1);
        } catch (e) {
            return false;
        }
    };
    const dir = Gio.File.new_for_path(folder);
    const file = dir.get_child(QP_CALLERS_FILE);
    if (!owned(dir, Gio.FileType.DIRECTORY) || !owned(file, Gio.FileType.REGULAR))
        return [];
    try {
        const [, bytes] = file.load_contents(null);
        return new TextDecoder().decode(bytes).split('\n')
            .map(line => line.trim()).filter(line => line.startsWith('/'));
    } catch (e) {
        return [];
    }
}

var QuickpickService = class {
    constructor(folder) {
        this._allowed = [QP_INSTALLED_CALLER, ...qpCallersFile(folder)];
        this._keyboard = null;
        this._down = new Set();
        this._front = null;
        this._menu = null;
        this._watch = 0;
        this._typing = null;
        this._mark = null;
    }

    enable() {
        // GNOME Shell 45 and later reach the seat through the stage's context.
        const seat = global.stage.context?.get_backend().get_default_seat() ??
            Clutter.get_default_backend().get_default_seat();
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        this._exported = Gio.DBusExportedObject.wrapJSObject(QP_INTERFACE, this);
        this._exported.export(Gio.DBus.session, QP_OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, QP_BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        this._endRun();
        if (this._nameId) {
            Gio.bus_unown_name(this._nameId);
            this._nameId = 0;
        }
        if (this._exported) {
            this._exported.unexport();
            this._exported = null;
        }
        this._keyboard = null;
    }

    // --- the caller check -----------------------------------------------------------------------

    _callerAllowed(invocation) {
        try {
            const reply = invocation.get_connection().call_sync('org.freedesktop.DBus',
                '/org/freedesktop/DBus', 'org.freedesktop.DBus', 'GetConnectionUnixProcessID',
                new GLib.Variant('(s)', [invocation.get_sender()]), new GLib.VariantType('(u)'),
                Gio.DBusCallFlags.NONE, 1000, null);
            const [pid] = reply.deepUnpack();
            const exe = GLib.file_read_link(`/proc/${pid}/exe`);
            return this._allowed.includes(exe);
        } catch (e) {
            return false;
        }
    }

    // Runs `answer` for an allowed caller; anyone else gets AccessDenied and nothing happens.
    _answer(invocation, answer) {
        if (!this._callerAllowed(invocation)) {
            invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied',
                'Only the installed quickpick program may use this interface');
            return;
        }
        try {
            answer();
        } catch (e) {
            this._releaseKeys();
            invocation.return_dbus_error('org.freedesktop.DBus.Error.Failed', `${e}`);
        }
    }

    // Watches the caller for the time of one call: when it leaves the bus, `vanished` runs.
    _watchCaller(invocation, vanished) {
        this._unwatchCaller();
        this._watch = Gio.bus_watch_name_on_connection(invocation.get_connection(),
            invocation.get_sender(), Gio.BusNameWatcherFlags.NONE, null, () => vanished());
    }

    _unwatchCaller() {
        if (this._watch) {
            Gio.bus_unwatch_name(this._watch);
            this._watch = 0;
        }
    }

    // Whatever a run holds is given back: an open menu closes, keys down go up.
    _endRun() {
        this._unwatchCaller();
        if (this._typing)
            this._typing.cancelled = true;
        if (this._menu)
            this._menu.close();
        this._releaseKeys();
        // The shell's binding is given back now, not when the cancelled run next wakes.
        this._mark?.release();
    }

    // --- the window in front and the pointer -----------------------------------------------------

    FrontAsync(params, invocation) {
        this._answer(invocation, () => {
            const window = global.display.focus_window;
            this._front = window;
            const [x, y, mods] = global.get_pointer();
            invocation.return_value(new GLib.Variant('(ssuiiuu)', [
                window?.get_wm_class() ?? '', window?.get_gtk_application_id() ?? '',
                window?.get_pid() > 0 ? window.get_pid() : 0, x, y, mods,
                qpActiveLayout()]));
        });
    }

    ModifiersAsync(params, invocation) {
        this._answer(invocation, () => {
            const [, , mods] = global.get_pointer();
            invocation.return_value(new GLib.Variant('(u)', [mods]));
        });
    }

    // --- the menu --------------------------------------------------------------------------------

    MenuAsync(params, invocation) {
        this._answer(invocation, () => {
            const [steps, x, y] = params;
            if (this._menu)
                this._menu.close();
            this._showMenu(steps, x, y, chosen => {
                this._unwatchCaller();
                invocation.return_value(new GLib.Variant('(i)', [chosen]));
            });
            this._watchCaller(invocation, () => this._menu?.close());
        });
    }

    _showMenu(steps, x, y, done) {
        const anchor = new St.Widget({x, y, width: 1, height: 1});
        Main.uiGroup.add_child(anchor);
        const root = new PopupMenu.PopupMenu(anchor, 0.0, St.Side.TOP);
        root.actor.add_style_class_name('quickpick-menu');
        Main.uiGroup.add_child(root.actor);
        const manager = new PopupMenu.PopupMenuManager(anchor);
        manager.addMenu(root);
        const menus = [root];
        const items = [];  // {item, menu, key, id, submenu}
        let chosen = 0;
        let finished = false;
        for (const [kind, menuIndex, id, shown, markup, key] of steps) {
            const parent = menus[menuIndex];
            if (parent === undefined)
                continue;
            if (kind === QP_STEP_SEPARATOR) {
                parent.addMenuItem(new PopupMenu.PopupSeparatorMenuItem());
                continue;
            }
            const item = kind === QP_STEP_SUBMENU
                ? new PopupMenu.PopupSubMenuMenuItem(shown)
                : new PopupMenu.PopupMenuItem(shown);
            if (key !== '') {
                item.label.clutter_text.set_markup(markup);
                item.quickpickAccessKey = key;
            }
            parent.addMenuItem(item);
            const entry = {item, menu: menuIndex, key: key.toLowerCase(), id, submenu: null};
            if (kind === QP_STEP_SUBMENU) {
                entry.submenu = menus.length;
                menus.push(item.menu);
            } else {
                item.connect('activate', () => {
                    chosen = id;
                });
            }
            items.push(entry);
        }
        // An access key picks the item of the menu whose item has the focus (an open inline
        // submenu's own items first), or opens the submenu it marks.
        root.actor.connect('key-press-event', (actor, event) => {
            const code = event.get_key_unicode();
            if (!code)
                return Clutter.EVENT_PROPAGATE;
            const key = code.toLowerCase();
            const focus = global.stage.get_key_focus();
            const focused = items.find(e => e.item === focus || e.item.contains(focus));
            const menuIndex = focused ? focused.menu : 0;
            const match = items.find(e => e.menu === menuIndex && e.key === key) ??
                items.find(e => e.menu === 0 && e.key === key);
            if (!match)
                return Clutter.EVENT_PROPAGATE;
            if (match.submenu !== null) {
                match.item.setSubmenuShown(true);
                const first = items.find(e => e.menu === match.submenu);
                first?.item.grab_key_focus();
            } else {
                chosen = match.id;
                root.close();
            }
            return Clutter.EVENT_STOP;
        });
        root.connect('open-state-changed', (menu, open) => {
            if (open || finished)
                return;
            finished = true;
            this._menu = null;
            // Destroyed after the close has run its course, which gives the focus back.
            GLib.idle_add(GLib.PRIORITY_DEFAULT, () => {
                manager.removeMenu(root);
                root.destroy();
                anchor.destroy();
                return GLib.SOURCE_REMOVE;
            });
            done(chosen);
        });
        this._menu = root;
        root.open(false);
        root.actor.navigate_focus(null, St.DirectionType.TAB_FORWARD, false);
    }

    // --- typing ----------------------------------------------------------------------------------

    TypeAsync(params, invocation) {
        this._answer(invocation, () => {
            const [steps, paste] = params;
            if (this._typing)
                this._typing.cancelled = true;
            const run = {cancelled: false};
            this._typing = run;
            this._watchCaller(invocation, () => {
                run.cancelled = true;
            });
            this._type(run, steps, paste).then(complete => {
                this._releaseKeys();
                this._unwatchCaller();
                if (this._typing === run)
                    this._typing = null;
                invocation.return_value(new GLib.Variant('(b)', [complete]));
            }).catch(e => {
                this._releaseKeys();
                this._unwatchCaller();
                invocation.return_dbus_error('org.freedesktop.DBus.Error.Failed', `${e}`);
            });
        });
    }

    _key(code, down) {
        if (!down && !this._down.has(code))
            return;
        this._keyboard.notify_key(GLib.get_monotonic_time(), code,
            down ? Clutter.KeyState.PRESSED : Clutter.KeyState.RELEASED);
        if (down)
            this._down.add(code);
        else
            this._down.delete(code);
    }

    _releaseKeys() {
        if (!this._keyboard)
            return;
        for (const code of [...this._down])
            this._key(code, false);
    }

    async _waitForFront(run) {
        const front = this._front;
        for (let waited = 0; waited < QP_FOCUS_WAIT_MS && !run.cancelled; waited += 10) {
            if (front === null || global.display.focus_window === front)
                return true;
            await qpSleep(10);
        }
        return false;
    }

    // Nothing is typed unless the window in front at the start has the focus again (the
    // menu's close gives it back): keys meant for it must not reach another window.
    async _type(run, steps, paste) {
        if (!await this._waitForFront(run))
            return false;
        const mark = new QpDeliveryMark(this._keyboard);
        this._mark = mark;
        const shown = new QpShownText();
        try {
            let sincePause = 0;
            for (const [kind, code, text] of steps) {
                if (run.cancelled) {
                    // The modifiers held for the keys sent last come up (as the run ends)
                    // only after those keys are with the window.
                    await mark.delivered(QP_MODIFIER_SETTLE_MS);
                    return false;
                }
                if (kind === QP_TEXT) {
                    await this._putText(run, mark, shown, text, paste);
                    sincePause = 0;
                } else if (QP_MODIFIER_KEYS.has(code)) {
                    await this._modifierKey(mark, code, kind === QP_KEY_DOWN);
                    sincePause = 0;
                } else {
                    shown.key(code, kind === QP_KEY_DOWN, this._down);
                    this._key(code, kind === QP_KEY_DOWN);
                    if (++sincePause >= QP_EVENTS_PER_PAUSE) {
                        sincePause = 0;
                        await qpSleep(QP_PAUSE_MS);
                    }
                }
            }
            await mark.delivered(QP_PAUSE_MS);
            return !run.cancelled;
        } finally {
            shown.release();
            mark.release();
            if (this._mark === mark)
                this._mark = null;
        }
    }

    // A modifier key goes to the window alone: the keys before it first, the keys after it
    // only once it is there, so that each key comes with the modifiers meant for it.
    async _modifierKey(mark, code, down) {
        await mark.delivered(QP_MODIFIER_SETTLE_MS);
        this._key(code, down);
        await mark.delivered(QP_MODIFIER_SETTLE_MS);
    }

    // Text no key of the layout types: committed through the input method where the focused
    // client takes text from it (text-input-v3), else pasted through the clipboard, whose
    // content is put back afterwards. Either way only once the keys before it are with the
    // window.
    async _putText(run, mark, shown, text, paste) {
        await mark.delivered(QP_TEXT_SETTLE_MS);
        if (Main.inputMethod.currentFocus) {
            // The keys before are with the window, but it may not have handled them yet
            // (QpShownText); where it does not show them, it is given a moment to.
            const keysShown = await shown.shown();
            if (!keysShown)
                await qpSleep(QP_TEXT_SETTLE_MS);
            Main.inputMethod.commit(text);
            shown.committed(text, keysShown);
            console.debug(`quickpick: committed ${text.length} UTF-16 units through the input method`);
            // The keys after wait until the window shows the commit, so that none overtakes it.
            if (keysShown && await shown.shown())
                return;
            // The commit is complete for the client once the shell has sent its end, which it
            // does from the main loop when nothing more urgent is waiting: keys must not pass.
            await qpIdle(QP_TEXT_SETTLE_MS);
            return;
        }
        const clipboard = St.Clipboard.get_default();
        const saved = await qpWithin(new Promise(resolve =>
            clipboard.get_text(St.ClipboardType.CLIPBOARD, (c, content) => resolve(content))),
        qpSleep(QP_CLIPBOARD_READ_MS), null);
        clipboard.set_text(St.ClipboardType.CLIPBOARD, text);
        for (const [kind, code] of paste) {
            if (run.cancelled)
                break;
            if (QP_MODIFIER_KEYS.has(code))
                await this._modifierKey(mark, code, kind === QP_KEY_DOWN);
            else
                this._key(code, kind === QP_KEY_DOWN);
        }
        await mark.delivered(QP_TEXT_SETTLE_MS);
        await qpSleep(QP_PASTE_HOLD_MS);
        clipboard.set_text(St.ClipboardType.CLIPBOARD, saved ?? '');
    }
};
