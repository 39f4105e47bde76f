#include "fakeace.h"

#include "CrAceAnalogC.h"
#include "CrAceAudioPlayerC.h"
#include "CrAceIPMediaProxyC.h"
#include "CrAceIPMediaSwitchC.h"
#include "CrAceIpPhoneC.h"
#include "CrAceIsdnC.h"
#include "CrAceVx3C.h"
#include "CrAcsHooks.h"
#include "CrConChannelEndC.h"
#include "CrConConnPathC.h"
#include "CrConH8mTimeSlotAdminC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

std::mutex settingsMutex;
std::map<unsigned short, FakeAcePortSettingsS> settingsByPort;
unsigned short nextId = 1;

FakeAcePortSettingsS settingsOf(unsigned short portRef)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    auto found = settingsByPort.find(portRef);
    return found == settingsByPort.end() ? FakeAcePortSettingsS() : found->second;
}

void logLine(unsigned short id, char const* format, ...) __attribute__((format(printf, 2, 3)));
void logLine(unsigned short id, char const* format, ...)
{
    // Room for IP details with two whole crypto texts.
    char text[640];
    va_list values;
    va_start(values, format);
    vsnprintf(text, sizeof text, format, values);
    va_end(values);
    printf("ace %u %s\n", unsigned(id), text);
    fflush(stdout);
}

std::string slotText(CrConTimeSlotC const& slot)
{
    char text[32];
    snprintf(text, sizeof text, "%u/%u/%u", unsigned(slot.highway()), unsigned(slot.slot()), unsigned(slot.nibble()));
    return text;
}

std::string endText(CrConChannelEndC const& end)
{
    return "end=" + std::to_string(end.connectionId()) + " rd=" + slotText(end.readTimeSlot()) +
           " wr=" + slotText(end.writeTimeSlot());
}

const unsigned maxStored = 3;

// The IP details a fake is given, on one line.
std::string ipDetails(CrIPInformationC const& info)
{
    char line[480];
    snprintf(line, sizeof line,
             "ok=%d localIp=%x local=%u peer=%x:%u value=%u codec=%u frame=%u update=%u,%u t38dir=%u fop=%d tx=%s rx=%s",
             int(info.routeStatusSuccess), info.localIpAddress, unsigned(info.localUdpPort), info.peerIpAddress,
             unsigned(info.peerUdpPort), info.updateValue, info.codecType, info.frameLength,
             unsigned(info.updatePortRefNr), info.updateChannel, unsigned(info.t38Direction),
             int(info.fopToneDetection), info.txCrypto().c_str(), info.rxCrypto().c_str());
    return line;
}

class FakeAceControlI {
public:
    virtual void allow(bool write, bool read) = 0;

protected:
    ~FakeAceControlI() = default;
};

// Fakes run without localisation files: the built-in cadences of the
// country are there before the first fake's tone state is made.
struct FakeToneRhythmsS {
    FakeToneRhythmsS()
    {
        ArVntCountryEnu country = ArVntCountryUndef;
        char const* name = cracs__hooks().country(country);
        CrToneC::addBuiltInToneRhythms(country, name);
    }
};

// Everything every endpoint kind answers; Kind adds its own calls.
template <typename Kind>
class FakeAceT : private FakeToneRhythmsS, public Kind, public FakeAceControlI {
public:
    // The base gets no port, so it asks neither the system manager nor the
    // port driver; the fake answers its own port.
    FakeAceT(char const* name, CrAceDerivedClassEnu derived, CrAcsTypeEnum kind, SmPortReferenceC const& portRef,
             unsigned channel)
        : FakeToneRhythmsS(), Kind(derived, SmPortReferenceC(), channel, false, false), id_(nextId++), name_(name), portRef_(portRef), channel_(channel), settings_(settingsOf(portRef))
    {
        kind_ = settings_.kind != CrAcsTypeNone ? settings_.kind : kind;
        // A real H8M slot where the administrator runs, so that the tests
        // can count every slot back.
        CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
        CrConErrorC ignored;
        if (settings_.ownTransmitSlot && (admin == nullptr || !admin->allocate(ignored, ownSlot_)))
            ownSlot_ = CrConTimeSlotC(1, 100);
        logLine(id_, "new %s pRef=%u ch=%u", name_, unsigned(static_cast<unsigned short>(portRef_)), channel_);
    }
    ~FakeAceT() override
    {
        for (auto& stored : stored_) *stored = nullptr;
        CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
        if (ownSlot_.isDefined() && admin != nullptr) admin->free(ownSlot_);
        logLine(id_, "deleted");
    }

