/*
 * Paints a board of cards into a graphics scene and keeps it moving unattended: the tick steps
 * each shown card's highlighted stage and turns the pages, until a touch pauses both for the
 * board's idle time. Input handlers change only the filters, the focus map, the page and the
 * timestamps, then ask for a rebuild; build() paints the scene anew from that state and m_board.
 * The part builders run from top to bottom and hand on the next free y, and buildGrid() must come
 * before buildPager(), because it sets the columns, rows and page that the page line reads. A
 * plain stage step skips the rebuild: restyleStages() changes the items recorded in m_shown, and a
 * full rebuild follows when they no longer match the data.
 */
#include "screens/tv_hosts/factory_board_screen.h"

#include "core/config.h"
#include "core/detach.h"
#include "core/media_cache.h"
#include "core/timers.h"
#include "kits/tv_frame/tv_frame.h"
#include "nav/nav.h"
#include "nav/route_open.h"
#include "screens/tv_hosts/dashboard_style.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/tv_hosts_type.h"
#include "screens/tv_hosts/wall_items.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace factory_board_screen {

namespace st = dashboard_style;
namespace ty = tv_hosts_type;
using namespace wall_items;
using factory_board::Card;
using factory_board::Stage;

// Pace of the stage steps; the page turns have their own pace, m_board.rotateMs, and their own
// timestamp.
constexpr qint64 kStageStepMs = 4000;
// Space between two cards of the grid. The space between the parts of the board is
// BoardLayout::gap, which depends on the window's width.
constexpr qreal kGap = 12;
// Height of one header row, and of the whole header when it has a single row.
constexpr qreal kHeroMin = 52;
constexpr qreal kToolbar = 32;
// The pager and the footer are placed from the bottom edge; buildGrid() takes both heights off the
// room for the cards, so a change here resizes the cards too.
constexpr qreal kPager = 25;
constexpr qreal kFooter = 25;
constexpr qreal kNotice = 26;
constexpr qreal kButton = 31;

// buildHero() reserves room for exactly four segments of 34, so a longer list also needs a wider
// language box there.
const QStringList kLangs = {"jp", "pt", "en", "tl"};
// Each key serves as the status filter, as the text key of the tile's label and as the key of its
// number in m_board.kpi. buildKeyFigures() divides the width by five, so the list and that divisor
// must change together.
const QStringList kKpis = {"all", "in_progress", "paused", "overdue", "missing"};

/// The chips of a card: clips its content and scrolls it with the wheel when it is taller.
class ChipArea final : public V2Item {
public:
    // Chips must be added to content(), not to the area itself: the area stays in place and clips,
    // while the content item moves beneath it.
    ChipArea(QGraphicsItem *parent, const QRectF &rect) : V2Item(parent)
    {
        setSize(rect.size());
        setPos(rect.topLeft());
        setFlag(ItemClipsChildrenToShape);
        m_content = new V2Item(this);
    }
    [[nodiscard]] QGraphicsItem *content() const { return m_content; }
    // Must be called once the chips are laid out; until then the height is 0 and the wheel does
    // nothing.
    void setContentHeight(qreal h) { m_contentHeight = h; }

protected:
    void wheelEvent(QGraphicsSceneWheelEvent *event) override
    {
        // The part of the content that does not fit, which is how far it may move up. Content of
        // 83 in an area of 71 leaves 12.
        const qreal room = std::max<qreal>(0, m_contentHeight - m_size.height());
        if (room <= 0) {
            // With nothing to scroll the event is left unaccepted, so that it can go on to what
            // lies beneath.
            event->ignore();
            return;
        }
        // The content's y runs from 0 (top) down to -room (end). With room 12, one wheel notch of
        // -120 asks for -30 and stops at -12.
        const qreal y = std::clamp(m_content->y() + event->delta() / 4.0, -room, 0.0);
        m_content->setY(y);
        event->accept();
    }

private:
    V2Item *m_content;
    qreal m_contentHeight = 0;
};

// A status other than the three tested ones reads as not started, so an unknown value still gets a
// text.
QString stageState(const FactoryBoardScreen &s, const QString &status)
{
    if (status == u"done")
        return s.t(QStringLiteral("done"));
    if (status == u"paused")
        return s.t(QStringLiteral("stage_paused"));
    if (status == u"in_progress")
        return s.t(QStringLiteral("stage_running"));
    return s.t(QStringLiteral("not_started"));
}

/// A chip's border: the tone's text colour on the current stage, red on a problem, else grey.
std::pair<QColor, qreal> chipLine(const Stage &stage, bool current)
{
    // The current stage is tested first, so its border hides the red one of a problem;
    // focusLines() still names the problem in words.
    if (current)
        return {st::stageTone(stage.status).fg, 2};
    return {stage.problem ? st::kChipProblem : st::kChipLine, 1};
}

/// The focus box's two lines for the current stage (none: a card without stages).
std::pair<QString, QString> focusLines(const FactoryBoardScreen &s, const Stage *current)
{
    // Stays in place when the stage has neither active nor assigned people, and for a card without
    // a current stage.
    QString people = s.t(QStringLiteral("nobody"));
    if (!current)
        return {s.t(QStringLiteral("no_plan")), people};
    QString head = current->label + QStringLiteral(" · ") + stageState(s, current->status);
    if (current->problem)
        head += QStringLiteral(" · ") + s.t(QStringLiteral("problem"));
    // People at work win over people assigned: the assigned names show only while nobody is
    // active.
    if (!current->active.isEmpty())
        people = s.t(QStringLiteral("now")) + QStringLiteral(": ") +
                 current->active.join(QStringLiteral(" · "));
    else if (!current->assigned.isEmpty())
        people = s.t(QStringLiteral("assigned")) + QStringLiteral(": ") +
                 current->assigned.join(QStringLiteral(" · "));
    return {head, people};
}

// Sets the box's colours for the current stage; a null stage gets the same look as one that is not
// running. Both buildCard() and restyleStages() call it, so a box painted anew and one changed in
// place look alike.
void styleFocus(V2Box *focus, const Stage *current)
{
    const bool running = current && current->status == u"in_progress";
    const QColor fill = running ? st::kFocusRunningGround : st::kFocusGround;
    const QColor border = running ? st::kFocusRunningLine : st::kFocusLine;
    // A step between two stages of one look repaints only the lines that change.
    if (focus->fill == fill && focus->border == border)
        return;
    focus->fill = fill;
    focus->border = border;
    focus->update();
}

// Tone of an unselected tile's number. Keys without a tone of their own, such as "all", come out
// neutral.
QColor kpiColor(const QString &key)
{
    const KToneKind kind = key == u"in_progress"                   ? KToneKind::Info
                           : key == u"overdue"                     ? KToneKind::Danger
                           : key == u"paused" || key == u"missing" ? KToneKind::Warning
                                                                   : KToneKind::Neutral;
    return st::kKpiTones.of(kind).fg;
}

} // namespace factory_board_screen

