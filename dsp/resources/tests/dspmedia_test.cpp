// The wave player and recorder channels, the FPGA channel, the sensor, the
// GPIO, the FSK receiver and sender and the analog modem on a DSP's data
// in the test's own thread: the command words the driver decodes, their
// creation and activation.

#include "CrDspAnalogModemC.h"
#include "CrDspConInfo.h"
#include "CrDspFskC.h"
#include "CrDspSensorGpioC.h"
#include "CrDspSpiProcessingC.h"

#include "support/dspDataTest.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace dspmedia_test {

using K = CrDspResourceEnumC;

// Offsets of 0x4702: wave channels, FSK receivers and senders, modems.
const size_t waveChannels = 80;
const size_t fskReceivers = 82;
const size_t fskSenders = 84;
const size_t analogModems = 90;

CrDspSpiConInfoC spiRecord(unsigned direction, unsigned char codec, unsigned char volume)
{
    CrDspSpiConInfoC record;
    record.timeSlot = CrConTimeSlotC(1, 5);
    record.direction = direction;
    record.codec = ArMedCodecType(codec);
    record.volume = volume;
    return record;
}

CrDspFSKConInfoC fskRecord(unsigned hookState, unsigned frequency, unsigned short length)
{
    CrDspFSKConInfoC record;
    record.timeSlot = CrConTimeSlotC(2, 7);
    record.hookState = hookState;
    record.frequency = frequency;
    record.messageLength = length;
    return record;
}

CrDspAnalogModemConInfoC modemRecord(bool incoming)
{
    CrDspAnalogModemConInfoC record;
    record.inputSlot = CrConTimeSlotC(1, 9);
    record.outputSlot = CrConTimeSlotC(2, 3);
    record.incoming = incoming;
    return record;
}

class DspMediaTest : public DspDataTest {
protected:
    void SetUp() override
    {
        DspDataTest::SetUp();
        DspReloadCodeRec load{};
        load.functionCounts[8] = 2;  // two analog modems wanted
        data_->updateDspResources(&load);
        data_->setWanted(K::WaveG729G711, 2);
        data_->setWanted(K::WaveG729, 2);
        registerWith({{waveChannels, 8}, {fskReceivers, 2}, {fskSenders, 2}, {analogModems, 2}});
    }

    // The commands one step sends, as the driver decodes them.
    std::vector<std::string> sentBy(const std::function<bool()>& step, bool& result)
    {
        acknowledgeAll();
        const size_t from = driver_.commands().size();
        result = step();
        acknowledgeAll();
        std::vector<std::string> words;
        const std::vector<DspPeerCommandS> commands = driver_.commands();
        for (size_t i = from; i < commands.size(); ++i) words.push_back(dspdatatest__words(commands[i]));
        return words;
    }

    std::string header(unsigned opcode, CrDspResourceC const& resource, unsigned count)
    {
        char text[8];
        snprintf(text, sizeof text, "%04X:", opcode << 10 | (resource.getChannel() & 63) << 4 | count);
        return text;
    }
};

