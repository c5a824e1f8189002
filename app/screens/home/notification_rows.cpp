/*
 * Shows notifications as painted rows in a list view, without a widget per row. The model keeps
 * the raw JSON, the decoded record and a cached layout of each row side by side; the layout holds
 * rectangles relative to the row's corner, and painting, hit testing, keyboard focus and
 * accessibility all read those same rectangles. A change must therefore drop the affected layouts
 * before it announces itself, because the view measures the rows again in direct response. The
 * view makes itself as tall as all its rows and leaves scrolling to a surrounding scroll area.
 */
#include "screens/home/notification_rows.h"
#include "core/json_shape.h"
#include "screens/home/home_palette.h"

#include "core/media.h"
#include "core/reader_text.h"
#include "l10n/s.h"
#include "screens/home/home_model.h"
#include "screens/home/home_type.h"
#include "screens/home/home_widgets.h"
#include "ui/image/person_avatar.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/translation/reader_translation.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// These are fixed pixels; only sizes that pass through scaled() follow the text scale.
constexpr int kPad = 12;
constexpr int kTile = 34;
constexpr int kTileIcon = 17;
constexpr int kColumnGap = 10;
constexpr int kChipGap = 6;
constexpr int kAvatar = 20;
constexpr int kToggleIcon = 16;
constexpr qreal kArchivedOpacity = 0.55;

// At a text scale of 1.25 a size of 12 becomes 15.
int scaled(qreal px)
{
    return int(std::lround(px * KKitStyle::textScale()));
}

// Counts at least one line, so an empty text still takes up height. The product is rounded up once
// at the end: three lines of 17.25 give 52, not 54.
int lineHeight(const QFont &font, qsizetype lines)
{
    return int(std::ceil(QFontMetricsF(font).lineSpacing() * qreal(std::max<qsizetype>(1, lines))));
}

// Only the position and width of `at` matter; its height is replaced by that of the wrapped lines.
// Callers read the height back from the part's rect to move on down the row.
NotifPart textPart(const QString &name, const QString &text, qreal px, QFont::Weight weight,
                   QColor ink, int maxLines, QRect at)
{
    NotifPart part;
    part.kind = NotifPart::Text;
    part.name = name;
    part.font = KKitStyle::font(px, weight);
    part.ink = ink;
    part.lines = KHomeText::breakLines(text, part.font, at.width(), maxLines);
    at.setHeight(maxLines == 1 ? lineHeight(part.font, 1)
                               : lineHeight(part.font, part.lines.size()));
    part.rect = at;
    return part;
}

/// The icon `name` in `color`, made once: a fresh icon per paint would be drawn from its
/// source every time (its tinted picture is kept by the icon's identity).
QIcon iconOf(const QString &name, QColor color)
{
    static QHash<QString, QIcon> kept;
    // The key holds the colour with its alpha, so the faded tile icon of a read row and the full
    // one of an unread row are separate entries.
    const QString key = name + QLatin1Char('\x1f') + QString::number(color.rgba(), 16);
    auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    // Emptying the whole cache bounds its size without tracking use. Icons are handed out by
    // value, so a caller's copy survives this.
    if (kept.size() > 512)
        kept.clear();
    // A name the icon set does not have falls back to the bell key "notifications", and that
    // result is kept under the unknown name too.
    const QIcon icon = KIcons::has(name) ? KIcons::of(name, color)
                                         : KIcons::named(QStringLiteral("notifications"), color);
    kept.insert(key, icon);
    return icon;
}

/// The advance of a chip's text, kept per font: the rows of a page repeat a few chip texts
/// (a time, a type, "unread") over and over.
int chipTextWidth(const QString &text, const QFont &font)
{
    static QHash<QString, int> kept;
    // Family, pixel size and weight are part of the key, so a width measured at one text size is
    // not reused at another.
    const QString key = font.family() + QLatin1Char('\x1f') + QString::number(font.pixelSize()) +
                        QLatin1Char('\x1f') + QString::number(font.weight()) + QLatin1Char('\x1f') +
                        text;
    auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    if (kept.size() > 4096)
        kept.clear();
    // Rounded up with one pixel to spare, so a chip of its full width does not cut its last
    // letter. chipPart takes this pixel off again when it tests whether the text fits.
    const int width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
    kept.insert(key, width);
    return width;
}

