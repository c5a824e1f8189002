// Room labels and figure tags over the office scene: their plan and their drawing.
#include "kits/tv_office/office_labels.h"

#include "core/json_read.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office_style.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace office_world;

namespace ai_office {

namespace {

/// The label boxes: the two-line box and the one-line box.
using tv_office_style::labels::kOneLineBox;
using tv_office_style::labels::kTwoLineBox;
/// The tag's pill, and its name colours for an agent and for anyone else.
using tv_office_style::labels::kAgentName;
using tv_office_style::labels::kOtherName;
using tv_office_style::labels::kTagPill;
const QString kAgentCore = tv_office_style::kOfficeLabelsAgentCoreDarkSlateGray;

bool splitsWords(char32_t c)
{
    return c == U'\u3000' || QChar::isSpace(c);
}

AiTextStyle bold(double size, QRgb colour = tv_office_style::labels::kBold, int weight = 700)
{
    return AiTextStyle{size, QColor::fromRgba(colour), weight};
}

QString twoDecimals(double value)
{
    // Used in the sprite keys: scales of 0.667 and 0.671 both give "0.67" and so can share an
    // image.
    return QString::number(value, 'f', 2);
}

/// The first character of a text (a whole code point), upper-cased.
QString initialOf(const QString &text)
{
    // Going through code points keeps a character outside the basic plane whole, where taking the
    // first QChar would cut its surrogate pair. Upper-casing can lengthen the result: "ß" becomes
    // "SS".
    const QList<uint> points = text.toUcs4();
    if (points.isEmpty())
        return QStringLiteral("?");
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), 1).toUpper();
}

/// A solid brush of `colour`, made once: a brush made from a colour is a heap block, and the
/// overview draws a few hundred of them a frame.
const QBrush &solidBrush(QRgb colour)
{
    // One table per thread, so no lock is needed. The returned reference holds until the next
    // call, which may insert or clear, so use it at once, as the setBrush calls here do.
    static thread_local QHash<QRgb, QBrush> brushes;
    if (const auto found = brushes.constFind(colour); found != brushes.cend())
        return found.value();
    // Bounds the table when many colours pass through. Emptying it costs no more than making the
    // brushes again.
    if (brushes.size() > 512)
        brushes.clear();
    return *brushes.insert(colour, QBrush(QColor::fromRgba(colour)));
}

/// The painter's anti-aliasing, pen and brush, put back when it goes (what `save` and `restore`
/// would do for these three, without the heap state they copy).
class ShapeState {
public:
    // Reads the three values at construction and writes them back in the destructor, so the
    // enclosing block decides how long changes last. The drawing functions close that block before
    // they draw text.
    explicit ShapeState(QPainter &p)
        : m_p(p), m_aa(p.testRenderHint(QPainter::Antialiasing)), m_pen(p.pen()), m_brush(p.brush())
    {
    }
    ~ShapeState()
    {
        m_p.setRenderHint(QPainter::Antialiasing, m_aa);
        m_p.setPen(m_pen);
        m_p.setBrush(m_brush);
    }
    ShapeState(const ShapeState &) = delete;
    ShapeState &operator=(const ShapeState &) = delete;

private:
    QPainter &m_p;
    bool m_aa;
    QPen m_pen;
    QBrush m_brush;
};

// Actors with one of these intents come first in planTags, so they get their places before idle
// ones when space is short.
bool busy(const OActor &actor)
{
    if (!actor.intent)
        return false;
    const QString &kind = actor.intent->kind;
    return kind == u"work" || kind == u"talk" || kind == u"fab" || kind == u"patrol";
}

// Gives an empty string for anyone but a person and when there are no nicknames; planTags then
// falls back to the actor's name.
QString nickOf(const OSim &sim, const OActor &actor)
{
    if (actor.kind != u"person" || !sim.worldData)
        return {};
    const kjson::Object *nicks = kjson::obj(kjson::at(*sim.worldData, "nicks"));
    if (!nicks)
        return {};
    return kjson::str(kjson::at(*nicks, QString::number(actor.id).toStdString())).trimmed();
}

