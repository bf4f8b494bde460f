// The eight opening files: their shape, their pools and twins, their effects
// and tags, and no two opening texts reading alike. Opening texts skip the
// text pipeline, so a brace in one would reach the player as it stands.

#include <gtest/gtest.h>

#include <set>

#include "content/content_check.h"
#include "content/near_duplicates.h"
#include "flow/opening_sequence.h"

namespace xianlu {
namespace {

using namespace content_check;

// Reads the opening of each origin listed here and collects what is wrong with it. check_file
// loads one file, passes its sentences and pool entries to check_entry, and appends their texts to
// an OpeningTexts shared by all origins. Problems go into a Faults list instead of ending the
// test, so one run can name faults in several files. Only after the last file are the gathered
// texts compared, which lets a line of one origin be matched against those of another. The second
// test feeds check_entry small hand-made entries to show that it reports them.
constexpr const char* OPENING_ORIGINS[] = {"clan_branch",    "hanmen",          "exile_people", "rural",
                                           "medicine_child", "daoist_disciple", "royal_orphan",
                                           "sect_heaven_chosen"};

// A twin pool ("_high", "_cangzhuo", or both) names the pool it stands in for.
std::string twin_base(std::string id) {
  // The order matters: "_cangzhuo" comes off first, then "_high", so "x_high_cangzhuo" is reduced
  // to "x". The reverse spelling "x_cangzhuo_high" would lose only "_high" and stay "x_cangzhuo".
  for (const char* suffix : {"_cangzhuo", "_high"}) {
    const std::string s(suffix);
    // The size test comes first because the unsigned subtraction would wrap for an id shorter than
    // the suffix. It is strict, so an id that is nothing but a suffix stays as it is and never
    // becomes empty.
    if (id.size() > s.size() && id.compare(id.size() - s.size(), s.size(), s) == 0) id.resize(id.size() - s.size());
  }
  return id;
}

// One sentence or pool entry: keys, text, year and effects.
void check_entry(const Json& entry, bool in_pool, const std::string& file, const std::string& where,
                 const Json& rarity_map, const Json& descriptions, Faults& out) {
  static const std::set<std::string, std::less<>> keys = {"text", "effects", "year", "pool", "text_variants"};
  for (const auto& [k, v] : entry.items()) {
    // Only a sentence may name a pool; the same key inside a pool entry counts as unknown.
    if (!keys.count(k) || (in_pool && k == "pool")) out.add(file, where, "unknown key " + q(k));
  }
  if (const Json* tellings = json::find(entry, "text_variants")) {
    // The else branch indexes element 0, so it may run only once the list is known to be an array
    // of two or more.
    if (!tellings->is_array() || tellings->size() < 2) out.add(file, where, "'text_variants' should list two tellings or more");
    else if (!(*tellings)[0].is_string() || (*tellings)[0].get<std::string>() != json::get_string(entry, "text"))
      out.add(file, where, "the first telling should be the line's own text");
    // Stands apart from the size check, so a list with a single telling still has that telling
    // checked.
    if (tellings->is_array())
      for (const Json& t : *tellings)
        if (!t.is_string() || text::trim(t.get<std::string>()).empty() || text::contains(t.get<std::string>(), "{") ||
            text::contains(t.get<std::string>(), "}"))
          out.add(file, where, "every telling should be plain text without braces");
  }
  // A sentence that draws from a pool may leave its own text empty. A pool entry gets no such
  // excuse, even if it wrongly carries a "pool" key.
  const bool pooled = !in_pool && !blank(entry, "pool");
  const std::string text = json::get_string(entry, "text");
  if (!pooled && text::trim(text).empty()) out.add(file, where, "has no text");
  if (text::contains(text, "{") || text::contains(text, "}"))
    out.add(file, where, "a brace in an opening text reaches the player unfilled");
  if (json::has(entry, "year") && !is_integer(entry["year"])) out.add(file, where, "'year' should be a whole number");
  if (const Json* effects = json::find(entry, "effects"); effects && !effects->is_array())
    out.add(file, where, "'effects' should be an array");
  // Stat names are judged in this call: the "bad stat" case below expects "unknown stat", a
  // message check_entry does not write itself.
  check_effect_list(entry, "effects", "", file, where, out);
  for (const Json& e : json::array_ref(entry, "effects")) {
    if (json::get_string(e, "type") != "tag_add") continue;
    const std::string tag = json::get_string(e, "tag");
    if (!json::has(rarity_map, tag)) out.add(file, where, "tag " + q(tag) + " has no rarity");
    // A description made of spaces alone counts as none.
    if (text::trim(json::get_string(descriptions, tag)).empty())
      out.add(file, where, "tag " + q(tag) + " has no description");
  }
}

// Owns the Json objects. The test takes pointers into the vector only after the last check_file
// call, because a later push_back could move the elements.
struct OpeningTexts {
  std::vector<Json> events;  // {id, text} per text, for the near-duplicate check
};

// Checks pools in both directions: a pool named by a sentence must exist with its twins, and a
// pool in the file must be named by a sentence, directly or through its twin.
void check_file(const std::string& origin, const Json& rarity_map, const Json& descriptions, OpeningTexts& texts,
                Faults& out) {
  const std::string path = OpeningSequence::file_for_origin(origin);
  // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path serves as the
  // name.
  const std::string file = path.substr(path.rfind('/') + 1);
  JsonRead read = ContentDir::read_json(path);
  if (read.status != ReadStatus::ok || !read.value.is_object()) {
    out.add(file, origin, "is missing or no JSON object");
    return;
  }
  const Json& root = read.value;
  const Json& sentences = json::array_ref(root, "sentences");
  const Json& pools = json::object_ref(root, "pools");
  // A wrong count is reported but does not stop the walk, so the sentences present are still
  // checked.
  if (static_cast<std::int64_t>(sentences.size()) != OpeningSequence::SENTENCE_COUNT)
    out.add(file, "sentences", "should hold " + std::to_string(OpeningSequence::SENTENCE_COUNT) + " sentences");

  std::set<std::string> referenced;
  // Starting at 0 means the first sentence's year must be at least 1.
  std::int64_t last_year = 0;
  int pooled = 0;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    const std::string where = "sentence " + std::to_string(i);
    if (!sentences[i].is_object()) {
      out.add(file, where, "is not an object");
      continue;
    }
    const Json& sentence = sentences[i];
    check_entry(sentence, false, file, where, rarity_map, descriptions, out);
    // A sentence without a year counts as its index plus one. If sentence 0 says year 3 and
    // sentence 1 says nothing, sentence 1 counts as 2 and is reported.
    const std::int64_t year = json::get_int(sentence, "year", static_cast<std::int64_t>(i) + 1);
    if (year <= last_year) out.add(file, where, "years should rise from sentence to sentence");
    // Moves on even after a fault, so one bad year is not reported again further down: 5, 3, 4
    // gives a single fault, at 3.
    last_year = year;
    if (!blank(sentence, "text")) texts.events.push_back(Json{{"id", file + " " + where}, {"text", sentence["text"]}});

    const std::string pool = json::get_string(sentence, "pool");
    if (pool.empty()) continue;
    ++pooled;
    referenced.insert(pool);
    // For the heaven-chosen origin, a pool "x" needs "x", "x_high" and "x_cangzhuo"; other origins
    // need the first two. A "x_high_cangzhuo" pool is accepted below but not demanded here.
    std::vector<std::string> wanted = {pool, pool + "_high"};
    if (origin == "sect_heaven_chosen") wanted.push_back(pool + "_cangzhuo");
    for (const std::string& id : wanted) {
      const Json* list = json::find(pools, id);
      if (!list || !list->is_array() || list->empty()) out.add(file, where, "pool " + q(id) + " is missing or empty");
    }
  }
  if (pooled < 2) out.add(file, "sentences", "two of the three sentences should draw from pools");

