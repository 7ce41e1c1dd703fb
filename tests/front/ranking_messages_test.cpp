/*
 * Checks which language the ranking messages appear in and what they say. The language is worked
 * out from three locale strings passed as arguments, so the process environment is not touched,
 * and the texts are compared word for word. The last test brings the texts into a run, where a
 * load that can neither read nor save must log both of them in the language the run carries.
 */
#include "front/ranking_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "front/ranking.h"
#include "front/ranking_fixture.h"

namespace voq::front {
namespace {

using testing::RankingRig;

// A null pointer stands for a variable that is not set, as distinct from one set to an empty
// string.
struct LocaleCase {
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  Language expected;
};

// LC_ALL goes before LC_MESSAGES, and that before LANG. The search stops at the first one holding
// text, even if that is only "C": with Japanese in the other two, LC_ALL "C" still gives English.
TEST(LanguageFromLocale, TheFirstVariableSetAndNotEmptyDecides) {
  constexpr Language kEn = Language::English;
  constexpr Language kJa = Language::Japanese;
  const std::vector<LocaleCase> cases = {
      {nullptr, nullptr, nullptr, kEn},
      {"", "", "", kEn},
      {nullptr, nullptr, "ja_JP.UTF-8", kJa},
      {nullptr, nullptr, "ja", kJa},
      {nullptr, nullptr, "ja_JP.eucJP", kJa},  // installed or not, the name says Japanese
      {nullptr, nullptr, "en_US.UTF-8", kEn},
      {nullptr, nullptr, "C", kEn},
      {nullptr, nullptr, "C.UTF-8", kEn},
      {nullptr, nullptr, "POSIX", kEn},
      {nullptr, nullptr, "JA_JP", kEn},  // locale names are case-sensitive
      {nullptr, nullptr, "de_DE.UTF-8@euro", kEn},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", kJa},
      {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", kEn},
      {"", "ja_JP.UTF-8", "en_US.UTF-8", kJa},  // an empty LC_ALL counts as unset
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", kEn},
      {"ja_JP.UTF-8", "C", "C", kJa},
      {nullptr, "", "ja_JP.UTF-8", kJa},
  };
  for (const LocaleCase& c : cases) {
    // A std::string must not be built from a null pointer, so an unset variable gets its own word;
    // the quotes make an empty one visible.
    auto show = [](const char* v) {
      return v == nullptr ? std::string("unset") : '"' + std::string(v) + '"';
    };
    EXPECT_EQ(LanguageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
        << "LC_ALL " << show(c.lcAll) << ", LC_MESSAGES " << show(c.lcMessages) << ", LANG "
        << show(c.lang);
  }
}

TEST(RankingMessageText, EachMessageInEachLanguage) {
  EXPECT_EQ(RankingMessageText(RankingMessage::LoadFailed, Language::English),
            "The score data file could not be read.\nHigh scores and other data are reset.");
  EXPECT_EQ(RankingMessageText(RankingMessage::SaveFailed, Language::English),
            "The score data could not be written.");
  EXPECT_EQ(RankingMessageText(RankingMessage::LoadFailed, Language::Japanese),
            "スコアデータファイル処理中にエラーが発生しました\nハイスコアデータ等は初期化されます");
  EXPECT_EQ(RankingMessageText(RankingMessage::SaveFailed, Language::Japanese),
            "スコアデータの書き込みに失敗しました");
  // UTF-8 as the message box expects it: ス is U+30B9.
  EXPECT_EQ(RankingMessageText(RankingMessage::SaveFailed, Language::Japanese).substr(0, 3),
            "\xE3\x82\xB9");
}

TEST(LoadRanking, ShowsItsMessagesInTheRunsLanguage) {
  RankingRig<> rig;
  // Set before the load, because both messages are logged within that one call: the failed read
  // first, then the refused start-up save.
  rig.run->language = Language::Japanese;
  std::filesystem::create_directory(rig.file);  // cannot be read, cannot be saved over
  LoadRanking(*rig.run);
  EXPECT_EQ(rig.platform.log,
            (std::vector<std::string>{
                "message " +
                    std::string(RankingMessageText(RankingMessage::LoadFailed, Language::Japanese)),
                "message " + std::string(RankingMessageText(RankingMessage::SaveFailed,
                                                            Language::Japanese))}));
}

}  // namespace
}  // namespace voq::front
