#include "dspdriverpeer.h"
#include "testwait.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>

namespace {

const uint32_t hwRequest = 0xDE00;
const uint32_t hwAnswer = 0xDE01;
const uint32_t servicePort = 0;
const uint32_t serviceModule = 1;
const uint32_t serviceDspDevice = 4;
const uint32_t dspAdd = 0x4701;
const uint32_t dspRegister = 0x4702;
const uint32_t dspCommand = 0x4703;
const uint32_t dspReply = 0x4704;
const uint32_t dspReset = 0x4706;
const uint32_t dspLoad = 0x470A;
const uint32_t managerReady = 0x473D;
const uint32_t loadAnswer = 0x470B;
const size_t loadAnswerSize = 84;
const uint32_t wavePlayerStart = 0x470E;
const uint32_t wavePlayerStarted = 0x4719;
const size_t wavePlayerStartedSize = 12;
const uint32_t recorderStart = 0x4710;
const size_t recorderStartSize = 30;
const uint32_t recorderStop = 0x4711;
const size_t recorderStopChannelAt = 24;
const uint32_t spiData = 0x4714;
const uint32_t spiLastData = 0x4715;
const size_t spiDataHeadSize = 40;
const char wavePlayer[] = "crWplWavePlayerProc";
// An FSK message names its port reference and channel at 28 and 32; the
// sent report carries them at 8 and 12, the status at 16.
const uint32_t fskMessage = 0x4735;
const size_t fskMessagePortAt = 28;
const size_t fskMessageIdsEnd = 36;
const uint32_t fskSent = 0x4734;
const size_t fskSentSize = 20;
const uint32_t managerStatistics = 0x6C51;
const size_t statisticsRequestSize = 8;
const size_t addSize = 24;
const size_t registerSize = 100;
const size_t replySize = 40;
const size_t commandSize = 128;
const uint32_t pollMs = 5;
const uint64_t getDpiBufferInfo = 6;
const uint16_t memoryOpcode = 6;
const uint16_t classError = 1;
const uint16_t classWordRead = 18;

}  // namespace

DspPeerBytes dsppeer__signal(uint32_t sigNo, size_t size) {
  DspPeerBytes bytes(size, 0);
  dsppeer__put(bytes, 0, sigNo);
  return bytes;
}

DspPeerBytes dsppeer__reply(uint8_t dspId, uint16_t replyCode, uint16_t data, uint16_t data2) {
  DspPeerBytes bytes = dsppeer__signal(0x4704, 40);
  bytes[8] = dspId;
  dsppeer__put(bytes, 34, replyCode);
  dsppeer__put(bytes, 36, data);
  dsppeer__put(bytes, 38, data2);
  return bytes;
}

DspPeerDspS dsppeer__baseplateDsp(uint64_t handle) {
  DspPeerDspS dsp;
  dsp.handle = handle;
  // Offsets of 0x4702: tone generators, tone, dial tone, congestion tone
  // and dual tone detectors, party mixers, conferences, simple connects.
  dsp.counts = {{62, 21}, {56, 6}, {60, 4}, {86, 4}, {88, 2}, {52, 10}, {54, 4}, {48, 40}};
  return dsp;
}

DspPeerDspS dsppeer__moduleDsp(uint64_t handle, uint8_t id, uint16_t slot) {
  DspPeerDspS dsp;
  dsp.handle = handle;
  dsp.id = id;
  dsp.slot = slot;
  dsp.moduleType = 10;
  dsp.module = 0x5000 + slot;
  dsp.dspType = 1;
  dsp.registerOnAnnounce = false;
  dsp.counts = {{48, 8}};
  return dsp;
}

DspDriverPeerC::DspDriverPeerC(std::vector<DspPeerDspS> dsps) : dsps_(std::move(dsps)) {}

DspDriverPeerC::~DspDriverPeerC() { stop(); }

int DspDriverPeerC::indexOfHandle(uint64_t handle) const {
  for (size_t i = 0; i < dsps_.size(); ++i)
    if (dsps_[i].handle == handle) return static_cast<int>(i);
  return -1;
}

