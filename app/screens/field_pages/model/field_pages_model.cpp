/*
 * Reads the answers of the downloads, preview and shipping pages and derives the texts and
 * selections their views need. Each page's fromJson reads flat members through field tables and
 * walks its lists with kjson::shapeList, so a list of the wrong kind abandons the whole load. The
 * derived texts are computed on each call from stored members and change nothing, so they can be
 * called in any order once a page is read. The shipping page also keeps the raw answer, and its
 * labels are looked up there.
 */
#include "screens/field_pages/model/field_pages_model.h"
#include "core/json_fields.h"
#include "core/json_read.h"
#include "core/json_shape.h"

#include "screens/field_pages/model/field_values.h"

#include <QRegularExpression>

namespace area::field_pages {

namespace {

constexpr int kShaShown = 16;
constexpr int kMonogramLength = 2;

// Serves both the latest build and the older ones. Members an older build does not carry read as
// empty texts, which leaves gaps in its subtitle but fails nothing.
DownloadBuild buildOf(const kjson::Object &object)
{
    static constexpr auto kDownloadBuildFields =
        std::tuple{kfield::text(&DownloadBuild::version, "version"),
                   kfield::text(&DownloadBuild::platform, "platform"),
                   kfield::text(&DownloadBuild::size, "size"),
                   kfield::text(&DownloadBuild::url, "url"),
                   kfield::text(&DownloadBuild::file, "file"),
                   kfield::text(&DownloadBuild::date, "date"),
                   kfield::text(&DownloadBuild::sha256, "sha256")};
    DownloadBuild build = kfield::read<DownloadBuild>(object, kDownloadBuildFields);
    return build;
}

// Explicit ranges are used because a general letter test would also accept other scripts. Only the
// capital forms of the two accented letters are listed, so "Ōsaka" gives "ŌS" while "Tōkyō" skips
// the small ō and gives "TK".
bool monogramChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == QChar(0x0100) || c == QChar(0x014C);
}

} // namespace

QString DownloadBuild::subtitle() const
{
    return version + QStringLiteral(" · ") + platform + QStringLiteral(" · ") + size;
}

QString DownloadBuild::detail() const
{
    // Without a digest the result is a single line; with one it is two, so the caller must allow
    // for a line break.
    if (sha256.isEmpty())
        return date;
    // The cut applies only above the limit: a digest of 64 characters shows 16 and the "…", one of
    // exactly 16 is shown whole.
    const QString shown =
        sha256.size() > kShaShown ? sha256.left(kShaShown) + QStringLiteral("…") : sha256;
    return date + QLatin1Char('\n') + QStringLiteral("SHA-256 ") + shown;
}

QString DownloadApp::monogram() const
{
    // A given monogram is returned untouched, neither shortened nor put in capitals.
    if (!mono.isEmpty())
        return mono;
    QString kept;
    // Characters that do not count are skipped, not treated as an end: "a-1 tool" keeps "a",
    // passes over the hyphen, keeps "1" and gives "A1". A name with a single usable character
    // gives just that one.
    for (const QChar c : name) {
        if (monogramChar(c))
            kept.append(c);
        if (kept.size() == kMonogramLength)
            break;
    }
    return kept.toUpper();
}

bool DownloadApp::showsIcon() const
{
    if (icon.isEmpty())
        return false;
    // The query part is cut first so that "logo.SVG?v=2" is still recognised as ".svg". Without a
    // "?" indexOf gives -1, and left(-1) returns the whole text, so no separate case is needed.
    const QString path = icon.left(icon.indexOf(u'?')).toLower();
    return !path.endsWith(QStringLiteral(".svg"));
}

DownloadsPage DownloadsPage::fromJson(const kjson::Object &answer)
{
    DownloadsPage page;
    page.title = kjson::str(answer, "title");
    page.downloadLabel = kjson::str(kjson::object(kjson::at(answer, "labels")), "download");
    for (const kjson::Object &row : kjson::shapeList(answer, "apps")) {
        static constexpr auto kDownloadAppFields = std::tuple{
            kfield::text(&DownloadApp::name, "name"), kfield::text(&DownloadApp::icon, "icon"),
            kfield::text(&DownloadApp::mono, "mono"), kfield::text(&DownloadApp::note, "note")};
        DownloadApp app = kfield::read<DownloadApp>(row, kDownloadAppFields);
        app.latest = buildOf(kjson::object(kjson::at(row, "latest")));
        // The shape check applies per application, yet a wrong `older` in one of them fails the
        // entire page, not just that entry.
        for (const kjson::Object &older : kjson::shapeList(row, "older"))
            app.older.append(buildOf(older));
        page.apps.append(std::move(app));
    }
    return page;
}

