#include "ralosrtp_openssl.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <srtp2/auth.h>
#include <srtp2/cipher.h>

#include <cstdlib>
#include <cstring>

namespace {

const int kAesKeyLength = 16;
const int kAesSaltLength = 14;
const int kKeyWithSalt = kAesKeyLength + kAesSaltLength;
const int kBlock = 16;
const int kSha1Length = 20;

bool inUse = false;
EVP_CIPHER* aes128Ctr = nullptr;
EVP_MAC* hmac = nullptr;

// A libsrtp cipher or authenticator with its state behind it in one block;
// the state's OpenSSL context comes from make. Null when either fails.
template <typename Object, typename State, typename Make>
Object* allocWithState(Make make)
{
    Object* object = static_cast<Object*>(std::calloc(1, sizeof(Object) + sizeof(State)));
    if (object == nullptr) {
        return nullptr;
    }
    State* state = reinterpret_cast<State*>(object + 1);
    state->ctx = make();
    if (state->ctx == nullptr) {
        std::free(object);
        return nullptr;
    }
    object->state = state;
    return object;
}

// The key schedule goes with the block.
template <typename Object, typename State, typename Free>
void freeWithState(Object* object, Free freeContext)
{
    freeContext(static_cast<State*>(object->state)->ctx);
    OPENSSL_cleanse(object, sizeof(Object) + sizeof(State));
    std::free(object);
}

// Counter mode as libsrtp runs it: the salt fills the first 14 bytes of the
// offset, the packet's IV is XORed onto it and the keystream carries over
// between calls until the next IV.
struct CounterStateS {
    EVP_CIPHER_CTX* ctx;
    unsigned char offset[kBlock];
};

srtp_err_status_t counterAlloc(srtp_cipher_pointer_t* cipher, int keyLength, int);
srtp_err_status_t counterDealloc(srtp_cipher_pointer_t cipher);

srtp_err_status_t counterInit(void* state, const uint8_t* key)
{
    CounterStateS* s = static_cast<CounterStateS*>(state);
    std::memset(s->offset, 0, sizeof s->offset);
    std::memcpy(s->offset, key + kAesKeyLength, kAesSaltLength);
    return EVP_EncryptInit_ex(s->ctx, aes128Ctr, nullptr, key, s->offset) == 1 ? srtp_err_status_ok
                                                                                : srtp_err_status_init_fail;
}

srtp_err_status_t counterSetIv(void* state, uint8_t* iv, srtp_cipher_direction_t)
{
    CounterStateS* s = static_cast<CounterStateS*>(state);
    unsigned char counter[kBlock];
    for (int i = 0; i < kBlock; ++i) {
        counter[i] = static_cast<unsigned char>(s->offset[i] ^ iv[i]);
    }
    return EVP_EncryptInit_ex(s->ctx, nullptr, nullptr, nullptr, counter) == 1 ? srtp_err_status_ok
                                                                                : srtp_err_status_cipher_fail;
}

srtp_err_status_t counterEncrypt(void* state, uint8_t* buffer, unsigned int* length)
{
    CounterStateS* s = static_cast<CounterStateS*>(state);
    int produced = 0;
    if (EVP_EncryptUpdate(s->ctx, buffer, &produced, buffer, static_cast<int>(*length)) != 1) {
        return srtp_err_status_cipher_fail;
    }
    *length = static_cast<unsigned int>(produced);
    return srtp_err_status_ok;
}

const uint8_t counterKey[kKeyWithSalt] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7,
                                          0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c, 0xf0, 0xf1, 0xf2, 0xf3,
                                          0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd};
uint8_t counterIv[kBlock] = {0};
const uint8_t counterPlain[32] = {0};
const uint8_t counterCipher[32] = {0xe0, 0x3e, 0xad, 0x09, 0x35, 0xc9, 0x5e, 0x80, 0xe1, 0x66, 0xb1,
                                   0x6d, 0xd9, 0x2b, 0x4e, 0xb4, 0xd2, 0x35, 0x13, 0x16, 0x2b, 0x02,
                                   0xd0, 0xf7, 0x2a, 0x43, 0xa2, 0xfe, 0x4a, 0x5f, 0x97, 0xab};
const srtp_cipher_test_case_t counterTest = {
    kKeyWithSalt, counterKey, counterIv, sizeof counterPlain, counterPlain, sizeof counterCipher, counterCipher,
    0,            nullptr,    0,         nullptr};

const srtp_cipher_type_t counterType = {counterAlloc,   counterDealloc, counterInit, nullptr,
                                        counterEncrypt, counterEncrypt, counterSetIv, nullptr,
                                        "AES-128 counter mode (OpenSSL)", &counterTest, SRTP_AES_ICM_128};

srtp_err_status_t counterAlloc(srtp_cipher_pointer_t* cipher, int keyLength, int)
{
    if (keyLength != kKeyWithSalt) {
        return srtp_err_status_bad_param;
    }
    srtp_cipher_t* c = allocWithState<srtp_cipher_t, CounterStateS>(EVP_CIPHER_CTX_new);
    if (c == nullptr) {
        return srtp_err_status_alloc_fail;
    }
    c->type = &counterType;
    c->key_len = keyLength;
    c->algorithm = SRTP_AES_ICM_128;
    *cipher = c;
    return srtp_err_status_ok;
}

