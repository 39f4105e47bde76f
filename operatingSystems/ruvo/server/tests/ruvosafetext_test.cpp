#include "ruvosafetext.h"

#include <gtest/gtest.h>

#include <ctime>

namespace ruvosafetext_test {

TEST(RuvoSafeTextTest, AsctimeFormMatchesTheCLibrary) {
  for (time_t t : {time_t(0), time_t(951782400) /* leap day 2000 */, time_t(1797225913), time_t(4107542400),
                   time_t(-86400), time_t(1700000000 + 9 * 86400)}) {
    struct tm utc;
    gmtime_r(&t, &utc);
    char expected[64];
    asctime_r(&utc, expected);
    RuvoSafeText text;
    text.asctimeOf(int64_t(t));
    EXPECT_STREQ(expected, text.c_str()) << t;
  }
}

TEST(RuvoSafeTextTest, NumbersAreFormattedAsPrintfWould) {
  RuvoSafeText text;
  text.dec(-42).text("|").decWidth(123, 16).text("|").hex16(0xDEADBEEF).text("|").dec(0);
  char expected[128];
  snprintf(expected, sizeof expected, "%i|%16lu|%016lX|%i", -42, 123ul, 0xDEADBEEFul, 0);
  EXPECT_STREQ(expected, text.c_str());
}

}  // namespace
