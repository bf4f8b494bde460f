/*
 * Connects the setup session to the QML layout. The constructor routes the session's hooks back
 * into this object; `componentComplete` then builds the session, fills the cached values and
 * starts the fade-in. The refresh methods copy session results into fields and emit the matching
 * signal, which makes the bindings read again. Back keys go to `handle_back` while an overlay is
 * registered as modal, and otherwise lead to the title.
 */
#include "core/log.h"
#include "services/content_loader.h"
#include "services/services.h"
#include "state/game_state.h"

#include <QQmlEngine>

#include <algorithm>

#include "setup/character_setup.h"

#include "title/refund_notice_popup.h"
#include "setup/character_setup_widgets.h"
#include "setup/setup_silhouette_provider.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"

namespace xianlu {

// Needs a live AppContext, because its services are handed straight to the session. The session
// comes first, as the widgets are constructed on a reference to it.
CharacterSetup::CharacterSetup(QObject* parent) : QObject(parent) {
  AppContext* app = AppContext::instance();
  _session = std::make_unique<CharacterSetupSession>(app->services());
  _widgets = std::make_unique<CharacterSetupWidgets>(*_session);
  auto& hooks = _session->hooks;
  hooks.feedback = [this](const std::string& text) { show_feedback(text); };
  hooks.insufficient_sand = [this](std::int64_t cost) { Q_EMIT insufficient_sand_requested(static_cast<int>(cost)); };
  hooks.change_scene = [this](const std::string& path) { switch_scene(QString::fromStdString(path)); };
  hooks.early_unlock_confirm = [this](const std::string& category, const std::string& id, std::int64_t cost) {
    const auto dialog = _session->early_unlock_dialog(category, id, cost);
    // Category, id and cost are kept beside the texts, so the pending unlock stays identified
    // while the dialog waits for an answer.
    _unlock = {true, QString::fromStdString(dialog.question), QString::fromStdString(dialog.note),
               dialog.confirm_enabled, category, id, cost};
    AppContext::instance()->input()->open_modal(this);
    Q_EMIT unlock_dialog_changed();
  };
  wire_choice_hooks();
}

CharacterSetup::~CharacterSetup() {
  if (AppContext* app = AppContext::instance()) app->input()->close_modal(this);
}

void CharacterSetup::componentComplete() {
  AppContext* app = AppContext::instance();
  // Locked cells draw their icons' silhouettes.
  if (QQmlEngine* engine = qmlEngine(this)) SetupSilhouetteProvider::install(*engine);
  // Has to precede the refreshes and selector builds below, which read the session's candidate.
  _session->build();
  _session->_on_feature_enable_pressed("possession_selection");
  app->services().game_state().yize().ensure_yize_update_gift();
  app->services().content_loader().preload_types_async(std::vector<std::string>(
      ContentLoader::BACKGROUND_PRELOAD_TYPES.begin(), ContentLoader::BACKGROUND_PRELOAD_TYPES.end()));
  refresh_profile();
  refresh_values();
  refresh_ad_state();
  _yize_unseen = app->services().game_state().yize().has_unseen_yize();
  build_selector(QStringLiteral("origin"));
  build_selector(QStringLiteral("talent"));
  _refund_notice->try_show();  // a refund notice the title did not show
  // Taken after the building work, so the time spent there does not eat into the fade.
  _built_at = app->clock()->now();
  _tick = connect(app->clock(), &UiClock::ticked, this, [this](double now, double) { on_tick(now); });
  connect(app->input(), &InputDispatcher::unhandled_back, this, &CharacterSetup::on_unhandled_back);
}

void CharacterSetup::on_unhandled_back() {
  // A screen on its way out, or not yet shown, takes no key.
  if (!_page || !_page->window() || !_page->isVisible()) return;
  return_title();
}

void CharacterSetup::set_room(QSizeF room) {
  // Setting the same size again stops here, which spares the bindings a signal and the marks a new
  // layout.
  if (room == _room) return;
  _room = room;
  Q_EMIT room_changed();
  apply_origin_marks_layout();
}

void CharacterSetup::on_tick(double now) {
  // Progress of the fade from 0 to 1: 0.07 seconds after `_built_at` gives 0.07 / 0.35 = 0.2. The
  // clamp makes a late tick land exactly on 1.0, where the tick is disconnected.
  const double t = std::clamp((now - _built_at) / FADE_IN_SECONDS, 0.0, 1.0);
  if (t == _layout_opacity) return;
  _layout_opacity = t;
  Q_EMIT layout_opacity_changed();
  if (t >= 1.0) disconnect(_tick);
}

void CharacterSetup::refresh_values() {
  _values = _session->_refresh_values();
  _name = QString::fromStdString(_values.name);
  Q_EMIT values_changed();
  // While a feedback message occupies the button, its text is left alone; the message's timer
  // refreshes the button later.
  if (!_feedback_active) refresh_enter_button();
}

void CharacterSetup::refresh_enter_button() {
  const auto button = _session->_refresh_enter_button();
  _enter_text = QString::fromStdString(button.text);
  _cost_row_visible = button.cost_row_visible;
  _cost_text = QString::fromStdString(button.cost_text);
  Q_EMIT enter_changed();
}

void CharacterSetup::show_feedback(const std::string& text) {
  // Set before the text, so that a `refresh_values` in the meantime does not overwrite the
  // message.
  _feedback_active = true;
  _cost_row_visible = false;
  _enter_text = QString::fromStdString(text);
  Q_EMIT enter_changed();
  // Every message has its own timer, and each one's end restores the button.
  AppContext::instance()->clock()->after(CharacterSetupSession::SETUP_FEEDBACK_SECONDS, this, [this] {
    _feedback_active = false;
    refresh_enter_button();
  });
}

QStringList CharacterSetup::possession_values() const {
  return {QString::fromStdString(_values.possession[0]), QString::fromStdString(_values.possession[1])};
}

QVariantList CharacterSetup::possession_icons() const {
  QVariantList out;
  for (const auto& path : _values.possession_icon)
    out.push_back(CharacterSetupWidgets::load_icon_texture(path));
  return out;
}

QUrl CharacterSetup::background_url() const {
  const std::string& path = _session->background_path();
  // An empty path gives an empty URL and is not passed on to `asset_url`.
  if (path.empty()) return {};
  return AppContext::instance()->asset_url(QString::fromStdString(path));
}

void CharacterSetup::enter() {
  const bool started = _session->_on_enter_cultivation();
  // The profile is read again whether or not the run started; the value rows only when the player
  // stays on this screen.
  refresh_profile();
  if (!started) refresh_values();
  // `enter_enabled` is read directly from the session, and `refresh_values` skips the button
  // during feedback, so the signal is sent here in any case.
  Q_EMIT enter_changed();
}

void CharacterSetup::return_title() {
  switch_scene(QString::fromStdString(_session->_on_return_title()));
}

void CharacterSetup::switch_scene(const QString& path) {
  AppContext::instance()->router()->change_scene(path);
}

void CharacterSetup::handle_back(const QString&) {
  // One press closes one overlay, in this order. With the marks and a selector both open, the
  // press hides the marks and does not reach the selector branch. The insufficient-sand state is
  // asked of the session, the others are fields here.
  if (_session->insufficient_dialog().open) {
    close_insufficient();
  } else if (_marks_visible) {
    _hide_origin_marks();
  } else if (_yize_visible) {
    _close_yize_panel();
  } else if (_unlock.visible) {
    cancel_early_unlock();
  } else if (_editor_visible) {
    hide_name_editor();
  } else if (!_open_selector.isEmpty()) {
    hide_selectors();
  }
}

}  // namespace xianlu
