#include "meta/dao_mark_node_row_factory.h"

namespace xianlu {

QVariantMap DaoMarkNodeRowFactory::make_detail_panel_style() {
  const int m = DaoMarkNodeRowRules::DETAIL_PANEL_MARGIN;
  return QVariantMap{{"texture", QString::fromLatin1(DaoMarkNodeRowRules::DETAIL_PANEL_TEXTURE)},
                     {"texture_margin_left", m}, {"texture_margin_top", m}, {"texture_margin_right", m},
                     {"texture_margin_bottom", m}, {"content_margin", 0}};
}

}  // namespace xianlu
