#include "DlTypFlowControlC.h"

void DlTypFlowControlC::incrLevel(unsigned int n)
{
    myLevel += n;
    if (myLevel >= myHighMark)
        myBlocked = true;
}

bool DlTypFlowControlC::decrLevel(unsigned int n)
{
    if (n > myLevel)
        return false;
    myLevel -= n;
    if (myBlocked && myLevel <= myLowMark)
        myBlocked = false;
    return true;
}

void DlTypFlowControlC::reset()
{
    myLevel = 0;
    myBlocked = false;
}
