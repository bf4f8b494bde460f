/*
 * Stands between the title's rules model and the layout. componentComplete() makes the model,
 * connects to it before building it, then starts the background load, the entry animation and the
 * delayed log lines. From there the clock's tick drives the screen: it polls the image load, moves
 * the login bar, and recomputes the entry and cross-fade values from their start times. Presses
 * are handed to the model, and what it decides comes back through gate_changed, on which the
 * layout reads the getters again. Without AppContext no model is made, and the flags that depend
 * on it read false.
 */
#include "title/start_screen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "console/developer_console.h"
#include "core/format.h"
#include "core/log.h"
#include "platform/taptap_service.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shell/app_context.h"
#include "store/save_manager.h"
#include "ui_rules/about/about_rules.h"
#include "platform/diagnostics_builder.h"
#include "ui_rules/title/privacy_texts.h"
#include "ui_rules/title/title_screen_model.h"

namespace xianlu {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// The clamp lets a caller pass a time outside its step: a negative x gives 0, an x above 1 gives
// 1, and 0.5 gives 0.5. The entry animation relies on this to hold values that have not started or
// have ended.
double sine_in_out(double x) { return -(std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0)) - 1.0) / 2.0; }

// The entry animation's steps, in seconds from its start.
constexpr double COVER_END = TitleScreenModel::ENTRY_BACKGROUND_FADE_DURATION;
// The later starts are chained to the earlier ends, so a longer cover fade also delays the logo
// and the information. The time that ends the sequence is taken from the model, not from these.
constexpr double LOGO_START = COVER_END + 0.1;
constexpr double LOGO_END = LOGO_START + TitleScreenModel::ENTRY_LOGO_FADE_DURATION;
constexpr double INFO_START = LOGO_END + 0.12;

}  // namespace

StartScreen::StartScreen(QObject* parent) : QObject(parent) {}

StartScreen::~StartScreen() {
  // If no animation was started the token is still 0, which matches nothing, since the clock hands
  // out tokens from 1.
  if (AppContext* ctx = AppContext::instance()) ctx->clock()->cancel(_entry_token);
}

void StartScreen::mark_return_entry() { TitleScreenModel::mark_return_entry(); }

void StartScreen::componentComplete() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  _model = std::make_unique<TitleScreenModel>(ctx->services());
  // Connected before build() runs, so that a gate change during the build is not missed. The
  // tooltip is cached ahead of the signal because the layout reads it again on view_changed.
  _model->gate_changed.connect([this] {
    _dao_tooltip = q(_model->_dao_marks_tooltip_text());
    Q_EMIT view_changed();
    log_gate_bar();
  });
  _model->scene_requested.connect([](const std::string& path) {
    if (AppContext* c = AppContext::instance()) c->router()->change_scene(q(path));
  });
  _model->login_focus_requested.connect([this] { Q_EMIT login_focus_requested(); });

  const TitleScreenModel::Built built = _model->build();
  // Above the entry cover, which it outlives.
  if (built.refund) _refund_notice->show(q(built.refund->body));
  UiClock* clock = ctx->clock();
  _built_at = clock->now();
  connect(clock, &UiClock::ticked, this, [this](double now, double delta) { on_tick(now, delta); });
  // A drawn path without an image keeps the layout's background; the draw is spent all the same.
  if (!built.background.empty() && std::filesystem::is_regular_file(ctx->services().content_root() / built.background))
    _apply_random_title_background(ctx->asset_url(q(built.background)));
  if (built.skip_entry_animation)
    _show_title_immediately();
  else
    _prepare_entry_animation();
  ask_gate_looks();
  if (_gate_panel.known) logf("[GateBar] built child_count=%d", static_cast<std::int64_t>(_gate_panel.children));
  _log_taptap_ui_state("deferred");
  // Both later snapshots carry this screen as context, so the clock drops them if the screen is
  // destroyed first and no token need be kept.
  clock->after(3.0, this, [this] { _log_taptap_ui_state("after_3s"); });
  clock->after(10.0, this, [this] { _log_taptap_ui_state("after_10s"); });
  // Bindings evaluated before the model existed read false or empty; these signals make the layout
  // read them again.
  Q_EMIT background_changed();
  Q_EMIT view_changed();
  // Marks the archived lives newly earn, over the refund notice.
  if (ctx->services().taptap_service().has_privacy_consent()) _compensation->try_show();
}

