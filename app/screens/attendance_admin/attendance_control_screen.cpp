/*
 * Shows the attendance records of a period as cards, under key figures, missing people and
 * absences, and lets a privileged user open a record or register a new one. Loads run through
 * fetch(), which asks the server for one page; apply() keeps the answer in m_page and its rows in
 * m_rows, then either rebuilds the content with render() or appends to the list already there. The
 * chips, the status menu and the search field change what the next fetch() sends and start a
 * reload. m_meta comes later, from loadMeta() after the first privileged answer, and until then
 * the register button is hidden and the cards do not react. Coroutines that touch members after a
 * wait first check that the screen still exists.
 */
#include "screens/attendance_admin/attendance_control_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/attendance_admin/att_records.h"
#include "screens/attendance_admin/attendance_admin_palette.h"
#include "screens/attendance_admin/attendance_admin_type.h"
#include "screens/attendance_admin/bulk_page.h"
#include "screens/attendance_admin/manual_page.h"
#include "screens/attendance_admin/model/endpoints.h"
#include "screens/attendance_admin/record_sheet.h"
#include "screens/attendance_admin/request_page.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kpi.h"
#include "ui/kit/links.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace attendance_control {

KKitLabel *label(const QString &value, qreal px, QFont::Weight weight, const QColor &color,
                 bool wrap = true)
{
    auto *shown = new KKitLabel(value, px, weight, color);
    // Names, reasons and other server texts go through here; as plain text, a "<b>" in one of them
    // is shown as typed instead of being read as markup.
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(wrap);
    return shown;
}

QString chipSheet(const QString &name)
{
    // The first arg() call fills %1 to %6 in one pass, so a "%" inside a value is not taken for a
    // placeholder. %7 is left over for the second call, which turns it into "font-size: 13px". The
    // object name in the selector keeps the rules to this one button, so it must equal the
    // button's objectName.
    return QStringLiteral(
               "QPushButton#%1 { background: %2; color: %3; border: 1px solid %4; "
               "border-radius: 16px; padding: 0 14px; min-height: 32px; font-size: %7px; "
               "font-weight: 600; }"
               "QPushButton#%1:checked { background: %5; color: %6; "
               "border-color: %6; }")
        .arg(name, aapal::kSurface.name(), aapal::kInk.name(), aapal::kFieldBorder.name(),
             aapal::kFilterActive.name(), aapal::kBlue.name())
        .arg(attendance_admin_type::kControlChipCssPx);
}

/// One dense line of a panel: an icon, the bold name over a grey line, an optional trailing
/// text.
QWidget *personLine(const QString &name, const QIcon &icon, const QColor &iconColor,
                    const QString &below, const QString &trailing)
{
    Q_UNUSED(iconColor);
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);
    auto *mark = new QLabel;
    mark->setPixmap(icon.pixmap(20, 20));
    row->addWidget(mark, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(1);
    column->addWidget(
        label(name, attendance_admin_type::kPersonLineBoldPx, QFont::Bold, aapal::kInk));
    // An empty second line adds no label, so the row shrinks to the name alone.
    if (!below.isEmpty())
        column->addWidget(
            label(below, attendance_admin_type::kPersonLineNormalPx, QFont::Normal, aapal::kMuted));
    // The stretch of 1 gives the column all spare width and pushes a trailing text to the far
    // edge.
    row->addLayout(column, 1);
    if (!trailing.isEmpty()) {
        KKitLabel *end = label(trailing, attendance_admin_type::kPersonLineEndExtraBoldPx,
                               QFont::ExtraBold, aapal::kAmber, false);
        end->setObjectName(QStringLiteral("attendance-missing-late"));
        row->addWidget(end, 0, Qt::AlignVCenter);
    }
    return host;
}

/// The icon of a register entry.
QIcon registerIcon(const QString &value)
{
    if (value == u"manual")
        return KIcons::named(QStringLiteral("edit_note"), aapal::kBlue);
    if (value == u"bulk")
        return KIcons::named(QStringLiteral("layers"), aapal::kGreen);
    if (value == u"holiday_work")
        return KLucide::icon(QStringLiteral("calendar-plus"));
    if (value == u"zangyo")
        return KLucide::icon(QStringLiteral("clock"), aapal::kAmber);
    if (value == u"absence")
        return KLucide::icon(QStringLiteral("user-x"), aapal::kRed);
    // Reached by "business_trip" and by any value not named above, so a new register entry gets
    // this icon until it has a branch of its own.
    return KLucide::icon(QStringLiteral("route"), aapal::kBlue);
}

} // namespace attendance_control

