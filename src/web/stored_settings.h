// The player's settings as the page keeps them: the settings file's own
// "key = value" text, held in the browser's storage and read here line by
// line with the game's own rules for each value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace voq::web {

// The settings in text over the defaults; each line that cannot be used adds
// a warning ("voq: settings:LINE: ..."). Blank lines, comments (# or ;) and
// section headers are skipped.
settings::Settings ParseStoredSettings(std::string_view text, std::vector<std::string>& warnings);

}  // namespace voq::web
