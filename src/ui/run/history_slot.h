#pragma once
// HistorySlot: one row of the life log: an optional year line, the text of a
// history entry and the entry's chips as pills. Compact rows show plain text
// cut to a few lines; the expanded row of a settled choice shows the text
// with its names in gold.

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/json.h"

namespace xianlu {

class TagPill;

class HistorySlot : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString content READ content NOTIFY setup_done)
  Q_PROPERTY(bool expanded READ expanded NOTIFY setup_done)
  Q_PROPERTY(bool height_locked READ height_locked NOTIFY height_locked_changed)
  Q_PROPERTY(int text_size READ text_size NOTIFY font_changed)
  Q_PROPERTY(int compact_max_lines READ compact_max_lines NOTIFY font_changed)

 public:
  // The ink theme's paper ground: the pale tones are inked down.
  static bool on_paper();
  explicit HistorySlot(QQuickItem* parent = nullptr);

  // Builds the row from a `HistoryEntry` record (or any value as its text).
  Q_INVOKABLE void setup(const QVariant& entry, bool animate = false, bool expanded = false, bool show_year = true);
  QString content() const { return _content; }
  bool expanded() const { return _expanded; }
  bool height_locked() const { return _height_locked; }
  int text_size() const;
  int compact_max_lines() const;

  Q_INVOKABLE QQuickItem* get_plain_label() const;
  Q_INVOKABLE QQuickItem* get_rich_label() const;
  Q_INVOKABLE QQuickItem* get_chips_flow() const;
  // Shows the pill row and adds a pill for the chip; null when none is made.
  Q_INVOKABLE xianlu::TagPill* add_chip(const QVariantMap& chip);
  // The transparent pills of the chips, made once.
  Q_INVOKABLE QVariantList prestage_chips();
  // Whether the height is locked; the row signals `height_locked_changed` when it locks.
  Q_INVOKABLE bool wait_for_height_lock() const { return _height_locked; }
  // Re-applies the text size after a change of the font size mode.
  Q_INVOKABLE void refresh_font_scale();
  // Fits a compact row's text height to its line count (queued by the layout).
  Q_INVOKABLE void compact_fit();

  // A pill for a `HistoryChip` in a flow container; null for an empty text or no container.
  static TagPill* add_chip_to_flow(QQuickItem* flow, const Json& chip);
  Q_INVOKABLE static xianlu::TagPill* add_chip_to_flow(QQuickItem* flow, const QVariantMap& chip);

 Q_SIGNALS:
  void setup_done();
  void height_locked_changed();
  void font_changed();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  QQuickItem* named(const char* name) const;
  QQuickItem* shown_label() const;
  void apply_text_size();
  void measure_height();
  void after_frames(int frames, std::function<void()> then);

  QString _content;
  Json _chips = Json::array();
  bool _expanded = false;
  bool _animate = false;
  bool _height_locked = false;
  bool _measure_pending = false;
  bool _fit_pending = false;
  QList<QPointer<TagPill>> _prestaged;
};

}  // namespace xianlu
