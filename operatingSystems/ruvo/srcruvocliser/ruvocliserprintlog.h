#pragma once
// The process's print log: opened at its first line, reopened every 2000
// bytes and after a sync request, rotated after 200000 bytes.

#include "ruvocliserthread.h"

void ruvocliserprintlog__write(ruvocliserthread__Data* data, const char* line);
void ruvocliserprintlog__close(ruvocliserthread__Data* data);
