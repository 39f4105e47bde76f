#include "oselcurl.h"

#include "runSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

struct UrlStream {
  CURL* handle;
  // Downloading: the received data (owned). Uploading: the caller's data.
  char* buffer;
  // Downloading: allocated bytes. Uploading: bytes to send.
  unsigned long long size;
  // Downloading: bytes held. Uploading: bytes sent.
  unsigned long long count;
  unsigned char drained;
  bool uploads;  // opened with a mode that writes
  bool readFailed;  // the last read's transfer failed
};

namespace {

constexpr size_t uploadPiece = 16384;

// CR or LF in a name would end an FTP command early and start another.
bool hasControlCharacter(const char* text) {
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    if (*c < 0x20 || *c == 0x7F) return true;
  }
  return false;
}

size_t throwAway(char*, size_t size, size_t count, void*) { return size * count; }

size_t writeCallback(char* data, size_t size, size_t count, void* userData) {
  UrlStream* stream = static_cast<UrlStream*>(userData);
  size_t bytes = size * count;
  if (stream->count + bytes > stream->size) {
    char* grown = static_cast<char*>(realloc(stream->buffer, stream->count + bytes));
    if (grown) {
      stream->buffer = grown;
      stream->size = stream->count + bytes;
    } else {
      bytes = stream->size - stream->count;
    }
  }
  if (bytes > 0) memcpy(stream->buffer + stream->count, data, bytes);
  stream->count += bytes;
  return bytes;
}

size_t readCallback(char* destination, size_t size, size_t count, void* userData) {
  UrlStream* stream = static_cast<UrlStream*>(userData);
  size_t bytes = std::min<unsigned long long>({stream->size - stream->count, uploadPiece, size * count});
  if (bytes > 0) memcpy(destination, stream->buffer + stream->count, bytes);
  stream->count += bytes;
  return bytes;
}

CURLcode setTransferOptions(CURL* handle, const char* url) {
  CURLcode result = curl_easy_setopt(handle, CURLOPT_URL, url);
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string& caInfo = runsettings__curlCaInfo();
  if (result == CURLE_OK && !caInfo.empty()) {
    result = curl_easy_setopt(handle, CURLOPT_CAINFO, caInfo.c_str());
  }
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, 15L);
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_TIMEOUT, 300L);
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);
  // An HTTP error status is a failed transfer, not file content.
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
  return result;
}

int httpStatusErrno(CURL* handle) {
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  if (status == 404 || status == 410) return ENOENT;
  if (status == 401 || status == 403) return EACCES;
  return EIO;
}

int transferErrno(CURL* handle, CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT: return EHOSTUNREACH;
    case CURLE_LOGIN_DENIED: return ECONNREFUSED;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE: return ENOENT;
    case CURLE_OPERATION_TIMEDOUT: return ETIMEDOUT;
    case CURLE_HTTP_RETURNED_ERROR: return httpStatusErrno(handle);
    default: return EIO;
  }
}

bool isReadMode(const char* mode) { return strcmp(mode, "r") == 0 || strcmp(mode, "rb") == 0; }

bool isUploadMode(const char* mode) {
  return strchr(mode, 'w') || strcmp(mode, "r+") == 0 || strchr(mode, 'a');
}

// Whether the open goes on after the stat's failure (errno set when not).
bool openGoesOn(CURLcode code, const char* mode) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
      errno = EHOSTUNREACH;
      return false;
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_READ_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
      if (!isReadMode(mode)) return true;
      errno = ENOENT;
      return false;
    case CURLE_LOGIN_DENIED:
      errno = ECONNREFUSED;
      return false;
    case CURLE_HTTP_RETURNED_ERROR:
      return !isReadMode(mode);  // errno from the status, set by the stat
    default:
      return true;
  }
}

