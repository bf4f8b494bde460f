// The character panel in a window: the stat cards, the cap badge, the realm
// bar and its pulse, the pill rows with their limits and overflow pill, the
// anchors and pulses the feedback bubbles use.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/random.h"
#include "core/ui_scale.h"
#include "data/fortune_table.h"
#include "kit/tag_pill.h"
#include "kit/ui_typography.h"
#include "run/character_panel.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "support/ui_test_env.h"
#include "numeric/numeric_model_chains.h"
#include "numeric/numeric_model_realms.h"
#include "ui_rules/run/character_panel_rules.h"

namespace xianlu {
namespace {

// The members die in reverse order, so the window goes before the engine that built it, and the
// engine before the app context whose game state the panel reads. `panel` is a plain pointer into
// the loaded scene and is valid only while `window` lives.
struct PanelTest : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  GameState& state = app.services.game_state();
  std::unique_ptr<test::LayoutWindow> window;
  CharacterPanel* panel = nullptr;

  // The fixed seed makes the random draws of the new life repeat from run to run. A failed ASSERT
  // here also keeps the test body from running, so the tests use `panel` without checking it.
  void SetUp() override {
    seed_global_rng(3);
    state.start_new_game(Json{{"name", "沈青"}, {"origin_id", "royal_orphan"}});
    window = std::make_unique<test::LayoutWindow>(engine, "scenes/ui/CharacterPanel.qml", 720, 1280);
    ASSERT_NE(window->root(), nullptr) << window->errors().toStdString();
    panel = window->root()->property("model").value<CharacterPanel*>();
    ASSERT_NE(panel, nullptr);
    // The panel is made 600 high inside a 1280 high window, and events are processed before and
    // after the refresh, so that layout and pill items are settled when a test looks at them.
    window->root()->setHeight(600);
    test::process_events();
    panel->refresh();
    test::process_events();
  }
  QQuickItem* node(const char* name) const { return window->find<QQuickItem>(name); }
  // The label is searched for inside its card because the name ValueLabel does not say which stat
  // it belongs to. A stat without a card gives null, as calamity would in this layout.
  QQuickItem* card_value(const char* stat) const {
    QQuickItem* card = node((std::string("StatCard_") + stat).c_str());
    return card ? card->findChild<QQuickItem*>(QStringLiteral("ValueLabel")) : nullptr;
  }
  QColor colour_of(QQuickItem* item) const { return item->property("color").value<QColor>(); }
  // Only direct children that are pills count, since a flow can also hold helper items such as a
  // repeater. `flow` must name an item of the scene.
  QStringList pill_texts(const char* flow) const {
    QStringList out;
    for (QQuickItem* child : node(flow)->childItems())
      if (auto* pill = qobject_cast<TagPill*>(child)) out << pill->text();
    return out;
  }
  // This writes into the character's data directly, so no signal tells the panel, and a test has
  // to call refresh() before it looks. state.add_tag is the route that does notify, and
  // TheRowsFollowTheRunStateSignals relies on it.
  void add_tag(std::string_view tag) { state.get_character_ref()["tags"].push_back(std::string(tag)); }
  // The scale is one setting for the whole process. Resetting it here keeps a test that stops at a
  // failed ASSERT in large font mode from changing the sizes the next tests measure.
  void TearDown() override { UiScale::set_ui_scale(1.0); }
};

// The tags are emptied first so that a stain or path tag from the new life cannot alter the tint.
// 19 and 20 are the two sides of the limit: at 19 the number is plain and the badge hidden, at 20
// both change together.
TEST_F(PanelTest, InnerDemonShowsTheCapBadgeFromTwentyAndDarkensWithTheStain) {
  state.get_character_ref()["tags"] = Json::array();
  state.set_stat("inner_demon", 19);
  panel->refresh();
  QQuickItem* value = card_value("inner_demon");
  QQuickItem* badge = node("CapBadge");
  ASSERT_TRUE(value && badge);
  EXPECT_EQ(value->property("text").toString(), "19");
  EXPECT_EQ(colour_of(value), QColor("#F1E8D0"));
  EXPECT_FALSE(badge->isVisible());

  state.set_stat("inner_demon", 20);
  panel->refresh();
  EXPECT_EQ(colour_of(value), QColor("#D86A5F"));
  EXPECT_TRUE(badge->isVisible());
  // The badge shows the death threshold, not the stat. The expected number is asked of the state,
  // so a change to the threshold rule does not break this line.
  EXPECT_EQ(node("CapBadgeValue")->property("text").toString(),
            QString::number(state.get_effective_demon_death_threshold()));
  EXPECT_DOUBLE_EQ(badge->property("tint").toDouble(), 1.0);

  // The third stain tag halves the tint from 1.0 to 0.5 while the number stays readable.
  add_tag(GameState::DEMON_STAIN_TAGS[2]);
  panel->refresh();
  EXPECT_DOUBLE_EQ(badge->property("tint").toDouble(), 0.5);
  EXPECT_TRUE(node("CapBadgeValue")->isVisible());

  // The stain tag is still there, so this also shows that the demon path takes precedence: its own
  // tint replaces 0.5 and the number is hidden.
  add_tag(GameState::DEMON_PATH_TAG);
  panel->refresh();
  EXPECT_DOUBLE_EQ(badge->property("tint").toDouble(), CharacterPanelRules::CAP_BADGE_TINT_DEMON);
  EXPECT_FALSE(node("CapBadgeValue")->isVisible());
}

TEST_F(PanelTest, FortuneAtTheReferenceIsFatedOnTheLabelAndTheCard) {
  // The reference depends on the realm, so it is looked up for the current one. Setting the stat
  // to exactly that value tests that the limit is inclusive.
  const std::int64_t reference = FortuneTable::get_fortune_reference(state.get_realm_index());
  state.set_stat("fortune", reference);
  panel->refresh();
  QQuickItem* value = card_value("fortune");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(colour_of(value), QColor("#9B59B6"));
  // Only the end of the tooltip is fixed, which leaves its opening free to change. The label and
  // the whole card must carry the same text, so hovering either one reads alike.
  const QString tip = value->property("tooltip").toString();
  EXPECT_TRUE(tip.endsWith(QStringLiteral("机缘已及本境之望，机缘牵动之事胜算更盛。"))) << tip.toStdString();
  EXPECT_EQ(node("StatCard_fortune")->property("tooltip").toString(), tip);

  // A lifespan below 15 is red, 15 is ordinary.
  state.set_stat("lifespan", 14);
  panel->refresh();
  EXPECT_EQ(colour_of(card_value("lifespan")), QColor("#D86A5F"));
  state.set_stat("lifespan", 15);
  panel->refresh();
  EXPECT_EQ(colour_of(card_value("lifespan")), QColor("#F1E8D0"));
}

// The pulse is set up with an initiated character, the last realm (indexes start at 0, hence the
// count minus one), cultivation at its terminal cap and a pending terminal state. Adding the demon
// path tag alone must then stop it.
TEST_F(PanelTest, TheTopRealmBarPulsesOnlyOnTheOrdinaryRoad) {
  QQuickItem* bar = node("RealmProgressBar");
  ASSERT_NE(bar, nullptr);
  state.get_character_ref()["tags"] = Json::array();
  state.get_character_ref()["dao_initiated"] = true;
  state.set_realm(NumericModel::get_realm_count() - 1);
  state.set_stat("cultivation", NumericModel::get_st_terminal_cap());
  state.get_character_ref()["terminal_state"] = "pending";
  panel->refresh();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(bar->property("tooltip").toString().startsWith(QStringLiteral("终局准备")));
  EXPECT_EQ(node("RealmBadge")->property("tooltip"), bar->property("tooltip"));
  EXPECT_TRUE(panel->terminal_pulse_running());
  // The storm colour of a full bar.
  EXPECT_EQ(bar->property("fill_color").value<QColor>(), QColor("#4A3B63"));

  // The pulse runs on the UI clock, so the test moves time by exact amounts instead of waiting.
  // One cycle is 1.2 s: down to 0.72 at 0.6 s and back to 1.0 at 1.2 s. The extra 0.3 s must find
  // it fading again, where a pulse that ran once would stay at 1.0.
  UiClock& clock = *app.context.clock();
  clock.advance(0.6);
  EXPECT_NEAR(bar->opacity(), 0.72, 0.01);
  clock.advance(0.6);
  EXPECT_NEAR(bar->opacity(), 1.0, 0.01);
  clock.advance(0.3);
  EXPECT_LT(bar->opacity(), 0.95);  // over and over

  // The tag arrives while the bar is partly faded, so stopping the pulse is not enough: the
  // opacity has to be put back to 1.0 as well. The 2 s that follow would show an animation left
  // running.
  add_tag(GameState::DEMON_PATH_TAG);
  panel->refresh();
  EXPECT_TRUE(bar->property("tooltip").toString().startsWith(QStringLiteral("魔功渐盛")));
  EXPECT_FALSE(panel->terminal_pulse_running());
  EXPECT_DOUBLE_EQ(bar->opacity(), 1.0);
  clock.advance(2.0);
  EXPECT_DOUBLE_EQ(bar->opacity(), 1.0);

  // Below the top realm the fill and tooltips return to the theme's.
  state.set_realm(1);
  panel->refresh();
  EXPECT_EQ(bar->property("fill_color"), bar->property("theme_fill_color"));
  EXPECT_TRUE(bar->property("tooltip").toString().isEmpty());
}

// A negative limit is stored as 0, and the other limit is kept as given.
TEST_F(PanelTest, LimitsPinTheTitleAndTheOverflowPillOpensTheInventory) {
  panel->set_display_item_limits(-1, 2);
  EXPECT_EQ(panel->tag_limit(), 0);
  EXPECT_EQ(panel->possession_limit(), 2);

  state.get_character_ref()["dao_initiated"] = false;
  // Seven tags with a limit of 5 give seven pills: the title, five tags and the overflow pill. The
  // title does not use up a place, so the overflow reads 7 - 5 = "+2".
  state.get_character_ref()["tags"] = Json::array({"救人一命", "剑心", "道心坚", "山中客", "夜读", "旧伤", "听雨"});
  // The counter holds the repeats after the first gain, so 2 is shown as ×3. The check waits for
  // the limit of 10, when all seven tags have a pill whatever their order.
  state.get_character_ref()["dao_counters"]["tag.repeat:救人一命"] = 2;
  state.set_dao_title("青玄子");
  panel->set_display_item_limits(5, 2);
  test::process_events();
  const QStringList tags = pill_texts("TagsFlow");
  ASSERT_EQ(tags.size(), 7) << tags.join(',').toStdString();
  EXPECT_EQ(tags.first(), "青玄子");
  EXPECT_EQ(tags.last(), "+2");
  panel->set_display_item_limits(10, 2);
  test::process_events();
  EXPECT_TRUE(pill_texts("TagsFlow").contains(QStringLiteral("救人一命 ×3")));

  // Four possessions with a limit of 2 leave two pills and a "+2", three in all.
  state.get_character_ref()["possessions"] = Json::array();
  for (const char* name : {"青木剑", "流云诀", "聚气丹", "紫电锤"}) ASSERT_TRUE(state.add_possession(name));
  panel->refresh();
  test::process_events();
  EXPECT_EQ(pill_texts("PossessionsFlow").size(), 3);
  EXPECT_EQ(pill_texts("PossessionsFlow").last(), "+2");

  // At 10 the tag row had room for everything and no overflow pill, so the limit goes back to 5
  // before both rows are tapped.
  panel->set_display_item_limits(5, 2);
  test::process_events();
  QSignalSpy spy(panel, &CharacterPanel::inventory_overflow_tapped);
  for (const char* flow : {"TagsFlow", "PossessionsFlow"}) {
    // The row's last pill sums up the rest.
    TagPill* overflow = nullptr;
    for (QQuickItem* child : node(flow)->childItems())
      if (auto* pill = qobject_cast<TagPill*>(child)) overflow = pill;
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(overflow->objectName(), QStringLiteral("OverflowPill"));
    // Mouse events take window coordinates, so the pill's centre is mapped to the scene. The tap
    // must open the inventory and not the pill's own tooltip.
    const QPointF at = overflow->mapToScene(QPointF(overflow->width() / 2, overflow->height() / 2));
    QTest::mouseClick(&window->window(), Qt::LeftButton, {}, at.toPoint());
    test::process_events();
    EXPECT_FALSE(overflow->tooltip_open());
  }
  // The count is asserted first because the next lines index into the spy. The argument names the
  // row that was tapped, in the order of the loop.
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy[0][0].toString(), "tags");
  EXPECT_EQ(spy[1][0].toString(), "possessions");
}

