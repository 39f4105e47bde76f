#include "ArLibKeyValueSearch.h"

#include "ArLibKeyValueFile.h"

#include <cstring>
#include <initializer_list>

bool arLibKvpFindSection(char const* text, unsigned length, char const* name, ArLibKvpSection& found)
{
    unsigned const nameLen = static_cast<unsigned>(std::strlen(name));
    for (unsigned i = 0; i < length; ++i) {
        if (text[i] != '[')
            continue;
        unsigned close = i + 1;
        while (close < length && text[close] != '[' && text[close] != ']')
            ++close;
        if (close == length)
            return false;
        if (text[close] == '[') {
            i = close - 1;  // that "[" starts the next candidate
            continue;
        }
        if (close - i - 1 == nameLen && std::memcmp(text + i + 1, name, nameLen) == 0) {
            char const* next = static_cast<char const*>(std::memchr(text + i + 1, '[', length - i - 1));
            found = {i, next ? static_cast<unsigned>(next - text) : length};
            return true;
        }
        i = close;
    }
    return false;
}

bool arLibKvpFindKey(char const* text, unsigned begin, unsigned end, char separator,
                     char const* key, ArLibKvpKeyLine& found)
{
    unsigned const keyLen = static_cast<unsigned>(std::strlen(key));
    for (unsigned line = begin; line < end;) {
        unsigned lineEnd = line;
        while (lineEnd < end && !arLibKvpIsLineEnd(text[lineEnd]))
            ++lineEnd;
        if (lineEnd > line && text[line] != '#') {
            void const* sep = std::memchr(text + line, separator, lineEnd - line);
            unsigned const sepPos = sep ? static_cast<unsigned>(static_cast<char const*>(sep) - text) : lineEnd;
            if (sep && sepPos - line == keyLen && std::memcmp(text + line, key, keyLen) == 0) {
                found = {line, sepPos + 1, lineEnd};
                return true;
            }
        }
        line = lineEnd + 1;
    }
    return false;
}

int arLibKvpCopyValue(char const* from, unsigned n, char* value, unsigned valueSize)
{
    if (n >= valueSize)
        return arLibKvpValueTooLong;
    std::memcpy(value, from, n);
    value[n] = '\0';
    return arLibKvpOk;
}

bool arLibKvpMakesBadLine(char const* section, char const* key, char const* value)
{
    if (!key || !value)
        return true;
    for (char const* text : {section ? section : "", key, value})
        if (std::strpbrk(text, "\r\n"))
            return true;
    return false;
}

int arLibGetAttributeValueFromBuffer(char const* text, unsigned length, char separator,
                                     char const* section, char const* key, char* value,
                                     unsigned valueSize)
{
    ArLibKvpSection range{0, length};
    if (section && *section && !arLibKvpFindSection(text, length, section, range))
        return arLibKvpNoSection;
    ArLibKvpKeyLine line;
    if (!arLibKvpFindKey(text, range.begin, range.end, separator, key ? key : "", line))
        return arLibKvpNoKey;
    return arLibKvpCopyValue(text + line.valueBegin, line.valueEnd - line.valueBegin, value, valueSize);
}
