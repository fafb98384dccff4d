/*
 * Forwards a component's requests to its world: routines and timed commands go to the scheduler,
 * log lines and missing references to the world's output. Those calls do nothing while the
 * component has no object or the object no world, whereas transform() and world() dereference
 * unchecked. refreshHookFlag must run after a change to any state it reads, or the cached
 * receivesHooks_ goes stale.
 */
#include "engine/core/component.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace hunt {

Transform& Component::transform() const { return object_->transform(); }

World& Component::world() const { return *object_->world(); }

std::string Component::typeName() const { return type_ ? type_->name : std::string("unregistered component"); }

void Component::refreshHookFlag() {
  const bool receives = started_ && enabled_ && alive() && object_ && object_->activeInHierarchy();
  // Only a real flip reaches the hook lists, so refreshing twice in the same state reports
  // nothing.
  if (receives != receivesHooks_) {
    receivesHooks_ = receives;
    if (listed_ && object_ && object_->world()) object_->world()->hooked_.flagChanged(*this);
  }
  // Before its start the flag above stays false, so a queued component that becomes able to start
  // is signalled separately.
  if (queuedForStart_ && enabled_ && object_ && object_->activeInHierarchy() && object_->world())
    object_->world()->startsWoken_ = true;
}

// Without a registered type there is nowhere to remember the answer, so the probe runs on each
// call.
bool Component::isKind(TypeKey key, KindProbe probe) const {
  return type_ ? type_->isKind(key, probe, *this) : probe(*this);
}

void Component::watchPose(bool on) {
  // Repeating the current setting stops here, which keeps the +1 and -1 given to addWatchers
  // balanced.
  if (watchesPose_ == on || !object_) return;
  watchesPose_ = on;
  Transform& t = object_->transform();
  if (on)
    t.linkWatcher(*this);
  else
    t.unlinkWatcher(*this);
  t.addWatchers(on ? 1 : -1);
}

bool Component::isActiveAndEnabledBeforeStart() const {
  return alive() && enabled_ && object_ && object_->activeInHierarchy();
}

void Component::startRoutine(Routine routine) {
  if (!object_ || !object_->world() || !routine.valid()) return;
  world().scheduler_.start(*this, std::move(routine));
}

void Component::stopAllRoutines() {
  if (object_ && object_->world()) world().scheduler_.stopAll(*this);
}

void Component::invoke(std::string_view name, double delay) {
  if (object_ && object_->world()) world().scheduler_.schedule(*this, name, delay, 0, false);
}

void Component::invokeRepeating(std::string_view name, double delay, double interval) {
  if (object_ && object_->world()) world().scheduler_.schedule(*this, name, delay, interval, true);
}

void Component::cancelInvoke() {
  if (object_ && object_->world()) world().scheduler_.cancel(*this, std::nullopt);
}

void Component::cancelInvoke(std::string_view name) {
  if (object_ && object_->world()) world().scheduler_.cancel(*this, name);
}

bool Component::isInvoking(std::string_view name) const {
  return object_ && object_->world() && object_->world()->scheduler_.isScheduled(*this, name);
}

void Component::log(std::string_view line) const {
  if (object_ && object_->world()) object_->world()->log(line);
}

void Component::reportMissing(std::string_view what) const {
  if (!object_ || !object_->world()) return;
  std::string where = typeName() + " on " + object_->path();
  // Components of one type on objects with equal paths share this key.
  std::string key = where + "|" + std::string(what);
  object_->world()->diagnoseOnce(key, where + ": scene reference missing: " + std::string(what));
}

}  // namespace hunt
