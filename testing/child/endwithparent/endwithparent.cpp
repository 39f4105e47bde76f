// Runs a program that ends when the thread that started this one ends:
// posix_spawn cannot make that setting in the new process, so this program
// makes it and then becomes the program.
// Usage: endwithparent PARENT_PID [-c] PROGRAM [ARGUMENT...]
//   -c  no core files
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) return 127;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have ended before the setting took hold.
  if (getppid() != atoi(argv[1])) return 1;
  int program = 2;
  if (strcmp(argv[program], "-c") == 0) {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    ++program;
  }
  if (program >= argc) return 127;
  execv(argv[program], argv + program);
  return 127;
}
