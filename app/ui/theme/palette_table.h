#pragma once

#include <QStringView>

#include <cstddef>
#include <string_view>
#include <type_traits>

/// One row of a named palette table: a category's word as the server writes it (a file kind, a
/// role, a leave kind) and what that category looks like (a colour, a tone, an icon and colour).
template <typename Look>
struct KPaletteRow {
    std::u16string_view word;
    Look look;
};

/// The look of `word` in `table` (the first row with that word), else `fallback`. Categories
/// are data: an area keeps its table beside its palette and asks through this one helper,
/// where status words (success, warning, …) read through a tone map instead. Pure.
template <typename Look, std::size_t N>
[[nodiscard]] Look kPaletteOf(const KPaletteRow<Look> (&table)[N], QStringView word,
                              std::type_identity_t<Look> fallback)
{
    for (const KPaletteRow<Look> &row : table) {
        if (QStringView(row.word.data(), qsizetype(row.word.size())) == word)
            return row.look;
    }
    return fallback;
}
