#pragma once
// A platform-management daemon for tests and run.sh: it listens on a Unix
// socket for the stand-in client library, records every request and answers
// by script; events can be sent and the connection dropped at any time.
// Frames both ways: 32-bit code, 32-bit length, bytes (host order).

#include "testwait.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct DwupcomFrameS {
    uint32_t code;  // request code, or message type of an answer
    std::vector<uint8_t> bytes;
};

// A library record being built: zero-filled, type word first.
class DwupcomRecordC {
public:
    DwupcomRecordC(uint32_t type, size_t size);
    DwupcomRecordC& word(size_t offset, int32_t value);
    // The text's bytes and a terminating zero (cut to the record).
    DwupcomRecordC& text(size_t offset, const std::string& value);
    DwupcomFrameS frame() const { return {type_, bytes_}; }

private:
    uint32_t type_;
    std::vector<uint8_t> bytes_;
};

class DwupcomDaemonC {
public:
    using AnswerFn = std::function<std::vector<DwupcomFrameS>(const DwupcomFrameS& request)>;

    // Answers the UUID request with a bare UUID answer and the login with a
    // login answer of version "2.0".
    explicit DwupcomDaemonC(std::string path);
    ~DwupcomDaemonC();
    DwupcomDaemonC(const DwupcomDaemonC&) = delete;
    DwupcomDaemonC& operator=(const DwupcomDaemonC&) = delete;

    bool start();
    void stop();
    const std::string& path() const { return path_; }

    // The answers to every request of the code (replaces the earlier rule;
    // a null function: no answer). Rules run under the daemon's lock: they
    // must not call the daemon.
    void onRequest(uint32_t code, AnswerFn answer);
    // The next request of the code gets these frames instead of the rule's.
    void answerNext(uint32_t code, std::vector<DwupcomFrameS> frames);
    void setLoginVersion(const std::string& version);

    // To the connected client; false without one.
    bool send(const DwupcomFrameS& frame);
    void dropClient();
    bool connected() const;

    std::vector<DwupcomFrameS> requests() const;
    std::vector<DwupcomFrameS> requests(uint32_t code) const;
    bool waitFor(uint32_t code, size_t count, int limitMs = testwait__patienceMs) const;

private:
    void run();
    void accept();
    bool readFrom(int fd);
    void handle(const DwupcomFrameS& request);
    bool writeFrame(int fd, const DwupcomFrameS& frame);

    std::string path_;
    int listener_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;  // guards everything below
    int client_ = -1;
    std::vector<uint8_t> pending_;
    std::map<uint32_t, AnswerFn> rules_;
    std::map<uint32_t, std::vector<std::vector<DwupcomFrameS>>> next_;
    std::vector<DwupcomFrameS> requests_;
    std::string version_ = "2.0";
};
