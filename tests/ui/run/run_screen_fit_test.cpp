// The run screen at the window it has: the live card stands whole in the log
// while it types and while its options wait, and a resized window lays out
// again what the log already shows.

#include <gtest/gtest.h>

#include <QQuickWindow>

#include "run/choice_button.h"
#include "run_screen_fixture.h"

namespace xianlu::test {
namespace {

struct RunScreenFit : RunScreenFixture {
  QQuickItem* node(const char* name) const { return page->findChild<QQuickItem*>(QString::fromLatin1(name)); }
  // The live card's rectangle in the log's viewport.
  QRectF card_in_view() {
    QQuickItem* view = node("HistoryScroll");
    QQuickItem* card = card_item();
    return card->mapRectToItem(view, QRectF(0, 0, card->width(), card->height()));
  }
  void resize(int width, int height) {
    window->window().resize(width, height);
    page->setSize(QSizeF(width, height));
    process_events();
    run(0.3);
  }
};

TEST_F(RunScreenFit, LiveCardStandsWholeInTheLogOnALyingWindow) {
  build("scenes/main.qml", 1280, 800);
  open();
  QQuickItem* view = node("HistoryScroll");
  ASSERT_NE(view, nullptr);
  int offering_cards = 0;
  for (int card = 0; card < 14 && until_choice_card(); ++card) {
    run(1.0);  // the follow after the options' reveal settles
    const QRectF r = card_in_view();
    const int options = panel()->live_card()->get_choice_count();
    EXPECT_GE(r.top(), -1.0) << "card " << card << " with " << options << " options";
    EXPECT_LE(r.bottom(), view->height() + 1.0) << "card " << card << " with " << options << " options";
    if (options >= 2) ++offering_cards;
    screen->_on_choice(0);
    // While the next card types, its first lines never sit above the log's top.
    for (int step = 0; step < 400; ++step) {
      app.context.clock()->advance(0.05);
      process_events();
      // Once its first characters are typed (a card is mounted unseen before the log follows it).
      HistoryEventSlot* next = panel()->live_card();
      if (panel()->event_phase() == HistoryPanel::STORY_REVEAL && next &&
          next->property("body_revealed").toInt() > 0) {
        ASSERT_GE(card_in_view().top(), -1.0) << "typing the card after " << card;
      }
      if (panel()->event_phase() == HistoryPanel::CHOICE_READY) break;
    }
  }
  EXPECT_GE(offering_cards, 3);
}

TEST_F(RunScreenFit, ResizedWindowLaysOutTheShownLogAgain) {
  build();
  open();
  ASSERT_TRUE(until_choice_card());
  struct Size {
    int w, h;
    bool whole_card;  // room for the whole card (the narrow window shows its top)
  };
  for (const Size size : {Size{1280, 800, true}, Size{405, 720, false}, Size{1366, 768, true}, Size{720, 1280, true}}) {
    resize(size.w, size.h);
    const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
    // The log follows the live card again.
    const QRectF r = card_in_view();
    EXPECT_GE(r.top(), -1.0) << at;
    if (size.whole_card) {
      EXPECT_LE(r.bottom(), node("HistoryScroll")->height() + 1.0) << at;
    }
    QQuickItem* list = node("HistoryList");
    ASSERT_NE(list, nullptr);
    for (QQuickItem* row : list->childItems()) {
      if (row->isVisible()) {
        EXPECT_DOUBLE_EQ(row->width(), list->width()) << at << " " << row->metaObject()->className();
      }
    }
    HistoryEventSlot* card = panel()->live_card();
    ASSERT_NE(card_item(), nullptr) << at;
    QQuickItem* area = card_item()->findChild<QQuickItem*>(QStringLiteral("ChoicesArea"));
    ASSERT_NE(area, nullptr);
    for (ChoiceButton* b : card->get_choice_buttons()) EXPECT_DOUBLE_EQ(b->width(), area->width()) << at;
    // The pill rows are fitted to the panel's new width.
    for (const char* flow_name : {"TagsFlow", "PossessionsFlow"}) {
      QQuickItem* flow = node(flow_name);
      ASSERT_NE(flow, nullptr);
      for (QQuickItem* pill : flow->childItems())
        EXPECT_LE(pill->x() + pill->width(), flow->width() + 1.0) << at << " " << flow_name;
    }
  }
}

}  // namespace
}  // namespace xianlu::test
