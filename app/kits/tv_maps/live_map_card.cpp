// The live map's list card: the head (icon, title, count, page control, search and collapse
// buttons), the search row with its field, and the body of the page's entries, paged by its
// arrows and by the mouse wheel.
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/live_map_dock.h"

#include "core/timers.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace lm_card {

// Shortest time between two wheel steps, compared in LiveMapView::wheel() with the clock's
// difference. Turns that come sooner are dropped, not queued, so one long spin moves a page about
// every 350 ms.
constexpr qint64 kWheelMs = 350;

/// The body of a card: the page's entries stacked from the top; wheel steps go to the view.
class Body final : public V2Item {
public:
    Body(LiveMapView &view, QString key) : m_view(&view), m_key(std::move(key))
    {
        // Reads m_key and not key, because the parameter was moved from in the initialiser list.
        setObjectName(u"tlm-body-"_s + m_key);
    }
    // The parent item owns the entry from here on; m_entries only remembers the order. Entries are
    // laid out in the order they are added, and only at the next resize().
    void add(V2Item *entry)
    {
        entry->setParentItem(this);
        m_entries.append(entry);
    }
    // Each entry gets the full width but keeps its own height, so the body's height never
    // stretches or cuts an entry. With entries 30 and 40 high, the first lies at y 0 and the
    // second at 30.
    void resize(QSizeF size) override
    {
        setSize(size);
        qreal y = 0;
        for (V2Item *entry : std::as_const(m_entries)) {
            entry->resize({size.width(), entry->size().height()});
            entry->setPos(0, y);
            y += entry->size().height();
        }
    }

protected:
    void wheelEvent(QGraphicsSceneWheelEvent *event) override
    {
        // Accepted even when the view is gone, so the turn does not travel on to the items beneath
        // the card.
        event->accept();
        if (!m_view)
            return;
        // A scroll without vertical movement counts as one back.
        const int dy = event->orientation() == Qt::Vertical ? event->delta() : 0;
        m_view->wheel(m_key, dy);
    }

private:
    // A guarded pointer: it turns null when the view is destroyed, which wheelEvent() tests before
    // it passes the step on.
    QPointer<LiveMapView> m_view;
    QString m_key;
    QList<V2Item *> m_entries;
};

/// A button box of a card's head: a square of `side`, radius 7.
V2Box *squareBtn(qreal side, V2Item *glyph, QColor fill, QColor border, const QString &tip,
                 std::function<void()> onTap, const QString &name)
{
    auto *box = new V2Box;
    box->radius = 7;
    box->minSize = {side, side};
    box->fill = fill;
    box->border = border;
    box->borderWidth = 1;
    box->setChild(glyph);
    box->fit();
    // Set after fit(), so the box ends as a square of the wanted side whatever size fit() gave it
    // for the glyph.
    box->resize({side, side});
    box->setToolTip(tip);
    box->setOnTap(std::move(onTap));
    box->setObjectName(name);
    return box;
}

} // namespace lm_card

