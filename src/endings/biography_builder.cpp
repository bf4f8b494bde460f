/*
 * Turns a character record and its ending into two readings of a life: a short prose narrative and
 * a chronicle listed by age. Each build first reads the history array into one EntryFacts per
 * entry, and the picks for the narrative (the finding of the Dao, the realm breakthroughs, the
 * highlights) are passed around as indices into that list. The private Reading class holds the
 * facts for both texts, so fields cleaned for the narrative are reused by the chronicle. The
 * chronicle moves the cleaned titles and results out of the facts, so it has to come after the
 * narrative. The public methods wrap a Reading and return joined text or JSON records.
 */
#include "endings/biography_builder.h"

#include <algorithm>
#include <set>

#include <utf8.h>

#include "core/format.h"
#include "core/lookup.h"
#include "core/text.h"
#include "data/origin_definitions.h"
#include "data/rarity_table.h"
#include "data/realm_table.h"
#include "data/tag_table.h"
#include "state/game_state.h"
#include "endings/ending_taxonomy.h"
#include "endings/ending_text_variants.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

constexpr const char* BIO_LIFE_EMPTY_LINE = "这一生没有什么值得记下的事，岁月只是静静流过。";
// Serves both as the whole origin paragraph and as its second sentence, placed after the origin's
// own flavor text.
constexpr const char* BIO_NO_DAO_LINE = "此生未得仙缘，一辈子都在凡尘中度过。";
constexpr const char* BIO_CHRONICLE_TRAILER = "此后年月，另见于族谱的脚注之中。";
constexpr const char* BIO_PLAIN_LIFE_LINE = "此生平淡，并无可细说之事。";
constexpr const char* BIO_NOTABLE_TAG_LINE = "此生留下了「%s」之名。";
constexpr const char* BIO_ITEMS_LEAD_IN = "途中所得，一直伴其左右：";
// The verdict is this sentence with one of the next two joined straight on, so the closing full
// stop here is what separates them. The order of the placeholders must match the arguments in
// _verdict_text.
constexpr const char* BIO_VERDICT_FIRST = "%s，出身%s。";
// The years come worded by the ending: a life that left alive is not given a death's.
constexpr const char* BIO_VERDICT_TALENT = "身具%s，%s，终至%s。";
constexpr const char* BIO_VERDICT_PLAIN = "%s，终至%s。";
constexpr const char* BIO_DEFAULT_ORIGIN = "世家旁支";
constexpr const char* BIO_CLOSING_BY_TITLE = "最终，%s。";
constexpr const char* BIO_DEFAULT_TITLE = "人生落幕";
constexpr const char* BIO_CHRONICLE_HEADING = "《%s · 生平行略》";
constexpr const char* BIO_CHRONICLE_SUBTITLE = "— %s · 终至%s";
constexpr const char* BIO_STOPPED_AT = "止步于%s";
// Removed from the text only when wrapped in full-width brackets: "（上品）" goes, while a bare "上品"
// inside a sentence stays.
constexpr std::array<std::string_view, 7> BIO_RARITY_LABELS = {"古宝", "灵宝", "秘宝", "极品", "上品", "良品", "凡品"};

std::string bio_trimmed(const Json& entry, std::string_view key) { return text::trim(json::get_text(entry, key)); }

// An exact match against the list of notable rarities, so an empty or unknown rarity counts only
// if that list holds it.
bool bio_notable(const std::string& rarity) { return listed(BiographyBuilder::NOTABLE_RARITIES, std::string_view(rarity)); }

std::string strip_prefix(std::string s, std::string_view prefix) {
  return text::starts_with(s, prefix) ? s.substr(prefix.size()) : s;
}

// The size of the first character as text::chars gives it: a broken byte
// stands for the replacement character (three bytes).
std::size_t first_char_size(std::string_view s) {
  // Decoding one code point moves the iterator past it, so the distance is its byte length: 3 for
  // "山", 1 for an ASCII letter.
  auto it = s.begin();
  try {
    utf8::next(it, s.end());
    return static_cast<std::size_t>(it - s.begin());
  } catch (const utf8::exception&) {
    return 3;
  }
}

// The text before and after the first "——" that follows the first character.
bool split_dash(const std::string& content, std::string& head, std::string& tail) {
  // An empty text has no first character to measure, so it is turned away before first_char_size
  // runs.
  if (content.empty()) return false;
  const std::size_t first = first_char_size(content);
  // Searching from the second character means a text that opens with "——" is not split there,
  // which would leave an empty head.
  const std::size_t at = content.find("——", first);
  if (at == std::string::npos) return false;
  head = text::trim(content.substr(0, at));
  // The tail may come back empty, as for "下山——"; callers handle that case themselves.
  tail = text::trim(content.substr(at + std::string("——").size()));
  return true;
}

// One dated line of the life section, held until all lines can be sorted by age. The tier is a
// string literal, "realm" or "highlight", so the bare pointer stays valid.
struct TimelineItem {
  std::int64_t age;
  std::string text;
  const char* tier;
};

}  // namespace

