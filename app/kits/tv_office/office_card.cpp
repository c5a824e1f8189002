// The V3 office's info card and feed box: their services, models, painters and pictures.
#include "kits/tv_office/office_card.h"

#include "core/config.h"
#include "core/host_rules.h"
#include "core/session.h"
#include "kits/tv_office/office_building.h"
#include "kits/tv_office/office_fixtures.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office_world/model/office_world_model.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/icons.h"

#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>
#include <QUrl>

#include <cmath>

// Builds the info card and the feed box from the view's state and paints them. v3CardOf turns the
// selected actor or room into a model, with v3StatusOf, v3AvatarOf and v3LogoOf supplying its
// parts; v3CardPlace measures it and paintV3Card draws it. AiOfficePictures loads badges and
// photos in the background: a paint asks for a picture, draws a stand-by until it is there, and
// the settled signal tells when the load has ended. The feed box follows the same path from
// v3FeedRows through v3FeedBoxRect to paintV3FeedBox. All lengths scale with s.
Q_DECLARE_LOGGING_CATEGORY(lcOfficeView)

using namespace office_world;

namespace ai_office {

namespace {

constexpr int kMaxSamples = 60;
// The eight entries match the mask & 7 in v3AvatarOf; another number of colours needs another way
// to pick the index.
const QString kTaskPalette[8] = {tv_office_style::kOfficeCardTaskPaletteSandyBrown,
                                 tv_office_style::kOfficeCardTaskPaletteDeepSkyBlue,
                                 tv_office_style::kOfficeCardTaskPaletteSpringGreen,
                                 tv_office_style::kOfficeCardTaskPaletteMediumOrchid,
                                 tv_office_style::kOfficeCardTaskPaletteHotPink,
                                 tv_office_style::kOfficeCardTaskPaletteGoldenrod,
                                 tv_office_style::kOfficeCardTaskPaletteMediumTurquoise,
                                 tv_office_style::kOfficeCardTaskPaletteLightSalmon};

QString firstUpper(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // Takes a whole code point, not a QChar, so a character outside the basic plane is not split
    // into half a surrogate pair.
    const char32_t first = trimmed.toUcs4().first();
    return QString::fromUcs4(&first, 1).toUpper();
}

/// Lines of `text` in `width` with `font`, at most `lines`, the last cut with an ellipsis.
QStringList wrapped(const QString &text, const QFont &font, double width, int lines)
{
    QStringList out;
    if (text.isEmpty() || width <= 0)
        return out;
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    int consumed = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last permitted line takes all the text still left and elides it to the width, so
        // text that fits stays whole and a longer one ends in an ellipsis.
        if (out.size() == lines - 1) {
            const QFontMetricsF metrics(font);
            out.append(metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            consumed = int(text.size());
            break;
        }
        // A line's length includes the space it was broken at; trimming removes it.
        out.append(text.mid(line.textStart(), line.textLength()).trimmed());
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    Q_UNUSED(consumed);
    return out;
}

void drawIcon(QPainter &painter, const QString &name, const QRectF &box, const QColor &colour,
              double dpr)
{
    // The icon is a square of whole pixels from the shorter side, at least 1, and is then centred:
    // a box of 18.4 × 20 gives a side of 18.
    const int side = std::max(1, int(std::lround(std::min(box.width(), box.height()))));
    const QPixmap pixmap = KIcons::pixmap(name, side, colour, dpr);
    const QPointF at(box.center().x() - side / 2.0, box.center().y() - side / 2.0);
    // The source is the pixmap's full pixel area, so a pixmap made for a higher pixel ratio is
    // still fitted into the logical square.
    painter.drawPixmap(QRectF(at, QSizeF(side, side)), pixmap, QRectF(pixmap.rect()));
}

// This font and statusFont serve both v3CardPlace and paintV3Card, so the measured line heights
// match the painted ones.
QFont titleFont(double s)
{
    return vaduFont(16 * s, 800);
}
QFont statusFont(double s)
{
    return vaduFont(12.5 * s, 400);
}

} // namespace

std::optional<QString> v3BadgeFile(const QString &product)
{
    // Built once at the first call. Keys and file names are kept apart because one key has an
    // underscore where its file has a hyphen.
    static const QHash<QString, QString> table{
        {QStringLiteral("brisel"), QStringLiteral("brisel")},
        {QStringLiteral("fenlo"), QStringLiteral("fenlo")},
        {QStringLiteral("zvr"), QStringLiteral("zvr")},
        {QStringLiteral("velchat"), QStringLiteral("velchat")},
        {QStringLiteral("sulmo"), QStringLiteral("sulmo")},
        {QStringLiteral("pradel"), QStringLiteral("pradel")},
        {QStringLiteral("velmail"), QStringLiteral("velmail")},
        {QStringLiteral("brisel_home"), QStringLiteral("brisel-home")}};
    const auto found = table.find(product);
    if (found == table.end())
        return std::nullopt;
    return found.value();
}

QString v3Abs(const QString &base, const QString &path)
{
    // An empty path stays empty; otherwise the result would be the bare base address, which looks
    // like a picture to load.
    if (path.isEmpty())
        return path;
    // Only a scheme makes an address absolute: "http-logo.png" is a path like any other.
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")))
        return path;
    // Adds a slash only when the path lacks one. The base's own end is not looked at, so it is
    // expected without a trailing slash.
    return base + (path.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + path;
}

std::optional<QString> v3LogoOf(const QString &base, const QString &roomKey)
{
    QString product;
    // The prefix is five characters long, and what follows it is the product key. Three shared
    // rooms use one common badge; a room whose product is not in the table gets none.
    if (roomKey.startsWith(QLatin1String("saas:")))
        product = roomKey.mid(5);
    else if (roomKey == u"lobby" || roomKey == u"hub" || roomKey == u"server")
        product = QStringLiteral("brisel");
    const std::optional<QString> file = v3BadgeFile(product);
    if (!file)
        return std::nullopt;
    return v3Abs(base, QStringLiteral("/assets/velmar-app-badges/icons/") + *file +
                           QStringLiteral(".png"));
}

std::optional<QString> v3PhotoOf(const AiOfficeV2View &view, const OActor *actor)
{
    if (!actor)
        return std::nullopt;
    QString photo;
    if (const kjson::Object *presence = actor->presence()) {
        // An anonymous visitor returns before the photo is read, so the avatar falls back to the
        // sprite or the initial.
        if (kjson::isTrue(kjson::at(*presence, "anonymous")))
            return std::nullopt;
        photo = kjson::str(kjson::at(*presence, "photo"));
    } else {
        const kjson::Object *avatars = kjson::obj(kjson::at(view.v3State().worldData, "avatars"));
        std::optional<qint64> uid;
        // The id is taken as a user id for these two kinds alone; a task's id, for one, must not
        // pick some user's photo.
        if (actor->kind == u"agent" || actor->kind == u"person")
            uid = actor->id;
        // A record of this kind names its user in its data. That value replaces the id found
        // above, and a missing one clears it, which means no photo.
        if (const OV3Actor *record = OV3Layer::v3of(*actor); record && record->kind == u"ratt") {
            const std::optional<double> n = kjson::number(kjson::at(record->data, "uid"));
            uid = n ? std::optional<qint64>(qint64(*n)) : std::nullopt;
        }
        if (!uid || !avatars)
            return std::nullopt;
        // The avatars are keyed by the id in decimal text, so user 42 is found under "42".
        const kjson::Value *entry = kjson::at(*avatars, QString::number(*uid).toStdString());
        if (!entry || !entry->is_string())
            return std::nullopt;
        photo = kjson::str(entry);
    }
    if (photo.isEmpty())
        return std::nullopt;
    return v3Abs(view.input().host.baseUrl, photo);
}

QString v3StatusOf(const AiOfficeV2View &view, const OActor &actor)
{
    // The order decides: presence comes before everything, then a task's line from the V3 layer,
    // and only then the intent. A task without a V3 record goes on to the intent checks.
    if (actor.presence())
        return view.text(QStringLiteral("ov3_p_online"));
    if (actor.kind == u"task" && OV3Layer::v3of(actor) && view.v3Layer())
        return view.v3Layer()->statusLine(actor);
    const QString kind = actor.intent ? actor.intent->kind : QString();
    if (kind == u"work") {
        // The work's kind is the monitor's screen ("report", "ocr", else a task).
        const QString sub = actor.intent->screen.value_or(QString());
        const char *key = sub == u"report" ? "work_report"
                          : sub == u"ocr"  ? "work_ocr"
                                           : "work_task";
        return view.text(QStringLiteral("st_work")) + QStringLiteral(" · ") +
               view.text(QString::fromLatin1(key));
    }
    if (kind == u"talk")
        return view.text(QStringLiteral("st_talk"));
    // The minutes are a fixed text put into the message, not a measured time.
    if (kind == u"recent")
        return view.text(QStringLiteral("st_recent"),
                         {{QStringLiteral("min"), QStringLiteral("≤15")}});
    if (kind == u"fab")
        return view.text(QStringLiteral("fab_kpi_inproc"));
    // Reached when no intent above matched. Kinds other than an agent get an empty status, for
    // which the card reserves no line.
    if (actor.kind == u"agent")
        return view.text(QStringLiteral("st_idle"));
    return {};
}

AiOfficeAvatar v3AvatarOf(const AiOfficeV2View &view, const OActor *actor)
{
    AiOfficeAvatar avatar;
    // No actor stands for a room: v3CardOf passes null and gets a neutral disc with a square sign.
    if (!actor) {
        avatar.disc = aiHex(tv_office_style::kV3AvatarOfDiscDarkSlateGray);
        avatar.initial = QStringLiteral("▣");
        avatar.ring = aiHex(tv_office_style::kV3AvatarOfRingSlateGray);
        return avatar;
    }
    QString disc;
    if (actor->kind == u"task") {
        const OV3Actor *record = OV3Layer::v3of(*actor);
        const QString key = record ? record->key : QString::number(actor->id);
        // Hashing the key gives a task the same colour at each paint. The mask keeps the three
        // lowest bits: a hash of 29 gives index 5.
        disc = kTaskPalette[ov3Fnv(key) & 7];
    } else if (actor->kind == u"agent") {
        const kjson::Value *colour = kjson::at(actor->data, "color");
        disc = colour && colour->is_string() ? kjson::str(colour)
                                             : tv_office_style::kV3AvatarOfDiscDarkSlateGray2;
    } else {
        const std::optional<double> dept = kjson::number(kjson::at(actor->data, "department_id"));
        // A missing department counts as number 0.
        disc = oDeptColor(dept ? qint64(*dept) : 0);
    }
    avatar.disc = aiHex(disc);
    avatar.initial = firstUpper(actor->name);
    avatar.ring = aiHex(actor->color);
    avatar.photo = v3PhotoOf(view, actor);
    const std::optional<office_art::OBaked> &baked = view.baked();
    // A task gets its sprite face even when it has a photo, other actors only when they have none.
    // This matters because paintV3Avatar prefers a face to a photo.
    if (baked && !view.images().atlas.isNull() && (actor->kind == u"task" || !avatar.photo)) {
        const QString key = QStringLiteral("ch:") + officeActorKey(*actor) + QLatin1Char(':') +
                            QString::number(office_art::charPoseIndex(u"down", u"stand", 0, 0));
        // The key names the frame standing and facing down. If the atlas lacks it, the face stays
        // unset and the photo or initial is drawn.
        const auto found = baked->rects.find(key);
        if (found != baked->rects.end())
            avatar.face = QRect(found->x, found->y, found->w, found->h);
    }
    return avatar;
}

void paintV3Avatar(QPainter &painter, const AiOfficeAvatar &avatar, const QImage &atlas,
                   const QImage *photo, const QRectF &box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath circle;
    circle.addEllipse(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(avatar.disc);
    // The disc goes down first, so it shows through transparent pixels of a face or photo and
    // serves as the ground for the initial.
    painter.drawPath(circle);
    painter.setClipPath(circle);
    // A photo still loading or failed arrives as null and leads to the initial.
    if (avatar.face && !atlas.isNull()) {
        paintSpriteFace(painter, atlas, *avatar.face, box);
    } else if (photo && !photo->isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QSizeF img = photo->size();
        // The larger ratio makes the photo cover the box, and the excess is cut evenly: a 200 ×
        // 100 photo in a 40 × 40 box scales by 0.4 and shows its middle 100 × 100 pixels.
        const double scale = std::max(box.width() / img.width(), box.height() / img.height());
        const QSizeF source(box.width() / scale, box.height() / scale);
        painter.drawImage(box, *photo,
                          QRectF(QPointF((img.width() - source.width()) / 2,
                                         (img.height() - source.height()) / 2),
                                 source));
    } else {
        painter.setFont(vaduFont(0.45 * box.height(), 900));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, avatar.initial);
    }
    // The ring touches the circle's edge, so the clip is lifted before it is drawn. This also
    // turns off a clip set by the caller, until the restore below.
    painter.setClipping(false);
    QPen ring(avatar.ring);
    ring.setWidthF(2);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // Half of the 2 px pen lies outside the ellipse, so an inset of 1 px keeps the ring within the
    // box.
    painter.drawEllipse(box.adjusted(1, 1, -1, -1));
    painter.restore();
}

AiOfficeCardModel v3CardOf(const AiOfficeV2View &view)
{
    AiOfficeCardModel model;
    const AiOfficeV3State &state = view.v3State();
    // Locking the weak pointer keeps the actor alive until the model is complete. A vanished actor
    // counts as none, and the selected room is used if there is one.
    const std::shared_ptr<OActor> actor = state.selActor.lock();
    if (!actor && state.selRoom.isEmpty())
        return model;
    model.shown = true;
    if (actor) {
        model.title = actor->name;
        model.status = v3StatusOf(view, *actor);
        model.accent = aiHex(actor->color);
        model.avatar = v3AvatarOf(view, actor.get());
        return model;
    }
    // A room key the world does not know still gives a card, with the key itself as title.
    const ORoom *room = view.world() ? view.world()->roomOf(state.selRoom) : nullptr;
    model.title = room ? view.roomName(*room) : state.selRoom;
    if (room && view.v3Layer())
        model.status = view.v3Layer()->roomSuffix(*room);
    model.accent = aiHex(tv_office_style::kV3CardOfAccentNavajoWhite);
    model.avatar = v3AvatarOf(view, nullptr);
    model.badge = v3LogoOf(view.input().host.baseUrl, state.selRoom);
    return model;
}

QList<AiOfficeFeedBoxRow> v3FeedRows(const AiOfficeV2View &view)
{
    QList<AiOfficeFeedBoxRow> rows;
    // Takes the first three lines in the feed's own order, without sorting them.
    for (const AiOfficeFeedLine &line : view.feed()) {
        if (rows.size() == 3)
            break;
        // Shown in Japan time: 20:30 UTC becomes 05:30.
        const QString time =
            line.at.toUTC().addSecs(9 * 3600).time().toString(QStringLiteral("HH:mm"));
        rows.append({time, line.text, aiHex(line.color)});
    }
    return rows;
}

void v3AddSample(std::deque<double> &samples, double ms, const QString &label)
{
    samples.push_back(ms);
    // The oldest samples leave first, so the deque holds the latest 60; the loop also shortens one
    // that came in longer.
    while (samples.size() > std::size_t(kMaxSamples))
        samples.pop_front();
    qCDebug(lcOfficeView).noquote() << QStringLiteral("[ov3-perf] ") + label + QLatin1Char(' ') +
                                           QString::number(ms, 'f', 1) + QStringLiteral(" ms");
}

// --- Pictures ----------------------------------------------------------------------------------

KMediaHeaders AiOfficePictures::headersFor(const QString &url)
{
    KMediaHeaders headers;
    if (!KSession::hasInstance())
        return headers;
    const std::optional<QString> &token = KSession::instance().token();
    // v3Abs lets full addresses of other hosts through, so the session token is attached only when
    // the picture has the app's own origin. Without this test it would be sent to those hosts too.
    if (token && !token->isEmpty() && KHostRules::sameOrigin(QUrl(url), QUrl(KConfig::baseUrl())))
        headers.append({QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token});
    return headers;
}

const QImage *AiOfficePictures::picture(const QString &url)
{
    if (url.isEmpty())
        return nullptr;
    const auto found = m_entries.find(url);
    if (found == m_entries.end()) {
        // The entry goes in before the load starts, so repeated paints find it and do not start a
        // second one. A failed entry also stays, which means no retry for that address.
        m_entries.insert(url, Entry{});
        // The returned task is dropped on purpose of the flow: the coroutine runs on by itself and
        // reports through settled().
        load(url);
        return nullptr;
    }
    // The pointer leads into the stored entry, so use it during the paint and do not keep it.
    return found->state == State::Shown ? &found->image : nullptr;
}

std::optional<AiOfficePictures::State> AiOfficePictures::state(const QString &url) const
{
    // Only looks, and unlike picture() starts no load; no value means the address has not been
    // asked for yet.
    const auto found = m_entries.find(url);
    if (found == m_entries.end())
        return std::nullopt;
    return found->state;
}

// The address is taken by value because the coroutine goes on after the caller has returned, when
// a reference could already dangle.
QCoro::Task<void> AiOfficePictures::load(QString url)
{
    // The object can be destroyed while the load is awaited. This pointer then turns null, and the
    // check after the wait returns before a member is touched.
    QPointer<AiOfficePictures> self(this);
    QImage image;
    try {
        const KCachedImage provider(url, headersFor(url), 160);
        QCoro::Task<QImage> loading = provider.load();
        image = co_await std::move(loading);
    } catch (...) {
        // Any exception ends as a null image, which is recorded as Failed below instead of leaving
        // the coroutine.
        image = QImage();
    }
    if (!self)
        co_return;
    // Looked up after the wait, not held across it, since other loads may have changed the map
    // meanwhile.
    Entry &entry = m_entries[url];
    entry.state = image.isNull() ? State::Failed : State::Shown;
    entry.image = std::move(image);
    // Comes last, so a listener that repaints at once already finds the new state. It is sent
    // after failures as well.
    Q_EMIT settled();
}

// --- Painters ----------------------------------------------------------------------------------

AiOfficeCardPlace v3CardPlace(const AiOfficeCardModel &model, double width, double s,
                              double barBottom)
{
    // At s = 1 a view of 400 px gives a card of 384 px with 8 px on each side; from 576 px on it
    // stays at 560.
    const double w = std::min(width - 16 * s, 560 * s);
    const double left = (width - w) / 2;
    const double inner = w - 10 * s - 6 * s - 40 * s - 10 * s - 18 * s - 18 * s - 8 * s;
    double textH = QFontMetricsF(titleFont(s)).height();
    const QStringList status = wrapped(model.status, statusFont(s), inner, 2);
    textH += double(status.size()) * QFontMetricsF(statusFont(s)).height();
    // The 40 s picture sets the least height, so a card with a title and no status is not lower
    // than 56 s.
    const double h = 8 * s + std::max(40 * s, textH) + 8 * s;
    // Under the head-up display: 52 s from the top, lower when the bar takes two rows.
    const QRectF box(left, std::max(52 * s, barBottom + 6 * s), w, h);
    // paintV3Card works out this same square again for the cross, so both must change together.
    const QRectF close(box.right() - 6 * s - 26 * s, box.center().y() - 13 * s, 26 * s, 26 * s);
    return {box, close};
}

void paintV3Card(QPainter &painter, const AiOfficeCardModel &model, const QRectF &box, double s,
                 const QImage &atlas, AiOfficePictures &pictures, double dpr)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QColor border = model.accent;
    border.setAlphaF(0.85f);
    QPen pen(border);
    pen.setWidthF(2);
    painter.setPen(pen);
    painter.setBrush(QColor::fromRgba(tv_office_style::kPaintV3CardBlackAlpha95));
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 10 * s, 10 * s);

