#include "ArMedCryptoEntry.h"

#include "Base64C.h"
#include "support/ArReportRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ArMedCryptoEntry_test {

// 40 Base64 characters standing for 30 bytes.
char const key40[] = "WVNLWEdnY3Z1c2NvbWJpbmF0aW9ub2ZrZXlzYWx0";

std::string textOf(String const& s)
{
    return std::string(s.cstr(), s.currLen());
}

std::string attribute(char const* suite, std::string const& key, char const* params)
{
    return std::string("crypto:1 ") + suite + " inline:" + key + params;
}

TEST(ArMedCryptoEntry, ParsesTheAttributeForms)
{
    struct Case {
        std::string text;
        unsigned char tag;
        ArMedCryptoSuiteEnu suite;
        unsigned char lifetime;
        unsigned int mki;
        unsigned char mkiLength;
    };
    const Case cases[] = {
        {attribute("AES_CM_128_HMAC_SHA1_32", key40, "|2^20|1:4"), 1, ArMedAesCm128HmacSha132, 20, 1, 4},
        {attribute("AES_CM_128_HMAC_SHA1_80", key40, ""), 1, ArMedAesCm128HmacSha180, 0, 0, 0},
        {attribute("F8_128_HMAC_SHA1_32", key40, "|2^31"), 1, ArMedF8128HmacSha132, 31, 0, 0},
        {attribute("AES_CM_128_HMAC_SHA1_80", key40, "|7:2"), 1, ArMedAesCm128HmacSha180, 0, 7, 2},
        {std::string("a=crypto:300 AES_CM_128_HMAC_SHA1_80 inline:") + key40, 44, ArMedAesCm128HmacSha180,
         0, 0, 0},
        {attribute("AES_CM_128_HMAC_SHA1_80", key40, " KDR=1"), 1, ArMedAesCm128HmacSha180, 0, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        ArMedCryptoEntry entry;
        ASSERT_TRUE(entry.decodeFromStr(c.text.c_str()));
        EXPECT_EQ(entry.getTag(), c.tag);
        EXPECT_EQ(entry.getCryptoSuite(), c.suite);
        EXPECT_STREQ(entry.getKey(), key40);
        EXPECT_EQ(entry.getLifetime(), c.lifetime);
        EXPECT_EQ(entry.getMki(), c.mki);
        EXPECT_EQ(entry.getMkiLength(), c.mkiLength);
        EXPECT_EQ(entry.isMkiPresent(), c.mkiLength != 0);
    }
}

TEST(ArMedCryptoEntry, RefusesBadAttributesAndStaysUnchanged)
{
    std::string const key39(key40, 39);
    std::string badChar(key40);
    badChar[10] = '!';
    std::string padded(key40, 36);
    padded += "AA==";
    std::string const cases[] = {
        attribute("AES_CM_128_HMAC_SHA1_32", key39, ""),
        attribute("AES_CM_128_HMAC_SHA1_32", badChar, ""),
        attribute("AES_CM_128_HMAC_SHA1_32", padded, ""),
        attribute("AES_CM_256_HMAC_SHA1_80", key40, ""),
        std::string("crypto:1 AES_CM_128_HMAC_SHA1_80 ") + key40,
        std::string("crypto:1_AES_CM_128_HMAC_SHA1_80_inline:") + key40,
        std::string("1 AES_CM_128_HMAC_SHA1_80 inline:") + key40,
        "",
    };
    ArReportRecorder recorder;
    ArMedCryptoEntry entry;
    ASSERT_TRUE(entry.decodeFromStr(attribute("AES_CM_128_HMAC_SHA1_80", key40, "|2^10|3:1").c_str()));
    ArMedCryptoEntry const before = entry;
    for (std::string const& text : cases) {
        EXPECT_FALSE(entry.decodeFromStr(text.c_str())) << text;
        EXPECT_EQ(entry, before) << text;
        EXPECT_EQ(entry.getTag(), before.getTag()) << text;
    }
    EXPECT_FALSE(entry.decodeFromStr(nullptr));
    EXPECT_TRUE(recorder.reports().empty());
}

TEST(ArMedCryptoEntry, WritesBackTheParsedText)
{
    std::string const text = attribute("AES_CM_128_HMAC_SHA1_32", key40, "|2^20|1:4");
    ArMedCryptoEntry entry;
    ASSERT_TRUE(entry.decodeFromStr(text.c_str()));
    EXPECT_EQ(textOf(entry.encodeToStr()), text);

    EXPECT_EQ(textOf(ArMedCryptoEntry().encodeToStr()), "");

    ArMedCryptoEntry const given(5, ArMedCryptoSuiteUnknown, nullptr, "crypto:5 OTHER inline:xyz");
    EXPECT_FALSE(given.isEmpty());
    EXPECT_EQ(textOf(given.encodeToStr()), "crypto:5 OTHER inline:xyz");
}

TEST(ArMedCryptoEntry, GeneratesKeysOfTheRightLength)
{
    struct Case {
        unsigned short tagLength;
        unsigned char tagArgument;
        ArMedCryptoSuiteEnu suite;
        unsigned char tag;
    };
    const Case cases[] = {
        {10, 0, ArMedAesCm128HmacSha180, 2},
        {4, 0, ArMedAesCm128HmacSha132, 1},
        {10, 7, ArMedAesCm128HmacSha180, 7},
        {5, 0, ArMedCryptoSuiteUnknown, 9},  // tag unchanged
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.tagLength);
        ArMedCryptoEntry entry;
        std::string const old = std::string("crypto:9 F8_128_HMAC_SHA1_32 inline:") + key40 + "|2^20|1:4";
        ASSERT_TRUE(entry.decodeFromStr(old.c_str()));
        ASSERT_TRUE(entry.generateKeyTag(c.tagLength, c.tagArgument));
        EXPECT_EQ(entry.getCryptoSuite(), c.suite);
        EXPECT_EQ(entry.getTag(), c.tag);
        EXPECT_EQ(entry.getLifetime(), 20);
        EXPECT_EQ(entry.getMkiLength(), 4);
        ASSERT_EQ(std::strlen(entry.getKey()), 40u);
        EXPECT_STRNE(entry.getKey(), key40);
        Base64C const decoded(entry.getKey());
        EXPECT_EQ(decoded.getBinaryLength(), 30u);
        if (c.suite != ArMedCryptoSuiteUnknown) {
            EXPECT_NE(entry.encodeToStr().find(entry.getKey()), String::noPos)
                << "the text is built from the fields again";
        }
    }

    ArMedCryptoEntry first;
    ArMedCryptoEntry second;
    ASSERT_TRUE(first.generateKey(10));
    ASSERT_TRUE(second.generateKey(10));
    EXPECT_STRNE(first.getKey(), second.getKey());
}

