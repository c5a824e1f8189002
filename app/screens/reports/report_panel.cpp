/*
 * Opens the report panel over a window and runs its home page. showReportPanel picks a sheet or a
 * side panel from the window's width and waits until the overlay ends; the frame inside it holds a
 * navigator whose first page is the home. The home keeps its state in members, and rebuild() turns
 * them into what shows, by syncing the list face in place or by building a new face. Loads are
 * coroutines that take a ticket, wait for the server and leave the members alone if the home is
 * gone or the ticket is out of date. Closing runs the other way, from the home through a callback
 * to the frame and on to the overlay host.
 */
#include "screens/reports/report_panel.h"
#include "core/attempt.h"
#include "screens/reports/reports_palette.h"
#include "ui/kit/painted_box.h"
#include "ui/runtime/load_cycle.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "core/timers.h"
#include "desktop/platform_brightness.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/reports/model/endpoints.h"
#include "screens/reports/model/reports_args.h"
#include "screens/reports/report_common.h"
#include "screens/reports/report_panel_list.h"
#include "screens/reports/report_reply_card.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// The toast over the home: a rounded box with the text and, with an action, its button.
class RpanelToast final : public QWidget {
public:
    RpanelToast(const QString &text, QColor fill, const QString &actionLabel,
                std::function<void()> action, QWidget *parent)
        : QWidget(parent), m_fill(fill)
    {
        setObjectName(QStringLiteral("report-panel-toast"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 10, 10);
        row->setSpacing(KTheme::kSpaceS);
        auto *label = new KKitLabel(text, reports_type::kRpanelToastLabelDemiBoldPx,
                                    QFont::DemiBold, Qt::white);
        // Wrapping makes the height depend on the width, so placeToast() fixes the width first and
        // then asks the layout for the height.
        label->setWordWrap(true);
        row->addWidget(label, 1);
        if (action) {
            auto *button = new QPushButton(kPlainButtonText(actionLabel));
            button->setObjectName(QStringLiteral("report-panel-toast-action"));
            button->setFlat(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QStringLiteral(
                "QPushButton{color:" KCSS_ACCENT_LINE_STRONG
                ";font-weight:800;border:none;background:transparent;padding:4px 8px;}"));
            // The connection holds its own copy of the action. The action may therefore call
            // hideToast() or say(), which clear or replace the home's copy, while it is still
            // running; the old toast is deleted later, not during the click.
            connect(button, &QPushButton::clicked, this, [action] { action(); });
            row->addWidget(button);
        } else {
            // Without a button, clicks go to what lies below.
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), m_fill, 12);
    }

private:
    QColor m_fill;
};

// The frame around the composer inside the panel: a bar with "My reports" and close.
QWidget *rpanelComposerHost(const ReportPanelPalette &pal, QWidget *composer,
                            std::function<void()> onMyReports, std::function<void()> onClose)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("report-panel-new-view"));
    host->setAutoFillBackground(true);
    QPalette colours = host->palette();
    colours.setColor(QPalette::Window, pal.surface());
    host->setPalette(colours);
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget;
    bar->setMinimumHeight(44);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 4, 6, 4);
    auto *mine =
        new QPushButton(KLucide::icon(QStringLiteral("list"), reportspal::kPanelAccent, 18),
                        ReportPanelHome::t(QStringLiteral("rpanel_my_reports")));
    mine->setObjectName(QStringLiteral("report-panel-my-reports"));
    mine->setCursor(Qt::PointingHandCursor);
    mine->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:10px;"
                       "padding:6px 12px;font-weight:600;}")
            .arg(kWithAlpha(reportspal::kPanelAccent, pal.dark ? 0.25 : 0.1).name(QColor::HexArgb),
                 pal.dark ? QStringLiteral(KCSS_ACCENT_LINE) : reportspal::kPanelAccent.name()));
    // The button is its own context object, so the connection ends with it. The callbacks given by
    // newReport() check weak pointers, because the navigator or the home may be gone by the time
    // of a click.
    QObject::connect(mine, &QPushButton::clicked, mine, [onMyReports] { onMyReports(); });
    row->addWidget(mine);
    row->addStretch(1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("report-panel-new-close"));
    close->setToolTip(ReportPanelHome::t(QStringLiteral("rpanel_close")));
    close->setIcon(KLucide::icon(QStringLiteral("x"), pal.muted(), 20));
    close->setAutoRaise(true);
    QObject::connect(close, &QToolButton::clicked, close, [onClose] { onClose(); });
    row->addWidget(close);
    column->addWidget(bar);
    auto *lineWidget = new QWidget;
    lineWidget->setFixedHeight(1);
    lineWidget->setAutoFillBackground(true);
    QPalette linePal = lineWidget->palette();
    linePal.setColor(QPalette::Window, pal.line());
    lineWidget->setPalette(linePal);
    column->addWidget(lineWidget);
    column->addWidget(composer, 1);
    return host;
}

} // namespace

