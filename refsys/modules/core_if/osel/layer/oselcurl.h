#pragma once
// URL streams: file-like access to a remote file over libcurl's easy
// interface. A read downloads the whole file on its first call and then
// serves it piece by piece; each write is one upload of the given bytes.
// Every operation gives libcurl's result code through its last argument.

#include <cstddef>
#include <curl/curl.h>
#include <sys/stat.h>

struct UrlStream;

UrlStream* urlFopen(const char* url, const char* mode, CURLcode* code);

// Whole items read; 0 at the end or on a failed download, whose bytes that
// did arrive are served by the next reads.
size_t urlFread(void* buffer, size_t size, size_t count, UrlStream* stream, CURLcode* code);

// Items written; 0 with errno set when the upload failed or could not be set up.
size_t urlFwrite(const void* buffer, size_t size, size_t count, UrlStream* stream,
                 const char* remoteBaseName, bool append, CURLcode* code);

// True once a read has reached the end of the file.
int urlFeof(const UrlStream* stream);

// The system error libcurl recorded for the last transfer, 0 when none;
// -1 with the code when libcurl cannot tell.
long urlFerror(const UrlStream* stream, CURLcode* code);

// True from a read whose transfer failed until a read serves data.
bool urlReadFailed(const UrlStream* stream);

int urlFclose(UrlStream* stream);

// Directory when the server accepts the name as one; size and modification
// time as the server reports them. 0, or -1 when a file's server reports
// neither.
int urlStat(const char* url, struct stat* buffer, CURLcode* code);
