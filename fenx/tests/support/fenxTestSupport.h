#pragma once
// fenx run as a child against the test's private kernel server and the
// test daemon, with peers playing the error process and the system manager,
// and the test's own process "ctl" as the first requester.

#include "dwupcomdaemon.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

using FenxBytes = std::vector<uint8_t>;

// Fields of a received signal: host-order words, network-order fields, texts.
uint32_t fenxtest__host(const FenxBytes& bytes, size_t offset);
int32_t fenxtest__net32(const FenxBytes& bytes, size_t offset);
uint16_t fenxtest__net16(const FenxBytes& bytes, size_t offset);
std::string fenxtest__text(const FenxBytes& bytes, size_t offset, size_t width);
// A request's payload (the bytes after the number): zeros up to size - 4,
// with the pieces placed at their signal offsets.
FenxBytes fenxtest__payload(size_t size, const std::map<size_t, FenxBytes>& at = {});
FenxBytes fenxtest__net32Bytes(int32_t value);
FenxBytes fenxtest__textBytes(const std::string& text);

// How often text occurs.
int fenxtest__count(const std::string& haystack, const std::string& text);

bool fenxtest__eventually(const std::function<bool()>& check, int limitMs = testwait__patienceMs);

// Keeps every signal of its numbers that a peer process receives.
class FenxPeerC {
public:
    FenxPeerC(const std::string& name, const std::vector<uint32_t>& numbers);
    bool start() { return script_.start(); }
    std::vector<FenxBytes> of(uint32_t sigNo) const;
    bool waitFor(uint32_t sigNo, size_t count, int limitMs = testwait__patienceMs) const;

private:
    struct StateS {
        std::mutex mutex;
        std::map<uint32_t, std::vector<FenxBytes>> got;
    };
    std::shared_ptr<StateS> state_;
    TestPeerScriptC script_;
};

struct FenxOptionsS {
    bool daemon = true;         // without: OSEL_DWUPCOM_SOCKET unset
    bool answerLogin = true;    // the daemon answers the login request
    std::string version = "2.0";
};

class FenxProgramC {
public:
    FenxProgramC();
    ~FenxProgramC();  // kills it
    bool start(const std::string& daemonSocket);
    std::string out() const;
    const std::string& dir() const { return dir_; }
    bool running() const;
    void signal(int sig) const;
    // The wait status, -1 when it did not end within the limit (then killed).
    int wait(int limitMs);

private:
    std::string dir_;
    pid_t pid_ = -1;
};

class FenxTest : public ::testing::Test {
protected:
    void SetUp() override { startAll(FenxOptionsS{}); }
    void TearDown() override;
    void startAll(const FenxOptionsS& options);

    // Sends a request of size bytes from ctl.
    void request(uint32_t sigNo, size_t size = 8, const FenxBytes& payload = {});
    // The next signal of the number that ctl receives; empty when none came.
    FenxBytes answer(uint32_t sigNo, uint32_t limitMs = testwait__patienceMs);
    // The connection flag of 0xDF0C.
    int connectionState();
    bool waitConnected(bool connected = true, int limitMs = testwait__patienceMs);
    // A request code the daemon got after the request to fenx was handled:
    // 0xDF0B goes through fenx's queue behind the request.
    size_t daemonRequests(uint32_t code);
    // Reports 0x1101 of the severity and code that maErrProc got.
    size_t reports(char severity, uint16_t code) const;

    TestPeerServerC server_;
    std::unique_ptr<DwupcomDaemonC> daemon_;
    FenxPeerC errors_{"maErrProc", {0x1101}};
    FenxPeerC systemManager_{"smSysServerProc", {0xCE01}};
    FenxProgramC program_;
    RuvoLibEndpoint* me_ = nullptr;
    uint32_t fenx_ = 0;
};

// A second requester: a process of its own on a thread that sends one
// request to fenx and keeps the answer it waits for.
class FenxRequesterC {
public:
    FenxRequesterC(const std::string& name, uint32_t to, uint32_t sigNo, uint32_t answerNo, uint32_t limitMs);
    ~FenxRequesterC();
    // Once the thread ended: the answer, empty when none came.
    FenxBytes result();

private:
    std::thread thread_;
    FenxBytes answer_;
};
