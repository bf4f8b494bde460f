/*
 * Turns the looks computed by SetupWidgetRules into what the layouts show: cells with Qt strings,
 * colours and image URLs, and an info bar with an action and a marks button. The cell makers build
 * cells that SetupCellModel takes in one reset and serves by role. When a cell is pressed, a show
 * method fills a SetupInfoView and then stores the closures behind its buttons, which lead back to
 * the owner. The action's mode decides which closure is stored, so the text of the bar and the
 * effect of its button come from the same look.
 */
#include "setup/character_setup_widgets.h"

#include <QFileInfo>
#include <QImageReader>

#include "core/content.h"
#include "data/origin_definitions.h"
#include "progression/meta_progression_definitions.h"
#include "setup/setup_silhouette_provider.h"
#include "shell/app_context.h"

namespace xianlu {

using namespace SetupWidgetRules;

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
// The colours arrive as the layouts read colour strings.
QColor colour(const std::string& s) { return QColor(q(s.empty() ? COLOR_BODY : s)); }
}  // namespace

// --- the cells

void SetupCellModel::set_cells(std::vector<Cell> cells) {
  // A full reset, as the old rows say nothing about the new ones. The check is dropped with them,
  // since its row number could now point at a different cell.
  beginResetModel();
  _cells = std::move(cells);
  _checked = -1;
  endResetModel();
}

void SetupCellModel::set_checked(int row) {
  if (row == _checked) return;
  const int old = _checked;
  // A row outside the list means no check: with 5 cells, row 7 gives -1.
  _checked = row >= 0 && row < static_cast<int>(_cells.size()) ? row : -1;
  // Only the two rows whose mark changed are signalled. Going from row 2 to row 4 repaints both;
  // from -1 to 4 it repaints row 4 alone.
  for (int r : {old, _checked})
    if (r >= 0) Q_EMIT dataChanged(index(r), index(r), {CheckedRole});
}

int SetupCellModel::rowCount(const QModelIndex& parent) const {
  // The list is flat, so a row has no children and a valid parent reports none.
  return parent.isValid() ? 0 : static_cast<int>(_cells.size());
}

QVariant SetupCellModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.parent().isValid() || index.row() >= static_cast<int>(_cells.size())) return {};
  const Cell& c = _cells[static_cast<std::size_t>(index.row())];
  switch (role) {
    case NameTextRole: return c.name_text;
    case NameColorRole: return c.name_color;
    case StateTextRole: return c.state_text;
    case SandVisibleRole: return c.sand_visible;
    case LockedRole: return c.locked;
    case ContentKeyRole: return c.content_key;
    case SelectableRole: return c.selectable;
    case IconSourceRole: return c.icon_source;
    case SilhouetteSourceRole: return c.silhouette_source;
    case CheckedRole: return index.row() == _checked;
    default: return {};
  }
}

QHash<int, QByteArray> SetupCellModel::roleNames() const {
  // The layouts read each role by the name given here. A new role needs both an entry in this
  // table and a case in data().
  return {{NameTextRole, "name_text"},     {NameColorRole, "name_color"},   {StateTextRole, "state_text"},
          {SandVisibleRole, "sand_visible"}, {LockedRole, "locked"},         {ContentKeyRole, "content_key"},
          {SelectableRole, "selectable"},   {IconSourceRole, "icon_source"}, {SilhouetteSourceRole, "silhouette_source"},
          {CheckedRole, "checked"}};
}

// --- the info bar

void SetupInfoView::fill(const InfoBarLook& look) {
  name_text = q(look.name).trimmed();
  name_color = colour(look.name_color);
  name_size = look.name_size;
  meta_label = q(look.meta).trimmed();
  meta_text = q(look.meta_text).trimmed();
  body_text = q(look.body).trimmed();
  detail_text = q(look.detail).trimmed();
  limit_text = q(look.limit).trimmed();
  Q_EMIT changed();
}

