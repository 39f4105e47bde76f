#include "oselwrapurl.h"

#include "oselcurl.h"
#include "oselerroroutput.h"

#include <cerrno>
#include <cstring>

namespace {

UrlStream* urlStream(const OselMountEntry& entry) { return static_cast<UrlStream*>(entry.stream); }

}  // namespace

FILE* oselwrapurl__fopen(const char* path, OselVolumeKind kind, const char* mode) {
  std::string url = oselwrapvolume__url(path, kind);
  unsigned index;
  if (oselwrapmount__take(kind, url, false, &index) != OselMountTake::taken) {
    errno = EMFILE;
    return nullptr;
  }
  CURLcode code;
  UrlStream* stream = urlFopen(url.c_str(), mode, &code);
  if (code != CURLE_OK) {
    int error = errno;
    oselerror__printf(
        "[CURL ERROR] urlFopen failed with CURLcode '%s', curl fd=0x%lx, file=%s, mode='%s', errno=%d\n",
        curl_easy_strerror(code), reinterpret_cast<unsigned long>(stream),
        oselwrapvolume__masked(url.c_str()).c_str(), mode, error);
    errno = error;
  }
  if (!stream) {
    int error = errno;
    if (!oselwrapmount__release(index)) {
      oselerror__printf("[FOPEN_WRAPPER]: ERROR: Could not release FTP mount index, index=%d\n", index);
    }
    errno = error;
    return nullptr;
  }
  oselwrapmount__fill(index, stream, "", oselwrapvolume__lastComponent(url), strchr(mode, 'a') != nullptr);
  return reinterpret_cast<FILE*>(stream);
}

int oselwrapurl__fclose(const OselMountEntry& entry) {
  int result = urlFclose(urlStream(entry));
  if (!oselwrapmount__release(entry.index)) {
    oselerror__printf("[FCLOSE_WRAPPER]: ERROR: Could not release FTP mount index, index=%d\n",
                      entry.index);
  }
  return result;
}

int oselwrapurl__stat(const char* path, OselVolumeKind kind, struct stat* buffer) {
  CURLcode code;
  int result = urlStat(oselwrapvolume__url(path, kind).c_str(), buffer, &code);
  if (code != CURLE_OK) {
    int error = errno;
    oselerror__printf("[CURL ERROR] urlStat failed with CURLcode '%s', returnValue=%d, errno=%d\n",
                      curl_easy_strerror(code), result, error);
    errno = error;
  }
  return result;
}

size_t oselwrapurl__fread(void* buffer, size_t size, size_t count, const OselMountEntry& entry) {
  CURLcode code;
  size_t result = urlFread(buffer, size, count, urlStream(entry), &code);
  if (code != CURLE_OK) {
    int error = errno;
    oselerror__printf("[CURL ERROR] urlFread failed with CURLcode '%s', returnValue=%d, errno=%d\n",
                      curl_easy_strerror(code), static_cast<int>(result), error);
    errno = error;
  }
  return result;
}

size_t oselwrapurl__fwrite(const void* buffer, size_t size, size_t count, const OselMountEntry& entry) {
  CURLcode code;
  const char* baseName = entry.remoteBaseName.empty() ? nullptr : entry.remoteBaseName.c_str();
  size_t result = urlFwrite(buffer, size, count, urlStream(entry), baseName, entry.append, &code);
  int error = errno;
  if (code != CURLE_OK) {
    oselerror__printf("[CURL ERROR] urlFwrite failed with CURLcode '%s', returnValue=%d, errno=%d\n",
                      curl_easy_strerror(code), static_cast<int>(result), error);
  }
  oselwrapmount__setAppend(entry.index);
  errno = error;
  return result;
}

int oselwrapurl__feof(const OselMountEntry& entry) { return urlFeof(urlStream(entry)); }

int oselwrapurl__ferror(const OselMountEntry& entry) {
  CURLcode code;
  long result = urlFerror(urlStream(entry), &code);
  if (code != CURLE_OK) {
    oselerror__printf("[CURL ERROR] urlFerror failed with CURLcode '%s', returnValue=%d\n",
                      curl_easy_strerror(code), static_cast<int>(result));
  }
  // A failed transfer is an error of the stream even when libcurl recorded
  // no system error: the usual loop "until feof or ferror" would else start
  // the failing transfer again for ever.
  if (result == 0 && urlReadFailed(urlStream(entry))) return EIO;
  return static_cast<int>(result);
}
