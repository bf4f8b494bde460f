#pragma once
// Small helpers of the screens' item trees: making a tag pill in a row and
// emptying a row.

#include <QString>
#include <QVariantMap>

class QQuickItem;

namespace xianlu {

class TagPill;

namespace UiNodeUtils {

// A pill from the layout scenes/ui/TagPill, added to `parent` and set up with
// the text and options; null when the parent has no QML engine.
TagPill* add_tag_pill(QQuickItem* parent, const QString& text, const QVariantMap& options = {});
// Removes and frees every child item of `parent`.
void clear_children(QQuickItem* parent);

}  // namespace UiNodeUtils
}  // namespace xianlu
