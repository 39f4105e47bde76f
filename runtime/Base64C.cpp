#include "Base64C.h"

#include <cstring>
#include <mutex>

char const Base64C::Base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace {

constexpr signed char notInAlphabet = -1;
signed char decodeMap[256];
std::once_flag decodeMapOnce;

bool isLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Characters of the alphabet, but '=' in the last one or two places.
unsigned int countPadding(std::string const& text)
{
    std::size_t const n = text.size();
    unsigned int padding = 0;
    if (text[n - 1] == '=')
        padding = text[n - 2] == '=' ? 2 : 1;
    return padding;
}

bool allInAlphabet(std::string const& text, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (decodeMap[static_cast<unsigned char>(text[i])] == notInAlphabet)
            return false;
    return true;
}

}  // namespace

void Base64C::initialiseMap()
{
    std::call_once(decodeMapOnce, [] {
        std::memset(decodeMap, notInAlphabet, sizeof decodeMap);
        for (int i = 0; i < 64; ++i)
            decodeMap[static_cast<unsigned char>(Base64Alphabet[i])] = static_cast<signed char>(i);
    });
}

Base64C::Base64C() = default;

Base64C::Base64C(unsigned char const* bytes, unsigned int n)
{
    setBinaryData(bytes, n);
}

Base64C::Base64C(std::string const& text) : text_(text)
{
    decode();
}

Base64C::Base64C(char const* text) : Base64C(std::string(text ? text : ""))
{
}

Base64C::Base64C(Base64C const& other) : text_(other.text_)
{
    setBytes(other.bytes_.get(), other.length_);
}

Base64C& Base64C::operator=(Base64C const& other)
{
    if (this != &other) {
        text_ = other.text_;
        setBytes(other.bytes_.get(), other.length_);
    }
    return *this;
}

Base64C::~Base64C() = default;

void Base64C::setBytes(unsigned char const* bytes, unsigned int n)
{
    bytes_.reset();
    length_ = 0;
    if (bytes && n != 0) {
        bytes_.reset(new unsigned char[n]);
        std::memcpy(bytes_.get(), bytes, n);
        length_ = n;
    }
}

bool Base64C::setBinaryData(unsigned char const* bytes, unsigned int n)
{
    text_.clear();
    setBytes(bytes, n);
    return n != 0 && encode();
}

bool Base64C::setEncodedData(std::string const& text)
{
    text_ = text;
    setBytes(nullptr, 0);
    return decode();
}

bool Base64C::encode()
{
    encode(bytes_.get(), length_, text_);
    return true;
}

bool Base64C::decode()
{
    std::string compact;
    for (char c : text_)
        if (!isLineSpace(c))
            compact += c;
    text_ = compact;
    unsigned int length = getBinaryLength(text_);
    if (length == 0)
        return false;
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[length]);
    if (!decode(text_, bytes.get(), length))
        return false;
    bytes_ = std::move(bytes);
    length_ = length;
    return true;
}

void Base64C::encode(unsigned char const* bytes, unsigned int n, std::string& out)
{
    out.clear();
    out.reserve((n + 2) / 3 * 4);
    for (unsigned int i = 0; i < n; i += 3) {
        unsigned int const rest = n - i;
        unsigned int group = bytes[i] << 16;
        if (rest > 1)
            group |= bytes[i + 1] << 8;
        if (rest > 2)
            group |= bytes[i + 2];
        out += Base64Alphabet[(group >> 18) & 0x3F];
        out += Base64Alphabet[(group >> 12) & 0x3F];
        out += rest > 1 ? Base64Alphabet[(group >> 6) & 0x3F] : '=';
        out += rest > 2 ? Base64Alphabet[group & 0x3F] : '=';
    }
}

bool Base64C::decode(std::string const& text, unsigned char* out, unsigned int& length)
{
    initialiseMap();
    unsigned int const full = getBinaryLength(text);
    if (full == 0 || length < full)
        return false;
    unsigned int const padding = countPadding(text);
    if (!allInAlphabet(text, text.size() - padding))
        return false;
    for (std::size_t i = 0, o = 0; i < text.size(); i += 4, o += 3) {
        unsigned int group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            signed char const value = decodeMap[static_cast<unsigned char>(text[i + k])];
            group = (group << 6) | static_cast<unsigned int>(value == notInAlphabet ? 0 : value);
        }
        out[o] = static_cast<unsigned char>(group >> 16);
        out[o + 1] = static_cast<unsigned char>(group >> 8);
        out[o + 2] = static_cast<unsigned char>(group);
    }
    length = full - padding;
    return true;
}

unsigned int Base64C::getBinaryLength(std::string const& text)
{
    std::size_t const n = text.size();
    if (n < 4 || n % 4 != 0 || n / 4 * 3 > 0xFFFFFFFFu)
        return 0;
    return static_cast<unsigned int>(n / 4 * 3);
}
