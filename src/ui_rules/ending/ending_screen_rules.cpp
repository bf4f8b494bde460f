/*
 * Computes what the ending screen shows from the recorded character, the ending and the archive
 * entry, as strings, sizes and pill descriptions. The pill builders filter or normalise their
 * input, in some cases reorder it, and attach tooltips made from the recorded modifiers, with
 * combat power rescaled to the character's realm. The remaining functions settle the entry timing,
 * the modal sizes, the fulfillment tier, the background picture and where leaving leads. Input is
 * taken as const and nothing is written back, so displaying a life does not change its record.
 */
#include "ui_rules/ending/ending_screen_rules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/format.h"
#include "core/hash.h"
#include "core/text.h"
#include "data/possession_definitions.h"
#include "data/rarity_table.h"
#include "data/realm_table.h"
#include "data/skill_archetypes.h"
#include "data/stat_table.h"
#include "data/tag_table.h"
#include "dao_marks/dao_mark_definitions.h"
#include "progression/fulfillment_tier_definitions.h"
#include "state/game_state.h"
#include "endings/ending_taxonomy.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_backgrounds.h"
#include "endings/late_game_inner_demon.h"
#include "endings/late_game_tribulation.h"
#include "numeric/numeric_model.h"
#include "ui_rules/kit/inventory_tooltip.h"

