#include "data/skill_names.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/content.h"
#include "core/json.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/run_name_sampler.h"
#include "data/skill_archetypes.h"

namespace xianlu::SkillDefinitions {

const std::array<TraitEntry, 121> TRAIT_LABELS = {{
    // fire
    {"赤阳功", "fire"}, {"太阳真火功", "fire"}, {"九阳真火功", "fire"}, {"焚天煮海诀", "fire"},
    {"紫阳焚天功", "fire"}, {"焰心诀", "fire"}, {"薪火功", "fire"}, {"朱明真火诀", "fire"},
    {"焰明功", "fire"}, {"丙丁火德经", "fire"}, {"离火真解", "fire"}, {"焚寂天功", "fire"},
    // water
    {"碧波诀", "water"}, {"寒潭诀", "water"}, {"白浪诀", "water"}, {"潮音功", "water"},
    {"沧浪诀", "water"}, {"断流诀", "water"}, {"沧溟玄经", "water"}, {"弱水真解", "water"},
    {"九渊归潮诀", "water"}, {"北冥真水经", "water"}, {"沧澜潮生诀", "water"}, {"玄溟无涯经", "water"},
    // wood
    {"乙木心法", "wood"}, {"青木诀", "wood"}, {"长春功", "wood"}, {"拂柳诀", "wood"},
    {"青帝回春诀", "wood"}, {"建木真解", "wood"}, {"万木朝元功", "wood"}, {"建木通天经", "wood"},
    {"扶桑九枝诀", "wood"}, {"万木归真策", "wood"},
    // metal
    {"淬锋诀", "metal"}, {"金钟罩体功", "metal"}, {"庚金裂空诀", "metal"}, {"百炼金锋诀", "metal"},
    {"太白精金诀", "metal"}, {"素金真解", "metal"}, {"淬灵金章", "metal"}, {"太白斩金宝箓", "metal"},
    {"先天庚金真诰", "metal"},
    // earth
    {"磐石功", "earth"}, {"镇岳诀", "earth"}, {"移山功", "earth"}, {"玄黄不灭体", "earth"},
    {"培土诀", "earth"}, {"培基功", "earth"}, {"坤舆诀", "earth"}, {"坤德厚载经", "earth"},
    {"镇山真解", "earth"}, {"厚坤玄功", "earth"}, {"坤舆载物经", "earth"}, {"玄黄厚土诀", "earth"},
    // ice
    {"冰心诀", "ice"}, {"玄冥神功", "ice"}, {"凝霜诀", "ice"}, {"寒髓淬脉诀", "ice"},
    {"冰魄诀", "ice"}, {"幽渊玄冰经", "ice"}, {"万载寒髓经", "ice"}, {"玄冰绝域", "ice"},
    // thunder
    {"雷霆震岳功", "thunder"}, {"鸣雷功", "thunder"}, {"惊蛰诀", "thunder"}, {"天璇引雷诀", "thunder"},
    {"太初紫雷经", "thunder"}, {"紫霄雷印", "thunder"}, {"九霄引雷诀", "thunder"},
    {"紫府雷池经", "thunder"}, {"九霄雷部真解", "thunder"}, {"紫电神雷真解", "thunder"},
    {"雷祖敕令", "thunder"}, {"混元雷池真经", "thunder"}, {"紫霄神雷图", "thunder"},
    // wind
    {"御风术", "wind"}, {"天风诀", "wind"}, {"长风万里诀", "wind"}, {"扶摇御风诀", "wind"},
    {"罡风九变", "wind"}, {"风举云摇诀", "wind"}, {"九万里风诀", "wind"}, {"御风踏虚经", "wind"},
    // sword
    {"青萍剑术", "sword"}, {"三才剑诀", "sword"}, {"斩月术", "sword"}, {"穿云十三式", "sword"},
    {"太虚剑经", "sword"}, {"大衍剑诀", "sword"}, {"青莲剑歌", "sword"}, {"星河灭世剑", "sword"},
    {"木剑术", "sword"}, {"磨剑诀", "sword"}, {"护身剑式", "sword"}, {"松纹剑法", "sword"},
    {"听涛剑意", "sword"}, {"砺锋剑诀", "sword"}, {"竹影剑诀", "sword"}, {"秋水剑歌", "sword"},
    {"照雪剑诀", "sword"}, {"藏锋剑式", "sword"}, {"斩妄剑经", "sword"}, {"龙渊剑诀", "sword"},
    {"一剑霜寒", "sword"}, {"无锋剑典", "sword"}, {"太阿镇岳剑", "sword"}, {"鸿蒙剑胎诀", "sword"},
    {"剑开天府", "sword"}, {"星河倒悬剑", "sword"}, {"万化剑域", "sword"}, {"诸天剑主经", "sword"},
    {"斩道问天剑", "sword"}, {"无生剑狱", "sword"}, {"十方俱灭剑", "sword"}, {"大罗剑域", "sword"},
    {"一剑分阴阳", "sword"}, {"天道无锋", "sword"}, {"剑演大千", "sword"}, {"万古唯一剑", "sword"},
    {"剑祖开天篇", "sword"},
}};

namespace {

using RarityLists = std::vector<std::pair<std::string, std::vector<std::string>>>;

RarityLists g_by_rarity;
bool g_by_rarity_loaded = false;
RarityLists g_demon;
bool g_demon_loaded = false;
bool g_reported = false;

std::unordered_map<std::string, std::string> g_rarity_index;
bool g_rarity_index_built = false;
bool g_rarity_index_had_names = false;
std::unordered_set<std::string> g_demon_index;
bool g_demon_index_built = false;

// The name file's object, or null when missing or malformed (reported once).
Json read_file() {
  JsonRead read = ContentDir::read_json(NAMES_PATH);
  if (read.status == ReadStatus::missing) return Json();
  if (read.status == ReadStatus::unreadable) {
    if (!g_reported) logf("SkillDefinitions: 无法读取 %s", NAMES_PATH);
    g_reported = true;
    return Json();
  }
  if (!read.ok() || !read.value.is_object()) {
    if (!g_reported) logf("SkillDefinitions: %s 解析失败", NAMES_PATH);
    g_reported = true;
    return Json();
  }
  return std::move(read.value);
}

RarityLists read_section(const Json& file, std::string_view key) {
  RarityLists out;
  for (const auto& [rarity, list] : json::object_ref(file, key).items()) {
    std::vector<std::string> names;
    for (const std::string& n : json::string_list(list)) {
      std::string t = text::trim(n);
      if (!t.empty()) names.push_back(std::move(t));
    }
    if (!names.empty()) out.emplace_back(rarity, std::move(names));
  }
  return out;
}

// Kept once a non-empty list was read; until then each call looks again.
const RarityLists& by_rarity() {
  if (!g_by_rarity_loaded) {
    g_by_rarity = read_section(read_file(), "by_rarity");
    g_by_rarity_loaded = !g_by_rarity.empty();
  }
  return g_by_rarity;
}

const RarityLists& demon_by_rarity() {
  if (!g_demon_loaded) {
    g_demon_loaded = true;
    g_demon = read_section(read_file(), "demon_by_rarity");
  }
  return g_demon;
}

// The list of one rarity where it lies, or an empty one.
const std::vector<std::string>& list_of(const RarityLists& lists, std::string_view rarity) {
  static const std::vector<std::string> none;
  std::string key = RarityTable::normalize_rarity(rarity);
  for (const auto& [r, names] : lists)
    if (r == key) return names;
  return none;
}

const std::unordered_set<std::string>& demon_index() {
  if (!g_demon_index_built) {
    g_demon_index_built = true;
    for (const auto& [r, names] : demon_by_rarity())
      for (const std::string& n : names) g_demon_index.insert(n);
  }
  return g_demon_index;
}

const std::unordered_map<std::string, std::string>& rarity_index() {
  const RarityLists& curated = by_rarity();
  // Rebuilt once if the curated lists only turned up after a first build.
  if (!g_rarity_index_built || (!g_rarity_index_had_names && !curated.empty())) {
    g_rarity_index.clear();
    for (const auto& [r, names] : curated)
      for (const std::string& n : names) g_rarity_index.emplace(n, r);
    std::unordered_map<std::string, std::string> demon;
    for (const auto& [r, names] : demon_by_rarity())
      for (const std::string& n : names) demon.emplace(n, r);
    for (const auto& [n, r] : demon) g_rarity_index[n] = r;  // the demon key wins
    g_rarity_index_built = true;
    g_rarity_index_had_names = !curated.empty();
  }
  return g_rarity_index;
}

std::string_view label_of(std::string_view skill_name) {
  for (const auto& [name, label] : TRAIT_LABELS)
    if (name == skill_name) return label;
  return {};
}

bool label_in(std::string_view label, const std::vector<std::string>& traits) {
  if (label.empty()) return false;
  for (const std::string& t : traits)
    if (t == label) return true;
  return false;
}

bool in_traits(std::string_view name, const std::vector<std::string>& traits) {
  return label_in(label_of(name), traits);
}

// What a draw asks of a curated name: whether it is a demon name, and its
// trait label ("" when it has none).
struct NameFacts {
  bool demon = false;
  std::string_view label;
};

NameFacts facts_of(std::string_view name) { return NameFacts{is_demon_skill(name), label_of(name)}; }

// The facts of every name of each curated list, in the lists' order, worked
// out when a list is first drawn from: a draw weighs every name of its list.
// They hold while the lists and the archetype file (the demon keywords) do.
struct ListFacts {
  const std::string* names = nullptr;
  std::size_t size = 0;
  std::uint64_t archetype_reads = 0;
  std::vector<NameFacts> facts;
};
std::vector<ListFacts> g_facts;

// The facts of `list` when it is one of the curated lists; null otherwise.
const std::vector<NameFacts>* list_facts(const std::vector<std::string>& list) {
  const RarityLists& lists = by_rarity();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (&lists[i].second != &list) continue;
    if (g_facts.size() != lists.size()) g_facts.assign(lists.size(), ListFacts{});
    ListFacts& kept = g_facts[i];
    const std::uint64_t reads = archetype_reads();
    if (kept.names != list.data() || kept.size != list.size() || kept.archetype_reads != reads) {
      kept.facts.clear();
      kept.facts.reserve(list.size());
      for (const std::string& n : list) kept.facts.push_back(facts_of(n));
      kept.names = list.data();
      kept.size = list.size();
      kept.archetype_reads = reads;
    }
    return &kept.facts;
  }
  return nullptr;
}

// This life's share of a curated list, read in place: the picks are the
// places the share keeps, in its order (none: the whole list).
struct SharedList {
  const std::vector<std::string>& names;
  const std::vector<NameFacts>& facts;
  std::optional<std::vector<std::size_t>> picks;
  std::size_t size() const { return picks ? picks->size() : names.size(); }
  std::size_t place(std::size_t i) const { return picks ? (*picks)[i] : i; }
  const std::string& name(std::size_t i) const { return names[place(i)]; }
  const NameFacts& fact(std::size_t i) const { return facts[place(i)]; }
};

// The rarity's curated list with this life's share of it, as curated_skill_names draws it.
template <class Use>
auto with_shared_list(std::string_view rarity, Use use) {
  const std::string key = RarityTable::normalize_rarity(rarity);
  const std::vector<std::string>& list = list_of(by_rarity(), key);
  const std::vector<NameFacts>* facts = list.empty() ? nullptr : list_facts(list);
  static const std::vector<NameFacts> no_facts;
  const SharedList shared{list, facts ? *facts : no_facts,
                          facts ? RunNameSampler::subpool_indices(list.size(), "skill:" + key) : std::nullopt};
  return use(shared);
}

// The trait-weighted pick over `n` names, the facts of the i-th given by `fact`.
template <class Fact, class Name>
std::string weighted_pick(std::size_t n, Fact fact, Name name, const std::vector<std::string>& traits) {
  const bool demon_path = RunNameSampler::demon_path_active();
  // The candidates' places, each with whether its label is one of the traits.
  std::vector<std::pair<std::size_t, bool>> candidates;
  candidates.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const NameFacts& f = fact(i);
    if (demon_path || !f.demon) candidates.emplace_back(i, label_in(f.label, traits));
  }
  if (candidates.empty()) return "";
  int hits = 0;
  for (const auto& [at, hit] : candidates)
    if (hit) ++hits;
  const double hit_weight = hits >= 3 ? 3.0 : 1.5;
  double total = 0.0;
  for (const auto& [at, hit] : candidates) total += hit ? hit_weight : 1.0;
  double roll = global_rng().real() * total;
  for (const auto& [at, hit] : candidates) {
    roll -= hit ? hit_weight : 1.0;
    if (roll <= 0.0) return name(at);
  }
  return name(candidates.back().first);
}

}  // namespace

