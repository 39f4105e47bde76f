#pragma once
// Paths and channels among logging fake endpoints, run in the test's own
// thread as the switching process "crSwiContProc" against a private kernel
// server with the real H8M administrator. Peers play the error process
// "maErrProc", the switch monitor "crMonSwitchProc" and the media proxy
// "raloContProc" (it answers every connect and disconnect with 0xE214).
// Every test ends with the H8M administrator's count where it started.

#include "support/oselLayerProcess.h"

#include "CrAceC.h"
#include "fakeace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PathReportS {
    char severity;
    uint16_t code;
    uint32_t p1, p2, p3;
    bool operator==(PathReportS const& o) const
    {
        return severity == o.severity && code == o.code && p1 == o.p1 && p2 == o.p2 && p3 == o.p3;
    }
};

class PathTest : public OselLayerProcessTest {
protected:
    PathTest() : OselLayerProcessTest("crSwiContProc") {}
    void SetUp() override;
    void TearDown() override;

    // A fake endpoint of that kind on its own port; deleted at the end.
    CrAceC* endpoint(CrAcsTypeEnum kind, FakeAcePortSettingsS settings = {});
    // Deletes one now, as its last unlink would.
    void destroy(CrAceC* ace);

    // The fakes' calls since the last look, "<id> <call> <details>" each,
    // only those whose call is named in calls (all for an empty list).
    std::vector<std::string> log(std::vector<std::string> const& calls = {});
    // That endpoint's calls since the last look (the others' are dropped),
    // its id left out.
    std::vector<std::string> calls(CrAceC* ace, std::vector<std::string> const& names = {});
    // The same, without the details.
    std::vector<std::string> names(std::vector<std::string> const& calls = {});

    // Error reports that came from index from on, waiting for count of them.
    std::vector<PathReportS> reportsFrom(size_t from, size_t count);
    size_t reportCount() const;
    // Texts of the trace records 0x6E05 / 0x6E06 the monitor got so far.
    std::vector<std::string> traceTexts(uint32_t sigNo) const;
    // Trace records with that number (whole).
    std::vector<OselBytes> traceRecords(uint32_t sigNo) const;
    // The texts of the ACM error notes (0x6E05 kind 7) or connection error
    // notes (kind 5) so far.
    std::vector<std::string> notes(uint32_t kind);
    // Settles the peers: everything sent so far has arrived.
    void settle();

    unsigned h8mInUse() const;

    std::unique_ptr<OselRecordingPeerC> errors_;
    std::unique_ptr<OselRecordingPeerC> monitor_;
    std::unique_ptr<OselRecordingPeerC> mediaProxy_;

private:
    std::vector<CrAceC*> endpoints_;
    unsigned startCount_ = 0;
    unsigned short nextPort_ = 200;
};
