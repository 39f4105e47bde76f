#include "CrMonSwiMonAsynchFacadeC.h"
#include "CrMonSwiMonSend.h"

#include "CrConTimeSlotC.h"
#include "String.h"

#include <atomic>
#include <cstring>

namespace {

const size_t plainTextLimit = 160;
const size_t aceTextField = 41;

std::atomic<unsigned> ourStartMicroSeconds{0};

// A paced, stamped record of size bytes with its type; null when pacing
// drops it.
template <typename Rec>
Rec* newRecord(unsigned sigNo, size_t size, unsigned type)
{
    if (!CrMonSwiMonAsynchFacadeC::canSendTraceSig()) return nullptr;
    auto* rec = static_cast<Rec*>(swimon__newRecord(sigNo, static_cast<unsigned>(size)));
    if (rec != nullptr) rec->head.type = type;
    return rec;
}

template <typename Rec>
void send(Rec* rec)
{
    if (rec == nullptr) return;
    swimon__send(rec);
    CrMonSwiMonAsynchFacadeC::traceSigSent();
}

void sendText(unsigned sigNo, SwitchMonTextEnu kind, unsigned short objId, unsigned connId, String const& text)
{
    char const* chars = text.cstr();
    const size_t length = strlen(chars);
    auto* rec = newRecord<SwitchMonTextRecS>(sigNo, 44 + length + 1, kind);
    if (rec == nullptr) return;
    if (kind == SwitchMonTextAceNote || kind == SwitchMonTextAceError || kind == SwitchMonTextAcmError)
        rec->objId = objId;
    if (kind == SwitchMonTextConError) rec->connId = connId;
    memcpy(rec->text, chars, length + 1);
    send(rec);
}

// Records whose text begins at +28 in place of the type; the extra bytes
// at the end stay unwritten.
void sendHeadText(unsigned sigNo, char const* text, size_t extra)
{
    if (!CrMonSwiMonAsynchFacadeC::canSendTraceSig()) return;
    const size_t length = text != nullptr ? strlen(text) : 0;
    auto* rec = static_cast<char*>(swimon__newRecord(sigNo, static_cast<unsigned>(28 + length + 1 + extra)));
    if (rec == nullptr) return;
    if (length > 0) memcpy(rec + 28, text, length + 1);
    send(rec);
}

void sendConnLayout(unsigned sigNo, unsigned type, unsigned connId, unsigned short objId1, unsigned short objId2,
                    unsigned v1, unsigned v2, unsigned v3)
{
    auto* rec = newRecord<SwitchMonConnRecS>(sigNo, 52, type);
    if (rec == nullptr) return;
    rec->connId = connId;
    rec->objId1 = objId1;
    rec->objId2 = objId2;
    rec->value[0] = v1;
    rec->value[1] = v2;
    rec->value[2] = v3;
    send(rec);
}

void copyCut(char* field, char const* text)
{
    if (text == nullptr) return;
    strncpy(field, text, aceTextField - 1);
    field[aceTextField - 1] = '\0';
}

}  // namespace

void CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(SwitchMonSwiMgrEnu type, unsigned v1, unsigned v2, unsigned v3,
                                                unsigned v4, unsigned v5, unsigned v6, char const* text)
{
    const size_t length = text != nullptr ? strlen(text) : 0;
    const size_t n = text != nullptr && length < plainTextLimit ? length + 1 : 0;
    auto* rec = newRecord<SwitchMonSwiMgrRecS>(SwitchMonSwiMgrSig, 60 + n, type);
    if (rec == nullptr) return;
    if (type == SwitchMonSwiMgrStart) ourStartMicroSeconds = rec->head.microSeconds;
    if (type == SwitchMonSwiMgrEnd) rec->head.elapsed = rec->head.microSeconds - ourStartMicroSeconds.load();
    const unsigned values[6] = {v1, v2, v3, v4, v5, v6};
    memcpy(rec->value, values, sizeof values);
    if (n > 0) memcpy(rec->text, text, n);
    send(rec);
}

void CrMonSwiMonAsynchFacadeC::sendSwiMgrRecordPref(SwitchMonSwiMgrEnu type, unsigned a, unsigned b,
                                                    unsigned short portRef1, unsigned c, unsigned short portRef2,
                                                    unsigned d, unsigned e, unsigned f, char const* text)
{
    const size_t n = text != nullptr ? strlen(text) + 1 : 0;
    auto* rec = newRecord<SwitchMonSwiMgrPrefRecS>(SwitchMonSwiMgrSig, 68 + n, type);
    if (rec == nullptr) return;
    rec->valueA = a;
    rec->portRef1 = portRef1;
    rec->valueC = c;
    rec->portRef2 = portRef2;
    rec->valueD = d;
    rec->valueB = b;
    rec->valueE = e;
    rec->valueF = f;
    if (n > 0) memcpy(rec->text, text, n);
    send(rec);
}

