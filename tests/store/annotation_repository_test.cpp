// Annotations: what create stores for each input or why it refuses, the listing order, updates that
// keep the record on refusal, status changes and deletions.
#include <gtest/gtest.h>

#include "core/store/annotation_repository.h"
#include "core/text/js_string.h"
#include "store/store_fixture.h"
#include "support/error_code.h"

namespace lk::testing {
namespace {

// Each test starts with worlds w and w2, entries entry_a and entry_b in w, and entry_far in w2, so
// a target in the wrong world can be tried.
class AnnotationRepositoryTest : public StoreTest {
 protected:
  void SetUp() override {
    for (const char* w : {"w", "w2"}) db().table("worlds").put(world(w));
    for (const char* e : {"entry_a", "entry_b"}) db().table("entries").put(entry(e, "w", "m"));
    db().table("entries").put(entry("entry_far", "w2", "m2"));
  }

  // Builds an input in world w with an empty status, in the order world, target type, target id,
  // field key, kind, content, status.
  store::NewAnnotation on(const std::string& type, const std::string& content, const std::string& fieldKey = {},
                          const std::string& kind = "note", const std::string& entryId = "entry_a") {
    return {"w", type, entryId, fieldKey, kind, content, ""};
  }

  // Serializes every annotation row to text, so a refused call can be checked to have left the
  // table exactly as it was.
  std::string snapshot() { return text::jsonStringify(Json(rows("annotations"))); }

