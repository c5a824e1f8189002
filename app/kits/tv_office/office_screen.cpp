// The office's television screen: the top bar, the camera's card, the feed ticker and the
// status text, laid out into a layer over the scene; and the top bar's minute clock.
#include "kits/tv_office/office_screen.h"

#include "core/json_read.h"
#include "core/timers.h"
#include "core/wall_clock.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office_style.h"
#include "ui/theme/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>

using namespace office_world;

namespace ai_office {

namespace {

using tv_office_style::screen::kBackground;
using tv_office_style::screen::kBarLine;
using tv_office_style::screen::kChip;
using tv_office_style::screen::kChipEdge;
using tv_office_style::screen::kLangOn;
using tv_office_style::screen::kLegend;
using tv_office_style::screen::kMuted;
using tv_office_style::screen::kOffline;
using tv_office_style::screen::kOnline;
using tv_office_style::screen::kPanel;
using tv_office_style::screen::kReal;
using tv_office_style::screen::kText;
using tv_office_style::screen::kTitle;
using tv_office_style::screen::kWhite;
// Actor cards use their actor's own colour; this one serves the other targets, an actor whose
// colour is empty and an actor that has since gone.
const QString kCardDefault = tv_office_style::kOfficeScreenCardDefaultNavajoWhite;

// Codes are read as Latin-1 and names as UTF-8, so a code has to stay plain while a name may use
// the language's own script.
struct LangChoice {
    const char *code;
    const char *name;
};
// The order here is the order of the chips from left to right. A code has to be spelled as
// `aiLangCode` returns it, because describe() finds the active chip by comparing the two strings.
constexpr std::array<LangChoice, 4> kLangs{{
    {"jp", "日本語"},
    {"pt", "Português"},
    {"en", "English"},
    {"tl", "Tagalog"},
}};

// The opacity replaces the alpha carried by the colour and does not multiply it: faded(kPanel,
// 0.9) is 90 % opaque whatever alpha the constant has.
QColor faded(QRgb colour, double opacity)
{
    QColor out = QColor::fromRgba(colour);
    out.setAlphaF(float(opacity));
    return out;
}

AiTextStyle styleOf(double size, QRgb colour, int weight = 400)
{
    return AiTextStyle{size, QColor::fromRgba(colour), weight};
}

/// A label of the view's cache; drawn when `painter` is given.
QSizeF label(AiLabelCache &cache, QPainter *painter, const QString &text, double size, QRgb colour,
             int weight, QPointF at, double maxWidth)
{
    // Empty text takes no room and does not touch the cache. The gap beside it is the caller's
    // affair, which is why the chips and the card test for empty text themselves.
    if (text.isEmpty())
        return {0, 0};
    // Layout code subtracts margins from the view's width and can arrive below zero, so the limit
    // is held at 0. The returned size belongs to the label made for exactly this text, size,
    // weight and width; measuring with one limit and drawing with another can give two different
    // sizes.
    const AiLabel &shown = cache.get(text, styleOf(size, colour, weight), std::max(0.0, maxWidth));
    if (painter)
        shown.draw(*painter, at);
    return shown.size;
}

// Runs label() without a painter, so measuring and drawing share one path. White is only a filler
// for the style; the default limit of 4000 is the one the counters and the legend are also drawn
// with.
QSizeF measure(AiLabelCache &cache, const QString &text, double size, int weight,
               double maxWidth = 4000)
{
    return label(cache, nullptr, text, size, kWhite, weight, {}, maxWidth);
}

void icon(QPainter &painter, const QString &name, QRectF box, QRgb colour, double dpr)
{
    // Only the box's height sets the size, rounded to a whole pixel and at least 1, and the
    // picture is then centred in the box. At a scale of 0.6 a 16-unit icon is 9.6 high and becomes
    // 10. The source rectangle is the whole pixmap in its own pixels, so one made for a higher
    // pixel ratio is still drawn at `side`.
    const int side = std::max(1, int(std::lround(box.height())));
    const QPixmap pixmap = KIcons::pixmap(name, side, QColor::fromRgba(colour), dpr);
    painter.drawPixmap(QRectF(box.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)),
                       pixmap, QRectF(pixmap.rect()));
}

} // namespace

// --- The clock ----------------------------------------------------------------------------

