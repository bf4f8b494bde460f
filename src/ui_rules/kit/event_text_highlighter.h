#pragma once
// EventTextHighlighter: story and result texts as BBCode in which known names
// stand out in gold: the character's own name, Dao title, skills and
// talismans, the names of the game's word lists, the recurring companion, the
// realm names and every book title.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace xianlu {

class GameState;

namespace EventTextHighlighter {

inline constexpr std::string_view HIGHLIGHT_COLOR = "#F0D58C";
inline constexpr std::string_view OPEN_TAG = "[color=#F0D58C]";
inline constexpr std::string_view CLOSE_TAG = "[/color]";
inline constexpr std::array<std::string_view, 5> REALM_TERMS = {"炼气", "筑基", "金丹", "元婴", "化神"};
// The fellow from home who walks beside a void-root life; he names himself
// at the ferry, and no text may call him otherwise.
inline constexpr std::array<std::string_view, 1> STORY_NPC_NAMES = {"阿渡"};
// A character of this name has none to highlight.
inline constexpr std::string_view NO_NAME = "无名";
inline constexpr std::size_t MAX_TITLE_CHARS = 24;
inline constexpr std::size_t MAX_SPANS_PER_TERM = 64;

// The word-list files and how each is read, in the order their names are collected.
struct WordListFile {
  std::string_view path;
  std::string_view key;  // "" for the whole file
  enum class Shape { list, record_values, dao_titles } shape;
};
inline constexpr std::array<WordListFile, 8> WORD_LIST_FILES = {{
    {"assets/data/v19/sect_names.json", "names", WordListFile::Shape::list},
    {"assets/data/v19/pill_names.json", "", WordListFile::Shape::record_values},
    {"assets/data/v19/talisman_names.json", "by_rarity", WordListFile::Shape::record_values},
    {"assets/data/v19/skill_names.json", "by_rarity", WordListFile::Shape::record_values},
    {"assets/data/v19/dao_titles.json", "titles", WordListFile::Shape::dao_titles},
    {"assets/data/v19/shentong.json", "shentong", WordListFile::Shape::list},
    {"assets/data/v19/daoze.json", "daoze", WordListFile::Shape::list},
    {"assets/data/generated/names.json", "", WordListFile::Shape::list},
}};

// The text as markup with every known name in the highlight colour and each
// "[" escaped as "[lb]"; a text already holding a highlight comes back as it is.
// The run-state names are read from `state` (the current life when not given).
std::string decorate(std::string_view text, const GameState* state);
std::string decorate(std::string_view text);

// The names of the word lists, the companion and the realms, read once.
const std::vector<std::string>& static_terms();
// Forgets the word lists read, so the next call reads the files again.
void reset_for_tests();

}  // namespace EventTextHighlighter
}  // namespace xianlu
