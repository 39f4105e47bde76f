#include "oselthread.h"

#include "oselabort.h"
#include "oselalarm.h"
#include "oselcancellist.h"
#include "oselcleanupthread.h"
#include "oseljoin.h"
#include "oselerroroutput.h"
#include "oselnocancel.h"
#include "oselprint.h"
#include "oselramlog.h"
#include "oselsignal.h"
#include "oselstartup.h"
#include "oselstarttime.h"
#include "oselthreadprio.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const size_t linuxThreadNameLength = 15;

// Serialises the creation of one kind of thread; the creator waits until
// the new thread has started.
struct Handshake {
  pthread_mutex_t creationLock;
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  bool started;
};

Handshake dynamicHandshake{PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP, PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP,
                           PTHREAD_COND_INITIALIZER, false};
Handshake phantomHandshake{PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP, PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP,
                           PTHREAD_COND_INITIALIZER, false};

uint32_t gettidNow() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

void initHandshake(Handshake& handshake) {
  osel_initialiseMutex(&handshake.creationLock, 1, 1);
  osel_initialiseMutex(&handshake.mutex, 1, 1);
}

void signalHandshake(Handshake& handshake) {
  pthread_mutex_lock(&handshake.mutex);
  handshake.started = true;
  pthread_cond_signal(&handshake.cond);
  pthread_mutex_unlock(&handshake.mutex);
}

// Called with handshake.mutex held.
void awaitHandshake(Handshake& handshake) {
  while (!handshake.started) pthread_cond_wait(&handshake.cond, &handshake.mutex);
}

void createLinxNode(OselThreadData* data) {
  RuvoLibEndpoint* linx = nullptr;
  {
    OselNoCancel noCancel;
    linx = ruvo__open(data->name, 0, 0);
  }
  if (linx == nullptr) {
    oselerror__printf("[OSEL] --- %-5i=%s\n", errno, strerror(errno));
    oselapi__abort(5, "createLinxNode()", "oselapi", 2600);
  }
  OselNoCancel noCancel;
  const uint32_t ownSpid = ruvo__get_spid(linx);
  if (td_getThreadType(data) != oselThreadTypePhantom) {
    td_setSpid(data, ownSpid);
    td_setLinx(data, linx);
    ruvo__huntSetSpids(linx, ownSpid, ownSpid);
    return;
  }
  const uint32_t remote = td_getSpid(data);
  const int kind = ruvo__getSpidType(linx, remote);
  td_setRemoteTid(data, kind == -1 || kind == 2 ? UINT32_MAX : ruvo__get_owner(linx, remote));
  td_setLocalSpid(data, ownSpid);
  td_setLinx(data, linx);
  ruvo__huntSetSpids(linx, ownSpid, remote);
}

void initThread(OselThreadData* data) {
  td_setPid(data, osel_getMainPid());
  const uint32_t tid = gettidNow();
  td_setTid(data, tid);
  char linuxName[linuxThreadNameLength + 1];
  memcpy(linuxName, data->name, linuxThreadNameLength);
  linuxName[linuxThreadNameLength] = '\0';
  pthread_setname_np(pthread_self(), linuxName);
  uint32_t* published = td_getPublishedTid(data);
  if (published != nullptr) *published = tid;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    void* stackStart = nullptr;
    size_t stackSize = 0;
    size_t guardSize = 0;
    pthread_attr_getstack(&attributes, &stackStart, &stackSize);
    pthread_attr_getguardsize(&attributes, &guardSize);
    td_setStackStart(data, stackStart);
    td_setStackGuardSize(data, static_cast<uint32_t>(guardSize));
    pthread_attr_destroy(&attributes);
  }
  createLinxNode(data);
}

void threadCleanupHandler(void* record) {
  OselThreadData* data = static_cast<OselThreadData*>(record);
  OselCleanupHandler handler = td_getCleanupHandler(data);
  if (handler == nullptr) return;
  oselerror__printf("[OSEL] \"%s\" client thread cleanup handler called\n", data->name);
  handler();
}

// The creator waits on this until the new thread is ready. From then on only
// the thread touches its record: it may end and free it at once.
struct Launch {
  OselThreadData* data;
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  bool ready;
};

void reportReady(Launch* launch) {
  pthread_mutex_lock(&launch->mutex);
  launch->ready = true;
  pthread_cond_signal(&launch->cond);
  pthread_mutex_unlock(&launch->mutex);
}

