#include "ruvolibthread.h"

#include "ruvolibbuffer.h"
#include "ruvolibconn.h"
#include "ruvolibdb.h"
#include "ruvolibprint.h"
#include "ruvolibturn.h"
#include "runSettings.h"
#include "ruvoCliSerConfig.h"
#include "ruvoProtocol.h"
#include "ruvocliserbase.h"
#include "ruvocliserprint.h"
#include "ruvocliserthread.h"
#include "ruvoclisermemory.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

std::atomic<uint32_t> ruvolibthread__spidServer{0};

namespace {

const size_t readerStackSize = 128 * 1024;
const useconds_t freeBufPauseUs = 200000;
// While no thread waits, the reader thread reads after this pause, so that a
// waiting thread mostly finds the turn free.
const uint32_t readerPauseMs = 200;

struct StartUp {
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  bool reported;
  int module;
};

// What the reader does with an answer for an endpoint.
enum class Answer { result, resultValue, resultDescriptor, message, owner, stringList };

struct AnswerKind {
  uint32_t type;
  ruvolib__WaitKind wait;
  Answer answer;
  const char* errorText;
};

const AnswerKind answerKinds[] = {
    {SC_CLOSE, ruvolib__waitClose, Answer::result, "TYPE_SC_CLOSE error"},
    {SC_SEND, ruvolib__waitSend, Answer::result, "TYPE_SC_SEND error"},
    {SC_HUNT, ruvolib__waitHunt, Answer::result, "TYPE_SC_HUNT error"},
    {SC_TMO_MODIFY, ruvolib__waitTmoModify, Answer::result, "TYPE_SC_TMO_MODIFY error"},
    {SC_GETSPIDTYPE, ruvolib__waitSpidType, Answer::result, "TYPE_SC_GETSPIDTYPE error"},
    {SC_CREATELINK, ruvolib__waitCreateLink, Answer::result, "TYPE_SC_CREATELINK error"},
    {SC_REMOVELINKANDCONNECTIONS, ruvolib__waitRemoveLink, Answer::result, "TYPE_SC_REMOVELINK error"},
    {SC_ATTACH, ruvolib__waitAttach, Answer::resultValue, "TYPE_SC_ATTACH error"},
    {SC_TMO_REQUEST, ruvolib__waitTmoRequest, Answer::resultValue, "TYPE_SC_TMO_REQUEST error"},
    {SC_DETACH, ruvolib__waitDetach, Answer::resultDescriptor, "TYPE_SC_DETACH error"},
    {SC_TMO_CANCEL, ruvolib__waitTmoCancel, Answer::resultDescriptor, "TYPE_SC_TMO_CANCEL error"},
    {SC_RECEIVE, ruvolib__waitReceive, Answer::message, "TYPE_SC_RECEIVE error"},
    {SC_RECEIVE_TMO, ruvolib__waitReceive, Answer::message, "TYPE_SC_RECEIVE_TMO error"},
    {SC_GET_NAME, ruvolib__waitName, Answer::message, "TYPE_SC_GET_NAME error"},
    {SC_GETOWNER, ruvolib__waitOwner, Answer::owner, "TYPE_SC_GETOWNER error"},
    {SC_CREATECONNECTION, ruvolib__waitCreateConnection, Answer::stringList, "TYPE_SC_CREATECONNECTION error"},
    {SC_DB_LIST, ruvolib__waitDbList, Answer::stringList, "TYPE_SC_DB_LIST error"},
};

const AnswerKind* answerKindOf(uint32_t type) {
  for (const AnswerKind& kind : answerKinds) {
    if (kind.type == type) return &kind;
  }
  return nullptr;
}

uint32_t messageLength(const uint8_t* message) {
  uint32_t word0;
  std::memcpy(&word0, message, sizeof(word0));
  return ruvoProtocol__totalLength(word0);
}

uint32_t wordAt(const uint8_t* message, size_t offset) {
  uint32_t word;
  std::memcpy(&word, message + offset, sizeof(word));
  return word;
}

ruvolibmodule__SpidEntry* spidEntry(ruvolibmodule__Slot& slot, uint32_t spid) {
  ruvolibmodule__SpidEntry* table = slot.spidTable;
  const uint32_t index = (spid & 0xFFFF) - 1;
  if (table == nullptr || index >= slot.spidTableSize) return nullptr;
  return &table[index];
}

// The endpoint of spid with its mutex taken; null when it is not one of ours.
RuvoLibEndpoint* lockEndpoint(ruvolibmodule__Slot& slot, uint32_t spid) {
  pthread_mutex_lock(&slot.mutex);
  ruvolibmodule__SpidEntry* entry = spidEntry(slot, spid);
  RuvoLibEndpoint* endpoint = entry != nullptr && entry->spid == spid ? entry->endpoint.load() : nullptr;
  if (endpoint != nullptr) pthread_mutex_lock(&endpoint->mutex);
  pthread_mutex_unlock(&slot.mutex);
  return endpoint;
}

void wake(RuvoLibEndpoint* endpoint, ruvolib__WaitKind wait) {
  endpoint->waiting[wait] = 0;
  ruvolibturn__stopFollowing(endpoint);
  if (pthread_cond_signal(&endpoint->cond) != 0) RUVOLIB_ERROR("pthread_cond_signal", errno);
  pthread_mutex_unlock(&endpoint->mutex);
}

char* copyList(const char* list, uint32_t length) {
  char* copy = static_cast<char*>(ruvoclisermemory__malloc(__FILE_NAME__, __LINE__, ruvolib__module, length));
  std::memcpy(copy, list, length);
  return copy;
}

// What an answer of the kind must bring before anything is read from it:
// spid, result and errno, and the value, owner or descriptor behind them. An
// endpoint reads a delivered signal's answer whole, and a name's on its own.
size_t fixedLength(const AnswerKind& kind) {
  if (kind.answer == Answer::resultDescriptor) return sizeof(ruvoScSigAnswerRec);
  if (kind.answer == Answer::message && kind.wait == ruvolib__waitReceive) return sizeof(ruvoScSigAnswerRec);
  return sizeof(ruvoScAnswerRec);
}

// Hands an answer to its endpoint. Returns true when the endpoint took the
// message buffer over.
bool answerEndpoint(ruvolibmodule__Slot& slot, const AnswerKind& kind, uint8_t* message) {
  const uint32_t length = messageLength(message);
  ruvoScAnswerRec answer;
  const char* list = nullptr;
  ruvoScStringListRec listAnswer;
  const bool valid = kind.answer == Answer::stringList
                         ? ruvoProtocol__readScStringList(message, length, listAnswer, list)
                         : length >= fixedLength(kind) && ruvoProtocol__read(message, length, answer);
  if (!valid) {
    RUVOLIB_ERROR(kind.errorText, 0);
    if (kind.wait == ruvolib__waitReceive) ruvolibthread__dropSignal(slot, message);
    return false;
  }
  const uint32_t spid = kind.answer == Answer::stringList ? listAnswer.spid : answer.spid;
  RuvoLibEndpoint* endpoint = lockEndpoint(slot, spid);
  if (endpoint != nullptr && endpoint->waiting[kind.wait] == 0) {
    pthread_mutex_unlock(&endpoint->mutex);
    endpoint = nullptr;
  }
  if (endpoint == nullptr) {
    RUVOLIB_ERROR(kind.errorText, 0);
    if (kind.wait == ruvolib__waitReceive) {
      RUVOCLISERPRINT(0xFF, "##### #### spid=0x%08X  can't find myTaPtr!\n", spid);
      ruvolibthread__dropSignal(slot, message);
    }
    return false;
  }
  bool taken = false;
  switch (kind.answer) {
    case Answer::message:
      endpoint->answerMessage = message;
      taken = true;
      break;
    case Answer::owner:
      std::memcpy(&endpoint->answerOwner, message + 56, sizeof(endpoint->answerOwner));
      break;
    case Answer::stringList: {
      endpoint->result = static_cast<int32_t>(listAnswer.result);
      endpoint->errNo = static_cast<int32_t>(listAnswer.errNo);
      char*& text = kind.wait == ruvolib__waitDbList ? endpoint->dbList : endpoint->connectionName;
      ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&text));
      // The list may start inside the area: only the area's rest is ours to copy.
      text = copyList(list, listAnswer.areaLength - listAnswer.listOffset);
      break;
    }
    default:
      endpoint->result = static_cast<int32_t>(answer.result);
      endpoint->errNo = static_cast<int32_t>(answer.errNo);
      if (kind.answer == Answer::resultValue) std::memcpy(endpoint->value, message + 60, 4);
      if (kind.answer == Answer::resultDescriptor) std::memcpy(endpoint->value, message + 64, 32);
      break;
  }
  wake(endpoint, kind.wait);
  return taken;
}

