#include "ruvoProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ruvoProtocol_test {

std::vector<uint8_t> fromHex(const std::string& text) {
  std::vector<uint8_t> bytes;
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  for (size_t i = 0; i + 1 < digits.size(); i += 2) bytes.push_back(std::stoi(digits.substr(i, 2), nullptr, 16));
  return bytes;
}

std::string toHex(const std::vector<uint8_t>& bytes) {
  static const char digit[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) text += (i % 16 == 0) ? '\n' : ' ';
    text += digit[bytes[i] >> 4];
    text += digit[bytes[i] & 15];
  }
  return text;
}

// Header bytes 8..31 and 40..47 of a message without appended part.
const std::string kMagic = "04030201 00000000 8887868584838281 0000000000000000";
const std::string kNoAppended = "0000000000000000 00000000 00000000";

std::string header(const std::string& word0, const std::string& type) {
  return word0 + type + kMagic + kNoAppended;
}

const ifSignal kHuntSig = {0x00007f0000001000ULL, 5, 251, 4, 0x00010001, 0, 0};

struct Golden {
  const char* what;
  std::vector<uint8_t> message;
  std::string bytes;
};

void expectGolden(const Golden& g) {
  EXPECT_EQ(toHex(g.message), toHex(fromHex(g.bytes))) << g.what;
}

TEST(RuvoProtocol, RequestsByteForByte) {
  const uint32_t filter[3] = {0x473A, 7, 0x80000200};
  auto close = ruvoProtocol__request<ruvoCsSpidValueRec>(CS_CLOSE);
  close.spid = 0x01000002;
  auto attach = ruvoProtocol__request<ruvoCsSpidSigRec>(CS_ATTACH);
  attach.spid = 0x01000002;
  attach.value = 0x01000003;
  attach.sig = ifSignal{0x1000, 9, 252, 4, 0x00010001, 0, 0};
  const Golden cases[] = {
      {"receive without filter", ruvoProtocol__csReceive(0x01000002, 1, 0, -1, nullptr, 0),
       header("48000036", "36000000") + "02000001 01000000 00000000 ffffffff 00000000 00000000"},
      {"receive with three numbers", ruvoProtocol__csReceive(0x01000002, 2, 0, 500, filter, 3),
       header("54000036", "36000000") +
           "02000001 02000000 00000000 f4010000 03000000 3a470000 07000000 00020080 00000000"},
      {"hunt for a name of ten characters",
       ruvoProtocol__csHunt(CS_HUNT, 0x01000002, 1, 0, kHuntSig, "abcdefghij"),
       header("73000048", "48000000") + "02000001 01000000 00000000 00000000" +
           "0010000000 7f0000 05000000 fb000000 04000000 01000100 00000000 00000000" +
           "0b00 6162636465666768696a00 000000000000"},
      {"init", ruvoProtocol__csInit(4242, 0x0100007f, 0x000000ff, "brol"),
       header("63000001", "01000000") + "9210000000000000 0000000000000000 01000000 02000000 08000000" +
           "7f000001 ff000000 0000 0500 62726f6c00 000000000000"},
      {"open", ruvoProtocol__csOpen(0x1122334455667788ULL, -2, 7, "crDsp"),
       header("6e000010", "10000000") + "8877665544332211 feffffffffffffff 00000000 00000000 00000000 00000000" +
           "00000000 0000 0600 07000000 0000 0600 0000 6372447370 00 000000000000"},
      {"close", ruvoProtocol__bytes(close), header("38000016", "16000000") + "02000001 00000000"},
      {"attach", ruvoProtocol__bytes(attach),
       header("5800004c", "4c000000") + "02000001 03000001" +
           "0010000000000000 09000000 fc000000 04000000 01000100 00000000 00000000"},
      {"database list", ruvoProtocol__csDbList(0x01000002),
       header("4d000074", "74000000") + "02000001 00000000 01000000 05000000 726c6e6800 0000000000000000"},
  };
  for (const Golden& g : cases) expectGolden(g);
}

