#pragma once
// A temporary directory for one test, removed with all its content when the
// object goes, and whole-file helpers.

#include <string>

class ArTestDir {
public:
    ArTestDir();
    ~ArTestDir();
    ArTestDir(ArTestDir const&) = delete;
    ArTestDir& operator=(ArTestDir const&) = delete;

    std::string const& path() const { return path_; }
    // path() + "/" + name
    std::string file(std::string const& name) const;

private:
    std::string path_;
};

// Writes the whole file, creating directories on the way.
void arTestWriteFile(std::string const& path, std::string const& content);
// The whole file; "<missing>" when it cannot be read.
std::string arTestReadFile(std::string const& path);
