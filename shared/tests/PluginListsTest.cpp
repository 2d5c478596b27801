#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Paths.h>
#include <Shared/PluginLists.h>
#include <Shared/Settings.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <utility>

namespace {

using kg::shared::PluginListFiles;
using kg::shared::PluginLists;
using kg::shared::WrittenLast;
using Names = std::vector<std::string>;

plist::Dictionary table(std::initializer_list<std::pair<const char*, std::int64_t>> numbers) {
  plist::Dictionary t;
  for (const auto& [name, number] : numbers) t.insert_or_assign(name, plist::Value(number));
  return t;
}

struct RepairCase {
  const char* title;
  PluginLists stored;
  Names present;
  WrittenLast writtenLast;
  PluginLists repaired;
  PluginListFiles changed;
};

TEST(PluginListRepair, OneRuleMakesEveryStateConsistent) {
  const RepairCase cases[] = {
      {"consistent lists stay as they are",
       {{"A", "B"}, {"C"}, table({{"A", 0}, {"B", 1}, {"C", 99}})},
       {"A", "B", "C"},
       WrittenLast::Enabled,
       {{"A", "B"}, {"C"}, table({{"A", 0}, {"B", 1}, {"C", 99}})},
       {}},
      {"a name in both lists keeps the place of the list written last: enabled",
       {{"A", "B"}, {"B", "C"}, table({{"A", 0}, {"B", 1}, {"C", 99}})},
       {},
       WrittenLast::Enabled,
       {{"A", "B"}, {"C"}, table({{"A", 0}, {"B", 1}, {"C", 99}})},
       {false, true, false}},
      {"a name in both lists keeps the place of the list written last: disabled",
       {{"A", "B"}, {"B", "C"}, table({{"A", 0}, {"B", 1}, {"C", 99}})},
       {},
       WrittenLast::Disabled,
       {{"A"}, {"B", "C"}, table({{"A", 0}, {"B", 1}, {"C", 99}})},
       {true, false, false}},
      {"duplicates keep their first place and the table follows the list",
       {{"A", "V", "C", "A", "B", "B"}, {}, table({{"A", 0}, {"V", 1}, {"B", 2}, {"C", 99}})},
       {},
       WrittenLast::Enabled,
       {{"A", "V", "C", "B"}, {}, table({{"A", 0}, {"V", 1}, {"C", 2}, {"B", 3}})},
       {true, false, true}},
      {"an enabled name numbered 99 or missing from the table is renumbered",
       {{"A", "B", "C"}, {}, table({{"A", 0}, {"B", 99}})},
       {},
       WrittenLast::Enabled,
       {{"A", "B", "C"}, {}, table({{"A", 0}, {"B", 1}, {"C", 2}})},
       {false, false, true}},
      {"an installed, known name in neither list becomes disabled",
       {{"A"}, {}, table({{"A", 0}, {"B", 1}, {"Gone", 99}})},
       {"A", "B", "New", "Gone/x"},
       WrittenLast::Enabled,
       {{"A"}, {"B"}, table({{"A", 0}, {"B", 1}, {"Gone", 99}})},
       {false, true, false}},
      {"a disabled name the table lacks gets the hidden number; names that are no entry go",
       {{"A", "", "../A"}, {"D"}, table({{"A", 0}})},
       {},
       WrittenLast::Enabled,
       {{"A"}, {"D"}, table({{"A", 0}, {"D", 99}})},
       {true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    PluginLists lists = c.stored;
    EXPECT_EQ(kg::shared::repairPluginLists(lists, c.present, c.writtenLast), c.changed);
    EXPECT_EQ(lists.enabled, c.repaired.enabled);
    EXPECT_EQ(lists.disabled, c.repaired.disabled);
    EXPECT_EQ(lists.orderTable, c.repaired.orderTable);
    PluginLists again = lists;
    EXPECT_FALSE(kg::shared::repairPluginLists(again, c.present, c.writtenLast).any())
        << "a repaired state needs no second repair";
  }
}

class PluginListFilesTest : public kg::testing::TemporaryDeviceTest {
 protected:
  void SetUp() override {
    for (const char* name : {"A", "B", "C", "D"}) {
      device_.makeFolder(kg::shared::bundlePathForPlugin(name));
    }
  }
  void store(const PluginLists& lists) {
    kg::shared::PluginListLocks locks;
    ASSERT_TRUE(kg::shared::writePluginLists(lists, {true, true, true}, locks));
  }
  PluginLists stored() {
    return {names(kg::shared::readEnabledList()), names(kg::shared::readDisabledList()),
            kg::shared::readOrderTable()};
  }
  static Names names(const plist::Array& list) {
    Names found;
    for (const auto& element : list) found.push_back(element.stringValue().value_or("?"));
    return found;
  }
};

TEST_F(PluginListFilesTest, ReadingRepairsAndWritesTheRepairBackOnce) {
  kg::shared::writeEnabledList({plist::Value("A"), plist::Value("B"), plist::Value("A")});
  kg::shared::writeDisabledList({plist::Value("C")});
  kg::shared::writeOrderTable(table({{"A", 0}, {"B", 99}, {"C", 99}, {"D", 5}}));
  auto lists = kg::shared::readRepairedPluginLists();
  ASSERT_TRUE(lists);
  const PluginLists expected{
      {"A", "B"}, {"C", "D"}, table({{"A", 0}, {"B", 1}, {"C", 99}, {"D", 5}})};
  EXPECT_EQ(*lists, expected);
  EXPECT_EQ(stored(), expected);
  EXPECT_EQ(kg::shared::readRepairedPluginLists(), expected);
}

TEST_F(PluginListFilesTest, NothingIsRepairedWhileRegistrationHasListsToBuild) {
  kg::shared::writeDisabledList({plist::Value("A"), plist::Value("A")});
  EXPECT_FALSE(kg::shared::readRepairedPluginLists());
  kg::shared::writeEnabledList({plist::Value("A")});
  EXPECT_FALSE(kg::shared::readRepairedPluginLists()) << "no order table yet";
  EXPECT_EQ(names(kg::shared::readDisabledList()), (Names{"A", "A"}));
}

// A writer of a drop records the change, writes the order table, the enabled
// list and the disabled list, then drops the record. Cut after each of those
// steps (and inside each write, which leaves only its temporary), the next
// reader finds either the lists before the drop or the lists after it.
TEST_F(PluginListFilesTest, ACutAtAnyPointOfAWriteLeavesTheOldOrTheNewLists) {
  const PluginLists before{
      {"A", "B", "C"}, {"D"}, table({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 99}})};
  const PluginLists after{{"D", "A", "C"}, {"B"}, table({{"D", 0}, {"A", 1}, {"C", 2}, {"B", 99}})};
  const char* pending =
      "/private/var/mobile/Library/Preferences/.com.thornbeck.kestrelgatepro.plugins.pending.plist";
  const std::vector<std::pair<const char*, plist::Value>> steps = {
      {pending, plist::Value(plist::Dictionary{
                    {"Enabled", plist::Value(plist::Array{plist::Value("D"), plist::Value("A"),
                                                          plist::Value("C")})},
                    {"Disabled", plist::Value(plist::Array{plist::Value("B")})},
                    {"OrderTable", plist::Value(after.orderTable)}})},
      {kg::shared::kOrderTablePath, plist::Value(after.orderTable)},
      {kg::shared::kEnabledListPath,
       plist::Value(plist::Array{plist::Value("D"), plist::Value("A"), plist::Value("C")})},
      {kg::shared::kDisabledListPath, plist::Value(plist::Array{plist::Value("B")})},
  };
  for (std::size_t cut = 0; cut <= steps.size(); ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " steps");
    store(before);
    for (std::size_t i = 0; i < cut; ++i) {
      ASSERT_TRUE(plist::writeFile(steps[i].first, steps[i].second));
    }
    // The write being made when the cut came left only its temporary.
    device_.writeFile(
        "/private/var/mobile/Library/Preferences/"
        ".com.thornbeck.kestrelgatepro.plugins.plist.999999999.abcdef");
    auto lists = kg::shared::readRepairedPluginLists();
    ASSERT_TRUE(lists);
    EXPECT_EQ(*lists, cut == 0 ? before : after);
    EXPECT_EQ(stored(), *lists);
  }
}

// The same with real kills: a writer alternating between two drops is killed
// at random moments, and each time the next reader finds one of the two.
TEST_F(PluginListFilesTest, AWriterKilledAtRandomLeavesOneOfItsStates) {
  const PluginLists a{{"A", "B"}, {"C", "D"}, table({{"A", 0}, {"B", 1}, {"C", 99}, {"D", 99}})};
  const PluginLists b{{"D", "C", "A"}, {"B"}, table({{"D", 0}, {"C", 1}, {"A", 2}, {"B", 99}})};
  store(a);
  std::mt19937 random(33);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    pid_t writer = ::fork();
    if (writer == 0) {
      for (bool toB = true;; toB = !toB) {
        kg::shared::PluginListLocks locks;
        kg::shared::writePluginLists(toB ? b : a, {true, true, true}, locks);
      }
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(200, 5000)(random));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    auto lists = kg::shared::readRepairedPluginLists();
    ASSERT_TRUE(lists);
    EXPECT_TRUE(*lists == a || *lists == b);
  }
}

}  // namespace