AiOfficeClock::AiOfficeClock(Now now, QObject *parent)
    : QObject(parent), m_now(std::move(now)), m_timer(KTimers::make(this))
{
    // Single shot, because the wait until the next minute differs each time; sched() works it out
    // afresh and starts the timer again.
    m_timer->setSingleShot(true);
    connect(m_timer, &KTimer::timeout, this, [this] {
        // The new text and the next wait are in place before the signal goes out, so a receiver
        // that reads text() at once gets the new minute.
        sched();
        Q_EMIT changed();
    });
    sched();
}

void AiOfficeClock::sched()
{
    // The time is read once, so the text and the delay belong to the same instant. Two readings
    // around a minute's end could show the old minute and arm almost a full minute more. An empty
    // `Now` falls back to the application's wall clock in UTC.
    const QDateTime now =
        m_now ? m_now() : QDateTime::fromMSecsSinceEpoch(KWallClock::nowMs(), QTimeZone::utc());
    m_text = AiClockText::timeText(now.toMSecsSinceEpoch());
    // With the class's rule of 60 minus the second, 14:05:42.7 arms 18 s and fires at about
    // 14:06:00.7.
    m_timer->start(AiClockText::untilRefresh(now.toLocalTime().time()));
}

std::chrono::milliseconds AiOfficeClock::armedFor() const
{
    return m_timer->interval();
}

bool AiOfficeClock::armed() const
{
    return m_timer->isActive();
}

// --- Counters and the card's status line ---------------------------------------------------

AiOfficeCounters officeCounters(const OSim *sim)
{
    AiOfficeCounters out;
    // Without a simulation the defaults stand: zeros, a queue of "0" and no engine. The top bar
    // therefore has its counters while the office is still loading.
    if (!sim)
        return out;
    const OLiveBoard &board = sim->board;
    out.agents = board.agents;
    out.working = board.agentsBusy;
    // The board gives the two figures separately, so busy can exceed the total: 3 agents with 4
    // busy give 0 free, not -1.
    out.free = std::max(0, out.agents - out.working);
    out.queue = board.queueText;
    // Counts figures of kind "person" alone; agents are in the same list and are passed over.
    for (const std::shared_ptr<OActor> &actor : sim->actors) {
        if (actor->kind == u"person" && !kjson::isTrue(kjson::at(actor->data, "offClock")))
            ++out.onSite;
    }
    out.engine = board.engineLabel;
    return out;
}

QString officeActorStatus(const AiOfficeV2View &view, const OActor &actor)
{
    const OSim *sim = view.sim();
    // An actor without an intent gets an empty kind, which matches none of the branches and ends
    // in the idle line.
    const OIntent *intent = actor.intent ? &*actor.intent : nullptr;
    const QString kind = intent ? intent->kind : QString();
    const QString dot = QStringLiteral(" · ");
    // Only an agent is called idle. Anyone else gets an empty line, and layCard() then leaves out
    // the second line together with its gap.
    auto idle = [&] {
        return actor.kind == u"agent" ? view.text(QStringLiteral("st_idle")) : QString();
    };
    QString line;
    if (kind == u"work") {
        // An unset screen counts as an empty one, so everything but "report" and "ocr" reads as a
        // plain task.
        const QString sub = intent->screen.value_or(QString());
        line = view.text(QStringLiteral("st_work")) + dot +
               view.text(sub == u"report" ? QStringLiteral("work_report")
                         : sub == u"ocr"  ? QStringLiteral("work_ocr")
                                          : QStringLiteral("work_task"));
    } else if (kind == u"talk") {
        line = view.text(QStringLiteral("st_talk"));
    } else if (kind == u"recent") {
        line = view.text(QStringLiteral("st_recent"),
                         {{QStringLiteral("min"), QStringLiteral("≤15")}});
    } else if (kind == u"fab") {
        const QString process = oFirstText(intent->worker, {"process"});
        line = view.text(QStringLiteral("fab_kpi_inproc")) + dot +
               (process.isEmpty() ? QString() : view.procName(process));
    } else if (kind == u"patrol") {
        line = view.text(QStringLiteral("patrol_status"));
    } else if (kind == u"fabvisit") {
        // The prefix "fabp:" is five characters long, so mid(5) leaves the process: "fabp:abc"
        // looks up "abc". Any other room, or none, is named as the fab floor.
        const QString place = intent->room.value_or(QString());
        const QString name = place.startsWith(u"fabp:") ? view.procName(place.mid(5))
                                                        : view.text(QStringLiteral("floor_fab"));
        line = view.text(QStringLiteral("visit_status"), {{QStringLiteral("place"), name}});
    } else if (kind == u"present") {
        // All conditions have to hold for the desk text: the fab is on, the actor's role is
        // "office" and its department id is the whole number 1. If one fails, the actor reads as
        // idle.
        const bool desk = sim && sim->fabOn() && sim->roleOf(actor) == u"office" &&
                          oWholeNumber(kjson::number(actor.data, "department_id")) == 1;
        line = desk ? view.text(QStringLiteral("office_desk_status")) : idle();
    } else {
        line = idle();
    }
    // Stands after the branches, so the requester is added whatever the kind. An empty name adds
    // nothing, not even the dot.
    if (intent && intent->requester) {
        const QString who = intent->requesterName();
        if (!who.isEmpty())
            line += dot + who;
    }
    return line;
}

