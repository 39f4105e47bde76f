// Announcement connections between fake endpoints over the real mixer paths
// and H8M administrator (the announcement mixer takes no DSP resource): the
// listeners' slots, the dump lines, the events, and the announcer whose
// removal stops the announcement.

#include "support/connectionsFixture.h"

#include "CrConConnAnnouncementC.h"

#include <cstdio>

namespace announcements_test {

using CrConAnnouncements = ConnectionsTest;

const unsigned connId = 0x400;

std::string text(const char* format, unsigned id)
{
  char out[80];
  snprintf(out, sizeof out, format, id);
  return out;
}

std::vector<std::string> dumpOf(const std::vector<ConTraceS>& records)
{
  std::vector<std::string> out;
  for (const ConTraceS& record : contest__only(records, 0x6E0A)) out.push_back(record.text);
  return out;
}

std::vector<uint32_t> eventsOf(const std::vector<ConTraceS>& records)
{
  std::vector<uint32_t> out;
  for (const ConTraceS& record : contest__only(records, 0x6E03)) out.push_back(record.type);
  return out;
}

TEST_F(CrConAnnouncements, ListenersComeAndGoUntilTheAnnouncerLeaves)
{
  CrAceC* source = endpoint(0x71);
  CrAceC* first = endpoint(0x72);
  CrAceC* second = endpoint(0x73);
  CrAceC* stranger = endpoint(0x74);
  const unsigned before = h8mInUse();
  CrConConnectionC::setTracing(true);
  {
    CrConConnAnnouncementC announcement(connId);
    CrConErrorC result;
    std::vector<ConTraceS> records = traced([&] { ASSERT_TRUE(announcement.create(result, source, first)); });
    EXPECT_EQ(eventsOf(records), (std::vector<uint32_t>{25, 27})) << "create, then activate";
    const unsigned oneListener = h8mInUse();
    EXPECT_GT(oneListener, before);
    records = traced([&] { ASSERT_TRUE(announcement.addParty(result, second)); });
    EXPECT_EQ(eventsOf(records), (std::vector<uint32_t>{29}));
    EXPECT_GT(h8mInUse(), oneListener);

    const std::string from = text("ConnId 0000001024 : announcement  from SO %05u", source->id());
    const std::vector<std::string> both = {from, text("      : to SO %05u", first->id()),
                                           text("      : to SO %05u", second->id())};
    EXPECT_EQ(dumpOf(traced([&] { announcement.display(); })), both);

    // Steps: who leaves, what the dump says after, whether it still runs.
    struct {
      const char* what;
      CrAceC* leaving;
      std::vector<std::string> dump;
      bool active;
    } const steps[] = {
        {"a stranger changes nothing", stranger, both, true},
        {"a listener", second, {from, text("      : to SO %05u", first->id())}, true},
        {"the announcer stops it, keeping its parties", source, {from, text("      : to SO %05u", first->id())}, false},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      records = traced([&] { EXPECT_TRUE(announcement.removeParty(result, step.leaving)); });
      EXPECT_EQ(eventsOf(records).front(), 30u);
      EXPECT_EQ(dumpOf(traced([&] { announcement.display(); })), step.dump);
      EXPECT_EQ(announcement.isActive(), step.active);
    }
    EXPECT_EQ(h8mInUse(), before) << "a stopped announcement holds no slot";
    EXPECT_FALSE(announcement.addParty(result, second));
    EXPECT_EQ(result.getError(), CrConErrorC::WrongState);
  }
  EXPECT_EQ(h8mInUse(), before);
  for (CrAceC* ace : {source, first, second, stranger}) destroy(ace);
}

}  // namespace
