#include "ArLibKeyValueFile.h"

#include "support/ArTestDir.h"

#include <gtest/gtest.h>

#include <string>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace ArLibKeyValueFileId_test {

constexpr int noId = 0xFFFF;

int openFile(std::string const& path, int create = 0)
{
    int id = 0;
    EXPECT_EQ(arLibKeyValueFileOpen(path.c_str(), &id, create), 0) << path;
    return id;
}

std::string valueOf(int id, char const* section, char const* key)
{
    char value[64];
    int const result = arLibGetAttributeByFileId(id, '=', section, key, value, sizeof value);
    return result == 0 ? std::string(value) : "<" + std::to_string(result) + ">";
}

TEST(ArLibKeyValueFileId, MissingFileIsCreatedOnlyWhenAsked)
{
    ArTestDir dir;
    std::string const path = dir.file("kv.txt");
    int id = 0;
    EXPECT_EQ(arLibKeyValueFileOpen(path.c_str(), &id, 0), 2);
    EXPECT_EQ(id, noId);

    id = openFile(path, 1);
    EXPECT_EQ(static_cast<unsigned>(id) & 0xFFFF0000u, 0xFFFF0000u);
    EXPECT_EQ(arTestReadFile(path), "");
    EXPECT_EQ(valueOf(id, "S", "k"), "<3>");

    // Created empty: a second open without create does not see it.
    int again = 0;
    EXPECT_EQ(arLibKeyValueFileOpen(path.c_str(), &again, 0), 2);
    EXPECT_EQ(again, noId);
    EXPECT_EQ(openFile(path, 1), id);

    EXPECT_EQ(arLibSetAttributeByFileId(id, '=', "S", "k", "v"), 0);
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 1);
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 1);
    EXPECT_EQ(arTestReadFile(path), "[S]\nk=v\n");
}

TEST(ArLibKeyValueFileId, ExistingUnreadableFileIsNeverCreatedOver)
{
    ArTestDir dir;
    std::string const path = dir.path();  // a directory: cannot be read as lines
    int id = 0;
    EXPECT_EQ(arLibKeyValueFileOpen(path.c_str(), &id, 1), 2);
    EXPECT_EQ(id, noId);
}

struct LookupCase {
    char const* section;
    char const* key;
    unsigned size;
    int result;
    char const* value;
};

LookupCase const lookupCases[] = {
    {"Tones", "Tone", 8, 0, "300"},
    {"Tones", "Ring", 8, 0, "a]b[c"},
    {"Tones", "Empty", 8, 0, ""},
    {"Tones", "Tone ", 8, 0, "1"},
    {"Tones", "Dia", 8, 1, ""},
    {"Tones", "Dial", 4, 0, "425"},
    {"Tones", "Dial", 3, 4, ""},
    {"Tones", "Deep", 8, 1, ""},  // behind the next header
    {"Bells", "Deep", 8, 0, "x"},
    {"Bell", "Deep", 8, 3, ""},
    {"", "Top", 8, 3, ""},
};

TEST(ArLibKeyValueFileId, LookUps)
{
    ArTestDir dir;
    std::string const path = dir.file("kv.txt");
    arTestWriteFile(path, "Top=1\n[Tones]\nTone =1\nTone=300\r\nRing=a]b[c\nEmpty=\nDial=425\n#x\n[Bells]\nDeep=x");
    int const id = openFile(path);
    for (LookupCase const& c : lookupCases) {
        char value[16] = "unchanged";
        EXPECT_EQ(arLibGetAttributeByFileId(id, '=', c.section, c.key, value, c.size), c.result)
            << c.section << "/" << c.key << "/" << c.size;
        EXPECT_STREQ(value, c.result == 0 ? c.value : "unchanged") << c.section << "/" << c.key;
    }
}

TEST(ArLibKeyValueFileId, BadIds)
{
    ArTestDir dir;
    arTestWriteFile(dir.file("kv.txt"), "[S]\nk=v\n");
    int const id = openFile(dir.file("kv.txt"));
    char value[8];
    for (unsigned bad : {0u, 0xFFFFu, static_cast<unsigned>(id) & 0xFFFFu, 0xFFFE0000u | (id & 0xFFFF),
                         static_cast<unsigned>(id) + 1, 0xFFFFFFFFu}) {
        int const badId = static_cast<int>(bad);
        EXPECT_EQ(arLibGetAttributeByFileId(badId, '=', "S", "k", value, sizeof value), 2) << std::hex << bad;
        EXPECT_EQ(arLibSetAttributeByFileId(badId, '=', "S", "k", "w"), 2) << std::hex << bad;
    }
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id + 1)), 0);
    // The close looks only at the low 16 bits.
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id & 0xFFFF)), 1);
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 0);
}

TEST(ArLibKeyValueFileId, SameFileTwiceSharesOneIdUntilTheLastClose)
{
    ArTestDir dir;
    arTestWriteFile(dir.file("a.txt"), "[S]\nk=a\n");
    arTestWriteFile(dir.file("b.txt"), "[S]\nk=b\n");
    arTestWriteFile(dir.file("c.txt"), "[S]\nk=c\n");
    int const a = openFile(dir.file("a.txt"));
    EXPECT_EQ(openFile(dir.file("a.txt")), a);
    int const b = openFile(dir.file("b.txt"));
    EXPECT_NE(b, a);

    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(a)), 1);
    EXPECT_EQ(valueOf(a, "S", "k"), "a");
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(a)), 1);
    EXPECT_EQ(valueOf(a, "S", "k"), "<2>");

    // The freed slot is the first empty one.
    EXPECT_EQ(openFile(dir.file("c.txt")), a);
    EXPECT_EQ(valueOf(a, "S", "k"), "c");
    EXPECT_EQ(valueOf(b, "S", "k"), "b");
}

