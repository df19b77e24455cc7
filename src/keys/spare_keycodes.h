// Characters the keyboard has no key for, typed on borrowed keycodes: which keycodes are free
// to borrow, which characters go together in one change of the keymap, and what is put back.
// Plain decisions over the keyboard mapping as the X server reports it; the requests that
// change the keymap are the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The core keyboard mapping as XGetKeyboardMapping reports it: KeysymsPerKeycode keysyms for
// each keycode from MinKeycode up, 0 (NoSymbol) where a keycode has none.
struct CoreKeyMap {
    int MinKeycode = 8;
    int KeysymsPerKeycode = 0;
    std::vector<uint32_t> Keysyms;
};

// The keycodes that no key of the keyboard uses, lowest first: every keysym of the keycode is
// NoSymbol. Keycodes below 8 or above 255 (outside what X can name) are never spare.
// min 8, 2 a keycode: {0,0, 0x61,0x41, 0,0, 0,0x62} -> {8, 10}
std::vector<uint8_t> SpareKeycodes(const CoreKeyMap& map);

// One change of the keymap: the events [FirstEvent, EndEvent) are typed while `Bindings`
// (a spare keycode and the keysyms it carries, keycodes ascending) are in place; afterwards
// the same keycodes get their symbols back (none). A keycode carries a keysym on its first
// level and, where the plan has two levels, a second one on its Shift level (`Shifted`, 0 for
// none): one change then carries twice as many characters.
struct KeyBinding {
    uint8_t Keycode = 0;
    uint32_t Keysym = 0;
    uint32_t Shifted = 0;
    bool operator==(const KeyBinding& other) const {
        return Keycode == other.Keycode && Keysym == other.Keysym && Shifted == other.Shifted;
    }
};
struct BindingChunk {
    size_t FirstEvent = 0;
    size_t EndEvent = 0;
    std::vector<KeyBinding> Bindings;
};

struct SpareBindingPlan {
    std::vector<BindingChunk> Chunks;     // in event order, covering every event once
    std::vector<uint8_t> KeycodeOfEvent;  // the borrowed keycode of each event, 0 for none
    std::vector<uint8_t> LevelOfEvent;    // its level there: 0 first, 1 Shift (ShiftAround)
};

// Plans the borrowing for a run of events: `keysymOfEvent` holds, for each key event in
// order, the keysym that event must type on a borrowed keycode, or 0 when it uses a key of
// the keyboard. Each chunk binds as many different keysyms as there are spare keycodes times
// `levels` (1, or 2: the first level of every spare keycode is filled before any Shift level);
// a keysym met again inside a chunk reuses its place, and a press and its release (the same
// keysym) with no other borrowed keysym between them fall into the same chunk, since only a
// keysym new to a full chunk starts the next one. Events before the first borrowed one, and every
// event when nothing is borrowed, belong to a chunk without bindings. With no spare keycode at all,
// borrowing events get keycode 0: there is nothing to type them with, and they are left out.
// ({0, X, X, 0, Y, Y, Z, Z}, spare {8, 10}) ->
//   chunk events [0, 6) binds {8:X, 10:Y}; chunk [6, 8) binds {8:Z}; keycodes {0,8,8,0,10,10,8,8}
// the same with 2 levels -> one chunk binds {8:X Z, 10:Y}; levels {0,0,0,0,0,0,1,1}
SpareBindingPlan PlanSpareBindings(const std::vector<uint32_t>& keysymOfEvent,
                                   const std::vector<uint8_t>& spareKeycodes, int levels = 1);

// What Shift must do around a character typed on a borrowed keycode's `level` (0 or 1) while
// Shift is `shiftDown`: go down for it (and up after it) on the Shift level while it is up,
// go up for it (and down again after it) on the first level while it is down, else nothing.
// (1, false) -> Press; (0, true) -> Release; (1, true) -> Nothing; (0, false) -> Nothing
enum class ShiftAround { Nothing, Press, Release };
ShiftAround ShiftAroundLevel(uint8_t level, bool shiftDown);

