#include "ArMedCryptoEntry.h"

#include "ArBoundsChecked.h"
#include "ArLibRandom.h"
#include "Base64C.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace {

struct SuiteInfo {
    ArMedCryptoSuiteEnu suite;
    char const* name;
    unsigned short tagLength;
};

constexpr SuiteInfo suites[] = {
    {ArMedAesCm128HmacSha180, ArMedCryptoEntry::ArAesCm128HmacSha180Str, 10},
    {ArMedAesCm128HmacSha132, ArMedCryptoEntry::ArAesCm128HmacSha132Str, 4},
    {ArMedF8128HmacSha132, ArMedCryptoEntry::ArF8128HmacSha132Str, 0},
};

SuiteInfo const* infoOf(ArMedCryptoSuiteEnu suite)
{
    for (SuiteInfo const& info : suites)
        if (info.suite == suite)
            return &info;
    return nullptr;
}

// 16 bytes of master key and 14 of master salt.
constexpr unsigned keySaltBytes = 30;

// Decimal digits at text, wrapping like the unsigned field they fill.
unsigned int readNumber(char const* text)
{
    unsigned int value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + static_cast<unsigned int>(*text - '0');
    return value;
}

bool isKeySalt(char const* key)
{
    std::string text(key, ArMedCryptoEntry::keyLength);
    unsigned char bytes[keySaltBytes];
    unsigned int length = sizeof bytes;
    bool const decoded = Base64C::decode(text, bytes, length) && length == keySaltBytes;
    explicit_bzero(bytes, sizeof bytes);
    explicit_bzero(&text[0], text.size());
    return decoded;
}

}  // namespace

ArMedCryptoEntry::ArMedCryptoEntry()
{
    erase();
}

ArMedCryptoEntry::ArMedCryptoEntry(unsigned char tag, ArMedCryptoSuiteEnu suite, char const* key,
                                   char const* text)
{
    erase();
    tag_ = tag;
    suite_ = suite;
    if (key)
        strncpy_s(key_, sizeof key_, key, keyLength);
    if (text)
        strncpy_s(text_, sizeof text_, text, textLength);
}

bool ArMedCryptoEntry::operator==(ArMedCryptoEntry const& other) const
{
    return suite_ == other.suite_ && lifetime_ == other.lifetime_ && mki_ == other.mki_ &&
           mkiLength_ == other.mkiLength_ && std::strcmp(text_, other.text_) == 0 &&
           std::strcmp(key_, other.key_) == 0;
}

void ArMedCryptoEntry::erase()
{
    tag_ = 0;
    suite_ = ArMedCryptoSuiteUnknown;
    explicit_bzero(key_, sizeof key_);
    std::memset(text_, 0, sizeof text_);
    lifetime_ = 0;
    mki_ = 0;
    mkiLength_ = 0;
}

bool ArMedCryptoEntry::isEmpty() const
{
    bool const hasKey = suite_ != ArMedCryptoSuiteUnknown && key_[0] != '\0';
    return !hasKey && text_[0] == '\0';
}

char const* ArMedCryptoEntry::getCryptoSuiteStr() const
{
    SuiteInfo const* info = infoOf(suite_);
    return info ? info->name : "CRYPTO_SUITE_UNKNOWN";
}

unsigned short ArMedCryptoEntry::getTagLength() const
{
    SuiteInfo const* info = infoOf(suite_);
    return info ? info->tagLength : 0;
}

