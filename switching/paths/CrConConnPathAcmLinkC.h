#pragma once
// What every path between an endpoint and one party position of a mixer
// shares, whatever carries the speech: the mixer pointer, registered with
// the mixer under a label so that the mixer nulls it when it goes first;
// the endpoint, kept unregistered and used only while it still lives; the
// party position; and the notes "Path <name> <operation> ...".

#include "CrAceRefC.h"
#include "CrConConnPathC.h"

#include <functional>
#include <string>

class CrConConnPathAcmLinkC : public CrConConnPathC {
public:
    ~CrConConnPathAcmLinkC() override;

    CrAcmC* mixer() const { return myAcmP; }
    unsigned char party() const { return myParty; }

protected:
    CrConConnPathAcmLinkC(char const* name, char const* label, char const* noteName, unsigned connId,
                          unsigned char party, CrAcmC* acm, CrAceC* ace);

    // Null once the endpoint is gone.
    CrAceC* ace() const { return myAceP.get(); }
    void setPartnerType(CrAcsTypeEnum type) const;
    // The connection-path trace record of that kind with the mixer's and
    // the endpoint's ids.
    void traceMixerRecord(unsigned kind) const;
    // "Path <name> <operation> failed, <step>" as a connection error note.
    void noteFailed(char const* operation, char const* step) const;
    // A missing mixer: 'E' 20000 (3, place, 0) unless place is 0, and the
    // note "Path <name> <operation> <n> myAcmP == NULL".
    void noMixer(char const* operation, unsigned place, int n = 1) const;
    // The mixer's side of a leaving party: removeParty, then resetAccess;
    // without a mixer the report of place (none for 0) and a note.
    void leaveMixer(CrConErrorC& result, char const* operation, unsigned place);
    // An endpoint step with a path-local record; its failure noted and
    // copied into the caller's record. A gone endpoint writes the ramlog
    // line of caller and place.
    void endpointStep(CrConErrorC& result, bool (CrAceC::*call)(CrConErrorC&), char const* caller, int place,
                      char const* operation, char const* step) const;

    // The party's position in the mixer: setAccess with end and endpoint,
    // then connect; a refusal is noted with its step.
    bool joinMixer(CrConErrorC& result, char const* operation, unsigned connId, CrConChannelEndC const& end,
                   CrAceC* endpoint, char const* setAccessStep = "acm setAccess failed",
                   char const* connectStep = "acm connect failed");
    // One side of the endpoint, the mirror steps of every mixer path's
    // connects: send is its receive side (read access, connectRxTs, the
    // path's transmit flags), else its transmit side (write access,
    // connectTxTs, the receive flags). A refusal is noted when operation
    // is given, clears the side's active flag and resets the partner type;
    // a refused connect gives the access back after undo. False on refusal.
    bool takeAccess(CrConErrorC& result, bool send, unsigned connId, bool& toConnect, char const* operation);
    bool connectSide(CrConErrorC& result, bool send, CrConChannelEndC const& end, char const* operation,
                     std::function<void()> const& undo = {});
    // Always false.
    bool dropSide(bool send, bool giveBack, char const* operation, char const* step);
    void giveBackAccess(bool send, unsigned connId) const;

    CrAcmC* myAcmP;
    CrAceRefC myAceP;
    unsigned char myParty;

private:
    char const* myLabel;
    std::string myNoteName;
};
