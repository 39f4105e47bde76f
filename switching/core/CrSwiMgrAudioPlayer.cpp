// The audio player's requests and the wave player's reports on the switch
// object of their port and channel: on this node the audio player endpoint
// takes them, another node's object gets the request passed on.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrSwiSwiObjC.h"
#include "CrSwiSwiObjContainerC.h"
#include "SwitchObjectRecords.h"

#include "AudioPlayerRecords.h"
#include "CrAceAudioPlayerC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "CrWplSignals.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using PortS = CrSwiMgrC::PortS;
using AudioCallT = std::function<bool(CrAceAudioPlayerC&, CrConErrorC&)>;

const SwitchMonSwiMgrEnu noRecord = SwitchMonSwiMgrEnu(0);
const unsigned char playerPortType = 13;
const unsigned char audioPlayerCountry = 55;
const unsigned originAt = 16;

// The texts and trace records of one audio player request.
struct AudioRequestS {
    SwitchMonSwiMgrEnu first;
    SwitchMonSwiMgrEnu passedOn;
    SwitchMonSwiMgrEnu done;
    char const* notFound;
    char const* noAce;
    char const* failed;
    char const* sendFailed;
    // The copy for another node names the request's sender as origin.
    bool withSender;
};

void recordPlayer(SwitchMonSwiMgrEnu kind, unsigned a, unsigned b, unsigned c = 0)
{
    if (kind != noRecord && CrSwiMgrC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(kind, a, b, c, 0, 0, 0);
}

CrAceAudioPlayerC* audioPlayerOf(CrSwiSwiObjC const* object)
{
    return dynamic_cast<CrAceAudioPlayerC*>(object->getAcePtr());
}

// Port reference at 10 and channel at 12, as every request of the family
// has them.
PortS portOf(void const* request)
{
    auto const* head = static_cast<AudioPlayerStopPlayRec const*>(request);
    return PortS{SmPortReferenceC(head->portRef), head->channel};
}

bool audioRequest(CrSwiMgrC const& manager, CrConErrorC& result, SigRec* request, AudioRequestS const& texts,
                  AudioCallT const& call)
{
    const PortS port = portOf(request);
    const unsigned short portRef = port.portRef;
    recordPlayer(texts.first, portRef, port.channel);
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object, texts.notFound)) return false;
    if (!object->getLocal()) {
        auto* copy = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(&request)));
        if (copy == nullptr) return false;
        reinterpret_cast<AudioPlayerStopPlayRec*>(copy)->flag = false;
        if (texts.withSender) {
            const SignalT<unsigned> sender(OsLibDeviceSynchFacadeC::sender(&request));
            memcpy(reinterpret_cast<unsigned char*>(copy) + originAt, &sender, sizeof sender);
        }
        recordPlayer(texts.passedOn, static_cast<unsigned short>(object->getNodeId()), portRef, port.channel);
        if (manager.sendSigToRemoteNode(result, copy, object->getNodeId())) return true;
        crswi__mgrText("%s", texts.sendFailed);
        return false;
    }
    CrAceAudioPlayerC* ace = audioPlayerOf(object);
    if (ace == nullptr) {
        crswi__portText(texts.noAce, port);
        return false;
    }
    if (!call(*ace, result)) {
        crswi__mgrText("%s", texts.failed);
        return false;
    }
    recordPlayer(texts.done, portRef, port.channel);
    return true;
}

// A wave player report goes to the audio player whether its object is
// local or not.
bool waveReport(CrConErrorC& result, WavePlayerResultRec const* report, SwitchMonSwiMgrEnu first,
                char const* const texts[3], AudioCallT const& call)
{
    const PortS port{SmPortReferenceC(report->portRef), unsigned(report->channel)};
    recordPlayer(first, static_cast<unsigned short>(port.portRef), port.channel);
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object, texts[0])) return false;
    CrAceAudioPlayerC* ace = audioPlayerOf(object);
    if (ace == nullptr) {
        crswi__portText(texts[1], port);
        return false;
    }
    if (call(*ace, result)) return true;
    crswi__mgrText("%s", texts[2]);
    return false;
}

}  // namespace

