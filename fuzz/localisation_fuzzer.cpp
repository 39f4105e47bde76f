// A country's localisation file and the customised file merged over it,
// both from outside, opened as the programs open them and searched.
#include "ArLibKeyValueFile.h"
#include "FuzzRoot.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static std::string const directory = [] {
        std::string dir = fuzzRoot();
        for (char const* part : {"/home", "/home/orbalin", "/home/orbalin/data", "/home/orbalin/data/localisation"}) {
            mkdir((fuzzRoot() + part).c_str(), 0755);
            dir = fuzzRoot() + part;
        }
        return dir;
    }();
    FuzzedDataProvider input(data, size);
    std::string const section = input.ConsumeRandomLengthString(40);
    std::string const key = input.ConsumeRandomLengthString(40);
    std::string const customised = input.ConsumeRandomLengthString(2000);
    std::string const text = input.ConsumeRemainingBytesAsString();
    fuzzWriteFile(directory + "/localisation_customized.txt", customised.data(), customised.size());
    std::string const path = directory + "/localisation_CH_1.txt";
    fuzzWriteFile(path, text.data(), text.size());

    int id = 0;
    if (arLibKeyValueFileOpen(path.c_str(), &id, 0) == 0) {
        char value[128];
        arLibGetAttributeByFileId(id, '=', section.c_str(), key.c_str(), value, sizeof value);
        arLibSetAttributeByFileId(id, '=', section.c_str(), key.c_str(), "1");
        arLibKeyValueFileClose(static_cast<short>(id));
    }
    return 0;
}