TEST_F(DspMediaTest, EachOperationSendsTheWordsOfItsKind)
{
    auto* player = allocate<CrDspSpiProcessingBaseC>(*data_, K::WaveG729);
    auto* recorder = allocate<CrDspSpiProcessingBaseC>(*data_, K::WaveG729);
    auto* loud = allocate<CrDspSpiProcessingBaseC>(*data_, K::WaveG711);
    auto* silent = allocate<CrDspSpiProcessingBaseC>(*data_, K::WaveG711);
    auto* above = allocate<CrDspSpiProcessingBaseC>(*data_, K::WaveG711);
    auto* receiver = allocate<CrDspFSKReceiverC>(*data_, K::FskReceiver);
    auto* sender = allocate<CrDspFSKSenderC>(*data_, K::FskSender);
    auto* offHookSender = allocate<CrDspFSKSenderC>(*data_, K::FskSender);
    auto* incoming = allocate<CrDspAnalogModemC>(*data_, K::AnalogModem);
    auto* outgoing = allocate<CrDspAnalogModemC>(*data_, K::AnalogModem);
    auto* sensor = allocate<CrDspTempSensorC>(*data_, K::TempSensor);
    auto* gpio = allocate<CrDspGPIOC>(*data_, K::Gpio);
    ASSERT_TRUE(player && recorder && loud && silent && above && receiver && sender && offHookSender && incoming &&
                outgoing && sensor && gpio);
    auto id = [](CrDspResourceC const* resource) {
        char text[8];
        snprintf(text, sizeof text, "%04X", resource->getId());
        return std::string(text);
    };
    CrDspSpiConInfoC playerRecord = spiRecord(0, 3, 6), recorderRecord = spiRecord(1, 3, 6),
                     loudRecord = spiRecord(0, 1, 8), silentRecord = spiRecord(0, 1, 0), aboveRecord = spiRecord(0, 1, 9);
    CrDspFSKConInfoC receiverRecord = fskRecord(1, 0, 0), senderRecord = fskRecord(1, 1, 12),
                     offHookRecord = fskRecord(0, 2, 3);
    CrDspAnalogModemConInfoC incomingRecord = modemRecord(true), outgoingRecord = modemRecord(false);
    struct {
        const char* name;
        std::function<bool()> step;
        bool result;
        std::vector<std::string> words;  // after the header
        bool withId;                     // the command carries the resource id
        CrDspResourceC* resource;
    } const cases[] = {
        {"G.729 player", [&] { return player->connect(&playerRecord); }, true, {" 000C 2085 6000 e0=0105"}, true, player},
        {"G.729 recorder", [&] { return recorder->connect(&recorderRecord); }, true, {" 000C 2085 6001"}, false, recorder},
        {"player at volume 8", [&] { return loud->connect(&loudRecord); }, true, {" 230C 2085 2000 e0=0105"}, true, loud},
        {"player at volume 0", [&] { return silent->connect(&silentRecord); }, true, {" 000C 2085 2000 e0=0105"}, true, silent},
        {"player at volume 9", [&] { return above->connect(&aboveRecord); }, true, {" 000C 2085 2000 e0=0105"}, true, above},
        {"player released", [&] { return player->disconnect(); }, true, {" 000C e0=0105"}, true, player},
        {"recorder released", [&] { return recorder->disconnect(); }, true, {" 000C"}, false, recorder},
        {"released again", [&] { return recorder->disconnect(); }, true, {}, false, recorder},
        {"FSK receiver", [&] { return receiver->connect(&receiverRecord); }, true, {" 000D 2107 0001"}, false, receiver},
        {"FSK receiver released", [&] { return receiver->disconnect(); }, true, {" 000D"}, false, receiver},
        {"FSK sender", [&] { return sender->connect(&senderRecord); }, true, {" 038E 2107 40B4 012C 000C e0=0207"}, true, sender},
        {"FSK sender off hook", [&] { return offHookSender->connect(&offHookRecord); }, true,
         {" 038E 2107 0050 012C 0003 e0=0207"}, true, offHookSender},
        {"FSK sender released", [&] { return sender->disconnect(); }, true, {" 000E e0=0207"}, true, sender},
        {"V.42 update of an idle modem", [&] { return incoming->updateAnalogModemDiscV42(); }, true, {}, false, incoming},
        {"incoming modem", [&] { return incoming->connect(&incomingRecord); }, true, {" 0012 2103 2089 0000 e0=0203"}, true, incoming},
        {"outgoing modem", [&] { return outgoing->connect(&outgoingRecord); }, true, {" 0012 2103 2089 0001 e0=0203"}, true, outgoing},
        {"V.42 update", [&] { return incoming->updateAnalogModemDiscV42(); }, true, {" 0001 e0=0203"}, true, incoming},
        {"modem released", [&] { return incoming->disconnect(); }, true, {" 0012"}, false, incoming},
        {"sensor read", [&] { return sensor->readTempSensor(); }, true, {""}, false, sensor},
        {"GPIO write", [&] { return gpio->writeToGPIO(0x1234); }, true, {" 0034"}, false, gpio},
        {"sensor connect", [&] { return sensor->connect(nullptr); }, false, {}, false, sensor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool result = !c.result;
        const std::vector<std::string> sent = sentBy(c.step, result);
        EXPECT_EQ(c.result, result);
        ASSERT_EQ(c.words.size(), sent.size());
        if (sent.empty()) continue;
        const DspPeerCommandS command = driver_.commands().back();
        const unsigned count = static_cast<unsigned>(command.words.size());
        EXPECT_EQ(header(command.opcode(), *c.resource, count) + c.words[0], sent[0]);
        if (c.withId) {
            EXPECT_EQ(id(c.resource), [&] { char t[8]; snprintf(t, sizeof t, "%04X", command.resourceId); return std::string(t); }());
        }
    }
    // The opcodes of the table, by the cases' order above.
    std::vector<unsigned> opcodes;
    for (const DspPeerCommandS& command : driver_.commands()) opcodes.push_back(command.opcode());
    const std::vector<unsigned> tail(opcodes.end() - 4, opcodes.end());
    EXPECT_EQ((std::vector<unsigned>{0x35, 0x3A, 0x2E, 0x2F}), tail);
}

TEST_F(DspMediaTest, WaveKindsShareTheRegisteredChannelsAndNumberThemAcross)
{
    // Wanted 2, 2 and 6 of 8 registered: kind 13 gets what is left.
    struct {
        K::Values kind;
        std::vector<unsigned short> channels;
    } const kinds[] = {{K::WaveG729G711, {0, 1}}, {K::WaveG729, {2, 3}}, {K::WaveG711, {4, 5, 6, 7}}};
    for (const auto& kind : kinds) {
        std::vector<unsigned short> channels;
        for (CrDspResourceC* resource : data_->getPool(kind.kind).resources) channels.push_back(resource->getChannel());
        EXPECT_EQ(kind.channels, channels) << kind.kind;
    }
    EXPECT_EQ(1u, data_->getPool(K::TempSensor).total);
    EXPECT_EQ(1u, data_->getPool(K::Gpio).total);
    EXPECT_EQ(2u, data_->getPool(K::AnalogModem).total);
}

// A fresh DSP's data, of resource row 0 or 4, with wave kinds wanted 2, 0
// and 3 and five registered channels; the activation words it sent.
class DspWaveCreationTest : public DspDataTest {
protected:
    std::vector<uint16_t> create(bool row4)
    {
        data_->removeResources();
        DspPeerDspS dsp = row4 ? dspdatatest__row4Dsp() : dsppeer__baseplateDsp(dspTestHandle);
        data_.reset(new CrDspDataC(dsp.handle));
        dsp.counts = {{waveChannels, 5}};
        const DspPeerBytes bytes = dsppeer__registration(dsp);
        data_->addRegistration(reinterpret_cast<const DspRegisterRec*>(bytes.data()));
        data_->updateResourceMinType();
        data_->setWanted(K::WaveG729G711, 2);
        data_->setWanted(K::WaveG729, 0);
        data_->setWanted(K::WaveG711, 3);
        data_->setWanted(K::Gpio, 1);
        const size_t from = driver_.commands().size();
        data_->systemInitialisation();
        data_->createResources();
        acknowledgeAll();
        std::vector<uint16_t> activations;
        const std::vector<DspPeerCommandS> commands = driver_.commands();
        for (size_t i = from; i < commands.size(); ++i)
            if (commands[i].opcode() == 4) activations.push_back(commands[i].words.at(0));
        return activations;
    }
};

TEST_F(DspWaveCreationTest, KindsMadeTwoNoneAndThreeTakeChannelsZeroOneAndTwoToFour)
{
    for (bool fpga : {false, true}) {
        SCOPED_TRACE(fpga ? "row 4" : "row 0");
        const std::vector<uint16_t> activations = create(fpga);
        std::vector<unsigned short> channels;
        for (K::Values kind : {K::WaveG729G711, K::WaveG729, K::WaveG711})
            for (CrDspResourceC* resource : data_->getPool(kind).resources) channels.push_back(resource->getChannel());
        EXPECT_EQ((std::vector<unsigned short>{0, 1, 2, 3, 4}), channels);
        for (CrDspResourceC* resource : data_->getPool(K::WaveG711).resources)
            EXPECT_EQ(fpga, dynamic_cast<CrDspFpgaSpiProcessingC*>(resource) != nullptr);
        const bool function12 =
            std::find(activations.begin(), activations.end(), static_cast<uint16_t>(12 << 6 | 5)) != activations.end();
        EXPECT_EQ(!fpga, function12) << "function 12 with the five channels";
    }
}

TEST_F(DspWaveCreationTest, TheFpgaChannelIsSetUpBySignalThroughTheQueueAndReleasedSilently)
{
    create(true);
    auto* channel = allocate<CrDspFpgaSpiProcessingC>(*data_, K::WaveG711);
    ASSERT_NE(nullptr, channel);
    EXPECT_TRUE(channel->disconnect()) << "idle";
    // A command in flight holds the signal back until its acknowledgement.
    driver_.setAcknowledge(0, false);
    auto* gpio = allocate<CrDspGPIOC>(*data_, K::Gpio);
    ASSERT_NE(nullptr, gpio);
    const size_t commands = driver_.commands().size();
    const size_t signals = driver_.eventsOf("signal").size();
    gpio->writeToGPIO(1);
    CrDspSpiConInfoC record = spiRecord(1, 1, 0);
    EXPECT_TRUE(channel->connect(&record));
    ASSERT_TRUE(driver_.waitFor([&] { return driver_.commands().size() > commands; }));
    EXPECT_EQ(signals, driver_.eventsOf("signal").size()) << "queued behind the command";
    data_->acknowledge(driver_.commands().back().token);
    ASSERT_TRUE(driver_.waitFor([&] { return driver_.eventsOf("signal").size() > signals; }));
    const DspPeerBytes setUp = driver_.eventsOf("signal").back().bytes;
    ASSERT_EQ(40u, setUp.size());
    EXPECT_EQ(0x4749u, dsppeer__get<uint32_t>(setUp, 0));
    EXPECT_EQ(channel->getDspId(), setUp[8]);
    EXPECT_EQ(dspTestRow4Handle, dsppeer__get<uint64_t>(setUp, 16));
    EXPECT_EQ(channel->getChannel(), dsppeer__get<uint16_t>(setUp, 24));
    EXPECT_EQ(1, setUp[28]) << "highway";
    EXPECT_EQ(5, setUp[29]) << "slot";
    EXPECT_EQ(1u, dsppeer__get<uint32_t>(setUp, 36)) << "direction";
    const size_t before = driver_.eventsOf("signal").size() + driver_.commands().size();
    EXPECT_TRUE(channel->disconnect());
    EXPECT_FALSE(channel->getConnected());
    EXPECT_EQ(before, driver_.eventsOf("signal").size() + driver_.commands().size()) << "nothing sent";
}

}  // namespace