/// A pill-shaped chip at the origin: an optional avatar or icon and one line of text.
NotifPart chipPart(const QString &name, const QString &text, const QString &icon, QColor fill,
                   QColor ink, int maxWidth, bool avatar = false)
{
    NotifPart part;
    part.kind = NotifPart::Chip;
    part.name = name;
    part.lines = QStringList{text};
    part.font = KKitStyle::font(home_type::kChipPartPx, QFont::DemiBold);
    part.fill = fill;
    part.ink = ink;
    part.icon = icon;
    part.iconPx = icon.isEmpty() ? 0 : scaled(12);
    const int textWidth = std::min(chipTextWidth(text, part.font), 480);
    // The room before the text. At scale 1 a plain chip has 8, one with an icon 8 + 12 + 4 = 24,
    // and the avatar chip 2 + 20 + 4 = 26. paintPart steps through the same numbers, so both must
    // change together.
    const int lead = (avatar ? 2 + kAvatar + 4 : 8) + (part.iconPx > 0 ? part.iconPx + 4 : 0);
    const int width = lead + textWidth + 8;
    const int height =
        2 + std::max({lineHeight(part.font, 1), part.iconPx, avatar ? kAvatar : 0}) + 2;
    // Placed at 0,0 for now; notifLayoutRow moves all chips into rows once their sizes are known.
    part.rect = QRect(0, 0, std::min(width, std::max(1, maxWidth)), height);
    // Cut once here, not on every paint, when the chip is narrower than its text.
    const int room = part.rect.width() - lead - 8;
    if (textWidth - 1 > room)
        part.lines[0] = QFontMetrics(part.font).elidedText(text, Qt::ElideRight, std::max(0, room));
    return part;
}

/// The actor's round photo, its initials (or the person icon) while it loads or without one.
void paintAvatar(QPainter &p, const QRect &r, const QString &photo, const QString &person,
                 KRecordPictures *pictures)
{
    // The disc is drawn first in every case, as the ground for the initials or the icon while no
    // picture is there.
    p.setPen(Qt::NoPen);
    p.setBrush(homepal::kActorAvatar.bg);
    p.drawEllipse(QRectF(r));
    // Without a picture store or a photo address this goes straight to the initials. A null tile
    // does the same, and the store's repaint callback, set by the view, draws the row again later.
    if (pictures && !photo.trimmed().isEmpty()) {
        const QPixmap tile = pictures->tile(KMedia::absolute(photo), true, r.width(),
                                            p.device()->devicePixelRatioF());
        if (!tile.isNull()) {
            p.drawPixmap(r, tile);
            return;
        }
    }
    const QString initials = KMedia::initials(person);
    if (initials.isEmpty()) {
        // For the 20 pixel avatar the icon is 11 wide and starts 4 in from the edge.
        const int side = int(std::lround(r.width() * 0.55));
        p.drawPixmap(QPoint(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2),
                     KIcons::pixmap(QStringLiteral("person"), side, homepal::kActorAvatar.fg,
                                    p.device()->devicePixelRatioF()));
        return;
    }
    QFont f = QApplication::font();
    f.setPixelSize(kInitialsPixelSize(initials, r.width()));
    f.setWeight(QFont::ExtraBold);
    p.setFont(f);
    p.setPen(homepal::kActorAvatar.fg);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, initials);
}

void paintLines(QPainter &p, const NotifPart &part)
{
    p.setFont(part.font);
    p.setPen(part.ink);
    // The step stays fractional, as in lineHeight, so the last line ends inside the rounded-up
    // rect.
    const qreal spacing = QFontMetricsF(part.font).lineSpacing();
    qreal y = part.rect.top();
    for (const QString &line : part.lines) {
        p.drawText(QRectF(part.rect.left(), y, part.rect.width(), spacing),
                   int(Qt::AlignLeft | Qt::AlignVCenter), line);
        y += spacing;
    }
}

