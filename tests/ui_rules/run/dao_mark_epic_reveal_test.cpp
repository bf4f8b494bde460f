// The epic reveal's playback: queue order, typing times, taps and the
// marks registered as played.

#include <gtest/gtest.h>

#include "ui_rules/run/dao_mark_epic_reveal.h"

namespace xianlu {
namespace {

// Plays queues of marks and spirit root cards through the reveal on a simulated clock and checks
// what it shows, plays and reports. A queue is started first, then time is advanced and taps are
// given, and the view is read in between. The harness collects sounds, played marks and the finish
// signal through the reveal's callbacks. An item waits for a tap once its content is complete, so
// time alone does not empty a queue.
Json mark(const std::string& id, const char* title = "九霄问心", const char* evidence = "") {
  return Json{{"id", id}, {"title", title}, {"axis", "fame"}, {"points", 30}, {"evidence", evidence}};
}
Json root_card(const char* title) {
  return Json{{"kind", "linggen"}, {"title", title}, {"subtitle", "天灵根"}, {"mech", "修行一日千里"}};
}

// The callbacks capture this harness's address, so it must stay where it was built and not be
// copied or moved.
struct Harness {
  DaoMarkEpicReveal reveal;
  std::vector<std::string> sfx, played;
  int finished = 0;
  Harness() {
    reveal.play_sfx = [this](std::string_view s) { sfx.emplace_back(s); };
    reveal.register_played = [this](std::string_view id) { played.emplace_back(id); };
    reveal.queue_finished = [this] { ++finished; };
  }
  void run(double seconds) {
    // The small tolerance keeps rounding in the running sum from adding one step too many.
    for (double t = 0; t < seconds - 1e-9; t += 0.01) reveal.advance(0.01);
  }
  // Taps through every item, each once complete.
  void play_out() {
    // The guard ends the loop if the reveal never finishes, so that a failure does not hang the
    // test.
    for (int guard = 0; guard < 100 && reveal.is_playing(); ++guard) {
      run(0.5);
      if (reveal.content_complete()) reveal.tap();
    }
  }
};

TEST(DaoMarkEpicReveal, EmptyQueueFinishesBeforeReturning) {
  Harness h;
  // Neither entry is playable: one is not a record and the other has an empty title. The queue is
  // still accepted, and the finish signal comes once, inside the call.
  EXPECT_TRUE(h.reveal.play_queue(Json::array({7, Json{{"title", ""}, {"points", 30}}})));
  EXPECT_EQ(h.finished, 1);
  EXPECT_FALSE(h.reveal.is_playing());
}

TEST(DaoMarkEpicReveal, SpiritRootCardsFirstAndAtMostThreeMarks) {
  Harness h;
  Json entries = Json::array({mark("a"), mark("b"), mark("c"), root_card("甲"), root_card("乙"), mark("d"), mark("e")});
  ASSERT_TRUE(h.reveal.play_queue(entries));
  // A second queue is refused while the first is playing, and its mark never shows up in the order
  // below.
  EXPECT_FALSE(h.reveal.play_queue(Json::array({mark("x")})));
  std::vector<std::string> order;
  for (int guard = 0; guard < 200 && h.reveal.is_playing(); ++guard) {
    h.run(0.5);
    const Json& item = h.reveal.current();
    // The marks share one title, so the id is added to tell them apart. It is read as node_id,
    // though the entries were given it as id. Comparing with the last name keeps an item seen in
    // several rounds from being listed twice.
    if (!item.empty() && (order.empty() || order.back() != json::get_string(item, "title") + json::get_string(item, "node_id")))
      order.push_back(json::get_string(item, "title") + json::get_string(item, "node_id"));
    if (h.reveal.content_complete()) h.reveal.tap();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"甲", "乙", "九霄问心a", "九霄问心b", "九霄问心c"}));
  EXPECT_EQ(h.played, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(h.finished, 1);
}

TEST(DaoMarkEpicReveal, TitleTypingTakesItsCharacters) {
  struct Case {
    const char* title;
    int chars;
  };
  for (const Case& c : {Case{"六个字的题目", 6}, Case{"题", 1}}) {
    Harness h;
    ASSERT_TRUE(h.reveal.play_queue(Json::array({mark("a", c.title)})));
    // Typing begins after 0.3 + 1.4 seconds. The extra 0.005 rounds up to a whole step, so the
    // clock stands 0.01 into the typing.
    h.run(0.3 + 1.4 + 0.005);
    ASSERT_TRUE(h.reveal.text_phase());
    // Each character takes 0.2 seconds. Six need 1.2, and this brings the typing to 1.19, just
    // short of the last one; the 0.04 after it passes the mark.
    h.run(0.2 * c.chars - 0.02);
    EXPECT_LT(h.reveal.view().title_shown, c.chars) << c.title;
    h.run(0.04);
    EXPECT_EQ(h.reveal.view().title_shown, c.chars) << c.title;
  }
}

TEST(DaoMarkEpicReveal, TapsWaitForTheRevealThenHurryThenEnd) {
  Harness h;
  ASSERT_TRUE(h.reveal.play_queue(Json::array({mark("a", "题", "此生问心四十载"), mark("b")})));
  h.run(0.3 + 1.0);
  EXPECT_FALSE(h.reveal.tap()) << "during the art fade";
  h.run(0.5);
  ASSERT_TRUE(h.reveal.text_phase());
  EXPECT_EQ(h.sfx, (std::vector<std::string>{"realm_up"}));
  // The first tap in the text phase only completes the lines; a further tap is needed to leave the
  // item.
  EXPECT_TRUE(h.reveal.tap());
  EXPECT_TRUE(h.reveal.content_complete());
  EXPECT_EQ(h.reveal.view().summary_shown, 7);
  EXPECT_EQ(h.reveal.view().subline, "名望·题 +30");
  EXPECT_EQ(h.reveal.view().hint, "轻触继续");
  EXPECT_EQ(h.reveal.item_index(), 0u) << "a hurried item stays";
  EXPECT_TRUE(h.reveal.tap());
  EXPECT_FALSE(h.reveal.tap()) << "the second quick tap comes while the item ends";
  // The next item begins about a quarter of a second after the tap that ended this one.
  h.run(0.26);
  EXPECT_EQ(h.reveal.item_index(), 1u);
  EXPECT_EQ(h.sfx.back(), "touch_feedback");
  h.play_out();
  EXPECT_EQ(h.finished, 1);
  EXPECT_FALSE(h.reveal.canvas().active());
}

// A stalled frame or a resumed app hands the reveal one long step: the time
// runs on into the next phase, so the lines stand where many short steps
// would have left them, and a step past the gap writes the next item.
TEST(DaoMarkEpicReveal, OneLongStepPlaysAsFarAsManyShortOnes) {
  struct Case {
    double seconds;
    bool tap_first;  // the first item is complete and tapped on before the step
  };
  // The cases stop on a completed first item, half a second into the text phase, and inside the
  // second item after crossing the gap.
  for (const Case& c : {Case{10.0, false}, Case{0.3 + 1.4 + 0.5, false}, Case{10.0, true}}) {
    Harness stepped, jumped;
    for (Harness* h : {&stepped, &jumped}) {
      ASSERT_TRUE(h->reveal.play_queue(Json::array({mark("a", "题", "此生问心四十载"), mark("b", "九霄问心")})));
      // Both reveals are prepared with the same small steps, so only the final stretch differs
      // between them.
      if (c.tap_first) {
        h->run(10.0);
        ASSERT_TRUE(h->reveal.content_complete());
        ASSERT_TRUE(h->reveal.tap());
      }
    }
    stepped.run(c.seconds);
    jumped.reveal.advance(c.seconds);
    const auto& a = stepped.reveal.view();
    const auto& b = jumped.reveal.view();
    EXPECT_EQ(jumped.reveal.item_index(), stepped.reveal.item_index()) << c.seconds;
    EXPECT_EQ(b.title, a.title) << c.seconds;
    EXPECT_EQ(b.title_shown, a.title_shown) << c.seconds;
    EXPECT_EQ(b.summary_shown, a.summary_shown) << c.seconds;
    EXPECT_EQ(jumped.reveal.content_complete(), stepped.reveal.content_complete()) << c.seconds;
    // Many small additions round differently from one large one, hence the tolerance.
    EXPECT_NEAR(b.veil_opacity, a.veil_opacity, 1e-9) << c.seconds;
  }
}

TEST(DaoMarkEpicReveal, SpiritRootCardShowsItsMechanismAndCloseHint) {
  Harness h;
  ASSERT_TRUE(h.reveal.play_queue(Json::array({root_card("天灵根")})));
  h.run(0.3 + 1.45);
  h.reveal.tap();
  EXPECT_TRUE(h.reveal.view().mech_visible);
  // The tap brings the mechanism to full opacity at once.
  EXPECT_EQ(h.reveal.view().mech_opacity, 1.0);
  EXPECT_EQ(h.reveal.view().subline, "天灵根");
  EXPECT_EQ(h.reveal.view().hint, "轻触关闭");
  // A root card is shown but not registered as played, unlike a mark.
  EXPECT_TRUE(h.played.empty());
}

}  // namespace
}  // namespace xianlu
