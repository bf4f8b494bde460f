// The ending archive: the refund, the order and cap of lives, the score
// migration, look-ups, the star mark, damaged files, and a failed archiving
// that loses no life and never pays twice.

#include <gtest/gtest.h>

#include "archive/archive_support.h"
#include "core/content.h"
#include "core/log.h"
#include "core/sha256.h"
#include "core/text.h"
#include "progression/meta_progression_definitions.h"
#include "progression/run_score_definitions.h"
#include "store/ending_archive_store.h"
#include "ui_rules/ending/sand_claim.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;
using MPD = MetaProgressionDefinitions;

// Adds two helpers to the shared fixture: one looks at the archive file behind the store's back,
// the other fills it with ready-made lives. The tests mix both views, because the store answers
// from a copy in memory while the file shows what was really saved.
class EndingArchiveTest : public test::ArchiveFixture {
 protected:
  // Parses the file directly and not through the store, so a test sees what is on disk even when
  // the copy in memory differs. The parse result is not checked here; only its value is handed on.
  Json archive_file() {
    JsonRead r = parse_json_text(test::read_text(sm._ending_archive_path()));
    return r.value;
  }
  // An archive of `n` older lives, newest first (old_0 is the newest).
  void write_archive(int n, std::int64_t realm = 1, const std::string& type = "mortal_old_age") {
    Json entries = Json::array();
    // The times fall by one second per index, so old_0 is at 1700000000 and old_29 at 1699999971,
    // and list order agrees with age. The score_ver of 2 marks the scores as current; without it
    // the first read would migrate the entries and write the file again.
    for (int i = 0; i < n; ++i)
      entries.push_back(Json{{"id", "old_" + std::to_string(i)},
                             {"completed_at_unix", 1700000000 - i},
                             {"character", character("前世" + std::to_string(i), realm)},
                             {"ending", {{"type", type}, {"score", 50}, {"score_ver", 2}}}});
    // A failed ASSERT leaves only this helper and not the test that called it, and gtest allows it
    // here because the helper returns void.
    ASSERT_TRUE(sm.archive_store()._save_ending_archive(Json{{"version", 1}, {"entries", entries}}));
  }
};

TEST_F(EndingArchiveTest, RefundCoversOnlyPaidRelicsNeverUsed) {
  struct Case {
    const char* what;
    Json costs, states;
    std::int64_t sand;
    Json items;
  };
  // A relic pays back its price only if it is of a refundable kind, its price is above zero, and
  // its state shows neither a trigger nor a use. In the last case the bell's state record says
  // zero uses and no trigger, which still counts as unused: 25 + 40 = 65, and the sword's 5 is
  // left out. The names follow the order of the costs, not the alphabet, which would put the
  // breakthrough talisman first.
  const std::vector<Case> cases = {
      {"never used", {{"twin_fish_jade", 30}}, Json::object(), 30, {"双鱼玉佩"}},
      {"triggered", {{"twin_fish_jade", 30}}, {{"twin_fish_jade", {{"triggered", true}}}}, 0, Json::array()},
      {"used once", {{"styx_life_talisman", 25}}, {{"styx_life_talisman", {{"uses_used", 1}}}}, 0, Json::array()},
      {"passive relic", {{"peachwood_sword", 20}}, Json::object(), 0, Json::array()},
      {"nothing paid", {{"twin_fish_jade", 0}}, Json::object(), 0, Json::array()},
      {"in stored order",
       {{"pure_heart_bell", 25}, {"peachwood_sword", 5}, {"breakthrough_talisman", 40}},
       {{"pure_heart_bell", {{"uses_used", 0}, {"triggered", false}}}},
       65,
       {"清心铃", "破境护符"}},
  };
  for (const Case& c : cases) {
    Json ch = character();
    ch["paid_possession_costs"] = c.costs;
    ch["prelude_relic_states"] = c.states;
    Json refund = EndingArchiveStore::_compute_possession_refund(ch);
    // The label is printed on failure, since the loop gives the cases no other name.
    EXPECT_EQ(json::get_int(refund, "sand"), c.sand) << c.what;
    EXPECT_EQ(refund["items"], c.items) << c.what;
  }
  Json no_costs = character();
  // A cost record of the wrong kind, here plain text, must give the same zero refund with an empty
  // list as a life that paid nothing, and must not throw.
  no_costs["paid_possession_costs"] = "twin_fish_jade";
  EXPECT_EQ(EndingArchiveStore::_compute_possession_refund(no_costs), (Json{{"sand", 0}, {"items", Json::array()}}));
}

