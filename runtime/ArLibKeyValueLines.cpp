#include "ArLibKeyValueLines.h"

#include "ArLibReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int arLibKvpReadLines(char const* path, ArLibKvpLines& lines)
{
    // Not blocking, so that a FIFO in the file's place cannot stop the caller.
    int const fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    FILE* file = nullptr;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(file = fdopen(fd, "r"))) {
        close(fd);
        return ENOENT;
    }
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t n;
    while ((n = getline(&line, &capacity, file)) >= 0) {
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            --n;
        lines.emplace_back(line, static_cast<std::size_t>(n));
    }
    std::free(line);
    std::fclose(file);
    return 0;
}

bool arLibKvpWriteLines(char const* path, ArLibKvpLines const& lines)
{
    std::string text;
    for (std::string const& line : lines) {
        text += line;
        text += '\n';
    }
    return arLibReplaceFile(path, text.data(), text.size());
}
