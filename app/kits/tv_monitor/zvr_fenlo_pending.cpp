// The pending board: what every listed person still owes. Key figures of the open items over
// the cards of the urgent people (their worst item is a danger) and the paged table of the
// others, and the pending detail both open. Photos come through the live map source's photo
// operation (the workspace's own endpoint with the user's credentials), never from the link.
#include "core/attempt.h"
#include "core/detach.h"
#include "core/json_read.h"
#include "kits/tv_factory/tv_factory.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_monitor/zvr_fenlo_style.h"
#include "kits/tv_monitor/zvr_fenlo_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QUrlQuery>

namespace zvr_fenlo_pending {

using zvr_fenlo_style::pending::kAmberAccent;
using zvr_fenlo_style::pending::kCardBorder;
using zvr_fenlo_style::pending::kCardTop;
using zvr_fenlo_style::pending::kDark;
using zvr_fenlo_style::pending::kInk;
using zvr_fenlo_style::pending::kNavy;
using zvr_fenlo_style::pending::kOrange;
using zvr_fenlo_style::pending::kRed;
using zvr_fenlo_style::pending::kRing;
using zvr_fenlo_style::pending::kSelected;
using zvr_fenlo_style::pending::kSlate;
// The shorter side of a kept photo: a 300 by 400 picture is stored at about 128 by 170. That is
// twice the largest avatar of the cards, 64, so the circle is still sharp on a dense screen.
constexpr int kPhotoSide = 128;

using ops_parts::list;

// Maps a severity to a tone name for vaduTone(). An unknown or empty severity gets the quiet slate
// and not an alarm colour.
QString sevTone(const QString &severity)
{
    if (severity == u"danger")
        return QStringLiteral("red");
    if (severity == u"warn")
        return QStringLiteral("amber");
    if (severity == u"info")
        return QStringLiteral("cyan");
    return QStringLiteral("slate");
}

// The table is built once, at the first call, and shared by all later ones. A category it does not
// hold gets a plain circle, so a new one still shows.
QString catIcon(const QString &category)
{
    static const QHash<QString, QString> icons{
        {QStringLiteral("ddf"), QStringLiteral("fa-file-signature")},
        {QStringLiteral("rollcall"), QStringLiteral("fa-clipboard-check")},
        {QStringLiteral("meter"), QStringLiteral("fa-gauge-high")},
        {QStringLiteral("pay"), QStringLiteral("fa-file-invoice-dollar")},
        {QStringLiteral("lic"), QStringLiteral("fa-id-card")},
    };
    return icons.value(category, QStringLiteral("fa-circle"));
}

// The background of an item line. Only danger and warn have a tone of their own here; info falls
// to neutral, although its icon and pill are cyan through sevTone(). In this set of tones the
// colour sits in the fg member.
QColor itemFill(const QString &severity)
{
    const KToneKind kind = severity == u"danger" ? KToneKind::Danger
                           : severity == u"warn" ? KToneKind::Warning
                                                 : KToneKind::Neutral;
    return zvr_fenlo_style::kPendingTones.of(kind).fg;
}

/// A round photo with a white border and a pale ring.
class PhotoCircle final : public V2Item {
public:
    PhotoCircle(QImage image, qreal side) : m_image(std::move(image))
    {
        setObjectName(QStringLiteral("zft-photo"));
        setSize({side, side});
    }
    // The size is fixed at construction: a layout that stretched the item would turn the circle
    // into an ellipse.
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(QPointF(), m_size);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(kRing));
        // The ring is a disc one pixel larger on each side, and the white disc drawn over it
        // leaves just its edge visible. The order of these two matters.
        painter->drawEllipse(box.adjusted(-1, -1, 1, 1));
        painter->setBrush(Qt::white);
        painter->drawEllipse(box);
        // The inset of 2 is the width of the white border that remains around the photo.
        const QRectF inner = box.adjusted(2, 2, -2, -2);
        QPainterPath clip;
        clip.addEllipse(inner);
        painter->setClipPath(clip);
        // Cover: the image's middle square.
        const qreal side = std::min(m_image.width(), m_image.height());
        // For a kept photo of 128 by 170 the side is 128 and the source starts at (0, 21), which
        // cuts 21 rows at the top and at the bottom.
        const QRectF source((m_image.width() - side) / 2, (m_image.height() - side) / 2, side,
                            side);
        painter->drawImage(inner, m_image, source);
    }

private:
    QImage m_image;
};

