#pragma once
// A card whose words take for granted where the life stands says so in its
// gates: a realm's first days behind "max_realm" and
// "within_years_of_breakthrough", a rank behind the sect or the rank's tag,
// elders speaking behind a "max_age" they can live to, a craft or tie behind
// "presupposes", words beneath an origin behind its exclusion, a secret kept
// behind the tag that lets it out, death near behind "max_years_left", a hall
// of a thousand disciples behind the "min_sect_tier" that has them. The words are the table the story check reads too.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/story_reference_checks.h"
#include "core/json.h"
#include "core/text.h"
#include "event/event_pool.h"
#include "event/story_standing.h"

namespace xianlu::content_check {

inline std::vector<std::string> unclocked_standing(const Json& event) {
  std::string said;
  for (const char* key : {"text", "result_text", "text_variants", "choices", "text_by_tag", "text_by_realm"})
    if (const Json* v = json::find(event, key)) story_texts_of(*v, said);
  std::vector<std::string> faults;
  const auto gate = [&](const char* key) { return json::get_int(event, key, -1); };
  for (const StoryBreakthroughWord& w : STORY_BREAKTHROUGH_WORDS) {
    if (!text::contains(said, w.word)) continue;
    const std::int64_t realm = gate("max_realm"), years = gate("within_years_of_breakthrough");
    if (realm < 0 || realm > w.realm || years < 0 || years > w.years)
      faults.push_back("says '" + std::string(w.word) + "' without max_realm " + std::to_string(w.realm) +
                       " and within_years_of_breakthrough " + std::to_string(w.years));
  }
  for (const StoryElder& e : STORY_ELDERS)
    for (std::string_view w : e.words)
      if (!w.empty() && text::contains(said, w)) {
        const std::int64_t oldest = json::get_int(event, "max_age", 0);
        if (oldest <= 0 || oldest > e.oldest)
          faults.push_back("has '" + std::string(w) + "' there without a max_age of at most " + std::to_string(e.oldest));
        break;
      }
  const std::vector<std::string> vouched = vouched_tags(event);
  const auto vouches = [&](const auto& tags) {
    return std::any_of(tags.begin(), tags.end(), [&](std::string_view t) {
      return !t.empty() && std::find(vouched.begin(), vouched.end(), t) != vouched.end();
    });
  };
  // A rank any member holds from a realm on stands behind the sect gate; another, behind its tag.
  for (const StoryRankWord& w : STORY_RANK_WORDS)
    if (text::contains(said, w.word) && !vouches(w.tags) &&
        !(w.member_realm > 0 && (json::get_bool(event, "sect_only") || vouches(STORY_SECT_MEMBER_TAGS))))
      faults.push_back("gives the rank '" + std::string(w.word) + "' without a gate on the sect or the rank");
  const std::vector<std::string> excluded_origins = json::string_list(json::array_ref(event, "exclude_origins"));
  std::vector<std::string> origins = json::string_list(json::array_ref(event, "origin"));
  if (std::string one = json::get_string(event, "origin"); !one.empty()) origins.push_back(std::move(one));
  for (const StoryBeneathOrigin& w : STORY_BENEATH_ORIGIN) {
    if (!text::contains(said, w.word)) continue;
    const bool barred = std::find(excluded_origins.begin(), excluded_origins.end(), w.origin) != excluded_origins.end() ||
                        (!origins.empty() && std::find(origins.begin(), origins.end(), w.origin) == origins.end());
    if (!barred) faults.push_back("says '" + std::string(w.word) + "' without excluding " + std::string(w.origin));
  }
  const std::vector<std::string> excluded = json::string_list(json::array_ref(event, "exclude_tags"));
  for (const StoryBelied& b : STORY_BELIED) {
    if (!text::contains(said, b.word)) continue;
    const bool kept = std::find(excluded.begin(), excluded.end(), b.tag) != excluded.end() ||
                      json::get_string(json::object_ref(event, "text_by_tag"), "tag") == b.tag;
    if (!kept) faults.push_back("says '" + std::string(b.word) + "' without a gate or a text for '" + std::string(b.tag) + "'");
  }
  for (const StoryHeld& h : STORY_HELD) {
    if (!text::contains(said, h.word)) continue;
    if (!vouches(h.tags)) faults.push_back("takes '" + std::string(h.word) + "' as had without presupposing it");
  }
  for (const StorySectSize& w : STORY_SECT_SIZE_WORDS)
    if (text::contains(said, w.word) &&
        EventPool::sect_tier_rank(json::get_text(event, "min_sect_tier")) < EventPool::sect_tier_rank(w.min_tier))
      faults.push_back("counts '" + std::string(w.word) + "' without min_sect_tier " + std::string(w.min_tier));
  for (std::string_view w : STORY_DEATH_NEAR)
    if (text::contains(said, w)) {
      const std::int64_t left = gate("max_years_left");
      if (left < 0 || left > STORY_DEATH_NEAR_YEARS)
        faults.push_back("says '" + std::string(w) + "' without max_years_left " + std::to_string(STORY_DEATH_NEAR_YEARS));
    }
  return faults;
}

}  // namespace xianlu::content_check