// --- The screen ---------------------------------------------------------------------------

AiOfficeScreen::AiOfficeScreen(AiOfficeV2View &view)
    : m_view(view), m_clock(std::make_unique<AiOfficeClock>([&view] { return view.wallNow(); }))
{
    // A new minute while the scene stands still (loading) still shows.
    QObject::connect(m_clock.get(), &AiOfficeClock::changed, &view, [&view] {
        // The tick only asks for a repaint. paint() then finds another clock text in describe()
        // and lays the layer out again; with the same text it would just draw the old layer.
        if (view.surface())
            view.surface()->update();
    });
}

AiOfficeScreen::~AiOfficeScreen() = default;

double AiOfficeScreen::scaleFor(double height)
{
    // 1080 gives 1, 720 gives about 0.67, 540 and less give 0.5, 1728 and more give 1.6. Width
    // plays no part, so a tall narrow view keeps large text and relies on layTop() to move the
    // counters to a second row.
    return std::clamp(height / 1080, 0.5, 1.6);
}

// Gathers what is to be shown without drawing or changing the screen. paint() compares the result
// with the last one, so a value that affects the look has to go into Content: one read only while
// laying out would not bring a new layout when it changes.
AiOfficeScreenModel::Content AiOfficeScreen::describe(QSizeF size, double dpr) const
{
    AiOfficeScreenModel::Content c;
    const AiOfficeV2View &v = m_view;
    c.size = size;
    c.dpr = dpr;
    c.s = scaleFor(size.height());
    // A boot error comes first. Before the texts have arrived a bare "…" stands in, since text()
    // returns the key itself for an unknown one and would show the word "loading" untranslated.
    if (!v.ready()) {
        c.status = !v.bootError().isEmpty() ? v.bootError()
                   : v.copy().isEmpty()     ? QStringLiteral("…")
                                            : v.text(QStringLiteral("loading"));
    }
    const VaduHost &host = v.input().host;
    // The back button exists only when the host gave something to call.
    c.back = bool(host.close);
    c.title = v.text(QStringLiteral("office"));
    c.tagline = v.text(QStringLiteral("tagline"));
    const AiOfficeCounters n = officeCounters(v.sim());
    c.chips = {
        {QStringLiteral("local_fire_department"), QString::number(n.working),
         v.text(QStringLiteral("hud_working")), 0xFFFF9F43},
        {QStringLiteral("coffee"), QString::number(n.free), v.text(QStringLiteral("hud_free")),
         0xFF5AF2D6},
        {QStringLiteral("hourglass_bottom"), n.queue, v.text(QStringLiteral("hud_queue")),
         0xFFF2C14E},
        {QStringLiteral("groups"), QString::number(n.onSite), v.text(QStringLiteral("hud_onsite")),
         0xFFF2C14E},
        {QStringLiteral("smart_toy"), QString::number(n.agents),
         v.text(QStringLiteral("hud_agents")), 0xFF57B8FF},
    };
    // This chip has a label but no value; layTop() drops the value and the gap after it.
    if (n.engine)
        c.chips.push_back({QStringLiteral("memory"), QString(),
                           *n.engine + QLatin1Char(' ') + v.text(QStringLiteral("hud_engine")),
                           0xFFC47DFF});
    c.clock = m_clock->text();
    c.online = v.online();
    c.live = v.text(c.online ? QStringLiteral("live") : QStringLiteral("offline"));
    if (host.onLang) {
        const QString current = aiLangCode(v.input().lang);
        // The chips are pushed in the order of kLangs and none is skipped. layTop() relies on
        // this: it takes a chip's name from kLangs by the same index.
        for (const LangChoice &chip : kLangs) {
            const QString code = QString::fromLatin1(chip.code);
            c.langs.push_back({code, code == current});
        }
    }
    // Card, feed and legend keep their defaults without a simulation; layOut() skips their drawing
    // on the same condition.
    if (!v.sim())
        return c;
    const std::optional<AiOfficeTarget> &target = v.camera().target;
    if (target && target->kind != u"overview") {
        c.card = true;
        c.cardTitle = target->label;
        QString colour;
        if (target->kind == u"actor") {
            // The camera holds its actor weakly. If the actor is gone, the card keeps the target's
            // label, has no status line and takes the default colour.
            if (const std::shared_ptr<OActor> actor = target->actor.lock()) {
                c.cardStatus = officeActorStatus(v, *actor);
                colour = actor->color;
            }
        }
        c.cardColour = aiHex(colour.isEmpty() ? kCardDefault : colour);
    }
    int rows = 0;
    for (const AiOfficeFeedLine &line : v.feed()) {
        // Takes the first four lines: they see 0 to 3 in the counter, and a fifth sees 4 and ends
        // the loop.
        if (rows++ == 4)
            break;
        c.feed.push_back(
            {AiClockText::timeText(line.at.toMSecsSinceEpoch()), line.text, aiHex(line.color)});
    }
    c.legendReal = v.text(QStringLiteral("legend_real"));
    c.legendAmb = v.text(QStringLiteral("legend_amb"));
    return c;
}

