/*
 * Words the end of a tribulation and maps a rolled outcome to a result key. The builder settles
 * the type, picks a list of wordings for it, and fills one template with the name, the age, the
 * reason sentence and the review. A single text draw steers the wording, the review's echo group
 * and the loose-cultivator sentence, so the three vary together. The trigger route feeds the same
 * builder a made-up outcome, while the terminal resolution only rolls and labels, leaving the
 * wording to a later call.
 */
#include "endings/late_game_tribulation_endings.h"

#include "core/format.h"
#include "core/lookup.h"
#include "core/text_variant.h"
#include "data/rarity_table.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_review.h"
#include "endings/late_game_tribulation.h"

namespace xianlu::LateGameDefinitions {

namespace {

// The arguments a template takes, in order. The review is passed last in every case, so each
// template needs a final slot for it.
enum class TribEndingSlots { NameAgeReason, NameReason, NameName, NameOnly };

TribEndingSlots trib_slots_of(std::string_view type) {
  if (type == "ascended" || type == "spouse_ascended" || type == "karma_tribulation_failed" ||
      type == "heart_tribulation_failed")
    return TribEndingSlots::NameAgeReason;
  if (type == "half_ascended" || type == "tribulation_failed") return TribEndingSlots::NameReason;
  if (type == "legacy_chosen") return TribEndingSlots::NameName;
  return TribEndingSlots::NameOnly;
}

bool trib_ending_holds(const Json& tags, std::string_view tag) {
  if (!tags.is_array()) return false;
  for (const auto& t : tags)
    if (t.is_string() && t.get_ref<const std::string&>() == tag) return true;
  return false;
}

// A type without a row yields a shared empty list, so the caller can hold a pointer to the result
// either way.
const std::vector<std::string_view>& trib_type_list(std::string_view type) {
  for (const auto& [key, list] : TRIBULATION_ENDING_TEXTS())
    if (key == type) return list;
  static const std::vector<std::string_view> none;
  return none;
}

// Two labels give 只是A，B。 and labels past the third are dropped. No labels give an empty string, so
// the template's reason slot simply vanishes.
std::string trib_reason_sentence(const Json& reasons) {
  const auto labels = reason_labels(reasons);
  if (labels.empty()) return "";
  std::string s = "只是";
  for (std::size_t i = 0; i < labels.size() && i < 3; ++i) {
    if (i) s += "，";
    s += labels[i];
  }
  return s + "。";
}

// The unsuccessful endings that also name weak dimensions. legacy_chosen is left out, since
// staying was the player's choice.
constexpr std::array<std::string_view, 5> TRIB_WEAK_NOTE_TYPES = {
    "half_ascended", "legacy_seated", "karma_tribulation_failed", "heart_tribulation_failed", "tribulation_failed"};

}  // namespace

Json build_tribulation_ending(const Json& character, const Json& outcome) {
  const Json* name_field = json::find(character, "name");
  const std::string name = name_field ? json::loose_text(*name_field) : "修士";
  const std::string age = RarityTable::age_to_chinese(json::get_int(character, "age"));
  const Json& tags = json::array_ref(character, "tags");

  std::string type = json::get_string(outcome, "ending_type", "tribulation_failed");
  if (type.empty()) type = "tribulation_failed";
  // Only a plain ascension becomes a shared one; the heart-demon and demonic ascensions keep their
  // type even with a dao companion.
  if (type == "ascended" && trib_ending_holds(tags, "道侣同修")) type = "spouse_ascended";
  // A type outside the twelve is worded as a plain failure but keeps its name.
  const bool known = !pair_text(TRIBULATION_ENDING_TITLES, type).empty();
  const std::string worded = known ? type : "tribulation_failed";

  const Json* reasons_field = json::find(outcome, "failure_reasons");
  const std::string reason = trib_reason_sentence(reasons_field ? *reasons_field : Json());

  const std::vector<std::string_view>* list = &trib_type_list(worded);
  // Each replacement list is still filled by trib_slots_of(worded), so its templates must take the
  // same slots in the same order as the type's usual list.
  if (worded == "half_ascended" && (trib_ending_holds(tags, "执掌一脉") || trib_ending_holds(tags, "收徒") ||
                                    trib_ending_holds(tags, "千秋道统")))
    list = &TRIBULATION_HALF_ASCENDED_WITH_HEIRS();
  else if (worded == "karma_tribulation_failed" && trib_ending_holds(tags, "魔道中人"))
    list = &TRIBULATION_KARMA_FAILED_DEMON();
  else if (worded == "xu_departure")
    list = json::get_int(outcome, "score") >= XU_DEPARTURE_HIGH_SCORE ? &TRIBULATION_XU_DEPARTURE_RICH()
                                                                       : &TRIBULATION_XU_DEPARTURE_PLAIN();
  else if (worded == "xu_ascending")
    list = &TRIBULATION_XU_ASCENDING();

  // The wording, the echo lines' variants and the loose-cultivator sentence come from one draw.
  const int index = TextVariantRng::roll_index(static_cast<int>(list->size()));
  // Read straight after the index draw, because any draw in between would replace last_roll. A
  // last roll of 7 gives group 1.
  const int group = TextVariantRng::last_roll() % 3;
  // The empty list is tested before indexing and gets a bare template of two slots.
  const std::string_view tmpl = list->empty() ? std::string_view("%s%s") : (*list)[static_cast<std::size_t>(index)];

  std::string review = late_tree_ending_review(character, group);
  // The note is joined to the review rather than given a slot, so the templates need no change for
  // it. At most two labels are shown.
  if (listed(TRIB_WEAK_NOTE_TYPES, std::string_view(worded))) {
    const auto weak = tribulation_weak_dimension_labels(character);
    if (!weak.empty()) {
      std::string shown = weak[0];
      if (weak.size() > 1) shown += "、" + weak[1];
      review += tfmt(TRIBULATION_WEAK_NOTE, shown);
    }
  }

  std::string flavor;
  // Its words are for one who never belonged to a sect: a loose cultivator who
  // founded one of his own, or opened a gate and took disciples, has a sect of his own.
  if (trib_ending_holds(tags, "散修") && !trib_ending_holds(tags, "开宗立派") &&
      !trib_ending_holds(tags, DISCIPLE_TAGS[0])) {
    const std::array<std::string_view, 2>* pool = nullptr;
    for (const auto& [key, sentences] : SANXIU_TRIBULATION_FLAVOR())
      if (key == worded) pool = &sentences;
    // A type without sentences of its own uses the _default pair.
    if (!pool)
      for (const auto& [key, sentences] : SANXIU_TRIBULATION_FLAVOR())
        if (key == "_default") pool = &sentences;
    // Three groups fall on two sentences: groups 0 and 2 take the first, group 1 the second.
    if (pool) flavor = std::string((*pool)[static_cast<std::size_t>(group) % pool->size()]);
  }

  std::string text;
  switch (trib_slots_of(worded)) {
    case TribEndingSlots::NameAgeReason: text = tfmt(tmpl, name, age, reason, review); break;
    case TribEndingSlots::NameReason: text = tfmt(tmpl, name, reason, review); break;
    case TribEndingSlots::NameName: text = tfmt(tmpl, name, name, review); break;
    case TribEndingSlots::NameOnly: text = tfmt(tmpl, name, review); break;
  }
  Json record = Json::object();
  record["type"] = type;
  record["title"] = pair_text(TRIBULATION_ENDING_TITLES, worded);
  // The sentence is added after formatting, so it needs no slot and its text is never read as a
  // template.
  record["text"] = text + flavor;
  return record;
}

Json tribulation_trigger_route(const Json& character, std::string_view ending_type) {
  const Json report = build_ascension_report(character);
  Json outcome = Json::object();
  outcome["ending_type"] = std::string(ending_type);
  // The score matters even without a roll: xu_departure picks its rich wordings from 14 up.
  outcome["score"] = json::get_int(report, "score");
  outcome["failure_reasons"] = Json::array();
  return build_tribulation_ending(character, outcome);
}

Json get_six_realm_terminal_resolution(const Json& character, std::string_view method, bool lifespan_terminal) {
  const Json* stats = json::find(character, "stats");
  // Missing stats or a missing lifespan count as 1, so absent data does not end a life here; only
  // a stored value of 0 or less does.
  const std::int64_t lifespan = stats && stats->is_object() ? json::get_int(*stats, "lifespan", 1) : 1;
  // Returns before the outcome is rolled, so an ended lifespan uses no random number and its
  // record has no chance, score or dimensions.
  if (lifespan_terminal || lifespan <= 0) {
    return Json{{"result_key", "lifespan_end"},
                {"ending_type", "lifespan_exhausted"},
                {"success", false},
                {"failure_reasons", Json::array({"lifespan_exhausted"})},
                {"method", std::string(method)}};
  }
  Json outcome = get_tribulation_outcome(character, method);
  const std::string type = json::get_string(outcome, "ending_type");
  outcome["method"] = std::string(method);
  // Tested before the success flag, because staying carries success = false and would otherwise
  // end as tribulation_failure. half_ascended and legacy_seated do fall through to that last key.
  if (type == "legacy_chosen") outcome["result_key"] = "legacy_chosen";
  else if (json::get_bool(outcome, "success")) outcome["result_key"] = "ascend";
  else if (type == "karma_tribulation_failed") outcome["result_key"] = "karma_failure";
  else if (type == "heart_tribulation_failed") outcome["result_key"] = "dao_fall";
  else outcome["result_key"] = "tribulation_failure";
  return outcome;
}

}  // namespace xianlu::LateGameDefinitions
