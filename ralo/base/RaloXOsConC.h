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

    // Starts the read and write threads and writes c2.bash.
    static void openConsole();
    // The manager's end of a new console thread's socket pair, or -1.
    static int startThread(int number, const char* name, RaloCtrlThreadBodyFunc threadFunction);
    // rSd, or -1 before the console is open.
    static int getFdInput();
    // Closes rSd and forgets it.
    static void closeInput();
    // One console line from rSd; 0 with its length in *size, else an
    // error number. *answerSocket receives wSd.
    static int workForFdInput(int* answerSocket, char* buffer, int* size);
    // 0 when path is a named pipe of ours afterwards, else -1.
    static int createNamedPipeFile(const char* path);
    static int createConsoleBashShell();
    static void free_socket(int socket);

    static int getRSd();
    static int getWSd();

protected:
    static void setSockets(int readSocket, int writeSocket);
};
