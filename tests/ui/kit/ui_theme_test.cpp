/*
 * Checks that the themes are complete, that QML follows a theme switch, and that text stays
 * legible on what lies behind it. Colours come from two sources: tokens from the theme manager,
 * which depend on the active theme, and variations loaded from a theme's resource, which do not.
 * The contrast tests first collect named pairs of text and ground, flattening see-through layers
 * with over(), and then judge all pairs in one loop, so a single run reports each pair that falls
 * short.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <string>

#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_tier_rules.h"
#include "data/rarity_table.h"
#include "kit/ui_theme.h"
#include "kit_support.h"
#include "services/theme_manager.h"
#include "support/colour_contrast.h"
#include "ui_rules/meta/dao_mark_node_row_rules.h"

namespace xianlu {
namespace {

// A style name missing from one theme would show up only after switching to it, so each name is
// looked up in each theme's resource. The four buttons must also carry all five states; TagPill is
// checked for presence alone.
TEST(UiTheme, BothThemesDefineEveryVariation) {
  test::UiTestContext app;
  QQmlEngine engine;
  // No layout is built in this test, so the bare engine is configured by hand before it loads the
  // theme resources.
  AppContext::configure_engine(engine);
  for (const auto& row : ThemeManager::THEMES) {
    // The resource name is passed with its length, so the conversion does not depend on a
    // terminating zero.
    const QVariantMap v = UiTheme::load_variations(engine, QString::fromUtf8(row.theme_resource.data(),
                                                                             row.theme_resource.size()));
    for (const char* name : {"DialogButton", "ChoiceCompactButton", "ChoiceMiniButton", "TagPill", "FlatButton",
                             "GoldenPanel", "SceneTitleLabel", "HintLabel", "BodyLabel"})
      EXPECT_TRUE(v.contains(QString::fromLatin1(name))) << row.theme_resource << " " << name;
    for (const char* button : {"DialogButton", "ChoiceCompactButton", "ChoiceMiniButton", "FlatButton"})
      for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"})
        EXPECT_TRUE(v[button].toMap().contains(QString::fromLatin1(state))) << button << " " << state;
  }
}

TEST(UiTheme, FollowsTheThemeManager) {
  test::UiTestContext app;
  QQmlEngine engine;
  // Each property is a binding, so the switch has to reach it through change notification. An
  // unknown token must give a usable colour, white, instead of an error. The switch itself is a
  // QML function, which lets the test go through the UiTheme calls that layouts use.
  test::InlineLayout l(engine, "Item { property color danger: UiTheme.colors.danger_border\n"
                               "       property color unknown: UiTheme.color('no_such_token')\n"
                               "       property string name: UiTheme.display_name\n"
                               "       property color title: UiTheme.variations.SceneTitleLabel.font_color\n"
                               "       function switch_theme() { UiTheme.set_theme('jiaomo_xuanjing') } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  EXPECT_EQ(l.root()->property("danger").value<QColor>(), QColor("#D66553"));
  EXPECT_EQ(l.root()->property("name").toString(), QStringLiteral("青鸾金溪"));
  EXPECT_EQ(l.root()->property("unknown").value<QColor>(), QColor(Qt::white));
  // Kept from before the switch, since the title colour is checked only for having changed and not
  // for an exact value.
  const QColor default_title = l.root()->property("title").value<QColor>();

  ASSERT_TRUE(QMetaObject::invokeMethod(l.root(), "switch_theme"));
  // The call was made on UiTheme in QML; this shows that it reached the shared manager and did not
  // stop at the QML side.
  EXPECT_TRUE(app.services.theme_manager().is_jiaomo_xuanjing());
  EXPECT_EQ(l.root()->property("danger").value<QColor>(), QColor("#A03A2A"));
  EXPECT_EQ(l.root()->property("name").toString(), QStringLiteral("焦墨玄境"));
  EXPECT_NE(l.root()->property("title").value<QColor>(), default_title);
}

using test::contrast;
using test::over;

TEST(UiTheme, EveryTextColourReadsOnItsGroundInBothThemes) {
  test::UiTestContext app;
  QQmlEngine engine;
  AppContext::configure_engine(engine);
  constexpr double READABLE = 4.5;
  for (const auto& row : ThemeManager::THEMES) {
    // Must come before any token() call in this pass, because tokens are read from the active
    // theme. The variations below are loaded by the same row's resource, so both sources describe
    // one theme.
    ASSERT_TRUE(app.services.theme_manager().set_theme(std::string(row.id)));
    // Builds the colour from red, green and blue alone, which leaves it fully opaque. It can
    // therefore serve as a final ground without further blending.
    const auto token = [&](const char* name) {
      const ThemeColor c = app.services.theme_manager().get_color(name);
      return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b));
    };
    const QVariantMap v = UiTheme::load_variations(engine, QString::fromUtf8(row.theme_resource.data(),
                                                                             row.theme_resource.size()));
    const QColor screen = token("background");
    const QColor panel_bg(v["GoldenPanel"].toMap()["panel"].toMap()["bg_color"].toString());
    // Text on a panel is judged against the panel's colour alone, and that holds only while
    // nothing shows through it.
    EXPECT_EQ(panel_bg.alpha(), 255) << row.id << ": a panel hides what lies behind it";
    const QColor panel = over(panel_bg, screen);
    struct Pair {
      std::string what;
      QColor text, ground;
    };
    // At most 54 pairs per theme: 4 tokens and 3 labels on 2 grounds make 14, and 5 button styles
    // with 4 states on 2 grounds make up to 40.
    std::vector<Pair> pairs;
    for (const char* t : {"primary_text", "secondary_text", "accent", "danger_border"}) {
      pairs.push_back({std::string(t) + " on the screen", token(t), screen});
      pairs.push_back({std::string(t) + " on a panel", token(t), panel});
    }
    for (const char* label : {"SceneTitleLabel", "HintLabel", "BodyLabel"}) {
      const QColor c(v[label].toMap()["font_color"].toString());
      pairs.push_back({std::string(label) + " on the screen", c, screen});
      pairs.push_back({std::string(label) + " on a panel", c, panel});
    }
    // Buttons stand on panels and on the screen; a see-through box shows its ground.
    for (const char* button : {"DialogButton", "ChoiceCompactButton", "ChoiceMiniButton", "FlatButton", "TagPill"}) {
      const QVariantMap b = v[button].toMap();
      const QColor caption(b["font_color"].toString());
      // The disabled state is left out here, so its caption carries no contrast requirement in
      // this test.
      for (const char* state : {"normal", "hover", "pressed", "focus"}) {
        // A style may lack a state, and then there is no box to judge. The completeness test above
        // demands the states of the four buttons but not those of TagPill.
        if (!b.contains(QString::fromLatin1(state))) continue;
        const QColor box(b[state].toMap()["bg_color"].toString());
        // The same box can read well on one ground and badly on the other, so its colour is
        // blended over the screen and over the panel separately.
        for (const auto& [where, ground] : {std::pair{"screen", screen}, std::pair{"panel", panel}})
          pairs.push_back({std::string(button) + " " + state + " on the " + where, caption, over(box, ground)});
      }
    }
    // EXPECT keeps the loop going after a failure, and the message names the theme, the pair and
    // both colours.
    for (const Pair& p : pairs)
      EXPECT_GE(contrast(p.text, p.ground), READABLE)
          << row.id << ": " << p.what << " " << p.text.name().toStdString() << " on " << p.ground.name().toStdString();
  }
}

// The colours the life's screens draw on the ink theme's paper: the Dao
// marks' axis and tier colours deepened, the reveal title's rarity colour
// deepened, and ink and seal on a ceremony's paper veil over the dark screen.
TEST(UiTheme, TheLifeScreensColoursReadOnTheInkThemesPaper) {
  test::UiTestContext app;
  // Needed before paper and the other tokens are read, since they take the colours of the active
  // theme.
  ASSERT_TRUE(app.services.theme_manager().set_theme("jiaomo_xuanjing"));
  const auto token = [&](const char* name) {
    const ThemeColor c = app.services.theme_manager().get_color(name);
    return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b));
  };
  constexpr double READABLE = 4.5;
  const QColor paper = token("background");
  const QColor marks_ground("#EAE1CE");  // the Dao marks screen's paper at its darkest, at the foot
  // Qt.darker() in the layouts: the value divided by the factor.
  const auto deepened = [](QColor c, double factor) { return c.darker(static_cast<int>(factor * 100)); };
  struct Pair {
    std::string what;
    QColor text, ground;
  };
  std::vector<Pair> pairs;
  for (std::string_view axis : DaoMarkDefinitions::AXIS_ORDER) {
    // The orb's count is not drawn in the raw axis colour. The chain here is lighten by 0.34, then
    // deepen by 2.6, and the result is what must read on the marks' ground.
    const std::string base = DaoMarkNodeRowRules::get_axis_color(std::string(axis));
    const QColor count(QString::fromStdString(DaoMarkNodeRowRules::lighten(base, 0.34)));
    pairs.push_back({"the " + std::string(axis) + " orb's count", deepened(count, 2.6), marks_ground});
  }
  // Each of the tiers 0 to 4 is judged twice, because orb and tier block deepen the same colour by
  // different factors. The block's 2.0 darkens less than the orb's 2.2, which makes it the harder
  // case on light paper.
  for (int tier = 0; tier <= 4; ++tier) {
    // Building a QColor from a QRgb ignores the alpha byte, so a plain RGB number gives an opaque
    // colour.
    const QColor c(QRgb(DaoMarkTierRules::tier_color(tier)));
    pairs.push_back({"an orb's tier " + std::to_string(tier), deepened(c, 2.2), marks_ground});
    pairs.push_back({"the tier block's tier " + std::to_string(tier), deepened(c, 2.0), marks_ground});
  }
  // Reveal titles lie on the screen's own paper, so their ground is the background token and not
  // the marks' darker foot.
  for (const auto& [rarity, rgb] : RarityTable::RARITY_COLORS)
    pairs.push_back({"a reveal title of rarity " + std::string(rarity), deepened(QColor(QRgb(rgb)), 2.2), paper});
  // The ceremony's paper veil at its 0.92 over the run screen's night.
  QColor veil = paper;
  veil.setAlphaF(0.92f);
  // Contrast needs one solid ground, so the veil is flattened first: 92 percent paper and 8
  // percent night.
  const QColor ceremony = over(veil, QColor("#0B0F17"));
  pairs.push_back({"ink on a ceremony", token("primary_text"), ceremony});
  pairs.push_back({"the ceremony's seal", deepened(token("accent"), 1.15), ceremony});
  // These two tokens are used on the Dao marks as they are, without deepening.
  for (const char* t : {"accent", "secondary_text"}) pairs.push_back({std::string(t) + " on the Dao marks", token(t), marks_ground});
  for (const Pair& p : pairs)
    EXPECT_GE(contrast(p.text, p.ground), READABLE)
        << p.what << " " << p.text.name().toStdString() << " on " << p.ground.name().toStdString();
}

}  // namespace
}  // namespace xianlu
