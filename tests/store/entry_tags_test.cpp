// Tag operations and the pruning of select values: which entries change and which are not written.
#include <gtest/gtest.h>

#include "core/store/entry_repository.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

// The updatedAt every seeded entry starts with. written() detects a write by updatedAt differing
// from this value.
constexpr const char* kOld = "2026-01-01T00:00:00.000Z";

class EntryTagsTest : public StoreTest {
 protected:
  // Puts straight into the table, bypassing the repository, so updatedAt stays kOld until a
  // repository call writes the entry.
  void put(const std::string& id, Json tags, const std::string& worldId = "w") {
    db().table("entries").put(entry(id, worldId, "m", {{"tags", std::move(tags)}, {"updatedAt", kOld}}));
  }
  Json tags(const std::string& id) { return (*entries.getById(id))["tags"]; }
  bool written(const std::string& id) { return (*entries.getById(id))["updatedAt"] != kOld; }

  store::EntryRepository entries{store};
};

// The tag is trimmed, including the ideographic space, and compared without case. "hero" already
// counts as "Hero", so only entry_lacks is written, and the trimmed text is appended as given. The
// unknown id and the repeated id each add nothing, and a blank tag writes nothing.
TEST_F(EntryTagsTest, AddingATagWritesOnlyEntriesThatLackIt) {
  put("entry_has", {"hero"});
  put("entry_lacks", {"villain"});
  const auto ids = entries.addTagToEntries({"entry_has", "entry_lacks", "entry_ghost", "entry_lacks"}, "  Hero\u3000");
  EXPECT_EQ(ids, std::vector<std::string>{"entry_lacks"});
  EXPECT_EQ(tags("entry_has"), (Json{"hero"}));
  EXPECT_FALSE(written("entry_has"));
  EXPECT_EQ(tags("entry_lacks"), (Json{"villain", "Hero"}));
  EXPECT_TRUE(written("entry_lacks"));
  EXPECT_TRUE(entries.addTagToEntries({"entry_has"}, " \t").empty());
  EXPECT_FALSE(entries.getById("entry_ghost").has_value());
}

// Stored tags are trimmed and case-folded before the comparison, so both "Hero" and " hero " go.
// entry_b has no match and is not written.
TEST_F(EntryTagsTest, RemovingATagDropsEveryCaseVariant) {
  put("entry_a", {"Hero", "甲", " hero "});
  put("entry_b", {"甲"});
  EXPECT_EQ(entries.removeTagFromEntries({"entry_a", "entry_b"}, "HERO"), std::vector<std::string>{"entry_a"});
  EXPECT_EQ(tags("entry_a"), (Json{"甲"}));
  EXPECT_FALSE(written("entry_b"));
}

