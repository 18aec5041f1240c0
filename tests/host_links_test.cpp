// Host links in a drive's folder: one that stays inside the folder is
// followed like the directory it names; one that leads out of it reaches
// nothing, for every service, so no DOS name reaches outside its drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/headless/scenario.h"
#include "machine/machine.h"

namespace {

namespace fs = std::filesystem;

struct Seen {
  bool inside_opened = false;
  bool outside_opened = false;
  bool inside_created = false;
  bool outside_created = false;
  bool outside_entered = false;
  bool outside_found = false;
  std::vector<std::string> root_listed;  // the names that find first gives in the root
} seen;

TEST(HostLinks, ALinkOutOfTheDriveReachesNothing) {
  headless::Scenario drive;
  drive.WriteFile("GAMES/DOOM.EXE", "doom");
  const std::string outside = drive.Root() + "-outside";
  fs::create_directories(outside);
  std::string secret = outside + "/SECRET.TXT";
  {
    std::FILE* file = std::fopen(secret.c_str(), "w");
    std::fputs("secret", file);
    std::fclose(file);
  }
  fs::create_directory_symlink(outside, drive.HostPath("OUT"));
  fs::create_symlink(secret, drive.HostPath("SECRET.TXT"));
  fs::create_directory_symlink("GAMES", drive.HostPath("IN"));
  fs::create_directory_symlink(drive.HostPath("GAMES"), drive.HostPath("ABS"));
  seen = {};
  drive.Run(+[] {
    machine::Handle handle;
    // A link inside, relative or absolute.
    for (const char* name : {"\\IN\\DOOM.EXE", "\\ABS\\DOOM.EXE"}) {
      seen.inside_opened = machine::OpenFile(name, &handle);
      if (!seen.inside_opened) break;
      machine::CloseFile(handle);
    }
    seen.outside_opened = machine::OpenFile("\\OUT\\SECRET.TXT", &handle) ||
                          machine::OpenFile("\\SECRET.TXT", &handle);
    seen.inside_created = machine::CreateFile("\\ABS\\NEW.TXT", &handle);
    if (seen.inside_created) machine::CloseFile(handle);
    seen.outside_created = machine::CreateFile("\\OUT\\NEW.TXT", &handle) ||
                           machine::CreateFile("\\SECRET.TXT", &handle);
    seen.outside_entered = machine::ChangeDirectory("\\OUT");
    machine::FindData found;
    seen.outside_found = machine::FindFirst("\\OUT\\*.*", 0, &found);
    constexpr uint8_t kAll =
        machine::AttributeDirectory | machine::AttributeHidden | machine::AttributeSystem;
    for (bool more = machine::FindFirst("\\*.*", kAll, &found); more;
         more = machine::FindNext(&found))
      seen.root_listed.push_back(found.name);
    machine::Exit(0);
  });
  EXPECT_TRUE(seen.inside_opened);
  EXPECT_FALSE(seen.outside_opened);
  EXPECT_TRUE(seen.inside_created);
  EXPECT_TRUE(fs::exists(drive.HostPath("GAMES/NEW.TXT")));
  EXPECT_FALSE(seen.outside_created);
  EXPECT_FALSE(seen.outside_entered);
  EXPECT_FALSE(seen.outside_found);
  // Nor does a search show what lies outside, not even its size and date.
  std::sort(seen.root_listed.begin(), seen.root_listed.end());
  EXPECT_EQ(seen.root_listed, (std::vector<std::string>{"ABS", "GAMES", "IN"}));
  EXPECT_FALSE(fs::exists(outside + "/NEW.TXT"));
  std::FILE* file = std::fopen(secret.c_str(), "r");
  char text[16] = {};
  std::fgets(text, sizeof text, file);
  std::fclose(file);
  EXPECT_STREQ(text, "secret");
  fs::remove_all(outside);
}

}  // namespace
