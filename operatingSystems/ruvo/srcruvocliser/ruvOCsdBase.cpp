#include "ruvOCsdBase.h"

#include "ruvocliserconsole.h"
#include "ruvocliserprint.h"
#include "ruvocliserthread.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int ringSlots = 8;
constexpr unsigned closeEverySeconds = 120;
constexpr int highestNumberedSd = 2047;

int ring[ringSlots];
int insertIndex = 0;
bool firstUse = true;
unsigned countdown = closeEverySeconds;

void closeSlot(int slot) {
  if (ring[slot] == -1) return;
  RUVOCLISERPRINT(ruvocliserprint__channelSocket, " close socket %s", ruvOCsd_Base__sdText(ring[slot]));
  close(ring[slot]);
  ring[slot] = -1;
}

void prepareRing() {
  if (!firstUse) return;
  for (int& slot : ring) slot = -1;
  firstUse = false;
}

void showRing() {
  ruvoc_con__outgoing(ruvoc_con__answerOpen, "%s", "");
  for (int slot = 0; slot < ringSlots; ++slot) {
    if (ring[slot] != -1) ruvoc_con__outgoing(ruvoc_con__answerLine, "to be freed = %s ", ruvOCsd_Base__sdText(ring[slot]));
  }
  ruvoc_con__outgoing(ruvoc_con__answerClose, "%s", "");
}

void noHelp() {}

}  // namespace

const char* ruvOCsd_Base__sdText(int sd) {
  const ruvocliserthread__Data* data = ruvocliserthread__dataPtr;
  ruvOCP__initGlobals(data ? data->kind : 'C');
  char* text = ruvOCPtr->sdText;
  if (sd == -1) {
    std::snprintf(text, sizeof ruvOCPtr->sdText, "sd=  invalid   ");
  } else if (sd > highestNumberedSd) {
    std::snprintf(text, sizeof ruvOCPtr->sdText, "sd=####/0x###");
  } else {
    std::snprintf(text, sizeof ruvOCPtr->sdText, "sd=%4i/0x%03X", sd, unsigned(sd));
  }
  return text;
}

int ruvOCsd_Base__socket(const char*, int, int family, int type, int protocol) {
  const int sd = socket(family, type, protocol);
  RUVOCLISERPRINT(ruvocliserprint__channelSocket, "   get socket %s", ruvOCsd_Base__sdText(sd));
  return sd;
}

int ruvOCsd_Base__accept(const char*, int, int listenSd, struct sockaddr* address, socklen_t* addressLength) {
  const int sd = accept(listenSd, address, addressLength);
  RUVOCLISERPRINT(ruvocliserprint__channelSocket, "accept socket %s", ruvOCsd_Base__sdText(sd));
  return sd;
}

void ruvOCsd_Base__free(const char*, int, int* sd) {
  prepareRing();
  if (!sd) return;
  const int parked = *sd;
  *sd = -1;
  shutdown(parked, SHUT_RDWR);
  closeSlot(insertIndex);
  ring[insertIndex] = parked;
  insertIndex = (insertIndex + 1) % ringSlots;
}

void ruvOCsd_Base__addSeconds(unsigned seconds) {
  prepareRing();
  countdown = seconds < countdown ? countdown - seconds : 0;
  if (countdown > 0) return;
  countdown = closeEverySeconds;
  closeSlot(insertIndex);
  insertIndex = (insertIndex + 1) % ringSlots;
}

void ruvOCsd_Base__conInit(const char* token) {
  prepareRing();
  ruvoc_con__Node* node = ruvoc_con__setLevel(nullptr, token, showRing, noHelp);
  if (node) ruvoc_con__setLevel(node, "show", showRing, noHelp);
}
