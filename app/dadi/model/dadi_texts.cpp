#include "dadi/model/dadi_texts.h"

#include "l10n/s.h"
#include "l10n/text_tables.h"

#include <QHash>

DadiS::DadiS(QString lang) : m_lang(std::move(lang)) {}

QString DadiS::pick(const QString &key) const
{
    const KTextTables &tables = KTextTables::shared();
    QHash<QString, QString> texts;
    for (const char *code : {"pt", "jp", "en", "tl"}) {
        const QString lang = QString::fromLatin1(code);
        if (std::optional<QString> text = tables.handText(lang, key))
            texts.insert(lang, *text);
    }
    return kPick(texts, m_lang);
}

QStringList DadiS::keys()
{
    return {
#define K_DADI_TEXT(name) QStringLiteral("dadi." #name),
#include "dadi/model/dadi_texts.inc"
#undef K_DADI_TEXT
    };
}

#define K_DADI_TEXT(name)                                                                          \
    QString DadiS::name() const                                                                    \
    {                                                                                              \
        return pick(QStringLiteral("dadi." #name));                                                \
    }
#include "dadi/model/dadi_texts.inc"
#undef K_DADI_TEXT

QString dadiJpOr(const DadiS &texts, const QString &jp, const QString &other)
{
    return texts.lang() == QLatin1String("jp") ? jp : other;
}

QString dadiJpEnOr(const DadiS &texts, const QString &jp, const QString &en, const QString &pt)
{
    static const QStringList english = {QStringLiteral("en"), QStringLiteral("zh"),
                                        QStringLiteral("vi"), QStringLiteral("es")};
    if (texts.lang() == QLatin1String("jp"))
        return jp;
    return english.contains(texts.lang()) ? en : pt;
}
