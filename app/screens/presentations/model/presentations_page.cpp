/*
 * Turns the decoded JSON answer of the presentations list into plain values, and holds the small
 * text rules that do it. The reader walks the deck entries in order and puts their fields through
 * those rules: names through safeSlug, palette entries through hexColour, titles and subtitles
 * through localText once per language. Apart from one compiled pattern no state is kept between
 * calls.
 */
#include "screens/presentations/model/presentations_page.h"

#include <QRegularExpression>

namespace dxlist {

std::optional<QColor> hexColour(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#([0-9a-fA-F]{6})$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    // mid(1) skips the "#", so "#1A2B3C" is read as 0x1A2B3C and becomes 0xFF1A2B3C.
    return QColor::fromRgb(QRgb(0xFF000000u | text.mid(1).toUInt(nullptr, 16)));
}

QString safeSlug(const QString &slug)
{
    QString out;
    for (const QChar c : slug.toLower()) {
        // Other characters are dropped, not replaced: "Q3 Plan_v2" gives "q3planv2", so two
        // different names can come out equal.
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            out.append(c);
    }
    return out;
}

QString localText(const kjson::Value *value, const QString &lang)
{
    if (!value || value->is_null())
        return {};
    if (value->is_object()) {
        const kjson::Object &texts = value->as_object();
        for (const QString &code :
             {lang, QStringLiteral("en"), QStringLiteral("pt"), QStringLiteral("jp")}) {
            // The first entry that is present and not null ends the search, even if its text is
            // empty.
            const kjson::Value *entry = kjson::at(texts, code.toStdString());
            if (entry && !entry->is_null())
                return kjson::str(entry);
        }
        return {};
    }
    return kjson::str(value);
}

} // namespace dxlist

namespace {

/// A value's text in each of the list's languages.
QHash<QString, QString> inEachLanguage(const kjson::Value *value)
{
    QHash<QString, QString> texts;
    for (const QString &lang : {QStringLiteral("pt"), QStringLiteral("jp"), QStringLiteral("en")})
        texts.insert(lang, dxlist::localText(value, lang));
    return texts;
}

} // namespace

PresentationsPage PresentationsPage::fromJson(const kjson::Object &answer)
{
    PresentationsPage page;
    for (const kjson::Object &deck : kjson::objects(kjson::at(answer, "decks"))) {
        // Stands before the slug test, whose `continue` would otherwise leave this entry's preview
        // out.
        page.previews.append(kjson::str(kjson::at(deck, "preview_image")));
        DxDeckSummary summary;
        summary.slug = dxlist::safeSlug(kjson::str(kjson::at(deck, "slug")));
        if (summary.slug.isEmpty())
            continue;
        const kjson::Object palette = kjson::object(kjson::at(deck, "palette"));
        summary.accent = dxlist::hexColour(kjson::str(palette, "accent"));
        summary.accent2 = dxlist::hexColour(kjson::str(palette, "accent2"));
        summary.deep = dxlist::hexColour(kjson::str(palette, "deep"));
        summary.titles = inEachLanguage(kjson::at(deck, "title"));
        summary.subtitles = inEachLanguage(kjson::at(deck, "subtitle"));
        summary.previewImage = kjson::str(kjson::at(deck, "preview_image"));
        page.decks.append(std::move(summary));
    }
    page.offline = kjson::isTrue(kjson::at(answer, "_offline"));
    return page;
}
