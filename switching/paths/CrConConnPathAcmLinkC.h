#pragma once
// What every path between an endpoint and one party position of a mixer
// shares, whatever carries the speech: the mixer pointer, registered with
// the mixer under a label so that the mixer nulls it when it goes first;
// the endpoint, kept unregistered and used only while it still lives; the
// party position; and the notes "Path <name> <operation> ...".

#include "CrAceRefC.h"
#include "CrConConnPathC.h"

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

    CrAcmC* myAcmP;
    CrAceRefC myAceP;
    unsigned char myParty;

private:
    char const* myLabel;
    std::string myNoteName;
};