    const QRectF picture(box.left() + 10 * s, box.center().y() - 20 * s, 40 * s, 40 * s);
    bool badgeShown = false;
    if (model.badge) {
        const std::optional<AiOfficePictures::State> state = pictures.state(*model.badge);
        const QImage *image = pictures.picture(*model.badge);
        // A badge not yet loaded keeps its place as a white tile, so the avatar does not flash up
        // first. Only a failed load lets the avatar take over.
        if (!state || *state != AiOfficePictures::State::Failed) {
            badgeShown = true;
            QPainterPath clip;
            clip.addRoundedRect(picture, 8 * s, 8 * s);
            painter.save();
            painter.setClipPath(clip);
            painter.fillRect(picture, Qt::white);
            if (image && !image->isNull()) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                // The badge is fitted whole, not cropped like a photo: 200 × 100 pixels become 40
                // × 20 in the middle of a 40 × 40 tile.
                const QSizeF shown =
                    QSizeF(image->size()).scaled(picture.size(), Qt::KeepAspectRatio);
                painter.drawImage(
                    QRectF(picture.center() - QPointF(shown.width() / 2, shown.height() / 2),
                           shown),
                    *image);
            }
            painter.restore();
        }
    }
    if (!badgeShown) {
        // The photo is asked for only when the avatar is really drawn, so a visible badge starts
        // no needless load.
        const QImage *photo = model.avatar.photo ? pictures.picture(*model.avatar.photo) : nullptr;
        paintV3Avatar(painter, model.avatar, atlas, photo, picture);
    }

