/*
 * Loads one project and shows it as a facts card, a files card and a parts card, from which files
 * can be opened and downloaded. load() stores the parsed answer in m_page and calls render(),
 * which builds the whole content anew from it; resizeEvent() calls render() again when the width
 * crosses the wide breakpoint. Because a rebuild replaces the row widgets, anything that must
 * outlast it, such as a download in progress, is kept in members and applied to the new widgets.
 * The coroutines test that their screen or load still counts after a wait, before they use it.
 */
#include "screens/project_library/project_library_detail_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "core/session.h"
#include "l10n/s.h"
#include "screens/project_library/model/endpoints.h"
#include "screens/project_library/project_library_model.h"
#include "screens/project_library/project_library_type.h"
#include "screens/project_library/project_library_views.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/file_viewer_screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace {

// Pixel heights that partsTable() both applies to the table and sums up for its total height, so
// the two uses have to stay in step.
constexpr int kTableHead = 38;
constexpr int kTableRow = 36;

// Takes the id by value and uses no screen member, so the request does not depend on the screen
// while it waits.
QCoro::Task<kjson::Object> fetchProject(qint64 id)
{
    kjson::Object query;
    query["id"] = id;
    const QString url = area::project_library::endpoints::kProjectLibraryPage.url();
    kjson::Object page = co_await KApi::instance().get(url, query);
    co_return page;
}

// `key` becomes the widget's object name; it is not looked up as a text.
QLabel *mutedText(const QString &text, const QString &key)
{
    QLabel *label = kPlainLabel(text);
    label->setObjectName(key);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(KTheme::kMuted.name()));
    return label;
}

QWidget *cardHeader(const QString &title, QWidget *trailing = nullptr)
{
    auto *head = new QWidget;
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, KTheme::kSpaceS);
    auto *label =
        new KKitLabel(title, project_library_type::kDetailTitlePx, QFont::Bold, plib::kAccent);
    // Titles can come from the server's texts, so markup in them is shown as written instead of
    // being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The title takes all spare width and wraps, which leaves `trailing` its own width at the
    // right edge.
    row->addWidget(label, 1);
    if (trailing)
        row->addWidget(trailing);
    return head;
}

/// One file row: its icon, name and "type · size", a download button at the right; tapping the
/// row opens the file.
class FileRow final : public KTappable {
public:
    explicit FileRow(QWidget *parent = nullptr) : KTappable(parent)
    {
        // As narrow as the page: the name wraps and elides (a button keeps its one-line width).
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }

protected:
    // Replaces the base class's painting: only the feedback is drawn here, and the icon, texts and
    // download button paint themselves as child widgets.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintFeedback(p);
    }
};

} // namespace

ProjectLibraryDetailScreen::ProjectLibraryDetailScreen(qint64 id, QString name, QWidget *parent)
    : KScreen(parent), m_id(id), m_name(std::move(name))
{
    setObjectName(QStringLiteral("ProjectLibraryDetailScreen"));
    KScreenFrameOptions options;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("pld"), options);
    m_title = plib::barTitle(frame.bar, QStringLiteral("pld"));
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("pld-loading"));
    m_scroll = frame.scroll;
    // With no page yet, this sets the title to the name passed in and shows the loading view.
    render();
}

ProjectLibraryDetailScreen::~ProjectLibraryDetailScreen() = default;

// Before the first answer an empty text set stands in, so a caller gets its fallback or the key
// itself and need not test m_page.
QString ProjectLibraryDetailScreen::t(std::string_view key, const QString &fallback) const
{
    return m_page ? m_page->texts.text(key, fallback) : ProjectLibraryTexts().text(key, fallback);
}

QString ProjectLibraryDetailScreen::titleText() const
{
    return m_title->text();
}

