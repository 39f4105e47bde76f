#pragma once
// The part of a connection on one node: built here by a connection object
// it holds, or on another node by commands carrying its id.

#include "ArNodeIdC.h"
#include "ConnectionEnum.h"

#include <cstddef>
#include <vector>

class CrConConnectionC;
class CrSwiSwiObjC;

class CrConMgrIntranodeConC {
public:
    explicit CrConMgrIntranodeConC(unsigned connId) : myConnId(connId) {}

    unsigned getConnId() const { return myConnId; }
    ConnectionEnum getConnType() const { return myConnType; }
    ArNodeIdC getNodeId() const { return myNodeId; }
    bool getLocal() const { return myLocal; }
    CrConConnectionC* getConnP() const { return myConnection; }
    bool toneStarted() const { return myToneStarted; }
    unsigned getNumOfSwiObj() const { return myNumOfSwiObj; }

    void setConnType(ConnectionEnum type) { myConnType = type; }
    void setLocal(bool local) { myLocal = local; }
    void setNodeId(ArNodeIdC const& nodeId) { myNodeId = nodeId; }
    void setConnection(CrConConnectionC* connection) { myConnection = connection; }
    void setToneStarted() { myToneStarted = true; }

    void addSwiObj(CrSwiSwiObjC* object);
    // The first entry of that very object; nothing when it is not listed.
    void removeSwiObj(CrSwiSwiObjC const* object);
    bool listsSwiObj(CrSwiSwiObjC const* object) const;
    CrSwiSwiObjC* getFirstSwiObj();
    CrSwiSwiObjC* getNextSwiObj();

private:
    unsigned myConnId;
    ConnectionEnum myConnType = ConnectionUndef;
    bool myLocal = false;
    bool myToneStarted = false;
    CrConConnectionC* myConnection = nullptr;
    ArNodeIdC myNodeId;
    unsigned myNumOfSwiObj = 0;
    std::vector<CrSwiSwiObjC*> mySwiObjs;
    std::size_t mySwiObjIter = 0;
};