bool CrSwiMgrC::audioPlayerPlay(CrConErrorC& result, AudioPlayerPlayFileReqRec* request)
{
    static const AudioRequestS texts{noRecord,
                                     SwitchMonSwiMgrEnu(51),
                                     SwitchMonSwiMgrEnu(49),
                                     "Audio player play aborted, switch object not found, pRef:%03u,",
                                     "Audio player play aborted, ACE not found, pRef:%03u,",
                                     "Audio player play failed",
                                     "AudioPlayerPlayRemote failed",
                                     true};
    return audioRequest(*this, result, reinterpret_cast<SigRec*>(request), texts,
                        [request](CrAceAudioPlayerC& ace, CrConErrorC& r) { return ace.audioPlayerPlay(r, request); });
}

bool CrSwiMgrC::audioPlayerRecord(CrConErrorC& result, AudioPlayerRecordFileReqRec* request)
{
    static const AudioRequestS texts{SwitchMonSwiMgrRecording,
                                     SwitchMonSwiMgrEnu(52),
                                     noRecord,
                                     "Audio player record aborted, switch object not found, pRef:%03u,",
                                     "Audio player record aborted, ACE not found, pRef:%03u,",
                                     "Audio player record failed",
                                     "AudioPlayerRecordRemote failed",
                                     true};
    return audioRequest(*this, result, reinterpret_cast<SigRec*>(request), texts,
                        [request](CrAceAudioPlayerC& ace, CrConErrorC& r) { return ace.audioPlayerRecord(r, request); });
}

bool CrSwiMgrC::audioPlayerStopPlay(CrConErrorC& result, AudioPlayerStopPlayRec* request)
{
    static const AudioRequestS texts{noRecord,
                                     SwitchMonSwiMgrEnu(55),
                                     SwitchMonSwiMgrEnu(53),
                                     "Audio player stop play aborted, switch object not found, pRef:%03u,",
                                     "Audio player stop play aborted, ACE not found, pRef:%03u,",
                                     "Audio player stop play failed",
                                     "AudioPlayerStopPlayRemote failed",
                                     false};
    return audioRequest(*this, result, reinterpret_cast<SigRec*>(request), texts,
                        [request](CrAceAudioPlayerC& ace, CrConErrorC& r) { return ace.audioPlayerStopPlay(r, request); });
}

bool CrSwiMgrC::audioPlayerStopRecord(CrConErrorC& result, AudioPlayerStopRecordRec* request)
{
    static const AudioRequestS texts{noRecord,
                                     SwitchMonSwiMgrEnu(56),
                                     SwitchMonSwiMgrEnu(54),
                                     "Audio player stop record aborted, switch object not found, pRef:%03u,",
                                     "Audio player stop record aborted, ACE not found, pRef:%03u,",
                                     "Audio player stop record failed",
                                     "AudioPlayerStopRecordRemote failed",
                                     false};
    return audioRequest(*this, result, reinterpret_cast<SigRec*>(request), texts,
                        [request](CrAceAudioPlayerC& ace, CrConErrorC& r) {
                            return ace.audioPlayerStopRecord(r, request);
                        });
}

