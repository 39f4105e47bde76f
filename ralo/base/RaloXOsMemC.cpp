#include "RaloXOsMemC.h"

#include "RaloEnvC.h"
#include "RaloXOsConC.h"
#include "RaloXOsSemaC.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct BlockHeader {
    std::uint32_t guard1;
    void* userArea;
    std::uint64_t length;
    BlockHeader* previous;
    BlockHeader* next;
    BlockHeader* queueLink;
    char kind;
    char zero;
    std::uint8_t flags;
    std::uint32_t sequence;
    const char* file;
    std::uint32_t line;
    std::uint32_t guard2;
    unsigned char filler[8];
};
static_assert(sizeof(BlockHeader) == RaloXOsMemC::headerSize, "block header is 80 bytes");

struct BlockFooter {
    std::uint32_t guard1;
    void* userArea;
    std::uint32_t guard2;
    unsigned char filler[12];
};
static_assert(sizeof(BlockFooter) == RaloXOsMemC::footerSize, "block footer is 32 bytes");

const std::uint8_t flagMarked = 0x01;
const unsigned char fillByte = 0x33;
const char* const queuedName = "queued !";
const char* const freedName = "freed !";

RaloXOsSemaStaticC semaHeaderQueue(__FILE__, __LINE__, "S  semaHeaderQueue");
RaloXOsSemaStaticC semaFreeMemQueues(__FILE__, __LINE__, "S  semaFreeMemQueues");

BlockHeader last_Header;
BlockHeader firstHeader;
BlockHeader* firstHeaderPtr = nullptr;
BlockHeader* last_HeaderPtr = nullptr;
BlockHeader* freeMem__8[RaloXOsMemC::maxFreeMem__8];
unsigned usedMem__8[RaloXOsMemC::maxFreeMem__8];
std::uint32_t memCounter = 1;

void setUpOnce() {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(semaHeaderQueue);
    if (firstHeaderPtr != nullptr) return;
    std::printf("RaloObjIdC_HEADER size=%lu\n", static_cast<unsigned long>(RaloXOsMemC::headerSize));
    std::printf("RaloObjIdC_FOOTER size=%lu\n", static_cast<unsigned long>(RaloXOsMemC::footerSize));
    std::memset(&last_Header, 0, sizeof last_Header);
    std::memset(&firstHeader, 0, sizeof firstHeader);
    last_Header.next = &firstHeader;
    firstHeader.previous = &last_Header;
    last_Header.file = "<xx>";
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> queues(semaFreeMemQueues);
        std::memset(freeMem__8, 0, sizeof freeMem__8);
        std::memset(usedMem__8, 0, sizeof usedMem__8);
    }
    last_HeaderPtr = &last_Header;
    firstHeaderPtr = &firstHeader;
}

void setUp() {
    // The pointer is written last, under the lock; a stale read only means
    // taking the lock once more.
    if (__atomic_load_n(&firstHeaderPtr, __ATOMIC_ACQUIRE) == nullptr) setUpOnce();
}

BlockHeader* headerOf(const void* userArea) {
    return reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(const_cast<void*>(userArea)) - RaloXOsMemC::headerSize);
}

bool queueClass(char kind, std::size_t length, unsigned& sizeClass) {
    if (kind != RaloXOsMemC::kindQueue || length / 8 >= RaloXOsMemC::maxFreeMem__8) return false;
    sizeClass = static_cast<unsigned>(length / 8);
    return true;
}

// Unlinks a block under the list lock and gives it back to the system.
void release(BlockHeader* header) {
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(semaHeaderQueue);
        header->previous->next = header->next;
        header->next->previous = header->previous;
    }
    header->userArea = nullptr;
    header->length = 0;
    header->previous = nullptr;
    header->next = nullptr;
    header->queueLink = nullptr;
    header->sequence = 0;
    header->line = 0;
    header->file = freedName;
    std::free(header);
}

// Formats the listing under the list lock into plain memory and prints it
// afterwards: printing traces, and the log file may allocate under its own
// lock.
void listBlocks(int socket, bool unmarkedOnly) {
    setUp();
    const std::size_t lineRoom = 160;
    char* lines = nullptr;
    std::size_t count = 0;
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(semaHeaderQueue);
        std::size_t blocks = 0;
        for (BlockHeader* h = last_Header.next; h != &firstHeader; h = h->next) ++blocks;
        lines = static_cast<char*>(std::malloc(blocks * lineRoom + 1));
        if (lines == nullptr) return;
        for (BlockHeader* h = last_Header.next; h != &firstHeader; h = h->next) {
            const bool marked = (h->flags & flagMarked) != 0;
            if (unmarkedOnly && marked) continue;
            std::snprintf(lines + count * lineRoom, lineRoom, "Mem%c %c %-20s %5u 0x%016lX len=%5i cnt=%-12u",
                          marked ? '*' : ' ', h->kind, h->file ? h->file : "", h->line,
                          reinterpret_cast<unsigned long>(h->userArea), static_cast<int>(h->length), h->sequence);
            ++count;
        }
    }
    for (std::size_t index = 0; index < count; ++index) RaloXOsConC::printf(socket, 'M', "%s", lines + index * lineRoom);
    RaloXOsConC::printf(socket, 'M', "==========");
    std::free(lines);
}

