/*
 * Loads the user's tasks page by page, keeps the chosen filters and turns the newest answer into
 * widgets. A change of tab, period, due bucket or search text is written to `m_filters` first and
 * then calls `refresh`, which reaches `fetch` with a load ticket. `fetch` stores the answer in
 * `m_page`, gives its tasks to the rows model and then calls `rebuild`, or for a further page only
 * adds rows. `rebuild` makes the widgets anew from `m_page`, except the search field and the rows
 * view, which the constructor creates once and which move from one content widget to the next.
 * Awaited translations go straight to the rows model.
 */
#include "screens/tasks/tasks_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/timers.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/tasks/model/endpoints.h"
#include "screens/tasks/model/tasks_args.h"
#include "screens/tasks/tasks_kpi.h"
#include "screens/tasks/tasks_palette.h"
#include "screens/tasks/tasks_rows.h"
#include "screens/tasks/tasks_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/kit/links.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace tasks_screen {

KKitLabel *label(const QString &text, qreal size, QFont::Weight weight, QColor colour)
{
    auto *l = new KKitLabel(text, size, weight, colour);
    // Plain text keeps Qt from detecting rich text, so angle brackets in a server caption show as
    // characters instead of being read as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

/// A square tile with a white icon on the header's navy.
class IconTile final : public QWidget {
public:
    explicit IconTile(QWidget *parent = nullptr) : QWidget(parent) { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), taskspal::kNavy, KTheme::kRadiusSmall);
        // The inset of 9 on each side leaves the icon 22 by 22 of the tile's 40 by 40 pixels.
        KIcons::named(QStringLiteral("checklist"), KRole::kOnAccent)
            .paint(&p, rect().adjusted(9, 9, -9, -9));
    }
};

/// The chip of the selected due bucket, removable by its cross.
QWidget *bucketChip(const QString &text, std::function<void()> remove)
{
    auto *button = new QPushButton(text.isEmpty() ? QStringLiteral(" ") : text);
    button->setObjectName(QStringLiteral("tasks_bucket_chip"));
    button->setIcon(KIcons::named(QStringLiteral("close"), taskspal::kOfficial));
    // Right-to-left layout puts a button's icon after its text, so the cross stands at the right
    // end of the chip.
    button->setLayoutDirection(Qt::RightToLeft);
    button->setCursor(Qt::PointingHandCursor);
    // The three colours are strings and fill %1 to %3 in one call; the number in the second call
    // then takes the lowest marker left, %4, although that comes first in the text.
    button->setStyleSheet(
        QStringLiteral(
            "QPushButton{min-height:0px;font-size:%4px;background:%1;color:%2;border:1px solid %3;"
            "border-radius:14px;padding:4px 12px;font-weight:600;}")
            .arg(taskspal::withAlpha(taskspal::kOfficial, 0.08).name(QColor::HexArgb),
                 taskspal::kOfficial.name(),
                 taskspal::withAlpha(taskspal::kOfficial, 0.3).name(QColor::HexArgb))
            .arg(tasks_type::kTasksFilterButtonCssPx));
    QObject::connect(button, &QPushButton::clicked, button, std::move(remove));
    return button;
}

} // namespace tasks_screen

