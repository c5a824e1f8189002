/*
 * Shows a paged, filterable list of attendance requests and leads from it to request details and
 * new requests. Filter choices sit in members that query() turns into request parameters; load()
 * fetches page 1 and replaces the list, while runLoadMore() appends the following page. Each
 * accepted answer is stored in m_page without its rows, which go to m_rows, and the drawing
 * methods build the widgets from these two. A row's key is its index in m_rows, so both lists must
 * keep the same order. Load tickets are checked after each fetch, before an answer may change the
 * members.
 */
#include "screens/requests/request_history_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/requests/attendance_request_form.h"
#include "screens/requests/model/endpoints.h"
#include "screens/requests/request_detail_screen.h"
#include "screens/requests/requests.h"
#include "screens/requests/requests_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Display form only: "2024-03-01" becomes "2024/03/01". The members and the query keep the dashed
// form.
QString slashed(QString day)
{
    return day.replace(u'-', u'/');
}

/// A page of the history, read where it arrives: an `items` of another type fails the load.
QCoro::Task<RequestHistoryPage> fetchHistory(kjson::Object query)
{
    // The query is a by-value parameter, so the coroutine frame holds it for as long as the
    // request is in flight.
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::requests::endpoints::kAttendanceHistory.url(), query);
    // Nothing is caught here. A failed request or an unreadable page reaches the awaiting caller:
    // load() lets it pass on, runLoadMore() turns it into an outcome through kAttempt.
    const kjson::Object answer = co_await std::move(request);
    co_return RequestHistoryPage::fromJson(answer);
}

/// The tappable header line of the filter panel.
class FilterHeader final : public KTappable {
public:
    // The open state is fixed at construction and only picks the arrow icon. A toggle does not
    // update this widget; renderFilters() builds a new one.
    FilterHeader(const QString &text, bool open, QWidget *parent = nullptr) : KTappable(parent)
    {
        setObjectName(QStringLiteral("hist-filters-toggle"));
        setAccessibleName(text);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(KTheme::kSpaceS);
        row->addWidget(
            new KIconView(KIcons::named(QStringLiteral("filter_list"), KRequestPalette::kSlate), 18,
                          KRequestPalette::kSlate));
        auto *label = new KKitLabel(text, requests_type::kFilterHeaderLabelDemiBoldPx,
                                    QFont::DemiBold, KRequestPalette::kInk);
        label->setObjectName(QStringLiteral("hist-filters-header"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label, 1);
        const QString mark = open ? QStringLiteral("expand_less") : QStringLiteral("expand_more");
        row->addWidget(new KIconView(KIcons::named(mark, KRequestPalette::kSlate), 20,
                                     KRequestPalette::kSlate));
        // Icons and label must let mouse events through, so that a press anywhere on the line
        // lands on the header itself and makes it emit clicked.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Paints just the press feedback; the icons and the label are child widgets that draw
    // themselves.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintFeedback(p);
    }
};

} // namespace

