#pragma once
// The paged viewer of the epic marks' art: lit pages first with their art
// under the breathing canvas, locked pages after with their unlock hints.
// Two buttons page; a tap anywhere else closes it. The controller of the
// layout scenes/ui/DaoMarkArtViewer.qml, which shows it while `shown`; the
// Dao-marks screen opens it with `open`.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "run/effect_canvas_item.h"
#include "ui_rules/run/breakthrough_effect_canvas.h"
#include "ui_rules/meta/dao_mark_epic_rules.h"

namespace xianlu {

class DaoMarkArtViewerBase : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ is_shown NOTIFY shown_changed)
  // The layout's width, which a page's line is wrapped to.
  Q_PROPERTY(double width MEMBER _width NOTIFY width_changed)
  // The page as one record the layout reads field by field.
  Q_PROPERTY(QVariant page READ page NOTIFY page_changed)
  Q_PROPERTY(double art_opacity READ art_opacity NOTIFY art_changed)
  Q_PROPERTY(QString art_url READ art_url NOTIFY art_changed)
  // The layout's painter of the breathing canvas, which this feeds.
  Q_PROPERTY(xianlu::EffectCanvasItem* canvas_item MEMBER _canvas_item NOTIFY canvas_item_changed)

 public:
  static constexpr double ART_FADE_SECONDS = 2.0;
  static constexpr int LINE_FONT_SIZE = 26;
  static constexpr int PAGER_FONT_SIZE = 22;
  static constexpr int NAV_BUTTON_MIN_WIDTH = 152;

  explicit DaoMarkArtViewerBase(QObject* parent = nullptr);
  ~DaoMarkArtViewerBase() override;

  // Shows the pages at `start` (clamped), the art fading in afresh; it plays "panel_open".
  void open(const Json& pages, std::int64_t start);
  Q_INVOKABLE void set_pages(const QVariantList& pages, int start_index);
  void set_pages(const Json& pages, std::int64_t start_index);

  Q_INVOKABLE static QVariantList build_items(const QVariantMap& lit_marks);
  Q_INVOKABLE static QString source_text(const QVariantMap& lit_entry);
  Q_INVOKABLE static int count_lit_pages(const QVariantList& pages);
  Q_INVOKABLE static QString pager_text(int index, int total);

  Q_INVOKABLE void previous_page();
  Q_INVOKABLE void next_page();
  // A press outside the two buttons: hides it, with one `closed`.
  Q_INVOKABLE void close();

  bool is_shown() const { return _shown; }
  QVariantMap page() const { return _page; }
  double art_opacity() const { return _art_opacity; }
  QString art_url() const { return _art_url; }
  const DaoMarkArtViewerPaging* paging() const { return _paging.get(); }
  const BreakthroughEffectCanvas& canvas() const { return _canvas; }

 Q_SIGNALS:
  void canvas_item_changed();
  void shown_changed();
  void width_changed();
  void closed();
  void page_changed();
  void art_changed();

 private:
  QPointer<EffectCanvasItem> _canvas_item;
  void show_page();
  void show_art(const std::string& path);
  void step(int delta);
  void on_tick(double delta);

  std::unique_ptr<DaoMarkArtViewerPaging> _paging;
  BreakthroughEffectCanvas _canvas;
  double _canvas_clock = 0.0;
  QVariantMap _page;
  std::string _loaded_path;
  QString _art_url;
  double _art_opacity = 0.0;
  double _art_age = 0.0;
  double _width = 0.0;
  bool _shown = false;
};

}  // namespace xianlu
