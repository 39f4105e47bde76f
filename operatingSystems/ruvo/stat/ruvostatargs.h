#pragma once
// The parsed command line of the status tool: a table of its words and one
// slot per option with the words the option consumed.

#include <cstdint>
#include <string>

enum : uint32_t {
  ruvostatargs__maxWords = 48,      // words the table holds, program name included
  ruvostatargs__slotCount = 12,
  ruvostatargs__maxSlotWords = 12,  // words one slot keeps over all repeats
  ruvostatargs__defaultWidth = 18,
  ruvostatargs__minWidth = 5,
  ruvostatargs__maxWidth = 256,
};

// Option slots.
enum RuvoStatSlotE : uint32_t {
  ruvostatargs__help = 0,       // "-h"
  ruvostatargs__extra = 1,      // "-+": extra options, kernel core rows
  ruvostatargs__conn = 2,       // "-+conn" address port: kept, changes nothing
  ruvostatargs__test = 3,       // "-test" word
  ruvostatargs__attach = 5,     // "-a"
  ruvostatargs__filter = 6,     // "-f"
  ruvostatargs__hunt = 7,       // "-H"
  ruvostatargs__queue = 8,      // "-q"
  ruvostatargs__single = 9,     // "-s": changes nothing
  ruvostatargs__timeout = 10,   // "-T"
  ruvostatargs__length = 11,    // "-l" number
};

struct RuvoStatSlotS {
  uint32_t count;     // times the option was given
  uint32_t value[2];  // extra: value[0] switch; length: value[0] name width
  uint32_t words;
  std::string word[ruvostatargs__maxSlotWords];
};

struct RuvoStatArgsS {
  void (*printHook)(const char*);
  uint32_t wordCount;
  uint32_t used[ruvostatargs__maxWords];
  std::string word[ruvostatargs__maxWords];  // trailing blanks and tabs cut
  RuvoStatSlotS slot[ruvostatargs__slotCount];
};

// Parses argv into args (cleared before). 0 when the query may run; any
// other value after an option error or "-h", which print the help (no words
// at all fail without it).
int ruvostatargs__main(RuvoStatArgsS& args, int argc, const char* const* argv);

// Width of the name column.
uint32_t ruvostatargs__nameWidth(const RuvoStatArgsS& args);

// The usage box, on standard error.
void print_help();