// Builds the parts that live as long as the screen: slots, search box, list, empty card and the
// row for further pages. The hero and the filter panel are put into their slots later, because
// their texts come from a loaded page.
RequestHistoryScreen::RequestHistoryScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("RequestHistoryScreen"));
    setAutoFillBackground(true);
    // A failed page-1 load shows the pane, also over a page shown before.
    loadCycle().setReloadFailure(KReloadFailure::Pane);

    // The pull gesture watches the rows, which scroll the page themselves.
    KScreenFrameOptions frame;
    frame.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("hist"), frame);
    m_frame.loading->setObjectName(QStringLiteral("hist-loading"));
    m_frame.bar->setTitle(S::t(QStringLiteral("att_requests")));

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("hist-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    m_topSlot = new QVBoxLayout;
    m_topSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_topSlot);
    m_filterSlot = new QVBoxLayout;
    m_filterSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_filterSlot);

    // Belongs to the screen and stays hidden until an open filter panel takes it in. query() reads
    // its text even while it is hidden.
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("hist-search"));
    m_search->setClearButtonEnabled(true);
    m_search->hide();
    // Enter in the search box applies the filters like the Apply button.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { apply(); });

    m_list = new KRecordListView;
    KPullRefresh::onScreen(this, m_list);
    m_list->setObjectName(QStringLiteral("hist-rows"));
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets eventFilter() notice a new viewport width, which can change how tall the rows are.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &KRecordListView::activated, this,
            [this](const QString &key) { kDetach(openRow(key.toInt()), "hist-open"); });
    // The list has a fixed height equal to its content, so each change of the rows has to be
    // followed by fitList(). A reset covers replaced rows, rowsInserted covers the appended ones.
    connect(m_list->recordModel(), &QAbstractItemModel::modelReset, this,
            &RequestHistoryScreen::fitList);
    connect(m_list->recordModel(), &QAbstractItemModel::rowsInserted, this,
            &RequestHistoryScreen::fitList);
    column->addWidget(m_list);

    auto *emptyBody = new QWidget;
    auto *emptyColumn = KRequestViews::column(emptyBody, KTheme::kSpaceS);
    emptyColumn->addWidget(new KIconView(KIcons::named(QStringLiteral("inbox"), KTheme::kOutline),
                                         40, KTheme::kOutline),
                           0, Qt::AlignHCenter);
    auto *emptyText = kKitText(QString(), requests_type::kRequestHistoryScreenEmptyTextNormalPx,
                               QFont::Normal, KTheme::kMuted);
    emptyText->setObjectName(QStringLiteral("hist-empty-text"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    m_emptyText = emptyText;
    m_empty = new KCard(emptyBody, QMargins(24, 32, 24, 32));
    m_empty->setObjectName(QStringLiteral("hist-empty"));
    column->addWidget(m_empty);

    // Holds both the button and the spinner; renderMore() shows at most one of them at a time.
    m_more = new QWidget;
    m_more->setObjectName(QStringLiteral("hist-more-row"));
    auto *moreRow = new QHBoxLayout(m_more);
    moreRow->setContentsMargins(0, 0, 0, 0);
    auto *moreButton = new KActionButton(KHeroAction{S::t(QStringLiteral("common_load_more")),
                                                     KIcons::named(QStringLiteral("expand_more")),
                                                     [this] { loadMore(); }, KActionKind::Outline},
                                         true);
    moreButton->setObjectName(QStringLiteral("hist-more"));
    m_moreButton = moreButton;
    moreRow->addStretch(1);
    moreRow->addWidget(moreButton);
    m_moreSpinner = new KLoading;
    m_moreSpinner->setObjectName(QStringLiteral("hist-more-spinner"));
    moreRow->addWidget(m_moreSpinner);
    moreRow->addStretch(1);
    column->addWidget(m_more);
    column->addStretch(1);
    m_frame.scroll->setWidget(content);
    // Has to come last, since render() uses the frame. With no page yet it shows the loading pane
    // and returns before touching the rest.
    render();
}

RequestHistoryScreen::~RequestHistoryScreen() = default;

// Uses the title sent with the page and falls back to the translated default before the first load
// or when that title is empty.
QString RequestHistoryScreen::title() const
{
    const QString text = m_page ? m_page->title : QString();
    return text.isEmpty() ? S::t(QStringLiteral("att_requests")) : text;
}

// Asks for the widget's own hidden flag, not isVisible(), so the answer does not depend on whether
// the screen itself is currently shown.
bool RequestHistoryScreen::offersMore() const
{
    return m_more && !m_more->isHidden();
}

// Scope, type and status are sent every time, with "all" as an ordinary value. Search text and
// days are left out when empty, so a box holding only spaces adds no "q", and " leave " is sent as
// "leave".
kjson::Object RequestHistoryScreen::query(qint64 page) const
{
    kjson::Object out;
    out["scope"] = kjson::jstr(m_scope);
    out["type"] = kjson::jstr(m_type);
    out["status"] = kjson::jstr(m_status);
    const QString q = m_search->text().trimmed();
    if (!q.isEmpty())
        out["q"] = kjson::jstr(q);
    if (!m_from.isEmpty())
        out["from"] = kjson::jstr(m_from);
    if (!m_to.isEmpty())
        out["to"] = kjson::jstr(m_to);
    out["page"] = page;
    return out;
}

// Gives the search label and the range, for example "Search · 2024/03/01 – 2024/03/31". An unset
// day leaves its side of the dash empty.
QString RequestHistoryScreen::filterHeader() const
{
    const QString search =
        m_page ? m_page->filterLabels.value(QStringLiteral("search")) : QString();
    return search + QStringLiteral(" · ") + slashed(m_from) + QStringLiteral(" – ") + slashed(m_to);
}

// ---- loading

QCoro::Task<void> RequestHistoryScreen::load(KLoadTicket ticket)
{
    // A load of page 1 owns the list from now on: a further page in flight is dropped.
    loadCycle().dropSide(QStringLiteral("more"));
    // The dropped runLoadMore() returns at its ticket check without resetting this flag, so it
    // must be cleared here. Otherwise loadMore() would refuse every later tap.
    m_loadingMore = false;
    // Only the first load needs this to show the loading pane. With a page present, the step
    // leaves the drawn content alone.
    if (!m_page)
        render();
    const kjson::Object sent = query(1);
    QCoro::Task<RequestHistoryPage> request = fetchHistory(sent);
    RequestHistoryPage answer = co_await std::move(request);
    // The ticket no longer holds when this load has been superseded. The check comes before the
    // first write, so a late answer changes nothing.
    if (!ticket)
        co_return;
    m_pageNumber = 1;
    // Moves the rows out before the page is stored, so m_rows is the one place that holds them and
    // m_page keeps only labels, counts and paging.
    m_rows = std::exchange(answer.items, {});
    // Takes over the range reported with the answer. The header and the day fields then show the
    // range of the listed rows, even if the days were sent empty, as after clear().
    m_from = answer.filterFrom;
    m_to = answer.filterTo;
    m_page = std::move(answer);
    render();
}

// Does nothing before a first page exists or while a further page is in flight, so a second tap
// cannot fetch and append the same page twice.
void RequestHistoryScreen::loadMore()
{
    if (!m_page || m_loadingMore)
        return;
    kDetach(runLoadMore(loadCycle().side(QStringLiteral("more"))), QStringLiteral("hist-more"));
}

QCoro::Task<void> RequestHistoryScreen::runLoadMore(KLoadTicket ticket)
{
    // The screen can be closed while the request runs. After the co_await the guard is tested
    // first, before any member is used.
    QPointer<RequestHistoryScreen> guard(this);
    // Set before renderMore(), which then swaps the button for the spinner.
    m_loadingMore = true;
    renderMore();
    const qint64 page = m_pageNumber + 1;
    const kjson::Object sent = query(page);
    QCoro::Task<RequestHistoryPage> request = fetchHistory(sent);
    // kAttempt delivers a failure as a value, so the code below still runs after one and can bring
    // the button back.
    KOutcome<RequestHistoryPage> outcome = co_await kAttempt(std::move(request));
    // A load of page 1 since then owns the list now.
    if (!guard || !ticket)
        co_return;
    std::optional<RequestHistoryPage> answer;
    if (outcome)
        answer = outcome.take();
    else
        KErrorHook::report(QStringLiteral("RequestHistoryScreen"), outcome.failure());
    m_loadingMore = false;
    if (!answer) {
        // The button comes back and asks for the same page again.
        renderMore();
        co_return;
    }
    // Advanced only after success. With page 2 loaded, a failed request for page 3 leaves the
    // number at 2, and the next tap computes 3 again.
    m_pageNumber = page;
    const QList<RequestHistoryRow> items = std::exchange(answer->items, {});
    m_from = answer->filterFrom;
    m_to = answer->filterTo;
    m_page = std::move(*answer);
    QList<KRecordRowData> added;
    added.reserve(items.size());
    // The new indexes continue those in m_rows, which is extended only after this loop. With 20
    // rows held, the first new item gets 20 + 0 = 20 and the third 20 + 2 = 22. Extending m_rows
    // earlier would shift the keys, and openRow() would open the wrong request.
    for (const RequestHistoryRow &item : items)
        added.append(recordRow(item, m_page->approverColumn, int(m_rows.size() + added.size())));
    m_rows += items;
    // Adds just the new rows instead of calling render(), so the hero, the filter panel and the
    // rows already drawn stay as they are.
    m_list->appendRows(std::move(added));
    m_list->setVisible(!m_rows.isEmpty());
    m_empty->setVisible(m_rows.isEmpty());
    renderMore();
}

// ---- the user's actions

void RequestHistoryScreen::chooseStatus(const QString &status)
{
    m_status = m_status == status ? QStringLiteral("all") : status;
    reload();
}

void RequestHistoryScreen::chooseScope(const QString &scope)
{
    m_scope = scope;
    reload();
}

// Only stores the choice; unlike chooseScope() it starts no request. An empty value becomes "all",
// so the query does not carry an empty type.
void RequestHistoryScreen::chooseType(const QString &type)
{
    m_type = type.isEmpty() ? QStringLiteral("all") : type;
}

// The dropdown's way to set the same m_status that the chips use. It neither toggles nor reloads.
void RequestHistoryScreen::chooseStatusFilter(const QString &status)
{
    m_status = status.isEmpty() ? QStringLiteral("all") : status;
}

// Redraws the panel so the field and the header show the new day. The rows stay until the next
// load.
void RequestHistoryScreen::setRangeDay(bool first, const QString &day)
{
    (first ? m_from : m_to) = day;
    renderFilters();
}

void RequestHistoryScreen::toggleFilters()
{
    m_filtersOpen = !m_filtersOpen;
    renderFilters();
}

// Closes the panel first and then reloads; query() picks up the stored choices and the search text
// when the load runs.
void RequestHistoryScreen::apply()
{
    m_filtersOpen = false;
    renderFilters();
    reload();
}

// Resets type, status, range and search text, then reloads. The scope is kept, and so is the open
// or closed state of the panel.
void RequestHistoryScreen::clear()
{
    m_type = QStringLiteral("all");
    m_status = QStringLiteral("all");
    m_from.clear();
    m_to.clear();
    m_search->clear();
    renderFilters();
    reload();
}

// The index comes from a row key and is checked against m_rows, so a key outside the current rows
// opens nothing.
QCoro::Task<void> RequestHistoryScreen::openRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        co_return;
    QPointer<RequestHistoryScreen> guard(this);
    // This reference points into m_rows, which a load can replace during the wait below. It is
    // therefore used only before the co_await.
    const RequestHistoryRow &row = m_rows.at(index);
    auto *detail = new AttendanceRequestDetailScreen(row.kind, row.id);
    QCoro::Task<QVariant> pushed = KNav::instance().push(detail);
    co_await std::move(pushed);
    if (!guard)
        co_return;
    // Whatever the detail did, the list starts again from page 1.
    reload();
}

