#pragma once
// RefundNoticePopup's rules: which pending refund notice is shown, and its words.
// The popup itself is the screens'; it shows once, on the first front-end
// screen that asks, because asking consumes the notice.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"

namespace xianlu {

class SaveManager;

class RefundNotice {
 public:
  static constexpr const char* TITLE = "轮回沙返还";
  static constexpr const char* BUTTON = "知道了";
  static constexpr int LAYER = 90;

  struct Shown {
    std::int64_t sand = 0;
    std::vector<std::string> items;
    std::string body;
  };
  // Consumes the pending notice; what to show, or nothing for none or for no sand.
  static std::optional<Shown> try_show(SaveManager& save_manager);
  static std::string _body_text(std::int64_t sand, const std::vector<std::string>& items);
};

}  // namespace xianlu
