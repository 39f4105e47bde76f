#include "ralobench.h"

#include "srtppeer.h"

#include <arpa/inet.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace {

const uint32_t kSsrcBase = 0x10000000;
const int kHeader = 12;
const int kBatch = 64;
const int kRoom = 256;
const int kGeneratorThreads = 2;
const double kDrainSeconds = 0.3;

// Sequence numbers go on from phase to phase: the relay's SRTP contexts
// live across phases and refuse a sequence they have seen.
std::vector<uint32_t> nextSequence(RaloBenchStreams, 0);

struct PayloadS {
    uint32_t stream;
    uint32_t sequence;
    uint64_t sendNs;
};

// The clock of the kernel's arrival stamps: a packet's latency is taken
// from its send to its arrival in the destination socket, so that the
// receiving thread's own wake-up is no part of it.
uint64_t stampNs()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t arrivalNs(const msghdr& header)
{
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(const_cast<msghdr*>(&header), c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            timespec stamp;
            std::memcpy(&stamp, CMSG_DATA(c), sizeof(stamp));
            return static_cast<uint64_t>(stamp.tv_sec) * 1000000000ull + static_cast<uint64_t>(stamp.tv_nsec);
        }
    }
    return stampNs();
}

// The lane's number rides in the SSRC, which SRTP leaves in clear.
uint32_t ssrcOf(size_t lane, int stream)
{
    return kSsrcBase + (static_cast<uint32_t>(lane) << 8) + static_cast<uint32_t>(stream);
}

int build(unsigned char* packet, size_t lane, int stream, uint32_t sequence, bool secure, SrtpPeerC& protector)
{
    std::memset(packet, 0xA5, RaloBenchPacketBytes);
    packet[0] = 0x80;
    packet[1] = 0;
    packet[2] = static_cast<unsigned char>(sequence >> 8);
    packet[3] = static_cast<unsigned char>(sequence);
    const uint32_t timestamp = htonl(sequence * 160);
    const uint32_t ssrc = htonl(ssrcOf(lane, stream));
    std::memcpy(packet + 4, &timestamp, 4);
    std::memcpy(packet + 8, &ssrc, 4);
    const PayloadS payload = {static_cast<uint32_t>(stream), sequence, stampNs()};
    std::memcpy(packet + kHeader, &payload, sizeof(payload));
    int length = RaloBenchPacketBytes;
    if (secure) {
        protector.protect(packet, &length);
    }
    return length;
}

