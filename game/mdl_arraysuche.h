#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class WordList;

// The two binary searches over the sorted word array. liste must be in ascending order under
// plain byte comparison (character codes, case-sensitive, no locale rules).
//
// Missing bounds are the lowest and highest index of liste; bounds outside the list are
// narrowed to it. An empty range (von > bis) gives -1. Both searches return the FIRST matching
// index within von..bis: on a hit they step back over earlier entries that match too.

// First index in von..bis whose entry begins with text (an entry shorter than text never
// does), or -1.
std::int32_t anfang_suchen(const WordList& liste, std::string_view text,
                           std::optional<std::int32_t> von = {},
                           std::optional<std::int32_t> bis = {});

// First index in von..bis whose entry equals text, or -1.
std::int32_t wort_suchen(const WordList& liste, std::string_view text,
                         std::optional<std::int32_t> von = {},
                         std::optional<std::int32_t> bis = {});