using namespace factory_board_screen;

/// The painted pieces of a shown card that a stage step changes.
struct FactoryBoardScreen::ShownCard {
    // Compared with the card at the same place on the page, to tell whether these items still
    // belong to it.
    qint64 id = 0;
    // In the order of card.stages, because restyleStages() pairs chip and stage by index. The
    // pointers are guarded: they turn null when the scene deletes its items, so a stale entry can
    // be noticed instead of followed.
    QList<std::pair<QString, QPointer<V2Box>>> chips;
    QPointer<V2Box> focus;
    QPointer<V2Text> head;
    QPointer<V2Text> people;
};

// The page and stage timestamps copy m_touchedAt, so it has to be declared before them in the
// class: members are initialised in declaration order. The two input fields are real widgets above
// the painted scene and stay hidden until the first answer brings their texts.
FactoryBoardScreen::FactoryBoardScreen(QWidget *parent)
    : KWallScene(area::tv_hosts::endpoints::kFactoryBoardPage.url(),
                 QStringLiteral("FactoryBoardScreen"), QStringLiteral("fb-view"),
                 QStringLiteral("fb-pause"), st::kGround, parent),
      m_stages(new QComboBox(this)), m_search(new QLineEdit(this)), m_touchedAt(now()),
      m_pageAt(m_touchedAt), m_stageAt(m_touchedAt)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, st::kGround);
    palette.setColor(QPalette::WindowText, st::kInk);
    setPalette(palette);

    m_stages->setObjectName(QStringLiteral("fb-stage"));
    m_stages->setFont(vaduFont(ty::kFactoryToolbarFieldPx));
    // The shared field padding is for forms; the toolbar's row is 32 high.
    m_stages->setStyleSheet(QStringLiteral("QComboBox { padding: 2px 10px; border-radius: 8px; }"));
    m_stages->hide();
    // activated comes only from a choice by the user, so refilling the list in buildToolbar() does
    // not count as a touch and does not pause the board.
    connect(m_stages, &QComboBox::activated, this,
            [this](int index) { selectStage(m_stages->itemData(index).toString()); });
    m_search->setObjectName(QStringLiteral("fb-search"));
    m_search->setFont(vaduFont(ty::kFactoryToolbarFieldPx));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { padding: 2px 10px; border-radius: 8px; }"));
    m_search->setClearButtonEnabled(true);
    m_search->hide();
    // textEdited, unlike textChanged, stays silent on setText(). That lets resetToUnattended()
    // empty the field without pausing the board again.
    connect(m_search, &QLineEdit::textEdited, this, &FactoryBoardScreen::searchChanged);
    // Comes after both fields are set up, since applyAnswer() and buildToolbar() use them.
    start();
}

// The clearing has to happen in this body: the members are still alive here, but they are
// destroyed before the base class's destructor runs.
FactoryBoardScreen::~FactoryBoardScreen()
{
    // The scene's items call back into the screen's state while they go.
    scene()->clear();
}

// The texts come with the answer, not from the program, so they are in the language of the last
// answer until the next one arrives.
QString FactoryBoardScreen::t(const QString &key) const
{
    return m_board.text(key);
}

// The one clock behind all the timestamps here; they are only compared with each other, so they
// must all be taken from it.
qint64 FactoryBoardScreen::now() const
{
    return KTimers::now();
}

// Filters afresh on each call, so the result fits the current m_board and m_filters. It returns
// its own list: pointers to a card's stages are good only while the caller keeps that list.
QList<Card> FactoryBoardScreen::visibleCards() const
{
    return factory_board::visible(m_board.cards, m_filters);
}

// Takes over a new answer but leaves filters, focus and page as they are, so a refresh does not
// throw the viewer back to the start. The rebuild then fits the stage filter and the page number
// to the new cards.
void FactoryBoardScreen::applyAnswer()
{
    m_board = FactoryBoardPage::fromJson(answer());
    takeLogo(m_board.logo);
    view()->show();
    m_stages->show();
    m_search->show();
    // Set here and not in the constructor, because the text is part of the answer.
    m_search->setPlaceholderText(t(QStringLiteral("search")));
    rebuild();
}

// ---- state changes

void FactoryBoardScreen::pause()
{
    // Each further touch restarts the idle countdown, also when the board is already paused.
    // Nothing is painted here; the callers that change the view rebuild it themselves.
    m_paused = true;
    m_touchedAt = now();
}

void FactoryBoardScreen::onPress()
{
    pause();
}

// Puts the board back to its first page without filters or chosen stages, and leaves the rebuild
// to the caller. Both timestamps start at the given time, so the first stage step and the first
// page turn each wait their full interval.
void FactoryBoardScreen::resetToUnattended(qint64 at)
{
    m_paused = false;
    m_filters = factory_board::Filters();
    // m_filters was emptied just above; this brings the visible field in line with it.
    m_search->setText(QString());
    m_focus.clear();
    m_page = 0;
    m_stageAt = at;
    m_pageAt = at;
}

void FactoryBoardScreen::onTick()
{
    if (!hasAnswer())
        return;
    // Read once, so that the idle, stage and page checks of one tick all compare with the same
    // moment.
    const qint64 at = now();
    if (m_paused) {
        // With an idleMs of 60000, a touch at 5000 keeps the board still until the first tick at
        // 65000 or later.
        if (at - m_touchedAt >= m_board.idleMs) {
            resetToUnattended(at);
            rebuild();
        } else {
            // While paused, only the clock and the countdown move.
            updateLive();
        }
        return;
    }
    bool moved = false;
    // When a step is all that happened, restyleStages() tries to show it in place. If a page turn
    // or a pending rebuild asks for a full repaint anyway, the restyling is skipped.
    bool stepped = false;
    if (at - m_stageAt >= kStageStepMs) {
        const QList<Card> shown = visibleCards();
        const int perPage = m_cols * m_rows;
        const int pages = factory_board::pageCount(int(shown.size()), perPage);
        // A copy to compare with afterwards: if rotating leaves the focus as it was, nothing needs
        // restyling.
        const QHash<qint64, QString> before = m_focus;
        // Steps only the cards on the page in view; the others keep their entry in m_focus until
        // their page is shown.
        factory_board::rotate(
            factory_board::pageOf(shown, factory_board::wrapPage(m_page, pages), perPage), m_focus,
            m_filters.stage);
        stepped = m_focus != before;
        // Counts from this tick and not from the moment the step was due, so a late tick causes
        // one step and no burst to catch up.
        m_stageAt = at;
    }
    if (at - m_pageAt >= m_board.rotateMs) {
        const int pages = factory_board::pageCount(int(visibleCards().size()), m_cols * m_rows);
        // May run past the last page: with three pages, index 2 becomes 3. Readers pass it through
        // wrapPage(), and buildGrid() stores the wrapped value.
        ++m_page;
        m_pageAt = at;
        // One page turns onto itself.
        moved = pages > 1;
    }
    // A stage step changes chips and focus boxes only: they change in place.
    if (moved || rebuildPending() || (stepped && !restyleStages()))
        rebuild();
    else
        updateLive();
}

