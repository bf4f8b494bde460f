/*
 * Words the cloud save state for the settings row, the panel and the conflict dialog, from a
 * CloudSaveService and from JSON summaries. A panel refresh gathers the local and the cloud side
 * in one pass, and the dialog's two columns go through one helper so that both read alike. The
 * restore button remembers just the time of its first tap; callers pass in the current time, so
 * the confirmation expires without a timer.
 */
#include "ui_rules/cloud/cloud_save_panel.h"

#include "core/format.h"
#include "data/realm_table.h"
#include "platform/cloud_save_service.h"

namespace xianlu {

std::string CloudRowRules::text(const CloudSaveService& cloud) {
  // The order sets the priority: a disabled service hides a pending conflict, and a conflict hides
  // the ordinary state line.
  if (!cloud.is_enabled()) return "云存档 · 未开启";
  if (cloud.has_pending_conflict()) return "云存档 · 进度冲突待处理";
  return "云存档 · " + cloud.get_state_line();
}

std::string CloudPanelRules::realm_age_text(const Json& run_save, std::int64_t age) {
  const Json* character = json::at_path(run_save, {"run", "game_state", "character"});
  if (!character || !character->is_object()) return tfmt("%d岁", age);
  const std::int64_t realm = json::get_int(*character, "realm");
  // The realm is used as an index into REALMS, so valid values run from 0 to size - 1; anything
  // else falls back to the age before the name lookup.
  if (realm < 0 || realm >= static_cast<std::int64_t>(RealmTable::REALMS.size())) return tfmt("%d岁", age);
  const std::vector<std::string> tags = json::string_list(json::array_ref(*character, "tags"));
  return tfmt("%s%d岁", RealmTable::get_display_name(realm, tags), age);
}

bool CloudPanelRules::RestoreButton::tap(double now, bool has_cloud_archive) {
  if (!usable(now, has_cloud_archive)) return false;
  if (confirming(now)) {
    // Disarmed on confirmation, so a third quick tap has to start over instead of restoring twice.
    _since = -1.0;
    return true;
  }
  _since = now;
  return false;
}

bool CloudPanelRules::RestoreButton::usable(double now, bool has_cloud_archive) const {
  // An armed button stays usable if the archive flag turns false within the window, so the
  // confirming tap still goes through; the caller must be ready for that.
  return has_cloud_archive || confirming(now);
}

std::string CloudPanelRules::RestoreButton::text(double now, bool has_cloud_archive) const {
  if (!usable(now, has_cloud_archive)) return RESTORE_NONE_TEXT;
  return confirming(now) ? RESTORE_CONFIRM_TEXT : RESTORE_TEXT;
}

std::string CloudPanelRules::upload_notice(const Json& answer) {
  if (json::get_bool(answer, "ok", false)) return "正在上传本机进度…";
  const std::string message = json::get_string(answer, "message");
  // The service's own message is preferred, and the general text only covers an answer without
  // one.
  return message.empty() ? "上传失败" : message;
}

std::string CloudPanelRules::restore_notice(const Json& answer) {
  if (json::get_bool(answer, "ok", false)) return "正在从云端同步…";
  const std::string message = json::get_string(answer, "message");
  return message.empty() ? "恢复失败" : message;
}

CloudPanelRules::Lines CloudPanelRules::lines(CloudSaveService& cloud) {
  Lines l;
  l.enabled = cloud.is_enabled();
  l.conflict = cloud.has_pending_conflict();
  l.state_line = "同步状态 · " + cloud.get_state_line();
  const Json local = cloud.get_local_summary();
  l.local_line = tfmt("道痕点 %d · 轮回沙 %d · 前世 %d 段", json::get_int(local, "dao_mark_points"),
                      json::get_int(local, "sand"), json::get_int(local, "ending_count"));
  std::string secondary;
  // A time of zero or below means no known last play, and that part is left out.
  if (const std::int64_t last = json::get_int(local, "last_played_unix"); last > 0)
    secondary = "末游 " + CloudSaveService::format_local_datetime(last);
  // run below is bound by reference, so the stores are held in a named local to keep the JSON it
  // may point into alive until the lines are built.
  const Json stores = cloud._read_local_stores();
  const Json& run = json::object_ref(stores, "run_save");
  // The separator is added only when a last-played part came first, so a lone part has no leading
  // dot.
  if (json::get_bool(local, "run_active", false))
    secondary += (secondary.empty() ? "" : " · ") + ("局中 " + realm_age_text(run, json::get_int(local, "age")));
  l.local_secondary = secondary;
  if (cloud.has_cloud_archive()) {
    l.cloud_line = cloud.get_cloud_summary_line();
    if (const std::int64_t t = cloud.get_cloud_updated_unix(); t > 0)
      l.cloud_secondary = "云端保存 · " + CloudSaveService::format_local_datetime(t);
  } else {
    l.cloud_line = "云端暂无存档";
    l.cloud_secondary = "开启后自动上传本机进度";
  }
  return l;
}

namespace {
// The first four arguments share a type and go in the order time, lives, points, sand; swapping
// two would still compile and mislabel the counts.
CloudPanelRules::Column column(std::int64_t time, std::int64_t lives, std::int64_t points, std::int64_t sand,
                               bool in_run, const std::string& realm_age) {
  CloudPanelRules::Column c;
  c.time = time > 0 ? CloudSaveService::format_local_datetime(time) : "时间未知";
  c.lives_and_points = tfmt("前世 %d 段 · 道痕点 %d", lives, points);
  c.sand = tfmt("轮回沙 %d", sand);
  c.run = in_run ? "局中 " + realm_age : "未在局中";
  return c;
}
}  // namespace

CloudPanelRules::Column CloudPanelRules::local_column(const Json& summary, const Json& run_save) {
  return column(json::get_int(summary, "last_played_unix"), json::get_int(summary, "ending_count"),
                json::get_int(summary, "dao_mark_points"), json::get_int(summary, "sand"),
                json::get_bool(summary, "run_active", false), realm_age_text(run_save, json::get_int(summary, "age")));
}

CloudPanelRules::Column CloudPanelRules::cloud_column(const Json& extra) {
  // Packs that name the realm ("rl", "dm") show it as the local side does; older ones the age alone.
  Json run = Json::object();
  if (json::has(extra, "rl")) {
    Json tags = Json::array();
    // A nonzero dm is turned into the tag a local character would carry, so the realm name is
    // looked up the same way for both sides.
    if (json::get_int(extra, "dm") != 0) tags.push_back("魔道中人");
    // Rebuilds the nesting realm_age_text walks, so rl 2 ends up at
    // run/game_state/character/realm. Without rl the object stays empty, the walk finds no
    // character and the age stands alone.
    run = Json{{"run", {{"game_state", {{"character", {{"realm", json::get_int(extra, "rl")}, {"tags", tags}}}}}}}};
  }
  // ra is read both as a boolean and as a number, so true and 1 each mark a life in progress.
  return column(json::get_int(extra, "ts"), json::get_int(extra, "ec"), json::get_int(extra, "dmp"),
                json::get_int(extra, "sand"), json::get_bool(extra, "ra", false) || json::get_int(extra, "ra") != 0,
                realm_age_text(run, json::get_int(extra, "age")));
}

}  // namespace xianlu
