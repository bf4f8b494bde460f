#pragma once
// What the click-sound binding needs of a screen's node tree. The screens
// implement it over their own items (a node is one of their item pointers),
// so the rule of which nodes bind stays here, free of the toolkit.

#include <functional>
#include <string_view>
#include <vector>

namespace xianlu {

class UiNodeTree {
 public:
  using Node = void*;
  virtual ~UiNodeTree() = default;
  // The node's children in order.
  virtual std::vector<Node> children(Node node) const = 0;
  // Whether the node is a button of any kind.
  virtual bool is_button(Node node) const = 0;
  virtual bool has_mark(Node node, std::string_view mark) const = 0;
  virtual void set_mark(Node node, std::string_view mark) = 0;
  // Runs `action` on every press of the button from now on.
  virtual void on_press(Node node, std::function<void()> action) = 0;
};

}  // namespace xianlu
