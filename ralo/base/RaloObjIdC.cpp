#include "RaloObjIdC.h"

#include "RaloEnvC.h"
#include "RaloXOsSemaC.h"

#include <cstring>

namespace {

const unsigned freeBit = 0x80000000u;
const unsigned generationStep = 0x10000u;
const unsigned lastGeneration = 0x7FFFu;

RaloXOsSemaStaticC semaObjectCounter(__FILE__, __LINE__, "S  semaObjectCounter");
int objectCounter = 0;

struct IdTable {
    RaloXOsSemaStaticC semaPtr{__FILE__, __LINE__, "S* semaPtr"};
    bool filled = false;
    unsigned ids[RaloObjIdC::OBJIDANZ] = {};
    RaloObjIdC* obj[RaloObjIdC::OBJIDANZ] = {};
    unsigned char mark[RaloObjIdC::OBJIDANZ] = {};
    unsigned searchStart = 0;
    unsigned used = 0;
};
IdTable table;

void fillOnce() {
    if (table.filled) return;
    for (unsigned index = 0; index < RaloObjIdC::OBJIDANZ; ++index) {
        table.ids[index] = freeBit | (lastGeneration << 16) | (index + 1);
    }
    table.filled = true;
}

unsigned takeId(RaloObjIdC* object) {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(table.semaPtr);
    fillOnce();
    for (unsigned step = 0; step < RaloObjIdC::OBJIDANZ; ++step) {
        const unsigned index = (table.searchStart + step) % RaloObjIdC::OBJIDANZ;
        if ((table.ids[index] & freeBit) == 0) continue;
        table.ids[index] &= ~freeBit;
        table.obj[index] = object;
        table.mark[index] = 0;
        table.searchStart = (index + 1) % RaloObjIdC::OBJIDANZ;
        ++table.used;
        return table.ids[index];
    }
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "Can't find free ObjId");
    return 0;
}

void giveBack(RaloObjIdC* object, unsigned id) {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(table.semaPtr);
    const unsigned index = (id & 0xFFFFu) - 1;
    if (index >= RaloObjIdC::OBJIDANZ) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "Can't frees ObjId: (index > OBJIDANZ)");
        return;
    }
    if (table.obj[index] != object) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "Can't frees ObjId: (obj[index] != ObjPtr)");
        return;
    }
    if (table.ids[index] != id) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "Can't frees ObjId: (ids[index] != id)");
        return;
    }
    unsigned next = id + generationStep;
    if (((id >> 16) & lastGeneration) == lastGeneration) next = (1u << 16) | (id & 0xFFFFu);
    table.ids[index] = next | freeBit;
    table.obj[index] = nullptr;
    --table.used;
}

}  // namespace

RaloObjIdC::RaloObjIdC() : objId(0), objName("<unknown>"), objFile(__FILE__), objLine(__LINE__) {
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(semaObjectCounter);
        ++objectCounter;
    }
    objId = takeId(this);
}

RaloObjIdC::~RaloObjIdC() {
    giveBack(this, objId);
    objId = 0;
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(semaObjectCounter);
    --objectCounter;
}

void RaloObjIdC::setNewFL(const char* file, int line, const char* name) {
    objFile = file;
    objLine = line;
    objName = name;
}

RaloObjIdC* RaloObjIdC::getObjPtr(unsigned id, bool report) {
    const unsigned index = (id & 0xFFFFu) - 1;
    if (index >= OBJIDANZ) {
        if (report) RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "Can't getObjPtr(): (index > OBJIDANZ)");
        return nullptr;
    }
    if (!table.filled || table.ids[index] != id) {
        if (report) RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "Can't getObjPtr(): (ids[index] != id)");
        return nullptr;
    }
    return table.obj[index];
}

int RaloObjIdC::getObjectCounter() {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(semaObjectCounter);
    return objectCounter;
}

void RaloObjIdC::status(int) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, ">> obj status ObjectCounter=%5i", getObjectCounter());
}

void RaloObjIdC::list(unsigned type) {
    if (type > 2) return;
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(table.semaPtr);
    int count = 0;
    for (unsigned index = 0; index < OBJIDANZ; ++index) {
        RaloObjIdC* const object = table.obj[index];
        if (object == nullptr) continue;
        if (type == 0) {
            table.mark[index] = 1;
            continue;
        }
        if (table.mark[index] != 0) continue;
        ++count;
        if (type == 2) {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "used Objs=%3i %-20s %-20s %5i", count, object->objName,
                            object->objFile, object->objLine);
        }
    }
    if (type == 1) RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "used Objs=%i", count);
}
