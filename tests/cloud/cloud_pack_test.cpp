// The cloud pack: what it carries, its metadata, the version comparison, the
// progress test and the reading back of a downloaded pack.

#include <gtest/gtest.h>

#include <functional>

#include "platform/cloud_pack_builder.h"

namespace xianlu {
namespace {

namespace Pack = CloudPackBuilder;

// The age sits four levels down, under run, game_state and character, and the pack summary reads
// it from there; version 44 becomes versions.save.
Json sample_run() { return Json{{"version", 44}, {"run", {{"game_state", {{"character", {{"age", 61}}}}}}}}; }
// unknown_key feeds no counter or version, so the equality checks on the stores also show that
// unrecognised keys survive packing and unpacking.
Json sample_profile() {
  return Json{{"version", 3},
              {"dao_marks", {{"total_points", 12}}},
              {"meta_progression", {{"reincarnation_sand", 340}}},
              {"unknown_key", "kept"}};
}
Json sample_archive() { return Json{{"version", 1}, {"entries", Json::array({Json{{"id", "a"}}, Json{{"id", "b"}}})}}; }

TEST(CloudPack, BuildCarriesTheStoresAsGivenWithVersionsAndCounters) {
  const CloudPack pack = Pack::build_pack(sample_run(), sample_profile(), sample_archive(), 4, "1.2.0", 1767000123);
  EXPECT_EQ(pack["format"], 1);
  EXPECT_EQ(pack["revision"], 4);
  EXPECT_EQ(pack["created_at_unix"], 1767000123);
  EXPECT_EQ(pack["versions"], (Json{{"save", 44}, {"profile", 3}, {"archive", 1}, {"app", "1.2.0"}}));
  // ending_count is the length of the archive's entries, two here, and run_active is the number 1
  // rather than a boolean.
  EXPECT_EQ(pack["summary"],
            (Json{{"ending_count", 2}, {"dao_mark_points", 12}, {"sand", 340}, {"run_active", 1}, {"age", 61}}));
  EXPECT_EQ(pack["stores"]["user_profile"], sample_profile()) << "stores travel as their files hold them";
  EXPECT_EQ(pack["stores"]["run_save"], sample_run());

  // A negative revision is raised to 0, and a profile that is an array does not stop the build.
  EXPECT_EQ(Pack::build_pack(Json(), Json::array(), Json(), -3, "")["revision"], 0);
  const CloudPack bare = Pack::build_pack(Json(), Json::array(), Json(), 0, "");
  EXPECT_EQ(bare["stores"]["run_save"], Json::object()) << "a record that is not an object travels empty";
  EXPECT_EQ(bare["versions"]["save"], 0);
  // With the time argument left out the builder reads the clock, so just a lower bound can be
  // checked.
  EXPECT_GT(json::get_int(bare, "created_at_unix"), 1700000000) << "stamped with the current time";
}

TEST(CloudPack, MetadataAndExtraInShortKeys) {
  const CloudPack pack = Pack::build_pack(sample_run(), sample_profile(), sample_archive(), 9, "1.2.0", 1767000123);
  const CloudArchiveMetadata meta = Pack::build_metadata(pack);
  EXPECT_EQ(meta["name"], "duskfen_main");
  EXPECT_EQ(meta["summary"], "道痕点 12 · 轮回沙 340 · 前世 2 段");
  EXPECT_EQ(meta["playtime"], 0);
  // The extra travels as a string inside the metadata, so its fields can be compared once
  // parse_extra has read it back.
  const CloudMetaExtra extra = Pack::parse_extra(meta["extra"].get<std::string>());
  EXPECT_EQ(extra, (Json{{"revision", 9}, {"sv", 44}, {"pv", 3}, {"av", 1}, {"app", "1.2.0"}, {"ts", 1767000123},
                         {"ec", 2}, {"dmp", 12}, {"sand", 340}, {"ra", 1}, {"age", 61}, {"rl", 0}, {"dm", 0}}));
  EXPECT_EQ(meta["extra"].get<std::string>().find('\n'), std::string::npos) << "compact text";

  // Sections of the wrong type must read as zeros and empty text; otherwise one damaged section
  // would keep the metadata from being built.
  Json broken = pack;
  broken["versions"] = "x";
  broken["summary"] = Json::array();
  const CloudMetaExtra zeros = Pack::parse_extra(Pack::build_metadata(broken)["extra"].get<std::string>());
  EXPECT_EQ(zeros["sv"], 0);
  EXPECT_EQ(zeros["app"], "");
  EXPECT_EQ(zeros["sand"], 0);

  // Text that parses to an array or a string is treated like text that does not parse: the result
  // is an empty object, not null or an exception.
  for (const char* text : {"", "[1,2]", "not json", "\"text\"", "{\"revision\": 3"})
    EXPECT_EQ(Pack::parse_extra(text), Json::object()) << text;
}

TEST(CloudPack, HealthSummaryLineAndCounters) {
  // Zero bytes count as empty, while blanks are already corrupt. An object without a format is ok
  // here, because that check belongs to unpack_stores.
  EXPECT_EQ(Pack::pack_health(""), "empty");
  EXPECT_EQ(Pack::pack_health("   "), "corrupt");
  EXPECT_EQ(Pack::pack_health("[]"), "corrupt");
  EXPECT_EQ(Pack::pack_health("{\"format\": 1"), "corrupt");
  EXPECT_EQ(Pack::pack_health("{}"), "ok");

  EXPECT_EQ(Pack::summary_line(Json::object()), "道痕点 0 · 轮回沙 0 · 前世 0 段");
  EXPECT_EQ(Pack::summary_line(Json{{"dao_mark_points", 5}, {"sand", 7}, {"ending_count", 3}}),
            "道痕点 5 · 轮回沙 7 · 前世 3 段");

  // Any step that is missing or not an object counts 0.
  const Json s = Pack::extract_summary(Json{{"run", {{"game_state", "x"}}}}, Json{{"dao_marks", 4}},
                                       Json{{"entries", Json::object()}});
  // run_active is 1 because the run record has content, even though its game_state is a string and
  // yields no age.
  EXPECT_EQ(s, (Json{{"ending_count", 0}, {"dao_mark_points", 0}, {"sand", 0}, {"run_active", 1}, {"age", 0}}));
}

TEST(CloudPack, VersionsNewerFirstThenOlderAndZeroCountsCurrent) {
  struct Case {
    Json versions;
    const char* expected;
  };
  // The local versions are save 44, profile 3 and archive 1. In the first row save 45 is above 44
  // while profile 2 is below 3, and newer wins. A zero or absent version is not compared, and app
  // plays no part.
  const Case cases[] = {
      {Json{{"save", 45}, {"profile", 2}}, "newer"},
      {Json{{"save", 0}, {"profile", 3}, {"archive", 1}}, ""},
      {Json{{"save", 43}}, "older"},
      {Json{{"archive", 2}}, "newer"},
      {Json{{"profile", 1}, {"archive", 1}}, "older"},
      {Json{{"save", 44}, {"profile", 3}, {"archive", 1}, {"app", "9.9"}}, ""},
      {Json::object(), ""},
      {Json{{"app", "1.0"}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Pack::compare_versions(c.versions, 44, 3, 1), c.expected) << c.versions.dump();
}

TEST(CloudPack, MeaningfulProgress) {
  const Json none = Json::object();
  auto profile = [](std::int64_t sand, std::int64_t points) {
    return Json{{"meta_progression", {{"reincarnation_sand", sand}}}, {"dao_marks", {{"total_points", points}}}};
  };
  // The sand limit is exclusive: 100 is no progress, 101 is. A single dao mark point, a non-empty
  // run record or an archive with entries is enough on its own.
  EXPECT_FALSE(Pack::has_meaningful_progress(none, profile(100, 0), Json{{"entries", Json::array()}}));
  EXPECT_TRUE(Pack::has_meaningful_progress(none, profile(101, 0), none));
  EXPECT_TRUE(Pack::has_meaningful_progress(none, profile(100, 1), none));
  EXPECT_TRUE(Pack::has_meaningful_progress(Json{{"version", 44}}, profile(0, 0), none));
  EXPECT_TRUE(Pack::has_meaningful_progress(none, none, sample_archive()));
  EXPECT_FALSE(Pack::has_meaningful_progress(none, none, none));
}

TEST(CloudPack, UnpackRefusesEveryShapeItCannotUse) {
  const CloudPack good = Pack::build_pack(sample_run(), sample_profile(), sample_archive(), 2, "1.0", 1);
  const Json stores = Pack::unpack_stores(good);
  EXPECT_EQ(stores["run_save"], sample_run());
  EXPECT_EQ(stores["user_profile"], sample_profile());
  EXPECT_EQ(stores["ending_archive"], sample_archive());

  // Each change works on a fresh copy of the good pack, so one case cannot affect the next.
  auto with = [&](const std::function<void(Json&)>& change) {
    Json p = good;
    change(p);
    return Pack::unpack_stores(p);
  };
  EXPECT_EQ(with([](Json& p) { p.erase("format"); }), Json::object());
  EXPECT_EQ(with([](Json& p) { p["format"] = 2; }), Json::object());
  EXPECT_EQ(with([](Json& p) { p["stores"]["run_save"] = nullptr; }), Json::object());
  EXPECT_EQ(with([](Json& p) { p["stores"] = Json::array(); }), Json::object());
  EXPECT_EQ(Pack::unpack_stores(Json::array()), Json::object());

  // A store that is absent is filled with an empty object, whereas the null run_save above makes
  // the whole pack unusable.
  const Json filled = with([](Json& p) { p["stores"].erase("run_save"); });
  // An empty object is also the refusal value, so this must stop the test before the stores are
  // looked up in it.
  ASSERT_FALSE(filled.empty());
  EXPECT_EQ(filled["run_save"], Json::object());
  EXPECT_EQ(filled["user_profile"], sample_profile());
}

}  // namespace
}  // namespace xianlu
