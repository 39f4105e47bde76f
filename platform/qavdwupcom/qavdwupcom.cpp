// Stand-in for the board's platform-management client library: it reaches
// a daemon over the Unix socket named by OSEL_DWUPCOM_SOCKET. Both ways a
// message is a 32-bit code (request code or message type), a 32-bit length
// and that many bytes, in host order. A reader thread per connection hands
// each answer to the call-back; a connection that closes hands over
// MESSAGE_TYPE_UNDEF.

#include "qavdwupcom.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct FrameHeaderS {
    uint32_t code;
    uint32_t length;
};

// Longer answers are no daemon of ours: the connection is dropped.
const uint32_t maxAnswerLength = 65536;

std::mutex lock;  // guards the two below
int connection = -1;
DwupcomCallbackT callback = nullptr;
// Held while a call-back runs: once replaced, a call-back is done with.
std::mutex deliveryLock;

const char* socketPath()
{
    static const char* const path = getenv("OSEL_DWUPCOM_SOCKET");
    return path;
}

unsigned answerSize(unsigned short type)
{
    switch (type) {
    case MESSAGE_TYPE_LOGIN_LOCAL_RESPONSE: return DWUPCOM_LOGIN_LOCAL_RESPONSE_SIZE;
    case MESSAGE_TYPE_NETWORK_GET_RESPONSE: return DWUPCOM_NETWORK_GET_RESPONSE_SIZE;
    case MESSAGE_TYPE_MDBLOCK_RESPONSE: return DWUPCOM_MDBLOCK_RESPONSE_SIZE;
    case MESSAGE_TYPE_TIMEZONE_GET_RESPONSE: return DWUPCOM_TIMEZONE_GET_RESPONSE_SIZE;
    case MESSAGE_TYPE_NTP_SERVER_GET_RESPONSE: return DWUPCOM_NTP_SERVER_GET_RESPONSE_SIZE;
    case MESSAGE_TYPE_DATETIME_GET_RESPONSE: return DWUPCOM_DATETIME_GET_RESPONSE_SIZE;
    case MESSAGE_TYPE_FTP_GET_RESPONSE: return DWUPCOM_FTP_GET_RESPONSE_SIZE;
    case MESSAGE_TYPE_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE: return DWUPCOM_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE_SIZE;
    case MESSAGE_TYPE_CONFIGURATION_EVENT: return DWUPCOM_CONFIGURATION_EVENT_SIZE;
    case MESSAGE_TYPE_CONFIRMATION_EVENT: return DWUPCOM_CONFIRMATION_EVENT_SIZE;
    case MESSAGE_TYPE_ERROR_EVENT: return DWUPCOM_ERROR_EVENT_SIZE;
    case MESSAGE_TYPE_CALLBACK_EVENT: return DWUPCOM_CALLBACK_EVENT_SIZE;
    default: return DWUPCOM_HEADER_SIZE;
    }
}

