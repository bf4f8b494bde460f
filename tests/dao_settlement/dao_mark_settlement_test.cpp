// The Dao-mark settlement: the core, the mid-run call, the star-field mark,
// the toasts of the milestones passed, the sand under the cap and the
// compensation once per app version.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "archive/archive_support.h"
#include "core/content.h"
#include "core/log.h"
#include "core/random.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "progression/meta_progression_definitions.h"
#include "store/ending_archive_store.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;
using MPD = MetaProgressionDefinitions;

class DaoMarkSettlementTest : public test::ArchiveFixture {
 protected:
  std::vector<std::string> first_marks(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) {
      char id[16];
      std::snprintf(id, sizeof id, "mark_%02d", i);
      out.push_back(id);
    }
    return out;
  }
  Json settle(const Json& character, const Json& ending, bool grant_sand = false, bool mid_run = false) {
    return sm.dao_settlement().settle_dao_marks(sm.profile_store().get_user_profile(), character, ending, 1234, 0,
                                                grant_sand, mid_run);
  }
};

TEST_F(DaoMarkSettlementTest, AllLitAddsNothingButReturnsReachievedEpics) {
  light({"mark_01", "epic_sword", "epic_counter"});
  const Json before = sm.profile_store().get_dao_mark_profile();
  judge.end_ids = {"mark_01", "epic_sword", "epic_counter"};
  Json result = settle(character(), ending());
  EXPECT_EQ(result["earned"], Json::array());
  EXPECT_EQ(result["meta_unlocks"], Json::array());
  // The profile-counter mark is met by every life and is not revealed again.
  EXPECT_EQ(ids_of(result["achieved_epic"]), (std::vector<std::string>{"epic_sword"}));
  EXPECT_EQ(result["profile"]["dao_marks"]["nodes"], before["nodes"]);
  // The snapshot carries the profile's counters.
  ASSERT_FALSE(judge.snapshots.empty());
  EXPECT_TRUE(judge.snapshots.back().contains("profile_counters"));
}

// A judge with one row per mark it is told to light mid-run, the rows the
// settlement flags left unjudged.
class RowJudge : public test::FixtureJudge {
 public:
  using FixtureJudge::FixtureJudge;
  using DaoMarkJudge::evaluate_mid_run_in_place;
  mutable std::vector<std::vector<std::string>> asked;
  std::vector<unsigned char> mid_run_rows_of(const std::vector<std::string>& ids) const override {
    asked.push_back(ids);
    std::vector<unsigned char> rows(mid_ids.size(), 0);
    for (std::size_t i = 0; i < mid_ids.size(); ++i)
      rows[i] = std::find(ids.begin(), ids.end(), mid_ids[i]) != ids.end();
    return rows;
  }
  Json evaluate_mid_run_in_place(const Json& character, const Json& counters,
                                 std::span<const unsigned char> passed_over) const override {
    const Json all = evaluate_mid_run_in_place(character, counters);
    Json out = Json::array();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (i >= passed_over.size() || !passed_over[i]) out.push_back(all[i]);
    return out;
  }
};

// Lit marks are not judged again mid-run, but for an epic one (revealed
// again); what is passed over is worked out again only when the profile
// changes.
TEST_F(DaoMarkSettlementTest, MidRunPassesOverLitMarksButTheEpicOnes) {
  RowJudge rows(catalog);
  sm.set_dao_mark_judge(&rows);
  light({"mark_01", "epic_sword", "epic_counter"});
  rows.mid_ids = {"mark_01", "epic_sword", "epic_counter", "mark_02"};
  const Json first = sm.dao_settlement().settle_mid_run_dao_marks(character("少年", 1));
  // Asked of the lit marks first, then of mark_02 once it is lit and saved.
  ASSERT_EQ(rows.asked.size(), 2u);
  std::vector<std::string> passed = rows.asked.front();
  std::sort(passed.begin(), passed.end());
  EXPECT_EQ(passed, (std::vector<std::string>{"epic_counter", "mark_01"}));
  EXPECT_EQ(rows.asked.back(), (std::vector<std::string>{"mark_02"}));
  EXPECT_EQ(ids_of(first["earned"]), (std::vector<std::string>{"mark_02"}));
  EXPECT_EQ(ids_of(first["achieved_epic"]), (std::vector<std::string>{"epic_sword"}));

  // The answer is kept from then on.
  const Json second = sm.dao_settlement().settle_mid_run_dao_marks(character("少年", 1));
  const Json third = sm.dao_settlement().settle_mid_run_dao_marks(character("少年", 1));
  ASSERT_EQ(rows.asked.size(), 2u);
  for (const Json* later : {&second, &third}) {
    EXPECT_EQ((*later)["earned"], Json::array());
    EXPECT_EQ(ids_of((*later)["achieved_epic"]), (std::vector<std::string>{"epic_sword"}));
  }
  sm.set_dao_mark_judge(&judge);
}

