// Bytes from a telnet client, cut into receives as the socket delivers
// them: negotiation and the login dialogue of the server parser, and the
// same bytes through the client parser. Without a socket the answers go
// nowhere; the login check itself asks the access-control process and is
// left to the session tests.
#include "ArTypData.h"
#include "IaTlnClientParserC.h"
#include "IaTlnServerParserC.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void feed(IaTlnParserC& parser, std::vector<std::vector<uint8_t>> const& receives)
{
    for (std::vector<uint8_t> const& bytes : receives) {
        ArTypDataStruct* data = arLibDataAllocBuf(bytes.data(), static_cast<unsigned short>(bytes.size()), 0);
        if (data == nullptr) return;
        parser.handleData(data);
        arLibDataFreeBuf(data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    bool const passive = input.ConsumeBool();
    bool const login = input.ConsumeBool();
    std::vector<std::vector<uint8_t>> receives;
    while (input.remaining_bytes() != 0)
        receives.push_back(input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(1, 600)));

    IaTlnServerParserC server(nullptr);
    server.handleIncomingConnection(passive ? IaTlnParserC::Passive : IaTlnParserC::Echoing);
    if (login) server.setState(IaTlnServerParserC::UserName);
    feed(server, receives);

    IaTlnClientParserC client(nullptr, "user", "secret");
    feed(client, receives);
    return 0;
}