TEST_F(PanelTest, TheRowsFollowTheRunStateSignals) {
  state.get_character_ref()["tags"] = Json::array();
  state.get_character_ref()["dao_initiated"] = false;
  panel->refresh();
  // With no tags the row is not empty but shows one placeholder pill.
  EXPECT_EQ(pill_texts("TagsFlow"), QStringList{QStringLiteral("初入道途")});
  // No refresh() follows here or after add_possession: the panel has to update itself from the
  // state's signals.
  state.add_tag("听雨");
  test::process_events();
  EXPECT_TRUE(pill_texts("TagsFlow").contains(QStringLiteral("听雨")));
  state.get_character_ref()["possessions"] = Json::array();
  state.add_possession("青木剑");
  test::process_events();
  EXPECT_EQ(pill_texts("PossessionsFlow"), QStringList{QStringLiteral("青木剑")});
}

// A new scale takes effect on refresh_font_scale(). Text and badge grow by 1.15, while the icon's
// minimum height shrinks from 45 to 40.
TEST_F(PanelTest, TheLargeFontModeScalesTheTextsTheIconsAndTheCapBadge) {
  UiScale::set_ui_scale(UiTypography::LARGE_SCALE);
  panel->refresh_font_scale();
  auto px = [&](const char* name) { return node(name)->property("font").value<QFont>().pixelSize(); };
  EXPECT_EQ(px("NameLabel"), 30);  // 26 × 1.15
  EXPECT_EQ(px("AgeLabel"), 23);
  EXPECT_EQ(px("TagsTitle"), 23);
  EXPECT_EQ(card_value("fortune")->property("font").value<QFont>().pixelSize(), 35);  // 34.5, away from zero
  QQuickItem* icon = node("StatCard_lifespan")->findChild<QQuickItem*>(QStringLiteral("Icon"));
  EXPECT_EQ(icon->property("minimum_height").toInt(), 40);
  EXPECT_DOUBLE_EQ(node("CapBadge")->property("box_scale").toDouble(), 46.0 / 40.0);
  // The way back must restore the first sizes exactly. `icon` is still the item found in large
  // mode, so the card is resized and not rebuilt.
  UiScale::set_ui_scale(1.0);
  panel->refresh_font_scale();
  EXPECT_EQ(px("NameLabel"), 26);
  EXPECT_EQ(icon->property("minimum_height").toInt(), 45);
}

