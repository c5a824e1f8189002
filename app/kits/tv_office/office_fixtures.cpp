// Desk monitors, wall screens, wall clocks, room signs and ticket boards, and the helpers the
// fixtures share (tolerant numbers, sign texts, actor keys).
#include "kits/tv_office/office_fixtures.h"

#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace office_world;

namespace ai_office {

namespace {

/// A scalar as text: numbers as the pixel font shows them, texts as they are.
QString scalarText(const kjson::Value *value)
{
    // An absent value and a JSON null both give an empty text, which sign() takes as no version to
    // draw.
    if (!value || value->is_null())
        return {};
    if (value->is_number())
        return officeNumText(officeNum0(value));
    return kjson::str(value);
}

} // namespace

// fmod keeps the sign of `a`, so a negative remainder is moved up by `b`: -1 wrapped at 5 gives 4.
// `b` must be positive.
double officeWrap(double a, double b)
{
    const double r = std::fmod(a, b);
    return r < 0 ? r + b : r;
}

// An absent value, or one that yields no number, counts as 0.
double officeNum0(const kjson::Value *value)
{
    return kjson::number(value).value_or(0);
}

QString officeNumText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Whole values are printed as integers because six significant digits would turn 1500000 into
    // "1.5e+06". The limit also keeps the cast within the range of qint64.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 6);
}

// The actor's sprite name wins when it has one. Otherwise agent 7 becomes "a7", and an actor of
// any other kind with that id becomes "p7".
QString officeActorKey(const OActor &actor)
{
    if (actor.sprite && !actor.sprite->isEmpty())
        return *actor.sprite;
    return (actor.kind == u"agent" ? QStringLiteral("a") : QStringLiteral("p")) +
           QString::number(actor.id);
}

// The angle is in radians, clockwise from twelve o'clock. Rows grow downwards, hence the minus
// before the cosine: from (6, 6), a quarter turn at length 5 ends at (11, 6).
QPoint officeHandTip(QPointF centre, double angle, double length)
{
    return {int(std::round(centre.x() + std::sin(angle) * length)),
            int(std::round(centre.y() - std::cos(angle) * length))};
}

// A game key "game:space-race" on a sign 48 wide reads "SPACE RACE"; without a width it is cut to
// "SPAC". A width of exactly 40 still counts as narrow.
QString officeSignName(const QString &key, bool game, std::optional<int> width)
{
    QString name = key;
    if (game) {
        const int at = int(name.indexOf(QLatin1String("game:")));
        if (at >= 0)
            name.remove(at, 5);
        name.replace(QLatin1Char('-'), QLatin1Char(' '));
    }
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    name = name.toUpper();
    return name.left(width && *width > 40 ? 11 : 4);
}

// Keeps digits and dots, then cuts to five characters: "v1.2.3-beta4" becomes "1.2.34" and then
// "1.2.3".
QString officeSignVersion(const QString &version)
{
    QString out;
    for (const QChar c : version) {
        if ((c >= u'0' && c <= u'9') || c == u'.')
            out.append(c);
    }
    return out.left(5);
}

// The empty board is static so that a reference can be returned even without a simulation.
// Otherwise the reference points into the simulation and must not outlive it.
const OLiveBoard &AiOfficeFixtures::board() const
{
    static const OLiveBoard kNone;
    const OSim *sim = m_p.m_view.sim();
    return sim ? sim->board : kNone;
}

// --- Desk monitors ------------------------------------------------------------------------

