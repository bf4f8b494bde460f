// The ascension report, the tribulation's chance and outcome, the tribulation
// endings and the tribulation card.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "core/format.h"
#include "core/random.h"
#include "core/text.h"
#include "core/text_variant.h"
#include "event/upper/tribulation_event.h"
#include "endings/late_game_definitions.h"
#include "endings/late_game_trigger_endings.h"

namespace xianlu {
namespace {

using namespace LateGameDefinitions;

// Pins the rules of the final tribulation with two small fixtures: a mortal of realm 0 with low
// stats, and a top-realm copy that differs only in realm, age and tags. The tests follow the data
// in order: character to eight-dimension report, report to review lines, guarantee and chance,
// then outcome, ending text and card. Many expected scores, labels and reasons rest on the
// mortal's exact stats, so changing one value here moves results across the tests. Rolls come from
// the global generator and wordings from TextVariantRng, so a test that depends on a draw seeds or
// reads them right beside the call.
Json mortal() {
  return Json{{"name", "林清远"},
              {"age", 16},
              {"realm", 0},
              {"stats", {{"inner_demon", 5}, {"fortune", 5}, {"combat_power", 2}, {"cultivation", 0}}},
              {"tags", Json::array()},
              {"talent_rank", "blue"},
              {"talent_type", "aptitude"}};
}

// The stats stay the mortal's (fortune 5, combat power 2), so a life built here still lacks
// resources and fails with resource_missing unless a test raises them.
Json top_realm(Json tags = Json::array()) {
  Json c = mortal();
  c["realm"] = 5;
  c["age"] = 300;
  c["tags"] = std::move(tags);
  return c;
}

// Indexing a const Json cannot insert a key, so `d` must name a dimension the report holds.
int dim(const Json& report, const char* d) { return static_cast<int>(report["dimensions"][d].get<std::int64_t>()); }

// A seed whose first draw lands at or above `floor`, so a roll below it fails.
std::uint64_t failing_seed(double floor) {
  // The loop has no upper bound and ends only when a draw reaches `floor`. It leaves the global
  // generator one draw past the seed, so callers must seed again with the returned value before
  // the roll under test.
  for (std::uint64_t s = 1;; ++s) {
    seed_global_rng(s);
    if (global_rng().real() >= floor) return s;
  }
}

TEST(AscensionReport, ANewMortalIsStrongOnlyInTheDaoHeart) {
  // The total of 4 equals the dao heart alone, so the other seven dimensions add up to zero. Both
  // lists are compared as arrays, which pins their order as well as their content.
  const Json r = build_ascension_report(mortal());
  EXPECT_EQ(r["score"], 4);
  EXPECT_EQ(dim(r, "dao_heart"), 4);
  EXPECT_EQ(r["state"], "unavailable");
  EXPECT_EQ(r["weaknesses"], Json::array({"realm", "karma", "resource", "inheritance", "tribulation", "fate", "legacy"}));
  EXPECT_EQ(r["failure_reasons"],
            Json::array({"realm_not_enough", "karma_uncleared", "resource_missing", "inheritance_incomplete",
                         "tribulation_unprepared", "fate_burden", "legacy_empty"}));
}

TEST(AscensionReport, BandsAndCaps) {
  struct Case {
    const char* what;
    std::int64_t demon;
    bool demon_path;
    int heart;
  };
  // The bands include their upper edge: 12 still scores 4 and 13 drops to 3, 45 still scores 1 and
  // 46 falls to -1. The demon-path tag does not soften the step past 45, since 46 gives -1 with or
  // without it.
  for (const Case& c : {Case{"12", 12, false, 4}, Case{"13", 13, false, 3}, Case{"45", 45, false, 1},
                        Case{"46", 46, false, -1}, Case{"demon 40", 40, true, 2}, Case{"demon 46", 46, true, -1}}) {
    SCOPED_TRACE(c.what);
    Json ch = mortal();
    ch["stats"]["inner_demon"] = c.demon;
    if (c.demon_path) ch["tags"] = Json::array({"魔道中人"});
    EXPECT_EQ(_dimension_score(ch, "dao_heart"), c.heart);
  }
  // Fortune reference of realm 0 is 20: 15 is exactly 0.75, 21 is exactly 1.05.
  for (auto [fortune, points] : {std::pair{15, 2}, std::pair{21, 3}, std::pair{10, 0}}) {
    Json ch = mortal();
    ch["stats"]["fortune"] = fortune;
    // Fortune 10 is a ratio of 10 / 20 = 0.5 and earns nothing.
    EXPECT_EQ(_dimension_score(ch, "resource"), points) << fortune;
  }
  Json rich = mortal();
  rich["possessions"] = Json::array({{{"rarity", "purple"}}, {{"rarity", "red"}}, {{"rarity", "pink"}},
                                     {{"rarity", "orange"}}, {{"rarity", "purple"}}, "junk", {{"rarity", "blue"}}});
  // Two purples, a red, a pink and an orange make five. The blue item is not counted, and the bare
  // string is passed over instead of failing the count.
  EXPECT_EQ(_high_rarity_possession_count(rich), 5);
  // The count is not the score: five items are worth 2 points here.
  EXPECT_EQ(_dimension_score(rich, "resource"), 2);

  Json tagged = mortal();
  tagged["tags"] = Json::array({"道心坚定", "道心澄明", "道心稳固", "静心破疑", "看淡生死",
                                "情债未了", "截留遗愿", "避债修行", "家族旧债"});
  EXPECT_EQ(_dimension_score(tagged, "dao_heart"), 6);  // 4 + 4, clamped
  EXPECT_EQ(_dimension_score(tagged, "karma"), -2);     // -3, clamped to -2
  // The last argument is the cap, and both calls reach it. The negative list also yields a
  // positive 3, so the minus sign of the karma score is applied outside this helper.
  EXPECT_EQ(_tag_score(tagged["tags"], NEGATIVE_TAGS("karma"), 1, 3), 3);
  EXPECT_EQ(_tag_score(tagged["tags"], POSITIVE_TAGS("dao_heart"), 1, 4), 4);

  Json founder = top_realm(Json::array({"魔宗开派", "执掌魔域", "万魂之主", "宗门弟子", "声名初起", "承道之重", "归山传道"}));
  // Seven tags on a top-realm life still leave the legacy at 6, the same ceiling the dao heart met
  // above.
  EXPECT_EQ(_dimension_score(founder, "legacy"), 6);
}

TEST(AscensionReport, TopRealmStates) {
  Json ch = top_realm();
  ch["stats"]["inner_demon"] = 60;  // dao heart -1
  ch["terminal_state"] = "resolved";
  // The heart score is the same in this check and the next; only the stored terminal state turns
  // blocked into ready.
  EXPECT_EQ(build_ascension_report(ch)["state"], "blocked");
  ch["terminal_state"] = "pending";
  EXPECT_EQ(build_ascension_report(ch)["state"], "ready");
  // This character has no stats, tags or age, so the report must cope with absent fields.
  EXPECT_EQ(build_ascension_report(Json{{"realm", 4}})["state"], "seeking");
}

TEST(AscensionReview, LinesBlockAndWeakLabels) {
  const auto lines = tribulation_review_lines(mortal());
  // The review has six lines although the report scores eight dimensions. Other tests read rows by
  // position, with the legacy at index 4 and the foundation at index 5.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "道心：心如磐石");
  EXPECT_EQ(lines[1], "因果：因果缠身——了结旧债，雷下方安");
  EXPECT_EQ(lines[5], "根基：单薄");
  const std::string block = tribulation_review_block(mortal());
  EXPECT_TRUE(text::starts_with(block, "（劫考八维——道心：心如磐石。因果："));
  EXPECT_TRUE(text::ends_with(block, "根基：单薄。）"));
  // Only four labels come back, while the same mortal has seven weaknesses in its report, so the
  // two lists cannot stand in for each other.
  EXPECT_EQ(tribulation_weak_dimension_labels(mortal()), (std::vector<std::string>{"因果", "劫资", "对劫", "道统"}));
  // A repeated reason is told once, and a reason without a label passes through as its own key.
  EXPECT_EQ(reason_labels(Json::array({"karma_uncleared", "odd_reason", "karma_uncleared"})),
            (std::vector<std::string>{"红尘因果还有未了的旧账", "odd_reason"}));
  // The threshold is inclusive: the mortal's dao heart of 4 matches a demand for 4. An empty name
  // fails even with a demand of 0, so an unknown dimension is not treated as a score of zero.
  EXPECT_TRUE(ascension_dimension_matches(mortal(), "dao_heart", 4));
  EXPECT_FALSE(ascension_dimension_matches(mortal(), "", 0));
  EXPECT_FALSE(ascension_dimension_matches(mortal(), "nonsense", 1));
}

// The legacy row reads the disciples the cards record (their tags weigh nothing
// in the score): a master of disciples is never told it leaves no one behind.
TEST(AscensionReview, TheLegacyRowReadsTheDisciplesTaken) {
  struct Case {
    const char* what;
    Json tags;
    const char* row;
    bool weak;
  };
  const Case cases[] = {
      {"hidden and cut off, no disciple", Json::array({"隐姓埋名", "斩断乡土"}), "道统：身后无继——传灯收徒，留道人间", true},
      {"hidden and cut off, a peak of disciples", Json::array({"隐姓埋名", "斩断乡土", "开山收徒"}), "道统：道统有继", false},
      {"hidden and cut off, one disciple taken", Json::array({"隐姓埋名", "斩断乡土", "收徒传艺"}), "道统：道统有继", false},
      {"a plain top realm", Json::array(), "道统：名声在外", false},
  };
  // The baseline carries the same two tags as the disciple cases but no disciple, so any
  // difference in score would come from the disciple tag alone.
  const Json plain = build_ascension_report(top_realm(Json::array({"隐姓埋名", "斩断乡土"})));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json life = top_realm(c.tags);
    EXPECT_EQ(tribulation_review_lines(life)[4], c.row);
    const std::vector<std::string> weak = tribulation_weak_dimension_labels(life);
    EXPECT_EQ(std::find(weak.begin(), weak.end(), "道统") != weak.end(), c.weak);
    // Three tags mark the cases that add a disciple to the baseline pair. A new case with three
    // tags of another kind would enter this comparison too.
    if (c.tags.size() == 3) {
      const Json report = build_ascension_report(life);
      EXPECT_EQ(report["score"], plain["score"]) << "the disciples move no score";
      EXPECT_EQ(report["dimensions"], plain["dimensions"]);
    }
  }
}

// The card's review, read from one report, says what the three lines say apart.
TEST(AscensionReview, OneReportGivesTheBlockAndTheGuaranteeOrTheGap) {
  // Collects the positive tags of every dimension and holds back one, the finished preparation.
  // `strong` and `ready` then differ by that single tag, which isolates its effect on the
  // guarantee.
  Json strong = top_realm();
  for (const std::string_view d : ASCENSION_DIMENSIONS)
    for (const std::string_view tag : POSITIVE_TAGS(d))
      if (tag != "渡劫准备完毕") strong["tags"].push_back(std::string(tag));
  // This replaces the whole stats object, so every stat a rule reads has to be listed again here.
  strong["stats"] = {{"inner_demon", 0}, {"fortune", 100000}, {"combat_power", 100000}, {"cultivation", 100000}};
  strong["talent_rank"] = "pink";
  Json ready = strong;
  ready["tags"].push_back("渡劫准备完毕");
  // The assertions stop the test early if the fixtures no longer sit on opposite sides of the
  // guarantee; the text comparisons below would mean little then.
  ASSERT_TRUE(tribulation_guarantee_qualified(ready));
  ASSERT_FALSE(tribulation_guarantee_qualified(strong));
  Json thin = top_realm(Json::array({"渡劫准备"}));
  thin["stats"]["inner_demon"] = 60;
  for (const Json& life : {mortal(), thin, strong, ready}) {
    const TribulationReview review = tribulation_review(life);
    EXPECT_EQ(review.block, tribulation_review_block(life)) << life.dump();
    EXPECT_EQ(review.guarantee, tribulation_guarantee_line(life)) << life.dump();
    EXPECT_EQ(review.gap, tribulation_guarantee_gap_line(life)) << life.dump();
    // Comparing the two empty() results for inequality demands that exactly one line is filled,
    // which also rules out both being blank.
    EXPECT_NE(review.guarantee.empty(), review.gap.empty()) << "one of the two lines, never both";
  }
  EXPECT_EQ(tribulation_review(strong).gap, TRIBULATION_GAP_ONLY_PREP_TEXT);
  EXPECT_EQ(tribulation_review(ready).guarantee, TRIBULATION_GUARANTEE_TEXT);
}

TEST(TribulationChance, ClampsAndMethodTerms) {
  // The reports are written by hand so that score, dao heart and karma are fixed apart from the
  // character. The weakest input lands on the floor of 0.1 and the strongest on the ceiling of
  // 0.85.
  Json weak_report = {{"score", 0}, {"dimensions", {{"dao_heart", 0}, {"karma", 0}}}};
  EXPECT_DOUBLE_EQ(_tribulation_chance(mortal(), "steady", weak_report), 0.1);
  Json strong_report = {{"score", 48}, {"dimensions", {{"dao_heart", 6}, {"karma", 6}}}};
  EXPECT_DOUBLE_EQ(_tribulation_chance(top_realm(Json::array({"渡劫准备完毕"})), "steady", strong_report), 0.85);

  Json neutral = {{"score", 0}, {"dimensions", {{"dao_heart", 3}, {"karma", 3}}}};
  Json ch = mortal();
  ch["possessions"] = Json::array({{{"rarity", "purple"}, {"type", "pill"}}});
  // Swapping this purple pill for the untyped blue item below lowers the raw chance from 0.16 to
  // 0.05, a drop of 0.11, of which the floor lets only 0.06 show.
  EXPECT_NEAR(_tribulation_chance(ch, "artifact", neutral), 0.16, 1e-9);
  ch["possessions"] = Json::array({{{"rarity", "blue"}}});
  EXPECT_NEAR(_tribulation_chance(ch, "artifact", neutral), 0.1, 1e-9);  // 0.05 floored
  ch["stats"]["fortune"] = 15;  // ratio 0.75
  EXPECT_NEAR(_tribulation_chance(ch, "ascension_gap", neutral), 0.18, 1e-9);
  // Holding both preparation tags brings the larger bonus of 0.1 and not the two added together.
  ch["tags"] = Json::array({"渡劫准备", "渡劫准备完毕"});
  EXPECT_NEAR(_tribulation_chance(ch, "stay", neutral), 0.2, 1e-9);  // 0.1, not 0.16
  // The extra delta is added before the clamp: 0.2 - 0.5 = -0.3, which the floor lifts to 0.1.
  EXPECT_NEAR(_tribulation_chance(ch, "stay", neutral, -0.5), 0.1, 1e-9);
  // Surrounding blanks are ignored in a method name. The second name is an ending type elsewhere,
  // not a method a player can choose.
  EXPECT_TRUE(is_valid_terminal_method("  steady "));
  EXPECT_FALSE(is_valid_terminal_method("xu_departure"));
}

TEST(TribulationOutcome, StayGuaranteeAndFailureRows) {
  // Staying is a choice and not a failed roll, so the chance is 0 and no reasons are listed, even
  // though this life is short of resources.
  const Json stay = get_tribulation_outcome(top_realm(), "stay");
  EXPECT_EQ(stay["ending_type"], "legacy_chosen");
  EXPECT_EQ(stay["chance"], 0.0);
  EXPECT_TRUE(stay["voluntary"].get<bool>());
  EXPECT_TRUE(stay["failure_reasons"].empty());

  Json demon30 = top_realm();
  demon30["stats"]["inner_demon"] = 30;
  // A first draw of 0.85 or more fails against the highest chance there is, so success here can
  // only come from the guarantee flag. Inner demon 30 then colours the kind of ascension.
  seed_global_rng(failing_seed(0.85));
  const Json guaranteed = get_tribulation_outcome(demon30, "steady", -1.0, true);
  EXPECT_TRUE(guaranteed["success"].get<bool>());
  EXPECT_EQ(guaranteed["ending_type"], "heart_demon_ascension");

  Json fallen = top_realm();
  fallen["stats"]["inner_demon"] = 46;
  // The delta of -1.0 pushes the chance down to its floor of 0.1, so a first draw of at least 0.1
  // is sure to fail. The remaining failure cases use the same pairing.
  seed_global_rng(failing_seed(0.1));
  const Json heart = get_tribulation_outcome(fallen, "steady", -1.0);
  EXPECT_FALSE(heart["success"].get<bool>());
  EXPECT_EQ(heart["ending_type"], "heart_tribulation_failed");
  // The reasons depend on the ending: resource_missing is left out here, though the same fortune
  // of 5 brings it up in the plain failure at the end of this test.
  EXPECT_EQ(heart["failure_reasons"], Json::array({"dao_heart_unstable", "tribulation_unprepared"}));

  // Karma and dao heart sound, prepared, a legacy of 3 and a low score.
  Json seated = top_realm(Json::array({"渡劫准备", "清白因果", "宗门弟子"}));
  seated["stats"]["inner_demon"] = 45;  // dao heart 1, but 45 is a heart failure
  // Each outcome consumes draws, so the generator is seeded anew before every call.
  seed_global_rng(failing_seed(0.1));
  const Json at45 = get_tribulation_outcome(seated, "steady", -1.0);
  EXPECT_EQ(at45["ending_type"], "heart_tribulation_failed");
  EXPECT_EQ(at45["failure_reasons"], Json::array({"dao_heart_unstable"}));
  // At 40 the heart no longer decides the failure, which lets the legacy come into play.
  seated["stats"]["inner_demon"] = 40;
  seated["tags"].push_back("声名初起");
  // Guards the fixture: the score must stay under 18 for the case to be the low-score one
  // described above. A change in tag weights stops the test here instead of showing up as a
  // puzzling ending.
  ASSERT_LT(build_ascension_report(seated)["score"].get<int>(), 18);
  seed_global_rng(failing_seed(0.1));
  EXPECT_EQ(get_tribulation_outcome(seated, "steady", -1.0)["ending_type"], "legacy_seated");
  // The demon-path tag alone closes the seated legacy to this life, and the failure falls through
  // to the plain ending.
  seated["tags"].push_back("魔道中人");
  seed_global_rng(failing_seed(0.1));
  const Json plain = get_tribulation_outcome(seated, "steady", -1.0);
  EXPECT_EQ(plain["ending_type"], "tribulation_failed");
  EXPECT_EQ(plain["failure_reasons"], Json::array({"resource_missing"}));
}

TEST(TribulationOutcome, DemonRouteAndGuaranteeLines) {
  // The first tag decides the route even beside the mark of a founded demon sect.
  EXPECT_EQ(demon_attain_route(Json::array({"道心未泯", "魔宗开派"})), "demon_death");
  EXPECT_EQ(demon_attain_route(Json::array({"万魂之主"})), "demonic_path_bound");
  EXPECT_EQ(demon_attain_route(Json::array()), "spirit_lifespan_end");

  const std::string gap = tribulation_guarantee_gap_line(mortal());
  // The gap line names two dimensions, although the mortal has four weak labels.
  EXPECT_EQ(gap, "（距周全尚差：因果、劫资——渡劫准备也未毕。）");
  EXPECT_EQ(tribulation_guarantee_line(mortal()), "");
}

TEST(TribulationEnding, TitlesPromotionAndLists) {
  TextVariantRng::reset_for_tests();
  // An outcome without an ending type is told as a plain failure, and the result holds type, title
  // and text only.
  const Json none = build_tribulation_ending(mortal(), Json::object());
  EXPECT_EQ(none["type"], "tribulation_failed");
  EXPECT_EQ(none["title"], "天门不纳");
  EXPECT_EQ(none.size(), 3u);

  // The companion tag promotes a plain ascension to the shared one, so the returned type can
  // differ from the type passed in.
  const Json spouse = build_tribulation_ending(top_realm(Json::array({"道侣同修"})), Json{{"ending_type", "ascended"}});
  EXPECT_EQ(spouse["type"], "spouse_ascended");
  EXPECT_EQ(spouse["title"], "携手飞升");

  // The richer wordings begin at a score of 14.
  for (auto [score, rich] : {std::pair{14, true}, std::pair{13, false}}) {
    const Json xu = build_tribulation_ending(mortal(), Json{{"ending_type", "xu_departure"}, {"score", score}});
    const auto& list = rich ? TRIBULATION_XU_DEPARTURE_RICH() : TRIBULATION_XU_DEPARTURE_PLAIN();
    // last_roll() is the draw the builder has just made, so it must be read before another variant
    // is drawn. The empty last argument shows that this ending carries no review.
    EXPECT_EQ(xu["text"], tfmt(list[static_cast<std::size_t>(TextVariantRng::last_roll())], "林清远", ""))
        << score;
  }

  // Reasons: three labels at most, each once; the weak-dimension note after the review.
  const Json failed = build_tribulation_ending(
      mortal(), Json{{"ending_type", "tribulation_failed"},
                     {"failure_reasons", Json::array({"karma_uncleared", "fate_burden", "karma_uncleared",
                                                      "legacy_empty", "realm_not_enough"})}});
  const std::string text = failed["text"];
  // Five reasons go in. The second karma entry is dropped, so karma, fate and legacy fill the
  // three places and the realm is left out.
  EXPECT_TRUE(text::contains(text, "只是红尘因果还有未了的旧账，命里劫数压得太沉，身后的道统还没有回响。"));
  // The closing note names two weak dimensions, the first two of the mortal's four.
  EXPECT_TRUE(text::ends_with(text, "劫考照见短处：因果、劫资。"));

  const Json chosen = build_tribulation_ending(mortal(), Json{{"ending_type", "legacy_chosen"},
                                                              {"failure_reasons", Json::array({"karma_uncleared"})}});
  // A chosen legacy ignores the failure reasons even when the outcome supplies them.
  EXPECT_FALSE(text::contains(chosen["text"].get<std::string>(), "只是"));
  EXPECT_FALSE(text::contains(chosen["text"].get<std::string>(), "劫考"));

  // An unknown type is kept as given, while its title falls back to that of the plain failure.
  const Json odd = build_tribulation_ending(mortal(), Json{{"ending_type", "odd_type"}});
  EXPECT_EQ(odd["type"], "odd_type");
  EXPECT_EQ(odd["title"], "天门不纳");
}

TEST(TribulationEnding, LooseCultivatorSentenceFollowsTheDraw) {
  Json loose = top_realm(Json::array({"散修"}));
  const auto& pool = SANXIU_TRIBULATION_FLAVOR();
  // This relies on the ascension pair being the first entry of the pool.
  const auto& asc = pool[0].second;
  for (int i = 0; i < 20; ++i) {
    const Json r = build_tribulation_ending(loose, Json{{"ending_type", "ascended"}});
    // One roll picks both the wording and the sentence. Roll 4 gives group 1 and the second
    // sentence; roll 5 gives group 2, and 2 % 2 leads back to the first.
    const int group = TextVariantRng::last_roll() % 3;
    EXPECT_TRUE(text::ends_with(r["text"].get<std::string>(), std::string(asc[static_cast<std::size_t>(group % 2)])));
  }
  // A loose cultivator who founded a sect of his own, or opened a gate and took
  // disciples, is not told he has none.
  for (const char* own_gate : {"开宗立派", "开山收徒"}) {
    SCOPED_TRACE(own_gate);
    const Json founder = top_realm(Json::array({"散修", own_gate}));
    for (int i = 0; i < 6; ++i) {
      const std::string text = build_tribulation_ending(founder, Json{{"ending_type", "legacy_chosen"}})["text"];
      // The whole pool is searched, not just the pair for this ending, so a sentence from a wrong
      // key would be caught too.
      for (const auto& [key, pair] : pool)
        for (std::string_view sentence : pair) EXPECT_FALSE(text::contains(text, sentence)) << key;
    }
  }
}

// Every wording has its slots in the order the builder fills them, the review last.
TEST(TribulationEnding, EveryTemplateHasItsSlotsInOrder) {
  auto check = [](std::string_view type, const std::vector<std::string_view>& list, std::size_t count, int slots,
                  bool age) {
    EXPECT_EQ(list.size(), count) << type;
    for (auto t : list) {
      const std::string s(t);
      int n = 0;
      for (std::size_t p = s.find("%s"); p != std::string::npos; p = s.find("%s", p + 2)) ++n;
      EXPECT_EQ(n, slots) << s;
      EXPECT_TRUE(text::ends_with(s, "%s")) << s;
      // The first percent sign in a wording has to open a slot.
      EXPECT_EQ(s.find('%'), s.find("%s")) << s;
      if (age) {
        const auto first = s.find("%s");
        const auto second = s.find("%s", first + 2);
        // The character after the slot takes three bytes in UTF-8, so with the two of the slot the
        // substring is five bytes long.
        EXPECT_EQ(s.substr(second, 5), "%s岁") << s;
      }
      // Four slots are name, age, reason and review; three without an age are name, reason and
      // review. legacy_chosen also has three but is exempt from the rule that the last two stand
      // together.
      if (slots == 4 || (slots == 3 && !age && type != "legacy_chosen")) {
        EXPECT_TRUE(text::ends_with(s, "%s%s")) << s;  // reason right before review
      }
    }
  };
  std::size_t total = 0;
  // Each row gives the type, the number of wordings, the slots in each and whether the second slot
  // is an age. The counts add up to 100.
  const std::vector<std::tuple<std::string_view, std::size_t, int, bool>> expected = {
      {"ascended", 15, 4, true}, {"spouse_ascended", 8, 4, true}, {"heart_demon_ascension", 8, 2, false},
      {"demonic_ascension", 23, 2, false}, {"half_ascended", 9, 3, false}, {"legacy_chosen", 5, 3, false},
      {"legacy_seated", 5, 2, false}, {"karma_tribulation_failed", 11, 4, true},
      {"heart_tribulation_failed", 5, 4, true}, {"tribulation_failed", 11, 3, false}};
  for (const auto& [type, count, slots, age] : expected) {
    const std::vector<std::string_view>* list = nullptr;
    // `list` points into the table itself, so the table has to outlive this loop.
    for (const auto& [key, l] : TRIBULATION_ENDING_TEXTS())
      if (key == type) list = &l;
    ASSERT_NE(list, nullptr) << type;
    check(type, *list, count, slots, age);
    total += list->size();
  }
  check("heirs", TRIBULATION_HALF_ASCENDED_WITH_HEIRS(), 3, 3, false);
  check("karma_demon", TRIBULATION_KARMA_FAILED_DEMON(), 11, 4, true);
  check("xu_rich", TRIBULATION_XU_DEPARTURE_RICH(), 5, 2, false);
  check("xu_plain", TRIBULATION_XU_DEPARTURE_PLAIN(), 5, 2, false);
  check("xu_ascending", TRIBULATION_XU_ASCENDING(), 5, 2, false);
  // Adds the heirs' 3, the demon karma list's 11 and three xu lists of 5 each: 100 + 29 = 129.
  total += 3 + 11 + 15;
  EXPECT_EQ(total, 129u);
  EXPECT_EQ(SANXIU_TRIBULATION_FLAVOR().size(), 13u);
  // These sentences reach the ending text verbatim, so they may hold no format slot.
  for (const auto& [key, pair] : SANXIU_TRIBULATION_FLAVOR())
    for (auto s : pair) EXPECT_EQ(std::string(s).find('%'), std::string::npos) << key;
}

TEST(TribulationEnding, TriggerRouteWordsTheTwelveTypes) {
  // The route is a process-wide hook. It is cleared at the end so that later tests do not run with
  // it.
  set_tribulation_route(tribulation_trigger_route);
  const Json r = build_trigger_ending(top_realm(), "tribulation_failed");
  EXPECT_EQ(r["title"], "天门不纳");
  // A trigger passes only a type and no failure reasons, so the reason clause must be missing.
  EXPECT_FALSE(text::contains(r["text"].get<std::string>(), "只是"));
  set_tribulation_route(nullptr);
}

TEST(TribulationEnding, SixRealmResolution) {
  Json spent = top_realm();
  spent["stats"]["lifespan"] = 0;
  // A spent lifespan settles the matter whatever the method. The result key and the ending type
  // differ here, so a caller has to read the right one.
  const Json end = get_six_realm_terminal_resolution(spent, "steady");
  EXPECT_EQ(end["result_key"], "lifespan_end");
  EXPECT_EQ(end["ending_type"], "lifespan_exhausted");
  const Json stay = get_six_realm_terminal_resolution(top_realm(), "stay");
  EXPECT_EQ(stay["result_key"], "legacy_chosen");
  EXPECT_EQ(stay["method"], "stay");
}

TEST(TribulationCard, OptionsNotesAndXuCard) {
  const Json card = TribulationEvent::build_tribulation_card(top_realm(), 0.0, 2, 2, false);
  ASSERT_EQ(card["choices"].size(), 5u);
  for (const auto& c : card["choices"]) {
    // Staying is not rolled, so it is the one option without a rate hint.
    EXPECT_EQ(c.contains("breakthrough_rate_hint"), c["id"] != "stay") << c["id"];
    EXPECT_NE(c["id"], "delay");
  }
  const Json once = TribulationEvent::build_tribulation_card(top_realm(), 0.0, 0, 1, true);
  EXPECT_EQ(once["choices"].back()["id"], "delay");
  EXPECT_TRUE(once["choices"].back()["delay"].get<bool>());

  // No guarantee line: body, review block, pressure note; no empty paragraph.
  const std::string desc = card["description_template"];
  // Blank parts must be dropped before the paragraphs are joined; an empty guarantee line would
  // otherwise leave a run of newlines.
  EXPECT_EQ(desc.find("\n\n\n"), std::string::npos);
  EXPECT_EQ(text::split(desc, "\n\n").size(), 3u);
  const Json mighty = TribulationEvent::build_tribulation_card(top_realm(Json::array({"神威凛然"})), 0.0, 0, 2, true);
  const std::string m = mighty["description_template"];
  EXPECT_TRUE(text::contains(m, "散神之质"));
  EXPECT_FALSE(text::contains(m, "神威已立"));

  const Json xu = TribulationEvent::build_xu_terminal_card();
  EXPECT_EQ(xu["id"], TribulationEvent::XU_CARD_ID);
  ASSERT_EQ(xu["choices"].size(), 2u);
  // The first choice of this card shows a certain rate and not a clamped chance.
  EXPECT_EQ(xu["choices"][0]["breakthrough_rate_hint"]["rate"], 1.0);
}

}  // namespace
}  // namespace xianlu
