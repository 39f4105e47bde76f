#include "cliserTestSupport.h"

#include "ruvocliserprint.h"

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> lines;

void recordLine(const char* line) { lines.emplace_back(line); }

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

}  // namespace

TempDir::TempDir() {
  char pattern[] = "/tmp/cliserXXXXXX";
  path_ = mkdtemp(pattern);
}

TempDir::~TempDir() { nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

void captureHookLines() { ruvocliserprint__setPrintfMonFunc("pre", recordLine); }

const std::vector<std::string>& hookLines() { return lines; }

bool hookLineEndsWith(const std::string& text) {
  for (const std::string& line : lines) {
    if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return true;
  }
  return false;
}
