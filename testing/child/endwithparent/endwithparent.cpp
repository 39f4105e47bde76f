// Runs a program that ends when the thread that started this one ends:
// posix_spawn cannot make that setting in the new process, so this program
// makes it and then becomes the program.
// Usage: endwithparent PARENT_PID THREAD_ID [-c] PROGRAM [ARGUMENT...]
//   -c  no core files
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "endWithThread.h"

int main(int argc, char** argv) {
  if (argc < 4) return 127;
  if (!testchild__endWithThread(atoi(argv[1]), atoi(argv[2]))) return 1;
  int program = 3;
  if (strcmp(argv[program], "-c") == 0) {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    ++program;
  }
  if (program >= argc) return 127;
  execv(argv[program], argv + program);
  return 127;
}
