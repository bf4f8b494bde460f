// Cards name the people a life has met only behind the tags that bring them
// in, and say words of one sex only behind that sex's gate.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/story_test_cards.h"
#include "content/content_check.h"
#include "content/story_reference_checks.h"
#include "support/test_env.h"

namespace xianlu::content_check {
namespace {

// Each case pairs a card with the verdict expected of unvouched_references. Only whether the fault
// list is empty is compared, so a case shows that a card is refused or let through, not which word
// or tag decided it. Most ungated cards have a gated twin with the same text, so the tag is the
// only thing that differs between them.
TEST(StoryReferences, ACardNamingSomeoneUnmetWithoutTheGateFails) {
  struct Case {
    const char* what;
    Json card;
    bool faulty;
  };
  Json gated = card_saying("你的徒弟从山下回来，带回一封信。");
  gated["requires_tags"] = Json::array({"开山收徒"});
  Json presupposed = card_saying("你的道侣在院里晒药。");
  presupposed["presupposes"] = Json::array({"道侣同修"});
  // The apprentice is named only in the option's result, and the same option's effects add 收徒传艺.
  // vouched_tags collects tag_add entries from every choice's effects, so the card vouches for
  // itself and needs no gate.
  Json introduces = card_saying("那孩子跪在你面前，说要拜师。");
  introduces["choices"][0]["result_text"] = "从此你的徒弟就多了一个。";
  introduces["choices"][0]["effects"] = Json::array({Json{{"type", "tag_add"}, {"tag", "收徒传艺"}}});
  // A tag vouches only for the fact whose row lists it. 开山收徒 lets the apprentice card above
  // through, but says nothing of a child.
  Json wrong_gate = card_saying("你的孩子在门外喊你。");
  wrong_gate["requires_tags"] = Json::array({"开山收徒"});
  // The card's own text names no one. The son appears only inside choices, so this case holds
  // story_texts_of to walking nested options, and the 守陵人家 gate must not pass for an introduction.
  Json son_in_result = card_saying("你守了一辈子的陵。");
  son_in_result["choices"][0]["result_text"] = "你的儿子接过了油壶。";
  son_in_result["requires_tags"] = Json::array({"守陵人家"});
  Json slain_gated = card_saying("她的父亲是多年前死在你剑下的一个魔修。");
  slain_gated["requires_tags"] = Json::array({"手刃魔修"});
  // A name for slaying beasts and ghosts is no demon cultivator's death.
  Json slain_beasts = card_saying("她的父亲是多年前死在你剑下的一个魔修。");
  slain_beasts["requires_tags"] = Json::array({"斩妖伏魔"});
  Json swindler_gated = card_saying("当年卷走你钱袋的那个说书人，他的孙子登门赔礼。");
  swindler_gated["requires_tags"] = Json::array({"同路人行骗"});
  Json rescued_gated = card_saying("他是当年你救下的那个人的家里人，背来一口木箱。");
  rescued_gated["requires_tags"] = Json::array({"救人一命"});
  Json brother_gated = card_saying("你弟弟又赌输了。");
  brother_gated["requires_tags"] = Json::array({"家有小弟"});
  // A companion lost is not one ever bonded: a loss at the vow left no tea to remember.
  Json tea_after_loss = card_saying("是{spouse_name}当年最爱泡的那一种。");
  // A loss tag vouches only for a fact that has it as its gone tag. This case expects a fault, so
  // the row that carries the tea wording must not have 永失道侣 there, or the card would pass on the
  // loss alone.
  tea_after_loss["requires_tags"] = Json::array({"永失道侣"});
  Json tea_after_bond = card_saying("是{spouse_name}当年最爱泡的那一种。");
  tea_after_bond["requires_tags"] = Json::array({"永失道侣", "曾结道侣"});
  const Case cases[] = {
      {"named without a gate", card_saying("你的徒弟从山下回来，带回一封信。"), true},
      {"an old swindler's grandson, no swindle met", card_saying("当年卷走你钱袋的那个说书人，他的孙子登门赔礼。"), true},
      {"an old swindler's grandson behind the swindle", swindler_gated, false},
      {"a rescued one's kin, no rescue made", card_saying("他是当年你救下的那个人的家里人，背来一口木箱。"), true},
      {"a rescued one's kin behind the rescue", rescued_gated, false},
      {"a slain demon's kin, no killing shown", card_saying("她的父亲是多年前死在你剑下的一个魔修。"), true},
      {"a slain demon's kin behind the killing", slain_gated, false},
      {"a slain demon's kin behind a name for slaying beasts", slain_beasts, true},
      {"gated on the introducing tag", gated, false},
      {"presupposed", presupposed, false},
      {"introduced by the card itself", introduces, false},
      {"gated on a tag that introduces someone else", wrong_gate, true},
      {"names nobody", card_saying("山下的集市散了。"), false},
      {"a son in an option's result, no gate", son_in_result, true},
      {"a brother in debt, no brother met", card_saying("你弟弟又赌输了。"), true},
      {"a brother in debt behind the one that brings him in", brother_gated, false},
      {"a lost companion's tea behind the loss alone", tea_after_loss, true},
      {"a lost companion's tea behind the bond", tea_after_bond, false},
  };
  for (const Case& c : cases) EXPECT_EQ(!unvouched_references(c.card).empty(), c.faulty) << c.what;
}

// Faults from all files are gathered before the single expectation, so one run reports every card
// to mend instead of stopping at the first. The index is kept because label_of takes it along with
// the card.
TEST(StoryReferences, EveryShippedCardNamesOnlyPeopleItsGateBringsIn) {
  Faults faults;
  for (const EventFile& f : load_event_files({}, "")) {
    const Json& events = events_of(f);
    for (std::size_t i = 0; i < events.size(); ++i)
      for (const std::string& what : unvouched_references(events[i])) faults.add(f.name, label_of(events[i], i), what);
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(StoryReferences, SomeoneTheLifeCanLoseActsOnlyOnCardsKeptFromAfterTheLoss) {
  struct Case {
    const char* what;
    Json card;
    // Passed in by the caller, because unguarded_lost_people does not work out from the card
    // whether it follows another. When true, the check returns no faults at all, whatever the card
    // says.
    bool follow_up;
    bool faulty;
  };
  Json excluded = card_saying("老观主把你叫到跟前，问你功课。");
  excluded["exclude_tags"] = Json::array({"老观主仙去"});
  // Adding 老观主仙去 in an option puts that tag among the vouched ones, which the check accepts as
  // being written for the loss. No exclude gate is needed on the card where he goes.
  Json dying = card_saying("老观主临终前把你叫到床前。");
  dying["choices"][0]["effects"] = Json::array({Json{{"type", "tag_add"}, {"tag", "老观主仙去"}}});
  Json bond = card_saying("{spouse_name}替你添了一盏灯。");
  bond["requires_tags"] = Json::array({"道侣同修"});
  // 成家立业 is neither the loss tag nor the tag of the living bond, the only two gates that excuse an
  // acting companion here. A life keeps it after the companion is gone, so the card must fail.
  Json family_only = card_saying("今天是你和你的道侣结为道侣的日子。");
  family_only["requires_tags"] = Json::array({"成家立业"});
  // No tag gate at all: the card passes only because its lane is listed in BOND_HELD_LANES. That
  // excuse covers only facts with a back tag, so a lane alone would not excuse a person whose row
  // has none.
  Json echo = card_saying("{spouse_name}搬了两只竹凳到檐下。");
  echo["lane"] = "echo";
  // A doom card is armed while the bond holds and comes up later: it carries the bond's own gate.
  Json doom = card_saying("审到第七天，{spouse_name}洗清了罪名。");
  doom["lane"] = "doom";
  // A copy, so the ungated doom card stays as it is for the faulty case.
  Json doom_gated = doom;
  doom_gated["requires_tags"] = Json::array({"道侣同修"});
  Json remembered = card_saying("旧信的字迹是{spouse_name}的，墨色已经淡了。");
  // Presupposing 青梅之约 shows that the two have met, not that she still lives. Being introduced
  // answers unvouched_references; this check wants the loss excluded as well, as the next card
  // does.
  Json sweetheart = card_saying("你想起那个约。那个人如今应当已经老了。");
  sweetheart["presupposes"] = Json::array({"青梅之约"});
  Json sweetheart_kept = sweetheart;
  sweetheart_kept["exclude_tags"] = Json::array({"青梅已逝"});
  remembered["requires_tags"] = Json::array({"永失道侣"});
  const Case cases[] = {
      {"the abbot alive with no gate", card_saying("老观主把你叫到跟前，问你功课。"), false, true},
      {"the abbot behind the exclude gate", excluded, false, false},
      {"the card where he goes", dying, false, false},
      {"a follow-up", card_saying("老观主把你叫到跟前，问你功课。"), true, false},
      {"the companion behind the living bond", bond, false, false},
      {"the companion behind a gate the loss leaves standing", family_only, false, true},
      {"a lane shown only while the bond holds", echo, false, false},
      {"a doom card with no gate of its own", doom, false, true},
      {"a doom card behind the living bond", doom_gated, false, false},
      {"remembered after the loss", remembered, false, false},
      {"the sweetheart with no gate on her death", sweetheart, false, true},
      {"the sweetheart behind the exclude gate", sweetheart_kept, false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(!unguarded_lost_people(c.card, c.follow_up).empty(), c.faulty) << c.what;

  // A shipped card whose id is in this set is passed as a follow-up and skips the check wholly. An
  // id in the set by mistake would therefore hide that card's faults.
  const std::set<std::string> followed = shipped_chain_targets();
  Faults faults;
  for (const EventFile& f : load_event_files({}, "")) {
    const Json& events = events_of(f);
    for (std::size_t i = 0; i < events.size(); ++i)
      for (const std::string& what : unguarded_lost_people(events[i], followed.count(json::get_string(events[i], "id")) > 0))
        faults.add(f.name, label_of(events[i], i), what);
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// The faults a card can hold against the life's fact record, each shown by a
// small file: a thing named that nothing brought in, the dead acting, a loss
// told but not recorded, a scene family met twice; and the same cards mended.
std::vector<std::string> fact_faults(const Json& card) {
  std::vector<std::string> out;
  // These three checks share one signature, so they can be run through a list of function
  // pointers. Each returned list is a temporary that lives until its inner loop ends, so its
  // strings can be moved out.
  for (auto* check : {&unvouched_references, &unrecorded_losses, &unkept_scene_family})
    for (std::string& f : check(card)) out.push_back(std::move(f));
  // Called apart because it takes a second argument. It must be false here: with true the check
  // returns nothing, and a sound card would pass without being looked at.
  for (std::string& f : unguarded_lost_people(card, false)) out.push_back(std::move(f));
  return out;
}

TEST(StoryFacts, TheFixturesShowEachFaultAndItsMend) {
  const JsonRead faulty = read_json_file(test::fixtures_dir() / "story_facts" / "faulty_cards.json");
  const JsonRead sound = read_json_file(test::fixtures_dir() / "story_facts" / "sound_cards.json");
  // The reads are asserted rather than expected, so a fixture that cannot be read ends the test
  // here instead of leaving the loops to run over a value that was never loaded.
  ASSERT_EQ(faulty.status, ReadStatus::ok);
  ASSERT_EQ(sound.status, ReadStatus::ok);
  // Maps a faulty card's "_fault" to the check that must catch it. The lambda captures nothing, so
  // it converts to the same plain function pointer as the others while fixing follow_up to false.
  // A new kind of fixture needs a row here, since at() throws on a key it does not find.
  const std::map<std::string, std::vector<std::string> (*)(const Json&)> by_kind = {
      {"names", &unvouched_references},
      {"acts", [](const Json& e) { return unguarded_lost_people(e, false); }},
      {"unrecorded", &unrecorded_losses},
      {"family", &unkept_scene_family}};
  // A faulty card has to fail only the check of its own kind and may trip others too. A sound card
  // below is held to all four through fact_faults.
  for (const Json& card : json::array_ref(faulty.value, "events")) {
    const std::string kind = json::get_string(card, "_fault");
    SCOPED_TRACE(json::get_string(card, "id"));
    EXPECT_FALSE(by_kind.at(kind)(card).empty()) << kind;
  }
  for (const Json& card : json::array_ref(sound.value, "events")) {
    const std::vector<std::string> faults = fact_faults(card);
    EXPECT_TRUE(faults.empty()) << json::get_string(card, "id") << ": " << (faults.empty() ? "" : faults.front());
  }
}

// The made-up cards for these two checks are in the fixtures test above; this one holds the
// shipped cards to them.
TEST(StoryFacts, EveryShippedCardRecordsTheLossesItTellsAndDealsItsSceneOnce) {
  Faults faults;
  for (const EventFile& f : load_event_files({}, "")) {
    const Json& events = events_of(f);
    for (std::size_t i = 0; i < events.size(); ++i) {
      for (const std::string& what : unrecorded_losses(events[i])) faults.add(f.name, label_of(events[i], i), what);
      for (const std::string& what : unkept_scene_family(events[i])) faults.add(f.name, label_of(events[i], i), what);
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(StoryFacts, ALossRecordedTakesAwayTheTagOfTheOneBeingThere) {
  struct Case {
    const char* what;
    Json card;
    bool faulty;
  };
  const Json lost = Json{{"type", "tag_add"}, {"tag", "永失道侣"}};
  const Json unbound = Json{{"type", "tag_remove"}, {"tag", "道侣同修"}};
  // Builds a card gated on 道侣同修 with the given option as its only choice. The gate matters:
  // kept_after_loss passes over a fact unless the card's own gates hold its back tag, so without
  // it no case here could be faulty.
  const auto shielding = [](Json option) {
    Json card = card_saying("道侣渡元婴雷劫，第九道雷在云层里翻滚。");
    card["requires_tags"] = Json::array({"道侣同修"});
    card["choices"] = Json::array({option});
    return card;
  };
  // This option records the loss and removes nothing, yet is sound. The card has no gate on the
  // bond, so there is no standing tag to take away.
  Json vow = card_saying("{spouse_name}托人捎来一封信：别来了。");
  vow["choices"][0]["effects"] = Json::array({lost});
  // Effects and fail_effects are judged apart, and the removal must stand in the same list as the
  // loss. The order within the list does not matter.
  const Case cases[] = {
      {"a failed shield that keeps the bond",
       shielding(Json{{"text", "布阵"}, {"fail_effects", Json::array({lost})}}), true},
      {"a failed shield that ends the bond",
       shielding(Json{{"text", "布阵"}, {"fail_effects", Json::array({lost, unbound})}}), false},
      {"a loss on the option's own road that keeps the bond", shielding(Json{{"text", "冲进去"}, {"effects", Json::array({lost})}}),
       true},
      {"a loss at the vow, before any bond", vow, false},
  };
  for (const Case& c : cases) EXPECT_EQ(!kept_after_loss(c.card).empty(), c.faulty) << c.what;

  Faults faults;
  for (const EventFile& f : load_event_files({}, "")) {
    const Json& events = events_of(f);
    for (std::size_t i = 0; i < events.size(); ++i)
      for (const std::string& what : kept_after_loss(events[i])) faults.add(f.name, label_of(events[i], i), what);
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// One card is carried through three states, so the order of these lines counts. With no "gender"
// the gate does not equal the sex the word fits, "female" is still the wrong one, and only "male"
// matches.
TEST(StoryReferences, WordsOfOneSexStandBehindThatSexsGate) {
  Json rite = card_saying("按乡里的规矩，这一年要剃去额发，换上大人的衣裳。");
  EXPECT_FALSE(ungated_gender_words(rite).empty()) << "no gate";
  rite["gender"] = "female";
  EXPECT_FALSE(ungated_gender_words(rite).empty()) << "the other sex's gate";
  rite["gender"] = "male";
  EXPECT_TRUE(ungated_gender_words(rite).empty());

  Faults faults;
  for (const EventFile& f : load_event_files({}, "")) {
    const Json& events = events_of(f);
    for (std::size_t i = 0; i < events.size(); ++i)
      for (const std::string& what : ungated_gender_words(events[i])) faults.add(f.name, label_of(events[i], i), what);
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu::content_check
