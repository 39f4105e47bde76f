#include "ruvOCsdBase.h"
#include "ruvocliserconsole.h"
#include "ruvocliserthread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace ruvOCsdBase_test {

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

std::vector<int> parkSockets(int count) {
  std::vector<int> parked;
  for (int i = 0; i < count; ++i) {
    int sd = ruvOCsd_Base__socket(__FILE_NAME__, __LINE__, AF_INET, SOCK_STREAM, 0);
    parked.push_back(sd);
    ruvOCsd_Base__free(__FILE_NAME__, __LINE__, &sd);
    EXPECT_EQ(sd, -1);
  }
  return parked;
}

TEST(SocketBase, DescriptorTexts) {
  EXPECT_STREQ(ruvOCsd_Base__sdText(5), "sd=   5/0x005");
  EXPECT_STREQ(ruvOCsd_Base__sdText(2047), "sd=2047/0x7FF");
  EXPECT_STREQ(ruvOCsd_Base__sdText(2048), "sd=####/0x###");
  EXPECT_STREQ(ruvOCsd_Base__sdText(-1), "sd=  invalid   ");
}

TEST(SocketBase, NinthParkedDescriptorClosesTheFirst) {
  const std::vector<int> parked = parkSockets(8);
  for (int sd : parked) EXPECT_TRUE(isOpen(sd));
  const int ninth = parkSockets(1)[0];
  EXPECT_FALSE(isOpen(parked[0]));
  for (size_t i = 1; i < parked.size(); ++i) EXPECT_TRUE(isOpen(parked[i]));
  EXPECT_TRUE(isOpen(ninth));
}

TEST(SocketBase, TicksCloseOneSlotEvery120Seconds) {
  const std::vector<int> parked = parkSockets(8);
  for (int i = 0; i < 119; ++i) ruvOCsd_Base__addSeconds(1);
  EXPECT_TRUE(isOpen(parked[0]));
  ruvOCsd_Base__addSeconds(1);
  EXPECT_FALSE(isOpen(parked[0]));
  EXPECT_TRUE(isOpen(parked[1]));
  ruvOCsd_Base__addSeconds(500);
  EXPECT_FALSE(isOpen(parked[1]));
  EXPECT_TRUE(isOpen(parked[2]));
}

std::vector<std::string> answers;

void collect(void*, uint8_t kind, const char* fmt, va_list args) {
  char text[128];
  std::vsnprintf(text, sizeof text, fmt, args);
  answers.push_back(std::to_string(kind) + ":" + text);
}

void incoming(std::string line) { ruvoc_con__incoming(collect, nullptr, int(line.size()), line.data()); }

TEST(SocketBase, ConsoleShowListsTheParkedDescriptors) {
  ruvocliserthread__server_open();
  ruvoc_con__init(nullptr);
  ruvOCsd_Base__conInit("sdbase");
  incoming("sdbase");
  EXPECT_TRUE(answers.empty());
  const int sd = parkSockets(1)[0];
  incoming("sdbase show");
  EXPECT_EQ(answers, (std::vector<std::string>{"1:", "2:to be freed = " + std::string(ruvOCsd_Base__sdText(sd)) + " ",
                                               "3:"}));
}

}  // namespace
