#include "CrMonTracerManagerC.h"

#include "CrMonSwitchMonC.h"
#include "CrMonTraceLevels.h"

CrMonTracerManagerC* crMonTracerManager = nullptr;

namespace {

MaMonTracerNamesS CrSwiMonTracerNames[CrMonTracerManagerC::channelCount] = {
    {"", "Info/Error"}, {"", "SwiMgr"}, {"", "ConMgr"}, {"", "Conns"},  {"", "ACE"},
    {"", "Nolpax"},     {"", "DSP"},    {"", "Quova"},  {"", "TS's"},   {"", "DSP Data"},
};

}  // namespace

CrMonTracerManagerC::CrMonTracerManagerC() : MaMonTracerManagerC(channelCount, CrSwiMonTracerNames, false) {}

void CrMonTracerManagerC::switchTracerOn(unsigned char channel)
{
    MaMonTracerManagerC::switchTracerOn(channel);
    if (channel == 0 || channel >= channelCount) return;
    const unsigned level = channel - 1u;
    CrMonSwitchMonC::setTraceIsActive(level, true);
    // The switching device's driver is switched on only from the session.
    if (level != CrMonLevelSwitchingDevice) crmon__switchWriter(level, true);
}

void CrMonTracerManagerC::switchTracerOff(unsigned char channel)
{
    MaMonTracerManagerC::switchTracerOff(channel);
    if (channel == 0 || channel >= channelCount) return;
    const unsigned level = channel - 1u;
    CrMonSwitchMonC::setTraceIsActive(level, false);
    crmon__switchWriter(level, false);
}

bool CrMonTracerManagerC::filterSwitchedOn(unsigned char channel)
{
    if (channel == 0) return true;
    return channel < channelCount && CrMonSwitchMonC::getTraceIsActive(channel - 1u);
}
