// The ceremonies' longest shipped lines with the large text in the narrowest
// window: every text wraps inside its box and stays on the screen.

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickWindow>

#include <algorithm>
#include <filesystem>

#include "core/content.h"
#include "core/text.h"
#include "core/ui_scale.h"
#include "kit/ui_typography.h"
#include "run/realm_reveal_layer.h"
#include "support/text_fit.h"
#include "support/ui_test_env.h"

namespace xianlu {
namespace {

// The atmosphere lines of every realm and tier, longest first.
std::vector<std::string> longest_atmosphere_lines(std::size_t count) {
  const JsonRead read = read_json_file(std::filesystem::path(XIANLU_SOURCE_DIR) / "assets/data/v19/breakthrough_reveals.json");
  std::vector<std::string> lines;
  // A file that cannot be read gives an empty list, which the size check in the test turns into a
  // failure.
  if (!read.ok()) return lines;
  for (const auto& [realm, target] : json::object_ref(read.value, "targets").items())
    for (const auto& [tier, entry] : json::object_ref(target, "tiers").items())
      for (const Json& line : json::array_ref(entry, "lines"))
        if (line.is_string()) lines.push_back(line.get<std::string>());
  // Compares by text::length and not by the string's byte size. The sort is stable, so lines of
  // equal length keep their file order and the same ones are chosen on every run.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) { return text::length(a) > text::length(b); });
  if (lines.size() > count) lines.resize(count);
  return lines;
}

struct CeremonyTextFit : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  // The scale is global and outlives the fixture, so it is put back to 1.0 even when a test fails;
  // otherwise later tests in the process would run with large text.
  void TearDown() override { UiScale::set_ui_scale(1.0); }
  void step(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 30) app.context.clock()->advance(1.0 / 30);
    test::process_events();
  }
};

TEST_F(CeremonyTextFit, LongestRealmLinesWrapInTheNarrowestWindowWithLargeText) {
  UiScale::set_ui_scale(UiTypography::LARGE_SCALE);
  const std::vector<std::string> lines = longest_atmosphere_lines(6);
  // Guards the loop below: with no lines it would pass without testing anything.
  ASSERT_EQ(lines.size(), 6u);
  // Each line gets a new item and window, so no state from the previous ceremony carries over.
  for (const std::string& line : lines) {
    AppContext::configure_engine(engine);
    QQmlComponent c(&engine);
    c.setData("import QtQuick\nimport Xianlu\nItem { RealmBreakthroughReveal { objectName: \"Layer\" } }", QUrl());
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(c.create()));
    ASSERT_NE(root, nullptr) << c.errorString().toStdString();
    QQuickWindow window;
    window.resize(360, 640);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(360, 640));
    window.show();
    test::process_events();
    auto* item = root->findChild<QQuickItem*>(QStringLiteral("Layer"));
    ASSERT_NE(item, nullptr);
    auto* layer = item->property("model").value<RealmBreakthroughRevealBase*>();
    ASSERT_NE(layer, nullptr);
    // The longest realm name of the ladder with the line.
    ASSERT_TRUE(layer->play_realm_reveal(4, QStringLiteral("元婴·大圆满"), QString::fromStdString(line)));
    // Long enough for the whole line to have appeared. Measuring is only meaningful in READY,
    // which is asserted next.
    step(9.0);
    ASSERT_EQ(layer->state_name(), "READY") << line;
    EXPECT_EQ(test::text_overruns(item, 360), std::vector<std::string>{}) << line;
    // The window is declared after root and so is destroyed first. Taking the item out of the
    // scene here separates the two while both still exist.
    root->setParentItem(nullptr);
  }
}

}  // namespace
}  // namespace xianlu
