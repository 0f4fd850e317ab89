#include "game/mdl_arraysuche.h"

#include <algorithm>

#include "game/word_list.h"

namespace {

// Floor division by two, also for a negative difference (an empty range).
std::int64_t halfDown(std::int64_t n) {
    return n >= 0 ? n / 2 : -((-n + 1) / 2);
}

std::string_view head(std::string_view entry, std::size_t length) {
    return entry.substr(0, std::min(length, entry.size()));
}

// Both searches share the walk and differ only in what part of an entry they compare.
template <typename Key>
std::int32_t search(const WordList& liste, std::string_view text, std::int64_t von,
                    std::int64_t bis, Key key) {
    const std::int64_t mitte = von + halfDown(bis - von);
    if (mitte < von || mitte > bis)
        return -1;
    const std::string_view kopf = key(liste[static_cast<std::int32_t>(mitte)]);
    if (kopf == text) {
        std::int64_t first = mitte;
        while (first > von && key(liste[static_cast<std::int32_t>(first - 1)]) == text) --first;
        return static_cast<std::int32_t>(first);
    }
    if (kopf > text)
        return search(liste, text, von, mitte - 1, key);
    return search(liste, text, mitte + 1, bis, key);
}

template <typename Key>
std::int32_t searchIn(const WordList& liste, std::string_view text, std::optional<std::int32_t> von,
                      std::optional<std::int32_t> bis, Key key) {
    // Bounds outside the list would read entries that do not exist; keep them inside.
    const std::int64_t low = std::max<std::int64_t>(von.value_or(0), 0);
    const std::int64_t high =
        std::min<std::int64_t>(bis.value_or(liste.size() - 1), liste.size() - 1);
    return search(liste, text, low, high, key);
}

}  // namespace

std::int32_t anfang_suchen(const WordList& liste, std::string_view text,
                           std::optional<std::int32_t> von, std::optional<std::int32_t> bis) {
    return searchIn(liste, text, von, bis,
                    [n = text.size()](std::string_view entry) { return head(entry, n); });
}

std::int32_t wort_suchen(const WordList& liste, std::string_view text,
                         std::optional<std::int32_t> von, std::optional<std::int32_t> bis) {
    return searchIn(liste, text, von, bis, [](std::string_view entry) { return entry; });
}