void SetupInfoView::set_action(const ActionLook& look, std::function<void()> press) {
  // The old closure goes first, so a hidden or disabled action cannot run what the previously
  // shown entry left behind. When hidden, the caption and cost fields keep their old values, as
  // they are not on show.
  _action = nullptr;
  action_visible = look.mode != ActionMode::hidden;
  if (action_visible) {
    action_caption = q(look.caption);
    action_cost_row = look.cost_row;
    action_enable_label = q(look.enable_label);
    action_cost_text = q(look.cost_text);
    action_enabled = look.enabled;
    action_tooltip = q(look.tooltip);
    // A disabled action still shows its caption, cost and tooltip, but has nothing to run.
    if (look.enabled) _action = std::move(press);
  }
  Q_EMIT changed();
}

void SetupInfoView::set_marks(bool visible, const QString& label, std::function<void()> press) {
  marks_visible = visible;
  marks_label = label;
  // Hiding the marks button also drops its closure.
  _marks = visible ? std::move(press) : nullptr;
  Q_EMIT changed();
}

// A copy runs: the press may change the bar.
void SetupInfoView::press_action() {
  // An empty function tests false, so a press on a hidden or disabled action does nothing.
  if (std::function<void()> run = _action) run();
}

void SetupInfoView::press_marks() {
  if (std::function<void()> run = _marks) run();
}

// --- the widgets

QUrl CharacterSetupWidgets::load_icon_texture(const std::string& icon_path) {
  const QString path = q(icon_path).trimmed();
  if (path.isEmpty()) return {};
  const QString file = q(ContentDir::resolve(icon_path).string());
  if (!QFileInfo::exists(file) || QImageReader::imageFormat(file).isEmpty()) return {};
  return QUrl::fromLocalFile(file);
}

SetupCellModel::Cell CharacterSetupWidgets::icon_cell(const CellLook& look) {
  SetupCellModel::Cell cell;
  cell.name_text = q(look.name);
  cell.name_color = colour(look.name_color);
  cell.state_text = q(look.state_text);
  cell.locked = look.locked;
  cell.content_key = q(look.content_key);
  cell.selectable = look.selectable;
  // The random cell takes a fixed asset; other cells go through load_icon_texture() and may end up
  // without an icon.
  cell.icon_source = look.random_icon
                         ? AppContext::instance()->asset_url("assets/ui/icons/ui_icon_action_random_flat.png")
                         : load_icon_texture(look.icon_path);
  // A locked cell shows its icon as a black silhouette.
  if (look.locked && !cell.icon_source.isEmpty())
    cell.silhouette_source = QUrl(
        QStringLiteral("image://%1/%2").arg(QLatin1String(SetupSilhouetteProvider::ID), q(look.icon_path).trimmed()));
  // The price takes the place of the state text: with a cost of 30 the cell reads "30" next to the
  // sand mark, whatever state_text held before.
  if (look.show_sand) {
    cell.sand_visible = true;
    cell.state_text = QString::number(look.cost);
  }
  return cell;
}

SetupCellModel::Cell CharacterSetupWidgets::origin_cell(const QString& origin_name, bool selectable) const {
  return icon_cell(SetupWidgetRules::origin_cell(_owner, origin_name.toStdString(), selectable));
}

SetupCellModel::Cell CharacterSetupWidgets::talent_cell(const QString& talent_name) const {
  return icon_cell(SetupWidgetRules::talent_cell(_owner, talent_name.toStdString()));
}

SetupCellModel::Cell CharacterSetupWidgets::possession_cell(const QString& possession_id) const {
  return icon_cell(SetupWidgetRules::possession_cell(_owner, possession_id.toStdString()));
}

SetupCellModel::Cell CharacterSetupWidgets::random_cell(const QString& label) {
  return icon_cell(SetupWidgetRules::random_cell(label.toStdString()));
}