void AiOfficeScreen::paint(AiCanvas &canvas, QSizeF size)
{
    // A canvas without a usable pixel ratio counts as 1; a 0 here would shrink the layer and every
    // source rectangle to nothing.
    const double dpr = canvas.dpr() > 0 ? canvas.dpr() : 1;
    // The screen's ground is the frame's own fill, not a second fill over it.
    if (!canvas.setBackground(AiCanvas::premultiplied(kBackground)))
        canvas.painter().fillRect(QRectF(QPointF(0, 0), size), QColor::fromRgba(kBackground));
    // The scene goes straight onto the canvas, before the layer that has to lie over it. Until the
    // view is ready only the ground is there, and the status text comes with the layer.
    if (m_view.ready())
        m_view.painter().paint(canvas, size);
    QPainter &painter = canvas.painter();

    AiOfficeScreenModel::Content content = describe(size, dpr);
    // `m_laid` forces the first layout, when there is no earlier content to compare with. After
    // that an equal content means the layer, its parts and its hit areas are still right.
    if (!m_laid || content != m_model.content) {
        m_laid = true;
        ++m_layouts;
        // A fresh model drops the rectangles of the last layout. The layout functions append to
        // chipRects and feedRects, and cardRect would otherwise outlive its card.
        m_model = AiOfficeScreenModel();
        m_model.content = std::move(content);
        // Rounded up, so a part of a pixel at the edge still has room. The small subtraction
        // absorbs floating-point noise: 100 * 1.1 comes out slightly above 110 and would otherwise
        // round up to 111.
        const QSize device(std::max(1, int(std::ceil(size.width() * dpr - 1e-9))),
                           std::max(1, int(std::ceil(size.height() * dpr - 1e-9))));
        // The image is kept while its size in device pixels stays the same. The fill below is
        // needed either way: a new QImage has undefined contents and a kept one has the last
        // layout.
        if (m_layer.size() != device) {
            m_layer = QImage(device, QImage::Format_ARGB32_Premultiplied);
        }
        // Lets the layout functions draw in view pixels. It is set on every layout because the
        // ratio can change while the rounded device size does not.
        m_layer.setDevicePixelRatio(dpr);
        m_layer.fill(Qt::transparent);
        m_parts.clear();
        m_hits.clear();
        // This painter ends with the block, so painting on the layer is finished before the image
        // is drawn below.
        QPainter layer(&m_layer);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.setRenderHint(QPainter::SmoothPixmapTransform);
        layOut(m_model, layer);
    }
    const QRectF view(QPointF(0, 0), size);
    // Only the rectangles in `m_parts` are copied, which spares blending the empty rest of the
    // layer on each frame. Whatever a layout function draws outside the parts it adds does not
    // reach the screen.
    for (const QRectF &part : m_parts) {
        // Parts are given in view pixels with a small margin and can reach past the view, so they
        // are cut to it.
        const QRectF shown = part.intersected(view);
        if (shown.isEmpty())
            continue;
        // The target is in view pixels, the source in the layer's device pixels: at a ratio of 1.5
        // a part at x 20 that is 100 wide reads 150 pixels from 30.
        painter.drawImage(
            shown, m_layer,
            QRectF(shown.x() * dpr, shown.y() * dpr, shown.width() * dpr, shown.height() * dpr));
    }
    if (AiViewSurface *surface = m_view.surface())
        surface->setHitAreas(m_hits);
}

