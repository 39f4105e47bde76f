#include "CrAceC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "oseltrace.h"

#include <cstdio>

namespace {

const char registrySourceFile[] = "cracec";

// A line for the trace; failures go to the ramlog as well.
void registryLine(bool failure, char const* format, CrAceC** address, CrAceC* value, CrAceC* ace, int entry = 0)
{
    char text[160];
    snprintf(text, sizeof text, format, reinterpret_cast<unsigned long>(address), reinterpret_cast<unsigned long>(value),
             reinterpret_cast<unsigned long>(ace), entry);
    oselTrace__Printf(registrySourceFile, __LINE__, "%s", text);
    if (failure) OsLibDeviceSynchFacadeC::ramlogPrintf("%s\n", text);
}

}  // namespace

void CrAceC::classCrAceCstore(CrAceC** address, CrAceC* value)
{
    if (address == nullptr) {
        oselTrace__Printf(registrySourceFile, __LINE__, "[BROL] oAdr == NULL");
        OsLibDeviceSynchFacadeC::ramlogPrintf("[BROL] oAdr == NULL\n");
        return;
    }
    int found = -1;
    for (int entry = 0; entry < StoredPointers && found < 0; ++entry)
        if (myStored[entry].address == address) found = entry;

    if (value == nullptr) {
        if (found < 0) {
            registryLine(true, "[BROL] del aPtr=0x%08lX oPtr=0x%08lX this=0x%08lX can't find aPtr", address, value,
                         this);
            return;
        }
        myStored[found] = StoredPointerRec();
        *address = nullptr;
        registryLine(false, "[BROL] set oAdr=0x%08lX nPtr=0x%08lX this=0x%08lX d[%2i]", address, value, this,
                     found + 1);
        return;
    }
    if (found >= 0) {
        // The endpoint the variable points to forgets it; when that is this
        // one the entry is kept, or the variable would outlive the endpoint
        // unregistered.
        if (*address != nullptr) (*address)->classCrAceCstore(address, nullptr);
        myStored[found] = StoredPointerRec{address, value};
        *address = value;
        registryLine(false, "[BROL] set oAdr=0x%08lX nPtr=0x%08lX this=0x%08lX o[%2i]", address, value, this,
                     found + 1);
        return;
    }
    for (int entry = 0; entry < StoredPointers; ++entry) {
        if (myStored[entry].address != nullptr) continue;
        myStored[entry] = StoredPointerRec{address, value};
        *address = value;
        registryLine(false, "[BROL] set oAdr=0x%08lX nPtr=0x%08lX this=0x%08lX s[%2i]", address, value, this,
                     entry + 1);
        return;
    }
    registryLine(true, "[BROL] set aPtr=0x%08lX oPtr=0x%08lX this=0x%08lX can't store", address, value, this);
}