    void allow(bool write, bool read) override
    {
        settings_.allowWrite = write;
        settings_.allowRead = read;
    }

    unsigned short id() const override { return id_; }
    CrAcsTypeEnum getAcsType() const override { return kind_; }
    bool link(CrConErrorC& result) override
    {
        if (fails("link")) {
            result.setError(CrConErrorC::TooManyLinks);
            logLine(id_, "link refused count=%u", unsigned(this->linkCount()));
            return false;
        }
        if (!Kind::link(result)) {
            logLine(id_, "link refused count=%u", unsigned(this->linkCount()));
            return false;
        }
        logLine(id_, "link count=%u", unsigned(this->linkCount()));
        return true;
    }
    // The count is logged before the last unlink deletes the fake.
    bool unlink(CrConErrorC& result) override
    {
        const unsigned links = this->linkCount();
        if (fails("unlink") || links == 0) {
            result.setError(CrConErrorC::NoLinkToUnlink);
            logLine(id_, "unlink refused count=%u", links);
            return false;
        }
        logLine(id_, "unlink count=%u", links - 1);
        return Kind::unlink(result);
    }
    bool startTone(CrConErrorC& result, CrToneEnum tone) override
    {
        return call(result, "startTone", "tone=%u", unsigned(tone)) && Kind::startTone(result, tone);
    }
    bool stopTone(CrConErrorC& result) override { return call(result, "stopTone") && Kind::stopTone(result); }

    SmPortReferenceC getPortRef() const override { return portRef_; }
    unsigned getBChannel() const override { return channel_; }

