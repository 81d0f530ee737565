// Clip files (recorded and synthesised), their lengths and faults, and sound sources headless.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace vessar::platform {
namespace {

// Writes a silent 16-bit PCM file. The numbers are copied as they lie in memory, which matches the
// format's little-endian order only on a little-endian machine.
void WriteWav(const std::filesystem::path& path, int sampleRate, int channels, int frames) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes for each sample of each channel: 33075 stereo frames make 132300 bytes.
  const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
  out.write("RIFF", 4);
  u32(36 + 8 + data + 12);
  out.write("WAVE", 4);
  out.write("LIST", 4);  // a chunk to skip before the format
  u32(4);
  out.write("INFO", 4);
  out.write("fmt ", 4);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(sampleRate));
  // Bytes per second, from which a length can be worked out: at 22050 Hz stereo this is 88200, and
  // 132300 / 88200 = 1.5 s.
  u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(data);
  for (std::uint32_t i = 0; i < data; ++i) out.put(0);
}

// Points the process-wide resource root at a temporary folder and restores it afterwards. The clip
// cache is emptied at both ends, so a clip read by one test is not handed to the next.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test process: ctest runs the tests of this suite side by side.
    dir_ = std::filesystem::temp_directory_path() / ("vessar-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Sounds");
    previousRoot_ = Resources::Root();
    Resources::SetRoot(dir_.string());
    AudioClip::ClearCache();
  }
  void TearDown() override {
    Resources::ClearMemoryFiles();
    Resources::SetRoot(previousRoot_);
    AudioClip::ClearCache();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::string previousRoot_;
  LogCapture log;
};

TEST_F(AudioTest, ClipLengthsComeFromTheFileTheSynthOrTheAuthor) {
  WriteWav(dir_ / "Sounds/Boom.wav", 22050, 2, 33075);  // 1.5 s of stereo
  // The content is no sound at all, so the clip can load only because its file states the length
  // 95.5 itself.
  std::ofstream(dir_ / "Sounds/Theme.ogg") << "not a wav";
  struct Case {
    const char* name;
    const char* file;
    float length;
  };
  const Case cases[] = {
      {"Audio/Boom", R"({"sound": "Sounds/Boom.wav"})", 1.5f},
      {"Audio/Theme", R"({"sound": "Sounds/Theme.ogg", "length": 95.5})", 95.5f},
      {"Audio/Click", R"({"synth": {"wave": "Square", "frequency": 880, "duration": 0.08}})", 0.08f},
      {"Audio/Sweep", R"({"synth": {"wave": "Saw", "frequency": 200, "endFrequency": 800, "duration": 0.6}})", 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Resources::SetMemoryFile(c.name, c.file);
    const AudioClip* clip = AudioClip::Load(c.name);
    ASSERT_NE(clip, nullptr) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_NEAR(clip->length, c.length, 1e-5f);
    EXPECT_EQ(AudioClip::Load(c.name), clip) << "read once and kept";
  }
}

TEST_F(AudioTest, ABrokenClipFileIsAFaultNamingItsField) {
  // The same unreadable sound as in the test above, but here a clip names it without a length,
  // which makes it a fault.
  std::ofstream(dir_ / "Sounds/Theme.ogg") << "not a wav";
  struct Case {
    const char* file;
    const char* fault;
  };
  const Case cases[] = {
      {R"({})", ": a clip names a \"sound\" file or describes a \"synth\""},
      {R"({"sound": "Sounds/Theme.ogg"})", "/sound: cannot read the length of 'Sounds/Theme.ogg'"},
      {R"({"sound": "../secret.wav"})", "/sound: "},
      {R"({"sound": "Sounds/A.wav", "synth": {}})", "not both"},
      {R"({"synth": {"duration": 0}})", "/synth/duration: the sound's duration is above 0 seconds"},
      {R"({"synth": {"wave": "Hum"}})", "/synth/wave: unknown value 'Hum'"},
      {R"({"sound": "Sounds/A.wav", "length": -1})", "/length: a clip's length is above 0 seconds"},
      {R"({"volume": 1})", "/volume: unknown field 'volume' of a clip"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case gets a name of its own, so no earlier result kept under that name can stand in for
    // reading the file.
    const std::string name = "Audio/Bad" + std::to_string(i++);
    Resources::SetMemoryFile(name, c.file);
    // Cleared for each case; otherwise a line left by an earlier one could satisfy the check.
    log.Clear();
    EXPECT_EQ(AudioClip::Load(name), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault)) << (log.lines().empty() ? "" : log.lines()[0].text);
  }
}

TEST_F(AudioTest, SynthesisedSoundsAreTheSameEveryTimeAndFollowTheirEnvelope) {
  SynthSound s;
  s.wave = Waveform::Noise;
  s.duration = 0.1f;
  s.attack = 0.01f;
  s.release = 0.02f;
  const std::vector<float> a = s.Render(8000);
  // 0.1 s at 8000 samples per second.
  EXPECT_EQ(a.size(), 800u);
  // The wave is noise, so equal renders show that it does not depend on a source whose state moves
  // on between calls.
  EXPECT_EQ(a, s.Render(8000));
  for (float v : a) EXPECT_LE(std::abs(v), s.volume + 1e-6f);
  EXPECT_FLOAT_EQ(s.Envelope(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(s.Envelope(0.01f), s.volume);
  // The release takes the last 0.02 s, from 0.08 to 0.1, so 0.09 is halfway through it and half
  // the sustain level is left.
  EXPECT_NEAR(s.Envelope(0.09f), s.volume * s.sustain * 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(s.Envelope(0.1f), 0.0f);
}

TEST_F(AudioTest, ASourcePlaysForItsClipsLengthInRealTime) {
  Resources::SetMemoryFile("Audio/Beep", R"({"synth": {"duration": 0.5}})");
  Engine engine;
  SceneObject* o = engine.CreateObject("Speaker");
  auto* source = o->Add<AudioSource>();
  source->clip.path = "Audio/Beep";
  source->volume = 0.5f;
  engine.audio().listenerVolume = 0.5f;
  // The source's own 0.5 times the listener's 0.5; once the listener is ignored, only the source's
  // 0.5 remains.
  EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.25f);
  source->ignoreListenerVolume = true;
  EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.5f);

  engine.time().timeScale = 0.0f;  // a paused game does not hold its sounds
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  engine.RunFor(0.4);
  EXPECT_TRUE(source->isPlaying());
  // 0.4 s and 0.2 s together pass the clip's 0.5 s, so the sound must have ended by itself.
  engine.RunFor(0.2);
  EXPECT_FALSE(source->isPlaying());

  source->loop = true;
  source->Play();
  // Four times the clip's length, so only looping can keep it playing.
  engine.RunFor(2.0);
  EXPECT_TRUE(source->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(source->isPlaying()) << "deactivating stops it";

  source->clip.path = "Audio/Missing";
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "clip 'Audio/Missing' cannot be played"));
}

}  // namespace
}  // namespace vessar::platform
