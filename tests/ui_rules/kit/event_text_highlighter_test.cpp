// Names in gold: the life's own names, the word lists, the companion, the
// realms and book titles, on a small content folder of word lists.

#include <gtest/gtest.h>

#include <string>

#include "core/content.h"
#include "core/log.h"
#include "core/random.h"
#include "state/game_state.h"
#include "services/services.h"
#include "support/test_env.h"
#include "ui_rules/kit/event_text_highlighter.h"

namespace xianlu {
namespace {

using namespace EventTextHighlighter;
using test::TempDir;

// The expected markup of one highlighted span. The tests compare whole strings, so two
// neighbouring names must come out as two spans, not as one merged span.
std::string gold(const std::string& s) { return "[color=#F0D58C]" + s + "[/color]"; }

// Each test gets its own content folder, filled with small word lists that cover every accepted
// shape. The lists are kept between calls, so a test that changes a file must call
// reset_for_tests() again before it decorates.
class Highlighter : public ::testing::Test {
 protected:
  void SetUp() override {
    write_lists(content);
    reset_for_tests();
  }
  // Without this, terms loaded from the temporary folder would stay in memory for later tests of
  // the same process.
  void TearDown() override { reset_for_tests(); }

  static void write_lists(const TempDir& dir) {
    // Records with a "name" and bare strings may be mixed in one list. "宗" is there to be dropped,
    // since a one-character name would match far too much text.
    dir.write("assets/data/v19/sect_names.json", R"({"names": [{"name": "落霞宗"}, "青云门", {"name": "宗"}]})");
    // Both an array and a single string under a key give names, while the number under "version"
    // gives none.
    dir.write("assets/data/v19/pill_names.json", R"({"version": 1, "qi": ["聚气丹", "丹"], "fd": "筑基丹"})");
    dir.write("assets/data/v19/talisman_names.json", R"({"by_rarity": {"white": ["桃木符"]}})");
    dir.write("assets/data/v19/skill_names.json", R"({"by_rarity": {"blue": ["青木诀", "青木诀残篇"]}})");
    // A title is stem plus suffix, here "镇岳真人". The bare string "散句" and the record outside an
    // array ("bad") add nothing.
    dir.write("assets/data/v19/dao_titles.json",
              R"({"titles": {"weiming": [{"stem": "镇岳", "suffix": "真人"}, "散句"], "bad": {"stem": "无"}}})");
    dir.write("assets/data/v19/shentong.json", R"({"shentong": [{"name": "剑破万法"}]})");
    dir.write("assets/data/v19/daoze.json", R"({"daoze": [{"name": "一剑证道"}]})");
    dir.write("assets/data/generated/names.json", R"([{"name": "常映月"}, "裴听雨"])");
  }

