#include "RaloEnvC.h"

#include "RaloXOsTlsC.h"

#include <cerrno>
#include <sched.h>
#include <unistd.h>

bool RaloEnvC::IamRoot() { return getuid() == 0; }

// Bit c for each allowed CPU c below 32, so that a proxy confined to some
// cores still finds them in the mask.
unsigned RaloEnvC::getProcessAffinityMask() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(getpid(), sizeof set, &set) != 0) {
        trace(__FILE__, __LINE__, RaloEnvTraceEx, "failed: sched_getaffinity(getpid(), sizeof(set), &set) => errno=%s",
              RaloXOsTlsC::getErrorString(errno));
        return 0;
    }
    unsigned mask = 0;
    for (unsigned cpu = 0; cpu < 32; ++cpu) {
        if (CPU_ISSET(cpu, &set)) mask |= 1u << cpu;
    }
    return mask;
}
