// Field value normal forms, tag lists, reference reading and the role and character rules.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/worlds/entry_field_values.h"
#include "core/worlds/module_visibility.h"

namespace lk::testing {
namespace {

// Parses a JSON literal so fields and values can be written inline.
Json j(const char* text) { return Json::parse(text); }

TEST(EntryFieldValues, EmptyValuesAreRemovedAndOthersKeptAsTyped) {
  struct Case {
    std::string name;
    Json field, value, want;
  };
  const std::vector<Case> cases = {
      {"blank text", j(R"({"type":"text"})"), "   ", nullptr},
      {"ideographic space only", j(R"({"type":"text"})"), "\u3000", nullptr},
      {"letter in spaces stays untrimmed", j(R"({"type":"text"})"), " a ", " a "},
      {"null", j(R"({"type":"textarea"})"), nullptr, nullptr},
      {"empty list", j(R"({"type":"multiSelect"})"), Json::array(), nullptr},
      {"list kept in order", j(R"({"type":"multiSelect"})"), j(R"(["B","A"])"), j(R"(["B","A"])")},
      {"empty map", j(R"({"type":"worldDate"})"), Json::object(), nullptr},
      {"date map kept", j(R"({"type":"worldDate"})"), j(R"({"type":"world_date","year":3})"),
       j(R"({"type":"world_date","year":3})")},
      {"number text", j(R"({"type":"number"})"), "12", "12"},
      {"untyped field is text", Json::object(), "  x", "  x"},
      {"false kept", j(R"({"type":"text"})"), false, false},
      {"tags from a typed line", j(R"({"type":"tags"})"), " a, b，c、 A ,, ", j(R"(["a","b","c"])")},
      {"tags from a list", j(R"({"type":"tags"})"), j(R"([" Hero ","hero",3,"","Villain"])"), j(R"(["Hero","Villain"])")},
      {"blank tags removed", j(R"({"type":"tags"})"), " , 、", nullptr},
      {"tags of a number", j(R"({"type":"tags"})"), 5, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::normaliseFieldValue(c.field, c.value), c.want);
  }
}

// An existing key is replaced in place, a blank value removes its key, and a new key is appended.
// A value map that is not an object is treated as empty.
TEST(EntryFieldValues, SettingAValueKeepsKeyOrderAndRemovingDropsTheKey) {
  const Json values = j(R"({"a":"1","b":"2"})");
  const Json text = j(R"({"type":"text"})");
  EXPECT_EQ(worlds::withFieldValue(values, "a", text, "x").dump(), R"({"a":"x","b":"2"})");
  EXPECT_EQ(worlds::withFieldValue(values, "a", text, " ").dump(), R"({"b":"2"})");
  EXPECT_EQ(worlds::withFieldValue(values, "c", text, "3").dump(), R"({"a":"1","b":"2","c":"3"})");
  EXPECT_EQ(worlds::withFieldValue("odd", "c", text, "3").dump(), R"({"c":"3"})");
}

// A single tag of 201 characters is refused.
TEST(EntryFieldValues, OverlongTagsAreRefused) {
  const Json field = j(R"({"type":"tags"})");
  EXPECT_THROW(worlds::normaliseFieldValue(field, std::string(201, 'x')), CoreError);
  Json many = Json::array();
  // The loop runs kMaxFieldTags + 1 times, one tag over the limit.
  for (int i = 0; i <= static_cast<int>(worlds::kMaxFieldTags); ++i) many.push_back("t" + std::to_string(i));
  EXPECT_THROW(worlds::normaliseFieldValue(field, many), CoreError);
  // Separators alone never pile up: a long line of them gives no tags and no refusal.
  EXPECT_TRUE(worlds::normaliseFieldValue(field, std::string(300000, ',')).is_null());
  // Dropping the last tag leaves exactly kMaxFieldTags, which is accepted.
  many.erase(many.size() - 1);
  EXPECT_EQ(worlds::normaliseFieldValue(field, many).size(), worlds::kMaxFieldTags);
}

TEST(EntryFieldValues, AddingATagIgnoresBlanksAndCaseDuplicates) {
  struct Case {
    std::string name;
    Json tags;
    std::string typed;
    Json want;
  };
  // The typed tag is trimmed before it is compared. A case-insensitive match or a blank leaves the
  // list as it was, and null is treated as an empty list.
  const std::vector<Case> cases = {
      {"appended trimmed", j(R"(["a"])"), " Hero ", j(R"(["a","Hero"])")},
      {"case duplicate", j(R"(["hero"])"), "Hero", j(R"(["hero"])")},
      {"only spaces", j(R"(["hero"])"), "  ", j(R"(["hero"])")},
      {"no list yet", nullptr, "x", j(R"(["x"])")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::addEntryTag(c.tags, c.typed), c.want);
  }
  Json full = Json::array();
  for (std::size_t i = 0; i < worlds::kMaxFieldTags; ++i) full.push_back("t" + std::to_string(i));
  // A list already at kMaxFieldTags refuses one more tag, and a 201-character tag is refused even
  // on an empty list.
  EXPECT_THROW(worlds::addEntryTag(full, "new"), CoreError);
  EXPECT_THROW(worlds::addEntryTag(Json::array(), std::string(201, 'x')), CoreError);
}

TEST(EntryFieldValues, ReferenceValuesReadInEveryAcceptedShape) {
  using Ids = std::vector<std::string>;
  struct Case {
    std::string name;
    Json value;
    Ids want;
  };
  // Strings are trimmed and blanks dropped. Maps are read by key, with "id" checked first and
  // "refId" last, skipping blank or non-string values. Lists read strings and maps, skip null and
  // nested lists, and keep the first of each id. So the mixed list gives a, b, d.
  const std::vector<Case> cases = {
      {"plain id", "entry_1", {"entry_1"}},
      {"id in spaces", "  entry_1 ", {"entry_1"}},
      {"blank", "   ", {}},
      {"null", nullptr, {}},
      {"number", 7, {}},
      {"map entryId in spaces", j(R"({"entryId":"  entry_2 "})"), {"entry_2"}},
      {"map id first", j(R"({"refId":"r","value":"v","entryId":"e","id":"i"})"), {"i"}},
      {"map blank id skipped", j(R"({"id":"  ","entryId":"e"})"), {"e"}},
      {"map non-string skipped", j(R"({"id":5,"value":"v"})"), {"v"}},
      {"map refId last", j(R"({"refId":"r"})"), {"r"}},
      {"map without keys", j(R"({"title":"x"})"), {}},
      {"list mixed, duplicates and blanks", j(R"(["a"," b ",{"id":"a"},"",null,["c"],{"entryId":"d"},"b"])"), {"a", "b", "d"}},
      {"empty list", Json::array(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::readReferenceIds(c.value), c.want);
  }
}

TEST(EntryFieldValues, ClicksOnOptionsAndEntries) {
  struct Case {
    std::string name;
    Json field, current;
    std::string clicked;
    Json want;
  };
  const Json single = j(R"({"type":"entryRef","referenceMode":"single"})");
  const Json multiple = j(R"({"type":"entryRef","referenceMode":"multiple"})");
  // Single mode, which is also the default, always replaces the value with the clicked id.
  // Multiple mode toggles the id within the ids read from the current value, and removing the last
  // one gives null.
  const std::vector<Case> references = {
      {"single replaces a map", single, j(R"({"entryId":" e1 "})"), "e2", "e2"},
      {"single without a mode", j(R"({"type":"entryRef"})"), j(R"(["e1","e3"])"), "e2", "e2"},
      {"multiple appends to read ids", multiple, j(R"(["e1",{"id":"e3"}," e1"])"), "e2", j(R"(["e1","e3","e2"])")},
      {"multiple removes a present id", multiple, j(R"(["e1","e2"])"), "e1", j(R"(["e2"])")},
      {"multiple removes the last id", multiple, "e1", "e1", nullptr},
      {"a blank id changes nothing", multiple, j(R"(["e1"])"), "  ", j(R"(["e1"])")},
  };
  for (const auto& c : references) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::chooseReference(c.field, c.current, c.clicked), c.want);
  }
  // Non-string options such as 3 are dropped. A current value that is not a list is treated as
  // empty, so clicking "a" adds it.
  const std::vector<Case> options = {
      {"appended", nullptr, j(R"(["a",3,"b"])"), "c", j(R"(["a","b","c"])")},
      {"removed", nullptr, j(R"(["a","b"])"), "a", j(R"(["b"])")},
      {"last removed", nullptr, j(R"(["a"])"), "a", nullptr},
      {"not a list", nullptr, "a", "a", j(R"(["a"])")},
  };
  for (const auto& c : options) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::toggleMultiSelectOption(c.current, c.clicked), c.want);
  }
}

