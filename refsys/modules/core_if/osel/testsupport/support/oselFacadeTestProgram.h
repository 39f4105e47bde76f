#pragma once
// The facade test program run as a child process against the test's
// private kernel server, and what the peers of its tests received.

#include "testchild.h"
#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"
#include "ruvolibbuffer.h"

#include "facadeprogram/oselfacadeprotocol.h"
#include "support/smServiceReply.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <memory>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <signal.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fptest {

inline std::string readAll(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

template <typename T>
T at(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof value <= bytes.size()) memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

inline bool eventually(const std::function<bool()>& check, int limitMs = testwait__patienceMs)
{
    return testwait__until(check, limitMs);
}

// Every signal of the numbers given, with its bytes, as a peer received it.
class CaptureC {
public:
    using AnswerFn = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& request)>;
    TestPeerRuleS keep(uint32_t sigNo, std::vector<uint8_t> answer = {})
    {
        return keep(sigNo, [answer](const std::vector<uint8_t>&) { return answer; });
    }
    TestPeerRuleS keep(uint32_t sigNo, AnswerFn answer)
    {
        return {sigNo, [this, sigNo, answer](const uint8_t* signal, uint32_t size) {
                    std::vector<uint8_t> request(signal, signal + size);
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        got_[sigNo].push_back(request);
                    }
                    return answer(request);
                }};
    }
    std::vector<std::vector<uint8_t>> of(uint32_t sigNo)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return got_[sigNo];
    }
    bool waitFor(uint32_t sigNo, size_t count, int limitMs = testwait__patienceMs)
    {
        return eventually([&] { return of(sigNo).size() >= count; }, limitMs);
    }

private:
    std::mutex mutex_;
    std::map<uint32_t, std::vector<std::vector<uint8_t>>> got_;
};

inline std::vector<uint8_t> withWord(uint32_t sigNo, size_t size, size_t offset, uint32_t word)
{
    std::vector<uint8_t> bytes(size, 0);
    memcpy(bytes.data(), &sigNo, 4);
    memcpy(bytes.data() + offset, &word, 4);
    return bytes;
}

inline std::vector<uint8_t> payloadOf(const std::vector<uint8_t>& bytes) { return {bytes.begin() + 4, bytes.end()}; }

class FacadeProgramC {
public:
    FacadeProgramC()
    {
        char pattern[] = "/tmp/oselfp.XXXXXX";
        dir_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    }
    ~FacadeProgramC()
    {
        if (pid_ > 0) testpeers__waitChild(pid_, 0);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    bool start()
    {
        const std::string binary =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "oselfacadeprogram").string();
        TestChildSpawnS how;
        how.outPath = dir_ + "/out";
        launched_ = std::chrono::steady_clock::now();
        pid_ = testchild__spawn({binary}, testpeers__rootedEnvironment(dir_), how);
        return pid_ > 0 && eventually([this] { return out().find("start threads now") != std::string::npos; }, testwait__patienceMs);
    }
    std::chrono::steady_clock::time_point launched() const { return launched_; }
    std::string out() const { return readAll(dir_ + "/out"); }
    std::string ramlog() const { return readAll(dir_ + "/syslog"); }
    void signal(int sig) const { kill(pid_, sig); }
    int wait(int limitMs)
    {
        const int status = testpeers__waitChild(pid_, limitMs);
        pid_ = -1;
        return status;
    }

private:
    std::string dir_;
    pid_t pid_ = -1;
    std::chrono::steady_clock::time_point launched_;
};

