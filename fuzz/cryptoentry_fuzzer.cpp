// An SDP crypto attribute from outside: decoded, traced and encoded again.
#include "ArMedCryptoEntry.h"
#include "HeapStr.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);  // stops at a zero as C text does
    ArMedCryptoEntry entry;
    if (entry.decodeFromStr(text.c_str())) {
        HeapStr trace;
        entry.toStr(trace);
        HeapStr encoded = entry.encodeToStr();
        ArMedCryptoEntry again;
        again.decodeFromStr(encoded.cstr());
        (void)entry.getTagLength();
        (void)entry.getCryptoSuiteStr();
    }
    return 0;
}
