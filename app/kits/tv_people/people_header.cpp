// The staff multi-board's header: board titles, key figures and their tiles, the notice bars,
// the presence avatar and the live worked-time cell.
#include "kits/tv_people/people_header.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/people_v2_view.h"
#include "ui/theme/palette_table.h"

#include <QPointer>

namespace people_header {

// At this width or below the header drops the subtitle and its tiles get smaller padding and a
// smaller minimum width.
constexpr qreal kCompactWidth = 1400;
// Frames must be wider than this before the stock board adds its two value figures. The limit is
// below kCompactWidth, so between the two the board shows its longest row of tiles in the
// narrowest style.
constexpr qreal kStockWideWidth = 1300;
constexpr qreal kTitleGap = 10;
constexpr qreal kTileGap = 6;
constexpr qreal kSideGap = 12;
constexpr qreal kIconGap = 6;
// The title's icon is sized from the title: a title of 40 gets a glyph of 34, and both grow
// together.
constexpr qreal kIconShare = 0.85;
constexpr qreal kKickerSize = 9.6;
constexpr qreal kSubtitleSize = 12.5;
constexpr qreal kNoticeGap = 6;
constexpr qreal kNoticeInnerGap = 10;
constexpr qreal kTileRadius = 11;
constexpr qreal kNoticeRadius = 11;
constexpr qreal kDot = 12;
constexpr qreal kDotRing = 2;

using people_style::header::kAmber;
using people_style::header::kBlue;
using people_style::header::kGreen;
using people_style::header::kIdleDot;
using people_style::header::kKicker;
using people_style::header::kNoAccent;
using people_style::header::kNoticeBorder;
using people_style::header::kNoticeFill;
using people_style::header::kNoticeInk;
using people_style::header::kRed;
using people_style::header::kSlate;
using people_style::header::kSubtitle;
using people_style::header::kTileBorder;
using people_style::header::kTileFill;
using people_style::header::kTileLabel;
using people_style::header::kTitleIcon;
using people_style::header::kUrgentBorder;
using people_style::header::kUrgentFill;
using people_style::header::kUrgentInk;
using people_style::header::kViolet;
using people_style::header::kWorked;

// This dash also works as a marker. opsKpis() puts it in place of a missing text and later
// compares against it to tell an unknown figure from a real one.
const QString kEmDash = QStringLiteral("\u2014");
const QString kEnDash = QStringLiteral("\u2013");

// Returning the item lets a text be created, named and added to a layout in one expression.
V2Text *named(V2Text *item, const char *name)
{
    item->setObjectName(QLatin1String(name));
    return item;
}

} // namespace people_header

namespace ph = people_header;

// ---- tables

QColor people_v2::kpiColor(const QString &tone)
{
    // Colour names, not states: a palette by name.
    static constexpr KPaletteRow<QRgb> kTones[] = {
        {u"green", ph::kGreen}, {u"amber", ph::kAmber},   {u"red", ph::kRed},
        {u"blue", ph::kBlue},   {u"violet", ph::kViolet},
    };
    // "slate" has no row of its own. It gets its colour through the fallback, as does any unknown
    // tone.
    return QColor::fromRgba(kPaletteOf(kTones, tone, ph::kSlate));
}

// While a work period is open, the minutes since it began are added to the base. With a base of
// 90, opened at second 1000 and asked at 1300, the result is 95 minutes. The division is done in
// double so that part minutes reach minText(). With no open period the ready-made text is shown,
// or "--" if that is empty.
QString people_v2::workedText(const StaffPerson &person, qint64 nowSec)
{
    if (person.workedOpenTs >= 1)
        return minText(person.workedBase + double(nowSec - person.workedOpenTs) / 60);
    return person.worked.isEmpty() ? QStringLiteral("--") : person.worked;
}

