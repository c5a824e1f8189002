// The detail window's builds: header, information lists, tab choice, blocks and formats.
#include "kits/tv_office/office_modal.h"

#include "kits/tv_office/office_card.h"
#include "kits/tv_office/office_hud.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office_world/model/office_world_model.h"
#include "ui/runtime/overlay_host.h"

#include <QDateTime>
#include <QPointer>

#include <cmath>

using namespace office_world;

namespace ai_office {

// Functions have no equality in C++, so a tap counts just by being set or not, and `make` is left
// out, with `key` standing for the control. A row whose tap changes its target but nothing else
// therefore still compares equal. Sections compare their children through this same operator, to
// whatever depth they nest.
bool AiOfficeBlock::operator==(const AiOfficeBlock &other) const
{
    // The sizes are compared before std::equal because its three-iterator form trusts the second
    // range to be as long as the first and would read past the end of a shorter one.
    return kind == other.kind && text == other.text && colour == other.colour && dim == other.dim &&
           children == other.children && kpis == other.kpis && rows.size() == other.rows.size() &&
           std::equal(rows.cbegin(), rows.cend(), other.rows.cbegin(),
                      [](const AiOfficeHoursRow &a, const AiOfficeHoursRow &b) {
                          return a.label == b.label && a.counts == b.counts;
                      }) &&
           note == other.note && empty == other.empty && title == other.title &&
           hourNow == other.hourNow && sub == other.sub && badge == other.badge &&
           actor == other.actor && side == other.side && bool(tap) == bool(other.tap) &&
           key == other.key;
}

// The result points into `tabs`, so it holds just as long as that list lives unchanged. With a
// repeated id the first tab wins.
const AiOfficeTab *findTab(const AiOfficeTabs &tabs, const QString &id)
{
    for (const AiOfficeTab &tab : tabs) {
        if (tab.id == id)
            return &tab;
    }
    return nullptr;
}

// Members are initialised in the order the class declares them, which is why `full` can read `v3`
// here. A reordering in the header would break that.
AiOfficeModalBuild::AiOfficeModalBuild(const AiOfficeV2View &view, std::shared_ptr<OActor> actor,
                                       const QString &room, qint64 nowS)
    : view(view), actor(std::move(actor)), world(view.world()), sim(view.sim()), v3(view.v3Layer()),
      full(v3 && v3->full()), now(nowS)
{
    // The parameter `actor` has been moved from by now, so the member has to be tested. `room` is
    // likewise the key passed in, and `this->room` the room found for it.
    if (!this->actor && world && !room.isEmpty())
        this->room = world->roomOf(room);
    // The header comes first since it fills `info`, which dispatch() puts in the fallback tab.
    header();
    dispatch();
}

QString AiOfficeModalBuild::tr(const QString &key, const OTextValues &vars) const
{
    return view.text(key, vars);
}

void AiOfficeModalBuild::header()
{
    // An actor wins over a room. With neither, label, name and info stay empty.
    if (actor) {
        name = actor->name;
        const OV3Actor *record = OV3Layer::v3of(*actor);
        // Presence is tested ahead of the kind, so an actor with presence gets this label even if
        // its kind is "task".
        if (actor->presence()) {
            label = tr(QStringLiteral("ov3_p_title"));
        } else if (actor->kind == u"task" && v3 && record) {
            // For a live task the record's own kind picks the label. A kind not listed below falls
            // through to the build label.
            const QString &role = record->kind;
            if (role == u"task") {
                label = tr(QStringLiteral("ov3_task"));
                const QString model = kjson::str(record->data, "model_tag");
                if (!model.isEmpty())
                    label += QStringLiteral(" · ") + model;
            } else if (role == u"emu" || role == u"qemu") {
                label = tr(QStringLiteral("ov3_b_emu"));
            } else if (role == u"rclient") {
                label =
                    tr(OV3Visit::fromJson(record->data).report ? QStringLiteral("ov3_recep_report")
                                                               : QStringLiteral("ov3_recep_chat"));
            } else if (role == u"ratt") {
                label = tr(QStringLiteral("ov3_recep_attendant"));
            } else {
                label = tr(QStringLiteral("ov3_b_build"));
            }
        } else {
            // This branch also takes a "task" actor that has no live layer or no record, and
            // labels it as a department.
            label = actor->kind == u"agent" ? QStringLiteral("AI")
                                            : tr(QStringLiteral("room_department"));
        }
        info = actorInfo(*actor);
        return;
    }
    if (room) {
        label = tr(QStringLiteral("room_label"));
        name = view.roomName(*room);
        info = room->key == u"server" && buildsAvailable() ? serverInfo(*room) : roomInfo(*room);
    }
}

void AiOfficeModalBuild::dispatch()
{
    // The order decides: a room listed by presence gets the presence tabs even when its key is
    // "server", "lobby" or "hub". With an actor `room` is null, so the first test fails and the
    // actor branch is reached. With no subject at all one summary tab holds the empty info.
    if (room && v3 && v3->presence && v3->presence->rooms.contains(room->key))
        tabs = presenceRoomTabs(*room);
    else if (actor)
        tabs = actorTabs(*actor);
    else if (room && room->key == u"server")
        tabs = serverTabs(*room);
    else if (room && room->key == u"lobby")
        tabs = lobbyTabs(*room);
    else if (room && room->key == u"hub")
        tabs = hubTabs(*room);
    else if (room)
        tabs = roomTabs(*room);
    else
        tabs = {{QStringLiteral("summary"), info}};
}

std::function<void()> AiOfficeModalBuild::selectTap(const std::shared_ptr<OActor> &who) const
{
    // The tap is stored in a block and can run long after this build is gone, so it captures
    // guarded references instead of `this`. The cast is needed because the build sees the view as
    // const while the tap has to act on it.
    QPointer<AiOfficeV2View> owner(const_cast<AiOfficeV2View *>(&view));
    std::weak_ptr<OActor> chosen(who);
    return [owner, chosen] {
        // lock() holds the actor for the length of the tap, so closing the window cannot free it
        // before it is selected.
        const std::shared_ptr<OActor> actor = chosen.lock();
        AiOfficeV3Ui *ui = owner ? owner->v3Ui() : nullptr;
        if (!ui || !actor)
            return;
        if (ui->modalWindow)
            KOverlayHost::close(ui->modalWindow, std::nullopt);
        owner->v3Select(actor, ui->nowUs());
    };
}

bool AiOfficeModalBuild::buildsAvailable() const
{
    return v3 && kjson::isTrue(kjson::at(v3->builds, "available"));
}

// --- Blocks ----------------------------------------------------------------------------------

AiOfficeBlock AiOfficeModalBuild::_line(const QString &text, std::optional<QRgb> c, bool dim)
{
    AiOfficeBlock block;
    block.kind = AiOfficeBlock::Kind::Line;
    block.text = text;
    block.colour = c;
    block.dim = dim;
    return block;
}

AiOfficeBlock AiOfficeModalBuild::_sec(const QString &title, AiOfficeBlocks children)
{
    AiOfficeBlock block;
    block.kind = AiOfficeBlock::Kind::Section;
    block.text = title;
    block.children = std::move(children);
    return block;
}

AiOfficeBlock AiOfficeModalBuild::_kpis(const QList<std::pair<QString, QString>> &tiles)
{
    AiOfficeBlock block;
    block.kind = AiOfficeBlock::Kind::Kpis;
    for (const auto &tile : tiles) {
        // A pair with just one side empty still makes a tile.
        if (!tile.first.isEmpty() || !tile.second.isEmpty())
            block.kpis.append(tile);
    }
    return block;
}

AiOfficeBlock
AiOfficeModalBuild::_hours(const QList<std::pair<QString, const kjson::Value *>> &series,
                           const QString &caption) const
{
    // The raw values are read here and copied as counts, so the finished block does not depend on
    // the JSON they came from.
    QList<AiOfficeHoursRow> rows;
    for (const auto &entry : series)
        rows.append({entry.first, _h(entry.second)});
    return _hours(rows, caption);
}

AiOfficeBlock AiOfficeModalBuild::_hours(const QList<AiOfficeHoursRow> &series,
                                         const QString &caption) const
{
    return hoursBlock(series, caption, tr(QStringLiteral("ov3_today_none")),
                      tr(QStringLiteral("ov3_table")), now);
}

AiOfficeBlock AiOfficeModalBuild::hoursBlock(const QList<AiOfficeHoursRow> &series,
                                             const QString &caption, const QString &empty,
                                             const QString &title, qint64 now)
{
    AiOfficeBlock block;
    block.kind = AiOfficeBlock::Kind::Hours;
    block.rows = series;
    block.note = caption;
    block.empty = empty;
    block.title = title;
    // The hour is part of the block's equality, so the chart compares as changed when the hour
    // turns, even with the same counts.
    block.hourNow = japanHourOf(now);
    return block;
}

// --- Formats ---------------------------------------------------------------------------------

QString AiOfficeModalBuild::_dur(qint64 seconds)
{
    // Seconds are dropped, not rounded: 59 gives "0min", 3599 gives "59min" and 3725 gives "1h02".
    seconds = std::max<qint64>(seconds, 0);
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds % 3600) / 60;
    if (h == 0)
        return QString::number(m) + QStringLiteral("min");
    return QString::number(h) + QLatin1Char('h') +
           QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
}

