#pragma once
// The exchange's route manager "mrNwkManProc" played from a table: each
// route query 0x3103 gets the replies listed for its route id, in order,
// each after its own delay and, when it is held, once the test lets it go;
// a route id not listed gets none (a silent route manager). The queries are
// kept.

#include "testpeersprocess.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using RouteBytes = std::vector<uint8_t>;

struct RouteReplyS {
  RouteBytes bytes;
  uint32_t delayMs = 0;
  std::shared_future<void> heldUntil{};  // none: not held
};

// One side of a route as the answer carries it.
struct RouteSideS {
  uint16_t portRef = 0;
  uint32_t channel = 0;
  uint32_t ipAddress = 0;
  uint16_t udpPort = 0;
  uint32_t value = 0;
  std::string crypto;  // written as given, at most 140 bytes, no NUL added
};

struct RouteAnswerS {
  uint16_t routeId = 0;
  uint32_t status = 0;
  uint32_t routeType = 1;
  uint32_t codec = 0;
  uint32_t frameLength = 0;
  uint8_t auxiliaryFill = 0;  // every byte of the 32 auxiliary bytes
  uint8_t t38Fill = 0;        // every byte of the 24 T.38 bytes
  bool fopToneDetection = false;
  RouteSideS source;
  RouteSideS destination;
};

// The 404 bytes of a route answer 0x3104.
RouteBytes routemanager__answer(const RouteAnswerS& answer);

class RouteManagerPeerC {
 public:
  explicit RouteManagerPeerC(std::map<uint16_t, std::vector<RouteReplyS>> table);
  ~RouteManagerPeerC();  // stops
  RouteManagerPeerC(const RouteManagerPeerC&) = delete;
  RouteManagerPeerC& operator=(const RouteManagerPeerC&) = delete;

  bool start();
  void stop();
  // The queries received so far, whole.
  std::vector<RouteBytes> queries() const;
  // The replies to the route id's next queries.
  void setReplies(uint16_t routeId, std::vector<RouteReplyS> replies);

 private:
  void run();
  // False when the peer stops first.
  bool awaitRelease(const std::shared_future<void>& release) const;

  std::map<uint16_t, std::vector<RouteReplyS>> table_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> state_{0};  // 0 starting, 1 open, -1 failed
  mutable std::mutex mutex_;  // guards the table and the queries
  std::vector<RouteBytes> queries_;
};
