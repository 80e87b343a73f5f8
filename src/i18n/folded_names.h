#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// ASCII case folding and a small hash index over a constant table of named entries
// (character references, encoding names): entries are bucketed by the sum of their
// folded characters and keep table order within a bucket.
inline char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

inline std::size_t FoldedSum(std::u16string_view name) {
  std::size_t sum = 0;
  for (char16_t c : name) sum += FoldAscii(c);
  return sum;
}

template <std::size_t Buckets, typename Table>
std::array<std::vector<uint16_t>, Buckets> BuildFoldedIndex(const Table& table) {
  std::array<std::vector<uint16_t>, Buckets> index;
  for (std::size_t i = 0; i < std::size(table); ++i)
    index[FoldedSum(table[i].name) % Buckets].push_back(static_cast<uint16_t>(i));
  return index;
}
