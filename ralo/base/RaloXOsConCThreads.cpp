// The debug console's threads: the read thread passes lines from nPipeIn
// to the manager, the write thread the manager's answers to nPipeOut. Each
// talks to the manager over its own connected pair of loopback UDP sockets.

#include "RaloXOsConC.h"

#include "RaloEnvC.h"
#include "RaloFileC.h"
#include "RaloTextCut.h"
#include "RaloXOsTlsC.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const int readThreadNo = 6;
const int writeThreadNo = 7;
const int consoleThreadKind = 7;
const int lineRoom = 4096;
const useconds_t handshakePollUs = 20000;
const useconds_t endOfInputPauseUs = 100000;

const char* const c2Script =
    "#!/bin/bash\n"
    "trap ctrl_c INT\n"
    "function ctrl_c() {\n"
    "        echo \" \"\n"
    "        echo \"** Trapped CTRL-C\"\n"
    "        kill -9 $PIDcat\n"
    "        echo \"closeAndQuit\" > ./nPipeIn\n"
    "        sleep 1\n"
    "        exit\n"
    "}\n"
    "MyTTY=$(tty)\n"
    "echo $MyTTY\n"
    "cat ./nPipeOut >$MyTTY &\n"
    "PIDcat=$!\n"
    "echo $PIDcat\n"
    "while true\n"
    "do\n"
    "        read -p \"Ralo-Input: \" MyRead\n"
    "        # echo $MyRead\n"
    "        echo $MyRead > ./nPipeIn\n"
    "done\n"
    "exit\n";

void traceError(const char* format, int error) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, format, error, RaloXOsTlsC::getErrorString(error));
}

// A loopback UDP socket on a port of the system's choice, or -1.
int boundLoopbackSocket(sockaddr_in* address, const char* nameFailure) {
    const int sd = RaloEnvC::envsocket(AF_INET, SOCK_DGRAM, 0);
    if (sd < 0) {
        traceError("can't open socket! => errno(%i)=%s", errno);
        return -1;
    }
    std::memset(address, 0, sizeof *address);
    address->sin_family = AF_INET;
    address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof *address;
    if (bind(sd, reinterpret_cast<sockaddr*>(address), sizeof *address) != 0) {
        traceError("can't bind socket! => errno(%i)=%s", errno);
    } else if (getsockname(sd, reinterpret_cast<sockaddr*>(address), &length) != 0) {
        traceError(nameFailure, errno);
    } else {
        return sd;
    }
    RaloXOsConC::free_socket(sd);
    return -1;
}

// The pipe in the ralo directory, opened once it is a named pipe of ours;
// null while there is no directory or after a failure.
FILE* openPipe(const char* name, bool forWriting, std::string& path) {
    const char* dir = nullptr;
    if (!RaloFileC::checkIfRaloDirExists(&dir) || dir == nullptr) return nullptr;
    path = std::string(dir) + "/" + name;
    if (RaloXOsConC::createNamedPipeFile(path.c_str()) != 0) {
        const int error = errno;
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "createNamedPipeFile( %s ) failed! => errno(%i)=%s", path.c_str(),
                        error, RaloXOsTlsC::getErrorString(error));
        return nullptr;
    }
    const int fd = open(path.c_str(), (forWriting ? O_WRONLY : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC);
    FILE* pipe = fd < 0 ? nullptr : fdopen(fd, forWriting ? "w" : "r");
    if (pipe == nullptr) {
        const int error = errno;
        if (fd >= 0) close(fd);
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "can't open( %s ) failed! => errno(%i)=%s", path.c_str(), error,
                        RaloXOsTlsC::getErrorString(error));
        return nullptr;
    }
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "fopen( %s ) success!", path.c_str());
    return pipe;
}

void closePipe(FILE* pipe, const std::string& path) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "fclose( %s ) success!", path.c_str());
    std::fclose(pipe);
}

void startedAs(std::atomic<int>* handshake, RaloCtrlMainThreadFuncData* data) {
    new RaloXOsTlsC(data);
    handshake->store(0);
}

int readThread(std::atomic<int>* handshake, RaloCtrlMainThreadFuncData* data) {
    const int sd = data->sockets[0];
    startedAs(handshake, data);
    char line[lineRoom + 1];
    for (;;) {
        std::string path;
        FILE* pipe = openPipe("nPipeIn", false, path);
        if (pipe == nullptr) {
            sleep(1);
            continue;
        }
        for (;;) {
            if (std::fgets(line, sizeof line, pipe) == nullptr) {
                usleep(endOfInputPauseUs);
                break;
            }
            if (std::strncmp(line, "closepipe", 9) == 0) break;
            if (send(sd, line, std::strlen(line), 0) < 0) {
                const int error = errno;
                RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "can't send(%i)! => errno(%i)=%s", sd, error,
                                RaloXOsTlsC::getErrorString(error));
                break;
            }
        }
        closePipe(pipe, path);
    }
    return 0;
}

