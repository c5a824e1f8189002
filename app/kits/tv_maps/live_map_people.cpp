// The live map's people pieces: the round avatar with its photo from the view's source, the
// person texts (seen, role, app), the role chip colours, the company dot and name, the count
// chip and the three rows of the companies tab.
#include "core/json_read.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/live_map_map.h"
#include "kits/tv_maps/maps_style.h"
#include "ui/theme/palette_table.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace lm_people {

// Fields not set here, such as the line height, keep V2TextStyle's defaults. Only countChip passes
// tabular, for its number.
V2TextStyle styleOf(QColor color, qreal size, int weight, bool tabular = false)
{
    V2TextStyle style;
    style.color = color;
    style.size = size;
    style.weight = weight;
    style.tabular = tabular;
    return style;
}

/// The round avatar: the record's colour, the letter, the photo over it and the grey veil of
/// an inactive status; a ring in the status colour with a faint halo.
class Avatar final : public V2Item {
public:
    Avatar(QString letter, QString status, QColor colour, QColor ring, QColor halo, qreal size,
           LmMapState *map, QString photoKey)
        : m_letter(std::move(letter)), m_status(std::move(status)), m_colour(colour), m_ring(ring),
          m_halo(halo), m_side(size), m_map(map)
    {
        // The ring needs 2 units of room on each side, so a 30-unit avatar makes a 34 by 34 item.
        // paint() starts its disc at (2, 2) to match; change both together.
        setSize({size + 4, size + 4});
        setObjectName(u"lm-avatar"_s);
        // Slot 0 holds the letter, slot 1 whether the veil lies over it, and slot 2 is set only
        // once a photo is in hand.
        setData(0, m_letter);
        setData(1, veiled());
        // The photo is asked for at twice the drawn side, so a side of 30 asks for 60 pixels. The
        // handler below repeats the same rounding, or it would ask for another size than the one
        // announced.
        const int px = int(std::lround(2 * size));
        if (map && !photoKey.isEmpty()) {
            // Key and pixel size joined, such as "a@60" for key "a" at side 30. photoArrived is
            // compared with this whole string, so an arrival for the same person at another size
            // is ignored.
            m_cacheKey = photoKey + u'@' + QString::number(px);
            // A photo already at hand is taken at once. Otherwise the letter stays and the avatar
            // waits for the map's signal; with `this` as the context object, the connection ends
            // with the avatar.
            if (std::optional<QImage> image = map->photo(photoKey, px)) {
                m_photo = *image;
                setData(2, true);
            } else
                QObject::connect(map, &LmMapState::photoArrived, this, [this](const QString &key) {
                    // The signal reaches each waiting avatar whichever photo came in, so foreign
                    // keys are dropped here.
                    if (key != m_cacheKey || !m_map)
                        return;
                    // The signal carries only the key, so the image is fetched again. Cutting at
                    // the last '@' keeps a photo key that holds one itself: "a@b@60" gives "a@b".
                    if (std::optional<QImage> image =
                            m_map->photo(key.section(u'@', 0, -2), int(std::lround(2 * m_side)))) {
                        m_photo = *image;
                        setData(2, true);
                        update();
                    }
                });
        }
    }
    [[nodiscard]] const QString &letter() const { return m_letter; }
    [[nodiscard]] bool hasPhoto() const { return !m_photo.isNull(); }
    // The status matters to the painting only through this answer and through the ring colour,
    // which LiveMapView::avatar() chose beforehand.
    [[nodiscard]] bool veiled() const
    {
        return m_status == u"offline" || m_status == u"nogps" || m_status == u"recent";
    }
    // The side is fixed at construction. A layout that hands out another size must not stretch the
    // circle, so the request is dropped.
    void resize(QSizeF) override {}
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF inner(2, 2, m_side, m_side);
        p->setPen(Qt::NoPen);
        p->setBrush(m_halo);
        // Painted from back to front. Each smaller ellipse covers the middle of the one before,
        // which leaves a half-unit rim of halo and a 2-unit band of ring around the disc.
        p->drawEllipse(inner.adjusted(-2.5, -2.5, 2.5, 2.5));
        p->setBrush(m_ring);
        p->drawEllipse(inner.adjusted(-2, -2, 2, 2));
        p->setBrush(m_colour);
        p->drawEllipse(inner);
        QFont font = vaduFont(0.45 * m_side, 900);
        p->setFont(font);
        p->setPen(lm_ink::kLetter);
        // The letter is drawn even when a photo follows, as the photo simply goes on top of it.
        p->drawText(inner, Qt::AlignCenter, m_letter);
        QPainterPath circle;
        circle.addEllipse(inner);
        if (!m_photo.isNull()) {
            p->save();
            // The clip gives the square image its round edge. The inner save and restore keep it
            // from reaching the steps after the photo.
            p->setClipPath(circle);
            const QSizeF source = m_photo.size();
            // The larger ratio makes the photo fill the circle, and the surplus is cut evenly from
            // both ends. With a side of 30 and a photo of 60 by 90, the ratios are 0.5 and 0.33;
            // scale 0.5 takes a 60 by 60 part starting at (0, 15).
            const qreal scale =
                std::max(inner.width() / source.width(), inner.height() / source.height());
            const QSizeF part(inner.width() / scale, inner.height() / scale);
            const QRectF from(
                QPointF((source.width() - part.width()) / 2, (source.height() - part.height()) / 2),
                part);
            p->drawImage(inner, m_photo, from);
            p->restore();
        }
        // The veil comes last so that it dims the photo as well as the letter. The pen is cleared
        // again because the letter set one, which would outline the ellipse.
        if (veiled()) {
            p->setPen(Qt::NoPen);
            p->setBrush(lm_ink::kVeil);
            p->drawEllipse(inner);
        }
        p->restore();
    }
    // Whatever paint() reads must be added here, or two different pictures would count as the
    // same. The status enters only as veiled(), since its other effect is already in the ring
    // colour.
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        key.add(m_letter);
        key.add(veiled());
        key.add(m_colour);
        key.add(m_ring);
        key.add(m_halo);
        key.add(m_side);
        // A photo is told by its pixels' identity (one decoded image per key and size).
        key.add(m_photo.cacheKey());
        return true;
    }

