// The clip loader, the mixer and the sync that makes the mixer play what a world's audio sources do.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/audio/clip_bank.h"
#include "desktop/audio/mixer.h"
#include "desktop/audio/world_sound.h"
#include "tests/desktop/audio/wav_writer.h"
#include "tests/support/click_and_leave.h"
#include "tests/support/test_world.h"
#include "tests/support/scratch_dir.h"

namespace hunt::desktop {
namespace {

namespace fs = std::filesystem;
using wavtest::makeWav;
using wavtest::WavFormat;

// ------------------------------------------------------------------------------------------------
// WAV files

TEST(DecodeWavTest, ReadsSixteenBitPcmPastOtherChunks) {
  // The LIST chunk holds three bytes and is followed by a pad byte, so a decoder that steps over
  // it by its stated size alone lands one byte early and misses the data chunk. Samples are
  // divided by 32768, giving 16384 / 32768 = 0.5 and -32768 / 32768 = -1, which floats hold
  // exactly, so plain equality is enough.
  std::string error;
  std::vector<std::uint8_t> mono = makeWav({16384, -32768, 0}, {.chunkBeforeData = "odd"});
  std::optional<ClipSamples> clip = decodeWav(mono, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->sampleRate, 48000);
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->samples, (std::vector<float>{0.5f, -1.0f, 0.0f}));

