#pragma once
// A private product root for harnesses whose parser reads fixed paths: made
// once per process (in memory where it can be, since the parsers write and
// sync files), handed to the programs' settings before they read them, and
// removed at exit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string const& fuzzRoot()
{
    static std::string const root = [] {
        std::string made;
        for (char const* base : {"/dev/shm", "/tmp"}) {
            std::string pattern = std::string(base) + "/oselfuzz.XXXXXX";
            if (mkdtemp(&pattern[0]) != nullptr) {
                made = pattern;
                break;
            }
        }
        if (made.empty()) std::abort();
        setenv("OSEL_ROOT", made.c_str(), 1);
        setenv("OSEL_NO_RT", "1", 0);
        setenv("OSEL_NO_CLOCK_SET", "1", 0);
        return made;
    }();
    static bool const removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }) == 0;
    (void)removedAtExit;
    return root;
}

// Replaces the file whole with the bytes.
inline void fuzzWriteFile(std::string const& path, void const* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size != 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}
