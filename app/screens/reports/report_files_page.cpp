/*
 * Shows a report's files in one panel and newly picked files in another. The constructor builds
 * both panels, load fills the first from the server, and addFiles with runPick fills the second.
 * m_files and m_picked hold the state; showFiles and showPicked clear their box and rebuild it
 * from the list, so a change to a list has to be followed by its show method. Both coroutines
 * check that they may still touch the page after they resume.
 */
#include "screens/reports/report_files_page.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "screens/reports/model/endpoints.h"
#include "screens/reports/report_common.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

constexpr int kFilesPageWidth = 760;

} // namespace

ReportFilesPage::ReportFilesPage(qint64 reportId, QWidget *parent) : KScreen(parent), m_id(reportId)
{
    setObjectName(QStringLiteral("ReportFilesPage"));
    // The page is there from the start; only its file list loads.
    const KPageFrame frame = kPageFrame(this, QStringLiteral("report-files"));
    frame.bar->setTitle(S::f(QStringLiteral("rep_files_title"), {{QStringLiteral("id"), m_id}}));
    QScrollArea *scroll = frame.scroll;
    // The content stops growing at kFilesPageWidth, so a wider viewport centres it instead of
    // leaving it at the left edge.
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFailurePaneArea(scroll);

    auto *content = new QWidget;
    content->setMaximumWidth(kFilesPageWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    auto *filesBody = new QWidget;
    m_filesBox = new QVBoxLayout(filesBody);
    m_filesBox->setContentsMargins(0, 0, 0, 0);
    m_filesBox->setSpacing(KTheme::kSpaceS);
    KPanelParams files;
    files.title = S::t(QStringLiteral("rep_files"));
    files.icon = KIcons::named(QStringLiteral("attach_file"), KTheme::kChosen);
    files.child = filesBody;
    auto *filesPanel = new KPanel(std::move(files));
    filesPanel->setObjectName(QStringLiteral("report-files-panel"));
    column->addWidget(filesPanel);

    auto *pickedBody = new QWidget;
    auto *pickedColumn = new QVBoxLayout(pickedBody);
    pickedColumn->setContentsMargins(0, 0, 0, 0);
    pickedColumn->setSpacing(KTheme::kSpaceM);
    // The strip has a layout of its own above the button, so showPicked can clear it without
    // removing the button.
    m_pickedBox = new QVBoxLayout;
    m_pickedBox->setContentsMargins(0, 0, 0, 0);
    pickedColumn->addLayout(m_pickedBox);
    m_add =
        new KOutlineButton(KIcons::named(QStringLiteral("add_photo_alternate"), KTheme::kNavyText),
                           S::t(QStringLiteral("rc_add_files")), false);
    m_add->setObjectName(QStringLiteral("report-files-add"));
    connect(m_add, &KOutlineButton::clicked, this, &ReportFilesPage::addFiles);
    pickedColumn->addWidget(m_add, 0, Qt::AlignLeft);
    // The button names the panel; a title above it would only repeat it.
    KPanelParams picked;
    picked.child = pickedBody;
    auto *pickedPanel = new KPanel(std::move(picked));
    pickedPanel->setObjectName(QStringLiteral("report-files-picked"));
    column->addWidget(pickedPanel);
    column->addStretch(1);
    scroll->setWidget(content);
    // Has to come after m_pickedBox is created, since showPicked clears that layout first.
    showPicked();
}

// For report 12 and an entry with index 0 the query is kind=report&id=12&att=0. The entry's own
// index is used, not its position in the list.
QString ReportFilesPage::fileUrl(const ReportAttachment &entry) const
{
    QUrl address(area::reports::endpoints::kFile.url());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("kind"), QStringLiteral("report"));
    query.addQueryItem(QStringLiteral("id"), QString::number(m_id));
    query.addQueryItem(QStringLiteral("att"), QString::number(entry.index));
    // setQuery replaces the whole query, so the tenant step comes after it and works on the
    // finished, encoded address.
    address.setQuery(query);
    return KConfig::withTenant(address.toString(QUrl::FullyEncoded));
}

QCoro::Task<void> ReportFilesPage::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["kind"] = "report";
    query["id"] = m_id;
    const kjson::Object answer =
        co_await KApi::instance().get(area::reports::endpoints::kFiles.url(), std::move(query));
    // The ticket may have lapsed during the request; it is checked before any member is touched.
    if (!ticket)
        co_return;
    // Entries are parsed into a local list first, so an exception halfway leaves m_files and the
    // shown rows as they were. Assigning rather than appending keeps a reload from doubling the
    // files.
    QList<ReportAttachment> listed;
    for (const kjson::Object &entry : kjson::requireObjects<KShapeError>(answer, "items"))
        listed.append(ReportAttachment::fromJson(entry));
    m_files = std::move(listed);
    showFiles();
}

void ReportFilesPage::showFiles()
{
    kClearLayout(m_filesBox);
    if (m_files.isEmpty()) {
        auto *empty =
            new KKitLabel(S::t(QStringLiteral("rep_no_files")),
                          reports_type::kShowFilesEmptyNormalPx, QFont::Normal, KTheme::kHint);
        empty->setObjectName(QStringLiteral("report-files-empty"));
        empty->setTextFormat(Qt::PlainText);
        m_filesBox->addWidget(empty);
        return;
    }
    for (const ReportAttachment &entry : m_files) {
        // The bytes come through the report file endpoint; the web address stays the
        // browser's fallback.
        ReportAttachment file = entry;
        // Set on a copy, so m_files keeps what the server sent, and before the row is built,
        // because the row stores its own attachment. reportAttachmentItems then prefers this
        // address for the bytes.
        file.nativeUrl = fileUrl(entry);
        m_filesBox->addWidget(new RFileRow(std::move(file)));
    }
}

void ReportFilesPage::showPicked()
{
    kClearLayout(m_pickedBox);
    if (m_picked.isEmpty())
        return;
    // The strip's callback holds a guarded pointer, so a call after the page is gone does nothing.
    // Its index refers to m_picked as it was when the strip was built, which is why each change
    // builds a new strip.
    QPointer<ReportFilesPage> self(this);
    m_pickedBox->addWidget(new RPickedStrip(m_picked, [self](int index) {
        if (self)
            self->removePicked(index);
    }));
}

void ReportFilesPage::addFiles()
{
    // A second click while a pick is still running is ignored, so two picks cannot overlap.
    if (m_picking)
        return;
    kDetach(runPick(), QStringLiteral("picking report files"));
}

QCoro::Task<void> ReportFilesPage::runPick()
{
    QPointer<ReportFilesPage> self(this);
    // A QCoro task runs at once up to its first suspension, so the flag is set before addFiles
    // returns.
    m_picking = true;
    const QList<RPickedFile> chosen = co_await pickReportFiles(this);
    // The page may be destroyed while the picker is open, so the guard is tested before m_picking
    // is written.
    if (!self)
        co_return;
    // Cleared before the empty check, so a pick that returns nothing still lets the button work
    // again.
    m_picking = false;
    if (chosen.isEmpty())
        co_return;
    // New picks are added after the earlier ones, and a file chosen twice is listed twice.
    m_picked += chosen;
    showPicked();
}

void ReportFilesPage::removePicked(int index)
{
    // With three picked files, 0 to 2 are accepted, while -1 or 3 leaves the list and the strip
    // alone.
    if (index < 0 || index >= m_picked.size())
        return;
    m_picked.removeAt(index);
    showPicked();
}
