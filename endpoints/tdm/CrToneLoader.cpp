// The loading of a country's cadences from its localisation file.

#include "CrToneC.h"

#include "CrAcsTrace.h"
#include "CrToneBuiltIn.h"

#include "ArLibKeyValueFile.h"
#include "runSettings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const unsigned short loaderRhythmsError = 20360;
const unsigned valueSize = 150;
const unsigned maxTokens = 16;
const unsigned char maxPhaseCount = 7;
const unsigned maxToneNumber = 14;
const unsigned char firstBankSlot = 6;
const unsigned char silenceSlot = 3;
const size_t silenceTokenLength = 7;
const size_t slotTokenHead = 4;
const size_t maxNameLength = 255;

enum BadValueEnu : unsigned {
    NotANumber = 1,
    TooManyPhases = 2,
    SlotTooShort = 3,
    SlotAboveBank = 4,
    SlotNotANumber = 5,
    DurationNotANumber = 6,
    KeyMissing = 7,
};

char const fileHead[] = "/home/orbalin/data/localisation/localisation_";
char const fileTail[] = "_1.txt";
char const section[] = "GeneratedToneRhythms";

bool number(std::string const& text, unsigned long& value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    value = strtoul(text.c_str(), nullptr, 10);
    return errno == 0 && value <= 0xFFFFFFFFul;
}

// A name from a request may come from anywhere: one that could leave the
// localisation directory never becomes part of a path.
bool safeInPath(std::string const& name)
{
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

CrToneC::CrAllToneRhythmsS* newTable(ArVntCountryEnu country, std::string const& name,
                                     std::map<unsigned, CrToneC::CrAllToneRhythmsS*>& map)
{
    auto* table = new CrToneC::CrAllToneRhythmsS();
    table->removalPending = false;
    table->useCount = 0;
    table->name = name.size() > maxNameLength ? std::string() : name;
    map[country] = table;
    cracs__note("CrToneC::addToneRhythms: Add tone rhythms of country " + name);
    return table;
}

// Rows with a key come from the open file when it has a sound value.
void fillRows(CrToneC::CrAllToneRhythmsS* table, bool opened, int fileId)
{
    for (unsigned row = 0; row < CrToneC::RowCount; ++row) {
        char const* key = crtone__key(row);
        const bool read = key != nullptr && opened &&
                          CrToneC::initCountryDependentTone(static_cast<unsigned>(fileId), key, table,
                                                            static_cast<unsigned char>(row));
        if (!read) table->rows[row] = crtone__builtInRow(row);
    }
    for (unsigned once : {13u, 15u, 17u}) table->rows[once].repeatCount = 1;
}

}  // namespace


void CrToneC::addToneRhythms(ArVntCountryEnu country, char const* name)
{
    const std::string given = name != nullptr ? name : "";
    if (ourToneRhythmsMap.count(country) != 0) {
        cracs__note("CrToneC::addToneRhythms: Tone rhythms of country " + given + " are already added");
        return;
    }
    int fileId = 0xFFFF;
    bool opened = false;
    if (safeInPath(given)) {
        const std::string path = runsettings__productPath((fileHead + given + fileTail).c_str());
        opened = arLibKeyValueFileOpen(path.c_str(), &fileId, 0) == arLibKvpOk;
    }
    if (!opened) {
        cracs__report('E', loaderRhythmsError, country);
        cracs__error("CrToneC::addToneRhythms: Localisation file of country " + given +
                     " is missing. CH default tone rhythms are loaded!");
    }
    fillRows(newTable(country, given, ourToneRhythmsMap), opened, fileId);
    if (opened) arLibKeyValueFileClose(static_cast<short>(fileId));
}

void CrToneC::addBuiltInToneRhythms(ArVntCountryEnu country, char const* name)
{
    if (ourToneRhythmsMap.count(country) != 0) return;
    fillRows(newTable(country, name != nullptr ? name : "", ourToneRhythmsMap), false, 0xFFFF);
}

bool CrToneC::initCountryDependentTone(unsigned fileId, char const* key, CrAllToneRhythmsS* table, unsigned char row)
{
    char value[valueSize] = "";
    if (arLibGetAttributeByFileId(static_cast<int>(fileId), '=', section, key, value, sizeof value) != 0) {
        cracs__report('E', loaderRhythmsError, 0, row, KeyMissing);
        return false;
    }
    value[valueSize - 1] = '\0';
    RowS& out = table->rows[row];
    out = RowS{};
    for (PhaseS& phase : out.phases) phase.slot = crtone__slot(silenceSlot);

    auto refuse = [row](unsigned what, BadValueEnu kind) {
        cracs__report('E', loaderRhythmsError, what, row, kind);
        return false;
    };
    std::vector<std::string> tokens;
    char* rest = nullptr;
    for (char* token = strtok_r(value, " ", &rest); token != nullptr && tokens.size() < maxTokens;
         token = strtok_r(nullptr, " ", &rest))
        tokens.push_back(token);
    unsigned phase = 0;
    for (unsigned i = 0; i < tokens.size(); ++i) {
        std::string const& token = tokens[i];
        unsigned long n = 0;
        if (i == 0) {
            if (!number(token, n)) return refuse(i, NotANumber);
            out.repeatCount = static_cast<unsigned char>(n);
        } else if (i == 1) {
            if (!number(token, n)) return refuse(i, NotANumber);
            if (n > maxPhaseCount) return refuse(static_cast<unsigned>(n), TooManyPhases);
            out.phaseCount = static_cast<unsigned char>(n);
        } else if (i % 2 == 0) {
            if (!number(token, n)) return refuse(i, DurationNotANumber);
            out.phases[phase].duration = static_cast<unsigned>(n);
        } else {
            if (token.size() == silenceTokenLength) {
                out.phases[phase++].slot = crtone__slot(silenceSlot);
                continue;
            }
            if (token.size() <= slotTokenHead) return refuse(i, SlotTooShort);
            if (!number(token.substr(slotTokenHead), n)) return refuse(i, SlotNotANumber);
            if (n > maxToneNumber) return refuse(static_cast<unsigned>(n), SlotAboveBank);
            out.phases[phase++].slot = crtone__slot(static_cast<unsigned char>(firstBankSlot + n));
        }
    }
    return true;
}
