#include "OsLnhNodeSignals.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>

SigRec* osLnhAllocNodeAdded(unsigned size, unsigned short node, bool active, char const* name)
{
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(size, OsLnhSigNodeAdded));
    if (sig == nullptr) return nullptr;
    auto* bytes = reinterpret_cast<unsigned char*>(sig);
    memcpy(bytes + OsLnhNodeFieldId, &node, sizeof node);
    bytes[OsLnhNodeFieldActive] = active ? 1 : 0;
    memcpy(bytes + OsLnhNodeFieldName, name, strlen(name) + 1);
    return sig;
}

unsigned short osLnhNodeOf(SigRec const* sig)
{
    unsigned short node = 0;
    memcpy(&node, reinterpret_cast<unsigned char const*>(sig) + OsLnhNodeFieldId, sizeof node);
    return node;
}

HeapStr osLnhNodeNameOf(SigRec* sig)
{
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
    if (size <= OsLnhNodeFieldName) return HeapStr("");
    char const* name = reinterpret_cast<char const*>(sig) + OsLnhNodeFieldName;
    return HeapStr(name, static_cast<unsigned short>(strnlen(name, size - OsLnhNodeFieldName)));
}
