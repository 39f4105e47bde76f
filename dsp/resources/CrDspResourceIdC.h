#pragma once
// A client's handle of an allocated DSP resource: the resource's address,
// written by the DSP manager while the client waits; null when invalid.

class CrDspResourceC;

class CrDspResourceIdC {
public:
    static constexpr void* invalidId = nullptr;

    CrDspResourceIdC() = default;
    CrDspResourceIdC(CrDspResourceIdC const&) = default;
    CrDspResourceIdC& operator=(CrDspResourceIdC const& other)
    {
        if (this != &other) myValue = other.myValue;
        return *this;
    }

    void setValue(void* value) { myValue = value; }
    CrDspResourceC* getValue() const { return static_cast<CrDspResourceC*>(myValue); }
    void setInvalid() { myValue = invalidId; }
    bool isValid() const { return myValue != invalidId; }

private:
    void* myValue = invalidId;
};