people_v2::BoardTitles PeopleV2View::titles() const
{
    // Each row ties a board kind to its text keys and icon. A new board needs a row here and a
    // branch in kpis(); without them it appears under the services title with the services
    // figures.
    struct Row {
        const char *kind;
        const char *title;
        const char *subtitle;
        char32_t icon;
        const char16_t *named;
    };
    static constexpr Row kRows[] = {
        {"tv_staff_v2", "st_title", "st_sub", 0xF0C0, nullptr},
        {"calendar_v2_tv", "cal_title", "cal_sub", 0xF073, nullptr},
        {"mural_v2_tv", "mu_title", "mu_sub", 0xF08D, nullptr},
        {"rudazo_v2_tv", "gb_title", "gb_sub", 0xF807, nullptr},
        {"time_tasking_v2_tv", "tt_title", "tt_sub", 0xF2F2, u"stopwatch"},
        {"tasks_flow_v2_tv", "tf_title", "tf_sub", 0xF0AE, u"list-check"},
        {"stock_flow_v2_tv", "sk_title", "sk_sub", 0xF468, u"boxes-stacked"},
    };
    // Any other kind is the services board.
    Row row{"", "sv_title", "sv_sub", 0xF362, nullptr};
    for (const Row &entry : kRows) {
        if (m_kind == QLatin1String(entry.kind))
            row = entry;
    }
    // The code point serves as the fallback. Rows with a name look the icon up by that name first
    // and keep the code point when the lookup finds nothing.
    VaduIcon icon{row.icon};
    if (row.named)
        icon = Fa::icon(row.named).value_or(icon);
    return {t(QLatin1String(row.title)), t(QLatin1String(row.subtitle)), icon};
}

QList<people_v2::KeyFigure> PeopleV2View::kpis(const VaduMetrics &m) const
{
    using namespace people_v2;
    const HeadPage &head = m_head;
    QList<KeyFigure> out;
    // The staff board takes its labels and values ready made from the page, in page order. Moving
    // an item therefore changes its colour, and from the seventh on all are slate.
    if (m_kind == QLatin1String("tv_staff_v2")) {
        // Tones by position among the map items; anything else in the list is skipped.
        static const QStringList tones{"blue", "green", "amber", "slate", "slate", "violet"};
        const QList<HeadFigure> &items = head.figureList;
        for (qsizetype i = 0; i < items.size(); ++i) {
            out.append({items[i].label, items[i].value,
                        i < tones.size() ? tones[i] : QStringLiteral("slate")});
        }
        return out;
    }
    // These three boards have figures that arrive as texts and are handled together. The return
    // here matters: falling through would give them the services figures.
    if (m_kind == QLatin1String("time_tasking_v2_tv") ||
        m_kind == QLatin1String("tasks_flow_v2_tv") || m_kind == QLatin1String("stock_flow_v2_tv"))
        return opsKpis(m);

    const auto label = [this](const char *key) { return this->label(QLatin1String(key)); };
    // A key the page does not hold reads as zero, so its tile shows "0" and the red tone used for
    // live and overdue stays off.
    const auto count = [&head](const char *key) {
        return head.figureCounts.value(QLatin1String(key));
    };
    const auto value = [&count](const char *key) { return QString::number(count(key)); };
    if (m_kind == QLatin1String("calendar_v2_tv")) {
        out.append({t(QStringLiteral("cal_k_today")), value("today"), QStringLiteral("green")});
        out.append({t(QStringLiteral("cal_k_live")), value("live"),
                    count("live") >= 1 ? QStringLiteral("red") : QStringLiteral("slate")});
        out.append({t(QStringLiteral("cal_k_week")), value("week"), QStringLiteral("blue")});
        out.append({t(QStringLiteral("cal_k_total")), value("total"), QStringLiteral("slate")});
        return out;
    }
    if (m_kind == QLatin1String("mural_v2_tv")) {
        // The mural's figures come from its own page data and not from the header's counts.
        out.append({t(QStringLiteral("mu_k_cards")), QString::number(mural().cards.size()),
                    QStringLiteral("violet")});
        out.append({t(QStringLiteral("mu_k_week")), mural().weekFrom + ph::kEnDash + mural().weekTo,
                    QStringLiteral("blue")});
        return out;
    }
    if (m_kind == QLatin1String("rudazo_v2_tv")) {
        // Each key names both the label and the count, so the pairs need to hold only the key and
        // its tone. Their order is the order of the tiles.
        for (const auto &[key, tone] :
             {std::pair{"total", "slate"}, std::pair{"pending", "slate"},
              std::pair{"reserved", "amber"}, std::pair{"checkout_open", "blue"},
              std::pair{"checkout_closed", "green"}})
            out.append({label(key), value(key), QLatin1String(tone)});
        return out;
    }
    // This is the default for all kinds not caught above. Overdue turns red from one item on and
    // is otherwise as quiet as the active figure.
    out.append({label("active"), value("active"), QStringLiteral("slate")});
    out.append({label("overdue"), value("overdue"),
                count("overdue") >= 1 ? QStringLiteral("red") : QStringLiteral("slate")});
    out.append({label("today"), value("today"), QStringLiteral("amber")});
    out.append({label("soon"), value("soon"), QStringLiteral("blue")});
    out.append({t(QStringLiteral("sv_k_waiting")), value("waiting"), QStringLiteral("violet")});
    return out;
}