// Draws one part in the row's own coordinates; the delegate has already moved the painter to the
// row's corner. Fonts, colours and line breaks come ready from the layout, so little is measured
// here.
void paintPart(QPainter &p, const NotifPart &part, KRecordPictures *pictures)
{
    const QRect &r = part.rect;
    switch (part.kind) {
    case NotifPart::Tile: {
        p.setPen(Qt::NoPen);
        p.setBrush(part.fill);
        p.drawRoundedRect(QRectF(r), 9, 9);
        const QRectF box(r.left() + (r.width() - part.iconPx) / 2.0,
                         r.top() + (r.height() - part.iconPx) / 2.0, part.iconPx, part.iconPx);
        KKitStyle::paintIcon(p, box, iconOf(part.icon, part.ink), part.ink);
        break;
    }
    case NotifPart::Text:
        paintLines(p, part);
        break;
    case NotifPart::Grouped:
        KKitStyle::paintPill(p, QRectF(r), part.fill, Qt::transparent, 0, part.lines.value(0),
                             part.font, part.ink);
        break;
    case NotifPart::Toggle: {
        const qreal ratio = p.device()->devicePixelRatioF();
        p.drawPixmap(QPoint(r.left(), r.top() + (r.height() - kToggleIcon) / 2),
                     KIcons::pixmap(QStringLiteral("translate"), kToggleIcon, part.ink, ratio));
        p.setPen(part.ink);
        p.setFont(part.font);
        // Starts 20 in, after the icon and its gap, which matches the width notifLayoutRow gave
        // the switch. The text is shortened here because that width is capped at the column.
        const QRect text = r.adjusted(kToggleIcon + 4, 0, 0, 0);
        p.drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(part.font).elidedText(part.lines.value(0), Qt::ElideRight, text.width()));
        break;
    }
    case NotifPart::Chip: {
        p.setPen(Qt::NoPen);
        p.setBrush(part.fill);
        p.drawRoundedRect(QRectF(r), 10, 10);
        int x = r.left();
        // The avatar chip is told apart by its name, so "actor" here and in notifLayoutRow must
        // stay the same word.
        if (part.name == u"actor") {
            x += 2;
            paintAvatar(p, QRect(x, r.top() + (r.height() - kAvatar) / 2, kAvatar, kAvatar),
                        part.photo, part.person, pictures);
            x += kAvatar + 4;
        } else {
            x += 8;
        }
        // Icon and text sit at the top of the chip's inner box, as its row lays them out.
        if (part.iconPx > 0) {
            KKitStyle::paintIcon(p, QRectF(x, r.top() + 2, part.iconPx, part.iconPx),
                                 iconOf(part.icon, part.ink), part.ink);
            x += part.iconPx + 4;
        }
        // right() is one less than left plus width, so taking off 7 leaves the 8 pixel margin. For
        // a chip 92 wide at 0 with an icon, x is 24 and the text gets 91 - 7 - 24 = 60.
        const QRect text(x, r.top() + 2, std::max(0, r.right() - 7 - x), lineHeight(part.font, 1));
        p.setFont(part.font);
        p.setPen(part.ink);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   part.lines.value(0));
        break;
    }
    case NotifPart::Chevron:
        KKitStyle::paintIcon(p, QRectF(r), iconOf(part.icon, part.ink), part.ink);
        break;
    }
}

/// The row's card as the house draws a notification: muted when read, a soft blue wash
/// with a shadow when not.
void paintCard(QPainter &p, const QRect &card, bool read)
{
    // The half pixels put the one pixel outline on whole pixels. The bottom gives up one more for
    // the shadow: in a card 80 high the shape ends at 78.5 and the shadow, moved down by 1, at
    // 79.5.
    const QRectF r = QRectF(card).adjusted(0.5, 0.5, -0.5, -1.5);
    QPainterPath shape;
    shape.addRoundedRect(r, 12, 12);
    if (read) {
        p.fillPath(shape, KRole::kSurfaceMuted);
        p.setPen(QPen(kCssColor(KCSS_TEXT_FAINT, 0x38), 1));
    } else {
        // Drawn before the card's own fill, so only the strip below its edge stays visible.
        QPainterPath shadow;
        shadow.addRoundedRect(r.translated(0, 1), 12, 12);
        p.fillPath(shadow, kCssColor(KCSS_TEXT, 0x0D));
        QLinearGradient fill(r.topLeft(), r.topRight());
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, homepal::kUnreadTo);
        p.fillPath(shape, fill);
        p.setPen(QPen(homepal::kUnreadLine, 1));
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

} // namespace

