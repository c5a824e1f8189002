/*
 * Builds the desktop home page as one scrolling column of panels, filled once in the constructor
 * from a page value that is moved in. Each section method opens a panel in the shared column and
 * fills it from its part of that page, while taps run a copied callback with a route, an id and a
 * web address. Most text, icons and rules are painted items kept by the widget that draws them, so
 * only taps and a few labels or counts become widgets. Constructor order matters: the trailing
 * stretch has to be in the column before the shortcuts block, which is inserted just ahead of it.
 * That block is also the one part that changes later, coming and going with the hub's module list.
 * The department grid places its cards by hand in rows of equal height, and the trend bars draw a
 * small chart inside a card.
 */
#include "screens/home/desk_home.h"
#include "core/json_read.h"
#include "screens/home/home_palette.h"

#include "core/detach.h"
#include "core/session.h"
#include "dadi/model/dadi_model.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/home/home_model.h"
#include "screens/home/home_type.h"
#include "screens/home/home_widgets.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/painted_layout.h"
#include "ui/kit/panel.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The text widget is made without a parent, so the layout or container that takes it has to adopt
// it.
QWidget *label(const QString &value, qreal px, QFont::Weight weight, QColor color, int lines = 1)
{
    return new KHomeText(value, px, weight, color, lines);
}

/// A white box with a thin border (radius `radius`), an optional accent bar down its left
/// edge or across its top.
void paintDeskBox(QPainter &p, const QRect &box, qreal radius, QColor left, QColor top)
{
    // The bars below are drawn from 0,0 and not from the corner of `box`, so the box has to start
    // at the widget's origin. Both callers pass their own `rect()`, where that holds.
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side puts the centre of the 1 px border on pixel centres, so
    // the line stays sharp and inside the widget.
    const QRectF r = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    p.fillPath(shape, Qt::white);
    // The clip lets the rounded corners cut the accent bars. It has to be gone before the border
    // is stroked, or it would cut away the outer half of that line.
    p.save();
    p.setClipPath(shape);
    // An invalid colour, such as a default `QColor()`, means that there is no bar on this edge.
    if (left.isValid())
        p.fillRect(QRectF(0, 0, 3, box.height()), left);
    if (top.isValid())
        p.fillRect(QRectF(0, 0, box.width(), 3), top);
    p.restore();
    p.setPen(QPen(homepal::kBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

/// The painted layouts of a department card: rows and columns without margins, items added
/// with a stretch and an alignment as widgets would be.
QHBoxLayout *hrow(int spacing)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout *vcol(int spacing)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// `addItem` takes no stretch, so the stretch is set afterwards on the last index, which is the
// item just added. With three items already there, the new one is index 3.
void put(QBoxLayout *layout, QLayoutItem *item, int stretch = 0, Qt::Alignment align = {})
{
    item->setAlignment(align);
    layout->addItem(item);
    layout->setStretch(layout->count() - 1, stretch);
}

// Makes the item and keeps it in `parts`, whose owner draws it. Keeping gives it no position: the
// caller still has to `put` it in a layout that belongs to the same owner.
KHomeTextItem *text(KPaintedParts &parts, const QString &value, qreal px, QFont::Weight weight,
                    QColor color, int lines = 1)
{
    return parts.keep(new KHomeTextItem(value, px, weight, color, lines));
}

// Wraps a layout so that it can be put into another one like a single item. Callers often wrap a
// layout that is still empty and fill it through their own pointer afterwards. The optional
// background is a function that paints behind the contents.
KPaintedGroup *group(KPaintedParts &parts, QLayout *layout,
                     KPaintedGroup::Background background = {})
{
    return parts.keep(new KPaintedGroup(layout, std::move(background)));
}

/// A tap of the card: `content` (kept in the tap's own parts) inside `margins`, named by the
/// texts it draws.
KPaintedTap *cardTap(QWidget *card, QMargins margins)
{
    return new KPaintedTap(margins, card);
}

// Reads the texts at the moment of the call, so it belongs after the last text is kept. A tap that
// draws "4" and "Late" is named "4, Late".
void nameByTexts(KPaintedTap *tap)
{
    tap->setAccessibleName(tap->parts().texts().join(QStringLiteral(", ")));
}

/// A white box with a thin border and an optional accent bar down its left edge, around a
/// column (`column()`) of its own: its head, rules and texts are painted items it draws
/// (`parts()`), only its taps are widgets.
class DeskBox final : public QWidget {
public:
    DeskBox(QMargins padding, int spacing, qreal radius, QColor leftBar, QWidget *parent)
        : QWidget(parent), m_radius(radius), m_left(leftBar)
    {
        m_column = khome::column(this, spacing);
        // A left bar takes 3 px, the width `paintDeskBox` gives it, so the left margin grows by as
        // much and the contents keep their distance: a padding of 12 becomes 15 with a bar and
        // stays 12 without.
        m_column->setContentsMargins(padding.left() + (m_left.isValid() ? 3 : 0), padding.top(),
                                     padding.right(), padding.bottom());
        // Painted items are no widgets and get no font or style events of their own, so a change
        // of the text scale has to be passed on to the column that holds them.
        KKitStyle::followTextScale(this, [column = m_column] { kInvalidatePainted(column); });
    }
    [[nodiscard]] QVBoxLayout *column() const { return m_column; }
    [[nodiscard]] KPaintedParts &parts() { return m_parts; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The box painting changes the pen, the brush and the render hints. Restoring them gives
        // the parts a painter in its initial state.
        p.save();
        paintDeskBox(p, rect(), m_radius, m_left, QColor());
        p.restore();
        m_parts.paint(p);
    }

private:
    qreal m_radius;
    // When invalid, there is neither a bar nor the extra 3 px of left margin.
    QColor m_left;
    QVBoxLayout *m_column;
    KPaintedParts m_parts;
};

/// The band across the top of a panel: kicker and title on the left (drawn by the band, which
/// a screen reader reads by them), `trailing` on the right.
class PanelHead final : public QWidget {
public:
    PanelHead(const QString &kicker, const QString &title, QWidget *trailing, QWidget *parent)
        : QWidget(parent)
    {
        QHBoxLayout *layout = khome::row(this, 10);
        layout->setContentsMargins(16, 12, 16, 12);
        QVBoxLayout *lines = vcol(2);
        // Without a kicker no item is made, so the title stands alone without the 2 px gap above
        // it. The notices panel uses the head this way.
        if (!kicker.isEmpty()) {
            KHomeTextItem *kick = text(m_parts, kicker, home_type::kPanelHeadKickBoldPx,
                                       QFont::Bold, homepal::kMuted);
            kick->setName(QStringLiteral("desk_home_kicker"));
            put(lines, kick);
        }
        KHomeTextItem *heading =
            text(m_parts, title, home_type::kPanelHeadHeadingBoldPx, QFont::Bold, homepal::kInk);
        heading->setName(QStringLiteral("desk_home_title"));
        put(lines, heading);
        // The stretch gives the texts all the spare width, which pushes `trailing` to the right
        // edge.
        put(layout, group(m_parts, lines), 1);
        // `trailing` may be null, as it is for the company panel and when there is no report link.
        // A widget made without a parent becomes a child of the head here.
        if (trailing)
            layout->addWidget(trailing, 0, Qt::AlignVCenter);
        setAccessibleName(title);
        setAccessibleDescription(kicker);
        KKitStyle::followTextScale(this, [layout] { kInvalidatePainted(layout); });
    }
    [[nodiscard]] const KPaintedParts &parts() const { return m_parts; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), KRole::kSurfaceSubtle);
        // The separator is the bottom pixel row of the head itself, so it takes no space in the
        // panel's layout.
        p.fillRect(QRect(0, height() - 1, width(), 1), homepal::kBorder);
        m_parts.paint(p);
    }

private:
    KPaintedParts m_parts;
};

/// A panel at the end of `page`: the page's card look (white, thin border, radius 12, faint
/// shadow) around a column that takes an optional head and then the body, each made in the
/// card itself (`QLayout::parentWidget`). The panel takes its place in the page before it is
/// filled: a finished panel moved into the page would have each of its widgets styled again
/// once per level. Its parts that only place others are nested layouts (`nestedColumn`,
/// `nestedRow`), not widgets: a level that only carries margins would be one more ancestor the
/// style sheet reads for every widget under it.
QVBoxLayout *openPanel(QVBoxLayout *page, const QString &key)
{
    // The card is made with the page's own parent widget, and callers get the card back through
    // `parentWidget()` of the returned column.
    auto *card = new KAccentCard(nullptr, std::nullopt, {}, page->parentWidget());
    card->setObjectName(key);
    page->addWidget(card);
    return card->column();
}

/// A column at the end of `outer`, `margins` around it; its widgets are made in
/// `outer->parentWidget()`.
QVBoxLayout *nestedColumn(QBoxLayout *outer, int spacing, QMargins margins = {})
{
    QVBoxLayout *layout = vcol(spacing);
    layout->setContentsMargins(margins);
    // Joined to `outer` before anything is added, because `parentWidget()` finds its widget by
    // climbing the layout's parents.
    outer->addLayout(layout);
    return layout;
}

/// A row at the end of `outer`, as `nestedColumn`.
QHBoxLayout *nestedRow(QBoxLayout *outer, int spacing, QMargins margins = {})
{
    QHBoxLayout *layout = hrow(spacing);
    layout->setContentsMargins(margins);
    outer->addLayout(layout);
    return layout;
}

/// A tappable text followed by " →", drawn by its tap.
QWidget *arrowLink(const QString &text, QColor color, std::function<void()> onTap)
{
    // Made without a parent because `PanelHead` adopts it as its trailing widget.
    auto *tap = new KPaintedTap(QMargins(4, 2, 4, 2), nullptr);
    const QString shown = text + QStringLiteral(" →");
    tap->setContent(tap->parts().keep(
        new KHomeTextItem(shown, home_type::kArrowLinkTapDemiBoldPx, QFont::DemiBold, color)));
    tap->setAccessibleName(shown);
    // A maximum width policy keeps the link at the width of its text, so the empty space beside it
    // does not react to clicks.
    tap->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The tap is also the context of the connection, so the callback goes away together with the
    // link.
    QObject::connect(tap, &QAbstractButton::clicked, tap, std::move(onTap));
    return tap;
}

/// A company link's box: the ground and border of its style sheet, with its icon and label
/// drawn on them (a count stays a chip of its own).
class LinkBox final : public QWidget {
public:
    explicit LinkBox(QWidget *parent) : QWidget(parent)
    {
        // A plain `QWidget` subclass does not paint the background and border of its style sheet
        // by itself. With this attribute Qt draws them before `paintEvent`, which then adds the
        // icon and label on top.
        setAttribute(Qt::WA_StyledBackground);
        KKitStyle::followTextScale(this, [this] {
            // The layout is set by the builder after construction, so the callback has to cope
            // with there being none yet.
            if (layout())
                kInvalidatePainted(layout());
        });
    }
    [[nodiscard]] KPaintedParts &parts() { return m_parts; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_parts.paint(p);
    }

private:
    KPaintedParts m_parts;
};

/// A notice's line, drawn by its tap: the agenda dot and its title.
KPaintedTap *noticeLine(const QString &title, qreal px, QMargins margins, QWidget *parent)
{
    // Returns the tap without a connection or an object name. `company` and `notices` add both,
    // since a click leads to different places in the two panels.
    auto *tap = new KPaintedTap(margins, parent);
    QHBoxLayout *lineRow = hrow(8);
    tap->setContent(group(tap->parts(), lineRow));
    put(lineRow, tap->parts().keep(khome::dotItem(homepal::kAgenda, 6)));
    put(lineRow, text(tap->parts(), title, px, QFont::Normal, homepal::kInk), 1);
    tap->setAccessibleName(title);
    return tap;
}

// Icon for a button of the top panel. A key not listed here still gets an icon, the plain circle,
// so a new action shows up without a change in this function.
QString actionIcon(const QString &key)
{
    if (key == u"attendance")
        return QStringLiteral("fingerprint");
    if (key == u"tasks")
        return QStringLiteral("checklist_rtl");
    if (key == u"calendar")
        return QStringLiteral("calendar_month");
    return QStringLiteral("radio_button_unchecked");
}

} // namespace

