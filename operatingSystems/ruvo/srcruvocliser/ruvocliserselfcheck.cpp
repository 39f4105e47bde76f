#include "ruvocliserselfcheck.h"

#include "ruvoProtocol.h"
#include "ruvocliserbase.h"

namespace {

// The offsets and widths below are those of the protocol's tables, written
// out rather than taken from the records, so that a moved or widened field
// is found.
#define FIELD(Rec, member, offset, width) \
  ruvocliserselfcheck__fieldReads<Rec>([](const Rec& r) { return r.member; }, offset, width)

// The seven fields of a signal descriptor placed at `at`.
#define SIGNAL_FIELDS(Rec, at)                                                                    \
  FIELD(Rec, sig.userAddr, at, 8), FIELD(Rec, sig.bufferId, at + 8, 4),                           \
      FIELD(Rec, sig.sigNo, at + 12, 4), FIELD(Rec, sig.sigSize, at + 16, 4),                     \
      FIELD(Rec, sig.moduleRef, at + 20, 4), FIELD(Rec, sig.flags, at + 24, 4),                   \
      FIELD(Rec, sig.answerNo, at + 28, 4)

bool requestsMatch() {
  const bool results[] = {
      FIELD(ruvoProtocol__Header, lengthAndType, 0, 4), FIELD(ruvoProtocol__Header, msgType, 4, 4),
      FIELD(ruvoProtocol__Header, magic1, 8, 4), FIELD(ruvoProtocol__Header, reserved12, 12, 4),
      FIELD(ruvoProtocol__Header, magic2, 16, 8), FIELD(ruvoProtocol__Header, reserved24, 24, 8),
      FIELD(ruvoProtocol__Header, appendedAddr, 32, 8), FIELD(ruvoProtocol__Header, appendedLength, 40, 4),
      FIELD(ruvoProtocol__Header, reserved44, 44, 4),

      FIELD(ruvoCsInitRec, pid, 48, 8), FIELD(ruvoCsInitRec, zero56, 56, 8), FIELD(ruvoCsInitRec, major, 64, 4),
      FIELD(ruvoCsInitRec, minor, 68, 4), FIELD(ruvoCsInitRec, patch, 72, 4), FIELD(ruvoCsInitRec, ipv4, 76, 4),
      FIELD(ruvoCsInitRec, netmask, 80, 4), FIELD(ruvoCsInitRec, nameOffset, 84, 2),
      FIELD(ruvoCsInitRec, nameLength, 86, 2),

      FIELD(ruvoCsOpenRec, endpointHandle, 48, 8), FIELD(ruvoCsOpenRec, owner, 56, 8),
      FIELD(ruvoCsOpenRec, newSpid, 64, 4), FIELD(ruvoCsOpenRec, remote, 68, 1),
      FIELD(ruvoCsOpenRec, lhdConnRef, 72, 4), FIELD(ruvoCsOpenRec, lhdRemoteIndex, 76, 4),
      FIELD(ruvoCsOpenRec, zero80, 80, 4), FIELD(ruvoCsOpenRec, nameOffset, 84, 2),
      FIELD(ruvoCsOpenRec, nameLength, 86, 2), FIELD(ruvoCsOpenRec, option, 88, 4),
      FIELD(ruvoCsOpenRec, zero92, 92, 2), FIELD(ruvoCsOpenRec, extraOffset, 94, 2),
      FIELD(ruvoCsOpenRec, extraLength, 96, 2),

      FIELD(ruvoCsSpidValueRec, spid, 48, 4), FIELD(ruvoCsSpidValueRec, value, 52, 4),

      FIELD(ruvoCsTmoModifyRec, spid, 48, 4), FIELD(ruvoCsTmoModifyRec, tmoId, 52, 4),
      FIELD(ruvoCsTmoModifyRec, ms, 56, 4), FIELD(ruvoCsTmoModifyRec, zero60, 60, 4),

      FIELD(ruvoCsSendRec, spid, 48, 4), FIELD(ruvoCsSendRec, mode, 52, 4), FIELD(ruvoCsSendRec, destSpid, 56, 4),
      FIELD(ruvoCsSendRec, namedSender, 60, 4), SIGNAL_FIELDS(ruvoCsSendRec, 64),
      FIELD(ruvoCsSendRec, marker, 99, 1), FIELD(ruvoCsSendRec, zero100, 100, 4),

      FIELD(ruvoCsReceiveRec, spid, 48, 4), FIELD(ruvoCsReceiveRec, mode, 52, 4),
      FIELD(ruvoCsReceiveRec, sender, 56, 4), FIELD(ruvoCsReceiveRec, timeLimitMs, 60, 4),
      FIELD(ruvoCsReceiveRec, filterCount, 64, 4),

      FIELD(ruvoCsHuntRec, spid, 48, 4), FIELD(ruvoCsHuntRec, mode, 52, 4), FIELD(ruvoCsHuntRec, otherSpid, 56, 4),
      FIELD(ruvoCsHuntRec, zero60, 60, 4), SIGNAL_FIELDS(ruvoCsHuntRec, 64),
      FIELD(ruvoCsHuntRec, nameLength, 96, 2),

      FIELD(ruvoCsSpidSigRec, spid, 48, 4), FIELD(ruvoCsSpidSigRec, value, 52, 4),
      SIGNAL_FIELDS(ruvoCsSpidSigRec, 56),

      FIELD(ruvoCsCreateConnectionRec, spid, 48, 4), FIELD(ruvoCsCreateConnectionRec, strOffset[0], 52, 4),
      FIELD(ruvoCsCreateConnectionRec, strOffset[1], 56, 4), FIELD(ruvoCsCreateConnectionRec, strOffset[2], 60, 4),
      FIELD(ruvoCsCreateConnectionRec, strOffset[3], 64, 4), FIELD(ruvoCsCreateConnectionRec, zero68, 68, 4),
      FIELD(ruvoCsCreateConnectionRec, value1, 72, 4), FIELD(ruvoCsCreateConnectionRec, value2, 76, 4),
      FIELD(ruvoCsCreateConnectionRec, areaLength, 80, 4),

      FIELD(ruvoCsCreateLinkRec, spid, 48, 4), FIELD(ruvoCsCreateLinkRec, strOffset[0], 52, 4),
      FIELD(ruvoCsCreateLinkRec, strOffset[1], 56, 4), FIELD(ruvoCsCreateLinkRec, strOffset[2], 60, 4),
      FIELD(ruvoCsCreateLinkRec, strOffset[3], 64, 4), FIELD(ruvoCsCreateLinkRec, areaLength, 68, 4),

      FIELD(ruvoCsDbListRec, spid, 48, 4), FIELD(ruvoCsDbListRec, pathOffset, 52, 4),
      FIELD(ruvoCsDbListRec, option, 56, 4), FIELD(ruvoCsDbListRec, areaLength, 60, 4),

      FIELD(ruvoCsRemoveLinkRec, spid, 48, 4), FIELD(ruvoCsRemoveLinkRec, nameOffset, 52, 4),
      FIELD(ruvoCsRemoveLinkRec, areaLength, 56, 4),
  };
  for (bool ok : results)
    if (!ok) return false;
  return true;
}

bool serverMessagesMatch() {
  const bool results[] = {
      FIELD(ruvoScEnvRec, one, 48, 2), FIELD(ruvoScEnvRec, slots, 50, 2), FIELD(ruvoScEnvRec, moduleRef, 52, 4),
      FIELD(ruvoScEnvRec, major, 56, 4), FIELD(ruvoScEnvRec, minor, 60, 4), FIELD(ruvoScEnvRec, patch, 64, 4),
      FIELD(ruvoScEnvRec, unused68, 68, 4),

      FIELD(ruvoScPingRec, moduleRef, 48, 4), FIELD(ruvoScPingRec, zero52, 52, 4),

      FIELD(ruvoScOpenRec, spid, 48, 4), FIELD(ruvoScOpenRec, ruvoSpid, 52, 4),
      FIELD(ruvoScOpenRec, endpointHandle, 56, 8), FIELD(ruvoScOpenRec, serverLocal, 64, 8),

      FIELD(ruvoScInfoOpenRec, slots, 48, 4), FIELD(ruvoScInfoOpenRec, spid, 52, 4),
      FIELD(ruvoScInfoOpenRec, moduleRef, 56, 4), FIELD(ruvoScInfoOpenRec, nameLength, 60, 2),
      FIELD(ruvoScInfoOpenRec, zero62, 62, 2),

      FIELD(ruvoScCloseRec, spid, 48, 4), FIELD(ruvoScCloseRec, result, 52, 4), FIELD(ruvoScCloseRec, errNo, 56, 4),
      FIELD(ruvoScCloseRec, zero60, 60, 4), FIELD(ruvoScCloseRec, serverLocal, 64, 8),

      FIELD(ruvoScInfoCloseRec, spid, 48, 4), FIELD(ruvoScInfoCloseRec, moduleRef, 52, 4),

      FIELD(ruvoScAnswerRec, spid, 48, 4), FIELD(ruvoScAnswerRec, result, 52, 4),
      FIELD(ruvoScAnswerRec, errNo, 56, 4), FIELD(ruvoScAnswerRec, value, 60, 4),

      FIELD(ruvoScGetOwnerRec, spid, 48, 4), FIELD(ruvoScGetOwnerRec, result, 52, 4),
      FIELD(ruvoScGetOwnerRec, owner, 56, 8),

      FIELD(ruvoScSigAnswerRec, spid, 48, 4), FIELD(ruvoScSigAnswerRec, result, 52, 4),
      FIELD(ruvoScSigAnswerRec, errNo, 56, 4), FIELD(ruvoScSigAnswerRec, spidFrom, 60, 4),
      SIGNAL_FIELDS(ruvoScSigAnswerRec, 64),

      FIELD(ruvoScFreeBufRec, spid, 48, 4), FIELD(ruvoScFreeBufRec, zero52, 52, 4),
      SIGNAL_FIELDS(ruvoScFreeBufRec, 56),

      FIELD(ruvoScGetNameRec, spid, 48, 4), FIELD(ruvoScGetNameRec, result, 52, 4),
      FIELD(ruvoScGetNameRec, errNo, 56, 4), FIELD(ruvoScGetNameRec, nameLength, 60, 2),

      FIELD(ruvoScStringListRec, spid, 48, 4), FIELD(ruvoScStringListRec, areaLength, 52, 4),
      FIELD(ruvoScStringListRec, listOffset, 56, 4), FIELD(ruvoScStringListRec, result, 60, 4),
      FIELD(ruvoScStringListRec, errNo, 64, 4), FIELD(ruvoScStringListRec, areaLength2, 68, 4),

      FIELD(ruvoScDoJobRec, moduleRef, 48, 4), FIELD(ruvoScDoJobRec, jobNo, 52, 4),
      FIELD(ruvoScDoJobRec, value[0], 56, 4), FIELD(ruvoScDoJobRec, value[1], 60, 4),
      FIELD(ruvoScDoJobRec, value[2], 64, 4), FIELD(ruvoScDoJobRec, unused68, 68, 4),
  };
  for (bool ok : results)
    if (!ok) return false;
  return true;
}

#undef SIGNAL_FIELDS
#undef FIELD

}  // namespace

const uint8_t* ruvocliserselfcheck__pattern() {
  static const struct Pattern {
    uint8_t bytes[ruvocliserselfcheck__patternSize];
    Pattern() {
      for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(i % 256);
    }
  } pattern;
  return pattern.bytes;
}

uint64_t ruvocliserselfcheck__patternValue(size_t offset, size_t width) {
  const uint8_t* p = ruvocliserselfcheck__pattern() + offset;
  uint64_t value = 0;
  for (size_t k = 0; k < width; ++k) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    value |= uint64_t{p[k]} << (8 * k);
#else
    value = (value << 8) | p[k];
#endif
  }
  return value;
}

bool ruvocliserselfcheck__allFieldsMatch() { return requestsMatch() && serverMessagesMatch(); }

void ruvocliserbase__ifChecker() {
  if (!ruvocliserselfcheck__allFieldsMatch()) ruvocliserbase__sigsegvOnDemand();
}
