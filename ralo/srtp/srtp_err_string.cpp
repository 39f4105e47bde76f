#include "ralosrtp.h"

const char* srtp_err_string(int code)
{
    // Index = libsrtp error code; 16 has no text of its own.
    static const char* const texts[] = {
        " < nothing to report > ",
        "unspecified failure",
        "unsupported parameter",
        "couldn't allocate memory",
        "couldn't deallocate properly",
        "couldn't initialize",
        "can't process as much data as requested",
        "authentication failure",
        "cipher failure",
        "replay check failed (bad index)",
        "replay check failed (index too old)",
        "algorithm failed test routine",
        "unsupported operation",
        "no appropriate context found",
        "unable to perform desired validation",
        "can't use key any more",
        nullptr,
        "error in use POSIX signals",
        "nonce check failed",
        "couldn't read data",
        "couldn't write data",
        "error pasring data",
        "error encoding data",
        "error while using semaphores",
        "error while using pfkey",
    };
    const int count = static_cast<int>(sizeof(texts) / sizeof(texts[0]));
    if (code < 0 || code >= count || texts[code] == nullptr) {
        return " < no error string available > ";
    }
    return texts[code];
}
