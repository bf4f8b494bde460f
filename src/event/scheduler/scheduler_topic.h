#pragma once
// SchedulerTopic: what every topic class of the scheduler opens with. A topic
// reads and changes the life through the scheduler that owns it, and is never
// copied: its rows hold it by reference.

namespace xianlu {

class EventScheduler;

class SchedulerTopic {
 public:
  explicit SchedulerTopic(EventScheduler& scheduler) : _s(scheduler) {}
  SchedulerTopic(const SchedulerTopic&) = delete;
  SchedulerTopic& operator=(const SchedulerTopic&) = delete;

 protected:
  ~SchedulerTopic() = default;
  EventScheduler& _s;
};

}  // namespace xianlu
