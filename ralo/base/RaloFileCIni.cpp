#include "RaloFileC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "RaloEnvC.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

struct iniIntKey {
    const char* name;
    int min;
    int max;
    int defaultValue;
};

enum iniIntIndex { iniFileVersion, withSwRaloDir, useCore0, maxSupportedStreams = useCore0 + 4, withNatHoleOpener, intKeyCount };

const iniIntKey intKeys[intKeyCount] = {
    {"iniFileVersion", 1, 2, RaloFileC::iniFileVersionNow},
    {"withSwRaloDir", 0, 1, 0},
    {"useCore0", 0, 1, 1},
    {"useCore1", 0, 1, 0},
    {"useCore2", 0, 1, 0},
    {"useCore3", 0, 1, 0},
    {"maxSupportedStreams", 2, 120, 100},
    {"withNatHoleOpener", 0, 2, 2},
};

enum iniTextIndex { tokenA, tokenB, textKeyCount };

const char* const textKeyNames[textKeyCount] = {"tokenA", "tokenB"};
const int textRoom = 100;

// One reading of the file; nothing of it is seen until it is published.
struct iniValues {
    int value[intKeyCount];
    bool found[intKeyCount];
    bool invalid[intKeyCount];
    char text[textKeyCount][textRoom];
    bool textFound[textKeyCount];

    iniValues() { setDefaults(); }
    void setDefaults() {
        for (int key = 0; key < intKeyCount; ++key) {
            value[key] = intKeys[key].defaultValue;
            found[key] = false;
            invalid[key] = false;
        }
        for (int key = 0; key < textKeyCount; ++key) {
            text[key][0] = '\0';
            textFound[key] = false;
        }
    }
};

// The values in use: threads read them while a reload runs, so each goes
// from its old to its new value in one step. Every value is 0 until the
// first read: the proxy directory is looked at before the manager reads the
// file.
std::atomic<int> published[intKeyCount];
std::atomic<const char*> publishedText[textKeyCount] = {{""}, {""}};
std::atomic<int> lastReportedNatHoleOpener{-1};
std::mutex reloadMutex;

// A text that readers may still hold keeps its storage for good; texts only
// change when the file is edited, so the kept copies stay few.
struct keptText {
    keptText* next;
    char text[textRoom];
};
keptText* keptTexts = nullptr;

const char* keep(const char* text) {
    for (const keptText* kept = keptTexts; kept; kept = kept->next) {
        if (std::strcmp(kept->text, text) == 0) return kept->text;
    }
    auto* const kept = static_cast<keptText*>(std::malloc(sizeof(keptText)));
    if (kept == nullptr) return "";
    std::snprintf(kept->text, sizeof kept->text, "%s", text);
    kept->next = keptTexts;
    keptTexts = kept;
    return kept->text;
}

void publish(const iniValues& values) {
    lastReportedNatHoleOpener.store(-1);
    for (int key = 0; key < intKeyCount; ++key) published[key].store(values.value[key]);
    for (int key = 0; key < textKeyCount; ++key) {
        if (std::strcmp(publishedText[key].load(), values.text[key]) != 0) publishedText[key].store(keep(values.text[key]));
    }
}

const size_t maxLineLength = 80;
const int readRoom = 100;
const char* const wordSeparators = " =\t\r\n";

