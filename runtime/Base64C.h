#pragma once
// Base64 coder after RFC 4648: standard alphabet, padding, no line breaks.
// An object keeps a text and the bytes it stands for.

#include <memory>
#include <string>

class Base64C {
public:
    static char const Base64Alphabet[];

    Base64C();
    Base64C(unsigned char const* bytes, unsigned int n);
    Base64C(std::string const& text);
    Base64C(char const* text);
    Base64C(Base64C const& other);
    Base64C& operator=(Base64C const& other);
    ~Base64C();

    // Replaces the bytes and encodes them; false for n = 0.
    bool setBinaryData(unsigned char const* bytes, unsigned int n);
    // Replaces the text, drops the bytes and decodes; answers the decode result.
    bool setEncodedData(std::string const& text);

    bool encode();
    // Removes blanks, tabs and line ends from the text first; the bytes stay
    // as they were when the rest does not decode.
    bool decode();

    bool isEmpty() const { return text_.empty(); }
    std::string const& getEncodedData() const { return text_; }
    unsigned char const* getBinaryData() const { return bytes_.get(); }
    unsigned int getBinaryLength() const { return length_; }

    // out is cleared first.
    static void encode(unsigned char const* bytes, unsigned int n, std::string& out);
    // length: room in out on entry, decoded bytes on success. Fails, writing
    // nothing, on a bad length, too little room or a character outside the
    // alphabet other than one or two '=' at the end.
    static bool decode(std::string const& text, unsigned char* out, unsigned int& length);
    // text length / 4 * 3, or 0 when that length is below 4 or not a multiple of 4.
    static unsigned int getBinaryLength(std::string const& text);
    static void initialiseMap();

private:
    void setBytes(unsigned char const* bytes, unsigned int n);

    std::string text_;
    std::unique_ptr<unsigned char[]> bytes_;
    unsigned int length_ = 0;
};
