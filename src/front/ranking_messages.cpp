#include "front/ranking_messages.h"

#include <array>

namespace voq::front {

namespace {

constexpr size_t kMessages = 2;
constexpr size_t kLanguages = 2;

// Rows by RankingMessage, columns by Language. The Japanese texts are the
// game's originals: "An error occurred while processing the score data file"
// / "High scores and the like are reset", and "Writing the score data failed".
constexpr std::array<std::array<std::string_view, kLanguages>, kMessages> kTexts = {{
    {"The score data file could not be read.\nHigh scores and other data are reset.",
     "スコアデータファイル処理中にエラーが発生しました\n"
     "ハイスコアデータ等は初期化されます"},
    {"The score data could not be written.", "スコアデータの書き込みに失敗しました"},
}};

// Message boxes and terminals take UTF-8: a compiler reading this file in
// another encoding would hand them mojibake, so the build stops instead.
static_assert(kTexts[1][1].substr(0, 3) == "\xE3\x82\xB9", "this file must be compiled as UTF-8");

bool IsSet(const char* value) {
  return value != nullptr && value[0] != '\0';
}

}  // namespace

Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* chosen = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : lang;
  if (!IsSet(chosen)) return Language::English;
  return std::string_view(chosen).starts_with("ja") ? Language::Japanese : Language::English;
}

std::string_view RankingMessageText(RankingMessage message, Language language) {
  return kTexts[static_cast<size_t>(message)][static_cast<size_t>(language)];
}

}  // namespace voq::front
