// The editors' dirty tests: what counts as a change of an entry and its relations, what counts as
// something entered while creating, and the relation drafts as they would be saved.
#include <gtest/gtest.h>

#include <functional>

#include "core/store/editor_draft_dirty.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

// The stored entry, with tags and eraIds in a different order from the one editorState gives.
const Json kStored = [] {
  Json e = entry("entry_1", "w", "m",
                 {{"title", "林舟"},
                  {"tags", {"英雄", "剑客"}},
                  {"fieldValues", {{"age", 19}, {"home", "白鹭城"}}},
                  {"eraIds", {"era_2", "era_1"}},
                  {"timelineImportance", "tertiary"}});
  return e;
}();

// The editor's state of the stored entry, with every default filled in and lists in another order.
Json editorState() {
  return Json{{"worldId", "w"},
              {"moduleId", "m"},
              {"title", "林舟"},
              {"summary", ""},
              {"notes", ""},
              {"tags", {"剑客", "英雄"}},
              {"fieldValues", {{"home", "白鹭城"}, {"age", 19}}},
              {"timelineImportance", "tertiary"},
              {"timelineHighlighted", false},
              {"rolePosition", "npc"},
              {"roleHighlighted", false},
              {"eraIds", {"era_1", "era_2"}}};
}

Json storedRelation() {
  return Json{{"id", "rel_1"},         {"worldId", "w"},           {"fromEntryId", "entry_1"},
              {"toEntryId", "entry_2"}, {"relationType", "师徒"},    {"createdAt", "2026-01-01T00:00:00.000Z"}};
}

// The editor's draft of the stored relation: defaults present, no createdAt.
Json relationDraft() {
  return Json{{"id", "rel_1"},       {"worldId", "w"},        {"fromEntryId", "entry_1"}, {"toEntryId", "entry_2"},
              {"relationType", "师徒"}, {"relationTypeCategory", "custom"}, {"termStatus", "unknown"}};
}

