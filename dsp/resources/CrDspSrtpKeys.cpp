#include "CrDspSrtpKeys.h"

#include "CrDspDataC.h"
#include "CrDspResourceC.h"

#include "Base64C.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string.h>

namespace {

const unsigned DspSrtpKeySig = 0x471A;

struct DspSrtpKeyRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspId;
    unsigned char unused9[7];
    unsigned long long dspDevice;
    unsigned short channel;
    unsigned char sendKey[CrDspSrtpKeysC::keyBytes];
    unsigned char receiveKey[CrDspSrtpKeysC::keyBytes];
    unsigned char unused86[2];
};
static_assert(sizeof(DspSrtpKeyRec) == 88 && offsetof(DspSrtpKeyRec, sendKey) == 26 &&
                  offsetof(DspSrtpKeyRec, receiveKey) == 56,
              "0x471A");

}  // namespace

CrDspSrtpKeysC::~CrDspSrtpKeysC()
{
    explicit_bzero(mySendKey, sizeof mySendKey);
    explicit_bzero(myReceiveKey, sizeof myReceiveKey);
}

bool CrDspSrtpKeysC::keyOf(char const* text, unsigned textLength, ArMedCryptoSuiteEnu& suite,
                           unsigned char (&key)[keyBytes])
{
    // The record's text need not end within its field.
    char ended[ArMedCryptoEntry::textLength + 1] = {};
    const unsigned length = textLength < ArMedCryptoEntry::textLength ? textLength : ArMedCryptoEntry::textLength;
    if (text != nullptr) memcpy(ended, text, strnlen(text, length));
    ArMedCryptoEntry entry;
    bool decoded = entry.decodeFromStr(ended) && entry.getCryptoSuite() != ArMedCryptoSuiteUnknown;
    if (decoded) {
        std::string keyText(entry.getKey());
        unsigned keyLength = keyBytes;
        decoded = Base64C::decode(keyText, key, keyLength) && keyLength == keyBytes;
        explicit_bzero(&keyText[0], keyText.size());
        suite = entry.getCryptoSuite();
    }
    explicit_bzero(ended, sizeof ended);
    entry.erase();
    if (!decoded) explicit_bzero(key, keyBytes);
    return decoded;
}

CrDspSrtpKeysC::ResultEnu CrDspSrtpKeysC::decode(char const* sendText, char const* receiveText, unsigned textLength)
{
    mySuite = ArMedCryptoSuiteUnknown;
    if (sendText == nullptr || textLength == 0 || sendText[0] == '\0') return Plain;
    ArMedCryptoSuiteEnu sendSuite = ArMedCryptoSuiteUnknown;
    ArMedCryptoSuiteEnu receiveSuite = ArMedCryptoSuiteUnknown;
    if (!keyOf(sendText, textLength, sendSuite, mySendKey)) return BadSendKey;
    if (!keyOf(receiveText, textLength, receiveSuite, myReceiveKey)) {
        explicit_bzero(mySendKey, sizeof mySendKey);
        return BadReceiveKey;
    }
    mySuite = sendSuite;
    return Keyed;
}

void CrDspSrtpKeysC::send(CrDspResourceC const& resource) const
{
    auto* sig = static_cast<DspSrtpKeyRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspSrtpKeyRec), DspSrtpKeySig));
    if (sig == nullptr) return;
    CrDspDataC const* dsp = resource.getOwner();
    sig->dspId = resource.getDspId();
    sig->dspDevice = dsp->getDspPtr();
    sig->channel = resource.getChannel();
    memcpy(sig->sendKey, mySendKey, keyBytes);
    memcpy(sig->receiveKey, myReceiveKey, keyBytes);
    auto* buffer = reinterpret_cast<SigRec*>(sig);
    OsLnhDeviceSynchFacadeC::osLnhSend(&buffer, dsp->getDspProcId(), true);
}