void AiOfficeFixtures::monitor(const OObj &o, double t)
{
    // (a, b) is the top left corner of the 14 by 9 screen, and c is its second row. The contents
    // below are laid out to stay within that area.
    const double a = o.x + 1;
    const double b = o.y + 1;
    const double c = b + 1;
    const QString &state = o.state;
    auto screen = [&](const char *colour) { m_p.rect(a, b, 14, 9, QString::fromLatin1(colour)); };
    if (state == u"off") {
        screen(tv_office_style::kMonitorBlack);
        m_p.rect(a + 2, c, 3, 1, tv_office_style::kMonitorDarkSlateGray);
    } else if (state == u"idle") {
        screen(tv_office_style::kMonitorBlack2);
        // The block runs to and fro: the value wraps at 24 and its upper half is folded back, so
        // 15 becomes 9. Exactly 12 folds onto itself, and the wrap below turns it into 0, which
        // keeps the block of width 2 on the screen. Adding a and b starts monitors at different
        // places on different phases.
        double m = officeWrap(3 * t + a, 24);
        if (m >= 12)
            m = 24 - m;
        const double dx = officeWrap(std::floor(m), 12);
        m_p.rect(a + dx, b + 2 + std::floor(officeWrap(2 * t + b, 5)), 2, 2,
                 tv_office_style::kMonitorSkyBlue);
    } else if (state == u"task") {
        screen(tv_office_style::kMonitorBlack3);
        static const QString kLines[] = {
            tv_office_style::kMonitorLinesSpringGreen, tv_office_style::kMonitorLinesGoldenrod,
            tv_office_style::kMonitorLinesDeepSkyBlue, tv_office_style::kMonitorLinesMediumOrchid};
        const qint64 f = qint64(std::floor(6 * t));
        // At each step a line takes the look its lower neighbour had, so the code seems to scroll
        // up. Seven and nine share no factor, so the nine values of k give nine different lengths.
        // The longest, k = 5, starts at a + 3 with width 11 and ends exactly at the screen's edge.
        for (int i = 0; i < 4; ++i) {
            const int k = int(officeWrap(double(f + i), 9));
            m_p.rect(a + 1 + (k % 3), c + 2 * i, (7 * k) % 9 + 3, 1, kLines[k & 3]);
        }
    } else if (state == u"report") {
        screen(tv_office_style::kMonitorLinen);
        m_p.rect(a, b, 14, 2, tv_office_style::kMonitorCoral);
        // The bars grow from 6 to 11 and start again. The first and third are 6 steps apart and
        // therefore move together.
        const qint64 g = qint64(std::floor(4 * t));
        for (int i = 0; i < 3; ++i)
            m_p.rect(a + 1, b + 3 + 2 * i, officeWrap(double(g + 3 * i), 6) + 6, 1,
                     tv_office_style::kMonitorSlateGray);
    } else if (state == u"ocr") {
        screen(tv_office_style::kMonitorBlack4);
        m_p.rect(a + 3, c, 8, 8, tv_office_style::kMonitorLinen2);
        // The scan line passes over the page's eight rows and sticks out by one pixel on either
        // side.
        m_p.rect(a + 2, c + std::floor(officeWrap(6 * t, 8)), 10, 1,
                 tv_office_style::kMonitorMediumSlateBlue);
    } else if (state == u"cad") {
        screen(tv_office_style::kMonitorBlack5);
        for (const double gx : {2.0, 6.0, 10.0})
            m_p.rect(a + gx, b, 1, 9, tv_office_style::kMonitorDarkSlateGray2);
        const QString part = tv_office_style::kMonitorPartLightSkyBlue;
        m_p.rect(a + 2, b + 2, 7, 1, part);
        m_p.rect(a + 2, b + 2, 1, 5, part);
        m_p.rect(a + 8, b + 2, 1, 5, part);
        m_p.rect(a + 2, b + 6, 7, 1, part);
        const qint64 l = qint64(std::floor(1.2 * t));
        // Three positions keep this mark inside the outline: it ends at a + 7 at most, and the
        // right side is at a + 8.
        m_p.rect(a + 4 + officeWrap(double(l), 3), b + 4, 2, 1,
                 tv_office_style::kMonitorNavajoWhite);
        m_p.rect(a + 10, c + officeWrap(double(l), 6), 3, 1, tv_office_style::kMonitorAzure);
    } else if (state == u"chat") {
        screen(tv_office_style::kMonitorAliceBlue);
        // The two bubbles move towards each other by one row and back. At f = 1 the upper fills
        // rows b + 2 and b + 3 and the lower b + 4 and b + 5, so they touch without overlapping.
        const int f = int(qint64(std::floor(1.5 * t)) & 1);
        m_p.rect(a + 1, c + f, 7, 2, tv_office_style::kMonitorDeepSkyBlue);
        m_p.rect(a + 6, b + 5 - f, 7, 2, tv_office_style::kMonitorLightGray);
    } else {
        // A document: "recent", an empty or an unknown state.
        screen(tv_office_style::kMonitorAliceBlue2);
        m_p.rect(a, b, 14, 1, tv_office_style::kMonitorDeepSkyBlue);
        for (int i = 0; i < 3; ++i)
            m_p.rect(a + 1, b + 2 + 2 * i, 9 - 2 * i, 1, tv_office_style::kMonitorLightSlateGray);
    }
    // Put after the contents, so the monitor's art lies over them. The wall clocks do the reverse,
    // since their hands belong on top of the face.
    put(
        &o, 0, [] { return QStringLiteral("monitor"); }, o.x, o.y);
}