// Goes back to the first page, since the old page number means nothing in a newly filtered list.
// The chosen stages in m_focus stay.
void FactoryBoardScreen::selectStatus(const QString &key)
{
    pause();
    m_filters.status = key;
    m_page = 0;
    rebuild();
}

// Unlike the other filters this one also drops m_focus, because the stages highlighted so far were
// picked under the previous stage filter. An empty key, as from an entry without data, counts as
// "all".
void FactoryBoardScreen::selectStage(const QString &key)
{
    pause();
    m_filters.stage = key.isEmpty() ? QStringLiteral("all") : key;
    m_focus.clear();
    m_page = 0;
    rebuild();
}

void FactoryBoardScreen::searchChanged(const QString &text)
{
    pause();
    m_filters.search = text;
    m_page = 0;
    rebuild();
}

// Stores the tapped stage as this card's focus; other cards keep theirs. It holds during the
// pause, and the idle reset clears it.
void FactoryBoardScreen::tapChip(qint64 cardId, const QString &key)
{
    pause();
    m_focus[cardId] = key;
    rebuild();
}

// Adds without a range check: going back from the first page gives -1, which wrapPage() brings
// into range when the grid is built.
void FactoryBoardScreen::turnPage(int by)
{
    pause();
    m_page += by;
    rebuild();
}

// Restarts all three timestamps whichever way it switches. A pause gets its full idle time, and a
// resumed board does not jump at once because of time that passed while it stood still.
void FactoryBoardScreen::togglePause()
{
    m_paused = !m_paused;
    const qint64 at = now();
    m_stageAt = at;
    m_pageAt = at;
    m_touchedAt = at;
    rebuild();
}

// Opens the route with the card's id, and with its code as the label; the board's filters, page
// and pause state are not touched.
void FactoryBoardScreen::openCard(qint64 id, const QString &code)
{
    KOpenParams params;
    params.id = id;
    params.label = code;
    kDetach(KNav::instance().open(QStringLiteral("dadi_ticket"), std::move(params)),
            QStringLiteral("opening a work order"));
}

// ---- texts that move with the tick

QString FactoryBoardScreen::clockText() const
{
    // Taken in Japanese time, whatever zone the machine is set to, because the header prints JST
    // beneath it.
    return japanNow().toString(QStringLiteral("HH:mm:ss"));
}

// While paused, puts the remaining seconds into the answer's text in place of {seconds}; a touch
// 15000 ms ago with an idleMs of 60000 leaves 45. onTick() renews the line, so the count runs down
// on screen.
QString FactoryBoardScreen::stateText() const
{
    if (m_paused) {
        const qint64 left = factory_board::secondsLeft(m_board.idleMs, now() - m_touchedAt);
        return t(QStringLiteral("resume_in"))
            .replace(QStringLiteral("{seconds}"), QString::number(left));
    }
    return t(QStringLiteral("auto")) + QStringLiteral(" · ") + t(QStringLiteral("updating"));
}

// Relies on the m_cols and m_rows of the last buildGrid(). The number at the end counts all cards
// that pass the filters, not those on the page: 23 cards on a grid of 4 by 2 give "1 / 3" on the
// first page, followed by 23.
QString FactoryBoardScreen::pageText() const
{
    const int count = int(visibleCards().size());
    const int pages = factory_board::pageCount(count, m_cols * m_rows);
    return t(QStringLiteral("page")) + QLatin1Char(' ') +
           QString::number(factory_board::wrapPage(m_page, pages) + 1) + QStringLiteral(" / ") +
           QString::number(pages) + QStringLiteral(" · ") + num(count) + QStringLiteral(" OS");
}

// Brings the painted chips and focus boxes in line with m_focus without a new scene. Returns false
// as soon as an item does not fit the data; some cards may be restyled by then, which does no harm
// because the caller rebuilds everything.
bool FactoryBoardScreen::restyleStages()
{
    const QList<Card> shown = visibleCards();
    const int perPage = m_cols * m_rows;
    const int pages = factory_board::pageCount(int(shown.size()), perPage);
    const QList<Card> onPage =
        factory_board::pageOf(shown, factory_board::wrapPage(m_page, pages), perPage);
    // The number of cards on the page changed since the last build, so the recorded items cannot
    // be paired by index.
    if (onPage.size() != qsizetype(m_shown.size()))
        return false;
    for (qsizetype i = 0; i < onPage.size(); ++i) {
        const Card &card = onPage[i];
        ShownCard &items = m_shown[size_t(i)];
        // The same card must stand in the same place with as many stages as were painted, and its
        // items must still exist.
        if (items.id != card.id || items.chips.size() != card.stages.size() || !items.focus ||
            !items.head || !items.people)
            return false;
        const Stage *current = factory_board::currentStage(card, m_focus, m_filters.stage);
        for (qsizetype k = 0; k < card.stages.size(); ++k) {
            V2Box *chip = items.chips[k].second;
            if (!chip)
                return false;
            // Compares addresses, not keys: currentStage() points into this card's own stage list.
            // That works only while card stays a reference and not a copy.
            const bool isCurrent = current == &card.stages[k];
            const auto [line, width] = chipLine(card.stages[k], isCurrent);
            // Usually just the chip that was current and the one that becomes current differ, so
            // the rest need no repaint.
            if (chip->border != line || chip->borderWidth != width) {
                chip->border = line;
                chip->borderWidth = width;
                chip->update();
            }
            chip->setProperty("current", isCurrent);
        }
        styleFocus(items.focus, current);
        const auto [head, people] = focusLines(*this, current);
        // Texts that stay the same are left alone, which spares a new layout and repaint.
        if (items.head->text() != head)
            items.head->setSpans({V2Span{head, {}, {}, {}}});
        if (items.people->text() != people)
            items.people->setSpans({V2Span{people, {}, {}, {}}});
    }
    updateLive();
    return true;
}

// Cheap work for each tick. The pointers are null when the last build had no answer to paint,
// hence the checks.
void FactoryBoardScreen::updateLive()
{
    if (m_clock)
        m_clock->setSpans({V2Span{clockText(), {}, {}, {}}});
    if (m_state)
        m_state->setSpans({V2Span{stateText(), {}, {}, {}}});
}

// ---- the drawing

