#include "ArLibKeyValueTable.h"

#include "ArLibMutex.h"
#include "ArLibSharedHeap.h"

#include <new>
#include <utility>

namespace {

ArLib::MutexC& tableMutex()
{
    static ArLib::MutexC mutex(ArLib::MutexC::RecursivePrioInherit);
    return mutex;
}

ArLibKvpOpenFile** slots = nullptr;
unsigned slotCount = 0;

// The first empty slot, the table grown by one when none is; -1 when full.
int emptySlot()
{
    for (unsigned s = 0; s < slotCount; ++s)
        if (!slots[s])
            return static_cast<int>(s);
    if (slotCount == arLibKvpMaxSlots)
        return -1;
    void* grown = arLibSharedHeapRealloc(slots, (slotCount + 1) * sizeof *slots);
    if (!grown)
        return -1;
    slots = static_cast<ArLibKvpOpenFile**>(grown);
    slots[slotCount] = nullptr;
    return static_cast<int>(slotCount++);
}

}  // namespace

ArLibKvpLock::ArLibKvpLock()
{
    tableMutex().lock();
}

ArLibKvpLock::~ArLibKvpLock()
{
    tableMutex().unlock();
}

ArLibKvpOpenFile* arLibKvpFileOfSlot(unsigned slot)
{
    return slot < slotCount ? slots[slot] : nullptr;
}

ArLibKvpOpenFile* arLibKvpFileOfId(int id)
{
    unsigned const raw = static_cast<unsigned>(id);
    return raw < arLibKvpIdBase ? nullptr : arLibKvpFileOfSlot(raw & 0xFFFFu);
}

int arLibKvpFindPath(char const* path)
{
    for (unsigned s = 0; s < slotCount; ++s)
        if (slots[s] && slots[s]->path == path)
            return static_cast<int>(s);
    return -1;
}

int arLibKvpAddFile(char const* path, unsigned loaded, ArLibKvpLines&& lines)
{
    int const slot = emptySlot();
    void* memory = slot < 0 ? nullptr : arLibSharedHeapAlloc(sizeof(ArLibKvpOpenFile));
    if (!memory)
        return -1;
    slots[slot] = new (memory) ArLibKvpOpenFile{1, 0, loaded, std::move(lines), path};
    return slot;
}

void arLibKvpFreeSlot(unsigned slot)
{
    ArLibKvpOpenFile* file = arLibKvpFileOfSlot(slot);
    if (!file)
        return;
    file->~ArLibKvpOpenFile();
    arLibSharedHeapFree(file);
    slots[slot] = nullptr;
}
