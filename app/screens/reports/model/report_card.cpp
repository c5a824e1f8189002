#include "screens/reports/model/report_card.h"

#include "core/json_read.h"

#include <cctype>

namespace report_card {

// Every member of a map as its trimmed text; `keepEmpty` keeps the ones that trim to nothing.
QHash<QString, QString> trimmedTexts(const kjson::Value *map, bool keepEmpty)
{
    QHash<QString, QString> out;
    const QHash<QString, QString> all = kjson::textMap(map);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const QString text = it.value().trimmed();
        if (keepEmpty || !text.isEmpty())
            out.insert(it.key(), text);
    }
    return out;
}

// The whole number of a member as `integer` reads it, none when it reads no number: `integer`
// answers a value that does not read with its fallback, so two fallbacks that differ tell it.
std::optional<qint64> wholeOrNone(const kjson::Object &object, std::string_view key)
{
    const qint64 low = kjson::integer(object, key, 0);
    const qint64 high = kjson::integer(object, key, 1);
    if (low != high)
        return std::nullopt;
    return low;
}

} // namespace report_card

namespace rcard {

QStringList texts(const kjson::Value *value)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(value)) {
        for (const kjson::Value &element : *list) {
            const QString text = kjson::trimmed(&element);
            if (!element.is_null() && !text.isEmpty())
                out.append(text);
        }
        return out;
    }
    const QString single = kjson::trimmed(value);
    if (!single.isEmpty())
        out.append(single);
    return out;
}

QColor hexColor(const QString &text, const QColor &fallback)
{
    QString digits = QString(text).remove(QLatin1Char('#')).trimmed();
    if (digits.size() != 6 && digits.size() != 8)
        return fallback;
    for (const QChar c : std::as_const(digits)) {
        if (!isxdigit(c.unicode()) || c.unicode() > 0x7f)
            return fallback;
    }
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    bool ok = false;
    const quint32 argb = digits.toUInt(&ok, 16);
    if (!ok)
        return fallback;
    return QColor::fromRgba(argb);
}

} // namespace rcard

ReportCardTab ReportCardTab::fromJson(const kjson::Object &tab)
{
    ReportCardTab out;
    out.lang = kjson::trimmed(tab, "lang");
    out.label = kjson::trimmed(tab, "label");
    out.title = kjson::trimmed(tab, "title");
    out.stateLabel = kjson::trimmed(tab, "state_label");
    out.summary = kjson::trimmed(tab, "summary");
    out.undo = kjson::trimmed(tab, "undo");
    out.changes = rcard::texts(kjson::at(tab, "changes"));
    out.howto = rcard::texts(kjson::at(tab, "howto"));
    out.pending = rcard::texts(kjson::at(tab, "pending"));
    out.labels = report_card::trimmedTexts(kjson::at(tab, "labels"), false);
    out.autoTranslated = kjson::isTrue(tab, "auto_translated");
    return out;
}

QString ReportCardMedia::captionIn(const QString &lang, const QString &defaultLang) const
{
    if (captions)
        return captions->value(lang);
    if (lang == defaultLang)
        return caption;
    return {};
}

ReportCardMedia ReportCardMedia::fromJson(const kjson::Object &item)
{
    ReportCardMedia out;
    out.url = kjson::trimmed(item, "url");
    out.name = kjson::trimmed(item, "name");
    out.caption = kjson::trimmed(item, "caption");
    out.video = kjson::trimmed(item, "kind") == u"video";
    out.attachmentId = report_card::wholeOrNone(item, "attachment_id");
    if (const kjson::Value *captions = kjson::at(item, "captions"); kjson::obj(captions))
        out.captions = report_card::trimmedTexts(captions, true);
    return out;
}

const ReportCardTab *ReportCard::tab(const QString &lang) const
{
    for (const ReportCardTab &entry : tabs) {
        if (entry.lang == lang)
            return &entry;
    }
    return nullptr;
}

QSet<qint64> ReportCard::mediaIds() const
{
    QSet<qint64> ids;
    for (const ReportCardMedia &item : media) {
        if (item.attachmentId.value_or(0) >= 1)
            ids.insert(*item.attachmentId);
    }
    return ids;
}

ReportCard ReportCard::fromJson(const kjson::Object &card)
{
    ReportCard out;
    out.defaultLang = kjson::trimmed(card, "default_lang");
    out.state = kjson::trimmed(card, "state");
    out.stateLabel = kjson::trimmed(card, "state_label");
    out.stateColor = kjson::trimmed(card, "state_color");
    out.technical = kjson::trimmed(card, "technical");
    for (const kjson::Object &tab : kjson::objects(card, "tabs"))
        out.tabs.append(ReportCardTab::fromJson(tab));
    for (const kjson::Object &item : kjson::objects(card, "media"))
        out.media.append(ReportCardMedia::fromJson(item));
    return out;
}

std::optional<ReportCard> reportCardOf(const kjson::Object &message)
{
    const kjson::Object *card = kjson::obj(kjson::at(message, "card"));
    if (!card || kjson::objects(*card, "tabs").isEmpty())
        return std::nullopt;
    return ReportCard::fromJson(*card);
}

QList<kjson::Object> reportCardOtherAttachments(const kjson::Object &message)
{
    const std::optional<ReportCard> card = reportCardOf(message);
    const QSet<qint64> ids = card ? card->mediaIds() : QSet<qint64>();
    const QList<kjson::Object> attachments = kjson::objects(message, "attachments");
    if (ids.isEmpty())
        return attachments;
    QList<kjson::Object> out;
    for (const kjson::Object &attachment : attachments) {
        if (!ids.contains(kjson::integer(attachment, "id", -1)))
            out.append(attachment);
    }
    return out;
}
