/*
 * Shows either a searchable list of assets or one asset with photos, facts, notes and recent use,
 * as the server's answer decides. The FieldPage base fetches the page and calls readPage, which
 * stores the answer in m_page, then buildPage, which builds a fresh widget tree from it; the view
 * builders therefore rely on m_page being set. Searching changes the query and reloads in place,
 * while a tapped row or a scanned code opens a further asset page. Logging use and adding a photo
 * both go through post, which holds the two action buttons disabled until the request and the
 * following reload are over.
 */
#include "screens/field_pages/asset_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/multipart_form.h"
#include "core/scan_normalize.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/cards.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tappable.h"
#include "ui/kit/tint_chip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace area::field_pages {

namespace asset_screen {

// Side lengths in pixels of the square thumbnails; kStripThumb also fixes the height of the photo
// strip.
constexpr int kRowThumb = 52;
constexpr int kStripThumb = 200;

// The pixmap is drawn at exactly the label's fixed size, so a layout can't stretch the icon or
// clip it.
QLabel *iconLabel(const QString &icon, const QColor &color, int side)
{
    auto *mark = new QLabel;
    mark->setPixmap(KIcons::named(icon, color).pixmap(side, side));
    mark->setFixedSize(side, side);
    return mark;
}

} // namespace asset_screen

namespace as = asset_screen;

// The first usable key wins and the others are dropped: (7, "A1", "drill") gives only id 7, (0,
// "A1", "drill") gives only rn "A1", and (0, "", "") gives an empty object. A caller that wants a
// later key to count must therefore clear the earlier ones, as submitSearch does.
kjson::Object assetQuery(qint64 id, const QString &rn, const QString &query)
{
    kjson::Object out;
    if (id > 0)
        out["id"] = id;
    else if (!rn.isEmpty())
        out["rn"] = kjson::jstr(rn);
    else if (!query.isEmpty())
        out["q"] = kjson::jstr(query);
    return out;
}

// Unusable minutes don't stop the entry; they only leave the duration out. " 45 " is sent as 45,
// while "", "0", "-5", "1.5" and a number too large for 64 bits are sent without duration_minutes.
kjson::Object assetUsageBody(qint64 id, const QString &minutes, const QString &notes)
{
    kjson::Object body;
    body["id"] = id;
    body["action"] = "log_usage";
    bool ok = false;
    // A failed conversion returns 0 and clears ok; testing both ok and the sign keeps failed
    // parses, zero and negative numbers out of the body.
    const qint64 value = minutes.trimmed().toLongLong(&ok);
    if (ok && value > 0)
        body["duration_minutes"] = value;
    body["notes"] = kjson::jstr(notes.trimmed());
    return body;
}

// Base classes are initialised before members, so assetQuery still reads the intact rn here before
// m_rn takes it over by move. Swapping to a moved rn in the base arguments would lose the
// registration number.
AssetScreen::AssetScreen(qint64 id, QString rn, QWidget *parent)
    : FieldPage(QStringLiteral("asset"), S::t(QStringLiteral("mod_assets")),
                area::field_pages::endpoints::kAssetPage.url(), assetQuery(id, rn, {}), parent),
      m_id(id), m_rn(std::move(rn))
{
    setObjectName(QStringLiteral("asset-screen"));
    HidScanTarget::Options options;
    options.id = QStringLiteral("asset-reader");
    options.labels = {{QStringLiteral("pt"), QStringLiteral("Patrimônio")},
                      {QStringLiteral("jp"), QStringLiteral("資産")},
                      {QStringLiteral("en"), QStringLiteral("Assets")}};
    options.feedback = true;
    // The hardware reader's text goes to readCode, the same place where the camera scan ends, so
    // both kinds of read are normalised and opened alike. The second argument, with the details of
    // the read, isn't used.
    m_target = new HidScanTarget(this, options,
                                 [this](const QString &text, const ScanRead &) { readCode(text); });
    frame().bar->addTrailing(new HidScanButton(frame().bar));
    auto *scanButton = new QToolButton(frame().bar);
    scanButton->setObjectName(QStringLiteral("asset-scan"));
    scanButton->setAutoRaise(true);
    scanButton->setIcon(KIcons::named(QStringLiteral("qr_code"), KTheme::kText));
    scanButton->setIconSize(QSize(22, 22));
    scanButton->setToolTip(S::t(QStringLiteral("as_scan")));
    scanButton->setAccessibleName(S::t(QStringLiteral("as_scan")));
    // A click can't wait for a coroutine, so scan is started detached, with a text that describes
    // the running work.
    connect(scanButton, &QToolButton::clicked, this,
            [this] { kDetach(scan(), QStringLiteral("scanning an asset")); });
    frame().bar->addTrailing(scanButton);
}

