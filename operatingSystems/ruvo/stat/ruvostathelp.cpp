#include "ruvostatargs.h"

#include <cstdio>
#include <string>

namespace {

const int textWidth = 76;  // between the '|' of column 1 and that of column 78

void boxLine(const std::string& text) { std::fprintf(stderr, "|%-*s|\n", textWidth, text.c_str()); }

// Text at the given box column (1-based, the frame is column 1).
std::string atColumn(std::string text, size_t column, const char* tail) {
  text.resize(column - 2, ' ');
  return text + tail;
}

}  // namespace

void print_help() {
  const std::string frame = "+" + std::string(textWidth, '-') + "+";
  std::fprintf(stderr, "\n%s\n", frame.c_str());
  boxLine(" usage: ruvostat [one_or_more_options]");
  boxLine("");
  boxLine("  there are two kinds of options:");
  boxLine("   additional options with -+ at beginning may stand at any position");
  boxLine("   -+conn ipV4_Address portNo");
  boxLine("     connect to ruvo server via ipV4_address and portNo");
  boxLine("     e.g.: -+conn 127.0.0.1 41459");
  boxLine("");
  boxLine("   normal options set similar as in the previous tool");
  boxLine(atColumn("    -h print this help", 48, "- other options are discarded"));
  boxLine("    -a print verbose pending attach information");
  boxLine("    -f print list with received filters");
  boxLine("    -H print verboase pending hunt information");
  boxLine("    -q print verbose receive queue information");
  boxLine("    -s print end point individual information only");
  boxLine("    -T print pending timeouts");
  boxLine("    -l <length> specify length of name to be printed, default 18, minimum 5");
  boxLine("");
  std::fprintf(stderr, "%s\n\n", frame.c_str());
}