int writeThread(std::atomic<int>* handshake, RaloCtrlMainThreadFuncData* data) {
    const int sd = data->sockets[0];
    startedAs(handshake, data);
    // A full datagram keeps its terminating zero inside.
    char text[lineRoom + 1];
    FILE* pipe = nullptr;
    std::string path;
    for (;;) {
        if (pipe == nullptr) {
            pipe = openPipe("nPipeOut", true, path);
            if (pipe == nullptr) sleep(1);
            continue;
        }
        const ssize_t length = recv(sd, text, lineRoom, 0);
        if (length < 0) continue;
        text[length] = '\0';
        const char* failed = nullptr;
        if (std::fprintf(pipe, "%s\n", text) < 0) {
            failed = "fprintf( %s ) failed! => errno(%i)=%s";
        } else if (std::fflush(pipe) != 0) {
            failed = "fflush( %s ) failed! => errno(%i)=%s";
        }
        if (failed != nullptr) {
            const int error = errno;
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, failed, path.c_str(), error, RaloXOsTlsC::getErrorString(error));
            sleep(1);
            closePipe(pipe, path);
            pipe = nullptr;
        }
    }
    return 0;
}

}  // namespace

int RaloXOsConC::startThread(int number, const char* name, RaloCtrlThreadBodyFunc threadFunction) {
    const RaloCtrlThreadStartFunc start = getThreadStartFunc();
    if (start == nullptr) return -1;
    sockaddr_in first;
    sockaddr_in second;
    const int sd1 = boundLoopbackSocket(&first, "can't getsockname()! => errno(%i)=%s");
    if (sd1 < 0) return -1;
    const int sd2 = boundLoopbackSocket(&second, "can't getsockname for socket! => errno(%i)=%s");
    if (sd2 < 0) {
        free_socket(sd1);
        return -1;
    }
    if (connect(sd2, reinterpret_cast<sockaddr*>(&first), sizeof first) != 0 ||
        connect(sd1, reinterpret_cast<sockaddr*>(&second), sizeof second) != 0) {
        traceError("can't connect socket()! => errno(%i)=%s", errno);
        free_socket(sd1);
        free_socket(sd2);
        return -1;
    }
    RaloCtrlMainStartThreadFuncData data{};
    data.namePtr = name;
    data.thread_func = threadFunction;
    raloTextCut(data.data.name, sizeof data.data.name, name);
    data.data.threadNo = number;
    data.data.startFunc = start;
    data.data.kind = consoleThreadKind;
    data.data.sockets[0] = sd2;
    data.data.sockets[1] = -1;
    data.handshake.store(RaloCtrlHandshakeWaiting);
    start(&data);
    int handshake = data.handshake.load();
    while (handshake == RaloCtrlHandshakeWaiting) {
        usleep(handshakePollUs);
        handshake = data.handshake.load();
    }
    if (handshake == RaloCtrlHandshakeFailed) {
        free_socket(sd1);
        free_socket(sd2);
        return -1;
    }
    return sd1;
}

void RaloXOsConC::openConsole() {
    // The threads live as long as the program: once is enough.
    if (getRSd() >= 0 || getWSd() >= 0) return;
    const int readSocket = startThread(readThreadNo, "RaloConRead", readThread);
    const int writeSocket = startThread(writeThreadNo, "RaloConWrite", writeThread);
    setSockets(readSocket, writeSocket);
    createConsoleBashShell();
}

int RaloXOsConC::workForFdInput(int* answerSocket, char* buffer, int* size) {
    if (buffer == nullptr) return 121;
    if (size == nullptr) return 125;
    if (*size == 0) return 129;
    if (answerSocket == nullptr) return 133;
    *answerSocket = getWSd();
    const int sd = getRSd();
    if (sd == -1) return 141;
    const ssize_t length = recv(sd, buffer, static_cast<size_t>(*size), 0);
    if (length < 0) {
        const int error = errno;
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "can't recv ! fd=%i => errno(%i)=%s", sd, error,
                        RaloXOsTlsC::getErrorString(error));
        *size = 0;
        return 150;
    }
    *size = static_cast<int>(length);
    return 0;
}

int RaloXOsConC::createNamedPipeFile(const char* path) {
    if (mkfifo(path, 0600) != 0 && errno != EEXIST) {
        traceError("mkfifo() failed! => errno(%i)=%s", errno);
        return -1;
    }
    struct stat status;
    if (lstat(path, &status) != 0) {
        traceError("mkfifo() failed! => errno(%i)=%s", errno);
        return -1;
    }
    // Only a pipe of ours that nobody else may open carries console lines.
    if (S_ISFIFO(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0) return 0;
    errno = EBADF;
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "RaloXOsConC::createNamedPipeFile returns -1");
    return -1;
}

int RaloXOsConC::createConsoleBashShell() {
    const char* path = RaloFileC::getC2FileNam();
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0744);
    if (fd < 0) return -1;
    FILE* file = fdopen(fd, "w");
    if (file == nullptr) {
        close(fd);
        return -1;
    }
    for (const char* at = c2Script; *at != '\0'; ++at) std::fputc(*at, file);
    const int result = fchmod(fd, 0744);
    std::fclose(file);
    return result;
}

void RaloXOsConC::free_socket(int socket) {
    if (shutdown(socket, SHUT_RDWR) != 0) traceError("can't shutdown socket! => errno(%i)=%s", errno);
    if (close(socket) != 0) traceError("can't close socket! => errno(%i)=%s", errno);
}
