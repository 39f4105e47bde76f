#include "CrConMgrC.h"

std::atomic<bool> CrConMgrC::ourTracingEnabled{false};

namespace {

CrConMgrC::MakerT installedMaker = nullptr;

}  // namespace

CrConMgrC* CrConMgrC::create(unsigned connId) { return installedMaker != nullptr ? installedMaker(connId) : nullptr; }

void CrConMgrC::installMaker(MakerT maker) { installedMaker = maker; }
