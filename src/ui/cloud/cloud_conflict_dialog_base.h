#pragma once
// CloudConflictDialog's behaviour: built once when shown, in the mode the
// cloud save asked for ("conflict": which progress to keep; "older": restore
// a pack of an older version or not). CloudDialogHost opens it above every
// screen when the service calls its dialog hook, one at a time. Neither is
// an item: the layouts own every item; the dialog's hands its page over as
// `page`, which the click sounds bind to.

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class CloudConflictDialogBase : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString mode MEMBER _mode NOTIFY built)
  Q_PROPERTY(QString local_time READ local_time NOTIFY built)
  Q_PROPERTY(QString local_counts READ local_counts NOTIFY built)
  Q_PROPERTY(QString local_sand READ local_sand NOTIFY built)
  Q_PROPERTY(QString local_run READ local_run NOTIFY built)
  Q_PROPERTY(QString cloud_time READ cloud_time NOTIFY built)
  Q_PROPERTY(QString cloud_counts READ cloud_counts NOTIFY built)
  Q_PROPERTY(QString cloud_sand READ cloud_sand NOTIFY built)
  Q_PROPERTY(QString cloud_run READ cloud_run NOTIFY built)

 public:
  explicit CloudConflictDialogBase(QObject* parent = nullptr);

  Q_INVOKABLE void keep_local();
  Q_INVOKABLE void use_cloud();
  Q_INVOKABLE void later();
  Q_INVOKABLE void cancel_older();
  Q_INVOKABLE void confirm_older();
  // A tap on the dark layer: nothing in the conflict mode, "取消" in the older one.
  Q_INVOKABLE void backdrop_tapped();

  QString local_time() const { return _local[0]; }
  QString local_counts() const { return _local[1]; }
  QString local_sand() const { return _local[2]; }
  QString local_run() const { return _local[3]; }
  QString cloud_time() const { return _cloud[0]; }
  QString cloud_counts() const { return _cloud[1]; }
  QString cloud_sand() const { return _cloud[2]; }
  QString cloud_run() const { return _cloud[3]; }

 Q_SIGNALS:
  void built();
  void closed();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  QString _mode = QStringLiteral("conflict");
  QString _local[4], _cloud[4];
};

// Holds the cloud save's dialog hook for as long as the window lives.
class CloudDialogHost : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString open_mode READ open_mode NOTIFY open_mode_changed)

 public:
  explicit CloudDialogHost(QObject* parent = nullptr);
  ~CloudDialogHost() override;

  // Opens the dialog in a mode; a dialog already open stays the one shown.
  Q_INVOKABLE void open(const QString& mode);
  Q_INVOKABLE void close();
  QString open_mode() const { return _open_mode; }

 Q_SIGNALS:
  void open_mode_changed();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  QString _open_mode;
};

}  // namespace xianlu