// ---- helpers

ReportPanelLayout reportPanelLayout(int windowWidth)
{
    // At 719 the panel is a sheet as wide as the window. At 720 it is a side panel of 720 * 0.62 =
    // 446.4, rounded to 446, and from 900 it is fixed at 480.
    if (windowWidth < 720)
        return {true, windowWidth};
    if (windowWidth >= 900)
        return {false, 480};
    return {false, int(std::lround(windowWidth * 0.62))};
}

// Blocks go first, so that the tag pattern never sees the text inside them. The block pattern is
// lazy: it stops at the first closing fence, where a greedy one would also swallow the words
// between two blocks. A block without a closing fence is not matched as a block. Trimming touches
// the ends alone, so "Hi ```ve-ask x``` <b>there</b>" becomes "Hi  there" with both inner spaces.
QString reportPanelClean(const QString &text)
{
    static const QRegularExpression ask(QStringLiteral("```ve-ask[\\s\\S]*?```"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QString out = text;
    out.remove(ask);
    out.remove(tag);
    return out.trimmed();
}

// "red green blue" gives "RB" and " red " gives "R", since a single word adds no second letter.
QString reportPanelInitials(const QString &name)
{
    const QStringList words =
        name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    // Cuts at a grapheme boundary instead of after one QChar, so a letter with a combining accent
    // or a character made of a surrogate pair stays whole.
    const auto first = [](const QString &word) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
        const qsizetype end = finder.toNextBoundary();
        return word.left(end > 0 ? end : 1);
    };
    QString out = first(words.first());
    if (words.size() > 1)
        out += first(words.last());
    return out.toUpper();
}

// ---- opening

QCoro::Task<void> showReportPanel(QWidget *context, bool list, qint64 reportId)
{
    // A weak pointer, because this is a coroutine and `context` belongs to the caller. The root
    // navigator stands in for a null context alone; a context that exists but is hidden ends the
    // call without a panel.
    QPointer<QWidget> where = context;
    if (!where)
        where = KNav::instance().rootNavigator();
    if (!where || !where->isVisible())
        co_return;
    QWidget *window = where->window();
    // Measured once, at opening: the choice between sheet and side panel is passed to the frame
    // and is not made again when the window is resized.
    const ReportPanelLayout layout = reportPanelLayout(window->width());
    auto *panel = new KReportPanel(layout.sheet, reportId, list);
    const ReportPanelPalette pal{KPlatformBrightness::dark()};
    KOverlayOptions options;
    options.scrimOpacity = 0.38;
    options.scrimObjectName = QStringLiteral("report-panel-outside");
    options.surface = pal.surface();
    KOverlayHost *host = KOverlayHost::of(window);
    if (layout.sheet) {
        options.objectName = QStringLiteral("report-panel-sheet");
        options.maxWidth = window->width();
        options.heightFactor = 0.94;
        options.maxHeightFactor = 0.94;
        options.dragHandle = true;
        options.radius = 18;
        QCoro::Task<std::optional<QVariant>> shown = host->showSheet(panel, options);
        // Suspends here until the overlay has finished, which is what makes the whole function
        // complete when the panel closes. The result is dropped; close() passes none.
        co_await std::move(shown);
    } else {
        options.objectName = QStringLiteral("report-panel-side");
        options.width = layout.width;
        options.radius = 16;
        QCoro::Task<std::optional<QVariant>> shown = host->showSidePanel(panel, options);
        co_await std::move(shown);
    }
}

// ---- the frame

KReportPanel::KReportPanel(bool sheet, qint64 reportId, bool list, QWidget *parent)
    : QWidget(parent), m_sheet(sheet)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_navigator = new KNavigator(this);
    m_navigator->setObjectName(QStringLiteral("report-panel-pages"));
    column->addWidget(m_navigator, 1);
    // The home keeps this callback and may call it after a wait, so it holds the frame weakly
    // instead of by a bare `this`.
    QPointer<KReportPanel> self(this);
    auto *home = new ReportPanelHome(sheet, reportId, list, [self] {
        if (self)
            self->close();
    });
    m_home = home;
    kDetach(m_navigator->push(home), QStringLiteral("showing the report panel"));
    // Asked with the home as its page: true means the home used the step itself, by leaving the
    // reopen pane or an open report. A home that is already gone answers false.
    m_navigator->setBackHandler(
        home, [self] { return self && self->m_home && self->m_home->handleBack(); });
    applyBrightness();
    if (KPlatformBrightness *brightness = KPlatformBrightness::instance())
        connect(brightness, &KPlatformBrightness::changed, this, &KReportPanel::applyBrightness);
}

