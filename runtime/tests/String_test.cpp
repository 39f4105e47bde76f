// The three storage kinds of String and the operations on them.
#include "ConstStr.h"
#include "HeapStr.h"

#include "support/StringBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace String_test {

// The capacity shows as the length a heap string reaches without moving
// to a new block.
unsigned int capacityAfterResize(unsigned short n)
{
    HeapStr s("x");
    EXPECT_TRUE(s.resize(n));
    char const* block = s.cstr();
    while (s.currLen() < String::maxLen) {
        s += 'x';
        if (s.cstr() != block) return s.currLen() - 1;
    }
    return s.currLen();
}

TEST(StringGrowth, blocksGrowInTheListedSteps)
{
    struct Step {
        unsigned short n;
        unsigned int capacity;
    } const steps[] = {
        {1, 15}, {15, 15}, {16, 47}, {47, 47}, {48, 127}, {128, 335}, {336, 879},
        {880, 3727}, {3728, 15791}, {15792, 65534}, {65534, 65534},
    };
    for (Step const& step : steps) EXPECT_EQ(capacityAfterResize(step.n), step.capacity) << step.n;

    HeapStr s;
    EXPECT_FALSE(s.resize(0xFFFF));
    char buf[4];
    String fixed(3, buf);
    EXPECT_FALSE(fixed.resize(2));  // only a heap string grows
}

TEST(StringKinds, copiesAndViews)
{
    HeapStr heap("abc");
    String view(heap);
    HeapStr copy(heap);
    heap.toUpper();
    EXPECT_EQ(bytesOf(view), "ABC");  // a String copy shows the same characters
    EXPECT_EQ(bytesOf(copy), "abc");

    ConstStr sub(heap, 5, 1);
    EXPECT_EQ(bytesOf(sub), "BC");
    EXPECT_EQ(bytesOf(ConstStr(heap, 2, 3)), "");
    EXPECT_EQ(bytesOf(HeapStr(copy, 1, 1)), "b");
    EXPECT_EQ(bytesOf(ConstStr("hello", 3)), "hel");
    EXPECT_EQ(bytesOf(ConstStr(3, "a\0b")), std::string("a\0b", 3));
    EXPECT_EQ(bytesOf(HeapStr(3, "a\0b")), std::string("a\0b", 3));
    EXPECT_EQ(bytesOf(HeapStr('z')), "z");
    EXPECT_EQ(bytesOf(HeapStr(true)), "true");

    char buf[5];
    String fixedSub(heap, buf, 4, 2, 1);
    EXPECT_EQ(bytesOf(fixedSub), "BC");
    String fixedBytes(6, "ab\0cde", 4, buf);
    EXPECT_EQ(bytesOf(fixedBytes), std::string("ab\0c", 4));
    EXPECT_EQ(bytesOf(String("abcdef", buf, 4, 3)), "abc");
    EXPECT_EQ(bytesOf(String('q', buf, 4)), "q");

    ConstStr c("first");
    c = "second";
    EXPECT_EQ(bytesOf(c), "second");
    EXPECT_STREQ(ConstStr().cstr(), "");
}