// Reloads only if the form reports a filed request. An exception is reported and leaves filed at
// false, so the list then stays as it is.
QCoro::Task<void> RequestHistoryScreen::newRequest(QString kind)
{
    QPointer<RequestHistoryScreen> guard(this);
    kjson::Object request;
    request["kind"] = kjson::jstr(kind);
    bool filed = false;
    try {
        QCoro::Task<bool> opening = openNewAttendanceRequest(std::move(request));
        filed = co_await std::move(opening);
    } catch (...) {
        KErrorHook::report(QStringLiteral("RequestHistoryScreen"), std::current_exception());
    }
    if (guard && filed)
        reload();
}

QCoro::Task<void> RequestHistoryScreen::pickDay(bool first)
{
    QPointer<RequestHistoryScreen> guard(this);
    const QDate today = QDate::currentDate();
    // An empty or unparsable day gives an invalid QDate, and the picker then opens on today.
    const QDate current = QDate::fromString(first ? m_from : m_to, QStringLiteral("yyyy-MM-dd"));
    KDatePickerOptions options;
    options.initial = current.isValid() ? current : today;
    options.minimum = QDate(2020, 1, 1);
    // 34560000 seconds are 400 days of 86400 seconds, so a day up to about 400 days ahead can be
    // picked.
    options.maximum = QDateTime::currentDateTime().addSecs(34560000).date();
    options.objectName = QStringLiteral("hist-date-picker");
    const std::optional<KDatePick> pick = co_await KDatePicker::pick(this, options);
    // A picker closed without a choice leaves the range unchanged.
    if (!guard || !pick || !pick->date.isValid())
        co_return;
    // Stored as yyyy-MM-dd, the form that the parse above expects, that query() sends and that
    // slashed() turns into slashes for display.
    setRangeDay(first, pick->date.toString(QStringLiteral("yyyy-MM-dd")));
}

