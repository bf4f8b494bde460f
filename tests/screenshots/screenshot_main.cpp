// Renders every registered screen state at its sizes and compares it with
// its reference within a tolerance. With XIANLU_UPDATE_SCREENSHOTS=1 the
// renders become the references instead (tools/update_screenshots.sh).
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>

#include "shot_registry.h"
#include "support/lsan_options.h"
#include "support/qt_warning_guard.h"
#include "support/ui_test_env.h"

// Turns the registered shot states into gtest cases at run time: main walks shot_states() and
// registers one ShotTest for each pair of state and window size. A test builds its own context,
// engine and window, hands the state's prepare function a ShotStage to drive them, then grabs the
// window. The stage's go() and advance() handle pending events before they return, so a shot can
// look up items straight after either.
Q_IMPORT_QML_PLUGIN(XianluPlugin)

namespace xianlu::test {

// A function-local static is built on the first call, so the list exists whichever translation
// unit asks first. The tests keep references to its elements, so it must not grow once main has
// registered them.
std::vector<ShotState>& shot_states() {
  static std::vector<ShotState> states;
  return states;
}

bool ShotStage::go(const QString& path) {
  const bool ok = _context.router()->change_scene(path);
  process_events();
  return ok;
}

// One tick of the clock however long the time; a shot that needs events handled in between has to
// loop over small steps.
void ShotStage::advance(double seconds) {
  _context.clock()->advance(seconds);
  process_events();
}

// Read afresh on each call, because go() replaces the screen.
QQuickItem* ShotStage::screen() const { return _shell->property("screen").value<QQuickItem*>(); }

// findChild follows QObject parents, so an item that is only a visual child, such as a Repeater's
// delegate, is not found.
QQuickItem* ShotStage::find(const char* object_name) const {
  QQuickItem* s = screen();
  return s ? s->findChild<QQuickItem*>(QString::fromLatin1(object_name)) : nullptr;
}

// Without a name this is the screen's own model; null when there is no such item.
QObject* ShotStage::model(const char* object_name) const {
  QQuickItem* item = object_name ? find(object_name) : screen();
  return item ? item->property("model").value<QObject*>() : nullptr;
}

namespace {

struct Difference {
  double changed_fraction = 0.0;  // pixels whose largest channel differs by more than the step
  int largest = 0;
};

// The test is strict: a channel off by 24 is tolerated, one off by 25 marks the pixel as changed.
constexpr int CHANNEL_STEP = 24;
// For a 720 by 1280 picture, 921600 pixels, 1843 changed ones pass and 1844 fail.
constexpr double CHANGED_FRACTION_ALLOWED = 0.002;

// Both images must have the same size: the loops take their bounds from the first and read the
// second with them.
Difference compare_images(const QImage& a, const QImage& b) {
  Difference d;
  // In this format a scan line is an array of QRgb, which the casts below rely on.
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  qint64 changed = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      // The largest channel counts, not the sum: 20 off in all four is still unchanged.
      const int diff = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                 std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
      d.largest = std::max(d.largest, diff);
      if (diff > CHANNEL_STEP) ++changed;
    }
  }
  d.changed_fraction = static_cast<double>(changed) / static_cast<double>(std::max(1, x.width() * x.height()));
  return d;
}

class ShotTest : public ::testing::Test {
 public:
  ShotTest(const ShotState& state, int width, int height) : _state(state), _width(width), _height(height) {}

  void TestBody() override {
    // Drops warnings left over from before this test.
    QtWarningGuard::take();
    // A function of its own, because a failed ASSERT returns only from the function it is in. The
    // warning check below still runs, and also sees warnings from tearing down the window and
    // engine.
    render_and_compare();
    process_events();
    const QStringList warnings = QtWarningGuard::take();
    EXPECT_TRUE(warnings.isEmpty()) << "Qt warnings: " << warnings.join(QStringLiteral("\n")).toStdString();
  }

 private:
  void render_and_compare() {
    // Destroyed in reverse order: the window goes before its engine, the context last.
    UiTestContext app;
    QQmlEngine engine;
    LayoutWindow window(engine, QStringLiteral("AppShell.qml"), _width, _height, {{"start_path", QString()}});
    ASSERT_NE(window.root(), nullptr) << window.errors().toStdString();
    process_events();
    ShotStage stage(app.context, window.root());
    _state.prepare(stage);
    process_events();
    const QImage shot = window.window().grabWindow();
    ASSERT_FALSE(shot.isNull());

    const QString file = QStringLiteral("%1_%2x%3.png").arg(QString::fromLatin1(_state.name)).arg(_width).arg(_height);
    QDir().mkpath(QStringLiteral(XIANLU_SCREENSHOT_OUTPUT_DIR));
    const QString rendered = QStringLiteral(XIANLU_SCREENSHOT_OUTPUT_DIR "/") + file;
    // Saved before any comparison, so a failing test leaves its picture behind.
    shot.save(rendered);
    const QString reference = QStringLiteral(XIANLU_SCREENSHOT_REFERENCE_DIR "/") + file;
    // Unset or non-numeric values read as 0 and leave the references alone.
    if (qEnvironmentVariableIntValue("XIANLU_UPDATE_SCREENSHOTS") == 1) {
      QDir().mkpath(QStringLiteral(XIANLU_SCREENSHOT_REFERENCE_DIR));
      ASSERT_TRUE(shot.save(reference)) << reference.toStdString();
      return;
    }
    const QImage expected(reference);
    ASSERT_FALSE(expected.isNull()) << "no reference " << reference.toStdString()
                                    << "; tools/update_screenshots.sh writes it";
    // Stops here on a mismatch, which compare_images could not handle.
    ASSERT_EQ(expected.size(), shot.size()) << rendered.toStdString();
    const Difference d = compare_images(shot, expected);
    EXPECT_LE(d.changed_fraction, CHANGED_FRACTION_ALLOWED)
        << rendered.toStdString() << " differs from " << reference.toStdString() << " in " << d.changed_fraction * 100
        << "% of its pixels (largest channel step " << d.largest << ")";
  }

  const ShotState& _state;
  int _width;
  int _height;
};

}  // namespace
}  // namespace xianlu::test

int main(int argc, char** argv) {
  // The platform plugin is loaded by QGuiApplication's constructor, so it has to be chosen
  // earlier.
  xianlu::test::use_offscreen_platform();
  xianlu::test::QtWarningGuard::install();
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  xianlu::ContentDir::set_root(XIANLU_SOURCE_DIR);
  struct Size {
    int w, h;
    const char* name;
  };
  // The phone and the desktop for every state; the small window and the
  // laptop for the busy screens that ask for them.
  const Size usual[] = {{720, 1280, "phone"}, {1280, 800, "desktop"}};
  const Size every[] = {{720, 1280, "phone"}, {1280, 800, "desktop"}, {405, 720, "small"}, {1366, 768, "laptop"}};
  for (const auto& state : xianlu::test::shot_states()) {
    const std::span<const Size> sizes = state.every_size ? std::span<const Size>(every) : std::span<const Size>(usual);
    for (const Size size : sizes) {
      ::testing::RegisterTest("Screenshot", (std::string(state.name) + "_" + size.name).c_str(), nullptr, nullptr,
                              __FILE__, __LINE__, [&state, size]() -> ::testing::Test* {
                                // The size is copied because the loop variable is gone when the
                                // test runs; the state is an element of the static list and
                                // outlives it.
                                return new xianlu::test::ShotTest(state, size.w, size.h);
                              });
    }
  }
  return RUN_ALL_TESTS();
}
