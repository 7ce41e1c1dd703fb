// The player's language: of the messages the game may have to show.
#pragma once

#include <cstdint>

namespace voq::base {

enum class Language : uint8_t { English, Japanese };

}  // namespace voq::base
