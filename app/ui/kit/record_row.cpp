/*
 * Measures and paints a record row, and loads the pictures for its leading tile. Measuring and
 * painting split a row with the same column, line-breaking and chip helpers, so the height given
 * for a width is the one the painting fills. The picture loader works from the paint side: asking
 * for a tile returns the cached pixmap, or queues a load and returns null. A finished load stores
 * its tile and triggers a repaint, which asks again and finds it. Queue, running count, failures
 * and cache share one key per address, shape, side and pixel ratio.
 */
#include "ui/kit/record_row.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/theme.h"

#include "core/error_hook.h"
#include "core/media.h"
#include "ui/kit/kit_type.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QWidget>

#include <cmath>

namespace {

constexpr int kPadH = 12;
constexpr int kPadV = 10;
constexpr int kStripe = 3;
constexpr int kLeading = 36;
constexpr int kLeadingGap = 10;
constexpr int kTrailingGap = 8;
constexpr int kChevron = 16;
constexpr int kSubtitleGap = 2;
constexpr int kChipsGap = 6;
constexpr int kChipSpacing = 6;
constexpr int kButton = 32;
constexpr int kButtonIcon = 20;
constexpr int kTileRadius = 8;

// A picture address counts before the picture has arrived, so the tile's place is reserved and the
// text does not shift when it loads.
bool hasLeading(const KRecordRowData &row)
{
    return row.leadingAlways || !row.leadingIcon.isNull() || !row.leadingImage.isEmpty() ||
           !row.leadingText.isEmpty();
}

int sideOf(const KRecordRowData &row)
{
    return row.leadingSide > 0 ? row.leadingSide : kLeading;
}

QFont titleFont()
{
    return KKitStyle::font(kit_type::kTitleFontPx, QFont::DemiBold);
}
QFont subtitleFont()
{
    return KKitStyle::font(kit_type::kSubtitleFontPx);
}
QFont trailingFont()
{
    return KKitStyle::font(kit_type::kTrailingFontPx, QFont::DemiBold);
}

// Swaps each break character one for one, so the text keeps its length.
QString oneParagraph(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return out;
}

// Horizontal split of a row: `textLeft` counts from the row's left edge, and `trailingWidth` is 0
// when both trailing texts are empty.
struct Columns {
    int textLeft;
    int textWidth;
    int trailingWidth;
};

// Takes the fixed parts off both sides and leaves the rest to the text. A tappable row 360 wide
// with a default tile gets left = 12 + 36 + 10 = 58 and right = 12 + 16 + 8 = 36, so 266 pixels of
// text. paint() walks the right-hand parts with the same widths, so a part added here has to be
// added there too.
Columns columnsOf(const KRecordRowData &row, int width)
{
    int left = kPadH + (row.stripe ? kStripe : 0);
    if (hasLeading(row))
        left += sideOf(row) + kLeadingGap;
    int right = kPadH;
    if (row.tappable)
        right += kChevron + kTrailingGap;
    if (!row.trailingButton.isNull())
        right += kButton + kTrailingGap;
    if (!row.trailingIcon.isNull())
        right += kButtonIcon + kTrailingGap;
    int trailing = 0;
    if (!row.trailing.isEmpty() || !row.trailingSecond.isEmpty()) {
        // Rounded up, with a pixel of room: a width rounded down elides a text that fits
        // exactly ("8h" drawn as "…").
        const qreal first = QFontMetricsF(trailingFont()).horizontalAdvance(row.trailing);
        const qreal second = QFontMetricsF(subtitleFont()).horizontalAdvance(row.trailingSecond);
        // Both trailing texts share one column as wide as the longer of them, capped at a third of
        // the row so that a long one cannot squeeze out the title: at 360 pixels the cap is 120.
        trailing = qMin(int(std::ceil(qMax(first, second))) + 1, width / 3);
        right += trailing + kTrailingGap;
    }
    // At least one pixel is kept, so the line breaking gets a positive width even in a very narrow
    // row.
    return {left, qMax(1, width - left - right), trailing};
}

// Chip rectangles relative to the chips' top-left corner; returns the total height.
int layoutChips(const QList<KMetaChipData> &chips, int width, QList<QRect> *out)
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const KMetaChipData &chip : chips) {
        const QSize s = KMetaChipPaint::size(chip, width);
        // The `x > 0` test lets a chip that fills the width stay on the row it starts instead of
        // leaving an empty row above it. With width 100 and chips 40, 50 and 30 wide, all 20 high,
        // the first two sit at x 0 and 46; the third would start at 102, so it wraps to y = 26 and
        // the total is 46.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += rowHeight + kChipSpacing;
            rowHeight = 0;
        }
        // height() passes null because it needs the total alone; paint() passes a list and gets
        // one rectangle per chip, in chip order.
        if (out)
            out->append(QRect(QPoint(x, y), s));
        x += s.width() + kChipSpacing;
        rowHeight = qMax(rowHeight, s.height());
    }
    return chips.isEmpty() ? 0 : y + rowHeight;
}

} // namespace

