/*
 * Builds a scrolling dashboard page out of one held page model: hero, KPI tiles, two bar panels, a
 * payee table and a foot of links. render() rebuilds the whole content and keeps pointers to the
 * parts that depend on width. relayout() then sets padding, tile widths and the direction of the
 * panel pair, both after a render and on each resize of the screen. The painted widgets measure
 * and draw with the same fonts and numbers, so a size changed in one place has to be changed in
 * its partner too.
 */
#include "screens/organisation/director_finance_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/organisation_page.h"
#include "screens/organisation/organisation_palette.h"
#include "screens/organisation/organisation_type.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_row.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace director {

// The limit is exclusive: a width of 640 still gets 10, and 641 gets 18.
int padding(int width)
{
    return width > 640 ? 18 : 10;
}

// Four tiles have three gaps of 8 between them, two tiles have one. A width of 1000 gives (1000 -
// 24) / 4 = 244, and 400 gives (400 - 8) / 2 = 196. Widths below the gaps would turn negative and
// are held at 0. placeTiles() uses the same limit and gaps, so the two belong together.
double tileWidth(double width)
{
    return std::max(0.0, width >= 640 ? (width - 24) / 4 : (width - 8) / 2);
}

// Drops the first '#' and reads the remaining six characters as hex, so "#1A2B3C" becomes an
// opaque 1A2B3C. Text of another length, such as "#fff", never reaches the conversion, leaves `ok`
// false and ends as the blue fallback.
QColor tileColor(const QString &text)
{
    QString hex = text;
    const qsizetype hash = hex.indexOf(u'#');
    if (hash >= 0)
        hex.remove(hash, 1);
    bool ok = false;
    const uint rgb = hex.size() == 6 ? hex.toUInt(&ok, 16) : 0;
    // The number parser accepts a leading sign, so a text like "+12345" has six characters and
    // converts without error; the sign has to be refused separately.
    if (!ok || hex.startsWith(u'+') || hex.startsWith(u'-'))
        return orgpal::kDirBlue;
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// The class text has to match a table entry exactly, and the entry counts only if its name is a
// known Material icon. Otherwise the loop runs on and the general lookup gets the unchanged class
// text.
QIcon icon(const QString &classes, const QColor &color)
{
    // The dashboards' own icons for the classes they send, before the general table.
    static const QList<std::pair<QString, QString>> kTable{
        {QStringLiteral("fas fa-arrow-left"), QStringLiteral("arrow_back")},
        {QStringLiteral("fas fa-yen-sign"), QStringLiteral("currency_yen")},
        {QStringLiteral("fas fa-money-bill-wave"), QStringLiteral("payments")},
        {QStringLiteral("fas fa-truck-fast"), QStringLiteral("local_shipping")},
        {QStringLiteral("fas fa-building-columns"), QStringLiteral("account_balance")},
        {QStringLiteral("fas fa-money-bill-trend-up"), QStringLiteral("trending_up")},
        {QStringLiteral("fas fa-cart-shopping"), QStringLiteral("shopping_cart")},
    };
    for (const auto &[text, name] : kTable) {
        if (classes == text && KIcons::isMaterial(name))
            return KIcons::named(name, color);
    }
    return KIcons::of(classes, color);
}

// Appends the links, a space of `gap` and the disclaimer to `column`. Object names grow from
// `key`: "dfin" gives "dfin_links", "dfin_link_0" and "dfin_disclaimer". With no links, the empty
// box and the gap are still added. The pixel ratio is a parameter because a free function has no
// widget of its own to ask.
void addFoot(QVBoxLayout *column, const QString &key, const QList<DirectorLinkItem> &links,
             bool greyBorder, int gap, const QString &disclaimer, qreal pixelRatio)
{
    auto *linkBox = new QWidget;
    linkBox->setObjectName(key + QStringLiteral("_links"));
    auto *linkFlow = new KFlowLayout(linkBox, 8, 8);
    linkFlow->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < links.size(); ++i) {
        auto *link = new DirectorLink(links[i], linkBox);
        link->setObjectName(key + QStringLiteral("_link_%1").arg(i));
        if (greyBorder)
            link->setGreyBorder(true);
        linkFlow->addWidget(link);
    }
    column->addWidget(linkBox);
    column->addSpacing(gap);

    auto *note = new QWidget;
    note->setObjectName(key + QStringLiteral("_disclaimer"));
    auto *noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(6);
    auto *info = new QLabel;
    info->setPixmap(KIcons::pixmap(QStringLiteral("info"), 14, orgpal::kMuted, pixelRatio));
    // Top alignment keeps the icon beside the first line when the disclaimer wraps; the text takes
    // the remaining width through its stretch of 1.
    noteRow->addWidget(info, 0, Qt::AlignTop);
    noteRow->addWidget(
        kKitText(disclaimer, organisation_type::kAddFootNormalPx, QFont::Normal, orgpal::kMuted),
        1);
    column->addWidget(note);
}

} // namespace director

