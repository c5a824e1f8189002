/*
 * Builds the view of the location catalogue, of one zone or of one place from a single server
 * answer, whose mode picks the view. readPage keeps the whole answer in m_page and the view
 * builders read from it, so an answer must have been read before a view is built. The search text
 * and the place filter live outside the answer and refill just the catalogue's chips and rows.
 * Taps on a zone or place, reader input and camera scans end in openPage, which pushes a further
 * page instead of changing this one. File addresses are built from the ids this screen was opened
 * with.
 */
#include "screens/field_pages/location_screen.h"

#include "core/config.h"
#include "core/detach.h"
#include "core/scan_normalize.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/location_plan.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/cards.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tappable.h"
#include "ui/kit/tint_chip.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace area::field_pages {

namespace location_screen {

constexpr int kTile = 42;
constexpr int kHeaderTile = 56;
constexpr int kStockThumb = 52;
constexpr int kGalleryDecode = 200;
constexpr qreal kTint = 0.12;

/// A whole number, or 0 when the text is none or does not fit.
qint64 wholeNumber(const QString &text)
{
    // toLongLong leaves ok false for empty, mixed or too large text: "12 " gives 12 after
    // trimming, "12a" gives 0. A minus sign is accepted, so "-5" gives -5 and the caller has to
    // clamp it.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

/// A square tile in `color` (filled, or tinted at 12 %) with a short code.
class CodeTile final : public QWidget {
public:
    CodeTile(QString code, QColor color, bool filled, int side)
        : m_code(std::move(code)), m_color(color), m_filled(filled)
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor ground = m_color;
        // The tint applies to the ground alone: on a tinted tile the code is written in the full
        // colour, on a filled one in white, since the same colour would vanish there.
        if (!m_filled)
            ground.setAlphaF(kTint);
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        QFont f = font();
        // The tile's own width picks the font: a 42 px list tile gets the small mark size, the 56
        // px header tile the other one.
        f.setPixelSize(width() > kTile ? field_pages_type::kLocationMarkPx
                                       : field_pages_type::kLocationMarkSmallPx);
        f.setBold(true);
        p.setFont(f);
        p.setPen(m_filled ? QColor(Qt::white) : m_color);
        // The 2 px inset on each side matches the width − 4 used for eliding, so a long code is
        // cut with an ellipsis instead of running over the tile's edge.
        p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignCenter,
                   QFontMetrics(f).elidedText(m_code, Qt::ElideRight, width() - 4));
    }

private:
    QString m_code;
    QColor m_color;
    bool m_filled;
};

/// A tappable row: a leading widget, a title and a subtitle, and an optional trailing icon.
KTapArea *row(const QString &name, QWidget *leading, const QString &title, const QString &sub,
              const QString &trailingIcon, std::function<void()> onTap)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    if (leading)
        line->addWidget(leading);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *titleLabel =
        fieldLabel(title, field_pages_type::kLocationRowTitlePx, QFont::DemiBold, KTone::kSlate900);
    // Two text lines plus 2 px of slack: at a line spacing of 20 px the title may grow to 42 px,
    // and the rest of a longer one is cut off so that it cannot stretch the row.
    titleLabel->setMaximumHeight(2 * titleLabel->fontMetrics().lineSpacing() + 2);
    texts->addWidget(titleLabel);
    if (!sub.isEmpty())
        texts->addWidget(
            fieldLabel(sub, field_pages_type::kLocationDetailPx, QFont::Normal, KTone::kSlate500));
    line->addLayout(texts, 1);
    if (!trailingIcon.isEmpty()) {
        auto *mark = new QLabel;
        mark->setPixmap(KIcons::named(trailingIcon, KTone::kSlate400).pixmap(18, 18));
        line->addWidget(mark);
    }
    auto *area = new KTapArea(content, QMargins(14, 10, 14, 10));
    area->setObjectName(name);
    area->setAccessibleName(title);
    // The callback is held by value, so it lives as long as the row's connection; an empty one
    // makes the tap do nothing.
    QObject::connect(area, &QAbstractButton::clicked, area, [onTap] {
        if (onTap)
            onTap();
    });
    return area;
}