namespace live_map {

// The shadow is the first of the palette's list, so shadows() has to return at least one.
Panel::Panel(const LmPalette &palette, qreal radius, bool squareTop, bool squareBottom)
    : m_fill(palette.panel), m_border(palette.line), m_radius(radius), m_squareTop(squareTop),
      m_squareBottom(squareBottom), m_shadow(shadows(palette).constFirst())
{
    // Children are cut to shape(), which is the rounded outline; a head filled as a plain
    // rectangle thus follows the corners. The flag does not cut the panel's own painting, so the
    // shadow may reach outside.
    setFlag(ItemClipsChildrenToShape, true);
}

// Runs clockwise from the top edge. The radius is held to half the shorter side: a panel of 300 by
// 20 with radius 14 gets min(14, 150, 10) = 10. On a square side the radius is 0, so its arcs have
// an empty rectangle and leave a plain corner.
QPainterPath Panel::outline() const
{
    const QRectF box(QPointF(), m_size);
    const qreal r = std::min({m_radius, box.width() / 2, box.height() / 2});
    const qreal top = m_squareTop ? 0 : r;
    const qreal bottom = m_squareBottom ? 0 : r;
    QPainterPath path;
    path.moveTo(box.left() + top, box.top());
    path.lineTo(box.right() - top, box.top());
    // Qt counts angles anticlockwise from three o'clock, so starting at 90 and sweeping -90 goes
    // from the top of the circle to its right side. The other three arcs continue from there.
    path.arcTo(QRectF(box.right() - 2 * top, box.top(), 2 * top, 2 * top), 90, -90);
    path.lineTo(box.right(), box.bottom() - bottom);
    path.arcTo(QRectF(box.right() - 2 * bottom, box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom),
               0, -90);
    path.lineTo(box.left() + bottom, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    path.lineTo(box.left(), box.top() + top);
    path.arcTo(QRectF(box.left(), box.top(), 2 * top, 2 * top), 180, -90);
    path.closeSubpath();
    return path;
}

QPainterPath Panel::shape() const
{
    return outline();
}

// Has to cover all that paint() draws, or moving the panel leaves traces of the shadow. For a 100
// by 50 panel with blur 20 and offset (0, 6), it spans -22 to 122 across and -16 to 78 down.
QRectF Panel::boundingRect() const
{
    const qreal spread = m_shadow.blur + 2;
    return QRectF(QPointF(), m_size)
        .adjusted(-spread, -spread, spread, spread)
        .translated(m_shadow.offset);
}

void Panel::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(), m_size);
    // Painted before the clip below is set; with a square side, that clip would otherwise cut the
    // shadow off at the box.
    vaduPaintShadow(*painter, box, m_radius, m_shadow, false);
    // Fill and border from the kit's cached box pieces: an antialiased outline the size of the
    // panel, filled and stroked, costs more than the rest of the dock. A square side is the box
    // drawn past that side and cut there, its border line added.
    const qreal r = std::min({m_radius, box.width() / 2, box.height() / 2});
    // With radius 14 and a square top, the box starts at y -15, so its rounded corners and upper
    // border fall outside the clip and only straight sides remain.
    const QRectF drawn = box.adjusted(0, m_squareTop ? -r - 1 : 0, 0, m_squareBottom ? r + 1 : 0);
    if (m_squareTop || m_squareBottom)
        painter->setClipRect(box, Qt::IntersectClip);
    // A false result means that the kit did not draw the box, and the outline is then filled and
    // stroked directly.
    if (vaduPaintBox(*painter, drawn, r, m_fill, m_border, 1)) {
        if (m_squareTop)
            painter->fillRect(QRectF(box.left(), box.top(), box.width(), 1), m_border);
        if (m_squareBottom)
            painter->fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1), m_border);
    } else {
        painter->setPen(QPen(m_border, 1));
        painter->setBrush(m_fill);
        painter->drawPath(outline());
    }
    painter->restore();
}

// Hands the child to the panel, which then owns and clips it. The position is in the panel's own
// coordinates; the size stays as the caller set it.
void Panel::add(V2Item *child, QPointF at)
{
    child->setParentItem(this);
    child->setPos(at);
}

} // namespace live_map

// Returns the one line edit kept for a key, making it on first use. The field outlives a single
// build of the card as long as its proxy does, which keeps the cursor and the typing intact.
QLineEdit *LiveMapView::queryField(const QString &key)
{
    // A key seen for the first time gets a null entry here, filled further down through this
    // reference. If the proxy has been destroyed, the pointer is null again and a new field is
    // made.
    QPointer<QGraphicsProxyWidget> &proxy = m_queryProxies[key];
    if (proxy)
        return qobject_cast<QLineEdit *>(proxy->widget());
    auto *edit = new QLineEdit;
    edit->setObjectName(u"tlm-q-"_s + key);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setAttribute(Qt::WA_InputMethodEnabled, true);
    edit->installEventFilter(this);
    const QPointer<LiveMapView> self(this);
    // textChanged also fires when code sets the text. Comparing with the stored query stops that
    // echo from starting another search.
    connect(edit, &QLineEdit::textChanged, this, [self, key](const QString &text) {
        if (self && text != self->st(key).query)
            self->setQuery(key, text);
    });
    proxy = frame()->scene()->addWidget(edit);
    proxy->setObjectName(u"tlm-q-proxy-"_s + key);
    // Hidden until searchRow() has given it a parent, a place and a size; before that it would
    // show at the scene's origin.
    proxy->setVisible(false);
    return edit;
}

