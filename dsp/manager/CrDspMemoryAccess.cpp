// The DSP monitor's memory read and write: one DSP command per word read
// or per four words written, straight to the DSP's driver, each waited for
// in the manager's thread while every other DSP reply is served as usual.

#include "CrDspManProcC.h"

#include "CrDspInterfaceC.h"

#include "HdCmpDspDeviceSynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <chrono>
#include <cstring>

namespace {

const unsigned replyLimitMs = 5000;
const unsigned chunkWords = 8192;
const unsigned short memoryOpcode = 6;
const unsigned short memoryHeaderWords = 4;
const unsigned short writeGroup = 4;
const unsigned short acknowledgement = 0;
const unsigned short wordRead = 18;
const unsigned dpiInput = 1;
const unsigned dpiOutput = 2;

unsigned short replyClass(DspReplyRec const& reply) { return static_cast<unsigned short>(reply.replyCode >> 10); }

// By the id the program gave the monitor's thread.
void sendMemoryAnswer(void* sig)
{
    if (OsLibDeviceSynchFacadeC::send(&sig, crDspMonProc_) == 0) OsLibDeviceSynchFacadeC::freeBuf(&sig);
}

// The words of a record past its declared two.
unsigned short* wordsOf(DspMonRWDspRec* record)
{
    return reinterpret_cast<unsigned short*>(reinterpret_cast<unsigned char*>(record) + DspMonRWDspRec::headerSize);
}

unsigned short const* wordsOf(DspMonRWDspRec const* record)
{
    return reinterpret_cast<unsigned short const*>(reinterpret_cast<unsigned char const*>(record) +
                                                   DspMonRWDspRec::headerSize);
}

}  // namespace

CrDspDataC* CrDspManProcC::memoryDsp(unsigned index, unsigned sigNo)
{
    CrDspDataC* dsp = dspAt(index, sigNo);
    return dsp != nullptr && dsp->getDspPtr() != 0 ? dsp : nullptr;
}

unsigned long long CrDspManProcC::sendMemoryCommand(unsigned char dspIndex, unsigned address,
                                                    unsigned short const* data, unsigned short count, bool write)
{
    CrDspDataC* dsp = myDspList[dspIndex];
    DspCommandRec* command = dsp->newCommand(dspIndex);
    if (command == nullptr) return 0;
    const unsigned short words = static_cast<unsigned short>(memoryHeaderWords + (write ? count : 0));
    command->wordCount = words;
    command->header = static_cast<unsigned short>(memoryOpcode << 10 | words);
    command->words[0] = write ? 1 : 0;
    command->words[1] = write ? count : 1;
    command->words[2] = static_cast<unsigned short>(address >> 16);
    command->words[3] = static_cast<unsigned short>(address);
    if (write) memcpy(&command->words[memoryHeaderWords], data, count * sizeof *data);
    const unsigned long long token = command->token;
    auto* sig = reinterpret_cast<SigRec*>(command);
    return OsLnhDeviceSynchFacadeC::osLnhSend(&sig, dsp->getDspProcId(), true) ? token : 0;
}

bool CrDspManProcC::awaitMemoryReply(unsigned char dspIndex, unsigned long long token, DspReplyRec& reply)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(replyLimitMs);
    while (!myStopping) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        SigRec* sig = OsLibDeviceSynchFacadeC::receiveSigTmo(static_cast<unsigned>(left), DspReplySig);
        if (sig == nullptr) return false;
        if (sig->sigNo != DspReplySig) {
            // The shutdown signal: back to the queue for the main loop.
            myStopping = true;
            OsLibDeviceSynchFacadeC::send(&sig, OsLibDeviceSynchFacadeC::getCurrentPid());
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
            return false;
        }
        auto const* candidate = record<DspReplyRec>(sig);
        const bool mine = candidate != nullptr && candidate->dspId == dspIndex &&
                          (token != 0 ? candidate->token == token : replyClass(*candidate) == wordRead);
        if (mine) reply = *candidate;
        else
            dspReply(sig);
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
        if (mine) return true;
    }
    return false;
}

