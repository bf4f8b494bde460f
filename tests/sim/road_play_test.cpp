// The roads the content check proves exist, taken in play: seeded carried
// lives, each seeking one ending type or Dao mark still unreached (its
// origin and root at setup, then the options that give the tags, items and
// endings its condition or ending rules read, the Dao's riddles answered,
// the demon road entered, the gate or tribulation taken or failed as it
// needs), every other life seeking only what the batch has had least, must
// between them end in every gallery ending type and light every Dao mark.
// What play does not reach stands in the table below with the rule that
// gates it; a change that moves the batch on purpose writes it afresh with
// XIANLU_UPDATE_FIXTURES=1.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <algorithm>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "data/origin_definitions.h"
#include "sim/simulation_runner.h"
#include "dao_marks/dao_mark_conditions.h"
#include "dao_marks/dao_mark_definitions.h"
#include "endings/ending_taxonomy.h"
#include "state/game_state.h"
#include "content/content_granted.h"
#include "event/event_pool.h"
#include "sim/road_play_goals.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

struct Unreached {
  std::string_view kind;  // "ending" or "mark"
  std::string_view name;
  std::string_view why;
};

// Lives of the spread pass, where every other life seeks only what the batch
// has had least; then seven tenths as many more, each seeking a road still
// unreached, so the rarest roads have lives of their own. On one core the
// batch takes about two and a half minutes.
constexpr std::int64_t LIVES = 3700;

// XIANLU_ROAD_PLAY_LIVES=N spreads N lives instead, to see how many the
// rarest roads need; it prints when each excused road first came and fails
// only on a road neither reached nor excused.
std::int64_t lives_asked() {
  const char* text = std::getenv("XIANLU_ROAD_PLAY_LIVES");
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long long n = std::strtoll(text, &end, 10);
  return end && *end == '\0' && n > 0 ? n : 0;
}

// Ending types and marks play does not reach in LIVES seeded lives, with why
// and how many lives sought each.
const std::vector<Unreached> NOT_IN_PLAY = {
#include "sim/road_play_unreached.inc"
};

bool listed(std::span<const Unreached> table, std::string_view kind, std::string_view name) {
  return std::any_of(table.begin(), table.end(), [&](const Unreached& u) { return u.kind == kind && u.name == name; });
}

// What the catalogue holds that play did not reach and the table does not
// excuse, one line each; also what the table excuses that play now reached,
// so the table only ever shrinks.
std::vector<std::string> play_faults(const std::vector<std::string>& catalogue, const std::set<std::string>& played,
                                     std::span<const Unreached> excused, std::string_view kind) {
  std::vector<std::string> faults;
  for (const std::string& name : catalogue) {
    const bool reached = played.count(name) > 0;
    if (!reached && !listed(excused, kind, name)) faults.push_back(std::string(kind) + " " + name + ": never happened in play");
    if (reached && listed(excused, kind, name)) faults.push_back(std::string(kind) + " " + name + ": happens now, drop it from the table");
  }
  return faults;
}

std::vector<std::string> gallery_types() {
  const auto& all = EndingTaxonomyDefinitions::all_types();
  return {all.begin(), all.end()};
}

std::vector<std::string> mark_ids() {
  std::vector<std::string> ids;
  for (const Json& node : DaoMarkDefinitions::NODES()) ids.push_back(json::get_string(node, "id"));
  return ids;
}

struct PlayedBatch {
  std::set<std::string> endings;
  std::set<std::string> marks;
  // "ending x" or "mark y" -> the life (from 1) in which it first happened.
  std::map<std::string, std::int64_t> first_life;
  // "ending x" or "mark y" -> the lives that sought it.
  std::map<std::string, int> sought;
};

