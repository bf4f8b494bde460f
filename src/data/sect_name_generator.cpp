/*
 * Draws a sect name and derives from it the name and rarity of the skill the sect teaches.
 * generate_sect ties the steps together: a weighted or uniform pick from the name table, a skill
 * built from the name's first two characters and a suffix, and a rarity rolled from the talent
 * rank. Each step has a fallback, so a missing table or an unsuitable name still yields a result.
 * Both tables load once on first use and are then shared. Most draws go through the global
 * generator, so their order affects what a given seed produces.
 */
#include "data/sect_name_generator.h"

#include <algorithm>
#include <array>

#include "core/content.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "core/text_variant.h"
#include "data/rarity_table.h"
#include "data/skill_names.h"
#include "hooks/service_views.h"

namespace xianlu::SectNameGenerator {

// Chances of a skill's rarity for each talent rank: its own or the one just below, with white
// having nothing lower. Each row must sum to 1, since roll_skill_rarity compares the running sum
// with a roll below 1 and gives any remainder to the last entry.
const std::vector<TalentRarityRow> TALENT_RARITY_WEIGHTS = {
    {"white", {{"white", 1.0}}},
    {"green", {{"green", 0.6}, {"white", 0.4}}},
    {"blue", {{"blue", 0.6}, {"green", 0.4}}},
    {"purple", {{"purple", 0.55}, {"blue", 0.45}}},
    {"orange", {{"orange", 0.55}, {"purple", 0.45}}},
    {"red", {{"red", 0.5}, {"orange", 0.5}}},
    {"pink", {{"pink", 0.5}, {"red", 0.5}}},
};

namespace {

// An entry written as plain text in the table has an empty tier and the alignment "orthodox".
// Without a tier it can be drawn uniformly but not by tier weight.
struct SectEntry {
  std::string name;
  std::string tier;
  std::string alignment;
};

struct PoolEntry {
  std::string suffix;
  double weight = 1.0;
  // An exclusive suffix is offered only to sect names that prefer it.
  bool exclusive = false;
};

// Suffix preferences tied to the last character of a sect name. tails matters for groups only,
// since a rule is stored beside the one tail it applies to.
struct TailPrefs {
  std::vector<std::string> tails;
  std::vector<std::string> preferred;
  std::vector<std::string> avoid;
};

// The initial values are the built-in fallback: with an empty pool, pick_suffix returns
// default_suffix.
struct SuffixTable {
  std::string default_suffix = DEFAULT_SUFFIX;
  std::vector<PoolEntry> pool;
  double preferred_multiplier = 5.0;
  std::vector<TailPrefs> tail_groups;
  std::vector<std::pair<std::string, TailPrefs>> tail_rules;
};

std::vector<SectEntry> g_sects;
// Like its counterpart for suffixes, set before reading, so a failed load is not tried again until
// reset_for_tests.
bool g_sects_loaded = false;
SuffixTable g_suffixes;
bool g_suffixes_loaded = false;

std::vector<std::string> trimmed_list(const Json& arr) {
  std::vector<std::string> out;
  for (const std::string& s : json::string_list(arr)) out.push_back(text::trim(s));
  return out;
}

// A missing or broken table stays empty without a message: sect names then
// come from the clan list.
const std::vector<SectEntry>& sects() {
  if (g_sects_loaded) return g_sects;
  g_sects_loaded = true;
  JsonRead read = ContentDir::read_json(SECT_NAMES_PATH);
  if (!read.ok() || !read.value.is_object()) return g_sects;
  for (const Json& item : json::array_ref(read.value, "names")) {
    SectEntry e;
    if (item.is_string()) {
      e.name = text::trim(item.get<std::string>());
      e.alignment = "orthodox";
    } else if (item.is_object()) {
      e.name = text::trim(json::get_string(item, "name"));
      e.tier = text::trim(json::get_string(item, "tier"));
      // Only a missing alignment becomes "orthodox". One that is present but empty stays empty.
      e.alignment = json::has(item, "alignment") ? text::trim(json::get_string(item, "alignment"))
                                                 : "orthodox";
    } else {
      continue;
    }
    if (!e.name.empty()) g_sects.push_back(std::move(e));
  }
  return g_sects;
}

TailPrefs read_prefs(const Json& obj) {
  TailPrefs p;
  p.tails = trimmed_list(json::array_ref(obj, "tails"));
  p.preferred = trimmed_list(json::array_ref(obj, "preferred"));
  p.avoid = trimmed_list(json::array_ref(obj, "avoid"));
  return p;
}

// Fills a local table and moves it into place at the end, so each early return leaves the built-in
// defaults untouched.
const SuffixTable& suffixes() {
  if (g_suffixes_loaded) return g_suffixes;
  g_suffixes_loaded = true;
  JsonRead read = ContentDir::read_json(SUFFIX_PATH);
  if (read.status == ReadStatus::missing || read.status == ReadStatus::unreadable) {
    logf("SectNameGenerator: 无法读取 %s，使用内置默认后缀", SUFFIX_PATH);
    return g_suffixes;
  }
  if (!read.ok()) {
    logf("SectNameGenerator: %s JSON 解析失败，使用内置默认后缀", SUFFIX_PATH);
    return g_suffixes;
  }
  if (!read.value.is_object()) {
    logf("SectNameGenerator: %s 结构异常，使用内置默认后缀", SUFFIX_PATH);
    return g_suffixes;
  }
  const Json& root = read.value;
  SuffixTable t;
  t.default_suffix = json::get_string(root, "default_suffix", DEFAULT_SUFFIX);
  for (const Json& item : json::array_ref(root, "suffix_pool")) {
    if (!item.is_object()) continue;
    PoolEntry e;
    e.suffix = text::trim(json::get_string(item, "suffix"));
    // A negative weight becomes 0, since it would upset the subtraction in the draw.
    e.weight = std::max(0.0, json::get_real(item, "weight", 1.0));
    e.exclusive = json::get_bool(item, "exclusive", false);
    t.pool.push_back(std::move(e));
  }
  // Held at 1 or more, so being preferred cannot make a suffix rarer.
  t.preferred_multiplier = std::max(1.0, json::get_real(root, "preferred_weight_multiplier", 5.0));
  for (const Json& g : json::array_ref(root, "tail_groups"))
    if (g.is_object()) t.tail_groups.push_back(read_prefs(g));
  for (const auto& [tail, rule] : json::object_ref(root, "tail_rules").items())
    if (rule.is_object()) t.tail_rules.emplace_back(tail, read_prefs(rule));
  g_suffixes = std::move(t);
  return g_suffixes;
}

bool contains(const std::vector<std::string>& list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

void add_unique(std::vector<std::string>& into, const std::vector<std::string>& from) {
  for (const std::string& s : from)
    if (!contains(into, s)) into.push_back(s);
}

// A curated name of a rarity other than `rarity` (never with no rarity given).
bool curated_elsewhere(const std::string& skill_name, std::string_view rarity) {
  if (rarity.empty()) return false;
  std::string owner = SkillDefinitions::curated_rarity_of(skill_name);
  return !owner.empty() && owner != rarity;
}

// Collects the suffixes the name's last character prefers or avoids, then draws one from the pool
// by weight. With a rarity given, it also passes over suffixes that would form a skill curated
// under another rarity.
std::string pick_suffix(const std::string& sect_name, const std::string& core, std::string_view rarity) {
  const SuffixTable& t = suffixes();
  if (t.pool.empty()) return t.default_suffix;
  // Splits into characters, not bytes, because each Chinese character takes several bytes in
  // UTF-8.
  std::vector<std::string> chars = text::chars(sect_name);
  std::string tail = chars.empty() ? "" : chars.back();
  std::vector<std::string> preferred, avoid;
  // Only the first group containing the tail counts. A rule for that same tail then adds to the
  // group's lists rather than replacing them.
  for (const TailPrefs& g : t.tail_groups) {
    if (contains(g.tails, tail)) {
      add_unique(preferred, g.preferred);
      add_unique(avoid, g.avoid);
      break;
    }
  }
  for (const auto& [rule_tail, rule] : t.tail_rules) {
    if (rule_tail == tail) {
      add_unique(preferred, rule.preferred);
      add_unique(avoid, rule.avoid);
      break;
    }
  }
  // A sword character anywhere in the name makes 剑诀 preferred. This only raises its weight, so it
  // must also be in the pool and not be avoided.
  if (text::contains(sect_name, "剑") && !contains(preferred, "剑诀")) preferred.push_back("剑诀");

  std::vector<const PoolEntry*> candidates;
  std::vector<double> weights;
  double total = 0.0;
  for (const PoolEntry& e : t.pool) {
    // Avoiding is tested before preference, so a suffix in both lists is dropped.
    if (e.suffix.empty() || contains(avoid, e.suffix)) continue;
    bool is_preferred = contains(preferred, e.suffix);
    if (e.exclusive && !is_preferred) continue;
    if (curated_elsewhere(core + e.suffix, rarity)) continue;
    // With the default multiplier of 5, a preferred suffix of weight 2 counts as 10 beside 2 for
    // an ordinary one.
    double w = e.weight * (is_preferred ? t.preferred_multiplier : 1.0);
    candidates.push_back(&e);
    weights.push_back(w);
    total += w;
  }
  if (candidates.empty()) return t.default_suffix;
  // If every remaining weight is 0 there is nothing to share out, so the first candidate is taken
  // without using up a random number.
  if (total <= 0.0) return candidates.front()->suffix;
  double r = global_rng().real() * total;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    r -= weights[i];
    if (r <= 0.0) return candidates[i]->suffix;
  }
  return candidates.back()->suffix;
}

ContentListView* content_lists() { return current_content_lists(); }

// Tries a skill of the wanted rarity, then any skill, then a fixed name, so the result is never
// empty. From the second step on, the skill need not match the rarity asked for.
std::string fallback_skill_name(std::string_view rarity) {
  if (ContentListView* loader = content_lists()) {
    Json items = loader->get_by_rarity("skills", rarity);
    if (items.is_array() && !items.empty()) {
      const Json& item = items[global_rng().below(static_cast<std::uint32_t>(items.size()))];
      std::string name = json::get_string(item, "name");
      if (!name.empty()) return name;
    }
    std::string any = loader->get_random_skill_string();
    if (!any.empty()) return any;
  }
  return "无名吐纳法";
}

bool excluded(const std::string& name, std::string_view exclude_sect_name,
              const std::vector<std::string>& exclude_names) {
  return name == exclude_sect_name || contains(exclude_names, name);
}

// Gives every free name the same chance. Without a name table it borrows a clan name, and without
// that a fixed one.
std::string uniform_pick(std::string_view exclude_sect_name, const std::vector<std::string>& exclude_names) {
  const auto& table = sects();
  if (table.empty()) {
    std::string clan;
    if (ContentListView* loader = content_lists())
      clan = text::trim(json::get_string(loader->get_random("clans"), "name"));
    return clan.empty() ? "无名山门" : clan;
  }
  std::vector<const SectEntry*> candidates;
  for (const SectEntry& e : table)
    if (!excluded(e.name, exclude_sect_name, exclude_names)) candidates.push_back(&e);
  // When every name is excluded the exclusions give way, since the caller needs a name more than a
  // new one.
  if (candidates.empty()) return table[global_rng().next_u32() % table.size()].name;
  return candidates[global_rng().next_u32() % candidates.size()]->name;
}

// Draws by tier weight, with optional boosts for names containing a given text and for demonic
// sects. Without usable tier weights it falls back to uniform_pick.
std::string weighted_pick(std::string_view exclude_sect_name, const Json& tier_weights,
                          const std::vector<std::string>& exclude_names, const Json& type_affinity,
                          double alignment_mult) {
  const auto& table = sects();
  if (!tier_weights.is_object() || tier_weights.empty() || table.empty())
    return uniform_pick(exclude_sect_name, exclude_names);

  // Group the free names by tier; a tier's weight is shared by its names, so
  // a crowded tier is not favoured over a sparse one.
  std::vector<std::pair<std::string, std::vector<const SectEntry*>>> groups;
  for (const SectEntry& e : table) {
    if (excluded(e.name, exclude_sect_name, exclude_names)) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == e.tier; });
    if (it == groups.end()) {
      groups.push_back({e.tier, {}});
      // push_back may move the vector's storage, so the iterator is taken afresh rather than
      // reused.
      it = groups.end() - 1;
    }
    it->second.push_back(&e);
  }
  std::string contains_text = json::get_string(type_affinity, "name_contains");
  // Held at 1 or more, so an affinity can only favour a name.
  double affinity = std::max(1.0, json::get_real(type_affinity, "multiplier", 1.0));
  std::vector<const SectEntry*> candidates;
  std::vector<double> weights;
  double total = 0.0;
  for (const auto& [tier, names] : groups) {
    double tier_weight = json::get_real(tier_weights, tier, 0.0);
    // A tier that is not in tier_weights counts as 0 and is left out, as are names without a tier.
    if (tier.empty() || tier_weight <= 0.0) continue;
    for (const SectEntry* e : names) {
      // A tier of weight 6 with three free names gives each 2, and with a single name gives it all
      // 6. Excluded names are already gone, so the others take over their share. The boosts come
      // after the split and therefore raise the tier's total as well.
      double w = tier_weight / static_cast<double>(names.size());
      if (!contains_text.empty() && affinity > 1.0 && text::contains(e->name, contains_text)) w *= affinity;
      if (alignment_mult > 1.0 && e->alignment == "demonic") w *= alignment_mult;
      candidates.push_back(e);
      weights.push_back(w);
      total += w;
    }
  }
  // Happens when no free name belongs to a weighted tier. The uniform draw then ignores tiers
  // altogether.
  if (candidates.empty()) return uniform_pick(exclude_sect_name, exclude_names);
  double r = global_rng().real() * total;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    r -= weights[i];
    if (r <= 0.0) return candidates[i]->name;
  }
  // Catches the trace of r that rounding can leave after the last weight.
  return candidates.back()->name;
}

}  // namespace

