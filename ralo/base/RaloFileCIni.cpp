#include "RaloFileC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "RaloEnvC.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct iniIntValue {
    int found;
    int value;
    int max;
    int min;
    bool invalid;
    char name[48];
    int defaultValue;
};

struct iniStringValue {
    int found;
    char name[48];
    int capacity;
    char value[100];
};

// Every value is 0 until the first read: the proxy directory is looked at
// before the manager reads the file.
iniIntValue iniFileVersion{0, 0, 2, 1, false, "iniFileVersion", RaloFileC::iniFileVersionNow};
iniIntValue withSwRaloDir{0, 0, 1, 0, false, "withSwRaloDir", 0};
iniIntValue useCore[4] = {{0, 0, 1, 0, false, "useCore0", 1},
                          {0, 0, 1, 0, false, "useCore1", 0},
                          {0, 0, 1, 0, false, "useCore2", 0},
                          {0, 0, 1, 0, false, "useCore3", 0}};
iniIntValue maxSupportedStreams{0, 0, 120, 2, false, "maxSupportedStreams", 100};
iniIntValue withNatHoleOpener{0, 0, 2, 0, false, "withNatHoleOpener", 2};
iniStringValue tokenA{0, "tokenA", 100, ""};
iniStringValue tokenB{0, "tokenB", 100, ""};

iniIntValue* const intKeys[] = {&iniFileVersion, &withSwRaloDir, &useCore[0], &useCore[1],
                                &useCore[2],     &useCore[3],    &maxSupportedStreams, &withNatHoleOpener};
iniStringValue* const textKeys[] = {&tokenA, &tokenB};

int lastReportedNatHoleOpener = -1;

const size_t maxLineLength = 80;
const int readRoom = 100;
const char* const wordSeparators = " =\t\r\n";

void setDefaults() {
    lastReportedNatHoleOpener = -1;
    for (iniIntValue* key : intKeys) {
        key->found = 0;
        key->value = key->defaultValue;
        key->invalid = false;
    }
    for (iniStringValue* key : textKeys) {
        key->found = 0;
        key->value[0] = '\0';
    }
}

bool writeNewIniFile(const char* path, const char* mode) {
    FILE* const file = std::fopen(path, mode);
    if (file == nullptr) return false;
    std::fprintf(file, "#\n");
    std::fprintf(file, "# ini-file for module ralo - Quorvelid\n");
    std::fprintf(file, "#   this file is read in once during startup\n");
    std::fprintf(file, "#   if invalid values are specified, the ini-file is reset\n");
    std::fprintf(file, "#\n");
    std::fprintf(file, "# syntax: \n");
    std::fprintf(file, "#   maximum allowed length of a line = 80 characters\n");
    std::fprintf(file, "#   spaces have no meaning and serve only for better readability\n");
    std::fprintf(file, "#   lines with a hash at the beginning serve as comment\n");
    std::fprintf(file, "#   otherwise\n");
    std::fprintf(file, "#   <identifier>=<value>\n");
    std::fprintf(file, "#\n");
    std::fprintf(file, "  %s = %-3i            # dont change this value!!!\n", iniFileVersion.name, iniFileVersion.value);
    std::fprintf(file, "#\n");
    std::fprintf(file, "  %s = %-3i             # value 0 or 1\n", withSwRaloDir.name, withSwRaloDir.value);
    std::fprintf(file, "#                 1 => extended test and trace possibilities\n");
    std::fprintf(file, "#\n");
    for (const iniIntValue& key : useCore) {
        std::fprintf(file, "  %s = %-3i                  # value 0 or 1\n", key.name, key.value);
    }
    std::fprintf(file, "#\n");
    std::fprintf(file, "  %s = %-3i       # value 2..120 \n", maxSupportedStreams.name, maxSupportedStreams.value);
    std::fprintf(file, "#\n");
    std::fprintf(file, "  %s = %-3i         # value 0 or 1,2 \n", withNatHoleOpener.name, withNatHoleOpener.value);
    std::fprintf(file, "#\n");
    std::fprintf(file, "#\n");
    return std::fclose(file) == 0;
}

void trimLine(char* line) {
    for (char* c = line; *c; ++c) {
        if (*c < 32 || *c > 126) *c = ' ';
    }
    if (char* hash = std::strchr(line, '#')) *hash = '\0';
    size_t length = std::strlen(line);
    while (length > 0 && line[length - 1] == ' ') line[--length] = '\0';
    size_t start = 0;
    while (line[start] == ' ') ++start;
    std::memmove(line, line + start, length - start + 1);
}