namespace KRecordRowPaint {

// Fills lines paragraph by paragraph until `maxLines` is reached. A paragraph that fits is taken
// whole; a longer one is wrapped by QTextLayout, and what remains for the last allowed line is
// elided.
QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    // Line breaks of the text are kept: each paragraph starts a line of its own.
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &c : normalised) {
        if (c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char('\n');
    }
    QStringList paragraphs;
    for (const QString &part : normalised.split(QLatin1Char('\n'))) {
        const QString flat = oneParagraph(part).trimmed();
        // Blank paragraphs are dropped, so "A\n\nB" takes two lines and not three.
        if (!flat.isEmpty())
            paragraphs.append(flat);
    }
    const QFontMetrics fm(font);
    QStringList lines;
    for (qsizetype i = 0; i < paragraphs.size() && lines.size() < maxLines; ++i) {
        const QString &flat = paragraphs.at(i);
        const bool lastParagraph = i == paragraphs.size() - 1;
        if (KKitStyle::advance(font, flat) <= width) {
            lines.append(flat);
            // The last line is full but more paragraphs follow, so a mark is added even though
            // this one fits: "A\nB\nC" in two lines gives "A" and "B …".
            if (lines.size() == maxLines && !lastParagraph)
                lines.last() = fm.elidedText(flat + QStringLiteral(" …"), Qt::ElideRight, width);
            continue;
        }
        QTextLayout layout(flat, font);
        layout.beginLayout();
        int consumed = 0;
        // Wrapping stops one line short, since the last line must hold the whole remainder for
        // eliding. With `maxLines` 1 the loop does not run and the full paragraph is elided.
        while (lines.size() < maxLines - 1) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            lines.append(flat.mid(line.textStart(), line.textLength()).trimmed());
            consumed = line.textStart() + line.textLength();
        }
        layout.endLayout();
        // `consumed` equals the length when wrapping used up the paragraph; the next paragraph
        // then gets the free line.
        if (consumed < flat.size() && lines.size() < maxLines)
            lines.append(fm.elidedText(flat.mid(consumed).trimmed(), Qt::ElideRight, width));
    }
    return lines;
}

// Mirrors the vertical steps of paint(): same fonts, gaps, line limits and text width. A change to
// one must be made in the other, or rows are clipped or leave a gap. The parts beside the text
// only raise the minimum, so a 36-pixel tile next to one lower title line gives 36 + 20 = 56.
int height(const KRecordRowData &row, int width)
{
    const Columns c = columnsOf(row, width);
    int h = int(elidedLines(row.title, titleFont(), c.textWidth, 2).size()) *
            QFontMetrics(titleFont()).height();
    if (!row.subtitle.trimmed().isEmpty()) {
        h += kSubtitleGap +
             int(elidedLines(row.subtitle, subtitleFont(), c.textWidth, qMax(1, row.subtitleLines))
                     .size()) *
                 QFontMetrics(subtitleFont()).height();
    }
    if (!row.chips.isEmpty())
        h += kChipsGap + layoutChips(row.chips, c.textWidth, nullptr);
    if (hasLeading(row))
        h = qMax(h, sideOf(row));
    if (!row.trailingButton.isNull())
        h = qMax(h, kButton);
    if (!row.trailingIcon.isNull())
        h = qMax(h, kButtonIcon);
    // The second trailing text is painted one title line below the top, so the row needs room for
    // both lines even when the title takes one.
    if (!row.trailingSecond.isEmpty())
        h = qMax(h, QFontMetrics(titleFont()).height() + QFontMetrics(subtitleFont()).height());
    return h + 2 * kPadV;
}

