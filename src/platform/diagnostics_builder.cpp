/*
 * Builds the version label and a plain-text problem report from what the running services answer.
 * The build_diagnostics_text() without arguments gathers host facts and service pointers into a
 * DiagnosticsSources and hands it to the overload that does the formatting, so that overload can
 * run on any set of sources. The formatter collects lines from top to bottom and joins them at the
 * end, with the masked log tail last. Nothing is kept between calls apart from the compiled
 * regexes.
 */
#include "platform/diagnostics_builder.h"

#include <sys/utsname.h>

#include <cctype>
#include <regex>

#include "core/content.h"
#include "core/format.h"
#include "core/json.h"
#include "core/log.h"
#include "core/text.h"
#include "data/test_channel.h"
#include "platform/cloud_save_service.h"
#include "platform/leaderboard_service.h"
#include "platform/taptap_service.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu::DiagnosticsBuilder {

std::string build_app_version() {
#ifdef XIANLU_APP_VERSION
  return XIANLU_APP_VERSION;
#else
  return "";
#endif
}

std::string display_version_for(const std::string& version, bool test_channel) {
  // The "dev" fallback comes before the suffix, so a test build without a version shows "dev（测试）"
  // and not the bare suffix.
  std::string v = text::trim(version);
  if (v.empty()) v = "dev";
  if (test_channel) v += "（测试）";
  return v;
}

std::string display_version() { return display_version_for(build_app_version(), TestChannel::active()); }

std::string host_os_name() {
  struct utsname info {};
  if (::uname(&info) == 0 && info.sysname[0] != '\0') return info.sysname;
  return "unknown";
}

std::string host_device_model() {
  // The DMI product name exists only where the system exposes it. If the file is missing or blank,
  // the architecture from uname, such as "x86_64", stands in.
  TextRead product = read_text_file("/sys/devices/virtual/dmi/id/product_name");
  if (product.ok()) {
    std::string name = text::trim(product.text);
    if (!name.empty()) return name;
  }
  struct utsname info {};
  if (::uname(&info) == 0 && info.machine[0] != '\0') return info.machine;
  return "unknown";
}

std::string _read_log_tail(const std::filesystem::path& log_file) {
  if (log_file.empty()) return "";
  TextRead read = read_text_file(log_file);
  if (read.status != ReadStatus::ok && read.status != ReadStatus::empty) return "";
  std::vector<std::string> pieces = text::split(read.text, "\n");
  // With 200 pieces, from is 50 and pieces 50 to 199 are kept. With 150 or fewer it is 0, which
  // also keeps the unsigned subtraction from wrapping.
  const std::size_t from = pieces.size() > LOG_TAIL_LINES ? pieces.size() - LOG_TAIL_LINES : 0;
  std::string tail;
  for (std::size_t i = from; i < pieces.size(); ++i) tail += (i == from ? "" : "\n") + pieces[i];
  // This second limit catches a few very long lines. Characters are dropped from the front, so a
  // tail of 30000 is cut at 6000 and may open in the middle of a line.
  const std::size_t length = text::length(tail);
  if (length > LOG_MAX_CHARS) tail = text::substr(tail, length - LOG_MAX_CHARS);
  return tail;
}

// Keyed values go first, then bearer tokens, then the given ids wherever they stand. The key and
// its separator are captured and put back, so "kid": "abc123" becomes "kid": "***". The key
// pattern has no word boundary, so session_token=x is masked as well.
std::string _redact_log_text(const std::string& log_text, const std::vector<std::string>& account_ids) {
  // Keys whose values are credentials or account ids, as "key=value", "key: value" or JSON.
  static const std::regex keyed(
      R"re(((?:access_|refresh_)?token|mac_key|kid|secret|password|open_?id|union_?id|user_?id|account_?id)(["']?\s*[:=]\s*["']?)([^\s"',;&}\]]+))re",
      std::regex::icase);
  static const std::regex bearer(R"re((bearer\s+)[A-Za-z0-9._~+/=-]+)re", std::regex::icase);
  std::string out = std::regex_replace(log_text, keyed, "$1$2***");
  out = std::regex_replace(out, bearer, "$1***");
  for (const std::string& id : account_ids) {
    if (id.size() < 4) continue;  // a short id would blank ordinary words
    // The search resumes behind the three stars just written, so replaced text is not scanned
    // again.
    for (std::size_t at = out.find(id); at != std::string::npos; at = out.find(id, at + 3)) out.replace(at, id.size(), "***");
  }
  return out;
}