// Queues the URL and no more: the layout's loader takes it from background_pending, and the fade
// starts in a later tick, once poll_background_load() gets a result.
void StartScreen::_apply_random_title_background(const QUrl& url) {
  _bg_pending = url;
  Q_EMIT background_changed();
}

// Once a frame: the loader's image is taken when it is ready; a failed or
// slow load falls back to loading it at once.
void StartScreen::poll_background_load() {
  if (_bg_pending.isEmpty()) return;
  // Null (0) counts as loading along with 2, since the loader may not have taken up the URL yet;
  // read as a failure, it would be reported on the first frame.
  const int status = _bg_load_status;
  const TitleBackgroundLoad::Status s = status == 1   ? TitleBackgroundLoad::Status::ready
                                        : status == 3 ? TitleBackgroundLoad::Status::failed
                                                      : TitleBackgroundLoad::Status::loading;
  const TitleBackgroundLoad::Step step = _bg_load.frame(s);
  if (step == TitleBackgroundLoad::Step::wait) return;
  const QUrl url = _bg_pending;
  _bg_pending.clear();
  _bg_foreground = step == TitleBackgroundLoad::Step::load_foreground;
  start_cross_fade(url);
}

void StartScreen::start_cross_fade(const QUrl& url) {
  AppContext* ctx = AppContext::instance();
  _incoming = url;
  _incoming_alpha = 0.0;
  // A start time of 0 or more marks a fade in progress and -1 marks none, which is what on_tick()
  // tests.
  _fade_started = ctx ? ctx->clock()->now() : 0.0;
  // The loader lets its copy go as the cross-fade copy takes the image.
  Q_EMIT background_changed();
  // The foreground load is the last try: an image that does not load leaves the background as it was.
  if (_incoming_status == 3) {
    // The status is read after the signal because the layout answers the new URL through
    // incoming_status. Setting the start back to -1 keeps on_tick() from completing the fade and
    // replacing _background.
    _incoming.clear();
    _fade_started = -1.0;
    Q_EMIT background_changed();
  }
}

void StartScreen::on_tick(double now, double delta) {
  // Polling comes first, so a fade begun here is handled in the same tick, with alpha 0.
  poll_background_load();
  if (_model && login_bar_visible()) {
    _model->advance_login_bar(delta);
    Q_EMIT login_bar_changed();
  }
  if (_animating) _play_entry_animation(now - _built_at);
  if (_fade_started >= 0) {
    // The alpha comes from the start time, not from summed deltas, so uneven frames do not stretch
    // the fade: begun at 4.0, it is 0.5 at 4.25 and 1 at 4.5.
    _incoming_alpha = std::clamp((now - _fade_started) / CROSS_FADE_SECONDS, 0.0, 1.0);
    if (_incoming_alpha >= 1.0) {
      // The background takes over the URL before the incoming one is emptied, and one signal
      // announces both, so the layout has an image throughout.
      _background = _incoming;
      _incoming.clear();
      _fade_started = -1.0;
    }
    Q_EMIT background_changed();
  }
}

// The cover goes up black and takes every press; the sequence then plays on the clock.
void StartScreen::_prepare_entry_animation() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  _animating = true;
  // Applies the state at time 0 at once; waiting for the first tick would leave the title
  // uncovered until then.
  _play_entry_animation(0.0);
  // The clock ticks at the due time before it runs the callback, so the last animation step comes
  // first and the final state is set over it.
  _entry_token = ctx->clock()->after(TitleScreenModel::ENTRY_ANIMATION_SECONDS, this, [this] { _show_title_immediately(); });
}