QCoro::Task<void> ProjectLibraryDetailScreen::load(KLoadTicket ticket)
{
    QCoro::Task<kjson::Object> request = fetchProject(m_id);
    kjson::Object page = co_await std::move(request);
    // Tested straight after the wait, before m_page is touched, so an answer for a load that no
    // longer counts is dropped. A request that throws does not get this far: the exception passes
    // to whoever awaits load(), and m_page keeps what it had.
    if (!ticket)
        co_return;
    m_page = ProjectLibraryDetailPage::fromJson(page);
    render();
    if (m_openOnLoad > 0) {
        // The wish is cleared before it is acted on, so it counts for one load: with 12 set, the
        // first answer opens file 12 and a later reload opens nothing. An id that is not among the
        // files is dropped without a message.
        const qint64 wanted = std::exchange(m_openOnLoad, 0);
        if (const ProjectLibraryFile *file = m_page->file(wanted)) {
            const ProjectLibraryFile opened = *file; // a copy: opening may render again
            openFile(opened);
        }
    }
}

// Builds the content from m_page and may be called at any time; each call replaces the widgets of
// the one before. Callers must not hold on to rows, buttons or references into the old content
// across it.
void ProjectLibraryDetailScreen::render()
{
    const QString name = m_page ? m_page->item.name : QString();
    // The server's name wins once it is known; an empty one leaves the name the screen was opened
    // with.
    m_title->setText(name.isEmpty() ? m_name : name);
    if (!m_page) {
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    // Records the layout this build uses. It has to be set before partsCard() reads it, and
    // resizeEvent() compares against it later.
    m_wide = width() >= KTheme::kBreakpointWide;
    const int margin = plib::marginFor(width());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("pld-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(margin, margin, margin, margin + 24);
    column->setSpacing(plib::kGap);
    // Emptied before filesCard() runs, since fileRow() appends the new buttons. The old pointers
    // would otherwise stay in the list after their widgets are deleted, and setDownloading() would
    // use them.
    m_downloadButtons.clear();
    column->addWidget(factsCard());
    column->addWidget(filesCard());
    column->addWidget(partsCard());
    column->addStretch(1);
    // The scroll area takes ownership of the new content and deletes the former one along with its
    // rows.
    m_scroll->setWidget(content);
    m_content = content;
    m_body->setCurrentWidget(m_scroll);
    // New buttons start out enabled; this disables them again if a download was running when the
    // rebuild came.
    setDownloading(m_downloading);
}

QWidget *ProjectLibraryDetailScreen::factsCard()
{
    const ProjectLibraryItem &item = m_page->item;
    // Copied for the button's action, which can then run without reading m_page, a member that the
    // next load replaces.
    const QString editUrl = item.editUrl;
    auto *edit = new KActionButton(
        KHeroAction{t("pl_btn_view_edit"), KIcons::named(QStringLiteral("edit"), plib::kAccent),
                    [editUrl] { kOpenWeb(editUrl); }, KActionKind::Outline},
        true);
    edit->setObjectName(QStringLiteral("pld-edit"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    column->addWidget(cardHeader(t("pl_tab_info"), edit));
    const std::pair<QString, QString> rows[] = {
        {t("pl_field_name"), item.name},
        {t("description"), item.description},
        {t("pl_field_tags"), plib::tagsLine(item.tags)},
        {t("pl_catalog_budget_cost"), plib::yenOrEmpty(item.budgetCost)},
        {t("pl_catalog_budget_service"), plib::yenOrEmpty(item.budgetService)},
        {t("pl_catalog_expected_time"), plib::minutesRow(m_page->texts, item.expectedMinutes)},
        {t("created_at"), item.createdAt},
        {t("updated_at"), item.updatedAt},
    };
    // Matched to `rows` by position, so a new fact needs an entry at the same place in both arrays
    // and a higher loop bound.
    const char *const keys[] = {"pld-name",        "pld-description",    "pld-tags",
                                "pld-budget-cost", "pld-budget-service", "pld-expected-time",
                                "pld-created",     "pld-updated"};
    for (int i = 0; i < 8; ++i) {
        auto *row = new KInfoRow(rows[i].first, rows[i].second);
        row->setObjectName(QString::fromLatin1(keys[i]));
        // A fact without a value keeps its row and object name but is hidden, so a project without
        // a description shows no empty line.
        row->setVisible(!row->isBlank());
        column->addWidget(row);
    }
    auto *card = new KCard(body);
    card->setObjectName(QStringLiteral("pld-facts"));
    return card;
}

QWidget *ProjectLibraryDetailScreen::filesCard()
{
    const QList<ProjectLibraryFile> &files = m_page->files;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(cardHeader(t("pl_tab_files") + QStringLiteral(" (%1)").arg(files.size())));
    for (const ProjectLibraryFile &file : files)
        column->addWidget(fileRow(file));
    // The heading still shows its count, here "(0)", with this line below it in place of rows.
    if (files.isEmpty())
        column->addWidget(mutedText(t("no_records"), QStringLiteral("pld-no-files")));
    auto *card = new KCard(body);
    card->setObjectName(QStringLiteral("pld-files"));
    return card;
}

// Builds one row with two click targets: the download button saves the file and the rest of the
// row opens it. It also adds the button to m_downloadButtons, so it belongs to a render() pass
// that has cleared that list.
QWidget *ProjectLibraryDetailScreen::fileRow(const ProjectLibraryFile &file)
{
    const QString id = file.idText;
    auto *row = new FileRow;
    row->setObjectName(QStringLiteral("pld-file-") + id);
    row->setAccessibleName(file.name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(KTheme::kSpaceXs, KTheme::kSpaceXs, 0, KTheme::kSpaceXs);
    layout->setSpacing(KTheme::kSpaceM);
    layout->addWidget(plib::iconLabel(plib::fileIcon(file.type), plib::kAccent, 22));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new plib::LinesLabel(file.name, 2, KTheme::kText, 14);
    // Clicks on the name, and on the line under it, pass through to the row; without this the
    // labels could take them and the row would not open.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(name);
    QLabel *sub = mutedText(file.typeLabel + QStringLiteral(" · ") + file.sizeLabel,
                            QStringLiteral("pld-file-sub"));
    sub->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(sub);
    layout->addLayout(texts, 1);
    auto *download = new QToolButton;
    download->setObjectName(QStringLiteral("pld-download-") + id);
    download->setIcon(KIcons::named(QStringLiteral("download"), plib::kAccent));
    download->setIconSize(QSize(22, 22));
    download->setAutoRaise(true);
    // Qt shows a tooltip as rich text when it looks like markup, so the text is escaped here; the
    // accessible name below is set as it is.
    download->setToolTip(t("download").toHtmlEscaped());
    download->setAccessibleName(t("download"));
    download->setCursor(Qt::PointingHandCursor);
    layout->addWidget(download);
    m_downloadButtons.append(download);
    // Both handlers hold their own copy of the file, because `file` refers into m_page, which a
    // reload replaces. With the screen as context, the connections end when it is destroyed.
    connect(download, &QToolButton::clicked, this, [this, file] { downloadFile(file); });
    connect(row, &KTappable::clicked, this, [this, file] { openFile(file); });
    return row;
}

// Lays the same parts out as a table on a wide page and as stacked blocks on a narrow one, going
// by the m_wide that render() has just set.
QWidget *ProjectLibraryDetailScreen::partsCard()
{
    const QList<ProjectLibraryPart> &parts = m_page->parts;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(cardHeader(t("pl_parts_label") + QStringLiteral(" (%1)").arg(parts.size())));
    if (parts.isEmpty())
        column->addWidget(mutedText(t("pl_no_parts"), QStringLiteral("pld-no-parts")));
    else
        column->addWidget(m_wide ? partsTable(parts) : partsBlocks(parts));
    auto *card = new KCard(body);
    card->setObjectName(QStringLiteral("pld-parts"));
    return card;
}

QWidget *ProjectLibraryDetailScreen::partsTable(const QList<ProjectLibraryPart> &parts)
{
    // Text keys for the headings, in the order of `cells` below. The column count of 8 also stands
    // in the table's constructor and in the cell loop, so a new column changes all four places.
    const char *const heads[] = {
        "pl_field_name",    "sku",  "quantity", "unit", "unit_price", "pl_part_size_spec",
        "pl_part_cut_spec", "notes"};
    auto *table = new QTableWidget(int(parts.size()), 8);
    table->setObjectName(QStringLiteral("pld-parts-table"));
    QStringList labels;
    for (const char *head : heads)
        labels << t(head);
    table->setHorizontalHeaderLabels(labels);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setFixedHeight(kTableHead);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setFrameShape(QFrame::NoFrame);
    table->setWordWrap(false);
    // The table is made tall enough for all its rows below, so the page does the vertical
    // scrolling and only a wide table scrolls sideways by itself.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (qsizetype r = 0; r < parts.size(); ++r) {
        const ProjectLibraryPart &part = parts.at(r);
        const QString cells[] = {part.name,
                                 part.sku,
                                 plib::quantity(part.quantity),
                                 part.unit,
                                 plib::yenOrEmpty(part.unitPrice),
                                 part.sizeSpec,
                                 part.cutSpec,
                                 part.notes};
        // The table takes ownership of the items; a missing value still gets an item, so each row
        // has all its cells.
        for (int c = 0; c < 8; ++c)
            table->setItem(int(r), c, new QTableWidgetItem(cells[c]));
        table->setRowHeight(int(r), kTableRow);
    }
    // Room for the horizontal scroll bar is reserved whether or not it shows, so it does not cover
    // the last row. Three parts give 38 + 3 * 36 = 146 pixels, plus the bar's height and 2.
    const int scrollRoom = table->horizontalScrollBar()->sizeHint().height();
    table->setFixedHeight(kTableHead + int(parts.size()) * kTableRow + scrollRoom + 2);
    return table;
}

// The narrow form of the material list. It leaves out the unit price, which only the table shows,
// and gives the size and cut a caption because there are no column headings.
QWidget *ProjectLibraryDetailScreen::partsBlocks(const QList<ProjectLibraryPart> &parts)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("pld-parts-blocks"));
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const ProjectLibraryPart &part = parts.at(i);
        // Lines go between blocks only, so three parts get two lines and a single part gets none.
        if (i > 0) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(KTheme::kLine.name()));
            column->addWidget(line);
        }
        auto *block = new QWidget;
        block->setObjectName(QStringLiteral("pld-part"));
        auto *lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, KTheme::kSpaceS, 0, KTheme::kSpaceS);
        lines->setSpacing(2);
        auto *head = new QHBoxLayout;
        auto *name = new KKitLabel(part.name, project_library_type::kDetailPartNamePx, QFont::Bold,
                                   KTheme::kText);
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        head->addWidget(name, 1);
        QLabel *qty = mutedText(QStringLiteral("× ") + plib::quantity(part.quantity) +
                                    QLatin1Char(' ') + part.unit,
                                QStringLiteral("pld-part-qty"));
        // The quantity stays on one line at the top right while a long name wraps beside it.
        qty->setWordWrap(false);
        head->addWidget(qty, 0, Qt::AlignTop);
        lines->addLayout(head);
        const QString &sku = part.sku;
        const QString &size = part.sizeSpec;
        const QString &cut = part.cutSpec;
        const QString &notes = part.notes;
        // From here on an empty value adds no line, so a part with just a name and quantity takes
        // up only its heading.
        if (!sku.isEmpty())
            lines->addWidget(mutedText(sku, QStringLiteral("pld-part-sku")));
        if (!size.isEmpty())
            lines->addWidget(kPlainLabel(t("pl_part_size_spec") + QStringLiteral(": ") + size));
        if (!cut.isEmpty())
            lines->addWidget(kPlainLabel(t("pl_part_cut_spec") + QStringLiteral(": ") + cut));
        if (!notes.isEmpty())
            lines->addWidget(mutedText(notes, QStringLiteral("pld-part-notes")));
        column->addWidget(block);
    }
    return host;
}

