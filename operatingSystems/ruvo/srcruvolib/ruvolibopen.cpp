#include "ruvolib.h"

#include "ruvolibdb.h"
#include "ruvolibmodule.h"
#include "ruvolibprint.h"
#include "ruvoCliSerConfig.h"
#include "ruvoProtocol.h"
#include "ruvocliserprint.h"
#include "ruvocliserthread.h"
#include "ruvoclisermemory.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

const size_t nameMax = 8191;

pthread_mutex_t openMutex = PTHREAD_MUTEX_INITIALIZER;
bool setUpDone = false;

// Once per program, on the first open.
void setUp(const char* name) {
  ruvocliserthread__setModuleName(name);
  ruvoCliSerConfig__callersUid = static_cast<int32_t>(getuid());
  ruvoCliSerConfig__init(0, nullptr, nullptr);
  int error = 0;
  if (ruvolibmodule__init(&error) != 0 || ruvolibconn__onceInit(&error) != 0) ruvolib__mayNotBeHappen(__LINE__);
  ruvolibdb__init();
  ruvolibhuntcache__init(0);
  setUpDone = true;
}

void logOpen(const char* name) {
  if (ruvocliserprint__withSyslogCliInit) ruvocliserprint__SyslogCliInit(name);
  if (ruvocliserprint__withSyslog) ruvocliserprint__Syslog(__FILE_NAME__, __LINE__, "ruvolib__open( %s )", name);
}

// Gives the endpoint up again: off its module, record freed.
void dropEndpoint(RuvoLibEndpoint* endpoint) {
  int error = 0;
  ruvolibmodule__delThread(&error, endpoint);
  ruvolibendpoint__delete(endpoint);
  ruvolib__threadPtr = nullptr;
}

RuvoLibEndpoint* ruvolib__open(RuvoLibEndpoint* endpoint, const char* name, uint32_t option) {
  const size_t length = std::strlen(name) + 1;
  endpoint->name = static_cast<char*>(ruvoclisermemory__malloc(__FILE_NAME__, __LINE__, ruvolib__module, length));
  std::memcpy(endpoint->name, name, length);
  endpoint->nameLen = static_cast<uint16_t>(length);
  const std::vector<uint8_t> request =
      ruvoProtocol__csOpen(reinterpret_cast<uint64_t>(endpoint), endpoint->owner, option, name);
  const int result = ruvolib__sendAndWait(endpoint, request.data(), ruvolib__waitOpen);
  if (result == 0) return endpoint;
  dropEndpoint(endpoint);
  errno = result == ruvolib__serverDownResult ? ruvolib__serverDownResult : EFAULT;
  return nullptr;
}

}  // namespace

RuvoLibEndpoint* ruvo__open(const char* name, uint32_t option, uint32_t /*spare*/) {
  ruvocliserthread__client_open();
  ruvocliserthread__stamp();
  if (name == nullptr) {
    errno = EFAULT;
    return nullptr;
  }
  if (ruvolib__threadPtr != nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  pthread_mutex_lock(&openMutex);
  if (!setUpDone) setUp(name);
  logOpen(name);
  pthread_mutex_unlock(&openMutex);
  if (std::strlen(name) > nameMax) ruvolib__mayNotBeHappen(__LINE__);
  int module = ruvolib__module;
  int error = 0;
  if (ruvolibmodule__newThread(&error, &module, name) != 0) {
    errno = error != 0 ? error : EFAULT;
    return nullptr;
  }
  RuvoLibEndpoint* endpoint = ruvolibendpoint__new(module, 0);
  ruvolib__threadPtr = endpoint;
  ruvolibmodule__addEndpoint(module, endpoint);
  return ruvolib__open(endpoint, name, option);
}

int ruvo__close(RuvoLibEndpoint* handle) {
  ruvocliserthread__stamp();
  if (!ruvolib__isOwnHandle(handle)) {
    errno = EFAULT;
    return -1;
  }
  ruvoCsSpidValueRec request = ruvoProtocol__request<ruvoCsSpidValueRec>(CS_CLOSE);
  request.spid = handle->spid;
  const int result = ruvolib__sendAndWait(handle, &request, ruvolib__waitClose);
  if (result != 0 && result != ruvolib__serverDownResult) {
    errno = EFAULT;
    return -1;
  }
  ruvolibbuffer__allWithOwnerSpidClose(handle->spid);
  dropEndpoint(handle);
  ruvocliserthread__close();
  return 0;
}

uint32_t ruvo__get_spid(RuvoLibEndpoint* handle) {
  ruvocliserthread__stamp();
  return ruvolib__isOwnHandle(handle) ? handle->spid : 0;
}

int ruvo__setLibPrintfMonFunc(const char* prefix, ruvo__PrintfMonFunc hook) {
  ruvocliserthread__client_open();
  const int result = ruvocliserprint__setPrintfMonFunc(prefix, hook);
  ruvolib__setPrintfFunc(hook);
  return result;
}

int ruvo__firstCallfromModule() { return 0; }
int ruvo__set_x_PrintfMonModi() { return 0; }
int ruvo__del_x_PrintfMonModi() { return 0; }
int ruvo__delAllPrintfMonModi() { return 0; }

void ruvo__sigattr(...) { ruvolib__mayNotBeHappen(__LINE__); }
