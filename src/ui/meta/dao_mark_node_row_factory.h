#pragma once
// DaoMarkNodeRowFactory: what the Dao-mark lists share besides their cards
// (which DaoMarkRowModel holds): the descriptions, axis colours, order and
// sources of DaoMarkNodeRowRules in Qt's types, and the framed panel.

#include <QColor>
#include <QVariantMap>

#include "core/json.h"
#include "ui_rules/dao_mark_node_row_rules.h"

namespace xianlu {

class DaoMarkNodeRowFactory {
 public:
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