namespace ac = attendance_control;

// Keeps the starting filter and builds the parts that outlive a redraw: the frame, the register
// button and the search field. An empty status becomes "all", the key that query() and
// buildFilters() treat as no filter.
AttendanceControlScreen::AttendanceControlScreen(QString from, QString to, QString status,
                                                 QString searchText, QWidget *parent)
    : KScreen(parent), m_from(std::move(from)), m_to(std::move(to)),
      m_status(status.isEmpty() ? QStringLiteral("all") : std::move(status))
{
    setObjectName(QStringLiteral("AttendanceControlScreen"));
    // A failed reload keeps the page as it was and says nothing.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("attendance-control"));

    m_register = new QToolButton(m_frame.bar);
    m_register->setObjectName(QStringLiteral("attendance-control-register"));
    m_register->setIcon(KIcons::named(QStringLiteral("add_circle_outline"), KRole::kText));
    m_register->setIconSize(QSize(24, 24));
    m_register->setAutoRaise(true);
    // Stays hidden until loadMeta() has the texts and rights that the menu is built from.
    m_register->hide();
    connect(m_register, &QToolButton::clicked, this, [this] { showRegisterMenu(); });
    m_frame.bar->addTrailing(m_register);

    // Created once with the screen as parent, because render() replaces the content around it and
    // typed text must survive that. buildFilters() places it in the new content and shows it.
    m_search = new KSearchField(S::t(QStringLiteral("attc_search")), false, this);
    m_search->setObjectName(QStringLiteral("attendance-control-search"));
    m_search->setAccessibleName(S::t(QStringLiteral("attc_search")));
    // fetch() reads the text from the field itself, so a search passed to the constructor already
    // counts in the first load.
    m_search->setText(searchText);
    m_search->hide();
    connect(m_search, &KSearchField::submitted, this, [this] { submitSearch(); });
    // There is no page yet, so this sets the fallback title and shows the loading state.
    render();
}

AttendanceControlScreen::~AttendanceControlScreen()
{
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

// Builds the request parameters, leaving out what does not filter. With from "2024-05-01", an
// empty to, status "all" and search "  sato ", page 1 gives from=2024-05-01, q=sato and page=1.
kjson::Object AttendanceControlScreen::query(const QString &from, const QString &to,
                                             const QString &status, const QString &search, int page)
{
    kjson::Object q;
    if (!from.isEmpty())
        q["from"] = kjson::jstr(from);
    if (!to.isEmpty())
        q["to"] = kjson::jstr(to);
    // "all" is the screen's own word for no status filter, so it is left out just like an empty
    // status.
    if (!status.isEmpty() && status != u"all")
        q["status"] = kjson::jstr(status);
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty())
        q["q"] = kjson::jstr(trimmed);
    q["page"] = page;
    return q;
}

// Uses the server's title once a page is there and has one, otherwise the module's shared text.
QString AttendanceControlScreen::titleText() const
{
    const QString title = m_page ? m_page->title : QString();
    return title.isEmpty() ? S::t(QStringLiteral("mod_attendance_control")) : title;
}

// True while pages remain after the last one answered: page 2 of 3 offers more, page 3 of 3 does
// not, and neither does a screen without a page.
bool AttendanceControlScreen::offersMore() const
{
    return m_page && m_page->page < m_page->pages;
}

QCoro::Task<void> AttendanceControlScreen::load(KLoadTicket ticket)
{
    co_await fetch(ticket, false);
}

QCoro::Task<void> AttendanceControlScreen::loadNext(KLoadTicket ticket)
{
    co_await fetch(ticket, true);
}

