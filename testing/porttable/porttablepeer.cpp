#include "porttablepeer.h"

#include <cstring>

namespace {

const uint32_t hwRequest = 0xDE00;
const uint32_t hwAnswer = 0xDE01;
const uint32_t servicePort = 0;
const uint32_t serviceSwitchingDevice = 3;

template <typename T>
T get(const std::vector<uint8_t>& bytes, size_t offset) {
  T value{};
  if (offset + sizeof value <= bytes.size()) memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

template <typename T>
void put(std::vector<uint8_t>& bytes, size_t offset, T value) {
  memcpy(bytes.data() + offset, &value, sizeof value);
}

std::vector<uint8_t> answerOf(const uint8_t* signal, uint32_t size) {
  std::vector<uint8_t> answer(signal, signal + size);
  answer.resize(std::max<size_t>(answer.size(), 88), 0);
  put(answer, 0, hwAnswer);
  return answer;
}

// A call marked "no answer wanted" gets none.
bool wantsNoAnswer(const std::vector<uint8_t>& request) { return request.size() > 12 && request[12] == 0; }

PortTablePeerC::CallS callOf(const std::vector<uint8_t>& request) {
  return {static_cast<unsigned>(get<uint64_t>(request, 24)), get<uint64_t>(request, 32), get<uint64_t>(request, 40),
          get<uint64_t>(request, 48), get<uint64_t>(request, 56)};
}

}  // namespace

PortTablePeerC::PortTablePeerC(std::vector<PortTablePortS> ports) : ports_(std::move(ports)) {}

PortTablePeerC::~PortTablePeerC() {
  if (switching_) switching_->stop();
}

std::vector<TestPeerRuleS> PortTablePeerC::portRules() {
  return {{hwRequest, [this](const uint8_t* signal, uint32_t size) { return portCall(signal, size); }}};
}

bool PortTablePeerC::startSwitching() {
  switching_ = std::make_unique<TestPeerScriptC>("hdCmpSwitchingProc", switchingRules());
  return switching_->start();
}

std::vector<TestPeerRuleS> PortTablePeerC::switchingRules() {
  return {{hwRequest, [this](const uint8_t* signal, uint32_t size) { return switchingCall(signal, size); }}};
}

PortTablePortS const* PortTablePeerC::byDevice(uint64_t device) const {
  for (const PortTablePortS& port : ports_)
    if (port.device != 0 && port.device == device) return &port;
  return nullptr;
}

std::vector<uint8_t> PortTablePeerC::portCall(const uint8_t* signal, uint32_t size) {
  const std::vector<uint8_t> request(signal, signal + size);
  if (get<uint32_t>(request, 8) != servicePort) return {};
  std::vector<uint8_t> answer = answerOf(signal, size);
  const CallS call = callOf(request);
  std::unique_lock<std::mutex> lock(mutex_);
  if (keep_) portCalls_.push_back(call);
  if (wantsNoAnswer(request)) return {};
  if (call.method == 23 && holdTwoWay_) {
    const size_t ticket = twoWaysHeld_++;
    letGo_.wait(lock, [&] { return !holdTwoWay_ || twoWaysLetGo_ > ticket; });
  }
  PortTablePortS const* port = byDevice(call.a1);
  int64_t result = 0;
  // The ISDN ports, numbered in table order, are those of an ISDN
  // hardware port type.
  std::vector<PortTablePortS const*> isdn;
  for (const PortTablePortS& p : ports_)
    if (p.hwPortType == 16 || p.hwPortType == 17 || p.hwPortType == 19 || p.hwPortType == 20 || p.hwPortType == 21)
      isdn.push_back(&p);
  PortTablePortS const* isdnPort = call.a1 < isdn.size() ? isdn[call.a1] : nullptr;
  switch (call.method) {
    case 5: result = isdnPort != nullptr ? isdnPort->absolute : 0xFFFF; break;
    case 10: result = static_cast<int64_t>(isdn.size()); break;
    case 11: result = isdnPort != nullptr ? static_cast<int64_t>(isdnPort->device) : 0; break;
    case 9:
      for (const PortTablePortS& p : ports_)
        if (p.absolute == call.a1) result = static_cast<int64_t>(p.device);
      break;
    case 17: result = port != nullptr ? static_cast<int64_t>(port->switchingDevice) : 0; break;
    case 18: result = port != nullptr ? port->hwPortType : 0; break;
    case 20: result = port != nullptr ? port->subscriberPortMode : 0; break;
    case 21:
    case 22: {
      PortTableChannelS channel;
      if (port != nullptr && port->channels.count(static_cast<unsigned>(call.a2)) != 0)
        channel = port->channels.at(static_cast<unsigned>(call.a2));
      put<uint64_t>(answer, 48, call.method == 21 ? channel.h2mHighway : channel.logicalHighway);
      put<uint64_t>(answer, 56, call.method == 21 ? channel.h2mSlot : channel.logicalSlot);
      result = 1;
      break;
    }
    case 23: result = refuseTwoWay_ ? 0 : 1; break;
    case 24: result = 1; break;
    default: break;
  }
  put(answer, 16, result);
  return answer;
}

std::vector<uint8_t> PortTablePeerC::switchingCall(const uint8_t* signal, uint32_t size) {
  const std::vector<uint8_t> request(signal, signal + size);
  if (get<uint32_t>(request, 8) != serviceSwitchingDevice) return {};
  std::vector<uint8_t> answer = answerOf(signal, size);
  const CallS call = callOf(request);
  std::lock_guard<std::mutex> lock(mutex_);
  if (keep_) switchingCalls_.push_back(call);
  int64_t result = 0;
  const unsigned direction = static_cast<unsigned>(get<uint64_t>(request, call.method == 2 ? 56 : 72));
  const unsigned peerMode = static_cast<unsigned>(get<uint64_t>(request, 56));
  const unsigned ownMode = static_cast<unsigned>(get<uint64_t>(request, 64));
  switch (call.method) {
    case 0:  // device, h8m hw*256+ts, port hw*256+ts, h8m mode, port mode, direction
      if (!refuseOneWay_) {
        map_[SwitchKeyS{call.a1, static_cast<unsigned>(call.a3), direction, ownMode}] = {
            static_cast<unsigned>(call.a2), peerMode};
        result = 1;
      }
      break;
    case 1:  // device, port hw, port ts, h8m mode, port mode, direction
      map_.erase(SwitchKeyS{call.a1, static_cast<unsigned>(call.a2 * 256 + call.a3), direction, ownMode});
      result = 1;
      break;
    case 2:  // device, port hw, port ts, direction
      for (const auto& entry : map_)
        if (entry.first.device == call.a1 && entry.first.portSlot == call.a2 * 256 + call.a3 &&
            entry.first.direction == direction)
          result = 1;
      break;
    default: break;
  }
  put(answer, 16, result);
  return answer;
}

std::vector<PortTablePeerC::CallS> PortTablePeerC::portCalls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return portCalls_;
}

