// The window's sound as a player hears it: `hunt play` with SDL's disk audio driver, which writes what
// the speakers would get (raw 32-bit float stereo at 48 kHz) to a file. The tests judge by the sound
// written, not by the wall clock: a slow machine writes the same sound, only later.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "window_play.h"

namespace {

using namespace hunt_window_test;

constexpr double kRate = 48000;
constexpr const char* kDiskAudio = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=heard.raw";

// One channel (0 left, 1 right) of what the window wrote.
std::vector<float> heard(const PlayRun& run, int channel = 0) {
  std::ifstream in(run.dir / "heard.raw", std::ios::binary);
  std::vector<float> side;
  for (float frame[2]; in.read(reinterpret_cast<char*>(frame), sizeof frame);) side.push_back(frame[channel]);
  return side;
}

double energy(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return sum;
}

size_t firstSound(const std::vector<float>& samples, float above = 1e-3f) {
  auto it = std::find_if(samples.begin(), samples.end(), [above](float s) { return std::abs(s) > above; });
  return static_cast<size_t>(it - samples.begin());
}

// Louder than any call of a distant animal: only a shot (or a hit) is.
constexpr float kShotLoud = 0.4f;

std::string huntScript(const std::string& soundOn, const std::string& musicOn, const std::string& then) {
  return "set pref SoundOn " + soundOn + "\nset pref MusicOn " + musicOn +
         "\nset static GameMaster.LevelNo 1\nload PlayGame\nwait 1.5\n" + then;
}

// The scope up first: the rifle fires only through it.
constexpr const char* kOneShot = R"(tap Fire3
wait 1.5
print field Player/MainCamera GunBehaviour.Zooming
press Fire1
frames 3
release Fire1
wait 1
)";

TEST(WindowSound, AShotIsSilenceBeforeAndALoudBurstAfter) {
  PLAY_OR_SKIP(run, "sound-shot", huntScript("True", "False", kOneShot), "640x400", "", kDiskAudio);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_NE(run.out.find("GunBehaviour.Zooming = True"), std::string::npos)
      << "the scope never came up, so the rifle could not fire: a fault of the game, not of its sound\n" << run.out;
  std::vector<float> samples = heard(run);
  ASSERT_GT(samples.size(), static_cast<size_t>(kRate * 2))
      << "the window wrote less than two seconds of sound\n" << run.err;

  size_t onset = firstSound(samples, kShotLoud);
  ASSERT_LT(onset, samples.size()) << "the shot was not heard at all";
  // Three seconds of the hunt went by before the trigger; with the music off only the animals' calls
  // and steps are heard then, none of them as loud as a shot.
  EXPECT_GT(onset / kRate, 1.5) << "something as loud as a shot sounded before the shot, at " << onset / kRate << " s";
  float peak = 0;
  for (size_t i = onset; i < std::min(samples.size(), onset + static_cast<size_t>(kRate * 0.05)); ++i)
    peak = std::max(peak, std::abs(samples[i]));
  EXPECT_GT(peak, 0.5f) << "the shot is no loud burst: its crack is too quiet or lost";
  EXPECT_EQ(run.err.find("sound"), std::string::npos) << run.err;
}

TEST(WindowSound, AShotWithTheSoundSwitchedOffIsNotHeardAtAll) {
  PLAY_OR_SKIP(run, "sound-off-shot", huntScript("False", "False", kOneShot), "640x400", "", kDiskAudio);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_NE(run.out.find("GunBehaviour.Zooming = True"), std::string::npos) << run.out;
  std::vector<float> samples = heard(run);
  ASSERT_GT(samples.size(), static_cast<size_t>(kRate * 2)) << "the window wrote less than two seconds of sound";
  size_t onset = firstSound(samples);
  EXPECT_EQ(onset, samples.size()) << "with the sound off, something is heard at " << onset / kRate
                                   << " s (the shot, its bullet, a hit)";
}

// A shot that hits: the scope up, aimed at the animal, fired; its hit and the animals' calls too are
// game sounds, and the sound switch holds them all.
TEST(WindowSound, WithTheSoundSwitchedOffNothingIsHeardHitsAndAnimalsIncluded) {
  const std::string hit = R"(tap Fire3
wait 1.5
aim #Enemy
frames 1
press Fire1
frames 3
release Fire1
wait 4
print count Enemy
)";
  PLAY_OR_SKIP(run, "sound-off-hit", huntScript("False", "False", hit), "640x400", "", kDiskAudio);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<float> left = heard(run, 0), right = heard(run, 1);
  ASSERT_GT(left.size(), static_cast<size_t>(kRate * 4)) << "the window wrote less than four seconds of sound";
  EXPECT_EQ(firstSound(left), left.size()) << "with the sound off, something is heard at " << firstSound(left) / kRate << " s";
  EXPECT_EQ(firstSound(right), right.size()) << "with the sound off, something is heard on the right";
}