QWidget *emptyState(const QString &text, const QString &icon, const QString &name)
{
    auto *empty = new KEmpty(text, KIcons::named(icon, KTone::kSlate400));
    empty->setObjectName(name);
    return empty;
}

} // namespace location_screen

namespace ls = location_screen;

// A code may be an address or a bare number. "42" has no id query, so the whole text is read as
// the id: 42. An address ending in ?id=5&place_id=7 gives both values, and one with place_id=7
// alone gives id 0, because the whole address is no number. Text that names neither leaves both at
// 0.
LocationCode LocationCode::read(const QString &code)
{
    LocationCode out;
    const QString text = scanNormalize(code).text.trimmed();
    const QUrl url(text);
    const QUrlQuery query(url.hasQuery() ? url.query() : QString());
    const bool hasId = url.isValid() && query.hasQueryItem(QStringLiteral("id"));
    if (hasId)
        out.id = ls::wholeNumber(query.queryItemValue(QStringLiteral("id")));
    // An address whose id is no number stays at 0; the whole text is tried just when there was no
    // id query at all.
    if (!hasId || out.id == 0)
        out.id = hasId ? 0 : ls::wholeNumber(text);
    if (url.isValid() && query.hasQueryItem(QStringLiteral("place_id")))
        out.placeId = ls::wholeNumber(query.queryItemValue(QStringLiteral("place_id")));
    // Negative numbers count as not given, the same way locationQuery treats them.
    out.id = std::max<qint64>(out.id, 0);
    out.placeId = std::max<qint64>(out.placeId, 0);
    return out;
}

namespace {

// Ids of 0 or below are left out, so a screen opened without ids builds an empty query.
kjson::Object locationQuery(qint64 id, qint64 placeId)
{
    kjson::Object query;
    if (id > 0)
        query["id"] = id;
    if (placeId > 0)
        query["place_id"] = placeId;
    return query;
}

} // namespace

LocationScreen::LocationScreen(qint64 id, qint64 placeId, QWidget *parent)
    : FieldPage(QStringLiteral("location"), S::t(QStringLiteral("mod_locations")),
                area::field_pages::endpoints::kLocationPage.url(), locationQuery(id, placeId),
                parent),
      m_id(id), m_placeId(placeId)
{
    setObjectName(QStringLiteral("location-screen"));
    HidScanTarget::Options options;
    options.id = QStringLiteral("location-reader");
    options.labels = {{QStringLiteral("pt"), QStringLiteral("Local")},
                      {QStringLiteral("jp"), QStringLiteral("場所")},
                      {QStringLiteral("en"), QStringLiteral("Location")}};
    options.feedback = true;
    // The reader and the camera button share readCode, so both accept the same addresses and
    // numbers and fail with the same message.
    m_target = new HidScanTarget(this, options,
                                 [this](const QString &text, const ScanRead &) { readCode(text); });
    frame().bar->addTrailing(new HidScanButton(frame().bar));
    auto *scanButton = new QToolButton(frame().bar);
    scanButton->setObjectName(QStringLiteral("location-scan"));
    scanButton->setAutoRaise(true);
    scanButton->setIcon(KIcons::named(QStringLiteral("qr_code"), KTheme::kText));
    scanButton->setIconSize(QSize(22, 22));
    scanButton->setToolTip(S::t(QStringLiteral("loc_scan")));
    scanButton->setAccessibleName(S::t(QStringLiteral("loc_scan")));
    connect(scanButton, &QToolButton::clicked, this,
            [this] { kDetach(scan(), QStringLiteral("scanning a location")); });
    frame().bar->addTrailing(scanButton);
}

QString LocationScreen::l(const QString &key, const QString &fallback) const
{
    // Until an answer has been read there are no server labels, so the fallback is what shows.
    return m_page ? m_page->label(key, fallback) : fallback;
}

