/*
 * Shows projects page by page, as a flat list or as a board with a column for each stage. The
 * filter, search and page number live in m_query; setStatus, submitSearch and stepPage change it
 * and send it through ask. The answer lands in m_page, and buildPage draws from both, taking the
 * selection from m_query and the content from m_page. Switching between list and board redraws the
 * page already held and asks the server nothing. Cards in either view carry the same keys, which
 * openKey turns into a ticket to open.
 */
#include "screens/management/pm_projects_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/management/management_palette.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace area::management {

namespace pm_view {

namespace pal = management_palette;

// A card's key is this prefix and the project id, such as "pm-17"; openKey cuts the prefix off
// again.
const QString kCardPrefix = QStringLiteral("pm-");
constexpr qreal kStagePx = 14;
constexpr qreal kPagePx = 15;
constexpr int kPagerButton = 36;
constexpr int kPagerIcon = 22;
constexpr int kHeadPadding = 10;

QIcon projectsIcon(const QColor &color)
{
    return KIcons::named(QStringLiteral("account_tree"), color);
}

/// One project as a record row; `compact` leaves out the parts and media chips.
KRecordRowData card(const PmProject &project, bool compact)
{
    // The chips keep a fixed order: stage, priority when flagged, responsible, parts, media. The
    // stripe repeats the stage colour.
    KRecordRowData row;
    row.key = kCardPrefix + QString::number(project.id);
    row.title = project.title;
    row.subtitle = project.subtitle;
    row.stripe = project.stageColor;
    row.chips.append(KMetaChipData{project.stageChip, {}, project.stageColor});
    if (project.flagged)
        row.chips.append(KMetaChipData{project.priorityLabel,
                                       KIcons::named(QStringLiteral("flag"), project.priorityColor),
                                       project.priorityColor});
    row.chips.append(KMetaChipData{
        project.responsible, KIcons::named(QStringLiteral("person"), pal::kNeutral), std::nullopt});
    // A count of 0 gets no chip, even on a full card.
    if (!compact && project.parts > 0)
        row.chips.append(KMetaChipData{QString::number(project.parts),
                                       KIcons::named(QStringLiteral("inventory_2"), pal::kNeutral),
                                       std::nullopt});
    if (!compact && project.media > 0)
        row.chips.append(KMetaChipData{QString::number(project.media),
                                       KIcons::named(QStringLiteral("perm_media"), pal::kNeutral),
                                       std::nullopt});
    row.tappable = true;
    return row;
}

/// Turns a wheel turned with Shift over the board (its columns included) into a sideways
/// scroll of the board.
class SidewaysWheel final : public QObject {
public:
    // The board is both the parent and the target, so the filter is deleted together with the
    // board it scrolls.
    explicit SidewaysWheel(QScrollArea *board) : QObject(board), m_board(board) {}

protected:
    // Returning false lets the event go on to its widget. Returning true ends it here, so the
    // column under the pointer does not scroll as well.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ShiftModifier))
            return false;
        const QPoint angle = wheel->angleDelta();
        // Some platforms already report a wheel turned with Shift as horizontal, so x is taken
        // when y is 0.
        const int delta = angle.y() != 0 ? angle.y() : angle.x();
        QScrollBar *bar = m_board->horizontalScrollBar();
        // One notch is 120 units. With a single step of 20 and 3 lines per notch, a delta of 120
        // gives 120 * 20 / 120 * 3 = 60, so the bar moves 60 to the left; -120 moves it 60 to the
        // right. setValue keeps the result within the bar's range.
        bar->setValue(bar->value() - delta * bar->singleStep() / QWheelEvent::DefaultDeltasPerStep *
                                         QApplication::wheelScrollLines());
        return true;
    }

private:
    QScrollArea *m_board;
};

// The button is made without a parent and gets one when the pager's layout takes it in.
QToolButton *pagerButton(const QString &key, const QString &icon)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setIcon(KIcons::named(icon, pal::kInk));
    button->setIconSize(QSize(kPagerIcon, kPagerIcon));
    button->setFixedSize(kPagerButton, kPagerButton);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace pm_view

