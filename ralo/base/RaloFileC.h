#pragma once
// The proxy's own files: its rotating log files in the proxy directory and
// its configuration file ralo.ini with the values and trace switches read
// from it.

class RaloFileC {
public:
    static constexpr unsigned logRotateSize = 100000;
    static constexpr int iniFileVersionNow = 2;

    // Only the first call acts.
    static void init(const char* swDir, const char* iniDir);
    static bool checkIfRaloDirExists(const char** dir);
    static bool checkIfDirExists(const char* path);
    static void heartBeat1S(unsigned count);
    static void printTextWithTimePrefix(const char* text);
    static const char* getC2FileNam();
    static const char* getIniFileName();
    static const char* getRaloDirName();
    // For the fault handler: plain reads, no lock.
    static bool logDirExists();
    static const char* getCurrentLogName();

    static void readIniFile();
    static unsigned readIniFileAffinityBitMask();
    static int readIniFileMaxSupportedStreams();
    static int readIniFileWithSwRaloDir();
    static int readIniFileWithNatHoleOpener();

    static const char* getTokenA();
    static const char* getTokenB();
    static bool getFullTokenAll(int capacity, char* word, const char* name);
    static bool readIniTokenDefineBool(const char* name);
    static unsigned long readIniTokenDefineUlint(const char* name);
    static void setTokenValues();

    static bool traceDspOn(bool recompute);
    static bool traceRecvRtpDataOn(bool recompute);
    static bool traceTimeMeasurementOn(bool recompute);
};
