#include "services/services.h"

#include <vector>

#include "core/content.h"
#include "core/files.h"
#include "core/log.h"
#include "core/lookup.h"
#include "core/paths.h"
#include "dao_marks/dao_mark_evaluator_judge.h"
#include "data/reveal_definitions.h"
#include "data/run_name_sampler.h"
#include "economy/sand_economy.h"
#include "endings/biography_builder.h"
#include "endings/ending_judge.h"
#include "endings/ending_judge_identity.h"
#include "endings/ending_judge_legacy.h"
#include "endings/late_game_tribulation_endings.h"
#include "endings/late_game_trigger_endings.h"
#include "event/breakthrough/breakthrough_aftermath.h"
#include "event/road/first_whispers.h"
#include "numeric/numeric_model.h"
#include "platform/achievement_service.h"
#include "platform/cloud_save_service.h"
#include "platform/leaderboard_service.h"
#include "platform/save_platform_link.h"
#include "platform/taptap_service.h"
#include "services/audio/audio_manager.h"
#include "services/content_loader.h"
#include "services/preference_store.h"
#include "services/service_views_impl.h"
#include "services/theme_manager.h"
#include "state/game_state.h"
#include "state/platform_sink.h"
#include "store/dao_mark_catalog_source.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {

namespace {
Services* g_current_services = nullptr;
// Services alive, oldest first; they need not close in the reverse order they opened.
std::vector<Services*> g_services_alive;
}

Services::Services(ServicesConfig config) : _config(std::move(config)) {
  _previous_log_file = log_file();
  if (_config.in_memory) {
    set_log_file({}, false);  // a batch's lines stay out of the player's log
  } else {
    files::ensure_dir(_config.data_dir);
    set_log_file(_config.data_dir / LOG_FILE_PATH);
  }
  ContentDir::set_root(_config.content_root);
  _game_state = std::make_unique<GameState>();
  GameState::set_current(_game_state.get());
  // The name pickers read the run through it; it answers salt 0 while no life runs.
  RunNameSampler::set_run_view(_game_state.get());
  NumericModel::set_tuning_run_view(_game_state.get());
  NumericModel::set_skill_passive_view(_game_state.get());
  NumericModel::set_breakthrough_run_view(_game_state.get());
  set_breakthrough_origin_view(_game_state.get());
  _content_loader = std::make_unique<ContentLoader>();
  _save_manager = std::make_unique<SaveManager>(_config.data_dir, _config.headless, _config.in_memory);
  _views = std::make_unique<ServiceViewsImpl>(*this);
  // The life reads and writes the profile, and draws from the lists, of its own services.
  _game_state->set_service_views(_views.get(), _views.get());
  // The catalogue is constant, so one shared door serves every Services.
  static const DaoMarkCatalogSource dao_mark_catalog;
  _save_manager->set_dao_mark_catalog(&dao_mark_catalog);
  // The profile drops shown-whisper ids the whisper table no longer has.
  _save_manager->set_first_whispers(&FirstWhispers::shared());
  _game_state->set_origin_mark_count_view(&dao_mark_catalog);
  // The judge keeps nothing between calls either.
  static const DaoMarkEvaluatorJudge dao_mark_judge;
  _save_manager->set_dao_mark_judge(&dao_mark_judge);
  _game_state->set_dao_mark_evaluator(&dao_mark_judge);
  // The reveal and setback tables are constant too.
  static BreakthroughLineTables breakthrough_lines;
  _game_state->set_breakthrough_line_view(&breakthrough_lines);
  // The ending catalogues are constant and keep nothing between calls.
  EndingJudge::set_legacy_selector(EndingJudge::origin_legacy_ending);
  EndingJudge::set_trigger_ending_builder([](std::string_view type, const Json& character) {
    // Until the tribulation wordings register, the judge keeps its own row for them.
    if (listed(LateGameDefinitions::TRIBULATION_TRIGGER_ENDING_TYPES, type) &&
        !LateGameDefinitions::has_tribulation_route())
      return Json::object();
    return LateGameDefinitions::build_trigger_ending(character, type);
  });
  LateGameDefinitions::set_tribulation_route(LateGameDefinitions::tribulation_trigger_route);
  static const EndingJudge::IdentityEndings identity_endings;
  _game_state->set_identity_ending_view(&identity_endings);
  static const RevealDefinitions::Catalog reveal_catalog;
  _game_state->set_reveal_catalog(&reveal_catalog);
  static const BiographyArchiveWriter biography_writer;
  _save_manager->set_biography_writer(&biography_writer);
  // The run save writes and restores the life through it.
  _save_manager->set_run_state(_game_state.get());
  _preferences = std::make_unique<SaveManagerPreferences>(*_save_manager);
  _audio = std::make_unique<AudioManager>(*_preferences, _config.content_root, _config.audio_output,
                                          _config.find_music);
  _theme = std::make_unique<ThemeManager>(*_preferences);
  _taptap = std::make_unique<TapTapService>(_config.data_dir, _config.platform_host, _config.platform_clock);
  // Every event of the run state and of the save facade meets the consent and cap rules.
  _save_manager->set_analytics(_taptap->save_analytics_sink());
  PlatformSink::set_track_event_handler(
      [tap = _taptap.get()](const std::string& name, const Json& properties) { return tap->track_event(name, properties); });
  _taptap->set_play_history_probe([this] { return _save_manager->has_save() || archived_life_count() > 0; });
  _taptap->start();
  _leaderboards = std::make_unique<LeaderboardService>(*_taptap, *_save_manager);
  _achievements = std::make_unique<AchievementService>(*_taptap, *_save_manager);
  _cloud_save = std::make_unique<CloudSaveService>(*_taptap, *_save_manager);
  _cloud_save->start(&_game_state->game_ended);
  // Archiving and the sand flow report to the boards and achievements, and
  // rewarded-ad results reach the sand flow from the start.
  _save_platform = std::make_unique<SavePlatformLink>(*_taptap, *_leaderboards, *_achievements);
  _save_manager->set_platform(_save_platform.get());
  _taptap->rewarded_ad_result.connect(
      [sm = _save_manager.get()](const Json& result) { sm->sand().on_sand_ad_result(result); });
  _archived_count = [sm = _save_manager.get()] {
    return static_cast<std::int64_t>(sm->archive_store().get_archived_endings().size());
  };
  _previous = g_current_services;
  g_current_services = this;
  set_current_service_views(_views.get(), _views.get(), _views.get());
  g_services_alive.push_back(this);
}

