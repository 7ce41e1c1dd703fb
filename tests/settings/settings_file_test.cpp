// The settings file held to the ranking file's rules: what it reads, what it
// warns about, and that it never overwrites or hangs on what is the player's.
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "settings/setting_table.h"
#include "support/temp_directory.h"

namespace voq::settings {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps \r\n as it is, so line endings are compared too. A file that cannot be opened
// gives an empty string.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next step reads it.
void Put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Accepts only 0x20 to 0x7E, so a tab, an escape or a byte above ASCII in a warning fails.
bool AllPrintable(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        return false;
      }
    }
  }
  return true;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  Settings Read(std::vector<std::string>& warnings, bool& writable) {
    return ReadSettingsFile(path_.string(), warnings, &writable);
  }

  // Volume changes in play, as the window reports them.
  void ChangeVolume(const Settings& stored, bool writable, std::initializer_list<int32_t> volumes) {
    // One keeper takes the whole list, so what it remembers between changes is tested as well,
    // such as having already told of a refusal.
    SettingsKeeper keeper(path_.string(), stored, writable);
    Settings now = stored;
    for (const int32_t volume : volumes) {
      now.Volume.Effects = volume;
      keeper.Keep(now, SettingBit("volume"));
    }
  }

  // The order matters: members are initialised as declared, and each path is built from the one
  // before it.
  voq::testing::TempDirectory temp_;
  const fs::path dir_{temp_.Path()};
  const fs::path path_{dir_ / "voq.ini"};
};

TEST_F(SettingsFileTest, AChangeRewritesOnlyItsLineAndKeepsEverythingElseOfThePlayers) {
  const std::string before =
      "; mine, by hand\r\n"
      "volume = 4 ; quiet\r\n"
      "this line is not a setting\n"
      "colour = blue\n"
      "scale = 2\n"
      "  3\n"
      "[video]\n"
      "vsync = on\n";
  Put(path_, before);
  std::vector<std::string> warnings;
  bool writable = false;
  Settings stored = Read(warnings, writable);
  ASSERT_TRUE(writable);
  EXPECT_EQ(stored.Volume.Effects, 4);
  EXPECT_EQ(stored.Scale, 3);  // a continuation line is the value inih reads last
  ChangeVolume(stored, writable, {7});
  // The volume line is written anew, so its "; quiet" goes but its \r\n stays. Scale was not in
  // the mask, and its two lines are untouched.
  EXPECT_EQ(Slurp(path_),
            "; mine, by hand\r\n"
            "volume = 7\r\n"
            "this line is not a setting\n"
            "colour = blue\n"
            "scale = 2\n"
            "  3\n"
            "[video]\n"
            "vsync = on\n");
  // A setting the file lacks goes after the last one it has, outside [video].
  SettingsKeeper keeper(path_.string(), ReadSettingsFile(path_.string(), warnings));
  Settings now = keeper.Stored();
  now.Scale = 5;
  now.Volume.Muted = true;
  keeper.Keep(now, SettingBit("scale") | SettingBit("mute"));
  // The new scale replaces both the old line and its continuation, since a "  3" left behind would
  // be read last and win. Mute goes in above [video], because a key below the header would belong
  // to that section.
  EXPECT_EQ(Slurp(path_),
            "; mine, by hand\r\n"
            "volume = 7\r\n"
            "this line is not a setting\n"
            "colour = blue\n"
            "scale = 5\n"
            "mute = true\n"
            "[video]\n"
            "vsync = on\n");
}

