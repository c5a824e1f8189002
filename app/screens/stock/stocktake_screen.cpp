/*
 * Shows the stocktake page from a server answer and turns filters, page steps and exports into
 * queries against the same endpoint. Two sets of filters live side by side: the draft in m_search,
 * m_type, m_period, m_start and m_end, which the controls edit, and the applied ones inside
 * m_page. apply() sends the draft, while paging, exports and the retry start from the applied set.
 * A successful load() replaces both and render() rebuilds the content, whereas renderBusy() just
 * switches the bar and the locked controls. The coroutines check a ticket or a guard after a wait
 * before touching members again.
 */
#include "screens/stock/stocktake_screen.h"
#include "l10n/failure_text.h"
#include "screens/stock/stock_thumb.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "core/lang.h"
#include "core/session.h"
#include "l10n/s.h"
#include "screens/common/common.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/stock_list.h"
#include "screens/stock/stock_type.h"
#include "screens/stock/stocktake_chart.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace {

constexpr int kStocktakeMargin = 14;
constexpr int kStocktakeGap = 12;
constexpr int kStocktakeTileGap = 8;
// Both kinds of PDF are fetched with this limit of two minutes; the CSV request sets none of its
// own.
constexpr std::chrono::milliseconds kStocktakePdfTimeout{120'000};

const char *const kStocktakeFilterKeys[] = {"q", "stock_type", "period", "start_date", "end_date"};

QVBoxLayout *stocktakeColumn(QWidget *host, int spacing)
{
    // Installs the layout on `host`, which must not have one yet.
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

/// A titled panel with a muted line under the title.
QWidget *stocktakePanel(const QString &title, const QString &subtitle, QWidget *body)
{
    auto *inner = new QWidget;
    QVBoxLayout *column = stocktakeColumn(inner, 10);
    auto *head = new QWidget;
    QVBoxLayout *headColumn = stocktakeColumn(head, 2);
    headColumn->addWidget(
        kKitText(title, stock_type::kStocktakePanelDemiBoldPx, QFont::DemiBold, KTheme::kInk));
    // An empty subtitle adds no label, so it leaves no blank line under the title.
    if (!subtitle.isEmpty())
        headColumn->addWidget(
            kKitText(subtitle, stock_type::kStocktakePanelNormalPx, QFont::Normal, KTheme::kMuted));
    column->addWidget(head);
    column->addWidget(body);
    KPanelParams params;
    params.child = inner;
    return new KPanel(params);
}

/// Two panels beside each other in the ratio 3 : 2 when `wide`, else one above the other.
QWidget *stocktakePair(QWidget *first, QWidget *second, bool wide)
{
    auto *host = new QWidget;
    auto *box = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, host);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kStocktakeGap);
    // The top alignment lets the shorter panel keep its height instead of being stretched to match
    // the other. Stretch counts along the box's direction, so it is given just when they stand
    // side by side.
    box->addWidget(first, wide ? 3 : 0, Qt::AlignTop);
    box->addWidget(second, wide ? 2 : 0, Qt::AlignTop);
    return host;
}

/// A boxed row: a bold line over a muted one at the left, the same at the right.
QWidget *stocktakeBoxedRow(const QString &leftBold, const QString &left, const QString &rightBold,
                           const QString &right, int width)
{
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("stocktake-boxed-row"));
    // The rule selects by object name because QLabel is a QFrame too: a rule for the type would
    // put a border around the texts inside as well.
    row->setStyleSheet(QStringLiteral("#stocktake-boxed-row { border: 1px solid %1; "
                                      "border-radius: 10px; background: %2; }")
                           .arg(KTheme::kCardBorder.name(), KTheme::kPanelHeader.name()));
    // `width` is the caller's estimate, as the row isn't laid out yet. Below 260, or above 1.5
    // times the text size, the right side drops under the left and its texts stay left-aligned.
    const bool across = width >= 260 && KKitStyle::textScale() <= 1.5;
    auto *box = new QBoxLayout(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, row);
    box->setContentsMargins(12, 10, 12, 10);
    auto *leftSide = new QWidget;
    QVBoxLayout *leftColumn = stocktakeColumn(leftSide, 2);
    leftColumn->addWidget(
        kKitText(leftBold, stock_type::kStocktakeBoxedRowBoldPx, QFont::Bold, KTheme::kInk));
    leftColumn->addWidget(
        kKitText(left, stock_type::kStocktakeBoxedRowNormalPx, QFont::Normal, KTheme::kMuted));
    auto *rightSide = new QWidget;
    QVBoxLayout *rightColumn = stocktakeColumn(rightSide, 2);
    QLabel *rb =
        kKitText(rightBold, stock_type::kStocktakeBoxedRowRbBoldPx, QFont::Bold, KTheme::kInk);
    QLabel *rl =
        kKitText(right, stock_type::kStocktakeBoxedRowRlNormalPx, QFont::Normal, KTheme::kMuted);
    if (across) {
        rb->setAlignment(Qt::AlignRight);
        rl->setAlignment(Qt::AlignRight);
    }
    rightColumn->addWidget(rb);
    rightColumn->addWidget(rl);
    box->addWidget(leftSide, 1);
    box->addWidget(rightSide);
    return row;
}

QString stocktakeSafeName(QString name)
{
    for (QChar &c : name) {
        // Path separators and control characters would break a file name. They are replaced one
        // for one, so "a/b" becomes "a_b" and the length stays.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name;
}

} // namespace

// ---- StocktakeScreen

