// Generation of a setting pack from its main entry's relations: labels and order of the candidates,
// child folders named after modules (existing ones reused), a second run that adds nothing, a missing
// module, the main entry never its own candidate, cyclic folder data, and a failure half-way that
// leaves the tree exactly as it was.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/worlds/collection_generation.h"
#include "worlds/collections_fixture.h"

namespace lk::testing {
namespace {

class CollectionGeneration : public CollectionsTest {
 protected:
  void SetUp() override {
    CollectionsTest::SetUp();
    entry("hero", "人物", "林雾", 1);
    entry("isera", "人物", "伊瑟拉", 2);
    entry("bo", "人物", "柏舟", 3);
    entry("an", "人物", "安澜", 4);
    entry("port", "地点", "霜港", 5);
    pack = folder("林雾的故事");
    setMainEntry(pack, "hero");
  }
  Json candidates() { return worlds::generationCandidates(store, pack); }
  std::vector<std::string> candidateLines() {
    std::vector<std::string> out;
    const Json found = candidates();
    for (const auto& c : found["candidates"]) {
      std::string line = c["moduleName"].get<std::string>() + "/" + c["title"].get<std::string>();
      for (const auto& l : c["labels"]) line += " " + l.get<std::string>();
      out.push_back(line);
    }
    return out;
  }
  // Every node of the collection tree as "parent title > title".
  std::vector<std::string> layout() {
    std::map<std::string, std::string> titles;
    const auto nodes = tree().listWorldEntryCollections(worldId);
    for (const auto& n : nodes) titles[n["id"]] = n["title"];
    std::vector<std::string> out;
    for (const auto& n : nodes) {
      const std::string parent = n["parentId"].is_string() ? titles[n["parentId"].get<std::string>()] : "";
      out.push_back(parent + ">" + n["title"].get<std::string>());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  std::string pack;
};

TEST_F(CollectionGeneration, CandidatesCarryTheirLabelsInModuleThenTitleOrder) {
  relate("hero", "isera", "朋友", "", "挚友");
  relate("hero", "isera", "朋友", "", "挚友");  // the same label twice is listed once
  relate("bo", "hero", "师徒", "师父", "");
  relate("hero", "port", "出生地");
  relate("hero", "hero", "自省");  // a self-relation from an import
  relate("an", "hero", "对手");
  // Module names and titles in Chinese collation (pinyin): 地点 before 人物; 安澜, 柏舟, 伊瑟拉.
  EXPECT_EQ(candidateLines(), (std::vector<std::string>{
                                  "地点/霜港 关联到：出生地",
                                  "人物/安澜 关联自：对手",
                                  "人物/柏舟 关联自：师徒（师父）",
                                  "人物/伊瑟拉 关联到：朋友（挚友）",
                              }));
  EXPECT_EQ(candidates()["mainEntry"]["title"], "林雾");
}

TEST_F(CollectionGeneration, FilesByModuleReusesFoldersAndASecondRunAddsNothing) {
  relate("hero", "isera", "朋友");
  relate("hero", "bo", "师徒");
  relate("an", "hero", "对手");
  relate("hero", "port", "出生地");
  folder("人物", pack);  // an existing child folder of the module's name is reused
  const Json first = worlds::generateFromMainEntry(store, pack);
  EXPECT_EQ(first["added"], 4);
  EXPECT_EQ(first["createdFolderIds"].size(), 1u);
  EXPECT_EQ(first["nodeIds"].size(), 4u);
  EXPECT_EQ(layout(), sorted({">林雾的故事", "人物>伊瑟拉", "人物>安澜", "人物>柏舟", "地点>霜港", "林雾的故事>人物",
                              "林雾的故事>地点"}));

  const auto before = rows("treeNodes");
  const Json second = worlds::generateFromMainEntry(store, pack);
  EXPECT_EQ(second["added"], 0);
  EXPECT_TRUE(second["createdFolderIds"].empty());
  EXPECT_EQ(rows("treeNodes"), before);
  EXPECT_TRUE(candidates()["candidates"].empty());
}

TEST_F(CollectionGeneration, EntriesAlreadyInTheSubtreeAreLeftAlone) {
  relate("hero", "isera", "朋友");
  relate("hero", "bo", "师徒");
  const std::string side = folder("旧目录", pack);
  const std::string node = add(side, "isera");
  const Json out = worlds::generateFromMainEntry(store, pack);
  EXPECT_EQ(out["added"], 1);
  EXPECT_EQ((*tree().getById(node))["parentId"], side);
}

TEST_F(CollectionGeneration, AMissingModuleFilesUnderUnknownModule) {
  relate("hero", "port", "出生地");
  Json orphan = db().table("entries").get("port").value();
  orphan["moduleId"] = "module_gone";
  rawPut("entries", orphan);
  EXPECT_EQ(candidateLines(), (std::vector<std::string>{"未知模块/霜港 关联到：出生地"}));
  worlds::generateFromMainEntry(store, pack);
  EXPECT_EQ(layout(), sorted({">林雾的故事", "未知模块>霜港", "林雾的故事>未知模块"}));
}

TEST_F(CollectionGeneration, WithoutAMainEntryNothingIsGenerated) {
  const std::string plain = folder("空设定包");
  EXPECT_TRUE(worlds::generationCandidates(store, plain)["mainEntry"].is_null());
  const Json out = worlds::generateFromMainEntry(store, plain);
  EXPECT_EQ(out["hasMainEntry"], false);
  EXPECT_EQ(out["added"], 0);
  for (const char* id : {"tree_node_gone", ""}) {
    SCOPED_TRACE(id);
    try {
      worlds::generateFromMainEntry(store, id);
      FAIL() << "generated into a missing folder";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), "TREE_FOLDER_NOT_FOUND");
    }
  }
}

TEST_F(CollectionGeneration, CyclicFolderDataTerminates) {
  relate("hero", "isera", "朋友");
  const std::string inner = folder("内层", pack);
  Json top = *tree().getById(pack);
  top["parentId"] = inner;
  rawPut("treeNodes", top);
  EXPECT_EQ(candidates()["candidates"].size(), 1u);
  EXPECT_EQ(worlds::generateFromMainEntry(store, pack)["added"], 1);
  EXPECT_TRUE(candidates()["candidates"].empty());
}

TEST_F(CollectionGeneration, AFailureHalfWayLeavesTheTreeAsItWas) {
  relate("hero", "isera", "朋友");
  relate("hero", "port", "出生地");
  // A module name too long for a folder title (only an import can store one) fails the second folder,
  // after the first candidate's folder and node were written.
  Json people = db().table("modules").get(moduleOf.at("人物")).value();
  people["name"] = "人物" + std::string(300, 'x');
  rawPut("modules", people);
  ASSERT_EQ(candidateLines().back().substr(0, 6), "人物");
  const auto before = rows("treeNodes");
  try {
    worlds::generateFromMainEntry(store, pack);
    FAIL() << "the folder title was stored";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "INVALID_ARGUMENT");
  }
  EXPECT_EQ(rows("treeNodes"), before);
}

}  // namespace
}  // namespace lk::testing
