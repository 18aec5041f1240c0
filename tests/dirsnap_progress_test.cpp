// DIRSNAP's progress line on a terminal: the count and the directory being
// listed, cut to the terminal's row with the directory's end kept.
#include <gtest/gtest.h>

#include "programs/dirsnap_host_report.h"

namespace {

TEST(DirsnapProgress, FitsItsWidthKeepingTheDirectorysEnd) {
  EXPECT_EQ(dirsnap_host::ProgressLine(3, "C:\\DOS", 79), "dirsnap: 3 directories, now C:\\DOS");
  std::string deep = "C:\\" + std::string(60, 'A') + "\\LAST";
  std::string line = dirsnap_host::ProgressLine(1234, deep, 79);
  EXPECT_EQ(line.size(), 79u);
  EXPECT_EQ(line.substr(0, 37), "dirsnap: 1234 directories, now ...AAA");
  EXPECT_EQ(line.substr(line.size() - 5), "\\LAST");
  EXPECT_EQ(dirsnap_host::ProgressLine(5, "C:\\X", 10), "dirsnap: 5");
}

}  // namespace