    bool setWriteAccess(CrConErrorC& result, unsigned connId, CrConConnPathC*, bool& toConnect) override
    {
        toConnect = settings_.allowWrite;
        return call(result, "setWriteAccess", "conn=%x connect=%d", connId, int(toConnect));
    }
    bool setReadAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect) override
    {
        toConnect = settings_.allowRead;
        const bool taken = call(result, "setReadAccess", "conn=%x connect=%d", connId, int(toConnect));
        if (taken) readPath_ = path;
        return taken;
    }
    void resetWriteAccess(CrConErrorC& result, unsigned connId) override
    {
        call(result, "resetWriteAccess", "conn=%x", connId);
    }
    void resetReadAccess(CrConErrorC& result, unsigned connId) override
    {
        readPath_ = nullptr;
        call(result, "resetReadAccess", "conn=%x", connId);
    }
    bool connectTxTs(CrConErrorC& result, CrConChannelEndC const& end) override
    {
        return call(result, "connectTxTs", "%s", endText(end).c_str());
    }
    bool connectRxTs(CrConErrorC& result, CrConChannelEndC const& end) override
    {
        return call(result, "connectRxTs", "%s", endText(end).c_str());
    }
    bool connectTwoWay(CrConErrorC& result, CrConChannelEndC const& end) override
    {
        return call(result, "connectTwoWay", "%s", endText(end).c_str());
    }
    bool disconnectTxTs(CrConErrorC& result) override { return call(result, "disconnectTxTs"); }
    bool disconnectRxTs(CrConErrorC& result) override { return call(result, "disconnectRxTs"); }
    bool disconnectTwoWay(CrConErrorC& result) override { return call(result, "disconnectTwoWay"); }
    // Its own DSP resources occupy the transmit direction, whoever holds the slot.
    bool isTxDirectionInUse() const override { return settings_.ownTransmitSlot; }
    bool handOverOwnWriteTimeslot(CrConTimeSlotC& slot) override
    {
        if (!ownSlot_.isDefined()) return false;
        slot = ownSlot_;
        ownSlot_.setUndefined();
        logLine(id_, "handOverOwnWriteTimeslot %s", slotText(slot).c_str());
        return true;
    }
    bool setOwnWriteTimeslot(CrConTimeSlotC const& slot) override
    {
        if (ownSlot_.isDefined()) return false;
        ownSlot_ = slot;
        logLine(id_, "setOwnWriteTimeslot %s", slotText(slot).c_str());
        return true;
    }
    void setPartnerType(CrAcsTypeEnum type) override { logLine(id_, "setPartnerType type=%u", unsigned(type)); }
    // The path that holds the read access connects the slot.
    bool setRxTs(CrConTimeSlotC& slot) override
    {
        logLine(id_, "setRxTs %s", slotText(slot).c_str());
        return readPath_ != nullptr && readPath_->setRxTs(this, slot);
    }
    int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override
    {
        highway = settings_.h2mHighway;
        slot = settings_.h2mSlot;
        return settings_.h2mKind;
    }
    bool getH8MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override
    {
        highway = settings_.h8mHighway;
        slot = settings_.h8mSlot;
        return highway != 255 && slot != 255;
    }
    bool getRecordingTimeslots(CrConTimeSlotC&, CrConTimeSlotC&) override { return false; }
    void classCrAceCstore(CrAceC** address, CrAceC* value) override
    {
        if (value == nullptr) {
            for (auto it = stored_.begin(); it != stored_.end(); ++it)
                if (*it == address) {
                    stored_.erase(it);
                    break;
                }
            *address = nullptr;
            return;
        }
        if (stored_.size() >= maxStored) {
            logLine(id_, "store refused");
            return;
        }
        stored_.push_back(address);
        *address = value;
    }

    bool connectTone(CrConErrorC& result, CrConTimeSlotC const&, crDspAttenuationEnum) override
    {
        return call(result, "connectTone");
    }
    bool changeTone(CrConErrorC& result, CrConTimeSlotC const&, crDspAttenuationEnum) override
    {
        return call(result, "changeTone");
    }
    bool disconnectTone(CrConErrorC& result) override { return call(result, "disconnectTone"); }
    bool getToneConnected() override { return this->toneActive(); }

    bool startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign) override
    {
        done = CrConDtmfDone;
        return call(result, "startDtmfSignToTx", "sign=%u", unsigned(sign));
    }
    bool startDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign) override
    {
        done = CrConDtmfDone;
        return call(result, "startDtmfSignToRx", "sign=%u", unsigned(sign));
    }
    bool stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& done) override
    {
        done = CrConDtmfDone;
        return call(result, "stopDtmfSignToTx");
    }
    bool stopDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& done) override
    {
        done = CrConDtmfDone;
        return call(result, "stopDtmfSignToRx");
    }
    bool startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const&, unsigned, ArSigSwitchProcessIdEnu process,
                           SmPortReferenceC const&, unsigned, bool, bool, bool) override
    {
        return call(result, "startDtmfReceiver", "process=%u", unsigned(process));
    }
    bool stopDtmfReceiver(CrConErrorC& result) override { return call(result, "stopDtmfReceiver"); }
    bool restartDtmfReceiver() override { return logged("restartDtmfReceiver"); }
    void treatDecodedDtmfSign(DspToneDecodedRec*) override { logged("treatDecodedDtmfSign"); }
    void treatDetectedRFC4733Event(DspRFC4733EventRec*) override { logged("treatDetectedRFC4733Event"); }
    // With the process the digits would be reported to.
    void treatYagDetectedRFC4733Event(SwitchYagRFC4733DetectionRec const*) override
    {
        logLine(id_, "treatYagDetectedRFC4733Event replyTo=%u", this->myDtmfReceiverRequest.replyProcessId);
    }

    bool changeReceivingTS(CrConErrorC& result, CrConTimeSlotC const&) override
    {
        return call(result, "changeReceivingTS");
    }
    bool startMfTone(CrConErrorC& result, SwitchStartMfToneRec*) override { return call(result, "startMfTone"); }
    bool stopMfTone(CrConErrorC& result) override { return call(result, "stopMfTone"); }
    bool startMfReceiver(CrConErrorC& result, SwitchStartMfToneReceiverRec*) override
    {
        return call(result, "startMfReceiver");
    }
    bool stopMfReceiver(CrConErrorC& result) override { return call(result, "stopMfReceiver"); }
    bool allocFskDemodulator(CrConErrorC& result, SwitchFskDemodulatorRec*) override
    {
        return call(result, "allocFskDemodulator");
    }
    bool allocFskModulator(CrConErrorC& result, SwitchFskModulatorRec*) override
    {
        return call(result, "allocFskModulator");
    }
    bool dualToneAlertSigStartJob(CrConErrorC& result, SwitchDualToneAlertSigRec*) override
    {
        return call(result, "dualToneAlertSigStartJob");
    }
    bool allocCongestionToneDetector(CrConErrorC& result, SwitchCongestionToneDetRec*) override
    {
        return call(result, "allocCongestionToneDetector");
    }
    bool allocDualToneReceiver(CrConErrorC& result, SwitchDualToneReceiverRec*) override
    {
        return call(result, "allocDualToneReceiver");
    }
    bool startRecording(CrConErrorC& result, SigRec*) override { return call(result, "startRecording"); }
    bool stopRecording(CrConErrorC& result) override { return call(result, "stopRecording"); }
    bool configureIP(CrConErrorC& result, CrIPInformationC const& info) override
    {
        return call(result, "configureIP", "%s", ipDetails(info).c_str());
    }
    bool updateIP(CrConErrorC& result, CrIPInformationC const& info, ArMedDirectionEnu direction) override
    {
        return call(result, "updateIP", "direction=%u %s", unsigned(direction), ipDetails(info).c_str());
    }

    bool setConnectionType(CrConErrorC& result, ConnectionEnum type) override
    {
        return call(result, "setConnectionType", "type=%u", unsigned(type));
    }
    bool startMute(CrConErrorC& result) override { return call(result, "startMute"); }
    bool stopMute(CrConErrorC& result) override { return call(result, "stopMute"); }
    bool isMuteActive() const override { return settings_.muted; }
    bool t38FaxToneDetConnected() const override { return false; }
    void conferenceWithAnalogSubOrTwoTrunks(bool a, bool b) override
    {
        logLine(id_, "conferenceWithAnalogSubOrTwoTrunks %d %d", int(a), int(b));
    }
    void restoreAceAnalogConnectionState() override { logged("restoreAceAnalogConnectionState"); }

    CrAceC* getPeerAceP() override { return peer_; }
    void setPeerAceP(CrAceC* peer) override
    {
        peer_ = peer;
        logLine(id_, "setPeerAceP peer=%u", peer != nullptr ? unsigned(peer->id()) : 0u);
    }
    void resetPeerAceP() override
    {
        peer_ = nullptr;
        logged("resetPeerAceP");
    }

    void display() const override
    {
        char text[80];
        snprintf(text, sizeof text, "    fake %s id:%u links:%u", name_, unsigned(id_), unsigned(this->linkCount()));
        CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
    }

