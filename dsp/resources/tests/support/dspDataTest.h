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

#include <map>
#include <memory>
#include <string>
#include <vector>

inline constexpr uint64_t dspTestHandle = 0x7000;

class DspDataTest : public OselLayerProcessTest {
protected:
    void SetUp() override
    {
        OselLayerProcessTest::SetUp();
        exchange_.addRules("hdCmpMainProc", driver_.hardwareRules());
        ASSERT_TRUE(exchange_.start());
        ASSERT_TRUE(driver_.start());
        driver_.setAcknowledge(0, false);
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
    DspDriverPeerC driver_{{dsppeer__baseplateDsp(dspTestHandle)}};
    std::unique_ptr<CrDspDataC> data_;
};

template <typename T>
inline T* allocate(CrDspDataC& data, CrDspResourceEnumC::Values kind)
{
    return dynamic_cast<T*>(data.allocateResource(kind));
}

