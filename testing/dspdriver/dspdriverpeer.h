#pragma once
// The board's DSP side, played for brol's DSP manager: the DSP driver
// process "hdIntPrioMediumMsgProc" (a table of DSPs; it announces them
// (0x4701), registers them (0x4702) on cue and after a reset or load,
// decodes every command 0x4703 and acknowledges it after a delay unless
// told to withhold) and the DSP part of the hardware main process
// "hdCmpMainProc" (the DSP-device and module methods of the hardware remote
// call, 0x473D, 0x4706, 0x470A), whose rules join that peer's script.
// Every other signal to the driver is recorded; the wave player's start is
// answered as the test sets.

#include "testpeersprocess.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using DspPeerBytes = std::vector<uint8_t>;
using DspPeerClock = std::chrono::steady_clock;

struct DspPeerDspS {
  uint64_t handle = 0;
  uint8_t id = 0;  // what the DSP-device methods answer for the handle
  uint16_t slot = 0;  // 0 on the baseplate
  uint8_t moduleType = 0;
  uint64_t module = 0;  // 0 on the baseplate
  uint8_t localId = 0;
  uint32_t dspType = 0;
  uint16_t firmwareWord = 0x4000;
  // Registered channel counts by their offset in 0x4702.
  std::map<size_t, uint16_t> counts;
  bool registerOnAnnounce = true;
  bool registerAfterReset = true;  // also after a software load
  bool acknowledge = true;
  uint32_t ackDelayMs = 2;
  // What getDpiBufferInfo answers for the input (type 1) and output (type
  // 0) buffer: first address, length in words.
  uint16_t dpiInput[2] = {0x2000, 12};
  uint16_t dpiOutput[2] = {0x3000, 10};
};

// One command as the driver read it.
struct DspPeerCommandS {
  uint8_t dsp;
  uint64_t device;
  uint64_t token;
  uint16_t wordCount;
  uint16_t header;
  std::vector<uint16_t> words;  // as many as the word count says (at most 16)
  uint8_t highway0, slot0;      // time-slot entry 0
  uint32_t mode0;
  // The seven time-slot entries as highway << 8 | slot.
  std::vector<uint16_t> entries;
  uint16_t resourceId;
  DspPeerClock::time_point at;
  uint16_t opcode() const { return header >> 10; }
  uint16_t channel() const { return (header >> 4) & 63; }
};

// The DSP's memory as the memory commands (opcode 6) see it: a word never
// written reads as this.
uint16_t dsppeer__unwrittenWord(uint32_t address);

// What happened at the DSP side, in order: "announce <dsp>", "register
// <dsp>", "load <dsp>", "reset <dsp>", "ready", and "signal" for any other
// signal the driver got.
struct DspPeerEventS {
  std::string what;
  int dsp;
  DspPeerBytes bytes;  // the signal received or sent
  DspPeerClock::time_point at;
};

class DspDriverPeerC {
 public:
  explicit DspDriverPeerC(std::vector<DspPeerDspS> dsps);
  ~DspDriverPeerC();
  DspDriverPeerC(const DspDriverPeerC&) = delete;
  DspDriverPeerC& operator=(const DspDriverPeerC&) = delete;

  // The hardware main process's rules for the DSP side; with ports false
  // the port calls (service 0) are left to another rule.
  std::vector<TestPeerRuleS> hardwareRules(bool ports = true);
  // Opens the driver process; false when it could not be opened.
  bool start();
  void stop();

  // Cues: the driver sends 0x4701 of every DSP (as after 0x473D), 0x4702
  // of one, or a raw signal of its own to the DSP manager.
  void announce();
  void registerDsp(size_t index);
  void sendRaw(const DspPeerBytes& bytes);
  void setAcknowledge(size_t index, bool on);
  // The hardware main process answers each DSP-device or module call
  // after this long (0: at once).
  void setHardwareDelay(uint32_t ms);
  size_t hardwareCalls() const;
  void setRegisterOnAnnounce(size_t index, bool on);
  void setRegisterAfterReset(size_t index, bool on);
  // The wave player's start (0x470E) is answered with 0x4719 to its sender
  // after this long (default at once); below 0 it is never answered.
  void setWavePlayerAnswer(int delayMs);
  // Each FSK message (0x4735) is reported sent (0x4734, host order: port
  // reference at 8, channel at 12, status at 16) to its sender after this
  // long; below 0 (the default) never.
  void setFskSentAnswer(int delayMs, uint32_t status = 1);
  // Each recorder started (0x4710) feeds the wave player
  // "crWplWavePlayerProc" one block (0x4714) of 100 ms of an A-law tone
  // every 100 ms until the recorder's stop (0x4711), whose last block
  // 0x4715 ends the recording. Off by default.
  void setRecorderFeed(bool on);
  // A memory command of the DSP naming this address is answered with
  // class 1 (command error) in place of its acknowledgement.
  void setMemoryFault(size_t index, uint32_t address);
  uint16_t memoryWord(uint8_t dsp, uint32_t address) const;
  // The hardware side answers each software load with 0x470B (success at
  // +80) to the DSP monitor "crDspMonProc" after this long; below 0 (the
  // default) it does not answer.
  void setLoadAnswer(int delayMs, bool success);

