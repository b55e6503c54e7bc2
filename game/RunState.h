// Values the game keeps for the whole run of the program (scroll offsets,
// refire and alarm counters, per-kind timers ...) live in one struct per
// module, with their program-start values as member defaults. Each module
// registers a reset that puts its struct and its globals back to those
// values; ResetRunState runs them all, so that a test can start from the
// state of a freshly started program whatever ran before it.
//
//     struct ScrollState { float offset = 0; int speed = 1; };
//     ScrollState Scroll;
//     RunStateRegistration scrollReset([] { Scroll = ScrollState{}; });
#pragma once

using RunStateReset = void (*)();

// Registers a reset at static initialisation (a namespace-scope object of
// the module that owns the state).
struct RunStateRegistration {
    explicit RunStateRegistration(RunStateReset reset);
};

// Runs every registered reset, in the order of registration.
void ResetRunState();