  for (const auto& [id, list] : pools.items()) {
    if (!referenced.count(twin_base(id))) out.add(file, "pool " + id, "no sentence draws from it or its twin");
    if (!list.is_array()) {
      out.add(file, "pool " + id, "is not an array");
      continue;
    }
    // The limits apply to twins as well as to base pools.
    if (list.size() < 4 || list.size() > 6) out.add(file, "pool " + id, "should hold 4 to 6 entries");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = "pool " + id + " entry " + std::to_string(i);
      if (!list[i].is_object()) {
        out.add(file, where, "is not an object");
        continue;
      }
      check_entry(list[i], true, file, where, rarity_map, descriptions, out);
      texts.events.push_back(Json{{"id", file + " " + where}, {"text", json::get_string(list[i], "text")}});
    }
  }
}

TEST(ContentOpenings, EveryOriginFileIsSoundAndNoTwoTextsReadAlike) {
  const Json rarity_map = ContentDir::read_json("assets/data/v19/tag_rarity_map.json").value;
  const Json descriptions = ContentDir::read_json("assets/data/v19/tag_descriptions.json").value;
  Faults faults;
  OpeningTexts texts;
  for (const char* origin : OPENING_ORIGINS) check_file(origin, rarity_map, descriptions, texts, faults);
  // EXPECT does not end the test, so the comparison of texts below runs even when files have
  // faults.
  EXPECT_TRUE(faults.empty()) << faults.report();

  std::vector<const Json*> events;
  for (const Json& e : texts.events) events.push_back(&e);
  for (const NearDuplicate& d : near_duplicates(events))
    ADD_FAILURE() << d.first << " and " << d.second << " read alike (overlap " << d.overlap << ")";
  // Guards the comparison above against passing merely because few texts were gathered.
  EXPECT_GE(texts.events.size(), 130u) << "every file carries its pools and twins";
}

