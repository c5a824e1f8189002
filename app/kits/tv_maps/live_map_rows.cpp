// The live map's list entries: the group head with its counters, alert pill, badge and page
// control, the driver, person and alert rows, and the empty line. Built for the entries of a
// list's current page only, again at every build.
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/live_map_dock.h"
#include "ui/theme/icons.h"

#include "core/json_read.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace lm_rows {

// An empty item that takes up free width in a strip and so pushes what follows to the right.
V2Item *spring()
{
    V2Item *gap = v2Gap(0);
    gap->flex = 1;
    return gap;
}

/// A small rounded chip of a text.
V2Box *chip(const QString &text, V2TextStyle style, QColor fill, qreal radius,
            std::optional<QColor> border = {})
{
    auto *box = new V2Box;
    box->fill = fill;
    box->radius = radius;
    if (border) {
        box->border = *border;
        box->borderWidth = 1;
    }
    // There is padding at the sides only, so the chip is as high as its text line. A caller that
    // wants a taller chip raises the style's line height, as progEm does.
    box->padding = QMarginsF(5, 0, 5, 0);
    box->setChild(new V2Text(text, style));
    box->fit();
    return box;
}

/// The group head's box: its tint, the 3-pixel bar in the group colour, the divider and the
/// cursor's frame; the content strip fills it.
class HeadBox final : public V2Item {
public:
    HeadBox(QColor bar, QColor ground, bool tinted, QColor divider, bool cursor, V2Strip *content)
        : m_bar(bar), m_ground(ground), m_tinted(tinted), m_divider(divider), m_cursor(cursor),
          m_content(content)
    {
        // Parenting hands the strip to the head, which deletes it as a child item and moves it
        // along.
        content->setParentItem(this);
    }
    void resize(QSizeF size) override
    {
        setSize(size);
        // The bar takes 3 units and each side 7 more: a head 300 wide gives the strip 283, from 10
        // to 293. groupHead adds the same 17 to the strip's natural width, so the two sums must
        // change together.
        m_content->resize({std::max<qreal>(size.width() - 3 - 14, 0), size.height()});
        m_content->setPos(3 + 7, 0);
    }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF box(QPointF(), m_size);
        if (m_tinted) {
            // The alert tint fades into the ground colour over the first 70 percent of the width;
            // the rest is plain ground.
            QLinearGradient g(QPointF(0, 0), QPointF(box.width(), 0));
            g.setColorAt(0, live_map::kHeadAlertTint);
            g.setColorAt(0.7, m_ground);
            g.setColorAt(1, m_ground);
            p->fillRect(box, g);
        } else {
            p->fillRect(box, m_ground);
        }
        // The bar and the divider go over the ground, and the cursor's frame over both, so this
        // order must stay.
        p->fillRect(QRectF(0, 0, 3, box.height()), m_bar);
        p->fillRect(QRectF(0, box.height() - 1, box.width(), 1), m_divider);
        if (m_cursor) {
            p->setPen(QPen(live_map::kCursorFrame, 3));
            p->setBrush(Qt::NoBrush);
            // An inset of half the 3-unit pen keeps the whole frame inside the item.
            p->drawRect(box.adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }
    // Only what this box paints itself counts. The strip is a child item that paints on its own,
    // so its content has no part here.
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        key.add(m_bar);
        key.add(m_ground);
        key.add(m_tinted);
        key.add(m_divider);
        key.add(m_cursor);
        return true;
    }

private:
    QColor m_bar, m_ground;
    bool m_tinted;
    QColor m_divider;
    bool m_cursor;
    V2Strip *m_content;
};

} // namespace lm_rows

namespace live_map {

// For icons that come by name as a pixmap instead of a font glyph. The side is rounded to whole
// pixels, 12.6 to 13, and the wrapper lets the pixmap item sit in strips and boxes like other
// items.
V2Item *material(const QString &name, qreal size, QColor color)
{
    auto *item = new V2Wrap(
        new QGraphicsPixmapItem(KIcons::pixmap(name, int(std::lround(size)), color, 2.0)));
    item->setObjectName(u"lm-material-"_s + name);
    return item;
}

} // namespace live_map

