#include "ralosrtp.h"
#include "ralosrtp_openssl.h"

#include <arpa/inet.h>
#include <srtp2/srtp.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

const int kKeyLength = 16;
const int kSaltLength = 14;
const int kKeyAndSalt = 30;
const int kRtpHeaderLength = 12;

struct RaloSrtpContextS {
    uint32_t threadNumber;
    char mode;
    unsigned char newCipherType;
    uint32_t policyCode;
    srtp_t session;
    srtp_policy_t policy;
    uint32_t streamPresent;
    unsigned char newkey;
    unsigned char key[kKeyAndSalt + 1];
};

bool libraryInitialised = false;

RaloSrtpContextS* contextOf(void* context)
{
    return static_cast<RaloSrtpContextS*>(context);
}

unsigned pointerText(const void* pointer)
{
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer));
}

unsigned long reference(const void* pointer)
{
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer));
}

// Key material must not linger in memory the compiler considers dead.
void wipe(void* bytes, size_t length)
{
    volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
    while (length-- > 0) {
        *p++ = 0;
    }
}

void setCryptoPolicy(srtp_crypto_policy_t* policy, uint32_t code)
{
    if (code == RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80) {
        srtp_crypto_policy_set_rtp_default(policy);
    } else if (code == RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_32) {
        srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32(policy);
    }
}

int libraryError(const char* function, int error)
{
    ralosrtp__error(__LINE__, "functionCall %s() => ERROR=0x%08X=%s", function,
                    error + RALOSRTP_LIB_ERROR, srtp_err_string(error));
    return error + RALOSRTP_LIB_ERROR;
}

int addStream(RaloSrtpContextS* ctx, const char* function, uint32_t ssrc)
{
    ctx->policy.ssrc.value = ssrc;
    ralosrtp__error(__LINE__, "functionCall %s() => ssrc=0x%08X  0x%016lX stream add(0x%016lX, 0x%016lX) key=0x%016lX",
                    function, ssrc, reference(ctx), reference(ctx->session), reference(&ctx->policy),
                    reference(ctx->key));
    return srtp_add_stream(ctx->session, &ctx->policy);
}

int removeStream(RaloSrtpContextS* ctx, uint32_t ssrc)
{
    return srtp_remove_stream(ctx->session, htonl(ssrc));
}

void adopt(RaloSrtpContextS* ctx, uint32_t ssrc)
{
    ctx->policy.ssrc.value = ssrc;
    ctx->streamPresent = 1;
    ctx->newkey = 0;
    ctx->newCipherType = 0;
}

void forget(RaloSrtpContextS* ctx)
{
    ctx->policy.ssrc.value = 0;
    ctx->streamPresent = 0;
}

// The checks both directions share before libsrtp sees the packet; returns
// 0 to go on, else the result for the caller.
int checkPacket(RaloSrtpContextS* ctx, const char* function, int noSession, const unsigned char* packet, int length,
                uint32_t* ssrc)
{
    // Too short for an RTP header: the SSRC bytes would be stale.
    if (length < kRtpHeaderLength) {
        ralosrtp__error(__LINE__, "functionCall %s() => length=%i", function, length);
        return srtp_err_status_bad_param + RALOSRTP_LIB_ERROR;
    }
    *ssrc = (uint32_t(packet[8]) << 24) | (uint32_t(packet[9]) << 16) | (uint32_t(packet[10]) << 8) | packet[11];
    if (ctx->session == nullptr) {
        ralosrtp__error(__LINE__, "functionCall %s() => ERROR=0x%08X", function, noSession);
        return noSession;
    }
    if (ctx->newkey) {
        ralosrtp__error(__LINE__, "functionCall %s() => ssrc=0x%08X  newkey", function, *ssrc);
    }
    if (ctx->newCipherType) {
        ralosrtp__error(__LINE__, "functionCall %s() => ssrc=0x%08X  newCipherType", function, *ssrc);
    }
    return 0;
}

// A new key or suite takes over at the next packet.
bool streamStale(const RaloSrtpContextS* ctx)
{
    return ctx->newkey || ctx->newCipherType;
}

int dropStream(RaloSrtpContextS* ctx, const char* function)
{
    ralosrtp__error(__LINE__, "functionCall %s() => ssrc=0x%08X  stream remove", function, ctx->policy.ssrc.value);
    const int error = removeStream(ctx, ctx->policy.ssrc.value);
    forget(ctx);
    return error == srtp_err_status_ok ? 0 : libraryError(function, error);
}

} // namespace

