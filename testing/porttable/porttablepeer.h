#pragma once
// The hardware drivers an endpoint talks to, played from one table of
// ports: the port calls of the hardware main process (service 0 of
// "hdCmpMainProc") and the switching device "hdCmpSwitchingProc" (service
// 3), whose cross-connect map tells what each port slot (or half of it)
// hears and sends.
// The system manager's port queries come from the same table (portsOf).

#include "testpeersprocess.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

struct PortTableChannelS {
  uint8_t h2mHighway = 255;
  uint8_t h2mSlot = 255;
  uint8_t logicalHighway = 255;
  uint8_t logicalSlot = 255;
};

struct PortTablePortS {
  uint16_t portRef = 0;
  uint16_t absolute = 0xFFFF;  // no port hardware
  uint8_t interfaceType = 32;
  uint8_t hwPortType = 0;  // 16, 17, 19, 20, 21: an ISDN port, numbered in table order
  uint64_t device = 0;  // 0: findUnique finds nothing
  uint64_t switchingDevice = 0;
  unsigned subscriberPortMode = 0;
  std::map<unsigned, PortTableChannelS> channels;
};

class PortTablePeerC {
 public:
  explicit PortTablePeerC(std::vector<PortTablePortS> ports);
  ~PortTablePeerC();

  // Rules for "hdCmpMainProc" (add them to the exchange's peer).
  std::vector<TestPeerRuleS> portRules();
  // The switching device's own process, or its rules for a peer of that
  // name played elsewhere.
  bool startSwitching();
  std::vector<TestPeerRuleS> switchingRules();

  // A port call: method and its first four arguments.
  struct CallS {
    unsigned method;
    uint64_t a1, a2, a3, a4;
  };
  std::vector<CallS> portCalls() const;
  std::vector<unsigned> portMethods() const;
  std::vector<CallS> switchingCalls() const;

  // What the port slot hears (direction 0) or sends into (1): "hw/ts", or
  // "" when nothing is connected.
  std::string connected(uint64_t device, uint8_t highway, uint8_t slot, unsigned direction) const;
  // The same for one half of the port slot (transmission mode 1 low, 2
  // high, 3 whole byte): "hw/ts/mode" of the slot it is joined to.
  std::string connectedHalf(uint64_t device, uint8_t highway, uint8_t slot, unsigned direction,
                            unsigned portMode) const;
  // How many one-way cross-connects stand.
  size_t crossConnects() const;

  // No call is kept from now on (a run of millions of calls).
  void keepNothing() { keep_ = false; }

  // Calls refused from now on: port method 23, switching method 0.
  void refuseTwoWay(bool refuse);
  void refuseOneWay(bool refuse);

  // While on, each port join (method 23) whose answer is awaited is held
  // unanswered, and with it its caller, until let go (off lets all go).
  void holdTwoWay(bool hold);
  // How many joins came to be held so far.
  size_t twoWaysHeld() const;
  // Answers the oldest join still held.
  void letGoTwoWay();

 private:
  std::vector<uint8_t> portCall(const uint8_t* signal, uint32_t size);
  std::vector<uint8_t> switchingCall(const uint8_t* signal, uint32_t size);
  PortTablePortS const* byDevice(uint64_t device) const;

  std::vector<PortTablePortS> ports_;
  mutable std::mutex mutex_;
  std::vector<CallS> portCalls_;
  std::vector<CallS> switchingCalls_;
  struct SwitchKeyS {
    uint64_t device;
    unsigned portSlot;  // hw * 256 + ts
    unsigned direction;
    unsigned portMode;
    bool operator<(const SwitchKeyS& other) const {
      return std::tie(device, portSlot, direction, portMode) <
             std::tie(other.device, other.portSlot, other.direction, other.portMode);
    }
  };
  struct SwitchEndS {
    unsigned slot;  // hw * 256 + ts
    unsigned mode;
  };
  std::map<SwitchKeyS, SwitchEndS> map_;
  bool refuseTwoWay_ = false;
  bool refuseOneWay_ = false;
  bool holdTwoWay_ = false;
  size_t twoWaysHeld_ = 0;
  size_t twoWaysLetGo_ = 0;
  std::condition_variable letGo_;
  bool keep_ = true;
  std::unique_ptr<TestPeerScriptC> switching_;
};
