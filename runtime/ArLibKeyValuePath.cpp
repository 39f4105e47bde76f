#include "ArLibKeyValueFile.h"

#include "ArLibKeyValueSearch.h"
#include "ArLibReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 0 and the whole content, 2 cannot be opened (nor created, when asked),
// 5 not a regular file, 1 not read whole.
int readWhole(char const* path, bool create, std::string& content)
{
    // Not blocking, so that a FIFO in the file's place cannot stop the caller.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && create)
        fd = open(path, O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return arLibKvpNoFile;
    struct stat st;
    int result = arLibKvpOk;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = arLibKvpNotRegular;
    } else {
        content.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < content.size()) {
            ssize_t const n = read(fd, &content[done], content.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        if (done < content.size())
            result = arLibKvpNoKey;
    }
    close(fd);
    return result;
}

bool endsMidLine(std::string const& text, unsigned pos)
{
    return pos > 0 && !arLibKvpIsLineEnd(text[pos - 1]);
}

// Where a line added to the section goes: at its end, but never inside a
// line. breakFirst: the text ends without a line end, so one goes in front
// of the new line.
unsigned insertionPoint(std::string const& text, ArLibKvpSection const& range, bool& breakFirst)
{
    unsigned pos = range.end;
    breakFirst = pos == text.size() && endsMidLine(text, pos);
    if (breakFirst || !endsMidLine(text, pos))
        return pos;
    // A "[" in a value ended the section: before that line when it is not
    // the header's, else after it.
    unsigned start = pos;
    while (endsMidLine(text, start))
        --start;
    if (start > range.begin)
        return start;
    while (pos < text.size() && !arLibKvpIsLineEnd(text[pos]))
        ++pos;
    breakFirst = pos == text.size();
    return breakFirst ? pos : pos + 1;
}

std::string withKey(std::string const& text, char separator, char const* section, char const* key,
                    char const* value)
{
    std::string const line = std::string(key) + separator + value + '\n';
    unsigned const length = static_cast<unsigned>(text.size());
    ArLibKvpSection range{0, length};
    if (section && *section && !arLibKvpFindSection(text.data(), length, section, range)) {
        std::string const lineBreak = endsMidLine(text, length) ? "\n" : "";
        return text + lineBreak + '[' + section + "]\n" + line;
    }
    ArLibKvpKeyLine found;
    if (arLibKvpFindKey(text.data(), range.begin, range.end, separator, key, found)) {
        // The whole old line goes, with its line end (CR-LF as one) when it
        // has one.
        unsigned rest = found.valueEnd;
        while (rest < length && !arLibKvpIsLineEnd(text[rest]))
            ++rest;
        if (text.compare(rest, 2, "\r\n") == 0)
            rest += 2;
        else if (rest < length)
            ++rest;
        return text.substr(0, found.lineBegin) + line + text.substr(rest);
    }
    bool breakFirst;
    unsigned const at = insertionPoint(text, range, breakFirst);
    return text.substr(0, at) + (breakFirst ? "\n" : "") + line + text.substr(at);
}

}  // namespace

int arLibGetAttributeValue(char const* path, char separator, char const* section,
                           char const* key, char* value, unsigned valueSize)
{
    std::string text;
    int const result = readWhole(path, false, text);
    if (result != arLibKvpOk)
        return result;
    if (text.empty())
        return arLibKvpNoKey;
    return arLibGetAttributeValueFromBuffer(text.data(), static_cast<unsigned>(text.size()), separator,
                                            section, key, value, valueSize);
}

int arLibSetAttributeValue(char const* path, char separator, char const* section,
                           char const* key, char const* value)
{
    if (arLibKvpMakesBadLine(section, key, value))
        return arLibKvpBadLine;
    std::string text;
    int const result = readWhole(path, true, text);
    if (result != arLibKvpOk)
        return result;
    std::string const updated = withKey(text, separator, section, key, value);
    return arLibReplaceFile(path, updated.data(), updated.size()) ? arLibKvpOk : arLibKvpNotRegular;
}
