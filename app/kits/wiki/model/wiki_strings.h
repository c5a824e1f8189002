#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

/// The languages of the wiki's own texts, in table order; also those the wiki is shown in when
/// the device language decides.
[[nodiscard]] const QStringList &wikiUiLanguages();

/// The help wiki's interface texts in one of `wikiUiLanguages`, with "{name}" placeholders.
/// A view makes one for `VelmarWiki::resolveLanguage()` whenever it draws. Value; any thread.
class WikiStrings final {
public:
    using Values = QList<std::pair<QString, QString>>;

    /// The normalised language when the table has it, else Japanese.
    explicit WikiStrings(const QString &lang = {});

    [[nodiscard]] const QString &lang() const { return m_lang; }
    /// The text of `key` (the Japanese one when the language lacks it, the key itself when
    /// both do), with every "{name}" of `values` replaced, in order.
    [[nodiscard]] QString t(const QString &key, const Values &values = {}) const;
    /// The label of a tab: `t("tab_" + name)`.
    [[nodiscard]] QString tab(const QString &name) const;

private:
    QString m_lang;
};