void reset_names_for_tests() {
  g_by_rarity.clear();
  g_by_rarity_loaded = false;
  g_demon.clear();
  g_demon_loaded = false;
  g_reported = false;
  g_rarity_index.clear();
  g_rarity_index_built = false;
  g_rarity_index_had_names = false;
  g_demon_index.clear();
  g_demon_index_built = false;
  g_facts.clear();
}

std::string trait_label(std::string_view skill_name) { return std::string(label_of(skill_name)); }

std::vector<std::string> curated_skill_names(std::string_view rarity) {
  std::string key = RarityTable::normalize_rarity(rarity);
  return RunNameSampler::subpool(list_of(by_rarity(), key), "skill:" + key);
}

std::vector<std::string> raw_skill_names(std::string_view rarity) {
  return list_of(by_rarity(), rarity);
}

std::vector<std::string> labeled_skill_names(std::string_view rarity,
                                             const std::vector<std::string>& traits) {
  std::vector<std::string> out;
  if (traits.empty()) return out;
  for (const std::string& n : list_of(by_rarity(), rarity))
    if (in_traits(n, traits)) out.push_back(n);
  return out;
}

std::string trait_weighted_skill_name(std::string_view rarity, const std::vector<std::string>& traits) {
  if (traits.empty()) return "";
  // An empty share is an empty list, and the whole list under the same key is empty too.
  return with_shared_list(rarity, [&](const SharedList& shared) {
    return weighted_pick(
        shared.size(), [&](std::size_t i) -> const NameFacts& { return shared.fact(i); },
        [&](std::size_t i) { return shared.name(i); }, traits);
  });
}