std::vector<unsigned> PortTablePeerC::portMethods() const {
  std::vector<unsigned> methods;
  for (const CallS& call : portCalls()) methods.push_back(call.method);
  return methods;
}

std::vector<PortTablePeerC::CallS> PortTablePeerC::switchingCalls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return switchingCalls_;
}

std::string PortTablePeerC::connected(uint64_t device, uint8_t highway, uint8_t slot, unsigned direction) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& entry : map_)
    if (entry.first.device == device && entry.first.portSlot == unsigned(highway) * 256 + slot &&
        entry.first.direction == direction)
      return std::to_string(entry.second.slot / 256) + "/" + std::to_string(entry.second.slot % 256);
  return "";
}

std::string PortTablePeerC::connectedHalf(uint64_t device, uint8_t highway, uint8_t slot, unsigned direction,
                                          unsigned portMode) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = map_.find(SwitchKeyS{device, unsigned(highway) * 256 + slot, direction, portMode});
  if (found == map_.end()) return "";
  return std::to_string(found->second.slot / 256) + "/" + std::to_string(found->second.slot % 256) + "/" +
         std::to_string(found->second.mode);
}

size_t PortTablePeerC::crossConnects() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return map_.size();
}

void PortTablePeerC::refuseTwoWay(bool refuse) {
  std::lock_guard<std::mutex> lock(mutex_);
  refuseTwoWay_ = refuse;
}

void PortTablePeerC::refuseOneWay(bool refuse) {
  std::lock_guard<std::mutex> lock(mutex_);
  refuseOneWay_ = refuse;
}

void PortTablePeerC::holdTwoWay(bool hold) {
  std::lock_guard<std::mutex> lock(mutex_);
  holdTwoWay_ = hold;
  letGo_.notify_all();
}

size_t PortTablePeerC::twoWaysHeld() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return twoWaysHeld_;
}

void PortTablePeerC::letGoTwoWay() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++twoWaysLetGo_;
  letGo_.notify_all();
}
