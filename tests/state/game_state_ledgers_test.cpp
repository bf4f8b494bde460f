// The origin ledgers: owners and readers, each ledger's rules and markers,
// the realm-end closes, the mystic root's charges and saves, the exile's last
// stand and the single-root dividend.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string_view>

#include "core/text_variant.h"
#include "game_state_support.h"

namespace xianlu::test {
namespace {

// Plays out short lives, one origin or talent at a time, and checks what their origin ledgers hold
// after calls made on the live game state. Most tests follow one pattern: begin() starts a
// character and clears the signal count, ledger mutators or end_game() change the state, and the
// test reads back ledger fields, marker tags and stats. The steps within a test build on each
// other, so an expected number is often the sum of several earlier calls. Realm changes are played
// by calling close_origin_realm_ledgers(), sometimes after set_realm(). The last-stand tests hang
// on a random draw, so they walk through seeds until a life survives or compare results over a
// fixed range of them.
struct LedgerLife : StateFixture {
  int updates = 0;
  LedgerLife() {
    // The lambda keeps `this`, so a LedgerLife has to stay where it was built; helpers take it by
    // reference, since a copy's signal would not count into the copy.
    state.character_updated.connect([this] { ++updates; });
  }
  // The defaults give a talent that brings no mystic charges, so a test of one origin's ledger is
  // not disturbed by the mystic saves.
  void begin(const char* origin, const char* talent_id = "zalinggen", const char* talent_tag = "杂灵根",
             Json extra = Json::object()) {
    Json c = Json{{"name", "甲"}, {"origin_id", origin}, {"talent_id", talent_id}, {"talent_tag", talent_tag}};
    // Extra keys are written last and so replace a default of the same name.
    for (auto& [k, v] : extra.items()) c[k] = v;
    start(c);
    // Cleared only after start(), so that signals sent while the character is set up do not count
    // against the test.
    updates = 0;
  }
  Json ledger(const char* key) const { return state.ledgers().get_origin_ledger(key); }
  bool tag(const char* t) const { return state.has_tag(t); }
};

// --- the frame

TEST(OriginLedgers, AnotherOriginsMutatorChangesAndEmitsNothing) {
  LedgerLife f;
  f.begin("clan_branch");
  // A full copy of the character, so the comparison below also catches a foreign ledger being
  // created, not just a changed number.
  const Json before = f.record();
  f.state.ledgers().add_herb("green", 3);
  f.state.ledgers().add_toxin(4);
  EXPECT_FALSE(f.state.ledgers().try_brew("yangqi").ok);
  f.state.ledgers().add_incense(2);
  EXPECT_FALSE(f.state.ledgers().add_talisman("ward"));
  f.state.ledgers().add_resolve(5);
  f.state.ledgers().add_black_market_deal(2);
  EXPECT_EQ(f.updates, 0);
  EXPECT_EQ(f.record(), before);
  EXPECT_EQ(f.state.ledgers().get_herb_ledger(), Json::object());
}

// The in-place reader answers as the copying one: the stored ledger itself,
// the owner's defaults while none is stored (unchanged by a copy's edits),
// and {} for another origin's or an unknown key.
TEST(OriginLedgers, InPlaceReaderAnswersAsTheCopy) {
  LedgerLife f;
  f.begin("medicine_child");
  // With the stored ledger erased, both readers must fall back on the owner's defaults.
  f.state.get_character_ref().erase("herb_ledger");
  Json copy = f.ledger("herb_ledger");
  EXPECT_EQ(json::get_int(copy, "green"), 1) << "the owner's defaults";
  // Editing the copy to 9 must leave the defaults at 1; a reader handing out a shared defaults
  // object for writing would show 9 below.
  copy["green"] = 9;
  EXPECT_EQ(f.state.ledgers().origin_ledger_ref("herb_ledger"), f.ledger("herb_ledger"));
  EXPECT_EQ(json::get_int(f.state.ledgers().origin_ledger_ref("herb_ledger"), "green"), 1);
  EXPECT_EQ(f.state.ledgers().origin_ledger_ref("clan_ledger"), Json::object());
  EXPECT_EQ(f.state.ledgers().origin_ledger_ref("no_such_ledger"), Json::object());
  f.state.ledgers().add_herb("green", 2);
  // Compares addresses, not contents: once add_herb has stored a ledger, the reader must refer to
  // that very object inside the character.
  EXPECT_EQ(&f.state.ledgers().origin_ledger_ref("herb_ledger"), &f.state.get_character_ref()["herb_ledger"]);
  EXPECT_EQ(f.state.ledgers().origin_ledger_ref("herb_ledger"), f.ledger("herb_ledger"));
  EXPECT_EQ(f.state.ledgers().mystic_ledger_ref(), f.state.ledgers().get_mystic_ledger());
}

// The last two origins do own ledgers, homeland and cangzhuo, which later tests read by key; the
// bundle still leaves them out. A displayed ledger must also be non-empty under its short key.
TEST(OriginLedgers, BundleHoldsTheOriginsDisplayedLedgersOnly) {
  struct Case {
    const char* origin;
    std::vector<std::string> keys;
  } cases[] = {
      {"clan_branch", {"clan"}},
      {"hanmen", {"resolve"}},
      {"medicine_child", {"herb"}},
      {"daoist_disciple", {"incense", "talisman"}},
      {"exile_people", {"black_market"}},
      {"royal_orphan", {"royal_seal"}},
      {"rural", {}},
      {"sect_heaven_chosen", {}},
  };
  for (const Case& c : cases) {
    LedgerLife f;
    f.begin(c.origin);
    const Json bundle = f.state.ledgers().get_origin_ledger_bundle();
    std::vector<std::string> keys;
    for (auto& [k, v] : bundle.items()) {
      keys.push_back(k);
      EXPECT_FALSE(v.empty()) << c.origin << " " << k;
    }
    EXPECT_EQ(keys, c.keys) << c.origin;
  }
}

// Reading must not write: the key stays absent from the record after a read. The first mutator
// stores the full set of defaults, which is why idle_realms is present although only resolve was
// raised.
TEST(OriginLedgers, ReaderShowsDefaultsWithoutStoringAndFirstMutatorStoresThem) {
  LedgerLife f;
  f.begin("hanmen");
  f.state.get_character_ref().erase("resolve_ledger");
  EXPECT_EQ(json::get_int(f.state.get_resolve_ledger(), "resolve"), 0);
  EXPECT_FALSE(f.record().contains("resolve_ledger"));
  f.state.ledgers().add_resolve(2);
  EXPECT_EQ(f.record()["resolve_ledger"]["resolve"], 2);
  EXPECT_EQ(f.record()["resolve_ledger"]["idle_realms"], 0);
}

// --- the mystic root

TEST(MysticLedger, MarkersFollowTheTotal) {
  LedgerLife f;
  f.begin("clan_branch", "xuanlinggen", "玄灵根");
  EXPECT_TRUE(f.tag("九玄护身"));
  EXPECT_TRUE(f.tag("玄机充盈"));
  EXPECT_FALSE(f.tag("玄机有灵"));
  // The first charge spent takes the total from 9 to 8, and that alone brings the tag 玄机有灵.
  EXPECT_TRUE(f.state.ledgers().consume_mystic("shengxi"));
  EXPECT_TRUE(f.tag("玄机有灵"));
  EXPECT_EQ(f.state.get_dao_counter("mystic.shengxi"), 1);
  // 8 left: spend down to 3, "玄机充盈" stays; at 2 it goes and "玄机将尽" comes.
  for (const char* kind : {"huamo", "huamo", "huisheng", "huisheng"})
    ASSERT_TRUE(f.state.ledgers().consume_mystic(kind));
  // Four charges went in the loop, 8 to 4; this one leaves 3 and the next leaves 2, the two sides
  // of the marker's edge.
  ASSERT_TRUE(f.state.consume_mystic_ganying("qi"));
  EXPECT_TRUE(f.tag("玄机充盈"));
  EXPECT_FALSE(f.tag("玄机将尽"));
  ASSERT_TRUE(f.state.consume_mystic_ganying("foundation"));
  EXPECT_FALSE(f.tag("玄机充盈"));
  EXPECT_TRUE(f.tag("玄机将尽"));
  // Two charges are still left here, so the refusal comes from huamo having been used twice
  // already, not from an empty total.
  EXPECT_FALSE(f.state.ledgers().consume_mystic("huamo"));
  EXPECT_FALSE(f.state.ledgers().consume_mystic("bogus"));
}

// The limit counts uses per target, not in all: a third foundation is refused while golden_core
// still goes through. The refused call adds nothing, so ganying reads 2, and ganying_used keeps
// one entry per use, repeats included, in order.
TEST(MysticLedger, GanyingAtMostTwicePerTarget) {
  LedgerLife f;
  f.begin("clan_branch", "xuanlinggen", "玄灵根");
  EXPECT_TRUE(f.state.consume_mystic_ganying("foundation"));
  EXPECT_TRUE(f.state.consume_mystic_ganying("foundation"));
  EXPECT_FALSE(f.state.consume_mystic_ganying("foundation"));
  EXPECT_EQ(f.state.ledgers().get_mystic_ledger()["ganying"], 2);
  EXPECT_TRUE(f.state.consume_mystic_ganying("golden_core"));
  EXPECT_EQ(f.state.ledgers().get_mystic_ledger()["ganying_used"],
            Json::array({"foundation", "foundation", "golden_core"}));
}

TEST(MysticLedger, JiehuiRefundAndPayout) {
  LedgerLife f;
  f.begin("clan_branch", "xuanlinggen", "玄灵根");
  // The pairs fit a quarter of the loss rounded down, at least 1 for a real loss and at most 8: 7
  // gives 1, 12 gives 3, 80 would give 20 and is held to 8.
  const struct {
    std::int64_t loss, refund;
  } cases[] = {{0, 0}, {1, 1}, {7, 1}, {12, 3}, {32, 8}, {80, 8}};
  for (const auto& c : cases) {
    // Pool and lifespan are read afresh in each round, because refunds pile up: each one is paid
    // into the lifespan at once and also added to the pool.
    const std::int64_t pool = f.state.ledgers().get_mystic_jiehui_pool();
    const std::int64_t life = f.stat("lifespan");
    EXPECT_EQ(f.state.apply_xuan_jiehui_refund(c.loss), c.refund) << c.loss;
    EXPECT_EQ(f.stat("lifespan"), life + c.refund);
    EXPECT_EQ(f.state.ledgers().get_mystic_jiehui_pool(), pool + c.refund);
  }
  // The loop has added 21 to the pool; it is set to 8 by hand so that the payout chip has a known
  // text.
  f.state.get_character_ref()["mystic_jiehui_pool"] = 8;
  f.state.set_stat("cultivation", 100000);
  const std::int64_t before = f.stat("lifespan");
  const Json r = f.state.breakthroughs().apply_breakthrough_success("qi", 0.6, false, 0.6);
  EXPECT_EQ(f.state.ledgers().get_mystic_jiehui_pool(), 0);
  bool chip = false;
  for (const Json& c : r["chips"]) chip = chip || c.value("text", "") == "劫灰兑付 +8";
  EXPECT_TRUE(chip);
  // Only a loose lower bound, as the breakthrough itself also rewrites the lifespan; the exact
  // payout is checked through the chip and the emptied pool.
  EXPECT_GE(f.stat("lifespan"), before - 100);  // refilled, then paid

  // Without the mystic root the same loss of 12, worth 3 above, refunds nothing.
  LedgerLife other;
  other.begin("clan_branch");
  EXPECT_EQ(other.state.apply_xuan_jiehui_refund(12), 0);
}

TEST(MysticLedger, DeathSavesByEndingType) {
  {
    LedgerLife f;
    f.begin("clan_branch", "xuanlinggen", "玄灵根");
    // Starting from zero fixes the chip's delta at 0: the chip is still written though there was
    // nothing to clear.
    f.state.set_stat("inner_demon", 0);
    f.state.end_game(Json{{"type", "demon_death"}});
    EXPECT_TRUE(f.state.is_game_active());
    EXPECT_EQ(f.state.ledgers().get_mystic_ledger()["huamo"], 1);
    const Json last = f.state.get_history_snapshot().back();
    EXPECT_EQ(last["chips"][0]["text"], "心魔清零");
    EXPECT_EQ(last["chips"][0]["delta"], 0);
    EXPECT_EQ(f.state.take_relic_save_notice(), "玄机·化魔为修——心魔入了你的账，成了你的修行。");
  }
  {
    LedgerLife f;
    f.begin("clan_branch", "xuanlinggen", "玄灵根");
    const std::int64_t life = f.stat("lifespan");
    f.state.end_game(Json{{"type", "qi_lifespan_end"}});
    EXPECT_TRUE(f.state.is_game_active());
    EXPECT_EQ(f.stat("lifespan"), life + 50);
    // The same life is saved a second time by another kind of ending; the first save does not use
    // up the protection against this one.
    f.state.end_game(Json{{"type", "heng_death"}});
    EXPECT_TRUE(f.state.is_game_active());
    EXPECT_EQ(f.state.ledgers().get_mystic_ledger()["huisheng"], 1);
    // Outside every list: nothing is spent and the life ends.
    const Json before = f.state.ledgers().get_mystic_ledger();
    f.state.end_game(Json{{"type", "breakthrough_death"}});
    EXPECT_FALSE(f.state.is_game_active());
    EXPECT_EQ(f.state.ledgers().get_mystic_ledger(), before);
  }
}

// --- herbs

TEST(HerbLedger, ToxinMarkersAndBrews) {
  LedgerLife f;
  f.begin("medicine_child");
  EXPECT_FALSE(f.state.ledgers().herb_recipe_affordable("yangqi"));
  // One more green is what makes the recipe affordable; the check asks only and spends nothing.
  f.state.ledgers().add_herb("green", 1);
  EXPECT_TRUE(f.state.ledgers().herb_recipe_affordable("yangqi"));
  f.updates = 0;
  // A herb kind the ledger does not take and an amount of zero are both no-ops, and neither may
  // send the update signal.
  f.state.ledgers().add_herb("white", 1);
  f.state.ledgers().add_herb("green", 0);
  EXPECT_EQ(f.updates, 0);
  // Taking more than is held stops at 0 instead of going negative.
  f.state.ledgers().add_herb("red", -5);
  EXPECT_EQ(f.ledger("herb_ledger")["red"], 0);

  // The first marker comes at 4 and the second at 6, so the running toxin of 3, 4, 6 walks over
  // both edges. The stronger marker replaces the weaker one; they are not held together.
  f.state.ledgers().add_toxin(3);
  EXPECT_FALSE(f.tag("丹毒暗涌"));
  f.state.ledgers().add_toxin(1);
  EXPECT_TRUE(f.tag("丹毒暗涌"));
  f.state.ledgers().add_toxin(2);
  EXPECT_TRUE(f.tag("丹毒入脉"));
  EXPECT_FALSE(f.tag("丹毒暗涌"));
  EXPECT_TRUE(f.state.ledgers().herb_toxin_ever());
  f.state.ledgers().add_herb("black", 1);
  // The brew takes toxin from 6 down to 3, below both edges, yet 丹毒入脉 stays and the weaker marker
  // does not come back. Lowering toxin is not enough to lift it; clear_herb_toxin() does, and also
  // resets the "ever" flag.
  ASSERT_TRUE(f.state.ledgers().try_brew("huadu").ok);
  EXPECT_EQ(f.ledger("herb_ledger")["toxin"], 3);
  EXPECT_TRUE(f.tag("丹毒入脉"));
  EXPECT_FALSE(f.tag("丹毒暗涌"));
  f.state.ledgers().clear_herb_toxin();
  EXPECT_FALSE(f.tag("丹毒入脉"));
  EXPECT_FALSE(f.state.ledgers().herb_toxin_ever());
}

TEST(HerbLedger, ClearingMasteryRaisesTheThresholdAndTheFifthBrewMakesAMaster) {
  LedgerLife f;
  f.begin("medicine_child");
  f.state.add_tag("化毒高手", "ming");
  f.state.ledgers().add_toxin(6);
  // Without the mastery tag 6 would already bring the second marker; with it even the first waits
  // until 7.
  EXPECT_FALSE(f.tag("丹毒暗涌"));
  f.state.ledgers().add_toxin(1);
  EXPECT_TRUE(f.tag("丹毒暗涌"));
  f.state.ledgers().clear_herb_toxin();
  f.state.ledgers().add_herb("green", 20);
  for (int i = 1; i <= 6; ++i) {
    const OriginLedgers::BrewResult r = f.state.ledgers().try_brew("yangqi");
    EXPECT_TRUE(r.ok);
    // The grant is reported on the fifth brew alone. The sixth is brewed to show that passing the
    // count again does not grant it twice.
    EXPECT_EQ(r.master_granted, i == 5) << i;
  }
  // The tag is dropped so that the ordinary thresholds hold for the brew that follows.
  f.state.remove_tag("化毒高手");
  f.state.ledgers().add_herb("black", 2);
  f.state.ledgers().add_toxin(4);
  ASSERT_TRUE(f.state.ledgers().try_brew("jindan").ok);
  EXPECT_TRUE(f.tag("丹毒入脉"));
  EXPECT_EQ(f.ledger("herb_ledger")["brewed_black"], 1);
}

// --- incense and talismans

TEST(DaoistLedgers, IncenseUnderTitleAndDemonHeart) {
  LedgerLife f;
  f.begin("daoist_disciple");
  f.state.ledgers().set_ordination_title("xuancheng");
  f.state.add_tag("画皮魔心", "suo");
  f.state.ledgers().add_incense(1);
  // Title and tag together turn one incense into 4 earned and one neglect into 2. The balance ends
  // one higher than the earned total, so the two fields must not be taken for the same sum.
  EXPECT_EQ(f.ledger("incense_ledger")["incense"], 5);
  EXPECT_EQ(f.ledger("incense_ledger")["earned_total"], 4);
  f.state.ledgers().add_neglect(1);
  EXPECT_EQ(f.ledger("incense_ledger")["neglect"], 2);
  EXPECT_TRUE(f.tag("香火失信"));  // threshold 3 / 2 = 1
  // Spending is all or nothing: 6 is refused with 5 in hand and the 5 stay, which the next call
  // then spends in full.
  EXPECT_FALSE(f.state.ledgers().spend_incense(6));
  EXPECT_TRUE(f.state.ledgers().spend_incense(5));
  // Run on an empty balance, to show that the close does not push incense below 0.
  f.state.ledgers().close_origin_realm_ledgers();
  EXPECT_EQ(f.ledger("incense_ledger")["incense"], 0);
}

TEST(DaoistLedgers, TalismanStockCapAndTitles) {
  LedgerLife f;
  f.begin("daoist_disciple");
  ASSERT_TRUE(f.state.ledgers().add_talisman("thunder", 4));  // stock 5
  // The stock holds 6, so with 5 in it only one of the three wards fits, and a partial add still
  // returns true. That ward joins the one already held, giving 2, and drawn_total counts what was
  // really added, 4 + 1 = 5.
  EXPECT_TRUE(f.state.ledgers().add_talisman("ward", 3));
  EXPECT_EQ(f.ledger("talisman_ledger")["ward"], 2);
  EXPECT_FALSE(f.state.ledgers().add_talisman("ward"));
  EXPECT_EQ(f.ledger("talisman_ledger")["drawn_total"], 5);
  EXPECT_FALSE(f.state.ledgers().add_talisman("paper"));
  EXPECT_TRUE(f.state.ledgers().change_ordination_title("shouyi"));
  // Changing works once here and is then refused, while set_ordination_title() writes the title
  // without that limit.
  EXPECT_FALSE(f.state.ledgers().change_ordination_title("lingyan"));
  f.state.ledgers().set_ordination_title("lingyan");
  EXPECT_EQ(f.ledger("talisman_ledger")["dao_title"], "lingyan");
}

// A realm closed with nothing drawn raises the idle streak. At the second one the streak turns
// into a single breach and starts again from 0, so the next breach needs idle realms of its own.
TEST(DaoistLedgers, TwoIdleClosesGiveALingyanBreach) {
  LedgerLife f;
  f.begin("daoist_disciple");
  f.state.ledgers().set_ordination_title("lingyan");
  f.state.ledgers().close_origin_realm_ledgers();
  EXPECT_EQ(f.ledger("talisman_ledger")["name_breach"], 0);
  f.state.ledgers().close_origin_realm_ledgers();
  EXPECT_EQ(f.ledger("talisman_ledger")["name_breach"], 1);
  EXPECT_EQ(f.ledger("talisman_ledger")["idle_draw_streak"], 0);
}

TEST(DaoistLedgers, ShouyiMiraclesBreachTheVow) {
  LedgerLife f;
  f.begin("daoist_disciple");
  f.state.ledgers().set_ordination_title("shouyi");
  // Enough incense for both miracles, so the refusal between them can only come from the realm
  // limit, which the close lifts.
  f.state.ledgers().add_incense(20);
  EXPECT_TRUE(f.state.ledgers().try_consume_miracle());
  EXPECT_FALSE(f.state.ledgers().try_consume_miracle());  // one a realm
  f.state.ledgers().close_origin_realm_ledgers();
  EXPECT_TRUE(f.state.ledgers().try_consume_miracle());
  EXPECT_EQ(f.ledger("talisman_ledger")["name_breach"], 2);
}

// --- resolve and the royal seal

TEST(ResolveLedger, PrideBurnAndIdleDemon) {
  LedgerLife f;
  f.begin("hanmen");
  f.state.ledgers().add_resolve(8);
  // The tag holds at 8 and is gone at 7, so spending a single resolve is enough to lose it.
  EXPECT_TRUE(f.tag("傲骨"));
  EXPECT_TRUE(f.state.ledgers().try_consume_resolve(1, "relieve"));
  EXPECT_FALSE(f.tag("傲骨"));
  f.state.ledgers().add_resolve(2);  // 9
  // The burn is capped at 5: of 9 resolve 4 remain, and the return value is the amount really
  // burned.
  EXPECT_EQ(f.state.burn_resolve_for_breakthrough(), 5);
  EXPECT_EQ(f.ledger("resolve_ledger")["resolve"], 4);
  EXPECT_EQ(f.ledger("resolve_ledger")["burned_total"], 5);
  // Fuelling costs 3, so 4 resolve pay for it once and the 1 left cannot pay again.
  EXPECT_TRUE(f.state.ledgers().fuel_demon_desperation());
  EXPECT_FALSE(f.state.ledgers().fuel_demon_desperation());  // 1 left
  // Taking the boost also clears it, so a second take gives exactly 0. The first value is compared
  // with a tolerance because it is a computed fraction.
  EXPECT_NEAR(f.state.ledgers().take_demon_desperation_boost(), 0.09, 1e-9);
  EXPECT_EQ(f.state.ledgers().take_demon_desperation_boost(), 0.0);
  f.state.ledgers().add_resolve(2);  // 3
  f.state.set_realm(2);
  const std::int64_t demon = f.stat("inner_demon");
  // This close costs 2 inner demon. The later one, in realm 4, costs none, and after both
  // idle_realms stands at 1, so the two closes are not treated alike.
  f.state.ledgers().close_origin_realm_ledgers();
  EXPECT_EQ(f.stat("inner_demon"), demon + 2);
  f.state.set_realm(4);
  f.state.ledgers().close_origin_realm_ledgers();
  EXPECT_EQ(f.ledger("resolve_ledger")["idle_realms"], 1);
  EXPECT_EQ(f.stat("inner_demon"), demon + 2);
}

TEST(RoyalSealLedger, RevealHuntAndCloses) {
  LedgerLife f;
  f.begin("royal_orphan");
  ASSERT_TRUE(f.state.ledgers().has_royal_seal());
  EXPECT_TRUE(f.state.ledgers().try_reveal_royal_seal());
  EXPECT_TRUE(f.tag("印迹在外"));
  // The stage is held at 3 however much is added.
  f.state.ledgers().add_royal_hunt_stage(5);
  EXPECT_EQ(f.ledger("royal_seal_ledger")["hunt_stage"], 3);
  f.state.ledgers().try_call_retainer();
  f.state.ledgers().try_call_retainer();
  f.state.set_realm(2);
  // The two retainer calls leave a debt that is worked off over the closes, 1 after this one and 0
  // after the next. The hunt stays at 3 through the first close and falls to 2 at the second.
  f.state.ledgers().close_origin_realm_ledgers();
  EXPECT_EQ(f.ledger("royal_seal_ledger")["obligation_debt"], 1);
  EXPECT_EQ(f.ledger("royal_seal_ledger")["hunt_stage"], 3);
  f.state.set_realm(3);
  f.state.ledgers().close_origin_realm_ledgers();
  EXPECT_EQ(f.ledger("royal_seal_ledger")["obligation_debt"], 0);
  EXPECT_EQ(f.ledger("royal_seal_ledger")["hunt_stage"], 2);
  // The tag 藏印 blocks a new reveal, but hiding still works and clears both the outward mark and
  // the hunt.
  f.state.add_tag("藏印", "suo");
  EXPECT_FALSE(f.state.ledgers().try_reveal_royal_seal());
  f.state.ledgers().hide_royal_seal();
  EXPECT_FALSE(f.tag("印迹在外"));
  EXPECT_EQ(f.ledger("royal_seal_ledger")["hunt_stage"], 0);
}

// --- homeland, hidden talent, clan

TEST(HomelandLedger, DecayByYearsAndVisits) {
  const struct {
    std::int64_t years, level;
    bool changed, ash;
  } cases[] = {{9, 0, false, false}, {10, 1, false, false}, {20, 2, true, false}, {35, 3, true, true}, {100, 3, true, true}};
  for (const auto& c : cases) {
    LedgerLife f;
    f.begin("rural");
    f.state.ledgers().add_homeland_years(c.years);
    EXPECT_EQ(f.ledger("homeland_ledger")["decay_level"], c.level) << c.years;
    EXPECT_EQ(f.tag("故土生变"), c.changed) << c.years;
    EXPECT_EQ(f.tag("故土成灰"), c.ash) << c.years;
  }
  LedgerLife f;
  f.begin("rural");
  f.state.ledgers().add_homeland_years(35);
  // The argument is the level to go down to, not an amount to take off. The 5 years beyond the
  // third level survive it: 5 + 15 = 20, hence level 2 below and not 1.
  f.state.ledgers().relieve_homeland_decay(0);
  f.state.ledgers().add_homeland_years(15);
  EXPECT_EQ(f.ledger("homeland_ledger")["decay_level"], 2);
  // Both visits count as a return whatever their kind, but neither counts as a stay, and only one
  // of them as a leave.
  f.state.ledgers().record_homeland_visit("pass");
  f.state.ledgers().record_homeland_visit("odd");
  EXPECT_EQ(f.ledger("homeland_ledger")["return_count"], 2);
  EXPECT_EQ(f.ledger("homeland_ledger")["leave_count"], 1);
  EXPECT_EQ(f.state.get_dao_counter("rural.return"), 2);
  EXPECT_EQ(f.state.get_dao_counter("rural.stay"), 0);
  const std::int64_t life = f.stat("lifespan");
  f.state.ledgers().heal_homeland_injuries();
  EXPECT_EQ(f.stat("lifespan"), life + 2);
}

TEST(CangzhuoLedger, HidesMarksAndHalving) {
  LedgerLife f;
  f.begin("sect_heaven_chosen");
  EXPECT_EQ(f.ledger("cangzhuo_ledger")["expectation"], 6);
  EXPECT_TRUE(f.state.ledgers().try_cangzhuo());
  EXPECT_TRUE(f.state.ledgers().try_cangzhuo());
  EXPECT_TRUE(f.tag("锋芒渐隐"));
  // Two hides per realm; the third is refused until the close opens a new realm.
  EXPECT_FALSE(f.state.ledgers().try_cangzhuo());
  // Expectation going down keeps the streak, while the rise just below breaks it and takes its
  // tag. The sums fit hides that lower expectation by 2 each: 6, 4, 2, then 1, 3 and 9.
  f.state.ledgers().add_cangzhuo_expectation(-1);
  EXPECT_EQ(f.ledger("cangzhuo_ledger")["streak"], 2);
  f.state.ledgers().add_cangzhuo_expectation(2);
  EXPECT_FALSE(f.tag("锋芒渐隐"));
  EXPECT_EQ(f.ledger("cangzhuo_ledger")["streak"], 0);
  f.state.ledgers().add_cangzhuo_expectation(6);  // 9
  EXPECT_TRUE(f.tag("众望所归"));
  f.state.ledgers().close_origin_realm_ledgers();
  // The halving rounds down, 9 to 4, and the marker for high expectation has to go in the same
  // step.
  EXPECT_EQ(f.ledger("cangzhuo_ledger")["expectation"], 4);
  EXPECT_FALSE(f.tag("众望所归"));
  EXPECT_TRUE(f.state.ledgers().try_cangzhuo());  // a new realm's hides
}

TEST(ClanLedger, DebtStainEdictsRansomAndSevering) {
  LedgerLife f;
  f.begin("clan_branch");
  f.state.ledgers().add_clan_favor(3);
  f.state.ledgers().add_clan_favor(2);
  EXPECT_TRUE(f.tag("族债未偿"));
  f.state.ledgers().do_clan_edict(1);
  EXPECT_FALSE(f.tag("族债未偿"));
  // Offering more than is owed succeeds and stops at 0. With nothing owed the next ransom is
  // refused.
  EXPECT_TRUE(f.state.ledgers().ransom_clan_debt(10));
  EXPECT_EQ(f.ledger("clan_ledger")["debt"], 0);
  EXPECT_FALSE(f.state.ledgers().ransom_clan_debt(1));
  f.state.ledgers().do_clan_edict();
  f.state.ledgers().do_clan_edict();
  // The tag is checked after the third edict, the one that cleared the debt marker included.
  EXPECT_TRUE(f.tag("族中砥柱"));
  f.state.ledgers().add_clan_favor(6);
  f.state.ledgers().sever_clan_ties();
  EXPECT_TRUE(f.tag("断籍之人"));
  EXPECT_TRUE(f.tag("族债未偿"));
  // Severing wipes the debt but leaves its marker on the character, so from here on the tag no
  // longer tells whether anything is owed.
  EXPECT_EQ(f.ledger("clan_ledger")["debt"], 0);
  // From here the ledger is frozen: favor, edicts, ransom and even the realm close must leave it
  // as it is.
  const Json frozen = f.ledger("clan_ledger");
  f.state.ledgers().add_clan_favor(2);
  f.state.ledgers().do_clan_edict();
  EXPECT_FALSE(f.state.ledgers().ransom_clan_debt(1));
  f.state.ledgers().close_origin_realm_ledgers();
  EXPECT_EQ(f.ledger("clan_ledger"), frozen);
  EXPECT_TRUE(f.tag("族债未偿"));
}

// --- black market, last stand, dividend

TEST(BlackMarketLedger, DealsStainsAndTheRealmClose) {
  LedgerLife f;
  f.begin("exile_people");
  for (int i = 1; i <= 5; ++i) {
    f.state.ledgers().add_black_market_deal(1);
    // Regular-customer standing comes with the fourth deal and stays at the fifth.
    EXPECT_EQ(f.tag("黑市老客"), i >= 4) << i;
  }
  EXPECT_TRUE(f.tag("黑市污点"));
  f.state.ledgers().close_origin_realm_ledgers();  // deals this realm: no fade
  EXPECT_EQ(f.ledger("black_market_ledger")["stains"], 5);
  // No deal was made since the last close, so one stain fades. At 4 the marker still holds; after
  // relief to 2 it is gone.
  f.state.ledgers().close_origin_realm_ledgers();
  EXPECT_EQ(f.ledger("black_market_ledger")["stains"], 4);
  EXPECT_TRUE(f.tag("黑市污点"));
  f.state.ledgers().relieve_stains(2);
  EXPECT_FALSE(f.tag("黑市污点"));
  EXPECT_EQ(f.state.black_market_stains(), 2);
  f.updates = 0;
  // A deal that leaves no stain is still a deal and sends the signal, unlike adding zero herbs.
  f.state.ledgers().add_black_market_deal(0);
  EXPECT_EQ(f.updates, 1);
  EXPECT_EQ(f.state.black_market_stains(), 2);
}

TEST(ExileLastStand, TheGhostNeedsStrugglesInThreeRealms) {
  // Two struggles held; the stand's struggle lands in the realm given.
  const struct {
    Json realms;
    bool ghost;
  } cases[] = {{Json{{"0", 2}}, false}, {Json{{"0", 1}, {"2", 1}}, true}};
  // The count of struggles is 3 in both cases; only the spread differs. With the stand in realm 1,
  // two struggles in realm 0 make two realms, while one each in 0 and 2 make three and bring the
  // ghost.
  for (const auto& c : cases) {
    for (std::uint64_t seed = 1;; ++seed) {
      // The for loop has no end condition of its own; this assertion stops the test when no seed
      // gives a stand.
      ASSERT_LT(seed, 40u);
      LedgerLife f;
      f.begin("exile_people");
      Json& ledger = f.state.get_character_ref()["black_market_ledger"];
      ledger["struggles"] = 2;
      ledger["struggle_realms"] = c.realms;
      f.state.set_realm(1);
      f.state.set_stat("fortune", 100);
      seed_global_rng(seed);
      f.state.end_game(Json{{"type", "qi_lifespan_end"}});
      if (!f.state.is_game_active()) continue;  // the draw missed
      EXPECT_EQ(f.ledger("black_market_ledger")["struggles"], 3);
      EXPECT_EQ(f.tag("活成恶鬼"), c.ghost) << c.realms.dump();
      // A demon death is never refused by the stand.
      f.state.ledgers().close_origin_realm_ledgers();
      f.state.end_game(Json{{"type", "demon_death"}});
      EXPECT_FALSE(f.state.is_game_active());
      break;
    }
  }
}

// An exile at death's door of `type` until a seed gives the last stand; the
// saved life goes to `check`. False when no seed gave one.
template <class Check>
bool with_a_last_stand(const char* type, Check check) {
  // Bounded, so a broken stand makes the helper return false instead of looping for good. The life
  // is built anew for each seed, and `check` may use it only during the call.
  for (std::uint64_t seed = 1; seed < 40; ++seed) {
    LedgerLife f;
    f.begin("exile_people");
    f.state.set_stat("fortune", 100);
    // Both stats start at 0, so the values a check reads afterwards are the stand's own doing.
    f.state.set_stat("lifespan", 0);
    f.state.set_stat("inner_demon", 0);
    // The rust token would save first: give it up.
    f.state.remove_possession("锈铁号牌");
    seed_global_rng(seed);
    f.state.end_game(Json{{"type", type}});
    if (!f.state.is_game_active()) continue;  // the 10% miss
    check(f);
    return true;
  }
  return false;
}

TEST(ExileLastStand, AViolentStandLeavesOneYearAndCostsDemon) {
  EXPECT_TRUE(with_a_last_stand("heng_death", [](LedgerLife& f) {
    EXPECT_EQ(f.stat("lifespan"), 1);
    EXPECT_EQ(f.stat("inner_demon"), 3);
    const std::string notice = f.state.take_relic_save_notice();
    // Searching with rfind from position 0 can match only at the very start, so a result of 0
    // means the notice begins with these words.
    EXPECT_EQ(notice.rfind("垂死挣扎——", 0), 0u) << notice;
    // The life's record keeps the words the player was shown.
    EXPECT_EQ(json::get_string(f.state.get_history_snapshot().back(), "content"), notice);
    // A second lethal ending in the same realm is not refused.
    f.state.end_game(Json{{"type", "heng_death"}});
    EXPECT_FALSE(f.state.is_game_active());
  })) << "no seed gave a stand";
}

// A span run out comes after a card with no danger in it: the saved life's
// line tells its own sickbed, and the record does not put it on a battlefield.
TEST(ExileLastStand, AStandAgainstTheSpanTellsItsOwnSickbed) {
  EXPECT_TRUE(with_a_last_stand("mortal_old_age", [](LedgerLife& f) {
    const std::string notice = f.state.take_relic_save_notice();
    EXPECT_NE(notice.find("垂死挣扎——"), std::string::npos) << notice;
    EXPECT_NE(notice.rfind("垂死挣扎——", 0), 0u) << "the line opens on its own occasion: " << notice;
    const Json history = f.state.get_history_snapshot();
    // Guards the back() below, which must not be called on an empty history. Inside the lambda it
    // leaves only the check, and the failure is still recorded.
    ASSERT_FALSE(history.empty());
    const std::string told = json::get_string(history.back(), "content");
    EXPECT_EQ(told.find("死人堆"), std::string::npos) << told;
    // The life's record keeps the words the player was shown.
    EXPECT_EQ(told, notice);
  })) << "no seed gave a stand";
}

// From the foundation on, the life sits out its years in a cave abode: a
// stand against the span is told there, not on the camp's kang among the
// fellow exiles. Every seed's telling is read, of a mortal and of a golden core.
TEST(ExileLastStand, AGoldenCoresStandIsToldInItsCaveAbodeNotOnTheCampsBed) {
  const std::array<std::string_view, 5> camp_words = {"炕", "同乡", "床沿", "病床", "郎中"};
  for (const std::int64_t realm : {0, 3}) {
    SCOPED_TRACE(realm);
    std::set<std::string> notices;
    bool camp_told = false;
    for (std::uint64_t seed = 1; seed < 80; ++seed) {
      LedgerLife f;
      f.begin("exile_people");
      f.state.set_realm(realm);
      f.state.set_stat("fortune", 100);
      f.state.set_stat("lifespan", 0);
      f.state.remove_possession("锈铁号牌");
      seed_global_rng(seed);
      // The wording has a generator of its own; seeding both makes each seed's draw and telling
      // repeatable.
      TextVariantRng::reseed(seed);
      f.state.end_game(Json{{"type", realm == 0 ? "mortal_old_age" : "golden_core_lifespan_end"}});
      if (!f.state.is_game_active()) continue;
      // Notice and history entry are joined so that a camp word in either one is found.
      const std::string told = f.state.take_relic_save_notice() + "\n" +
                               json::get_string(f.state.get_history_snapshot().back(), "content");
      notices.insert(told);
      for (std::string_view w : camp_words) camp_told = camp_told || told.find(w) != std::string::npos;
    }
    // Keeps the word check from passing on too small a sample: a set holds each telling once, so
    // at least three different ones must have turned up.
    EXPECT_GE(notices.size(), 3u) << "too few tellings were read";
    // The mortal run is the counterproof: there the words must turn up at least once, which shows
    // that the list can match at all, and in realm 3 they must not.
    EXPECT_EQ(camp_told, realm == 0);
  }
}

// The stand refuses a death, not an ending the player chose on a card (割据苟存
// lives out its years): over the same draws a chosen end always stands, the
// same end come as a death is refused at least once, and a demon death never.
TEST(ExileLastStand, AChosenEndingStandsWhereTheSameDeathIsRefused) {
  const struct {
    Json effect;
    bool ever_saved;
  } cases[] = {
      {Json{{"type", "forced_ending"}, {"ending", "spirit_lifespan_end"}, {"chosen", true}}, false},
      {Json{{"type", "forced_ending"}, {"ending", "spirit_lifespan_end"}}, true},
      {Json{{"type", "forced_ending"}, {"ending", "heng_death"}}, true},
      {Json{{"type", "forced_ending"}, {"ending", "demon_death"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect.dump());
    bool saved = false;
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
      LedgerLife f;
      f.begin("exile_people");
      f.state.set_realm(5);
      f.state.set_stat("fortune", 100);
      f.state.remove_possession("锈铁号牌");
      seed_global_rng(seed);
      // The tag stands after the ending in the list, so its presence shows whether the effects
      // following the ending were still applied.
      const Json outcome = f.state.apply_v19_effects(Json::array({c.effect, Json{{"type", "tag_add"}, {"tag", "余年"}}}));
      if (f.state.is_game_active()) {
        saved = true;
        EXPECT_TRUE(outcome["ending"].empty());
        EXPECT_TRUE(f.tag("余年")) << "a saved life reads the rest of the list";
        EXPECT_EQ(f.ledger("black_market_ledger")["struggles"], 1);
      } else {
        EXPECT_FALSE(f.tag("余年"));
        // A life that does end must end by the type named in the effect and leave no rescue notice
        // behind.
        EXPECT_EQ(f.state.get_last_ending()["type"], c.effect["ending"]);
        EXPECT_EQ(f.state.take_relic_save_notice(), "");
      }
    }
    // For a false case a single survivor over the 39 seeds is enough to fail; a true case needs
    // just one.
    EXPECT_EQ(saved, c.ever_saved);
  }
}

TEST(SingleRootDividend, FireGainsATenthOfTheNewThresholdOncePerRealm) {
  LedgerLife f;
  f.begin("clan_branch", "danlinggen", "单灵根", Json{{"talent_root", Json{{"single", {"火"}}}}});
  f.state.set_realm(1);
  const Json r = f.state.breakthroughs().apply_breakthrough_success("foundation", 0.6, false, 0.6);
  EXPECT_EQ(r["dividend_element"], "火");
  const std::int64_t t = NumericModel::get_transition_cultivation_threshold(2, true);
  // The breakthrough empties the bar, so cultivation equals the dividend alone. The threshold used
  // is that of realm 2, the one just entered, and a very small one would still give 1: 4 * 0.1
  // rounds to 0 and is raised to 1.
  EXPECT_EQ(f.stat("cultivation"), std::max<std::int64_t>(1, round_half_away(t * 0.1)));
  EXPECT_EQ(f.record()["dividend_r2"], 1);

  // The same root stepping up with "qi" gets no dividend, shown by an empty element.
  LedgerLife q;
  q.begin("clan_branch", "danlinggen", "单灵根", Json{{"talent_root", Json{{"single", {"火"}}}}});
  EXPECT_EQ(q.state.breakthroughs().apply_breakthrough_success("qi", 0.6, false, 0.6)["dividend_element"], "");
}

}  // namespace
}  // namespace xianlu::test