// ---- drawing

KRecordRowData RequestHistoryScreen::recordRow(const RequestHistoryRow &item,
                                               const QString &approverColumn, int index)
{
    KRecordRowData row;
    // The key is the position in m_rows, not the request's id; openRow() turns it back into an
    // index and reads kind and id there.
    row.key = QString::number(index);
    row.leadingImage = item.subjectPhoto;
    row.leadingText = item.subjectInitials;
    if (row.leadingText.isEmpty())
        row.leadingText = QStringLiteral("?");
    row.leadingRound = true;
    row.leadingSide = 38;
    row.leadingColor = KRequestPalette::kIndigo;
    row.leadingGround = KRequestPalette::kIndigoSoft;
    row.title = item.typeLabel + QStringLiteral(" · ") + item.date;
    // The subtitle has one to three parts: subject, requested value and reason. A requested value
    // of "-" counts as none. With mergeTimes the old value is put in front, as in "09:00 ⇢ 08:30".
    QStringList lines{item.subject};
    const QString &requested = item.requested;
    if (!requested.isEmpty() && requested != u"-") {
        lines.append(item.mergeTimes ? item.original + QStringLiteral(" ⇢ ") + requested
                                     : requested);
    }
    const QString &reason = item.reason;
    if (!reason.isEmpty())
        lines.append(reason);
    row.subtitle = lines.join(u'\n');
    // Allows at least two lines, so a row with only a subject gets 2, and one with subject,
    // request and reason gets 3.
    row.subtitleLines = qMax(2, int(lines.size()));
    // The status pill of the request views, drawn as a chip of the row.
    const KRequestViews::KindLook tone = KRequestViews::statusLook(item.status);
    row.chips.append({item.statusLabel, KIcons::named(tone.icon, tone.color), tone.color});
    const QString &approver = item.approver;
    if (!approver.isEmpty() && approver != u"-") {
        row.chips.append({approverColumn + QStringLiteral(": ") + approver,
                          KIcons::named(QStringLiteral("person")), std::nullopt});
    }
    row.stripe = KRequestViews::kindLook(item.kind).color;
    row.tappable = true;
    return row;
}

