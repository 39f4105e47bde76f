#pragma once
// A private product root for harnesses whose parser reads fixed paths: made
// once per process and handed to the programs' settings before they read
// them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline std::string const& fuzzRoot()
{
    static std::string const root = [] {
        char pattern[] = "/tmp/oselfuzz.XXXXXX";
        char* made = mkdtemp(pattern);
        if (made == nullptr) std::abort();
        setenv("OSEL_ROOT", made, 1);
        setenv("OSEL_NO_RT", "1", 0);
        setenv("OSEL_NO_CLOCK_SET", "1", 0);
        return std::string(made);
    }();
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
