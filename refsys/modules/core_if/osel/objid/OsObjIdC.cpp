#include "OsObjIdC.h"

OsObjIdC::OsObjIdC(OsObjIdClass cls, void* object) : cls(cls), object(object), id(0)
{
    OsObjIdc__data* data = OsObjIdc__dataArray::of(cls);
    if (data != nullptr) id = data->getIdFree(object);
}

OsObjIdC::OsObjIdC(OsObjIdClass cls, void* object, unsigned* id) : OsObjIdC(cls, object)
{
    *id = this->id;
}

OsObjIdC::~OsObjIdC()
{
    OsObjIdc__data* data = OsObjIdc__dataArray::of(cls);
    if (data != nullptr && id != 0) data->setIdFree(id, object);
    // Written so that they survive the end of the object's life: a holder of
    // a stale pointer checks the class and must find 0.
    *static_cast<unsigned volatile*>(&id) = 0;
    *static_cast<OsObjIdClass volatile*>(&cls) = OsObjIdClass0;
    *static_cast<void* volatile*>(&object) = nullptr;
}

void* OsObjIdC::getObjPtr(OsObjIdClass cls, unsigned id)
{
    OsObjIdc__data* data = OsObjIdc__dataArray::of(cls);
    if (id == 0 || data == nullptr) return nullptr;
    return data->getObjPtr(id);
}

unsigned* OsObjIdC::getObjIdList(OsObjIdClass cls, unsigned* n)
{
    *n = 0;
    OsObjIdc__data* data = OsObjIdc__dataArray::of(cls);
    return data == nullptr ? nullptr : data->getObjIdList(n);
}

void OsObjIdC::retObjIdList(OsObjIdClass cls, unsigned** list)
{
    if (OsObjIdc__dataArray::of(cls) == nullptr) return;
    delete[] *list;
    *list = nullptr;
}