// Turns one list entry into its item. The list's key chooses the kind of row; a key that is none
// of the three named ones is taken as the alerts list.
V2Item *LiveMapView::entry(const LmMetrics &lmm, const QString &key, const LmEntry &entry,
                           int index, bool indent)
{
    // Empty when the cursor is elsewhere; otherwise the cell inside the row. Only company rows
    // tell cells apart, the others just ask whether there is one.
    const std::optional<int> cell = cursorCell(key, index);
    if (const auto *head = std::get_if<LmHead>(&entry))
        return groupHead(lmm, key, *head, cell.has_value());
    if (const auto *row = std::get_if<LmRow>(&entry)) {
        const LmItem &item = row->item;
        // An item without its record gets a default one, so the row builders never meet a null.
        // The record they receive is a temporary that ends with this call, so tap handlers must
        // copy what they need.
        if (key == u"drivers")
            return driverRow(lmm, item.driver ? *item.driver : live_map::Driver{}, cell, indent);
        if (key == u"online")
            return onlineRow(lmm, item.person ? *item.person : live_map::Person{}, cell, indent);
        if (key == u"companies")
            return companyItemRow(lmm, item.kind,
                                  item.figures ? *item.figures : live_map::CompanyFigures{}, cell);
        return alertRow(lmm, item.alert ? *item.alert : live_map::Alert{}, cell);
    }
    // Neither head nor row by now, so the entry must be an LmEmpty; std::get would throw on
    // another alternative.
    return emptyLine(lmm, key, std::get<LmEmpty>(entry).searching);
}

