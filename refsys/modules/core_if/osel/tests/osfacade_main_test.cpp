// The process base classes and the facades end to end: the facade test
// program's two watchdog processes against a private kernel server, with
// test peers playing the start-up controller, the watchdog, the error
// process, the system manager, the node supervision and a target process.

#include "facadeprogram/oselfacadeprotocol.h"

#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "ruvolibbuffer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const uint32_t sigStartUp = 897;
const uint32_t sigStartUpConfirm = 898;
const uint32_t sigErrorReport = 0x1101;
const uint32_t sigNodeAdded = 0x0C13;
const uint32_t sigNodeRemoved = 0x0C08;
const uint32_t sigNodeState = 0x0C14;
const uint16_t localNode = 0;
const int stopLimitMs = 10000;

std::string readAll(const std::string& path)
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

bool eventually(const std::function<bool()>& check, int limitMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!check()) {
        if (std::chrono::steady_clock::now() > deadline) return check();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Every signal of the numbers given, with its bytes, as a peer received it.
class CaptureC {
public:
    TestPeerRuleS keep(uint32_t sigNo, std::vector<uint8_t> answer = {})
    {
        return {sigNo, [this, sigNo, answer](const uint8_t* signal, uint32_t size) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    got_[sigNo].emplace_back(signal, signal + size);
                    return answer;
                }};
    }
    std::vector<std::vector<uint8_t>> of(uint32_t sigNo)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return got_[sigNo];
    }
    bool waitFor(uint32_t sigNo, size_t count, int limitMs = 5000)
    {
        return eventually([&] { return of(sigNo).size() >= count; }, limitMs);
    }

private:
    std::mutex mutex_;
    std::map<uint32_t, std::vector<std::vector<uint8_t>>> got_;
};

std::vector<uint8_t> withWord(uint32_t sigNo, size_t size, size_t offset, uint32_t word)
{
    std::vector<uint8_t> bytes(size, 0);
    memcpy(bytes.data(), &sigNo, 4);
    memcpy(bytes.data() + offset, &word, 4);
    return bytes;
}

std::vector<uint8_t> payloadOf(const std::vector<uint8_t>& bytes) { return {bytes.begin() + 4, bytes.end()}; }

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
        const std::string root = "OSEL_ROOT=" + dir_;
        const std::string syslog = "OSEL_SYSLOG_FILE=" + dir_ + "/syslog";
        const std::string outPath = dir_ + "/out";
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("OSEL_NO_RT", "1", 1);
            putenv(const_cast<char*>(root.c_str()));
            putenv(const_cast<char*>(syslog.c_str()));
            execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid_ > 0 && eventually([this] { return out().find("start threads now") != std::string::npos; }, 15000);
    }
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
};

