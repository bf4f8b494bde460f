#include "event/scheduler/event_scheduler.h"

#include <memory>
#include <unordered_map>

#include "core/content.h"
#include "core/log.h"
#include "event/demon/demon_lines.h"
#include "event/origin/origin_beats.h"
#include "event/road/road_lines.h"
#include "event/scheduler/lifespan_lines.h"
#include "event/scheduler/text_pipeline.h"
#include "event/sect/dao_titles.h"
#include "event/sect/sect_lines.h"
#include "event/spirit_root/spirit_root_lines.h"
#include "event/tree/tree_sources.h"
#include "event/upper/upper_realm_lines.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

struct ContentCacheEntry {
  bool loaded = false;
  Json value = Json::object();
};

std::unordered_map<std::string, ContentCacheEntry>& content_cache() {
  static std::unordered_map<std::string, ContentCacheEntry> cache;
  return cache;
}

}  // namespace

EventScheduler::EventScheduler(GameState& game)
    : _game(game),
      _origin_beats(std::make_unique<OriginBeats>(*this)),
      _spirit_roots(std::make_unique<SpiritRootLines>(*this)),
      _upper_realms(std::make_unique<UpperRealmLines>(*this)),
      _text_pipeline(std::make_unique<TextPipeline>(*this)),
      _road_lines(std::make_unique<RoadLines>(*this)),
      _sect_lines(std::make_unique<SectLines>(*this)),
      _dao_titles(std::make_unique<DaoTitles>(*this)),
      _demon_lines(std::make_unique<DemonLines>(*this)),
      _tree_sources(std::make_unique<TreeSources>(*this)),
      _lifespan_lines(std::make_unique<LifespanLines>(*this)) {
  tree_sources()._wire_theme_trees();
}

EventScheduler::~EventScheduler() = default;

Json EventScheduler::ended_result() { return Json{{"status", "ended"}, {"event", Json::object()}}; }

bool EventScheduler::_life_active() const { return _game.is_game_active(); }

void EventScheduler::begin_run(const Json& resolved_opening_events) {
  begin_run(resolved_opening_events.is_array() ? Json(resolved_opening_events) : Json::array());
}

void EventScheduler::begin_run(Json&& resolved_opening_events) {
  // The current card may be one of the old openings: let go before they are.
  current_kind.clear();
  current_event = Json::object();
  opening_events = resolved_opening_events.is_array() ? std::move(resolved_opening_events) : Json::array();
  opening_index = 0;
  text_pipeline().pill_names_used_run.clear();
  demon_lines()._demon_filler_window.clear();
  _silent_streak = 0;
}

void EventScheduler::restore_after_continue() {
  current_kind.clear();
  current_event = Json::object();
  pending_rolled_years = 0;
  opening_events = Json::array();
  opening_index = 0;
  text_pipeline().pill_names_used_run.clear();
  tree_sources()._practice_used_texts.clear();
  demon_lines()._demon_filler_window.clear();
  _silent_streak = 0;
}

// --- content files ---

const Json& EventScheduler::load_content_file(const std::string& path) {
  ContentCacheEntry& entry = content_cache()[path];
  if (entry.loaded) return entry.value;
  // Marked before reading: a file that fails is not tried again in this process.
  entry.loaded = true;
  JsonRead read = ContentDir::read_json(path);
  switch (read.status) {
    case ReadStatus::missing:
      logf("EventScheduler: 缺少 %s", path);
      break;
    case ReadStatus::unreadable:
      break;
    case ReadStatus::empty:
    case ReadStatus::bad_json:
      logf("EventScheduler: %s 解析失败", path);
      break;
    case ReadStatus::ok:
      if (read.value.is_object())
        entry.value = std::move(read.value);
      else
        logf("EventScheduler: %s 解析失败", path);
      break;
  }
  return entry.value;
}

namespace {
std::uint64_t g_content_files_generation = 1;
}  // namespace

void EventScheduler::reset_for_tests() {
  content_cache().clear();
  ++g_content_files_generation;
}

std::uint64_t EventScheduler::content_files_generation() { return g_content_files_generation; }

// --- turn entry ---

Json EventScheduler::get_next_presentation(EventState& state, EventPool& pools) {
  // A block on the queue refresh lasts for one top-level request.
  if (_restart_depth == 0) {
    _queue_refresh_blocked = false;
    _save_to_tell = false;
  }
  // 1. Active gate.
  if (!_life_active()) return ended_result();

  // 2. Deferred demon death: its closing card, else the death is closed at once.
  if (_game.deferred_deaths().is_demon_death_deferred()) {
    Json card = demon_lines()._maybe_present_demon_death_card(state);
    if (!card.empty()) return card;
    _game.deferred_deaths().finalize_deferred_demon_death();
    return ended_result();
  }

  // 3. Deferred natural death: the farewell card comes first, when there is one.
  if (_game.deferred_deaths().is_natural_death_deferred() && !_natural_death_resume_tried) {
    // The saves come before the farewell: a life they keep needs none, and
    // after the farewell nothing may keep it.
    const bool saved = !state.ending_epilogue_done && _game.deferred_deaths().settle_natural_death_saves();
    _save_to_tell = saved;
    if (!saved) {
      Json epilogue = lifespan_lines()._maybe_present_ending_epilogue(state, true);
      if (!epilogue.empty()) return epilogue;
      if (state.ending_epilogue_done)
        _game.deferred_deaths().end_life_after_farewell();
      else
        _game.deferred_deaths().finalize_deferred_natural_death();
    }
    if (_life_active() && !_natural_death_resume_tried) {
      // A death save kept the life going: ask once more, past this gate.
      _natural_death_resume_tried = true;
      Json nested = _restart_request(state, pools);
      _natural_death_resume_tried = false;
      if (!nested.empty()) return nested;
    }
    return ended_result();
  }

  // 4. A refresh blocked by a restart stays blocked for the rest of the request.
  if (!_queue_refresh_blocked) refresh_breakthrough_queue(state);

  // 5.
  if (!_life_active()) return ended_result();

  // 6. The last year of a life goes to the gate before any other card.
  // Retirement is asked only where a gate needs it: most cards reach neither.
  if (state.breakthrough_pending && state.pending_breakthrough_roll.empty() && _game.get_stat("lifespan") <= 1 &&
      !_game.has_tag(RETIREE_TAG) && !_game.is_demon_path_active()) {
    Json last_gasp = _inj_breakthrough_card(state, pools);
    if (!last_gasp.empty()) return last_gasp;
  }

  // 7. A committed attempt: its ceremonies, then the roll.
  if (!state.pending_breakthrough_roll.empty() && !_game.has_tag(RETIREE_TAG) && !_game.is_demon_path_active()) {
    Json ceremony = _present_armed_ceremony(state, pools);
    if (!ceremony.empty()) return ceremony;
    return _present_breakthrough_roll_event(state);
  }

  // 8. and 9.
  return _walk_injectors(state, pools);
}

Json EventScheduler::_restart_request(EventState& state, EventPool& pools, bool block_queue_refresh) {
  if (_restart_depth >= MAX_RESTART_DEPTH) {
    logf("EventScheduler: 同一回合重启已达 %d 层，改以平淡岁月作答", MAX_RESTART_DEPTH);
    if (!_life_active()) return ended_result();
    return _present_fallback(state);
  }
  if (block_queue_refresh) _queue_refresh_blocked = true;
  ++_restart_depth;
  Json nested = get_next_presentation(state, pools);
  --_restart_depth;
  return nested;
}

}  // namespace xianlu
