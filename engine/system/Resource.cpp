/*
 * Reads a resource either from an archive or from a plain file on disk through the same calls.
 * OpenResource offers the name to the registered handlers first and falls back to the disk. A mode
 * of 0 means closed, and seeking, telling and reading all refuse it.
 */
#include "engine/system/Resource.h"

#include <climits>

#include "platform/core/windows.h"

QorList<QorResource> QorResourceHandlers;

QorResource::~QorResource() { CloseResource(); }

uint8_t QorResource::OpenResource(const char* name, int16_t openMode) {
    if (mode != 0) return kResourceNotOpen;
    if (openMode != kResourceRead) return kResourceBadArgument;
    // The first handler that answers kResourceOk wins; it must have set up this object itself,
    // because nothing more is done here.
    for (QorResource* handler = QorResourceHandlers.First(); handler; handler = QorResourceHandlers.After(handler))
        if (handler->OpenInArchive(name, this) == kResourceOk) return kResourceOk;
    file = PlatformFopen(name, "rb");
    if (!file) return kResourceCannotOpen;
    mode = kResourceRead;
    start = 0;
    // Size 0 marks a plain file, whose end SeekInResource takes from the stream.
    size = 0;
    return kResourceOk;
}

void QorResource::CloseResource() {
    if (mode == 0) return;
    // A shared stream is only let go here, not closed.
    if (!shared && file) fclose(file);
    file = nullptr;
    shared = 0;
    mode = 0;
    start = 0;
    size = 0;
}

uint8_t QorResource::SeekInResource(uint8_t origin, int32_t offset) {
    if (mode != kResourceRead) return kResourceNotOpen;
    // The seek's own result is not looked at.
    switch (origin) {
    case 0:
        // Positions count from start: with start 1000, offset 20 seeks to file byte 1020, and
        // TellResource gives 20 back.
        fseek(file, static_cast<long>(offset) + start, SEEK_SET);
        break;
    case 1:
        fseek(file, offset, SEEK_CUR);
        break;
    case 2:
        if (size == 0)
            fseek(file, offset, SEEK_END);
        else
            fseek(file, static_cast<long>(start) + size - offset, SEEK_SET);
        break;
    default:
        return kResourceBadArgument;
    }
    return kResourceOk;
}

uint8_t QorResource::TellResource(int32_t* out) {
    if (mode != kResourceRead) return kResourceNotOpen;
    // A stream that cannot tell its position (a pipe), or a position beyond
    // what 32 bits hold, is a failure, never a negative or cut size.
    const long position = ftell(file);
    if (position < 0) return kResourceShortRead;
    const long relative = position - start;
    if (relative < INT32_MIN || relative > INT32_MAX) return kResourceShortRead;
    *out = static_cast<int32_t>(relative);
    return kResourceOk;
}

uint8_t QorResource::ReadResource(void* buffer, int32_t count) {
    if (mode == 0) return kResourceNotOpen;
    if (mode != kResourceRead) return kResourceWrongMode;
    // A count of 0 or below reads nothing.
    if (count <= 0) return kResourceShortRead;
    const size_t wanted = static_cast<size_t>(count);
    // After a short read the bytes obtained stay in buffer and the position has moved past them,
    // so TellResource can show how many came.
    return fread(buffer, 1, wanted, file) == wanted ? kResourceOk : kResourceShortRead;
}

// The base class declines every name, so OpenResource goes on to the next handler.
uint8_t QorResource::OpenInArchive(const char*, QorResource*) { return kResourceNotOpen; }
