#pragma once
// Simple connects copy one time slot into another on one DSP channel, with
// an attenuation; the QIRT7 kind is the same on a QIRT7 module's DSP. A
// G711R channel sends nothing: it is held beside a simple connect that the
// simple DECT connect request pairs with it.

#include "CrDspResourceC.h"
#include "CrDspToneEnums.h"

class CrDspSimpleConnectC : public CrDspResourceC {
public:
    CrDspSimpleConnectC(CrDspDataC* owner, CrDspResourceEnumC const& type);
    explicit CrDspSimpleConnectC(CrDspDataC* owner) : CrDspSimpleConnectC(owner, CrDspResourceEnumC::SimpleConnect) {}

    bool connect(CrDspResourceConInfoC* conInfo) override;
    bool disconnect() override;
    bool reconnect() override;
    void display() const override;

    CrDspResourceIdC* hiddenPartner() override { return &myG711RPartner; }
    CrDspResourceIdC& getG711RChannelResId() { return myG711RPartner; }
    void setG711RChannelResId(CrDspResourceIdC const& id) { myG711RPartner = id; }
    void resetG711RChannelResId() { myG711RPartner.setInvalid(); }

    CrConTimeSlotC const& getReadSlot() const { return myReadSlot; }
    CrConTimeSlotC const& getWriteSlot() const { return myWriteSlot; }

private:
    int myAttenuation = 0;
    CrConTimeSlotC myReadSlot;
    CrConTimeSlotC myWriteSlot;
    CrDspResourceIdC myG711RPartner;
};

class CrDspQIRT7SimpleConnectC : public CrDspSimpleConnectC {
public:
    explicit CrDspQIRT7SimpleConnectC(CrDspDataC* owner)
        : CrDspSimpleConnectC(owner, CrDspResourceEnumC::QIRT7SimpleConnect)
    {
    }
};

class CrDspG711RChannelC : public CrDspResourceC {
public:
    explicit CrDspG711RChannelC(CrDspDataC* owner) : CrDspResourceC(CrDspResourceEnumC::G711RChannel, owner) {}

    bool connect(CrDspResourceConInfoC*) override { return false; }
    bool disconnect() override { return true; }
    bool reconnect() override { return false; }
    void display() const override {}
};
