#include "ruvostatquery.h"

#include "ruvocliserprint.h"
#include "ruvoCliSerConfig.h"
#include "ruvolib.h"
#include "ruvolibthread.h"
#include "ruvoProtocol.h"
#include "ruvostatprint.h"

#include <chrono>
#include <initializer_list>
#include <thread>

namespace {

enum : uint32_t { requestSize = 48, statistics = 1, memoryOverview = 2, memoryCheckJob = 0x310000 };

// A 48-byte signal 220 with the given words from word 1 on.
void sendRequest(RuvoLibEndpoint* ruvoId, uint32_t server, std::initializer_list<uint32_t> words) {
  void* signal = ruvo__allocFL(__FILE__, __LINE__, ruvoId, requestSize, ruvoProtocol__sigStatusRequest);
  if (signal == nullptr) return;
  uint32_t* word = static_cast<uint32_t*>(signal) + 1;
  for (uint32_t value : words) *word++ = value;
  ruvo__send(ruvoId, &signal, server);
}

}  // namespace

int ruvostat__(const RuvoStatArgsS& args) {
  RuvoLibEndpoint* ruvoId = ruvo__open("ruvoStat", 0, 0);
  if (ruvoId == nullptr) return 1;
  const uint32_t server = ruvolibthread__spidServer;
  ruvo__getSpidType(ruvoId, server);
  sendRequest(ruvoId, server, {memoryOverview, memoryCheckJob, 0, 0});
  std::this_thread::sleep_for(std::chrono::seconds(2));
  sendRequest(ruvoId, server, {statistics, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

  const uint32_t filter[] = {1, ruvoProtocol__sigStatusAnswer};
  bool answered = true;
  for (bool end = false; !end;) {
    void* signal = nullptr;
    const int size = ruvo__receive(ruvoId, &signal, filter);
    // A lost server would otherwise fail every receive at once, for ever.
    if (size < 0 || signal == nullptr) {
      answered = false;
      break;
    }
    end = ruvostatquery__signal(static_cast<const uint8_t*>(signal), static_cast<uint32_t>(size), args);
    if (ruvo__free_bufFL(__FILE__, __LINE__, ruvoId, &signal) != 0) break;
  }
  const int result = ruvo__close(ruvoId);
  return answered ? result : 1;
}

int ruvostat__main(int argc, const char* const* argv) {
  ruvocliserprint__dontPrintTo_stdout = 1;
  ruvocliserprint__dontPrintTo_func = 1;
  static RuvoStatArgsS argsData;
  argsData.printHook = ruvostat__printStr;
  if (ruvostatargs__main(argsData, argc, argv) != 0) return 1;
  ruvo__set_x_PrintfMonModi();
  ruvo__setLibPrintfMonFunc("[ruvostat][lib] ", argsData.printHook);
  ruvoCliSerConfig__WhoAmI = "stat";
  return ruvostat__(argsData);
}