// Redraws everything from m_page and m_rows. Without a page only the title and the loading pane
// are set, so the code after that check may use m_page freely.
void RequestHistoryScreen::render()
{
    m_frame.bar->setTitle(title());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    m_frame.body->setCurrentWidget(m_frame.scroll);
    // The top part (hero, switch) is built anew; the old one may hold the chip being tapped.
    if (m_top) {
        m_top->hide();
        m_top->deleteLater();
    }
    m_top = new QWidget;
    m_top->setObjectName(QStringLiteral("hist-top"));
    auto *topColumn = KRequestViews::column(m_top, KTheme::kSpaceM);
    topColumn->addWidget(hero());
    // The switch between own and all requests appears only if the page says that this user may see
    // all.
    if (m_page->canSeeAll) {
        auto *scope = new KSegmented({{QStringLiteral("mine"), S::t(QStringLiteral("common_mine"))},
                                      {QStringLiteral("all"), S::t(QStringLiteral("common_all"))}},
                                     m_scope);
        scope->setObjectName(QStringLiteral("hist-scope"));
        connect(scope, &KSegmented::changed, this, &RequestHistoryScreen::chooseScope);
        topColumn->addWidget(scope);
    }
    m_topSlot->addWidget(m_top);
    renderFilters();

    QList<KRecordRowData> rows;
    rows.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        rows.append(recordRow(m_rows.at(i), m_page->approverColumn, i));
    m_list->setRows(std::move(rows));
    m_list->setVisible(!m_rows.isEmpty());
    m_empty->setVisible(m_rows.isEmpty());
    m_emptyText->setText(m_page->empty);
    renderMore();
}

