#include "ralobench.h"

#include "RaloCtrlMainC.h"
#include "RaloCtrlWThrC.h"
#include "RaloEnvC.h"

#include <arpa/inet.h>
#include <pthread.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

bool openBound(int& fd, sockaddr_in& address)
{
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    const int buffer = 4 << 20;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
    std::memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    return fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
           getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
}

// The plain relay: one thread, select over all receive sockets, recvfrom
// then sendto, nothing else.
class BaselineC : public RaloBenchRelayC {
public:
    BaselineC(const RaloBenchSocketsS& sockets, int cpu) : sockets_(sockets), cpu_(cpu) {}
    ~BaselineC() override { stop(); }

    const char* name() const override { return "baseline"; }
    bool doesSrtp() const override { return false; }
    int streamsPerThread() const override { return RaloBenchStreams; }

    bool start(RaloBenchMode) override
    {
        if (pipe(stopPipe_) != 0) {
            return false;
        }
        std::atomic<int> tid{0};
        thread_ = std::thread([this, &tid] {
            tid.store(static_cast<int>(gettid()));
            run();
        });
        while (tid.load() == 0) {
            usleep(1000);
        }
        tid_ = tid.load();
        return true;
    }

    void stop() override
    {
        if (!thread_.joinable()) {
            return;
        }
        const char byte = 1;
        if (write(stopPipe_[1], &byte, 1) != 1) {
            std::perror("stop pipe");
        }
        thread_.join();
        close(stopPipe_[0]);
        close(stopPipe_[1]);
    }

    std::vector<double> cpuSeconds() override { return {ralobench__threadCpuSeconds(tid_)}; }

private:
    void run()
    {
        ralobench__pin(cpu_);
        ralobench__realTimeAsTheProxy();
        unsigned char packet[2048];
        for (;;) {
            fd_set readSet;
            FD_ZERO(&readSet);
            FD_SET(stopPipe_[0], &readSet);
            int highest = stopPipe_[0];
            for (int fd : sockets_.recvSocket) {
                FD_SET(fd, &readSet);
                highest = fd > highest ? fd : highest;
            }
            if (select(highest + 1, &readSet, nullptr, nullptr, nullptr) < 0 || FD_ISSET(stopPipe_[0], &readSet)) {
                return;
            }
            for (int i = 0; i < RaloBenchStreams; ++i) {
                if (!FD_ISSET(sockets_.recvSocket[i], &readSet)) {
                    continue;
                }
                sockaddr_in from;
                socklen_t fromLength = sizeof(from);
                const ssize_t length = recvfrom(sockets_.recvSocket[i], packet, 698, 0,
                                                reinterpret_cast<sockaddr*>(&from), &fromLength);
                if (length > 0) {
                    sendto(sockets_.sendSocket[i], packet, static_cast<size_t>(length), 0,
                           reinterpret_cast<const sockaddr*>(&sockets_.destinationAddress), sizeof(sockaddr_in));
                }
            }
        }
    }

    const RaloBenchSocketsS& sockets_;
    int cpu_;
    int stopPipe_[2] = {-1, -1};
    int tid_ = 0;
    std::thread thread_;
};

// ralo's workers, started and commanded through the control-thread shell as
// the core distribution does: 5 workers of 24 slots on one core.
class RaloRelayC : public RaloBenchRelayC {
public:
    RaloRelayC(const RaloBenchSocketsS& sockets, int cpu) : sockets_(sockets), cpu_(cpu) {}
    ~RaloRelayC() override { stop(); }

    const char* name() const override { return "ralo"; }
    bool doesSrtp() const override { return true; }
    int streamsPerThread() const override { return RaloBenchStreamsPerWorker; }

