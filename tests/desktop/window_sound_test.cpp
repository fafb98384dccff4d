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

// The left channel of what the window wrote.
std::vector<float> heard(const PlayRun& run) {
  std::ifstream in(run.dir / "heard.raw", std::ios::binary);
  std::vector<float> left;
  for (float frame[2]; in.read(reinterpret_cast<char*>(frame), sizeof frame);) left.push_back(frame[0]);
  return left;
}

size_t firstSound(const std::vector<float>& samples) {
  auto it = std::find_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 1e-3f; });
  return static_cast<size_t>(it - samples.begin());
}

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

  size_t onset = firstSound(samples);
  ASSERT_LT(onset, samples.size()) << "the shot was not heard at all";
  // Three seconds of the hunt went by before the trigger; with the music off they are silent.
  EXPECT_GT(onset / kRate, 1.5) << "something sounded before the shot, at " << onset / kRate << " s";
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

TEST(WindowSound, HuntMusicPlaysWhileTheMusicSwitchIsOnAndIsSilentWhenOff) {
  for (const std::string musicOn : {"True", "False"}) {
    SCOPED_TRACE("MusicOn = " + musicOn);
    PLAY_OR_SKIP(run, "sound-music-" + musicOn, huntScript("True", musicOn, "wait 1\n"), "640x400", "", kDiskAudio);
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
