#pragma once
// FateInventoryOverlay: everything the character holds, every visible tag and
// every possession as a rarity-tinted pill with its tooltip, in a scrolling
// panel over a dimmed screen. It shows the character as it was when opened.
// A controller its layout scenes/ui/FateInventoryOverlay holds as `model`
// and shows while `shown`; its two lists are the rows' pills.

#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "kit/record_list_model.h"
#include "run/run_layers.h"

namespace xianlu {

class FateInventoryOverlay : public xianlu::RunOverlay {
  Q_OBJECT
  QML_NAMED_ELEMENT(FateInventoryOverlayBase)
  // The room the layout gives it, which sizes the panel.
  Q_PROPERTY(QSizeF room MEMBER _room NOTIFY room_changed)
  // The panel's width and the scroll's least height for the room it opened in.
  Q_PROPERTY(double panel_width READ panel_width NOTIFY layout_changed)
  Q_PROPERTY(double scroll_min_height READ scroll_min_height NOTIFY layout_changed)
  Q_PROPERTY(bool possessions_visible READ possessions_visible NOTIFY layout_changed)
  Q_PROPERTY(QSizeF close_button_size READ close_button_size CONSTANT)
  // The two rows' pills: text and `TagPillOptions` each.
  Q_PROPERTY(xianlu::RecordListModel* tag_pills READ tag_pills CONSTANT)
  Q_PROPERTY(xianlu::RecordListModel* possession_pills READ possession_pills CONSTANT)

 public:
  static constexpr double CLOSE_BUTTON_WIDTH = 180.0;
  static constexpr double CLOSE_BUTTON_HEIGHT = 64.0;

  explicit FateInventoryOverlay(QObject* parent = nullptr);
  ~FateInventoryOverlay() override;

  // Lays out, fills and shows the overlay, scrolled to the top.
  Q_INVOKABLE void open() override;
  // Hides it.
  Q_INVOKABLE void close() override;
  // Closes it and answers true when it was shown.
  Q_INVOKABLE bool close_if_open();
  // The cancel, back and system back inputs while it is the top modal.
  Q_INVOKABLE void handle_back(const QString& action);
  // A primary press on the dimmed backdrop.
  Q_INVOKABLE void _on_backdrop_pressed();

  double panel_width() const { return _panel_width; }
  double scroll_min_height() const { return _scroll_min_height; }
  bool possessions_visible() const { return _possessions_visible; }
  static QSizeF close_button_size() { return {CLOSE_BUTTON_WIDTH, CLOSE_BUTTON_HEIGHT}; }
  RecordListModel* tag_pills() { return &_tag_pills; }
  RecordListModel* possession_pills() { return &_possession_pills; }

 Q_SIGNALS:
  void room_changed();
  void layout_changed();
  // The pills' scroll goes back to its top.
  void scroll_reset();

 private:
  void _rebuild_tags();
  void _rebuild_possessions();

  RecordListModel _tag_pills{{"text", "options"}, this};
  RecordListModel _possession_pills{{"text", "options"}, this};
  QSizeF _room;
  double _panel_width = 640, _scroll_min_height = 280;
  bool _possessions_visible = true;
};

}  // namespace xianlu
