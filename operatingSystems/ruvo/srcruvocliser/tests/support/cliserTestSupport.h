#pragma once
// Helpers for the client/server base tests: a temporary directory removed at
// the end, whole-file reads and a monitor hook that keeps the printed lines.

#include <string>
#include <vector>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

// Installs a monitor hook that records every line printed through it.
void captureHookLines();
const std::vector<std::string>& hookLines();
// True when some recorded line ends with the text.
bool hookLineEndsWith(const std::string& text);
