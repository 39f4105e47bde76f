#pragma once
// Section and key searches over a text, shared by the read and write
// operations on paths, and the checks shared by all set operations.

// Positions in the text, ends excluded.
struct ArLibKvpSection {
    unsigned begin;  // the header's "["
    unsigned end;    // the next "[", or the end of the text
};

struct ArLibKvpKeyLine {
    unsigned lineBegin;
    unsigned valueBegin;
    unsigned valueEnd;
};

// A "[" starts a candidate header that matches when the next "]" follows
// exactly the name; the section runs to the next "[" of any kind.
bool arLibKvpFindSection(char const* text, unsigned length, char const* name, ArLibKvpSection& found);

// First line in [begin, end) whose part before the first separator is the
// key; empty lines and "#" comments are skipped. CR and LF both end lines.
bool arLibKvpFindKey(char const* text, unsigned begin, unsigned end, char separator,
                     char const* key, ArLibKvpKeyLine& found);

// Copies n characters and a zero when they fit in valueSize: 0, else 4.
int arLibKvpCopyValue(char const* from, unsigned n, char* value, unsigned valueSize);

// A missing key or value, or a section, key or value with CR or LF (it
// would inject lines).
bool arLibKvpMakesBadLine(char const* section, char const* key, char const* value);

inline bool arLibKvpIsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}