void handleEnv(ruvolibmodule__Slot& slot, const uint8_t* message) {
  ruvoScEnvRec env;
  if (!ruvoProtocol__read(message, messageLength(message), env)) {
    RUVOLIB_ERROR("TYPE_SC_ENV error", 0);
    return;
  }
  RUVOCLISERPRINT(0xFF, "ruvo server version %u.%u.%u", env.major, env.minor, env.patch);
  ruvolibdb__sc_env(env);
  slot.reference = env.moduleRef;
  if (env.major != ruvoProtocol__versionMajor) ruvocliserbase__abort1WhileMayNotBeHappen(__FILE_NAME__, __LINE__);
  ruvolibconn__sc_env();
  if (env.slots <= slot.spidTableSize) return;
  ruvolibmodule__SpidEntry* grown = new ruvolibmodule__SpidEntry[env.slots]();
  pthread_mutex_lock(&slot.mutex);
  ruvolibmodule__SpidEntry* old = slot.spidTable;
  for (uint32_t index = 0; index < slot.spidTableSize; ++index) {
    grown[index].spid = old[index].spid.load();
    grown[index].endpoint = old[index].endpoint.load();
  }
  slot.spidTable = grown;
  slot.spidTableSize = env.slots;
  pthread_mutex_unlock(&slot.mutex);
  delete[] old;
}