private:
    QString m_letter;
    QString m_status;
    QColor m_colour;
    QColor m_ring;
    QColor m_halo;
    qreal m_side;
    // A guarded pointer: the map may be destroyed before the avatar, and the photo handler tests
    // for that.
    QPointer<LmMapState> m_map;
    // Stays empty when there is no map or no photo key; no connection is made then either.
    QString m_cacheKey;
    QImage m_photo;
};

/// A rounded square of a colour with a faint dark ring.
class Dot final : public V2Item {
public:
    Dot(QColor colour, qreal size) : m_colour(colour) { setSize({size, size}); }
    void resize(QSizeF) override {}
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The width alone sets the square. It comes from the constructor, since resize() ignores
        // the layout.
        const qreal side = m_size.width();
        p->setPen(QPen(lm_ink::kDotRing, 1));
        p->setBrush(m_colour);
        // The half-unit inset keeps the 1-unit pen inside the item: at side 10 the rectangle runs
        // from 0.5 to 9.5 and the stroke reaches 0 and 10.
        p->drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), 0.28 * side, 0.28 * side);
        p->restore();
    }
    // The ring colour is left out because it is a constant, the same for each dot.
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        key.add(m_colour);
        return true;
    }

private:
    QColor m_colour;
};

} // namespace lm_people

