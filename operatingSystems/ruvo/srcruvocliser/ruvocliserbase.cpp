#include "ruvocliserbase.h"

#include <cstdlib>

void ruvocliserbase__sigsegvOnDemand() { std::abort(); }

void ruvocliserbase__abort2CantAllocMemory(const char*, int, const char*, int) { ruvocliserbase__sigsegvOnDemand(); }

void ruvocliserbase__abort1WhileParaInvalid(const char*, int) { ruvocliserbase__sigsegvOnDemand(); }

void ruvocliserbase__abort1WhilePtrIsNULL(const char*, int) { ruvocliserbase__sigsegvOnDemand(); }

void ruvocliserbase__abort1WrongClockGetTime(const char*, int) { ruvocliserbase__sigsegvOnDemand(); }

void ruvocliserbase__abort1WhileEndmarkUnCorrect(const char*, int) { ruvocliserbase__sigsegvOnDemand(); }

void ruvocliserbase__abort1WhileMayNotBeHappen(const char*, int) { ruvocliserbase__sigsegvOnDemand(); }
