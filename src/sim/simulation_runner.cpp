#include "sim/simulation_runner.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <random>
#include <system_error>

#include "core/content.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "endings/ending_taxonomy.h"
#include "core/text_variant.h"
#include "data/origin_definitions.h"
#include "flow/event_runtime.h"
#include "flow/start_run_coordinator.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "services/services.h"
#include "character/character_generator.h"
#include "endings/ending_text_variants.h"
#include "character/setup_dice.h"
#include "platform/taptap_service.h"
#include "state/platform_sink.h"

namespace xianlu {

namespace {

// The index of 筑基 in RealmTable::REALMS.
constexpr std::int64_t FOUNDATION_REALM = 2;

// The card a player meets, for the variety measures. An opening slot's id is
// shared by every origin and the epilogue's by every ending, though their
// cards differ: an opening counts as its origin's own card, the epilogue as
// its realm's and tone's.
std::string_view met_card_key(const Json& event, std::string_view id, const GameState& state, std::string& key) {
  const std::string_view kind = json::get_text(event, "_v19_kind");
  if (kind == "opening" || json::get_text(event, "stage") == "opening") {
    key.assign(id).append("@").append(state.get_origin_id());
    return key;
  }
  if (kind == "ending_epilogue") {
    key.assign(id).append("@").append(json::get_text(event, "_v19_epilogue_group")).append("/").append(
        json::get_text(event, "_v19_epilogue_tone"));
    return key;
  }
  return id;
}

// The life's own event runtime, as the run screen's flow would hold it.
class SimEventRuntimeDriver final : public SimulationRunner::LifeDriver {
 public:
  // Without a card observer the batch only counts a card's options to draw
  // one, and shows no outcome.
  SimEventRuntimeDriver(GameState& game, bool cards_read, bool outcomes_read)
      : _runtime(game, EventRuntime::StartsLife{}) {
    _runtime.scheduler().options_unread = !cards_read;
    _runtime.settlement().chips_unread = !outcomes_read;
  }
  void initialize() override { _runtime.initialize(); }
  void begin_run() override { _runtime.begin_run(); }
  Json get_next_presentation() override { return _runtime.get_next_presentation(); }
  Json resolve_choice(std::int64_t choice_index) override { return _runtime.resolve_choice(choice_index); }
  const std::vector<std::string>& played_event_ids() override { return _runtime.event_state().played_ids.keys(); }
  void give_back(Json&& presentation, Json&& outcome) override {
    _runtime.give_back(std::move(presentation), std::move(outcome));
  }
  Json presentation_at_cap() override {
    if (_runtime.is_tribulation_endgame_active()) return _runtime.get_next_presentation();
    return _runtime.present_demon_final_card_forced();
  }

 private:
  EventRuntime _runtime;
};

// Ending texts stay as judged in a batch: no rotation, nothing counted in any profile.
class SimTextVariantsOff {
 public:
  SimTextVariantsOff() = default;
  ~SimTextVariantsOff() { EndingTextVariants::clear_variant_cursor(); }
  SimTextVariantsOff(const SimTextVariantsOff&) = delete;
  SimTextVariantsOff& operator=(const SimTextVariantsOff&) = delete;