void DspDriverPeerC::record(const std::string& what, int dsp, DspPeerBytes bytes) {
  if (keep_) events_.push_back({what, dsp, std::move(bytes), DspPeerClock::now()});
  changed_.notify_all();
}

DspPeerBytes DspDriverPeerC::hardwareCall(const uint8_t* signal, uint32_t size) {
  DspPeerBytes request(signal, signal + size);
  DspPeerBytes answer = request;
  answer.resize(std::max<size_t>(answer.size(), 88), 0);
  dsppeer__put(answer, 0, hwAnswer);
  const uint32_t service = dsppeer__get<uint32_t>(request, 8);
  const uint64_t method = dsppeer__get<uint64_t>(request, 24);
  const uint64_t a1 = dsppeer__get<uint64_t>(request, 32);
  const uint64_t a2 = dsppeer__get<uint64_t>(request, 40);
  int64_t result = 0;
  uint32_t delayMs = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    delayMs = hardwareDelayMs_;
    ++hardwareCalls_;
    changed_.notify_all();
  }
  // A call that wants no answer gets none.
  if (request.size() > 12 && request[12] == 0) return {};
  if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  std::lock_guard<std::mutex> lock(mutex_);
  if (service == serviceDspDevice) {
    const int index = indexOfHandle(a1);
    if (index >= 0) {
      const DspPeerDspS& dsp = dsps_[index];
      switch (method) {
        case 0: result = dsp.id; break;
        case 1: result = dsp.slot; break;
        case 2: result = dsp.moduleType; break;
        case 3: result = static_cast<int64_t>(dsp.module); break;
        case getDpiBufferInfo: {
          const uint16_t* buffer = a2 == 1 ? dsp.dpiInput : dsp.dpiOutput;
          dsppeer__put<uint64_t>(answer, 48, buffer[0]);
          dsppeer__put<uint64_t>(answer, 56, buffer[1]);
          break;
        }
        default: break;
      }
    }
  } else if (service == serviceModule && method == 0) {
    for (const DspPeerDspS& dsp : dsps_)
      if (dsp.slot == a1 && dsp.id == a2) dsppeer__put(answer, 48, dsp.handle);
  } else if (service == serviceModule && method == 1) {
    for (const DspPeerDspS& dsp : dsps_)
      if (dsp.slot == a1 && dsp.localId == a2) dsppeer__put(answer, 48, dsp.handle);
  }
  dsppeer__put(answer, 16, result);
  return answer;
}

std::vector<TestPeerRuleS> DspDriverPeerC::hardwareRules(bool ports) {
  auto bytesOf = [](const uint8_t* signal, uint32_t size) { return DspPeerBytes(signal, signal + size); };
  // A reset and a load are kept under what; a DSP set to register again
  // after them does so.
  auto registerAgainAfter = [this, bytesOf](const char* what) {
    return [this, bytesOf, what](const uint8_t* signal, uint32_t size) {
      const DspPeerBytes bytes = bytesOf(signal, size);
      const int index = indexOfHandle(dsppeer__get<uint64_t>(bytes, 16));
      bool again = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        record(what, index, bytes);
        again = index >= 0 && dsps_[index].registerAfterReset;
      }
      if (again) registerDsp(static_cast<size_t>(index));
      if (std::strcmp(what, "load") == 0) answerLoad();
      return DspPeerBytes{};
    };
  };
  return {
      {hwRequest,
       [this, ports](const uint8_t* signal, uint32_t size) {
         if (!ports && size >= 12 && dsppeer__get<uint32_t>(DspPeerBytes(signal, signal + 12), 8) == servicePort)
           return DspPeerBytes{};
         return hardwareCall(signal, size);
       }},
      {managerReady,
       [this, bytesOf](const uint8_t* signal, uint32_t size) {
         {
           std::lock_guard<std::mutex> lock(mutex_);
           record("ready", -1, bytesOf(signal, size));
           managerAnew_ = true;
         }
         announce();
         return DspPeerBytes{};
       }},
      {dspReset, registerAgainAfter("reset")},
      {dspLoad, registerAgainAfter("load")},
  };
}