// Loads page 1, or the page after the last one applied when next is set, and hands the answer to
// apply(). A failed further page is swallowed here, while a failed first page is thrown on to the
// load cycle.
QCoro::Task<void> AttendanceControlScreen::fetch(KLoadTicket ticket, bool next)
{
    // The screen can be closed while the request runs. The guard lives in the coroutine and turns
    // null then, so it must be tested before any member is used after the wait.
    QPointer<AttendanceControlScreen> guard(this);
    // Also clears the flag when a full reload starts while a further page was still being waited
    // for.
    m_loadingMore = next;
    if (next)
        renderFooter();
    // With m_pageNo at 2, a further page asks for 3, while a reload starts again at 1.
    const int asked = next ? m_pageNo + 1 : 1;
    // Reading the field here means that a new period or status also sends search text that was
    // typed but not submitted.
    kjson::Object sent = query(m_from, m_to, m_status, m_search->text(), asked);
    kjson::Object answer;
    try {
        const QString url = area::attendance_admin::endpoints::kAttendanceControlPage.url();
        QCoro::Task<kjson::Object> request = KApi::instance().get(url, std::move(sent));
        answer = co_await std::move(request);
    } catch (...) {
        // The guard comes first because the screen may be gone. An error of a load whose ticket no
        // longer counts is dropped, so it cannot disturb the state of a newer one.
        if (!guard || !ticket)
            co_return;
        // m_pageNo is left as it was, so another try asks for the same page again. The flag is
        // cleared before renderFooter(), which would otherwise draw the spinner once more.
        m_loadingMore = false;
        if (next) {
            renderFooter();
            co_return;
        }
        // Without a page the failed-load pane shows; with one the page stays as it was.
        throw;
    }
    // An outdated answer is dropped as a whole, before it can overwrite m_page, the period or the
    // rows.
    if (!guard || !ticket)
        co_return;
    // Must come before the check below, which reads m_page.
    apply(AttendanceControlPage::fromJson(answer), asked, next);
    if (!m_metaAsked && m_page->privileged) {
        // Asked for at most once in the life of the screen, whatever the answer.
        m_metaAsked = true;
        // Runs on its own, so the records are shown without waiting for it.
        kDetach(loadMeta(), QStringLiteral("loading the attendance management meta"));
    }
}

// Takes over an answer. A first page replaces the rows and redraws everything; a further page only
// extends the list and redraws the footer, so the rest of the content stays in place.
void AttendanceControlScreen::apply(AttendanceControlPage answer, int pageNo, bool next)
{
    // The rows are taken out before the answer is stored, because m_rows holds those of all loaded
    // pages while m_page describes the latest answer only.
    const QList<AttendanceRecord> rows = std::exchange(answer.rows, {});
    m_page = std::move(answer);
    m_pageNo = pageNo;
    m_loadingMore = false;
    // The period the server answers with replaces the one asked for. The period line and the
    // checked chip therefore follow what was really loaded, and the next page is asked for with
    // the same days.
    m_from = m_page->from;
    m_to = m_page->to;
    // An answer without a status keeps the current choice.
    if (!m_page->status.isEmpty())
        m_status = m_page->status;
    if (next && m_records) {
        // m_rows and the model must grow by the same rows in the same order, since openRecord()
        // uses the index of a card to look up m_rows.
        m_rows += rows;
        m_records->recordModel()->appendRows(rows);
        // The list does not scroll by itself, so it has to be made taller for the new cards.
        m_records->fitHeight();
        if (m_empty && !m_rows.isEmpty())
            m_empty->hide();
        m_records->setVisible(!m_rows.isEmpty());
        renderFooter();
        return;
    }
    m_rows = rows;
    render();
}

// Fetches the management texts and rights, then switches on what depends on them. If nothing comes
// back, the register button stays hidden and the cards stay inert, while the records remain
// readable.
QCoro::Task<void> AttendanceControlScreen::loadMeta()
{
    QPointer<AttendanceControlScreen> guard(this);
    QCoro::Task<std::shared_ptr<const KAttManage>> loading = KAttManage::load();
    std::shared_ptr<const KAttManage> meta = co_await std::move(loading);
    if (!guard || !meta)
        co_return;
    m_meta = std::move(meta);
    // Qt may read a tool tip as rich text, so this one is escaped; the accessible name is plain
    // text and must not be.
    m_register->setToolTip(m_meta->t(QStringLiteral("ponto_actions_register")).toHtmlEscaped());
    m_register->setAccessibleName(m_meta->t(QStringLiteral("ponto_actions_register")));
    m_register->show();
    // Covers a list that is already on screen; one built later gets the same setting in render(),
    // from m_meta.
    if (m_records)
        m_records->setTappable(true);
    emit metaReady();
}

