#include "headless.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "data/origin_definitions.h"
#include "data/realm_table.h"
#include "data/talent_definitions.h"
#include "debug/simulation_runner.h"
#include "event/text_variant.h"
#include "services/flow/game_flow_controller.h"
#include "services/flow/start_run_coordinator.h"
#include "services/game_state.h"
#include "services/save_manager.h"
#include "services/services.h"
#include "systems/character_generator.h"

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
  for (const Json& r : state.take_possession_triggers()) {
    std::printf("\n  ✦ %s ✦\n", json::get_string(r, "title").c_str());
    const std::string line = json::get_string(r, "line");
    if (!line.empty()) std::printf("  %s\n", line.c_str());
    std::string chips;
    for (const Json& c : json::array_ref(r, "chips")) chips += (chips.empty() ? "" : "　") + json::get_string(c, "text");
    if (!chips.empty()) std::printf("  %s\n", chips.c_str());
  }
  for (const Json& r : state.take_reveal_degraded()) std::printf("  · %s\n", json::get_string(r, "title").c_str());
}

void print_card(const Json& card, std::int64_t years, std::int64_t age) {
  const std::string title = json::get_string(card, "title");
  std::printf("\n—— %lld 岁%s%s ——\n", static_cast<long long>(age), title.empty() ? "" : " · ", title.c_str());
  if (years > 0) std::printf("（%lld 年后）\n", static_cast<long long>(years));
  std::printf("%s\n", text::trim(json::get_string(card, "description_template")).c_str());
}

void print_outcome(const Json& outcome) {
  const std::string text = text::trim(json::get_string(outcome, "result_text"));
  if (!text.empty()) std::printf("→ %s\n", text.c_str());
  std::string chips;
  for (const Json& c : json::array_ref(outcome, "chips")) {
    const std::string t = json::get_string(c, "text");
    if (!t.empty()) chips += (chips.empty() ? "" : "　") + t;
  }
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

// The tier as the player reads it; the record keeps the id.
const char* tier_label(std::string_view tier) {
  static constexpr std::pair<std::string_view, const char*> LABELS[] = {
      {"ascended_dao", "证道飞升"}, {"sect_founder", "开宗立派"}, {"lineage", "道统有传"},
      {"renown", "声名留世"},       {"content", "知足一生"}};
  for (const auto& [id, label] : LABELS)
    if (id == tier) return label;
  return "知足一生";
}

void print_ending(const Json& ending) {
  std::printf("\n════ %s ════\n", json::get_string(ending, "title", "未知结局").c_str());
  const std::string text = json::get_string(ending, "text");
  if (!text.empty()) std::printf("%s\n", text.c_str());
  std::printf("享年 %lld 岁 · 境界：%s · 圆满：%s\n", static_cast<long long>(json::get_int(ending, "age")),
              json::get_string(ending, "realm").c_str(), tier_label(json::get_string(ending, "fulfillment_tier")));
}

// Plays the life in `flow` to its end; answers false when the input ended
// first (the life stays saved for --continue).
bool play_life(Services& services, GameFlowController& flow, bool auto_choose, std::uint64_t seed) {
  GameState& state = services.game_state();
  SaveManager& saves = services.save_manager();
  Rng chooser(seed ^ 0x9e3779b97f4a7c15ULL);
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
    print_card(card, years, age);
    std::int64_t choice = 0;
    if (!settles_by_itself(card)) {
      const Json& choices = card.at("choices");
      for (std::size_t i = 0; i < choices.size(); ++i)
        std::printf("  %zu. %s\n", i + 1, text::trim(json::get_string(choices[i], "text")).c_str());
      if (auto_choose) {
        choice = chooser.below(static_cast<std::uint32_t>(choices.size()));
        std::printf("（择 %lld）\n", static_cast<long long>(choice + 1));
      } else {
        choice = read_choice(choices.size());
        if (choice < 0) {
          std::printf("\n此生暂且存档，下次以 --continue 接续。\n");
          return false;
        }
      }
    }
    Json selected = flow.select_choice(choice);
    if (selected.empty() && choice != 0) selected = flow.select_choice(0);
    if (selected.empty()) continue;
    print_outcome(selected["result"]);
    if (state.is_game_active()) saves.save_current_game("main", flow.get_save_data());
  }
  if (state.is_game_active()) state.force_run_cap_ending();
  flow.mark_game_ended();
  state.clear_possession_triggers();
  const Json ending = state.get_last_ending();
  print_ending(ending);
  // The ended life stays as a run save until the archive holds it, so a
  // failed archiving is retried at the next start instead of lost.
  if (!saves.archive_finished_life(state.get_character(), ending, state.get_run_event_count(),
                                   flow.get_played_event_ids()))
    std::printf("\n此生未能载入轮回档案（%s），下次启动时再试。\n", saves.get_last_error().c_str());
  return true;
}

