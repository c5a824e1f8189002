#pragma once

#include "kits/login/velmar_login_providers.h"

#include <QHash>
#include <QString>

class QWidget;

/// The login kit's texts for one language (Portuguese, Japanese, English or Tagalog; every
/// other language reads English): provider names and button titles, separator and badge,
/// forgot-password link and the outcomes of a social sign-in. Immutable; the four tables are
/// process-wide constants.
class VelmarLoginTexts final {
public:
    /// The texts for the language of the widget's locale; English without a widget.
    [[nodiscard]] static const VelmarLoginTexts &of(const QWidget *view);
    /// "pt", "ja"/"jp", "fil"/"tl" (any case) pick their tables; every other code, "pt-br"
    /// included, gives English.
    [[nodiscard]] static const VelmarLoginTexts &forLanguage(const QString &code);

    /// The text under a key of the table ("" for an unknown key).
    [[nodiscard]] QString text(const QString &key) const { return m_texts.value(key); }
    [[nodiscard]] QString label(VelmarLoginProvider provider) const;
    [[nodiscard]] QString title(VelmarLoginProvider provider) const;
    /// The separator text above the sign-in buttons.
    [[nodiscard]] QString orLabel() const { return text(QStringLiteral("or")); }
    [[nodiscard]] QString soon() const { return text(QStringLiteral("soon")); }
    [[nodiscard]] QString soonTitle() const { return text(QStringLiteral("soon_title")); }
    [[nodiscard]] QString forgot() const { return text(QStringLiteral("forgot")); }
    /// The message for a sign-in outcome code; the generic failure for unknown codes.
    [[nodiscard]] QString error(const QString &code) const;

    [[nodiscard]] const QHash<QString, QString> &texts() const { return m_texts; }

private:
    explicit VelmarLoginTexts(QHash<QString, QString> texts) : m_texts(std::move(texts)) {}
    static const VelmarLoginTexts &table(const QString &language);

    QHash<QString, QString> m_texts;
};