QString LocationScreen::fileUrl(qint64 fileId, bool thumb) const
{
    QString url = KConfig::baseUrl() + QStringLiteral("/api/mobile/brisel/v1/location_page.php?");
    // A file is asked for through the record it belongs to. When the screen was opened for a
    // place, that id wins, for instance place_id=7&file=31&thumb=1; otherwise the zone's id is
    // used. Both are the ids the screen was opened with, not those in the answer.
    url += m_placeId >= 1 ? QStringLiteral("place_id=%1").arg(m_placeId)
                          : QStringLiteral("id=%1").arg(m_id);
    url += QStringLiteral("&file=%1").arg(fileId);
    if (thumb)
        url += QStringLiteral("&thumb=1");
    return url;
}

void LocationScreen::readPage(const kjson::Object &answer)
{
    // Replaces the whole answer at once, so references into the old one must not be kept beyond
    // the building of a view.
    m_page = LocationPage::fromJson(answer);
}

QWidget *LocationScreen::buildPage()
{
    // Needs m_page to be set, so readPage has to have run. A mode other than zone or place, an
    // empty one included, shows the catalogue.
    frame().bar->setTitle(m_page->title);
    const QString &mode = m_page->mode;
    if (mode == u"zone")
        return zone();
    if (mode == u"place")
        return place();
    return catalog();
}

void LocationScreen::openPage(qint64 id, qint64 placeId)
{
    // A place outranks a zone: ids 5 and 7 are pushed as 0 and 7, so the new page is asked for one
    // thing only.
    kDetach(kPushScreen(LocationArgs{placeId > 0 ? 0 : id, placeId}),
            QStringLiteral("opening a location"));
}

void LocationScreen::readCode(const QString &code)
{
    const LocationCode read = LocationCode::read(code);
    if (!read.valid()) {
        v18snack(this, S::t(QStringLiteral("loc_qr_invalid")), false);
        return;
    }
    openPage(read.id, read.placeId);
}

QCoro::Task<void> LocationScreen::scan()
{
    // The screen can be closed while the scan is running, and the coroutine would then resume with
    // a dangling this. The guarded pointer turns null in that case and is tested before a member
    // is used; a scan that returns no code ends quietly too.
    QPointer<LocationScreen> self(this);
    QCoro::Task<std::optional<QString>> scanning =
        v18scan(QPointer<QWidget>(this), S::t(QStringLiteral("loc_scan")));
    const std::optional<QString> code = co_await std::move(scanning);
    if (self && code)
        readCode(*code);
}

// ---- catalogue

void LocationScreen::setSearch(const QString &text)
{
    // Kept in the screen, not only in the field, so that catalog() can put it back when the page
    // is built again.
    m_search = text;
    fillCatalog();
}

void LocationScreen::setPlaceFilter(qint64 placeId)
{
    m_placeFilter = placeId;
    fillCatalog();
}

QList<LocationZone> LocationScreen::shownZones() const
{
    QList<LocationZone> out;
    if (!m_page)
        return out;
    // The needle is trimmed and lower-cased once here, so passes() gets it in that form and a
    // search of blanks becomes an empty one. The order of the answer is kept.
    const QString needle = m_search.trimmed().toLower();
    for (const LocationZone &zone : m_page->zones) {
        if (zone.passes(m_placeFilter, needle))
            out.append(zone);
    }
    return out;
}

QWidget *LocationScreen::catalog()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("location-catalog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(10);
    auto *search = new KSearchField(l("search"));
    search->setObjectName(QStringLiteral("location-search"));
    search->setAccessibleName(l("search", S::t(QStringLiteral("loc_scan"))));
    // The kept text goes in before the signals are connected, so restoring it does not run
    // setSearch while the lists below are not built yet.
    search->setText(m_search);
    connect(search, &KSearchField::changed, this, [this](const QString &t) { setSearch(t); });
    connect(search, &KSearchField::submitted, this, [this](const QString &t) { setSearch(t); });
    column->addWidget(search);
    m_chips = new QWidget;
    m_chips->setObjectName(QStringLiteral("location-places"));
    new KFlowLayout(m_chips, 6, 6);
    column->addWidget(m_chips);
    m_details = new QWidget;
    auto *detailsRow = new QHBoxLayout(m_details);
    detailsRow->setContentsMargins(0, 0, 0, 0);
    auto *details = new QToolButton;
    details->setObjectName(QStringLiteral("location-place-details"));
    details->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    details->setAutoRaise(true);
    details->setIcon(KIcons::named(QStringLiteral("info"), KTone::kBlue600));
    details->setText(l("place_details"));
    details->setAccessibleName(l("place_details", QStringLiteral("i")));
    // The filter is read at the time of the tap, not when the button is built, since the button
    // outlives changes of the filter.
    connect(details, &QToolButton::clicked, this, [this] { openPage(0, m_placeFilter); });
    detailsRow->addWidget(details);
    detailsRow->addStretch(1);
    column->addWidget(m_details);
    auto *zones = new QWidget;
    m_zones = new QVBoxLayout(zones);
    m_zones->setContentsMargins(0, 0, 0, 0);
    column->addWidget(zones);
    column->addStretch(1);
    fillCatalog();
    return content;
}