// One flag serves the whole screen: while a file downloads, the download buttons of all rows are
// disabled. The flag is stored as well as applied, since render() passes it in again for new
// buttons.
void ProjectLibraryDetailScreen::setDownloading(bool downloading)
{
    m_downloading = downloading;
    for (QWidget *button : std::as_const(m_downloadButtons))
        button->setEnabled(!downloading);
}

void ProjectLibraryDetailScreen::openFile(const ProjectLibraryFile &file)
{
    // Files not marked as native are left to the web page at their own address; only native ones
    // go to the viewer.
    if (!file.nativeFile) {
        kOpenWeb(file.url);
        return;
    }
    QList<KViewerItem> items{plib::fileItem(file)};
    // openFile() is an ordinary function and does not wait for the viewer; the text says which
    // task was detached.
    kDetach(kOpenViewer(std::move(items), 0, std::nullopt, QString()),
            QStringLiteral("opening a project library file"));
}

// Takes the file by value because the coroutine's frame must own it: the row and its handler can
// be deleted by a render() during the waits. The busy flag is set for the whole time from the
// request to the end of the save, and each exit after that on a living screen clears it.
QCoro::Task<void> ProjectLibraryDetailScreen::downloadFile(ProjectLibraryFile file)
{
    if (!file.nativeFile) {
        kOpenWeb(file.downloadUrl);
        co_return;
    }
    // Checked here as well as through the disabled buttons, so a second call during a download
    // returns without starting another.
    if (m_downloading)
        co_return;
    // Becomes null if the screen is destroyed during a wait; the coroutine goes on regardless, so
    // it has to ask before using any member.
    QPointer<ProjectLibraryDetailScreen> guard(this);
    // Remembered now so that the session after the wait can be compared with the one that started
    // the download.
    const QString token = KSession::instance().bearer();
    const KViewerItem item = plib::fileItem(file);
    setDownloading(true);
    QByteArray bytes;
    bool failed = false;
    try {
        QCoro::Task<QByteArray> loading = item.bytes();
        bytes = co_await std::move(loading);
    } catch (...) {
        // Only the report and a local flag are handled here, since neither needs the screen; the
        // message to the user waits until the guard has been tested.
        KErrorHook::report(QStringLiteral("ProjectLibraryDetailScreen"), std::current_exception());
        failed = true;
    }
    if (!guard)
        co_return;
    if (failed) {
        KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Failure);
        setDownloading(false);
        co_return;
    }
    // The bytes of a user who signed out (or of another user) are never saved.
    if (!KSession::hasInstance() || KSession::instance().bearer() != token) {
        // This exit shows no message, but it still has to free the buttons, or no file could be
        // downloaded until the screen is reopened.
        setDownloading(false);
        co_return;
    }
    // The buttons stay disabled during the save too, so a second save dialog cannot be started
    // from this screen.
    QCoro::Task<KSaveOutcome> saving =
        kSaveBytesAs(this, QStringLiteral("pld-save-dialog"), plib::saveName(file.name), bytes);
    const KSaveOutcome outcome = co_await std::move(saving);
    if (!guard)
        co_return;
    // The save is another wait, hence the second guard test above. Only a failed save is
    // announced; any other outcome just ends the download.
    if (outcome == KSaveOutcome::Failed)
        KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Failure);
    setDownloading(false);
}

// Rebuilds only when the width changes sides of the breakpoint, not on each step of a resize.
// Before the first answer there is no content to lay out, and render() will read the width itself
// when it arrives.
void ProjectLibraryDetailScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (m_page && (width() >= KTheme::kBreakpointWide) != m_wide)
        render();
}
