/*
 * Holds the goods receipt's rules as functions without shared state: which lines can be received,
 * how documents are named and opened, and which texts a review and a request carry. receivableIds
 * applies receiptLineReceivable to each line, so both always agree on what counts as receivable.
 */
#include "screens/purchasing/model/receipt_detail_model.h"

#include <QTimeZone>

namespace purchasing {

bool receiptLineReceivable(const kjson::Object &item)
{
    if (!kjson::isTrue(kjson::at(item, "can_receive")))
        return false;
    // Written as "not above 0" so that a missing, zero or negative quantity is refused by one
    // test.
    if (!(kjson::finiteNum(kjson::at(item, "pending_value")).value_or(0) > 0))
        return false;
    const QString status = kjson::str(item, "status");
    return status != u"cancelled" && status != u"rejected";
}

kjson::Array receivableIds(const QList<kjson::Object> &items)
{
    kjson::Array ids;
    for (const kjson::Object &item : items) {
        if (!receiptLineReceivable(item))
            continue;
        const kjson::Value *id = kjson::at(item, "id");
        // A receivable line without an id adds a JSON null, so the array keeps one entry per
        // receivable line.
        ids.push_back(id ? *id : kjson::Value(nullptr));
    }
    return ids;
}

QString receiptDocumentName(const QString &name)
{
    QString safe = name;
    for (QChar &c : safe) {
        const char16_t u = c.unicode();
        // Each character is replaced in place, so the length stays the same: "a/b:1.pdf" becomes
        // "a_b_1.pdf".
        if (u < 0x20 || u == u'\\' || u == u'/' || u == u':' || u == u'*' || u == u'?' ||
            u == u'"' || u == u'<' || u == u'>' || u == u'|')
            c = u'_';
    }
    if (safe.isEmpty() || safe == u"." || safe == u"..")
        return QStringLiteral("document");
    return safe;
}

QString receiptDocumentExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}

bool receiptDocumentViewable(const QString &extension)
{
    static const QStringList shown = {"pdf", "png", "jpg", "jpeg", "webp", "gif", "bmp"};
    // The comparison is case-sensitive, so pass the lower-case result of receiptDocumentExtension.
    return shown.contains(extension);
}

QStringList receiptReviewLines(const kjson::Object &review, const kjson::Object &labels)
{
    QStringList lines;
    for (const char *check : kReviewChecks) {
        const std::string key(check);
        const QString word = kjson::str(review, key + "_status");
        // The status word completes a label key: "ok" looks up
        // "purchase_nohinsho_check_status_ok". Without a word the line still appears, ending after
        // the colon.
        const QString status =
            word.isEmpty()
                ? QString()
                : kjson::str(labels, "purchase_nohinsho_check_status_" + word.toStdString());
        lines.append(kjson::str(labels, "purchase_nohinsho_check_" + key) + QStringLiteral(": ") +
                     status);
    }
    return lines;
}

QList<std::pair<QString, QString>> receiptFields(const kjson::Object &scope,
                                                 const QList<std::pair<QString, QString>> &extra)
{
    QList<std::pair<QString, QString>> fields;
    for (const auto &entry : scope)
        fields.append({kjson::qstr(entry.key()), kjson::str(&entry.value())});
    for (const auto &[name, value] : extra) {
        bool replaced = false;
        // The search also covers entries already added from extra, so a name repeated there keeps
        // its last value. Scope a=1, b=2 with extra b=9, c=3 gives a=1, b=9, c=3.
        for (auto &field : fields) {
            if (field.first == name) {
                field.second = value;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            fields.append({name, value});
    }
    return fields;
}

QString receiptCapturedAt(const QDateTime &moment)
{
    // The conversion must precede the formatting, because the pattern prints no zone and the "Z"
    // is added by hand: 10:15 at +02:00 becomes 08:15Z.
    return moment.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           QLatin1Char('Z');
}

} // namespace purchasing