StocktakeScreen::StocktakeScreen(kjson::Object args, QString label, QWidget *parent)
    : KScreen(parent), m_args(std::move(args)), m_routeLabel(std::move(label))
{
    setObjectName(QStringLiteral("StocktakeScreen"));
    // The draft has to be filled before draftQuery() is read below.
    m_search = kjson::str(m_args, "q");
    m_type = kjson::str(m_args, "stock_type");
    m_period = kjson::str(m_args, "period");
    if (m_period.isEmpty())
        m_period = QStringLiteral("current_jp_fy");
    m_start = kjson::str(m_args, "start_date");
    m_end = kjson::str(m_args, "end_date");
    // The opening query: the route's arguments with the controls' values over them.
    kjson::Object first = m_args;
    // The five draft keys win, so the default period reaches the server too; other route arguments
    // pass through as they came.
    for (const auto &entry : draftQuery())
        first[entry.key()] = entry.value();
    m_nextQuery = std::move(first);
    // render() writes to the title and the stack that buildFrame() makes, so the frame comes
    // first. The query stored above waits for the first load().
    buildFrame();
    render();
}

StocktakeScreen::~StocktakeScreen() = default;

QString StocktakeScreen::label(std::string_view key) const
{
    // The labels arrive with the page, so a text asked for before that is empty.
    return m_page ? m_page->labels(key) : QString();
}

QString StocktakeScreen::title() const
{
    // The page's own title wins, then the label of the route, then the general stock text.
    const QString own = m_page ? m_page->title : QString();
    if (!own.isEmpty())
        return own;
    return m_routeLabel.isEmpty() ? S::t(QStringLiteral("mod_stock")) : m_routeLabel;
}

kjson::Object StocktakeScreen::draftQuery() const
{
    kjson::Object query;
    // Trimmed just for the query; m_search keeps the text as typed. The five keys are present even
    // when empty, so that in a merge a cleared field still replaces the route's argument.
    query["q"] = kjson::jstr(m_search.trimmed());
    query["stock_type"] = kjson::jstr(m_type);
    query["period"] = kjson::jstr(m_period);
    query["start_date"] = kjson::jstr(m_start);
    query["end_date"] = kjson::jstr(m_end);
    return query;
}

kjson::Object StocktakeScreen::appliedQuery() const
{
    if (!m_page)
        return {};
    // Built from what the server says it applied, so an edit not yet sent doesn't slip into a page
    // step or an export.
    kjson::Object query = m_page->filters;
    query["page"] = m_page->appliedPage;
    return query;
}

QString StocktakeScreen::exportFileName(const QString &kind) const
{
    QString name = m_page ? stocktakeSafeName(m_page->exportName) : QString();
    // With an export name of "stock", page_pdf gives stock-overview.pdf, pdf gives stock.pdf and
    // csv gives stock.csv.
    if (kind == u"page_pdf")
        name += QStringLiteral("-overview");
    return name + (kind == u"csv" ? QStringLiteral(".csv") : QStringLiteral(".pdf"));
}

// ---- loading

void StocktakeScreen::loadWith(kjson::Object query)
{
    // Set before reload(), since load() takes its query from here.
    m_nextQuery = std::move(query);
    reload();
}

QCoro::Task<void> StocktakeScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    // A query left by loadWith() or the constructor is used once and then cleared. Without one, a
    // reload repeats the query of the page on show, and before the first page it sends the route's
    // arguments with the draft over them.
    if (m_nextQuery) {
        query = std::move(*m_nextQuery);
        m_nextQuery.reset();
    } else if (m_page) {
        query = appliedQuery();
    } else {
        query = m_args;
        for (const auto &entry : draftQuery())
            query[entry.key()] = entry.value();
    }
    renderBusy();
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::stock::endpoints::kStocktakePage.url(), query);
    KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(request));
    // The wait may have outlasted this load, so the ticket is checked before any member is
    // touched.
    if (!ticket)
        co_return;
    if (!outcome) {
        // Without a page the base's pane fills the screen; with one, the column shows it.
        if (!m_page)
            outcome.rethrow();
        KErrorHook::report(QStringLiteral("StocktakeScreen"), outcome.failure());
        // The old page and the user's draft both stay. fillContent() sees m_error and puts the
        // pane above the old content.
        m_error = outcome.failure();
        render();
        co_return;
    }
    // Read into a local first, so the old page remains in place until the new one is complete.
    StocktakePage page = StocktakePage::fromJson(outcome.take());
    m_error = nullptr;
    // The draft takes over what the server reports, so the controls show the filters that were
    // used. m_page comes last because the move empties `page`.
    m_search = page.search;
    m_type = page.stockType;
    m_period = page.period;
    m_start = page.startDate;
    m_end = page.endDate;
    m_page = std::move(page);
    render();
}

// ---- the user's actions

void StocktakeScreen::apply()
{
    // The search field isn't locked during a load, so its submit can still reach this point.
    if (loadCycle().isLoading())
        return;
    kjson::Object query = draftQuery();
    // Other filters can give fewer pages, so the list starts over.
    query["page"] = 1;
    loadWith(std::move(query));
}

void StocktakeScreen::reset()
{
    if (loadCycle().isLoading())
        return;
    // No filter is sent, not even the route's, and the server's answer then fills the draft. If
    // the load fails, the draft stays as it was.
    kjson::Object query;
    query["page"] = 1;
    loadWith(std::move(query));
}

void StocktakeScreen::goToPage(qint64 page)
{
    if (!m_page)
        return;
    kjson::Object query = appliedQuery();
    // Changes the page number alone and keeps the applied filters. The range isn't checked here
    // but left to the pager.
    query["page"] = page;
    loadWith(std::move(query));
}

