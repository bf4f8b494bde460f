#pragma once
// A card says a word of one sex only behind that sex's gender gate. And a
// card that names someone the life must already have met (its apprentice,
// its Dao companion, its child) says so only where the life can have met
// them: it is gated on a tag that introduces them, grants one itself, or
// lists one under "presupposes". The words and their tags are the table the
// story check reads too. A person the life can lose (its companion, the old
// abbot) is there and acting only on cards kept from after the loss.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/text.h"
#include "event/story_facts.h"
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
  for (const StoryFact& f : STORY_FACTS) {
    std::string_view word;
    for (std::string_view w : f.named)
      if (word.empty() && !w.empty() && text::contains(said, w)) word = w;
    if (word.empty()) continue;
    // A thing lost was had: a card gated on the loss may name it.
    bool ok = !f.gone.empty() && std::find(vouched.begin(), vouched.end(), f.gone) != vouched.end();
    for (std::string_view tag : f.had)
      for (const std::string& v : vouched) ok = ok || (!tag.empty() && v == tag);
    if (!ok) faults.push_back("names '" + std::string(word) + "' without a gate on a tag that introduces it");
  }
  return faults;
}

// Lanes whose cards the code shows only while the bond holds, so a card of
// them may have the Dao companion there without a gate of its own.
struct GoneLane {
  std::string_view lane;
  std::string_view why;
};
// (The doom lines are not among them: a doom card is armed while the bond
// holds and shown later, so it carries the bond's gate, read when it comes up.)
inline constexpr std::array<GoneLane, 2> BOND_HELD_LANES = {{
    {"spouse", "the foundation's spouse line: the meeting that brings the companion in"},
    {"echo", "the echoes: a spouse echo only while 道侣同修 holds and 永失道侣 does not (origin_beats.cpp)"},
}};

// One fault line per person a life can lose whom the card has there and
// acting, unless it stands behind the loss's exclude gate, is written for
// after the loss (gated on it, or granting it: the card where they go), is
// gated on the living bond the loss takes away, or follows another card.
inline std::vector<std::string> unguarded_lost_people(const Json& event, bool follow_up) {
  std::string said;
  for (const char* key : {"text", "result_text", "text_variants", "choices", "text_by_tag", "text_by_realm"})
    if (const Json* v = json::find(event, key)) story_texts_of(*v, said);
  std::vector<std::string> faults;
  if (follow_up) return faults;
  const std::string lane = json::get_string(event, "lane");
  const std::vector<std::string> vouched = vouched_tags(event);
  const std::vector<std::string> excluded = json::string_list(json::array_ref(event, "exclude_tags"));
  const auto holds = [](const std::vector<std::string>& list, std::string_view tag) {
    return !tag.empty() && std::find(list.begin(), list.end(), tag) != list.end();
  };
  for (const StoryFact& g : STORY_FACTS) {
    if (g.gone.empty()) continue;
    std::string_view word;
    for (std::string_view w : g.acting)
      if (!w.empty() && text::contains(said, w)) word = w;
    if (word.empty()) continue;
    // A card with its own text for after the loss shows the one it names them in only before it.
    const bool text_after = json::get_string(json::object_ref(event, "text_by_tag"), "tag") == g.gone;
    if (text_after || holds(excluded, g.gone) || holds(vouched, g.gone) || holds(vouched, g.back)) continue;
    if (!g.back.empty() && std::any_of(BOND_HELD_LANES.begin(), BOND_HELD_LANES.end(),
                                       [&](const GoneLane& l) { return l.lane == lane; }))
      continue;
    faults.push_back("has '" + std::string(word) + "' there without an exclude gate on '" + std::string(g.gone) + "'");
  }
  return faults;
}