Json SectPick::to_json() const {
  return Json{{"sect_name", sect_name}, {"skill_name", skill_name}, {"skill_rarity", skill_rarity},
              {"sect_tier", sect_tier}};
}

// Assigning a fresh SuffixTable brings back the built-in defaults, where clearing only the pool
// would keep the old preferences and multiplier.
void reset_for_tests() {
  g_sects.clear();
  g_sects_loaded = false;
  g_suffixes = SuffixTable{};
  g_suffixes_loaded = false;
}

// Joins the first two characters of the sect name to a suffix, so 青云观 gives 青云 plus what
// pick_suffix draws. An empty result means the name does not suit and the caller must find a skill
// elsewhere. Without a rarity, a name curated under any rarity is accepted.
std::string derive_skill_name(std::string_view sect_name, std::string_view rarity) {
  std::string name = text::trim(sect_name);
  std::u32string cps = text::to_u32(name);
  if (cps.size() < 2) return "";
  // Accepts only code points from U+3400 to U+9FFF, where the common Chinese ideographs lie. One
  // Latin letter, digit or punctuation mark anywhere in the name rejects it.
  for (char32_t c : cps)
    if (c < 13312 || c > 40959) return "";
  // A two-character name is all core word: nothing would be left to tell
  // the skill from the sect.
  if (cps.size() == 2) return "";
  std::string core = text::substr(name, 0, 2);
  std::string skill = core + pick_suffix(name, core, rarity);
  // pick_suffix filters the pool but returns the default suffix unchecked, so the finished name is
  // tested once more.
  if (curated_elsewhere(skill, rarity)) return "";
  return skill;
}

