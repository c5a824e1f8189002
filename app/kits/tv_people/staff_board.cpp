/*
 * Turns a host view's JSON staff block into what one build of the board shows: derive() combines
 * the block with the location, search text and clock offset held here. The setters store their
 * value and then ask the host to rebuild, and no filtered list is kept between builds. Texts come
 * from the block's own copy first and from the host second. staffOnData() has to run after each
 * load, because the board's present time rests on the offset it stores. The zone pill at the end
 * is measured once when built and painted from that fixed style.
 */
#include "kits/tv_people/staff_board.h"
#include "core/json_read.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/staff_map_view.h"

#include "core/timers.h"
#include "core/wall_clock.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>

// ---- the host over a V2 view

StaffBoardViewHost::StaffBoardViewHost(V2View &view, Options options)
    : m_view(view), m_options(std::move(options))
{
}

QString StaffBoardViewHost::staffDept() const
{
    // An unset callback counts as no department chosen, so the result is then an empty string.
    return m_options.dept ? m_options.dept() : QString();
}

QString StaffBoardViewHost::staffHostText(const QString &key) const
{
    return m_view.t(key);
}

int StaffBoardViewHost::staffHold(int ms)
{
    return m_view.hold(ms);
}

void StaffBoardViewHost::staffRebuild()
{
    // The list's lines show the board's own state (filters, open heads): made anew.
    m_view.refreshLines();
}

V2Block &StaffBoardViewHost::staffBlock(const QString &id)
{
    return m_view.block(id);
}

const V2Block *StaffBoardViewHost::staffFindBlock(const QString &id) const
{
    return m_view.findBlock(id);
}

void StaffBoardViewHost::staffOpenModal(VaduModalRequest::Ptr request)
{
    m_view.openModal(std::move(request));
}

const VaduHost &StaffBoardViewHost::staffVaduHost() const
{
    return m_view.host();
}

V2Item *StaffBoardViewHost::staffCard(const VaduMetrics &m, const QString &count,
                                      const QString &empty, VaduIcon icon,
                                      std::function<QList<V2Line>(qreal width)> lines,
                                      const QString &title, QColor accent)
{
    // The icon goes in twice: as an argument of the block and, through the options, as the icon of
    // its empty state.
    V2BlockOptions options;
    options.emptyIcon = icon;
    return m_view.v2Block(m, count, empty, icon, StaffBoard::kListBlock, std::move(lines), title,
                          accent, std::move(options));
}

// ---- the board

StaffBoard::StaffBoard(StaffBoardHost &host)
    : m_host(host), m_wallBase(KWallClock::nowMs()), m_steadyBase(KTimers::now())
{
}

void StaffBoard::setStaffQuery(const QString &query)
{
    m_query = query.trimmed();
    m_host.staffRebuild();
}

void StaffBoard::setStaffOpen(const QString &group, bool open)
{
    // Inserting replaces an earlier choice for the same group, and the choice outlives the
    // rebuild. The hold comes first, so it is already requested for 30 seconds when the rebuild
    // runs.
    m_open.insert(group, open);
    m_host.staffHold(30000);
    m_host.staffRebuild();
}

qint64 StaffBoard::deviceNowMs() const
{
    // Between loads only the timers' clock moves the result, so setting the wall clock causes no
    // jump midway. Bases of 1,000,000 and 5,000 with a timer reading of 8,000 give 1,003,000.
    return m_wallBase + (KTimers::now() - m_steadyBase);
}

void StaffBoard::staffOnData()
{
    // The device clock is read again at each load, so that a changed wall clock is followed.
    m_wallBase = KWallClock::nowMs();
    // Both bases must be renewed before the offset is worked out, because deviceNowMs() in the
    // next statement reads them.
    m_steadyBase = KTimers::now();
    m_offsetMs =
        staff_map::offsetMs(staff_map::isoMs(kjson::textOrJson(payload(), "now")), deviceNowMs());
}

qint64 StaffBoard::staffNow() const
{
    return deviceNowMs() + m_offsetMs;
}

QString StaffBoard::ts(const QString &key) const
{
    // The bytes are held in a local because the string view built below only points into them.
    const QByteArray utf8 = key.toUtf8();
    if (const kjson::Object *copy = kjson::obj(kjson::at(m_host.staffData(), "copy"))) {
        const QString own =
            kjson::str(*copy, std::string_view(utf8.constData(), size_t(utf8.size())));
        // An empty text in the block counts as missing, so a blank entry cannot hide the host's
        // text.
        if (!own.isEmpty())
            return own;
    }
    return m_host.staffHostText(key);
}

