#pragma once
// A cadence as the party that hears it saw it: when it changed, counted
// from the request that started it, judged against the steps it must take.

#include <string>
#include <vector>

// Runs of a cadence, each the changes' times from its request (the first is
// the cadence's start), against the steps between them, repeated from the
// first step. Never before: each change no earlier than its request and the
// steps before it (a change seen late is only later, and the period after
// it only seen shorter by as much as its start was seen late). Late: each
// kind of step by the median of its periods in all runs, so one late
// wake-up moves nothing and a slow timer moves them all; beyond the share,
// each may be late by what a reference measured the machine added. "" when
// the cadence holds, else why not.
std::string broltest__cadence(const std::vector<std::vector<double>>& runsSinceRequestMs,
                              const std::vector<double>& stepsMs, double referenceLateMs = 0);
