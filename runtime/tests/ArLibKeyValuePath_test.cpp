#include "ArLibKeyValueFile.h"

#include "support/ArTestDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ArLibKeyValuePath_test {

struct SearchCase {
    char const* text;
    char const* section;
    char const* key;
    int result;
    char const* value;
};

SearchCase const searchCases[] = {
    {"[Tones]\nTone=300\n", "Tones", "Tone", 0, "300"},
    {"[Tones]\nTone =300\n", "Tones", "Tone", 1, ""},
    {"[Tones]\n Tone=300\n", "Tones", "Tone", 1, ""},
    {"[Tones]\nTone=300\n", "Tones", "Tone ", 1, ""},
    {"[Tones]\nA=x]y\nTone=300\n", "Tones", "Tone", 0, "300"},
    {"[Tones]\nA=x[y\nTone=300\n", "Tones", "Tone", 1, ""},
    {"[Tones]\nA=x[y\nTone=300\n", "Tones", "A", 0, "x"},
    {"[Other\n[Tones]\nTone=300", "Tones", "Tone", 0, "300"},
    {"[Tones]x\nTone=300", "Tones", "Tone", 0, "300"},
    {"[Tones]\r\nTone=300\r\n", "Tones", "Tone", 0, "300"},
    {"[Tones]\nTone=a=b \n", "Tones", "Tone", 0, "a=b "},
    {"[Tones]\nTone=\n", "Tones", "Tone", 0, ""},
    {"[Tones]\nTone\nTone=2\n", "Tones", "Tone", 0, "2"},
    {"#Tone=1\nTone=2\n", "", "Tone", 0, "2"},
    {"[Tones]\nTone=1\n[Bells]\nTone=2\n", "Bells", "Tone", 0, "2"},
    {"[Tones]\nTone=1\n[Bells]\nTone=2\n", "", "Tone", 0, "1"},
    {"[Tones]\nTone=1\n[Bells]\nTone=2\n", nullptr, "Tone", 0, "1"},
    {"[Tones]\nTone=300\n", "Bells", "Tone", 3, ""},
    {"[Tone]\nTone=300\n", "Tones", "Tone", 3, ""},
    {"[[Tones]\nTone=300\n", "Tones", "Tone", 0, "300"},
};

TEST(ArLibKeyValuePath, SearchRules)
{
    for (SearchCase const& c : searchCases) {
        char value[16] = "unchanged";
        int const result = arLibGetAttributeValueFromBuffer(c.text, std::strlen(c.text), '=', c.section,
                                                            c.key, value, sizeof value);
        EXPECT_EQ(result, c.result) << c.text << " / " << (c.section ? c.section : "null") << " / " << c.key;
        if (c.result == 0)
            EXPECT_STREQ(value, c.value) << c.text;
        else
            EXPECT_STREQ(value, "unchanged") << c.text;
    }
}

TEST(ArLibKeyValuePath, ValueFitsWithItsTerminatingZero)
{
    char const text[] = "[S]\nk=12345\n";
    for (unsigned size : {6u, 5u, 1u, 0u}) {
        char value[8] = "xx";
        int const result = arLibGetAttributeValueFromBuffer(text, sizeof text - 1, '=', "S", "k", value, size);
        EXPECT_EQ(result, size >= 6 ? 0 : 4) << size;
        EXPECT_STREQ(value, size >= 6 ? "12345" : "xx") << size;
    }
}

TEST(ArLibKeyValuePath, FilesThatGiveNoValue)
{
    ArTestDir dir;
    arTestWriteFile(dir.file("empty.txt"), "");
    arTestWriteFile(dir.file("good.txt"), "[S]\nk;v\n");
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct {
        std::string path;
        int result;
    } const cases[] = {
        {dir.file("missing.txt"), 2},
        {dir.path(), 5},
        {dir.file("fifo"), 5},
        {dir.file("empty.txt"), 1},
        {dir.file("good.txt"), 0},
    };
    for (auto const& c : cases) {
        char value[8] = "";
        EXPECT_EQ(arLibGetAttributeValue(c.path.c_str(), ';', "S", "k", value, sizeof value), c.result) << c.path;
    }
    char value[8] = "";
    arLibGetAttributeValue(dir.file("good.txt").c_str(), ';', "S", "k", value, sizeof value);
    EXPECT_STREQ(value, "v");
}

struct SetCase {
    char const* before;  // null: no file
    char const* section;
    char const* key;
    char const* value;
    char const* after;
};