TEST(ArMedCryptoEntry, TraceTextNeverShowsKeyMaterial)
{
    HeapStr out;
    EXPECT_TRUE(ArMedCryptoEntry().toStr(out));
    EXPECT_EQ(textOf(out), "-= EMPTY =-");

    ArMedCryptoEntry entry;
    ASSERT_TRUE(entry.decodeFromStr(attribute("AES_CM_128_HMAC_SHA1_32", key40, "|2^20|1:4").c_str()));
    out = "";
    EXPECT_TRUE(entry.toStr(out));
    EXPECT_EQ(textOf(out), "crypto:1 AES_CM_128_HMAC_SHA1_32|2^20|1:4");

    // A text given from outside holds the key too; it is not shown either.
    ArMedCryptoEntry const given(3, ArMedAesCm128HmacSha180, key40,
                                 attribute("AES_CM_128_HMAC_SHA1_80", key40, "").c_str());
    out = "";
    EXPECT_TRUE(given.toStr(out));
    EXPECT_EQ(textOf(out), "crypto:3 AES_CM_128_HMAC_SHA1_80");
    EXPECT_EQ(textOf(out).find(std::string(key40, 8)), std::string::npos);
}

TEST(ArMedCryptoEntry, EmptinessComparisonAndSuiteNames)
{
    EXPECT_TRUE(ArMedCryptoEntry().isEmpty());
    EXPECT_TRUE(ArMedCryptoEntry(1, ArMedCryptoSuiteUnknown, key40, nullptr).isEmpty());
    EXPECT_TRUE(ArMedCryptoEntry(1, ArMedAesCm128HmacSha180, "", nullptr).isEmpty());
    EXPECT_FALSE(ArMedCryptoEntry(1, ArMedAesCm128HmacSha180, key40, nullptr).isEmpty());

    ArMedCryptoEntry entry(1, ArMedAesCm128HmacSha180, key40, nullptr);
    EXPECT_EQ(entry, ArMedCryptoEntry(2, ArMedAesCm128HmacSha180, key40, nullptr)) << "tag not compared";
    EXPECT_NE(entry, ArMedCryptoEntry(1, ArMedAesCm128HmacSha132, key40, nullptr));
    entry.erase();
    EXPECT_TRUE(entry.isEmpty());
    EXPECT_EQ(entry, ArMedCryptoEntry());

    // Longer key and text are cut without a bounds report.
    ArReportRecorder recorder;
    std::string const longText(200, 't');
    ArMedCryptoEntry const cut(1, ArMedAesCm128HmacSha180, (std::string(key40) + "extra").c_str(),
                               longText.c_str());
    EXPECT_STREQ(cut.getKey(), key40);
    EXPECT_EQ(textOf(cut.encodeToStr()), std::string(140, 't'));
    EXPECT_TRUE(recorder.reports().empty());

    struct Case {
        ArMedCryptoSuiteEnu suite;
        char const* name;
        unsigned short tagLength;
    };
    const Case cases[] = {
        {ArMedCryptoSuiteUnknown, "CRYPTO_SUITE_UNKNOWN", 0},
        {ArMedAesCm128HmacSha180, "AES_CM_128_HMAC_SHA1_80", 10},
        {ArMedAesCm128HmacSha132, "AES_CM_128_HMAC_SHA1_32", 4},
        {ArMedF8128HmacSha132, "F8_128_HMAC_SHA1_32", 0},
        {static_cast<ArMedCryptoSuiteEnu>(7), "CRYPTO_SUITE_UNKNOWN", 0},
    };
    for (Case const& c : cases) {
        ArMedCryptoEntry const e(0, c.suite, key40, nullptr);
        EXPECT_STREQ(e.getCryptoSuiteStr(), c.name);
        EXPECT_EQ(e.getTagLength(), c.tagLength) << c.name;
    }
}

}  // namespace
