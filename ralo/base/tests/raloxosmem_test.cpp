// The tracking allocator in a program that hands it every new and delete.

#include "RaloXOsMemC.h"
#include "RaloXOsMemNew.h"
#include "raloTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace raloxosmem_test {

const char* const here = "raloxosmem_test.cpp";

void* queued(std::size_t length) { return RaloXOsMemC::FileLineQueue(here, __LINE__, length, RaloXOsMemC::kindQueue); }

void release(void* block) { RaloXOsMemC::FileLineFree(here, __LINE__, &block); }

void heartBeats(int count) {
    for (int beat = 0; beat < count; ++beat) RaloXOsMemC::heartBeat();
}

// Console answers of the listing, through a datagram pair.
std::vector<std::string> listing(void (*list)(int)) {
    int pair[2];
    EXPECT_EQ(0, socketpair(AF_UNIX, SOCK_DGRAM, 0, pair));
    list(pair[0]);
    std::vector<std::string> lines;
    char text[600];
    for (;;) {
        const ssize_t got = recv(pair[1], text, sizeof text - 1, MSG_DONTWAIT);
        if (got < 0) break;
        lines.emplace_back(text, static_cast<size_t>(got));
    }
    close(pair[0]);
    close(pair[1]);
    return lines;
}

TEST(RaloXOsMem, PlainNewTakesATrackedBlockFilledWithThrees) {
    auto* bytes = new unsigned char[24];
    EXPECT_EQ('n', RaloXOsMemC::getKind(bytes));
    EXPECT_EQ(24u, RaloXOsMemC::getLength(bytes));
    for (int index = 0; index < 24; ++index) EXPECT_EQ(0x33, bytes[index]);
    delete[] bytes;

    auto* text = new (here, 42) char[10];
    EXPECT_EQ('A', RaloXOsMemC::getKind(text));
    EXPECT_STREQ(here, RaloXOsMemC::getFileName(text));
    operator delete[](text, here, 43);
}

TEST(RaloXOsMem, SequenceNumbersRise) {
    void* first = RaloXOsMemC::FileLineMalloc(here, __LINE__, 8, RaloXOsMemC::kindModule);
    void* second = RaloXOsMemC::FileLineMalloc(here, __LINE__, 8, RaloXOsMemC::kindModule);
    EXPECT_EQ(RaloXOsMemC::getSequence(first) + 1, RaloXOsMemC::getSequence(second));
    release(first);
    release(second);
}

TEST(RaloXOsMem, QueuedBlockServesOnlyItsOwnSizeClass) {
    // 1448..1455 is class 181, 1456..1463 class 182.
    void* block = queued(1456);
    release(block);
    void* other = queued(1455);
    EXPECT_NE(block, other);
    void* again = queued(1463);
    EXPECT_EQ(block, again);
    EXPECT_EQ(1463u, RaloXOsMemC::getLength(again));
    EXPECT_EQ('q', RaloXOsMemC::getKind(again));
    // The whole class fits: the last byte of the largest length is writable.
    std::memset(again, 0, 1463);
    release(again);
    release(other);
}

TEST(RaloXOsMem, QueuedBlockIsReusedWithinAHeartbeat) {
    void* block = queued(100);
    release(block);
    RaloXOsMemC::heartBeat();
    EXPECT_EQ(block, queued(100));
    EXPECT_STREQ("queued !", RaloXOsMemC::getFileName(block));
    release(block);
}

TEST(RaloXOsMem, UnusedClassGivesBackOneBlockPerHeartbeatAfterFive) {
    void* blocks[2] = {queued(200), queued(200)};
    release(blocks[0]);
    release(blocks[1]);
    heartBeats(4);
    // Still queued after four: the class hands out both again.
    void* first = queued(200);
    void* second = queued(200);
    EXPECT_EQ(blocks[1], first);
    EXPECT_EQ(blocks[0], second);
    release(second);
    release(first);

    RaloXOsMemC::allMarked();
    heartBeats(5);
    // The fifth beat released the most recently queued one.
    std::vector<std::string> marked = listing(RaloXOsMemC::traceAll);
    int queuedLeft = 0;
    for (const std::string& line : marked) {
        if (line.find("queued !") != std::string::npos && line.find("len=  200") != std::string::npos) ++queuedLeft;
    }
    EXPECT_EQ(1, queuedLeft);
    RaloXOsMemC::heartBeat();
    queuedLeft = 0;
    for (const std::string& line : listing(RaloXOsMemC::traceAll)) {
        if (line.find("queued !") != std::string::npos && line.find("len=  200") != std::string::npos) ++queuedLeft;
    }
    EXPECT_EQ(0, queuedLeft);
}

TEST(RaloXOsMem, QueueKindAboveTheClassesIsReleasedAtOnce) {
    void* block = queued(2000);
    RaloXOsMemC::allUnMarked();
    release(block);
    for (const std::string& line : listing(RaloXOsMemC::traceAll)) EXPECT_EQ(std::string::npos, line.find("len= 2000"));
}

TEST(RaloXOsMem, UnmarkedListingShowsExactlyTheNewBlocks) {
    RaloXOsMemC::allMarked();
    void* first = RaloXOsMemC::FileLineMalloc("newFile.cpp", 11, 40, RaloXOsMemC::kindModule);
    void* second = RaloXOsMemC::FileLineMalloc("newFile.cpp", 12, 50, RaloXOsMemC::kindModule);
    const std::vector<std::string> lines = listing(RaloXOsMemC::traceAllUnMarked);
    ASSERT_EQ(3u, lines.size());
    char expected[200];
    std::snprintf(expected, sizeof expected, "Mem  m %-20s %5u 0x%016lX len=%5i cnt=%-12u", "newFile.cpp", 11u,
                  reinterpret_cast<unsigned long>(first), 40, RaloXOsMemC::getSequence(first));
    EXPECT_EQ(expected, lines[0]);
    EXPECT_NE(std::string::npos, lines[1].find("newFile.cpp")) << lines[1];
    EXPECT_EQ("==========", lines[2]);

    bool markedSeen = false;
    for (const std::string& line : listing(RaloXOsMemC::traceAll)) markedSeen |= line.rfind("Mem* ", 0) == 0;
    EXPECT_TRUE(markedSeen);
    release(first);
    release(second);
}

TEST(RaloXOsMem, PlainNewWritesItsTraceLine) {
    RaloTestRoot root;
    root.initFiles();
    auto holder = std::make_unique<std::string>(100, 'x');
    bool traced = false;
    for (const std::string& line : root.logLines()) traced |= line.rfind("Tr # malloc() n line=", 0) == 0;
    EXPECT_TRUE(traced);
}

}  // namespace
