#include "program/dspCallLoop.h"

#include "program/dspClientProtocol.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

const unsigned shutdownSig = 0x80000200;

// "mark NAME NUMBER": an empty signal of that number to the process, sent
// from this thread, so it comes behind all this thread sent it before.
std::string sendMark(std::string const& line)
{
    std::istringstream in(line);
    std::string op, name, number;
    in >> op >> name >> number;
    const unsigned to = OsLibDeviceSynchFacadeC::huntWithTmo(name.c_str(), 1000);
    void* mark = to != 0 ? OsLibDeviceSynchFacadeC::allocSigClear(4, unsigned(strtoul(number.c_str(), nullptr, 0)))
                         : nullptr;
    const bool sent = mark != nullptr && OsLibDeviceSynchFacadeC::send(&mark, to) != 0;
    if (mark != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&mark);
    return sent ? "ok mark" : "fail mark";
}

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
        const std::string result = line.rfind("mark ", 0) == 0 ? sendMark(line) : handler(line, from);
        const unsigned answerSize = 4 + static_cast<unsigned>(result.size()) + 1;
        auto* answer = static_cast<char*>(OsLibDeviceSynchFacadeC::allocSigClear(answerSize, dspClient::answerSig));
        memcpy(answer + 4, result.c_str(), result.size() + 1);
        OsLibDeviceSynchFacadeC::send(&answer, from);
    }
}
