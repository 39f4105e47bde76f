#include "SmSysDbAccessAsynchFacadeC.h"

#include "SmFacadeRequest.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

const unsigned entryLimitMs = 1000;
const unsigned mediaServerLimitMs = 2000;
const unsigned mohReply = 0xBD06;
const unsigned swimonReply = 0xBD0E;
const unsigned swimonFlags = 10;

void putNode(unsigned char* bytes, unsigned offset, ArNodeIdC const& node)
{
    const unsigned short net = htons(node);
    memcpy(bytes + offset, &net, 2);
}

bool waitFlag(unsigned reply)
{
    return SmReplyC(reply, entryLimitMs).flag(8);
}

}  // namespace

bool SmSysDbAccessAsynchFacadeC::sendCreateMoh(ArNodeIdC const& node)
{
    return smfacade__send(0xBD01, 12, [&](unsigned char* bytes) { putNode(bytes, 8, node); });
}

bool SmSysDbAccessAsynchFacadeC::sendAndWaitDestroyMoh(ArNodeIdC const& node)
{
    smfacade__send(0xBD02, 12, [&](unsigned char* bytes) { putNode(bytes, 10, node); });
    return waitFlag(mohReply);
}

bool SmSysDbAccessAsynchFacadeC::sendAndWaitSetMoh(ArNodeIdC const& node, CrMusicSourceC const& source,
                                                   CrMusicVolumeC const& volume, ArCsySequenceIdC const& sequence)
{
    smfacade__send(0xBD03, 16, [&](unsigned char* bytes) {
        putNode(bytes, 10, node);
        bytes[12] = volume;
        bytes[13] = source;
        bytes[14] = sequence;
    });
    return waitFlag(mohReply);
}

bool SmSysDbAccessAsynchFacadeC::sendAndWaitGetMoh(ArNodeIdC const& node, CrMusicSourceC& source,
                                                   CrMusicVolumeC& volume, ArCsySequenceIdC& sequence)
{
    smfacade__send(0xBD04, 16, [&](unsigned char* bytes) { putNode(bytes, 10, node); });
    SmReplyC reply(mohReply, entryLimitMs);
    if (!reply.flag(8)) return false;
    source = CrMusicSourceC(reply.byte(13));
    volume = reply.byte(12);
    sequence = reply.byte(14);
    return true;
}

bool SmSysDbAccessAsynchFacadeC::sendSetMohForIPPhones(bool flag)
{
    return smfacade__send(0xBD05, 12, [flag](unsigned char* bytes) { bytes[8] = flag; });
}

void SmSysDbAccessAsynchFacadeC::sendFirstStartWarnTone()
{
    smfacade__send(0xBD07, 12, nullptr);
}

bool SmSysDbAccessAsynchFacadeC::sendSetWarnTone(CrConfToneC const& tone)
{
    return smfacade__send(0xBD08, 12, [&tone](unsigned char* bytes) { bytes[9] = tone; });
}

bool SmSysDbAccessAsynchFacadeC::sendAndWaitGetWarnTone(CrConfToneC& tone)
{
    smfacade__send(0xBD09, 12, nullptr);
    SmReplyC reply(0xBD0A, entryLimitMs);
    if (!reply.flag(8)) return false;
    tone = CrConfToneC(reply.byte(9));
    return true;
}

bool SmSysDbAccessAsynchFacadeC::sendAndWaitCreateSwimon()
{
    smfacade__send(0xBD0B, 20, nullptr);
    return waitFlag(swimonReply);
}

bool SmSysDbAccessAsynchFacadeC::sendAndWaitGetSwimonSettings(unsigned char& value, bool& f1, bool& f2, bool& f3,
                                                              bool& f4, bool& f5, bool& f6, bool& f7, bool& f8,
                                                              bool& f9, bool& f10)
{
    smfacade__send(0xBD0C, 20, nullptr);
    SmReplyC reply(swimonReply, entryLimitMs);
    if (!reply.flag(8)) return false;
    value = reply.byte(9);
    bool* flags[swimonFlags] = {&f1, &f2, &f3, &f4, &f5, &f6, &f7, &f8, &f9, &f10};
    for (unsigned i = 0; i < swimonFlags; ++i) *flags[i] = reply.flag(10 + i);
    return true;
}

bool SmSysDbAccessAsynchFacadeC::sendAndWaitSetSwimonSettings(unsigned char value, bool f1, bool f2, bool f3, bool f4,
                                                              bool f5, bool f6, bool f7, bool f8, bool f9, bool f10)
{
    smfacade__send(0xBD0D, 20, [&](unsigned char* bytes) {
        const bool flags[swimonFlags] = {f1, f2, f3, f4, f5, f6, f7, f8, f9, f10};
        bytes[9] = value;
        for (unsigned i = 0; i < swimonFlags; ++i) bytes[10 + i] = flags[i];
    });
    return waitFlag(swimonReply);
}

bool SmSysDbAccessAsynchFacadeC::sendAndWaitGetMediaServerSettings(unsigned& value)
{
    smfacade__send(0xBD0F, 16, nullptr);
    SmReplyC reply(0xBD0F, mediaServerLimitMs);
    if (!reply.flag(12)) return false;
    value = reply.net32(8);
    return true;
}