// Ranks milestones against each other when highlights_of has more candidates than places. A
// milestone name not in the table gets DEFAULT_MILESTONE_IMPORTANCE instead of being dropped.
const std::array<std::pair<std::string_view, std::int64_t>, 15>& BiographyBuilder::MILESTONE_IMPORTANCE() {
  static const std::array<std::pair<std::string_view, std::int64_t>, 15> table = {{
      {"tribulation", 95}, {"finale", 92}, {"dao", 88},  {"shentong", 86}, {"daoze", 84},
      {"last_stand", 80},  {"refine", 76}, {"battle", 70}, {"fame", 68},   {"turning", 66},
      {"bond", 64},        {"mentor", 62}, {"escape", 56}, {"fortune", 54}, {"choice", 50},
  }};
  return table;
}

// Each family ties ending types to a base closing line and two alternatives. _closing_line takes
// the first family that lists the type, so a type should stand in one family only. A type found in
// none gets a closing made from the ending's title.
const std::vector<BiographyBuilder::ClosingFamily>& BiographyBuilder::CLOSING_FAMILIES() {
  static const std::vector<ClosingFamily> families = {
      {"ascend", {"ascended", "heart_demon_ascension"}, "一步登天，从此人间只剩传说。",
       {"云开天门，尘世再无此人踪迹。", "仙途走尽，回首处万家灯火。"}},
      {"demonic", {"demonic_ascension", "demon_death", "demonic_path_bound", "inner_demon_death"},
       "魔心既定，此身不复回头路。", {"一念入魔，千古留下骂名。", "黑焰散尽，只余魔门一段旧说。"}},
      {"violent", {"heng_death", "killed_by_enemy", "battle_death", "breakthrough_death", "sanxian_slaughter"},
       "血染长路，一生止于刀锋之下。", {"命断途中，未竟之事随风散去。", "剑落之时，恩怨一并了结。"}},
      {"half_step", {"half_ascended", "ascension_unresolved"}, "半步仙门，终究差了这一步。",
       {"天门半开，人却停在了门外。", "一步之遥，成了千古遗憾。"}},
      {"legacy", {"legacy_chosen", "legacy_seated"}, "坐化传法，薪火落在后人手中。",
       {"道统有继，此身便算圆满。", "一生所学，尽付来者。"}},
      {"tribulation", {"karma_tribulation_failed", "heart_tribulation_failed", "tribulation_failed"},
       "雷劫之下，一身道行化作飞灰。", {"天雷不容，此生止于劫云之中。", "劫云散时，台上已空无一人。"}},
      {"unfinished", {"run_cap", "dao_stagnation", "dao_faded", "core_failure_stop", "late_path_unfinished"},
       "此卷未完，余下的路无人再走。", {"路还很长，人已停下了脚步。", "笔墨未干，故事就此搁下。"}},
      {"natural",
       {"mortal_old_age", "qi_lifespan_end", "foundation_lifespan_end", "golden_core_lifespan_end",
        "nascent_lifespan_end", "spirit_lifespan_end", "lifespan_exhausted", "old_age"},
       "寿元燃尽，一生归于平静。", {"灯油耗尽，安然合上了双眼。", "岁月走完，尘归尘土归土。"}},
      {"sanxian_dominion", {"sanxian_dominion"}, "孤身压服万宗，散仙之名长存。",
       {"一人独断，诸宗再不敢言收编。", "峰顶独立，天下无人再敢相逼。"}},
      {"sanxian_hermit", {"sanxian_hermit"}, "剑已入鞘，人已不知所踪。",
       {"空山无人，只有松风依旧。", "遁入云海，从此再无音讯。"}},
      {"sanxian_truce", {"sanxian_truce"}, "界碑之约，守住了千年太平。",
       {"罢兵立约，山河各安其位。", "一纸盟约，换来千年无战。"}},
  };
  return families;
}

const std::vector<std::pair<std::string_view, std::string_view>>& BiographyBuilder::REALM_KEYWORDS() {
  static const std::vector<std::pair<std::string_view, std::string_view>> table = {
      {"凡人", "终是凡人一生"}, {"炼气", "曾引气入体"}, {"筑基", "筑下道基"}, {"金丹", "凝成金丹"},
      {"元婴", "元婴出窍"},     {"化神", "神游化境"},   {"天魔", "堕为天魔"},
  };
  return table;
}

// Out-of-range indices are clamped, so -1 reads as the first realm. A realm without a phrase of
// its own falls back to "止步于" and its name.
std::string BiographyBuilder::_realm_text(std::int64_t realm_index) {
  const std::int64_t i = std::clamp<std::int64_t>(realm_index, 0, static_cast<std::int64_t>(REALM_ORDER.size()) - 1);
  const std::string name(REALM_ORDER[static_cast<std::size_t>(i)]);
  const std::string phrase = pair_text(REALM_KEYWORDS(), name);
  return phrase.empty() ? tfmt(BIO_STOPPED_AT, name) : phrase;
}

