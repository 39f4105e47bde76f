// The switching value types without a kernel: result record with its wire
// form and text, time slot, hardware port number.

#include "CrConErrorC.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>

namespace swicommon_test {

std::string text(CrConErrorC const& result)
{
    HeapStr str;
    return result.toStr(str).cstr();
}

TEST(CrConError, ADefaultRecordHasTheDefaultWireBytes)
{
    CrConErrorS wire;
    memset(&wire, 0xAA, sizeof wire);
    CrConErrorC::setConErrorReply(wire, CrConErrorC());
    auto const* bytes = reinterpret_cast<unsigned char const*>(&wire);
    auto net32 = [&](size_t offset) {
        uint32_t value;
        memcpy(&value, bytes + offset, 4);
        return ntohl(value);
    };
    auto net16 = [&](size_t offset) {
        uint16_t value;
        memcpy(&value, bytes + offset, 2);
        return ntohs(value);
    };
    EXPECT_EQ(net32(0), 70u);
    EXPECT_EQ(net32(4), 59u);
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(net32(12), 8u);
    EXPECT_EQ(net32(16), 17u);
    EXPECT_EQ(net32(20), 0u);
    EXPECT_EQ(net16(24), 0);
    EXPECT_EQ(net16(26), 0);
    EXPECT_EQ(net16(28), 0);
    EXPECT_EQ(net32(32), 0xFFFFFFFFu);
    EXPECT_EQ(net16(36), 0);
    EXPECT_EQ(net32(40), 0xFFFFFFFFu);
    EXPECT_EQ(net32(44), 0u);
    EXPECT_EQ(bytes[48], 255);
    EXPECT_EQ(bytes[49], 32);
    EXPECT_EQ(net16(50), 0xFFFF);
    EXPECT_EQ(net32(52), 0u);
    EXPECT_EQ(bytes[56], 255);
    EXPECT_EQ(bytes[60], 255) << "highway";
    EXPECT_EQ(bytes[61], 255) << "slot";
    EXPECT_EQ(net32(64), 0u);
    EXPECT_EQ(net16(68), 0xFFFF);
    EXPECT_EQ(net32(72), 3u);
}

TEST(CrConError, AWrittenRecordReadsBackTheSame)
{
    CrConErrorC in;
    in.setError(CrConErrorC::SwitchingError(41));
    in.setRequest(CrConErrorC::SwitchingRequest(18));
    in.setRollback(false);
    in.setConnType(ConnectionConference);
    in.setTermType(CrConErrorC::TerminalTypeEnum(6));
    in.setConnId(0x12345678);
    in.setObjId1(11);
    in.setObjId2(12);
    in.setPortRefChannel1(SmPortReferenceC(100), 3);
    in.setPortRefChannel2(SmPortReferenceC(200), 4);
    in.setTone(CrToneEnum(9));
    in.setPortType(SmPortInterfaceTypeC(22));
    CrConTimeSlotC slot(2, 5);
    slot.setNibble(CrConTimeSlotC::ModeLow);
    in.setTimeslot(slot);
    in.setNodeId(ArNodeIdC(7));
    in.setCmdState(CrConnExecStateAnswered);
    CrConErrorS wire{};
    CrConErrorC::setConErrorReply(wire, in);
    CrConErrorC out;
    out = wire;
    CrConErrorS again{};
    CrConErrorC::setConErrorReply(again, out);
    EXPECT_EQ(memcmp(&wire, &again, sizeof wire), 0);
    EXPECT_EQ(out.getConnId(), 0x12345678u);
    EXPECT_EQ(out.getPortRef2(), SmPortReferenceC(200));
    EXPECT_EQ(out.getChannel1(), 3u);
    EXPECT_EQ(static_cast<unsigned short>(out.getNodeId()), 7);
    EXPECT_EQ(text(out), "Wrong state for StartHold");
}

TEST(CrConError, RollbackIsTrueOnlyForTheByteOne)
{
    for (unsigned char byte : {0, 1, 2}) {
        CrConErrorS wire{};
        CrConErrorC::setConErrorReply(wire, CrConErrorC());
        reinterpret_cast<unsigned char*>(&wire)[8] = byte;
        CrConErrorC out;
        out = wire;
        CrConErrorS back{};
        CrConErrorC::setConErrorReply(back, out);
        EXPECT_EQ(reinterpret_cast<unsigned char*>(&back)[8], byte == 1 ? 1 : 0) << int(byte);
    }
}

TEST(CrConError, TextsOfErrorsAndRequests)
{
    struct CaseS {
        unsigned error;
        unsigned request;
        const char* text;
    };
    const CaseS cases[] = {
        {70, 59, "No Errors detected for UndefinedRequest"},
        {44, 0, "Something went wrong with internal switching data for ObjectAlloc"},
        {45, 59, "Unknown signal minor was received for UndefinedRequest"},
        {48, 1, "<illegal>ObjectShare"},
        {51, 1, "<illegal>ObjectShare"},
        {59, 2, "<illegal>ObjectFree"},
        {69, 2, "<illegal>ObjectFree"},
        {71, 2, "<illegal>ObjectFree"},
        {33, 60, "No PCM Timeslots are available for <illegal>"},
        {58, 58, "Failed to remove file StopMfToneReceiver"},
        {0, 4, "An invalid Connection Id was received for ObjectConfigureIP"},
    };
    for (const CaseS& c : cases) {
        CrConErrorC result;
        result.setError(CrConErrorC::SwitchingError(c.error));
        result.setRequest(CrConErrorC::SwitchingRequest(c.request));
        EXPECT_EQ(text(result), c.text) << c.error << " " << c.request;
    }
}

TEST(CrConTimeSlot, DefinitionValueAndWireForm)
{
    const CrConTimeSlotC undefined;
    EXPECT_FALSE(undefined.isDefined());
    EXPECT_EQ(undefined.nibble(), CrConTimeSlotC::ModeNone);
    EXPECT_FALSE(CrConTimeSlotC(255, 7).isDefined());
    CrConTimeSlotC slot(2, 5);
    EXPECT_TRUE(slot.isDefined());
    EXPECT_EQ(slot.nibble(), CrConTimeSlotC::ModeByte);
    EXPECT_EQ(static_cast<unsigned short>(slot), 0x0205);
    slot.setNibble(CrConTimeSlotC::ModeLow);
    CrConTimeSlotC::BaseType wire{};
    slot.toBaseType(wire);
    const unsigned char expected[8] = {2, 5, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(memcmp(&wire, expected, 8), 0);
    CrConTimeSlotC back;
    back = wire;
    EXPECT_EQ(back, slot);
    EXPECT_NE(back, CrConTimeSlotC(2, 5)) << "the mode counts";
}

TEST(HdPrtPortNr, UndefinedComparedAndCounted)
{
    HdPrtPortNrC port;
    EXPECT_TRUE(port.isUndef());
    EXPECT_TRUE(port == 0xFFFF);
    HdPrtPortNrC counter(7);
    EXPECT_FALSE(counter.isUndef());
    EXPECT_TRUE(counter < 8);
    EXPECT_FALSE(counter < 7);
    EXPECT_EQ(static_cast<unsigned short>(counter++), 7);
    EXPECT_TRUE(counter == 8);
    HdPrtPortNrC copy = counter;
    EXPECT_EQ(static_cast<unsigned short>(copy), 8);
}

}  // namespace
