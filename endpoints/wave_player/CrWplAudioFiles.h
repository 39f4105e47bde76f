#pragma once
// Where the wave player's files lie on this machine, and which of them a
// request may change. Names from requests are product names: absolute plain
// names and the archives of "/zip" and "/gzip" names are rooted through
// OSEL_ROOT; remote volumes and relative names stay as they are.
// A file is created, emptied, renamed or deleted only below one of the
// audio directories, with no ".." component and no symbolic link between
// the directory and the file.

#include <cstdio>
#include <string>

extern char const* const crWplAudioDirectories[3];

std::string crwpl__localPath(char const* name);

// True when the name may be created, emptied, renamed or deleted.
bool crwpl__mayChange(char const* name);

// Opens a name for writing (created or emptied, unbuffered); a plain file
// is created without following a link. Null with errno set when the name
// may not be changed or the open fails.
FILE* crwpl__openForWriting(char const* name);

// The file of the name exists (errno set when not).
bool crwpl__exists(char const* name);

// Appends the suffix to the file's name when the name may be changed; a
// file outside the audio directories keeps its name.
void crwpl__renameWithSuffix(char const* name, char const* suffix);

// 'E' or 'W' report to the error process.
void crwpl__report(char severity, unsigned short code, unsigned long long p1, unsigned long long p2,
                   unsigned long long p3);

// Four characters of text from position start, the first in the lowest
// byte, zero bytes past its end (at most length characters are read).
unsigned crwpl__packChars(char const* text, std::size_t length, std::size_t start);
