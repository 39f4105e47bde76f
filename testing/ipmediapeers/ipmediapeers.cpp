#include "ipmediapeers.h"

#include "IpPhoneSignals.h"
#include "IsRtpSignalServiceC.h"
#include "testwait.h"


IpMediaPeersC::IpMediaPeersC() = default;

IpMediaPeersC::~IpMediaPeersC() {
  for (auto& peer : peers_) peer->stop();
}

TestPeerRuleS IpMediaPeersC::keep(const std::string& peer, uint32_t sigNo) {
  return {sigNo, [this, peer](const uint8_t* signal, uint32_t size) {
            std::lock_guard<std::mutex> lock(mutex_);
            got_[peer].emplace_back(signal, signal + size);
            return IpPeerBytes{};
          }};
}

TestPeerRuleS IpMediaPeersC::mark(const std::string& peer) {
  return {markSig, [this, peer](const uint8_t*, uint32_t) {
            std::lock_guard<std::mutex> lock(mutex_);
            ++marks_[peer];
            return IpPeerBytes{};
          }};
}

bool IpMediaPeersC::start() {
  peers_.emplace_back(new TestPeerScriptC("isRtpCtrlProc", {keep("isRtpCtrlProc", IsRtpSwitchingReqSig),
                                                            keep("isRtpCtrlProc", IsT38SwitchingReqSig),
                                                            mark("isRtpCtrlProc")}));
  std::vector<TestPeerRuleS> phone{mark("agAllProc")};
  for (uint32_t sigNo : {IpPhoneSwitchingCmdSig, IpPhonePlayToneCmdSig, IpPhonePlayDtmfCmdSig, IpPhoneStopToneCmdSig,
                         IpPhoneDefineToneCmdSig})
    phone.push_back(keep("agAllProc", sigNo));
  peers_.emplace_back(new TestPeerScriptC("agAllProc", phone));
  for (auto& peer : peers_)
    if (!peer->start()) return false;
  return true;
}

std::vector<IpPeerBytes> IpMediaPeersC::received(const std::string& peer) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = got_.find(peer);
  return found == got_.end() ? std::vector<IpPeerBytes>() : found->second;
}

size_t IpMediaPeersC::marks(const std::string& peer) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = marks_.find(peer);
  return found == marks_.end() ? 0 : found->second;
}

bool IpMediaPeersC::waitFor(const std::string& peer, size_t count, int limitMs) const {
  return testwait__until([&] { return received(peer).size() >= count; }, limitMs, 10);
}
