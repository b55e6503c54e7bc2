// The scripted player of the whole runs (tests/play), shared by the
// campaign: one definition of the fixture for both programs.
#include "play/PlayTest.cpp"