void CrMonSwiMonAsynchFacadeC::sendAceRecord(SwitchMonAceEnu type, unsigned short objId, unsigned v1, unsigned v2,
                                             unsigned v3, unsigned v4, unsigned v5, unsigned v6, unsigned v7,
                                             unsigned v8, char const* text1, char const* text2)
{
    auto* rec = newRecord<SwitchMonAceRecS>(SwitchMonAceSig, text1 != nullptr ? 154 : 72, type);
    if (rec == nullptr) return;
    rec->objId = objId;
    const unsigned values[8] = {v1, v2, v3, v4, v5, v6, v7, v8};
    memcpy(rec->value, values, sizeof values);
    if (text1 != nullptr) {
        copyCut(rec->text1, text1);
        copyCut(rec->text2, text2);
    }
    send(rec);
}

void CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu type, unsigned short objId, CrConTimeSlotC const& slot1,
                                         CrConTimeSlotC const& slot2)
{
    auto* rec = newRecord<SwitchMonAceTsRecS>(SwitchMonAceSig, 52, type);
    if (rec == nullptr) return;
    rec->objId = objId;
    memcpy(rec->slot1, &slot1, sizeof rec->slot1);
    memcpy(rec->slot2, &slot2, sizeof rec->slot2);
    send(rec);
}

void CrMonSwiMonAsynchFacadeC::sendConnRecord(SwitchMonConnsEnu type, unsigned connId, unsigned short objId1,
                                              unsigned short objId2, unsigned v1, unsigned v2, unsigned v3)
{
    sendConnLayout(SwitchMonConnSig, type, connId, objId1, objId2, v1, v2, v3);
}

void CrMonSwiMonAsynchFacadeC::sendConnPathRecord(SwitchMonConnPathEnu type, unsigned connId, unsigned short objId1,
                                                  unsigned short objId2, unsigned v1, unsigned v2, unsigned v3)
{
    sendConnLayout(SwitchMonConnPathSig, type, connId, objId1, objId2, v1, v2, v3);
}

void CrMonSwiMonAsynchFacadeC::sendSwitchingNote(String const& text)
{
    sendText(SwitchMonNoteSig, SwitchMonTextSwitchingNote, 0, 0, text);
}

void CrMonSwiMonAsynchFacadeC::sendSwitchingError(String const& text)
{
    sendText(SwitchMonTextSig, SwitchMonTextSwitchingError, 0, 0, text);
}

void CrMonSwiMonAsynchFacadeC::sendSwiMgrError(String const& text)
{
    sendText(SwitchMonTextSig, SwitchMonTextSwiMgrError, 0, 0, text);
}

void CrMonSwiMonAsynchFacadeC::sendConMgrError(String const& text)
{
    sendText(SwitchMonTextSig, SwitchMonTextConMgrError, 0, 0, text);
}

void CrMonSwiMonAsynchFacadeC::sendConError(unsigned connId, String const& text)
{
    sendText(SwitchMonTextSig, SwitchMonTextConError, 0, connId, text);
}

void CrMonSwiMonAsynchFacadeC::sendAceError(unsigned short objId, String const& text)
{
    sendText(SwitchMonTextSig, SwitchMonTextAceError, objId, 0, text);
}

void CrMonSwiMonAsynchFacadeC::sendAceNote(unsigned short objId, String const& text)
{
    sendText(SwitchMonTextSig, SwitchMonTextAceNote, objId, 0, text);
}

void CrMonSwiMonAsynchFacadeC::sendAcmError(unsigned short objId, String const& text)
{
    sendText(SwitchMonTextSig, SwitchMonTextAcmError, objId, 0, text);
}

void CrMonSwiMonAsynchFacadeC::sendDump(String const& text) { sendHeadText(SwitchMonDumpSig, text.cstr(), 4); }

void CrMonSwiMonAsynchFacadeC::sendSwitchingDeviceInfo(char const* text)
{
    sendHeadText(SwitchMonSwitchingDeviceInfoSig, text, 3);
}

void CrMonSwiMonAsynchFacadeC::sendDspInfo(char const* text) { sendHeadText(SwitchMonDspInfoSig, text, 3); }

void CrMonSwiMonAsynchFacadeC::sendQuovaInfo(char const* text) { sendHeadText(SwitchMonQuovaInfoSig, text, 3); }
