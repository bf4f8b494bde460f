#pragma once
// The about screen's rules without the toolkit: the claim and redeem answers
// as a line and its colour, the version line, the hidden tap entry of the
// grant popup, and the title's question about its about entry.

#include <cstdint>
#include <optional>
#include <string>

#include "core/json.h"
#include "ui_rules/kit/ui_colour.h"

namespace xianlu {

class SaveManager;

namespace AboutRules {

inline constexpr int REDEEM_TAP_COUNT = 5;
inline constexpr double QQ_COPY_FEEDBACK_SECONDS = 1.4;
inline constexpr const char* QQ_COPIED_TEXT = "已复制群号";
inline constexpr const char* DIAGNOSTICS_COPIED_TEXT = "已复制诊断信息";
inline constexpr const char* CLAIM_OPEN_LABEL = "领取";
inline constexpr const char* CLAIM_DONE_LABEL = "轮回沙已领取";
inline constexpr const char* CLAIM_FEEDBACK_BALANCE = "已存入轮回沙 %d，当前余额 %d";
inline constexpr const char* CLAIM_FEEDBACK_CAPPED = "轮回沙已达 %d 上限，沙有去处后再来领取";
inline constexpr const char* CLAIM_FEEDBACK_FAILED = "领取失败，请稍后再试";
inline constexpr const char* LOGIN_FIRST_TEXT = "请先登录 TapTap 后再兑换";
inline constexpr const char* GRANT_SYNC_NOTE = "登录 TapTap 且开启云存档时，会自动同步到云端。";

Rgba gold();
Rgba error_colour();

// A result line: its text and whether it reads in gold (else the error colour).
struct Feedback {
  std::string text;
  bool gold = false;
  Rgba colour() const { return gold ? AboutRules::gold() : error_colour(); }
  bool operator==(const Feedback&) const = default;
};

// The line a one-time claim answer shows, given the balance held after it;
// nothing when the line should stay as it was.
std::optional<Feedback> claim_feedback(const Json& result, std::int64_t balance_after);
// Whether a claim answer used the claim up (sand was granted).
bool claim_used_up(const Json& result);
// The sand popup's answer line.
Feedback sand_redeem_feedback(const Json& result);
// The grant popup's answer line (two lines on success).
Feedback grant_redeem_feedback(const Json& result);
// The community group number of the build's setting, digits only.
std::string qq_group_number();
std::string qq_group_number_from(const std::string& setting);
// "版本 v%s".
std::string version_line(const std::string& display_version);

// Taps on the version line; the fifth (with the switch on) opens the grant popup.
class VersionTapCounter {
 public:
  // True when this tap opens the popup.
  bool tap(bool grant_enabled, bool popup_open);
  int count() const { return _count; }

 private:
  int _count = 0;
};

// Whether the title's about entry carries a red dot: unread release notes.
bool about_entry_has_red_dot(SaveManager& saves);

}  // namespace AboutRules
}  // namespace xianlu