protected:
    // Logs the call; a failing call leaves error 44 in the result.
    bool call(CrConErrorC& result, char const* name, char const* format = nullptr, ...)
        __attribute__((format(printf, 4, 5)))
    {
        char details[560] = "";
        if (format != nullptr) {
            va_list values;
            va_start(values, format);
            vsnprintf(details, sizeof details, format, values);
            va_end(values);
        }
        const bool failing = fails(name);
        logLine(id_, "%s%s%s%s", name, details[0] != '\0' ? " " : "", details, failing ? " failed" : "");
        if (failing) result.setError(CrConErrorC::InternalError);
        return !failing;
    }
    bool logged(char const* name)
    {
        logLine(id_, "%s", name);
        return !fails(name);
    }
    bool fails(char const* name) const
    {
        std::istringstream names(settings_.failing);
        std::string one;
        while (names >> one)
            if (one == name) return true;
        return false;
    }

    unsigned short id_;
    char const* name_;
    CrAcsTypeEnum kind_;
    SmPortReferenceC portRef_;
    unsigned channel_;
    FakeAcePortSettingsS settings_;
    CrAceC* peer_ = nullptr;
    std::vector<CrAceC**> stored_;
    CrConTimeSlotC ownSlot_;
    CrConConnPathC* readPath_ = nullptr;
};

class FakeAnalog : public FakeAceT<CrAceAnalogC> {
public:
    FakeAnalog(SmPortReferenceC const& portRef, char const* name) : FakeAceT(name, CrAceAnalog, CrAcsTypeAnalogSubscriber, portRef, 0) {}
    void setCountry(unsigned char country) override { logLine(id_, "setCountry %u", unsigned(country)); }
    bool treatAnalogInfo(SwitchObjectAnalogRec*) override { return logged("treatAnalogInfo"); }
    bool allocDtmfRec(CrConErrorC& result, SwitchObjectAnalogRec*) override { return call(result, "allocDtmfRec"); }
    bool allocDialToneRec(SwitchDialToneDetS*) override { return logged("allocDialToneRec"); }
    bool allocDtmfTrans(SwitchObjectAnalogRec*) override { return logged("allocDtmfTrans"); }
    bool treatFskMsgSent(CrConErrorC& result, bool) override { return call(result, "treatFskMsgSent"); }
    void dualToneAlertSigTmoExpired(SwitchDualToneAlertSigTmoRec*) override { logged("dualToneAlertSigTmoExpired"); }
    bool terminalFskPacketStart(CrConErrorC& result, SwitchAnalogTerminalFskPacketRec*) override
    {
        return call(result, "terminalFskPacketStart");
    }
    void terminalFskPacketStop() override { logged("terminalFskPacketStop"); }
    void terminalFskPacketTmoExpired(SwitchTerminalFskPacketTmoRec*, bool& done) override
    {
        done = true;
        logged("terminalFskPacketTmoExpired");
    }
    void terminalFskPacketFskMsgSent() override { logged("terminalFskPacketFskMsgSent"); }
    bool isTerminalFskPacketRunningAutonomous() const override { return fails("autonomousFskPacket"); }
    bool congestionToneDecoded(SigRec*) override { return logged("congestionToneDecoded"); }
};

