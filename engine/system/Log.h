// The engine's log object. Its four channels open files only in mode 1,
// which this program never uses; EngineLog (mode 2) writes nothing.
#pragma once

#include <cstdint>
#include <cstdio>

class QorLog {
public:
    struct Channel {
        uint8_t enabled;
        FILE* stream;
    };

    // Information off; errors, fatal errors and debug on. Mode 1 opens
    // "infos.log", "errors.log", "fatals.log" and "debug.log" in the
    // current directory.
    explicit QorLog(uint8_t logMode);
    QorLog(const QorLog&) = delete;
    QorLog& operator=(const QorLog&) = delete;
    ~QorLog();

    Channel information;
    Channel errors;
    Channel fatalErrors;
    Channel debug;
    uint8_t mode;
};

extern QorLog EngineLog;
