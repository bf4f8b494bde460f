#pragma once
// The run fields GameState keeps beside the character record: notices,
// deferrals, the reveal queue, the caches of its hot reads and the views
// it was handed. GameState inherits them privately, so they are its own and
// only its operations change them.

#include <atomic>
#include <cstdint>
#include <string>

#include "core/json.h"
#include "hooks/run_end_views.h"
#include "numeric/numeric_model_realms.h"
#include "state/event_run_view.h"
#include "state/game_state_records.h"
#include "state/record_hints.h"
#include "state/run_choice_log.h"

namespace xianlu {

class BreakthroughLineView;
class ContentListView;
class OriginMarkCountView;
class ProfileAccessView;

struct GameStateFields {
  // The held tags (asked many times a card) and the places of the hot members.
  mutable HeldTags _held_tags;
  MemberHints _hints;
  mutable HeldReads _held_reads;
  // Moves on at each real change of what is held beside the record (a stat,
  // a tag, the realm, the age), and whenever the record is handed out or replaced.
  std::uint64_t _state_serial = 0;
  // Moves on at each write the state makes of the realm, the Dao counters, the
  // origin ledgers, the chain flags, the relics' states, the hard limit bonus
  // or the terminal state, and whenever the record is handed out or replaced
  // (the only other writes of them, and of who the life is). Drawn from one
  // count for the process, so two lives never show the same number.
  std::uint64_t _records_serial = _next_records_serial();
  void _note_records_written() { _records_serial = _next_records_serial(); }
  static std::uint64_t _next_records_serial() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  // What is held beside the record no longer holds: the record was handed out or replaced.
  void _forget_held() {
    _held_tags.forget();
    _held_reads.known = false;
    ++_state_serial;
    _note_records_written();
  }
  KeptFromPossessions<NumericModel::SkillPassiveSum> _kept_passive_sum;
  KeptFromPossessions<std::string_view> _kept_primary_rarity;  // an interned text
  KeptFromPossessions<bool> _kept_practice_candidate;
  // The talent table's rank of the last talent id asked (the table never changes).
  mutable std::string _table_rank_talent;
  mutable std::string_view _table_rank;  // an interned text
  mutable bool _table_rank_known = false;
  bool _game_active = false;
  bool _opening_grace = false;
  Json _last_ending = Json::object();
  std::int64_t _event_count = 0;
  bool _fresh_history_animation_pending = false;
  std::string _relic_save_notice;
  // Asked and cleared every beat that lets years pass: held as two numbers, not a record.
  GameStateRecords::DemonPressure _demon_pressure;
  Json _pending_breakthrough_reveal = Json::object();
  Json _pending_possession_triggers = Json::array();
  Json _reveal_budget_used = Json::object();
  std::int64_t _reveal_budget_global_used = 0;
  Json _pending_reveal_degraded = Json::array();
  Json _reveal_once_fired = Json::object();
  Json _epic_dao_mark_played_ids = Json::object();
  bool _natural_death_deferred = false;
  bool _demon_death_deferred = false;
  bool _voluntary_death_requested = false;
  bool _demon_check_grace = false;
  bool _overdraw_cap_exempt = false;
  RunChoiceLog _run_choice_log;
  const IdentityEndingView* _identity_endings = nullptr;
  const DaoMarkEvaluatorView* _dao_mark_evaluator = nullptr;
  const RevealCatalogView* _reveal_catalog = nullptr;
  ProfileAccessView* _profile_access = nullptr;
  ContentListView* _content_lists = nullptr;
  // The relief save 2 will really apply, for the jade's chip; -1 outside it.
  std::int64_t _jade_demon_relief = -1;
  // The later catalogues and tables it reads (null: they change nothing).
  const OriginMarkCountView* _origin_mark_counter = nullptr;
  BreakthroughLineView* _breakthrough_lines = nullptr;
  mutable Json _shentong_rarity_index = Json::object();
  // The recent lives' ids, read once: one set whose first `_recent_run_newest`
  // are the latest life's. The two sets by life are made from it when asked.
  mutable bool _recent_run_ids_loaded = false;
  mutable IdSet _recent_run_event_ids;
  mutable std::size_t _recent_run_newest = 0;
  mutable bool _recent_run_split = false;
  mutable IdSet _recent_run_new_ids;
  mutable IdSet _recent_run_old_ids;
};

}  // namespace xianlu
