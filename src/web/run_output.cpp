#include "web/run_output.h"

#include <fstream>
#include <iterator>
#include <string>

#include "web/page_bridge.h"

namespace voq::web {

void FinishRun(const settings::CommandLine& options, int status) {
  std::string dump;
  if (status == 0 && !options.DumpPath.empty()) {
    std::ifstream in(options.DumpPath, std::ios::binary);
    dump.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The error lines went to stderr, which the page collects.
  FinishPage(status != 0, dump, {});
}

void FailRun(std::string_view line) {
  FinishPage(true, {}, std::string(line) + "\n");
}

}  // namespace voq::web
