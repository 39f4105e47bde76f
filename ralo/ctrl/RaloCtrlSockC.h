#pragma once
// One end of a control thread's command socket: frames command records on
// a connected loopback TCP pair.

#include "RaloCtrlCmdS.h"

class RaloCtrlSockC {
public:
    RaloCtrlSockC();

    // Makes the pair and uses its first end (the creator's); 0 or -1.
    int SockInitasServer();
    // Keeps the pair and uses its second end (the thread's).
    int SockInitasClient(const int sockets[2]);

    // 0, or -1 after a send error or for a record above 272 bytes.
    int CtrlSend(const RaloCtrlCmdS* record);
    // One whole record into the receive buffer; 0, or -1 on an error, at
    // the end of the stream or for a length outside 8 to 272.
    int CtrlRecv();

    // Closes the own end: its peer sees the end of the stream, and later
    // sends and receives fail.
    void SockClose();

    int getSocket() const { return sd; }
    int getPairSocket(int index) const { return pair[index]; }
    bool isThreadSide() const { return threadSide != 0; }
    bool isConnected() const { return sd >= 0; }
    RaloCtrlCmdS* getRecord() { return &buffer.head; }

private:
    int receiveExactly(unsigned char* to, unsigned length, bool midRecord);

    int sd;
    int threadSide;
    int pair[2];
    RaloCtrlCmdBufS buffer;
};
