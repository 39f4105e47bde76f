#pragma once
// A DSP's data in the test's own thread (as in the DSP manager's), against
// a private kernel, the board's DSP side and the monitors; the commands the
// driver decodes and the lines the DSP monitor gets.

#include "CrDspDataC.h"
#include "CrDspResourceC.h"
#include "CrDspTrace.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "dspdriverpeer.h"
#include "exchangesim.h"
#include "support/oselLayerProcess.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

inline constexpr uint64_t dspTestHandle = 0x7000;
// DSP 2 of a module of type 17: resource row 4.
inline constexpr uint64_t dspTestRow4Handle = 0x7002;

inline DspPeerDspS dspdatatest__row4Dsp()
{
    DspPeerDspS dsp;
    dsp.handle = dspTestRow4Handle;
    dsp.id = 2;
    dsp.slot = 3;
    dsp.moduleType = 17;
    dsp.module = 0x5003;
    dsp.dspType = 1;
    return dsp;
}

class DspDataTest : public OselLayerProcessTest {
protected:
    void SetUp() override
    {
        OselLayerProcessTest::SetUp();
        exchange_.addRules("hdCmpMainProc", driver_.hardwareRules());
        ASSERT_TRUE(exchange_.start());
        ASSERT_TRUE(driver_.start());
        driver_.setAcknowledge(0, false);
        driver_.setAcknowledge(1, false);
        data_.reset(new CrDspDataC(dspTestHandle));
    }
    void TearDown() override
    {
        if (data_) data_->removeResources();
        CrDspSetCrTracing(false);
        CrDspSetTracing(false);
    }

    // Registers with the counts (offsets of 0x4702) and builds the objects;
    // the activation is acknowledged.
    void registerWith(std::map<size_t, uint16_t> counts)
    {
        DspPeerDspS dsp;
        dsp.handle = dspTestHandle;
        dsp.counts = std::move(counts);
        const DspPeerBytes bytes = dsppeer__registration(dsp);
        data_->addRegistration(reinterpret_cast<const DspRegisterRec*>(bytes.data()));
        data_->systemInitialisation();
        data_->createResources();
        acknowledgeAll();
    }

    // Acknowledges every command in flight until the queue is empty.
    void acknowledgeAll()
    {
        for (size_t acknowledged = 0; data_->commandOutstanding();) {
            ASSERT_TRUE(driver_.waitFor([&] { return driver_.commands().size() > acknowledged; }));
            data_->acknowledge(driver_.commands()[acknowledged++].token);
        }
    }

    DspPeerCommandS lastCommand()
    {
        acknowledgeAll();
        return driver_.commands().back();
    }

    std::vector<std::string> monitorLines() const
    {
        std::vector<std::string> lines;
        for (const ExsimBytes& bytes : exchange_.received("crDspMonProc", 0x472C))
            lines.push_back(reinterpret_cast<const char*>(bytes.data()) + 8);
        return lines;
    }

    ExchangeSimC exchange_;
    DspDriverPeerC driver_{{dsppeer__baseplateDsp(dspTestHandle), dspdatatest__row4Dsp()}};
    std::unique_ptr<CrDspDataC> data_;
};

// "HEAD: w0 w1 ... e<i>=<hhss>" with every defined time-slot entry.
inline std::string dspdatatest__words(const DspPeerCommandS& command)
{
    char part[40];
    snprintf(part, sizeof part, "%04X:", command.header);
    std::string text = part;
    for (uint16_t word : command.words) {
        snprintf(part, sizeof part, " %04X", word);
        text += part;
    }
    for (size_t i = 0; i < command.entries.size(); ++i) {
        if (command.entries[i] == 0xFFFF) continue;
        snprintf(part, sizeof part, " e%zu=%04X", i, command.entries[i]);
        text += part;
    }
    return text;
}

template <typename T>
inline T* allocate(CrDspDataC& data, CrDspResourceEnumC::Values kind)
{
    return dynamic_cast<T*>(data.allocateResource(kind));
}

