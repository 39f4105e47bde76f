#include "ruvostatargs.h"

#include <cstring>

namespace {

enum : int { parsed = 0, noWords = 1, refused = 2 };

struct OneWordOptionS {
  const char* text;
  RuvoStatSlotE slot;
};

const OneWordOptionS oneWordOptions[] = {
    {"-h", ruvostatargs__help},   {"-a", ruvostatargs__attach}, {"-f", ruvostatargs__filter},
    {"-H", ruvostatargs__hunt},   {"-q", ruvostatargs__queue},  {"-s", ruvostatargs__single},
    {"-T", ruvostatargs__timeout},
};

std::string cutTrailingBlanks(const char* word) {
  std::string text(word);
  const size_t end = text.find_last_not_of(" \t");
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Words first..first+n-1 go into the slot and count as used; false when the
// slot cannot keep them (an option repeated too often).
bool fill(RuvoStatArgsS& args, RuvoStatSlotE slotIndex, uint32_t first, uint32_t n) {
  RuvoStatSlotS& slot = args.slot[slotIndex];
  if (slot.words + n > ruvostatargs__maxSlotWords) return false;
  for (uint32_t i = first; i < first + n; ++i) {
    slot.word[slot.words++] = args.word[i];
    args.used[i] = 1;
  }
  ++slot.count;
  return true;
}

// One step of the first pass over word i; the words it consumed, 0 on failure.
uint32_t firstPassWord(RuvoStatArgsS& args, uint32_t i) {
  const std::string& word = args.word[i];
  const bool more = i + 1 < args.wordCount;
  if (word.compare(0, 2, "-+") == 0) {
    if (word == "-+") {
      args.slot[ruvostatargs__extra].value[0] = 1;
      return fill(args, ruvostatargs__extra, i, 1) ? 1 : 0;
    }
    if (word == "-+conn") return i + 2 < args.wordCount && fill(args, ruvostatargs__conn, i, 3) ? 3 : 0;
    return 1;  // left for the second pass
  }
  for (const OneWordOptionS& option : oneWordOptions) {
    if (word == option.text) return fill(args, option.slot, i, 1) ? 1 : 0;
  }
  if (word == "-l") return more && fill(args, ruvostatargs__length, i, 2) ? 2 : 0;
  return 0;
}

// With "-+": every word left over must be "-h" or "-test" and its word.
bool secondPass(RuvoStatArgsS& args) {
  for (uint32_t i = 1; i < args.wordCount; ++i) {
    if (args.used[i]) continue;
    const std::string& word = args.word[i];
    if (word == "-h") {
      if (!fill(args, ruvostatargs__help, i, 1)) return false;
    } else if (word == "-test" && i + 1 < args.wordCount) {
      if (!fill(args, ruvostatargs__test, i, 2)) return false;
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// Digits only, at least one; saturates instead of overflowing.
bool number(const std::string& text, uint32_t& value) {
  if (text.empty()) return false;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (n <= ruvostatargs__maxWidth) n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  value = n > ruvostatargs__maxWidth ? ruvostatargs__maxWidth : static_cast<uint32_t>(n);
  return true;
}

// Every "-l" value is checked; the last one gives the width, clamped.
bool nameWidth(RuvoStatArgsS& args) {
  RuvoStatSlotS& slot = args.slot[ruvostatargs__length];
  for (uint32_t i = 1; i < slot.words; i += 2) {
    uint32_t width = 0;
    if (!number(slot.word[i], width)) return false;
    slot.value[0] = width < ruvostatargs__minWidth ? ruvostatargs__minWidth : width;
  }
  return true;
}

int parse(RuvoStatArgsS& args, int argc, const char* const* argv) {
  if (argc <= 0) return noWords;
  if (static_cast<uint32_t>(argc) > ruvostatargs__maxWords) return refused;
  args.wordCount = static_cast<uint32_t>(argc);
  for (uint32_t i = 0; i < args.wordCount; ++i) args.word[i] = cutTrailingBlanks(argv[i]);
  args.used[0] = 1;
  for (uint32_t i = 1; i < args.wordCount;) {
    const uint32_t consumed = firstPassWord(args, i);
    if (consumed == 0) return refused;
    i += consumed;
  }
  if (args.slot[ruvostatargs__extra].count > 0 && !secondPass(args)) return refused;
  if (args.slot[ruvostatargs__help].count > 0) return refused;
  return nameWidth(args) ? parsed : refused;
}

}  // namespace

int ruvostatargs__main(RuvoStatArgsS& args, int argc, const char* const* argv) {
  void (*const hook)(const char*) = args.printHook;
  args = RuvoStatArgsS{};
  args.printHook = hook;
  const int result = parse(args, argc, argv);
  if (result == refused) print_help();
  return result;
}

uint32_t ruvostatargs__nameWidth(const RuvoStatArgsS& args) {
  const uint32_t width = args.slot[ruvostatargs__length].value[0];
  return width == 0 ? ruvostatargs__defaultWidth : width;
}