// The row is put together from the avatar, a two-line cell that takes the free width, and an
// optional strip of figures on the right; rowShell then adds the frame, the tap and the accent.
V2Item *LiveMapView::driverRow(const LmMetrics &lmm, const live_map::Driver &driver,
                               std::optional<int> cursor, bool indent)
{
    const LmPalette &pal = c();
    const QString key = driver.key;
    const QColor accent = coColor(driver.company);
    const live_map::Progress &progress = driver.progress;
    const live_map::Duty &duty = driver.duty;
    const QString &dutyState = duty.state;
    const QString &status = driver.status;

    auto *first = new V2Strip;
    // A driver missing from the map of alerts counts as zero and gets no warning sign.
    if (m_records.alertsByDriver.value(key) > 0) {
        auto *warn = new V2Glyph(VaduIcon{0xF071}, 0.82 * lmm.fs(), pal.toneRed);
        warn->setObjectName(u"tlm-driver-alert"_s);
        first->add(warn);
        first->space(5);
    }
    auto *name = new V2Text(driver.name, v2Style(lmm.fs(), 800, pal.ink));
    name->flex = 1;
    name->loose = true;
    first->add(name);
    const QString &code = driver.code;
    // The code appears only while the drivers list has a search text, and only if the driver has
    // one.
    if (!st(u"drivers"_s).norm.isEmpty() && !code.isEmpty()) {
        auto *codeText = new V2Text(code, v2Style(0.72 * lmm.fs(), 700, pal.inkMuted));
        codeText->setObjectName(u"tlm-driver-code"_s);
        first->add(codeText, 5);
    }

    QList<V2Span> second;
    QString statusLine = statusText(driver);
    const QString &at = driver.at;
    if (!at.isEmpty())
        statusLine += u" · "_s + at;
    // The duty state has a say in the status colour only when the driver has a duty and no current
    // position; otherwise the colour follows the status alone.
    const bool noPosition = status == u"nogps" || status == u"offline";
    const QString dutyArg = duty.present && noPosition ? dutyState : QString();
    second.append(V2Span{statusLine, pal.st(status, dutyArg), 800, {}});
    QString tail;
    const live_map::NextStop &next = driver.next;
    // The next stop comes before the duty: the duty's texts are used only when no stop is ahead.
    // Number "4", area "North" and window "10-12" give "4 North · 10-12".
    if (next.present) {
        tail = next.n + u' ' + next.area;
        if (!next.window.isEmpty())
            tail += u" · "_s + next.window;
    } else if (duty.present) {
        QStringList parts;
        // Empty texts are skipped before joining so that no separator stands alone. If both are
        // empty, the tail is empty too and the line ends with the status.
        for (const QString &text : {duty.pieces, duty.detail}) {
            if (!text.isEmpty())
                parts.append(text);
        }
        tail = parts.join(u" · "_s);
    }
    if (!tail.isEmpty())
        second.append(V2Span{u" · "_s + tail, {}, {}, {}});

    auto *right = new V2Strip;
    // This hides only done and total. The late and failed pills below are added regardless, so the
    // strip can hold pills alone.
    if (!driver.hidesProgress()) {
        auto *done =
            new V2Text(QString::number(progress.done), v2Style(lmm.fs(), 900, pal.ink, true));
        done->setObjectName(u"tlm-done"_s);
        right->add(done);
        auto *total = new V2Text(u"/"_s + QString::number(progress.total),
                                 v2Style(0.65 * lmm.fs(), 700, pal.inkMuted, true));
        total->setObjectName(u"tlm-total"_s);
        right->add(total);
    }
    const auto progEm = [&](qint64 count, QColor colour, const QString &tip) {
        V2TextStyle style = v2Style(lmm.fsXs(), 900, Qt::white);
        // The chip has no padding above or below, so the line height gives the pill its height.
        style.lineHeight = 1.45;
        V2Box *pill = lm_rows::chip(QString::number(count), style, colour, 6);
        pill->setToolTip(tip);
        pill->setObjectName(u"tlm-prog-em"_s);
        right->add(pill, 3);
    };
    if (progress.late > 0)
        progEm(progress.late, pal.orange, t(u"k_late"_s));
    if (progress.failed > 0)
        progEm(progress.failed, pal.red, t(u"k_failed"_s));

    auto *strip = new V2Strip;
    strip->add(avatar(driver.initial, driver.name, status, accent, photoKey(driver), lmm.av()));
    V2Item *cell = live_map::two(*this, lmm, first, second);
    cell->flex = 1;
    strip->add(cell, 7);
    // The outer strip takes over the figures only when there are some. An empty strip has no owner
    // yet and must be deleted here, or it would leak.
    if (!right->items().isEmpty())
        strip->add(right, 3);
    else
        delete right;

    live_map::RowShellOptions options;
    // A duty not yet started or cancelled fades the whole row, whatever the driver's status.
    options.opacity = dutyState == u"not_started" || dutyState == u"cancelled" ? 0.78 : 1.0;
    // Rows inside a group are set in by 14 instead of 7. The value is also kept in slot 1, next to
    // the key in slot 0 and the opacity in slot 2.
    options.padL = indent ? 14 : 7;
    const QPointer<LiveMapView> self(this);
    V2Item *row = live_map::rowShell(
        *this, lmm, strip, cursor.has_value(), accent,
        [self, key] {
            if (self)
                self->openDriver(key);
        },
        options);
    row->setObjectName(u"tlm-row-driver"_s);
    row->setData(0, key);
    row->setData(1, options.padL);
    row->setData(2, options.opacity);
    return row;
}

// Ground and ink come as a pair for the person's role, so the text is readable in the dark and the
// light set alike.
V2Item *LiveMapView::roleChip(const live_map::Person &person, qreal size) const
{
    const auto [fill, ink] = live_map::roleColors(person.role, c());
    V2Box *box = lm_rows::chip(roleText(person), v2Style(0.9 * size, 900, ink), fill, 5);
    box->setObjectName(u"tlm-role"_s);
    return box;
}

// A person on the map who is also a known driver gets the driver's own avatar, with the driver's
// status, company colour and photo, so both lists show the same picture. Others are drawn from the
// person's record.
V2Item *LiveMapView::onlineAvatar(const live_map::Person &person, qreal size) const
{
    const QString &driverKey = person.driverKey;
    const auto driver = m_records.drivers.constFind(driverKey);
    // The test for the end has to pass before the iterator is read, and the condition sees to that
    // for the branch below.
    if (person.onMap && !driverKey.isEmpty() && driver != m_records.drivers.constEnd())
        return avatar(driver->initial, driver->name, driver->status, coColor(driver->company),
                      photoKey(*driver), size);
    const QString &company = person.company;
    return avatar(person.initial, person.name, person.status,
                  company.isEmpty() ? live_map::kNoCompany : coColor(company), person.photoKey,
                  size);
}

