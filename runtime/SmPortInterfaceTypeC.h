#pragma once
// Kind of a port's interface, with its name table.

#include "HeapStr.h"

class SmPortInterfaceTypeC {
public:
    enum Values : unsigned char {
        ACD = 0,
        AnalogS = 1,
        AnalogT = 2,
        BasicS = 3,
        BasicT = 4,
        Courtesy = 5,
        Dect = 6,
        DoorIntercom = 7,
        Ethernet = 8,
        HdlcTerminalAdaptor = 9,
        IPInterface = 10,
        MusicSource = 11,
        Fladix = 12,
        AudioPlayer = 13,
        PrimaryT2 = 14,
        PrimaryT2Cas = 15,
        Broadcast = 16,
        FladixIP = 17,
        VirtSubsPort = 18,
        Relay = 19,
        SipSubs = 20,
        SipTrunk = 21,
        Rtp = 22,
        PstnOverflow = 23,
        DectSynch = 24,
        FskSender = 25,
        AnalogModem = 26,
        Yag = 27,
        ZUTE = 28,
        MediaServer = 29,
        PrimaryT2T1 = 30,
        MediaProxy = 31,
        Undef = 32,
    };

    constexpr SmPortInterfaceTypeC() : value_(Undef) {}
    constexpr SmPortInterfaceTypeC(Values value) : value_(value) {}
    constexpr SmPortInterfaceTypeC(unsigned char value) : value_(value) {}

    operator unsigned char() const { return value_; }
    bool isUndef() const { return value_ == Undef; }

    // The name; "<illegal-value>" and false for a value above Undef.
    bool toStr(HeapStr& out) const;
    // Takes the value whose name equals the text exactly.
    bool fromStr(String const& text);

    SmPortInterfaceTypeC& operator++(int)
    {
        if (value_ < MediaProxy)
            ++value_;
        return *this;
    }

private:
    unsigned char value_;
};
