// The content of the last cards of a life: the lifespan stages and the ending
// epilogues are complete, well shaped, and name only identity tokens.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_check.h"
#include "content/near_duplicates.h"
#include "core/text.h"
#include "event/scheduler/event_scheduler.h"
#include "event/story_reading.h"
#include "event/story_standing.h"

namespace xianlu {
namespace {

using namespace content_check;

// Checks the shipped stage file and epilogue file, then proves the checks themselves on small
// hand-built JSON. The check functions share one Faults collector: they add a line per fault and
// carry on, so one run reports many faults together, and a test passes when the collector stays
// empty. Two checkers walk the files group by group and hand texts to helpers for shape, tokens
// and tag gates. Separately, reader_units flattens both files into one list of records, which
// alike_pairs compares for texts that read alike. The later tests first need a fault-free
// baseline, then break it in known places and look for the matching report lines.
constexpr const char* STAGES_FILE = "lifespan_stages.json";
constexpr const char* EPILOGUES_FILE = "ending_epilogues.json";

// The tokens the card builder fills on these cards.
const std::set<std::string, std::less<>> IDENTITY_TOKENS = {
    "{player_name}", "{dao_title}",   "{dao_honor}",   "{realm_name}", "{sect_name}",      "{skill_name}",
    "{spouse_name}", "{spouse_she}",  "{spouse_call}", "{lover_she}",  "{talent_element}", "{talent_element_b}"};

// Walks the strings under node and cuts out a token at each opening brace, braces included, since
// the allowed set stores them that way.
void check_tokens(const Json& node, const std::string& file, const std::string& where, Faults& out) {
  auto fn = [&](const std::string& path, const std::string& s) {
    // The search resumes one character past the last opening brace, not past the closing one, so a
    // brace nested in a token is examined too: "{a{sect_name}" yields the unknown "{a{sect_name}"
    // and then the known "{sect_name}".
    for (std::size_t open = s.find('{'); open != std::string::npos; open = s.find('{', open + 1)) {
      const std::size_t close = s.find('}', open);
      // An opening brace that is never closed takes the rest of the string as its token. That
      // matches no allowed token, so a forgotten closing brace is reported instead of skipped.
      const std::string token = close == std::string::npos ? s.substr(open) : s.substr(open, close - open + 1);
      if (!IDENTITY_TOKENS.count(token)) out.add(file, where, "unknown token " + q(token) + " in " + path);
    }
  };
  walk_strings(node, "", fn);
}

// Shape shared by stage 1 and stage 3 groups. The three tests are independent, so a group lacking
// both title and text gets two faults.
void check_texts(const Json& group, const std::string& file, const std::string& where, Faults& out) {
  if (blank(group, "title")) out.add(file, where, "has no title");
  if (blank(group, "text")) out.add(file, where, "has no text");
  // The blank test alone would let a list of one variant through, hence the separate size test.
  if (!nonblank_list(group, "text_variants") || json::array_ref(group, "text_variants").size() < 2)
    out.add(file, where, "needs at least two text variants, none blank");
}

// Every group of the stage file, its texts and, at stage 3, its choices.
void check_lifespan_stages(const Json& root, Faults& out) {
  // A root that is no object stops here with one fault; going on would bury it under a "missing"
  // line for each group.
  if (!root.is_object()) {
    out.add(STAGES_FILE, "(file)", "is not a JSON object");
    return;
  }
  for (const char* key : {"qi", "foundation"}) {
    const Json& group = json::object_ref(json::object_ref(root, "stage1"), key);
    const std::string where = std::string("stage1.") + key;
    // An absent group reads as an empty object, so a missing key and an empty group give the same
    // fault, and the continue spares the follow-on faults about title, text and choices.
    if (group.empty()) {
      out.add(STAGES_FILE, where, "is missing");
      continue;
    }
    check_texts(group, STAGES_FILE, where, out);
    if (json::has(group, "choices")) out.add(STAGES_FILE, where, "stage 1 is silent: its choices are never shown");
  }
  for (const char* key : {"qi", "foundation", "golden_core", "nascent_soul", "spirit_transformation", "retired", "demon"}) {
    const Json& group = json::object_ref(json::object_ref(root, "stage3"), key);
    const std::string where = std::string("stage3.") + key;
    if (group.empty()) {
      out.add(STAGES_FILE, where, "is missing");
      continue;
    }
    check_texts(group, STAGES_FILE, where, out);
    const Json& choices = json::array_ref(group, "choices");
    // Two ids are compulsory below, so a group has room for at most one choice of its own.
    if (choices.size() < 2 || choices.size() > 3) out.add(STAGES_FILE, where, "needs two or three choices");
    std::set<std::string> ids;
    for (const Json& c : choices) {
      // A malformed choice is skipped before its id is recorded. A "rest" choice with a blank
      // result text therefore gives two faults: the incomplete choice, and the group having no
      // choice 'rest'.
      if (!c.is_object() || blank(c, "id") || blank(c, "text") || blank(c, "result_text")) {
        out.add(STAGES_FILE, where, "a choice needs an id, a text and a result text");
        continue;
      }
      if (!ids.insert(json::get_string(c, "id")).second)
        out.add(STAGES_FILE, where, "choice id " + q(json::get_string(c, "id")) + " twice");
    }
    for (const char* id : {"death_seclusion", "rest"})
      if (!ids.count(id)) out.add(STAGES_FILE, where, std::string("has no choice ") + q(id));
  }
  // Runs once over the whole root, so groups and keys not named in the loops above are covered as
  // well. The fault's place is just "(file)"; the path inside the message tells where the token
  // stands.
  check_tokens(root, STAGES_FILE, "(file)", out);
}

// An epilogue text: a string, or a record of its text and the tags the life must answer to.
std::string epilogue_text(const Json& entry) {
  // An entry that is neither record nor string becomes the empty text, which the callers treat as
  // blank, so a number or null in a list is reported as a blank text.
  return entry.is_object() ? json::get_string(entry, "text") : entry.is_string() ? entry.get<std::string>() : "";
}

// A gated text that names what some lives hold is gated on it: disciples
// behind a tag that brings them, words a fact belies behind its exclusion.
// Every tone keeps a text any life may read.
void check_epilogue_gates(const Json& list, const std::string& where, Faults& out) {
  // Becomes true once some nonblank entry has no any_tags; exclude_tags play no part in it.
  bool open = false;
  for (const Json& entry : list) {
    const std::string said = epilogue_text(entry);
    if (text::trim(said).empty()) continue;
    const std::vector<std::string> any = json::string_list(json::array_ref(entry, "any_tags"));
    const std::vector<std::string> excluded = json::string_list(json::array_ref(entry, "exclude_tags"));
    if (any.empty()) open = true;
    const auto has = [](const std::vector<std::string>& tags, std::string_view t) {
      return std::find(tags.begin(), tags.end(), t) != tags.end();
    };
    // One matching tag in any_tags is enough for a word, but an entry that says several listed
    // words must satisfy each of them. Empty tag slots in the table are passed over so that they
    // can't count as a match.
    for (const StoryHeld& n : STORY_NEEDS)
      if (text::contains(said, n.word) &&
          std::none_of(n.tags.begin(), n.tags.end(), [&](std::string_view t) { return !t.empty() && has(any, t); }))
        out.add(EPILOGUES_FILE, where, "says " + q(n.word) + " without any_tags on what brings it");
    // The mirror of the rule above: here the table names a single tag, and that very tag must
    // stand in exclude_tags.
    for (const StoryBelied& b : STORY_BELIED)
      if (text::contains(said, b.word) && !has(excluded, b.tag))
        out.add(EPILOGUES_FILE, where, "says " + q(b.word) + " without excluding " + q(b.tag));
  }
  if (!open) out.add(EPILOGUES_FILE, where, "has no text every life may read");
}

// Every realm has every tone; every tone has its final line.
void check_ending_epilogues(const Json& root, Faults& out) {
  if (!root.is_object()) {
    out.add(EPILOGUES_FILE, "(file)", "is not a JSON object");
    return;
  }
  for (std::string_view key : EventScheduler::EPILOGUE_REALM_KEYS) {
    const std::string where = "groups." + std::string(key);
    const Json& group = json::object_ref(json::object_ref(root, "groups"), key);
    if (group.empty()) {
      out.add(EPILOGUES_FILE, where, "is missing");
      continue;
    }
    if (blank(group, "title")) out.add(EPILOGUES_FILE, where, "has no title");
    const Json& texts = json::object_ref(group, "texts");
    for (std::string_view tone : EventScheduler::EPILOGUE_TONE_ORDER) {
      const Json& list = json::array_ref(texts, tone);
      // The gates are checked only when the list itself is sound. Otherwise an empty list would
      // also be told that it has no text every life may read, which is the same fault twice.
      if (list.size() < 2 || std::any_of(list.begin(), list.end(),
                                         [](const Json& e) { return text::trim(epilogue_text(e)).empty(); }))
        out.add(EPILOGUES_FILE, where, "tone " + q(tone) + " needs at least two texts, none blank");
      else
        check_epilogue_gates(list, where + " " + std::string(tone), out);
    }
  }
  // A tone's final line, or its lines: at least two, so the last words vary from life to life.
  for (std::string_view tone : EventScheduler::EPILOGUE_TONE_ORDER) {
    // A plain string in place of a list fails here just as a missing tone does, though
    // reader_units still accepts that form.
    const Json& finals = json::object_ref(root, "final_lines");
    if (!nonblank_list(finals, tone) || json::array_ref(finals, tone).size() < 2)
      out.add(EPILOGUES_FILE, "final_lines", "needs at least two lines for " + q(tone) + ", none blank");
  }
  check_tokens(root, EPILOGUES_FILE, "(file)", out);
}

// Each text a reader may see on these cards, as a one-text record for the
// near-duplicate measure: a stage variant, a choice with its result, an
// epilogue text, a final line. A group's own text may repeat one of its
// variants, since the variants replace it on the card.
std::vector<Json> reader_units(const Json& stages, const Json& epilogues) {
  // The order of the units is stages, then epilogue texts, then final lines, and the labels point
  // back to the place in the file, numbered from 1 as in "stage3.qi variant 2".
  std::vector<Json> units;
  const auto unit = [&](std::string label, const std::string& text, const std::string& result = "") {
    units.push_back(Json{{"id", std::move(label)}, {"text", text}, {"result_text", result}});
  };
  for (const char* stage : {"stage1", "stage3"}) {
    for (const auto& [key, group] : json::object_ref(stages, stage).items()) {
      const std::string where = std::string(stage) + "." + key;
      const std::vector<std::string> variants = json::string_list(json::array_ref(group, "text_variants"));
      for (std::size_t i = 0; i < variants.size(); ++i)
        unit(where + " variant " + std::to_string(i + 1), variants[i]);
      const std::string text = json::get_string(group, "text");
      // The group text becomes a unit only if it equals none of the variants exactly. Without this
      // test a repeated text would be reported as a copy of its own variant.
      if (std::find(variants.begin(), variants.end(), text) == variants.end()) unit(where + " text", text);
      for (const Json& c : json::array_ref(group, "choices"))
        unit(where + " choice " + json::get_string(c, "id"), json::get_string(c, "text"),
             json::get_string(c, "result_text"));
    }
  }
  for (const auto& [key, group] : json::object_ref(epilogues, "groups").items()) {
    const Json* texts = json::find(group, "texts");
    // Groups are taken as they come, without assuming that the shape checks passed; one without a
    // texts object adds no units.
    if (!texts || !texts->is_object()) continue;
    for (const auto& [tone, list] : texts->items())
      for (std::size_t i = 0; list.is_array() && i < list.size(); ++i)
        unit("groups." + key + " " + tone + " " + std::to_string(i + 1), epilogue_text(list[i]));
  }
  for (const auto& [tone, lines] : json::object_ref(epilogues, "final_lines").items()) {
    // A lone string gets the bare label "final_lines.regret"; lines from a list get a number after
    // the tone.
    if (lines.is_string()) unit("final_lines." + tone, lines.get<std::string>());
    if (lines.is_array())
      for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].is_string()) unit("final_lines." + tone + " " + std::to_string(i + 1), lines[i].get<std::string>());
  }
  return units;
}

