#pragma once
// AudioSettingsOverlay's behaviour: the gear flips the panel, the panel holds
// the audio controls, the cloud row while the platform's cloud feature is on,
// and the two-step deletion of all data, which lands on a fresh title screen.

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace xianlu {

class AudioSettingsOverlayBase : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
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
  explicit AudioSettingsOverlayBase(QQuickItem* parent = nullptr);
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
  void componentComplete() override;
  void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;

 private:
  bool _panel = false;
  bool _delete_dialog = false;
  bool _cloud_box_checked = false;
  bool _final = false;
  bool _final_cloud = false;
  QString _wipe_message;
  std::uint64_t _state_link = 0, _summary_link = 0;
};

}  // namespace xianlu
