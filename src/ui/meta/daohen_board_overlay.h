#pragma once
// DaohenBoardOverlay: the view-model of the leaderboard panel over the Dao
// marks screen (`scenes/ui/DaohenBoardOverlay`). DaohenBoardSession holds its
// rules; this hands them to the layout, counts the load time limit on the UI
// clock, and closes on "关闭", a tap on the veil or a back key: its holder
// then removes the panel. Not an item: the layout owns every item and hands
// its root over as `page`.

#include <QtQml/qqmlregistration.h>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

#include "kit/record_list_model.h"
#include "meta/dao_mark_node_row_factory.h"

namespace xianlu {

class DaohenBoardSession;

class DaohenBoardOverlay : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  // Its layout, scenes/ui/DaohenBoardOverlay.qml, is the QML type DaohenBoardOverlay.
  QML_NAMED_ELEMENT(DaohenBoardModel)
  // The framed panel every Dao-mark list shares.
  Q_PROPERTY(xianlu::DetailPanelStyle panel_style READ panel_style CONSTANT)
  Q_PROPERTY(int tier_index MEMBER _tier_index NOTIFY options_changed)
  // Whole counts, as QML numbers.
  Q_PROPERTY(double my_progress MEMBER _my_progress NOTIFY options_changed)
  Q_PROPERTY(double my_points MEMBER _my_points NOTIFY options_changed)
  Q_PROPERTY(double load_timeout_sec MEMBER _load_timeout_sec NOTIFY options_changed)
  Q_PROPERTY(QString tab READ tab NOTIFY view_changed)
  Q_PROPERTY(QString title READ title NOTIFY view_changed)
  Q_PROPERTY(QString rank_line READ rank_line NOTIFY view_changed)
  Q_PROPERTY(QString pinned_text READ pinned_text NOTIFY view_changed)
  Q_PROPERTY(bool hint_visible READ hint_visible NOTIFY view_changed)
  Q_PROPERTY(QString hint READ hint NOTIFY view_changed)
  Q_PROPERTY(QString list_text READ list_text NOTIFY view_changed)
  // The board's rows: rank_text, rank_color, rank_outline, name, own,
  // points_visible, points_text, score_text, bar_visible, bar.
  Q_PROPERTY(xianlu::RecordListModel* row_model READ row_model CONSTANT)
  Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
  Q_PROPERTY(QString version_text READ version_text CONSTANT)
  Q_PROPERTY(bool loading_done READ loading_done NOTIFY view_changed)

 public:
  explicit DaohenBoardOverlay(QObject* parent = nullptr);
  static DetailPanelStyle panel_style();
  ~DaohenBoardOverlay() override;

  Q_INVOKABLE void press_tab(const QString& tab);
  Q_INVOKABLE void press_refresh();
  Q_INVOKABLE void open_official();
  Q_INVOKABLE void close();
  Q_INVOKABLE void handle_back(const QString& action);

  QString tab() const;
  QString title() const;
  QString rank_line() const;
  QString pinned_text() const;
  bool hint_visible() const;
  QString hint() const;
  QString list_text() const;
  RecordListModel* row_model() { return &_row_model; }
  QVariantList tabs() const;
  QString version_text() const;
  bool loading_done() const;
  DaohenBoardSession* session() const { return _session.get(); }

 Q_SIGNALS:
  void options_changed();
  void view_changed();
  void closed();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  int _tier_index = 0;
  double _my_progress = 0, _my_points = 0;
  double _load_timeout_sec = 10.0;
  bool _closed = false;
  std::unique_ptr<DaohenBoardSession> _session;
  RecordListModel _row_model{{"rank_text", "rank_color", "rank_outline", "name", "own", "points_visible", "points_text",
                              "score_text", "bar_visible", "bar"}};
  QList<QVariantMap> row_records() const;
};

}  // namespace xianlu
