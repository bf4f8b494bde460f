/*
 * Runs the test panel's actions on the save and brings the shown screen up to date. A button
 * handler asks the save manager's settlement part to clear or unlock the marks, puts the outcome
 * in the status line, and on success refreshes the current screen and plays a sound. The refresh
 * finds its methods by name through Qt's meta-object system, so screens need no common base class.
 */
#include "console/developer_console.h"

#include <QMetaMethod>
#include <QMetaObject>

#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "data/test_channel.h"
#include "sim/simulation_runner.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "store/save_manager.h"

namespace xianlu {

namespace {
DeveloperConsole* g_console = nullptr;
SaveManager* saves() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services().save_manager() : nullptr;
}
}  // namespace

// The signal goes out first and does not depend on an AppContext; playback does.
void DeveloperConsole::play(const char* id) {
  const QString name = QString::fromUtf8(id);
  Q_EMIT sound_requested(name);
  if (AppContext* ctx = AppContext::instance()) ctx->play_sfx(name);
}

// The order matters, since refresh_current_screen queues the calls in this sequence.
const std::vector<const char*>& DeveloperConsole::REFRESH_OPERATIONS() {
  static const std::vector<const char*> ops = {"_hide_detail", "_refresh_save_state", "_refresh",
                                               "_apply_user_profile_unlocks"};
  return ops;
}

DeveloperConsole::DeveloperConsole(QObject* parent) : QObject(parent) { g_console = this; }

DeveloperConsole* DeveloperConsole::instance() { return g_console; }

bool DeveloperConsole::available() { return TestChannel::active(); }

void DeveloperConsole::set_current_screen(QQuickItem* screen) {
  if (_screen == screen) return;
  _screen = screen;
  Q_EMIT current_screen_changed();
}

// Opening resets the status line before panel_changed, so an old result is not shown again.
// Closing leaves it untouched.
void DeveloperConsole::set_visible(bool visible) {
  if (_visible == visible) return;
  _visible = visible;
  if (visible) {
    _status = QString::fromUtf8(OPEN_TEXT);
    play("panel_open");
  }
  Q_EMIT panel_changed();
}

void DeveloperConsole::_toggle_panel() { set_visible(!_visible); }
void DeveloperConsole::_on_close_pressed() { set_visible(false); }
void DeveloperConsole::_on_dismiss_pressed() { set_visible(false); }

void DeveloperConsole::_on_clear_pressed() {
  SaveManager* s = saves();
  if (s && s->dao_settlement().clear_dao_marks()) {
    _status = QString::fromUtf8(CLEARED_TEXT);
    Q_EMIT panel_changed();
    refresh_current_screen();
    play("tag_gain");
    return;
  }
  // A failure shows the save manager's own error when it has one. A blank error or a missing save
  // manager gives the fixed text.
  const std::string error = s ? text::trim(s->get_last_error()) : "";
  _status = QString::fromStdString(error.empty() ? std::string(CLEAR_FAILED_TEXT) : error);
  Q_EMIT panel_changed();
}

void DeveloperConsole::_on_unlock_all_pressed() {
  SaveManager* s = saves();
  if (s && s->dao_settlement().unlock_all_dao_marks()) {
    _status = QString::fromStdString(
        tfmt(UNLOCKED_TEXT, json::get_int(s->profile_store().get_meta_progression_profile(), "dao_progress")));
    Q_EMIT panel_changed();
    refresh_current_screen();
    play("tag_gain");
    return;
  }
  const std::string error = s ? text::trim(s->get_last_error()) : "";
  _status = QString::fromStdString(error.empty() ? std::string(UNLOCK_FAILED_TEXT) : error);
  Q_EMIT panel_changed();
}

// A name counts if the object has a method of that name without parameters that the meta-object
// knows. For "_refresh" the lookup is "_refresh()", and a result below 0 means it is absent. A
// null screen gives an empty list.
std::vector<std::string> DeveloperConsole::refresh_operations_of(const QObject* screen) {
  std::vector<std::string> out;
  if (!screen) return out;
  const QMetaObject* meta = screen->metaObject();
  for (const char* op : REFRESH_OPERATIONS())
    if (meta->indexOfMethod(QMetaObject::normalizedSignature((std::string(op) + "()").c_str())) >= 0)
      out.emplace_back(op);
  return out;
}

void DeveloperConsole::refresh_current_screen() {
  QQuickItem* screen = _screen;
  if (!screen) return;
  // A layout that holds a view-model as `model` refreshes through it.
  QObject* model = screen->property("model").value<QObject*>();
  // A screen without a `model` property, or with a null one, is refreshed directly.
  QObject* target = model ? model : screen;
  // Deferred: the screen redraws once the console's own work is done.
  for (const std::string& op : refresh_operations_of(target))
    QMetaObject::invokeMethod(target, op.c_str(), Qt::QueuedConnection);
}

// The batch runs in place, so the call returns when run() does.
void DeveloperConsole::run_shortcut_batch() {
  log_line("SimulationRunner: 快捷键触发自动模拟 100 局...");
  SimulationRunner runner;
  runner.run(SHORTCUT_BATCH_LIVES);
}

}  // namespace xianlu
