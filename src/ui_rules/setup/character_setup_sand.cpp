// Sand by rewarded ads: the watch button, the grant and failure handlers and
// the insufficient-sand dialog.
#include "core/format.h"
#include "economy/sand_economy.h"
#include "progression/meta_progression_definitions.h"
#include "platform/taptap_service.h"
#include "services/services.h"
#include "store/save_manager.h"
#include "ui_rules/setup/character_setup_session.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;

namespace {
// Sent with the ad request and compared in both signal handlers, which drop payloads that carry
// another placement.
constexpr const char* PLACEMENT = "character_setup_sand";
}

// Looks the code up by a linear search over a small fixed table. Several codes share one text on
// purpose of the table's shape: each code has its own row, so one wording can change without the
// others.
std::string CharacterSetupSession::_rewarded_ad_error_message(const std::string& code) {
  static const std::vector<std::pair<const char*, const char*>> TEXTS = {
      {"privacy_consent_required", "请先阅读并同意隐私政策。"},
      {"rewarded_ad_load_failed", "广告暂不可用，请稍后再试。"},
      {"rewarded_ad_unavailable", "广告暂不可用，请稍后再试。"},
      {"missing_rewarded_space", "广告暂不可用，请稍后再试。"},
      {"rewarded_ad_skipped", "完整观看后才能获得轮回沙。"},
      {"rewarded_ad_video_error", "广告验证未完成，请稍后再试。"},
      {"reward_rejected", "广告验证未完成，请稍后再试。"},
      {"rewarded_ad_request_pending", "广告正在加载中。"},
      {"rewarded_ad_daily_cap_reached", "今日观天机已达上限，明日再来。"},
      {"sand_storage_capped", "轮回沙已达上限，先去开局花一些。"},
      // The profile write failed, so nothing was credited.
      {"sand_grant_failed", "领取失败，请稍后再试"},
  };
  for (const auto& [known, text] : TEXTS)
    if (code == known) return text;
  // An unknown or empty code ends here, so the caller has a text to show in each case.
  return "广告暂不可用，请稍后再试。";
}

// The connected handlers capture this object, so they must be gone before it is. The destructor
// reaches them through the services, which therefore have to outlive the session.
CharacterSetupSession::~CharacterSetupSession() { disconnect_sand_ad_signals(); }

void CharacterSetupSession::connect_sand_ad_signals() {
  SaveManager& saves = _services.save_manager();
  // An id of 0 stands for "not connected". The check keeps a second call from adding a second
  // handler, which would run the grant handling twice for one signal.
  if (!_sand_granted_id) _sand_granted_id = saves.sand().sand_ad_granted.connect([this](const Json& p) { _on_sand_ad_granted(p); });
  if (!_sand_result_id) _sand_result_id = saves.sand().sand_ad_result.connect([this](const Json& p) { _on_sand_ad_failed(p); });
}

void CharacterSetupSession::disconnect_sand_ad_signals() {
  SaveManager& saves = _services.save_manager();
  if (_sand_granted_id) saves.sand().sand_ad_granted.disconnect(_sand_granted_id);
  if (_sand_result_id) saves.sand().sand_ad_result.disconnect(_sand_result_id);
  // Clearing the ids makes a repeated disconnect do nothing and lets a later connect attach the
  // handlers again.
  _sand_granted_id = _sand_result_id = 0;
}

// The first matching case wins: full storage, then the daily cap, then a running request. The two
// capped cases dim the button but leave it enabled, so a press still reaches _on_fake_ad_pressed
// and is answered with a toast. The running request is the one case that disables it.
CharacterSetupSession::FakeAdState CharacterSetupSession::_refresh_fake_ad_state() {
  SaveManager& saves = _services.save_manager();
  const Json daily = saves.sand().get_ad_sand_daily_state();
  FakeAdState s;
  if (saves.sand().is_sand_storage_capped()) {
    s.opacity = 0.55;
    s.tooltip = tfmt("轮回沙已达 %d 上限，先去开局花一些", MPD::REINCARNATION_SAND_CAP);
  } else if (json::get_bool(daily, "capped")) {
    s.opacity = 0.55;
    s.tooltip = "今日观天机已达上限，明日再来";
    s.reward = std::to_string(MPD::FAKE_AD_SAND_REWARD);
  } else if (_rewarded_ad_request_pending) {
    s.enabled = false;
    s.tooltip = "正在播放广告";
  } else {
    // The amount comes from the daily state, with the fixed reward as fallback when the field is
    // missing. Tooltip and label use the same value, so they cannot disagree.
    const std::int64_t next = json::get_int(daily, "next_watch_amount", MPD::FAKE_AD_SAND_REWARD);
    s.tooltip = tfmt("观看广告，获得 %d 轮回沙（今日余 %d 次）", next, json::get_int(daily, "remaining"));
    s.reward = std::to_string(next);
  }
  return s;
}

