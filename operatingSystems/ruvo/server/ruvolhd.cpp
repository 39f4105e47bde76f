#include "ruvolhd.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ruvoCliSerConfig.h"
#include "ruvoProtocol.h"
#include "ruvocliserprint.h"
#include "ruvoidarray.h"
#include "ruvolhd_internal.h"
#include "ruvolhd_msg.h"
#include "ruvologger.h"
#include "ruvothreads_request.h"
#include "ruvothreadsanswer.h"

namespace {

// Results of the link-handler requests.
enum : uint32_t {
  kNoRecord = 1658,
  kOtherConnCreateConnection = 1871,
  kNoSuchConnection = 1775,
  kOtherConnCreateLink = 1956,
  kOtherConnDbList = 48,
  kNoConnectionAtAll = 1822,
  kReleaseFailed = 1843,
  kOtherConnRemove = 2039,
};

ruvoSidarray connArray{"ruvOlhd", nullptr};

// Copies text into a fixed field, cut to fit.
template <size_t N>
void copyCut(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text ? text : "");
}

// list: NUL-terminated strings one after another; the empty string that ends the list is added here.
void answerList(const RuvoRequest& request, uint32_t type, uint32_t result, int errNo, const std::string& list) {
  std::string bytes = list.empty() ? std::string(1, '\0') : list;
  bytes.push_back('\0');
  std::vector<uint8_t> answer = ruvoProtocol__scStringList(type, request.caller->spid, result, uint32_t(errNo),
                                                           bytes.data(), uint32_t(bytes.size()));
  ruvothreads__sendTo(ruvothreads__answerModule(request), answer.data(), uint32_t(answer.size()));
}

// Releases a record; the connection layer's entry is stopped first.
int releaseRecord(int* err, RuvolhdConn* conn) {
  uint32_t reference = conn->reference;
  ruvO_Clinx__tryToOpen_Stop(reference);
  ruvolhd__freeTable(conn);
  void* data = conn;
  return ruvoidarray__retIndexAndData(connArray, err, nullptr, &reference, &data);
}

RuvolhdConn* findWith(bool (*match)(const RuvolhdConn*, const char*), const char* text) {
  for (uint16_t index = 1; index <= ruvoidarray__capacity(connArray); ++index) {
    auto* conn = static_cast<RuvolhdConn*>(ruvoidarray__dataAt(connArray, index, nullptr));
    if (conn && match(conn, text)) return conn;
  }
  return nullptr;
}

}  // namespace

RuvolhdConn* ruvolhd__find(uint32_t reference) {
  if (reference == 0) return nullptr;
  int err = 0;
  int wasFree = 0;
  void* data = nullptr;
  int ret = ruvoidarray__getDataPtr(connArray, &err, &wasFree, reference, &data);
  if (ret != 0) {
    RUVOLOG('d', "fill retInt=%i", ret);
    return nullptr;
  }
  if (wasFree || !data) {
    RUVOLOG('d', "RUVOATTA__TASKDATA already free");
    return nullptr;
  }
  return static_cast<RuvolhdConn*>(data);
}

void ruvolhd__forEach(void (*f)(RuvolhdConn* conn, void* user), void* user) {
  for (uint16_t index = 1; index <= ruvoidarray__capacity(connArray); ++index) {
    if (auto* conn = static_cast<RuvolhdConn*>(ruvoidarray__dataAt(connArray, index, nullptr))) f(conn, user);
  }
}

bool ruvolhd__anyRecord() {
  for (uint16_t index = 1; index <= ruvoidarray__capacity(connArray); ++index) {
    if (ruvoidarray__dataAt(connArray, index, nullptr)) return true;
  }
  return false;
}

void ruvolhd__diag(int line) {
  RUVOCLISERPRINT(RUVOLHD__ERRORS, "!!! may not be happen in module %s line=%i !!!", "ruvOlhd", line);
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "!!! may not be happen in module %s line=%i !!!", "ruvOlhd", line);
}

