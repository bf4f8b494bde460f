#pragma once
// FateInventoryOverlay: everything the character holds, every visible tag and
// every possession as a rarity-tinted pill with its tooltip, in a scrolling
// panel over a dimmed screen. It shows the character as it was when opened.

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "run/run_layers.h"

namespace xianlu {

class FateInventoryOverlay : public RunOverlay {
  Q_OBJECT
  QML_NAMED_ELEMENT(FateInventoryOverlayBase)
  Q_PROPERTY(bool shown READ is_shown NOTIFY shown_changed)

 public:
  static constexpr double CLOSE_BUTTON_WIDTH = 180.0;
  static constexpr double CLOSE_BUTTON_HEIGHT = 64.0;

  explicit FateInventoryOverlay(QQuickItem* parent = nullptr);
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

  bool is_shown() const { return isVisible(); }

 Q_SIGNALS:
  void shown_changed();

 protected:
  void componentComplete() override;

 private:
  QQuickItem* named(const char* name) const;
  void _rebuild_tags();
  void _rebuild_possessions();
};

}  // namespace xianlu
