// The access-control process "maAcmProc" for run.sh: any user logs in with
// the one password read from the first line of standard input, so that it
// never shows in the process's arguments or environment. Runs until SIGINT
// or SIGTERM.

#include "acmpeer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

volatile sig_atomic_t stopRequested = 0;

void onStop(int) { stopRequested = 1; }

}  // namespace

int main()
{
  struct sigaction action {};
  action.sa_handler = onStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  std::string password;
  std::getline(std::cin, password);
  if (password.empty()) {
    fprintf(stderr, "acmdemo: no password on standard input\n");
    return 1;
  }
  AcmPeerC acm(password);
  password.assign(password.size(), '\0');
  if (!acm.start()) {
    fprintf(stderr, "acmdemo: maAcmProc could not be opened\n");
    return 1;
  }
  printf("acmdemo: maAcmProc answers logins\n");
  fflush(stdout);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  acm.stop();
  return 0;
}
