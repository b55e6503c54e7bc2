/*
 * In mode 1 the constructor opens one text file per channel and the destructor closes them; in
 * other modes every stream stays null.
 */
#include "engine/system/Log.h"

#include <initializer_list>

#include "platform/core/windows.h"

QorLog EngineLog(2);

QorLog::QorLog(uint8_t logMode)
    : information{0, nullptr}, errors{1, nullptr}, fatalErrors{1, nullptr}, debug{1, nullptr}, mode(logMode) {
    if (mode == 1) {
        information.stream = PlatformFopen("infos.log", "wt");
        errors.stream = PlatformFopen("errors.log", "wt");
        fatalErrors.stream = PlatformFopen("fatals.log", "wt");
        debug.stream = PlatformFopen("debug.log", "wt");
    }
}

QorLog::~QorLog() {
    if (mode != 1) return;
    // A file that failed to open left its stream null, which fclose must not get.
    for (Channel* channel : {&information, &errors, &fatalErrors, &debug})
        if (channel->stream) fclose(channel->stream);
}
