#include "support/statblocks.h"

#include "ruvostatattas.h"
#include "ruvostathunts.h"
#include "ruvostatmodules.h"
#include "ruvostatquery.h"
#include "ruvostatsigs.h"
#include "ruvostatthreads.h"
#include "ruvostattimos.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void put32(BytesT& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
void put64(BytesT& bytes, size_t at, uint64_t value) { std::memcpy(bytes.data() + at, &value, 8); }
void putText(BytesT& bytes, size_t at, const std::string& text) { std::memcpy(bytes.data() + at, text.data(), text.size()); }

BytesT head(uint32_t total, uint32_t type, uint32_t headSize, uint32_t elementSize, uint32_t index, uint32_t count) {
  BytesT bytes(total, 0);
  put32(bytes, 0, total);
  put32(bytes, 4, type);
  put32(bytes, 8, headSize);
  put32(bytes, 12, elementSize);
  put32(bytes, 24, index);
  put32(bytes, 28, count);
  return bytes;
}

}  // namespace

BytesT statThread(uint32_t spid, uint32_t tid, char type, char state, const std::string& name) {
  BytesT bytes(104, 0);
  const bool inRecord = name.size() + 1 < 47;
  put32(bytes, 0, inRecord ? 1 : 0);
  put32(bytes, 32, spid);
  put32(bytes, 36, 1);
  put32(bytes, 40, tid);
  put32(bytes, 48, 0x1001);
  bytes[52] = static_cast<uint8_t>(type);
  bytes[53] = static_cast<uint8_t>(state);
  if (inRecord) putText(bytes, 54, name);
  return bytes;
}

BytesT statSignal(uint32_t serId, uint32_t sender, uint32_t sigNo, uint32_t size) {
  BytesT bytes(64, 0);
  put32(bytes, 0, serId);
  put32(bytes, 4, 5);
  put32(bytes, 16, sender);
  put32(bytes, 36, sigNo);
  put32(bytes, 40, size);
  return bytes;
}

BytesT statAttach(uint32_t ref, uint32_t sigRef, uint32_t recvRef, uint32_t invoker, uint32_t supervised) {
  BytesT bytes(20, 0);
  put32(bytes, 0, ref);
  put32(bytes, 4, sigRef);
  put32(bytes, 8, recvRef);
  put32(bytes, 12, invoker);
  put32(bytes, 16, supervised);
  return bytes;
}

BytesT statHunt(uint32_t ref, uint32_t sigRef, uint32_t recvRef, uint32_t caller, uint32_t from,
                const std::string& name) {
  BytesT bytes(284, 0);
  put32(bytes, 0, ref);
  put32(bytes, 4, sigRef);
  put32(bytes, 8, recvRef);
  put32(bytes, 16, caller);
  put32(bytes, 20, from);
  putText(bytes, 24, name);
  return bytes;
}

BytesT statTimeout(uint32_t owner, uint32_t ref, uint32_t sigRef, uint64_t remainNs, uint32_t state) {
  BytesT bytes(48, 0);
  put32(bytes, 0, owner);
  put32(bytes, 4, ref);
  put32(bytes, 8, sigRef);
  put32(bytes, 16, 1000);
  put64(bytes, 32, remainNs);
  put32(bytes, 40, state);
  return bytes;
}

BytesT statBlock(uint32_t type, uint32_t elementSize, const std::vector<BytesT>& elements) {
  const uint32_t count = static_cast<uint32_t>(elements.size());
  const bool sized = type == 20 || type == 30 || type == 50 || type == 60;
  BytesT bytes = head(32 + (count + 1) * elementSize, type, sized ? 32 + elementSize : 0, sized ? elementSize : 0, 0,
                      count);
  for (uint32_t i = 0; i < count; ++i) std::memcpy(bytes.data() + 32 + i * elementSize, elements[i].data(), elementSize);
  return bytes;
}

