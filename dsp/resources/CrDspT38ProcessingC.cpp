#include "CrDspT38ProcessingC.h"

#include "CrDspConInfo.h"
#include "CrDspSlotWords.h"
#include "CrDspTrace.h"

namespace {

const unsigned short t38Function = 17;

struct RateS {
    unsigned bitRate;
    unsigned short code;
};

const RateS rates[] = {{2400, 0}, {4800, 1}, {7200, 4}, {9600, 5}, {12000, 6}};
const unsigned short fastestRate = 7;

}  // namespace

CrDspT38ProcessingC::CrDspT38ProcessingC(CrDspDataC* owner)
    : CrDspIpMediaProcessingC(CrDspResourceEnumC::T38Processing, owner)
{
}

void CrDspT38ProcessingC::resetParameters()
{
    myFillBitRemoval = false;
    myRateManagement = 0;
    myMaxBitRate = 7;
    myMaxBuffer = 200;
    myMaxDatagram = 72;
    myUdpErrorCorrection = 0;
    myPortRef.setUndef();
    myBChannel = 0;
}

bool CrDspT38ProcessingC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspIPMediaConInfoC*>(conInfo);
    if (record == nullptr) return false;
    ArMedT38ParameterS const& t38 = record->mediaParameters.t38Parameters;
    myOutputSlot = record->outputSlot;
    myInputSlot = record->inputSlot;
    myFillBitRemoval = t38.t38FaxFillBitRemoval;
    myRateManagement = t38.t38FaxRateManagement;
    myMaxBitRate = t38.t38MaxBitRate;
    myMaxBuffer = static_cast<unsigned short>(static_cast<long long>(t38.t38FaxMaxBuffer));
    myMaxDatagram = static_cast<unsigned short>(static_cast<long long>(t38.t38FaxMaxDatagram));
    myUdpErrorCorrection = t38.t38FaxUdpEC;
    myPortRef = record->portReference;
    myBChannel = record->bChannel;
    return CrDspResourceC::connect(conInfo);
}

unsigned short CrDspT38ProcessingC::rateWord() const
{
    unsigned short word = fastestRate;
    for (RateS const& rate : rates)
        if (rate.bitRate == myMaxBitRate) word = rate.code;
    if (myRateManagement == 1) word |= 0x40;
    if (myFillBitRemoval) word |= 0x80;
    return static_cast<unsigned short>(word | 0x8000);
}

bool CrDspT38ProcessingC::reconnect()
{
    if (!getConnected()) return false;
    if (crDspTracing()) DISPLAY("ResId %3d, T.38 Processing reconnection", getId());
    allocSig();
    unsigned short buffer = myMaxBuffer;
    if (myUdpErrorCorrection == 1) buffer |= 0x2000;
    if (myUdpErrorCorrection == 2) buffer |= 0x400;
    const unsigned short words[7] = {
        t38Function, crDspByteWord(myOutputSlot), crDspByteWord(myInputSlot), rateWord(), myMaxDatagram, buffer, 0};
    writeCommand(opcodeSetUp, words, 7, &myOutputSlot);
    if (crDspTracing()) {
        DISPLAY("ResId %3d, T.38 connection, Channel %2ld", getId(), static_cast<long>(getChannel()));
        tracePcmOutIn();
        DISPLAY("<-----");
    }
    return sendCommand();
}

bool CrDspT38ProcessingC::disconnect()
{
    if (!getConnected()) return true;
    const bool sent = release(t38Function, false, "ResId %3d, T.38 disconnection, Channel %2ld");
    resetParameters();
    setConnected(false);
    return sent;
}

void CrDspT38ProcessingC::display() const
{
    displayChannel("-----------------------------T.38 Processing-----------------------------------");
}
