#include "oseltrace.h"

void oselTrace__Printf(const char*, int, const char*, ...) {}