namespace {

// The clean-up of _clean without its closing trim; whether anything changed.
// Every history line passes here: replaced in place, a label only looked for
// where a bracket opens.
bool clean_in_place(std::string& s) {
  bool changed = false;
  // The scan resumes after the inserted text, so a replacement is not searched again within the
  // same pass and the loop ends even when the new text contains the old.
  const auto replace = [&](std::string_view from, std::string_view to) {
    for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size()) {
      s.replace(pos, from.size(), to);
      changed = true;
    }
  };
  // The bracketed labels are built once, on the first call, since this function runs over every
  // history field that gets cleaned.
  static const std::array<std::string, BIO_RARITY_LABELS.size()> bracketed = [] {
    std::array<std::string, BIO_RARITY_LABELS.size()> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = "（" + std::string(BIO_RARITY_LABELS[i]) + "）";
    return out;
  }();
  if (s.find("（") != std::string::npos)
    for (const std::string& label : bracketed) replace(label, "");
  // Each step below needs its mark in the text; most lines hold no ellipsis.
  if (s.find("…") != std::string::npos) {
    replace("…。", "。");
    replace("…", "");
  }
  // Has to follow the ellipsis step, which can bring a comma up against a full stop: "雨停，…。"
  // becomes "雨停，。" there and "雨停。" here.
  if (s.find("。") != std::string::npos)
    for (std::string_view p : {"，。", "、。", "；。"}) replace(p, "。");
  return changed;
}

// _clean of a trimmed field: trimming it again changes nothing unless the
// clean-up did.
std::string clean_field(const Json& entry, std::string_view key) {
  // Removing a label or an ellipsis at either end can expose whitespace, which is why a changed
  // text is trimmed a second time.
  std::string s = bio_trimmed(entry, key);
  return clean_in_place(s) ? text::trim(s) : s;
}

}  // namespace

std::string BiographyBuilder::_clean(std::string_view in) {
  std::string s(in);
  clean_in_place(s);
  return text::trim(s);
}

namespace {

// _ensure_period of a text already trimmed.
std::string period_of_trimmed(std::string s) {
  // Empty text stays empty, so a missing line does not turn into a lone full stop. Otherwise one
  // trailing separator is dropped and a full stop added if no end mark is left: "归隐，" becomes
  // "归隐。", and "归隐！" is returned as it is.
  if (s.empty()) return s;
  for (std::string_view tail : {"，", "、", "；", "：", "—", "·"}) {
    if (text::ends_with(s, tail)) {
      s = text::trim(s.substr(0, s.size() - tail.size()));
      break;
    }
  }
  // Checked again because the text may have been nothing but the separator just removed.
  if (s.empty()) return s;
  for (std::string_view end : {"。", "！", "？", "；", "—", "·"})
    if (text::ends_with(s, end)) return s;
  return s + "。";
}

}  // namespace

std::string BiographyBuilder::_ensure_period(std::string_view in) { return period_of_trimmed(text::trim(in)); }

// An age of zero or less gives the text without a prefix.
std::string BiographyBuilder::_age_prefixed(std::int64_t age, const std::string& t) {
  return age > 0 ? RarityTable::age_to_chinese(age) + "岁，" + t : t;
}

// Uses the same pair, age and trimmed content, that highlights_of compares to recognise an entry
// it already has.
std::string BiographyBuilder::_entry_key(const Json& entry) {
  return std::to_string(json::get_int(entry, "age")) + "|" + bio_trimmed(entry, "content");
}

namespace {

// The realm an entry reaches, from its chips or else its trimmed content.
int realm_index_of(const Json& entry, const std::string& content) {
  // Chips are tried first, and the first one naming a known realm decides. "突破：金丹" loses its
  // prefix and is looked up as "金丹". A realm chip with an unknown name is passed over, and the
  // content is tried once no chip has matched.
  constexpr auto& order = BiographyBuilder::REALM_ORDER;
  for (const Json& chip : json::array_ref(entry, "chips")) {
    if (!chip.is_object() || json::get_text(chip, "kind") != "realm") continue;
    const std::string t = strip_prefix(strip_prefix(json::get_string(chip, "text"), "突破："), "跃升：");
    // The demon realm is given index 5, the last of the six slots breakpoints_of keeps, so it
    // competes with any other entry of index 5 for that slot.
    if (t == "天魔") return 5;
    for (std::size_t i = 0; i < order.size(); ++i)
      if (t == order[i]) return static_cast<int>(i);
  }
  // In the content the realm name has to follow the lead directly, but more text may come after
  // it: "突破至金丹，天地变色" still matches "金丹".
  for (std::string_view lead : {"突破至", "成功突破"}) {
    if (!text::starts_with(content, lead)) continue;
    const std::string_view rest = std::string_view(content).substr(lead.size());
    for (std::size_t i = 0; i < order.size(); ++i)
      if (text::starts_with(rest, order[i])) return static_cast<int>(i);
  }
  // Callers test the sign: a negative value means the entry is no breakthrough.
  return -1;
}

// What the builder reads of one history entry, read once a build; the
// cleaned fields are made on first use.
struct EntryFacts {
  // Points into the history JSON without owning it, so the history must outlive the facts.
  const Json* e = nullptr;  // null when the entry is not an object
  std::int64_t age = 0;
  std::string content;  // trimmed
  int realm = -1;
  bool dao = false;
  bool cleaned = false;
  std::string clean_content, clean_title, clean_result;