QColor coreOf(const OActor &actor)
{
    if (actor.kind == u"agent") {
        const QString colour = kjson::str(kjson::at(actor.data, "color"));
        return aiHex(colour.isEmpty() ? kAgentCore : colour);
    }
    // Without a usable department id, the colour of department 0 is taken.
    const std::optional<qint64> dept = oWholeNumber(kjson::number(actor.data, "department_id"));
    return aiHex(oDeptColor(dept.value_or(0)));
}

/// Whether `box` grown by `gap` on every side overlaps `placed` (touching is no overlap).
bool hits(const QRectF &box, double gap, const QRectF &placed)
{
    // Growing one box by the gap keeps that distance between the two. With a gap of 2, boxes 1
    // apart hit, while boxes exactly 2 apart do not.
    const QRectF grown = box.adjusted(-gap, -gap, gap, gap);
    return grown.left() < placed.right() && grown.right() > placed.left() &&
           grown.top() < placed.bottom() && grown.bottom() > placed.top();
}

// Measures and places a sign for the rooms in view. Texts are measured with the same style and
// width limit that drawRoomLabel uses later, so the boxes fit what is drawn; change both together.
void planRooms(AiOfficeV2View &view, QSizeF size, double camLeft, double camTop, double zoom,
               AiOfficeLabelPlan &plan)
{
    const OWorld *world = view.world();
    if (!world)
        return;
    const double s = plan.s;
    const OV3Layer *layer = view.v3Layer();
    const bool v3 = view.isV3();
    AiLabelCache &labels = view.labels();
    for (const ORoom &room : world->rooms) {
        // A corridor gets a sign just when it is marked as a factory. Yards and the room "fab" get
        // none.
        if ((room.corridor && !room.factory) || room.yard || room.key == u"fab")
            continue;
        if (room.key.startsWith(u"fabp:") && !room.station)
            continue;
        const double lx = (kTilePx * room.x - camLeft) * zoom + 4;
        const double ly = (kTilePx * room.y - camTop) * zoom + 2;
        // The left limit of -200 keeps a sign whose start has scrolled out while its end may still
        // show. Signs starting above 40 are dropped. The negated test also drops NaN.
        if (!(lx >= -200 && lx <= size.width() && ly >= 40 && ly <= size.height()))
            continue;
        AiOfficeRoomLabel label;
        label.room = room.key;
        label.at = QPointF(lx, ly);
        label.name = view.roomName(room);
        label.suffix = layer ? layer->roomSuffix(room) : QString();
        const double roomWidth = kTilePx * room.w * zoom;
        const bool present = layer && layer->presence && layer->presence->rooms.contains(room.key);
        // A name and suffix too wide for their room on one line would run over the next room's
        // label (the builds room's counts): they take two lines inside the room instead.
        const bool overRoom =
            !label.suffix.isEmpty() && labels.get(label.name + QStringLiteral(" · ") + label.suffix,
                                                  bold(13 * s), std::max(roomWidth, 260 * s))
                                                   .size.width() +
                                               10 * s >
                                           roomWidth;
        if ((v3 && present && !label.suffix.isEmpty()) || overRoom) {
            label.twoLine = true;
            // The lower bound of 24 keeps a usable width when the room is tiny on screen, where
            // the subtraction could go below zero.
            label.maxWidth = std::max(roomWidth - 16 * s, 24.0);
            label.nameSize = 13 * s;
            label.suffixSize = officeSuffixSize(label.suffix, s, label.maxWidth);
            const QSizeF name = labels.get(label.name, bold(label.nameSize), label.maxWidth).size;
            // A sign too long for the room at its smallest readable size breaks at its parts.
            const AiTextStyle suffixStyle = bold(label.suffixSize);
            label.suffixLines =
                officeSignLines(label.suffix, label.maxWidth, [&](const QString &t) {
                    // The very large limit gives the width of the unbroken text, which is what the
                    // line breaking must compare with label.maxWidth.
                    return labels.get(t, suffixStyle, 100000).size.width();
                });
            double suffixWidth = 0;
            double suffixHeight = 0;
            for (const QString &line : label.suffixLines) {
                const QSizeF size = labels.get(line, suffixStyle, label.maxWidth).size;
                suffixWidth = std::max(suffixWidth, size.width());
                suffixHeight += size.height();
            }
            // The padding matches drawRoomLabel: 5s at either side, 2s above the name, 1s between
            // name and suffix, and 3s at the bottom.
            label.box = QSizeF(std::max(name.width(), suffixWidth) + 10 * s,
                               name.height() + suffixHeight + 6 * s);
            // The key must hold whatever changes the look, because paintOfficeLabels finds images
            // by it. The font sizes follow from the suffix, the scale and the width, so they need
            // no parts of their own. "RP" and "R" keep the two layouts apart.
            label.key = QStringLiteral("RP|") + label.name + QLatin1Char('|') + label.suffix +
                        QLatin1Char('|') + twoDecimals(s) + QLatin1Char('|') +
                        QString::number(std::lround(label.maxWidth));
        } else {
            label.text = label.suffix.isEmpty() ? label.name
                                                : label.name + QStringLiteral(" · ") + label.suffix;
            label.maxWidth = std::max(roomWidth, label.suffix.isEmpty() ? 0.0 : 260 * s);
            label.nameSize = 13 * s;
            const QSizeF text = labels.get(label.text, bold(label.nameSize), label.maxWidth).size;
            label.box = QSizeF(text.width() + 10 * s, text.height() + 4 * s);
            label.key = QStringLiteral("R|") + label.text + QLatin1Char('|') + twoDecimals(s) +
                        QLatin1Char('|') + QString::number(std::lround(label.maxWidth));
        }
        plan.labels.push_back(std::move(label));
    }
}