// Because the parts are joined into one text, a query may match across two of them: "Gate" and
// "v2.stp" are found by "gate v2".
QString PreviewItem::searchText() const
{
    return QStringList{name, originalName, creatorName, linkLabel}.join(u' ').toLower();
}

QString PreviewItem::meta() const
{
    QStringList parts;
    for (const QString &part : {creatorName, fileSizeLabel, createdAtLabel}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" · "));
}

// "all" has no branch and leaves `kept` true, and so does an unknown filter. An item flagged both
// active and expired passes "expired" but not "active". The search text is built only for items
// that pass the filter and when there is a query.
bool PreviewItem::passes(const QString &filter, const QString &query) const
{
    bool kept = true;
    if (filter == u"active")
        kept = isActive && !isExpired;
    else if (filter == u"expired")
        kept = isExpired;
    else if (filter == u"password")
        kept = hasPassword;
    else if (filter == u"linked")
        kept = hasLink;
    return kept && (query.isEmpty() || searchText().contains(query.toLower()));
}

// A key added here also needs a branch in PreviewItem::passes and in count; without them its chip
// would keep all items and show 0. The list is built once and handed out by reference.
const QStringList &Preview3dListPage::filters()
{
    static const QStringList keys{QStringLiteral("all"), QStringLiteral("active"),
                                  QStringLiteral("expired"), QStringLiteral("password"),
                                  QStringLiteral("linked")};
    return keys;
}

QString Preview3dListPage::label(std::string_view key, const QString &fallback) const
{
    const QString given = labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    return given.isEmpty() ? fallback : given;
}

Preview3dCounts Preview3dCounts::fromJson(const kjson::Object &stats)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&Preview3dCounts::total, "total").hexText(),
                   kfield::integer(&Preview3dCounts::active, "active").hexText(),
                   kfield::integer(&Preview3dCounts::expired, "expired").hexText(),
                   kfield::integer(&Preview3dCounts::password, "password").hexText(),
                   kfield::integer(&Preview3dCounts::linked, "linked").hexText()};
    return kfield::read<Preview3dCounts>(stats, kFields);
}

// These figures come from the server's `stats`, not from `items`, so they ignore the search query
// and need not equal the size of what filtered returns.
qint64 Preview3dListPage::count(const QString &filter) const
{
    if (filter == u"all")
        return stats.total;
    if (filter == u"active")
        return stats.active;
    if (filter == u"expired")
        return stats.expired;
    if (filter == u"password")
        return stats.password;
    if (filter == u"linked")
        return stats.linked;
    return 0;
}

QList<PreviewItem> Preview3dListPage::filtered(const QString &filter, const QString &query) const
{
    QList<PreviewItem> kept;
    for (const PreviewItem &item : items) {
        if (item.passes(filter, query))
            kept.append(item);
    }
    return kept;
}

Preview3dListPage Preview3dListPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&Preview3dListPage::title, "title"),
                   kfield::text(&Preview3dListPage::subtitle, "subtitle"),
                   kfield::texts(&Preview3dListPage::labels, "labels"),
                   kfield::record(&Preview3dListPage::stats, "stats")};
    Preview3dListPage page = kfield::read<Preview3dListPage>(answer, kFields);
    // The flags accept only a literal true, so an item sent with `is_active` as 1 is listed under
    // "all" but not under "active".
    for (const kjson::Object &row : kjson::shapeList(answer, "items")) {
        static constexpr auto kPreviewItemFields =
            std::tuple{kfield::text(&PreviewItem::name, "name"),
                       kfield::text(&PreviewItem::originalName, "original_name"),
                       kfield::text(&PreviewItem::creatorName, "creator_name"),
                       kfield::text(&PreviewItem::fileSizeLabel, "file_size_label"),
                       kfield::text(&PreviewItem::createdAtLabel, "created_at_label"),
                       kfield::text(&PreviewItem::linkLabel, "link_label"),
                       kfield::text(&PreviewItem::thumbnailUrl, "thumbnail_url"),
                       kfield::text(&PreviewItem::openUrl, "open_url"),
                       kfield::isTrue(&PreviewItem::isImage, "is_image"),
                       kfield::isTrue(&PreviewItem::isActive, "is_active"),
                       kfield::isTrue(&PreviewItem::isExpired, "is_expired"),
                       kfield::isTrue(&PreviewItem::hasPassword, "has_password"),
                       kfield::isTrue(&PreviewItem::hasLink, "has_link")};
        PreviewItem item = kfield::read<PreviewItem>(row, kPreviewItemFields);
        page.items.append(std::move(item));
    }
    return page;
}