// Built like the driver row, but the second line is a strip, because the role chip and the map pin
// stand between texts. The right side is a column of app text and outdated mark.
V2Item *LiveMapView::onlineRow(const LmMetrics &lmm, const live_map::Person &person,
                               std::optional<int> cursor, bool indent)
{
    const LmPalette &pal = c();
    const QString &company = person.company;
    const QColor accent = company.isEmpty() ? live_map::kNoCompany : coColor(company);
    const QString &status = person.status;
    const QString &driverKey = person.driverKey;
    const bool knownDriver = !driverKey.isEmpty() && m_records.drivers.contains(driverKey);
    // The shared wording is only for a person who shares a position without being a known driver.
    // It is used just when the person is on the map.
    const QString position = person.shared && !knownDriver ? t(u"shared_pos"_s) : t(u"on_map"_s);

    V2TextStyle nameStyle = v2Style(lmm.fs(), 800, pal.ink);
    nameStyle.lineHeight = 1.15;
    auto *name = new V2Text(person.name, nameStyle);

    auto *second = new V2Strip;
    second->add(roleChip(person, lmm.fsS()));
    // The spans end with a separator because something follows in both branches: the pin with the
    // position, or the words for no position.
    QList<V2Span> spans{{seenText(person), pal.st(status), 800, {}}, {u" · "_s, {}, {}, {}}};
    if (person.onMap) {
        auto *seen = new V2Text(spans, v2Style(lmm.fsS(), 700, pal.inkSoft));
        second->add(seen, 5);
        // The pin is an item of its own, so the line is split around it. The position text after
        // it takes the free width, and its leading space stands in for a gap.
        second->add(new V2Glyph(VaduIcon{0xF3C5}, lmm.fsS(), pal.toneGreen));
        auto *where = new V2Text(u" "_s + position, v2Style(lmm.fsS(), 900, pal.toneGreen));
        where->setObjectName(u"tlm-position"_s);
        where->flex = 1;
        where->loose = true;
        second->add(where);
    } else {
        // Without a position the text stays in one piece and takes the free width itself. Both
        // branches give the name tlm-position to the text that tells the position.
        spans.append(V2Span{t(u"no_pos"_s), {}, {}, {}});
        auto *seen = new V2Text(spans, v2Style(lmm.fsS(), 700, pal.inkSoft));
        seen->setObjectName(u"tlm-position"_s);
        seen->flex = 1;
        seen->loose = true;
        second->add(seen, 5);
    }
    auto *cell = new V2Column;
    cell->add(name);
    cell->add(second);
    cell->flex = 1;

    auto *right = new V2Column;
    right->stretch = false;
    right->alignment = Qt::AlignRight;
    const QString app = appText(person);
    if (!app.isEmpty())
        right->add(new V2Text(app, v2Style(lmm.fsXs(), 800, pal.inkSoft, true)));
    if (person.outdated) {
        const live_map::ChipInks inks = live_map::outdatedInks(pal.dark);
        V2Box *old = lm_rows::chip(t(u"outdated_short"_s), v2Style(lmm.fsXs(), 800, inks.text),
                                   inks.fill, 6, inks.border);
        // The tip names both the version in use and the latest one.
        old->setToolTip(f(u"outdated"_s, live_map::FillValue::named(
                                             {{u"v"_s, person.version}, {u"l"_s, person.latest}})));
        old->setObjectName(u"tlm-outdated"_s);
        right->add(old, 2);
    }

    auto *strip = new V2Strip;
    strip->add(onlineAvatar(person, lmm.av()));
    strip->add(cell, 7);
    // The column gets the width of its widest item and the height of the row before it is added,
    // so right alignment has an edge to work against: items 40 and 28 wide both end at 40.
    if (!right->items().isEmpty()) {
        qreal w = 0;
        for (V2Item *item : right->items())
            w = std::max(w, item->naturalWidth());
        right->resize({w, lmm.row()});
        strip->add(right, 4);
    } else {
        // Never added to a parent, so nothing else would free it.
        delete right;
    }

    live_map::RowShellOptions options;
    // A person seen only recently fades as a row, on top of the veil that the avatar may carry for
    // the same status.
    options.opacity = status == u"recent" ? 0.72 : 1.0;
    options.padL = indent ? 14 : 7;
    const QString key = person.key;
    const QPointer<LiveMapView> self(this);
    V2Item *row = live_map::rowShell(
        *this, lmm, strip, cursor.has_value(), accent,
        [self, key] {
            if (self)
                self->openOnline(key);
        },
        options);
    row->setObjectName(u"tlm-row-online"_s);
    row->setData(0, key);
    row->setData(1, options.padL);
    row->setData(2, options.opacity);
    return row;
}