int ralosrtp__initAll()
{
    ralosrtp__info(__LINE__, "functionCall ralosrtp__initAll()");
    if (!libraryInitialised) {
        libraryInitialised = true;
        const int error = srtp_init();
        if (error != srtp_err_status_ok) {
            libraryInitialised = false;
            ralosrtp__error(__LINE__, "functionCall ralosrtp__initAll() => ERROR=0x%08X", error + RALOSRTP_LIB_ERROR);
            return error + RALOSRTP_LIB_ERROR;
        }
        // Without OpenSSL the library's own arithmetic still serves.
        const int openSsl = ralosrtp__useOpenSsl();
        if (openSsl != srtp_err_status_ok) {
            ralosrtp__error(__LINE__, "functionCall ralosrtp__initAll() => OpenSSL ERROR=0x%08X=%s",
                            openSsl + RALOSRTP_LIB_ERROR, srtp_err_string(openSsl));
        }
    }
    ralosrtp__info(__LINE__, "functionCall ralosrtp__initAll() => OK");
    ralosrtp__info(__LINE__, "ralosrtp__initAll() => ?( #ifndef HAVE_UINT64_T)== false");
    return 0;
}

int ralosrtp__getDataLen()
{
    return static_cast<int>(sizeof(RaloSrtpContextS));
}

int ralosrtp__init(int traceFlag, uint32_t threadNumber, void* context, char mode)
{
    RaloSrtpContextS* ctx = new (context) RaloSrtpContextS();
    ctx->threadNumber = threadNumber;
    ctx->mode = mode;
    if (traceFlag) {
        ralosrtp__info(__LINE__, "functionCall ralosrtp__init(tNo=%2i dataPtr=0x%08X, mode=%c) => OK",
                       static_cast<int>(threadNumber), pointerText(context), mode);
    }
    std::memset(ctx->key, '-', kKeyAndSalt);
    ctx->key[kKeyAndSalt] = 0;
    ctx->newkey = 1;
    ctx->newCipherType = 1;
    ctx->policyCode = RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80;
    srtp_crypto_policy_set_rtp_default(&ctx->policy.rtp);
    srtp_crypto_policy_set_rtcp_default(&ctx->policy.rtcp);
    ctx->policy.ssrc.type = (mode == 'I' || mode == 'O') ? ssrc_specific : ssrc_undefined;
    ctx->policy.ssrc.value = 0;
    ctx->policy.key = ctx->key;
    ctx->policy.next = nullptr;
    ctx->streamPresent = 0;
    ctx->session = nullptr;
    return 0;
}

int ralosrtp__setData(void* context, uint32_t policyCode, int keyLength, const unsigned char* key, int saltLength,
                      const unsigned char* salt)
{
    RaloSrtpContextS* ctx = contextOf(context);
    ralosrtp__info(__LINE__, "functionCall ralosrtp__setData(tNo=%2i dataPtr=0x%08X, newkey=%u)",
                   static_cast<int>(ctx->threadNumber), pointerText(context), ctx->newkey);
    int result = 0;
    if (keyLength != kKeyLength) {
        result = RALOSRTP_BAD_KEY_LENGTH;
    } else if (saltLength != kSaltLength) {
        result = RALOSRTP_BAD_SALT_LENGTH;
    } else if (keyLength + saltLength > kKeyAndSalt) {
        result = RALOSRTP_KEY_TOO_LONG;
    }
    if (policyCode != ctx->policyCode) {
        ctx->newCipherType = 1;
        ctx->policyCode = policyCode;
    }
    setCryptoPolicy(&ctx->policy.rtp, policyCode);
    if (result != 0) {
        return result;
    }
    const unsigned char* parts[2] = {key, salt};
    const int lengths[2] = {keyLength, saltLength};
    unsigned char* stored = ctx->key;
    for (int part = 0; part < 2; ++part) {
        for (int i = 0; i < lengths[part]; ++i, ++stored) {
            if (*stored != parts[part][i]) {
                ctx->newkey = 1;
                *stored = parts[part][i];
            }
        }
    }
    if (ctx->session == nullptr) {
        const int error = srtp_create(&ctx->session, nullptr);
        if (error != srtp_err_status_ok) {
            ctx->session = nullptr;
            return libraryError("ralosrtp__setData", error);
        }
    } else {
        ralosrtp__info(__LINE__, "functionCall ralosrtp__setData(tNo=%2i dataPtr=0x%08X, newkey=%u)",
                       static_cast<int>(ctx->threadNumber), pointerText(context), ctx->newkey);
    }
    return 0;
}

