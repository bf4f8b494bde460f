// The roads the content check proves exist, taken in play: seeded carried
// lives of the eight origins answered by a chooser that seeks what the batch
// has had least (an ending, a tag a rule reads, the demon road, a tree
// carried to its trials, a hunt fled rather than ended)
// must between them end in every gallery ending type and light every Dao
// mark. What play does not reach stands in the table below, with why; a
// change that moves the batch on purpose writes it afresh with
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
#include "endings/ending_judge_legacy.h"
#include "endings/late_game_ascension.h"

namespace xianlu {
namespace {

struct Unreached {
  std::string_view kind;  // "ending" or "mark"
  std::string_view name;
  std::string_view why;
};

// Lives played; on one core the batch takes about two minutes.
constexpr std::int64_t LIVES = 10000;

// Ending types and marks play does not reach in LIVES seeded lives, with why.
// The batch's own setup bars a few (named origins, the simulator's card
// cap); the rest are roads too rare for this many lives.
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

// Picks, on each card, the option that most likely brings what the batch
// has seen least: a tag or an ending counts for less the more lives had it,
// so the chooser keeps seeking the rare ones after their first time; ties
// go to the dice.
class SeekingChooser {
 public:
  SeekingChooser() {
    for (const std::string& t : DaoMarkEvaluator::tags_read_by_conditions()) _rule_tags.insert(t);
    for (std::string_view t : EndingJudge::LEGACY_TESTED_TAGS) _rule_tags.emplace(t);
    for (std::string_view t : LateGameDefinitions::DEMON_ATTAIN_GATE_TAGS) _rule_tags.emplace(t);
    _rule_tags.emplace("魔道中人");
  }

  std::int64_t choose(const Json& card, const GameState& state) {
    const Json& choices = json::array_ref(card, "choices");
    std::int64_t best = -1;
    double best_score = -1e9;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const double score = score_of(card, choices[i], state) + global_rng().real();
      if (score > best_score) best_score = score, best = static_cast<std::int64_t>(i);
    }
    return best;
  }

  // After each life: the ending it had and the tags it held count as seen.
  // One life in three then seeks the demon road: it feeds its inner demon
  // until the road opens, and takes it.
  void note_life(const GameState& state, const Json& record) {
    if (++_endings[json::get_string(record, "ending_type")] == 1) _last_new_ending_life = _lives + 1;
    for (const std::string& t : state.get_tags()) ++_held[t];
    _demon_seeker = ++_lives % 3 == 2;
  }

  std::set<std::string> endings() const {
    std::set<std::string> out;
    for (const auto& [type, lives] : _endings) out.insert(type);
    return out;
  }
  // The life (from 1) in which the last ending type to come first came.
  std::int64_t last_new_ending_life() const { return _last_new_ending_life; }

 private:
  std::set<std::string> _rule_tags;
  std::map<std::string, int> _held;     // tag -> lives that held it at the end
  std::map<std::string, int> _endings;  // ending type -> lives that had it
  std::int64_t _lives = 0;
  std::int64_t _last_new_ending_life = 0;
  bool _demon_seeker = false;

  static int seen(const std::map<std::string, int>& counts, const std::string& key) {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
  }