  // Members are initialised in the order they are declared, and realm is worked out from content.
  // Moving realm above content in the struct would make it read a string not yet constructed.
  explicit EntryFacts(const Json& entry)
      : e(&entry),
        age(json::get_int(entry, "age")),
        content(bio_trimmed(entry, "content")),
        realm(realm_index_of(entry, content)),
        dao(BiographyBuilder::_is_dao_anchor(entry)) {}
  EntryFacts() = default;

  // Does its work once. After chronicle_rows has moved the title and result out, calling it again
  // does not bring them back.
  void clean() {
    if (cleaned) return;
    cleaned = true;
    clean_content = content;
    if (clean_in_place(clean_content)) clean_content = text::trim(clean_content);
    clean_title = clean_field(*e, "title");
    clean_result = clean_field(*e, "result");
  }
  // Entries that are not objects or have no content can't be an anchor, a breakpoint or a
  // highlight. The chronicle doesn't use this test, since a title or result is enough for a row
  // there.
  bool told() const { return e && !content.empty(); }
};

// A non-object entry still takes a slot, so position i here is position i in the history, and the
// indices passed between the helpers fit both. Anything but an array reads as an empty life.
std::vector<EntryFacts> read_history(const Json& history) {
  std::vector<EntryFacts> out;
  if (!history.is_array()) return out;
  out.reserve(history.size());
  for (const Json& e : history)
    if (e.is_object()) out.emplace_back(e);
    else out.emplace_back();
  return out;
}

// Takes the first Dao entry that is not also a breakthrough. Leaving breakthroughs out keeps the
// anchor apart from the breakpoints, so the narrative can add both without telling one entry
// twice.
int anchor_of(const std::vector<EntryFacts>& facts) {
  for (std::size_t i = 0; i < facts.size(); ++i)
    if (facts[i].told() && facts[i].dao && facts[i].realm < 0) return static_cast<int>(i);
  return -1;
}

// Keeps the last told entry for each realm: if entries 1 and 4 both reach realm 2, only 4 is
// returned. The result runs in realm order, not by age, and the caller does the sorting.
std::vector<int> breakpoints_of(const std::vector<EntryFacts>& facts) {
  // Indexed directly by realm, so realm_index_of must return values below 6. A longer realm order
  // needs a larger array here.
  std::array<int, 6> last{};
  last.fill(-1);
  for (std::size_t i = 0; i < facts.size(); ++i)
    if (facts[i].told() && facts[i].realm >= 0) last[static_cast<std::size_t>(facts[i].realm)] = static_cast<int>(i);
  std::vector<int> out;
  for (int i : last)
    if (i >= 0) out.push_back(i);
  return out;
}

std::vector<int> highlights_of(const std::vector<EntryFacts>& facts, int anchor, const std::vector<int>& breakpoints) {
  using B = BiographyBuilder;
  // An entry's key is its age and trimmed content.
  std::vector<const EntryFacts*> taken;
  // The anchor and breakpoints must be valid indices into these same facts; apart from a negative
  // anchor, nothing is checked.
  if (anchor >= 0) taken.push_back(&facts[static_cast<std::size_t>(anchor)]);
  for (int b : breakpoints) taken.push_back(&facts[static_cast<std::size_t>(b)]);
  struct Candidate {
    int index;
    std::int64_t importance;
    std::int64_t age;
  };
  std::vector<Candidate> cands;
  for (std::size_t i = 0; i < facts.size(); ++i) {
    const EntryFacts& f = facts[i];
    if (!f.told()) continue;
    const std::string milestone = text::trim(json::get_text(*f.e, "milestone"));
    const std::int64_t weight = json::get_int(*f.e, "weight");
    // A milestone lets an entry in whatever its weight; without one, the weight has to reach the
    // floor.
    if (milestone.empty() && weight < B::REGULAR_WEIGHT_FLOOR) continue;
    // Compares age and content instead of the index, so a repeated copy of the anchor or of a
    // breakpoint is left out too.
    if (std::any_of(taken.begin(), taken.end(),
                    [&](const EntryFacts* t) { return t->age == f.age && t->content == f.content; }))
      continue;
    // A milestone's rank comes from the table alone and its weight is ignored, so "battle" (70)
    // goes ahead of "fortune" (54) even if the latter weighs more.
    const std::int64_t importance =
        milestone.empty() ? B::REGULAR_WEIGHT_IMPORTANCE * weight
                          : pair_value(B::MILESTONE_IMPORTANCE(), milestone, B::DEFAULT_MILESTONE_IMPORTANCE);
    cands.push_back({static_cast<int>(i), importance, f.age});
  }
  // Equal importance and age: the earlier entry keeps its place.
  std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) {
    if (a.importance != b.importance) return a.importance > b.importance;
    return a.age > b.age;
  });
  // The cut must come between the two sorts: the first puts the most important and then the latest
  // events in front, and the second returns the survivors to the order they were lived.
  if (cands.size() > B::HIGHLIGHT_MAX) cands.resize(B::HIGHLIGHT_MAX);
  std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) { return a.age < b.age; });
  std::vector<int> out;
  for (const Candidate& c : cands) out.push_back(c.index);
  return out;
}