using namespace pm_view;

// Members of this class do not exist yet while the base is built, so the first request uses a
// default PmQuery. Any view text other than "board" means the list.
PmProjectsScreen::PmProjectsScreen(const QString &view, QWidget *parent)
    : V19Data(QStringLiteral("pm"), S::t(QStringLiteral("mod_pm_projects")), pmEndpoint(),
              PmQuery().toJson(), parent),
      m_board(view == u"board")
{
    setObjectName(QStringLiteral("PmProjectsScreen"));
}

void PmProjectsScreen::readPage(const kjson::Object &answer)
{
    m_page = PmPage::fromJson(answer);
}

// The one way a changed m_query reaches the server, so a setter has to finish its changes before
// calling it.
void PmProjectsScreen::ask()
{
    // The page shown stays until the answer.
    setQuery(m_query.toJson());
}

void PmProjectsScreen::setStatus(const QString &status)
{
    m_query.status = status;
    // The new filter may have fewer pages than the old one, so page 5 might not exist under it.
    // The search text stays in force.
    m_query.page = 1;
    ask();
}

void PmProjectsScreen::submitSearch(const QString &text)
{
    // The text is kept as typed, to fill the field again after a redraw, while the query gets it
    // trimmed: " pump " is shown but "pump" is searched. An empty text removes the search term.
    m_typed = text;
    m_query.search = text.trimmed();
    m_query.page = 1;
    ask();
}

// Both views draw from the same m_page, so no request is needed. Before the first answer only the
// choice is stored, and buildPage picks it up later.
void PmProjectsScreen::setBoard(bool board)
{
    if (board == m_board)
        return;
    m_board = board;
    if (m_page)
        showPage();
}

void PmProjectsScreen::stepPage(int delta)
{
    // Counts from the page asked for, not the one on screen, so two quick taps on page 2 ask for 3
    // and then 4. With 4 pages, a step from 4 to 5 or from 1 to 0 does nothing. Until a page has
    // arrived only the lower limit applies.
    const qint64 next = m_query.page + delta;
    if (next < 1 || (m_page && next > m_page->totalPages))
        return;
    m_query.page = next;
    ask();
}

void PmProjectsScreen::openKey(const QString &key)
{
    if (!key.startsWith(kCardPrefix))
        return;
    KOpenParams params;
    params.id = key.mid(kCardPrefix.size()).toLongLong();
    kDetach(KNav::instance().open(QStringLiteral("ticket"), std::move(params)),
            QStringLiteral("pm-ticket"));
}

