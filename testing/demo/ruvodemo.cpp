#include "ruvodemo.h"

#include <csignal>
#include <vector>

namespace {

volatile sig_atomic_t stopRequested = 0;

void onStop(int) { stopRequested = 1; }

}  // namespace

void ruvodemo__catchStop() {
  struct sigaction action {};
  action.sa_handler = onStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool ruvodemo__stopped() { return stopRequested != 0; }

void* ruvodemo__signal(RuvoLibEndpoint* me, uint32_t sigNo, uint32_t value) {
  void* signal = ruvo__allocFL(__FILE__, __LINE__, me, 8, sigNo);
  if (signal != nullptr) static_cast<uint32_t*>(signal)[1] = value;
  return signal;
}

uint32_t ruvodemo__word(const void* signal, uint32_t index) { return static_cast<const uint32_t*>(signal)[index]; }

void* ruvodemo__receive(RuvoLibEndpoint* me, std::initializer_list<uint32_t> numbers) {
  std::vector<uint32_t> filter = {static_cast<uint32_t>(numbers.size())};
  filter.insert(filter.end(), numbers);
  void* signal = nullptr;
  ruvo__receive_w_tmo(me, &signal, ruvodemo__pollMs, filter.data());
  return signal;
}

void ruvodemo__free(RuvoLibEndpoint* me, void* signal) { ruvo__free_bufFL(__FILE__, __LINE__, me, &signal); }