// Gives each life one goal, the unreached one sought fewest times so far,
// with the origin and root it needs; the chooser then answers every card
// toward it. A life set up by "全部随机" takes a goal that names neither,
// so its start stays wholly to chance.
class Campaign {
 public:
  Campaign(std::vector<RoadGoal> goals, std::int64_t spread_lives)
      : _goals(std::move(goals)), _tries(_goals.size(), 0), _spread_lives(spread_lives) {}

  SimulationRunner::StartPick pick(std::int64_t index, const std::vector<std::string>& lit) {
    note_marks(lit, index);
    // Each life draws its dice from its own index, so a chooser changed for
    // one road moves the later lives only through what they seek.
    seed_global_rng(static_cast<std::uint64_t>(index) + 1);
    const bool all_random = index % SimulationRunner::ALL_RANDOM_EVERY == SimulationRunner::ALL_RANDOM_EVERY - 1;
    std::size_t best = _goals.size();
    // Every other life of the spread pass seeks nothing of its own but what
    // the batch has had least: the common roads come that way, and the goals
    // keep their lives.
    if (index < _spread_lives && index % 2 == 0) {
      _chooser.set_goal(nullptr);
      return {all_random ? std::string() : std::string(origin_in_turn(index)), {}};
    }
    for (int pass = all_random ? 0 : 1; pass < 2 && best == _goals.size(); ++pass)
      for (std::size_t i = 0; i < _goals.size(); ++i) {
        const RoadGoal& g = _goals[i];
        if (reached(g) || (pass == 0 && (!g.origin.empty() || !g.talents.empty()))) continue;
        if (best == _goals.size() || _tries[i] < _tries[best]) best = i;
      }
    if (best == _goals.size()) {
      _chooser.set_goal(nullptr);
      return {all_random ? std::string() : std::string(origin_in_turn(index)), {}};
    }
    const RoadGoal& g = _goals[best];
    const int tries = _tries[best]++;
    _chooser.set_goal(&g);
    if (all_random && g.origin.empty() && g.talents.empty()) return {};
    return {g.origin.empty() ? std::string(origin_in_turn(index)) : g.origin,
            g.talents.empty() ? std::string() : g.talents[static_cast<std::size_t>(tries) % g.talents.size()]};
  }

  std::int64_t choose(const Json& card, const GameState& state) { return _chooser.choose(card, state); }

  void note_life(const GameState& state, const Json& record, std::int64_t life) {
    const std::string type = json::get_string(record, "ending_type");
    if (_batch.endings.insert(type).second) _batch.first_life.emplace("ending " + type, life);
    _chooser.note_life(state, type);
  }

  PlayedBatch finish(const std::vector<std::string>& lit, std::int64_t lives) {
    note_marks(lit, lives);
    for (std::size_t i = 0; i < _goals.size(); ++i) _batch.sought[_goals[i].kind + " " + _goals[i].name] = _tries[i];
    return std::move(_batch);
  }

 private:
  std::vector<RoadGoal> _goals;
  std::vector<int> _tries;
  std::int64_t _spread_lives;
  GoalChooser _chooser;
  PlayedBatch _batch;

  static std::string_view origin_in_turn(std::int64_t index) {
    const auto& ids = OriginDefinitions::PLAYABLE_ORIGIN_IDS;
    return ids[static_cast<std::size_t>(index) % ids.size()];
  }
  bool reached(const RoadGoal& g) const {
    return g.kind == "ending" ? _batch.endings.count(g.name) > 0 : _batch.marks.count(g.name) > 0;
  }
  // Marks lit by the lives archived so far: `lives` of them.
  void note_marks(const std::vector<std::string>& lit, std::int64_t lives) {
    for (const std::string& id : lit)
      if (_batch.marks.insert(id).second) _batch.first_life.emplace("mark " + id, lives);
  }
};

// The batch's runner: carried lives set up by the dice, played to the
// game's own card cap.
void set_up_runner(SimulationRunner& runner) {
  runner.set_setup_dice(true);
  runner.set_carry_memory(true);
  runner.set_keep_life_cards(false);
  runner.set_game_card_cap(true);
}