TEST_F(SettingsFileTest, EachKindOfProblemWarnsOnceWithItsLineThenACount) {
  std::string text = std::string(450, '#') + "\n" + "volume = 3\n";
  text += std::string(200, ';') + " scale = 1\n";  // cut by the line limit: no scale 1
  // Raw escape and bell bytes, which a terminal would act on; the warning must spell them out as
  // \x1b and \x07.
  text += "\x1b]0;owned\x07 = 2\n";
  for (int i = 0; i < 10000; ++i)
    text += "k = 1\n";
  text += "volume = 99\nvolume = x\n";
  Put(path_, text);
  std::vector<std::string> warnings;
  bool writable = false;
  const Settings s = Read(warnings, writable);
  EXPECT_TRUE(writable);
  EXPECT_EQ(s.Volume.Effects, 3);
  EXPECT_EQ(s.Scale, 0);
  const std::string p = path_.string();
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "voq: " + p + ":1: longer than 198 characters; ignored",
                          "voq: " + p + ": 1 more like line 1",
                          "voq: " + p +
                              ":4: '\\x1b]0;owned\\x07' is not a setting (scale, fullscreen, "
                              "volume, music-volume, mute, focus-pause, scaling, swap-buttons, "
                              "pad-speed)",
                          "voq: " + p + ": 10000 more like line 4",
                          "voq: " + p + ":10005: volume: expects an integer from 0 to 10, got '99'",
                          "voq: " + p + ": 1 more like line 10005",
                      }))
      << ::testing::PrintToString(warnings);
}

TEST_F(SettingsFileTest, BinaryBytesGiveBoundedPrintableWarnings) {
  std::string junk;
  // A fixed start value gives the same junk on each run. The unsigned arithmetic wraps by
  // definition, and the top byte is taken because the low bits of such a generator repeat quickly.
  uint32_t x = 12345;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1103515245u + 12345u;
    junk.push_back(static_cast<char>(x >> 24));
  }
  Put(path_, junk);
  std::vector<std::string> warnings;
  bool writable = false;
  Read(warnings, writable);
  // The limit is a small constant, however much junk the file holds.
  EXPECT_LE(warnings.size(), 8u);
  EXPECT_TRUE(AllPrintable(warnings)) << ::testing::PrintToString(warnings);
}

// A file at mode 000 as a player without rights sees it: root reads any
// file, so the refusal to open is what the test gives it there instead.
class DeniedOpen : public base::PlayerFileCalls {
 protected:
  int OpenForReading(const std::string& path) override {
    if (::geteuid() != 0) return PlayerFileCalls::OpenForReading(path);
    // Sets errno and returns -1 as a failed open() does.
    errno = EACCES;
    return -1;
  }
};

// What stands at the file's name, and what a read and a change must do with it.
struct FileKind {
  const char* name;
  std::function<void(const fs::path& path, const fs::path& dir)> make;
  bool readable;      // read (in whole or in part) and written
  bool writtenAfter;  // a change lands in the file
  bool denied = false;
};

class SettingsFileKinds : public SettingsFileTest,
                          public ::testing::WithParamInterface<FileKind> {};

TEST_P(SettingsFileKinds, AreNeverHungOnAndNeverReplacedWhenNotRead) {
  const FileKind& kind = GetParam();
  kind.make(path_, dir_);
  // symlink_status looks at the link itself, where status would report the file behind it.
  const auto statusBefore = fs::symlink_status(path_).type();
  // Only regular files are read here, directly or through a link: opening the fifo would block
  // without a writer, and the device never ends.
  const std::string bytesBefore = fs::is_regular_file(path_) ? Slurp(path_) : std::string();
  std::vector<std::string> warnings;
  // Starts as the opposite of the expected answer, so a read that never sets it fails the check.
  bool writable = !kind.readable;
  base::PlayerFileCalls plain;
  DeniedOpen denied;
  const Settings stored =
      ReadSettingsFile(path_.string(), warnings, &writable, kind.denied ? denied : plain);
  EXPECT_EQ(writable, kind.readable);
  EXPECT_TRUE(AllPrintable(warnings));
  ::testing::internal::CaptureStderr();
  // The keeper is not given the DeniedOpen object, so as root only the false writable flag can
  // hold it back from the mode000 file.
  ChangeVolume(stored, writable, {7, 6});  // a refusal is told once
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fs::symlink_status(path_).type(), statusBefore);  // a link stays a link
  if (kind.writtenAfter) {
    EXPECT_TRUE(told.empty()) << told;
    // 6 is the later of the two changes, so the second write must have landed as well.
    EXPECT_NE(Slurp(path_).find("volume = 6\n"), std::string::npos);
  } else {
    // Two changes were refused, yet one line is expected.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    if (!bytesBefore.empty()) {
      EXPECT_EQ(Slurp(path_), bytesBefore);
    }
  }
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