namespace {

/// The dashboards' card look: white, radius 8, the thin line.
void paintCardLook(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(orgpal::kDirCardLine, 1));
    p.setBrush(KRole::kSurface);
    // A pen one pixel wide is centred on its path, so the half-pixel inset makes the line fill
    // whole pixels and keeps it inside the widget.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

/// A grey band with the card's rounded top.
class HeadBand final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Only the top corners may be round. The rounded shape reaches 8 below the band and is then
    // cut at the band's lower edge: in a band 50 high it ends at 58, its lower curves start at 51,
    // and the cut at 50 leaves a straight bottom. The inset of 1 leaves the card's border visible,
    // and radius 7 fits inside the card's 8.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, 0);
        path.addRoundedRect(r.adjusted(0, 0, 0, 8), 7, 7);
        QPainterPath clip;
        clip.addRect(r);
        p.fillPath(path.intersected(clip), orgpal::kDirHead);
        p.setPen(QPen(orgpal::kDirCardLine, 1));
        p.drawLine(QPointF(r.left(), r.bottom() + 0.5), QPointF(r.right(), r.bottom() + 0.5));
    }
};

// Fixed width of the label column; longer labels wrap and make their row taller. With the 8 after
// it, each track starts at x = 70.
constexpr int kLabelColumn = 62;
constexpr int kRowGap = 10;

// place() measures with this font and paintEvent() draws with it; using another font in either
// would make wrapped labels overflow their rows.
QFont barLabelFont()
{
    return KKitStyle::font(organisation_type::kBarLabelFontPx, QFont::Bold);
}
QFont figureFont()
{
    return KKitStyle::font(organisation_type::kFigureFontPx, QFont::ExtraBold);
}

} // namespace

// ---- card

void DirectorCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintCardLook(p, rect());
}

// ---- tile

namespace director_tile {

// Describes a tile as data for KKpiTile. The height is computed from font metrics here, so a
// change of text scale needs a newly built stack, not just a repaint.
KKpiStack stack(const DirectorFigure &item, int width)
{
    const QColor tone = director::tileColor(item.color);
    const QFont labelFont = KKitStyle::font(organisation_type::kDirectorTileLabelPx);
    const int labelHeight = QFontMetrics(labelFont).lineSpacing();
    // Reserves one value line and two label lines even for a short label, so tiles with one-line
    // and two-line labels come out equally high.
    const int text =
        QFontMetrics(KKitStyle::font(organisation_type::kDirectorTileTextPx, QFont::ExtraBold))
            .height() +
        2 * QFontMetrics(KKitStyle::font(organisation_type::kDirectorTileHeightPx)).lineSpacing();
    KKpiStack stack;
    stack.ground = KRole::kSurface;
    stack.line = orgpal::kDirCardLine;
    stack.radius = 8;
    stack.pad = 10;
    stack.minInner = 10;
    stack.badge = KKpiBadge{.icon = director::icon(item.icon, tone),
                            .iconColor = tone,
                            .iconInset = 10,
                            .left = 12,
                            .size = 40,
                            .radius = 8,
                            .fill = KKitStyle::withAlpha(tone, 0.12),
                            .line = KKitStyle::withAlpha(tone, 0.3),
                            .gap = 10};
    stack.lines = {
        {.text = item.value,
         .font = KKitStyle::font(organisation_type::kDirectorTilePx, QFont::ExtraBold),
         .color = orgpal::kInk,
         .height = QFontMetrics(KKitStyle::font(organisation_type::kDirectorTileValueHeightPx,
                                                QFont::ExtraBold))
                       .height(),
         .whole = true,
         .fitMinPx = 7},
        {.text = item.label,
         .font = labelFont,
         .color = orgpal::kMuted,
         .height = labelHeight,
         .maxLines = 2},
    };
    // The text block competes with the 40 high badge, and 24 is added around the taller one: text
    // of 50 gives 74, text of 30 gives 64.
    stack.size = {width, std::max(40, text) + 24};
    stack.minimum = {40, 0};
    stack.policy = QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return stack;
}

} // namespace director_tile