// Places tags greedily: actors are sorted by importance and position, and each takes the first
// free spot near it. A tag already placed is not moved again, so the order decides who keeps a
// name when figures crowd.
void planTags(AiOfficeV2View &view, QSizeF size, double camLeft, double camTop, double zoom,
              AiOfficeLabelPlan &plan)
{
    const OSim *sim = view.sim();
    if (!sim)
        return;
    const double s = plan.s;
    const double gap = 2 * s;
    const double dot = plan.dot;
    struct Candidate {
        // A plain pointer into the simulation's actors, and the finished tags keep it too, so a
        // plan must not be drawn after its actors are gone.
        const OActor *actor;
        int priority;
        double sx;
        double sy;
        std::size_t order;
    };
    // Reused from frame to frame: a frame allocates nothing once the figures have been seen.
    static thread_local std::vector<Candidate> candidates;
    static thread_local std::vector<QRectF> placed;
    candidates.clear();
    placed.clear();
    for (const std::shared_ptr<OActor> &actor : sim->actors) {
        if (!actor->visible)
            continue;
        const double sx = (actor->x - camLeft) * zoom;
        const double sy = (actor->y + 2 - camTop) * zoom;
        // The margin of 60 at both sides keeps figures just outside whose pill may reach into
        // view. Written as a negated range, it also keeps NaN out of the sort below, whose
        // comparison needs properly ordered numbers.
        if (!(sx >= -60 && sx <= size.width() + 60 && sy >= 30 && sy <= size.height()))
            continue;
        candidates.push_back({actor.get(), busy(*actor) ? 0 : 1, sx, sy, candidates.size()});
    }
    // Equal candidates keep the simulation's order (a sort without the stable sort's buffer).
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.priority != b.priority)
            return a.priority < b.priority;
        if (a.sy != b.sy)
            return a.sy < b.sy;
        if (a.sx != b.sx)
            return a.sx < b.sx;
        return a.order < b.order;
    });

    AiLabelCache &labels = view.labels();
    for (const Candidate &c : candidates) {
        const OActor &actor = *c.actor;
        QString name;
        if (!plan.compact) {
            name = nickOf(*sim, actor);
            if (name.isEmpty())
                name = actor.name;
            name = officeTagName(name);
        }
        double nameWidth = 0;
        const QRgb nameColour = actor.kind == u"agent" ? kAgentName : kOtherName;
        if (!name.isEmpty())
            nameWidth = labels.get(name, bold(plan.fs, nameColour), 160).size.width();
        // The widths to try, widest first: the pill with its name, then the bare dot. In compact
        // mode the name is empty and the dot is the one candidate. The pill leaves 3s between dot
        // and name and 6s after the name.
        double widths[2];
        std::size_t widthCount = 0;
        if (!name.isEmpty())
            widths[widthCount++] = dot + 3 * s + nameWidth + 6 * s;
        widths[widthCount++] = dot;

        std::optional<QRectF> found;
        int place = 0;
        for (std::size_t wi = 0; wi < widthCount && !found; ++wi) {
            const double w = widths[wi];
            // Boxes are centred on sx with their top at sy. The spots are tried in this order: in
            // place, one row down, to the right, to the left, two rows down.
            const QPointF offsets[] = {{0, 0},
                                       {0, dot + gap},
                                       {w / 2 + gap, 0},
                                       {-(w / 2 + gap), 0},
                                       {0, 2 * (dot + gap)}};
            for (int oi = 0; oi < 5; ++oi) {
                const QRectF box(c.sx - w / 2 + offsets[oi].x(), c.sy + offsets[oi].y(), w, dot);
                const bool taken = std::any_of(placed.begin(), placed.end(),
                                               [&](const QRectF &r) { return hits(box, gap, r); });
                if (!taken) {
                    found = box;
                    // A bare dot's places count from 5, whether or not a name was tried.
                    place = int(wi + (name.isEmpty() ? 1 : 0)) * 5 + oi;
                    break;
                }
            }
        }
        if (!found) {
            // With all spots taken the actor gets no tag and is just counted.
            ++plan.crowded;
            continue;
        }
        placed.push_back(*found);
        AiOfficeLabel tag;
        tag.actor = &actor;
        tag.box = *found;
        tag.place = place;
        // A tag that fell back to a bare dot loses its name here, and drawTag then leaves out pill
        // and text. The letter comes from the actor's name, not the nickname.
        tag.name = place < 5 ? name : QString();
        tag.letter = plan.compact ? QString() : initialOf(actor.name.trimmed());
        tag.ring = aiHex(actor.color);
        tag.core = coreOf(actor);
        // The kind is part of the key because it picks the name's colour, which none of the other
        // parts show.
        tag.key = QStringLiteral("T|") + tag.name + QLatin1Char('|') + tag.letter +
                  QLatin1Char('|') + actor.color + QLatin1Char('|') +
                  tag.core.name(QColor::HexRgb) + QLatin1Char('|') + actor.kind + QLatin1Char('|') +
                  QString::number(tag.box.width(), 'f', 1) + QLatin1Char('|') +
                  QString::number(dot, 'f', 1);
        plan.tags.push_back(std::move(tag));
    }
}

