#pragma once
// A run screen in a window over throwaway services, seeded, and played on by
// stepping the UI clock. `open()` lets the screen start its life; a test may
// put layers under the screen before that.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <type_traits>

#include "core/random.h"
#include "flow/game_flow_controller.h"
#include "run/history_event_slot.h"
#include "run/history_panel.h"
#include "run/main_ui.h"
#include "run/run_layers.h"
#include "shell/ui_clock.h"
#include "support/ui_test_env.h"
#include "ui_rules/title/title_screen_model.h"

namespace xianlu::test {

struct RunScreenFixture : ::testing::Test {
  UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<LayoutWindow> window;
  // The layout's root item and the view-model it holds.
  QQuickItem* page = nullptr;
  MainUI* screen = nullptr;

  void build(const char* layout = "scenes/main.qml", int width = 720, int height = 1280) {
    app.context.clock()->reset();
    TitleScreenModel::reset_for_tests();
    seed_global_rng(11);
    window = std::make_unique<LayoutWindow>(engine, layout, width, height);
    page = window->root();
    ASSERT_NE(page, nullptr) << window->errors().toStdString();
    screen = qobject_cast<MainUI*>(page->property("model").value<QObject*>());
    ASSERT_NE(screen, nullptr) << window->errors().toStdString();
    // The layout's ceremony layers wait for taps: these tests play without
    // them, or with layers of their own.
    for (const char* name : {"RealmBreakthroughReveal", "PossessionTriggerReveal", "DaoMarkPanelOverlay", "DaoMarkIconRipple"})
      delete page->findChild<QQuickItem*>(QString::fromLatin1(name));
    put<RunRevealLayer>("DaoMarkEpicReveal");  // finishes every queue at once
  }
  void open() { process_events(); }
  void TearDown() override { TitleScreenModel::reset_for_tests(); }

  HistoryPanel* panel() { return screen->history_panel(); }
  // The item the log shows for the live card, among its rows.
  QQuickItem* card_item() {
    auto* list = page->findChild<QQuickItem*>(QStringLiteral("HistoryList"));
    HistoryEventSlot* card = panel() ? panel()->live_card() : nullptr;
    if (!list || !card) return nullptr;
    for (QQuickItem* child : list->childItems())
      if (child->property("model").value<HistoryEventSlot*>() == card) return child;
    ADD_FAILURE() << "no item shows the live card among the log's " << list->childItems().size() << " rows";
    return nullptr;
  }
  GameFlowController::State flow_state() { return screen->flow()->state; }
  // Steps the clock in frame-sized slices with the event loop between them.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 0.05) {
      app.context.clock()->advance(0.05);
      process_events();
    }
  }
  // A layer of the test under the screen in place of the layout's node of
  // that name, handed to the screen as the layout hands its own.
  template <typename T>
  T* put(const char* name) {
    delete page->findChild<QQuickItem*>(QString::fromLatin1(name));
    auto* layer = new T();
    layer->setObjectName(QString::fromLatin1(name));
    layer->setParent(page);
    if constexpr (std::is_base_of_v<QQuickItem, T>) {
      layer->setParentItem(page);
      layer->setVisible(false);
    }
    hand(name, layer);
    return layer;
  }
  template <typename T, void (MainUI::*set)(T*)>
  static void hand_as(MainUI& screen, QObject* layer) {
    (screen.*set)(qobject_cast<T*>(layer));
  }
  void hand(std::string_view name, QObject* layer_object) {
    static constexpr struct {
      std::string_view name;
      void (*hand)(MainUI&, QObject*);
    } layers[] = {
        {"CharacterPanel", &hand_as<RunCharacterPanel, &MainUI::set_character_panel>},
        {"FeedbackLayer", &hand_as<RunFeedbackLayer, &MainUI::set_feedback_layer>},
        {"DaoMarkPanelOverlay", &hand_as<RunOverlay, &MainUI::set_dao_mark_panel>},
        {"FateInventoryOverlay", &hand_as<RunOverlay, &MainUI::set_inventory_overlay>},
        {"PossessionTriggerReveal", &hand_as<RunRevealLayer, &MainUI::set_possession_reveal>},
        {"RealmBreakthroughReveal", &hand_as<RealmCeremonyLayer, &MainUI::set_realm_ceremony>},
        {"DaoMarkIconRipple", &hand_as<RunRipple, &MainUI::set_dao_mark_ripple>},
        {"DaoMarkEpicReveal", &hand_as<RunRevealLayer, &MainUI::set_epic_dao_mark_layer>},
    };
    for (const auto& layer : layers)
      if (layer.name == name) return layer.hand(*screen, layer_object);
    ADD_FAILURE() << "no layer of the run screen is called " << name;
  }
  // Plays until a card with options for the player is live; silent cards are
  // answered with their one button.
  bool until_choice_card(int max_steps = 4000) {
    for (int i = 0; i < max_steps; ++i) {
      HistoryEventSlot* card = panel()->live_card();
      if (panel()->event_phase() == HistoryPanel::CHOICE_READY && card && !card->is_silent_event() &&
          card->get_choice_count() > 0 && flow_state() == GameFlowController::SHOWING_EVENT &&
          !screen->ending_started()) {
        return true;
      }
      if (panel()->event_phase() == HistoryPanel::CHOICE_READY && card && card->is_silent_event()) screen->_on_choice(0);
      app.context.clock()->advance(0.05);
      process_events();
    }
    return false;
  }
};

}  // namespace xianlu::test
