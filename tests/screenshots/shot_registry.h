#pragma once
// Named screen states for the screenshot comparison. A file registers its
// states, each rendered at 720x1280 and at 1280x800:
//
//   XIANLU_SCREENSHOT(splash_mid_fade) {
//     stage.go("scenes/splash");
//     stage.advance(0.63);
//   }
//
// A busy screen registers with XIANLU_SCREENSHOT_EVERY_SIZE instead and is
// also rendered in the small phone-shaped window (405x720) and on a laptop
// (1366x768), where overflow and cut text show first.
//
// The body runs on a fresh app (throwaway services, clock at 0, no screen
// yet) with `stage` in scope; the window is grabbed when it returns.

#include <QQuickItem>
#include <QString>

#include <functional>
#include <vector>

#include "shell/app_context.h"

namespace xianlu::test {

class ShotStage {
 public:
  ShotStage(AppContext& context, QQuickItem* shell) : _context(context), _shell(shell) {}
  AppContext& context() { return _context; }
  QQuickItem* shell() { return _shell; }
  // Switches to a screen and lets the switch land; false when it has no layout.
  bool go(const QString& path);
  // Steps the clock and lets the screen catch up.
  void advance(double seconds);
  // The current screen's root item, or a named item under it.
  QQuickItem* screen() const;
  QQuickItem* find(const char* object_name) const;
  // The view-model a layout holds as `model`: the screen's, or a named item's.
  QObject* model(const char* object_name = nullptr) const;
  template <class T>
  T* screen_model() const {
    return qobject_cast<T*>(model());
  }

 private:
  AppContext& _context;
  QQuickItem* _shell;
};

struct ShotState {
  const char* name;
  std::function<void(ShotStage&)> prepare;
  bool every_size = false;
};

std::vector<ShotState>& shot_states();

struct ShotRegistrar {
  ShotRegistrar(const char* name, std::function<void(ShotStage&)> prepare, bool every_size = false) {
    shot_states().push_back({name, std::move(prepare), every_size});
  }
};

}  // namespace xianlu::test

#define XIANLU_SCREENSHOT_REGISTER(shot_name, every_size)                                      \
  static void xianlu_shot_##shot_name(::xianlu::test::ShotStage& stage);                        \
  static const ::xianlu::test::ShotRegistrar xianlu_shot_reg_##shot_name(                       \
      #shot_name, &xianlu_shot_##shot_name, every_size);                                        \
  static void xianlu_shot_##shot_name([[maybe_unused]] ::xianlu::test::ShotStage& stage)

#define XIANLU_SCREENSHOT(shot_name) XIANLU_SCREENSHOT_REGISTER(shot_name, false)
#define XIANLU_SCREENSHOT_EVERY_SIZE(shot_name) XIANLU_SCREENSHOT_REGISTER(shot_name, true)
