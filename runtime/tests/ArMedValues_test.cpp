#include "ArMedAuxiliary.h"
#include "ArMedCodecType.h"
#include "ArMedT38ParameterS.h"
#include "ConstStr.h"
#include "HeapStr.h"

#include "support/StringBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ArMedValues_test {

template <typename Record>
void expectBytes(Record const& record, std::initializer_list<unsigned> expected)
{
    ASSERT_EQ(sizeof record, expected.size());
    auto const* bytes = reinterpret_cast<unsigned char const*>(&record);
    unsigned i = 0;
    for (unsigned b : expected) {
        EXPECT_EQ(bytes[i], b) << "byte " << i;
        ++i;
    }
}

TEST(ArMedCodecType, NamesAndPayloads)
{
    struct Case {
        unsigned char value;
        char const* name;
        bool known;
        char const* longName;
        char const* payload;
    };
    const Case cases[] = {
        {0, "Undef", true, "Unspecified", ""}, {1, "G711a", true, "G711a", "8"},
        {2, "G711u", true, "G711u", "0"},      {3, "G729", true, "G729", "18"},
        {4, "G722", true, "G722", "9"},        {5, "T38", true, "T38", "t38"},
        {6, "Undef", false, "old", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.value);
        ArMedCodecType const codec(c.value);
        EXPECT_STREQ(codec.toStr(), c.name);
        HeapStr out("old");
        EXPECT_EQ(codec.toStr(out), c.known);
        EXPECT_EQ(bytesOf(out), c.longName);
        EXPECT_STREQ(codec.toPayload(), c.payload);
    }
}

TEST(ArMedCodecType, FromStrMatchesNamesExactly)
{
    struct Case {
        char const* text;
        unsigned char value;
    };
    const Case cases[] = {
        {"G711a", 1}, {"G711u", 2}, {"G729", 3}, {"G722", 4}, {"T38", 5},
        {"g711a", 0}, {"Undef", 0}, {"", 0},     {"G7", 0},   {"G711a ", 0},
    };
    for (Case const& c : cases) {
        ArMedCodecType codec(ArMedCodecType::T38);
        EXPECT_TRUE(codec.fromStr(ConstStr(c.text)));
        EXPECT_EQ(codec, c.value) << c.text;
    }
}

TEST(ArMedCodecType, StepStopsAtT38)
{
    ArMedCodecType codec(ArMedCodecType::G722);
    EXPECT_EQ(codec++, ArMedCodecType::T38) << "answers the value after the step";
    EXPECT_EQ(codec++, ArMedCodecType::T38);
    EXPECT_EQ(++codec, ArMedCodecType::T38);
    ArMedCodecType above(static_cast<unsigned char>(9));
    EXPECT_EQ(++above, 9);
    ArMedCodecType undef;
    EXPECT_EQ(++undef, ArMedCodecType::G711a);

    EXPECT_EQ(defaultFaxCodec, ArMedCodecType::G711a);
    EXPECT_EQ(ArMedFrameLength(defaultFaxFrLen), 20);
}

TEST(ArMedAuxiliary, DefaultsAndUndefined)
{
    ArMedAuxiliary aux;
    EXPECT_FALSE(aux.isTelEventSupported());
    EXPECT_EQ(aux.getTelEventPayloadType(), 0xFFFF);
    EXPECT_STREQ(aux.getTelEventInfo(), "");
    EXPECT_EQ(aux.getRtcpSupport(), ArMedAuxiliary::RtcpNone);
    EXPECT_EQ(aux.getRtcpIPAddr(), 1u);
    EXPECT_STREQ(aux.toStr(), "Tel. events: None, CN: N, VAD: N, RTCP: None");
    aux.setUndef();
    EXPECT_EQ(aux.getRtcpSupport(), ArMedAuxiliary::RtcpUndef);
    EXPECT_EQ(aux.getRtcpIPAddr(), 0u);
    EXPECT_STREQ(aux.toStr(), "Tel. events: Undef, CN: N, VAD: N, RTCP: Undef");
    aux.clear();
    EXPECT_EQ(aux, ArMedAuxiliary());
}