KKpiTile *director::tile(const DirectorFigure &item, QWidget *parent, int width)
{
    auto *made = new KKpiTile(director_tile::stack(item, width), parent);
    // Rebuilds the stack on a text scale change, since its heights depend on the fonts. The width
    // comes from the stack the tile has at that moment, not from the `width` argument, because
    // placeTiles() may have set another one since. `item` is captured by copy, so the tile does
    // not depend on the page model staying alive.
    KKitStyle::followTextScale(made, [made, item] {
        made->setStack(director_tile::stack(item, made->stack()->size.width()));
    });
    return made;
}

// Adds up the badge's left edge, size and gap (12 + 40 + 10), the wider of the two texts and 14 on
// the right. Text is capped at 320: a text of 100 gives 176, one of 400 gives 396. The first three
// numbers repeat those of the badge in stack() and must follow them.
int director::tileNaturalWidth(const DirectorFigure &item)
{
    const int text =
        std::max(QFontMetrics(KKitStyle::font(organisation_type::kNaturalWidthPx, QFont::ExtraBold))
                     .horizontalAdvance(item.value),
                 QFontMetrics(KKitStyle::font(organisation_type::kNaturalWidthPx2))
                     .horizontalAdvance(item.label));
    return 12 + 40 + 10 + std::min(text, 320) + 14;
}

// Reads the tone back from the badge icon; a tile without a stack or badge yields an invalid
// QColor, so callers have to expect one.
QColor director::tileTone(const KKpiTile *tile)
{
    return tile->stack() && tile->stack()->badge ? tile->stack()->badge->iconColor : QColor();
}

// ---- bars

DirectorBars::DirectorBars(const QList<DirectorBar> &bars, orgpal::BarGradient fill,
                           QWidget *parent)
    : QWidget(parent), m_fill(fill)
{
    // Value and count are joined once into a single figure text, which is what place() measures
    // and paintEvent() shortens.
    for (const DirectorBar &bar : bars)
        m_bars.append({bar.label, bar.value + QStringLiteral(" · ") + bar.count, bar.fraction});
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    KKitStyle::followTextScale(this);
}

