#pragma once
// The settings overlay's rules: how the audio rows and font-size buttons
// follow the settings, the panel's width, the final deletion dialog's words
// and guard, and the one routine that deletes all data (shared by every
// settings panel) with the results it reports.

#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu {

class Services;

class AudioControlsRules {
 public:
  static constexpr double DISABLED_OPACITY = 0.55;
  static constexpr const char* TOGGLE_ON = "assets/ui/controls/ui_toggle_on_flat.png";
  static constexpr const char* TOGGLE_OFF = "assets/ui/controls/ui_toggle_off_flat.png";

  struct Row {
    bool enabled = true;
    std::string icon;    // the on or off picture
    std::string toggle;  // the picture of all four toggle states
    double volume = 0.0;
    bool editable = true;
    double opacity = 1.0;
  };
  // The "music" or "sfx" row as the settings record says.
  static Row row(const Json& settings, std::string_view key);
  // Which font-size button is disabled: the mode in force.
  static bool is_font_button_disabled(std::string_view button_mode, std::string_view current_mode);
};

class SettingsOverlayRules {
 public:
  static constexpr double SETTINGS_PANEL_WIDTH = 420;
  static constexpr double DELETE_CONFIRM_PANEL_WIDTH = 460;
  static constexpr const char* DELETE_TITLE = "删除存档数据";
  static constexpr const char* DELETE_HINT = "将清空本局进度、道痕、轮回沙、内容解锁与全部前世记录。";
  static constexpr const char* DELETE_HINT_2 = "删除后不可恢复，确定吗？";
  static constexpr const char* DELETE_CLOUD_BOX = "同时删除云端存档（不可恢复）";
  // The panel's minimum width for a viewport.
  static double panel_width(double viewport_width);
};

class FinalDeleteRules {
 public:
  static constexpr double GUARD_SECONDS = 0.5;
  static constexpr const char* TITLE = "最后确认";
  static constexpr const char* WARNING_CLOUD = "将永久删除本机全部数据，并同时删除云端存档。";
  static constexpr const char* WARNING_LOCAL = "将永久删除本机全部存档数据。";
  static constexpr const char* HINT = "此操作不可恢复。确定要删除吗？";
  static constexpr const char* BACK = "再想想";
  static constexpr const char* CONFIRM = "确认删除";
  static std::string warning(bool cloud_checked) { return cloud_checked ? WARNING_CLOUD : WARNING_LOCAL; }
  // Both buttons stay inert until the guard has run out.
  static bool is_armed(double seconds_since_shown) { return seconds_since_shown >= GUARD_SECONDS; }
};

// Deleting all data: the cloud archive when chosen, the local files, then
// the wiped state taken as the cloud's baseline and the fresh settings applied.
class DataWipe {
 public:
  static constexpr const char* LOCAL_FAILED = "删除未能完成，部分存档仍在本机。请稍后重试。";
  struct Result {
    bool ok = false;            // the local data is gone: go to the title
    std::string message;        // what the player is told; empty when all went well
  };
  // `cloud`: the player ticked the cloud box and has cloud save on.
  static Result wipe_all_data(Services& services, bool cloud);
};

}  // namespace xianlu