std::string trait_weighted_pick_from_pool(const std::vector<std::string>& pool,
                                          const std::vector<std::string>& traits) {
  if (traits.empty()) return "";
  NameFacts kept;
  return weighted_pick(
      pool.size(), [&](std::size_t i) -> const NameFacts& { return kept = facts_of(pool[i]); },
      [&](std::size_t i) { return pool[i]; }, traits);
}

std::optional<std::string> pick_curated_skill_name(std::string_view rarity, bool demon_path, Rng& rng) {
  return with_shared_list(rarity, [&](const SharedList& shared) -> std::optional<std::string> {
    const auto size = static_cast<std::uint32_t>(shared.size());
    if (size == 0) return std::nullopt;
    if (demon_path) return shared.name(rng.below(size));
    // Off the demon path a demon name only comes when nothing else is left.
    // Drawing again past a demon name keeps the pick uniform over the others
    // without testing every name of the list.
    for (std::uint32_t i = 0; i < size; ++i) {
      const std::uint32_t at = rng.below(size);
      if (!shared.fact(at).demon) return shared.name(at);
    }
    std::vector<std::uint32_t> plain;
    for (std::uint32_t i = 0; i < size; ++i)
      if (!shared.fact(i).demon) plain.push_back(i);
    if (plain.empty()) return shared.name(rng.below(size));
    return shared.name(plain[rng.below(static_cast<std::uint32_t>(plain.size()))]);
  });
}