TEST(StringSet, eachKindTakesTheSourceItsWay)
{
    char buf[5];
    String fixed(4, buf);
    EXPECT_TRUE(fixed.set("a long text"));  // a text is cut without complaint
    EXPECT_EQ(bytesOf(fixed), "a lo");
    ConstStr text("a long text");
    EXPECT_FALSE(fixed.set(text));          // a String is cut with false
    EXPECT_EQ(bytesOf(fixed), "a lo");
    EXPECT_TRUE(fixed.set("long", 2));
    EXPECT_EQ(bytesOf(fixed), "lo");
    EXPECT_FALSE(fixed.set(6, "abcdef"));
    EXPECT_FALSE(fixed.set('x', 5));
    EXPECT_EQ(bytesOf(fixed), "xxxx");
    EXPECT_FALSE(fixed.set(false));
    EXPECT_TRUE(fixed.set(true));
    EXPECT_EQ(buf[4], '\0');
    EXPECT_TRUE(fixed.set(text, 3, 7));
    EXPECT_EQ(bytesOf(fixed), "tex");

    HeapStr heap;
    EXPECT_TRUE(heap.set(text));
    EXPECT_EQ(bytesOf(heap), "a long text");
    EXPECT_TRUE(heap.set(heap));
    EXPECT_TRUE(heap.set(heap, 4, 2));  // a piece of itself
    EXPECT_EQ(bytesOf(heap), "long");
    heap.setEmpty();
    EXPECT_TRUE(heap.isEmpty());
    EXPECT_STREQ(heap.cstr(), "");

    ConstStr view;
    EXPECT_TRUE(view.set(text, 4, 2));
    EXPECT_EQ(view.cstr(), text.cstr() + 2);
    EXPECT_EQ(view.currLen(), 4);

    std::string huge(70000, 'h');
    HeapStr big(huge.c_str());
    EXPECT_EQ(big.currLen(), String::maxLen);
    EXPECT_FALSE(big.set(huge.c_str()));
    EXPECT_EQ(bytesOf(HeapStr(huge.c_str(), 0xFFFF)).size(), String::maxLen);
}

TEST(StringAppend, cutOrRefuseWhenFull)
{
    char buf[6];
    String fixed("abc", buf, 5);
    fixed += "defg";
    EXPECT_EQ(bytesOf(fixed), "abcde");

    fixed.set("abc");
    EXPECT_FALSE(fixed.append("defg", 4));
    EXPECT_EQ(bytesOf(fixed), "abc");
    EXPECT_TRUE(fixed.append("defg", 1));
    EXPECT_TRUE(fixed.append(nullptr, 3));
    fixed += 'x';
    fixed += 'y';  // no room: ignored
    EXPECT_EQ(bytesOf(fixed), "abcdx");
    EXPECT_EQ(buf[5], '\0');

    HeapStr heap("ab");
    heap += ConstStr("cd");
    heap += true;
    EXPECT_TRUE(heap.append('-', 3));
    EXPECT_TRUE(heap.appendPadding(2));
    EXPECT_TRUE(heap.append(ConstStr("xyz"), 2));
    EXPECT_EQ(bytesOf(heap), "abcdtrue---  xy");

    std::string nearlyFull(String::maxLen - 1, 'n');
    HeapStr full(nearlyFull.c_str());
    EXPECT_FALSE(full.append("ab"));
    EXPECT_EQ(full.currLen(), String::maxLen - 1);
    full += 'z';
    full += 'z';
    EXPECT_EQ(full.currLen(), String::maxLen);
}

TEST(StringAppend, toItselfAndToViewsOfItself)
{
    HeapStr s("0123456789abcde");  // fills its first block exactly
    s += s;
    EXPECT_EQ(bytesOf(s), "0123456789abcde0123456789abcde");

    HeapStr t("abcdefghijklmno");
    ConstStr tail(t, 3, 12);
    t += tail;
    EXPECT_EQ(bytesOf(t), "abcdefghijklmnomno");

    HeapStr u("abcdefghijklmno");
    EXPECT_TRUE(u.append(u, 4));
    EXPECT_TRUE(u.insert(String(u, 3, 0), 1));
    EXPECT_EQ(bytesOf(u), "aabcbcdefghijklmnoabcd");

    HeapStr v("xyz");
    for (int i = 0; i < 6; ++i) v += v;
    EXPECT_EQ(v.currLen(), 3 * 64);
    for (unsigned int i = 0; i < v.currLen(); ++i) ASSERT_EQ(v[i], "xyz"[i % 3]);

    char buf[8];
    String fixed("abcd", buf, 7);
    fixed += fixed;
    EXPECT_EQ(bytesOf(fixed), "abcdabc");
    fixed.set("abc");
    EXPECT_TRUE(fixed.insert(fixed, 1));
    EXPECT_EQ(bytesOf(fixed), "aabcbc");
}