namespace live_map {

// Gives the ground first and the ink second; callers unpack the pair in that order.
std::pair<QColor, QColor> roleColors(const QString &role, const LmPalette &palette)
{
    // A person's role is a category, not a state: a palette by name, its ground and ink in
    // each set; another role the palette's own.
    using namespace maps_style;
    struct RoleLook {
        QRgb darkBg, darkInk, lightBg, lightInk;
    };
    // The values are optional so that a role missing from the table can be told apart from one
    // with colours.
    static constexpr KPaletteRow<std::optional<RoleLook>> kRoles[] = {
        {u"core", RoleLook{kRoleColorsDarkSlateGray, kRoleColorsPaleTurquoise, kRoleColorsLightCyan,
                           kRoleColorsDarkSlateGray2}},
        {u"manager", RoleLook{kRoleColorsDarkSlateBlue, kRoleColorsLightSteelBlue,
                              kRoleColorsLavender, kRoleColorsRebeccaPurple}},
        {u"self_driver", RoleLook{kRoleColorsDarkOliveGreen, kRoleColorsAquamarine,
                                  kRoleColorsHoneydew, kRoleColorsSeaGreen}},
    };
    const std::optional<RoleLook> look = kPaletteOf(kRoles, role, std::nullopt);
    // The palette passed in already belongs to the dark or light set, so this way out needs no
    // choice between them.
    if (!look)
        return {palette.roleBg, palette.ink};
    return palette.dark ? std::pair(QColor(look->darkBg), QColor(look->darkInk))
                        : std::pair(QColor(look->lightBg), QColor(look->lightInk));
}

V2Item *coDot(QColor colour, qreal size)
{
    using namespace lm_people;
    auto *dot = new Dot(colour, size);
    dot->setObjectName(u"lm-co-dot"_s);
    return dot;
}

// The measures follow the text size: at size 20 the dot is 14 wide and the gap 9. A company
// without a usable colour gets the kNoCompany one.
V2Item *coName(const CompanyFigures &company, qreal size, QColor ink)
{
    using namespace lm_people;
    auto *strip = new V2Strip;
    strip->setObjectName(u"lm-co-name"_s);
    strip->add(coDot(vaduHex(company.color, lm_ink::kNoCompany), 0.7 * size));
    auto *name = new V2Text(company.name, lm_people::styleOf(ink, size, 800));
    name->flex = 1;
    name->loose = true;
    strip->add(name, 0.45 * size);
    return strip;
}

V2Item *countChip(const LmMetrics &lmm, qint64 count, QColor colour, char32_t icon,
                  const QString &tip, bool hideZero)
{
    using namespace lm_people;
    // A zero yields no chip on a narrow layout, or on any layout with hideZero, so callers must
    // test the result for null. Only a wide layout without hideZero goes on with a zero, and that
    // chip is dimmed at the end.
    if (count == 0 && (!lmm.wide() || hideZero))
        return nullptr;
    const qreal size = lmm.fsXs();
    auto *strip = new V2Strip;
    strip->add(new V2Glyph(VaduIcon{icon}, 0.9 * size, colour));
    strip->add(new V2Text(QString::number(count), lm_people::styleOf(colour, size, 900, true)), 3);
    auto *box = new V2Box;
    box->setObjectName(u"lm-count-chip"_s);
    box->setData(0, count);
    box->setChild(strip);
    box->centre = false;
    // A minimum width keeps chips of few digits in line with each other from row to row. At size
    // 10 in the wide layout it is 23.5; a strip of 15 then gets 8.5 of padding on the left, and a
    // strip wider than the minimum gets none.
    box->minSize = {(lmm.wide() ? 2.35 : 2.1) * size, 0};
    box->fit();
    // Right-aligned: the padding on the left takes what the minimum width adds.
    box->padding =
        QMarginsF(std::max<qreal>(0, box->minSize.width() - strip->size().width()), 0, 0, 0);
    // The padding was worked out after the first fit, so the box has to be fitted a second time to
    // take it in.
    box->fit();
    box->setToolTip(tip);
    if (count == 0)
        box->setOpacity(0.3);
    return box;
}

} // namespace live_map

// An age of zero or below reads as "seen now"; only a positive number of minutes goes into the
// text with the figure.
QString LiveMapView::seenText(const live_map::Person &person) const
{
    using namespace lm_people;
    if (person.ageMin > 0)
        return f(u"seen_min"_s, person.ageFill);
    return t(u"seen_now"_s);
}

// The role is looked up as "role_" plus its name, so "core" asks for "role_core". A role without a
// translation shows its raw name, and an empty role stays empty without a lookup.
QString LiveMapView::roleText(const live_map::Person &person) const
{
    using namespace lm_people;
    const QString &role = person.role;
    const QString word = role.isEmpty() ? QString() : t(u"role_"_s + role);
    return word.isEmpty() ? role : word;
}

// "ios" with version "4.2" gives "iOS 4.2". The result is empty only when the platform is neither
// of the two and the version is missing; onlineRow then leaves the app line out.
QString LiveMapView::appText(const live_map::Person &person)
{
    using namespace lm_people;
    const QString &platform = person.platform;
    QString out = platform == u"ios" ? u"iOS"_s : platform == u"android" ? u"Android"_s : QString();
    const QString &version = person.version;
    if (!version.isEmpty())
        out += u' ' + version;
    return out;
}

