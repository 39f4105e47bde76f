// One DSP request (allocToneGen, then deallocResource) from a thread of
// brol against a bare round trip of a signal as long as the request between
// two threads of the same program, in the same run. The program runs among
// the exchange simulator's peers and the board's DSP side on a private
// kernel server.

#include "dspbench.h"

#include "dspboard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

size_t toneBankSetUps(DspBoardC& board)
{
    size_t n = 0;
    for (const DspPeerCommandS& command : board.dsps().commandsOf(0)) n += command.opcode() == 0x3F ? 1 : 0;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    const uint32_t rounds = argc > 1 ? static_cast<uint32_t>(strtoul(argv[1], nullptr, 0)) : 5000;
    DspBoardC board({dsppeer__baseplateDsp(0x7000)});
    if (!board.start("dspbenchprogram")) {
        std::fprintf(stderr, "the program did not start (root needed, ruvo built)\n%s", board.out().c_str());
        return 1;
    }
    if (board.startUp("crDspManProc").empty() ||
        !board.dsps().waitFor([&] { return toneBankSetUps(board) >= 19; }, 15000)) {
        std::fprintf(stderr, "the DSP manager did not come up\n");
        return 1;
    }
    DspPeerBytes go = dsppeer__signal(dspBench::goSig, 8);
    dsppeer__put(go, 4, rounds);
    board.send(board.spid("dspBenchProc"), go);
    const DspPeerBytes result = board.receive(dspBench::resultSig, 600000);
    if (result.size() <= 4) {
        std::fprintf(stderr, "no result\n%s", board.out().c_str());
        return 1;
    }
    std::printf("%s\n", reinterpret_cast<const char*>(result.data()) + 4);
    return 0;
}