SetCase const setCases[] = {
    {nullptr, "S", "k", "v", "[S]\nk=v\n"},
    {"", "", "k", "v", "k=v\n"},
    {"[S]\nk=old\nz=1\n", "S", "k", "new", "[S]\nk=new\nz=1\n"},
    {"[S]\nk=old", "S", "k", "new", "[S]\nk=new\n"},
    {"[S]\nk=old\r\nz=1\r\n", "S", "k", "new", "[S]\nk=new\nz=1\r\n"},
    {"[S]\na=1\n[T]\nb=2\n", "S", "c", "3", "[S]\na=1\nc=3\n[T]\nb=2\n"},
    {"[S]\na=1\n[T]\nk=2\n", "T", "k", "", "[S]\na=1\n[T]\nk=\n"},
    {"[S]\na=1", "S", "c", "3", "[S]\na=1\nc=3\n"},
    {"[S]\na=1", "T", "c", "3", "[S]\na=1\n[T]\nc=3\n"},
    {"[S]\na=1\n", "T", "c", "3", "[S]\na=1\n[T]\nc=3\n"},
    {"[S]\na=x[y\nb=2\n", "S", "c", "3", "[S]\nc=3\na=x[y\nb=2\n"},
    {"[S]\na=x[y\nb=2\n", "S", "a", "z", "[S]\na=z\nb=2\n"},
    {"k=1\n", "", "k", "9", "k=9\n"},
    {"k=1\n", "", "m", "2", "k=1\nm=2\n"},
    {"#k=1\n", "", "k", "2", "#k=1\nk=2\n"},
};

TEST(ArLibKeyValuePath, SetRewritesTheFile)
{
    for (SetCase const& c : setCases) {
        ArTestDir dir;
        std::string const path = dir.file("kv.txt");
        if (c.before)
            arTestWriteFile(path, c.before);
        ASSERT_EQ(arLibSetAttributeValue(path.c_str(), '=', c.section, c.key, c.value), 0) << c.before;
        EXPECT_EQ(arTestReadFile(path), c.after) << (c.before ? c.before : "no file");
        char value[16];
        EXPECT_EQ(arLibGetAttributeValue(path.c_str(), '=', c.section, c.key, value, sizeof value), 0);
        EXPECT_STREQ(value, c.value) << c.after;
    }
}

TEST(ArLibKeyValuePath, LineEndsInSectionKeyOrValueAreRefused)
{
    ArTestDir dir;
    std::string const path = dir.file("kv.txt");
    arTestWriteFile(path, "[S]\nk=v\n");
    struct {
        char const* section;
        char const* key;
        char const* value;
    } const cases[] = {
        {"S", "k", "v\nevil=1"}, {"S", "k", "v\r"}, {"S", "k\nevil", "v"}, {"S]\n[T", "k", "v"},
        {"S", nullptr, "v"},     {"S", "k", nullptr},
    };
    for (auto const& c : cases)
        EXPECT_EQ(arLibSetAttributeValue(path.c_str(), '=', c.section, c.key, c.value), 7);
    EXPECT_EQ(arTestReadFile(path), "[S]\nk=v\n");
}

TEST(ArLibKeyValuePath, SetRefusesWhatItCannotRewrite)
{
    ArTestDir dir;
    EXPECT_EQ(arLibSetAttributeValue(dir.path().c_str(), '=', "S", "k", "v"), 5);
    EXPECT_EQ(arLibSetAttributeValue(dir.file("no/such/dir.txt").c_str(), '=', "S", "k", "v"), 2);
}

std::vector<std::string> entries(std::string const& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

TEST(ArLibKeyValuePath, NewContentReplacesTheFileWithItsModeAndOwner)
{
    ArTestDir dir;
    std::string const path = dir.file("kv.txt");
    arTestWriteFile(path, "[S]\nk=v\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    bool const root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
    }
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    // A link at the name the temporary file once had is never followed.
    std::string const outside = dir.file("outside.txt");
    arTestWriteFile(outside, "keep");
    ASSERT_EQ(symlink(outside.c_str(), dir.file("tmpFile001.txt").c_str()), 0);

    ASSERT_EQ(arLibSetAttributeValue(path.c_str(), '=', "S", "k", "w"), 0);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "rewritten in place";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(after.st_uid, 1234u);
        EXPECT_EQ(after.st_gid, 5678u);
    }
    EXPECT_EQ(arTestReadFile(outside), "keep");
    EXPECT_EQ(entries(dir.path()).size(), 3u) << "a temporary file was left";
}

// Runs the set in a child whose files may not grow past 16 bytes.
int setWithSmallFileLimit(std::string const& path, bool ignoreLimitSignal)
{
    pid_t const child = fork();
    if (child == 0) {
        if (ignoreLimitSignal)
            signal(SIGXFSZ, SIG_IGN);
        rlimit const limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(arLibSetAttributeValue(path.c_str(), '=', "S", "k", std::string(64, 'n').c_str()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(ArLibKeyValuePath, WriterDyingBeforeTheRenameLeavesTheOldFileWhole)
{
    ArTestDir dir;
    std::string const path = dir.file("kv.txt");
    std::string const old = "[S]\nk=" + std::string(40, 'o') + "\nz=1\n";
    arTestWriteFile(path, old);

    int const killed = setWithSmallFileLimit(path, false);
    ASSERT_TRUE(WIFSIGNALED(killed));
    EXPECT_EQ(WTERMSIG(killed), SIGXFSZ);
    EXPECT_EQ(arTestReadFile(path), old);

    int const failed = setWithSmallFileLimit(path, true);
    ASSERT_TRUE(WIFEXITED(failed));
    EXPECT_EQ(WEXITSTATUS(failed), 5);
    EXPECT_EQ(arTestReadFile(path), old);
}

}  // namespace
