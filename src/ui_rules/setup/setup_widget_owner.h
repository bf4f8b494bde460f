#pragma once
// What the setup widget factory asks of the screen it builds for and calls
// back on it, by name. An owner without the setup rules (the settings
// overlay) keeps the answers below: nothing unlocked, owned or priced, and
// every callback ignored.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace xianlu {

class SetupWidgetOwner {
 public:
  virtual ~SetupWidgetOwner() = default;

  virtual bool _is_meta_content_unlocked(const std::string& /*category*/, const std::string& /*id*/) const {
    return false;
  }
  virtual bool _is_meta_content_owned(const std::string& /*category*/, const std::string& /*id*/) const {
    return false;
  }
  virtual std::int64_t _meta_content_enable_cost(const std::string& /*category*/,
                                                 const std::string& /*id*/) const {
    return 0;
  }
  virtual bool _is_content_active_selection(const std::string& /*category*/, const std::string& /*id*/) const {
    return false;
  }
  virtual bool _possession_selected_in_other_slot(const std::string& /*id*/, int /*slot*/) const { return false; }
  // The possession slot the selector edits.
  virtual int _selected_possession_slot_value() const { return 0; }
  // The lit and total exclusive Dao marks of an origin, for the marks cluster.
  virtual std::pair<int, int> _origin_marks_counts(const std::string& /*origin_id*/) const { return {0, 0}; }

  // Selection handlers: `single_run` takes a paid item for the coming life only.
  virtual void _on_origin_selected(const std::string& /*origin_name*/, bool /*single_run*/) {}
  virtual void _on_talent_selected(const std::string& /*talent_name*/, bool /*single_run*/) {}
  virtual void _on_possession_selected(const std::string& /*possession_id*/, bool /*single_run*/) {}
  virtual void _on_paid_content_pressed(const std::function<void()>& /*enable*/, std::int64_t /*cost*/) {}
  virtual void _on_early_unlock_pressed(const std::string& /*category*/, const std::string& /*id*/,
                                        std::int64_t /*cost*/) {}
  virtual void _show_origin_marks(const std::string& /*origin_id*/) {}
};

}  // namespace xianlu