TEST(RuvoProtocol, SendCopiedCarriesTheSignalAsAppendedPart) {
  const uint8_t user[8] = {0x01, 0x6C, 0, 0, 'a', 'b', 'c', 0};
  const ifSignal copied = {0, 0, 0x6C01, sizeof user, 0x00010001, 0, 0};
  const ruvoCsSendRec send = ruvoProtocol__csSend(CS_SEND_NOWAIT, 0x01000002, 1, 0x01000005, 0, copied, user);
  const std::string body = "02000001 01000000 05000001 00000000" +
                           std::string("0000000000000000 00000000 016c0000 08000000 01000100 00000000 00000000") +
                           "000000 ee 00000000";
  char address[17];
  uint64_t where = reinterpret_cast<uintptr_t>(user);
  for (int i = 0; i < 8; ++i) snprintf(address + 2 * i, 3, "%02x", static_cast<unsigned>((where >> (8 * i)) & 0xFF));
  expectGolden({"copied send", ruvoProtocol__bytes(send),
                "68000032 32000000" + kMagic + address + "08000000 00000000" + body});

  const ifSignal byReference = {0x7f0000002000ULL, 17, 0x6C01, 8, 0x00010001, 0, 0};
  const ruvoCsSendRec ref = ruvoProtocol__csSend(CS_SEND, 0x01000002, 1, 0x01000005, 0, byReference, user);
  EXPECT_EQ(ref.hdr.appendedAddr, 0u);
  EXPECT_EQ(ref.hdr.appendedLength, 0u);
  EXPECT_EQ(ruvoProtocol__bytes(ref).size(), 104u);
}

TEST(RuvoProtocol, ServerMessagesByteForByte) {
  auto ping = ruvoProtocol__serverMsg<ruvoScPingRec>(SC_PING);
  ping.moduleRef = 0x00010001;
  auto tmo = ruvoProtocol__serverMsg<ruvoScSigAnswerRec>(SC_RECEIVE_TMO);
  tmo.spid = 0x01000002;
  tmo.sig.flags = ruvoProtocol__flagTimeLimit;
  tmo.sig.answerNo = 3;
  const char links[] = "lnk1\0lnk2\0";
  const Golden cases[] = {
      {"get name of an unknown spid", ruvoProtocol__scGetName(0x01000002, 1698, 0, nullptr),
       header("40000000", "6b000000") + "02000001 a2060000 00000000 0000 00 00"},
      {"get name", ruvoProtocol__scGetName(0x01000002, 0, 0, "#RUVO#"),
       header("47000000", "6b000000") + "02000001 00000000 00000000 0700 235255564f2300 0000"},
      {"info open", ruvoProtocol__scInfoOpen(0x01000001, 0, "#RUVO#"),
       header("50000000", "12000000") + "00040000 01000001 00000000 0700 0000 235255564f2300 000000000000000000"},
      {"environment", ruvoProtocol__bytes(ruvoProtocol__scEnv(1024, 0x00010001)),
       header("48000000", "02000000") + "0100 0004 01000100 01000000 02000000 08000000 00000000"},
      {"ping", ruvoProtocol__bytes(ping), header("38000000", "08000000") + "01000100 00000000"},
      {"receive time limit", ruvoProtocol__bytes(tmo),
       header("60000000", "38000000") + "02000001" + std::string(72, '0') + "00000200 03000000"},
      {"empty database list", ruvoProtocol__scStringList(SC_DB_LIST, 0x01000002, 0, 0, "\0", 2),
       header("52000000", "75000000") + "02000001 02000000 00000000 00000000 00000000 02000000 0000" +
           "0000000000000000"},
      {"database list", ruvoProtocol__scStringList(SC_DB_LIST, 0x01000002, 0, 0, links, sizeof links),
       header("5b000000", "75000000") + "02000001 0b000000 00000000 00000000 00000000 0b000000" +
           "6c6e6b3100 6c6e6b3200 00 0000000000000000"},
  };
  for (const Golden& g : cases) expectGolden(g);
}

