#pragma once
// The title screen: the hub behind the consent overlay and the login gate.
// Its rules are TitleScreenModel's; this view-model shows them to the layout
// as properties, runs the entry animation and the background cross-fade on
// the UI clock, and hands its buttons' presses to the model. Not an item: the
// layout owns every item, the refund and compensation notices too.

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>

#include "meta/daomark_compensation_popup.h"
#include "title/refund_notice_popup.h"
#include "ui_rules/title/title_gate.h"

namespace xianlu {

class TitleScreenModel;

class StartScreen : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The refund notice the layout lays over the title.
  Q_PROPERTY(xianlu::RefundNoticePopup* refund_notice READ refund_notice CONSTANT)
  // The once-a-version notice of marks the archived lives newly earned, above the refund notice.
  Q_PROPERTY(xianlu::DaomarkCompensationOverlay* compensation READ compensation CONSTANT)
  // Gates.
  Q_PROPERTY(bool consent_overlay_visible READ consent_overlay_visible NOTIFY view_changed)
  Q_PROPERTY(QString consent_message READ consent_message NOTIFY view_changed)
  Q_PROPERTY(bool offline_visible READ offline_visible NOTIFY view_changed)
  Q_PROPERTY(bool login_panel_visible READ login_panel_visible NOTIFY view_changed)
  Q_PROPERTY(QString status_text READ status_text NOTIFY view_changed)
  Q_PROPERTY(bool login_bar_visible READ login_bar_visible NOTIFY view_changed)
  Q_PROPERTY(double login_bar_value READ login_bar_value NOTIFY login_bar_changed)
  Q_PROPERTY(bool login_button_visible READ login_button_visible NOTIFY view_changed)
  Q_PROPERTY(bool login_button_enabled READ login_button_enabled NOTIFY view_changed)
  Q_PROPERTY(bool settings_visible READ settings_visible NOTIFY view_changed)
  // Entries of the default theme.
  Q_PROPERTY(bool start_visible READ start_visible NOTIFY view_changed)
  Q_PROPERTY(QString start_caption READ start_caption NOTIFY view_changed)
  Q_PROPERTY(bool new_life_visible READ new_life_visible NOTIFY view_changed)
  Q_PROPERTY(bool button_row_visible READ button_row_visible NOTIFY view_changed)
  Q_PROPERTY(bool past_lives_visible READ past_lives_visible NOTIFY view_changed)
  Q_PROPERTY(bool dao_marks_visible READ dao_marks_visible NOTIFY view_changed)
  Q_PROPERTY(bool about_visible READ about_visible NOTIFY view_changed)
  // Unread release notes: the about entry carries a red dot.
  Q_PROPERTY(bool about_red_dot READ about_red_dot NOTIFY view_changed)
  Q_PROPERTY(QString dao_marks_tooltip READ dao_marks_tooltip NOTIFY view_changed)
  Q_PROPERTY(QString about_caption READ about_caption CONSTANT)
  // The ink theme.
  Q_PROPERTY(bool ink_theme READ ink_theme NOTIFY view_changed)
  Q_PROPERTY(QString theme_hint READ theme_hint NOTIFY view_changed)
  Q_PROPERTY(bool ink_start_visible READ ink_start_visible NOTIFY view_changed)
  Q_PROPERTY(QString ink_start_caption READ ink_start_caption NOTIFY view_changed)
  Q_PROPERTY(bool ink_new_life_visible READ ink_new_life_visible NOTIFY view_changed)
  Q_PROPERTY(bool ink_past_visible READ ink_past_visible NOTIFY view_changed)
  Q_PROPERTY(bool ink_dao_visible READ ink_dao_visible NOTIFY view_changed)
  Q_PROPERTY(bool ink_about_visible READ ink_about_visible NOTIFY view_changed)
  // Overlays of the screen.
  Q_PROPERTY(bool delete_save_overlay_visible READ delete_save_overlay_visible NOTIFY view_changed)
  Q_PROPERTY(bool policy_visible READ policy_visible NOTIFY view_changed)
  Q_PROPERTY(QString policy_title READ policy_title NOTIFY view_changed)
  Q_PROPERTY(QString policy_body READ policy_body NOTIFY view_changed)
  Q_PROPERTY(QString version_text READ _sync_version_label CONSTANT)
  // The background and the entry animation.
  Q_PROPERTY(QUrl background_source READ background_source NOTIFY background_changed)
  Q_PROPERTY(QUrl incoming_background READ incoming_background NOTIFY background_changed)
  Q_PROPERTY(double incoming_alpha READ incoming_alpha NOTIFY background_changed)
  // The drawn image the layout's hidden loader loads off the main thread, and
  // the Image.status of that loader and of the cross-fade copy, bound back by the layout.
  Q_PROPERTY(QUrl background_pending READ background_pending NOTIFY background_changed)
  Q_PROPERTY(int background_load_status MEMBER _bg_load_status NOTIFY background_status_changed)
  Q_PROPERTY(int incoming_status MEMBER _incoming_status NOTIFY background_status_changed)
  Q_PROPERTY(double cover_alpha READ cover_alpha NOTIFY entry_changed)
  Q_PROPERTY(bool cover_blocking READ cover_blocking NOTIFY entry_changed)
  Q_PROPERTY(double logo_alpha READ logo_alpha NOTIFY entry_changed)
  Q_PROPERTY(double info_alpha READ info_alpha NOTIFY entry_changed)
  // The test-channel build's console button; its layout decides whether it shows.
  Q_PROPERTY(bool developer_console_available READ developer_console_available CONSTANT)

 public:
  static constexpr double CROSS_FADE_SECONDS = 0.5;

