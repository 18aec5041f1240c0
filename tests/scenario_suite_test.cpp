// The scenario suite (tests/scenarios/*.scn) in the headless machine: each
// run ends as its file says, with the rows and files it expects. DOSBox
// plays the same files (tests/e2e/dos_scenarios.sh) and must show the very
// screens the headless machine showed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/headless/scenario.h"
#include "support/scenario_file.h"

namespace {

std::vector<std::string> ScenarioPaths() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(SCENARIO_DIR))
    if (entry.path().extension() == ".scn") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

class ScenarioSuite : public testing::TestWithParam<std::string> {};

TEST_P(ScenarioSuite, EndsWithTheExpectedScreensAndFiles) {
  scenario_file::ScenarioFile scenario = scenario_file::Load(GetParam());
  headless::Scenario drive;
  headless::RunResult result = scenario_file::Play(scenario, drive);
  for (const std::string& problem : scenario_file::Check(scenario, result, drive))
    ADD_FAILURE() << problem;
  EXPECT_EQ(result.open_handles, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ScenarioSuite, testing::ValuesIn(ScenarioPaths()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           std::string name = std::filesystem::path(param.param).stem().string();
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
