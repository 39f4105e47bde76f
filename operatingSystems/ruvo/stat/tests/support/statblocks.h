#pragma once
// Status blocks as the kernel server builds them, and a feeder that cuts them
// into answer chunks for the tool's receive loop.

#include "ruvostatargs.h"

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> BytesT;

BytesT statThread(uint32_t spid, uint32_t tid, char type, char state, const std::string& name);
BytesT statSignal(uint32_t serId, uint32_t sender, uint32_t sigNo, uint32_t size);
BytesT statAttach(uint32_t ref, uint32_t sigRef, uint32_t recvRef, uint32_t invoker, uint32_t supervised);
BytesT statHunt(uint32_t ref, uint32_t sigRef, uint32_t recvRef, uint32_t caller, uint32_t from,
                const std::string& name);
BytesT statTimeout(uint32_t owner, uint32_t ref, uint32_t sigRef, uint64_t remainNs, uint32_t state);

// A block of elements of elementSize, with one zero element behind them.
BytesT statBlock(uint32_t type, uint32_t elementSize, const std::vector<BytesT>& elements);
BytesT statNameBlock(uint32_t threadIndex, const std::string& name);
BytesT statRecvCtrlBlock(uint32_t threadIndex, uint32_t limitMs, uint32_t tmoRef, const std::vector<uint32_t>& numbers);
BytesT statRecvListBlock(uint32_t threadIndex, const std::vector<uint32_t>& sigRefs);
BytesT statEndBlock();

// Chunks of at most 800 data bytes, as signals 221 of the data length and
// overhead bytes (48 as the server sends them; 40 from older servers).
std::vector<BytesT> statChunks(const BytesT& block, uint32_t overhead = 48);

// Feeds the blocks' chunks in order; what the tool printed on stdout and
// whether its loop ended.
struct FedS {
  std::string out;
  bool ended;
};
FedS statFeed(const std::vector<BytesT>& blocks, const RuvoStatArgsS& args, uint32_t overhead = 48);
FedS statFeedChunks(const std::vector<BytesT>& chunks, const RuvoStatArgsS& args);

// Parsed options, the program name added.
RuvoStatArgsS statArgs(std::vector<std::string> words);
