#pragma once
// A new life set up as a story-check case reads it: its origin, sex, realm
// and age, the sect shown, and no rolled talent (a talent brings lines of its
// own, the wanderer of the Xu at the gate among them).

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "core/json.h"
#include "core/log.h"
#include "services/services.h"
#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/test_env.h"

namespace xianlu::test {

// The services a table of story cases reads its lives on: a scratch folder, the log kept quiet.
struct StoryCaseRoom {
  TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), repo_root()}};
  GameState& state = services.game_state();
};
// A card of no shipped id, so only the words given are read.
inline constexpr const char* STORY_FIXTURE_CARD = "event:v19.mortal.regular.fixture";

inline void start_story_case_life(GameState& state, const char* origin, const char* gender, int realm,
                                  std::int64_t reached, const char* sect = nullptr) {
  state.start_new_game();
  state.get_character_ref()["origin_id"] = origin;
  state.get_character_ref()["gender"] = gender;
  state.get_character_ref()["talent_id"] = "";
  state.set_sect_name_display(sect ? sect : "");
  state.set_realm(realm);
  state.set_age(reached);
}

// One card of a case: its id, its text (empty: the shipped card's own), the
// age it is shown at, a tag the life gives up before it (empty: none), and
// the age once the card's years are spent (-1: the age shown).
struct StoryCaseCard {
  const char* id;
  const char* text;
  std::int64_t age;
  const char* lost = "";
  std::int64_t after = -1;
};

// Shows `cards` to `check` one by one at their ages, each answered with its first option.
inline void read_story_case_cards(GameState& state, StoryCheck& check, const std::vector<StoryCaseCard>& cards) {
  for (const StoryCaseCard& card : cards) {
    if (*card.lost) state.remove_tag(card.lost);
    state.set_age(card.age);
    state.set_stat("lifespan", 50);
    check.shown(state);
    if (card.after >= 0) state.set_age(card.after);
    Json shown{{"id", card.id}, {"title", "卡"}};
    if (*card.text) shown["text"] = card.text;
    check.observe(shown, card.age, 0, Json::object(), state);
  }
}

// A case of the story check: a life of `origin` at `realm` (reached at that
// age) holding `tags`, shown `cards`, counts `expected` breaks of `kind`.
struct StoryCase {
  const char* what;
  const char* origin;
  std::vector<const char*> tags;  // what the life recorded before
  std::vector<StoryCaseCard> cards;
  StoryCheck::Kind kind;
  std::int64_t expected;
  int realm = 0;
  std::int64_t reached = 1;
};

inline void expect_story_cases(GameState& state, const std::vector<StoryCase>& cases) {
  for (const StoryCase& c : cases) {
    SCOPED_TRACE(c.what);
    start_story_case_life(state, c.origin, "male", c.realm, c.reached);
    for (const char* t : c.tags) state.add_tag(t);
    StoryCheck check;
    check.begin_life(1, state);
    read_story_case_cards(state, check, c.cards);
    EXPECT_EQ(check.count(c.kind), c.expected);
  }
}

// A card of a whole-life reading: its words at the age shown, what its answer
// records and takes away, the names its chips give, and the ending or the
// death put off on it.
struct StoryReadCard {
  const char* text;
  std::int64_t age;
  std::vector<const char*> tags_after;  // what the answer records
  const char* ending = nullptr;         // the farewell's ending text
  const char* id = STORY_FIXTURE_CARD;
  std::int64_t after = -1;                  // the age once the card's years are spent (-1: the age shown)
  const char* notice = nullptr;             // a death put off on the card
  std::vector<const char*> tags_lost = {};  // what the answer takes away
  std::vector<const char*> gained = {};     // names the answer's chips give
  const char* title = "卡";
};

// A life of `origin` at `realm` (reached at that age), on `sect`'s roll when
// one is named, shown `cards`, counts `expected` breaks of `kind`.
struct StoryReadCase {
  const char* what;
  const char* origin;
  int realm;
  std::int64_t reached;
  std::vector<StoryReadCard> cards;
  StoryCheck::Kind kind;
  std::int64_t expected;
  const char* gender = "male";
  const char* sect = nullptr;
};

inline void expect_story_read_cases(GameState& state, std::span<const StoryReadCase> cases) {
  for (const StoryReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    start_story_case_life(state, c.origin, c.gender, c.realm, c.reached, c.sect);
    StoryCheck check;
    check.begin_life(1, state);
    for (const StoryReadCard& card : c.cards) {
      state.set_age(card.age);
      state.set_stat("lifespan", 2);
      check.shown(state);
      for (const char* t : card.tags_after) state.add_tag(t);
      for (const char* t : card.tags_lost) state.remove_tag(t);
      if (card.after >= 0) state.set_age(card.after);
      Json outcome = Json::object();
      for (const char* name : card.gained) outcome["gained_names"].push_back(name);
      if (card.ending) outcome["ending"] = Json{{"text", card.ending}};
      if (card.notice) outcome["relic_save_notice_line"] = card.notice;
      check.observe(Json{{"id", card.id}, {"title", card.title}, {"text", card.text}}, card.age, 0, outcome, state);
    }
    EXPECT_EQ(check.count(c.kind), c.expected);
  }
}

}  // namespace xianlu::test
