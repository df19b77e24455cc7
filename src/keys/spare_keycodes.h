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
// (a spare keycode and the keysym it carries, keycodes ascending) are in place; afterwards
// the same keycodes get their symbols back (none).
struct KeyBinding {
    uint8_t Keycode = 0;
    uint32_t Keysym = 0;
    bool operator==(const KeyBinding& other) const {
        return Keycode == other.Keycode && Keysym == other.Keysym;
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
};

// Plans the borrowing for a run of events: `keysymOfEvent` holds, for each key event in
// order, the keysym that event must type on a borrowed keycode, or 0 when it uses a key of
// the keyboard. Each chunk binds as many different keysyms as there are spare keycodes; a
// keysym met again inside a chunk reuses its keycode, and a press and its release (the same
// keysym) with no other borrowed keysym between them fall into the same chunk, since only a
// keysym new to a full chunk starts the next one. Events before the first borrowed one, and every
// event when nothing is borrowed, belong to a chunk without bindings. With no spare keycode at all,
// borrowing events get keycode 0: there is nothing to type them with, and they are left out.
// ({0, X, X, 0, Y, Y, Z, Z}, spare {8, 10}) ->
//   chunk events [0, 6) binds {8:X, 10:Y}; chunk [6, 8) binds {8:Z}; keycodes {0,8,8,0,10,10,8,8}
SpareBindingPlan PlanSpareBindings(const std::vector<uint32_t>& keysymOfEvent,
                                   const std::vector<uint8_t>& spareKeycodes);

// --- what each chunk writes into the keymap ----------------------------------------------------
//
// Each chunk's bindings go into the keymap in one request over a span of keycodes, from the
// lowest to the highest keycode the request changes; the keycodes between them are sent as
// the server has them. The end of the run puts the whole span of borrowed keycodes back.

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
// does not, ascending) lose theirs, all in one request over `Span`.
struct ChunkKeymapChange {
    KeycodeSpan Span;  // empty: the chunk changes nothing
    std::vector<KeyBinding> Bind;
    std::vector<uint8_t> Unbind;
};

struct SpareKeymapChanges {
    std::vector<ChunkKeymapChange> OfChunk;  // one for each chunk of the plan, in order
    std::vector<uint8_t> Borrowed;           // every keycode bound at some time, ascending
    KeycodeSpan Restore;                     // put back at the end: the span of Borrowed
};

// The keymap changes of `plan`. A chunk without bindings (the one chunk of a run that borrows
// nothing) changes nothing. Each chunk unbinds what the previous one bound and it does not, so
// that no keycode of an earlier chunk types a stale character during a later one.
// chunks {8:X, 10:Y}, {8:Z} -> {span 8..10, bind {8:X, 10:Y}}, {span 8..10, bind {8:Z},
//   unbind {10}}; borrowed {8, 10}, restore 8..10
SpareKeymapChanges PlanKeymapChanges(const SpareBindingPlan& plan);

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
