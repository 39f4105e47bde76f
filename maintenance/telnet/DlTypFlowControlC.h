#pragma once
// Byte level of an output queue between two marks: blocked at the high
// mark, free again at the low one, so a producer can pace itself.

class DlTypFlowControlC {
public:
    DlTypFlowControlC(unsigned int lowMark, unsigned int highMark)
        : myHighMark(highMark), myLowMark(lowMark), myLevel(0), myBlocked(false)
    {
    }

    void incrLevel(unsigned int n);
    // False, and nothing changes, when n exceeds the level.
    bool decrLevel(unsigned int n);
    void reset();
    void setHighWaterMark(unsigned int mark) { myHighMark = mark; }
    void setLowWaterMark(unsigned int mark) { myLowMark = mark; }
    bool isBlocked() const { return myBlocked; }
    unsigned int getLevel() const { return myLevel; }

private:
    unsigned int myHighMark;
    unsigned int myLowMark;
    unsigned int myLevel;
    bool myBlocked;
};