template <typename Kind>
class FakePlain : public FakeAceT<Kind> {
public:
    using FakeAceT<Kind>::FakeAceT;
};

class FakeIpPhone : public FakeAceT<CrAceIpPhoneC> {
public:
    using FakeAceT::FakeAceT;
    CrAceC* getRtpAce() const override { return rtp_; }
    bool hasRtpAce() const override { return settings_.withRtpAce || rtp_ != nullptr; }
    SmPortReferenceC getRtpPortRef() const override { return rtpPortRef_; }
    unsigned getRtpBChannel() const override { return rtpChannel_; }
    void setRtpAce(CrAceC* rtpAce, SmPortReferenceC const& portRef, unsigned channel) override
    {
        rtp_ = rtpAce;
        rtpPortRef_ = portRef;
        rtpChannel_ = channel;
        if (rtpAce != nullptr) rtpAce->setPeerAceP(this);
        logLine(id_, "setRtpAce pRef=%u ch=%u", unsigned(static_cast<unsigned short>(portRef)), channel);
    }
    void setIpPhoneIpInfo(CrIPInformationC const& info) override
    {
        logLine(id_, "setIpPhoneIpInfo %s", ipDetails(info).c_str());
    }
    bool rfc2833Supported() const override { return settings_.telephoneEvents; }
    // The phone plays each digit itself at once.
    bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone) override
    {
        outcome = CrConDtmfDone;
        return call(result, "startDtmfSign", "sign=%u", unsigned(tone));
    }
    bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome) override
    {
        outcome = CrConDtmfDone;
        return call(result, "stopDtmfSign");
    }

private:
    CrAceC* rtp_ = nullptr;
    SmPortReferenceC rtpPortRef_;
    unsigned rtpChannel_ = 0;
};

class FakeAudioPlayer : public FakeAceT<CrAceAudioPlayerC> {
public:
    using FakeAceT::FakeAceT;
    bool audioPlayerPlay(CrConErrorC& r, AudioPlayerPlayFileReqRec*) override { return call(r, "audioPlayerPlay"); }
    bool audioPlayerStopPlay(CrConErrorC& r, AudioPlayerStopPlayRec*) override { return call(r, "audioPlayerStopPlay"); }
    bool audioPlayerRecord(CrConErrorC& r, AudioPlayerRecordFileReqRec*) override
    {
        return call(r, "audioPlayerRecord");
    }
    bool audioPlayerStopRecord(CrConErrorC& r, AudioPlayerStopRecordRec*) override
    {
        return call(r, "audioPlayerStopRecord");
    }
    bool wavePlayerSentCodecType(CrConErrorC& r, WavePlayerCodecTypeRec*) override
    {
        return call(r, "wavePlayerSentCodecType");
    }
    bool wavePlayerPlayed(CrConErrorC& r, WavePlayerPlayedRec*) override { return call(r, "wavePlayerPlayed"); }
    bool wavePlayerRecorded(CrConErrorC& r, WavePlayerRecordedRec*) override { return call(r, "wavePlayerRecorded"); }
    bool audioPlayerStartMusicOnHold(CrConErrorC& r, AudioPlayerStartMusicOnHoldRec*) override
    {
        return call(r, "audioPlayerStartMusicOnHold");
    }
    bool audioPlayerStopMusicOnHold(CrConErrorC& r, AudioPlayerStopPlayRec*) override
    {
        return call(r, "audioPlayerStopMusicOnHold");
    }
};

}  // namespace

void fakeace__setPort(unsigned short portRef, FakeAcePortSettingsS const& settings)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    settingsByPort[portRef] = settings;
}

void fakeace__allow(CrAceC* ace, bool write, bool read)
{
    if (auto* fake = dynamic_cast<FakeAceControlI*>(ace)) fake->allow(write, read);
}

