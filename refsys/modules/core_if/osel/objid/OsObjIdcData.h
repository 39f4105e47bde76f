#pragma once
// The identifier table of one identifier class: entries that only grow, 32
// at a time, a free list in return order, and a generation per entry that
// changes on every return so that an old identifier no longer matches.

#include "OsSemaC.h"

#include <vector>

// Identifier class 0 to 3; connectable objects use class 2.
enum OsObjIdClass : unsigned {
    OsObjIdClass0 = 0,
    OsObjIdClass1 = 1,
    OsObjIdClassAcs = 2,
    OsObjIdClass3 = 3,
};

enum : unsigned {
    osObjIdClassCount = 4,
    osObjIdGrowth = 32,
    osObjIdMaxCount = 0xA000,
};

class OsObjIdc__data {
public:
    // Classes above 0 start with 32 entries of generation 256 x class;
    // class 0 gets its first entries on first use.
    explicit OsObjIdc__data(OsObjIdClass cls);
    OsObjIdc__data(OsObjIdc__data const&) = delete;
    OsObjIdc__data& operator=(OsObjIdc__data const&) = delete;

    // Generation x 65536 + index; 0 when the class is full.
    unsigned getIdFree(void* object);
    unsigned setIdFree(unsigned id, void* object);
    void* getObjPtr(unsigned id);
    // Identifiers in use, in index order, in a new[] array; null without entries.
    unsigned* getObjIdList(unsigned* n);

private:
    struct EntryS {
        EntryS* next;
        void* objPtr;
        unsigned short generation;
        unsigned short index;
    };
    enum SearchStatusEnu : int { found = 0, outOfRange = 1, otherGeneration = 2 };

    unsigned getIdFreePriv(void* object);
    unsigned setIdFreePriv(unsigned id, void* object);
    void* getObjPtrPriv(unsigned id);
    unsigned* getObjIdListPriv(unsigned* n);
    void initIds(unsigned short start, unsigned short end, unsigned short generation);
    EntryS* searchOneId(unsigned id, int* status);
    bool extend();

    OsSemaC lock;
    OsObjIdClass cls;
    unsigned short count = 0;
    // Only replaced while the free list is empty, so no pointer into it
    // outlives a growth.
    std::vector<EntryS> entries;
    EntryS* firstFree = nullptr;
    EntryS* lastFree = nullptr;
};

// The tables of classes 0 to 3, made on first use and kept until the
// program ends.
class OsObjIdc__dataArray {
public:
    // Null for a class above 3.
    static OsObjIdc__data* of(OsObjIdClass cls);

private:
    OsObjIdc__dataArray();
    OsObjIdc__data classes[osObjIdClassCount];
};
