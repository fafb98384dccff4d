#pragma once
// The world's timed routines and scheduled operations (commands run by name after a delay, once or
// repeating). Both belong to the component that started them and end with it; both wait in scaled
// game time, so a time scale of 0 freezes them, and both wait while their object is inactive. They
// resume in step 6 of the frame (World::step).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace hunt {

class Component;
class World;

class Scheduler {
 public:
  explicit Scheduler(World& world);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine at once up to its first wait, then keeps it until it ends.
  void start(Component& owner, Routine routine);
  // Only marks: the routine asking may be the one running.
  void stopAll(const Component& owner);

  // Runs the command `name` of the owner's type after `delay` seconds; repeating, every `interval`
  // seconds after that, at most once a frame. A name that is not a command of the type is said once.
  void schedule(Component& owner, std::string_view name, double delay, double interval, bool repeating);
  // All of the owner's operations, or those of one name.
  void cancel(const Component& owner, std::optional<std::string_view> name);
  bool isScheduled(const Component& owner, std::string_view name) const;
  // Whether the owner has a routine or an operation that is still to run.
  bool hasWork(const Component& owner) const;

  // Step 6 of the frame: routines and operations that are due resume, in the order they were started.
  void resumeDue();
  // Drops those of destroyed components, so no coroutine frame outlives its component.
  void dropDead();
  void clear();

 private:
  struct RoutineEntry;
  struct ScheduleEntry;

  void resumeRoutines();
  void runSchedules();

  World& world_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<ScheduleEntry>> schedules_;
};

}  // namespace hunt
