#include "ArLibKeyValueFile.h"

#include "ArLibKeyValueSearch.h"
#include "ArLibKeyValueTable.h"
#include "ArLibLocalisationFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int noId = 0xFFFF;

int idOfSlot(int slot)
{
    return static_cast<int>(arLibKvpIdBase | static_cast<unsigned>(slot));
}

// Another open of a file in the table.
int reopen(int slot, int create)
{
    ArLibKvpOpenFile* file = arLibKvpFileOfSlot(static_cast<unsigned>(slot));
    if (!file->loaded && !create)
        return arLibKvpNoFile;
    if (file->refCount == 0xFF)
        return arLibKvpNoSlot;  // the count would wrap and free a file in use
    ++file->refCount;
    return arLibKvpOk;
}

int createEmpty(char const* path, int& slot)
{
    // Never an existing file that could not be read: its content would be
    // lost at the first write.
    int const fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return arLibKvpNoFile;
    close(fd);
    slot = arLibKvpAddFile(path, 0, ArLibKvpLines());
    return slot < 0 ? arLibKvpNoSlot : arLibKvpOk;
}

int openNew(char const* path, int create, int& slot)
{
    ArLibKvpLines lines;
    int const error = arLibKvpReadLines(path, lines);
    if (error == ETXTBSY)
        return arLibKvpTextBusy;
    if (error != 0)
        return create ? createEmpty(path, slot) : arLibKvpNoFile;
    slot = arLibKvpAddFile(path, 1, std::move(lines));
    return slot < 0 ? arLibKvpNoSlot : arLibKvpOk;
}

// Index of the header line "[section]", or lines.size().
std::size_t headerIndex(ArLibKvpLines const& lines, char const* section)
{
    std::string const header = std::string("[") + section + "]";
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != header)
        ++i;
    return i;
}

// Index of the section's line "key" separator ..., or the index just after
// the section's last line when there is none; found tells which.
std::size_t keyIndex(ArLibKvpLines const& lines, std::size_t header, char separator, char const* key,
                     bool& found)
{
    std::size_t const keyLen = std::strlen(key);
    std::size_t i = header + 1;
    for (; i < lines.size() && !arLibKvpIsHeader(lines[i]); ++i) {
        std::string const& line = lines[i];
        if (line.size() > keyLen && line.compare(0, keyLen, key) == 0 && line[keyLen] == separator) {
            found = true;
            return i;
        }
    }
    found = false;
    return i;
}

}  // namespace

int arLibKeyValueFileOpen(char const* path, int* id, int create)
{
    *id = noId;
    if (arLibIsCustomisedLocalisationFile(path))
        return 1;
    ArLibKvpLock lock;
    int slot = arLibKvpFindPath(path);
    int const result = slot >= 0 ? reopen(slot, create) : openNew(path, create, slot);
    if (result != arLibKvpOk)
        return result;
    if (arLibIsLocalisationFile(path))
        arLibMergeCustomisedLocalisation(arLibKvpFileOfSlot(static_cast<unsigned>(slot))->lines);
    *id = idOfSlot(slot);
    return arLibKvpOk;
}

int arLibKeyValueFileClose(short id)
{
    ArLibKvpLock lock;
    unsigned const slot = static_cast<unsigned short>(id);
    ArLibKvpOpenFile* file = arLibKvpFileOfSlot(slot);
    if (!file)
        return 0;
    if (file->refCount > 0)
        --file->refCount;
    bool written = true;
    if (file->modified) {
        written = arLibKvpWriteLines(file->path.c_str(), file->lines);
        // Kept on failure, so that a later close tries again.
        file->modified = written ? 0 : 1;
    }
    if (file->refCount == 0)
        arLibKvpFreeSlot(slot);
    return written ? 1 : 0;
}

int arLibGetAttributeByFileId(int id, char separator, char const* section, char const* key,
                              char* value, unsigned valueSize)
{
    ArLibKvpLock lock;
    ArLibKvpOpenFile const* file = arLibKvpFileOfId(id);
    if (!file)
        return arLibKvpNoFile;
    ArLibKvpLines const& lines = file->lines;
    std::size_t const header = headerIndex(lines, section ? section : "");
    if (header == lines.size())
        return arLibKvpNoSection;
    char const* wanted = key ? key : "";
    bool found;
    std::size_t const at = keyIndex(lines, header, separator, wanted, found);
    if (!found)
        return arLibKvpNoKey;
    std::size_t const skip = std::strlen(wanted) + 1;
    return arLibKvpCopyValue(lines[at].data() + skip, static_cast<unsigned>(lines[at].size() - skip),
                             value, valueSize);
}

int arLibSetAttributeByFileId(int id, char separator, char const* section, char const* key,
                              char const* value)
{
    ArLibKvpLock lock;
    ArLibKvpOpenFile* file = arLibKvpFileOfId(id);
    if (!file)
        return arLibKvpNoFile;
    if (arLibIsLocalisationFile(file->path.c_str()))
        return arLibKvpLocalisation;
    if (arLibKvpMakesBadLine(section, key, value))
        return arLibKvpBadLine;
    ArLibKvpLines& lines = file->lines;
    std::string const line = std::string(key) + separator + value;
    std::size_t const header = headerIndex(lines, section ? section : "");
    if (header == lines.size()) {
        lines.push_back(std::string("[") + (section ? section : "") + "]");
        lines.push_back(line);
    } else {
        bool found;
        std::size_t const at = keyIndex(lines, header, separator, key, found);
        if (found)
            lines[at] = line;
        else
            lines.insert(lines.begin() + static_cast<long>(at), line);
    }
    file->modified = 1;
    return arLibKvpOk;
}
