/*
 * Keeps a deadline that a "Fire1" press sets and a raised scope or absent rifle clears, and
 * rewrites the label from it every frame.
 */
#include "game/rifle/scope_hint.h"

#include "game/common/kept_lookup.h"
#include "game/rifle/gun_behaviour.h"

namespace game {

void ScopeHint::reflect(hunt::TypeBuilder<ScopeHint>& t) {
  t.field("hint", &ScopeHint::hint).field("seconds", &ScopeHint::seconds);
}

void ScopeHint::onStart() {
  label_ = getComponent<hunt::Label>();
  if (!label_) reportMissing("Label on its own object");
  onFrame();
}

void ScopeHint::onFrame() {
  hunt::Label* label = label_.get();
  if (!label) return;
  const GunBehaviour* rifle = keptLookup(world(), rifle_);
  const double now = world().time().unscaledTime;
  if (!rifle || rifle->Zooming)
    until_ = -1;
  else if (world().input().getButtonDown("Fire1"))
    until_ = now + seconds;
  // A press at 10.0 with seconds at 2 shows the hint while now is below 12.0.
  label->setText(now < until_ ? hint : "");
}

}  // namespace game
