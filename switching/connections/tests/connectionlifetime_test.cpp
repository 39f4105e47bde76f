// An endpoint that goes while a connection and its path still name it: the
// connection's deactivate and delete must not touch it (the sanitizer build
// runs this too).

#include "support/connectionsFixture.h"

#include "CrConConnOneWayC.h"
#include "CrConConnTwoWayC.h"

#include <algorithm>
#include <functional>

namespace connectionlifetime_test {

class ConnectionLifetime : public ConnectionsTest {};

const unsigned testConnId = 0x500;

struct RowS {
  const char* name;
  std::function<CrConConnPairC*()> make;
  int gone;  // 0 the first endpoint, 1 the second
};

TEST_F(ConnectionLifetime, AConnectionOutlivesAnEndpointItNamesWithoutTouchingIt)
{
  const std::vector<RowS> rows = {
      {"two way, first gone", [] { return new CrConConnTwoWayC(testConnId); }, 0},
      {"two way, second gone", [] { return new CrConConnTwoWayC(testConnId); }, 1},
      {"one way, sender gone", [] { return new CrConConnOneWayC(testConnId); }, 0},
      {"one way, receiver gone", [] { return new CrConConnOneWayC(testConnId); }, 1},
  };
  for (const RowS& row : rows) {
    SCOPED_TRACE(row.name);
    CrAceC* aces[2] = {endpoint(0x11), endpoint(0x12)};
    CrAceC* stays = aces[1 - row.gone];
    const unsigned goneId = aces[row.gone]->id();
    const unsigned before = h8mInUse();
    CrConConnPairC* connection = row.make();
    CrConErrorC result;
    ASSERT_TRUE(connection->create(result, aces[0], aces[1]));

    std::vector<std::string> lines = logged([&] { destroy(aces[row.gone]); });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "ace " + std::to_string(goneId) + " deleted");
    EXPECT_EQ(connection->getAce1() == nullptr, row.gone == 0);
    EXPECT_EQ(connection->getAce2() == nullptr, row.gone == 1);

    lines = logged([&] {
      EXPECT_TRUE(connection->deactivate(result));
      connection->display();
      delete connection;
    });
    const std::string goneLine = "ace " + std::to_string(goneId) + " ";
    for (const std::string& line : lines) EXPECT_NE(line.rfind(goneLine, 0), 0u) << line;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ace " + std::to_string(stays->id()) + " setPartnerType type=0"),
              lines.end());
    EXPECT_EQ(h8mInUse(), before) << "the channel went back without the endpoint";
    destroy(stays);
  }
}

}  // namespace
