#include "program/dspMediaCalls.h"

#include "program/dspCallArgs.h"
#include "CrConTimeSlotC.h"
#include "CrDspInterfaceC.h"

namespace {

using dspCallArgs::number;
constexpr auto slotOf = dspCallArgs::slotPair;

SmPortReferenceC portOf(std::istream& in) { return SmPortReferenceC(static_cast<unsigned short>(number(in))); }

}  // namespace

bool dspMediaCall(std::string const& op, std::istream& in, CrDspResourceIdC& id, bool& handled, long& value)
{
    CrDspInterfaceC& dsp = *CrDspInterfaceC::getInstance();
    handled = true;
    if (op == "allocWaveFilePlayer") return dsp.allocWaveFilePlayer(id, number(in));
    if (op == "allocWaveFileRecorder") return dsp.allocWaveFileRecorder(id, number(in));
    if (op == "allocCallRecorder") return dsp.allocCallRecorder(id);
    if (op == "allocFskDemodulator") return dsp.allocFskDemodulator(id);
    if (op == "allocFskSender") return dsp.allocFskSender(id);
    if (op == "allocAnalogModem") return dsp.allocAnalogModem(id);
    if (op == "disconnectWaveFilePlayer") return dsp.disconnectWaveFilePlayer(id);
    if (op == "disconnectAndDeallocWaveFileRecorder") return dsp.disconnectAndDeallocWaveFileRecorder(id);
    if (op == "disconnectFskDemodulator") return dsp.disconnectFskDemodulator(id);
    if (op == "disconnectFskSender") return dsp.disconnectFskSender(id);
    if (op == "disconnectAnalogModem") return dsp.disconnectAnalogModem(id);
    if (op == "updateDisconnectV42") return dsp.updateDisconnectV42(id);
    if (op == "readTemperatureSensor") return dsp.readTemperatureSensor(id, number(in));
    if (op == "writeToGPIO") return dsp.writeToGPIO(static_cast<unsigned short>(number(in)));
    if (op == "readTemperature") {
        unsigned short reading = 0;
        const bool read = dsp.readTemperatureSensor(reading);
        if (read) value = reading;
        return read;
    }
    if (op == "connectWaveFilePlayer") {
        const CrConTimeSlotC slot = slotOf(in);
        const SmPortReferenceC port = portOf(in);
        const unsigned short word = static_cast<unsigned short>(number(in));
        const unsigned codec = number(in);
        return dsp.connectWaveFilePlayer(id, slot, port, word, codec, static_cast<unsigned char>(number(in)));
    }
    if (op == "connectWaveFileRecorder") {
        const CrConTimeSlotC slot = slotOf(in);
        const SmPortReferenceC port = portOf(in);
        const unsigned short word = static_cast<unsigned short>(number(in));
        return dsp.connectWaveFileRecorder(id, slot, port, word, number(in));
    }
    if (op == "connectFskDemodulator") {
        const CrConTimeSlotC slot = slotOf(in);
        const unsigned owner = number(in), id1 = number(in), id2 = number(in);
        return dsp.connectFskDemodulator(id, slot, owner, id1, id2, number(in));
    }
    if (op == "connectFskSender") {
        // The message is the rest of the line's last word.
        const CrConTimeSlotC slot = slotOf(in);
        const unsigned owner = number(in), id1 = number(in), id2 = number(in);
        const unsigned hook = number(in), frequency = number(in);
        std::string message;
        in >> message;
        return dsp.connectFskSender(id, slot, owner, id1, id2, static_cast<unsigned short>(message.size()),
                                    reinterpret_cast<unsigned char const*>(message.data()), hook, frequency);
    }
    if (op == "connectAnalogModem") {
        const CrConTimeSlotC output = slotOf(in);
        const CrConTimeSlotC input = slotOf(in);
        return dsp.connectAnalogModem(id, output, input, number(in) != 0);
    }
    handled = false;
    return false;
}
