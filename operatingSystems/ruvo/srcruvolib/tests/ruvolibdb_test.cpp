// The process database's slots as its table holds them.

#include "ruvolibdb.h"

#include "ruvoProtocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ruvolibdb_test {

TEST(RuvolibDb, SlotSpidIsTheTableEntryAndMinusOneOutsideTheTable)
{
    ruvolibdb__init();
    ruvolibdb__sc_env(ruvoProtocol__scEnv(4, 7));  // slots 0 to 4
    std::vector<uint8_t> const open = ruvoProtocol__scInfoOpen(0x00020003, 7, "dbTestProc");
    ruvolibdb__sc_infoOpen(open.data(), open.size());
    struct CaseS {
        uint32_t index;
        int64_t spid;
    };
    CaseS const cases[] = {{3, 0x00020003}, {0, 0}, {4, 0}, {5, -1}, {0xFFFF, -1}};
    for (CaseS const& c : cases) EXPECT_EQ(c.spid, ruvolibdb__slotSpid(c.index)) << "slot " << c.index;
}

}  // namespace ruvolibdb_test
