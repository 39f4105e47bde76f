#pragma once

#include <functional>
#include <string>
#include <vector>

// Checks of a time the system fixes, both ways: never before it, and late
// only by what the machine measurably added in the same run (a reference of
// the same mechanism, observed the same way) plus a share of the time itself.
// So a timer half again as slow, or one deaf to its setting, fails on a quiet
// machine, and a loaded machine, which makes the reference late as well,
// still passes. Each check answers "" when the time holds, else why not:
//   EXPECT_EQ("", testtime__once(elapsedMs, 4000, referenceLateMs));

// The share of a fixed time allowed late beyond the reference's lateness.
const double testtime__lateShare = 0.2;

// Milliseconds on the steady clock, from an arbitrary start.
double testtime__nowMs();

// The median of the values; 0 for none.
double testtime__median(std::vector<double> values);

// The gaps between successive instants.
std::vector<double> testtime__gaps(const std::vector<double>& instantsMs);

// How late a reference came: the median of its measured times less the time
// it was set to, never below 0.
double testtime__lateness(const std::vector<double>& measuredMs, double setMs);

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
// With several runs, each must take fixedMs and their median is judged, for
// a limit short enough that one stall of the machine would decide.
std::string testtime__callTakes(double fixedMs, const std::function<void()>& call, int runs = 1);

// A one-shot time measured from the event that starts it: not below
// fixedMs - earlyMs, not above fixedMs + referenceLateMs + share * fixedMs.
std::string testtime__once(double measuredMs, double fixedMs, double referenceLateMs = 0,
                           double earlyMs = 0, double share = testtime__lateShare);

// How often a one-shot time is measured where a stall of the machine in one
// run must not decide: the median of five passes over two stalled runs.
const int testtime__runs = 5;

// A one-shot time measured in several runs, each from the event that starts
// it: no run below fixedMs - earlyMs, and their median not above fixedMs +
// referenceLateMs + share * fixedMs.
std::string testtime__eachRun(const std::vector<double>& runsMs, double fixedMs, double referenceLateMs = 0,
                              double earlyMs = 0, double share = testtime__lateShare);

// A periodic time: no period below fixedMs - earlyMs, and their median not
// above fixedMs + referenceLateMs + share * fixedMs; one late wake-up moves
// no median, a slow timer moves them all.
std::string testtime__periods(const std::vector<double>& periodsMs, double fixedMs,
                              double referenceLateMs = 0, double earlyMs = 0,
                              double share = testtime__lateShare);