void drawRoomLabel(AiLabelCache &labels, QPainter &p, const AiOfficeRoomLabel &label, double s,
                   QPointF at)
{
    {
        const ShapeState state(p);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(solidBrush(label.twoLine ? kTwoLineBox : kOneLineBox));
        p.drawRoundedRect(QRectF(at, label.box), 4 * s, 4 * s);
    }
    if (label.twoLine) {
        const AiLabel &name = labels.get(label.name, bold(label.nameSize), label.maxWidth);
        name.draw(p, at + QPointF(5 * s, 2 * s));
        // The suffix lines start 1s below the name, which itself starts at 2s. Each further line
        // moves down by the measured height of the one before.
        double y = name.size.height() + 3 * s;
        for (const QString &line : label.suffixLines) {
            const AiLabel &text = labels.get(line, bold(label.suffixSize), label.maxWidth);
            text.draw(p, at + QPointF(5 * s, y));
            y += text.size.height();
        }
    } else {
        labels.get(label.text, bold(label.nameSize), label.maxWidth)
            .draw(p, at + QPointF(5 * s, 2 * s));
    }
}

void drawTag(AiLabelCache &labels, QPainter &p, const AiOfficeLabel &tag,
             const AiOfficeLabelPlan &plan, QPointF at)
{
    const double dot = plan.dot;
    const double s = plan.s;
    // The dot sits at the left end of the box. For a bare dot the box is exactly dot wide, so the
    // same centre serves both forms.
    const QPointF centre = at + QPointF(dot / 2, dot / 2);
    {
        const ShapeState state(p);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        if (!tag.name.isEmpty()) {
            p.setBrush(solidBrush(kTagPill));
            p.drawRoundedRect(QRectF(at, tag.box.size()), dot / 2, dot / 2);
        }
        p.setBrush(solidBrush(tag.ring.rgba()));
        p.drawEllipse(centre, dot / 2, dot / 2);
        // The ring stays visible as a rim of a tenth of the dot, at least 1 wide. A dot of 18.85
        // leaves an inner radius of 7.54, and a compact dot of 9 leaves 3.5.
        const double inner = dot / 2 - std::max(0.1 * dot, 1.0);
        p.setBrush(solidBrush(tag.core.rgba()));
        p.drawEllipse(centre, inner, inner);
    }
    if (!tag.name.isEmpty()) {
        const bool agent = tag.actor && tag.actor->kind == u"agent";
        const AiLabel &name =
            labels.get(tag.name, bold(plan.fs, agent ? kAgentName : kOtherName), 160);
        const double pad = 3 * s;
        name.draw(p, at + QPointF(dot + pad, (dot - name.size.height()) / 2));
    }
    if (!tag.letter.isEmpty()) {
        const AiLabel &letter = labels.get(tag.letter, bold(0.55 * dot, 0xFFFFFFFF, 800), dot);
        letter.draw(p, centre - QPointF(letter.size.width() / 2, letter.size.height() / 2));
    }
}

} // namespace

