// A kernel server's byte stream as the client library gets it: for each
// input the library connects to a socket of the harness (CS_INIT and all),
// and the reader's own step (ruvolibthread__readOne: recvFromServer, then the
// dispatch to the endpoint that waits, the process database, the jobs) takes
// the server's messages one by one until the stream ends, as the module's
// reader thread does, here on the harness's thread. Each input starts behind
// the same greeting: SC_ENV, the open of one endpoint (spid 0x00010005,
// module reference 7) and its SC_INFO_OPEN. That endpoint waits for every
// kind of answer at once and gives back what it was handed, as a cancelled
// endpoint does.
//
// Ends the library takes on purpose are held back, not fed: SC_ENV of
// another major version (the abort) and process news that the database
// cannot take (SC_INFO_OPEN for a taken or out-of-range slot, SC_INFO_CLOSE
// for a slot outside the table or holding an unrelated spid: the
// internal-error end, exit 66). The harness asks the database's table
// before each such message.
//
// What an input leaves behind is undone before the next: the connection is
// closed and the module stopped (spid table and message buffer freed), the
// module's server-down marks cleared, the endpoint's answers dropped. The
// database keeps its records until the next greeting's SC_ENV clears it.
// What stays is bounded and steers no later input: the endpoint's last
// connection name and link list (one each), the server spid of the first
// greeting (the same in every greeting), the markers a memory job set.
#include "FuzzRoot.h"

#include "ruvoCliSerConfig.h"
#include "ruvoProtocol.h"
#include "ruvocliserthread.h"
#include "ruvoclisermemory.h"
#include "ruvolibconn.h"
#include "ruvolibdb.h"
#include "ruvolibendpoint.h"
#include "ruvolibmodule.h"
#include "ruvolibthread.h"
#include "ruvolibturn.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

const int module = ruvolib__module;
const uint32_t moduleRef = 7;
const uint32_t endpointSpid = 0x00010005;
const uint32_t serverSpid = 0x00010001;
const uint16_t serverSlots = 1024;
// A whole input fits the socket's buffer: no write waits for the reader.
const size_t inputAtMost = 64 * 1024;

struct Harness {
    int listener;
    RuvoLibEndpoint* endpoint;
};

void writeConfig(std::string const& key, std::string const& value)
{
    std::string const text = value + "\n";
    fuzzWriteFile(fuzzRoot() + "/config/" + key, text.data(), text.size());
}

// The library's set-up of a program's first open, and a listening socket
// where its configuration sends it. A server that breaks the stream is only
// noted (down action 0), so that the program goes on.
Harness const& harness()
{
    static Harness const made = [] {
        std::string const uds = fuzzRoot() + "/ruvo.uds";
        setenv("RUVO_WORKINGDIR", fuzzRoot().c_str(), 1);
        std::filesystem::create_directories(fuzzRoot() + "/config");
        writeConfig("udsFileName.txt", uds);
        writeConfig("ClientConnectIfDownAction.txt", "0");
        ruvocliserthread__client_open();
        ruvocliserthread__setModuleName("fuzzclient");
        ruvoCliSerConfig__callersUid = static_cast<int32_t>(getuid());
        ruvoCliSerConfig__init(0, nullptr, nullptr);
        int error = 0;
        if (ruvolibmodule__init(&error) != 0 || ruvolibconn__onceInit(&error) != 0) std::abort();
        ruvolibdb__init();

        Harness h{};
        h.listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (h.listener < 0 || uds.size() >= sizeof address.sun_path) std::abort();
        std::strcpy(address.sun_path, uds.c_str());
        if (bind(h.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(h.listener, 1) != 0) {
            std::abort();
        }
        // The reader thread's own record takes the copies of received signals.
        ruvolibmodule__Slot& slot = *ruvolibmodule__slot(module);
        slot.reader = ruvolibendpoint__new(module, 1);
        ruvolib__threadPtr = slot.reader;
        h.endpoint = ruvolibendpoint__new(module, 0);
        ruvolibmodule__addEndpoint(module, h.endpoint);
        return h;
    }();
    return made;
}

// Whether the database takes a message of process news or ends the program
// on it, asked of the database's own table before the message is fed.
class ProcessNews {
public:
    // False for a message whose handling ends the program on purpose.
    static bool take(uint8_t const* message, uint32_t length)
    {
        ruvoProtocol__Header header;
        std::memcpy(&header, message, sizeof header);
        // The library refuses these whole: only a delivered signal comes
        // with an appended part.
        if (header.appendedLength != 0) return true;
        uint32_t const type = header.msgType;
        if (type == SC_ENV) return env(message, length);
        if (type == SC_INFO_OPEN) return opened(message, length);
        if (type == SC_INFO_CLOSE) return closed(message, length);
        return true;
    }

private:
    static bool env(uint8_t const* message, uint32_t length)
    {
        ruvoScEnvRec rec;
        return !ruvoProtocol__read(message, length, rec) || rec.major == ruvoProtocol__versionMajor;
    }

    static bool opened(uint8_t const* message, uint32_t length)
    {
        ruvoScInfoOpenRec rec;
        char const* name = nullptr;
        if (!ruvoProtocol__readScInfoOpen(message, length, rec, name) || rec.nameLength == 0) return true;
        return ruvolibdb__slotSpid(rec.spid & 0xFFFF) == 0;
    }

    static bool closed(uint8_t const* message, uint32_t length)
    {
        ruvoScInfoCloseRec rec;
        if (!ruvoProtocol__read(message, length, rec) || rec.spid == 0) return true;
        int64_t const held = ruvolibdb__slotSpid(rec.spid & 0xFFFF);
        return held == 0 || held == rec.spid || held == int64_t{rec.spid} - 1;
    }
};

// What the endpoint was handed goes back as a cancelled endpoint gives it
// back.
void dropAnswer(RuvoLibEndpoint* endpoint)
{
    uint8_t* message = endpoint->answerMessage;
    endpoint->answerMessage = nullptr;
    if (message != nullptr) {
        uint32_t type;
        std::memcpy(&type, message + 4, sizeof type);
        if (type == SC_RECEIVE || type == SC_RECEIVE_TMO) {
            ruvolibthread__dropSignal(*ruvolibmodule__slot(module), message);
        }
        ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&message));
    }
    endpoint->serverDownWake = 0;
}

