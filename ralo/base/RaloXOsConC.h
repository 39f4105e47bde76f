#pragma once
// The debug console's side in this library: the thread start function it
// is given and the answers it sends to the console's write thread.

#include "RaloCtrlMainThreadData.h"
#include "RaloObjIdC.h"

class RaloXOsConC : public RaloObjIdC {
public:
    static void init(RaloCtrlThreadStartFunc startFunction);
    static RaloCtrlThreadStartFunc getThreadStartFunc();

    // One formatted answer (at most 500 characters), also traced, sent as
    // one datagram on the socket; -1 for socket -1 or a failed send, else 0.
    // The kind letter is for the caller's reading only.
    static int printf(int socket, char kind, const char* format, ...) __attribute__((format(printf, 3, 4)));

    static int getRSd();
    static int getWSd();

protected:
    static void setSockets(int readSocket, int writeSocket);
};