  explicit StartScreen(QObject* parent = nullptr);
  RefundNoticePopup* refund_notice() const { return _refund_notice; }
  DaomarkCompensationOverlay* compensation() const { return _compensation; }
  ~StartScreen() override;

  // The next build shows everything at once.
  Q_INVOKABLE static void mark_return_entry();
  Q_INVOKABLE void _refresh_save_state();

  Q_INVOKABLE void _on_start();
  Q_INVOKABLE void on_new_life();
  Q_INVOKABLE void confirm_new_life();
  Q_INVOKABLE void cancel_new_life();
  Q_INVOKABLE void on_past_lives();
  Q_INVOKABLE void on_dao_marks();
  Q_INVOKABLE void on_about();
  Q_INVOKABLE void on_login();
  Q_INVOKABLE void _on_offline_start();
  Q_INVOKABLE void accept_privacy();
  Q_INVOKABLE void decline_privacy();
  Q_INVOKABLE void show_privacy_policy();
  Q_INVOKABLE void show_sdk_list();
  Q_INVOKABLE void close_policy();
  Q_INVOKABLE void select_theme(const QString& theme_id);
  // Shows or hides the developer console; no entry guard.
  Q_INVOKABLE void on_developer_console();
  // A colour token of the theme in force (changes with view_changed).
  Q_INVOKABLE QColor theme_color(const QString& token) const;
  // The layout's answer to `gate_looks_wanted`, for "panel", "bar" and
  // "button" of the login gate: where it stands on the scene, whether it
  // shows, its opacity and how many items it holds.
  Q_INVOKABLE void set_gate_look(const QString& part, const QRectF& scene_rect, bool shown, double opacity,
                                 int child_count);

  bool consent_overlay_visible() const;
  QString consent_message() const;
  bool offline_visible() const;
  bool login_panel_visible() const;
  QString status_text() const;
  bool login_bar_visible() const;
  double login_bar_value() const;
  bool login_button_visible() const;
  bool login_button_enabled() const;
  bool settings_visible() const;
  bool start_visible() const;
  QString start_caption() const;
  bool new_life_visible() const;
  bool button_row_visible() const;
  bool past_lives_visible() const;
  bool dao_marks_visible() const;
  bool about_visible() const;
  bool about_red_dot() const;
  QString dao_marks_tooltip() const { return _dao_tooltip; }
  QString about_caption() const;
  bool ink_theme() const;
  QString theme_hint() const;
  bool ink_start_visible() const;
  QString ink_start_caption() const;
  bool ink_new_life_visible() const;
  bool ink_past_visible() const;
  bool ink_dao_visible() const;
  bool ink_about_visible() const;
  bool delete_save_overlay_visible() const { return _delete_overlay; }
  bool policy_visible() const { return _policy_visible; }
  QString policy_title() const { return _policy_title; }
  QString policy_body() const { return _policy_body; }
  // The version line: "   v%s".
  QString _sync_version_label() const;
  QUrl background_source() const { return _background; }
  QUrl incoming_background() const { return _incoming; }
  QUrl background_pending() const { return _bg_pending; }
  double incoming_alpha() const { return _incoming_alpha; }
  double cover_alpha() const { return _cover_alpha; }
  bool cover_blocking() const { return _cover_blocking; }
  double logo_alpha() const { return _logo_alpha; }
  double info_alpha() const { return _info_alpha; }
  bool developer_console_available() const;
  // Frames the background load has waited; for tests.
  int background_load_frames() const { return _bg_load.frames(); }
  bool background_loaded_in_foreground() const { return _bg_foreground; }

 Q_SIGNALS:
  void view_changed();
  void login_bar_changed();
  void background_changed();
  void background_status_changed();
  // The support log is about to describe the login gate: the layout answers at once through set_gate_look.
  void gate_looks_wanted();
  void entry_changed();
  void entry_animation_finished();
  // The login button should take the keyboard focus.
  void login_focus_requested();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  void on_tick(double now, double delta);
  void _prepare_entry_animation();
  void _play_entry_animation(double t);
  void _show_title_immediately();
  // The drawn background: loaded in the background, then cross-faded in.
  void _apply_random_title_background(const QUrl& url);
  void poll_background_load();
  void start_cross_fade(const QUrl& url);
  bool scene_exists(const char* path) const;
  // Diagnostics of the login gate, as the support report reads them in the log.
  struct GateLook {
    bool known = false;
    QRectF rect;
    bool shown = false;
    double opacity = -1.0;
    int children = 0;
  };
  void ask_gate_looks();
  void log_gate_bar();
  void _log_taptap_ui_state(const char* stage);

  std::unique_ptr<TitleScreenModel> _model;
  QString _dao_tooltip;
  bool _delete_overlay = false;
  bool _policy_visible = false;
  QString _policy_title, _policy_body;
  QUrl _background, _incoming;
  double _incoming_alpha = 0.0, _fade_started = -1.0;
  bool _animating = false;
  double _built_at = 0.0;
  double _cover_alpha = 0.0, _logo_alpha = 1.0, _info_alpha = 1.0;
  bool _cover_blocking = false;
  std::uint64_t _entry_token = 0;
  QUrl _bg_pending;
  // QQuickImageBase::Status: Null 0, Ready 1, Loading 2, Error 3.
  int _bg_load_status = 0, _incoming_status = 0;
  GateLook _gate_panel, _gate_bar, _gate_button;
  RefundNoticePopup* _refund_notice = new RefundNoticePopup(this);
  DaomarkCompensationOverlay* _compensation = new DaomarkCompensationOverlay(this);
  TitleBackgroundLoad _bg_load;
  bool _bg_foreground = false;
};

}  // namespace xianlu
