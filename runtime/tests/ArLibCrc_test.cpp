#include "ArLibCrc.h"

#include "ConstStr.h"

#include <gtest/gtest.h>

namespace ArLibCrc_test {

const unsigned char digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

TEST(ArLibCrc, Crc16XmodemCheckValue)
{
    EXPECT_EQ(arLibBlockCRC16(digits, 9), 0x31C3);
    EXPECT_EQ(arLibBlockCRC16(digits, 0), 0);
}

TEST(ArLibCrc, Crc16OfHexText)
{
    EXPECT_EQ(arLibBlockCRC16(ConstStr("313233343536373839")), 0x31C3);
    EXPECT_EQ(arLibBlockCRC16(ConstStr("31323334353637383")), arLibBlockCRC16(ConstStr("313233343536373803")))
        << "a last single digit is a byte of its own";
    EXPECT_EQ(arLibBlockCRC16(ConstStr("")), 0);
    EXPECT_EQ(arLibBlockCRC16(ConstStr("3132zz34")), 0);
    EXPECT_EQ(arLibBlockCRC16(ConstStr("31 2")), 0);
}

TEST(ArLibCrc, Crc32CheckValueWholeAndInPieces)
{
    EXPECT_EQ(arLibBlockCRC32(0, digits, 9), 0xCBF43926u);
    unsigned const first = arLibBlockCRC32(0, digits, 3);
    EXPECT_EQ(arLibBlockCRC32(first, digits + 3, 6), 0xCBF43926u);
    EXPECT_EQ(arLibBlockCRC32(0, nullptr, 9), 0u);
}

TEST(ArLibCrc, ByteSumMakesTheBlockSumToZero)
{
    unsigned char buf[6] = {1, 2, 3, 4, 0x55, 0x55};
    arLibCrcCalculateCrc(buf, 4);
    EXPECT_EQ(buf[4], 0xF6);
    EXPECT_EQ(buf[5], 0x55);
    EXPECT_TRUE(arLibCrcCheckCrc(buf, 5));
    EXPECT_FALSE(arLibCrcCheckCrc(buf, 4));
    EXPECT_FALSE(arLibCrcCheckCrc(buf, 0));

    // The length counts modulo 65536.
    arLibCrcCalculateCrc(buf, 65536 + 2);
    EXPECT_EQ(buf[2], 0xFD);
}

}  // namespace
