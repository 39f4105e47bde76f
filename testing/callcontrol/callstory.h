#pragma once
// A short scripted day of the exchange, as call control plays it against
// brol: ISDN ports joined two-way, hold with its tone and retrieve, a third
// party added as a conference and removed, a call recorded to a WAV file,
// a call between an IP phone and a SIP subscriber whose media run through
// the media proxy (the route manager, played here, routes each to a port
// of the proxy), with plain RTP and SRTP checked end to end, and
// everything given back. One line per step.

#include "callcontrolpeer.h"
#include "routemanagerpeer.h"
#include "rtpcall.h"

#include <memory>

#include <functional>
#include <string>

// The ports of the simulated exchange that the story uses.
namespace callstory {
const uint16_t isdnPort = 10;
const uint8_t isdnType = 3;
// The virtual ports of IP phones and SIP subscribers (100 + their
// numbers) and the media proxy's port, whose channels 1 and 2 carry their
// media.
const uint16_t phonePort = 107, sipPort = 108, proxyPort = 60;
const uint8_t phoneType = 17, sipType = 20;
const uint16_t phoneRoute = 1, sipRoute = 2;
// The recording, a product path below the voice folder: numbered names,
// "<base>_<number>.wav".
const char recordingBase[] = "/home/orbalin/voice/callstory";
const uint16_t recordingNumber = 1;
}  // namespace callstory

class CallStoryC {
 public:
  // say gets every line; root is where the product paths live (OSEL_ROOT).
  CallStoryC(CallControlPeerC& peer, std::function<void(const std::string&)> say, std::string root);
  // The media proxy enabled, as the exchange's configuration does at
  // start, and the route manager "mrNwkManProc" opened; false when either
  // failed.
  bool start();
  // One round; true when every step succeeded.
  bool round(unsigned number);
  // The recording's file as it lies on disk.
  std::string recordingFile() const;

 private:
  bool step(const std::string& what, const CallBytes& request);
  bool isdnCall(uint32_t id);
  bool recording();
  bool ipCall(uint32_t id);
  // The routes of the parties of this call.
  void routesFor(const RtpCallC& call);
  void line(const std::string& text);

  CallControlPeerC& peer_;
  std::unique_ptr<RouteManagerPeerC> routes_;
  std::function<void(const std::string&)> say_;
  std::string root_;
  unsigned round_ = 0;
  uint32_t peak_ = 0;  // the first round's
  bool ok_ = true;
};
