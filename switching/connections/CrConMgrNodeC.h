#pragma once
// A node that takes part in a connection, with the number of the
// connection's switch objects on it (only the count is kept).

#include "ArNodeIdC.h"

class CrSwiSwiObjC;

class CrConMgrNodeC {
public:
    explicit CrConMgrNodeC(ArNodeIdC const& nodeId);

    ArNodeIdC getNodeId() const { return myNodeId; }
    bool getLocal() const { return myLocal; }
    unsigned char getNumOfSwiObjs() const { return myNumOfSwiObjs; }
    bool addSwiObj(CrSwiSwiObjC*)
    {
        ++myNumOfSwiObjs;
        return true;
    }
    void removeSwiObj(CrSwiSwiObjC*) { --myNumOfSwiObjs; }

private:
    ArNodeIdC myNodeId;
    bool myLocal;
    unsigned char myNumOfSwiObjs = 0;
};