TEST_F(EndingArchiveTest, TriggeredRelicRefundsNothingAndStoresNoNotice) {
  Json ch = character();
  ch["paid_possession_costs"] = {{"twin_fish_jade", 30}};
  // This relic is both used and triggered. The table above shows that either one alone is enough
  // to lose the refund.
  ch["prelude_relic_states"] = {{"twin_fish_jade", {{"uses_used", 1}, {"triggered", true}}}};
  ASSERT_TRUE(sm.archive_completed_run(ch, ending(), 0, {}));
  Json entry = sm.archive_store().get_archived_endings()[0];
  EXPECT_EQ(json::get_int(entry["possession_refund"], "sand"), 0);
  EXPECT_EQ(entry["possession_refund"]["items"], Json::array());
  EXPECT_TRUE(sm.get_possession_refund_notice().empty());
  // The 12 is the life's own sand: 2, plus 4 for the realm and 6 for the ending. No events and no
  // marks add to it here.
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND + 12);
  // The 12 makes one income event; a refund of zero must not raise another.
  EXPECT_TRUE(events.named("sand_income").size() == 1);
}

TEST_F(EndingArchiveTest, RefundIgnoresTheCapAndLeavesANotice) {
  // Room for just 10 is left, less than the refund of 60 and also less than the 12 this life would
  // earn by itself.
  set_balance(MPD::REINCARNATION_SAND_CAP - 10);
  Json ch = character();
  ch["paid_possession_costs"] = {{"twin_fish_jade", 30}, {"breakthrough_talisman", 30}};
  ASSERT_TRUE(sm.archive_completed_run(ch, ending(), 0, {}));
  Json entry = sm.archive_store().get_archived_endings()[0];
  EXPECT_EQ(json::get_int(entry["possession_refund"], "sand"), 60);
  // The refund filled the room, so the life's own sand finds none.
  EXPECT_EQ(json::get_int(entry, "reincarnation_sand_earned"), 0);
  // The cap is 3000, so the balance goes 2990 + 60 = 3050. A refund is paid in full past the cap,
  // while earned sand gets only the room left. The order matters: had the life's sand gone first,
  // 10 of it would have fitted.
  EXPECT_EQ(balance(), MPD::REINCARNATION_SAND_CAP + 50);
  Json notice = sm.get_possession_refund_notice();
  EXPECT_EQ(json::get_int(notice, "sand"), 60);
  EXPECT_EQ(notice["items"], (Json{"双鱼玉佩", "破境护符"}));
  auto income = events.named("sand_income");
  // One event stands for the refund alone. The life's own sand came to zero and so raises none.
  ASSERT_EQ(income.size(), 1u);
  EXPECT_EQ(income[0], (Json{{"source", "possession_refund"}, {"sand_amount", 60}, {"balance_after", 3050}}));
}

TEST_F(EndingArchiveTest, EntryHoldsTheSettledLife) {
  // The judge stub names both marks at the end, one of which the life already holds. That overlap
  // checks that the two sources are joined by id and do not list mark_01 twice.
  judge.end_ids = {"mark_01", "mark_02"};
  Json ch = character();
  ch["dao_marks_earned"] = Json::array({Json{{"id", "mark_01"}, {"title", "旧"}}});
  ASSERT_TRUE(sm.archive_completed_run(ch, ending(), 45, {"ev.a", "ev.b"}));
  Json entry = sm.archive_store().get_archived_endings()[0];
  EXPECT_EQ(json::get_int(entry, "event_count"), 45);
  EXPECT_EQ(json::get_real(entry, "completed_at_unix"), now);
  // The id starts with the time of completion, so the test can check its beginning against the
  // fixture's clock without knowing the rest.
  EXPECT_TRUE(text::starts_with(json::get_string(entry, "id"), "1790000000.5"));
  EXPECT_EQ(json::get_int(entry["ending"], "score_ver"), 2);
  EXPECT_TRUE(entry["ending"].contains("score"));
  // mark_01 was already the life's; the end lights both for the profile.
  EXPECT_EQ(ids_of(entry["dao_marks_earned"]), (std::vector<std::string>{"mark_01", "mark_02"}));
  EXPECT_EQ(ids_of(entry["dao_marks_end_earned"]), (std::vector<std::string>{"mark_01", "mark_02"}));
  // The character inside the entry carries the joined list too, so the two places cannot tell
  // different stories about the same life.
  EXPECT_EQ(entry["character"]["dao_marks_earned"], entry["dao_marks_earned"]);
  // 2 + realm 4 + ending 6 + one event bonus + two marks.
  EXPECT_EQ(json::get_int(entry, "reincarnation_sand_earned"), 15);
  // Both event ids passed in, ev.a and ev.b, are new to this fresh profile. This count comes from
  // the ids and is separate from the event_count of 45.
  EXPECT_EQ(json::get_int(entry, "first_seen_count"), 2);
  EXPECT_EQ(json::get_string(entry, "fulfillment_tier"), "renown");
  EXPECT_FALSE(entry.contains("biography"));  // no builder registered
  EXPECT_EQ(json::get_int(sm.profile_store().get_user_profile()["fulfillment_counts"], "renown"), 1);

  auto ended = events.named("run_ended");
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(json::get_int(ended[0], "dao_marks_count"), 2);
  // The event must be raised after the sand is paid, or its balance would lack this life's 15.
  EXPECT_EQ(json::get_int(ended[0], "sand_balance"), balance());
  EXPECT_EQ(json::get_int(ended[0], "event_count"), 45);
  EXPECT_EQ(json::get_bool(ended[0], "first_session"), true);
  ASSERT_EQ(platform.daohen.size(), 1u);
  EXPECT_EQ(platform.daohen[0], (std::pair<std::int64_t, std::int64_t>{2, 20}));
  EXPECT_EQ(platform.ending_scores.size(), 1u);
  EXPECT_EQ(platform.settled_calls, 1);
  // The next life is filtered against this one.
  EXPECT_EQ(run_state.forgets, 1);
}