QList<people_v2::KeyFigure> PeopleV2View::opsKpis(const VaduMetrics &m) const
{
    using namespace people_v2;
    const HeadPage &head = m_head;
    // The text goes through unchanged, and an empty or absent one becomes a dash, so that a figure
    // the server did not send is not mistaken for zero.
    const auto value = [&head](const char *key) {
        const QString text = head.figureTexts.value(QLatin1String(key));
        return text.isEmpty() ? ph::kEmDash : text;
    };
    const auto figure = [this, &value](const char *label, const char *key, const char *tone) {
        return KeyFigure{t(QLatin1String(label)), value(key), QLatin1String(tone)};
    };
    // A late figure is red unless there is nothing late or nothing known.
    const auto late = [this, &value](const char *label, const char *key) {
        const QString text = value(key);
        // The test is on the text, since these figures are not numbers here. Only exactly "0" and
        // the dash count as nothing late; "3" or any other wording is red.
        const bool none = text == QLatin1String("0") || text == ph::kEmDash;
        return KeyFigure{t(QLatin1String(label)), text,
                         none ? QStringLiteral("slate") : QStringLiteral("red")};
    };
    QList<KeyFigure> out;
    if (m_kind == QLatin1String("time_tasking_v2_tv")) {
        // The tone of the coverage figure is decided by the server. Only green and amber are
        // accepted, and everything else, including a missing tone, falls to red.
        const QString coverage = head.figureTexts.value(QStringLiteral("coverage_tone"));
        const QString coverageTone =
            coverage == QLatin1String("green") || coverage == QLatin1String("amber")
                ? coverage
                : QStringLiteral("red");
        out << figure("tt_k_present", "present", "slate") << figure("tt_k_doing", "doing", "green")
            << figure("tt_k_idle", "idle", "amber") << late("tt_k_over", "over")
            << figure("tt_k_exec", "exec", "violet")
            << KeyFigure{t(QStringLiteral("tt_k_cov")), value("coverage"), coverageTone}
            << figure("tt_k_gap", "gap", "red");
        return out;
    }
    if (m_kind == QLatin1String("tasks_flow_v2_tv")) {
        out << figure("tf_k_open", "open", "slate") << figure("tf_k_in", "in", "amber")
            << figure("tf_k_out", "out", "green") << figure("tf_k_doing", "doing", "blue")
            << late("tf_k_late", "late") << figure("tf_k_today", "today", "amber")
            << figure("tf_k_high", "high", "violet");
        return out;
    }
    // What remains is the stock board, because kpis() passes just three kinds to this method. Its
    // low and zero figures are numbers from the stock page, formatted for the language, while the
    // others are header texts.
    out << figure("sk_k_in", "in", "green") << figure("sk_k_out", "out", "blue")
        << KeyFigure{t(QStringLiteral("sk_k_low")), numText(stockFlow().kpiLow, lang()),
                     QStringLiteral("amber")}
        << KeyFigure{t(QStringLiteral("sk_k_zero")), numText(stockFlow().kpiZero, lang()),
                     QStringLiteral("red")}
        << figure("sk_k_purch", "purchases", "violet") << late("sk_k_late", "late");
    // The values in and out only when the server sends them and the frame has room.
    if (head.hasValueIn && m.w > ph::kStockWideWidth)
        out << figure("sk_k_val_in", "val_in", "green")
            << figure("sk_k_val_out", "val_out", "blue");
    return out;
}

// ---- header

