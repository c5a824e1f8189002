/*
 * Reads one resource file into two nested tables on first use and answers each lookup from them
 * with its own chain of fallbacks. The overloads without a language pass the current one on. When
 * the file cannot be read both tables stay empty, so `scanReadyText` gives "" and `hidScanText`
 * gives the key.
 */
#include "l10n/scan_texts.h"

#include "core/json.h"
#include "core/lang.h"
#include "l10n/s.h"

#include <QFile>
#include <QHash>

namespace {

using Table = QHash<QString, QHash<QString, QString>>;

struct ScanTexts {
    Table ready; // key → language → text
    Table hid;   // language → key → text
};

Table readNested(const kjson::Value *value)
{
    Table table;
    const kjson::Object *outer = kjson::obj(value);
    if (!outer)
        return table;
    for (const auto &entry : *outer) {
        // The row is created before its value is checked, so an entry that is not an object still
        // counts as present, with no texts.
        QHash<QString, QString> &inner = table[kjson::qstr(entry.key())];
        if (const kjson::Object *texts = kjson::obj(&entry.value())) {
            for (const auto &text : *texts)
                inner.insert(kjson::qstr(text.key()), kjson::str(&text.value()));
        }
    }
    return table;
}

const ScanTexts &texts()
{
    static const ScanTexts loaded = [] {
        ScanTexts out;
        QFile file(QStringLiteral(":/l10n/scan/scan_texts.json"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const std::optional<kjson::Value> json = kjson::parse(file.readAll());
        if (!json)
            return out;
        out.ready = readNested(kjson::at(*json, "ready"));
        out.hid = readNested(kjson::at(*json, "hid"));
        return out;
    }();
    return loaded;
}

} // namespace

QString scanReadyText(const QString &key)
{
    return scanReadyText(key, S::lang());
}

QString scanReadyText(const QString &key, const QString &lang)
{
    const Table &ready = texts().ready;
    const auto entry = ready.constFind(key);
    // Both branches yield a hash by value, whose life the reference extends; the copy only shares
    // data.
    const QHash<QString, QString> &row =
        entry != ready.cend() ? *entry : ready.value(QStringLiteral("ready"));
    const auto own = row.constFind(lang);
    return own != row.cend() ? *own : row.value(QStringLiteral("en"));
}

QString hidScanText(const QString &key)
{
    return hidScanText(key, S::lang());
}

QString hidScanText(const QString &key, const QString &lang)
{
    const Table &hid = texts().hid;
    auto table = hid.constFind(lang);
    // For example, "vi" without a table of its own reads "en", while an unknown code reads "jp".
    if (table == hid.cend())
        table = hid.constFind(KLang::isExtra(lang) ? QStringLiteral("en") : QStringLiteral("jp"));
    if (table != hid.cend()) {
        const auto text = table->constFind(key);
        if (text != table->cend())
            return *text;
    }
    // Reached when the chosen table lacks the key, or when neither it nor its substitute exists.
    const QHash<QString, QString> english = hid.value(QStringLiteral("en"));
    return english.value(key, key);
}
