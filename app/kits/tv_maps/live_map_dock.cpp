// The live map's side dock over the map: the key-figure strip along the top, the rail with its
// tab bar and the chosen tab's card on the right, the alerts card at the bottom left, the
// outdated-app chip of the people tab and the notices of the data sources that are down.
#include "kits/tv_maps/live_map_dock.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/live_map.h"

#include "core/json_read.h"
#include "kits/tv_maps/maps_style.h"
#include "ui/kit/painted_part_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace lm_dock {

// One row of the table that both the painted tab bar and the screen reader's tabs are built from.
// The key is also the tab's name in the view, the end of its item's object name and the key of its
// card.
struct TabDef {
    const char *key;
    char32_t glyph;
    const char *label;
};
// The order here is the order on screen, and the index is shared by the cursor cell and the
// accessible tabs. The first row is the one rail() falls back on. tabBar() counts on three rows,
// so a change here concerns it too.
constexpr TabDef kTabDefs[] = {{"drivers", 0xF2C1, "tab_drivers"},
                               {"online", 0xF3CD, "tab_online"},
                               {"companies", 0xF1AD, "tab_companies"}};

// One row of the key-figure strip. The key finds the value in the page's totals and, with "k_"
// before it, the label; the tone is a name for toneOf().
struct KpiDef {
    const char *key;
    char32_t glyph;
    const char *tone;
};
// Figures appear in this order. "slate" has no branch of its own in toneOf() and gets the neutral
// colours at its end, as would a misspelt tone.
constexpr KpiDef kKpis[] = {
    {"drivers", 0xF2C1, "cyan"},    {"on_duty", 0xF46C, "teal"},  {"moving", 0xF0D1, "green"},
    {"stopped", 0xF28B, "amber"},   {"offline", 0xF012, "slate"}, {"online", 0xF3CD, "violet"},
    {"stops", 0xF466, "blue"},      {"pending", 0xF254, "slate"}, {"in_progress", 0xF554, "blue"},
    {"delivered", 0xF058, "green"}, {"failed", 0xF057, "red"},    {"late", 0xF017, "orange"}};

// The three colours of one figure: its left edge, its glyph and its value.
struct Tone {
    QColor bar, icon, number;
};

// Some tones keep the ordinary ink for the number and colour only the edge and glyph, as cyan and
// blue do.
Tone toneOf(const QString &tone, const LmPalette &pal)
{
    if (tone == u"cyan")
        return {QColor(maps_style::kToneOfSteelBlue), QColor(maps_style::kToneOfSteelBlue),
                pal.ink};
    if (tone == u"teal")
        return {QColor(maps_style::kToneOfDarkCyan), pal.toneTeal, pal.toneTeal};
    if (tone == u"green")
        return {pal.green, pal.toneGreen, pal.toneGreen};
    if (tone == u"amber")
        return {pal.amber, pal.toneAmber, pal.toneAmber};
    if (tone == u"blue")
        return {pal.blue, pal.toneBlue, pal.ink};
    if (tone == u"red")
        return {pal.red, pal.toneRed, pal.toneRed};
    if (tone == u"orange")
        return {pal.orange, pal.toneOrange, pal.toneOrange};
    if (tone == u"violet")
        return {pal.violet, pal.toneViolet, pal.toneViolet};
    return {live_map::kNoCompany, pal.inkSoft, pal.ink};
}

