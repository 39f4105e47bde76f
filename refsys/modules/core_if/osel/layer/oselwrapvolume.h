#pragma once
// Volumes of the file wrappers: which one a path names, and the path texts
// the volumes build from it.

#include <string>

enum OselVolumeKind : unsigned {
  oselVolumeZip = 0,
  oselVolumeGzip = 1,
  oselVolumeFtp = 2,
  oselVolumeHttps = 3,
  oselVolumeHttp = 4,
  oselVolumePlain = 5,
};

// The prefix match is literal: "/zipper/x" is a zip path.
OselVolumeKind oselwrapvolume__kind(const char* path);

bool oselwrapvolume__isUrl(OselVolumeKind kind);

// The path without the first occurrence of the volume's prefix.
std::string oselwrapvolume__withoutPrefix(const char* path, OselVolumeKind kind);

// "/ftp/host/dir/f" becomes "ftp://host/dir/f".
std::string oselwrapvolume__url(const char* path, OselVolumeKind kind);

// The text after the last '/'.
std::string oselwrapvolume__lastComponent(const std::string& path);

// True when a component of the path is "..".
bool oselwrapvolume__hasParentComponent(const std::string& path);

// The path made absolute against the working directory (tools run elsewhere).
std::string oselwrapvolume__absolute(const std::string& path);

// The text with the user and password of a URL or URL volume path replaced
// by "***", for log and trace lines.
std::string oselwrapvolume__masked(const char* text);
