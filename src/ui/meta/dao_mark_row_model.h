#pragma once
// DaoMarkRowModel: the Dao-mark cards of one list (the axis and gallery
// lists, the run screen's panel, the origin's marks, the compensation), one
// row per card as DaoMarkNodeRowRules draws it. The layout makes a
// `DaoMarkNodeRow` per row (scenes/ui/DaoMarkRows) and hands the presses of
// its run-source and art buttons back here.

#include <QAbstractListModel>
#include <QColor>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

#include "core/json.h"
#include "ui_rules/meta/dao_mark_node_row_rules.h"

namespace xianlu {

class DaoMarkRowModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("a screen that lists Dao marks owns its rows")

 public:
  using SourceCallback = std::function<void(const Json& entry)>;

  enum Role {
    NameRole = Qt::UserRole + 1,
    TintRole,
    TitleTextRole,
    TitleColorRole,
    StatusTextRole,
    StatusColorRole,
    SummaryTextRole,
    SummaryBodyRole,
    AxisWidthRole,
    AxisColorRole,
    FailVisibleRole,
    FailTextRole,
    FailColorRole,
    TooltipTextRole,
    SourceVisibleRole,
    SourceLabelRole,
    ArtVisibleRole,
    RunRowVisibleRole,
    LightTintRole,
    GlowOpacityRole,
  };

  // One card: its look, the name tests find it by ("" for the layout's own),
  // and what its buttons do (the source callback gets a copy of the source's
  // entry taken when the row is made).
  struct Row {
    DaoMarkNodeRowRules::RowLook look;
    QString name;
    Json source_entry = Json::object();
    SourceCallback on_source;
    std::function<void()> on_art;
    QVariantList light_tint{1.0, 1.0, 1.0, 1.0};  // r, g, b, a; may rise above 1
    double glow_opacity = 0;
  };
  static Row make(const Json& node, const std::string& axis, DaoMarkNodeRowRules::RowOptions options,
                  SourceCallback on_source = nullptr, std::function<void()> on_art = nullptr);

  explicit DaoMarkRowModel(QObject* parent = nullptr);

  // Every row at once; the layout makes the cards anew.
  void set_rows(std::vector<Row> rows);
  const std::vector<Row>& rows() const { return _rows; }
  // A card brightening: its light (a tint that may rise above white) and the glow laid over it.
  void set_light(int row, QVariantList tint, double glow_opacity);

  Q_INVOKABLE void press_source(int row) const;
  Q_INVOKABLE void press_art(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  std::vector<Row> _rows;
};

}  // namespace xianlu