QString AiOfficeModalBuild::_hm(double unixSeconds)
{
    // The negated comparison also turns away NaN, which a plain `unixSeconds < 1` would let
    // through.
    if (!(unixSeconds >= 1) || !std::isfinite(unixSeconds))
        return {};
    // The cap comes before the cast, as converting a double too large for qint64 is undefined.
    const qint64 whole = qint64(std::floor(std::min(unixSeconds, 253402300799.0)));
    // Adding nine hours and reading the result as UTC gives Japan's clock without time zone data,
    // since Japan keeps no summer time. 54000 (15:00 UTC) becomes "00:00".
    return QDateTime::fromSecsSinceEpoch(whole + 9 * 3600, Qt::UTC)
        .toString(QStringLiteral("HH:mm"));
}

QList<int> AiOfficeModalBuild::_h(const kjson::Value *raw)
{
    return office_world::hourRow(raw);
}

int AiOfficeModalBuild::japanHourOf(qint64 unixSeconds)
{
    const qint64 local = unixSeconds + 9 * 3600;
    // C++ remainders keep the sign of the left side, so a day is added and the remainder taken
    // again. A local time of −1 becomes 86399 and gives hour 23.
    return int(((local % 86400) + 86400) % 86400 / 3600);
}

// --- Rooms -----------------------------------------------------------------------------------

