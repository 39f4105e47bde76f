#include "OsObjIdcData.h"

#include "oselramlog.h"

namespace {

char const objIdSourceName[] = "osobjidc";

unsigned short generationOf(unsigned id) { return static_cast<unsigned short>(id >> 16); }
unsigned short indexOf(unsigned id) { return static_cast<unsigned short>(id & 0xFFFF); }
unsigned long addressOf(void const* p) { return reinterpret_cast<unsigned long>(p); }

template <typename EntryS>
unsigned idOf(EntryS const& entry)
{
    return static_cast<unsigned>(entry.generation) * 65536u + entry.index;
}

}  // namespace

OsObjIdc__data::OsObjIdc__data(OsObjIdClass cls) : cls(cls)
{
    if (cls == OsObjIdClass0) return;
    entries.resize(osObjIdGrowth);
    initIds(0, osObjIdGrowth, static_cast<unsigned short>(256 * cls));
    count = osObjIdGrowth;
}

unsigned OsObjIdc__data::getIdFree(void* object)
{
    OsSemaLockC hold(lock);
    return getIdFreePriv(object);
}

unsigned OsObjIdc__data::setIdFree(unsigned id, void* object)
{
    OsSemaLockC hold(lock);
    return setIdFreePriv(id, object);
}

void* OsObjIdc__data::getObjPtr(unsigned id)
{
    OsSemaLockC hold(lock);
    return getObjPtrPriv(id);
}

unsigned* OsObjIdc__data::getObjIdList(unsigned* n)
{
    OsSemaLockC hold(lock);
    return getObjIdListPriv(n);
}

void OsObjIdc__data::initIds(unsigned short start, unsigned short end, unsigned short generation)
{
    if (generation == 0) generation = 1;
    for (unsigned short i = start; i < end; ++i) {
        EntryS& entry = entries[i];
        entry.index = i;
        entry.generation = generation;
        entry.objPtr = nullptr;
        entry.next = i + 1 < end ? &entries[i + 1] : nullptr;
    }
    firstFree = &entries[start];
    lastFree = &entries[end - 1];
}

bool OsObjIdc__data::extend()
{
    if (count + osObjIdGrowth > osObjIdMaxCount) {
        oselramlog__printf("line=%5i %-20s extended: anzIds overflow > 0xa000 - no more ids free!", __LINE__,
                           objIdSourceName);
        return false;
    }
    const unsigned short start = count;
    const unsigned short end = static_cast<unsigned short>(count + osObjIdGrowth);
    entries.resize(end);
    initIds(start, end, static_cast<unsigned short>(256 * cls));
    count = end;
    oselramlog__printf("line=%5i %-20s extended: anzIds(now)=%i", __LINE__, objIdSourceName, count);
    return true;
}

unsigned OsObjIdc__data::getIdFreePriv(void* object)
{
    if (firstFree == nullptr && !extend()) return 0;
    EntryS* entry = firstFree;
    firstFree = entry->next;
    if (firstFree == nullptr) lastFree = nullptr;
    entry->objPtr = object;
    entry->next = nullptr;
    return idOf(*entry);
}

OsObjIdc__data::EntryS* OsObjIdc__data::searchOneId(unsigned id, int* status)
{
    *status = found;
    if (indexOf(id) >= count) {
        *status = outOfRange;
        return nullptr;
    }
    EntryS* entry = &entries[indexOf(id)];
    if (entry->generation != generationOf(id)) *status = otherGeneration;
    return entry;
}

unsigned OsObjIdc__data::setIdFreePriv(unsigned id, void* object)
{
    int status = found;
    EntryS* entry = searchOneId(id, &status);
    // A free entry is already on the free list: taking it in twice would
    // close the list into a ring.
    if (status != found || entry == nullptr || entry->objPtr == nullptr) {
        oselramlog__printf("line=%5i %-20s failed: retInt=%i, foundFree=0x%016lX", __LINE__, objIdSourceName, status,
                           addressOf(entry));
        return 0;
    }
    if (entry->objPtr != object) {
        oselramlog__printf(
            "line=%5i %-20s warning: (foundFree->objPtr != objPtr) foundFree->objPtr=0x%016lX, objPtr=0x%016lX",
            __LINE__, objIdSourceName, addressOf(entry->objPtr), addressOf(object));
    }
    entry->objPtr = nullptr;
    entry->next = nullptr;
    entry->generation = static_cast<unsigned short>(entry->generation == 0xFFFF ? 1 : entry->generation + 1);
    if (lastFree == nullptr) {
        firstFree = entry;
    } else {
        lastFree->next = entry;
    }
    lastFree = entry;
    return 0;
}

void* OsObjIdc__data::getObjPtrPriv(unsigned id)
{
    int status = found;
    EntryS* entry = searchOneId(id, &status);
    if (status != found || entry == nullptr) {
        oselramlog__printf("line=%5i %-20s failed: retInt=%i, foundFree=0x%016lX", __LINE__, objIdSourceName, status,
                           addressOf(entry));
        return nullptr;
    }
    return entry->objPtr;
}

unsigned* OsObjIdc__data::getObjIdListPriv(unsigned* n)
{
    if (count == 0) return nullptr;
    unsigned* list = new unsigned[count];
    unsigned used = 0;
    for (EntryS const& entry : entries) {
        if (entry.objPtr != nullptr) list[used++] = idOf(entry);
    }
    *n = used;
    return list;
}

OsObjIdc__dataArray::OsObjIdc__dataArray()
    : classes{OsObjIdc__data(OsObjIdClass0), OsObjIdc__data(OsObjIdClass1), OsObjIdc__data(OsObjIdClassAcs),
              OsObjIdc__data(OsObjIdClass3)}
{
}

OsObjIdc__data* OsObjIdc__dataArray::of(OsObjIdClass cls)
{
    static OsObjIdc__dataArray da;
    return static_cast<unsigned>(cls) < osObjIdClassCount ? &da.classes[cls] : nullptr;
}
