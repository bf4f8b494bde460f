// The Dao-mark toasts' looks, keys, slots and lifetimes.

#include <gtest/gtest.h>

#include "ui_rules/run/dao_mark_toast_rules.h"

namespace xianlu {
namespace {

using namespace DaoMarkToastRules;

// Feeds the layer in 0.01 s frames, so slides, fades and removals are crossed as in play and not
// in one jump. The 1e-9 keeps rounding in the summed t from adding a frame: 5.15 s gives 515
// steps.
void run(ToastLayer& layer, double seconds) {
  for (double t = 0; t < seconds - 1e-9; t += 0.01) layer.advance(0.01);
}

TEST(DaoMarkToastRules, RecordsShowTheirHeaderTitleBadgeAndAccent) {
  struct Case {
    const char* label;
    Json record;
    const char* header;
    const char* title;
    const char* badge;  // nullptr: no badge
    const char* accent;
    const char* logo_axis;
  };
  // The underscore fields replace the default header, badge and colour. With points at 0 the badge
  // can come only from _toast_badge, while the logo still follows the axis.
  const Json meta{{"id", "meta_unlock:origin_x"}, {"axis", "fate"}, {"title", "新出身"}, {"points", 0},
                  {"_toast_header", "局外解锁"}, {"_toast_badge", "新"}, {"_toast_color", "#B692F6"}};
  // A missing field takes its default, but a header that is present and empty stays empty. An
  // unknown axis falls back to the dao_heart logo without losing the record's own colour, whose
  // surrounding blanks are trimmed.
  const Case cases[] = {
      {"blank", Json::object(), "道痕点亮", "未知道痕", nullptr, "#F0D58C", "dao_heart"},
      {"blank with points", Json{{"points", 5}}, "道痕点亮", "未知道痕", "+5", "#F0D58C", "dao_heart"},
      {"mark", Json{{"id", "m"}, {"axis", "karma"}, {"title", "因果线"}, {"points", 10}}, "道痕点亮", "因果线", "+10",
       "#53C6B8", "karma"},
      {"meta unlock", meta, "局外解锁", "新出身", "新", "#B692F6", "fate"},
      {"empty header", Json{{"_toast_header", ""}, {"title", "x"}}, "", "x", nullptr, "#F0D58C", "dao_heart"},
      {"unknown axis, own colour", Json{{"axis", "sky"}, {"_toast_color", " #123456 "}}, "道痕点亮", "未知道痕",
       nullptr, "#123456", "dao_heart"},
  };
  for (const Case& c : cases) {
    const Look look = look_of(c.record);
    EXPECT_EQ(look.header, c.header) << c.label;
    EXPECT_EQ(look.title, c.title) << c.label;
    // has_badge is compared first, since a null badge in the table means there is no text to
    // compare.
    EXPECT_EQ(look.has_badge, c.badge != nullptr) << c.label;
    if (c.badge) {
      EXPECT_EQ(look.badge, c.badge) << c.label;
    }
    EXPECT_EQ(look.accent, c.accent) << c.label;
    EXPECT_EQ(look.logo, std::string("assets/ui/icons/ui_dao_mark_axis_") + c.logo_axis + "_logo.png") << c.label;
  }
}

TEST(DaoMarkToastRules, KeysComeFromTheIdOrAxisTitleAndPoints) {
  // A trimmed id wins over the axis. Without an id, the axis, title and points are joined by
  // colons; points alone give no key.
  EXPECT_EQ(mark_key(Json{{"id", " m1 "}, {"axis", "fame"}}), "m1");
  EXPECT_EQ(mark_key(Json{{"axis", " fame "}, {"title", "名"}, {"points", 3}}), "fame:名:3");
  EXPECT_EQ(mark_key(Json{{"points", 3}}), "");

  ToastLayer layer;
  // Seven entries give five toasts: the second m1 is a duplicate and the string is no record. The
  // two with the same title differ by axis, so both stay. The two blank records have no key and so
  // are never taken for duplicates of each other.
  const Json batch = Json::array({Json{{"id", "m1"}, {"title", "一"}}, Json{{"id", "m1"}, {"title", "一"}},
                                  Json{{"axis", "fame"}, {"title", "同"}, {"points", 5}},
                                  Json{{"axis", "karma"}, {"title", "同"}, {"points", 5}}, Json::object(),
                                  Json::object(), "not a record"});
  EXPECT_EQ(layer.show_marks(batch).size(), 5u);
  // The layer writes the key into its copy of the record, where it can be read back while the
  // toast is active.
  EXPECT_EQ(json::get_string(layer.active()[0].record, "_toast_key"), "m1");
  // Still on screen: skipped.
  EXPECT_TRUE(layer.show_marks(Json::array({Json{{"id", "m1"}}})).empty());
}

TEST(DaoMarkToastRules, ToastsStackInFixedSlotsAndTheLayerGoesAfterTheLast) {
  ToastLayer layer;
  const auto names = layer.show_marks(Json::array({Json{{"id", "a"}}, Json{{"id", "b"}}, Json{{"id", "c"}}}));
  ASSERT_EQ(names, (std::vector<std::string>{"DaoMarkToast_0", "DaoMarkToast_1", "DaoMarkToast_2"}));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(layer.active()[k].slot, k);
    EXPECT_DOUBLE_EQ(layer.active()[k].delay, 0.25 * k);
  }
  // Slot 0 rests at x 284, y 1076 on a 720 by 1280 screen. Each further slot is 106 px higher, so
  // slot 2 rests at 864.
  EXPECT_EQ(resting_place(720, 1280, 0).x, 720 - 408 - 28);
  EXPECT_EQ(resting_place(720, 1280, 0).y, 1280 - 96 - 108);
  EXPECT_EQ(resting_place(720, 1280, 2).y, 1280 - 96 - 108 - 212);

