#pragma once

#include <QString>
#include <QStringList>

/// The floor module's own short texts in one language. Each getter holds its text in
/// Portuguese, Japanese, English and Tagalog (l10n/data/dadi.json, keys "dadi.<getter>") and
/// picks the one for the language the object was made with by `kPick`: the language's own
/// text, for "zh", "vi" and "es" the English text through the extra-language dictionary, for
/// any other code the Portuguese one. The application's `S` stays the lookup by key; floor
/// screens are each handed one `DadiS` when they open. Immutable and cheap to copy; any thread.
class DadiS final {
public:
    explicit DadiS(QString lang);

    [[nodiscard]] const QString &lang() const { return m_lang; }
    /// The text of a floor key ("dadi.retry") by the pick rule.
    [[nodiscard]] QString pick(const QString &key) const;
    /// Every floor key, in getter order.
    [[nodiscard]] static QStringList keys();

#define K_DADI_TEXT(name) [[nodiscard]] QString name() const;
#include "dadi/model/dadi_texts.inc"
#undef K_DADI_TEXT

private:
    QString m_lang;
};

/// `jp` for a Japanese floor text object, `other` for every other language.
[[nodiscard]] QString dadiJpOr(const DadiS &texts, const QString &jp, const QString &other);
/// `jp` for a Japanese floor text object, `en` for the languages the floor texts give in
/// English ("en", "zh", "vi", "es"), `pt` for the others.
[[nodiscard]] QString dadiJpEnOr(const DadiS &texts, const QString &jp, const QString &en,
                                 const QString &pt);