TEST(ArMedAuxiliary, SignalFormByteByByte)
{
    expectBytes(ArMedAuxiliary::Raw(), {0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});

    ArMedAuxiliary aux;
    aux.setTelEventPayloadType(101);
    aux.setComfortNoise(true);
    aux.setFaxModemPassthrough(true);
    aux.setRtcpSupport(ArMedAuxiliary::RtcpXr);
    aux.setRtcpIPAddr(0x0A000001);
    aux.setRtcpPort(5005);
    aux.setRtcpInterval(0x0102);
    ArMedAuxiliary::Raw raw;
    aux.toRawFormat(raw);
    expectBytes(raw, {1, 0, 0, 101, '0', '-', '1', '5', 0, 0, 0, 0, 0, 0, 1, 0,
                      1, 0, 0, 0, 0, 0, 0, 3, 10, 0, 0, 1, 0x13, 0x8D, 1, 2});

    ArMedAuxiliary back;
    back.fromRawFormat(raw);
    EXPECT_EQ(back, aux);
    EXPECT_STREQ(back.toStr(), "Tel. events: 101, CN: Y, VAD: N, RTCP:  5005 XR: 10.0.0.1");
}

TEST(ArMedAuxiliary, UnsupportedEventsKeepTheTargetsOwn)
{
    ArMedAuxiliary source;
    source.setVoiceActivityDetection(true);
    source.setRtcpSupport(ArMedAuxiliary::RtcpToPeerPort);
    source.setRtcpPort(7);
    ArMedAuxiliary::Raw raw;
    source.toRawFormat(raw);

    ArMedAuxiliary target;
    target.setTelEventPayloadType(96, "0-11");
    target.fromRawFormat(raw);
    EXPECT_TRUE(target.isTelEventSupported());
    EXPECT_EQ(target.getTelEventPayloadType(), 96);
    EXPECT_STREQ(target.getTelEventInfo(), "0-11");
    EXPECT_TRUE(target.isVoiceActivityDetectionEnabled());
    EXPECT_STREQ(target.toStr(), "Tel. events:  96, CN: N, VAD: Y, RTCP:     7");
}

TEST(ArMedAuxiliary, OverlongEventListBecomesAllEvents)
{
    ArMedAuxiliary aux;
    aux.setTelEventPayloadType(101, "0-15,16-20");
    EXPECT_STREQ(aux.getTelEventInfo(), "0-15");
    aux.setTelEventPayloadType(101, "0-15,16,1");
    EXPECT_STREQ(aux.getTelEventInfo(), "0-15,16,1");

    // A signal form whose list fills the field without a NUL.
    ArMedAuxiliary::Raw raw;
    raw.telEventSupported = true;
    raw.telEventPayloadType = 100;
    std::memcpy(raw.telEventList, "0-15,16,17", 10);
    ArMedAuxiliary fromSignal;
    fromSignal.fromRawFormat(raw);
    EXPECT_STREQ(fromSignal.getTelEventInfo(), "0-15");
    ArMedAuxiliary const copy(fromSignal);
    EXPECT_STREQ(copy.getTelEventInfo(), "0-15");
}

TEST(ArMedT38Parameter, DefaultsByteByByte)
{
    ArMedT38ParameterS const t38;
    expectBytes(t38, {0, 0, 0x38, 0x40, 0, 0, 0, 0, 0, 0, 0, 1,
                      0, 0, 0, 200, 0, 0, 0, 200, 0, 0, 0, 2});

    ArMedT38ParameterS big;
    big.t38FaxMaxBuffer = 0x123456789LL;
    EXPECT_EQ(static_cast<long long>(big.t38FaxMaxBuffer), 0x23456789LL);
}

}  // namespace