DspPeerBytes dsppeer__registration(const DspPeerDspS& dsp) {
  DspPeerBytes bytes = dsppeer__signal(dspRegister, registerSize);
  bytes[8] = dsp.id;
  bytes[9] = dsp.localId;
  dsppeer__put(bytes, 12, dsp.dspType);
  bytes[16] = dsp.moduleType;
  dsppeer__put<uint32_t>(bytes, 20, dsp.slot);
  dsppeer__put<uint16_t>(bytes, 34, 0x0305);
  dsppeer__put(bytes, 36, dsp.firmwareWord);
  dsppeer__put<uint16_t>(bytes, 38, 0x0102);
  for (const auto& count : dsp.counts) dsppeer__put(bytes, count.first, count.second);
  return bytes;
}

DspPeerBytes DspDriverPeerC::registration(size_t index) const { return dsppeer__registration(dsps_.at(index)); }

bool DspDriverPeerC::start() {
  thread_ = std::thread([this] { run(); });
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return state_ != 0; });
  return state_ == 1;
}

void DspDriverPeerC::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  if (thread_.joinable()) thread_.join();
}

void DspDriverPeerC::cue(CueS cue) {
  std::lock_guard<std::mutex> lock(mutex_);
  cues_.push_back(std::move(cue));
}

void DspDriverPeerC::announce() { cue({CueS::announce, 0, {}}); }

void DspDriverPeerC::registerDsp(size_t index) { cue({CueS::registration, index, {}}); }

void DspDriverPeerC::sendRaw(const DspPeerBytes& bytes) { cue({CueS::raw, 0, bytes}); }

void DspDriverPeerC::setAcknowledge(size_t index, bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  dsps_.at(index).acknowledge = on;
}

void DspDriverPeerC::setHardwareDelay(uint32_t ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  hardwareDelayMs_ = ms;
}

size_t DspDriverPeerC::hardwareCalls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return hardwareCalls_;
}

void DspDriverPeerC::setRegisterOnAnnounce(size_t index, bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  dsps_.at(index).registerOnAnnounce = on;
}

void DspDriverPeerC::setRegisterAfterReset(size_t index, bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  dsps_.at(index).registerAfterReset = on;
}

void DspDriverPeerC::setLoadAnswer(int delayMs, bool success) {
  std::lock_guard<std::mutex> lock(mutex_);
  loadAnswerMs_ = delayMs;
  loadSuccess_ = success;
}

void DspDriverPeerC::answerLoad() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (loadAnswerMs_ < 0) return;
  DspPeerBytes answer = dsppeer__signal(loadAnswer, loadAnswerSize);
  answer[80] = loadSuccess_ ? 1 : 0;
  later_.push_back({DspPeerClock::now() + std::chrono::milliseconds(loadAnswerMs_), 0, answer});
}

void DspDriverPeerC::setFskSentAnswer(int delayMs, uint32_t status) {
  std::lock_guard<std::mutex> lock(mutex_);
  fskSentMs_ = delayMs;
  fskSentStatus_ = status;
}

void DspDriverPeerC::setRecorderFeed(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  recorderFeed_ = on;
}

void DspDriverPeerC::onRecorderSignal(uint32_t sigNo, const DspPeerBytes& bytes) {
  if (!recorderFeed_) return;
  if (sigNo == recorderStart && bytes.size() >= recorderStartSize)
    feeds_.push_back({dsppeer__get<uint16_t>(bytes, 28), dsppeer__get<uint16_t>(bytes, 24),
                      dsppeer__get<uint16_t>(bytes, 26), DspPeerClock::now(), 0});
  if (sigNo != recorderStop || bytes.size() < recorderStopChannelAt + 2) return;
  const uint16_t dspChannel = dsppeer__get<uint16_t>(bytes, recorderStopChannelAt);
  for (auto feed = feeds_.begin(); feed != feeds_.end();) {
    if (feed->dspChannel != dspChannel) {
      ++feed;
      continue;
    }
    DspPeerBytes last = dsppeer__signal(spiLastData, spiDataHeadSize);
    dsppeer__put(last, 24, feed->portRef);
    dsppeer__put(last, 26, feed->channel);
    later_.push_back({DspPeerClock::now(), 0, last, wavePlayer});
    feed = feeds_.erase(feed);
  }
}

