// The predicates the condition lines name: tags, counters, signals,
// possessions, skills and the origin recognisers.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/lookup.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/skill_names.h"
#include "data/tag_table.h"
#include "data/talisman_definitions.h"
#include "dao_marks/dao_mark_condition_readers.h"
#include "dao_marks/dao_mark_conditions.h"
#include "dao_marks/dao_mark_definitions.h"
#include "numeric/numeric_model_magnitude.h"
#include "numeric/numeric_model_origin.h"
#include "numeric/numeric_model_realms.h"

namespace xianlu::DaoMarkEvaluator {

namespace DMD = DaoMarkDefinitions;

bool _is_demonic_path(const DaoMarkContext& context) { return context.has_tag("魔道中人"); }

bool _has_tag(const DaoMarkContext& context, const std::string& tag) { return context.has_tag(tag); }

// Stops at the first held tag, so an empty list gives false.
bool _has_any_tag(const DaoMarkContext& context, std::span<const std::string_view> list) {
  for (std::string_view tag : list)
    if (context.has_tag(tag)) return true;
  return false;
}

// Counts distinct listed tags that are held: for the list a, b, a with both held, the second a is
// found in the part already walked and skipped, so the result is 2, not 3. That look back makes
// the work quadratic in the list's length.
std::int64_t _count_tags(const DaoMarkContext& context, std::span<const std::string_view> list) {
  std::int64_t n = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Each member once, even if the list repeats it.
    if (std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i), list[i]) !=
        list.begin() + static_cast<std::ptrdiff_t>(i))
      continue;
    if (context.has_tag(list[i])) ++n;
  }
  return n;
}

// Counts the held tags that are keys of the rarity table; a held tag the table doesn't know adds
// nothing.
std::int64_t _count_registered_tags(const DaoMarkContext& context) {
  const Json& map = TagTable::tag_rarity_map();
  if (!map.is_object()) return 0;
  // Each held tag once, however often the list repeats it.
  std::int64_t n = 0;
  for (const std::string_view tag : context.tag_set)
    if (json::find(map, tag)) ++n;
  return n;
}

// Without a counters object the answer is false even when `minimum` is 0 or less, so a missing
// object is not the same as a count of zero.
bool _counter_at_least(const DaoMarkContext& context, std::string_view name, std::int64_t minimum) {
  const Json* counters = json::find(*context.character, "dao_counters");
  if (!counters || !counters->is_object()) return false;
  return whole_under_key(*counters, name) >= minimum;
}

// Signals are keyed as axis, colon, signal, with "*" standing in for the axis in the second key.
// The larger of the two counts is taken, not their sum: 2 under the named axis and 3 under "*"
// gives 3. A key that isn't there counts as 0.
std::int64_t _signal_count(const DaoMarkContext& context, std::string_view axis, std::string_view signal) {
  auto count_at = [&](const std::string& key) -> std::int64_t {
    const auto it = context.signals.find(key);
    return it == context.signals.end() ? 0 : it->second;
  };
  std::string axis_key(axis);
  axis_key += ':';
  axis_key += signal;
  std::string any_key = "*:";
  any_key += signal;
  return std::max(count_at(axis_key), count_at(any_key));
}

bool _has_signal(const DaoMarkContext& context, std::string_view axis, std::string_view signal) {
  return _signal_count(context, axis, signal) > 0;
}

// The realm must be exactly 5, whatever else holds. After that, either of the two terminal states
// is enough by itself, and any other state needs a non-empty ending type.
bool _is_terminal_evidence(const DaoMarkContext& context) {
  if (context.realm != 5) return false;
  if (context.terminal_state == "pending" || context.terminal_state == "resolved") return true;
  return !context.ending_type.empty();
}

namespace {

// A possession with no rarity is ranked as "white". Callers check that the possession is an object
// first, then compare the rank with a threshold, so higher ranks pass too.
int possession_rank(const Json& possession) {
  const Json* rarity = json::find(possession, "rarity");
  const std::string text = rarity ? json::to_string(*rarity, "white") : std::string("white");
  return RarityTable::rarity_rank(text);
}

}  // namespace

// One match is enough: a skill whose trait label is "sword", or a talisman named among the blades,
// in either case ranked orange or higher.
bool _has_sword_orange_blade(const DaoMarkContext& context) {
  const Json& possessions = json::array_ref(*context.character, "possessions");
  const int orange = RarityTable::rarity_rank("orange");
  for (const Json& p : possessions) {
    // The type is read in place first: most possessions are neither kind.
    if (!p.is_object()) continue;
    const std::string_view kind = json::get_text(p, "content_type");
    // Kind is tested before rank, so the rarity text is only fetched and ranked for skills and
    // talismans.
    if ((kind != "skills" && kind != "talismans") || possession_rank(p) < orange) continue;
    const std::string type(kind);
    const std::string name = json::get_string(p, "name");
    if (type == "skills" && SkillDefinitions::trait_label(name) == "sword") return true;
    if (type == "talismans") {
      // The blade names are asked for by the talisman's own rarity, so a name listed only under a
      // different rarity doesn't match.
      const std::string rarity = RarityTable::normalize_rarity(json::get_string(p, "rarity", "white"));
      const auto blades = TalismanDefinitions::role_talisman_names(rarity, "blade");
      if (std::find(blades.begin(), blades.end(), name) != blades.end()) return true;
    }
  }
  return false;
}

bool _has_element_purple_skill(const DaoMarkContext& context) {
  const Json& possessions = json::array_ref(*context.character, "possessions");
  const int purple = RarityTable::rarity_rank("purple");
  for (const Json& p : possessions) {
    if (!p.is_object() || json::get_text(p, "content_type") != "skills" || possession_rank(p) < purple) continue;
    const std::string label = SkillDefinitions::trait_label(json::get_string(p, "name"));
    if (label == "ice" || label == "thunder" || label == "wind") return true;
  }
  return false;
}

