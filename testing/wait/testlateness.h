#pragma once

#include <functional>
#include <string>
#include <vector>

// How late a thread of the test wakes on this machine, from waits of stepMs
// one after the other for forMs, taken beside the waits of the product it
// judges: the median of the waits is how late each wait of a loop ends, the
// most is how late the test may have seen a single event.
struct TestLatenessS {
  double medianMs;
  double mostMs;

  // How late a loop of waits may end: each of them as late as the most
  // (a machine that stalls its threads stalls the product's too).
  double loopMs(int waits) const { return waits * mostMs; }
};

TestLatenessS testtime__wakeLateness(int stepMs, double forMs);

// The lateness of waits from how late each ended; 0 for none.
TestLatenessS testtime__latenessOf(const std::vector<double>& lateMs);

// Times call, which must take fixedMs as one wait of the product (a limit it
// waits out), against waits of the test taken beside it: "" when it holds.
std::string testtime__callTakes(double fixedMs, const std::function<void()>& call);
