/*
 * Fits an item to its parent by working out a scale and a room from the parent's size, then
 * applying them as the item's own scale and size. The fit is redone when the parent resizes or is
 * replaced. A map from window to viewport, kept up to date on scene changes, lets the static
 * lookups answer for items that are not the viewport's descendants.
 */
#include "kit/design_viewport.h"

#include <QHash>
#include <QPointer>

#include <algorithm>

namespace xianlu {

namespace {
// Each window's viewport, kept as it enters and leaves the window, so an item
// outside it (a window-level tip) reaches it without a search.
QHash<const QQuickWindow*, QPointer<DesignViewport>>& viewports() {
  static QHash<const QQuickWindow*, QPointer<DesignViewport>> map;
  return map;
}
}  // namespace

DesignViewport* DesignViewport::in_window(const QQuickWindow* window) {
  if (!window) return nullptr;
  DesignViewport* viewport = viewports().value(window);
  // A stored entry counts only while its viewport still reports this window.
  return viewport && viewport->window() == window ? viewport : nullptr;
}

void DesignViewport::enter_window(QQuickWindow* window) {
  for (auto it = viewports().begin(); it != viewports().end();) {
    // Dropping this viewport's old entry first means that a move leaves none behind, and a null
    // window only removes; entries of destroyed viewports go in the same sweep.
    if (!it.value() || it.value() == this)
      it = viewports().erase(it);
    else
      ++it;
  }
  if (window) viewports().insert(window, this);
}

DesignViewport::Fit DesignViewport::fit_for(QSizeF available) {
  Fit f;
  f.room = available;
  if (available.width() <= 0 || available.height() <= 0) return f;
  const QSizeF design = available.width() >= available.height() ? LYING_DESIGN : UPRIGHT_DESIGN;
  // For 1000 by 600 the lying design gives min(1, 0.78, 0.75) = 0.75, so the room is 1333.3 by
  // 800, which drawn at 0.75 fills the window exactly.
  f.scale = std::min({1.0, available.width() / design.width(), available.height() / design.height()});
  f.room = available / f.scale;
  return f;
}

QQuickItem* DesignViewport::viewport_of(const QQuickItem* item) {
  for (QQuickItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
    if (qobject_cast<DesignViewport*>(p)) return p;
  if (item && item->window()) {
    if (DesignViewport* viewport = in_window(item->window())) return viewport;
    return item->window()->contentItem();
  }
  return nullptr;
}

QSizeF DesignViewport::room_of(const QQuickItem* item) {
  const QQuickItem* viewport = viewport_of(item);
  if (qobject_cast<const DesignViewport*>(viewport)) return viewport->size();
  // A window without one: the window's own size.
  return item && item->window() ? QSizeF(item->window()->size()) : QSizeF();
}

DesignViewport::DesignViewport(QQuickItem* parent) : QQuickItem(parent) {
  setObjectName(QLatin1String(OBJECT_NAME));
  setTransformOrigin(QQuickItem::TopLeft);
}

void DesignViewport::apply_fit() {
  QQuickItem* parent = parentItem();
  if (!parent) return;
  const Fit f = fit_for(parent->size());
  // Compared before the setters run, since afterwards both sides would be equal.
  const bool changed = f.scale != scale() || f.room != size();
  setPosition({0, 0});
  setScale(f.scale);
  setSize(f.room);
  if (changed) Q_EMIT fit_changed();
}

void DesignViewport::componentComplete() {
  QQuickItem::componentComplete();
  _parent_size.watch(parentItem(), this, &DesignViewport::apply_fit);
  apply_fit();
}

void DesignViewport::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange) enter_window(value.window);
  // Parent changes before completion are skipped because componentComplete() starts the watch
  // itself.
  if (change == ItemParentHasChanged && isComponentComplete()) {
    _parent_size.watch(value.item, this, &DesignViewport::apply_fit);
    apply_fit();
  }
}

}  // namespace xianlu