// Plays `lives` seeded carried lives of the content in use, each seeking one
// of `goals`, to the game's own card cap; after the first `spread_lives`
// every life seeks a goal.
PlayedBatch play_toward(std::vector<RoadGoal> goals, std::int64_t lives, std::int64_t spread_lives) {
  LogCapture quiet;
  seed_global_rng(1);
  TextVariantRng::reseed(1);
  SimulationRunner runner;
  set_up_runner(runner);
  Campaign campaign(std::move(goals), spread_lives);
  runner.set_start_picker([&](std::int64_t index) { return campaign.pick(index, runner.lit_dao_marks()); });
  runner.set_chooser([&](const Json& card, const GameState& state) { return campaign.choose(card, state); });
  std::int64_t life = 0;
  runner.run(lives, {}, [&](GameState& state, const Json& record) { campaign.note_life(state, record, ++life); });
  return campaign.finish(runner.lit_dao_marks(), lives);
}

// Why play misses a road, by its name: the first row whose name, prefix or
// suffix fits. Each reason is the rule that keeps the road out of reach of a
// batch this size, not a shrug.
struct UnreachedReason {
  enum Fit { NAME, PREFIX, SUFFIX } fit;
  std::string_view key;
  std::string_view why;
  // No life of this batch can have it: the batch spends no goal on it.
  bool barred = false;
};

constexpr std::string_view DEMON_ROAD =
    "on the demon road, which opens only at nascent soul or above when the inner demon reaches the death line with a "
    "demon stain held and no death save";
constexpr std::string_view MIXED_ROOT =
    "a mixed-root life of this origin passing the final tribulation: mixed roots grow slowest, and of the "
    "mixed-root lives that climb for these marks about 1 in 6 reach spirit transformation and 1 in 14 ascend";