// --- batches of simulated lives

// The batch's summary as the runner logs it, then what the terminal adds.
void print_batch(const SimulationRunner& runner, std::int64_t lives, double seconds) {
  const std::vector<Json>& records = runner.records();
  std::printf("\n══════ V19 自动模拟开始：%lld 局 ══════\n", static_cast<long long>(lives));
  for (const std::string& line : SimulationRunner::summary_lines(records)) std::printf("%s\n", line.c_str());
  std::printf("── 境界分布 ──\n");
  for (std::int64_t realm = 0; realm <= 5; ++realm) {
    long long count = 0;
    for (const Json& r : records) count += json::get_int(r, "realm") == realm;
    if (count > 0) std::printf("  %s: %lld\n", RealmTable::get_display_name(realm).c_str(), count);
  }
  long long cards = 0;
  for (const Json& r : records) cards += json::get_int(r, "events");
  std::printf("平均卡数: %.1f\n", records.empty() ? 0.0 : static_cast<double>(cards) / records.size());
  std::printf("用时: %.2f 秒 · 每秒 %.1f 局\n", seconds, seconds > 0 ? records.size() / seconds : 0.0);
}

// Who the simulated lives are and whether they remember each other.
struct BatchLives {
  std::vector<std::string> origins;  // taken in turn
  std::string talent;
  bool carry = false;
  bool chosen() const { return !origins.empty() || !talent.empty() || carry; }
  void apply(SimulationRunner& runner) const {
    runner.set_origins(origins);
    runner.set_talent(talent);
    runner.set_carry_memory(carry);
  }
};