TEST(EntryFieldValues, RolePositionIsDerivedOnlyWhenMissing) {
  struct Case {
    std::string name;
    Json entry;
    std::string want;
  };
  // Only primary and tertiary map to a different role, main and npc. An entry's own non-empty role
  // position wins, while an empty one is derived.
  const std::vector<Case> cases = {
      {"primary", j(R"({"timelineImportance":"primary"})"), "main"},
      {"tertiary", j(R"({"timelineImportance":"tertiary"})"), "npc"},
      {"secondary", j(R"({"timelineImportance":"secondary"})"), "secondary"},
      {"none", j(R"({"timelineImportance":"none"})"), "secondary"},
      {"missing", Json::object(), "secondary"},
      {"own kept", j(R"({"timelineImportance":"tertiary","rolePosition":"main"})"), "main"},
      {"empty own derived", j(R"({"timelineImportance":"tertiary","rolePosition":""})"), "npc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::rolePositionOf(c.entry), c.want);
  }
}

TEST(EntryFieldValues, CharacterModulesByToneOrName) {
  struct Case {
    std::string name;
    Json module;
    bool want;
  };
  // A module counts as a character module if its colorTone is "character" or its name contains 人物,
  // 角色 or "character" in any case. A value that is not an object never counts.
  const std::vector<Case> cases = {
      {"tone", j(R"({"colorTone":"character","name":"X"})"), true},
      {"人物", j(R"({"name":"主要人物"})"), true},
      {"角色", j(R"({"name":"角色卡"})"), true},
      {"English any case", j(R"({"name":"Main CHARACTERS"})"), true},
      {"faction", j(R"({"colorTone":"faction","name":"势力"})"), false},
      {"no name", Json::object(), false},
      {"not a map", "人物", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::isCharacterModule(c.module), c.want);
  }
}

}  // namespace
}  // namespace lk::testing
