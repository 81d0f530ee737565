#pragma once
// vessar-sim run as a user runs it, for the tests that read its exit status and what it prints:
// its standard output and error go to files of the running test's own (tests may run at once).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vessar::test {

struct SimRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

#ifdef VESSAR_SIM
// `arguments` is the command line as a shell reads it.
inline SimRun RunSim(const std::string& arguments) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string tag = std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::filesystem::path out = dir / ("vessar-sim-" + tag + ".out");
  const std::filesystem::path err = dir / ("vessar-sim-" + tag + ".err");
  const std::string command = std::string("'") + VESSAR_SIM + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
  SimRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}
#endif

}  // namespace vessar::test
