// Base64 text from outside (SDP key parameters): the static decoder with
// little and ample room, and the object's decode that strips blanks first.
#include "Base64C.h"

#include <cstddef>
#include <cstdint>
#include <string>

static volatile unsigned fuzzSink;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    unsigned char small[30];
    unsigned int length = sizeof small;
    Base64C::decode(text, small, length);

    std::string room(size + 4, '\0');
    length = static_cast<unsigned int>(room.size());
    if (Base64C::decode(text, reinterpret_cast<unsigned char*>(&room[0]), length)) {
        std::string again;
        Base64C::encode(reinterpret_cast<unsigned char const*>(room.data()), length, again);
    }

    Base64C object(text);
    object.decode();
    unsigned char const* bytes = object.getBinaryData();
    unsigned sum = 0;
    for (unsigned int i = 0; bytes != nullptr && i < object.getBinaryLength(); ++i) sum += bytes[i];
    fuzzSink = sum;  // every byte claimed is read
    return 0;
}
