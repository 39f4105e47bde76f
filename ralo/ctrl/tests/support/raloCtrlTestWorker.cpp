#include "support/raloCtrlTestWorker.h"

void RaloCtrlTestWorker::SelIni(RaloCtrlMainC* own) { own->CtrlSendCmdShort(RaloCtrlCmdThreadUp); }

void RaloCtrlTestWorker::SelSet(RaloCtrlMainC* own) {
    const int socket = own->getCtrlSock().getSocket();
    FD_SET(socket, own->getReadSet());
    own->setWatched(1, socket);
}

int RaloCtrlTestWorker::SelIsP(RaloCtrlMainC* own) {
    RaloCtrlSockC& sock = own->getCtrlSock();
    if (!FD_ISSET(sock.getSocket(), own->getReadSet())) return 0;
    if (sock.CtrlRecv() != 0) return 1;
    return handle(own, sock.getRecord());
}
