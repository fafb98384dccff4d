#pragma once
// Short motions that show what happened to an animal, no clip data needed:
//
// - Flinch: the object jerks away from a hit and eases back, a stagger of a third of a second.
// - FallOver: the object goes from one local pose to another as a body falls, slowly first, then
//   faster, with a small settle at the end; on its own at start (a dead body) or when asked (an
//   animal whose kill flag went up).
// - Burst: the object grows and fades out, then goes (a puff where a bullet struck).
//
//   {"name": "Model", "components": [{"type": "Flinch"}, {"type": "FallOver", "fields":
//       {"toRotation": [0, 0, 90], "toPosition": [0.4, 0.05, 0]}}]}

#include "engine/core.h"

namespace hunt {

class Flinch : public EngineComponent {
 public:
  float angle = 10;       // degrees the object tilts away from the hit at the jerk's height
  float push = 0.12f;     // units it is pushed back
  float duration = 0.35f;  // seconds from the hit until it stands as before

  // Jerks away from a hit travelling along `worldDirection`.
  void play(Vec3 worldDirection);
  bool playing() const { return left_ > 0; }

  void onCreate() override;
  void onEngineFrame() override;
  static void reflect(TypeBuilder<Flinch>& t);

 private:
  Quat restRotation_;
  Vec3 restPosition_;
  Vec3 away_;   // local direction of the push
  Vec3 axis_;   // local axis of the tilt
  float left_ = 0;
};

class FallOver : public EngineComponent {
 public:
  Vec3 fromRotation;  // local Euler degrees and position the fall starts from (standing)
  Vec3 fromPosition;
  Vec3 toRotation;    // where it ends (lying)
  Vec3 toPosition;
  float duration = 0.7f;
  bool playOnStart = false;  // a dead body falls as soon as it is there

  void play();
  // Once played: falling or fallen.
  bool started() const { return playing_ || done_; }

  void onStart() override;
  void onEngineFrame() override;
  static void reflect(TypeBuilder<FallOver>& t);

 private:
  void pose(float t);

  float time_ = 0;
  bool playing_ = false;
  bool done_ = false;
};

class Burst : public EngineComponent {
 public:
  float growTo = 3;        // times its scale at the end
  float duration = 0.45f;  // seconds until it is gone

  void onCreate() override;
  void onEngineFrame() override;
  static void reflect(TypeBuilder<Burst>& t);

 private:
  Vec3 startScale_;
  float time_ = 0;
  std::vector<Color> colours_;  // each mesh's colour at the start, faded by the same factor
};

}  // namespace hunt
