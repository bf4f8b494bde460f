// OriginLedgers: the exile's black-market ledger and last stand against death,
// and the single-root dividend a breakthrough pays.

#include <algorithm>
#include <array>
#include <string_view>

#include "core/format.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "data/talent_definitions.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Keeps the exile's count of deals and stains, lets such a life survive a death by a fortune roll,
// and pays a root-based gain on entering a realm. The stain methods work on one ledger and hold a
// tag in step with the stain threshold as they raise or lower it. Each realm end resets the
// per-realm counts, among them the struggle count that the last stand checks against its limit.
// The dividend stands apart from the ledgers: it is keyed by talent and remembers its payments as
// flags on the character record.
constexpr std::string_view BLACK_MARKET_STAIN_MARK = "黑市污点";

// Matches the ending by its tail, so any prefix before "lifespan_end" counts, plus two fixed
// names. The size test must come first: for a shorter type the unsigned subtraction would wrap and
// compare would throw.
bool is_lifespan_death_type(const std::string& type) {
  constexpr std::string_view suffix = "lifespan_end";
  const bool ends = type.size() >= suffix.size() &&
                    type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0;
  return ends || type == "natural_death" || type == "mortal_old_age";
}

}  // namespace

// --- deals and stains

void OriginLedgers::add_black_market_deal(std::int64_t stain_cost) {
  // The total is copied out so the ledger reference can end with the block; the counter and tag
  // calls that follow may touch the record it points into.
  std::int64_t deals = 0;
  {
    Json& ledger = _black_market_ledger_mut();
    if (ledger.empty()) return;
    deals = json::get_int(ledger, "deals_total") + 1;
    ledger["deals_total"] = deals;
    ledger["realm_deals"] = json::get_int(ledger, "realm_deals") + 1;
  }
  _game.record_dao_counter("blackmarket.deal");
  // Tested as "four or more" rather than "exactly four", so a life that has lost the tag gets it
  // back at its next deal.
  if (deals >= 4 && !_game.has_tag("黑市老客")) _game.add_tag("黑市老客", "ming");
  // add_stain emits the update itself, so a direct emit is needed just for a deal that costs no
  // stain.
  if (stain_cost > 0)
    add_stain(stain_cost);
  else
    _game.character_updated.emit();
}

// Crossing or standing above the threshold adds the mark once. With a threshold of 3, going from 2
// to 3 brings it, and going on to 4 changes the number alone.
void OriginLedgers::add_stain(std::int64_t n) {
  if (n <= 0) return;
  Json& ledger = _black_market_ledger_mut();
  if (ledger.empty()) return;
  const std::int64_t stains = json::get_int(ledger, "stains") + n;
  ledger["stains"] = stains;
  if (stains >= NumericModel::get_origin_black_market_stain_threshold() && !_game.has_tag(BLACK_MARKET_STAIN_MARK))
    _game.add_tag(BLACK_MARKET_STAIN_MARK, "suo");
  _game.character_updated.emit();
}

// Mirror of add_stain: the count stops at 0, and the mark goes as soon as the count is below the
// threshold. Relieving 5 from 3 stains leaves 0, not -2.
void OriginLedgers::relieve_stains(std::int64_t n) {
  if (n <= 0) return;
  Json& ledger = _black_market_ledger_mut();
  if (ledger.empty()) return;
  const std::int64_t stains = std::max<std::int64_t>(0, json::get_int(ledger, "stains") - n);
  ledger["stains"] = stains;
  if (stains < NumericModel::get_origin_black_market_stain_threshold() && _game.has_tag(BLACK_MARKET_STAIN_MARK))
    _game.remove_tag(BLACK_MARKET_STAIN_MARK);
  _game.character_updated.emit();
}

void OriginLedgers::clear_black_market_stains() {
  Json& ledger = _black_market_ledger_mut();
  if (ledger.empty()) return;
  ledger["stains"] = 0;
  if (_game.has_tag(BLACK_MARKET_STAIN_MARK)) _game.remove_tag(BLACK_MARKET_STAIN_MARK);
  _game.character_updated.emit();
}

