#include "program/dspCallLoop.h"

#include "program/dspClientProtocol.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>

namespace {

const unsigned shutdownSig = 0x80000200;

}  // namespace

void dspCallLoop(std::function<std::string(std::string const& line, unsigned from)> const& handler)
{
    const unsigned calls[] = {2, dspClient::callSig, shutdownSig};
    for (;;) {
        SigRec* sig = OsLibDeviceSynchFacadeC::receive(calls);
        if (sig->sigNo == shutdownSig) {
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
            return;
        }
        const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
        char const* text = reinterpret_cast<char const*>(sig) + 4;
        const std::string line(text, size > 4 ? strnlen(text, size - 4) : 0);
        const unsigned from = OsLibDeviceSynchFacadeC::sender(&sig);
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
        const std::string result = handler(line, from);
        const unsigned answerSize = 4 + static_cast<unsigned>(result.size()) + 1;
        auto* answer = static_cast<char*>(OsLibDeviceSynchFacadeC::allocSigClear(answerSize, dspClient::answerSig));
        memcpy(answer + 4, result.c_str(), result.size() + 1);
        OsLibDeviceSynchFacadeC::send(&answer, from);
    }
}