const uint32_t sigStartUp = 897;
const uint32_t sigStartUpConfirm = 898;
const uint32_t sigErrorReport = 0x1101;
const uint32_t sigNodeAdded = 0x0C13;
const uint32_t sigNodeRemoved = 0x0C08;
const uint32_t sigNodeState = 0x0C14;
const uint16_t localNode = 0;
// A private server with the peers, the program and the test's own process
// "ctl" (the start-up controller), and the program's two processes.
class FacadeTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.start()) << server_.output();
        std::vector<uint8_t> supervised(12, 0);
        supervised[8] = 1;
        peers_.emplace_back(new TestPeerScriptC(
            "smUtiWdogProc", {capture_.keep(0x1C03, withWord(0x1C04, 12, 8, 1)), capture_.keep(0x1C08)}));
        peers_.emplace_back(new TestPeerScriptC("maErrProc", {capture_.keep(sigErrorReport)}));
        peers_.emplace_back(new TestPeerScriptC("smSysServerProc", {capture_.keep(0x9E03, [](const std::vector<uint8_t>& request) {
                        return smtest__serviceReply(request, {{12, {uint8_t(localNode >> 8), uint8_t(localNode)}}});
                    })}));
        peers_.emplace_back(new TestPeerScriptC("osLnhSupervisionProc", {capture_.keep(0x0C11)}));
        peers_.emplace_back(new TestPeerScriptC("maSynProc", {capture_.keep(fp::sentSignal)}));
        for (auto& peer : peers_) ASSERT_TRUE(peer->start());
        ASSERT_TRUE(program_.start()) << program_.out();
        me_ = testpeers__open("ctl");
        ASSERT_NE(me_, nullptr);
        for (const char* name : {"fpAlphaProc", "fpBetaProc"}) {
            const uint32_t spid = testpeers__hunt(me_, name, testwait__patienceMs);
            ASSERT_NE(spid, 0u) << name;
            procs_.push_back(spid);
        }
    }

    void TearDown() override
    {
        if (me_ != nullptr) ruvo__close(me_);
    }

    // 897 with the start-up type; the 898 that comes back.
    std::vector<uint8_t> startUp(uint32_t proc, uint32_t type)
    {
        EXPECT_EQ(0, testpeers__send(me_, proc, sigStartUp, 12, payloadOf(withWord(0, 12, 8, htonl(type)))));
        return received(sigStartUpConfirm, testwait__patienceMs);
    }

    void startAll()
    {
        for (uint32_t proc : procs_) ASSERT_EQ(12u, startUp(proc, 1).size());
        ASSERT_TRUE(capture_.waitFor(0x0C11, 2)) << "both preludes ran";
    }

    std::vector<uint8_t> received(uint32_t sigNo, uint32_t limitMs)
    {
        void* sig = testpeers__waitSignal(me_, sigNo, limitMs);
        if (sig == nullptr) return {};
        const uint32_t size = ruvo__sigsize(me_, &sig);
        std::vector<uint8_t> bytes(static_cast<uint8_t*>(sig), static_cast<uint8_t*>(sig) + size);
        testpeers__free(me_, sig);
        return bytes;
    }

    std::string command(uint32_t proc, uint32_t cmd, const std::string& argument, uint32_t limitMs = testwait__patienceMs)
    {
        std::vector<uint8_t> payload(argument.begin(), argument.end());
        payload.push_back(0);
        EXPECT_EQ(0, testpeers__send(me_, proc, cmd, static_cast<uint32_t>(4 + payload.size()), payload));
        const std::vector<uint8_t> answer = received(fp::reply, limitMs);
        return answer.size() > 4 ? std::string(reinterpret_cast<const char*>(answer.data()) + 4) : "none";
    }

    void sendNodeEvent(uint32_t sigNo, uint16_t node, uint8_t byte, const std::string& name = "")
    {
        std::vector<uint8_t> payload(sigNo == sigNodeAdded ? 13 + name.size() + 1 : 8, 0);
        memcpy(payload.data() + 4, &node, 2);
        if (sigNo == sigNodeState) payload[6] = byte;
        if (sigNo == sigNodeAdded) {
            payload[12] = byte;
            memcpy(payload.data() + 13, name.c_str(), name.size() + 1);
        }
        ASSERT_EQ(0, testpeers__send(me_, procs_[0], sigNo, static_cast<uint32_t>(4 + payload.size()), payload));
    }

    TestPeerServerC server_;
    CaptureC capture_;
    std::vector<std::unique_ptr<TestPeerScriptC>> peers_;
    FacadeProgramC program_;
    RuvoLibEndpoint* me_ = nullptr;
    std::vector<uint32_t> procs_;
};

}  // namespace fptest