// A driver with a photo of their own is asked for by the driver key, others by the key listed for
// them in driverPhotos. An empty result means no photo, and Avatar then asks for none.
QString LiveMapView::photoKey(const live_map::Driver &driver) const
{
    using namespace lm_people;
    if (driver.hasPhoto)
        return driver.key;
    return m_records.driverPhotos.value(driver.key);
}

// The letter falls back in steps, from the given initial to the first grapheme of the name to "?",
// so the disc is never blank. A whole grapheme is taken so that a combined character isn't split.
V2Item *LiveMapView::avatar(const QString &initial, const QString &name, const QString &status,
                            QColor colour, const QString &photoKey, qreal size) const
{
    using namespace lm_people;
    QString letter = initial;
    if (letter.isEmpty())
        letter = VaduAvatar::firstGrapheme(name);
    if (letter.isEmpty())
        letter = u"?"_s;
    const LmPalette &pal = c();
    // Statuses not named here, "offline", "nogps" and "recent" among them, share the slate ring.
    const QColor ring = status == u"moving"    ? pal.green
                        : status == u"stopped" ? pal.amber
                        : status == u"online"  ? pal.violet
                                               : pal.slate;
    return new Avatar(letter, status, colour, ring, pal.halo, size, m_map, photoKey);
}

