/*
 * Builds each path by joining a fixed name to a folder that user_dirs derives from the environment
 * alone, so a returned path may name something that does not exist yet.
 */
#include "files/player_files.h"

#include "front/ranking_store.h"

namespace voq::files {

RankingLocation LocateRankingFile(const std::string& given, const EnvironmentLookup& env) {
  if (!given.empty()) return {given, {}, {}};
  const std::string folder = FindUserDataDir(env);
  if (folder.empty()) return {front::kRankingFileName, {}, {}};
  // With HOME=/home/p and XDG_DATA_HOME unset, Folder is /home/p/.local/share/voq, while
  // CarryOverPath is the bare file name, resolved against the working directory.
  return {folder + "/" + front::kRankingFileName, front::kRankingFileName, folder};
}

std::string LocateScreenshotFolder(const EnvironmentLookup& env) {
  const std::string folder = FindUserDataDir(env);
  return folder.empty() ? std::string(".") : folder + "/" + kScreenshotFolder;
}

std::string LocateKeptReplaysFolder(const EnvironmentLookup& env) {
  const std::string folder = FindUserDataDir(env);
  return folder.empty() ? std::string() : folder + "/" + kKeptReplaysFolder;
}

std::string LocateSettingsFile(const EnvironmentLookup& env) {
  const std::string folder = FindUserConfigDir(env);
  return folder.empty() ? std::string() : folder + "/" + kSettingsFileName;
}

}  // namespace voq::files
