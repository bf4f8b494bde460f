/*
 * Builds the detail panel's nine-patch style: one rule constant sets all four texture margins,
 * while content_margin keeps its default of 0.
 */
#include "meta/dao_mark_node_row_factory.h"

namespace xianlu {

DetailPanelStyle DaoMarkNodeRowFactory::make_detail_panel_style() {
  const int m = DaoMarkNodeRowRules::DETAIL_PANEL_MARGIN;
  DetailPanelStyle style;
  style.texture = QString::fromLatin1(DaoMarkNodeRowRules::DETAIL_PANEL_TEXTURE);
  style.texture_margin_left = style.texture_margin_top = style.texture_margin_right = style.texture_margin_bottom = m;
  return style;
}

}  // namespace xianlu
