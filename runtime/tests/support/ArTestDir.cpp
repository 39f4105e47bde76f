#include "support/ArTestDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int removeEntry(char const* path, struct stat const*, int, FTW*)
{
    return remove(path);
}

void makeParents(std::string const& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
}

}  // namespace

ArTestDir::ArTestDir()
{
    char name[] = "/tmp/arTestDirXXXXXX";
    if (mkdtemp(name))
        path_ = name;
    EXPECT_FALSE(path_.empty()) << "no temporary directory";
}

ArTestDir::~ArTestDir()
{
    if (!path_.empty())
        nftw(path_.c_str(), &removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string ArTestDir::file(std::string const& name) const
{
    return path_ + "/" + name;
}

void arTestWriteFile(std::string const& path, std::string const& content)
{
    makeParents(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    EXPECT_TRUE(out.good()) << path;
}

std::string arTestReadFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