std::vector<std::string> demon_curated_skill_names(std::string_view rarity) {
  std::string key = RarityTable::normalize_rarity(rarity);
  return RunNameSampler::subpool(list_of(demon_by_rarity(), key), "demon_skill:" + key);
}

std::vector<std::string> raw_demon_skill_names(std::string_view rarity) {
  return list_of(demon_by_rarity(), rarity);
}

std::string pick_demon_skill_name(std::string_view rarity) {
  std::vector<std::string> pool = demon_curated_skill_names(rarity);
  if (pool.empty()) return "";
  return pool[global_rng().next_u32() % pool.size()];
}

std::string demon_skill_rarity_of(std::string_view skill_name) {
  for (const auto& [r, names] : demon_by_rarity())
    for (const std::string& n : names)
      if (n == skill_name) return r;
  return "";
}

std::string curated_rarity_of(std::string_view skill_name) {
  const auto& index = rarity_index();
  auto it = index.find(std::string(skill_name));
  return it == index.end() ? "" : it->second;
}

bool is_demon_skill(std::string_view skill_name) {
  if (skill_name.empty()) return false;
  if (demon_index().count(std::string(skill_name))) return true;
  for (std::string_view w : NAMES_REVERSE)
    if (text::contains(skill_name, w)) return false;
  // The keywords are read where they lie: this is asked for every skill name a card weighs.
  for (const Json& k : json::array_ref(archetype_file(), "demon_name_keywords"))
    if (k.is_string() && !k.get_ref<const std::string&>().empty() &&
        text::contains(skill_name, k.get_ref<const std::string&>()))
      return true;
  return false;
}

}  // namespace xianlu::SkillDefinitions