std::vector<std::shared_ptr<OActor>> AiOfficeModalBuild::_inRoom(const ORoom &place) const
{
    std::vector<std::shared_ptr<OActor>> out;
    if (!sim || !world)
        return out;
    const int width = world->W();
    const std::vector<ORoom *> &cells = world->room();
    for (const std::shared_ptr<OActor> &each : sim->actors) {
        // NaN fails every comparison in the range test below, so it would slip past that test into
        // the index cast. It has to be caught here.
        if (!each || !each->visible || !std::isfinite(each->x) || !std::isfinite(each->y))
            continue;
        const double col = std::floor(each->x / kTilePx);
        // With 16 px tiles, y = 20 is row 1 and y = 19 is still row 0.
        const double row = std::floor((each->y - 4) / kTilePx);
        // The column needs its own check: one past the width would index the first cell of the
        // next row.
        if (col < 0 || row < 0 || col >= width || row >= world->H)
            continue;
        const std::size_t index = std::size_t(row) * std::size_t(width) + std::size_t(col);
        // Rooms are matched by address, so `place` must be the world's own object. A copy of it
        // would match no cell.
        if (index < cells.size() && cells[index] == &place)
            out.push_back(each);
    }
    return out;
}

AiOfficeBlocks AiOfficeModalBuild::roomInfo(const ORoom &place) const
{
    AiOfficeBlocks out;
    const QString suffix = v3 ? v3->roomSuffix(place) : QString();
    if (!suffix.isEmpty())
        out.append(_line(suffix, tone::kAccent));
    const QString noteKey = QStringLiteral("roomnote_") + place.key;
    const QString note = tr(noteKey);
    // A result that still starts with the key's prefix is taken to mean that there is no text for
    // this room.
    if (!note.startsWith(QStringLiteral("roomnote_")))
        out.append(_line(note, std::nullopt, true));
    const std::vector<std::shared_ptr<OActor>> people = _inRoom(place);
    if (!people.empty()) {
        AiOfficeBlocks lines;
        // The title counts everyone while the lines stop at 12: with 15 people it reads "15" above
        // 12 lines.
        for (std::size_t i = 0; i < people.size() && i < 12; ++i)
            lines.append(
                _line(people[i]->name + QStringLiteral(" · ") + v3StatusOf(view, *people[i])));
        out.append(_sec(QString::number(people.size()), std::move(lines)));
    }
    return out;
}

} // namespace ai_office
