// The content checks themselves: a broken record yields a message naming the
// file, the event and the fault, and a sound record yields none.

#include <gtest/gtest.h>

#include <cctype>

#include "content/content_check.h"
#include "core/log.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

using namespace content_check;

// A sound qi choice event that each case breaks in one way.
Json sound_event() {
  // The first option has no check; the second has one, with fail_effects, so cases can break
  // either form. The JSON pointers in the cases address options and effects by position, so
  // reordering them here changes what each case breaks.
  return Json::parse(R"({
    "id": "event:v19.qi.regular.river_ferry",
    "stage": "qi", "lane": "regular", "mode": "choice",
    "title": "渡口", "text": "{player_name}在渡口等船。",
    "choices": [
      {"text": "付钱", "result_text": "船家收了钱。",
       "effects": [{"type": "stat_delta", "stat": "fortune", "delta": 1}]},
      {"text": "讨价", "result_text": "船家笑了。", "check": {"stat": "fortune", "difficulty": "normal"},
       "effects": [{"type": "tag_add", "tag": "渡口旧识", "rarity": "green"}],
       "fail_effects": [{"type": "stat_delta", "stat": "inner_demon", "delta": 1}]}
    ]
  })");
}

// Runs the checks that need nothing but the event itself; routing needs a pool and has its own
// test. The label is made with index 0, so an event stripped of its id is reported as "event #1
// (no id)".
Faults run_all(const Json& event, FileKind kind = FileKind::realm) {
  Faults out;
  const std::string label = label_of(event, 0);
  check_id(event, kind, "events_qi.json", label, out);
  check_event_shape(event, "events_qi.json", label, out);
  check_effects(event, "events_qi.json", label, out);
  check_placeholders(event, "events_qi.json", label, out);
  return out;
}

// The baseline for the cases below: each of them blames its patch for the fault, which holds only
// while the unpatched event has none.
TEST(ContentChecks, SoundEventPasses) {
  Faults faults = run_all(sound_event());
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// value is parsed as JSON, so a string needs its own quotes inside the raw literal, as in
// R"("luck")", while a number such as "1.5" does not.
struct BrokenCase {
  const char* name;
  const char* json_pointer;  // where the patch goes
  const char* value;         // JSON of the new value; "-" removes the key
  const char* expected;      // part of the one message that must appear
};

// Has no members of its own; it carries the parameter and gives the suite its name.
class ContentCheckCases : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ContentCheckCases, IsReportedWithFileAndId) {
  const BrokenCase& c = GetParam();
  Json event = sound_event();
  Json::json_pointer ptr(c.json_pointer);
  // Made a std::string because == on two char pointers would compare addresses. In the other
  // branch, writing through the pointer creates a key that is not there yet, which is how
  // "/requires_tag" and "/origin" get into the event.
  if (std::string(c.value) == "-") {
    // A value is removed through its parent. For "/choices/1" the parent is an array, so "1" is
    // converted to an index; for "/id" the parent is the root object and "id" is erased by name.
    Json& parent = event[ptr.parent_pointer()];
    if (parent.is_array())
      parent.erase(std::stoul(ptr.back()));
    else
      parent.erase(ptr.back());
  } else
    event[ptr] = Json::parse(c.value);
  Faults faults = run_all(event);
  // Has to stop the test here, since front() on an empty vector below would be undefined.
  ASSERT_FALSE(faults.empty()) << c.name;
  // One patch may cause several faults, so the wanted text may be in any line.
  bool found = false;
  for (const std::string& line : faults.lines)
    if (line.find(c.expected) != std::string::npos) found = true;
  EXPECT_TRUE(found) << "wanted '" << c.expected << "' in\n" << faults.report();
  // rfind with position 0 tries only the start of the line, so this is a starts-with test on the
  // first fault.
  EXPECT_EQ(faults.lines.front().rfind("events_qi.json ", 0), 0u) << faults.report();
}