void* startThread(void* argument) {
  Launch* launch = static_cast<Launch*>(argument);
  OselThreadData* data = launch->data;
  oseltd__setThreadData(data);
  td_setThread(data, pthread_self());
  oselcancellist__append(pthread_self());
  td_addThreadData(data);
  pthread_setcanceltype(PTHREAD_CANCEL_DEFERRED, nullptr);
  pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, nullptr);
  configureThreadPriority(td_getPriority(data));
  initThread(data);
  td_setReady(data, 1);
  reportReady(launch);
  lockThreadStartupCreation();
  unlockThreadStartupCreation();
  if (td_getThreadType(data) == oselThreadTypeDynamic) signalHandshake(dynamicHandshake);
  if (td_getThreadType(data) == oselThreadTypePhantom) signalHandshake(phantomHandshake);
  pthread_cleanup_push(threadCleanupHandler, data);
  td_getBody(data)();
  osel_cleanup_thread(pthread_self());
  pthread_cleanup_pop(1);
  pthread_exit(nullptr);
}

uint32_t raisedStackSize(uint32_t requested) {
  return std::max<uint32_t>({requested, oselStackFloor, static_cast<uint32_t>(PTHREAD_STACK_MIN)});
}

}  // namespace

int osel_initialiseMutex(pthread_mutex_t* mutex, int type, int protocol) {
  pthread_mutexattr_t attributes;
  if (pthread_mutexattr_init(&attributes) != 0) return 0;
  bool made = pthread_mutexattr_settype(&attributes, type == 1 ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_NORMAL) == 0 &&
              pthread_mutexattr_setprotocol(&attributes, protocol == 1 ? PTHREAD_PRIO_INHERIT : PTHREAD_PRIO_NONE) == 0 &&
              pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_PRIVATE) == 0 &&
              pthread_mutex_init(mutex, &attributes) == 0;
  pthread_mutexattr_destroy(&attributes);
  return made ? 1 : 0;
}

void oselthread__doStaticInitialisaion() {
  initHandshake(dynamicHandshake);
  initHandshake(phantomHandshake);
}

pthread_t osel_createThread(const char* name, OselThreadBody body, uint32_t stackSize, int32_t priority,
                            uint32_t blockName, uint32_t timeSlice, void* redirectionTable,
                            uint32_t* publishedTid, uint32_t kernelId, uint32_t threadType,
                            uint32_t terminationType) {
  OselThreadData* data = td_newThreadData();
  if (strlen(name) >= oselThreadNameSize) {
    oselprint__printf("[OSEL] ERROR: Thread name is too long, length = %zu, max allowed length = %zu\n",
                      strlen(name) + 1, static_cast<size_t>(oselThreadNameSize));
    oselapi__abort(5, "osel_createThread()", "oselapi", 964);
  }
  td_setName(data, name);
  data->threadType = threadType;
  data->stackSize = raisedStackSize(stackSize);
  data->priority = priority;
  data->blockName = blockName;
  data->timeSlice = timeSlice;
  data->redirectionTable = redirectionTable;
  data->body = body;
  data->publishedTid = publishedTid;
  data->terminationType = terminationType;
  if (threadType == oselThreadTypePhantom) data->spid = kernelId;

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  const int stackResult = pthread_attr_setstacksize(&attributes, data->stackSize);
  if (stackResult != 0) {
    oselramlog__printf("[OSEL] ERROR: return code from pthread_attr_setstacksize() is %d, %s\n", stackResult,
                       strerror(stackResult));
  }
  Launch launch{data, PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, false};
  pthread_t thread;
  const int created = pthread_create(&thread, &attributes, startThread, &launch);
  pthread_attr_destroy(&attributes);
  if (created != 0) oselapi__abort(5, "osel_createThread()", "oselapi", 1062);

  pthread_mutex_lock(&launch.mutex);
  while (!launch.ready) pthread_cond_wait(&launch.cond, &launch.mutex);
  pthread_mutex_unlock(&launch.mutex);
  pthread_mutex_destroy(&launch.mutex);
  pthread_cond_destroy(&launch.cond);
  return thread;
}

uint32_t osel_createDynamicThread(const char* name, OselThreadBody body, uint32_t stackSize, int32_t priority,
                                  uint32_t blockName, uint32_t timeSlice, void* redirectionTable,
                                  uint32_t terminationType) {
  pthread_mutex_lock(&dynamicHandshake.creationLock);
  pthread_mutex_lock(&dynamicHandshake.mutex);
  dynamicHandshake.started = false;
  const pthread_t thread = osel_createThread(name, body, stackSize, priority, blockName, timeSlice,
                                             redirectionTable, nullptr, 0, oselThreadTypeDynamic, terminationType);
  awaitHandshake(dynamicHandshake);
  pthread_mutex_unlock(&dynamicHandshake.mutex);
  pthread_mutex_unlock(&dynamicHandshake.creationLock);
  return td_getTidFromThread(thread);
}

