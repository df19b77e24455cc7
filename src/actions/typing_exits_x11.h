// The ways a typing run ends other than by finishing: a signal asking the program to end
// (SIGTERM, SIGINT, SIGHUP: a shortcut daemon restarted, the session ending, Ctrl+C), an X
// error, and a connection to the X server that is lost. On each of them what the run borrowed
// (PressedKeys, BorrowedKeycodes, ClearedLocks) is given back before the program ends.
//
// A signal only marks the run stopped; the next key press of the run then throws
// TypingStopped, which unwinds through the owners (each gives back what it holds), and the end
// of TypingExits hands the signal on as it would have gone without the run. An X error is
// caught (a GDK error trap around the whole run) instead of ending the program the way GTK's
// handler does, and the run goes on. A lost connection is told by Xlib's I/O error handler,
// after which Xlib ends the program: the handler first releases the keys, gives back the
// keycodes and locks the cleared locks again through a fresh connection, when the server is still
// there, then hands over to the handler before it.
//
// Signal and I/O error handlers are process-wide: they reach the run through one static
// pointer (typing_exits_x11.cpp), set only while a TypingExits lives, which also holds the
// owners the run has now. It is the only state of a run that is not passed in.
#pragma once

#include <X11/Xlib.h>

#include <csignal>
#include <exception>
#include <string>

#include "system/x11_session_x11.h"

class PressedKeys;
class BorrowedKeycodes;
class ClearedLocks;

// Thrown by a key press after a signal asked the program to end.
struct TypingStopped : std::exception {
    const char* what() const noexcept override { return "typing stopped by a signal"; }
};

// Whether a signal asked the program to end during the run.
bool TypingStopRequested();

// The owners the run holds now, for the I/O error handler; null once they are gone.
void WatchPressedKeys(PressedKeys* pressed);
void WatchBorrowedKeycodes(BorrowedKeycodes* borrowed);
void WatchClearedLocks(ClearedLocks* locks);

// From its making to its end: catches SIGTERM, SIGINT and SIGHUP (one the program ignores
// stays ignored), X errors, and a lost connection. Its end puts the handlers back and, when a
// signal came meanwhile, raises it again for the handling it had before the run: the default
// ends the program, a resident's own handler ends it its way once the run has returned.
class TypingExits {
  public:
    explicit TypingExits(X11Session& session);
    ~TypingExits();
    TypingExits(const TypingExits&) = delete;
    TypingExits& operator=(const TypingExits&) = delete;

  private:
    static void OnSignal(int signal);
    static int OnConnectionLost(Display* display);

    X11Session& session_;
    std::string displayName_;  // for the fresh connection after a lost one
    XIOErrorHandler previousIo_ = nullptr;
    struct sigaction previous_[3] = {};
    bool caught_[3] = {};
    volatile sig_atomic_t signal_ = 0;  // the signal that came, 0: none
    PressedKeys* pressed_ = nullptr;
    BorrowedKeycodes* borrowed_ = nullptr;
    ClearedLocks* locks_ = nullptr;

    friend bool TypingStopRequested();
    friend void WatchPressedKeys(PressedKeys* pressed);
    friend void WatchBorrowedKeycodes(BorrowedKeycodes* borrowed);
    friend void WatchClearedLocks(ClearedLocks* locks);
};