void CharacterSetupWidgets::show_origin_info(SetupInfoView& bar, const QString& origin_name, bool selectable) {
  const std::string name = origin_name.toStdString();
  const InfoBarLook look = origin_info(_owner, name, selectable);
  bar.fill(look);
  // The id serves the marks list, the early unlock and the meta action, while selecting an origin
  // works with its name, so both are kept.
  const std::string id = OriginDefinitions::get_origin_id(name);
  // The closures hold their own copies of the strings, because they run after this method and its
  // locals are gone.
  bar.set_marks(look.marks_visible, q(look.marks_label), [this, id] { _owner._show_origin_marks(id); });
  if (look.action.mode == ActionMode::early_unlock) {
    const auto cost = look.action.cost;
    // The cost is the one shown on the bar, so the price the player sees is the one handed on.
    bar.set_action(look.action, [this, id, cost] { _owner._on_early_unlock_pressed("origin", id, cost); });
  } else if (look.action.mode == ActionMode::hidden) {
    bar.set_action(look.action, nullptr);
  } else {
    // Two closures for one entry: the first selects it as already available, the second passes
    // true and is used for the paid and free-pick modes.
    configure_meta_action(bar, "origin", q(id), [this, name] { _owner._on_origin_selected(name, false); },
                          [this, name] { _owner._on_origin_selected(name, true); });
  }
}

void CharacterSetupWidgets::show_talent_info(SetupInfoView& bar, const QString& talent_name) {
  const std::string name = talent_name.toStdString();
  const InfoBarLook look = talent_info(_owner, name);
  bar.fill(look);
  if (look.action.mode == ActionMode::early_unlock) {
    const auto cost = look.action.cost;
    // The early unlock needs the normalised content id, while the meta action and the selection
    // below take the talent's name as it came.
    const std::string id = MetaProgressionDefinitions::normalize_content_id("talent", name);
    bar.set_action(look.action, [this, id, cost] { _owner._on_early_unlock_pressed("talent", id, cost); });
  } else if (look.action.mode == ActionMode::hidden) {
    bar.set_action(look.action, nullptr);
  } else {
    configure_meta_action(bar, "talent", talent_name, [this, name] { _owner._on_talent_selected(name, false); },
                          [this, name] { _owner._on_talent_selected(name, true); });
  }
}

void CharacterSetupWidgets::show_possession_info(SetupInfoView& bar, const QString& possession_id) {
  const std::string id = possession_id.toStdString();
  const InfoBarLook look = possession_info(_owner, id);
  bar.fill(look);
  if (look.action.mode == ActionMode::early_unlock) {
    const auto cost = look.action.cost;
    bar.set_action(look.action, [this, id, cost] { _owner._on_early_unlock_pressed("possession", id, cost); });
  } else if (look.action.mode == ActionMode::hidden || look.action.mode == ActionMode::in_other_slot) {
    bar.set_action(look.action, nullptr);
  } else {
    configure_meta_action(bar, "possession", possession_id, [this, id] { _owner._on_possession_selected(id, false); },
                          [this, id] { _owner._on_possession_selected(id, true); });
  }
}

void CharacterSetupWidgets::show_random_info(SetupInfoView& bar, const QString& title, const QString& blurb,
                                             std::function<void()> roll) {
  const InfoBarLook look = random_info(title.toStdString(), blurb.toStdString());
  bar.fill(look);
  // The bar may have shown an origin with marks just before; the random entry has none, so the
  // button is hidden and its label left as it was.
  bar.set_marks(false, bar.marks_label, nullptr);
  bar.set_action(look.action, std::move(roll));
}

void CharacterSetupWidgets::configure_meta_action(SetupInfoView& bar, const QString& category, const QString& id,
                                                  std::function<void()> select, std::function<void()> enable) {
  const ActionLook look = meta_action(_owner, category.toStdString(), id.toStdString());
  // Stays empty for modes other than select, pay and free_pick; the bar then shows the look and a
  // press has no effect.
  std::function<void()> press;
  if (look.mode == ActionMode::select) {
    press = std::move(select);
  } else if (look.mode == ActionMode::pay || look.mode == ActionMode::free_pick) {
    const auto cost = look.cost;
    // The enable step is not run here. The owner gets it together with the cost, for free picks as
    // well as for payments. The closure keeps its own copy of enable, so it can be pressed again.
    press = [this, enable = std::move(enable), cost] { _owner._on_paid_content_pressed(enable, cost); };
  }
  bar.set_action(look, std::move(press));
}

}  // namespace xianlu