// Computes the geometry that painting, the rect getters and the height all share. At width 300
// with a widest figure of 90, the track starts at 70 and is 300 - 70 - 8 - 90 = 132 wide, and the
// figures start at 210. At width 100 the figures are cut to 50 and the track shrinks to 0 instead
// of going negative.
QList<DirectorBars::Placed> DirectorBars::place(int width) const
{
    QList<Placed> placed;
    const QFontMetrics labels(barLabelFont());
    const QFontMetrics figures(figureFont());
    // One figure column for all rows, so that the tracks line up.
    int widest = 0;
    for (const Row &row : m_bars)
        widest = std::max(widest, figures.horizontalAdvance(row.figure) + 2);
    // Figures may take at most half the width, so a long one cannot push the track out completely
    // on a wide enough widget; paintEvent() elides what no longer fits.
    const int figureWidth = std::min(widest, std::max(0, width / 2));
    int y = 0;
    for (const Row &row : m_bars) {
        // The 10000 is just a height large enough not to limit the wrapped text while it is
        // measured.
        const QRect labelBox =
            labels.boundingRect(QRect(0, 0, kLabelColumn, 10000), Qt::TextWordWrap, row.label);
        const int h = std::max({labelBox.height(), figures.height(), 12});
        Placed one;
        one.label = QRect(0, y, kLabelColumn, h);
        const int trackLeft = kLabelColumn + 8;
        const int trackWidth = std::max(0, width - trackLeft - 8 - figureWidth);
        // Centres the 9 high track in its row: a row of 20 puts it 5.5 below the row's top.
        one.track = QRectF(trackLeft, y + (h - 9) / 2.0, trackWidth, 9);
        one.figure = QRect(width - figureWidth, y, figureWidth, h);
        placed.append(one);
        y += h + kRowGap;
    }
    return placed;
}

QRectF DirectorBars::trackRect(qsizetype index) const
{
    const QList<Placed> placed = place(width());
    return index >= 0 && index < placed.size() ? placed[index].track : QRectF();
}

// The fraction scales the track width: 0.25 of a 132 wide track is 33. It is not clamped here;
// paintEvent() cuts the fill to the track's shape.
QRectF DirectorBars::fillRect(qsizetype index) const
{
    QRectF track = trackRect(index);
    // A null track means the index was out of range, so this check also guards the access to
    // m_bars below.
    if (track.isNull())
        return {};
    track.setWidth(track.width() * m_bars[index].fraction);
    return track;
}

// QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1. Two rows of 20
// end at 30 + 20 = 50; the gap after the last row is not counted.
int DirectorBars::heightForWidth(int width) const
{
    const QList<Placed> placed = place(width);
    return placed.isEmpty() ? 0 : placed.last().label.bottom() + 1;
}

QSize DirectorBars::sizeHint() const
{
    return {300, heightForWidth(300)};
}

void DirectorBars::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<Placed> placed = place(width());
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const Placed &at = placed[i];
        p.setFont(barLabelFont());
        p.setPen(orgpal::kInk);
        p.drawText(at.label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_bars[i].label);
        p.setPen(Qt::NoPen);
        p.setBrush(orgpal::kDirTrack);
        p.drawRoundedRect(at.track, 6, 6);
        const QRectF fill = fillRect(i);
        if (fill.width() > 0) {
            // The gradient spans the whole track, not the fill, so a bar at a quarter shows only
            // the first quarter of the colour run and equal positions have equal colours in all
            // rows.
            QLinearGradient gradient(at.track.topLeft(), at.track.topRight());
            gradient.setColorAt(0, m_fill.from);
            gradient.setColorAt(1, m_fill.to);
            QPainterPath trackPath;
            trackPath.addRoundedRect(at.track, 6, 6);
            QPainterPath fillPath;
            fillPath.addRect(fill);
            // Intersecting with the track keeps the round left end even for a very short fill,
            // gives a straight right edge and drops anything beyond the track.
            p.fillPath(trackPath.intersected(fillPath), gradient);
        }
        p.setFont(figureFont());
        p.setPen(orgpal::kInk);
        p.drawText(at.figure, Qt::AlignRight | Qt::AlignVCenter,
                   QFontMetrics(figureFont())
                       .elidedText(m_bars[i].figure, Qt::ElideRight, at.figure.width()));
    }
}

// ---- payees