/// What every part of the board's drawing measures from: the window, its paddings and gaps,
/// and whether it is narrow (two header rows below 640), compact (little height left).
struct FactoryBoardScreen::BoardLayout {
    // The builders unpack this struct by position, so the order and number of the fields must
    // match the name list at the top of each of them. Swapping two fields of one type would
    // compile and mix up the measures.
    qreal W = 0;
    qreal H = 0;
    bool narrow = false;
    qreal pad = 0;
    qreal gap = 0;
    // Width between the left and right padding: a window of 1280 with padding 16 leaves 1248.
    qreal inner = 0;
    // Has its own limit, apart from narrow: a window 700 wide is narrow but keeps a single header
    // row.
    bool twoRows = false;
    qreal heroH = 0;
    // Zero unless the window is narrow; on a wide one the legend shares the toolbar's row.
    qreal legendRow = 0;
    qreal toolbarH = 0;
    bool compact = false;
    qreal kpiTile = 0;
};

// Paints the whole board from the current state. It also changes some of it: the stage filter may
// fall back to "all", the page is wrapped, and the grid size and m_shown are set anew.
void FactoryBoardScreen::build()
{
    ++m_builds;
    // The pointers are dropped before the scene deletes its items, so after the early return below
    // updateLive() finds nulls and the list of shown cards is empty.
    m_clock.clear();
    m_state.clear();
    m_pageLine.clear();
    m_shown.clear();
    // The whole board is painted again.
    vaduWholeRepaint(*scene());
    scene()->clear();
    const QSizeF size = this->size();
    // The scene gets the size of the widget and starts at the origin, so the two input fields,
    // placed in widget coordinates, line up with the painted parts.
    scene()->setSceneRect(QRectF(QPointF(), size));
    if (!hasAnswer())
        return;
    BoardLayout l;
    l.W = size.width();
    l.H = size.height();
    l.narrow = l.W < 760;
    l.pad = l.narrow ? 10 : 16;
    l.gap = l.narrow ? 8 : 10;
    l.inner = l.W - 2 * l.pad;
    // Header: one row, or two on a narrow window (the clock and the controls below).
    l.twoRows = l.W < 640;
    // The second row starts 8 higher than a full row would, as in buildHero(): 2 * 52 - 8 = 96.
    l.heroH = l.twoRows ? 2 * kHeroMin - 8 : kHeroMin;
    l.legendRow = l.narrow ? 22 : 0;
    // On a narrow window the legend goes below the fields: 32 + 22 + 4 = 58.
    l.toolbarH = l.narrow ? kToolbar + l.legendRow + 4 : kToolbar;
    // The board is compact when little height is left (and the window is not narrow).
    l.compact = l.H < 780 && l.W >= 901;
    l.kpiTile = l.compact ? 58 : 72;

    // The order matters beyond the y. The toolbar may correct the stage filter that the grid
    // applies, and the grid settles columns, rows and page before the pager prints them. Pager and
    // footer take no y, because they measure from the bottom.
    qreal y = l.pad;
    y = buildHero(l, y);
    y = buildNotices(l, y);
    y = buildKeyFigures(l, y);
    y = buildToolbar(l, y);
    const int pages = buildGrid(l, y);
    buildPager(l, pages);
    buildFooter(l);
}

// Places the back button, logo and title from the left, and the group of clock, languages and
// buttons from the right; the title gets what remains between them.
qreal FactoryBoardScreen::buildHero(const BoardLayout &l, qreal y)
{
    const auto &[W, H, narrow, pad, gap, inner, twoRows, heroH, legendRow, toolbarH, compact,
                 kpiTile] = l;
    V2Box *hero = box(nullptr, QRectF(pad, y, inner, heroH), st::kWhite, 12);
    scene()->addItem(hero);
    named(hero, QStringLiteral("fb-hero"));
    box(hero, QRectF(0, 8, 4, heroH - 16), st::kHeroStrip, 2);
    qreal x = 14;
    const qreal row1 = (kHeroMin - kButton) / 2;
    iconButton(
        hero, QRectF(x, row1, kButton, kButton), "fa-solid fa-arrow-left",
        t(QStringLiteral("back")), [this] { leave(); }, QStringLiteral("fb-back"));
    x += kButton + 10;
    // Without a logo no room is kept for it, and the title moves left.
    if (!logoUrl().isEmpty()) {
        named(new Picture(hero, logo(), QRectF(x, (kHeroMin - 34) / 2, 105, 34)),
              QStringLiteral("fb-logo"));
        x += 105 + 10;
    }
    // Right side: clock, language switch, refresh, pause (on the second row when narrow).
    const qreal langW = 4 * 34 + 4;
    const qreal clockW = 104;
    // Clock, languages and two buttons with the spaces between them: 104 + 12 + 140 + 10 + 62 + 8
    // = 336.
    const qreal sideW = clockW + 12 + langW + 10 + 2 * kButton + 8;
    const qreal rowY = twoRows ? kHeroMin - 8 : 0;
    // On a two-row header the group could start left of the edge when the window is very small;
    // the lower bound of 14 keeps its beginning visible.
    qreal sx = twoRows ? std::max<qreal>(14, inner - 14 - sideW) : inner - 14 - sideW;
    // With two rows the group sits below, so the title may use the full width. With an inner width
    // of 1248 and one row, sx is 898 and the title ends at 886.
    const qreal titleRight = twoRows ? inner - 14 : sx - 12;
    named(text(hero, t(QStringLiteral("title")), ts(ty::kFactoryTitlePx, 700, st::kInk),
               QRectF(x, 0, std::max<qreal>(0, titleRight - x), kHeroMin)),
          QStringLiteral("fb-title"));
    // Kept so that updateLive() can change the time without a rebuild.
    m_clock = named(text(hero, clockText(), ts(ty::kFactoryClockPx, 700, st::kInk, true),
                         QRectF(sx, rowY + 4, clockW, 28), Qt::AlignHCenter),
                    QStringLiteral("fb-clock"));
    text(hero, QStringLiteral("JST"), ts(ty::kFactoryClockZonePx, 600, st::kFaint),
         QRectF(sx, rowY + 31, clockW, 14), Qt::AlignHCenter);
    sx += clockW + 12;
    V2Box *langs = box(hero, QRectF(sx, rowY + (kHeroMin - 30) / 2, langW, 30), st::kLangGround, 8);
    for (int i = 0; i < kLangs.size(); ++i) {
        const QString code = kLangs[i];
        const bool on = code == screenLang();
        // Four segments of 34 with a margin of 2 at either end fill the 140 of the box.
        V2Box *seg =
            box(langs, QRectF(2 + i * 34, 2, 34, 26), on ? st::kLangOn : st::kLangGround, 6);
        text(seg, code.toUpper(),
             ts(ty::kFactoryLangPx, on ? 700 : 500, on ? st::kWhite : st::kLangOff),
             QRectF(0, 0, 34, 26), Qt::AlignHCenter);
        seg->setOnTap([this, code] {
            // Numbers and dates change at once; the texts come with the next answer.
            setScreenLang(code);
            rebuild();
        });
        named(seg, QStringLiteral("fb-lang-") + code);
    }
    sx += langW + 10;
    const qreal by = rowY + row1;
    iconButton(
        hero, QRectF(sx, by, kButton, kButton), "fa-solid fa-rotate-right",
        t(QStringLiteral("refresh")), [this] { refresh(); }, QStringLiteral("fb-refresh"));
    sx += kButton + 8;
    iconButton(
        hero, QRectF(sx, by, kButton, kButton), m_paused ? "fa-solid fa-play" : "fa-solid fa-pause",
        t(m_paused ? QStringLiteral("resume") : QStringLiteral("pause")), [this] { togglePause(); },
        QStringLiteral("fb-pause"))
        ->setProperty("icon", m_paused ? QStringLiteral("play") : QStringLiteral("pause"));
    y += heroH + gap;
    return y;
}

