/*
 * Draws the day and week views: day heads on top, a row of all-day items below them, and a
 * scrolling hour grid. setInputs stores the inputs and rebuild computes one KCalWeekLayout, which
 * the all-day row and the grid read back through their pointer to the view. All three parts take
 * their columns from columnSpan, and alignToGridBar keeps the upper two in line with the grid when
 * its scroll bar takes room. The layout and the grid's text cache point into the stored items, so
 * a change of inputs has to go through rebuild. Handlers may set new inputs while they run, so
 * taps work on copies.
 */
#include "kits/calendar/week_view.h"

#include "kits/calendar/calendar.h"
#include "kits/calendar/calendar_type.h"
#include "kits/calendar/tokens.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/roles.h"

#include <QFrame>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kLabelWidth = KCalWeekLayout::kLabelWidth;
constexpr int kHeadPadding = 6;
constexpr int kWeekdayHeight = 16;
constexpr int kDisc = 30;
constexpr int kMarkHeight = 16;
constexpr int kBlockRadius = 5;
constexpr int kBlockEdge = 3;
// Blocks from this drawn height put the time above the title, lower ones put them side by side. At
// 44 px an hour less the 2 px gap, 45 minutes give 31 px and stay in one row, while an hour gives
// 42.
constexpr int kTallBlock = 32;
constexpr int kInternalBadgeWidth = 70;
constexpr int kNowDot = 8;

const KCalDayMark *markOf(const KCalWeekInputs &inputs, QDate day)
{
    // The result points into the inputs' own marks, so it must not be kept once the view gets new
    // inputs.
    const auto found = inputs.marks.constFind(kcalYmd(day));
    return found == inputs.marks.constEnd() ? nullptr : &found.value();
}

/// The x and width of day column `i` of `count` in a row of `width` whose first 64 px are the
/// label column.
std::pair<qreal, qreal> columnSpan(int i, qsizetype count, int width)
{
    // A 764 px row with seven days gives columns of 100 px, the third starting at 264. A row
    // narrower than the label column gives a width of 0, not a negative one, and no days avoids
    // the division.
    const qreal columnWidth = count > 0 ? qMax(0, width - kLabelWidth) / qreal(count) : 0;
    return {kLabelWidth + i * columnWidth, columnWidth};
}

void paintBottomLine(QPainter &p, const QWidget *widget)
{
    p.fillRect(QRect(0, widget->height() - 1, widget->width(), 1), KCalTokens::kGridLine);
}

/// Text shaped once and drawn again as glyph runs, each at its offset from the text's origin.
using WeekShaped = QList<std::pair<QPointF, QGlyphRun>>;

void paintShaped(QPainter &p, const WeekShaped &shaped, QPointF origin)
{
    for (const auto &[offset, run] : shaped)
        p.drawGlyphRun(origin + offset, run);
}

/// One line of `text` from its top left, whitespace as spaces, as a single-line text draws it.
WeekShaped shapedLine(QString text, const QFont &font, QPointF offset = {})
{
    for (QChar &c : text) {
        // Line breaks become spaces so that the single createLine call below can take the whole
        // text. The text is a copy, so the caller's string keeps its breaks.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator)
            c = QLatin1Char(' ');
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    WeekShaped out;
    // The runs outlive the layout, which is gone when this returns; that is what lets the grid
    // keep them between paints.
    for (const QGlyphRun &run : layout.glyphRuns())
        out.append({offset, run});
    return out;
}

/// `text` in up to `maxLines` lines of `width`, the first one `indent` shorter, the last one
/// cut with an ellipsis when the text goes on; drawn from its top left, clipped by the caller.
WeekShaped shapedWrapped(const QString &text, const QFont &font, qreal width, qreal indent,
                         int maxLines)
{
    WeekShaped out;
    if (width <= 0 || text.isEmpty())
        return out;
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    qreal y = 0;
    int lines = 0;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        const qreal lineIndent = lines == 0 ? indent : 0;
        // An indent wider than the line, such as a broad badge in a narrow block, still leaves a
        // positive width to break against.
        line.setLineWidth(qMax<qreal>(1, width - lineIndent));
        line.setPosition(QPointF(lineIndent, y));
        y += line.height();
        ++lines;
    }
    layout.endLayout();
    const QFontMetricsF metrics(font);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const bool last = i == layout.lineCount() - 1;
        const int end = line.textStart() + line.textLength();
        // Text left over after the last line means the line limit was reached. Everything from the
        // start of that line is elided to its width, so the ellipsis shows that more follows.
        if (last && end < text.size()) {
            const QString rest =
                metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, line.width());
            // The shortened text is shaped anew from its own origin and needs the line's position
            // as offset. Runs taken from the layout already carry their place in it, so theirs is
            // zero.
            out.append(shapedLine(rest, font, QPointF(line.x(), line.y())));
        } else {
            for (const QGlyphRun &run : line.glyphRuns())
                out.append({QPointF(), run});
        }
    }
    return out;
}

