/*
 * Turns a finished life into a score and builds the rest of its settlement from that score.
 * evaluate_run and score_run both replace wrongly shaped input with empty values and go through
 * score_of, so their scores agree. score_of sends endgame types to challenge_tally, a base plus
 * quality points and question hits; other types get a sum of realm, ending, marks, age and karma,
 * which is then raised to floors. Grade, percentile and comment band follow from the score, while
 * key tags and possessions come from the rarity-sorted entry lists. The only shared state is
 * constant tables.
 */
#include "progression/run_score_definitions.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/format.h"
#include "core/lookup.h"
#include "data/rarity_table.h"
#include "data/tag_table.h"
#include "progression/fulfillment_tier_definitions.h"
#include "endings/ending_text_variants.h"
#include "numeric/numeric_model.h"

namespace xianlu::RunScoreDefinitions {

namespace {

// The record's text tags, read in place and sorted for membership.
class HeldTags {
 public:
  // Keeps views into the record's own strings, so the character must outlive this object and stay
  // unchanged meanwhile. Entries that are not strings are skipped.
  explicit HeldTags(const Json& character) {
    const Json& tags = json::array_ref(character, "tags");
    _texts.reserve(tags.size());
    for (const Json& t : tags)
      if (t.is_string()) _texts.emplace_back(t.get_ref<const std::string&>());
    // The binary search in count needs this order. Duplicates do no harm, as count answers only
    // whether a tag is present.
    std::sort(_texts.begin(), _texts.end());
  }
  bool count(std::string_view tag) const { return std::binary_search(_texts.begin(), _texts.end(), tag); }

