#pragma once
// Tone-rhythms requests 0x6C4D and 0x6C4E at the switching process and the
// switching notes it writes about them, for a test fixture of either kind.

#include "brolProgram.h"

#include <cstring>
#include <string>
#include <vector>

namespace brolToneRhythms {
const uint32_t addSig = 0x6C4D;
const uint32_t removeSig = 0x6C4E;
const uint16_t everyNode = 0xFFFF;
}  // namespace brolToneRhythms

template <typename Base>
class BrolToneRhythmsT : public Base {
 protected:
  // The request with its name; withNul false: the name runs to the
  // signal's end.
  static ExsimBytes request(uint32_t sigNo, uint16_t node, uint32_t country, const std::string& name,
                            bool withNul = true)
  {
    ExsimBytes bytes = broltest__signal(sigNo, 16 + name.size() + (withNul ? 1 : 0));
    broltest__putNet16(bytes, 8, node);
    broltest__putNet32(bytes, 12, country);
    memcpy(bytes.data() + 16, name.data(), name.size());
    return bytes;
  }

  void tracing()
  {
    ExsimBytes bytes = broltest__signal(brolTest::tracingSig, 8);
    broltest__put32(bytes, 4, 1);
    this->send(this->settings_, bytes);
    ASSERT_TRUE(this->program_.waitForOutput("tracing 1"));
  }

  // The switching notes, once at least that many came.
  std::vector<std::string> notes(size_t atLeast) const
  {
    const uint32_t noteSig = 0x6E06;
    std::vector<std::string> lines;
    broltest__eventually([&] {
      lines.clear();
      for (const ExsimBytes& got : this->exchange_->received("crMonSwitchProc", noteSig))
        lines.emplace_back(reinterpret_cast<const char*>(got.data()) + 40);
      return lines.size() >= atLeast;
    });
    return lines;
  }

  // The 20360 reports, their first number.
  std::vector<uint32_t> missingFiles() const
  {
    std::vector<uint32_t> out;
    for (const auto& report : this->reports())
      if (report.code == 20360) out.push_back(report.p1);
    return out;
  }
};