namespace xianlu::EndingScreenRules {

namespace {

constexpr std::string_view DOT = " · ";

// Holds the fields all pills share. Callers add the look afterwards: rarity for tag and item
// pills, color for empty and summary ones.
Json pill_options(std::string_view kind, int min_height, int font_size, int max_width, std::string tooltip) {
  return Json{{"kind", kind},
              {"min_height", min_height},
              {"font_size", font_size},
              {"max_width", max_width},
              {"tooltip", std::move(tooltip)}};
}

std::string rarity_of(const Json& possession) {
  const std::string raw = json::get_string(possession, "rarity", "white");
  // The default above covers a missing key; this second test covers a rarity stored as an empty
  // string.
  return RarityTable::normalize_rarity(raw.empty() ? "white" : raw);
}

std::string rarity_name(const std::string& rarity) {
  return std::string(RarityTable::table_get(RarityTable::RARITY_DISPLAY_NAMES, rarity, std::string_view(rarity)));
}

std::int64_t realm_of(const Json& character) { return json::get_int(character, "realm", 0); }

// The shown life's recorded modifiers of a tag, combat scaled to its realm.
Json tag_modifiers(const Json& character, const std::string& tag) {
  Json out = json::get_object(json::object_ref(character, "tag_applied_modifiers"), tag);
  const Json table = StatTable::get_tag_stat_modifiers(tag);
  // With neither recorded modifiers nor a table entry the tag has no effect. A recorded set
  // survives a missing table entry, though without its combat power, as the erase below shows.
  if (out.empty() && (!table.is_object() || table.empty())) return Json::object();
  // Combat starts from the table's base value and replaces the recorded figure: a base of 10 at a
  // scale of 2.5 shows 25. A base of 0 removes the stat, so an old recorded number cannot linger.
  const std::int64_t combat = json::get_int(table, "combat_power");
  if (combat != 0)
    out["combat_power"] = round_half_away(static_cast<double>(combat) *
                                          NumericModel::get_combat_scale_for_realm(realm_of(character)));
  else
    out.erase("combat_power");
  return out;
}

Json possession_modifiers(const Json& character, const Json& possession) {
  Json out = json::get_object(possession, "stat_modifiers");
  if (possession.is_object() && possession.contains("base_combat")) {
    const double scale = NumericModel::get_combat_scale_for_stage(NumericModel::get_realm_id(realm_of(character)));
    // The scale is held at 1 or more, so a low realm does not shrink an item. Unlike for tags, the
    // result is added to the recorded combat: base 12 at scale 0.5 stays 12, and with 3 recorded
    // the tooltip shows 15.
    const std::int64_t live = round_half_away(json::get_real(possession, "base_combat") * std::max(1.0, scale));
    if (live > 0) out["combat_power"] = json::get_int(out, "combat_power") + live;
  }
  return out;
}

bool has_tag(const Json& character, const std::string& tag) {
  // get_ref throws on an element that is not a string, so the type test has to come first.
  for (const Json& t : json::array_ref(character, "tags"))
    if (t.is_string() && t.get_ref<const std::string&>() == tag) return true;
  return false;
}

void add_modifier_lines(std::vector<std::string>& lines, const Json& modifiers) {
  if (modifiers.is_object() && !modifiers.empty()) lines.push_back(StatTable::format_stat_modifiers(modifiers));
}

// A possession may be stored as a bare name. It is wrapped as a white record without type or
// modifiers, so that sorting and tooltips find the same keys everywhere; a value that is neither
// object nor string gets an empty name.
Json as_possession_record(const Json& p) {
  if (p.is_object()) return p;
  return Json{{"name", p.is_string() ? p.get<std::string>() : std::string()},
              {"content_type", ""},
              {"rarity", "white"},
              {"obtained_at", 0},
              {"stat_modifiers", Json::object()}};
}

bool is_clause_break(char32_t c) {
  static const std::u32string marks = U"，。；！？、,;!?";
  return marks.find(c) != std::u32string::npos;
}

// Counts Chinese numerals as well as digits, so both 享年87岁 and 享年八十七岁 are recognised as an age.
bool is_age_numeral(char32_t c) {
  static const std::u32string numerals = U"0123456789零一二三四五六七八九十百千";
  return numerals.find(c) != std::u32string::npos;
}

}  // namespace

Json build_fresh_settlement_toasts(const Json& entry) {
  Json out = Json::array();
  // The order of the keys is the order of the toasts. A list that is missing or not an array is
  // passed over without affecting the others.
  for (const char* key : {"dao_marks_end_earned", "dao_marks_end_epic_achieved", "meta_unlocks_earned"}) {
    const Json* list = json::find(entry, key);
    if (list && list->is_array())
      for (const Json& item : *list) out.push_back(item);
  }
  return out;
}

Json build_sand_claim_auto_plan(bool fresh_settlement, bool intro_ever_shown) {
  // Reopening an old ending gives false for both. The intro needs a fresh settlement as well as
  // never having been shown, so it cannot appear without the automatic opening.
  return Json{{"auto_open", fresh_settlement}, {"show_intro", fresh_settlement && !intro_ever_shown}};
}

double auto_open_delay(bool had_toasts) {
  // The base is the moment the first layer has finished fading in; toasts push the opening back by
  // a further fixed wait.
  const double base = ENTRY_FULL_LAYER_DELAY + ENTRY_FULL_LAYER_FADE;
  return had_toasts ? base + SAND_CLAIM_TOAST_WAIT : base;
}

double entry_total_seconds() {
  // Layers fade in one after another with a gap between neighbours, hence one gap fewer than
  // layers: three layers would take the delay, three fades and two intervals.
  return ENTRY_FULL_LAYER_DELAY + ENTRY_LAYER_COUNT * ENTRY_FULL_LAYER_FADE +
         (ENTRY_LAYER_COUNT - 1) * ENTRY_FULL_LAYER_INTERVAL;
}

std::string _format_ending_body_text(std::string_view raw) {
  // Works on UTF-32 so that an index is a whole character; the comparisons and the erase below
  // would otherwise cut into multi-byte sequences.
  std::u32string s = text::to_u32(text::trim(raw));
  const std::u32string nian = U"享年";
  // Looks for an opening clause of the form name, 享年, age, 岁 and drops it. From "散修享年八十七岁，坐化山中。"
  // the cut leaves "坐化山中。", and the later steps make it "坐化山中". With nothing before 享年 the text is
  // left whole.
  if (std::size_t at = s.find(nian); at != std::u32string::npos && at > 0) {
    // Punctuation ahead of 享年 means it stands later in the prose instead of in the opening clause,
    // so nothing is cut.
    bool clean = true;
    for (std::size_t i = 0; i < at; ++i)
      if (is_clause_break(s[i])) clean = false;
    std::size_t i = at + nian.size();
    std::size_t digits = 0;
    while (i < s.size() && is_age_numeral(s[i])) ++i, ++digits;
    // At least one numeral must be followed directly by 岁. The bounds test precedes s[i] because
    // the text may end with the numerals.
    if (clean && digits > 0 && i < s.size() && s[i] == U'岁') {
      ++i;
      if (i < s.size() && (s[i] == U'，' || s[i] == U'。')) ++i;
      s.erase(0, i);
    }
  }
  std::string out = text::from_u32(s);
  // Break marks become newlines. Neighbouring marks produce blank pieces, which the trimming loop
  // below drops, so doubled punctuation leaves no empty lines.
  for (std::string_view mark : {"，", ",", "。", ".", "；", ";", "！", "!", "？", "?", "：", ":", "、", "——", "—"})
    out = text::replace_all(out, mark, "\n");
  for (std::string_view mark : {"（", "）", "(", ")", "“", "”", "\"", "'", "《", "》", "「", "」", "『", "』", "…"})
    out = text::replace_all(out, mark, "");
  std::vector<std::string> lines;
  for (const std::string& line : text::split(out, "\n"))
    if (std::string t = text::trim(line); !t.empty()) lines.push_back(std::move(t));
  return text::join(lines, "\n");
}

std::string title_color(std::string_view type) {
  static const std::map<std::string_view, std::string_view> colours = {
      {"golden_core_success", "#F0D58C"}, {"foundation_success", "#F0D58C"},
      {"mortal_old_age", "#F1E8D0"},      {"qi_lifespan_end", "#D6B56D"},
      {"foundation_lifespan_end", "#D6B56D"}, {"demon_death", "#D86A5F"},
      {"heng_death", "#C35B54"},          {"breakthrough_death", "#C35B54"},
      {"run_cap", "#B9B0A0"},             {"ascended", "#F0D58C"},
      {"heart_demon_ascension", "#F0D58C"}, {"demonic_ascension", "#F0D58C"},
      {"xu_departure", "#BFE0D6"},        {"xu_ascending", "#F0D58C"},
      {"demonic_path_bound", "#B45F7A"},  {"sanxian_dominion", "#F0D58C"},
      {"sanxian_slaughter", "#C35B54"},   {"sanxian_hermit", "#BFE0D6"},
      {"sanxian_truce", "#53C6B8"},       {"tribulation_failed", "#9D7AE8"},
      {"half_ascended", "#9D7AE8"},       {"legacy_seated", "#9D7AE8"},
      {"karma_tribulation_failed", "#9D7AE8"}, {"heart_tribulation_failed", "#9D7AE8"},
      {"inner_demon_death", "#D86A5F"},   {"battle_death", "#C35B54"},
      {"lifespan_exhausted", "#F1E8D0"},  {"dao_stagnation", "#D6B56D"},
  };
  auto it = colours.find(type);
  // A type missing from the table takes #F0D58C, the same colour as the success endings, so a new
  // ending type needs a row only if it should look different.
  return std::string(it == colours.end() ? std::string_view("#F0D58C") : it->second);
}

std::string summary_line(const Json& character, const Json& ending) {
  const Json* tags = json::find(character, "tags");
  // Missing tags, or tags that are not an array, become an empty list, so the realm name is still
  // looked up.
  std::vector<std::string> tag_list = tags && tags->is_array() ? json::string_list(*tags) : std::vector<std::string>{};
  const std::string realm = RealmTable::get_display_name(realm_of(character), tag_list, json::get_string(ending, "type"));
  return tfmt("%s · %s · %s", GameState::resolve_display_name(character),
              EndingTaxonomyDefinitions::years_of_life(json::get_string(ending, "type"), json::get_int(character, "age", 0)),
              realm);
}

std::string tag_tooltip(const Json& character, const std::string& tag) {
  std::string out = LateGameDefinitions::tag_tooltip_text(tag, tag_modifiers(character, tag));
  const std::string note =
      LateGameDefinitions::origin_tag_tooltip_note(tag, json::get_object(character, "royal_seal_ledger"));
  if (!note.empty()) out += "\n" + note;
  return out;
}

// Goes from the specific to the general: a recognised relic, then a talisman, then a text put
// together from type, rarity, modifiers and hint. A possessions entry whose id resolves to
// nothing, or to the none relic, carries on to the general text.
std::string possession_tooltip(const Json& character, const Json& possession) {
  if (!possession.is_object()) return "随身遗物\n无直接属性影响";
  const std::string type = json::get_string(possession, "content_type");
  const std::string rarity = rarity_of(possession);
  std::vector<std::string> lines;
  if (type == "possessions") {
    const std::string relic = PossessionDefinitions::resolve_setup_id_for_possession(possession);
    if (!relic.empty() && !PossessionDefinitions::is_none(relic)) {
      const Json def = PossessionDefinitions::get_definition(relic);
      lines = {"所持", rarity_name(rarity)};
      // Empty texts are skipped instead of pushed, since join would turn them into blank lines.
      if (std::string effect = json::get_string(def, "effect_text"); !effect.empty()) lines.push_back(effect);
      const std::string limit = json::get_string(def, "limit_text");
      if (!limit.empty() && !PossessionDefinitions::is_passive_relic(relic)) lines.push_back(limit);
      add_modifier_lines(lines, possession_modifiers(character, possession));
      return text::join(lines, "\n");
    }
  }
  if (type == "talismans") return InventoryTooltip::talisman_text(possession, possession_modifiers(character, possession));
  // A content type without a display name reads as 遗物, so the heading line is never left with a
  // bare separator.
  const std::string type_name(
      RarityTable::table_get(StatTable::CONTENT_TYPE_DISPLAY_NAMES, type, std::string_view("遗物")));
  lines = {"随身遗物", type_name + std::string(DOT) + rarity_name(rarity)};
  Json modifiers = possession_modifiers(character, possession);
  // A creature can also be present as a tag of the same name. If the character carries that tag,
  // its modifiers are summed into the item's: 5 from the item and 3 from the tag show as 8.
  if (type == "creatures") {
    const std::string name = json::get_string(possession, "name");
    if (!name.empty() && has_tag(character, name)) {
      const Json tag_mods = tag_modifiers(character, name);
      for (const auto& [stat, value] : tag_mods.items()) modifiers[stat] = json::get_int(modifiers, stat) + json::to_int(value);
    }
  }
  add_modifier_lines(lines, modifiers);
  if (std::string hint = StatTable::get_content_type_hint(type); !hint.empty()) lines.push_back(std::move(hint));
  return text::join(lines, "\n");
}

std::string possession_tooltip_with_stage(const Json& character, const Json& possession) {
  std::string tip = possession_tooltip(character, possession);
  // Only skills with a known stage label get the extra first line; for the rest the plain tooltip
  // is returned unchanged.
  if (json::get_string(possession, "content_type") == "skills") {
    const std::string label = SkillDefinitions::get_stage_label(json::get_string(possession, "stage"));
    if (!label.empty()) tip = tfmt("段位：%s", label) + "\n" + tip;
  }
  return tip;
}

std::vector<PillLook> tag_pills(const Json& character, int font_size) {
  Json kept = Json::array();
  for (const Json& t : json::array_ref(character, "tags")) {
    if (!t.is_string() || !TagTable::is_tag_visible(t.get_ref<const std::string&>())) continue;
    const std::string name = t.get<std::string>();
    // Tags have no time of their own, so their position among the kept ones stands in for it in
    // the sort. Hidden tags take no number: the first visible one gets 0 and the next 1.
    kept.push_back(Json{{"name", name}, {"rarity", TagTable::get_tag_rarity(name)},
                        {"obtained_at", static_cast<std::int64_t>(kept.size())}});
  }
  std::vector<PillLook> out;
  for (const Json& tag : RarityTable::sort_by_rarity_and_recent(kept)) {
    const std::string name = json::get_string(tag, "name");
    Json options = pill_options("tag", 32, font_size, ENDING_PILL_MAX_WIDTH, tag_tooltip(character, name));
    options["rarity"] = json::get_string(tag, "rarity");
    out.push_back({GameState::format_stack_pill_label(character, name), std::move(options)});
  }
  // Also reached when tags exist but all are hidden, so the result holds at least one pill.
  if (out.empty()) {
    Json options = pill_options("empty", 32, font_size, ENDING_PILL_MAX_WIDTH, "无直接属性影响");
    options["color"] = EMPTY_PILL_COLOR;
    out.push_back({"无名散修", std::move(options)});
  }
  return out;
}

// Unlike tag_pills this adds no placeholder; a character without possessions gives an empty list,
// which the caller has to expect.
std::vector<PillLook> possession_pills(const Json& character, int font_size) {
  Json items = Json::array();
  // Bare names are wrapped before sorting, so the sort and the tooltip code below deal with
  // objects only.
  for (const Json& p : json::array_ref(character, "possessions")) items.push_back(as_possession_record(p));
  std::vector<PillLook> out;
  for (const Json& p : RarityTable::sort_by_rarity_and_recent(items)) {
    Json options =
        pill_options("item", 32, font_size, ENDING_PILL_MAX_WIDTH, possession_tooltip_with_stage(character, p));
    options["rarity"] = GameState::get_possession_rarity(p);
    out.push_back({json::get_string(p, "name"), std::move(options)});
  }
  return out;
}

std::string axis_color(std::string_view axis) {
  static const std::map<std::string_view, std::string_view> colours = {
      {"dao_heart", "#F0D58C"}, {"obsession", "#D4789B"}, {"karma", "#53C6B8"},
      {"fame", "#8BB6F2"},      {"fate", "#B692F6"}};
  auto it = colours.find(axis);
  // An axis without a colour of its own is shown like an empty pill.
  return std::string(it == colours.end() ? EMPTY_PILL_COLOR : it->second);
}

std::string grade_color(std::string_view grade) {
  if (grade == "S") return "#F0D58C";
  if (grade == "A") return "#8BB6F2";
  if (grade == "B") return "#53C6B8";
  if (grade == "C") return "#D6B56D";
  // Covers every other grade, an empty string included.
  return "#B9B0A0";
}

std::vector<PillLook> dao_mark_pills(const Json& marks, const std::vector<std::string>& highlight_axes,
                                     int font_size) {
  std::vector<PillLook> out;
  // Anything but a non-empty array counts as no marks and yields the single placeholder pill.
  const bool any = marks.is_array() && !marks.empty();
  if (!any) {
    Json options = pill_options("empty", 32, font_size, ENDING_PILL_MAX_WIDTH, "本世未曾点亮道痕");
    options["color"] = EMPTY_PILL_COLOR;
    out.push_back({"此世未留道痕", std::move(options)});
    return out;
  }
  auto highlighted = [&](const Json& m) {
    const std::string axis = json::get_string(m, "axis");
    return std::find(highlight_axes.begin(), highlight_axes.end(), axis) != highlight_axes.end();
  };
  // Copied because marks is const and the highlighted ones have to be moved to the front.
  std::vector<Json> ordered(marks.begin(), marks.end());
  // The partition is stable, so the recorded order holds within both groups: with fate
  // highlighted, karma 1, fate 1, karma 2, fate 2 becomes fate 1, fate 2, karma 1, karma 2.
  if (!highlight_axes.empty())
    std::stable_partition(ordered.begin(), ordered.end(), [&](const Json& m) { return highlighted(m); });
  for (const Json& mark : ordered) {
    if (!mark.is_object()) continue;
    const std::string axis = json::get_string(mark, "axis");
    const std::string evidence = json::get_string(mark, "evidence");
    std::string tooltip = evidence;
    // The highlight heading goes above the evidence, or stands alone when there is none, which
    // avoids a trailing newline.
    if (highlighted(mark))
      tooltip = evidence.empty() ? std::string(HIGHLIGHT_TOOLTIP_HEAD) : std::string(HIGHLIGHT_TOOLTIP_HEAD) + "\n" + evidence;
    Json options = pill_options("summary", 32, font_size, 260, tooltip);
    options["color"] = axis_color(axis);
    out.push_back({tfmt("%s·%s +%d", DaoMarkDefinitions::get_axis_label(axis), json::get_string(mark, "title"),
                        json::get_int(mark, "points")),
                   std::move(options)});
  }
  return out;
}

// Takes the entries as already chosen: they keep their order, where tag_pills sorts, and there is
// no placeholder for an empty list.
std::vector<PillLook> key_tag_pills(const Json& character, const Json& entries, int font_size) {
  std::vector<PillLook> out;
  if (!entries.is_array()) return out;
  for (const Json& e : entries) {
    const std::string name = json::get_string(e, "name");
    if (!e.is_object() || name.empty()) continue;
    Json options = pill_options("tag", 30, font_size, ENDING_PILL_MAX_WIDTH, tag_tooltip(character, name));
    // The rarity is the one stored in the entry, with white as the default, while tag_pills asks
    // TagTable for it.
    options["rarity"] = json::get_string(e, "rarity", "white");
    out.push_back({name, std::move(options)});
  }
  return out;
}

std::vector<PillLook> key_possession_pills(const Json& character, const Json& entries, int font_size) {
  std::vector<PillLook> out;
  if (!entries.is_array()) return out;
  for (const Json& e : entries) {
    const std::string name = json::get_string(e, "name");
    if (!e.is_object() || name.empty()) continue;
    // The tooltip reads the entry itself, not the matching item among the character's possessions,
    // so it can show only the modifiers the entry carries.
    Json options =
        pill_options("item", 30, font_size, ENDING_PILL_MAX_WIDTH, possession_tooltip_with_stage(character, e));
    options["rarity"] = GameState::get_possession_rarity(e);
    out.push_back({name, std::move(options)});
  }
  return out;
}

// Finds the right edge that most rows of pills share and returns a grid width that ends there. A
// result of -1 means no useful fit, for want of pills, a positive flow width or a wide enough
// edge.
double fit_dao_grid_width(const std::vector<PillBox>& pills, double flow_width, double grid_min_content_width) {
  if (pills.empty() || flow_width <= 0) return -1;
  std::map<std::int64_t, double> ends;
  for (const PillBox& p : pills) {
    // Pills belong to one row when y / 8 rounds to the same number, which absorbs small vertical
    // offsets: y of 0 and 3 share bucket 0, while 40 falls in bucket 5.
    const std::int64_t bucket = round_half_away(p.y / 8.0);
    const double right = p.x + p.width;
    auto [it, fresh] = ends.emplace(bucket, right);
    // Only the rightmost edge of a row matters, whatever order its pills arrive in.
    if (!fresh) it->second = std::max(it->second, right);
  }
  std::vector<double> sorted;
  for (const auto& [bucket, end] : ends) sorted.push_back(end);
  std::sort(sorted.begin(), sorted.end());
  std::size_t best_size = 0;
  double dominant = 0;
  // Groups the sorted row ends, each group reaching the tolerance beyond its first member. With a
  // tolerance of 6, ends 300, 410, 412 and 415 form groups of one and three, and 415 becomes the
  // dominant edge. The tolerance must not be negative, or j would stay at i and the loop would not
  // advance.
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    while (j < sorted.size() && sorted[j] <= sorted[i] + DAO_GRID_ROW_END_TOLERANCE) ++j;
    // The >= lets a later group win a tie. As the ends are ascending, that is the wider one: rows
    // ending at 200 and 400 give 400.
    if (j - i >= best_size) best_size = j - i, dominant = sorted[j - 1];
    i = j;
  }
  // If the shared edge takes up too little of the flow width, the fit is given up.
  if (dominant < DAO_GRID_TAG_ALIGN_MIN_RATIO * flow_width) return -1;
  // The minimum is applied last and so wins over the breathing space at the edge. With a breath of
  // 10 and a flow of 600, an edge at 596 gives 590, but a minimum of 620 would give 620.
  return std::max(std::min(dominant, flow_width - DAO_GRID_EDGE_BREATH), grid_min_content_width);
}

