/*
 * Turns a mark's JSON node into a card row and serves the rows to QML by role. `make` settles the
 * look first, then keeps only the callbacks whose buttons that look shows. `set_rows` swaps the
 * whole list, while `set_light` alters two roles of one row in place. Button presses come back as
 * row indexes and run whatever callback the row there holds, so a row from `make` with a hidden
 * button ignores its press.
 */
#include "meta/dao_mark_row_model.h"

#include <algorithm>

namespace xianlu {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

DaoMarkRowModel::Row DaoMarkRowModel::make(const Json& node, const std::string& axis,
                                           DaoMarkNodeRowRules::RowOptions options, SourceCallback on_source,
                                           std::function<void()> on_art) {
  // Set before `make_row`, since the look is worked out from the options. It overrides whatever
  // the caller put there: the flag is true exactly when an art callback was passed.
  options.has_art_action = static_cast<bool>(on_art);
  Row row;
  row.look = DaoMarkNodeRowRules::make_row(node, axis, options);
  // Needs both a visible source button and a callback. Otherwise `source_entry` stays an empty
  // object and `press_source` finds nothing to run.
  if (row.look.source_visible && on_source) {
    row.source_entry = json::get_object(options.source, "entry");
    row.on_source = std::move(on_source);
  }
  if (row.look.art_visible) row.on_art = std::move(on_art);
  return row;
}

DaoMarkRowModel::DaoMarkRowModel(QObject* parent) : QAbstractListModel(parent) {}

// A full reset: views drop their delegates and model indexes taken earlier are no longer valid.
void DaoMarkRowModel::set_rows(std::vector<Row> rows) {
  beginResetModel();
  _rows = std::move(rows);
  endResetModel();
}

// An index outside the list is ignored, so a light step that comes after the list shrank does
// nothing. Only the two light roles are announced, which keeps the card and its other bindings in
// place.
void DaoMarkRowModel::set_light(int row, QVariantList tint, double glow_opacity) {
  if (row < 0 || row >= static_cast<int>(_rows.size())) return;
  Row& r = _rows[static_cast<std::size_t>(row)];
  r.light_tint = std::move(tint);
  r.glow_opacity = glow_opacity;
  const QModelIndex at = index(row);
  Q_EMIT dataChanged(at, at, {LightTintRole, GlowOpacityRole});
}

void DaoMarkRowModel::press_source(int row) const {
  if (row < 0 || row >= static_cast<int>(_rows.size())) return;
  const Row& r = _rows[static_cast<std::size_t>(row)];
  // A copy: the callback may change the rows (a scene change, a new list).
  if (SourceCallback run = r.on_source) run(Json(r.source_entry));
}

// Runs a copy for the same reason as `press_source`; an empty callback is skipped.
void DaoMarkRowModel::press_art(int row) const {
  if (row < 0 || row >= static_cast<int>(_rows.size())) return;
  if (std::function<void()> run = _rows[static_cast<std::size_t>(row)].on_art) run();
}

int DaoMarkRowModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

QVariant DaoMarkRowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.parent().isValid() || index.row() >= static_cast<int>(_rows.size())) return {};
  const Row& r = _rows[static_cast<std::size_t>(index.row())];
  const DaoMarkNodeRowRules::RowLook& l = r.look;
  switch (role) {
    case NameRole: return r.name;
    // Colour channels are capped at 1, so a red of 1.2 is sent as 1.0; alpha passes as it is.
    // `LightTintRole` sends plain numbers instead, which keeps values above 1.
    case TintRole:
      return QColor::fromRgbF(static_cast<float>(std::min(l.tint.r, 1.0)), static_cast<float>(std::min(l.tint.g, 1.0)),
                              static_cast<float>(std::min(l.tint.b, 1.0)), static_cast<float>(l.tint.a));
    case TitleTextRole: return q(l.title);
    case TitleColorRole: return QColor(q(l.title_color));
    case StatusTextRole: return q(l.status);
    case StatusColorRole: return QColor(q(l.status_color));
    case SummaryTextRole: return q(l.summary);
    case SummaryBodyRole: return l.summary_body_style;
    case AxisWidthRole: return l.axis_width;
    case AxisColorRole: return QColor(q(l.axis_color));
    case FailVisibleRole: return l.fail_visible;
    case FailTextRole: return q(l.fail_text);
    // An empty string would give an invalid QColor, hence the fallback colour.
    case FailColorRole: return QColor(q(l.fail_color.empty() ? "#C98B80" : l.fail_color));
    case TooltipTextRole: return q(l.tooltip);
    case SourceVisibleRole: return l.source_visible;
    case SourceLabelRole: return q(l.source_label);
    case ArtVisibleRole: return l.art_visible;
    case RunRowVisibleRole: return l.run_row_visible;
    case LightTintRole: return r.light_tint;
    case GlowOpacityRole: return r.glow_opacity;
    default: return {};
  }
}

// Delegates bind to these names. A new role needs its enum value, a case in `data` and an entry
// here.
QHash<int, QByteArray> DaoMarkRowModel::roleNames() const {
  return {{NameRole, "row_name"},
          {TintRole, "tint"},
          {TitleTextRole, "title_text"},
          {TitleColorRole, "title_color"},
          {StatusTextRole, "status_text"},
          {StatusColorRole, "status_color"},
          {SummaryTextRole, "summary_text"},
          {SummaryBodyRole, "summary_body"},
          {AxisWidthRole, "axis_width"},
          {AxisColorRole, "axis_color"},
          {FailVisibleRole, "fail_visible"},
          {FailTextRole, "fail_text"},
          {FailColorRole, "fail_color"},
          {TooltipTextRole, "tooltip_text"},
          {SourceVisibleRole, "source_visible"},
          {SourceLabelRole, "source_label"},
          {ArtVisibleRole, "art_visible"},
          {RunRowVisibleRole, "run_row_visible"},
          {LightTintRole, "light_tint"},
          {GlowOpacityRole, "glow_opacity"}};
}

}  // namespace xianlu