TEST(EditorDraftDirty, AnEntryIsDirtyOnlyWhenItsCanonicalFormChanges) {
  struct Case {
    std::string name;
    std::function<void(Json& draft, Json& outgoing)> change;
    bool want;
  };
  // Edits changed back, reordered tags and blank fields where none is stored count as no change.
  // So do a role position equal to the one tertiary derives to, relation types that trim to the
  // stored one and dropped blank notes.
  const std::vector<Case> cases = {
      {"the state as loaded", [](Json&, Json&) {}, false},
      {"a title edited", [](Json& d, Json&) { d["title"] = "林舟 "; }, true},
      {"a title edited and changed back", [](Json& d, Json&) { d["title"] = "林舟"; }, false},
      {"tags reordered", [](Json& d, Json&) { d["tags"] = {"英雄", "剑客"}; }, false},
      {"a tag added", [](Json& d, Json&) { d["tags"].push_back("旅人"); }, true},
      {"a field value changed", [](Json& d, Json&) { d["fieldValues"]["age"] = 20; }, true},
      {"a field value added", [](Json& d, Json&) { d["fieldValues"]["job"] = "剑客"; }, true},
      {"a field typed blank where none is stored", [](Json& d, Json&) { d["fieldValues"]["job"] = "  "; }, false},
      {"a field emptied to a list where none is stored", [](Json& d, Json&) { d["fieldValues"]["job"] = Json::array(); }, false},
      {"a stored field value emptied", [](Json& d, Json&) { d["fieldValues"]["home"] = " "; }, true},
      {"the role position set to what it derives to", [](Json& d, Json&) { d["rolePosition"] = "npc"; }, false},
      {"the role position changed", [](Json& d, Json&) { d["rolePosition"] = "main"; }, true},
      {"highlighted", [](Json& d, Json&) { d["roleHighlighted"] = true; }, true},
      {"an era removed", [](Json& d, Json&) { d["eraIds"] = {"era_1"}; }, true},
      {"a relation draft trimmed to the stored one", [](Json&, Json& o) { o[0]["relationType"] = " 师徒 "; }, false},
      {"a relation blank note dropped", [](Json&, Json& o) { o[0]["note"] = "  "; }, false},
      {"a relation note written", [](Json&, Json& o) { o[0]["note"] = "三年"; }, true},
      {"a relation's type changed", [](Json&, Json& o) { o[0]["relationType"] = "仇敌"; }, true},
      {"a relation without a target added", [](Json&, Json& o) {
         // A relation with a blank target is dropped before comparing, so adding it changes
         // nothing.
         o.push_back({{"worldId", "w"}, {"fromEntryId", "entry_1"}, {"toEntryId", " "}, {"relationType", "盟友"}});
       }, false},
      {"a relation added", [](Json&, Json& o) {
         o.push_back({{"worldId", "w"}, {"fromEntryId", "entry_1"}, {"toEntryId", "entry_3"}, {"relationType", "盟友"}});
       }, true},
      {"the relation removed", [](Json&, Json& o) { o = Json::array(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json draft = editorState();
    // Each case starts from fresh copies of the loaded state and one relation draft that matches
    // the stored relation.
    Json outgoing = Json::array({relationDraft()});
    c.change(draft, outgoing);
    // The arguments are the stored entry, the stored relations, the draft and the outgoing
    // relation drafts.
    EXPECT_EQ(store::isEntryDraftDirty(kStored, Json::array({storedRelation()}), draft, outgoing), c.want);
  }
}

TEST(EditorDraftDirty, ANewEntryIsDirtyOnceAnythingWasEntered) {
  // The empty state of a new entry. Its rolePosition secondary is what importance none derives to,
  // so it counts as not entered.
  const Json blank{{"worldId", "w"},          {"moduleId", "m"},          {"title", ""},
                   {"summary", ""},           {"notes", ""},              {"tags", Json::array()},
                   {"fieldValues", Json::object()}, {"timelineImportance", "none"}, {"timelineHighlighted", false},
                   {"rolePosition", "secondary"},   {"roleHighlighted", false},     {"eraIds", Json::array()}};
  struct Case {
    std::string name;
    std::function<void(Json& draft, Json& outgoing)> change;
    bool want;
  };
  // A title of spaces and an ideographic space, or an emptied field, counts as nothing. A field
  // value of 0 or a role position of npc counts as entered.
  const std::vector<Case> cases = {
      {"nothing", [](Json&, Json&) {}, false},
      {"a blank title", [](Json& d, Json&) { d["title"] = " \u3000 "; }, false},
      {"a title", [](Json& d, Json&) { d["title"] = "新角色"; }, true},
      {"notes", [](Json& d, Json&) { d["notes"] = "…"; }, true},
      {"a tag", [](Json& d, Json&) { d["tags"] = {"x"}; }, true},
      {"an emptied field", [](Json& d, Json&) { d["fieldValues"]["home"] = ""; }, false},
      {"a field value", [](Json& d, Json&) { d["fieldValues"]["age"] = 0; }, true},
      {"importance", [](Json& d, Json&) { d["timelineImportance"] = "primary"; }, true},
      {"timeline highlight", [](Json& d, Json&) { d["timelineHighlighted"] = true; }, true},
      {"role position", [](Json& d, Json&) { d["rolePosition"] = "npc"; }, true},
      {"an era", [](Json& d, Json&) { d["eraIds"] = {"era_1"}; }, true},
      {"a relation draft without a type", [](Json&, Json& o) {
         // A relation draft whose type is blank is filtered out, so it does not make the new entry
         // dirty.
         o.push_back({{"fromEntryId", "__draft__"}, {"toEntryId", "entry_2"}, {"relationType", " "}});
       }, false},
      {"a relation draft", [](Json&, Json& o) {
         o.push_back({{"fromEntryId", "__draft__"}, {"toEntryId", "entry_2"}, {"relationType", "盟友"}});
       }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json draft = blank;
    Json outgoing = Json::array();
    c.change(draft, outgoing);
    // nullptr as the stored entry and no stored relations stand for an entry being created.
    EXPECT_EQ(store::isEntryDraftDirty(nullptr, Json::array(), draft, outgoing), c.want);
  }
}

TEST(EditorDraftDirty, RelationDraftsAreTrimmedDefaultedFilteredAndOrdered) {
  // b has a padded type, a blank note and a padded roleName; gone has no target; a has a type and
  // a termStatus; typeless has no relationType.
  const Json drafts = Json::array({
      {{"id", "b"}, {"toEntryId", "entry_2"}, {"relationType", " 盟友 "}, {"note", "  "}, {"roleName", " 军师 "}},
      {{"id", "gone"}, {"toEntryId", ""}, {"relationType", "盟友"}},
      {{"id", "a"}, {"toEntryId", "entry_1"}, {"relationType", "师徒"}, {"termStatus", "current"}},
      {{"id", "typeless"}, {"toEntryId", "entry_3"}},
  });
  // Only a and b survive, with a first although listed later. Trimming gives 盟友 and 军师, and b's
  // blank note is gone. relationTypeCategory custom is added to both, and termStatus unknown is
  // added only where none was given.
  const Json want = Json::array({
      {{"id", "a"}, {"toEntryId", "entry_1"}, {"relationType", "师徒"}, {"termStatus", "current"},
       {"relationTypeCategory", "custom"}},
      {{"id", "b"}, {"toEntryId", "entry_2"}, {"relationType", "盟友"}, {"roleName", "军师"},
       {"relationTypeCategory", "custom"}, {"termStatus", "unknown"}},
  });
  EXPECT_EQ(store::normalizeRelationDrafts(drafts), want);
}

TEST(EditorDraftDirty, RolePositionDerivesFromTimelineImportance) {
  struct Case {
    Json importance;
    std::string want;
  };
  // Only primary and tertiary map to positions of their own: secondary, none and null all give
  // secondary.
  for (const auto& c : std::vector<Case>{{"primary", "main"}, {"tertiary", "npc"}, {"secondary", "secondary"},
                                         {"none", "secondary"}, {nullptr, "secondary"}}) {
    SCOPED_TRACE(c.importance.dump());
    EXPECT_EQ(store::derivedRolePosition(c.importance), c.want);
  }
}

TEST(EditorDraftDirty, ANewModuleIsDirtyOnceAnythingWasEntered) {
  struct Case {
    std::string name;
    Json draft;
    bool want;
  };
  // A whitespace name, an empty description, no fields and every capability off count as blank,
  // and any one of them filled makes the draft dirty.
  const std::vector<Case> cases = {
      {"blank", {{"name", " "}, {"description", ""}, {"fields", Json::array()}, {"capabilities", {{"timeline", false}}}}, false},
      {"a name", {{"name", "势力"}}, true},
      {"a description", {{"description", "说明"}}, true},
      {"a field", {{"fields", {{{"key", "k"}}}}}, true},
      {"a capability on", {{"capabilities", {{"timeline", true}}}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store::isNewModuleDraftDirty(c.draft), c.want);
  }
}

}  // namespace
}  // namespace lk::testing