srtp_err_status_t counterDealloc(srtp_cipher_pointer_t cipher)
{
    freeWithState<srtp_cipher_t, CounterStateS>(cipher, EVP_CIPHER_CTX_free);
    return srtp_err_status_ok;
}

struct MacStateS {
    EVP_MAC_CTX* ctx;
};

srtp_err_status_t macAlloc(srtp_auth_pointer_t* auth, int keyLength, int tagLength);
srtp_err_status_t macDealloc(srtp_auth_pointer_t auth);

srtp_err_status_t macInit(void* state, const uint8_t* key, int keyLength)
{
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    return EVP_MAC_init(static_cast<MacStateS*>(state)->ctx, key, static_cast<size_t>(keyLength), params) == 1
               ? srtp_err_status_ok
               : srtp_err_status_auth_fail;
}

// The key stays; only the running digest starts again.
srtp_err_status_t macStart(void* state)
{
    return EVP_MAC_init(static_cast<MacStateS*>(state)->ctx, nullptr, 0, nullptr) == 1 ? srtp_err_status_ok
                                                                                        : srtp_err_status_auth_fail;
}

srtp_err_status_t macUpdate(void* state, const uint8_t* buffer, int length)
{
    return EVP_MAC_update(static_cast<MacStateS*>(state)->ctx, buffer, static_cast<size_t>(length)) == 1
               ? srtp_err_status_ok
               : srtp_err_status_auth_fail;
}

srtp_err_status_t macCompute(void* state, const uint8_t* buffer, int length, int tagLength, uint8_t* tag)
{
    if (tagLength > kSha1Length || macUpdate(state, buffer, length) != srtp_err_status_ok) {
        return srtp_err_status_auth_fail;
    }
    unsigned char full[EVP_MAX_MD_SIZE];
    size_t produced = 0;
    if (EVP_MAC_final(static_cast<MacStateS*>(state)->ctx, full, &produced, sizeof full) != 1 ||
        produced != static_cast<size_t>(kSha1Length)) {
        return srtp_err_status_auth_fail;
    }
    std::memcpy(tag, full, static_cast<size_t>(tagLength));
    return srtp_err_status_ok;
}

const uint8_t macKey[kSha1Length] = {0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b,
                                     0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b};
const uint8_t macData[8] = {'H', 'i', ' ', 'T', 'h', 'e', 'r', 'e'};
const uint8_t macTag[kSha1Length] = {0xb6, 0x17, 0x31, 0x86, 0x55, 0x05, 0x72, 0x64, 0xe2, 0x8b,
                                     0xc0, 0xb6, 0xfb, 0x37, 0x8c, 0x8e, 0xf1, 0x46, 0xbe, 0x00};
const srtp_auth_test_case_t macTest = {kSha1Length, macKey, sizeof macData, macData, kSha1Length, macTag, nullptr};

const srtp_auth_type_t macType = {macAlloc,  macDealloc, macInit, macCompute, macUpdate, macStart,
                                  "HMAC-SHA1 (OpenSSL)", &macTest, SRTP_HMAC_SHA1};

srtp_err_status_t macAlloc(srtp_auth_pointer_t* auth, int keyLength, int tagLength)
{
    if (keyLength > kSha1Length || tagLength > kSha1Length) {
        return srtp_err_status_bad_param;
    }
    srtp_auth_t* a = allocWithState<srtp_auth_t, MacStateS>([] { return EVP_MAC_CTX_new(hmac); });
    if (a == nullptr) {
        return srtp_err_status_alloc_fail;
    }
    a->type = &macType;
    a->out_len = tagLength;
    a->key_len = keyLength;
    a->prefix_len = 0;
    *auth = a;
    return srtp_err_status_ok;
}

srtp_err_status_t macDealloc(srtp_auth_pointer_t auth)
{
    freeWithState<srtp_auth_t, MacStateS>(auth, EVP_MAC_CTX_free);
    return srtp_err_status_ok;
}

} // namespace

int ralosrtp__useOpenSsl()
{
    if (inUse) {
        return 0;
    }
    // Fetched once: an implicit fetch at every key would take OpenSSL's
    // provider locks each time.
    if (aes128Ctr == nullptr) {
        aes128Ctr = EVP_CIPHER_fetch(nullptr, "AES-128-CTR", nullptr);
    }
    if (hmac == nullptr) {
        hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    }
    if (aes128Ctr == nullptr || hmac == nullptr) {
        return srtp_err_status_init_fail;
    }
    int error = srtp_replace_cipher_type(&counterType, SRTP_AES_ICM_128);
    if (error == srtp_err_status_ok) {
        error = srtp_replace_auth_type(&macType, SRTP_HMAC_SHA1);
    }
    inUse = error == srtp_err_status_ok;
    return error;
}

bool ralosrtp__openSslInUse()
{
    return inUse;
}