// One animal left of the level's three, and the player turned a quarter away from it: its calls and
// footsteps come from that side.
TEST(WindowSound, AnAnimalToOneSideIsLouderOnThatSide) {
  for (const std::string turn : {"1", "-1"}) {
    const bool animalOnLeft = turn == "1";  // turned right, the animal is on the left
    SCOPED_TRACE(animalOnLeft ? "animal on the left" : "animal on the right");
    const std::string script = "destroy #Enemy\ndestroy #Enemy\naim #Enemy\naxis \"Mouse X\" " + turn +
                               "\nwait 0.75\naxis \"Mouse X\" 0\nwait 9\nprint count Enemy\n";
    PLAY_OR_SKIP(run, "sound-side-" + turn, huntScript("True", "False", script), "640x400", "", kDiskAudio);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.out.find("count Enemy = 1"), std::string::npos) << run.out;
    std::vector<float> left = heard(run, 0), right = heard(run, 1);
    ASSERT_GT(left.size(), static_cast<size_t>(kRate * 8)) << "the window wrote too little sound to judge";
    const double l = energy(left), r = energy(right);
    ASSERT_GT(l + r, 1e-3) << "the animal made no sound in ten seconds";
    if (animalOnLeft)
      EXPECT_GT(l, 2 * r) << "an animal on the left is not louder on the left (" << l << " left, " << r << " right)";
    else
      EXPECT_GT(r, 2 * l) << "an animal on the right is not louder on the right (" << l << " left, " << r << " right)";
  }
}

// A fresh install (an empty preference file): the splash every player sees first sets the switches,
// and the first hunt's rifle is heard. (The music is switched off on the way, only so that the shot
// is the one loud sound: the splash has none, and the menu is left out for its music.)
TEST(WindowSound, AFreshInstallsFirstHuntHasARifleSound) {
  const std::string script = std::string("wait 1\nprint pref SoundOn\nset pref MusicOn False\n") +
                             "set static GameMaster.LevelNo 1\nload PlayGame\nwait 1.5\n" + kOneShot;
  PLAY_OR_SKIP(run, "sound-fresh", script, "640x400", "", kDiskAudio);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("pref SoundOn = True"), std::string::npos) << run.out;
  ASSERT_NE(run.out.find("GunBehaviour.Zooming = True"), std::string::npos) << run.out;
  std::vector<float> samples = heard(run);
  size_t onset = firstSound(samples, kShotLoud);
  ASSERT_LT(onset, samples.size()) << "the first hunt of a fresh install has a silent rifle";
  float peak = 0;
  for (size_t i = onset; i < std::min(samples.size(), onset + static_cast<size_t>(kRate * 0.05)); ++i)
    peak = std::max(peak, std::abs(samples[i]));
  EXPECT_GT(peak, 0.5f) << "the fresh install's shot is no loud burst";
}

TEST(WindowSound, HuntMusicPlaysWhileTheMusicSwitchIsOnAndIsSilentWhenOff) {
  for (const std::string musicOn : {"True", "False"}) {
    SCOPED_TRACE("MusicOn = " + musicOn);
    // The sound switch off: the animals' calls are not music.
    PLAY_OR_SKIP(run, "sound-music-" + musicOn, huntScript("False", musicOn, "wait 1\n"), "640x400", "", kDiskAudio);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<float> samples = heard(run);
    ASSERT_GT(samples.size(), static_cast<size_t>(kRate * 1.5)) << "the window wrote too little sound to judge";
    size_t onset = firstSound(samples);
    if (musicOn == "False") {
      EXPECT_EQ(onset, samples.size()) << "music is heard with the music switch off, from " << onset / kRate << " s";
      continue;
    }
    ASSERT_LT(onset, samples.size()) << "the hunt is silent with the music switch on";
    // Half a second of music from where it starts: steadily there, not a blip.
    size_t from = onset, to = std::min(samples.size(), onset + static_cast<size_t>(kRate * 0.5));
    ASSERT_GT(to - from, static_cast<size_t>(kRate * 0.4)) << "the music started only as the window closed";
    double energy = 0;
    for (size_t i = from; i < to; ++i) energy += samples[i] * samples[i];
    EXPECT_GT(std::sqrt(energy / static_cast<double>(to - from)), 0.02) << "the hunt music is too faint to hear";
  }
}

}  // namespace