// Replaces the whole stored page. It has to run before buildPage, which dereferences m_page
// without testing it.
void AssetScreen::readPage(const kjson::Object &answer)
{
    m_page = AssetPage::fromJson(answer);
}

// The title is set again on each build because the server supplies it; until the first answer the
// bar shows the general title given in the constructor.
QWidget *AssetScreen::buildPage()
{
    frame().bar->setTitle(m_page->title);
    return m_page->assetMode() ? asset() : list();
}

// Pushes a new screen instead of changing this one, so this page's own id, query and draft stay as
// they are.
void AssetScreen::openAsset(qint64 id, const QString &rn)
{
    kDetach(kPushScreen(AssetArgs{id, rn}), QStringLiteral("opening an asset"));
}

// The id is passed as 0 so that assetQuery in the new screen falls through to the registration
// number.
void AssetScreen::readCode(const QString &code)
{
    openAsset(0, scanNormalize(code).text.trimmed());
}

QCoro::Task<void> AssetScreen::scan()
{
    // The page can be destroyed while the camera scan is open. The guarded pointer becomes null in
    // that case, and it is tested before readCode touches the object.
    QPointer<AssetScreen> self(this);
    QCoro::Task<std::optional<QString>> scanning =
        v18scan(QPointer<QWidget>(this), S::t(QStringLiteral("as_scan")));
    const std::optional<QString> code = co_await std::move(scanning);
    if (self && code)
        readCode(*code);
}

// With "  drill " the draft keeps the spaces, so the rebuilt field shows what was typed, while the
// query sends "drill". An empty search sends no parameter at all.
void AssetScreen::submitSearch(const QString &text)
{
    m_draft = text;
    m_query = text.trimmed();
    // Both keys rank above the search text in assetQuery; if either were left set, the reload
    // would fetch the same asset again and ignore the search.
    m_id = 0;
    m_rn.clear();
    // The base reads its stored query when a load starts, so the new query must be in place before
    // reload.
    setQuery(assetQuery(m_id, m_rn, m_query));
    reload();
}

// ---- list

