#include "SignalT.h"

#include "SmCountryEnum.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace SignalT_test {

enum class SampleEnu { first = 1, big = 0x01020304 };

// A record as the signals lay them out: natural alignment, no packing.
struct SampleRec {
    SignalT<bool> flag;                  // 0
    SignalT<signed char> small;          // 1
    SignalT<unsigned short> count;       // 2-3
    SignalT<unsigned int> word;          // 4-7
    SignalT<int> negative;               // 8-11
    SignalT<long long> size;             // 12-15
    SignalT<SampleEnu> kind;             // 16-19
    SignalT<SmCountryEnum> country;      // 20-23
    SignalT<unsigned char> byte;         // 24
};

static_assert(std::is_trivially_copyable<SampleRec>::value, "records are copied as bytes");
static_assert(offsetof(SampleRec, count) == 2 && offsetof(SampleRec, word) == 4 &&
                  offsetof(SampleRec, size) == 12 && offsetof(SampleRec, country) == 20 &&
                  offsetof(SampleRec, byte) == 24,
              "fields at their natural offsets");
static_assert(sizeof(SignalT<long long>) == 4, "long long travels in 4 bytes");

unsigned char const* bytesOf(SampleRec const& rec)
{
    return reinterpret_cast<unsigned char const*>(&rec);
}

TEST(SignalT, FieldsAreInNetworkOrderByteByByte)
{
    SampleRec rec;
    std::memset(&rec, 0xAA, sizeof rec);
    rec.flag = true;
    rec.small = static_cast<signed char>(-2);
    rec.count = 0x1234;
    rec.word = 0xA1B2C3D4u;
    rec.negative = -2;
    rec.size = 0x100000005LL;
    rec.kind = SampleEnu::big;
    rec.country = SmCountryEnum(49);
    rec.byte = 0x7F;

    unsigned char const expected[25] = {
        0x01, 0xFE, 0x12, 0x34, 0xA1, 0xB2, 0xC3, 0xD4, 0xFF, 0xFF, 0xFF, 0xFE, 0x00,
        0x00, 0x00, 0x05, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 49,   0x7F,
    };
    unsigned char const* bytes = bytesOf(rec);
    for (unsigned i = 0; i < sizeof expected; ++i)
        EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;

    EXPECT_TRUE(bool(rec.flag));
    EXPECT_EQ(static_cast<signed char>(rec.small), -2);
    EXPECT_EQ(static_cast<unsigned short>(rec.count), 0x1234);
    EXPECT_EQ(static_cast<unsigned int>(rec.word), 0xA1B2C3D4u);
    EXPECT_EQ(static_cast<int>(rec.negative), -2);
    EXPECT_EQ(static_cast<long long>(rec.size), 5);
    EXPECT_EQ(static_cast<SampleEnu>(rec.kind), SampleEnu::big);
    EXPECT_EQ(static_cast<unsigned char>(SmCountryEnum(rec.country)), 49);
}

TEST(SignalT, ReadRules)
{
    SampleRec rec{};
    std::memcpy(&rec.flag, "\x02", 1);
    EXPECT_FALSE(bool(rec.flag)) << "only the byte 1 reads as true";

    rec.size = -1LL;
    EXPECT_EQ(static_cast<long long>(rec.size), 4294967295LL);

    // A country field keeps only its low 8 bits on reading.
    unsigned char const wide[4] = {0x00, 0x00, 0x01, 0x37};
    std::memcpy(&rec.country, wide, 4);
    EXPECT_EQ(static_cast<unsigned char>(SmCountryEnum(rec.country)), 0x37);
}

TEST(SignalT, CountersWrapAtTheFieldWidth)
{
    SignalT<unsigned short> count;
    count = 0xFFFF;
    EXPECT_EQ(count++, 0xFFFF);
    EXPECT_EQ(static_cast<unsigned short>(count), 0);
    unsigned char bytes[2];
    std::memcpy(bytes, &count, 2);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);

    count = 0xFFF0;
    count += 0x20;
    EXPECT_EQ(static_cast<unsigned short>(count), 0x10);

    SignalT<unsigned int> word;
    word = 0xFFFFFFFFu;
    EXPECT_EQ(word++, 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<unsigned int>(word), 0u);
}

}  // namespace
