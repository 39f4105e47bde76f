#include "ralobench.h"

#include "RaloCoreC.h"
#include "RaloCtrlC.h"
#include "RaloCtrlMainC.h"
#include "RaloCtrlWManC.h"
#include "raloTestSupport.h"
#include "srtppeer.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

const unsigned kRequester = 0x1234;
const unsigned kPortRefBase = 1000;
const int kEchoes = 200;

bool proxyStarted = false;

uint32_t wordOf(const RaloCtrlCmdS* record, unsigned offset)
{
    uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(record) + offset, sizeof(value));
    return value;
}

// ralo commanded through RaloCtrlC as brol commands it: 60 calls, each two
// endpoints connected both ways. Stream i arrives at endpoint i and leaves
// from its partner's socket towards the destination; with SRTP the odd
// endpoint of each call is the SRTP side in both directions.
class ProxyRelayC : public RaloBenchRelayC {
public:
    ProxyRelayC(const RaloBenchSocketsS& sockets, RaloBenchCommandTimesS& times) : sockets_(sockets), times_(times)
    {
    }
    ~ProxyRelayC() override { stop(); }

    const char* name() const override { return "proxy"; }
    bool doesSrtp() const override { return true; }
    int streamsPerThread() const override { return RaloBenchStreamsPerWorker; }

    bool start(RaloBenchMode mode) override
    {
        if (!proxyStarted) {
            return false;
        }
        if (times_.echo.empty()) {
            for (int i = 0; i < kEchoes; ++i) {
                echo();
            }
        }
        const std::string crypto = srtpPeerCryptoText(ralobench__key);
        for (int call = 0; call < RaloBenchStreams / 2; ++call) {
            const unsigned portRef = kPortRefBase + static_cast<unsigned>(call);
            for (unsigned channel = 1; channel <= 2; ++channel) {
                if (!command(times_.alloc, [&] { return RaloCtrlC::AllocateEndPoint(kRequester, portRef, channel); },
                             RaloCtrlCmdMan2EndPointAlloc, 1)) {
                    return false;
                }
            }
            for (unsigned channel = 1; channel <= 2; ++channel) {
                const int stream = 2 * call + static_cast<int>(channel) - 1;
                const bool secure = mode == RaloBenchMode::Srtp && channel == 2;
                for (bool send : {false, true}) {
                    if (!open(portRef, channel, stream, send, secure ? crypto.c_str() : nullptr)) {
                        return false;
                    }
                }
            }
            if (!command(times_.connect,
                         [&] { return RaloCtrlC::ConnectEndPoints(kRequester, true, true, portRef, 2, portRef, 1); },
                         RaloCtrlCmdMan2ConnectEndPoints, 0)) {
                return false;
            }
        }
        tids_.clear();
        RaloCoreC& core = RaloCtrlWManC::getManager()->getCore();
        for (unsigned c = 0; c < core.getCoreCount(); ++c) {
            for (unsigned t = 0; t < core.getCore(c)->getThreadCount(); ++t) {
                RaloCtrlMainC* worker = core.getCore(c)->getThread(t)->getWorker();
                tids_.push_back(worker != nullptr ? ralobench__threadId(worker->getThreadName()) : 0);
            }
        }
        // The workers take their start records after the answers.
        usleep(300000);
        beating_ = true;
        heartBeat_ = std::thread(&ProxyRelayC::heartBeats, this);
        return true;
    }

    void stop() override
    {
        if (!heartBeat_.joinable()) {
            return;
        }
        beating_ = false;
        heartBeat_.join();
        for (int call = 0; call < RaloBenchStreams / 2; ++call) {
            for (unsigned channel = 1; channel <= 2; ++channel) {
                const unsigned portRef = kPortRefBase + static_cast<unsigned>(call);
                command(times_.free, [&] { return RaloCtrlC::FreeEndPoint(kRequester, portRef, channel); },
                        RaloCtrlCmdMan2EndPointFree, 1);
            }
        }
    }

    std::vector<double> cpuSeconds() override { return ralobench__threadsCpuSeconds(tids_); }

private:
    // Timed up to the answer's arrival in the reply queue; brol's call-back
    // thread, which polls the queue every 40 ms, adds its wait to this.
    template <typename Send>
    bool command(std::vector<double>& times, Send send, uint32_t answerCode, int64_t result)
    {
        const uint64_t begin = ralobench__nowNs();
        RaloCtrlCmdBufS answer;
        RaloCtrlCmdS* into = &answer.head;
        bool answered = send() == 0;
        for (uint64_t waited = 0; answered && RaloCtrlManagerCtrl->RecvCmd(&into) != 0; waited += 20) {
            answered = waited < 5000000;
            usleep(20);
        }
        times.push_back(static_cast<double>(ralobench__nowNs() - begin) / 1000.0);
        if (!answered || answer.head.cmd != answerCode || (result >= 0 && wordOf(&answer.head, 8) != result)) {
            std::fprintf(stderr, "command %u: %s, answer %u, result %u\n", answerCode - 1,
                         answered ? "answered" : "not answered", answered ? answer.head.cmd : 0,
                         answered ? wordOf(&answer.head, 8) : 0);
            return false;
        }
        return true;
    }