int ruvolhd__createConnection(int socket, uint8_t* message, uint32_t length) {
  ruvO_Llinx__openListenerTry();
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__counters)) return 0;
  ruvoCsCreateConnectionRec rec;
  const char* strings[4] = {};
  if (!ruvoProtocol__readCsCreateConnection(message, length, rec, strings)) {
    answerList(request, SC_CREATECONNECTION, __LINE__, EINVAL, "");
    return __LINE__;
  }
  if (!request.callerHere) {
    answerList(request, SC_CREATECONNECTION, kOtherConnCreateConnection, 0, "");
    return int(kOtherConnCreateConnection);
  }
  int err = 0;
  uint32_t reference = 0;
  void* data = nullptr;
  if (ruvoidarray__getIndexAndDataPtr(connArray, &err, &reference, &data, sizeof(RuvolhdConn)) != 0) {
    RUVOLOG('d', "fill retInt=%i", int(kNoRecord));
    answerList(request, SC_CREATECONNECTION, kNoRecord, err, "");
    return int(kNoRecord);
  }
  auto* conn = static_cast<RuvolhdConn*>(data);
  conn->reference = reference;
  conn->sd = -1;
  ruvolhd__table(conn);
  copyCut(conn->connName, strings[0]);
  copyCut(conn->address, strings[1]);
  conn->port = ruvoCliSerConfig__SerLinxBindToPortNo;
  if (char* colon = std::strchr(conn->address, ':')) {
    *colon = 0;
    long port = std::strtol(colon + 1, nullptr, 10);
    if (port > 0 && port <= 0xFFFF) conn->port = uint16_t(port);
  }
  conn->ipv4 = inet_addr(conn->address);
  conn->supervisionMs = rec.value2 & 0x7FFFFFFF;
  std::snprintf(conn->fullName, sizeof conn->fullName, "tcpcm/%s", conn->connName);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&conn->ipv4);
  RUVOCLISERPRINT(RUVOLHD__REQUESTS, "spid=0x%08X createConnection() %s 0x%02X%02X%02X%02X  connections=%s",
                  request.caller->spid, conn->address, bytes[0], bytes[1], bytes[2], bytes[3], conn->fullName);
  answerList(request, SC_CREATECONNECTION, 0, err, std::string(conn->fullName) + '\0');
  return 0;
}

int ruvolhd__createLink(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__counters)) return 0;
  ruvoCsCreateLinkRec rec;
  const char* strings[4] = {};
  uint32_t result = 0;
  int errNo = 0;
  RuvolhdConn* conn = nullptr;
  if (!ruvoProtocol__readCsCreateLink(message, length, rec, strings)) {
    result = __LINE__;
    errNo = EINVAL;
  } else if (!request.callerHere) {
    result = kOtherConnCreateLink;
  } else {
    conn = findWith([](const RuvolhdConn* c, const char* name) { return std::strcmp(c->fullName, name) == 0; },
                    strings[3] ? strings[3] : "");
    if (!conn) result = kNoSuchConnection;
  }
  if (conn) {
    // A second link on a connection replaces the first one's connection entry.
    if (conn->entry) ruvO_Clinx__remove(conn->reference);
    conn->creator = request.caller->spid;
    std::snprintf(conn->linkName, sizeof conn->linkName, "%.*s/", int(sizeof conn->linkName - 2), strings[0]);
    RUVOCLISERPRINT(RUVOLHD__REQUESTS, "spid=0x%08X createLink() name=%s connections=%s", request.caller->spid,
                    strings[0], strings[3]);
    RuvOClinxParams params{};
    params.lhdConnRef = conn->reference;
    params.record = conn;
    params.ipv4 = conn->ipv4;
    params.port = htons(conn->port);
    params.handler = linxIncData;
    params.supervisionMs = conn->supervisionMs;
    conn->entry = ruvO_Clinx__tryToOpenStart(params);
  }
  ruvothreads__answer(request, SC_CREATELINK, result, errNo);
  return int(result);
}

