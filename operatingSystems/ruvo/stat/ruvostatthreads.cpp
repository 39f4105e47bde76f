#include "ruvostatthreads.h"

#include "ruvostatattas.h"
#include "ruvostatfilters.h"
#include "ruvostathunts.h"
#include "ruvostatprint.h"
#include "ruvostatsigs.h"
#include "ruvostattimos.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

enum : uint32_t {
  threadAtSpid = 32,
  threadAtTid = 40,
  threadAtModule = 48,
  threadAtType = 52,
  threadAtState = 53,
  threadAtName = 54,
  ownNameMax = 50,
  blockNameAt = 34,
  threadNameMax = 255,
  countLimit = 100000,  // counts from here on do not fit the attach column
};

struct SubBlocksS {
  RuvoStatBlockT recvCtrl, recvList, name;
};

RuvoStatBlockT threadBlock;
std::vector<SubBlocksS> subBlocks;  // by thread index from 0

// The sub-block slot of the thread the block names; null when none.
SubBlocksS* ownerOf(const RuvoStatBlockT& block) {
  const uint32_t index = ruvostatblock__word(block, ruvocliserstat__atThreadIndex);
  if (threadBlock.empty() || index < 1 || index > subBlocks.size()) return nullptr;
  return &subBlocks[index - 1];
}

bool attach(RuvoStatBlockT& block, RuvoStatBlockT SubBlocksS::*slot) {
  SubBlocksS* owner = ownerOf(block);
  if (owner == nullptr) return false;
  owner->*slot = std::move(block);
  block.clear();
  return true;
}

const char* typeAsString(uint8_t type) {
  switch (type) {
    case 'z': return "zombie";
    case 'c': return "osCore";
    case 'l': return "local ";
    case 'L': return "link  ";
    case 'r': return "remote";
    default: return "??????";
  }
}

const char* stateAsString(uint8_t state) {
  switch (state) {
    case 'R': return "run  ";
    case 'r': return "recv ";
    default: return "?????";
  }
}

std::string countText(uint32_t count, const char* tail) {
  return count >= countLimit ? std::string("XXXXX") + tail : std::to_string(count) + tail;
}

std::string threadName(const uint8_t* thread, const SubBlocksS& sub) {
  if (sub.name.size() > blockNameAt) {
    const size_t room = sub.name.size() - blockNameAt;
    return ruvostatblock__text(sub.name.data() + blockNameAt, std::min<size_t>(room, threadNameMax));
  }
  return ruvostatblock__text(thread + threadAtName, ownNameMax);
}

void printQueue(const RuvoStatBlockT& recvList, uint32_t queue) {
  ruvostatprint__("        Signal queue:");
  for (uint32_t position = 0; position < queue; ++position) {
    const uint8_t* queued = ruvostatblock__element(recvList, ruvocliserstat__queuedSize, position);
    const uint8_t* sig = ruvostatsigs__getData(ruvostatblock__u32(queued, 4));
    if (sig == nullptr) {
      ruvostatprint__("         [position:%04u      error in stat data", position);
      continue;
    }
    ruvostatprint__("         [position:%04u      sigNo:0x%08X   size:%5u   from:0x%08X]", position,
                    ruvostatblock__u32(sig, ruvostatsigs__atSigNo), ruvostatblock__u32(sig, ruvostatsigs__atSize),
                    ruvostatblock__u32(sig, ruvostatsigs__atSender));
  }
}

void printDetails(const RuvoStatArgsS& args, uint32_t spid, const SubBlocksS& sub, uint32_t queue) {
  const auto given = [&args](RuvoStatSlotE slot) { return args.slot[slot].count > 0; };
  struct GroupS {
    RuvoStatSlotE option;
    const char* title;
    uint32_t (*count)(uint32_t spid);
    void (*print)(uint32_t spid, uint32_t n);
  };
  static const GroupS groups[] = {
      {ruvostatargs__attach, "        Attach invoke:", ruvostatattas__getNoOfForSpidInvoker,
       ruvostatattas__printForSpidInvoker},
      {ruvostatargs__attach, "        Attach supervise:", ruvostatattas__getNoOfForSpidSupervise,
       ruvostatattas__printForSpidSupervise},
      {ruvostatargs__hunt, "        Pending hunts:", ruvostathunts__getNoOfForSpid, ruvostathunts__printForSpid},
      {ruvostatargs__timeout, "        Timer running:", ruvostattimos__getNoOfForSpid, ruvostattimos__printForSpid},
  };
  for (const GroupS& group : groups) {
    const uint32_t count = given(group.option) ? group.count(spid) : 0;
    if (count == 0) continue;
    ruvostatprint__("%s", group.title);
    for (uint32_t n = 0; n < count; ++n) group.print(spid, n);
  }
  if (given(ruvostatargs__filter)) ruvostatfilters__print(sub.recvCtrl.empty() ? nullptr : &sub.recvCtrl);
  if (given(ruvostatargs__queue) && queue != 0) printQueue(sub.recvList, queue);
}

