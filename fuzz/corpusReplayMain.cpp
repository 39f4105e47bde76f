// main() of a harness outside the fuzzer: each input of the files and folders
// named runs through the harness once, as the fuzzer's regression run does,
// so that the sanitized test build checks the corpora without clang's build.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size);

namespace {

std::vector<std::string> inputsOf(std::filesystem::path const& named)
{
    std::vector<std::string> inputs;
    if (!std::filesystem::is_directory(named)) {
        inputs.push_back(named.string());
        return inputs;
    }
    for (auto const& entry : std::filesystem::directory_iterator(named)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path().string());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// A buffer of exactly the input's size, as the fuzzer hands it over, so
// that a read past the end is caught.
bool runOne(std::string const& path)
{
    std::error_code failed;
    auto const size = std::filesystem::file_size(path, failed);
    std::ifstream file(path, std::ios::binary);
    if (failed || !file) return false;
    std::unique_ptr<uint8_t[]> const data(new uint8_t[size]);
    if (!file.read(reinterpret_cast<char*>(data.get()), static_cast<std::streamsize>(size))) return false;
    LLVMFuzzerTestOneInput(data.get(), size);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        for (std::string const& path : inputsOf(argv[i])) {
            if (!runOne(path)) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                return 1;
            }
            ++inputs;
        }
    }
    std::printf("%i inputs\n", inputs);
    return inputs > 0 ? 0 : 1;
}