void markAll(bool marked) {
    setUp();
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(semaHeaderQueue);
    for (BlockHeader* h = last_Header.next; h != &firstHeader; h = h->next) {
        h->flags = marked ? static_cast<std::uint8_t>(h->flags | flagMarked) : static_cast<std::uint8_t>(h->flags & ~flagMarked);
    }
}

}  // namespace

void* RaloXOsMemC::FileLineMalloc(const char* file, int line, std::size_t length, char kind) {
    setUp();
    std::size_t size = length + headerSize + footerSize;
    unsigned sizeClass = 0;
    if (queueClass(kind, length, sizeClass)) size = (length & ~static_cast<std::size_t>(7)) + headerSize + footerSize + 8;
    auto* raw = static_cast<unsigned char*>(std::malloc(size));
    if (raw == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "malloc() returns NULL !!!");
        return nullptr;
    }
    std::memset(raw, fillByte, size);
    auto* header = reinterpret_cast<BlockHeader*>(raw);
    void* const userArea = raw + headerSize;
    header->guard1 = 0x11111111u;
    header->userArea = userArea;
    header->length = length;
    header->queueLink = nullptr;
    header->kind = kind;
    header->zero = 0;
    header->flags = 0;
    header->file = file;
    header->line = static_cast<std::uint32_t>(line);
    header->guard2 = 0x22222222u;
    BlockFooter footer;
    std::memset(&footer, fillByte, sizeof footer);
    footer.guard1 = 0x44444444u;
    footer.userArea = userArea;
    footer.guard2 = 0x55555555u;
    std::memcpy(static_cast<unsigned char*>(userArea) + length, &footer, sizeof footer);
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(semaHeaderQueue);
        header->sequence = memCounter++;
        header->previous = firstHeader.previous;
        header->next = &firstHeader;
        firstHeader.previous->next = header;
        firstHeader.previous = header;
    }
    if (kind == kindNew && !raloEnvTracing()) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "# malloc() %c line=%5u file=%s clen=%5u ", kind,
                        static_cast<unsigned>(line), file, static_cast<unsigned>(length));
    }
    return userArea;
}

void* RaloXOsMemC::FileLineQueue(const char* file, int line, std::size_t length, char kind) {
    setUp();
    unsigned sizeClass = 0;
    if (length / 8 < maxFreeMem__8) {
        sizeClass = static_cast<unsigned>(length / 8);
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(semaFreeMemQueues);
        BlockHeader* const header = freeMem__8[sizeClass];
        if (header != nullptr) {
            freeMem__8[sizeClass] = header->queueLink;
            header->queueLink = nullptr;
            header->length = length;
            return header->userArea;
        }
    }
    return FileLineMalloc(file, line, length, kind);
}

void RaloXOsMemC::FileLineFree(const char*, int, void** userArea) {
    if (userArea == nullptr || *userArea == nullptr) return;
    setUp();
    BlockHeader* const header = headerOf(*userArea);
    unsigned sizeClass = 0;
    if (queueClass(header->kind, header->length, sizeClass)) {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(semaFreeMemQueues);
        header->queueLink = freeMem__8[sizeClass];
        freeMem__8[sizeClass] = header;
        header->file = queuedName;
        header->line = 0;
        usedMem__8[sizeClass] = cntUsedMem__8;
    } else {
        release(header);
    }
    *userArea = nullptr;
}

void RaloXOsMemC::heartBeat() {
    setUp();
    RaloXOsSemaLockC<RaloXOsSemaStaticC> list(semaHeaderQueue);
    RaloXOsSemaLockC<RaloXOsSemaStaticC> queues(semaFreeMemQueues);
    for (unsigned sizeClass = 0; sizeClass < maxFreeMem__8; ++sizeClass) {
        if (usedMem__8[sizeClass] != 0) --usedMem__8[sizeClass];
    }
    for (unsigned sizeClass = 0; sizeClass < maxFreeMem__8; ++sizeClass) {
        BlockHeader* const header = freeMem__8[sizeClass];
        if (usedMem__8[sizeClass] != 0 || header == nullptr) continue;
        freeMem__8[sizeClass] = header->queueLink;
        header->kind = kindReleased;
        release(header);
    }
}

void RaloXOsMemC::traceAll(int socket) { listBlocks(socket, false); }
void RaloXOsMemC::traceAllUnMarked(int socket) { listBlocks(socket, true); }
void RaloXOsMemC::allMarked() { markAll(true); }
void RaloXOsMemC::allUnMarked() { markAll(false); }

char RaloXOsMemC::getKind(const void* userArea) { return headerOf(userArea)->kind; }
std::size_t RaloXOsMemC::getLength(const void* userArea) { return headerOf(userArea)->length; }
unsigned RaloXOsMemC::getSequence(const void* userArea) { return headerOf(userArea)->sequence; }
const char* RaloXOsMemC::getFileName(const void* userArea) { return headerOf(userArea)->file; }
