#pragma once
// DaoMarkNodeRowFactory: what the Dao-mark lists share besides their cards
// (which DaoMarkRowModel holds): the descriptions, axis colours, order and
// sources of DaoMarkNodeRowRules in Qt's types, and the framed panel.

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/json.h"
#include "ui_rules/meta/dao_mark_node_row_rules.h"

namespace xianlu {

// The framed detail panel's nine-patch: its texture and the four margins.
class DetailPanelStyle {
  Q_GADGET
  QML_VALUE_TYPE(detail_panel_style)
  Q_PROPERTY(QString texture MEMBER texture)
  Q_PROPERTY(int texture_margin_left MEMBER texture_margin_left)
  Q_PROPERTY(int texture_margin_top MEMBER texture_margin_top)
  Q_PROPERTY(int texture_margin_right MEMBER texture_margin_right)
  Q_PROPERTY(int texture_margin_bottom MEMBER texture_margin_bottom)
  Q_PROPERTY(int content_margin MEMBER content_margin)

 public:
  QString texture;
  int texture_margin_left = 0, texture_margin_top = 0, texture_margin_right = 0, texture_margin_bottom = 0;
  int content_margin = 0;
};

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
  static DetailPanelStyle make_detail_panel_style();
};

}  // namespace xianlu
