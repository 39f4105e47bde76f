#include "ArLibLocalisationFile.h"

#include "runSettings.h"

#include <cstring>
#include <string>

namespace {

constexpr char customisedFile[] = "/home/orbalin/data/localisation/localisation_customized.txt";

bool beginsWith(char const* path, std::string const& prefix)
{
    return std::strncmp(path, prefix.c_str(), prefix.size()) == 0;
}

// The value of the first line "key=" in the section under header; null when
// there is none.
std::string* customisedLine(ArLibKvpLines& lines, std::string const& header, std::string const& keyEq)
{
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != header)
        ++i;
    for (++i; i < lines.size() && !arLibKvpIsHeader(lines[i]); ++i)
        if (lines[i].compare(0, keyEq.size(), keyEq) == 0)
            return &lines[i];
    return nullptr;
}

}  // namespace

bool arLibIsLocalisationFile(char const* path)
{
    return beginsWith(path, runsettings__productPath("/home/orbalin/data/localisation/localisation"));
}

bool arLibIsCustomisedLocalisationFile(char const* path)
{
    std::string const name = runsettings__productPath(customisedFile);
    return beginsWith(path, name.substr(0, name.size() - 4));  // without ".txt"
}

void arLibMergeCustomisedLocalisation(ArLibKvpLines& lines)
{
    ArLibKvpLines customised;
    if (arLibKvpReadLines(runsettings__productPath(customisedFile).c_str(), customised) != 0)
        return;
    std::string header;
    for (std::string const& line : customised) {
        if (line.size() <= 1 || line[0] == '#')
            continue;
        if (arLibKvpIsHeader(line)) {
            header = line;
            continue;
        }
        std::size_t const eq = line.find('=');
        if (header.empty() || eq == std::string::npos)
            continue;
        if (std::string* target = customisedLine(lines, header, line.substr(0, eq + 1)))
            target->replace(eq + 1, std::string::npos, line, eq + 1, std::string::npos);
    }
}