std::vector<std::string> alike_pairs(const Json& stages, const Json& epilogues) {
  const std::vector<Json> units = reader_units(stages, epilogues);
  // The pointers refer into units, so they are collected after that vector is complete and units
  // must outlive the comparison.
  std::vector<const Json*> refs;
  for (const Json& u : units) refs.push_back(&u);
  std::vector<std::string> out;
  for (const NearDuplicate& d : near_duplicates(refs)) out.push_back(d.first + " reads like " + d.second);
  return out;
}

TEST(ContentLifespanEpilogue, ShippedFilesAreComplete) {
  Faults out;
  JsonRead stages = ContentDir::read_json(EventScheduler::LIFESPAN_STAGES_PATH);
  // A fatal assertion: if the file can't be read, the test ends here instead of listing every
  // group as missing.
  ASSERT_EQ(stages.status, ReadStatus::ok);
  check_lifespan_stages(stages.value, out);
  JsonRead epilogues = ContentDir::read_json(EventScheduler::ENDING_EPILOGUES_PATH);
  ASSERT_EQ(epilogues.status, ReadStatus::ok);
  check_ending_epilogues(epilogues.value, out);
  EXPECT_TRUE(out.empty()) << out.report();
  // Each alike pair is raised as its own failure, apart from the collected shape faults.
  for (const std::string& pair : alike_pairs(stages.value, epilogues.value)) ADD_FAILURE() << pair;
}

