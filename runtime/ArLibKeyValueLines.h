#pragma once
// A key-value file as the file-id operations hold it: its lines in order,
// each without its line end.

#include <string>
#include <vector>

using ArLibKvpLines = std::vector<std::string>;

// 0 and the lines of a regular file (trailing CR and LF removed from each);
// otherwise the errno of the failing step (ENOENT also for a file that is
// not regular).
int arLibKvpReadLines(char const* path, ArLibKvpLines& lines);

// Replaces the file whole by the lines, each followed by a newline.
bool arLibKvpWriteLines(char const* path, ArLibKvpLines const& lines);

inline bool arLibKvpIsHeader(std::string const& line)
{
    return !line.empty() && line[0] == '[';
}
