#include "kit/ui_fonts.h"

#include <QFontDatabase>
#include <QHash>

#include "core/content.h"

namespace xianlu {

QString UiFonts::family_for(const QString& content_path) {
  // Each path is loaded once for the process.
  static QHash<QString, QString> loaded;
  if (auto it = loaded.constFind(content_path); it != loaded.constEnd()) return *it;
  // Without the file, the installed serif when the system has it; else nothing.
  QString family = QFontDatabase::families().contains(INSTALLED_SERIF) ? INSTALLED_SERIF : QString();
  const auto file = ContentDir::root() / content_path.toStdString();
  const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
  if (id >= 0) {
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) family = families.first();
  }
  loaded.insert(content_path, family);
  return family;
}

QFont UiFonts::body_font(int pixel_size) {
  QFont f(INSTALLED_SERIF);
  f.setPixelSize(pixel_size);
  return f;
}

QFont UiFonts::display_font(int pixel_size) {
  QFont f = body_font(pixel_size);
  f.setWeight(QFont::Bold);
  return f;
}

QString UiFonts::body_family() const { return INSTALLED_SERIF; }
QString UiFonts::display_family() const { return INSTALLED_SERIF; }

}  // namespace xianlu