void DspDriverPeerC::feedBlocks(DspPeerClock::time_point now, std::vector<LaterS>& out) {
  const uint32_t blockSamples = 800;  // 100 ms at 8000 samples per second
  for (FeedS& feed : feeds_) {
    while (feed.next <= now) {
      DspPeerBytes block = dsppeer__signal(spiData, spiDataHeadSize + blockSamples);
      dsppeer__put(block, 24, feed.portRef);
      dsppeer__put(block, 26, feed.channel);
      dsppeer__put(block, 32, blockSamples);
      // A 500 Hz tone, A-law coded: sixteen samples a period.
      for (uint32_t i = 0; i < blockSamples; ++i, ++feed.samples) {
        const uint32_t phase = feed.samples % 16;
        block[spiDataHeadSize + i] = phase < 8 ? 0xA5 : 0x25;
      }
      out.push_back({now, 0, block, wavePlayer});
      feed.next += std::chrono::milliseconds(100);
    }
  }
}

void DspDriverPeerC::setWavePlayerAnswer(int delayMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  wavePlayerAnswerMs_ = delayMs;
}

void DspDriverPeerC::sendToManager(RuvoLibEndpoint* me, const DspPeerBytes& bytes) {
  if (manager_ == 0) manager_ = testpeers__hunt(me, "crDspManProc", testwait__patienceMs);
  if (manager_ == 0 || bytes.size() < 4) return;
  testpeers__send(me, manager_, dsppeer__get<uint32_t>(bytes, 0), static_cast<uint32_t>(bytes.size()),
                  {bytes.begin() + 4, bytes.end()});
}

void DspDriverPeerC::onCommand(const uint8_t* signal, uint32_t size) {
  const DspPeerBytes bytes(signal, signal + size);
  DspPeerCommandS command{};
  command.dsp = bytes.size() > 8 ? bytes[8] : 0;
  command.device = dsppeer__get<uint64_t>(bytes, 16);
  command.token = dsppeer__get<uint64_t>(bytes, 24);
  command.wordCount = dsppeer__get<uint16_t>(bytes, 32);
  command.header = dsppeer__get<uint16_t>(bytes, 34);
  for (uint16_t i = 0; i < command.wordCount && i < 16; ++i)
    command.words.push_back(dsppeer__get<uint16_t>(bytes, 36 + 2 * i));
  command.highway0 = bytes.size() > 69 ? bytes[68] : 0;
  command.slot0 = bytes.size() > 69 ? bytes[69] : 0;
  command.mode0 = ntohl(dsppeer__get<uint32_t>(bytes, 72));
  for (size_t entry = 68; entry + 2 <= bytes.size() && entry < 68 + 7 * 8; entry += 8)
    command.entries.push_back(static_cast<uint16_t>(bytes[entry] << 8 | bytes[entry + 1]));
  command.resourceId = dsppeer__get<uint16_t>(bytes, 124);
  command.at = DspPeerClock::now();
  std::lock_guard<std::mutex> lock(mutex_);
  if (keep_) commands_.push_back(command);
  ++commandCount_;
  changed_.notify_all();
  const int index = indexOfHandle(command.device);
  if (size < commandSize || index < 0 || !dsps_[index].acknowledge) return;
  if (command.opcode() == memoryOpcode) {
    onMemoryCommand(command, dsps_[index]);
    return;
  }
  acks_.push_back({DspPeerClock::now() + std::chrono::milliseconds(dsps_[index].ackDelayMs), command.dsp, command.token});
}

