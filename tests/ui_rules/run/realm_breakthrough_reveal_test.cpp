// The breakthrough ceremony's timeline, texts, taps and close, stepped by a clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "support/test_env.h"
#include "ui_rules/run/realm_breakthrough_reveal.h"

namespace xianlu {
namespace {

// One step of the simulated clock. It also serves as the tolerance for events that can only be
// seen on a frame boundary.
constexpr double FRAME = 1.0 / 60.0;

// Plays one reveal against its own clock and records what it signals. The callbacks hold this, so
// a Ceremony must not be copied or moved once built. The clock matches the reveal's time only if
// the ceremony starts while the clock is still 0.
struct Ceremony {
  RealmBreakthroughReveal reveal;
  std::vector<std::pair<double, std::string>> sounds;  // time, effect
  int finished = 0;
  double clock = 0.0;

  Ceremony() {
    reveal.play_sfx = [this](std::string_view sfx) { sounds.emplace_back(clock, std::string(sfx)); };
    reveal.reveal_finished = [this] { ++finished; };
  }
  // Takes an absolute time, not a span, so successive calls carry on from where the last one
  // stopped. The half frame makes the clock stop at the frame nearest to t. A time already passed
  // does nothing.
  void run_until(double t) {
    while (clock + FRAME / 2 < t) {
      // The clock moves first, so that a sound played inside advance is stamped with the time at
      // the end of its frame.
      clock += FRAME;
      reveal.advance(FRAME);
    }
  }
  // Gives the first time the effect was heard. The clock starts at 0 and only grows, so -1 cannot
  // be mistaken for a real time.
  double sound_time(std::string_view sfx) const {
    for (const auto& [t, s] : sounds)
      if (s == sfx) return t;
    return -1.0;
  }
  // Leaves out line breaks and both kinds of space. Formatting puts these between phrases, and the
  // expected counts are of written characters alone.
  int shown_glyphs() const {
    int n = 0;
    for (const std::string& ch : text::chars(reveal.view().line_shown))
      if (ch != "\n" && ch != "\u3000" && ch != " ") ++n;
    return n;
  }
};

// With the default empty line the ceremony uses the realm's own fallback text, so tests that count
// glyphs depend on that text.
RealmRevealRequest request(std::int64_t realm, std::string outcome = "success", std::string line = "") {
  RealmRevealRequest r;
  r.realm_index = realm;
  r.outcome = std::move(outcome);
  r.atmosphere_line = std::move(line);
  return r;
}

TEST(RealmBreakthroughReveal, CasesKeepTheirTimelines) {
  struct Case {
    const char* label;
    RealmRevealRequest req;
    double burst, line_start, duration;
    const char* sound;
  };
  // The same realm index as the "realm 1" case below, but with simple effects: the burst comes at
  // 0.7 s in place of 2.1 s and the whole lasts 3.6 s in place of 7.4 s.
  RealmRevealRequest dao = request(1);
  dao.realm_name = "仙缘入道";
  dao.simple_effects = true;
  RealmRevealRequest trib = request(4, "fail");
  trib.realm_name = "劫落";
  trib.profile_id = "demon_trib";
  RealmRevealRequest ascend = request(5);
  ascend.realm_name = "天魔";
  ascend.profile_id = "demon_ascend";
  const Case cases[] = {
      {"realm 3", request(3), 2.1, 3.95, 7.6, "realm_up"},
      {"realm 1", request(1), 2.1, 3.95, 7.4, "realm_up"},
      {"other realm", request(8), 2.1, 3.95, 7.6, "realm_up"},
      {"failure", request(2, "fail"), 2.1, 3.3, 5.4, "breakthrough_fail"},
      {"death", request(2, "death"), 2.1, 3.3, 5.4, "breakthrough_fail"},
      {"dao entry", dao, 0.7, 1.6, 3.6, "realm_up"},
      {"tribulation", trib, 1.4, 3.05, 4.6, "breakthrough_fail"},
      {"ascension", ascend, 2.1, 3.95, 7.6, "realm_up"},
  };
  for (const Case& c : cases) {
    Ceremony cer;
    ASSERT_TRUE(cer.reveal.play_realm_reveal(c.req)) << c.label;
    EXPECT_NEAR(cer.reveal.duration(), c.duration, 1e-9) << c.label;
    EXPECT_NEAR(cer.reveal.line_start(), c.line_start, 1e-9) << c.label;
    // The two checks lie 0.05 s, or three frames, on either side of the duration, so READY must
    // begin at the duration itself and not merely at some time before it.
    cer.run_until(c.duration - 0.05);
    EXPECT_NE(cer.reveal.state(), RevealState::READY) << c.label;
    cer.run_until(c.duration + 0.05);
    EXPECT_EQ(cer.reveal.state(), RevealState::READY) << c.label;
    // Exactly one sound is allowed up to READY, and it must fall on the burst. The burst can lie
    // between two frames, hence the tolerance of one frame.
    ASSERT_EQ(cer.sounds.size(), 1u) << c.label;
    EXPECT_EQ(cer.sounds[0].second, c.sound) << c.label;
    EXPECT_NEAR(cer.sounds[0].first, c.burst, FRAME) << c.label;
    // READY has no time limit.
    cer.run_until(120.0);
    EXPECT_EQ(cer.reveal.state(), RevealState::READY) << c.label;
    EXPECT_EQ(cer.finished, 0) << c.label;
  }
}

TEST(RealmBreakthroughReveal, OutcomesSetEyebrowColoursVeilAndShake) {
  Ceremony fail;
  fail.reveal.play_realm_reveal(request(2, "fail"));
  EXPECT_EQ(fail.reveal.view().eyebrow, "关口未破");
  EXPECT_EQ(fail.reveal.view().title, "筑基");
  EXPECT_EQ(fail.reveal.view().title_colour.to_hex(), "#8E8580");
  EXPECT_EQ(fail.reveal.view().eyebrow_colour.to_hex(), "#8E8580");
  // The veil's own alpha is part of the animation, so it is set to 1 before the colours are
  // compared.
  EXPECT_EQ(fail.reveal.view().veil.with_alpha(1).to_hex(), "#070B18");

  Ceremony death;
  death.reveal.play_realm_reveal(request(2, "death"));
  EXPECT_EQ(death.reveal.view().eyebrow, "破境反噬");
  EXPECT_EQ(death.reveal.view().veil.with_alpha(1).to_hex(), "#140508");

  Ceremony dao;
  RealmRevealRequest simple = request(1);
  simple.simple_effects = true;
  dao.reveal.play_realm_reveal(simple);
  EXPECT_EQ(dao.reveal.view().eyebrow, "");
  EXPECT_TRUE(json::get_bool(dao.reveal.profile(), "breath_only"));

  // The successes and the failure fit 3.0 plus 0.8 for each realm, held at 7.0: realm 3 gives 5.4,
  // and realm 9 stops at 7.0. A death multiplies by 1.3 after that limit, so realm 5 gives 7.0 *
  // 1.3 = 9.1. Reduced motion and simple effects both bring it to 0.
  struct Shake {
    std::int64_t realm;
    const char* outcome;
    bool simple, reduced;
    double strength;
  };
  for (const Shake s : {Shake{0, "success", false, false, 3.0}, Shake{3, "success", false, false, 5.4},
                        Shake{9, "success", false, false, 7.0}, Shake{3, "fail", false, false, 5.4},
                        Shake{3, "death", false, false, 5.4 * 1.3}, Shake{5, "death", false, false, 9.1},
                        Shake{3, "death", false, true, 0.0}, Shake{3, "success", true, false, 0.0}}) {
    const EffectProfile p = RealmBreakthroughReveal::build_profile(s.realm, s.outcome, s.simple, "", s.reduced);
    // The default of -1 keeps a missing key from passing as a strength of 0.
    EXPECT_NEAR(json::get_real(p, "shake_strength", -1), s.strength, 1e-9) << s.realm << s.outcome;
  }
}

// A given name is trimmed and wins over the realm. A name of spaces alone counts as none, and the
// title then comes from the realm index, where the tag can change it: realm 5 becomes "天魔" and not
// "化神". An index outside the known realms, below or above, gets the general title.
TEST(RealmBreakthroughReveal, TheTitleComesFromTheNameOrTheRealm) {
  struct Case {
    std::int64_t realm;
    const char* name;
    std::vector<std::string> tags;
    const char* title;
  };
  const Case cases[] = {
      {5, "   ", {}, "化神"},
      {5, "", {"魔道中人"}, "天魔"},
      {3, " 觉醒入道 ", {}, "觉醒入道"},
      {7, "", {}, "新境"},
      {-1, "", {}, "新境"},
  };
  for (const Case& c : cases) {
    Ceremony cer;
    RealmRevealRequest r = request(c.realm);
    r.realm_name = c.name;
    r.tags = c.tags;
    cer.reveal.play_realm_reveal(r);
    EXPECT_EQ(cer.reveal.view().title, c.title) << c.realm << c.name;
  }
}

TEST(RealmBreakthroughReveal, LinesAreFormattedForTheirLayout) {
  struct Case {
    const char* line;
    const char* shown;
  };
  // Commas and full stops, Chinese or ASCII, become one wide space between phrases and vanish at
  // the end. The other marks are removed without leaving a gap, so the phrases around them run
  // together.
  const Case cases[] = {
      {"金光凝寸海，一粒照山河。", "金光凝寸海\u3000一粒照山河"},
      {" 风起,云涌. ", "风起\u3000云涌"},
      {"问道！何处？心、意；身：", "问道何处心意身"},
      {"。", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RealmBreakthroughReveal::format_line(c.line), c.shown) << c.line;

  // Two phrases share one row at size 28. Three are stacked on rows of their own at the smaller
  // size 23.
  Ceremony two;
  two.reveal.play_realm_reveal(request(3, "success", "一念起。万象生。"));
  EXPECT_EQ(two.reveal.view().line_font_size, 28);
  Ceremony three;
  three.reveal.play_realm_reveal(request(3, "success", "一念起。万象生。道自成。"));
  EXPECT_EQ(three.reveal.view().line, "一念起\n万象生\n道自成");
  EXPECT_EQ(three.reveal.view().line_font_size, 23);
  // An empty line takes the realm's fallback.
  Ceremony fallback;
  fallback.reveal.play_realm_reveal(request(3));
  EXPECT_EQ(fallback.reveal.view().line, "金光凝寸海\u3000一粒照山河");
  Ceremony lost;
  // A line of spaces counts as empty, and a failure has a fallback text different from that of a
  // success.
  lost.reveal.play_realm_reveal(request(9, "fail", "  "));
  EXPECT_EQ(lost.reveal.view().line, "灵潮逆卷去\u3000关口如故横");
}

TEST(RealmBreakthroughReveal, TheLineCrawlsAtItsPaceAndATapSpeedsItFourfold) {
  // Ten glyphs at 0.24 s each from 3.95 s.
  Ceremony normal;
  normal.reveal.play_realm_reveal(request(3));
  normal.run_until(3.9);
  EXPECT_EQ(normal.shown_glyphs(), 0);
  EXPECT_FALSE(normal.reveal.view().hint_visible);
  // The first glyph shows as soon as the phase begins, and one more follows every 0.24 s. At 4.5
  // s, 0.55 / 0.24 = 2.3 intervals have passed, which makes three glyphs. The tenth comes at 3.95
  // + 9 * 0.24 = 6.11 s.
  normal.run_until(3.97);
  EXPECT_EQ(normal.shown_glyphs(), 1);
  EXPECT_EQ(normal.reveal.view().hint, "轻触加速");
  normal.run_until(4.5);
  EXPECT_EQ(normal.shown_glyphs(), 3);
  normal.run_until(6.12);
  EXPECT_TRUE(normal.reveal.line_done());
  EXPECT_EQ(normal.reveal.view().hint, "轻触归世");

  Ceremony fast;
  fast.reveal.play_realm_reveal(request(3));
  fast.run_until(4.5);
  EXPECT_TRUE(fast.reveal.confirm());
  // An exact comparison works here because confirm plays the sound at once, without moving the
  // clock.
  EXPECT_EQ(fast.sound_time("touch_feedback"), fast.clock);
  // From the third glyph at 0.06 s a glyph: seven more take 0.42 s.
  fast.run_until(4.5 + 0.33);
  // 0.33 / 0.06 = 5.5, so five whole glyphs have been added to the three already shown.
  EXPECT_EQ(fast.shown_glyphs(), 3 + 5);
  EXPECT_TRUE(fast.reveal.confirm());  // a second tap only sounds
  fast.run_until(4.5 + 0.43);
  EXPECT_TRUE(fast.reveal.line_done());
  EXPECT_EQ(fast.reveal.state(), RevealState::REVEAL);

  // A line with no glyphs is done as soon as its phase begins.
  Ceremony blank;
  // The full stop is removed by the formatting but the fallback is not used: its ten glyphs could
  // not be done by 3.97 s. Whether a line is empty is thus decided before it is formatted.
  blank.reveal.play_realm_reveal(request(3, "success", "。"));
  blank.run_until(3.97);
  EXPECT_TRUE(blank.reveal.line_done());
  EXPECT_TRUE(blank.reveal.confirm());
}

TEST(RealmBreakthroughReveal, TapsBeforeTheLineDoNothingAndATapWhenDoneCloses) {
  Ceremony cer;
  cer.reveal.play_realm_reveal(request(3));
  // All five times lie before the line starts at 3.95 s. A refused tap returns false and also
  // makes no sound.
  for (double t : {0.1, 1.0, 2.2, 3.0, 3.9}) {
    cer.run_until(t);
    EXPECT_FALSE(cer.reveal.confirm()) << t;
  }
  EXPECT_EQ(cer.sound_time("touch_feedback"), -1.0);
  cer.run_until(8.0);
  ASSERT_EQ(cer.reveal.state(), RevealState::READY);
  EXPECT_TRUE(cer.reveal.confirm());
  EXPECT_EQ(cer.reveal.state(), RevealState::CLOSING);
  EXPECT_FALSE(cer.reveal.confirm());  // ignored while closing
  // The fade takes about 0.24 s, so 0.12 s after the tap the layer is half gone. The finish signal
  // waits for the end of the fade, not for the tap.
  cer.run_until(8.0 + 0.12);
  EXPECT_NEAR(cer.reveal.view().layer_opacity, 0.5, 0.05);
  EXPECT_EQ(cer.finished, 0);
  cer.run_until(8.0 + 0.25);
  EXPECT_EQ(cer.reveal.state(), RevealState::IDLE);
  EXPECT_EQ(cer.finished, 1);
  EXPECT_FALSE(cer.reveal.canvas().active());
  // The opacity goes back to 1 once the close is over, so the next ceremony does not start with a
  // faded layer.
  EXPECT_EQ(cer.reveal.view().layer_opacity, 1.0);
  // Further frames while idle must not send the finish signal again.
  cer.run_until(10.0);
  EXPECT_EQ(cer.finished, 1);

  // A tap once the line is done cuts the timeline short.
  Ceremony early;
  early.reveal.play_realm_reveal(request(3));
  // The line is complete at 6.11 s but the timeline runs to 7.6 s, so this tap falls while the
  // state is not yet READY.
  early.run_until(6.2);
  ASSERT_TRUE(early.reveal.line_done());
  EXPECT_TRUE(early.reveal.confirm());
  early.run_until(6.5);
  EXPECT_EQ(early.finished, 1);
  // The next ceremony starts afresh.
  EXPECT_TRUE(early.reveal.play_realm_reveal(request(2, "fail")));
  EXPECT_EQ(early.reveal.state(), RevealState::INTRO);
  EXPECT_FALSE(early.reveal.line_done());
}

TEST(RealmBreakthroughReveal, ASecondCeremonyWhilePlayingIsIgnored) {
  Ceremony cer;
  cer.reveal.play_realm_reveal(request(3));
  cer.run_until(1.0);
  EXPECT_FALSE(cer.reveal.play_realm_reveal(request(1, "death")));
  EXPECT_EQ(cer.reveal.view().title, "金丹");
  EXPECT_NEAR(cer.reveal.time(), 1.0, FRAME);
  // skip_or_close does nothing before the line is shown.
  cer.reveal.skip_or_close();
  EXPECT_EQ(cer.reveal.state(), RevealState::GATHER);
}

TEST(RealmBreakthroughReveal, TheCanvasFollowsTheTimelineThenTheReadyLoop) {
  Ceremony cer;
  cer.reveal.play_realm_reveal(request(3));
  EXPECT_TRUE(cer.reveal.canvas().active());
  cer.run_until(2.0);
  EXPECT_NEAR(cer.reveal.canvas().timeline_time(), 2.0, FRAME);
  EXPECT_EQ(cer.reveal.state(), RevealState::THRESHOLD);
  EXPECT_NEAR(cer.reveal.view().veil.a, 0.92, 1e-9);
  cer.run_until(9.0);
  EXPECT_TRUE(cer.reveal.canvas().in_ready_loop());
  // The loop has its own clock, which starts from 0 when the timeline ends at 7.6 s. Two frames
  // are allowed, since both the changeover and the stop at 9.0 s fall on frame boundaries.
  EXPECT_NEAR(cer.reveal.canvas().ready_loop_time(), 9.0 - 7.6, 2 * FRAME);
  EXPECT_GE(cer.reveal.view().hint_opacity, 0.62);
  EXPECT_LE(cer.reveal.view().hint_opacity, 0.96);
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

// An empty path with opacity 0 means that no art is shown. The files written here decide the
// results: realm 3 has art and realm 2 has none.
TEST(RealmBreakthroughRevealArt, ArtComesOnlyFromFilesInsideTheContentFolder) {
  test::TempDir root;
  root.write("assets/ui/backgrounds/bg_breakthrough_realm3.jpg", "jpg");
  root.write("assets/ui/backgrounds/bg_breakthrough_death.jpg", "jpg");
  root.write("assets/ui/backgrounds/bg_breakthrough_demon.jpg", "jpg");
  test::TempDir outside;
  // This file really exists, so an empty result for the last two cases means that the path was
  // refused, not that nothing was found.
  outside.write("secret.jpg", "jpg");
  // Asset paths resolve against the temporary folder as long as this object lives, so it has to
  // cover the calls below.
  test::ScopedContentRoot scope(root.path());
  struct Case {
    const char* label;
    RealmRevealRequest req;
    const char* path;
    double opacity;
  };
  // Takes the request by value and changes that copy, so each case gets a path of its own.
  auto with_path = [](RealmRevealRequest r, std::string path) {
    r.atmosphere_path = std::move(path);
    return r;
  };
  RealmRevealRequest simple = request(3);
  simple.simple_effects = true;
  // Realm 3 has art in the folder, so its empty results come from the rule being tested: simple
  // mode shows none, and a given path that fails is not replaced by the realm's own picture. The
  // climbing path goes from assets up past the root and down into the other folder.
  const Case cases[] = {
      {"realm art", request(3), "assets/ui/backgrounds/bg_breakthrough_realm3.jpg", 0.62},
      {"failure tints the realm art", request(3, "fail"), "assets/ui/backgrounds/bg_breakthrough_realm3.jpg", 0.5},
      {"death art", request(2, "death"), "assets/ui/backgrounds/bg_breakthrough_death.jpg", 0.66},
      {"missing realm art", request(2), "", 0},
      {"other realm", request(7), "", 0},
      {"simple mode", simple, "", 0},
      {"override", with_path(request(5), "assets/ui/backgrounds/bg_breakthrough_demon.jpg"),
       "assets/ui/backgrounds/bg_breakthrough_demon.jpg", 0.62},
      {"missing override has no fallback", with_path(request(3), "assets/ui/backgrounds/none.jpg"), "", 0},
      {"absolute path", with_path(request(3), (outside.path() / "secret.jpg").string()), "", 0},
      {"climbing path", with_path(request(3), "assets/../../" + outside.path().filename().string() + "/secret.jpg"),
       "", 0},
  };
  for (const Case& c : cases) {
    const AtmosphereArt art = RealmBreakthroughReveal::atmosphere_art(c.req);
    EXPECT_EQ(art.path, c.path) << c.label;
    EXPECT_NEAR(art.target_opacity, c.opacity, 1e-9) << c.label;
    // The expected tint is read from the start of the label, so renaming the "failure" case would
    // change what is checked.
    EXPECT_EQ(art.tinted, std::string_view(c.label).starts_with("failure")) << c.label;
  }
}

TEST(RealmBreakthroughRevealArt, ShakeAndFlashFallAtTheBurstAndArtRisesAfterIt) {
  test::TempDir root;
  root.write("assets/ui/backgrounds/bg_breakthrough_death.jpg", "jpg");
  test::ScopedContentRoot scope(root.path());
  Ceremony death;
  death.reveal.play_realm_reveal(request(3, "death"));
  death.reveal.set_art_loaded(true);
  death.run_until(2.0);
  // Until the burst at 2.1 s the art stays at a quarter of its target, 0.66 * 0.25 = 0.165. By 2.5
  // s it has reached the full 0.66, and the shake and the flash are both over.
  EXPECT_NEAR(death.reveal.view().art_opacity, 0.66 * 0.25, 1e-9);
  EXPECT_EQ(death.reveal.view().shake_x, 0.0);
  EXPECT_EQ(death.reveal.view().flash_opacity, 0.0);
  death.run_until(2.15);
  EXPECT_GT(death.reveal.view().flash_opacity, 0.0);
  // The shake of a death is 1.3 times that of a failure at the same moment.
  Ceremony fail;
  fail.reveal.play_realm_reveal(request(3, "fail"));
  fail.run_until(2.15);
  EXPECT_NEAR(death.reveal.view().shake_x, 1.3 * fail.reveal.view().shake_x, 1e-9);
  // Without this check the comparison above would also hold if both shakes were 0.
  EXPECT_NE(fail.reveal.view().shake_x, 0.0);
  death.run_until(2.5);
  EXPECT_NEAR(death.reveal.view().art_opacity, 0.66, 1e-9);
  EXPECT_EQ(death.reveal.view().shake_x, 0.0);
  EXPECT_EQ(death.reveal.view().flash_opacity, 0.0);

  Ceremony calm;
  calm.reveal.reduced_motion = true;
  calm.reveal.play_realm_reveal(request(3));
  calm.run_until(2.15);
  EXPECT_EQ(calm.reveal.view().shake_x, 0.0);
  // Reduced motion removes the shake but keeps a flash, which starts at 0.24 and fades evenly over
  // 0.18 s. At 2.15 s this gives (1 - 0.05 / 0.18) * 0.24, about 0.173. The reveal's own time is
  // used so that frame rounding cannot disturb the result.
  EXPECT_NEAR(calm.reveal.view().flash_opacity, (1 - (calm.reveal.time() - 2.1) / 0.18) * 0.24, 1e-9);
}

}  // namespace
}  // namespace xianlu
