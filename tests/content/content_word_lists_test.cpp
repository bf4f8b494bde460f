// The word lists the story highlighter golds: each ships, parses in the shape
// it is read in and gives names; the person names stay a top-level list.

#include <gtest/gtest.h>

#include "core/content.h"
#include "core/log.h"
#include "ui_rules/kit/event_text_highlighter.h"

namespace xianlu {
namespace {

TEST(ContentWordLists, EveryListShipsAndGivesNames) {
  EventTextHighlighter::reset_for_tests();
  LogCapture log;
  const std::vector<std::string>& terms = EventTextHighlighter::static_terms();
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  for (const auto& file : EventTextHighlighter::WORD_LIST_FILES) {
    const JsonRead read = ContentDir::read_json(file.path);
    EXPECT_TRUE(read.ok()) << file.path;
  }
  EXPECT_TRUE(ContentDir::read_json("assets/data/generated/names.json").value.is_array());
  EXPECT_GT(terms.size(), 500u);
  EventTextHighlighter::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