bool fakeace__command(std::string const& line)
{
    std::istringstream words(line);
    std::string word;
    unsigned portRef = 0;
    if (!(words >> word) || word != "port" || !(words >> portRef)) return false;
    FakeAcePortSettingsS settings;
    while (words >> word) {
        const size_t equals = word.find('=');
        if (equals == std::string::npos) return false;
        const std::string name = word.substr(0, equals);
        const std::string value = word.substr(equals + 1);
        if (name == "kind") settings.kind = static_cast<CrAcsTypeEnum>(std::stoul(value));
        else if (name == "write") settings.allowWrite = value == "1";
        else if (name == "read") settings.allowRead = value == "1";
        else if (name == "own") settings.ownTransmitSlot = value == "1";
        else if (name == "rtp") settings.withRtpAce = value == "1";
        else if (name == "real") settings.real = value == "1";
        else if (name == "tel") settings.telephoneEvents = value == "1";
        else if (name == "fail") {
            settings.failing = value;
            for (char& c : settings.failing)
                if (c == ',') c = ' ';
        } else
            return false;
    }
    fakeace__setPort(static_cast<unsigned short>(portRef), settings);
    return true;
}

CrAceAnalogC* FakeAceFactoryC::createAnalog(SmPortReferenceC const& portRef)
{
    if (settingsOf(static_cast<unsigned short>(portRef)).real) return CrAceFactoryC::createAnalog(portRef);
    return new FakeAnalog(portRef, "Analog");
}
CrAceAnalogC* FakeAceFactoryC::createAnalog(SmPortReferenceC const& portRef, SmCountryEnum country)
{
    if (settingsOf(static_cast<unsigned short>(portRef)).real) return CrAceFactoryC::createAnalog(portRef, country);
    auto* ace = new FakeAnalog(portRef, "Analog");
    ace->setCountry(country);
    return ace;
}
CrAceIsdnC* FakeAceFactoryC::createIsdn(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country)
{
    if (settingsOf(static_cast<unsigned short>(portRef)).real) return CrAceFactoryC::createIsdn(portRef, channel, country);
    return new FakePlain<CrAceIsdnC>("Isdn", CrAceIsdn, CrAcsTypeNone, portRef, channel);
}
CrAceVx3C* FakeAceFactoryC::createVx3(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country,
                                      bool dectSync, bool second)
{
    if (settingsOf(static_cast<unsigned short>(portRef)).real)
        return CrAceFactoryC::createVx3(portRef, channel, country, dectSync, second);
    return new FakePlain<CrAceVx3C>(dectSync ? (second ? "Vx3 dectSync second" : "Vx3 dectSync") : "Vx3",
                                    CrAceVx3, CrAcsTypeNone, portRef, channel);
}
CrAceIpPhoneC* FakeAceFactoryC::createIpPhone(SmPortReferenceC const& portRef, unsigned channel,
                                              CrAceProtocolEnum protocol, SmCountryEnum)
{
    return new FakeIpPhone(protocol == CrAceProtocol1 ? "IpPhone 1" : "IpPhone 2", CrAceIpPhone, CrAcsTypeIpPhone, portRef,
                           channel);
}
CrAceIPMediaSwitchC* FakeAceFactoryC::createIPMediaSwitch(SmPortReferenceC const& portRef, unsigned channel)
{
    if (settingsOf(static_cast<unsigned short>(portRef)).real) return CrAceFactoryC::createIPMediaSwitch(portRef, channel);
    return new FakePlain<CrAceIPMediaSwitchC>("IPMediaSwitch", CrAceIpMediaSwitch, CrAcsTypeIPMediaSwitch, portRef, channel);
}
CrAceC* FakeAceFactoryC::createIPMediaProxy(SmPortReferenceC const& portRef, unsigned channel)
{
    if (settingsOf(static_cast<unsigned short>(portRef)).real)
        return CrAceFactoryC::createIPMediaProxy(portRef, channel);
    return new FakePlain<CrAceC>("IPMediaProxy", CrAceIpMediaProxy, CrAcsTypeIPMediaProxy, portRef, channel);
}
CrAceAudioPlayerC* FakeAceFactoryC::createAudioPlayer(SmPortReferenceC const& portRef, unsigned channel)
{
    if (settingsOf(static_cast<unsigned short>(portRef)).real) return CrAceFactoryC::createAudioPlayer(portRef, channel);
    return new FakeAudioPlayer("AudioPlayer", CrAceAudioPlayerVX3, CrAcsTypeAudioPlayer, portRef, channel);
}