void KReportPanel::close()
{
    KOverlayHost::close(this, std::nullopt);
}

// Runs once from the constructor, before the panel is handed to the overlay host, and again on a
// brightness change. The overlay part is skipped while the host has no options for this panel.
void KReportPanel::applyBrightness()
{
    const ReportPanelPalette pal{KPlatformBrightness::dark()};
    // The name also carries state: paintEvent() reads the brightness back from it. Any other name
    // would paint the light surface.
    setObjectName(pal.dark ? QStringLiteral("report-panel-dark")
                           : QStringLiteral("report-panel-light"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, pal.surface());
    colours.setColor(QPalette::Base, pal.dark ? KTone::kSlate800 : QColor(Qt::white));
    colours.setColor(QPalette::WindowText, pal.text());
    colours.setColor(QPalette::Text, pal.text());
    colours.setColor(QPalette::PlaceholderText, pal.muted());
    colours.setColor(QPalette::Highlight, reportspal::kPanelAccent);
    setPalette(colours);
    // The overlay has a surface colour of its own, set at opening, so it must be changed along
    // with the palette or the two would differ after a switch.
    if (std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(this)) {
        options->surface = pal.surface();
        KOverlayHost::setOptions(this, *options);
    }
    update();
}

void KReportPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ReportPanelPalette pal{objectName() == u"report-panel-dark"};
    QPainterPath path;
    // The same radii that showReportPanel() gives the overlay, 18 for the sheet and 16 for the
    // side panel; change them together.
    path.addRoundedRect(QRectF(rect()), m_sheet ? 18 : 16, m_sheet ? 18 : 16);
    p.fillPath(path, pal.surface());
}

// ---- the home

