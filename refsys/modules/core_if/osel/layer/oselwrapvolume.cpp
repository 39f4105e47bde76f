#include "oselwrapvolume.h"

#include <cstring>
#include <unistd.h>

namespace {

struct Volume {
  const char* prefix;
  const char* scheme;
};

// In the order of the search: "/https" before "/http".
const Volume volumes[] = {
    {"/zip", ""}, {"/gzip", ""}, {"/ftp", "ftp"}, {"/https", "https"}, {"/http", "http"},
};

}  // namespace

OselVolumeKind oselwrapvolume__kind(const char* path) {
  for (unsigned kind = 0; kind < sizeof volumes / sizeof volumes[0]; ++kind) {
    if (strncmp(path, volumes[kind].prefix, strlen(volumes[kind].prefix)) == 0) {
      return static_cast<OselVolumeKind>(kind);
    }
  }
  return oselVolumePlain;
}

bool oselwrapvolume__isUrl(OselVolumeKind kind) {
  return kind == oselVolumeFtp || kind == oselVolumeHttps || kind == oselVolumeHttp;
}

std::string oselwrapvolume__withoutPrefix(const char* path, OselVolumeKind kind) {
  std::string text(path);
  if (kind == oselVolumePlain) return text;
  std::string::size_type at = text.find(volumes[kind].prefix);
  if (at != std::string::npos) text.erase(at, strlen(volumes[kind].prefix));
  return text;
}

std::string oselwrapvolume__url(const char* path, OselVolumeKind kind) {
  return std::string(volumes[kind].scheme) + ":/" + oselwrapvolume__withoutPrefix(path, kind);
}

std::string oselwrapvolume__lastComponent(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool oselwrapvolume__hasParentComponent(const std::string& path) {
  std::string::size_type start = 0;
  while (start <= path.size()) {
    std::string::size_type end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string oselwrapvolume__absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char directory[4096];
  if (!getcwd(directory, sizeof directory)) return path;
  return std::string(directory) + "/" + path;
}

std::string oselwrapvolume__masked(const char* text) {
  std::string masked(text);
  // The authority starts after "://" in a URL, after the prefix in a path.
  std::string::size_type start = masked.find("://");
  if (start != std::string::npos) {
    start += 3;
  } else {
    OselVolumeKind kind = oselwrapvolume__kind(text);
    if (!oselwrapvolume__isUrl(kind)) return masked;
    start = strlen(volumes[kind].prefix);
    while (start < masked.size() && masked[start] == '/') ++start;
  }
  std::string::size_type end = masked.find('/', start);
  std::string::size_type at = masked.rfind('@', end == std::string::npos ? masked.size() : end);
  if (at == std::string::npos || at < start) return masked;
  return masked.replace(start, at - start, "***");
}
