#include "dwupcomdaemon.h"

#include "qavdwupcom.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const int pollMs = 50;
const size_t versionOffset = 116;
const size_t headerSize = 8;

}  // namespace

DwupcomRecordC::DwupcomRecordC(uint32_t type, size_t size) : type_(type), bytes_(size < 4 ? 4 : size, 0)
{
    memcpy(bytes_.data(), &type, sizeof type);
}

DwupcomRecordC& DwupcomRecordC::word(size_t offset, int32_t value)
{
    if (offset + sizeof value <= bytes_.size()) memcpy(bytes_.data() + offset, &value, sizeof value);
    return *this;
}

DwupcomRecordC& DwupcomRecordC::text(size_t offset, const std::string& value)
{
    for (size_t i = 0; i <= value.size() && offset + i < bytes_.size(); ++i) {
        bytes_[offset + i] = i < value.size() ? static_cast<uint8_t>(value[i]) : 0;
    }
    return *this;
}

DwupcomDaemonC::DwupcomDaemonC(std::string path) : path_(std::move(path))
{
    rules_[REQUEST_CODE_UUID] = [](const DwupcomFrameS&) {
        return std::vector<DwupcomFrameS>{{MESSAGE_TYPE_UUID_RESPONSE, {}}};
    };
    rules_[REQUEST_CODE_LOGIN_LOCAL] = [this](const DwupcomFrameS&) {
        // Called with the lock held.
        return std::vector<DwupcomFrameS>{DwupcomRecordC(MESSAGE_TYPE_LOGIN_LOCAL_RESPONSE,
                                                         DWUPCOM_LOGIN_LOCAL_RESPONSE_SIZE)
                                              .text(versionOffset, version_)
                                              .frame()};
    };
}

DwupcomDaemonC::~DwupcomDaemonC() { stop(); }

bool DwupcomDaemonC::start()
{
    sockaddr_un address{};
    if (path_.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, path_.c_str());
    unlink(path_.c_str());
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return false;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 4) != 0) {
        close(listener_);
        listener_ = -1;
        return false;
    }
    thread_ = std::thread(&DwupcomDaemonC::run, this);
    return true;
}

void DwupcomDaemonC::stop()
{
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    dropClient();
    if (listener_ >= 0) {
        close(listener_);
        listener_ = -1;
        unlink(path_.c_str());
    }
}

void DwupcomDaemonC::onRequest(uint32_t code, AnswerFn answer)
{
    std::lock_guard<std::mutex> hold(mutex_);
    rules_[code] = std::move(answer);
}

void DwupcomDaemonC::answerNext(uint32_t code, std::vector<DwupcomFrameS> frames)
{
    std::lock_guard<std::mutex> hold(mutex_);
    next_[code].push_back(std::move(frames));
}

void DwupcomDaemonC::setLoginVersion(const std::string& version)
{
    std::lock_guard<std::mutex> hold(mutex_);
    version_ = version;
}

bool DwupcomDaemonC::send(const DwupcomFrameS& frame)
{
    std::lock_guard<std::mutex> hold(mutex_);
    return client_ >= 0 && writeFrame(client_, frame);
}

void DwupcomDaemonC::dropClient()
{
    std::lock_guard<std::mutex> hold(mutex_);
    if (client_ >= 0) close(client_);
    client_ = -1;
    pending_.clear();
}

bool DwupcomDaemonC::connected() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return client_ >= 0;
}

std::vector<DwupcomFrameS> DwupcomDaemonC::requests() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return requests_;
}

std::vector<DwupcomFrameS> DwupcomDaemonC::requests(uint32_t code) const
{
    std::vector<DwupcomFrameS> found;
    for (const DwupcomFrameS& request : requests()) {
        if (request.code == code) found.push_back(request);
    }
    return found;
}

bool DwupcomDaemonC::waitFor(uint32_t code, size_t count, int limitMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (requests(code).size() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void DwupcomDaemonC::run()
{
    while (!stopping_) {
        int client;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            client = client_;
        }
        pollfd fds[2] = {{listener_, POLLIN, 0}, {client, POLLIN, 0}};
        if (poll(fds, client >= 0 ? 2 : 1, pollMs) <= 0) continue;
        if (fds[0].revents & POLLIN) accept();
        if (client >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !readFrom(client)) {
            std::lock_guard<std::mutex> hold(mutex_);
            if (client_ == client) {
                close(client_);
                client_ = -1;
                pending_.clear();
            }
        }
    }
}

// A newer client replaces the one before.
void DwupcomDaemonC::accept()
{
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    std::lock_guard<std::mutex> hold(mutex_);
    if (client_ >= 0) close(client_);
    client_ = fd;
    pending_.clear();
}

bool DwupcomDaemonC::readFrom(int fd)
{
    uint8_t buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false;
    std::vector<DwupcomFrameS> complete;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (client_ != fd) return true;
        pending_.insert(pending_.end(), buffer, buffer + got);
        while (pending_.size() >= headerSize) {
            uint32_t code, length;
            memcpy(&code, pending_.data(), 4);
            memcpy(&length, pending_.data() + 4, 4);
            if (pending_.size() < headerSize + length) break;
            complete.push_back({code, {pending_.begin() + headerSize, pending_.begin() + headerSize + length}});
            pending_.erase(pending_.begin(), pending_.begin() + headerSize + length);
        }
    }
    for (const DwupcomFrameS& request : complete) handle(request);
    return true;
}

void DwupcomDaemonC::handle(const DwupcomFrameS& request)
{
    std::lock_guard<std::mutex> hold(mutex_);
    requests_.push_back(request);
    std::vector<DwupcomFrameS> answers;
    auto queued = next_.find(request.code);
    if (queued != next_.end() && !queued->second.empty()) {
        answers = queued->second.front();
        queued->second.erase(queued->second.begin());
    } else {
        auto rule = rules_.find(request.code);
        if (rule != rules_.end() && rule->second) answers = rule->second(request);
    }
    for (const DwupcomFrameS& answer : answers) {
        if (client_ >= 0) writeFrame(client_, answer);
    }
}

bool DwupcomDaemonC::writeFrame(int fd, const DwupcomFrameS& frame)
{
    const uint32_t header[2] = {frame.code, static_cast<uint32_t>(frame.bytes.size())};
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(header), reinterpret_cast<const uint8_t*>(header + 2));
    bytes.insert(bytes.end(), frame.bytes.begin(), frame.bytes.end());
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        sent += static_cast<size_t>(written);
    }
    return true;
}