/// One tab of the rail's bar: its ground, the selected tab's bottom edge, the hairline before
/// the second and third tab, the cursor's frame, and its content scaled down to fit.
class Tab final : public V2Item {
public:
    Tab(const LmPalette &pal, bool selected, bool first, bool cursor, V2Item *content,
        std::function<void()> onTap)
        : m_pal(pal), m_selected(selected), m_first(first), m_cursor(cursor), m_content(content),
          m_onTap(std::move(onTap))
    {
        // Makes the content a child, so it is deleted with the tab and m_content stays usable for
        // the tab's lifetime.
        content->setParentItem(this);
        setCursor(Qt::PointingHandCursor);
        setAcceptHoverEvents(true);
    }
    [[nodiscard]] bool selected() const { return m_selected; }
    void tap()
    {
        if (m_onTap)
            m_onTap();
    }
    // Scales the content down to leave 5 free on each side, but never scales it up. In a tab 100
    // wide, content of 120 has room for 90, so the scale is 0.75 and it starts at x 5. The
    // centring uses the scaled size.
    void resize(QSizeF size) override
    {
        setSize(size);
        const QSizeF natural(m_content->naturalWidth(), m_content->size().height());
        // The floor of 1 keeps the scale above zero when a tab is 10 wide or less.
        const qreal room = std::max<qreal>(size.width() - 10, 1);
        const qreal scale = natural.width() > room ? room / natural.width() : 1.0;
        m_content->setScale(scale);
        m_content->setPos((size.width() - natural.width() * scale) / 2,
                          (size.height() - natural.height() * scale) / 2);
    }
    // The order matters: the ground comes first, then the selected edge and the hairline, and the
    // cursor's frame last, on top of both.
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF box(QPointF(), m_size);
        p->fillRect(box, m_selected ? m_pal.panel : m_pal.panelHead);
        if (m_selected)
            p->fillRect(QRectF(0, box.height() - 3, box.width(), 3), m_pal.accent);
        if (!m_first)
            p->fillRect(QRectF(0, 0, 1, box.height()), m_pal.line);
        if (m_cursor) {
            p->setPen(QPen(live_map::kCursorFrame, 3));
            p->setBrush(Qt::NoBrush);
            // Half the pen's width of 3, so that the whole frame falls inside the tab and is not
            // cut by its neighbour.
            p->drawRect(box.adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }

protected:
    // The press has to be accepted, because the scene sends the release only to the item that took
    // the press.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override { event->accept(); }
    // A tap counts on release, and only inside the tab, so dragging away before letting go cancels
    // it.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (boundingRect().contains(event->pos()))
            tap();
    }

private:
    // A reference and not a copy, read at every paint: the palette has to outlive the tab.
    const LmPalette &m_pal;
    bool m_selected;
    bool m_first;
    bool m_cursor;
    V2Item *m_content;
    std::function<void()> m_onTap;
};

/// A figure of the strip: a 3-pixel edge in the tone's bar colour, radius 8, its lines.
class Figure final : public V2Item {
public:
    Figure(QColor bar, V2Item *content) : m_bar(bar), m_content(content)
    {
        content->setParentItem(this);
    }
    // The content starts at 8, clear of the 3-wide edge, and ends 2 before the right side, hence
    // the 10 taken off the width. It is centred by its own height.
    void resize(QSizeF size) override
    {
        setSize(size);
        m_content->resize({std::max<qreal>(size.width() - 10, 0), m_content->size().height()});
        m_content->setPos(8, (size.height() - m_content->size().height()) / 2);
    }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The clip rounds the edge's outer corners; without it the bar would stand out square at
        // the panel's rounded figures.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(), m_size), 8, 8);
        p->setClipPath(clip);
        p->fillRect(QRectF(0, 0, 3, m_size.height()), m_bar);
        p->restore();
    }

private:
    QColor m_bar;
    V2Item *m_content;
};

/// An item that lets the pointer through (the source notices).
void passThrough(QGraphicsItem *item)
{
    // Works down through the children, so it has to be called once the whole tree is built; an
    // item added later would still catch the pointer.
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setAcceptHoverEvents(false);
    for (QGraphicsItem *child : item->childItems())
        passThrough(child);
}

