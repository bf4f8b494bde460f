// Whole lives as the player reads them: the card a life meets again and
// again is not told word for word twice while it has other tellings, and the
// Dao's entry the life's record keeps is one its opening card told.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/log.h"
#include "core/text.h"
#include "sim/simulation_runner.h"
#include "state/game_state.h"

namespace xianlu {
namespace {

// The brew and talisman cards and their number of openings in the content.
const std::map<std::string, std::size_t>& retold_cards() {
  static const std::map<std::string, std::size_t> cards = {
      {"event:v19.mortal.medicine.herb.brew", 7}, {"event:v19.qi.medicine.herb.brew", 5},
      {"event:v19.fd.medicine.herb.brew", 5},     {"event:v19.gc.medicine.herb.brew", 5},
      {"event:v19.qi.daoist.draw", 3},            {"event:v19.fd.daoist.draw", 3},
      {"event:v19.gc.daoist.draw", 3}};
  return cards;
}

TEST(ToldLife, ACardMetAgainAndAgainTakesATellingNotYetTold) {
  LogCapture quiet;
  SimulationRunner runner;
  runner.set_origins({"medicine_child", "daoist_disciple"});
  runner.set_life_seeds(7801);
  std::map<std::string, std::vector<std::string>> openings;  // per card, this life
  std::map<std::string, std::vector<std::string>> results;   // per card and option, this life
  std::int64_t retold = 0;
  std::string faults;
  runner.run(
      48,
      [&](const Json& card, std::int64_t, std::int64_t choice, const Json& outcome) {
        const std::string id = json::get_string(card, "id");
        if (!retold_cards().count(id)) return;
        ++retold;
        std::string opening = json::get_string(card, "description_template");
        if (opening.empty()) opening = json::get_string(card, "text");
        openings[id].push_back(std::move(opening));
        const Json& options = json::array_ref(card, "choices");
        if (choice >= 0 && static_cast<std::size_t>(choice) < options.size())
          results[id + "|" + json::get_string(options[static_cast<std::size_t>(choice)], "id")].push_back(
              json::get_string(outcome, "result_text"));
      },
      [&](GameState&, const Json&) {
        const std::string seed = std::to_string(runner.life_seed());
        for (const auto& [id, told] : openings) {
          // Every opening is new until the card's tellings run out.
          const std::size_t fresh = std::min(told.size(), retold_cards().at(id));
          const std::set<std::string> distinct(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(fresh));
          if (distinct.size() != fresh) faults += seed + " " + id + ": an opening told twice\n";
        }
        for (const auto& [key, told] : results)
          if (told.size() == 2 && told[0] == told[1] && text::contains(key, "daoist"))
            faults += seed + " " + key + ": a talisman's result told twice\n";
        openings.clear();
        results.clear();
      });
  EXPECT_TRUE(faults.empty()) << faults;
  // The batch meets the cards often enough to hold them to it.
  EXPECT_GT(retold, 48);
}

TEST(ToldLife, TheDaosEntryInTheRecordIsOneACardTold) {
  LogCapture quiet;
  SimulationRunner runner;
  runner.set_origins({"hanmen", "rural", "clan_branch", "exile_people"});
  runner.set_life_seeds(7601);
  std::vector<std::string> told;
  std::int64_t entries = 0;
  std::string faults;
  runner.run(
      40,
      [&](const Json&, std::int64_t, std::int64_t, const Json& outcome) {
        told.push_back(json::get_string(outcome, "result_text"));
      },
      [&](GameState& state, const Json&) {
        for (const Json& entry : state.get_history_snapshot()) {
          const std::string content = json::get_string(entry, "content");
          if (!text::starts_with(content, "仙缘入道：")) continue;
          ++entries;
          if (std::none_of(told.begin(), told.end(), [&](const std::string& r) { return text::contains(r, content); }))
            faults += std::to_string(runner.life_seed()) + ": " + content + "\n";
        }
        told.clear();
      });
  EXPECT_TRUE(faults.empty()) << faults;
  EXPECT_GT(entries, 0);
}

}  // namespace
}  // namespace xianlu