// ---- KDeskHome

KDeskHome::KDeskHome(area::home::DeskHomePage page, Open onOpen, QList<QWidget *> leading,
                     Refresh onRefresh, QWidget *parent)
    : QScrollArea(parent), m_page(std::move(page)), m_open(std::move(onOpen)),
      m_refresh(std::move(onRefresh))
{
    // The sections are built from `m_page`, which is already set by the initialiser list. They run
    // in display order, as most of them simply append to the column.
    setObjectName(QStringLiteral("desk_home"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("desk_home_content"));
    m_column = khome::column(content, 16);
    m_column->setContentsMargins(20, 20, 20, 32);
    // In place before it is filled: a filled page moved into the scroll area would have every
    // widget styled and measured again.
    setWidget(content);
    // The views passed in come before the page's own panels. Each is followed by `kLeadingGap` on
    // top of the column's normal spacing of 16.
    for (QWidget *view : leading) {
        m_column->addWidget(view);
        m_column->addSpacing(kLeadingGap);
    }
    hero();
    needs();
    // `dept()` dereferences the optional without a check of its own, so this test is its
    // precondition.
    if (m_page.dept)
        dept();
    // One of the two panels is shown, never both. `company()` also dereferences `dept`, which the
    // first half of the condition guarantees, and it carries the latest notice so that news is not
    // lost when the notices panel is left out.
    if (m_page.dept && m_page.dept->hasCompany)
        company();
    else
        notices();
    // `placeShortcuts` inserts at the index before the last item and so relies on this stretch
    // being last. A section appended after it would put the shortcuts in the wrong place.
    m_column->addStretch(1);
    placeShortcuts();
    // The set of modules can change while the page is open. With `this` as receiver, the
    // connection ends when the page is destroyed.
    connect(&KHub::instance(), &KHub::changed, this, &KDeskHome::placeShortcuts);
}

QCoro::Task<void> KDeskHome::refresh()
{
    if (m_refresh) {
        // The task sits in a local of this coroutine, so it lives in the coroutine's frame for as
        // long as it is awaited. Without a callback the coroutine finishes without waiting.
        QCoro::Task<void> running = m_refresh();
        co_await std::move(running);
    }
}

void KDeskHome::hero()
{
    const area::home::DeskHero &heroMap = m_page.hero;
    QVBoxLayout *panel = openPanel(m_column, QStringLiteral("desk_home_hero"));
    QHBoxLayout *layout = nestedRow(panel, 14, QMargins(18, 16, 18, 16));
    layout->addWidget(new KHomeIconBox(KIcons::named(QStringLiteral("factory")), 48,
                                       homepal::kFactoryTile, Qt::white, 10, 26));
    QVBoxLayout *lines = vcol(3);
    // The empty column joins the row first, so the labels added below get their parent widget at
    // once. Its stretch pushes the clock chip and the action buttons to the right.
    layout->addLayout(lines, 1);
    // The language is read here once, and the greeting may take two lines where the other texts of
    // this panel keep to one.
    QWidget *greeting = label(heroMap.greetingLine(KSession::instance().lang()),
                              home_type::kHeroGreetingBoldPx, QFont::Bold, homepal::kInk, 2);
    greeting->setObjectName(QStringLiteral("desk_home_greeting"));
    lines->addWidget(greeting);
    const QString &kicker = heroMap.kicker;
    if (!kicker.isEmpty())
        lines->addWidget(
            label(kicker, home_type::kHeroDemiBoldPx, QFont::DemiBold, homepal::kHero));
    QWidget *subline =
        label(heroMap.line, home_type::kHeroSublineNormalPx, QFont::Normal, homepal::kMuted);
    subline->setObjectName(QStringLiteral("desk_home_subline"));
    lines->addWidget(subline);
    const QString &stateLabel = heroMap.clockStateLabel;
    // An empty label means no chip at all, whatever `working` says. The flag only chooses between
    // the green and the grey look.
    if (!stateLabel.isEmpty()) {
        const bool working = heroMap.working;
        QWidget *chip = working ? khome::pill(stateLabel, KRole::kSuccess, KRole::kSuccessTint)
                                : khome::pill(stateLabel, homepal::kSlate, KRole::kSurfaceMuted);
        chip->setObjectName(QStringLiteral("desk_home_clock"));
        layout->addWidget(chip);
    }
    for (const area::home::DeskAction &action : heroMap.actions) {
        const QString key = action.key;
        auto *button = new KOutlineButton(KIcons::named(actionIcon(key)), action.label, false);
        button->setObjectName(QStringLiteral("desk_home_action_") + key);
        // The callback and the key are copied into the handler because it runs long after this
        // loop has ended. The callback takes a route, an id and a web address; here the action's
        // key is the route, and 0 and an empty string fill the rest.
        const Open open = m_open;
        connect(button, &QAbstractButton::clicked, button,
                [open, key] { open(key, 0, QString()); });
        layout->addWidget(button);
    }
}

// Returns null when the page has no department part or that part has no label for the link.
// `PanelHead` accepts null and then shows nothing on the right.
QWidget *KDeskHome::myReportsLink()
{
    if (!m_page.dept)
        return nullptr;
    const QString &linkText = m_page.dept->myReportsLabel;
    if (linkText.isEmpty())
        return nullptr;
    QWidget *link = arrowLink(linkText, homepal::kLink, [] {
        // Opening the panel is asynchronous and a click handler cannot await it, so the task is
        // detached, with a text that describes it.
        kDetach(KNav::instance().openReportPanel(nullptr, true),
                QStringLiteral("opening the report list"));
    });
    link->setObjectName(QStringLiteral("desk_home_my_reports"));
    return link;
}

// Builds the first panel from top to bottom: head, figure tiles, the urgent and normal boxes side
// by side, then a footer for today. The numbers "01", "02" and "03" in the panel heads are fixed
// here and do not come from the page data.
void KDeskHome::needs()
{
    const area::home::DeskAttention &attention = m_page.attention;
    const area::home::DeskToday &today = m_page.today;
    const QList<area::home::DeskKpi> &tiles = m_page.tiles;
    QVBoxLayout *panel = openPanel(m_column, QStringLiteral("desk_home_needs"));
    panel->addWidget(new PanelHead(QStringLiteral("01 · ") + attention.kicker, attention.title,
                                   myReportsLink(), panel->parentWidget()));
    QWidget *card = panel->parentWidget();
    QVBoxLayout *layout = nestedColumn(panel, 14, QMargins(16, 14, 16, 14));
    // The row is made only when there are tiles, since an empty one would still add the column's
    // spacing of 14. Equal stretches give the tiles equal shares of the width.
    if (!tiles.isEmpty()) {
        QHBoxLayout *stripRow = nestedRow(layout, 8);
        for (const area::home::DeskKpi &tile : tiles)
            stripRow->addWidget(kpi(tile), 1);
    }
    QHBoxLayout *boxRow = nestedRow(layout, 12);
    // Both boxes get stretch 1 and stand in one row, so they share its height. The shorter one
    // fills up with the stretches that `box` adds.
    boxRow->addWidget(box(QStringLiteral("urgent"), attention.urgent, true, card), 1);
    boxRow->addWidget(box(QStringLiteral("normal"), attention.normal, false, card), 1);

    layout->addWidget(khome::rule());
    auto *footer = new QWidget(card);
    footer->setObjectName(QStringLiteral("desk_home_today"));
    // A flow layout wraps its items, so a day with many events grows downwards and does not widen
    // the page, which has no horizontal scroll bar.
    auto *flow = new KFlowLayout(footer, 8, 8);
    // Shared by the date link and the event chips: a click on an event opens the calendar as a
    // whole, as no id is passed.
    const auto toCalendar = [open = m_open] { open(QStringLiteral("calendar"), 0, QString()); };
    auto *calendarLink = new KPaintedTap(QMargins(4, 4, 8, 4), footer);
    QHBoxLayout *calendarRow = hrow(6);
    calendarLink->setContent(group(calendarLink->parts(), calendarRow));
    put(calendarRow, calendarLink->parts().keep(
                         khome::iconItem(QStringLiteral("calendar_today"), 16, homepal::kToday)));
    put(calendarRow, text(calendarLink->parts(), today.label, home_type::kNeedsDemiBoldPx,
                          QFont::DemiBold, homepal::kToday));
    calendarLink->setAccessibleName(today.label);
    calendarLink->setObjectName(QStringLiteral("desk_home_calendar"));
    connect(calendarLink, &QAbstractButton::clicked, calendarLink, toCalendar);
    flow->addWidget(calendarLink);
    const QList<area::home::DeskEvent> &events = today.events;
    for (const area::home::DeskEvent &event : events) {
        const QString shown = event.time + QStringLiteral("  ") + event.title;
        auto *chip = new KPaintedTap(QMargins(0, 2, 0, 2), footer);
        chip->setContent(
            chip->parts().keep(khome::pillItem(shown, homepal::kInk, homepal::kTodayFill)));
        chip->setAccessibleName(shown);
        chip->setObjectName(QStringLiteral("desk_home_event"));
        connect(chip, &QAbstractButton::clicked, chip, toCalendar);
        flow->addWidget(chip);
    }
    // The text for an empty day follows the date link in the same flow, so the link stays usable
    // with no events.
    if (events.isEmpty())
        flow->addWidget(
            label(today.empty, home_type::kNeedsNormalPx, QFont::Normal, homepal::kFaint));
    layout->addWidget(footer);
}

// Builds one of the two work lists. `urgent` selects the colour, the left bar, the icon and the
// texts, while `name` only goes into the object name.
QWidget *KDeskHome::box(const QString &name, const QList<area::home::DeskWorkRow> &rows,
                        bool urgent, QWidget *parent)
{
    const area::home::DeskAttention &attention = m_page.attention;
    const QColor color = urgent ? homepal::kUrgent : homepal::kHero;
    // One widget draws the box, its head and its rules; its rows are taps of their own, made
    // in it.
    auto *frame = new DeskBox(QMargins(12, 10, 12, 10), 4, 10,
                              urgent ? homepal::kUrgentLine : QColor(), parent);
    frame->setObjectName(QStringLiteral("desk_home_") + name);
    KPaintedParts &parts = frame->parts();
    QVBoxLayout *layout = frame->column();
    QHBoxLayout *headRow = hrow(8);
    put(layout, group(parts, headRow));
    put(headRow, parts.keep(khome::iconItem(urgent ? QStringLiteral("warning_amber")
                                                   : QStringLiteral("format_list_bulleted"),
                                            18, color)));
    const QString &headLabel = urgent ? attention.urgentLabel : attention.normalLabel;
    put(headRow, text(parts, headLabel, home_type::kBoxBoldPx, QFont::Bold, homepal::kInk), 1);
    frame->setAccessibleName(headLabel);
    layout->addSpacing(KTheme::kSpaceXs);
    // Equal stretches above and below centre the text vertically in a box that may be stretched to
    // the height of its neighbour.
    if (rows.isEmpty()) {
        auto *empty =
            new KHomeText(urgent ? attention.urgentEmpty : attention.normalEmpty,
                          home_type::kBoxEmptyNormalPx, QFont::Normal, homepal::kFaint, 3, frame);
        empty->setAlignment(Qt::AlignHCenter);
        empty->setObjectName(QStringLiteral("desk_home_empty"));
        layout->addStretch(1);
        layout->addWidget(empty);
        layout->addStretch(1);
    } else {
        // At most `khome::kShownRows` rows get a widget; the rest are only counted below. The rule
        // goes before each row except the first, so none hangs under the head or after the last
        // row.
        for (qsizetype i = 0; i < rows.size() && i < khome::kShownRows; ++i) {
            if (i > 0)
                put(layout, parts.keep(khome::ruleItem(40)));
            layout->addWidget(workRow(rows.at(i), frame));
        }
        // Shows how many rows were left out: two rows over the limit give "+2". With exactly the
        // limit there is nothing to add. A click opens the full task list.
        if (rows.size() > khome::kShownRows) {
            const Open open = m_open;
            auto *more =
                new KTapArea(label(QStringLiteral("+%1").arg(rows.size() - khome::kShownRows),
                                   home_type::kBoxMoreBoldPx, QFont::Bold, homepal::kLink),
                             QMargins(6, 2, 6, 2), frame);
            more->setObjectName(QStringLiteral("desk_home_more"));
            connect(more, &QAbstractButton::clicked, more,
                    [open] { open(QStringLiteral("tasks"), 0, QString()); });
            layout->addWidget(more, 0, Qt::AlignHCenter);
        }
        // Takes up the spare height, so that the rows stay at the top when the other box is
        // taller.
        layout->addStretch(1);
    }
    return frame;
}

QWidget *KDeskHome::workRow(const area::home::DeskWorkRow &rowMap, QWidget *parent)
{
    // One tap draws the row's icon and texts; only a count is a text widget of its own.
    auto *tap = new KPaintedTap(QMargins(2, 6, 2, 6), parent);
    KPaintedParts &parts = tap->parts();
    QHBoxLayout *layout = hrow(10);
    tap->setContent(group(parts, layout));
    // The colours arrive as CSS text in the row data, and the second argument supplies the colour
    // to use in their place.
    const QColor bg = KTheme::fromCss(rowMap.bg, KRole::kInfoSoft);
    const QColor fg = KTheme::fromCss(rowMap.fg, homepal::kRowInk);
    put(layout, parts.keep(new KHomeIconBoxItem(KIcons::of(rowMap.icon, fg), 30, bg, fg, 6, 16)));
    QVBoxLayout *lines = vcol(1);
    put(lines,
        text(parts, rowMap.title, home_type::kWorkRowDemiBoldPx, QFont::DemiBold, homepal::kInk));
    const QString &meta = rowMap.meta;
    if (!meta.isEmpty())
        put(lines, text(parts, meta, home_type::kWorkRowNormalPx, QFont::Normal, homepal::kMuted));
    put(layout, group(parts, lines), 1);
    const QString &pillText = rowMap.pill;
    // A row shows a pill or a count, not both, and the pill wins. A count of 0 is still shown,
    // because the test asks whether the optional has a value and not what that value is.
    if (!pillText.isEmpty()) {
        put(layout, parts.keep(khome::pillItem(pillText, homepal::kUrgent, KRole::kDangerTint)));
    } else if (rowMap.count) {
        const bool alert = rowMap.alert;
        // This is a widget with the tap as its parent and is not kept in `parts`, so it paints
        // itself and its number is not among the texts read for the description below.
        auto *count =
            new KHomeText(QString::number(*rowMap.count), home_type::kWorkRowCountBoldPx,
                          QFont::Bold, alert ? homepal::kUrgent : homepal::kSlate, 1, tap);
        count->setObjectName(QStringLiteral("desk_home_count"));
        layout->addWidget(count);
    }
    tap->setObjectName(QStringLiteral("desk_home_row"));
    tap->setAccessibleName(rowMap.title);
    // Read after the row's texts have been kept. The title was the first of them and is already
    // the accessible name, so dropping it leaves the meta line and the pill without saying the
    // title twice.
    QStringList rest = parts.texts();
    if (!rest.isEmpty())
        rest.removeFirst();
    tap->setAccessibleDescription(rest.join(QLatin1Char('\n')));
    // A copy, because the row data is only a reference here and the click comes later.
    const area::home::DeskTarget target = rowMap.target;
    const Open open = m_open;
    connect(tap, &QAbstractButton::clicked, tap,
            [open, target] { open(target.route, target.id, target.webUrl); });
    return tap;
}

QWidget *KDeskHome::kpi(const area::home::DeskKpi &tile)
{
    const QString &key = tile.key;
    const QColor tone = khome::deskKpiTone(tile.tone);
    const QString &iconName = tile.icon;
    // An icon name that the icon set does not have falls back to the checklist icon in the same
    // tone, so the tile is not left without one.
    const QIcon glyph = KIcons::has(iconName)
                            ? KIcons::of(iconName, tone)
                            : KIcons::named(QStringLiteral("checklist_rtl"), tone);
    const bool alert = tile.alert;
    // A tile without a route only shows its figure: the constructor's last argument is false and
    // no click is connected.
    const QString route = tile.route;
    auto *view = new KKpiTile(glyph, tile.label, tile.value, tone,
                              alert ? std::optional<QColor>(homepal::kUrgent) : std::nullopt,
                              !route.isEmpty());
    view->setObjectName(QStringLiteral("desk_home_kpi_") + key);
    if (!route.isEmpty()) {
        const QString webUrl = tile.webUrl;
        const Open open = m_open;
        connect(view, &QAbstractButton::clicked, view,
                [open, route, webUrl] { open(route, 0, webUrl); });
    }
    return view;
}

void KDeskHome::dept()
{
    // Needs `m_page.dept` to be set, which the constructor checks before it calls this.
    const area::home::DeskDept &deptMap = *m_page.dept;
    QWidget *hint =
        label(deptMap.hint, home_type::kDeptHintNormalPx, QFont::Normal, homepal::kMuted);
    hint->setObjectName(QStringLiteral("desk_home_dept_hint"));
    QVBoxLayout *panel = openPanel(m_column, QStringLiteral("desk_home_dept"));
    panel->addWidget(new PanelHead(QStringLiteral("02 · ") + deptMap.kicker, deptMap.title, hint,
                                   panel->parentWidget()));
    const QList<area::home::DeskDeptCard> &cards = deptMap.cards;
    QVBoxLayout *body = nestedColumn(panel, 0, QMargins(16, 14, 16, 16));
    // With no cards the panel keeps its head and shows the explanation only; the grid is not made
    // at all.
    if (cards.isEmpty()) {
        body->addWidget(
            label(deptMap.empty, home_type::kDeptNormalPx, QFont::Normal, homepal::kFaint, 3));
        return;
    }
    // The cards are made inside the grid in its place in the page.
    auto *grid = new KDeskDeptGrid({}, body->parentWidget());
    body->addWidget(grid);
    const QString &allClear = deptMap.allClear;
    // The grid is both parent and container. A card is handed over complete, so its height can be
    // measured when it is added.
    for (const area::home::DeskDeptCard &card : cards)
        grid->addCard(deptCard(card, allClear, grid));
}

// Fills one card from top to bottom: head, figure with stats, trend, all-clear line, items and
// note. A part without data is left out. Texts outside a tap are kept in the card's parts, and
// texts inside a tap in that tap's own.
QWidget *KDeskHome::deptCard(const area::home::DeskDeptCard &card, const QString &allClear,
                             QWidget *parent)
{
    const QColor accent = khome::deptTone(card.tone);
    const QString cardUrl = card.url;
    const Open open = m_open;
    // An item or stat without an address of its own opens the card's address, so `go(QString())`
    // is the way to open the card itself. It captures copies, as the handlers outlive this call.
    const auto go = [open, cardUrl](const QString &url) {
        open(QStringLiteral("web"), 0, url.isEmpty() ? cardUrl : url);
    };
    // One widget draws the card; only its taps are widgets of their own. The box is made
    // first, in its grid, and filled in place.
    auto *frame = new KDeskDeptCard(accent, parent);
    frame->setObjectName(QStringLiteral("desk_home_kpc_") + card.key);
    KPaintedParts &parts = frame->parts();
    QVBoxLayout *layout = vcol(10);
    // The still empty layout is handed over first and filled afterwards through `layout`, which
    // stays valid because the group wraps the same object.
    frame->setContent(group(parts, layout));

    QHBoxLayout *headRow = hrow(10);
    put(layout, group(parts, headRow));
    // The ground of the icon is the accent at a tenth of its opacity, so the two follow the card's
    // tone together.
    QColor soft = accent;
    soft.setAlphaF(0.1);
    put(headRow,
        parts.keep(new KHomeIconBoxItem(KIcons::of(card.icon, accent), 30, soft, accent, 6, 16)));
    QVBoxLayout *titleLines = vcol(1);
    put(headRow, group(parts, titleLines), 1);
    const QString &title = card.title;
    put(titleLines, text(parts, title, home_type::kDeptCardBoldPx, QFont::Bold, homepal::kInk));
    const QString &deptName = card.dept;
    if (!deptName.isEmpty())
        put(titleLines,
            text(parts, deptName, home_type::kDeptCardNormalPx, QFont::Normal, homepal::kMuted));
    KPaintedTap *arrow = cardTap(frame, QMargins(4, 4, 4, 4));
    arrow->setContent(
        arrow->parts().keep(khome::iconItem(QStringLiteral("arrow_forward"), 18, accent)));
    arrow->setObjectName(QStringLiteral("desk_home_kpc_open"));
    arrow->setAccessibleName(title); // shows only an arrow
    connect(arrow, &QAbstractButton::clicked, arrow, [go] { go(QString()); });
    headRow->addWidget(arrow, 0, Qt::AlignTop);

    const bool hasN = card.n.has_value();
    const QList<area::home::DeskStat> &stats = card.stats;
    // Skipped as a whole when there is neither a number nor a stat, so no empty row adds spacing.
    if (hasN || !stats.isEmpty()) {
        QHBoxLayout *figureRow = hrow(10);
        put(layout, group(parts, figureRow));
        if (hasN) {
            auto *tap = cardTap(frame, {});
            QVBoxLayout *headlineLines = vcol(0);
            tap->setContent(group(tap->parts(), headlineLines));
            const bool alert = card.alert;
            KHomeTextItem *n =
                text(tap->parts(), QString::number(*card.n), home_type::kDeptCardBoldPx2,
                     QFont::Bold, alert ? homepal::kUrgent : homepal::kInk);
            n->setName(QStringLiteral("desk_home_kpc_n"));
            put(headlineLines, n);
            put(headlineLines, text(tap->parts(), card.nLabel, home_type::kDeptCardNormalPx2,
                                    QFont::Normal, homepal::kMuted, 2));
            // A fixed width lets the stats start at the same distance from the left in cards that
            // have a number, however many digits it has.
            tap->setFixedWidth(76);
            tap->setObjectName(QStringLiteral("desk_home_kpc_headline"));
            // Comes after both the number and its label are kept, since the name is put together
            // from them.
            nameByTexts(tap);
            connect(tap, &QAbstractButton::clicked, tap, [go] { go(QString()); });
            figureRow->addWidget(tap, 0, Qt::AlignTop);
        }
        if (!stats.isEmpty()) {
            auto *gridLayout = new QGridLayout;
            gridLayout->setContentsMargins(0, 0, 0, 0);
            gridLayout->setSpacing(6);
            gridLayout->setColumnStretch(0, 1);
            gridLayout->setColumnStretch(1, 1);
            put(figureRow, group(parts, gridLayout), 1, Qt::AlignTop);
            for (qsizetype i = 0; i < stats.size(); ++i) {
                const area::home::DeskStat &stat = stats.at(i);
                // Below 1 the stat gets the "zero" tone whatever tone the data names; its own tone
                // counts from 1 up. So a stat marked as a warning stays quiet at 0 and takes its
                // colour at 1.
                const qint64 v = stat.v;
                const auto tone =
                    v < 1 ? khome::stateTone(QStringLiteral("zero"), QStringLiteral("zero"))
                          : khome::stateTone(stat.tone, QStringLiteral("muted"));
                const QString url = stat.url;
                // Only a stat with an address becomes a tap; without one it is just painted by the
                // card. It therefore never falls back to the card's address.
                KPaintedTap *tap = url.isEmpty() ? nullptr : cardTap(frame, {});
                // Whoever keeps the items also draws them. The chip, its label and its value must
                // all go to the same owner, or they would be painted by one widget and laid out in
                // another.
                KPaintedParts &owner = tap ? tap->parts() : parts;
                QHBoxLayout *chipRow = hrow(6);
                chipRow->setContentsMargins(8, 5, 8, 5);
                // Going through `rgb()` drops any transparency of the tone, so the chip's ground
                // is opaque.
                const QColor fill(tone.first.rgb());
                KPaintedGroup *chip = group(owner, chipRow, [fill](QPainter &p, const QRect &r) {
                    // As the kit's painted box of radius 6 draws it.
                    p.setRenderHint(QPainter::Antialiasing);
                    p.setPen(Qt::NoPen);
                    p.setBrush(fill);
                    p.drawRoundedRect(QRectF(r), 6, 6);
                });
                chip->setName(QStringLiteral("desk_home_stat"));
                put(chipRow,
                    text(owner, stat.label, home_type::kDeptCardBoldPx3, QFont::Bold,
                         homepal::kSlate),
                    1);
                KHomeTextItem *value =
                    text(owner, stat.shown, home_type::kDeptCardBoldPx4, QFont::Bold, tone.second);
                value->setName(QStringLiteral("desk_home_stat_value"));
                put(chipRow, value);
                if (tap) {
                    // The chip is the tap's whole content here, and the tap goes into the grid as
                    // a widget. In the other branch the chip itself is the grid's item.
                    tap->setContent(chip);
                    nameByTexts(tap);
                    connect(tap, &QAbstractButton::clicked, tap, [go, url] { go(url); });
                    // Two columns, filled row by row: stat 0 goes to row 0, column 0, stat 1 to
                    // row 0, column 1, and stat 3 to row 1, column 1.
                    gridLayout->addWidget(tap, int(i / 2), int(i % 2));
                } else {
                    gridLayout->addItem(chip, int(i / 2), int(i % 2));
                }
            }
        } else {
            // With a number but no stats, the stretch keeps the number at the left.
            figureRow->addStretch(1);
        }
    }

    const area::home::DeskTrend &bars = card.trend;
    if (bars.shown()) {
        QHBoxLayout *trendLayout = hrow(8);
        put(layout, group(parts, trendLayout));
        put(trendLayout,
            text(parts, bars.label, home_type::kDeptCardNormalPx2, QFont::Normal, homepal::kMuted));
        // The bars take the width left between the label and the sum.
        put(trendLayout, parts.keep(new KDeskTrendBars(bars.heights, accent)), 1);
        KHomeTextItem *sum = text(parts, QString::number(bars.sum), home_type::kDeptCardSumBoldPx,
                                  QFont::Bold, homepal::kInk);
        sum->setName(QStringLiteral("desk_home_trend_sum"));
        put(trendLayout, sum);
    }

    const QList<area::home::DeskCardItem> &items = card.items;
    // The all-clear line needs a number that is present and 0 as well as an empty item list. A
    // card without a number says nothing either way, and testing `hasN` first also keeps the
    // dereference valid.
    if (hasN && *card.n == 0 && items.isEmpty()) {
        QHBoxLayout *clearRow = hrow(6);
        put(layout, group(parts, clearRow));
        put(clearRow,
            parts.keep(khome::iconItem(QStringLiteral("check_circle"), 16, KRole::kSuccess)));
        KHomeTextItem *clear = text(parts, allClear, home_type::kDeptCardClearDemiBoldPx,
                                    QFont::DemiBold, KRole::kSuccess, 2);
        clear->setName(QStringLiteral("desk_home_all_clear"));
        put(clearRow, clear, 1);
    }
    for (const area::home::DeskCardItem &item : items) {
        auto *tap = cardTap(frame, QMargins(0, 6, 0, 6));
        KPaintedParts &own = tap->parts();
        QHBoxLayout *lineRow = hrow(8);
        tap->setContent(group(own, lineRow));
        QVBoxLayout *lines = vcol(1);
        put(lineRow, group(own, lines), 1);
        put(lines, text(own, item.t, home_type::kDeptCardBoldPx5, QFont::Bold, homepal::kInk));
        const QString &m = item.m;
        if (!m.isEmpty())
            put(lines, text(own, m, home_type::kDeptCardNormalPx, QFont::Normal, homepal::kMuted));
        const QString &tag = item.tag;
        if (!tag.isEmpty()) {
            const auto tone = khome::stateTone(item.tone, QStringLiteral("warn"));
            put(lineRow, own.keep(khome::pillItem(tag, tone.second, tone.first)));
        }
        tap->setObjectName(QStringLiteral("desk_home_kpc_item"));
        nameByTexts(tap);
        const QString url = item.url;
        connect(tap, &QAbstractButton::clicked, tap, [go, url] { go(url); });
        // The rule is put in before the tap, so each item is set off from whatever stands above
        // it, including the first one.
        put(layout, parts.keep(khome::ruleItem()));
        layout->addWidget(tap);
    }
    const QString &note = card.note;
    if (!note.isEmpty())
        put(layout,
            text(parts, note, home_type::kDeptCardNormalPx, QFont::Normal, homepal::kMuted, 3));
    // The grid gives all cards in a row the height of the tallest, and this keeps the contents of
    // a shorter card at the top.
    layout->addStretch(1);
    // Has to come last, because it collects the texts the card has kept so far. Texts inside the
    // taps are not among them; those taps carry names of their own.
    frame->announce(title);
    return frame;
}

void KDeskHome::company()
{
    // Needs `m_page.dept`, like `dept()`. The links come from the department part of the page, the
    // notice from the general notices.
    const area::home::DeskDept &companyMap = *m_page.dept;
    const area::home::DeskNotices &notices = m_page.notices;
    QVBoxLayout *panel = openPanel(m_column, QStringLiteral("desk_home_company"));
    panel->addWidget(new PanelHead(QStringLiteral("03 · ") + companyMap.companyKicker,
                                   companyMap.companyTitle, nullptr, panel->parentWidget()));
    QWidget *card = panel->parentWidget();
    QVBoxLayout *layout = nestedColumn(panel, 12, QMargins(16, 14, 16, 14));
    const QList<area::home::DeskLink> &links = companyMap.companyLinks;
    if (!links.isEmpty()) {
        auto *wrap = new QWidget(card);
        auto *flow = new KFlowLayout(wrap, 8, 8);
        for (const area::home::DeskLink &link : links) {
            const QString &key = link.key;
            // The box is built inside its tap area, so that it is styled once; it draws its
            // icon and label on the ground its style sheet gives it.
            auto *tap = new KTapArea(QMargins(), wrap);
            auto *content = new LinkBox(tap);
            content->setObjectName(QStringLiteral("desk_home_link_box"));
            content->setStyleSheet(
                QStringLiteral("QWidget#desk_home_link_box{border:1px solid " KCSS_BORDER_STRONG
                               ";border-radius:" KCSS_RADIUS_SMALL ";background:white;}"));
            QHBoxLayout *linkRow = khome::row(content, 6);
            linkRow->setContentsMargins(10, 6, 10, 6);
            KPaintedParts &parts = content->parts();
            put(linkRow, parts.keep(khome::iconItem(link.icon, 15, homepal::kSlate)));
            put(linkRow, text(parts, link.label, home_type::kCompanyDemiBoldPx, QFont::DemiBold,
                              homepal::kInk));
            tap->setAccessibleName(link.label);
            // A count of 0 still gets a badge, since only a missing value leaves it out. The badge
            // is a widget, so it is given the box as its parent before it joins the row.
            if (link.count) {
                QWidget *badge =
                    khome::pill(QString::number(*link.count), homepal::kLink, KRole::kAccentTint);
                badge->setParent(content);
                badge->setObjectName(QStringLiteral("desk_home_link_count"));
                linkRow->addWidget(badge);
            }
            tap->setContent(content);
            tap->setObjectName(QStringLiteral("desk_home_company_") + key);
            const QString url = link.url;
            // The calendar has a screen of its own, while the other links open as web pages. The
            // address is passed along in both cases.
            const QString route =
                key == u"calendar" ? QStringLiteral("calendar") : QStringLiteral("web");
            const Open open = m_open;
            connect(tap, &QAbstractButton::clicked, tap,
                    [open, route, url] { open(route, 0, url); });
            flow->addWidget(tap);
        }
        layout->addWidget(wrap);
    }
    const QList<area::home::DeskNotice> &items = notices.items;
    // Only the first notice is shown here, and a click opens the notification list and not the
    // notice itself.
    if (!items.isEmpty()) {
        auto *tap = noticeLine(items.first().title, home_type::kCompanyNormalPx,
                               QMargins(0, 4, 0, 4), card);
        tap->setObjectName(QStringLiteral("desk_home_latest_notice"));
        const Open open = m_open;
        connect(tap, &QAbstractButton::clicked, tap,
                [open] { open(QStringLiteral("notification"), 0, QString()); });
        layout->addWidget(tap);
    } else {
        layout->addWidget(
            label(notices.empty, home_type::kCompanyNormalPx, QFont::Normal, homepal::kFaint));
    }
}

void KDeskHome::notices()
{
    const area::home::DeskNotices &notices = m_page.notices;
    const Open open = m_open;
    QVBoxLayout *panel = openPanel(m_column, QStringLiteral("desk_home_notices"));
    QWidget *all = arrowLink(notices.allLabel, homepal::kLink,
                             [open] { open(QStringLiteral("notification"), 0, QString()); });
    all->setObjectName(QStringLiteral("desk_home_notices_all"));
    // The empty kicker gives a head with the title only and no number in front, unlike the other
    // panels.
    panel->addWidget(new PanelHead(QString(), notices.label, all, panel->parentWidget()));
    QWidget *card = panel->parentWidget();
    QVBoxLayout *layout = nestedColumn(panel, 2, QMargins(16, 10, 16, 12));
    const QList<area::home::DeskNotice> &items = notices.items;
    // Stops at `khome::kShownRows` without a "+n" line; the link in the panel's head leads to the
    // full list.
    for (qsizetype i = 0; i < items.size() && i < khome::kShownRows; ++i) {
        const area::home::DeskNotice &item = items.at(i);
        auto *tap = noticeLine(item.title, home_type::kNoticesNormalPx, QMargins(0, 5, 0, 5), card);
        tap->setObjectName(QStringLiteral("desk_home_notice"));
        const area::home::DeskTarget target = item.target;
        // Here a notice opens its own target by route and id, where the company panel leads to the
        // list.
        connect(tap, &QAbstractButton::clicked, tap,
                [open, target] { open(target.route, target.id, QString()); });
        layout->addWidget(tap);
    }
    if (items.isEmpty())
        layout->addWidget(
            label(notices.empty, home_type::kNoticesNormalPx, QFont::Normal, homepal::kFaint));
}

// Brings the shortcuts block in line with the hub. It runs once at the end of construction and
// again on each change the hub reports.
void KDeskHome::placeShortcuts()
{
    const bool wanted = KHub::instance().has(QStringLiteral("dadi"));
    // Nothing to do when the block is already there or already absent as wanted. Without this test
    // each change would add a second block, or lose the open state of the existing one.
    if (wanted == bool(m_shortcuts))
        return;
    if (!wanted) {
        // Deleting the widget also takes its item out of the column's layout, and the panel and
        // any loaded screen go with it as its children.
        delete m_shortcuts;
        return;
    }
    // Made in the column, its panel in it: a block moved in would be styled again.
    auto *host = new QWidget(m_column->parentWidget());
    QVBoxLayout *layout = khome::column(host);
    KPanelParams params;
    params.collapsed = true;
    params.title = S::t(QStringLiteral("home_shortcuts"));
    // The floor-module block is made (and loads) the first time the panel opens.
    auto *slot = new QWidget;
    slot->setObjectName(QStringLiteral("desk_home_shortcuts_slot"));
    (void)khome::column(slot); // the slot owns its layout
    params.child = slot;
    auto *block = new KPanel(std::move(params), host);
    // The handler reads the current state, flips it and sets it back on the panel. An unset state
    // counts as collapsed, so the first toggle opens.
    connect(block, &KPanel::toggled, block, [block, slot] {
        const bool open = block->collapsed().value_or(true);
        // On the first opening the slot's layout is empty and the screen is made. Closing leaves
        // it in place, so a second opening finds it there and does not load it again.
        if (open && slot->layout()->isEmpty())
            slot->layout()->addWidget(kMakeScreen(DadiHomeBlockArgs{}));
        block->setCollapsed(!open);
    });
    layout->addWidget(block);
    host->setObjectName(QStringLiteral("desk_home_shortcuts"));
    m_shortcuts = host;
    // Before the stretch at the end.
    m_column->insertWidget(m_column->count() - 1, host);
}

// ---- KDeskDeptGrid

KDeskDeptGrid::KDeskDeptGrid(QList<QWidget *> cards, QWidget *parent) : KPlacingWidget(parent)
{
    setObjectName(QStringLiteral("desk_home_dept_grid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height follows from the width, as fewer columns mean more rows. The flag tells the
    // surrounding layout to ask for the height at the width it is going to give.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (QWidget *card : std::as_const(cards))
        addCard(card);
}

void KDeskDeptGrid::addCard(QWidget *card)
{
    // A card made in the grid is left as it is; only one built elsewhere is moved.
    if (card->parentWidget() != this)
        card->setParent(this);
    m_cards.append(card);
    // One more card can change the height, so the surrounding layout has to ask again.
    updateGeometry();
    // Qt does not show a child by itself when it is added to a parent that is already visible.
    if (isVisible())
        card->show();
    // A grid its layout has not sized yet is placed once, when it gets its width: placing every
    // card again as each one comes would measure the first ones as many times as there are cards.
    if (isVisible() || testAttribute(Qt::WA_Resized))
        place(width(), true);
}

// Measures the rows for a given width and, with `apply`, also moves the cards. Measuring and
// placing share this code so that the reported height matches what is drawn. With two columns and
// card heights 100, 140 and 90, the rows are 140 and 90 high, the second starts at 150, and the
// result is 240.
int KDeskDeptGrid::place(int width, bool apply) const
{
    // Must be at least 1, since the loop below moves on by this amount.
    const int columns = khome::deptColumns(width);
    const int cardWidth = khome::deptCardWidth(width);
    int y = 0;
    for (qsizetype start = 0; start < m_cards.size(); start += columns) {
        int rowHeight = 0;
        for (qsizetype i = start; i < start + columns && i < m_cards.size(); ++i) {
            QWidget *card = m_cards.at(i);
            const int h = card->hasHeightForWidth() ? card->heightForWidth(cardWidth)
                                                    : card->sizeHint().height();
            // A card's minimum height counts too, so a row is never lower than one of its cards
            // allows.
            rowHeight = std::max({rowHeight, h, card->minimumHeight()});
        }
        if (apply) {
            // A second pass over the row, because its height is known only after all its cards
            // have been measured.
            for (qsizetype i = start; i < start + columns && i < m_cards.size(); ++i) {
                const int col = int(i - start);
                m_cards.at(i)->setGeometry(col * (cardWidth + 10), y, cardWidth, rowHeight);
            }
        }
        y += rowHeight + 10;
    }
    // Each row adds a gap of 10 below it, and the last one is taken off again. Without cards `y`
    // is 0 and the maximum keeps the result from becoming -10.
    return std::max(0, y - 10);
}

QSize KDeskDeptGrid::sizeHint() const
{
    // 900 is only a nominal width for a layout that asks before it has one to give; the height is
    // the one that belongs to it.
    return {900, heightForWidth(900)};
}

QSize KDeskDeptGrid::minimumSizeHint() const
{
    // No minimum height is claimed here, as the height needed depends on the width.
    return {200, 0};
}

// ---- KDeskDeptCard

KDeskDeptCard::KDeskDeptCard(QColor accent, QWidget *parent) : QWidget(parent), m_accent(accent)
{
    auto *layout = new QVBoxLayout(this);
    // The 3 on top leaves room for the accent bar that `paintDeskBox` draws across the upper edge,
    // so the contents keep 12 px from the bar as they do from the bottom.
    layout->setContentsMargins(14, 12 + 3, 14, 12);
    layout->setSpacing(0);
    KKitStyle::followTextScale(this, [layout] { kInvalidatePainted(layout); });
}

void KDeskDeptCard::setContent(QLayoutItem *content)
{
    layout()->addItem(content);
}

void KDeskDeptCard::announce(const QString &title)
{
    setAccessibleName(title);
    // The title is already the accessible name and is dropped only if it really comes first. With
    // the texts "Stock", "Stores" and "3 open" and the title "Stock", the description holds the
    // last two, one per line.
    QStringList rest = m_parts.texts();
    if (!rest.isEmpty() && rest.first() == title)
        rest.removeFirst();
    setAccessibleDescription(rest.join(QLatin1Char('\n')));
}

void KDeskDeptCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.save();
    // The left colour is invalid, so only the top bar is drawn. Save and restore keep the
    // antialiasing and pen of the box away from the parts.
    paintDeskBox(p, rect(), 10, QColor(), m_accent);
    p.restore();
    m_parts.paint(p);
}

// ---- KDeskTrendBars

KDeskTrendBars::KDeskTrendBars(QList<double> heights, QColor color)
    : m_heights(std::move(heights)), m_color(color)
{
    // The height is fixed while the width may grow from 40 up, so the bars fill whatever the trend
    // row leaves them.
    setFixedHeight(22);
    setMinimumSize(QSize(40, 22));
    setName(QStringLiteral("desk_home_trend"));
}

void KDeskTrendBars::paint(QPainter &p) const
{
    // Besides having nothing to draw, an empty list would make the bar width below a division by
    // zero.
    if (m_heights.isEmpty())
        return;
    const QRect box = geometry();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal gap = 3;
    const qreal count = qreal(m_heights.size());
    // The gaps are taken off first and the rest is shared out: seven bars in 88 px leave 88 - 18 =
    // 70, so 10 px each. The lower bound of 1 keeps the bars visible in a narrow box.
    const qreal barWidth = std::max<qreal>(1, (box.width() - gap * (count - 1)) / count);
    QColor faint = m_color;
    faint.setAlphaF(0.45);
    for (qsizetype i = 0; i < m_heights.size(); ++i) {
        // The values are fractions of the box height and the bars stand on its lower edge: 0.5 in
        // a box of 22 gives a bar 11 high that starts 11 below the top.
        const qreal h = box.height() * m_heights.at(i);
        const QRectF bar(box.x() + qreal(i) * (barWidth + gap), box.y() + box.height() - h,
                         barWidth, h);
        // The last value gets the full colour and the ones before it the faint one, so the end of
        // the series stands out.
        p.fillRect(bar, i == m_heights.size() - 1 ? m_color : faint);
    }
}