// Counts the cleansing alone; the stains are lowered by separate calls.
void OriginLedgers::record_cleanse() {
  Json& ledger = _black_market_ledger_mut();
  if (ledger.empty()) return;
  ledger["cleansed_total"] = json::get_int(ledger, "cleansed_total") + 1;
  _game.character_updated.emit();
}

std::int64_t OriginLedgers::black_market_stains() const {
  return json::get_int(origin_ledger_ref("black_market_ledger"), "stains");
}

void OriginLedgers::_close_black_market_ledger_on_realm_end() {
  Json& ledger = _black_market_ledger_mut();
  const std::int64_t stains = json::get_int(ledger, "stains");
  // A realm passed without a deal wears off one stain, so 3 become 2. This must read realm_deals
  // before the reset below, or every realm would look free of deals.
  if (json::get_int(ledger, "realm_deals") == 0 && stains > 0) ledger["stains"] = stains - 1;
  ledger["realm_deals"] = 0;
  ledger["realm_struggles"] = 0;
  // The stain mark stays until a cleansing takes the stains below the line.
  _game.character_updated.emit();
}

// --- the last stand

bool OriginLedgers::_try_exile_last_stand(const Json& ending) {
  if (_game.get_origin_id() != "exile_people" || !_game._game_active) return false;
  if (json::get_int(origin_ledger_ref("black_market_ledger"), "realm_struggles") >=
      NumericModel::get_origin_exile_last_stand_per_realm())
    return false;
  const std::string type = json::get_string(ending, "type");
  const bool violent = type == "heng_death" || type == "pursuit_death";
  if (!violent && !is_lifespan_death_type(type)) return false;
  // Fortune sets the odds through the hard event check, capped at 0.9 so that no amount of luck
  // makes survival certain.
  const double rate =
      std::min(NumericModel::get_event_check_rate(static_cast<double>(_game.get_stat("fortune")), "hard"), 0.9);
  if (global_rng().real() >= rate) return false;

  // Reached after a won roll, so a failed attempt is not registered here.
  _game._register_exile_struggle(true);
  if (violent) {
    // A violent death needs no more than a year left to live on with, while a span that has run
    // out is extended by 2.
    _game._keep_lifespan_at_least_one();
  } else {
    _game.add_stat("lifespan", 2);
  }
  const std::int64_t cost = NumericModel::get_origin_exile_last_stand_demon_cost();
  if (cost > 0) _game.add_stat("inner_demon", cost);
  // From the foundation on the life sits out its years in a cave abode, not
  // on a camp bed among its fellow exiles.
  const bool secluded = _game.get_realm_index() >= 2;
  // Most exile lives pull this off at least once, so the line has several tellings.
  static constexpr std::array<std::string_view, 4> last_stand_notices = {
      "垂死挣扎——你从死人堆里又挣回了一口气。", "垂死挣扎——阎王殿的门槛就在脚下，你硬是没有跨过去。",
      "垂死挣扎——矿场里熬出来的那口硬气，又把你从鬼门关前拖了回来。",
      "垂死挣扎——眼前黑了又亮，你咬着牙，硬是没把最后一口气吐出去。"};
  // A span run out comes in the quiet years after a card that had no danger
  // in it: the line tells its own sickbed rather than reading as that card's.
  static constexpr std::array<std::string_view, 4> last_stand_sickbed_notices = {
      "这几年里一场大病把你按在了炕上，郎中都摇了头。垂死挣扎——矿场里熬出来的那口硬气，又把你从鬼门关前拖了回来。",
      "寿数像是到了头，你一连几天水米不进。垂死挣扎——眼前一阵阵发黑，你咬紧牙关，死活不肯咽下那口气。",
      "那一冬你病得只剩一口气，同乡连草席都备下了。垂死挣扎——阎王殿的门槛就在脚下，你硬是没有跨过去。",
      "油尽灯枯的那几日，你连自己的名字都记不起来了。垂死挣扎——你攥着床沿，又熬过了这一关。"};
  static constexpr std::array<std::string_view, 4> last_stand_seclusion_notices = {
      "这几年里寿元眼看着见了底，丹药吃下去也压不住那股衰气。垂死挣扎——矿场里熬出来的那口硬气，又把你从鬼门关前拖了回来。",
      "寿数像是到了头，你在洞府里枯坐了几天，连真气都提不起来。垂死挣扎——你眼前明了又暗，牙关咬得咯咯作响，那口气到底没有散。",
      "那一冬你在洞府里只剩一口气，洞外的人都以为你要坐化了。垂死挣扎——阎王殿的门槛就在脚下，你硬是没有跨过去。",
      "油尽灯枯的那几日，你连自己的名字都记不起来了。垂死挣扎——你攥着蒲团的边，又熬过了这一关。"};
  // The violent telling takes precedence over the realm: a cultivator in seclusion who is killed
  // still gets the general lines, not the cave ones.
  const auto& notices = violent ? last_stand_notices
                                : secluded ? last_stand_seclusion_notices : last_stand_sickbed_notices;
  std::string notice(notices[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(notices.size())))]);
  // The history keeps the words the player was shown.
  _game.add_history_entry(Json{
      {"age", _game.get_age()},
      {"content", notice},
      {"chips", Json::array({Json{
                    {"kind", "stat"}, {"text", tfmt("心魔 +%d", cost)}, {"stat", "inner_demon"}, {"delta", cost}}})},
      {"hide_year", false},
      {"death_save", true}});
  // Moved last, since the history entry above still had to copy the text.
  _game._relic_save_notice = std::move(notice);
  _game.character_updated.emit();
  return true;
}

