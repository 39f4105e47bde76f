#include "CrDspResourceC.h"

#include "CrDspDataC.h"
#include "CrDspTrace.h"
#include "DspSignals.h"

#include "HeapStr.h"

#include <cstdarg>

unsigned short CrDspResourceC::ourId = 0;

CrDspResourceC::CrDspResourceC(CrDspResourceEnumC const& type, CrDspDataC* owner)
    : myOwner(owner), myId(getNextId()), myType(type)
{
}

unsigned short CrDspResourceC::getNextId() { return ourId++; }

void CrDspResourceC::invalidateResourceId()
{
    if (myHolder != nullptr) myHolder->setInvalid();
}

bool CrDspResourceC::connect(CrDspResourceConInfoC*)
{
    myConnected = true;
    traceConnection();
    return reconnect();
}

void CrDspResourceC::traceConnection() const
{
    if (!crDspTracing()) return;
    HeapStr kind;
    getType().toStr(kind);
    DISPLAY("----->");
    DISPLAY("ResId %3d: %s connection", myId, kind.cstr());
}

void CrDspResourceC::allocSig()
{
    myCommand = myOwner->newCommand(myDspId);
    if (myCommand == nullptr) return;
    for (CrConTimeSlotC::BaseType& entry : myCommand->slots) CrConTimeSlotC().toBaseType(entry);
}

void CrDspResourceC::writeCommand(unsigned opcode, unsigned short const* words, unsigned count,
                                  CrConTimeSlotC const* slot)
{
    if (myCommand == nullptr) return;
    myCommand->wordCount = static_cast<unsigned short>(count);
    myCommand->header = crDspHeader(opcode, myChannel, count);
    for (unsigned i = 0; i < count && i < DspCommandRec::maxWords; ++i) myCommand->words[i] = words[i];
    if (slot == nullptr) return;
    slot->toBaseType(myCommand->slots[0]);
    myCommand->resourceId = myId;
}

bool CrDspResourceC::sendCommand()
{
    if (myCommand == nullptr) return false;
    auto* sig = reinterpret_cast<SigRec*>(myCommand);
    myCommand = nullptr;
    return myOwner->sendDspSignal(sig);
}

bool CrDspResourceC::sendCommandOn(unsigned channel, unsigned opcode, std::vector<unsigned short> const& words,
                                   std::vector<std::pair<unsigned, CrConTimeSlotC>> const& entries)
{
    allocSig();
    if (myCommand == nullptr) return false;
    writeCommand(opcode, words.data(), static_cast<unsigned>(words.size()));
    myCommand->header = crDspHeader(opcode, channel, static_cast<unsigned>(words.size()));
    for (auto const& entry : entries) {
        if (entry.first >= DspCommandRec::slotEntries) continue;
        entry.second.toBaseType(myCommand->slots[entry.first]);
        myCommand->resourceId = myId;
    }
    return sendCommand();
}

void CrDspResourceC::sendToDspMon(char const* format, ...) const
{
    va_list args;
    va_start(args, format);
    crDspSendMonitorLine(format, args);
    va_end(args);
}