Services::~Services() {
  std::erase(g_services_alive, this);
  // The newest services still open take over, which is the one opened before
  // this whenever they close in reverse order.
  Services* const outer_services = g_services_alive.empty() ? nullptr : g_services_alive.back();
  g_current_services = outer_services;
  if (outer_services) {
    ServiceViewsImpl* outer_views = outer_services->_views.get();
    set_current_service_views(outer_views, outer_views, outer_views);
  } else {
    set_current_service_views(nullptr, nullptr, nullptr);
  }
  _game_state->set_service_views(nullptr, nullptr);
  _save_manager->set_analytics(nullptr);
  if (outer_services)
    PlatformSink::set_track_event_handler([tap = &outer_services->taptap_service()](const std::string& name,
                                                                              const Json& properties) {
      return tap->track_event(name, properties);
    });
  else
    PlatformSink::set_track_event_handler(nullptr);
  _save_manager->set_platform(nullptr);
  _save_platform.reset();
  _cloud_save.reset();
  _achievements.reset();
  _leaderboards.reset();
  _taptap.reset();
  // Services made inside others (a batch simulation) hand the outer life back
  // to every view, so the game goes on with its own run state and content.
  GameState* outer = outer_services ? outer_services->_game_state.get() : nullptr;
  if (RunNameSampler::run_view() == _game_state.get()) RunNameSampler::set_run_view(outer);
  if (NumericModel::tuning_run_view() == _game_state.get()) NumericModel::set_tuning_run_view(outer);
  if (NumericModel::skill_passive_view() == _game_state.get()) NumericModel::set_skill_passive_view(outer);
  if (NumericModel::breakthrough_run_view() == _game_state.get()) NumericModel::set_breakthrough_run_view(outer);
  if (&breakthrough_origin_view() == static_cast<BreakthroughOriginView*>(_game_state.get()))
    set_breakthrough_origin_view(outer);
  if (GameState::current() == _game_state.get()) GameState::set_current(outer);
  if (outer_services) {
    ContentDir::set_root(outer_services->_config.content_root);
    // A batch's own profile set the font scale when it started; the player's comes back.
    outer_services->_theme->apply_ui_scale();
  }
  if (_config.in_memory ? log_file().empty() : log_file() == _config.data_dir / LOG_FILE_PATH)
    set_log_file(_previous_log_file, false);
}

void Services::process_frame() {
  _taptap->process_frame();
  _cloud_save->process_frame();
  _save_manager->sand().process_frame();
  const double now = _taptap->now_sec();
  const double delta = _last_frame_sec < 0 ? 0.0 : now - _last_frame_sec;
  _last_frame_sec = now;
  _leaderboards->process_frame(delta);
  _audio->process_frame(delta);
}

Services* Services::current() { return g_current_services; }

ServicesConfig Services::default_config(const std::filesystem::path& exe_dir) {
  return ServicesConfig{default_user_data_dir(), ContentDir::discover(exe_dir)};
}

}  // namespace xianlu