QWidget *AssetScreen::list()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("asset-list"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(10);
    auto *search = new KSearchField(S::t(QStringLiteral("as_search")));
    search->setObjectName(QStringLiteral("asset-search"));
    search->setAccessibleName(search->placeholderText());
    // The field is a new widget on each build, and m_draft carries the typed text over from the
    // previous one. The text is filled in before the signals are connected, so this step doesn't
    // run the handlers below.
    search->setText(m_draft);
    connect(search, &KSearchField::changed, this, [this](const QString &t) { m_draft = t; });
    connect(search, &KSearchField::submitted, this, [this](const QString &t) { submitSearch(t); });
    column->addWidget(search);
    // The number shown is the page's own total, not the number of rows built below.
    column->addWidget(
        fieldLabel(S::f(QStringLiteral("as_total"), {{QStringLiteral("n"), m_page->total}}),
                   field_pages_type::kAssetDetailPx, QFont::Normal, KTone::kSlate500,
                   QStringLiteral("asset-total")));
    const QString &notFound = m_page->notFound;
    // This hint doesn't replace the list: the server can report a term it couldn't find and still
    // send assets, and both are then shown.
    if (!notFound.isEmpty()) {
        auto *hint =
            new KHintBar(S::f(QStringLiteral("as_not_found"), {{QStringLiteral("q"), notFound}}),
                         KIcons::named(QStringLiteral("search"), KTone::kAmber700));
        hint->setObjectName(QStringLiteral("asset-not-found"));
        column->addWidget(hint);
    }
    const QList<AssetRow> &assets = m_page->assets;
    if (assets.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("v18_empty")),
                                 KIcons::named(QStringLiteral("settings"), KTone::kSlate400));
        empty->setObjectName(QStringLiteral("asset-empty"));
        column->addWidget(empty);
    } else {
        QList<QWidget *> rows;
        for (const AssetRow &row : assets) {
            // The click handler outlives this loop, and row refers into m_page, which the next
            // reload replaces. The id is therefore copied and captured by value.
            const qint64 id = row.id;
            auto *inner = new QWidget;
            auto *line = new QHBoxLayout(inner);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(12);
            line->addWidget(new V18Thumb(row.photo, as::kRowThumb, QStringLiteral("settings")));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(3);
            const QString name = row.name;
            QLabel *title = fieldLabel(name, field_pages_type::kAssetRowTitlePx, QFont::DemiBold,
                                       KTone::kSlate900);
            // Caps a long name at two lines plus 2 pixels of slack: with a line spacing of 18 the
            // limit is 2 * 18 + 2 = 38 pixels.
            title->setMaximumHeight(2 * title->fontMetrics().lineSpacing() + 2);
            texts->addWidget(title);
            // Collecting the non-empty parts first keeps the separator strictly between two texts.
            // Code "K-3" with no location gives "K-3", and if both are empty the line isn't added.
            QStringList sub;
            for (const QString &text : {row.code, row.location}) {
                if (!text.isEmpty())
                    sub.append(text);
            }
            if (!sub.isEmpty())
                texts->addWidget(fieldLabel(sub.join(QStringLiteral(" · ")),
                                            field_pages_type::kAssetDetailPx, QFont::Normal,
                                            KTone::kSlate500));
            texts->addWidget(new KTintChip(row.status.label, v18color(row.status.color)), 0,
                             Qt::AlignLeft);
            line->addLayout(texts, 1);
            const QString &rn = row.recordNumber;
            if (!rn.isEmpty())
                line->addWidget(fieldLabel(QStringLiteral("#") + rn,
                                           field_pages_type::kAssetDetailPx, QFont::DemiBold,
                                           KTone::kSlate400));
            auto *tap = new KTapArea(inner, QMargins(14, 10, 14, 10));
            tap->setObjectName(QStringLiteral("asset-row-%1").arg(id));
            tap->setAccessibleName(name);
            // The row knows its id, so the registration number stays empty; assetQuery would skip
            // it anyway for an id above 0.
            connect(tap, &QAbstractButton::clicked, this, [this, id] { openAsset(id, {}); });
            rows.append(tap);
        }
        column->addWidget(fieldRowsCard(rows, QStringLiteral("asset-rows")));
    }
    column->addStretch(1);
    return content;
}

// ---- one asset

qint64 AssetScreen::assetId() const
{
    // Gives 0 before the first answer has been read. The value comes from the loaded page, not
    // from m_id, because a page opened by registration number has m_id 0 and learns the real id
    // from the server.
    return m_page ? m_page->asset.id : 0;
}

