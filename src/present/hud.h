// The status lines over the top of the playfield during play.
#pragma once

namespace voq {
struct Run;
}

namespace voq::present {

void DrawHud(Run& run);

}  // namespace voq::present