uint16_t dsppeer__unwrittenWord(uint32_t address) { return static_cast<uint16_t>(address ^ 0xA5A5); }

void DspDriverPeerC::onMemoryCommand(const DspPeerCommandS& command, const DspPeerDspS& dsp) {
  if (command.words.size() < 4) return;
  const bool write = command.words[0] == 1;
  const uint32_t address = static_cast<uint32_t>(command.words[2]) << 16 | command.words[3];
  const auto fault = memoryFaults_.find(static_cast<size_t>(indexOfHandle(dsp.handle)));
  DspPeerBytes ack = dsppeer__reply(command.dsp, 0, 0);
  dsppeer__put(ack, 24, command.token);
  const uint16_t count = write ? static_cast<uint16_t>(command.words.size() - 4) : 1;
  if (fault != memoryFaults_.end() && fault->second >= address && fault->second < address + count) {
    dsppeer__put<uint16_t>(ack, 34, classError << 10);
    replies_.push_back(ack);
    return;
  }
  replies_.push_back(ack);
  if (write) {
    for (uint16_t i = 0; i < count; ++i) memory_[{command.dsp, address + i}] = command.words[4 + i];
    return;
  }
  const auto stored = memory_.find({command.dsp, address});
  const uint16_t word = stored != memory_.end() ? stored->second : dsppeer__unwrittenWord(address);
  replies_.push_back(dsppeer__reply(command.dsp, classWordRead << 10, 0, word));
}

void DspDriverPeerC::setMemoryFault(size_t index, uint32_t address) {
  std::lock_guard<std::mutex> lock(mutex_);
  memoryFaults_[index] = address;
}

uint16_t DspDriverPeerC::memoryWord(uint8_t dsp, uint32_t address) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto stored = memory_.find({dsp, address});
  return stored != memory_.end() ? stored->second : dsppeer__unwrittenWord(address);
}

