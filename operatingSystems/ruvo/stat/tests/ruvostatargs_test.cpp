// Command line of the status tool: accepted and refused words, the name
// width, the help box and the limits of the word table.

#include "ruvostatargs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ruvostatargs_test {

struct ParseS {
  int result;
  std::string help;  // what went to standard error
  RuvoStatArgsS args;
};

ParseS parse(std::vector<std::string> words) {
  words.insert(words.begin(), "ruvostat");
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  ParseS parsed{};
  testing::internal::CaptureStderr();
  parsed.result = ruvostatargs__main(parsed.args, static_cast<int>(argv.size()), argv.data());
  parsed.help = testing::internal::GetCapturedStderr();
  return parsed;
}

std::vector<std::string> repeated(const std::vector<std::string>& words, int times) {
  std::vector<std::string> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), words.begin(), words.end());
  return all;
}

struct CaseS {
  const char* what;
  std::vector<std::string> words;
  bool accepted;
  uint32_t width;  // when accepted
};

const std::vector<CaseS> cases = {
    {"no option", {}, true, 18},
    {"every display option", {"-a", "-f", "-H", "-q", "-s", "-T"}, true, 18},
    {"crash-time line", {"-f", "-q", "-H", "-s", "-T", "-l", "60"}, true, 60},
    {"trailing blanks and tabs are cut", {"-f \t ", "-l", "20\t"}, true, 20},
    {"-l below the minimum", {"-l", "3"}, true, 5},
    {"-l 0", {"-l", "0"}, true, 5},
    {"-l above the maximum", {"-l", "1000"}, true, 256},
    {"-l far beyond 32 bits", {"-l", "123456789012345678901234567890"}, true, 256},
    {"-l given twice: the last counts", {"-l", "30", "-l", "40"}, true, 40},
    {"-+conn with address and port", {"-+conn", "10.1.2.3", "41459"}, true, 18},
    {"-+ twice", {"-+", "-a", "-+"}, true, 18},
    {"unknown -+ word without -+", {"-+other", "-a"}, true, 18},
    {"-h", {"-h"}, false, 0},
    {"-h among others", {"-a", "-h", "-f"}, false, 0},
    {"-h in the second pass", {"-+", "-+other", "-h"}, false, 0},
    {"-l without value", {"-a", "-l"}, false, 0},
    {"-l with a non-digit", {"-l", "5x"}, false, 0},
    {"-l with a sign", {"-l", "-5"}, false, 0},
    {"-l with an empty value", {"-l", ""}, false, 0},
    {"-+conn with one word", {"-+conn", "10.1.2.3"}, false, 0},
    {"-test", {"-test", "x"}, false, 0},
    {"-test with -+", {"-+", "-test", "x"}, false, 0},
    {"unknown -+ word with -+", {"-+", "-+other"}, false, 0},
    {"unknown word", {"-x"}, false, 0},
    {"plain word", {"table"}, false, 0},
    {"12 times -a fills its slot", repeated({"-a"}, 12), true, 18},
    {"13 times -a overflows its slot", repeated({"-a"}, 13), false, 0},
    {"6 times -l fills its slot", repeated({"-l", "9"}, 6), true, 9},
    {"7 times -l overflows its slot", repeated({"-l", "9"}, 7), false, 0},
    {"4 times -+conn fills its slot", repeated({"-+conn", "1.2.3.4", "5"}, 4), true, 18},
    {"5 times -+conn overflows its slot", repeated({"-+conn", "1.2.3.4", "5"}, 5), false, 0},
    {"49 words overflow the table", repeated({"-a", "-f", "-H", "-q", "-s", "-T"}, 8), false, 0},
};

TEST(RuvoStatArgs, TableOfCommandLines) {
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    const ParseS parsed = parse(c.words);
    EXPECT_EQ(parsed.result == 0, c.accepted);
    EXPECT_EQ(parsed.help.empty(), c.accepted) << "help exactly when refused";
    if (c.accepted) {
      EXPECT_EQ(ruvostatargs__nameWidth(parsed.args), c.width);
    }
  }
}

TEST(RuvoStatArgs, WordTableHoldsFortyEightWordsAndRefusesMore) {
  // The program name and 47 option words, each slot below its limit.
  std::vector<std::string> words = repeated({"-a", "-f", "-H", "-q", "-s", "-T"}, 7);
  for (const char* extra : {"-l", "8", "-+", "-+", "-+"}) words.push_back(extra);
  ASSERT_EQ(words.size(), 47u);
  const ParseS full = parse(words);
  EXPECT_EQ(full.result, 0) << full.help;
  EXPECT_EQ(full.args.wordCount, 48u);
  EXPECT_EQ(full.args.slot[ruvostatargs__attach].count, 7u);
  EXPECT_EQ(ruvostatargs__nameWidth(full.args), 8u);

  words.push_back("-a");
  const ParseS over = parse(words);
  EXPECT_NE(over.result, 0);
  EXPECT_NE(over.help.find("usage: ruvostat"), std::string::npos);
}

TEST(RuvoStatArgs, OptionSlotsKeepTheirWords) {
  const ParseS parsed = parse({"-+conn", "10.1.2.3", "41459", "-s", "-+", "-l", "12"});
  ASSERT_EQ(parsed.result, 0);
  const RuvoStatSlotS& conn = parsed.args.slot[ruvostatargs__conn];
  EXPECT_EQ(conn.count, 1u);
  ASSERT_EQ(conn.words, 3u);
  EXPECT_EQ(conn.word[1], "10.1.2.3");
  EXPECT_EQ(conn.word[2], "41459");
  EXPECT_EQ(parsed.args.slot[ruvostatargs__extra].value[0], 1u);
  EXPECT_EQ(parsed.args.slot[ruvostatargs__single].count, 1u);
  for (uint32_t i = 0; i < parsed.args.wordCount; ++i) EXPECT_EQ(parsed.args.used[i], 1u) << i;
}

TEST(RuvoStatArgs, NoWordsAtAllFailWithoutHelp) {
  RuvoStatArgsS args{};
  testing::internal::CaptureStderr();
  EXPECT_NE(ruvostatargs__main(args, 0, nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(RuvoStatArgs, HelpBox) {
  const std::string frame = "+" + std::string(76, '-') + "+\n";
  const std::string expected =
      "\n" + frame +
      "| usage: ruvostat [one_or_more_options]                                      |\n"
      "|                                                                            |\n"
      "|  there are two kinds of options:                                           |\n"
      "|   additional options with -+ at beginning may stand at any position        |\n"
      "|   -+conn ipV4_Address portNo                                               |\n"
      "|     connect to ruvo server via ipV4_address and portNo                     |\n"
      "|     e.g.: -+conn 127.0.0.1 41459                                           |\n"
      "|                                                                            |\n"
      "|   normal options set similar as in the previous tool                       |\n"
      "|    -h print this help                        - other options are discarded |\n"
      "|    -a print verbose pending attach information                             |\n"
      "|    -f print list with received filters                                     |\n"
      "|    -H print verboase pending hunt information                              |\n"
      "|    -q print verbose receive queue information                              |\n"
      "|    -s print end point individual information only                          |\n"
      "|    -T print pending timeouts                                               |\n"
      "|    -l <length> specify length of name to be printed, default 18, minimum 5 |\n"
      "|                                                                            |\n" +
      frame + "\n";
  EXPECT_EQ(parse({"-h"}).help, expected);
  const size_t dash = expected.find("- other options");
  EXPECT_EQ(dash - expected.rfind('\n', dash), 48u) << "column 48";
}

}  // namespace
