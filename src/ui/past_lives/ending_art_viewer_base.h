#pragma once
// The paged art viewer: full-screen images one page at a time, each new image
// fading in over 2 s on the UI clock; the chrome (back button, pager, lock
// texts) hidden at first and toggled by a press outside the buttons, presses
// within 80 ms of the last toggle ignored; it takes no key, its back button
// is the only way out. Not an item: the layout owns every
// item; closing tells its holder, which removes the viewer.

#include <QtQml/qqmlregistration.h>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariantList>

#include <memory>

#include "ui_rules/past_lives/ending_gallery_rules.h"

namespace xianlu {

class EndingArtViewerBase : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QVariantList pages READ pages WRITE set_pages NOTIFY page_changed)
  Q_PROPERTY(int start_index MEMBER _start_index NOTIFY page_changed)
  Q_PROPERTY(int index READ index NOTIFY page_changed)
  Q_PROPERTY(bool chrome_visible READ chrome_visible NOTIFY chrome_changed)
  Q_PROPERTY(QString lock_title READ lock_title NOTIFY page_changed)
  Q_PROPERTY(QString hint READ hint NOTIFY page_changed)
  Q_PROPERTY(bool lock_visible READ lock_visible NOTIFY page_changed)
  Q_PROPERTY(bool hint_visible READ hint_visible NOTIFY page_changed)
  Q_PROPERTY(QString pager READ pager NOTIFY page_changed)
  Q_PROPERTY(bool previous_enabled READ previous_enabled NOTIFY page_changed)
  Q_PROPERTY(bool next_enabled READ next_enabled NOTIFY page_changed)
  Q_PROPERTY(QUrl art_url READ art_url NOTIFY art_changed)
  Q_PROPERTY(bool art_visible READ art_visible NOTIFY art_changed)
  Q_PROPERTY(double art_opacity READ art_opacity NOTIFY art_changed)
  Q_PROPERTY(int fade_count READ fade_count NOTIFY art_changed)

 public:
  explicit EndingArtViewerBase(QObject* parent = nullptr);
  ~EndingArtViewerBase() override;

  QVariantList pages() const { return _pages; }
  void set_pages(const QVariantList& pages);
  int index() const { return _state ? static_cast<int>(_state->index()) : 0; }
  bool chrome_visible() const { return _state && _state->chrome_visible(); }
  QString lock_title() const;
  QString hint() const;
  bool lock_visible() const { return _state && _state->lock_visible(); }
  bool hint_visible() const { return _state && _state->hint_visible(); }
  QString pager() const;
  bool previous_enabled() const { return _state && _state->previous_enabled(); }
  bool next_enabled() const { return _state && _state->next_enabled(); }
  QUrl art_url() const { return _art_url; }
  bool art_visible() const { return !_art_url.isEmpty(); }
  double art_opacity() const { return _art_opacity; }
  int fade_count() const { return _fades; }

  // A press outside the buttons (touch or left button down).
  Q_INVOKABLE void _on_backdrop_pressed();
  Q_INVOKABLE void _on_previous_pressed();
  Q_INVOKABLE void _on_next_pressed();
  Q_INVOKABLE void close();

 Q_SIGNALS:
  void closed();
  void page_changed();
  void chrome_changed();
  void art_changed();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  void rebuild_state();
  void show_page();
  void step(int delta);
  void release_art();

  QVariantList _pages;
  int _start_index = 0;
  std::unique_ptr<EndingArtViewerRules::ViewerState> _state;
  QUrl _art_url;
  double _art_opacity = 1;
  double _fade_t = -1;
  int _fades = 0;
  bool _complete = false;
};

}  // namespace xianlu
