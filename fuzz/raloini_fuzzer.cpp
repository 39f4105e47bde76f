// ralo.ini from outside: read as the proxy reads it at start, then its
// trace tokens looked up. Each input replaces the whole file, and a reading
// publishes every value anew, so no value passes from one input to the
// next. One thing stays and cannot be reset: the proxy keeps each distinct
// token text it published for good, since a thread may still read it, and
// has no way to drop one. It changes no outcome (a text kept before reads
// as the new one) and grows by at most two texts of at most 100 characters
// per input; about one input in twenty-five brings a new one, some 50 MB in
// a run of ten million.
#include "FuzzRoot.h"
#include "RaloFileC.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static std::string const iniFile = [] {
        std::string const sw = fuzzRoot() + "/sw";
        std::string const ini = sw + "/lm";
        mkdir(sw.c_str(), 0755);
        mkdir(ini.c_str(), 0755);
        RaloFileC::init(sw.c_str(), ini.c_str());
        return std::string(RaloFileC::getIniFileName());
    }();
    fuzzWriteFile(iniFile, data, size);
    RaloFileC::readIniFile();
    (void)RaloFileC::readIniFileAffinityBitMask();
    (void)RaloFileC::readIniFileMaxSupportedStreams();
    (void)RaloFileC::readIniFileWithNatHoleOpener();
    (void)RaloFileC::traceDspOn(true);
    (void)RaloFileC::traceRecvRtpDataOn(true);
    (void)RaloFileC::traceTimeMeasurementOn(true);
    char word[16];
    RaloFileC::getFullTokenAll(sizeof word, word, "raloBits1");
    (void)RaloFileC::readIniTokenDefineBool("raloBits1");
    return 0;
}
