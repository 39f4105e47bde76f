#include "ArLibKeyValueFile.h"

#include "support/ArTestDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ArLibLocalisationFile_test {

// The product root of this test program, set before the first product path
// is built (the setting is read once) and removed at the program's end.
std::string const& productRoot()
{
    static ArTestDir root;
    static bool const set = setenv("OSEL_ROOT", root.path().c_str(), 1) == 0;
    EXPECT_TRUE(set);
    return root.path();
}

std::string localisationPath(std::string const& name)
{
    return productRoot() + "/home/orbalin/data/localisation/" + name;
}

std::string const countryFile = "[Tones]\nDial=425\nBusy=400\n[Bells]\nRing=1\n";

std::string const customisedFile =
    "# customised\n"
    "Dial=999\n"  // before any header
    "[Tones]\r\n"
    "Dial=450\n"
    "#Busy=1\n"
    "New=7\n"
    "x\n"
    "[Missing]\n"
    "Ring=5\n"
    "[Bells]\n"
    "Ring=2\n";

std::string valueOf(int id, char const* section, char const* key)
{
    char value[16];
    int const result = arLibGetAttributeByFileId(id, '=', section, key, value, sizeof value);
    return result == 0 ? std::string(value) : "<" + std::to_string(result) + ">";
}

class ArLibLocalisationFile : public ::testing::Test {
protected:
    void SetUp() override { arTestWriteFile(country, countryFile); }
    void TearDown() override
    {
        std::remove(country.c_str());
        std::remove(customised.c_str());
    }

    std::string const country = localisationPath("localisation_Germany_1.txt");
    std::string const customised = localisationPath("localisation_customized.txt");
};

TEST_F(ArLibLocalisationFile, CustomisedFileCannotBeOpened)
{
    arTestWriteFile(customised, customisedFile);
    for (std::string const& path : {customised, customised + ".old"}) {
        int id = 0;
        EXPECT_EQ(arLibKeyValueFileOpen(path.c_str(), &id, 1), 1) << path;
        EXPECT_EQ(id, 0xFFFF);
    }
}

struct MergeCase {
    char const* section;
    char const* key;
    char const* value;
};

// Only keys that the country file has, in a section of the same header.
MergeCase const mergeCases[] = {
    {"Tones", "Dial", "450"}, {"Tones", "Busy", "400"}, {"Tones", "New", "<1>"},
    {"Bells", "Ring", "2"},   {"Missing", "Ring", "<3>"},
};

TEST_F(ArLibLocalisationFile, CustomisedValuesAreMergedInMemoryOnly)
{
    arTestWriteFile(customised, customisedFile);
    int id = 0;
    ASSERT_EQ(arLibKeyValueFileOpen(country.c_str(), &id, 0), 0);
    for (MergeCase const& c : mergeCases)
        EXPECT_EQ(valueOf(id, c.section, c.key), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(arLibSetAttributeByFileId(id, '=', "Tones", "Dial", "1"), 6);
    EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 1);
    EXPECT_EQ(arTestReadFile(country), countryFile);
}

TEST_F(ArLibLocalisationFile, EveryOpenMergesAgain)
{
    int id = 0;
    ASSERT_EQ(arLibKeyValueFileOpen(country.c_str(), &id, 0), 0);
    EXPECT_EQ(valueOf(id, "Tones", "Dial"), "425") << "no customised file";

    arTestWriteFile(customised, "[Tones]\nDial=480\n");
    int again = 0;
    ASSERT_EQ(arLibKeyValueFileOpen(country.c_str(), &again, 0), 0);
    EXPECT_EQ(again, id);
    EXPECT_EQ(valueOf(id, "Tones", "Dial"), "480");
}

TEST_F(ArLibLocalisationFile, OtherFilesAreOrdinary)
{
    arTestWriteFile(customised, customisedFile);
    ArTestDir elsewhere;
    for (std::string const& path :
         {localisationPath("tones.txt"), elsewhere.file("home/orbalin/data/localisation/localisation_Germany_1.txt")}) {
        arTestWriteFile(path, countryFile);
        int id = 0;
        ASSERT_EQ(arLibKeyValueFileOpen(path.c_str(), &id, 0), 0) << path;
        EXPECT_EQ(valueOf(id, "Tones", "Dial"), "425") << path;
        EXPECT_EQ(arLibSetAttributeByFileId(id, '=', "Tones", "Dial", "1"), 0) << path;
        EXPECT_EQ(arLibKeyValueFileClose(static_cast<short>(id)), 1);
        std::remove(path.c_str());
    }
}

}  // namespace
