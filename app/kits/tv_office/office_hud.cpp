// The office's V3 screen over the scene: the loading screen and the head-up display, their
// models, pictures and hit areas, and the raw pointer events for the tap recogniser.
#include "kits/tv_office/office_hud.h"
#include "core/json_read.h"

#include "kits/tv_office/office_building.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office_style.h"
#include "l10n/s.h"
#include "ui/theme/icons.h"
#include "ui/theme/mono_font.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <set>

using namespace office_world;

namespace ai_office {

namespace {

// Draws the loading screen and the head-up display and turns input on them into calls to the view.
// hud() and loading() read the view's state into plain models; rebuild() paints these into cached
// images and collects the hit areas, and paint() merely shows the images until something they were
// made from changes. The bar is measured as a whole by planBar() and then drawn part by part, each
// part passing on the x where the next begins. install() has to be called once to hook into the
// surface: it wraps the scene's drag callbacks and adds the event filter that passes presses,
// moves and releases to the view.
const QStringList kBootSteps{QStringLiteral("access"), QStringLiteral("world"),
                             QStringLiteral("art"), QStringLiteral("agents"),
                             QStringLiteral("queue")};

using tv_office_style::hud::kAmberLight;
using tv_office_style::hud::kBar;
using tv_office_style::hud::kBell;
using tv_office_style::hud::kFloorOff;
using tv_office_style::hud::kGold;
using tv_office_style::hud::kLcd;
using tv_office_style::hud::kMuted;
using tv_office_style::hud::kOrange;
using tv_office_style::hud::kPurple;
using tv_office_style::hud::kScreen;
using tv_office_style::hud::kSegment;
using tv_office_style::hud::kSegmentInk;
using tv_office_style::hud::kSegmentInkOn;
using tv_office_style::hud::kTitle;

/// The view is at least this wide for the camera segments to carry their labels.
constexpr double kLabelWidth = 900;

QColor argb(QRgb colour)
{
    // fromRgba() keeps the alpha byte, which QColor's own constructor from a QRgb ignores; the
    // half-transparent chip fill depends on it.
    return QColor::fromRgba(colour);
}

QString oneDecimal(double value)
{
    return QString::number(std::isfinite(value) ? value : 0, 'f', 1);
}

QFont monoFont(double px, int weight)
{
    // Rounded to whole pixels and kept at 1 or more, because a font cannot have a pixel size of 0
    // when the scale is very small.
    QFont font = KMonoFont::ofPixelSize(std::max(1, int(std::lround(px))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

void drawIcon(QPainter &painter, const QString &name, const QRectF &box, QRgb colour, double dpr)
{
    // Icons are square: the shorter side of the box counts, and the icon is centred along the
    // longer one.
    const int side = std::max(1, int(std::lround(std::min(box.width(), box.height()))));
    // The outlined set names its outlined variants plainly ("info" for "info_outline").
    QString shown = name;
    if (!KIcons::isMaterial(shown) && shown.endsWith(QLatin1String("_outline")))
        shown.chop(8);
    const QPixmap pixmap = KIcons::pixmap(shown, side, argb(colour), dpr);
    const QPointF at(box.center().x() - side / 2.0, box.center().y() - side / 2.0);
    // The whole pixmap is drawn into a square of `side` units, whatever its number of pixels, so
    // its size on screen does not depend on the screen's density.
    painter.drawPixmap(QRectF(at, QSizeF(side, side)), pixmap, QRectF(pixmap.rect()));
}

void roundedBox(QPainter &painter, const QRectF &box, double radius, QRgb fill, QRgb border,
                double borderWidth)
{
    painter.setBrush(argb(fill));
    if (borderWidth > 0) {
        QPen pen(argb(border));
        pen.setWidthF(borderWidth);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    // A pen is centred on its path, so the outline moves in by half its width and stays inside the
    // box: a border of 1 is drawn 0.5 in from the edge.
    const double inset = borderWidth / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
}

} // namespace

// --- Models ------------------------------------------------------------------------------------

double v3LoadProgress(const QStringList &steps, const QString &bootError)
{
    // A failed start counts as complete; the loading screen then shows the message and no progress
    // bar.
    if (!bootError.isEmpty())
        return 1;
    int done = 0;
    // Counts the known steps and not the entries of `steps`, so a repeated or unknown entry cannot
    // push the progress above 1.
    for (const QString &step : kBootSteps) {
        if (steps.contains(step))
            ++done;
    }
    // The divisor is the length of kBootSteps and has to change with it. Three finished steps give
    // 0.6.
    return done / 5.0;
}

QStringList v3Phrases(const QString &text)
{
    QStringList phrases;
    for (const QString &part : text.split(QLatin1Char('|'))) {
        // Blank parts are dropped, but the others keep their spaces: "a| |b" gives two phrases.
        if (!part.trimmed().isEmpty())
            phrases.append(part);
    }
    return phrases;
}

QString v3Phrase(const QStringList &phrases, const QTime &now)
{
    if (phrases.isEmpty() || !now.isValid())
        return {};
    // The phrase follows the clock and needs no counter, moving on every 3 seconds: with 7
    // phrases, second 25 gives 8 % 7 = 1, the second phrase.
    return phrases.at((now.second() / 3) % phrases.size());
}

QString v3FloorBadge(const QString &floor)
{
    QString name;
    if (floor == u"1" || floor == u"2" || floor == u"3" || floor == u"4")
        name = floor;
    else if (floor == u"fab")
        name = QStringLiteral("工");
    else if (floor == u"yard")
        name = QStringLiteral("P");
    else
        name = QStringLiteral("▣");
    // The arrow tells the upper floors and the fab from the rest: "3" becomes "3▲", while "1",
    // "yard" and the whole building get "▼".
    const bool up = floor == u"2" || floor == u"3" || floor == u"4" || floor == u"fab";
    return name + (up ? QStringLiteral("▲") : QStringLiteral("▼"));
}

QList<AiOfficeHudFloor> v3HudFloors(const OWorld *world, const QString &cam, const QString &floor)
{
    // Floors 1 and 2 are in the list even without a world; the world adds just its upper levels,
    // between these two and the three fixed entries at the end.
    QList<std::pair<QString, QString>> floors{{QStringLiteral("1"), QStringLiteral("1F")},
                                              {QStringLiteral("2"), QStringLiteral("2F")}};
    if (world) {
        for (const OUpper &upper : world->uppers)
            floors.append(
                {QString::number(upper.level), QString::number(upper.level) + QLatin1Char('F')});
    }
    floors.append({QStringLiteral("fab"), QStringLiteral("工")});
    floors.append({QStringLiteral("yard"), QStringLiteral("P")});
    floors.append({QStringLiteral("all"), QStringLiteral("▣")});
    QList<AiOfficeHudFloor> out;
    // An entry lights up only while the camera is in floor mode, so in room or free mode none is
    // marked although a floor is still remembered.
    for (const auto &[key, label] : floors)
        out.append({key, label, cam == u"floor" && floor == key});
    return out;
}

QString v3LcdText(const QDateTime &utc)
{
    // Shows the time at UTC+9 whatever the device's own zone: 16:30 UTC reads "01:30". The change
    // of date does not matter, as the date is not shown.
    return utc.toUTC().addSecs(9 * 3600).time().toString(QStringLiteral("HH:mm"));
}

AiOfficeV3Ui::AiOfficeV3Ui(AiOfficeV2View &view) : m_view(view)
{
    // Starts the stopwatch that nowUs() falls back on; the times it gives have meaning only
    // relative to each other.
    m_elapsed.start();
}

AiOfficeV3Ui::~AiOfficeV3Ui() = default;

void AiOfficeV3Ui::install()
{
    AiViewSurface *surface = m_view.surface();
    // The filter sees the surface's events before the surface does, which lets it take wheel turns
    // over the bar away from the scene.
    surface->installEventFilter(this);
    // Drags that start on the chips scroll them; on the rest of the bar they do nothing.
    auto start = surface->onScaleStart;
    // The earlier callback is captured by value and called for drags that belong to the scene, so
    // the scene's own handling goes on as before.
    surface->onScaleStart = [this, start](QPointF focal, int pointers) {
        // Decided once, at the start of a drag: a finger that later leaves the bar goes on
        // scrolling chips and does not begin to move the camera. With two pointers, or with chips
        // that all fit, a drag on the bar does nothing.
        m_chipDrag = pointers == 1 && m_chipOverflow > 0 && m_chipsRect.contains(focal);
        m_barDrag = !m_chipDrag && m_barRect.contains(focal);
        if (m_chipDrag || m_barDrag)
            return;
        if (start)
            start(focal, pointers);
    };
    auto update = surface->onScaleUpdate;
    surface->onScaleUpdate = [this, update](const AiScaleUpdate &gesture) {
        if (m_chipDrag) {
            // The chips follow the finger: a move to the left has a negative x and so increases
            // the scroll.
            scrollChips(-gesture.focalDelta.x());
            return;
        }
        if (m_barDrag)
            return;
        if (update)
            update(gesture);
    };
    auto end = surface->onScaleEnd;
    surface->onScaleEnd = [this, end] {
        // Read before the flags are cleared. The scene hears of the end only if it was also told
        // of the start.
        const bool ours = m_chipDrag || m_barDrag;
        m_chipDrag = m_barDrag = false;
        if (!ours && end)
            end();
    };
    // Asking for a repaint is enough here, because paint() compares the interface counter itself
    // and rebuilds when it has changed.
    connect(&m_view, &AiOfficeV2View::uiTicked, this, [this] { m_view.surface()->update(); });
    // A badge or photo that arrived (or failed) is shown with the next picture.
    connect(&m_pictures, &AiOfficePictures::settled, this, [this] {
        m_dirty = true;
        m_view.surface()->update();
    });
    // A failed boot raises no interface tick: the loading screen is made again for it.
    connect(&m_view, &AiOfficeV2View::stateChanged, this, [this] {
        m_dirty = true;
        m_view.surface()->update();
    });
}

qint64 AiOfficeV3Ui::nowUs() const
{
    // Taps and the time to their card are measured on this one clock, since they are subtracted
    // from each other; a watch that was set replaces the stopwatch.
    return m_watch ? m_watch() : m_elapsed.nsecsElapsed() / 1000;
}

double AiOfficeV3Ui::scale() const
{
    return v3UiScale(m_view.camera().viewSize);
}

bool AiOfficeV3Ui::showsLoading() const
{
    return !m_view.ready();
}

AiOfficeLoadModel AiOfficeV3Ui::loading(const QTime &localNow) const
{
    AiOfficeLoadModel model;
    const QString &error = m_view.bootError();
    const AiOfficeV3State &state = m_view.v3State();
    model.progress = v3LoadProgress(state.steps, error);
    model.failed = !error.isEmpty();
    const QString title = m_view.copy().value(QStringLiteral("ov3_load_title"));
    // The error text takes the place of the title; without an error it is the configured title, or
    // "Office" if that is empty.
    model.title = model.failed ? error : !title.isEmpty() ? title : QStringLiteral("Office");
    if (model.failed) {
        const QString forbidden = m_view.text(QStringLiteral("ov3_app_forbidden"));
        // Trying again is pointless after a refusal, so the button is left out for that message.
        // The empty check comes first because every text contains the empty one, which would hide
        // the button after any error.
        model.retry = forbidden.isEmpty() || !error.contains(forbidden);
        model.retryText = m_view.text(QStringLiteral("ov3_app_retry"));
    } else {
        model.phrase =
            v3Phrase(v3Phrases(m_view.copy().value(QStringLiteral("ov3_phrases"))), localNow);
    }
    return model;
}

AiOfficeHudModel AiOfficeV3Ui::hud() const
{
    AiOfficeHudModel model;
    const AiOfficeV3State &v3 = m_view.v3State();
    // The back arrow appears only if the host supplied a way to close.
    model.back = bool(m_view.input().host.close);

    const OV3Layer *layer = m_view.v3Layer();
    // Without a layer, or unless "available" is true, the chip is left out altogether instead of
    // showing zeros.
    if (layer && kjson::isTrue(kjson::at(layer->vps, "available"))) {
        const OV3Layer::VpsCounts counts = layer->vpsCounts();
        AiOfficeHudFigure chip{
            QStringLiteral("vps"),
            QStringLiteral("dns"),
            QString::number(counts.used) + QLatin1Char('/') + QString::number(counts.total),
            counts.queued < 1 ? QStringLiteral("VPS")
                              : m_view.text(QStringLiteral("hud_queue")) + QLatin1Char(' ') +
                                    QString::number(counts.queued),
            kOrange,
            false};
        // Any one of the three flags is enough to give the chip its warning border.
        chip.warn = kjson::isTrue(kjson::at(layer->vps, "stale")) ||
                    kjson::isTrue(kjson::object(layer->vps, "freio"), "paused") ||
                    kjson::isTrue(kjson::object(layer->vps, "quota"), "exhausted");
        model.chips.append(chip);
    }
    if (layer && kjson::isTrue(kjson::at(layer->builds, "available"))) {
        const std::map<QString, qint64> totals = layer->buildTotals();
        // A key without an entry counts as 0, so a chip with no totals reads "0/0".
        auto total = [&totals](const char *key) {
            const auto found = totals.find(QString::fromLatin1(key));
            return found == totals.end() ? qint64(0) : found->second;
        };
        // The last value is the warning: "m" 2 against "mt" 3 sets it, and equal or missing totals
        // do not.
        model.chips.append(
            {QStringLiteral("builds"), QStringLiteral("construction"),
             QString::number(total("u")) + QLatin1Char('/') + QString::number(total("t")),
             m_view.text(QStringLiteral("ov3_build_chip")), kAmberLight, total("m") < total("mt")});
    }
    int working = 0;
    int onSite = 0;
    if (const OSim *sim = m_view.sim()) {
        // A set, because an agent may appear in several entries and is to be counted once. Entries
        // with a missing or null uid are skipped.
        std::set<QString> uids;
        for (const kjson::Object &entry : kjson::objects(sim->live, "working")) {
            const kjson::Value *uid = kjson::at(entry, "agent_uid");
            if (!uid || uid->is_null())
                continue;
            uids.insert(QString::fromUtf8(kjson::serialize(*uid)));
        }
        working = int(uids.size());
        // Counts actors of kind "person" unless their data marks them as off the clock; other
        // kinds of actor are left out.
        for (const std::shared_ptr<OActor> &actor : sim->actors) {
            if (actor->kind == u"person" && !kjson::isTrue(kjson::at(actor->data, "offClock")))
                ++onSite;
        }
    }
    model.chips.append({QStringLiteral("working"), QStringLiteral("local_fire_department"),
                        QString::number(working), m_view.text(QStringLiteral("hud_working")),
                        kOrange, false});
    model.chips.append({QStringLiteral("onsite"), QStringLiteral("groups"), QString::number(onSite),
                        m_view.text(QStringLiteral("hud_onsite")), kGold, false});
    if (v3.showFps) {
        const AiFrameClock *clock = m_view.clock();
        // The rate is checked for being finite before it is rounded, as lround() has no defined
        // result for NaN. The chip is added last, a place planBar() takes into account.
        model.chips.append(
            {QStringLiteral("fps"), QStringLiteral("speed"),
             QString::number(std::lround(std::isfinite(clock->fps()) ? clock->fps() : 0)),
             QStringLiteral("FPS · ") + oneDecimal(clock->buildP90()) + QLatin1Char('/') +
                 oneDecimal(clock->rasterP90()) + QStringLiteral(" ms"),
             hud::kGreen, false});
    }

    model.camTip = m_view.text(QStringLiteral("ov3_cam_t"));
    // On a narrower view the segments show their icon alone; the name still goes into the model,
    // since the tooltip needs it.
    const bool labels = m_view.camera().viewSize.width() >= kLabelWidth;
    const std::pair<const char *, const char *> modes[] = {
        {"free", "touch_app"}, {"floor", "apartment"}, {"room", "meeting_room"}};
    for (const auto &[mode, icon] : modes) {
        const QString name = m_view.text(QStringLiteral("ov3_cam_") + QString::fromLatin1(mode));
        // The marked segment follows the chosen preference, camPref, and not the current mode,
        // cam, which the floor buttons go by.
        model.segments.append({QString::fromLatin1(mode), QString::fromLatin1(icon),
                               labels ? name : QString(), name, v3.camPref == QLatin1String(mode)});
    }

    model.badge = v3FloorBadge(v3.floor);
    model.floors = v3HudFloors(m_view.world(), v3.cam, v3.floor);

    model.lcd = v3LcdText(m_view.wallNow());
    model.bell = m_view.hasExtras();
    model.bellTip = m_view.text(QStringLiteral("ov3_bell"));
    // Green needs both the connection and, where there is a layer, a last poll that did not fail.
    // A missing layer alone does not turn the dot amber.
    model.dot = m_view.online() && (!layer || !layer->pollFailed) ? hud::kGreen : hud::kAmber;
    return model;
}

// --- Painting ----------------------------------------------------------------------------------

bool AiOfficeV3Ui::scrollChips(double dx)
{
    // False tells that there was nothing to scroll; at either end of the range the result is still
    // true.
    if (m_chipOverflow <= 0 || !std::isfinite(dx))
        return false;
    const double next = std::clamp(m_chipScroll + dx, 0.0, m_chipOverflow);
    // Pushing on against an end changes nothing and so costs no new picture.
    if (next != m_chipScroll) {
        m_chipScroll = next;
        m_dirty = true;
        m_view.surface()->update();
    }
    return true;
}

void AiOfficeV3Ui::paint(AiCanvas &canvas, QSizeF size)
{
    const double dpr = canvas.dpr();
    const bool loadingNow = showsLoading();
    // These values are what the images were made from. If none differs and nothing has set
    // m_dirty, the frame costs a few image draws and no text layout.
    if (m_dirty || m_madeUi != m_view.uiCounter() || m_madeSize != size || m_madeDpr != dpr ||
        m_madeCam != m_view.v3State().cam || m_madeLoading != loadingNow) {
        rebuild(size, dpr);
    }
    QPainter &painter = canvas.painter();
    // The order decides what covers what: the feed box lies under the bar's picture and the card
    // on top of both.
    if (!m_feedRect.isEmpty() && !m_madeLoading)
        painter.drawImage(m_feedRect.topLeft(), m_feedPicture);
    painter.drawImage(QPointF(0, 0), m_picture);
    if (!m_cardRect.isEmpty())
        painter.drawImage(m_cardRect.topLeft(), m_cardPicture);
    // The areas come from the last rebuild, so what can be tapped always matches the pictures just
    // drawn.
    m_view.surface()->setHitAreas(m_areas);
}

void AiOfficeV3Ui::rebuild(QSizeF size, double dpr)
{
    ++m_rebuilds;
    // Cleared at the start and not at the end, so that a mark set while the pictures are being
    // painted survives and leads to another rebuild.
    m_dirty = false;
    m_madeUi = m_view.uiCounter();
    m_madeSize = size;
    m_madeDpr = dpr;
    m_madeCam = m_view.v3State().cam;
    m_madeLoading = showsLoading();
    // The list starts afresh; the bar, the loading screen and the card append their own areas as
    // they are painted.
    m_areas.clear();
    const double s = v3UiScale(size);
    const AiOfficeHudModel model = hud();
    m_cardRect = m_cardClose = QRectF();
    // The loading screen fills the view; over the scene the picture is the bar alone, with
    // room for its shadows (the card and the feed box have pictures of their own).
    const double height = m_madeLoading ? size.height() : std::min(size.height(), 140 * s + 8);
    // Sizes are rounded up to whole device pixels so the last column is not lost: a width of 801
    // at a ratio of 1.5 gives 1202. At least 1 pixel is kept because an image of size 0 cannot be
    // painted on.
    const QSize pixels(std::max(1, int(std::ceil(size.width() * dpr))),
                       std::max(1, int(std::ceil(height * dpr))));
    if (m_picture.size() != pixels)
        m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before a painter is opened on the image, so that the painting code works in view units
    // at any density. The image is kept between rebuilds, so it also has to be wiped.
    m_picture.setDevicePixelRatio(dpr);
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (m_madeLoading)
        paintLoading(painter, size, s);
    paintBar(painter, model, size, s);
    painter.end();
    // Has to come after paintBar(), because the card is placed below m_barRect, which is set
    // there.
    makeCard(size, s, dpr);
    makeFeed(size, s, dpr);
}

void AiOfficeV3Ui::makeCard(QSizeF size, double s, double dpr)
{
    // rebuild() has already emptied m_cardRect, so leaving early here or below means that paint()
    // draws no card.
    if (m_madeLoading)
        return;
    const AiOfficeCardModel card = v3CardOf(m_view);
    if (!card.shown)
        return;
    AiOfficeV3State &state = m_view.v3State();
    const AiOfficeCardPlace place = v3CardPlace(card, size.width(), s, m_barRect.bottom());
    m_cardRect = place.box;
    m_cardClose = place.close;
    const QSize pixels(std::max(1, int(std::ceil(place.box.width() * dpr))),
                       std::max(1, int(std::ceil(place.box.height() * dpr))));
    if (m_cardPicture.size() != pixels)
        m_cardPicture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_cardPicture.setDevicePixelRatio(dpr);
    m_cardPicture.fill(Qt::transparent);
    {
        QPainter painter(&m_cardPicture);
        // The card is painted in view coordinates, while its picture begins at the card's own
        // corner; the shift brings the two together.
        painter.translate(-place.box.topLeft());
        paintV3Card(painter, card, place.box, s, m_view.images().atlas, m_pictures, dpr);
    }
    AiOfficeV2View *view = &m_view;
    // nowUs() runs when the card is tapped and not when the area is made, so the view gets the
    // moment of the tap.
    m_areas.append(
        {place.box, [this, view] { view->v3Modal(nowUs()); }, card.title, Qt::PointingHandCursor});
    m_areas.append({place.close, [view] { view->v3CloseCard(); },
                    S::t(QStringLiteral("common_close")), Qt::PointingHandCursor});
    // The time from the tap to the first frame with its card, once per tap.
    if (state.tapUs > 0) {
        // Taken out and cleared at once, so that later rebuilds with the same card do not record
        // the tap again.
        const qint64 tapped = state.tapUs;
        state.tapUs = 0;
        // The view may be gone by the time the timer fires; the guarded pointer is null then and
        // no sample is stored.
        QPointer<AiOfficeV2View> guard(view);
        // A delay of 0 runs the function once control is back in the event loop, so the time spent
        // on this rebuild is part of the sample. A tap at 1,000,000 µs read at 1,045,000 µs gives
        // 45 ms.
        QTimer::singleShot(0, this, [this, guard, tapped] {
            if (guard)
                v3AddSample(guard->v3State().cardMs, double(nowUs() - tapped) / 1000.0,
                            QStringLiteral("tap->card"));
        });
    }
}

void AiOfficeV3Ui::makeFeed(QSizeF size, double s, double dpr)
{
    // While loading there are no rows to show, whatever the view already holds.
    const QList<AiOfficeFeedBoxRow> rows =
        m_madeLoading ? QList<AiOfficeFeedBoxRow>() : v3FeedRows(m_view);
    m_feedRect = v3FeedBoxRect(rows, size, s);
    if (m_feedRect.isEmpty())
        return;
    const QSize pixels(std::max(1, int(std::ceil(m_feedRect.width() * dpr))),
                       std::max(1, int(std::ceil(m_feedRect.height() * dpr))));
    if (m_feedPicture.size() != pixels)
        m_feedPicture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_feedPicture.setDevicePixelRatio(dpr);
    m_feedPicture.fill(Qt::transparent);
    QPainter painter(&m_feedPicture);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Painted from the picture's origin; paint() puts the picture at the feed box's place in the
    // view.
    paintV3FeedBox(painter, rows, QRectF(QPointF(0, 0), m_feedRect.size()), s);
}

void AiOfficeV3Ui::paintLoading(QPainter &painter, QSizeF size, double s)
{
    painter.fillRect(QRectF(QPointF(0, 0), size), argb(kScreen));
    const AiOfficeLoadModel model = loading(QTime::currentTime());
    // At most 420 scaled units wide, and on a narrow view 16 units stay free on either side.
    const double column = std::min(420 * s, size.width() - 32);
    const QFont titleFont = vaduFont(18 * s, 800);
    const QFontMetricsF titleMetrics(titleFont);
    // The practically endless height lets a long title wrap into as many lines as it needs. The
    // drawing below uses the same width and flags, or the lines would break differently from what
    // was measured.
    const QRectF titleBox = titleMetrics.boundingRect(
        QRectF(0, 0, column, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, model.title);
    const QString retry = model.retryText;
    const QFont buttonFont = vaduFont(14 * s, 700);
    const QFontMetricsF buttonMetrics(buttonFont);
    const QFont phraseFont = vaduFont(13 * s, 400);
    const QFontMetricsF phraseMetrics(phraseFont);
    const double building = 96 * s;
    // The height under the title differs by case and has to be known before anything is drawn,
    // because the whole stack is centred. These sums must agree with the steps of y further down.
    double below = 0;
    if (model.failed)
        below = model.retry ? buttonMetrics.height() + 12 * s : 0;
    else
        below = 8 * s + 8 * s + phraseMetrics.height();
    const double total = building + 14 * s + titleBox.height() + 10 * s + below;
    const double left = (size.width() - column) / 2;
    // With a scale of 1, a title 22 high and a phrase 16 high, the stack is 96 + 14 + 22 + 10 + 32
    // = 174, so in a view 600 high it starts at 213. A stack taller than the view starts at the
    // top, so its end is cut off and not its beginning.
    double y = std::max(0.0, (size.height() - total) / 2);
    paintV3Building(painter, QPointF((size.width() - building) / 2, y), building, model.progress);
    y += building + 14 * s;
    painter.setFont(titleFont);
    painter.setPen(argb(kTitle));
    painter.drawText(QRectF(left, y, column, titleBox.height()),
                     Qt::AlignHCenter | Qt::TextWordWrap, model.title);
    y += titleBox.height() + 10 * s;
    if (model.failed) {
        // Without a retry the screen ends with the message; neither button nor progress bar
        // follows.
        if (!model.retry)
            return;
        // A long button text cannot make the button wider than the column; it is shortened with an
        // ellipsis instead.
        const double w = std::min(column, buttonMetrics.horizontalAdvance(retry) + 24 * s);
        const QRectF button((size.width() - w) / 2, y, w, buttonMetrics.height() + 12 * s);
        roundedBox(painter, button, 6 * s, 0x00000000, kPurple, 1);
        painter.setFont(buttonFont);
        painter.setPen(argb(kAmberLight));
        painter.drawText(button, Qt::AlignCenter,
                         buttonMetrics.elidedText(retry, Qt::ElideRight, w - 8 * s));
        AiOfficeV2View *view = &m_view;
        m_areas.append({button, [view] { view->v3Retry(); }, retry, Qt::PointingHandCursor});
        return;
    }
    const QRectF track(left, y, column, 8 * s);
    roundedBox(painter, track, 4 * s, 0xFF2A2438, 0, 0);
    // At 0 no fill is drawn at all, as there is no width to round. The fill uses the track's
    // radius so their left ends coincide.
    if (model.progress > 0)
        roundedBox(painter, QRectF(track.topLeft(), QSizeF(column * model.progress, 8 * s)), 4 * s,
                   kOrange, 0, 0);
    y += 8 * s + 8 * s;
    painter.setFont(phraseFont);
    painter.setPen(argb(kMuted));
    painter.drawText(QRectF(left, y, column, phraseMetrics.height()), Qt::AlignHCenter,
                     phraseMetrics.elidedText(model.phrase, Qt::ElideRight, column));
}

// What one bar is laid out as: its fonts, the widths of its parts and its rows.
struct AiOfficeBarPlan {
    double s = 1;
    double dpr = 1;
    double row = 0;
    double width = 0;
    QFont segmentFont;
    // Starts at 4 for the 2 units of frame on the left and right, which paintCameraToggle() leaves
    // free; the segments' widths are added to it.
    double toggleW = 4;
    // Holds one width for each of the model's segments in the same order; the painting code looks
    // them up by the same index, as it does with chipW.
    QList<double> segmentW;
    QFont badgeFont;
    double badgeW = 0;
    double panelW = 0;
    QFont lcdFont;
    double lcdW = 0;
    double bellW = 0;
    double dotW = 0;
    double fpsW = 0;
    // Everything from the camera switch to the frame-rate button, gaps included; the controls
    // start this far from the right margin.
    double controlsW = 0;
    double backW = 0;
    QFont valueFont;
    QFont labelFont;
    double chipsW = 0;
    QList<double> chipW;
    double chipsStart = 0;
    bool twoRows = false;
    double barH = 0;
    // The chips sit on row1 and the controls on row2; in a bar of one row both have the same
    // value.
    double row1 = 0;
    double row2 = 0;

    // The top of a part `h` high in the middle of the row starting at `top`.
    [[nodiscard]] double centred(double top, double h) const { return top + (row - h) / 2; }
};

AiOfficeBarPlan AiOfficeV3Ui::planBar(const AiOfficeHudModel &model, QSizeF size, double s) const
{
    AiOfficeBarPlan plan;
    plan.s = s;
    // Taken from the rebuild in progress, which stores the density before any planning starts.
    plan.dpr = m_madeDpr;
    plan.row = 34 * s;
    plan.width = size.width();
    const double row = plan.row;
    const double width = plan.width;

    // --- Measure the controls on the right ---
    plan.segmentFont = vaduFont(11 * s, 700);
    const QFontMetricsF segmentMetrics(plan.segmentFont);
    for (const AiOfficeHudSegment &segment : model.segments) {
        // Icon and margins; a label adds its gap and its width. At a scale of 1 an icon alone
        // takes 29 units, and one with a label 40 wide takes 72.
        double w = 7 * s + 15 * s + 7 * s;
        if (!segment.label.isEmpty())
            w += 3 * s + segmentMetrics.horizontalAdvance(segment.label);
        plan.segmentW.append(w);
        plan.toggleW += w;
    }
    plan.badgeFont = monoFont(11 * s, 800);
    const QFontMetricsF badgeMetrics(plan.badgeFont);
    plan.badgeW = 10 * s + badgeMetrics.horizontalAdvance(model.badge);
    // Has to match paintFloorPanel(): 4 at each end, 2 after the badge, and 31 for each floor,
    // made up of a gap of 3 and a circle of 28.
    plan.panelW = 8 * s + plan.badgeW + 2 * s + double(model.floors.size()) * 31 * s;
    plan.lcdFont = monoFont(15 * s, 800);
    // The spacing must be set before the metrics are made, or the clock's box would come out too
    // narrow for its digits.
    plan.lcdFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    const QFontMetricsF lcdMetrics(plan.lcdFont);
    plan.lcdW = 12 * s + lcdMetrics.horizontalAdvance(model.lcd) + 3;
    plan.bellW = model.bell ? 31 * s : 0;
    plan.dotW = 20 * s;
    plan.fpsW = 30 * s;
    // The gaps of 4 stand where the camera switch and the floor panel add them to the x they
    // return. If one changes without the other, the last control drifts off its place.
    plan.controlsW =
        plan.toggleW + 4 * s + plan.panelW + 4 * s + plan.lcdW + plan.bellW + plan.dotW + plan.fpsW;
    plan.backW = model.back ? 32 * s : 0;

    // --- Measure the chips ---
    plan.valueFont = vaduFont(14 * s, 800);
    const QFontMetricsF valueMetrics(plan.valueFont);
    plan.labelFont = vaduFont(11 * s, 400);
    const QFontMetricsF labelMetrics(plan.labelFont);
    for (const AiOfficeHudFigure &chip : model.chips) {
        double w = 8 * s + 14 * s + 4 * s + valueMetrics.horizontalAdvance(chip.value) + 8 * s;
        if (!chip.label.isEmpty())
            w += 4 * s + labelMetrics.horizontalAdvance(chip.label);
        plan.chipW.append(w);
        // Includes the gap after the last chip too, so a fully scrolled row ends with a little
        // space.
        plan.chipsW += w + 6 * s;
    }

    // When the chips do not all fit beside the controls, the controls go on a second row under
    // them: a chip (the frame-rate one comes last) is never left hidden under the camera switch.
    plan.chipsStart = 6 * s + plan.backW;
    const double besideControls = width - 8 * s - plan.controlsW - plan.chipsStart;
    // At a scale of 1, a view 1000 wide with 600 of controls and no back arrow leaves 386 beside
    // them; chips of 420 then force the second row. The minimum of 120 holds even when the chips
    // need less.
    plan.twoRows = besideControls < std::max(120 * s, plan.chipsW);
    const double rows = plan.twoRows ? 2 : 1;
    // At a scale of 1 the bar is 46 high with one row and 84 with two, and the second row starts
    // at 44.
    plan.barH = 6 * s + rows * row + (rows - 1) * 4 * s + 6 * s;
    plan.row1 = 6 * s;
    plan.row2 = plan.twoRows ? plan.row1 + row + 4 * s : plan.row1;
    return plan;
}

void AiOfficeV3Ui::paintBar(QPainter &painter, const AiOfficeHudModel &model, QSizeF size, double s)
{
    const AiOfficeBarPlan plan = planBar(model, size, s);
    // Other code depends on this box: drags and wheel turns over it are kept from the scene, and
    // the card is placed under it.
    m_barRect = QRectF(0, 0, plan.width, plan.barH);
    paintBarStrip(painter, plan);
    if (model.back)
        paintBarBack(painter, plan);
    paintBarChips(painter, model, plan);

    // --- Controls, left to right from their start ---
    double x = plan.width - 8 * s - plan.controlsW;
    // Each part returns where the next one starts, so the order of these calls is the order on
    // screen and has to match the sum in planBar().
    x = paintCameraToggle(painter, model, plan, x);
    x = paintFloorPanel(painter, model, plan, x);
    x = paintBarClock(painter, model, plan, x);
    if (model.bell)
        x = paintBarBell(painter, model, plan, x);
    x = paintLiveDot(painter, model, plan, x);
    paintFrameRateSwitch(painter, plan, x);
}

void AiOfficeV3Ui::paintBarStrip(QPainter &painter, const AiOfficeBarPlan &plan)
{
    // --- The strip, its lines and its two hard shadows ---
    const double width = plan.width;
    const double barH = plan.barH;
    painter.setPen(Qt::NoPen);
    // Both boxes are as high as the bar but shifted down, so under it 4 units of purple show and
    // then 2 of black. The black one must be drawn first, or it would cover the purple.
    painter.fillRect(QRectF(0, 6, width, barH), Qt::black);
    painter.fillRect(QRectF(0, 4, width, barH), argb(kPurple));
    // This mode replaces the pixels, alpha included, so the shadow boxes do not show through the
    // strip. Normal blending has to be back before the lines and icons, or their transparent edges
    // would cut holes into the bar.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRectF(0, 0, width, barH), argb(kBar));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(QRectF(0, 0, width, 2), argb(kAmberLight));
    painter.fillRect(QRectF(0, barH - 2, width, 2), Qt::black);
}

void AiOfficeV3Ui::paintBarBack(QPainter &painter, const AiOfficeBarPlan &plan)
{
    const double s = plan.s;
    AiOfficeV2View *view = &m_view;
    const QRectF box(6 * s, plan.centred(plan.row1, 32 * s), 32 * s, 32 * s);
    drawIcon(painter, QStringLiteral("arrow_back"), box.adjusted(6 * s, 6 * s, -6 * s, -6 * s),
             0xFFFFFFFF, plan.dpr);
    m_areas.append({box,
                    [view] {
                        // Looked up again at the tap: the area may outlive the host's callback,
                        // and calling an empty function would throw.
                        if (view->input().host.close)
                            view->input().host.close();
                    },
                    S::t(QStringLiteral("common_back")), Qt::PointingHandCursor});
}

void AiOfficeV3Ui::paintBarChips(QPainter &painter, const AiOfficeHudModel &model,
                                 const AiOfficeBarPlan &plan)
{
    const double s = plan.s;
    const double width = plan.width;
    const double row1 = plan.row1;
    const QFontMetricsF valueMetrics(plan.valueFont);
    const QFontMetricsF labelMetrics(plan.labelFont);
    // With two rows the chips have the first one to themselves; with one row they must stop where
    // the controls begin.
    const double chipsEnd = plan.twoRows ? width - 8 * s : width - 8 * s - plan.controlsW;
    m_chipsRect =
        QRectF(plan.chipsStart, row1, std::max(0.0, chipsEnd - plan.chipsStart), plan.row);
    m_chipOverflow = std::max(0.0, plan.chipsW - m_chipsRect.width());
    // Clamped again here because the view may have grown or a chip may have gone since the last
    // scroll, which would leave the row scrolled past its end.
    m_chipScroll = std::clamp(m_chipScroll, 0.0, m_chipOverflow);
    painter.save();
    // Cuts off chips that are scrolled partly out, so they do not run under the back arrow or the
    // controls.
    painter.setClipRect(m_chipsRect);
    double x = m_chipsRect.left() - m_chipScroll;
    const double chipH = 6 * s + valueMetrics.height();
    for (int i = 0; i < model.chips.size(); ++i) {
        const AiOfficeHudFigure &chip = model.chips.at(i);
        const QRectF box(x, plan.centred(row1, chipH), plan.chipW.at(i), chipH);
        roundedBox(painter, box, 7 * s, 0xD92A2438, chip.warn ? hud::kWarnBorder : hud::kChipBorder,
                   1);
        double cx = box.left() + 8 * s;
        drawIcon(painter, chip.icon, QRectF(cx, box.center().y() - 7 * s, 14 * s, 14 * s),
                 chip.colour, plan.dpr);
        cx += 14 * s + 4 * s;
        painter.setFont(plan.valueFont);
        painter.setPen(Qt::white);
        const double valueW = valueMetrics.horizontalAdvance(chip.value);
        painter.drawText(QRectF(cx, box.top(), valueW + 1, box.height()), Qt::AlignVCenter,
                         chip.value);
        cx += valueW;
        if (!chip.label.isEmpty()) {
            cx += 4 * s;
            painter.setFont(plan.labelFont);
            painter.setPen(argb(kMuted));
            painter.drawText(
                QRectF(cx, box.top(), labelMetrics.horizontalAdvance(chip.label) + 1, box.height()),
                Qt::AlignVCenter, chip.label);
        }
        // The area shrinks to the visible part, so a chip that is scrolled away does not answer
        // from beneath another control. It has no action and serves the tooltip, which is the
        // value if there is no label.
        const QRectF shown = box.intersected(m_chipsRect);
        if (!shown.isEmpty())
            m_areas.append(
                {shown, {}, chip.label.isEmpty() ? chip.value : chip.label, Qt::ArrowCursor});
        x += plan.chipW.at(i) + 6 * s;
    }
    painter.restore();
}

double AiOfficeV3Ui::paintCameraToggle(QPainter &painter, const AiOfficeHudModel &model,
                                       const AiOfficeBarPlan &plan, double x)
{
    const double s = plan.s;
    AiOfficeV2View *view = &m_view;
    const double h = 8 * s + 15 * s + 4;
    const QRectF box(x, plan.centred(plan.row2, h), plan.toggleW, h);
    // The segments are plain rectangles; this path rounds the outer corners of the group. It is
    // lifted again before the frame is drawn, which would otherwise be trimmed along its curve.
    QPainterPath clip;
    clip.addRoundedRect(box, 6 * s, 6 * s);
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(box, Qt::black);
    // The 2 units left free on each side are the 4 that toggleW starts with.
    double sx = box.left() + 2;
    for (int i = 0; i < model.segments.size(); ++i) {
        const AiOfficeHudSegment &segment = model.segments.at(i);
        const QRectF part(sx, box.top() + 2, plan.segmentW.at(i), box.height() - 4);
        painter.fillRect(part, argb(segment.selected ? kAmberLight : kSegment));
        const QRgb ink = segment.selected ? kSegmentInkOn : kSegmentInk;
        double ix = part.left() + 7 * s;
        drawIcon(painter, segment.icon, QRectF(ix, part.center().y() - 7.5 * s, 15 * s, 15 * s),
                 ink, plan.dpr);
        ix += 15 * s;
        if (!segment.label.isEmpty()) {
            ix += 3 * s;
            painter.setFont(plan.segmentFont);
            painter.setPen(argb(ink));
            painter.drawText(QRectF(ix, part.top(), part.right() - ix, part.height()),
                             Qt::AlignVCenter, segment.label);
        }
        // Copied because the model lives only for the length of a rebuild, while the tap comes
        // later.
        const QString mode = segment.mode;
        m_areas.append({part, [view, mode] { view->v3SetCam(mode); },
                        model.camTip + QStringLiteral(": ") + segment.name,
                        Qt::PointingHandCursor});
        sx += plan.segmentW.at(i);
    }
    painter.restore();
    QPen border(Qt::black);
    border.setWidthF(2);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // A pen 2 wide moved in by 1 covers just the 2 units the segments leave free.
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 6 * s, 6 * s);
    return x + plan.toggleW + 4 * s;
}

double AiOfficeV3Ui::paintFloorPanel(QPainter &painter, const AiOfficeHudModel &model,
                                     const AiOfficeBarPlan &plan, double x)
{
    const double s = plan.s;
    AiOfficeV2View *view = &m_view;
    const QFontMetricsF badgeMetrics(plan.badgeFont);
    const QRectF panel(x, plan.row2, plan.panelW, plan.row);
    roundedBox(painter, panel, 18 * s, 0xFF231D33, kPurple, 1);
    double fx = panel.left() + 4 * s;
    const double badgeH = badgeMetrics.height() + 2 * s;
    const QRectF badge(fx, panel.center().y() - badgeH / 2, plan.badgeW, badgeH);
    roundedBox(painter, badge, 3 * s, 0xFF1A0B06, 0, 0);
    painter.setFont(plan.badgeFont);
    painter.setPen(argb(kOrange));
    painter.drawText(badge, Qt::AlignCenter, model.badge);
    fx += plan.badgeW + 2 * s;
    const QFont floorFont = vaduFont(11 * s, 900);
    for (const AiOfficeHudFloor &floor : model.floors) {
        fx += 3 * s;
        const QRectF circle(fx, panel.center().y() - 14 * s, 28 * s, 28 * s);
        if (floor.active) {
            QColor glow = argb(kOrange);
            // Half of 0.6 gives an opacity of 0.3. The glow is drawn before the circle, so only
            // the ring of 3 units around it stays visible.
            glow.setAlphaF(0.6f * 0.5f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(circle.adjusted(-3 * s, -3 * s, 3 * s, 3 * s));
        }
        QPen pen(argb(floor.active ? kTitle : kPurple));
        pen.setWidthF(1.5);
        painter.setPen(pen);
        painter.setBrush(argb(floor.active ? kAmberLight : kFloorOff));
        // Moved in by half of the 1.5 pen, so the outlined circle keeps the 28 units it was
        // measured with.
        painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
        painter.setFont(floorFont);
        painter.setPen(floor.active ? argb(kSegmentInkOn) : QColor(Qt::white));
        painter.drawText(circle, Qt::AlignCenter, floor.label);
        // A copy for the same reason as in the camera switch: the floor's entry is gone when the
        // tap arrives.
        const QString key = floor.key;
        m_areas.append({circle, [view, key] { view->v3Floor(key, 0.5); }, floor.label,
                        Qt::PointingHandCursor});
        fx += 28 * s;
    }
    return x + plan.panelW + 4 * s;
}

double AiOfficeV3Ui::paintBarClock(QPainter &painter, const AiOfficeHudModel &model,
                                   const AiOfficeBarPlan &plan, double x)
{
    const double s = plan.s;
    const QFontMetricsF lcdMetrics(plan.lcdFont);
    const double h = lcdMetrics.height() + 2 * s + 3;
    const QRectF box(x, plan.centred(plan.row2, h), plan.lcdW, h);
    roundedBox(painter, box, 3 * s, 0xFF0C140C, 0xFF000000, 1.5);
    painter.setFont(plan.lcdFont);
    QColor glow = QColor::fromRgba(tv_office_style::kPaintBarGlowPaleGreenAlpha53);
    painter.setPen(glow);
    // Imitates the glow of the digits without a blur: the same text four times, 0.8 to each side,
    // and the solid one on top.
    for (const QPointF &offset :
         {QPointF(-0.8, 0), QPointF(0.8, 0), QPointF(0, -0.8), QPointF(0, 0.8)})
        painter.drawText(box.translated(offset), Qt::AlignCenter, model.lcd);
    painter.setPen(argb(kLcd));
    painter.drawText(box, Qt::AlignCenter, model.lcd);
    return x + plan.lcdW;
}

double AiOfficeV3Ui::paintBarBell(QPainter &painter, const AiOfficeHudModel &model,
                                  const AiOfficeBarPlan &plan, double x)
{
    const double s = plan.s;
    AiOfficeV2View *view = &m_view;
    const QRectF box(x, plan.centred(plan.row2, 31 * s), 31 * s, 31 * s);
    drawIcon(painter, QStringLiteral("notifications_none"),
             box.adjusted(6 * s, 6 * s, -6 * s, -6 * s), kBell, plan.dpr);
    m_areas.append({box, [view] { view->v3PushSheet(); }, model.bellTip, Qt::PointingHandCursor});
    // Matches the 31 units reserved in planBar(). Without a bell that width is 0 and this function
    // is not called, so the dot moves up beside the clock.
    return x + plan.bellW;
}

double AiOfficeV3Ui::paintLiveDot(QPainter &painter, const AiOfficeHudModel &model,
                                  const AiOfficeBarPlan &plan, double x)
{
    const double s = plan.s;
    // The dot of 8 sits in a cell of 20, with 6 free on each side.
    const QRectF dot(x + 6 * s, plan.row2 + plan.row / 2 - 4 * s, 8 * s, 8 * s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argb(model.dot));
    painter.drawEllipse(dot);
    return x + plan.dotW;
}

void AiOfficeV3Ui::paintFrameRateSwitch(QPainter &painter, const AiOfficeBarPlan &plan, double x)
{
    const double s = plan.s;
    AiOfficeV2View *view = &m_view;
    const QRectF box(x, plan.centred(plan.row2, 30 * s), 30 * s, 30 * s);
    drawIcon(painter, QStringLiteral("info_outline"), box.adjusted(6 * s, 6 * s, -6 * s, -6 * s),
             0xFFFFFFFF, plan.dpr);
    m_areas.append(
        {box, [view] { view->v3ToggleFps(); }, QStringLiteral("FPS"), Qt::PointingHandCursor});
}

// --- Raw pointer events ------------------------------------------------------------------------

void AiOfficeV3Ui::pointerEvent(QEvent *event)
{
    // Read once, so that all the points of one touch event carry the same time.
    const qint64 now = nowUs();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press; without this case the second of two
    // quick taps would have a release but no press.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Touch points arrive as touch events; the mouse events made from them are not counted
        // again. When the surface let a touch sequence go (one finger), its end arrives only
        // as the mouse release made from it: the points still down end there.
        if (mouse->device() && mouse->device()->type() != QInputDevice::DeviceType::Mouse &&
            mouse->device()->type() != QInputDevice::DeviceType::TouchPad) {
            // A move made from touch counts only while points are still down, which is when the
            // surface has stopped receiving the touch events themselves.
            if (event->type() == QEvent::MouseMove && !m_touches.isEmpty())
                m_view.v3Move(mouse->position());
            if (event->type() == QEvent::MouseButtonRelease) {
                // Each point that is still down gets its own v3Up(), so the view's count of
                // pointers matches the fingers again. The set is emptied first, so no later event
                // can end them twice.
                const QList<int> ids = m_touches.values();
                m_touches.clear();
                for (int id : ids) {
                    Q_UNUSED(id);
                    m_view.v3Up(mouse->position(), now);
                }
            }
            return;
        }
        if (event->type() == QEvent::MouseMove) {
            if (mouse->buttons() & Qt::LeftButton)
                m_view.v3Move(mouse->position());
            return;
        }
        // Only the main button makes taps: a right click is none.
        if (mouse->button() != Qt::LeftButton)
            return;
        if (event->type() == QEvent::MouseButtonRelease) {
            // A release without a press seen here is ignored, for example when the press was
            // already cancelled because the surface was hidden.
            if (m_mouseDown) {
                m_mouseDown = false;
                m_view.v3Up(mouse->position(), now);
            }
            return;
        }
        // A press whose release went elsewhere (another window took the mouse) ends first.
        if (m_mouseDown)
            m_view.v3Cancel();
        m_mouseDown = true;
        m_view.v3Down(mouse->position(), now);
        return;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        for (const QEventPoint &point : touch->points()) {
            switch (point.state()) {
            case QEventPoint::Pressed:
                // The id is remembered so that a point reported as pressed twice starts one
                // pointer and not two.
                if (!m_touches.contains(point.id())) {
                    m_touches.insert(point.id());
                    m_view.v3Down(point.position(), now);
                }
                break;
            case QEventPoint::Updated:
                m_view.v3Move(point.position());
                break;
            case QEventPoint::Released:
                // remove() tells whether the point was still down, so one that has already ended
                // through a mouse release is not ended again.
                if (m_touches.remove(point.id()))
                    m_view.v3Up(point.position(), now);
                break;
            default:
                break;
            }
        }
        return;
    }
    case QEvent::TouchCancel:
        m_touches.clear();
        // Cancels whatever the view still counts, not just the points known here. The loop relies
        // on every v3Cancel() lowering that count.
        while (m_view.v3State().pointers > 0)
            m_view.v3Cancel();
        return;
    default:
        return;
    }
}

bool AiOfficeV3Ui::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view.surface())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        pointerEvent(event);
        // The event is watched and not consumed, so the surface still recognises its own drags and
        // pinches from it.
        return false;
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        // A press whose release will never come.
        m_mouseDown = false;
        // Forgets the touch points and cancels the view's pointers, so that the next press starts
        // from zero and is not taken for a second finger.
        m_touches.clear();
        while (m_view.v3State().pointers > 0)
            m_view.v3Cancel();
        return false;
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QPointF pos = wheel->position();
        if (m_chipsRect.contains(pos) && m_chipOverflow > 0) {
            const QPoint delta = wheel->angleDelta();
            // A sideways turn has precedence over a vertical one. The usual notch of 120 moves the
            // chips by 60; turning down is negative and scrolls towards the later chips.
            scrollChips(-double(delta.x() != 0 ? delta.x() : delta.y()) / 2);
            return true;
        }
        // The bar is no part of the scene: its wheel moves no camera.
        return m_barRect.contains(pos);
    }
    default:
        return false;
    }
}

} // namespace ai_office
