// A key-value file from outside: searched in memory, read and rewritten by
// path, and held through the file-id operations.
#include "ArLibKeyValueFile.h"
#include "FuzzRoot.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string const section = input.ConsumeRandomLengthString(40);
    std::string const key = input.ConsumeRandomLengthString(40);
    std::string const value = input.ConsumeRandomLengthString(40);
    unsigned const valueSize = input.ConsumeIntegralInRange<unsigned>(0, 300);
    std::string const text = input.ConsumeRemainingBytesAsString();

    std::string found(valueSize, '\0');
    char* const out = valueSize == 0 ? nullptr : &found[0];
    arLibGetAttributeValueFromBuffer(text.data(), static_cast<unsigned>(text.size()), '=',
                                     section.c_str(), key.c_str(), out, valueSize);

    std::string const path = fuzzRoot() + "/keyvalue.txt";
    fuzzWriteFile(path, text.data(), text.size());
    arLibGetAttributeValue(path.c_str(), '=', section.c_str(), key.c_str(), out, valueSize);
    arLibSetAttributeValue(path.c_str(), '=', section.c_str(), key.c_str(), value.c_str());
    arLibGetAttributeValue(path.c_str(), '=', section.c_str(), key.c_str(), out, valueSize);

    fuzzWriteFile(path, text.data(), text.size());
    int id = 0;
    if (arLibKeyValueFileOpen(path.c_str(), &id, 0) == 0) {
        arLibGetAttributeByFileId(id, '=', section.c_str(), key.c_str(), out, valueSize);
        arLibSetAttributeByFileId(id, '=', section.c_str(), key.c_str(), value.c_str());
        arLibGetAttributeByFileId(id, '=', section.c_str(), key.c_str(), out, valueSize);
        arLibKeyValueFileClose(static_cast<short>(id));
    }
    return 0;
}
