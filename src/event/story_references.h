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

}  // namespace xianlu