void AiOfficeScreen::layOut(AiOfficeScreenModel &model, QPainter &painter)
{
    const AiOfficeScreenModel::Content &c = model.content;
    const double s = c.s;
    if (c.status) {
        // Leaves 20 units free on either side. The text is measured and drawn with this same
        // limit, so the centring holds for a long error too.
        const double maxWidth = c.size.width() - 40 * s;
        const QSizeF shown = measure(m_view.labels(), *c.status, 22 * s, 400, maxWidth);
        const QPointF at((c.size.width() - shown.width()) / 2,
                         (c.size.height() - shown.height()) / 2);
        label(m_view.labels(), &painter, *c.status, 22 * s, kText, 400, at, maxWidth);
        m_parts.push_back(QRectF(at, shown).adjusted(-2, -2, 2, 2));
    }
    // The top bar goes first because it sets `barHeight`, from which layCard() takes its place.
    layTop(model, painter);
    if (m_view.sim()) {
        layCard(model, painter);
        layFeed(model, painter);
    }
}

void AiOfficeScreen::layTop(AiOfficeScreenModel &model, QPainter &painter)
{
    const AiOfficeScreenModel::Content &c = model.content;
    AiLabelCache &labels = m_view.labels();
    const double s = c.s;
    const double W = c.size.width();
    const double pad = 14 * s;
    const double rowH = 60 * s;

    // Widths of the parts.
    const QSizeF titleSize = measure(labels, c.title, 20 * s, 700);
    const QSizeF taglineSize = measure(labels, c.tagline, 12 * s, 400);
    const QSizeF clockSize = measure(labels, c.clock, 24 * s, 800);
    const QSizeF liveSize = measure(labels, c.live, 13 * s, 400);
    std::vector<double> langWidths;
    double langsWidth = 0;
    for (const AiOfficeScreenModel::Lang &lang : c.langs) {
        const double w = measure(labels, lang.code.toUpper(), 12 * s, 700).width() + 16 * s;
        langWidths.push_back(w);
        langsWidth += w;
    }
    // Gaps lie between chips, so there is one fewer than chips. The test matters: the size is
    // unsigned, and 0 - 1 would wrap to a huge number.
    if (!c.langs.empty())
        langsWidth += 6 * s * double(c.langs.size() - 1);
    struct ChipSize {
        QSizeF value;
        QSizeF label;
        double width;
    };
    std::vector<ChipSize> chipSizes;
    double chipsWidth = 0;
    for (const AiOfficeScreenModel::Figure &chip : c.chips) {
        ChipSize size;
        size.value = measure(labels, chip.value, 17 * s, 700);
        size.label = measure(labels, chip.label, 13 * s, 400);
        // Edge, icon, gap, value with its gap, label, edge. At scale 1 a value 20 wide and a label
        // 50 wide give 8 + 16 + 6 + 25 + 50 + 8 = 113; without a value it is 88. The drawing loop
        // below steps by the same amounts, so change both together.
        size.width = 8 * s + 16 * s + 6 * s +
                     (chip.value.isEmpty() ? 0 : size.value.width() + 5 * s) + size.label.width() +
                     8 * s;
        chipSizes.push_back(size);
        chipsWidth += size.width;
    }
    if (!chipSizes.empty())
        chipsWidth += 8 * s * double(chipSizes.size() - 1);

    // The 44 and 40 are the steps that `x` takes below past the back button and the logo; the
    // choice of rows is made before either is drawn and depends on them agreeing.
    const double lead = pad + (c.back ? 44 * s : 0) + 40 * s;
    const double columnWidth = std::max(titleSize.width(), taglineSize.width());
    const double status = clockSize.width() + 16 * s + 9 * s + 6 * s + liveSize.width();
    const double langsPart = c.langs.empty() ? 0 : 16 * s + langsWidth;
    // The room left for the counters if all stands in one row. At scale 1, with counters 560 wide,
    // 300 of room keeps one row and cuts them off, while 150 is under the limit of 200 and brings
    // the second row. Counters narrower than 200 need only their own width.
    const double oneRowChips =
        W - pad - status - langsPart - 16 * s - (lead + columnWidth + 16 * s);
    // A narrow view gives the counters (and the language chips) a line of their own.
    model.twoRows = oneRowChips < std::min(200 * s, chipsWidth);
    // At scale 1 the bar grows from 60 to 104. The second row is centred on 80, so its 34-high
    // strip runs from 63 to 97.
    model.barHeight = model.twoRows ? rowH + 44 * s : rowH;
    const double mid = rowH / 2;
    const double mid2 = rowH + 20 * s;

    const QRectF bar(0, 0, W, model.barHeight);
    painter.fillRect(bar, faded(kPanel, 0.9));
    painter.fillRect(QRectF(0, model.barHeight - 1, W, 1), QColor::fromRgba(kBarLine));
    m_parts.push_back(bar);

    double x = pad;
    if (c.back) {
        model.backRect = QRectF(x, mid - 18 * s, 36 * s, 36 * s);
        icon(painter, QStringLiteral("arrow_back"),
             model.backRect.adjusted(7 * s, 7 * s, -7 * s, -7 * s), kWhite, c.dpr);
        const std::function<void()> close = m_view.input().host.close;
        m_hits.append({model.backRect, close,
                       aiTr(aiKitTexts(), aiLangCode(m_view.input().lang), QStringLiteral("back")),
                       Qt::PointingHandCursor});
        x += 44 * s;
    }
    // The logo: four squares in two rows.
    {
        const double cell = 14 * s;
        const double gap = 2 * s;
        const double top = mid - 15 * s;
        const auto &colours = tv_office_style::screen::kLogoSquares;
        // i % 2 is the column and i / 2 the row, so square 2 starts the lower row. Two cells of 14
        // and a gap of 2 make 30, centred on `mid` by the 15 above; the step of 40 leaves 10
        // before the title.
        for (int i = 0; i < 4; ++i) {
            const QRectF square(x + (i % 2) * (cell + gap), top + (i / 2) * (cell + gap), cell,
                                cell);
            painter.fillRect(square, QColor::fromRgba(colours[i]));
        }
        x += 40 * s;
    }
    // Title and tagline.
    const double statusLeft = W - pad - status - (model.twoRows ? 0 : langsPart);
    // What is left between the logo and the clock group, at least 0. Title and tagline are limited
    // to it, and the one-row counters start after the width they really take.
    const double columnRoom = std::max(0.0, statusLeft - 16 * s - x);
    const double shownColumn = std::min(columnWidth, columnRoom);
    {
        const double top = mid - (titleSize.height() + taglineSize.height()) / 2;
        label(labels, &painter, c.title, 20 * s, kTitle, 700, QPointF(x, top), columnRoom);
        label(labels, &painter, c.tagline, 12 * s, kMuted, 400,
              QPointF(x, top + titleSize.height()), columnRoom);
    }

    // Right end, from the right edge: language chips, then the dot and its word, the clock.
    double r = W - pad;
    const std::function<void(const QString &)> onLang = m_view.input().host.onLang;
    if (!c.langs.empty()) {
        const double y = (model.twoRows ? mid2 : mid) - 12 * s;
        model.langRects.assign(c.langs.size(), QRectF());
        // Placed from right to left, since the right edge is the fixed one, but stored by index,
        // so langRects keeps the order of `c.langs`.
        for (int i = int(c.langs.size()) - 1; i >= 0; --i) {
            const AiOfficeScreenModel::Lang &lang = c.langs[std::size_t(i)];
            const double w = langWidths[std::size_t(i)];
            const QRectF rect(r - w, y, w, 24 * s);
            model.langRects[std::size_t(i)] = rect;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(lang.active ? kLangOn : kChip));
            painter.drawRoundedRect(rect, 6 * s, 6 * s);
            const QString code = lang.code.toUpper();
            const QSizeF t = measure(labels, code, 12 * s, 700);
            label(labels, &painter, code, 12 * s, kWhite, 700,
                  rect.center() - QPointF(t.width() / 2, t.height() / 2), w);
            const QString name = QString::fromUtf8(kLangs[std::size_t(i)].name);
            // The handler holds its own copies of the code and the callback, because it is called
            // long after this function has returned.
            const QString chosen = lang.code;
            m_hits.append(
                {rect, [onLang, chosen] { onLang(chosen); }, name, Qt::PointingHandCursor});
            r -= w + 6 * s;
        }
        // The loop leaves `r` one gap of 6 beyond the leftmost chip; that is given back before the
        // gap of 16. With two chips 34 wide and a right edge of 986, `r` ends at 906, the left
        // chip starts at 912 and the status ends at 896. In two rows the chips are on the lower
        // line and the status starts from the right edge again.
        r = model.twoRows ? W - pad : r + 6 * s - 16 * s;
    }
    r -= liveSize.width();
    label(labels, &painter, c.live, 13 * s, kMuted, 400, QPointF(r, mid - liveSize.height() / 2),
          liveSize.width() + 1);
    r -= 6 * s + 9 * s;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(c.online ? kOnline : kOffline));
    painter.drawEllipse(QPointF(r + 4.5 * s, mid), 4.5 * s, 4.5 * s);
    r -= 16 * s + clockSize.width();
    label(labels, &painter, c.clock, 24 * s, kWhite, 800, QPointF(r, mid - clockSize.height() / 2),
          clockSize.width() + 1);

    // The counters: one row that cuts off what does not fit.
    if (model.twoRows) {
        const double right = W - pad - (c.langs.empty() ? 0 : langsWidth + 16 * s);
        model.chipsRow = QRectF(pad, mid2 - 17 * s, std::max(0.0, right - pad), 34 * s);
    } else {
        const double left = x + shownColumn + 16 * s;
        model.chipsRow = QRectF(left, mid - 17 * s, std::max(0.0, r - 16 * s - left), 34 * s);
    }
    // The clip cuts off chips that run past the row, though chipRects still gets their full
    // rectangles. It has to be undone afterwards, because the card and the feed use the same
    // painter.
    painter.save();
    painter.setClipRect(model.chipsRow);
    double cx = model.chipsRow.left();
    for (std::size_t i = 0; i < c.chips.size(); ++i) {
        const AiOfficeScreenModel::Figure &chip = c.chips[i];
        const ChipSize &size = chipSizes[i];
        const QRectF rect(cx, model.chipsRow.top(), size.width, model.chipsRow.height());
        model.chipRects.push_back(rect);
        painter.setPen(QPen(faded(kChipEdge, 0.2), 1));
        painter.setBrush(faded(kChip, 0.8));
        // Drawn half a pixel inside, so the one-pixel outline stays within the chip's rectangle.
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 8 * s, 8 * s);
        double ix = rect.left() + 8 * s;
        icon(painter, chip.icon, QRectF(ix, rect.center().y() - 8 * s, 16 * s, 16 * s), chip.colour,
             c.dpr);
        ix += 16 * s + 6 * s;
        if (!chip.value.isEmpty()) {
            label(labels, &painter, chip.value, 17 * s, kWhite, 700,
                  QPointF(ix, rect.center().y() - size.value.height() / 2), 4000);
            ix += size.value.width() + 5 * s;
        }
        label(labels, &painter, chip.label, 13 * s, kMuted, 400,
              QPointF(ix, rect.center().y() - size.label.height() / 2), 4000);
        cx += size.width + 8 * s;
    }
    painter.restore();
}

