#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// One interface language as the language kit names it: the code exactly as the caller gave
/// it, the language's own name, a short label for compact buttons and the key of its drawn
/// flag ("" when it has none). Immutable value.
struct VelmarLanguage {
    QString code;
    QString nativeName;
    QString shortLabel;
    QString flag;

    friend bool operator==(const VelmarLanguage &, const VelmarLanguage &) = default;
};

/// The catalogue entry for a code in either spelling ("jp", "ja", "pt-BR" …). A code the
/// catalogue does not know is named by itself, upper-cased, with no flag. Never fails.
[[nodiscard]] VelmarLanguage velmarLanguage(const QString &code);
/// `velmarLanguage` of each code, in the same order.
[[nodiscard]] QList<VelmarLanguage> velmarLanguages(const QStringList &codes);
/// The supported interface language (ISO spelling: "ja", "pt", "en", "fil", "zh", "vi", "es")
/// for a device language tag; "en" when none matches.
[[nodiscard]] QString velmarDeviceLanguage(const QString &tag);