void StocktakeScreen::choosePeriod(const QString &period)
{
    m_period = period;
    // The dates can be edited for a custom period alone. Nothing is requested until apply(); just
    // the draft and the two buttons change.
    const bool custom = m_period == u"custom" && !loadCycle().isLoading();
    if (m_startButton)
        m_startButton->setEnabled(custom);
    if (m_endButton)
        m_endButton->setEnabled(custom);
}

QCoro::Task<void> StocktakeScreen::pickDate(bool start)
{
    if (m_period != u"custom" || loadCycle().isLoading())
        co_return;
    // The screen may be destroyed while the picker is open.
    QPointer<StocktakeScreen> guard(this);
    KDatePickerOptions options;
    // Text that isn't an ISO date gives an invalid QDate as the starting point.
    options.initial = QDate::fromString(start ? m_start : m_end, Qt::ISODate);
    options.minimum = QDate(1900, 1, 1);
    options.maximum = QDate(2200, 1, 1);
    const QString lang = KSession::instance().lang();
    options.locale = QLocale(KLang::isoCode(lang));
    options.title = label(start ? "tanaoroshi_filter_start" : "tanaoroshi_filter_end");
    options.objectName =
        start ? QStringLiteral("stocktake-start-picker") : QStringLiteral("stocktake-end-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, std::move(options));
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // Also ends here when the picker gives no date; the draft then stays as it was.
    if (!guard || !picked)
        co_return;
    // The same ISO form that fromString() reads above.
    const QString text = picked->date.toString(QStringLiteral("yyyy-MM-dd"));
    (start ? m_start : m_end) = text;
    // Looked up after the wait, since a load or a resize may have rebuilt the panel in the
    // meantime and put new buttons in it.
    QPushButton *button = start ? m_startButton.data() : m_endButton.data();
    if (button)
        button->setText(text);
}

QCoro::Task<void> StocktakeScreen::exportAs(QString kind, bool download)
{
    // One export at a time, and none while the page may be about to change.
    if (m_exporting || !m_page || loadCycle().isLoading())
        co_return;
    QPointer<StocktakeScreen> guard(this);
    m_exporting = true;
    renderBusy();
    kjson::Object query = appliedQuery();
    query["op"] = kjson::jstr(kind);
    // Taken before the wait, like the query: filters and pager stay usable during an export, so
    // m_page may be another page by the time the bytes arrive.
    const QString name = exportFileName(kind);
    try {
        QByteArray bytes;
        if (kind == u"csv") {
            QCoro::Task<QByteArray> fetching = KApi::instance().getCsvBytes(
                area::stock::endpoints::kStocktakePage.url(), std::move(query));
            bytes = co_await std::move(fetching);
        } else {
            QCoro::Task<QByteArray> fetching =
                KApi::instance().getBytes(area::stock::endpoints::kStocktakePage.url(),
                                          std::move(query), kStocktakePdfTimeout);
            bytes = co_await std::move(fetching);
        }
        // From here on `this` is used as a dialog's parent, so a destroyed screen ends the export.
        if (!guard)
            co_return;
        // A successful answer can still carry something other than a PDF. Throwing KApiError sends
        // it through the same handler as a refusal by the server.
        if (kind != u"csv" && !KPdfPreviewPage::isPdf(bytes))
            throw KApiError(QStringLiteral("pdf_failed"), 200, QStringLiteral("pdf_failed"));
        // page_pdf opens in the preview; pdf and csv go to the save dialog.
        if (kind == u"page_pdf") {
            QCoro::Task<void> previewing = KPdfPreviewPage::open(this, bytes, name);
            co_await std::move(previewing);
        } else {
            QCoro::Task<KSaveOutcome> saving =
                kSaveBytesAs(this, QStringLiteral("stocktake-save-dialog"), name, std::move(bytes));
            co_await std::move(saving);
        }
    } catch (const KApiError &) {
        // A refusal without words says the file could not be opened, or for a CSV the shared text.
        const QString otherwise =
            S::t(kind == u"csv" ? QStringLiteral("common_error") : QStringLiteral("md_pdf_failed"));
        if (guard)
            KSnackBar::show(this, kFailureText(std::current_exception(), otherwise),
                            KSnackTone::Neutral);
    } catch (...) {
        // Reported even when the screen is gone; just the message needs it alive.
        KErrorHook::report(QStringLiteral("StocktakeScreen"), std::current_exception());
        if (guard)
            KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Neutral);
    }
    if (!guard)
        co_return;
    // Both handlers fall through to this point, so a failed export unlocks its buttons as well.
    m_exporting = false;
    renderBusy();
}

// ---- the frame

void StocktakeScreen::buildFrame()
{
    KScreenFrameOptions options;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("stocktake"), options);
    m_title = frame.bar->titleLabel();
    m_title->setObjectName(QStringLiteral("stocktake-title"));
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("stocktake-loading"));
    m_scroll = frame.scroll;
    auto *holder = new QWidget;
    m_column = new QVBoxLayout(holder);
    m_column->setContentsMargins(kStocktakeMargin, kStocktakeMargin, kStocktakeMargin,
                                 kStocktakeMargin);
    m_column->setSpacing(kStocktakeGap);
    // Made once without a parent; fillContent() moves it into each new content.
    m_busy = KLoading::bar(nullptr, 3);
    m_busy->setObjectName(QStringLiteral("stocktake-progress"));
    m_busy->hide();
    // Takes up the spare height so that the content, inserted before it, stays at the top.
    m_column->addStretch(1);
    m_scroll->setWidget(holder);
    // Each change the base signals reads the loading state anew, so the bar and the locks follow a
    // load however it was started.
    connect(this, &KScreen::loadingChanged, this, [this] { renderBusy(); });
}