TEST(ArLibKeyValueFileId, OpenCountStopsBeforeItWraps)
{
    ArTestDir dir;
    std::string const path = dir.file("kv.txt");
    arTestWriteFile(path, "[S]\nk=v\n");
    int const id = openFile(path);
    for (int i = 1; i < 255; ++i)
        ASSERT_EQ(openFile(path), id);
    int refused = 0;
    EXPECT_EQ(arLibKeyValueFileOpen(path.c_str(), &refused, 0), 24);
    EXPECT_EQ(refused, noId);
    for (int i = 0; i < 254; ++i)
        ASSERT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 1);
    EXPECT_EQ(valueOf(id, "S", "k"), "v") << "freed while still open once";
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 1);
    EXPECT_EQ(valueOf(id, "S", "k"), "<2>");
}

struct SetCase {
    char const* section;
    char const* key;
    char const* value;
};

TEST(ArLibKeyValueFileId, SetsWrittenBackAtClose)
{
    ArTestDir dir;
    std::string const path = dir.file("kv.txt");
    std::string const longValue(400, 'L');
    std::string const old = "[S]\na=1\r\nb=2\n\n[T]\nlong=" + longValue + "\nc=3";
    arTestWriteFile(path, old);
    int const id = openFile(path);
    SetCase const sets[] = {
        {"S", "a", "one"},       // replaced, the line grows
        {"S", "d", "4"},         // added behind the section's last line
        {"U", "e", "5"},         // new section at the end
        {"T", "c", ""},          // replaced by an empty value
        {"U", "f", "6"},         // into the new section
    };
    for (SetCase const& s : sets)
        ASSERT_EQ(arLibSetAttributeByFileId(id, '=', s.section, s.key, s.value), 0) << s.key;
    EXPECT_EQ(valueOf(id, "S", "a"), "one");
    EXPECT_EQ(arTestReadFile(path), old) << "written before the close";
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 1);
    EXPECT_EQ(arTestReadFile(path),
              "[S]\na=one\nb=2\n\nd=4\n[T]\nlong=" + longValue + "\nc=\n[U]\ne=5\nf=6\n");
}

TEST(ArLibKeyValueFileId, UnchangedFileIsNotRewritten)
{
    ArTestDir dir;
    std::string const path = dir.file("kv.txt");
    arTestWriteFile(path, "[S]\r\nk=v");
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    int const id = openFile(path);
    EXPECT_EQ(valueOf(id, "S", "k"), "v");
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 1);
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(arTestReadFile(path), "[S]\r\nk=v");
}

TEST(ArLibKeyValueFileId, LineEndsInSectionKeyOrValueAreRefused)
{
    ArTestDir dir;
    std::string const path = dir.file("kv.txt");
    arTestWriteFile(path, "[S]\nk=v\n");
    int const id = openFile(path);
    EXPECT_EQ(arLibSetAttributeByFileId(id, '=', "S", "k", "v\n[T]"), 7);
    EXPECT_EQ(arLibSetAttributeByFileId(id, '=', "S", "k\r", "v"), 7);
    EXPECT_EQ(arLibSetAttributeByFileId(id, '=', "S]\nx=1\n[S", "k", "v"), 7);
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 1);
    EXPECT_EQ(arTestReadFile(path), "[S]\nk=v\n");
}

TEST(ArLibKeyValueFileId, FailedWriteBackIsTriedAgainAtTheNextClose)
{
    ArTestDir dir;
    std::string const path = dir.file("kv.txt");
    arTestWriteFile(path, "[S]\nk=v\n");
    int const id = openFile(path);
    openFile(path);
    ASSERT_EQ(arLibSetAttributeByFileId(id, '=', "S", "k", "w"), 0);
    // Something that is not a file in its place cannot be replaced.
    ASSERT_EQ(rename(path.c_str(), dir.file("saved").c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 0);
    ASSERT_EQ(rmdir(path.c_str()), 0);
    ASSERT_EQ(rename(dir.file("saved").c_str(), path.c_str()), 0);
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 1);
    EXPECT_EQ(arTestReadFile(path), "[S]\nk=w\n");
}

TEST(ArLibKeyValueFileId, ThreadsShareOpenFiles)
{
    ArTestDir dir;
    std::string const path = dir.file("kv.txt");
    arTestWriteFile(path, "[S]\n");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&path, t] {
            for (int i = 0; i < 50; ++i) {
                int id = 0;
                ASSERT_EQ(arLibKeyValueFileOpen(path.c_str(), &id, 0), 0);
                std::string const key = "k" + std::to_string(t);
                ASSERT_EQ(arLibSetAttributeByFileId(id, '=', "S", key.c_str(), std::to_string(i).c_str()), 0);
                char value[8];
                ASSERT_EQ(arLibGetAttributeByFileId(id, '=', "S", key.c_str(), value, sizeof value), 0);
                ASSERT_EQ(std::string(value), std::to_string(i));
                ASSERT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 1);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::string const content = arTestReadFile(path);
    for (int t = 0; t < 8; ++t)
        EXPECT_NE(content.find("k" + std::to_string(t) + "=49\n"), std::string::npos) << content;
}

}  // namespace