// One fault line per option that tells a loss of the fact table (a death, a
// sale, a burial) without recording it, so later cards could not know.
inline std::vector<std::string> unrecorded_losses(const Json& event) {
  std::vector<std::string> faults;
  const auto grants = [](const Json& effects, std::string_view tag) {
    return std::any_of(effects.begin(), effects.end(), [&](const Json& e) {
      return json::get_string(e, "type") == "tag_add" && json::get_string(e, "tag") == tag;
    });
  };
  std::string card_said;
  for (const char* key : {"text", "result_text", "text_variants"})
    if (const Json* v = json::find(event, key)) story_texts_of(*v, card_said);
  for (const StoryFact& f : STORY_FACTS) {
    if (f.gone.empty()) continue;
    const auto tells = [&](const std::string& s) {
      return std::any_of(f.ends.begin(), f.ends.end(), [&](std::string_view w) { return !w.empty() && text::contains(s, w); });
    };
    if (grants(json::array_ref(event, "effects"), f.gone)) continue;
    // Told on the card itself, the loss holds on every road; told in an
    // option, on that road (its failure's effects count for its failure's text).
    const bool on_card = tells(card_said);
    for (const Json& c : json::array_ref(event, "choices")) {
      std::string said;
      story_texts_of(c, said);
      const bool records = grants(json::array_ref(c, "effects"), f.gone) || grants(json::array_ref(c, "fail_effects"), f.gone);
      if ((on_card || tells(said)) && !records)
        faults.push_back("option '" + json::get_string(c, "text") + "' tells the loss of '" + std::string(f.what) +
                         "' without recording '" + std::string(f.gone) + "'");
    }
  }
  return faults;
}

// One fault line per road of a card gated on someone there (the living bond)
// that records their loss but keeps the tag of their being there: every card
// gated on that tag would have them act again.
inline std::vector<std::string> kept_after_loss(const Json& event) {
  std::vector<std::string> faults;
  // The card's own gates only: a card that brings them in on one road has no one there on another.
  std::vector<std::string> vouched;
  for (const char* key : {"requires_tags", "any_tags", "require_tags", "presupposes"})
    for (std::string& t : json::string_list(json::array_ref(event, key))) vouched.push_back(std::move(t));
  const auto has = [](const Json& effects, std::string_view type, std::string_view tag) {
    return std::any_of(effects.begin(), effects.end(), [&](const Json& e) {
      return json::get_string(e, "type") == type && json::get_string(e, "tag") == tag;
    });
  };
  for (const StoryFact& f : STORY_FACTS) {
    if (f.gone.empty() || f.back.empty() || std::find(vouched.begin(), vouched.end(), f.back) == vouched.end()) continue;
    for (const Json& c : json::array_ref(event, "choices"))
      for (const char* key : {"effects", "fail_effects"}) {
        const Json& effects = json::array_ref(c, key);
        if (has(effects, "tag_add", f.gone) && !has(effects, "tag_remove", f.back))
          faults.push_back("option '" + json::get_string(c, "text") + "' (" + key + ") records '" + std::string(f.gone) +
                           "' but keeps '" + std::string(f.back) + "'");
      }
  }
  return faults;
}

// A card of a scene family (by its title) that the pool deals excludes the
// family's tag and leaves it on every road, so the life meets the scene once.
inline std::vector<std::string> unkept_scene_family(const Json& event) {
  std::vector<std::string> faults;
  const std::string title = json::get_string(event, "title");
  for (const StoryScene& scene : STORY_SCENES) {
    if (std::none_of(scene.titles.begin(), scene.titles.end(),
                     [&](std::string_view t) { return !t.empty() && text::contains(title, t); }))
      continue;
    const std::vector<std::string> excluded = json::string_list(json::array_ref(event, "exclude_tags"));
    if (std::find(excluded.begin(), excluded.end(), scene.tag) == excluded.end())
      faults.push_back("is a '" + std::string(scene.family) + "' scene without an exclude gate on '" +
                       std::string(scene.tag) + "'");
    const auto grants = [&](const Json& effects) {
      return std::any_of(effects.begin(), effects.end(), [&](const Json& e) {
        return json::get_string(e, "type") == "tag_add" && json::get_string(e, "tag") == scene.tag;
      });
    };
    const Json& choices = json::array_ref(event, "choices");
    const bool every_road = grants(json::array_ref(event, "effects")) ||
                            (!choices.empty() && std::all_of(choices.begin(), choices.end(), [&](const Json& c) {
                              // A failed check takes the failure's effects alone: it is a road too.
                              return grants(json::array_ref(c, "effects")) &&
                                     (!json::find(c, "check") || grants(json::array_ref(c, "fail_effects")));
                            }));
    if (!every_road) faults.push_back("leaves '" + std::string(scene.tag) + "' on some roads only");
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