TEST(ContentLifespanEpilogue, NoTwoTextsReadAlike) {
  // The group text equals variant 1 and so adds no unit, while the two variants differ in a few
  // characters. Together with the line shared below this makes five units: two variants, one
  // choice, one epilogue text and one final line.
  const Json stages = {
      {"stage3",
       {{"qi",
         {{"title", "尽"},
          {"text", "炉中的炭火只剩一点暗红，你数了数指节上的皱纹，知道日子不多了。"},
          {"text_variants",
           {"炉中的炭火只剩一点暗红，你数了数指节上的皱纹，知道日子不多了。",
            "炉里的炭火只剩一点暗红，你数着指节上的皱纹，晓得日子不多了。"}},
          {"choices", Json::array({Json{{"id", "rest"}, {"text", "歇下"}, {"result_text", "你合上了窗。"}}})}}}}}};
  const std::string line = "山门外的石阶被雨水洗得发白，再没人扫了。";
  Json epilogues = Json::object();
  epilogues["groups"]["qi"]["texts"]["regret"] = Json::array({line});
  epilogues["final_lines"]["regret"] = line;
  const std::vector<std::string> pairs = alike_pairs(stages, epilogues);
  // The count proves that no third pair slipped in, and being fatal it also guards the two indexed
  // reads that follow.
  ASSERT_EQ(pairs.size(), 2u) << "the group text repeating its own variant is no copy";
  EXPECT_EQ(pairs[0], "stage3.qi variant 1 reads like stage3.qi variant 2");
  EXPECT_EQ(pairs[1], "groups.qi regret 1 reads like final_lines.regret");
}

