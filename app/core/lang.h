#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

/// The seven interface languages and their helpers. A language is always named by one of the
/// codes "pt", "jp", "en", "tl", "zh", "vi", "es" ("jp", not "ja", is the program's own code for
/// Japanese). Stateless; any thread.
class KLang final {
public:
    KLang() = delete;

    /// The seven codes, base languages first.
    [[nodiscard]] static const QStringList &codes();
    /// True for one of the seven codes.
    [[nodiscard]] static bool isKnown(const QString &code);
    /// True for the languages whose texts are partly derived: "tl", "zh", "vi", "es".
    [[nodiscard]] static bool isExtra(const QString &code);
    /// "pt", "jp" and "en" unchanged; every other code gives "en".
    /// The ISO form of a code: "ja" for the program's "jp", every other code unchanged.
    [[nodiscard]] static QString isoCode(const QString &code);
    /// The program's form of a code: "jp" for the ISO "ja", every other code unchanged.
    [[nodiscard]] static QString ownCode(const QString &code);
    [[nodiscard]] static QString baseCode(const QString &code);
    /// The program's code for an ISO language or locale name ("ja-JP" → "jp", "fil_PH" → "tl"),
    /// or nothing for a language the program does not speak.
    [[nodiscard]] static std::optional<QString> fromIso(const QString &text);
    /// The locale that formats numbers and dates for a code (English for unknown codes).
    [[nodiscard]] static QLocale locale(const QString &code);
    /// The localised name of the cases module.
    [[nodiscard]] static QString casesName(const QString &code);
};