// Creates the parts that outlive a rebuild: the search field, its delay timer, the rows view and
// the translation refresh. The field and the rows start hidden as children of the screen, because
// there is no content to hold them until the first answer reaches `rebuild`.
TasksScreen::TasksScreen(QWidget *parent) : KScreen(parent), m_searchDelay(KTimers::make(this))
{
    setObjectName(QStringLiteral("TasksScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    setFocusTab(2);
    m_frame = kScreenFrame(this, QStringLiteral("tasks"));
    // The tab page has no bar of its own: its header card carries the title.
    m_frame.bar->hide();

    m_searchDelay->setSingleShot(true);
    m_searchDelay->setInterval(500ms);
    connect(m_searchDelay, &KTimer::timeout, this, &TasksScreen::searchTasks);
    m_search = new KSearchField(QString(), false, this);
    m_search->setObjectName(QStringLiteral("tasks_search"));
    m_search->hide();
    // Typing only starts the delay, while submitting goes to `searchTasks` at once; both ways end
    // in that method, so the search text enters the filters in one place.
    connect(m_search, &KSearchField::changed, this, [this] { m_searchDelay->start(); });
    connect(m_search, &KSearchField::submitted, this, &TasksScreen::searchTasks);

    m_rows = new TasksRowsView(this);
    m_rows->hide();
    connect(m_rows, &TasksRowsView::opened, this,
            [this](qint64 id) { kDetach(openTask(id), QStringLiteral("opening a task")); });

    m_translations = new KReaderTranslationRefresh(this, [this] { return refreshTranslations(); });
}

TasksScreen::~TasksScreen() = default;

// Read from the rows model and not from `m_page->items`, which after "Load more" holds the latest
// page alone.
const QList<tasks::TasksRow> &TasksScreen::items() const
{
    return m_rows->rowsModel()->tasks();
}

void TasksScreen::refresh()
{
    reloadWith([this](KLoadTicket ticket) { return fetch(ticket, false); });
}

void TasksScreen::loadMore()
{
    // The button is hidden or disabled in these cases too, but the method is public, so it checks
    // for itself: a second call during a load would ask for the same page again.
    if (!m_page || !m_page->hasMore || m_loadingMore)
        return;
    reloadWith([this](KLoadTicket ticket) { return fetch(ticket, true); });
}

QCoro::Task<void> TasksScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> loading = fetch(ticket, false);
    co_await std::move(loading);
}

// Serves first loads, reloads and further pages. The ticket is tested after the wait, on success
// and on failure, because another load may have started meanwhile; a load whose ticket no longer
// holds leaves the members alone, as they then belong to the newer one.
QCoro::Task<void> TasksScreen::fetch(KLoadTicket ticket, bool append)
{
    // With page 2 shown, a further page asks for 3 and a reload asks for 1. `m_pageNumber` moves
    // on only once an answer is applied, so after a failed request for page 3 the next try asks
    // for 3 again.
    const int asked = append ? m_pageNumber + 1 : 1;
    m_loadingMore = append;
    if (append)
        placeLoadMore();
    else if (!m_page)
        m_frame.showLoading();
    kjson::Object answer;
    try {
        QCoro::Task<kjson::Object> call = KApi::instance().get(
            area::tasks::endpoints::kTasksPage.url(), tasks::tasksQuery(m_filters, asked));
        answer = co_await std::move(call);
    } catch (...) {
        // Frees the "Load more" button, also when the failed load was a reload that replaced a
        // further page still under way. The error is then passed on to the load cycle.
        if (ticket) {
            m_loadingMore = false;
            placeLoadMore();
        }
        throw;
    }
    if (!ticket)
        co_return;
    m_loadingMore = false;
    tasks::TasksPage read = tasks::TasksPage::fromJson(answer);
    // Taken before `read` is moved into `m_page` below; the rows model and the translation record
    // both need the list afterwards.
    const QList<kjson::Object> fresh = read.items;
    kjson::Array recorded;
    for (const kjson::Object &item : fresh)
        recorded.push_back(item);
    // Must be worked out before `m_page` is assigned, since afterwards it is set in every case.
    // Appending needs a page and built content; otherwise the answer is shown afresh.
    const bool appended = append && m_page && m_content;
    m_page = std::move(read);
    m_pageNumber = asked;
    loadCycle().setHasContent(true);
    if (appended) {
        // Only rows are added here, so the scroll content and its widgets stay. `m_page` is
        // already the new answer, so `placeLoadMore` hides the button when this was the last page.
        m_rows->rowsModel()->appendTasks(fresh);
        placeLoadMore();
    } else {
        const tasks::TasksPage &page = *m_page;
        TasksRowTexts texts;
        texts.header = {page.title,           S::t(QStringLiteral("task_assigned")),
                        page.label("due"),    page.label("priority"),
                        page.label("status"), page.label("created_at")};
        texts.createdAt = page.label("created_at");
        texts.personal = S::t(QStringLiteral("tasks_personal_short"));
        texts.official = S::t(QStringLiteral("tasks_official_short"));
        texts.showOriginal = S::t(QStringLiteral("reader_show_original"));
        texts.showTranslation = S::t(QStringLiteral("reader_show_translation"));
        m_rows->rowsModel()->setContent(page.sections, fresh, std::move(texts));
        rebuild();
    }
    // The page is recorded under its number before `isWaiting` is asked, so the watch takes the
    // tasks just received into account.
    m_translationPages.record(asked, recorded);
    m_translations->watch(m_translationPages.isWaiting());
    Q_EMIT pageShown();
}

// Reads one page again for the translations with the filters as they stand. It takes no ticket and
// changes neither `m_page` nor the rows; the result reaches the rows through the update callback
// in `refreshTranslations`.
QCoro::Task<kjson::Array> TasksScreen::fetchPage(int page)
{
    QCoro::Task<kjson::Object> call = KApi::instance().get(area::tasks::endpoints::kTasksPage.url(),
                                                           tasks::tasksQuery(m_filters, page));
    const kjson::Object answer = co_await std::move(call);
    kjson::Array out;
    for (const kjson::Object &item : tasks::list(answer, "items"))
        out.push_back(item);
    co_return out;
}

QCoro::Task<void> TasksScreen::refreshTranslations()
{
    // The callbacks run later, when the screen may be gone, so they hold a guarded pointer instead
    // of `this`.
    QPointer<TasksScreen> self(this);
    QCoro::Task<bool> refreshing = m_translationPages.refreshFor(
        this,
        [self](const QList<std::pair<QString, kjson::Object>> &updates) {
            if (!self || updates.isEmpty())
                return;
            self->m_rows->rowsModel()->updateTasks(updates);
            Q_EMIT self->translationsShown();
        },
        [self](int page) -> QCoro::Task<kjson::Array> { return self->fetchPage(page); });
    // The watch is set again only when the refresh is still current; it goes on while some
    // recorded page is waiting and ends otherwise.
    const bool current = co_await std::move(refreshing);
    if (current)
        m_translations->watch(m_translationPages.isWaiting());
}

void TasksScreen::chooseTab(const QString &key)
{
    if (!m_page)
        return;
    // This tab leads to a web page, so it returns before the filters change and the list shown
    // stays as it is.
    if (key == u"recurring") {
        kOpenWeb(m_page->recurring ? m_page->recurring->url : QString());
        return;
    }
    BriselWorkHabits::instance().collector().filter(habitScopeFilter(key));
    m_filters.tab = key;
    // A new tab starts without a due bucket, whereas `choosePeriod` keeps the bucket; the search
    // text survives both.
    m_filters.dueBucket.clear();
    refresh();
}

void TasksScreen::choosePeriod(const QString &value)
{
    BriselWorkHabits::instance().collector().filter(habitPeriodFilter(value));
    m_filters.period = value;
    refresh();
}

void TasksScreen::toggleBucket(const QString &key, bool tile)
{
    // The wide strip reports its keys through one signal, so "done", which is no due bucket, is
    // turned away here; the narrow grid does not even connect its tile.
    if (key == u"done")
        return;
    // Choosing the selected bucket again clears it, and choosing another replaces it, so at most
    // one is active. The habit record below gets the resulting value, which is empty after a
    // clear.
    m_filters.dueBucket = m_filters.dueBucket == key ? QString() : key;
    if (tile)
        BriselWorkHabits::instance().collector().filter(habitBucketFilter(m_filters.dueBucket));
    refresh();
}

void TasksScreen::searchTasks()
{
    // Stops a delay still running: with the last key at 0 ms and Enter at 200 ms, the timer would
    // otherwise fire at 500 ms and load the same search twice.
    m_searchDelay->stop();
    m_filters.search = m_search->text();
    // Blank text still reloads, which is how emptying the field brings the full list back, but it
    // is not recorded as a search.
    if (!m_filters.search.trimmed().isEmpty())
        BriselWorkHabits::instance().collector().action(HabitAction::taskSearch, HabitPage::tasks);
    refresh();
}

// `scope` is taken by value because the coroutine outlives the call that started it; a reference
// could dangle while the form is open.
QCoro::Task<void> TasksScreen::create(QString scope)
{
    QPointer<TasksScreen> guard(this);
    BriselWorkHabits::instance().collector().action(HabitAction::newTaskButton, HabitPage::tasks);
    QCoro::Task<QVariant> form = kPushScreen(TaskCreateArgs{scope});
    const QVariant result = co_await std::move(form);
    if (!guard)
        co_return;
    // A form closed without a usable id gives 0, which skips the detail and goes straight to the
    // reload. After a creation the reload waits until the new task's detail closes.
    const qint64 id = result.canConvert<qint64>() ? result.toLongLong() : 0;
    if (id > 0) {
        QCoro::Task<QVariant> opened = kPushScreen(TaskDetailArgs{id});
        co_await std::move(opened);
        if (!guard)
            co_return;
    }
    refresh();
}

QCoro::Task<void> TasksScreen::openTask(qint64 id)
{
    QPointer<TasksScreen> guard(this);
    QCoro::Task<QVariant> opened = kPushScreen(TaskDetailArgs{id});
    co_await std::move(opened);
    // The screen may have been destroyed while the detail was open; the guard is then null and
    // nothing is reloaded.
    if (guard)
        refresh();
}

void TasksScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // `m_wide` is the form last built, so only crossing the limit rebuilds: 1200 to 1100 pixels
    // does nothing, 1000 to 999 switches to cards. Without a page there is nothing to build yet.
    if (m_page && (width() >= kWideFrom) != m_wide)
        rebuild();
}

