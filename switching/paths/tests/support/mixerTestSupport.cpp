#include "support/mixerTestSupport.h"

#include "support/mixerSteps.h"

#include "CrDspInterfaceC.h"
#include "CrDspWaitingCallers.h"
#include "DspInterfaceRecords.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>

namespace {


bool allocates(unsigned action)
{
    return action == CrDspActionAllocConference || action == CrDspActionAllocCallWaiting ||
           action == CrDspActionAllocIntrusion || action == CrDspActionAllocSimpleConnect;
}

}  // namespace

void MixerTest::SetUp()
{
    PathTest::SetUp();
    if (HasFatalFailure()) return;
    database_ = mixersteps__warnToneDatabase();
    dspPeer_ = std::make_unique<OselRecordingPeerC>(
        "crDspManProc", std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{
                            {DspInterfaceRequestSig, [this](const OselBytes& request) { return serve(request); }}});
    ASSERT_TRUE(database_->start());
    ASSERT_TRUE(dspPeer_->start());
    crDspManProc_ = OsLibDeviceSynchFacadeC::huntWithTmo("crDspManProc", 5000);
    ASSERT_NE(crDspManProc_, 0u);
    caller_ = OsLibDeviceSynchFacadeC::getCurrentPid();
    mixersteps__trace(true);
}

void MixerTest::TearDown()
{
    mixersteps__trace(false);
    PathTest::TearDown();
    dspPeer_.reset();
    database_.reset();
}

OselBytes MixerTest::serve(OselBytes const& bytes)
{
    DspInterfaceRequestRec request;
    memset(&request, 0, sizeof request);
    memcpy(&request, bytes.data(), std::min(bytes.size(), sizeof request));
    std::lock_guard<std::mutex> lock(mutex_);
    const DspAnswerEnu answer = answers_.count(request.action) != 0 ? answers_[request.action] : dspOk;
    // The caller's slots and id are read and written only while it waits.
    CrDspWaitingCallersC::ServingC serving(request.requestNumber, caller_);
    if (!serving.callerWaits()) return {};
    std::string line = std::to_string(unsigned(request.action));
    for (CrConTimeSlotC const* slot : request.timeSlot)
        if (slot != nullptr) line += " " + text(*slot);
    if (request.action == CrDspActionConnectIntrusion) line += " silent=" + std::to_string(unsigned(request.intrusionFlag));
    lines_.push_back(line);
    if (answer == dspSilent) return {};
    const bool done = answer == dspOk;
    if (done && request.resourceId != nullptr) {
        if (allocates(request.action)) request.resourceId->setValue(&resources_[request.action % sizeof resources_]);
        if (request.action == CrDspActionDealloc) request.resourceId->setInvalid();
    }
    serving.served(done ? 0 : 1);
    DspInterfaceReplyRec reply;
    memset(&reply, 0, sizeof reply);
    reply.sigNo = DspInterfaceReplySig;
    reply.result = done ? 0 : 1;
    reply.requestNumber = request.requestNumber;
    reply.resourceId = request.resourceId;
    OselBytes out(sizeof reply);
    memcpy(out.data(), &reply, sizeof reply);
    return out;
}

void MixerTest::dspAnswer(unsigned action, DspAnswerEnu answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[action] = answer;
}

std::vector<std::string> MixerTest::dsp()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
}

std::string MixerTest::text(CrConTimeSlotC const& slot)
{
    if (!slot.isDefined()) return "-";
    const std::string half = slot.nibble() == CrConTimeSlotC::ModeLow    ? ":low"
                             : slot.nibble() == CrConTimeSlotC::ModeHigh ? ":high"
                                                                         : "";
    return std::to_string(unsigned(slot.highway())) + "/" + std::to_string(unsigned(slot.slot())) + half;
}

CrConTimeSlotC MixerTest::toneSlot(CrToneEnum tone) { return mixersteps__toneSlot(tone); }