ReportPanelHome::ReportPanelHome(bool sheet, qint64 reportId, bool list,
                                 std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), m_sheet(sheet), m_reportId(reportId), m_list(list),
      m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("report-panel-home"));
    // The loads started at the end of this constructor take their tickets from m_cycle, and
    // rebuild() adds the face to m_column, so both must be made before those calls.
    m_cycle = new KLoadCycle(this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_toastTimer = KTimers::make(this);
    m_toastTimer->setSingleShot(true);
    // An empty text is the state "no toast": placeToast() then removes the old box and makes no
    // new one. Dropping the action also frees whatever it captured.
    connect(m_toastTimer, &KTimer::timeout, this, [this] {
        m_toastText.clear();
        m_toastAction = {};
        placeToast();
    });
    m_searchDebounce = KTimers::make(this);
    m_searchDebounce->setSingleShot(true);
    connect(m_searchDebounce, &KTimer::timeout, this,
            [this] { kDetach(loadList(), QStringLiteral("searching the report panel list")); });
    if (KPlatformBrightness *brightness = KPlatformBrightness::instance())
        connect(brightness, &KPlatformBrightness::changed, this, &ReportPanelHome::rebuild);
    // Opened on a report, the panel shows that report's face at once (`openDetail` makes it);
    // the list's face waits until the list shows.
    if (m_reportId > 0)
        m_detailId = m_reportId;
    else
        rebuild();
    // The coroutine runs at once up to its first wait. With m_detailId set above, it skips its
    // rebuild, so no list face is built for a panel that opens on a report.
    kDetach(loadList(), QStringLiteral("loading the report panel list"));
    if (m_reportId > 0) {
        kDetach(openDetail(m_reportId), QStringLiteral("opening a report in the panel"));
    } else if (!m_list && KSession::instance().can(QStringLiteral("bug_reports.create"))) {
        // Waits for the event loop because the frame pushes the home after this constructor has
        // returned. Called directly, newReport() would find no navigator and give up.
        QPointer<ReportPanelHome> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                kDetach(self->newReport(true), QStringLiteral("opening the report composer"));
        });
    }
}

ReportPanelHome::~ReportPanelHome()
{
    m_toastTimer->stop();
    m_searchDebounce->stop();
}

std::chrono::milliseconds ReportPanelHome::toastDuration() const
{
    return m_toastTimer->interval();
}

QString ReportPanelHome::t(const QString &key)
{
    return S::t(key);
}

ReportPanelPalette ReportPanelHome::palette() const
{
    return {KPlatformBrightness::dark()};
}

KNavigator *ReportPanelHome::pages() const
{
    return KNavigator::of(this);
}

bool ReportPanelHome::mine() const
{
    if (!m_detail)
        return false;
    // Both numbers are 0 while unknown, so the test for a positive id keeps an unknown reporter
    // from matching an unknown user.
    const qint64 id = m_detail->report.reporterId;
    return id > 0 && id == m_me;
}

const ReportPanelReport &ReportPanelHome::report() const
{
    // A shared empty report lets the method return a reference while nothing is loaded. Don't keep
    // the reference across a wait: a load or backToList() replaces or resets m_detail beneath it.
    static const ReportPanelReport none;
    return m_detail ? m_detail->report : none;
}

void ReportPanelHome::rebuild()
{
    // Three tests guard the quick path: the list is wanted, its face is the one showing, and it
    // was built in the present brightness. A switch between dark and light fails the last one and
    // builds the face anew.
    const bool listShown = m_detailId < 1;
    if (listShown && m_listFace && m_face == m_listFace && m_listDark == palette().dark) {
        // The list face follows the state in place.
        syncListFace();
        placeToast();
        Q_EMIT rebuilt();
        return;
    }
    if (m_face) {
        if (m_face == m_listFace) {
            // Saves the scroll position before the rows go, since the view that holds it is about
            // to be dropped.
            if (m_rowsView)
                m_listScroll = m_rowsView->verticalScrollBar()->value();
            // These pointers would become null by themselves only when the widgets are destroyed,
            // which deleteLater() puts off. Clearing them now keeps later code from using the
            // hidden old face.
            m_listFace = nullptr;
            m_rowsView = nullptr;
            m_searchField = nullptr;
            m_searchClear = nullptr;
            m_listBodyHost = nullptr;
            m_listState = nullptr;
            m_newButton = nullptr;
        }
        // Keep the draft: the reply field is built again with it.
        m_face->hide();
        // Deleted later because rebuild() can run from a signal of a widget inside this very face,
        // such as a back button.
        m_face->deleteLater();
    }
    m_convScroll = nullptr;
    m_replyField = nullptr;
    m_reopenField = nullptr;
    m_send = nullptr;
    // The panel's own surface, whatever the page colour of the program is.
    QPalette colours = QWidget::palette();
    // The class has its own palette(), which hides the one of QWidget; the Qt palette is therefore
    // named in full here and the plain call gives the panel's colours.
    colours.setColor(QPalette::Window, palette().surface());
    QWidget::setPalette(colours);
    setAutoFillBackground(true);
    // The list wins over everything while no report is open, and the reopen pane then wins over
    // the report itself.
    QWidget *face = listShown ? listView() : m_reopening ? pellixReopen() : detailView();
    m_face = face;
    m_column->addWidget(face, 1);
    if (face == m_listFace)
        syncListFace();
    // Makes the toast again after the face was added, so that it lies above the new face and takes
    // the present colours.
    placeToast();
    Q_EMIT rebuilt();
}

