// Values the game keeps for the whole run of the program (scroll offsets,
// refire and alarm counters, per-kind timers ...) live in one struct per
// module, with their program-start values as member defaults. Each module
// registers a reset that puts its struct and its globals back to those
// values; the registration runs it once at start-up, and ResetRunState runs
// them all again, so that a test can start from the state of a freshly
// started program whatever ran before it.
//
//     struct ScrollState { float offset = 0; int speed = 1; };
//     ScrollState Scroll;
//     RunStateRegistration scrollReset([] { Scroll = ScrollState{}; });
//
// A reset runs during static initialisation, when the objects of other
// translation units may not be constructed yet: it touches only its own
// module's objects (defined above the registration) and objects that are
// constant-initialised.
#pragma once

using RunStateReset = void (*)();

// Registers a reset at static initialisation (a namespace-scope object of
// the module that owns the state) and runs it once. A registration past the
// table's room stops the program with a message.
struct RunStateRegistration {
    explicit RunStateRegistration(RunStateReset reset);
};

// Runs every registered reset, in the order of registration.
void ResetRunState();