/// The card's frame: a pale red fade, the border, the red stripe on the left; a tap opens.
class CardFrame final : public V2Item {
public:
    CardFrame(bool selected, std::function<void()> onTap)
        : m_selected(selected), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("zft-urgent-card"));
        // urgentCard() relies on this clipping: content taller than the card is cut at its rounded
        // edge instead of running into the next card.
        setFlag(ItemClipsChildrenToShape, true);
        setAcceptedMouseButtons(Qt::LeftButton);
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] bool selected() const { return m_selected; }
    void resize(QSizeF size) override { setSize(size); }
    // One outline serves three uses: it clips the children, it is the area that reacts to the
    // mouse, and paint() clips the fade and the stripe to it.
    [[nodiscard]] QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(), m_size), 12, 12);
        return path;
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF box(QPointF(), m_size);
        QLinearGradient fade(box.topLeft(), box.bottomLeft());
        fade.setColorAt(0, QColor(kCardTop));
        fade.setColorAt(0.45, Qt::white);
        // The fade and the red stripe are plain rectangles; the clip is what gives them the card's
        // round corners.
        painter->setClipPath(shape());
        painter->setPen(Qt::NoPen);
        painter->setBrush(fade);
        painter->drawRect(box);
        painter->setBrush(QColor(kRed));
        painter->drawRect(QRectF(0, 0, 5, box.height()));
        // The clip has to be off before the border is drawn, or it would eat into the smoothed
        // outer edge of the line.
        painter->setClipping(false);
        const qreal width = m_selected ? 3 : 1;
        painter->setPen(QPen(m_selected ? QColor(kSelected) : QColor(kCardBorder), width));
        painter->setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path moves inwards by half the pen's width: with
        // the selected card's 3 it is inset by 1.5 and the line ends exactly at the card's edge.
        painter->drawRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), 12,
                                 12);
    }

protected:
    // Empty on purpose: the base class would ignore the press, and an item that ignores the press
    // gets no release event, so the tap would never arrive.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override { Q_UNUSED(event) }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        Q_UNUSED(event)
        if (m_onTap)
            m_onTap();
    }

private:
    bool m_selected;
    std::function<void()> m_onTap;
};

} // namespace zvr_fenlo_pending

namespace zfp = zvr_fenlo_pending;

// ---- readers

QString ZvrFenloView::itemLabel(const zvr_fenlo::PendingItem &item) const
{
    // A type without a text under t_ is shown by its raw name, so a new type stays readable.
    const QString type = item.type;
    const QString own = t(QStringLiteral("t_") + type);
    return own.isEmpty() ? type : own;
}

// The age as words. An item without a day count gives an empty string, which the callers take as
// "leave the age out"; a count of 0 is a real value.
QString ZvrFenloView::itemAge(const zvr_fenlo::PendingItem &item) const
{
    if (!item.hasDays)
        return {};
    const qint64 days = item.days;
    const auto with = [this](const char *key, qint64 value) {
        return f(QLatin1String(key), {{QStringLiteral("n"), QString::number(value)}});
    };
    // For lic the days count from the expiry and are negative before it: -12 reads as in 12 days,
    // 0 as in 0 days, 3 as expired for 3 days.
    if (item.cat == u"lic")
        return days < 1 ? with("in_days", -days) : with("expired_days", days);
    // For the other categories 0 and below read as today.
    return days > 0 ? with("days_ago", days) : t(QStringLiteral("today_short"));
}

// Collects what both the card and the table row show of a person's day: the pill's text, its tone,
// and the line with vehicle, carrier and course. The line may be empty; the callers decide what
// stands in for it.
ZvrFenloView::Duty ZvrFenloView::duty(const zvr_fenlo::PendingPerson &person) const
{
    QStringList parts{person.vehicle, person.carrier, person.course};
    // Empty parts go before the join, otherwise separators would stand next to each other.
    parts.removeAll(QString());
    QString line = parts.join(QStringLiteral(" · "));
    const QString date = person.vehicleDate;
    // A vehicle that is not today's is marked with its date, so that it is not mistaken for the
    // current one. Without a date there is nothing to say and the line stays as it is.
    if (!line.isEmpty() && !person.vehicleToday && !date.isEmpty())
        line = f(QStringLiteral("last_vehicle"), {{QStringLiteral("d"), date}}) +
               QStringLiteral(" · ") + line;
    const QString text = person.dutyText;
    // Without a duty text the state is not looked at: the pill says there is no duty, in slate,
    // but the vehicle line is still returned.
    if (text.isEmpty())
        return {t(QStringLiteral("no_duty")), QStringLiteral("slate"), line};
    const QString state = person.dutyState;
    const QString tone = state == u"on_duty"     ? QStringLiteral("green")
                         : state == u"preparing" ? QStringLiteral("amber")
                                                 : QStringLiteral("slate");
    return {text, tone, line};
}

// Whole units, rounded down: 59 stays in minutes, 90 becomes 1 hour, 2879 becomes 47 hours and
// 2880 becomes 2 days. Hours run up to two days, so "1 day" never appears.
QString ZvrFenloView::agoText(qint64 minutes) const
{
    const auto with = [this](const char *key, qint64 value) {
        return f(QLatin1String(key), {{QStringLiteral("n"), QString::number(value)}});
    };
    if (minutes < 60)
        return with("ago_min", minutes);
    if (minutes < 2880)
        return with("ago_h", minutes / 60);
    return with("ago_d", minutes / 1440);
}

// Empty when nothing is known of the last activity. The card, its height estimate in cardItems()
// and the detail all test for that to drop the whole line.
QString ZvrFenloView::lastLine(const zvr_fenlo::PendingPerson &person) const
{
    const QString last = person.last;
    if (last.isEmpty())
        return {};
    QString out =
        t(QStringLiteral("last_activity")) + u' ' +
        f(person.lastKind == u"gps" ? QStringLiteral("last_gps") : QStringLiteral("last_ddf"),
          {{QStringLiteral("t"), last}});
    // The age has its own flag because 0 minutes is a valid age.
    if (person.hasLastAge)
        out += QStringLiteral(" · ") + agoText(person.lastAgeMin);
    return out;
}

