#include "Base64C.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Base64C_test {

std::string bytesOf(Base64C const& coder)
{
    return std::string(reinterpret_cast<char const*>(coder.getBinaryData()), coder.getBinaryLength());
}

TEST(Base64C, EncodesWithPadding)
{
    struct Case {
        std::string bytes;
        char const* text;
    };
    const Case cases[] = {
        {"abc", "YWJj"},    {"ab", "YWI="},         {"a", "YQ=="},
        {"", ""},           {"foobar", "Zm9vYmFy"}, {std::string("\xFF\xFE\x00", 3), "//4A"},
    };
    for (Case const& c : cases) {
        std::string out = "stale";
        Base64C::encode(reinterpret_cast<unsigned char const*>(c.bytes.data()),
                        static_cast<unsigned int>(c.bytes.size()), out);
        EXPECT_EQ(out, c.text);
    }
}

TEST(Base64C, StaticDecodeRefusesBadTextAndWritesNothing)
{
    struct Case {
        char const* text;
        unsigned int room;
        bool decoded;
        std::string bytes;
    };
    const Case cases[] = {
        {"YWJj", 3, true, "abc"},
        {"YWI=", 3, true, "ab"},
        {"YQ==", 3, true, "a"},
        {"Zm9vYmFy", 6, true, "foobar"},
        {"YWJjYW", 6, false, ""},   // length not a multiple of 4
        {"YW", 6, false, ""},       // shorter than 4
        {"YWJj", 2, false, ""},     // too little room
        {"YW!j", 3, false, ""},     // outside the alphabet
        {"YW Jj", 3, false, ""},    // blanks only go in the member decode
        {"Y=Jj", 3, false, ""},     // padding before the end
        {"YQ=a", 3, false, ""},
        {"Y===", 3, false, ""},
        {"====", 3, false, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned char out[8];
        std::memset(out, 0x55, sizeof out);
        unsigned int length = c.room;
        EXPECT_EQ(Base64C::decode(c.text, out, length), c.decoded);
        if (c.decoded) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), c.bytes);
        } else {
            EXPECT_EQ(length, c.room);
            for (unsigned char b : out)
                EXPECT_EQ(b, 0x55);
        }
    }
}

TEST(Base64C, BinaryLengthOfText)
{
    EXPECT_EQ(Base64C::getBinaryLength("abc"), 0u);
    EXPECT_EQ(Base64C::getBinaryLength("abcde"), 0u);
    EXPECT_EQ(Base64C::getBinaryLength("YWI="), 3u);
    EXPECT_EQ(Base64C::getBinaryLength("abcdefgh"), 6u);
}

TEST(Base64C, ObjectsDecodeTheirTextWithoutBlanksAndLineEnds)
{
    Base64C const blank("YW Jj");
    EXPECT_EQ(blank.getEncodedData(), "YWJj");
    EXPECT_EQ(bytesOf(blank), "abc");

    Base64C const lines(std::string("YWJj\r\n\tYWI=\n"));
    EXPECT_EQ(bytesOf(lines), "abcab");

    Base64C const bad("YW!j");
    EXPECT_EQ(bad.getBinaryData(), nullptr);
    EXPECT_EQ(bad.getBinaryLength(), 0u);

    Base64C coder;
    EXPECT_TRUE(coder.isEmpty());
    EXPECT_TRUE(coder.setEncodedData("YQ=="));
    EXPECT_EQ(bytesOf(coder), "a");
    EXPECT_FALSE(coder.setEncodedData("YQ="));
    EXPECT_EQ(coder.getBinaryLength(), 0u);
}

TEST(Base64C, BinaryDataIsEncodedAndCopiesAreDeep)
{
    Base64C coder(reinterpret_cast<unsigned char const*>("ab"), 2);
    EXPECT_EQ(coder.getEncodedData(), "YWI=");
    EXPECT_FALSE(coder.setBinaryData(reinterpret_cast<unsigned char const*>("x"), 0));
    EXPECT_TRUE(coder.isEmpty());
    EXPECT_TRUE(coder.setBinaryData(reinterpret_cast<unsigned char const*>("abc"), 3));
    EXPECT_EQ(coder.getEncodedData(), "YWJj");

    Base64C copy(coder);
    Base64C assigned;
    assigned = coder;
    Base64C& self = assigned;
    assigned = self;
    coder.setBinaryData(reinterpret_cast<unsigned char const*>("zzz"), 3);
    for (Base64C const* c : {&copy, &assigned}) {
        EXPECT_EQ(c->getEncodedData(), "YWJj");
        EXPECT_EQ(bytesOf(*c), "abc");
        EXPECT_NE(c->getBinaryData(), coder.getBinaryData());
    }
}

}  // namespace