// Compares one roll with the running sum of the odds. For blue, 0.59 is below 0.6 and gives blue,
// while 0.61 passes on to the sum of 1.0 and gives green. An unknown rank gives white without
// drawing.
std::string roll_skill_rarity(std::string_view talent_rank) {
  for (const TalentRarityRow& row : TALENT_RARITY_WEIGHTS) {
    if (row.talent_rank != talent_rank) continue;
    double r = global_rng().real();
    double sum = 0.0;
    for (const RarityOdds& o : row.odds) {
      sum += o.odds;
      if (r < sum) return std::string(o.rarity);
    }
    return std::string(row.odds.back().rarity);
  }
  return "white";
}

// Picks the sect, derives a skill, rolls the rarity and then makes the two agree. The name, the
// suffix and the rarity draw from the global generator in that order, so moving a step changes the
// outcome for a given seed.
SectPick generate_sect(std::string_view talent_rank, std::string_view exclude_sect_name,
                       const Json& tier_weights, const std::vector<std::string>& exclude_names,
                       const Json& type_affinity, double alignment_mult) {
  SectPick pick;
  pick.sect_name = weighted_pick(exclude_sect_name, tier_weights, exclude_names, type_affinity, alignment_mult);
  pick.sect_tier = get_sect_tier(pick.sect_name);
  std::string skill = derive_skill_name(pick.sect_name);
  std::string rarity = roll_skill_rarity(talent_rank);
  // An orange sect teaches nothing below blue. The floor is applied before the check below, which
  // has to compare the skill with the final rarity.
  if (pick.sect_tier == "orange" && (rarity == "white" || rarity == "green")) rarity = "blue";
  // The skill was first derived without a rarity and may be a curated name of another one. It is
  // then derived again with the rarity known, and if that fails too the content lists supply a
  // skill.
  if (curated_elsewhere(skill, rarity)) skill = derive_skill_name(pick.sect_name, rarity);
  if (skill.empty()) skill = fallback_skill_name(rarity);
  pick.skill_name = skill;
  pick.skill_rarity = rarity;
  return pick;
}

