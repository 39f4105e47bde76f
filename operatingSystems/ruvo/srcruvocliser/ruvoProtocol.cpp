#include "ruvoProtocol.h"

#include <cstring>

// The wire layout is fixed; a record that drifts must not compile.
static_assert(sizeof(ruvoProtocol__Header) == 48);
static_assert(sizeof(ifSignal) == 32);
static_assert(offsetof(ruvoCsInitRec, nameLength) == 86);
static_assert(offsetof(ruvoCsOpenRec, extraLength) == 96);
static_assert(sizeof(ruvoCsSpidValueRec) == 56);
static_assert(sizeof(ruvoCsTmoModifyRec) == 64);
static_assert(sizeof(ruvoCsSendRec) == 104 && offsetof(ruvoCsSendRec, marker) == 99);
static_assert(offsetof(ruvoCsReceiveRec, filterCount) == 64);
static_assert(offsetof(ruvoCsHuntRec, nameLength) == 96);
static_assert(sizeof(ruvoCsSpidSigRec) == 88);
static_assert(offsetof(ruvoCsCreateConnectionRec, areaLength) == 80);
static_assert(offsetof(ruvoCsCreateLinkRec, areaLength) == 68);
static_assert(offsetof(ruvoCsDbListRec, areaLength) == 60);
static_assert(offsetof(ruvoCsRemoveLinkRec, areaLength) == 56);
static_assert(sizeof(ruvoScEnvRec) == 72);
static_assert(sizeof(ruvoScPingRec) == 56);
static_assert(sizeof(ruvoScOpenRec) == 72);
static_assert(offsetof(ruvoScInfoOpenRec, zero62) == 62);
static_assert(sizeof(ruvoScCloseRec) == 72);
static_assert(sizeof(ruvoScInfoCloseRec) == 56);
static_assert(sizeof(ruvoScAnswerRec) == 64);
static_assert(sizeof(ruvoScGetOwnerRec) == 64);
static_assert(sizeof(ruvoScSigAnswerRec) == 96);
static_assert(sizeof(ruvoScFreeBufRec) == 88);
static_assert(offsetof(ruvoScGetNameRec, nameLength) == 60);
static_assert(offsetof(ruvoScStringListRec, areaLength2) == 68);
static_assert(sizeof(ruvoScDoJobRec) == 72);

bool ruvoProtocol__totalLengthValid(uint32_t total) {
  return total > ruvoProtocol__headerLength && total <= ruvoProtocol__maxLength;
}

bool ruvoProtocol__appendedLengthValid(uint32_t length) { return length <= ruvoProtocol__maxLength; }

static void setHeader(ruvoProtocol__Header& hdr, uint32_t word0Type, uint32_t msgType, uint32_t totalLength) {
  hdr = ruvoProtocol__Header{};
  hdr.lengthAndType = (word0Type << 24) | (totalLength & 0xFFFFFF);
  hdr.msgType = msgType;
  hdr.magic1 = ruvoProtocol__magic1;
  hdr.magic2 = ruvoProtocol__magic2;
}

void ruvoProtocol__setRequestHeader(ruvoProtocol__Header& hdr, uint8_t type, uint32_t totalLength) {
  setHeader(hdr, type, type, totalLength);
}

void ruvoProtocol__setServerHeader(ruvoProtocol__Header& hdr, uint32_t type, uint32_t totalLength) {
  setHeader(hdr, 0, type, totalLength);
}

std::vector<uint8_t> ruvoProtocol__bytes(const void* rec, size_t recSize) {
  const auto* p = static_cast<const uint8_t*>(rec);
  uint32_t word0;
  std::memcpy(&word0, p, sizeof word0);
  const size_t total = ruvoProtocol__totalLength(word0);
  return std::vector<uint8_t>(p, p + (total < recSize ? total : recSize));
}

bool ruvoProtocol__readRecord(const void* msg, size_t length, void* rec, size_t recSize) {
  if (msg == nullptr || length < recSize) return false;
  std::memcpy(rec, msg, recSize);
  return true;
}

