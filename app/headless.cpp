#include "headless.h"
#include "headless_options.h"

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>
#include <sys/mman.h>

#include "character/character_generator.h"
#include "character/setup_dice.h"
#include "core/content.h"
#include "core/content_image.h"
#include "core/content_read_ahead.h"
#include "core/files.h"
#include "core/format.h"
#include "core/json.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "core/text_variant.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "data/origin_definitions.h"
#include "data/realm_table.h"
#include "data/talent_definitions.h"
#include "endings/ending_true_to_life.h"
#include "event/event_pool.h"
#include "event/tree/theme_tree_runtime.h"
#include "flow/game_flow_controller.h"
#include "flow/start_run_coordinator.h"
#include "progression/run_score_definitions.h"
#include "services/services.h"
#include "sim/simulation_runner.h"
#include "sim/story_check.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "ui_rules/run/run_log_rules.h"

namespace xianlu::app {

namespace {

void print_sheet(const GameState& state) {
  Json c = state.get_character_with_live_stats();
  std::printf("\n【%s】 %s · %s · %s\n", state.get_character_name().c_str(),
              state.get_gender() == "female" ? "女" : "男",
              json::get_string(c, "origin_tag").c_str(), json::get_string(c, "talent_tag").c_str());
  std::printf("年方 %lld 岁 · 境界：%s\n", static_cast<long long>(state.get_age()),
              state.get_realm_name().c_str());
  const Json* stats = json::find(c, "stats");
  for (std::string_view stat : GameState::STAT_NAMES) {
    long long v = stats ? static_cast<long long>(json::get_int(*stats, stat)) : 0;
    std::printf("  %s %lld\n", GameState::get_stat_display_name(stat).c_str(), v);
  }
  std::vector<std::string> tags = state.get_tags();
  if (!tags.empty()) {
    std::string line;
    for (const std::string& t : tags) line += (line.empty() ? "" : "、") + t;
    std::printf("标签：%s\n", line.c_str());
  }
  Json possessions = state.get_possessions();
  if (possessions.is_array() && !possessions.empty()) {
    std::string line;
    for (const Json& p : possessions)
      line += (line.empty() ? "" : "、") + GameState::get_possession_display_name(p);
    std::printf("随身之物：%s\n", line.c_str());
  }
}

void print_history(const GameState& state) {
  std::printf("\n历史:\n");
  const Json history = state.get_history_snapshot();
  if (history.empty()) std::printf("（此生尚未落笔）\n");
  for (const Json& entry : history) {
    std::int64_t age = json::get_int(entry, "age");
    std::string line = json::get_string(entry, "content");
    if (age > 0 && !json::get_bool(entry, "hide_year"))
      std::printf("%lld 岁  %s\n", static_cast<long long>(age), line.c_str());
    else
      std::printf("%s\n", line.c_str());
  }
}

// --- a whole life played in the terminal

// Cards the run screen settles by itself with the first choice.
bool settles_by_itself(const Json& card) {
  const std::string kind = json::get_string(card, "_v19_kind");
  if (kind == "opening" || kind == "assist_ceremony" || kind == "breakthrough_roll") return true;
  const Json* choices = json::find(card, "choices");
  return json::get_bool(card, "silent") || !choices || !choices->is_array() || choices->empty();
}

void print_reveals(GameState& state) {
  for (const Json& r : state.relics().take_possession_triggers()) {
    std::printf("\n  ✦ %s ✦\n", json::get_string(r, "title").c_str());
    const std::string line = json::get_string(r, "line");
    if (!line.empty()) std::printf("  %s\n", line.c_str());
    std::string chips;
    for (const Json& c : json::array_ref(r, "chips")) chips += (chips.empty() ? "" : "　") + json::get_string(c, "text");
    if (!chips.empty()) std::printf("  %s\n", chips.c_str());
  }
  for (const Json& r : state.relics().take_reveal_degraded())
    std::printf("  · %s\n", json::get_string(r, "title").c_str());
}

// `until` is the age the card leaves the life at, where it is known.
void print_card(const Json& card, std::int64_t years, std::int64_t age, std::int64_t until = 0) {
  const std::string title = json::get_string(card, "title");
  // The farewell runs to the year the life ends in: its header says so, even for one year.
  const bool farewell = json::get_string(card, "_v19_kind") == "ending_epilogue" && until > age;
  const std::string span = farewell ? tfmt("%d→%d", age, until) : RunLogRules::age_span(age, until);
  std::printf("\n—— %s 岁%s%s ——\n", span.c_str(), title.empty() ? "" : " · ", title.c_str());
  if (years > 0 && span == std::to_string(age)) std::printf("（%lld 年后）\n", static_cast<long long>(years));
  std::printf("%s\n", text::trim(json::get_string(card, "description_template")).c_str());
}

// A result whose text is the ending's own is told once, by the ending.
void print_outcome(const Json& outcome, const Json& ending = Json::object()) {
  const std::string text = text::trim(json::get_string(outcome, "result_text"));
  const bool is_ending_text = !text.empty() && text == text::trim(json::get_string(ending, "text"));
  if (!text.empty() && !is_ending_text) std::printf("→ %s\n", text.c_str());
  std::string chips;
  const auto chip = [&](const std::string& t) {
    if (!t.empty()) chips += (chips.empty() ? "" : "　") + t;
  };
  // A technique or thing gained or lost is told as the screen tells it, so
  // the life read here learns what it later uses.
  // A possession that is also a chip just gained has its chip already.
  const Json& own = json::array_ref(outcome, "chips");
  const auto has_chip = [&](const std::string& n) {
    return std::any_of(own.begin(), own.end(), [&](const Json& c) { return json::get_string(c, "text") == n; });
  };
  for (const Json& name : json::array_ref(outcome, "gained_names"))
    if (const std::string n = json::loose_text(name); !n.empty() && !has_chip(n)) chip("获：" + n);
  for (const Json& name : json::array_ref(outcome, "removed_names"))
    if (const std::string n = json::loose_text(name); !n.empty()) chip("失：" + n);
  for (const Json& c : own) chip(json::get_string(c, "text"));
  if (!chips.empty()) std::printf("  [%s]\n", chips.c_str());
}

// The option the player types, 1-based; -1 at the end of the input.
std::int64_t read_choice(std::size_t count) {
  for (;;) {
    std::printf("请选择 (1-%zu)：", count);
    std::fflush(stdout);
    char buf[64];
    if (!std::fgets(buf, sizeof buf, stdin)) return -1;
    try {
      std::size_t used = 0;
      const long long n = std::stoll(buf, &used);
      if (n >= 1 && static_cast<std::size_t>(n) <= count) return n - 1;
    } catch (const std::exception&) {
    }
    std::printf("无效选项\n");
  }
}

// The tier as the player reads it; the record keeps the id. The lowest tier
// is every life the rules raise no higher, however it ended: it reads as
// content only after a calm death of old age, and as unfinished after any other.
const char* tier_label(std::string_view tier, const Json& ending, const Json& character) {
  static constexpr std::pair<std::string_view, const char*> LABELS[] = {
      {"ascended_dao", "证道飞升"}, {"sect_founder", "开宗立派"}, {"lineage", "道统有传"}, {"renown", "声名留世"}};
  for (const auto& [id, label] : LABELS)
    if (id == tier) return label;
  return EndingJudge::ended_calmly(ending, character) ? "知足一生" : "此生未竟";
}

// Records that carry no age or realm (the tribulation's) take them from the character.
void print_ending(const Json& ending, const GameState& state) {
  std::printf("\n════ %s ════\n", json::get_string(ending, "title", "未知结局").c_str());
  const std::string text = json::get_string(ending, "text");
  if (!text.empty()) std::printf("%s\n", text.c_str());
  const std::int64_t age = json::has(ending, "age") ? json::get_int(ending, "age") : state.get_age();
  std::string realm = json::get_string(ending, "realm");
  if (realm.empty()) realm = state.get_realm_name();
  std::printf("享年 %lld 岁 · 境界：%s · 圆满：%s\n", static_cast<long long>(age), realm.c_str(),
              tier_label(json::get_string(ending, "fulfillment_tier"), ending, state.character()));
}

std::string titles_of(const Json& marks) {
  std::string line;
  for (const Json& m : marks.is_array() ? marks : Json::array()) {
    const std::string title = json::get_string(m, "title", json::get_string(m, "id"));
    if (!title.empty()) line += (line.empty() ? "" : "、") + title;
  }
  return line;
}

// What the archive holds for the life just archived, as the ending screen shows it.
void print_settlement(const Json& entry) {
  const Json& character = json::object_ref(entry, "character");
  const Json& ending = json::object_ref(entry, "ending");
  const Json& marks = json::array_ref(entry, "dao_marks_earned");
  const Json scored = RunScoreDefinitions::evaluate_run(character, ending, marks, json::get_int(character, "age"));
  std::printf("\n── 此生结算 ──\n");
  std::printf("评分 %lld · %s\n", static_cast<long long>(json::get_int(ending, "score", json::get_int(scored, "score"))),
              json::get_string(scored, "grade").c_str());
  std::printf("轮回沙 +%lld\n", static_cast<long long>(json::get_int(entry, "reincarnation_sand_earned")));
  const std::string lit = titles_of(marks);
  std::printf("道痕：%s\n", lit.empty() ? "此生未点亮道痕" : ("点亮 " + lit).c_str());
  const std::string unlocks = titles_of(json::array_ref(entry, "meta_unlocks_earned"));
  if (!unlocks.empty()) std::printf("局外解锁：%s\n", unlocks.c_str());
  const std::string biography = text::trim(json::get_string(entry, "biography_narrative"));
  if (!biography.empty()) std::printf("\n── 生平 ──\n%s\n", biography.c_str());
}

// After a settled choice that leaves the life going, the marks it lit now,
// as the run screen's toasts would show them.
void settle_mid_run_marks(GameState& state, SaveManager& saves) {
  const Json settled = saves.dao_settlement().settle_mid_run_dao_marks(state.character());
  if (!json::get_bool(settled, "ok")) return;
  const Json& earned = json::array_ref(settled, "earned");
  if (!earned.empty()) {
    state.record_mid_run_dao_marks(earned);
    std::printf("  ◆ 道痕点亮：%s\n", titles_of(earned).c_str());
  }
  const std::string unlocks = titles_of(json::array_ref(settled, "meta_unlocks"));
  if (!unlocks.empty()) std::printf("  ◆ 局外解锁：%s\n", unlocks.c_str());
}

// The line the player reads when the input ends: the save's result decides it.
void print_kept_or_not(SaveManager& saves, GameFlowController& flow) {
  if (saves.save_current_game("main", flow.get_save_data()))
    std::printf("\n此生暂且存档，下次以 --continue 接续。\n");
  else
    std::printf("\n此生未能存档（%s），这一世无法留待下次接续。\n", saves.get_last_error().c_str());
}

// The save held back after a card nobody answered reaches the disk before
// the next card that is answered; the first that cannot be written is told.
void write_held_save(SaveManager& saves, bool& told_unsaved) {
  if (saves.run_store().write_held_save() || told_unsaved) return;
  told_unsaved = true;
  std::printf("（此生未能存档：%s）\n", saves.get_last_error().c_str());
}

// Plays the life in `flow` to its end; answers false when the input ended
// first (the life stays saved for --continue when the save works).
bool play_life(Services& services, GameFlowController& flow, bool auto_choose, std::uint64_t seed) {
  GameState& state = services.game_state();
  SaveManager& saves = services.save_manager();
  Rng chooser(seed ^ 0x9e3779b97f4a7c15ULL);
  bool told_unsaved = false;
  // A life of the run-event cap has far fewer cards; this only guards a loop
  // whose every answer is refused.
  for (int turn = 0; turn < 5000; ++turn) {
    print_reveals(state);
    const Json next = flow.advance_event_result();
    if (json::get_string(next, "status") != "event_ready") break;
    const Json& card = next.at("event");
    const std::string kind = json::get_string(card, "_v19_kind");
    std::int64_t years = 0;
    if (json::get_bool(card, "silent") && kind != "ending_epilogue" && kind != "tribulation_roll")
      years = flow.roll_silent_year();
    // An opening card tells of childhood and carries its own age.
    const std::int64_t age = kind == "opening" && json::has(card, "age") ? json::get_int(card, "age") : state.get_age();
    print_card(card, years, age, age + years);
    std::int64_t choice = 0;
    const bool answered = !settles_by_itself(card);
    if (answered) {
      write_held_save(saves, told_unsaved);
      const Json& choices = card.at("choices");
      for (std::size_t i = 0; i < choices.size(); ++i)
        std::printf("  %zu. %s\n", i + 1, text::trim(json::get_string(choices[i], "text")).c_str());
      if (auto_choose) {
        choice = chooser.below(static_cast<std::uint32_t>(choices.size()));
        std::printf("（择 %lld）\n", static_cast<long long>(choice + 1));
      } else {
        choice = read_choice(choices.size());
        if (choice < 0) {
          print_kept_or_not(saves, flow);
          return false;
        }
      }
    }
    // Through a pipe stdout is fully buffered: each card reaches the reader as it is played.
    std::fflush(stdout);
    Json selected = flow.select_choice(choice);
    if (selected.empty() && choice != 0) selected = flow.select_choice(0);
    if (selected.empty()) continue;
    print_outcome(selected["result"], json::object_ref(selected, "ending"));
    if (!state.is_game_active()) continue;
    settle_mid_run_marks(state, saves);
    saves.run_store().save_current_game("main", flow.get_save_data(), !answered);
  }
  write_held_save(saves, told_unsaved);
  if (state.is_game_active()) state.force_run_cap_ending();
  flow.mark_game_ended();
  state.relics().clear_possession_triggers();
  const Json ending = state.get_last_ending();
  print_ending(ending, state);
  // The ended life stays as a run save until the archive holds it, so a
  // failed archiving is retried at the next start instead of lost; when that
  // run save cannot be written either, nothing is promised.
  std::string unkept;
  if (saves.archive_finished_life(state.get_character(), ending, state.get_run_event_count(),
                                  flow.get_played_event_ids(), &unkept)) {
    const Json entries = saves.archive_store().get_archived_endings();
    if (!entries.empty()) print_settlement(entries[0]);
  } else if (unkept.empty()) {
    std::printf("\n此生未能载入轮回档案（%s），已暂存，下次启动时再试。\n", saves.get_last_error().c_str());
  } else {
    // The life's last per-card save goes with it: an ended life is never played on.
    const std::string archive_error = saves.get_last_error();
    std::printf("\n此生未能载入轮回档案（%s），也未能暂存（%s）：这一世无法保留，%s\n", archive_error.c_str(),
                unkept.c_str(), saves.has_save() ? "它此前的存档也未能删去，请勿以 --continue 接续。" : "也不会再被接续。");
  }
  return true;
}

// --- batches of simulated lives

// The batch's summary as the runner logs it, then what the terminal adds.
void print_batch(const SimulationRunner& runner, std::int64_t lives, double seconds) {
  const BatchTally& tally = runner.tally();
  std::printf("\n══════ V19 自动模拟开始：%lld 局 ══════\n", static_cast<long long>(lives));
  for (const std::string& line : tally.summary_lines()) std::printf("%s\n", line.c_str());
  std::printf("── 境界分布 ──\n");
  for (std::int64_t realm = 0; realm <= 5; ++realm) {
    const auto it = tally.realms.find(realm);
    const long long count = it == tally.realms.end() ? 0 : it->second;
    if (count > 0) std::printf("  %s: %lld\n", RealmTable::get_display_name(realm).c_str(), count);
  }
  const double played = static_cast<double>(tally.lives);
  std::printf("平均卡数: %.1f\n", tally.lives == 0 ? 0.0 : static_cast<double>(tally.events) / played);
  std::printf("用时: %.2f 秒 · 每秒 %.1f 局\n", seconds, seconds > 0 ? played / seconds : 0.0);
}

// Who the simulated lives are and whether they remember each other.
struct BatchLives {
  std::vector<std::string> origins;  // taken in turn
  std::string talent;
  bool carry = false;
  bool dice = false;  // set up as the setup screen's dice would
  bool chosen() const { return !origins.empty() || !talent.empty() || carry || dice; }
  void apply(SimulationRunner& runner) const {
    runner.set_origins(origins);
    runner.set_talent(talent);
    runner.set_carry_memory(carry);
    runner.set_setup_dice(dice);
  }
};

int run_batch(std::int64_t lives, const BatchLives& who) {
  SimulationRunner runner;
  who.apply(runner);
  // The summary reads counters; only the variety report reads the lives' cards.
  runner.set_keep_records(false);
  runner.set_keep_life_cards(who.chosen());
  const auto start = std::chrono::steady_clock::now();
  {
    // The lives' own log lines stay in the log file; the summary is printed below.
    LogCapture quiet{LogCapture::Discard{}};
    runner.run(lives);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  print_batch(runner, lives, seconds);
  if (who.carry)
    for (const std::string& line : SimulationRunner::coverage_lines(runner.tally(), runner.lit_dao_marks()))
      std::printf("%s\n", line.c_str());
  if (who.chosen())
    for (const std::string& line : ReplayVariety::report_lines(runner.life_cards())) std::printf("%s\n", line.c_str());
  return 0;
}

// One simulated life told as text: each card, the option drawn and its outcome,
// then the history and the ending record.
int run_one_told_life(bool print_json, const BatchLives& who, const std::uint64_t* seed) {
  SimulationRunner runner;
  who.apply(runner);
  // Seeded as the story check seeds each life, so a finding's seed plays that life again.
  if (seed) runner.set_life_seeds(*seed);
  LogCapture quiet;
  // Who the life is, before its first card.
  runner.set_state_observers([](const GameState& state) { print_sheet(state); }, {});
  auto on_card = [](const Json& card, std::int64_t age_shown, std::int64_t choice, const Json& outcome) {
    // An opening card tells of childhood and carries its own age.
    const bool opening = json::get_string(card, "_v19_kind") == "opening" && json::has(card, "age");
    // The batch's own life, after the answer: the years the card passed.
    const GameState* state = GameState::current();
    print_card(card, 0, opening ? json::get_int(card, "age") : age_shown, opening || !state ? 0 : state->get_age());
    const Json& choices = json::array_ref(card, "choices");
    for (std::size_t i = 0; i < choices.size(); ++i)
      std::printf("  %zu. %s\n", i + 1, text::trim(json::get_string(choices[i], "text")).c_str());
    if (!choices.empty()) std::printf("（择 %lld）\n", static_cast<long long>(choice + 1));
    // Its ending, once the card has ended it, is told by the ending.
    print_outcome(outcome, state && !state->is_game_active() ? state->get_last_ending() : Json::object());
  };
  auto on_life = [print_json](GameState& state, const Json& record) {
    print_history(state);
    const Json ending = state.get_last_ending();
    if (ending.empty()) std::printf("\n（%lld 张卡后仍在世，未得结局）\n", static_cast<long long>(json::get_int(record, "events")));
    else print_ending(ending, state);
    if (print_json) std::printf("\n结局记录:\n%s\n", ending.dump(2).c_str());
    std::printf("\n模拟记录: %s\n", record.dump().c_str());
  };
  runner.run(1, on_card, on_life);
  return 0;
}

// The story check over seeded lives of every playable origin: the counts,
// then every finding with its seed. Fails when a finding is printed.
int run_story_check(std::int64_t lives, std::uint64_t first_seed, std::int64_t stock_one_in) {
  LogCapture quiet;
  const StoryCheck check = StoryCheck::run(lives, first_seed);
  for (const std::string& line : check.report_lines(stock_one_in)) std::printf("%s\n", line.c_str());
  return check.findings().empty() ? 0 : 1;
}

// Asks a yes/no question on the terminal; the end of the input answers no.
bool ask_yes_no(const char* question) {
  for (;;) {
    std::printf("%s(y/n)：", question);
    std::fflush(stdout);
    char buf[64];
    if (!std::fgets(buf, sizeof buf, stdin)) return false;
    const std::string answer = text::trim(buf);
    if (answer == "y" || answer == "Y" || answer == "是") return true;
    if (answer == "n" || answer == "N" || answer == "否") return false;
  }
}

// A saved life still going; the player is asked before a new life replaces
// it. Answers false when the player keeps it.
bool may_replace_saved_life(SaveManager& saves, bool auto_choose) {
  const Json data = saves.run_store().load_save_data();
  const Json& game = json::object_ref(json::object_ref(data, "run"), "game_state");
  const Json& character = json::object_ref(game, "character");
  if (character.empty()) return true;  // nothing there that could be played on
  const std::string who = tfmt("存档中尚有一世未了：%s，%d 岁。", json::get_string(character, "name", "无名"),
                               json::get_int(character, "age"));
  if (auto_choose) {
    std::printf("\n%s（--auto：舍弃那一世，另开新的一生）\n", who.c_str());
    return true;
  }
  std::printf("\n%s\n", who.c_str());
  if (ask_yes_no("另开新的一生会舍弃那一世，确定吗？")) return true;
  std::printf("已保留那一世，下次以 --continue 接续。\n");
  return false;
}

// The new life as the setup screen's dice would set it up, with a chosen
// origin or talent standing in for the dice's (and not charged).
Json start_terminal_life(Services& services, const BatchLives& who, bool free_only = false) {
  SaveManager& saves = services.save_manager();
  Json meta = saves.profile_store().get_meta_progression_profile();
  if (free_only) meta["reincarnation_sand"] = 0;  // the dice then land free picks only
  SetupDice::Roll roll = SetupDice::roll(meta);
  Json charges = Json::array();
  for (const Json& c : roll.charges) {
    const std::string category = json::get_string(c, "category");
    if ((category == "origin" && !who.origins.empty()) || (category == "talent" && !who.talent.empty())) continue;
    charges.push_back(c);
  }
  if (!who.origins.empty()) SetupDice::apply_origin(roll.character, who.origins.front());
  if (!who.talent.empty()) SetupDice::apply_talent(roll.character, who.talent);
  const Json entered = StartRunCoordinator::enter_life(services.game_state(), saves, roll.character, charges);
  const std::string stage = json::get_string(entered, "stage");
  if (free_only || (stage != "charge" && stage != "sand")) return entered;
  // The setup screen would keep the picks for the player to change; here the
  // dice roll again without the paid ones, and the player is told why.
  std::printf("\n（付费之选未能启用：%s；本世只取免费之选）\n",
              json::to_string(json::array_ref(entered, "errors").empty() ? Json("") : entered["errors"][0]).c_str());
  return start_terminal_life(services, who, true);
}

// The event pool's realm files and the theme trees are the bulk of what the
// first card waits for: they are parsed on the cores the machine has spare
// while the services start. Up to five at once, so the five biggest files are
// all begun before the pool asks for the first: with three it still waited
// on them.
void read_ahead_first_card_content(const std::filesystem::path& content_root) {
  ContentDir::set_root(content_root);
  std::vector<std::string> files = EventPool::realm_files();
  files.push_back(EventPool::TALENT_EVENTS_PATH);
  files.insert(files.end(), ThemeTreeRuntime::TREE_FILES.begin(), ThemeTreeRuntime::TREE_FILES.end());
  // The cores this process may run on, not the machine's: a thread more than
  // those only takes turns with the one that shows the card.
  cpu_set_t allowed;
  const unsigned cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? static_cast<unsigned>(CPU_COUNT(&allowed))
                                                                              : std::thread::hardware_concurrency();
  read_ahead(files, cores > 1 ? std::min(cores - 1, 5u) : 0u);
}

}  // namespace

int run_headless(int argc, char** argv, HeadlessOptions options) {
  std::filesystem::path exe_dir = std::filesystem::absolute(argv[0]).parent_path();
  ServicesConfig config = Services::default_config(exe_dir);
  bool new_life = options.new_life_by_default;
  bool play = options.play_by_default;
  bool auto_choose = false;
  bool resume = false;
  bool seeded = false;
  std::uint64_t seed = 0;
  std::int64_t batch_lives = -1;
  bool told_life = false;
  bool verbose = false;
  bool story_check = false;
  std::int64_t stock_one_in = 2;
  BatchLives who;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--help") {
      print_usage(std::filesystem::path(argv[0]).filename().c_str(), options.has_window);
      return 0;
    }
    if ((a == "--content" || a == "--data") && has_value) {
      const std::string folder = argv[++i];
      // An empty name would put the files in the working folder.
      if (folder.empty()) return refuse_option(a + " 需要一个目录");
      (a == "--content" ? config.content_root : config.data_dir) = folder;
    }
    else if (a == "--new-life") new_life = true;
    else if (a == "--play") play = true;
    else if (a == "--auto") play = auto_choose = true;
    else if (a == "--continue") play = resume = true;
    else if (a == "--json") options.print_json = true;
    else if (a == "--life") told_life = true;
    else if (a == "--story-check") story_check = true;
    else if (a == "--carry") who.carry = true;
    else if (a == "--dice") who.dice = true;
    else if (a == "--verbose") verbose = true;
    else if (a == "--origin" && has_value) {
      const std::string list = argv[++i];
      std::size_t from = 0;
      while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string origin = text::trim(list.substr(from, comma - from));
        if (!OriginDefinitions::is_known_origin(origin)) {
          std::fprintf(stderr, "--origin 不认得这个出身: %s\n", origin.c_str());
          return 2;
        }
        who.origins.push_back(origin);
        from = comma + 1;
      }
    } else if (a == "--talent" && has_value) {
      who.talent = text::trim(argv[++i]);
      if (!TalentDefinitions::is_known_talent(who.talent)) {
        std::fprintf(stderr, "--talent 不认得这个天赋: %s\n", who.talent.c_str());
        return 2;
      }
    }
    else if (a == "--lives" && has_value) {
      const std::string text = argv[++i];
      const std::optional<std::uint64_t> n = parse_whole_number(text);
      if (!n || *n > static_cast<std::uint64_t>(INT64_MAX)) return refuse_option("--lives 需要一个非负整数: " + text);
      batch_lives = static_cast<std::int64_t>(*n);
    }
    else if (a == "--stock" && has_value) {
      const std::string text = argv[++i];
      const std::optional<std::uint64_t> n = parse_whole_number(text);
      if (!n || *n < 2 || *n > 1000) return refuse_option("--stock 需要二到一千之间的整数: " + text);
      stock_one_in = static_cast<std::int64_t>(*n);
    }
    else if (a == "--seed" && has_value) {
      const std::string text = argv[++i];
      const std::optional<std::uint64_t> n = parse_whole_number(text);
      if (!n) return refuse_option("--seed 需要一个非负整数: " + text);
      seed = *n;
      seeded = true;
    } else {
      return refuse_option("未知参数: " + a);
    }
  }
  config.headless = options.private_saves;
  // The terminal plays no sound: probing every track's decoder at start would
  // cost a tenth of the whole life's work for nothing.
  config.find_music = false;
  // A simulator batch, told life or story check plays on services of its own,
  // so the front end's need no folder: nothing is written and nothing is left behind.
  const bool simulated_only = options.private_saves && (batch_lives >= 0 || told_life || story_check);
  if (simulated_only) config.in_memory = true;
  // Log lines go to the session's log file; the terminal shows the story.
  set_log_echo(verbose);
  // Without the content the game cannot start at all, so it writes nothing:
  // no lock, no log, and the saved life stays as it is.
  if (!required_content_present(config.content_root)) return 1;
  // One game process per data folder: two would each write back the archive
  // they read and lose the other's lives. The simulator keeps its progress
  // files per process and needs no lock.
  std::optional<files::FolderLock> lock;
  if (!options.private_saves) {
    lock.emplace(config.data_dir);
    if (lock->blocks_start()) {
      std::fprintf(stderr, "%s\n", lock->refusal(config.data_dir).c_str());
      return 1;
    }
  }
  if (play && !options.private_saves) read_ahead_first_card_content(config.content_root);
  Services services(config);
  // Only a folder nobody may write goes unlocked: no progress file can be written there either.
  if (lock && !lock->held()) logf("headless: 存档目录无法加锁（%s），存档也无法写入，照常启动", lock->error());
  std::printf("仙路 · 无界面模式\n内容目录: %s\n存档目录: %s\n", services.content_root().string().c_str(),
              simulated_only ? "无（模拟只在内存中进行，不写文件）" : services.data_dir().string().c_str());
  if (story_check) return run_story_check(batch_lives >= 0 ? batch_lives : 1000, seeded ? seed : 1, stock_one_in);
  if (!new_life && !play && batch_lives < 0 && !told_life) return 0;

  if (seeded) {
    seed_global_rng(seed);
    // Text-variant picks draw from their own stream: the same seed, the same lives.
    TextVariantRng::reseed(seed);
  } else {
    global_rng().randomize();
  }
  if (batch_lives >= 0) return run_batch(batch_lives, who);
  if (told_life) return run_one_told_life(options.print_json, who, seeded ? &seed : nullptr);
  if (!seeded) seed = (static_cast<std::uint64_t>(global_rng().next_u32()) << 32) | global_rng().next_u32();
  GameState& state = services.game_state();
  if (play) {
    // A life that ended but was not archived last time goes in first.
    services.save_manager().run_store().migrate_stale_run_save();
    GameFlowController flow(state);
    flow.initialize_lazy();
    bool continued = false;
    if (resume) {
      const RestoreResult restored = services.save_manager().run_store().restore_saved_game();
      if (restored.ok && restored.phase == "ending") {
        // A life already over that the archive could not take yet: it waits
        // for the next start, never to be played on.
        state.clear_current_run();
        std::printf("\n上一世已经落幕，尚待载入轮回档案，请稍后再启。\n");
        return 1;
      }
      if (restored.ok && state.is_game_active()) {
        flow.restore_from_save_data(services.save_manager().run_store().consume_restored_flow_data());
        continued = true;
        std::printf("\n接续前世：%s，%lld 岁\n", state.get_character_name().c_str(),
                    static_cast<long long>(state.get_age()));
      } else {
        state.clear_current_run();
        // A life the player did not ask for may spend sand: he is asked first, as over a saved life.
        std::printf("\n没有可接续的存档。\n");
        if (auto_choose) {
          std::printf("（--auto：另开新的一生）\n");
        } else if (!ask_yes_no("另开新的一生吗？")) {
          std::printf("未开新的一生。\n");
          return 0;
        }
      }
    }
    if (!continued) {
      SaveManager& saves = services.save_manager();
      if (!resume && saves.has_save()) {
        const RestoreResult peek = saves.run_store().restore_saved_game();
        const bool over = peek.ok && (peek.phase == "ending" || !state.is_game_active());
        state.clear_current_run();
        if (over) {
          // Its run save is all that holds it until the archive does.
          std::printf("\n上一世已经落幕，尚待载入轮回档案（%s），请稍后再启。\n", saves.get_last_error().c_str());
          return 1;
        }
        if (peek.ok && !may_replace_saved_life(saves, auto_choose)) return 0;
      }
      // The setup screen's dice, then the same gate and charge its enter button passes.
      const Json started = start_terminal_life(services, who);
      if (!json::get_bool(started, "ok")) {
        std::string errors;
        for (const Json& e : json::array_ref(started, "errors")) errors += (errors.empty() ? "" : "；") + json::to_string(e);
        std::fprintf(stderr, "无法开局：%s\n", errors.c_str());
        return 1;
      }
      flow.begin_run_only();
      print_sheet(state);
      if (const std::int64_t spent = json::get_int(started, "spent"); spent > 0)
        std::printf("（本世启用付费之选，耗轮回沙 %lld）\n", static_cast<long long>(spent));
      // Saved before the first card, as the setup screen saves the life it
      // starts; it reaches the disk with the cards that settle by themselves,
      // before the first the player answers.
      if (!saves.run_store().save_current_game("main", flow.get_save_data(), true))
        std::printf("（此生未能存档：%s）\n", saves.get_last_error().c_str());
    }
    play_life(services, flow, auto_choose, seed);
    return 0;
  }
  state.start_new_game(CharacterGenerator().generate());
  if (options.print_json)
    std::printf("\n角色:\n%s\n", state.get_character_with_live_stats().dump(2).c_str());
  else
    print_sheet(state);
  print_history(state);
  return 0;
}

void reserve_heap() {
  constexpr std::size_t room = std::size_t{32} << 20;
  constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
  // The allocator keeps the freed block's pages and cuts small blocks from them,
  // inside the advised range.
  void* block = std::malloc(room);
  if (!block) return;
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t from = (at + huge - 1) & ~(huge - 1);
  const std::uintptr_t to = (at + room) & ~(huge - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(block);
}

void open_content_image(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  if (!ec) content_image::open(exe.parent_path() / content_image::FILE_NAME);
}

void end_process(int code) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  std::exit(code);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  std::exit(code);
#endif
#endif
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace xianlu::app