TEST_F(PanelTest, AnchorsAndPulsesFallBackToTheHeader) {
  QQuickItem* header = node("BasicInfoRow");
  QQuickItem* card = node("StatCard_cultivation");
  ASSERT_TRUE(header && card);
  // An anchor is the centre of its item in scene coordinates, and the avatar's anchor is the
  // centre of the whole header row.
  const QPointF avatar = panel->get_avatar_anchor_global_position();
  EXPECT_EQ(avatar, header->mapToScene(QPointF(header->width() / 2, header->height() / 2)));
  EXPECT_EQ(panel->get_stat_anchor_global_position("cultivation"),
            card->mapToScene(QPointF(card->width() / 2, card->height() / 2)));
  // Calamity has no card in this layout: its anchor and pulse are the header's.
  EXPECT_EQ(panel->get_stat_anchor_global_position("calamity"), avatar);
  EXPECT_NE(panel->get_tags_anchor_global_position(), QPointF());

  UiClock& clock = *app.context.clock();
  // The fallback pulse peaks at 1.04 after 0.1 s and is over by 0.28 s. The cultivation card must
  // not move meanwhile; its own pulse below is stronger, 1.08.
  panel->pulse_stat("calamity");
  clock.advance(0.1);
  EXPECT_NEAR(header->scale(), 1.04, 0.005);
  EXPECT_DOUBLE_EQ(card->scale(), 1.0);
  clock.advance(0.18);
  EXPECT_NEAR(header->scale(), 1.0, 0.001);

  panel->pulse_stat("cultivation");
  clock.advance(0.1);
  EXPECT_NEAR(card->scale(), 1.08, 0.005);
  clock.advance(0.2);
  EXPECT_NEAR(card->scale(), 1.0, 0.001);
}

}  // namespace
}  // namespace xianlu
