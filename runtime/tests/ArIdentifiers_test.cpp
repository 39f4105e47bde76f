#include "ArNodeIdC.h"
#include "ArSessionIdC.h"
#include "ArTermIdC.h"
#include "ConstStr.h"
#include "HeapStr.h"
#include "SmAbsolutePortNrC.h"
#include "SmCircuitBoardIdC.h"
#include "SmPortInterfaceTypeC.h"
#include "SmPortReferenceC.h"
#include "SmRelativePortNrC.h"

#include "support/StringBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ArIdentifiers_test {

// fromStr on an identifier that holds start: (answer, value afterwards).
template <typename Id>
std::function<std::pair<bool, unsigned>()> fromStrOn(unsigned start, char const* text)
{
    return [=] {
        Id id(start);
        bool const taken = id.fromStr(ConstStr(text));
        return std::make_pair(taken, static_cast<unsigned>(id));
    };
}

template <typename Id>
std::function<unsigned()> stepFrom(unsigned start)
{
    return [=] {
        Id id(start);
        Id& same = id++;
        EXPECT_EQ(&same, &id) << "the step answers the object itself";
        return static_cast<unsigned>(id);
    };
}

TEST(ArIdentifiers, FromStrTakesOnlyValidNumbers)
{
    struct Case {
        char const* name;
        std::function<std::pair<bool, unsigned>()> run;
        bool taken;
        unsigned after;
    };
    const Case cases[] = {
        {"node 50", fromStrOn<ArNodeIdC>(7, "50"), true, 50},
        {"node 51", fromStrOn<ArNodeIdC>(7, "51"), false, 7},
        {"node undefined", fromStrOn<ArNodeIdC>(7, "65535"), true, 0xFFFF},
        {"node not a number", fromStrOn<ArNodeIdC>(7, "x"), false, 7},
        {"node empty", fromStrOn<ArNodeIdC>(7, ""), false, 7},
        {"node trailing blank", fromStrOn<ArNodeIdC>(7, "5 "), false, 7},
        {"port reference 4095", fromStrOn<SmPortReferenceC>(1, "4095"), true, 4095},
        {"port reference 4096", fromStrOn<SmPortReferenceC>(1, "4096"), false, 1},
        {"absolute port 4094", fromStrOn<SmAbsolutePortNrC>(1, "4094"), true, 4094},
        {"absolute port 4095", fromStrOn<SmAbsolutePortNrC>(1, "4095"), false, 1},
        {"absolute port undefined", fromStrOn<SmAbsolutePortNrC>(1, "65535"), true, 0xFFFF},
        {"relative port 165", fromStrOn<SmRelativePortNrC>(1, "165"), true, 165},
        {"relative port 166", fromStrOn<SmRelativePortNrC>(1, "166"), false, 1},
        {"relative port beyond 8 bits", fromStrOn<SmRelativePortNrC>(1, "300"), false, 1},
        {"board 1173", fromStrOn<SmCircuitBoardIdC>(1, "1173"), true, 1173},
        {"board 1174", fromStrOn<SmCircuitBoardIdC>(1, "1174"), false, 1},
        {"terminal 200", fromStrOn<ArTermIdC>(1, "200"), true, 200},
        {"terminal 201", fromStrOn<ArTermIdC>(1, "201"), false, 1},
        {"session 201", fromStrOn<ArSessionIdC>(1, "201"), true, 201},
        {"session 202", fromStrOn<ArSessionIdC>(1, "202"), false, 1},
        {"interface Undef", fromStrOn<SmPortInterfaceTypeC>(3, "Undef"), true, 32},
        {"interface SipSubs", fromStrOn<SmPortInterfaceTypeC>(3, "SipSubs"), true, 20},
        {"interface wrong case", fromStrOn<SmPortInterfaceTypeC>(3, "sipsubs"), false, 3},
        {"interface number", fromStrOn<SmPortInterfaceTypeC>(3, "20"), false, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const [taken, after] = c.run();
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(after, c.after);
    }
}

TEST(ArIdentifiers, StepStopsAtTheTopOfTheRange)
{
    struct Case {
        char const* name;
        std::function<unsigned()> run;
        unsigned after;
    };
    const Case cases[] = {
        {"node 49", stepFrom<ArNodeIdC>(49), 50},
        {"node 50", stepFrom<ArNodeIdC>(50), 50},
        {"node undefined", stepFrom<ArNodeIdC>(0xFFFF), 0xFFFF},
        {"port reference", stepFrom<SmPortReferenceC>(4095), 4095},
        {"absolute port", stepFrom<SmAbsolutePortNrC>(4094), 4094},
        {"relative port", stepFrom<SmRelativePortNrC>(165), 165},
        {"board", stepFrom<SmCircuitBoardIdC>(1173), 1173},
        {"terminal", stepFrom<ArTermIdC>(200), 200},
        {"session 200", stepFrom<ArSessionIdC>(200), 201},
        {"session 201", stepFrom<ArSessionIdC>(201), 201},
        {"interface 30", stepFrom<SmPortInterfaceTypeC>(30), 31},
        {"interface 31", stepFrom<SmPortInterfaceTypeC>(31), 31},
        {"interface undefined", stepFrom<SmPortInterfaceTypeC>(32), 32},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.run(), c.after) << c.name;
}

TEST(ArIdentifiers, RangesAndUndefinedValues)
{
    EXPECT_TRUE(ArNodeIdC().isUndef());
    EXPECT_EQ(ArNodeIdC(), 0xFFFF);
    EXPECT_TRUE(ArNodeIdC::isValid(0xFFFF));
    EXPECT_FALSE(ArNodeIdC::isValid(51));
    EXPECT_TRUE(ArNodeIdC(3) < ArNodeIdC(4));

    SmPortReferenceC reference;
    EXPECT_TRUE(reference.isUndef());
    EXPECT_TRUE(SmPortReferenceC::isValid(0));
    EXPECT_TRUE(reference.isValid());
    reference = 12;
    EXPECT_FALSE(reference.isUndef());
    EXPECT_TRUE(SmPortReferenceC(4095).isValid());
    EXPECT_FALSE(SmPortReferenceC(4096).isValid());
    reference.setUndef();
    EXPECT_EQ(reference, 0);

    EXPECT_TRUE(SmAbsolutePortNrC().isUndef());
    EXPECT_FALSE(SmAbsolutePortNrC::isValid(4095));
    EXPECT_FALSE(SmRelativePortNrC::isValid(166));
    EXPECT_TRUE(SmCircuitBoardIdC::isValid(1173));
    EXPECT_FALSE(ArTermIdC::isValid(201));
    EXPECT_TRUE(ArSessionIdC::isValid(201));
    EXPECT_EQ(SmPortInterfaceTypeC(), SmPortInterfaceTypeC::Undef);
}

TEST(ArIdentifiers, TextForms)
{
    HeapStr out("old");
    EXPECT_TRUE(ArNodeIdC(17).toStr(out));
    EXPECT_EQ(bytesOf(out), "17");
    EXPECT_TRUE(SmRelativePortNrC(165).toStr(out));
    EXPECT_EQ(bytesOf(out), "165");
    EXPECT_TRUE(ArNodeIdC().toStr(out));
    EXPECT_EQ(bytesOf(out), "65535");

    EXPECT_TRUE(SmPortInterfaceTypeC(SmPortInterfaceTypeC::Rtp).toStr(out));
    EXPECT_EQ(bytesOf(out), "Rtp");
    EXPECT_TRUE(SmPortInterfaceTypeC().toStr(out));
    EXPECT_EQ(bytesOf(out), "Undef");
    EXPECT_FALSE(SmPortInterfaceTypeC(static_cast<unsigned char>(40)).toStr(out));
    EXPECT_EQ(bytesOf(out), "<illegal-value>");

    // Every name reads back to its own value.
    for (unsigned value = 0; value <= 32; ++value) {
        SmPortInterfaceTypeC type(static_cast<unsigned char>(value));
        ASSERT_TRUE(type.toStr(out));
        SmPortInterfaceTypeC read;
        EXPECT_TRUE(read.fromStr(out));
        EXPECT_EQ(read, value) << bytesOf(out);
    }
}

}  // namespace
