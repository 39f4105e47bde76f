#pragma once
// The places that hold a pointer to a mixer. A mixer that goes while
// holders are still registered nulls their pointers, so a surviving path
// finds its mixer gone instead of dangling.

class CrAcmPtr2PtrC {
public:
    CrAcmPtr2PtrC();
    ~CrAcmPtr2PtrC();
    CrAcmPtr2PtrC(CrAcmPtr2PtrC const&) = delete;
    CrAcmPtr2PtrC& operator=(CrAcmPtr2PtrC const&) = delete;

    // The label names the holder's class; it is not kept.
    void setPtr2Ptr1(char const* label, void** holder);
    void clrPtr2Ptr1(char const* label, void** holder);

    int numOfPtr2Ptr() const { return myNumOfPtr2Ptr; }
    int sizeOfPtr2Ptr() const { return mySizeOfPtr2Ptr; }
    void** const* ptr2Ptr() const { return myPtr2Ptr; }

private:
    int myNumOfPtr2Ptr = 0;
    int mySizeOfPtr2Ptr = 4;
    void*** myPtr2Ptr;
};

// 'E' 20000 of the mixers and their paths (node 65535).
void crAcmReport(unsigned code, unsigned p1, unsigned p2 = 0, unsigned p3 = 0);