QWidget *PmProjectsScreen::buildPage()
{
    // An empty page stands in until the first answer. The lambdas below capture the screen or a
    // widget, not this local copy.
    const PmPage page = m_page.value_or(PmPage());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("pm-content"));
    QVBoxLayout *column = v19PageColumn(content);

    auto *stats = new KStatChips(
        {KStat{S::t(QStringLiteral("v19_total")), QString::number(page.total), {}, {}, {}, false}});
    stats->setObjectName(QStringLiteral("pm-stats"));
    KPageHeroParams hero;
    hero.icon = projectsIcon(pal::kProjectsAccent);
    hero.title = page.title;
    hero.subtitle = page.intro;
    hero.accent = pal::kProjectsAccent;
    hero.softIcon = true;
    hero.bottom = stats;
    auto *head = new KPageHero(std::move(hero));
    head->setObjectName(QStringLiteral("pm-hero"));
    column->addWidget(head);

    QList<KSegmented::Segment> options;
    for (const PmStatusOption &option : page.statusOptions)
        options.append({option.key, option.label});
    // The options come from the answer, but the selected one from the query, so a redraw shows
    // what was asked for.
    auto *status = new KSegmented(std::move(options), m_query.status);
    status->setObjectName(QStringLiteral("pm-status"));
    connect(status, &KSegmented::changed, this, [this, status](const QString &value) {
        // The strip is marked at once, because the old page stays on screen until the answer
        // comes.
        status->setSelected(value);
        setStatus(value);
    });
    column->addWidget(status);

    auto *search = new KSearchField(S::t(QStringLiteral("common_search")), false);
    search->setObjectName(QStringLiteral("pm-search"));
    // A redraw makes a new field, so the typed text is put back. This happens before the signals
    // are connected, so filling the field does not run the handlers.
    search->setText(m_typed);
    // Typing asks nothing; only a submitted (or cleared) field does.
    connect(search, &KSearchField::changed, this, [this](const QString &text) { m_typed = text; });
    connect(search, &KSearchField::submitted, this, &PmProjectsScreen::submitSearch);
    column->addWidget(search);

    auto *view = new KSegmented({{QStringLiteral("list"), S::t(QStringLiteral("v19_list"))},
                                 {QStringLiteral("board"), S::t(QStringLiteral("v19_board"))}},
                                m_board ? QStringLiteral("board") : QStringLiteral("list"));
    view->setObjectName(QStringLiteral("pm-view"));
    // Drawn again after the tap has been handled.
    connect(view, &KSegmented::changed, this, [this](const QString &value) {
        // setBoard redraws the page this strip belongs to, so the strip must not be replaced while
        // it is still sending its signal. The call is dropped when the screen is destroyed first.
        QTimer::singleShot(0, this, [this, value] { setBoard(value == u"board"); });
    });
    column->addWidget(view);

    // The board is tested before the empty case, so a page without projects still shows its stage
    // columns there.
    if (m_board) {
        column->addWidget(buildBoard(page));
    } else if (page.items.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("v18_empty")), projectsIcon(pal::kNeutral));
        empty->setObjectName(QStringLiteral("pm-empty"));
        column->addWidget(empty);
    } else {
        QList<KRecordRowData> rows;
        rows.reserve(page.items.size());
        for (const PmProject &project : page.items)
            rows.append(card(project, false));
        auto *list = new KRecordListView;
        list->setObjectName(QStringLiteral("pm-list"));
        list->setRows(std::move(rows));
        v19FitRows(list);
        connect(list, &KRecordListView::activated, this, &PmProjectsScreen::openKey);
        column->addWidget(list);
    }

    if (page.totalPages >= 2) {
        auto *pager = new QWidget;
        pager->setObjectName(QStringLiteral("pm-pager"));
        auto *row = new QHBoxLayout(pager);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        QToolButton *previous =
            pagerButton(QStringLiteral("pm-prev"), QStringLiteral("chevron_left"));
        // The button shows only an icon, so its accessible name is the page it leads to: on page 3
        // the two are named 2 and 4.
        previous->setAccessibleName(QString::number(m_query.page - 1));
        // The buttons are enabled within the same limits that stepPage checks, which holds them
        // again for taps made before a redraw.
        previous->setEnabled(m_query.page > 1);
        connect(previous, &QToolButton::clicked, this, [this] { stepPage(-1); });
        row->addWidget(previous);
        auto *number = new KKitLabel(QString::number(m_query.page) + QStringLiteral(" / ") +
                                         QString::number(page.totalPages),
                                     kPagePx, QFont::Bold, pal::kInk);
        number->setObjectName(QStringLiteral("pm-page"));
        row->addWidget(number);
        QToolButton *next = pagerButton(QStringLiteral("pm-next"), QStringLiteral("chevron_right"));
        next->setAccessibleName(QString::number(m_query.page + 1));
        next->setEnabled(m_query.page < page.totalPages);
        connect(next, &QToolButton::clicked, this, [this] { stepPage(1); });
        row->addWidget(next);
        row->addStretch(1);
        column->addWidget(pager);
    }

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("pm-web"));
    column->addWidget(web);
    column->addStretch(1);
    return content;
}