/// Paints the rounded shape of a timed block: the accent over the whole shape, the tint over
/// all but its left edge. A rounded path costs about five times as much to fill as four small
/// blits and four solid rectangles, and a busy week has hundreds of blocks on screen, so where
/// the block's edges can fall on whole device pixels (a whole-pixel translation and a whole
/// device pixel ratio) its corners come from a picture kept per colour pair and the rest is
/// solid rectangles, the same pixels as the paths at those edges. Elsewhere, and for a block
/// too small for four whole corners, the paths themselves. UI thread.
class WeekBlockSkin {
public:
    void paint(QPainter &p, const QRectF &block, const QColor &accent, const QColor &tint)
    {
        const QTransform &t = p.transform();
        const qreal dpr = p.device() ? p.device()->devicePixelRatio() : 1.0;
        const bool whole = t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) &&
                           t.dy() == std::round(t.dy()) && dpr == std::round(dpr) && dpr >= 1;
        if (!whole) {
            paintPaths(p, block, accent, tint);
            return;
        }
        // The edges are rounded, not the size, so blocks that share an edge still meet after
        // rounding: 66.4 to 162.6 becomes 66 to 163, a width of 97.
        const int left = qRound(block.left());
        const int top = qRound(block.top());
        const int w = qRound(block.right()) - left;
        const int h = qRound(block.bottom()) - top;
        // Below 10 px either way the four 5 px corners would overlap.
        if (w < 2 * kBlockRadius || h < 2 * kBlockRadius) {
            paintPaths(p, QRectF(left, top, w, h), accent, tint);
            return;
        }
        constexpr int r = kBlockRadius;
        // The reference points into the cache and holds only until the next call to corners, which
        // may empty it.
        const QImage &picture = corners(accent, tint, dpr);
        // The source rectangles count the picture's own pixels, the targets logical ones. At a
        // ratio of 2 each corner is 10 by 10 in the picture and covers 5 by 5 on the widget.
        const qreal s = r * dpr;
        const bool smooth = p.testRenderHint(QPainter::Antialiasing);
        // All edges lie on whole pixels here, so nothing needs smoothing. The caller's setting is
        // put back at the end.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawImage(QPointF(left, top), picture, QRectF(0, 0, s, s));
        p.drawImage(QPointF(left + w - r, top), picture, QRectF(s, 0, s, s));
        p.drawImage(QPointF(left, top + h - r), picture, QRectF(0, s, s, s));
        p.drawImage(QPointF(left + w - r, top + h - r), picture, QRectF(s, s, s, s));
        // The accent strip joins the two left corners, whose pictures already hold its rounded
        // ends. The three tint rectangles fill the rest without overlap. No accent lies under them
        // as it does in paintPaths, so the two ways agree only for an opaque tint.
        p.fillRect(QRect(left, top + r, kBlockEdge, h - 2 * r), accent);
        p.fillRect(QRect(left + kBlockEdge, top + r, w - kBlockEdge, h - 2 * r), tint);
        p.fillRect(QRect(left + r, top, w - 2 * r, r), tint);
        p.fillRect(QRect(left + r, top + h - r, w - 2 * r, r), tint);
        p.setRenderHint(QPainter::Antialiasing, smooth);
    }