// The check itself: a broken file is named with the fault.
TEST(ContentOpenings, BrokenEntriesAreReported) {
  // With a single known tag in both maps, any other tag in the cases below must be reported as
  // lacking a rarity.
  const Json rarity_map = Json{{"少年老成", "green"}};
  const Json descriptions = Json{{"少年老成", "说话做事都比同龄人沉稳。"}};
  struct Case {
    const char* name;
    const char* entry;
    const char* expected;
  };
  const Case cases[] = {
      {"brace", R"({"text": "{player_name}出生了。"})", "a brace"},
      {"no text", R"({"effects": []})", "has no text"},
      {"unknown tag", R"({"text": "你出生了。", "effects": [{"type": "tag_add", "tag": "无名之辈"}]})",
       "has no rarity"},
      {"bad stat", R"({"text": "你出生了。", "effects": [{"type": "stat_delta", "stat": "luck", "delta": 1}]})",
       "unknown stat"},
      {"typo key", R"({"text": "你出生了。", "yaer": 3})", "unknown key"},
  };
  for (const Case& c : cases) {
    Faults out;
    // The entries are checked as pool entries, so a missing text cannot be excused by a pool.
    check_entry(Json::parse(c.entry), true, "opening_x.json", "entry", rarity_map, descriptions, out);
    bool found = false;
    // One matching line is enough, because an entry may earn several faults: the unknown tag lacks
    // both a rarity and a description.
    for (const std::string& line : out.lines) found = found || line.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": " << out.report();
  }
  // The counterpart to the cases above: a check that faulted whatever it was given would pass them
  // all but fail here.
  Faults sound;
  check_entry(Json::parse(R"({"text": "你出生了。", "effects": [{"type": "tag_add", "tag": "少年老成"}]})"), true,
              "opening_x.json", "entry", rarity_map, descriptions, sound);
  EXPECT_TRUE(sound.empty()) << sound.report();
}

}  // namespace
}  // namespace xianlu
