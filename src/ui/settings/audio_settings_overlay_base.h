#pragma once
// AudioSettingsOverlay's behaviour: the gear flips the panel, the panel holds
// the audio controls, the cloud row while the platform's cloud feature is on,
// and the two-step deletion of all data, which lands on a fresh title screen.
// Not an item: the layout owns every item and hands its overlay over as
// `page` (for the click sounds) and its width as `room_width`.

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace xianlu {

class AudioSettingsOverlayBase : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(double room_width MEMBER _room_width NOTIFY changed)
  Q_PROPERTY(bool panel_visible READ panel_visible NOTIFY changed)
  Q_PROPERTY(bool cloud_row_visible READ cloud_row_visible NOTIFY changed)
  Q_PROPERTY(QString cloud_row_text READ cloud_row_text NOTIFY changed)
  Q_PROPERTY(bool delete_dialog_visible READ delete_dialog_visible NOTIFY changed)
  Q_PROPERTY(bool cloud_box_visible READ cloud_box_visible NOTIFY changed)
  Q_PROPERTY(bool cloud_box_checked MEMBER _cloud_box_checked NOTIFY changed)
  Q_PROPERTY(bool final_visible READ final_visible NOTIFY changed)
  Q_PROPERTY(bool final_cloud READ final_cloud NOTIFY changed)
  Q_PROPERTY(QString wipe_message READ wipe_message NOTIFY changed)
  Q_PROPERTY(double panel_width READ panel_width NOTIFY changed)

 public:
  explicit AudioSettingsOverlayBase(QObject* parent = nullptr);
  ~AudioSettingsOverlayBase() override;

  Q_INVOKABLE void toggle_panel();
  Q_INVOKABLE void close_panel();
  Q_INVOKABLE void dismiss_panel();
  Q_INVOKABLE void open_delete_dialog();
  Q_INVOKABLE void cancel_delete_dialog();
  // "确认删除" of the first dialog: opens the final confirmation.
  Q_INVOKABLE void confirm_delete_dialog();
  Q_INVOKABLE void final_back();
  // The final confirmation said yes: delete everything.
  Q_INVOKABLE void run_deletion(bool cloud);
  // A back key while the panel or a dialog is open (the overlay is a modal
  // then): backs out of the topmost one, as its own button does.
  Q_INVOKABLE void handle_back(const QString& action);

  bool panel_visible() const { return _panel; }
  bool cloud_row_visible() const;
  QString cloud_row_text() const;
  bool delete_dialog_visible() const { return _delete_dialog; }
  bool cloud_box_visible() const { return cloud_row_visible(); }
  bool final_visible() const { return _final; }
  bool final_cloud() const { return _final_cloud; }
  QString wipe_message() const { return _wipe_message; }
  double panel_width() const;

 Q_SIGNALS:
  void changed();
  // The final dialog opened (its guard starts).
  void final_opened();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  // Emits `changed` and keeps the overlay on the back keys' stack while anything of it is open.
  void update();
  bool _panel = false;
  bool _delete_dialog = false;
  bool _cloud_box_checked = false;
  bool _final = false;
  bool _final_cloud = false;
  QString _wipe_message;
  double _room_width = 0.0;
  bool _modal = false;
  std::uint64_t _state_link = 0, _summary_link = 0;
};

}  // namespace xianlu