// Halfway through the cover's fade the cover is at 0.5 and the logo still at 0. When the cover
// reaches 0 the logo has another 0.1 s to wait, and presses stay blocked until
// _show_title_immediately().
void StartScreen::_play_entry_animation(double t) {
  _cover_blocking = true;
  _cover_alpha = 1.0 - sine_in_out(t / COVER_END);
  _logo_alpha = sine_in_out((t - LOGO_START) / TitleScreenModel::ENTRY_LOGO_FADE_DURATION);
  _info_alpha = sine_in_out((t - INFO_START) / TitleScreenModel::ENTRY_INFORMATION_FADE_DURATION);
  Q_EMIT entry_changed();
}

// Ends the animation and also stands in for it on a skipped entry, so entry_animation_finished is
// sent either way. _animating must be cleared, or the next tick would raise the blocking cover
// again.
void StartScreen::_show_title_immediately() {
  _animating = false;
  _cover_blocking = false;
  _cover_alpha = 0.0;
  _logo_alpha = 1.0;
  _info_alpha = 1.0;
  Q_EMIT entry_changed();
  Q_EMIT entry_animation_finished();
}

namespace {
const char* yes_no(bool v) { return v ? "true" : "false"; }
template <typename Look>
std::string rect_text(const Look& look) {
  if (!look.known) return "null";
  const QRectF& r = look.rect;
  return tfmt("[P: (%.0f, %.0f), S: (%.0f, %.0f)]", r.x(), r.y(), r.width(), r.height());
}
}  // namespace

void StartScreen::set_gate_look(const QString& part, const QRectF& scene_rect, bool shown, double opacity,
                                int child_count) {
  GateLook* look = part == QLatin1String("panel")    ? &_gate_panel
                   : part == QLatin1String("bar")    ? &_gate_bar
                   : part == QLatin1String("button") ? &_gate_button
                                                     : nullptr;
  if (!look) return;
  *look = GateLook{true, scene_rect, shown, opacity, child_count};
}

// A layout that does not answer leaves the looks unknown, which the log says as "null".
void StartScreen::ask_gate_looks() {
  // The old looks are cleared first so that a stale answer is not logged as current. Callers read
  // the members right after this returns, so the layout has to answer within the signal, not
  // later.
  _gate_panel = _gate_bar = _gate_button = GateLook{};
  Q_EMIT gate_looks_wanted();
}

void StartScreen::log_gate_bar() {
  AppContext* ctx = AppContext::instance();
  if (!ctx || !_model) return;
  ask_gate_looks();
  logf("[GateBar] state=%s waiting=%s bar_visible=%s panel_visible=%s rect=%s",
       ctx->services().taptap_service().get_auth_state(), yes_no(_model->gate().waiting), yes_no(login_bar_visible()),
       yes_no(login_panel_visible()), rect_text(_gate_bar));
}

void StartScreen::_log_taptap_ui_state(const char* stage) {
  AppContext* ctx = AppContext::instance();
  if (!ctx || !_model) return;
  TapTapService& tap = ctx->services().taptap_service();
  ask_gate_looks();
  // A part that did not answer logs its tree flag as false, its opacity as -1.00 and its rectangle
  // as null.
  const GateLook& panel = _gate_panel;
  const GateLook& button = _gate_button;
  logf("TapTapUIDiag stage=%s auth=%s privacy=%s ready=%s panel_visible=%s panel_tree=%s panel_alpha=%.2f "
       "panel_rect=%s button_visible=%s button_tree=%s button_alpha=%.2f button_rect=%s offline=%s",
       stage, tap.get_auth_state(), yes_no(tap.has_privacy_consent()), yes_no(tap.is_ready()),
       yes_no(login_panel_visible()), yes_no(panel.known && panel.shown), panel.opacity, rect_text(panel),
       yes_no(login_button_visible()), yes_no(button.known && button.shown), button.opacity, rect_text(button),
       yes_no(offline_visible()));
}