void ReportPanelHome::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeToast();
}

QWidget *ReportPanelHome::header(QWidget *title, const QList<QWidget *> &actions, QWidget *leading)
{
    // Colours are fixed when the header is built. A brightness change reaches it through
    // rebuild(), which makes a new one.
    const ReportPanelPalette pal = palette();
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("report-panel-header"));
    auto *outer = new QVBoxLayout(bar);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(leading ? 4 : 12, 6, 6, 6);
    row->setSpacing(6);
    if (leading)
        row->addWidget(leading);
    row->addWidget(title, 1);
    for (QWidget *action : actions)
        row->addWidget(action);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("report-panel-close"));
    close->setToolTip(t(QStringLiteral("rpanel_close")));
    close->setIcon(KLucide::icon(QStringLiteral("x"), pal.muted(), 20));
    close->setIconSize({20, 20});
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    row->addWidget(close);
    auto *rowHost = new QWidget;
    rowHost->setMinimumHeight(52);
    rowHost->setLayout(row);
    outer->addWidget(rowHost);
    auto *lineWidget = new QWidget;
    lineWidget->setFixedHeight(1);
    lineWidget->setAutoFillBackground(true);
    QPalette colours = lineWidget->palette();
    colours.setColor(QPalette::Window, pal.line());
    lineWidget->setPalette(colours);
    outer->addWidget(lineWidget);
    return bar;
}

QWidget *ReportPanelHome::statusPill(const QString &label, const QString &colour,
                                     const QString &status)
{
    const bool dark = palette().dark;
    auto *pill = new KChipLabel(
        label, reportspal::panelChip(reportspal::kPanelPill,
                                     reportPanelPillBase(status, colour, dark), dark, 0.09, 0.22));
    pill->setObjectName(QStringLiteral("report-panel-status"));
    return pill;
}