// The endpoint handle of SC_OPEN is only taken when it names an endpoint of
// this module that waits for its open.
void handleOpen(ruvolibmodule__Slot& slot, const uint8_t* message) {
  ruvoScOpenRec open;
  RuvoLibEndpoint* endpoint = nullptr;
  pthread_mutex_lock(&slot.mutex);
  ruvolibmodule__SpidEntry* entry = nullptr;
  if (ruvoProtocol__read(message, messageLength(message), open)) {
    entry = spidEntry(slot, open.spid);
    for (RuvoLibEndpoint* e = slot.endpoints; e != nullptr; e = e->nextInModule) {
      if (reinterpret_cast<uint64_t>(e) == open.endpointHandle) endpoint = e;
    }
  }
  if (endpoint != nullptr && entry != nullptr) {
    pthread_mutex_lock(&endpoint->mutex);
    if (endpoint->waiting[ruvolib__waitOpen] == 0) {
      pthread_mutex_unlock(&endpoint->mutex);
      endpoint = nullptr;
    } else {
      entry->spid = open.spid;
      entry->endpoint = endpoint;
    }
  }
  pthread_mutex_unlock(&slot.mutex);
  if (endpoint == nullptr || entry == nullptr) {
    RUVOLIB_ERROR("TYPE_SC_OPEN error", 0);
    return;
  }
  endpoint->spid = open.spid;
  uint32_t expected = 0;
  if (!ruvolibthread__spidServer.compare_exchange_strong(expected, open.ruvoSpid) && expected != open.ruvoSpid) {
    RUVOLIB_ERROR("TYPE_SC_OPEN error", 0);
  }
  endpoint->opened = 1;
  wake(endpoint, ruvolib__waitOpen);
}

void handleFreeBuf(ruvolibmodule__Slot& slot, const uint8_t* message) {
  ruvoScFreeBufRec freeBuf;
  if (!ruvoProtocol__read(message, messageLength(message), freeBuf)) return;
  if (freeBuf.sig.bufferId == 0) return;
  ruvolibmodule__SpidEntry* entry = spidEntry(slot, freeBuf.spid);
  if (entry == nullptr || entry->spid != freeBuf.spid) return;
  ruvolibbuffer__Header* header = freeBuf.sig.moduleRef == slot.reference
                                      ? ruvolibbuffer__byId(freeBuf.sig.bufferId, freeBuf.sig.userAddr)
                                      : nullptr;
  if (header == nullptr) {
    RUVOCLISERPRINT('N', "xxx line=%u", static_cast<unsigned>(__LINE__));
    return;
  }
  header->kind = 'F';
  RUVOCLISERPRINT('N', "xxx SC_FREE_BUF signal=0x%08X ", freeBuf.sig.sigNo);
  usleep(freeBufPauseUs);
}

void handleDoJob(const uint8_t* message) {
  ruvoScDoJobRec job;
  if (!ruvoProtocol__read(message, messageLength(message), job) || job.jobNo != 1) return;
  ruvoclisermemory__doJobMemcheck(ruvolib__module, message, messageLength(message));
  ruvolibbuffer__ctrl();
}

