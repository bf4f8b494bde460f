#pragma once
// The screens' item tree as the sound service walks it: a node is a
// QQuickItem, a button is any Qt Quick Controls button, marks are properties
// on the item ("audio_sfx_skip: true" in a layout skips the click).

#include <QObject>

#include <functional>

#include "services/audio/ui_node_tree.h"

namespace xianlu {

class QuickNodeTree : public UiNodeTree {
 public:
  std::vector<Node> children(Node node) const override;
  bool is_button(Node node) const override;
  bool has_mark(Node node, std::string_view mark) const override;
  void set_mark(Node node, std::string_view mark) override;
  void on_press(Node node, std::function<void()> action) override;
};

// Runs an action when the signal it is connected to fires; lives as a child
// of the sender, so the action goes with it.
class PressRelay : public QObject {
  Q_OBJECT

 public:
  PressRelay(QObject* sender, std::function<void()> action) : QObject(sender), _action(std::move(action)) {}

 public Q_SLOTS:
  void fire() { _action(); }

 private:
  std::function<void()> _action;
};

}  // namespace xianlu
