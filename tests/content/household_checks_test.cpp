// Cards that lean on a family home, on letters or on an age gate on them.

#include <gtest/gtest.h>

#include <string>

#include "content/content_check.h"
#include "content/household_checks.h"
#include "core/text.h"
#include "numeric/numeric_model.h"

namespace xianlu::content_check {
namespace {

// household_faults reads the choices along with the text, so the single option must trip no check
// of its own. With no origin key the card is open to every origin until a case closes it.
Json mortal_card(const char* text) {
  return Json{{"id", "event:v19.mortal.regular.fixture"},
              {"stage", "old"},
              {"text", text},
              {"choices", Json::array({Json{{"text", "应下"}, {"result_text", "你应下了。"}}})}};
}

// Where two cards share a text and differ in one gate, the clean one shows what the faulty one
// lacked, since the table asks only whether there is a fault, not which.
TEST(HouseholdChecks, ACardLeaningOnKinLettersOrAnAgeWithoutTheGateFails) {
  struct Case {
    const char* what;
    Json card;
    bool faulty;
  };
  Json clan_rite = mortal_card("族里的老人拍着你的肩说，往后的路，得自己走了。");
  Json clan_rite_open_to_the_camp = clan_rite;
  // Of the origins closed in clan_rite_closed only exile_people stays open here, so the expected
  // fault has to come from that one.
  clan_rite_open_to_the_camp["exclude_origins"] = Json::array({"daoist_disciple", "royal_orphan", "medicine_child"});
  Json clan_rite_closed = clan_rite;
  clan_rite_closed["exclude_origins"] =
      Json::array({"daoist_disciple", "royal_orphan", "medicine_child", "exile_people"});
  Json kin_of_the_married = mortal_card("火舌往房檐上扑，你先护住一家老小。");
  // The marriage gate excuses kin words for every origin; parent words would still be held against
  // the origins in STORY_ORPHAN_ORIGINS.
  kin_of_the_married["requires_tags"] = Json::array({"成家立业"});
  Json grandchildren = mortal_card("年过六旬，你有了宅子、儿孙和一份家业。");
  // Naming one origin closes the card to all others and also skips the camp's town check.
  grandchildren["origin"] = "hanmen";
  Json grandchildren_gated = grandchildren;
  grandchildren_gated["requires_tags"] = Json::array({"成家立业"});
  grandchildren_gated["min_age"] = 60;
  // A granddaughter on the lap needs a child old enough to have one, after the latest marriage.
  Json on_the_lap = mortal_card("最小的孙女爬到你膝上。");
  on_the_lap["requires_tags"] = Json::array({"成家立业"});
  // The shown age starts at max(55, 41) = 55, below the latest wedding age plus the years a
  // grandchild needs. At 65 the same card passes, so that sum must stay above 55 and no higher
  // than 65.
  on_the_lap["min_age"] = 55;
  Json on_the_lap_later = on_the_lap;
  on_the_lap_later["min_age"] = 65;
  Json unlettered = mortal_card("你这辈子认得的字，也就够写个名字、算个账。");
  // Held to rural, the card meets no origin lettered from childhood, which leaves the missing
  // exclude_tags gate as its fault.
  unlettered["origin"] = "rural";
  Json unlettered_gated = unlettered;
  unlettered_gated["exclude_tags"] = Json::array({"识文断字"});
  Json child_scene = mortal_card("你和几个半大孩子溜进瓜地。");
  child_scene["stage"] = "youth";
  child_scene["origin"] = "rural";
  Json child_scene_gated = child_scene;
  // Youth runs from 16 to 25 here, so this narrows the shown ages from 16-25 to 16-17, young
  // enough for the scene.
  child_scene_gated["max_age"] = 17;
  Json window_outside = child_scene_gated;
  // The window now ends at 17 while the stage starts at 41, so no age is left to show the card at.
  window_outside["stage"] = "old";
  Json birth_house = mortal_card("山下传来消息，你出生的那间老屋要卖了。");
  Json birth_house_closed = birth_house;
  birth_house_closed["exclude_origins"] =
      Json::array({"daoist_disciple", "royal_orphan", "medicine_child", "exile_people"});
  Json hairpin_day = mortal_card("开春那天，你绾起了头发。");
  hairpin_day["stage"] = "youth";
  // The rite is named in the title alone, which household_faults reads in a separate pass after
  // the text and holds only to the age lists.
  hairpin_day["title"] = "及笄";
  Json heirs_wedding = mortal_card("你族中的后人要成亲了，托人送来一张请帖。");
  Json heirs_wedding_closed = heirs_wedding;
  // The exclusions equal those of clan_rite_open_to_the_camp, yet this card passes: the wording
  // makes the difference, as a clan's heirs are no fault for exile_people.
  heirs_wedding_closed["exclude_origins"] = Json::array({"daoist_disciple", "royal_orphan", "medicine_child"});
  Json elders_at_home = mortal_card("家里的大人跟着你出来看。");
  elders_at_home["stage"] = "youth";
  Json books = mortal_card("书读了半辈子，终究没读出个功名。");
  books["origin"] = "hanmen";
  Json books_behind_letters = books;
  // Requiring the tag settles the schooling for any origin; the clan_branch card below passes
  // without it because that origin is not among the unlettered ones.
  books_behind_letters["requires_tags"] = Json::array({"识文断字"});
  Json books_of_the_clan = books;
  books_of_the_clan["origin"] = "clan_branch";
  // A town's fair open to the camp, closed to it, on the camp's own card, for one off its roll, in a later realm.
  Json temple_fair = mortal_card("正月十五的庙会上，你从街头逛到街尾。");
  temple_fair["stage"] = "youth";
  Json temple_fair_closed = temple_fair;
  temple_fair_closed["exclude_origins"] = Json::array({"exile_people"});
  Json home_village = mortal_card("你找到了族谱上写的那个村子，村里人听你报了姓，想了半天。");
  // An origin key of any value turns the town check off, so a card written for the camp may visit
  // a village. The STORY_VILLAGE_WORDS check still applies to it.
  home_village["origin"] = "exile_people";
  Json settling_in_town = mortal_card("你想在镇上安下身来，买两亩地。");
  settling_in_town["stage"] = "mid";
  // This tag counts as having left the camp's roll, so the town check is skipped although
  // exile_people may still meet the card.
  settling_in_town["requires_tags"] = Json::array({"清白"});
  // Struck from every register, the camp child still sleeps in its dugout: no town is its scene.
  Json settling_unregistered = settling_in_town;
  settling_unregistered["requires_tags"] = Json::array({"断籍之人"});
  Json town_of_the_foundation = mortal_card("镇上的人都挤到客栈门口来看你。");
  // The town check covers only the stages youth, mid, old and mortal, so the same kind of scene
  // passes here without any gate.
  town_of_the_foundation["stage"] = "foundation";
  const Case cases[] = {
      {"the fifteenth-year rite titled on a card of sixteen to twenty-five", hairpin_day, true},
      {"the grown-ups at home open to the orphans", elders_at_home, true},
      {"a birth house open to the abbey child", birth_house, true},
      {"a birth house closed to the orphans and the camp", birth_house_closed, false},
      {"clan elders open to the orphans", clan_rite, true},
      {"a clan's heirs open to the orphans", heirs_wedding, true},
      {"a clan's heirs closed to them", heirs_wedding_closed, false},
      {"clan elders closed to the orphans, open to the camp", clan_rite_open_to_the_camp, true},
      {"clan elders closed to them all", clan_rite_closed, false},
      {"a household behind a marriage", kin_of_the_married, false},
      {"grandchildren and sixty without gates", grandchildren, true},
      {"grandchildren behind a marriage, past sixty", grandchildren_gated, false},
      {"a granddaughter at fifty-five, after a wedding as late as forty-three", on_the_lap, true},
      {"a granddaughter at sixty-five", on_the_lap_later, false},
      {"barely reads, with no letters gate", unlettered, true},
      {"barely reads, closed to the lettered", unlettered_gated, false},
      {"half a life of books open to the unschooled scholar", books, true},
      {"half a life of books behind the letters", books_behind_letters, false},
      {"half a life of books for the clan's schooled son", books_of_the_clan, false},
      {"a child's scene open to every youth", child_scene, true},
      {"a child's scene in its window", child_scene_gated, false},
      {"a window outside its stage", window_outside, true},
      {"a temple fair open to the camp", temple_fair, true},
      {"a temple fair closed to the camp", temple_fair_closed, false},
      {"the camp's own card of the ancestral village", home_village, false},
      {"a town for one entered among the commoners", settling_in_town, false},
      {"a town for a camp child struck from the registers", settling_unregistered, true},
      {"a town in the foundation's years", town_of_the_foundation, false},
  };
  for (const Case& c : cases) {
    // Only youth gets 16-25; mid, old and foundation cards all share 41-100. A new case in another
    // stage needs its ages to fit one of these two ranges.
    const bool youth = json::get_string(c.card, "stage") == "youth";
    EXPECT_EQ(!household_faults(c.card, youth ? 16 : 41, youth ? 25 : 100).empty(), c.faulty) << c.what;
  }
}

// The ages a mortal card's road can show it at: its fate stage, or the
// milestone of a growth step and the spacing of the late-life steps.
std::pair<std::int64_t, std::int64_t> shown_ages(const Json& event) {
  // A stage missing from the table keeps 0-999, so an age word with a limit then passes only if
  // the card's own min_age and max_age supply it.
  std::pair<std::int64_t, std::int64_t> ages{0, 999};
  for (const Json& s : NumericModel::get_fate_stages())
    if (json::get_string(s, "id") == json::get_string(event, "stage"))
      ages = {json::get_int(s, "min_age", 0), json::get_int(s, "max_age", 999)};
  // The default of -1 marks a card without a step, since step 0 is a real one. A milestone
  // replaces only the lower age, and a step past the end of the list leaves the stage's own
  // minimum.
  if (const std::int64_t step = json::get_int(event, "growth_step", -1); step >= 0) {
    const Json milestones = NumericModel::get_mortal_growth_milestones();
    if (static_cast<std::size_t>(step) < milestones.size())
      ages.first = json::to_int(milestones[static_cast<std::size_t>(step)]);
  }
  // This comes last and so overrides a milestone. Order 0 starts at the base age and order 2 at
  // the base age plus two spacings; the upper age stays the stage's.
  if (json::get_string(event, "lane") == "late_life_transition")
    ages.first = NumericModel::get_late_life_stage_age() +
                 json::get_int(event, "order") * NumericModel::get_late_life_transition_spacing();
  return ages;
}

TEST(HouseholdChecks, EveryShippedMortalCardGatesOnTheHomeLettersAndAgeItSpeaksOf) {
  Faults faults;
  for (const EventFile& f : load_event_files({}, "")) {
    // Talent cards are held to the same rules, though their file name lacks the mortal prefix.
    if (!text::starts_with(f.name, "events_mortal") && f.name != "events_talent.json") continue;
    const Json& events = events_of(f);
    for (std::size_t i = 0; i < events.size(); ++i) {
      const auto [low, high] = shown_ages(events[i]);
      for (const std::string& what : household_faults(events[i], low, high))
        faults.add(f.name, label_of(events[i], i), what);
    }
  }
  // Faults are gathered over all the files before this one expectation, so a single run lists
  // every card to mend.
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu::content_check