// Each notice takes 32 (its line and a space of 6) away from the grid below; without notices y
// comes back unchanged.
qreal FactoryBoardScreen::buildNotices(const BoardLayout &l, qreal y)
{
    const auto &[W, H, narrow, pad, gap, inner, twoRows, heroH, legendRow, toolbarH, compact,
                 kpiTile] = l;
    const QList<FactoryBoardNotice> &notices = m_board.notices;
    for (const FactoryBoardNotice &notice : notices) {
        const QString &type = notice.type;
        const bool urgent = type == u"urgent";
        const KToneColors &tone = urgent ? st::kUrgentNotice : st::kNotice;
        V2Box *line = box(nullptr, QRectF(pad, y, inner, kNotice), tone.bg, 8);
        scene()->addItem(line);
        const QColor ink = tone.fg;
        named(text(line,
                   {V2Span{t(type), {}, 700, {}},
                    V2Span{QStringLiteral("  ") + notice.message, {}, 400, {}}},
                   ts(ty::kFactoryNoticePx, 400, ink), QRectF(12, 0, inner - 24, kNotice)),
              QStringLiteral("fb-notice-") + type);
        y += kNotice + 6;
    }
    return y;
}

qreal FactoryBoardScreen::buildKeyFigures(const BoardLayout &l, qreal y)
{
    const auto &[W, H, narrow, pad, gap, inner, twoRows, heroH, legendRow, toolbarH, compact,
                 kpiTile] = l;
    // Five tiles with four gaps between them: an inner width of 1248 and a gap of 10 give (1248 -
    // 40) / 5 = 241.6.
    const qreal tileW = (inner - 4 * gap) / 5;
    for (int i = 0; i < kKpis.size(); ++i) {
        const QString key = kKpis[i];
        const bool on = key == m_filters.status;
        V2Box *tile = box(nullptr, QRectF(pad + i * (tileW + gap), y, tileW, kpiTile),
                          on ? st::kKpiSelected : st::kWhite, 12);
        scene()->addItem(tile);
        const qreal tp = compact ? 10 : 14;
        text(tile, t(key),
             ts(ty::kFactoryKpiLabelPx.pick(compact), 600, on ? st::kWhite : st::kMuted),
             QRectF(tp, compact ? 6 : 9, tileW - 2 * tp, 16), Qt::AlignLeft, true);
        named(text(tile, num(double(m_board.kpi.value(key))),
                   ts(ty::kFactoryKpiValuePx, 700, on ? st::kWhite : kpiColor(key), true),
                   QRectF(tp, compact ? 22 : 28, tileW - 2 * tp, 32), Qt::AlignLeft, true),
              QStringLiteral("fb-kpi-value-") + key);
        // A tap on the selected tile selects it again and does not undo the filter; the way back
        // is the "all" tile.
        tile->setOnTap([this, key] { selectStatus(key); });
        named(tile, QStringLiteral("fb-kpi-") + key);
    }
    y += kpiTile + gap;
    return y;
}

// Refills the stage list, places the two input fields and draws the legend. It must run before the
// grid, because it may reset the stage filter.
qreal FactoryBoardScreen::buildToolbar(const BoardLayout &l, qreal y)
{
    const auto &[W, H, narrow, pad, gap, inner, twoRows, heroH, legendRow, toolbarH, compact,
                 kpiTile] = l;
    // Taken from all cards and not from the visible ones, so choosing a stage does not remove the
    // other choices from the list.
    const QList<std::pair<QString, QString>> keys = factory_board::stageKeys(m_board.cards);
    const bool known = std::any_of(keys.begin(), keys.end(),
                                   [this](const auto &k) { return k.first == m_filters.stage; });
    // A new answer may no longer contain the chosen stage. Keeping it would filter by something
    // the list cannot show.
    if (m_filters.stage != u"all" && !known)
        m_filters.stage = QStringLiteral("all");
    {
        // Clearing and filling passes through states that nobody chose, so no signal may leave the
        // list in the meantime.
        const QSignalBlocker block(m_stages);
        m_stages->clear();
        m_stages->addItem(t(QStringLiteral("process")), QStringLiteral("all"));
        for (const auto &[key, label] : keys)
            m_stages->addItem(label, key);
        // findData() gives -1 for a missing key; the bound turns that into the first entry, "all".
        m_stages->setCurrentIndex(std::max(0, m_stages->findData(m_filters.stage)));
    }
    // The list takes 210, or at most half on a narrow window. With an inner width of 380 both
    // fields get 186.
    const qreal selW = narrow ? std::min<qreal>(210, (inner - 8) / 2) : 210;
    const qreal searchW = narrow ? inner - 8 - selW : 235;
    m_stages->setGeometry(QRect(int(pad), int(y), int(selW), int(kToolbar)));
    m_search->setGeometry(QRect(int(pad + selW + 8), int(y), int(searchW), int(kToolbar)));
    // The fields have to lie above the scene's view, or the painted board would cover them.
    m_stages->raise();
    m_search->raise();
    // The legend at the right end (on its own line when narrow).
    const QList<std::pair<QString, QString>> legend = {{"done", "done"},
                                                       {"stage_running", "in_progress"},
                                                       {"stage_paused", "paused"},
                                                       {"not_started", "not_started"}};
    const V2TextStyle ls = ts(ty::kFactoryLegendPx, 500, st::kMuted);
    // On a wide window lx starts at the right edge and moves left by the legend's total width once
    // that is known.
    qreal lx = narrow ? pad : W - pad;
    const qreal ly = narrow ? y + kToolbar + 4 : y;
    const qreal lh = narrow ? legendRow : kToolbar;
    // Measured once and used again for drawing, so that the total and the positions agree.
    QList<std::pair<QString, qreal>> widths;
    qreal total = 0;
    for (const auto &[key, tone] : legend) {
        const qreal w = V2Text(t(key), ls).naturalWidth();
        widths.append({key, w});
        // Each entry takes 10 for the dot, its text and 14 of space, the same steps as in the
        // drawing loop below.
        total += 10 + w + 14;
    }
    if (!narrow)
        lx -= total;
    auto *legendRoot = new V2Item();
    scene()->addItem(legendRoot);
    named(legendRoot, QStringLiteral("fb-legend"));
    for (int i = 0; i < legend.size(); ++i) {
        dot(legendRoot, QPointF(lx + 4, ly + lh / 2), 8, st::stageTone(legend[i].second).line);
        text(legendRoot, t(legend[i].first), ls, QRectF(lx + 10, ly, widths[i].second + 2, lh));
        lx += 10 + widths[i].second + 14;
    }
    y += toolbarH + gap;
    return y;
}