 private:
  // Put back once the cursor is cleared.
  EndingTextVariants::VariantsHeld _off{false};
};

}  // namespace

SimulationRunner::SimulationRunner() = default;
SimulationRunner::~SimulationRunner() = default;

void SimulationRunner::run(std::int64_t lives) { run(lives, {}, {}); }

void SimulationRunner::run(std::int64_t lives, const CardObserver& on_card, const LifeObserver& on_life) {
  if (lives < 0) lives = 0;
  logf("══════ V19 自动模拟开始：%d 局 ══════", lives);
  _records.clear();
  _tally = BatchTally{};
  if (_keep_records) _records.reserve(static_cast<std::size_t>(lives));
  _life_cards.clear();
  _lit_dao_marks.clear();
  if (_keep_life_cards) _life_cards.reserve(static_cast<std::size_t>(lives));
  {
    const std::filesystem::path content = _content_root.empty() ? ContentDir::root() : _content_root;
    SimTextVariantsOff variants_off;
    // Services of the batch's own: the lives, their signals and their files
    // never reach the game's; its destructor hands the game's services back.
    // Their progress files stay in memory and go with them: the batch writes
    // nothing, and the folder named here is never made.
    ServicesConfig config;
    config.data_dir = std::filesystem::temp_directory_path() / ("xianlu_sim_" + std::to_string(::getpid()));
    config.content_root = content;
    config.in_memory = true;
    // No screen plays the batch's music: its files are not opened to be probed.
    config.find_music = false;
    Services services(config);
    // Without the consent of its own (no file holds one) the batch's platform
    // service refuses every report: none is built, card by card, to be refused,
    // and no carried life's marks or score are sent to its boards to be refused.
    // The services hand the game's handler back when they close.
    if (!services.taptap_service().has_privacy_consent()) {
      PlatformSink::set_track_event_handler(nullptr);
      services.save_manager().set_platform(nullptr);
    }
    GameState& state = services.game_state();
    _mid_run_saves = _carry_memory ? &services.save_manager() : nullptr;
    for (std::int64_t i = 0; i < lives; ++i) {
      if (_seeded) {
        _life_seed = _first_seed + static_cast<std::uint64_t>(i);
        seed_global_rng(_life_seed);
        TextVariantRng::reseed(_life_seed);
      }
      _start_life(services, state, i);
      if (_on_start) _on_start(state);
      if (_on_started) _on_started(state);
      Json record = play_life(state, on_card);
      if (on_life) on_life(state, record);
      if (_carry_memory) {
        _archive_life(services, state);
        // Only a start picker reads the lit marks between lives.
        if (_start_picker) _read_lit_dao_marks(services);
      }
      _tally.add(record);
      if (_keep_records) _records.push_back(std::move(record));
    }
    if (_carry_memory) _read_lit_dao_marks(services);
    // The runtime reads the batch's run state, which goes with the services.
    _driver.reset();
    _mid_run_saves = nullptr;
  }
  for (const std::string& line : _tally.summary_lines()) log_line(line);
}

void SimulationRunner::_start_life(Services& services, GameState& state, std::int64_t index) const {
  const StartPick picked = _start_picker ? _start_picker(index) : StartPick{};
  const bool all_random = _setup_dice && index % ALL_RANDOM_EVERY == ALL_RANDOM_EVERY - 1;
  // A batch of every playable origin leaves a 全部随机 life's origin to the
  // dice, which draw among those same origins; the other lives take the
  // origins in turn, so each still has its share.
  const bool every_origin = _setup_dice && _covers_every_origin();
  const std::int64_t turn = every_origin ? index - (index + 1) / ALL_RANDOM_EVERY : index;
  std::string origin = picked.origin;
  if (origin.empty() && !_origins.empty() && !(all_random && every_origin))
    origin = _origins[static_cast<std::size_t>(turn) % _origins.size()];
  const std::string& talent = picked.talent.empty() ? _talent : picked.talent;
  if (_setup_dice) {
    SaveManager& saves = services.save_manager();
    SetupDice::Roll roll = all_random ? SetupDice::roll_all_random(saves.profile_store().get_meta_progression_profile())
                                      : SetupDice::roll(saves.profile_store().get_meta_progression_profile());
    // A chosen origin or talent stands in for the dice's, free like the rest of a chosen life.
    Json charges = Json::array();
    for (const Json& c : roll.charges) {
      const std::string category = json::get_string(c, "category");
      if ((category == "origin" && !origin.empty()) || (category == "talent" && !talent.empty())) continue;
      charges.push_back(c);
    }
    if (!origin.empty()) SetupDice::apply_origin(roll.character, origin);
    if (!talent.empty()) SetupDice::apply_talent(roll.character, talent);
    const Json entered = StartRunCoordinator::enter_life(state, saves, roll.character, charges);
    if (json::get_bool(entered, "ok")) {
      // A chosen origin or talent leaves a slot that chance did not fill.
      if (all_random && origin.empty() && talent.empty()) state.record_meta_counter("random_all.starts");
      return;
    }
    // A start the gate refuses (an origin still being made) is played as chosen, as without the dice.
    logf("SimulationRunner: 第 %d 世未能如骰子所定开局：%s", index + 1, json::get_array(entered, "errors").dump());
    state.start_new_game(roll.character);
    return;
  }
  if (origin.empty() && talent.empty()) {
    state.start_new_game();
    return;
  }
  Json options = Json::object();
  if (!origin.empty()) options["origin_tags"] = Json::array({origin});
  if (!talent.empty()) options["talent_tags"] = Json::array({talent});
  state.start_new_game(CharacterGenerator().generate(options));
}

bool SimulationRunner::_covers_every_origin() const {
  return std::all_of(OriginDefinitions::PLAYABLE_ORIGIN_IDS.begin(), OriginDefinitions::PLAYABLE_ORIGIN_IDS.end(),
                     [this](std::string_view id) {
                       return std::any_of(_origins.begin(), _origins.end(), [id](const std::string& o) {
                         return OriginDefinitions::get_origin_id(o) == id;
                       });
                     });
}

void SimulationRunner::_archive_life(Services& services, GameState& state) const {
  // A life cut off at the card cap ends as the run cap ends it in play.
  if (state.is_game_active()) state.force_run_cap_ending();
  static const std::vector<std::string> none;
  const std::vector<std::string>& played = _driver ? _driver->played_event_ids() : none;
  SaveManager& saves = services.save_manager();
  // The finished life's record goes into the archive whole: nothing reads it
  // again before the next life replaces it, so it is handed over, not copied.
  // What the archive reads of the state beside it is read first.
  const std::int64_t event_count = state.get_run_event_count();
  Json& live = state.get_character_ref();
  Json finished = std::move(live);
  live = Json::object();
  if (!saves.archive_finished_life(std::move(finished), state.last_ending(), event_count, played))
    logf("SimulationRunner: 第 %d 世未能归档：%s", static_cast<std::int64_t>(_life_cards.size()) + 1,
         saves.get_last_error());
}

void SimulationRunner::_read_lit_dao_marks(Services& services) {
  _lit_dao_marks.clear();
  const ProfileStore::View profile = services.save_manager().profile_store().get_user_profile_view();
  if (profile)
    for (const auto& [id, entry] : json::object_ref(json::object_ref(*profile, "dao_marks"), "nodes").items())
      _lit_dao_marks.push_back(id);
}

Json SimulationRunner::play_life(GameState& state, const CardObserver& on_card) {
  if (_keep_life_cards) _life_cards.begin_life(state.get_origin_id());
  _driver.reset();
  _driver = _driver_factory ? _driver_factory(state) : std::make_unique<SimEventRuntimeDriver>(state, on_card || _chooser, static_cast<bool>(on_card));
  _driver->initialize();
  _driver->begin_run();
  std::int64_t events = 0;
  // Past the game's cap only the tribulation's end game goes on; four times
  // the batch's cap stops one that never would.
  const std::int64_t stop = _game_card_cap ? 4 * MAX_SIMULATED_EVENTS : MAX_SIMULATED_EVENTS;
  while (state.is_game_active() && events < stop) {
    const bool at_cap = _game_card_cap && state.get_run_event_count() >= state.get_effective_run_event_cap();
    Json next = at_cap ? _driver->presentation_at_cap() : _driver->get_next_presentation();
    if (json::get_text(next, "status", "flow_error") != "event_ready") break;
    const Json* event = json::find(next, "event");
    if (!event || !event->is_object() || event->empty()) break;
    ++events;
    // Counted into the life as the flow controller counts a card shown, so
    // an archived life's record and sand are those of play.
    state.note_event_presented();
    const Json* choices = json::find(*event, "choices");
    const std::int64_t age_shown = state.get_age();
    const int realm = std::clamp(state.get_realm_index(), 0, ReplayVariety::REALMS - 1);
    // The cards met are noted only for a batch that keeps them.
    if (const Json* id = _keep_life_cards ? json::find(*event, "id") : nullptr) {
      // Only a card with a text for its id is a card met.
      const std::string_view text = json::text_or(id, {});
      if (!text.empty()) _life_cards.note(realm, met_card_key(*event, text, state, _card_key));
    }
    if (_on_shown) _on_shown(state);
    std::int64_t choice = 0;
    if (choices && choices->is_array() && !choices->empty()) {
      const auto options = static_cast<std::int64_t>(choices->size());
      const std::int64_t picked = _chooser ? _chooser(*event, state) : -1;
      choice = picked >= 0 && picked < options ? picked : global_rng().below(static_cast<std::uint32_t>(options));
    }
    Json outcome = _driver->resolve_choice(choice);
    if (on_card) on_card(*event, age_shown, choice, outcome);
    _driver->give_back(std::move(next), std::move(outcome));
    // Play settles the marks after every answer, so one held only for a while
    // (a stain washed off later, the demon stilled for one card) lights there:
    // a carried life is settled the same way.
    if (_mid_run_saves && state.is_game_active()) {
      // Only the marks lit now are kept: the epic marks met again go unread.
      const DaoMarkSettlement::MidRunSettled settled = _mid_run_saves->dao_settlement().settle_mid_run(
          state.character(), false,
          {&state, state.held_tags_version(), state.records_version(), state.possessions_epoch()});
      if (settled.ok && settled.earned.is_array() && !settled.earned.empty())
        state.record_mid_run_dao_marks(settled.earned);
    }
  }
  std::string type = json::get_string(state.last_ending(), "type");
  // Built member by member: a braced list builds every pair as a list first.
  Json record = Json::object();
  Json::object_t& members = record.get_ref<Json::object_t&>();
  members.reserve(5);
  members.emplace("ending_type", type.empty() ? std::string("no_ending") : std::move(type));
  members.emplace("events", events);
  members.emplace("age", state.get_age());
  members.emplace("dao_initiated", state.is_dao_initiated());
  members.emplace("realm", static_cast<std::int64_t>(state.get_realm_index()));
  return record;
}

void BatchTally::add(const Json& record) {
  const std::string type = json::get_string(record, "ending_type", "no_ending");
  auto it = std::find_if(endings.begin(), endings.end(), [&](const auto& e) { return e.first == type; });
  if (it == endings.end()) endings.emplace_back(type, 1);
  else ++it->second;
  ++lives;
  if (json::get_bool(record, "dao_initiated")) ++initiated;
  const std::int64_t realm = json::get_int(record, "realm");
  if (realm >= FOUNDATION_REALM) ++foundation;
  ++realms[realm];
  events += json::get_int(record, "events");
  age += json::get_int(record, "age");
}

namespace {

BatchTally tally_of(const std::vector<Json>& records) {
  BatchTally tally;
  for (const Json& r : records) tally.add(r);
  return tally;
}

}  // namespace

std::vector<std::string> SimulationRunner::summary_lines(const std::vector<Json>& records) {
  return tally_of(records).summary_lines();
}

std::vector<std::string> BatchTally::summary_lines() const {
  const std::int64_t played = lives;
  auto average = [played](std::int64_t sum) { return played > 0 ? static_cast<double>(sum) / played : 0.0; };
  std::vector<std::string> lines{"── 结局分布 ──"};
  for (const auto& [type, count] : endings) lines.push_back(tfmt("  %s: %d", type, count));
  lines.push_back(tfmt("入道局数: %d / %d", initiated, played));
  lines.push_back(tfmt("筑基成功: %d / %d", foundation, played));
  lines.push_back(tfmt("平均事件数: %.1f", average(events)));
  lines.push_back(tfmt("平均卒年: %.1f", average(age)));
  lines.push_back("══════ 模拟结束 ══════");
  return lines;
}

std::vector<std::string> SimulationRunner::coverage_lines(const std::vector<Json>& records,
                                                          const std::vector<std::string>& lit_marks) {
  return coverage_lines(tally_of(records), lit_marks);
}

std::vector<std::string> SimulationRunner::coverage_lines(const BatchTally& tally,
                                                          const std::vector<std::string>& lit_marks) {
  std::map<std::string, std::int64_t, std::less<>> reached;
  for (const auto& [type, count] : tally.endings) reached[type] += count;
  std::vector<std::pair<std::int64_t, std::string_view>> rarest;
  std::vector<std::string> unreached_types;
  const auto& types = EndingTaxonomyDefinitions::all_types();
  for (std::string_view type : types) {
    auto it = reached.find(type);
    if (it == reached.end()) unreached_types.emplace_back(type);
    else rarest.emplace_back(it->second, type);
  }
  std::stable_sort(rarest.begin(), rarest.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::set<std::string, std::less<>> lit(lit_marks.begin(), lit_marks.end());
  std::vector<std::string> unlit;
  std::int64_t catalogue = 0;
  for (const Json& node : DaoMarkDefinitions::NODES()) {
    ++catalogue;
    const std::string id = json::get_string(node, "id");
    if (!lit.count(id)) unlit.push_back(id);
  }
  std::vector<std::string> lines{"── 结局与道痕 ──"};
  lines.push_back(tfmt("结局类型: %d / %d", static_cast<std::int64_t>(rarest.size()),
                       static_cast<std::int64_t>(types.size())));
  lines.push_back(tfmt("道痕点亮: %d / %d", catalogue - static_cast<std::int64_t>(unlit.size()), catalogue));
  std::vector<std::string> rare;
  for (std::size_t i = 0; i < rarest.size() && i < 10; ++i)
    rare.push_back(tfmt("%s %d", std::string(rarest[i].second), rarest[i].first));
  lines.push_back("最稀有的结局: " + text::join(rare, "、"));
  lines.push_back("未达的结局: " + (unreached_types.empty() ? std::string("无") : text::join(unreached_types, " ")));
  lines.push_back("未亮的道痕: " + (unlit.empty() ? std::string("无") : text::join(unlit, " ")));
  return lines;
}

}  // namespace xianlu