namespace {

// The first fixedLength bytes of the record, its variable part (none when
// null) and its zero tail; the total length goes into word 0.
std::vector<uint8_t> message(const void* rec, size_t fixedLength, const void* part, size_t partLength,
                             size_t tailLength) {
  const auto* fixed = static_cast<const uint8_t*>(rec);
  std::vector<uint8_t> bytes(fixed, fixed + fixedLength);
  const auto* variable = static_cast<const uint8_t*>(part);
  if (variable != nullptr) bytes.insert(bytes.end(), variable, variable + partLength);
  bytes.insert(bytes.end(), tailLength, 0);
  if (bytes.size() > ruvoProtocol__maxLength) return {};
  uint32_t word0;
  std::memcpy(&word0, bytes.data(), sizeof word0);
  word0 = (word0 & 0xFF000000u) | static_cast<uint32_t>(bytes.size());
  std::memcpy(bytes.data(), &word0, sizeof word0);
  return bytes;
}

size_t textLength(const char* s) { return s ? std::strlen(s) + 1 : 1; }
const char* textOrEmpty(const char* s) { return s ? s : ""; }

// Bytes of a string list with its closing empty string; an empty list is two NULs.
size_t listLength(const char* list) {
  if (list == nullptr || *list == '\0') return 0;
  size_t n = 0;
  while (list[n] != '\0') n += std::strlen(list + n) + 1;
  return n + 1;
}

// The string area of a link-handler request: strings packed one after another.
class StringArea {
 public:
  // Returns the string's offset; null is sent empty.
  uint32_t addString(const char* s) {
    const uint32_t at = size();
    const char* text = textOrEmpty(s);
    bytes_.insert(bytes_.end(), text, text + std::strlen(text) + 1);
    return at;
  }
  uint32_t addList(const char* list) {
    const uint32_t at = size();
    const size_t n = listLength(list);
    if (n == 0)
      bytes_.insert(bytes_.end(), 2, 0);
    else
      bytes_.insert(bytes_.end(), list, list + n);
    return at;
  }
  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }
  const uint8_t* data() const { return bytes_.data(); }

 private:
  std::vector<uint8_t> bytes_;
};

// A text of n bytes (NUL included) at byte `at` of the message.
bool textAt(const uint8_t* m, size_t length, size_t at, size_t n, const char*& out) {
  if (n == 0 || at > length || n > length - at || m[at + n - 1] != '\0') return false;
  out = reinterpret_cast<const char*>(m + at);
  return true;
}

// A string starting at `offset` of a string area, ending inside it.
bool areaString(const uint8_t* area, size_t areaLength, size_t offset, const char*& out) {
  if (offset >= areaLength || std::memchr(area + offset, 0, areaLength - offset) == nullptr) return false;
  out = reinterpret_cast<const char*>(area + offset);
  return true;
}

// A string list starting at `offset`, its closing empty string inside the area.
bool areaList(const uint8_t* area, size_t areaLength, size_t offset, const char*& out) {
  size_t at = offset;
  for (;;) {
    const char* s;
    if (!areaString(area, areaLength, at, s)) return false;
    if (*s == '\0') break;
    at += std::strlen(s) + 1;
  }
  out = reinterpret_cast<const char*>(area + offset);
  return true;
}

// The string area of areaLength bytes at `at`, inside the message.
bool areaAt(const uint8_t* m, size_t length, size_t at, size_t areaLength, const uint8_t*& area) {
  if (at > length || areaLength > length - at) return false;
  area = m + at;
  return true;
}

const uint8_t* bytesOf(const void* msg) { return static_cast<const uint8_t*>(msg); }

}  // namespace

std::vector<uint8_t> ruvoProtocol__csInit(int64_t pid, uint32_t ipv4, uint32_t netmask, const char* moduleName) {
  auto rec = ruvoProtocol__request<ruvoCsInitRec>(CS_INIT);
  rec.pid = pid;
  rec.major = ruvoProtocol__versionMajor;
  rec.minor = ruvoProtocol__versionMinor;
  rec.patch = ruvoProtocol__versionPatch;
  rec.ipv4 = ipv4;
  rec.netmask = netmask;
  const size_t n = textLength(moduleName);
  if (n > UINT16_MAX) return {};
  rec.nameLength = static_cast<uint16_t>(n);
  return message(&rec, ruvoCsInit__nameOffset, textOrEmpty(moduleName), n, ruvoCsInit__tailLength);
}

