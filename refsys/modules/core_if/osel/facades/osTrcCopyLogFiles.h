#pragma once
// After a crash of the exchange (a crash record in the crash directory) the
// live log files and the tail of the system log are copied beside it, once.

void osTrcCheckAndCopyLogFiles();
