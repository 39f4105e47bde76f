// The four localisation settings of the switching side.

#include "CrSwiAsynchProxyC.h"
#include "CrSwiLocalisationFile.h"
#include "CrSwiProxyData.h"

#include "ArLibKeyValueFile.h"
#include "CrDspDetectorParams.h"
#include "HeapStr.h"
#include "MaAllAsynchFacadeC.h"
#include "runSettings.h"

#include <cstdio>
#include <cstring>

namespace {

const unsigned localisationValueSize = 128;
const unsigned dspWordsOffset = 36;

void reportLocalisation(unsigned short code, unsigned p1, unsigned p2, unsigned p3)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, code, 0, p1, p2, p3, ArNodeIdC());
}

// True when text is a leading part of word (the empty text included).
bool leadingPartOf(char const* text, char const* word)
{
    const size_t length = strlen(text);
    return length <= strlen(word) && strncmp(text, word, length) == 0;
}

template <size_t N>
bool readNumbers(char const* text, char const* format, unsigned short (&out)[N])
{
    unsigned n[16] = {};
    static_assert(N <= 16, "at most sixteen numbers");
    const int read = sscanf(text, format, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7], &n[8], &n[9],
                            &n[10], &n[11], &n[12], &n[13], &n[14], &n[15]);
    if (read < static_cast<int>(N)) return false;
    for (size_t i = 0; i < N; ++i) out[i] = static_cast<unsigned short>(n[i] & 0xFFFF);
    return true;
}

// A detector's parameters, taken only when all of them read; the report
// names the detector by its place.
template <size_t N>
void readDetectorParams(int id, char const* key, char const* format, unsigned place, unsigned short (&target)[N],
                        std::mutex& mutex)
{
    char value[localisationValueSize] = {};
    unsigned short numbers[N];
    if (arLibGetAttributeByFileId(id, '=', "DspSettings", key, value, localisationValueSize) != arLibKvpOk)
        reportLocalisation(20359, place, 2, 0);
    else if (!readNumbers(value, format, numbers))
        reportLocalisation(20359, place, 3, 0);
    else {
        std::lock_guard<std::mutex> lock(mutex);
        memcpy(target, numbers, sizeof numbers);
    }
}

}  // namespace

std::string crswi__localisationPath()
{
    ArVntCountryEnu country = ArVntCountryUndef;
    std::string path = CrSwiAsynchProxyC::OurLocFileHead;
    path += CrSwiAsynchProxyC::getCountry(country);
    path += CrSwiAsynchProxyC::OurLocFileTail;
    return runsettings__productPath(path.c_str());
}

unsigned crswi__textWord(char const* text, unsigned index)
{
    unsigned word = 0;
    for (unsigned i = 0; i < 4; ++i)
        word |= unsigned(static_cast<unsigned char>(text[4 * index + i])) << (8 * i);
    return word;
}

void CrSwiAsynchProxyC::readLocalisationAttributes()
{
    const std::string path = crswi__localisationPath();
    int id = 0xFFFF;
    if (arLibKeyValueFileOpen(path.c_str(), &id, 0) != arLibKvpOk) {
        reportLocalisation(20358, static_cast<unsigned>(id), 0, 0);
        return;
    }
    CrSwiProxyDataS& data = crswi__proxyData();
    char value[localisationValueSize];

    memset(value, 0, sizeof value);
    int found = arLibGetAttributeByFileId(id, '=', "AnalogTrunkSettingsGeneral", "ToneGenAttenuationEnum", value,
                                          localisationValueSize);
    unsigned short attenuation = 0;
    if (found != arLibKvpOk)
        reportLocalisation(20358, static_cast<unsigned>(found), 0, 2);
    else if (!HeapStr(value).toInt(attenuation))
        reportLocalisation(20358, crswi__textWord(value, 0), crswi__textWord(value, 1), 1);
    else {
        std::lock_guard<std::mutex> lock(data.mutex);
        data.toneGenAttenuation = attenuation;
    }

    memset(value, 0, sizeof value);
    found = arLibGetAttributeByFileId(id, '=', "AnalogSubscriberSettingsGeneral", "V23FskSignal", value, localisationValueSize);
    if (found != arLibKvpOk)
        reportLocalisation(20358, static_cast<unsigned>(found), 0, 4);
    else if (leadingPartOf(value, "false") || leadingPartOf(value, "true")) {
        std::lock_guard<std::mutex> lock(data.mutex);
        data.v23FskSignal = !leadingPartOf(value, "false");
    } else
        reportLocalisation(20358, crswi__textWord(value, 0), crswi__textWord(value, 1), 3);

    readDetectorParams(id, "DialToneDetParams", "%u%u%u", 1, data.dialToneDetParams, data.mutex);
    readDetectorParams(id, "CongToneDetParams", "%u%u%u%u%u%u%u%u%u%u%u%u%u%u%u%u", 2, data.congToneDetParams,
                       data.mutex);

    arLibKeyValueFileClose(static_cast<short>(id));
}

unsigned CrSwiAsynchProxyC::getToneGenAttenuation()
{
    CrSwiProxyDataS& data = crswi__proxyData();
    std::lock_guard<std::mutex> lock(data.mutex);
    return data.toneGenAttenuation;
}

bool CrSwiAsynchProxyC::fskSignalIsV23()
{
    CrSwiProxyDataS& data = crswi__proxyData();
    std::lock_guard<std::mutex> lock(data.mutex);
    return data.v23FskSignal;
}

namespace {

template <size_t N>
void writeWords(DspCommandRec* command, unsigned short const (&words)[N])
{
    CrSwiProxyDataS& data = crswi__proxyData();
    std::lock_guard<std::mutex> lock(data.mutex);
    memcpy(reinterpret_cast<unsigned char*>(command) + dspWordsOffset, words, sizeof words);
}

}  // namespace

void CrSwiAsynchProxyC::getDspDialToneDetParams(DspCommandRec* command)
{
    writeWords(command, crswi__proxyData().dialToneDetParams);
}

void CrSwiAsynchProxyC::getDspCongestionToneDetParams(DspCommandRec* command)
{
    writeWords(command, crswi__proxyData().congToneDetParams);
}

void CrSwiAsynchProxyC::provideDspDetectorParams()
{
    crDspSetDetectorParamSources(&getDspDialToneDetParams, &getDspCongestionToneDetParams);
}