// One text and one key per byte sequence at the edge of well-formed UTF-8
// (each alone, so a wrong verdict on one is not hidden by another).
Json utf8_edges() {
  const std::vector<std::string> sequences = {
      "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xee\x80\x80", "\xef\xbf\xbf",
      "\xf0\x90\x80\x80", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf",                       // well-formed
      "\xc0\x80", "\xc1\xbf", "\xe0\x9f\xbf", "\xf0\x8f\xbf\xbf",                           // overlong
      "\xed\xa0\x80", "\xed\xbf\xbf",                                                      // surrogates
      "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff",                                     // past the last
      "\x80", "\xbf", "\xe4\xbb", "\xe4\x41\x80", "\xf0\x9f\x98"};                        // stray and cut
  Json out = Json::object();
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    // A whole Chinese character stands on each side, so a reader that takes one byte too many or
    // too few at the edge also spoils a neighbour and the texts differ.
    out["t" + std::to_string(i)] = "仙" + sequences[i] + "路";
    // The index at the end keeps the keys apart. Several broken sequences turn into the same
    // replacement characters when written, and without the number those keys would look alike in
    // the output.
    out["仙" + sequences[i] + std::to_string(i)] = static_cast<std::int64_t>(i);
  }
  return out;
}

// Long ASCII texts, each with one byte the serializer escapes (or a cut
// sequence) at another place, so every place of an eight-byte run is tried.
Json long_texts_with_escapes() {
  Json out = Json::object();
  // The byte 0x7f and the Chinese character are valid and are written as they stand. They sit
  // among bytes that must be escaped or replaced, so a writer that is too eager fails as surely as
  // one that misses something.
  const std::vector<std::string> odd = {"\"", "\\", "\x01", "\x1f", "\x7f", "\xe4\xbb", "\xed\xa0\x80", "仙"};
  // Places 0 to 16 cover two full runs of eight and the first byte of a third. With 24 letters, at
  // least eight plain bytes still follow the odd one: at place 16, exactly eight.
  for (std::size_t at = 0; at < 17; ++at)
    for (std::size_t k = 0; k < odd.size(); ++k) {
      std::string text(24, 'a');
      text.insert(at, odd[k]);
      out["k" + std::to_string(at) + "_" + std::to_string(k)] = text;
    }
  return out;
}

// Runs of Chinese text with one sequence the serializer replaces (or
// another lead byte) at every place of the run, and cut at its end.
Json long_chinese_with_breaks() {
  Json out = Json::object();
  // The first five are a cut character, a wrong second byte, a wrong third byte, a surrogate and
  // an overlong form. The last four are well-formed but break a run of three-byte characters that
  // start with the same lead byte.
  const std::vector<std::string> odd = {"\xe4\xbb", "\xe4\x41\x80", "\xe4\xbb\xc0", "\xed\xa0\x80", "\xe0\x80\x80",
                                        "\xee\x80\x80", "\xc2\x80", "a", "\""};
  for (std::size_t at = 0; at < 6; ++at)
    for (std::size_t k = 0; k < odd.size(); ++k) {
      std::string text;
      // The odd sequence goes in front of a character and replaces none, so each text holds six.
      // For at = 2 that is two characters, the odd sequence, then four more.
      for (std::size_t i = 0; i < 6; ++i) text += i == at ? odd[k] + "仙" : "仙";
      out["c" + std::to_string(at) + "_" + std::to_string(k)] = text;
      // Cuts one byte off the end when `at` is even and two when it is odd. The last character is
      // three bytes long, so the text ends inside it, with two bytes or one of it left.
      out["e" + std::to_string(at) + "_" + std::to_string(k)] = text.substr(0, text.size() - 1 - at % 2);
    }
  return out;
}

