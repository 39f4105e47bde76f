#include "support/tdmFixture.h"

#include "support/oselTestProgram.h"

#include "CrSwiMgrC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SwitchAcsTmoRec.h"

#include <cstdio>
#include <filesystem>

int TdmTest::warnTone = -1;

namespace {

const uint32_t warnToneQuery = 0xBD09;
const uint32_t warnToneAnswer = 0xBD0A;

std::chrono::steady_clock::time_point began;

std::string slotText(CrConTimeSlotC const& slot)
{
    return std::to_string(slot.highway()) + "/" + std::to_string(slot.slot());
}

}  // namespace

bool ToneProbeC::step(CrConErrorC& result, std::string const& what)
{
    myLog->push_back({what});
    if (failing) result.setError(CrConErrorC::InternalError);
    return !failing;
}

bool ToneProbeC::connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation)
{
    return step(result, "connect " + slotText(slot) + (attenuation != 0 ? " att" : ""));
}

bool ToneProbeC::changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation)
{
    return step(result, "change " + slotText(slot) + (attenuation != 0 ? " att" : ""));
}

bool ToneProbeC::disconnectTone(CrConErrorC& result) { return step(result, "disconnect"); }

void TdmTest::SetUp()
{
    OselLayerProcessTest::SetUp();
    if (HasFatalFailure()) return;
    began = std::chrono::steady_clock::now();
    warnTone = -1;
    exchange_ = std::make_unique<ExchangeSimC>(exchangeConfig_);
    for (auto& rules : exchangeRules_) exchange_->addRules(rules.first, rules.second);
    exchange_->addRules("smSysServerProc",
                        {{warnToneQuery,
                          [](const uint8_t*, uint32_t) {
                              if (warnTone < 0) return std::vector<uint8_t>();
                              return testpeers__bytes(warnToneAnswer, {0, 0, 0, 0, 1, uint8_t(warnTone), 0, 0});
                          }}});
    ASSERT_TRUE(exchange_->start());
    switching_ = std::make_unique<OselRecordingPeerC>(
        "crSwiContProc", std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{{0xA808, nullptr},
                                                                                         {0xA809, nullptr}});
    ASSERT_TRUE(switching_->start());
}

void TdmTest::TearDown()
{
    switching_.reset();
    exchange_.reset();
    OselLayerProcessTest::TearDown();
}

void TdmTest::writeLocalisation(std::string const& country, std::string const& content)
{
    const std::filesystem::path path = rooted("/home/orbalin/data/localisation/localisation_" + country + "_1.txt");
    std::filesystem::create_directories(path.parent_path());
    oseltest__writeFile(path.string(), content);
}

std::string TdmTest::localisationWith(std::string const& key, std::string const& value)
{
    std::string content = exsim__localisation;
    const std::string head = "\n" + key + "=";
    const size_t at = content.find(head);
    if (at == std::string::npos) return content;
    const size_t end = content.find('\n', at + 1);
    content.replace(at, end - at, value.empty() ? std::string() : head + value);
    return content;
}

void TdmTest::pump(long ms, size_t steps)
{
    CrSwiMgrC manager(0);
    const auto now = std::chrono::steady_clock::now();
    const auto until = now + std::chrono::milliseconds(ms);
    const auto patience = now + std::chrono::milliseconds(ms + 10000);
    for (;;) {
        const auto end = log_.size() < steps ? patience : until;
        const long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) return;
        SigRec* sig = OsLibDeviceSynchFacadeC::receiveAllTmo(unsigned(left));
        if (sig == nullptr) return;
        if ((sig->sigNo & 0xFFFFFF00u) == (SwitchAcsTmoSig & 0xFFFFFF00u))
            manager.acsTimeout(reinterpret_cast<SwitchAcsTmoRec*>(sig));
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
}

std::string TdmTest::cadence(std::function<void()> const& start, std::vector<long> const& figures)
{
    const unsigned earlySig = 0x7E01, lateSig = 0x7E02;
    auto arm = [](unsigned sigNo, long ms) {
        void* mark = OsLibDeviceSynchFacadeC::allocSig(16, sigNo);
        OseTmoCancelInfo info{};
        OsLibDeviceSynchFacadeC::setTimeout(unsigned(ms), &mark, &info);
    };
    CrSwiMgrC manager(0);
    std::string order;
    size_t steps = 0, early = 0, late = 0;
    long patience = 30000;
    for (long figure : figures) patience += figure;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience);
    if (!figures.empty()) arm(earlySig, figures[0] - 1);
    start();
    if (!figures.empty()) arm(lateSig, figures[0] + 1);
    while (steps < figures.size() || early < figures.size() || late < figures.size()) {
        const long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        SigRec* sig = left > 0 ? OsLibDeviceSynchFacadeC::receiveAllTmo(unsigned(left)) : nullptr;
        if (sig == nullptr) break;
        if (sig->sigNo == earlySig) {
            order += '<';
            ++early;
        } else if (sig->sigNo == lateSig) {
            order += '>';
            ++late;
        } else if ((sig->sigNo & 0xFFFFFF00u) == (SwitchAcsTmoSig & 0xFFFFFF00u) && steps < figures.size()) {
            // Past the last figure the cadence is left for the test to stop.
            order += '|';
            const bool next = ++steps < figures.size();
            if (next) arm(earlySig, figures[steps] - 1);
            manager.acsTimeout(reinterpret_cast<SwitchAcsTmoRec*>(sig));
            if (next) arm(lateSig, figures[steps] + 1);
        }
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
    return order;
}

std::vector<ExchangeSimC::ReportS> TdmTest::reportsSince(size_t from) const
{
    const auto all = exchange_->reports();
    return std::vector<ExchangeSimC::ReportS>(all.begin() + long(std::min(from, all.size())), all.end());
}

long TdmTest::now() const
{
    return long(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count());
}

std::vector<std::string> TdmTest::steps() const
{
    std::vector<std::string> out;
    for (const auto& step : log_) out.push_back(step.what);
    return out;
}
