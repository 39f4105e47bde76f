#include "CrConErrorC.h"

namespace {

const char illegal[] = "<illegal>";

char const* const errorTexts[] = {
    "An invalid Connection Id was received for ",
    "The connection Id was not found for ",
    "An invalid B Channel was received for ",
    "An Invalid Object Id was received for ",
    "Both Object Ids received were invalid for ",
    "The Object could not be found, the Object Id was received for ",
    "The Object Id was already in use for ",
    "The Object Id was already shared for ",
    "The given Port and B Channel are already used for ",
    "An invalid Tone was received for ",
    "An invalid DTMF digit was received for ",
    "An invalid Port type was received for ",
    "An invalid Port Reference was received for ",
    "An invalid Port was received for ",
    "An invalid Text was received for ",
    "An invalid Process Id was received for ",
    "An invalid Timeslot was received for ",
    "The connection List in CrSwiMgrC is corrupted for ",
    "Too many ObjIds linked with switch object for ",
    "Attempt to unlink ObjId from switch object which has no ObjId for ",
    "No entries in the connection table are available for ",
    "No Conference resources are available for ",
    "No Tone Generator resources are available for ",
    "No Tone Detector resources are available for ",
    "No Dial Tone Detector resources are available for ",
    "No Call Waiting resources are available for ",
    "No Intrusion resources are available for ",
    "No Courtesy Play resources are available for ",
    "No Courtesy Record resources are available for ",
    "No ADPCM - PCM convertors are available for ",
    "No DECT Processing resources are available for ",
    "No Handsfree (AEC) resources are available for ",
    "No ADPCM Timeslots are available for ",
    "No PCM Timeslots are available for ",
    "Attempting to convert between incompatible connection types for ",
    "A feature was attempted which is not allowed for the terminal type for ",
    "A feature was attempted which is not allowed for the connection type for ",
    "No route available for ",
    "No route info available for ",
    "No BcsRef available for ",
    "Could not implement ",
    "Wrong state for ",
    "Timeout expired in response to ",
    "Link Handler Failure for ",
    "Something went wrong with internal switching data for ",
    "Unknown signal minor was received for ",
    "Unknown error for ",
    "Illegal Wave file format for ",
    nullptr,
    "Unspecified codec and/or frame length for ",
    "An error occured in the DSP management for ",
    nullptr,
    "Faild to start a feature. The port type says which one ",
    "Faild to stop a feature. The port type says which one ",
    "Faild to disconnect a feature. The port type says which one ",
    "Failed to open file ",
    "Failed to close file ",
    "Failed to write data ",
    "Failed to remove file ",
};

char const* const requestNames[] = {
    "ObjectAlloc", "ObjectShare", "ObjectFree", "ObjectSetBChannelInfo", "ObjectConfigureIP",
    "CreateOneWay", "StartTwoWay", "StartOneWay", "CreateTwoWay", "CreateConference",
    "CreateAnnouncement", "AddToConnection", "RemoveFromConnection", "DeleteConnection", "StartCallWaiting",
    "StopCallWaiting", "StartIntrusion", "StopIntrusion", "StartHold", "StartExternalHold",
    "RetrieveFromHold", "RetrieveFromExternalHold", "StartHandsfree", "StopHandsfree", "StartTone",
    "StopTone", "Activate", "Deactivate", "Analog", "AllocDtmfRec",
    "AllocDialToneRec", "AllocDtmfTrans", "TransmitDtmfDigit", "StartMute", "StopMute",
    "StartCourtesyRecording", "StopCourtesyRecording", "StartDeletingText", "StopDeletingText",
    "TerminalHandsfreeOn", "TerminalHandsfreeOff", "StartDtmfReceiver", "StopDtmfReceiver", "ChangeReceiveTs",
    "StartDtmf", "StopDtmf", "AudioPlayerPlayFile", "AudioPlayerRecordFile", "FskDemodulator",
    "FskModulator", "DualToneAlertSigGen", "CongestionToneDetector", "DualToneReceiver",
    "AnalgModemUpdateDisconnnect", "CallRecorder", "StartMfTone", "StopMfTone", "StartMfToneReceiver",
    "StopMfToneReceiver", "UndefinedRequest",
};

const unsigned errorCount = sizeof errorTexts / sizeof errorTexts[0];
const unsigned requestCount = sizeof requestNames / sizeof requestNames[0];
static_assert(requestCount == 60, "requests 0 to 59");

char const* errorText(unsigned error)
{
    if (error == CrConErrorC::NoError) return "No Errors detected for ";
    if (error >= errorCount || errorTexts[error] == nullptr) return illegal;
    return errorTexts[error];
}

}  // namespace

CrConErrorC& CrConErrorC::operator=(CrConErrorS const& in)
{
    myError = SwitchingError(unsigned(in.error));
    myRequest = SwitchingRequest(unsigned(in.request));
    myRollback = in.rollback;
    myConnType = ConnectionEnum(unsigned(in.connType));
    myTermType = TerminalTypeEnum(unsigned(in.termType));
    myConnId = in.connId;
    myObjId1 = in.objId1;
    myObjId2 = in.objId2;
    myPortRef1 = SmPortReferenceC(in.portRef1);
    myChannel1 = in.channel1;
    myPortRef2 = SmPortReferenceC(in.portRef2);
    myChannel2 = in.channel2;
    myTone = CrToneEnum(unsigned(in.tone));
    myAuxOctet1 = in.auxOctet1;
    myPortType = SmPortInterfaceTypeC(in.portType);
    myPortNr = HdPrtPortNrC(in.portNr);
    myAuxWord = in.auxWord;
    myAuxOctet2 = in.auxOctet2;
    myTimeslot = in.timeslot;
    myNodeId = ArNodeIdC(in.nodeId);
    myCmdState = CrConnExecStateEnum(unsigned(in.cmdState));
    return *this;
}

void CrConErrorC::setConErrorReply(CrConErrorS& out, CrConErrorC const& in)
{
    out.error = unsigned(in.myError);
    out.request = unsigned(in.myRequest);
    out.rollback = in.myRollback;
    out.connType = unsigned(in.myConnType);
    out.termType = unsigned(in.myTermType);
    out.connId = in.myConnId;
    out.objId1 = in.myObjId1;
    out.objId2 = in.myObjId2;
    out.portRef1 = static_cast<unsigned short>(in.myPortRef1);
    out.channel1 = in.myChannel1;
    out.portRef2 = static_cast<unsigned short>(in.myPortRef2);
    out.channel2 = in.myChannel2;
    out.tone = unsigned(in.myTone);
    out.auxOctet1 = in.myAuxOctet1;
    out.portType = in.myPortType;
    out.portNr = static_cast<unsigned short>(in.myPortNr);
    out.auxWord = in.myAuxWord;
    out.auxOctet2 = in.myAuxOctet2;
    in.myTimeslot.toBaseType(out.timeslot);
    out.nodeId = static_cast<unsigned short>(in.myNodeId);
    out.cmdState = unsigned(in.myCmdState);
}

HeapStr& CrConErrorC::toStr(HeapStr& str) const
{
    str = errorText(myError);
    str.append(unsigned(myRequest) < requestCount ? requestNames[myRequest] : illegal);
    return str;
}