int StocktakeScreen::columnWidth() const
{
    // Worked out from the screen's own width: 1128 gives 1100, the lowest value that counts as
    // widest. The floor of 1 holds for a screen not yet sized.
    return qMax(1, width() - 2 * kStocktakeMargin);
}

void StocktakeScreen::render()
{
    m_title->setText(title());
    if (!m_page) {
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    m_body->setCurrentWidget(m_scroll);
    fillContent();
    // New controls start enabled, so the locks must be applied after each rebuild.
    renderBusy();
}

void StocktakeScreen::fillContent()
{
    const int w = columnWidth();
    // The width class: 1000 falls into class 2. resizeEvent() uses the same limits and has to stay
    // in step, or it would rebuild too often or miss a change.
    m_widthClass = w >= 1100 ? 3 : w >= 900 ? 2 : w >= 650 ? 1 : 0;
    // These lists hold widgets of the content about to be deleted; the make functions below fill
    // them again.
    m_loadLocked.clear();
    m_exportLocked.clear();
    // The progress bar outlives the content it sits in.
    m_busy->setParent(m_scroll->widget());
    m_busy->hide();
    // Deletes the old controls with it. Their values survive in the draft, from which
    // makeFilterPanel() fills the new ones.
    delete m_content;
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("stocktake-content"));
    QVBoxLayout *column = stocktakeColumn(m_content, kStocktakeGap);
    column->addWidget(makeHero());
    column->addWidget(m_busy);
    if (m_error) {
        // The retry asks for the filters of the page on show, not for the query that failed.
        auto *pane = new KErrorPane(m_error, [this] { loadWith(appliedQuery()); });
        pane->setObjectName(QStringLiteral("stocktake-error"));
        m_errorPane = pane;
        column->addWidget(pane);
    }
    column->addWidget(makeFilterPanel());
    column->addWidget(makeTiles());
    column->addWidget(makeCharts());
    column->addWidget(makeSummaries());
    column->addWidget(makeMaterials());
    m_column->insertWidget(0, m_content);
}

void StocktakeScreen::renderBusy()
{
    const bool loading = loadCycle().isLoading() || !m_page;
    // Shown with content alone: until the first fillContent() the bar has no parent, and a visible
    // widget without one would open as a window.
    m_busy->setVisible(m_content && (loadCycle().isLoading() || m_exporting));
    // The pointers turn null when their widgets are deleted, hence the test.
    for (const QPointer<QWidget> &w : std::as_const(m_loadLocked)) {
        if (w)
            w->setEnabled(!loading);
    }
    for (const QPointer<QWidget> &w : std::as_const(m_exportLocked)) {
        // An export locks just the export buttons; filters and pager follow the load alone.
        if (w)
            w->setEnabled(!loading && !m_exporting);
    }
    // The date buttons depend on the period as well, so they aren't in m_loadLocked but get their
    // state here and in choosePeriod().
    const bool custom = m_period == u"custom" && !loading;
    if (m_startButton)
        m_startButton->setEnabled(custom);
    if (m_endButton)
        m_endButton->setEnabled(custom);
}

void StocktakeScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (!m_page)
        return;
    const int w = columnWidth();
    const int widthClass = w >= 1100 ? 3 : w >= 900 ? 2 : w >= 650 ? 1 : 0;
    // Crossing a limit rebuilds the sections: going from 1050 to 1120 does, from 1120 to 1300
    // doesn't.
    if (widthClass != m_widthClass) {
        fillContent();
        renderBusy();
    }
}

// ---- the sections

QWidget *StocktakeScreen::makeHero()
{
    const StocktakePage &page = *m_page;
    auto *bottom = new QWidget;
    QVBoxLayout *column = stocktakeColumn(bottom, 8);
    column->addWidget(kKitText(label("tanaoroshi_japan_fiscal_note"), stock_type::kMakeHeroNormalPx,
                               QFont::Normal, KTheme::kMuted));
    auto *chips = new QWidget;
    auto *flow = new KFlowLayout(chips, 8, 6);
    // The first tile is taken as the total value, so the order of `kpis` matters; with no tiles
    // the chip shows its label without an amount.
    const QString total = page.kpis.isEmpty() ? QString() : page.kpis.first().value;
    const std::tuple<const char *, QString, QColor, const char *> entries[] = {
        {"tanaoroshi_period_label", page.periodLabel, KStockLook::kShortfall,
         "stocktake-hero-period"},
        {"tanaoroshi_total_items", page.totalItemsLabel, KStockLook::kBody, "stocktake-hero-items"},
        {"tanaoroshi_total_value", total, KStockLook::kCountedValue, "stocktake-hero-value"},
    };
    for (const auto &[key, value, colour, name] : entries) {
        KMetaChipData data;
        data.label = label(key) + QStringLiteral(": ") + value;
        data.color = colour;
        auto *chip = kMetaChip(data);
        chip->setObjectName(QString::fromLatin1(name));
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("warehouse"), KStockLook::kStocktake);
    params.title = title();
    params.subtitle = label("tanaoroshi_subtitle");
    params.accent = KStockLook::kStocktake;
    params.stripe = true;
    params.bottom = bottom;
    params.actions.append({label("print"), KIcons::named(QStringLiteral("print")),
                           [this] { kDetach(exportAs(QStringLiteral("page_pdf")), "print"); },
                           KActionKind::Outline});
    auto *hero = new KPageHero(std::move(params));
    hero->setObjectName(QStringLiteral("stocktake-hero"));
    // The hero makes its action buttons itself, so they are looked up among its children to be
    // locked during a load or an export.
    for (QWidget *button : hero->findChildren<KActionButton *>())
        m_exportLocked.append(button);
    return hero;
}