    const double textLeft = picture.right() + 10 * s;
    const double textRight = box.right() - 6 * s - 26 * s - 18 * s - 4 * s;
    // On a very narrow card the width stops at 0, for which wrapped() returns no status lines.
    const double inner = std::max(0.0, textRight - textLeft);
    const QFont title = titleFont(s);
    const QFontMetricsF titleMetrics(title);
    const QFont status = statusFont(s);
    const QFontMetricsF statusMetrics(status);
    const QStringList lines = wrapped(model.status, status, inner, 2);
    const double textH = titleMetrics.height() + double(lines.size()) * statusMetrics.height();
    // Title and status lines are centred as one block, so the title moves up as lines are added.
    double y = box.center().y() - textH / 2;
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(textLeft, y, inner, titleMetrics.height()), Qt::AlignVCenter,
                     titleMetrics.elidedText(model.title, Qt::ElideRight, inner));
    y += titleMetrics.height();
    painter.setFont(status);
    painter.setPen(model.accent);
    for (const QString &line : lines) {
        painter.drawText(QRectF(textLeft, y, inner, statusMetrics.height()), Qt::AlignVCenter,
                         line);
        y += statusMetrics.height();
    }
    drawIcon(painter, QStringLiteral("unfold_more"),
             QRectF(textRight + 2 * s, box.center().y() - 9 * s, 18 * s, 18 * s),
             QColor::fromRgba(tv_office_style::kPaintV3CardThistle), dpr);
    QColor cross(Qt::white);
    cross.setAlphaF(0.7f);
    const QRectF close(box.right() - 6 * s - 26 * s, box.center().y() - 13 * s, 26 * s, 26 * s);
    drawIcon(painter, QStringLiteral("close"), close.adjusted(4 * s, 4 * s, -4 * s, -4 * s), cross,
             dpr);
    painter.restore();
}