int openSource(int cpu)
{
    ralobench__pin(cpu);
    const int source = socket(AF_INET, SOCK_DGRAM, 0);
    const int buffer = 4 << 20;
    setsockopt(source, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
    return source;
}

void sendOne(int source, const RaloBenchSocketsS& sockets, int stream, const unsigned char* packet, int length)
{
    sendto(source, packet, static_cast<size_t>(length), 0, reinterpret_cast<const sockaddr*>(&sockets.recvAddress[stream]),
           sizeof(sockaddr_in));
}

// One packet per stream in turn, evenly spread over each 20 ms; the lanes
// take turns in slices of whole rounds.
void paced(const std::vector<RaloBenchLaneS>& lanes, const RaloBenchTrafficS& traffic, double sliceSeconds)
{
    const int source = openSource(traffic.generatorCpu);
    // A sender kept waiting between its time stamp and its send would add
    // its wait to every relay alike; with real-time scheduling on, it paces
    // at the relays' priority.
    ralobench__realTimeAsTheProxy();
    SrtpPeerC protector(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, ralobench__key);
    const uint64_t interval = 1000000000ull / (RaloBenchStreams * RaloBenchPacketsPerSecond);
    const uint64_t count = static_cast<uint64_t>(traffic.seconds * RaloBenchStreams * RaloBenchPacketsPerSecond);
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    const uint64_t rounds = static_cast<uint64_t>(sliceSeconds * RaloBenchPacketsPerSecond);
    const uint64_t slice = (rounds > 0 ? rounds : 1) * RaloBenchStreams;
    unsigned char packet[kRoom];
    for (uint64_t k = 0; k < count; ++k) {
        const size_t lane = static_cast<size_t>(k / slice % lanes.size());
        const int stream = static_cast<int>(k % RaloBenchStreams);
        const uint32_t sequence = nextSequence[static_cast<size_t>(stream)]++;
        const int length = build(packet, lane, stream, sequence, ralobench__srtpIn(traffic.mode, stream), protector);
        sendOne(source, *lanes[lane].sockets, stream, packet, length);
        ++lanes[lane].result->sent[static_cast<size_t>(stream)];
        next.tv_nsec += static_cast<long>(interval);
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    close(source);
}

// The streams of this thread in turn, as fast as it can.
void flood(const RaloBenchSocketsS& sockets, const RaloBenchTrafficS& traffic, int thread, std::vector<uint64_t>& sent)
{
    const int source = openSource(traffic.generatorCpu < 0 ? -1 : traffic.generatorCpu + thread);
    SrtpPeerC protector(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, ralobench__key);
    const uint64_t end = ralobench__nowNs() + static_cast<uint64_t>(traffic.seconds * 1e9);
    unsigned char packet[kRoom];
    while (ralobench__nowNs() < end) {
        for (int stream = thread; stream < RaloBenchStreams; stream += kGeneratorThreads) {
            const uint32_t sequence = nextSequence[static_cast<size_t>(stream)]++;
            const int length = build(packet, 0, stream, sequence, ralobench__srtpIn(traffic.mode, stream), protector);
            sendOne(source, sockets, stream, packet, length);
            ++sent[static_cast<size_t>(stream)];
        }
    }
    close(source);
}

class ReceiverC {
public:
    ReceiverC(const std::vector<RaloBenchLaneS>& lanes, const RaloBenchTrafficS& traffic)
        : lanes_(lanes), traffic_(traffic), last_(lanes.size(), std::vector<uint32_t>(RaloBenchStreams, UINT32_MAX))
    {
    }

    void run()
    {
        ralobench__pin(traffic_.receiverCpu);
        SrtpPeerC checker(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, ralobench__key);
        static unsigned char buffers[kBatch][kRoom];
        static unsigned char controls[kBatch][CMSG_SPACE(sizeof(timespec))];
        mmsghdr messages[kBatch];
        iovec vectors[kBatch];
        timeval limit = {0, 50000};
        setsockopt(lanes_.front().sockets->destination, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        const int on = 1;
        setsockopt(lanes_.front().sockets->destination, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof(on));
        while (!stop_.load()) {
            for (int i = 0; i < kBatch; ++i) {
                vectors[i] = {buffers[i], kRoom};
                std::memset(&messages[i], 0, sizeof(messages[i]));
                messages[i].msg_hdr.msg_iov = &vectors[i];
                messages[i].msg_hdr.msg_iovlen = 1;
                messages[i].msg_hdr.msg_control = controls[i];
                messages[i].msg_hdr.msg_controllen = sizeof(controls[i]);
            }
            const int count = recvmmsg(lanes_.front().sockets->destination, messages, kBatch, MSG_WAITFORONE, nullptr);
            const uint64_t now = ralobench__nowNs();
            for (int i = 0; i < count; ++i) {
                take(buffers[i], static_cast<int>(messages[i].msg_len), now, arrivalNs(messages[i].msg_hdr), checker);
            }
        }
        const int off = 0;
        setsockopt(lanes_.front().sockets->destination, SOL_SOCKET, SO_TIMESTAMPNS, &off, sizeof(off));
    }

    void finish() { stop_.store(true); }

private:
    void take(unsigned char* packet, int length, uint64_t now, uint64_t arrival, SrtpPeerC& checker)
    {
        uint32_t ssrc = 0;
        if (length >= kHeader) {
            std::memcpy(&ssrc, packet + 8, 4);
        }
        const uint32_t tag = ntohl(ssrc) - kSsrcBase;
        const size_t lane = tag >> 8;
        const int stream = static_cast<int>(tag & 0xFF);
        // What no lane can have sent counts against the first.
        if (length < kHeader || lane >= lanes_.size() || stream >= RaloBenchStreams) {
            ++lanes_.front().result->badPackets;
            return;
        }
        RaloBenchPhaseS& result = *lanes_[lane].result;
        if ((ralobench__srtpOut(traffic_.mode, stream, lanes_[lane].relay->doesSrtp()) &&
             checker.unprotect(packet, &length) != 0) ||
            length != RaloBenchPacketBytes) {
            ++result.badPackets;
            return;
        }
        PayloadS payload;
        std::memcpy(&payload, packet + kHeader, sizeof(payload));
        if (payload.stream != static_cast<uint32_t>(stream)) {
            ++result.badPackets;
            return;
        }
        uint32_t& last = last_[lane][static_cast<size_t>(stream)];
        if (last != UINT32_MAX && payload.sequence < last) {
            ++result.reordered;
        } else {
            last = payload.sequence;
        }
        ++result.received[static_cast<size_t>(stream)];
        result.lastReceiveNs = now;
        if (traffic_.paced) {
            result.latencyUs.push_back(static_cast<double>(static_cast<int64_t>(arrival - payload.sendNs)) / 1000.0);
        }
    }

    const std::vector<RaloBenchLaneS>& lanes_;
    const RaloBenchTrafficS& traffic_;
    std::vector<std::vector<uint32_t>> last_;
    std::atomic<bool> stop_{false};
};

std::vector<double> minus(const std::vector<double>& after, const std::vector<double>& before)
{
    std::vector<double> delta(after.size());
    for (size_t i = 0; i < after.size(); ++i) {
        delta[i] = after[i] - (i < before.size() ? before[i] : 0);
    }
    return delta;
}

} // namespace

bool ralobench__srtpIn(RaloBenchMode mode, int stream)
{
    return mode == RaloBenchMode::Srtp && stream % 2 == 1;
}

bool ralobench__srtpOut(RaloBenchMode mode, int stream, bool relayDoesSrtp)
{
    return relayDoesSrtp ? mode == RaloBenchMode::Srtp && stream % 2 == 0 : ralobench__srtpIn(mode, stream);
}

void ralobench__drain(const RaloBenchSocketsS& sockets, bool streams)
{
    unsigned char packet[kRoom];
    while (recv(sockets.destination, packet, sizeof(packet), MSG_DONTWAIT) > 0) {
    }
    for (int i = 0; streams && i < RaloBenchStreams; ++i) {
        while (sockets.recvSocket[i] >= 0 && recv(sockets.recvSocket[i], packet, sizeof(packet), MSG_DONTWAIT) > 0) {
        }
    }
}

bool ralobench__runTraffic(const RaloBenchSocketsS& sockets, RaloBenchRelayC& relay, const RaloBenchTrafficS& traffic,
                           RaloBenchPhaseS& result)
{
    return ralobench__runLanes({{&sockets, &relay, &result}}, traffic, traffic.seconds);
}

bool ralobench__runLanes(const std::vector<RaloBenchLaneS>& lanes, const RaloBenchTrafficS& traffic, double sliceSeconds)
{
    const RaloBenchSocketsS& sockets = *lanes.front().sockets;
    RaloBenchPhaseS& result = *lanes.front().result;
    ralobench__drain(sockets, false);
    std::vector<std::vector<double>> cpuBefore;
    for (const RaloBenchLaneS& lane : lanes) {
        *lane.result = RaloBenchPhaseS();
        lane.result->sent.assign(RaloBenchStreams, 0);
        lane.result->received.assign(RaloBenchStreams, 0);
        cpuBefore.push_back(lane.relay->cpuSeconds());
    }
    ReceiverC receiver(lanes, traffic);
    std::thread receiving(&ReceiverC::run, &receiver);
    const uint64_t start = ralobench__nowNs();
    if (traffic.paced) {
        // A thread of its own: its CPU and priority go with it.
        std::thread sender(paced, std::cref(lanes), std::cref(traffic), sliceSeconds);
        sender.join();
    } else {
        // Each generator thread counts into a copy of its own.
        std::vector<std::vector<uint64_t>> sent(kGeneratorThreads, std::vector<uint64_t>(RaloBenchStreams, 0));
        std::vector<std::thread> generators;
        for (int t = 0; t < kGeneratorThreads; ++t) {
            generators.emplace_back(flood, std::cref(sockets), std::cref(traffic), t, std::ref(sent[static_cast<size_t>(t)]));
        }
        for (std::thread& generator : generators) {
            generator.join();
        }
        for (const std::vector<uint64_t>& counts : sent) {
            for (size_t s = 0; s < counts.size(); ++s) {
                result.sent[s] += counts[s];
            }
        }
    }
    const uint64_t end = ralobench__nowNs();
    usleep(static_cast<useconds_t>(kDrainSeconds * 1e6));
    for (size_t l = 0; l < lanes.size(); ++l) {
        lanes[l].result->threadCpuSeconds = minus(lanes[l].relay->cpuSeconds(), cpuBefore[l]);
    }
    receiver.finish();
    receiving.join();
    for (const RaloBenchLaneS& lane : lanes) {
        RaloBenchPhaseS& phase = *lane.result;
        phase.wallSeconds = static_cast<double>(end - start) / 1e9;
        phase.deliverySeconds = phase.lastReceiveNs > start ? static_cast<double>(phase.lastReceiveNs - start) / 1e9 : 0;
    }
    return true;
}