// A later profile lighting the same marks (a save of something else, the
// next life's) passes over the same rows without asking the judge again.
TEST_F(DaoMarkSettlementTest, MidRunKeepsThePassedOverRowsWhileTheSameMarksAreLit) {
  RowJudge rows(catalog);
  sm.set_dao_mark_judge(&rows);
  light({"mark_01", "epic_sword"});
  rows.mid_ids = {"mark_01", "epic_sword", "mark_02"};
  const Json before = sm.dao_settlement().settle_mid_run_dao_marks(character("少年", 1));
  const Json again = sm.dao_settlement().settle_mid_run_dao_marks(character("少年", 1));
  // mark_02 lit: the new profile lights other marks and is asked about once.
  ASSERT_EQ(rows.asked.size(), 2u);
  Json profile = sm.profile_store().get_user_profile();
  profile["theme"] = "ink";
  ASSERT_TRUE(sm.profile_store().save_user_profile(profile));
  const Json after = sm.dao_settlement().settle_mid_run_dao_marks(character("少年", 1));
  EXPECT_EQ(rows.asked.size(), 2u);
  EXPECT_EQ(ids_of(before["earned"]), (std::vector<std::string>{"mark_02"}));
  EXPECT_EQ(after, again);
  EXPECT_EQ(ids_of(after["achieved_epic"]), (std::vector<std::string>{"epic_sword"}));
  sm.set_dao_mark_judge(&judge);
}

// A judge that lights nothing mid-run and notes the rows it is told to pass over.
class PassedOverJudge : public RowJudge {
 public:
  using RowJudge::RowJudge;
  using RowJudge::evaluate_mid_run_in_place;
  mutable std::vector<std::vector<unsigned char>> passed;
  Json evaluate_mid_run_in_place(const Json&, const Json&, std::span<const unsigned char> passed_over) const override {
    passed.emplace_back(passed_over.begin(), passed_over.end());
    return Json::array();
  }
};

