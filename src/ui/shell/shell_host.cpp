/*
 * Ties the root item to the context, if one exists: entering a window attaches its keys,
 * completion requests the first screen.
 */
#include "shell/shell_host.h"

#include <QQuickWindow>

#include "shell/app_context.h"

namespace xianlu {

ShellHost::ShellHost(QQuickItem* parent) : QQuickItem(parent) {}

void ShellHost::componentComplete() {
  QQuickItem::componentComplete();
  // By completion QML has applied start_path; an empty one requests nothing.
  if (AppContext* ctx = AppContext::instance(); ctx && !_start_path.isEmpty()) ctx->router()->change_scene(_start_path);
}

void ShellHost::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange && value.window) {
    if (AppContext* ctx = AppContext::instance()) ctx->input()->attach_window(value.window);
  }
}

}  // namespace xianlu
