/*
 * Maps the answers of sand claims and code redemptions to player-facing lines, looking at the
 * reason string only when ok is not set. Both redeem functions share one table of reasons, while
 * the one-time claim has its own mapping, which may yield no line at all. The free functions keep
 * no state; the tap counter is what remembers something between calls.
 */
#include "ui_rules/about/about_rules.h"

#include "core/format.h"
#include "progression/meta_progression_definitions.h"
#include "ui_rules/about/changelog.h"

namespace xianlu::AboutRules {

Rgba gold() { return Rgba{0.941176, 0.835294, 0.54902, 1.0}; }
Rgba error_colour() { return Rgba{0.909804, 0.647059, 0.596078, 1.0}; }

std::optional<Feedback> claim_feedback(const Json& result, std::int64_t balance_after) {
  if (!result.is_object()) return std::nullopt;
  if (json::get_bool(result, "ok")) {
    // "capped" also marks a claim the cap only trimmed; nothing granted is the cap's refusal.
    if (json::get_bool(result, "capped") && json::get_int(result, "granted") <= 0)
      return Feedback{tfmt(CLAIM_FEEDBACK_CAPPED, MetaProgressionDefinitions::REINCARNATION_SAND_CAP), false};
    // A claim that was trimmed but still granted something lands here: capped with granted 40 is a
    // success and reports 40.
    return Feedback{tfmt(CLAIM_FEEDBACK_BALANCE, json::get_int(result, "granted"), balance_after), true};
  }
  // Among refusals only a failed save gets a line; other reasons end in nullopt, as a non-object
  // answer does.
  if (json::get_string(result, "reason") == "save_failed") return Feedback{CLAIM_FEEDBACK_FAILED, false};
  return std::nullopt;
}

namespace {

// The grant flag admits the two reasons worded for grant codes. With it false those strings fall
// through to the general retry line, like an unknown or empty reason.
std::string failure_text(const std::string& reason, bool grant) {
  if (reason == "bad_code") return "兑换码无效，请核对后重试";
  if (reason == "already_redeemed") return "该兑换码已在本档使用过";
  if (reason == "save_failed") return "保存失败，请稍后再试";
  if (grant && reason == "expired") return "兑换码已过有效期";
  if (grant && reason == "nothing_to_grant") return "没有需要恢复的道痕";
  return "兑换失败，请稍后再试";
}

}  // namespace

Feedback sand_redeem_feedback(const Json& result) {
  if (result.is_object() && json::get_bool(result, "ok"))
    return Feedback{tfmt("兑换成功：获得轮回沙 +%d，当前余额 %d。", json::get_int(result, "granted"),
                         json::get_int(result, "balance_after")),
                    true};
  return Feedback{failure_text(result.is_object() ? json::get_string(result, "reason") : "", false), false};
}

Feedback grant_redeem_feedback(const Json& result) {
  if (result.is_object() && json::get_bool(result, "ok"))
    return Feedback{tfmt("「%s」已核销：点亮道痕 +%d（现共 %d 枚 · %d 道点）。", json::get_string(result, "label"),
                         json::get_int(result, "granted_nodes"), json::get_int(result, "total_nodes"),
                         json::get_int(result, "total_points")) +
                        "\n" + GRANT_SYNC_NOTE,
                    true};
  return Feedback{failure_text(result.is_object() ? json::get_string(result, "reason") : "", true), false};
}

std::string qq_group_number_from(const std::string& setting) {
  // Keeps ASCII digits in their order, so "12-34 5" becomes "12345" and a setting without digits
  // becomes "".
  std::string digits;
  for (char c : setting)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

std::string qq_group_number() {
#ifdef XIANLU_QQ_GROUP_NUMBER
  return qq_group_number_from(XIANLU_QQ_GROUP_NUMBER);
#else
  return "";
#endif
}

bool claim_used_up(const Json& result) {
  return result.is_object() && json::get_bool(result, "ok") && json::get_int(result, "granted") > 0;
}

std::string version_line(const std::string& display_version) { return tfmt("版本 v%s", display_version); }

bool VersionTapCounter::tap(bool grant_enabled, bool popup_open) {
  // A tap with the switch off is not counted, but it does not clear earlier taps either.
  if (!grant_enabled) return false;
  if (++_count < REDEEM_TAP_COUNT) return false;
  // Reset before popup_open is considered: a fifth tap while the popup is open is spent, and five
  // more are needed for the next try.
  _count = 0;
  return !popup_open;
}

bool about_entry_has_red_dot(SaveManager& saves) { return ChangelogPopup::has_unseen_update(saves); }

}  // namespace xianlu::AboutRules
