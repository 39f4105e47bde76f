#include "RaloFileC.h"

#include "RaloEnvC.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

const char* const traceBitsName = "raloBits1";
const unsigned long bitDsp = 0x1;
const unsigned long bitRecvRtpData = 0x2;
const unsigned long bitTimeMeasurement = 0x4;
const int wordRoom = 80;

// Until the first read only the monitor switch is on.
// Read by every thread's trace while a reload recomputes them.
std::atomic<bool> dspOn{true};
std::atomic<bool> recvRtpDataOn{false};
std::atomic<bool> timeMeasurementOn{false};

void recompute() {
    const unsigned long bits = RaloFileC::readIniTokenDefineUlint(traceBitsName);
    dspOn = (bits & bitDsp) != 0;
    recvRtpDataOn = (bits & bitRecvRtpData) != 0;
    timeMeasurementOn = (bits & bitTimeMeasurement) != 0;
}

bool findIn(const char* token, int capacity, char* word, const char* name) {
    if (token == nullptr || token[0] == '\0') return false;
    const char* const place = std::strstr(token, name);
    if (place == nullptr) return false;
    int length = 0;
    while (length < capacity - 1 && place[length] != '\0' && place[length] != ' ') {
        word[length] = place[length];
        ++length;
    }
    word[length] = '\0';
    word[capacity - 1] = '\0';
    return true;
}

}  // namespace

bool RaloFileC::getFullTokenAll(int capacity, char* word, const char* name) {
    if (capacity <= 0 || word == nullptr || name == nullptr) return false;
    word[0] = '\0';
    return findIn(RaloFileC::getTokenA(), capacity, word, name) || findIn(RaloFileC::getTokenB(), capacity, word, name);
}

bool RaloFileC::readIniTokenDefineBool(const char* name) {
    char word[wordRoom];
    if (!getFullTokenAll(wordRoom, word, name)) return false;
    return std::strlen(word) == std::strlen(name);
}

unsigned long RaloFileC::readIniTokenDefineUlint(const char* name) {
    char word[wordRoom];
    if (!getFullTokenAll(wordRoom, word, name)) return 0;
    const size_t nameLength = std::strlen(name);
    if (std::strlen(word) <= nameLength || word[nameLength] != ':') return 0;
    return std::strtoul(word + nameLength + 1, nullptr, 0);
}

void RaloFileC::setTokenValues() {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::raloIniTokenAPtr ==> %s", getTokenA());
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloFileC::raloIniTokenBPtr ==> %s", getTokenB());
    recompute();
}

bool RaloFileC::traceDspOn(bool fresh) {
    if (fresh) recompute();
    return dspOn;
}

bool RaloFileC::traceRecvRtpDataOn(bool fresh) {
    if (fresh) recompute();
    return recvRtpDataOn;
}

bool RaloFileC::traceTimeMeasurementOn(bool fresh) {
    if (fresh) recompute();
    return timeMeasurementOn;
}
