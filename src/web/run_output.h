// What the page shows when a run ends: the state dump as the native --dump
// file holds it, or the lines the native program would print for a failure.
#pragma once

#include <string_view>

#include "settings/command_line.h"

namespace voq::web {

// Where the page's script asks for the dump to go (page.js passes it as --dump).
inline constexpr std::string_view kPageDumpPath = "/page-dump.jsonl";

// Hands the run's end to the page: status 0 shows the dump, any other the
// error lines the run printed.
void FinishRun(const settings::CommandLine& options, int status);

// A run that never started: the one line to show.
void FailRun(std::string_view line);

}  // namespace voq::web