// Most cases patch one field. Those that turn a tag_add into a possession_gain replace the whole
// effect, because the type and the keys allowed beside it have to change together.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentCheckCases,
    ::testing::Values(
        BrokenCase{"bad scheme", "/id", R"("event:v19.qi.RiverFerry")", "does not follow"},
        BrokenCase{"realm segment", "/id", R"("event:v19.fd.regular.river_ferry")", "names realm 'fd'"},
        BrokenCase{"lane segment", "/lane", R"("sect")", "names lane 'regular'"},
        BrokenCase{"no id", "/id", "-", "has no id"},
        BrokenCase{"mode", "/mode", R"("popup")", "mode should be"},
        BrokenCase{"typo key", "/requires_tag", R"(["散修"])", "unknown key 'requires_tag'"},
        BrokenCase{"key kind", "/sect_only", R"("yes")", "'sect_only' should be true or false"},
        BrokenCase{"one option", "/choices/1", "-", "at least two options"},
        BrokenCase{"option text", "/choices/0/text", R"("  ")", "option 1: has no text"},
        BrokenCase{"result text", "/choices/1/result_text", "-", "option 2: has no result text"},
        BrokenCase{"effect type", "/choices/0/effects/0/type", R"("stat_up")", "unknown effect type 'stat_up'"},
        BrokenCase{"stat", "/choices/0/effects/0/stat", R"("luck")", "unknown stat 'luck'"},
        BrokenCase{"delta kind", "/choices/0/effects/0/delta", "1.5", "'delta' should be a whole number"},
        BrokenCase{"rarity", "/choices/1/effects/0/rarity", R"("gold")", "unknown rarity 'gold'"},
        BrokenCase{"content type", "/choices/1/effects/0",
                   R"({"type": "possession_gain", "name": "铁剑", "content_type": "weapons"})",
                   "unknown content type 'weapons'"},
        BrokenCase{"quality roll", "/choices/1/effects/0",
                   R"({"type": "possession_gain", "content_type": "talismans", "quality_roll": ["blue", "epic"]})",
                   "unknown rarity 'epic' in quality_roll"},
        BrokenCase{"check stat", "/choices/1/check/stat", R"("charm")", "check names unknown stat 'charm'"},
        BrokenCase{"check difficulty", "/choices/1/check/difficulty", R"("brutal")", "unknown difficulty 'brutal'"},
        BrokenCase{"origin", "/origin", R"(["peasant"])", "unknown origin 'peasant'"},
        BrokenCase{"unplayable origin", "/origin", R"(["tomb_guardian"])", "admits no origin a life can start from"},
        BrokenCase{"talent id", "/requires_talent_id", R"("wulinggen")", "unknown talent 'wulinggen'"},
        BrokenCase{"excluded talent id", "/exclude_talent_id", R"(["xulinggen", "wulinggen"])",
                   "'exclude_talent_id' names unknown talent 'wulinggen'"},
        BrokenCase{"placeholder", "/text", R"("{hero_name}在渡口。")", "unknown placeholder '{hero_name}'"},
        BrokenCase{"brace", "/text", R"("{player_name在渡口。")", "unpaired brace in text"},
        BrokenCase{"pill on card", "/text", R"("你想起{pill_name}。")", "pill names go into option texts only"},
        BrokenCase{"talisman without gain", "/choices/0/text", R"("祭出{talisman_name}")",
                   "the option draws no talisman"},
        BrokenCase{"trio names", "/text", R"("{sect_name_1}来人了。")", "only lane 'sect_trio'"},
        BrokenCase{"skill without gain", "/choices/0/result_text", R"("你学会了{fresh_skill_name}。")",
                   "no skill is drawn"},
        BrokenCase{"sect without gate", "/text", R"("{sect_name}的钟声传来。")",
                   "is blank for a character without a sect"},
        BrokenCase{"bad gain name", "/choices/1/effects/0",
                   R"({"type": "possession_gain", "name": "{pill_name}", "content_type": "alchemy"})",
                   "no placeholder the pipeline draws a name for"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      // GoogleTest does not accept spaces in test names, so "bad scheme" becomes "bad_scheme". The
      // names must stay distinct after this step. The cast matters because isalnum is undefined
      // for negative char values.
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(ContentChecks, PillNamesNeedARealmStage) {
  Json event = sound_event();
  // The id changes along with the stage: "old" belongs to the segment "mortal", and a leftover
  // "qi" would add a second fault to the one expected.
  event["id"] = "event:v19.mortal.regular.river_ferry";
  event["stage"] = "old";
  // The placeholder goes into an option text because on the card itself it is refused for another
  // reason.
  event["choices"][0]["text"] = "买一枚{pill_name}";
  Faults faults = run_all(event);
  // Exactly one fault shows that the rest of the event is sound, and the assertion guards the
  // access to lines[0].
  ASSERT_EQ(faults.lines.size(), 1u) << faults.report();
  EXPECT_NE(faults.lines[0].find("stage 'old' has no pill names"), std::string::npos) << faults.report();
}

TEST(ContentChecks, PlaceholdersFilledByTheirOwnStepsPass) {
  Json event = sound_event();
  // {sect_name} in the text needs this gate; without it the event is reported as blank for a
  // character without a sect.
  event["sect_only"] = true;
  event["text"] = "{sect_name}的长老传你一门{fresh_skill_name}。";
  event["choices"][0]["text"] = "收下{fresh_skill_name}";
  // This gain is what draws the skill name used in the event text and in the option text above.
  event["choices"][0]["effects"] = Json::parse(R"([{"type": "possession_gain", "name": "{fresh_skill_name}",
                                                   "content_type": "skills", "rarity": "blue"}])");
  event["choices"][1]["text"] = "换一件{talisman_name}";
  event["choices"][1]["result_text"] = "{talisman_name}入手微凉。";
  // The talisman gain sits in fail_effects alone, while the option text and the success text both
  // use its name. The case thus shows that a gain on the failure side is enough.
  event["choices"][1]["fail_effects"] = Json::parse(R"([{"type": "possession_gain", "name": "{talisman_name}",
                                                        "content_type": "talismans", "rarity": "green"}])");
  Faults faults = run_all(event);
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentChecks, SilentEventsShowNoOptionsAndNeedAResult) {
  Json event = sound_event();
  // Changing the mode alone causes both faults: the event still has its two options and has no
  // result text at event level.
  event["mode"] = "silent";
  Faults faults = run_all(event);
  std::string all = faults.report();
  // Searches the whole report, so neither the order of the faults nor a further one matters.
  EXPECT_NE(all.find("a silent event's options are never shown"), std::string::npos) << all;
  EXPECT_NE(all.find("a silent event needs a result text"), std::string::npos) << all;
}

