// Trace to file in brol: 500 lines a file, the older files renumbered up to
// the number of trace files, strays deleted; with no number set a full
// queue is dropped with error 20339; 0x6E12 and 0x6E13 switch it.

#include "support/swimonBrol.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace swimonfiles_test {

const std::string logs = "/home/orbalin/logs/swi/";

class SwiMonFiles : public SwiMonBrolTest {
 protected:
  // A session with the number of trace files and trace to file on.
  int fileSession(int files)
  {
    const int client = session();
    EXPECT_GE(client, 0);
    if (files > 0) {
      type(client, "nf\r");
      readUntil(client, "] : ");
      type(client, std::to_string(files) + "\r");
      readUntil(client, "Your choice, please: ");
    }
    type(client, "a\r");
    EXPECT_NE(readUntil(client, "Trace to file - Tracing turned on.\r\n").find("turned on"), std::string::npos);
    return client;
  }

  // Dump records "line first" to "line last", all handled on return.
  void lines(int client, int first, int last)
  {
    for (int i = first; i <= last; ++i) {
      const std::string text = "line " + std::to_string(i);
      ExsimBytes record = swimontest__signal(0x6E0A, 32 + text.size() + 1);
      memcpy(record.data() + 28, text.c_str(), text.size() + 1);
      send(monitor_, record);
    }
    // A failure answer shows in the session only, after the lines were
    // handled.
    ExsimBytes failure = swimontest__signal(0x6C25, 88);
    failure[11] = static_cast<uint8_t>(last % 100);
    send(monitor_, failure);
    const std::string barrier = "error " + std::to_string(last % 100) + " (CrConErrorC::SwitchingError)";
    EXPECT_NE(readUntil(client, barrier).find(barrier), std::string::npos);
  }

  void put(const std::string& name, const std::string& content)
  {
    std::filesystem::create_directories(rooted(logs));
    std::ofstream(rooted(logs + name)) << content;
  }

  // The files of the trace directory with their contents.
  std::map<std::string, std::string> files() const
  {
    std::map<std::string, std::string> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(rooted(logs), ignored)) {
      std::ifstream file(entry.path());
      std::stringstream content;
      content << file.rdbuf();
      found[entry.path().filename().string()] = content.str();
    }
    return found;
  }

  static std::string fileLines(int first, int last)
  {
    std::string text;
    for (int i = first; i <= last; ++i) text += "[Info  ] line " + std::to_string(i) + "\n\r";
    return text;
  }
};

// The name of the file of a number that is not one of the old ones.
std::string newest(const std::map<std::string, std::string>& found, const std::string& prefix)
{
  for (const auto& file : found)
    if (file.first.rfind(prefix, 0) == 0 && file.first.find("_20260101_") == std::string::npos) return file.first;
  return "";
}

TEST_F(SwiMonFiles, FullQueueWritesFiveHundredLinesAndRenumbers)
{
  put("swimonlog1_20260101_0001.txt", "one");
  put("swimonlog2_20260101_0002.txt", "two");
  put("swimonlog3_20260101_0003.txt", "three");
  put("swimonlog.txt", "unnumbered");
  put("notes.txt", "kept");
  const int client = fileSession(3);
  lines(client, 1, 500);
  EXPECT_EQ(files().size(), 5u) << "500 lines wait in the queue";
  lines(client, 501, 501);

  std::map<std::string, std::string> found = files();
  const std::string first = newest(found, "swimonlog1_");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(found[first], fileLines(1, 500));
  EXPECT_EQ(found["swimonlog2_20260101_0001.txt"], "one");
  EXPECT_EQ(found["swimonlog3_20260101_0002.txt"], "two");
  EXPECT_EQ(found["notes.txt"], "kept");
  EXPECT_EQ(found.size(), 4u) << "number 3 and the unnumbered file are gone";

  // 0x6E13 writes the one line left and stops trace to file.
  send(monitor_, swimontest__signal(0x6E13, 8));
  lines(client, 502, 502);
  found = files();
  const std::string second = newest(found, "swimonlog1_");
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(found[second], fileLines(501, 501));
  EXPECT_EQ(found[newest(found, "swimonlog2_")], fileLines(1, 500));
  EXPECT_EQ(found["swimonlog3_20260101_0001.txt"], "one");
  EXPECT_EQ(found.size(), 4u);
  type(client, "x\r");
  EXPECT_NE(readUntil(client, "Your choice, please: ").find("a - Trace to file  switching commands (OFF)"),
            std::string::npos);

  // 0x6E12 starts it again.
  send(monitor_, swimontest__signal(0x6E12, 8));
  lines(client, 503, 503);
  type(client, "x\r");
  EXPECT_NE(readUntil(client, "Your choice, please: ").find("a - Trace to file  switching commands (ON)"),
            std::string::npos);
  EXPECT_EQ(reports(20339), 0u);
  close(client);
}

TEST_F(SwiMonFiles, WithoutTraceFilesAFullQueueIsDropped)
{
  const int client = fileSession(0);
  lines(client, 1, 501);
  EXPECT_TRUE(exchange_->waitForReport(20339));
  EXPECT_TRUE(files().empty());
  // "a" off writes what is left into one file, the number of files now 1.
  type(client, "a\r");
  EXPECT_NE(readUntil(client, "New file successfully written to file system\r\n").find("successfully"),
            std::string::npos);
  const std::map<std::string, std::string> found = files();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.begin()->first.rfind("swimonlog1_", 0), 0u);
  EXPECT_EQ(found.begin()->second, fileLines(501, 501));
  EXPECT_EQ(reports(20339), 1u);
  close(client);
}

}  // namespace
