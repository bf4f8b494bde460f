// The choices of the setup screen: the dice and "全部随机", the three
// selectors, the watch button with its toast and the insufficient-sand dialog.
#include "core/log.h"
#include "data/origin_definitions.h"
#include "data/setup_dice_pool.h"
#include "data/talent_definitions.h"
#include "services/services.h"
#include "setup/character_setup.h"
#include "setup/character_setup_widgets.h"
#include "shell/app_context.h"
#include "state/game_state.h"

#include <QVariantMap>

namespace xianlu {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The session changes its own state and then calls one of these hooks; the closures re-read that
// state into the screen's cached copies and emit the signals. Until this has run, a change made
// inside the session does not get to the screen by this path.
void CharacterSetup::wire_choice_hooks() {
  auto& hooks = _session->hooks;
  hooks.toast = [this](const std::string& text) { _show_ad_cap_toast(text); };
  // The sand balance feeds the ad state, the profile block and the shown values, so all three are
  // read again.
  hooks.sand_changed = [this] {
    refresh_ad_state();
    refresh_profile();
    refresh_values();
  };
  hooks.insufficient_changed = [this] {
    // The session's open flag decides the direction. On closing, release_modal() tests the same
    // flag along with the other panels, so the modal stays if one of them is still up.
    if (_session->insufficient_dialog().open) {
      AppContext::instance()->input()->open_modal(this);
    } else {
      release_modal();
    }
    Q_EMIT insufficient_changed();
  };
  hooks.show_origin_marks = [this](const std::string& origin_id) { show_origin_marks(q(origin_id)); };
  hooks.selection_done = [this](const std::string&) {
    hide_selectors();
    refresh_values();
  };
}

// One modal is shared by the editor, the unlock dialog, the insufficient-sand dialog, the
// selectors, the marks list and the yize panel. It closes only when all six are down, so a caller
// must clear its own flag before calling; otherwise its own panel keeps the modal open.
void CharacterSetup::release_modal() {
  if (!_editor_visible && !_unlock.visible && !_session->insufficient_dialog().open && _open_selector.isEmpty() &&
      !_marks_visible && !_yize_visible)
    AppContext::instance()->input()->close_modal(this);
}

void CharacterSetup::refresh_ad_state() {
  _ad = _session->_refresh_fake_ad_state();
  // An empty reward keeps the last reward text instead of blanking it.
  if (!_ad.reward.empty()) _ad_reward = q(_ad.reward);
  Q_EMIT ad_changed();
}

void CharacterSetup::_show_ad_cap_toast(const std::string& text) {
  // One toast at a time: a new one replaces the one showing.
  _toast_text = q(text);
  // The serial tells an old timer from the current one. If toast 1 is replaced by toast 2, the
  // timer of toast 1 finds _toast_serial at 2 and returns, so toast 2 keeps its full time.
  const int serial = ++_toast_serial;
  Q_EMIT toast_changed();
  AppContext::instance()->clock()->after(TOAST_SECONDS, this, [this, serial] {
    if (serial != _toast_serial) return;
    _toast_text.clear();
    Q_EMIT toast_changed();
  });
}

void CharacterSetup::reroll() {
  UiClock* clock = AppContext::instance()->clock();
  // The session is given the current time and may refuse the roll; then neither the values nor the
  // dice move.
  if (!_session->_on_reroll(clock->now())) return;
  refresh_values();
  _play_dice_animation();
}

void CharacterSetup::_play_dice_animation() {
  // The layout spins the dice on `dice_rolls`; the button waits the same 0.45 s.
  _dice_enabled = false;
  // A counter, not a flag, so every roll is a change of value: a second roll goes from 1 to 2 and
  // can be seen as a new spin.
  ++_dice_rolls;
  Q_EMIT dice_changed();
  AppContext::instance()->clock()->after(CharacterSetupSession::DICE_ANIMATION_SECONDS, this, [this] {
    _dice_enabled = true;
    Q_EMIT dice_changed();
  });
}

void CharacterSetup::randomize_all() {
  _session->_randomize_all_slots();
  refresh_values();
}

void CharacterSetup::random_selected(const QString& category, int slot) {
  // A refused roll leaves the selector open with its info bar as it was.
  if (!_session->_on_random_selected(category.toStdString(), slot)) return;
  hide_selectors();
  refresh_values();
}

// An unknown category gives a null pointer here and in info_of(), and the callers test for it
// before using the result.
SetupCellModel* CharacterSetup::cells_of(const QString& category) {
  if (category == QLatin1String("origin")) return &_origin_cells;
  if (category == QLatin1String("talent")) return &_talent_cells;
  if (category == QLatin1String("possession")) return &_possession_cells;
  return nullptr;
}

SetupInfoView* CharacterSetup::info_of(const QString& category) {
  if (category == QLatin1String("origin")) return &_origin_info;
  if (category == QLatin1String("talent")) return &_talent_info;
  if (category == QLatin1String("possession")) return &_possession_info;
  return nullptr;
}

void CharacterSetup::build_selector(const QString& category) {
  SetupCellModel* model = cells_of(category);
  if (!model) return;
  const std::string cat = category.toStdString();
  const int slot = _session->_selected_possession_slot;
  std::vector<SetupCellModel::Cell> cells;
  // The random cell goes in first, so a built model has at least one row and row 0 is the fallback
  // that show_selector() presses.
  cells.push_back(CharacterSetupWidgets::random_cell(q(StartRandomPool::get_cell_label(cat, slot))));
  const std::string origin_id = _session->get_candidate_origin_id();
  for (const std::string& key : CharacterSetupSession::selector_entries(cat, origin_id)) {
    if (cat == "origin")
      cells.push_back(_widgets->origin_cell(q(key), OriginDefinitions::is_playable_origin(key)));
    else if (cat == "talent")
      cells.push_back(_widgets->talent_cell(q(key)));
    else
      cells.push_back(_widgets->possession_cell(q(key)));
  }
  // Setting the cells also clears the checked row, so an open selector needs a new press_cell()
  // after a rebuild.
  model->set_cells(std::move(cells));
}

// A press only checks the cell and fills the info bar of its category. The choice itself is made
// later, by the closure stored behind the bar's action button.
void CharacterSetup::press_cell(const QString& category, int row) {
  SetupCellModel* model = cells_of(category);
  SetupInfoView* bar = info_of(category);
  if (!model || !bar || row < 0 || row >= model->rowCount()) return;
  model->set_checked(row);
  const SetupCellModel::Cell& cell = model->cells()[static_cast<std::size_t>(row)];
  const QString key = cell.content_key;
  if (key == QLatin1String(StartRandomPool::RANDOM_CELL_KEY)) {
    const std::string cat = category.toStdString();
    // Only possessions have several slots; the other categories use slot 0. The closure below
    // keeps this slot by value, so a later change of the selected slot does not redirect it.
    const int slot = category == QLatin1String("possession") ? _session->_selected_possession_slot : 0;
    _widgets->show_random_info(*bar, q(StartRandomPool::get_cell_label(cat, slot)),
                               q(StartRandomPool::get_cell_blurb(cat)),
                               [this, category, slot] { random_selected(category, slot); });
  } else if (category == QLatin1String("origin")) {
    _widgets->show_origin_info(*bar, key, cell.selectable);
  } else if (category == QLatin1String("talent")) {
    _widgets->show_talent_info(*bar, key);
  } else {
    _widgets->show_possession_info(*bar, key);
  }
}

void CharacterSetup::show_selector(const QString& category, int slot) {
  const Json& candidate = _session->candidate();
  // Without a rolled candidate there is no current choice to show, so the selector stays closed.
  if (!candidate.is_object() || candidate.empty()) return;
  SetupCellModel* model = cells_of(category);
  if (!model) return;
  const bool possession = category == QLatin1String("possession");
  if (possession) {
    _session->_ensure_selected_possession_slot_count();
    // The slot is clamped to the ids that exist: with 3 ids, slot 5 becomes 2; with none, the
    // upper bound is max(-1, 0) and the slot becomes 0.
    const int count = static_cast<int>(_session->selected_possession_ids().size());
    _session->_selected_possession_slot = std::clamp(slot, 0, std::max(count - 1, 0));
  }
  // Origins and talents keep the cells made with the screen; possessions follow the slot and origin.
  if (possession || model->rowCount() == 0) build_selector(category);
  // This closes any selector already open, and must come before the next line, as it empties
  // _open_selector.
  hide_selectors();
  _open_selector = category;
  AppContext::instance()->input()->open_modal(this);
  Q_EMIT selector_changed();
  Q_EMIT selector_scroll_reset(category);
  // The second reset is queued, so it runs from the event loop after the handlers of the signals
  // above have returned.
  QMetaObject::invokeMethod(this, [this, category] { Q_EMIT selector_scroll_reset(category); }, Qt::QueuedConnection);

  // Press the cell of the current choice, else the random cell.
  const std::string cat = category.toStdString();
  QString current;
  const int current_slot = possession ? _session->_selected_possession_slot : 0;
  // The random mark is tested before the candidate's own value, so a slot left to chance shows the
  // random cell even if the candidate holds an entry for it.
  if (_session->_is_random_slot(cat, current_slot)) {
    current = QLatin1String(StartRandomPool::RANDOM_CELL_KEY);
  } else if (category == QLatin1String("origin")) {
    current = q(json::get_string(candidate, "origin_tag"));
  } else if (category == QLatin1String("talent")) {
    const std::string tag = json::get_string(candidate, "talent_tag");
    const std::string name = json::get_string(TalentDefinitions::get_definition(tag), "name");
    // The candidate stores a tag while the talent cells are matched by name, so the tag is looked
    // up first; a definition without a name falls back to the tag.
    current = q(name.empty() ? tag : name);
  } else {
    const auto& ids = _session->selected_possession_ids();
    if (current_slot < static_cast<int>(ids.size())) current = q(ids[static_cast<std::size_t>(current_slot)]);
  }
  if (model->rowCount() == 0) return;
  // The last cell of that key, as the cells are read in order.
  int target = 0;
  // A key that matches no cell, including an empty one, leaves the target at row 0, the random
  // cell.
  for (int i = 0; i < model->rowCount(); ++i)
    if (model->cells()[static_cast<std::size_t>(i)].content_key == current) target = i;
  press_cell(category, target);
  AppContext::instance()->play_sfx(QStringLiteral("panel_open"));
}

void CharacterSetup::hide_selectors() {
  if (_open_selector.isEmpty()) return;
  // Cleared before release_modal(), which counts a non-empty name as an open panel.
  _open_selector.clear();
  release_modal();
  Q_EMIT selector_changed();
}

void CharacterSetup::apply_origin_marks_layout() {
  // The layout follows the current room size and the signal goes out from here, so
  // show_origin_marks() relies on this call to announce its new state.
  _marks_layout = CharacterSetupSession::_apply_origin_marks_layout(_room.width(), _room.height());
  Q_EMIT marks_changed();
}

void CharacterSetup::show_origin_marks(const QString& origin_id) {
  _marks = _session->_fill_origin_marks_list(origin_id.toStdString());
  std::vector<DaoMarkRowModel::Row> rows;
  for (const auto& card : _marks.cards) {
    DaoMarkNodeRowRules::RowOptions options;
    options.unlocked = card.lit;
    options.description = card.description;
    options.show_source = true;
    options.source = card.source;
    // Pressing a source closes the list first, then passes the entry to the session, so anything
    // the session opens does not appear under the list.
    rows.push_back(DaoMarkRowModel::make(card.node, card.axis, options, [this](const Json& entry) {
      _hide_origin_marks();
      _session->_on_origin_marks_source_pressed(entry);
    }));
  }
  _origin_mark_rows.set_rows(std::move(rows));
  Q_EMIT marks_scroll_reset();
  // Set before the layout call, because that call emits marks_changed and listeners read the flag.
  _marks_visible = true;
  apply_origin_marks_layout();
  AppContext::instance()->input()->open_modal(this);
  AppContext::instance()->play_sfx(QStringLiteral("panel_open"));
  // Once more after the layout pass, when the new cards have their heights.
  QMetaObject::invokeMethod(this, [this] { Q_EMIT marks_scroll_reset(); }, Qt::QueuedConnection);
}

void CharacterSetup::_hide_origin_marks() {
  if (!_marks_visible) return;
  _marks_visible = false;
  release_modal();
  Q_EMIT marks_changed();
}

QVariantList CharacterSetup::yize_rows() const {
  QVariantList out;
  for (const auto& row : _yize.rows) {
    QVariantMap m;
    m["target"] = q(row.target);
    m["name"] = q(row.name);
    m["value_text"] = q(row.value_text);
    m["tier_text"] = q(row.tier_text);
    m["link_text"] = q(row.link_text);
    m["link_cost"] = q(row.link_cost);
    // The channels are fractions from 0 to 1, so 0.5 is half intensity; alpha is left at its
    // default, opaque.
    m["color"] = QColor::fromRgbF(row.color.r, row.color.g, row.color.b);
    m["link_active"] = row.link_active;
    out.push_back(m);
  }
  return out;
}

void CharacterSetup::_open_yize_panel() {
  // _yize is a snapshot of the session's panel. Each change of seal or layer has to build it again
  // before yize_changed, or the rows would show the old state.
  _yize = _session->_build_yize_panel();
  _yize_visible = true;
  GameState& state = AppContext::instance()->services().game_state();
  // The panel counts as seen once opened; the state and the local _yize_unseen flag are updated
  // together.
  state.yize().mark_yize_seen();
  _yize_unseen = false;
  AppContext::instance()->input()->open_modal(this);
  AppContext::instance()->play_sfx(QStringLiteral("panel_open"));
  Q_EMIT yize_changed();
}

void CharacterSetup::_close_yize_panel() {
  if (!_yize_visible) return;
  _yize_visible = false;
  release_modal();
  Q_EMIT yize_changed();
}

void CharacterSetup::toggle_yize_seal() {
  _session->_toggle_yize_seal();
  _yize = _session->_build_yize_panel();
  AppContext::instance()->play_sfx(QStringLiteral("button_click"));
  Q_EMIT yize_changed();
}

void CharacterSetup::add_yize_layer(const QString& target) {
  // A layer the session does not accept changes nothing, so there is no rebuild, sound or signal.
  if (!_session->_cycle_yize_rental(target.toStdString())) return;
  _yize = _session->_build_yize_panel();
  refresh_enter_button();
  AppContext::instance()->play_sfx(QStringLiteral("button_click"));
  Q_EMIT yize_changed();
}

void CharacterSetup::watch_ad() {
  _session->_on_fake_ad_pressed();
  refresh_ad_state();
}

// The dialog's state lives in the session; this and close_insufficient() only forward the press,
// and the screen follows through the insufficient_changed hook.
void CharacterSetup::insufficient_watch() { _session->_on_insufficient_ad_pressed(); }

void CharacterSetup::close_insufficient() { _session->_close_insufficient_sand_dialog(); }

}  // namespace xianlu