int ralosrtp__protect(void* context, unsigned char* packet, int* length)
{
    static const char* const function = "ralosrtp__protect";
    RaloSrtpContextS* ctx = contextOf(context);
    uint32_t ssrc = 0;
    int result = checkPacket(ctx, function, RALOSRTP_PROTECT_NO_SESSION, packet, *length, &ssrc);
    if (result != 0) {
        return result;
    }
    if (!ctx->streamPresent || ctx->policy.ssrc.value != ssrc || streamStale(ctx)) {
        if (ctx->streamPresent && (result = dropStream(ctx, function)) != 0) {
            return result;
        }
        const int error = addStream(ctx, function, ssrc);
        if (error != srtp_err_status_ok) {
            forget(ctx);
            return libraryError(function, error);
        }
        adopt(ctx, ssrc);
    }
    const int error = srtp_protect(ctx->session, packet, length);
    return error == srtp_err_status_ok ? 0 : libraryError(function, error);
}

int ralosrtp__unprotect(void* context, unsigned char* packet, int* length)
{
    static const char* const function = "ralosrtp__unprotect";
    RaloSrtpContextS* ctx = contextOf(context);
    uint32_t ssrc = 0;
    int result = checkPacket(ctx, function, RALOSRTP_UNPROTECT_NO_SESSION, packet, *length, &ssrc);
    if (result != 0) {
        return result;
    }
    if (ctx->streamPresent && ctx->policy.ssrc.value == ssrc && !streamStale(ctx)) {
        const int error = srtp_unprotect(ctx->session, packet, length);
        return error == srtp_err_status_ok ? 0 : libraryError(function, error);
    }
    // A stream is adopted only once a packet authenticates on it: the old
    // stream and its replay window stay until then. A re-keyed stream of
    // the same SSRC cannot stay beside its successor and goes first.
    const uint32_t oldSsrc = ctx->policy.ssrc.value;
    const bool keepOld = ctx->streamPresent && oldSsrc != ssrc;
    if (ctx->streamPresent && !keepOld && (result = dropStream(ctx, function)) != 0) {
        return result;
    }
    int error = addStream(ctx, function, ssrc);
    if (error == srtp_err_status_ok) {
        error = srtp_unprotect(ctx->session, packet, length);
        if (error != srtp_err_status_ok) {
            removeStream(ctx, ssrc);
        }
    }
    if (error != srtp_err_status_ok) {
        if (keepOld) {
            ctx->policy.ssrc.value = oldSsrc;
        } else {
            forget(ctx);
        }
        return libraryError(function, error);
    }
    if (keepOld) {
        ralosrtp__error(__LINE__, "functionCall %s() => ssrc=0x%08X  stream remove", function, oldSsrc);
        removeStream(ctx, oldSsrc);
    }
    adopt(ctx, ssrc);
    return 0;
}

int ralosrtp__exit(void* context)
{
    RaloSrtpContextS* ctx = contextOf(context);
    ralosrtp__info(__LINE__, "functionCall ralosrtp__exit(tNo=%2i dataPtr=0x%08X) mode=%c => OK",
                   static_cast<int>(ctx->threadNumber), pointerText(context), ctx->mode);
    wipe(ctx->key, sizeof(ctx->key));
    if (ctx->session == nullptr) {
        return 0;
    }
    ralosrtp__error(__LINE__, "functionCall %s() => ssrc=0x%08X  0x%016lX dealloc(0x%016lX, 0x%016lX) key=0x%016lX",
                    "ralosrtp__exit", ctx->policy.ssrc.value, reference(ctx), reference(ctx->session),
                    reference(&ctx->policy), reference(ctx->key));
    const int error = srtp_dealloc(ctx->session);
    ctx->session = nullptr;
    forget(ctx);
    if (error != srtp_err_status_ok) {
        ralosrtp__error(__LINE__, "functionCall ralosrtp__exit() => ERROR=0x%08X", error + RALOSRTP_LIB_ERROR);
        return error + RALOSRTP_LIB_ERROR;
    }
    return 0;
}
