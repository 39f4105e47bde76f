#pragma once
// The tracking allocator behind the proxy's new and delete: every block
// carries a header with its source file and line, a sequence number and
// guard words, and hangs in one list the debug console can print. Blocks
// of the queue kind are kept per size class and reused; the heartbeat
// releases those of classes unused for a while.

#include <cstddef>

class RaloXOsMemC {
public:
    static constexpr char kindNew = 'n';
    static constexpr char kindNewFileLine = 'N';
    static constexpr char kindArray = 'A';
    static constexpr char kindModule = 'm';
    static constexpr char kindQueue = 'q';
    static constexpr char kindReleased = 'x';

    static constexpr unsigned maxFreeMem__8 = 250;
    static constexpr unsigned cntUsedMem__8 = 5;
    static constexpr std::size_t headerSize = 80;
    static constexpr std::size_t footerSize = 32;

    static void* FileLineMalloc(const char* file, int line, std::size_t length, char kind);
    static void* FileLineQueue(const char* file, int line, std::size_t length, char kind);
    static void FileLineFree(const char* file, int line, void** userArea);
    static void heartBeat();
    static void traceAll(int socket);
    static void traceAllUnMarked(int socket);
    static void allMarked();
    static void allUnMarked();

    // For tests and the console: the header fields of a live block.
    static char getKind(const void* userArea);
    static std::size_t getLength(const void* userArea);
    static unsigned getSequence(const void* userArea);
    static const char* getFileName(const void* userArea);
};