void LocationScreen::fillCatalog()
{
    // A search or filter set before a catalogue exists is just stored; catalog() applies it when
    // it calls this at its end.
    if (!m_chips || !m_zones || !m_page)
        return;
    // Only the chips and rows are rebuilt. The search field is left alone, so typing keeps its
    // focus and cursor, and new chips are what moves the selected mark.
    kClearLayout(m_chips->layout());
    const QList<LocationFloor> &floors = m_page->floors;
    const auto chip = [this](const QString &label, qint64 id, const QString &name) {
        KStat stat;
        stat.label = label;
        stat.selected = m_placeFilter == id;
        stat.color = KTone::kBrand;
        stat.onTap = [this, id] { setPlaceFilter(id); };
        auto *c = kStatChip(std::move(stat), m_chips);
        c->setObjectName(name);
        m_chips->layout()->addWidget(c);
    };
    // Filter 0 is the "all" choice; its chip comes first and is there even when the answer has no
    // floors.
    chip(l("all"), 0, QStringLiteral("location-place-0"));
    for (const LocationFloor &floor : floors)
        chip(floor.name, floor.id, QStringLiteral("location-place-%1").arg(floor.id));
    // Place details need one chosen place: with filter 0 the button would push a page with no id.
    m_details->setVisible(!floors.isEmpty() && m_placeFilter != 0);
    kClearLayout(m_zones);
    const QList<LocationZone> shown = shownZones();
    if (shown.isEmpty()) {
        m_zones->addWidget(ls::emptyState(l("empty", S::t(QStringLiteral("loc_empty"))),
                                          QStringLiteral("place"),
                                          QStringLiteral("location-empty")));
        return;
    }
    QList<QWidget *> rows;
    for (const LocationZone &z : shown)
        rows.append(zoneTile(z, true));
    m_zones->addWidget(fieldRowsCard(rows, QStringLiteral("location-zones")));
}

QWidget *LocationScreen::zoneTile(const LocationZone &zone, bool showFloor)
{
    // The tap needs the id alone, copied because the zone belongs to m_page, which the next answer
    // replaces. The floor name is shown in the catalogue, where floors mix, and left out on a
    // place's own page.
    const qint64 id = zone.id;
    const QColor color = v18color(zone.color, KTone::kBlue600);
    return ls::row(QStringLiteral("location-zone-%1").arg(id),
                   new ls::CodeTile(zone.code, color, false, ls::kTile), zone.label,
                   showFloor ? zone.floorName : QString(), QStringLiteral("chevron_right"),
                   [this, id] { openPage(id, 0); });
}