TEST(ContentLifespanEpilogue, TheChecksCatchWhatTheCardsNeed) {
  const Json group = {{"title", "尽"}, {"text", "将尽。"}, {"text_variants", {"一", "二"}}};
  Json stages = {{"stage1", {{"qi", group}, {"foundation", group}}}, {"stage3", Json::object()}};
  for (const char* key : {"qi", "foundation", "golden_core", "nascent_soul", "spirit_transformation", "retired", "demon"}) {
    // A copy of the shared group, so the choices added here don't reach stage 1, where they would
    // be a fault.
    Json g = group;
    g["choices"] = Json::array({Json{{"id", "death_seclusion"}, {"text", "闭关"}, {"result_text", "封门"}},
                                Json{{"id", "rest"}, {"text", "歇"}, {"result_text", "睡去"}}});
    stages["stage3"][key] = g;
  }
  // The untouched fixture must give no fault; only then can the faults found further down be put
  // down to the edits.
  Faults clean;
  check_lifespan_stages(stages, clean);
  EXPECT_TRUE(clean.empty()) << clean.report();

  // Four separate breaks, checked in a single run. Renaming the second choice of "qi" leaves the
  // count at two, so it trips the rule on compulsory ids and not the one on the number of choices.
  stages["stage3"]["demon"]["choices"] = Json::array();
  stages["stage3"]["qi"]["choices"][1]["id"] = "linger";
  stages["stage3"].erase("retired");
  stages["stage1"]["qi"]["text"] = "{player_name}见{unknown_token}";
  Faults faults;
  check_lifespan_stages(stages, faults);
  const std::string report = faults.report();
  EXPECT_NE(report.find("stage3.demon: needs two or three choices"), std::string::npos) << report;
  EXPECT_NE(report.find("stage3.qi: has no choice 'rest'"), std::string::npos) << report;
  EXPECT_NE(report.find("stage3.retired: is missing"), std::string::npos) << report;
  EXPECT_NE(report.find("unknown token '{unknown_token}'"), std::string::npos) << report;
  // The known token stands in the same string as the unknown one, so this shows that tokens are
  // judged one by one and not the string as a whole.
  EXPECT_EQ(report.find("'{player_name}'"), std::string::npos) << report;

  Json epilogues = {{"groups", Json::object()}, {"final_lines", Json::object()}};
  for (std::string_view key : EventScheduler::EPILOGUE_REALM_KEYS) {
    Json texts = Json::object();
    // Two short plain strings satisfy the size rule, and having no any_tags they also satisfy the
    // rule that a tone keeps an open text.
    for (std::string_view tone : EventScheduler::EPILOGUE_TONE_ORDER) texts[std::string(tone)] = {"甲", "乙"};
    epilogues["groups"][std::string(key)] = Json{{"title", "别"}, {"texts", texts}};
  }
  for (std::string_view tone : EventScheduler::EPILOGUE_TONE_ORDER) epilogues["final_lines"][std::string(tone)] = {"终", "尽"};
  Faults fine;
  check_ending_epilogues(epilogues, fine);
  EXPECT_TRUE(fine.empty()) << fine.report();

  epilogues["groups"]["golden_core"]["texts"].erase("fulfilled");
  epilogues["final_lines"].erase("regret");
  epilogues["final_lines"]["unknown"] = "一句";  // the same last words in every life
  Faults missing;
  check_ending_epilogues(epilogues, missing);
  EXPECT_NE(missing.report().find("groups.golden_core: tone 'fulfilled' needs at least two texts"), std::string::npos)
      << missing.report();
  // One tone was erased and the other holds a lone string; both must end in the same fault.
  for (const char* tone : {"regret", "unknown"})
    EXPECT_NE(missing.report().find("final_lines: needs at least two lines for '" + std::string(tone) + "'"), std::string::npos)
        << missing.report();
}

