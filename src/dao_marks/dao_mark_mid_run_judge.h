#pragma once
// DaoMarkMidRunJudge: the mid-run judge that keeps what it read. It holds a
// copy of the few snapshot members the marks read and the context made of
// them; after an answer it compares those members, reads again the parts of
// the context that moved, and judges again only the rows that read what
// moved (the others keep their last answer). A member that only passed-over
// marks read is not compared until one of them is judged again. Its answer
// is the whole judge's (DaoMarkEvaluator::evaluate_mid_run) for the same
// snapshot, whatever it judged before: a new life only moves more members.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "dao_marks/dao_mark_evaluator_context.h"
#include "hooks/archive_hooks.h"

namespace xianlu {

namespace DaoMarkEvaluator {
struct MarkCondition;
namespace condition_form {
struct CondExpr;
}
}

class DaoMarkMidRunJudge final : public DaoMarkJudgeMemory {
 public:
  DaoMarkMidRunJudge();
  DaoMarkMidRunJudge(const DaoMarkMidRunJudge&) = delete;
  DaoMarkMidRunJudge& operator=(const DaoMarkMidRunJudge&) = delete;

  // The marks earned so far, the rows `passed_over` flags left out.
  Json evaluate(const Json& character, const Json& profile_counters, std::span<const unsigned char> passed_over) {
    judge(character, profile_counters, passed_over);
    return answer();
  }
  // The same in two steps: the judgement, whose marks' ids stand until the
  // next one, and its marks built (most answers are read only by id).
  void judge(const Json& character, const Json& profile_counters, std::span<const unsigned char> passed_over);
  const std::vector<std::string_view>& answer_ids() const { return _shown_ids; }
  Json answer() const;

  // How many rows the last answer judged, and the tags in order as the rows
  // read them (tests read both).
  std::size_t rows_judged() const { return _judged; }
  const std::vector<std::string_view>& tags_read() const { return _context.tags; }

  // Whether a condition can hold for a life not yet ended (false only when
  // every way it holds needs an ending).
  static bool may_hold_mid_run(const DaoMarkEvaluator::condition_form::CondExpr& condition);

  // The snapshot members the marks read, each a place in `_members`. Of
  // `stats` only STATS_READ are kept: the others move with every card.
  static constexpr std::array<std::string_view, 21> MEMBERS = {
      // What a life gathers,
      "tags", "dao_mark_signals", "realm", "age", "stats", "possessions",
      // its records,
      "dao_counters", "resolve_ledger", "incense_ledger", "chain_flags",
      // and who it is.
      "terminal_state", "origin_id", "origin_tag", "talent_id", "talent_tag", "name", "talent_root", "hard_limit_bonus",
      "prelude_relic_states", "prelude_relic_triggered", "past_lives_star_faction"};
  // (The martial strength reads the snapshot's own stats: its rows are judged every time.)
  static constexpr std::array<std::string_view, 2> STATS_READ = {"inner_demon", "fortune"};

 private:
  // The members as last judged (null for one the snapshot lacked; the
  // stats are held apart), and the profile's counters; the context points into them.
  Json _members = Json::object();
  std::array<Json*, MEMBERS.size()> _member{};
  Json _profile_counters = Json::object();
  // Whether `_profile_counters` are those of the last judgement (it compared them).
  bool _counters_current = false;
  // The same for the held tags, and for the possessions.
  bool _tags_current = false;
  bool _possessions_current = false;
  // Where the possessions last compared stood in the snapshot: under the
  // life's possessions mark, the same list in the same place and of the same
  // length is not compared again.
  struct ListPlace {
    const Json* list = nullptr;
    const void* items = nullptr;
    std::size_t size = 0;
    bool operator==(const ListPlace&) const = default;
  };
  static ListPlace place_of(const Json* list);
  ListPlace _possessions_place;
  // The members the caller's records mark covers that were compared since it
  // last moved (by place).
  std::uint32_t _records_current = 0;
  DaoMarkContext _context;
  // Per catalogue row: its last answer, whether what it reads moved since,
  // and the evidence it lit with.
  std::vector<unsigned char> _lit;
  std::vector<unsigned char> _stale;
  std::vector<std::uint16_t> _stale_rows;
  // Stale rows the last flags passed over, and those flags: judged again
  // once other flags come.
  std::vector<std::uint16_t> _parked_rows;
  std::vector<unsigned char> _parked_under;
  // The members compared under those flags (by place, and the profile's counters).
  std::uint32_t _watched = 0;
  bool _watched_known = false;
  std::vector<std::string> _evidence;
  // The lit rows the last flags did not pass over, in catalogue order, and
  // whether they still stand for those flags.
  std::vector<std::uint16_t> _shown_rows;
  std::vector<std::string_view> _shown_ids;
  bool _shown_known = false;
  std::size_t _judged = 0;

  // Tags that moved by a few members between lists of texts are edited in
  // place, so the members around the change keep their texts and the
  // context's views of them stand; the set follows the edit. The texts that
  // came or went go to `changed`. False, with nothing changed, for any other move.
  // `head` is where the lists first differ.
  static constexpr std::size_t MAX_TAG_EDIT = 8;
  bool _edit_tags(const Json& now, std::size_t head, std::vector<std::string>& changed, bool& shentong_moved);
  // Whether the held tags are all texts (an edit keeps them so).
  bool _tags_texts_only = false;
  std::vector<std::string> _tags_leaving;
  std::vector<std::string> _tags_changed;

  void _mark_stale(std::uint16_t row);
  // Whether a gated row's tags let it be judged: worked out again only after
  // one of its tags came or went (UNKNOWN_OPEN until then; a row that needs
  // an ending keeps its first answer, as it lights nothing mid-run).
  bool _row_open(std::uint16_t place, const DaoMarkEvaluator::MarkCondition& condition);
  static constexpr unsigned char UNKNOWN_OPEN = 2;
  std::vector<unsigned char> _open;
  // The member in the snapshot, tried first where it was last found.
  const Json* _find_member(const Json& snapshot, std::size_t place);
  std::array<std::size_t, MEMBERS.size()> _member_at{};
  // Whether the member (`now` as the snapshot holds it) moved since it was
  // last judged; it is then copied.
  bool _take_member(std::size_t place, const Json* now, Json& before);
  // The stats the marks read, each held as a value (or none) with its last
  // place: they move on most cards, and only these few are compared.
  struct HeldStat {
    bool present = false;
    Json value;
    std::size_t at = 0;
  };
  std::array<HeldStat, STATS_READ.size()> _stats{};
  static constexpr std::size_t INNER_DEMON_READ = 0;
  static constexpr std::size_t FORTUNE_READ = 1;
  static_assert(STATS_READ[INNER_DEMON_READ] == "inner_demon" && STATS_READ[FORTUNE_READ] == "fortune");
  bool _take_stats(const Json* now);
};

}  // namespace xianlu