int ruvolhd__removeLinkAndConnections(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__counters)) return 0;
  ruvoCsRemoveLinkRec rec;
  const char* name = nullptr;
  uint32_t result = 0;
  int errNo = 0;
  if (!ruvoProtocol__readCsRemoveLink(message, length, rec, name)) {
    result = __LINE__;
    errNo = EINVAL;
  } else if (!request.callerHere) {
    result = kOtherConnRemove;
  } else {
    RUVOCLISERPRINT(RUVOLHD__REQUESTS, "spid=0x%08X remoteLinkAndConnections() name=%s", request.caller->spid, name);
    std::string linkName = std::string(name) + "/";
    RuvolhdConn* conn = findWith([](const RuvolhdConn* c, const char* n) { return std::strcmp(c->linkName, n) == 0; },
                                 linkName.c_str());
    if (!ruvolhd__anyRecord()) {
      result = kNoConnectionAtAll;
    } else if (conn) {
      ruvO_Clinx__remove(conn->reference);
      if (releaseRecord(&errNo, conn) != 0) result = kReleaseFailed;
    }
  }
  ruvothreads__answer(request, SC_REMOVELINKANDCONNECTIONS, result, errNo);
  return int(result);
}

int ruvodb__list(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__counters)) return 0;
  ruvoCsDbListRec rec;
  const char* path = nullptr;
  if (!ruvoProtocol__readCsDbList(message, length, rec, path)) {
    answerList(request, SC_DB_LIST, __LINE__, EINVAL, "");
    return __LINE__;
  }
  if (!request.callerHere) {
    answerList(request, SC_DB_LIST, kOtherConnDbList, 0, "");
    return int(kOtherConnDbList);
  }
  std::string list;
  if (std::strcmp(path, "rlnh") == 0 && rec.option == 1) {
    ruvolhd__forEach(
        [](RuvolhdConn* conn, void* user) {
          size_t length = std::strlen(conn->linkName);
          if (length == 0) return;
          auto* names = static_cast<std::string*>(user);
          names->append(conn->linkName, length - 1);
          names->push_back('\0');
        },
        &list);
  }
  answerList(request, SC_DB_LIST, 0, 0, list);
  return 0;
}

void ruvolhd__closeLocal(char type, uint32_t spid, const char* name) {
  if (!ruvolhd__anyRecord()) return;
  if (spid == 0) {
    RUVOCLISERPRINT(RUVOLHD__ERRORS, "ruvolhd__dataToRemote() warn : (spid == RUVO__SPID_ILLEGAL)");
    return;
  }
  struct Closing {
    char type;
    uint32_t spid;
    const char* name;
    std::vector<uint32_t> created;
  } closing{type, spid, name, {}};
  ruvolhd__forEach(
      [](RuvolhdConn* conn, void* user) {
        auto* c = static_cast<Closing*>(user);
        RuvolhdPublishEntry* slot = conn->table ? ruvolhd__slotIf(conn->table, c->spid & 0xFFFF) : nullptr;
        if (slot && slot->localSpid == c->spid && slot->pubOut) {
          RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s %c sd=%4u spid=0x%08X name=%s", conn->reference,
                          "ruvolhd__closeLocal(m)", c->type, unsigned(conn->sd), c->spid, c->name);
          uint8_t payload[RUVOLHD__SEND_BUFFER];
          ruvolhd__sendRlnh(conn, payload, ruvolhd__rlnhAddr(payload, RUVOLHD__RLNH_UNPUBLISH, slot->pubOut));
          printIndexs(conn, 20149);
        }
        if (conn->creator == c->spid) c->created.push_back(conn->reference);
      },
      &closing);
  for (uint32_t reference : closing.created) {
    RuvolhdConn* conn = ruvolhd__find(reference);
    if (!conn) continue;
    RUVOCLISERPRINT(RUVOLHD__ERRORS, "lhdConnRef=0x%08X %-32s %c sd=%4u spid=0x%08X name=%s", reference,
                    "ruvolhd__closeLocal(m)", type, unsigned(conn->sd), spid, name);
    // The link goes with its creator for good: its connection entry is retired.
    ruvO_Clinx__remove(reference);
    int err = 0;
    releaseRecord(&err, conn);
  }
}