// Works out how many cards fit, wraps the page and paints that page's cards row by row. Returns
// the number of pages for the pager.
int FactoryBoardScreen::buildGrid(const BoardLayout &l, qreal y)
{
    const auto &[W, H, narrow, pad, gap, inner, twoRows, heroH, legendRow, toolbarH, compact,
                 kpiTile] = l;
    const qreal gridBottom = H - pad - kFooter - kPager - 4;
    // Notices and a low window can use up the height; the bound keeps it from turning negative.
    const QSizeF space(inner, std::max<qreal>(0, gridBottom - y));
    m_gridSpace = space;
    // Both counts must be at least 1, since the cell sizes divide by them and the loop below uses
    // i % m_cols.
    const QSize grid = factory_board::gridSize(m_board.columns, m_board.rows, space, W);
    m_cols = grid.width();
    m_rows = grid.height();
    const int perPage = m_cols * m_rows;
    const QList<Card> shown = visibleCards();
    const int pages = factory_board::pageCount(int(shown.size()), perPage);
    // Here the page number, which the tick and the pager change without a check, is brought back
    // into range for good.
    m_page = factory_board::wrapPage(m_page, pages);
    const QList<Card> onPage = factory_board::pageOf(shown, int(m_page), perPage);
    if (onPage.isEmpty()) {
        auto *empty =
            text(nullptr, t(QStringLiteral("empty")), ts(ty::kFactoryEmptyPx, 600, st::kFaint),
                 QRectF(pad, y, inner, space.height()), Qt::AlignHCenter);
        scene()->addItem(empty);
        named(empty, QStringLiteral("fb-empty"));
    }
    // Four columns on 1248 leave (1248 - 3 * 12) / 4 = 303 for each card.
    const qreal cellW = (space.width() - (m_cols - 1) * kGap) / m_cols;
    const qreal cellH = (space.height() - (m_rows - 1) * kGap) / m_rows;
    for (int i = 0; i < onPage.size(); ++i) {
        // Fills row by row: with four columns, i = 5 lands in the second column of the second row.
        const QRectF cell(pad + (i % m_cols) * (cellW + kGap), y + (i / m_cols) * (cellH + kGap),
                          cellW, cellH);
        buildCard(l, onPage[i], cell);
    }
    return pages;
}