TEST(ContentChecks, TalentIdsNameTheirFileNotALane) {
  Json event = sound_event();
  // In a talent file the segment after "v19" is "talent", where a realm file has the realm,
  // although the stage is still "qi".
  event["id"] = "event:v19.talent.dual.qi.river_ferry";
  event["lane"] = "talent";
  Faults faults = run_all(event, FileKind::talent);
  EXPECT_TRUE(faults.empty()) << faults.report();
  // The same stage and lane with the id laid out as in a realm file. The event is otherwise
  // unchanged, so the id must be the single fault.
  event["id"] = "event:v19.qi.talent.river_ferry";
  faults = run_all(event, FileKind::talent);
  ASSERT_EQ(faults.lines.size(), 1u) << faults.report();
  EXPECT_NE(faults.lines[0].find("should begin \"event:v19.talent.\""), std::string::npos);
}

TEST(ContentChecks, GrantedTagsIncludeLadderRungs) {
  Json event = sound_event();
  event["effects"] = Json::parse(R"([{"type": "tag_add", "tag": "初入江湖", "ladder": ["初入江湖", "小有名气"]}])");
  std::map<std::string, std::string> granted;
  collect_granted_tags(event, "here", granted);
  // The first tag is named by "tag" and again as a rung but counts once. The second rung and the
  // tag granted by the second option of sound_event bring the total to three.
  EXPECT_EQ(granted.size(), 3u);
  EXPECT_TRUE(granted.count("小有名气"));
  EXPECT_TRUE(granted.count("渡口旧识"));
}


// Routing is checked against the real pool: events it drops are named.
TEST(ContentChecks, DroppedEventsAreNamedWithTheirReason) {
  test::TempDir dir;
  Json events = Json::array();
  // Goes one past the limit: with room for 10, gate_1 to gate_10 fit and gate_11 is the one
  // dropped.
  for (int i = 1; i <= MAX_QI_SECT_OPEN_EVENTS + 1; ++i)
    events.push_back({{"id", "event:v19.qi.sect_open.gate_" + std::to_string(i)}, {"stage", "qi"}, {"lane", "sect_open"}});
  // "mortal" is an id segment and not a stage; the mortal stages are youth, mid and old.
  events.push_back({{"id", "event:v19.mortal.regular.lost"}, {"stage", "mortal"}});
  // An event the pool keeps, so that the count of two below also shows that kept events are not
  // named.
  events.push_back({{"id", "event:v19.qi.regular.kept"}, {"stage", "qi"}});
  dir.write("assets/data/v19/events_qi.json", Json{{"events", events}}.dump());

  // Must be in place before the pool or load_event_files reads anything, and must last until both
  // are done, so that they see the same temporary folder.
  test::ScopedContentRoot root(dir.path());
  // Reset before and after use, so that this pool does not start from an earlier test's content
  // and later tests do not start from this folder's.
  EventPool::reset_for_tests();
  Faults faults;
  {
    LogCapture quiet;  // the other realm files are missing here
    EventPool pool;
    // Loading comes first, because check_routing compares the files with what the pool took in.
    pool.initialize();
    check_routing(load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH), pool, faults);
  }
  EventPool::reset_for_tests();
  ASSERT_EQ(faults.lines.size(), 2u) << faults.report();
  // Faults follow the order of the events array, so the sect_open event precedes the mortal one.
  // Both gate_11 and the 10 in the message depend on MAX_QI_SECT_OPEN_EVENTS and have to change
  // with it.
  EXPECT_EQ(faults.lines[0],
            "events_qi.json event:v19.qi.sect_open.gate_11: dropped at load: pool qi_sect_open is full at 10 events");
  EXPECT_EQ(faults.lines[1], "events_qi.json event:v19.mortal.regular.lost: dropped at load: stage 'mortal' is no life stage");
}

}  // namespace
}  // namespace xianlu
