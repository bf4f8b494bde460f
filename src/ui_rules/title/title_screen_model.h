#pragma once
// StartScreen's behaviour without its layout: the consent overlay, the login
// gate, the entry guard and every entry's action, over the services. The
// screen builds one per visit, shows what `gate()` says and calls the actions
// from its buttons; scene changes come out as `scene_requested`.

#include <cstdint>
#include <optional>
#include <string>

#include "core/signal.h"
#include "ui_rules/title/refund_notice.h"
#include "ui_rules/title/title_gate.h"

namespace xianlu {

class Services;

class TitleScreenModel {
 public:
  static constexpr const char* SCENE_SETUP = "scenes/character_setup";
  static constexpr const char* SCENE_PAST_LIVES = "scenes/past_lives_screen";
  static constexpr const char* SCENE_DAO_MARKS = "scenes/dao_marks_screen";
  static constexpr const char* SCENE_ABOUT = "scenes/about_screen";
  static constexpr double TITLE_BGM_FADE_IN_SECONDS = 3.0;
  static constexpr double ENTRY_BACKGROUND_FADE_DURATION = 0.75;
  static constexpr double ENTRY_LOGO_FADE_DURATION = 0.65;
  static constexpr double ENTRY_INFORMATION_FADE_DURATION = 0.55;
  // Cover fade, pause, logo fade, pause, information fade.
  static constexpr double ENTRY_ANIMATION_SECONDS = 0.75 + 0.1 + 0.65 + 0.12 + 0.55;
  static constexpr int TITLE_ICON_BUTTON_SIZE = 76;
  static constexpr const char* ENTRY_NEEDS_CONSENT = "请先同意隐私政策后再继续。";
  static constexpr const char* LOGIN_NEEDS_CONSENT = "请先同意隐私政策后再登录 TapTap。";
  static constexpr const char* DECLINED = "未同意隐私政策，无法初始化 TapTap SDK 和进入游戏。";
  static constexpr const char* CONSENT_SAVE_FAILED = "隐私授权保存失败，请重试。";

  // The next build shows everything at once (one call skips one animation).
  static void mark_return_entry();
  static void reset_for_tests();

  explicit TitleScreenModel(Services& services);
  ~TitleScreenModel();
  TitleScreenModel(const TitleScreenModel&) = delete;
  TitleScreenModel& operator=(const TitleScreenModel&) = delete;

  struct Built {
    bool skip_entry_animation = false;
    std::string background;                  // the drawn image, relative to the content root
    std::optional<RefundNotice::Shown> refund;  // a refund notice to show
  };
  // The build's steps that are not layout: the background draw, the title
  // music, the stale run save, the notices with consent, the first analytics
  // and auth refresh, the gate.
  Built build();

  // The gate or the consent overlay changed.
  Signal<> gate_changed;
  // A scene path to switch to.
  Signal<const std::string&> scene_requested;
  // The login button should take the keyboard focus.
  Signal<> login_focus_requested;

  // `_refresh_save_state`: recomputes the gate from the services.
  void _refresh_save_state();
  // `theme_changed`: the theme's entries and looks.
  void _apply_visual_theme();
  const TitleGateView& gate() const { return _gate; }
  // The status text, including what the last action said until the next gate pass.
  std::string status_text() const { return _status_override ? *_status_override : _gate.status_text; }
  bool consent_overlay_visible() const { return _consent_overlay; }
  std::string consent_message() const { return _consent_message; }
  std::string _dao_marks_tooltip_text() const;
  // Advances the login bar while it is visible; its value.
  double advance_login_bar(double delta_sec);
  double login_bar_value() const;

  // --- actions ---
  void _on_start();
  // True when the new-life confirmation opens.
  bool on_new_life();
  void confirm_new_life();
  void on_past_lives();
  void on_dao_marks();
  void on_about();
  void on_login();
  void accept_privacy();
  void decline_privacy();
  void _on_offline_start();
  // Switches the visual theme; false when the choice was not stored.
  bool select_theme(const std::string& theme_id);

 private:
  bool entry_guard();
  void continue_or_setup(const char* warning);
  void _show_privacy_consent_overlay(const std::string& message);
  void _hide_privacy_consent_overlay();
  void send_title_viewed();

  Services& _services;
  TitleGateView _gate;
  bool _consent_overlay = false;
  std::string _consent_message;
  std::optional<std::string> _status_override;
  bool _title_viewed = false;
  double _login_bar_time = 0.0;
  std::uint64_t _save_link = 0, _auth_link = 0, _consent_link = 0, _theme_link = 0;
};

}  // namespace xianlu
