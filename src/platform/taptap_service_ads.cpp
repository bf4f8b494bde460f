// Rewarded ads, and the thin wrappers through which cloud archives,
// leaderboards and achievements reach the bridge. Each answers at once; the
// outcome arrives later on the matching result signal.

#include <string>

#include "core/format.h"
#include "platform/taptap_service.h"

namespace xianlu {

// Checks whether a platform feature may be used right now and, if so, passes the call to the
// native bridge as an operation name plus a positional argument array. The ad request makes its
// own checks and can fall back to a simulated reward on desktop. The cloud save, leaderboard and
// achievement methods go through one helper per family, and those helpers share _wrapper_refusal,
// where an empty object means the call may go ahead. Consent is tested before any bridge call.
Json TapTapService::request_rewarded_ad(const std::string& placement, std::int64_t reward_amount) {
  // Refusals and the simulated reward reach the caller and the signal as the same object. The
  // bridge branch does not use this, so its return value reports the call and not an earned
  // reward.
  auto answer = [this](Json r) {
    rewarded_ad_result.emit(r);
    return r;
  };
  if (placement.empty())
    return answer(_make_result(false, "empty_ad_placement", "Rewarded ad placement cannot be empty."));
  if (!_privacy_consent) return answer(_privacy_required_result());
  if (_bridge_supports("request_rewarded_ad"))
    return _normalize_bridge_result(_call_bridge("request_rewarded_ad", Json::array({placement, reward_amount})),
                                    "native_rewarded_ad_called");
  if (!_native_bridge_required()) {
    // A missing section, an unknown placement or an entry that is not an object leaves an empty
    // object, so the reads below fall to their defaults.
    const Json* spaces = json::at_path(_config, {"ad", "rewarded_spaces"});
    const Json* entry = spaces ? json::find(*spaces, placement) : nullptr;
    const Json space = entry && entry->is_object() ? *entry : Json::object();
    std::int64_t amount = reward_amount;
    // A positive amount from the caller wins, then the configured one, then 15. A request of 0
    // with 30 configured pays 30; a request of -5 with nothing configured pays 15. The bridge
    // branch above passes the caller's number on unchanged.
    if (amount <= 0) amount = json::get_int(space, "reward_amount", 0);
    if (amount <= 0) amount = 15;
    std::string reward_name = json::get_string(space, "reward_name");
    if (reward_name.empty()) reward_name = "轮回沙";
    Json r = _make_result(true, "reward_verified");
    r["mock"] = true;
    r["provider"] = "desktop_mock_ad";
    r["placement"] = placement;
    r["reward_name"] = reward_name;
    r["reward_amount"] = amount;
    return answer(r);
  }
  return answer(_make_result(false, "rewarded_ad_unavailable", "Rewarded ad SDK is not enabled yet."));
}

// --- wrappers

Json TapTapService::_wrapper_refusal(const char* op_name, const char* op, const char* desktop_code,
                                     const char* desktop_message, const char* missing_code,
                                     const char* missing_message) {
  // Consent comes first, so without it the bridge is not even refreshed.
  if (!_privacy_consent) return _privacy_required_result();
  _refresh_bridge();
  // Desktop without a bridge gets its own code and message. Where the native bridge is required, a
  // missing one skips this branch and is left to the method check below.
  if (!_native_bridge_required() && !is_native_bridge_available()) {
    Json r = _make_result(false, desktop_code, desktop_message);
    r["op"] = op;
    return r;
  }
  if (!_bridge_supports(op_name)) {
    // missing_message is a format string with one %s, filled with the full operation name such as
    // cloud_save_list, while op holds the short form, list.
    Json r = _make_result(false, missing_code, tfmt(missing_message, std::string(op_name)));
    r["op"] = op;
    return r;
  }
  // Empty stands for no refusal. The helpers test it with empty(), so a refusal must carry at
  // least one field.
  return Json::object();
}

Json TapTapService::_cloud_save_call(const char* op_name, const char* op, const Json& args) {
  // The feature switch is tested ahead of consent, so a disabled feature gives the same answer
  // whether or not consent was given.
  if (!is_cloud_save_feature_enabled()) {
    Json r = _make_result(false, "cloud_save_disabled_by_config", "云存档功能已关闭。");
    r["op"] = op;
    return r;
  }
  Json refusal = _wrapper_refusal(op_name, op, "cloud_save_unavailable_desktop", "云存档仅 Android 真机可用。",
                                  "cloud_save_bridge_missing", "原生桥缺少云存档方法：%s");
  if (!refusal.empty()) return refusal;
  return _normalize_bridge_result(_call_bridge(op_name, args), "cloud_save_called");
}

Json TapTapService::_leaderboard_call(const char* op_name, const char* op, const Json& args) {
  Json refusal = _wrapper_refusal(op_name, op, "leaderboard_unavailable_desktop", "排行榜仅 Android 真机可用。",
                                  "leaderboard_bridge_missing", "原生桥缺少排行榜方法：%s");
  if (!refusal.empty()) return refusal;
  return _normalize_bridge_result(_call_bridge(op_name, args), "leaderboard_called");
}

Json TapTapService::_achievement_call(const char* op_name, const char* op, const Json& args) {
  Json refusal = _wrapper_refusal(op_name, op, "achievement_unavailable_desktop", "成就仅 Android 真机可用。",
                                  "achievement_bridge_missing", "原生桥缺少成就方法：%s");
  if (!refusal.empty()) return refusal;
  return _normalize_bridge_result(_call_bridge(op_name, args), "achievement_called");
}

Json TapTapService::cloud_save_list() { return _cloud_save_call("cloud_save_list", "list", Json::array()); }

Json TapTapService::cloud_save_create(const Json& metadata, const std::string& file_path) {
  return _cloud_save_call("cloud_save_create", "create", Json::array({metadata, file_path}));
}

Json TapTapService::cloud_save_update(const std::string& archive_uuid, const Json& metadata,
                                      const std::string& file_path) {
  return _cloud_save_call("cloud_save_update", "update", Json::array({archive_uuid, metadata, file_path}));
}

Json TapTapService::cloud_save_download(const std::string& archive_uuid, const std::string& file_id,
                                        const std::string& destination_path) {
  return _cloud_save_call("cloud_save_download", "download", Json::array({archive_uuid, file_id, destination_path}));
}

Json TapTapService::cloud_save_delete(const std::string& archive_uuid) {
  return _cloud_save_call("cloud_save_delete", "delete", Json::array({archive_uuid}));
}

Json TapTapService::leaderboard_submit(const Json& scores) {
  // Anything but an array is replaced by an empty list; the bridge then receives the text [] and
  // no error is raised here.
  const Json list = scores.is_array() ? scores : Json::array();
  // The scores travel as one string of JSON text, not as a nested array: two score objects still
  // make a one-element argument list.
  return _leaderboard_call("leaderboard_submit", "submit", Json::array({list.dump()}));
}

Json TapTapService::leaderboard_my_rank(const std::string& leaderboard_id, const std::string& collection,
                                        const std::string& period_token) {
  return _leaderboard_call("leaderboard_my_rank", "my_rank", Json::array({leaderboard_id, collection, period_token}));
}

Json TapTapService::leaderboard_scores(const std::string& leaderboard_id, const std::string& collection,
                                       const std::string& period_token, const std::string& next_page_token) {
  // next_page_token is passed on even when empty, so the argument list keeps its four positions.
  return _leaderboard_call("leaderboard_scores", "scores",
                           Json::array({leaderboard_id, collection, period_token, next_page_token}));
}

Json TapTapService::leaderboard_centered(const std::string& leaderboard_id, const std::string& collection,
                                         const std::string& period_token, std::int64_t max_count) {
  return _leaderboard_call("leaderboard_centered", "centered",
                           Json::array({leaderboard_id, collection, period_token, max_count}));
}

Json TapTapService::leaderboard_open(const std::string& leaderboard_id, const std::string& collection) {
  return _leaderboard_call("leaderboard_open", "open", Json::array({leaderboard_id, collection}));
}

Json TapTapService::achievement_unlock(const std::string& achievement_id) {
  return _achievement_call("achievement_unlock", "unlock", Json::array({achievement_id}));
}

Json TapTapService::achievement_show() { return _achievement_call("achievement_show", "show", Json::array()); }

Json TapTapService::achievement_set_toast(bool enabled) {
  return _achievement_call("achievement_set_toast", "set_toast", Json::array({enabled}));
}

}  // namespace xianlu
