#pragma once

#include <QHash>
#include <QString>

/// A small text table of its own, apart from the shared tables of `S`: a resource JSON file
/// {"<column>": {"<key>": "<text>", …}, …} whose columns are languages. A screen that picks its
/// column by its own rule (and shows a missing key as the key itself) reads it through here.
/// Loaded once per path and never released; read-only afterwards, so any thread.
class KLangTable final {
public:
    /// The table of a resource path (":/…"), loaded on first use; empty when the file is
    /// missing or unreadable.
    [[nodiscard]] static const KLangTable &of(const QString &path);

    /// The text of `key` in `column`, or the key itself when that column lacks it.
    [[nodiscard]] QString text(const QString &column, const QString &key) const;
    [[nodiscard]] bool isEmpty() const { return m_columns.isEmpty(); }

private:
    QHash<QString, QHash<QString, QString>> m_columns;
};