// The file as it is reset: every value its default.
bool writeNewIniFile(const char* path, const char* mode) {
    FILE* const file = std::fopen(path, mode);
    if (file == nullptr) return false;
    auto line = [file](int key, const char* gap) {
        std::fprintf(file, "  %s = %-3i%s", intKeys[key].name, intKeys[key].defaultValue, gap);
    };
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
    line(iniFileVersion, "            # dont change this value!!!\n");
    std::fprintf(file, "#\n");
    line(withSwRaloDir, "             # value 0 or 1\n");
    std::fprintf(file, "#                 1 => extended test and trace possibilities\n");
    std::fprintf(file, "#\n");
    for (int core = 0; core < 4; ++core) line(useCore0 + core, "                  # value 0 or 1\n");
    std::fprintf(file, "#\n");
    line(maxSupportedStreams, "       # value 2..120 \n");
    std::fprintf(file, "#\n");
    line(withNatHoleOpener, "         # value 0 or 1,2 \n");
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

void offerToIntKey(iniValues& values, int key, const char* line) {
    if (values.found[key]) return;
    char copy[readRoom];
    char* words[4] = {};
    const int count = splitWords(line, wordSeparators, copy, words);
    if (count < 2 || std::strcmp(words[0], intKeys[key].name) != 0) return;
    if (count > 2 && words[2][0] != '#') return;
    long value = 0;
    if (!parseNumber(words[1], value) || value < intKeys[key].min || value > intKeys[key].max) {
        values.invalid[key] = true;
        return;
    }
    values.value[key] = static_cast<int>(value);
    values.found[key] = true;
}

void offerToTextKey(iniValues& values, int key, const char* line) {
    if (values.textFound[key]) return;
    const size_t nameLength = std::strlen(textKeyNames[key]);
    if (std::strncmp(line, textKeyNames[key], nameLength) != 0) return;
    const char* rest = line + nameLength;
    if (*rest != '\0' && *rest != ' ' && *rest != '=') return;
    while (*rest == ' ') ++rest;
    if (*rest == '=') ++rest;
    while (*rest == ' ') ++rest;
    std::snprintf(values.text[key], sizeof values.text[key], "%s", rest);
    values.textFound[key] = true;
}

// Reads the open file; false when a too long line ended the reading (the
// file is then closed and deleted).
bool readLines(FILE* file, const char* path, iniValues& values) {
    char line[readRoom];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strlen(line) > maxLineLength) {
            std::fclose(file);
            std::remove(path);
            return false;
        }
        trimLine(line);
        if (line[0] == '\0') continue;
        for (int key = 0; key < intKeyCount; ++key) offerToIntKey(values, key, line);
        for (int key = 0; key < textKeyCount; ++key) offerToTextKey(values, key, line);
    }
    std::fclose(file);
    return true;
}

bool anyInvalid(const iniValues& values) {
    for (const bool invalid : values.invalid) {
        if (invalid) return true;
    }
    return false;
}

bool anyCoreUsed(const iniValues& values) {
    for (int core = 0; core < 4; ++core) {
        if (values.value[useCore0 + core] == 1) return true;
    }
    return false;
}

void readOnce(const char* path, iniValues& values) {
    values.setDefaults();
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        writeNewIniFile(path, "w");
        file = std::fopen(path, "r");
    }
    if (file == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::readIniFile() can't open for readind %s", path);
        return;
    }
    readLines(file, path, values);
    if (anyInvalid(values) || !anyCoreUsed(values)) {
        values.setDefaults();
        writeNewIniFile(path, "w");
    }
    for (int key = 0; key < intKeyCount; ++key) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::readIniFile() %s = %i", intKeys[key].name,
                        values.value[key]);
    }
}

}  // namespace

void RaloFileC::readIniFile() {
    const char* const path = getIniFileName();
    std::lock_guard<std::mutex> lock(reloadMutex);
    iniValues values;
    // A file that cannot be deleted would bring back the old version
    // again and again: one new start only.
    for (int attempt = 0; attempt < 2; ++attempt) {
        readOnce(path, values);
        if (values.value[iniFileVersion] == iniFileVersionNow) break;
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] iniFileVersion diff!!! is=%i should_be=%i\n",
                                              values.value[iniFileVersion], iniFileVersionNow);
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] remove iniFile and create actual version with default values\n");
        std::remove(path);
    }
    publish(values);
    setTokenValues();
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] RaloFileC::readIniFileWithNatHoleOpener() ==> %i #\n",
                                          values.value[withNatHoleOpener]);
}

unsigned RaloFileC::readIniFileAffinityBitMask() {
    unsigned mask = 0;
    for (unsigned core = 0; core < 4; ++core) {
        if (published[useCore0 + core].load() != 0) mask |= 1u << core;
    }
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::readIniFileAffinityBitMask() ==> 0x%08X", mask);
    return mask;
}

int RaloFileC::readIniFileMaxSupportedStreams() {
    const int value = published[maxSupportedStreams].load();
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::readIniFileMaxSupportedStreams() ==> %i", value);
    return value;
}

int RaloFileC::readIniFileWithSwRaloDir() { return published[withSwRaloDir].load(); }

int RaloFileC::readIniFileWithNatHoleOpener() {
    const int value = published[withNatHoleOpener].load();
    if (lastReportedNatHoleOpener.exchange(value) != value) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::readIniFileWithNatHoleOpener() ==> %i", value);
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] RaloFileC::readIniFileWithNatHoleOpener() ==> %i\n", value);
    }
    return value;
}

const char* RaloFileC::getTokenA() { return publishedText[tokenA].load(); }
const char* RaloFileC::getTokenB() { return publishedText[tokenB].load(); }
