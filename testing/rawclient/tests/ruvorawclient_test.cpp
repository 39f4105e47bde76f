#include "ruvorawclient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ruvorawclient_test {

// A listener in a private directory standing in for the server.
class FakeServer : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/rawcliXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    path_ = dir_ + "/s.uds";
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path_.c_str());
    ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener_, 1), 0);
    client_ = RuvoRawClientC::connectUds(path_);
    ASSERT_NE(client_, nullptr);
    peer_ = accept(listener_, nullptr, nullptr);
    ASSERT_GE(peer_, 0);
  }
  void TearDown() override {
    ::close(peer_);
    ::close(listener_);
    unlink(path_.c_str());
    rmdir(dir_.c_str());
  }
  std::vector<uint8_t> readPeer(size_t n) {
    std::vector<uint8_t> got(n);
    size_t have = 0;
    while (have < n) {
      const ssize_t r = ::recv(peer_, got.data() + have, n - have, 0);
      if (r <= 0) break;
      have += static_cast<size_t>(r);
    }
    got.resize(have);
    return got;
  }
  void writePeer(const void* p, size_t n) { ASSERT_EQ(::send(peer_, p, n, 0), static_cast<ssize_t>(n)); }

  std::string dir_, path_;
  int listener_ = -1, peer_ = -1;
  std::unique_ptr<RuvoRawClientC> client_;
};

TEST_F(FakeServer, CopiedSendWritesTheMessageThenTheSignal) {
  ASSERT_TRUE(client_->sendCopied(CS_SEND_NOWAIT, 0x01000002, 0x01000003, 0x6C01, {'h', 'i'}));
  const std::vector<uint8_t> message = readPeer(104);
  ruvoCsSendRec rec;
  ASSERT_TRUE(ruvoProtocol__read(message.data(), message.size(), rec));
  EXPECT_EQ(rec.hdr.lengthAndType, 0x32000068u);
  EXPECT_EQ(rec.destSpid, 0x01000003u);
  EXPECT_EQ(rec.sig.bufferId, 0u);
  EXPECT_EQ(rec.hdr.appendedLength, 6u);
  EXPECT_EQ(readPeer(6), (std::vector<uint8_t>{0x01, 0x6C, 0, 0, 'h', 'i'}));
}

TEST_F(FakeServer, ReceiveReadsBodyAndAppendedPartArrivingInPieces) {
  auto rec = ruvoProtocol__serverMsg<ruvoScSigAnswerRec>(SC_RECEIVE);
  rec.spid = 0x01000002;
  rec.hdr.appendedLength = 5;
  const std::vector<uint8_t> bytes = ruvoProtocol__bytes(rec);
  writePeer(bytes.data(), 30);
  writePeer(bytes.data() + 30, bytes.size() - 30);
  writePeer("abcde", 5);
  RuvoRawMessageS got;
  ASSERT_EQ(client_->receive(got, testwait__patienceMs), RuvoRawResultE::ok);
  EXPECT_EQ(got.type(), SC_RECEIVE);
  EXPECT_EQ(got.bytes, bytes);
  EXPECT_EQ(std::string(got.appended.begin(), got.appended.end()), "abcde");
}

TEST_F(FakeServer, WaitForSkipsPingsAndTimesOut) {
  auto ping = ruvoProtocol__serverMsg<ruvoScPingRec>(SC_PING);
  auto env = ruvoProtocol__serverMsg<ruvoScEnvRec>(SC_ENV);
  env.moduleRef = 0x00010001;
  const std::vector<uint8_t> pingBytes = ruvoProtocol__bytes(ping), envBytes = ruvoProtocol__bytes(env);
  writePeer(pingBytes.data(), pingBytes.size());
  writePeer(envBytes.data(), envBytes.size());
  EXPECT_EQ(client_->handshake("tmod"), 0x00010001u);
  EXPECT_EQ(readPeer(ruvoProtocol__csInit(1, 0, 0, "tmod").size())[3], CS_INIT);

  RuvoRawMessageS got;
  EXPECT_EQ(client_->waitFor(SC_OPEN, got, 50), RuvoRawResultE::timeout);
  EXPECT_TRUE(client_->nothingFor(50, got));
}

TEST_F(FakeServer, BadLengthAndClosedStream) {
  const uint32_t tooShort = 48;
  writePeer(&tooShort, sizeof tooShort);
  RuvoRawMessageS got;
  EXPECT_EQ(client_->receive(got, testwait__patienceMs), RuvoRawResultE::badLength);
  ::shutdown(peer_, SHUT_WR);
  EXPECT_EQ(client_->receive(got, testwait__patienceMs), RuvoRawResultE::closed);
}

}  // namespace