    bool start(RaloBenchMode mode) override
    {
        RaloCtrlWThrC::registerKinds();
        for (int w = 0; w < RaloBenchWorkers; ++w) {
            auto worker = std::make_unique<RaloCtrlMainC>(RaloCtrlMainTypeRelayWorker);
            if (worker->getInitResult() != 0 || worker->setThreadStartFunc(RaloEnvC::createThread) != 0 ||
                worker->RaloCtrlMainThreadOpen() != 0) {
                return false;
            }
            RaloCtrlCmdThr1SetAffinityS affinity = {{sizeof(affinity), RaloCtrlCmdThr1SetAffinity},
                                                    cpu_ < 0 ? 0u : 1u << cpu_, RaloBenchStreamsPerWorker};
            if (cpu_ >= 0 && !send(*worker, &affinity.head)) {
                return false;
            }
            for (int slot = 0; slot < RaloBenchStreamsPerWorker; ++slot) {
                RaloCtrlCmdThr1SocketRecvStartS record = startRecord(mode, w * RaloBenchStreamsPerWorker + slot, slot);
                if (!send(*worker, &record.head) || !answered(*worker, RaloCtrlCmdThr2SocketRecvStart)) {
                    return false;
                }
            }
            workers_.push_back(std::move(worker));
        }
        tids_.clear();
        for (const std::unique_ptr<RaloCtrlMainC>& worker : workers_) {
            tids_.push_back(ralobench__threadId(worker->getThreadName()));
        }
        return true;
    }

    void stop() override
    {
        for (std::unique_ptr<RaloCtrlMainC>& worker : workers_) {
            for (int slot = 0; slot < RaloBenchStreamsPerWorker; ++slot) {
                RaloCtrlCmdThr1SocketRecvStopS record = {
                    {sizeof(record), RaloCtrlCmdThr1SocketRecvStop}, 0, 0, static_cast<uint32_t>(slot), 0, 0};
                if (send(*worker, &record.head)) {
                    answered(*worker, RaloCtrlCmdThr2SocketRecvStop);
                }
            }
            RaloCtrlCmdS shutDown = {sizeof(shutDown), RaloCtrlCmdThr1ShutDown};
            send(*worker, &shutDown);
            // The worker is gone once its end of the pair closes.
            char discard[512];
            while (read(worker->getCtrlSock().getSocket(), discard, sizeof(discard)) > 0) {
            }
        }
        workers_.clear();
    }

    std::vector<double> cpuSeconds() override { return ralobench__threadsCpuSeconds(tids_); }

private:
    static bool send(RaloCtrlMainC& worker, RaloCtrlCmdS* record) { return worker.SendCmd(&record) == 0; }

    static bool answered(RaloCtrlMainC& worker, uint32_t code)
    {
        RaloCtrlSockC& sock = worker.getCtrlSock();
        return sock.CtrlRecv() == 0 && sock.getRecord()->cmd == code;
    }

    RaloCtrlCmdThr1SocketRecvStartS startRecord(RaloBenchMode mode, int stream, int slot) const
    {
        RaloCtrlCmdThr1SocketRecvStartS record;
        std::memset(&record, 0, sizeof(record));
        record.head = {sizeof(record), RaloCtrlCmdThr1SocketRecvStart};
        record.index = static_cast<uint32_t>(slot);
        record.recv.socket = sockets_.recvSocket[stream];
        record.send.socket = sockets_.sendSocket[stream];
        record.send.addressLength = sizeof(sockaddr_in);
        record.send.address = sockets_.destinationAddress;
        if (ralobench__srtpIn(mode, stream)) {
            key(record.recv.cipher);
        }
        if (ralobench__srtpOut(mode, stream, true)) {
            key(record.send.cipher);
        }
        return record;
    }

    static void key(RaloCtrlIpOpenOneWayDataCipher& cipher)
    {
        cipher.RtpCipher = RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_80;
        cipher.MasterKeyLength = 16;
        cipher.SaltLength = 14;
        std::memcpy(cipher.MasterKey, ralobench__key, 16);
        std::memcpy(cipher.Salt, ralobench__key + 16, 14);
        cipher.SecureStringLen = 60;
    }

    const RaloBenchSocketsS& sockets_;
    int cpu_;
    std::vector<std::unique_ptr<RaloCtrlMainC>> workers_;
    std::vector<int> tids_;
};

} // namespace

bool ralobench__openSockets(RaloBenchSocketsS& sockets)
{
    bool ok = openBound(sockets.destination, sockets.destinationAddress);
    for (int i = 0; i < RaloBenchStreams; ++i) {
        sockaddr_in unused;
        ok = ok && openBound(sockets.recvSocket[i], sockets.recvAddress[i]) && openBound(sockets.sendSocket[i], unused);
    }
    return ok;
}

RaloBenchRelayC* ralobench__baseline(const RaloBenchSocketsS& sockets, int cpu)
{
    return new BaselineC(sockets, cpu);
}

RaloBenchRelayC* ralobench__ralo(const RaloBenchSocketsS& sockets, int cpu)
{
    return new RaloRelayC(sockets, cpu);
}
