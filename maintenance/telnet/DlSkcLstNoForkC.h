#pragma once
// The listener whose sessions run in its own process: each accepted
// connection gets a session object made by createServer.

#include "DlSkcLstC.h"

class DlSkcSrvC;

class DlSkcLstNoForkC : public DlSkcLstC {
public:
    using DlSkcLstC::DlSkcLstC;

    bool handleArSktSig(SigRec* signal) override;
    void newConnection(DlSkcServerSocketC* socket) override;
    bool forwardToServer(SigRec** signal, unsigned short serverId) override;
    void forwardToAllServers(SigRec** signal) override;
    virtual DlSkcSrvC* createServer() = 0;
};