private:
    static void paintPaths(QPainter &p, const QRectF &block, const QColor &accent,
                           const QColor &tint)
    {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(block, kBlockRadius, kBlockRadius);
        // Cutting 3 px off the left leaves the accent of the first fill visible there.
        // Intersecting respects a clip the painter already has, and restore brings that clip back.
        p.setClipRect(block.adjusted(kBlockEdge, 0, 0, 0), Qt::IntersectClip);
        p.setBrush(tint);
        p.drawRoundedRect(block, kBlockRadius, kBlockRadius);
        p.restore();
    }

    /// A block of twice the radius each way, painted by the paths: its quarters are the four
    /// corners of any larger block.
    const QImage &corners(const QColor &accent, const QColor &tint, qreal dpr)
    {
        // Pictures are made for one pixel ratio, so a new ratio makes them all useless. A full
        // cache is emptied as a whole; the colours still in use are painted again on demand.
        if (dpr != m_dpr || m_corners.size() >= kKept) {
            m_corners.clear();
            m_dpr = dpr;
        }
        // Accent in the upper 32 bits and tint in the lower ones, so two different colour pairs
        // cannot share a key.
        const quint64 key = (quint64(accent.rgba()) << 32) | tint.rgba();
        if (const auto found = m_corners.constFind(key); found != m_corners.constEnd())
            return *found;
        const int side = qRound(2 * kBlockRadius * dpr);
        QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, and those outside the rounded corners are not
        // painted over.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPaths(painter, QRectF(0, 0, 2 * kBlockRadius, 2 * kBlockRadius), accent, tint);
        // The painter must let go of the picture before it is moved into the cache.
        painter.end();
        return *m_corners.insert(key, std::move(picture));
    }

    static constexpr qsizetype kKept = 1024;
    QHash<quint64, QImage> m_corners;
    qreal m_dpr = 0;
};

} // namespace

// ---- day heads

class KCalWeekView::Heads final : public QWidget {
public:
    explicit Heads(KCalWeekView *view) : QWidget(view), m_view(view)
    {
        setObjectName(QStringLiteral("cal-week-heads"));
        setMouseTracking(true);
        KKitStyle::followTextScale(this);
    }

    void refresh()
    {
        const KCalWeekInputs &in = m_view->m_inputs;
        bool marked = false;
        // A single marked day makes the whole row taller, so that the heads keep one common
        // height: 12 + 16 + 30 = 58 without marks, 74 with them.
        for (const QDate &day : in.days)
            marked = marked || markOf(in, day);
        const int h = kHeadPadding * 2 + kWeekdayHeight + kDisc + (marked ? kMarkHeight : 0);
        setFixedHeight(h);
        setCursor(in.onDay ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const KCalWeekInputs &in = m_view->m_inputs;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        // The right margin is set by alignToGridBar to the width of the grid's scroll bar. The
        // painting and the tap test both subtract it, so they agree with each other and with the
        // grid.
        const int usable = width() - contentsMargins().right();
        for (int i = 0; i < in.days.size(); ++i) {
            const QDate day = in.days[i];
            const auto [x, w] = columnSpan(i, in.days.size(), usable);
            const KCalDayMark *mark = markOf(in, day);
            const QColor bg = kcalDayBg(day, mark);
            const QColor color = kcalDayColor(day, mark);
            const bool isToday = day == in.today;
            const QRectF column(x, 0, w, height() - 1);
            if (bg.isValid())
                p.fillRect(column, bg);

            qreal y = kHeadPadding;
            p.setFont(KKitStyle::font(calendar_type::kHeadsPx, QFont::Medium));
            p.setPen(isToday ? KCalTokens::kBlue : color);
            // Qt counts Sunday as 7; the remainder makes it 0 and leaves Monday to Saturday at 1
            // to 6.
            p.drawText(QRectF(x, y, w, kWeekdayHeight), Qt::AlignCenter,
                       in.labels.weekdayShort(day.dayOfWeek() % 7));
            y += kWeekdayHeight;

            const QRectF disc(x + (w - kDisc) / 2, y, kDisc, kDisc);
            if (isToday) {
                p.setPen(Qt::NoPen);
                p.setBrush(KCalTokens::kBlue);
                p.drawEllipse(disc);
            }
            p.setFont(KKitStyle::font(calendar_type::kHeadsMediumPx, QFont::Medium));
            p.setPen(isToday ? QColor(Qt::white) : color);
            p.drawText(disc, Qt::AlignCenter, QString::number(day.day()));
            y += kDisc;

            if (mark) {
                // A mark is either a holiday, shown by its name, or a working day, shown by the
                // general label. Both are cut to the column, less 2 px on each side.
                const QString text = mark->holiday ? mark->name : in.labels.workday();
                const QFont font = KKitStyle::font(calendar_type::kHeadsPx2);
                p.setFont(font);
                p.setPen(mark->holiday ? mark->color : KCalTokens::kWorkdayMark);
                const QRectF line(x + 2, y, w - 4, kMarkHeight);
                p.drawText(line, Qt::AlignCenter | Qt::TextSingleLine,
                           QFontMetricsF(font).elidedText(text, Qt::ElideRight, line.width()));
            }
        }
        paintBottomLine(p, this);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const KCalWeekInputs &in = m_view->m_inputs;
        if (event->button() != Qt::LeftButton || !in.onDay)
            return;
        const int usable = width() - contentsMargins().right();
        const qreal px = event->position().x();
        for (int i = 0; i < in.days.size(); ++i) {
            const auto [x, w] = columnSpan(i, in.days.size(), usable);
            // The left edge belongs to a column and the right edge does not, so a point on a
            // border picks one day. A tap in the label column picks none.
            if (px >= x && px < x + w) {
                const auto onDay = in.onDay; // the handler may give the view new inputs
                onDay(in.days[i]);
                return;
            }
        }
    }

private:
    KCalWeekView *m_view;
};

// ---- all-day row

class KCalWeekView::AllDayRow final : public QWidget {
public:
    explicit AllDayRow(KCalWeekView *view) : QWidget(view), m_view(view)
    {
        KKitStyle::followTextScale(this);
    }

