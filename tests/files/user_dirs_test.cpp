#include "files/user_dirs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

#include "support/temp_directory.h"

namespace voq::files {
namespace {

using Environment = std::map<std::string, std::string>;

EnvironmentLookup LookUpIn(const Environment& environment) {
  return [&environment](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  };
}

struct FolderCase {
  const char* name;
  Environment environment;
  std::string data;
  std::string config;
};

TEST(UserDirs, FollowTheXdgVariablesAndFallBackToHome) {
  const FolderCase cases[] = {
      {"variables set",
       {{"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}},
       "/d/voq",
       "/c/voq"},
      {"variables unset", {{"HOME", "/home/p"}}, "/home/p/.local/share/voq", "/home/p/.config/voq"},
      {"home with a trailing slash",
       {{"HOME", "/home/p/"}},
       "/home/p/.local/share/voq",
       "/home/p/.config/voq"},
      {"variables empty",
       {{"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}},
       "/h/.local/share/voq",
       "/h/.config/voq"},
      {"variables relative",
       {{"XDG_DATA_HOME", "d"}, {"XDG_CONFIG_HOME", "./c"}, {"HOME", "/h"}},
       "/h/.local/share/voq",
       "/h/.config/voq"},
      {"no home at all", {}, "", ""},
      {"relative home", {{"HOME", "h"}}, "", ""},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindUserDataDir(LookUpIn(c.environment)), c.data);
    EXPECT_EQ(FindUserConfigDir(LookUpIn(c.environment)), c.config);
  }
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

TEST(UserDirs, MakeCreatesMissingFoldersPrivateAndLeavesExistingOnesAlone) {
  testing::TempDirectory temp;
  ::chmod(temp.Path().c_str(), 0755);
  const std::string dir = temp.Path() + "/share/voq";
  std::string error;
  ASSERT_TRUE(MakeUserDir(dir, error)) << error;
  EXPECT_TRUE(S_ISDIR(ModeOf(dir)));
  EXPECT_EQ(ModeOf(dir) & 0777, 0700u);
  EXPECT_EQ(ModeOf(temp.Path() + "/share") & 0777, 0700u);
  EXPECT_EQ(ModeOf(temp.Path()) & 0777, 0755u);
  EXPECT_TRUE(MakeUserDir(dir, error)) << error;
  EXPECT_TRUE(MakeUserDir(dir + "/", error)) << error;
}

TEST(UserDirs, MakeReportsWhatStandsInTheWay) {
  testing::TempDirectory temp;
  const std::string file = temp.Path() + "/file";
  std::ofstream(file) << "x";
  std::string error;
  EXPECT_FALSE(MakeUserDir(file, error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(MakeUserDir(file + "/voq", error));
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
  EXPECT_FALSE(MakeUserDir("", error));
}

}  // namespace
}  // namespace voq::files
