/*
 * Turns one history entry into the values a log row binds to. HistoryLogModel works out the text,
 * tone and chips, setup copies them in and resets the reveal, and the size getters work from the
 * current font and scale settings.
 */
#include "history_slot.h"

#include "core/ui_scale.h"
#include "history_log_model.h"
#include "kit/json_variant.h"
#include "kit/ui_typography.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shell/app_context.h"
#include "ui_rules/run/history_slot_rules.h"

namespace xianlu {

bool HistorySlot::on_paper() {
  AppContext* app = AppContext::instance();
  // False as well while no AppContext exists, so a row built without the app takes the non-paper
  // look.
  return app && app->services().theme_manager().is_jiaomo_xuanjing();
}

HistorySlot::HistorySlot(QObject* parent) : QObject(parent) {}

int HistorySlot::text_size() const { return UiTypography::scaled(UiTypography::READING_BODY); }
int HistorySlot::compact_max_lines() const { return HistorySlotRules::compact_max_lines(UiScale::is_large()); }

double HistorySlot::compact_height(int lines) const {
  return HistorySlotRules::compact_height(lines, text_size(), compact_max_lines());
}

void HistorySlot::setup(const QVariant& entry, bool animate, bool expanded, bool show_year) {
  HistoryLogModel::Row row = HistoryLogModel::entry_row(to_json(entry), expanded, show_year);
  _year_text = row.age;
  _content = row.text;
  _tone = row.tone;
  _expanded = row.expanded;
  _chips = row.chips;
  // With animate the count starts at 0 and the state at Typing; otherwise -1 shows the whole text
  // at once.
  _revealed = animate ? 0 : -1;
  _reveal_state = animate ? HistoryLogModel::Typing : HistoryLogModel::Shown;
  _chip_pops.clear();
  Q_EMIT look_changed();
  Q_EMIT reveal_changed();
}

}  // namespace xianlu