std::vector<uint8_t> ruvoProtocol__csOpen(uint64_t endpointHandle, int64_t owner, uint32_t option, const char* name) {
  auto rec = ruvoProtocol__request<ruvoCsOpenRec>(CS_OPEN);
  rec.endpointHandle = endpointHandle;
  rec.owner = owner;
  rec.option = option;
  const size_t n = textLength(name);
  if (n > UINT16_MAX) return {};
  rec.nameLength = static_cast<uint16_t>(n);
  rec.extraOffset = static_cast<uint16_t>(n);
  return message(&rec, ruvoCsOpen__nameOffset, textOrEmpty(name), n, ruvoCsOpen__tailLength);
}

std::vector<uint8_t> ruvoProtocol__csReceive(uint32_t spid, uint32_t mode, uint32_t sender, int32_t timeLimitMs,
                                             const uint32_t* filter, uint32_t filterCount) {
  if (filter == nullptr) filterCount = 0;
  if (filterCount > ruvoProtocol__maxLength / sizeof(uint32_t)) return {};
  auto rec = ruvoProtocol__request<ruvoCsReceiveRec>(CS_RECEIVE);
  rec.spid = spid;
  rec.mode = mode;
  rec.sender = sender;
  rec.timeLimitMs = timeLimitMs;
  rec.filterCount = filterCount;
  return message(&rec, ruvoCsReceive__filterOffset, filter, filterCount * sizeof(uint32_t), ruvoCsReceive__tailLength);
}

std::vector<uint8_t> ruvoProtocol__csHunt(uint8_t type, uint32_t spid, uint32_t mode, uint32_t otherSpid,
                                          const ifSignal& sig, const char* name) {
  const size_t n = textLength(name);
  if (n > ruvoProtocol__maxHuntName) return {};
  auto rec = ruvoProtocol__request<ruvoCsHuntRec>(type);
  rec.spid = spid;
  rec.mode = mode;
  rec.otherSpid = otherSpid;
  rec.sig = sig;
  rec.nameLength = static_cast<uint16_t>(n);
  return message(&rec, ruvoCsHunt__nameOffset, textOrEmpty(name), n, ruvoCsHunt__tailLength);
}

std::vector<uint8_t> ruvoProtocol__csCreateConnection(uint32_t spid, const char* const strings[4], uint32_t value1,
                                                      uint32_t value2) {
  auto rec = ruvoProtocol__request<ruvoCsCreateConnectionRec>(CS_CREATECONNECTION);
  rec.spid = spid;
  rec.value1 = value1;
  rec.value2 = value2;
  StringArea area;
  for (size_t i = 0; i < 4; ++i) rec.strOffset[i] = area.addString(strings ? strings[i] : nullptr);
  rec.areaLength = area.size();
  return message(&rec, ruvoCsCreateConnection__areaOffset, area.data(), area.size(),
                 ruvoCsCreateConnection__tailLength);
}

std::vector<uint8_t> ruvoProtocol__csCreateLink(uint32_t spid, const char* const strings[3],
                                                const char* connectionNames) {
  auto rec = ruvoProtocol__request<ruvoCsCreateLinkRec>(CS_CREATELINK);
  rec.spid = spid;
  StringArea area;
  for (size_t i = 0; i < 3; ++i) rec.strOffset[i] = area.addString(strings ? strings[i] : nullptr);
  rec.strOffset[3] = area.addList(connectionNames);
  rec.areaLength = area.size();
  return message(&rec, ruvoCsCreateLink__areaOffset, area.data(), area.size(), ruvoCsCreateLink__tailLength);
}

std::vector<uint8_t> ruvoProtocol__csDbList(uint32_t spid) {
  auto rec = ruvoProtocol__request<ruvoCsDbListRec>(CS_DB_LIST);
  rec.spid = spid;
  rec.option = 1;
  StringArea area;
  rec.pathOffset = area.addString("rlnh");
  rec.areaLength = area.size();
  return message(&rec, ruvoCsDbList__areaOffset, area.data(), area.size(), ruvoCsDbList__tailLength);
}