QRectF v3FeedBoxRect(const QList<AiOfficeFeedBoxRow> &rows, QSizeF size, double s)
{
    if (rows.isEmpty())
        return {};
    const double w = std::min(size.width() - 16 * s, 420 * s);
    const double rowH = 3 * s + QFontMetricsF(vaduFont(12 * s, 400)).height() + 3 * s;
    // Each row counts a gap of 3 s and its own height: with a text height of 15 and s = 1, three
    // rows take 3 × (3 + 21) = 72 px. The box grows upwards from 8 s above the bottom.
    const double h = double(rows.size()) * (3 * s + rowH);
    return {8 * s, size.height() - 8 * s - h, w, h};
}

void paintV3FeedBox(QPainter &painter, const QList<AiOfficeFeedBoxRow> &rows, const QRectF &box,
                    double s)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = vaduFont(12 * s, 400);
    const QFontMetricsF metrics(font);
    // Must stay the same row height as in v3FeedBoxRect, or the rows would run out of the box.
    const double rowH = 3 * s + metrics.height() + 3 * s;
    double y = box.top();
    painter.setFont(font);
    for (const AiOfficeFeedBoxRow &row : rows) {
        y += 3 * s;
        const QString text = row.time + QStringLiteral("  ") + row.text;
        // The 3 s are the coloured edge and the 16 s the padding on both sides. A short text gives
        // a narrow plate, a long one is elided at the box's width.
        const double textW =
            std::min(box.width() - 16 * s - 3 * s, metrics.horizontalAdvance(text));
        const QRectF line(box.left(), y, textW + 16 * s + 3 * s, rowH);
        QPainterPath shape;
        shape.addRoundedRect(line, 6 * s, 6 * s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(tv_office_style::kPaintV3FeedBoxBlackAlpha85));
        painter.drawPath(shape);
        painter.save();
        // The clip rounds the coloured edge along with the plate's corners; the inner save and
        // restore end it before the text is drawn.
        painter.setClipPath(shape);
        painter.fillRect(QRectF(line.left(), line.top(), 3 * s, line.height()), row.edge);
        painter.restore();
        painter.setPen(Qt::white);
        painter.drawText(QRectF(line.left() + 3 * s + 8 * s, line.top(), textW + 1, rowH),
                         Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, textW));
        y += rowH;
    }
    painter.restore();
}

} // namespace ai_office
