#pragma once

#include <QHash>
#include <QString>

#include <optional>

/// A small text table of a view or a kit that keeps its own words apart from `S`: language
/// code → key → text, read once from a JSON resource shaped {"texts": {code: {key: text}}}.
/// Each caller picks the codes it uses and its own fallback. Immutable after loading; any
/// thread.
class KLangTable final {
public:
    /// Reads the resource; a missing or malformed file gives an empty table (logged).
    explicit KLangTable(const QString &resourcePath);

    /// The key's text in `code`, when the table has that language and key.
    [[nodiscard]] std::optional<QString> find(const QString &code, const QString &key) const;
    [[nodiscard]] bool hasLanguage(const QString &code) const { return m_texts.contains(code); }

private:
    QHash<QString, QHash<QString, QString>> m_texts;
};