  store::AnnotationRepository annotations{store};
};

TEST_F(AnnotationRepositoryTest, CreateStoresTheTrimmedRecordOrRefuses) {
  struct Case {
    std::string name;
    store::NewAnnotation input;
    // The stored record without id and timestamps, or the code of the refusal.
    Json want;
    std::string code;
  };
  // Create trims content and field keys and drops the field key for non-field targets. It turns an
  // unknown kind into note and defaults the status to open. It refuses content that is blank after
  // trimming tabs and ideographic spaces, entries outside the world, relation targets, unknown
  // statuses and content one past kMaxContentLength.
  const std::vector<Case> cases = {
      {"entry note", on("entry", "  待查证  ", "ignored", "confirm"),
       {{"worldId", "w"}, {"targetType", "entry"}, {"targetId", "entry_a"}, {"kind", "confirm"}, {"content", "待查证"}, {"status", "open"}},
       ""},
      {"field keeps its trimmed key", on("field", "改写", " rank ", "revision"),
       {{"worldId", "w"}, {"targetType", "field"}, {"targetId", "entry_a"}, {"fieldKey", "rank"}, {"kind", "revision"},
        {"content", "改写"}, {"status", "open"}},
       ""},
      {"career with an unknown kind", on("career", "x", "", "gossip"),
       {{"worldId", "w"}, {"targetType", "career"}, {"targetId", "entry_a"}, {"kind", "note"}, {"content", "x"}, {"status", "open"}},
       ""},
      {"given status", store::NewAnnotation{"w", "entry", "entry_b", "", "idea", "灵感", "resolved"},
       {{"worldId", "w"}, {"targetType", "entry"}, {"targetId", "entry_b"}, {"kind", "idea"}, {"content", "灵感"}, {"status", "resolved"}},
       ""},
      {"spaces only", on("entry", " \u3000 \t"), nullptr, "ANNOTATION_CONTENT_REQUIRED"},
      {"empty", on("field", "", "rank"), nullptr, "ANNOTATION_CONTENT_REQUIRED"},
      {"field without key", on("field", "内容", "  "), nullptr, "ANNOTATION_FIELD_KEY_REQUIRED"},
      {"missing entry", on("entry", "内容", "", "note", "entry_gone"), nullptr, "ENTRY_NOT_FOUND"},
      {"entry of another world", on("entry", "内容", "", "note", "entry_far"), nullptr, "ENTRY_NOT_FOUND"},
      {"missing world", store::NewAnnotation{"w_gone", "entry", "entry_a", "", "note", "内容", ""}, nullptr, "WORLD_NOT_FOUND"},
      {"target nothing creates", on("relation", "内容"), nullptr, "INVALID_ARGUMENT"},
      {"odd status", store::NewAnnotation{"w", "entry", "entry_a", "", "note", "内容", "done"}, nullptr, "INVALID_ARGUMENT"},
      {"content past its bound", on("entry", std::string(store::annotation::kMaxContentLength + 1, 'x')), nullptr,
       "INVALID_ARGUMENT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = snapshot();
    Json got;
    // codeOf yields the refusal code, or an empty one when create returned, so successes and
    // refusals compare against the same field.
    const std::string code = codeOf([&] { got = annotations.create(c.input); });
    EXPECT_EQ(code, c.code);
    // A refusal must leave the table as it was before the call.
    if (!c.code.empty()) {
      EXPECT_EQ(snapshot(), before);
      continue;
    }
    // rfind at position 0 is a prefix test: the new id must start with annotation_.
    EXPECT_EQ(got["id"].get<std::string>().rfind("annotation_", 0), 0u);
    EXPECT_EQ(got["createdAt"], got["updatedAt"]);
    // The returned record must equal the stored row, not a view of a different shape.
    EXPECT_EQ(row("annotations", got["id"]), got);
    // Drops the generated fields so the rest can be compared with the expected record.
    for (const char* f : {"id", "createdAt", "updatedAt"}) got.erase(f);
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(AnnotationRepositoryTest, ListsOpenFirstThenNewestUpdateThenNewestCreation) {
  auto put = [&](const std::string& id, const char* type, const char* target, const char* status, const char* created,
                 const char* updated, const char* world = "w") {
    db().table("annotations").put({{"id", id}, {"worldId", world}, {"targetType", type}, {"targetId", target},
                                   {"kind", "note"}, {"content", id}, {"status", status},
                                   {"createdAt", created}, {"updatedAt", updated}});
  };
  // Open comes before resolved, so an_resolved_newest is last despite the latest update. Among
  // open ones the later updatedAt comes first (01-05 before 01-02). On the 01-02 tie, the creation
  // on 01-03 comes before the one on 01-01.
  put("an_old_open", "entry", "entry_a", "open", "2026-01-01", "2026-01-02");
  put("an_new_open", "field", "entry_a", "open", "2026-01-01", "2026-01-05");
  put("an_resolved_newest", "career", "entry_a", "resolved", "2026-01-01", "2026-01-09");
  put("an_tie_late_created", "entry", "entry_a", "open", "2026-01-03", "2026-01-02");
  put("an_other_entry", "entry", "entry_b", "open", "2026-01-01", "2026-01-08");
  // A map annotation on entry_a appears in the world listing but not in the entry listing.
  put("an_map", "map", "entry_a", "open", "2026-01-01", "2026-01-07");
  // Stored under w2, so neither listing for w includes it.
  put("an_other_world", "entry", "entry_a", "open", "2026-01-01", "2026-01-06", "w2");
  struct Case {
    std::string name;
    std::vector<Json> got;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"entry", annotations.listByEntry("w", "entry_a"),
       {"an_new_open", "an_tie_late_created", "an_old_open", "an_resolved_newest"}},
      {"world", annotations.listByWorld("w"),
       {"an_other_entry", "an_map", "an_new_open", "an_tie_late_created", "an_old_open", "an_resolved_newest"}},
      {"unknown entry", annotations.listByEntry("w", "entry_gone"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(idsOf(c.got), c.want);
  }
}

TEST_F(AnnotationRepositoryTest, UpdateMergesTrimsAndKeepsTheRecordOnRefusal) {
  const Json field = annotations.create(on("field", "原文", "rank"));
  const std::string id = field["id"];
  struct Case {
    std::string name;
    Json patch;
    std::string code;
    // What the stored record holds afterwards (the keys named).
    Json want;
  };
  // Patches to targetId, id and worldId are ignored without a refusal, and a blank fieldKey keeps
  // the old key instead of clearing it.
  const std::vector<Case> cases = {
      {"content trimmed, blank key keeps the old one", {{"content", "  新的 "}, {"fieldKey", " "}}, "",
       {{"content", "新的"}, {"fieldKey", "rank"}}},
      {"new key trimmed", {{"fieldKey", " crest "}, {"kind", "todo"}}, "", {{"fieldKey", "crest"}, {"kind", "todo"}}},
      {"target and id stay", {{"targetId", "entry_b"}, {"id", "x"}, {"worldId", "w2"}}, "",
       {{"targetId", "entry_a"}, {"id", id}, {"worldId", "w"}}},
      {"blank content refused", {{"content", "   "}, {"kind", "idea"}}, "ANNOTATION_CONTENT_REQUIRED",
       {{"content", "新的"}, {"kind", "todo"}}},
      {"odd status refused", {{"status", "archived"}}, "INVALID_ARGUMENT", {{"status", "open"}}},
      {"content of another kind refused", {{"content", 3}}, "INVALID_ARGUMENT", {{"content", "新的"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = snapshot();
    const std::string code = codeOf([&] { annotations.update(id, c.patch); });
    EXPECT_EQ(code, c.code);
    // On refusal none of the patch is applied, not even its valid parts such as kind idea.
    if (!c.code.empty()) EXPECT_EQ(snapshot(), before);
    const Json stored = row("annotations", id);
    for (const auto& [key, value] : c.want.items()) EXPECT_EQ(stored[key], value) << key;
  }
  // An unknown id gives an empty result rather than a refusal.
  EXPECT_FALSE(annotations.update("annotation_gone", {{"content", "x"}}).has_value());

  // Another target never carries a field key, whatever the patch says.
  const Json onEntry = annotations.create(on("entry", "条目"));
  const auto updated = annotations.update(onEntry["id"], {{"fieldKey", "rank"}});
  ASSERT_TRUE(updated.has_value());
  // The fieldKey in the patch is dropped because the target is an entry.
  EXPECT_FALSE(updated->contains("fieldKey"));
}

TEST_F(AnnotationRepositoryTest, SetStatusRenewsTheUpdateAndDeleteRemovesOneOrAllOfAnEntry) {
  // a, b and c are made in that order on entry_a, and other sits on entry_b.
  const Json a = annotations.create(on("entry", "一"));
  const Json b = annotations.create(on("field", "二", "rank"));
  const Json c = annotations.create(on("career", "三"));
  const Json other = annotations.create(on("entry", "四", "", "note", "entry_b"));
  // Resolving the newest puts it last; the others keep newest first.
  const auto resolved = annotations.setStatus(c["id"], "resolved");
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ((*resolved)["status"], "resolved");
  // The status change must move updatedAt strictly past the creation time.
  EXPECT_GT((*resolved)["updatedAt"].get<std::string>(), c["updatedAt"].get<std::string>());
  // With c resolved, the open ones come first, b before a as the newer one, then c.
  EXPECT_EQ(idsOf(annotations.listByEntry("w", "entry_a")),
            (std::vector<std::string>{b["id"], a["id"], c["id"]}));
  EXPECT_EQ(codeOf([&] { annotations.setStatus(a["id"], "closed"); }), "INVALID_ARGUMENT");
  EXPECT_FALSE(annotations.setStatus("annotation_gone", "open").has_value());

  // remove reports true once and false for an id that is already gone.
  EXPECT_TRUE(annotations.remove(a["id"]));
  EXPECT_FALSE(annotations.remove(a["id"]));
  // deleteByEntry returns the records it deleted: a is already gone, and other on entry_b
  // survives.
  EXPECT_EQ(idsOf(annotations.deleteByEntry("entry_a")), (std::vector<std::string>{b["id"], c["id"]}));
  EXPECT_EQ(idsOf(rows("annotations")), (std::vector<std::string>{other["id"]}));
}

TEST_F(AnnotationRepositoryTest, WithoutADatabaseReadsAreEmptyAndWritesSaySo) {
  // A store without a database: reads come back empty, while create refuses with DB_UNAVAILABLE.
  store::Store none{std::unique_ptr<store::Database>()};
  store::AnnotationRepository repo(none);
  EXPECT_TRUE(repo.listByWorld("w").empty());
  EXPECT_TRUE(repo.listByEntry("w", "entry_a").empty());
  EXPECT_EQ(codeOf([&] { repo.create(on("entry", "内容")); }), "DB_UNAVAILABLE");
}

}  // namespace
}  // namespace lk::testing