// Expects a told entry and returns a finished sentence without its age. Breakthroughs use their
// content; other entries prefer title and result, then whichever of the two exists, then the
// content.
std::string life_line_of(EntryFacts& f) {
  f.clean();
  const std::string& content = f.clean_content;
  const std::string& title = f.clean_title;
  const std::string& result = f.clean_result;
  std::string line;
  // The Dao found inside a card is told as that card; the engine's own entry has no result.
  if (f.realm >= 0 || (f.dao && result.empty())) {
    line = content;
  } else if (!title.empty() && !result.empty()) {
    // A result that already opens with the title is used alone, so the title is not said twice.
    line = text::starts_with(result, title) ? result : title + "，" + result;
  } else if (!result.empty()) {
    line = result;
  } else if (!title.empty()) {
    line = title;
  } else {
    std::string head, tail;
    if (split_dash(content, head, tail)) {
      // The dash form is turned into a sentence addressed to "你": "山中遇雨——避入古寺" becomes
      // "山中遇雨，你避入古寺。". A tail that already starts with "你" gets no second one.
      line = tail.empty() ? head : head + "，" + (text::starts_with(tail, "你") ? "" : "你") + tail;
    } else {
      line = content;
    }
  }
  return period_of_trimmed(std::move(line));
}

}  // namespace

int BiographyBuilder::_entry_realm_index(const Json& entry) { return realm_index_of(entry, bio_trimmed(entry, "content")); }

// Either mark is enough: a chip whose text equals DAO_ANCHOR_CHIP, or content that begins with it.
// The content is not trimmed here, so leading whitespace defeats the second test.
bool BiographyBuilder::_is_dao_anchor(const Json& entry) {
  for (const Json& chip : json::array_ref(entry, "chips"))
    if (chip.is_object() && json::get_text(chip, "text") == DAO_ANCHOR_CHIP) return true;
  return text::starts_with(json::get_text(entry, "content"), DAO_ANCHOR_CHIP);
}

// This and the next three methods read what they are given afresh on each call. A full build goes
// through Reading instead, which reads the history once.
int BiographyBuilder::_find_dao_anchor(const Json& history) const { return anchor_of(read_history(history)); }

std::vector<int> BiographyBuilder::_ordered_breakpoints(const Json& history) const {
  return breakpoints_of(read_history(history));
}

std::vector<int> BiographyBuilder::_highlight_entries(const Json& history, int anchor,
                                                      const std::vector<int>& breakpoints) const {
  return highlights_of(read_history(history), anchor, breakpoints);
}

std::string BiographyBuilder::_life_line_text(const Json& entry) const {
  EntryFacts f(entry);
  return life_line_of(f);
}

std::string BiographyBuilder::_realm_display_name(const Json& character, std::string_view ending_type) const {
  // The count is held to at least 1 because std::clamp is undefined when its upper bound is below
  // its lower one, as it would be with no realms.
  const std::int64_t count = std::max<std::int64_t>(1, NumericModel::get_realm_count());
  const std::int64_t realm = std::clamp<std::int64_t>(json::get_int(character, "realm"), 0, count - 1);
  const Json* tags = json::find(character, "tags");
  const std::vector<std::string> list = tags && tags->is_array() ? json::string_list(*tags) : std::vector<std::string>{};
  return RealmTable::get_display_name(realm, list, ending_type);
}

// Missing parts are filled or left out: an empty origin becomes the default one, and an empty
// talent selects the template without a talent.
std::string BiographyBuilder::_verdict_text(const Json& character, const Json& ending) const {
  std::string origin = text::trim(json::get_string(character, "origin_tag"));
  if (origin.empty()) origin = BIO_DEFAULT_ORIGIN;
  // "乡野出身" is itself worded as an origin: "出身乡野", not "出身乡野出身".
  if (text::ends_with(origin, "出身") && origin.size() > std::string_view("出身").size())
    origin.resize(origin.size() - std::string_view("出身").size());
  const std::string talent = text::trim(json::get_string(character, "talent_tag"));
  const std::string type = json::get_string(ending, "type");
  const std::string years = EndingTaxonomyDefinitions::years_of_life(type, json::get_int(character, "age"));
  const std::string realm = _realm_display_name(character, type);
  std::string out = tfmt(BIO_VERDICT_FIRST, GameState::resolve_display_name(character), origin);
  out += talent.empty() ? tfmt(BIO_VERDICT_PLAIN, years, realm) : tfmt(BIO_VERDICT_TALENT, talent, years, realm);
  return out;
}

// The stored origin id is preferred, and the origin tag is looked up only when there is none. With
// neither, the result is empty and the opening goes without flavor text.
std::string BiographyBuilder::_origin_flavor(const Json& character) const {
  std::string id = json::get_string(character, "origin_id");
  if (id.empty()) id = OriginDefinitions::get_origin_id(json::get_string(character, "origin_tag"));
  if (id.empty()) return "";
  const Json& def = OriginDefinitions::get_definition(id);
  return _clean(text::trim(json::get_text(def, "setup_flavor")));
}