QWidget *AssetScreen::asset()
{
    const AssetDetail &a = m_page->asset;
    const QString name = a.name;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("asset-detail"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(12);

    // Photos.
    const QList<QString> &photos = m_page->photos;
    if (!photos.isEmpty()) {
        auto *strip = new QWidget;
        auto *row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // Object names count positions in the strip, so they start at 0 again on each build and
        // don't identify a particular photo.
        for (int i = 0; i < photos.size(); ++i) {
            const QString url = photos.at(i);
            auto *tap = new KTapArea(new V18Thumb(url, as::kStripThumb, QStringLiteral("image")));
            tap->setObjectName(QStringLiteral("asset-photo-%1").arg(i));
            tap->setAccessibleName(name.isEmpty() ? S::t(QStringLiteral("as_add_photo")) : name);
            // The url and name are copied into the handler, since a reload can replace the page
            // data they came from. The empty header set means the full picture is requested
            // without extra headers from here.
            connect(tap, &QAbstractButton::clicked, this,
                    [this, url, name] { v18openImage(this, url, {}, name); });
            row->addWidget(tap);
        }
        // The strip is resized to the width of the scroll area, and this stretch takes up the
        // spare room, so a few photos stay packed to the left instead of spreading out.
        row->addStretch(1);
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("asset-photos"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(strip);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // 200 + 18 = 218 pixels: the thumbnail's height and some space below it, where a
        // horizontal scroll bar can sit. The vertical bar is switched off, so the strip scrolls
        // sideways only.
        scroll->setFixedHeight(as::kStripThumb + 18);
        column->addWidget(scroll);
    }

    // Header.
    auto *head = new QWidget;
    auto *headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(6);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(fieldLabel(name, field_pages_type::kAssetNamePx, QFont::Bold,
                                  KTone::kSlate900, QStringLiteral("asset-name")),
                       1);
    nameRow->addWidget(new KTintChip(a.status.label, v18color(a.status.color)), 0, Qt::AlignTop);
    headColumn->addLayout(nameRow);
    headColumn->addWidget(
        fieldLabel(QStringLiteral("#") + a.recordNumber + QStringLiteral(" · ") + a.code,
                   field_pages_type::kAssetCodePx, QFont::Normal, KTone::kSlate500,
                   QStringLiteral("asset-numbers")));
    auto *usageRow = new QHBoxLayout;
    usageRow->setSpacing(6);
    usageRow->addWidget(as::iconLabel(QStringLiteral("timer"), KTone::kSlate700, 16));
    usageRow->addWidget(fieldLabel(S::t(QStringLiteral("as_usage_total")) + QStringLiteral(": ") +
                                       m_page->usageTotal,
                                   field_pages_type::kAssetUsageTotalPx, QFont::Bold,
                                   KTone::kSlate900, QStringLiteral("asset-usage-total")),
                        1);
    headColumn->addLayout(usageRow);
    column->addWidget(new KCard(head));

    // Actions.
    if (m_page->canEdit) {
        auto *actions = new QHBoxLayout;
        actions->setSpacing(10);
        m_logButton = new QPushButton(KIcons::named(QStringLiteral("timer"), Qt::white),
                                      S::t(QStringLiteral("as_usage")));
        m_logButton->setObjectName(QStringLiteral("asset-log-usage"));
        m_logButton->setProperty("kind", QStringLiteral("filled"));
        connect(m_logButton, &QPushButton::clicked, this,
                [this] { kDetach(logUsage(), QStringLiteral("logging an asset's use")); });
        m_photoButton = new QPushButton(KIcons::named(QStringLiteral("photo_camera")),
                                        S::t(QStringLiteral("as_add_photo")));
        m_photoButton->setObjectName(QStringLiteral("asset-add-photo"));
        m_photoButton->setProperty("kind", QStringLiteral("outlined"));
        connect(m_photoButton, &QPushButton::clicked, this,
                [this] { kDetach(addPhoto(), QStringLiteral("adding an asset photo")); });
        actions->addWidget(m_logButton, 1);
        actions->addWidget(m_photoButton, 1);
        column->addLayout(actions);
        // New buttons start enabled, yet this build may be part of the reload that post is waiting
        // for. Applying the current state keeps them disabled until post finishes; without it a
        // second entry could be sent in between.
        setBusy(m_busy);
    }

    // Details.
    QList<QWidget *> rows;
    // Pairs a translation key with its value; the order here is the order on screen. An empty
    // value keeps its row and goes through kDashIfEmpty, so the section has the same five rows for
    // every asset.
    const std::pair<const char *, QString> facts[] = {{"as_maker", a.maker},
                                                      {"as_model", a.model},
                                                      {"as_category", a.category},
                                                      {"as_qty", a.quantity},
                                                      {"as_location", a.location}};
    for (const auto &[label, value] : facts)
        rows.append(new KInfoRow(S::t(QString::fromLatin1(label)), kDashIfEmpty(value)));
    const qint64 zone = a.mapZoneId;
    // An id of 0 or below means there is no zone to open, so the row is left out rather than shown
    // inactive.
    if (zone > 0) {
        auto *open =
            new KInfoRow(S::t(QStringLiteral("mod_locations")), S::t(QStringLiteral("loc_open")),
                         true, KIcons::named(QStringLiteral("place"), KTone::kBlue600));
        open->setObjectName(QStringLiteral("asset-location"));
        // Captures just the number, so the handler needs nothing from the page data. The zone id
        // is handed over twice, as the id of the open parameters and as an entry in their
        // arguments.
        connect(open, &QAbstractButton::clicked, this, [zone] {
            KOpenParams params;
            params.id = zone;
            params.args["id"] = zone;
            kDetach(KNav::instance().open(QStringLiteral("location"), std::move(params)),
                    QStringLiteral("opening an asset's zone"));
        });
        rows.append(open);
    }
    column->addWidget(new KInfoSection(S::t(QStringLiteral("v18_details")), rows));

    // Notes.
    const QString &notes = a.notes;
    if (!notes.isEmpty()) {
        column->addWidget(new KSectionTitle(S::t(QStringLiteral("as_notes"))));
        QLabel *text = fieldLabel(notes, field_pages_type::kAssetNotesPx, QFont::Normal,
                                  KTone::kSlate700, QStringLiteral("asset-notes-text"));
        // Lets the user mark and copy parts of the notes with the mouse.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(new KCard(text));
    }

    // Recent use.
    column->addWidget(new KSectionTitle(S::t(QStringLiteral("as_recent_usage"))));
    const QList<AssetUse> &usage = m_page->usage;
    if (usage.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("v18_empty")),
                                 KIcons::named(QStringLiteral("history"), KTone::kSlate400));
        empty->setObjectName(QStringLiteral("asset-no-usage"));
        column->addWidget(empty);
    } else {
        QList<QWidget *> entries;
        for (int i = 0; i < usage.size(); ++i) {
            const AssetUse &entry = usage.at(i);
            const QString &when = entry.when;
            const QString title = (when.isEmpty() ? QString() : kShortDateTime(when)) +
                                  QStringLiteral(" · ") + entry.duration;
            // As in the asset list, empty parts are dropped before joining, so an entry without
            // notes shows just the person, with no trailing separator.
            QStringList sub;
            for (const QString &text : {entry.who, entry.notes}) {
                if (!text.isEmpty())
                    sub.append(text);
            }
            auto *line = new QWidget;
            line->setObjectName(QStringLiteral("asset-usage-%1").arg(i));
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(14, 8, 14, 8);
            row->setSpacing(10);
            row->addWidget(as::iconLabel(QStringLiteral("history"), KTone::kSlate500, 18));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(fieldLabel(title, field_pages_type::kAssetUseTitlePx, QFont::DemiBold,
                                        KTone::kSlate900,
                                        QStringLiteral("asset-usage-%1-title").arg(i)));
            if (!sub.isEmpty())
                texts->addWidget(fieldLabel(sub.join(QStringLiteral(" · ")),
                                            field_pages_type::kAssetUseDetailPx, QFont::Normal,
                                            KTone::kSlate500));
            row->addLayout(texts, 1);
            entries.append(line);
        }
        column->addWidget(fieldRowsCard(entries, QStringLiteral("asset-usage")));
    }
    column->addStretch(1);
    return content;
}

