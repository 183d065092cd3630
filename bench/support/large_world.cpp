// The large-world maker for benchmarks.
#include "support/large_world.h"

#include <cstdio>
#include <ctime>
#include <random>

#include "core/store/database.h"
#include "core/text/js_string.h"

namespace lk::bench {
namespace {

// Common characters of setting texts; words are two or three of them.
const std::vector<std::string> kChars = [] {
  const std::string pool =
      "王国城河山海风云雪月星辰天地人神魔龙凤鹰虎狼剑刀枪弓盾甲书卷符印灯塔桥门宫殿庙寺林谷原野湖泊岛港"
      "商会议院家族宗门学院军团骑士法师术士祭司盗贼猎人工匠农夫渔夫旅人使者信徒长老领主公爵伯爵男爵骑兵"
      "战争和平盟约背叛复仇继承流放遗迹秘境传说预言诅咒祝福血统契约誓言黄金白银铜铁石木水火土光暗影"
      "东南西北中上下前后古新旧大小长短高低远近深浅明暗冷暖春夏秋冬晨昏夜昼年月日时刻岁纪元代朝";
  // The pool holds one UTF-8 string; decodeUtf8 moves i past one whole encoded character, so each
  // substring from start to i is a single character and no multi-byte sequence is cut.
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < pool.size()) {
    const std::size_t start = i;
    text::decodeUtf8(pool, i);
    out.push_back(pool.substr(start, i - start));
  }
  return out;
}();

// The busy tag is in this list too, but tags drawn from here that equal it are dropped when
// entries are made, so its share comes only from the 5% draw.
const std::vector<std::string> kTags = {"主线", "支线", "伏笔", "待完善", "已定稿", "重要", "反派", "同盟",
                                        "北方", "南方", "古代", "近代", "魔法", "科技", "宗教", "贸易",
                                        "战争", "宫廷", "hero", "Villain", "Draft", "TODO", "秘密", "传说"};

// All randomness goes through one mt19937, so the world depends on the seed and on the exact order
// of calls. Adding, removing or reordering a draw anywhere changes every value after it.
class Maker {
 public:
  explicit Maker(std::uint32_t seed) : rng_(seed) {}

  // Both ends are inclusive: between(2, 3) gives 2 or 3. lo must not exceed hi, so pick needs a
  // non-empty list.
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  const std::string& pick(const std::vector<std::string>& from) {
    return from[static_cast<std::size_t>(between(0, static_cast<int>(from.size()) - 1))];
  }

  std::string word() {
    std::string w;
    for (int i = between(2, 3); i > 0; --i) w += pick(kChars);
    return w;
  }

  // About `chars` characters of sentences.
  std::string prose(int chars) {
    std::string out;
    int written = 0;
    while (written < chars) {
      for (int n = between(3, 7); n > 0 && written < chars; --n) {
        const std::string w = word();
        out += w;
        written += static_cast<int>(text::utf16Length(w));
      }
      out += chance(0.7) ? "，" : "。";
      ++written;
    }
    return out + "。";
  }

  // Gives prefix_R-nnnn-4nnn-8R-N, where R are random hex and the masked n parts and the 12-digit
  // N come from n. Because the last group is n in full, ids with one prefix differ for different
  // n. For n = 5 the tail is -0005-4005-8xxx-000000000005.
  std::string id(const char* prefix, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s_%08x-%04x-4%03x-8%03x-%012x", prefix, static_cast<unsigned>(rng_()),
                  n & 0xffff, n & 0xfff, static_cast<unsigned>(rng_()) & 0xfff, n);
    return buf;
  }

  std::string stamp(int minutesAgo) {
    // Spread over about a year before a fixed instant, with many entries sharing a minute.
    const long t = 1767225600L - static_cast<long>(minutesAgo) * 60;
    std::time_t secs = t;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, between(0, 999));
    return buf;
  }

 private:
  std::mt19937 rng_;
};

// Keys in extra are copied over the defaults, so they can replace id, type or required. order is
// written last and always wins.
Json field(const std::string& key, const std::string& label, const std::string& type, int order,
           Json extra = Json::object()) {
  Json f{{"id", "field_" + key}, {"key", key}, {"label", label}, {"type", type}, {"required", false}};
  for (auto it = extra.begin(); it != extra.end(); ++it) f[it.key()] = it.value();
  f["order"] = order;
  return f;
}

}  // namespace