std::vector<std::string> BiographyBuilder::_notable_paragraphs(const Json& character) const {
  std::vector<std::string> out;
  const std::string talent = json::get_string(character, "talent_tag");
  std::size_t tags_taken = 0;
  for (const Json& t : json::array_ref(character, "tags")) {
    // The limit counts tags that were used, so tags skipped below don't take up a place.
    if (tags_taken >= NOTABLE_TAG_MAX) break;
    if (!t.is_string()) continue;
    const std::string tag = t.get<std::string>();
    // The talent is skipped because the verdict already names it.
    if (tag.empty() || tag == talent || !bio_notable(TagTable::get_tag_rarity(tag))) continue;
    // A description that opens with the tag's own name stands alone, and any other is put after
    // the name and a dash. Without a description the tag gets the stock sentence.
    const std::string desc = _clean(TagTable::get_tag_description(tag));
    if (desc.empty()) out.push_back(tfmt(BIO_NOTABLE_TAG_LINE, tag));
    else if (text::starts_with(desc, tag)) out.push_back(desc);
    else out.push_back(tag + "——" + desc);
    ++tags_taken;
  }
  std::vector<std::string> items;
  for (const Json& p : json::array_ref(character, "possessions")) {
    if (items.size() >= NOTABLE_ITEM_MAX) break;
    if (!p.is_object()) continue;
    const std::string name = text::trim(json::get_string(p, "name"));
    if (name.empty() || !bio_notable(json::get_string(p, "rarity"))) continue;
    // Skills are put in book-title marks, other possessions are named plainly. All of them share
    // one paragraph, which is why they are collected before anything is added.
    items.push_back(json::get_string(p, "content_type") == "skills" ? "《" + name + "》" : name);
  }
  if (!items.empty()) out.push_back(BIO_ITEMS_LEAD_IN + text::join(items, "、") + "。");
  return out;
}

std::string BiographyBuilder::_closing_line(std::string_view ending_type, const std::string& seed_text) const {
  for (const ClosingFamily& f : CLOSING_FAMILIES()) {
    if (!listed(f.types, ending_type)) continue;
    // With variants switched off, or nothing to seed them, the family's base line is used.
    if (!EndingTextVariants::variants_enabled() || seed_text.empty()) return std::string(f.base);
    const std::array<std::string_view, 3> pool = {f.base, f.extra[0], f.extra[1]};
    // The remainder picks among the three lines: a hash of 7 gives 7 % 3 = 1, the first
    // alternative.
    return std::string(pool[EndingTextVariants::hash_index(EndingTextVariants::SALT_CLOSING, {seed_text}) % 3]);
  }
  return "";
}

namespace {

// A narrative block before it becomes a record: kind, text, and the age and
// tier of a line.
struct Block {
  // Kind and tier point at string literals. A null tier marks a block that is not a dated line,
  // and build_narrative_blocks then leaves age and tier out of its record.
  const char* kind;
  std::string text;
  std::int64_t age = 0;
  const char* tier = nullptr;
};

// The chip pointers lead into the character's JSON and are not owned, so rows must not outlive the
// character.
struct ChronicleRow {
  std::int64_t age;
  std::string title;
  std::string detail;
  const Json* chips;  // null when the entry has none
  std::vector<const Json*> saved_chips;  // of the death saves the card told
};

// The narrative and chronicle of one life, reading its history once.
class Reading {
  using B = BiographyBuilder;

 public:
  // The character, ending and builder are held by reference and have to outlive the Reading.
  // _facts is filled from _history, so _history must stay declared before it.
  Reading(const BiographyBuilder& bio, const Json& character, const Json& ending)
      : _bio(bio), _character(character), _ending(ending), _history(json::array_ref(character, "history")),
        _facts(read_history(_history)) {}

