#include "test_support.h"

#include "l10n/text_tables.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

/// Every text key the program's sources name: the literal keys of the lookups (`S::t`, `S::f`,
/// `S::tIn`, `S::fIn`, `KKitStyle::tr`), and any other literal that is a key of the tables in
/// some language (keys kept in the screens' own tables and handed to a lookup later).
struct UsedKey {
    QString key;
    QString file;
};

QList<UsedKey> usedKeys(const QDir &sources, const KTextTables &tables)
{
    // A lookup's name, then its key as a literal (plain, QStringLiteral, QLatin1String or u"").
    static const QRegularExpression lookup(
        QStringLiteral("(?:S::(?:t|f)\\(\\s*|S::(?:tIn|fIn)\\([^,()]+,\\s*|KKitStyle::tr\\(\\s*)"
                       "(?:QStringLiteral\\(|QLatin1String\\(|u)?\"([^\"\\\\]+)\""));
    static const QRegularExpression literal(QStringLiteral("\"([a-z][a-z0-9_]*)\""));
    QSet<QString> known;
    for (const QString &lang : {QStringLiteral("pt"), QStringLiteral("jp"), QStringLiteral("en")}) {
        const QHash<QString, QString> &all = tables.resolved(lang);
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (tables.handText(lang, it.key()))
                known.insert(it.key());
        }
    }
    QList<UsedKey> used;
    QDirIterator it(sources.path(), {"*.cpp", "*.h", "*.inc"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString name = sources.relativeFilePath(path);
        for (auto m = lookup.globalMatch(text); m.hasNext();) {
            // A literal ending in "_" is the prefix of keys made at run time.
            const QString key = m.next().captured(1);
            if (!key.endsWith(QLatin1Char('_')))
                used.append({key, name});
        }
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            const QString key = m.next().captured(1);
            if (known.contains(key))
                used.append({key, name});
        }
    }
    return used;
}

} // namespace

/// Every text key used in app/ exists in the base languages' tables (pt, jp, en), so no screen
/// ever shows a bare key.
class TestTextKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKeyUsedInTheProgramHasItsBaseTexts()
    {
        const QDir sources(kSourceDir() + QStringLiteral("/app"));
        QVERIFY(sources.exists(QStringLiteral("l10n/s.h")));
        const KTextTables &tables = KTextTables::shared();
        const QList<UsedKey> used = usedKeys(sources, tables);
        QVERIFY(used.size() > 50); // the scan found the program's lookups
        QStringList missing;
        for (const UsedKey &use : used) {
            for (const char *lang : {"pt", "jp", "en"}) {
                if (!tables.handText(QString::fromLatin1(lang), use.key))
                    missing << QStringLiteral("%1 (%2) in %3").arg(use.key, lang, use.file);
            }
        }
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
    }
};

QTEST_GUILESS_MAIN(TestTextKeys)
#include "tst_text_keys.moc"
