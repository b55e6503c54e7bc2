// The engine's file resource and the small class tree of listable engine
// objects. Pictures, the ini reader and the other whole-file readers read
// through QorResource:
//   QorResource r; r.OpenResource(name, kResourceRead); r.SeekInResource(SEEK_END, 0);
//   r.TellResource(&size); r.SeekInResource(SEEK_SET, 0); ... r.ReadResource(buffer, size);
// and the destructor closes the file.
#pragma once

#include <cstdint>
#include <cstdio>

// Result codes of the file operations (8 bits).
constexpr uint8_t kResourceOk = 0;
constexpr uint8_t kResourceNotOpen = 100;  // not open, or already open
constexpr uint8_t kResourceWrongMode = 101;  // open in another mode
constexpr uint8_t kResourceBadArgument = 102;  // bad mode or origin
constexpr uint8_t kResourceCannotOpen = 104;
constexpr uint8_t kResourceShortRead = 106;  // also: the position cannot be told

// The only open mode: reading.
constexpr int16_t kResourceRead = 1000;

class QorObjectBase {
public:
    virtual ~QorObjectBase() = default;
};

// An object that can sit in one QorList. Destroying it does not unlink it.
class QorObjectListable : public QorObjectBase {
public:
    QorObjectListable* next = nullptr;
    QorObjectListable* previous = nullptr;
};

// An intrusive, circular, doubly linked list whose sentinel is the list
// itself (next is the first element, previous the last). It does not own
// its elements.
template <class T>
class QorList : public QorObjectListable {
public:
    // Constant-initialised for a list at namespace scope, so that code run
    // during static initialisation finds it empty and ready.
    constexpr QorList() {
        next = this;
        previous = this;
    }
    QorList(const QorList&) = delete;
    QorList& operator=(const QorList&) = delete;
    ~QorList() override {
        while (next && next != this) Unlink(static_cast<T*>(next));
        next = nullptr;
        previous = nullptr;
    }

    void Append(T* element) {
        element->previous = previous;
        element->next = this;
        previous->next = element;
        previous = element;
        ++count;
    }
    void Unlink(T* element) {
        element->previous->next = element->next;
        element->next->previous = element->previous;
        element->next = nullptr;
        element->previous = nullptr;
        --count;
    }
    // The first element, or null when the list is empty (also before it is
    // built and after it is destroyed, as a static list may be).
    T* First() const { return (next && next != this) ? static_cast<T*>(next) : nullptr; }
    T* After(const T* element) const {
        return element->next != this ? static_cast<T*>(element->next) : nullptr;
    }

    int32_t count = 0;
};

class QorResource : public QorObjectListable {
public:
    QorResource() = default;
    QorResource(const QorResource&) = delete;
    QorResource& operator=(const QorResource&) = delete;
    ~QorResource() override;

    uint8_t OpenResource(const char* name, int16_t openMode);
    void CloseResource();
    // origin 0: from the start, 1: from the current position, 2: from the end.
    uint8_t SeekInResource(uint8_t origin, int32_t offset);
    // The position relative to the resource's start.
    uint8_t TellResource(int32_t* out);
    // Exactly count bytes, else kResourceShortRead (the bytes read stay in
    // the buffer).
    uint8_t ReadResource(void* buffer, int32_t count);
    // An archive handler opens the member name into target and returns 0.
    // A handler that returns 0 leaves target open for reading: file set
    // (shared nonzero when it keeps the stream), mode kResourceRead, start
    // at the member's first byte and size its length. This one opens nothing.
    virtual uint8_t OpenInArchive(const char* name, QorResource* target);

    FILE* file = nullptr;
    uint8_t shared = 0;  // the stream belongs to an archive handler
    int16_t mode = 0;  // 0 closed, kResourceRead open
    int32_t start = 0;  // first byte in the stream
    int32_t size = 0;  // length; 0 for a plain file (up to its end)
};

// The archive handlers asked before the file system; nothing adds one.
extern QorList<QorResource> QorResourceHandlers;