staff_map::Texts StaffBoard::texts() const
{
    return [this](const QString &key) { return ts(key); };
}

kjson::Object StaffBoard::payload() const
{
    return staff_map::payloadOf(m_host.staffData());
}

staff_map::Board StaffBoard::derive() const
{
    staff_map::Filters filters;
    filters.loc = m_loc;
    filters.base = m_host.staffFilters();
    // The location applies for every host, but the search text and department stay empty unless
    // the host filters by them. A stored query therefore has no effect in a host without filters.
    if (filters.base) {
        filters.dept = m_host.staffDept();
        filters.query = m_query;
    }
    return staff_map::Board::derive(m_host.staffData(), filters, staffNow(),
                                    ts(QStringLiteral("no_dept")));
}

QList<staff_map::StaffItem> StaffBoard::staffItems() const
{
    return staff_map::items(payload());
}

QList<staff_map::StaffItem> StaffBoard::staffShown() const
{
    return derive().shown;
}

QList<staff_map::StaffItem> StaffBoard::staffBase() const
{
    return derive().base;
}

QString StaffBoard::staffNav(const QString &block, VaduKey key) const
{
    if (block == kListBlock && key == VaduKey::up)
        return m_host.staffUp();
    return {};
}

QString StaffBoard::zoneWord(const QString &zone) const
{
    return ts(staff_map::zoneWordKey(zone));
}

QString StaffBoard::staffZoneLabel(const staff_map::StaffItem &item) const
{
    return staff_map::zoneLabel(item, texts());
}

V2Item *StaffBoard::staffZoneTag(const VaduMetrics &m, const staff_map::StaffItem &item,
                                 std::optional<qreal> size, bool words) const
{
    const qreal s = size.value_or(m.fsXs() * 0.9);
    return new StaffZonePill(staff_map::zoneLook(item, texts(), words), s);
}

void StaffBoard::staffSetLoc(const QString &code)
{
    m_host.staffHold(30000);
    m_loc = staff_map::nextLoc(m_loc, code);
    m_host.staffRebuild();
    if (m_host.staffFindBlock(kListBlock))
        m_host.staffBlock(kListBlock).page = 0;
}

QString StaffBoard::staffAgo(const QString &iso) const
{
    return staff_map::ago(texts(), iso, staffNow());
}

// ---- the zone pill

namespace staff_board_pill {

QFont textFont(qreal size)
{
    return vaduFont(size, 900);
}

qreal padX(qreal size)
{
    return size * 0.6;
}

qreal padY(qreal size)
{
    return size * 0.3;
}

qreal gap(qreal size)
{
    return size * 0.35;
}

} // namespace staff_board_pill

// The style is built from m_tag, not from the moved-from parameter, which works because m_tag is
// declared before m_style. At size 10 the padding is 6 at the sides and 3 above and below, with a
// gap of 3.5 that falls to 0 when there is no text.
StaffZonePill::StaffZonePill(staff_map::ZoneLook tag, qreal size, QGraphicsItem *parent)
    : V2Item(parent), m_tag(std::move(tag)),
      m_style(people_style::kZonePill.withTone(KToneColors{m_tag.ink, m_tag.fill, m_tag.border})
                  .withOwnFont(staff_board_pill::textFont(size))
                  .withExactLayout(
                      QMarginsF(staff_board_pill::padX(size), staff_board_pill::padY(size),
                                staff_board_pill::padX(size), staff_board_pill::padY(size)),
                      size, m_tag.text ? staff_board_pill::gap(size) : 0))
{
    setSize(m_style.exactSizeFor(m_tag.text.value_or(QString())));
    if (m_tag.text)
        setToolTip(*m_tag.text);
}

void StaffZonePill::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The glyph is copied so that the painting callback holds a plain value and needs no access to
    // the item.
    const char32_t glyph = m_tag.icon;
    kPaintChip(*painter, QRectF(QPointF(0, 0), m_size), m_style, m_tag.text.value_or(QString()),
               [glyph](QPainter &p, const QRectF &box, const QColor &ink) {
                   VaduIcon{glyph}.paint(p, box, box.width(), ink);
               });
}
