/*
 * Decides what the run log shows, without drawing it. History entries become text keys, which are
 * compared to tell whether a log merely grew, which entries count as already revealed and which a
 * commit still has to render. Other rules classify events by mode and kind, build the log's
 * markup, and turn an outcome into a list of chips. The epilogue builder at the end scores an
 * archived run and returns the `comment` and `tags` that ending_story_text() appends to a story.
 */
#include "ui_rules/run/run_log_rules.h"

#include "core/format.h"
#include "core/text.h"
#include "data/stat_table.h"
#include "data/tag_table.h"
#include "progression/run_score_definitions.h"
#include "state/game_state.h"

namespace xianlu {
namespace RunLogRules {

// The position is part of the key, so two entries with the same text stay distinct, and moving an
// entry changes its key. Entry 4 at age 17 with content X and no chips gives `4|17|X|`. An entry
// that is not an object uses its loose text and age -1.
std::string history_entry_key(std::int64_t position, const Json& entry) {
  std::int64_t age = -1;
  std::string content;
  std::vector<std::string> chip_keys;
  if (entry.is_object()) {
    age = json::get_int(entry, "age", -1);
    content = json::loose_text(json::find(entry, "content") ? *json::find(entry, "content") : Json());
    for (const Json& chip : json::array_ref(entry, "chips")) {
      if (!chip.is_object()) continue;
      chip_keys.push_back(json::get_string(chip, "kind") + ":" + json::get_string(chip, "text"));
    }
  } else {
    content = json::loose_text(entry);
  }
  return tfmt("%d|%d|%s|%s", position, age, content, text::join(chip_keys, "|"));
}

std::vector<std::string> history_keys(const Json& history) {
  std::vector<std::string> keys;
  if (!history.is_array()) return keys;
  keys.reserve(history.size());
  std::int64_t i = 0;
  for (const Json& entry : history) keys.push_back(history_entry_key(i++, entry));
  return keys;
}

// True when `base` is a prefix of `extended`, equal lists included. An empty base is the
// exception: it is extended only by another empty list, not by everything.
bool keys_extend(const std::vector<std::string>& base, const std::vector<std::string>& extended) {
  if (base.empty()) return extended.empty();
  if (extended.size() < base.size()) return false;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (base[i] != extended[i]) return false;
  }
  return true;
}

// Returns all keys but the last `tail`: 10 keys with a tail of 3 give the first 7. A negative tail
// counts as 0. The early return also keeps the end iterator from moving before the beginning.
std::set<std::string> restored_revealed_keys(const std::vector<std::string>& keys, std::int64_t tail) {
  const std::size_t keep = static_cast<std::size_t>(std::max<std::int64_t>(tail, 0));
  std::set<std::string> revealed;
  if (keep >= keys.size()) return revealed;
  revealed.insert(keys.begin(), keys.end() - static_cast<std::ptrdiff_t>(keep));
  return revealed;
}

// Splits the entries from `pre_count` on into one the card claims and others to inject. With 3
// before and 6 keys, a last entry marked `card_owned` is claimed as 5 while 3 and 4 are injected;
// unmarked, 5 is injected too. Only the last entry is tested for the mark. The plan stays at its
// defaults when nothing is new or the history is shorter than its keys.
CommitPlan plan_commit_rendering(std::int64_t pre_count, const Json& history,
                                 const std::vector<std::string>& history_keys) {
  CommitPlan plan;
  const auto count = static_cast<std::int64_t>(history_keys.size());
  if (history_keys.empty() || pre_count >= count || !history.is_array() ||
      static_cast<std::int64_t>(history.size()) < count) {
    return plan;
  }
  const Json& last = history[static_cast<std::size_t>(count - 1)];
  if (last.is_object() && json::get_bool(last, "card_owned")) plan.claim_index = count - 1;
  for (std::int64_t i = std::max<std::int64_t>(pre_count, 0); i < count; ++i) {
    if (i != plan.claim_index) plan.inject_indices.push_back(i);
  }
  return plan;
}

bool is_self_answering_kind(std::string_view kind) {
  return kind == "opening" || kind == "assist_ceremony" || kind == "breakthrough_roll";
}

// Either the mode or the flag makes a card silent, but a self-answering kind overrides both.
bool is_silent_card(const Json& event) {
  const bool silent = json::get_text(event, "event_mode") == "silent" || json::get_bool(event, "silent");
  return silent && !is_self_answering_kind(json::get_text(event, "_v19_kind"));
}

// Narrower than is_silent_card() in that the `silent` flag alone is not enough, yet wider in that
// `assist_ceremony` is not excluded.
bool is_persistent_silent(const Json& event) {
  const std::string_view kind = json::get_text(event, "_v19_kind");
  return json::get_text(event, "event_mode") == "silent" && kind != "opening" && kind != "breakthrough_roll";
}

bool silent_years_relabel(const Json& event, std::int64_t years) {
  const std::string_view kind = json::get_text(event, "_v19_kind");
  return years > 0 && kind != "ending_epilogue" && kind != "tribulation_roll";
}

// Only a gap of two or more prints a span: 17 to 19 gives `17→19`, while 17 to 18 gives `17`, as
// does an end before the start.
std::string age_span(std::int64_t from_age, std::int64_t to_age) {
  return to_age - from_age >= 2 ? tfmt("%d→%d", from_age, to_age) : std::to_string(from_age);
}

std::string year_line(std::int64_t display_age, std::int64_t until_age) {
  return display_age > 0 ? tfmt("[u]第 %s 年[/u]", age_span(display_age, until_age)) : std::string();
}

std::string whisper_note_markup(std::string_view note, int font_size) {
  if (note.empty()) return {};
  // The note is shown as written, so a bracket of its own must not open a tag.
  const std::string escaped = text::replace_all(std::string(note), "[", "[lb]");
  return tfmt("\n\n[font_size=%d][color=#9a8a5f]低语注·%s[/color][/font_size]", font_size, escaped);
}

// Appends the quoted comment and the tag line separately, so either may be missing. An empty
// epilogue, which the builder below returns when it has nothing to say, leaves the text unchanged.
std::string ending_story_text(const Json& ending) {
  std::string story = json::get_string(ending, "text");
  const Json& epilogue = json::object_ref(ending, "epilogue");
  if (epilogue.empty()) return story;
  const std::string comment = json::get_string(epilogue, "comment");
  if (!comment.empty()) story += tfmt("\n\n「%s」", comment);
  std::vector<std::string> tags;
  for (const Json& tag : json::array_ref(epilogue, "tags")) {
    const std::string t = json::loose_text(tag);
    if (!t.empty()) tags.push_back(t);
  }
  if (!tags.empty()) story += tfmt("\n此生所负：%s。", text::join(tags, "、"));
  return story;
}

// Forwards a chip of a listed kind unless the preview already shows one with the same kind and
// text; a different amount in the text makes it a new chip. Without a preview array nothing counts
// as shown.
bool silent_submit_chip_should_forward(const Json& chip, const Json& preview_chips) {
  static const std::set<std::string, std::less<>> kinds = {"cultivation_gain", "assist", "item_lost",
                                                           "item", "realm", "stat"};
  const std::string_view kind = json::get_text(chip, "kind");
  if (!kinds.contains(kind)) return false;
  if (!preview_chips.is_array()) return true;
  const std::string_view label = json::get_text(chip, "text");
  for (const Json& p : preview_chips) {
    if (p.is_object() && json::get_text(p, "kind") == kind && json::get_text(p, "text") == label) return false;
  }
  return true;
}

namespace {

bool has_stat_chip(const Json& chips, std::string_view stat) {
  for (const Json& c : chips) {
    if (c.is_object() && json::get_text(c, "kind") == "stat" && !stat.empty() && json::get_text(c, "stat") == stat) {
      return true;
    }
  }
  return false;
}

// The text uses the stat's value in `game` at the time of the call, so it depends on whether the
// change was applied before.
Json stat_chip(const std::string& stat, std::int64_t delta, const GameState& game) {
  return Json{{"kind", "stat"},
              {"stat", stat},
              {"delta", delta},
              {"text", StatTable::stat_chip_text(stat, delta, game.get_stat(stat))}};
}

}  // namespace

// Derived chips come first, in the order stats, tags gained, tags lost, items gained, items lost,
// and the outcome's own chips follow. A stat change of 0 gets no chip, nor does a stat the
// outcome's own chips already cover, so no stat is listed twice that way.
FeedbackEntry build_feedback_entry(const Json& outcome, const GameState& game) {
  Json chips = Json::array();
  const Json& own = json::array_ref(outcome, "chips");
  for (const auto& [stat, delta_value] : json::object_ref(outcome, "stat_changes").items()) {
    const std::int64_t delta = json::to_int(delta_value);
    if (delta == 0 || has_stat_chip(own, stat)) continue;
    chips.push_back(stat_chip(stat, delta, game));
  }
  std::set<std::string> added_texts;
  // `tags_new` replaces `tags_added` when it has entries; the two are not merged.
  const Json* added = json::non_empty_array(outcome, "tags_new");
  if (!added) added = &json::array_ref(outcome, "tags_added");
  for (const Json& tag_value : *added) {
    const std::string tag = json::loose_text(tag_value);
    if (tag.empty() || !TagTable::is_tag_visible(tag)) continue;
    added_texts.insert(tag);
    chips.push_back(Json{{"kind", "tag_added"}, {"tag", tag}, {"text", tag}});
  }
  const Json& removed_rarities = json::object_ref(outcome, "removed_tag_rarities");
  for (const Json& tag_value : json::array_ref(outcome, "tags_removed")) {
    const std::string tag = json::loose_text(tag_value);
    if (tag.empty() || !TagTable::is_tag_visible(tag)) continue;
    // The rarity recorded in the outcome goes first; the game's current state is asked only when
    // none was recorded.
    std::string rarity = json::get_string(removed_rarities, tag);
    if (rarity.empty()) rarity = game.get_tag_rarity(tag);
    chips.push_back(Json{{"kind", "tag_removed"}, {"tag", tag}, {"rarity", rarity},
                         {"text", GameState::format_removed_tag_text(tag)}});
  }
  for (const Json& name_value : json::array_ref(outcome, "gained_names")) {
    const std::string name = json::loose_text(name_value);
    // A name already shown as a gained tag gets no second chip as an item. Hidden tags were not
    // collected, so they suppress nothing.
    if (name.empty() || added_texts.contains(name)) continue;
    chips.push_back(Json{{"kind", "item"}, {"rarity", game.get_possession_rarity_by_name(name)},
                         {"text", tfmt("获：%s", name)}});
  }
  const Json& lost_rarities = json::object_ref(outcome, "removed_possession_rarities");
  for (const Json& name_value : json::array_ref(outcome, "removed_names")) {
    const std::string name = json::loose_text(name_value);
    if (name.empty()) continue;
    chips.push_back(Json{{"kind", "item_lost"}, {"rarity", json::get_string(lost_rarities, name)},
                         {"text", tfmt("失：%s", name)}});
  }
  for (const Json& c : own) {
    if (c.is_object()) chips.push_back(c);
  }
  return Json{{"content", json::get_string(outcome, "result_text")}, {"chips", chips}};
}

// `before_realm` must be read before the outcome is applied, since the realm after it comes from
// `game` here. Only a rise counts as a change; a fall leaves the flag false. The ceremony is an
// object in each case, empty when there is none.
FeedbackContext build_feedback_context(const Json& event, std::int64_t before_realm, const GameState& game) {
  const std::int64_t after = game.get_realm_index();
  const bool changed = after > before_realm;
  Json ceremony = game.breakthroughs().peek_breakthrough_reveal();
  if (!ceremony.is_object()) ceremony = Json::object();
  return Json{{"event", event},
              {"before_realm", before_realm},
              {"after_realm", after},
              {"realm_changed", changed},
              {"new_realm_name", game.get_realm_name()},
              {"suppress_tag_gain_sfx", changed},
              {"breakthrough_ceremony", ceremony}};
}

// Unlike build_feedback_entry() this puts the outcome's own chips first and adds only stat
// changes, not tags or items.
Json silent_result_chips(const Json& outcome, const GameState& game) {
  Json chips = Json::array();
  const Json& own = json::array_ref(outcome, "chips");
  for (const Json& c : own) {
    if (c.is_object()) chips.push_back(c);
  }
  for (const auto& [stat, delta_value] : json::object_ref(outcome, "stat_changes").items()) {
    const std::int64_t delta = json::to_int(delta_value);
    if (delta == 0 || has_stat_chip(own, stat)) continue;
    chips.push_back(stat_chip(stat, delta, game));
  }
  return chips;
}

}  // namespace RunLogRules