// The pointer goes into this layout's own list and is good only while the layout is kept. Null is
// an ordinary result, as many parts exist only for some records.
const NotifPart *NotifRowLayout::find(QStringView name) const
{
    for (const NotifPart &part : parts) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

// Works from the top down with y as the running bottom edge, and adds parts in reading order. That
// order matters: the parts are painted in it, and the keyboard and accessibility stops follow it.
NotifRowLayout notifLayoutRow(const area::home::NotificationRecord &record, int width,
                              bool showOriginal, const NotifRowLabels &labels)
{
    NotifRowLayout out;
    const bool read = record.read;
    const bool archived = record.archived;
    out.read = read;
    out.archived = archived;

    NotifPart tile;
    tile.kind = NotifPart::Tile;
    tile.name = QStringLiteral("tile");
    tile.rect = QRect(kPad, kPad, kTile, kTile);
    const auto [toneBg, toneFg] = khome::notificationTone(record.tone);
    tile.fill = toneBg;
    tile.ink = toneFg;
    if (read) {
        // Set on the tile alone; the fade of an archived row is applied to the whole painter by
        // the delegate.
        tile.fill.setAlphaF(0.7f);
        tile.ink.setAlphaF(0.7f);
    }
    tile.icon = record.icon;
    tile.iconPx = kTileIcon;
    out.parts.append(tile);

    const int chevron = scaled(18);
    const int left = kPad + kTile + kColumnGap;
    // At width 400 and scale 1 the column starts at 56 and ends at 360, so it is 304 wide. An
    // archived row has no chevron and gains its 28 pixels, which makes 332.
    const int right = width - kPad - (archived ? 0 : chevron + kColumnGap);
    const int column = std::max(1, right - left);
    int y = kPad;

    // The title, with the number of notifications it groups beside it.
    const qint64 grouped = record.grouped;
    NotifPart count;
    if (grouped > 1) {
        count.kind = NotifPart::Grouped;
        count.name = QStringLiteral("grouped");
        count.lines = QStringList{QStringLiteral("x%1").arg(grouped)};
        count.font = KKitStyle::font(home_type::kNotifLayoutRowPx, QFont::DemiBold);
        count.ink = QColor(KRole::kTextSecondary.rgb());
        count.fill = KRole::kBorder;
        // Only the size is final here. The badge must be measured before the title, since it takes
        // its width from it, and is moved beside the title afterwards.
        count.rect =
            QRect(0, y, QFontMetrics(count.font).horizontalAdvance(count.lines[0]) + 20, 24);
    }
    // A badge 38 wide in a column of 304 leaves 304 - 44 = 260 for the title; the badge then
    // starts 266 into the column and ends exactly at its right edge.
    const int titleWidth = std::max(1, column - (grouped > 1 ? count.rect.width() + 6 : 0));
    const NotifPart title =
        textPart(QStringLiteral("title"), record.title.text(showOriginal),
                 home_type::kNotifLayoutRowTitleBoldPx, QFont::Bold,
                 read ? KRole::kTextFaint : KRole::kText, 3, QRect(left, y, titleWidth, 0));
    out.parts.append(title);
    int titleHeight = title.rect.height();
    if (grouped > 1) {
        count.rect.moveLeft(left + titleWidth + 6);
        out.parts.append(count);
        // The badge is 24 high and may be taller than a title of one line, so the taller of the
        // two sets where the body starts.
        titleHeight = std::max(titleHeight, count.rect.height());
    }
    y += titleHeight;

    const QString body = record.body.text(showOriginal).trimmed();
    // A body of blanks alone adds neither a part nor its gap.
    if (!body.isEmpty()) {
        y += 3;
        const NotifPart text = textPart(
            QStringLiteral("body"), body, home_type::kNotifLayoutRowTextNormalPx, QFont::Normal,
            read ? KRole::kTextFaint : KRole::kTextMuted, 4, QRect(left, y, column, 0));
        out.parts.append(text);
        y += text.rect.height();
    }

    // The switch exists only when there is a second text to show, and its wording names the text a
    // press would bring up, not the one on show.
    if (record.hasOriginal()) {
        y += 2;
        NotifPart toggle;
        toggle.kind = NotifPart::Toggle;
        toggle.name = QStringLiteral("toggle");
        toggle.lines = QStringList{S::t(showOriginal ? QStringLiteral("reader_show_translation")
                                                     : QStringLiteral("reader_show_original"))};
        toggle.font = KKitStyle::font(home_type::kNotifLayoutRowDemiBoldPx, QFont::DemiBold);
        toggle.ink = KTheme::kPrimary;
        const QFontMetrics metrics(toggle.font);
        // Two pixels beyond the measured text keep it from being shortened at full width; the
        // height adds 8 to make a larger target for the pointer.
        toggle.rect = QRect(
            left, y,
            std::min(column, kToggleIcon + 4 + metrics.horizontalAdvance(toggle.lines[0]) + 2),
            std::max(kToggleIcon, metrics.height()) + 8);
        out.parts.append(toggle);
        y += toggle.rect.height();
    }

    // The chips: when, who, read when, the type (a filter), unread, archived.
    QList<NotifPart> chips;
    const QColor chipBg = read ? KRole::kBorder : KRole::kSurfaceMuted;
    const QColor chipFg = read ? KRole::kTextMuted : KRole::kTextSecondary;
    chips.append(chipPart(QStringLiteral("time"), record.createdAt, QStringLiteral("schedule"),
                          chipBg, chipFg, column));
    if (const std::optional<area::home::NotificationActor> &actor = record.actor) {
        const QString &name = actor->name;
        NotifPart chip =
            chipPart(QStringLiteral("actor"), actor->label + QStringLiteral(": ") + name, QString(),
                     homepal::kActor.bg, homepal::kActor.fg, column, true);
        chip.photo = actor->photo;
        // Carries the bare name for the initials, as the chip's own line also holds the role
        // label.
        chip.person = name.isEmpty() ? QStringLiteral("?") : name;
        chips.append(chip);
    }
    const QString &readAt = record.readAt;
    // Both conditions are needed: a read time that comes with an unread record is not shown.
    if (read && !readAt.isEmpty())
        chips.append(chipPart(QStringLiteral("read_at"), labels.readAt + QLatin1Char(' ') + readAt,
                              QStringLiteral("done_all"), KRole::kSuccessTint,
                              KRole::kSuccessStrong, column));
    const QString &typeLabel = record.typeLabel;
    // The name "type" makes this chip pressable: pressableParts, hit and accessibleParts all look
    // for it.
    if (!typeLabel.isEmpty())
        chips.append(chipPart(QStringLiteral("type"), typeLabel, QStringLiteral("sell"), chipBg,
                              chipFg, column));
    if (!read)
        chips.append(chipPart(QStringLiteral("unread"), labels.unread, QString(),
                              KRole::kAccentTint, KRole::kAccentStrong, column));
    if (archived)
        chips.append(chipPart(QStringLiteral("archived"), labels.archived,
                              QStringLiteral("inventory_2"), chipBg, chipFg, column));
    y += kChipGap;
    // Gives the chips their final places within the column and adds the height they take. The list
    // is never empty, as the time chip is added for every record.
    y += kFlowRects(chips, QPoint(left, y), column, kChipGap);
    out.parts.append(chips);

    // A short text never makes the row lower than its tile: the least height is 12 + 34 + 12 = 58.
    out.height = std::max(y, kPad + kTile) + kPad;
    if (!archived) {
        NotifPart mark;
        mark.kind = NotifPart::Chevron;
        mark.name = QStringLiteral("chevron");
        const bool web = record.route == u"web";
        mark.icon = web ? QStringLiteral("open_in_new") : QStringLiteral("chevron_right");
        mark.ink = KRole::kTextFaint;
        // Comes last because it is centred in the finished height. At width 400 and scale 1 it
        // starts at 370, 10 beyond the column's end.
        mark.rect = QRect(width - kPad - chevron, (out.height - chevron) / 2, chevron, chevron);
        out.parts.append(mark);
    }
    return out;
}

// Follows the order of the painted row and leaves out blank texts, so no empty pauses are spoken.
// The type is not included; it is offered as a part of its own by accessibleParts.
QString notifSpoken(const area::home::NotificationRecord &record, bool showOriginal,
                    const NotifRowLabels &labels)
{
    QStringList said;
    const auto add = [&said](const QString &text) {
        if (!text.trimmed().isEmpty())
            said << text.trimmed();
    };
    add(record.title.text(showOriginal));
    if (record.grouped > 1)
        add(QStringLiteral("x%1").arg(record.grouped));
    add(record.body.text(showOriginal));
    add(record.createdAt);
    if (record.actor)
        add(record.actor->label + QStringLiteral(": ") + record.actor->name);
    if (record.read && !record.readAt.isEmpty())
        add(labels.readAt + QLatin1Char(' ') + record.readAt);
    if (!record.read)
        add(labels.unread);
    if (record.archived)
        add(labels.archived);
    return said.join(QStringLiteral(", "));
}

// ---- NotifRowsModel

NotifRowsModel::NotifRowsModel(QObject *parent) : QAbstractListModel(parent) {}

// An entry that is no map becomes an empty record instead of being skipped, so a row number means
// the same in the raw rows, the records and the layouts.
area::home::NotificationRecord NotifRowsModel::decode(const kjson::Value &row)
{
    static const kjson::Object kNone;
    return area::home::NotificationRecord::fromJson(row.is_object() ? row.as_object() : kNone);
}

// Replaces all rows. Which rows show their original text is kept by record id in m_original and is
// not touched here, so the choice outlasts a reload.
void NotifRowsModel::setRows(kjson::Array rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_records.clear();
    for (const kjson::Value &row : m_rows)
        m_records.append(decode(row));
    m_layouts.assign(m_rows.size(), std::nullopt);
    endResetModel();
}

void NotifRowsModel::appendRows(const kjson::Array &rows)
{
    // An insertion of no rows has no valid range to announce, so it must stop before
    // beginInsertRows.
    if (rows.empty())
        return;
    const int first = rowCount();
    // The last row is inclusive: ten rows added to twenty are announced as 20 to 29.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (const kjson::Value &row : rows) {
        m_rows.push_back(row);
        m_records.append(decode(row));
    }
    // Growing keeps the layouts already made and adds empty slots, so a further page does not
    // cause the earlier rows to be laid out again.
    m_layouts.resize(m_rows.size());
    endInsertRows();
}