    bool open(unsigned portRef, unsigned channel, int stream, bool send, const char* crypto)
    {
        RaloCtrlIpOpenOneWayPara para{};
        para.direction = send ? 1 : 0;
        para.portRef = portRef;
        para.channel = channel;
        para.remoteAddr = ntohl(sockets_.destinationAddress.sin_addr.s_addr);
        para.remotePort = ntohs(sockets_.destinationAddress.sin_port);
        para.localAddr = ntohl(sockets_.recvAddress[stream].sin_addr.s_addr);
        para.localPort = ntohs(sockets_.recvAddress[stream].sin_port);
        para.dataCipher.SecureStringPtr = crypto;
        return command(times_.open, [&] { return RaloCtrlC::IpOpenOneWayV2(kRequester, false, &para); },
                       RaloCtrlCmdMan2IpOpenOneWay, 0);
    }

    // The manager's echo: the way of a command and its answer without work.
    void echo()
    {
        RaloCtrlCmdS record = {RaloCtrlCmdMinLen, RaloCtrlCmdMan1Test40};
        RaloCtrlCmdS* head = &record;
        command(times_.echo, [&] { return RaloCtrlManagerCtrl->SendCmd(&head); }, RaloCtrlCmdMan2Test41, -1);
    }

    // As the container does: one heartbeat a second while traffic runs.
    void heartBeats()
    {
        for (unsigned count = 1; beating_; ++count) {
            unsigned requester = 0;
            unsigned length = 0;
            if (RaloCtrlC::HeartBeat(0, count) == 0) {
                RaloCtrlC::recvCmds(&requester, &length);
            }
            for (int i = 0; i < 10 && beating_; ++i) {
                usleep(100000);
            }
        }
    }

    const RaloBenchSocketsS& sockets_;
    RaloBenchCommandTimesS& times_;
    std::vector<int> tids_;
    std::atomic<bool> beating_{false};
    std::thread heartBeat_;
};

} // namespace

bool ralobench__proxySockets(const RaloBenchSocketsS& from, RaloBenchSocketsS& sockets)
{
    sockets = from;
    int taken[RaloBenchStreams];
    bool ok = true;
    for (int i = 0; i < RaloBenchStreams; ++i) {
        sockets.recvSocket[i] = -1;
        sockets.sendSocket[i] = -1;
        // A port free now, for the proxy to bind.
        taken[i] = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in& address = sockets.recvAddress[i];
        std::memset(&address, 0, sizeof(address));
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ok = ok && taken[i] >= 0 && bind(taken[i], reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
             getsockname(taken[i], reinterpret_cast<sockaddr*>(&address), &length) == 0;
    }
    for (int fd : taken) {
        close(fd);
    }
    return ok;
}

// Before any thread of the process is pinned: the manager takes its
// layout from the process's CPUs.
bool ralobench__startProxy(int cpu)
{
    static RaloTestRoot root(true);
    std::string ini = "iniFileVersion = 2\nmaxSupportedStreams = " + std::to_string(RaloBenchStreams) +
                      "\nwithNatHoleOpener = 0\n";
    // Without a core the file leaves the cores at their defaults.
    for (int core = 0; cpu >= 0 && core < 4; ++core) {
        ini += "useCore" + std::to_string(core) + (core == cpu ? " = 1\n" : " = 0\n");
    }
    ralotest__writeFile(root.iniFile(), ini);
    RaloCtrlWManC::registerKinds();
    RaloCtrlC::Start("/home/orbalin/sw", "/home/orbalin/sw/lm");
    unsigned requester = 0;
    unsigned length = 0;
    const RaloCtrlCmdS* answer = RaloCtrlC::recvCmds(&requester, &length);
    proxyStarted = answer != nullptr && answer->cmd == RaloCtrlCmdMan2QueueState;
    return proxyStarted;
}

RaloBenchRelayC* ralobench__proxy(const RaloBenchSocketsS& sockets, RaloBenchCommandTimesS& times)
{
    return new ProxyRelayC(sockets, times);
}