V2Item *PeopleV2View::kpiTile(const VaduMetrics &m, const people_v2::KeyFigure &figure,
                              bool compact) const
{
    // The stock board has up to eight figures, so on compact frames it gets smaller type, closer
    // label letters and no minimum width.
    const bool tight = compact && m_kind == QLatin1String("stock_flow_v2_tv");
    V2TextStyle valueStyle = people_v2::style(tight ? VaduMetrics::clamp(16, m.vw(1.5), 25.6)
                                                    : VaduMetrics::clamp(18.4, m.vw(1.75), 32),
                                              people_v2::kpiColor(figure.tone), 900, true);
    valueStyle.lineHeight = 1.05;
    V2TextStyle labelStyle = people_v2::style(tight ? 9 : VaduMetrics::clamp(9, m.vw(0.58), 12),
                                              QColor::fromRgba(ph::kTileLabel), 800);
    if (tight)
        labelStyle.letterSpacing = -0.09;
    auto *column = new V2Column;
    column->stretch = false;
    column->alignment = Qt::AlignHCenter;
    column->add(ph::named(new V2Text(figure.value, valueStyle), "tv-pv2-kpi-value"));
    column->add(ph::named(new V2Text(figure.label, labelStyle), "tv-pv2-kpi-label"), 1);
    auto *tile = new V2Box;
    tile->fill = QColor::fromRgba(ph::kTileFill);
    tile->border = QColor::fromRgba(ph::kTileBorder);
    tile->borderWidth = 1;
    tile->radius = ph::kTileRadius;
    tile->padding = compact ? QMarginsF(7, 2, 7, 2) : QMarginsF(10, 3, 10, 3);
    // The minimum keeps tiles with short values from looking ragged next to each other. It is 56
    // on compact frames and between 64 and 104 on wide ones, growing with the frame; a tile with
    // longer text still becomes wider.
    const qreal least = tight ? 0 : compact ? 56 : VaduMetrics::clamp(64, m.vw(5), 104);
    tile->minSize = {least, 0};
    tile->setChild(column);
    tile->setObjectName(QStringLiteral("tv-pv2-kpi"));
    return tile;
}

V2Item *PeopleV2View::hero(const VaduMetrics &m)
{
    // This is decided once and handed to the tiles, so the title column and the figures switch
    // style at the same width.
    const bool compact = m.w <= ph::kCompactWidth;
    const people_v2::BoardTitles board = titles();

    // The title column: kicker, icon and title, and the subtitle on wide frames.
    V2TextStyle kickerStyle = people_v2::style(ph::kKickerSize, QColor::fromRgba(ph::kKicker), 800);
    kickerStyle.letterSpacing = 1.2;
    const qreal titleSize = m.h1();
    V2TextStyle titleStyle = people_v2::style(titleSize, Qt::white, 800);
    titleStyle.lineHeight = 1.1;
    auto *titleRow = new V2Strip;
    auto *icon =
        new V2Glyph(board.icon, ph::kIconShare * titleSize, QColor::fromRgba(ph::kTitleIcon));
    icon->setObjectName(QStringLiteral("tv-pv2-title-icon"));
    titleRow->add(icon);
    V2Text *title = ph::named(new V2Text(board.title, titleStyle), "tv-pv2-title");
    title->flex = 1;
    titleRow->add(title, ph::kIconGap);
    auto *column = new V2Column;
    column->add(
        ph::named(new V2Text(t(QStringLiteral("kicker")) + QStringLiteral(" · v2"), kickerStyle),
                  "tv-pv2-kicker"));
    column->add(titleRow);
    if (!compact && !board.subtitle.isEmpty()) {
        column->add(ph::named(
            new V2Text(board.subtitle,
                       people_v2::style(ph::kSubtitleSize, QColor::fromRgba(ph::kSubtitle), 700)),
            "tv-pv2-subtitle"));
    }
    // The title column absorbs the spare width, which pushes tiles and buttons to the right edge.
    column->flex = 1;

    auto *tiles = new V2Strip;
    tiles->setObjectName(QStringLiteral("tv-pv2-kpis"));
    // The gap precedes each tile but the first, so the strip begins without an empty margin.
    for (const people_v2::KeyFigure &figure : kpis(m))
        tiles->add(kpiTile(m, figure, compact), tiles->items().isEmpty() ? 0 : ph::kTileGap);

    // The buttons' handlers can outlive the view, so they hold a guarded pointer and test it
    // before use. The theme callback is optional and is tested as well.
    QPointer<PeopleV2View> self(this);
    V2Item *theme = heroBtn(VaduIcon{0xF042}, t(QStringLiteral("theme")), [self] {
        if (self && self->m_onToggleTheme)
            self->m_onToggleTheme();
    });
    theme->setObjectName(QStringLiteral("tv-pv2-theme"));
    V2Item *pause =
        heroBtn(m_paused ? VaduIcon{0xF04B} : VaduIcon{0xF04C},
                t(m_paused ? QStringLiteral("resume") : QStringLiteral("pause")), [self] {
                    if (self)
                        self->togglePause();
                });
    pause->setObjectName(QStringLiteral("tv-pv2-pause"));

    QList<V2Item *> items = heroLead();
    items << column << v2Gap(ph::kTitleGap) << tiles << v2Gap(ph::kSideGap);
    items << heroSide(m, {theme, pause});
    // The cast is unchecked, so heroBox() has to go on returning a V2Box. The gradient is set
    // afterwards because it depends on the palette in use, light or dark.
    auto *box = static_cast<V2Box *>(heroBox(m, items));
    const PeoplePalette &c = this->c();
    box->gradient = V2Box::Gradient{c.heroFrom, c.heroTo, QPointF(-1, -0.4), QPointF(1, 0.4)};
    box->setObjectName(QStringLiteral("tv-pv2-hero"));
    return box;
}