// The thread's line in the muted dump.
void dumpThread(uint32_t index, const uint8_t* thread, const SubBlocksS& sub, uint32_t queue,
                const std::string& name) {
  const uint32_t spid = ruvostatblock__u32(thread, threadAtSpid);
  if (!sub.recvList.empty()) {
    ruvostatprint__X(" Thread[%5u] spid=0x%08X recvInQue=%4u", index, spid, queue);
  } else {
    ruvostatprint__X(" Thread[%5u] mNo=%2u spid=0x%08X tid=%5u recvInQue=%4u", index,
                     ruvostatblock__u32(thread, threadAtModule), spid, ruvostatblock__u32(thread, threadAtTid), 0u);
  }
  ruvostatprint__X(" name=%s\n", name.c_str());
  if (!sub.recvCtrl.empty()) {
    const uint32_t n = ruvostatfilters__count(sub.recvCtrl);
    for (uint32_t i = 0; i < n; ++i) ruvostatprint__X(" 0x%08X", ruvostatfilters__number(sub.recvCtrl, i));
    ruvostatprint__X("\n");
  }
  for (uint32_t i = 0; i < queue; ++i) {
    const uint8_t* queued = ruvostatblock__element(sub.recvList, ruvocliserstat__queuedSize, i);
    ruvostatprint__X("rRef=0x%08X sRef=0x%08X \n", ruvostatblock__u32(queued, 0), ruvostatblock__u32(queued, 4));
  }
}

}  // namespace

void ruvostatthreads__dataSet(RuvoStatBlockT block) {
  threadBlock = std::move(block);
  subBlocks.assign(ruvostatblock__count(threadBlock, ruvocliserstat__threadSize), SubBlocksS{});
}

bool ruvostatthreads__dataSetName(RuvoStatBlockT& block) { return attach(block, &SubBlocksS::name); }
bool ruvostatthreads__dataSetRecvCtrl(RuvoStatBlockT& block) { return attach(block, &SubBlocksS::recvCtrl); }
bool ruvostatthreads__dataSetRecv(RuvoStatBlockT& block) { return attach(block, &SubBlocksS::recvList); }

void ruvostatthreads__dataPrint(const RuvoStatArgsS& args) {
  const uint32_t count = ruvostatblock__count(threadBlock, ruvocliserstat__threadSize);
  ruvostatprint__X("Threads=%5u  mem=%6u\n", count, ruvostatblock__word(threadBlock, 0));
  ruvostatprint__("   PID spid       type    state  queue attach(f/t) hunt  tmo   name\n");
  const bool withCore = args.slot[ruvostatargs__extra].count > 0;
  const int width = static_cast<int>(ruvostatargs__nameWidth(args));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* thread = ruvostatblock__element(threadBlock, ruvocliserstat__threadSize, i);
    if (thread[threadAtType] == 'c' && !withCore) continue;
    const SubBlocksS& sub = subBlocks[i];
    const uint32_t spid = ruvostatblock__u32(thread, threadAtSpid);
    const std::string name = threadName(thread, sub);
    const std::string attachField = countText(ruvostatattas__getNoOfForSpidInvoker(spid), "/") +
                                    countText(ruvostatattas__getNoOfForSpidSupervise(spid), "");
    const uint32_t queue = ruvostatblock__count(sub.recvList, ruvocliserstat__queuedSize);
    ruvostatprint__("%6d 0x%08X %-7s %-6s %-5d %-11s %-5d %-5d %-*.*s", static_cast<int>(ruvostatblock__u32(thread, threadAtTid)),
                    spid, typeAsString(thread[threadAtType]), stateAsString(thread[threadAtState]), static_cast<int>(queue),
                    attachField.c_str(), static_cast<int>(ruvostathunts__getNoOfForSpid(spid)),
                    static_cast<int>(ruvostattimos__getNoOfForSpid(spid)), width, width, name.c_str());
    printDetails(args, spid, sub, queue);
    dumpThread(i + 1, thread, sub, queue, name);
  }
  ruvostatprint__X("\n");
}
