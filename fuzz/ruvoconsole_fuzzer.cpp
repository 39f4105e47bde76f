// A console line from outside, walked down a command tree of the kernel
// server's shape; the work functions answer through the line's console.
#include "ruvocliserconsole.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

volatile size_t fuzzSink;

void collect(void*, uint8_t kind, const char* fmt, va_list)
{
    fuzzSink = kind + (fmt != nullptr);
}

void answer()
{
    ruvoc_con__outgoing(ruvoc_con__answerOpen, "%s", "");
    ruvoc_con__outgoing(ruvoc_con__answerLine, "to be freed = sd=%4u/0x%03X ", 5u, 5u);
    ruvoc_con__outgoing(ruvoc_con__answerClose, "%s", "");
}

void registerCommands()
{
    ruvoc_con__Node* sdbase = ruvoc_con__setLevel(nullptr, "sdbase", nullptr, nullptr);
    ruvoc_con__setLevel(sdbase, "show", answer, nullptr);
    ruvoc_con__setLevel(sdbase, "sds", answer, nullptr);
    ruvoc_con__setLevel(ruvoc_con__setLevel(nullptr, "ring", nullptr, nullptr), "show", answer, nullptr);
    ruvoc_con__setLevel(nullptr, "exit", answer, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static bool const ready = (ruvoc_con__init(registerCommands), true);
    (void)ready;
    // Exactly the line's bytes: nothing beyond its length may be read.
    std::vector<char> line(data, data + size);
    ruvoc_con__incoming(collect, nullptr, static_cast<int>(line.size()), line.data());
    return 0;
}