// The danger flag alone chooses between red and amber, for the icon and the row's tint together;
// the type only chooses the icon.
V2Item *LiveMapView::alertRow(const LmMetrics &lmm, const live_map::Alert &alert,
                              std::optional<int> cursor)
{
    const LmPalette &pal = c();
    const bool danger = alert.danger;
    const QColor ink = danger ? pal.toneRed : pal.toneAmber;
    const QString &type = alert.type;
    V2Item *icon = nullptr;
    if (type == u"no_signal")
        icon = live_map::material(u"signal_cellular_off"_s, lmm.fs(), ink);
    else if (type == u"gps_off")
        icon = live_map::material(u"location_disabled"_s, lmm.fs(), ink);
    else {
        // A type not listed here still gets an icon, the last glyph, so a new kind of alert shows
        // up without a change.
        const char32_t glyph = type == u"stopped"     ? 0xF28B
                               : type == u"late"      ? 0xF017
                               : type == u"failed"    ? 0xF057
                               : type == u"no_driver" ? 0xF506
                               : type == u"hard_stop" ? 0xF5E1
                                                      : 0xF0F3;
        icon = new V2Glyph(VaduIcon{glyph}, lmm.fs(), ink);
    }
    auto *iconBox = new V2Box;
    iconBox->setChild(icon);
    // Icons differ in width. The common minimum, 18 at a text size of 15, lets the texts of
    // neighbouring rows start at the same place.
    iconBox->minSize = {1.2 * lmm.fs(), 0};
    iconBox->fit();
    iconBox->setObjectName(u"tlm-alert-icon"_s);
    iconBox->setData(0, type);

    const QString &text = alert.text;
    const QString &company = alert.company;
    V2Item *content = nullptr;
    // With fewer than two companies on the page a name under each alert would tell nothing new, so
    // the text stands alone. Otherwise the company goes on a second line, and the text's line
    // height is tightened to make room.
    if (m_page.companyCount < 2) {
        auto *line = new V2Text(text, v2Style(lmm.fsS(), 800, pal.ink));
        line->setObjectName(u"tlm-alert-text"_s);
        content = line;
    } else {
        V2TextStyle style = v2Style(lmm.fsS(), 800, pal.ink);
        style.lineHeight = 1.15;
        auto *line = new V2Text(text, style);
        line->setObjectName(u"tlm-alert-text"_s);
        auto *column = new V2Column;
        column->add(line);
        column->add(live_map::coName(companyOf(company), lmm.fsS(), pal.inkSoft));
        content = column;
    }
    content->flex = 1;
    auto *strip = new V2Strip;
    strip->add(iconBox);
    strip->add(content, 5);

    live_map::RowShellOptions options;
    options.gradient = V2Box::Gradient{danger ? live_map::kDangerTint : live_map::kWarnTint,
                                       QColor(Qt::transparent)};
    const QString &driver = alert.driver;
    // The tap goes by the alert's driver and company. The padding keeps its default, as alert rows
    // take no indent, and is stored in slot 1 like in the other rows.
    V2Item *row = live_map::rowShell(*this, lmm, strip, cursor.has_value(), coColor(company),
                                     driverOrCompanyTap(driver, company), options);
    // The tip repeats the whole text, which a narrow row may not have room for.
    row->setToolTip(text);
    row->setObjectName(u"tlm-row-alert"_s);
    row->setData(0, driver);
    row->setData(1, options.padL);
    return row;
}