// The draw order is: module ids and descriptions, then all entry ids, then entries one by one,
// then relations.
LargeWorld makeLargeWorld(const LargeWorldShape& shape) {
  Maker m(shape.seed);
  LargeWorld w;
  const std::string& worldId = shape.worldId;
  // World, modules and relations share this fixed time. Only entries get varied stamps.
  const std::string created = "2025-01-01T08:00:00.000Z";
  w.world = {{"id", worldId}, {"name", "基准世界"}, {"description", "用于测量的大型世界。"}, {"tags", {"基准"}},
             {"sourceType", "user"}, {"featureSettings", {{"maps", true}, {"law", false}}},
             {"createdAt", created}, {"updatedAt", created}};

  struct ModuleShape {
    const char* name;
    const char* tone;
    Json fields;
  };
  const std::vector<ModuleShape> shapes = {
      {"人物", "character",
       {field("identity", "身份", "text", 1), field("affiliation", "所属势力", "entryRef", 2),
        field("profile", "角色备注", "textarea", 3), field("temper", "性格", "multiSelect", 4, {{"options", {"冷静", "暴躁", "多疑", "仁慈", "狡猾"}}})}},
      {"地点", "location",
       {field("regionType", "地点类型", "singleSelect", 1, {{"options", {"大陆", "城市", "港口", "遗迹", "群岛"}}}),
        field("climate", "环境特征", "text", 2)}},
      {"势力", "faction", {field("factionType", "势力类型", "singleSelect", 1, {{"options", {"议会", "国家机构", "商会", "家族", "宗教组织"}}})}},
      {"职业与身份", "faction",
       {field("identityCategory", "分类", "singleSelect", 1, {{"options", {"职业", "职位", "身份", "称号", "位阶"}}}),
        field("systemName", "所属体系", "text", 2), field("rankLabel", "等级 / 位阶", "text", 3),
        field("requirement", "获得条件", "textarea", 4)}},
      {"事件", "event", {field("timeText", "时间", "dateText", 1), field("outcome", "结果", "textarea", 2)}},
      {"物品", "item", {field("material", "材质", "text", 1), field("owner", "持有者", "entryRef", 2)}},
      {"规则", "rule", {field("scope", "适用范围", "textarea", 1)}},
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    // sortOrder runs 1000, 2000, up to 7000 for the seven module shapes.
    w.modules.push_back({{"id", m.id("module", static_cast<int>(i))}, {"worldId", worldId}, {"name", shapes[i].name},
                         {"description", m.prose(30)}, {"colorTone", shapes[i].tone}, {"isSystem", true},
                         {"groupName", "世界结构"}, {"sortOrder", static_cast<int>(i + 1) * 1000},
                         {"fields", shapes[i].fields}, {"createdAt", created}, {"updatedAt", created}});
  }

  w.commonWord = "北境王冠";
  w.rareWord = "星落之井";
  w.busyTag = "待完善";
  std::vector<std::string> ids;
  // Every id is made before any entry, so entryRef values and relations can point at any entry,
  // later ones included.
  for (int i = 0; i < shape.entries; ++i) ids.push_back(m.id("entry", i));
  for (int i = 0; i < shape.entries; ++i) {
    const std::size_t mi = static_cast<std::size_t>(m.between(0, static_cast<int>(shapes.size()) - 1));
    const Json& mod = w.modules[mi];
    Json values = Json::object();
    for (const auto& f : mod["fields"]) {
      const std::string type = f["type"];
      const std::string key = f["key"];
      // This draw is taken for every field before its type is checked, so it shifts the random
      // stream even for skipped fields.
      if (m.chance(0.15)) continue;  // not every field is filled
      if (type == "text" || type == "dateText") {
        values[key] = m.word() + m.word();
      } else if (type == "textarea") {
        values[key] = m.prose(m.between(20, 80));
      } else if (type == "singleSelect") {
        values[key] = f["options"][static_cast<std::size_t>(m.between(0, static_cast<int>(f["options"].size()) - 1))];
      } else if (type == "multiSelect") {
        // The first option is always included, plus one of options 1 to 4, so the two are never
        // the same. The field needs at least five options, as temper has.
        values[key] = Json{f["options"][0], f["options"][static_cast<std::size_t>(m.between(1, 4))]};
      } else if (type == "entryRef") {
        // The reference is a one-element array and may name the entry itself.
        values[key] = Json{ids[static_cast<std::size_t>(m.between(0, shape.entries - 1))]};
      }
    }
    Json tags = Json::array();
    if (m.chance(0.05)) tags.push_back(w.busyTag);
    // Zero to three tags. Repeats are possible because pick does not remove what it returns.
    for (int t = m.between(0, 3); t > 0; --t) {
      const std::string& tag = m.pick(kTags);
      if (tag != w.busyTag) tags.push_back(tag);
    }
    std::string summary = m.prose(m.between(40, 120));
    // With the default 20000 entries this is about 600 summaries. The rare word in notes below
    // comes to about 20.
    if (m.chance(0.03)) summary += w.commonWord + "的传闻。";
    std::string notes = m.prose(m.between(80, 320));
    if (m.chance(0.001)) notes += "据说" + w.rareWord + "仍在。";
    // createdAt equals updatedAt, so many entries share a minute and differ only in the random
    // milliseconds.
    const std::string updated = m.stamp(m.between(0, 500000));
    Json e{{"id", ids[static_cast<std::size_t>(i)]},
           {"worldId", worldId},
           {"moduleId", mod["id"]},
           {"title", m.word() + (m.chance(0.5) ? m.word() : "")},
           {"summary", summary},
           {"notes", notes},
           {"tags", tags},
           {"fieldValues", values},
           {"timelineImportance", m.chance(0.1) ? "primary" : "none"},
           {"timelineHighlighted", false},
           {"rolePosition", "npc"},
           {"roleHighlighted", false},
           {"eraIds", Json::array()},
           {"sortOrder", (i + 1) * 1000},
           {"createdAt", updated},
           {"updatedAt", updated}};
    w.entries.push_back(std::move(e));
  }
  for (int i = 0; i < shape.relations; ++i) {
    // from and to are drawn independently, so a relation can link an entry to itself, and the same
    // pair can repeat.
    const auto& from = ids[static_cast<std::size_t>(m.between(0, shape.entries - 1))];
    const auto& to = ids[static_cast<std::size_t>(m.between(0, shape.entries - 1))];
    w.relations.push_back({{"id", m.id("rel", i)}, {"worldId", worldId}, {"fromEntryId", from}, {"toEntryId", to},
                           {"relationType", m.pick({"盟友", "敌对", "师徒", "亲属", "隶属", "交易"})},
                           {"note", m.prose(m.between(0, 30))}, {"createdAt", created}});
  }
  return w;
}

