// Two watchdog processes on the shared main, as the programs' processes are
// built: start-up handshake, supervision, watchdog answers and reports come
// from the base classes; the commands of the tests add sends by table entry
// and by node, and the node list as the observer fills it.

#include "facadeprogram/oselfacadeprotocol.h"

#include "ArPrcWatchDogC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhAsynchObserverC.h"
#include "OsLnhDeviceSynchFacadeC.h"
#include "OsLnhNodeListC.h"
#include "oselmainprogram.h"
#include "oselthread.h"

#include "ConstStr.h"

#include <cstdio>
#include <cstring>
#include <string>

const char oselProgramName[] = "fcdtest";

namespace {

class FpProcC : public ArPrcWatchDogC, public OsLnhAsynchObserverC {
public:
    explicit FpProcC(char const* name) : ArPrcWatchDogC(ConstStr(name)) {}

    void prelude() override { attach(); }

    void handleSig(SigRec*& sig) override
    {
        if (update(sig)) return;
        const std::string text = command(sig);
        if (text.empty()) {
            ArPrcWatchDogC::handleSig(sig);
            return;
        }
        auto* answer = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(
            static_cast<unsigned>(4 + text.size() + 1), fp::reply));
        memcpy(reinterpret_cast<char*>(answer) + 4, text.c_str(), text.size());
        OsLibDeviceSynchFacadeC::send(&answer, OsLibDeviceSynchFacadeC::sender(&sig));
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
    }

    void hdlAddPeerNode(unsigned short node, char const* name, bool active) const override
    {
        OsLnhNodeListC::getInstance().addPeerNode(node, name, active);
    }
    void hdlRemovePeerNode(unsigned short node) const override
    {
        OsLnhNodeListC::getInstance().removePeerNode(node);
    }
    void hdlUpdateNodeState(unsigned short node, bool active) const override
    {
        OsLnhNodeListC::getInstance().updateNodeState(node, active);
    }

private:
    static std::string argument(SigRec* sig)
    {
        const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
        char const* text = reinterpret_cast<char const*>(sig) + 4;
        return size > 4 ? std::string(text, strnlen(text, size - 4)) : std::string();
    }

    static SigRec* payload() { return static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(8, fp::sentSignal)); }

    static std::string sent(bool result) { return result ? "sent=1" : "sent=0"; }

    static std::string command(SigRec* sig)
    {
        const std::string text = argument(sig);
        char name[64] = "";
        unsigned node = 0, entry = 0;
        SigRec* out = nullptr;
        switch (sig->sigNo) {
        case fp::cmdSendByEntry:
            out = payload();
            return sent(OsLnhDeviceSynchFacadeC::osLnhSend(&out, static_cast<OsLnhProcEnu>(atoi(text.c_str())), true));
        case fp::cmdSendByNodeName:
            sscanf(text.c_str(), "%63s %u", name, &entry);
            out = payload();
            return sent(OsLnhDeviceSynchFacadeC::osLnhSend(&out, name, static_cast<OsLnhProcEnu>(entry), true));
        case fp::cmdSendByNode:
            sscanf(text.c_str(), "%u %u", &node, &entry);
            out = payload();
            return sent(OsLnhDeviceSynchFacadeC::osLnhSend(&out, static_cast<unsigned short>(node),
                                                           static_cast<OsLnhProcEnu>(entry), true));
        case fp::cmdNodeInfo: return nodeInfo(static_cast<unsigned short>(atoi(text.c_str())));
        case fp::cmdProcess: return processInfo(OsLibDeviceSynchFacadeC::huntWithTmo(text.c_str(), 1000));
        case fp::cmdCreate: return created(text.c_str());
        case fp::cmdOseTime: return "ose=" + std::to_string(OsLibDeviceSynchFacadeC::getOseTime());
        default: return std::string();
        }
    }

    static std::string processInfo(unsigned tid)
    {
        char text[80];
        snprintf(text, sizeof text, "undef=%d same=%d type=%u", OsLibDeviceSynchFacadeC::procIdIsUndef(tid) ? 1 : 0,
                 OsLibDeviceSynchFacadeC::sameProcId(tid, OsLibDeviceSynchFacadeC::getCurrentPid()) ? 1 : 0,
                 OsLibDeviceSynchFacadeC::procType(tid));
        return text;
    }

    static std::string created(char const* name)
    {
        const unsigned tid =
            OsLibDeviceSynchFacadeC::createProcess(OS_PRI_PROC, name, fpDynamicProc, 4096, 12, 0, 0, nullptr, 0, 0);
        OsLibDeviceSynchFacadeC::startProcess(tid);
        return tid != 0 ? "created=1" : "created=0";
    }

    // Only receives, so that it lives until the program stops.
    static void fpDynamicProc()
    {
        for (;;) {
            SigRec* sig = OsLibDeviceSynchFacadeC::receiveAll();
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
        }
    }

    static std::string nodeInfo(unsigned short node)
    {
        OsLnhNodeListC& list = OsLnhNodeListC::getInstance();
        HeapStr name;
        const bool named = list.copyNodeName(node, name);
        char text[160];
        snprintf(text, sizeof text, "exists=%d active=%d pending=%u name=%s", list.nodeExists(node) ? 1 : 0,
                 list.nodeIsActive(node) ? 1 : 0, list.nodeGetPendingState(node), named ? name.cstr() : "-");
        return text;
    }
};

void fpAlphaProc()
{
    FpProcC process("fpAlphaProc");
    process.startup();
}

void fpBetaProc()
{
    FpProcC process("fpBetaProc");
    process.startup();
}

}  // namespace

void createClientThreads()
{
    osel_createThread("fpAlphaProc", fpAlphaProc, 4096, 6, 0, 0, nullptr, nullptr, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
    osel_createThread("fpBetaProc", fpBetaProc, 4096, 7, 0, 0, nullptr, nullptr, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
}

void runHook2() { setvbuf(stdout, nullptr, _IOLBF, 0); }
