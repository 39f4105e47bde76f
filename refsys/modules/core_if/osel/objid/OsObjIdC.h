#pragma once
// A 32-bit identifier, unique within its class, that leads back to the
// object that owns it while the object lives and to nothing afterwards.
// Objects keep such identifiers of each other instead of addresses.

#include "OsObjIdcData.h"

class OsObjIdC {
public:
    // Identifier 0 when the class has none left.
    OsObjIdC(OsObjIdClass cls, void* object);
    OsObjIdC(OsObjIdClass cls, void* object, unsigned* id);
    ~OsObjIdC();
    // A copy would give the same identifier back twice.
    OsObjIdC(OsObjIdC const&) = delete;
    OsObjIdC& operator=(OsObjIdC const&) = delete;

    unsigned getUniquePerClassObjId() const { return id; }
    OsObjIdClass getOsObjIdClass() const { return cls; }

    // Null for identifier 0, a class above 3 or an identifier no longer valid.
    static void* getObjPtr(OsObjIdClass cls, unsigned id);
    // The identifiers in use; give the list back with retObjIdList.
    static unsigned* getObjIdList(OsObjIdClass cls, unsigned* n);
    static void retObjIdList(OsObjIdClass cls, unsigned** list);

private:
    OsObjIdClass cls;
    void* object;
    unsigned id;
};