V2Item *LiveMapView::card(const LmMetrics &lmm, const QString &key, char32_t icon,
                          const QString &title, const QString &count, double body, QColor pill,
                          qreal width, CardOptions options)
{
    // Builds the card from top to bottom, with y as the running height. A collapsed or empty card
    // ends after its head. A collapsed card also hides an open search row, but leaves the open
    // flag as it was.
    const LmPalette &pal = c();
    const bool collapsed = m_collapsed.value(key);
    const bool open = m_searchOpen.value(key);
    const QPointer<LiveMapView> self(this);
    // In the rail the card's upper corners are square, to meet the square lower side of the tab
    // bar placed directly above it.
    auto *panel = new live_map::Panel(pal, 14, options.inTabs);
    panel->setObjectName(u"tlm-card-"_s + key);
    panel->setData(0, collapsed);

    // The head.
    auto *strip = new V2Strip;
    strip->space(8);
    // Under the tab bar the icon, title and count are left out, since the tabs already carry a
    // label and a count.
    if (!options.inTabs) {
        strip->add(new V2Glyph(VaduIcon{icon}, lmm.h3(), pal.accent));
        strip->add(new V2Text(title, v2Style(lmm.h3(), 900, pal.ink)), 7);
        auto *pillBox = new V2Box;
        pillBox->fill = pill;
        pillBox->padding = QMarginsF(7, 1, 7, 1);
        pillBox->setChild(new V2Text(count, v2Style(lmm.count(), 900, Qt::white, true)));
        pillBox->fit();
        // Half the fitted height makes the ends round, so this has to come after fit(): a pill 18
        // high gets radius 9.
        pillBox->radius = pillBox->size().height() / 2;
        pillBox->setObjectName(u"tlm-count-"_s + key);
        strip->add(pillBox, 7);
    }
    // Takes up the free width and so pushes what follows to the right end of the head.
    V2Item *spring = v2Gap(0);
    spring->flex = 1;
    strip->add(spring);
    if (options.extra) {
        // A negative flex becomes 0, while a positive one is kept. The alerts card depends on this
        // for its text, which asks for a share of the width.
        options.extra->flex = options.extra->flex > 0 ? options.extra->flex : 0;
        strip->add(options.extra, 6);
    }
    if (!collapsed && !options.empty) {
        const LmPager &pg = st(key);
        // pager() returns null for fewer than two pages, and then nothing is added.
        if (V2Item *control = pager(lmm, key, u"*"_s, pg.page, pg.pages))
            strip->add(control, 6);
    }
    if (options.search) {
        const qreal side = lmm.colBtn();
        auto *glyph = new V2Glyph(VaduIcon{0xF002}, 0.6 * side, open ? Qt::white : pal.inkSoft);
        strip->add(lm_card::squareBtn(
                       side, glyph, open ? pal.accent : QColor(Qt::transparent),
                       open ? pal.accent : pal.line, t(u"search_btn"_s),
                       [self, key, open] {
                           if (self)
                               self->showSearch(key, !open);
                       },
                       u"tlm-search-btn-"_s + key),
                   6);
    }
    if (!options.empty)
        strip->add(collapseBtn(lmm, key), 6);
    strip->space(8);
    auto *head = new V2Box;
    head->fill = pal.panelHead;
    if (!collapsed && !options.empty)
        head->bottomRule = pal.line;
    head->centre = false;
    head->setChild(strip);
    // The strip needs the head's full width as well, as its flexible items share out only the
    // width it is given.
    head->resize({width, lmm.headH()});
    strip->resize({width, lmm.headH()});
    head->setObjectName(u"tlm-head-"_s + key);
    qreal y = 0;
    panel->add(head, {0, y});
    y += lmm.headH();

    if (options.search && open && !collapsed) {
        V2Item *row = searchRow(lmm, key, width);
        panel->add(row, {0, y});
        y += row->size().height();
    }
    if (!collapsed && !options.empty) {
        auto *bodyItem = new lm_card::Body(*this, key);
        const QList<LmEntry> &entries = lines(key);
        // One group head among the entries is enough to set the flag for the whole page, so all
        // entries are built with the same value.
        const bool indent = std::any_of(entries.cbegin(), entries.cend(), [](const LmEntry &e) {
            return std::holds_alternative<LmHead>(e);
        });
        for (int i = 0; i < entries.size(); ++i)
            bodyItem->add(entry(lmm, key, entries[i], i, indent));
        // The body is 2 narrower than the card and starts at x 1, which leaves the panel's border
        // visible on both sides.
        bodyItem->resize({width - 2, body});
        panel->add(bodyItem, {1, y});
        y += body;
    }
    // The 2 extra units keep the lower border free. A head of 40, a search row of 36 and a body of
    // 300 give a panel 378 high.
    panel->resize({width, y + 2});
    return panel;
}