  // Five samples in two channels make two whole frames and one left sample without its right.
  std::optional<ClipSamples> stereo = decodeWav(makeWav({1, 2, 3, 4, 5}, {.sampleRate = 22050, .channels = 2}), error);
  ASSERT_TRUE(stereo) << error;
  EXPECT_EQ(stereo->frames(), 2) << "half a frame at the end must be dropped";
  EXPECT_EQ(stereo->sampleRate, 22050);
}

TEST(DecodeWavTest, BrokenFilesSayWhatIsWrong) {
  std::vector<std::uint8_t> notRiff = makeWav({1, 2});
  notRiff[0] = 'X';
  std::vector<std::uint8_t> noData = makeWav({});
  // The RIFF header takes 12 bytes and the fmt chunk 8 + 16, so cutting at 36 removes just the
  // 8-byte header of the empty data chunk.
  noData.resize(36);  // header and fmt only
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // A part of the expected message, looked up with find, so the wording around it may change
    // freely.
    const char* error;
  };
  // In the row cut short, three samples fill 6 bytes while the data chunk claims 106.
  const Case cases[] = {
      {"empty file", {}, "no RIFF/WAVE header"},
      {"not RIFF", notRiff, "no RIFF/WAVE header"},
      {"cut short", makeWav({1, 2, 3}, {.dataSizeExtra = 100}), "past the end"},
      {"8-bit", makeWav({1, 2}, {.bits = 8}), "8-bit samples"},
      {"float", makeWav({1, 2}, {.bits = 32, .formatTag = 3}), "format tag 3"},
      {"three channels", makeWav({1, 2, 3}, {.channels = 3}), "3 channels"},
      {"no data", noData, "no data chunk"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(decodeWav(c.bytes, error)) << c.what << " was taken for a clip";
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

// Gives a test its own folder of clips and collects in `said` what a bank reports about them.
class ClipFolder : public ::testing::Test {
 protected:
  void add(const std::string& name, const std::vector<std::int16_t>& samples, const WavFormat& format = {}) {
    wavtest::writeFile(dir_ / (name + ".wav"), makeWav(samples, format));
  }
  ClipBank bank() {
    // The callback writes into the fixture through `this`, so a bank must not report anything
    // after the fixture is gone.
    return ClipBank(dir_, [this](std::string_view m) { said.emplace_back(m); });
  }
  hunt::testing::ScratchDir scratch_{"hunt-clips"};
  // Initialised from scratch_, which therefore has to stay declared above it.
  const fs::path dir_ = scratch_.path();
  std::vector<std::string> said;
};

TEST_F(ClipFolder, AMissingOrBrokenClipIsSaidOnceNamingItsFileAndPlaysAsSilence) {
  add("Shot", {1000, 2000});
  std::ofstream(dir_ / "Broken.wav") << "not a sound";
  ClipBank clips = bank();
  // Three rounds ask for the same bad names, so a bank that forgot its failures would report nine
  // messages instead of three. The first round sets the order checked below: Missing, Broken, then
  // ../Shot.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(clips.get("Shot"));
    EXPECT_EQ(clips.get("Shot"), clips.get("Shot")) << "a clip is decoded again on every use";
    EXPECT_FALSE(clips.get("Missing"));
    EXPECT_FALSE(clips.get("Broken"));
    EXPECT_FALSE(clips.get("../Shot")) << "a clip name reached outside the sounds folder";
  }
  ASSERT_EQ(said.size(), 3u) << "each bad clip must be said exactly once";
  EXPECT_NE(said[0].find((dir_ / "Missing.wav").string()), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("missing"), std::string::npos) << said[0];
  EXPECT_NE(said[1].find((dir_ / "Broken.wav").string()), std::string::npos) << said[1];
  EXPECT_NE(said[1].find("no RIFF/WAVE header"), std::string::npos) << said[1];
  EXPECT_NE(said[2].find("../Shot"), std::string::npos) << said[2];
}

// ------------------------------------------------------------------------------------------------
// Mixer

std::shared_ptr<const ClipSamples> constant(float value, long frames, int rate = 48000) {
  // With the same value in every sample, the output level shows the gain directly, wherever in the
  // clip the voice is.
  return std::make_shared<const ClipSamples>(ClipSamples{rate, 1, std::vector<float>(static_cast<size_t>(frames), value)});
}

// The output is interleaved stereo: out[0] is the left side of the first frame and out[1] its
// right.
std::vector<float> render(Mixer& m, size_t frames) {
  std::vector<float> out(frames * 2);
  m.render(out.data(), frames);
  return out;
}

// Stereo frames rendered until the mixer falls silent (at most `limit`).
size_t framesUntilSilent(Mixer& m, size_t limit) {
  // Renders one frame at a time, because a larger buffer would hide where inside it the voice
  // ended. A result equal to `limit` can mean that the voice was still alive.
  size_t n = 0;
  for (; n < limit && m.voiceCount(); n += 1) render(m, 1);
  return n;
}

TEST(MixerTest, AClipLastsItsLengthScaledByPitchAndSampleRate) {
  struct Case {
    const char* what;
    int clipRate;
    float pitch;
    size_t expected;
  };
  // Expected frames are 480 / pitch * 48000 / clipRate: pitch 2 gives 240, and a 24 kHz clip has
  // each sample stretched over two output frames, giving 960.
  const Case cases[] = {{"same rate", 48000, 1, 480}, {"pitch 2", 48000, 2, 240}, {"pitch 0.5", 48000, 0.5f, 960},
                        {"24 kHz clip", 24000, 1, 960}};
  for (const Case& c : cases) {
    Mixer m(48000);
    ASSERT_NE(m.start(constant(0.5f, 480, c.clipRate), {.pitch = c.pitch}), 0u);
    // The limit of 5000 lies far above the longest case, so a voice that does not end fails here
    // instead of hanging the test. Two frames of slack allow for rounding at the clip's end.
    EXPECT_NEAR(static_cast<double>(framesUntilSilent(m, 5000)), static_cast<double>(c.expected), 2.0) << c.what;
  }
}

TEST(MixerTest, GainLoopPauseStopAndClamping) {
  Mixer m(48000);
  // 250 frames of a 100-frame clip cross the loop point twice, at 100 and 200. The check covers
  // the first frame too, so a new voice has to begin at its full gain, without a ramp up from
  // zero.
  VoiceId v = m.start(constant(0.5f, 100), {.gain = 0.5f, .loop = true});
  std::vector<float> out = render(m, 250);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::abs(s - 0.25f) < 1e-6f; }))
      << "a looping clip at half gain must give 0.25 on both sides throughout";
  EXPECT_TRUE(m.playing(v));

  // The settings are a whole new value, not a change to the old one: a field left out here takes
  // its default, which is why gain and loop are repeated.
  m.set(v, {.gain = 0.5f, .loop = true, .paused = true});
  out = render(m, 64);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; })) << "a paused voice sounds";
  EXPECT_TRUE(m.playing(v)) << "pausing ended the voice";

  // This clip does not loop, but its 1000 frames outlast the few short buffers rendered below, so
  // it is still sounding once the first voice is stopped.
  m.start(constant(0.8f, 1000), {});
  m.set(v, {.gain = 1, .loop = true});
  render(m, 16);  // the gain change ramps over one buffer
  out = render(m, 16);
  EXPECT_GT(out[0], 0.9f) << "0.8 + 0.5 together came out quieter than one of them";
  EXPECT_LT(out[0], 1.0f) << "0.8 + 0.5 must stay within full scale";

  m.stop(v);
  EXPECT_FALSE(m.playing(v));
  out = render(m, 16);
  EXPECT_NEAR(out[0], 0.8f, 0.002f) << "a lone 0.8 must pass nearly unchanged";
  // The offset is in seconds: 100 frames at 48 kHz last about 0.002 s, so 10.0 lies far beyond
  // them. The id 0 stands for no voice.
  EXPECT_EQ(m.start(constant(0.5f, 100), {}, 10.0), 0u) << "a start past the end of the clip made a voice";
  EXPECT_EQ(m.start(nullptr, {}), 0u);

  Mixer still(48000);
  // At pitch 0 the position does not advance, so the voice neither ends nor may repeat its current
  // sample into the output.
  VoiceId held = still.start(constant(0.5f, 100), {.pitch = 0});
  out = render(still, 64);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }))
      << "a clip at pitch 0 hums one sample as a constant offset";
  EXPECT_TRUE(still.playing(held));
}

