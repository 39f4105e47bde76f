#pragma once
// A client's handle of an allocated DSP resource: the resource's address,
// written by the DSP manager while the client waits and cleared by the
// resource when the manager takes it back (hence atomic), and where the
// resource lies, so that the client never reads the manager's objects.

#include <atomic>

class CrDspResourceC;

// Where an allocated resource works: its DSP, DSP slot, channel, the DSP's
// driver process and device handle.
struct CrDspResourcePlaceS {
    unsigned char dspId = 255;
    unsigned short slotId = 0xFFFF;
    unsigned short channel = 0xFFFF;
    unsigned dspProcess = 0;
    unsigned long long dspDevice = 0;
};

class CrDspResourceIdC {
public:
    static constexpr void* invalidId = nullptr;

    CrDspResourceIdC() = default;
    CrDspResourceIdC(CrDspResourceIdC const& other) : myValue(other.myValue.load()), myPlace(other.myPlace) {}
    CrDspResourceIdC& operator=(CrDspResourceIdC const& other)
    {
        if (this == &other) return *this;
        myValue = other.myValue.load();
        myPlace = other.myPlace;
        return *this;
    }

    void setValue(void* value) { myValue = value; }
    CrDspResourceC* getValue() const { return static_cast<CrDspResourceC*>(myValue.load()); }
    void setInvalid() { myValue = invalidId; }
    bool isValid() const { return myValue.load() != invalidId; }

    void setPlace(CrDspResourcePlaceS const& place) { myPlace = place; }
    CrDspResourcePlaceS const& getPlace() const { return myPlace; }

private:
    std::atomic<void*> myValue{invalidId};
    CrDspResourcePlaceS myPlace;
};