double officeLabelScale(double height)
{
    // Sizes are designed for a height of 1080, which gives 1. A height of 540 would give 0.5 and
    // is held at 0.6; 2160 would give 2 and is held at 1.6.
    return std::clamp(height / 1080, 0.6, 1.6);
}

// Keeps the first word alone, so "Anna Maria" gives "Anna". Text of spaces or nothing gives an
// empty name.
QString officeTagName(const QString &text)
{
    const QList<uint> points = text.trimmed().toUcs4();
    QList<uint> word;
    for (uint c : points) {
        if (splitsWords(char32_t(c))) {
            if (!word.isEmpty())
                break;
            continue;
        }
        word.append(c);
    }
    // A word of nine characters is kept whole. A longer one becomes eight and an ellipsis, nine in
    // all: "Konstantin" turns into "Konstant…". Counting code points avoids cutting a character in
    // half.
    if (word.size() > 9) {
        word.resize(8);
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(word.constData()), 8) +
               QStringLiteral("…");
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(word.constData()), word.size());
}

double officeSuffixSize(const QString &suffix, double s, double maxWidth)
{
    const double length = double(suffix.toUcs4().size());
    // Estimates a character as 0.62 of the font size wide and shrinks from 10s to fit, but not
    // below 9s. With s at 1 and a width of 100, 17 characters give about 9.49, while 20 would give
    // 8.06 and are held at 9. The inner bound of 1 prevents a division by zero for an empty
    // suffix.
    return std::max(std::min(10 * s, maxWidth / std::max(0.62 * length, 1.0)), 9 * s);
}

// Returns the bubble unchanged when it is clear of the room labels, else moved right, else moved
// up from its original place. Tags are not considered.
QRectF officeBubbleClear(QRectF bubble, const AiOfficeLabelPlan &plan, double gap, double width)
{
    const auto covered = [&](const QRectF &box) -> const AiOfficeRoomLabel * {
        for (const AiOfficeRoomLabel &label : plan.labels) {
            if (hits(box, gap, QRectF(label.at, label.box)))
                return &label;
        }
        return nullptr;
    };
    const AiOfficeRoomLabel *first = covered(bubble);
    if (!first)
        return bubble;
    // Right, past each label in the way (signs stand at their rooms' left corners, so the room
    // itself is there); a few steps at most, as labels in a row are few.
    QRectF right = bubble;
    for (const AiOfficeRoomLabel *in = first; in && right.right() <= width;) {
        // The extra 1 puts the bubble clearly beyond the gap. Each step goes strictly right, so
        // the loop ends once no label is in the way or the right edge passes width.
        right.moveLeft(in->at.x() + in->box.width() + gap + 1);
        in = covered(right);
        if (!in && right.right() <= width)
            return right;
    }
    // Above: over the highest label in the way.
    QRectF up = bubble;
    // Starts again from the first label found, not from where the search to the right ended. Each
    // step moves strictly up, so it ends too, but the top of the view sets no limit here.
    for (const AiOfficeRoomLabel *in = first; in; in = covered(up))
        up.moveBottom(in->at.y() - gap - 1);
    return up;
}

