#pragma once
// A connection that joins two endpoints in both directions.

#include "CrConConnPairC.h"

class CrConConnOneWayC;
class CrConConnAnnouncementC;

class CrConConnTwoWayC : public CrConConnPairC {
public:
    explicit CrConConnTwoWayC(unsigned connId);
    explicit CrConConnTwoWayC(CrConConnOneWayC const* oneWay);
    explicit CrConConnTwoWayC(CrConConnConferenceC const* conference);
    explicit CrConConnTwoWayC(CrConConnAnnouncementC const* announcement);
    explicit CrConConnTwoWayC(CrConConnCallWaitingC const* callWaiting);
    ~CrConConnTwoWayC() override;

    using CrConConnectionC::create;
    bool create(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2) override;
    // The two parties that stay of a conference of three; the conference is
    // deleted (the caller's pointer nulled) before the two way is built.
    bool create(CrConErrorC& result, CrConConnConferenceC*& conference, CrAceC* leaving) override;
    // The peer first, the called party second; the call waiting is deleted
    // on success and active again with the caller otherwise.
    bool create(CrConErrorC& result, CrConConnCallWaitingC* callWaiting) override;
    bool activate(CrConErrorC& result) override;
    bool deactivate(CrConErrorC& result) override;
    void display() override;

protected:
    bool connectPath(CrConErrorC& result) override;
    void disconnectPath(CrConErrorC& result) override;

private:
    // The kinds made from this one take its path away.
    friend class CrConConnOneWayC;
    friend class CrConConnConferenceC;
    friend class CrConConnIntrusionC;
    friend class CrConConnCallWaitingC;
};
