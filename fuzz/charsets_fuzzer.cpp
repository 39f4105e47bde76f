// Texts from outside in other character sets: the in-place conversions
// between Latin-1, Windows-1251 and UTF-8 and the per-character rules.
#include "HeapStr.h"

#include <cstddef>
#include <cstdint>

namespace {

HeapStr textOf(uint8_t const* data, size_t size)
{
    size_t const n = size > 0xFFFE ? 0xFFFE : size;
    return HeapStr(reinterpret_cast<char const*>(data), static_cast<unsigned short>(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size == 0) return 0;
    uint8_t const op = data[0];
    ++data;
    --size;
    HeapStr text = textOf(data, size);
    switch (op % 6) {
    case 0: text.latinToUtf8(); text.utf8ToLatin(); break;
    case 1: text.utf8ToLatin(); break;
    case 2: text.cp1251ToUtf8(); text.utf8ToCp1251(); break;
    case 3: text.utf8ToCp1251(); break;
    case 4:
        text.toUpperCyrillic(); text.toLowerGreek(); text.greekToLatin();
        text.latinToGreek(); text.stripAccents(); text.toUpper(); text.toLower();
        break;
    default:
        for (size_t i = 0; i < size; ++i) {
            char c = static_cast<char>(data[i]);
            String::gsm7BitToLatin1(c);
            String::toUpperCharGreek(c);
            String::toLowerCharCyrillic(c);
            String::stripAccentsChar(c);
        }
        break;
    }
    (void)text.cstr();
    return 0;
}
