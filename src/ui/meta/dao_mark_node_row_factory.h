#pragma once
// DaoMarkNodeRowFactory: makes the Dao-mark card (`scenes/ui/DaoMarkNodeRow`)
// from a catalogue row, filled by DaoMarkNodeRowRules, with its run-source
// and art buttons wired to the caller's callbacks. Stateless; the card is
// parented to the list it is made for and placed by its caller.

#include <QColor>
#include <QQuickItem>
#include <QVariantMap>
#include <functional>

#include "core/json.h"
#include "ui_rules/dao_mark_node_row_rules.h"

namespace xianlu {

class DaoMarkNodeRowFactory {
 public:
  using SourceCallback = std::function<void(const Json& entry)>;

  // A new card in `parent` (which must belong to a QML engine); nullptr when
  // the layout cannot be made. The source callback gets a copy of the
  // source's entry taken now.
  static QQuickItem* make_row(QQuickItem* parent, const Json& node, const std::string& axis,
                              DaoMarkNodeRowRules::RowOptions options, SourceCallback on_source_pressed = nullptr,
                              std::function<void()> on_art_pressed = nullptr);
  static QString build_description(const Json& node, bool unlocked) {
    return QString::fromStdString(DaoMarkNodeRowRules::build_description(node, unlocked));
  }
  static QColor get_axis_color(const QString& axis) {
    return QColor(QString::fromStdString(DaoMarkNodeRowRules::get_axis_color(axis.toStdString())));
  }
  static void sort_nodes(Json& nodes, const Json& lit_nodes) { DaoMarkNodeRowRules::sort_nodes(nodes, lit_nodes); }
  static Json archived_run_source(SaveManager& saves, const std::string& node_id) {
    return DaoMarkNodeRowRules::archived_run_source(saves, node_id);
  }
  // {texture, margin_left/top/right/bottom, content_margin}: a new record each call.
  static QVariantMap make_detail_panel_style();
};

}  // namespace xianlu