// Farewell words that only some lives bear out stand behind the tags that do.
TEST(ContentLifespanEpilogue, GatedWordsStandBehindTheirTags) {
  // Sound entries reused in several cases: the first names disciples behind a tag that brings
  // them, the second names mourners behind the exclusion that the word requires.
  const Json disciples = {{"text", "几百年间，你开坛讲道，门下弟子遍布各派。"}, {"any_tags", {"开山收徒"}}};
  const Json mourned = {{"text", "各派掌门亲至吊唁。"}, {"exclude_tags", {"魔道中人"}}};
  struct Case {
    Json list;
    std::string fault;  // empty: none
  };
  // Most lists begin with an ungated sentence so that the open-text rule stays quiet and the gate
  // under test decides alone. The last case drops it: both its entries are properly gated, yet the
  // tone is left without an open text.
  const std::vector<Case> cases = {
      {{"山中无人。", disciples, mourned}, ""},
      {{"山中无人。", "几百年间，你开坛讲道，门下弟子遍布各派。"}, "says '门下弟子遍布各派' without any_tags"},
      {{"山中无人。", "各派掌门亲至吊唁。"}, "says '各派掌门亲至吊唁' without excluding '魔道中人'"},
      {{"山中无人。", "你开创的功法如今已有万人修习。"}, "says '你开创的功法' without any_tags"},
      {{"山中无人。", Json{{"text", "你开创的功法如今已有万人修习。"}, {"any_tags", {"自成一道"}}}}, ""},
      {{disciples, Json{{"text", "你的弟子们守着山门。"}, {"any_tags", {"师徒名分"}}}}, "has no text every life may read"},
  };
  // An empty fault string demands a fault-free result, whereas a given one need only occur
  // somewhere in the report.
  for (const Case& c : cases) {
    Faults faults;
    check_epilogue_gates(c.list, "groups.golden_core renowned", faults);
    if (c.fault.empty())
      EXPECT_TRUE(faults.empty()) << faults.report();
    else
      EXPECT_NE(faults.report().find(c.fault), std::string::npos) << c.list.dump() << "\n" << faults.report();
  }
}

}  // namespace
}  // namespace xianlu