  // Declared before root, which takes its path; members are destroyed in reverse, so the content
  // root is restored before the folder goes.
  TempDir content;
  test::ScopedContentRoot root{content.path()};
};

TEST_F(Highlighter, EveryWordListShapeGivesItsNames) {
  // The order counts too: the lists one after another, then the companion, then the five realms.
  // The one-character entries are absent.
  const std::vector<std::string> expected = {"落霞宗", "青云门", "聚气丹", "筑基丹", "桃木符", "青木诀",
                                             "青木诀残篇", "镇岳真人", "剑破万法", "一剑证道", "常映月", "裴听雨",
                                             "阿渡", "炼气", "筑基", "金丹", "元婴", "化神"};
  EXPECT_EQ(static_terms(), expected);
}

TEST_F(Highlighter, SpansFollowTheirRules) {
  std::string inside24, inside25;
  // The title limit counts characters, not bytes: 24 of these are already 72 bytes in UTF-8.
  for (int i = 0; i < 24; ++i) inside24 += "书";
  inside25 = inside24 + "书";
  struct Case {
    const char* label;
    std::string text;
    std::string decorated;
  };
  // Only "[" is escaped, as it alone can open a tag; "]" stays. Text that already holds a colour
  // tag comes back untouched, so its "[x]" is not escaped either.
  const Case cases[] = {
      {"empty", "", ""},
      {"no name: only [ escaped", "他说[别走]。", "他说[lb]别走]。"},
      {"already decorated", gold("落霞宗") + "[x]", gold("落霞宗") + "[x]"},
      {"a word-list name and a realm", "落霞宗的筑基弟子", gold("落霞宗") + "的" + gold("筑基") + "弟子"},
      {"the longer term wins at one start", "练成青木诀残篇", "练成" + gold("青木诀残篇")},
      {"the longer of a pill and a realm at one start", "筑基丹药", gold("筑基丹") + "药"},
      {"neighbours both", "常映月裴听雨", gold("常映月") + gold("裴听雨")},
      {"a 24-character title", "《" + inside24 + "》", gold("《" + inside24 + "》")},
      {"a 25-character title", "《" + inside25 + "》", "《" + inside25 + "》"},
      {"an empty title", "《》", "《》"},
      {"a title's brackets are escaped inside", "《[剑经》", gold("《[lb]剑经》")},
      {"the companion", "阿渡笑了", gold("阿渡") + "笑了"},
      {"one-character names never", "宗与丹", "宗与丹"},
  };
  for (const Case& c : cases) EXPECT_EQ(decorate(c.text, nullptr), c.decorated) << c.label;
}

TEST_F(Highlighter, ATermThatStartsInsideAColouredSpanStaysPlain) {
  // A name that starts inside the title and reaches past its end.
  content.write("assets/data/generated/names.json", R"(["剑经》后"])");
  // SetUp() has already reset once, but the names file was rewritten since.
  reset_for_tests();
  // The title is coloured first. The term "剑经》后" starts inside that span, so it is dropped whole
  // and "后" stays plain.
  EXPECT_EQ(decorate("读《剑经》后", nullptr), "读" + gold("《剑经》") + "后");
}

TEST_F(Highlighter, ATermIsColouredAtItsFirst64Occurrences) {
  std::string text;
  for (int i = 0; i < 70; ++i) text += "炼气";
  std::string expected;
  for (int i = 0; i < 64; ++i) expected += gold("炼气");
  for (int i = 64; i < 70; ++i) expected += "炼气";
  EXPECT_EQ(decorate(text, nullptr), expected);
}

TEST_F(Highlighter, AMissingListLosesOnlyItsNamesWithOneWarning) {
  std::filesystem::remove(content / "assets/data/v19/sect_names.json");
  content.write("assets/data/v19/shentong.json", "{ not json");
  reset_for_tests();
  LogCapture log;
  EXPECT_EQ(decorate("落霞宗常映月", nullptr), "落霞宗" + gold("常映月"));
  EXPECT_EQ(decorate("剑破万法", nullptr), "剑破万法");
  EXPECT_EQ(log.count("EventTextHighlighter: 词表缺失 assets/data/v19/sect_names.json"), 1);
  // The unparsable shentong.json adds no line of its own, and the second decorate() does not
  // repeat the warning about the missing file.
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Highlighter, TheLifesOwnNamesAreReadAtEveryCall) {
  TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  // Set again after Services is built with the repository root, so the word lists still come from
  // the fixture's folder.
  test::ScopedContentRoot lists{content.path()};
  GameState& state = services.game_state();
  seed_global_rng(5);
  state.start_new_game(Json{{"name", "沈青"}, {"origin_id", "hanmen"}});
  ASSERT_TRUE(state.add_possession("寒光剑", "talismans", "blue"));
  // Owned, but one character long, so it must stay plain like the one-character list entries.
  ASSERT_TRUE(state.add_possession("符", "talismans", "blue"));
  EXPECT_EQ(decorate("沈青拔出寒光剑与符", &state), gold("沈青") + "拔出" + gold("寒光剑") + "与符");

  // A nameless character is not highlighted as the name.
  state.get_character_ref()["name"] = "无名";
  EXPECT_EQ(decorate("无名之辈", &state), "无名之辈");
  // No reset comes between the rename and the next call: unlike the word lists, the life's names
  // are not kept.
  state.get_character_ref()["name"] = "韩立";
  EXPECT_EQ(decorate("韩立", &state), gold("韩立"));
}

}  // namespace
}  // namespace xianlu