// Two kinds of scroll area are nested: the outer one moves sideways over the stages, and inside it
// each column scrolls its own cards up and down.
QWidget *PmProjectsScreen::buildBoard(const PmPage &page)
{
    auto *board = new QScrollArea;
    board->setObjectName(QStringLiteral("pm-board"));
    // The fixed height bounds the columns. Without it they could grow with their cards, and the
    // inner areas would have nothing to scroll.
    board->setFixedHeight(kBoardHeight);
    board->setFrameShape(QFrame::NoFrame);
    board->setWidgetResizable(true);
    board->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    board->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *wheel = new SidewaysWheel(board);
    // One filter serves the board and the columns. It is installed on each viewport because a
    // wheel event over a column reaches that inner viewport first.
    board->viewport()->installEventFilter(wheel);

    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("pm-board-strip"));
    auto *columns = new QHBoxLayout(strip);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(kColumnGap);
    for (const PmStage &stage : page.stages) {
        // A stage without projects still gets its column and header, just no badge.
        const QList<PmProject> projects = page.inStage(stage.key);
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("pm-stage-") + stage.key);
        column->setFixedWidth(kColumnWidth);
        auto *stack = new QVBoxLayout(column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(kCardGap);

        auto *header = new QFrame;
        header->setObjectName(QStringLiteral("pm-stage-head-") + stage.key);
        header->setProperty("stageColor", stage.color);
        // The selector names this one frame, because labels are QFrames too and a bare QFrame rule
        // would draw the border around the title as well. It reads the object name, which must be
        // set by then. The first arg call fills %1 to %3 together; each later one fills the lowest
        // number left, so %4, %5 and %6 depend on the order of the calls.
        header->setStyleSheet(
            QStringLiteral("QFrame#%1{background:%2;border:1px solid %3;border-top:%4px solid %5;"
                           "border-radius:%6px;}")
                .arg(header->objectName(), KTheme::kSurface.name(), KTheme::kLine.name())
                .arg(kStageBorder)
                .arg(stage.color.name())
                .arg(KTheme::kRadiusControl));
        auto *headRow = new QHBoxLayout(header);
        headRow->setContentsMargins(kHeadPadding, kHeadPadding, kHeadPadding, kHeadPadding);
        auto *title = new KKitLabel(stage.label, kStagePx, QFont::ExtraBold, stage.color);
        title->setObjectName(QStringLiteral("pm-stage-title-") + stage.key);
        headRow->addWidget(title, 1);
        if (!projects.isEmpty()) {
            // The count is capped before the cast, so it fits an int: 1200 cards are passed on as
            // 1000.
            auto *badge =
                kCountBadge(static_cast<int>(qMin<qsizetype>(projects.size(), 1000)), stage.color);
            badge->setObjectName(QStringLiteral("pm-stage-badge-") + stage.key);
            headRow->addWidget(badge);
        }
        stack->addWidget(header);

        auto *cards = new QScrollArea;
        cards->setObjectName(QStringLiteral("pm-stage-cards-") + stage.key);
        cards->setFrameShape(QFrame::NoFrame);
        cards->setWidgetResizable(true);
        cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        cards->viewport()->installEventFilter(wheel);
        auto *inside = new QWidget;
        auto *list = new QVBoxLayout(inside);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(kCardGap);
        for (const PmProject &project : projects) {
            // Each card is a record list with a single row, so the gap between cards comes from
            // this layout.
            auto *one = new KRecordList({card(project, true)});
            connect(one, &KRecordList::activated, this, &PmProjectsScreen::openKey);
            list->addWidget(one);
        }
        // Keeps a few cards at the top instead of spread over the column's height.
        list->addStretch(1);
        cards->setWidget(inside);
        // The stretch gives the cards all the height the header leaves.
        stack->addWidget(cards, 1);
        columns->addWidget(column);
    }
    // Takes up the spare width, so a few columns stay together at the left.
    columns->addStretch(1);
    // Set last, as a QScrollArea expects the widget's layout to exist already; the board then owns
    // the strip.
    board->setWidget(strip);
    return board;
}

} // namespace area::management