// ------------------------------------------------------------------------------------------------
// World sources through the mixer

using hunt::testing::ClickAndLeave;

// Runs a test world, the sync and a mixer together without a sound device, so a test can read as
// numbers what a player would hear.
class WorldSoundTest : public ClipFolder {
 protected:
  void SetUp() override {
    ClipFolder::SetUp();
    add("Tone", std::vector<std::int16_t>(4800, 16384));  // 0.1 s at 0.5
    std::vector<std::int16_t> ramp(48000);
    // Sample i has the value i, so the output level tells the position in the clip: 0.25 means
    // about frame 8192. The cap keeps values past 32767 from wrapping to negative.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(std::min<size_t>(i, 32767));
    add("Ramp", ramp);
    add("Click", std::vector<std::int16_t>(9600, 8192));  // 0.2 s at 0.25
    clipBank = std::make_unique<ClipBank>(bank());
  }
  // One frame of the world, then what the mixer makes of it (two buffers, so gain ramps are over).
  std::vector<float> frame() {
    // The world moves first, so that the sync sees this frame's changes before anything is
    // rendered. A call uses up 512 mixer frames, about 10.7 ms of sound, and returns the second
    // half.
    t.frames(1);
    sound.sync(*t.world, mixer, *clipBank);
    render(mixer, 256);
    return render(mixer, 256);
  }
  AudioSource& source(const char* path) { return t.component<AudioSource>(path); }

  hunt::testing::TestWorld t;
  // The same rate as the clips that add() writes by default, so at pitch 1 one clip sample becomes
  // one output frame.
  Mixer mixer{48000};
  std::unique_ptr<ClipBank> clipBank;
  WorldSound sound;
};

TEST_F(WorldSoundTest, ASourcesClipFollowsItsVolumeMuteEnabledAndStop) {
  t.addScene("Main", R"({"objects": [{"name": "Music", "components": [
      {"type": "AudioSource", "fields": {"clip": {"name": "Tone", "length": 0.1}, "loop": true}}]}]})");
  ASSERT_TRUE(t.start());
  AudioSource& music = source("Music");
  struct Step {
    const char* what;
    std::function<void()> change;
    float heard;
  };
  // The steps build on each other: the volume of 0.5 set in the second one stays, so unmuting
  // gives 0.25 and not 0.5. Destroying must come last, because `music` refers to the component
  // that goes with its object.
  const Step steps[] = {
      {"playing on awake", [] {}, 0.5f},
      {"at half volume", [&] { music.volume = 0.5f; }, 0.25f},
      {"muted", [&] { music.mute = true; }, 0},
      {"unmuted", [&] { music.mute = false; }, 0.25f},
      {"disabled", [&] { music.setEnabled(false); }, 0},
      {"enabled again", [&] { music.setEnabled(true); }, 0.25f},
      {"object inactive", [&] { music.object().setActive(false); }, 0},
      {"object active again", [&] { music.object().setActive(true); }, 0.25f},
      {"stopped", [&] { music.stop(); }, 0},
      {"played again", [&] { music.play(); }, 0.25f},
      {"destroyed", [&] { t.world->destroy(music.object()); }, 0},
  };
  for (const Step& s : steps) {
    s.change();
    std::vector<float> out = frame();
    EXPECT_NEAR(out[0], s.heard, 1e-4) << "music " << s.what;
    EXPECT_NEAR(out[out.size() - 1], s.heard, 1e-4) << "music " << s.what << " (looped past its 0.1 s?)";
  }
  // Silence alone could also come from a voice held at zero gain, so the count shows that the
  // voice itself is gone.
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(WorldSoundTest, EveryPlayStartsTheClipAgainFromItsBeginning) {
  t.addScene("Main", R"({"objects": [{"name": "Rifle", "components": [
      {"type": "AudioSource", "fields": {"clip": {"name": "Ramp", "length": 1}, "playOnAwake": false}}]}]})");
  ASSERT_TRUE(t.start());
  source("Rifle").play();
  // 20 calls play 20 * 512 = 10240 frames, which puts the ramp near 0.31, well above the 0.1 asked
  // for below.
  for (int i = 0; i < 20; ++i) frame();
  std::vector<float> late = render(mixer, 1);
  source("Rifle").play();  // the next shot
  // frame() would not do here: it drops its first 256 frames, and the ramp would already stand at
  // 256 / 32768 = 0.0078, over the 0.005 allowed. That limit leaves room for about 163 clip
  // frames.
  t.frames(1);
  sound.sync(*t.world, mixer, *clipBank);
  std::vector<float> restarted = render(mixer, 1);
  EXPECT_GT(late[0], 0.1f) << "the first shot should be well into its clip";
  EXPECT_LT(restarted[0], 0.005f) << "a second shot went on from where the first one was, or started a frame "
                                      "into its clip and lost its crack";
}