// A row number out of range gives a shared empty record, so callers get a valid reference either
// way. A reference to a real row should not be held across a change of the rows.
const area::home::NotificationRecord &NotifRowsModel::record(int index) const
{
    static const area::home::NotificationRecord kNone;
    return index >= 0 && index < m_records.size() ? m_records.at(index) : kNone;
}

void NotifRowsModel::markRead(int index)
{
    if (index < 0 || index >= rowCount() || !m_rows.at(size_t(index)).is_object())
        return;
    // The raw row is changed as well as the record, because updateTranslations decodes rows from
    // the raw JSON again and would otherwise turn this one back to unread.
    m_rows.at(size_t(index)).as_object()["is_read"] = true;
    m_records[index].read = true;
    // Must come before the signal: the view answers dataChanged by measuring the rows, and would
    // get the old height.
    forget(index);
    Q_EMIT dataChanged(this->index(index), this->index(index));
}

void NotifRowsModel::updateTranslations(const QList<std::pair<QString, kjson::Object>> &updates,
                                        const QStringList &fields)
{
    // Writes into the raw rows first; the records below are then decoded from the result.
    updateReaderTranslationFields(m_rows, updates, fields);
    // Only the rows an update names changed: those are read again.
    QSet<QString> changed;
    for (const auto &update : updates)
        changed.insert(update.first);
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (changed.contains(m_records[i].id))
            m_records[i] = decode(m_rows.at(size_t(i)));
    }
    // Only named rows are decoded again, but all layouts are dropped and one signal covers the
    // whole list.
    invalidateLayouts();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