QWidget *TasksScreen::header()
{
    const tasks::TasksPage &page = *m_page;
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceM);
    layout->addWidget(new tasks_screen::IconTile);
    auto *title = tasks_screen::label(page.title, tasks_type::kHeaderTitleBoldPx, QFont::Bold,
                                      taskspal::kDark);
    title->setObjectName(QStringLiteral("tasks_title"));
    title->setWordWrap(true);
    layout->addWidget(title, 1);
    // The earlier button belongs to the content being replaced. Resetting the pointer keeps
    // `showNewMenu` from using it when the new page does not allow creating.
    m_newButton = nullptr;
    if (page.canCreate) {
        m_newButton = new QPushButton(KIcons::named(QStringLiteral("add"), KRole::kOnAccent), {});
        m_newButton->setObjectName(QStringLiteral("tasks_new"));
        // Tooltips detect rich text, so the caption is escaped here; the accessible name is plain
        // text and takes it unchanged. Both are needed because the button shows only an icon and
        // an arrow.
        m_newButton->setToolTip(page.newOfficial.toHtmlEscaped());
        m_newButton->setAccessibleName(page.newOfficial);
        m_newButton->setCursor(Qt::PointingHandCursor);
        m_newButton->setText(QStringLiteral("▾"));
        m_newButton->setStyleSheet(
            QStringLiteral("QPushButton{min-height:0px;font-size:%4px;background:%1;color:%2;"
                           "border:none;border-radius:%3px;"
                           "padding:7px 12px;font-weight:700;}")
                .arg(taskspal::kNewButton.name(), KRole::kOnAccent.name(),
                     QString::number(KTheme::kRadiusControl))
                .arg(tasks_type::kTasksNewButtonCssPx));
        connect(m_newButton, &QPushButton::clicked, this, &TasksScreen::showNewMenu);
        layout->addWidget(m_newButton, 0, Qt::AlignVCenter);
        // The menu is a child of the screen, not of the content, so it does not go away with the
        // old widgets; without this each rebuild would leave one more menu behind.
        delete m_newMenu;
        m_newMenu = new QMenu(this);
        m_newMenu->setObjectName(QStringLiteral("tasks_new_menu"));
        const auto entry = [this](const char *value, const char *icon, QColor colour,
                                  const QString &caption) {
            QAction *action =
                m_newMenu->addAction(KIcons::named(QString::fromLatin1(icon), colour), caption);
            action->setObjectName(QStringLiteral("tasks_new_") + QString::fromLatin1(value));
            // Copied into a string that the action's handler captures by value, since the handler
            // runs long after `header` has returned.
            const QString scope = QString::fromLatin1(value);
            connect(action, &QAction::triggered, this, [this, scope] {
                kDetach(create(scope), QStringLiteral("opening the task form"));
            });
        };
        entry("official", "apartment", taskspal::kOfficial, page.newOfficial);
        entry("personal", "lock_person", taskspal::kPersonal, page.newPersonal);
    }
    return new KAccentCard(row, taskspal::kNavy, QMargins(14, 12, 14, 12));
}

