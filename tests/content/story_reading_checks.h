#pragma once
// A card whose words a close reader holds to the life says so in its gates:
// a herd or family fields closed to the origins raised without them, the
// clans' village closed to the camp, heirs behind a marriage, a thing or tie
// behind the tag that brings it, a child's or an old person's scene behind an
// age window that fits it. The words are the table the story check reads too.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/household_checks.h"
#include "content/story_reference_checks.h"
#include "core/format.h"
#include "core/json.h"
#include "core/text.h"
#include "event/story_reading.h"
#include "event/story_standing.h"

namespace xianlu::content_check {

inline std::vector<std::string> unread_households_and_ages(const Json& event) {
  std::string said;
  for (const char* key : {"text", "result_text", "text_variants", "choices"})
    if (const Json* v = json::find(event, key)) story_texts_of(*v, said);
  std::vector<std::string> faults;
  for (std::string_view origin : STORY_ORPHAN_ORIGINS)
    if (const std::string_view w = first_said(said, STORY_ORPHAN_HOME_WORDS); !w.empty() && open_to_origin(event, origin))
      faults.push_back(tfmt("%s 无此家：%s", std::string(origin), std::string(w)));
  for (std::string_view origin : STORY_SHELTERED_ORIGINS)
    if (const std::string_view w = first_said(said, STORY_SHELTERED_HOME_WORDS); !w.empty() && open_to_origin(event, origin))
      faults.push_back(tfmt("%s 无邻家童年：%s", std::string(origin), std::string(w)));
  for (std::string_view origin : STORY_HERB_HUT_ORIGINS)
    if (const std::string_view w = first_said(said, STORY_HERB_HUT_PLAYMATE_WORDS); !w.empty() && open_to_origin(event, origin))
      faults.push_back(tfmt("%s 无玩伴：%s", std::string(origin), std::string(w)));
  for (std::string_view origin : STORY_ABBEY_ORIGINS)
    if (const std::string_view w = first_said(said, STORY_ABBEY_STREET_WORDS); !w.empty() && open_to_origin(event, origin))
      faults.push_back(tfmt("%s 无街坊：%s", std::string(origin), std::string(w)));
  for (std::string_view origin : STORY_CAMP_ORIGINS)
    if (const std::string_view w = first_said(said, STORY_CAMP_HOME_WORDS); !w.empty() && open_to_origin(event, origin))
      faults.push_back(tfmt("%s 无此乡：%s", std::string(origin), std::string(w)));
  if (const std::string_view w = first_said(said, STORY_HEIR_WORDS); !w.empty() && !gated_on_marriage(event))
    faults.push_back(tfmt("未成家：%s", std::string(w)));
  const std::vector<std::string> vouched = vouched_tags(event);
  const auto vouches = [&](const auto& tags) {
    return std::any_of(tags.begin(), tags.end(), [&](std::string_view t) {
      return !t.empty() && std::find(vouched.begin(), vouched.end(), t) != vouched.end();
    });
  };
  for (const StoryHeld& n : STORY_NEEDS) {
    if (!text::contains(said, n.word)) continue;
    const bool sect = std::all_of(n.tags.begin(), n.tags.end(), [](std::string_view t) { return t.empty(); });
    if (sect ? !(json::get_bool(event, "sect_only") || vouches(STORY_SECT_MEMBER_TAGS)) : !vouches(n.tags))
      faults.push_back(tfmt("未有：%s", std::string(n.word)));
  }
  // A past no tag vouches for is untrue in every telling, the realm's and the tag's own too.
  std::string every_telling = said;
  for (const char* key : {"text_by_realm", "text_by_tag"})
    if (const Json* v = json::find(event, key)) story_texts_of(*v, every_telling);
  if (const std::string_view w = first_said(every_telling, STORY_UNRECORDED_PASTS); !w.empty())
    faults.push_back(tfmt("无此前事：%s", std::string(w)));
  const std::int64_t low = json::get_int(event, "min_age", 0);
  const std::int64_t high = json::get_int(event, "max_age", 0);
  const auto held_to_ages = [&](const auto& words) {
    for (const StoryAgeWord& w : words) {
      if (!text::contains(said, w.word)) continue;
      if ((w.max_age > 0 && (high <= 0 || high > w.max_age)) || (w.min_age > 0 && low < w.min_age))
        faults.push_back(tfmt("年岁不合：%s", std::string(w.word)));
    }
  };
  held_to_ages(STORY_READ_AGES);
  held_to_ages(STORY_MORTAL_PEERS);
  return faults;
}

// One fault line per success of a late gate into the Dao whose words hand
// no method over: the technique it gives would be practised unlearned.
inline std::vector<std::string> unhanded_methods(const Json& event) {
  std::vector<std::string> faults;
  for (const Json& c : json::array_ref(event, "choices")) {
    if (!json::get_bool(c, "dao_attempt")) continue;
    std::vector<std::string> successes = json::string_list(json::array_ref(c, "result_successes"));
    if (const std::string one = json::get_string(c, "result_success"); !one.empty()) successes.push_back(one);
    for (const std::string& s : successes)
      if (first_said(s, STORY_METHOD_WORDS).empty()) faults.push_back("未传功法：" + s);
  }
  return faults;
}

}  // namespace xianlu::content_check
