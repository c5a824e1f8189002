/*
 * Reads the structured reply card of a report message and works out which attachments its gallery
 * already covers. Field tables take the plain texts and flags, while small helpers read the lists,
 * language maps and optional numbers the tables do not cover. A message counts as having a card
 * only after its tabs have been checked, and the attachment filter starts from that same check. A
 * message without a valid card therefore keeps its full attachment list.
 */
#include "screens/reports/model/report_card.h"
#include "core/json_fields.h"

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
    // 42 reads as 42 both times and is returned; a missing member reads as 0 and then 1, which
    // gives none. A real 0 reads as 0 twice, so it stays distinct from a missing one.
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
    // A list is answered here even when nothing in it is usable; only a value that is no list
    // reaches the single-text reading below.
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
    // Each "#" is removed before trimming and counting, so " #1A2B3C " still comes down to six
    // digits.
    QString digits = QString(text).remove(QLatin1Char('#')).trimmed();
    if (digits.size() != 6 && digits.size() != 8)
        return fallback;
    for (const QChar c : std::as_const(digits)) {
        if (!isxdigit(c.unicode()) || c.unicode() > 0x7f)
            return fallback;
    }
    // Six digits carry no alpha, so full opacity is put in front: "1A2B3C" becomes "FF1A2B3C".
    // Without it the top byte would be 0 and the colour fully transparent.
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    bool ok = false;
    const quint32 argb = digits.toUInt(&ok, 16);
    if (!ok)
        return fallback;
    // `fromRgba` keeps the alpha byte; `fromRgb` would ignore it and make every colour opaque.
    return QColor::fromRgba(argb);
}

} // namespace rcard

ReportCardTab ReportCardTab::fromJson(const kjson::Object &tab)
{
    static constexpr auto kFields =
        std::tuple{kfield::trimmed(&ReportCardTab::lang, "lang"),
                   kfield::trimmed(&ReportCardTab::label, "label"),
                   kfield::trimmed(&ReportCardTab::title, "title"),
                   kfield::trimmed(&ReportCardTab::stateLabel, "state_label"),
                   kfield::trimmed(&ReportCardTab::summary, "summary"),
                   kfield::trimmed(&ReportCardTab::undo, "undo"),
                   kfield::isTrue(&ReportCardTab::autoTranslated, "auto_translated")};
    ReportCardTab out = kfield::read<ReportCardTab>(tab, kFields);
    out.changes = rcard::texts(kjson::at(tab, "changes"));
    out.howto = rcard::texts(kjson::at(tab, "howto"));
    out.pending = rcard::texts(kjson::at(tab, "pending"));
    // Blank headings are dropped, so looking one up gives the same result as a heading that was
    // not sent.
    out.labels = report_card::trimmedTexts(kjson::at(tab, "labels"), false);
    return out;
}

QString ReportCardMedia::captionIn(const QString &lang, const QString &defaultLang) const
{
    // Once a caption map exists, a language missing from it gives an empty text, with no fallback
    // to `caption`, not even for the default language.
    if (captions)
        return captions->value(lang);
    if (lang == defaultLang)
        return caption;
    return {};
}

ReportCardMedia ReportCardMedia::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::trimmed(&ReportCardMedia::url, "url"),
                   kfield::trimmed(&ReportCardMedia::name, "name"),
                   kfield::trimmed(&ReportCardMedia::caption, "caption")};
    ReportCardMedia out = kfield::read<ReportCardMedia>(item, kFields);
    out.video = kjson::trimmed(item, "kind") == u"video";
    out.attachmentId = report_card::wholeOrNone(item, "attachment_id");
    // An empty map still sets `captions`, and that is enough to silence the single `caption` in
    // `captionIn`.
    if (const kjson::Value *captions = kjson::at(item, "captions"); kjson::obj(captions))
        out.captions = report_card::trimmedTexts(captions, true);
    return out;
}

// With duplicate language codes the first tab wins. The pointer refers into `tabs`, so it is valid
// only while this card lives and the list is not changed.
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
        // A missing number counts as 0 here and is left out along with zero and negative ones.
        // `reportCardOtherAttachments` relies on this lower bound.
        if (item.attachmentId.value_or(0) >= 1)
            ids.insert(*item.attachmentId);
    }
    return ids;
}

ReportCard ReportCard::fromJson(const kjson::Object &card)
{
    static constexpr auto kFields =
        std::tuple{kfield::trimmed(&ReportCard::defaultLang, "default_lang"),
                   kfield::trimmed(&ReportCard::state, "state"),
                   kfield::trimmed(&ReportCard::stateLabel, "state_label"),
                   kfield::trimmed(&ReportCard::stateColor, "state_color"),
                   kfield::trimmed(&ReportCard::technical, "technical")};
    ReportCard out = kfield::read<ReportCard>(card, kFields);
    out.tabs.append(kfield::listOf<ReportCardTab>(kjson::at(card, "tabs")));
    out.media.append(kfield::listOf<ReportCardMedia>(kjson::at(card, "media")));
    return out;
}

std::optional<ReportCard> reportCardOf(const kjson::Object &message)
{
    const kjson::Object *card = kjson::obj(kjson::at(message, "card"));
    // An empty `tabs`, or one holding only texts, means no card at all, so callers do not receive
    // a card without a language version.
    if (!card || kjson::objects(*card, "tabs").isEmpty())
        return std::nullopt;
    return ReportCard::fromJson(*card);
}

QList<kjson::Object> reportCardOtherAttachments(const kjson::Object &message)
{
    const std::optional<ReportCard> card = reportCardOf(message);
    const QSet<qint64> ids = card ? card->mediaIds() : QSet<qint64>();
    const QList<kjson::Object> attachments = kjson::objects(message, "attachments");
    // No card and a gallery without attachment numbers end up the same: nothing is duplicated, so
    // the list goes back unfiltered.
    if (ids.isEmpty())
        return attachments;
    QList<kjson::Object> out;
    for (const kjson::Object &attachment : attachments) {
        // The fallback -1 cannot be in `ids`, which holds only numbers from 1 up, so an attachment
        // without a readable id is kept. With `ids` {7}, attachments 7, 8 and one without an id
        // leave the last two, in order.
        if (!ids.contains(kjson::integer(attachment, "id", -1)))
            out.append(attachment);
    }
    return out;
}