std::vector<uint8_t> ruvoProtocol__csRemoveLink(uint32_t spid, const char* linkName) {
  auto rec = ruvoProtocol__request<ruvoCsRemoveLinkRec>(CS_REMOVELINKANDCONNECTIONS);
  rec.spid = spid;
  StringArea area;
  rec.nameOffset = area.addString(linkName);
  rec.areaLength = area.size();
  return message(&rec, ruvoCsRemoveLink__areaOffset, area.data(), area.size(), ruvoCsRemoveLink__tailLength);
}

ruvoCsSendRec ruvoProtocol__csSend(uint8_t type, uint32_t spid, uint32_t mode, uint32_t destSpid,
                                   uint32_t namedSender, const ifSignal& sig, const void* userData) {
  auto rec = ruvoProtocol__request<ruvoCsSendRec>(type);
  rec.spid = spid;
  rec.mode = mode;
  rec.destSpid = destSpid;
  rec.namedSender = namedSender;
  rec.sig = sig;
  rec.marker = ruvoProtocol__sendMarker;
  if (sig.bufferId == 0 && userData != nullptr) {
    rec.hdr.appendedAddr = reinterpret_cast<uintptr_t>(userData);
    rec.hdr.appendedLength = sig.sigSize;
  }
  return rec;
}

ruvoScEnvRec ruvoProtocol__scEnv(uint16_t slots, uint32_t moduleRef) {
  auto rec = ruvoProtocol__serverMsg<ruvoScEnvRec>(SC_ENV);
  rec.one = 1;
  rec.slots = slots;
  rec.moduleRef = moduleRef;
  rec.major = ruvoProtocol__versionMajor;
  rec.minor = ruvoProtocol__versionMinor;
  rec.patch = ruvoProtocol__versionPatch;
  return rec;
}

std::vector<uint8_t> ruvoProtocol__scInfoOpen(uint32_t spid, uint32_t moduleRef, const char* name) {
  auto rec = ruvoProtocol__serverMsg<ruvoScInfoOpenRec>(SC_INFO_OPEN);
  rec.slots = ruvoProtocol__processSlots;
  rec.spid = spid;
  rec.moduleRef = moduleRef;
  const size_t n = textLength(name);
  if (n > UINT16_MAX) return {};
  rec.nameLength = static_cast<uint16_t>(n);
  return message(&rec, ruvoScInfoOpen__nameOffset, textOrEmpty(name), n, ruvoScInfoOpen__tailLength);
}

std::vector<uint8_t> ruvoProtocol__scGetName(uint32_t spid, uint32_t result, uint32_t errNo, const char* name) {
  auto rec = ruvoProtocol__serverMsg<ruvoScGetNameRec>(SC_GET_NAME);
  rec.spid = spid;
  rec.result = result;
  rec.errNo = errNo;
  const size_t n = name ? std::strlen(name) + 1 : 0;
  if (n > UINT16_MAX) return {};
  rec.nameLength = static_cast<uint16_t>(n);
  return message(&rec, ruvoScGetName__nameOffset, name, n, 2);  // for n 0 the single zero name byte at 62 and one more
}

std::vector<uint8_t> ruvoProtocol__scStringList(uint32_t type, uint32_t spid, uint32_t result, uint32_t errNo,
                                                const char* list, uint32_t listLength) {
  auto rec = ruvoProtocol__serverMsg<ruvoScStringListRec>(type);
  rec.spid = spid;
  rec.result = result;
  rec.errNo = errNo;
  rec.areaLength = listLength;
  rec.areaLength2 = listLength;
  return message(&rec, ruvoScStringList__areaOffset, list, listLength, ruvoScStringList__tailLength);
}

bool ruvoProtocol__readCsInit(const void* msg, size_t length, ruvoCsInitRec& rec, const char*& moduleName) {
  return ruvoProtocol__read(msg, length, rec) &&
         textAt(bytesOf(msg), length, ruvoCsInit__nameOffset + rec.nameOffset, rec.nameLength, moduleName);
}

bool ruvoProtocol__readCsOpen(const void* msg, size_t length, ruvoCsOpenRec& rec, const char*& name) {
  const uint8_t* extra;
  return ruvoProtocol__read(msg, length, rec) &&
         textAt(bytesOf(msg), length, ruvoCsOpen__nameOffset + rec.nameOffset, rec.nameLength, name) &&
         areaAt(bytesOf(msg), length, ruvoCsOpen__nameOffset + rec.extraOffset, rec.extraLength, extra);
}

