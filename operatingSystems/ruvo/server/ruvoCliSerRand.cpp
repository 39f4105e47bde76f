#include "ruvoCliSerRand.h"

#include <cstdlib>
#include <ctime>

#include "ruvocliserbase.h"

namespace {

constexpr int32_t kMax = 0x7FFF;
char generatorState[32];
random_data generator;

}  // namespace

void ruvoCliSerRand__init() {
  if (initstate_r(unsigned(time(nullptr)), generatorState, sizeof generatorState, &generator) != 0) {
    ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
  }
}

void ruvoCliSerRand__getRand(int32_t* value) {
  int32_t next = 0;
  if (random_r(&generator, &next) != 0) ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
  *value = next & kMax;
}

void ruvoCliSerRand__getRandMinMax(int32_t* min, int32_t* max) {
  *min = 0;
  *max = kMax;
}
