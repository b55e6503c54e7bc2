// The desktop host's end of a lost display. Xlib calls its I/O error
// handler when the connection to the X server breaks (the server ended, or
// a client killed the program's connection) and ends the program when the
// handler returns; an X protocol error that no call of SDL expected (a
// window of the program destroyed from outside) ends it the same way
// through Xlib's default error handler. Either way the program's
// lost-display handler runs first, then the program ends with status 1.
// libX11 is reached through the library SDL's X11 driver has loaded.

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/core/host_services.h"
#include "platform/host/desktop/desktop.h"

namespace {

// Xlib's handler types, with the display and the error event left opaque.
using IoErrorHandler = int (*)(void* display);
using ErrorHandler = int (*)(void* display, void* errorEvent);

ErrorHandler previousErrorHandler = nullptr;

[[noreturn]] void EndForLostDisplay(const char* why) {
    platform::HostDisplayLost();
    std::fprintf(stderr, "%s\n", why);
    std::fflush(stderr);
    _exit(1);
}

int OnIoError(void*) { EndForLostDisplay("the connection to the display was lost"); }

// SDL sets handlers of its own around the calls whose errors it expects, and
// puts this one back after them; an error that reaches it would end the
// program in the handler before it (SDL's, then Xlib's default).
int OnProtocolError(void* display, void* errorEvent) {
    platform::HostDisplayLost();
    if (previousErrorHandler) return previousErrorHandler(display, errorEvent);
    EndForLostDisplay("an X protocol error ended the program");
}

}  // namespace

namespace host {

void InstallLostDisplayHandlers() {
    static bool installed = false;
    if (installed) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return;
    auto setIo = reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(dlsym(lib, "XSetIOErrorHandler"));
    auto setError = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(lib, "XSetErrorHandler"));
    if (!setIo || !setError) return;
    installed = true;
    setIo(OnIoError);
    previousErrorHandler = setError(OnProtocolError);
}

}  // namespace host