// The judge reads the life with the profile's counters; the archived life
// keeps only its own (none, or the record it carried under that name).
TEST_F(EndingArchiveTest, TheJudgeSeesTheProfileCountersAndTheEntryTheLifeAsItWas) {
  struct Case {
    const char* what;
    Json own;  // the character's own "profile_counters", null for none
  };
  const std::vector<Case> cases = {{"a life without the key", nullptr},
                                   {"a life with a record of that name", Json{{"x", 1}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Judge calls pile up in the stub. Clearing them makes front() below the first look at this
    // round's life and not at the one before.
    judge.snapshots.clear();
    // The profile lives on through both rounds and the counter is raised again in each, so the
    // check below asks for at least 4 and not for an exact number.
    ASSERT_TRUE(sm.profile_store().add_meta_counter("fellow.lore", 4));
    Json ch = character();
    if (!c.own.is_null()) ch["profile_counters"] = c.own;
    ch["name"] = c.what;  // a new life each time
    ASSERT_TRUE(sm.archive_completed_run(ch, ending(), 3, {}));
    ASSERT_FALSE(judge.snapshots.empty());
    const Json& seen = judge.snapshots.front();
    // In the second case the life brings its own record {"x": 1} under this name. The judge must
    // still find the profile's counter there, so the snapshot has to be a separate copy of the
    // life.
    EXPECT_GE(json::get_int(json::object_ref(seen, "profile_counters"), "fellow.lore"), 4);
    EXPECT_EQ(json::get_string(seen, "name"), c.what);
    const Json stored = sm.archive_store().get_archived_endings()[0]["character"];
    // Archiving writes the earned marks into the character. That one change is expected, so it is
    // copied over before the rest is compared.
    ch["dao_marks_earned"] = stored["dao_marks_earned"];
    // The stored life has its keys in the file's order, so the expected one is put in that order
    // first. Counters left over from the judge's copy would show up here as a difference.
    EXPECT_EQ(stored, SaveManager::_file_order(ch));
  }
}

TEST_F(EndingArchiveTest, LifeKeyAndFileTextAreTheSortedCopysText) {
  struct Case {
    const char* what;
    Json character, ending;
    std::int64_t event_count;
  };
  // Neither 0xff nor 0xfe can occur in UTF-8, so both bytes must be replaced. The text is used
  // below as a value and as a key.
  const std::string bad_utf8 = std::string("坏") + "\xff\xfe" + "字";
  Json deep = Json{{"leaf", 1}, {"list", Json::array({2, 3})}};
  // Each turn wraps the record so far in one more, which leaves the outermost with level 39 and
  // the leaf 40 records down. Moving it in saves copying the growing tree each time.
  for (int level = 0; level < 40; ++level) deep = Json{{"in", std::move(deep)}, {"level", level}};
  // Each case aims at a place where a direct writer could part from sorting first and then
  // dumping. In the shared-prefix case, byte order is the empty key, a, ab, b, the lone 0xe4, 仙,
  // 仙路: a shorter key comes before the longer one it begins, and bytes compare as unsigned. The
  // largest unsigned number does not fit a signed one, so its kind must be kept.
  const std::vector<Case> cases = {
      {"a plain life", character(), ending(), 45},
      {"keys out of order at every depth",
       Json{{"z", 1}, {"a", Json{{"y", Json::array({Json{{"q", 1}, {"b", 2}}, Json::array()})}, {"c", Json::object()}}}},
       Json{{"type", "x"}, {"base_type", "y"}},
       3},
      {"keys and texts that need escaping",
       Json{{"引\"号", "a\\b"}, {"tab\tkey", "line\nbreak"}, {std::string("\x01ctl"), std::string("\x1f")},
            {"del\x7f", "é 仙"}},
       Json{{"title", bad_utf8}, {bad_utf8, 1}},
       0},
      {"numbers", Json{{"real", 0.1}, {"big", 1e300}, {"negative_zero", -0.0}, {"whole_real", 3.0},
                      {"small", 1.5e-7}, {"max", std::numeric_limits<std::uint64_t>::max()},
                      {"min", std::numeric_limits<std::int64_t>::min()}},
       Json{{"score", -12}, {"ok", true}, {"none", nullptr}},
       7},
      {"UTF-8 at the edges of well-formed, in texts and keys", utf8_edges(), ending(), 1},
      {"long texts with an escape at every place of an eight-byte run", long_texts_with_escapes(), ending(), 2},
      {"runs of Chinese text broken at every place", long_chinese_with_breaks(), ending(), 2},
      {"a negative event count counts as none", character(), ending(), -5},
      {"keys sharing first bytes, and the empty key",
       Json{{"ab", 1}, {"a", 2}, {"", 3}, {"仙路", 4}, {"仙", 5}, {"\xe4", 6}, {"b", 7}}, ending(), 4},
      {"nesting deeper than an indent written in one copy", deep, ending(), 8},
      {"a text far longer than the writer's first room",
       Json{{"history", Json::array({std::string(70000, 'x'), std::string(90000, 'y')})}}, ending(), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reference builds the key the slow way. Keys are how an already settled life is known
    // again, so a single differing byte would make an old life look new and let it be paid twice.
    EXPECT_EQ(EndingArchiveStore::life_key(c.character, c.ending, c.event_count),
              test::stored_form_of_life_key(c.character, c.ending, c.event_count));
    // The files' own layout, written the same way: the text of the sorted copy.
    const Json record{{"character", c.character}, {"ending", c.ending}, {"event_count", c.event_count},
                      {"empty", Json::object()}, {"none", Json::array()}};
    // The reference dump indents by one tab per level, leaves non-ASCII text as it stands, and
    // replaces invalid bytes where the default handler would throw. The file adds one newline at
    // the end. The empty object and list in the record check that both are written without inner
    // lines.
    EXPECT_EQ(SaveManager::_to_file_text(record),
              SaveManager::_file_order(record).dump(1, '\t', false, Json::error_handler_t::replace) + "\n");
    // The same character once more as the root, one level less deep than inside the record, so
    // indents that assume a fixed starting depth are caught.
    EXPECT_EQ(SaveManager::_to_file_text(c.character),
              SaveManager::_file_order(c.character).dump(1, '\t', false, Json::error_handler_t::replace) + "\n");
  }
}

TEST_F(EndingArchiveTest, EmptyRecordsChangeNothing) {
  // An empty character or an empty ending is refused before anything is settled. The checks below
  // would otherwise find a new archive file or a changed balance.
  EXPECT_FALSE(sm.archive_completed_run(Json::object(), ending(), 0, {}));
  EXPECT_EQ(sm.get_last_error(), "结局归档缺少角色或结局数据");
  EXPECT_FALSE(sm.archive_completed_run(character(), Json::object(), 0, {}));
  EXPECT_FALSE(fs::exists(sm._ending_archive_path()));
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);
}

TEST_F(EndingArchiveTest, TheThirtyFirstLifeDropsTheOldest) {
  // Thirty lives fill the archive exactly. The new one goes to the front, old_0 moves from
  // position 0 to 1, old_28 ends at 29, and old_29 drops out.
  write_archive(30);
  ASSERT_TRUE(sm.archive_completed_run(character("新生"), ending(), 0, {}));
  Json entries = sm.archive_store().get_archived_endings();
  ASSERT_EQ(entries.size(), 30u);
  EXPECT_EQ(json::get_string(entries[0]["character"], "name"), "新生");
  EXPECT_EQ(json::get_string(entries[1], "id"), "old_0");
  EXPECT_EQ(json::get_string(entries[29], "id"), "old_28");
}

TEST_F(EndingArchiveTest, OlderScoresAreMigratedOnceAndGivenScoresKept) {
  Json old_character = character("旧人", 2);
  // Entry a has a character and an unmarked score, so its 3 is computed anew. Entry b has no
  // character to compute from, so it keeps 41 and only gains the version mark. The last two are of
  // the wrong kind and must pass through unchanged, still in their places.
  Json entries = Json::array({
      Json{{"id", "a"}, {"character", old_character}, {"ending", {{"type", "mortal_old_age"}, {"score", 3}}},
           {"dao_marks_earned", "bad"}},
      Json{{"id", "b"}, {"ending", {{"type", "mortal_old_age"}, {"score", 41}}}},
      Json{{"id", "c"}, {"ending", "not a record"}},
      Json("not an entry"),
  });
  dir.write("ending_archive.json", Json{{"version", 1}, {"entries", entries}}.dump());
  // Entry a's marks are text and not a list. They count as no marks, which is why the expected
  // score is computed with an empty list.
  const std::int64_t expected = json::get_int(
      RunScoreDefinitions::evaluate_run(old_character, entries[0]["ending"], Json::array(), 180), "score");

  Json read = sm.archive_store().get_archived_endings();
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(json::get_int(read[0]["ending"], "score"), expected);
  EXPECT_EQ(json::get_int(read[0]["ending"], "score_ver"), 2);
  EXPECT_EQ(read[1]["ending"], (Json{{"type", "mortal_old_age"}, {"score", 41}, {"score_ver", 2}}));
  EXPECT_EQ(read[2]["ending"], "not a record");
  EXPECT_EQ(read[3], "not an entry");
  // Nothing but a read has happened since the file was put there, so the migration itself must
  // have saved its result.
  Json on_disk = archive_file();
  EXPECT_EQ(json::get_int(on_disk["entries"][0]["ending"], "score_ver"), 2);

  // Migrated once: a stored score is not computed again.
  on_disk["entries"][0]["ending"]["score"] = 77;
  dir.write("ending_archive.json", on_disk.dump());
  sm.archive_store().forget_loaded_copy();  // replaced from outside
  EXPECT_EQ(json::get_int(sm.archive_store().get_archived_endings()[0]["ending"], "score"), 77);

  Json scored = ending();
  // A score that comes with the ending is kept as given and stamped as current, so later reads do
  // not compute it again either.
  scored["score"] = 88;
  ASSERT_TRUE(sm.archive_completed_run(character(), scored, 0, {}));
  EXPECT_EQ(sm.archive_store().get_archived_endings()[0]["ending"]["score"], 88);
  EXPECT_EQ(sm.archive_store().get_archived_endings()[0]["ending"]["score_ver"], 2);
}

TEST_F(EndingArchiveTest, LookUpAndDeleteByPosition) {
  write_archive(30);
  EXPECT_TRUE(sm.archive_store().has_archived_endings());
  // Spaces and tabs around the id are trimmed before the search.
  EXPECT_EQ(json::get_string(sm.archive_store().get_archived_ending("  old_3 \t"), "id"), "old_3");
  // An empty id finds nothing, and the answer is an empty record, the same as for an unknown id,
  // so callers have one case to test for.
  EXPECT_TRUE(sm.archive_store().get_archived_ending("").empty());
  EXPECT_TRUE(sm.archive_store().get_archived_ending("old_99").empty());

  LogCapture cap;
  // With 30 lives the valid positions are 0 to 29, so 30 is the first one past the end. The
  // message names the refused index.
  EXPECT_FALSE(sm.archive_store().delete_archived_ending(30));
  EXPECT_EQ(sm.get_last_error(), "无效的索引：30");
  EXPECT_FALSE(sm.archive_store().delete_archived_ending(-1));
  std::vector<bool> changed;
  // Connected after the two refused deletions, so the list below records just the one that
  // succeeds.
  sm.save_changed.connect([&](bool has) { changed.push_back(has); });
  EXPECT_TRUE(sm.archive_store().delete_archived_ending(0));
  // The value does not speak of the archive: 29 lives remain and it is still false.
  EXPECT_EQ(changed, (std::vector<bool>{false}));
  // Positions shift after a deletion: old_1 now stands at 0, so an index taken earlier points at
  // another life.
  EXPECT_EQ(json::get_string(sm.archive_store().get_archived_endings()[0], "id"), "old_1");
  EXPECT_EQ(sm.archive_store().get_archived_endings().size(), 29u);
}

TEST_F(EndingArchiveTest, StarMarkStandsOnceInBothLists) {
  // Demon ascensions at the top realm rule the star field, whichever lives
  // they are: the past ones, the one just ended, or both.
  struct Case {
    const char* what;
    std::int64_t past_realm;
    const char* past_type;
    std::int64_t realm;
    const char* type;
    bool star;
  };
  // Realm 5 is the top one here. In the third case three past lives without a faction do not
  // outvote the single demon ascension just ended, while in the fourth the right ending at realm 4
  // counts for nothing.
  const std::vector<Case> cases = {
      {"every life", 5, "demonic_ascension", 5, "demonic_ascension", true},
      {"the past lives", 5, "demonic_ascension", 1, "mortal_old_age", true},
      {"the life just ended", 1, "mortal_old_age", 5, "demonic_ascension", true},
      {"none at the top realm", 4, "demonic_ascension", 4, "demonic_ascension", false},
      {"no life", 1, "mortal_old_age", 1, "mortal_old_age", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears both the archive and the marks lit in the round before; otherwise lit_ids() would
    // still hold an old star mark in the cases that expect none.
    ASSERT_TRUE(sm.delete_all_data());
    write_archive(3, c.past_realm, c.past_type);
    judge.end_ids = {"mark_03"};
    ASSERT_TRUE(sm.archive_completed_run(character("魔尊", c.realm), ending(c.type), 0, {}));
    Json entry = sm.archive_store().get_archived_endings()[0];
    const std::vector<std::string> marks =
        c.star ? std::vector<std::string>{"mark_03", "past_lives_demon_starfield"} : std::vector<std::string>{"mark_03"};
    // The star mark comes after the judge's own mark and once per list, though more than one life
    // may speak for it.
    EXPECT_EQ(ids_of(entry["dao_marks_earned"]), marks);
    EXPECT_EQ(ids_of(entry["dao_marks_end_earned"]), marks);
    EXPECT_EQ(lit_ids(), std::set<std::string>(marks.begin(), marks.end()));
  }
}

TEST_F(EndingArchiveTest, ClearingSettlementsEmptiesEveryEntry) {
  EXPECT_TRUE(sm.archive_store()._clear_archived_dao_marks());  // no file: nothing to do
  EXPECT_FALSE(fs::exists(sm._ending_archive_path()));
  judge.end_ids = {"mark_01"};
  ASSERT_TRUE(sm.archive_completed_run(character(), ending(), 0, {}));
  // The life stays in the archive; only what it was credited with at its settlement is emptied.
  ASSERT_TRUE(sm.archive_store()._clear_archived_dao_marks());
  Json entry = sm.archive_store().get_archived_endings()[0];
  for (const char* key : {"dao_marks_earned", "dao_marks_end_earned", "dao_marks_end_epic_achieved", "meta_unlocks_earned"})
    EXPECT_EQ(entry[key], Json::array()) << key;
  EXPECT_EQ(entry["reincarnation_sand_earned"], 0);
}

TEST_F(EndingArchiveTest, AnArchiveThatCannotBeOpenedIsNeverReplaced) {
  // A directory at the file's path exists but cannot be read as text, which imitates an archive
  // that is present and unreadable. That differs from a missing file, which simply counts as an
  // empty archive.
  fs::create_directories(sm._ending_archive_path() / "inside");  // there, but not a readable file
  LogCapture cap;
  EXPECT_FALSE(sm.archive_completed_run(character(), ending(), 0, {}));
  EXPECT_TRUE(text::starts_with(sm.get_last_error(), "无法读取结局存档："));
  EXPECT_TRUE(fs::is_directory(sm._ending_archive_path()));
  // The archive must be read before the profile is settled. In the other order the 12 sand would
  // be paid for a life that then cannot be stored.
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);  // nothing settled either
}

TEST_F(EndingArchiveTest, AnArchiveItWillNotReadIsKeptAsideBeforeANewOne) {
  // The version must be the number 1: a higher one, the text "1" and none at all are refused
  // alike, though each of these files parses well.
  const struct {
    const char* name;
    std::string text;
    const char* warning;
  } cases[] = {
      {"damaged", "{ broken", "结局存档已损坏，原文件已备份为 ending_archive.json.damaged-"},
      {"a newer version", R"({"entries":[{"id":"future"}],"version":2})", "结局存档版本不符，原文件已备份为"},
      {"a version as text", R"({"entries":[{"id":"old"}],"version":"1"})", "结局存档版本不符，原文件已备份为"},
      {"no version", R"({"entries":[{"id":"bare"}]})", "结局存档版本不符，原文件已备份为"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The prefix matches the archive and the backups from the round before, so the count of
    // backups below starts from zero.
    for (const auto& f : fs::directory_iterator(dir.path()))
      if (text::starts_with(f.path().filename().string(), "ending_archive.json")) fs::remove(f.path());
    dir.write("ending_archive.json", c.text);
    // Put in place from outside: the copies in memory go with it.
    sm.profile_store().forget_loaded_copy();
    sm.archive_store().forget_loaded_copy();
    LogCapture cap;
    // Read as empty, and the file stays as it was until a write.
    EXPECT_FALSE(sm.archive_store().has_archived_endings());
    // Looking must not move or rewrite the file. The backup is made when a new archive is about to
    // take its place.
    EXPECT_EQ(test::read_text(sm._ending_archive_path()), c.text);
    // The case's index, 0 to 3, serves as the event count. It gives each round a different life,
    // so none is taken for one the profile has already settled.
    ASSERT_TRUE(sm.archive_completed_run(character(), ending(), static_cast<std::int64_t>(&c - cases), {}));
    EXPECT_EQ(sm.archive_store().get_archived_endings().size(), 1u);
    EXPECT_TRUE(cap.contains(c.warning));
    int backups = 0;
    for (const auto& f : fs::directory_iterator(dir.path()))
      if (text::starts_with(f.path().filename().string(), "ending_archive.json.damaged-")) {
        ++backups;
        // The backup holds the old bytes exactly, so whatever could not be read can still be
        // recovered by hand.
        EXPECT_EQ(test::read_text(f.path()), c.text);
      }
    EXPECT_EQ(backups, 1);
  }
}

TEST_F(EndingArchiveTest, AFailedProfileSaveKeepsTheLifeAndTheRetryPaysOnce) {
  Json ch = character();
  ch["paid_possession_costs"] = {{"twin_fish_jade", 30}};
  block_profile_save();
  LogCapture cap;
  // Unlike archive_completed_run, this call keeps the life as a run save when archiving fails,
  // which is what makes the later retry possible.
  EXPECT_FALSE(sm.archive_finished_life(ch, ending(), 10, {"ev.a"}));
  EXPECT_TRUE(sm.has_save());  // the ended life waits as a run save
  EXPECT_FALSE(sm.archive_store().has_archived_endings());
  // Events, platform calls and the reset of the run state wait until the life is stored. Sent now,
  // they would be sent again by the retry.
  EXPECT_TRUE(events.named("run_ended").empty());
  EXPECT_TRUE(platform.daohen.empty());
  EXPECT_EQ(run_state.forgets, 0);
  unblock_saves();
  // Dropping the copy makes the balance come from the file, which proves that nothing was paid on
  // disk.
  sm.profile_store().forget_loaded_copy();
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);

  // Finds the waiting life, archives it through the usual path and removes the run save once that
  // has worked.
  sm.run_store().migrate_stale_run_save();
  EXPECT_FALSE(sm.has_save());
  ASSERT_EQ(sm.archive_store().get_archived_endings().size(), 1u);
  // The refund of 30 and the life's own 12. Ten events are too few to add a bonus.
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND + 30 + 12);
  // Asked again with the same life, nothing is paid twice.
  EXPECT_TRUE(sm.archive_completed_run(ch, ending(), 10, {"ev.a"}));
  EXPECT_EQ(sm.archive_store().get_archived_endings().size(), 1u);
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND + 30 + 12);
}

