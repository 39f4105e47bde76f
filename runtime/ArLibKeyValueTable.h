#pragma once
// Process-wide table of the files that the file-id operations keep open.
// Every access happens while an ArLibKvpLock is held.

#include "ArLibKeyValueLines.h"

#include <string>

struct ArLibKvpOpenFile {
    unsigned char refCount;
    unsigned modified;
    unsigned loaded;  // 1: lines from an existing file; 0: created empty by the open
    ArLibKvpLines lines;
    std::string path;
};

// The table's one lock: recursive, with priority inheritance.
class ArLibKvpLock {
public:
    ArLibKvpLock();
    ~ArLibKvpLock();
    ArLibKvpLock(ArLibKvpLock const&) = delete;
    ArLibKvpLock& operator=(ArLibKvpLock const&) = delete;
};

// The id of slot s is arLibKvpIdBase | s.
constexpr unsigned arLibKvpIdBase = 0xFFFF0000u;
constexpr unsigned arLibKvpMaxSlots = 65535;

// Null for an empty slot or one beyond the table.
ArLibKvpOpenFile* arLibKvpFileOfSlot(unsigned slot);
// Null unless id is arLibKvpIdBase | s with an open file in slot s.
ArLibKvpOpenFile* arLibKvpFileOfId(int id);
// Slot of the file opened with this path, or -1.
int arLibKvpFindPath(char const* path);
// Slot of a new open file (count 1) in the first empty slot; -1 when none
// is left.
int arLibKvpAddFile(char const* path, unsigned loaded, ArLibKvpLines&& lines);
void arLibKvpFreeSlot(unsigned slot);