void NotifRowsModel::setLabels(NotifRowLabels labels)
{
    // Equal labels return early, which spares laying out each row for nothing.
    if (labels.readAt == m_labels.readAt && labels.unread == m_labels.unread &&
        labels.archived == m_labels.archived)
        return;
    m_labels = std::move(labels);
    invalidateLayouts();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

bool NotifRowsModel::showsOriginal(int index) const
{
    return m_original.contains(record(index).id);
}

void NotifRowsModel::toggleOriginal(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    const QString id = record(index).id;
    // remove() tells whether the id was there, so one call both tests and clears the choice;
    // otherwise the id is added.
    if (!m_original.remove(id))
        m_original.insert(id);
    forget(index);
    Q_EMIT dataChanged(this->index(index), this->index(index));
}

// The cache behind every height, hit test and paint. It holds layouts for a single width, so
// callers should all pass the viewport's width; mixing two would discard the cache at each switch.
// The row number must be valid, and the reference lasts only until layouts are dropped or the rows
// change.
const NotifRowLayout &NotifRowsModel::layoutOf(int index, int width) const
{
    if (width != m_width) {
        m_width = width;
        m_layouts.assign(m_rows.size(), std::nullopt);
    }
    std::optional<NotifRowLayout> &kept = m_layouts.at(size_t(index));
    if (!kept) {
        kept = notifLayoutRow(m_records.at(index), width, showsOriginal(index), m_labels);
    }
    return *kept;
}

// The height of the card alone; sizeHint and fitHeight add the gap between rows themselves.
int NotifRowsModel::rowHeight(int index, int width) const
{
    return layoutOf(index, width).height;
}

// Sends no signal: the caller has to announce the change or schedule a new item layout.
void NotifRowsModel::invalidateLayouts()
{
    m_layouts.assign(m_rows.size(), std::nullopt);
}

void NotifRowsModel::forget(int index)
{
    if (index >= 0 && size_t(index) < m_layouts.size())
        m_layouts.at(size_t(index)).reset();
}

int NotifRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a row has no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant NotifRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The display text is the spoken sentence too; the delegate paints from the layout and does
    // not use it.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return notifSpoken(record(index.row()), showsOriginal(index.row()), m_labels);
    return {};
}

// ---- NotifRowsDelegate

NotifRowsDelegate::NotifRowsDelegate(NotifRowsView *view, KRecordPictures *pictures)
    : QStyledItemDelegate(view), m_view(view), m_pictures(pictures)
{
}

void NotifRowsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const QRect r = option.rect;
    const int width = m_view->viewport()->width();
    const NotifRowLayout &layout = m_view->rowsModel()->layoutOf(index.row(), width);
    // The item's rect includes the gap below the row, so the card takes its height from the layout
    // instead.
    const QRect card(0, 0, width, layout.height);
    painter->save();
    // From here on the parts' rects can be used as they are, since they count from the row's
    // corner.
    painter->translate(r.topLeft());
    painter->setRenderHint(QPainter::Antialiasing);
    if (layout.archived)
        painter->setOpacity(kArchivedOpacity);
    paintCard(*painter, card, layout.read);
    const bool hovered = m_view->hoveredRow() == index.row();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -1.5), 12, 12);
    // The wash marks a row that opens on a press, so an archived one gets none. Its switch and
    // type chip still light up below, as they work there too.
    if (hovered && !layout.archived)
        painter->fillPath(shape, kCssColor(KCSS_TEXT, 0x08));
    for (const NotifPart &part : layout.parts) {
        paintPart(*painter, part, m_pictures);
        if (hovered && part.name == m_view->hoveredPart()) {
            QPainterPath over;
            over.addRoundedRect(QRectF(part.rect), 10, 10);
            painter->fillPath(over, kCssColor(KCSS_TEXT, 0x10));
        }
    }
    if ((option.state & QStyle::State_HasFocus) && m_view->hasFocus()) {
        // The focus ring is drawn at full strength even on a faded archived row.
        painter->setOpacity(1);
        painter->setPen(QPen(KTheme::kPrimary, 2));
        painter->setBrush(Qt::NoBrush);
        const NotifPart *focused = layout.find(m_view->focusedPart());
        // If the focused part is not in the layout, the ring goes around the whole card, so the
        // current row is still marked.
        if (focused && !m_view->focusedPart().isEmpty())
            painter->drawRoundedRect(QRectF(focused->rect).adjusted(-1, -1, 1, 1), 10, 10);
        else
            painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -2), 12, 12);
    }
    painter->restore();
}

