// The fellow file, proved from the code's own id tables: every card the arc
// names exists, the finder the arc uses finds it and no regular pool holds
// it; the file holds no card the arc never names; the last question offers
// the answers the verdict reads and the umbrella gift hands the umbrella over;
// no text calls the fellow by another name than the one the highlighter golds.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/content_check.h"
#include "content/shipped_pool.h"
#include "event/event_pool.h"
#include "event/scheduler/event_scheduler.h"
#include "ui_rules/kit/event_text_highlighter.h"

namespace xianlu {
namespace {

using namespace content_check;
using S = EventScheduler;

// Where the fellow is named in a text ("我叫…", "他叫…", "名叫…", or an
// "阿" name), each name that is not his one name.
std::vector<std::string> fellow_misnamings(std::string_view text) {
  const std::u32string t = text::to_u32(text);
  const std::u32string name = text::to_u32(EventTextHighlighter::STORY_NPC_NAMES[0]);
  auto is_han = [](char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; };
  std::vector<std::string> wrong;
  for (std::u32string_view lead : {U"我叫", U"他叫", U"名叫", U"名唤"}) {
    for (std::size_t at = t.find(lead); at != std::u32string::npos; at = t.find(lead, at + 1)) {
      const std::size_t from = at + lead.size();
      if (from + 2 > t.size() || !is_han(t[from]) || !is_han(t[from + 1])) continue;
      const std::u32string called = t.substr(from, 2);
      if (called != name && called != U"什么") wrong.push_back(text::from_u32(called));
    }
  }
  for (std::size_t at = t.find(U'阿'); at != std::u32string::npos; at = t.find(U'阿', at + 1))
    if (at + 1 < t.size() && is_han(t[at + 1]) && t.substr(at, 2) != name) wrong.push_back(text::from_u32(t.substr(at, 2)));
  return wrong;
}

TEST(FellowName, ANameOtherThanHisIsFound) {
  struct Case {
    const char* text;
    std::vector<std::string> wrong;
  };
  const Case cases[] = {
      {"“我叫阿渡，”他说。阿渡笑了。", {}},
      {"他问你叫什么，又说名字不重要。", {}},
      {"“我叫石头，”他说。", {"石头"}},
      {"阿福蹲在渡口。", {"阿福"}},
  };
  for (const Case& c : cases) EXPECT_EQ(fellow_misnamings(c.text), c.wrong) << c.text;
}

class ContentFellow : public ShippedPoolTest {
 protected:
  // Every id the arc looks up in the fellow file.
  static std::vector<std::string> named_ids() {
    const std::string prefix(S::FELLOW_CARD_PREFIX);
    std::vector<std::string> ids;
    for (std::string_view suffix : S::FELLOW_NAMED_CARDS) ids.push_back(prefix + std::string(suffix));
    for (std::string_view place : S::FELLOW_MEET_PLACES) ids.push_back(prefix + "meet." + std::string(place));
    for (std::int64_t n = 1; n <= S::FELLOW_TALK_COUNT; ++n) ids.push_back(prefix + "talk.q" + std::to_string(n));
    for (std::string_view lore : S::FELLOW_LORE_IDS) ids.push_back(prefix + "lore." + std::string(lore));
    for (const auto& [verdict, tag] : S::FELLOW_END_TAGS_V2) ids.push_back(prefix + "end." + std::string(verdict));
    return ids;
  }
  static const Json& fellow_file() {
    static const Json root = ContentDir::read_json(std::string(EVENT_DIR) + "/events_fellow.json").value;
    return root;
  }
};

TEST_F(ContentFellow, EveryNamedCardIsFoundByTheArcsFinderAndNeverDrawnAsARegularCard) {
  const std::set<std::string> regular = regular_pool_ids(pool());
  const std::vector<std::string> ids = named_ids();
  Faults faults;
  for (const std::string& id : ids) {
    const Json found = pool().get_fellow_event(id);
    if (found.empty()) faults.add("events_fellow.json", id, "the arc names it but its finder does not find it");
    else if (json::get_string(found, "id") != id) faults.add("events_fellow.json", id, "found under another id");
    if (regular.count(id)) faults.add("regular pool", id, "stands in a regular pool, so any draw may show it");
  }
  // A card the arc never names is never shown: most often a mistyped id.
  const std::set<std::string> named(ids.begin(), ids.end());
  std::set<std::string> seen;
  for (const Json& e : json::array_ref(fellow_file(), "events")) {
    const std::string id = json::get_string(e, "id");
    if (!named.count(id)) faults.add("events_fellow.json", id, "no table of the arc names this card");
    if (!seen.insert(id).second) faults.add("events_fellow.json", id, "stands twice in the file");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentFellow, EveryTextCallsTheFellowByHisOneName) {
  Faults faults;
  for (const Json& e : json::array_ref(fellow_file(), "events")) {
    auto visit = [&](const std::string& path, const std::string& text) {
      for (const std::string& wrong : fellow_misnamings(text))
        faults.add("events_fellow.json", json::get_string(e, "id") + " " + path,
                   "names the fellow " + q(wrong) + ", not " + q(EventTextHighlighter::STORY_NPC_NAMES[0]));
    };
    walk_strings(e, "", visit);
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentFellow, TheLastQuestionOffersTheVerdictsAnswersAndTheUmbrellaIsHandedOver) {
  const std::string prefix(S::FELLOW_CARD_PREFIX);
  Faults faults;
  const Json ask = pool().get_fellow_event(prefix + std::string(S::FellowCard::FINAL_ASK));
  std::set<std::string> finales;
  for (const Json& c : json::array_ref(ask, "choices")) finales.insert(json::get_string(c, "finale"));
  for (std::string_view answer : {S::FELLOW_FINALE_GO, S::FELLOW_FINALE_TUNE})
    if (!finales.count(std::string(answer))) faults.add("final.ask", std::string(answer), "no answer writes it");
  finales.erase(std::string(S::FELLOW_FINALE_GO));
  finales.erase(std::string(S::FELLOW_FINALE_TUNE));
  finales.erase("");
  if (finales.empty()) faults.add("final.ask", "-", "no third answer that still ends the question");

  // The umbrella the return option takes back must be the one the gift hands out.
  const Json gift = pool().get_fellow_event(prefix + std::string(S::FellowCard::GIFT_UMBRELLA));
  bool handed = false;
  for (const Json& c : json::array_ref(gift, "choices"))
    for (const Json& eff : json::array_ref(c, "effects"))
      handed = handed || (json::get_string(eff, "type") == "possession_gain" &&
                          json::get_string(eff, "name") == S::FELLOW_UMBRELLA);
  if (!handed) faults.add("gift.umbrella", std::string(S::FELLOW_UMBRELLA), "no answer hands it over");
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu
