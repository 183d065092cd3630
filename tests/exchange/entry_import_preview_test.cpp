// Entry files read against a module: the candidates a file holds, the entries a preview makes of them
// (titles, summaries, tags, field values, warnings and counts), and the files refused outright.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/exchange/entry_import_preview.h"
#include "core/exchange/entry_import_previews.h"

namespace lk::testing {
namespace {

using exchange::buildEntryImportPreview;
using exchange::extractEntryImportCandidates;
using exchange::readEntryImportFile;

const Json& moduleWithFields() {
  static const Json m = {{"id", "mod_city"},
                         {"worldId", "world_1"},
                         {"name", "地点"},
                         {"fields", Json::array({Json{{"key", "alias"}, {"type", "text"}},
                                                 Json{{"key", "status"}, {"type", "text"}},
                                                 Json{{"key", "when"}, {"type", "worldDate"}}})}};
  return m;
}

struct Want {
  std::vector<std::string> titles;
  std::size_t skipped = 0;
  std::size_t duplicates = 0;
  std::vector<std::string> messages;
};

// Each file goes through three steps in turn: readEntryImportFile parses the bytes,
// extractEntryImportCandidates picks the item list, and buildEntryImportPreview reads that list
// against the module. The cases fix which list wins: entries before items, items before data, and
// an entries key that is no list is skipped. In the skip case, five items are counted: the blank
// title, the object with only a summary, 3, "text" and null. {title:true,name:N} still yields N,
// because a title that is neither text nor number falls through to name.
TEST(EntryImportPreview, ReadsTheFileAsTheModuleWouldTakeIt) {
  struct Case {
    std::string name;
    std::string file;
    Want want;
  };
  const std::vector<Case> cases = {
      {"a bare array of objects", R"([{"title":"A"},{"title":"B"}])", {{"A", "B"}}},
      {"entries before items and data", R"({"entries":[{"title":"E"}],"items":[{"title":"I"}],"data":[{"title":"D"}]})", {{"E"}}},
      {"items before data", R"({"items":[{"title":"I"}],"data":[{"title":"D"}]})", {{"I"}}},
      {"data alone", R"({"version":"x","type":"entries","data":[{"name":"D"}]})", {{"D"}}},
      {"an entries key that is no list is passed over", R"({"entries":{"title":"no"},"items":[{"title":"I"}]})", {{"I"}}},
      {"one entry object", R"({"entry":{"title":"Only"},"title":"Outer"})", {{"Only"}}},
      {"the object itself", R"({"title":"Self","summary":"s"})", {{"Self"}}},
      {"title, then name, then label", R"([{"name":"N","label":"L"},{"label":"L2"},{"title":"T","name":"N"}])", {{"N", "L2", "T"}}},
      {"a number is a title", R"([{"title":12},{"title":1.5}])", {{"12", "1.5"}}},
      {"titles are trimmed", R"([{"title":"  雾港  "}])", {{"雾港"}}},
      {"no usable title is skipped and counted",
       R"([{"title":"  "},{"title":true,"name":"N"},{"summary":"x"},3,"text",null,{"title":"ok"}])",
       {{"N", "ok"}, 5, 0, {"5 条内容没有识别到标题，已跳过。"}}},
      {"a blank title does not fall through to name", R"([{"title":"","name":"N"}])", {{}, 1, 0, {"1 条内容没有识别到标题，已跳过。"}}},
      {"existing titles count as duplicates, any letter case",
       R"([{"title":"old city"},{"title":" OLD CITY "},{"title":"new"}])",
       {{"old city", "OLD CITY", "new"}, 0, 2, {"2 条与当前模块已有标题相同；导入时会新增为独立条目，不会覆盖旧内容。"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto candidates = extractEntryImportCandidates(readEntryImportFile(c.file));
    // The existing titles are "Old City" and "Other". Titles are compared after trimming and
    // without regard to letter case, so "old city" and " OLD CITY " both count as duplicates,
    // giving 2. The duplicates are still kept as entries.
    const auto preview = buildEntryImportPreview("f.json", candidates, moduleWithFields(), {"Old City", "Other"});
    std::vector<std::string> titles;
    for (const auto& e : preview.entries) titles.push_back(e.title);
    EXPECT_EQ(titles, c.want.titles);
    EXPECT_EQ(preview.skippedCount, c.want.skipped);
    EXPECT_EQ(preview.duplicateTitleCount, c.want.duplicates);
    EXPECT_EQ(preview.warningMessages, c.want.messages);
    EXPECT_EQ(preview.moduleId, "mod_city");
    EXPECT_EQ(preview.moduleName, "地点");
    EXPECT_EQ(preview.worldId, "world_1");
  }
}

// Each case is a single item object, parsed straight into the candidate list without the
// file-reading step. The result is compared as dumped text, so the kind of each value counts: "3"
// and 3 differ. In the fieldValues case, alias and status match module keys and are kept with
// their values unchanged, even null and []. The five other keys are unmatched: the warning names
// the first four in file order and then adds 等.
TEST(EntryImportPreview, TakesEachItemsTextsTagsAndFieldValues) {
  struct Case {
    std::string name;
    std::string item;
    Json want;  // {summary, notes, tags, fieldValues, warningMessages}
  };
  const std::vector<Case> cases = {
      {"summary and notes from their first present key",
       R"({"title":"t","desc":"d","description":"D","note":"n","content":"c"})",
       {{"summary", "D"}, {"notes", "n"}, {"tags", Json::array()}, {"fieldValues", Json::object()}, {"warningMessages", Json::array()}}},
      {"numbers as text, other kinds nothing", R"({"title":"t","summary":3,"notes":{"x":1}})",
       {{"summary", "3"}, {"notes", ""}, {"tags", Json::array()}, {"fieldValues", Json::object()}, {"warningMessages", Json::array()}}},
      {"tags from a list: texts trimmed, blanks and repeats in any case dropped",
       R"({"title":"t","tags":[" 港口 ","","Sea","sea",3,"港口"]})",
       {{"summary", ""}, {"notes", ""}, {"tags", {"港口", "Sea"}}, {"fieldValues", Json::object()}, {"warningMessages", Json::array()}}},
      {"tags from a text split at the four separators",
       "{\"title\":\"t\",\"tags\":\"a, b，c、d\\ne,,A\"}",
       {{"summary", ""}, {"notes", ""}, {"tags", {"a", "b", "c", "d", "e"}}, {"fieldValues", Json::object()}, {"warningMessages", Json::array()}}},
      {"tags of another kind give none", R"({"title":"t","tags":{"a":1}})",
       {{"summary", ""}, {"notes", ""}, {"tags", Json::array()}, {"fieldValues", Json::object()}, {"warningMessages", Json::array()}}},
      {"field values kept unchanged, unmatched keys named in file order",
       R"({"title":"t","fieldValues":{"zeta":1,"alias":null,"beta":2,"status":[],"gamma":3,"delta":4,"eps":5}})",
       {{"summary", ""}, {"notes", ""}, {"tags", Json::array()},
        {"fieldValues", Json{{"alias", nullptr}, {"status", Json::array()}}},
        {"warningMessages", {"有 5 个填写项名称无法匹配，会跳过：zeta、beta、gamma、delta等"}}}},
      {"four unmatched keys have no 等", R"({"title":"t","fieldValues":{"a":1,"b":2,"c":3,"d":4}})",
       {{"summary", ""}, {"notes", ""}, {"tags", Json::array()}, {"fieldValues", Json::object()},
        {"warningMessages", {"有 4 个填写项名称无法匹配，会跳过：a、b、c、d"}}}},
      {"a module key at top level fills the field; fieldValues win",
       R"({"title":"t","alias":"top","status":"top","fieldValues":{"status":"inner"},"other":"ignored"})",
       {{"summary", ""}, {"notes", ""}, {"tags", Json::array()},
        {"fieldValues", Json{{"status", "inner"}, {"alias", "top"}}}, {"warningMessages", Json::array()}}},
      {"free text in a date field stays text", R"({"title":"t","fieldValues":{"when":"王国历 312 年"}})",
       {{"summary", ""}, {"notes", ""}, {"tags", Json::array()}, {"fieldValues", Json{{"when", "王国历 312 年"}}},
        {"warningMessages", Json::array()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No existing titles are given, so duplicate warnings cannot appear here. The ASSERT stops the
    // case before entries[0] is read on an empty preview.
    const auto preview = buildEntryImportPreview("f.json", {Json::parse(c.item)}, moduleWithFields(), {});
    ASSERT_EQ(preview.entries.size(), 1u);
    Json got = exchange::entryImportItemJson(preview.entries[0]);
    // The expected Json holds every member except the title, so the title is removed before
    // comparing.
    got.erase("title");
    EXPECT_EQ(got.dump(), c.want.dump());
  }
}

// An empty code means the bytes must read without throwing. Otherwise the read must throw a
// CoreError with that code. Size is checked separately: one byte over kMaxEntryImportBytes gives
// kEntryFileTooLarge, not kEntryFileUnreadable. The 2000-deep nesting, the broken UTF-8 and the
// Latin-1 é are all refused as unreadable.
TEST(EntryImportPreview, RefusesFilesItCannotRead) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string code;  // empty: read
  };
  const std::vector<Case> cases = {
      {"not JSON", "title: A", exchange::kEntryFileUnreadable},
      {"cut short", R"([{"title":"A"})", exchange::kEntryFileUnreadable},
      {"invalid UTF-8 inside a string", "[{\"title\":\"\xC3\x28\"}]", exchange::kEntryFileUnreadable},
      {"Latin-1 bytes", "[{\"title\":\"caf\xE9\"}]", exchange::kEntryFileUnreadable},
      {"nested past the bound", std::string(2000, '[') + std::string(2000, ']'), exchange::kEntryFileUnreadable},
      {"over 64 MB", std::string(exchange::kMaxEntryImportBytes + 1, ' '), exchange::kEntryFileTooLarge},
      {"a byte-order mark is accepted", "\xEF\xBB\xBF[{\"title\":\"A\"}]", ""},
      {"a top-level scalar reads but holds no items", "42", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.code.empty()) {
      EXPECT_NO_THROW(readEntryImportFile(c.bytes));
      continue;
    }
    // A read that returns normally is recorded as a failure. Only CoreError is caught, so any
    // other exception escapes and fails the test.
    try {
      readEntryImportFile(c.bytes);
      ADD_FAILURE() << "read";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
  }
  // A top-level number or string reads without error, but extraction finds no candidates in it.
  EXPECT_TRUE(extractEntryImportCandidates(readEntryImportFile("42")).empty());
  EXPECT_TRUE(extractEntryImportCandidates(readEntryImportFile("\"text\"")).empty());
}

// keep hands back a handle for each preview, and each handle is different. Keeping a third preview
// leaves size at kKept and drops a, the oldest. take gives a preview back once and then returns
// nullptr. An unknown handle, an expired preview and a discarded one also give nullptr.
TEST(EntryImportPreviews, KeepTheLatestBrieflyAndHandEachOverOnce) {
  using Previews = exchange::EntryImportPreviews;
  // Every time is passed in explicitly, measured from one hour past the clock's epoch, so the test
  // never reads a real clock.
  const auto start = Previews::Clock::time_point{} + std::chrono::hours(1);
  const auto named = [](const std::string& name) {
    exchange::EntryImportPreview p;
    p.fileName = name;
    return p;
  };
  Previews previews;
  const std::string a = previews.keep(named("a"), start);
  const std::string b = previews.keep(named("b"), start);
  EXPECT_NE(a, b);
  const std::string c = previews.keep(named("c"), start);
  EXPECT_EQ(previews.size(), Previews::kKept);
  EXPECT_EQ(previews.take(a, start), nullptr) << "the oldest made way";
  const auto got = previews.take(b, start);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->fileName, "b");
  EXPECT_EQ(previews.take(b, start), nullptr) << "taken once";
  EXPECT_EQ(previews.take("entry-import-unknown", start), nullptr);
  // One second past kLifetime already counts as expired for c.
  EXPECT_EQ(previews.take(c, start + Previews::kLifetime + std::chrono::seconds(1)), nullptr) << "expired";
  const std::string d = previews.keep(named("d"), start);
  previews.discard(d);
  EXPECT_EQ(previews.take(d, start), nullptr);
  // Nothing is left at the end: b was taken, c was dropped when found expired, and d was
  // discarded.
  EXPECT_EQ(previews.size(), 0u);
}

}  // namespace
}  // namespace lk::testing
