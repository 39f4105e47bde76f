#include "ralobench.h"

#include "raloTestSupport.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <unistd.h>

const unsigned char ralobench__key[30] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7,
                                          0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c, 0xf0, 0xf1, 0xf2, 0xf3,
                                          0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd};

uint64_t ralobench__nowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

void ralobench__pin(int cpu)
{
    if (cpu < 0) {
        return;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
}

void ralobench__realTimeAsTheProxy()
{
    const char* noRealTime = std::getenv("OSEL_NO_RT");
    if (noRealTime == nullptr || std::string(noRealTime) != "0") {
        return;
    }
    sched_param priority{};
    priority.sched_priority = 89;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
}

double ralobench__threadCpuSeconds(int tid)
{
    // The kernel's clock of one thread of this process, named by its id.
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6);
    timespec used;
    if (tid == 0 || clock_gettime(clock, &used) != 0) {
        return 0;
    }
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

int ralobench__threadId(const char* name)
{
    const std::vector<int> ids = ralotest__threadIds(name);
    return ids.empty() ? 0 : ids.front();
}

std::vector<double> ralobench__threadsCpuSeconds(const std::vector<int>& tids)
{
    std::vector<double> seconds;
    for (int tid : tids) {
        seconds.push_back(ralobench__threadCpuSeconds(tid));
    }
    return seconds;
}

namespace {

struct ReportS {
    double packetsPerCpuSecond = 0;  // per relay thread, averaged
    double latencyMedianUs = 0;
    double latencyP99Us = 0;
    uint64_t lost = 0;
    uint64_t reordered = 0;
    uint64_t bad = 0;
    double saturation = 0;
};

double percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5))];
}

