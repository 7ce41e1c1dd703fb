// Little helpers for building binary files in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voq::assetgen {

using Bytes = std::vector<uint8_t>;

void PutLe16(Bytes& out, uint32_t v);
void PutLe32(Bytes& out, uint32_t v);
void PutBe32(Bytes& out, uint32_t v);
void PutText(Bytes& out, std::string_view text);

// Writes bytes to a file; false on any failure.
bool WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace voq::assetgen