TEST_F(EndingArchiveTest, AFailedArchiveSaveOnlyWritesTheMissingEntryOnRetry) {
  // The profile is saved first and the archive second, so this stops the work halfway: the sand is
  // paid but the entry is missing.
  block_archive_save();
  LogCapture cap;
  EXPECT_FALSE(sm.archive_finished_life(character(), ending(), 0, {}));
  EXPECT_TRUE(sm.has_save());
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND + 12);  // the profile is settled
  EXPECT_TRUE(events.named("run_ended").empty());
  unblock_saves();
  // The retry must see that the profile has settled this life and write just the entry. The
  // balance and the renown count below would rise a second time if it settled again.
  sm.run_store().migrate_stale_run_save();
  EXPECT_FALSE(sm.has_save());
  EXPECT_EQ(sm.archive_store().get_archived_endings().size(), 1u);
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND + 12);
  EXPECT_EQ(json::get_int(sm.profile_store().get_user_profile()["fulfillment_counts"], "renown"), 1);
  // The event follows the stored entry, so the failed first try raised none and the retry raises
  // the single one.
  EXPECT_EQ(events.named("run_ended").size(), 1u);
}

// The file is read once and the copy in memory follows every archiving, a
// failed one included: it always reads as a fresh start would read the file.
TEST_F(EndingArchiveTest, TheArchiveIsReadOnceAndItsCopyFollowsTheFile) {
  // With 29 lives the first new one fills the archive to 30 and the next two each push out the
  // oldest, so the copy is compared both while growing and at the cap.
  write_archive(29);
  // A second manager on the same folder has no copy in memory yet and must read the file, which
  // makes it the measure of a fresh start.
  auto fresh_read = [&] {
    SaveManager fresh(dir.path());
    return fresh.archive_store().get_archived_endings().dump();
  };
  for (int life = 0; life < 3; ++life) {
    SCOPED_TRACE("life " + std::to_string(life + 1));
    if (life == 1) {
      block_archive_save();
      // The loop counter is the event count, so the three lives differ. In the second round the
      // same life fails first and is then archived by the call below.
      EXPECT_FALSE(sm.archive_finished_life(character("一世", 1), ending(), life, {}));
      unblock_saves();
      EXPECT_EQ(sm.archive_store().get_archived_endings().dump(), fresh_read())
          << "a failed write leaves the copy as the file";
    }
    ASSERT_TRUE(sm.archive_finished_life(character("一世", 1), ending(), life, {}));
    EXPECT_EQ(sm.archive_store().get_archived_endings().size(), 30u);
    EXPECT_EQ(sm.archive_store().get_archived_endings().dump(), fresh_read());
  }
  // Served from memory: a file spoiled behind the store's back is not read
  // again until the copy is dropped.
  const std::string held = sm.archive_store().get_archived_endings().dump();
  dir.write("ending_archive.json", "{ spoiled");
  EXPECT_EQ(sm.archive_store().get_archived_endings().dump(), held);
  sm.archive_store().forget_loaded_copy();
  LogCapture cap;
  // With the copy gone the spoiled file is read at last and counts as an empty archive, not as an
  // error.
  EXPECT_TRUE(sm.archive_store().get_archived_endings().empty());
}