// Makes the held data count as used: the front n bytes go; the end of the
// file is reached when nothing is left.
void useBuffer(UrlStream* stream, size_t n) {
  if (n == stream->count) {
    free(stream->buffer);
    stream->buffer = nullptr;
    stream->size = 0;
    stream->count = 0;
    stream->drained = 1;
  } else {
    memmove(stream->buffer, stream->buffer + n, stream->count - n);
    stream->count -= n;
  }
}

}  // namespace

UrlStream* urlFopen(const char* url, const char* mode, CURLcode* code) {
  *code = CURLE_OK;
  errno = 0;
  if (hasControlCharacter(url)) {
    *code = CURLE_URL_MALFORMAT;
    errno = EINVAL;
    return nullptr;
  }
  struct stat status;
  if (urlStat(url, &status, code) != 0 && !openGoesOn(*code, mode)) return nullptr;

  UrlStream* stream = static_cast<UrlStream*>(calloc(1, sizeof(UrlStream)));
  CURL* handle = stream ? curl_easy_init() : nullptr;
  if (!handle) {
    free(stream);
    errno = ENOMEM;
    return nullptr;
  }
  stream->handle = handle;
  CURLcode result = setTransferOptions(handle, url);
  if (result == CURLE_OK && isReadMode(mode)) {
    result = curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeCallback);
    if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_WRITEDATA, stream);
  } else if (result == CURLE_OK && isUploadMode(mode)) {
    stream->uploads = true;
    result = curl_easy_setopt(handle, CURLOPT_READFUNCTION, readCallback);
    // Replies to an upload are not file content for anyone.
    if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, throwAway);
  }
  if (result != CURLE_OK) {
    *code = result;
    errno = EINVAL;
    urlFclose(stream);
    return nullptr;
  }
  return stream;
}

size_t urlFread(void* buffer, size_t size, size_t count, UrlStream* stream, CURLcode* code) {
  *code = CURLE_OK;
  errno = 0;
  if (stream->drained) return 0;
  if (stream->count == 0 && stream->size == 0) {
    CURLcode result = curl_easy_perform(stream->handle);
    stream->readFailed = result != CURLE_OK;
    if (result != CURLE_OK) {
      *code = result;
      errno = transferErrno(stream->handle, result);
      // What arrived is kept for the next reads; when nothing did, the
      // stream is as before and the next read starts the transfer again.
      return 0;
    }
    if (stream->count == 0) {
      stream->drained = 1;
      return 0;
    }
  }
  stream->readFailed = false;
  if (size == 0) return 0;
  size_t bytes = count > SIZE_MAX / size ? SIZE_MAX : size * count;
  bytes = std::min<unsigned long long>(bytes, stream->count);
  memcpy(buffer, stream->buffer, bytes);
  useBuffer(stream, bytes);
  return bytes / size;
}

size_t urlFwrite(const void* buffer, size_t size, size_t count, UrlStream* stream,
                 const char* remoteBaseName, bool append, CURLcode* code) {
  *code = CURLE_OK;
  // As on a system stream opened for reading (an upload would read standard input).
  if (!stream->uploads) {
    errno = EBADF;
    return 0;
  }
  if (!remoteBaseName) {
    *code = CURLE_WRITE_ERROR;
    errno = ENOENT;
    return 0;
  }
  if (hasControlCharacter(remoteBaseName)) {
    *code = CURLE_URL_MALFORMAT;
    errno = EINVAL;
    return 0;
  }
  std::string renameFrom = std::string("RNFR ") + remoteBaseName;
  std::string renameTo = std::string("RNTO ") + remoteBaseName;
  curl_slist* commands = nullptr;
  for (const char* command : {renameFrom.c_str(), renameTo.c_str(), "TYPE I"}) {
    curl_slist* longer = curl_slist_append(commands, command);
    if (!longer) {
      curl_slist_free_all(commands);
      *code = CURLE_OUT_OF_MEMORY;
      errno = ENOMEM;
      return 0;
    }
    commands = longer;
  }
  stream->buffer = static_cast<char*>(const_cast<void*>(buffer));
  stream->size = size * count;
  stream->count = 0;

  CURL* handle = stream->handle;
  CURLcode result = curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
  if (result == CURLE_OK && append) result = curl_easy_setopt(handle, CURLOPT_APPEND, 1L);
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_READDATA, stream);
  if (result == CURLE_OK) {
    result = curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(stream->size));
  }
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_POSTQUOTE, commands);
  int error = EINVAL;
  if (result == CURLE_OK) {
    result = curl_easy_perform(handle);
    error = result == CURLE_COULDNT_CONNECT ? EHOSTUNREACH : EIO;
  }
  stream->buffer = nullptr;
  stream->size = 0;
  stream->count = 0;
  curl_easy_setopt(handle, CURLOPT_POSTQUOTE, nullptr);
  curl_slist_free_all(commands);

  // The rename after the upload is a courtesy; its failure is no failure.
  if (result != CURLE_OK && result != CURLE_QUOTE_ERROR) {
    *code = result;
    errno = error;
    return 0;
  }
  return size == 0 ? 0 : count;
}