  // Slot 0 lives 5.12 s and frees its key; the same record then takes slot 2 (two still active) and waits 0.5 s.
  run(layer, 5.15);
  // The later toasts started 0.25 s and 0.5 s after the first, so they end at about 5.37 s and
  // 5.62 s and are still here at 5.15 s.
  ASSERT_EQ(layer.active().size(), 2u);
  layer.show_marks(Json::array({Json{{"id", "a"}}}));
  ASSERT_EQ(layer.active().size(), 3u);
  EXPECT_EQ(layer.active()[2].slot, 2);
  EXPECT_DOUBLE_EQ(layer.active()[2].delay, 0.5);

  // A tap dismisses in 0.16 s; a second tap during it does nothing.
  EXPECT_TRUE(layer.dismiss("DaoMarkToast_3"));
  // The new toast is number 3 although its slot is 2: names go on counting and are not reused with
  // the slot.
  EXPECT_FALSE(layer.dismiss("DaoMarkToast_3"));
  // This brings the clock to 5.35 s, past the 0.16 s dismissal but just short of the second
  // toast's end at 5.37 s. A longer run here would change the count below.
  run(layer, 0.2);
  EXPECT_EQ(layer.active().size(), 2u);
  EXPECT_FALSE(layer.dismiss("DaoMarkToast_3"));
  EXPECT_FALSE(layer.gone());
  run(layer, 1.0);
  EXPECT_TRUE(layer.active().empty());
  EXPECT_TRUE(layer.gone());
  // A removed layer takes nothing more; the caller makes a new one.
  EXPECT_TRUE(layer.show_marks(Json::array({Json{{"id", "z"}}})).empty());
}

TEST(DaoMarkToastRules, ToastsSlideInRestFadeAndLeaveFromWhereTheyAre) {
  ToastLayer layer;
  layer.show_marks(Json::array({Json{{"id", "a"}}, Json{{"id", "b"}}}));
  const double w = 720, h = 1280;
  // Reads the active list anew at each call, so the same index gives the pose at the current time.
  auto pose = [&](int i) { return pose_of(layer.active()[static_cast<std::size_t>(i)], w, h); };
  EXPECT_DOUBLE_EQ(pose(0).x, w + 204);
  EXPECT_DOUBLE_EQ(pose(0).scale, 0.98);
  // The slide takes 0.42 s. The second toast already has its own height by then, and only its x
  // still lags.
  run(layer, 0.42);
  EXPECT_NEAR(pose(0).x, 720 - 408 - 28, 1e-6);
  EXPECT_NEAR(pose(1).y, 1280 - 96 - 108 - 106, 1e-6);
  EXPECT_GT(pose(1).x, pose(0).x) << "the second waits 0.25 s before it slides";
  // 4.2 s of rest, then 0.25 s of a 0.5 s fade. Together with the slide this makes up the 5.12 s
  // life. The toast also drifts up as it fades, hence the smaller y.
  run(layer, 4.2 + 0.25);
  EXPECT_NEAR(pose(0).opacity, 1.0 - 0.5 * 0.5, 0.03);  // halfway through the quadratic fade
  EXPECT_LT(pose(0).y, resting_place(w, h, 0).y);

  // A tap halfway through the slide leaves from there, to the right.
  ToastLayer tapped;
  tapped.show_marks(Json::array({Json{{"id", "c"}}}));
  run(tapped, 0.2);
  // Taken before the tap, because the exit is measured from this pose and not from the resting
  // place.
  const Pose before = pose_of(tapped.active()[0], w, h);
  ASSERT_TRUE(tapped.dismiss(tapped.active()[0].name));
  // Half of the 0.16 s exit. The expected shift is 0.5 * 0.5 of 22 px, or 5.5 px, and the opacity
  // is down to a quarter.
  run(tapped, 0.08);
  const Pose leaving = pose_of(tapped.active()[0], w, h);
  EXPECT_NEAR(leaving.x, before.x + 22 * 0.25, 0.6);
  EXPECT_NEAR(leaving.opacity, 0.25, 0.03);
}

}  // namespace
}  // namespace xianlu