void oselthread__lockPhantomCreation() { pthread_mutex_lock(&phantomHandshake.creationLock); }

void oselthread__unlockPhantomCreation() { pthread_mutex_unlock(&phantomHandshake.creationLock); }

pthread_t osel_createPhantomThread(const char* name, OselThreadBody body, uint32_t stackSize, int32_t priority,
                                   uint32_t blockName, uint32_t timeSlice, void* redirectionTable,
                                   uint32_t* publishedTid, uint32_t remoteKernelId) {
  pthread_mutex_lock(&phantomHandshake.mutex);
  phantomHandshake.started = false;
  const pthread_t thread =
      osel_createThread(name, body, stackSize, priority, blockName, timeSlice, redirectionTable, publishedTid,
                        remoteKernelId, oselThreadTypePhantom, oselTerminationShutdown);
  awaitHandshake(phantomHandshake);
  pthread_mutex_unlock(&phantomHandshake.mutex);
  oselthread__unlockPhantomCreation();
  return thread;
}

int osel_cancelDynamicThread(uint32_t tid) {
  // Thread id 0 names no thread to end (the lookup would take the main thread).
  OselThreadData data;
  if (tid == 0 || !td_copyFromTid(tid, &data)) return 0;
  const pthread_t thread = data.thread;
  if (pthread_equal(thread, pthread_self())) {
    osel_cleanup_thread(thread);
    pthread_exit(nullptr);
  }
  oselerror__printf("[OSEL] [ERROR] Cancel an other thread is a potential problem (e.g. deadlock / resource leak) \"%s\" (tid=%d)\n",
                    data.name, static_cast<int>(tid));
  // A thread waiting in a receive ends there; the layer's other kernel calls
  // are no cancellation points.
  const int cancelled = pthread_cancel(thread);
  if (cancelled != 0) return cancelled;
  return osel_pthread_join_timeout(thread);
}

void osel_createOselMain(const char* name) {
  initStartupTime();
  if (strlen(name) >= oselThreadNameSize) {
    oselprint__printf("[OSEL] ERROR: Main name is too long, length = %zu, max allowed length = %zu\n",
                      strlen(name) + 1, static_cast<size_t>(oselThreadNameSize));
    oselapi__abort(5, "osel_createOselMain()", "oselapi", 1103);
  }
  OselThreadData* data = td_newThreadData();
  td_setName(data, name);
  data->mainFlag = 1;
  data->threadType = oselThreadTypeStatic;
  data->terminationType = oselTerminationCancel;
  data->priority = 1;
  data->thread = pthread_self();
  data->pid = osel_getMainPid();
  data->tid = osel_getMainPid();
  createLinxNode(data);
  configureThreadPriority(1);
  oseltd__setThreadData(data);
  td_addThreadData(data);
}

void osel_cleanupOselMain() {
  OselThreadData* data = getThreadData();
  if (data == nullptr) return;
  ruvo__close(td_getLinx(data));
  td_removeThreadData(data);
  oseltd__setThreadData(nullptr);
  td_deleteThreadData(&data);
}

int osel_getThreadName(char* buffer) {
  const OselThreadData* data = getThreadData();
  if (data == nullptr) {
    buffer[0] = '\0';
    return -1;
  }
  td_getName(data, buffer);
  return 0;
}

uint32_t osel_getThreadId() {
  const OselThreadData* data = getThreadData();
  return data != nullptr ? td_getTid(data) : 0;
}

uint32_t osel_getThreadIdFromName(const char* name) { return td_getTidFromName(name); }

int osel_getNameFromThreadId(uint32_t tid, char* buffer) {
  td_getNameFromTid(tid, buffer);
  return 0;
}

uint32_t osel_getThreadType(uint32_t tid) { return td_getThreadTypeFromTid(tid); }

int osel_registerThreadCleanupHandler(OselCleanupHandler handler) {
  OselThreadData* data = getThreadData();
  if (data == nullptr || td_getCleanupHandler(data) != nullptr) return 0;
  td_setCleanupHandler(data, handler);
  return 1;
}

void cleanupThreadData(void* record) {
  OselThreadData* data = static_cast<OselThreadData*>(record);
  // Alarms first: their stored signals are freed through the open endpoint.
  osel_alarmServerCleanupAlarmList(td_getTid(data));
  {
    OselNoCancel noCancel;
    ruvo__close(td_getLinx(data));
  }
  oselcancellist__remove(td_getThread(data));
  td_removeThreadData(data);
  td_deleteThreadData(&data);
}