QWidget *StocktakeScreen::makeFilterPanel()
{
    const StocktakePage &page = *m_page;
    // The panel's padding and its card's frame.
    const int inner = columnWidth() - 2 * 14 - 20;
    const bool wide = inner >= 1100 && KKitStyle::textScale() < 1.5;
    // Wide, the five cells share one row: four gaps of 12 make 48, the search takes a third of the
    // rest and the others a sixth each. For 1200 that is 384 + 4 × 192 + 48 = 1200. From 650 two
    // cells fit beside each other with one gap, and below that each takes the full width.
    const int searchWidth = wide ? (inner - 48) / 3 : inner >= 650 ? (inner - 12) / 2 : inner;
    const int otherWidth = wide ? (inner - 48) / 6 : searchWidth;

    auto *body = new QWidget;
    QVBoxLayout *column = stocktakeColumn(body, 12);
    auto *fields = new QWidget;
    auto *flow = new KFlowLayout(fields, kStocktakeGap, kStocktakeGap);
    const auto cell = [flow](const QString &caption, QWidget *control, int width) {
        auto *host = new QWidget;
        QVBoxLayout *lines = stocktakeColumn(host, 4);
        lines->addWidget(kKitText(caption, stock_type::kMakeFilterPanelDemiBoldPx, QFont::DemiBold,
                                  KTheme::kMuted));
        lines->addWidget(control);
        host->setFixedWidth(qMax(80, width));
        flow->addWidget(host);
    };

    m_searchField = new KSearchField(label("tanaoroshi_filter_search_placeholder"));
    m_searchField->setObjectName(QStringLiteral("stocktake-search"));
    // Set before the signals are connected, so filling the field doesn't count as an edit.
    m_searchField->setText(m_search);
    connect(m_searchField, &KSearchField::changed, this,
            [this](const QString &t) { m_search = t; });
    connect(m_searchField, &KSearchField::submitted, this, [this](const QString &t) {
        // apply() reads the draft, so the text has to be there first.
        m_search = t;
        apply();
    });
    cell(label("tanaoroshi_filter_search"), m_searchField, searchWidth);

    m_typeBox = new QComboBox;
    m_typeBox->setObjectName(QStringLiteral("stocktake-type"));
    // This entry carries an empty value, so an empty m_type finds it.
    m_typeBox->addItem(label("tanaoroshi_all_types"), QString());
    for (const StocktakeChoice &option : page.types)
        m_typeBox->addItem(option.label, option.value);
    // A value missing from the list gives -1, which leaves the box without a selection while
    // m_type keeps the value.
    m_typeBox->setCurrentIndex(m_typeBox->findData(m_type));
    // `activated` comes from the user's choice alone, not from setCurrentIndex(), so building the
    // box changes no draft.
    connect(m_typeBox, &QComboBox::activated, this,
            [this](int index) { m_type = m_typeBox->itemData(index).toString(); });
    m_loadLocked.append(m_typeBox.data());
    cell(label("stock_label_stock_type"), m_typeBox, otherWidth);

    m_periodBox = new QComboBox;
    m_periodBox->setObjectName(QStringLiteral("stocktake-period"));
    for (const StocktakeChoice &option : page.presets)
        m_periodBox->addItem(option.label, option.value);
    m_periodBox->setCurrentIndex(m_periodBox->findData(m_period));
    connect(m_periodBox, &QComboBox::activated, this,
            [this](int index) { choosePeriod(m_periodBox->itemData(index).toString()); });
    m_loadLocked.append(m_periodBox.data());
    cell(label("tanaoroshi_filter_period"), m_periodBox, otherWidth);

    // Created with the draft's text; renderBusy(), which runs after each rebuild, decides whether
    // it can be clicked.
    m_startButton = new QPushButton(m_start);
    m_startButton->setObjectName(QStringLiteral("stocktake-start"));
    m_startButton->setProperty("kind", QStringLiteral("outlined"));
    connect(m_startButton, &QPushButton::clicked, this,
            [this] { kDetach(pickDate(true), "stocktake start date"); });
    cell(label("tanaoroshi_filter_start"), m_startButton, otherWidth);
    m_endButton = new QPushButton(m_end);
    m_endButton->setObjectName(QStringLiteral("stocktake-end"));
    m_endButton->setProperty("kind", QStringLiteral("outlined"));
    connect(m_endButton, &QPushButton::clicked, this,
            [this] { kDetach(pickDate(false), "stocktake end date"); });
    cell(label("tanaoroshi_filter_end"), m_endButton, otherWidth);
    column->addWidget(fields);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    // `locked` decides when the button is disabled: apply and reset go with loads, the two exports
    // with loads and a running export.
    const auto button = [&](const char *key, const char *icon, const char *name, const char *kind,
                            QList<QPointer<QWidget>> &locked, std::function<void()> run) {
        auto *b = new QPushButton(KIcons::named(QString::fromLatin1(icon)), label(key));
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("kind", QString::fromLatin1(kind));
        connect(b, &QPushButton::clicked, this, std::move(run));
        locked.append(b);
        return b;
    };
    QPushButton *applyButton = button("tanaoroshi_filter_apply", "filter_alt", "stocktake-apply",
                                      "filled", m_loadLocked, [this] { apply(); });
    applyButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }")
                                   .arg(KStockLook::kShortfall.name()));
    actions->addWidget(applyButton);
    actions->addWidget(button("tanaoroshi_filter_reset", "clear", "stocktake-reset", "outlined",
                              m_loadLocked, [this] { reset(); }));
    actions->addStretch(1);
    column->addLayout(actions);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(KTheme::kCardBorder.name()));
    column->addWidget(divider);
    auto *exports = new QHBoxLayout;
    exports->addStretch(1);
    exports->addWidget(button("tanaoroshi_export_csv", "table_chart", "stocktake-csv", "outlined",
                              m_exportLocked,
                              [this] { kDetach(exportAs(QStringLiteral("csv")), "csv"); }));
    exports->addWidget(button("tanaoroshi_export_pdf", "picture_as_pdf", "stocktake-pdf",
                              "outlined", m_exportLocked,
                              [this] { kDetach(exportAs(QStringLiteral("pdf"), true), "pdf"); }));
    column->addLayout(exports);

    KPanelParams params;
    params.child = body;
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("stocktake-filters"));
    return panel;
}