void AiOfficeScreen::layCard(AiOfficeScreenModel &model, QPainter &painter)
{
    const AiOfficeScreenModel::Content &c = model.content;
    if (!c.card)
        return;
    AiLabelCache &labels = m_view.labels();
    const double s = c.s;
    // The card may be 640 units wide, or the view less 18 on either side, and loses 14 of padding
    // on both sides. At scale 1 a 1920-wide view allows text of 612, a 400-wide one 336.
    const double maxText = std::max(0.0, std::min(c.size.width() - 36 * s, 640 * s) - 28 * s);
    const QSizeF title = measure(labels, c.cardTitle, 22 * s, 700, maxText);
    const QSizeF status = measure(labels, c.cardStatus, 15 * s, 600, maxText);
    const double inner = std::max(title.width(), status.width());
    const double height =
        10 * s + title.height() + (c.cardStatus.isEmpty() ? 0 : 4 * s + status.height()) + 10 * s;
    model.cardRect = QRectF(18 * s, model.barHeight + 10 * s, inner + 28 * s, height);
    QColor border = c.cardColour;
    border.setAlphaF(0.8f);
    painter.setPen(QPen(border, std::max(1.0, 1.5 * s)));
    painter.setBrush(faded(kPanel, 0.9));
    painter.drawRoundedRect(model.cardRect, 10 * s, 10 * s);
    const QPointF at = model.cardRect.topLeft() + QPointF(14 * s, 10 * s);
    label(labels, &painter, c.cardTitle, 22 * s, kWhite, 700, at, maxText);
    if (!c.cardStatus.isEmpty())
        label(labels, &painter, c.cardStatus, 15 * s, c.cardColour.rgba(), 600,
              at + QPointF(0, title.height() + 4 * s), maxText);
    // The border is centred on the rectangle's edge, so half of it lies outside; the margin takes
    // that half into the part that is copied.
    m_parts.push_back(model.cardRect.adjusted(-2 * s, -2 * s, 2 * s, 2 * s));
}

