#include "ruvoCliSerConfigKeys.h"

#include "ruvoCliSerConfig.h"
#include "ruvoCliSerStr.h"

#include <cstdlib>

namespace {

constexpr size_t pieceSize = 256;  // longer lines are read in pieces of 255 characters

#define RUVO_CONFIG_COMMENT_HELP \
  "# first sign # in line means is a comment line\n"                      \
  "# first line which is not a comment line holds the value\n"
#define RUVO_CONFIG_COMMON_HEAD "# \n" RUVO_CONFIG_COMMENT_HELP

const char* heapCopy(const std::string& word) { return ruvoCliSerStr__Add(word.c_str(), ""); }

// Leading digits after an optional sign; a word without them reads as 0.
bool inRange(const std::string& word, long long min, long long max, long long& value) {
  value = std::strtoll(word.c_str(), nullptr, 10);
  return value >= min && value <= max;
}

template <typename T, long long min, long long max>
void takeNumber(const std::string& word, T& target) {
  long long value;
  if (inRange(word, min, max, value)) target = T(value);
}

void takePort(const std::string& word, uint16_t& target) { takeNumber<uint16_t, 1, 65535>(word, target); }

}  // namespace

const ruvoCliSerConfigKeys__Key ruvoCliSerConfigKeys__keys[10] = {
    {"ServerBindToIpV4Addr.txt",
     "# file with name ServerBindToIpV4Addr.txt to set a IpV4 address of ruvo server bind to\n" RUVO_CONFIG_COMMON_HEAD
     "# \n"
     "127.0.0.1\n",
     [](const std::string& word) { ruvoCliSerConfig__ServerBindToIpV4Addr = heapCopy(word); }},
    {"ServerBindToPortNo.txt",
     "# file with name ServerBindToPortNo.txt to set a Ip port number of ruvo server bind to\n" RUVO_CONFIG_COMMON_HEAD
     "# \n"
     " 41459 \n",
     [](const std::string& word) { takePort(word, ruvoCliSerConfig__ServerBindToPortNo); }},
    {"SerLinxBindToIpV4Addr.txt",
     "# file with name SerLinxBindToIpV4Addr.txt to set a IpV4 address of ruvo server bind to\n" RUVO_CONFIG_COMMON_HEAD
     "# \n"
     "0.0.0.0\n",
     [](const std::string& word) { ruvoCliSerConfig__SerLinxBindToIpV4Addr = heapCopy(word); }},
    {"SerLinxBindToPortNo.txt",
     "# file with name SerLinxBindToPortNo.txt to set a Ip port number of ruvo server bind to\n" RUVO_CONFIG_COMMON_HEAD
     "# \n"
     " 19790 \n",
     [](const std::string& word) { takePort(word, ruvoCliSerConfig__SerLinxBindToPortNo); }},
    {"ClientConnectToIpV4Addr.txt",
     "# file with name ClientConnectToIpV4Addr.txt to set a IpV4 address of ruvo client connect to\n" RUVO_CONFIG_COMMON_HEAD
     "# \n"
     "127.0.0.1\n",
     [](const std::string& word) { ruvoCliSerConfig__ClientConnectToIpV4Addr = heapCopy(word); }},
    {"ClientConnectToPortNo.txt",
     "# file with name ClientConnectToPortNo.txt to set a Ip port number of ruvo client connect to\n" RUVO_CONFIG_COMMON_HEAD
     "# \n"
     " 41459 \n",
     [](const std::string& word) { takePort(word, ruvoCliSerConfig__ClientConnectToPortNo); }},
    {"ClientConnectTimeOut.txt",
     "# file with name ClientConnectTimeOut.txt to set a timeout value on client side\n" RUVO_CONFIG_COMMON_HEAD
     "# possibles values: 6 to 100000 seconds\n"
     "# \n"
     " 6 \n",
     [](const std::string& word) { takeNumber<uint32_t, 1, 99999>(word, ruvoCliSerConfig__ClientConnectTimeOut); }},
    {"ClientConnectIfDownAction.txt",
     "# file with name ClientConnectIfDownAction.txt to set a timeout value on client side\n" RUVO_CONFIG_COMMON_HEAD
     "# possibles values: \n"
     "#                   0 : none\n"
     "#                   1 : abort\n"
     "#                   2 : exit\n"
     "#                   3 : SIGTERM\n"
     "#                   4 : SIGKILL\n"
     "# \n"
     " 0 \n",
     [](const std::string& word) { takeNumber<uint32_t, 0, 4>(word, ruvoCliSerConfig__ClientConnectIfDownAction); }},
    {"udsFileName.txt",
     "# file with name udsFileName.txt to set a UDS file name for IPC to ruvo server\n" RUVO_CONFIG_COMMON_HEAD
     "# \n"
     "/tmp/ruvoSock.uds\n",
     [](const std::string& word) { ruvoCliSerConfig__UdsFileName = heapCopy(word); }},
    {"fifoSchedPriority.txt",
     "# file with name fifoSchedPriority.txt to set fifo scheduling priority for ruvo threads\n"
     "# possible values are 6 to 94\n"
     "# \n" RUVO_CONFIG_COMMENT_HELP
     "# \n"
     " 91 \n",
     [](const std::string& word) { takeNumber<int32_t, 6, 94>(word, ruvoCliSerConfig__fifoSchedPriority); }},
};

#undef RUVO_CONFIG_COMMON_HEAD
#undef RUVO_CONFIG_COMMENT_HELP

std::string ruvoCliSerConfigKeys__valueWord(FILE* file) {
  char piece[pieceSize];
  while (std::fgets(piece, sizeof piece, file)) {
    const char* start = piece;
    while (*start == ' ' || *start == '\t') ++start;
    const char* end = start;
    while ((unsigned char)*end > 0x20) ++end;
    if (end == start || *start == '#') continue;
    return std::string(start, end);
  }
  return std::string();
}
