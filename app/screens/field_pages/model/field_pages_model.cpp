#include "screens/field_pages/model/field_pages_model.h"
#include "core/json_read.h"
#include "core/json_shape.h"

#include "screens/field_pages/model/field_values.h"

#include <QRegularExpression>

namespace area::field_pages {

namespace {

constexpr int kShaShown = 16;
constexpr int kMonogramLength = 2;

DownloadBuild buildOf(const kjson::Object &object)
{
    DownloadBuild build;
    build.version = kjson::str(object, "version");
    build.platform = kjson::str(object, "platform");
    build.size = kjson::str(object, "size");
    build.url = kjson::str(object, "url");
    build.file = kjson::str(object, "file");
    build.date = kjson::str(object, "date");
    build.sha256 = kjson::str(object, "sha256");
    return build;
}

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
    if (sha256.isEmpty())
        return date;
    const QString shown =
        sha256.size() > kShaShown ? sha256.left(kShaShown) + QStringLiteral("…") : sha256;
    return date + QLatin1Char('\n') + QStringLiteral("SHA-256 ") + shown;
}

QString DownloadApp::monogram() const
{
    if (!mono.isEmpty())
        return mono;
    QString kept;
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
    const QString path = icon.left(icon.indexOf(u'?')).toLower();
    return !path.endsWith(QStringLiteral(".svg"));
}

DownloadsPage DownloadsPage::fromJson(const kjson::Object &answer)
{
    DownloadsPage page;
    page.title = kjson::str(answer, "title");
    page.downloadLabel = kjson::str(kjson::object(kjson::at(answer, "labels")), "download");
    for (const kjson::Object &row : kjson::shapeList(answer, "apps")) {
        DownloadApp app;
        app.name = kjson::str(row, "name");
        app.icon = kjson::str(row, "icon");
        app.mono = kjson::str(row, "mono");
        app.note = kjson::str(row, "note");
        app.latest = buildOf(kjson::object(kjson::at(row, "latest")));
        for (const kjson::Object &older : kjson::shapeList(row, "older"))
            app.older.append(buildOf(older));
        page.apps.append(std::move(app));
    }
    return page;
}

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

const QStringList &Preview3dListPage::filters()
{
    static const QStringList keys{QStringLiteral("all"), QStringLiteral("active"),
                                  QStringLiteral("expired"), QStringLiteral("password"),
                                  QStringLiteral("linked")};
    return keys;
}

QString Preview3dListPage::label(std::string_view key, const QString &fallback) const
{
    const QString given = kjson::str(labels, key);
    return given.isEmpty() ? fallback : given;
}

qint64 Preview3dListPage::count(const QString &filter) const
{
    const QByteArray key = filter == u"all" ? QByteArray("total") : filter.toUtf8();
    return kjson::integerOrHex(
        kjson::at(stats, std::string_view(key.constData(), size_t(key.size()))));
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
    Preview3dListPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.labels = kjson::object(kjson::at(answer, "labels"));
    page.stats = kjson::object(kjson::at(answer, "stats"));
    for (const kjson::Object &row : kjson::shapeList(answer, "items")) {
        PreviewItem item;
        item.name = kjson::str(row, "name");
        item.originalName = kjson::str(row, "original_name");
        item.creatorName = kjson::str(row, "creator_name");
        item.fileSizeLabel = kjson::str(row, "file_size_label");
        item.createdAtLabel = kjson::str(row, "created_at_label");
        item.linkLabel = kjson::str(row, "link_label");
        item.thumbnailUrl = kjson::str(row, "thumbnail_url");
        item.openUrl = kjson::str(row, "open_url");
        item.isImage = kjson::isTrue(kjson::at(row, "is_image"));
        item.isActive = kjson::isTrue(kjson::at(row, "is_active"));
        item.isExpired = kjson::isTrue(kjson::at(row, "is_expired"));
        item.hasPassword = kjson::isTrue(kjson::at(row, "has_password"));
        item.hasLink = kjson::isTrue(kjson::at(row, "has_link"));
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
    if (!recipient.isEmpty() && recipient != client)
        parts.append(recipient);
    return parts.join(QStringLiteral(" → "));
}

QString shippingPhone(const QString &contact)
{
    static const QRegularExpression phone(QStringLiteral("\\+?\\d[\\d\\- ]{7,}\\d"));
    return phone.match(contact).captured(0);
}

QString ShippingRow::parties() const
{
    return shippingParties(client, recipient);
}

ShippingRow ShippingRow::fromJson(const kjson::Object &row)
{
    ShippingRow out;
    out.id = kjson::integerOrHex(kjson::at(row, "id"));
    out.code = kjson::str(row, "code");
    out.title = kjson::str(row, "title");
    const kjson::Object status = kjson::object(kjson::at(row, "status"));
    out.statusLabel = kjson::str(status, "label");
    out.statusTone = kjson::str(status, "tone");
    const kjson::Object priority = kjson::object(kjson::at(row, "priority"));
    out.priorityLabel = kjson::str(priority, "label");
    out.priorityTone = kjson::str(priority, "tone");
    out.client = kjson::str(row, "client");
    out.recipient = kjson::str(row, "recipient");
    out.deadline = kjson::str(row, "deadline");
    return out;
}

QString ShippingPage::label(std::string_view key) const
{
    return kjson::str(kjson::at(kjson::object(kjson::at(payload, "labels")), key));
}

ShippingCounts ShippingCounts::fromJson(const kjson::Object &answer)
{
    const kjson::Object counts = kjson::object(kjson::at(answer, "counts"));
    return {kjson::integerOrHex(kjson::at(counts, "pending")),
            kjson::integerOrHex(kjson::at(counts, "accepted")),
            kjson::integerOrHex(kjson::at(counts, "overdue"))};
}

ShippingPage ShippingPage::fromJson(const kjson::Object &answer)
{
    ShippingPage page;
    page.payload = answer;
    page.counts = ShippingCounts::fromJson(answer);
    page.title = kjson::str(answer, "title");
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
