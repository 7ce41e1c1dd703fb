#include "files/player_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace voq::files {
namespace {

TEST(PlayerFiles, TheRankingFileLivesInTheDataFolderUnlessTheCommandLineNamesOne) {
  struct Case {
    const char* name;
    std::string given;
    std::map<std::string, std::string> environment;
    RankingLocation expected;
  };
  const Case cases[] = {
      {"--ranking keeps its meaning",
       "scores/r.dat",
       {{"XDG_DATA_HOME", "/d"}},
       {"scores/r.dat", "", ""}},
      {"the data folder",
       "",
       {{"XDG_DATA_HOME", "/d"}},
       {"/d/voq/voqropsc.dat", "voqropsc.dat", "/d/voq"}},
      {"the home's data folder",
       "",
       {{"HOME", "/h"}},
       {"/h/.local/share/voq/voqropsc.dat", "voqropsc.dat", "/h/.local/share/voq"}},
      {"no home at all", "", {}, {"voqropsc.dat", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto env = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    const RankingLocation found = LocateRankingFile(c.given, env);
    EXPECT_EQ(found.Path, c.expected.Path);
    EXPECT_EQ(found.CarryOverPath, c.expected.CarryOverPath);
    EXPECT_EQ(found.Folder, c.expected.Folder);
  }
  const auto home = [](const char* name) -> const char* {
    return std::string_view(name) == "HOME" ? "/h" : nullptr;
  };
  EXPECT_EQ(LocateScreenshotFolder(home), "/h/.local/share/voq/screenshots");
  EXPECT_EQ(LocateScreenshotFolder([](const char*) -> const char* { return nullptr; }), ".");
  EXPECT_EQ(LocateSettingsFile(home), "/h/.config/voq/voq.ini");
  EXPECT_EQ(LocateSettingsFile([](const char*) -> const char* { return nullptr; }), "");
}

}  // namespace
}  // namespace voq::files