int bio_modal_width(double w) {
  // The maximum is applied last, so it is the limit that holds in every case; the cast then drops
  // any fraction.
  return static_cast<int>(std::min<double>(MODAL_MAX_WIDTH, std::max<double>(CONTENT_MIN_WIDTH, w - MODAL_SIDE_MARGIN)));
}

int fate_modal_width(double w) {
  return static_cast<int>(
      std::min<double>(FATE_MODAL_MAX_WIDTH, std::max<double>(CONTENT_MIN_WIDTH, w - MODAL_SIDE_MARGIN)));
}

// A height of 700 gives 440. Below 540 the result stays at 280, and above 820 it stays at 560.
int modal_scroll_min_height(double h) { return static_cast<int>(std::max(280.0, std::min(560.0, h - 260.0))); }

std::string resolve_tier(const Json& character, const Json& ending, const Json& entry, const Json& dao_marks) {
  // The ending's tier wins as soon as the key exists. If its value is empty the entry is not
  // consulted, and the tier is evaluated below instead.
  std::string tier = ending.is_object() && ending.contains("fulfillment_tier")
                         ? json::get_string(ending, "fulfillment_tier")
                         : json::get_string(entry, "fulfillment_tier");
  // Evaluated only when no tier was stored, so an archived life keeps the one it was given. Stored
  // and evaluated tiers both pass through the normalisation that follows.
  if (tier.empty()) tier = FulfillmentTierDefinitions::evaluate_tier(character, ending, dao_marks);
  return FulfillmentTierDefinitions::normalize_tier(tier);
}

