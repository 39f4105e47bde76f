#include "CrDspRtpProcessingC.h"

#include "CrDspConInfo.h"
#include "CrDspSlotWords.h"
#include "CrDspSrtpKeys.h"
#include "CrDspTrace.h"

namespace {

const unsigned opcodeUpdateRtp = 0x31;
const unsigned short rtpFunction = 11;
const unsigned short defaultEventPayload = 101;

struct CodecWordsS {
    unsigned short bits;
    unsigned short payloadType;
};

CodecWordsS codecWords(ArMedCodecType codec)
{
    switch (static_cast<unsigned char>(codec)) {
    case ArMedCodecType::Undef:
    case ArMedCodecType::G711a: return {0x2000, 8};
    case ArMedCodecType::G711u: return {0xA000, 0};
    case ArMedCodecType::G729: return {0x6000, 18};
    default: return {0, 0};
    }
}

unsigned short tailBits(SmRtpLecTailLengthC tail) { return static_cast<unsigned short>((tail & 7) * 0x2000); }

}  // namespace

CrDspRtpProcessingC::CrDspRtpProcessingC(CrDspDataC* owner, CrDspResourceEnumC const& type)
    : CrDspIpMediaProcessingC(type, owner)
{
}

bool CrDspRtpProcessingC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspIPMediaConInfoC*>(conInfo);
    if (record == nullptr) return false;
    CrIPInformationC const& media = record->mediaParameters;
    CrDspSrtpKeysC keys;
    const CrDspSrtpKeysC::ResultEnu keyed =
        keys.decode(media.txCryptoText, media.rxCryptoText, CrIPInformationC::cryptoTextSize);
    if (keyed == CrDspSrtpKeysC::BadSendKey || keyed == CrDspSrtpKeysC::BadReceiveKey) {
        if (crDspTracing())
            DISPLAY(keyed == CrDspSrtpKeysC::BadSendKey ? "ResId %3d, Warning: Wrong encryption key length, Channel %2ld"
                                                        : "ResId %3d, Warning: Wrong decryption key length, Channel %2ld",
                    getId(), static_cast<long>(getChannel()));
        return false;
    }
    myInputSlot = record->inputSlot;
    myOutputSlot = record->outputSlot;
    myValueWord = record->valueWord;
    myCodec = ArMedCodecType(static_cast<unsigned char>(media.codecType));
    myFrameLength = media.frameLength;
    myTelEventPayloadType = media.auxiliary.telEventPayloadType;
    myTelEvents = media.auxiliary.telEventSupported;
    myRtpOption = record->rtpOption;
    myVad = media.auxiliary.voiceActivityDetection;
    myPassthrough = media.auxiliary.faxModemPassthrough;
    myCryptoSuite = keys.suite();
    myLecTailLength = record->lecTailLength;
    myPortRef = record->portReference;
    myBChannel = record->bChannel;
    myProcessId = record->owner.ownerProcess;
    mySignalId1 = record->owner.signalId1;
    mySignalId2 = record->owner.signalId2;
    if (myCryptoSuite != ArMedCryptoSuiteUnknown) keys.send(*this);
    return CrDspResourceC::connect(conInfo);
}

bool CrDspRtpProcessingC::sendUpdate(unsigned short valueWord)
{
    allocSig();
    const unsigned short words[2] = {valueWord, myRtpDtmfCtrlWord};
    writeCommand(opcodeUpdateRtp, words, 2);
    return sendCommand();
}

unsigned short CrDspRtpProcessingC::codecWord() const
{
    unsigned short word = static_cast<unsigned short>(codecWords(myCodec).bits | (myFrameLength & 0xFF));
    if (myTelEvents) word |= 0x400;
    if (myVad) word |= 0x80;
    return word;
}

unsigned short CrDspRtpProcessingC::payloadWord() const
{
    unsigned short word = codecWords(myCodec).payloadType;
    if (myCryptoSuite == ArMedCryptoSuiteUnknown) return word;
    word |= 0x100;
    if (myCryptoSuite == ArMedAesCm128HmacSha180) word |= 0x800;
    if (myCryptoSuite == ArMedAesCm128HmacSha132) word |= 0x400;
    return word;
}

unsigned short CrDspRtpProcessingC::eventWord() const
{
    const unsigned short payload = myTelEventPayloadType == 0xFFFF ? defaultEventPayload : myTelEventPayloadType;
    return static_cast<unsigned short>(payload | ((myRtpOption * 128) & 0x180));
}

