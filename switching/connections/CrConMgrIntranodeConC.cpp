#include "CrConMgrIntranodeConC.h"

#include <algorithm>

void CrConMgrIntranodeConC::addSwiObj(CrSwiSwiObjC* object)
{
    mySwiObjs.push_back(object);
    ++myNumOfSwiObj;
}

void CrConMgrIntranodeConC::removeSwiObj(CrSwiSwiObjC const* object)
{
    auto found = std::find(mySwiObjs.begin(), mySwiObjs.end(), object);
    if (found == mySwiObjs.end()) return;
    mySwiObjs.erase(found);
    --myNumOfSwiObj;
}

bool CrConMgrIntranodeConC::listsSwiObj(CrSwiSwiObjC const* object) const
{
    return std::find(mySwiObjs.begin(), mySwiObjs.end(), object) != mySwiObjs.end();
}

CrSwiSwiObjC* CrConMgrIntranodeConC::getFirstSwiObj()
{
    mySwiObjIter = 0;
    return mySwiObjs.empty() ? nullptr : mySwiObjs.front();
}

CrSwiSwiObjC* CrConMgrIntranodeConC::getNextSwiObj()
{
    if (mySwiObjIter < mySwiObjs.size()) ++mySwiObjIter;
    return mySwiObjIter < mySwiObjs.size() ? mySwiObjs[mySwiObjIter] : nullptr;
}
