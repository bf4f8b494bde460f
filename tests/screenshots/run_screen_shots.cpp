#include <QCoreApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QQuickItem>

#include "core/random.h"
#include "core/text_variant.h"
#include "run/choice_button.h"
#include "run/history_event_slot.h"
#include "run/history_panel.h"
#include "run/main_ui.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shot_registry.h"

namespace {

using xianlu::HistoryPanel;

HistoryPanel* panel_of(xianlu::test::ShotStage& stage) {
  QQuickItem* log = stage.find("HistoryPanel");
  return log ? log->property("model").value<HistoryPanel*>() : nullptr;
}

// The ceremonies and reveal cards wait for a tap.
void tap_layers(xianlu::test::ShotStage& stage) {
  for (const char* name : {"RealmBreakthroughReveal", "PossessionTriggerReveal", "DaoMarkEpicReveal"}) {
    QQuickItem* layer = stage.find(name);
    if (!layer || !layer->isVisible() || !layer->window()) continue;
    QQuickWindow* w = layer->window();
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(w, &release);
  }
}

// Steps the clock until the live card's options are live.
bool until_ready(xianlu::test::ShotStage& stage, int max_steps = 2000) {
  for (int i = 0; i < max_steps; ++i) {
    HistoryPanel* panel = panel_of(stage);
    if (panel && panel->event_phase() == HistoryPanel::CHOICE_READY && panel->live_card()) return true;
    tap_layers(stage);
    stage.advance(0.25);
  }
  return false;
}

// A seeded life opened on the run screen of a theme, up to its first card
// with at least `options` choices.
void open_life(xianlu::test::ShotStage& stage, const char* theme, const char* layout, int options = 2,
               std::uint64_t seed = 7) {
  stage.context().services().theme_manager().set_theme(theme);
  xianlu::seed_global_rng(seed);
  xianlu::TextVariantRng::reseed(seed);
  stage.go(layout);
  for (int card = 0; card < 120 && until_ready(stage); ++card) {
    HistoryPanel* panel = panel_of(stage);
    if (!panel->live_card()->is_silent_event() && panel->live_card()->get_choice_count() >= options) break;
    QMetaObject::invokeMethod(stage.model(), "_on_choice", Q_ARG(int, 0));
    stage.advance(0.25);
  }
  stage.advance(0.5);  // past the options' ready pulse
}

// The whole life played by its first enabled options, to the ending card.
void play_to_ending(xianlu::test::ShotStage& stage) {
  for (int card = 0; card < 400 && until_ready(stage); ++card) {
    auto* screen = stage.screen_model<xianlu::MainUI>();
    if (screen->ending_started()) break;
    int index = 0;
    const auto buttons = panel_of(stage)->live_card()->get_choice_buttons();
    for (int i = 0; i < buttons.size(); ++i)
      if (!buttons[i]->disabled()) {
        index = i;
        break;
      }
    QMetaObject::invokeMethod(screen, "_on_choice", Q_ARG(int, index));
    stage.advance(0.25);
  }
  until_ready(stage);
  stage.advance(0.5);
}

}  // namespace

XIANLU_SCREENSHOT(run_card_choices) { open_life(stage, "qingluan_jinxi", "scenes/main"); }

// The tallest card: three options waiting, in every window.
XIANLU_SCREENSHOT_EVERY_SIZE(run_card_three_options) { open_life(stage, "qingluan_jinxi", "scenes/main", 3); }

XIANLU_SCREENSHOT(run_card_choices_jiaomo) { open_life(stage, "jiaomo_xuanjing", "scenes/themes/main_jiaomo"); }

// The ending shots play a life that ends on a card of its own, with no ceremony over it.
constexpr std::uint64_t ENDING_SEED = 24;

XIANLU_SCREENSHOT(run_ending_card) {
  open_life(stage, "qingluan_jinxi", "scenes/main", 2, ENDING_SEED);
  play_to_ending(stage);
}

XIANLU_SCREENSHOT(run_ending_card_jiaomo) {
  open_life(stage, "jiaomo_xuanjing", "scenes/themes/main_jiaomo", 2, ENDING_SEED);
  play_to_ending(stage);
}

XIANLU_SCREENSHOT(run_settings_panel) {
  open_life(stage, "qingluan_jinxi", "scenes/main");
  QMetaObject::invokeMethod(stage.model(), "_on_settings_pressed");
  stage.advance(0.2);
}

XIANLU_SCREENSHOT(run_settings_panel_jiaomo) {
  open_life(stage, "jiaomo_xuanjing", "scenes/themes/main_jiaomo");
  QMetaObject::invokeMethod(stage.model(), "_on_settings_pressed");
  stage.advance(0.2);
}