void TasksScreen::showNewMenu()
{
    // Opens the menu at the button's lower left corner. `popup` returns at once; the choice
    // arrives through the actions' signals.
    if (m_newMenu && m_newButton)
        m_newMenu->popup(m_newButton->mapToGlobal(QPoint(0, m_newButton->height())));
}

QWidget *TasksScreen::periodRow()
{
    const tasks::TasksPage &page = *m_page;
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceS);
    auto *icon = new QLabel;
    icon->setPixmap(
        KIcons::pixmap(QStringLiteral("date_range"), 18, taskspal::kMuted, devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addWidget(tasks_screen::label(page.periodLabel, tasks_type::kPeriodRowDemiBoldPx,
                                          QFont::DemiBold, taskspal::kSlate),
                      0, Qt::AlignVCenter);
    QList<KSegmented::Segment> segments;
    for (const tasks::TasksPeriod &period : page.periods)
        segments.append({period.value, period.label});
    auto *choice = new KSegmented(segments, m_filters.period);
    choice->setObjectName(QStringLiteral("tasks_periods"));
    connect(choice, &KSegmented::changed, this, &TasksScreen::choosePeriod);
    layout->addWidget(choice, 1);
    return row;
}

// Depends on `m_wide`, which `rebuild` sets beforehand. Both forms end in `toggleBucket`; only the
// narrow tiles pass true and so have the filter recorded.
QWidget *TasksScreen::figures()
{
    const QList<tasks::TasksFigure> &kpis = m_page->kpis;
    if (m_wide) {
        auto *strip = new TasksKpiStrip(kpis, m_filters.dueBucket);
        connect(strip, &TasksKpiStrip::toggled, this,
                [this](const QString &key) { toggleBucket(key, false); });
        return strip;
    }
    QList<QWidget *> tiles;
    for (const tasks::TasksFigure &figure : kpis) {
        // A copy for the click handler: `figure` refers into `m_page`, which the next answer
        // replaces.
        const QString key = figure.key;
        const QColor tone = taskspal::toneColour(figure.tone);
        auto *tile = new KKpiTile(KIcons::named(tasksKpiIcon(key, false), tone), figure.label,
                                  figure.value, tone, std::nullopt, key != u"done");
        tile->setObjectName(QStringLiteral("tasks_tile_") + key);
        if (key != u"done")
            connect(tile, &KKpiTile::clicked, this, [this, key] { toggleBucket(key, true); });
        tiles.append(tile);
    }
    auto *grid = new KKpiGrid(tiles);
    grid->setObjectName(QStringLiteral("tasks_kpi_tiles"));
    return grid;
}

QWidget *TasksScreen::searchRow()
{
    const tasks::TasksPage &page = *m_page;
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceM);
    m_search->setPlaceholderText(page.label("search"));
    m_search->setParent(row);
    // `setParent` hides a widget, so the field has to be shown again after moving into the new
    // row.
    m_search->show();
    layout->addWidget(m_search, 1);
    auto *total =
        tasks_screen::label(page.total + QStringLiteral(" "), tasks_type::kSearchRowTotalBoldPx,
                            QFont::Bold, taskspal::kDark);
    total->setObjectName(QStringLiteral("tasks_total"));
    layout->addWidget(total, 0, Qt::AlignVCenter);
    layout->addWidget(tasks_screen::label(page.totalLabel, tasks_type::kSearchRowNormalPx,
                                          QFont::Normal, taskspal::kMuted),
                      0, Qt::AlignVCenter);
    return row;
}

