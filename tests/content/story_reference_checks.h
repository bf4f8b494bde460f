#pragma once
// A card says a word of one sex only behind that sex's gender gate. And a
// card that names someone the life must already have met (its apprentice,
// its Dao companion, its child) says so only where the life can have met
// them: it is gated on a tag that introduces them, grants one itself, or
// lists one under "presupposes". The words and their tags are the table the
// story check reads too.

#include <string>
#include <vector>

#include "core/json.h"
#include "core/text.h"
#include "event/story_references.h"

namespace xianlu::content_check {

// Every string of a card, its options' texts included.
inline void story_texts_of(const Json& v, std::string& out) {
  if (v.is_string()) out += v.get<std::string>() + "\n";
  else if (v.is_array() || v.is_object())
    for (const Json& x : v) story_texts_of(x, out);
}

// The tags a card's gate, presupposition list or own effects vouch for.
inline std::vector<std::string> vouched_tags(const Json& event) {
  std::vector<std::string> tags;
  for (const char* key : {"requires_tags", "any_tags", "require_tags", "presupposes"})
    for (std::string& t : json::string_list(json::array_ref(event, key))) tags.push_back(std::move(t));
  auto granted = [&](const Json& effects) {
    for (const Json& e : effects)
      if (json::get_string(e, "type") == "tag_add") tags.push_back(json::get_string(e, "tag"));
  };
  granted(json::array_ref(event, "effects"));
  for (const Json& c : json::array_ref(event, "choices")) granted(json::array_ref(c, "effects"));
  return tags;
}

// One fault line per reference word the card uses without a tag that introduces it.
inline std::vector<std::string> unvouched_references(const Json& event) {
  std::string said;
  for (const char* key : {"text", "result_text", "text_variants", "choices", "text_by_tag", "text_by_realm"})
    if (const Json* v = json::find(event, key)) story_texts_of(*v, said);
  const std::vector<std::string> vouched = vouched_tags(event);
  std::vector<std::string> faults;
  for (const StoryReference& ref : STORY_REFERENCES) {
    if (!text::contains(said, ref.word)) continue;
    bool ok = false;
    for (std::string_view tag : ref.introduced_by)
      for (const std::string& v : vouched) ok = ok || (!tag.empty() && v == tag);
    if (!ok) faults.push_back("names '" + std::string(ref.word) + "' without a gate on a tag that introduces it");
  }
  return faults;
}

// One fault line per word of one sex the card says without that sex's gate.
inline std::vector<std::string> ungated_gender_words(const Json& event) {
  std::string said;
  for (const char* key : {"text", "result_text", "text_variants", "choices", "text_by_tag", "text_by_realm"})
    if (const Json* v = json::find(event, key)) story_texts_of(*v, said);
  const std::string gate = json::get_string(event, "gender");
  std::vector<std::string> faults;
  for (const StoryGenderWord& w : STORY_GENDER_WORDS)
    if (text::contains(said, w.word) && gate != w.fits)
      faults.push_back("says '" + std::string(w.word) + "' without a " + std::string(w.fits) + " gate");
  return faults;
}

}  // namespace xianlu::content_check
