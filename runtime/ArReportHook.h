#pragma once
// Error reports of the runtime library to the exchange's maintenance process.
// The runtime sits below the OS layer, so it cannot call the error-report
// facade directly: the facade installs itself here at start-up. Until then
// (and in programs without the facade) reports go nowhere.

// Same arguments as MaAllAsynchFacadeC::sendErrorReport: severity letter
// ('W', 'E', 'C', 'A'), code, one-byte argument, three parameters, node
// identifier, and either two data blocks (withData) or the caller's call chain.
using ArReportHookFn = bool (*)(char severity, unsigned short code, unsigned char arg,
                                unsigned long long p1, unsigned long long p2,
                                unsigned long long p3, unsigned short node, bool withData,
                                void* const* data1, void* data2);

// Null restores the default (drop the report, answer false).
void arLibSetReportHook(ArReportHookFn hook);

// Sends a report through the installed hook; answers whether it was sent.
bool arLibSendErrorReport(char severity, unsigned short code, unsigned char arg,
                          unsigned long long p1, unsigned long long p2,
                          unsigned long long p3, unsigned short node, bool withData,
                          void* const* data1, void* data2);

// Node value of reports that concern no particular node.
constexpr unsigned short arLibReportNoNode = 0xFFFF;
