#pragma once
// The master keys (key and salt) of an SRTP channel, from the two crypto
// attribute texts of its media parameters: the first for sending, the
// second for receiving. They go to the DSP's driver only, never to a trace,
// and are wiped when the object ends.

#include "ArMedCryptoEntry.h"

class CrDspResourceC;

class CrDspSrtpKeysC {
public:
    static const unsigned keyBytes = 30;

    enum ResultEnu {
        Plain,           // no first text: plain RTP
        Keyed,           // both texts give a suite and a key
        BadSendKey,      // the first text does not
        BadReceiveKey,   // the second text does not
    };

    CrDspSrtpKeysC() = default;
    ~CrDspSrtpKeysC();
    CrDspSrtpKeysC(CrDspSrtpKeysC const&) = delete;
    CrDspSrtpKeysC& operator=(CrDspSrtpKeysC const&) = delete;

    // The texts are read within textLength bytes, ended or not.
    ResultEnu decode(char const* sendText, char const* receiveText, unsigned textLength);
    // The suite of the first text; 0 unless keyed.
    ArMedCryptoSuiteEnu suite() const { return mySuite; }
    // 0x471A to the driver of the resource's DSP, directly, not through
    // the command queue; a signal that cannot be delivered is freed.
    void send(CrDspResourceC const& resource) const;

private:
    // A text's key, when it names a suite and 40 characters of key and salt.
    static bool keyOf(char const* text, unsigned textLength, ArMedCryptoSuiteEnu& suite,
                      unsigned char (&key)[keyBytes]);

    ArMedCryptoSuiteEnu mySuite = ArMedCryptoSuiteUnknown;
    unsigned char mySendKey[keyBytes] = {};
    unsigned char myReceiveKey[keyBytes] = {};
};