QWidget *LocationScreen::gallery(const QList<LocationFile> &photos, const QString &title)
{
    if (photos.isEmpty())
        return nullptr;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new KSectionTitle(title));
    // The side comes from the screen's width at building time, less both margins and two gaps of 8
    // px: with 346 px between the margins and three columns, (346 − 16) / 3 = 110 px. It stays
    // within 64 and 200, so a very narrow or not yet sized screen still gives visible pictures.
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    // Three to a row across the page's width.
    const int side =
        std::clamp((width() - 2 * kPageMargin - 2 * 8) / kGalleryColumns, 64, ls::kGalleryDecode);
    for (int i = 0; i < photos.size(); ++i) {
        const qint64 fileId = photos.at(i).id;
        const QString name = photos.at(i).name;
        auto *thumb =
            new V18Thumb(fileUrl(fileId, true), side, QStringLiteral("image"), v18bearer());
        auto *tap = new KTapArea(thumb);
        tap->setObjectName(QStringLiteral("location-photo-%1").arg(fileId));
        tap->setAccessibleName(name.isEmpty() ? title : name);
        const QString full = fileUrl(fileId);
        connect(tap, &QAbstractButton::clicked, this,
                [this, full, name] { v18openImage(this, full, v18bearer(), name); });
        grid->addWidget(tap, i / kGalleryColumns, i % kGalleryColumns);
    }
    // One column past the last takes the spare width, so the pictures stay packed to the left
    // instead of spreading.
    grid->setColumnStretch(kGalleryColumns, 1);
    column->addLayout(grid);
    return box;
}

// ---- zone