// Builds the whole content from `m_page` and the filters, without a request, so a resize can call
// it too. The order matters: the lasting widgets leave the old content, then the width decides the
// form, then the parts are built.
void TasksScreen::rebuild()
{
    if (!m_page)
        return;
    const tasks::TasksPage &page = *m_page;
    // The search field and the painted tasks live on across rebuilds: typing keeps its focus
    // and the rows keep their measured heights.
    m_search->setParent(this);
    m_search->hide();
    m_rows->setParent(this);
    m_rows->hide();
    // At 999 pixels the tasks are cards, at 1000 a table. The rows view gets its mode before it is
    // placed in the new content.
    m_wide = width() >= kWideFrom;
    m_rows->setMode(m_wide ? TasksRowMode::Table : TasksRowMode::Cards);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("tasks_content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 24);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(header());

    QList<KTab> tabs;
    for (const tasks::TasksTab &tab : page.tabs)
        tabs.append({tab.key, tab.label, KIcons::of(tab.icon, KRole::kTextSecondary), tab.count});
    // The recurring entry is not among the page's tabs; it is added last, under the key that
    // `chooseTab` treats apart.
    if (page.recurring)
        tabs.append({QStringLiteral("recurring"), page.recurring->label,
                     KIcons::named(QStringLiteral("autorenew"), KRole::kTextSecondary),
                     page.recurring->count});
    auto *strip = new KTabStrip(tabs, m_filters.tab);
    strip->setObjectName(QStringLiteral("tasks_tabs"));
    connect(strip, &KTabStrip::changed, this, &TasksScreen::chooseTab);
    column->addWidget(strip);
    column->addWidget(periodRow());
    column->addWidget(figures());
    column->addWidget(searchRow());

    if (!m_filters.dueBucket.isEmpty()) {
        const QString chipText = page.kpiLabel(m_filters.dueBucket);
        column->addWidget(tasks_screen::bucketChip(chipText,
                                                   [this] {
                                                       // Clears the filter directly, so unlike a tap on a
                                                       // narrow tile, removing the chip records no habit.
                                                       m_filters.dueBucket.clear();
                                                       refresh();
                                                   }),
                          0, Qt::AlignLeft);
    }

    // Asks the model, which holds the tasks of all pages loaded so far. When it is empty, the rows
    // view stays behind as a hidden child of the screen.
    if (m_rows->rowsModel()->tasks().isEmpty()) {
        auto *empty = tasks_screen::label(page.empty, tasks_type::kTasksScreenEmptyNormalPx,
                                          QFont::Normal, taskspal::kMuted);
        empty->setObjectName(QStringLiteral("tasks_empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        column->addWidget(new KCard(empty, QMargins(18, 28, 18, 28)));
    } else {
        m_rows->setParent(content);
        m_rows->show();
        column->addWidget(m_rows);
    }

    m_loadMore = new QPushButton(S::t(QStringLiteral("common_load_more")));
    m_loadMore->setObjectName(QStringLiteral("tasks_load_more"));
    m_loadMore->setCursor(Qt::PointingHandCursor);
    m_loadMore->setStyleSheet(
        QStringLiteral("QPushButton{min-height:0px;font-size:%4px;background:transparent;color:%1;"
                       "border:1px solid %2;border-radius:%3px;"
                       "padding:9px 18px;font-weight:600;}")
            .arg(taskspal::kOfficial.name(), taskspal::kChipIdle.line.name(),
                 QString::number(KTheme::kRadiusControl))
            .arg(tasks_type::kTasksLoadMoreCssPx));
    connect(m_loadMore, &QPushButton::clicked, this, &TasksScreen::loadMore);
    column->addWidget(m_loadMore, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_content = content;
    // Gives the new button the current state: a rebuild caused by a resize while a further page
    // loads must show it disabled with the dots.
    placeLoadMore();
    m_frame.showContent(content);
    BriselWorkHabits::instance().ready(this, HabitPage::tasks);
}

// Brings the button in line with `m_page` and `m_loadingMore`, and is therefore called after
// either changes. Before the first `rebuild` there is no button and the call does nothing.
void TasksScreen::placeLoadMore()
{
    if (!m_loadMore)
        return;
    m_loadMore->setVisible(m_page && m_page->hasMore);
    m_loadMore->setEnabled(!m_loadingMore);
    m_loadMore->setText(m_loadingMore ? QStringLiteral("…")
                                      : S::t(QStringLiteral("common_load_more")));
}