// --- Wall screens -------------------------------------------------------------------------

void AiOfficeFixtures::screen(const OWallDecor &d, const OSim &sim, double t)
{
    const double X = d.x;
    const double Y = d.y;
    const double W = d.ww.value_or(48);
    const double H = d.hh.value_or(22);
    // The first row below the black area, from which the lower contents are measured upwards.
    const double B = Y + H - 3;
    m_p.rect(X + 2, Y + 2, W - 4, H - 5, tv_office_style::kScreenBlack);
    const OLiveBoard &board = sim.board;
    // The value is a percentage. It is capped at 100 and shows at least one pixel: in a bar 26
    // wide, 50 fills 13, 150 fills 26 and 0 fills 1.
    auto bar = [&](double x, double y, double width, double value, const QString &colour) {
        m_p.rect(x, y, width, 3, tv_office_style::kScreenDarkSlateGray);
        m_p.rect(x, y, std::max(std::round(width * std::min(value / 100, 1.0)), 1.0), 3, colour);
    };
    const QString show = d.show.value_or(QString());
    const QString red = tv_office_style::kScreenRedTomato;
    if (show == u"server") {
        const QString label = tv_office_style::kScreenLabelLavender;
        m_p.text(QStringLiteral("CPU"), X + 4, Y + 4, label);
        m_p.text(QStringLiteral("MEM"), X + 4, Y + 10, label);
        // On a low screen the last row moves up to stay inside. At the default height of 22, B is
        // Y + 19, so the label goes to Y + 14 and its bar to Y + 15.
        m_p.text(QStringLiteral("DSK"), X + 4, std::min(Y + 16, B - 5), label);
        const double cpu = board.loadPercent;
        // The bar turns red above 85; exactly 85 keeps the normal colour.
        bar(X + 17, Y + 5, W - 22, cpu, cpu > 85 ? red : tv_office_style::kScreenSpringGreen);
        bar(X + 17, Y + 11, W - 22, board.memoryPercent, tv_office_style::kScreenDeepSkyBlue);
        bar(X + 17, std::min(Y + 17, B - 4), W - 22, board.diskPercent,
            tv_office_style::kScreenGoldenrod);
    } else if (show == u"hub") {
        const QString ai = QStringLiteral("AI ") + QString::number(board.agentsWorking) +
                           QLatin1Char('/') + QString::number(board.agents);
        m_p.text(ai, X + 5, Y + 5, tv_office_style::kScreenTurquoise);
        m_p.text(QStringLiteral("Q ") + officeNumText(board.resolverTotal), X + 5, Y + 13,
                 tv_office_style::kScreenGoldenrod);
        int persons = 0;
        for (const auto &actor : sim.actors)
            persons += actor->kind == u"person" ? 1 : 0;
        // Aligns to the right by counting 4 pixels for a character: "ON 12" on a screen 48 wide
        // starts at X + 24.
        auto right = [&](const QString &text, double y, const QString &colour) {
            m_p.text(text, X + W - 4 - 4 * text.size(), y, colour);
        };
        right(QStringLiteral("ON ") + QString::number(persons), Y + 5,
              tv_office_style::kScreenLavender);
        right(QStringLiteral("%1:%2")
                  .arg(sim.clock.hour, 2, 10, QLatin1Char('0'))
                  .arg(sim.clock.minute, 2, 10, QLatin1Char('0')),
              Y + 13, tv_office_style::kScreenNavajoWhite);
        const double cpu = board.loadPercent;
        bar(X + 4, B - 4, W - 8, cpu, cpu > 85 ? red : tv_office_style::kScreenMediumAquamarine);
    } else if (show == u"cascade") {
        const QList<OLiveBoard::Engine> &engines = board.engines;
        // Starting at 1 keeps the division below valid when no engine has had a call.
        double peak = 1;
        for (const OLiveBoard::Engine &engine : engines)
            peak = std::max(peak, engine.calls24h);
        // The engines share the width evenly, in whole pixels: five on a screen 48 wide get 8
        // each, a bar of 6 and a space of 2. The lower bound of 1 covers an empty list.
        const double p = std::floor((W - 8) / std::max<double>(double(engines.size()), 1));
        const double Hb = H - 13;
        for (qsizetype i = 0; i < engines.size(); ++i) {
            const OLiveBoard::Engine &engine = engines.at(i);
            // Heights are relative to the busiest engine: with 9 rows, 50 calls against a peak of
            // 100 give 5. An engine without calls keeps one row, so it stays visible.
            const double u = std::max(std::round(Hb * engine.calls24h / peak), 1.0);
            const bool active = engine.active;
            const bool velia = engine.velia;
            const QString colour = !active ? tv_office_style::kScreenDimGray
                                   : velia ? tv_office_style::kScreenMediumSlateBlue
                                           : tv_office_style::kScreenDeepSkyBlue;
            const double x = X + 4 + p * double(i);
            m_p.rect(x, B - 2 - u, p - 2, u, colour);
            m_p.rect(x, B - 1, p - 2, 1, active ? tv_office_style::kScreenSpringGreen : red);
        }
    } else if (show == u"velia") {
        const double v = board.veliaCalls1h;
        m_p.text(QStringLiteral("VELIA"), X + 4, Y + 4, tv_office_style::kScreenCornflowerBlue);
        m_p.text(officeNumText(v), X + 4, Y + 11, 0xFFFFFFFF);
        // The square pulses only while there are calls; at zero the mix stays at 0 and the colour
        // is steady.
        const double u = v > 0 ? (std::sin(4 * t) + 1) / 2 : 0;
        m_p.rect(X + W - 10, Y + 5, 6, 6,
                 m_p.mixed(2, tv_office_style::kScreenDarkSlateGray2,
                           tv_office_style::kScreenMediumSlateBlue, u));
    } else {
        // Any other name, an empty one included, is looked up as a room's key. Only "dx" reads a
        // different key and has the second row, for tasks.
        const bool dx = show == u"dx";
        const QString key = dx ? QStringLiteral("15") : show;
        const OLiveBoard::RoomOps rec = board.rooms.value(key);
        auto row = [&](const char *letter, double open, double done, double y,
                       const QString &colour) {
            m_p.text(QString::fromLatin1(letter), X + 4, y, colour);
            m_p.text(officeNumText(open), X + 12, y, 0xFFFFFFFF);
            m_p.text(QStringLiteral("OK ") + officeNumText(done), X + 28, y,
                     tv_office_style::kScreenSpringGreen);
        };
        row("R", rec.reportsOpen, rec.reportsDone, Y + 4, tv_office_style::kScreenSandyBrown);
        if (dx)
            row("T", rec.tasksOpen, rec.tasksDone, Y + 11, tv_office_style::kScreenDeepSkyBlue);
    }
}