// Every part, tags included, is followed by the 0x1F separator, so a term without that byte cannot
// match across two fields. A missing title, summary or notes adds an empty part. For title "Ab",
// summary "", notes "x" and tags ["T"], the result is "ab\x1F\x1Fx\x1Ft\x1F".
std::string baselineSearchText(const Json& entry) {
  std::string out = text::toLower(entry.value("title", "")) + '\x1F' + text::toLower(entry.value("summary", "")) +
                    '\x1F' + text::toLower(entry.value("notes", "")) + '\x1F';
  for (const auto& t : entry["tags"]) out += text::toLower(t.get<std::string>()) + '\x1F';
  return out;
}

const LargeWorld& sharedLargeWorld() {
  // Built on the first call. C++ initializes function-local statics once, even with concurrent
  // callers.
  static const LargeWorld w = makeLargeWorld();
  return w;
}

void loadLargeWorld(store::Database& db, const LargeWorld& w) {
  // The world is written first, then modules, entries and relations, all inside one transaction,
  // so the load commits as a whole.
  db.transaction([&] {
    db.table("worlds").put(w.world);
    for (const auto& m : w.modules) db.table("modules").put(m);
    auto entries = db.table("entries");
    for (const auto& e : w.entries) entries.put(e);
    auto relations = db.table("relations");
    for (const auto& r : w.relations) relations.put(r);
  });
}

}  // namespace lk::bench