const UnreachedReason REASONS[] = {
    {UnreachedReason::NAME, "run_cap",
     "a life still going at the game's card cap (300; 350 at the top realm off the demon road): a card passes at "
     "least 1, 2, 3, 4, 5 and 7 years from the mortal realm up and no life outlives its realm's hard age limit "
     "(100, 150, 250, 400, 600, 900 years, raised by at most 20, 30, 50, 80, 120, 180), so a life that stayed in "
     "every realm to its limit and drew the fewest years on every card would still hold under 330 cards that pass "
     "years; lifespans end far sooner, and lives grown for the top realm, or turning from its tribulation, end by "
     "170 cards",
     true},
    {UnreachedReason::PREFIX, "random_all_",
     "lit by starts left wholly to chance, one life in four of the batch; the goals of the other lives name origins"},
    {UnreachedReason::SUFFIX, "_zalinggen_demon_ascend",
     "as the mixed root's ascension, and by the demonic method on the demon road, which opens only at nascent soul "
     "or above when the inner demon reaches the death line with a demon stain held"},
    {UnreachedReason::SUFFIX, "_zalinggen_ascend", MIXED_ROOT},
    {UnreachedReason::NAME, "demonic_ascension", DEMON_ROAD},
    {UnreachedReason::NAME, "demonic_path_bound", DEMON_ROAD},
    {UnreachedReason::NAME, "demon_path_bound", DEMON_ROAD},
    {UnreachedReason::NAME, "demon_banner_soul",
     "a demon death holding “魔途问道” (given only on the demon road) and not “魔心问天”: the demon road once "
     "entered is never left, on it the inner demon kills no one, and its one demon death, the founding rite of its "
     "final card, gives “魔心问天” with the ending",
     true},
    {UnreachedReason::NAME, "demon_ns_demon_flame", DEMON_ROAD},
    {UnreachedReason::NAME, "demon_peak_immortal",
     "the demon road or the half-demon body with the inner demon brought down to 0: the road opens only when the "
     "inner demon reaches the death line, so all of it must be worked off after"},
    {UnreachedReason::NAME, "obsession_demon_refined", DEMON_ROAD},
    {UnreachedReason::NAME, "politics_seized", DEMON_ROAD},
    {UnreachedReason::NAME, "past_lives_demon_starfield", DEMON_ROAD},
    {UnreachedReason::NAME, "royal_demon_seal_command",
     "a royal orphan showing the seal at the third demon stain (the demon road shows only its own gearing cards, "
     "and the chain cards of the upper realms do not show the seal): the seal must be kept through the foundation's "
     "old eunuch and the half-demon body, one regular nascent-soul card, must come before the seal's answer to it"},
    {UnreachedReason::NAME, "demon_half_body",
     "“半魔之躯”, given only by the nascent soul's card of the half-demon body, which needs “心生魔种”, the first "
     "demon stain, still held"},
    {UnreachedReason::NAME, "mortal_martial_sage",
     "a mortal's old age with a combat total of 18 and “铜皮铁骨” or “凡武有成”, asked only after the origin's own "
     "legacy endings (a poor scholar's or an exile's combat total of 15 is already its hero's ending)"},
    {UnreachedReason::NAME, "heart_demon_ascension",
     "a passed final tribulation with the inner demon at 22 or more and not by the demonic method: the life must "
     "carry a heavy demon through the top realm without dying of it or being drawn onto the demon road"},
    {UnreachedReason::NAME, "heart_demon_slay_ascended",
     "lit by the ending heart_demon_ascension: a passed tribulation with the inner demon at 22 or more"},
    {UnreachedReason::PREFIX, "sanxian_",
     "the loose-immortal tree opens only at spirit transformation, to a life with no sect holding “散修”, and its "
     "trials' wins, losses and avoids choose among its four finales"},
    {UnreachedReason::NAME, "heaven_envied_fall", "a heavenly-root life dying at a realm gate, where a failed realm gate ends a life only when the failure leaves no lifespan and the twin fish do not revive it"},
    {UnreachedReason::NAME, "sword_soul_fall",
     "a breakthrough death holding a sword-heart tag, where a failed realm gate ends a life only when the failure leaves no lifespan and the twin fish do not revive it"},
    {UnreachedReason::NAME, "blood_artifact_backlash",
     "a demon death holding “血祭古宝” (from the old treasure that takes its master, a rare card): the inner demon "
     "kills only off the demon road, and at nascent soul or above a life with a demon stain is offered the demon "
     "road first"},
    {UnreachedReason::NAME, "qiling_mourn_fall",
     "a breakthrough death holding “血祭古宝” (from the old treasure that takes its master), where a failed realm gate ends a life only when the failure leaves no lifespan and the twin fish do not revive it"},
    {UnreachedReason::NAME, "royal_bloodline_ends",
     "a royal orphan's breakthrough death holding “残印在身” or “王血觉醒”, where a failed realm gate ends a life only when the failure leaves no lifespan and the twin fish do not revive it"},
    {UnreachedReason::NAME, "heaven_path_capstone",
     "all three heaven-chosen chapters carried to their finales in one heavenly-root life; each chapter opens for a "
     "third of those lives at its realm and needs both supports accepted"},
    {UnreachedReason::PREFIX, "heaven_ch",
     "the heaven-chosen chapters open only to heavenly-root lives, each for a third of them at its realm, and give "
     "their tag only on a finale after both supports are accepted"},
    {UnreachedReason::PREFIX, "fellow_",
     "one verdict of the void root's fellow: the arc runs only in void-root lives and ends at spirit transformation "
     "in one of nine verdicts, set by the answers along it"},
    {UnreachedReason::NAME, "legacy_seated",
     "a failed ascension with karma cleared, a score under 18 and a legacy of three: failures fall to karma first"},
    {UnreachedReason::NAME, "fame_seated_legacy",
     "lit by the ending legacy_seated: a failed ascension with karma cleared, a score under 18 and a legacy of "
     "three, where failures fall to karma first"},
    {UnreachedReason::NAME, "half_ascended",
     "a failed ascension with karma cleared and a score of 18 or more: failures fall to karma first"},
    {UnreachedReason::NAME, "fate_half_ascended",
     "lit by the ending half_ascended: a failed ascension with karma cleared and a score of 18 or more"},
    {UnreachedReason::NAME, "pursuit_death",
     "the royal seal saves every royal orphan who still holds it from the old banner's failure, a foundation life "
     "hunted at the ferry mostly crushes its combat check, and the loose cultivator's hunt is a nascent-soul card"},
    {UnreachedReason::NAME, "hanmen_failed_last_breath",
     "a poor scholar's old book (past 55, married, the lamp's tags) failed at its roll, with no disciple, master's "
     "hall, settled debt or combat of a hero, which rank above it"},
    {UnreachedReason::NAME, "hanmen_late_dao_return",
     "a poor scholar holding “斩断尘缘”, given only by the old-age card of the lamp again (past 55, married, the "
     "lamp's tags, the half book kept)"},
    {UnreachedReason::NAME, "hanmen_unspent_resolve",
     "a poor scholar ending with six resolve unspent: resolve comes a little in each realm, and burning it at a "
     "gate or spending it on a card lowers it"},
    {UnreachedReason::NAME, "hanmen_resolve_burnthrough",
     "a poor scholar who burned three resolve or more at a gate and passed a gate so; the burn is offered only "
     "below nascent soul with three resolve held"},
    {UnreachedReason::PREFIX, "sect_heaven_",
     "the heaven-chosen's legacy is asked only of a life of that origin that grows old at foundation, holding the "
     "tag of the qi sect card that names it"},
    {UnreachedReason::NAME, "clan_pillar_of_family",
     "three edicts: only the clan's three account cards (mortal, qi, foundation, each once) carry one, so every one "
     "must be drawn and answered with the errand"},
    {UnreachedReason::NAME, "clan_severed_register",
     "a clan-branch life cut from its register: the cut is an option of the clan's own cards (not a tag effect), "
     "and the tag's other cards belong to the exiles"},
    {UnreachedReason::NAME, "clan_branch_ancestral_path_completed",
     "a clan-branch life holding three of the ancestral path's ten tags at once"},
    {UnreachedReason::NAME, "daoist_masked_incense",
     "a daoist disciple holding “画皮魔心”, given only by the painted-heart card among the nascent soul's regular "
     "cards, with an incense ledger that earned 10"},
    {UnreachedReason::NAME, "daoist_empty_name_obsession",
     "a daoist disciple holding “清名成执”, given only by the mid-life knock at night (before the old abbot's "
     "passing), with the inner demon at 15 or sources of it"},
    {UnreachedReason::NAME, "mutant_path_capstone",
     "a mutant-root life holding a tag of each of two groups of three and “自成一道”, given only by the nascent "
     "soul's card of the own path"},
    {UnreachedReason::NAME, "destined_fate_fall",
     "a breakthrough death at golden core or above holding a destiny tag, an epic root and a purple treasure at "
     "once, then an even chance"},
    {UnreachedReason::NAME, "destined_fate_passing",
     "a lifespan end at golden core or above holding a destiny tag, an epic root and a purple treasure at once, "
     "then an even chance"},
    {UnreachedReason::NAME, "mystic_demon_slain",
     "a mystic-root life whose inner demon reaches the death line while its charge lasts"},
    {UnreachedReason::NAME, "mystic_death_reversed", "a mystic-root life saved from death by its root"},
    {UnreachedReason::NAME, "royal_dream_ashes",
     "a royal orphan holding one of the old kingdom's three tags who dies at a gate below nascent soul or at a "
     "lifespan end, then a rate of 60 %; a failed gate kills only when it leaves no lifespan"},
    {UnreachedReason::NAME, "sanxiu_renown",
     "“名动天下”, given only by the loose cultivators' nascent-soul cards, which need “散修” (a life with no sect)"},
    {UnreachedReason::NAME, "sect_sword_oath", "“剑宗门下” and “剑意” held at once: a sword sect's disciple who also "
                                               "gains the sword intent"},
    {UnreachedReason::NAME, "heart_wounds_mended",
     "“补心痕” and “静心破疑”, given only by the spirit transformation's card of the heart demon's last dream and "
     "the card that follows it"},
};