uint64_t sum(const std::vector<uint64_t>& values)
{
    return std::accumulate(values.begin(), values.end(), uint64_t(0));
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

// Packets of each relay thread's streams per CPU second of that thread.
double perThreadRate(const RaloBenchPhaseS& phase, int streamsPerThread)
{
    double total = 0;
    int threads = 0;
    for (size_t t = 0; t < phase.threadCpuSeconds.size(); ++t) {
        uint64_t packets = 0;
        for (int s = 0; s < streamsPerThread; ++s) {
            packets += phase.received[t * static_cast<size_t>(streamsPerThread) + static_cast<size_t>(s)];
        }
        if (phase.threadCpuSeconds[t] > 0) {
            total += static_cast<double>(packets) / phase.threadCpuSeconds[t];
            ++threads;
        }
    }
    return threads > 0 ? total / threads : 0;
}

bool measure(const RaloBenchSocketsS& sockets, RaloBenchRelayC& relay, RaloBenchMode mode, double pacedSeconds,
             double floodSeconds, const int cpus[3], ReportS& report)
{
    ralobench__drain(sockets, true);
    if (!relay.start(mode)) {
        std::fprintf(stderr, "%s did not start\n", relay.name());
        return false;
    }
    RaloBenchTrafficS traffic;
    traffic.mode = mode;
    traffic.generatorCpu = cpus[1];
    traffic.receiverCpu = cpus[2];
    RaloBenchPhaseS steady;
    traffic.paced = true;
    traffic.seconds = pacedSeconds;
    ralobench__runTraffic(sockets, relay, traffic, steady);
    report.latencyMedianUs = percentile(steady.latencyUs, 0.5);
    report.latencyP99Us = percentile(steady.latencyUs, 0.99);
    report.lost = sum(steady.sent) - sum(steady.received);
    report.reordered = steady.reordered;
    report.bad = steady.badPackets;

    RaloBenchPhaseS saturated;
    traffic.paced = false;
    traffic.seconds = floodSeconds;
    ralobench__runTraffic(sockets, relay, traffic, saturated);
    report.packetsPerCpuSecond = perThreadRate(saturated, relay.streamsPerThread());
    report.saturation = ratio(static_cast<double>(sum(saturated.received)), saturated.deliverySeconds);
    report.bad += saturated.badPackets;
    relay.stop();
    return true;
}

struct ColumnS {
    const char* name;
    ReportS report;
};

// The baseline first, then each relay with its ratio to the baseline.
void print(const char* mode, const std::vector<ColumnS>& columns, double target)
{
    std::printf("\n%s, %d streams of %d packets/s, %d-byte packets\n", mode, RaloBenchStreams, RaloBenchPacketsPerSecond,
                RaloBenchPacketBytes);
    const ReportS& base = columns.front().report;
    std::printf("  %-34s", "");
    for (const ColumnS& column : columns) {
        std::printf(" %12s", column.name);
    }
    for (size_t i = 1; i < columns.size(); ++i) {
        std::printf(" %7s/base", columns[i].name);
    }
    std::printf("\n");
    const auto row = [&](const char* label, const char* format, double ReportS::*field, bool withRatio) {
        std::printf("  %-34s", label);
        for (const ColumnS& column : columns) {
            std::printf(format, column.report.*field);
        }
        for (size_t i = 1; withRatio && i < columns.size(); ++i) {
            std::printf(" %12.2f", ratio(columns[i].report.*field, base.*field));
        }
        std::printf("\n");
    };
    const auto count = [&](const char* label, uint64_t ReportS::*field) {
        std::printf("  %-34s", label);
        for (const ColumnS& column : columns) {
            std::printf(" %12llu", static_cast<unsigned long long>(column.report.*field));
        }
        std::printf("\n");
    };
    row("packets per CPU-second per worker", " %12.0f", &ReportS::packetsPerCpuSecond, true);
    row("added latency median (us)", " %12.1f", &ReportS::latencyMedianUs, true);
    row("added latency p99 (us)", " %12.1f", &ReportS::latencyP99Us, true);
    count("lost at 120 x 50 packets/s", &ReportS::lost);
    count("reordered at 120 x 50 packets/s", &ReportS::reordered);
    row("saturation (packets/s delivered)", " %12.0f", &ReportS::saturation, true);
    uint64_t bad = 0;
    for (const ColumnS& column : columns) {
        bad += column.report.bad;
    }
    if (bad != 0) {
        count("packets that failed the check", &ReportS::bad);
    }
    for (size_t i = 1; i < columns.size(); ++i) {
        const ReportS& relayed = columns[i].report;
        std::printf("  %s target: >= %.0f packets per CPU-second per worker: %s; no loss: %s\n", columns[i].name, target,
                    relayed.packetsPerCpuSecond >= target ? "met" : "NOT met", relayed.lost == 0 ? "met" : "NOT met");
    }
}

void printCommandTimes(const RaloBenchCommandTimesS& times)
{
    const double echo = percentile(times.echo, 0.5);
    std::printf("\nproxy: time from a command to its answer (us)\n");
    std::printf("  %-34s %8s %10s %10s %10s %10s\n", "", "count", "median", "p99", "max", "med/echo");
    const struct {
        const char* name;
        const std::vector<double>& samples;
    } rows[] = {{"echo (test command 40, baseline)", times.echo},
                {"endpoint alloc (80)", times.alloc},
                {"open one way (84)", times.open},
                {"connect two-way (88)", times.connect},
                {"endpoint free (82)", times.free}};
    for (const auto& r : rows) {
        std::printf("  %-34s %8zu %10.1f %10.1f %10.1f %10.2f\n", r.name, r.samples.size(), percentile(r.samples, 0.5),
                    percentile(r.samples, 0.99), percentile(r.samples, 1.0), ratio(percentile(r.samples, 0.5), echo));
    }
}

// A relay's turns in the latency mode's alternating traffic.
const double kLatencySliceSeconds = 0.5;

void latencyReport(const RaloBenchPhaseS& steady, ReportS& report)
{
    report.latencyMedianUs = percentile(steady.latencyUs, 0.5);
    report.latencyP99Us = percentile(steady.latencyUs, 0.99);
    report.lost = sum(steady.sent) - sum(steady.received);
    report.reordered = steady.reordered;
    report.bad = steady.badPackets;
}

// Only the steady traffic, the two relays taking turns so that the load of
// the machine falls on both alike; each gets the given seconds.
bool measureLatency(const RaloBenchSocketsS& baseSockets, RaloBenchRelayC& baseline,
                    const RaloBenchSocketsS& proxySockets, RaloBenchRelayC& proxy, RaloBenchMode mode, double seconds,
                    const int trafficCpus[2], ReportS& base, ReportS& relayed)
{
    ralobench__drain(baseSockets, true);
    ralobench__drain(proxySockets, true);
    for (RaloBenchRelayC* relay : {&baseline, &proxy}) {
        if (!relay->start(mode)) {
            std::fprintf(stderr, "%s did not start\n", relay->name());
            return false;
        }
    }
    RaloBenchTrafficS traffic;
    traffic.mode = mode;
    traffic.seconds = 2 * seconds;
    traffic.generatorCpu = trafficCpus[0];
    traffic.receiverCpu = trafficCpus[1];
    RaloBenchPhaseS baseSteady;
    RaloBenchPhaseS proxySteady;
    ralobench__runLanes({{&baseSockets, &baseline, &baseSteady}, {&proxySockets, &proxy, &proxySteady}}, traffic,
                        kLatencySliceSeconds);
    latencyReport(baseSteady, base);
    latencyReport(proxySteady, relayed);
    baseline.stop();
    proxy.stop();
    return true;
}

std::vector<int> processCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof(set), &set);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            cpus.push_back(cpu);
        }
    }
    return cpus;
}