// However the lit marks come and go, what a settlement passes over mid-run
// is what one reading the profile for the first time passes over.
TEST_F(DaoMarkSettlementTest, MidRunPassesOverWhatAFirstReadingWouldAfterEveryChange) {
  PassedOverJudge rows(catalog);
  sm.set_dao_mark_judge(&rows);
  rows.mid_ids = {"mark_01", "mark_02", "mark_03", "mark_04", "epic_sword", "epic_counter", "stray_mark"};
  // The profile's lit marks become exactly these, in one save.
  const auto lit_exactly = [&](const std::vector<std::string>& ids, const char* theme = "default") {
    Json p = sm.profile_store().get_user_profile();
    Json nodes = Json::object();
    for (const std::string& id : ids) {
      Json e = catalog.get_node(id);
      if (e.empty()) e = Json{{"id", id}, {"axis", "karma"}, {"points", 10}, {"title", "无名之痕"}};
      e["evidence"] = "早已点亮";
      e["unlocked_at_unix"] = 1;
      nodes[id] = std::move(e);
    }
    p["dao_marks"]["nodes"] = std::move(nodes);
    p["theme"] = theme;
    ASSERT_TRUE(sm.profile_store().save_user_profile(p));
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"nothing lit", [&] { lit_exactly({}); }},
      {"a mark lit", [&] { lit_exactly({"mark_01"}); }},
      {"asked again, nothing saved", [] {}},
      {"two more, one of them epic", [&] { lit_exactly({"mark_01", "mark_03", "epic_sword"}); }},
      {"saved again with the same marks", [&] { lit_exactly({"mark_01", "mark_03", "epic_sword"}, "ink"); }},
      {"the same marks in another order", [&] { lit_exactly({"epic_sword", "mark_03", "mark_01"}); }},
      {"a mark put out", [&] { lit_exactly({"mark_03", "epic_sword"}); }},
      {"one traded for another", [&] { lit_exactly({"mark_02", "epic_sword"}); }},
      {"one out of the catalogue lit", [&] { lit_exactly({"mark_02", "epic_sword", "stray_mark"}); }},
      {"one a profile counter lights", [&] { lit_exactly({"mark_02", "epic_sword", "stray_mark", "epic_counter"}); }},
      {"every mark put out", [&] { lit_exactly({}); }},
      {"lit again", [&] { lit_exactly({"mark_04", "mark_01"}); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    rows.passed.clear();
    sm.dao_settlement().settle_mid_run(character("少年", 1), false);
    DaoMarkSettlement first_reading(sm);
    first_reading.settle_mid_run(character("少年", 1), false);
    ASSERT_EQ(rows.passed.size(), 2u);
    EXPECT_EQ(rows.passed[0], rows.passed[1]);
  }
  // The last profile's plain marks are passed over, as the judge's rows read.
  EXPECT_EQ(rows.passed[0], (std::vector<unsigned char>{1, 0, 0, 1, 0, 0, 0}));
  sm.set_dao_mark_judge(&judge);
}

// A judge that lights mid-run those of `lighting` it is not told to pass
// over, and while there are none notes the rows it is told to pass over.
class LightingJudge : public PassedOverJudge {
 public:
  using PassedOverJudge::PassedOverJudge;
  using PassedOverJudge::evaluate_mid_run_in_place;
  std::vector<std::string> lighting;
  Json evaluate_mid_run_in_place(const Json& character, const Json& counters,
                                 std::span<const unsigned char> passed_over) const override {
    if (lighting.empty()) return PassedOverJudge::evaluate_mid_run_in_place(character, counters, passed_over);
    const Json all = RowJudge::evaluate_mid_run_in_place(character, counters);
    Json out = Json::array();
    for (std::size_t i = 0; i < all.size(); ++i)
      if ((i >= passed_over.size() || !passed_over[i]) &&
          std::find(lighting.begin(), lighting.end(), mid_ids[i]) != lighting.end())
        out.push_back(all[i]);
    return out;
  }
};

// The marks a settlement lights itself, mid-run or at a life's end, are
// passed over after its save as a first reading of the saved profile would,
// and only they are looked up.
TEST_F(DaoMarkSettlementTest, MarksASettlementLightsArePassedOverAsAFirstReadingWould) {
  LightingJudge rows(catalog);
  sm.set_dao_mark_judge(&rows);
  rows.mid_ids = {"mark_01", "mark_02", "mark_03", "mark_04", "epic_sword"};
  light({"mark_01"});
  struct Step {
    const char* what;
    std::function<void()> change;
    // The marks whose rows the next reading looks up: none once a settlement saved.
    std::vector<std::string> asked;
  };
  const auto mid_run = [&](std::vector<std::string> ids) {
    return [&, ids] {
      rows.lighting = ids;
      ASSERT_TRUE(sm.dao_settlement().settle_mid_run(character("少年", 1), false).ok);
      rows.lighting.clear();
    };
  };
  const auto life_ends = [&](std::vector<std::string> ids) {
    return [&, ids] {
      rows.end_ids = ids;
      ASSERT_TRUE(sm.archive_completed_run(character(), ending(), 3, {"qi_a"}));
    };
  };
  const std::vector<Step> steps = {
      {"read first", [] {}, {"mark_01"}},
      {"a mark lit mid-run", mid_run({"mark_02"}), {}},
      {"an epic mark lit mid-run", mid_run({"epic_sword"}), {}},
      {"nothing new mid-run", mid_run({"mark_01"}), {}},
      {"a life ends lighting two", life_ends({"mark_03", "mark_04"}), {}},
      {"a life ends lighting none", life_ends({"mark_01"}), {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    rows.passed.clear();
    rows.asked.clear();
    sm.dao_settlement().settle_mid_run(character("少年", 1), false);
    std::vector<std::vector<std::string>> asked = rows.asked;
    DaoMarkSettlement first_reading(sm);
    first_reading.settle_mid_run(character("少年", 1), false);
    ASSERT_EQ(rows.passed.size(), 2u);
    EXPECT_EQ(rows.passed[0], rows.passed[1]);
    for (std::vector<std::string>& ids : asked) std::sort(ids.begin(), ids.end());
    EXPECT_EQ(asked, step.asked.empty() ? std::vector<std::vector<std::string>>{}
                                        : std::vector<std::vector<std::string>>{step.asked});
  }
  // The plain marks lit are passed over, the epic one is not.
  EXPECT_EQ(rows.passed[0], (std::vector<unsigned char>{1, 1, 1, 1, 0}));
  sm.set_dao_mark_judge(&judge);
}

// The answer in parts is the record's: the same marks lit and saved, and
// without the epic marks only the lit ones are left out.
TEST_F(DaoMarkSettlementTest, MidRunInPartsAnswersAsTheRecord) {
  light({"epic_sword"});
  struct Step {
    std::vector<std::string> mid_ids;
    std::vector<std::string> earned;
  };
  const std::vector<Step> steps = {{{"epic_sword"}, {}}, {{"epic_sword", "mark_02"}, {"mark_02"}}, {{"mark_03"}, {"mark_03"}}};
  for (const Step& step : steps) {
    judge.mid_ids = step.mid_ids;
    const DaoMarkSettlement::MidRunSettled settled = sm.dao_settlement().settle_mid_run(character("少年", 1), false);
    EXPECT_TRUE(settled.ok);
    // Met again with nothing new lit, the epic mark is not gathered.
    if (step.earned.empty()) {
      EXPECT_TRUE(settled.achieved_epic.is_null() || settled.achieved_epic.empty());
    }
    EXPECT_EQ(ids_of(settled.earned.is_null() ? Json::array() : settled.earned), step.earned);
    for (const std::string& id : step.earned) EXPECT_TRUE(lit_ids().count(id)) << id;
  }
  judge.mid_ids = {"epic_sword", "mark_04"};
  block_profile_save();
  const DaoMarkSettlement::MidRunSettled failed = sm.dao_settlement().settle_mid_run(character("少年", 1), false);
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.error.empty());
  EXPECT_TRUE(failed.earned.is_null() || failed.earned.empty());
  EXPECT_FALSE(lit_ids().count("mark_04"));
}

TEST_F(DaoMarkSettlementTest, EntryCarriesTheLifeAndTheEnding) {
  judge.end_ids = {"mark_05"};
  Json ch = character("沈青舟");
  ch["dao_title"] = {{"name", " 青冥真人 "}};
  Json end = ending();
  end["base_type"] = "mortal_old_age";
  Json e = settle(ch, end)["earned"][0];
  EXPECT_EQ(json::get_string(e, "id"), "mark_05");
  EXPECT_EQ(json::get_string(e, "axis"), "karma");
  EXPECT_EQ(json::get_string(e, "_axis_label"), "因果");
  EXPECT_EQ(json::get_int(e, "points"), 10);
  EXPECT_EQ(json::get_string(e, "evidence"), "测试所见：mark_05");
  EXPECT_EQ(json::get_int(e, "unlocked_at_unix"), 1234);
  EXPECT_EQ(json::get_string(e, "ending_type"), "mortal_old_age");
  EXPECT_EQ(json::get_string(e, "ending_title"), "金丹大成");
  EXPECT_EQ(json::get_string(e, "character_name"), "青冥真人");
  EXPECT_EQ(json::get_int(e, "age"), 180);
  EXPECT_EQ(json::get_int(e, "realm_index"), 3);
}

TEST_F(DaoMarkSettlementTest, MidRunMarksCarryTheRealmAndSaveOnlyWhenSomethingLit) {
  light({"epic_sword"});
  judge.mid_ids = {"epic_sword"};
  const fs::file_time_type written = fs::last_write_time(sm._user_profile_path());
  Json quiet = sm.dao_settlement().settle_mid_run_dao_marks(character("少年", 1));
  EXPECT_TRUE(json::get_bool(quiet, "ok"));
  EXPECT_EQ(quiet["earned"], Json::array());
  EXPECT_EQ(ids_of(quiet["achieved_epic"]), (std::vector<std::string>{"epic_sword"}));
  EXPECT_EQ(fs::last_write_time(sm._user_profile_path()), written);
  EXPECT_TRUE(platform.daohen.empty());

  judge.mid_ids = {"mark_02"};
  const std::size_t asked = judge.snapshots.size();
  Json lit = sm.dao_settlement().settle_mid_run_dao_marks(character("少年", 1));
  // One judging serves the settlement, its snapshot with the profile's counters.
  ASSERT_EQ(judge.snapshots.size(), asked + 1);
  EXPECT_TRUE(judge.snapshots.back()["profile_counters"].is_object());
  ASSERT_EQ(lit["earned"].size(), 1u);
  EXPECT_EQ(json::get_string(lit["earned"][0], "ending_type"), "");
  EXPECT_EQ(json::get_string(lit["earned"][0], "ending_title"), "炼气");
  EXPECT_TRUE(lit_ids().count("mark_02"));
  EXPECT_EQ(platform.daohen.back(), (std::pair<std::int64_t, std::int64_t>{2, 40}));
  EXPECT_EQ(platform.settled_calls, 1);
  // No fulfilment count and no sand mid-run.
  EXPECT_TRUE(json::object_ref(sm.profile_store().get_user_profile(), "fulfillment_counts").empty());
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);

  EXPECT_EQ(
      sm.dao_settlement().settle_mid_run_dao_marks(Json::object()),
      (Json{
          {"ok", true}, {"earned", Json::array()}, {"meta_unlocks", Json::array()}, {"achieved_epic", Json::array()}}));
}

// A mark lit mid-run changes the marks and what follows from them; every
// other member of the profile (the long id lists among them) stays as it
// stood and where it stood, whether the settlement takes the store's own
// copy or a view held elsewhere keeps it. The seen ids go on counting a
// later life's first sightings once each.
TEST_F(DaoMarkSettlementTest, AMarkLitMidRunLeavesTheRestOfTheProfileInPlace) {
  Json raw = sm.profile_store().get_user_profile();
  raw["seen_event_ids"] = {"qi_a", "qi_b", "qi_c"};
  raw["recent_run_event_ids"] = {"qi_c", "qi_a"};
  raw["recent_run_boundary"] = 1;
  raw["favorite_color"] = "青";
  raw["lifetime_stats"]["max_age"] = 90;
  ASSERT_TRUE(sm.profile_store().save_user_profile(raw));
  const auto untouched = [](Json p) {
    for (const char* key : {"dao_marks", "meta_progression", "unlocks", "updated_at_unix"}) p.erase(key);
    return p.dump();
  };
  for (const bool held_elsewhere : {false, true}) {
    SCOPED_TRACE(held_elsewhere ? "a view held elsewhere" : "the store's own copy");
    const Json before = sm.profile_store().get_user_profile();
    const ProfileStore::View view = held_elsewhere ? sm.profile_store().get_user_profile_view() : nullptr;
    const std::string mark = held_elsewhere ? "mark_03" : "mark_02";
    judge.mid_ids = {mark};
    const DaoMarkSettlement::MidRunSettled lit = sm.dao_settlement().settle_mid_run(character("少年", 1), false);
    ASSERT_TRUE(lit.ok);
    ASSERT_EQ(ids_of(lit.earned), (std::vector<std::string>{mark}));
    const Json after = sm.profile_store().get_user_profile();
    EXPECT_TRUE(lit_ids().count(mark));
    EXPECT_EQ(untouched(after), untouched(before));
    if (view) {
      EXPECT_EQ(*view, before);
    }
  }
  judge.mid_ids.clear();
  ASSERT_TRUE(sm.archive_finished_life(character(), ending(), 3, {"qi_b", "qi_d", "qi_d", "qi_a"}));
  EXPECT_EQ(json::get_int(sm.archive_store().get_archived_endings()[0], "first_seen_count"), 1);
  EXPECT_EQ(sm.profile_store().get_user_profile()["seen_event_ids"], (Json{"qi_a", "qi_b", "qi_c", "qi_d"}));
}

// Marks lit mid-run one lighting after another, in memory (where the save
// of the copy the settlement took over may keep it member by member), keep
// and write what a store on disk keeps after normalising each save whole,
// key order included: on a copy a plain save wrote, one with members the
// defaults lack, one a finished life was settled into, and when the marks
// pass milestones that turn the unlock flags.
TEST_F(DaoMarkSettlementTest, MarksLitMidRunInMemoryKeepAndWriteWhatADiskStoreKeeps) {
  struct Case {
    const char* what;
    void (*before)(SaveManager& saves);
    std::vector<std::vector<std::string>> lightings;
  };
  const Case cases[] = {
      {"a copy a plain save wrote", nullptr, {{"mark_01"}, {"mark_01", "mark_02", "mark_03"}}},
      {"members the defaults lack, out of order",
       [](SaveManager& saves) {
         Json p = saves.profile_store().get_user_profile();
         p["zz_unknown"] = Json{{"b", 1}, {"a", Json{{"y", 1}, {"x", 2}}}};
         p["aa_unknown"] = "留";
         p["meta_counters"]["zeta.count"] = 2;
         p["unlocks"]["zz_flag"] = true;
         ASSERT_TRUE(saves.profile_store().save_user_profile(p));
       },
       {{"mark_04"}, {"mark_05"}}},
      {"a finished life settled in first",
       [](SaveManager& saves) {
         ASSERT_TRUE(saves.archive_finished_life(character(), ending(), 3, {"qi_b", "qi_a"}));
       },
       {{"mark_06"}, {"mark_06", "mark_07"}}},
      {"milestones passed, an epic mark met again",
       [](SaveManager& saves) {
         Json p = saves.profile_store().get_user_profile();
         for (int i = 1; i <= 9; ++i) {
           char id[16];
           std::snprintf(id, sizeof id, "mark_%02d", i);
           p["dao_marks"]["nodes"][id] = Json{{"id", id}, {"points", 10}, {"axis", "karma"}, {"title", id}};
         }
         p["dao_marks"]["nodes"]["epic_sword"] = Json{{"id", "epic_sword"}, {"points", 30}, {"axis", "fate"}};
         ASSERT_TRUE(saves.profile_store().save_user_profile(p));
       },
       {{"epic_sword", "mark_10"}, {"mark_11", "mark_12", "mark_13"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::DiskAndMemory stores;
    for (SaveManager* m : stores.both()) {
      SaveManager& saves = *m;
      saves.set_dao_mark_catalog(&catalog);
      saves.set_dao_mark_judge(&judge);
      seed_global_rng(7);
      if (c.before) c.before(saves);
      for (const std::vector<std::string>& ids : c.lightings) {
        judge.mid_ids = ids;
        const DaoMarkSettlement::MidRunSettled lit = saves.dao_settlement().settle_mid_run(character("少年", 1), false);
        ASSERT_TRUE(lit.ok);
        ASSERT_FALSE(ids_of(lit.earned).empty());
      }
    }
    const std::string kept = stores.kept(stores.memory), text = stores.file_text(stores.memory);
    EXPECT_EQ(kept, stores.kept(stores.disk));
    EXPECT_EQ(text, stores.file_text(stores.disk));
    // What a fresh read of the file gives, key order included.
    EXPECT_EQ(kept, stores.memory.profile_store().normalize_profile(parse_json_text(text).value).dump());
  }
  judge.mid_ids.clear();
}

TEST_F(DaoMarkSettlementTest, AFailedMidRunSaveReportsTheError) {
  judge.mid_ids = {"mark_02"};
  block_profile_save();
  LogCapture cap;
  Json r = sm.dao_settlement().settle_mid_run_dao_marks(character());
  EXPECT_FALSE(json::get_bool(r, "ok", true));
  EXPECT_FALSE(json::get_string(r, "error").empty());
  EXPECT_EQ(r["earned"], Json::array());
  unblock_saves();
  sm.profile_store().forget_loaded_copy();
  EXPECT_TRUE(lit_ids().empty());
}

TEST_F(DaoMarkSettlementTest, ToastsOfTheMilestonesPassed) {
  light(first_marks(9));
  judge.end_ids = first_marks(13);
  const Json settled = settle(character(), ending());
  Json titles = Json::array();
  for (const Json& t : settled["meta_unlocks"]) titles.push_back(t["title"]);
  EXPECT_EQ(titles, (Json{"改命", "天赋"}));
  // The unlock flags follow the new progress in the same copy.
  const Json& unlocks = settled["profile"]["unlocks"];
  EXPECT_EQ(unlocks["origin_editor_unlocked"], true);
  EXPECT_EQ(unlocks["talent_preview_unlocked"], true);
  EXPECT_EQ(json::get_int(settled["profile"]["meta_progression"], "dao_progress"), 13);

  Json toast = DaoMarkSettlement::meta_unlock_entries(9, 13, 55, {"feature:origin_selection"});
  ASSERT_EQ(toast.size(), 1u);
  EXPECT_EQ(toast[0], (Json{{"id", "meta_unlock:feature:talent_selection"}, {"axis", "fate"}, {"title", "天赋"},
                            {"points", 0}, {"unlocked_at_unix", 55}, {"_axis_label", "局外"},
                            {"_toast_header", "局外解锁"}, {"_toast_badge", "新"}, {"_toast_color", "#B692F6"}}));
}

TEST_F(DaoMarkSettlementTest, SandIsCutToTheRoomBelowTheCap) {
  set_balance(MPD::REINCARNATION_SAND_CAP - 10);
  ASSERT_TRUE(sm.archive_completed_run(character(), ending(), 0, {}));  // the life earns 12
  EXPECT_EQ(json::get_int(sm.archive_store().get_archived_endings()[0], "reincarnation_sand_earned"), 10);
  EXPECT_EQ(balance(), MPD::REINCARNATION_SAND_CAP);
  auto income = events.named("sand_income");
  ASSERT_EQ(income.size(), 1u);
  EXPECT_EQ(income[0], (Json{{"source", "run_settle"}, {"sand_amount", 10}, {"balance_after", 3000}}));
}

TEST_F(DaoMarkSettlementTest, TierIsCountedFromTheEndingOrJudged) {
  Json end = ending();
  end["fulfillment_tier"] = "no_such_tier";
  EXPECT_EQ(json::get_string(settle(character(), end), "fulfillment_tier"), "content");
  Json counts = settle(character(), ending())["profile"]["fulfillment_counts"];
  EXPECT_EQ(json::get_int(counts, "renown"), 1);
  // Mid-run and compensation count no tier.
  EXPECT_EQ(json::get_string(settle(character(), ending(), false, true), "fulfillment_tier"), "");
}

TEST_F(DaoMarkSettlementTest, StarFieldMarkOnlyForAFactionWithAnUnlitMark) {
  const Json profile = sm.profile_store().get_user_profile();
  for (const char* faction : {"飞升", "", "无名"}) {
    Json r = sm.dao_settlement().settle_past_lives_star_marks(profile, faction, character(), ending(), 9);
    EXPECT_EQ(r["earned"], Json::array()) << faction;
    EXPECT_EQ(r["profile"], profile) << faction;
  }
  Json lit = sm.dao_settlement().settle_past_lives_star_marks(profile, " 散仙 ", character(), ending(), 9);
  EXPECT_EQ(ids_of(lit["earned"]), (std::vector<std::string>{"past_lives_sanxian_starfield"}));
  EXPECT_TRUE(json::object_ref(lit["profile"]["dao_marks"], "nodes").contains("past_lives_sanxian_starfield"));

  light({"past_lives_sanxian_starfield"});
  Json again = sm.dao_settlement().settle_past_lives_star_marks(sm.profile_store().get_user_profile(), "散仙",
                                                                character(), ending(), 9);
  EXPECT_EQ(again["earned"], Json::array());
}

TEST_F(DaoMarkSettlementTest, MergeKeepsTheFirstEntryOfAnId) {
  Json merged = DaoMarkSettlement::merge_dao_mark_entries(
      Json::array({Json{{"id", " a "}, {"n", 1}}, Json("x"), Json{{"id", ""}}}),
      Json::array({Json{{"id", "a"}, {"n", 2}}, Json{{"id", "b"}}}));
  EXPECT_EQ(merged, (Json::array({Json{{"id", "a"}, {"n", 1}}, Json{{"id", "b"}}})));
  EXPECT_EQ(DaoMarkSettlement::merge_dao_mark_entries("not a list", Json::array({Json{{"id", "b"}}})).size(), 1u);
}

TEST_F(DaoMarkSettlementTest, MergeReadsEachFormOfAnIdAsItsTrimmedText) {
  struct Case {
    const char* name;
    Json first;   // the earlier list
    Json second;  // the newly earned list
    Json merged;
  };
  const Json a{{"id", "a"}, {"n", 1}};
  const std::vector<Case> cases = {
      {"an id that is no text is skipped", Json::array({Json{{"id", 7}}, Json{{"id", nullptr}}, Json{{"n", 3}}}),
       Json::array({a}), Json::array({a})},
      {"a wide space is cut like a narrow one", Json::array({Json{{"id", "\u3000a\t"}, {"n", 1}}}),
       Json::array({Json{{"id", "a"}, {"n", 2}}}), Json::array({a})},
      {"the trimmed id is written where the id stood", Json::array({Json{{"z", 0}, {"id", " b"}, {"a", 1}}}),
       Json::array(), Json::array({Json{{"z", 0}, {"id", "b"}, {"a", 1}}})},
      {"a long id met again in the new list", Json::array({Json{{"id", "mark_of_a_very_long_id_beyond_the_short"}}}),
       Json::array({Json{{"id", " mark_of_a_very_long_id_beyond_the_short "}, {"n", 2}}, Json{{"id", "c"}}}),
       Json::array({Json{{"id", "mark_of_a_very_long_id_beyond_the_short"}}, Json{{"id", "c"}}})},
      {"two new entries of one id keep the first", Json::array(),
       Json::array({Json{{"id", "d"}, {"n", 1}}, Json{{"id", "d "}, {"n", 2}}}),
       Json::array({Json{{"id", "d"}, {"n", 1}}})},
  };
  for (const Case& c : cases) {
    const Json merged = DaoMarkSettlement::merge_dao_mark_entries(c.first, c.second);
    EXPECT_EQ(merged, c.merged) << c.name;
    // Key order too: the record is written as it stands.
    EXPECT_EQ(merged.dump(), c.merged.dump()) << c.name;
  }
}

class CompensationTest : public DaoMarkSettlementTest {
 protected:
  void write_lives(const Json& entries) {
    ASSERT_TRUE(sm.archive_store()._save_ending_archive(Json{{"version", 1}, {"entries", entries}}));
  }
  static Json life(const std::string& name, double at) {
    return Json{{"id", name}, {"completed_at_unix", at}, {"character", character(name, 1)},
                {"ending", {{"type", "mortal_old_age"}, {"title", name + "之终"}, {"score", 10}}}};
  }
};

TEST_F(CompensationTest, AMarkTwoLivesEarnIsReportedOnceByTheNewer) {
  write_lives(Json::array({life("新", 200), Json{{"id", "空"}, {"character", Json::object()}}, life("旧", 100)}));
  judge.end_ids = {"mark_07"};
  Json payload = sm.dao_settlement().settle_dao_mark_compensation("1.2.0");
  ASSERT_EQ(payload["nodes"].size(), 1u);
  Json row = payload["nodes"][0];
  EXPECT_EQ(json::get_string(row, "id"), "mark_07");
  EXPECT_EQ(json::get_string(row, "witness_name"), "新");
  EXPECT_EQ(json::get_string(row, "witness_ending"), "新之终");
  EXPECT_EQ(json::get_int(row, "witness_age"), 180);
  EXPECT_EQ(json::get_string(row, "axis_label"), "因果");
  EXPECT_EQ(json::get_int(payload, "granted_points"), 10);
  EXPECT_EQ(json::get_int(payload, "to_progress"), 1);
  EXPECT_EQ(json::get_int(payload, "scan_generations"), 3);
  EXPECT_EQ(ids_of(sm.archive_store().get_archived_endings()[0]["dao_marks_earned"]),
            (std::vector<std::string>{"mark_07"}));
  EXPECT_EQ(json::get_string(sm.profile_store().get_user_profile(), "last_compensated_app_version"), "1.2.0");
  // No fulfilment count, no sand.
  EXPECT_TRUE(json::object_ref(sm.profile_store().get_user_profile(), "fulfillment_counts").empty());
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);
  EXPECT_EQ(events.named("compensation_granted").size(), 1u);
}

TEST_F(CompensationTest, ASecondCallOfOneVersionReadsNoArchive) {
  write_lives(Json::array({life("新", 200)}));
  judge.end_ids = {"mark_07"};
  ASSERT_FALSE(sm.dao_settlement().settle_dao_mark_compensation("1.2.0").empty());
  const std::size_t judged = judge.snapshots.size();
  // A broken archive would be noticed (and logged) if it were read.
  dir.write("ending_archive.json", "{ broken");
  LogCapture cap;
  EXPECT_EQ(sm.dao_settlement().settle_dao_mark_compensation("1.2.0"), Json::object());
  EXPECT_EQ(judge.snapshots.size(), judged);
  EXPECT_EQ(cap.count("结局存档 JSON 解析失败"), 0);
  EXPECT_EQ(sm.dao_settlement().settle_dao_mark_compensation(""), Json::object());
  EXPECT_EQ(json::get_string(sm.profile_store().get_user_profile(), "last_compensated_app_version"), "1.2.0");
}

TEST_F(CompensationTest, ScansAtMostThirtyLivesAndRecordsAQuietVersion) {
  Json lives = Json::array();
  for (int i = 0; i < 35; ++i) lives.push_back(life("第" + std::to_string(i), 1000 - i));
  dir.write("ending_archive.json", Json{{"version", 1}, {"entries", lives}}.dump());
  Json payload = sm.dao_settlement().settle_dao_mark_compensation("2.0");  // the judge lights nothing
  EXPECT_EQ(payload, Json::object());
  EXPECT_EQ(judge.snapshots.size(), 30u + 0u);
  EXPECT_EQ(json::get_string(sm.profile_store().get_user_profile(), "last_compensated_app_version"), "2.0");
}

TEST_F(CompensationTest, AFailedArchiveSaveShowsNothingAndTriesAgain) {
  write_lives(Json::array({life("新", 200)}));
  judge.end_ids = {"mark_07"};
  block_archive_save();
  LogCapture cap;
  EXPECT_EQ(sm.dao_settlement().settle_dao_mark_compensation("3.0"), Json::object());
  EXPECT_NE(json::get_string(sm.profile_store().get_user_profile(), "last_compensated_app_version"), "3.0");
  unblock_saves();
  EXPECT_EQ(sm.dao_settlement().settle_dao_mark_compensation("3.0")["nodes"].size(), 1u);
}

}  // namespace
}  // namespace xianlu
