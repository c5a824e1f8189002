#pragma once

// The mail kit's own texts and language codes.

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>
#include <utility>

namespace velmail {

/// The kit's language class (not the program's `KLang`): folds language tags onto the kit's
/// seven codes "ja", "pt", "en", "fil", "zh", "vi", "es". Pure; any thread.
class Lang final {
public:
    Lang() = delete;

    /// The seven codes in the kit's order.
    [[nodiscard]] static const QList<QString> &codes();
    /// "tl" and "fil…" → "fil", "jp" and "ja…" → "ja", "pt…" → "pt", "zh…" → "zh", else the part
    /// before "-"/"_" when it is a kit code; nothing otherwise (and for an empty code).
    [[nodiscard]] static std::optional<QString> normalize(const QString &code);
    /// "ja", "pt" and "en" as they are; every other code "en".
    [[nodiscard]] static QString saasCode(const QString &code);
    /// The kit code of the device's language ("en" when none matches).
    [[nodiscard]] static QString device();
    /// The kit code of a locale: its language folded, "en" when it is none of the seven.
    [[nodiscard]] static QString codeOf(const QLocale &locale);
};

/// The kit's text lookup for one language: the main, app, free, machine-translation and kit
/// tables (data/*.json), then English, then the key itself; "{name}" placeholders filled in
/// order. Immutable value; UI thread (the tables load once, on first use).
class L final {
public:
    /// The table of a kit code or any tag `Lang::normalize` folds ("jp", "pt-BR", "tl" …);
    /// anything else is English.
    explicit L(const QString &code);
    /// The table of the program's current interface language (the kit follows the app).
    [[nodiscard]] static L app();

    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] QString t(const QString &key,
                            const QList<std::pair<QString, QString>> &params = {}) const;
    /// Language names for pickers, in the kit's order.
    [[nodiscard]] static const QList<std::pair<QString, QString>> &names();

private:
    QString m_code;
};

} // namespace velmail