// The baseline and the whole proxy as a user starts it: ralo.ini's default
// cores, the proxy's own distribution of its workers. The proxy's default
// is one core, CPU 0; where this process may not use CPU 0 the same one
// core is the first CPU it may use that ralo.ini can name. The baseline
// gets that same CPU, and the benchmark's sender and receiver stay off it,
// so that both relays meet the same competition.
int latency(const RaloBenchSocketsS& sockets, double seconds)
{
    const std::vector<int> allowed = processCpus();
    int relayCpu = -1;
    for (int cpu : allowed) {
        if (cpu < 4) {
            relayCpu = cpu;
            break;
        }
    }
    if (relayCpu < 0) {
        std::fprintf(stderr, "none of the CPUs 0 to 3 that ralo.ini can name is free for this process\n");
        return 1;
    }
    int trafficCpus[2] = {-1, -1};
    for (size_t i = 0, found = 0; i < allowed.size() && found < 2; ++i) {
        if (allowed[i] != relayCpu) {
            trafficCpus[found++] = allowed[i];
        }
    }
    if (trafficCpus[1] < 0) {
        trafficCpus[0] = -1;
    }
    if (!ralobench__startProxy(relayCpu == 0 ? -1 : relayCpu)) {
        std::fprintf(stderr, "the proxy did not start\n");
        return 1;
    }
    RaloBenchSocketsS proxySockets;
    if (!ralobench__proxySockets(sockets, proxySockets)) {
        std::perror("proxy ports");
        return 1;
    }
    std::printf("latency mode: the proxy with its default distribution, its workers on CPU %d%s; the baseline on "
                "CPU %d; sender on CPU %d, receiver on CPU %d (-1: not pinned)\n",
                relayCpu, relayCpu == 0 ? " (ralo.ini's default)" : " (in place of CPU 0)", relayCpu, trafficCpus[0],
                trafficCpus[1]);
    RaloBenchCommandTimesS times;
    const struct {
        const char* name;
        RaloBenchMode mode;
    } modes[] = {{"RTP to RTP", RaloBenchMode::Plain}, {"RTP to or from SRTP", RaloBenchMode::Srtp}};
    for (const auto& m : modes) {
        std::unique_ptr<RaloBenchRelayC> baseline(ralobench__baseline(sockets, relayCpu));
        std::unique_ptr<RaloBenchRelayC> proxy(ralobench__proxy(proxySockets, times));
        ReportS base;
        ReportS relayed;
        if (!measureLatency(sockets, *baseline, proxySockets, *proxy, m.mode, seconds, trafficCpus, base, relayed)) {
            return 1;
        }
        std::printf("\n%s, %d streams of %d packets/s, %d-byte packets\n", m.name, RaloBenchStreams,
                    RaloBenchPacketsPerSecond, RaloBenchPacketBytes);
        std::printf("  %-34s %12s %12s %12s\n", "", "baseline", "proxy", "proxy/base");
        std::printf("  %-34s %12.1f %12.1f %12.2f\n", "added latency median (us)", base.latencyMedianUs,
                    relayed.latencyMedianUs, ratio(relayed.latencyMedianUs, base.latencyMedianUs));
        std::printf("  %-34s %12.1f %12.1f %12.2f\n", "added latency p99 (us)", base.latencyP99Us, relayed.latencyP99Us,
                    ratio(relayed.latencyP99Us, base.latencyP99Us));
        std::printf("  %-34s %12llu %12llu\n", "lost", static_cast<unsigned long long>(base.lost),
                    static_cast<unsigned long long>(relayed.lost));
        std::printf("  %-34s %12llu %12llu\n", "reordered", static_cast<unsigned long long>(base.reordered),
                    static_cast<unsigned long long>(relayed.reordered));
        if (base.bad + relayed.bad != 0) {
            std::printf("  %-34s %12llu %12llu\n", "packets that failed the check",
                        static_cast<unsigned long long>(base.bad), static_cast<unsigned long long>(relayed.bad));
        }
    }
    return 0;
}

