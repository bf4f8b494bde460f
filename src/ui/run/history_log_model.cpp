/*
 * Keeps the log's rows in a vector and tells the delegates of changes through the signals of Qt's
 * list model. A row is built by entry_row or by hand, enters through append or insert, and is then
 * changed by index as its text types out and its chips pop in. The setters ignore an index outside
 * the log, so a late playback step may name a row that a clear has since removed. They announce
 * just the roles they touched.
 */
#include "history_log_model.h"

#include "history_slot.h"
#include "kit/json_variant.h"
#include "kit/tag_pill.h"
#include "kit/text_measure.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "ui_rules/run/history_slot_rules.h"

namespace xianlu {

namespace {

// Null when there is no app context; entry_row and pill_of hand that null on to the rules as it
// is.
const GameState* live_state() {
  AppContext* app = AppContext::instance();
  return app ? &app->services().game_state() : nullptr;
}

}  // namespace

HistoryLogModel::HistoryLogModel(QObject* parent) : QAbstractListModel(parent) {}

int HistoryLogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

QVariant HistoryLogModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Row& r = _rows[static_cast<std::size_t>(index.row())];
  switch (role) {
    case KindRole: return static_cast<int>(r.kind);
    case KeyRole: return r.key;
    case AgeRole: return r.age;
    case Qt::DisplayRole:
    case TextRole: return r.text;
    case ChipsRole: return r.chips;
    case RevealedRole: return r.revealed;
    case RevealStateRole: return static_cast<int>(r.state);
    case ToneRole: return r.tone;
    case ExpandedRole: return r.expanded;
    case ChipPopsRole: return r.chip_pops;
    case FadeStartRole: return r.fade_start;
    case CardRole: return r.card;
    default: return {};
  }
}

QHash<int, QByteArray> HistoryLogModel::roleNames() const {
  return {{KindRole, "kind"},         {KeyRole, "key"},           {AgeRole, "age"},
          {TextRole, "text"},         {ChipsRole, "chips"},       {RevealedRole, "revealed"},
          {RevealStateRole, "reveal_state"},       {ToneRole, "tone"},         {ExpandedRole, "expanded"},
          {ChipPopsRole, "chip_pops"}, {FadeStartRole, "fade_start"}, {CardRole, "card"}};
}

// An empty map means no pill: the chip is not an object, or the rules gave no options for it.
// entry_row leaves such chips out, so three chips of which one gets no pill make a row with two,
// and playback pops two.
QVariantMap HistoryLogModel::pill_of(const Json& chip) {
  if (!chip.is_object()) return {};
  const Json options =
      HistorySlotRules::chip_pill_options(chip, live_state(), font_measurer(TagPill::tag_font_family()));
  if (options.empty()) return {};
  return QVariantMap{{QStringLiteral("text"), QString::fromStdString(json::get_string(chip, "text"))},
                     {QStringLiteral("options"), to_variant(options).toMap()}};
}

QVariantMap HistoryLogModel::pop_of(double at, double seconds) {
  return QVariantMap{{QStringLiteral("at"), at}, {QStringLiteral("seconds"), seconds}};
}

HistoryLogModel::Row HistoryLogModel::entry_row(const Json& entry, bool expanded, bool show_year) {
  using namespace HistorySlotRules;
  const HistorySlotRules::Entry e = normalize_entry(entry);
  const bool paper = HistorySlot::on_paper();
  const std::string colour = tone_colour(e.content);
  Row row;
  row.kind = HistoryLogModel::Entry;
  row.age = QString::fromStdString(year_line(e, show_year));
  row.expanded = expanded;
  row.text = QString::fromStdString(expanded ? decorate_for_ground(e.content, live_state(), paper) : e.content);
  row.tone = QColor(QString::fromStdString(paper ? tone_on_paper(colour) : colour));
  for (const Json& chip : e.chips)
    if (QVariantMap pill = pill_of(chip); !pill.isEmpty()) row.chips.push_back(pill);
  return row;
}

int HistoryLogModel::keyed_count() const {
  int n = 0;
  for (const Row& r : _rows)
    if (!r.key.isEmpty()) ++n;
  return n;
}

void HistoryLogModel::clear() {
  if (_rows.empty()) return;
  beginResetModel();
  _rows.clear();
  endResetModel();
}

int HistoryLogModel::append(Row row) {
  insert(size(), std::move(row));
  return size() - 1;
}

void HistoryLogModel::insert(int at, Row row) {
  // Runs before beginInsertRows, which must name the place the row really takes: in a log of 4
  // rows, 9 becomes 4 and -2 becomes 0.
  at = std::clamp(at, 0, size());
  beginInsertRows(QModelIndex(), at, at);
  _rows.insert(_rows.begin() + at, std::move(row));
  endInsertRows();
}

void HistoryLogModel::changed(int row, const QList<int>& roles) {
  const QModelIndex i = index(row);
  Q_EMIT dataChanged(i, i, roles);
}

void HistoryLogModel::set_key(int row, const QString& key) {
  // The range test stands first because the comparison after it indexes the vector; an unchanged
  // key sends no signal.
  if (row < 0 || row >= size() || _rows[static_cast<std::size_t>(row)].key == key) return;
  _rows[static_cast<std::size_t>(row)].key = key;
  changed(row, {KeyRole});
}

void HistoryLogModel::set_revealed(int row, int count) {
  if (row < 0 || row >= size() || _rows[static_cast<std::size_t>(row)].revealed == count) return;
  _rows[static_cast<std::size_t>(row)].revealed = count;
  changed(row, {RevealedRole});
}

void HistoryLogModel::set_state(int row, State state) {
  if (row < 0 || row >= size() || _rows[static_cast<std::size_t>(row)].state == state) return;
  _rows[static_cast<std::size_t>(row)].state = state;
  // A row at rest keeps no half-typed count and no pops, so those roles are announced along with
  // the state.
  if (state == Shown) {
    _rows[static_cast<std::size_t>(row)].revealed = -1;
    _rows[static_cast<std::size_t>(row)].chip_pops.clear();
    changed(row, {RevealStateRole, RevealedRole, ChipPopsRole});
    return;
  }
  changed(row, {RevealStateRole});
}

void HistoryLogModel::set_fade_start(int row, double at) {
  if (row < 0 || row >= size()) return;
  _rows[static_cast<std::size_t>(row)].fade_start = at;
  changed(row, {FadeStartRole});
}

void HistoryLogModel::pop_chip(int row, double at, double seconds) {
  if (row < 0 || row >= size()) return;
  // The list grows by one per popped chip, so its length tells how many are out, and pops have to
  // come in the order of the row's chips.
  _rows[static_cast<std::size_t>(row)].chip_pops.push_back(pop_of(at, seconds));
  changed(row, {ChipPopsRole});
}

void HistoryLogModel::settle_all() {
  for (int i = 0; i < size(); ++i) {
    Row& r = _rows[static_cast<std::size_t>(i)];
    // Rows already at rest are passed over, so a long log signals just the rows that played. The
    // fade start is tested too, since set_state(Shown) leaves it standing.
    if (r.state == Shown && r.fade_start < 0) continue;
    r.fade_start = -1.0;
    r.state = Shown;
    r.revealed = -1;
    r.chip_pops.clear();
    changed(i, {RevealStateRole, RevealedRole, ChipPopsRole, FadeStartRole});
  }
}

}  // namespace xianlu
