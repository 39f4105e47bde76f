#ifndef RALOSRTP_OPENSSL_H
#define RALOSRTP_OPENSSL_H

// libsrtp's AES-128 counter mode and HMAC-SHA1, computed by OpenSSL's
// libcrypto: the library's own crypto kernel costs several times more per
// packet. Registered once, after srtp_init, before any session exists.

// 0, or the libsrtp error of the registration that failed (the library's
// own types then stay in use).
int ralosrtp__useOpenSsl();

// True once both types are registered.
bool ralosrtp__openSslInUse();

#endif