bool ruvoProtocol__readCsReceive(const void* msg, size_t length, ruvoCsReceiveRec& rec,
                                 std::vector<uint32_t>& filter) {
  const uint8_t* raw;
  if (!ruvoProtocol__read(msg, length, rec) ||
      !areaAt(bytesOf(msg), length, ruvoCsReceive__filterOffset, uint64_t{rec.filterCount} * sizeof(uint32_t), raw))
    return false;
  filter.resize(rec.filterCount);
  if (rec.filterCount != 0) std::memcpy(filter.data(), raw, rec.filterCount * sizeof(uint32_t));
  return true;
}

bool ruvoProtocol__readCsHunt(const void* msg, size_t length, ruvoCsHuntRec& rec, const char*& name) {
  return ruvoProtocol__read(msg, length, rec) && rec.nameLength <= ruvoProtocol__maxHuntName &&
         textAt(bytesOf(msg), length, ruvoCsHunt__nameOffset, rec.nameLength, name);
}

bool ruvoProtocol__readCsCreateConnection(const void* msg, size_t length, ruvoCsCreateConnectionRec& rec,
                                          const char* strings[4]) {
  const uint8_t* area;
  if (!ruvoProtocol__read(msg, length, rec) ||
      !areaAt(bytesOf(msg), length, ruvoCsCreateConnection__areaOffset, rec.areaLength, area))
    return false;
  for (size_t i = 0; i < 4; ++i)
    if (!areaString(area, rec.areaLength, rec.strOffset[i], strings[i])) return false;
  return true;
}

bool ruvoProtocol__readCsCreateLink(const void* msg, size_t length, ruvoCsCreateLinkRec& rec, const char* strings[4]) {
  const uint8_t* area;
  if (!ruvoProtocol__read(msg, length, rec) ||
      !areaAt(bytesOf(msg), length, ruvoCsCreateLink__areaOffset, rec.areaLength, area))
    return false;
  for (size_t i = 0; i < 3; ++i)
    if (!areaString(area, rec.areaLength, rec.strOffset[i], strings[i])) return false;
  return areaList(area, rec.areaLength, rec.strOffset[3], strings[3]);
}

bool ruvoProtocol__readCsDbList(const void* msg, size_t length, ruvoCsDbListRec& rec, const char*& path) {
  const uint8_t* area;
  return ruvoProtocol__read(msg, length, rec) &&
         areaAt(bytesOf(msg), length, ruvoCsDbList__areaOffset, rec.areaLength, area) &&
         areaString(area, rec.areaLength, rec.pathOffset, path);
}

bool ruvoProtocol__readCsRemoveLink(const void* msg, size_t length, ruvoCsRemoveLinkRec& rec, const char*& linkName) {
  const uint8_t* area;
  return ruvoProtocol__read(msg, length, rec) &&
         areaAt(bytesOf(msg), length, ruvoCsRemoveLink__areaOffset, rec.areaLength, area) &&
         areaString(area, rec.areaLength, rec.nameOffset, linkName);
}

bool ruvoProtocol__readScInfoOpen(const void* msg, size_t length, ruvoScInfoOpenRec& rec, const char*& name) {
  return ruvoProtocol__read(msg, length, rec) &&
         textAt(bytesOf(msg), length, ruvoScInfoOpen__nameOffset, rec.nameLength, name);
}

bool ruvoProtocol__readScGetName(const void* msg, size_t length, ruvoScGetNameRec& rec, const char*& name) {
  if (!ruvoProtocol__read(msg, length, rec)) return false;
  name = nullptr;
  return rec.nameLength == 0 || textAt(bytesOf(msg), length, ruvoScGetName__nameOffset, rec.nameLength, name);
}

bool ruvoProtocol__readScStringList(const void* msg, size_t length, ruvoScStringListRec& rec, const char*& list) {
  const uint8_t* area;
  return ruvoProtocol__read(msg, length, rec) &&
         areaAt(bytesOf(msg), length, ruvoScStringList__areaOffset, rec.areaLength, area) &&
         areaList(area, rec.areaLength, rec.listOffset, list);
}