DirectorPayees::DirectorPayees(QStringList headings, const QList<DirectorPayee> &rows,
                               QWidget *parent)
    : QWidget(parent), m_headings(std::move(headings))
{
    // Pads or cuts the headings to exactly three, because the painting code reads indexes 0 to 2
    // without checking the size.
    while (m_headings.size() < 3)
        m_headings.append(QString());
    m_headings = m_headings.mid(0, 3);
    for (const DirectorPayee &row : rows)
        m_rows.append({row.name, row.count, row.value});
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

// One line per row plus one for the headings: four rows at a line height of 30 give 150.
// paintEvent() computes the same line height, and the two must stay equal or the last rows are cut
// off.
QSize DirectorPayees::sizeHint() const
{
    const int line =
        QFontMetrics(KKitStyle::font(organisation_type::kDirectorPayeesLinePx)).height() + 14;
    return {300, line * int(m_rows.size() + 1)};
}

// The full height is also the minimum, so a layout may narrow the table but not hide rows.
QSize DirectorPayees::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

void DirectorPayees::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int line =
        QFontMetrics(KKitStyle::font(organisation_type::kDirectorPayeesLinePx)).height() + 14;
    const int w = width();
    // Columns start at 0, 50 and 70 percent of the width. At 300 they begin at 0, 150 and 210, and
    // the boxes are inset so that neighbouring texts keep a gap.
    const int c1 = w * 5 / 10;
    const int c2 = w * 7 / 10;
    // Draws one line of three cells, for headings and rows alike: the first cell left-aligned, the
    // others right-aligned, each elided to its own box.
    const auto cells = [&](int y, const QStringList &texts, const QList<QFont> &fonts,
                           const QColor &ink) {
        const QList<QRect> boxes{QRect(8, y, c1 - 12, line), QRect(c1, y, c2 - c1 - 4, line),
                                 QRect(c2, y, w - c2 - 8, line)};
        for (int i = 0; i < 3; ++i) {
            p.setFont(fonts[i]);
            p.setPen(ink);
            const QString shown =
                QFontMetrics(fonts[i]).elidedText(texts[i], Qt::ElideRight, boxes[i].width());
            p.drawText(boxes[i], (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       shown);
        }
    };
    p.fillRect(QRect(0, 0, w, line), orgpal::kDirHead);
    const QFont head = KKitStyle::font(organisation_type::kDirectorPayeesHeadPx, QFont::Bold);
    cells(0, m_headings, {head, head, head}, orgpal::kMuted);
    int y = line;
    const QList<QFont> fonts{
        KKitStyle::font(organisation_type::kDirectorPayeesFontsPx, QFont::Bold),
        KKitStyle::font(organisation_type::kDirectorPayeesPx),
        KKitStyle::font(organisation_type::kDirectorPayeesPx, QFont::ExtraBold)};
    for (const QStringList &row : m_rows) {
        cells(y, row, fonts, orgpal::kInk);
        y += line;
        // The separator takes the last pixel of the row just drawn, so it adds nothing to the
        // height that sizeHint() promises.
        p.fillRect(QRect(0, y - 1, w, 1), orgpal::kDirCardLine);
    }
}

// ---- link

DirectorLink::DirectorLink(DirectorLinkItem link, QWidget *parent)
    : KTappable(parent), m_link(std::move(link))
{
    m_icon = director::icon(m_link.icon, orgpal::kDirBlue);
    m_label = m_link.label;
    m_web = m_link.opensWeb;
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reads the target from m_link at click time; with `this` as context, the connection ends
    // together with the widget.
    connect(this, &QAbstractButton::clicked, this, [this] { orgpage::open(m_link.to); });
    KKitStyle::followTextScale(this);
}

// Edge 12, icon 16, gap 6, label, then 6 + 14 for the web mark if there is one, and edge 12. A
// label of 80 gives 126, or 146 with the mark. The first three add up to the 34 at which
// paintEvent() starts the text.
QSize DirectorLink::sizeHint() const
{
    const QFontMetrics metrics(
        KKitStyle::font(organisation_type::kDirectorLinkPx, QFont::DemiBold));
    return {12 + 16 + 6 + metrics.horizontalAdvance(m_label) + (m_web ? 6 + 14 : 0) + 12, 36};
}

// paintEvent() draws this same path as outline and ground, so the visible shape and the tap shape
// cannot drift apart.
QPainterPath DirectorLink::tapShape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    return path;
}