void CharacterSetupSession::_notify_ad_state() {
  if (hooks.sand_changed) hooks.sand_changed();
}

// Also serves the button in the insufficient-sand dialog. Both caps are tested again here because
// the dimmed button still takes presses; these early returns leave the pending mark unset and send
// no request.
void CharacterSetupSession::_on_fake_ad_pressed() {
  if (_rewarded_ad_request_pending) return;
  SaveManager& saves = _services.save_manager();
  if (saves.sand().is_sand_storage_capped()) {
    if (hooks.toast) hooks.toast(tfmt("轮回沙已达 %d 上限，先去开局花一些", MPD::REINCARNATION_SAND_CAP));
    return;
  }
  if (json::get_bool(saves.sand().get_ad_sand_daily_state(), "capped")) {
    if (hooks.toast) hooks.toast("今日观天机已达上限，明日再来");
    return;
  }
  // Set before the request, since a handler can run inside request_sand_ad and clear the mark.
  // Setting it afterwards would leave the button disabled after the answer had already come.
  _rewarded_ad_request_pending = true;
  _notify_ad_state();
  // Tracked before the outcome is known, so the event counts requests, including those refused
  // just below.
  _services.taptap_service().track_event(
      "rewarded_ad_requested",
      Json{{"placement", PLACEMENT}, {"reward_type", "reincarnation_sand"}, {"reward_amount", MPD::FAKE_AD_SAND_REWARD}});
  const Json result = saves.sand().request_sand_ad(PLACEMENT);
  // A refusal the failure handler reported has cleared the mark already.
  if (!json::get_bool(result, "ok") && _rewarded_ad_request_pending) {
    // Reached when the refusal came back as a return value and no handler has dealt with it, so
    // the player gets one message rather than two.
    _rewarded_ad_request_pending = false;
    _report_ad_error(_rewarded_ad_error_message(json::get_string(result, "code")));
    _notify_ad_state();
  }
}

void CharacterSetupSession::_on_insufficient_ad_pressed() { _on_fake_ad_pressed(); }

// Does not ask for the pending mark, so a grant that arrives without one still updates the profile
// copy and the dialog.
void CharacterSetupSession::_on_sand_ad_granted(const Json& payload) {
  if (json::get_string(payload, "placement") != PLACEMENT) return;
  _rewarded_ad_request_pending = false;
  SaveManager& saves = _services.save_manager();
  if (ad_no_play) {
    // The capped toast names the amount really credited, taken from the payload, which can be less
    // than a full reward when the storage fills up.
    if (json::get_bool(payload, "capped")) {
      if (hooks.toast)
        hooks.toast(tfmt("轮回沙已达 %d 上限，本次入账 %d 后封顶", MPD::REINCARNATION_SAND_CAP,
                         json::get_int(payload, "granted")));
    } else if (hooks.toast) {
      const Json daily = saves.sand().get_ad_sand_daily_state();
      hooks.toast(tfmt("广告通道检修中，本轮轮回沙已照常发放（今日 %d/%d）", json::get_int(daily, "count"),
                       json::get_int(daily, "cap")));
    }
  } else if (!_insufficient.open) {
    // Skipped while the dialog is open, because the dialog itself changes: it closes, or its hint
    // shows the new shortfall.
    _show_setup_feedback(tfmt("观天机所得：+%d 轮回沙", json::get_int(payload, "granted", MPD::FAKE_AD_SAND_REWARD)));
  }
  // Read again before the pending selection is finished, so the listeners and the follow-up run
  // with the profile as it is after the grant.
  _meta_progression = saves.profile_store().get_meta_progression_profile();
  _notify_ad_state();
  _finish_pending_insufficient_selection();
}