namespace EndingEpilogueFormatter {

// Returns an empty object when the entry, its character or the ending is missing, and also when
// scoring yields neither comment nor tags. Missing marks become an empty array and a missing age
// 0. Empty tags are skipped before the limit is checked, so they do not use up a place.
EndingEpilogue build(const Json& archived_entry, const Json& ending) {
  if (!archived_entry.is_object() || archived_entry.empty() || !ending.is_object() || ending.empty()) {
    return Json::object();
  }
  const Json& character = json::object_ref(archived_entry, "character");
  if (character.empty()) return Json::object();
  const Json* marks = json::find(archived_entry, "dao_marks_earned");
  const Json dao_marks = marks && marks->is_array() ? *marks : Json::array();
  const Json score =
      RunScoreDefinitions::evaluate_run(character, ending, dao_marks, json::get_int(character, "age", 0));
  Json tags = Json::array();
  for (const Json& tag : json::array_ref(score, "key_tags")) {
    const std::string t = json::loose_text(tag);
    if (t.empty()) continue;
    tags.push_back(t);
    if (tags.size() >= RunLogRules::MAX_KEY_TAGS) break;
  }
  const std::string comment = json::get_string(score, "short_comment");
  if (comment.empty() && tags.empty()) return Json::object();
  return Json{{"comment", comment}, {"tags", tags}};
}

}  // namespace EndingEpilogueFormatter

}  // namespace xianlu