    void refresh()
    {
        // Later: a tapped line may be what asked for new inputs.
        for (QWidget *column : std::as_const(m_columns)) {
            column->hide();
            column->deleteLater();
        }
        // The old columns still exist until the event loop deletes them, but must no longer be
        // placed or measured.
        m_columns.clear();
        const KCalWeekInputs &in = m_view->m_inputs;
        const KCalWeekLayout &layout = m_view->m_layout;
        // A day without all-day items still gets its column, because the column's index is also
        // its day's position in columnSpan.
        for (int d = 0; d < in.days.size(); ++d) {
            auto *column = new QWidget(this);
            auto *lines = new QVBoxLayout(column);
            lines->setContentsMargins(2, 2, 2, 2);
            lines->setSpacing(2);
            const bool past = in.days[d] < in.today;
            for (const KCalItem *item : layout.banners.value(d)) {
                // An item over several days is shown in its all-day form on each of them.
                const KCalItem shown = item->spansDays() ? item->asAllDay() : *item;
                // The handler gets the listed item, not its all-day copy.
                auto tap = [onItem = in.onItem, listed = *item] {
                    // The tap owns copies of the handler and the item, so it does not depend on
                    // m_inputs, which new inputs may replace while the handler runs.
                    if (onItem)
                        onItem(listed);
                };
                lines->addWidget(new KCalItemLine(shown, in.labels, past, false, tap, column));
            }
            // Takes up the spare height, so the lines of a short day stay at the top next to a
            // fuller one.
            lines->addStretch(1);
            // A child added to a widget that is already visible stays hidden until it is shown.
            column->show();
            m_columns.append(column);
        }
        int tallest = 0;
        for (QWidget *column : std::as_const(m_columns))
            tallest = qMax(tallest, column->sizeHint().height());
        // The row takes its full height here; rebuild limits the scroll area around it, and the
        // rest is reached by scrolling.
        setFixedHeight(tallest);
        // The new columns need their places even when the row keeps its height and no resize event
        // comes.
        placeColumns();
        update();
    }