const FileKind kFileKinds[] = {
    {"regular", [](const fs::path& p, const fs::path&) { Put(p, "scale = 2\n"); }, true, true},
    {"mode000",
     [](const fs::path& p, const fs::path&) {
       // Written before the rights are taken away, since afterwards an ordinary user could not
       // open it.
       Put(p, "volume = 2\nscale = 1\n");
       fs::permissions(p, fs::perms::none);
     },
     false, false, true},  // as root, through DeniedOpen
    {"fifo", [](const fs::path& p, const fs::path&) { ::mkfifo(p.c_str(), 0600); }, false, false},
    {"device", [](const fs::path& p, const fs::path&) { fs::create_symlink("/dev/zero", p); },
     false, false},
    {"symlink",
     [](const fs::path& p, const fs::path& d) {
       fs::create_directories(d / "dotfiles");
       Put(d / "dotfiles" / "voq.ini", "# kept\nvolume = 3\n");
       // A relative target is resolved from the link's own directory, so this leads to the file
       // just made.
       fs::create_symlink("dotfiles/voq.ini", p);
     },
     true, true},
    {"dangling",
     [](const fs::path& p, const fs::path& d) { fs::create_symlink(d / "gone.ini", p); }, true,
     true},
    {"directory", [](const fs::path& p, const fs::path&) { fs::create_directories(p); }, false,
     false},
    {"oversized",
     [](const fs::path& p, const fs::path&) {
       // The setting comes after 71680 empty lines. The file counts as unread, so a change may not
       // replace it and lose that setting.
       Put(p, std::string(70 * 1024, '\n') + "scale = 2\n");
     },
     false, false},
    {"binary",
     [](const fs::path& p, const fs::path&) {
       // The length is given because the text holds a zero byte, at which a plain literal would
       // end after 4 of its 8 bytes. The literal is split because the E would otherwise be read as
       // another hex digit.
       Put(p, std::string("\x7f"
                          "ELF\0\n\xff=",
                          8));
     },
     true, true},
    {"overlong",
     [](const fs::path& p, const fs::path&) { Put(p, std::string(5000, 'x') + "\nvolume = 1\n"); },
     true, true},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SettingsFileKinds, ::testing::ValuesIn(kFileKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Two windows open at once, each changing its own setting: the file is read
// again before each write, so neither change undoes the other.
TEST_F(SettingsFileTest, TwoInstancesKeepEachOthersChanges) {
  Put(path_, "# mine\nvolume = 4\nscale = 2\n");
  std::vector<std::string> warnings;
  const Settings stored = ReadSettingsFile(path_.string(), warnings);
  SettingsKeeper first(path_.string(), stored);
  SettingsKeeper second(path_.string(), stored);
  Settings louder = stored;
  louder.Volume.Effects = 9;
  first.Keep(louder, SettingBit("volume"));
  Settings larger = stored;
  larger.Scale = 3;
  // The second keeper's settings still say volume 4, but its mask names only scale, so the 9
  // written by the first stays in the file.
  second.Keep(larger, SettingBit("scale"));
  EXPECT_EQ(Slurp(path_), "# mine\nvolume = 9\nscale = 3\n");
}

// Renaming the new file over the old one fails: the old one is as it was.
class FailingRename : public base::PlayerFileCalls {
 protected:
  int RenameFile(const std::string&, const std::string&) override {
    // The expected message below ends in the system's text for this error.
    errno = EIO;
    return -1;
  }
};

TEST_F(SettingsFileTest, AFailedRenameLeavesTheOldFileAndNoTemporaryFile) {
  Put(path_, "volume = 2\n");
  FailingRename calls;
  Settings s;
  s.Volume.Effects = 9;
  std::string error;
  EXPECT_FALSE(WriteSettingsFile(path_.string(), s, error, kAllSettings, calls));
  EXPECT_EQ(error, "voq: " + path_.string() + ": cannot be written: Input/output error");
  EXPECT_EQ(Slurp(path_), "volume = 2\n");
  // One entry means that voq.ini is alone in the directory, whatever name a temporary file might
  // have had.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace voq::settings