TEST(StringEdit, insertRemoveReplace)
{
    HeapStr s("hello");
    EXPECT_TRUE(s.insert("XY", 5));
    EXPECT_TRUE(s.insert('_', 0));
    EXPECT_FALSE(s.insert("z", 9));
    EXPECT_TRUE(s.insert("", 99));
    EXPECT_EQ(bytesOf(s), "_helloXY");

    s.remove(2, 6);
    s.remove(1, 0);
    s.remove(3, 50);
    EXPECT_EQ(bytesOf(s), "hello");
    s.remove(99, 3);
    EXPECT_EQ(bytesOf(s), "hel");

    s.set("hello");
    EXPECT_TRUE(s.replace("J", 0));
    EXPECT_TRUE(s.replace("LO", 3));
    EXPECT_FALSE(s.replace("LOX", 3));
    EXPECT_FALSE(s.replace('x', 5));
    EXPECT_EQ(bytesOf(s), "JelLO");

    char buf[5];
    String fixed("abcd", buf, 4);
    EXPECT_FALSE(fixed.insert('x', 2));
    EXPECT_EQ(bytesOf(fixed), "abcd");
    fixed.removeFirst(1);
    fixed.removeLast(9);
    EXPECT_EQ(bytesOf(fixed), "");
    EXPECT_EQ(buf[0], '\0');

    ConstStr view("  padded text\t ");
    view.trim();
    EXPECT_EQ(bytesOf(view), "padded text");
    view.removeFirst(7);
    view.removeLast(1);
    EXPECT_EQ(bytesOf(view), "tex");
}

TEST(StringEdit, stripAndTrim)
{
    struct Case {
        void (String::*op)();
        char const* in;
        char const* out;
    } const cases[] = {
        {&String::stripNonDigits, "+49 (89) 123-4", "49891234"},
        {&String::stripNonHexDigits, "0x1F:ag-Bz", "01FaB"},
        {&String::stripCtrlChars, "a\tb\r\nc\x7F", "abc\x7F"},
        {&String::trimHead, "\t\n  x y ", "x y "},
        {&String::trimTail, " x y \x01\x20", " x y"},
        {&String::trim, "\x01 x \x02", "x"},
        {&String::trim, "  \t ", ""},
    };
    for (Case const& c : cases) {
        HeapStr s(c.in);
        (s.*c.op)();
        EXPECT_EQ(bytesOf(s), c.out) << c.in;
    }
    HeapStr s("a,b,,c");
    s.strip(',');
    EXPECT_EQ(bytesOf(s), "abc");
}

TEST(StringRead, copiesOut)
{
    HeapStr s("abcd");
    char out[8] = "zzzzzzz";
    EXPECT_EQ(s.cStr(out, 5), 4);
    EXPECT_STREQ(out, "abcd");
    EXPECT_EQ(s.cStr(out, 4), 0);  // no room for the NUL
    EXPECT_STREQ(out, "");
    char raw[4] = {'z', 'z', 'z', 'z'};
    EXPECT_EQ(s.uStr(raw, 4), 4);
    EXPECT_EQ(std::string(raw, 4), "abcd");
    EXPECT_EQ(s.uStr(raw, 3), 0);
    EXPECT_EQ(s[3], 'd');
    EXPECT_EQ(s[4], '\0');
    EXPECT_EQ(s[0xFFFF], '\0');
}

