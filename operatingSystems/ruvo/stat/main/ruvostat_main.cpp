// ruvostat: prints the kernel server's table of processes.

#include "ruvoCliSerConfig.h"
#include "runSettings.h"
#include "ruvostatquery.h"

#include <sched.h>
#include <unistd.h>

int main(int argc, char** argv) {
  ruvoCliSerConfig__WhoAmI = "stat";
  ruvoCliSerConfig__callersUid = static_cast<int32_t>(getuid());
  // Like every kernel client, root runs it at the kernel's real-time priority.
  if (ruvoCliSerConfig__callersUid == 0 && !runsettings__noRealTime()) {
    sched_param param{};
    if (sched_getparam(0, &param) != 0) return 1;
    param.sched_priority = ruvoCliSerConfig__fifoSchedPriority;
    if (sched_setscheduler(0, SCHED_FIFO, &param) != 0) return 1;
  }
  return ruvostat__main(argc, argv);
}