 private:
  std::vector<std::string_view> _texts;
};

struct Question {
  const char* id;
  const char* axis;
  const char* name;
};
// Paired by index with ChallengeTally::hit, so the order here must match the conditions at the end
// of challenge_tally. Index 1, for example, is the talisman question and index 4 the one on pink
// possessions.
constexpr std::array<Question, 10> QUESTIONS = {{
    {"heart", "心", "心问·道心澄澈"},
    {"trove_armory", "库", "库问·满架灵兵"},
    {"fame", "命", "命问·满堂贵格"},
    {"fortune", "缘", "缘问·机缘如潮"},
    {"trove", "藏", "藏问·古宝在身"},
    {"karma", "善", "善问·因果两清"},
    {"might", "力", "力问·剑压天门"},
    {"regalia", "器", "器问·怀璧随行"},
    {"whole", "圆", "圆问·四全之世"},
    {"zenith", "极", "极问·登峰造极"},
}};

// A possession as the key-tag walk reads it: records unchanged, plain names
// made into white records.
Json possession_entries(const Json& character) {
  // Entries that are neither records nor names are dropped. A plain name gets obtained_at 0
  // because it carries no time of its own.
  Json out = Json::array();
  for (const Json& p : json::array_ref(character, "possessions")) {
    if (p.is_object())
      out.push_back(p);
    else if (p.is_string())
      out.push_back(Json{{"name", p}, {"content_type", ""}, {"rarity", "white"}, {"obtained_at", 0},
                         {"stat_modifiers", Json::object()}});
  }
  return RarityTable::sort_by_rarity_and_recent(out);
}

Json tag_entries(const Json& character) {
  Json out = Json::array();
  // Tags are stored without a time, so their place in the list stands in for one: a later tag gets
  // a larger obtained_at. Only tags that are kept advance the count, which leaves no gaps.
  std::int64_t position = 0;
  for (const std::string& tag : json::string_list(json::array_ref(character, "tags"))) {
    if (tag.empty() || !TagTable::is_tag_visible(tag)) continue;
    out.push_back(Json{{"name", tag}, {"rarity", TagTable::get_tag_rarity(tag)}, {"obtained_at", position++}});
  }
  return RarityTable::sort_by_rarity_and_recent(out);
}

// Keeps the incoming order, so the entries must already be sorted for these to be the best five.
Json first_five(const Json& entries) {
  Json out = Json::array();
  for (const Json& e : entries) {
    if (out.size() >= 5) break;
    out.push_back(e);
  }
  return out;
}

}  // namespace

namespace {

// What the ten questions read from a life: the quality points and each hit.
struct ChallengeTally {
  std::int64_t quality = 0;
  std::array<bool, 10> hit{};
  std::int64_t hits() const { return std::count(hit.begin(), hit.end(), true); }
  // The ladders give at most 7 + 5 + 4 + 4 = 20 quality points and the questions 10 hits, so a
  // perfect life reaches exactly 70 + 20 + 10 = 100. A longer ladder or another question would run
  // into the cap.
  std::int64_t score() const { return std::min<std::int64_t>(100, CHALLENGE_BASE + quality + hits()); }
};

// Gathers the counts first, then the quality points, then the hits, since one question asks about
// quality itself. Combat 7200, fortune 150, 12 purple tags and 3 talismans climb 4, 2, 1 and 3
// rungs, a quality of 10. If inner_demon is 3 and no other question is met, the heart and talisman
// questions hit and the score is 70 + 10 + 2 = 82.
ChallengeTally challenge_tally(const Json& character, std::string_view ending_type) {
  const Json& stats = json::object_ref(character, "stats");
  const std::int64_t combat = _combat_total_stored_realm(character);
  const std::int64_t fortune = json::get_int(stats, "fortune");
  const std::int64_t inner_demon = json::get_int(stats, "inner_demon");
  std::int64_t purple_tags = 0;
  std::int64_t orange_tags = 0;
  // Hidden tags count here, unlike in tag_entries, and a repeated tag counts each time. The
  // thresholds nest: a tag of rank 4 or more adds to both totals.
  for (const Json& held : json::array_ref(character, "tags")) {
    if (!held.is_string()) continue;
    const int rank = RarityTable::rarity_rank(TagTable::get_tag_rarity(held.get_ref<const std::string&>()));
    if (rank >= 3) ++purple_tags;
    if (rank >= 4) ++orange_tags;
  }
  // Karma goes by membership, so a repeated tag counts once.
  const HeldTags tags(character);
  std::int64_t good_karma = 0;
  for (std::string_view t : POSITIVE_KARMA_TAGS)
    if (tags.count(t)) ++good_karma;
  std::int64_t talismans = 0;
  std::int64_t red = 0;
  std::int64_t pink = 0;
  for (const Json& raw : json::array_ref(character, "possessions")) {
    // A plain name is read as an empty record: it is no talisman and its rarity defaults to white.
    const Json& p = raw.is_object() ? raw : json::empty_object();
    if (json::get_string(p, "content_type") == "talismans") ++talismans;
    const int rank = RarityTable::rarity_rank(json::get_string(p, "rarity", "white"));
    if (rank >= 5) ++red;
    if (rank >= 6) ++pink;
  }

  const std::int64_t quality = _ladder_points(combat, CHALLENGE_COMBAT_LADDER) +
                               _ladder_points(fortune, CHALLENGE_FORTUNE_LADDER) +
                               _ladder_points(purple_tags, CHALLENGE_TAG_LADDER) +
                               _ladder_points(talismans, CHALLENGE_TALISMAN_LADDER);
  // Demonic endings are allowed far more inner demon, 40 instead of 5, before the heart question
  // is missed.
  const std::int64_t heart_line =
      listed(DEMONIC_CHALLENGE_TYPES, ending_type) ? Q_HEART_DEMON_LINE_DEMONIC : Q_HEART_DEMON_LINE;
  // Same order as QUESTIONS. Reaching a line exactly counts as a hit, and combat of 12000 meets
  // both the might and the zenith question.
  return ChallengeTally{quality,
                        {inner_demon <= heart_line, talismans >= Q_TALISMAN_COUNT, orange_tags >= Q_FAME_TAG_COUNT,
                         fortune >= Q_FORTUNE, pink >= Q_TROVE_PINK, good_karma >= Q_KARMA_COUNT,
                         combat >= Q_MIGHT_COMBAT, red >= Q_REGALIA_RED, quality >= Q_WHOLE_QUALITY,
                         combat >= Q_ZENITH_COMBAT}};
}

// The score of a life, and for an endgame type the challenge record it comes from.
std::int64_t score_of(const Json& c, const Json& e, const Json& marks, std::int64_t age, Json* challenge) {
  // Endgame types return early, so the weights, floors and tiers below never touch them. When no
  // record is wanted the tally alone gives the score; both branches rest on the same
  // ChallengeTally::score.
  const std::string type = json::get_string(e, "type");
  if (listed(ENDGAME_CHALLENGE_TYPES, type)) {
    // The score alone needs no record of the questions.
    if (!challenge) return challenge_tally(c, type).score();
    *challenge = _challenge_evaluate(c, type);
    return json::get_int(*challenge, "score");
  }
  std::int64_t score = _realm_score(json::get_int(c, "realm")) + _ending_score(type) + _dao_mark_score(marks) +
                       _age_score(age) + _karma_score(c);
  // The clamp comes before the floors, which can only raise the result. For "foundation_success"
  // at realm 2, age 80, with no marks and no karma tags, the sum is 16 + 25 + 0 + 4 + 5 = 50, and
  // the ending floor lifts it to 88.
  score = clamp_low_first<std::int64_t>(score, 0, 100);
  score = std::max(score, _ending_floor(type));
  // A tier already stored on the ending wins; it is worked out only when that field is empty.
  std::string tier = json::get_string(e, "fulfillment_tier");
  if (tier.empty()) tier = FulfillmentTierDefinitions::evaluate_tier(c, e, marks);
  return std::max(score, FulfillmentTierDefinitions::get_score_floor(tier));
}

}  // namespace

std::int64_t score_run(const Json& character, const Json& ending, const Json& dao_marks, std::int64_t age) {
  return score_of(character.is_object() ? character : json::empty_object(),
                  ending.is_object() ? ending : json::empty_object(),
                  dao_marks.is_array() ? dao_marks : json::empty_array(), age, nullptr);
}

Json evaluate_run(const Json& character, const Json& ending, const Json& dao_marks, std::int64_t age) {
  const Json& c = character.is_object() ? character : json::empty_object();
  const Json& e = ending.is_object() ? ending : json::empty_object();
  const Json& marks = dao_marks.is_array() ? dao_marks : json::empty_array();
  const std::string type = json::get_string(e, "type");

  Json settlement = Json::object();
  // Stays null unless score_of fills it for an endgame type, which is how the settlement later
  // knows whether to carry a "challenge" entry.
  Json challenge;
  const std::int64_t score = score_of(c, e, marks, age, &challenge);
  settlement["score"] = score;
  settlement["grade"] = _grade(score);
  settlement["percentile"] = score_to_percentile(score);
  Json key_tags = Json::array();
  for (const std::string& t : pick_key_tags(c, marks)) key_tags.push_back(t);
  settlement["key_tags"] = std::move(key_tags);
  settlement["key_tag_entries"] = pick_key_tag_entries(c);
  settlement["key_possession_entries"] = pick_key_possession_entries(c);
  // The seed depends only on type, age and number of marks, so settling the same life again picks
  // the same comment. It always contains separators and so is never empty.
  settlement["short_comment"] =
      short_comment(score, e, _comment_seed(type, age, static_cast<std::int64_t>(marks.size())));
  if (!challenge.is_null()) settlement["challenge"] = std::move(challenge);
  return settlement;
}

// Interpolates linearly between the two anchors around the score. Score 82 lies halfway from 79 to
// 85, so it gets 70 + 3/6 * 18 = 79. The anchor scores must rise strictly, or the search would
// stop at the wrong segment or the division meet a zero width.
double score_to_percentile(std::int64_t score) {
  const double s = clamp_low_first<double>(static_cast<double>(score), 0.0, 100.0);
  double result = PERCENTILE_ANCHORS.back().second;
  for (std::size_t i = 1; i < PERCENTILE_ANCHORS.size(); ++i) {
    const auto& [hi_score, hi_pct] = PERCENTILE_ANCHORS[i];
    if (hi_score < s) continue;
    const auto& [lo_score, lo_pct] = PERCENTILE_ANCHORS[i - 1];
    result = lo_pct + (s - lo_score) / (hi_score - lo_score) * (hi_pct - lo_pct);
    break;
  }
  return clamp_low_first(result, 1.0, 99.9);
}

std::vector<std::string> pick_key_tags(const Json& character, const Json& dao_marks) {
  std::vector<std::string> names;
  // An empty or repeated name takes no slot, so the loops go on to the next candidate.
  auto take = [&](const std::string& name) {
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return;
    names.push_back(name);
  };
  for (const Json& e : tag_entries(character)) {
    if (names.size() >= 2) break;
    take(json::get_string(e, "name"));
  }
  for (const Json& p : possession_entries(character)) {
    // The limit is on the running total, so possessions also fill the places that tags left free:
    // with one tag, up to three possessions are named.
    if (names.size() >= 4) break;
    take(json::get_string(p, "name"));
  }
  if (dao_marks.is_array() && !dao_marks.empty()) {
    const Json* best = nullptr;
    // The strict comparison keeps the earliest mark on a tie. If the best mark's title is empty or
    // already listed, no other mark takes its place.
    for (const Json& m : dao_marks)
      if (!best || json::get_int(m, "points") > json::get_int(*best, "points")) best = &m;
    if (best && names.size() < 5) take(json::get_string(*best, "title"));
  }
  return names;
}

Json pick_key_tag_entries(const Json& character) { return first_five(tag_entries(character)); }

Json pick_key_possession_entries(const Json& character) { return first_five(possession_entries(character)); }

// Works out a fixed line first, then swaps in a seeded choice if one is possible. The bands match
// the grades: high is S and A, mid is B and C, low is D.
std::string short_comment(std::int64_t score, const Json& ending, std::string_view seed) {
  const std::string family = _family_from_type(json::get_string(ending, "type"));
  const std::string_view band = score >= 80 ? "high" : (score < 60 ? "low" : "mid");
  std::string base(DEFAULT_COMMENT);
  for (const FamilyComments& f : SHORT_COMMENT()) {
    if (f.family != family) continue;
    std::string_view own = band == "high" ? f.high : (band == "low" ? f.low : f.mid);
    base = std::string(own == COMMENT_PLACEHOLDER ? f.mid : own);
  }
  const std::vector<std::string> pool = _comment_pool(family, band);
  // Any of these keeps the fixed line. The empty-pool test must also come before the modulo below,
  // which would otherwise divide by zero.
  if (pool.empty() || seed.empty() || !EndingTextVariants::variants_enabled()) return base;
  const std::uint32_t n = EndingTextVariants::hash_index(EndingTextVariants::SALT_COMMENT, {std::string(seed)});
  return pool[n % pool.size()];
}

Json _challenge_evaluate(const Json& character, std::string_view ending_type) {
  const ChallengeTally tally = challenge_tally(character, ending_type);
  const std::array<bool, 10>& hit = tally.hit;
  Json questions = Json::array();
  std::int64_t hits = 0;
  std::string axes;
  // Writes all ten questions, hit or not, but gathers axes for the hits alone. Hits on the first
  // two give the axes "心/库" and a count of 2 for the card line.
  for (std::size_t i = 0; i < QUESTIONS.size(); ++i) {
    questions.push_back(Json{{"id", QUESTIONS[i].id}, {"axis", QUESTIONS[i].axis}, {"name", QUESTIONS[i].name},
                             {"hit", hit[i]}});
    if (!hit[i]) continue;
    ++hits;
    if (!axes.empty()) axes += "/";
    axes += QUESTIONS[i].axis;
  }
  const std::int64_t score = tally.score();
  const std::string card_line =
      hits == 10 ? std::string("登仙十问 · 十问全中") : tfmt("登仙十问 · 中%d问（%s）", hits, axes);
  return Json{{"score", score}, {"quality", tally.quality}, {"hits", hits}, {"questions", std::move(questions)},
              {"card_line", card_line}};
}

std::int64_t _combat_total_stored_realm(const Json& character) {
  double scale = NumericModel::get_combat_scale_for_realm(json::get_int(character, "realm"));
  // Written as a negation so that a NaN scale falls back to 1 as well as zero and negative ones.
  if (!(scale > 0.0)) scale = 1.0;
  std::int64_t total = json::get_int(json::object_ref(character, "stats"), "combat_power");
  for (const Json& p : json::array_ref(character, "possessions")) {
    if (!p.is_object() || !p.contains("base_combat")) continue;
    // Each possession is rounded before it is added, so two items of 10.4 at scale 1 add 20, not
    // 21. The stored combat_power is taken as it is, without the scale.
    total += round_half_away(json::get_real(p, "base_combat") * scale);
  }
  return total;
}

std::int64_t _realm_score(std::int64_t realm) {
  // A negative index is a malformed record, not the top realm.
  if (realm <= 0) return 0;
  // Eight points a realm: realm 4 gives 32, and realm 5 or higher stays at 40.
  return realm <= 4 ? realm * 8 : 40;
}

std::int64_t _ending_score(std::string_view type) {
  for (const auto& [t, w] : ENDING_SCORE_WEIGHT())
    if (t == type) return w;
  return DEFAULT_ENDING_WEIGHT;
}

std::int64_t _dao_mark_score(const Json& dao_marks) {
  const auto n = static_cast<std::int64_t>(dao_marks.is_array() ? dao_marks.size() : 0);
  // Marks beyond the fifth add nothing, so this part ends at 15.
  return 3 * std::min<std::int64_t>(n, 5);
}

// Whole twenties only: age 79 gives 3, and 200 or more gives 10. The clamp also turns a negative
// age into 0.
std::int64_t _age_score(std::int64_t age) { return clamp_low_first<std::int64_t>(age / 20, 0, 10); }

std::int64_t _karma_score(const Json& character) {
  const HeldTags tags(character);
  std::int64_t good = 0;
  std::int64_t bad = 0;
  for (std::string_view t : POSITIVE_KARMA_TAGS)
    if (tags.count(t)) ++good;
  for (std::string_view t : NEGATIVE_KARMA_TAGS)
    if (tags.count(t)) ++bad;
  // Starts from a neutral 5, and one bad tag cancels two good ones. Two good and one bad give 5 +
  // 2 - 2 = 5, while three bad alone give -1, clamped to 0.
  return clamp_low_first<std::int64_t>(5 + std::min<std::int64_t>(good, 5) - 2 * bad, 0, 10);
}

// Derived from the weight rather than the type, so editing a weight can move the floor too: going
// from 10 to 12 adds 2 points to the sum and also guarantees 55. Unlisted types weigh 8 and get no
// floor.
std::int64_t _ending_floor(std::string_view type) {
  const std::int64_t w = _ending_score(type);
  if (w >= 25) return 88;
  if (w >= 18) return 72;
  if (w >= 14) return 60;
  if (w >= 12) return 55;
  return 0;
}

std::string _grade(std::int64_t score) {
  if (score >= 90) return "S";
  if (score >= 80) return "A";
  if (score >= 70) return "B";
  if (score >= 60) return "C";
  return "D";
}

std::string _comment_seed(std::string_view type, std::int64_t age, std::int64_t mark_count) {
  // The separators keep the numbers apart: without them, age 8 with 12 marks and age 81 with 2
  // would give the same seed.
  return std::string(type) + "|" + std::to_string(age) + "|" + std::to_string(mark_count);
}

// Returns nothing when the family and band have no extra lines, even if SHORT_COMMENT has one;
// short_comment then uses its fixed line. Otherwise the regular line comes first and the extras
// follow. Changing the order or number of lines changes which comment an existing seed picks.
std::vector<std::string> _comment_pool(std::string_view family, std::string_view band) {
  std::vector<std::string> pool;
  const ExtraComments* extra = nullptr;
  for (const ExtraComments& x : SHORT_COMMENT_EXTRA())
    if (x.family == family && x.band == band) extra = &x;
  if (!extra) return pool;
  for (const FamilyComments& f : SHORT_COMMENT()) {
    if (f.family != family) continue;
    std::string_view own = band == "high" ? f.high : (band == "low" ? f.low : f.mid);
    if (own != COMMENT_PLACEHOLDER) pool.emplace_back(own);
  }
  for (std::string_view t : extra->texts) pool.emplace_back(t);
  return pool;
}

std::string _family_from_type(std::string_view type) {
  for (const auto& [t, family] : COMMENT_FAMILIES())
    if (t == type) return std::string(family);
  return "natural";
}

// Grouped by weight for editing, then flattened to one pair per type. _ending_score takes the
// first match, so a type listed under two weights would keep the one from the upper row.
const std::vector<std::pair<std::string_view, std::int64_t>>& ENDING_SCORE_WEIGHT() {
  static const std::vector<std::pair<std::string_view, std::int64_t>> WEIGHTS = [] {
    const std::pair<std::int64_t, std::vector<std::string_view>> rows[] = {
        {25,
         {"golden_core_success", "foundation_success", "spirit_transformation_success", "ascended",
          "heart_demon_ascension", "demonic_ascension", "spouse_ascended", "xu_departure", "xu_ascending",
          "demonic_path_bound"}},
        {20, {"royal_orphan_restored"}},
        {18,
         {"half_ascended", "ascension_unresolved", "legacy_chosen", "legacy_seated", "hanmen_jianghu_hero",
          "hanmen_martial_master", "hanmen_school_founder", "hanmen_family_ancestor", "hanmen_late_dao_return",
          "rural_mountain_hermit", "rural_village_elder", "rural_hermit_wanderer", "clan_branch_restorer",
          "royal_orphan_released", "clan_branch_line_carrier", "rural_vein_guardian", "clan_branch_clan_fame",
          "clan_branch_genealogy_fame", "clan_branch_oath_severed", "clan_branch_debt_repaid",
          "royal_orphan_hidden_life", "royal_orphan_people_debt", "exile_people_free_settlement",
          "exile_people_sand_vow", "exile_people_wasteland_hero", "daoist_incense_legacy",
          "daoist_wandering_talisman", "daoist_temple_keeper", "tomb_guardian_oath_lantern",
          "tomb_guardian_hidden_tablet", "sect_heaven_lineage", "sect_heaven_peer_legend",
          "medicine_child_healer_legacy", "medicine_child_life_for_all", "medicine_child_apothecary",
          "sanxian_dominion"}},
        {16, {"spirit_lifespan_end"}},
        {14,
         {"mortal_martial_sage", "nascent_lifespan_end", "hanmen_fame_bound", "sanxian_truce", "destined_fate_fall",
          "destined_fate_passing"}},
        {12,
         {"mortal_old_age", "run_cap", "golden_core_lifespan_end", "late_path_unfinished", "exile_people_blood_debt",
          "daoist_empty_name", "sect_heaven_name_backlash", "hanmen_mortal_legacy", "hanmen_lamp_faded",
          "hanmen_failed_last_breath", "royal_orphan_unfulfilled", "sanxian_hermit", "heaven_envied_fall",
          "fangu_defiant_burnout", "sword_soul_fall", "daoti_void_passing", "qiling_mourn_fall",
          "blood_artifact_backlash", "hanmen_lamplight_out", "royal_bloodline_ends", "medicine_furnace_cold",
          "royal_dream_ashes"}},
        {10,
         {"qi_lifespan_end", "foundation_lifespan_end", "karma_tribulation_failed", "heart_tribulation_failed",
          "tribulation_failed", "lifespan_exhausted", "old_age", "dao_stagnation", "dao_faded"}},
        {8,
         {"demon_death", "breakthrough_death", "inner_demon_death", "tomb_guardian_oath_buried",
          "medicine_child_poison_backlash", "mortal_luck_backlash", "sanxian_slaughter"}},
        {4, {"heng_death", "pursuit_death", "killed_by_enemy", "battle_death"}},
    };
    std::vector<std::pair<std::string_view, std::int64_t>> out;
    for (const auto& [w, types] : rows)
      for (std::string_view t : types) out.emplace_back(t, w);
    return out;
  }();
  return WEIGHTS;
}

}  // namespace xianlu::RunScoreDefinitions
