#include "ArLibRandom.h"

#include "ArOsHooks.h"

#include <cerrno>
#include <sys/random.h>

bool arLibRandom(unsigned char* buf, unsigned char n)
{
    unsigned filled = 0;
    while (filled < n) {
        ssize_t got = getrandom(buf + filled, n - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            arLibRamlogCallError("getrandom", got < 0 ? errno : EIO);
            return false;
        }
        filled += static_cast<unsigned>(got);
    }
    return true;
}
