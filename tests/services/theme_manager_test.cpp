// The visual theme and font-size mode: start from the profile, switching with
// its saves and signals, the colour table and the typography scale.

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/ui_scale.h"
#include "services/preference_store.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// A profile that counts its saves and can be made to refuse them.
class FakePreferences : public PreferenceStore {
 public:
  // The starting values are the ones ThemeManager falls back to, so a test that does not touch the
  // profile begins in the default theme at scale 1.0.
  std::string theme = "qingluan_jinxi";
  std::string font_size = "normal";
  // When false, a save is still logged in the lists below but leaves the stored value alone and
  // answers false.
  bool saves_work = true;
  std::vector<std::string> theme_saves, font_saves;

  std::string get_visual_theme() override { return theme; }
  bool save_visual_theme(std::string_view t) override {
    theme_saves.emplace_back(t);
    if (saves_work) theme = t;
    return saves_work;
  }
  std::string get_font_size() override { return font_size; }
  bool save_font_size(std::string_view m) override {
    font_saves.emplace_back(m);
    if (saves_work) font_size = m;
    return saves_work;
  }
  // The audio pair is there because the interface asks for it; no theme test depends on its
  // values.
  Json get_audio_settings() override { return Json::object(); }
  bool save_audio_settings(const Json&) override { return saves_work; }
};

class ThemeManagerTest : public ::testing::Test {
 protected:
  // The scale is shared static state that a ThemeManager sets when built and on a mode change.
  // Without the reset a test ending in "large" would leave 1.15 to the next one.
  ~ThemeManagerTest() override { UiScale::reset_for_tests(); }
  FakePreferences prefs;
};

TEST_F(ThemeManagerTest, StartsFromTheProfileWithoutSavingOrSignalling) {
  struct Case {
    const char* theme;
    const char* font;
    const char* want_theme;
    const char* want_font;
    double want_scale;
  };
  // The first row is taken as stored. The second shows that ids and modes are case-sensitive, the
  // third that an unknown theme and an empty mode fall back to the defaults.
  for (const Case& c : {Case{"jiaomo_xuanjing", "large", "jiaomo_xuanjing", "large", 1.15},
                        Case{"Jiaomo_Xuanjing", "LARGE", "qingluan_jinxi", "normal", 1.0},
                        Case{"bamboo_mist", "", "qingluan_jinxi", "normal", 1.0}}) {
    prefs.theme = c.theme;
    prefs.font_size = c.font;
    // An odd scale beforehand makes the check on 1.0 mean something: the constructor must set the
    // scale in normal mode too, not just for "large".
    UiScale::set_ui_scale(2.0);
    ThemeManager themes(prefs);
    EXPECT_EQ(themes.get_theme_id(), c.want_theme) << c.theme;
    EXPECT_EQ(themes.get_font_size_mode(), c.want_font) << c.font;
    EXPECT_DOUBLE_EQ(UiScale::ui_scale(), c.want_scale) << c.font;
  }
  // Falling back is not written to the profile either: the unknown values stay stored as they
  // were.
  EXPECT_TRUE(prefs.theme_saves.empty());
  EXPECT_TRUE(prefs.font_saves.empty());
}

