#pragma once
// Text building and file writing with async-signal-safe calls only, for the
// records written while the server dies (also from its fault handler).

#include <cstddef>
#include <cstdint>

class RuvoSafeText {
 public:
  RuvoSafeText& text(const char* s);
  RuvoSafeText& dec(int64_t value);
  // Right-aligned unsigned decimal in width characters ("%<width>lu").
  RuvoSafeText& decWidth(uint64_t value, int width);
  // "%016lX"
  RuvoSafeText& hex16(uint64_t value);
  // asctime() form of the seconds since the epoch, already shifted to local
  // time: "Mon Dec 14 06:25:13 2026\n".
  RuvoSafeText& asctimeOf(int64_t localSeconds);

  const char* c_str() const { return buffer_; }
  size_t size() const { return used_; }
  void clear();
  // Creates or truncates path and writes the text; false when it cannot.
  bool writeFile(const char* path) const;

 private:
  void put(char c);

  char buffer_[2048] = {};
  size_t used_ = 0;
};
