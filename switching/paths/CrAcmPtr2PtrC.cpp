#include "CrAcmPtr2PtrC.h"

#include "MaAllAsynchFacadeC.h"

namespace {

const unsigned registryError = 20000;
const int growth = 4;

}  // namespace

void crAcmReport(unsigned code, unsigned p1, unsigned p2, unsigned p3)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, code, 0, p1, p2, p3, ArNodeIdC());
}

CrAcmPtr2PtrC::CrAcmPtr2PtrC() : myPtr2Ptr(new void**[growth]()) {}

CrAcmPtr2PtrC::~CrAcmPtr2PtrC()
{
    for (int i = 0; i < mySizeOfPtr2Ptr; ++i) {
        if (myPtr2Ptr[i] == nullptr) continue;
        crAcmReport(registryError, 2, 159, unsigned(mySizeOfPtr2Ptr));
        *myPtr2Ptr[i] = nullptr;
        myPtr2Ptr[i] = nullptr;
        --myNumOfPtr2Ptr;
    }
    delete[] myPtr2Ptr;
}

void CrAcmPtr2PtrC::setPtr2Ptr1(char const*, void** holder)
{
    if (holder == nullptr) {
        crAcmReport(registryError, 2, 199);
        return;
    }
    if (myNumOfPtr2Ptr == mySizeOfPtr2Ptr) {
        auto** grown = new void**[mySizeOfPtr2Ptr + growth]();
        for (int i = 0; i < mySizeOfPtr2Ptr; ++i) grown[i] = myPtr2Ptr[i];
        delete[] myPtr2Ptr;
        myPtr2Ptr = grown;
        mySizeOfPtr2Ptr += growth;
    }
    if (*holder == nullptr) {
        crAcmReport(registryError, 2, 233);
        return;
    }
    for (int i = 0; i < mySizeOfPtr2Ptr; ++i) {
        if (myPtr2Ptr[i] != nullptr) continue;
        myPtr2Ptr[i] = holder;
        ++myNumOfPtr2Ptr;
        return;
    }
}

void CrAcmPtr2PtrC::clrPtr2Ptr1(char const*, void** holder)
{
    if (holder == nullptr) {
        crAcmReport(registryError, 2, 272);
        return;
    }
    for (int i = 0; i < mySizeOfPtr2Ptr; ++i) {
        if (myPtr2Ptr[i] != holder) continue;
        *holder = nullptr;
        myPtr2Ptr[i] = nullptr;
        --myNumOfPtr2Ptr;
    }
}