/// One tab of the live map's rail for screen readers: a button named by its label, checked
/// while selected, pressed by selecting it. It reads the view each time (the tab items are made
/// again at every build).
class TabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The index has to be a valid row of kTabDefs, as it is used there unchecked;
    // FrameAccessible::child() tests it beforehand.
    TabAccessible(LiveMapView *view, QWidget *frame, int index)
        : m_view(view), m_frame(frame), m_index(index)
    {
    }
    [[nodiscard]] QString key() const { return QLatin1String(kTabDefs[m_index].key); }
    // Finds the current tab item by its object name with a walk over the scene. The name has to
    // match the one tabBar() sets. Null means that the tab is not on screen at present, for
    // example while the dock is bare.
    [[nodiscard]] QGraphicsObject *item() const
    {
        auto *frame = qobject_cast<QGraphicsView *>(m_frame);
        if (!frame || !frame->scene())
            return nullptr;
        const QString name = u"tlm-tab-"_s + key();
        for (QGraphicsItem *one : frame->scene()->items()) {
            auto *object = one->toGraphicsObject();
            if (object && object->objectName() == name)
                return object;
        }
        return nullptr;
    }
    // Both pointers are guarded, so an interface that a screen reader still holds turns invalid
    // once the view or the frame is gone.
    [[nodiscard]] bool isValid() const override { return m_view && m_frame; }
    // Null, as a tab has no lasting object behind it: the graphics item is replaced at a rebuild,
    // while this interface stays.
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override
    {
        return m_frame ? m_frame->window()->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *parent() const override
    {
        return m_frame ? QAccessible::queryAccessibleInterface(m_frame) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    // Only the name is answered; for the other kinds of text, such as description or value, the
    // result is empty.
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || kind != QAccessible::Name)
            return {};
        return m_view->t(QLatin1String(kTabDefs[m_index].label));
    }
    void setText(QAccessible::Text, const QString &) override {}
    [[nodiscard]] QRect rect() const override
    {
        auto *frame = qobject_cast<QGraphicsView *>(m_frame);
        QGraphicsObject *tab = item();
        if (!frame || !tab)
            return {};
        // Goes from the item to the scene, to the viewport and then to the screen, which is what
        // accessibility clients expect. The bounding rectangle is taken since the mapping yields a
        // polygon.
        const QRect local =
            frame->mapFromScene(tab->mapToScene(tab->boundingRect())).boundingRect();
        return {frame->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Button; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        // Without a painted item the tab is reported as invisible, not invalid, so it can come
        // back after the next build.
        state.invisible = !isValid() || !m_frame->isVisible() || !item();
        state.checkable = true;
        state.checked = isValid() && m_view->tab() == key();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed: with two base classes the action part lies at another address, and a
        // bare this turned into void * would point at the wrong one.
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }
    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    // Takes the same call as a tap on the painted tab, so both ways of selecting behave alike.
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            m_view->setTab(key());
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<LiveMapView> m_view;
    QPointer<QWidget> m_frame;
    int m_index;
};

/// The live map's frame for screen readers: its own children, then the three tabs.
class FrameAccessible final : public QAccessibleWidget {
public:
    FrameAccessible(QWidget *frame, LiveMapView *view)
        : QAccessibleWidget(frame, QAccessible::Client), m_view(view)
    {
    }
    // Counts the tabs even while none is painted; their state then says that they are invisible.
    [[nodiscard]] int childCount() const override
    {
        return QAccessibleWidget::childCount() + int(std::size(kTabDefs));
    }
    // The frame's own children keep their indexes and the tabs follow. With 2 own children, index
    // 3 is tab 1. The own count is read each time, because widgets may come and go.
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const int tab = index - own;
        if (tab < 0 || tab >= int(std::size(kTabDefs)) || !m_view)
            return nullptr;
        // The lambda is how a missing interface gets made. Tabs have to come from m_tabs, because
        // indexOfChild() recognises them by looking there.
        return m_tabs.at(tab, [&] { return new TabAccessible(m_view, widget(), tab); });
    }
    // The reverse of child(): a known tab is moved up by the number of own children, and anything
    // else is left to the base class.
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int tab = m_tabs.indexOf(child);
        return tab >= 0 ? QAccessibleWidget::childCount() + tab
                        : QAccessibleWidget::indexOfChild(child);
    }

private:
    QPointer<LiveMapView> m_view;
    // Mutable because child() is const by Qt's interface but may have to make an entry.
    mutable KChildInterfaces m_tabs;
};

