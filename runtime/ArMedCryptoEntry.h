#pragma once
// One SRTP crypto attribute of SDP security descriptions (RFC 4568): tag,
// crypto suite, inline master key and salt, optional key lifetime and MKI.

#include "HeapStr.h"

enum ArMedCryptoSuiteEnu : unsigned int {
    ArMedCryptoSuiteUnknown = 0,
    ArMedAesCm128HmacSha180 = 1,
    ArMedAesCm128HmacSha132 = 2,
    ArMedF8128HmacSha132 = 3,
};

class ArMedCryptoEntry {
public:
    static constexpr char const ArAesCm128HmacSha180Str[] = "AES_CM_128_HMAC_SHA1_80";
    static constexpr char const ArAesCm128HmacSha132Str[] = "AES_CM_128_HMAC_SHA1_32";
    static constexpr char const ArF8128HmacSha132Str[] = "F8_128_HMAC_SHA1_32";

    // Base64 of the 30 bytes of master key and salt.
    static constexpr unsigned keyLength = 40;
    static constexpr unsigned textLength = 140;

    ArMedCryptoEntry();
    // At most 40 key and 140 text characters are taken; null counts as empty.
    ArMedCryptoEntry(unsigned char tag, ArMedCryptoSuiteEnu suite, char const* key, char const* text);

    // The tag is not compared.
    bool operator==(ArMedCryptoEntry const& other) const;
    bool operator!=(ArMedCryptoEntry const& other) const { return !(*this == other); }

    void erase();
    // Neither a suite with a key nor an attribute text.
    bool isEmpty() const;

    ArMedCryptoSuiteEnu getCryptoSuite() const { return suite_; }
    char const* getCryptoSuiteStr() const;
    // Authentication tag length of the suite in bytes.
    unsigned short getTagLength() const;
    unsigned char getTag() const { return tag_; }
    char const* getKey() const { return key_; }
    unsigned char getLifetime() const { return lifetime_; }
    unsigned int getMki() const { return mki_; }
    unsigned char getMkiLength() const { return mkiLength_; }
    bool isMkiPresent() const { return mkiLength_ != 0; }

    // Tag length 4 selects AES_CM_128_HMAC_SHA1_32 with tag 1, 10
    // AES_CM_128_HMAC_SHA1_80 with tag 2, any other no suite; a tag other
    // than 0 then replaces the tag. Draws a new random key; false, and no
    // key, when the secure random source fails.
    bool generateKeyTag(unsigned short tagLength, unsigned char tag);
    bool generateKey(unsigned short tagLength) { return generateKeyTag(tagLength, 0); }

    // The attribute text without "a=": the one given from outside when set.
    HeapStr encodeToStr() const;
    // False, and the entry unchanged, when the text is no crypto attribute or
    // its key is not 40 Base64 characters.
    bool decodeFromStr(char const* text);
    // Appends a trace description; never shows key material.
    bool toStr(HeapStr& out) const;

private:
    void formatOptionalParts(char (&lifetimePart)[11], char (&mkiPart)[11]) const;

    unsigned char tag_;
    ArMedCryptoSuiteEnu suite_;
    char key_[keyLength + 1];
    char text_[textLength + 1];
    unsigned char lifetime_;  // exponent n of 2^n; 0 none
    unsigned int mki_;
    unsigned char mkiLength_;  // bytes; 0 no MKI
};