bool readAll(int fd, void* buffer, size_t size)
{
    char* at = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = read(fd, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

int sendFrame(uint32_t code, const void* record, uint32_t size)
{
    std::vector<char> frame(sizeof(FrameHeaderS) + size);
    const FrameHeaderS header{code, size};
    memcpy(frame.data(), &header, sizeof header);
    if (size > 0) memcpy(frame.data() + sizeof header, record, size);
    std::lock_guard<std::mutex> hold(lock);
    if (connection < 0) return -1;
    size_t sent = 0;
    while (sent < frame.size()) {
        const ssize_t written = send(connection, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return -1;
        sent += static_cast<size_t>(written);
    }
    return 0;
}

void deliver(unsigned short type, void* data)
{
    std::lock_guard<std::mutex> delivering(deliveryLock);
    DwupcomCallbackT target;
    {
        std::lock_guard<std::mutex> hold(lock);
        target = callback;
    }
    if (target != nullptr) {
        target(type, data);
    } else {
        free(data);
    }
}

void readAnswers(int fd)
{
    for (;;) {
        FrameHeaderS header;
        if (!readAll(fd, &header, sizeof header) || header.length > maxAnswerLength) break;
        std::vector<char> bytes(header.length);
        if (!readAll(fd, bytes.data(), bytes.size())) break;
        const auto type = static_cast<unsigned short>(header.code);
        if (type == MESSAGE_TYPE_UUID_RESPONSE || type == MESSAGE_TYPE_UNDEF) {
            deliver(type, nullptr);
            continue;
        }
        void* data = calloc(1, std::max<size_t>(answerSize(type), bytes.size()));
        if (data == nullptr) continue;
        if (!bytes.empty()) memcpy(data, bytes.data(), bytes.size());
        deliver(type, data);
    }
    bool current;
    {
        std::lock_guard<std::mutex> hold(lock);
        current = connection == fd;
        if (current) connection = -1;
    }
    close(fd);
    // A connection replaced by a newer one ends quietly.
    if (current) deliver(MESSAGE_TYPE_UNDEF, nullptr);
}

int openSocket()
{
    const char* path = socketPath();
    sockaddr_un address{};
    if (path == nullptr || strlen(path) >= sizeof address.sun_path) return -1;
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

extern "C" {

int dwupcom_set_callback(DwupcomCallbackT function)
{
    std::lock_guard<std::mutex> delivering(deliveryLock);
    std::lock_guard<std::mutex> hold(lock);
    callback = function;
    return 0;
}

int dwupcom_init_client_connection(int)
{
    {
        // The old reader closes its own descriptor.
        std::lock_guard<std::mutex> hold(lock);
        if (connection >= 0) shutdown(connection, SHUT_RDWR);
        connection = -1;
    }
    const int fd = openSocket();
    if (fd < 0) return -1;
    {
        std::lock_guard<std::mutex> hold(lock);
        connection = fd;
    }
    std::thread(readAnswers, fd).detach();
    return sendFrame(REQUEST_CODE_UUID, nullptr, 0);
}

int dwupcom_login_local_request(void* record)
{
    return sendFrame(REQUEST_CODE_LOGIN_LOCAL, record, DWUPCOM_LOGIN_LOCAL_REQUEST_SIZE);
}

int dwupcom_installed_set_app_version_request(void* record)
{
    return sendFrame(REQUEST_CODE_INSTALLED_SET_APP_VERSION, record, DWUPCOM_APP_VERSION_REQUEST_SIZE);
}

int dwupcom_network_get_request(void) { return sendFrame(REQUEST_CODE_NETWORK_GET, nullptr, 0); }

int dwupcom_ntp_server_get_request(void) { return sendFrame(REQUEST_CODE_NTP_SERVER_GET, nullptr, 0); }

int dwupcom_timezone_get_request(void) { return sendFrame(REQUEST_CODE_TIMEZONE_GET, nullptr, 0); }

int dwupcom_datetime_get_request(void) { return sendFrame(REQUEST_CODE_DATETIME_GET, nullptr, 0); }

int dwupcom_ftp_get_request(void) { return sendFrame(REQUEST_CODE_FTP_GET, nullptr, 0); }

int dwupcom_mdblock_get_request(void) { return sendFrame(REQUEST_CODE_MDBLOCK_GET, nullptr, 0); }

int dwupcom_certificate_get_active_files_request(void* record)
{
    return sendFrame(REQUEST_CODE_CERTIFICATE_GET_ACTIVE_FILES, record, DWUPCOM_CERTIFICATE_REQUEST_SIZE);
}

int dwupcom_sensor_get_request(void) { return sendFrame(REQUEST_CODE_SENSOR_GET, nullptr, 0); }

int dwupcom_sensor_set_request(void* record)
{
    return sendFrame(REQUEST_CODE_SENSOR_SET, record, DWUPCOM_SENSOR_SET_REQUEST_SIZE);
}

int dwupcom_eventlog_set_request(void* record)
{
    return sendFrame(REQUEST_CODE_EVENTLOG_SET, record, DWUPCOM_EVENTLOG_SET_REQUEST_SIZE);
}

int dwupcom_send_confirmation_event(void* record)
{
    return sendFrame(REQUEST_CODE_CONFIRMATION_EVENT, record, DWUPCOM_CONFIRMATION_REQUEST_SIZE);
}
}