// ---- actions

void AssetScreen::setBusy(bool busy)
{
    m_busy = busy;
    if (m_logButton)
        m_logButton->setEnabled(!busy);
    if (m_photoButton)
        m_photoButton->setEnabled(!busy);
}

// Shows the entry sheet, waits for it to close and posts what it returned. Without an overlay host
// for this widget nothing happens.
QCoro::Task<void> AssetScreen::logUsage()
{
    QPointer<AssetScreen> self(this);
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    // The id is taken before the sheet opens, so the entry belongs to the asset the user was
    // looking at even if the page is reloaded while the sheet is up.
    const qint64 id = assetId();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("asset-usage-sheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(10);
    column->addWidget(fieldLabel(S::t(QStringLiteral("as_usage")),
                                 field_pages_type::kAssetSectionTitlePx, QFont::Bold,
                                 KTone::kSlate900));
    column->addWidget(fieldLabel(S::t(QStringLiteral("as_minutes")),
                                 field_pages_type::kAssetFieldLabelPx, QFont::DemiBold,
                                 KTone::kSlate700));
    auto *minutes = new QLineEdit;
    minutes->setObjectName(QStringLiteral("asset-minutes"));
    minutes->setAccessibleName(S::t(QStringLiteral("as_minutes")));
    // This is just a hint to on-screen keyboards and doesn't check the input; other text can still
    // arrive and is sorted out in assetUsageBody.
    minutes->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(minutes);
    column->addWidget(fieldLabel(S::t(QStringLiteral("as_notes")),
                                 field_pages_type::kAssetFieldLabelPx, QFont::DemiBold,
                                 KTone::kSlate700));
    auto *notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("asset-usage-notes"));
    notes->setAccessibleName(S::t(QStringLiteral("as_notes")));
    // Room for three lines of text plus 16 pixels: a line spacing of 17 gives 3 * 17 + 16 = 67.
    notes->setFixedHeight(3 * notes->fontMetrics().lineSpacing() + 16);
    column->addWidget(notes);
    auto *save = new QPushButton(S::t(QStringLiteral("v18_save")));
    save->setObjectName(QStringLiteral("asset-usage-save"));
    save->setProperty("kind", QStringLiteral("filled"));
    // The sheet closes with what was typed; any other close posts nothing.
    connect(save, &QPushButton::clicked, sheet, [sheet, minutes, notes] {
        KOverlayHost::close(sheet, QVariant(QStringList{minutes->text(), notes->toPlainText()}));
    });
    column->addWidget(save);
    KOverlayOptions options;
    options.dragHandle = true;
    options.objectName = QStringLiteral("asset-usage-surface");
    QCoro::Task<std::optional<QVariant>> showing = host->showSheet(sheet, std::move(options));
    const std::optional<QVariant> result = co_await std::move(showing);
    // The page is tested first, as it may have been destroyed while the sheet was open. A sheet
    // closed without a result, or with one of another type, ends here with nothing posted.
    if (!self || !result || !result->canConvert<QStringList>())
        co_return;
    const QStringList typed = result->toStringList();
    if (typed.size() != 2)
        co_return;
    QCoro::Task<void> posting = post(assetUsageBody(id, typed.at(0), typed.at(1)), std::nullopt);
    co_await std::move(posting);
}

