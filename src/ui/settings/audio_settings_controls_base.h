#pragma once
// What AudioSettingsControls shows and does: the music and effects rows
// (toggle, icon, slider) and the two font-size buttons, kept in line with
// AudioManager and ThemeManager by their signals. Input that arrives while
// the rows are being brought into line is ignored. Not an item: the layout
// owns the rows and binds to it.

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace xianlu {

class AudioSettingsControlsBase : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool music_enabled READ music_enabled NOTIFY synced)
  Q_PROPERTY(double music_volume READ music_volume NOTIFY synced)
  Q_PROPERTY(QUrl music_icon READ music_icon NOTIFY synced)
  Q_PROPERTY(QUrl music_toggle READ music_toggle NOTIFY synced)
  Q_PROPERTY(double music_opacity READ music_opacity NOTIFY synced)
  Q_PROPERTY(bool sfx_enabled READ sfx_enabled NOTIFY synced)
  Q_PROPERTY(double sfx_volume READ sfx_volume NOTIFY synced)
  Q_PROPERTY(QUrl sfx_icon READ sfx_icon NOTIFY synced)
  Q_PROPERTY(QUrl sfx_toggle READ sfx_toggle NOTIFY synced)
  Q_PROPERTY(double sfx_opacity READ sfx_opacity NOTIFY synced)
  Q_PROPERTY(bool font_normal_enabled READ font_normal_enabled NOTIFY synced)
  Q_PROPERTY(bool font_large_enabled READ font_large_enabled NOTIFY synced)
  Q_PROPERTY(bool syncing READ syncing NOTIFY synced)

 public:
  explicit AudioSettingsControlsBase(QObject* parent = nullptr);
  ~AudioSettingsControlsBase() override;

  Q_INVOKABLE void toggle_music();
  Q_INVOKABLE void toggle_sfx();
  Q_INVOKABLE void set_music_volume(double volume);
  Q_INVOKABLE void set_sfx_volume(double volume);
  Q_INVOKABLE void set_font_size(const QString& mode);

  bool music_enabled() const { return _music.enabled; }
  double music_volume() const { return _music.volume; }
  QUrl music_icon() const { return _music.icon; }
  QUrl music_toggle() const { return _music.toggle; }
  double music_opacity() const { return _music.opacity; }
  bool sfx_enabled() const { return _sfx.enabled; }
  double sfx_volume() const { return _sfx.volume; }
  QUrl sfx_icon() const { return _sfx.icon; }
  QUrl sfx_toggle() const { return _sfx.toggle; }
  double sfx_opacity() const { return _sfx.opacity; }
  bool font_normal_enabled() const { return _font_mode != "normal"; }
  bool font_large_enabled() const { return _font_mode != "large"; }
  bool syncing() const { return _syncing; }

 Q_SIGNALS:
  void synced();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  struct RowView {
    bool enabled = true;
    double volume = 0.0;
    QUrl icon, toggle;
    double opacity = 1.0;
  };
  void sync();

  RowView _music, _sfx;
  QString _font_mode = QStringLiteral("normal");
  bool _syncing = false;
  std::uint64_t _audio_link = 0, _font_link = 0;
};

}  // namespace xianlu