TEST(RuvoProtocol, ReadersTakeWhatTheBuildersWrite) {
  const uint32_t filter[2] = {0x473A, 5};
  std::vector<uint8_t> m = ruvoProtocol__csReceive(7, 3, 9, 0, filter, 2);
  ruvoCsReceiveRec recv;
  std::vector<uint32_t> got;
  ASSERT_TRUE(ruvoProtocol__readCsReceive(m.data(), m.size(), recv, got));
  EXPECT_EQ(recv.sender, 9u);
  EXPECT_EQ(got, (std::vector<uint32_t>{0x473A, 5}));

  const char* const conn[4] = {"c1", "10.0.0.2:19790", nullptr, "x"};
  m = ruvoProtocol__csCreateConnection(7, conn, 11, 12);
  EXPECT_EQ(m.size(), 88u + 3 + 15 + 1 + 2);
  ruvoCsCreateConnectionRec cc;
  const char* strings[4];
  ASSERT_TRUE(ruvoProtocol__readCsCreateConnection(m.data(), m.size(), cc, strings));
  EXPECT_STREQ(strings[1], "10.0.0.2:19790");
  EXPECT_STREQ(strings[2], "");
  EXPECT_EQ(cc.value2, 12u);

  const char* const link[3] = {"lnk", nullptr, nullptr};
  m = ruvoProtocol__csCreateLink(7, link, "c1\0c2\0");
  ruvoCsCreateLinkRec cl;
  ASSERT_TRUE(ruvoProtocol__readCsCreateLink(m.data(), m.size(), cl, strings));
  EXPECT_STREQ(strings[0], "lnk");
  EXPECT_EQ(std::string(strings[3], 6), std::string("c1\0c2\0", 6));

  m = ruvoProtocol__csRemoveLink(7, "lnk");
  EXPECT_EQ(m.size(), 64u + 4);
  ruvoCsRemoveLinkRec rl;
  const char* name;
  ASSERT_TRUE(ruvoProtocol__readCsRemoveLink(m.data(), m.size(), rl, name));
  EXPECT_STREQ(name, "lnk");

  m = ruvoProtocol__csOpen(1, 2, 3, "proc");
  ruvoCsOpenRec open;
  ASSERT_TRUE(ruvoProtocol__readCsOpen(m.data(), m.size(), open, name));
  EXPECT_STREQ(name, "proc");

  m = ruvoProtocol__scGetName(7, 1698, 0, nullptr);
  ruvoScGetNameRec gn;
  ASSERT_TRUE(ruvoProtocol__readScGetName(m.data(), m.size(), gn, name));
  EXPECT_EQ(name, nullptr);
}