// Lays out by hand from both ends: the glyph from the left, then the clear button and the match
// count from the right. The field takes what remains between them.
V2Item *LiveMapView::searchRow(const LmMetrics &lmm, const QString &key, qreal width)
{
    const LmPalette &pal = c();
    const LmPager &pg = st(key);
    const qreal h = lmm.searchH();
    auto *row = new V2Box;
    row->setObjectName(u"tlm-search-"_s + key);
    row->fill = pal.panelHead;
    row->bottomRule = pal.line;
    row->resize({width, h});

    auto *glyph = new V2Glyph(VaduIcon{0xF002}, lmm.fsS() + 2, pal.inkMuted);
    glyph->setParentItem(row);
    glyph->setPos(8, (h - glyph->size().height()) / 2);
    qreal right = width - 6;
    const QPointer<LiveMapView> self(this);
    auto *clear = new V2Box(row);
    clear->setObjectName(u"tlm-search-clear-"_s + key);
    clear->setChild(new V2Glyph(VaduIcon{0xF00D}, lmm.fsS() + 3, pal.inkSoft));
    clear->padding = QMarginsF(3, 3, 3, 3);
    clear->fit();
    clear->setToolTip(t(u"search_clear"_s));
    // Tapping the button goes through showSearch() with false, so it closes the row and does not
    // merely empty the field.
    clear->setOnTap([self, key] {
        if (self)
            self->showSearch(key, false);
    });
    right -= clear->size().width();
    clear->setPos(right, (h - clear->size().height()) / 2);
    // The count is shown only while there is a normalised query; without one the field gains that
    // width.
    if (!pg.norm.isEmpty()) {
        auto *found = new V2Text(fmt(u"search_found"_s, pg.matches),
                                 v2Style(lmm.fsS(), 800, pal.inkMuted), row);
        found->setObjectName(u"tlm-search-found-"_s + key);
        found->resize({found->naturalWidth(), found->size().height()});
        right -= found->naturalWidth() + 6;
        found->setPos(right, (h - found->size().height()) / 2);
    }
    const qreal left = 8 + glyph->size().width() + 6;
    // At width 400, with a glyph 14 wide, a clear button 20 wide and no count, right is 374 and
    // left is 28, so the field is 340 wide. The floor of 20 keeps the width positive in a narrow
    // card.
    const QRectF fieldBox(left, 5, std::max<qreal>(right - 6 - left, 20), h - 10);

    // Has to run before the proxy is looked up, because it is the call that creates the proxy for
    // a new key.
    QLineEdit *edit = queryField(key);
    QGraphicsProxyWidget *proxy = m_queryProxies.value(key);
    edit->setPlaceholderText(t(u"search"_s));
    edit->setAccessibleName(t(u"search"_s));
    QFont font = vaduFont(lmm.fsS(), 700);
    // The row is built again and again around the same field. Font and style sheet are set only
    // when they differ, which spares the widget a needless restyling.
    if (edit->font() != font)
        edit->setFont(font);
    const QString sheet =
        u"QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 7px;"
        " padding: 0 6px; } QLineEdit:focus { border-color: %4; }"_s.arg(
            pal.btnBg.name(QColor::HexArgb), pal.ink.name(QColor::HexArgb),
            pal.btnLine.name(QColor::HexArgb), pal.accent.name(QColor::HexArgb));
    if (edit->styleSheet() != sheet)
        edit->setStyleSheet(sheet);
    QPalette hint = edit->palette();
    hint.setColor(QPalette::PlaceholderText, pal.inkMuted);
    edit->setPalette(hint);
    if (edit->text() != pg.query) {
        // Signals are blocked so that copying the stored query into the field does not count as
        // typing.
        const QSignalBlocker quiet(edit);
        edit->setText(pg.query);
    }
    edit->setFixedSize(fieldBox.size().toSize());
    proxy->setParentItem(row);
    proxy->setPos(fieldBox.topLeft());
    proxy->resize(fieldBox.size());
    proxy->setVisible(true);
    // A request for focus is used once: the name is cleared first, so a later build does not take
    // the focus again. The proxy has to be visible by now, since a hidden item cannot take focus.
    if (m_focusQuery == key) {
        m_focusQuery.clear();
        proxy->setFocus();
        edit->setFocus();
    }
    return row;
}

