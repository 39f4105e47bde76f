#include "ruvomemory.h"

#include "ruvoclisercbit.h"
#include "ruvologger.h"

void ruvomemory__init() {
  ruvoclisermemory__init(0, RUVOMEMORY__MODULE, ruvomemory__fatalFunc, ruvomemory__errorFunc,
                         ruvomemory__debugFunc);
  ruvoclisercbit__init(0, RUVOMEMORY__MODULE, ruvomemory__fatalFunc, ruvomemory__errorFunc, ruvomemory__debugFunc);
  ruvoclisercbit__test(RUVOMEMORY__MODULE);
}

void ruvomemory__fatalFunc(const char* file, int line, int moduleNo, int errNo, const char* text) {
  RUVOLOG('d', "ruvomemory__fatalFunc() file     = %s", file);
  RUVOLOG('d', "ruvomemory__fatalFunc() line     = %i", line);
  RUVOLOG('d', "ruvomemory__fatalFunc() moduleNo = %i", moduleNo);
  RUVOLOG('d', "ruvomemory__fatalFunc() errNo    = %i", errNo);
  RUVOLOG('d', "ruvomemory__fatalFunc() add Text = %s", text);
  RUVOLOG('e', "%s", "");
}

void ruvomemory__errorFunc(const char*, int, int, int, const char*) {}
void ruvomemory__debugFunc(const char*, int, int, int, const char*) {}