// Dereferences m_page unchecked, so it may be called only once a page is stored; render() makes
// sure of that.
QWidget *RequestHistoryScreen::hero()
{
    const RequestHistoryPage &page = *m_page;

    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("history"), KRequestPalette::kSlate);
    params.softIcon = true;
    params.accent = KRequestPalette::kSlate;
    params.title = page.title;
    params.subtitle = page.subtitle;
    for (const char *kind : {"correction", "overtime", "absence"}) {
        const QString value = QString::fromLatin1(kind);
        // The button text comes from the page and the icon from the kind. The lambda keeps its own
        // copy of the kind, as the loop variable is gone by the time of a tap.
        params.actions.append(
            {page.newLabels.value(value), KIcons::named(KRequestViews::kindLook(value).icon),
             [this, value] { kDetach(newRequest(value), "hist-new"); }, KActionKind::Outline});
    }

    QList<KStat> stats4;
    // The total comes first and has no tap action, so it is a plain count and not a filter.
    KStat total;
    total.value = page.stats.value(QStringLiteral("total"));
    if (total.value.isEmpty())
        total.value = QStringLiteral("0");
    total.icon = KIcons::named(QStringLiteral("list"));
    stats4.append(total);
    struct StateMark {
        const char *key;
        QColor color;
        const char *icon;
    };
    const QStringList keys{QStringLiteral("pending"), QStringLiteral("approved"),
                           QStringLiteral("rejected")};
    for (const StateMark &chip : {StateMark{"pending", KRequestPalette::kAmber, "hourglass_empty"},
                                  StateMark{"approved", KRequestPalette::kGreen, "check_circle"},
                                  StateMark{"rejected", KRequestPalette::kRed, "cancel"}}) {
        const QString value = QString::fromLatin1(chip.key);
        KStat stat;
        stat.label = page.statLabels.value(value);
        // A count is shown as the server sends it; a missing one as 0.
        stat.value = page.stats.value(value);
        if (stat.value.isEmpty())
            stat.value = QStringLiteral("0");
        stat.color = chip.color;
        stat.icon = KIcons::named(QString::fromLatin1(chip.icon), chip.color);
        // Follows m_status, so a status chosen in the dropdown also marks its chip at the next
        // render(). With "all" no chip is marked.
        stat.selected = m_status == value;
        stat.onTap = [this, value] { chooseStatus(value); };
        stats4.append(std::move(stat));
    }
    auto *chips = new KStatChips(std::move(stats4));
    chips->setObjectName(QStringLiteral("hist-stats"));
    const QList<KChipButton *> found = kStatChipsIn(chips);
    // Chip 0 is the total, so chip i belongs to keys[i - 1]: chip 1 is "pending" and chip 3 is
    // "rejected". Both bounds are tested in case fewer or more chips are found.
    for (qsizetype i = 1; i < found.size() && i <= keys.size(); ++i)
        found.at(i)->setObjectName(QStringLiteral("hist-stat-") + keys.at(i - 1));
    if (!found.isEmpty())
        found.first()->setObjectName(QStringLiteral("hist-stat-total"));
    params.bottom = chips;

    auto *head = new KPageHero(std::move(params));
    head->setObjectName(QStringLiteral("hist-hero"));
    return head;
}

