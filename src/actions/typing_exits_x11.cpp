/*
 * Routes the process-wide signal and I/O error handlers to one typing run through theRun, from the
 * constructor of TypingExits to its destructor. The Watch functions keep that run's owner pointers
 * current, and the connection handler follows them to give things back. The signal handler merely
 * stores a number, which TypingStopRequested reports and the destructor raises again. With no run
 * alive, the Watch functions do nothing and TypingStopRequested answers false.
 */
#include "actions/typing_exits_x11.h"

#include <cstdio>
#include <cstdlib>

#include "actions/borrowed_keys_x11.h"
#include "actions/keyboard_state_x11.h"

namespace {

const int kEndingSignals[3] = {SIGTERM, SIGINT, SIGHUP};

// The run in progress, for the process-wide handlers; null between runs. The only static state
// of a run (see the header).
TypingExits* theRun = nullptr;

}  // namespace

bool TypingStopRequested() {
    return theRun != nullptr && theRun->signal_ != 0;
}

void WatchPressedKeys(PressedKeys* pressed) {
    if (theRun != nullptr) {
        theRun->pressed_ = pressed;
    }
}

void WatchBorrowedKeycodes(BorrowedKeycodes* borrowed) {
    if (theRun != nullptr) {
        theRun->borrowed_ = borrowed;
    }
}

void WatchClearedLocks(ClearedLocks* locks) {
    if (theRun != nullptr) {
        theRun->locks_ = locks;
    }
}

TypingExits::TypingExits(X11Session& session)
    : session_(session), displayName_(DisplayString(session.Connection())) {
    theRun = this;
    session_.BeginErrorTrap();
    previousIo_ = XSetIOErrorHandler(OnConnectionLost);
    for (int i = 0; i < 3; ++i) {
        sigaction(kEndingSignals[i], nullptr, &previous_[i]);
        // sa_handler is meaningful only without SA_SIGINFO, so the flag is tested first.
        if ((previous_[i].sa_flags & SA_SIGINFO) == 0 && previous_[i].sa_handler == SIG_IGN) {
            continue;  // ignored: it stays so
        }
        struct sigaction caught = {};
        caught.sa_handler = OnSignal;
        // System calls that can restart resume after the signal instead of failing with EINTR.
        caught.sa_flags = SA_RESTART;
        sigemptyset(&caught.sa_mask);
        caught_[i] = sigaction(kEndingSignals[i], &caught, nullptr) == 0;
    }
}

TypingExits::~TypingExits() {
    session_.EndErrorTrap();
    XSetIOErrorHandler(previousIo_);
    for (int i = 0; i < 3; ++i) {
        if (caught_[i]) {
            sigaction(kEndingSignals[i], &previous_[i], nullptr);
        }
    }
    // Read once the old handlers are back, when OnSignal can no longer change it; theRun is
    // cleared before the raise, so whatever handles the signal finds no run.
    const int signal = signal_;
    theRun = nullptr;
    if (signal != 0) {
        std::raise(signal);  // to the disposition before the run: the default ends the program
    }
}

void TypingExits::OnSignal(int signal) {
    if (theRun != nullptr) {
        theRun->signal_ = signal;
    }
}

int TypingExits::OnConnectionLost(Display* display) {
    TypingExits* run = theRun;
    if (run == nullptr) {
        return 0;
    }
    Display* fresh = XOpenDisplay(run->displayName_.c_str());
    if (fresh != nullptr) {
        // Keys go up first, while the borrowed keycodes still carry their symbols.
        if (run->pressed_ != nullptr) {
            run->pressed_->ReleaseAllThrough(fresh);
        }
        if (run->borrowed_ != nullptr) {
            run->borrowed_->GiveBackThrough(fresh);
        }
        if (run->locks_ != nullptr) {
            run->locks_->RestoreThrough(fresh);
        }
        XCloseDisplay(fresh);
    }
    std::fputs("quickpick: the connection to the X server was lost while typing\n", stderr);
    if (run->previousIo_ != nullptr) {
        return run->previousIo_(display);
    }
    std::exit(1);
}