void paint(QPainter &p, const QRect &r, const KRecordRowData &row, const KRecordRowState &state)
{
    // Pen, brush, font and render hints change below; saving them keeps one row's settings from
    // reaching what the caller paints next.
    p.save();
    p.fillRect(r, KTheme::kSurface);
    // The tint goes over the surface and under the stripe, which keeps its own colour. A press
    // wins over a hover.
    if (row.tappable && (state.hovered || state.pressed))
        p.fillRect(r, KKitStyle::withAlpha(KTheme::kInk, state.pressed ? 0.06 : 0.03));
    if (row.stripe)
        p.fillRect(QRect(r.left(), r.top(), kStripe, r.height()), *row.stripe);
    const Columns c = columnsOf(row, r.width());
    const int top = r.top() + kPadV;
    p.setRenderHint(QPainter::Antialiasing);
    if (hasLeading(row)) {
        const int side = sideOf(row);
        const QRectF box(r.left() + kPadH + (row.stripe ? kStripe : 0), top, side, side);
        // An icon tile stays a rounded square even when `leadingRound` is set.
        const bool round = row.leadingRound && row.leadingIcon.isNull();
        const bool picture = !state.picture.isNull();
        // An arrived picture needs no tinted ground; an explicit ground is still painted behind
        // it.
        if (!picture || row.leadingGround) {
            p.setPen(Qt::NoPen);
            p.setBrush(row.leadingGround ? *row.leadingGround
                                         : KKitStyle::withAlpha(row.leadingColor, 0.12));
            if (round)
                p.drawEllipse(box);
            else
                p.drawRoundedRect(box, kTileRadius, kTileRadius);
        }
        if (picture) {
            p.drawPixmap(box.topLeft(), state.picture);
        } else if (!row.leadingIcon.isNull()) {
            // The inset grows with the tile: 8 pixels at side 36 leaves a 20-pixel icon, 16 at
            // side 72 leaves 40.
            const qreal inset = side * 8.0 / kLeading;
            KKitStyle::paintIcon(p, box.adjusted(inset, inset, -inset, -inset), row.leadingIcon,
                                 row.leadingColor);
        } else if (!row.leadingText.isEmpty()) {
            p.setFont(KKitStyle::font(side * 0.42, QFont::ExtraBold));
            p.setPen(row.leadingColor);
            p.drawText(box, Qt::AlignCenter, row.leadingText);
        }
    }
    const int x = r.left() + c.textLeft;
    int y = top;
    const QFontMetrics tfm(titleFont());
    p.setFont(titleFont());
    p.setPen(KTheme::kInk);
    for (const QString &line : elidedLines(row.title, titleFont(), c.textWidth, 2)) {
        p.drawText(QRect(x, y, c.textWidth, tfm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += tfm.height();
    }
    if (!row.subtitle.trimmed().isEmpty()) {
        y += kSubtitleGap;
        const QFontMetrics sfm(subtitleFont());
        p.setFont(subtitleFont());
        p.setPen(KTheme::kHint);
        for (const QString &line :
             elidedLines(row.subtitle, subtitleFont(), c.textWidth, qMax(1, row.subtitleLines))) {
            p.drawText(QRect(x, y, c.textWidth, sfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       line);
            y += sfm.height();
        }
    }
    if (!row.chips.isEmpty()) {
        y += kChipsGap;
        QList<QRect> rects;
        layoutChips(row.chips, c.textWidth, &rects);
        for (qsizetype i = 0; i < rects.size(); ++i)
            KMetaChipPaint::paint(p, rects.at(i).translated(x, y), row.chips.at(i));
    }
    // QRect::right() is the last pixel inside, so 1 is added to get the edge. `right` then moves
    // left past the chevron, button and icon, in the order trailingButtonRect() also relies on.
    int right = r.right() + 1 - kPadH;
    if (row.tappable) {
        KKitStyle::paintChevron(p, QRectF(right - kChevron, top + 2, kChevron, kChevron),
                                Qt::RightArrow, KTheme::kOutline);
        right -= kChevron + kTrailingGap;
    }
    if (!row.trailingButton.isNull()) {
        const QRect button = trailingButtonRect(r, row);
        if (state.trailingHovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(KKitStyle::withAlpha(KTheme::kInk, 0.06));
            p.drawEllipse(button);
        }
        const int inset = (kButton - kButtonIcon) / 2;
        KKitStyle::paintIcon(p, QRectF(button).adjusted(inset, inset, -inset, -inset),
                             row.trailingButton, KTheme::kHint);
        right -= kButton + kTrailingGap;
    }
    if (!row.trailingIcon.isNull()) {
        row.trailingIcon.paint(&p, QRect(right - kButtonIcon, top, kButtonIcon, kButtonIcon));
        right -= kButtonIcon + kTrailingGap;
    }
    if (!row.trailing.isEmpty()) {
        const QFontMetrics fm(trailingFont());
        p.setFont(trailingFont());
        p.setPen(row.trailingColor.value_or(KTheme::kHint));
        // The box is as high as a title line, which centres this text on the title's first line.
        p.drawText(QRect(right - c.trailingWidth, top, c.trailingWidth, tfm.height()),
                   Qt::AlignRight | Qt::AlignVCenter,
                   fm.elidedText(row.trailing, Qt::ElideRight, c.trailingWidth));
    }
    if (!row.trailingSecond.isEmpty()) {
        const QFontMetrics sfm(subtitleFont());
        p.setFont(subtitleFont());
        p.setPen(KTheme::kHint);
        p.drawText(
            QRect(right - c.trailingWidth, top + tfm.height(), c.trailingWidth, sfm.height()),
            Qt::AlignRight | Qt::AlignVCenter,
            sfm.elidedText(row.trailingSecond, Qt::ElideRight, c.trailingWidth));
    }
    if (row.tappable && state.focused) {
        p.setPen(QPen(KKitStyle::withAlpha(KTheme::kPrimary, 0.8), 2));
        p.setBrush(Qt::NoBrush);
        // Half of the 2-pixel pen falls on each side of the path; moving it in by 1 keeps the
        // focus frame inside the row.
        p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }
    p.restore();
}

// The button is centred in the row's height, unlike the chevron and icon, which stay near the top.
// For a tappable row of 360 × 56 at the origin, right = 348 - 24 = 324, giving a 32-pixel square
// at (292, 12).
QRect trailingButtonRect(const QRect &r, const KRecordRowData &row)
{
    if (row.trailingButton.isNull())
        return {};
    int right = r.right() + 1 - kPadH;
    if (row.tappable)
        right -= kChevron + kTrailingGap;
    return QRect(right - kButton, r.top() + (r.height() - kButton) / 2, kButton, kButton);
}

int leadingSide()
{
    return kLeading;
}

int leadingSide(const KRecordRowData &row)
{
    return sideOf(row);
}

} // namespace KRecordRowPaint

// ---- KRecordPictures

namespace {

/// Tiles kept ready to paint, by bytes (about 1,600 tiles of 72 × 72 pixels).
constexpr int kTileCacheKiB = 32 * 1024;

/// `image` cut to a tile of `logical` × ratio device pixels: centred cover crop, rounded or
/// round.
QPixmap makeTile(const QImage &image, bool round, int logical, qreal ratio)
{
    // The tile is painted in device pixels: side 36 at ratio 2 gives 72, with the corner radius
    // scaled to 16.
    const int side = qMax(1, qRound(logical * ratio));
    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    if (round)
        clip.addEllipse(QRectF(0, 0, side, side));
    else
        clip.addRoundedRect(QRectF(0, 0, side, side), kTileRadius * ratio, kTileRadius * ratio);
    p.setClipPath(clip);
    // Cover: the picture fills the tile, its middle kept.
    const qreal scale = qMax(qreal(side) / image.width(), qreal(side) / image.height());
    const QSizeF source(side / scale, side / scale);
    const QRectF sourceRect(
        QPointF((image.width() - source.width()) / 2, (image.height() - source.height()) / 2),
        source);
    p.drawImage(QRectF(0, 0, side, side), image, sourceRect);
    p.end();
    QPixmap pm = QPixmap::fromImage(std::move(tile));
    // Set after painting, so the pixmap then draws at its logical size, 36 for the 72 pixels
    // above.
    pm.setDevicePixelRatio(ratio);
    return pm;
}

/// Kept out of the coroutine: an optional held across a suspension point is mishandled by the
/// compiler in use.
bool providerFor(const QString &address, const KMediaHeaders &headers, qreal side, qreal ratio,
                 KCachedImage *provider)
{
    auto made = KMedia::provider(address, headers, ratio, side);
    if (!made)
        return false;
    *provider = *made;
    return true;
}

} // namespace

// The target is also the QObject parent, so this object is deleted with it at the latest.
KRecordPictures::KRecordPictures(QWidget *target) : QObject(target), m_target(target)
{
    m_tiles.setMaxCost(kTileCacheKiB);
}

// Everything that changes the tile's pixels is in the key: ratio 2, side 36 and a round shape give
// "2/36o" followed by the address. A failure is therefore recorded per size and shape as well.
QString KRecordPictures::keyOf(const QString &address, bool round, int side, qreal ratio)
{
    return QString::number(ratio) + QLatin1Char('/') + QString::number(side) +
           (round ? QLatin1Char('o') : QLatin1Char('s')) + address;
}

QPixmap KRecordPictures::tile(const KRecordRowData &row, qreal devicePixelRatio)
{
    return tile(row.leadingImage, row.leadingRound, sideOf(row), devicePixelRatio);
}

// Called while painting, so it returns at once. A tile pushed out of the cache is in neither set,
// and the next ask loads it again.
QPixmap KRecordPictures::tile(const QString &address, bool round, int side, qreal devicePixelRatio)
{
    if (address.isEmpty())
        return {};
    const QString key = keyOf(address, round, side, devicePixelRatio);
    if (const QPixmap *ready = m_tiles.object(key))
        return *ready;
    if (!m_loading.contains(key) && !m_failed.contains(key)) {
        m_loading.insert(key);
        m_waiting.push_back(Request{key, address, round, side, devicePixelRatio});
        if (m_waiting.size() > size_t(kMaxWaiting)) {
            // The oldest request gives way to the new one. Its key must leave `m_loading` too, or
            // later asks would take it for queued and the picture would not load.
            m_loading.remove(m_waiting.front().key);
            m_waiting.pop_front();
        }
        pump();
    }
    return {};
}

// Reads without starting a load. The cache is checked first, so a tile placed by insert() reads as
// Ready even if its key failed before.
KRecordPictures::State KRecordPictures::state(const QString &address, bool round, int side,
                                              qreal devicePixelRatio) const
{
    if (address.isEmpty())
        return State::None;
    const QString key = keyOf(address, round, side, devicePixelRatio);
    if (m_tiles.contains(key))
        return State::Ready;
    return m_failed.contains(key) ? State::Failed : State::Loading;
}

void KRecordPictures::setHeaders(std::function<KMediaHeaders(const QString &address)> headers)
{
    m_headers = std::move(headers);
}

void KRecordPictures::setRepaint(std::function<void(const QString &address)> repaint)
{
    m_repaint = std::move(repaint);
}

// Starts waiting requests, newest first, while slots are free. The request is taken off the queue
// and counted before load() runs, because load() can finish at once, lower the count and call back
// in here.
void KRecordPictures::pump()
{
    while (m_running < kMaxLoading && !m_waiting.empty()) {
        Request next = std::move(m_waiting.back());
        m_waiting.pop_back();
        ++m_running;
        m_peak = qMax(m_peak, m_running);
        load(std::move(next));
    }
}

void KRecordPictures::insert(const QString &address, bool round, qreal devicePixelRatio,
                             const QImage &image, int side)
{
    const int logical = side > 0 ? side : kLeading;
    QPixmap *tile = new QPixmap(makeTile(image, round, logical, devicePixelRatio));
    // Cost in KiB at four bytes a pixel: 72 × 72 gives 20. The minimum of 1 keeps tiny tiles from
    // counting as free.
    const int cost = qMax(1, int(tile->width() * tile->height() * 4 / 1024));
    // QCache owns the tile from here and may delete it during the call, so the pointer must not be
    // used afterwards.
    m_tiles.insert(keyOf(address, round, logical, devicePixelRatio), tile, cost);
}

// Takes the request by value so that it lives in the coroutine's frame across the wait. Each
// outcome, including an exception from the headers hook, ends in the same bookkeeping below, which
// frees the slot.
QCoro::Task<void> KRecordPictures::load(Request request)
{
    QPointer guard(this);
    QImage image;
    try {
        const KMediaHeaders headers = m_headers ? m_headers(request.address) : KMediaHeaders();
        KCachedImage provider;
        // With no provider the image stays null and counts as a failure, like a load that throws.
        if (providerFor(request.address, headers, request.side * m_decodeScale, request.ratio,
                        &provider))
            image = co_await provider.load();
    } catch (const KImageError &) {
    } catch (...) {
        KErrorHook::report(QStringLiteral("KRecordPictures"), std::current_exception());
    }
    // The owner may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!guard)
        co_return;
    --m_running;
    m_loading.remove(request.key);
    if (image.isNull()) {
        m_failed.insert(request.key);
    } else {
        m_lastDecoded = image.size();
        // Stored before the repaint hook runs, so the paint it causes finds the tile.
        insert(request.address, request.round, request.ratio, image, request.side);
        if (m_repaint)
            m_repaint(request.address);
        else if (m_target)
            m_target->update();
    }
    // The freed slot goes to the next waiting request, after a failure as well.
    pump();
}