// --- what each chunk writes into the keymap ----------------------------------------------------
//
// A run changes the keycodes it borrows and no other. Each step reads what the server holds
// now and writes one request over the span of the keycodes that change, the keycodes between
// them as the server holds them at that moment, with the server grabbed from the read to the
// write: a layout switched, a keyboard plugged in or another program's binding made meanwhile
// stays as it is everywhere else. (One request a step, not one for each run of neighbouring
// keycodes: applications fetch the keys of each change notice, and a dozen notices a chunk kept
// xterm so far behind that it read a chunk's keys with the next chunk's binding.) A keycode that
// no longer holds what the run put there (a new layout gave it symbols) is no longer the run's
// and is left alone.

// Keycodes First to Last, both included; First 0: no keycode at all.
struct KeycodeSpan {
    uint8_t First = 0;
    uint8_t Last = 0;
    bool operator==(const KeycodeSpan& other) const {
        return First == other.First && Last == other.Last;
    }
};

// The change that puts one chunk's bindings in place of the previous chunk's: `Bind` (the
// chunk's bindings) get their keysyms, `Unbind` (keycodes the previous chunk bound and this one
// does not, ascending) lose theirs.
struct ChunkKeymapChange {
    std::vector<KeyBinding> Bind;
    std::vector<uint8_t> Unbind;
};

struct SpareKeymapChanges {
    std::vector<ChunkKeymapChange> OfChunk;  // one for each chunk of the plan, in order
    std::vector<uint8_t> Borrowed;           // every keycode bound at some time, ascending
};

// The keymap changes of `plan`. A chunk without bindings (the one chunk of a run that borrows
// nothing) changes nothing. Each chunk unbinds what the previous one bound and it does not, so
// that no keycode of an earlier chunk types a stale character during a later one.
// chunks {8:X, 10:Y}, {8:Z} -> {bind {8:X, 10:Y}}, {bind {8:Z}, unbind {10}}; borrowed {8, 10}
SpareKeymapChanges PlanKeymapChanges(const SpareBindingPlan& plan);

// The keysyms a run has put on each keycode it holds now, by keycode (Keycode unused); Keysym
// and Shifted 0: not held.
using HeldKeycodes = std::vector<KeyBinding>;
HeldKeycodes NoKeycodesHeld();

// What the run writes at one step, and what it lets go of without writing.
struct KeymapWrite {
    std::vector<KeyBinding> Keys;  // ascending; Keysym and Shifted 0: the keycode gets none
    KeycodeSpan Span;              // from the first to the last of Keys; empty: nothing to write
    std::vector<uint8_t> LetGo;    // held, no longer the run's: left as the server has them
    bool AllBound = true;          // every binding asked for is among Keys
};

// Whether `keycode` is the run's to write, by what the server holds for it now (`now`): no
// symbol at all (still spare), or exactly `held`, the keysyms the run put there, on the first
// level (and the Shift level) and nothing else. A keycode outside `now` is not.
// {9: NoSymbol}, 9, - -> true; {9: X}, 9, X -> true; {9: X Y}, 9, X Y -> true;
// {9: a A}, 9, X -> false; {9: X}, 9, - -> false
bool KeycodeIsOurs(const CoreKeyMap& now, uint8_t keycode, const KeyBinding& held);

// The write that makes `change` on the keycodes that are still the run's (KeycodeIsOurs with
// what `held` says the run put there). A keycode to bind that is not the run's is left out
// (AllBound false: the chunk's characters have nowhere to go); one to unbind or bind that the
// run held and lost is let go.
// held {10:Y}, now {8: -, 10: Y}, bind {8:X}, unbind {10} -> keys {8:X, 10:-}, span 8..10
KeymapWrite PlanChunkWrite(const ChunkKeymapChange& change, const HeldKeycodes& held,
                           const CoreKeyMap& now);

// The write that gives back every keycode the run holds: no symbol again where the server still
// holds the run's keysym; let go, unwritten, where it holds something else now.
KeymapWrite PlanGiveBack(const HeldKeycodes& held, const CoreKeyMap& now);

// `held` once `write` has reached the server.
void TakeWrite(HeldKeycodes& held, const KeymapWrite& write);