const UnreachedReason* reason_of(std::string_view name) {
  for (const UnreachedReason& r : REASONS) {
    const bool fits = r.fit == UnreachedReason::NAME     ? name == r.key
                      : r.fit == UnreachedReason::PREFIX ? name.starts_with(r.key)
                                                         : name.ends_with(r.key);
    if (fits) return &r;
  }
  return nullptr;
}

std::string why_unreached(std::string_view name) {
  const UnreachedReason* r = reason_of(name);
  return r ? std::string(r->why) : "no rule found that bars it: the lives that sought it did not come to it";
}

std::int64_t spread_lives() { return lives_asked() > 0 ? lives_asked() : LIVES; }
std::int64_t lives_played() { return spread_lives() + spread_lives() * 7 / 10; }

const PlayedBatch& played_batch() {
  static const PlayedBatch batch = [] {
    std::vector<RoadGoal> goals;
    const auto open = [](std::string_view name) { return !reason_of(name) || !reason_of(name)->barred; };
    for (const std::string& type : gallery_types())
      if (open(type)) goals.push_back(goal_for_ending(type));
    for (const std::string& id : mark_ids())
      if (open(id)) goals.push_back(goal_for_mark(id));
    return play_toward(std::move(goals), lives_played(), spread_lives());
  }();
  return batch;
}