bool ArMedCryptoEntry::generateKeyTag(unsigned short tagLength, unsigned char tag)
{
    if (tagLength == 4) {
        suite_ = ArMedAesCm128HmacSha132;
        tag_ = 1;
    } else if (tagLength == 10) {
        suite_ = ArMedAesCm128HmacSha180;
        tag_ = 2;
    } else {
        suite_ = ArMedCryptoSuiteUnknown;
    }
    if (tag != 0)
        tag_ = tag;
    text_[0] = '\0';
    explicit_bzero(key_, sizeof key_);

    unsigned char keySalt[keySaltBytes];
    if (!arLibRandom(keySalt, sizeof keySalt)) {
        explicit_bzero(keySalt, sizeof keySalt);
        return false;
    }
    std::string encoded;
    Base64C::encode(keySalt, sizeof keySalt, encoded);
    explicit_bzero(keySalt, sizeof keySalt);
    strncpy_s(key_, sizeof key_, encoded.c_str(), keyLength);
    explicit_bzero(&encoded[0], encoded.size());
    return true;
}

void ArMedCryptoEntry::formatOptionalParts(char (&lifetimePart)[11], char (&mkiPart)[11]) const
{
    lifetimePart[0] = '\0';
    mkiPart[0] = '\0';
    if (lifetime_ != 0)
        snprintf_s(lifetimePart, sizeof lifetimePart, "|2^%d", lifetime_);
    if (mkiLength_ != 0)
        snprintf_s(mkiPart, sizeof mkiPart, "|%u:%d", mki_, mkiLength_);
}

HeapStr ArMedCryptoEntry::encodeToStr() const
{
    HeapStr out;
    if (isEmpty())
        return out;
    if (text_[0] != '\0') {
        out = text_;
        return out;
    }
    char lifetimePart[11];
    char mkiPart[11];
    formatOptionalParts(lifetimePart, mkiPart);
    char attribute[textLength + 1];
    snprintf_s(attribute, sizeof attribute, "crypto:%d %s inline:%s%s%s", tag_, getCryptoSuiteStr(), key_,
               lifetimePart, mkiPart);
    out = attribute;
    explicit_bzero(attribute, sizeof attribute);
    return out;
}

bool ArMedCryptoEntry::decodeFromStr(char const* text)
{
    if (!text)
        return false;
    char const* crypto = std::strstr(text, "crypto:");
    if (!crypto)
        return false;
    crypto += std::strlen("crypto:");
    char const* blank = std::strchr(crypto, ' ');
    if (!blank)
        return false;
    char const* suiteText = blank + 1;
    SuiteInfo const* found = nullptr;
    for (SuiteInfo const& info : suites) {
        if (std::strncmp(suiteText, info.name, std::strlen(info.name)) == 0) {
            found = &info;
            break;
        }
    }
    if (!found)
        return false;
    char const* key = std::strstr(suiteText + std::strlen(found->name), "inline:");
    if (!key)
        return false;
    key += std::strlen("inline:");
    if (strnlen_s(key, keyLength) < keyLength || !isKeySalt(key))
        return false;

    tag_ = static_cast<unsigned char>(readNumber(crypto));
    suite_ = found->suite;
    std::memcpy(key_, key, keyLength);
    key_[keyLength] = '\0';
    lifetime_ = 0;
    mki_ = 0;
    mkiLength_ = 0;

    char const* bar = key + keyLength;
    if (*bar != '|')
        return true;
    if (char const* power = std::strchr(bar + 1, '^')) {
        lifetime_ = static_cast<unsigned char>(readNumber(power + 1));
        bar = std::strchr(power + 1, '|');
        if (!bar)
            return true;
    }
    if (char const* colon = std::strchr(bar + 1, ':')) {
        mki_ = readNumber(bar + 1);
        mkiLength_ = static_cast<unsigned char>(readNumber(colon + 1));
    }
    return true;
}

bool ArMedCryptoEntry::toStr(HeapStr& out) const
{
    if (isEmpty())
        return out.append("-= EMPTY =-");
    char lifetimePart[11];
    char mkiPart[11];
    formatOptionalParts(lifetimePart, mkiPart);
    char description[textLength + 1];
    snprintf_s(description, sizeof description, "crypto:%d %s%s%s", tag_, getCryptoSuiteStr(),
               lifetimePart, mkiPart);
    return out.append(description);
}
