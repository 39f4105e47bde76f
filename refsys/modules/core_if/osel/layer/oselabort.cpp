#include "oselabort.h"

#include "oselerroroutput.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

void oselapi__abort(int seconds, const char* function, const char* file, int line) {
  oselerror__printf("[OSEL] [SHDOWN] call abort()   in file=%s line=%i\n", file, line);
  oselerror__printf("[OSEL] [SHDOWN] call abort() from func=%s\n", function);
  oselerror__printf("[OSEL] [SHDOWN] call abort() wait %i seconds\n", seconds);
  sleep(static_cast<unsigned>(seconds));
  oselerror__printf("[OSEL] [SHDOWN] call abort() now !!!!!!!!!!\n");
  sync();
  abort();
}

int osel_restart(const char* function, const char* file, int line) {
  oselerror__printf("[OSEL] call osel_restart()   in file=%s line=%i\n", file, line);
  oselerror__printf("[OSEL] call osel_restart() from func=%s\n", function);
  oselerror__printf("[OSEL] call raise(SIGTERM);\n");
  return raise(SIGTERM);
}
