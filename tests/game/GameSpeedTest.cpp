// The speed control: its multiples, and a level that plays the same at 1x and 20x because a
// faster speed runs more whole frames, never longer ones.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/GameSpeed.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace vessar::test {
namespace {

class GameSpeedTest : public ::testing::Test {
 protected:
  void TearDown() override { GameSpeed::Set(1); }
  platform::Engine engine;  // the speed is its game context's
};

TEST_F(GameSpeedTest, CyclesThroughTheFiveSpeedsAndRefusesOthers) {
  const int order[] = {2, 5, 10, 20, 1, 2};
  for (int expected : order) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(GameSpeed::Next(), expected);
  }
  EXPECT_EQ(GameSpeed::Label(), "2\u00d7");
  const int refused[] = {0, -1, 3, 21, 100};
  for (int m : refused) {
    SCOPED_TRACE(m);
    platform::LogCapture log;
    EXPECT_FALSE(GameSpeed::Set(m));
    EXPECT_EQ(GameSpeed::multiple(), 2);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "is not a speed"));
  }
  EXPECT_TRUE(GameSpeed::Set(20));
  EXPECT_EQ(GameSpeed::Label(), "20\u00d7");
}

#if defined(VESSAR_SIM) && defined(VESSAR_ASSETS)

std::string RunReport(const std::string& speed) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                    ("vessar-speed-" + speed + "-" + std::to_string(::getpid()) + ".json");
  const std::string command = std::string("'") + VESSAR_SIM + "' --scene Vessar_Demo_FixedPath --seconds 90 --assets '" +
                              VESSAR_ASSETS + "' --report json --speed " + speed + " >'" + out.string() + "'";
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
  std::ifstream in(out);
  std::ostringstream text;
  text << in.rdbuf();
  std::filesystem::remove(out);
  return text.str();
}

// Every event of the report (waves, kills, resources, their game times) and its summary agree.
TEST_F(GameSpeedTest, LevelPlaysTheSameAtEverySpeed) {
  const std::string normal = RunReport("1");
  ASSERT_NE(normal.find("\"wavesStarted\""), std::string::npos);
  for (const char* speed : {"2", "20"}) {
    SCOPED_TRACE(speed);
    EXPECT_EQ(RunReport(speed), normal);
  }
}

#endif

}  // namespace
}  // namespace vessar::test