// Changes colours only, so a repaint is enough and no new layout is needed. A primary link ignores
// the grey border.
void DirectorLink::setPrimary(bool primary)
{
    m_primary = primary;
    update();
}

void DirectorLink::setGreyBorder(bool grey)
{
    m_greyBorder = grey;
    update();
}

void DirectorLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = m_primary ? KRole::kOnAccent : orgpal::kDirBlue;
    p.setPen(QPen(m_primary      ? orgpal::kDirBlue
                  : m_greyBorder ? orgpal::kDirCardLine
                                 : KKitStyle::withAlpha(orgpal::kDirBlue, 0.4),
                  1));
    p.setBrush(m_primary ? orgpal::kDirBlue : KRole::kSurface);
    p.drawPath(tapShape());
    KKitStyle::paintIcon(p, QRectF(12, (height() - 16) / 2.0, 16, 16), m_icon, ink);
    const QFont font = KKitStyle::font(organisation_type::kDirectorLinkPx, QFont::DemiBold);
    p.setFont(font);
    p.setPen(ink);
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_label);
    // The extra pixel keeps rounding in the text width from cutting the last letter.
    p.drawText(QRect(34, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    if (m_web) {
        KKitStyle::paintIcon(p, QRectF(34 + textWidth + 6, (height() - 14) / 2.0, 14, 14),
                             KKitStyle::icon(QStringLiteral("open_in_new")), ink);
    }
    // Comes last so that the feedback lies on top of ground, icon and text.
    paintFeedback(p);
}

// ---- screen

DirectorFinanceScreen::DirectorFinanceScreen(QWidget *parent)
    : OrgPageScreen(QStringLiteral("DirectorFinanceScreen"), QStringLiteral("director-finance"),
                    area::organisation::endpoints::kDirectorFinancePage,
                    QStringLiteral("director_finance_title"), parent)
{
    // A retry shows the page held from before again while it runs.
    loadCycle().setRetryShows(KRetryShows::HeldPage);
    render();
}

// Looks only at direct children of the tile row, which is why render() passes that row as parent
// when it makes the tiles. Before the first rendered page there is no row and the list is empty.
QList<KKpiTile *> DirectorFinanceScreen::tiles() const
{
    return m_tiles ? m_tiles->findChildren<KKpiTile *>(Qt::FindDirectChildrenOnly)
                   : QList<KKpiTile *>();
}

// The hero's own subtitle slot takes `page.kana`; `page.subtitle` and the action links go into the
// widget below it. That widget is handed over even when both are empty.
QWidget *DirectorFinanceScreen::hero(const DirectorFinancePage &page)
{
    auto *bottom = new QWidget;
    auto *column = new QVBoxLayout(bottom);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString &subtitle = page.subtitle;
    if (!subtitle.isEmpty())
        column->addWidget(
            kKitText(subtitle, organisation_type::kHeroNormalPx, QFont::Normal, orgpal::kInk));
    const QList<DirectorLinkItem> &actions = page.heroActions;
    if (!actions.isEmpty()) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("dfin_hero_actions"));
        auto *flow = new KFlowLayout(row, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (qsizetype i = 0; i < actions.size(); ++i) {
            auto *link = new DirectorLink(actions[i]);
            link->setObjectName(QStringLiteral("dfin_hero_action_%1").arg(i));
            flow->addWidget(link);
        }
        column->addWidget(row);
    }
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("savings"), orgpal::kDirBlue);
    params.softIcon = true;
    params.accent = orgpal::kDirBlue;
    params.title = page.title;
    params.subtitle = page.kana;
    params.bottom = bottom;
    auto *view = new KPageHero(std::move(params));
    view->setObjectName(QStringLiteral("dfin_hero"));
    return view;
}