void CharacterSetupSession::_on_sand_ad_failed(const Json& payload) {
  if (json::get_string(payload, "placement") != PLACEMENT) return;
  const std::string code = json::get_string(payload, "code");
  // A closed ad clears the mark without a message.
  if (code == "rewarded_ad_closed") {
    _rewarded_ad_request_pending = false;
  } else if (code == "sand_grant_failed") {
    // Reported even when no request is marked as pending, unlike the codes handled by the next
    // branch.
    _rewarded_ad_request_pending = false;
    _report_ad_error(_rewarded_ad_error_message(code));
  } else if (_rewarded_ad_request_pending) {
    _rewarded_ad_request_pending = false;
    _report_ad_error(_rewarded_ad_error_message(code));
  } else {
    // With no request pending, the failure has been handled or was never this session's, so
    // neither a message nor a refresh follows.
    return;
  }
  _notify_ad_state();
}

// While the dialog is open the message replaces its hint; otherwise it goes out as setup feedback.
void CharacterSetupSession::_report_ad_error(const std::string& message) {
  if (_insufficient.open) {
    _update_insufficient_sand_hint(message);
    if (hooks.insufficient_changed) hooks.insufficient_changed();
  } else {
    _show_setup_feedback(message);
  }
}

void CharacterSetupSession::_show_insufficient_sand_dialog(std::function<void()> follow_up, std::int64_t cost) {
  // Clears whatever an earlier dialog held, including its follow-up. The new follow-up is a
  // by-value parameter, so this does not touch it.
  _close_insufficient_sand_dialog();
  const bool capped = json::get_bool(_services.save_manager().sand().get_ad_sand_daily_state(), "capped");
  _insufficient.open = true;
  _insufficient.cost = cost;
  _insufficient_follow_up = std::move(follow_up);
  _insufficient.watch_enabled = !capped;
  _insufficient.watch_label = capped ? "今日已满" : "观天机";
  // Must come after the cost and the follow-up are stored, since the hint is worked out from both.
  _update_insufficient_sand_hint();
  if (hooks.insufficient_sand) hooks.insufficient_sand(cost);
  if (hooks.insufficient_changed) hooks.insufficient_changed();
}

void CharacterSetupSession::_update_insufficient_sand_hint(const std::string& message) {
  if (!message.empty()) {
    _insufficient.hint = message;
    return;
  }
  const Json daily = _services.save_manager().sand().get_ad_sand_daily_state();
  const std::int64_t cost = _insufficient.cost;
  // Never below zero: a cost of 50 against a balance of 30 gives 20, and against a balance of 60
  // gives 0.
  const std::int64_t shortfall = std::max<std::int64_t>(0, cost - sand_balance());
  // Whether a follow-up exists picks the wording: one for a single selection to resume, one for
  // the whole set of picks, as when the enter flow passes none.
  const bool follow = static_cast<bool>(_insufficient_follow_up);
  if (json::get_bool(daily, "capped")) {
    _insufficient.hint = follow ? tfmt("还差 %d 轮回沙，今日观天机已满，明日再来。", shortfall)
                                : tfmt("启用这些配置要 %d 轮回沙，今日观天机已满，明日再来。", cost);
  } else {
    _insufficient.hint = follow ? tfmt("还差 %d 轮回沙，观天机一次可得 %d，今日余 %d 次。", shortfall,
                                       json::get_int(daily, "next_watch_amount"), json::get_int(daily, "remaining"))
                                : tfmt("启用这些配置要 %d 轮回沙，还差 %d。", cost, shortfall);
  }
}

void CharacterSetupSession::_finish_pending_insufficient_selection() {
  if (!_insufficient.open) return;
  if (sand_balance() >= _insufficient.cost) {
    // Taken out first because closing the dialog clears the member. It runs after the close, so a
    // follow-up that opens a new dialog does not have it closed again. Without a follow-up the
    // dialog just closes, and the player presses enter once more.
    std::function<void()> follow_up = std::move(_insufficient_follow_up);
    _close_insufficient_sand_dialog();
    if (follow_up) follow_up();
    return;
  }
  // Still short, so the dialog stays open with a new hint: at cost 50, a balance that rose from 30
  // to 40 now reads 10 missing.
  _update_insufficient_sand_hint();
  if (hooks.insufficient_changed) hooks.insufficient_changed();
}

void CharacterSetupSession::_close_insufficient_sand_dialog() {
  // Remembered before the reset, so closing a dialog that was not open does not call the hook.
  const bool was_open = _insufficient.open;
  _insufficient = InsufficientDialog{};
  _insufficient_follow_up = nullptr;
  if (was_open && hooks.insufficient_changed) hooks.insufficient_changed();
}

}  // namespace xianlu