const QStringList &ShippingPage::filters()
{
    static const QStringList keys{QStringLiteral("open"), QStringLiteral("pending"),
                                  QStringLiteral("accepted"), QStringLiteral("delivered"),
                                  QStringLiteral("all")};
    return keys;
}

QString shippingParties(const QString &client, const QString &recipient)
{
    QStringList parts;
    if (!client.isEmpty())
        parts.append(client);
    // The comparison is exact: "Acme" twice gives "Acme", while "Acme" and "ACME" give "Acme →
    // ACME". An empty client leaves the recipient alone, without an arrow.
    if (!recipient.isEmpty() && recipient != client)
        parts.append(recipient);
    return parts.join(QStringLiteral(" → "));
}

QString shippingPhone(const QString &contact)
{
    // A match needs at least nine characters after the optional "+": "Tel 012-345-678 (desk)"
    // gives "012-345-678", and "12345678" gives nothing. Blanks count as part of the run, so two
    // numbers parted only by a blank come back as one text. The expression is static so that it is
    // compiled once.
    static const QRegularExpression phone(QStringLiteral("\\+?\\d[\\d\\- ]{7,}\\d"));
    return phone.match(contact).captured(0);
}

QString ShippingRow::parties() const
{
    return shippingParties(client, recipient);
}

ShippingRow ShippingRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields = std::tuple{kfield::integer(&ShippingRow::id, "id").hexText(),
                                               kfield::text(&ShippingRow::code, "code"),
                                               kfield::text(&ShippingRow::title, "title"),
                                               kfield::text(&ShippingRow::client, "client"),
                                               kfield::text(&ShippingRow::recipient, "recipient"),
                                               kfield::text(&ShippingRow::deadline, "deadline")};
    // Status and priority both use the keys "label" and "tone", so each has its own table, applied
    // to its own nested map.
    static constexpr auto kStatusFields =
        std::tuple{kfield::text(&ShippingRow::statusLabel, "label"),
                   kfield::text(&ShippingRow::statusTone, "tone")};
    static constexpr auto kPriorityFields =
        std::tuple{kfield::text(&ShippingRow::priorityLabel, "label"),
                   kfield::text(&ShippingRow::priorityTone, "tone")};
    ShippingRow out = kfield::read<ShippingRow>(row, kFields);
    // fill writes into the row that read has already created, so it must follow it.
    kfield::fill(kjson::object(kjson::at(row, "status")), kStatusFields, out);
    kfield::fill(kjson::object(kjson::at(row, "priority")), kPriorityFields, out);
    return out;
}

QString ShippingPage::label(std::string_view key) const
{
    // Each call looks in the kept answer, so labels work only while `payload` is filled; a page
    // built without fromJson gives empty texts.
    return kjson::str(kjson::at(kjson::object(kjson::at(payload, "labels")), key));
}

// Expects the whole answer and picks out `counts` itself; passing the inner map would give zeros.
ShippingCounts ShippingCounts::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&ShippingCounts::pending, "pending").hexText(),
                   kfield::integer(&ShippingCounts::accepted, "accepted").hexText(),
                   kfield::integer(&ShippingCounts::overdue, "overdue").hexText()};
    return kfield::read<ShippingCounts>(kjson::object(kjson::at(answer, "counts")), kFields);
}

ShippingPage ShippingPage::fromJson(const kjson::Object &answer)
{
    ShippingPage page;
    page.payload = answer;
    page.counts = ShippingCounts::fromJson(answer);
    page.title = kjson::str(answer, "title");
    // With no delivery selected this is an empty map: the code becomes "" and the two list checks
    // at the end pass.
    const kjson::Object selected = kjson::object(kjson::at(answer, "selected"));
    page.selectedCode = kjson::str(selected, "code");
    for (const kjson::Object &row : kjson::shapeList(answer, "queue"))
        page.queue.append(ShippingRow::fromJson(row));
    // The detail reads these lists as it builds; one that is no list is an unreadable answer.
    (void)kjson::shapeList(selected, "parts");
    (void)kjson::shapeList(selected, "history");
    return page;
}

} // namespace area::field_pages