// A change that moves the batch on purpose writes the table afresh with
// XIANLU_UPDATE_FIXTURES=1, as the seeded lives are.
void write_unreached_table(const PlayedBatch& batch) {
  const std::filesystem::path path = std::filesystem::path(XIANLU_FIXTURES_DIR).parent_path() / "sim" / "road_play_unreached.inc";
  std::ofstream out(path);
  out << "// Ending types and Dao marks the seeded batch of road_play_test.cpp does not\n"
         "// reach, with why; read into its table NOT_IN_PLAY, and written with\n"
         "// XIANLU_UPDATE_FIXTURES=1.\n";
  const auto write = [&](const std::vector<std::string>& names, const std::set<std::string>& played, const char* kind) {
    for (const std::string& name : names)
      if (!played.count(name))
        out << "    {\"" << kind << "\", \"" << name << "\", \"" << why_unreached(name) << "; sought by "
            << road_goal_detail::seen(batch.sought, std::string(kind) + " " + name) << " lives\"},\n";
  };
  write(gallery_types(), batch.endings, "ending");
  write(mark_ids(), batch.marks, "mark");
}

TEST(RoadsInPlay, EveryEndingTypeAndDaoMarkHappensInPlay) {
  const PlayedBatch& batch = played_batch();
  if (std::getenv("XIANLU_UPDATE_FIXTURES")) {
    write_unreached_table(batch);
    GTEST_SKIP() << "wrote the table of roads play does not reach";
  }
  std::vector<std::string> faults = play_faults(gallery_types(), batch.endings, NOT_IN_PLAY, "ending");
  for (std::string& f : play_faults(mark_ids(), batch.marks, NOT_IN_PLAY, "mark")) faults.push_back(std::move(f));
  if (lives_asked() > 0) {
    // A long run reaches more than the table excuses: it says when, and
    // only what it never reached stays a fault.
    for (const Unreached& u : NOT_IN_PLAY) {
      const auto first = batch.first_life.find(std::string(u.kind) + " " + std::string(u.name));
      std::printf("%s %s: %s\n", std::string(u.kind).c_str(), std::string(u.name).c_str(),
                  first == batch.first_life.end() ? "not reached"
                                                  : ("first in life " + std::to_string(first->second)).c_str());
    }
    std::erase_if(faults, [](const std::string& f) { return f.ends_with("drop it from the table"); });
  }
  // The rarest road: the one that came first the latest.
  std::pair<std::string, std::int64_t> rarest;
  for (const auto& [road, life] : batch.first_life)
    if (life > rarest.second) rarest = {road, life};
  std::printf("%zu of %zu ending types and %zu of %zu marks in %lld lives; the rarest, %s, first in life %lld\n",
              batch.endings.size(), gallery_types().size(), batch.marks.size(), mark_ids().size(),
              static_cast<long long>(lives_played()), rarest.first.c_str(), static_cast<long long>(rarest.second));
  std::string report;
  for (const std::string& f : faults) report += f + "\n";
  EXPECT_TRUE(faults.empty()) << report;
}

