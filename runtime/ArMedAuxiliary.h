#pragma once
// Auxiliary media settings of an IP call leg: telephone events after RFC
// 4733, comfort noise, voice activity detection, fax and modem pass-through
// and RTCP handling, with their 32-byte signal form.

#include "SignalT.h"

class ArMedAuxiliary {
public:
    enum RtcpHandling : unsigned int {
        RtcpUndef = 0,
        RtcpNone = 1,
        RtcpToPeerPort = 2,
        RtcpXr = 3,  // with extended reports to a separate address and port
    };

    static constexpr unsigned telEventListSize = 10;

    struct Raw {
        Raw();

        SignalT<bool> telEventSupported;
        unsigned char unused1;
        SignalT<unsigned short> telEventPayloadType;
        char telEventList[telEventListSize];
        SignalT<bool> comfortNoise;
        SignalT<bool> voiceActivityDetection;
        SignalT<bool> faxModemPassthrough;
        unsigned char unused2[3];
        SignalT<RtcpHandling> rtcpHandling;
        SignalT<unsigned int> rtcpIpAddr;
        SignalT<unsigned short> rtcpPort;
        SignalT<unsigned short> rtcpInterval;
    };

    ArMedAuxiliary();
    ArMedAuxiliary(ArMedAuxiliary const& other);
    ArMedAuxiliary& operator=(ArMedAuxiliary const& other);
    bool operator==(ArMedAuxiliary const& other) const;

    void clear();
    void setUndef();

    // A list longer than 9 characters is replaced by "0-15".
    void setTelEventPayloadType(unsigned short payloadType, char const* list);
    void setTelEventPayloadType(unsigned short payloadType);
    bool isTelEventSupported() const { return telEventState_ == telEventsSupported; }
    unsigned short getTelEventPayloadType() const { return telEventPayloadType_; }
    char const* getTelEventInfo() const { return telEventList_; }

    void setComfortNoise(bool on) { comfortNoise_ = on; }
    bool isComfortNoiseEnabled() const { return comfortNoise_; }
    void setVoiceActivityDetection(bool on) { voiceActivityDetection_ = on; }
    bool isVoiceActivityDetectionEnabled() const { return voiceActivityDetection_; }
    void setFaxModemPassthrough(bool on) { faxModemPassthrough_ = on; }
    bool isFaxModemPassthrough() const { return faxModemPassthrough_; }
    void setRtcpSupport(RtcpHandling handling) { rtcpHandling_ = handling; }
    RtcpHandling getRtcpSupport() const { return rtcpHandling_; }
    void setRtcpIPAddr(unsigned int address) { rtcpIpAddr_ = address; }
    unsigned int getRtcpIPAddr() const { return rtcpIpAddr_; }
    void setRtcpPort(unsigned short port) { rtcpPort_ = port; }
    unsigned short getRtcpPort() const { return rtcpPort_; }
    void setRtcpInterval(unsigned short interval) { rtcpInterval_ = interval; }
    unsigned short getRtcpInterval() const { return rtcpInterval_; }

    void toRawFormat(Raw& raw) const;
    // Takes the telephone events only when the signal form says supported.
    void fromRawFormat(Raw const& raw);

    // One line of at most 79 characters in a buffer of the calling thread,
    // valid until the thread's next call.
    char const* toStr() const;

private:
    enum TelEventState : unsigned int { telEventsUndef = 0, telEventsNone = 1, telEventsSupported = 2 };

    void setTelEventList(char const* list);

    TelEventState telEventState_;
    unsigned short telEventPayloadType_;
    char telEventList_[telEventListSize];
    bool comfortNoise_;
    bool voiceActivityDetection_;
    bool faxModemPassthrough_;
    RtcpHandling rtcpHandling_;
    unsigned int rtcpIpAddr_;  // host order
    unsigned short rtcpPort_;
    unsigned short rtcpInterval_;
};