std::string _current_run_line(GameState* game_state, SaveManager* saves) {
  // A character in memory is not enough: without a save on record the line reports no life in
  // progress.
  if (!game_state || !saves || !saves->has_save()) return "无进行中局";
  const Json character = game_state->get_character();
  if (!character.is_object() || character.empty()) return "无进行中局";
  std::string origin = json::loose_text(character.value("origin_id", Json()));
  std::string talent = json::loose_text(character.value("talent_id", Json()));
  return tfmt("出身 %s · %s · %s · %d 岁", origin.empty() ? "?" : origin, talent.empty() ? "?" : talent,
              game_state->get_realm_name(), game_state->get_age());
}

std::string build_diagnostics_text(const DiagnosticsSources& s) {
  std::vector<std::string> lines;
  lines.push_back("—— Qorvath · 问题诊断 ——");
  lines.push_back(tfmt("版本：%s（%s %d.%d.%d）", display_version_for(s.app_version, TestChannel::active()),
                       ENGINE_NAME, ENGINE_VERSION[0], ENGINE_VERSION[1], ENGINE_VERSION[2]));
  lines.push_back(tfmt("设备：%s / %s", s.os_name, s.device_model));

  std::int64_t sand = 0, points = 0;
  if (s.saves) {
    // The pointers found below lead into this view, so they are read while it is still held. A
    // missing profile or path leaves the count at 0.
    ProfileStore::View profile = s.saves->profile_store().get_user_profile_view();
    if (profile) {
      if (const Json* v = json::at_path(*profile, {"meta_progression", "reincarnation_sand"})) sand = json::to_int(*v);
      if (const Json* v = json::at_path(*profile, {"dao_marks", "total_points"})) points = json::to_int(*v);
    }
  }
  const std::int64_t archived = s.archived_life_count ? s.archived_life_count() : 0;
  lines.push_back(tfmt("存档：SAVE_VERSION %d · 轮回沙 %d · 道点 %d · 归档 %d 局", SaveManager::SAVE_VERSION, sand,
                       points, archived));
  lines.push_back("当前局面：" + _current_run_line(s.game_state, s.saves));
  lines.push_back("云存档：" + (s.cloud_save ? s.cloud_save->get_state_line() : std::string("未开启")));
  const std::string pack_check = s.cloud_save ? s.cloud_save->get_pack_forensics_line() : "";
  if (!pack_check.empty()) lines.push_back("云包体检：" + pack_check);

  const Json account = s.platform ? s.platform->get_account() : Json::object();
  const bool signed_in = account.is_object() && !account.empty();
  lines.push_back(std::string("TapTap：") + (signed_in ? "已登录" : "未登录"));
  // The id itself stays out: a pasted report must not carry it.
  const bool has_id = !TapTapService::_get_account_user_id(account).empty();
  lines.push_back(std::string("TapTap openID：") + (has_id ? "已获取" : "未获取"));

  lines.push_back("—— 排行榜 ——");
  if (s.leaderboards)
    for (const std::string& line : s.leaderboards->get_diagnostics_lines()) lines.push_back(line);

  std::vector<std::string> account_ids;
  if (signed_in)
    for (auto it = account.begin(); it != account.end(); ++it) {
      std::string key = it.key();
      // Lowercasing lets "openId" and "OpenID" both match "id" below. The cast to unsigned char is
      // needed because tolower is undefined for negative char values.
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (key.find("id") == std::string::npos) continue;
      const std::string id = text::trim(json::loose_text(it.value()));
      if (!id.empty()) account_ids.push_back(id);
    }
  const std::string tail = _redact_log_text(_read_log_tail(s.log_file), account_ids);
  if (!tail.empty()) {
    lines.push_back("—— 运行日志尾部 ——");
    lines.push_back(tail);
  }
  return text::join(lines, "\n");
}

// Without running services the pointers stay null and the report still comes out, with host facts
// and the log named by log_file().
std::string build_diagnostics_text() {
  Services* services = Services::current();
  DiagnosticsSources s;
  s.app_version = build_app_version();
  s.os_name = host_os_name();
  s.device_model = host_device_model();
  s.log_file = log_file();
  if (services) {
    s.game_state = &services->game_state();
    s.saves = &services->save_manager();
    s.platform = &services->taptap_service();
    s.cloud_save = &services->cloud_save_service();
    s.leaderboards = &services->leaderboard_service();
    s.log_file = services->data_dir() / LOG_FILE_PATH;
    // Captures the SaveManager pointer by value, so the function does not depend on the local s.
    s.archived_life_count = [saves = s.saves] {
      return static_cast<std::int64_t>(saves->archive_store().get_archived_endings().size());
    };
  }
  return build_diagnostics_text(s);
}

}  // namespace xianlu::DiagnosticsBuilder