void AttendanceControlScreen::loadMore()
{
    // Ignores the request without a page, during any running load and after the last page, so a
    // double click cannot append the same page twice.
    if (!m_page || m_loadingMore || loadCycle().isLoading() || !offersMore())
        return;
    // Set before renderFooter(), which draws the spinner instead of the button when it sees the
    // flag.
    m_loadingMore = true;
    renderFooter();
    // Uses the same load cycle as a reload, but with loadNext() in place of load().
    reloadWith([this](KLoadTicket ticket) { return loadNext(ticket); });
}

// The new period must be stored before reload(), because fetch() builds its query from the
// members.
void AttendanceControlScreen::chooseRange(const AttendanceControlRange &range)
{
    m_from = range.from;
    m_to = range.to;
    reload();
}

void AttendanceControlScreen::chooseStatus(const QString &key)
{
    m_status = key;
    reload();
}

// Nothing needs storing, as fetch() takes the text from the field.
void AttendanceControlScreen::submitSearch()
{
    reload();
}

QCoro::Task<void> AttendanceControlScreen::openRecord(int row)
{
    // The sheet needs m_meta, and the row is checked because the list may have become shorter
    // since the click was wired.
    if (!m_meta || row < 0 || row >= m_rows.size())
        co_return;
    QPointer<AttendanceControlScreen> guard(this);
    QCoro::Task<bool> showing = showAttendanceRecordSheet(this, m_meta, m_rows.at(row));
    const bool changed = co_await std::move(showing);
    // A changed record can alter the figures and the order too, so everything is loaded afresh
    // from page 1, and further pages have to be asked for again.
    if (guard && changed)
        reload();
}

// Lists what the register menu offers; it is empty until m_meta is there. The two forms of the
// program come first, then the four requests, each marked external when m_meta has no managed form
// for it.
QList<AttendanceControlScreen::RegisterEntry> AttendanceControlScreen::registerEntries() const
{
    if (!m_meta)
        return {};
    QList<RegisterEntry> entries;
    entries.append(
        {QStringLiteral("manual"), m_meta->t(QStringLiteral("ponto_manual_add")), false});
    entries.append({QStringLiteral("bulk"), m_meta->t(QStringLiteral("ponto_bulk_add")), false});
    // Pairs the value that chooseRegister() and registerIcon() understand with the key of its
    // text. The two differ: "business_trip" is shown with the text of "shucchou_request_cta".
    const std::pair<const char *, const char *> kinds[] = {
        {"holiday_work", "request_holiday_work"},
        {"zangyo", "add_zangyo"},
        {"absence", "add_absence"},
        {"business_trip", "shucchou_request_cta"}};
    for (const auto &[value, key] : kinds) {
        const QString kind = QString::fromLatin1(value);
        entries.append(
            {kind, m_meta->t(QString::fromLatin1(key)), !m_meta->hasManagedRequest(kind)});
    }
    return entries;
}

void AttendanceControlScreen::showRegisterMenu()
{
    if (!m_meta)
        return;
    auto *menu = new QMenu(m_register);
    menu->setObjectName(QStringLiteral("attendance-control-register-menu"));
    // A new menu is built at each click and deletes itself when it closes, so none pile up under
    // the button.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const RegisterEntry &entry : registerEntries()) {
        // Draws the line between the two forms and the requests, so it depends on "holiday_work"
        // being the first request in registerEntries().
        if (entry.value == u"holiday_work")
            menu->addSeparator();
        QString shown = entry.text;
        // A single "&" in a menu text marks a shortcut letter and is not shown; "R&D" has to be
        // passed as "R&&D" to appear as "R&D".
        shown.replace(u'&', QStringLiteral("&&"));
        // The external mark stands after the text: the page opens in the browser.
        if (entry.external)
            shown += QStringLiteral("  \u2197");
        QAction *action = menu->addAction(ac::registerIcon(entry.value), shown);
        action->setData(entry.value);
        action->setObjectName(QStringLiteral("attendance-register-") + entry.value);
        // popup() returns at once and the entries are gone by the time of the click, so the action
        // keeps its own copy.
        const QString value = entry.value;
        connect(action, &QAction::triggered, this, [this, value] {
            kDetach(chooseRegister(value), QStringLiteral("opening a register entry"));
        });
    }
    menu->popup(m_register->mapToGlobal(QPoint(0, m_register->height())));
}

