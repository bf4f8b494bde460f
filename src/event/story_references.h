#pragma once
// Words of one sex said of the character. Who and what a life has met, had
// and lost are in event/story_facts.h.

#include <array>
#include <string_view>

namespace xianlu {

// Words said of the character that fit only one sex, with the sex they fit:
// a card that says one stands behind a gender gate of that sex.
struct StoryGenderWord {
  std::string_view word;
  std::string_view fits;  // "male" or "female"
};

inline constexpr std::array<StoryGenderWord, 24> STORY_GENDER_WORDS = {{
    {"剃去额发", "male"}, {"你媳妇", "male"},   {"你娶", "male"},     {"你的妻子", "male"},
    {"你妻子", "male"},   {"好小子", "male"},   {"你这小子", "male"}, {"臭小子", "male"},
    {"男儿身", "male"},   {"你嫁", "female"},   {"你守寡", "female"}, {"你的夫君", "female"},
    {"你夫君", "female"}, {"你相公", "female"}, {"你丈夫", "female"}, {"你这丫头", "female"},
    // Kin of a clan that takes the character in: a woman is their aunt.
    {"叫你族叔", "male"},
    // An old farmhand told off by the headman: a man's word.
    {"你个老庄稼汉", "male"},
    // The porter's lad the village once knew the character as.
    {"当年那个扛包的穷小子", "male"},
    // The old master come to the village school.
    {"来了一个白头发的老先生", "male"},
    // A lad let into the village school past the age of his first letters.
    {"开蒙年纪的后生", "male"},
    // A county clerk's post and a bridal chair's pole, which went to men.
    {"许你一个书吏的缺", "male"},
    {"你抬的那顶花轿", "male"},
    // The heart demon sat in one's own likeness is one's own sex.
    {"另一个你。他", "male"},
}};

}  // namespace xianlu