QSize NotifRowsDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int width = m_view->viewport()->width();
    return {width, m_view->rowsModel()->rowHeight(index.row(), width) + NotifRowsView::kGap};
}

// ---- NotifRowsView

NotifRowsView::NotifRowsView(QWidget *parent)
    : QListView(parent), m_model(new NotifRowsModel(this)), m_pictures(new KRecordPictures(this))
{
    setObjectName(QStringLiteral("notif_rows"));
    setModel(m_model);
    setItemDelegate(new NotifRowsDelegate(this, m_pictures));
    // A picture may belong to several rows, so the whole viewport is painted again when one
    // arrives.
    m_pictures->setRepaint([this](const QString &) { viewport()->update(); });
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view is as tall as its content and never scrolls itself, so a bar would have nothing to
    // move.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setLayoutMode(QListView::SinglePass);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this, [this] {
        // The order matters: layouts hold measured fonts and heights, and the two calls after this
        // one would otherwise read those of the old scale.
        m_model->invalidateLayouts();
        scheduleDelayedItemsLayout();
        fitHeight();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &NotifRowsView::fitHeight);
    // Row numbers held from before a reset may mean other rows, so hover, press and focus are let
    // go. Added rows come at the end and shift none, which is why an insertion only needs a new
    // height.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_hoverRow = -1;
        m_hoverPart.clear();
        m_pressRow = -1;
        m_focusPart.clear();
        fitHeight();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        // A row's height may have changed (read, a translation, the other text).
        scheduleDelayedItemsLayout();
        fitHeight();
    });
}

// Searches from the top and returns the first match, or -1 when no row has the id.
int NotifRowsView::rowOf(const QString &id) const
{
    for (int row = 0, n = m_model->rowCount(); row < n; ++row) {
        if (m_model->record(row).id == id)
            return row;
    }
    return -1;
}

QRect NotifRowsView::rowRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    // The item's own rect includes the gap below it; the rect returned is cut to the card, so a
    // point in the gap is outside it.
    const QRect rect = visualRect(m_model->index(row));
    if (!rect.isValid())
        return {};
    const int width = viewport()->width();
    return {rect.topLeft(), QSize(width, m_model->rowHeight(row, width))};
}

QRect NotifRowsView::partRect(int row, QStringView name) const
{
    const QRect rect = rowRect(row);
    if (!rect.isValid())
        return {};
    // Turns the part's rect from row into viewport coordinates; a part this row does not have
    // gives an empty rect.
    const NotifPart *part = m_model->layoutOf(row, viewport()->width()).find(name);
    return part ? part->rect.translated(rect.topLeft()) : QRect();
}

QStringList NotifRowsView::pressableParts(int row) const
{
    QStringList names;
    if (row < 0 || row >= m_model->rowCount())
        return names;
    const int width = viewport()->width();
    for (const NotifPart &part : m_model->layoutOf(row, width).parts) {
        if (part.name == u"toggle" || part.name == u"type")
            names << part.name;
    }
    return names;
}

// The single way in for mouse, keyboard and accessibility. An empty name stands for the row
// itself. The switch and the type chip also act on an archived row; only opening is refused there.
void NotifRowsView::press(int row, const QString &name)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (name == u"toggle") {
        m_model->toggleOriginal(row);
        return;
    }
    if (name == u"type") {
        Q_EMIT typeChosen(m_model->record(row).type);
        return;
    }
    if (!m_model->record(row).archived)
        Q_EMIT opened(row);
}

// Lays out every row at the current width, which later paints take from the cache. Each row adds a
// gap and the last one is taken off again; with no rows the sum would fall below zero, hence the
// floor of 0.
void NotifRowsView::fitHeight()
{
    const int width = viewport()->width();
    int total = 0;
    for (int row = 0, n = m_model->rowCount(); row < n; ++row)
        total += m_model->rowHeight(row, width) + kGap;
    setFixedHeight(std::max(0, total - kGap));
    m_fittedWidth = width;
}

// Uses the same names in the same order as pressableParts, because accessiblePress turns the index
// of a part from this list into a name from that one.
QList<KPaintedRowsAccess::Part> NotifRowsView::accessibleParts(int row) const
{
    QList<Part> parts;
    const QRect rect = rowRect(row);
    if (!rect.isValid())
        return parts;
    for (const NotifPart &part : m_model->layoutOf(row, viewport()->width()).parts) {
        if (part.name != u"toggle" && part.name != u"type")
            continue;
        Part shown;
        shown.name = part.lines.value(0);
        shown.rect = part.rect.translated(rect.topLeft());
        parts.append(shown);
    }
    return parts;
}

bool NotifRowsView::accessibleRowPressable(int row) const
{
    return row >= 0 && row < m_model->rowCount() && !m_model->record(row).archived;
}

void NotifRowsView::accessiblePress(int row, int part)
{
    // A negative part means the row as a whole.
    if (part < 0) {
        press(row, {});
        return;
    }
    press(row, pressableParts(row).value(part));
}

