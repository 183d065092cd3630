// The annotation board: counters, the status, kind and search filters, the target lines (missing entry,
// missing field, targets nothing creates), the order, and the cascade on entry deletion.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/annotation_repository.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/worlds/annotation_board.h"
#include "core/worlds/world_library.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

// The fixture is a world whose 人物 module gets one text field, age, plus two entries in that
// module.
class AnnotationBoard : public WorldsTest {
 protected:
  void SetUp() override {
    worlds::WorldInput input;
    input.name = "批注";
    worldId = worlds::WorldLibrary(store).createWorld(input)["id"];
    for (const auto& m : store::ModuleRepository(store).listByWorld(worldId)) moduleOf[m["name"]] = m["id"];
    // Replacing the field list gives annotations on age a label to show, while any other field key
    // stays unknown.
    store::ModuleRepository(store).update(
        moduleOf.at("人物"), Json{{"fields", Json::array({Json{{"key", "age"}, {"label", "年龄"}, {"type", "text"}}})}});
    lin = addEntry("林雾");
    isera = addEntry("伊瑟拉");
  }
  std::string addEntry(const std::string& title) {
    const std::string now = clock.clock().now();
    Json e = {{"id", db().newId("entry")}, {"worldId", worldId}, {"moduleId", moduleOf.at("人物")}, {"title", title},
              {"summary", ""}, {"notes", ""}, {"tags", Json::array()}, {"createdAt", now}, {"updatedAt", now}};
    return store::EntryRepository(store).create(e)["id"];
  }
  std::string annotate(const std::string& type, const std::string& target, const std::string& kind,
                       const std::string& content, const std::string& fieldKey = "") {
    // Advancing the clock by 1000 before each create gives every annotation a later timestamp than
    // the one before, so the newest-first order is fixed.
    clock.advance(1000);
    return store::AnnotationRepository(store).create({worldId, type, target, fieldKey, kind, content, ""})["id"];
  }
  Json board(const std::string& status = "", const std::string& kind = "", const std::string& q = "") {
    // Empty status and kind fall back to the board's defaults, shown in the cases below as open
    // and no kind filter.
    return worlds::annotationBoard(store, worldId, status, kind, q);
  }
  static std::vector<std::string> ids(const Json& view) {
    std::vector<std::string> out;
    for (const auto& i : view["items"]) out.push_back(i["id"]);
    return out;
  }

  std::string worldId, lin, isera;
  std::map<std::string, std::string> moduleOf;
};

TEST_F(AnnotationBoard, FiltersCountersAndOrder) {
  const auto a = annotate("entry", lin, "todo", "补充童年经历");
  const auto b = annotate("field", lin, "confirm", "年龄待确认", "age");
  const auto c = annotate("career", isera, "idea", "也许是领航人");
  const auto d = annotate("field", isera, "weird", "旧字段", "gone");
  // Resolving a is the last write, so a carries the newest update time.
  store::AnnotationRepository(store).setStatus(a, "resolved");
  const Json all = board("all");
  // The counters cover both statuses, whatever status the board filters by.
  EXPECT_EQ(all["counts"], (Json{{"open", 3}, {"resolved", 1}, {"all", 4}}));
  // Open first, newest update first; the resolved one last though it was updated most recently.
  EXPECT_EQ(ids(all), (std::vector<std::string>{d, c, b, a}));
  struct Case {
    std::string name, status, kind, query;
    std::vector<std::string> want;
  };
  // An unknown status falls back to open, and an unknown kind to no kind filter. The query also
  // matches the target's title, the field label, the target line and the kind label. The unknown
  // kind weird is labelled 备注.
  const std::vector<Case> cases = {
      {"open by default", "", "", "", {d, c, b}},
      {"unknown status is open", "bogus", "", "", {d, c, b}},
      {"resolved", "resolved", "", "", {a}},
      {"one kind", "all", "confirm", "", {b}},
      {"unknown kind is all", "all", "weird", "", {d, c, b, a}},
      {"search content", "all", "", "童年", {a}},
      {"search target title", "all", "", "伊瑟拉", {d, c}},
      {"search field label", "all", "", "年龄", {b}},
      {"search target line", "all", "", "职业与身份", {c}},
      {"search kind label", "all", "", "灵感", {c}},
      {"unknown kind is searched as 备注", "all", "", "备注", {d}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(ids(board(k.status, k.kind, k.query)), k.want);
  }
}

TEST_F(AnnotationBoard, TargetLines) {
  annotate("field", lin, "note", "a", "age");
  annotate("field", lin, "note", "b", "gone");
  annotate("entry", isera, "note", "c");
  annotate("career", isera, "note", "d");
  // Targets nothing creates arrive by import.
  Json imported = {{"id", "annotation_imported"}, {"worldId", worldId}, {"targetType", "timeline"}, {"targetId", "x"},
                   {"kind", "note"}, {"content", "e"}, {"status", "open"}, {"createdAt", "2020-01-01T00:00:00.000Z"},
                   {"updatedAt", "2020-01-01T00:00:00.000Z"}};
  // This is written straight into the table, bypassing the repository, so the board must describe
  // a timeline target that has no creator.
  db().table("annotations").put(imported);
  std::map<std::string, Json> byContent;
  const Json shown = board();
  for (const auto& i : shown["items"]) byContent[i["content"].get<std::string>()] = i;
  struct Case {
    std::string content, title, line;
    Json field;
    std::string locate;
  };
  const std::string base = "/world/" + worldId;
  // A known field key shows its label and an unknown one its raw key, and only field annotations
  // have a fieldLabel. Entry targets' lines start with their module name. The timeline target gets
  // a generic title and line and points at the world's timeline page.
  const std::vector<Case> cases = {
      {"a", "林雾", "人物 · 字段批注", "年龄", base + "/entries/" + lin},
      {"b", "林雾", "人物 · 字段批注", "gone", base + "/entries/" + lin},
      {"c", "伊瑟拉", "人物 · 条目批注", nullptr, base + "/entries/" + isera},
      {"d", "伊瑟拉", "人物 · 职业与身份批注", nullptr, base + "/entries/" + isera},
      {"e", "时间线记录", "后续扩展批注目标", nullptr, base + "/timeline"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    const Json& i = byContent.at(c.content);
    EXPECT_EQ(i["targetTitle"], c.title);
    EXPECT_EQ(i["targetLine"], c.line);
    EXPECT_EQ(i["fieldLabel"], c.field);
    EXPECT_EQ(i["locate"], c.locate);
  }
  // Deleting the entry takes its annotations with it.
  store::EntryRepository(store).remove(lin);
  // Of the five annotations, the two on 林雾 are gone, leaving 3.
  EXPECT_EQ(board()["counts"]["all"], 3);
}

TEST_F(AnnotationBoard, BlankContentIsRefusedOnCreateAndUpdate) {
  try {
    // Blank means white space only, the ideographic space included, and the error carries its own
    // code.
    annotate("entry", lin, "note", " \u3000 ");
    FAIL() << "blank content was stored";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "ANNOTATION_CONTENT_REQUIRED");
  }
  const auto id = annotate("entry", lin, "note", "原文");
  EXPECT_THROW(store::AnnotationRepository(store).update(id, Json{{"content", "  "}}), CoreError);
  // The refused update leaves the stored content as it was.
  EXPECT_EQ((*store::AnnotationRepository(store).getById(id))["content"], "原文");
}

}  // namespace
}  // namespace lk::testing
