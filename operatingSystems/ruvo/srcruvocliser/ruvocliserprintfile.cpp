// The print-channel file: reading it into new print data for all threads, and
// the default file written when it is missing.

#include "ruvocliserprint.h"
#include "ruvocliserthread.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t lineBufferSize = 400;
constexpr size_t maxLineLength = 256;
constexpr const char* separators = " \t\a\n\r";

bool firstRead = true;

std::vector<char*> splitWords(char* line) {
  std::vector<char*> words;
  char* rest = nullptr;
  for (char* word = strtok_r(line, separators, &rest); word; word = strtok_r(nullptr, separators, &rest)) {
    words.push_back(word);
  }
  return words;
}

// Changes the flags by one word; false for an unknown word.
bool applyWord(uint16_t& flags, const char* word) {
  static const struct {
    const char* word;
    uint16_t bit;
  } bits[] = {{"stdout", ruvocliserprint__flagStdout},
              {"func", ruvocliserprint__flagFunc},
              {"file", ruvocliserprint__flagFile},
              {"syslog", ruvocliserprint__flagSyslog}};
  if (std::strcmp(word, "off") == 0) {
    flags &= 0xFF00;
    return true;
  }
  for (const auto& entry : bits) {
    if (std::strcmp(word, entry.word) == 0) {
      flags |= entry.bit;
      return true;
    }
  }
  return false;
}

void reportWrongToken(const char* word, int lineNo, const char* fileName) {
  RUVOCLISERPRINT(ruvocliserprint__channelNotice, "wrong token %s : error line %i in config file %s", word, lineNo,
                  fileName);
}

void applyHexChannel(ruvocliserprint__Data& data, const std::vector<char*>& words, int lineNo,
                     const char* fileName) {
  const unsigned long channel = std::strtoul(words[1], nullptr, 16);
  if (channel < 0x01 || channel > 0xFE) {
    RUVOCLISERPRINT(ruvocliserprint__channelNotice, "wrong value %lu : error line %i in config file %s", channel,
                    lineNo, fileName);
    return;
  }
  uint16_t& flags = data.flags[channel];
  for (size_t i = 2; i < words.size(); ++i) {
    if (!applyWord(flags, words[i])) reportWrongToken(words[i], lineNo, fileName);
  }
  if ((flags & 0xFF) == 0) reportWrongToken("", lineNo, fileName);
}

void applyChannelList(ruvocliserprint__Data& data, const std::vector<char*>& words, int lineNo,
                      const char* fileName) {
  for (size_t i = 2; i < words.size(); ++i) {
    bool known = true;
    for (const char* c = words[1]; *c; ++c) known = applyWord(data.flags[uint8_t(*c)], words[i]);
    if (!known) reportWrongToken(words[i], lineNo, fileName);
  }
}

}  // namespace

void ruvocliserprint__read_ConfigFile(const char* whoAmI, FILE* file, const char* fileName) {
  if (firstRead) {
    firstRead = false;
    RUVOCLISERPRINT(ruvocliserprint__channelNotice, "%s: read config file %s", whoAmI, fileName);
  }
  ruvocliserprint__Data data;
  std::memset(&data, 0, sizeof data);
  for (int channel : {0xFF, int('F'), int('f')}) data.flags[channel] = ruvocliserprint__flagSyslog;

  char line[lineBufferSize];
  int lineNo = 0;
  while (std::fgets(line, sizeof line, file)) {
    ++lineNo;
    if (std::strlen(line) > maxLineLength) {
      RUVOCLISERPRINT(ruvocliserprint__channelNotice, "wrong config file %s line %i - max line length 256 bytes",
                      fileName, lineNo);
      return;
    }
    const std::vector<char*> words = splitWords(line);
    if (words.empty() || words[0][0] == '#' || std::strcmp(words[0], "print") != 0) continue;
    if (words.size() < 2) {
      RUVOCLISERPRINT(ruvocliserprint__channelNotice, "missing string : error line %i in config file %s", lineNo,
                      fileName);
    } else if (std::strncmp(words[1], "0x", 2) == 0) {
      applyHexChannel(data, words, lineNo, fileName);
    } else {
      applyChannelList(data, words, lineNo, fileName);
    }
  }
  ruvocliserprint__setFunctions(&data);
  ruvocliserthread__updateRequestNewPrintData(&data);
}

void ruvocliserprint__writeConfigFile(char kind, FILE* file) {
  std::fputs(
      "# \n"
      "# print to file - see in directory logs\n"
      "# print to syslog \n"
      "# there are they print channels 1 to 0xFE - you cannot use 0 or 0xFF \n"
      "# \n"
      "# examples:\n"
      "# print i syslog\n"
      "# print E file\n"
      "# print 0xFE file syslog \n",
      file);
  std::fputs(kind == 'S' ? "print def syslog\n" : "print DEF syslog func\n", file);
  std::fputs(
      "print 0xFE file\n"
      "print 0xFE file syslog \n"
      "\n",
      file);
}
