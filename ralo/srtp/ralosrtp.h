#ifndef RALOSRTP_H
#define RALOSRTP_H

// SRTP of the relay workers: one context per direction of a worker slot,
// each with its own libsrtp session holding at most one stream. Callers
// serialise every call (the workers hold srtpLibSema).

#include <cstdint>

// Policy codes of ralosrtp__setData.
enum : uint32_t {
    RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80 = 0x10000,
    RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_32 = 0x20000,
};

// Results besides 0; a libsrtp error e comes back as e + RALOSRTP_LIB_ERROR.
enum : int {
    RALOSRTP_LIB_ERROR = 0x10000,
    RALOSRTP_KEY_TOO_LONG = 276,
    RALOSRTP_BAD_SALT_LENGTH = 277,
    RALOSRTP_BAD_KEY_LENGTH = 278,
    RALOSRTP_PROTECT_NO_SESSION = 360,
    RALOSRTP_UNPROTECT_NO_SESSION = 461,
};

int ralosrtp__initAll();
int ralosrtp__getDataLen();
// mode 'I' unprotects, 'O' protects.
int ralosrtp__init(int traceFlag, uint32_t threadNumber, void* context, char mode);
int ralosrtp__setData(void* context, uint32_t policyCode, int keyLength, const unsigned char* key,
                      int saltLength, const unsigned char* salt);
// The packet buffer must have room for the SRTP trailer behind length.
int ralosrtp__protect(void* context, unsigned char* packet, int* length);
int ralosrtp__unprotect(void* context, unsigned char* packet, int* length);
int ralosrtp__exit(void* context);

void ralosrtp__info(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ralosrtp__error(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));

const char* srtp_err_string(int code);

#endif