// Skips the sheet and posts for the asset currently loaded, with the same body rules as the
// sheet's own entry.
QCoro::Task<void> AssetScreen::postUsage(QString minutes, QString notes)
{
    QCoro::Task<void> posting = post(assetUsageBody(assetId(), minutes, notes), std::nullopt);
    co_await std::move(posting);
}

// Picks first and posts second; a cancelled pick or a page destroyed during it ends without a
// request.
QCoro::Task<void> AssetScreen::addPhoto()
{
    QPointer<AssetScreen> self(this);
    QCoro::Task<std::optional<QString>> picking = v18pickPhoto(QPointer<QWidget>(this));
    const std::optional<QString> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    QCoro::Task<void> posting = postPhoto(*picked);
    co_await std::move(posting);
}

QCoro::Task<void> AssetScreen::postPhoto(QString path)
{
    // Fills the body parameter only. With a photo given, post builds a multipart form and doesn't
    // read this object.
    kjson::Object none;
    QCoro::Task<void> posting = post(std::move(none), path);
    co_await std::move(posting);
}

// The photo decides the form of the request: with a path it is a multipart upload, without one a
// JSON post of body. Both go to the address the page is loaded from, and the action field tells
// them apart.
QCoro::Task<void> AssetScreen::post(kjson::Object body, std::optional<QString> photo)
{
    QPointer<AssetScreen> self(this);
    setBusy(true);
    // Left empty at first so that either branch can put its outcome in; one of them always does
    // before it is read below.
    std::optional<KOutcome<kjson::Object>> answer;
    if (photo) {
        KMultipartForm form;
        form.addField(QStringLiteral("id"), QString::number(assetId()));
        form.addField(QStringLiteral("action"), QStringLiteral("upload_photo"));
        v18file(form, QStringLiteral("photo"), *photo);
        QCoro::Task<kjson::Object> sending = KApi::instance().postMultipart(
            area::field_pages::endpoints::kAssetPage.url(), std::move(form));
        // The attempt turns the request into an outcome that can be asked for success or failure,
        // so a failed request reaches the message below and the buttons are enabled again.
        answer.emplace(co_await kAttempt(std::move(sending)));
    } else {
        QCoro::Task<kjson::Object> sending = KApi::instance().post(
            area::field_pages::endpoints::kAssetPage.url(), kjson::Value(std::move(body)));
        answer.emplace(co_await kAttempt(std::move(sending)));
    }
    // From here on members are used, so the page must have survived the request.
    if (!self)
        co_return;
    if (answer->ok()) {
        // The server's own message is preferred; a missing or empty one is replaced by the general
        // saved text.
        const QString message = kjson::str(kjson::at(answer->value(), "message"));
        v18snack(this, message.isEmpty() ? S::t(QStringLiteral("v18_saved")) : message);
        // Waiting for the reload keeps the busy state until the new entry or photo is on screen.
        // The page can disappear during this wait too, hence the second test after it.
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!self)
            co_return;
    } else {
        v18snack(this, v18err(answer->failure()), false);
    }
    // Reached after success and failure alike. After a reload the pointers already refer to the
    // rebuilt buttons, so it is those that become usable.
    setBusy(false);
}

} // namespace area::field_pages