bool CrSwiMgrC::audioPlayerStartMusicOnHold(CrConErrorC& result, AudioPlayerStartMusicOnHoldRec* request)
{
    const PortS port{SmPortReferenceC(request->portRef), unsigned(request->channel)};
    CrSwiSwiObjContainerC& registry = CrSwiSwiObjContainerC::getInstance();
    if (registry.findSwitchObject(port.portRef, port.channel) != nullptr) {
        crswi__mgrText("AudioPlayerStartMuiscOnHold failed");
        return false;
    }
    allocateSwitchObject(result, port.portRef, port.channel, SmPortInterfaceTypeC(playerPortType),
                         SmCountryEnum(audioPlayerCountry), SwitchPortParamUnion{}, nullptr, false);
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object,
                           "Audio player start music on hold aborted, switch object not found, pRef:%03u,"))
        return false;
    if (!object->getLocal()) {
        crswi__mgrText("AudioPlayerStartMuiscOnHold failed");
        return true;
    }
    CrAceAudioPlayerC* ace = audioPlayerOf(object);
    if (ace == nullptr) {
        crswi__portText("AudioPlayerStartMusicOnHold aborted, ACE not found, pRef:%03u,", port);
        return false;
    }
    if (!ace->audioPlayerStartMusicOnHold(result, request)) {
        crswi__mgrText("AudioPlayerStartMusicOnHold failed");
        // The object made for the start goes, so that a later start can make it again.
        CrConErrorC scratch;
        freeSwitchObject(scratch, port.portRef, port.channel);
        return false;
    }
    recordPlayer(SwitchMonSwiMgrEnu(59), static_cast<unsigned short>(port.portRef), port.channel);
    return true;
}

bool CrSwiMgrC::audioPlayerStopMusicOnHold(CrConErrorC& result, AudioPlayerStopPlayRec* request)
{
    const PortS port = portOf(request);
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object,
                           "Audio stop music on hold aborted, switch object not found, pRef:%03u,"))
        return false;
    if (!object->getLocal()) {
        crswi__mgrText("AudioPlayerStopMuiscOnHold failed");
        return true;
    }
    CrAceAudioPlayerC* ace = audioPlayerOf(object);
    if (ace == nullptr) {
        crswi__portText("AudioPlayerStopMusicOnHold aborted, ACE not found, pRef:%03u,", port);
        return false;
    }
    if (!ace->audioPlayerStopMusicOnHold(result, request)) {
        crswi__mgrText("AudioPlayerStopMusicOnHold failed");
        return false;
    }
    recordPlayer(SwitchMonSwiMgrEnu(60), static_cast<unsigned short>(port.portRef), port.channel);
    freeSwitchObject(result, port.portRef, port.channel);
    return true;
}

bool CrSwiMgrC::wavePlayerSentCodecType(CrConErrorC& result, WavePlayerCodecTypeRec* report) const
{
    static char const* const texts[3] = {
        "Audio player gets codec type aborted, switch object not found, pRef:%03u,",
        "Audio player gets codec type aborted, ACE not found, pRef:%03u,", "Audio player gets codec type failed"};
    return waveReport(result, report, SwitchMonSwiMgrEnu(57), texts, [report](CrAceAudioPlayerC& ace, CrConErrorC& r) {
        return ace.wavePlayerSentCodecType(r, report);
    });
}

bool CrSwiMgrC::wavePlayerPlayed(CrConErrorC& result, WavePlayerPlayedRec* report) const
{
    static char const* const texts[3] = {
        "Audio player wave player played aborted, switch object not found, pRef:%03u,",
        "Audio player wave player played aborted, ACE not found, pRef:%03u,",
        "Audio player wave player played failed"};
    if (!waveReport(result, report, SwitchMonSwiMgrEnu(58), texts,
                    [report](CrAceAudioPlayerC& ace, CrConErrorC& r) { return ace.wavePlayerPlayed(r, report); }))
        return false;
    if (unsigned(report->value) != CrWplResultIllegalFormat) return true;
    crswi__mgrText("Failed to play wave file: wrong file format");
    return false;
}

bool CrSwiMgrC::wavePlayerRecorded(CrConErrorC& result, WavePlayerRecordedRec* report) const
{
    static char const* const texts[3] = {
        "Audio player wave player recorded aborted, switch object not found, pRef:%03u,",
        "Audio player wave player recorded aborted, ACE not found, pRef:%03u,",
        "Audio player wave player recorded failed"};
    return waveReport(result, report, noRecord, texts, [report](CrAceAudioPlayerC& ace, CrConErrorC& r) {
        return ace.wavePlayerRecorded(r, report);
    });
}
