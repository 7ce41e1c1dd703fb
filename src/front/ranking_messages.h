// The two things the ranking file may have to tell the player, in the
// player's language.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/language.h"

namespace voq::front {

using base::Language;

// The language of the messages, chosen as gettext chooses it: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty (null means unset)
// decides, Japanese when it starts with "ja", else English. Only the strings
// count, not whether such a locale is installed.
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

enum class RankingMessage : uint8_t { LoadFailed, SaveFailed };

// UTF-8 text; a message of two lines has one '\n' between them.
std::string_view RankingMessageText(RankingMessage message, Language language);

}  // namespace voq::front
