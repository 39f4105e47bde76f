#pragma once
// One announcer (party 0) heard by its listeners (parties 1 and up)
// through an announcement mixer.

#include "CrConConnectionC.h"

class CrAcmAnnouncementC;

class CrConConnAnnouncementC : public CrConConnectionC {
public:
    explicit CrConConnAnnouncementC(unsigned connId);
    ~CrConConnAnnouncementC() override;

    using CrConConnectionC::create;
    // announcer, first listener
    bool create(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2) override;
    bool addParty(CrConErrorC& result, CrAceC* ace) override;
    // A listener leaves; the announcer given stops the whole announcement.
    bool removeParty(CrConErrorC& result, CrAceC* ace) override;
    bool activate(CrConErrorC& result) override;
    bool deactivate(CrConErrorC& result) override;
    void display() override;

private:
    CrAcmAnnouncementC* myAnnouncement = nullptr;
};