int run_batch(std::int64_t lives, const BatchLives& who) {
  SimulationRunner runner;
  who.apply(runner);
  const auto start = std::chrono::steady_clock::now();
  {
    // The lives' own log lines stay in the log file; the summary is printed below.
    LogCapture quiet;
    runner.run(lives);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  print_batch(runner, lives, seconds);
  if (who.carry)
    for (const std::string& line : SimulationRunner::coverage_lines(runner.records(), runner.lit_dao_marks()))
      std::printf("%s\n", line.c_str());
  if (who.chosen())
    for (const std::string& line : ReplayVariety::report_lines(runner.life_cards())) std::printf("%s\n", line.c_str());
  return 0;
}

// One simulated life told as text: each card, the option drawn and its outcome,
// then the history and the ending record.
int run_one_told_life(bool print_json, const BatchLives& who) {
  SimulationRunner runner;
  who.apply(runner);
  LogCapture quiet;
  auto on_card = [](const Json& card, std::int64_t age_shown, std::int64_t choice, const Json& outcome) {
    // An opening card tells of childhood and carries its own age.
    const bool opening = json::get_string(card, "_v19_kind") == "opening" && json::has(card, "age");
    print_card(card, 0, opening ? json::get_int(card, "age") : age_shown);
    const Json& choices = json::array_ref(card, "choices");
    for (std::size_t i = 0; i < choices.size(); ++i)
      std::printf("  %zu. %s\n", i + 1, text::trim(json::get_string(choices[i], "text")).c_str());
    if (!choices.empty()) std::printf("（择 %lld）\n", static_cast<long long>(choice + 1));
    print_outcome(outcome);
  };
  auto on_life = [print_json](GameState& state, const Json& record) {
    print_history(state);
    const Json ending = state.get_last_ending();
    if (ending.empty()) std::printf("\n（%lld 张卡后仍在世，未得结局）\n", static_cast<long long>(json::get_int(record, "events")));
    else print_ending(ending);
    if (print_json) std::printf("\n结局记录:\n%s\n", ending.dump(2).c_str());
    std::printf("\n模拟记录: %s\n", record.dump().c_str());
  };
  runner.run(1, on_card, on_life);
  return 0;
}

void print_usage(const char* program) {
  std::printf(
      "用法: %s [选项]\n"
      "  --new-life        生成一段新的人生并打印\n"
      "  --play            在终端里走完这一生（每张卡列出选项，从标准输入读选择）\n"
      "  --auto            由种子代为选择（随 --play）\n"
      "  --continue        接续上次存档的人生\n"
      "  --lives N         无界面自动模拟 N 局（随机选择），打印结局分布与统计\n"
      "  --life            自动模拟一局，逐卡打印卡面、选择、历史与结局\n"
      "  --origin 出身     模拟的人生取此出身（id 或名称；以逗号分隔多个则轮流取用）\n"
      "  --talent 天赋     模拟的人生取此天赋（id 或名称）\n"
      "  --carry           每局结束即载入轮回档案，下一局带着前几世的记忆；\n"
      "                    取 --origin/--talent/--carry 时另打印各境界前两世未见之卡与不同出身的共见之卡\n"
      "  --seed N          随机种子（非负整数），同一种子生成同一人生\n"
      "  --json            以 JSON 打印角色记录\n"
      "  --content 目录    内容目录（含 assets/ 的文件夹）\n"
      "  --data 目录       存档目录\n"
      "  --help            显示本说明\n",
      program);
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
  BatchLives who;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--help") {
      print_usage(std::filesystem::path(argv[0]).filename().c_str());
      return 0;
    }
    if (a == "--content" && has_value) config.content_root = argv[++i];
    else if (a == "--data" && has_value) config.data_dir = argv[++i];
    else if (a == "--new-life") new_life = true;
    else if (a == "--play") play = true;
    else if (a == "--auto") play = auto_choose = true;
    else if (a == "--continue") play = resume = true;
    else if (a == "--json") options.print_json = true;
    else if (a == "--life") told_life = true;
    else if (a == "--carry") who.carry = true;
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
      std::string text = argv[++i];
      try {
        std::size_t used = 0;
        batch_lives = std::stoll(text, &used);
        if (used != text.size() || batch_lives < 0) throw std::invalid_argument(text);
      } catch (const std::exception&) {
        std::fprintf(stderr, "--lives 需要一个非负整数: %s\n", text.c_str());
        return 2;
      }
    }
    else if (a == "--seed" && has_value) {
      std::string text = argv[++i];
      try {
        std::size_t used = 0;
        seed = std::stoull(text, &used);
        if (used != text.size()) throw std::invalid_argument(text);
        seeded = true;
      } catch (const std::exception&) {
        std::fprintf(stderr, "--seed 需要一个非负整数: %s\n", text.c_str());
        return 2;
      }
    } else {
      std::fprintf(stderr,
                   "未知参数: %s\n可用: --new-life --play --auto --continue --lives N --life --origin 出身 --talent 天赋 --carry "
                   "--seed N --json --content 目录 --data 目录 --help\n",
                   a.c_str());
      return 2;
    }
  }
  config.headless = options.private_saves;
  Services services(config);
  std::printf("仙路 · 无界面模式\n内容目录: %s\n存档目录: %s\n",
              services.content_root().string().c_str(), services.data_dir().string().c_str());
  if (!new_life && !play && batch_lives < 0 && !told_life) return 0;

  if (seeded) {
    seed_global_rng(seed);
    // Text-variant picks draw from their own stream: the same seed, the same lives.
    TextVariantRng::reseed(seed);
  } else {
    global_rng().randomize();
  }
  if (batch_lives >= 0) return run_batch(batch_lives, who);
  if (told_life) return run_one_told_life(options.print_json, who);
  if (!seeded) seed = (static_cast<std::uint64_t>(global_rng().next_u32()) << 32) | global_rng().next_u32();
  GameState& state = services.game_state();
  if (play) {
    // A life that ended but was not archived last time goes in first.
    services.save_manager().migrate_stale_run_save();
    GameFlowController flow(state);
    flow.initialize_lazy();
    bool continued = false;
    if (resume) {
      const RestoreResult restored = services.save_manager().restore_saved_game();
      if (restored.ok && restored.phase == "ending") {
        // A life already over that the archive could not take yet: it waits
        // for the next start, never to be played on.
        state.clear_current_run();
        std::printf("\n上一世已经落幕，尚待载入轮回档案，请稍后再启。\n");
        return 1;
      }
      if (restored.ok && state.is_game_active()) {
        flow.restore_from_save_data(services.save_manager().consume_restored_flow_data());
        continued = true;
        std::printf("\n接续前世：%s，%lld 岁\n", state.get_character_name().c_str(),
                    static_cast<long long>(state.get_age()));
      } else {
        state.clear_current_run();
        std::printf("\n没有可接续的存档，另开一生。\n");
      }
    }
    if (!continued) {
      // The same gate the setup screen passes: a start request, then the life.
      const Json request = StartRunCoordinator::build_request(CharacterGenerator().generate());
      const Json started = state.start_new_game_from_request(request);
      if (!json::get_bool(started, "ok")) {
        for (const Json& e : json::array_ref(started, "errors")) std::fprintf(stderr, "%s\n", json::to_string(e).c_str());
        return 1;
      }
      flow.begin_run_only();
      print_sheet(state);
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

}  // namespace xianlu::app