bool CrDspManProcC::readChunk(unsigned char dspIndex, unsigned address, DspMonRWDspRec* answer)
{
    for (unsigned short i = 0; i < answer->wordCount; ++i) {
        DspReplyRec reply{};
        const unsigned long long token = sendMemoryCommand(dspIndex, address + i, nullptr, 0, false);
        if (token == 0 || !awaitMemoryReply(dspIndex, token, reply) || replyClass(reply) != acknowledgement)
            return false;
        if (!awaitMemoryReply(dspIndex, 0, reply)) return false;
        wordsOf(answer)[i] = reply.data2;
    }
    return true;
}

void CrDspManProcC::dspMemoryRead(DspMonRWDspRec const* request)
{
    CrDspDataC* dsp = memoryDsp(request->dspIndex, DspMonReadSig);
    if (dsp == nullptr) return;
    unsigned address = request->address;
    unsigned remaining = request->wordCount;
    if (request->memoryKind == dpiInput || request->memoryKind == dpiOutput) {
        unsigned short start = 0, length = 0;
        const auto type = request->memoryKind == dpiInput ? 1u : 0u;
        HdCmpDspDeviceSynchFacadeC::getDpiBufferInfo(dsp->getDspPtr(),
                                                     HdCmpDspDeviceSpecC::HdCmpDspDpiBufferTypeEnum(type), &start,
                                                     &length);
        address = start;
        remaining = length;
    }
    myStopping = false;
    while (remaining > 0 && !myStopping) {
        const unsigned chunk = remaining < chunkWords ? remaining : chunkWords;
        const unsigned size = DspMonRWDspRec::headerSize + 2 * chunk + 4;
        auto* answer = static_cast<DspMonRWDspRec*>(OsLibDeviceSynchFacadeC::allocSigClear(size, DspMonReadSig));
        if (answer == nullptr) return;
        memcpy(reinterpret_cast<unsigned char*>(answer) + 8, reinterpret_cast<unsigned char const*>(request) + 8,
               DspMonRWDspRec::headerSize - 8);
        answer->success = 1;
        answer->address = address;
        answer->wordCount = static_cast<unsigned short>(chunk);
        if (!readChunk(request->dspIndex, address, answer)) answer->success = 0;
        remaining -= chunk;
        address += chunk;
        sendMemoryAnswer(answer);
    }
}

void CrDspManProcC::dspMemoryWrite(DspMonRWDspRec const* request)
{
    auto* sig = reinterpret_cast<SigRec*>(const_cast<DspMonRWDspRec*>(request));
    if (!fits(sig, DspMonRWDspRec::headerSize + 2u * request->wordCount)) return;
    CrDspDataC* dsp = memoryDsp(request->dspIndex, DspMonWriteSig);
    if (dsp == nullptr) return;
    auto* answer = static_cast<DspMonRWDspRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspMonRWDspRec), DspMonWriteSig));
    if (answer == nullptr) return;
    memcpy(reinterpret_cast<unsigned char*>(answer) + 8, reinterpret_cast<unsigned char const*>(request) + 8,
           DspMonRWDspRec::headerSize - 8);
    answer->success = 1;
    myStopping = false;
    for (unsigned done = 0; done < request->wordCount;) {
        const unsigned rest = request->wordCount - done;
        const auto count = static_cast<unsigned short>(rest < writeGroup ? rest : writeGroup);
        DspReplyRec reply{};
        const unsigned long long token =
            sendMemoryCommand(request->dspIndex, request->address + done, wordsOf(request) + done, count, true);
        if (token == 0 || !awaitMemoryReply(request->dspIndex, token, reply) || replyClass(reply) != acknowledgement) {
            answer->success = 0;
            break;
        }
        done += count;
    }
    sendMemoryAnswer(answer);
}
