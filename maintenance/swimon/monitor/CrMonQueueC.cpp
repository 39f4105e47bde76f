#include "CrMonQueueC.h"

#include "CrMonSwitchMonC.h"

#include "ArNodeIdC.h"
#include "ConstStr.h"
#include "DateTimeC.h"
#include "MaAllAsynchFacadeC.h"
#include "runSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const unsigned suffixLength = 14;

void reportError(unsigned short code, unsigned long long p1 = 0, unsigned long long p2 = 0)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, code, 0, p1, p2, 0, ArNodeIdC());
}

bool makeDirectory(char const* path)
{
    const std::string real = runsettings__productPath(path);
    struct stat info {};
    if (stat(real.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    return mkdir(real.c_str(), 0700) == 0;
}

// The name less the first occurrence of piece.
void removeFirst(std::string& name, std::string const& piece)
{
    const size_t at = piece.empty() ? std::string::npos : name.find(piece);
    if (at != std::string::npos) name.erase(at, piece.size());
}

// A number of 1 to 255 made of decimal digits only; 0 otherwise.
unsigned fileNumber(std::string const& text)
{
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    const unsigned number = static_cast<unsigned>(atoi(text.c_str()));
    return number <= 255 ? number : 0;
}

}  // namespace

int crmon__makeLogDirectories()
{
    if (!makeDirectory("/home/orbalin/logs")) return 1;
    if (!makeDirectory("/home/orbalin/logs/swi")) return 2;
    return 0;
}

CrMonQueueC& CrMonQueueC::getInstance()
{
    static CrMonQueueC* instance = new CrMonQueueC();
    return *instance;
}

std::string CrMonQueueC::directory() const { return runsettings__productPath(myDirectory.c_str()); }

std::string CrMonQueueC::fileName(unsigned number, std::string const& suffix) const
{
    return directory() + myPrefix + std::to_string(number) + suffix + myExtension;
}

void CrMonQueueC::addToQueue(HeapStr const& line)
{
    if (myQueue.size() >= maxLines && !writeLogToFs()) {
        reportError(20339);
        myQueue.clear();
    }
    myQueue.emplace_back(line.cstr());
}

bool CrMonQueueC::writeLogToFs()
{
    if (!findRemoveOldestFile() || !writeFile()) return false;
    myQueue.clear();
    return true;
}

bool CrMonQueueC::findRemoveOldestFile()
{
    const unsigned count = CrMonSwitchMonC::getNumberOfTraceFiles();
    if (count == 0) return false;
    struct SlotS {
        bool present = false;
        std::string suffix;
    };
    std::vector<SlotS> slots(count);  // slot 0 unused
    DIR* dir = opendir(directory().c_str());
    if (dir != nullptr) {
        while (dirent* entry = readdir(dir)) {
            const std::string full = entry->d_name;
            if (myPrefix.empty() || full.find(myPrefix) == std::string::npos) continue;
            std::string name = full;
            removeFirst(name, myPrefix);
            removeFirst(name, myExtension);
            const size_t underscore = name.find('_');
            unsigned number = 0;
            std::string suffix;
            if (underscore != std::string::npos && name.size() - underscore < suffixLength) {
                reportError(20260, underscore, suffixLength);
            } else if (underscore != std::string::npos) {
                suffix = name.substr(underscore, suffixLength);
                name.erase(underscore, suffixLength);
                number = fileNumber(name);
            }
            if (number >= 1 && number < count) {
                slots[number].present = true;
                slots[number].suffix = suffix;
            } else {
                unlink((directory() + full).c_str());
            }
        }
        if (closedir(dir) != 0) reportError(20259);
    }
    for (unsigned number = count - 1; number >= 1; --number) {
        if (!slots[number].present) continue;
        if (rename(fileName(number, slots[number].suffix).c_str(), fileName(number + 1, slots[number].suffix).c_str()) != 0)
            return false;
    }
    return true;
}

bool CrMonQueueC::writeFile()
{
    DateTimeC now;
    now.setToNow();
    HeapStr suffix;
    now.toStr(suffix, ConstStr(myDateFormat.c_str()));
    const std::string name = fileName(1, suffix.cstr());
    const int failed = crmon__makeLogDirectories();
    if (failed != 0) {
        reportError(20342, static_cast<unsigned>(errno), static_cast<unsigned>(failed));
        return false;
    }
    FILE* file = fopen(name.c_str(), "w");
    if (file == nullptr) return false;
    bool written = ferror(file) == 0;
    // The lines leave the queue only once the whole file is written.
    for (auto line = myQueue.begin(); written && line != myQueue.end(); ++line)
        written = fprintf(file, "%s\n\r", line->c_str()) >= 0;
    if (fclose(file) != 0) written = false;
    if (!written && unlink(name.c_str()) != 0) reportError(20261);
    return written;
}