// The least height at which a card is worth showing; pendingBoard() puts two lines of cards on a
// page only if both reach it. With a font of 20 it is 192, with one of 15 the floor of 150
// applies.
qreal ZvrFenloView::cardMin(const VaduMetrics &m)
{
    return std::max(150.0, 9.6 * m.fs());
}

// Takes just the value of the photo parameter out of the link, decoded: photo=a%20b gives "a b".
// An empty link, an invalid address or a missing parameter gives an empty key, and the person is
// then shown by the initial.
QString ZvrFenloView::photoKey(const QString &link)
{
    if (link.isEmpty())
        return {};
    const QUrl url(vaduPhoto(link));
    if (!url.isValid())
        return {};
    return QUrlQuery(url).queryItemValue(QStringLiteral("photo"), QUrl::FullyDecoded);
}

// ---- parts

QCoro::Task<void> ZvrFenloView::loadPhoto(QString key)
{
    // The view can be deleted while the photo is loading, and this pointer then turns null. The
    // key is taken by value for a like reason: the coroutine needs it after the caller is gone.
    const QPointer<ZvrFenloView> self(this);
    // Must not be null here; photoAvatar() checks it before it starts the loading.
    LiveMapSource *source = m_liveMapSource;
    QCoro::Task<std::optional<QImage>> loading = source->photo(key);
    // A refused or broken picture throws: it counts as failed, as an empty one does.
    KOutcome<std::optional<QImage>> image = co_await kAttempt(std::move(loading));
    // No member may be touched between the wait and this check.
    if (!self)
        co_return;
    // Stays a null image unless a usable picture came, and a null image in m_photos is the mark of
    // a failed photo.
    QImage kept;
    // Three things can be missing: the request can fail, it can answer without an image, or the
    // image can be empty.
    if (image && image.value() && !image.value()->isNull())
        kept = image.value()->scaled(zfp::kPhotoSide, zfp::kPhotoSide,
                                     Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    m_photos.insert(key, kept);
    if (kept.isNull()) {
        // The time of the failure is kept per photo, as one timer serves them all and
        // retryPhotos() must tell which are due.
        m_photoFailed.insert(key, KTimers::now());
        if (!m_photoRetry) {
            m_photoRetry = KTimers::make(this);
            m_photoRetry->setSingleShot(true);
            connect(m_photoRetry, &KTimer::timeout, this, [this] { retryPhotos(); });
        }
        // A running timer is left alone; starting it again at each new failure would keep pushing
        // back the photos that failed first.
        if (!m_photoRetry->isActive())
            m_photoRetry->start(kPhotoRetry);
    } else {
        m_photoFailed.remove(key);
    }
    // Both outcomes change the picture: the photo replaces the initial, or the initial changes to
    // its failed form.
    refreshLines();
}

// Forgets the failed photos whose wait is over and sets the timer for the next one due. With a
// wait of, say, 60 s and failures at 0 s and 20 s, the run at 60 s drops the first and starts the
// timer for another 20 s.
void ZvrFenloView::retryPhotos()
{
    const qint64 now = KTimers::now();
    const qint64 wait = std::chrono::milliseconds(kPhotoRetry).count();
    std::optional<qint64> next;
    bool forgot = false;
    for (auto it = m_photoFailed.begin(); it != m_photoFailed.end();) {
        if (now - it.value() >= wait) {
            // Removing the entry is the actual retry: photoAvatar() asks for any key it does not
            // find in m_photos.
            m_photos.remove(it.key());
            // erase() returns the following entry, so the iterator only advances in the other
            // branch.
            it = m_photoFailed.erase(it);
            forgot = true;
        } else {
            // Keeps the earliest failure among those still waiting; the first one found is
            // compared with itself.
            next = std::min(next.value_or(it.value()), it.value());
            ++it;
        }
    }
    // Always above zero, as the entries left are those that have waited less than the full time.
    if (next)
        m_photoRetry->start(std::chrono::milliseconds(*next + wait - now));
    // The cards, rebuilt now or when their board comes round again, ask the forgotten photos
    // again, with the initial meanwhile.
    if (forgot)
        refreshLines();
}

// Reads four states from m_photos: no entry means not asked yet, a 1-pixel image means loading, a
// null image means failed, and a larger one is the photo. Every path returns an avatar at once; a
// photo that arrives later comes in through refreshLines().
V2Item *ZvrFenloView::photoAvatar(const zvr_fenlo::PendingPerson &person, qreal size)
{
    const QString key = photoKey(person.photo);
    kjson::Object who;
    who["name"] = kjson::jstr(person.name);
    if (person.initial)
        who["initial"] = kjson::jstr(*person.initial);
    VaduAvatar::Options options;
    options.ring = QColor(zfp::kRing);
    // Without a key or a source nothing is asked and the initial is the final picture.
    if (!key.isEmpty() && m_liveMapSource) {
        const auto found = m_photos.constFind(key);
        if (found == m_photos.constEnd()) {
            // Asked once; a 1-pixel stand-in marks the question until it answers, and the
            // initial shows meanwhile.
            QImage asked(1, 1, QImage::Format_ARGB32);
            asked.fill(Qt::transparent);
            m_photos.insert(key, asked);
            kDetach(loadPhoto(key), QStringLiteral("loading a person's photo"));
        } else if (found->isNull()) {
            // The photo failed: the initial, a little smaller than the photo circle.
            auto *box = new V2Box;
            // The box keeps the full size, so names stay in line with those beside a photo: for 64
            // the avatar is 60 within a box of 64.
            box->minSize = {size, size};
            box->setChild(new V2Wrap(new VaduAvatar(&who, size - 4, options)));
            box->fit();
            return box;
        } else if (found->width() > 1) {
            return new zfp::PhotoCircle(*found, size);
        }
    }
    // Reached without a key or source, right after asking, and while the answer is pending.
    return new V2Wrap(new VaduAvatar(&who, size, options));
}

// The compact form of an item for the table: icon, label, date and age on one pill in the tone of
// its severity. The detail text is left to itemLine().
V2Item *ZvrFenloView::chip(const VaduMetrics &m, const zvr_fenlo::PendingItem &item) const
{
    const auto [back, fore] = vaduTone(zfp::sevTone(item.sev));
    auto *strip = new V2Strip;
    strip->add(new V2Glyph(fa(zfp::catIcon(item.cat)), 0.85 * m.fsS(), fore));
    // Empty span fields take the style of the whole text; the date and the age override just what
    // differs.
    QList<V2Span> spans{V2Span{itemLabel(item), {}, {}, {}}};
    if (const QString since = item.since; !since.isEmpty())
        spans << V2Span{u' ' + since, {}, 800, {}};
    if (const QString age = itemAge(item); !age.isEmpty()) {
        QColor faded = fore;
        faded.setAlphaF(0.8);
        spans << V2Span{u' ' + age, faded, 700, {}};
    }
    auto *text = new V2Text(spans, v2Style(m.fsS(), 900, fore));
    text->setObjectName(QStringLiteral("zft-chip-text"));
    strip->add(text, 4);
    auto *pill = new V2Box;
    pill->setObjectName(QStringLiteral("zft-item-chip"));
    pill->fill = back;
    pill->radius = 999;
    pill->padding = QMarginsF(8, 2, 8, 2);
    pill->setChild(strip);
    pill->fit();
    return pill;
}

// The full-width form of an item: small on the urgent cards, big in the detail dialog. The label
// gives way when room is short, the date and the age keep their size.
V2Item *ZvrFenloView::itemLine(const VaduMetrics &m, const zvr_fenlo::PendingItem &item,
                               bool big) const
{
    const QString severity = item.sev;
    const auto [back, fore] = vaduTone(zfp::sevTone(severity));
    const qreal a = big ? m.fs() : m.fsS();
    auto *strip = new V2Strip;
    auto *icon = new V2Box;
    // All icons get a box of the same width, so the labels of lines below each other start at the
    // same place.
    icon->minSize = {4 + a, a};
    icon->setChild(new V2Glyph(fa(zfp::catIcon(item.cat)), 0.9 * a, fore));
    icon->fit();
    strip->add(icon);
    QList<V2Span> spans{V2Span{itemLabel(item), {}, {}, {}}};
    const QString detail = item.detail;
    // A detail is not shown for lic, whatever the item carries.
    if (item.cat != u"lic" && !detail.isEmpty())
        spans << V2Span{QStringLiteral("  ") + detail, QColor(zfp::kSlate), 700, m.fsXs()};
    auto *label = new V2Text(spans, v2Style(a, 800, QColor(zfp::kInk)));
    label->setObjectName(QStringLiteral("zft-item-label"));
    label->flex = 1;
    strip->add(label, 6);
    strip->add(new V2Text(item.since, v2Style(a, 800, QColor(zfp::kDark), true)), 6);
    if (const QString age = itemAge(item); !age.isEmpty()) {
        auto *pill = new V2Box;
        pill->setObjectName(QStringLiteral("zft-item-age"));
        pill->fill = back;
        pill->radius = 999;
        pill->padding = QMarginsF(7, 1, 7, 1);
        pill->setChild(new V2Text(age, v2Style(m.fsXs(), 900, fore)));
        pill->fit();
        strip->add(pill, 6);
    }
    auto *box = new V2Box;
    box->setObjectName(QStringLiteral("zft-item-line"));
    box->fill = zfp::itemFill(severity);
    box->radius = 8;
    box->centre = false;
    box->padding = QMarginsF(6, big ? 6 : 2, 6, big ? 6 : 2);
    box->setChild(strip);
    box->fit();
    return box;
}

// Works out how many item lines fit on a card before the card is built, from estimated text
// heights. It repeats the layout of urgentCard(), so a change to the avatar size, the rows or the
// spacing there has to be made here as well.
int ZvrFenloView::cardItems(const VaduMetrics &m, const zvr_fenlo::PendingPerson &person,
                            qreal height) const
{
    const qreal avatar = VaduMetrics::clamp(44, m.vw(3.3), 64);
    qreal head = 6 + avatar + 1.5 * m.fsXs() + 4;
    // The line of the last activity takes height only on cards that show it.
    if (!lastLine(person).isEmpty())
        head += 1.3 * m.fsXs() + 3;
    const qreal budget = 1.25 * m.fsS() + 7;
    const qreal room = height - head;
    // A card too low for its own head gives a negative room, which the clamp turns into 0 lines.
    int count = std::clamp(int(std::floor(room / budget)), 0, 3);
    const int items = int(person.items.size());
    // If items are left over, the "+n" line needs room too. With a line height of 22, an fsXs of
    // 10 and a room of 70, three lines fit and leave 4, less than the 14 needed: five items then
    // show two lines and "+3", while three items show all three.
    if (count > 0 && count < items && room - count * budget < 1.4 * m.fsXs())
        --count;
    return count;
}

// One line of the table of the others. The first cell's width, the flex values 85, 115 and 230 and
// the width of the last cell repeat those of the column heads in pendingBoard(); change them in
// both places or the heads no longer stand over their cells.
V2Item *ZvrFenloView::restRow(const VaduMetrics &m, const zvr_fenlo::PendingPerson &person,
                              bool selected)
{
    const qreal sinceW = VaduMetrics::clamp(76, m.vw(5.6), 110);
    QList<V2Item *> cells;
    cells << photoAvatar(person, m.av());
    V2MainOptions main;
    main.sub = {V2Span{person.company, {}, {}, {}}};
    if (const QString code = person.code; !code.isEmpty()) {
        auto *codeText = new V2Text(code, v2Style(m.fsXs(), 900, QColor(zfp::kNavy)));
        main.trailing = codeText;
    }
    V2Item *name = v2Main(m, person.name, main);
    name->flex = 85;
    cells << name;

    const Duty today = duty(person);
    auto *dutyCell = new V2Column;
    dutyCell->setObjectName(QStringLiteral("zft-duty"));
    // Keeps the pill at its own width instead of the column's.
    dutyCell->stretch = false;
    dutyCell->add(pill(m, today.pill, today.tone));
    auto *dutyLine = new V2Text(today.line.isEmpty() ? QStringLiteral("—") : today.line,
                                v2Style(m.fsS(), 600, QColor(zfp::kSlate)));
    dutyLine->setObjectName(QStringLiteral("zft-duty-line"));
    dutyCell->add(dutyLine, 2);
    dutyCell->flex = 115;
    cells << dutyCell;

    const QList<zvr_fenlo::PendingItem> items = person.items;
    QList<V2Item *> chips;
    for (const zvr_fenlo::PendingItem &item : items)
        chips << chip(m, item);
    auto *owes = new V2Item;
    owes->setObjectName(QStringLiteral("zft-owes"));
    // Chips that wrap onto more lines than the row can hold are cut off here and do not run over
    // the next row.
    owes->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    owes->flex = 230;
    // The chips wrap at the cell's width once it is known; until then at a fair guess.
    auto *holder = new V2Item(owes);
    const qreal guess = m.w * 0.3;
    const qreal used = ops_parts::flow(holder, chips, guess, 4);
    Q_UNUSED(used)
    owes->resize({guess, std::min<qreal>(used, 1.05 * m.row() - 8)});
    cells << owes;

    auto *since = new V2Column;
    since->setObjectName(QStringLiteral("zft-since"));
    since->stretch = false;
    since->alignment = Qt::AlignRight;
    const QString sinceText = person.since;
    since->add(new V2Text(sinceText.isEmpty() ? QStringLiteral("—") : sinceText,
                          v2Style(m.fs(), 900, QColor(zfp::kInk), true)));
    // From the first full day on; on the same day the date alone stands there.
    if (const qint64 days = person.days; days > 0)
        since->add(new V2Text(
            f(QStringLiteral("days_ago"), {{QStringLiteral("n"), QString::number(days)}}),
            v2Style(m.fsXs(), 700, QColor(zfp::kSlate))));
    cells << ops_parts::sized(since, sinceW);

    V2Row::Config config;
    config.child = v2Cells(cells);
    config.child->flex = 1;
    config.selected = selected;
    // The stripe only marks people whose worst item is a warning. Those with danger are not in
    // this table, and the rest get a transparent one.
    config.accent = person.worst == u"warn" ? QColor(zfp::kOrange) : QColor(Qt::transparent);
    config.padding = QMarginsF(12, 4, 12, 4);
    // The person is copied into the tap handler, so the row does not depend on the list it was
    // built from.
    config.onTap = [this, person] { openPending(person); };
    auto *row = new V2Row(config);
    row->setObjectName(QStringLiteral("zft-rest"));
    return row;
}

// Builds the card for a fixed size: avatar, name and count on top, then duty, last activity, as
// many items as cardItems() allows, and the number of those left out.
V2Item *ZvrFenloView::urgentCard(const VaduMetrics &m, const zvr_fenlo::PendingPerson &person,
                                 bool selected, QSizeF size)
{
    auto *card = new zfp::CardFrame(selected, [this, person] { openPending(person); });
    card->resize(size);
    // Six pixels above and six below the content; the column is placed at y = 6 accordingly.
    const qreal contentH = size.height() - 12;
    const int shown = cardItems(m, person, contentH);
    const QList<zvr_fenlo::PendingItem> items = person.items;
    const auto [back, fore] = vaduTone(zfp::sevTone(person.worst));

    auto *column = new V2Column;
    auto *head = new V2Strip;
    head->add(photoAvatar(person, VaduMetrics::clamp(44, m.vw(3.3), 64)));
    auto *who = new V2Column;
    QList<V2Span> nameSpans{V2Span{person.name, {}, {}, {}}};
    if (const QString code = person.code; !code.isEmpty())
        nameSpans << V2Span{QStringLiteral("  ") + code, QColor(zfp::kSlate), 800, m.fsXs()};
    auto *name = new V2Text(
        nameSpans, v2Style(VaduMetrics::clamp(16, m.vw(1.15), 22.4), 900, QColor(zfp::kInk)));
    name->setObjectName(QStringLiteral("zft-card-name"));
    who->add(name);
    who->add(new V2Text(person.company, v2Style(m.fsS(), 600, QColor(zfp::kSlate))));
    who->flex = 1;
    head->add(who, 10);
    const qreal side = VaduMetrics::clamp(30, m.vw(2.2), 42);
    auto *badge = new V2Box;
    badge->setObjectName(QStringLiteral("zft-card-badge"));
    badge->fill = back;
    badge->radius = 10;
    badge->padding = QMarginsF(6, 0, 6, 0);
    badge->minSize = {side, side};
    badge->setChild(new V2Text(QString::number(person.count),
                               v2Style(VaduMetrics::clamp(16, m.vw(1.2), 23.2), 900, fore)));
    badge->fit();
    // A count with several digits may widen the badge beyond a square, but its height is set back
    // to the side.
    badge->resize({badge->size().width(), side});
    head->add(badge, 8);
    column->add(head);

    const Duty today = duty(person);
    auto *dutyRow = new V2Strip;
    V2Item *dutyPill = pill(m, today.pill, today.tone);
    // A long duty text is limited to 220 so that the vehicle line beside it keeps some room.
    if (dutyPill->size().width() > 220)
        dutyPill->resize({220, dutyPill->size().height()});
    dutyRow->add(dutyPill);
    if (!today.line.isEmpty()) {
        auto *line = new V2Text(today.line, v2Style(m.fsS(), 700, QColor(zfp::kDark)));
        line->flex = 1;
        dutyRow->add(line, 7);
    }
    column->add(dutyRow, 6);
    if (const QString last = lastLine(person); !last.isEmpty()) {
        auto *lastRow = new V2Strip;
        lastRow->add(
            new V2Glyph(fa(person.lastKind == u"gps" ? QStringLiteral("fa-location-dot")
                                                     : QStringLiteral("fa-file-signature")),
                        m.fsXs(), QColor(zfp::kNavy)));
        auto *text = new V2Text(last, v2Style(m.fsXs(), 700, QColor(zfp::kSlate)));
        text->setObjectName(QStringLiteral("zft-card-last"));
        text->flex = 1;
        lastRow->add(text, 4);
        column->add(lastRow, 3);
    }
    // cardItems() counts what fits, not what exists: with room for three and a single item it may
    // still say 3.
    const int lines = std::min<int>(shown, int(items.size()));
    for (int i = 0; i < lines; ++i)
        column->add(itemLine(m, items[i]), 3);
    // Five items with two lines shown give "+3"; with nothing left over the line is missing
    // altogether.
    if (const int rest = int(items.size()) - lines; rest > 0) {
        auto *more =
            new V2Text(u'+' + QString::number(rest), v2Style(m.fsXs(), 900, QColor(zfp::kSlate)));
        more->setObjectName(QStringLiteral("zft-card-more"));
        auto *inset = new V2Box;
        inset->centre = false;
        inset->padding = QMarginsF(6, 2, 0, 0);
        inset->setChild(more);
        inset->fit();
        column->add(inset);
    }
    column->setParentItem(card);
    column->setPos(14, 6);
    // The width leaves 14 on the left, which clears the red stripe of 5, and 10 on the right. The
    // height stays the column's own, so the rows are not spread over a tall card.
    column->resize({std::max<qreal>(0, size.width() - 24), column->size().height()});
    // The column hangs from the top; what does not fit is cut at the bottom.
    column->setPos(14, 6);
    return card;
}

// Splits the people into urgent ones and others, puts the key figures on top and divides the
// height below between the two paged blocks. The blocks make their lines through callbacks that
// may run later, which is why these hold copies of the lists and metrics.
V2Item *ZvrFenloView::pendingBoard(const VaduMetrics &m, QSizeF size, qreal gap)
{
    const zvr_fenlo::PendingPage &pd = m_pending;
    QList<zvr_fenlo::PendingPerson> urgent;
    QList<zvr_fenlo::PendingPerson> rest;
    // Each person lands in exactly one of the lists, and both keep the order of the page.
    for (const zvr_fenlo::PendingPerson &person : pd.people)
        (person.worst == u"danger" ? urgent : rest) << person;
    const qint64 total = pd.peopleCount;
    const qint64 ddf = pd.ddf;
    const qint64 rollcall = pd.rollcall;
    const qint64 meter = pd.meter;
    const qint64 pay = pd.pay;
    const qint64 lic = pd.lic;
    // The base of the category bars: the open items of all five categories, not the people.
    const qint64 sum = ddf + rollcall + meter + pay + lic;
    const qint64 danger = urgent.size();
    // Guards the division when nothing is open. With 6 of 24 open items the bar is a quarter full.
    const auto share = [sum](qint64 part) { return sum < 1 ? 0.0 : double(part) / double(sum); };
    // Nothing open is good news in every category, so 0 turns green whatever colour the category
    // has otherwise.
    const auto toned = [](qint64 value, const char *busy) {
        return value < 1 ? QStringLiteral("green") : QString::fromLatin1(busy);
    };
    const auto itemsN = [this](qint64 value) {
        return f(QStringLiteral("items_n"), {{QStringLiteral("n"), QString::number(value)}});
    };
    // The fields are icon, label, value, line below, tone and progress. The bar for all people is
    // either empty or full; the one for danger compares people with people and is capped at 1, as
    // its two counts have different origins.
    const QList<zvr_fenlo::Kpi> figures{
        {QStringLiteral("fa-users"), t(QStringLiteral("p_people")), QString::number(total),
         itemsN(sum), toned(total, "slate"), total < 1 ? 0.0 : 1.0},
        {QStringLiteral("fa-circle-exclamation"), t(QStringLiteral("p_danger")),
         QString::number(danger), itemsN(pd.danger),
         danger == 0 ? QStringLiteral("green") : QStringLiteral("red"),
         total < 1 ? 0.0 : std::min(1.0, double(danger) / double(total))},
        {QStringLiteral("fa-file-signature"), t(QStringLiteral("p_ddf")), QString::number(ddf),
         t(QStringLiteral("p_sub_7")), toned(ddf, "amber"), share(ddf)},
        {QStringLiteral("fa-clipboard-check"), t(QStringLiteral("p_rollcall")),
         QString::number(rollcall),
         f(QStringLiteral("p_sub_today"), {{QStringLiteral("t"), pd.cutoff}}),
         toned(rollcall, "red"), share(rollcall)},
        {QStringLiteral("fa-gauge-high"), t(QStringLiteral("p_meter")), QString::number(meter),
         t(QStringLiteral("p_sub_31")), toned(meter, "violet"), share(meter)},
        {QStringLiteral("fa-file-invoice-dollar"), t(QStringLiteral("p_pay")), QString::number(pay),
         t(QStringLiteral("p_sub_pay")), toned(pay, "blue"), share(pay)},
        {QStringLiteral("fa-id-card"), t(QStringLiteral("p_lic")), QString::number(lic),
         t(QStringLiteral("p_sub_lic")), toned(lic, "cyan"), share(lic)},
    };

    auto *board = new V2Item;
    board->setObjectName(QStringLiteral("zft-pending-board"));
    V2Item *strip = kpis(m, figures, size.width());
    strip->setParentItem(board);
    const qreal top = strip->size().height() + gap;
    // The gap counts twice, below the key figures (already in top) and between the two blocks.
    const qreal free = std::max<qreal>(0, size.height() - top - gap);
    // Nineteen parts for the urgent cards and ten for the table: 580 free pixels give 380 and 200.
    const qreal urgentH = free * 19 / 29;
    const qreal restH = free - urgentH;

    // The urgent cards, four to a line, one or two lines to a page.
    const qreal body = std::max(60.0, urgentH - (1.3 * m.h3() + (m.tall() ? 12 : 8) + 5) - 4);
    // With a body of 400 and a cardMin() of 192 two lines need 384 and fit, each 200 high; with a
    // cardMin() of 210 there is one line of 400.
    const int perPage = body >= 2 * cardMin(m) ? 2 : 1;
    const qreal lineH = body / perPage;
    const VaduIcon done = fa(QStringLiteral("fa-circle-check"));
    V2BlockOptions urgentOptions;
    urgentOptions.emptyIcon = done;
    V2Item *urgentBlock = v2Block(
        m, QString::number(danger), t(QStringLiteral("empty_pending")),
        fa(QStringLiteral("fa-circle-exclamation")), QStringLiteral("urgent"),
        [this, m, urgent, lineH](qreal) {
            QList<V2Line> out;
            // Nine people give lines of 4, 4 and 1.
            for (qsizetype start = 0; start < urgent.size(); start += 4) {
                const QList<zvr_fenlo::PendingPerson> group = urgent.mid(start, 4);
                V2Line line;
                line.height = lineH;
                // One cursor cell for each card, in the order of the group, so the cell number the
                // builder receives is also the card's index.
                for (const zvr_fenlo::PendingPerson &person : group)
                    line.cells << [this, person] { openPending(person); };
                line.builder = [this, m, group](std::optional<int> cell, QSizeF box,
                                                QGraphicsItem *owner) -> QGraphicsItem * {
                    auto *holder = new V2Item(owner);
                    holder->setObjectName(QStringLiteral("zft-urgent-line"));
                    holder->resize(box);
                    // Always a quarter, also in a short last line, so a lone card is not
                    // stretched. A box of 1240 less 16 for the outer margins and 24 for three gaps
                    // gives 300 a card.
                    const qreal each = std::max<qreal>(0, (box.width() - 16 - 3 * 8) / 4);
                    for (int i = 0; i < group.size(); ++i) {
                        // Without a cursor on this line the cell is unset, equals no index, and no
                        // card is marked.
                        V2Item *card = urgentCard(m, group[i], cell == i, {each, box.height() - 8});
                        card->setParentItem(holder);
                        // With cards of 300 they start at 8, 316, 624 and 932, and the last one
                        // ends 8 before the edge of the 1240 box.
                        card->setPos(8 + i * (each + 8), 4);
                    }
                    return holder;
                };
                out << line;
            }
            return out;
        },
        t(QStringLiteral("h_urgent")), QColor(zfp::kRed), std::move(urgentOptions));
    urgentBlock->setObjectName(QStringLiteral("zft-urgent"));

    // The same clamp as in restRow(), so the head of the last column is as wide as its cells.
    const qreal sinceW = VaduMetrics::clamp(76, m.vw(5.6), 110);
    QList<V2Item *> heads;
    // Stands over the avatars, which have no head of their own.
    heads << v2Gap(m.av());
    auto *driver = new V2Text(t(QStringLiteral("c_driver")), V2TextStyle{});
    driver->flex = 85;
    heads << driver;
    auto *state = new V2Text(t(QStringLiteral("c_today_state")), V2TextStyle{});
    state->flex = 115;
    heads << state;
    auto *owes = new V2Text(t(QStringLiteral("c_owes")), V2TextStyle{});
    owes->flex = 230;
    heads << owes;
    auto *since = new V2Text(t(QStringLiteral("c_since")), V2TextStyle{});
    since->setAlignment(Qt::AlignRight);
    since->resize({sinceW, since->size().height()});
    heads << since;
    V2BlockOptions restOptions;
    restOptions.above = {v2Cols(m, heads)};
    restOptions.emptyIcon = done;
    V2Item *restBlock = v2Block(
        m, QString::number(rest.size()), t(QStringLiteral("empty_pending")),
        fa(QStringLiteral("fa-list-check")), QStringLiteral("pending"),
        [this, m, rest](qreal) {
            QList<V2Line> out;
            for (const zvr_fenlo::PendingPerson &person : rest) {
                V2Line line;
                // restRow() limits its chips by this same height, less the padding of 4 above and
                // below.
                line.height = 1.05 * m.row();
                // The whole row is one cell, hence the comparison with 0 in the builder.
                line.cells = {[this, person] { openPending(person); }};
                line.builder = [this, m, person](std::optional<int> cell, QSizeF box,
                                                 QGraphicsItem *owner) -> QGraphicsItem * {
                    V2Item *row = restRow(m, person, cell == 0);
                    row->setParentItem(owner);
                    row->resize(box);
                    return row;
                };
                out << line;
            }
            return out;
        },
        t(QStringLiteral("h_pending_rest")), QColor(zfp::kAmberAccent), std::move(restOptions));
    restBlock->setObjectName(QStringLiteral("zft-rest-list"));

    urgentBlock->setParentItem(board);
    urgentBlock->setPos(0, top);
    urgentBlock->resize({size.width(), urgentH});
    restBlock->setParentItem(board);
    restBlock->setPos(0, top + urgentH + gap);
    // Table and cards open the same detail; here the block gets what is left, so that both blocks
    // and the gap end at the board's lower edge.
    restBlock->resize({size.width(), restH});
    board->resize(size);
    return board;
}

// ---- the detail

void ZvrFenloView::openPending(const zvr_fenlo::PendingPerson &person)
{
    // The texts are worked out now and copied into the dialog, which therefore keeps showing the
    // state at the moment of opening even if new data arrives.
    const Duty today = duty(person);
    const QString last = lastLine(person);
    const QList<zvr_fenlo::PendingItem> items = person.items;
    hold();
    QStringList kicker{t(QStringLiteral("board_pending")), person.company, person.code};
    // A person without a company or code leaves no stray separator in the line above the title.
    kicker.removeAll(QString());
    VaduV2Info info;
    kjson::Object who;
    who["name"] = kjson::jstr(person.name);
    if (person.initial)
        who["initial"] = kjson::jstr(*person.initial);
    info.head.person = who;
    info.head.kicker = kicker.join(QStringLiteral(" · "));
    info.head.title = person.name;
    QStringList lines{today.pill};
    if (!today.line.isEmpty())
        lines << today.line;
    info.head.lines = lines;
    // The big item lines are laid out for a fixed frame, whatever the screen's size.
    const VaduMetrics fixed(1600, 900);
    // Returns the dialog's content as a list of parts. Each part draws itself under the given
    // parent and reports its height plus the space below it, 6 after the last activity and 3 after
    // an item.
    info.body = [this, last, items, fixed](VaduModalKit &) {
        QList<VaduPart> parts;
        if (!last.isEmpty()) {
            parts << [last](QGraphicsItem *parent, QSizeF) -> qreal {
                auto *text = new V2Text(last, v2Style(14, 700, QColor(zfp::kSlate)), parent);
                text->setObjectName(QStringLiteral("zft-detail-last"));
                return text->size().height() + 6;
            };
        }
        // All the items appear here, including those a card sums up as "+n".
        for (const zvr_fenlo::PendingItem &item : items) {
            parts << [this, fixed, item](QGraphicsItem *parent, QSizeF box) -> qreal {
                V2Item *line = itemLine(fixed, item, true);
                line->setParentItem(parent);
                // Only the width is taken from the dialog; the line keeps the height it has from
                // the fixed metrics.
                line->resize({box.width(), line->size().height()});
                return line->size().height() + 3;
            };
        }
        return parts;
    };
    openModal(VaduModalRequest::info(std::move(info)));
}