TEST(RoadsInPlay, ARoadTheStaticPassAcceptsButPlayCannotTakeFails) {
  // The shipped content with one card planted: a youth card that forces its
  // own ending, for an age no youth reaches.
  test::TempDir dir;
  const std::filesystem::path data = dir.path() / "assets" / "data";
  std::filesystem::create_directories(data);
  std::filesystem::copy(ContentDir::root() / "assets" / "data", data, std::filesystem::copy_options::recursive);
  const std::filesystem::path mortal = data / "v19" / "events_mortal.json";
  Json root = read_json_file(mortal).value;
  Json card = {{"id", "event:v19.mortal.regular.planted_road"}, {"stage", "youth"}, {"lane", "regular"},
               {"mode", "choice"}, {"min_age", 150}, {"title", "种下的路"}, {"text", "路口立着一块碑。"}};
  card["choices"] = Json::array({Json{{"text", "走过去"},
                                      {"effects", Json::array({Json{{"type", "forced_ending"}, {"ending", "planted_ending"}}})},
                                      {"result_text", "路到这里就断了。"}},
                                 Json{{"text", "绕开"}, {"result_text", "你绕开了那块碑。"}}});
  root["events"].push_back(std::move(card));
  std::ofstream(mortal) << root.dump();

  test::ScopedContentRoot planted(dir.path());
  EventPool::reset_for_tests();
  // The static pass finds the forced ending and calls the road open.
  EXPECT_TRUE(content_check::forced_ending_types().count("planted_ending"));
  // Lives that seek that ending never have it: the check fails on it.
  const PlayedBatch batch = play_toward({goal_for_ending("planted_ending")}, 8, 0);
  EventPool::reset_for_tests();
  EXPECT_EQ(play_faults({"planted_ending"}, batch.endings, {}, "ending"),
            std::vector<std::string>{"ending planted_ending: never happened in play"});
}

TEST(RoadsInPlay, TheTableExcusesOnlyWhatPlayMisses) {
  const std::vector<std::string> catalogue = {"mortal_old_age", "planted_ending"};
  const std::set<std::string> played = {"mortal_old_age"};
  // Excused, a road play misses passes; once play reaches it, the excuse
  // must go; an excuse of another kind excuses nothing.
  const Unreached excuse[] = {{"ending", "planted_ending", "too rare"}, {"mark", "mortal_old_age", "another kind"}};
  EXPECT_TRUE(play_faults(catalogue, played, excuse, "ending").empty());
  EXPECT_EQ(play_faults(catalogue, {"mortal_old_age", "planted_ending"}, excuse, "ending"),
            std::vector<std::string>{"ending planted_ending: happens now, drop it from the table"});
  EXPECT_EQ(play_faults(catalogue, {"planted_ending"}, excuse, "mark").size(), 0u);
}