void DspDriverPeerC::run() {
  RuvoLibEndpoint* me = testpeers__open("hdIntPrioMediumMsgProc");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = me != nullptr ? 1 : -1;
    changed_.notify_all();
  }
  if (me == nullptr) return;
  for (;;) {
    void* signal = nullptr;
    const int size = ruvo__receive_w_tmo(me, &signal, pollMs, nullptr);
    if (signal != nullptr) {
      if (testpeers__sigNo(signal) == dspCommand) {
        if (manager_ == 0) manager_ = ruvo__sender(me, &signal);
        onCommand(static_cast<const uint8_t*>(signal), static_cast<uint32_t>(size));
      } else if (testpeers__sigNo(signal) == managerStatistics) {
        // The manager answers in its turn: a command it still had would
        // have come before this answer.
        std::lock_guard<std::mutex> lock(mutex_);
        if (quietOut_ != 0 && commandCount_ == quietFrom_) quietSeen_ = quietOut_;
        quietOut_ = 0;
        changed_.notify_all();
      } else {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto* bytes = static_cast<const uint8_t*>(signal);
        record("signal", -1, DspPeerBytes(bytes, bytes + size));
        onRecorderSignal(testpeers__sigNo(signal), DspPeerBytes(bytes, bytes + size));
        if (testpeers__sigNo(signal) == wavePlayerStart && wavePlayerAnswerMs_ >= 0)
          later_.push_back({DspPeerClock::now() + std::chrono::milliseconds(wavePlayerAnswerMs_),
                            ruvo__sender(me, &signal), dsppeer__signal(wavePlayerStarted, wavePlayerStartedSize)});
        if (testpeers__sigNo(signal) == fskMessage && fskSentMs_ >= 0 && size >= int(fskMessageIdsEnd)) {
          const DspPeerBytes message(bytes, bytes + size);
          DspPeerBytes sent = dsppeer__signal(fskSent, fskSentSize);
          dsppeer__put(sent, 8, dsppeer__get<uint32_t>(message, fskMessagePortAt));
          dsppeer__put(sent, 12, dsppeer__get<uint32_t>(message, fskMessagePortAt + 4));
          dsppeer__put(sent, 16, fskSentStatus_);
          later_.push_back({DspPeerClock::now() + std::chrono::milliseconds(fskSentMs_), ruvo__sender(me, &signal), sent});
        }
      }
      testpeers__free(me, signal);
    } else if (size < 0) {
      break;
    }
    std::vector<DspPeerBytes> out;
    std::vector<LaterS> direct;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      const auto now = DspPeerClock::now();
      if (managerAnew_) manager_ = 0;
      managerAnew_ = false;
      feedBlocks(now, direct);
      out.swap(replies_);
      for (auto later = later_.begin(); later != later_.end();) {
        if (later->due > now) {
          ++later;
          continue;
        }
        direct.push_back(std::move(*later));
        later = later_.erase(later);
      }
      for (auto ack = acks_.begin(); ack != acks_.end();) {
        if (ack->due > now) {
          ++ack;
          continue;
        }
        DspPeerBytes reply = dsppeer__signal(dspReply, replySize);
        reply[8] = ack->dsp;
        dsppeer__put(reply, 24, ack->token);
        out.push_back(reply);
        ack = acks_.erase(ack);
      }
      while (!cues_.empty()) {
        CueS next = std::move(cues_.front());
        cues_.pop_front();
        if (next.kind == CueS::raw) {
          out.push_back(next.bytes);
        } else if (next.kind == CueS::registration) {
          out.push_back(registration(next.index));
          record("register", static_cast<int>(next.index), out.back());
        } else {
          for (size_t i = 0; i < dsps_.size(); ++i) {
            DspPeerBytes add = dsppeer__signal(dspAdd, addSize);
            dsppeer__put(add, 16, dsps_[i].handle);
            out.push_back(add);
            record("announce", static_cast<int>(i), add);
          }
          for (size_t i = 0; i < dsps_.size(); ++i) {
            if (!dsps_[i].registerOnAnnounce) continue;
            out.push_back(registration(i));
            record("register", static_cast<int>(i), out.back());
          }
        }
      }
      if (quietAsked_ > quietSeen_ && quietOut_ == 0 && acks_.empty()) {
        out.push_back(dsppeer__signal(managerStatistics, statisticsRequestSize));
        quietOut_ = quietAsked_;
        quietFrom_ = commandCount_;
      }
    }
    for (const DspPeerBytes& bytes : out) sendToManager(me, bytes);
    for (const LaterS& later : direct)
      testpeers__send(me, later.to != 0 ? later.to : testpeers__hunt(me, later.toName, 1000),
                      dsppeer__get<uint32_t>(later.bytes, 0), static_cast<uint32_t>(later.bytes.size()),
                      {later.bytes.begin() + 4, later.bytes.end()});
  }
  ruvo__close(me);
}

bool DspDriverPeerC::awaitQuiet(int limitMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  const uint64_t round = ++quietAsked_;
  return changed_.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return quietSeen_ >= round; });
}

void DspDriverPeerC::keepNothing() {
  std::lock_guard<std::mutex> lock(mutex_);
  keep_ = false;
}

std::vector<DspPeerCommandS> DspDriverPeerC::commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

size_t DspDriverPeerC::commandCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commandCount_;
}

std::vector<DspPeerCommandS> DspDriverPeerC::commandsOf(uint8_t dsp) const {
  std::vector<DspPeerCommandS> out;
  for (const DspPeerCommandS& command : commands())
    if (command.dsp == dsp) out.push_back(command);
  return out;
}

std::vector<DspPeerEventS> DspDriverPeerC::events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

std::vector<DspPeerEventS> DspDriverPeerC::eventsOf(const std::string& what) const {
  std::vector<DspPeerEventS> out;
  for (const DspPeerEventS& event : events())
    if (event.what == what) out.push_back(event);
  return out;
}

bool DspDriverPeerC::waitFor(const std::function<bool()>& check, int limitMs) const {
  const auto deadline = DspPeerClock::now() + std::chrono::milliseconds(limitMs);
  while (!check()) {
    if (DspPeerClock::now() > deadline) return check();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
