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

inline constexpr std::array<StoryReference, 10> STORY_REFERENCES = {{
    {"你的徒弟", {"开山收徒", "师徒名分", ""}},
    {"你的弟子", {"开山收徒", "师徒名分", ""}},
    {"你的徒儿", {"开山收徒", "师徒名分", ""}},
    {"你的亲传", {"开山收徒", "师徒名分", ""}},
    {"你的道侣", {"道侣同修", "成家立业", ""}},
    {"你的孩子", {"成家立业", "儿孙满堂", ""}},
    {"你的儿子", {"成家立业", "儿孙满堂", ""}},
    {"你的女儿", {"成家立业", "儿孙满堂", ""}},
    {"你的儿女", {"成家立业", "儿孙满堂", ""}},
    {"你的孙儿", {"成家立业", "儿孙满堂", ""}},
}};

// Someone a life can lose for good: the tag that says so, the tag that brings
// them back (a new bond of the same kind; empty when nothing can), and the
// words of a card that has them there and acting. Such a card stands behind
// an exclude gate on the loss; a card written for after it (gated on the
// loss, or following the card that brought it) may remember them.
struct StoryGone {
  std::string_view lost_tag;
  std::string_view back_tag;
  std::array<std::string_view, 7> words;
};

inline constexpr std::array<StoryGone, 2> STORY_GONE = {{
    {"永失道侣", "道侣同修", {"{spouse_name}", "{spouse_she}", "你的道侣", "", "", "", ""}},
    {"老观主仙去", "",
     {"老观主病倒", "老观主临终", "老观主坐化前", "老观主把你", "老观主什么也没说", "观主出门云游", "观主醒来"}},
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
