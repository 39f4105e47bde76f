#pragma once
// Commands that the tests send to the process threads of the test program;
// each is answered to its sender with the command's number | 0x80 and a text.
// Arguments and answers are zero-terminated texts behind the number.

#include <cstdint>

namespace oseltp {

enum : uint32_t {
  cmdEcho = 0x7A01,      // -> "sender=<tid> name=<sender's name here>"
  cmdInfo = 0x7A02,      // "<thread name>" -> "tid= type= prio= stack= term=" or "none"
  cmdFilter = 0x7A03,    // "<delay ms> <count> <first>": filtered receives, then the rest
                         // -> "F<num>/<seq> ... R<num>/<seq> ..."
  cmdHunt = 0x7A04,      // "<delay ms> <limit ms, -1 none> <name>" -> "tid=<tid> name=<name here>"
  cmdAttach = 0x7A05,    // "<name>" -> "ref=<reference>"; later attachEnded to the commander
  cmdWait = 0x7A06,      // "<limit ms> <number>" -> "got=<number in hex>" or "got=none"
  cmdSendToZero = 0x7A07,  // -> "result=<send result> kept=<1 when the buffer stayed>"
  cmdPrio = 0x7A08,      // "<priority>" -> "old=<previous> now=<record's>"
  cmdCreate = 0x7A09,    // "<name>": a dynamic command thread -> "tid=<its thread id>"
  cmdCancel = 0x7A0A,    // "<name>": osel_cancelDynamicThread -> "result=<result>"
  cmdSleep = 0x7A0B,     // "<ms>": busy without receiving -> "slept"
  attachSignal = 0x7A85,
  attachEnded = 0x7A86,
};

inline uint32_t replyTo(uint32_t command) { return command | 0x80; }

}  // namespace oseltp