AiOfficeLabelPlan officeLabelPlan(AiOfficeV2View &view, QSizeF size, double camLeft, double camTop,
                                  double zoom)
{
    // Starts from an empty plan on each call; the overload below lets a caller reuse one.
    AiOfficeLabelPlan plan;
    officeLabelPlan(view, size, camLeft, camTop, zoom, plan);
    return plan;
}

void officeLabelPlan(AiOfficeV2View &view, QSizeF size, double camLeft, double camTop, double zoom,
                     AiOfficeLabelPlan &plan)
{
    // The lists keep their room for the next frame.
    plan.labels.clear();
    plan.tags.clear();
    plan.crowded = 0;
    plan.rooms = false;
    plan.s = officeLabelScale(size.height());
    // Below 0.8 tags shrink to bare dots, and room signs appear from 0.6 up. So zoom 0.7 shows
    // signs with dots, and 0.5 shows dots alone.
    plan.compact = zoom < 0.8;
    plan.fs = std::clamp(13 * plan.s, 10.0, 18.0);
    plan.dot = plan.compact ? std::clamp(9 * plan.s, 7.0, 12.0) : 1.45 * plan.fs;
    // The lists are already empty and the sizes set, so a zoom or camera that cannot be used
    // yields a valid plan that draws nothing.
    if (!(zoom > 0) || !std::isfinite(zoom) || !std::isfinite(camLeft) || !std::isfinite(camTop))
        return;
    plan.rooms = zoom >= 0.6;
    if (plan.rooms)
        planRooms(view, size, camLeft, camTop, zoom, plan);
    planTags(view, size, camLeft, camTop, zoom, plan);
}

void paintOfficeLabels(AiOfficeV2View &view, QPainter &painter, const AiOfficeLabelPlan &plan,
                       double dpr)
{
    AiLabelCache &labels = view.labels();
    const double s = plan.s;
    // Outside V3, labels are drawn straight at their place. In V3 they are drawn once at (0, 0) of
    // an image and the image is placed, so position must not affect the look.
    if (!view.isV3()) {
        for (const AiOfficeRoomLabel &label : plan.labels)
            drawRoomLabel(labels, painter, label, s, label.at);
        for (const AiOfficeLabel &tag : plan.tags)
            drawTag(labels, painter, tag, plan, tag.box.topLeft());
        return;
    }
    // One image per distinct look, stamped at low filter quality.
    AiOfficeV3State &state = view.v3State();
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The drawing functions take two references each, which a std::function holds in place
    // (no heap block per label and frame).
    struct Context {
        // The callbacks refer to these locals and to the current loop element, so they must not be
        // called after their pass of the loop.
        AiLabelCache &labels;
        const AiOfficeLabelPlan &plan;
    } context{labels, plan};
    for (const AiOfficeRoomLabel &label : plan.labels) {
        const QImage &image = state.sprite(
            label.key,
            [&context, &label](QPainter &p) {
                drawRoomLabel(context.labels, p, label, context.plan.s, QPointF(0, 0));
            },
            label.box.width(), label.box.height(), dpr);
        // The image's own size divided by dpr is used rather than label.box, whose fractional size
        // would stretch the image slightly.
        painter.drawImage(QRectF(label.at, QSizeF(image.size()) / dpr), image);
    }
    for (const AiOfficeLabel &tag : plan.tags) {
        const QImage &image = state.sprite(
            tag.key,
            [&context, &tag](QPainter &p) {
                drawTag(context.labels, p, tag, context.plan, QPointF(0, 0));
            },
            tag.box.width(), tag.box.height(), dpr);
        painter.drawImage(QRectF(tag.box.topLeft(), QSizeF(image.size()) / dpr), image);
    }
    // The painter belongs to the caller, so its filter setting is put back as it was found.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

} // namespace ai_office