// --- how long a binding stays -------------------------------------------------------------------
//
// Applications read a changed keymap only when they translate their next key, from whatever
// the server holds at that moment; an application still behind would translate a chunk's keys
// with a later chunk's binding. So a chunk's binding stays until the application has read every
// key of the chunk. One that takes _NET_WM_PING says so: it answers a ping sent after the keys
// only once it has handled every event before it, keys included, in order. Others get a fixed
// settle time after the server has delivered the keys.

enum class BindingHold {
    Nothing,       // the chunk borrowed no keycode: nothing to put back
    UntilAnswer,   // ping the window and wait (bounded) for its answer
    ForSettleTime  // wait the settle time
};

// A window whose pings went unanswered this many times in a row, each time for the whole wait,
// is taken for hung and not waited for again in the run.
const int kUnansweredPingsOfAHungWindow = 2;

// {chunk binds, window takes pings, pings unanswered in a row} -> the hold: no bindings ->
// Nothing; pings taken and fewer than kUnansweredPingsOfAHungWindow unanswered in a row ->
// UntilAnswer (a window that stalled once, past the wait, is waited for again at its next
// chunk, and a late answer shows it at work); otherwise ForSettleTime, so a hung application
// costs two waits in a run, not one a chunk.
BindingHold HoldOfChunk(bool chunkBinds, bool windowTakesPings, int unansweredInARow);

// Whether a chunk's keys wait until the window manager has handled the chunk's keymap change
// (it answers a question sent behind the change). Window managers react to each change by
// fetching the keymap and grabbing their shortcuts anew, and while the server serves that, an
// application that fetches the keymap for each key reads its keys slowly: the keys go once that
// is over. {chunk binds, manager answers such questions, questions unanswered in a row} ->
// true only when the chunk binds, the window manager answers, and fewer than
// kUnansweredPingsOfAHungWindow questions in a row went unanswered (a window manager that
// lists the question and ignores it costs two waits in a run).
bool WaitsForWindowManager(bool chunkBinds, bool managerAnswers, int unansweredInARow);

// Whether a window's WM_PROTOCOLS (atoms) name the ping protocol `pingAtom`.
// ({WM_DELETE_WINDOW, WM_TAKE_FOCUS, _NET_WM_PING}, _NET_WM_PING) -> true; ({}, ...) -> false
bool ProtocolsTakePings(const std::vector<uint32_t>& protocols, uint32_t pingAtom);

// A WM_PROTOCOLS client message as far as a ping and its answer go: the window it is
// addressed to, its type and format, and its first three data words, 32 bits each as they go
// over the wire (Xlib hands them out sign-extended into a long).
struct PingMessage {
    uint64_t Window = 0;
    uint64_t MessageType = 0;  // WM_PROTOCOLS
    int Format = 32;
    uint32_t Data[3] = {0, 0, 0};  // _NET_WM_PING, the cookie (a timestamp), the client window
};

// The ping for `window`: addressed to it, WM_PROTOCOLS, {_NET_WM_PING, cookie, window}.
PingMessage PingFor(uint64_t window, uint64_t wmProtocols, uint32_t pingAtom, uint32_t cookie);

// What `received` says about the pings of one run to `sent.Window`, whose cookies count up from
// `firstCookie` to the cookie of `sent`, the last one (through 0xFFFFFFFF to 0 when the
// timestamp wraps): `Awaited` when it is `sent` sent back to the
// root window `root` (format 32, the same three data words); `Earlier` when it is the answer
// to an earlier ping of the run (the application is working through its events, only slowly);
// `Unrelated` for anything else (a ping of the window manager's with its own timestamp, one about
// another window, a message still addressed to the window).
// sent {w, P, 32, {ping, 7, w}}, first 5: {root, P, 32, {ping, 7, w}} -> Awaited;
// {root, P, 32, {ping, 6, w}} -> Earlier; {root, P, 32, {ping, 8, w}} -> Unrelated;
// {w, P, 32, {ping, 7, w}} -> Unrelated
enum class PingReply { Unrelated, Earlier, Awaited };
PingReply ReplyToPing(const PingMessage& received, const PingMessage& sent, uint32_t firstCookie,
                      uint64_t root);
