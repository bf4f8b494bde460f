#pragma once
// What the two halves of the life log share: the playback state of every log
// and the small helpers of the rows and the live card.

#include <QElapsedTimer>
#include <QPointer>

#include <set>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/random.h"
#include "history_panel.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "state/game_state.h"

namespace xianlu {

struct HistoryPanel::Shared {
  std::set<std::string> revealed;
  std::vector<std::string> last_keys;
  std::uint64_t playback_token = 0;
  bool playback_active = false;
  QPointer<HistoryPanel> active_player;
  qint64 last_chip_sound_ms = -1000000;
  bool suppress_chip_sounds_once = false;
  QElapsedTimer since_start;
  // The chip sound's pitch; a generator of its own, so sounds never shift a seeded life.
  Rng pitch_rng{0xc41f5u};
};

namespace history_panel_detail {

inline GameState* live_game() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services().game_state() : nullptr;
}

inline Json history_snapshot() {
  GameState* game = live_game();
  Json h = game ? game->get_history_snapshot() : Json::array();
  return h.is_array() ? h : Json::array();
}

// The log's gap between rows, as the layout draws it.
inline constexpr double LOG_SPACING = 18.0;

inline int visible_length(const QString& s) { return static_cast<int>(s.toStdU32String().size()); }

}  // namespace history_panel_detail
}  // namespace xianlu