V2Item *LiveMapView::emptyLine(const LmMetrics &lmm, const QString &key, bool searching)
{
    const LmPalette &pal = c();
    QString text;
    V2Item *icon = nullptr;
    const qreal side = lmm.fsS() + 1;
    // After a search without a hit the line quotes the query as it was typed. Without a search it
    // tells why that list is empty.
    if (searching) {
        text = f(u"no_match"_s, live_map::FillValue::named({{u"q"_s, st(key).query}}));
        icon = live_map::material(u"search_off"_s, side, pal.inkMuted);
    } else {
        // This first glyph is the one for alerts; the last branch sets only the text and relies on
        // it.
        char32_t glyph = 0xF3ED;
        if (key == u"drivers") {
            text = t(u"no_drivers"_s);
            glyph = 0xF7C0;
        } else if (key == u"online") {
            // On another day than today the list cannot be filled, so the text says that instead
            // of claiming nobody is online.
            text = t(m_page.notToday ? u"online_today_only"_s : u"no_online"_s);
            glyph = 0xF3CD;
        } else if (key == u"companies") {
            text = t(u"no_companies"_s);
            glyph = 0xF1AD;
        } else {
            text = t(u"no_alerts"_s);
        }
        icon = new V2Glyph(VaduIcon{glyph}, side, pal.inkMuted);
    }
    auto *line = new V2Strip;
    line->add(icon);
    auto *words = new V2Text(text, v2Style(lmm.fsS(), 700, pal.inkMuted));
    words->setObjectName(u"tlm-empty-text"_s);
    line->add(words, 6);
    auto *box = new V2Box;
    box->setObjectName(u"tlm-empty-"_s + key);
    box->setChild(line);
    box->fit();
    // The width stays as fitted, but the height becomes that of a row.
    box->resize({box->size().width(), lmm.row()});
    return box;
}

// Null means no badge, which is the case without a company, without either flag, or when the
// word's translation is empty; callers must test for it. A company marked both demo and test shows
// demo.
V2Item *LiveMapView::badge(const live_map::CompanyFigures *company, qreal size) const
{
    if (!company)
        return nullptr;
    QString word;
    if (company->demo)
        word = t(u"demo"_s);
    else if (company->test)
        word = t(u"test"_s);
    if (word.isEmpty())
        return nullptr;
    const auto [fill, ink] = live_map::badgeInks(c().dark);
    V2Box *box = lm_rows::chip(word, v2Style(0.62 * size, 900, ink), fill, 5);
    box->setObjectName(u"tlm-badge"_s);
    return box;
}