QWidget *StocktakeScreen::makeTiles()
{
    const QList<StocktakeKpi> &kpis = m_page->kpis;
    const int w = columnWidth();
    const int perRow = w >= 1100 ? 4 : w >= 650 ? 2 : 1;
    // The gaps between tiles come off first: 1100 with four in a row gives (1100 - 24) / 4 = 269,
    // 800 with two gives 396.
    const int tileWidth = (w - (perRow - 1) * kStocktakeTileGap) / perRow;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("stocktake-tiles"));
    host->setProperty("perRow", perRow);
    auto *grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kStocktakeTileGap);
    for (qsizetype i = 0; i < kpis.size(); ++i) {
        const StocktakeKpi &kpi = kpis.at(i);
        const QString &tone = kpi.color;
        // A tone other than these three falls back on the stocktake's own colour.
        const QColor stripe = tone == u"teal"    ? KTone::kTeal700
                              : tone == u"green" ? KRole::kSuccess
                              : tone == u"red"   ? KRole::kDanger
                                                 : KStockLook::kStocktake;
        auto *inner = new QWidget;
        QVBoxLayout *lines = stocktakeColumn(inner, 4);
        lines->addWidget(
            kKitText(kpi.label, stock_type::kMakeTilesNormalPx, QFont::Normal, KTheme::kMuted));
        lines->addWidget(
            kKitText(kpi.value, stock_type::kMakeTilesBoldPx, QFont::Bold, KTheme::kInk));
        lines->addWidget(
            kKitText(kpi.note, stock_type::kMakeTilesNormalPx, QFont::Normal, KTheme::kMuted));
        auto *tile = new KAccentCard(inner, stripe, QMargins(12, 12, 12, 12));
        tile->setObjectName(QStringLiteral("stocktake-kpi-%1").arg(i));
        tile->setProperty("stripe", stripe);
        tile->setFixedWidth(qMax(1, tileWidth));
        // Fills row by row: with four per row, tile 5 lands in row 1, column 1.
        grid->addWidget(tile, int(i / perRow), int(i % perRow));
    }
    return host;
}

QWidget *StocktakeScreen::makeCharts()
{
    const QString period = m_page->periodLabel;
    // The flag gives the first chart its donut and shares of the total; the second shows bars
    // against its largest value. Both have the same text for when there is nothing to draw.
    auto *distribution =
        new KStocktakeChart(m_page->distribution, true, label("tanaoroshi_chart_empty"));
    distribution->setObjectName(QStringLiteral("stocktake-distribution"));
    auto *top = new KStocktakeChart(m_page->topItems, false, label("tanaoroshi_chart_empty"));
    top->setObjectName(QStringLiteral("stocktake-top-items"));
    return stocktakePair(
        stocktakePanel(label("tanaoroshi_chart_distribution"), period, distribution),
        stocktakePanel(label("tanaoroshi_chart_top_items"), period, top), columnWidth() >= 1100);
}

QWidget *StocktakeScreen::makeSummaries()
{
    const bool wide = columnWidth() >= 1100;
    // Estimates the inside of a panel: three fifths of the column when two stand side by side,
    // less 60. A column of 1100 gives 600, so its rows run across; one of 300 gives 240 and they
    // stack.
    const int rowWidth = wide ? columnWidth() * 3 / 5 - 60 : columnWidth() - 60;
    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("stocktake-summary"));
    QVBoxLayout *summaryRows = stocktakeColumn(summary, 8);
    const QList<StocktakeSummaryLine> &entries = m_page->summary;
    if (entries.isEmpty())
        summaryRows->addWidget(kKitText(label("no_records_found"),
                                        stock_type::kMakeSummariesNormalPx, QFont::Normal,
                                        KTheme::kMuted));
    for (const StocktakeSummaryLine &entry : entries)
        summaryRows->addWidget(stocktakeBoxedRow(entry.label, entry.activeLabel, entry.valueLabel,
                                                 entry.unitsLabel, rowWidth));

    auto *periods = new QWidget;
    periods->setObjectName(QStringLiteral("stocktake-periods"));
    QVBoxLayout *periodRows = stocktakeColumn(periods, 8);
    const QString periodLabel = m_page->periodLabel;
    for (const StocktakeFiscalPeriod &entry : m_page->fiscalPeriods) {
        const QString &year = entry.fiscalYear;
        // An entry without a fiscal year shows the page's period label in that place.
        periodRows->addWidget(stocktakeBoxedRow(
            entry.label, year.isEmpty() ? periodLabel : QStringLiteral("FY ") + year, entry.start,
            entry.end, rowWidth));
    }
    // The page's own start and end close the list, so the panel has a row even without fiscal
    // periods.
    periodRows->addWidget(stocktakeBoxedRow(label("tanaoroshi_period_label"), periodLabel,
                                            m_page->startDate, m_page->endDate, rowWidth));
    return stocktakePair(stocktakePanel(label("stock_label_stock_type"),
                                        label("tanaoroshi_chart_distribution"), summary),
                         stocktakePanel(label("tanaoroshi_period_label"),
                                        label("tanaoroshi_japan_fiscal_note"), periods),
                         wide);
}