// Wraps `body` in a card with a head band, an optional chip and an optional note. The body moves
// into the card's layout, and the returned card has no parent until the caller adds it to a
// layout.
QWidget *DirectorFinanceScreen::panel(const DirectorPanel &block, QWidget *body, const QString &key,
                                      const QString &chip)
{
    auto *card = new DirectorCard;
    card->setObjectName(key);
    auto *column = new QVBoxLayout(card);
    // Without zero margins the band would not reach the card's edges and its rounded top would not
    // follow the card's.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *band = new HeadBand;
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(14, 10, 14, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        kKitText(block.eyebrow, organisation_type::kPanelNormalPx, QFont::Normal, orgpal::kMuted));
    texts->addWidget(
        kKitText(block.title, organisation_type::kPanelBoldPx, QFont::Bold, orgpal::kInk));
    bandRow->addLayout(texts, 1);
    if (!chip.isEmpty()) {
        auto *pill =
            new KKitLabel(chip, organisation_type::kPanelPillBoldPx, QFont::Bold, orgpal::kDirBlue);
        pill->setObjectName(key + QStringLiteral("_chip"));
        pill->setContentsMargins(8, 2, 8, 2);
        // A label does not fill its own ground by default; with this on, Qt fills it with the
        // palette's Window colour set below.
        pill->setAutoFillBackground(true);
        QPalette palette = pill->palette();
        palette.setColor(QPalette::Window, orgpal::kDirBadge);
        pill->setPalette(palette);
        bandRow->addWidget(pill, 0, Qt::AlignTop);
    }
    column->addWidget(band);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(14, 12, 14, 12);
    inner->setSpacing(10);
    inner->addWidget(body);
    const QString &note = block.note;
    if (!note.isEmpty()) {
        auto *box = new DirectorCard;
        box->setObjectName(key + QStringLiteral("_note"));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(10, 8, 10, 8);
        auto *icon = new QLabel;
        icon->setPixmap(
            KIcons::pixmap(QStringLiteral("history"), 14, orgpal::kMuted, devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(
            kKitText(note, organisation_type::kPanelNormalPx2, QFont::Normal, orgpal::kMuted), 1);
        inner->addWidget(box);
    }
    // `inner` has no parent while it is filled; attaching it here makes the card the parent of the
    // body and the note box.
    column->addLayout(inner);
    return card;
}

// Replaces the whole content instead of updating parts. The pointers to the column, the tile row
// and the panel pair have to be set before the closing relayout(), which works through them.
void DirectorFinanceScreen::render()
{
    m_frame.bar->setTitle(title());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    const DirectorFinancePage &page = *m_page;
    const QString &emptyText = page.emptyText;
    // Holds the text by reference into the page model, which is fine only because the lambda is
    // not used after render() returns.
    const auto empty = [&emptyText](const QString &name) {
        auto *label = kKitText(emptyText, organisation_type::kDirectorFinanceScreenLabelNormalPx,
                               QFont::Normal, orgpal::kMuted);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("director-finance-content"));
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);
    m_column = column;
    column->addWidget(hero(page));
    column->addSpacing(14);

    auto *tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("dfin_kpis"));
    auto *tileFlow = new KFlowLayout(tiles, 8, 8);
    tileFlow->setContentsMargins(0, 0, 0, 0);
    for (const DirectorFigure &item : page.kpis)
        tileFlow->addWidget(director::tile(item, tiles));
    m_tiles = tiles;
    // The row can change width while the screen does not, for example when a scroll bar appears;
    // the filter is what notices that.
    tiles->installEventFilter(this);
    column->addWidget(tiles);
    column->addSpacing(14);

    const auto barsBody = [&](const DirectorPanel &block, const QString &key,
                              orgpal::BarGradient fill) -> QWidget * {
        const QList<DirectorBar> &bars = block.bars;
        if (bars.isEmpty())
            return empty(key + QStringLiteral("_empty"));
        auto *view = new DirectorBars(bars, fill);
        view->setObjectName(key + QStringLiteral("_bars"));
        return view;
    };
    const DirectorPanel &revenue = page.revenue;
    column->addWidget(
        panel(revenue, barsBody(revenue, QStringLiteral("dfin_revenue"), orgpal::kDirRevenueBar),
              QStringLiteral("dfin_revenue"), revenue.chip));
    column->addSpacing(14);

    const DirectorPanel &logistics = page.logistics;
    const DirectorPanel &payees = page.payees;
    QWidget *logisticsPanel = panel(
        logistics, barsBody(logistics, QStringLiteral("dfin_logistics"), orgpal::kDirLogisticsBar),
        QStringLiteral("dfin_logistics"), logistics.chip);
    const QList<DirectorPayee> &payeeRows = page.payeeRows;
    QWidget *payeeBody = nullptr;
    if (payeeRows.isEmpty()) {
        payeeBody = empty(QStringLiteral("dfin_payees_empty"));
    } else {
        payeeBody = new DirectorPayees(page.payeeColumns, payeeRows);
        payeeBody->setObjectName(QStringLiteral("dfin_payees_table"));
    }
    QWidget *payeePanel = panel(payees, payeeBody, QStringLiteral("dfin_payees"), {});
    auto *pair = new QWidget;
    auto *pairLayout = new QBoxLayout(QBoxLayout::TopToBottom, pair);
    pairLayout->setContentsMargins(0, 0, 0, 0);
    pairLayout->setSpacing(14);
    // Equal stretch shares the width evenly when the panels sit side by side, and top alignment
    // lets the shorter one keep its own height.
    pairLayout->addWidget(logisticsPanel, 1, Qt::AlignTop);
    pairLayout->addWidget(payeePanel, 1, Qt::AlignTop);
    m_pair = pairLayout;
    column->addWidget(pair);
    column->addSpacing(16);

    director::addFoot(column, QStringLiteral("dfin"), page.links, false, 14, page.disclaimer,
                      devicePixelRatioF());
    // Takes up spare height at the end, so that the blocks above stay together at the top.
    column->addStretch(1);

    m_frame.showContent(content);
    relayout();
}

void DirectorFinanceScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    relayout();
}

// Does nothing until a page has been rendered, so early resize events are harmless. The padding
// must be set before placeTiles(), which reads it.
void DirectorFinanceScreen::relayout()
{
    if (!m_column)
        return;
    const int body = width();
    m_padding = director::padding(body);
    m_column->setContentsMargins(m_padding, m_padding, m_padding, m_padding + 24);
    const int contentWidth = body - 2 * m_padding;
    placeTiles();
    // The limit applies after padding: a screen 936 wide leaves 936 - 36 = 900 and gets the panels
    // side by side, while 935 stacks them.
    m_sideBySide = contentWidth >= 900;
    if (m_pair)
        m_pair->setDirection(m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// Only reacts to the resize and passes the event on, so the row still handles it as usual.
bool DirectorFinanceScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tiles && event->type() == QEvent::Resize)
        placeTiles();
    return KScreen::eventFilter(watched, event);
}

void DirectorFinanceScreen::placeTiles()
{
    if (!m_tiles)
        return;
    // Four or two a row by the content width; the width they share is the row's own, which a
    // scroll bar that takes room makes a little less.
    const int contentWidth = width() - 2 * m_padding;
    const int shared = m_tiles->width() > 1 ? m_tiles->width() : contentWidth;
    // The column count follows the content width, the size follows the shared width. With a
    // content width of 914 and a row of 904, there are four tiles of (904 - 24) / 4 = 220.
    const double tile = contentWidth >= 640 ? (shared - 24) / 4.0 : (shared - 8) / 2.0;
    // Rounds down so that tiles and gaps still fit the row: 901 gives 219.25, and four tiles of
    // 219 with 24 of gaps take 900. Rounded up, the last tile would wrap to a new line. The floor
    // of 40 equals the minimum width in the tile's stack.
    for (KKpiTile *t : tiles())
        t->setStackWidth(std::max(40, int(std::floor(std::max(0.0, tile)))));
}