// An empty result can mean an unlisted name or a listed one without a tier. generate_sect then
// applies no rarity floor.
std::string get_sect_tier(std::string_view sect_name) {
  std::string name = text::trim(sect_name);
  for (const SectEntry& e : sects())
    if (e.name == name) return e.tier;
  return "";
}

std::string get_sect_alignment(std::string_view sect_name) {
  std::string name = text::trim(sect_name);
  for (const SectEntry& e : sects())
    if (e.name == name) return e.alignment;
  return "orthodox";
}

// Falls back to the whole table, the excluded name included, when the tier has no other name to
// offer. Only an empty table gives an empty result.
std::string pick_name_by_tier(std::string_view tier, std::string_view exclude) {
  const auto& table = sects();
  if (table.empty()) return "";
  std::vector<const SectEntry*> pool;
  for (const SectEntry& e : table)
    if (e.tier == tier && e.name != exclude) pool.push_back(&e);
  if (pool.empty()) {
    for (const SectEntry& e : table) pool.push_back(&e);
  }
  return pool[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(pool.size())))]->name;
}

// Logs sample derivations, then live draws if the content lists are available. It uses the global
// generator, so running it shifts the draws that follow.
void print_diagnostics() {
  static const std::array<std::string_view, 12> SAMPLES = {
      "一气宗", "帝女剑派", "青云观", "落霞谷", "血煞殿", "百花阁",
      "天机阁", "归元寺", "玄武门", "万兽山", "太虚剑宗", "灵犀宫"};
  log_line("SectNameGenerator: 功法名推导样例");
  for (std::size_t i = 0; i < SAMPLES.size(); ++i) {
    // Steps through the rarities in turn, using each as a talent rank and starting over when the
    // list ends.
    std::string_view rank = RarityTable::RARITIES[i % RarityTable::RARITIES.size()];
    std::string rarity = roll_skill_rarity(rank);
    std::string skill = derive_skill_name(SAMPLES[i]);
    logf("SectNameGenerator:   %s → %s（资质 %s，品阶 %s）", SAMPLES[i],
         skill.empty() ? std::string("（无推导，回落内容库）") : skill, rank, rarity);
  }
  if (!content_lists()) {
    log_line("SectNameGenerator: 内容服务未运行，跳过实时抽样");
    return;
  }
  log_line("SectNameGenerator: 实时抽样 10 例");
  for (int i = 0; i < 10; ++i) {
    std::string_view rank = RarityTable::RARITIES[static_cast<std::size_t>(i) % RarityTable::RARITIES.size()];
    SectPick p = generate_sect(rank);
    logf("SectNameGenerator:   [%s] %s（%s）· %s · %s", rank, p.sect_name,
         p.sect_tier.empty() ? std::string("未列") : p.sect_tier, p.skill_name, p.skill_rarity);
  }
}

}  // namespace xianlu::SectNameGenerator