BytesT statNameBlock(uint32_t threadIndex, const std::string& name) {
  const uint32_t length = static_cast<uint32_t>(name.size() + 1);
  BytesT bytes = head(36 + length, 91, 36, 1, threadIndex, 1);
  bytes[32] = static_cast<uint8_t>(length);
  bytes[33] = static_cast<uint8_t>(length >> 8);
  putText(bytes, 34, name);
  return bytes;
}

BytesT statRecvCtrlBlock(uint32_t threadIndex, uint32_t limitMs, uint32_t tmoRef, const std::vector<uint32_t>& numbers) {
  const uint32_t count = static_cast<uint32_t>(numbers.size());
  BytesT bytes = head(44 + 4 * count, 92, 44, 4, threadIndex, count);
  put32(bytes, 32, limitMs);
  put32(bytes, 36, tmoRef);
  for (uint32_t i = 0; i < count; ++i) put32(bytes, 40 + 4 * i, numbers[i]);
  return bytes;
}

BytesT statRecvListBlock(uint32_t threadIndex, const std::vector<uint32_t>& sigRefs) {
  const uint32_t count = static_cast<uint32_t>(sigRefs.size());
  BytesT bytes = head(32 + (count + 1) * 48, 93, 80, 48, threadIndex, count);
  for (uint32_t i = 0; i < count; ++i) {
    put32(bytes, 32 + 48 * i, 0x500 + i);
    put32(bytes, 32 + 48 * i + 4, sigRefs[i]);
  }
  return bytes;
}

BytesT statEndBlock() { return head(32, 99, 0, 0, 0, 0); }

std::vector<BytesT> statChunks(const BytesT& block, uint32_t overhead) {
  std::vector<BytesT> chunks;
  for (size_t offset = 0; offset < block.size(); offset += 800) {
    const uint32_t length = static_cast<uint32_t>(std::min<size_t>(800, block.size() - offset));
    BytesT chunk(overhead + length, 0);
    put32(chunk, 0, 221);
    put32(chunk, 4, offset + length < block.size() ? 0x33445501 : 0x33445502);
    std::memcpy(chunk.data() + 8, block.data(), 32);
    put32(chunk, 24, static_cast<uint32_t>(offset));
    put32(chunk, 28, length);
    std::memcpy(chunk.data() + 40, block.data() + offset, length);
    chunks.push_back(chunk);
  }
  return chunks;
}

FedS statFeedChunks(const std::vector<BytesT>& chunks, const RuvoStatArgsS& args) {
  // Every feed starts without blocks of an earlier one.
  ruvostatmodules__dataSet({});
  ruvostatrecvs__dataSet({});
  ruvostatsigs__dataSet({});
  ruvostattimos__dataSet({});
  ruvostatattas__dataSet({});
  ruvostathunts__dataSet({});
  ruvostatthreads__dataSet({});
  FedS fed{"", false};
  testing::internal::CaptureStdout();
  for (const BytesT& chunk : chunks) {
    fed.ended = ruvostatquery__signal(chunk.data(), static_cast<uint32_t>(chunk.size()), args);
    if (fed.ended) break;
  }
  fflush(stdout);
  fed.out = testing::internal::GetCapturedStdout();
  return fed;
}

FedS statFeed(const std::vector<BytesT>& blocks, const RuvoStatArgsS& args, uint32_t overhead) {
  std::vector<BytesT> chunks;
  for (const BytesT& block : blocks) {
    for (BytesT& chunk : statChunks(block, overhead)) chunks.push_back(std::move(chunk));
  }
  return statFeedChunks(chunks, args);
}

RuvoStatArgsS statArgs(std::vector<std::string> words) {
  words.insert(words.begin(), "ruvostat");
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  RuvoStatArgsS args{};
  EXPECT_EQ(ruvostatargs__main(args, static_cast<int>(argv.size()), argv.data()), 0);
  return args;
}
