#ifndef RALOBENCH_H
#define RALOBENCH_H

// Media-proxy benchmark: RTP traffic of 120 streams through a relay: a
// plain single-thread select relay (the baseline), ralo's relay workers
// over the same sockets, and the whole proxy with 60 two-way calls; all
// relays on one core for the cost per packet. The latency mode (-l) runs
// only the baseline and the whole proxy, the proxy with its default cores
// and distribution and the baseline on the same core, taking turns at
// 120 x 50 packets/s.

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

constexpr int RaloBenchStreams = 120;
constexpr int RaloBenchWorkers = 5;
constexpr int RaloBenchStreamsPerWorker = RaloBenchStreams / RaloBenchWorkers;
constexpr int RaloBenchPacketBytes = 172;
constexpr int RaloBenchPacketsPerSecond = 50;

// Even streams enter as RTP and leave as SRTP, odd ones the other way round.
enum class RaloBenchMode { Plain, Srtp };

// Whether a stream's packets are SRTP on the way in or out of the relay.
bool ralobench__srtpIn(RaloBenchMode mode, int stream);
bool ralobench__srtpOut(RaloBenchMode mode, int stream, bool relayDoesSrtp);

extern const unsigned char ralobench__key[30];

// The sockets the relays share: where the streams arrive, where they leave
// from, and the one socket all streams go to.
struct RaloBenchSocketsS {
    int recvSocket[RaloBenchStreams];
    int sendSocket[RaloBenchStreams];
    int destination;
    sockaddr_in recvAddress[RaloBenchStreams];
    sockaddr_in destinationAddress;
};
bool ralobench__openSockets(RaloBenchSocketsS& sockets);

// A relay under test.
class RaloBenchRelayC {
public:
    virtual ~RaloBenchRelayC() = default;
    virtual const char* name() const = 0;
    virtual bool doesSrtp() const = 0;
    virtual bool start(RaloBenchMode mode) = 0;
    virtual void stop() = 0;
    // CPU seconds each relay thread has used so far.
    virtual std::vector<double> cpuSeconds() = 0;
    // Stream ranges per relay thread.
    virtual int streamsPerThread() const = 0;
};

RaloBenchRelayC* ralobench__baseline(const RaloBenchSocketsS& sockets, int cpu);
RaloBenchRelayC* ralobench__ralo(const RaloBenchSocketsS& sockets, int cpu);

// Times from a command to its answer, in microseconds; the echo is the
// manager's test command, answered without any work.
struct RaloBenchCommandTimesS {
    std::vector<double> echo;
    std::vector<double> alloc;
    std::vector<double> open;
    std::vector<double> connect;
    std::vector<double> free;
};
// The whole proxy, started once in this process with its workers on core
// cpu (0..3): 120 streams, 5 workers of 24 units, no NAT opening packets
// (between phases they would reach the destination as foreign packets).
// With cpu -1 the cores are those of ralo.ini's defaults, as a user starts
// the proxy.
bool ralobench__startProxy(int cpu);
// Commanded through RaloCtrlC. Its sockets are its own: the streams arrive
// at free ports that the proxy binds, and leave towards the same
// destination as with the other relays.
bool ralobench__proxySockets(const RaloBenchSocketsS& from, RaloBenchSocketsS& sockets);
RaloBenchRelayC* ralobench__proxy(const RaloBenchSocketsS& sockets, RaloBenchCommandTimesS& times);

struct RaloBenchPhaseS {
    double wallSeconds = 0;      // of the sending
    double deliverySeconds = 0;  // from the first send to the last packet received
    uint64_t lastReceiveNs = 0;
    std::vector<double> threadCpuSeconds;
    std::vector<uint64_t> sent;       // per stream
    std::vector<uint64_t> received;   // per stream
    uint64_t reordered = 0;
    uint64_t badPackets = 0;          // failed SRTP check or foreign bytes
    std::vector<double> latencyUs;
};

// Paced: every stream at 50 packets per second for the given time.
// Otherwise flood: as fast as the generator threads can send.
struct RaloBenchTrafficS {
    RaloBenchMode mode = RaloBenchMode::Plain;
    bool paced = true;
    double seconds = 5;
    int generatorCpu = -1;
    int receiverCpu = -1;
};
// Throws away what earlier runs left: in the destination, and with streams
// in the relay's receive sockets (only while no relay runs; -1 for sockets
// the relay owns).
void ralobench__drain(const RaloBenchSocketsS& sockets, bool streams);
bool ralobench__runTraffic(const RaloBenchSocketsS& sockets, RaloBenchRelayC& relay, const RaloBenchTrafficS& traffic,
                           RaloBenchPhaseS& result);
// Relays that take turns with the same paced traffic, in slices of the
// given length, so that each meets the machine as the other does. All
// lanes deliver to the first lane's destination.
struct RaloBenchLaneS {
    const RaloBenchSocketsS* sockets;
    RaloBenchRelayC* relay;
    RaloBenchPhaseS* result;
};
bool ralobench__runLanes(const std::vector<RaloBenchLaneS>& lanes, const RaloBenchTrafficS& traffic, double sliceSeconds);

uint64_t ralobench__nowNs();
void ralobench__pin(int cpu);
// With real-time scheduling on (OSEL_NO_RT=0) the calling thread runs as
// the proxy's threads do, SCHED_FIFO at 89, so that the baseline competes
// on equal terms.
void ralobench__realTimeAsTheProxy();
double ralobench__threadCpuSeconds(int tid);
// The kernel id of this process's thread of that name, 0 when none.
int ralobench__threadId(const char* name);
std::vector<double> ralobench__threadsCpuSeconds(const std::vector<int>& tids);

#endif