// The endpoint waits for every kind of answer but its open.
void rearm(RuvoLibEndpoint* endpoint)
{
    dropAnswer(endpoint);
    for (uint32_t& waiting : endpoint->waiting) waiting = 1;
    endpoint->waiting[ruvolib__waitOpen] = 0;
}

// One connection: the server's side of it, the stream written one message
// at a time, each read by the reader's step before the next is written.
class Stream {
public:
    explicit Stream(Harness const& h) : h_(h), slot_(*ruvolibmodule__slot(module))
    {
        slot_.serverDown = 0;
        slot_.downAnnounced = 0;
        slot_.streamEnded = 0;
        ruvolibturn__reset(slot_);
        int error = 0;
        ruvolibconn__init(&error, module);
        server_ = accept(h_.listener, nullptr, nullptr);
        if (server_ < 0) std::abort();
    }

    ~Stream()
    {
        if (open_) {
            shutdown(server_, SHUT_WR);
            while (ruvolibthread__readOne(slot_, module, false)) rearm(h_.endpoint);
        }
        ruvolibconn__exit(module);
        ruvolibthread__stop(module);
        close(server_);
        dropAnswer(h_.endpoint);
        for (uint32_t& waiting : h_.endpoint->waiting) waiting = 0;
        h_.endpoint->spid = 0;
        h_.endpoint->opened = 0;
    }

    void greet()
    {
        ruvoScOpenRec open = ruvoProtocol__serverMsg<ruvoScOpenRec>(SC_OPEN);
        open.spid = endpointSpid;
        open.ruvoSpid = serverSpid;
        open.endpointHandle = reinterpret_cast<uint64_t>(h_.endpoint);
        feedAll(ruvoProtocol__bytes(ruvoProtocol__scEnv(serverSlots, moduleRef)));
        h_.endpoint->waiting[ruvolib__waitOpen] = 1;
        feedAll(ruvoProtocol__bytes(open));
        feedAll(ruvoProtocol__scInfoOpen(endpointSpid, moduleRef, "fuzzclient"));
        if (!open_ || h_.endpoint->spid != endpointSpid || h_.endpoint->opened == 0) std::abort();
    }

    void feedAll(std::vector<uint8_t> const& bytes) { feed(bytes.data(), bytes.size()); }

    // The bytes message by message, cut where the library cuts them; the
    // rest of a stream that cannot be cut so goes at once, and then its end.
    void feed(uint8_t const* data, size_t size)
    {
        size_t at = 0;
        while (open_ && at < size) {
            size_t const rest = size - at;
            size_t length = rest;
            bool whole = false;
            uint32_t total = 0;
            if (rest >= sizeof(ruvoProtocol__Header)) {
                uint32_t word0;
                std::memcpy(&word0, data + at, sizeof word0);
                total = ruvoProtocol__totalLength(word0);
                if (ruvoProtocol__totalLengthValid(total) && total <= rest) {
                    ruvoProtocol__Header header;
                    std::memcpy(&header, data + at, sizeof header);
                    whole = rest - total >= header.appendedLength;
                    if (whole) length = total + header.appendedLength;
                }
            }
            if (whole && !ProcessNews::take(data + at, total)) {
                at += length;
                continue;
            }
            if (write(server_, data + at, length) != static_cast<ssize_t>(length)) std::abort();
            at += length;
            if (!whole) shutdown(server_, SHUT_WR);
            // Each message in a buffer of its own size, as after an answer an
            // endpoint took over, so that a read past its end is seen.
            ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&slot_.message));
            slot_.messageSize = 0;
            open_ = ruvolibthread__readOne(slot_, module, false);
            rearm(h_.endpoint);
        }
    }

private:
    Harness const& h_;
    ruvolibmodule__Slot& slot_;
    int server_ = -1;
    bool open_ = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > inputAtMost) return 0;
    Stream stream(harness());
    stream.greet();
    stream.feed(data, size);
    return 0;
}