// --- Clocks -------------------------------------------------------------------------------

void AiOfficeFixtures::clock(QPointF centre, double r, int h, int m, int s)
{
    constexpr double kTurn = 2 * std::numbers::pi;
    auto hand = [&](double angle, double length, const QString &colour) {
        m_p.line(centre, QPointF(officeHandTip(centre, angle, length)),
                 AiOfficePainter::cc(colour));
    };
    const QString dark = tv_office_style::kClockDarkDarkSlateGray;
    // The minutes carry the hour hand on between the hours: 15:30 gives 3.5 / 12 of a turn, or 105
    // degrees. The minute hand moves with the seconds in the same way. The second hand is drawn
    // last and lies on top.
    hand((officeWrap(h, 12) + m / 60.0) / 12 * kTurn, 0.5 * r, dark);
    hand((m + s / 60.0) / 60 * kTurn, 0.8 * r, dark);
    hand(s / 60.0 * kTurn, 0.85 * r, tv_office_style::kClockFirebrick);
}

// --- The wall-fixture pass ----------------------------------------------------------------

void AiOfficeFixtures::wallFixtures(const QRectF &box, const AiOfficeEnv &env, double t)
{
    const OWorld *world = m_p.m_view.world();
    const OSim *sim = m_p.m_view.sim();
    if (!world || !sim)
        return;
    for (const OWallDecor &d : world->decor) {
        // Decor without a width of its own is tested as 30 wide, and the height is taken as 40 for
        // every kind.
        if (!AiOfficePainter::passes(box, d.x, d.y, d.ww.value_or(30), 40))
            continue;
        // A kind without a branch here draws nothing in this pass.
        const QString &k = d.kind;
        if (k == u"screen") {
            screen(d, *sim, t);
        } else if (k == u"clock") {
            put(
                &d, 0, [] { return QStringLiteral("wallclock"); }, d.x, d.y);
            clock(QPointF(d.x + 6, d.y + 6), 5, env.hour, env.minute, env.second);
        } else if (k == u"bigclock") {
            put(
                &d, 0, [] { return QStringLiteral("bigclock"); }, d.x, d.y);
            clock(QPointF(d.x + 14, d.y + 14), 11, env.hour, env.minute, env.second);
        } else if (k == u"sign") {
            sign(d);
        } else if (k == u"tickets") {
            const double w = d.ww.value_or(26);
            // The second rectangle is one pixel smaller on every side, which leaves the first as a
            // border.
            m_p.rect(d.x, d.y, w, 18, tv_office_style::kWallFixturesDimGray);
            m_p.rect(d.x + 1, d.y + 1, w - 2, 16, tv_office_style::kWallFixturesTan);
            m_p.text(QStringLiteral("OK"), d.x + 8, d.y + 6,
                     tv_office_style::kWallFixturesSeaGreen);
        }
    }
}

