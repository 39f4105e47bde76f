#include "support/mixerSteps.h"

#include "CrAcsC.h"
#include "CrAcsHooks.h"
#include "CrConConnectionTracing.h"
#include "CrConErrorC.h"
#include "CrToneC.h"

#include <gtest/gtest.h>

namespace {

const uint32_t warnToneQuery = 0xBD09;
const uint32_t warnToneAnswer = 0xBD0A;

}  // namespace

CrConChannelEndC mixersteps__end(unsigned connId, unsigned party)
{
    return CrConChannelEndC(connId, CrConTimeSlotC(2, 10 + party), CrConTimeSlotC(2, 20 + party));
}

bool mixersteps__join(CrAcmC& acm, unsigned connId, unsigned char party, CrAceC* ace)
{
    CrConErrorC result;
    return acm.setAccess(result, party, connId, mixersteps__end(connId, party), ace) && acm.connect(result, party);
}

bool mixersteps__leave(CrAcmC& acm, unsigned connId, unsigned char party)
{
    CrConErrorC result;
    const bool removed = acm.removeParty(result, party);
    return acm.resetAccess(result, party, connId) && removed;
}

std::unique_ptr<CrConConnPathC> mixersteps__path(unsigned connId, CrAcmC& acm, unsigned char party, CrAceC* ace)
{
    CrConConnPathC* path = nullptr;
    EXPECT_TRUE(CrConConnPathC::evaluatePath(connId, &acm, party, ace, path));
    CrConErrorC result;
    EXPECT_TRUE(path != nullptr && path->allocate(result));
    return std::unique_ptr<CrConConnPathC>(path);
}

std::unique_ptr<OselRecordingPeerC> mixersteps__warnToneDatabase()
{
    return std::make_unique<OselRecordingPeerC>(
        "smSysServerProc",
        std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{
            {warnToneQuery, [](const OselBytes&) { return testpeers__bytes(warnToneAnswer, {0, 0, 0, 0, 1, 0, 0, 0}); }}});
}

void mixersteps__trace(bool on)
{
    if (on) {
        ArVntCountryEnu country = ArVntCountryUndef;
        char const* name = cracs__hooks().country(country);
        CrToneC::addBuiltInToneRhythms(country, name);
    }
    CrAcsC::setTracing(on);
    crConConnectionTracingEnabled = on;
}

CrConTimeSlotC mixersteps__toneSlot(CrToneEnum tone)
{
    ArVntCountryEnu country = ArVntCountryUndef;
    cracs__hooks().country(country);
    CrToneC::CrAllToneRhythmsS const* table = CrToneC::findToneRhythms(country);
    return table != nullptr ? table->rows[CrToneC::rowOf(tone)].phases[0].slot : CrConTimeSlotC();
}