bool StartScreen::scene_exists(const char* path) const {
  AppContext* ctx = AppContext::instance();
  return ctx && ctx->router()->has_layout(QString::fromLatin1(path));
}

// --- actions; the cover swallows presses, but a press routed here during it does nothing either ---

void StartScreen::_refresh_save_state() {
  if (_model) _model->_refresh_save_state();
}
void StartScreen::_on_start() {
  if (_model && !_cover_blocking) _model->_on_start();
}
void StartScreen::on_new_life() {
  // On true the confirmation overlay goes up and the next step is confirm_new_life() or
  // cancel_new_life(); on false this view-model changes nothing itself.
  if (_model && !_cover_blocking && _model->on_new_life()) {
    _delete_overlay = true;
    Q_EMIT view_changed();
  }
}
void StartScreen::confirm_new_life() {
  if (!_model) return;
  // The overlay comes down before the model acts, so it is already closed if the model asks for
  // another scene.
  _delete_overlay = false;
  Q_EMIT view_changed();
  _model->confirm_new_life();
}
void StartScreen::cancel_new_life() {
  _delete_overlay = false;
  Q_EMIT view_changed();
}
void StartScreen::on_past_lives() {
  if (_model && !_cover_blocking) _model->on_past_lives();
}
void StartScreen::on_dao_marks() {
  if (_model && !_cover_blocking) _model->on_dao_marks();
}
void StartScreen::on_about() {
  if (_model && !_cover_blocking) _model->on_about();
}
void StartScreen::on_login() {
  if (_model && !_cover_blocking) _model->on_login();
}
void StartScreen::_on_offline_start() {
  if (_model && !_cover_blocking) _model->_on_offline_start();
}
void StartScreen::accept_privacy() {
  if (_model && !_cover_blocking) _model->accept_privacy();
}
void StartScreen::decline_privacy() {
  if (_model && !_cover_blocking) _model->decline_privacy();
}
// Needs neither the model nor a lifted cover. The policy and the SDK list share one overlay and
// one pair of strings, so opening one replaces the other.
void StartScreen::show_privacy_policy() {
  _policy_visible = true;
  _policy_title = QString::fromUtf8(PrivacyTexts::POLICY_TITLE);
  _policy_body = q(PrivacyTexts::PRIVACY_POLICY_TEXT());
  Q_EMIT view_changed();
}
void StartScreen::show_sdk_list() {
  _policy_visible = true;
  _policy_title = QString::fromUtf8(PrivacyTexts::SDK_LIST_TITLE);
  _policy_body = q(PrivacyTexts::THIRD_PARTY_SDK_LIST());
  Q_EMIT view_changed();
}
void StartScreen::close_policy() {
  _policy_visible = false;
  Q_EMIT view_changed();
}
void StartScreen::select_theme(const QString& theme_id) {
  if (_model && !_cover_blocking) _model->select_theme(theme_id.toStdString());
}
void StartScreen::on_developer_console() {
  if (_cover_blocking) return;
  // The console is reached by method name through Qt's meta-object; indexOfMethod() gives -1 for a
  // missing method, and the call is then left out.
  QObject* console = DeveloperConsole::instance();
  if (console && console->metaObject()->indexOfMethod("_toggle_panel()") >= 0)
    QMetaObject::invokeMethod(console, "_toggle_panel");
}
bool StartScreen::developer_console_available() const { return DeveloperConsole::available(); }

// --- what the layout shows ---