  // Neither commands nor events are kept (their count still is): for a
  // run of millions of inputs, whose memory must not grow.
  void keepNothing();

  std::vector<DspPeerCommandS> commands() const;
  // How many commands came so far, without copying them.
  size_t commandCount() const;
  std::vector<DspPeerCommandS> commandsOf(uint8_t dsp) const;
  std::vector<DspPeerEventS> events() const;
  std::vector<DspPeerEventS> eventsOf(const std::string& what) const;
  // The default is patience for what must come on a loaded machine.
  bool waitFor(const std::function<bool()>& check, int limitMs = 30000) const;
  // Waits until the manager has no more commands for the DSPs: every
  // acknowledgement due is sent, and the manager, asked for its statistics
  // (0x6C51) behind them, sent no command before its answer. False when it
  // did not come to rest within limitMs.
  bool awaitQuiet(int limitMs = 30000);

  // 0x4702 of a DSP as the table says.
  DspPeerBytes registration(size_t index) const;

 private:
  struct CueS {
    enum { announce, registration, raw } kind;
    size_t index;
    DspPeerBytes bytes;
  };
  struct LaterS {
    DspPeerClock::time_point due;
    uint32_t to;  // 0: the process called toName
    DspPeerBytes bytes;
    const char* toName = "crDspMonProc";
  };
  // A recorder's stream: its DSP channel, the port and channel the wave
  // player knows it by.
  struct FeedS {
    uint16_t dspChannel, portRef, channel;
    DspPeerClock::time_point next;
    uint32_t samples;
  };
  struct AckS {
    DspPeerClock::time_point due;
    uint8_t dsp;
    uint64_t token;
  };

  void run();
  void cue(CueS cue);
  void onCommand(const uint8_t* signal, uint32_t size);
  // A read is acknowledged and answered with the word (class 18), a write
  // stored and acknowledged, at once.
  void onMemoryCommand(const DspPeerCommandS& command, const DspPeerDspS& dsp);
  void sendToManager(RuvoLibEndpoint* me, const DspPeerBytes& bytes);
  void answerLoad();
  DspPeerBytes hardwareCall(const uint8_t* signal, uint32_t size);
  void record(const std::string& what, int dsp, DspPeerBytes bytes);
  // A recorder's start or stop.
  void onRecorderSignal(uint32_t sigNo, const DspPeerBytes& bytes);
  // The blocks due by now, as signals to send.
  void feedBlocks(DspPeerClock::time_point now, std::vector<LaterS>& out);
  int indexOfHandle(uint64_t handle) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<DspPeerDspS> dsps_;
  std::deque<CueS> cues_;
  std::vector<AckS> acks_;
  std::vector<DspPeerBytes> replies_;
  std::map<std::pair<uint8_t, uint32_t>, uint16_t> memory_;
  std::map<size_t, uint32_t> memoryFaults_;
  std::vector<LaterS> later_;
  int wavePlayerAnswerMs_ = 0;
  bool recorderFeed_ = false;
  std::vector<FeedS> feeds_;
  // A DSP manager announced itself: the next send hunts it anew (a
  // restarted brol has a manager of its own).
  bool managerAnew_ = false;
  int fskSentMs_ = -1;
  uint32_t fskSentStatus_ = 1;
  int loadAnswerMs_ = -1;
  bool loadSuccess_ = false;
  bool keep_ = true;
  std::vector<DspPeerCommandS> commands_;
  size_t commandCount_ = 0;
  std::vector<DspPeerEventS> events_;
  std::thread thread_;
  bool stopping_ = false;
  int state_ = 0;  // 0 starting, 1 open, -1 failed
  uint32_t manager_ = 0;
  uint32_t hardwareDelayMs_ = 0;
  size_t hardwareCalls_ = 0;
  // Quiet rounds asked for and seen; the round whose question is out and
  // the command count when it went.
  uint64_t quietAsked_ = 0;
  uint64_t quietSeen_ = 0;
  uint64_t quietOut_ = 0;
  size_t quietFrom_ = 0;
};

// A central DSP on the baseplate (module type 0, DSP 0, local 0) with the
// channels the manager wants of it, tone bank included.
DspPeerDspS dsppeer__baseplateDsp(uint64_t handle);
// A DSP of module type 10 in a slot, loaded by the manager before it
// registers.
DspPeerDspS dsppeer__moduleDsp(uint64_t handle, uint8_t id, uint16_t slot);

// 0x4702 of a DSP.
DspPeerBytes dsppeer__registration(const DspPeerDspS& dsp);

// A reply or event 0x4704 of a DSP: reply code (class x 1024 + channel x
// 16), data words.
DspPeerBytes dsppeer__reply(uint8_t dspId, uint16_t replyCode, uint16_t data, uint16_t data2 = 0);

// Field helpers of the peer's signals (host order).
DspPeerBytes dsppeer__signal(uint32_t sigNo, size_t size);
template <typename T>
void dsppeer__put(DspPeerBytes& bytes, size_t offset, T value) {
  if (offset + sizeof value <= bytes.size()) std::memcpy(bytes.data() + offset, &value, sizeof value);
}
template <typename T>
T dsppeer__get(const DspPeerBytes& bytes, size_t offset) {
  T value{};
  if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}