// Handles one server message. Returns true when an endpoint took the
// message buffer over.
bool dispatch(ruvolibmodule__Slot& slot, uint8_t* message) {
  const uint32_t type = wordAt(message, 4);
  // Only a delivered signal travels as an appended part: the copy of one that
  // came with any other message would stay allocated for good.
  if (type != SC_RECEIVE && wordAt(message, offsetof(ruvoProtocol__Header, appendedLength)) != 0) {
    RUVOLIB_ERROR("appended part refused", static_cast<int>(type));
    ruvolibthread__dropSignal(slot, message);
    return false;
  }
  if (const AnswerKind* kind = answerKindOf(type)) return answerEndpoint(slot, *kind, message);
  switch (type) {
    case SC_ENV:
      handleEnv(slot, message);
      break;
    case SC_PING:
      RUVOCLISERPRINT('P', "TYPE_SC_PING");
      ruvoCliSerConfig__dynamicRead();
      break;
    case SC_OPEN:
      handleOpen(slot, message);
      break;
    case SC_INFO_OPEN:
      ruvolibdb__sc_infoOpen(message, messageLength(message));
      break;
    case SC_INFO_CLOSE:
      ruvolibdb__sc_infoClose(message, messageLength(message));
      break;
    case SC_FREE_BUF:
      handleFreeBuf(slot, message);
      break;
    case SC_DO_JOB:
      handleDoJob(message);
      break;
    default:
      RUVOLIB_ERROR("TYPE unknown", static_cast<int>(type));
      break;
  }
  return false;
}

void wakeAll(ruvolibmodule__Slot& slot) {
  pthread_mutex_lock(&slot.mutex);
  for (RuvoLibEndpoint* endpoint = slot.endpoints; endpoint != nullptr; endpoint = endpoint->nextInModule) {
    ruvolibendpoint__wakeServerDown(endpoint);
  }
  pthread_mutex_unlock(&slot.mutex);
}

void setName(const char* moduleName) {
  std::string name = "LR_";
  for (const char* c = moduleName; *c != '\0'; ++c) {
    if (*c != ' ') name += *c;
  }
  prctl(PR_SET_NAME, name.substr(0, 15).c_str(), 0, 0, 0);
}

void toFifo() {
  if (ruvoCliSerConfig__callersUid != 0 || runsettings__noRealTime()) return;
  sched_param param{};
  param.sched_priority = ruvoCliSerConfig__fifoSchedPriority;
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

void dispatchLoop(ruvolibmodule__Slot& slot, int module) {
  while (ruvolibturn__awaitReaderTurn(slot, readerPauseMs)) {
    const bool goOn = ruvolibthread__readOne(slot, module, false);
    ruvolibturn__give(slot);
    if (!goOn) break;
  }
}

void* readerBody(void* argument) {
  StartUp* startUp = static_cast<StartUp*>(argument);
  const int module = startUp->module;
  ruvolibmodule__Slot& slot = *ruvolibmodule__slot(module);
  ruvocliserthread__client_open();
  setName(ruvocliserthread__dataPtr->process->moduleName);
  pthread_mutex_lock(&startUp->mutex);
  toFifo();
  slot.reader = ruvolibendpoint__new(module, 1);
  ruvolib__threadPtr = slot.reader;
  int error = 0;
  ruvolibconn__init(&error, module);
  startUp->reported = true;
  pthread_cond_signal(&startUp->cond);
  pthread_mutex_unlock(&startUp->mutex);

  dispatchLoop(slot, module);

  ruvolib__threadPtr = nullptr;
  ruvolibendpoint__delete(slot.reader);
  slot.reader = nullptr;
  ruvocliserthread__close();
  pthread_mutex_lock(&slot.mutex);
  slot.readerRunning = false;
  pthread_cond_broadcast(&slot.readerEnded);
  pthread_mutex_unlock(&slot.mutex);
  return nullptr;
}

int startFailed(int* error, int step, int result) {
  if (error != nullptr) *error = result;
  RUVOCLISERPRINT('A', "xxxx Error %-20s %5i %-20s %5i", __FILE_NAME__, step, "reader thread start", result);
  return step;
}

}  // namespace

void ruvolibthread__dropSignal(const ruvolibmodule__Slot& slot, const uint8_t* message) {
  // The copy of an appended signal goes back even when the rest is too short.
  ruvoProtocol__Header head;
  if (!ruvoProtocol__read(message, messageLength(message), head)) return;
  ruvoScSigAnswerRec answer;
  void* signal = nullptr;
  if (head.appendedLength != 0) {
    signal = reinterpret_cast<void*>(head.appendedAddr);
  } else if (ruvoProtocol__read(message, messageLength(message), answer) && answer.sig.bufferId != 0 &&
             answer.sig.moduleRef == slot.reference) {
    ruvolibbuffer__Header* header = ruvolibbuffer__byId(answer.sig.bufferId, answer.sig.userAddr);
    if (header != nullptr) signal = ruvolibbuffer__user(header);
  }
  if (signal != nullptr) ruvo__free_bufFL(__FILE_NAME__, __LINE__, ruvolib__threadPtr, &signal);
}