int urlFeof(const UrlStream* stream) { return stream->drained; }

bool urlReadFailed(const UrlStream* stream) { return stream->readFailed; }

long urlFerror(const UrlStream* stream, CURLcode* code) {
  *code = CURLE_OK;
  long systemError = 0;
  CURLcode result = curl_easy_getinfo(stream->handle, CURLINFO_OS_ERRNO, &systemError);
  if (result != CURLE_OK) {
    *code = result;
    return -1;
  }
  return systemError;
}

int urlFclose(UrlStream* stream) {
  if (!stream) {
    errno = EBADF;
    return -1;
  }
  curl_easy_cleanup(stream->handle);
  free(stream->buffer);
  free(stream);
  return 0;
}

int urlStat(const char* url, struct stat* buffer, CURLcode* code) {
  *code = CURLE_OK;
  if (!url) {
    *code = CURLE_URL_MALFORMAT;
    errno = ENOENT;
    return -1;
  }
  memset(buffer, 0, sizeof *buffer);
  if (hasControlCharacter(url)) {
    *code = CURLE_URL_MALFORMAT;
    errno = EINVAL;
    return -1;
  }
  CURL* handle = curl_easy_init();
  if (!handle) {
    *code = CURLE_FAILED_INIT;
    errno = ENOMEM;
    return -1;
  }
  std::string directoryUrl = std::string(url) + "/";
  CURLcode result = setTransferOptions(handle, directoryUrl.c_str());
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_FILETIME, 1L);
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, throwAway);
  if (result == CURLE_OK) result = curl_easy_setopt(handle, CURLOPT_HEADER, 0L);
  bool directory = false;
  if (result == CURLE_OK) {
    result = curl_easy_perform(handle);
    if (result != CURLE_COULDNT_CONNECT) {
      directory = result == CURLE_OK;
      buffer->st_mode = directory ? S_IFDIR : S_IFREG;
      result = curl_easy_setopt(handle, CURLOPT_URL, url);
      if (result == CURLE_OK) result = curl_easy_perform(handle);
    }
  }
  // A server may refuse the size of a directory it has just accepted.
  if (result != CURLE_OK && directory) {
    curl_easy_cleanup(handle);
    return 0;
  }
  if (result != CURLE_OK) {
    *code = result;
    errno = transferErrno(handle, result);
    curl_easy_cleanup(handle);
    return -1;
  }
  int answer = directory ? 0 : -1;
  curl_off_t fileTime = -1;
  curl_off_t length = -1;
  if (curl_easy_getinfo(handle, CURLINFO_FILETIME_T, &fileTime) == CURLE_OK && fileTime >= 0) {
    buffer->st_mtime = static_cast<time_t>(fileTime);
    answer = 0;
  }
  if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0) {
    buffer->st_size = static_cast<off_t>(length);
    answer = 0;
  }
  curl_easy_cleanup(handle);
  return answer;
}
