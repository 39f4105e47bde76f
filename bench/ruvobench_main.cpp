#include "ruvobench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace {

double percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const size_t index = std::min(samples.size() - 1, static_cast<size_t>(fraction * (samples.size() - 1) + 0.5));
  return samples[index];
}

double ratio(double a, double b) { return b > 0 ? a / b : 0; }

}  // namespace

double ruvobench__nowUs() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int main() {
  RuvoBenchResultS relay;
  RuvoBenchResultS asked;
  RuvoBenchResultS ruvo;
  // The relay first: the ruvo measurement leaves this process using the library.
  if (!ruvobench__relay(relay) || !ruvobench__relayAsked(asked)) {
    std::fprintf(stderr, "relay baseline failed\n");
    return 1;
  }
  if (!ruvobench__ruvo(ruvo)) {
    std::fprintf(stderr, "ruvo measurement failed (root needed, and the ruvo program built)\n");
    return 1;
  }
  std::printf("round trip between two programs (microseconds)\n");
  std::printf("%8s  %12s %12s  %12s %12s  %10s %10s\n", "bytes", "ruvo median", "ruvo p99", "relay median",
              "relay p99", "x median", "x p99");
  for (size_t i = 0; i < 4; ++i) {
    const double rm = percentile(ruvo.roundTripUs[i], 0.5);
    const double r99 = percentile(ruvo.roundTripUs[i], 0.99);
    const double bm = percentile(relay.roundTripUs[i], 0.5);
    const double b99 = percentile(relay.roundTripUs[i], 0.99);
    std::printf("%8u  %12.1f %12.1f  %12.1f %12.1f  %10.2f %10.2f\n", ruvobench__sizes[i], rm, r99, bm, b99,
                ratio(rm, bm), ratio(r99, b99));
  }
  std::printf("one-way throughput, %u signals of %u bytes (signals per second)\n", ruvobench__oneWayCount,
              ruvobench__oneWaySize);
  std::printf("  ruvo %.0f  relay %.0f  x %.2f\n", ruvo.oneWayPerSecond, relay.oneWayPerSecond,
              ratio(ruvo.oneWayPerSecond, relay.oneWayPerSecond));
  std::printf("  relay with a request per signal %.0f  ruvo x %.2f\n", asked.oneWayPerSecond,
              ratio(ruvo.oneWayPerSecond, asked.oneWayPerSecond));
  std::printf("CPU time per one-way signal (microseconds)\n");
  std::printf("%8s  %10s %10s %10s\n", "", "sender", "server", "receiver");
  const std::pair<const char*, const RuvoBenchResultS*> rows[] = {
      {"ruvo", &ruvo}, {"relay", &relay}, {"asked", &asked}};
  for (const auto& row : rows) {
    std::printf("%8s  %10.2f %10.2f %10.2f\n", row.first, row.second->oneWayCpuUs[0], row.second->oneWayCpuUs[1],
                row.second->oneWayCpuUs[2]);
  }
  return 0;
}