bool StartScreen::consent_overlay_visible() const { return _model && _model->consent_overlay_visible(); }
QString StartScreen::consent_message() const { return _model ? q(_model->consent_message()) : QString(); }
bool StartScreen::offline_visible() const { return _model && _model->gate().offline_start; }
bool StartScreen::login_panel_visible() const { return _model && _model->gate().login_panel; }
QString StartScreen::status_text() const { return _model ? q(_model->status_text()) : QString(); }
bool StartScreen::login_bar_visible() const { return _model && _model->gate().waiting; }
double StartScreen::login_bar_value() const { return _model ? _model->login_bar_value() : 20.0; }
bool StartScreen::login_button_visible() const { return _model && _model->gate().login_button; }
bool StartScreen::login_button_enabled() const { return _model && !_model->gate().login_button_disabled; }
bool StartScreen::settings_visible() const { return _model && _model->gate().settings_overlay; }
bool StartScreen::start_visible() const { return _model && _model->gate().start_button; }
QString StartScreen::start_caption() const { return _model ? q(_model->gate().start_caption) : QString(); }
bool StartScreen::new_life_visible() const { return _model && _model->gate().new_life_button; }
bool StartScreen::button_row_visible() const { return _model && _model->gate().button_row; }
// An entry whose screen is not built yet stays hidden.
bool StartScreen::past_lives_visible() const {
  // Both conditions are evaluated on each read, but a binding reads again on view_changed, so a
  // change in either needs that signal to show.
  return _model && _model->gate().past_lives_entry && scene_exists(TitleScreenModel::SCENE_PAST_LIVES);
}
bool StartScreen::dao_marks_visible() const {
  return _model && _model->gate().dao_marks_entry && scene_exists(TitleScreenModel::SCENE_DAO_MARKS);
}
bool StartScreen::about_visible() const {
  return _model && _model->gate().about_entry && scene_exists(TitleScreenModel::SCENE_ABOUT);
}
bool StartScreen::about_red_dot() const {
  AppContext* ctx = AppContext::instance();
  // Asked of the save on each read and not cached, so the dot is brought up to date by the next
  // view_changed.
  return ctx && AboutRules::about_entry_has_red_dot(ctx->services().save_manager());
}
QString StartScreen::about_caption() const { return QString::fromUtf8(PrivacyTexts::ABOUT_ENTRY_TEXT); }
bool StartScreen::ink_theme() const { return _model && _model->gate().ink_actions; }
QString StartScreen::theme_hint() const {
  AppContext* ctx = AppContext::instance();
  return ctx ? QStringLiteral("当前 · ") + q(ctx->services().theme_manager().get_display_name()) : QString();
}
bool StartScreen::ink_start_visible() const { return _model && _model->gate().ink_start; }
QString StartScreen::ink_start_caption() const { return _model ? q(_model->gate().ink_start_caption) : QString(); }
bool StartScreen::ink_new_life_visible() const { return _model && _model->gate().ink_new_life; }
bool StartScreen::ink_past_visible() const {
  // The ink theme has gate flags of its own but shares the scene check with the default theme's
  // entry.
  return _model && _model->gate().ink_past && scene_exists(TitleScreenModel::SCENE_PAST_LIVES);
}
bool StartScreen::ink_dao_visible() const {
  return _model && _model->gate().ink_dao && scene_exists(TitleScreenModel::SCENE_DAO_MARKS);
}
bool StartScreen::ink_about_visible() const {
  return _model && _model->gate().ink_about && scene_exists(TitleScreenModel::SCENE_ABOUT);
}
QColor StartScreen::theme_color(const QString& token) const {
  AppContext* ctx = AppContext::instance();
  // Without the app there is no theme to ask, so white stands in. Below, fromRgbF() expects
  // channels as fractions from 0 to 1.
  if (!ctx) return QColor(Qt::white);
  const ThemeColor c = ctx->services().theme_manager().get_color(token.toStdString());
  return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a));
}

// The property over this is CONSTANT, so bindings are not told of a version that changes while the
// screen lives.
QString StartScreen::_sync_version_label() const { return QStringLiteral("   v%1").arg(q(DiagnosticsBuilder::display_version())); }

}  // namespace xianlu