    void setRightInset(int inset)
    {
        // alignToGridBar runs on each resize and range change, often with the same result.
        if (inset == m_rightInset)
            return;
        m_rightInset = inset;
        placeColumns();
        update();
    }

protected:
    void resizeEvent(QResizeEvent *) override { placeColumns(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setFont(KKitStyle::font(calendar_type::kAllDayRowPx));
        p.setPen(KCalTokens::kSmallText);
        p.drawText(QRectF(0, 4, kLabelWidth - 8, 16), Qt::AlignRight | Qt::AlignVCenter,
                   m_view->m_inputs.labels.allDay());
        const int usable = width() - m_rightInset;
        for (int i = 0; i < m_columns.size(); ++i) {
            const auto [x, w] = columnSpan(i, m_columns.size(), usable);
            p.fillRect(QRectF(x, 0, 1, height()), KCalTokens::kGridLine);
        }
    }

private:
    void placeColumns()
    {
        const int usable = width() - m_rightInset;
        for (int i = 0; i < m_columns.size(); ++i) {
            const auto [x, w] = columnSpan(i, m_columns.size(), usable);
            // Leaves the first pixel of each column to the divider that paintEvent draws; the
            // column widget would cover it.
            m_columns[i]->setGeometry(QRectF(x + 1, 0, w - 1, height()).toRect());
        }
    }

    KCalWeekView *m_view;
    QList<QWidget *> m_columns;
    int m_rightInset = 0;
};

// ---- hour grid

class KCalWeekView::HourGrid final : public QWidget {
public:
    explicit HourGrid(KCalWeekView *view)
        : QWidget(view), m_view(view), m_tip(new KCalTipTimer(this))
    {
        setMouseTracking(true);
        KKitStyle::followTextScale(this);
    }

    void refresh()
    {
        setFixedHeight(m_view->m_layout.gridHeight());
        // The cache is keyed by item address. After a change of inputs an old address is dead, or
        // may belong to another item, whose block would then show the wrong text.
        m_texts.clear();
        m_tip->cancel();
        update();
    }