  std::vector<Block> narrative_blocks() {
    const BiographyBuilder& bio = _bio;
    std::vector<Block> blocks;
    blocks.push_back({"verdict", bio._verdict_text(_character, _ending)});

    blocks.push_back({"section", B::SECTION_ORIGIN});
    const int anchor = anchor_of(_facts);
    std::string opening = bio._origin_flavor(_character);
    // Without an anchor the life never met the Dao, and the opening says so. The flavor text is
    // closed with a full stop first, so the two sentences don't run together.
    if (anchor < 0) opening = opening.empty() ? BIO_NO_DAO_LINE : period_of_trimmed(opening) + BIO_NO_DAO_LINE;
    if (!opening.empty()) blocks.push_back({"prose", opening});

    blocks.push_back({"section", B::SECTION_LIFE});
    const std::vector<int> breakpoints = breakpoints_of(_facts);
    std::vector<TimelineItem> items;
    auto realm_item = [&](int i) {
      EntryFacts& f = _facts[static_cast<std::size_t>(i)];
      f.clean();
      items.push_back({f.age, period_of_trimmed(f.clean_content), "realm"});
    };
    if (anchor >= 0) {
      EntryFacts& f = _facts[static_cast<std::size_t>(anchor)];
      items.push_back({f.age, life_line_of(f), "realm"});
    }
    for (int b : breakpoints) realm_item(b);
    for (int h : highlights_of(_facts, anchor, breakpoints)) {
      EntryFacts& f = _facts[static_cast<std::size_t>(h)];
      items.push_back({f.age, life_line_of(f), "highlight"});
    }
    // The sort is stable, so lines of one age keep the order they were added in: the anchor, then
    // breakthroughs by realm, then highlights.
    std::stable_sort(items.begin(), items.end(),
                     [](const TimelineItem& a, const TimelineItem& b) { return a.age < b.age; });
    if (items.empty()) blocks.push_back({"prose", BIO_LIFE_EMPTY_LINE});
    for (TimelineItem& it : items)
      blocks.push_back({"line", std::move(it.text), it.age, it.tier});

    const std::vector<std::string> notable = bio._notable_paragraphs(_character);
    if (!notable.empty()) {
      blocks.push_back({"section", B::SECTION_LEGACY});
      for (const std::string& p : notable) blocks.push_back({"prose", p});
    }

    const std::string type = json::get_string(_ending, "type");
    // The seed joins type and age, such as "old_age|83", so lives with the same ending can still
    // draw different closings.
    std::string closing = bio._closing_line(type, type + "|" + std::to_string(json::get_int(_character, "age")));
    // An ending type outside the closing families is closed with the ending's title, or with the
    // default title if that is empty too.
    if (closing.empty()) {
      std::string title = json::get_string(_ending, "title");
      if (title.empty()) title = BIO_DEFAULT_TITLE;
      closing = tfmt(BIO_CLOSING_BY_TITLE, title);
    }
    blocks.push_back({"closing", closing});
    return blocks;
  }

  // Section headings are left out, so the plain text is the verdict, paragraphs, dated lines and
  // closing, one to a line. It only cleans the facts and moves nothing out of them, so it can be
  // called again.
  std::string narrative() {
    std::vector<std::string> lines;
    for (const Block& b : narrative_blocks()) {
      const std::string_view kind = b.kind;
      // A line is trimmed already (its period was put to a trimmed text).
      std::string t = kind == "line" ? b.text : text::trim(b.text);
      if (kind == "section" || t.empty()) continue;
      lines.push_back(kind == "line" ? B::_age_prefixed(b.age, t) : std::move(t));
    }
    return text::join(lines, "\n");
  }

  // The last reading of a build: the cleaned title and result move into the rows.
  std::vector<ChronicleRow> chronicle_rows() {
    std::vector<ChronicleRow> rows;
    // Holds title and detail without the age, so the same event at 20 and again at 31 is listed
    // once, where it comes first in the history. Within this method the name hides the listed()
    // helper.
    std::set<std::string, std::less<>> listed;
    // A death save met inside a card is no row of its own: the card's result
    // tells it, and the card's row takes its chips.
    std::vector<const Json*> saves;
    for (EntryFacts& f : _facts) {
      // Counts rows made, not entries read, so skipped and repeated entries don't use up the
      // limit.
      if (rows.size() >= B::CHRONICLE_MAX_ROWS) break;
      if (!f.e) continue;
      if (json::get_bool(*f.e, "death_save") && json::get_bool(*f.e, "within_card")) {
        if (const Json* chips = json::find(*f.e, "chips"); chips && chips->is_array()) saves.push_back(chips);
        continue;
      }
      std::vector<const Json*> saved;
      // The swap hands over the saves gathered so far and empties the list, so a later card
      // doesn't receive them again.
      if (json::get_bool(*f.e, "card_owned")) saved.swap(saves);
      f.clean();
      const std::string& content = f.clean_content;
      // From here on the facts no longer hold this entry's title, which is why the narrative can't
      // be built after the chronicle on the same Reading.
      std::string title = std::move(f.clean_title);
      std::string detail = std::move(f.clean_result);
      // An entry without a title borrows one from its content, split at the dash if possible. The
      // part after the dash becomes the detail only when there is no result to keep.
      if (title.empty()) {
        std::string head, tail;
        if (split_dash(content, head, tail)) {
          title = head;
          if (detail.empty()) detail = tail;
        } else {
          title = content;
        }
      }
      if (title.empty() && detail.empty()) continue;
      // A row needs a title, so a lone detail moves up into its place.
      if (title.empty()) {
        title = detail;
        detail.clear();
      }
      // The detail must not repeat the title. With title "斩妖" and detail "斩妖，得剑一柄", the title and
      // then the comma are cut, leaving "得剑一柄".
      if (detail == title) {
        detail.clear();
      } else if (text::starts_with(detail, title)) {
        detail = detail.substr(title.size());
        if (text::starts_with(detail, "，")) detail = detail.substr(std::string("，").size());
        detail = text::trim(detail);
      }
      // A line the life has already listed, word for word, is listed once.
      if (!listed.insert(title + "\n" + detail).second) continue;
      const Json* chips = json::find(*f.e, "chips");
      rows.push_back(
          {f.age, std::move(title), std::move(detail), chips && chips->is_array() ? chips : nullptr, std::move(saved)});
    }
    return rows;
  }