TEST_F(WorldSoundTest, AClickHeardAfterItsSceneIsGoneAndMissingClipsAreSilent) {
  // Registered before the world starts, since the Menu scene names this component type.
  t.registry.add<ClickAndLeave>("ClickAndLeave");
  t.addScene("Menu", R"({"objects": [{"name": "Launcher", "components": [
      {"type": "AudioSource", "fields": {"playOnAwake": false}}, {"type": "ClickAndLeave"}]}]})");
  t.addScene("Hunt", R"({"objects": [{"name": "Birds", "components": [
      {"type": "AudioSource", "fields": {"clip": {"name": "NoSuchClip", "length": 1}}}]}]})");
  ASSERT_TRUE(t.start());
  sound.sync(*t.world, mixer, *clipBank);  // before the first frame, as the window does
  frame();
  std::vector<float> out = frame();
  // Makes sure that the scene with the clicking source has been replaced, otherwise the level
  // below would not show that the click outlives it.
  ASSERT_EQ(t.world->sceneName(), "Hunt");
  EXPECT_NEAR(out[0], 0.125f, 1e-4) << "the click (0.25 at volume scale 0.5) of a level button went unheard";
  // Another 20 * 512 = 10240 frames exceed the click's 9600, so it must have run out.
  for (int i = 0; i < 20; ++i) out = frame();
  EXPECT_EQ(out[0], 0.0f) << "the click went on past its end";
  EXPECT_EQ(said.size(), 1u) << "a missing clip must be said once, not every frame";
}

TEST_F(WorldSoundTest, APositionalSourceIsPannedByDirectionAndQuieterWithDistance) {
  struct Case {
    const char* what;
    Vec3 position;
    // 0 is flat and 1 fully positional. Loudness and panning are blended separately and then
    // multiplied: at 0.5 and 10 units away the loudness is halfway between 1 and 0.5, so 0.5 *
    // 0.75 = 0.375 on the near side, and the far side keeps 0.6 of that, 0.225.
    float blend;
    float left, right;
  };
  // A 0.5 tone; the listener at the origin looks along +z, so -x is its left. Full loudness within 5
  // units, then 5 / distance; the far side keeps a fifth.
  const Case cases[] = {
      {"flat, off to the left", {-10, 0, 0}, 0, 0.5f, 0.5f},
      {"to the left", {-10, 0, 0}, 1, 0.25f, 0.05f},
      {"to the right", {10, 0, 0}, 1, 0.05f, 0.25f},
      {"ahead, within full loudness", {0, 0, 4}, 1, 0.5f, 0.5f},
      {"ahead, 20 away", {0, 0, 20}, 1, 0.125f, 0.125f},
      {"beyond its reach", {0, 0, 500}, 1, 0, 0},
      {"half blended, to the left", {-10, 0, 0}, 0.5f, 0.375f, 0.225f},
  };
  t.addScene("Main", R"({"objects": [
      {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Call", "components": [{"type": "AudioSource", "fields":
        {"clip": {"name": "Tone", "length": 0.1}, "loop": true, "minDistance": 5, "maxDistance": 400}}]}]})");
  ASSERT_TRUE(t.start());
  AudioSource& call = source("Call");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The source is moved while it plays, so a sync has to update a running voice and not just set
    // its gains at the start.
    call.transform().setPosition(c.position);
    call.spatialBlend = c.blend;
    std::vector<float> out = frame();
    EXPECT_NEAR(out[0], c.left, 1e-3) << "left";
    EXPECT_NEAR(out[1], c.right, 1e-3) << "right";
  }
}

}  // namespace
}  // namespace hunt::desktop
