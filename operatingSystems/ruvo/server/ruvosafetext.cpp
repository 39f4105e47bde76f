#include "ruvosafetext.h"

#include <fcntl.h>
#include <unistd.h>

void RuvoSafeText::put(char c) {
  if (used_ + 1 < sizeof buffer_) {
    buffer_[used_++] = c;
    buffer_[used_] = 0;
  }
}

void RuvoSafeText::clear() {
  used_ = 0;
  buffer_[0] = 0;
}

RuvoSafeText& RuvoSafeText::text(const char* s) {
  while (s && *s) put(*s++);
  return *this;
}

RuvoSafeText& RuvoSafeText::decWidth(uint64_t value, int width) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = char('0' + value % 10);
    value /= 10;
  } while (value);
  for (int pad = width - n; pad > 0; --pad) put(' ');
  while (n) put(digits[--n]);
  return *this;
}

RuvoSafeText& RuvoSafeText::dec(int64_t value) {
  if (value < 0) {
    put('-');
    return decWidth(uint64_t(0) - uint64_t(value), 0);
  }
  return decWidth(uint64_t(value), 0);
}

RuvoSafeText& RuvoSafeText::hex16(uint64_t value) {
  for (int shift = 60; shift >= 0; shift -= 4) put("0123456789ABCDEF"[(value >> shift) & 0xF]);
  return *this;
}

namespace {

void twoDigits(RuvoSafeText& out, int64_t value) {
  char s[3] = {char('0' + value / 10), char('0' + value % 10), 0};
  out.text(s);
}

}  // namespace

RuvoSafeText& RuvoSafeText::asctimeOf(int64_t localSeconds) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int64_t days = localSeconds / 86400;
  int64_t secondOfDay = localSeconds % 86400;
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --days;
  }
  int64_t weekday = (days % 7 + 11) % 7;  // 1970-01-01 was a Thursday
  // Civil date from the day count (proleptic Gregorian calendar).
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t dayOfEra = z - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t mp = (5 * dayOfYear + 2) / 153;
  int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  int64_t month = mp < 10 ? mp + 3 : mp - 9;
  int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

  text(kDays[weekday]).text(" ").text(kMonths[month - 1]).decWidth(uint64_t(day), 3).text(" ");
  twoDigits(*this, secondOfDay / 3600);
  text(":");
  twoDigits(*this, secondOfDay / 60 % 60);
  text(":");
  twoDigits(*this, secondOfDay % 60);
  return text(" ").dec(year).text("\n");
}

bool RuvoSafeText::writeFile(const char* path) const {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < used_) {
    ssize_t n = write(fd, buffer_ + done, used_ - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  close(fd);
  return done == used_;
}