class FacadeMain : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.start()) << server_.output();
        std::vector<uint8_t> supervised(12, 0);
        supervised[8] = 1;
        std::vector<uint8_t> localNodeReply = withWord(0x9E04, 52, 12, 0);
        const uint16_t node = htons(localNode);
        memcpy(localNodeReply.data() + 12, &node, 2);
        peers_.emplace_back(new TestPeerScriptC(
            "smUtiWdogProc", {capture_.keep(0x1C03, withWord(0x1C04, 12, 8, 1)), capture_.keep(0x1C08)}));
        peers_.emplace_back(new TestPeerScriptC("maErrProc", {capture_.keep(sigErrorReport)}));
        peers_.emplace_back(new TestPeerScriptC("smSysServerProc", {capture_.keep(0x9E03, localNodeReply)}));
        peers_.emplace_back(new TestPeerScriptC("osLnhSupervisionProc", {capture_.keep(0x0C11)}));
        peers_.emplace_back(new TestPeerScriptC("maSynProc", {capture_.keep(fp::sentSignal)}));
        for (auto& peer : peers_) ASSERT_TRUE(peer->start());
        ASSERT_TRUE(program_.start()) << program_.out();
        me_ = testpeers__open("ctl");
        ASSERT_NE(me_, nullptr);
        for (const char* name : {"fpAlphaProc", "fpBetaProc"}) {
            const uint32_t spid = testpeers__hunt(me_, name, 5000);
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
        return received(sigStartUpConfirm, 5000);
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

    std::string command(uint32_t proc, uint32_t cmd, const std::string& argument, uint32_t limitMs = 15000)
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

TEST_F(FacadeMain, StartUpHandshakeSupervisionAndRamlogLines)
{
    // A signal sent before the start-up signal waits for the main loop.
    ASSERT_EQ(0, testpeers__send(me_, procs_[1], 0x4712, 8));
    const std::vector<uint8_t> confirm = startUp(procs_[0], 1);
    ASSERT_EQ(12u, confirm.size());
    EXPECT_EQ(sigStartUpConfirm, at<uint32_t>(confirm, 0));
    EXPECT_EQ(1u, ntohl(at<uint32_t>(confirm, 8))) << "the buffer goes back as it came";
    ASSERT_EQ(12u, startUp(procs_[1], 7).size());

    ASSERT_TRUE(capture_.waitFor(0x1C03, 2));
    std::vector<uint32_t> priorities;
    for (const auto& request : capture_.of(0x1C03)) {
        EXPECT_EQ(24u, request.size());
        EXPECT_EQ(1, request[8]) << "a direct request";
        priorities.push_back(ntohl(at<uint32_t>(request, 20)));
    }
    std::sort(priorities.begin(), priorities.end());
    EXPECT_EQ((std::vector<uint32_t>{6, 7}), priorities);

    ASSERT_TRUE(capture_.waitFor(sigErrorReport, 1)) << "the early signal reaches the main loop";
    EXPECT_EQ(0x4712u, at<uint32_t>(capture_.of(sigErrorReport)[0], 16));
    EXPECT_TRUE(capture_.of(0x9E03).empty()) << "no node question without a send by node";

    ASSERT_TRUE(eventually([&] { return program_.ramlog().find("fpBetaProc enter mainLoop()") != std::string::npos; }));
    const std::string ramlog = program_.ramlog();
    size_t position = 0;
    for (const std::string line : {
             "__RAMLOG_SESSION_START__ [fcdtest]",
             "[fcdtest] PRC: ---> fpAlphaProc (UserMode) wait for start up\n",
             "[fcdtest] PRC:      fpAlphaProc start init()\n",
             "[fcdtest] PRC:      fpAlphaProc end init()\n",
             "[fcdtest] PRC:      fpAlphaProc WDog Supervision requested for this process()\n",
             "[fcdtest] PRC:      fpAlphaProc start prelude()\n",
             "[fcdtest] PRC:      fpAlphaProc end prelude()\n",
             "[fcdtest] PRC: <--- fpAlphaProc enter mainLoop()\n",
         }) {
        const size_t found = ramlog.find(line, position);
        ASSERT_NE(found, std::string::npos) << line << "\n" << ramlog;
        position = found;
    }
}

TEST_F(FacadeMain, WatchdogFamilyIsAnsweredOtherSignalsAreReported)
{
    startAll();
    // A check that asks for the priority, and one that does not.
    std::vector<uint8_t> check(12, 0);  // bytes 4-15
    check[10 - 4] = 1;
    memcpy(check.data() + 12 - 4, "\xAA\xBB\xCC\xDD", 4);
    ASSERT_EQ(0, testpeers__send(me_, procs_[0], 0x1C07, 16, check));
    ASSERT_TRUE(capture_.waitFor(0x1C08, 1));
    check[10 - 4] = 0;
    ASSERT_EQ(0, testpeers__send(me_, procs_[1], 0x1C07, 16, check));
    ASSERT_TRUE(capture_.waitFor(0x1C08, 2));
    const auto confirms = capture_.of(0x1C08);
    EXPECT_EQ(6u, ntohl(at<uint32_t>(confirms[0], 12))) << "alpha's priority";
    EXPECT_EQ(0xDDCCBBAAu, at<uint32_t>(confirms[1], 12)) << "bytes as received";

    // Operation 3 comes back unchanged to its sender.
    const std::vector<uint8_t> echoed{1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(0, testpeers__send(me_, procs_[0], 0x1C03, 12, echoed));
    const std::vector<uint8_t> back = received(0x1C03, 5000);
    ASSERT_EQ(12u, back.size());
    EXPECT_EQ(echoed, payloadOf(back));

    // Another operation of the family: 'E'/13; another family: 'E'/12.
    ASSERT_EQ(0, testpeers__send(me_, procs_[0], 0x1C05, 8));
    ASSERT_EQ(0, testpeers__send(me_, procs_[1], 0x4711, 8));
    ASSERT_TRUE(capture_.waitFor(sigErrorReport, 2));
    auto reports = capture_.of(sigErrorReport);
    ASSERT_EQ(2u, reports.size());
    // The two processes report side by side: order them by code.
    std::sort(reports.begin(), reports.end(),
              [](const auto& a, const auto& b) { return at<uint16_t>(a, 12) < at<uint16_t>(b, 12); });
    const std::vector<uint8_t>& unexpected = reports[0];
    const std::vector<uint8_t>& confirmFailed = reports[1];
    EXPECT_EQ(13u, at<uint16_t>(confirmFailed, 12));
    EXPECT_EQ(0u, at<uint32_t>(confirmFailed, 16));

    ASSERT_EQ(352u, unexpected.size());
    EXPECT_EQ(sigErrorReport, at<uint32_t>(unexpected, 0));
    EXPECT_EQ(uint32_t('E'), at<uint32_t>(unexpected, 8));
    EXPECT_EQ(12u, at<uint16_t>(unexpected, 12));
    EXPECT_EQ(0x4711u, at<uint32_t>(unexpected, 16));
    EXPECT_NE(0u, at<uint32_t>(unexpected, 20)) << "the sender's thread id";
    const uint32_t ownTid = at<uint32_t>(unexpected, 24);
    EXPECT_NE(0u, ownTid);
    EXPECT_EQ(ownTid, at<uint32_t>(unexpected, 328)) << "reported by the process itself";
    EXPECT_NE(0u, at<uint64_t>(unexpected, 32)) << "first call chain";
    EXPECT_NE(0u, at<uint64_t>(unexpected, 168)) << "second call chain";
    EXPECT_EQ(2u, unexpected[160]);
    EXPECT_EQ(0xFFFFu, at<uint16_t>(unexpected, 162));
    EXPECT_EQ(std::string("fcdt"), std::string(reinterpret_cast<const char*>(unexpected.data()) + 332));
    EXPECT_EQ(0u, unexpected[336]);
    for (size_t offset : {340, 344, 348}) EXPECT_EQ(0u, at<uint32_t>(unexpected, offset)) << offset;
}

TEST_F(FacadeMain, SendsByTableEntryAndByNode)
{
    startAll();
    struct Case {
        uint32_t cmd;
        const char* argument;
        const char* result;
        size_t targetCount;  // maSynProc's receipts afterwards
    };
    const Case cases[] = {
        {fp::cmdSendByEntry, "13", "sent=1", 1},
        {fp::cmdSendByNode, "0 13", "sent=1", 2},      // own node 0: the plain name
        {fp::cmdSendByNode, "51 13", "sent=0", 2},     // never in the list
        {fp::cmdSendByNode, "4 13", "sent=0", 2},      // not active
        {fp::cmdSendByNodeName, "nodeX 13", "sent=0", 2},  // no link of that name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, command(procs_[0], c.cmd, c.argument)) << c.argument;
        EXPECT_TRUE(capture_.waitFor(fp::sentSignal, c.targetCount, 2000)) << c.argument;
        EXPECT_EQ(c.targetCount, capture_.of(fp::sentSignal).size()) << c.argument;
    }
    EXPECT_EQ(1u, capture_.of(0x9E03).size()) << "the own node is asked once";
}

TEST_F(FacadeMain, NodeListFollowsTheNodeEvents)
{
    startAll();
    struct Step {
        uint32_t sigNo;
        uint16_t node;
        uint8_t byte;
        const char* name;
        const char* info;  // of the node afterwards
    };
    const Step steps[] = {
        {sigNodeAdded, 3, 1, "nodeB", "exists=1 active=1 pending=0 name=nodeB"},
        {sigNodeState, 3, 0, "", "exists=1 active=0 pending=0 name=nodeB"},
        {sigNodeState, 3, 1, "", "exists=1 active=1 pending=2 name=nodeB"},
        {sigNodeRemoved, 3, 0, "", "exists=0 active=0 pending=0 name=-"},
        {sigNodeState, 7, 1, "", "exists=0 active=0 pending=1 name=-"},
        {sigNodeAdded, 7, 0, "nodeC", "exists=1 active=0 pending=1 name=nodeC"},
        {sigNodeAdded, 60, 1, "far", "exists=0 active=0 pending=4 name=-"},
    };
    for (const Step& step : steps) {
        sendNodeEvent(step.sigNo, step.node, step.byte, step.name);
        EXPECT_EQ(step.info, command(procs_[0], fp::cmdNodeInfo, std::to_string(step.node)))
            << std::hex << step.sigNo << " node " << std::dec << step.node;
    }
    EXPECT_EQ("exists=1 active=1 pending=0 name=", command(procs_[0], fp::cmdNodeInfo, "0")) << "node 0 from the start";
    EXPECT_TRUE(capture_.of(sigErrorReport).empty()) << "the observer took every event";
    const std::string ramlog = program_.ramlog();
    EXPECT_NE(ramlog.find("New node added: 3, nodeB\n"), std::string::npos) << ramlog;
    EXPECT_NE(ramlog.find("Node 3 state changed to: Inactive\n"), std::string::npos);
    EXPECT_NE(ramlog.find("Node 3 removed\n"), std::string::npos);
}

TEST_F(FacadeMain, SigtermStopsTheProgramInOrder)
{
    startAll();
    program_.signal(SIGTERM);
    const int status = program_.wait(stopLimitMs);
    ASSERT_NE(-1, status) << program_.out();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program_.out();
    const std::string out = program_.out();
    const size_t received = out.find("[OSEL] fcdtest received SIGTERM");
    ASSERT_NE(received, std::string::npos) << out;
    EXPECT_NE(out.find("[OSEL] fcdtest program completed. Exiting", received), std::string::npos) << out;
}

}  // namespace
