#include "ArLibRandom.h"

#include "ArMedCryptoEntry.h"

#include "ArOsHooks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool randomSourceFails = false;
std::string ramlogLine;

void recordRamlog(char const* text)
{
    ramlogLine = text;
}

}  // namespace

// Stands in for the C library's function so that a failing source can be shown.
extern "C" ssize_t getrandom(void* buf, size_t n, unsigned flags)
{
    if (randomSourceFails) {
        errno = ENOSYS;
        return -1;
    }
    return syscall(SYS_getrandom, buf, n, flags);
}

TEST(ArLibRandom, FillsTheWholeBufferWithDifferentBytesEachTime)
{
    unsigned char first[30] = {};
    unsigned char second[30] = {};
    ASSERT_TRUE(arLibRandom(first, 30));
    ASSERT_TRUE(arLibRandom(second, 30));
    EXPECT_NE(std::memcmp(first, second, 30), 0);
    unsigned char const zeros[30] = {};
    EXPECT_NE(std::memcmp(first, zeros, 30), 0);
}

TEST(ArLibRandom, FailingSourceIsAnsweredAndLogged)
{
    arLibSetOsHooks(ArOsHooks{nullptr, nullptr, nullptr, nullptr, &recordRamlog});
    randomSourceFails = true;
    unsigned char buf[30] = {};
    EXPECT_FALSE(arLibRandom(buf, 30));
    randomSourceFails = false;
    arLibResetOsHooks();
    EXPECT_EQ(ramlogLine, "ERROR - getrandom: 38 (Function not implemented)");
}

TEST(ArLibRandom, NoKeyIsMadeWhenTheSourceFails)
{
    arLibSetOsHooks(ArOsHooks{nullptr, nullptr, nullptr, nullptr, &recordRamlog});
    ArMedCryptoEntry entry;
    ASSERT_TRUE(entry.generateKey(10));
    randomSourceFails = true;
    EXPECT_FALSE(entry.generateKey(4));
    randomSourceFails = false;
    arLibResetOsHooks();
    EXPECT_STREQ(entry.getKey(), "");
    EXPECT_TRUE(entry.isEmpty());
    EXPECT_EQ(entry.encodeToStr().currLen(), 0);
}