  double score_of(const Json& card, const Json& option, const GameState& state) const {
    double score = 0;
    for (const Json& e : json::array_ref(option, "effects")) {
      const std::string type = json::get_string(e, "type");
      if (type == "forced_ending") score += 30.0 / (1 + seen(_endings, json::get_string(e, "ending")));
      if (_demon_seeker && type == "stat_delta" && json::get_string(e, "stat") == "inner_demon")
        score += static_cast<double>(json::get_int(e, "delta"));
      if (type == "tag_add") {
        const std::string tag = json::get_string(e, "tag");
        if (state.has_tag(tag)) continue;
        if (_demon_seeker && tag == "魔道中人") score += 50;
        score += (_rule_tags.count(tag) ? 12.0 : 4.0) / (1 + seen(_held, tag));
      }
    }
    // Trees carried to their trials; a trial itself is left to the dice, as
    // its wins, losses and avoids choose among the finales.
    if (json::get_string(option, "tree_outcome") == "accept" && json::get_text(card, "tree_stage") != "trial") score += 3;
    // The hunt fled and the seal shown, not buried.
    if (json::get_bool(option, "royal_hide")) score -= 6;
    if (json::get_int(option, "royal_hunt_relief") < 0 || json::get_bool(option, "royal_reveal")) score += 6;
    return score;
  }
};

struct PlayedBatch {
  std::set<std::string> endings;
  std::set<std::string> marks;
  std::int64_t last_new_ending_life = 0;
};

const PlayedBatch& played_batch() {
  static const PlayedBatch batch = [] {
    LogCapture quiet;
    seed_global_rng(1);
    TextVariantRng::reseed(1);
    SimulationRunner runner;
    runner.set_setup_dice(true);
    runner.set_carry_memory(true);
    runner.set_origins({OriginDefinitions::PLAYABLE_ORIGIN_IDS.begin(), OriginDefinitions::PLAYABLE_ORIGIN_IDS.end()});
    SeekingChooser chooser;
    runner.set_chooser([&](const Json& card, const GameState& state) { return chooser.choose(card, state); });
    runner.run(LIVES, {}, [&](GameState& state, const Json& record) { chooser.note_life(state, record); });
    PlayedBatch out;
    out.endings = chooser.endings();
    out.last_new_ending_life = chooser.last_new_ending_life();
    out.marks.insert(runner.lit_dao_marks().begin(), runner.lit_dao_marks().end());
    return out;
  }();
  return batch;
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

// Why play misses a road, by its name: the first row whose name, prefix or
// suffix fits. Each reason is the rule that keeps the road out of reach of a
// batch this size, not a shrug.
struct UnreachedReason {
  enum Fit { NAME, PREFIX, SUFFIX } fit;
  std::string_view key;
  std::string_view why;
};

constexpr std::string_view DEMON_ROAD =
    "on the demon road, which opens only at nascent soul or above when the inner demon reaches the death line with a "
    "demon stain held and no death save (about 4 lives in 1,000 of a random batch enter it)";

const UnreachedReason REASONS[] = {
    {UnreachedReason::NAME, "run_cap",
     "the card cap ends a life only after 300 cards (350 at the top realm); lives of the batch end well short of 200"},
    {UnreachedReason::PREFIX, "random_all_",
     "lit by starts left wholly to chance; the batch names its origins, and a named origin is no such start"},
    {UnreachedReason::SUFFIX, "_zalinggen_demon_ascend",
     "a mixed-root life of this origin ascending on the demon road: mixed roots grow slowest (about 3 in 1,000 "
     "reach spirit transformation) and the demon road opens to about 4 lives in 1,000"},
    {UnreachedReason::SUFFIX, "_zalinggen_ascend",
     "a mixed-root life of this origin passing the ascension: mixed roots grow slowest, about 3 in 1,000 reach spirit "
     "transformation and most of those fail the tribulation on karma"},
    {UnreachedReason::NAME, "demonic_ascension", DEMON_ROAD},
    {UnreachedReason::NAME, "demonic_path_bound", DEMON_ROAD},
    {UnreachedReason::NAME, "demon_path_bound", DEMON_ROAD},
    {UnreachedReason::NAME, "demon_banner_soul", DEMON_ROAD},
    {UnreachedReason::NAME, "demon_ns_demon_flame", DEMON_ROAD},
    {UnreachedReason::NAME, "demon_peak_immortal", DEMON_ROAD},
    {UnreachedReason::NAME, "obsession_demon_refined", DEMON_ROAD},
    {UnreachedReason::NAME, "politics_seized", DEMON_ROAD},
    {UnreachedReason::NAME, "past_lives_demon_starfield", DEMON_ROAD},
    {UnreachedReason::NAME, "royal_demon_seal_command",
     "a royal orphan revealing the seal on the demon road or at the third demon stain; the demon road opens to about "
     "4 lives in 1,000"},
    {UnreachedReason::NAME, "heaven_envied_fall", "a heavenly-root life (about 1 in 90) dying at a realm gate"},
    {UnreachedReason::NAME, "heaven_path_capstone",
     "all three heaven-chosen chapters carried to their finales in one heavenly-root life (about 1 in 90 lives); each "
     "chapter opens for a third of them at its realm and needs both supports accepted"},
    {UnreachedReason::PREFIX, "heaven_ch",
     "the heaven-chosen chapters open only to heavenly-root lives (about 1 in 90), each for a third of them at its "
     "realm, and give their tag only on a finale after both supports are accepted"},
    {UnreachedReason::PREFIX, "fellow_",
     "one verdict of the void root's fellow: void-root lives are about 1 in 115, and each ends the arc in one of "
     "nine verdicts at spirit transformation"},
    {UnreachedReason::NAME, "legacy_seated",
     "a failed ascension with karma cleared, a score under 18 and a legacy of three: failures fall to karma first, "
     "and almost every failed tribulation of the batch does"},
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
    {UnreachedReason::NAME, "hanmen_unspent_resolve",
     "a poor scholar ending with six resolve unspent: each realm gate burns what is held, so the six must gather "
     "after the last gate"},
    {UnreachedReason::NAME, "clan_pillar_of_family",
     "three edicts: only the clan's three account cards (mortal, qi, foundation, each once) carry one, so every one "
     "must be drawn and answered with the errand"},
    {UnreachedReason::NAME, "destined_fate_fall",
     "a breakthrough death at golden core or above holding a destiny tag, an epic root and a purple treasure at "
     "once, then an even chance"},
    {UnreachedReason::NAME, "mystic_demon_slain",
     "a mystic-root life (about 1 in 70) whose inner demon reaches the death line while its charge lasts"},
    {UnreachedReason::NAME, "mystic_death_reversed", "a mystic-root life (about 1 in 70) saved from death by its root"},
};

std::string why_unreached(std::string_view name) {
  for (const UnreachedReason& r : REASONS) {
    const bool fits = r.fit == UnreachedReason::NAME     ? name == r.key
                      : r.fit == UnreachedReason::PREFIX ? name.starts_with(r.key)
                                                         : name.ends_with(r.key);
    if (fits) return std::string(r.why);
  }
  return "rare: the seeking chooser did not reach it in this batch";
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
      if (!played.count(name)) out << "    {\"" << kind << "\", \"" << name << "\", \"" << why_unreached(name) << "\"},\n";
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
  std::printf("%zu of %zu ending types and %zu of %zu marks in %lld lives; the last type to come first came in life %lld\n",
              batch.endings.size(), gallery_types().size(), batch.marks.size(), mark_ids().size(),
              static_cast<long long>(LIVES), static_cast<long long>(batch.last_new_ending_life));
  std::string report;
  for (const std::string& f : faults) report += f + "\n";
  EXPECT_TRUE(faults.empty()) << report;
}

TEST(RoadsInPlay, ARoadTheStaticPassAcceptsButPlayNeverTakesFails) {
  // The static pass finds a forced ending on a planted card and calls the
  // type reachable; no life drew the card, so play never had it.
  const std::vector<std::string> catalogue = {"mortal_old_age", "planted_ending"};
  const std::set<std::string> static_roads = {"mortal_old_age", "planted_ending"};
  const std::set<std::string> played = {"mortal_old_age"};
  ASSERT_TRUE(static_roads.count("planted_ending"));
  EXPECT_EQ(play_faults(catalogue, played, {}, "ending"),
            std::vector<std::string>{"ending planted_ending: never happened in play"});
  // Excused, it passes; once play reaches it, the excuse must go.
  const Unreached excuse[] = {{"ending", "planted_ending", "too rare"}, {"mark", "mortal_old_age", "another kind"}};
  EXPECT_TRUE(play_faults(catalogue, played, excuse, "ending").empty());
  EXPECT_EQ(play_faults(catalogue, static_roads, excuse, "ending"),
            std::vector<std::string>{"ending planted_ending: happens now, drop it from the table"});
}

}  // namespace
}  // namespace xianlu