QWidget *LocationScreen::zone()
{
    const LocationPage &page = *m_page;
    const LocationZone &z = page.zone;
    // Copied out of the answer for the tap handlers below, which can run after m_page has been
    // replaced.
    const qint64 zoneId = z.id;
    const QString label = z.label;
    const QString floorName = z.floorName;
    const QColor color = v18color(z.color, KTone::kBlue600);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("location-zone"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(12);

    // Header.
    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(12);
    headRow->addWidget(new ls::CodeTile(z.code, color, true, ls::kHeaderTile));
    auto *names = new QVBoxLayout;
    names->addWidget(fieldLabel(floorName, field_pages_type::kLocationDetailPx, QFont::Normal,
                                KTone::kSlate500));
    names->addWidget(fieldLabel(label, field_pages_type::kLocationNamePx, QFont::Bold,
                                KTone::kSlate900, QStringLiteral("location-zone-label")));
    if (z.inactive) {
        auto *inactive = new KTintChip(l("inactive"), KTone::kRed700);
        inactive->setObjectName(QStringLiteral("location-inactive"));
        names->addWidget(inactive, 0, Qt::AlignLeft);
    }
    headRow->addLayout(names, 1);
    auto *map = new QToolButton;
    map->setObjectName(QStringLiteral("location-floor"));
    map->setAutoRaise(true);
    map->setIcon(KIcons::named(QStringLiteral("map"), KTone::kSlate700));
    map->setIconSize(QSize(22, 22));
    map->setToolTip(l("floor"));
    map->setAccessibleName(l("floor", floorName));
    const qint64 floorId = z.floorId;
    // The map button leads to the page of the zone's floor, so the floor id goes in as the place
    // id.
    connect(map, &QToolButton::clicked, this, [this, floorId] { openPage(0, floorId); });
    headRow->addWidget(map);
    column->addWidget(new KCard(head));

    // Facts.
    column->addWidget(new KInfoSection(
        l("info"), {new KInfoRow(l("zone"), z.code), new KInfoRow(l("floor"), floorName),
                    new KInfoRow(l("drawing"), z.mapped ? l("mapped") : l("pending")),
                    new KInfoRow(l("notes"), kDashIfEmpty(z.notes))}));

    // Photos.
    const QList<LocationFile> &photos = page.photos;
    const QList<LocationFile> &placePhotos = page.placePhotos;
    if (QWidget *g = gallery(photos, l("sector_photos")))
        column->addWidget(g);
    if (QWidget *g = gallery(placePhotos, l("place_photos") + QStringLiteral(" · ") + floorName))
        column->addWidget(g);
    // The empty note stands for both galleries together; with photos in just one of them, the
    // other section is simply absent.
    if (photos.isEmpty() && placePhotos.isEmpty()) {
        column->addWidget(new KSectionTitle(l("photos")));
        column->addWidget(ls::emptyState(l("empty_files"), QStringLiteral("image"),
                                         QStringLiteral("location-no-photos")));
    }

    // The plan, when it has shapes.
    auto shapes = std::make_shared<const QList<LocationPlanZone>>(page.planShapes);
    const double planWidth = double(page.planWidth);
    // The section is left out without shapes or with a width that gives no scale, so a background
    // alone does not bring up a plan.
    if (!shapes->isEmpty() && std::isfinite(planWidth) && planWidth > 0) {
        // A background id below 1 means no picture: the empty address makes the plan skip that
        // layer and draw the zones alone.
        const qint64 background = page.planBackground;
        auto *plan = new LocationPlanView(planWidth, double(page.planHeight), shapes,
                                          background >= 1 ? fileUrl(background) : QString());
        plan->setObjectName(QStringLiteral("location-plan"));
        if (plan->zonesLayer())
            plan->zonesLayer()->setPainter(LocationPlanPainter);
        m_plan = plan;
        // The height is worked out from the screen's width and not from the plan's own, which has
        // not been laid out yet, so this can run before the plan joins the column.
        fitPlan();
        column->addWidget(new KSectionTitle(l("drawing")));
        column->addWidget(new KCard(plan, QMargins(8, 8, 8, 8)));
    }

    // Stock.
    const QList<LocationStock> &stock = page.stock;
    // The heading's button and each stock row share this action: it opens the stock list for the
    // whole zone, not for the tapped item.
    const auto openStock = [zoneId, label] {
        KOpenParams params;
        params.label = label;
        params.args["type"] = "all";
        params.args["zone"] = zoneId;
        kDetach(KNav::instance().open(QStringLiteral("dadi_stock"), std::move(params)),
                QStringLiteral("opening the zone's stock"));
    };
    auto *consult = new QToolButton;
    consult->setObjectName(QStringLiteral("location-consult-stock"));
    consult->setAutoRaise(true);
    consult->setText(l("consult_stock"));
    consult->setAccessibleName(l("consult_stock", l("stock")));
    connect(consult, &QToolButton::clicked, this, openStock);
    column->addWidget(new KSectionTitle(l("stock") + QStringLiteral(" (") +
                                            QString::number(stock.size()) + QLatin1Char(')'),
                                        consult));
    if (stock.isEmpty()) {
        column->addWidget(ls::emptyState(l("empty"), QStringLiteral("inventory_2"),
                                         QStringLiteral("location-no-stock")));
    } else {
        QList<QWidget *> rows;
        for (int i = 0; i < stock.size(); ++i) {
            const LocationStock &entry = stock.at(i);
            auto *thumb =
                new V18Thumb(entry.photoUrl, ls::kStockThumb, QStringLiteral("inventory_2"));
            const QString sub = entry.code + QStringLiteral(" · ") + entry.type;
            KTapArea *r = ls::row(QStringLiteral("location-stock-%1").arg(i), thumb, entry.name,
                                  sub, QString(), openStock);
            auto *qty = fieldLabel(entry.qty, field_pages_type::kLocationQuantityPx, QFont::Bold,
                                   KTone::kSlate900);
            qty->setWordWrap(false);
            // row() has no place for a trailing text, so the quantity is added to its line layout
            // afterwards; as no trailing icon was given, it becomes the last item of the row.
            if (auto *line = r->findChild<QHBoxLayout *>())
                line->addWidget(qty);
            rows.append(r);
        }
        column->addWidget(fieldRowsCard(rows, QStringLiteral("location-stock")));
    }

    // Documents.
    if (page.canDocuments) {
        column->addWidget(new KSectionTitle(l("documents")));
        const QList<LocationFile> &documents = page.documents;
        if (documents.isEmpty()) {
            column->addWidget(ls::emptyState(l("empty_files"), QStringLiteral("description"),
                                             QStringLiteral("location-no-documents")));
        } else {
            QList<QWidget *> rows;
            for (const LocationFile &doc : documents) {
                const qint64 docId = doc.id;
                auto *mark = new QLabel;
                mark->setPixmap(
                    KIcons::named(QStringLiteral("description"), KTone::kSlate500).pixmap(20, 20));
                rows.append(ls::row(QStringLiteral("location-document-%1").arg(docId), mark,
                                    doc.name, QString(), QStringLiteral("open_in_new"),
                                    [zoneId, docId] {
                                        kOpenWeb(KHub::instance().webUrl() +
                                                 QStringLiteral("dadi_locations.php?id=%1&file=%2")
                                                     .arg(zoneId)
                                                     .arg(docId));
                                    }));
            }
            column->addWidget(fieldRowsCard(rows, QStringLiteral("location-documents")));
        }
    }

    // Assets, when the answer lists them.
    if (page.assets) {
        column->addWidget(new KSectionTitle(l("assets")));
        const QList<LocationAsset> &assets = *page.assets;
        if (assets.isEmpty()) {
            column->addWidget(ls::emptyState(l("empty"), QStringLiteral("settings"),
                                             QStringLiteral("location-no-assets")));
        } else {
            QList<QWidget *> rows;
            for (const LocationAsset &asset : assets) {
                const qint64 assetId = asset.id;
                auto *mark = new QLabel;
                mark->setPixmap(
                    KIcons::named(QStringLiteral("settings"), KTone::kSlate500).pixmap(20, 20));
                rows.append(ls::row(QStringLiteral("location-asset-%1").arg(assetId), mark,
                                    asset.name, asset.code, QStringLiteral("chevron_right"),
                                    [assetId] {
                                        kDetach(kPushScreen(AssetArgs{assetId, {}}),
                                                QStringLiteral("opening an asset"));
                                    }));
            }
            column->addWidget(fieldRowsCard(rows, QStringLiteral("location-assets")));
        }
    }

    auto *note =
        fieldLabel(S::t(QStringLiteral("loc_login_note")), field_pages_type::kLocationNotePx,
                   QFont::Normal, KTone::kSlate500, QStringLiteral("location-login-note"));
    note->setAlignment(Qt::AlignHCenter);
    column->addWidget(note);
    column->addStretch(1);
    return content;
}

void LocationScreen::fitPlan()
{
    // resizeEvent calls this whatever view is shown, so having no plan is a normal case here.
    if (!m_plan || m_plan->isEmpty())
        return;
    // The plan's width is the screen's less both page margins and the card's 8 px on each side.
    // With 616 px between the page margins, 600 remain, and a plan of ratio 1.5 gets a height of
    // 400 px. The lower limit of 1 keeps the width positive while the screen is still tiny.
    const int inner = std::max(1, width() - 2 * kPageMargin - 16);
    m_plan->setFixedHeight(m_plan->heightForWidth(inner));
}

void LocationScreen::resizeEvent(QResizeEvent *event)
{
    FieldPage::resizeEvent(event);
    fitPlan();
}

// ---- place

QWidget *LocationScreen::place()
{
    const LocationPlace &p = m_page->place;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("location-place"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(12);
    auto *head = new QWidget;
    auto *headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->addWidget(fieldLabel(p.name, field_pages_type::kLocationNamePx, QFont::Bold,
                                     KTone::kSlate900, QStringLiteral("location-place-name")));
    if (p.inactive) {
        auto *inactive = new KTintChip(l("inactive"), KTone::kRed700);
        inactive->setObjectName(QStringLiteral("location-inactive"));
        headColumn->addWidget(inactive, 0, Qt::AlignLeft);
    }
    headColumn->addWidget(fieldLabel(kDashIfEmpty(p.description),
                                     field_pages_type::kLocationDescriptionPx, QFont::Normal,
                                     KTone::kSlate700));
    column->addWidget(new KCard(head));
    if (QWidget *g = gallery(m_page->placePhotos, l("place_photos")))
        column->addWidget(g);
    column->addWidget(new KSectionTitle(l("spaces")));
    const QList<LocationZone> &zones = m_page->zones;
    // A place without zones keeps the heading and says so; otherwise the tiles match the
    // catalogue's, less the floor name, which would repeat on each row.
    if (zones.isEmpty()) {
        column->addWidget(ls::emptyState(l("no_sectors"), QStringLiteral("place"),
                                         QStringLiteral("location-no-zones")));
    } else {
        QList<QWidget *> rows;
        for (const LocationZone &z : zones)
            rows.append(zoneTile(z, false));
        column->addWidget(fieldRowsCard(rows, QStringLiteral("location-zones")));
    }
    column->addStretch(1);
    return content;
}

} // namespace area::field_pages