bool CrDspRtpProcessingC::reconnect()
{
    if (!getConnected()) return false;
    unsigned short updateWord = static_cast<unsigned short>(myValueWord | tailBits(myLecTailLength));
    if (myPassthrough) updateWord |= 2;
    if (crDspTracing())
        DISPLAY("ResId %3d: RTP Update, Value - 0x%04lx, Tail length: %dms", getId(), static_cast<long>(updateWord),
                32 << myLecTailLength);
    sendUpdate(updateWord);
    if (crDspTracing()) DISPLAY("ResId %3d, RTP Processing reconnection", getId());
    allocSig();
    const unsigned short media = codecWord();
    const unsigned short words[7] = {rtpFunction,
                                     crDspExternalByteWord(myOutputSlot),
                                     crDspExternalByteWord(myInputSlot),
                                     media,
                                     media,
                                     payloadWord(),
                                     eventWord()};
    writeCommand(opcodeSetUp, words, 7, &myOutputSlot);
    if (crDspTracing()) traceSetUp();
    return sendCommand();
}

void CrDspRtpProcessingC::traceSetUp() const
{
    const long channel = getChannel();
    if (myCryptoSuite == ArMedCryptoSuiteUnknown) {
        DISPLAY("ResId %3d, RTP connection, Channel %2ld", getId(), channel);
    } else {
        DISPLAY("ResId %3d, Secure RTP connection, Channel %2ld", getId(), channel);
        if (myCryptoSuite == ArMedAesCm128HmacSha180)
            DISPLAY("ResId %3d, Srtp auth tag length: 80", getId());
        else if (myCryptoSuite == ArMedAesCm128HmacSha132)
            DISPLAY("ResId %3d, Srtp auth tag length: 32", getId());
        else
            DISPLAY("ResId %3d, Error: Srtp auth tag length out of range", getId());
    }
    tracePcmOutIn();
    DISPLAY("<-----");
}

bool CrDspRtpProcessingC::update(unsigned short value, crDspToneEnum tone, CrDspRtpDtmfDirEnum direction)
{
    if (!getConnected()) return false;
    myValueWord = static_cast<unsigned short>(value | tailBits(myLecTailLength));
    if (crDspTracing()) DISPLAY("ResId %3d: RTP Update, Value - 0x%04lx", getId(), static_cast<long>(myValueWord));
    const bool stop = tone == crDspToneNone;
    if (direction == CrDspRtpDtmfToTdm) {
        if (stop)
            myRtpDtmfCtrlWord &= 0xFF00;
        else
            myRtpDtmfCtrlWord |= static_cast<unsigned short>((tone + 0x80) & 0xFF);
        if (crDspTracing())
            DISPLAY(stop ? "ResId %3d: RTP Update, stop sending DTMF to TDM" : "ResId %3d: RTP Update, send DTMF to TDM",
                    getId());
    } else if (direction == CrDspRtpDtmfToNetwork) {
        if (stop)
            myRtpDtmfCtrlWord &= 0x00FF;
        else
            myRtpDtmfCtrlWord |= static_cast<unsigned short>(tone * 256 + 0x8000);
        if (crDspTracing())
            DISPLAY(stop ? "ResId %3d: RTP Update, stop sending DTMF to network"
                         : "ResId %3d: RTP Update, send DTMF to network",
                    getId());
    }
    return sendUpdate(myValueWord);
}

bool CrDspRtpProcessingC::disconnect()
{
    if (!getConnected()) return true;
    const bool sent = release(rtpFunction, true, "ResId %3d, RTP disconnection, Channel %2ld");
    myValueWord = 0x8000;
    myTelEventPayloadType = defaultEventPayload;
    myTelEvents = false;
    myRtpOption = 0;
    myVad = false;
    setConnected(false);
    if (myRtpDtmfCtrlWord != 0) {
        if (crDspTracing())
            DISPLAY("ResId %3d, RTP Channel %2ld: myRtpDtmfCtrlWord != 0 when disconnecting", getId(),
                    static_cast<long>(getChannel()));
        myRtpDtmfCtrlWord = 0;
    }
    return sent;
}

void CrDspRtpProcessingC::display() const
{
    if (displayChannel("-----------------------------RTP Processing------------------------------------"))
        sendToDspMon("Param %04x", myValueWord);
}