// The relay's core, then the generators' (two) and the receiver's: the
// first CPUs this process may use, or no pinning on a small machine.
void chooseCpus(int cpus[3])
{
    const std::vector<int> found = processCpus();
    if (found.size() < 4) {
        cpus[0] = cpus[1] = cpus[2] = -1;
        return;
    }
    cpus[0] = found[0];
    cpus[1] = found[1];  // and found[1] + 1
    cpus[2] = found[3];
}

} // namespace

int main(int argc, char** argv)
{
    setenv("OSEL_NO_RT", "1", 0);
    double pacedSeconds = 5;
    double floodSeconds = 2;
    bool latencyMode = false;
    for (int opt; (opt = getopt(argc, argv, "s:f:l")) != -1;) {
        if (opt == 's') {
            pacedSeconds = std::atof(optarg);
        } else if (opt == 'f') {
            floodSeconds = std::atof(optarg);
        } else if (opt == 'l') {
            latencyMode = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [-s seconds at 120 x 50 packets/s] [-f seconds of flood] [-l: latency of the "
                         "proxy as a user starts it]\n",
                         argv[0]);
            return 2;
        }
    }
    RaloBenchSocketsS sockets;
    if (!ralobench__openSockets(sockets)) {
        std::perror("sockets");
        return 1;
    }
    if (latencyMode) {
        return latency(sockets, pacedSeconds);
    }
    int cpus[3];
    chooseCpus(cpus);
    // The proxy's workers can only go to CPUs 0 to 3.
    const int proxyCpu = cpus[0] >= 0 && cpus[0] < 4 ? cpus[0] : 0;
    if (!ralobench__startProxy(proxyCpu)) {
        std::fprintf(stderr, "the proxy did not start\n");
        return 1;
    }
    std::printf("relay core %d, generator cores %d and %d, receiver core %d (-1: not pinned), proxy workers on core %d\n",
                cpus[0], cpus[1], cpus[1] < 0 ? -1 : cpus[1] + 1, cpus[2], proxyCpu);
    const struct {
        const char* name;
        RaloBenchMode mode;
        double target;
    } modes[] = {{"RTP to RTP", RaloBenchMode::Plain, 150000}, {"RTP to or from SRTP", RaloBenchMode::Srtp, 90000}};
    RaloBenchSocketsS proxySockets;
    if (!ralobench__proxySockets(sockets, proxySockets)) {
        std::perror("proxy ports");
        return 1;
    }
    RaloBenchCommandTimesS times;
    for (const auto& m : modes) {
        std::unique_ptr<RaloBenchRelayC> baseline(ralobench__baseline(sockets, cpus[0]));
        std::unique_ptr<RaloBenchRelayC> ralo(ralobench__ralo(sockets, cpus[0]));
        std::unique_ptr<RaloBenchRelayC> proxy(ralobench__proxy(proxySockets, times));
        std::vector<ColumnS> columns = {{"baseline", {}}, {"workers", {}}, {"proxy", {}}};
        if (!measure(sockets, *baseline, m.mode, pacedSeconds, floodSeconds, cpus, columns[0].report) ||
            !measure(sockets, *ralo, m.mode, pacedSeconds, floodSeconds, cpus, columns[1].report) ||
            !measure(proxySockets, *proxy, m.mode, pacedSeconds, floodSeconds, cpus, columns[2].report)) {
            return 1;
        }
        print(m.name, columns, m.target);
    }
    printCommandTimes(times);
    return 0;
}