// Every variable part is checked against the message's length: a damaged
// length field is refused, never read past the buffer.
TEST(RuvoProtocol, ReadersRefuseBadLengths) {
  const std::vector<uint8_t> hunt = ruvoProtocol__csHunt(CS_HUNT, 1, 1, 0, kHuntSig, "abcdefghij");
  const std::vector<uint8_t> init = ruvoProtocol__csInit(1, 0, 0, "brol");
  const std::vector<uint8_t> open = ruvoProtocol__csOpen(1, 2, 3, "proc");
  const std::vector<uint8_t> recv = ruvoProtocol__csReceive(1, 1, 0, -1, nullptr, 0);
  const std::vector<uint8_t> info = ruvoProtocol__scInfoOpen(1, 2, "proc");
  const std::vector<uint8_t> dbList = ruvoProtocol__csDbList(1);
  const char* const conn[4] = {"c1", "10.0.0.2", nullptr, nullptr};
  const std::vector<uint8_t> create = ruvoProtocol__csCreateConnection(1, conn, 0, 0);
  const std::vector<uint8_t> links = ruvoProtocol__scStringList(SC_DB_LIST, 1, 0, 0, "a\0", 3);

  struct Case {
    const char* what;
    std::vector<uint8_t> message;
    size_t at;        // field to damage
    size_t width;     // 1, 2 or 4
    uint32_t value;
    size_t cut;       // bytes taken off the end
  };
  const Case cases[] = {
      {"hunt cut inside the name", hunt, 0, 0, 0, 10},
      {"hunt name length beyond the message", hunt, 96, 2, 200, 0},
      {"hunt name longer than 513", hunt, 96, 2, 514, 0},
      {"hunt name without its NUL", hunt, 108, 1, 'x', 0},
      {"hunt name length 0", hunt, 96, 2, 0, 0},
      {"hunt shorter than its record", hunt, 0, 0, 0, 100},
      {"init name offset beyond the message", init, 84, 2, 0xFFFF, 0},
      {"init name length beyond the message", init, 86, 2, 12, 0},
      {"open name offset beyond the message", open, 84, 2, 40, 0},
      {"open extra data beyond the message", open, 96, 2, 1000, 0},
      {"receive filter count beyond the message", recv, 64, 4, 2, 0},
      {"receive filter count that overflows", recv, 64, 4, 0x40000001, 0},
      {"info open name beyond the message", info, 60, 2, 30, 0},
      {"database list area beyond the message", dbList, 60, 4, 100, 0},
      {"database list path offset outside its area", dbList, 52, 4, 5, 0},
      {"connection string without NUL in its area", create, 80, 4, 2, 0},
      {"connection string offset outside the area", create, 64, 4, 0xFFFFFFF0, 0},
      {"string list without its closing empty string", links, 52, 4, 2, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> m = c.message;
    if (c.width != 0) std::memcpy(m.data() + c.at, &c.value, c.width);  // little-endian host
    // a copy of exactly the remaining bytes, so a read past it is caught by the sanitizers
    std::vector<uint8_t> exact(m.begin(), m.end() - c.cut);
    const void* p = exact.data();
    const size_t n = exact.size();
    const char* s;
    const char* four[4];
    std::vector<uint32_t> filter;
    bool ok = true;
    switch (c.message[3]) {
      case CS_HUNT: { ruvoCsHuntRec r; ok = ruvoProtocol__readCsHunt(p, n, r, s); break; }
      case CS_INIT: { ruvoCsInitRec r; ok = ruvoProtocol__readCsInit(p, n, r, s); break; }
      case CS_OPEN: { ruvoCsOpenRec r; ok = ruvoProtocol__readCsOpen(p, n, r, s); break; }
      case CS_RECEIVE: { ruvoCsReceiveRec r; ok = ruvoProtocol__readCsReceive(p, n, r, filter); break; }
      case CS_DB_LIST: { ruvoCsDbListRec r; ok = ruvoProtocol__readCsDbList(p, n, r, s); break; }
      case CS_CREATECONNECTION: {
        ruvoCsCreateConnectionRec r;
        ok = ruvoProtocol__readCsCreateConnection(p, n, r, four);
        break;
      }
      default:
        if (c.message[4] == SC_INFO_OPEN) {
          ruvoScInfoOpenRec r;
          ok = ruvoProtocol__readScInfoOpen(p, n, r, s);
        } else {
          ruvoScStringListRec r;
          ok = ruvoProtocol__readScStringList(p, n, r, s);
        }
    }
    EXPECT_FALSE(ok) << c.what;
  }
}

TEST(RuvoProtocol, StreamLengthLimits) {
  const struct {
    uint32_t total;
    bool valid;
  } cases[] = {{0, false}, {48, false}, {49, true}, {64000, true}, {64001, false}};
  for (const auto& c : cases) EXPECT_EQ(ruvoProtocol__totalLengthValid(c.total), c.valid) << c.total;
  EXPECT_TRUE(ruvoProtocol__appendedLengthValid(64000));
  EXPECT_FALSE(ruvoProtocol__appendedLengthValid(64001));
  EXPECT_EQ(ruvoProtocol__totalLength(0x36000054), 84u);
  EXPECT_EQ(ruvoProtocol__requestType(0x36000054), CS_RECEIVE);
  // a name too long for the hunt and a message beyond 64000 bytes are not built
  EXPECT_TRUE(ruvoProtocol__csHunt(CS_HUNT, 1, 1, 0, kHuntSig, std::string(513, 'n').c_str()).empty());
  EXPECT_EQ(ruvoProtocol__csHunt(CS_HUNT, 1, 1, 0, kHuntSig, std::string(512, 'n').c_str()).size(), 104u + 513);
  EXPECT_TRUE(ruvoProtocol__csOpen(1, 1, 0, std::string(64000, 'n').c_str()).empty());
}

}  // namespace
