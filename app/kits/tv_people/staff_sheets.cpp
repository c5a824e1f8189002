#include "core/json_read.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/model/staff_pins.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/staff_board.h"
#include "kits/tv_people/staff_map_view.h"
#include "ui/kit/links.h"

#include <cmath>

namespace staff_sheets {

namespace staff_sheets_parts {

const QColor kInk(people_style::kNavy);
const QColor kMuted(people_style::kMuted);
const QColor kLive(people_style::kLive);
const QColor kButtonLine(people_style::kLine);
constexpr char32_t kRoute = 0xF4D7;
constexpr char32_t kShield = 0xF3ED;
constexpr char32_t kInfo = 0xF05A;

/// A fact's value: the text ("—" when empty) in `color`, cut after `lines` lines.
VaduPart value(QString text, QColor color, int lines)
{
    if (text.isEmpty())
        text = QStringLiteral("—");
    return [text, color, lines](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *item = new VaduModalText(text, vaduFont(people_style::kSheetValuePx, 800), color,
                                       box.width(), lines, Qt::AlignLeft, parent);
        return item->height();
    };
}

/// A line under the rest: the icon, then the text, in the muted ink.
VaduPart note(QString text, char32_t icon)
{
    return [text, icon](QGraphicsItem *parent, QSizeF box) -> qreal {
        const qreal side = 13;
        auto *glyph = new V2Glyph(VaduIcon{icon}, side, kMuted, parent);
        glyph->setPos(0, 12 + 2);
        auto *line = new VaduModalText(text, vaduFont(people_style::kSheetNotePx, 600), kMuted,
                                       std::max<qreal>(10, box.width() - side - 8), 3,
                                       Qt::AlignLeft, parent);
        line->setPos(side + 8, 12);
        return 12 + std::max(side + 2, line->height());
    };
}

} // namespace staff_sheets_parts

} // namespace staff_sheets

// ---- the board's sheets and map

StaffBoard::~StaffBoard() = default;

StaffMapState &StaffBoard::mapState()
{
    if (!m_map)
        m_map = std::make_unique<StaffMapState>([this] { m_host.staffRebuild(); },
                                                [this] { m_host.staffHold(30000); });
    return *m_map;
}

V2Item *StaffBoard::staffMapView(const staff_map::Board &board, QSizeF size,
                                 const QString &emptyText)
{
    StaffMapInput input;
    input.data = m_host.staffData();
    input.now = board.nowMs;
    for (const staff_map::StaffItem &item : board.shown)
        if (item.located)
            input.people.append(item.entry);
    input.emptyText = emptyText;
    input.clusterText = ts(QStringLiteral("cluster"));
    input.onPerson = [this](const kjson::Object &person) { openStaff(person); };
    input.onZone = [this](const QString &zone) { staffSetLoc(zone); };
    return mapState().build(input, size);
}

namespace staff_sheets_board {

/// The zone fact: the pill, the label in the zone colour and the distance, with the rule under
/// them; the geofence is read at each build.
VaduPart zoneFact(const StaffBoard &board, const VaduMetrics &m, staff_map::StaffItem item)
{
    return [&board, m, item](QGraphicsItem *parent, QSizeF box) -> qreal {
        const staff_map::Texts ts = board.texts();
        const QString zone = staff_map::zone(item.entry, item.located);
        V2Item *pill = board.staffZoneTag(m, item, 15, true);
        pill->setParentItem(parent);
        qreal x = pill->size().width() + 8;
        qreal y = 0;
        qreal rowHeight = pill->size().height();
        const auto place = [&](const QString &text, QColor color, int weight) {
            auto *item = new VaduModalText(text, vaduFont(people_style::kSheetValuePx, weight),
                                           color, box.width(), 1, Qt::AlignLeft, parent);
            const qreal width = item->usedWidth();
            if (x > 0 && x + width > box.width()) {
                x = 0;
                y += rowHeight + 4;
                rowHeight = 0;
            }
            item->setPos(x, y + std::max<qreal>(0, (pill->size().height() - item->height()) / 2));
            x += width + 8;
            rowHeight = std::max(rowHeight, item->height());
        };
        place(staff_map::zoneLabel(item, ts), staff_map::zoneColor(zone), 900);
        if (const std::optional<QString> distance = staff_sheets::zoneDistance(item, ts))
            place(*distance, staff_sheets::staff_sheets_parts::kMuted, 700);
        qreal height = y + rowHeight;
        if (const std::optional<QString> rule = staff_sheets::zoneRule(item, board.payload(), ts)) {
            auto *line = new VaduModalText(*rule, vaduFont(people_style::kSheetZoneRulePx, 600),
                                           staff_sheets::staff_sheets_parts::kMuted, box.width(), 2,
                                           Qt::AlignLeft, parent);
            line->setPos(0, height + 4);
            height += 4 + line->height();
        }
        return height;
    };
}

} // namespace staff_sheets_board

