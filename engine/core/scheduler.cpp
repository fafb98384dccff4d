/*
 * Runs coroutines and delayed commands against the world's scaled clock and frame count. Entries
 * wait in two lists; resumeDue goes through the routines first, then the schedules, and skips
 * those whose owner is dead or inactive. Stopping and cancelling only mark an entry, and the
 * marked ones are erased after a walk or in dropDead. This lets running code start, stop or cancel
 * work without disturbing the walk that called it.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace hunt {

// Entries are held by pointer, so one keeps its address when the routine it is running starts
// another and the vector grows.
struct Scheduler::RoutineEntry {
  Component* owner;
  Routine routine;
  bool stopped = false;
  long resumeFrame = 0;   // not before this frame
  double resumeTime = 0;  // not before this scaled time
};

struct Scheduler::ScheduleEntry {
  Component* owner;
  std::string name;
  double due;  // scaled time; below 0 once cancelled or run for the last time
  double interval;
  bool repeating;
  long notBeforeFrame;
};

Scheduler::Scheduler(World& world) : world_(world) {}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  routines_.clear();
  schedules_.clear();
}

// ================================================================================================
// Routines
// ================================================================================================

void Scheduler::start(Component& owner, Routine routine) {
  try {
    routine.resume();  // up to the first wait, as the caller expects
  } catch (const std::exception& e) {
    world_.diagnose(owner.typeName() + " on " + owner.object().path() + ": routine failed: " + e.what());
    return;
  }
  // The first stretch may have finished the routine or destroyed its owner; in either case there
  // is nothing to keep.
  if (routine.done() || !owner.alive()) return;
  const Time& time = world_.time();
  auto entry = std::make_unique<RoutineEntry>(RoutineEntry{&owner, std::move(routine)});
  entry->resumeFrame = time.frameCount + 1;
  // A wait of 0.5 seconds begun at time 2.0 gives 2.5. Other kinds of wait leave resumeTime at 0,
  // so only the frame number holds them back.
  if (entry->routine.wait().kind == RoutineWait::Kind::Seconds)
    entry->resumeTime = time.time + entry->routine.wait().seconds;
  routines_.push_back(std::move(entry));
}

void Scheduler::stopAll(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner) r->stopped = true;
}

// Routines started meanwhile wait for the next frame.
void Scheduler::resumeRoutines() {
  const Time& time = world_.time();
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry* r = routines_[i].get();
    if (r->stopped || !r->owner->alive() || r->routine.done() || !r->owner->object().activeInHierarchy()) continue;
    // The small tolerance keeps rounding in the summed clock from delaying a routine by a frame
    // when its time has in effect come.
    if (time.frameCount < r->resumeFrame || time.time + 1e-9 < r->resumeTime) continue;
    if (!world_.runGuarded(*r->owner, "routine", [r] { r->routine.resume(); })) {
      r->stopped = true;
      continue;
    }
    if (r->routine.done()) continue;
    r->resumeFrame = time.frameCount + 1;
    // The next wait counts from the current time, not from when the last one was due: a wait due
    // at 2.5 but resumed at 2.51 is followed, after another 0.5 seconds, at 3.01.
    r->resumeTime = r->routine.wait().kind == RoutineWait::Kind::Seconds ? time.time + r->routine.wait().seconds : 0;
  }
  std::erase_if(routines_, [](const auto& r) { return r->stopped || r->routine.done(); });
}

// ================================================================================================
// Scheduled operations
// ================================================================================================

void Scheduler::schedule(Component& owner, std::string_view name, double delay, double interval, bool repeating) {
  if (!owner.type() || !owner.type()->command(name)) {
    world_.diagnoseOnce(owner.typeName() + "|invoke|" + std::string(name),
                        owner.typeName() + ": no command named " + std::string(name) + " to schedule");
    return;
  }
  const Time& time = world_.time();
  // A negative delay counts as 0. The current frame is allowed, so a command scheduled with no
  // delay by a routine in resumeRoutines can run in the same frame, whereas one scheduled during
  // runSchedules falls beyond its count and waits.
  schedules_.push_back(std::make_unique<ScheduleEntry>(ScheduleEntry{
      &owner, std::string(name), time.time + std::max(0.0, delay), interval, repeating, time.frameCount}));
}

// Only marks: a scheduled command may cancel while the list is being walked.
void Scheduler::cancel(const Component& owner, std::optional<std::string_view> name) {
  for (auto& s : schedules_)
    if (s->owner == &owner && (!name || s->name == *name)) s->due = -1;
}

bool Scheduler::isScheduled(const Component& owner, std::string_view name) const {
  for (const auto& s : schedules_)
    if (s->owner == &owner && s->name == name && s->due >= 0) return true;
  return false;
}

bool Scheduler::hasWork(const Component& owner) const {
  for (const auto& r : routines_)
    if (r->owner == &owner && !r->stopped && !r->routine.done()) return true;
  for (const auto& s : schedules_)
    if (s->owner == &owner && s->due >= 0) return true;
  return false;
}

void Scheduler::runSchedules() {
  const Time& time = world_.time();
  const size_t count = schedules_.size();
  for (size_t i = 0; i < count; ++i) {
    ScheduleEntry* s = schedules_[i].get();
    Component* c = s->owner;
    if (s->due < 0 || !c->alive() || !c->object().activeInHierarchy()) continue;
    if (time.time + 1e-9 < s->due || time.frameCount < s->notBeforeFrame) continue;
    // The entry is updated before its command runs, so that a cancel made inside the command
    // stands. Adding an interval of 2 afterwards would turn the cancelled -1 into 1 and revive it.
    if (s->repeating) {
      // Steps from the previous due time, so a late frame does not shift the rhythm: due at 2.5
      // with interval 0.5 and run at 2.51, it is next due at 3.0. Runs missed in a long gap are
      // made up one per frame.
      s->due += std::max(s->interval, 0.0);
      s->notBeforeFrame = time.frameCount + 1;  // at most once a frame, whatever the interval
    } else {
      // A single operation already counts as finished while its command runs, so isScheduled
      // returns false there and the command may schedule itself again.
      s->due = -1;
    }
    if (const CommandInfo* command = c->type()->command(s->name))
      world_.runGuarded(*c, s->name.c_str(), [&] { command->run(*c); });
  }
  std::erase_if(schedules_, [](const auto& s) { return s->due < 0; });
}

// ================================================================================================
// The frame's step and clean-up
// ================================================================================================

void Scheduler::resumeDue() {
  resumeRoutines();
  runSchedules();
}

// Asks each owner whether it is alive, so it must run before the memory of destroyed components is
// released.
void Scheduler::dropDead() {
  std::erase_if(routines_, [](const auto& r) { return !r->owner->alive(); });
  std::erase_if(schedules_, [](const auto& s) { return !s->owner->alive() || s->due < 0; });
}

}  // namespace hunt