// Lays the card out from the top with cy and the focus box from the bottom; the chips get the
// height left between them. The items a stage step changes are recorded in m_shown at the end.
void FactoryBoardScreen::buildCard(const BoardLayout &l, const Card &card, const QRectF &cell)
{
    const auto &[W, H, narrow, pad, gap, inner, twoRows, heroH, legendRow, toolbarH, compact,
                 kpiTile] = l;
    const qreal cellW = cell.width();
    const qreal cellH = cell.height();
    V2Box *frame = box(nullptr, cell, st::kWhite, 12, st::kRule, 1);
    // The rows have fixed heights, so in a small cell they can reach beyond the frame; clipping
    // keeps them off the neighbouring cards.
    frame->setClip(true);
    scene()->addItem(frame);
    named(frame, QStringLiteral("fb-card-%1").arg(card.id));
    const QColor strip = card.status == u"in_progress" ? st::kStripRunning
                         : card.status == u"paused"    ? st::kStripPaused
                                                       : st::kStripOther;
    box(frame, QRectF(0, 0, cellW, 4), strip);
    // Added after the status strip, so it paints over the first 4 of it in the corner.
    if (card.overdue)
        named(box(frame, QRectF(0, 0, 4, cellH), st::kStripLate),
              QStringLiteral("fb-late-%1").arg(card.id));
    const qreal cp = compact ? 10 : 12;
    const qreal cg = compact ? 5 : 9;
    const qreal cw = cellW - 2 * cp;
    qreal cy = 4 + cp;
    // head row: code, status badge, due date
    const qreal headH = compact ? 22 : 27;
    {
        const QString due = card.due.isEmpty() ? t(QStringLiteral("no_due")) : shortDate(card.due);
        const V2TextStyle dueStyle =
            ts(ty::kFactoryCardDuePx, 600, card.overdue ? st::kDueLate : st::kMuted, true);
        // Date and badge may take a third of the row each, which leaves the code some room even
        // with long texts.
        const qreal dueW = std::min(cw / 3, V2Text(due, dueStyle).naturalWidth() + 2);
        // Other statuses are text keys themselves; the paused one uses the text of the stages
        // instead.
        const QString badgeText =
            card.status == u"paused" ? t(QStringLiteral("stage_paused")) : t(card.status);
        const KToneColors &badgeTone = card.status == u"not_started" ? st::kBadgeIdle
                                       : card.status == u"paused"    ? st::kBadgePaused
                                                                     : st::kBadge;
        const V2TextStyle badgeStyle = ts(ty::kFactoryCardBadgePx, 700, badgeTone.fg);
        const qreal badgeW = std::min(cw / 3, V2Text(badgeText, badgeStyle).naturalWidth() + 16);
        // The 16 are two spaces of 8, one on each side of the badge.
        const qreal codeW = std::max<qreal>(0, cw - dueW - badgeW - 16);
        const V2TextStyle codeStyle = ts(ty::kFactoryCardCodePx.pick(compact), 700, st::kInk);
        // The tap area is only as wide as the code's text, while the badge keeps its place at the
        // end of the full codeW.
        const qreal codeFit = std::min(codeW, V2Text(card.code, codeStyle).naturalWidth() + 1);
        V2Box *code = box(frame, QRectF(cp, cy, codeFit, headH), Qt::transparent);
        text(code, card.code, codeStyle, QRectF(0, 0, codeFit, headH));
        // Copies for the tap handler: card refers to an element of buildGrid()'s local list, which
        // is gone by the time somebody taps.
        const qint64 id = card.id;
        const QString cardCode = card.code;
        code->setOnTap([this, id, cardCode] { openCard(id, cardCode); });
        named(code, QStringLiteral("fb-code-%1").arg(card.id));
        V2Box *badge =
            box(frame, QRectF(cp + codeW + 8, cy + (headH - 20) / 2, badgeW, 20), badgeTone.bg, 10);
        named(text(badge, badgeText, badgeStyle, QRectF(8, 0, badgeW - 16, 20), Qt::AlignHCenter),
              QStringLiteral("fb-badge-%1").arg(card.id));
        named(text(frame, due, dueStyle, QRectF(cp + cw - dueW, cy, dueW, headH), Qt::AlignRight),
              QStringLiteral("fb-due-%1").arg(card.id));
        cy += headH + cg;
    }
    // title · client
    {
        const QString line =
            card.client.isEmpty() ? card.title : card.title + QStringLiteral(" · ") + card.client;
        text(frame, line, ts(ty::kFactoryCardTitlePx.pick(compact), 500, st::kMuted),
             QRectF(cp, cy, cw, compact ? 15 : 17));
        cy += (compact ? 15 : 17) + cg;
    }
    // hours
    {
        const qreal hh = compact ? 36 : 50;
        box(frame, QRectF(cp, cy, cw, 1), st::kRule);
        box(frame, QRectF(cp, cy + hh, cw, 1), st::kRule);
        const qreal colW = cw / 3;
        const struct {
            const char *key;
            double minutes;
            QColor color;
            // Set only when the card is marked missing and the value is 0, so a figure that does
            // exist is still shown. Worked time never sets it.
            bool dash;
        } cols[] = {
            {"planned", card.planned, st::kPlanned, card.missing && card.planned == 0},
            {"worked", card.worked, st::kWorked, false},
            {"remaining", card.remaining, st::kRemaining, card.missing && card.remaining == 0},
        };
        for (int c = 0; c < 3; ++c) {
            const QString key = QString::fromLatin1(cols[c].key);
            const qreal cx = cp + c * colW;
            text(frame, t(key), ts(ty::kFactoryHoursLabelPx.pick(compact), 700, cols[c].color),
                 QRectF(cx + 4, cy + (compact ? 1 : 3), colW - 8, 13));
            // The card holds minutes and the board shows hours: 90 minutes go to num() as 1.5.
            named(text(frame,
                       hours(num(cols[c].minutes / 60), cols[c].dash,
                             ty::kFactoryHoursPx.pick(compact)),
                       ts(ty::kFactoryHoursPx.pick(compact), 700, cols[c].color, true),
                       QRectF(cx + 4, cy + (compact ? 13 : 16), colW - 8, hh - (compact ? 13 : 18)),
                       Qt::AlignLeft, true),
                  QStringLiteral("fb-hours-%1-%2").arg(card.id).arg(key));
        }
        cy += hh + cg;
    }
    // pieces
    {
        const qreal ph = 16;
        const QString count = QString::number(card.completed) + QStringLiteral(" / ") +
                              QString::number(card.required) + QLatin1Char(' ');
        const QList<V2Span> spans = {V2Span{count, st::kInk, 700, {}},
                                     V2Span{t(QStringLiteral("legend")), {}, {}, {}}};
        // Measured with the same spans and style as the drawn text, so that the bar can begin
        // right after it.
        V2Text probe(spans, ts(ty::kFactoryPiecesPx, 500, st::kMuted));
        const qreal countW = std::min(cw / 2, probe.naturalWidth() + 2);
        named(text(frame, spans, ts(ty::kFactoryPiecesPx, 500, st::kMuted),
                   QRectF(cp, cy, countW, ph)),
              QStringLiteral("fb-pieces-%1").arg(card.id));
        qreal barRight = cp + cw;
        if (card.missing) {
            const V2TextStyle ms = ts(ty::kFactoryMissingPx, 700, st::kMissingMark);
            const qreal mw =
                std::min(cw / 3, V2Text(t(QStringLiteral("missing")), ms).naturalWidth() + 2);
            named(text(frame, t(QStringLiteral("missing")), ms, QRectF(cp + cw - mw, cy, mw, ph)),
                  QStringLiteral("fb-missing-%1").arg(card.id));
            // The bar gives up the width of the mark and a space of 8, so the two do not overlap.
            barRight -= mw + 8;
        }
        const double share = factory_board::piecesShare(card.completed, card.required);
        // The painter function runs at later repaints, so it holds its own copy of share. A share
        // of 0.25 fills 40 of a bar 160 wide.
        auto *bar =
            new Shape(frame,
                      QRectF(cp + countW + 8, cy + ph / 2 - 3,
                             std::max<qreal>(0, barRight - cp - countW - 8), 6),
                      [share](QPainter &p, QSizeF s) {
                          p.setPen(Qt::NoPen);
                          p.setBrush(st::kTrack);
                          p.drawRoundedRect(QRectF(QPointF(), s), 3, 3);
                          if (share > 0) {
                              p.setBrush(st::kPieces);
                              p.drawRoundedRect(QRectF(0, 0, s.width() * share, s.height()), 3, 3);
                          }
                      });
        bar->setProperty("share", share);
        named(bar, QStringLiteral("fb-bar-%1").arg(card.id));
        cy += ph + cg;
    }
    // chips, then the focus box at the bottom
    const Stage *current = factory_board::currentStage(card, m_focus, m_filters.stage);
    ShownCard shown;
    shown.id = card.id;
    const qreal focusH = compact ? 31 : 46;
    const qreal focusY = cellH - cp - focusH;
    // Without compact, the rows above end at 162. A cell 300 high has its focus box at 300 - 12 -
    // 46 = 242, so the chips get 242 - 9 - 162 = 71.
    const qreal chipsH = std::max<qreal>(0, focusY - cg - cy);
    if (card.stages.isEmpty()) {
        text(frame, t(QStringLiteral("no_plan")), ts(ty::kFactoryNoPlanPx, 600, st::kNoPlan),
             QRectF(cp, cy, cw, chipsH), Qt::AlignHCenter);
    } else {
        auto *area = new ChipArea(frame, QRectF(cp, cy, cw, chipsH));
        const qreal chipH = compact ? 21 : 25;
        // Four chips to a row with three spaces of 4 between them.
        const qreal chipW = (cw - 12) / 4;
        for (int s = 0; s < card.stages.size(); ++s) {
            const Stage &stage = card.stages[s];
            const KToneColors &tone = st::stageTone(stage.status);
            // Compares addresses, as restyleStages() does; current points into this very card's
            // stage list.
            const bool isCurrent = current == &stage;
            const auto [line, lineWidth] = chipLine(stage, isCurrent);
            V2Box *chip = box(area->content(),
                              QRectF((s % 4) * (chipW + 4), (s / 4) * (chipH + 4), chipW, chipH),
                              tone.bg, 6, line, lineWidth);
            // Appended in stage order, which restyleStages() counts on.
            shown.chips.append({stage.key, chip});
            dot(chip, QPointF(9, chipH / 2), 6, tone.line);
            text(chip, stage.label, ts(ty::kFactoryChipPx.pick(compact), 600, tone.fg),
                 QRectF(16, 0, std::max<qreal>(0, chipW - 20), chipH));
            const qint64 id = card.id;
            const QString key = stage.key;
            chip->setOnTap([this, id, key] { tapChip(id, key); });
            chip->setProperty("current", isCurrent);
            named(chip, QStringLiteral("fb-chip-%1-%2").arg(card.id).arg(stage.key));
        }
        // Rounds up to whole rows and leaves out the space after the last: nine stages give three
        // rows, 3 * 29 - 4 = 83, which scrolls in an area of 71.
        area->setContentHeight(((card.stages.size() + 3) / 4) * (chipH + 4) - 4);
    }
    // focus box
    {
        V2Box *focus =
            box(frame, QRectF(cp, focusY, cw, focusH), st::kFocusGround, 8, st::kFocusLine, 1);
        styleFocus(focus, current);
        named(focus, QStringLiteral("fb-focus-%1").arg(card.id));
        const auto [head, people] = focusLines(*this, current);
        // Two equal lines with a margin of 3 above and below: (46 - 6) / 2 = 20.
        const qreal lh = (focusH - 6) / 2;
        shown.focus = focus;
        shown.head =
            named(text(focus, head, ts(ty::kFactoryFocusHeadPx.pick(compact), 700, st::kFocusTitle),
                       QRectF(10, 3, cw - 20, lh)),
                  QStringLiteral("fb-focus-head-%1").arg(card.id));
        shown.people =
            named(text(focus, people, ts(ty::kFactoryFocusPeoplePx.pick(compact), 500, st::kMuted),
                       QRectF(10, 3 + lh, cw - 20, lh)),
                  QStringLiteral("fb-focus-people-%1").arg(card.id));
    }
    // Cards are added in page order, so index i here is the i-th card of the page.
    m_shown.push_back(std::move(shown));
}