// ---- notices

V2Item *PeopleV2View::notices(const VaduMetrics &m, const QList<people_v2::HeadNotice> &list) const
{
    // One text size sets the whole bar; the icon is 2 px larger. An empty list gives a column
    // without bars, which still carries its object name.
    const qreal s = m.fsS();
    auto *column = new V2Column;
    column->setObjectName(QStringLiteral("tv-pv2-notices"));
    for (const people_v2::HeadNotice &notice : list) {
        // Only the exact type "urgent" is urgent; everything else reads as maintenance.
        const bool urgent = notice.type == QLatin1String("urgent");
        const QColor ink = QColor::fromRgba(urgent ? ph::kUrgentInk : ph::kNoticeInk);
        auto *row = new V2Strip;
        auto *icon = new V2Glyph(urgent ? VaduIcon{0xF071} : VaduIcon{0xF7D9}, s + 2, ink);
        icon->setObjectName(QStringLiteral("tv-pv2-notice-icon"));
        row->add(icon);
        row->add(ph::named(new V2Text(
                               t(urgent ? QStringLiteral("urgent") : QStringLiteral("maintenance")),
                               people_v2::style(s, ink, 900)),
                           "tv-pv2-notice-kind"),
                 ph::kNoticeInnerGap);
        V2Text *message = ph::named(new V2Text(notice.message, people_v2::style(s, ink, 800)),
                                    "tv-pv2-notice-text");
        // The message takes the width left by icon and kind, and the row in turn fills the bar, so
        // the bars are equally wide however short their texts are.
        message->flex = 1;
        row->add(message, ph::kNoticeInnerGap);
        row->flex = 1;
        auto *bar = new V2Box;
        bar->fill = QColor::fromRgba(urgent ? ph::kUrgentFill : ph::kNoticeFill);
        bar->border = QColor::fromRgba(urgent ? ph::kUrgentBorder : ph::kNoticeBorder);
        bar->borderWidth = 1;
        bar->radius = ph::kNoticeRadius;
        bar->padding = QMarginsF(14, 7, 14, 7);
        bar->centre = false;
        bar->setChild(row);
        bar->setObjectName(QStringLiteral("tv-pv2-notice"));
        column->add(bar, column->items().isEmpty() ? 0 : ph::kNoticeGap);
    }
    return column;
}

// ---- presence and worked time

