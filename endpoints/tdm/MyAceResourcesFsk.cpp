// The endpoint's FSK receiver and sender. The sender's text goes either as
// it is or as a caller-identification message in multiple data message
// format (ETSI EN 300 659-3, Bellcore GR-30): type 0x80, the message
// length, one calling-line-identity parameter, the checksum.

#include "MyAceResourcesC.h"

#include "CrAcsHooks.h"
#include "CrAcsTrace.h"
#include "SwitchFskModulatorRec.h"

#include "ArLibCrc.h"
#include "CrDspInterfaceC.h"

#include <vector>

namespace {

using Texts = MyAceResourcesC::TextsS;

const Texts receiverTexts = {"Failed to start FSK Receiver, Could not allocate DSP resources",
                             "Failed to start FSK Receiver, Could not connect DSP resource",
                             "Failed to stop FSK Receive, could not disconnect DSP resource",
                             "Failed to stop FSK Receive, could not deallocate DSP resource"};
const Texts senderTexts = {"Failed to start FSK Transmitter, Could not allocate DSP resources",
                           "Failed to start FSK Transmitter, Could not connect DSP resource",
                           "Failed to stop FSK Transmitter, could not disconnect DSP resource",
                           "Failed to stop FSK Transmitter, could not deallocate DSP resource"};

const unsigned char callerIdMessage = 0x80;
const unsigned char callingLineIdentity = 0x02;
// The most data one packet takes: its message length is a single byte.
const unsigned maxPacketData = 250;

std::vector<unsigned char> fskData(SwitchFskModulatorRec const& request)
{
    const unsigned length = request.textLength;
    auto const* text = reinterpret_cast<unsigned char const*>(request.text);
    if (!request.flag2) return std::vector<unsigned char>(text, text + length);
    std::vector<unsigned char> packet = {callerIdMessage, static_cast<unsigned char>(length + 2), callingLineIdentity,
                                         static_cast<unsigned char>(length)};
    packet.insert(packet.end(), text, text + length);
    packet.push_back(0);
    arLibCrcCalculateCrc(packet.data(), static_cast<unsigned>(packet.size() - 1));
    return packet;
}

}  // namespace

bool MyAceResourcesC::connectFskDemodulator(CrConTimeSlotC const& ts, unsigned int ownerProcess,
                                            CrDspFskHookStateEnum hookState)
{
    return connect(
        myFskDemodulator, [](CrDspResourceIdC& id) { return crdsp__interface().allocFskDemodulator(id); },
        [&](CrDspResourceIdC const& id) {
            return crdsp__interface().connectFskDemodulator(id, ts, ownerProcess, myPortRef, myBChannel, hookState);
        },
        receiverTexts);
}

void MyAceResourcesC::disconnectFskDemodulator()
{
    disconnect(myFskDemodulator, [](CrDspResourceIdC const& id) { return crdsp__interface().disconnectFskDemodulator(id); },
               receiverTexts);
}

bool MyAceResourcesC::connectFskModulator(CrConTimeSlotC const& ts, SwitchFskModulatorRec const* request)
{
    if (myFskModulator.isValid()) return true;
    if (request->flag2 && request->textLength > maxPacketData) {
        error("Failed to start FSK Transmitter, more than 250 bytes for one packet");
        return false;
    }
    return connect(
        myFskModulator, [](CrDspResourceIdC& id) { return crdsp__interface().allocFskSender(id); },
        [&](CrDspResourceIdC const& id) {
            const unsigned owner = request->container ? unsigned(request->origin) : cracs__hooks().switchingProcess();
            const std::vector<unsigned char> data = fskData(*request);
            CrDspFskFrequencyEnum frequency = CrDspFskV23;
            if (!cracs__hooks().fskSignalIsV23()) {
                frequency = CrDspFskBell202;
                cracs__aceNote(0, "Connect Bell202 FSK modulator");
            }
            return crdsp__interface().connectFskSender(id, ts, owner, myPortRef, myBChannel,
                                          static_cast<unsigned short>(data.size()), data.data(),
                                          request->hookState, frequency);
        },
        senderTexts);
}

void MyAceResourcesC::disconnectFskModulator()
{
    disconnect(myFskModulator, [](CrDspResourceIdC const& id) { return crdsp__interface().disconnectFskSender(id); }, senderTexts);
}