TEST_F(ThemeManagerTest, ColoursFollowTheThemeAndUnknownTokensAreOpaqueWhite) {
  ThemeManager themes(prefs);
  struct Case {
    const char* token;
    // The ink column belongs to jiaomo_xuanjing, the gold column to qingluan_jinxi, the theme in
    // force at the start.
    const char* ink;
    const char* gold;
  };
  const Case cases[] = {
      {"primary_text", "#2E2922", "#F0E8D0"},     {"secondary_text", "#6A6256", "#B9B0A0"},
      {"accent", "#9B4B34", "#D6B56D"},           {"background", "#F2EBDD", "#101722"},
      {"danger_border", "#A03A2A", "#D66553"},    {"overlay_backdrop", "#1F1A1470", "#05080D8A"},
      {"no_such_token", "#FFFFFF", "#FFFFFF"},    {"", "#FFFFFF", "#FFFFFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(themes.get_color(c.token).to_html(), c.gold) << c.token;
  themes.set_theme("jiaomo_xuanjing");
  for (const Case& c : cases) EXPECT_EQ(themes.get_color(c.token).to_html(), c.ink) << c.token;
  // The components are fractions of 255, rounded: 0.12 gives 30.6, so 1F; 0.1 gives 25.5, so 1A;
  // 0.08 gives 20.4, so 14; the alpha 0.44 gives 112.2, so 70. Opaque colours are written without
  // the alpha pair.
  EXPECT_EQ(themes.get_color("overlay_backdrop"), (ThemeColor{0.12, 0.1, 0.08, 0.44}));
}

TEST_F(ThemeManagerTest, NamesResourcesAndLayoutsOfTheThemeInForce) {
  ThemeManager themes(prefs);
  EXPECT_FALSE(themes.is_jiaomo_xuanjing());
  EXPECT_EQ(themes.get_display_name(), "青鸾金溪");
  EXPECT_EQ(themes.get_display_name("jiaomo_xuanjing"), "焦墨玄境");
  EXPECT_EQ(themes.get_display_name("JIAOMO_XUANJING"), "青鸾金溪");
  EXPECT_EQ(themes.get_theme_resource(), "themes/cultivation_theme");
  EXPECT_EQ(themes.get_main_scene_path(), "scenes/main");
  themes.set_theme("jiaomo_xuanjing");
  EXPECT_TRUE(themes.is_jiaomo_xuanjing());
  EXPECT_EQ(themes.get_display_name(), "焦墨玄境");
  // An id passed in is looked up by itself, whatever theme is in force.
  EXPECT_EQ(themes.get_display_name("qingluan_jinxi"), "青鸾金溪");
  EXPECT_EQ(themes.get_theme_resource(), "themes/jiaomo_xuanjing_theme");
  EXPECT_EQ(themes.get_main_scene_path(), "scenes/themes/main_jiaomo");
}

TEST_F(ThemeManagerTest, SetThemeNormalisesSavesAndSignalsEveryTime) {
  ThemeManager themes(prefs);
  std::vector<std::string> signalled;
  themes.theme_changed.connect([&](const std::string& id) { signalled.push_back(id); });
  // Five calls give five saves and five signals, the repeated id included. The last three are not
  // exact ids, so the default is what gets saved and signalled. The font-size setter differs: it
  // skips a mode already in force.
  for (const char* id : {"jiaomo_xuanjing", "jiaomo_xuanjing", "JiaoMo_XuanJing", "", "moss"})
    EXPECT_TRUE(themes.set_theme(id)) << id;
  const std::vector<std::string> want = {"jiaomo_xuanjing", "jiaomo_xuanjing", "qingluan_jinxi", "qingluan_jinxi",
                                         "qingluan_jinxi"};
  EXPECT_EQ(signalled, want);
  EXPECT_EQ(prefs.theme_saves, want);
}

TEST_F(ThemeManagerTest, AFailedSaveIsReportedButTheChoiceHoldsForTheRun) {
  ThemeManager themes(prefs);
  int theme_signals = 0, font_signals = 0;
  themes.theme_changed.connect([&](const std::string&) { ++theme_signals; });
  themes.font_size_changed.connect([&](const std::string&) { ++font_signals; });
  prefs.saves_work = false;
  // The return value speaks for the save alone. The new theme and mode are in force, the scale is
  // applied and each signal fires once even though the profile refused both.
  EXPECT_FALSE(themes.set_theme("jiaomo_xuanjing"));
  EXPECT_FALSE(themes.set_font_size_mode("large"));
  EXPECT_EQ(themes.get_theme_id(), "jiaomo_xuanjing");
  EXPECT_EQ(themes.get_font_size_mode(), "large");
  EXPECT_DOUBLE_EQ(UiScale::ui_scale(), 1.15);
  EXPECT_EQ(theme_signals, 1);
  EXPECT_EQ(font_signals, 1);
}

TEST_F(ThemeManagerTest, FontSizeModeChangesOnlyOnANewModeAndScalesTheTypography) {
  ThemeManager themes(prefs);
  std::vector<std::string> signalled;
  themes.font_size_changed.connect([&](const std::string& m) { signalled.push_back(m); });
  // Only the exact text counts as large; the current mode is a no-op that still answers true.
  EXPECT_TRUE(themes.set_font_size_mode("LARGE"));
  EXPECT_TRUE(themes.set_font_size_mode("normal"));
  EXPECT_EQ(themes.get_font_size_mode(), "normal");
  EXPECT_TRUE(prefs.font_saves.empty());
  EXPECT_TRUE(signalled.empty());

  EXPECT_TRUE(themes.set_font_size_mode("large"));
  EXPECT_DOUBLE_EQ(UiScale::ui_scale(), 1.15);
  EXPECT_TRUE(UiScale::is_large());
  EXPECT_TRUE(themes.set_font_size_mode("large"));
  // An unknown mode becomes "normal". Coming from "large" that is a real change, so it saves,
  // signals and takes the scale back to 1.0.
  EXPECT_TRUE(themes.set_font_size_mode("huge"));
  EXPECT_DOUBLE_EQ(UiScale::ui_scale(), 1.0);
  EXPECT_FALSE(UiScale::is_large());
  // The five calls since the manager was built, two of them no-ops on "normal" and one on "large",
  // leave exactly two saves.
  EXPECT_EQ(prefs.font_saves, (std::vector<std::string>{"large", "normal"}));
  EXPECT_EQ(signalled, (std::vector<std::string>{"large", "normal"}));
}

TEST(ThemeManagerServicesTest, StartsAfterTheSaveManagerAndKeepsChoicesAcrossStarts) {
  test::TempDir data;
  LogCapture quiet;
  {
    // The scope ends the first services before the second set opens the same directory, so the
    // choices can travel only through what was stored there.
    Services services(ServicesConfig{data.path(), test::repo_root()});
    ThemeManager& themes = services.theme_manager();
    EXPECT_EQ(themes.get_theme_id(), "qingluan_jinxi");
    EXPECT_TRUE(themes.set_theme("jiaomo_xuanjing"));
    EXPECT_TRUE(themes.set_font_size_mode("large"));
  }
  // Puts the scale back between the runs; otherwise 1.15 could simply be left over from the first
  // one.
  UiScale::reset_for_tests();
  {
    Services services(ServicesConfig{data.path(), test::repo_root()});
    EXPECT_EQ(services.theme_manager().get_theme_id(), "jiaomo_xuanjing");
    EXPECT_EQ(services.theme_manager().get_font_size_mode(), "large");
    EXPECT_DOUBLE_EQ(UiScale::ui_scale(), 1.15);
    {
      // A batch's own services start from their own profile; closing them gives the player's scale back.
      test::TempDir batch;
      // Built while the outer services still live, so for a while two managers share the one
      // static scale.
      Services inner(ServicesConfig{batch.path(), test::repo_root()});
      EXPECT_DOUBLE_EQ(UiScale::ui_scale(), 1.0);
    }
    EXPECT_DOUBLE_EQ(UiScale::ui_scale(), 1.15);
  }
  // A plain TEST has no fixture destructor to do this.
  UiScale::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
