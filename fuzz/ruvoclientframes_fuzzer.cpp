// A server's frame as the kernel client library reads it: the message type
// in the second word picks the reader, as the library's reader thread does.
#include "RuvoFrame.h"

namespace {

volatile size_t fuzzSink;

template <typename Rec>
void readRecord(void const* msg, size_t length)
{
    Rec rec;
    ruvoProtocol__read(msg, length, rec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::vector<uint8_t> frame;
    if (!fuzzRuvoFrame(data, size, frame) || frame.size() < 8) return 0;
    void const* const msg = frame.data();
    size_t const length = frame.size();
    uint32_t type;
    std::memcpy(&type, frame.data() + 4, sizeof type);
    char const* text = nullptr;
    switch (type) {
    case SC_ENV: readRecord<ruvoScEnvRec>(msg, length); break;
    case SC_PING: readRecord<ruvoScPingRec>(msg, length); break;
    case SC_OPEN: readRecord<ruvoScOpenRec>(msg, length); break;
    case SC_INFO_OPEN: {
        ruvoScInfoOpenRec rec;
        if (ruvoProtocol__readScInfoOpen(msg, length, rec, text)) fuzzSink = std::strlen(text);
        break;
    }
    case SC_CLOSE: readRecord<ruvoScCloseRec>(msg, length); break;
    case SC_INFO_CLOSE: readRecord<ruvoScInfoCloseRec>(msg, length); break;
    case SC_FREE_BUF: readRecord<ruvoScFreeBufRec>(msg, length); break;
    case SC_DO_JOB: readRecord<ruvoScDoJobRec>(msg, length); break;
    case SC_GETOWNER: readRecord<ruvoScGetOwnerRec>(msg, length); break;
    case SC_RECEIVE: case SC_RECEIVE_TMO: readRecord<ruvoScSigAnswerRec>(msg, length); break;
    case SC_GET_NAME: {
        ruvoScGetNameRec rec;
        if (ruvoProtocol__readScGetName(msg, length, rec, text) && text != nullptr) fuzzSink = std::strlen(text);
        break;
    }
    case SC_CREATECONNECTION: case SC_DB_LIST: {
        ruvoScStringListRec rec;
        if (ruvoProtocol__readScStringList(msg, length, rec, text)) {
            // The library keeps a copy of the area from the list on.
            std::vector<char> copy(text, text + (rec.areaLength - rec.listOffset));
            fuzzSink = copy.size();
        }
        break;
    }
    default: readRecord<ruvoScAnswerRec>(msg, length); break;
    }
    return 0;
}
