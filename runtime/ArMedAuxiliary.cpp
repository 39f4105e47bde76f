#include "ArMedAuxiliary.h"

#include "ArBoundsChecked.h"

#include <cstddef>
#include <cstring>

static_assert(sizeof(ArMedAuxiliary::Raw) == 32 && offsetof(ArMedAuxiliary::Raw, telEventList) == 4 &&
                  offsetof(ArMedAuxiliary::Raw, comfortNoise) == 14 &&
                  offsetof(ArMedAuxiliary::Raw, rtcpHandling) == 20 &&
                  offsetof(ArMedAuxiliary::Raw, rtcpPort) == 28,
              "signal form of the auxiliary settings");

namespace {
constexpr unsigned short noPayloadType = 0xFFFF;
constexpr char allEvents[] = "0-15";
}  // namespace

ArMedAuxiliary::Raw::Raw()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    telEventSupported = false;
    telEventPayloadType = noPayloadType;
    comfortNoise = false;
    voiceActivityDetection = false;
    faxModemPassthrough = false;
    rtcpHandling = RtcpNone;
}

ArMedAuxiliary::ArMedAuxiliary()
{
    clear();
}

ArMedAuxiliary::ArMedAuxiliary(ArMedAuxiliary const& other)
{
    *this = other;
}

ArMedAuxiliary& ArMedAuxiliary::operator=(ArMedAuxiliary const& other)
{
    telEventState_ = other.telEventState_;
    telEventPayloadType_ = other.telEventPayloadType_;
    setTelEventList(other.telEventList_);
    comfortNoise_ = other.comfortNoise_;
    voiceActivityDetection_ = other.voiceActivityDetection_;
    faxModemPassthrough_ = other.faxModemPassthrough_;
    rtcpHandling_ = other.rtcpHandling_;
    rtcpIpAddr_ = other.rtcpIpAddr_;
    rtcpPort_ = other.rtcpPort_;
    rtcpInterval_ = other.rtcpInterval_;
    return *this;
}

bool ArMedAuxiliary::operator==(ArMedAuxiliary const& other) const
{
    return telEventState_ == other.telEventState_ && telEventPayloadType_ == other.telEventPayloadType_ &&
           std::strncmp(telEventList_, other.telEventList_, telEventListSize) == 0 &&
           comfortNoise_ == other.comfortNoise_ && voiceActivityDetection_ == other.voiceActivityDetection_ &&
           faxModemPassthrough_ == other.faxModemPassthrough_ && rtcpHandling_ == other.rtcpHandling_ &&
           rtcpIpAddr_ == other.rtcpIpAddr_ && rtcpPort_ == other.rtcpPort_ &&
           rtcpInterval_ == other.rtcpInterval_;
}

void ArMedAuxiliary::clear()
{
    setUndef();
    telEventState_ = telEventsNone;
    rtcpHandling_ = RtcpNone;
    rtcpIpAddr_ = 1;
}

void ArMedAuxiliary::setUndef()
{
    telEventState_ = telEventsUndef;
    telEventPayloadType_ = noPayloadType;
    std::memset(telEventList_, 0, sizeof telEventList_);
    comfortNoise_ = false;
    voiceActivityDetection_ = false;
    faxModemPassthrough_ = false;
    rtcpHandling_ = RtcpUndef;
    rtcpIpAddr_ = 0;
    rtcpPort_ = 0;
    rtcpInterval_ = 0;
}

// The list may lack its NUL (a signal form from outside): at most the field is read.
void ArMedAuxiliary::setTelEventList(char const* list)
{
    std::size_t const length = strnlen_s(list, telEventListSize);
    std::memset(telEventList_, 0, sizeof telEventList_);
    if (length >= telEventListSize)
        std::memcpy(telEventList_, allEvents, sizeof allEvents);
    else if (length != 0)
        std::memcpy(telEventList_, list, length);
}

void ArMedAuxiliary::setTelEventPayloadType(unsigned short payloadType, char const* list)
{
    telEventState_ = telEventsSupported;
    telEventPayloadType_ = payloadType;
    setTelEventList(list);
}

void ArMedAuxiliary::setTelEventPayloadType(unsigned short payloadType)
{
    setTelEventPayloadType(payloadType, allEvents);
}

void ArMedAuxiliary::toRawFormat(Raw& raw) const
{
    raw.telEventSupported = isTelEventSupported();
    raw.telEventPayloadType = telEventPayloadType_;
    std::memcpy(raw.telEventList, telEventList_, sizeof raw.telEventList);
    raw.comfortNoise = comfortNoise_;
    raw.voiceActivityDetection = voiceActivityDetection_;
    raw.faxModemPassthrough = faxModemPassthrough_;
    raw.rtcpHandling = rtcpHandling_;
    raw.rtcpIpAddr = rtcpIpAddr_;
    raw.rtcpPort = rtcpPort_;
    raw.rtcpInterval = rtcpInterval_;
}

void ArMedAuxiliary::fromRawFormat(Raw const& raw)
{
    if (raw.telEventSupported)
        setTelEventPayloadType(raw.telEventPayloadType, raw.telEventList);
    comfortNoise_ = raw.comfortNoise;
    voiceActivityDetection_ = raw.voiceActivityDetection;
    faxModemPassthrough_ = raw.faxModemPassthrough;
    rtcpHandling_ = raw.rtcpHandling;
    rtcpIpAddr_ = raw.rtcpIpAddr;
    rtcpPort_ = raw.rtcpPort;
    rtcpInterval_ = raw.rtcpInterval;
}

char const* ArMedAuxiliary::toStr() const
{
    char telEvents[8];
    switch (telEventState_) {
    case telEventsUndef: snprintf_s(telEvents, sizeof telEvents, "Undef"); break;
    case telEventsNone: snprintf_s(telEvents, sizeof telEvents, "None"); break;
    case telEventsSupported: snprintf_s(telEvents, sizeof telEvents, "%3d", telEventPayloadType_); break;
    default: snprintf_s(telEvents, sizeof telEvents, "???"); break;
    }
    char rtcp[40];
    switch (rtcpHandling_) {
    case RtcpUndef: snprintf_s(rtcp, sizeof rtcp, "Undef"); break;
    case RtcpNone: snprintf_s(rtcp, sizeof rtcp, "None"); break;
    case RtcpToPeerPort: snprintf_s(rtcp, sizeof rtcp, "%5d", rtcpPort_); break;
    case RtcpXr:
        snprintf_s(rtcp, sizeof rtcp, "%5d XR: %u.%u.%u.%u", rtcpPort_, rtcpIpAddr_ >> 24,
                   (rtcpIpAddr_ >> 16) & 0xFF, (rtcpIpAddr_ >> 8) & 0xFF, rtcpIpAddr_ & 0xFF);
        break;
    default: snprintf_s(rtcp, sizeof rtcp, "???"); break;
    }
    thread_local char line[80];
    snprintf_s(line, sizeof line, "Tel. events: %s, CN: %s, VAD: %s, RTCP: %s", telEvents,
               comfortNoise_ ? "Y" : "N", voiceActivityDetection_ ? "Y" : "N", rtcp);
    return line;
}