V2Item *PeopleBlocks::avDot(const VaduMetrics &m, const people_v2::StaffPerson &person)
{
    const qreal a = m.av();
    auto *box = new V2Item;
    box->setObjectName(QStringLiteral("tv-pv2-avdot"));
    // The box is slightly larger than the avatar size to hold the ring. With an avatar size of 40
    // it is 44 by 42, and the dot's position below is measured from these edges.
    box->resize({a + 4, a + 2});
    V2Item *avatar = av(m, people_v2::staffFace(person));
    avatar->setParentItem(box);
    // The avatar's 1-px outer ring lies outside its circle: the circle itself sits at (0, 1).
    avatar->setPos(-1, 0);
    const QString &dot = person.dot;
    // An empty presence value means no dot at all. "idle" has a fixed colour, and all other values
    // take the person's accent, with kNoAccent as the replacement.
    if (!dot.isEmpty()) {
        auto *mark = new V2Box(box);
        mark->fill = dot == QLatin1String("idle")
                         ? QColor::fromRgba(ph::kIdleDot)
                         : vaduHex(person.accent, QColor::fromRgba(ph::kNoAccent));
        // A border in the colour of the surface sets the dot off from the picture beneath it.
        mark->border = m_view.c().surface;
        mark->borderWidth = ph::kDotRing;
        mark->radius = ph::kDot / 2;
        mark->minSize = {ph::kDot, ph::kDot};
        mark->fit();
        mark->resize({ph::kDot, ph::kDot});
        // The dot reaches 1 px past the box to the right and below. In a box of 44 by 42 it starts
        // at 33, 31 and ends at 45, 43.
        mark->setPos(box->size().width() - ph::kDot + 1, box->size().height() - ph::kDot + 1);
        mark->setObjectName(QStringLiteral("tv-pv2-presence"));
    }
    return box;
}

V2Item *PeopleBlocks::worked(const VaduMetrics &m, const people_v2::StaffPerson &person)
{
    // The cell keeps time by itself, so a table row holding it need not be rebuilt for the minutes
    // to advance.
    return new PeopleWorkedCell(m_view, person,
                                people_v2::style(m.fs(), QColor::fromRgba(ph::kWorked), 900));
}

PeopleWorkedCell::PeopleWorkedCell(PeopleV2View &view, people_v2::StaffPerson person,
                                   V2TextStyle style)
    : m_view(view), m_person(std::move(person)), m_style(style)
{
    setObjectName(QStringLiteral("tv-pv2-worked"));
    setRepaintsItself();
    // The first call creates the line and gives the cell its natural size, so a layout can measure
    // it at once. The connection names this cell as context, so Qt drops it when the cell is
    // destroyed and no pulse reaches a dead item.
    remake();
    QObject::connect(&view, &PeopleV2View::pulsed, this, [this] {
        remake();
        update();
    });
}

QString PeopleWorkedCell::text() const
{
    return m_line ? m_line->text() : QString();
}

qreal PeopleWorkedCell::naturalWidth() const
{
    // A column that measures its cells gets the width of the text itself, not the width the cell
    // was last given.
    return m_line ? m_line->naturalWidth() : 0;
}

void PeopleWorkedCell::resize(QSizeF size)
{
    setSize(size);
    if (m_line) {
        // The line spans the full width and centres its text there, while its height stays natural
        // and is centred by position: 20 px in a cell of 40 sits at y 10. In a cell that is too
        // low it starts at 0 rather than above the top.
        m_line->resize({size.width(), m_line->size().height()});
        m_line->setPos(0, std::max<qreal>(0, (size.height() - m_line->size().height()) / 2));
    }
}

void PeopleWorkedCell::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Nothing is drawn here, since the child line paints the text. The method only counts how
    // often the cell was painted.
    ++m_paints;
}

void PeopleWorkedCell::remake()
{
    // The time comes from the view's clock, so all cells refreshed by the same pulse work from one
    // source.
    const QString now = people_v2::workedText(m_person, m_view.nowSec());
    if (m_line) {
        // The same line takes the new text (see the staff blocks' pulse texts).
        m_line->setSpans({V2Span{now, {}, {}, {}}});
    } else {
        m_line = new V2Text(now, m_style, this);
        m_line->setObjectName(QStringLiteral("tv-pv2-worked-line"));
        m_line->setAlignment(Qt::AlignHCenter);
    }
    // A cell that already has a width keeps it, and the new text is only placed again within it.
    // Otherwise the column would shift whenever the text got longer or shorter. The other branch
    // serves the first call, before any layout has set a size.
    if (size().width() > 0) {
        resize(size());
    } else {
        m_line->resize({m_line->naturalWidth(), m_line->size().height()});
        setSize(m_line->size());
    }
}