// Gives the row and the pressable part under a point. A spot on any other part, such as the title,
// gives the row with an empty name, so a press there opens it.
std::pair<int, QString> NotifRowsView::hit(const QPoint &at) const
{
    const QModelIndex index = indexAt(at);
    if (!index.isValid())
        return {-1, {}};
    const QRect rect = rowRect(index.row());
    if (!rect.contains(at))
        return {-1, {}}; // the gap under a row belongs to no row
    for (const NotifPart &part : m_model->layoutOf(index.row(), viewport()->width()).parts) {
        if ((part.name == u"toggle" || part.name == u"type") &&
            part.rect.translated(rect.topLeft()).contains(at))
            return {index.row(), part.name};
    }
    return {index.row(), {}};
}

void NotifRowsView::setHover(int row, const QString &part)
{
    // An archived row shows the hand only over its switch or type chip.
    const bool pressable = row >= 0 && (!part.isEmpty() || accessibleRowPressable(row));
    viewport()->setCursor(pressable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (row == m_hoverRow && part == m_hoverPart)
        return;
    // Taken before the fields change, so the row losing the highlight is repainted along with the
    // one gaining it. Row -1 gives an empty rect, which updates nothing.
    const QRect before = rowRect(m_hoverRow);
    m_hoverRow = row;
    m_hoverPart = part;
    viewport()->update(before);
    viewport()->update(rowRect(row));
}

void NotifRowsView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Remembers where the press began; the action waits for the release.
        std::tie(m_pressRow, m_pressPart) = hit(event->position().toPoint());
        // Using the mouse takes the focus ring back from a part to the row.
        m_focusPart.clear();
    }
    QListView::mousePressEvent(event);
}

void NotifRowsView::mouseMoveEvent(QMouseEvent *event)
{
    const auto [row, part] = hit(event->position().toPoint());
    setHover(row, part);
    QListView::mouseMoveEvent(event);
}

void NotifRowsView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const auto [row, part] = hit(event->position().toPoint());
    // Both ends of the click must agree: pressing the type chip and letting go on the title of the
    // same row does nothing.
    const bool same = row >= 0 && row == m_pressRow && part == m_pressPart;
    // Cleared before press(), whose signals may change the rows; the row and part passed on are
    // local copies.
    m_pressRow = -1;
    if (same)
        press(row, part);
}

bool NotifRowsView::viewportEvent(QEvent *event)
{
    // No move event arrives once the pointer is outside, so the highlight has to be removed here.
    if (event->type() == QEvent::Leave)
        setHover(-1, {});
    return QListView::viewportEvent(event);
}

void NotifRowsView::keyPressEvent(QKeyEvent *event)
{
    // Without a current row the keys handled here fall through to the base class, as do all
    // others.
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (row >= 0) {
            // An empty focus part opens the row; otherwise the switch or chip is pressed.
            press(row, m_focusPart);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_Left:
        if (row >= 0) {
            // The row, then its switch and chip, in reading order.
            const QStringList stops = QStringList{QString()} + pressableParts(row);
            // With the stops "", "toggle" and "type", Right on the switch goes from 1 to 2 and
            // Right again stays at 2. A focus part the row does not have is not found and counts
            // as 0, the row itself.
            const qsizetype at = std::max<qsizetype>(0, stops.indexOf(m_focusPart));
            const qsizetype next = event->key() == Qt::Key_Right
                                       ? std::min(at + 1, stops.size() - 1)
                                       : std::max<qsizetype>(at - 1, 0);
            m_focusPart = stops.at(next);
            viewport()->update(rowRect(row));
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void NotifRowsView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    // The focused part belonged to the row just left, so the new row starts with the ring around
    // its card.
    m_focusPart.clear();
    viewport()->update(rowRect(previous.row()));
    viewport()->update(rowRect(current.row()));
    revealCurrent();
}

void NotifRowsView::revealCurrent()
{
    const QRect rect = rowRect(currentIndex().row());
    if (!rect.isValid())
        return;
    // Looks upward for the nearest scroll area whose content holds this view and moves only that
    // one.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(up);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        const QPoint centre = viewport()->mapTo(area->widget(), rect.center());
        // The centre with half the row's size as margin asks for the whole row: for one 80 high
        // that is 40 each way, plus the gap.
        area->ensureVisible(centre.x(), centre.y(), rect.width() / 2, rect.height() / 2 + kGap);
        return;
    }
}

void NotifRowsView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Heights depend only on the width. A change of height alone, such as the one fitHeight itself
    // causes, needs no new layout.
    if (viewport()->width() != m_fittedWidth) {
        scheduleDelayedItemsLayout();
        fitHeight();
    }
}

// An ignored wheel event passes on to the parent widget, which lets the surrounding area scroll
// while the pointer is over the rows.
void NotifRowsView::wheelEvent(QWheelEvent *event)
{
    // The page scrolls, not the rows.
    event->ignore();
}
