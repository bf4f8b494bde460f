#pragma once
// BreakthroughEvent: builds the card on which the player decides how to try
// the next realm gate (postures, last stand, resolve burn, delay; or the
// wanderer's stay-or-return card), and hands out the gate's texts. Static
// operations over one content file, read once per process.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/json.h"
#include "state/breakthrough_origin_view.h"

namespace xianlu {

class GameState;

class BreakthroughEvent {
 public:
  static constexpr const char* CONTENT_PATH = "assets/data/v19/breakthrough.json";
  static constexpr const char* DEFAULT_ID = "event:v19.breakthrough";
  static constexpr std::string_view DEFAULT_TITLE = "突破之关";
  static constexpr std::string_view DEFAULT_CONFIRM_TEXT = "你打定主意，就此冲关。";
  static constexpr std::string_view DEFAULT_ROLL_TEXT = "你凝神定气，开始冲关。";
  static constexpr std::string_view DEFAULT_SUCCESS_TEXT = "关口洞开，你突破了。";
  static constexpr std::string_view DEFAULT_FAILURE_TEXT = "突破失败，灵气回落。";
  static constexpr std::string_view DEFAULT_DELAY_LABEL = "暂不冲关，再修机缘（心魔+1）";
  static constexpr std::string_view DEFAULT_DELAY_RESULT =
      "你按下了冲关的念头，决意再攒些机缘。只是这一口气压在心头，久了便成执念——好在下一回，底气会足一些。";
  static constexpr std::string_view DEFAULT_BURN_LABEL = "燃寿冲关，以命搏道";
  static constexpr std::string_view DEFAULT_BURN_SUCCESS = "你赢了。";
  static constexpr std::string_view DEFAULT_BURN_FAILURE = "你输了。";
  static constexpr std::string_view BURN_HINT = "焚 %d 年寿元换把握 +%d%%，败则灯枯；不保品质";
  static constexpr std::string_view RESOLVE_LABEL = "焚志冲关：把这口气烧了";
  static constexpr std::string_view RESOLVE_SUCCESS =
      "半生咽下的委屈，一口气烧成了风。那风托着你，硬生生撞过了关口。";
  static constexpr std::string_view RESOLVE_FAILURE =
      "那口气烧尽了，关口却纹丝不动。你头一回觉得，胸中空空荡荡，什么也不剩。";
  static constexpr std::string_view RESOLVE_HINT = "焚 %d 点志气（现积 %d）换把握 +%d%%，成败都收不回；不保品质";
  static constexpr std::string_view DEMON_WARNING_LINE =
      "心魔深种，心弦绷得极紧——此番冲关，无论成败，都难全身而退。";
  static constexpr std::int64_t DEMON_WARNING_LINE_AT = 30;
  static constexpr std::int64_t FAILURE_LIFESPAN_PREVIEW_THRESHOLD = 15;
  static constexpr std::string_view FAILURE_LIFESPAN_PREVIEW_TEXT = "败则寿元大损";
  static constexpr std::string_view THUNDER_TAG = "雷破万障";
  static constexpr double THUNDER_BONUS = 0.05;
  static constexpr double RATE_FLOOR = 0.05;

  // The wanderer's card.
  static constexpr std::string_view XU_TALENT_ID = "xulinggen";
  static constexpr std::string_view XU_TITLE = "去留之问";
  static constexpr std::string_view XU_FELLOW_TAG = "同乡来客";
  // Recorded when the fellow stops coming (sent word, or gone without a word).
  static constexpr std::string_view XU_FELLOW_GONE_TAG = "同乡不再来";
  static constexpr std::string_view XU_RETURN_LABEL = "兴尽，遂返";
  static constexpr std::string_view XU_RETURN_TIER_LABEL = "兴尽，遂返·%s";
  static constexpr std::string_view XU_RETURN_CONFIRM = "兴尽而返。";
  static constexpr std::string_view XU_RETURN_FAILURE = "……";
  static constexpr std::string_view XU_DELAY_LABEL = "兴未尽，再游三载（心魔+1）";
  static constexpr std::string_view XU_RETURN_RESULT =
      "你只朝归路退了一步，身后的关口便悄然合拢。这一境走过一遭，便算走过了。";
  static const std::array<std::string_view, 3> XU_LEADS;
  static const std::array<std::string_view, 6> XU_DELAY_RESULTS;
  static const std::array<std::pair<std::string_view, std::string_view>, 4> XU_GATE_TEXT;
  static const std::array<std::string_view, 5> XU_ADVICE;
  static const std::array<std::pair<std::string_view, std::string_view>, 9> XU_TIER_EVAL;
  // Lines a carried quality tag adds when it moves this gate's odds.
  static const std::array<std::pair<std::string_view, std::string_view>, 6> CARRY_HINTS;

  // The target's record as the file holds it (read once a process), or {} when it does not.
  static const Json& get_breakthrough_target(std::string_view target_id);
  // The target's text under `key`, or one of its tellings under `<key>_variants`
  // when it has some, so a gate met in most lives does not always read the same.
  static std::string told_text(const Json& target, std::string_view key, std::string_view fallback);
  // The card for the target, or {} when the file does not hold it. `opening`,
  // when given, stands for the words of the attempt: a card back with no
  // failure since it was last shown tells the return, not the last try again.
  static Json build_choice_event(const GameState& game, std::string_view target_id,
                                 const Json& assists = Json::array(), bool last_stand_prompted = false,
                                 bool can_delay = false, const Json& assist_names = Json::object(),
                                 std::int64_t failures = 0, const Json& assist_variants = Json::object(),
                                 double delay_bonus = 0.0, std::string_view opening = {});
  // "助力 +n%" with the note that the attempt spends it.
  static std::string assist_chip_text(const Json& assists, const Json& assist_variants, std::string_view target_id,
                                      double assist_display);
  // Whether the target can hold assists (the four gates from foundation on).
  // The words of the gate's next delay, the gate's lines in turn; empty when it has none.
  static std::string delay_result(std::string_view target_id, std::int64_t delays);
  // Why the card comes back with no failure since it was last shown (the gate
  // record's RETURN_BY), at the count of failures RETURN_AT: put off, or a
  // failure taken over by the mystic root's resonance.
  static constexpr const char* RETURN_BY = "return_by";
  static constexpr const char* RETURN_AT = "return_at_failures";
  static constexpr std::string_view RETURN_BY_DELAY = "delay";
  static constexpr std::string_view RETURN_BY_RESONANCE = "resonance";
  // The resonance's saves at this gate (at most two), counted in the record.
  static constexpr const char* RESONANCE_COUNT = "resonance_count";
  // The words of the return the gate record holds at `failures`: the target's
  // lines for it in turn, by the delays or the resonance's saves made at the
  // gate; empty when none.
  static std::string return_text(std::string_view target_id, const Json& record, std::int64_t failures);
  static bool is_assist_target(std::string_view target_id);
  // Forgets the content file. For tests.
  static void reset_for_tests();

 private:
  static const Json& targets();
  static Json build_wanderer_card(const GameState& game, std::string_view target_id, const Json& target,
                                  const Json& assists, const Json& assist_variants);
};

}  // namespace xianlu