// One company gives rows of three kinds: "act" holds the two buttons, "people" the driver counts,
// and another kind shows the day's work. The cursor is the cell within the row: 0 or 1 for the
// buttons, 0 for the other rows.
V2Item *LiveMapView::companyItemRow(const LmMetrics &lmm, const QString &kind,
                                    const live_map::CompanyFigures &co, std::optional<int> cursor)
{
    using namespace lm_people;
    const QString key = co.key;
    const QColor colour = vaduHex(co.color, lm_ink::kNoCompany);
    const LmPalette &pal = c();
    const QPointer<LiveMapView> self(this);
    // Taps run long after this call, when the view may be gone and co no longer exists, since
    // entry() passes a temporary. Hence the guarded pointer and the copied key.
    const auto detail = [self, key] {
        if (self)
            self->openCompany(key);
    };
    if (kind == u"act") {
        // When the view already filters by this company, the first button turns into the way back:
        // another icon and label, filled, and a tap that sets an empty company.
        const bool on = m_company == key;
        const auto button = [&](char32_t icon, const QString &label, bool filled, bool marked,
                                std::function<void()> act, const QString &name) {
            auto *strip = new V2Strip;
            const QColor ink = filled ? QColor(Qt::white) : pal.ink;
            strip->add(
                new V2Glyph(VaduIcon{icon}, lmm.fsXs() + 1, filled ? Qt::white : pal.inkSoft));
            strip->add(new V2Text(label, lm_people::styleOf(ink, lmm.fsXs(), 800)), 5);
            auto *box = new V2Box;
            box->setObjectName(name);
            box->fill = filled ? pal.accent : pal.btnBg;
            // The cursor's colour wins over the filled button's accent, so the mark shows on an
            // active filter too.
            box->border = marked ? lm_ink::kCursor : filled ? pal.accent : pal.btnLine;
            box->borderWidth = marked ? 2 : 1;
            box->radius = 7;
            box->padding = QMarginsF(8, 3, 8, 3);
            box->setChild(strip);
            // The outer lambda may use references because it's only called within this method; the
            // tap handler outlives it and takes its own copies.
            box->setOnTap([self, act = std::move(act)] {
                if (!self)
                    return;
                self->hold();
                act();
            });
            return box;
        };
        V2Box *filter = button(
            on ? 0xF00D : 0xF0B0, t(on ? u"co_all"_s : u"co_filter"_s), on, cursor == 0,
            [self, key, on] {
                if (self)
                    self->setCompany(on ? QString() : key);
            },
            u"lm-co-filter"_s);
        V2Box *info =
            button(0xF05A, t(u"co_detail"_s), false, cursor == 1, detail, u"lm-co-detail"_s);
        // The two buttons sit in a strip of their own so that they can be scaled as one.
        auto *buttons = new V2Strip;
        buttons->add(filter);
        buttons->add(info, 6);
        auto *strip = new V2Strip;
        auto *space = v2Gap(0);
        space->flex = 1;
        strip->add(space);
        strip->add(buttons);
        // Scaled down when the row is too narrow for both buttons.
        const qreal room = lmm.dockW() - 24;
        // With a dock of 200 the room is 176, so buttons 220 wide are scaled to 0.8. The test on
        // room keeps a very narrow dock from giving a zero or negative scale.
        if (buttons->size().width() > room && room > 0)
            buttons->setScale(room / buttons->size().width());
        // The row takes neither a tap nor a cursor frame, because the buttons carry both.
        V2Item *row = live_map::rowShell(*this, lmm, strip, false, colour, nullptr);
        row->setObjectName(u"lm-co-act"_s);
        return row;
    }
    const bool people = kind == u"people";
    QList<V2Span> second;
    QList<V2Item *> chips;
    QString title;
    // Chips are collected first and join the strip only after the text cell. countChip may return
    // null for a zero, which is skipped.
    const auto chip = [&](const char *name, QColor tone, char32_t icon, const char *tip) {
        if (V2Item *made = live_map::countChip(lmm, co.count(QLatin1String(name)), tone, icon,
                                               t(QString::fromLatin1(tip))))
            chips.append(made);
    };
    if (people) {
        title = t(u"k_drivers"_s) + u' ' + QString::number(co.count(u"drivers"_s));
        const live_map::FillValue value =
            live_map::FillValue::named({{u"d"_s, QString::number(co.count(u"drivers"_s))},
                                        {u"o"_s, QString::number(co.count(u"online"_s))}});
        second.append(V2Span{f(u"co_people"_s, value), {}, {}, {}});
        chip("on_duty", pal.toneTeal, 0xF46C, "k_on_duty");
        chip("moving", pal.toneGreen, 0xF0D1, "k_moving");
        chip("stopped", pal.toneAmber, 0xF28B, "k_stopped");
        chip("offline", pal.toneSlate, 0xF012, "k_offline");
    } else {
        title = t(u"k_stops"_s) + u' ' + QString::number(co.count(u"stops"_s));
        // The line grows from the parts that have something to tell. With pieces out, 8 stops, 6
        // delivered, 1 late and none failed it holds the pieces text, delivered 6 and late 1, with
        // dots between. Late and failed are looked at only when there are stops.
        QString line;
        if (co.count(u"pieces_out"_s) >= 1)
            line = f(u"duty_pieces"_s, live_map::FillValue::named(
                                           {{u"d"_s, QString::number(co.count(u"pieces_done"_s))},
                                            {u"o"_s, QString::number(co.count(u"pieces_out"_s))}}));
        if (co.count(u"stops"_s) > 0) {
            if (!line.isEmpty())
                line += u" · "_s;
            line += t(u"k_delivered"_s) + u' ' + QString::number(co.count(u"delivered"_s));
            if (co.count(u"late"_s) >= 1)
                line += u" · "_s + t(u"k_late"_s) + u' ' + QString::number(co.count(u"late"_s));
            if (co.count(u"failed"_s) >= 1)
                line += u" · "_s + t(u"k_failed"_s) + u' ' + QString::number(co.count(u"failed"_s));
        }
        // With neither pieces nor stops a dash stands in, so the second line is not left blank.
        second.append(V2Span{line.isEmpty() ? u"—"_s : line, {}, {}, {}});
        chip("online", pal.toneViolet, 0xF3CD, "k_online");
        chip("late", pal.toneOrange, 0xF017, "k_late");
        chip("failed", pal.toneRed, 0xF057, "k_failed");
    }
    auto *strip = new V2Strip;
    strip->add(new V2Glyph(VaduIcon{people ? char32_t(0xF2C1) : char32_t(0xF466)}, lmm.fsS() + 1,
                           pal.inkMuted));
    auto *head = new V2Text(title, lm_people::styleOf(pal.ink, lmm.fs(), 800));
    V2Item *cell = live_map::two(*this, lmm, head, second);
    cell->flex = 1;
    strip->add(cell, 7);
    for (V2Item *made : std::as_const(chips))
        strip->add(made, 4);
    V2Item *row = live_map::rowShell(*this, lmm, strip, cursor == 0, colour, detail);
    row->setObjectName(people ? u"lm-co-people"_s : u"lm-co-work"_s);
    return row;
}
