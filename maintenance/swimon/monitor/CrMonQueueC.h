#pragma once
// The trace-file queue: trace lines wait here until 500 are collected, then
// go into a new trace file number 1 while the older files move up one
// number, so that at most the set number of trace files stays.

#include "HeapStr.h"

#include <deque>
#include <string>

class CrMonQueueC {
public:
    static const unsigned maxLines = 500;

    static CrMonQueueC& getInstance();

    void setDirectory(char const* directory) { myDirectory = directory; }
    void setPrefix(char const* prefix) { myPrefix = prefix; }
    void setExtension(char const* extension) { myExtension = extension; }
    void setDateFormat(char const* format) { myDateFormat = format; }

    void addToQueue(HeapStr const& line);
    bool writeLogToFs();
    bool findRemoveOldestFile();
    bool writeFile();
    bool isEmpty() const { return myQueue.empty(); }

private:
    CrMonQueueC() = default;
    // The directory as the program opens it (rooted in tests).
    std::string directory() const;
    std::string fileName(unsigned number, std::string const& suffix) const;

    std::deque<std::string> myQueue;
    std::string myDirectory;
    std::string myPrefix;
    std::string myExtension;
    std::string myDateFormat;
};

// Creates "/home/orbalin/logs" and "/home/orbalin/logs/swi" (mode 0700)
// unless they exist. 0 when both are there, else 1 or 2 for the one that
// could not be made, with errno kept.
int crmon__makeLogDirectories();
