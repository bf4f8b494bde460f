// The profile's unlocks on screen: the sand block, the row buttons and the
// early-unlock confirmation.
#include <QVariantMap>

#include "setup/character_setup.h"
#include "shell/app_context.h"

namespace xianlu {

void CharacterSetup::refresh_profile() {
  _inline = _session->_refresh_dao_mark_points_inline();
  Q_EMIT profile_changed();
}

void CharacterSetup::_apply_user_profile_unlocks() {
  _session->_apply_user_profile_unlocks();
  refresh_profile();
  refresh_values();
}

// The rows are built from the session on each call, with no cached copy, so a reader has to call
// again after an unlock.
QVariantList CharacterSetup::feature_buttons() const {
  QVariantList out;
  for (const auto& b : _session->_refresh_feature_enable_ui()) {
    QVariantMap row;
    row["feature_id"] = QString::fromStdString(b.feature_id);
    row["label"] = QString::fromStdString(b.label);
    row["tooltip"] = QString::fromStdString(b.tooltip);
    row["visible"] = b.visible;
    out.push_back(row);
  }
  return out;
}

void CharacterSetup::feature_enable_pressed(const QString& feature_id) {
  const int slot = _session->_on_feature_enable_pressed(feature_id.toStdString());
  QString category;
  // Origin and talent are known by their ids and open whatever the slot is; any other feature
  // opens the possession selector only if the session returned a slot. A talent with slot -1 opens
  // at slot 0, while another id with -1 opens nothing.
  if (feature_id == QLatin1String("origin_selection"))
    category = QStringLiteral("origin");
  else if (feature_id == QLatin1String("talent_selection"))
    category = QStringLiteral("talent");
  else if (slot >= 0)
    category = QStringLiteral("possession");
  if (category.isEmpty()) return;
  Q_EMIT selector_requested(category, std::max(slot, 0));
  show_selector(category, std::max(slot, 0));
}

void CharacterSetup::early_unlock_pressed(const QString& category, const QString& id, int cost) {
  _session->_on_early_unlock_pressed(category.toStdString(), id.toStdString(), cost);
}

void CharacterSetup::confirm_early_unlock() {
  if (!_unlock.visible || !_unlock.confirm_enabled) return;
  // A copy keeps the category, id and cost fixed while the dialog is closed and its listeners run.
  const UnlockDialog dialog = _unlock;
  cancel_early_unlock();
  _session->_confirm_early_unlock(dialog.category, dialog.id, dialog.cost);
  refresh_profile();
  refresh_values();
  _rerender_info_bar_after_unlock();
}

void CharacterSetup::_rerender_info_bar_after_unlock() {
  // The cells carry the unlock state of their making.
  build_selector(QStringLiteral("origin"));
  build_selector(QStringLiteral("talent"));
  build_selector(QStringLiteral("possession"));
  // The rebuild cleared the checked row; showing the open selector again presses the current
  // choice and refills its bar.
  if (!_open_selector.isEmpty()) show_selector(_open_selector, _session->_selected_possession_slot);
}

void CharacterSetup::cancel_early_unlock() {
  _unlock.visible = false;
  release_modal();
  Q_EMIT unlock_dialog_changed();
}

}  // namespace xianlu
