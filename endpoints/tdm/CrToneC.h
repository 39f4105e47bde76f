#pragma once
// The cadence of one object's tone: phases of a duration on a slot of the
// tone bank on highway 0, from its country's table. The tables are shared
// process-wide, one per country, and used only on the switching process's
// thread.

#include "ArVntCountryEnu.h"
#include "CrConTimeSlotC.h"
#include "CrToneEnum.h"

#include <map>
#include <string>

class CrToneC {
public:
    static const unsigned RowCount = 29;
    static const unsigned MaxPhases = 7;

    struct PhaseS {
        unsigned duration;  // ms; 0 steady
        CrConTimeSlotC slot;
    };
    struct RowS {
        unsigned char repeatCount;  // 0 for ever
        unsigned char phaseCount;   // 0 steady
        PhaseS phases[MaxPhases];
    };
    struct CrAllToneRhythmsS {
        bool removalPending;
        unsigned short useCount;
        RowS rows[RowCount];
        std::string name;
    };

    CrToneC();
    ~CrToneC();
    CrToneC(CrToneC const&) = delete;
    CrToneC& operator=(CrToneC const&) = delete;

    void setTone(CrToneEnum tone, ArVntCountryEnu country);
    void setOnce() { myOnce = true; }
    void incrementPhase();
    unsigned getDuration() const;
    CrConTimeSlotC getTimeslot() const;

    // The system country's table, loaded at start-up.
    static void init();
    static void addToneRhythms(ArVntCountryEnu country, char const* name);
    static void removeToneRhythms(ArVntCountryEnu country, char const* name);
    // A table of built-in cadences only, for a process that runs objects
    // without any localisation file; nothing when the country has one.
    static void addBuiltInToneRhythms(ArVntCountryEnu country, char const* name);
    static bool initCountryDependentTone(unsigned fileId, char const* key, CrAllToneRhythmsS* table,
                                         unsigned char row);
    // The table of a country, null when it has none.
    static CrAllToneRhythmsS const* findToneRhythms(ArVntCountryEnu country);
    // The cadence row of a tone.
    static unsigned rowOf(CrToneEnum tone);

private:
    RowS const* row() const;
    bool playing() const { return myTable != nullptr && !myEnded; }
    static void freeTable(std::map<unsigned, CrAllToneRhythmsS*>::iterator entry);

    CrAllToneRhythmsS* myTable = nullptr;
    int myRow = 0;
    unsigned char myPhase = 0;
    unsigned char myRepeat = 0;
    bool myOnce = false;
    bool myEnded = false;

    static std::map<unsigned, CrAllToneRhythmsS*>& ourToneRhythmsMap;
};