void RequestHistoryScreen::renderFilters()
{
    // The panel takes its labels and options from the page, so there is nothing to draw before one
    // is loaded.
    if (!m_page)
        return;
    // The search box outlives the panels that hold it.
    m_search->hide();
    // Has to happen before the old panel is deleted: as a child of that panel the search box would
    // be destroyed with it, and its text lost.
    m_search->setParent(this);
    // The click being handled may come from the old panel's own header or buttons, so the panel is
    // hidden now and deleted once control is back in the event loop.
    if (m_filterPanel) {
        m_filterPanel->hide();
        m_filterPanel->deleteLater();
    }
    m_filterPanel = filterPanel();
    m_filterSlot->addWidget(m_filterPanel);
}

QWidget *RequestHistoryScreen::filterPanel()
{
    const RequestHistoryPage &page = *m_page;
    const auto label = [&page](const char *key) {
        return page.filterLabels.value(QString::fromLatin1(key));
    };
    auto *body = new QWidget;
    auto *column = KRequestViews::column(body, 0);
    auto *header = new FilterHeader(filterHeader(), m_filtersOpen);
    connect(header, &QAbstractButton::clicked, this, &RequestHistoryScreen::toggleFilters);
    column->addWidget(header);
    // The fields exist only while the panel is open. When it is closed, their values live on in
    // the members and in the hidden search box.
    if (m_filtersOpen) {
        auto *fields = new QWidget;
        fields->setObjectName(QStringLiteral("hist-filter-fields"));
        auto *fieldColumn = KRequestViews::column(fields, KTheme::kSpaceM);
        fieldColumn->setContentsMargins(14, 0, 14, 14);
        fieldColumn->addWidget(
            dropdown(label("type"), page.types, m_type, QStringLiteral("hist-type"), true));
        fieldColumn->addWidget(dropdown(label("status"), page.statuses, m_status,
                                        QStringLiteral("hist-status"), false));
        auto *search = new QWidget;
        auto *searchColumn = KRequestViews::column(search, KTheme::kSpaceXs);
        searchColumn->addWidget(new KFieldLabel(label("search")));
        m_search->setPlaceholderText(label("search"));
        searchColumn->addWidget(m_search);
        // renderFilters() hid the box explicitly, and adding it to a layout does not undo that.
        m_search->show();
        fieldColumn->addWidget(search);

        auto *days = new QHBoxLayout;
        days->setSpacing(KTheme::kSpaceS);
        days->addWidget(dayField(label("from"), m_from, true), 1);
        days->addWidget(dayField(label("to"), m_to, false), 1);
        fieldColumn->addLayout(days);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(KTheme::kSpaceS);
        QPushButton *applyButton = KRequestViews::styledButton(
            label("apply"), QStringLiteral("filter_list"), KRequestPalette::kSlate, Qt::white,
            KRequestPalette::kSlate, QStringLiteral("hist-apply"));
        connect(applyButton, &QPushButton::clicked, this, &RequestHistoryScreen::apply);
        QPushButton *clearButton = KRequestViews::styledButton(
            label("clear"), QStringLiteral("restart_alt"), KTheme::kSurface,
            KRequestPalette::kSlate, KTheme::kOutline, QStringLiteral("hist-clear"));
        connect(clearButton, &QPushButton::clicked, this, &RequestHistoryScreen::clear);
        KRequestViews::shareRow(applyButton);
        KRequestViews::shareRow(clearButton);
        buttons->addWidget(applyButton, 1);
        buttons->addWidget(clearButton, 1);
        fieldColumn->addLayout(buttons);
        column->addWidget(fields);
    }
    auto *card = new KAccentCard(body);
    card->setObjectName(QStringLiteral("hist-filters"));
    return card;
}

