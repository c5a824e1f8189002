#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

/// The interface text lookup in the current language.
///
/// `S::t("common_search")` gives the key's text in the current language, falling back as the
/// texts are derived (extra languages: per-key text, English, Portuguese; other languages:
/// Portuguese); a key found nowhere shows as itself. The current language starts as "pt"; the
/// composition root keeps it equal to the session's language through `setLang`. A code
/// outside the seven shows the Portuguese texts.
///
/// Static and cheap: one hash lookup per call. `t`, `f` and `lang` may be called from any
/// thread; `setLang` belongs to the UI thread.
class S final {
public:
    /// Placeholder values in the order they are filled: name → value (its text form is used).
    using Values = QList<std::pair<QString, QVariant>>;

    S() = delete;

    [[nodiscard]] static QString t(const QString &key);
    /// `t(key)` with every "{name}" replaced by its value, entry after entry; placeholders
    /// without a value stay as they are.
    [[nodiscard]] static QString f(const QString &key, const Values &values);
    /// The same lookups for a given language instead of the current one.
    [[nodiscard]] static QString tIn(const QString &lang, const QString &key);
    [[nodiscard]] static QString fIn(const QString &lang, const QString &key, const Values &values);
    /// Fills the placeholders of a text as `f` does.
    [[nodiscard]] static QString fill(QString text, const Values &values);

    static void setLang(const QString &code);
    [[nodiscard]] static QString lang();
};

/// One text out of a map of language code to text: the language's own text when it is not
/// empty; for an extra language the English text through the phrase dictionary; then the
/// Portuguese text (even when empty), the English one, the Japanese one, or "".
[[nodiscard]] QString kPick(const QHash<QString, QString> &texts, const QString &lang);
