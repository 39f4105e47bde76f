// The kernel server `ruvo`.

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include "runSettings.h"
#include "ruvoCliSerConfig.h"
#include "ruvocliserthread.h"
#include "ruvocrash.h"
#include "ruvologger.h"
#include "ruvomain.h"

namespace {

// A socket must never land on 0, 1 or 2.
void openStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  }
}

void runAsRealTime() {
  if (runsettings__noRealTime()) return;
  sched_param param{};
  sched_getparam(0, &param);
  param.sched_priority = ruvoCliSerConfig__fifoSchedPriority;
  int result = sched_setscheduler(0, SCHED_FIFO, &param);
  if (result != 0) {
    int errNo = errno;
    RUVOLOG('e', "sched_setscheduler()==%i  errNo=%i==%s\n", result, errNo, strerror(errNo));
  }
}

void removeUdsPath() {
  const char* path = ruvoCliSerConfig__UdsFileName;
  if (!path || strcmp(path, "?") == 0) return;
  int result = unlink(path);
  if (result != 0 && errno != ENOENT) RUVOLOG('d', "unlink(%s) => %i - errno=%i\n", path, result, errno);
}

}  // namespace

int main(int argc, char** argv) {
  openStandardDescriptors();
  ruvocrash__setLimits(argc, argv);
  ruvocliserfileid__init();
  ruvocliserthread__server_open();
  ruvocrash__init();

  ruvoCliSerConfig__callersUid = int32_t(getuid());
  if (ruvoCliSerConfig__callersUid != 0) {
    RUVOLOG('e', "getuid() != 0 => callers uid=%i\n", ruvoCliSerConfig__callersUid);
  }
  runAsRealTime();

  int result = ruvomain__();
  removeUdsPath();
  return result;
}