// Qt asks the installed factories by class name, and null lets it go on to the next one. The name
// alone is not enough: the frame has to sit in a LiveMapView and be the very frame that view
// reports.
QAccessibleInterface *frameFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("VaduFrame") || !object || !object->isWidgetType())
        return nullptr;
    auto *frame = static_cast<QWidget *>(object);
    auto *view = qobject_cast<LiveMapView *>(frame->parentWidget());
    if (!view || view->frame() != object)
        return nullptr;
    return new FrameAccessible(frame, view);
}

} // namespace lm_dock

// The static local runs its initialiser once per process, so the factory is installed a single
// time however many views are made.
void LiveMapView::installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(lm_dock::frameFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// For the online tab the total is preferred when the page has one, and the plain count stands in
// otherwise. Any unknown key gives the driver count, in line with the tab rail() falls back on.
qint64 LiveMapView::tabCount(const QString &key) const
{
    if (key == u"online")
        return m_page.onlineTotal.value_or(m_page.onlineCount);
    if (key == u"companies")
        return m_page.companyCount;
    return m_page.driverCount;
}

// Builds one line for each source that is down or stale; a source that answers with stale data is
// listed as well. The result is empty when all are up to date, and notices() then makes nothing.
QStringList LiveMapView::sourceNotices() const
{
    QStringList out;
    const QString pattern = t(u"source_down"_s);
    for (const live_map::SourceState &source : m_page.sources) {
        if (source.ok && !source.stale)
            continue;
        QString at = source.at;
        // A source without a time gets a dash, so that the sentence has no hole where {t} stood.
        if (at.isEmpty())
            at = u"—"_s;
        QString text = pattern;
        text.replace(u"{s}"_s, source.label);
        text.replace(u"{t}"_s, at);
        out.append(text);
    }
    return out;
}

// Builds the parts and hangs them on the zone, which owns them afterwards. Each part is finished
// before it is placed, since the notices and the alerts card are positioned by their own size.
void LiveMapView::dock(QGraphicsItem *zone, const LmMetrics &lmm, QSizeF size,
                       const QHash<QString, double> &heights)
{
    const double g = lmm.gap();
    const double zw = size.width();
    const double zh = size.height();
    // Comes before the test for the bare dock, so failures of the sources are reported there too.
    // Its z value of 6 puts it under the other parts, which have 7.
    if (V2Item *shown = notices(lmm)) {
        shown->setParentItem(zone);
        shown->setZValue(6);
        const double top = LmMetrics::clamp(lmm.vh(6.4), 54, 72) + g;
        shown->setPos(std::max(0.0, (zw - shown->size().width()) / 2), top);
    }
    if (m_bare)
        return;
    // Leaves one gap between strip and rail. With a zone 1920 wide, gap 12 and rail 400, the strip
    // is 1484 wide and ends at 1496; the rail starts at 1508.
    const double stripW = std::max(0.0, zw - g - (lmm.railW() + 2 * g));
    V2Item *strip = kpis(lmm, stripW);
    strip->setParentItem(zone);
    strip->setZValue(7);
    strip->setPos(g, g);

    V2Item *railItem = rail(lmm, heights);
    railItem->setParentItem(zone);
    railItem->setZValue(7);
    railItem->setPos(zw - g - lmm.railW(), g);

    V2Item *alerts = alertsCard(lmm, heights.value(u"alerts"_s));
    alerts->setParentItem(zone);
    alerts->setZValue(7);
    // Anchored at the bottom, so the card grows upwards with its entries. In a zone too low for
    // it, it stays at the top edge rather than rising above it.
    alerts->setPos(g, std::max(0.0, zh - g - alerts->size().height()));
}

// Stacks the tab bar and the chosen tab's card without a gap, so that the two panels read as one.
V2Item *LiveMapView::rail(const LmMetrics &lmm, const QHash<QString, double> &heights)
{
    const qreal width = lmm.railW();
    auto *column = new V2Item;
    column->setObjectName(u"tlm-rail"_s);
    V2Item *bar = tabBar(lmm);
    bar->setParentItem(column);
    // A tab name other than the two tested here shows the drivers card, so card() always gets a
    // key from the table.
    const QString key = m_tab == u"online" || m_tab == u"companies" ? m_tab : u"drivers"_s;
    const lm_dock::TabDef *def = &lm_dock::kTabDefs[0];
    for (const lm_dock::TabDef &d : lm_dock::kTabDefs) {
        if (key == QLatin1String(d.key))
            def = &d;
    }
    CardOptions options;
    options.inTabs = true;
    // The companies list has no search, so its head goes without the button and its card without
    // the search row.
    options.search = key != u"companies";
    if (key == u"online")
        options.extra = onlineExtra(lmm);
    const QString titleKey = u"h_"_s + key;
    // With inTabs set, card() does not draw the icon, title, count or pill colour passed here.
    V2Item *cardItem =
        card(lmm, key, def->glyph, t(titleKey), QString::number(tabCount(key)), heights.value(key),
             key == u"online" ? live_map::kOnlineTab : c().accent, width, options);
    cardItem->setParentItem(column);
    cardItem->setPos(0, bar->size().height());
    column->resize({width, bar->size().height() + cardItem->size().height()});
    return column;
}

V2Item *LiveMapView::tabBar(const LmMetrics &lmm)
{
    const LmPalette &pal = c();
    const qreal width = lmm.railW();
    // Square below and rounded above, the counterpart of the card's panel.
    auto *bar = new live_map::Panel(pal, 14, false, true);
    bar->setObjectName(u"tlm-tabs"_s);
    // Empty when the cursor is not on the tabs; comparing it with an index is then false for each
    // tab, so no frame is drawn.
    const std::optional<int> cursorAt = cursorCell(u"tabs"_s, 0);
    // Each tab gets a third: a rail 420 wide puts them at 0, 140 and 280.
    const qreal tabW = width / 3;
    const QPointer<LiveMapView> self(this);
    for (int i = 0; i < 3; ++i) {
        const lm_dock::TabDef &d = lm_dock::kTabDefs[i];
        const QString key = QLatin1String(d.key);
        const bool selected = key == m_tab;
        auto *content = new V2Strip;
        // The glyph is left out on narrower screens to leave the room to label and count, before
        // Tab::resize() has to scale them down.
        if (lmm.w >= 1900) {
            content->add(new V2Glyph(VaduIcon{d.glyph}, lmm.fsS() + 1,
                                     selected ? pal.accent : pal.inkMuted));
            content->space(4);
        }
        auto *label = new V2Text(t(QLatin1String(d.label)),
                                 v2Style(lmm.tabFs(), 900, selected ? pal.ink : pal.inkSoft));
        label->setObjectName(u"tlm-tab-label"_s);
        content->add(label);
        QColor tone = key == u"online" ? live_map::kOnlineTab : pal.accent;
        if (!selected)
            tone.setAlphaF(0.8f);
        V2TextStyle countStyle = v2Style(0.9 * lmm.tabFs(), 900, Qt::white, true);
        // The pill has no padding above or below, so its height comes from this line height.
        countStyle.lineHeight = 1.5;
        auto *pill = new V2Box;
        pill->fill = tone;
        pill->padding = QMarginsF(6, 0, 6, 0);
        pill->setChild(new V2Text(QString::number(tabCount(key)), countStyle));
        pill->fit();
        pill->radius = pill->size().height() / 2;
        pill->setObjectName(u"tlm-tab-count"_s);
        content->add(pill, 4);
        auto *tab = new lm_dock::Tab(pal, selected, i == 0, cursorAt == i, content, [self, key] {
            if (self)
                self->setTab(key);
        });
        tab->setObjectName(u"tlm-tab-"_s + key);
        // Data 0 and 1 carry the selected state and the label on the item, where they can be read
        // without looking into its content.
        tab->setData(0, selected);
        tab->setData(1, t(QLatin1String(d.label)));
        tab->setToolTip(t(QLatin1String(d.label)));
        // This is the call that scales and centres the content, so the content has to be complete
        // by now.
        tab->resize({tabW, lmm.tabH()});
        bar->add(tab, {i * tabW, 0});
    }
    bar->resize({width, lmm.tabH()});
    return bar;
}

// Builds one figure, a label line above its number. The caller sets the size, and Figure::resize()
// then passes the width on to the lines.
V2Item *LiveMapView::kpi(const LmMetrics &lmm, const QString &key, char32_t glyph,
                         const QString &tone, qint64 value)
{
    const LmPalette &pal = c();
    const lm_dock::Tone inks = lm_dock::toneOf(tone, pal);
    auto *lines = new V2Column;
    auto *top = new V2Strip;
    if (lmm.wide()) {
        top->add(new V2Glyph(VaduIcon{glyph}, lmm.fsXs() * 0.95 + 1, inks.icon));
        top->space(4);
    }
    V2TextStyle labelStyle = v2Style(lmm.fsXs(), 800, pal.inkSoft);
    labelStyle.letterSpacing = 0.02 * lmm.fsXs();
    auto *label = new V2Text(t(u"k_"_s + key).toUpper(), labelStyle);
    // The label takes the width left over by the glyph, as its flex is the only one in this strip.
    label->flex = 1;
    label->loose = true;
    top->add(label);
    lines->add(top);
    V2TextStyle numberStyle = v2Style(lmm.kpiNum(), 900, inks.number, true);
    numberStyle.lineHeight = 1.08;
    auto *number = new V2Text(QString::number(value), numberStyle);
    number->setObjectName(u"tlm-kpi-value"_s);
    // A zero is dimmed but still shown, so the figures keep their places while the values change.
    if (value == 0)
        number->setOpacity(0.45);
    lines->add(number);
    auto *item = new lm_dock::Figure(inks.bar, lines);
    item->setObjectName(u"tlm-kpi-"_s + key);
    item->setData(0, value);
    return item;
}

V2Item *LiveMapView::kpis(const LmMetrics &lmm, qreal width)
{
    const LmPalette &pal = c();
    const bool collapsed = m_collapsed.value(u"kpis"_s);
    auto *face = new V2Strip;
    // The same two glyphs as the pager's arrows: the one for next while the strip is folded, the
    // one for previous while it is open.
    face->add(new V2Glyph(VaduIcon{collapsed ? char32_t(0xF054) : char32_t(0xF053)}, lmm.fsXs() + 4,
                          pal.inkSoft));
    if (collapsed)
        face->add(new V2Text(t(u"h_kpis"_s), v2Style(lmm.fsXs(), 800, pal.inkSoft)), 4);
    auto *toggle = new V2Box;
    toggle->radius = 7;
    toggle->border = pal.line;
    toggle->borderWidth = 1;
    toggle->padding = QMarginsF(5, 4, 5, 4);
    toggle->setChild(face);
    toggle->fit();
    toggle->setObjectName(u"tlm-kpis-toggle"_s);
    toggle->setToolTip(t(collapsed ? u"expand"_s : u"collapse"_s));
    const QPointer<LiveMapView> self(this);
    toggle->setOnTap([self] {
        if (self)
            self->toggleCollapse(u"kpis"_s);
    });
    auto *panel = new live_map::Panel(pal, 12);
    panel->setObjectName(u"tlm-kpis"_s);
    panel->setData(0, collapsed);
    // Folded, the panel shrinks to the toggle with a margin of 4 around it, and the width passed
    // in is not used.
    if (collapsed) {
        panel->add(toggle, {4, 4});
        panel->resize({toggle->size().width() + 8, toggle->size().height() + 8});
        return panel;
    }
    const qreal h = lmm.kpH();
    const qreal inner = h - 8;
    toggle->resize({toggle->size().width(), inner});
    panel->add(toggle, {4, 4});
    // A qreal, so that the division below keeps its fraction.
    const qreal n = std::size(lm_dock::kKpis);
    const qreal left = 4 + toggle->size().width();
    // Takes off the toggle, a gap of 4 before each figure and one at the end. At width 1484 with a
    // toggle 30 wide, left is 34 and each of the 12 figures gets (1484 - 34 - 4 - 48) / 12 =
    // 116.5; the last ends at 1480.
    const qreal each = std::max<qreal>(0, (width - left - 4 - 4 * n) / n);
    qreal x = left;
    for (const lm_dock::KpiDef &d : lm_dock::kKpis) {
        x += 4;
        const QString key = QLatin1String(d.key);
        V2Item *one = kpi(lmm, key, d.glyph, QLatin1String(d.tone), m_page.totals.value(key));
        one->resize({each, inner});
        panel->add(one, {x, 4});
        x += each;
    }
    panel->resize({width, h});
    return panel;
}

V2Item *LiveMapView::onlineExtra(const LmMetrics &lmm)
{
    const qint64 outdated = m_page.outdated;
    // No outdated apps means no chip; card() accepts the null and leaves the place out.
    if (outdated == 0)
        return nullptr;
    const live_map::ChipInks inks = live_map::outdatedInks(c().dark);
    QString text = u"↑"_s + QString::number(outdated);
    // With 3 outdated apps a narrow layout shows only the arrow and the number, a wide one adds
    // the word; the tooltip explains it in both.
    if (lmm.wide())
        text += u' ' + t(u"outdated_short"_s);
    auto *box = new V2Box;
    box->fill = inks.fill;
    box->border = inks.border;
    box->borderWidth = 1;
    box->padding = QMarginsF(7, 1, 7, 1);
    box->setChild(new V2Text(text, v2Style(lmm.fsXs(), 800, inks.text)));
    box->fit();
    box->radius = box->size().height() / 2;
    box->setToolTip(t(u"k_outdated"_s));
    box->setObjectName(u"tlm-outdated-chip"_s);
    return box;
}

// Without alerts the card is only a head: the empty option drops the pager, the collapse button
// and the body, and a short text takes their place. The height passed in then has no effect.
V2Item *LiveMapView::alertsCard(const LmMetrics &lmm, double body)
{
    const qint64 count = m_page.alertCount;
    CardOptions options;
    options.empty = count == 0;
    if (count == 0) {
        auto *none = new V2Text(t(u"no_alerts"_s), v2Style(lmm.fsXs(), 800, c().inkMuted));
        none->setObjectName(u"tlm-no-alerts"_s);
        // Lets the text share the head's free width; card() keeps a positive flex as it is.
        none->flex = 1;
        none->loose = true;
        options.extra = none;
    }
    return card(lmm, u"alerts"_s, 0xF071, t(u"h_alerts"_s), QString::number(count), body,
                live_map::kAlertsPill, lmm.dockW(), options);
}

// Returns null when there is nothing to report, which dock() tests. Otherwise the pills are
// stacked, centred under one another, at their own widths.
V2Item *LiveMapView::notices(const LmMetrics &lmm)
{
    const QStringList texts = sourceNotices();
    if (texts.isEmpty())
        return nullptr;
    const qreal size = LmMetrics::clamp(lmm.vw(0.64), 10, 13);
    auto *column = new V2Column;
    column->stretch = false;
    column->alignment = Qt::AlignHCenter;
    column->setObjectName(u"tlm-notices"_s);
    qreal width = 0;
    qreal height = 0;
    for (const QString &text : texts) {
        auto *line = new V2Strip;
        line->add(new V2Glyph(VaduIcon{0xF011}, size + 2, Qt::white));
        auto *words = new V2Text(text, v2Style(size, 800, Qt::white));
        words->setObjectName(u"tlm-notice-text"_s);
        line->add(words, 7);
        auto *pill = new V2Box;
        pill->fill = live_map::kNoticeFill;
        pill->radius = 9;
        pill->padding = QMarginsF(10, 5, 12, 5);
        pill->setChild(line);
        pill->fit();
        pill->setObjectName(u"tlm-notice"_s);
        // The column's size is worked out here: the widest pill and the sum of the heights. Two
        // pills 26 high give 26 + 4 + 26 = 56, as the gap is counted only from the second pill on.
        width = std::max(width, pill->size().width());
        column->add(pill, height > 0 ? 4 : 0);
        height += pill->size().height() + (height > 0 ? 4 : 0);
    }
    column->resize({width, height});
    // Comes last, when all pills and their texts are in place, so that the map beneath the notices
    // still gets clicks and drags.
    lm_dock::passThrough(column);
    return column;
}