  std::string chronicle() {
    std::vector<std::string> lines = {
        tfmt(BIO_CHRONICLE_HEADING, GameState::resolve_display_name(_character)),
        _bio.chronicle_subtitle(_character, json::get_string(_ending, "type"))};
    std::vector<ChronicleRow> rows = chronicle_rows();
    // A life without rows gets the plain line under its heading, and no trailer.
    if (rows.empty()) {
      lines.push_back(BIO_PLAIN_LIFE_LINE);
      return text::join(lines, "\n");
    }
    for (ChronicleRow& r : rows) {
      std::string& title = r.title;
      std::string line = RarityTable::age_to_chinese(r.age) + "岁 · ";
      // With a detail, the title's own full stops are removed before one is added, so "入山。" and
      // "拜师" join as "入山。拜师".
      if (r.detail.empty()) {
        line += title;
      } else {
        while (text::ends_with(title, "。")) title.resize(title.size() - std::string_view("。").size());
        line += title;
        line += "。";
        line += r.detail;
      }
      lines.push_back(std::move(line));
    }
    if (rows.size() >= B::CHRONICLE_MAX_ROWS) lines.push_back(BIO_CHRONICLE_TRAILER);
    return text::join(lines, "\n");
  }

 private:
  const BiographyBuilder& _bio;
  const Json& _character;
  const Json& _ending;
  const Json& _history;
  std::vector<EntryFacts> _facts;
};

}  // namespace

Json BiographyBuilder::build_narrative_blocks(const Json& character, const Json& ending) const {
  Json blocks = Json::array();
  for (Block& b : Reading(*this, character, ending).narrative_blocks()) {
    // Age and tier appear only in records of dated lines, so a reader of the blocks can't count on
    // them in the others.
    if (b.tier)
      blocks.push_back({{"kind", b.kind}, {"text", std::move(b.text)}, {"age", b.age}, {"tier", b.tier}});
    else
      blocks.push_back({{"kind", b.kind}, {"text", std::move(b.text)}});
  }
  return blocks;
}

std::string BiographyBuilder::build_narrative(const Json& character, const Json& ending) const {
  return Reading(*this, character, ending).narrative();
}

std::string BiographyBuilder::build(const Json& character, const Json& ending) const {
  return build_narrative(character, ending);
}

// One Reading serves both texts, so the history is parsed and its fields are cleaned once. The
// narrative has to be built first, because the chronicle empties the titles and results it also
// needs. Both output strings are overwritten.
void BiographyBuilder::build_texts(const Json& character, const Json& ending, std::string& narrative,
                                   std::string& chronicle) const {
  Reading reading(*this, character, ending);
  narrative = reading.narrative();
  chronicle = reading.chronicle();
}

Json BiographyBuilder::build_chronicle_rows(const Json& character, const Json& ending) const {
  Json rows = Json::array();
  // The Reading is a temporary, but its rows are returned by value and their chip pointers lead
  // into the character, so they remain usable inside the loop.
  for (ChronicleRow& r : Reading(*this, character, ending).chronicle_rows()) {
    // The chips are copied so that those of the death saves can be added without touching the
    // character. An entry with none starts from an empty array, so the field is an array in every
    // row.
    Json chips = r.chips ? *r.chips : Json::array();
    for (const Json* saved : r.saved_chips)
      for (const Json& chip : *saved) chips.push_back(chip);
    rows.push_back({{"age", r.age},
                    {"title", std::move(r.title)},
                    {"detail", std::move(r.detail)},
                    {"chips", std::move(chips)}});
  }
  return rows;
}

// Words the years and the realm by the ending type, with the same helpers as the verdict, so the
// chronicle's subtitle agrees with the narrative's opening.
std::string BiographyBuilder::chronicle_subtitle(const Json& character, std::string_view ending_type) const {
  return tfmt(BIO_CHRONICLE_SUBTITLE,
              EndingTaxonomyDefinitions::years_of_life(ending_type, json::get_int(character, "age")),
              _realm_display_name(character, ending_type));
}

std::string BiographyBuilder::build_chronicle(const Json& character, const Json& ending) const {
  return Reading(*this, character, ending).chronicle();
}

// Each method of this writer makes a builder for the one call and passes its arguments straight
// through.
std::string BiographyArchiveWriter::build(const Json& c, const Json& e) const { return BiographyBuilder().build(c, e); }
std::string BiographyArchiveWriter::build_narrative(const Json& c, const Json& e) const {
  return BiographyBuilder().build_narrative(c, e);
}
std::string BiographyArchiveWriter::build_chronicle(const Json& c, const Json& e) const {
  return BiographyBuilder().build_chronicle(c, e);
}
void BiographyArchiveWriter::build_texts(const Json& c, const Json& e, std::string& narrative,
                                         std::string& chronicle) const {
  BiographyBuilder().build_texts(c, e, narrative, chronicle);
}

}  // namespace xianlu