std::optional<VaduPart> staff_sheets::actionRow(const StaffBoard &board, const QString &destination)
{
    const std::function<void(const QString &)> open = board.host().staffVaduHost().openUrl;
    if (!open)
        return std::nullopt;
    const QString label = board.ts(QStringLiteral("m_route"));
    return VaduPart([open, destination, label](QGraphicsItem *parent, QSizeF) -> qreal {
        const qreal gap = 12;
        if (destination.isEmpty())
            return gap;
        auto *button = new V2Box(parent);
        button->radius = 10;
        button->fill = Qt::white;
        button->border = staff_sheets::staff_sheets_parts::kButtonLine;
        button->borderWidth = 1.5;
        button->padding = QMarginsF(14, 8, 16, 8);
        auto *row = new V2Strip();
        row->add(new V2Glyph(VaduIcon{staff_sheets::staff_sheets_parts::kRoute}, 15,
                             staff_sheets::staff_sheets_parts::kInk));
        V2TextStyle style;
        style.color = staff_sheets::staff_sheets_parts::kInk;
        style.size = 14;
        style.weight = 800;
        row->add(new V2Text(label, style), 8);
        button->setChild(row);
        button->setOnTap([open, destination] { open(destination); });
        button->setPos(0, gap);
        return gap + button->size().height();
    });
}

void StaffBoard::openStaff(const kjson::Object &person)
{
    using namespace staff_sheets::staff_sheets_parts;
    const staff_sheets::PersonFacts f =
        staff_sheets::personFacts(person, payload(), staffNow(), texts());
    VaduV2Info info;
    info.head.person = person;
    info.head.kicker = f.kicker;
    info.head.title = f.name;
    info.head.lines = f.lines;
    const staff_map::StaffItem item{person, true, std::nullopt};
    info.body = [this, f, item](VaduModalKit &kit) {
        QList<VaduFact> facts{
            {ts(QStringLiteral("m_zone")), staff_sheets_board::zoneFact(*this, kit.m(), item),
             true},
            {ts(QStringLiteral("m_status")),
             value(f.statusWord, staff_map::statusColor(f.status), 2), false},
            {ts(QStringLiteral("m_last")), value(f.last, kInk, 2), false},
            {ts(QStringLiteral("m_place")), value(f.place, kInk, 2), true},
            {ts(QStringLiteral("m_precision")), value(f.precision, kInk, 2), false},
            {ts(QStringLiteral("m_department")), value(f.department, kInk, 2), false},
            {ts(QStringLiteral("m_device")), value(f.device, kInk, 2), true},
        };
        if (f.status == u"live") {
            facts.append({ts(QStringLiteral("m_live")), value(f.liveUntil, kLive, 2), false});
            facts.append({ts(QStringLiteral("m_speed")), value(f.speed, kInk, 2), false});
        }
        QList<VaduPart> parts{kit.facts(facts)};
        if (std::optional<VaduPart> row = staff_sheets::actionRow(*this, f.destination))
            parts.append(*row);
        parts.append(note(ts(QStringLiteral("privacy")), kShield));
        return parts;
    };
    m_host.staffOpenModal(VaduModalRequest::info(std::move(info)));
}

void StaffBoard::openApp(const kjson::Object &entry)
{
    using namespace staff_sheets::staff_sheets_parts;
    if (const std::optional<kjson::Object> person = staff_sheets::handOver(entry, payload())) {
        openStaff(*person);
        return;
    }
    const staff_sheets::EntryFacts opened =
        staff_sheets::entryFacts(entry, payload(), staffNow(), texts());
    VaduV2Info info;
    info.head.person = entry;
    info.head.kicker = opened.kicker;
    info.head.title = opened.name;
    info.head.lines = opened.lines;
    info.body = [this, entry](VaduModalKit &kit) {
        // The ages follow the board's clock at each build.
        const staff_sheets::EntryFacts f =
            staff_sheets::entryFacts(entry, payload(), staffNow(), texts());
        QList<VaduFact> facts;
        if (!f.lastTime.isEmpty())
            facts.append({ts(QStringLiteral("m_last_pos")), value(f.lastPos, kInk, 3), true});
        facts.append({ts(QStringLiteral("m_zone")),
                      staff_sheets_board::zoneFact(*this, kit.m(), f.item), true});
        if (!f.stale) {
            facts.append({ts(QStringLiteral("m_app")),
                          value(f.app, staff_sheets::appColor(f.status), 3), false});
            facts.append({ts(QStringLiteral("m_seen")), value(f.seen, kInk, 3), false});
        }
        facts.append({ts(QStringLiteral("m_department")), value(f.department, kInk, 3), false});
        facts.append({ts(QStringLiteral("m_position")), value(f.rule, kInk, 3), true});
        QList<VaduPart> parts{kit.facts(facts)};
        if (std::optional<VaduPart> row = staff_sheets::actionRow(*this, QString()))
            parts.append(*row);
        if (!f.stale)
            parts.append(note(ts(QStringLiteral("app_note")), kInfo));
        return parts;
    };
    m_host.staffOpenModal(VaduModalRequest::info(std::move(info)));
}
