#pragma once
// The exchange's processes that the IP endpoints command, played for the
// tests: the RTP control process "isRtpCtrlProc" and the IP-phone control
// process "agAllProc". Each keeps every signal it gets, whole and in order,
// and answers nothing, as the real ones.

#include "testpeersprocess.h"
#include "testwait.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using IpPeerBytes = std::vector<uint8_t>;

class IpMediaPeersC {
 public:
  IpMediaPeersC();
  ~IpMediaPeersC();
  IpMediaPeersC(const IpMediaPeersC&) = delete;
  IpMediaPeersC& operator=(const IpMediaPeersC&) = delete;

  bool start();
  // What the peer got, every signal number together.
  std::vector<IpPeerBytes> received(const std::string& peer) const;
  bool waitFor(const std::string& peer, size_t count, int limitMs = testwait__patienceMs) const;
  // A mark a test has the commanding thread send behind its commands: each
  // peer counts the marks apart from what it keeps, so once a mark came,
  // so did everything the thread sent the peer before it.
  static const uint32_t markSig = 0x7F32;
  size_t marks(const std::string& peer) const;

 private:
  TestPeerRuleS keep(const std::string& peer, uint32_t sigNo);
  TestPeerRuleS mark(const std::string& peer);

  mutable std::mutex mutex_;
  std::map<std::string, std::vector<IpPeerBytes>> got_;
  std::map<std::string, size_t> marks_;
  std::vector<std::unique_ptr<TestPeerScriptC>> peers_;
};
