#include "program/dspIpMediaCalls.h"

#include "program/dspCallArgs.h"
#include "CrConTimeSlotC.h"
#include "CrDspInterfaceC.h"
#include "CrIPInformationC.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using dspCallArgs::number;
constexpr auto slotOf = dspCallArgs::dottedSlot;

void cryptoText(std::istream& in, char (&out)[CrIPInformationC::cryptoTextSize])
{
    std::string word;
    in >> word;
    if (word == "-") word.clear();
    std::replace(word.begin(), word.end(), '~', ' ');
    snprintf(out, sizeof out, "%s", word.c_str());
}

}  // namespace

bool dspIpMediaCall(std::string const& op, std::istream& in, CrDspResourceIdC& id, bool& handled, std::string& extra)
{
    handled = true;
    CrDspInterfaceC& dsp = *CrDspInterfaceC::getInstance();
    if (op == "allocIpMedia") {
        const auto codec = ArMedCodecType(static_cast<unsigned char>(number(in)));
        return dsp.allocIpMedia(id, codec, number(in) != 0);
    }
    if (op == "connectIpMedia") {
        const CrConTimeSlotC in1 = slotOf(in);
        const CrConTimeSlotC out1 = slotOf(in);
        CrIPInformationC info;
        info.codecType = static_cast<unsigned>(number(in));
        info.frameLength = 20;
        info.auxiliary.telEventSupported = true;
        cryptoText(in, info.txCryptoText);
        cryptoText(in, info.rxCryptoText);
        unsigned short slot = 0, channel = 0;
        unsigned char dspId = 0;
        const bool done = dsp.connectIpMedia(id, in1, out1, slot, dspId, channel, info, 0, SmPortReferenceC(0x55), 1);
        char text[80];
        snprintf(text, sizeof text, " slot=%u dspId=%u ipChannel=%u", slot, dspId, channel);
        extra = text;
        return done;
    }
    if (op == "rtpUpdate") {
        const auto value = static_cast<unsigned short>(number(in));
        const auto tone = crDspToneEnum(number(in));
        return dsp.rtpUpdate(id, value, tone, static_cast<CrDspRtpDtmfDirEnum>(number(in)));
    }
    if (op == "disconnectIpMedia") return dsp.disconnectIpMedia(id);
    handled = false;
    return false;
}