// Splits a copy of the line into at most four words.
int splitWords(const char* line, const char* separators, char (&copy)[readRoom], char* (&words)[4]) {
    std::snprintf(copy, sizeof copy, "%s", line);
    int count = 0;
    char* save = nullptr;
    for (char* word = strtok_r(copy, separators, &save); word && count < 4; word = strtok_r(nullptr, separators, &save)) {
        words[count++] = word;
    }
    return count;
}

bool parseNumber(const char* text, long& value) {
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text, &end, 0);
    return errno == 0 && end != text && *end == '\0';
}

void offerToIntKey(iniIntValue& key, const char* line) {
    if (key.found != 0) return;
    char copy[readRoom];
    char* words[4] = {};
    const int count = splitWords(line, wordSeparators, copy, words);
    if (count < 2 || std::strcmp(words[0], key.name) != 0) return;
    if (count > 2 && words[2][0] != '#') return;
    long value = 0;
    if (!parseNumber(words[1], value) || value < key.min || value > key.max) {
        key.invalid = true;
        return;
    }
    key.value = static_cast<int>(value);
    ++key.found;
}

void offerToTextKey(iniStringValue& key, const char* line) {
    if (key.found != 0) return;
    const size_t nameLength = std::strlen(key.name);
    if (std::strncmp(line, key.name, nameLength) != 0) return;
    const char* rest = line + nameLength;
    if (*rest != '\0' && *rest != ' ' && *rest != '=') return;
    while (*rest == ' ') ++rest;
    if (*rest == '=') ++rest;
    while (*rest == ' ') ++rest;
    std::snprintf(key.value, sizeof key.value, "%s", rest);
    ++key.found;
}

// Reads the open file; false when a too long line ended the reading (the
// file is then closed and deleted).
bool readLines(FILE* file, const char* path) {
    char line[readRoom];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strlen(line) > maxLineLength) {
            std::fclose(file);
            std::remove(path);
            return false;
        }
        trimLine(line);
        if (line[0] == '\0') continue;
        for (iniIntValue* key : intKeys) offerToIntKey(*key, line);
        for (iniStringValue* key : textKeys) offerToTextKey(*key, line);
    }
    std::fclose(file);
    return true;
}

bool anyInvalid() {
    for (const iniIntValue* key : intKeys) {
        if (key->invalid) return true;
    }
    return false;
}

bool anyCoreUsed() {
    for (const iniIntValue& key : useCore) {
        if (key.value == 1) return true;
    }
    return false;
}

void readOnce(const char* path) {
    setDefaults();
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        writeNewIniFile(path, "w");
        file = std::fopen(path, "r");
    }
    if (file == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::readIniFile() can't open for readind %s", path);
        return;
    }
    readLines(file, path);
    if (anyInvalid() || !anyCoreUsed()) {
        setDefaults();
        writeNewIniFile(path, "w");
    }
    for (const iniIntValue* key : intKeys) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::readIniFile() %s = %i", key->name, key->value);
    }
}

}  // namespace

void RaloFileC::readIniFile() {
    const char* const path = getIniFileName();
    // A file that cannot be deleted would bring back the old version
    // again and again: one new start only.
    for (int attempt = 0; attempt < 2; ++attempt) {
        readOnce(path);
        if (iniFileVersion.value == iniFileVersionNow) break;
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] iniFileVersion diff!!! is=%i should_be=%i\n", iniFileVersion.value,
                                              iniFileVersionNow);
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] remove iniFile and create actual version with default values\n");
        std::remove(path);
    }
    setTokenValues();
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] RaloFileC::readIniFileWithNatHoleOpener() ==> %i #\n",
                                          withNatHoleOpener.value);
}

unsigned RaloFileC::readIniFileAffinityBitMask() {
    unsigned mask = 0;
    for (unsigned core = 0; core < 4; ++core) {
        if (useCore[core].value != 0) mask |= 1u << core;
    }
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::readIniFileAffinityBitMask() ==> 0x%08X", mask);
    return mask;
}

int RaloFileC::readIniFileMaxSupportedStreams() {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::readIniFileMaxSupportedStreams() ==> %i",
                    maxSupportedStreams.value);
    return maxSupportedStreams.value;
}

int RaloFileC::readIniFileWithSwRaloDir() { return withSwRaloDir.value; }

int RaloFileC::readIniFileWithNatHoleOpener() {
    const int value = withNatHoleOpener.value;
    if (value != lastReportedNatHoleOpener) {
        lastReportedNatHoleOpener = value;
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::readIniFileWithNatHoleOpener() ==> %i", value);
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] RaloFileC::readIniFileWithNatHoleOpener() ==> %i\n", value);
    }
    return value;
}

const char* RaloFileC::getTokenA() { return tokenA.value; }
const char* RaloFileC::getTokenB() { return tokenB.value; }
