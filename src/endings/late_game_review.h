#pragma once
// The late-life review: up to three echo lines that recall what a top-realm
// life carried to its tribulation, and the predicates over the character
// record that every late-game catalogue shares.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::LateGameDefinitions {

inline constexpr int LATE_REVIEW_MIN_REALM = 5;
inline constexpr std::size_t LATE_REVIEW_MAX_LINES = 3;

struct EchoSkin {
  std::string_view anchor;  // the plain wording, also the first element
  std::vector<std::string_view> wordings;
};
// Line's plain wording -> its wordings (2 or 3), in review-table order.
const std::vector<EchoSkin>& ECHO_SKINS();
// Group g holds the one line that reads plainly for echo group g.
const std::array<std::string_view, 3>& ECHO_SKIN_GROUPS();

// The line of a clean karma, and its wordings where the karma review row does
// not read clean: some debts were settled, not all.
inline constexpr std::string_view CLEAN_KARMA_ANCHOR = "干净的因果收成一线，不欠天，也不欠人。";
inline constexpr std::array<std::string_view, 3> KARMA_PARTLY_SETTLED = {
    "了结过的几笔旧账在雷下收成一线，没了结的，还悬在雷云里。",
    "清过的旧账收成了一线，余下的几笔，天还记着。",
    "有的因果了了，有的还没有；雷声把它们一笔一笔点过。",
};

// Every tag the review table tests, in table order, for the content check.
std::vector<std::string_view> late_review_tested_tags();

// The review of the character for an echo group; "" below the top realm.
std::string late_tree_ending_review(const Json& character, int group_index = 0);
// The wording of one echo line for an echo group.
std::string _echo_skin(std::string_view anchor, int group_index);

bool _has_any_tag(const Json& character, const std::vector<std::string_view>& wanted);
bool _has_any_chain(const Json& character, const std::vector<std::string_view>& wanted);
void _append_late_review(std::vector<std::string>& lines, const std::string& text);
bool _text_has_any(std::string_view text, const std::vector<std::string_view>& needles);
std::vector<std::string> _string_array(const Json& value);
void _append_unique(std::vector<std::string>& list, const std::string& value);

}  // namespace xianlu::LateGameDefinitions