void AiOfficeFixtures::sign(const OWallDecor &d)
{
    // The board goes on before its texts. A sign without a room, or whose room has neither game
    // nor product, stays blank.
    put(
        &d, 0, [&] { return office_art::signKey(d.ww, d.color); }, d.x, d.y);
    const ORoom *room = d.room;
    if (!room)
        return;
    // A sign without a width of its own is baked at the default width.
    const double ww = d.ww.value_or(office_art::kSignWidth);
    // The default width does not make a sign wide; it needs its own width above 40, the same rule
    // officeSignName uses for longer names.
    const bool wide = d.ww && *d.ww > 40;
    const QString ink = tv_office_style::kSignInkDarkSlateGray;
    if (room->game) {
        const QString key = kjson::str(kjson::at(*room->game, "key"));
        m_p.text(officeSignName(key, true, d.ww), d.x + 6, d.y + 4, ink);
        const OSim *sim = m_p.m_view.sim();
        const kjson::Object *record = nullptr;
        // A lookup with find adds no entry for an unknown room. The record points into the
        // simulation's map and is used only during this drawing.
        if (sim) {
            const auto found = sim->games.find(room->key);
            if (found != sim->games.end())
                record = &found->second;
        }
        QString version;
        const kjson::Value *liveVersion = record ? kjson::at(*record, "version") : nullptr;
        // The live version goes before the one in the room's own data. A null falls back to the
        // latter, but an empty live text does not and leaves the sign without a version.
        if (liveVersion && !liveVersion->is_null())
            version = scalarText(liveVersion);
        else
            version = scalarText(kjson::at(*room->game, "version"));
        version = officeSignVersion(version);
        if (wide && !version.isEmpty()) {
            const bool fireworks = record && kjson::isTrue(kjson::at(*record, "fireworks"));
            // Aligned to the right at 4 pixels for a character: "1.2.3" on a sign 48 wide starts
            // 25 from its left edge.
            m_p.text(version, d.x + ww - 3 - 4 * version.size(), d.y + 4,
                     fireworks ? tv_office_style::kSignFirebrick
                               : tv_office_style::kSignCornflowerBlue);
        }
    } else if (room->product) {
        QString count;
        const OV3Layer *layer = m_p.m_view.v3Layer();
        const kjson::Object *presence =
            layer && layer->presence ? layer->presence->rooms.find(room->key) : nullptr;
        // A presence record for the room decides the count, with a dash when it has no online
        // figure, so unknown is not shown as 0. Without a record the room's listed clients are
        // counted, and no list gives 0.
        if (presence) {
            const kjson::Value *online = kjson::at(*presence, "online");
            count = online && !online->is_null() ? scalarText(online) : QStringLiteral("—");
        } else {
            const kjson::Array *clients = kjson::arr(kjson::at(*room->product, "clients"));
            count = QString::number(clients ? clients->size() : 0);
        }
        const QString key = kjson::str(kjson::at(*room->product, "key"));
        // Product keys go in with `game` false, so hyphens and a "game:" prefix would stay; only
        // underscores become spaces.
        m_p.text(officeSignName(key, false, d.ww), d.x + 6, d.y + 4, ink);
        m_p.text(count, d.x + ww - 3 - 4 * count.size(), d.y + 4, tv_office_style::kSignFirebrick);
    }
}

} // namespace ai_office
