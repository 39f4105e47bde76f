// A client's frame as the kernel server reads it: the request type in the
// first word picks the reader, as the server's dispatch does.
#include "RuvoFrame.h"

#include <string>

namespace {

volatile size_t fuzzSink;

void take(char const* text)
{
    if (text != nullptr) fuzzSink = std::strlen(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::vector<uint8_t> frame;
    if (!fuzzRuvoFrame(data, size, frame)) return 0;
    void const* const msg = frame.data();
    size_t const length = frame.size();
    char const* text = nullptr;
    char const* strings[4] = {};
    switch (ruvoProtocol__requestType(frame[0] | frame[1] << 8 | frame[2] << 16 | uint32_t{frame[3]} << 24)) {
    case CS_INIT: { ruvoCsInitRec rec; if (ruvoProtocol__readCsInit(msg, length, rec, text)) take(text); break; }
    case CS_OPEN: { ruvoCsOpenRec rec; if (ruvoProtocol__readCsOpen(msg, length, rec, text)) take(text); break; }
    case CS_ATTACH: case CS_TMO_REQUEST: { ruvoCsSpidSigRec rec; ruvoProtocol__read(msg, length, rec); break; }
    case CS_CLOSE: case CS_DETACH: case CS_TMO_CANCEL: case CS_GETSPIDTYPE: case CS_GETOWNER: case CS_GET_NAME: {
        ruvoCsSpidValueRec rec;
        ruvoProtocol__read(msg, length, rec);
        break;
    }
    case CS_TMO_MODIFY: { ruvoCsTmoModifyRec rec; ruvoProtocol__read(msg, length, rec); break; }
    case CS_SEND: case CS_SEND_NOWAIT: { ruvoCsSendRec rec; ruvoProtocol__read(msg, length, rec); break; }
    case CS_RECEIVE: {
        ruvoCsReceiveRec rec;
        std::vector<uint32_t> filter;
        ruvoProtocol__readCsReceive(msg, length, rec, filter);
        break;
    }
    case CS_HUNT: case CS_HUNT_NOWAIT: { ruvoCsHuntRec rec; if (ruvoProtocol__readCsHunt(msg, length, rec, text)) take(text); break; }
    case CS_CREATECONNECTION: {
        ruvoCsCreateConnectionRec rec;
        if (ruvoProtocol__readCsCreateConnection(msg, length, rec, strings))
            for (char const* s : strings) take(s);
        break;
    }
    case CS_CREATELINK: {
        ruvoCsCreateLinkRec rec;
        if (ruvoProtocol__readCsCreateLink(msg, length, rec, strings))
            for (int i = 0; i < 3; ++i) take(strings[i]);
        break;
    }
    case CS_DB_LIST: { ruvoCsDbListRec rec; if (ruvoProtocol__readCsDbList(msg, length, rec, text)) take(text); break; }
    case CS_REMOVELINKANDCONNECTIONS: {
        ruvoCsRemoveLinkRec rec;
        if (ruvoProtocol__readCsRemoveLink(msg, length, rec, text)) take(text);
        break;
    }
    default: break;
    }
    return 0;
}