void AiOfficeScreen::layFeed(AiOfficeScreenModel &model, QPainter &painter)
{
    const AiOfficeScreenModel::Content &c = model.content;
    AiLabelCache &labels = m_view.labels();
    const double s = c.s;
    const double left = 14 * s;
    const double width = std::max(0.0, std::min(560 * s, c.size.width() - 28 * s));

    // The legend at the bottom.
    const QSizeF real = measure(labels, c.legendReal, 13 * s, 400);
    const QSizeF amb = measure(labels, c.legendAmb, 13 * s, 400);
    const double legendH = std::max({10 * s, real.height(), amb.height()});
    const double legendTop = c.size.height() - 12 * s - legendH;
    {
        const double mid = legendTop + legendH / 2;
        double x = left;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kReal));
        painter.drawRect(QRectF(x, mid - 5 * s, 10 * s, 10 * s));
        x += 16 * s;
        label(labels, &painter, c.legendReal, 13 * s, kLegend, 400,
              QPointF(x, mid - real.height() / 2), 4000);
        x += real.width() + 18 * s;
        painter.setPen(QPen(QColor::fromRgba(kLegend), std::max(1.0, s)));
        painter.setBrush(Qt::NoBrush);
        // The outline is drawn half a pen inside, so with its stroke it is as large as the filled
        // square before it: 9 plus half a stroke on each side makes 10 at scale 1.
        painter.drawRect(QRectF(x + 0.5 * s, mid - 4.5 * s, 9 * s, 9 * s));
        x += 16 * s;
        label(labels, &painter, c.legendAmb, 13 * s, kLegend, 400,
              QPointF(x, mid - amb.height() / 2), 4000);
        x += amb.width();
        model.legendRect = QRectF(left, legendTop, x - left, legendH);
        m_parts.push_back(model.legendRect.adjusted(-2, -2, 2, 2));
    }

    // The newest lines above it, the newest at the top.
    if (c.feed.empty())
        return;
    // Measured on a fixed sample, so all strips have one height whatever their text.
    const double textH = measure(labels, QStringLiteral("00:00"), 14 * s, 400).height();
    const double stripH = textH + 8 * s;
    const double total = double(c.feed.size()) * stripH + double(c.feed.size() - 1) * 4 * s;
    // The block is stacked up from the legend. With a text height of 17 at scale 1 a strip is 25,
    // four of them with three gaps take 112, and the first starts 118 above the legend.
    double top = legendTop - 6 * s - total;
    for (const AiOfficeScreenModel::FeedRow &row : c.feed) {
        const QRectF strip(left, top, width, stripH);
        model.feedRects.push_back(strip);
        QPainterPath shape;
        shape.addRoundedRect(strip, 6 * s, 6 * s);
        painter.fillPath(shape, faded(kPanel, 0.85));
        painter.save();
        // Clipping to the rounded shape makes the narrow colour bar follow the strip's corners;
        // the clip is lifted again before the text and the next row.
        painter.setClipPath(shape);
        painter.fillRect(QRectF(left, top, 3 * s, stripH), row.bar);
        painter.restore();
        const QString line = row.time + QStringLiteral("  ") + row.text;
        label(labels, &painter, line, 14 * s, kWhite, 400,
              QPointF(left + 10 * s, top + (stripH - textH) / 2), width - 16 * s);
        m_parts.push_back(strip);
        top += stripH + 4 * s;
    }
}

} // namespace ai_office
