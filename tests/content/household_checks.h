#pragma once
// A card that leans on a family home, on letters or on an age says so in its
// gates: kin of one's own behind a marriage or closed to the origins raised
// without a home, a town's or a village's scene closed to the camp, "can
// barely read" closed to every lettered life, a schooling behind the letters,
// an age in words or a scene of a child behind an age window that fits it,
// and that window inside the card's fate stage. The words are the story check's.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/story_reference_checks.h"
#include "core/format.h"
#include "core/json.h"
#include "core/text.h"
#include "event/story_households.h"

namespace xianlu::content_check {

// Whether the card can be met by a life of `origin`.
inline bool open_to_origin(const Json& event, std::string_view origin) {
  const std::vector<std::string> excluded = json::string_list(json::array_ref(event, "exclude_origins"));
  if (std::find(excluded.begin(), excluded.end(), origin) != excluded.end()) return false;
  const Json* named = json::find(event, "origin");
  if (!named) return true;
  if (named->is_string()) return named->get<std::string>() == origin;
  const std::vector<std::string> listed_origins = json::string_list(*named);
  return std::find(listed_origins.begin(), listed_origins.end(), origin) != listed_origins.end();
}

inline bool gates_tag(const Json& event, const char* key, std::string_view tag) {
  const std::vector<std::string> tags = json::string_list(json::array_ref(event, key));
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

inline bool gated_on_marriage(const Json& event) {
  return std::any_of(STORY_MARRIED_TAGS.begin(), STORY_MARRIED_TAGS.end(),
                     [&](std::string_view t) { return gates_tag(event, "requires_tags", t); });
}

template <std::size_t N>
std::string_view first_said(const std::string& said, const std::array<std::string_view, N>& words) {
  for (std::string_view w : words)
    if (text::contains(said, w)) return w;
  return {};
}

// One fault line per household, letters or age word the card's gates do not bear out.
// `stage_min` and `stage_max` are the ages of the card's fate stage.
inline std::vector<std::string> household_faults(const Json& event, std::int64_t stage_min, std::int64_t stage_max) {
  std::string said;
  for (const char* key : {"text", "result_text", "text_variants", "choices"})
    if (const Json* v = json::find(event, key)) story_texts_of(*v, said);
  std::vector<std::string> faults;
  const bool married = gated_on_marriage(event);
  for (std::string_view origin : STORY_ORPHAN_ORIGINS) {
    if (!open_to_origin(event, origin)) continue;
    std::string_view w = first_said(said, STORY_PARENT_WORDS);
    if (w.empty() && !married) w = first_said(said, STORY_KIN_WORDS);
    if (!w.empty()) faults.push_back(tfmt("%s 无此亲：%s", std::string(origin), std::string(w)));
  }
  for (std::string_view origin : STORY_CAMP_ORIGINS)
    if (const std::string_view w = first_said(said, STORY_VILLAGE_WORDS); !w.empty() && open_to_origin(event, origin))
      faults.push_back(tfmt("%s 无此乡：%s", std::string(origin), std::string(w)));
  // The camp's mortal years pass in the camp: a town or a free village is no
  // scene of theirs, but on the camp's own cards and for a child off its roll.
  const std::string stage = json::get_string(event, "stage");
  const bool mortal_years = stage == "youth" || stage == "mid" || stage == "old" || stage == "mortal";
  const bool off_the_roll = std::any_of(STORY_CAMP_LEFT_TAGS.begin(), STORY_CAMP_LEFT_TAGS.end(),
                                        [&](std::string_view t) { return gates_tag(event, "requires_tags", t); });
  if (mortal_years && !off_the_roll && json::find(event, "origin") == nullptr)
    for (std::string_view origin : STORY_CAMP_ORIGINS)
      if (const std::string_view w = first_said(said, STORY_CAMP_TOWN_WORDS); !w.empty() && open_to_origin(event, origin))
        faults.push_back(tfmt("%s 不住市镇：%s", std::string(origin), std::string(w)));
  if (const std::string_view w = first_said(said, STORY_CHILDREN_WORDS); !w.empty() && !married)
    faults.push_back(tfmt("未成家：%s", std::string(w)));
  if (const std::string_view w = first_said(said, STORY_UNLETTERED_WORDS); !w.empty()) {
    if (!gates_tag(event, "exclude_tags", STORY_LETTERED_TAG))
      faults.push_back(tfmt("不识字却未排除 %s：%s", std::string(STORY_LETTERED_TAG), std::string(w)));
    for (std::string_view origin : STORY_LETTERED_ORIGINS)
      if (open_to_origin(event, origin)) faults.push_back(tfmt("%s 自幼识字：%s", std::string(origin), std::string(w)));
  }
  // A schooling before the card stands behind the letters, for the origins raised without them.
  if (const std::string_view w = first_said(said, STORY_STUDIED_WORDS);
      !w.empty() && !gates_tag(event, "requires_tags", STORY_LETTERED_TAG))
    for (std::string_view origin : STORY_UNLETTERED_ORIGINS)
      if (open_to_origin(event, origin)) faults.push_back(tfmt("%s 未曾读书：%s", std::string(origin), std::string(w)));
  const std::int64_t low = json::get_int(event, "min_age", 0);
  const std::int64_t high = json::get_int(event, "max_age", 0);
  // The ages the card can be shown at: its window within its stage.
  const std::int64_t shown_low = std::max(low, stage_min);
  const std::int64_t shown_high = high > 0 ? std::min(high, stage_max) : stage_max;
  if ((low > 0 || high > 0) && (shown_low > shown_high || (low > 0 && low > stage_max) || (high > 0 && high < stage_min)))
    faults.push_back(tfmt("年龄窗 %d-%d 不在命途 %d-%d 之内", low, high, stage_min, stage_max));
  const auto held_to = [&](const StoryAgeWord& w) {
    if (!text::contains(said, w.word)) return;
    if ((w.min_age > 0 && shown_low < w.min_age) || (w.max_age > 0 && shown_high > w.max_age))
      faults.push_back(tfmt("“%s”须 %d-%d 岁，卡可见于 %d-%d 岁", std::string(w.word), w.min_age, w.max_age, shown_low,
                            shown_high));
  };
  std::for_each(STORY_SCENE_AGES.begin(), STORY_SCENE_AGES.end(), held_to);
  // Grandchildren of a marriage the life may have made as late as it can.
  if (const std::string_view w = first_said(said, STORY_GRANDCHILD_WORDS);
      !w.empty() && married && shown_low < STORY_LAST_WEDDING_AGE + STORY_GRANDCHILD_YEARS)
    faults.push_back(tfmt("“%s”可见于 %d 岁，%d 岁成家者的孩子尚未成家", std::string(w), shown_low,
                          STORY_LAST_WEDDING_AGE));
  // A title names the scene as well: only a child's or an old man's words are held there.
  said = json::get_string(event, "title");
  std::for_each(STORY_SCENE_AGES.begin(), STORY_SCENE_AGES.end(), held_to);
  std::for_each(STORY_AGE_WORDS.begin(), STORY_AGE_WORDS.end(), held_to);
  return faults;
}

}  // namespace xianlu::content_check