std::string pick_ending_background(std::string_view type, std::string_view tier, std::string_view entry_id,
                                   bool female, const Json& tags,
                                   const std::function<bool(std::string_view)>& exists) {
  const std::string tier_picture = LateGameDefinitions::gendered_background_path(
      LateGameDefinitions::ending_tier_background(tier, type), female);
  std::vector<std::string> group;
  for (const std::string& p : LateGameDefinitions::demon_ending_background_candidates(type, tags))
    group.push_back(LateGameDefinitions::gendered_background_path(p, female));
  // Pictures for a demonic ending replace the general ones entirely; the two sets are not mixed.
  if (group.empty())
    for (const std::string& p : LateGameDefinitions::ending_background_candidates(type))
      group.push_back(LateGameDefinitions::gendered_background_path(p, female));
  std::vector<std::string> candidates;
  for (const std::string& p : group)
    if (exists(p)) candidates.push_back(p);
  // The tier picture is a reserve, considered only when none of the group's pictures exists.
  if (candidates.empty() && !tier_picture.empty() && exists(tier_picture)) candidates.push_back(tier_picture);
  // The fallback is added without an existence test. It keeps the list non-empty, so the modulo
  // below cannot divide by zero.
  if (candidates.empty()) candidates.push_back(LateGameDefinitions::ENDING_BACKGROUND_FALLBACK);
  // Seeding with the entry id gives an archived life the same picture on each visit, as long as
  // its candidate list stays the same. Without an id, endings of the same type and tier share one
  // seed.
  const std::string seed = entry_id.empty() ? std::string(type) + "|" + std::string(tier) : std::string(entry_id);
  return candidates[stable_hash(seed) % candidates.size()];
}

LeaveTarget leave_target(bool staged_view, const std::string& staged_return_scene) {
  // The first match decides: a life just ended leads to character setup, a staged view without a
  // return scene to the start screen, and any other staged view back to the scene it names.
  if (!staged_view) return {"scenes/character_setup", false, true};
  if (staged_return_scene.empty()) return {"scenes/start_screen", true, false};
  return {staged_return_scene, false, false};
}

std::string stored_narrative(const Json& entry) {
  std::string text = json::get_string(entry, "biography_narrative");
  // Entries that hold only the biography key still show their text; biography_narrative wins when
  // both are filled.
  if (text.empty()) text = json::get_string(entry, "biography");
  return text;
}

}  // namespace xianlu::EndingScreenRules