// Sits at a fixed distance from the bottom, however few cards there are. The page line is centred
// with its buttons; the state text and the update time share the space to its left and right.
void FactoryBoardScreen::buildPager(const BoardLayout &l, int pages)
{
    const auto &[W, H, narrow, pad, gap, inner, twoRows, heroH, legendRow, toolbarH, compact,
                 kpiTile] = l;
    const qreal py = H - pad - kFooter - kPager;
    const bool several = pages >= 2;
    const qreal bw = 29;
    const V2TextStyle ps = ts(ty::kFactoryPagerPx, 500, st::kMuted);
    const QString line = pageText();
    // Uses the same style as the line drawn below, or the buttons would not fit around it.
    const qreal lineW =
        V2Text(line, ts(ty::kFactoryPageLinePx, 600, st::kInk, true)).naturalWidth() + 4;
    // The line, two buttons and two spaces of 8: a line of 120 gives 120 + 58 + 16 = 194.
    const qreal mid = lineW + 2 * bw + 16;
    const qreal midX = pad + (inner - mid) / 2;
    // Kept for updateLive(), which rewrites it on the tick. Its width ends 8 before the left
    // button and never goes below zero.
    m_state = named(text(nullptr, stateText(), ps,
                         QRectF(pad, py, std::max<qreal>(0, midX - pad - 8), kPager), Qt::AlignLeft,
                         true),
                    QStringLiteral("fb-state"));
    scene()->addItem(m_state);
    // Captures by reference because it is called only within this method; the tap handler inside
    // outlives it and therefore copies by.
    const auto pageButton = [&](qreal x, const char *icon, const QString &tip, int by,
                                const QString &name) {
        auto *button = new V2Box();
        button->centre = false;
        button->resize(QSizeF(bw, kPager));
        button->setPos(x, py);
        scene()->addItem(button);
        auto *glyph = new V2Glyph(vaduIcon(QString::fromLatin1(icon)), 18, st::kIcon, button);
        glyph->setPos((bw - 18) / 2, (kPager - 18) / 2);
        button->setToolTip(tip);
        // With a single page the buttons stay in place, pale and without a handler, so the line
        // does not shift when a second page appears.
        if (several)
            button->setOnTap([this, by] { turnPage(by); });
        else
            button->setOpacity(0.35);
        button->setEnabled(several);
        named(button, name);
    };
    pageButton(midX, "fa-solid fa-chevron-left", t(QStringLiteral("previous")), -1,
               QStringLiteral("fb-prev"));
    m_pageLine = named(text(nullptr, line, ts(ty::kFactoryPageLinePx, 600, st::kInk, true),
                            QRectF(midX + bw + 8, py, lineW, kPager), Qt::AlignHCenter),
                       QStringLiteral("fb-page"));
    scene()->addItem(m_pageLine);
    pageButton(midX + bw + 8 + lineW + 8, "fa-solid fa-chevron-right", t(QStringLiteral("next")), 1,
               QStringLiteral("fb-next"));
    const qreal ux = midX + mid + 8;
    // Shows the time carried by the answer, so it stands still between answers while the clock in
    // the header runs on.
    auto *updated = text(
        nullptr,
        t(QStringLiteral("updated")) + QLatin1Char(' ') + m_board.updated + QStringLiteral(" JST"),
        ps, QRectF(ux, py, std::max<qreal>(0, W - pad - ux), kPager), Qt::AlignRight, true);
    scene()->addItem(updated);
    named(updated, QStringLiteral("fb-updated"));
}

// The dot, its colour and the word all follow stale() at the time of the build. updateLive() does
// not touch them, so a change shows only after a rebuild.
void FactoryBoardScreen::buildFooter(const BoardLayout &l)
{
    const auto &[W, H, narrow, pad, gap, inner, twoRows, heroH, legendRow, toolbarH, compact,
                 kpiTile] = l;
    const qreal fy = H - pad - kFooter;
    auto *root = new V2Item();
    scene()->addItem(root);
    const QColor dotColor = stale() ? st::kStaleDot : st::kLiveDot;
    const QColor wordColor = stale() ? st::kStaleText : st::kLiveText;
    dot(root, QPointF(pad + 4, fy + kFooter / 2), 8, dotColor);
    const QString word = t(stale() ? QStringLiteral("unavailable") : QStringLiteral("live"));
    const V2TextStyle ws = ts(ty::kFactoryLivePx, 700, wordColor);
    const qreal ww = V2Text(word, ws).naturalWidth() + 2;
    named(text(root, word, ws, QRectF(pad + 14, fy, ww, kFooter)), QStringLiteral("fb-live"));
    // The method text begins after the measured word and takes the rest of the line, so a longer
    // translation of the word makes it narrower.
    const qreal mx = pad + 14 + ww + 12;
    named(new WrapText(root, t(QStringLiteral("method")), vaduFont(ty::kFactoryMethodPx),
                       st::kMuted, QRectF(mx, fy, std::max<qreal>(0, W - pad - mx), kFooter), 2),
          QStringLiteral("fb-method"));
}
