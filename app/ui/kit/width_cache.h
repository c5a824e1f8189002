#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

/// What a painted list measures per row (a height, a laid-out card) at one width: each row is
/// made once and kept until the width changes or the row is forgotten. The rows follow the
/// model's: `reset` when it takes new rows, `resize` when it appends. UI thread.
template <typename T>
class KWidthCache {
public:
    /// Every row forgotten, `count` rows now; the width is kept.
    void reset(int count) { m_rows.assign(std::size_t(count), std::nullopt); }
    /// `count` rows now; the ones kept so far stay.
    void resize(int count) { m_rows.resize(std::size_t(count)); }
    /// Row `index` is made again the next time it is asked for.
    void forget(int index)
    {
        if (index >= 0 && std::size_t(index) < m_rows.size())
            m_rows[std::size_t(index)].reset();
    }
    /// Every row is made again (the text scale changed).
    void forgetAll()
    {
        for (std::optional<T> &row : m_rows)
            row.reset();
    }

    /// Row `index` at `width`, made by `make()` the first time. Asking at another width than the
    /// last forgets every row first.
    template <typename Make>
    const T &at(int index, int width, Make &&make) const
    {
        if (width != m_width) {
            for (std::optional<T> &row : m_rows)
                row.reset();
            m_width = width;
        }
        std::optional<T> &row = m_rows[std::size_t(index)];
        if (!row) {
            row.emplace(std::forward<Make>(make)());
            ++m_made;
        }
        return *row;
    }

    /// Row `index` at `width`: the kept one, or `make()`'s, kept only when `width` is the one
    /// the rows were measured at (a paint at another width leaves the measured rows alone).
    template <typename Make>
    T value(int index, int width, Make &&make) const
    {
        if (width != m_width || index < 0 || std::size_t(index) >= m_rows.size())
            return std::forward<Make>(make)();
        return at(index, width, std::forward<Make>(make));
    }

    /// Rows made so far (the benchmarks check that a new page measures only its rows).
    [[nodiscard]] int made() const { return m_made; }

private:
    mutable std::vector<std::optional<T>> m_rows;
    mutable int m_width = -1;
    mutable int m_made = 0;
};