// The type flag decides whether a pick goes to chooseType() or to chooseStatusFilter(). The
// option's value is kept as item data, so the visible label is free to differ from what is sent.
QWidget *RequestHistoryScreen::dropdown(const QString &label,
                                        const QList<RequestHistoryOption> &options,
                                        const QString &value, const QString &key, bool type)
{
    auto *host = new QWidget;
    auto *column = KRequestViews::column(host, KTheme::kSpaceXs);
    column->addWidget(new KFieldLabel(label));
    auto *combo = new QComboBox;
    combo->setObjectName(key);
    int chosen = -1;
    for (const RequestHistoryOption &option : options) {
        const QString &optionValue = option.value;
        combo->addItem(option.label, optionValue);
        // The first match wins if the same value is offered twice; -1 means that none has matched
        // yet.
        if (optionValue == value && chosen < 0)
            chosen = combo->count() - 1;
    }
    // A value the server does not offer stays shown as it is, so it is not lost silently.
    if (chosen < 0) {
        combo->addItem(value, value);
        chosen = combo->count() - 1;
    }
    combo->setCurrentIndex(chosen);
    // activated is emitted only for a choice by the user, so setting the index from code does not
    // count as a pick.
    connect(combo, &QComboBox::activated, this, [this, combo, type](int index) {
        const QString picked = combo->itemData(index).toString();
        if (type)
            chooseType(picked);
        else
            chooseStatusFilter(picked);
    });
    column->addWidget(combo);
    return host;
}

// A button that looks like a field: it shows the day with slashes and opens the picker. first
// tells the start of the range from its end, here and in pickDay().
QWidget *RequestHistoryScreen::dayField(const QString &label, const QString &value, bool first)
{
    auto *host = new QWidget;
    auto *column = KRequestViews::column(host, KTheme::kSpaceXs);
    column->addWidget(new KFieldLabel(label));
    QPushButton *box = KRequestViews::styledButton(
        slashed(value), QStringLiteral("calendar_today"), KTheme::kSurface, KRequestPalette::kInk,
        KTheme::kOutline, first ? QStringLiteral("hist-from") : QStringLiteral("hist-to"));
    // Appended to the existing style sheet, since setting the new rule alone would drop the
    // button's colours.
    box->setStyleSheet(box->styleSheet() + QStringLiteral("QPushButton{text-align:left;}"));
    KRequestViews::shareRow(box);
    connect(box, &QPushButton::clicked, this,
            [this, first] { kDetach(pickDay(first), "hist-pick"); });
    column->addWidget(box);
    return host;
}

// Offers more while the last stored answer's page is below its total: page 2 of 3 shows the row,
// page 3 of 3 hides it. Without a page the row is hidden as well.
void RequestHistoryScreen::renderMore()
{
    const qint64 page = m_page ? m_page->page : 1;
    const qint64 pages = m_page ? m_page->totalPages : 1;
    const bool more = m_page && page < pages;
    m_more->setVisible(more);
    m_moreButton->setVisible(more && !m_loadingMore);
    m_moreSpinner->setVisible(more && m_loadingMore);
}

// Makes the list as tall as all its rows, so it has nothing to scroll itself and the surrounding
// page does the scrolling.
void RequestHistoryScreen::fitList()
{
    m_list->setFixedHeight(m_list->contentHeight());
}

bool RequestHistoryScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The list shows all its rows and the page scrolls them; a new width measures again.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // fitList() changes the height, which resizes the viewport again. Reacting to width alone
        // keeps that from going round in a loop.
        if (resize->size().width() != resize->oldSize().width())
            QTimer::singleShot(0, this, &RequestHistoryScreen::fitList);
    }
    // The resize is only observed; the event still goes on to the base class and the viewport.
    return KScreen::eventFilter(watched, event);
}
