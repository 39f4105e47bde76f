#include "oseldelay.h"

#include <unistd.h>

void osel_delayMilliSecond(uint32_t milliseconds) {
  if (milliseconds > 1000) {
    sleep(milliseconds / 1000);
    milliseconds %= 1000;
    if (milliseconds == 0) return;
  }
  usleep(milliseconds * 1000);
}