// XIANLU_ROAD_PLAY_GOAL=name plays XIANLU_ROAD_PLAY_LIVES lives (40 unless
// told) all seeking that one road, and prints where each stopped.
TEST(RoadsInPlay, OneRoadTraced) {
  const char* name = std::getenv("XIANLU_ROAD_PLAY_GOAL");
  if (!name || !*name) GTEST_SKIP() << "XIANLU_ROAD_PLAY_GOAL names the road to trace";
  const char* watch_env = std::getenv("XIANLU_ROAD_PLAY_WATCH");
  const std::string watch = watch_env ? watch_env : "";
  const std::int64_t lives = lives_asked() > 0 ? lives_asked() : 40;
  const bool is_mark = listed(NOT_IN_PLAY, "mark", name) || std::ranges::count(mark_ids(), std::string(name)) > 0;
  RoadGoal goal = is_mark ? goal_for_mark(name) : goal_for_ending(name);
  if (const char* origin = std::getenv("XIANLU_ROAD_PLAY_ORIGIN")) goal.origin = origin;
  std::string wants;
  for (const std::string& t : goal.tags) wants += t + " ";
  for (const std::string& t : goal.trees) wants += "tree:" + t + " ";
  for (const std::string& t : goal.talents) wants += "root:" + t + " ";
  std::printf("goal %s: origin %s [%s] demon %d climb %d settle %d sect %d\n", name, goal.origin.c_str(),
              wants.c_str(), goal.demon, goal.climb, goal.settle_realm, goal.sect);
  LogCapture quiet;
  seed_global_rng(1);
  TextVariantRng::reseed(1);
  SimulationRunner runner;
  set_up_runner(runner);
  GoalChooser chooser;
  chooser.set_goal(&goal);
  std::string seen;
  std::int64_t cards = 0;
  runner.set_start_picker([&](std::int64_t index) {
    seed_global_rng(static_cast<std::uint64_t>(index) + 1);
    const auto& origins = OriginDefinitions::PLAYABLE_ORIGIN_IDS;
    return SimulationRunner::StartPick{goal.origin.empty() ? std::string(origins[index % origins.size()]) : goal.origin,
                                       goal.talents.empty() ? std::string() : goal.talents[index % goal.talents.size()]};
  });
  runner.set_chooser([&](const Json& card, const GameState& state) {
    ++cards;
    const std::string id = json::get_string(card, "id");
    const std::int64_t pick = chooser.choose(card, state);
    if (!watch.empty() && id.find(watch) != std::string::npos)
      seen += id.substr(id.rfind('.') + 1) + "@" + std::to_string(state.get_age()) + "#" + std::to_string(pick) + " ";
    return pick;
  });
  std::int64_t life = 0;
  int hits = 0;
  std::int64_t first = 0;
  runner.run(lives, {}, [&](GameState& state, const Json& record) {
    const std::string type = json::get_string(record, "ending_type");
    std::string held;
    for (const std::string& t : goal.tags) held += state.has_tag(t) ? "+" + t : "-" + t;
    for (const std::string& t : goal.shun) held += state.has_tag(t) ? " !" + t : "";
    const bool marked = std::ranges::count(runner.lit_dao_marks(), std::string(name)) > 0;
    if (!first && (type == name || marked)) first = life + 1;
    hits += type == name;
    std::printf("life %lld: %s realm %d age %lld cards %lld %s | %s\n", static_cast<long long>(++life), type.c_str(),
                state.get_realm_index(), static_cast<long long>(state.get_age()), static_cast<long long>(cards),
                held.c_str(), seen.c_str());
    chooser.note_life(state, type);
    seen.clear();
    cards = 0;
  });
  std::printf("%s first in life %lld of %lld; %d lives ended so\n", name, static_cast<long long>(first),
              static_cast<long long>(lives), hits);
}

}  // namespace
}  // namespace xianlu