// Adds to the `combat_power` stat the scaled `base_combat` of each possession that isn't a
// creature. That stat is not among the judge's STATS_READ, so its held stats can't show that it
// moved.
std::int64_t martial_strength(const DaoMarkContext& context) {
  const Json& stats = json::object_ref(*context.character, "stats");
  std::int64_t total = json::get_int(stats, "combat_power", 0);
  // Kept at 0 or more because std::clamp needs its upper bound not to be below its lower one; a
  // realm count of 0 would otherwise give -1.
  const std::int64_t top = std::max<std::int64_t>(0, NumericModel::get_realm_count() - 1);
  // A realm outside the table takes the nearest end: with 6 realms, realm 9 reads the scale of
  // realm 5. The scale never drops below 1.0, so it can't shrink a possession's strength.
  const double scale = std::max(1.0, NumericModel::get_combat_scale_for_realm(std::clamp<std::int64_t>(context.realm, 0, top)));
  for (const Json& p : json::array_ref(*context.character, "possessions")) {
    if (!p.is_object() || json::get_string(p, "content_type") == "creatures") continue;
    // Each possession is rounded before it is added, so two worth 0.3 after scaling add 0, where
    // rounding their sum would add 1.
    total = saturating_add(total, round_half_away(json::get_real(p, "base_combat", 0.0) * scale));
  }
  return total;
}

// Either the id or the tag is enough, and the tag is matched as a substring, so a longer tag
// containing the text also counts.
bool _is_hanmen_origin(const DaoMarkContext& context) {
  return in_condition_list(DMD::HANMEN_ORIGIN_IDS, context.origin_id) ||
         context.origin_tag.find("寒门") != std::string::npos;
}
bool _is_rural_origin(const DaoMarkContext& context) {
  return in_condition_list(DMD::RURAL_ORIGIN_IDS, context.origin_id) ||
         tag_contains_any(context.origin_tag, DMD::RURAL_ORIGIN_TAGS);
}
// Goes by the id alone, with no fallback to the origin tag.
bool _is_clan_branch_origin(const DaoMarkContext& context) { return context.origin_id == "clan_branch"; }
bool _is_exile_origin(const DaoMarkContext& context) {
  return in_condition_list(DMD::EXILE_ORIGIN_IDS, context.origin_id) ||
         tag_contains_any(context.origin_tag, DMD::EXILE_ORIGIN_TAGS);
}
bool _is_royal_orphan_origin(const DaoMarkContext& context) {
  return in_condition_list(DMD::ROYAL_ORPHAN_ORIGIN_IDS, context.origin_id) ||
         tag_contains_any(context.origin_tag, DMD::ROYAL_ORPHAN_ORIGIN_TAGS);
}
bool _is_medicine_child_origin(const DaoMarkContext& context) {
  return in_condition_list(DMD::MEDICINE_CHILD_ORIGIN_IDS, context.origin_id) ||
         tag_contains_any(context.origin_tag, DMD::MEDICINE_CHILD_ORIGIN_TAGS);
}
bool _is_daoist_disciple_origin(const DaoMarkContext& context) {
  return context.origin_id == "daoist_disciple" || tag_contains_any(context.origin_tag, DMD::DAOIST_ORIGIN_TAGS);
}
bool _is_sect_heaven_chosen_origin(const DaoMarkContext& context) {
  return in_condition_list(DMD::SECT_HEAVEN_CHOSEN_ORIGIN_IDS, context.origin_id) ||
         tag_contains_any(context.origin_tag, DMD::SECT_HEAVEN_CHOSEN_ORIGIN_TAGS);
}

namespace {
// The position here is the slot number `origin_slot_of` returns, so reordering the entries
// renumbers the slots. A new origin needs an entry here as well as a word in `origin_recogniser`;
// with the word alone it resolves to a function that has no slot.
constexpr std::array<OriginRecogniser, 8> RECOGNISERS = {
    &_is_hanmen_origin,          &_is_rural_origin,          &_is_clan_branch_origin,
    &_is_exile_origin,           &_is_royal_orphan_origin,   &_is_medicine_child_origin,
    &_is_daoist_disciple_origin, &_is_sect_heaven_chosen_origin};
}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const OriginRecogniser> origin_recognisers() { return RECOGNISERS; }

// Finds the slot by comparing function addresses: the rural recogniser gives 1. A null pointer
// matches no entry and gives NO_ORIGIN_SLOT.
std::uint8_t origin_slot_of(OriginRecogniser recognise) {
  for (std::size_t i = 0; i < RECOGNISERS.size(); ++i)
    if (RECOGNISERS[i] == recognise) return static_cast<std::uint8_t>(i);
  return NO_ORIGIN_SLOT;
}

// The word must match exactly. An unknown one gives a null pointer, which has to be checked before
// it is called.
OriginRecogniser origin_recogniser(std::string_view origin_word) {
  if (origin_word == "hanmen") return &_is_hanmen_origin;
  if (origin_word == "rural") return &_is_rural_origin;
  if (origin_word == "clan_branch") return &_is_clan_branch_origin;
  if (origin_word == "exile") return &_is_exile_origin;
  if (origin_word == "royal_orphan") return &_is_royal_orphan_origin;
  if (origin_word == "medicine_child") return &_is_medicine_child_origin;
  if (origin_word == "daoist_disciple") return &_is_daoist_disciple_origin;
  if (origin_word == "sect_heaven_chosen") return &_is_sect_heaven_chosen_origin;
  return nullptr;
}

}  // namespace xianlu::DaoMarkEvaluator
