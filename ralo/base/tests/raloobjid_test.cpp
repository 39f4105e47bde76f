// Object identifiers: rotation through the table, generations, stale ids.

#include "RaloObjIdC.h"
#include "raloTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace raloobjid_test {

class Named : public RaloObjIdC {
public:
    Named() { setNewFL("named.cpp", 17, "Named"); }
};

TEST(RaloObjId, FirstIdsThenANewGenerationWhenTheEntryComesRoundAgain) {
    auto first = std::make_unique<Named>();
    auto second = std::make_unique<Named>();
    EXPECT_EQ(0x7FFF0001u, first->getObjId());
    EXPECT_EQ(0x7FFF0002u, second->getObjId());
    EXPECT_EQ(first.get(), RaloObjIdC::getObjPtr(0x7FFF0001u, true));
    first.reset();
    EXPECT_EQ(nullptr, RaloObjIdC::getObjPtr(0x7FFF0001u, false));

    // Entry 0 is used again only after every other entry had its turn.
    std::vector<std::unique_ptr<Named>> others;
    for (unsigned index = 2; index < RaloObjIdC::OBJIDANZ; ++index) others.push_back(std::make_unique<Named>());
    EXPECT_EQ(0x7FFF0800u, others.back()->getObjId());
    Named again;
    EXPECT_EQ(0x00010001u, again.getObjId());
    EXPECT_EQ(&again, RaloObjIdC::getObjPtr(0x00010001u, true));
    EXPECT_EQ(nullptr, RaloObjIdC::getObjPtr(0x7FFF0001u, true));
    EXPECT_EQ(static_cast<int>(RaloObjIdC::OBJIDANZ), RaloObjIdC::getObjectCounter());
}

TEST(RaloObjId, OutOfRangeIdsFindNothing) {
    Named object;
    for (unsigned id : {0u, 0x7FFF0000u, 0x7FFF0801u, 0xFFFFFFFFu}) EXPECT_EQ(nullptr, RaloObjIdC::getObjPtr(id, true)) << id;
}

TEST(RaloObjId, ExhaustedTableEndsTheProgram) {
    EXPECT_EXIT(
        {
            std::vector<std::unique_ptr<Named>> all;
            for (unsigned index = 0; index <= RaloObjIdC::OBJIDANZ; ++index) all.push_back(std::make_unique<Named>());
        },
        ::testing::ExitedWithCode(777 & 0xFF), "");
}

TEST(RaloObjId, ListShowsWhatWasMadeSinceTheSnapshot) {
    RaloTestRoot root;
    root.initFiles();
    Named before;
    RaloObjIdC::list(0);
    Named one;
    Named two;
    RaloObjIdC::list(1);
    RaloObjIdC::list(2);
    RaloObjIdC::status(-1);
    EXPECT_TRUE(root.logged("Tr used Objs=2"));
    char line[120];
    std::snprintf(line, sizeof line, "Tr used Objs=%3i %-20s %-20s %5i", 1, "Named", "named.cpp", 17);
    EXPECT_TRUE(root.logged(line)) << line;
    std::snprintf(line, sizeof line, "Tr >> obj status ObjectCounter=%5i", RaloObjIdC::getObjectCounter());
    EXPECT_TRUE(root.logged(line)) << line;
}

}  // namespace
