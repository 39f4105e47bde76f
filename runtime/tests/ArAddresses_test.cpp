#include "ArIpAddressC.h"
#include "ArMacAddressC.h"
#include "ConstStr.h"
#include "HeapStr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ArAddresses_test {

std::string textOf(String const& s)
{
    return std::string(s.cstr(), s.currLen());
}

const unsigned char sampleMac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};

TEST(ArIpAddress, FromStrTakesExactlyFourOctets)
{
    struct Case {
        char const* text;
        bool taken;
        unsigned int address;
    };
    const Case cases[] = {
        {"10.1.2.3", true, 0x0A010203},
        {"255.255.255.255", true, 0xFFFFFFFF},
        {"0.0.0.0", true, 0},
        {"192.168.001.010", true, 0xC0A8010A},
        {"10.1.2", false, 0},
        {"10.1.2.256", false, 0},
        {"10.1.2. 3", false, 0},
        {"10.1.2.3.4", false, 0},
        {"10.1.2.3 ", false, 0},
        {"10..2.3", false, 0},
        {"+10.1.2.3", false, 0},
        {"", false, 0},
        {"99999999999.1.2.3", false, 0},
    };
    for (Case const& c : cases) {
        ArIpAddressC address(0x01020304);
        EXPECT_EQ(address.fromStr(ConstStr(c.text)), c.taken) << c.text;
        EXPECT_EQ(static_cast<unsigned int>(address), c.address) << c.text;
    }
}

TEST(ArIpAddress, DottedFormsAndHostOrderBytes)
{
    ArIpAddressC const address(0x0A010203);
    HeapStr out("x");
    EXPECT_TRUE(address.toStr(out));
    EXPECT_EQ(textOf(out), "10.1.2.3");
    EXPECT_TRUE(address.appendToStr(out));
    EXPECT_EQ(textOf(out), "10.1.2.310.1.2.3");

    ArIpAddressStrC fixed;
    EXPECT_TRUE(ArIpAddressC(0xFFFFFFFF).toStr(fixed));
    EXPECT_EQ(textOf(fixed), "255.255.255.255");
    ArIpAddressStrC copy(fixed);
    EXPECT_TRUE(ArIpAddressC(0).toStr(fixed));
    EXPECT_EQ(textOf(copy), "255.255.255.255") << "a copy keeps its own characters";

    unsigned int raw = 0;
    address.toAddr(&raw);
    EXPECT_EQ(raw, 0x0A010203u);
}

TEST(ArMacAddress, TextFormIsLowerCaseHexWithColons)
{
    ArMacAddressC const mac(sampleMac);
    HeapStr out("old");
    EXPECT_TRUE(mac.toStr(out));
    EXPECT_EQ(textOf(out), "00:1a:2b:3c:4d:5e");
    EXPECT_TRUE(mac.appendToStr(out));
    EXPECT_EQ(out.currLen(), 34);
    ArMacAddressStrC const text = mac.toStr();
    EXPECT_EQ(textOf(text), "00:1a:2b:3c:4d:5e");
}

TEST(ArMacAddress, FromStrReadsTheSixPairs)
{
    struct Case {
        char const* text;
        bool taken;
    };
    const Case cases[] = {
        {"00:1a:2b:3c:4d:5e", true},
        {"00-1A-2B-3C-4D-5E", true},
        {"00:1a:2b:3c:4d:5", false},
        {"00:1a:2b:3c:4d:5e:", false},
    };
    for (Case const& c : cases) {
        ArMacAddressC mac;
        EXPECT_EQ(mac.fromStr(ConstStr(c.text)), c.taken) << c.text;
        EXPECT_EQ(mac == ArMacAddressC(sampleMac), c.taken) << c.text;
    }

    // Pairs before the bad one are already stored.
    ArMacAddressC mac;
    EXPECT_FALSE(mac.fromStr(ConstStr("00:1a:zz:3c:4d:5e")));
    unsigned char bytes[6];
    mac.toBaseType(bytes);
    unsigned char const partly[6] = {0x00, 0x1A, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, partly, 6), 0);
}

TEST(ArMacAddress, UndefinedAndBroadcast)
{
    ArMacAddressC mac;
    EXPECT_TRUE(mac.isUndef());
    unsigned char const all[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    mac = all;
    EXPECT_TRUE(mac.isBroadcast());
    EXPECT_FALSE(mac.isUndef());
    EXPECT_NE(mac, ArMacAddressC(sampleMac));
    mac.setUndef();
    EXPECT_TRUE(mac.isUndef());
}

}  // namespace
