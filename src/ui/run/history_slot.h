#pragma once
// HistorySlotModel: the view-model of one row of the life log: an optional
// year line, the text of a history entry and the entry's chips as pills.
// Compact rows show plain text cut to a few lines; the expanded row of a
// settled choice shows the text with its names in gold. The log's delegates
// bind these to the list's roles; `setup` fills them from an entry record.

#include <QColor>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/json.h"

namespace xianlu {

class HistorySlot : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(HistorySlotModel)
  Q_PROPERTY(QString year_text MEMBER _year_text NOTIFY look_changed)
  Q_PROPERTY(QString content MEMBER _content NOTIFY look_changed)
  Q_PROPERTY(QColor tone MEMBER _tone NOTIFY look_changed)
  Q_PROPERTY(bool expanded MEMBER _expanded NOTIFY look_changed)
  Q_PROPERTY(QVariantList chips MEMBER _chips NOTIFY look_changed)
  // Characters shown while the row types; -1 all.
  Q_PROPERTY(int revealed MEMBER _revealed NOTIFY reveal_changed)
  // A `HistoryLogModel::State` and the chips popped in so far.
  Q_PROPERTY(int reveal_state MEMBER _reveal_state NOTIFY reveal_changed)
  Q_PROPERTY(QVariantList chip_pops MEMBER _chip_pops NOTIFY reveal_changed)
  Q_PROPERTY(int text_size READ text_size NOTIFY font_changed)
  Q_PROPERTY(int compact_max_lines READ compact_max_lines NOTIFY font_changed)

 public:
  // The ink theme's paper ground: the pale tones are inked down.
  static bool on_paper();
  explicit HistorySlot(QObject* parent = nullptr);

  // Fills the row from a `HistoryEntry` record (or any value as its text);
  // `animate` leaves it untyped with its chips hidden.
  Q_INVOKABLE void setup(const QVariant& entry, bool animate = false, bool expanded = false, bool show_year = true);
  QString content() const { return _content; }
  bool expanded() const { return _expanded; }
  int revealed() const { return _revealed; }
  int text_size() const;
  int compact_max_lines() const;
  // The text height of a compact row of `lines` lines.
  Q_INVOKABLE double compact_height(int lines) const;
  // Re-reads the text size after a change of the font size mode.
  Q_INVOKABLE void refresh_font_scale() { Q_EMIT font_changed(); }

 Q_SIGNALS:
  void look_changed();
  void reveal_changed();
  void font_changed();

 private:
  QString _year_text;
  QString _content;
  QColor _tone = QColor(0xD8, 0xD1, 0xBF);
  bool _expanded = false;
  QVariantList _chips;
  int _revealed = -1;
  int _reveal_state = 0;
  QVariantList _chip_pops;
};

}  // namespace xianlu