QWidget *ReportPanelHome::stateBox(const QString &icon, const QString &text, QWidget *action)
{
    const ReportPanelPalette pal = palette();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("report-panel-state"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(10);
    // This stretch and the one at the end share the spare height, which keeps the icon, text and
    // action in the middle.
    column->addStretch(1);
    QColor iconColour = pal.muted();
    iconColour.setAlphaF(0.6f);
    column->addWidget(new KIconView(KIcons::named(icon, iconColour), 34, iconColour), 0,
                      Qt::AlignHCenter);
    auto *label =
        new KKitLabel(text, reports_type::kStateBoxLabelNormalPx, QFont::Normal, pal.muted());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    if (action)
        column->addWidget(action, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

// ---- loading

QCoro::Task<void> ReportPanelHome::loadList(bool append)
{
    QPointer<ReportPanelHome> self(this);
    // First pages, next pages and searches share one lane. A new search therefore outdates a next
    // page still on its way, whose rows would belong to the old query.
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("list"));
    if (append) {
        m_loadingMore = true;
    } else {
        // A reload over existing rows leaves them in place without the loading state, unless
        // m_blank is set. m_blank starts true and a successful answer clears it.
        m_loading = m_items.isEmpty() ? true : m_blank;
        m_listError = false;
    }
    if (m_detailId < 1)
        rebuild();
    // m_page moves on only after a success. With page 2 loaded, a next page asks for 3; if that
    // fails, m_page is still 2 and the following try asks for 3 again.
    const int page = append ? m_page + 1 : 1;
    kjson::Object query;
    query["tab"] = kjson::jstr(m_tab);
    // Trimmed for the request alone, so the text the user typed stays as it is. A search of
    // nothing but spaces sends no "q".
    const QString q = m_search.trimmed();
    if (!q.isEmpty())
        query["q"] = kjson::jstr(q);
    query["page"] = page;
    QCoro::Task<kjson::Object> call =
        KApi::instance().get(area::reports::endpoints::kReportPanel.url(), std::move(query));
    const KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(call));
    // Tested before any member is touched. An outdated load also leaves the loading flags as they
    // are, because they now belong to the newer one.
    if (!self || !ticket)
        co_return;
    // Begins as the request's failure and is replaced when there was an answer, so a refused
    // request and an unreadable answer reach the same branch below.
    KOutcome<ReportPanelListPage> read = KOutcome<ReportPanelListPage>::failed(outcome.failure());
    if (outcome)
        read = kAttemptNow([&] { return ReportPanelListPage::fromJson(*outcome); });
    if (!read) {
        // A refused request or a malformed answer shows the list's failure; anything else is
        // not this list's to show.
        if (!read.failureAs<KApiError>() && !read.failureAs<KShapeError>())
            read.rethrow();
        // A failed next page ends the loading mark but sets no list error, so the rows already
        // loaded stay usable.
        m_loading = m_loadingMore = false;
        if (!append)
            m_listError = true;
    } else {
        ReportPanelListPage list = read.take();
        // An answer that names no user keeps the number known from an earlier one; mine() depends
        // on it.
        if (list.me)
            m_me = *list.me;
        m_counts = std::move(list.counts);
        m_page = page;
        m_hasMore = list.hasMore;
        // Emptied here and not when the request leaves, so the old rows stay until their
        // replacements have arrived.
        if (!append)
            m_items.clear();
        m_items += list.items;
        m_loading = m_loadingMore = m_listError = m_blank = false;
    }
    // With a report open, the new rows are stored without touching its face; backToList() shows
    // them.
    if (m_detailId < 1)
        rebuild();
}

QCoro::Task<void> ReportPanelHome::openDetail(qint64 id)
{
    // Taken first, so that a load still running for another report is out of date before the state
    // is reset. The same ticket goes on to loadDetail(), which would otherwise take a second one.
    KLoadTicket ticket = m_cycle->side(QStringLiteral("detail"));
    m_detailId = id;
    m_detail.reset();
    m_group.reset();
    m_detailLoading = true;
    m_detailError = false;
    m_detailTab = QStringLiteral("conv");
    // The draft belongs to the report being left. loadDetail() by itself doesn't clear it, so
    // reloading the same report keeps what the user has typed.
    m_reply.clear();
    m_reopening = false;
    m_reopenError.clear();
    m_reopenText.clear();
    rebuild();
    QCoro::Task<void> loading = loadDetail(std::move(ticket));
    co_await std::move(loading);
}

QCoro::Task<void> ReportPanelHome::loadDetail(std::optional<KLoadTicket> given)
{
    QPointer<ReportPanelHome> self(this);
    const KLoadTicket ticket = given ? *given : m_cycle->side(QStringLiteral("detail"));
    // Kept in a local because m_detailId can change during the waits, and the checks below must
    // speak of the report that was asked for.
    const qint64 id = m_detailId;
    kjson::Object viewQuery;
    viewQuery["id"] = id;
    kjson::Object groupQuery;
    groupQuery["id"] = id;
    groupQuery["group"] = 1;
    // Both requests leave together.
    QCoro::Task<kjson::Object> viewCall =
        KApi::instance().get(area::reports::endpoints::kReportViewPage.url(), std::move(viewQuery));
    QCoro::Task<kjson::Object> groupCall =
        KApi::instance().get(area::reports::endpoints::kReportPanel.url(), std::move(groupQuery));
    // The order of the two waits costs no time, as both requests are already under way.
    const KOutcome<kjson::Object> group = co_await kAttempt(std::move(groupCall));
    // Only a refused group request leaves the report without its group.
    if (!group && !group.failureAs<KApiError>())
        group.rethrow();
    const bool groupFailed = !group;
    const KOutcome<kjson::Object> view = co_await kAttempt(std::move(viewCall));
    if (!self || !ticket)
        co_return;
    if (!view && !view.failureAs<KApiError>())
        view.rethrow(); // not this report's to show
    // A refused request and an answer whose numbers are not numbers show the report's failure.
    KOutcome<ReportPanelGroupAnswer> groupRead = kAttemptNow([&] {
        // A refused group request counts as an empty answer and the report still shows. A group
        // answer that arrives but can't be read fails the whole report.
        return groupFailed ? ReportPanelGroupAnswer() : ReportPanelGroupAnswer::fromJson(*group);
    });
    KOutcome<ReportPanelPage> read = KOutcome<ReportPanelPage>::failed(view.failure());
    if (view)
        read = kAttemptNow([&] { return ReportPanelPage::fromJson(*view); });
    if (!read || !groupRead) {
        m_detailLoading = false;
        m_detailError = true;
        rebuild();
        co_return;
    }
    ReportPanelGroupAnswer groupPage = groupRead.take();
    ReportPanelPage page = read.take();
    if (groupPage.me > 0)
        m_me = groupPage.me;
    const qint64 reporterId = page.report.reporterId;
    // Both people must be known and differ, and the report must be the one the panel was opened
    // on. With user 7, reporter 9 and a panel opened on report 42, loading 42 leaves for the full
    // page. For a panel opened without a number, m_reportId is 0 and the report stays in the
    // panel.
    if (m_me > 0 && reporterId > 0 && reporterId != m_me && id == m_reportId) {
        // Another reporter's report, opened by its number: the full page shows it.
        const ReportDetailArgs args{id, page.report.subject, {}};
        // The arguments were copied into a local above, so they outlast the panel that closes
        // here. The push follows the closing and is skipped when there is no active navigator.
        if (m_onClose)
            m_onClose();
        if (KNav::instance().activeNavigator())
            kDetach(kPushScreen(args), QStringLiteral("opening another reporter's report"));
        co_return;
    }
    m_detail = std::move(page);
    m_group = std::move(groupPage.group);
    m_detailLoading = false;
    m_detailError = false;
    rebuild();
    // Must follow rebuild(), which drops the old scroll area.
    scrollConvToEnd();
    if (m_focusReplyAfterLoad) {
        m_focusReplyAfterLoad = false;
        // Deferred to the event loop, so the conditions are tested again at that point: the home
        // may be gone, the tab switched or the reply field replaced.
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_detailTab == u"conv" && self->mine() && self->m_replyField)
                self->m_replyField->setFocus();
        });
    }
}

