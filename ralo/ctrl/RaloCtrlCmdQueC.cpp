#include "RaloCtrlCmdQueC.h"

#include "RaloEnvC.h"
#include "RaloXOsMemC.h"

#include <cstring>

RaloCtrlCmdQueC::RaloCtrlCmdQueC()
    : holders(2), sema(__FILE__, __LINE__, "S  waitForReadysema"), oldest(nullptr), newest(nullptr) {
    setNewFL(__FILE__, __LINE__, "RaloCtrlCmdQueC");
}

RaloCtrlCmdQueC::~RaloCtrlCmdQueC() {
    RaloCtrlCmdQueEle* element = nullptr;
    while (readEle(&element) == 0 && element != nullptr) freeEle(&element);
}

int RaloCtrlCmdQueC::write(const RaloCtrlCmdS* record) {
    auto* element = static_cast<RaloCtrlCmdQueEle*>(
        RaloXOsMemC::FileLineQueue(__FILE__, __LINE__, sizeof(RaloCtrlCmdQueEle), RaloXOsMemC::kindQueue));
    element->newer = nullptr;
    // The record's own bytes only: a short record is no 272-byte object.
    std::memset(&element->record, 0, sizeof element->record);
    std::uint32_t length = record->len;
    if (length > RaloCtrlCmdMaxLen) length = RaloCtrlCmdMaxLen;
    if (length < sizeof(RaloCtrlCmdS)) length = sizeof(RaloCtrlCmdS);
    std::memcpy(&element->record, record, length);
    const std::uint32_t code = record->cmd;
    {
        RaloXOsSemaLockC<RaloXOsSemaC> lock(sema);
        element->older = newest;
        if (newest) {
            newest->newer = element;
        } else {
            oldest = element;
        }
        newest = element;
    }
    if (code != RaloCtrlCmdMan2HeartBeat) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceNM, "RaloCtrlCmdQueC::write() cmd=%i", static_cast<int>(code));
    }
    return 0;
}

int RaloCtrlCmdQueC::readEle(RaloCtrlCmdQueEle** element) {
    if (element == nullptr) return 136;
    RaloXOsSemaLockC<RaloXOsSemaC> lock(sema);
    *element = oldest;
    if (oldest) {
        oldest = oldest->newer;
        if (oldest) {
            oldest->older = nullptr;
        } else {
            newest = nullptr;
        }
        (*element)->newer = nullptr;
    }
    return 0;
}

int RaloCtrlCmdQueC::freeEle(RaloCtrlCmdQueEle** element) {
    if (element == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "parameter invalid!");
        return 191;
    }
    if (*element == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "parameter invalid!");
        return 196;
    }
    void* block = *element;
    RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &block);
    *element = nullptr;
    return 0;
}

void RaloCtrlCmdQueC::unused() {
    bool last = false;
    {
        RaloXOsSemaLockC<RaloXOsSemaC> lock(sema);
        last = --holders == 0;
    }
    if (last) delete this;
}