// Opens the page behind a menu entry. The value is taken by copy because the coroutine may outlive
// the caller's string.
QCoro::Task<void> AttendanceControlScreen::chooseRegister(QString value)
{
    if (!m_meta)
        co_return;
    QWidget *page = nullptr;
    if (value == u"manual") {
        page = new AttendanceManualPage(m_meta);
    } else if (value == u"bulk") {
        page = new AttendanceBulkPage(m_meta);
    } else if (m_meta->hasManagedRequest(value)) {
        page = new AttendanceManagedRequestPage(m_meta, value);
    } else {
        // No form in the program: the server's web page, when it is one of ours.
        kOpenWeb(m_meta->web(value));
        co_return;
    }
    co_await openPage(page);
}

QCoro::Task<void> AttendanceControlScreen::openPage(QWidget *page)
{
    QPointer<AttendanceControlScreen> guard(this);
    QCoro::Task<QVariant> pushing = KNav::instance().push(page);
    const QVariant result = co_await std::move(pushing);
    // Only a true of type bool reloads. Without the type check, a text or a number as the result
    // would also convert to true; leaving the page without a result gives an invalid value and no
    // reload.
    if (guard && result.typeId() == QMetaType::Bool && result.toBool())
        reload();
}

// ---- rendering

void AttendanceControlScreen::render()
{
    // Set on each redraw, as the title can change with the answer.
    m_frame.bar->setTitle(titleText());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    // The search field lives with the screen: it leaves the old content before that goes.
    const bool focused = m_search->hasFocus();
    // Hiding takes the keyboard focus away, which is why it was noted first and is given back at
    // the end. Otherwise a search would throw the user out of the field on each reload.
    m_search->hide();
    m_search->setParent(this);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("attendance-control-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(buildChips());
    // A single day is written once, "2024-05-01"; a longer period as "2024-05-01 〜 2024-05-31".
    const QString period = m_from == m_to ? m_from : m_from + QStringLiteral(" 〜 ") + m_to;
    KKitLabel *periodLine =
        ac::label(period, attendance_admin_type::kAttendanceControlScreenPeriodLineBoldPx,
                  QFont::Bold, aapal::kMuted);
    periodLine->setObjectName(QStringLiteral("attendance-control-period"));
    column->addWidget(periodLine);
    column->addWidget(buildFilters());
    column->addWidget(buildFigures());
    if (QWidget *missing = buildMissing())
        column->addWidget(missing);
    if (QWidget *absences = buildAbsences())
        column->addWidget(absences);

    // The number is the count in the server's answer, not the number of rows loaded so far.
    KKitLabel *heading =
        ac::label(m_page->labels.value(QStringLiteral("records")) + QStringLiteral(" (") +
                      QString::number(m_page->count) + QLatin1Char(')'),
                  attendance_admin_type::kAttendanceControlScreenHeadingExtraBoldPx,
                  QFont::ExtraBold, aapal::kInk);
    heading->setObjectName(QStringLiteral("attendance-control-heading"));
    column->addWidget(heading);

    auto *empty = new KEmpty(S::t(QStringLiteral("attc_empty")),
                             KIcons::named(QStringLiteral("inbox"), aapal::kMuted));
    empty->setObjectName(QStringLiteral("attendance-control-empty"));
    // The empty note and the list are both built and only one is visible, so apply() can switch
    // between them without a redraw.
    empty->setVisible(m_rows.isEmpty());
    m_empty = empty;
    column->addWidget(empty);

    auto *records = new AttRecordView;
    records->recordModel()->setRows(m_rows);
    records->setTappable(m_meta != nullptr);
    records->setVisible(!m_rows.isEmpty());
    connect(records, &AttRecordView::activated, this, [this](int row) {
        kDetach(openRecord(row), QStringLiteral("opening an attendance record"));
    });
    m_records = records;
    column->addWidget(records);

    auto *footerHost = new QVBoxLayout;
    m_footerHost = footerHost;
    column->addLayout(footerHost);
    column->addStretch(1);
    // The previous footer belongs to the old content. Forgetting it here keeps renderFooter() from
    // deleting it on its own.
    m_footer = nullptr;
    renderFooter();

    m_frame.showContent(content);
    // Card heights depend on the width, so they are fitted once the content is in the frame.
    records->fitHeight();
    if (focused)
        m_search->setFocus();
}

// Replaces just the footer: a spinner while a further page loads, a button while more pages
// remain, nothing after the last.
void AttendanceControlScreen::renderFooter()
{
    if (!m_footerHost)
        return;
    // loadMore() gets here from the click of the button inside this very footer, so it may only be
    // deleted after that signal has returned.
    if (m_footer)
        m_footer->deleteLater();
    m_footer = nullptr;
    if (!offersMore())
        return;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("attendance-control-footer"));
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 4, 0, 4);
    row->addStretch(1);
    if (m_loadingMore) {
        auto *spinner = new KLoading(22, aapal::kBlue);
        spinner->setObjectName(QStringLiteral("attendance-control-more-spinner"));
        row->addWidget(spinner);
    } else {
        QPushButton *more = attmanage::outlineButton(S::t(QStringLiteral("common_more")), QIcon());
        more->setObjectName(QStringLiteral("attendance-control-more"));
        more->setEnabled(!loadCycle().isLoading());
        connect(more, &QPushButton::clicked, this, [this] { loadMore(); });
        row->addWidget(more);
    }
    row->addStretch(1);
    m_footer = host;
    m_footerHost->addWidget(host);
}

