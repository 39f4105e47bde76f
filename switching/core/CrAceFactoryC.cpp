#include "CrAceFactoryC.h"

#include <atomic>

namespace {

CrAceFactoryC noEndpoints;
std::atomic<CrAceFactoryC*> installed{&noEndpoints};

}  // namespace

CrAceFactoryC& CrAceFactoryC::getInstance() { return *installed.load(); }

void CrAceFactoryC::install(CrAceFactoryC* factory) { installed = factory != nullptr ? factory : &noEndpoints; }
