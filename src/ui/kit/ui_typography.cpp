/*
 * Relays ThemeManager's font-size change as ui_scale_changed, so QML reads again a scale that
 * UiScale holds.
 */
#include "kit/ui_typography.h"

#include <QColor>
#include <QFont>

#include "core/ui_scale.h"
#include "kit/ui_fonts.h"
#include "services/services.h"
#include "services/theme_manager.h"

namespace xianlu {

// The header repeats the core's value; a mismatch stops the build.
static_assert(UiTypography::LARGE_SCALE == UiScale::LARGE_SCALE);

UiTypography::UiTypography(QObject* parent) : QObject(parent) {
  if (Services* services = Services::current()) {
    _services = services;
    _font_size_connection =
        services->theme_manager().font_size_changed.connect([this](const std::string&) { Q_EMIT ui_scale_changed(); });
  }
}

UiTypography::~UiTypography() {
  // The stored address is only compared first: once another Services is current, or none, it may
  // dangle and is not dereferenced.
  if (_services && Services::current() == _services)
    static_cast<Services*>(_services)->theme_manager().font_size_changed.disconnect(_font_size_connection);
}

double UiTypography::ui_scale() { return UiScale::ui_scale(); }

int UiTypography::scaled(int base) { return static_cast<int>(UiScale::scaled(base)); }

QString UiTypography::tag_family() { return UiFonts::family_for(TAG_FONT_PATH); }

}  // namespace xianlu
