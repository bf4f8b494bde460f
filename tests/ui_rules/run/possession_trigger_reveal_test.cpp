// The possession and identity reveal cards: queue, skins, the line's break
// and the card playback with its taps.

#include <gtest/gtest.h>

#include "ui_rules/run/possession_trigger_reveal.h"

namespace xianlu {
namespace {

using Reveal = PossessionTriggerReveal;

// Builds the least that the queue accepts, a title and an icon path. Entries of extra are written
// last, so they can add keys or replace these two.
Json card(const char* title, Json extra = Json::object()) {
  Json c{{"title", title}, {"icon_path", "assets/ui/icons/none.png"}};
  for (auto& [k, v] : extra.items()) c[k] = v;
  return c;
}

struct Recorder {
  std::vector<std::string> sfx;
  int finished = 0;
  void attach(Reveal& r) {
    r.play_sfx = [this](std::string_view s) { sfx.emplace_back(s); };
    r.queue_finished = [this] { ++finished; };
  }
};

// Advances in steps of 0.01 s. The 1e-9 slack absorbs the rounding that builds up in t, so 0.3 s
// cannot gain a 31st step when the sum lands just under 0.3.
void run(Reveal& r, double seconds) {
  for (double t = 0; t < seconds - 1e-9; t += 0.01) r.advance(0.01);
}

TEST(PossessionTriggerReveal, QueueKeepsFourValidPayloadsInOrder) {
  Json list = Json::array({card("一"), Json{{"title", "无图"}}, "not a record", card("二"), Json{{"icon_path", "x"}},
                           card("三"), card("四"), card("五"), card("六")});
  // Nine entries come in. The two records that lack a title or an icon and the plain string are
  // rejected, six cards remain and four fit. The dropped count covers both kinds: 3 + 2 = 5.
  const Reveal::Queue q = Reveal::build_queue_payloads(list);
  ASSERT_EQ(q.items.size(), 4u);
  EXPECT_EQ(q.items[0]["title"], "一");
  EXPECT_EQ(q.items[3]["title"], "四");
  EXPECT_EQ(q.dropped, 5);
}

// A line within the capacity stays whole even if it holds a comma, and a longer one without
// punctuation has nowhere to break. In the last case 21 characters break after the full stop, the
// eighth. A capacity of 0 leaves the text alone.
TEST(PossessionTriggerReveal, LineBreaksOnceNearestTheMiddle) {
  EXPECT_EQ(Reveal::line_capacity(), 19);
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      // The dash pair and "、" are both 4 from the middle: the earlier wins;
      // the last "，" lies beyond the first line's 19 characters.
      {"心魔滔天，道基尽墨——自此以心魔为粮、杀伐为路，再无回头。", "心魔滔天，道基尽墨——\n自此以心魔为粮、杀伐为路，再无回头。"},
      {"一二三四五六七八九十，一二三四五六七八", "一二三四五六七八九十，一二三四五六七八"},  // 19: unchanged
      {"一二三四五六七八九十一二三四五六七八九十一二", "一二三四五六七八九十一二三四五六七八九十一二"},
      {"前尘旧梦都散了。一二三四五六七八九十一二三", "前尘旧梦都散了。\n一二三四五六七八九十一二三"},
  };
  for (const Case& c : cases) EXPECT_EQ(Reveal::format_line_with_breaks(c.in, Reveal::line_capacity()), c.out) << c.in;
  EXPECT_EQ(Reveal::format_line_with_breaks("一，二", 0), "一，二");
}

TEST(PossessionTriggerReveal, SkinsChipsAndRarityColours) {
  struct Case {
    Json payload;
    const char* sfx;
    const char* title_hex;
  };
  // An unknown tone still gets a sound and a title colour, so an unexpected value in the payload
  // does not leave the card unstyled.
  const Case cases[] = {
      {card("宝", Json{{"rarity", "purple"}}), "dao_mark_gain", "#9B59B6"},
      {card("水", Json{{"tone", "azure"}}), "tag_gain_water_drop", "#80D4C9"},
      {card("月", Json{{"tone", "moonwhite"}}), "realm_up", "#DBE3F2"},
      {card("?", Json{{"tone", "sky"}}), "dao_mark_gain", "#F0D58C"},
  };
  for (const Case& c : cases) {
    Reveal r;
    Recorder rec;
    rec.attach(r);
    ASSERT_TRUE(r.play_queue(Json::array({c.payload})));
    run(r, 0.4);
    ASSERT_FALSE(rec.sfx.empty());
    EXPECT_EQ(rec.sfx.front(), c.sfx) << c.payload.dump();
    EXPECT_EQ(r.view().title_colour.to_hex(), c.title_hex) << c.payload.dump();
  }
  const auto& lost = Reveal::get_chip_style("lost");
  EXPECT_EQ(lost.text, "#E0937F");
  EXPECT_EQ(lost.border, "#C96A5A");
  EXPECT_EQ(Reveal::get_chip_style("odd").tone, "gain");
}

// The finish signal comes from inside play_queue, before any advance, so a caller must attach its
// callback first. A list with nothing valid in it ends the same way as an empty one.
TEST(PossessionTriggerReveal, EmptyOrInvalidListFinishesAtOnce) {
  for (const Json& list : {Json::array(), Json::array({Json{{"title", "无图"}}})}) {
    Reveal r;
    Recorder rec;
    rec.attach(r);
    EXPECT_TRUE(r.play_queue(list));
    EXPECT_EQ(rec.finished, 1);
    EXPECT_FALSE(r.is_playing());
    EXPECT_FALSE(r.view().visible);
  }
}

TEST(PossessionTriggerReveal, CardsWaitForATapAfterTheirAnimation) {
  Reveal r;
  Recorder rec;
  rec.attach(r);
  Json chips = Json::array({Json{{"text", "得"}, {"tone", "gain"}}, 7, Json{{"text", "失"}, {"tone", "lost"}}});
  ASSERT_TRUE(r.play_queue(Json::array({card("甲", Json{{"chips", chips}, {"line", "一二三"}}), card("乙")})));
  EXPECT_FALSE(r.play_queue(Json::array({card("丙")})));  // busy: refused without a signal
  // The 0.35 s is the lead-in before the first card's own clock starts. The entry 7 in chips is no
  // record and is left out, hence two chips.
  run(r, 0.35 + 1.0);
  EXPECT_EQ(r.view().chips.size(), 2u);
  EXPECT_FALSE(r.tap());  // 1 s into the card
  run(r, 1.61);
  EXPECT_TRUE(r.card_complete());
  EXPECT_EQ(r.view().line_shown, 3);
  EXPECT_TRUE(r.tap());
  EXPECT_EQ(rec.sfx.back(), "touch_feedback");
  EXPECT_FALSE(r.tap());  // the card is already ending
  run(r, 0.29);
  EXPECT_EQ(r.current()["title"], "乙");
  run(r, 2.61);
  EXPECT_TRUE(r.tap());
  EXPECT_EQ(r.view().content_opacity, 0.0);
  // After the last tap the content is gone at once, but the queue stays busy for over 0.3 s more.
  // The signal has come by 0.36 s.
  run(r, 0.3);
  EXPECT_EQ(rec.finished, 0);
  EXPECT_TRUE(r.is_playing());
  run(r, 0.06);
  EXPECT_EQ(rec.finished, 1);
  EXPECT_FALSE(r.is_playing());
}

TEST(PossessionTriggerReveal, ManyChipsPushTheCardsEnd) {
  Json chips = Json::array();
  for (int i = 0; i < 12; ++i) chips.push_back(Json{{"text", "x"}});
  Reveal r;
  ASSERT_TRUE(r.play_queue(Json::array({card("甲", Json{{"chips", chips}})})));
  // 2.7 s is later than the 2.61 s at which the two-chip card above was already complete, so this
  // checks that the chips move the end.
  run(r, 0.35 + 2.7);
  EXPECT_FALSE(r.card_complete());  // the last chip ends at 1.5 + 11 * 0.12 + 0.25 = 3.07
  run(r, 0.4);
  EXPECT_TRUE(r.card_complete());
}

}  // namespace
}  // namespace xianlu