QWidget *AttendanceControlScreen::buildChips()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("attendance-control-chips"));
    auto *row = new KFlowLayout(host, 8, 8);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char *, const std::optional<AttendanceControlRange> *> periods[] = {
        {"today", &m_page->today},
        {"yesterday", &m_page->yesterday},
        {"week", &m_page->week},
        {"month", &m_page->month}};
    for (const auto &[period, chip] : periods) {
        // A period that the server's answer leaves out gets no chip.
        if (!*chip)
            continue;
        const QString name = QStringLiteral("attendance-chip-") + QLatin1String(period);
        auto *button = new QPushButton(S::t(QStringLiteral("attc_") + QLatin1String(period)));
        button->setObjectName(name);
        button->setCheckable(true);
        // Both ends must match, so a period that equals none of the chips leaves them all
        // unchecked, and two chips with the same days are both checked.
        button->setChecked((*chip)->from == m_from && (*chip)->to == m_to);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(32);
        button->setStyleSheet(ac::chipSheet(name));
        // Copied for the click, since the pointer leads into m_page, which the next answer
        // replaces.
        const AttendanceControlRange range = **chip;
        connect(button, &QPushButton::clicked, this, [this, range] { chooseRange(range); });
        row->addWidget(button);
    }
    return host;
}

QWidget *AttendanceControlScreen::buildFilters()
{
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_search->show();
    row->addWidget(m_search, 1);

    // Stays empty when no status of the answer has the current key; the button then shows its icon
    // alone.
    QString current;
    // A copy, because the menu is built from it at a later click.
    const QList<AttendanceControlStatus> statuses = m_page->statuses;
    for (const AttendanceControlStatus &entry : statuses)
        if (entry.key == m_status)
            current = entry.label;
    auto *button =
        new QPushButton(KIcons::named(QStringLiteral("filter_list"), aapal::kInk), current);
    button->setObjectName(QStringLiteral("attendance-control-status"));
    button->setToolTip(S::t(QStringLiteral("attc_status")).toHtmlEscaped());
    button->setAccessibleName(S::t(QStringLiteral("attc_status")));
    button->setCursor(Qt::PointingHandCursor);
    const QColor fill = m_status == u"all" ? aapal::kFilterIdle : aapal::kFilterActive;
    button->setProperty("fill", fill);
    button->setStyleSheet(
        QStringLiteral("QPushButton#attendance-control-status { background: %1; color: %2; "
                       "border: 1px solid %3; border-radius: 8px; padding: 0 12px; "
                       "min-height: 38px; font-weight: 600; }")
            .arg(fill.name(), aapal::kInk.name(), aapal::kFieldBorder.name()));
    connect(button, &QPushButton::clicked, this, [this, button, statuses] {
        auto *menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("attendance-control-status-menu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const AttendanceControlStatus &entry : statuses) {
            const QString key = entry.key;
            QString shown = entry.label;
            QAction *action = menu->addAction(shown.replace(u'&', QStringLiteral("&&")));
            action->setCheckable(true);
            // Compared when the menu opens, so the mark follows the status in force at that
            // moment.
            action->setChecked(key == m_status);
            connect(action, &QAction::triggered, this, [this, key] { chooseStatus(key); });
        }
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    m_statusButton = button;
    row->addWidget(button);
    return host;
}

// The figures come from the answer as they are and are not counted from the loaded rows, so they
// do not grow with further pages.
QWidget *AttendanceControlScreen::buildFigures()
{
    const AttendanceControlPage &page = *m_page;
    const auto figure = [](qint64 count) { return QString::number(count); };
    auto *grid = new KKpiGrid({
        new KKpiTile(KIcons::named(QStringLiteral("list"), aapal::kBlue),
                     S::t(QStringLiteral("attc_records")), figure(page.total), aapal::kBlue),
        new KKpiTile(KIcons::named(QStringLiteral("alarm"), aapal::kAmber),
                     S::t(QStringLiteral("attc_late")), figure(page.late), aapal::kAmber),
        new KKpiTile(KIcons::named(QStringLiteral("event_busy"), aapal::kRed),
                     S::t(QStringLiteral("attc_absence")), figure(page.absence), aapal::kRed),
        new KKpiTile(KIcons::named(QStringLiteral("login"), aapal::kTeal),
                     S::t(QStringLiteral("attc_open")), figure(page.open), aapal::kTeal),
    });
    grid->setObjectName(QStringLiteral("attendance-control-figures"));
    return grid;
}

QWidget *AttendanceControlScreen::buildMissing()
{
    const QList<AttendanceControlMissing> &people = m_page->missingToday;
    // The null result tells render() to leave the panel out, so no empty frame or spacing remains.
    if (people.isEmpty())
        return nullptr;
    auto *body = new QWidget;
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (const AttendanceControlMissing &person : people) {
        // A value of 0 or less gives an empty trailing text, for which personLine() adds no label.
        const qint64 late = person.late;
        list->addWidget(ac::personLine(
            person.name, KIcons::named(QStringLiteral("person"), aapal::kAmber), aapal::kAmber,
            S::t(QStringLiteral("attc_start")) + QLatin1Char(' ') + person.workStart,
            late >= 1 ? QStringLiteral("+") + kHm(late) : QString()));
    }
    KPanelParams params;
    params.title = m_page->labels.value(QStringLiteral("missing")) + QStringLiteral(" (") +
                   QString::number(people.size()) + QLatin1Char(')');
    params.icon = KIcons::named(QStringLiteral("person_search"), aapal::kAmber);
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("attendance-control-missing"));
    return panel;
}

QWidget *AttendanceControlScreen::buildAbsences()
{
    const QList<AttendanceControlAbsence> &absences = m_page->absences;
    if (absences.isEmpty())
        return nullptr;
    auto *body = new QWidget;
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (const AttendanceControlAbsence &absence : absences) {
        QStringList parts;
        // Empty parts are skipped so that no separator stands alone: date "2024-05-01", no type
        // and reason "Flu" give "2024-05-01 · Flu". If all three are empty, personLine() drops the
        // grey line.
        for (const QString &part : {absence.date, absence.type, absence.reason}) {
            if (!part.isEmpty())
                parts.append(part);
        }
        list->addWidget(ac::personLine(
            absence.name, KIcons::named(QStringLiteral("event_busy"), aapal::kPurple),
            aapal::kPurple, parts.join(QStringLiteral(" · ")), QString()));
    }
    KPanelParams params;
    params.title = m_page->labels.value(QStringLiteral("absences")) + QStringLiteral(" (") +
                   QString::number(absences.size()) + QLatin1Char(')');
    params.icon = KIcons::named(QStringLiteral("beach_access"), aapal::kPurple);
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("attendance-control-absences"));
    return panel;
}
