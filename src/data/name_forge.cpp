/*
 * Joins word tables into candidate names and draws from them until one is free. Each public
 * forging function gathers the curated names, gets the joinings that avoid them and passes these
 * to one shared routine with a ledger key. That routine rejects names the caller excludes, names
 * already forged under the key and names held by a restored life. The ledger and the generator
 * each remember the salt they belong to and start again when it changes. All draws, including the
 * mixing check, share one generator, so the order of calls shapes the names of a life.
 */
#include "data/name_forge.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <unordered_set>

#include "core/random.h"
#include "data/pill_definitions.h"
#include "data/rarity_table.h"
#include "data/run_name_sampler.h"
#include "data/skill_names.h"
#include "data/talisman_definitions.h"

namespace xianlu::NameForge {

namespace {

using Words = std::vector<std::string_view>;

// The order of words matters here and in the tables below: candidates are numbered in table order,
// so moving or adding a word changes which names a given salt yields.
const Words LOW_STEMS = {"青溪", "松风", "白石", "炊烟", "春泥", "山泉", "禾风", "竹影",
                         "麦浪", "石桥", "柴门", "晚照", "牧笛", "桑田", "雁归", "寒潭",
                         "云岫", "苔径", "青藤", "萤火", "月牙", "汲露"};
const Words MID_STEMS = {"紫电", "玄霜", "赤霄", "青冥", "金乌", "玉衡", "璇玑", "天璇",
                         "惊鸿", "沉璧", "裂空", "潮音", "贯虹", "流火", "霜天", "北溟",
                         "苍梧", "斗枢", "天柱", "龙渊", "剑心", "星垂"};
const Words HIGH_STEMS = {"鸿蒙", "太初", "混沌", "无极", "紫虚", "洪荒", "玄黄", "大罗",
                          "太虚", "归墟", "天衍", "造化", "无始", "寂灭", "周天", "乾元",
                          "太素", "混元", "玄牝", "天极", "无量", "仙古"};

const std::vector<std::pair<std::string_view, Words>> SKILL_SUFFIXES = {
    {"white", {"功", "诀", "法", "式", "术", "篇"}},
    {"green", {"功", "诀", "心法", "术", "篇", "式"}},
    {"blue", {"诀", "功", "心法", "术", "剑诀", "篇"}},
    {"purple", {"经", "诀", "功", "剑诀", "遁术", "心法"}},
    {"orange", {"道经", "玄功", "诀", "天功", "心经", "真解"}},
    {"red", {"真经", "无上功", "道诀", "天篇", "圣功", "遗篇"}},
    {"pink", {"仙典", "道经", "天诀", "证道篇", "仙经", "天章"}},
};
// For a rarity missing from the suffix table. Such a rarity also gets the low stems, which leaves
// 22 x 2 = 44 joinings before curated names are removed.
const Words FALLBACK_SUFFIXES = {"功", "诀"};

const Words TALISMAN_PREFIXES = {
    "青莲", "紫电", "玄冰", "赤霄", "碧水", "金乌", "寒玉", "玄龟", "赤鳞", "幽泉",
    "雪魄", "碧海", "烈阳", "黄泉", "流云", "苍雷", "白泽", "朱雀", "古藤", "玉衡",
    "璇玑", "玄蜂", "金精", "山岳", "碎星", "踏月", "截流", "凝霜", "鸣蝉", "秋水",
    "落霞", "孤鸿", "沉沙", "听雨", "垂云", "饮涧", "衔烛", "负岳", "吞舟", "拂柳"};
const Words TALISMAN_SHAPES = {"印", "镜", "钟", "塔", "鼎", "幡", "珠", "梭", "铃", "灯",
                               "匣", "瓶", "笛", "环", "索", "杵", "佩", "扇", "鉴", "戟"};

const std::vector<std::pair<std::string_view, Words>> PILL_STEMS = {
    {"qi", {"清心", "润肺", "固表", "生津", "化滞", "舒筋", "安神", "补脾", "宁嗽", "明目", "提神",
            "壮气", "养血", "驱寒", "祛湿", "平喘", "消食", "敛汗", "定悸", "润燥", "醒脾", "利咽"}},
    {"fd", {"益髓", "生血", "凝气", "壮脉", "振阳", "通窍", "补漏", "化瘀", "实卫", "濡养", "匀气",
            "清肝", "润骨", "托毒", "安魂", "续伤", "培土", "纳气", "束脉", "养荣", "固精", "敛肺"}},
    {"gc", {"凝魄", "宝光", "护命", "朝元", "定神", "换骨", "葆真", "通幽", "壮源", "伏火", "续断",
            "凝真", "铸脉", "金髓", "玉衡", "回天", "护心", "升阳", "固元", "净念", "启灵", "洗尘"}},
    {"ys", {"固婴", "神游", "返视", "胎息", "凝光", "驻世", "抱一", "还神", "坐忘", "清都", "御气",
            "蟾光", "续元", "凝婴", "养魂", "游天", "化影", "守一", "启明", "垂露", "鸣鸾", "栖霞"}},
    {"st", {"拨云", "障尘", "踏虚", "隐雷", "周星", "衍数", "借寿", "遮天", "断因", "匿息", "烛照",
            "垂天", "封霜", "叩关", "问天", "衔月", "听涛", "望乡", "拾遗", "镇海", "御空", "归尘"}},
};
const Words PILL_SHAPES = {"丹", "丸", "散", "膏"};
const Words NO_WORDS = {};

constexpr std::array<std::string_view, 4> TALISMAN_AVOID_RARITIES = {"blue", "purple", "orange", "red"};

// The transparent comparator lets ledger_names search by string_view without building a string.
std::map<std::string, std::vector<std::string>, std::less<>> g_ledger;
std::vector<std::string> g_held;  // names a restored life already holds
std::uint32_t g_ledger_salt = 0;
Rng g_rng;
// Empty until the first seeding, so even a salt of 0 seeds the generator. The ledger can do with a
// plain 0, as it starts out empty anyway.
std::optional<std::uint32_t> g_rng_salt;

void sync_generator() {
  std::uint32_t salt = RunNameSampler::run_name_salt();
  // Seeding again under the same salt would restart the sequence and draw the same candidates over
  // again.
  if (g_rng_salt && *g_rng_salt == salt) return;
  g_rng.seed(salt);
  g_rng_salt = salt;
}

void sync_ledger() {
  std::uint32_t salt = RunNameSampler::run_name_salt();
  if (salt == g_ledger_salt) return;
  // Held names go together with the ledger, since they belong to the life that is ending.
  g_ledger.clear();
  g_held.clear();
  g_ledger_salt = salt;
}

// Returns a reference to a table entry or to the fallback, never a copy: joinings recognises its
// tables by address. The fallback must therefore outlive the call.
const Words& words_for(const std::vector<std::pair<std::string_view, Words>>& table,
                       std::string_view key, const Words& fallback) {
  for (const auto& [k, words] : table)
    if (k == key) return words;
  return fallback;
}

// White, green and any unknown rarity share the low stems.
const Words& skill_stems(std::string_view rarity) {
  if (rarity == "blue" || rarity == "purple") return MID_STEMS;
  if (rarity == "orange" || rarity == "red" || rarity == "pink") return HIGH_STEMS;
  return LOW_STEMS;
}

std::string pill_pool(std::string_view stage) {
  std::string key = PillDefinitions::pool_key_for_stage(stage);
  // A stage without a pool of its own forges from the "qi" stems.
  return key.empty() ? "qi" : key;
}

// Every stem+shape joining not equal to a curated name, in table order.
std::vector<std::string> combine(const Words& stems, const Words& shapes,
                                 const std::unordered_set<std::string>& curated) {
  std::vector<std::string> out;
  out.reserve(stems.size() * shapes.size());
  for (std::string_view stem : stems) {
    for (std::string_view shape : shapes) {
      std::string name = std::string(stem) + std::string(shape);
      if (!curated.count(name)) out.push_back(std::move(name));
    }
  }
  return out;
}

void gather(std::vector<std::string>& into, const std::vector<std::string>& names) {
  into.insert(into.end(), names.begin(), names.end());
}

// The joinings of a stem and a shape table less a curated list, kept with the
// list they were made for: content read again may curate other names, so the
// list is compared whole before its joinings serve again.
struct KeptJoinings {
  const Words* stems;
  const Words* shapes;
  std::vector<std::string> curated;
  std::vector<std::string> names;
};

// The returned reference lasts only until the next call, which may grow the vector and move its
// entries; forge uses it up at once. The stems and shapes must be long-lived tables, because their
// addresses are the lookup key.
const std::vector<std::string>& joinings(const Words& stems, const Words& shapes, std::vector<std::string>&& curated) {
  static std::vector<KeptJoinings> kept;  // one per table pair: a few
  auto it = std::find_if(kept.begin(), kept.end(),
                         [&](const KeptJoinings& k) { return k.stems == &stems && k.shapes == &shapes; });
  if (it == kept.end()) it = kept.insert(kept.end(), KeptJoinings{&stems, &shapes, {}, {}});
  // The empty check is needed for a new entry: its stored list is empty, so an empty curated list
  // would compare equal and the names would never be built.
  if (it->names.empty() || it->curated != curated) {
    // The set is built before curated is moved from on the next line.
    it->names = combine(stems, shapes, std::unordered_set<std::string>(curated.begin(), curated.end()));
    it->curated = std::move(curated);
  }
  return it->names;
}

// Draws at random up to MAX_ATTEMPTS times instead of listing the free names, so "" can come back
// while some are still free. With half the candidates taken, 24 even draws all miss about once in
// 17 million; with nine tenths taken, about 8 times in 100. Callers must be ready for "".
std::string forge(const std::string& key, const std::vector<std::string>& candidates,
                  const std::vector<std::string>& exclude) {
  sync_ledger();
  if (candidates.empty()) return "";
  std::unordered_set<std::string> taken(exclude.begin(), exclude.end());
  // Creates the entry when the key is new. The ledger is per key, so a joining forged for
  // "skill:white" does not by itself block the same joining for "skill:green".
  std::vector<std::string>& forged = g_ledger[key];
  taken.insert(forged.begin(), forged.end());
  taken.insert(g_held.begin(), g_held.end());
  sync_generator();
  for (int i = 0; i < MAX_ATTEMPTS; ++i) {
    const std::string& pick = candidates[g_rng.below(static_cast<std::uint32_t>(candidates.size()))];
    if (taken.count(pick)) continue;
    forged.push_back(pick);
    return pick;
  }
  // Removes the entry made above if nothing was forged. The reference is dead after this.
  if (forged.empty()) g_ledger.erase(key);
  return "";
}

}  // namespace

// Uses up one draw of the generator the names come from, so an extra call changes the names that
// follow.
bool should_mix() {
  sync_generator();
  return g_rng.real() < MIX_RATE;
}

std::string forge_skill_name(std::string_view rarity, const std::vector<std::string>& exclude) {
  std::vector<std::string> curated;
  // Gathers the curated names of every listed rarity, not just the requested one, so a forged
  // white skill cannot bear the name of a curated red one.
  for (std::string_view r : RarityTable::RARITIES) {
    gather(curated, SkillDefinitions::raw_skill_names(r));
    gather(curated, SkillDefinitions::raw_demon_skill_names(r));
  }
  return forge("skill:" + std::string(rarity),
               joinings(skill_stems(rarity), words_for(SKILL_SUFFIXES, rarity, FALLBACK_SUFFIXES), std::move(curated)),
               exclude);
}

std::string forge_talisman_name(std::string_view /*rarity*/, const std::vector<std::string>& exclude) {
  std::vector<std::string> curated;
  for (std::string_view r : TALISMAN_AVOID_RARITIES) {
    gather(curated, TalismanDefinitions::raw_talisman_names(r));
    gather(curated, TalismanDefinitions::raw_demon_talisman_names(r));
  }
  // One ledger key serves all rarities, so a talisman name is not forged twice in a life whatever
  // rarity is asked for. The tables give 40 x 20 = 800 joinings before curated names are removed.
  return forge("talisman", joinings(TALISMAN_PREFIXES, TALISMAN_SHAPES, std::move(curated)), exclude);
}

std::string forge_pill_name(std::string_view stage, const std::vector<std::string>& exclude) {
  std::string pool = pill_pool(stage);
  std::vector<std::string> curated;
  for (const auto& [key, stems] : PILL_STEMS) gather(curated, PillDefinitions::raw_pill_names(key));
  // The key uses the pool and not the stage, so stages that share a pool also share its ledger.
  return forge("pill:" + pool, joinings(words_for(PILL_STEMS, pool, NO_WORDS), PILL_SHAPES, std::move(curated)),
               exclude);
}

void seed_held_names(const std::vector<std::string>& names) {
  // Must run before names are added: otherwise the next forge would notice the new salt and clear
  // them again.
  sync_ledger();
  std::unordered_set<std::string> known(g_held.begin(), g_held.end());
  for (const std::string& n : names) {
    // Inserting into known also catches repeats within names, so seeding the same list twice adds
    // nothing.
    if (!n.empty() && known.insert(n).second) g_held.push_back(n);
  }
}

std::vector<std::string> ledger_names(std::string_view key) {
  // Uses find because operator[] would leave an empty entry behind for a key that was only asked
  // about.
  auto it = g_ledger.find(key);
  return it == g_ledger.end() ? std::vector<std::string>{} : it->second;
}

void reset_for_tests() {
  g_ledger.clear();
  g_held.clear();
  g_ledger_salt = 0;
  g_rng = Rng();
  // Forces a new seeding even if the salt stays the same. The kept joinings survive the reset,
  // which is harmless because they are checked against the curated list on each use.
  g_rng_salt.reset();
}

}  // namespace xianlu::NameForge
