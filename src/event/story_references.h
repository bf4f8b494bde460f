#pragma once
// Words a card may say only of someone the life has already met, each with
// the tags that bring that person in. A card that uses one is gated on one of
// its tags, grants one itself, or lists one under "presupposes"; the content
// check reads every card against this table and the story check every life.

#include <array>
#include <string_view>

namespace xianlu {

struct StoryReference {
  std::string_view word;
  std::array<std::string_view, 3> introduced_by;  // any one will do; empty slots unused
};

inline constexpr std::array<StoryReference, 4> STORY_REFERENCES = {{
    {"你的徒弟", {"开山收徒", "师徒名分", ""}},
    {"你的弟子", {"开山收徒", "师徒名分", ""}},
    {"你的道侣", {"道侣同修", "成家立业", ""}},
    {"你的孩子", {"成家立业", "儿孙满堂", ""}},
}};

// Words said of the character that fit only one sex, with the sex they fit:
// a card that says one stands behind a gender gate of that sex.
struct StoryGenderWord {
  std::string_view word;
  std::string_view fits;  // "male" or "female"
};

inline constexpr std::array<StoryGenderWord, 16> STORY_GENDER_WORDS = {{
    {"剃去额发", "male"}, {"你媳妇", "male"},   {"你娶", "male"},     {"你的妻子", "male"},
    {"你妻子", "male"},   {"好小子", "male"},   {"你这小子", "male"}, {"臭小子", "male"},
    {"男儿身", "male"},   {"你嫁", "female"},   {"你守寡", "female"}, {"你的夫君", "female"},
    {"你夫君", "female"}, {"你相公", "female"}, {"你丈夫", "female"}, {"你这丫头", "female"},
}};

}  // namespace xianlu