V2Item *LiveMapView::collapseBtn(const LmMetrics &lmm, const QString &key)
{
    const LmPalette &pal = c();
    const bool collapsed = m_collapsed.value(key);
    const qreal side = lmm.colBtn();
    auto *glyph = new V2Glyph(VaduIcon{0xF077}, 0.6 * side, pal.inkSoft);
    // Turning about the glyph's centre keeps it in place in the button; the default origin is its
    // top left corner, which would swing it out of the box.
    glyph->setTransformOriginPoint(glyph->size().width() / 2, glyph->size().height() / 2);
    if (collapsed)
        glyph->setRotation(180);
    const QPointer<LiveMapView> self(this);
    V2Box *box = lm_card::squareBtn(
        side, glyph, QColor(Qt::transparent), pal.line, t(collapsed ? u"expand"_s : u"collapse"_s),
        [self, key] {
            if (self)
                self->toggleCollapse(key);
        },
        u"tlm-collapse-"_s + key);
    box->setData(0, collapsed);
    return box;
}

// Makes the arrows and page number for one scope, either the whole card ("*") or a single group.
// The scope is stored on the strip and arrows and handed back to pageClick(). Callers have to
// expect null when there is nothing to page.
V2Item *LiveMapView::pager(const LmMetrics &lmm, const QString &key, const QString &scope, int page,
                           int pages)
{
    if (pages < 2)
        return nullptr;
    const LmPalette &pal = c();
    const QPointer<LiveMapView> self(this);
    const qreal side = 1.85 * lmm.fsXs();
    const auto arrow = [&](char32_t glyph, const QString &tip, int dir) {
        V2Box *box = lm_card::squareBtn(
            side, new V2Glyph(VaduIcon{glyph}, lmm.fsXs() + 2, pal.inkSoft),
            QColor(Qt::transparent), QColor(Qt::transparent), tip,
            [self, key, scope, dir] {
                if (self)
                    self->pageClick(key, scope, dir);
            },
            dir < 0 ? u"tlm-prev"_s : u"tlm-next"_s);
        box->radius = 6;
        box->setData(0, scope);
        return box;
    };
    auto *strip = new V2Strip;
    strip->setObjectName(u"tlm-pager"_s);
    strip->setData(0, scope);
    strip->add(arrow(0xF053, t(u"page_prev"_s), -1));
    // Pages are counted from 0 inside and from 1 on screen, so page 0 of 4 reads 1/4.
    auto *number = new V2Text(QString::number(page + 1) + u'/' + QString::number(pages),
                              v2Style(lmm.fsXs(), 900, pal.inkMuted, true));
    number->setAlignment(Qt::AlignHCenter);
    number->setObjectName(u"tlm-page-no"_s);
    // The minimum width keeps the next arrow from shifting when the number's text changes a little
    // in width.
    number->resize({std::max(2.6 * lmm.fsXs(), number->naturalWidth()), number->size().height()});
    strip->add(number);
    strip->add(arrow(0xF054, t(u"page_next"_s), 1));
    return strip;
}

void LiveMapView::pageClick(const QString &key, const QString &scope, int dir)
{
    hold();
    LmPager &pg = st(key);
    if (scope == u"*") {
        const int pages = std::max(pg.pages, 1);
        // Wraps at both ends. The inner remainder may be negative in C++, hence the added count:
        // from page 0 of 3 going back, -1 % 3 is -1, plus 3 is 2, the last page.
        pg.page = ((pg.page + dir) % pages + pages) % pages;
        pg.cycled.clear();
    } else {
        // A group not in the table counts as having one window, and a single window needs no
        // rebuild.
        const int windows = pg.groupPages.value(scope, 1);
        if (windows <= 1)
            return;
        pg.groupPage.insert(scope,
                            ((pg.groupPage.value(scope, 0) + dir) % windows + windows) % windows);
    }
    refreshLines();
}

void LiveMapView::wheel(const QString &key, int dy)
{
    const qint64 now = KTimers::now();
    // Zero means that no step has been taken yet, so the first turn always passes. The time
    // belongs to the view, so a step on one card also holds back the others.
    if (m_lastWheelMs != 0 && now - m_lastWheelMs < lm_card::kWheelMs)
        return;
    m_lastWheelMs = now;
    hold();
    const int dir = dy < 0 ? 1 : -1;
    LmPager &pg = st(key);
    // Groups with several windows come first: the wheel then steps the first of them and leaves
    // the card's page alone. Only without such a group does it turn whole pages.
    if (!pg.multi.isEmpty()) {
        const QString group = pg.multi.constFirst();
        const int windows = std::max(pg.groupPages.value(group, 1), 1);
        pg.groupPage.insert(group,
                            ((pg.groupPage.value(group, 0) + dir) % windows + windows) % windows);
    } else if (pg.pages > 1) {
        pg.page = ((pg.page + dir) % pg.pages + pg.pages) % pg.pages;
    } else {
        return;
    }
    refreshLines();
}
