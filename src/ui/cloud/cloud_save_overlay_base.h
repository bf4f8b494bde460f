#pragma once
// CloudSaveOverlay's behaviour: the cloud-save panel reads the service afresh
// on every refresh, switches cloud save on and off, uploads, restores with
// two taps inside six seconds and offers the conflict choice, with one
// notice line at a time. Its lines come from CloudPanelRules. Not an item:
// the layout owns every item and hands its panel over as `page`, which the
// click sounds bind to.

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

#include "ui_rules/cloud/cloud_save_panel.h"

namespace xianlu {

class CloudSaveOverlayBase : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool cloud_enabled READ cloud_enabled NOTIFY refreshed)
  Q_PROPERTY(bool conflict READ conflict NOTIFY refreshed)
  Q_PROPERTY(QString state_line READ state_line NOTIFY refreshed)
  Q_PROPERTY(QString local_line READ local_line NOTIFY refreshed)
  Q_PROPERTY(QString local_secondary READ local_secondary NOTIFY refreshed)
  Q_PROPERTY(QString cloud_line READ cloud_line NOTIFY refreshed)
  Q_PROPERTY(QString cloud_secondary READ cloud_secondary NOTIFY refreshed)
  Q_PROPERTY(QString restore_text READ restore_text NOTIFY refreshed)
  Q_PROPERTY(bool restore_usable READ restore_usable NOTIFY refreshed)
  Q_PROPERTY(QString notice READ notice NOTIFY refreshed)

 public:
  explicit CloudSaveOverlayBase(QObject* parent = nullptr);
  ~CloudSaveOverlayBase() override;

  Q_INVOKABLE void refresh();
  Q_INVOKABLE void switch_on();
  Q_INVOKABLE void switch_off();
  Q_INVOKABLE void upload();
  Q_INVOKABLE void restore();
  Q_INVOKABLE void keep_local();
  Q_INVOKABLE void use_cloud();
  // The panel is a modal while it lives: a back key asks to close it, as "关 闭" does.
  Q_INVOKABLE void handle_back(const QString& action);

  bool cloud_enabled() const { return _lines.enabled; }
  bool conflict() const { return _lines.conflict; }
  QString state_line() const { return QString::fromStdString(_lines.state_line); }
  QString local_line() const { return QString::fromStdString(_lines.local_line); }
  QString local_secondary() const { return QString::fromStdString(_lines.local_secondary); }
  QString cloud_line() const { return QString::fromStdString(_lines.cloud_line); }
  QString cloud_secondary() const { return QString::fromStdString(_lines.cloud_secondary); }
  QString restore_text() const;
  bool restore_usable() const;
  QString notice() const;

 Q_SIGNALS:
  void refreshed();
  void close_requested();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  void show_notice(const std::string& text);
  double now() const;

  CloudPanelRules::Lines _lines;
  CloudPanelRules::RestoreButton _restore;
  CloudPanelRules::Notice _notice;
  bool _has_archive = false;
  std::uint64_t _state_link = 0, _summary_link = 0, _window_token = 0, _notice_token = 0;
};

}  // namespace xianlu