bool ruvolibthread__readOne(ruvolibmodule__Slot& slot, int module, bool cancellable) {
  int error = 0;
  int endOfStream = 0;
  const int result =
      ruvolibconn__recvFromServer(&error, module, &endOfStream, &slot.messageSize, &slot.message, cancellable);
  if (result == ruvolibconn__noMessage) return true;
  if (result == 0 && !endOfStream) {
    if (dispatch(slot, slot.message)) {
      slot.message = nullptr;
      slot.messageSize = 0;
    }
    return true;
  }
  // A failed read has already taken the configured server-down action;
  // what remains is the end of the stream.
  if (result != 0) {
    RUVOCLISERPRINT('C', "ruvolibconn__recvFromServer retInt=%i errno=%i", result, error);
  } else {
    RUVOCLISERPRINT('D', "recvFromServer EOF . errno=%i", error);
  }
  ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&slot.message));
  slot.messageSize = 0;
  slot.streamEnded = 1;
  wakeAll(slot);
  ruvolibturn__endStream(slot);
  return false;
}

int ruvolibthread__init(int* error, int* module) { return ruvolibthread__start(error, *module); }

int ruvolibthread__start(int* error, int module) {
  ruvolibmodule__Slot* slot = ruvolibmodule__slot(module);
  StartUp startUp{};
  startUp.module = module;
  if (pthread_mutex_init(&startUp.mutex, nullptr) != 0) return startFailed(error, 978, errno);
  if (pthread_cond_init(&startUp.cond, nullptr) != 0) return startFailed(error, 990, errno);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setinheritsched(&attributes, PTHREAD_INHERIT_SCHED);
  pthread_attr_setstacksize(&attributes, readerStackSize);
  pthread_mutex_lock(&startUp.mutex);
  ruvolibturn__reset(*slot);
  pthread_mutex_lock(&slot->mutex);
  slot->readerRunning = true;
  pthread_mutex_unlock(&slot->mutex);
  pthread_t thread;
  const int created = pthread_create(&thread, &attributes, readerBody, &startUp);
  pthread_attr_destroy(&attributes);
  if (created != 0) {
    pthread_mutex_lock(&slot->mutex);
    slot->readerRunning = false;
    pthread_mutex_unlock(&slot->mutex);
    pthread_mutex_unlock(&startUp.mutex);
    return startFailed(error, 1040, created);
  }
  pthread_detach(thread);
  while (!startUp.reported) pthread_cond_wait(&startUp.cond, &startUp.mutex);
  pthread_mutex_unlock(&startUp.mutex);
  pthread_mutex_destroy(&startUp.mutex);
  pthread_cond_destroy(&startUp.cond);
  return 0;
}

void ruvolibthread__stop(int module) {
  ruvolibmodule__Slot& slot = *ruvolibmodule__slot(module);
  // The connection is closed: a reader thread that waits for its turn ends now.
  ruvolibturn__endStream(slot);
  pthread_mutex_lock(&slot.mutex);
  while (slot.readerRunning) pthread_cond_wait(&slot.readerEnded, &slot.mutex);
  ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&slot.message));
  slot.messageSize = 0;
  ruvolibmodule__SpidEntry* table = slot.spidTable;
  slot.spidTable = nullptr;
  slot.spidTableSize = 0;
  pthread_mutex_unlock(&slot.mutex);
  delete[] table;
}

int ruvolibthread__checkSpidIfInSameModule(int module, uint32_t spid) {
  ruvolibmodule__Slot* slot = ruvolibmodule__slot(module);
  if (slot == nullptr) return 0;
  ruvolibmodule__SpidEntry* entry = spidEntry(*slot, spid);
  return entry != nullptr && entry->spid == spid && entry->endpoint.load() != nullptr ? 1 : 0;
}

void ruvolibthread__forgetEndpoint(ruvolibmodule__Slot& slot, RuvoLibEndpoint* endpoint) {
  ruvolibmodule__SpidEntry* entry = spidEntry(slot, endpoint->spid);
  if (entry == nullptr || entry->endpoint.load() != endpoint) return;
  entry->endpoint = nullptr;
  entry->spid = 0;
}

void ruvolibthread__serverDownCheck(int module) {
  ruvolibmodule__Slot& slot = *ruvolibmodule__slot(module);
  if (!slot.serverDown || slot.downAnnounced.exchange(1) != 0) return;
  wakeAll(slot);
}
