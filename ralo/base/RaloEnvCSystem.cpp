#include "RaloEnvC.h"

#include "RaloXOsTlsC.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sched.h>
#include <unistd.h>

bool RaloEnvC::IamRoot() { return getuid() == 0; }

// The k-th allowed CPU among the first n CPU numbers gets bit k, n being the
// number of allowed CPUs: a process kept off CPU 0 by a CPU set of six still
// offers the proxy's default core, which its workers are then pinned to.
unsigned RaloEnvC::getProcessAffinityMask() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(getpid(), sizeof set, &set) != 0) {
        trace(__FILE__, __LINE__, RaloEnvTraceEx, "failed: sched_getaffinity(getpid(), sizeof(set), &set) => errno=%s",
              RaloXOsTlsC::getErrorString(errno));
        return 0;
    }
    const unsigned allowed = std::min(CPU_COUNT(&set), 32);
    unsigned mask = 0;
    for (unsigned cpu = 0, found = 0; cpu < allowed; ++cpu) {
        if (CPU_ISSET(cpu, &set)) mask |= 1u << found++;
    }
    return mask;
}

void RaloEnvC::getProcessCpuSet(char* text, unsigned room) {
    if (text == nullptr || room == 0) return;
    text[0] = '\0';
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(getpid(), sizeof set, &set) != 0) return;
    unsigned used = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && used < room; ++cpu) {
        if (!CPU_ISSET(cpu, &set)) continue;
        int last = cpu;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) ++last;
        const int written = last == cpu ? std::snprintf(text + used, room - used, "%s%i", used ? "," : "", cpu)
                                        : std::snprintf(text + used, room - used, "%s%i-%i", used ? "," : "", cpu, last);
        used += static_cast<unsigned>(std::max(written, 0));
        cpu = last;
    }
}