void ReportPanelHome::scrollConvToEnd(int frames)
{
    // One check per frame: the layout of a long conversation settles over a few frames.
    const int run = ++m_scrollRun;
    // Each call takes a new run number, which ends the chain of an earlier call. With 6 frames
    // there are seven steps: one at once, then six at 16 ms apart, about 96 ms in all.
    QTimer::singleShot(0, this, [this, run, frames] { scrollStep(run, frames); });
}

void ReportPanelHome::scrollStep(int run, int left)
{
    if (m_scrollRun != run)
        return;
    // Read again at each step, since a rebuild between two steps replaces the scroll area. The
    // bar's maximum can also have grown since the last step.
    if (QScrollArea *area = m_convScroll) {
        QScrollBar *bar = area->verticalScrollBar();
        if (bar->maximum() - bar->value() > 0)
            bar->setValue(bar->maximum());
    }
    if (left > 0)
        QTimer::singleShot(16, this, [this, run, left] { scrollStep(run, left - 1); });
}

bool ReportPanelHome::handleBack()
{
    // The reopen pane lies over an open report, so it is left first. From the pane, one step leads
    // to the report, the next to the list, and a third returns false.
    if (m_reopening) {
        setReopening(false);
        return true;
    }
    if (m_detailId < 1)
        return false;
    backToList();
    return true;
}