TEST_F(EndingArchiveTest, DeleteAllDataEmptiesTheArchive) {
  write_archive(3);
  EXPECT_TRUE(sm.delete_all_data());
  EXPECT_FALSE(sm.archive_store().has_archived_endings());
  // The file is kept with an empty list and its version and is not removed, so it still reads as a
  // valid archive.
  EXPECT_EQ(archive_file(), (Json{{"entries", Json::array()}, {"version", 1}}));
}

TEST_F(EndingArchiveTest, SandTakenOnTheEndingScreenJoinsTheEntrySoAReplayShowsTheWholeGift) {
  ASSERT_TRUE(sm.archive_completed_run(character(), ending(), 0, {}));
  const Json entry = sm.archive_store().get_archived_endings()[0];
  const std::int64_t earned = json::get_int(entry, "reincarnation_sand_earned");
  SandClaim claim(sm, [](const std::string&, const Json&) {}, earned, true);
  // Links the claim to the entry by id. This has to be set before the claim is made, as the id
  // tells which life the sand is added to.
  claim.set_archive_entry(std::string(json::get_text(entry, "id")));
  ASSERT_TRUE(claim.begin_roll(2, 3));
  claim.finish_roll();
  EXPECT_TRUE(claim.claim_direct().error.empty());
  // Read anew, because `entry` above is a copy and does not change with the archive.
  const Json after = sm.archive_store().get_archived_endings()[0];
  EXPECT_EQ(json::get_int(after, "reincarnation_sand_earned"), earned) << "what archiving credited keeps its meaning";
  // The two numbers of the roll add up: 2 + 3 = 5. The sum is kept under its own key, apart from
  // the sand credited at archiving.
  EXPECT_EQ(json::get_int(after, "reincarnation_sand_claimed"), 5);
  // An id that matches no life is reported as a failure and does not fall back on the newest
  // entry.
  EXPECT_FALSE(sm.archive_store().add_claimed_sand("no-such-life", 5));
}

}  // namespace
}  // namespace xianlu
