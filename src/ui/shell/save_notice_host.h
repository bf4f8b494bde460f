#pragma once
// Tells the player, above every screen, what the save manager could not
// write or set aside (`PlayerNotices`): one sentence at a time, for a while
// on the UI clock or until tapped.

#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class SaveNoticeHost : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text NOTIFY text_changed)
  Q_PROPERTY(bool shown READ shown NOTIFY text_changed)

 public:
  // Long enough to read two lines of Chinese twice.
  static constexpr double SHOW_SECONDS = 8.0;

  explicit SaveNoticeHost(QQuickItem* parent = nullptr);

  QString text() const { return _queue.isEmpty() ? QString() : _queue.first(); }
  bool shown() const { return !_queue.isEmpty(); }
  // The sentence shown goes; the next one, if any, takes its place.
  Q_INVOKABLE void dismiss();

 Q_SIGNALS:
  void text_changed();

 protected:
  void componentComplete() override;

 private:
  void on_tick(double delta);

  QStringList _queue;
  double _shown_for = 0.0;
};

}  // namespace xianlu