void ReportPanelHome::backToList()
{
    // Must come before rebuild() and loadList(), which both take a value below 1 to mean that the
    // list shows.
    m_detailId = 0;
    m_detail.reset();
    m_group.reset();
    m_reopening = false;
    // Ends any scrolling chain still waiting on its timer.
    ++m_scrollRun;
    rebuild();
    kDetach(loadList(), QStringLiteral("loading the report panel list"));
}

QCoro::Task<void> ReportPanelHome::newReport(bool asHome)
{
    KNavigator *navigator = pages();
    if (!navigator)
        co_return;
    QPointer<ReportPanelHome> self(this);
    QPointer<KNavigator> nav(navigator);
    QWidget *composer = kMakeScreen(ReportComposeArgs{});
    QWidget *host = rpanelComposerHost(
        palette(), composer,
        [nav] {
            if (nav)
                nav->back();
        },
        [self] {
            if (self && self->m_onClose)
                self->m_onClose();
        });
    KPageOptions options;
    if (asHome) {
        // As the panel's first view the composer appears without a transition, so the list beneath
        // is not seen sliding away; leaving it fades for 160 ms.
        options.enter = KTransition::None;
        options.leave = KTransition::Fade;
        options.leaveMs = 160;
    }
    QCoro::Task<QVariant> pushed = navigator->push(host, options);
    // Resumes when the composer's page has gone, which may be long after, so the home is checked
    // again before use.
    const QVariant result = co_await std::move(pushed);
    if (!self)
        co_return;
    // Set before the reload, because loadList() sends m_tab with its request. Any result other
    // than true keeps the current tab, and the list is loaded again either way.
    if (result.isValid() && result.toBool())
        m_tab = QStringLiteral("open");
    QCoro::Task<void> reloading = loadList();
    co_await std::move(reloading);
}

// ---- the toast

void ReportPanelHome::say(const QString &text, bool bad, std::function<void()> action,
                          const QString &actionLabel, int durationMs)
{
    // Stops the timer of an earlier toast, whose timeout would otherwise clear the new text too
    // soon.
    m_toastTimer->stop();
    m_toastText = text;
    m_toastBad = bad;
    // Must be decided before the next line moves the action away, since the parameter can't be
    // relied on to be set after that.
    m_toastActionLabel = action ? actionLabel : QString();
    m_toastAction = std::move(action);
    placeToast();
    m_toastTimer->start(std::chrono::milliseconds(durationMs));
}

void ReportPanelHome::hideToast()
{
    m_toastTimer->stop();
    m_toastText.clear();
    m_toastAction = {};
    placeToast();
}

void ReportPanelHome::placeToast()
{
    // The toast is never updated, always made again. The old one is deleted later because this can
    // run from a click on its own button.
    if (m_toast) {
        m_toast->hide();
        m_toast->deleteLater();
        m_toast = nullptr;
    }
    if (m_toastText.isEmpty())
        return;
    const QColor fill =
        m_toastBad ? KRole::kDanger : (palette().dark ? KRole::kTextBody : KTone::kGithubInk);
    auto *toast = new RpanelToast(m_toastText, fill, m_toastActionLabel, m_toastAction, this);
    // Leaves 14 px on both sides: a panel 480 wide gives a toast of 452. A panel narrower than 28
    // gives 0 instead of a negative width.
    const int width = std::max(0, this->width() - 28);
    toast->setFixedWidth(width);
    // The layout returns no positive value when its height doesn't depend on the width; the size
    // hint is used then.
    const int height = toast->layout()->heightForWidth(width) > 0
                           ? toast->layout()->heightForWidth(width)
                           : toast->sizeHint().height();
    // With a button the toast sits near the bottom, 76 px above the edge: in a home 700 high, a
    // toast of 40 starts at 584. Without one it starts 58 px from the top. Both depend on the size
    // of the home, so resizeEvent() places it again.
    const int y = m_toastAction ? this->height() - 76 - height : 58;
    toast->setGeometry(14, y, width, height);
    toast->show();
    toast->raise();
    m_toast = toast;
}
