#include "ruvocliserconsole.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ruvocliserconsole_test {

std::vector<std::string> ran;
void workShow() { ran.push_back("sdbase show"); }
void workSdsShow() { ran.push_back("sds show"); }
void workDeep() { ran.push_back("a bbbb cc"); }
void workExit() { ran.push_back("exit"); }

struct Answer {
  void* ref;
  int kind;
  std::string text;
};
std::vector<Answer> answers;

void output(void* ref, uint8_t kind, const char* fmt, va_list args) {
  char text[200];
  std::vsnprintf(text, sizeof text, fmt, args);
  answers.push_back({ref, kind, text});
}

void registerCommands() {
  ruvoc_con__Node* sdbase = ruvoc_con__setLevel(nullptr, "sdbase", workShow, nullptr);
  ruvoc_con__setLevel(sdbase, "show", workShow, nullptr);
  ruvoc_con__setLevel(ruvoc_con__setLevel(nullptr, "sds", nullptr, nullptr), "show", workSdsShow, nullptr);
  ruvoc_con__Node* a = ruvoc_con__setLevel(nullptr, "a", nullptr, nullptr);
  ruvoc_con__setLevel(ruvoc_con__setLevel(a, "bbbb", nullptr, nullptr), "cc", workDeep, nullptr);
  ruvoc_con__setLevel(nullptr, "exit", workExit, nullptr);
}

// Runs a line of exactly `length` bytes, in a buffer of that size.
std::vector<std::string> runLine(const std::string& text, size_t length) {
  ran.clear();
  std::vector<char> line(text.begin(), text.end());
  line.resize(length);
  ruvoc_con__incoming(output, nullptr, static_cast<int>(line.size()), line.data());
  return ran;
}

TEST(RuvoCliSerConsole, OutgoingWithoutOutputFunctionDoesNothing) {
  ruvoc_con__outgoing(ruvoc_con__answerLine, "%s", "lost");
  EXPECT_TRUE(answers.empty());
}

TEST(RuvoCliSerConsole, LineWalksTheCommandTree) {
  ruvoc_con__init(registerCommands);
  const struct {
    std::string line;
    std::vector<std::string> runs;
  } cases[] = {
      {"sdbase show", {"sdbase show"}},
      {"sdbase", {}},  // a word with a level below runs nothing alone
      {"sdbase show extra words", {"sdbase show"}},
      {"sds show", {"sds show"}},
      {"sdbas show", {}},  // prefix
      {"sdbasex show", {}},  // extension
      {"sdbase  show", {}},  // empty word between two blanks
      {"a bbbb cc", {"a bbbb cc"}},
      {"a cc bbbb", {}},
      {"exit now", {"exit"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runLine(c.line + '\0', c.line.size() + 1), c.runs) << c.line;  // text and its zero, as framed
    EXPECT_EQ(runLine(c.line, c.line.size()), c.runs) << c.line << " without zero";
  }
}

TEST(RuvoCliSerConsole, WalkStopsAtTheLineLength) {
  ruvoc_con__init(registerCommands);
  EXPECT_EQ(runLine("sdbase showXYZ", 11), std::vector<std::string>{"sdbase show"});
  EXPECT_EQ(runLine("sdbase show", 9), std::vector<std::string>{});  // "sh"
  EXPECT_EQ(runLine("sdbase show", 7), std::vector<std::string>{});
}

TEST(RuvoCliSerConsole, RegistrationRules) {
  ruvoc_con__Level* top = ruvoc_con__init(nullptr);
  ruvoc_con__Node* b = ruvoc_con__setLevel(nullptr, "b", nullptr, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ruvoc_con__setLevel(nullptr, "b", nullptr, nullptr), nullptr);
  EXPECT_NE(ruvoc_con__setLevel(b, "b", nullptr, nullptr), nullptr);  // another level
  EXPECT_EQ(ruvoc_con__setLevel(nullptr, "~b", nullptr, nullptr), nullptr);
  EXPECT_EQ(ruvoc_con__setLevel(nullptr, " b", nullptr, nullptr), nullptr);
  EXPECT_EQ(ruvoc_con__setLevel(nullptr, "", nullptr, nullptr), nullptr);
  for (const char* w : {"}z", "a", "!x", "c"}) EXPECT_NE(ruvoc_con__setLevel(nullptr, w, nullptr, nullptr), nullptr) << w;

  std::vector<std::string> order;
  for (ruvoc_con__Node* n = top->first.next; n != &top->last; n = n->next) order.push_back(n->word);
  EXPECT_EQ(order, (std::vector<std::string>{"!x", "a", "b", "c", "}z"}));
}
void workAnswers() {
  ruvoc_con__outgoing(ruvoc_con__answerOpen, "%s", "");
  ruvoc_con__outgoing(ruvoc_con__answerLine, "to be freed = %s ", "sd=   5/0x005");
  ruvoc_con__outgoing(ruvoc_con__answerClose, "%s", "");
}

TEST(RuvoCliSerConsole, WorkAnswersThroughTheLinesConsole) {
  ruvoc_con__init(nullptr);
  ruvoc_con__setLevel(ruvoc_con__setLevel(nullptr, "ring", nullptr, nullptr), "show", workAnswers, nullptr);
  int console = 0;
  char line[] = "ring show";
  answers.clear();
  ruvoc_con__incoming(output, &console, sizeof line, line);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].ref, &console);
  EXPECT_EQ(answers[1].kind, ruvoc_con__answerLine);
  EXPECT_EQ(answers[1].text, "to be freed = sd=   5/0x005 ");
  EXPECT_EQ(answers[2].kind, ruvoc_con__answerClose);
}

}  // namespace
