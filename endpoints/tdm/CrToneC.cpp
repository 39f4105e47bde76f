#include "CrToneC.h"

#include "CrAcsHooks.h"
#include "CrAcsTrace.h"
#include "CrToneBuiltIn.h"

#include <cstdio>

// Never destroyed: tone objects of threads that end during the exit still
// read their tables.
std::map<unsigned, CrToneC::CrAllToneRhythmsS*>& CrToneC::ourToneRhythmsMap = *new std::map<unsigned, CrToneC::CrAllToneRhythmsS*>();

namespace {

const unsigned short toneError = 20218;
const unsigned short rhythmsError = 20360;
const unsigned missingCountry = 8;
const unsigned missingEverything = 9;

const unsigned rowOfTone[] = {0,  1,  2,  4,  5,  6,  7,  9,  10, 11, 12, 14, 16, 18, 19,
                              20, 21, 22, 23, 24, 25, 26, 27, 3,  3,  3,  23, 8,  22, 28};

ArVntCountryEnu systemCountry(std::string& name)
{
    ArVntCountryEnu country = ArVntCountryUndef;
    char const* given = cracs__hooks().country(country);
    name = given != nullptr ? given : "";
    return country;
}

}  // namespace

unsigned CrToneC::rowOf(CrToneEnum tone)
{
    return tone < sizeof rowOfTone / sizeof rowOfTone[0] ? rowOfTone[tone] : 0;
}

CrToneC::CrToneC()
{
    if (!ourToneRhythmsMap.empty()) return;
    cracs__report('E', toneError);
    cracs__error("CrToneC: No tone rhythms available!");
}

CrToneC::~CrToneC()
{
    if (myTable == nullptr) return;
    if (myTable->useCount > 0) --myTable->useCount;
    if (!myTable->removalPending || myTable->useCount != 0) return;
    for (auto entry = ourToneRhythmsMap.begin(); entry != ourToneRhythmsMap.end(); ++entry)
        if (entry->second == myTable) {
            cracs__note("~CrToneC: Remove tone rhythms of country " + myTable->name);
            freeTable(entry);
            return;
        }
}

void CrToneC::freeTable(std::map<unsigned, CrAllToneRhythmsS*>::iterator entry)
{
    delete entry->second;
    ourToneRhythmsMap.erase(entry);
}

CrToneC::CrAllToneRhythmsS const* CrToneC::findToneRhythms(ArVntCountryEnu country)
{
    auto found = ourToneRhythmsMap.find(country);
    return found == ourToneRhythmsMap.end() ? nullptr : found->second;
}

void CrToneC::setTone(CrToneEnum tone, ArVntCountryEnu country)
{
    if (myTable == nullptr) {
        auto found = ourToneRhythmsMap.find(country);
        std::string systemName;
        const ArVntCountryEnu system = systemCountry(systemName);
        if (found == ourToneRhythmsMap.end()) {
            found = ourToneRhythmsMap.find(system);
            char text[80];
            if (found != ourToneRhythmsMap.end()) {
                cracs__report('E', rhythmsError, country, system, missingCountry);
                snprintf(text, sizeof text, "CrToneC::setTone: Missing tone rhythms of country index: %u",
                         unsigned(country));
                cracs__error(text);
                cracs__error("CrToneC::setTone: Instead of that play tone rhythms of country " + found->second->name);
            } else {
                cracs__report('E', rhythmsError, country, system, missingEverything);
                snprintf(text, sizeof text, "CrToneC::setTone: Missing tone rhythms of country %u", unsigned(country));
                cracs__error(std::string(text) + " and of the system country " + systemName +
                             ", no tone rhythms are played");
            }
        }
        if (found != ourToneRhythmsMap.end()) {
            myTable = found->second;
            ++myTable->useCount;
        }
    }
    myRow = myTable != nullptr ? static_cast<int>(rowOf(tone)) : 0;
    myPhase = 0;
    myRepeat = 0;
    myOnce = false;
    myEnded = false;
}

CrToneC::RowS const* CrToneC::row() const { return myTable != nullptr ? &myTable->rows[myRow] : nullptr; }

void CrToneC::incrementPhase()
{
    RowS const* current = row();
    if (current == nullptr) return;
    // A timer on a steady row comes from a file that gives a duration to
    // a row without phases: it stays on its only phase.
    if (current->phaseCount == 0) {
        cracs__report('E', toneError, static_cast<unsigned>(myRow));
        return;
    }
    myPhase = static_cast<unsigned char>((myPhase + 1) % current->phaseCount);
    if (myPhase != 0) return;
    if (myOnce) {
        myEnded = true;
        return;
    }
    if (current->repeatCount == 0) return;
    ++myRepeat;
    if (myRepeat >= current->repeatCount) myEnded = true;
}

unsigned CrToneC::getDuration() const { return playing() ? row()->phases[myPhase].duration : 0; }

CrConTimeSlotC CrToneC::getTimeslot() const { return playing() ? row()->phases[myPhase].slot : CrConTimeSlotC(); }

void CrToneC::init()
{
    ArVntCountryEnu country = ArVntCountryUndef;
    char const* name = cracs__hooks().country(country);
    addToneRhythms(country, name);
}

void CrToneC::removeToneRhythms(ArVntCountryEnu country, char const* name)
{
    const std::string given = name != nullptr ? name : "";
    std::string systemName;
    if (country == systemCountry(systemName)) {
        cracs__error("CrToneC::removeToneRhythms: The tone rhythms of the system country are never removed: " + given);
        return;
    }
    auto found = ourToneRhythmsMap.find(country);
    if (found == ourToneRhythmsMap.end()) {
        cracs__note("CrToneC::removeToneRhythms: Can't remove tone rhythms of country " + given);
        return;
    }
    if (found->second->useCount != 0) {
        found->second->removalPending = true;
        cracs__note("CrToneC::removeToneRhythms: Tone rhythms of country " + given + " is in use. It is removed later");
        return;
    }
    freeTable(found);
    cracs__note("CrToneC::removeToneRhythms: Remove tone rhythms of country " + given);
}