// Each case overwrites entry_case through put. The rename replaces a matching tag in place with
// the new text, drops any other tag that then shares its key (first place wins), and drops empty
// tags. An entry is written only if its list actually changes.
TEST_F(EntryTagsTest, RenamingRebuildsTheListAndMergesDuplicates) {
  struct Case {
    std::string name;
    Json before;
    std::string from;
    std::string to;
    Json after;
    bool written;
  };
  const std::vector<Case> cases = {
      {"onto an existing tag merges, first place wins", {"hero", "Villain"}, "hero", "villain", {"villain"}, true},
      {"case-insensitive match, blanks and empties cleaned", {" HERO ", "", "甲"}, "hero", "英雄", {"英雄", "甲"}, true},
      {"an entry without the tag is not written", {"甲", "乙"}, "hero", "villain", {"甲", "乙"}, false},
      {"renaming to the same text changes nothing", {"hero"}, "Hero", "hero", {"hero"}, false},
      {"a new name with the same key writes nothing", {"hero"}, "hero", "Hero", {"hero"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put("entry_case", c.before);
    put("entry_other_world", {"hero"}, "w2");
    entries.renameTagInWorld("w", c.from, c.to);
    EXPECT_EQ(tags("entry_case"), c.after);
    EXPECT_EQ(written("entry_case"), c.written);
    // The entry in w2 keeps its tag in every case.
    EXPECT_EQ(tags("entry_other_world"), (Json{"hero"}));
  }
  put("entry_case", {"hero"});
  // A blank new name, an empty world id or a blank old name each return an empty list without
  // writing.
  EXPECT_TRUE(entries.renameTagInWorld("w", "hero", " ").empty());
  EXPECT_TRUE(entries.renameTagInWorld("", "hero", "x").empty());
  EXPECT_TRUE(entries.renameTagInWorld("w", "\u3000", "x").empty());
}

// The tag is trimmed and matched without case, only within "w". entry_b lacks it and is not
// written, and w2's "hero" stays.
TEST_F(EntryTagsTest, RemovingATagFromAWorldLeavesOtherWorlds) {
  put("entry_a", {"Hero", "甲"});
  put("entry_b", {"乙"});
  put("entry_c", {"hero"}, "w2");
  EXPECT_EQ(entries.removeTagFromWorld("w", " hero"), std::vector<std::string>{"entry_a"});
  EXPECT_EQ(tags("entry_a"), (Json{"甲"}));
  EXPECT_FALSE(written("entry_b"));
  EXPECT_EQ(tags("entry_c"), (Json{"hero"}));
}

// For multiSelect, trimmed options are kept (" A " accepts "A") and repeats are dropped, so A,B,A
// becomes A. A singleSelect with optionGroups is checked against the grouped options only, so "x"
// goes and "甲" stays. A field with no options and a text field are not checked. Non-list or
// empty-string values are left as they are, and other modules are not touched.
TEST_F(EntryTagsTest, PruningKeepsOnlyOfferedSelectValues) {
  const Json fields = Json::array({
      {{"key", "multi"}, {"type", "multiSelect"}, {"options", {" A ", "C", ""}}},
      {{"key", "single"}, {"type", "singleSelect"}, {"options", {"x"}},
       {"optionGroups", {{{"id", "option_group_1"}, {"name", "组"}, {"options", {"甲", "乙"}}}}}},
      {{"key", "empty"}, {"type", "singleSelect"}, {"options", Json::array()}},
      {{"key", "text"}, {"type", "text"}},
  });
  auto put = [&](const std::string& id, Json values, const std::string& moduleId = "m") {
    db().table("entries").put(entry(id, "w", moduleId, {{"fieldValues", std::move(values)}, {"updatedAt", kOld}}));
  };
  put("entry_aba", {{"multi", {"A", "B", "A"}}});
  put("entry_b", {{"multi", {"B"}}, {"single", "x"}});
  put("entry_ok", {{"multi", {"A", "C"}}, {"single", "甲"}, {"empty", "anything"}, {"text", "B"}});
  put("entry_shapes", {{"multi", "B"}, {"single", ""}});
  put("entry_other_module", {{"multi", {"B"}}}, "m2");

  const auto ids = entries.pruneInvalidSelectValuesForModule("w", "m", fields);
  EXPECT_EQ(ids, (std::vector<std::string>{"entry_aba", "entry_b"}));
  struct Case {
    std::string id;
    Json values;
  };
  const std::vector<Case> cases = {
      {"entry_aba", {{"multi", {"A"}}}},
      {"entry_b", Json::object()},  // only B, and a value of the option list that groups replaced
      {"entry_ok", {{"multi", {"A", "C"}}, {"single", "甲"}, {"empty", "anything"}, {"text", "B"}}},
      {"entry_shapes", {{"multi", "B"}, {"single", ""}}},
      {"entry_other_module", {{"multi", {"B"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ((*entries.getById(c.id))["fieldValues"], c.values);
  }
  EXPECT_FALSE(written("entry_ok"));
  // With only the empty-options field and the text field, nothing qualifies for pruning, so no id
  // comes back.
  EXPECT_TRUE(entries.pruneInvalidSelectValuesForModule("w", "m", Json::array({fields[2], fields[3]})).empty());
}

}  // namespace
}  // namespace lk::testing