    /// The block under a point and its rectangle, the one drawn last first.
    const KCalPlacedBlock *blockAt(QPointF pos, QRectF *area = nullptr) const
    {
        // The returned pointer leads into the view's layout and holds until the next rebuild.
        const KCalWeekLayout &layout = m_view->m_layout;
        for (int d = int(layout.blocks.size()) - 1; d >= 0; --d) {
            const auto [x, w] = columnSpan(d, layout.blocks.size(), width());
            if (pos.x() < x || pos.x() >= x + w)
                continue;
            const QList<KCalPlacedBlock> &blocks = layout.blocks[d];
            for (qsizetype i = blocks.size() - 1; i >= 0; --i) {
                const QRectF r = KCalWeekLayout::blockRect(blocks[i], layout.laneCounts[d], x, w);
                // paintEvent skips blocks narrower than 1 px, and so does this test, so an unseen
                // block cannot be tapped.
                if (r.width() >= 1 && r.contains(pos)) {
                    if (area)
                        *area = r;
                    return &blocks[i];
                }
            }
        }
        return nullptr;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const KCalWeekInputs &in = m_view->m_inputs;
        const KCalWeekLayout &layout = m_view->m_layout;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(event->rect(), Qt::white);

        const BlockType type;
        // A new text scale changes the fonts without calling refresh. The title font stands for
        // all the block fonts here: when it differs, every shaped text is dropped.
        if (type.title != m_textFont) {
            m_texts.clear();
            m_textFont = type.title;
        }
        const QFont hourFont = KKitStyle::font(calendar_type::kHourGridPx);
        p.setFont(hourFont);
        p.setPen(KCalTokens::kSmallText);
        const qreal ascent = QFontMetricsF(hourFont).ascent();
        // The first hour has no label, since it would start 7 px above the grid and be cut. In a
        // range from 8, the label for 9 starts at 44 - 7 = 37, which puts it beside its line.
        for (int h = layout.firstHour + 1; h <= layout.lastHour; ++h) {
            const qreal top = (h - layout.firstHour) * KCalWeekLayout::kHourHeight - 7;
            p.drawText(QRectF(0, top, kLabelWidth - 8, ascent + 4), Qt::AlignRight | Qt::AlignTop,
                       in.labels.hour(h));
        }

        for (int d = 0; d < in.days.size(); ++d) {
            const QDate day = in.days[d];
            const auto [x, w] = columnSpan(d, in.days.size(), width());
            const QColor bg = kcalDayBg(day, markOf(in, day));
            if (bg.isValid()) {
                QColor faded = bg;
                faded.setAlphaF(0.6);
                p.fillRect(QRectF(x, 0, w, height()), faded);
            }
            p.fillRect(QRectF(x, 0, 1, height()), KCalTokens::kGridLine);
            // The hour lines go in before the blocks, which then cover them.
            for (int h = layout.firstHour; h <= layout.lastHour; ++h)
                p.fillRect(QRectF(x, (h - layout.firstHour) * KCalWeekLayout::kHourHeight, w, 1),
                           KCalTokens::kGridLine);

            const bool past = day < in.today;
            for (const KCalPlacedBlock &block : layout.blocks.value(d)) {
                const QRectF r =
                    KCalWeekLayout::blockRect(block, layout.laneCounts.value(d, 1), x, w);
                // Blocks outside the area to repaint are left out before any text is shaped, so
                // scrolling costs only what comes into view.
                if (r.width() < 1 || r.height() <= 0 || !r.intersects(event->rect()))
                    continue;
                paintBlock(p, *block.item, r, past, type);
            }

            // Comes after the day's blocks, so the now line lies on top of them.
            if (in.now.isValid() && in.now.date() == day) {
                if (const auto top = layout.nowLineTop(in.now.time())) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(KCalTokens::kRed);
                    // The middle of the 2 px line is at top + 1, and the dot is centred there: a
                    // top of 98 gives a dot from 95 to 103.
                    p.drawEllipse(QRectF(x, *top + 1 - kNowDot / 2.0, kNowDot, kNowDot));
                    p.fillRect(QRectF(x + kNowDot / 2.0, *top, w - kNowDot / 2.0, 2),
                               KCalTokens::kRed);
                }
            }
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        QRectF area;
        const KCalPlacedBlock *block = blockAt(event->position(), &area);
        setCursor(block ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (block)
            m_tip->arm(KCalItemLine::tipOf(*block->item), area.toAlignedRect());
        else
            m_tip->cancel();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Any other button clears the remembered block, so its release cannot complete a tap.
        m_pressed = event->button() == Qt::LeftButton ? blockAt(event->position()) : nullptr;
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const KCalPlacedBlock *block = blockAt(event->position());
        // A tap counts only when press and release hit the same block; dragging off it before
        // letting go cancels. The remembered pointer is compared, not read.
        const bool same = block && block == m_pressed;
        // Cleared before the handler can run, because new inputs rebuild the layout it points
        // into.
        m_pressed = nullptr;
        if (event->button() != Qt::LeftButton || !same)
            return;
        m_tip->cancel();
        // The handler may give the view new inputs, which frees the item and the handler.
        const auto onItem = m_view->m_inputs.onItem;
        const KCalItem tapped = *block->item;
        if (onItem)
            onItem(tapped);
    }

    void leaveEvent(QEvent *) override { m_tip->cancel(); }

private:
    /// A block's time and title as shaped for its last size and fonts: shaping is most of a
    /// text's cost, and a week repaints the same blocks at the same sizes again and again.
    struct BlockText {
        bool tall = false;
        // No real width is negative, so a fresh entry does not match and is shaped at its first
        // paint.
        qreal titleWidth = -1;
        qreal indent = 0;
        int lines = 0;
        WeekShaped time;
        WeekShaped title;
    };

    /// The type of the blocks, made once per paint.
    struct BlockType {
        QFont time = KKitStyle::font(calendar_type::kWeekViewTimePx, QFont::Bold);
        QFont title = KKitStyle::font(calendar_type::kWeekViewTitlePx);
        // Built from the title font above it. Members are initialised in the order they are
        // declared, so title has to stay before this one and both fonts before their metrics.
        QFont closedTitle = [this] {
            QFont font = title;
            font.setStrikeOut(true);
            return font;
        }();
        QFontMetricsF timeMetrics{time};
        QFontMetricsF titleMetrics{title};
    };

    void paintBlock(QPainter &p, const KCalItem &item, const QRectF &r, bool past,
                    const BlockType &type) const
    {
        const KCalLabels &labels = m_view->m_inputs.labels;
        // Painted before the size test below, so a block too small for text still shows its
        // colours. Past days get the weaker tint.
        m_skin.paint(p, r, item.accent, kcalTint(item.accent, past ? 0.10 : 0.16));
        p.save();

        // On the left, 3 px of accent edge and 3 px of space; the text also keeps clear of the
        // other sides.
        const QRectF inner = r.adjusted(kBlockEdge + 3, 2, -3, -1);
        if (inner.width() < 4 || inner.height() < 4) {
            p.restore();
            return;
        }
        p.setClipRect(inner);
        const QFont &titleFont = item.closed ? type.closedTitle : type.title;
        // External and visitor items show their badge at any width, internal ones only where the
        // block is at least 70 px wide.
        const bool badged =
            item.scope == QLatin1String("external") || item.scope == QLatin1String("visitor") ||
            (item.scope == QLatin1String("internal") && r.width() >= kInternalBadgeWidth);
        const KCalScopeMark badge{item.scope, true, item.visitorCount, false};

        if (r.height() >= kTallBlock) {
            const qreal top = inner.top() + type.timeMetrics.height();
            qreal indent = 0;
            // The badge stands at the start of the title's first line, and its returned width
            // indents that line only.
            if (badged)
                indent = kcalPaintScopeBadge(p, QPointF(inner.left(), top),
                                             type.titleMetrics.height(), badge, labels);
            // As many whole title lines as fit under the time, from one to three: 40 px with 16 px
            // lines gives two. Even when none fits, one is laid out and clipped.
            const int lines =
                qBound(1, int((inner.bottom() - top) / type.titleMetrics.height()), 3);
            BlockText &text = m_texts[&item];
            // Compares only what can change between two paints of the same inputs. The title, time
            // and labels need no test, since refresh empties the cache when they are replaced.
            if (!text.tall || text.titleWidth != inner.width() || text.indent != indent ||
                text.lines != lines) {
                text = {true,
                        inner.width(),
                        indent,
                        lines,
                        shapedLine(labels.time(item.start), type.time),
                        shapedWrapped(item.title, titleFont, inner.width(), indent, lines)};
            }
            p.setPen(item.accent);
            paintShaped(p, text.time, inner.topLeft());
            p.setPen(KCalTokens::kBlockTitle);
            paintShaped(p, text.title, QPointF(inner.left(), top));
        } else {
            // After a 4 px gap the row is split four to five between time and title: 94 px gives
            // 40 for the time and 50 for the title.
            const qreal share = (inner.width() - 4) / 9;
            const QRectF timeArea(inner.left(), inner.top(), share * 4, inner.height());
            qreal x = timeArea.right() + 4;
            const qreal badgeX = x;
            // The badge takes its room from the title's share, and the time keeps its own.
            if (badged)
                x += kcalScopeBadgeWidth(badge, labels);
            const QRectF titleArea(x, inner.top(), qMax<qreal>(0, inner.right() - x),
                                   inner.height());
            BlockText &text = m_texts[&item];
            if (text.tall || text.titleWidth != titleArea.width()) {
                // A title area under 4 px gets no glyphs, as not even an ellipsis would be
                // readable there.
                text = {false,
                        titleArea.width(),
                        0,
                        1,
                        shapedLine(labels.time(item.start), type.time),
                        titleArea.width() >= 4
                            ? shapedLine(type.titleMetrics.elidedText(item.title, Qt::ElideRight,
                                                                      titleArea.width()),
                                         titleFont)
                            : WeekShaped()};
            }
            p.setPen(item.accent);
            // The time is not elided, so this clip keeps a long one out of the title's area. The
            // next setClipRect replaces it with the whole inner area for badge and title.
            p.setClipRect(timeArea);
            paintShaped(p, text.time, timeArea.topLeft());
            p.setClipRect(inner);
            if (badged)
                kcalPaintScopeBadge(p, QPointF(badgeX, inner.top()), type.titleMetrics.height(),
                                    badge, labels);
            p.setPen(KCalTokens::kBlockTitle);
            paintShaped(p, text.title, titleArea.topLeft());
        }
        p.restore();
    }

    KCalWeekView *m_view;
    KCalTipTimer *m_tip;
    const KCalPlacedBlock *m_pressed = nullptr;
    // Mutable because the const paintBlock fills the pictures and the shaped texts as it draws.
    mutable WeekBlockSkin m_skin;
    mutable QHash<const KCalItem *, BlockText> m_texts;
    mutable QFont m_textFont;
};

// ---- the view

KCalWeekView::KCalWeekView(KCalWeekInputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_heads(new Heads(this)),
      m_allDayArea(new QScrollArea(this)), m_allDay(new AllDayRow(this)),
      m_allDayLine(new QWidget(this)), m_gridArea(new QScrollArea(this)), m_grid(new HourGrid(this))
{
    setObjectName(QStringLiteral("cal-week-view"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_allDayArea->setObjectName(QStringLiteral("cal-week-allday"));
    m_allDayArea->setFrameShape(QFrame::NoFrame);
    m_allDayArea->setWidgetResizable(true);
    m_allDayArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes over the row as its child, in place of the view that created it.
    m_allDayArea->setWidget(m_allDay);
    kcalThinScrollBars(m_allDayArea);

    m_gridArea->setObjectName(QStringLiteral("cal-week-grid"));
    m_gridArea->setFrameShape(QFrame::NoFrame);
    m_gridArea->setWidgetResizable(true);
    m_gridArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridArea->setWidget(m_grid);
    // Below the last hour the view stays white (the application style sheet outranks palettes).
    m_gridArea->viewport()->setObjectName(QStringLiteral("cal-week-grid-viewport"));
    m_gridArea->viewport()->setStyleSheet(
        QStringLiteral("QWidget#cal-week-grid-viewport { background: " KCSS_SURFACE "; }"));
    kcalThinScrollBars(m_gridArea);
    // The grid's bar gets its range only when the scroll area is laid out, which can be after
    // rebuild has finished, so the rows above must be lined up again then.
    connect(m_gridArea->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &KCalWeekView::alignToGridBar);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_heads);
    column->addWidget(m_allDayArea);
    m_allDayLine->setFixedHeight(1);
    m_allDayLine->setAutoFillBackground(true);
    QPalette linePalette = m_allDayLine->palette();
    linePalette.setColor(QPalette::Window, KCalTokens::kGridLine);
    m_allDayLine->setPalette(linePalette);
    column->addWidget(m_allDayLine);
    column->addWidget(m_gridArea, 1);

    // Needs all the parts in place, since it refreshes each of them and reads both scroll bars.
    rebuild();
}

KCalWeekView::~KCalWeekView() = default;

QWidget *KCalWeekView::grid() const
{
    return m_grid;
}

QWidget *KCalWeekView::heads() const
{
    return m_heads;
}

QRectF KCalWeekView::columnRect(int day) const
{
    // In the grid's own coordinates and over its full height, whatever the scroll position.
    const auto [x, w] = columnSpan(day, m_inputs.days.size(), m_grid->width());
    return {x, 0, w, qreal(m_grid->height())};
}

void KCalWeekView::setInputs(KCalWeekInputs inputs)
{
    // From here until rebuild has run, m_layout still points into the items just replaced, so
    // nothing may read it in between.
    m_inputs = std::move(inputs);
    rebuild();
}

void KCalWeekView::rebuild()
{
    // Computed before the refresh calls, because the all-day row and the grid read it there.
    m_layout = KCalWeekLayout::place(m_inputs.days, m_inputs.items);
    m_heads->refresh();
    bool anyBanner = false;
    for (const auto &banners : std::as_const(m_layout.banners))
        anyBanner = anyBanner || !banners.isEmpty();
    m_allDay->refresh();
    // refresh has just set the row's height, so it must run first. A 60 px row is shown whole, a
    // 120 px one is held to 88 and scrolls.
    m_allDayArea->setFixedHeight(qMin(m_allDay->height(), KCalWeekLayout::kAllDayMaxHeight));
    // Without all-day items the row and its line go away together, and the grid moves up.
    m_allDayArea->setVisible(anyBanner);
    m_allDayLine->setVisible(anyBanner);
    m_grid->refresh();
    alignToGridBar();
}

void KCalWeekView::alignToGridBar()
{
    // The rows above the grid keep their columns over the grid's columns while its scroll
    // bar takes room.
    const QScrollBar *bar = m_gridArea->verticalScrollBar();
    // A maximum above zero means that the content is taller than its viewport. The size hint gives
    // the bar's width even before the bar has been laid out.
    const int inset = bar->maximum() > 0 ? bar->sizeHint().width() : 0;
    m_heads->setContentsMargins(0, 0, inset, 0);
    m_heads->update();
    const QScrollBar *allDayBar = m_allDayArea->verticalScrollBar();
    const int allDayInset = allDayBar->maximum() > 0 ? allDayBar->sizeHint().width() : 0;
    // The all-day row already loses the width of its own bar when it scrolls, so only the
    // difference is left to take: with 10 px bars, 10 when the grid alone scrolls and 0 when both
    // do.
    m_allDay->setRightInset(qMax(0, inset - allDayInset));
}

void KCalWeekView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new height can make either bar appear or vanish, and the insets depend on both.
    alignToGridBar();
}
