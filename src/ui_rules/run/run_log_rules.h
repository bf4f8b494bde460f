#pragma once
// The run screen's rules that need no toolkit: the life log's entry keys,
// which entries a continued life replays, the commit plan, the event card's
// texts and which cards answer themselves, the result records built from a
// settled choice, and the ending card's epilogue.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/json.h"

namespace xianlu {

class GameState;

// The string-keyed records the run screen hands on after a settled choice:
// `FeedbackEntry` ({content, chips}: the result the card shows in place and
// the log row keeps) and `FeedbackContext` ({event, before_realm,
// after_realm, ...}: what the feedback bubbles and the realm ceremony read),
// and at the end `EndingEpilogue` ({comment, tags} closing the ending card).
using FeedbackEntry = Json;
using FeedbackContext = Json;
using EndingEpilogue = Json;

namespace RunLogRules {

inline constexpr double FEEDBACK_ADVANCE_WATCHDOG_SECONDS = 3.2;
inline constexpr double CHOICE_TRANSITION_WATCHDOG_SECONDS = 10.0;
inline constexpr std::int64_t RESTORED_REVEAL_TAIL = 2;
inline constexpr std::size_t MAX_KEY_TAGS = 3;

// "%d|%d|%s|%s": position, age, content and the chips' kind:text joined by "|".
std::string history_entry_key(std::int64_t position, const Json& entry);
std::vector<std::string> history_keys(const Json& history);
// B extends A: both empty, or B starts with all of A.
bool keys_extend(const std::vector<std::string>& base, const std::vector<std::string>& extended);
// The entries a continued life shows at once: all but the newest `tail`.
std::set<std::string> restored_revealed_keys(const std::vector<std::string>& keys, std::int64_t tail);

struct CommitPlan {
  std::int64_t claim_index = -1;
  std::vector<std::int64_t> inject_indices;
};
CommitPlan plan_commit_rendering(std::int64_t pre_count, const Json& history, const std::vector<std::string>& history_keys);

// Cards the run screen answers itself, which always show their options.
bool is_self_answering_kind(std::string_view kind);
bool is_silent_card(const Json& event);
// A silent card that keeps its result inside the card (no result transition).
bool is_persistent_silent(const Json& event);
// A silent card's drawn years relabel its button unless it is one of these kinds.
bool silent_years_relabel(const Json& event, std::int64_t years);
// The age a card stands at; "86→90" where the card passes more than a year
// (until `to_age`), so the header says so once instead of repeating an age.
std::string age_span(std::int64_t from_age, std::int64_t to_age);
std::string year_line(std::int64_t display_age, std::int64_t until_age = 0);
// The whisper note under a card's story; "[" of the note is escaped.
std::string whisper_note_markup(std::string_view note, int font_size);
// The ending's text with its epilogue's comment and key tags.
std::string ending_story_text(const Json& ending);
bool silent_submit_chip_should_forward(const Json& chip, const Json& preview_chips);

// The result records of a settled choice, read from the life as it stands.
FeedbackEntry build_feedback_entry(const Json& outcome, const GameState& game);
FeedbackContext build_feedback_context(const Json& event, std::int64_t before_realm, const GameState& game);
// The chips a persistent silent card adds into itself.
Json silent_result_chips(const Json& outcome, const GameState& game);

}  // namespace RunLogRules

namespace EndingEpilogueFormatter {
// {comment, tags} from the archived life's score, or {} when both are empty.
EndingEpilogue build(const Json& archived_entry, const Json& ending);
}  // namespace EndingEpilogueFormatter

}  // namespace xianlu