TEST(StringCompare, orderAndMatchModes)
{
    struct Case {
        char const* own;
        char const* other;
        String::MatchEnu mode;
        unsigned short n;
        int result;
    } const cases[] = {
        {"abc", "ab", String::matchExact, 0xFFFF, 1},
        {"ab", "ab", String::matchExact, 0xFFFF, 0},
        {"ab", "abc", String::matchExact, 0xFFFF, -1},
        {"abX", "abY", String::matchExact, 2, 0},
        {"abX", "abY", String::matchExact, 3, -1},
        {"ab", "abc", String::matchExact, 2, 0},
        {"\xE9", "z", String::matchExact, 0xFFFF, 1},  // bytes are unsigned
        {"ABC", "abd", String::matchNoCase, 0xFFFF, -1},
        {"ABC", "abc", String::matchNoCase, 0xFFFF, 0},
        {"", "", String::matchExact, 0xFFFF, 0},
        {"", "a", String::matchExact, 0xFFFF, -1},
    };
    for (Case const& c : cases) {
        ConstStr own(c.own);
        EXPECT_EQ(own.compare(c.other, c.mode, c.n), c.result) << c.own << " " << c.other;
        EXPECT_EQ(own.compare(ConstStr(c.other), c.mode, c.n), c.result) << c.own << " " << c.other;
    }

    ConstStr ab("ab");
    EXPECT_TRUE(ab == "ab");
    EXPECT_FALSE(ab == "abc");
    EXPECT_TRUE(ab != ConstStr("a"));
    EXPECT_TRUE(ab < "abc");
    EXPECT_TRUE(ab < "b");
    EXPECT_TRUE(ab < "a\xFF");
    EXPECT_TRUE(ab >= ConstStr("ab"));
    EXPECT_TRUE(ab <= "ab");
    EXPECT_TRUE(ConstStr(2, "ab\0") == "ab");
}

TEST(StringSearch, forwardAndBackward)
{
    struct Case {
        char const* hay;
        char const* needle;
        unsigned short start, first, last;
    } const cases[] = {
        {"aaab", "aab", 0, 1, 1},
        {"xbaaa", "baa", 0, 1, 1},
        {"abab", "ab", 1, 2, 2},
        {"abab", "ab", 0, 0, 2},
        {"aaaa", "aa", 0, 0, 2},
        {"abc", "", 0, String::noPos, String::noPos},
        {"abc", "abcd", 0, String::noPos, String::noPos},
        {"abc", "c", 3, String::noPos, 2},
        {"", "a", 0, String::noPos, String::noPos},
    };
    for (Case const& c : cases) {
        ConstStr hay(c.hay);
        EXPECT_EQ(hay.find(c.needle, String::matchExact, c.start), c.first) << c.hay << "/" << c.needle;
        EXPECT_EQ(hay.findLast(ConstStr(c.needle)), c.last) << c.hay << "/" << c.needle;
    }
    ConstStr hay("Path/To/File");
    EXPECT_EQ(hay.findFirst("to", String::matchNoCase), 5);
    EXPECT_EQ(hay.find('/'), 4);
    EXPECT_EQ(hay.findLast('/'), 7);
    EXPECT_EQ(hay.find('f', String::matchNoCase, 9), String::noPos);
    EXPECT_TRUE(hay.contains("FILE", String::matchNoCase));
    EXPECT_FALSE(hay.contains("FILE"));
}

TEST(StringPredicates, characterClasses)
{
    struct Case {
        char const* text;
        bool digits, digitsDots, hex, alphaPlain, alnumPlain, alpha, alnum;
    } const cases[] = {
        {"", true, true, true, true, true, true, true},
        {"0123", true, true, true, false, true, false, true},
        {"1.2.3", false, true, false, false, false, false, false},
        {"DeadBeef", false, false, true, true, true, true, true},
        {"Gr\xFC\xDF", false, false, false, false, false, false, false},  // 0xDF has no plain form
        {"Gr\xFCn", false, false, false, false, false, true, true},
        {"x9\xE9", false, false, false, false, false, false, true},
        {"a b", false, false, false, false, false, false, false},
    };
    for (Case const& c : cases) {
        ConstStr s(c.text);
        EXPECT_EQ(s.allDigits(), c.digits) << c.text;
        EXPECT_EQ(s.allDigitsWithDots(), c.digitsDots) << c.text;
        EXPECT_EQ(s.allHexDigits(), c.hex) << c.text;
        EXPECT_EQ(s.allAlphaNoAccents(), c.alphaPlain) << c.text;
        EXPECT_EQ(s.allAlphaNumNoAccents(), c.alnumPlain) << c.text;
        EXPECT_EQ(s.allAlpha(), c.alpha) << c.text;
        EXPECT_EQ(s.allAlphaNum(), c.alnum) << c.text;
    }
}

}  // namespace