QWidget *StocktakeScreen::makeMaterials()
{
    const StocktakePage &pageRead = *m_page;
    const QList<StocktakeRow> &rows = pageRead.rows;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("stocktake-list"));
    QVBoxLayout *column = stocktakeColumn(body, 10);

    // Shared by the table and the cards. The name is always there; each of the other lines is left
    // out when its text is empty.
    const auto materialBlock = [this](const StocktakeRow &row) {
        auto *block = new QWidget;
        QVBoxLayout *lines = stocktakeColumn(block, 2);
        lines->addWidget(
            kKitText(row.itemName, stock_type::kMakeMaterialsBoldPx, QFont::Bold, KTheme::kInk));
        const QString &spec = row.specification;
        if (!spec.isEmpty())
            lines->addWidget(
                kKitText(spec, stock_type::kMakeMaterialsNormalPx, QFont::Normal, KTheme::kMuted));
        const QString &sku = row.sku;
        if (!sku.isEmpty())
            lines->addWidget(kKitText(label("reference") + QStringLiteral(": ") + sku,
                                      stock_type::kMakeMaterialsNormalPx, QFont::Normal,
                                      KTheme::kMuted));
        const QString &moved = row.lastMovementAt;
        if (!moved.isEmpty())
            lines->addWidget(
                kKitText(label("stock_label_movement_date") + QStringLiteral(": ") + moved,
                         stock_type::kMakeMaterialsNormalPx, QFont::Normal, KTheme::kMuted));
        return block;
    };
    const auto flow = [](const StocktakeRow &row) {
        auto *block = new QWidget;
        QVBoxLayout *lines = stocktakeColumn(block, 2);
        QLabel *in = kKitText(QStringLiteral("+ ") + row.inboundLabel,
                              stock_type::kMakeMaterialsInDemiBoldPx, QFont::DemiBold,
                              KStockLook::kCountedValue);
        in->setObjectName(QStringLiteral("stocktake-in"));
        QLabel *out =
            kKitText(QStringLiteral("− ") + row.outboundLabel, stock_type::kMakeMaterialsDemiBoldPx,
                     QFont::DemiBold, KStockLook::kShortfall);
        out->setObjectName(QStringLiteral("stocktake-out"));
        in->setAlignment(Qt::AlignRight);
        out->setAlignment(Qt::AlignRight);
        lines->addWidget(in);
        lines->addWidget(out);
        return block;
    };
    const auto assistant = [this](const StocktakeRow &row) -> QWidget * {
        // A row without a record id gets a blank widget, so both layouts can add the result
        // without a test.
        if (!row.recordId)
            return new QWidget;
        // Copied for the click handler: `row` belongs to m_page, which a later load replaces.
        const qint64 recordId = *row.recordId;
        const QString name = row.itemName;
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("stocktake-ai-%1").arg(recordId));
        button->setIcon(KIcons::named(QStringLiteral("smart_toy"), KStockLook::kStocktake));
        button->setToolTip(label("ai_record_button_title").toHtmlEscaped());
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, recordId, name] {
            kDetach(showRecordAi(this, recordId, QStringLiteral("stock_item"), name),
                    "stocktake assistant");
        });
        return button;
    };
    const auto stockText = [](const StocktakeRow &row) { return row.stockText; };

    if (rows.isEmpty()) {
        QLabel *none = kKitText(label("no_records_found"), stock_type::kMakeMaterialsNoneNormalPx,
                                QFont::Normal, KTheme::kMuted);
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
    } else if (columnWidth() >= 900 && window()->width() >= 900) {
        // The table needs 900 in both the column and the window; otherwise the rows become cards.
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("stocktake-table"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lets the table widen with the view; when its minimum is wider, it scrolls sideways.
        scroll->setWidgetResizable(true);
        auto *table = new QWidget;
        auto *grid = new QGridLayout(table);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(0);
        const char *const heads[] = {
            "tanaoroshi_table_material",     "stock_label_stock_type",
            "tanaoroshi_table_period_stock", "tanaoroshi_table_period_flow",
            "stock_label_unit_cost",         "tanaoroshi_table_period_value",
            "ai_record_button_title"};
        // The seven headings stand in row 0, in the same order as the cells added below; a new
        // column needs a change in both, and in this count.
        for (int c = 0; c < 7; ++c) {
            QLabel *head = kKitText(label(heads[c]), stock_type::kMakeMaterialsHeadDemiBoldPx,
                                    QFont::DemiBold, KTheme::kSlate);
            head->setMinimumHeight(36);
            grid->addWidget(head, 0, c);
        }
        int r = 1;
        for (const StocktakeRow &row : rows) {
            QWidget *material = materialBlock(row);
            material->setFixedWidth(240);
            grid->setRowMinimumHeight(r, 80);
            grid->addWidget(material, r, 0, Qt::AlignVCenter);
            QLabel *type = kKitText(row.stockTypeLabel, stock_type::kMakeMaterialsTypeNormalPx,
                                    QFont::Normal, KTheme::kText);
            type->setFixedWidth(140);
            grid->addWidget(type, r, 1);
            grid->addWidget(kKitText(stockText(row), stock_type::kMakeMaterialsNormalPx2,
                                     QFont::Normal, KTheme::kText),
                            r, 2);
            grid->addWidget(flow(row), r, 3, Qt::AlignVCenter);
            grid->addWidget(kKitText(row.costLabel, stock_type::kMakeMaterialsNormalPx2,
                                     QFont::Normal, KTheme::kText),
                            r, 4);
            QLabel *value = kKitText(row.valueLabel, stock_type::kMakeMaterialsBoldPx, QFont::Bold,
                                     KTheme::kInk);
            value->setObjectName(QStringLiteral("stocktake-value-") + row.id);
            grid->addWidget(value, r, 5);
            grid->addWidget(assistant(row), r, 6);
            ++r;
        }
        // The last column takes the spare width, so the others stay together at the left.
        grid->setColumnStretch(6, 1);
        scroll->setWidget(table);
        // The vertical bar is off, so the area must be as tall as the table and its horizontal bar
        // together. The hint is read after the loop because it has to count the rows added there.
        scroll->setMinimumHeight(table->sizeHint().height() +
                                 scroll->horizontalScrollBar()->sizeHint().height());
        column->addWidget(scroll);
    } else {
        auto *cards = new QWidget;
        cards->setObjectName(QStringLiteral("stocktake-cards"));
        QVBoxLayout *cardColumn = stocktakeColumn(cards, 8);
        for (const StocktakeRow &row : rows) {
            auto *inner = new QWidget;
            QVBoxLayout *lines = stocktakeColumn(inner, 6);
            lines->addWidget(materialBlock(row));
            lines->addWidget(kKitText(row.stockTypeLabel, stock_type::kMakeMaterialsNormalPx,
                                      QFont::Normal, KTheme::kMuted));
            const std::pair<const char *, QString> pairs[] = {
                {"tanaoroshi_table_period_stock", stockText(row)},
                {"stock_label_unit_cost", row.costLabel},
                {"tanaoroshi_table_period_value", row.valueLabel},
            };
            for (const auto &[key, text] : pairs) {
                auto *line = new QHBoxLayout;
                line->addWidget(kKitText(label(key), stock_type::kMakeMaterialsNormalPx,
                                         QFont::Normal, KTheme::kMuted),
                                1);
                QLabel *value = kKitText(text, stock_type::kMakeMaterialsDemiBoldPx,
                                         QFont::DemiBold, KTheme::kInk);
                // Gives the label the same name as in the table, so it can be found in either
                // layout. string_view compares the characters, where == on the pointers would
                // compare addresses.
                if (std::string_view(key) == "tanaoroshi_table_period_value")
                    value->setObjectName(QStringLiteral("stocktake-value-") + row.id);
                line->addWidget(value);
                lines->addLayout(line);
            }
            auto *foot = new QHBoxLayout;
            foot->addWidget(flow(row), 1);
            foot->addWidget(assistant(row));
            lines->addLayout(foot);
            cardColumn->addWidget(new KCard(inner));
        }
        column->addWidget(cards);
    }
    column->addWidget(kKitText(pageRead.pageLabel, stock_type::kMakeMaterialsNormalPx,
                               QFont::Normal, KTheme::kMuted));

    // The pager needs numbers; without them it is left out.
    const std::optional<double> current = pageRead.currentPage;
    const std::optional<double> total = pageRead.totalPages;
    if (current && total) {
        auto *pager = new QHBoxLayout;
        pager->setSpacing(6);
        // The numbers come as doubles; a fraction is dropped.
        const qint64 page = qint64(*current);
        // No previous button on the first page, so page - 1 never falls below 1.
        if (page > 1) {
            auto *prev = new QPushButton(KIcons::named(QStringLiteral("chevron_left")),
                                         label("tanaoroshi_pagination_prev"));
            prev->setObjectName(QStringLiteral("stocktake-prev"));
            connect(prev, &QPushButton::clicked, this, [this, page] { goToPage(page - 1); });
            m_loadLocked.append(prev);
            pager->addWidget(prev);
        }
        for (const StocktakePageButton &entry : pageRead.pages) {
            const QString text = entry.text;
            const qint64 number = entry.number;
            auto *b = new QPushButton(text);
            b->setObjectName(QStringLiteral("stocktake-page-") + text);
            b->setProperty("current", number == page);
            connect(b, &QPushButton::clicked, this, [this, number] {
                if (number >= 1)
                    goToPage(number);
            });
            // The current page and entries below 1 stay disabled. They are kept out of
            // m_loadLocked because renderBusy() would enable them again after a load.
            if (number != page && number >= 1)
                m_loadLocked.append(b);
            else
                b->setEnabled(false);
            pager->addWidget(b);
        }
        // On page 3 of 3 there is no next button.
        if (page < qint64(*total)) {
            auto *next = new QPushButton(label("tanaoroshi_pagination_next"));
            next->setIcon(KIcons::named(QStringLiteral("chevron_right")));
            next->setObjectName(QStringLiteral("stocktake-next"));
            connect(next, &QPushButton::clicked, this, [this, page] { goToPage(page + 1); });
            m_loadLocked.append(next);
            pager->addWidget(next);
        }
        pager->addStretch(1);
        column->addLayout(pager);
    }
    return stocktakePanel(label("tanaoroshi_table_material"), pageRead.showing, body);
}
