#pragma once
// Commands the tests send to the processes of the facade test program; each
// is answered with a text in fpReply to its sender.

#include <cstdint>

namespace fp {

enum : uint32_t {
    cmdSendByEntry = 0xF001,     // "<entry>": to the entry on this node
    cmdSendByNodeName = 0xF002,  // "<node name> <entry>"
    cmdSendByNode = 0xF003,      // "<node id> <entry>"
    cmdNodeInfo = 0xF004,        // "<node id>"
    cmdProcess = 0xF005,         // "<name>": hunted for 1 s -> "undef= same= type="
    cmdCreate = 0xF006,          // "<name>": a dynamic process, then started -> "created=<1 when it has an id>"
    cmdOseTime = 0xF007,         // -> "ose=<ms since the program started>"
    reply = 0xF0FF,
    sentSignal = 0xF101,         // what the sends carry (8 bytes)
};

}  // namespace fp