// Builds the strip from left to right, hands it to a HeadBox and wraps that in a Hover, which
// takes the tap. The item returned is the Hover, so names and data slots go on it and not on the
// box.
V2Item *LiveMapView::groupHead(const LmMetrics &lmm, const QString &key, const LmHead &head,
                               bool cursor)
{
    const LmPalette &pal = c();
    const LmGroup &g = head.group;
    const QColor colour = vaduHex(g.color, live_map::kNoCompany);
    auto *strip = new V2Strip;
    auto *chevron = new V2Glyph(VaduIcon{0xF054}, lmm.fsS(), pal.inkMuted);
    // Items turn around their top left corner by default, which would swing the open chevron out
    // of its place; the origin is moved to its middle first.
    chevron->setTransformOriginPoint(chevron->size().width() / 2, chevron->size().height() / 2);
    if (head.open)
        chevron->setRotation(90);
    chevron->setObjectName(u"tlm-chevron"_s);
    strip->add(chevron);
    strip->add(live_map::coDot(colour, 0.8 * lmm.fsS()), 6);
    auto *name = new V2Text(g.name, v2Style(lmm.fs(), 900, pal.ink));
    name->flex = 1;
    name->loose = true;
    strip->add(name, 6);
    if (V2Item *mark = badge(g.figures.get(), lmm.fs()))
        strip->add(mark, 4);
    strip->add(lm_rows::spring());
    // A named local and not a temporary, so that the reference below stays valid for a group
    // without figures. Such a group reads its counters from this empty record.
    const live_map::CompanyFigures none;
    const live_map::CompanyFigures &counts = g.figures ? *g.figures : none;
    // In the companies list the entries are rows about one company, so their count would say
    // little; the number of drivers is shown instead.
    const qint64 number = key == u"companies" ? counts.count(u"drivers"_s) : head.count;
    auto *count = new V2Text(QString::number(number), v2Style(lmm.fsS(), 800, pal.inkMuted, true));
    count->setObjectName(u"tlm-group-count"_s);
    strip->add(count, 6);
    if (g.alerts >= 1) {
        auto *pillStrip = new V2Strip;
        pillStrip->add(new V2Glyph(VaduIcon{0xF071}, lmm.fsXs(), Qt::white));
        pillStrip->add(
            new V2Text(QString::number(g.alerts), v2Style(lmm.fsXs(), 900, Qt::white, true)), 3);
        auto *pill = new V2Box;
        pill->fill = pal.red;
        pill->radius = 6;
        pill->padding = QMarginsF(5, 1, 5, 1);
        pill->setChild(pillStrip);
        pill->fit();
        pill->setObjectName(u"tlm-alert-pill"_s);
        pill->setData(0, g.alerts);
        pill->setToolTip(f(u"g_alerts"_s, live_map::FillValue::of(qint64(g.alerts))));
        strip->add(pill, 5);
    }
    // Unlike the chips in company rows, these are asked to hide zeros, so a head shows only
    // counters with something in them. The made chip is renamed, since countChip gives them all
    // the same name.
    const auto counter = [&](qint64 value, QColor tone, char32_t glyph, const char *tip,
                             const char *name) {
        if (V2Item *made =
                live_map::countChip(lmm, value, tone, glyph, t(QString::fromLatin1(tip)), true)) {
            made->setObjectName(u"tlm-counter-"_s + QString::fromLatin1(name));
            strip->add(made, 4);
        }
    };
    // The online list adds up its own people, skipping items without a person; a true flag adds 1.
    // One person can count in all three figures.
    if (key == u"online") {
        qint64 online = 0, onMap = 0, outdated = 0;
        for (const LmItem &item : g.items) {
            if (!item.person)
                continue;
            online += item.person->status == u"online";
            onMap += item.person->onMap;
            outdated += item.person->outdated;
        }
        counter(online, pal.toneViolet, 0xF3CD, "k_online", "online");
        counter(onMap, pal.toneGreen, 0xF3C5, "on_map", "on_map");
        counter(outdated, pal.toneOrange, 0xF093, "k_outdated", "outdated");
    } else {
        counter(counts.count(u"on_duty"_s), pal.toneTeal, 0xF46C, "k_on_duty", "on_duty");
        counter(counts.count(u"moving"_s), pal.toneGreen, 0xF0D1, "k_moving", "moving");
        // The companies list leaves these two out of the head; its people row shows them.
        if (key != u"companies") {
            counter(counts.count(u"stopped"_s), pal.toneAmber, 0xF28B, "k_stopped", "stopped");
            counter(counts.count(u"offline"_s), pal.toneSlate, 0xF012, "k_offline", "offline");
        }
        counter(counts.count(u"online"_s), pal.toneViolet, 0xF3CD, "k_online", "online");
    }
    // A single page needs no control, and pager() may still return null.
    if (head.pages > 1) {
        if (V2Item *control = pager(lmm, key, g.key, head.page, head.pages))
            strip->add(control, 5);
    }
    auto *box =
        new lm_rows::HeadBox(colour, pal.panelHead, g.alerts >= 1, pal.rowLine, cursor, strip);
    // The tap may come after the view is gone, and the group belongs to the entry, so the handler
    // holds a guarded pointer and copies of the keys.
    const QPointer<LiveMapView> self(this);
    const QString group = g.key;
    auto *hover = new live_map::Hover(
        pal.hover,
        [self, key, group] {
            if (!self)
                return;
            // hold() comes before the toggle, in the same order as for the buttons in company
            // rows.
            self->hold();
            self->toggleGroup(key, group);
        },
        box);
    live_map::hoverTint(hover, pal.hover);
    hover->setToolTip(t(u"g_toggle"_s));
    hover->setObjectName(u"tlm-head"_s);
    hover->setData(0, group);
    // Slot 0 is the group's key, slot 1 whether it is open, and slot 2 whether it has alerts, the
    // same test that tints the box.
    hover->setData(1, head.open);
    hover->setData(2, g.alerts >= 1);
    // The strip's natural width plus the 17 that HeadBox takes off for bar and margins: a strip of
    // 200 gives a head of 217 and gets its 200 back.
    hover->resize({strip->naturalWidth() + 17, lmm.gh()});
    live_map::keepPicture(hover);
    return hover;
}
