#pragma once
// The title screen's gates, worked out from the platform's state: which of
// its entries, the login panel, the consent overlay and the offline start
// show, with which captions and status text. A pure rule; the screen applies it.

#include <string>
#include <string_view>

namespace xianlu {

struct TitleGateInputs {
  bool consent = false;              // has_privacy_consent
  std::string auth_state{};          // get_auth_state
  std::string payload_message{};     // `message` of get_auth_payload
  bool signed_in_before = true;      // the platform held a successful sign-in once
  bool has_save = false;
  bool save_restore_supported = true;
  bool has_archived_endings = false;
  bool ink_theme = false;            // is_jiaomo_xuanjing
};

struct TitleGateView {
  // The consent overlay and the offline start.
  bool consent_overlay = false;
  bool offline_start = false;
  // The login gate.
  bool login_panel = false;
  bool settings_overlay = false;
  std::string status_text;           // the status label is hidden while empty
  bool waiting = false;              // the moving bar shows instead of the login button
  bool login_button = false;
  bool login_button_disabled = false;
  // The entries of the default theme.
  bool start_button = false;
  std::string start_caption;
  bool new_life_button = false;
  bool button_row = false;
  bool past_lives_entry = false;
  bool dao_marks_entry = false;
  bool about_entry = false;
  // The entries of the ink theme.
  bool ink_actions = false;
  bool ink_start = false;
  std::string ink_start_caption;
  bool ink_new_life = false;         // beside the start entry while it continues a saved life
  bool ink_past = false;
  bool ink_dao = false;
  bool ink_about = false;
};

class TitleGate {
 public:
  static constexpr const char* CONTINUE_TEXT = "重拾道心";
  static constexpr const char* NEW_LIFE_TEXT = "开启新生";
  static constexpr const char* LOGIN_PROMPT_TEXT = "请先使用 TapTap 登录";
  static constexpr const char* LOGIN_WORKING_TEXT = "正在登录…";
  static constexpr const char* COMPLIANCE_WORKING_TEXT = "正在读取…";
  static constexpr const char* PRIVACY_REQUIRED_TEXT = "请先阅读并同意隐私政策";
  static constexpr const char* BLOCKED_TEXT = "当前账号暂时无法进入游戏。";
  static constexpr const char* ERROR_TEXT = "TapTap 初始化或登录失败，请重试。";
  static constexpr const char* PAST_LIVES_TEXT = "前世回顾";
  static constexpr const char* DAO_MARKS_TEXT = "道痕轮回";

  // The status text of an auth state when the platform sent no message.
  static std::string _login_status_for_state(std::string_view state);
  // Whether the state is one the player waits through.
  static bool is_waiting_state(std::string_view state);
  static TitleGateView compute(const TitleGateInputs& in);
  // The two steps of compute: the login panel, bar and button; the ink theme's entries.
  static void _refresh_taptap_login_gate(const TitleGateInputs& in, TitleGateView& v);
  static void _refresh_jiaomo_title_actions(const TitleGateInputs& in, TitleGateView& v);
  // The login bar's value after `t` seconds shown: a swing between 10 and 70.
  static double login_bar_value(double t);
};

// The title background's load: in the background for at most 120 frames,
// then in the foreground; one decision a frame from the loader's status.
class TitleBackgroundLoad {
 public:
  static constexpr int MAX_FRAMES = 120;
  enum class Status { loading, ready, failed };
  enum class Step { wait, show_loaded, load_foreground };
  // One frame has passed with the background load in this status.
  Step frame(Status status);
  int frames() const { return _frames; }
  bool done() const { return _done; }

 private:
  int _frames = 0;
  bool _done = false;
};

}  // namespace xianlu