// --- the single-root dividend

std::string OriginLedgers::_apply_single_root_dividend(std::int64_t target_realm) {
  if (_game.get_talent_id() != TalentDefinitions::TALENT_DANLINGGEN || target_realm < 2) return "";
  const std::vector<std::string> elements = _game.get_talent_root_elements();
  if (elements.empty()) return "";
  const std::string flag = tfmt("dividend_r%d", target_realm);
  // The flag is keyed by realm, such as "dividend_r3", and set before the payment, so a second
  // call for realm 3 stops here while realm 4 can still pay.
  if (json::get_int(_game._character, flag) > 0) return "";
  _game._character[flag] = 1;
  _game.record_dao_counter(tfmt("single.dividend.r%d", target_realm));
  _game.record_dao_counter("single.dividend");
  // With several elements listed, the first alone decides the gain.
  const std::string& element = elements.front();
  _game.record_meta_counter("single.dividend." + element);

  if (element == "金") {
    _game.add_stat("combat_power", NumericModel::SINGLE_DIVIDEND_COMBAT);
  } else if (element == "木") {
    const double life = static_cast<double>(_game.get_stat("lifespan"));
    // The gain is a share of the years now left, rounded, and at least 1 so a short lifespan still
    // gets something.
    _game.add_stat("lifespan", std::max<std::int64_t>(
                                   1, round_half_away(life * NumericModel::SINGLE_DIVIDEND_LIFESPAN_REFILL_RATIO)));
  } else if (element == "水") {
    _game.add_stat("inner_demon", -NumericModel::SINGLE_DIVIDEND_INNER_DEMON);
  } else if (element == "火") {
    // The cultivation gain scales with the threshold of the realm being entered, so later realms
    // pay according to their own demands.
    const double t = static_cast<double>(NumericModel::get_transition_cultivation_threshold(target_realm, true));
    _game.add_stat("cultivation",
                   std::max<std::int64_t>(1, round_half_away(t * NumericModel::SINGLE_DIVIDEND_THRESHOLD_RATIO)));
  } else if (element == "土") {
    _game.add_stat("fortune", NumericModel::SINGLE_DIVIDEND_FORTUNE);
  }
  return element;
}

}  // namespace xianlu
