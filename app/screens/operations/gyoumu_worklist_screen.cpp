/*
 * Shows one kind of worklist as cards and runs the actions behind their buttons. load() fetches a
 * page, showPage() stores it and empties the set of parts received here, and render() builds the
 * content anew from the page, that set and the set of busy keys. An action's coroutine asks first
 * where needed, then calls post(), which marks its key busy, sends the request, shows the outcome
 * and can reload. The page can be replaced or the screen closed during a co_await, so the action
 * coroutines take their row, group or invoice by value and test a guard pointer before they touch
 * members again.
 */
#include "screens/operations/gyoumu_worklist_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/timers.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/operations/model/endpoints.h"
#include "screens/operations/operations.h"
#include "screens/operations/operations_type.h"
#include "screens/operations/ops_palette.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/confirm.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tabular.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

using namespace std::chrono_literals;

namespace gyoumu_screen {

// Looks the name up in the Lucide set first and falls back to the other icon set, so a name that
// both know is drawn from Lucide.
QIcon icon(const QString &name, const QColor &color)
{
    if (KLucide::has(name))
        return KLucide::icon(name, color);
    return KIcons::named(name, color);
}

// The last return also serves unknown kinds, the same fallback that paletteOf() uses for the
// colours, so icon and colours agree.
QString kindIcon(const QString &kind)
{
    if (kind == u"delivery")
        return QStringLiteral("truck");
    if (kind == u"billing")
        return QStringLiteral("receipt");
    return QStringLiteral("inbox");
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// The plain format shows page text as it is written. Without it a title that happens to hold tags
// could be laid out as rich text. Pass `wrap` as false for short texts that should stay on one
// line.
KKitLabel *label(const QString &value, qreal px, QFont::Weight weight, const QColor &color,
                 bool wrap = true)
{
    auto *shown = new KKitLabel(value, px, weight, color);
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(wrap);
    return shown;
}

/// A bare widget holding a `Box` layout (no margins, `spacing` apart), handed out in `layout`.
template <typename Box>
QWidget *boxHost(Box *&layout, int spacing)
{
    // The host starts without a parent, so the caller has to place it in a layout or card, which
    // then owns it. The caller's layout pointer is taken by reference and set here, ready for
    // adding widgets.
    auto *host = new QWidget;
    layout = new Box(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return host;
}

QWidget *row(QHBoxLayout *&layout, int spacing = KTheme::kSpaceS)
{
    return boxHost(layout, spacing);
}

QWidget *column(QVBoxLayout *&layout, int spacing = KTheme::kSpaceXs)
{
    return boxHost(layout, spacing);
}

QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // A plain widget paints its Window colour only when it fills its own background, so the flag
    // and the palette entry below belong together.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ops::kGyoumuLine);
    line->setPalette(palette);
    return line;
}

// Wraps `child` in a filled host. Adding it to the layout makes the host its parent, so the caller
// hands the child over and keeps just the returned widget.
QWidget *tinted(QWidget *child, const QColor &ground, QMargins margins)
{
    auto *host = new QWidget;
    host->setAutoFillBackground(true);
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, ground);
    host->setPalette(palette);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(margins);
    layout->addWidget(child);
    return host;
}

/// One run of a painted line: its text, size, weight, colour and whether its digits are
/// tabular (with a 0.3 letter spacing).
struct Run {
    QString text;
    qreal px = 14;
    QFont::Weight weight = QFont::Normal;
    QColor color;
    bool tabular = false;
    // caseLink() sets this for the case number, whether or not the number leads anywhere.
    bool underline = false;
};

// Measuring and painting both take their font from here. A size or spacing changed in one place
// alone would make the runs overlap or drift apart.
QFont runFont(const Run &run)
{
    QFont font = KKitStyle::font(run.px, run.weight);
    if (run.tabular)
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    font.setUnderline(run.underline);
    return font;
}

// A tabular run adds 0.3 pixel for each character to the width of its digits, the spacing that
// runFont() sets: 8 characters add 2.4 pixels. Keep the two numbers equal, since the next run
// starts where this width ends.
qreal runAdvance(const QFontMetricsF &metrics, const Run &run)
{
    return run.tabular ? kTabularAdvance(metrics, run.text) + 0.3 * run.text.size()
                       : metrics.horizontalAdvance(run.text);
}

/// Paints `runs` one after the other from the left of `box`, cut at its right end.
void paintRuns(QPainter &p, const QRectF &box, const QList<Run> &runs)
{
    qreal x = box.left();
    for (const Run &run : runs) {
        const QFont font = runFont(run);
        const qreal width = runAdvance(QFontMetricsF(font), run);
        // The run gets its own width or what is left of the box, whichever is less. In a box 100
        // wide, runs of 70 and 50 are drawn as 70 and 30, and a third run finds no room and ends
        // the loop.
        const QRectF cut(x, box.top(), qMin(width, qMax<qreal>(0, box.right() - x)), box.height());
        if (cut.width() <= 0)
            break;
        // The clip, font and pen last for this run alone. Without the restore, what the caller
        // paints afterwards, such as the tap feedback, would be cut to the last run.
        p.save();
        p.setFont(font);
        p.setPen(run.color);
        p.setClipRect(cut);
        if (run.tabular)
            kDrawTabular(p, QRectF(x, box.top(), width, box.height()), Qt::AlignLeft, run.text);
        else
            p.drawText(QRectF(x, box.top(), width + 1, box.height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, run.text);
        p.restore();
        x += width;
    }
}

/// Runs of text on one line, painted one after the other and cut at the right end; the plain
/// texts joined are its accessible name. Tappable when given a press action.
class Runs final : public KTappable {
public:
    explicit Runs(QList<Run> runs, std::function<void()> onPress = {}, QWidget *parent = nullptr)
        : KTappable(parent), m_runs(std::move(runs)), m_onPress(std::move(onPress))
    {
        QString all;
        for (const Run &run : m_runs)
            all += run.text;
        setAccessibleName(all);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // An empty function turns the tap behaviour off, and the connection below is skipped too,
        // so the same class serves as plain painted text.
        setTappable(bool(m_onPress));
        if (m_onPress)
            connect(this, &KTappable::clicked, this, [this] { m_onPress(); });
    }
    [[nodiscard]] QString plainText() const { return accessibleName(); }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The hint is the sum of the runs' widths and the tallest run's height, rounded up with 2
        // pixels to spare so that rounding does not cut the last character.
        qreal width = 0;
        qreal height = 0;
        for (const Run &run : m_runs) {
            const QFontMetricsF metrics(fontOf(run));
            width += advance(metrics, run);
            height = qMax(height, metrics.height());
        }
        return {qCeil(width) + 2, qCeil(height) + 2};
    }
    // The width may shrink to 24 pixels while the height stays. A narrow layout can then squeeze
    // the line, and paintRuns() cuts what does not fit.
    [[nodiscard]] QSize minimumSizeHint() const override { return {24, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        paintRuns(p, QRectF(rect()), m_runs);
        paintFeedback(p);
    }

private:
    static QFont fontOf(const Run &run) { return runFont(run); }
    static qreal advance(const QFontMetricsF &metrics, const Run &run)
    {
        return runAdvance(metrics, run);
    }

    QList<Run> m_runs;
    std::function<void()> m_onPress;
};

/// A fully rounded status pill: a 6-pixel dot and up to two lines of text. The chip painter
/// draws the ground and the dot; the text is a label beside the dot's room, so that it wraps.
class Pill final : public QWidget {
public:
    // These four measures are used twice, for the label's margins and for the chip painter.
    // Changing them here keeps the dot and the text apart in both.
    static constexpr int kPadX = 10;
    static constexpr int kPadY = 4;
    static constexpr int kDot = 6;
    static constexpr int kDotGap = 6;

    Pill(const QString &text, KToneColors colours, QWidget *parent = nullptr)
        : QWidget(parent), m_colours(colours)
    {
        auto *layout = new QHBoxLayout(this);
        // The left margin is padding, dot and gap together, 10 + 6 + 6 = 22 pixels. With less, the
        // text would run over the painted dot.
        layout->setContentsMargins(kPadX + kDot + kDotGap, kPadY, kPadX, kPadY);
        m_label = label(text, operations_type::kPillLabelDemiBoldPx, QFont::DemiBold, colours.fg);
        // Two line heights and 2 pixels cap the wrapped text, so a long status cannot stretch its
        // row any further.
        m_label->setMaximumHeight(QFontMetrics(m_label->font()).lineSpacing() * 2 + 2);
        layout->addWidget(m_label, 1);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        setAccessibleName(text);
    }
    [[nodiscard]] KToneColors colours() const { return m_colours; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const KChipStyle ground = kChip.withTone(m_colours)
                                      .withPadding({kPadX, kPadY, kPadX, kPadY})
                                      .withDot(m_colours.fg, kDot, kDotGap);
        kPaintChip(p, rect(), ground, QString());
    }

private:
    KToneColors m_colours;
    KKitLabel *m_label;
};

/// One product row of a billing card, painted whole (a month can hold thousands): on wide
/// windows the page's columns side by side by their weights, on narrow ones the number and
/// title over the delivery note, amount and invoice pill. Only the number reacts to the
/// pointer and the keyboard, when it leads to a ticket; the row's texts joined are its
/// accessible name. Owned by its card; UI thread.
class BillingRow final : public KTappable {
public:
    // `key` picks the cell's text and its way of painting in paintCell(); `num` sets ordinary
    // cells to the right.
    struct Column {
        QString key;
        bool num = false;
    };
    struct Cells {
        // The number is kept as runs, apart from `texts`, because it can mix a bold number with a
        // grey product number and is also the part that can be tapped.
        QList<Run> no;
        QHash<QString, QString> texts; ///< by column key ("dn_sub" under the note)
        QString invoice;
        KToneColors invoiceColours;
    };

    BillingRow(QList<Column> columns, Cells cells, bool wide, int indent,
               std::function<void()> onNumber)
        : m_columns(std::move(columns)), m_cells(std::move(cells)), m_wide(wide), m_indent(indent),
          m_onNumber(std::move(onNumber))
    {
        // The spoken name starts with the number, goes on through the columns in page order and
        // ends with the line under the note. "no" is skipped in the loop because its runs were
        // added first, and the invoice text comes from its own field. Empty cells are left out, so
        // no bare commas appear.
        QStringList parts;
        QString no;
        for (const Run &run : m_cells.no)
            no += run.text;
        parts << no;
        for (const Column &column : m_columns) {
            const QString &shown = column.key == u"inv" ? m_cells.invoice : cell(column.key);
            if (column.key != u"no" && !shown.isEmpty())
                parts << shown;
        }
        if (!cell(QStringLiteral("dn_sub")).isEmpty())
            parts << cell(QStringLiteral("dn_sub"));
        setAccessibleName(parts.join(QStringLiteral(", ")));
        setTappable(bool(m_onNumber));
        if (m_onNumber)
            connect(this, &KTappable::clicked, this, [this] { m_onNumber(); });
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // The widths are starting values for the layout, which may go down to 120. The height is fixed
    // by the size policy, so it has to cover what paintEvent() draws in either arrangement.
    [[nodiscard]] QSize sizeHint() const override { return {m_wide ? 720 : 320, rowHeight()}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {120, rowHeight()}; }

protected:
    // The shape is the number's box grown by 4 pixels at the sides and 2 above and below, which
    // makes a small number easier to hit. It uses numberBox(), the same box the number is painted
    // in, so target and text move together.
    [[nodiscard]] QPainterPath tapShape() const override
    {
        QPainterPath shape;
        shape.addRoundedRect(numberBox().adjusted(-4, -2, 4, 2), 4, 4);
        return shape;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_wide) {
            // wideBoxes() returns one box per column in the same order, so one index serves both
            // lists.
            const QList<QRectF> boxes = wideBoxes();
            for (int i = 0; i < m_columns.size(); ++i)
                paintCell(p, m_columns.at(i), boxes.at(i));
        } else {
            // The narrow arrangement puts the number and title on the first line. The second is
            // laid out from the right edge: the invoice pill, then the amount, then the note in
            // whatever width remains. The note alone is shortened there, so the amount keeps its
            // full measured width.
            const QRectF inner = content();
            const QRectF no = numberBox();
            paintCell(p, {QStringLiteral("title")},
                      QRectF(no.right() + KTheme::kSpaceS, inner.top(),
                             qMax<qreal>(0, inner.right() - no.right() - KTheme::kSpaceS),
                             lineHeight(14)));
            const qreal top = inner.top() + lineHeight(14) + 6;
            // Without an invoice the pill is 0 wide and paintCell() returns at once for it. The
            // amount then ends one gap from the right edge.
            const qreal pill = pillWidth();
            const qreal amount =
                textWidth(cell(QStringLiteral("amount")),
                          operations_type::kBillingRowAmountDemiBoldPx, QFont::DemiBold);
            const qreal right = inner.right();
            paintCell(p, {QStringLiteral("inv")}, QRectF(right - pill, top, pill, bottomHeight()));
            paintCell(p, {QStringLiteral("amount"), true},
                      QRectF(right - pill - KTheme::kSpaceS - amount, top, amount, lineHeight(13)));
            paintCell(p, {QStringLiteral("dn")},
                      QRectF(inner.left(), top,
                             qMax<qreal>(0, inner.width() - pill - amount - 2 * KTheme::kSpaceS),
                             bottomHeight()));
        }
        // The number is painted here for both arrangements, since paintCell() passes over the "no"
        // column.
        paintRuns(p, numberBox(), m_cells.no);
        paintFeedback(p);
    }

private:
    // A key the row does not hold gives an empty text, so a column without a value is painted
    // blank.
    [[nodiscard]] QString cell(const QString &key) const { return m_cells.texts.value(key); }
    static qreal lineHeight(qreal px, QFont::Weight weight = QFont::Normal)
    {
        return QFontMetricsF(KKitStyle::font(px, weight)).height();
    }
    static qreal textWidth(const QString &text, qreal px, QFont::Weight weight)
    {
        return QFontMetricsF(KKitStyle::font(px, weight)).horizontalAdvance(text);
    }
    // The 2 pixels are the gap that paintCell() leaves between the note and its second line.
    // Change both together, or the second line is cut.
    [[nodiscard]] qreal noteHeight() const
    {
        qreal height = lineHeight(13);
        if (!cell(QStringLiteral("dn_sub")).isEmpty())
            height += 2 + lineHeight(11);
        return height;
    }
    [[nodiscard]] qreal pillHeight() const
    {
        return m_cells.invoice.isEmpty()
                   ? 0
                   : lineHeight(operations_type::kPillHeightDemiBoldPx, QFont::DemiBold) + 8;
    }
    // Padding, dot, gap, text and padding: 10 + 6 + 6 + text + 10. A text 40 pixels wide gives a
    // pill of 72. paintCell() places the dot 10 and the text 22 from the left by the same sums.
    [[nodiscard]] qreal pillWidth() const
    {
        if (m_cells.invoice.isEmpty())
            return 0;
        return 10 + 6 + 6 +
               textWidth(m_cells.invoice, operations_type::kPillWidthDemiBoldPx, QFont::DemiBold) +
               10;
    }
    // The note, pill and amount share one line, so the tallest of them sets its height.
    [[nodiscard]] qreal bottomHeight() const
    {
        return std::max({noteHeight(), pillHeight(), lineHeight(13)});
    }
    // The 20 pixels are the margins of 10 above and below that content() takes off again. The
    // narrow form adds the number's line, a gap of 6 and the second line, in the order
    // paintEvent() stacks them.
    [[nodiscard]] int rowHeight() const
    {
        qreal inner = 0;
        if (m_wide)
            inner = std::max({lineHeight(operations_type::kRowHeightInnerBoldPx, QFont::Bold),
                              noteHeight(), pillHeight()});
        else
            inner = lineHeight(operations_type::kRowHeightInnerBoldPx, QFont::Bold) + 6 +
                    bottomHeight();
        return qCeil(inner) + 20;
    }
    [[nodiscard]] QRectF content() const
    {
        return QRectF(rect()).adjusted(14 + m_indent, 10, -14, -10);
    }
    // Shares the width by weight after taking off the gaps. With five columns the weights 2, 5, 3,
    // 2, 2 add up to 14; a content width of 740 leaves 700 after four gaps of 10, so the boxes are
    // 100, 250, 150, 100 and 100 wide. The caption line in billingGroup() uses the same weights,
    // gap and side margins, so a change here is needed there as well.
    [[nodiscard]] QList<QRectF> wideBoxes() const
    {
        const QRectF inner = content();
        int weights = 0;
        for (int i = 0; i < m_columns.size(); ++i)
            weights += gyoumu::billingWeight(i);
        const qreal spacing = 10;
        const qreal free =
            qMax<qreal>(0, inner.width() - spacing * qMax<qsizetype>(0, m_columns.size() - 1));
        QList<QRectF> boxes;
        qreal x = inner.left();
        for (int i = 0; i < m_columns.size(); ++i) {
            const qreal width = weights > 0 ? free * gyoumu::billingWeight(i) / weights : 0;
            boxes.append(QRectF(x, inner.top(), width, inner.height()));
            x += width + spacing;
        }
        return boxes;
    }
    // Measures the number's runs and limits the box to the space it may use, the "no" column or
    // the whole narrow content. In the wide form without a "no" column the box stays empty and no
    // number is drawn.
    [[nodiscard]] QRectF numberBox() const
    {
        qreal width = 0;
        for (const Run &run : m_cells.no)
            width += runAdvance(QFontMetricsF(runFont(run)), run);
        QRectF box;
        if (m_wide) {
            const QList<QRectF> boxes = wideBoxes();
            for (int i = 0; i < m_columns.size(); ++i)
                if (m_columns.at(i).key == u"no")
                    box = boxes.at(i);
        } else {
            box = content();
        }
        const qreal height = lineHeight(operations_type::kNumberBoxHeightBoldPx, QFont::Bold);
        return QRectF(box.left(), box.top(), qMin(width + 2, box.width()), height);
    }
    // Paints one cell by its column key. The clip keeps a long text from running into the next
    // column, and a box without width, such as the pill of a row with no invoice, is passed over.
    void paintCell(QPainter &p, const Column &column, const QRectF &box) const
    {
        if (column.key == u"no" || box.width() <= 0)
            return;
        p.save();
        p.setClipRect(box);
        if (column.key == u"dn") {
            const qreal first = lineHeight(13);
            paintText(p, cell(column.key), QRectF(box.left(), box.top(), box.width(), first),
                      operations_type::kPaintCellNormalPx, QFont::Normal, KTheme::kText,
                      Qt::AlignLeft);
            if (!cell(QStringLiteral("dn_sub")).isEmpty())
                paintText(p, cell(QStringLiteral("dn_sub")),
                          QRectF(box.left(), box.top() + first + 2, box.width(), lineHeight(11)),
                          operations_type::kPaintCellNormalPx2, QFont::Normal, ops::kGyoumuGrey,
                          Qt::AlignLeft);
        } else if (column.key == u"amount") {
            // The amount is drawn with tabular digits against the right edge, so that the figures
            // of rows below one another line up. It is clipped rather than shortened with dots.
            p.setFont(KKitStyle::font(operations_type::kPaintCellPx, QFont::DemiBold));
            p.setPen(KTheme::kText);
            kDrawTabular(p, QRectF(box.left(), box.top(), box.width(), lineHeight(13)),
                         Qt::AlignRight, cell(column.key));
        } else if (column.key == u"inv") {
            if (!m_cells.invoice.isEmpty()) {
                // In a column narrower than the pill, the pill shrinks to the column and its text
                // is shortened inside it.
                const QRectF pill(box.left(), box.top(), qMin(pillWidth(), box.width()),
                                  pillHeight());
                p.setPen(Qt::NoPen);
                p.setBrush(m_cells.invoiceColours.bg);
                p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
                p.setBrush(m_cells.invoiceColours.fg);
                // The dot is 6 pixels wide, 10 from the left and centred on the pill's height. It
                // ends at 16, which leaves 6 pixels before the text at 22.
                p.drawEllipse(QRectF(pill.left() + 10, pill.center().y() - 3, 6, 6));
                paintText(p, m_cells.invoice, pill.adjusted(22, 0, -10, 0),
                          operations_type::kPaintCellDemiBoldPx, QFont::DemiBold,
                          m_cells.invoiceColours.fg, Qt::AlignLeft);
            }
        } else {
            paintText(p, cell(column.key),
                      QRectF(box.left(), box.top(), box.width(),
                             m_wide ? lineHeight(13) : lineHeight(14)),
                      operations_type::kPaintCellNormalPx, QFont::Normal, KTheme::kText,
                      column.num ? Qt::AlignRight : Qt::AlignLeft);
        }
        p.restore();
    }
    // Shortens the text with dots at its end to fit the box, measuring with the same font it then
    // draws with.
    static void paintText(QPainter &p, const QString &text, const QRectF &box, qreal px,
                          QFont::Weight weight, const QColor &color, Qt::Alignment align)
    {
        const QFont font = KKitStyle::font(px, weight);
        p.setFont(font);
        p.setPen(color);
        const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
        p.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    QList<Column> m_columns;
    Cells m_cells;
    bool m_wide;
    // Extra left margin in pixels, which billingRow() sets for rows standing under a case head.
    int m_indent;
    std::function<void()> m_onNumber;
};

/// The receiving progress: a rounded bar of `fraction` in `color` on the track.
class Bar final : public QWidget {
public:
    // The fraction is used as given. It has to lie within 0 and 1, which receivingProgress()
    // ensures; a larger one would draw past the widget's right edge.
    Bar(double fraction, QColor color) : m_fraction(fraction), m_color(color)
    {
        setFixedHeight(8);
        setMinimumWidth(60);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    [[nodiscard]] double fraction() const { return m_fraction; }
    [[nodiscard]] QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), ops::kGyoumuTrack, 4);
        // At 0 only the track shows. Otherwise the filled part is a share of the current width:
        // 0.25 of a bar 200 wide is 50 pixels.
        if (m_fraction > 0) {
            p.setBrush(m_color);
            p.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 4, 4);
        }
    }

private:
    double m_fraction;
    QColor m_color;
};

/// The header's square tile: a diagonal gradient from the main to the dark colour with the
/// kind's icon in white.
class Tile final : public QWidget {
public:
    Tile(const KToneColors &palette, QString icon) : m_palette(palette), m_icon(std::move(icon))
    {
        setFixedSize(52, 52);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, m_palette.line);
        gradient.setColorAt(1, m_palette.fg);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        // The 24-pixel icon is centred in the 52-pixel tile: (52 - 24) / 2 = 14. The device's
        // pixel ratio is passed along so the icon stays sharp on dense screens.
        p.drawPixmap(14, 14, KLucide::pixmap(m_icon, 24, ops::kGyoumuWhite, devicePixelRatioF()));
    }

private:
    KToneColors m_palette;
    QString m_icon;
};

/// A rounded box in `ground` with a `border` line, optionally with a bar along its left edge.
class Box final : public QWidget {
public:
    // An invalid colour means "leave it out", for the border as well as the bar; paintEvent()
    // tests each before it draws.
    Box(QColor ground, QColor border, QColor bar = QColor(), qreal radius = 12)
        : m_ground(ground), m_border(border), m_bar(bar), m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the middle of the 1-pixel border on pixel centres. On the bare
        // edge, half of the line would fall outside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, m_radius, m_radius);
        p.fillPath(shape, m_ground);
        if (m_bar.isValid()) {
            // The bar is a plain rectangle 3 pixels wide, so the rounded shape has to clip it or
            // it would stick out at the left corners. The restore then frees the border from that
            // clip.
            p.save();
            p.setClipPath(shape);
            p.fillRect(QRectF(0, 0, 3, height()), m_bar);
            p.restore();
        }
        if (m_border.isValid()) {
            p.setPen(QPen(m_border, 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape);
        }
    }

private:
    QColor m_ground;
    QColor m_border;
    QColor m_bar;
    qreal m_radius;
};

// Builds the header's small label with the kind's icon. Its size policy lets it be no wider than
// its content, so it stays a chip when a layout has room to spare.
QWidget *chip(const KToneColors &palette, const QString &kind, const QString &text)
{
    auto *box = new Box(palette.bg, QColor(), QColor(), 13);
    box->setObjectName(QStringLiteral("gyoumu-chip"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(10, 4, 12, 4);
    layout->setSpacing(6);
    layout->addWidget(new KLucide(kindIcon(kind), 14, palette.fg));
    layout->addWidget(label(text, operations_type::kChipBoldPx, QFont::Bold, palette.fg, false));
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return box;
}

} // namespace gyoumu_screen

namespace gs = gyoumu_screen;

GyoumuWorklistScreen::GyoumuWorklistScreen(QString kind, QWidget *parent)
    : KScreen(parent), m_kind(std::move(kind)), m_palette(gyoumu::paletteOf(m_kind)),
      m_search(new KSearchField), m_debounce(KTimers::make(this))
{
    setObjectName(QStringLiteral("GyoumuWorklistScreen"));
    setAutoFillBackground(true);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("gyoumu"));
    m_frame.bar->setTitle(titleText());
    // The address is read when the action is pressed, not when it is made, so it follows the page
    // through each reload. Before the first page it is empty, and the action stays hidden until
    // render() finds an address.
    m_openWeb = kOpenWebBarAction(m_frame.bar, QStringLiteral("gyoumu"),
                                  [this] { return m_page ? m_page->webUrl : QString(); });
    m_openWeb->setToolTip(S::t(QStringLiteral("gw_open_web")).toHtmlEscaped());
    m_openWeb->hide();

    m_search->setObjectName(QStringLiteral("gyoumu-search"));
    // The field belongs to the screen from the start, because it has to outlive the content that
    // render() replaces, along with the text typed into it.
    m_search->setParent(this);
    m_search->hide();
    // Each change starts the single-shot timer over, so a word typed with less than half a second
    // between letters sends one query, 500 ms after the last letter.
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(500ms);
    connect(m_debounce, &KTimer::timeout, this, [this] { reload(); });
    connect(m_search, &KSearchField::changed, this, [this] { m_debounce->start(); });
    connect(m_search, &KSearchField::submitted, this, [this] {
        // Submitting searches at once. Without the stop, the timer started by the last letter
        // would send the same query again.
        m_debounce->stop();
        reload();
    });
}

GyoumuWorklistScreen::~GyoumuWorklistScreen()
{
    m_debounce->stop();
    // An answer still on its way is dropped.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

// Before a page is there, or when its title is empty, the title comes from the app's own texts
// under a key built from the kind, such as "mod_gyoumu_delivery".
QString GyoumuWorklistScreen::titleText() const
{
    const QString title = m_page ? m_page->title : QString();
    return title.isEmpty() ? S::t(QStringLiteral("mod_gyoumu_") + m_kind) : title;
}

// A width equal to the limit counts as wide. render() notes the answer it built for, and
// resizeEvent() compares against that note.
bool GyoumuWorklistScreen::isWide() const
{
    return width() >= kWideFrom;
}

// Reads one of the page's texts and gives an empty one while no page is loaded. Inside the class
// this name hides the widget helper, which is why that one is written gs::label.
QString GyoumuWorklistScreen::label(std::string_view key) const
{
    return m_page ? m_page->text(key) : QString();
}

void GyoumuWorklistScreen::clearSearch()
{
    m_search->clear();
    // Stopped after the clearing, so that a timer started by the change itself ends too and a
    // single reload follows.
    m_debounce->stop();
    reload();
}

// ---- loading and posting

QCoro::Task<void> GyoumuWorklistScreen::load(KLoadTicket ticket)
{
    // The search text is read as the load starts. Letters typed while the answer is on its way
    // count for the next load.
    kjson::Object query = gyoumu::pageQuery(m_kind, m_search->text());
    kjson::Object answer;
    try {
        QCoro::Task<kjson::Object> request = KApi::instance().get(
            area::operations::endpoints::kGyoumuWorklistPage.url(), std::move(query));
        answer = co_await std::move(request);
    } catch (...) {
        // Without a page the failed-load pane shows (with its retry); with one it stays.
        if (ticket && !m_page)
            throw;
        // A failure ends here when the ticket is stale or a page is already shown. The ticket is
        // tested before m_page, so a closed screen's members are not read.
        co_return;
    }
    // A ticket that no longer holds means a later load or the closing of the screen has overtaken
    // this answer. It is tested before anything of the screen is touched; otherwise an old search
    // could replace the result of a newer one.
    if (!ticket)
        co_return;
    showPage(std::move(answer));
}

void GyoumuWorklistScreen::showPage(kjson::Object page)
{
    m_page = area::operations::GyoumuWorklistPage::fromJson(page);
    // The new page brings its own received counts. Ids kept from before would be added again by
    // receivingProgress(): a part already counted in 4 of 5 would show as 5 of 5. This has to
    // happen before render().
    m_received.clear();
    render();
}

// Sends one action and returns whether the server accepted it, which can be true even when the
// screen has closed in the meantime. `key` names the button it belongs to: while the key is in
// m_busy that button is drawn disabled with a spinner. `reload` asks for a new page after success;
// callers that note the change themselves pass false.
QCoro::Task<bool> GyoumuWorklistScreen::post(QString key, kjson::Object fields, bool reload)
{
    // A second call with the same key sends nothing and returns false, which its caller treats
    // like a refusal. Other keys are free to run side by side.
    if (m_busy.contains(key))
        co_return false;
    m_busy.insert(key);
    // Redraws with the key in place, so the pressed button is replaced by its busy form before the
    // request leaves.
    render();
    // Taken before the first co_await, while the screen surely exists. It turns null when the
    // screen is destroyed.
    QPointer<GyoumuWorklistScreen> guard(this);
    const kjson::Object body = gyoumu::actionBody(m_kind, fields);
    bool accepted = false;
    QString message;
    bool failed = false;
    try {
        QCoro::Task<kjson::Object> request = KApi::instance().post(
            area::operations::endpoints::kGyoumuWorklistPage.url(), kjson::Value(body));
        const kjson::Object answer = co_await std::move(request);
        // Set as soon as the answer arrives, before its message is read, so the result tells of
        // the server's decision alone.
        accepted = true;
        message = kjson::str(answer, "message");
    } catch (const KApiError &error) {
        // An error from the server side carries its own wording; whatever else is thrown gets the
        // general text below.
        message = kFailureText(error);
        failed = true;
    } catch (...) {
        message = S::t(QStringLiteral("common_error"));
        failed = true;
    }
    // From here on the toast, the busy set and render() need a living screen. After it has closed,
    // just the result is returned.
    if (guard.isNull())
        co_return accepted;
    if (failed) {
        toast(message, true);
    } else {
        toast(message.trimmed().isEmpty() ? S::t(QStringLiteral("gw_done")) : message);
        // The key stays busy while the new page loads, so the button cannot be pressed again on
        // rows that are about to change. The guard is tested once more because this wait can also
        // outlast the screen.
        if (reload) {
            QCoro::Task<void> reloading = reloadAndWait();
            co_await std::move(reloading);
            if (guard.isNull())
                co_return accepted;
        }
    }
    // The key goes last and needs its own render(): the one made by the reload still saw it as
    // busy and drew the spinner.
    m_busy.remove(key);
    render();
    co_return accepted;
}

void GyoumuWorklistScreen::toast(const QString &text, bool error)
{
    mdToast(this, text, error);
}

// Asks in the screen's name with the kind's main colour. The text is taken by value, so it lives
// as long as the question is open.
QCoro::Task<bool> GyoumuWorklistScreen::confirm(QString text)
{
    QCoro::Task<bool> asking = mpConfirm(this, std::move(text), false, m_palette.line);
    co_return co_await std::move(asking);
}

// Receives a single part without fetching the page again. The busy key "p" plus the id is the one
// receivingAction() looks up for its spinner, so both have to be built alike.
QCoro::Task<void> GyoumuWorklistScreen::receive(qint64 id)
{
    QPointer<GyoumuWorklistScreen> guard(this);
    kjson::Object fields;
    fields["op"] = "receive";
    fields["part_id"] = id;
    QCoro::Task<bool> posting = post(QStringLiteral("p%1").arg(id), std::move(fields), false);
    const bool accepted = co_await std::move(posting);
    // After a refusal or a failure the part stays open and its button comes back, since post() has
    // already shown the message.
    if (!accepted || guard.isNull())
        co_return;
    // Noting the id stands in for the reload: the redraw shows the part as received and moves the
    // group's count on by one, from 3/5 to 4/5, say.
    m_received.insert(id);
    render();
}

// Receives the open parts of a group one after the other, after a single question. The group is a
// copy, because a reload during the waits replaces the page it came from.
QCoro::Task<void> GyoumuWorklistScreen::receiveAll(area::operations::GyoumuGroup group)
{
    QPointer<GyoumuWorklistScreen> guard(this);
    // The list is fixed before the question is asked. With nothing open, no question appears.
    const QList<qint64> ids = gyoumu::openPartIds(group, m_received);
    if (ids.isEmpty())
        co_return;
    QCoro::Task<bool> asking = confirm(label("confirm_all"));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || guard.isNull())
        co_return;
    // Each part waits for the answer to the one before it. With ids 11, 12 and 13 and a refusal of
    // 12, part 11 stays received and 13 is not sent.
    for (const qint64 id : ids) {
        kjson::Object fields;
        fields["op"] = "receive";
        fields["part_id"] = id;
        QCoro::Task<bool> posting = post(QStringLiteral("p%1").arg(id), std::move(fields), false);
        const bool accepted = co_await std::move(posting);
        // The guard comes first, as the members below need the screen. `accepted` is also false
        // when the part's own button is already sending it, and the run ends there too.
        if (guard.isNull() || !accepted)
            co_return;
        // Noted and redrawn part by part, so the progress bar moves during the run and parts done
        // before a stop keep their mark.
        m_received.insert(id);
        render();
    }
}

// Runs the step of one delivery row: question, then post. The row is a copy made by the button's
// action, so it stays whole when render() replaces the page's widgets meanwhile.
QCoro::Task<void> GyoumuWorklistScreen::runDeliveryStep(area::operations::GyoumuRow row)
{
    QPointer<GyoumuWorklistScreen> guard(this);
    if (!m_page)
        co_return;
    const std::optional<QString> question = gyoumu::deliveryQuestion(*m_page, row);
    if (question) {
        if (question->isEmpty())
            co_return;
        QCoro::Task<bool> asking = confirm(*question);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || guard.isNull())
            co_return;
    }
    // deliveryAction() asks m_busy for the same "r" key, built from the row's number, to show its
    // spinner.
    const QString key = QStringLiteral("r%1").arg(row.number);
    QCoro::Task<bool> posting = post(key, gyoumu::deliveryFields(row));
    co_await std::move(posting);
}

// Moves an invoice on to its next state, after a question when the invoice calls for one. It works
// on a copy, since the page may change while the question is open.
QCoro::Task<void> GyoumuWorklistScreen::runInvoiceStep(area::operations::GyoumuInvoice invoice)
{
    QPointer<GyoumuWorklistScreen> guard(this);
    if (invoice.confirm) {
        QCoro::Task<bool> asking = confirm(label("confirm_send"));
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || guard.isNull())
            co_return;
    }
    kjson::Object fields;
    fields["op"] = "to";
    // The id goes back in the form the page gave it, or as 0 when there is none. `number` serves
    // for the busy key alone, which billingGroup() builds the same way.
    fields["invoice_id"] = invoice.id ? *invoice.id : kjson::Value(0);
    fields["to"] = kjson::jstr(invoice.next);
    const QString key = QStringLiteral("i%1").arg(invoice.number);
    QCoro::Task<bool> posting = post(key, std::move(fields));
    co_await std::move(posting);
}

// Asks for the month first and posts nothing when the choice is cancelled. The page's proposed
// month is what the dialog starts from.
QCoro::Task<void> GyoumuWorklistScreen::generateInvoice(area::operations::GyoumuGroup group)
{
    QPointer<GyoumuWorklistScreen> guard(this);
    QCoro::Task<std::optional<QString>> picking = pickMonth(label("period_default"));
    const std::optional<QString> month = co_await std::move(picking);
    if (!month || guard.isNull())
        co_return;
    kjson::Object fields;
    fields["op"] = "generate";
    fields["client_id"] = group.clientId ? *group.clientId : kjson::Value(0);
    fields["period"] = kjson::jstr(*month);
    // Keyed by client, because a group that has no invoice yet offers no invoice number to go by.
    // billingGroup() looks up the same "g" key.
    const QString key = QStringLiteral("g%1").arg(group.clientNumber);
    QCoro::Task<bool> posting = post(key, std::move(fields));
    co_await std::move(posting);
}

// Shows the month dialog and returns the chosen "YYYY-MM". Nothing is returned when the screen has
// no overlay host, when the dialog is dismissed or when it is cancelled; the caller treats these
// alike.
QCoro::Task<std::optional<QString>> GyoumuWorklistScreen::pickMonth(QString proposed)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return std::nullopt;
    const gyoumu::Months months = gyoumu::billingMonths(proposed, QDate::currentDate());

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("gyoumu-month"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    layout->setSpacing(KTheme::kSpaceL);
    auto *title = gs::label(S::t(QStringLiteral("gw_period")),
                            operations_type::kPickMonthTitleBoldPx, QFont::Bold, KTheme::kText);
    title->setObjectName(QStringLiteral("gyoumu-month-title"));
    layout->addWidget(title);
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("gyoumu-month-box"));
    // Each month is stored as the item's data as well as its text, and the data is what the
    // confirm button returns.
    for (const QString &month : months.months)
        box->addItem(month, month);
    box->setCurrentIndex(months.selected);
    layout->addWidget(box);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("gyoumu-month-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    // Cancel closes with an empty variant. Its type is not a string, so the test after the wait
    // turns it into "no month".
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant()); });
    buttons->addWidget(cancel);
    auto *ok = new QPushButton(kPlainButtonText(label("invoice_btn")));
    ok->setObjectName(QStringLiteral("gyoumu-month-ok"));
    ok->setStyleSheet(QStringLiteral("QPushButton#gyoumu-month-ok { background: %1; color: %2; "
                                     "min-height: 40px; border-radius: 8px; padding: 0 16px; }")
                          .arg(m_palette.line.name(), ops::kGyoumuWhite.name()));
    // The content widget is the connection's context, so the handler, which reads `box`, goes away
    // together with the dialog.
    QObject::connect(ok, &QPushButton::clicked, content, [content, box] {
        KOverlayHost::close(content, box->currentData().toString());
    });
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    KOverlayOptions options;
    options.maxWidth = 420;
    options.objectName = QStringLiteral("gyoumu-month-dialog");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // Covers both ways of leaving without a month: no result at all, and the empty variant from
    // the cancel button.
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result->toString();
}

// Follows a link that caseLinkOf() or billingRow() has already decided on. The opening is
// detached, so the press returns at once, and a link of kind None does nothing.
void GyoumuWorklistScreen::openCase(const gyoumu::CaseLink &link)
{
    if (link.kind == gyoumu::CaseLink::Kind::Products) {
        kDetach(KNav::instance().openDestination(link.url), QStringLiteral("opening a case"));
    } else if (link.kind == gyoumu::CaseLink::Kind::Ticket) {
        kDetach(area::operations::openTicketDetail(TicketDetailArgs{link.ticket, {}, 0}),
                QStringLiteral("opening a ticket"));
    }
}

void GyoumuWorklistScreen::goBack()
{
    // The page names the filter the tickets list should open with; without one the list opens on
    // "all".
    QString fstate = label("back_fstate");
    if (fstate.isEmpty())
        fstate = QStringLiteral("all");
    kDetach(area::operations::openTickets(TicketsArgs{fstate, {}}),
            QStringLiteral("opening the tickets list"));
}

void GyoumuWorklistScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // A rebuild is costly with long lists, so it runs only when the width crosses the wide limit,
    // not at each step of a drag. Without a page there is nothing to arrange.
    if (m_page && m_shownWide != isWide())
        render();
}

// ---- building

void GyoumuWorklistScreen::render()
{
    m_frame.bar->setTitle(titleText());
    // Actions and resizing can bring control here too, but before the first page there are no
    // groups to build, so the loading state is shown.
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    const area::operations::GyoumuWorklistPage &page = *m_page;
    m_openWeb->setVisible(!page.webUrl.isEmpty());
    // Recorded before building, so that resizeEvent() compares with the arrangement that is really
    // on show.
    m_shownWide = isWide();
    // The search field lives with the screen: it leaves the old content before that goes.
    m_search->hide();
    // Left inside the old content, the field would be deleted along with it and m_search would
    // dangle. buildSearch() puts it into the new content and shows it again.
    m_search->setParent(this);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("gyoumu-content"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    layout->setSpacing(KTheme::kSpaceM);
    layout->addWidget(buildHero());
    const QString &note = page.note;
    if (!note.isEmpty())
        layout->addWidget(buildNote(note));
    layout->addWidget(buildSearch());
    // The search field above is added even without groups, so a search that finds nothing can
    // still be changed or cleared.
    const QList<area::operations::GyoumuGroup> &groups = page.groups;
    if (groups.isEmpty())
        layout->addWidget(buildEmpty(page.empty));
    for (const area::operations::GyoumuGroup &group : groups) {
        if (m_kind == u"receiving")
            layout->addWidget(receivingGroup(group));
        else if (m_kind == u"delivery")
            layout->addWidget(deliveryGroup(group));
        else
            layout->addWidget(billingGroup(group));
    }
    // The stretch takes the height left over, so a few cards stay at the top instead of spreading
    // out.
    layout->addStretch(1);
    // The content is handed to the frame once it is complete, so the user does not see it half
    // built.
    m_frame.showContent(content);
}

// Builds the header in two forms from the same texts and the same back action: a card with the
// tile, texts and button side by side when wide, the kit's page hero when narrow. Both carry the
// object name "gyoumu-hero".
QWidget *GyoumuWorklistScreen::buildHero()
{
    const area::operations::GyoumuWorklistPage &page = *m_page;
    const QString &title = page.title;
    const QString &subtitle = page.subtitle;
    const QString icon = gs::kindIcon(m_kind);
    KHeroAction back;
    back.label = page.backLabel;
    back.icon = KLucide::icon(QStringLiteral("arrow-left"), m_palette.fg);
    back.kind = KActionKind::Outline;
    back.onPressed = [this] { goBack(); };

    if (isWide()) {
        QHBoxLayout *line = nullptr;
        QWidget *inner = gs::row(line, KTheme::kSpaceM);
        line->addWidget(new gs::Tile(m_palette, icon), 0, Qt::AlignTop);
        QVBoxLayout *texts = nullptr;
        QWidget *textHost = gs::column(texts, KTheme::kSpaceXs);
        auto *heading =
            gs::label(title, operations_type::kBuildHeroHeadingBoldPx2, QFont::Bold, KTheme::kText);
        heading->setObjectName(QStringLiteral("gyoumu-title"));
        texts->addWidget(heading);
        if (!subtitle.isEmpty())
            texts->addWidget(gs::label(subtitle, operations_type::kBuildHeroNormalPx, QFont::Normal,
                                       ops::kGyoumuGrey));
        // Aligned left, because a column would otherwise give the chip's cell the full width of
        // the texts.
        texts->addWidget(gs::chip(m_palette, m_kind, page.chip), 0, Qt::AlignLeft);
        line->addWidget(textHost, 1);
        auto *backButton = new KActionButton(back);
        backButton->setObjectName(QStringLiteral("gyoumu-back"));
        backButton->setMaximumWidth(300);
        line->addWidget(backButton, 0, Qt::AlignVCenter);
        auto *card = new KAccentCard(inner, std::nullopt, QMargins(18, 16, 18, 16));
        card->setObjectName(QStringLiteral("gyoumu-hero"));
        return card;
    }
    KPageHeroParams hero;
    hero.icon = KLucide::icon(icon, ops::kGyoumuWhite);
    hero.title = title;
    hero.subtitle = subtitle;
    hero.accent = m_palette.line;
    hero.actions = {back};
    hero.bottom = gs::chip(m_palette, m_kind, page.chip);
    auto *head = new KPageHero(hero);
    head->setObjectName(QStringLiteral("gyoumu-hero"));
    return head;
}

// The ground is the kind's light colour at 45 percent, with a bar in its main colour at the left
// edge. The left margin of 16 keeps the icon well clear of that 3-pixel bar.
QWidget *GyoumuWorklistScreen::buildNote(const QString &text)
{
    auto *box = new gs::Box(gs::withAlpha(m_palette.bg, 0.45), ops::kGyoumuLine, m_palette.line);
    box->setObjectName(QStringLiteral("gyoumu-note"));
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(16, 12, 14, 12);
    line->setSpacing(KTheme::kSpaceS);
    auto *info = new QLabel;
    info->setPixmap(KIcons::named(QStringLiteral("info"), m_palette.fg).pixmap(18, 18));
    // Held at the top so that the icon stays beside the first line when the text wraps.
    line->addWidget(info, 0, Qt::AlignTop);
    line->addWidget(
        gs::label(text, operations_type::kBuildNoteNormalPx, QFont::Normal, KTheme::kText), 1);
    return box;
}

QWidget *GyoumuWorklistScreen::buildEmpty(const QString &text)
{
    QVBoxLayout *layout = nullptr;
    QWidget *inner = gs::column(layout, KTheme::kSpaceS);
    layout->addWidget(new KLucide(QStringLiteral("circle-check"), 36, ops::kGyoumuGreen), 0,
                      Qt::AlignHCenter);
    auto *shown =
        gs::label(text, operations_type::kBuildEmptyShownNormalPx, QFont::Normal, ops::kGyoumuGrey);
    shown->setAlignment(Qt::AlignCenter);
    layout->addWidget(shown);
    auto *card = new KCard(inner, QMargins(18, 28, 18, 28));
    card->setObjectName(QStringLiteral("gyoumu-empty"));
    return card;
}

// Takes the screen's one search field into a new host. The texts are set on each build because
// they come from the page, and the limits because the field keeps what an earlier arrangement gave
// it.
QWidget *GyoumuWorklistScreen::buildSearch()
{
    m_search->setPlaceholderText(m_page->label("search"));
    // A tooltip may be read as rich text, so the page's text is escaped to appear as written.
    m_search->clearAction()->setToolTip(m_page->label("reset").toHtmlEscaped());
    // The narrow form has to lift the limit again: the same field may still carry the 420 pixels
    // of a wide one.
    m_search->setMaximumWidth(isWide() ? 420 : QWIDGETSIZE_MAX);
    auto *host = new QWidget;
    auto *line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_search, 1);
    if (isWide())
        line->addStretch(0);
    // render() hid the field before moving it, and a widget hidden on purpose stays hidden in its
    // new parent until it is shown.
    m_search->show();
    return host;
}

// Joins a tinted head and a body into one card, with a line between them. Both widgets pass to the
// card through its layouts. The body adds no margins here, so rows and table heads can reach the
// card's edges and bring their own.
QWidget *GyoumuWorklistScreen::groupCard(QWidget *body, QWidget *head)
{
    QVBoxLayout *layout = nullptr;
    QWidget *inner = gs::column(layout, 0);
    layout->addWidget(gs::tinted(head, gs::withAlpha(m_palette.bg, 0.5), QMargins(14, 12, 14, 12)));
    layout->addWidget(gs::divider());
    layout->addWidget(body);
    auto *card = new KCard(inner, QMargins(0, 0, 0, 0));
    card->setObjectName(QStringLiteral("gyoumu-group"));
    return card;
}

// Builds a filled or outlined action button. A busy one is made disabled, with a spinner in the
// icon's place, and its `onPress` is not connected at all; the render() after the action ends
// makes a fresh button that works.
QWidget *GyoumuWorklistScreen::button(const QString &text, const QString &iconName,
                                      std::function<void()> onPress, bool busy, bool outline,
                                      const QString &name)
{
    const QColor ink = outline ? m_palette.fg : ops::kGyoumuWhite;
    auto *b = new QPushButton(busy ? QIcon() : gs::icon(iconName, ink), kPlainButtonText(text));
    b->setObjectName(name.isEmpty() ? QStringLiteral("gyoumu-button") : name);
    b->setProperty("busy", busy);
    b->setProperty("iconName", iconName);
    b->setCursor(Qt::PointingHandCursor);
    b->setMaximumWidth(260);
    b->setIconSize(QSize(16, 16));
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                       "border-radius: 8px; padding: 0 12px; min-height: 34px; max-height: 34px; "
                       "font-size: %4px; font-weight: 600; }"
                       "QPushButton:disabled { color: %2; }")
            .arg(outline ? QStringLiteral("transparent") : m_palette.line.name(), ink.name(),
                 m_palette.line.name(),
                 QString::number(
                     qMax(13, KKitStyle::font(operations_type::kButtonPx).pixelSize()))));
    if (busy) {
        b->setEnabled(false);
        auto *spin = new KLoading(14, outline ? m_palette.line : ops::kGyoumuWhite, b);
        spin->setObjectName(QStringLiteral("gyoumu-button-spinner"));
        // The button is 36 high, 34 plus a border of 1 above and below, so a spinner of 14 is
        // centred at (36 - 14) / 2 = 11. The left padding of 30 set below is 10 + 14 + 6, which
        // keeps the text clear of it.
        spin->move(10, 11);
        // Appended after the first rules, so this padding overrides the 12 pixels set there.
        b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { padding-left: 30px; }"));
    } else {
        connect(b, &QPushButton::clicked, b, [onPress = std::move(onPress)] { onPress(); });
    }
    b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return b;
}

QWidget *GyoumuWorklistScreen::pill(const QString &text, const QString &tone)
{
    auto *shown = new gs::Pill(text, gyoumu::pillOf(tone, m_palette));
    shown->setObjectName(QStringLiteral("gyoumu-pill"));
    return shown;
}

// Returns null for an empty address, so callers have to test the result before adding it. The
// address is copied into the press action and does not depend on the page staying loaded.
QWidget *GyoumuWorklistScreen::webButton(const QString &url)
{
    if (url.isEmpty())
        return nullptr;
    auto *b = new QToolButton;
    b->setObjectName(QStringLiteral("gyoumu-web"));
    b->setIcon(KLucide::icon(QStringLiteral("external-link"), ops::kGyoumuGrey));
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(S::t(QStringLiteral("gw_open_web")).toHtmlEscaped());
    b->setAccessibleName(S::t(QStringLiteral("gw_open_web")));
    connect(b, &QToolButton::clicked, b, [url] { kOpenWeb(url); });
    return b;
}

// Shows a case number and, when there are products, their count with the page's unit. caseLinkOf()
// decides where the number leads; for None the action stays empty and the number is drawn as text
// that cannot be pressed.
QWidget *GyoumuWorklistScreen::caseLink(const QString &caseNo, qint64 ticket, const QString &url,
                                        qint64 products, const QString &unit)
{
    const gyoumu::CaseLink link = gyoumu::caseLinkOf(products, ticket, url);
    QHBoxLayout *line = nullptr;
    QWidget *host = gs::row(line, 6);
    gs::Run number{caseNo, operations_type::kCaseLinkNumberBoldPx, QFont::Bold, m_palette.fg, true,
                   true};
    std::function<void()> onPress;
    // The link is captured by value, because the press comes long after this method has returned.
    if (link.kind != gyoumu::CaseLink::Kind::None)
        onPress = [this, link] { openCase(link); };
    auto *shown = new gs::Runs({number}, onPress);
    shown->setObjectName(QStringLiteral("gyoumu-case"));
    line->addWidget(shown);
    if (products > 0) {
        line->addWidget(new KLucide(QStringLiteral("boxes"), 14, ops::kGyoumuGrey));
        line->addWidget(gs::label(QString::number(products) + unit,
                                  operations_type::kCaseLinkNormalPx, QFont::Normal,
                                  ops::kGyoumuGrey, false));
    }
    host->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return host;
}

// Lays out a head line and `count` rows. `cells` has to return one widget per column and then the
// action, which goes into a fixed cell at the right; null stands for an empty place. The function
// is called during this call and not kept, so it may capture the caller's locals by reference.
// `headAction` may be null.
QWidget *GyoumuWorklistScreen::table(const QList<area::operations::GyoumuColumn> &columns,
                                     const std::function<QList<QWidget *>(int)> &cells, int count,
                                     const QList<int> &weights, QWidget *headAction)
{
    const auto line = [&weights](const QList<QWidget *> &parts) {
        QHBoxLayout *layout = nullptr;
        QWidget *host = gs::row(layout, 10);
        for (int i = 0; i < parts.size(); ++i) {
            // An empty widget takes the place of a null, so the remaining cells keep their
            // positions and weights.
            QWidget *part = parts.at(i) ? parts.at(i) : new QWidget;
            if (i + 1 < parts.size()) {
                auto *cell = new QWidget;
                auto *cellLayout = new QHBoxLayout(cell);
                cellLayout->setContentsMargins(0, 0, 0, 0);
                cellLayout->addWidget(part, 1);
                // Each row is a layout of its own, so the columns line up only if the contents
                // have no say in the widths. Ignoring the width hint leaves it to the weights:
                // with five columns and 5, 1, 3, 2, 2, the first gets 5/13 of the shared width in
                // head and rows alike.
                cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                layout->addWidget(cell, gyoumu::tableWeight(weights, i));
            } else {
                auto *last = new QWidget;
                // A fixed width rather than a weight: rows have buttons of different lengths or
                // none, and the weighted columns before it must still get the same space in each
                // row.
                last->setFixedWidth(190);
                auto *lastLayout = new QHBoxLayout(last);
                lastLayout->setContentsMargins(0, 0, 0, 0);
                lastLayout->setSpacing(6);
                lastLayout->addStretch(1);
                lastLayout->addWidget(part);
                layout->addWidget(last);
            }
        }
        return host;
    };
    QVBoxLayout *layout = nullptr;
    QWidget *host = gs::column(layout, 0);
    QList<QWidget *> head;
    for (const area::operations::GyoumuColumn &column : columns) {
        auto *caption = gs::label(column.label, operations_type::kTableCaptionBoldPx, QFont::Bold,
                                  ops::kGyoumuGrey);
        QFont font = caption->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        caption->setFont(font);
        head.append(caption);
    }
    head.append(headAction);
    // The head goes through the same builder as the rows and gets the same side margins of 14. If
    // one of them changes, the captions no longer stand above their cells.
    auto *headLine = gs::tinted(line(head), ops::kGyoumuHead, QMargins(14, 8, 14, 8));
    headLine->setObjectName(QStringLiteral("gyoumu-table-head"));
    layout->addWidget(headLine);
    for (int i = 0; i < count; ++i) {
        // The line comes before each row, so it also parts the first row from the head.
        layout->addWidget(gs::divider());
        auto *rowHost = line(cells(i));
        rowHost->setObjectName(QStringLiteral("gyoumu-table-row"));
        rowHost->layout()->setContentsMargins(14, 10, 14, 10);
        layout->addWidget(rowHost);
    }
    return host;
}

// ---- receiving

QWidget *GyoumuWorklistScreen::receivingAction(const area::operations::GyoumuRow &row)
{
    const qint64 id = row.number;
    // Asked first, because the loaded row still says it can be received after this screen has
    // received it. In another order the button would come back.
    if (m_received.contains(id)) {
        QHBoxLayout *line = nullptr;
        QWidget *host = gs::row(line, 4);
        host->setObjectName(QStringLiteral("gyoumu-received"));
        line->addWidget(new KLucide(QStringLiteral("circle-check"), 16, ops::kGyoumuGreen));
        line->addWidget(gs::label(label("received"), operations_type::kReceivingActionBoldPx,
                                  QFont::Bold, ops::kGyoumuGreen, false));
        return host;
    }
    // The server takes no receipt for such a part, so a dash stands where the button would be.
    if (!row.receivable)
        return gs::label(QStringLiteral("—"), operations_type::kReceivingActionNormalPx,
                         QFont::Normal, ops::kGyoumuGrey, false);
    // The press action captures the id alone. The button is busy while "p" plus the id is in
    // m_busy, whether receive() or receiveAll() put it there.
    return button(
        label("receive"), QStringLiteral("archive"),
        [this, id] { kDetach(receive(id), QStringLiteral("receiving a part")); },
        m_busy.contains(QStringLiteral("p%1").arg(id)), false,
        QStringLiteral("gyoumu-receive-%1").arg(id));
}

QWidget *GyoumuWorklistScreen::receivingGroup(const area::operations::GyoumuGroup &group)
{
    const area::operations::GyoumuWorklistPage &page = *m_page;
    const QList<area::operations::GyoumuRow> &rows = group.rows;
    const QList<area::operations::GyoumuColumn> &columns = page.columns;
    // Worked out again at each render from the page's counts and the parts received since, so the
    // head always agrees with the rows below it.
    const gyoumu::Progress progress = gyoumu::receivingProgress(group, m_received);
    const bool wide = isWide();

    // Made once and placed once, in the table head when wide and beside the count when narrow. A
    // new arrangement has to place it as well, or the widget would be left without an owner.
    QWidget *receiveAllButton = nullptr;
    if (page.canAct && !progress.complete) {
        receiveAllButton = button(
            label("receive_all"), QStringLiteral("check-check"),
            [this, group] { kDetach(receiveAll(group), QStringLiteral("receiving parts")); }, false,
            true, QStringLiteral("gyoumu-receive-all"));
    }

    // Head: the case link, title and client; then the progress.
    QVBoxLayout *headLayout = nullptr;
    QWidget *head = gs::column(headLayout, KTheme::kSpaceS);
    QHBoxLayout *first = nullptr;
    QWidget *firstLine = gs::row(first, KTheme::kSpaceS);
    // The flow layout moves the title and client on to further lines when the card is narrow,
    // while the web button keeps its place at the right.
    auto *flowHost = new QWidget;
    auto *flow = new KFlowLayout(flowHost, KTheme::kSpaceS, KTheme::kSpaceXs);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(caseLink(group.caseNo, group.ticketId, group.webUrl, group.products,
                             page.label("products_unit")));
    flow->addWidget(gs::label(group.title, operations_type::kReceivingGroupBoldPx, QFont::Bold,
                              KTheme::kText, false));
    flow->addWidget(
        kMetaChip({group.client, KIcons::named(QStringLiteral("apartment"), ops::kGyoumuGrey),
                   std::nullopt}));
    first->addWidget(flowHost, 1);
    if (QWidget *web = webButton(group.webUrl))
        first->addWidget(web, 0, Qt::AlignTop);
    headLayout->addWidget(firstLine);

    QHBoxLayout *second = nullptr;
    QWidget *secondLine = gs::row(second, KTheme::kSpaceS);
    if (progress.complete) {
        auto *done = gs::label(label("case_done"), operations_type::kReceivingGroupDoneBoldPx,
                               QFont::Bold, ops::kGyoumuGreen, false);
        done->setObjectName(QStringLiteral("gyoumu-case-done"));
        second->addWidget(done);
    }
    // A group is also complete when all the rows listed here are received, even with the count
    // below the total. The bar is then green though not full.
    auto *bar =
        new gs::Bar(progress.fraction, progress.complete ? ops::kGyoumuGreen : m_palette.line);
    bar->setObjectName(QStringLiteral("gyoumu-progress"));
    second->addWidget(bar, 1);
    // The text shows the page's total as it is; the fraction alone counts a total below 1 as 1.
    qint64 total = group.progressTotal;
    auto *count = new KFigure(
        QStringLiteral("%1/%2 %3").arg(progress.received).arg(total).arg(label("received")),
        operations_type::kReceivingGroupCountDemiBoldPx, QFont::DemiBold, ops::kGyoumuGrey);
    count->setObjectName(QStringLiteral("gyoumu-progress-text"));
    second->addWidget(count);
    if (!wide && receiveAllButton)
        second->addWidget(receiveAllButton);
    headLayout->addWidget(secondLine);

    // Body.
    const auto partCell = [](const area::operations::GyoumuRow &row) {
        // The product number comes first in grey with tabular digits, then the part's name in
        // bold. Without a product number the name stands alone.
        QList<gs::Run> runs;
        const QString &productNo = row.productNo;
        if (!productNo.isEmpty())
            runs.append({productNo + QStringLiteral("  "), operations_type::kReceivingGroupNormalPx,
                         QFont::Normal, ops::kGyoumuGrey, true});
        runs.append({row.cell(QStringLiteral("part")), operations_type::kReceivingGroupBoldPx,
                     QFont::Bold, KTheme::kText});
        auto *shown = new gs::Runs(runs);
        shown->setObjectName(QStringLiteral("gyoumu-part"));
        return shown;
    };
    QWidget *body = nullptr;
    if (wide) {
        body = table(
            columns,
            [&](int i) {
                const area::operations::GyoumuRow &row = rows.at(i);
                QList<QWidget *> parts;
                for (const area::operations::GyoumuColumn &col : columns) {
                    const QString &key = col.key;
                    if (key == u"part") {
                        parts.append(partCell(row));
                    } else if (col.mono) {
                        // Columns the page marks as `mono` hold figures and get the widget for
                        // those; the others are labels that can wrap.
                        parts.append(new KFigure(row.cell(key),
                                                 operations_type::kReceivingGroupNormalPx2,
                                                 QFont::Normal, KTheme::kText));
                    } else {
                        parts.append(gs::label(row.cell(key),
                                               operations_type::kReceivingGroupNormalPx,
                                               QFont::Normal, KTheme::kText));
                    }
                }
                // The action is the extra cell after the columns, which table() puts at the right.
                parts.append(receivingAction(row));
                return parts;
            },
            int(rows.size()), {5, 1, 3, 2, 2}, receiveAllButton);
    } else {
        QVBoxLayout *list = nullptr;
        body = gs::column(list, 0);
        for (int i = 0; i < rows.size(); ++i) {
            const area::operations::GyoumuRow &row = rows.at(i);
            // No line before the first entry, because groupCard() already draws one under the
            // head.
            if (i > 0)
                list->addWidget(gs::divider());
            QHBoxLayout *entry = nullptr;
            QWidget *entryHost = gs::row(entry, KTheme::kSpaceS);
            entryHost->setObjectName(QStringLiteral("gyoumu-entry"));
            entry->setContentsMargins(14, 10, 14, 10);
            QVBoxLayout *texts = nullptr;
            QWidget *textHost = gs::column(texts, 6);
            texts->addWidget(partCell(row));
            auto *chipsHost = new QWidget;
            auto *chips = new KFlowLayout(chipsHost, 6, 6);
            chips->setContentsMargins(0, 0, 0, 0);
            for (const area::operations::GyoumuColumn &col : columns) {
                const QString &key = col.key;
                const QString value = row.cell(key);
                // The part is shown on the line above, and a dash marks a cell without a value, so
                // neither gets a chip.
                if (key == u"part" || value == u"—")
                    continue;
                chips->addWidget(kMetaChip(
                    {(col.label + QLatin1Char(' ') + value).trimmed(), QIcon(), std::nullopt}));
            }
            texts->addWidget(chipsHost);
            entry->addWidget(textHost, 1);
            entry->addWidget(receivingAction(row), 0, Qt::AlignVCenter);
            list->addWidget(entryHost);
        }
    }
    return groupCard(body, head);
}

// ---- delivery

QWidget *GyoumuWorklistScreen::deliveryCell(const area::operations::GyoumuRow &row,
                                            const QString &key)
{
    const auto cell = [&row](const char *name) { return row.cell(QLatin1String(name)); };
    if (key == u"no") {
        // No press action is given, so the number is just text here; the links of a delivery card
        // are in its head and its steps.
        auto *shown = new gs::Runs({{cell("no"), operations_type::kDeliveryCellShownBoldPx,
                                     QFont::Bold, m_palette.fg, true}});
        shown->setObjectName(QStringLiteral("gyoumu-no"));
        return shown;
    }
    if (key == u"title")
        return gs::label(cell("title"), operations_type::kDeliveryCellDemiBoldPx, QFont::DemiBold,
                         KTheme::kText);
    if (key == u"customer") {
        QVBoxLayout *layout = nullptr;
        QWidget *host = gs::column(layout, 2);
        layout->addWidget(gs::label(cell("customer"), operations_type::kDeliveryCellNormalPx,
                                    QFont::Normal, KTheme::kText));
        if (!cell("customer_sub").isEmpty())
            layout->addWidget(gs::label(cell("customer_sub"),
                                        operations_type::kDeliveryCellNormalPx2, QFont::Normal,
                                        ops::kGyoumuGrey));
        return host;
    }
    if (key == u"dn") {
        QHBoxLayout *line = nullptr;
        QWidget *host = gs::row(line, 0);
        // The status needs two cells, its text under "dn" and its tone under "dn_tone". The
        // stretch after it keeps the pill at the width of its text.
        line->addWidget(pill(cell("dn"), cell("dn_tone")));
        line->addStretch(1);
        return host;
    }
    return gs::label(row.cell(key), operations_type::kDeliveryCellNormalPx3, QFont::Normal,
                     ops::kGyoumuGrey);
}

// A row has a step to run, a link, both or neither. Neither gives null, which table() fills with
// an empty place and the narrow list tests for. `showDone` adds the note on finished work beside a
// link; the wide table asks for it, the narrow list leaves it out.
QWidget *GyoumuWorklistScreen::deliveryAction(const area::operations::GyoumuRow &row, bool showDone)
{
    const std::optional<area::operations::GyoumuStep> &action = row.step;
    const std::optional<area::operations::GyoumuLink> &link = row.link;
    if (!action && !link)
        return nullptr;
    QHBoxLayout *line = nullptr;
    QWidget *host = gs::row(line, 6);
    host->setObjectName(QStringLiteral("gyoumu-step"));
    if (!action) {
        const QString &done = link->done;
        if (showDone && !done.isEmpty()) {
            line->addWidget(new KLucide(QStringLiteral("circle-check"), 16, ops::kGyoumuGreen));
            auto *doneText = gs::label(done, operations_type::kDeliveryActionDoneTextNormalPx,
                                       QFont::Normal, ops::kGyoumuGrey, false);
            doneText->setObjectName(QStringLiteral("gyoumu-step-done"));
            line->addWidget(doneText);
        }
        // Copied out of the row, because the press action outlives the reference to it.
        const QString url = link->url;
        line->addWidget(button(
            link->label, QStringLiteral("external-link"), [url] { kOpenWeb(url); }, false, true,
            QStringLiteral("gyoumu-step-link")));
        return host;
    }
    // Maps the page's icon names to the Lucide ones. A name that is not listed gets the plain
    // chevron, so a new step still has an icon.
    static const QHash<QString, QString> icons = {{"create", "file-plus"},
                                                  {"start", "circle-dot"},
                                                  {"approve", "check"},
                                                  {"publish", "share-2"},
                                                  {"deliver", "truck"}};
    const qint64 id = row.number;
    // The action captures the whole row by value, as runDeliveryStep() needs its step, id and
    // number after the page may have changed.
    line->addWidget(button(
        action->label, icons.value(action->icon, QStringLiteral("chevron-right")),
        [this, row] { kDetach(runDeliveryStep(row), QStringLiteral("running a delivery step")); },
        m_busy.contains(QStringLiteral("r%1").arg(id)), false,
        QStringLiteral("gyoumu-step-%1").arg(id)));
    // Beside a step the link shrinks to the small icon button, so the step stays the main choice.
    // With an empty address webButton() gives null and nothing is added.
    if (link)
        if (QWidget *web = webButton(link->url))
            line->addWidget(web);
    return host;
}

QWidget *GyoumuWorklistScreen::deliveryGroup(const area::operations::GyoumuGroup &group)
{
    const area::operations::GyoumuWorklistPage &page = *m_page;
    const QList<area::operations::GyoumuRow> &rows = group.rows;
    const QList<area::operations::GyoumuColumn> &columns = page.columns;

    QHBoxLayout *headLine = nullptr;
    QWidget *head = gs::row(headLine, KTheme::kSpaceS);
    auto *flowHost = new QWidget;
    auto *flow = new KFlowLayout(flowHost, KTheme::kSpaceS, KTheme::kSpaceXs);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(new KLucide(QStringLiteral("file-text"), 16, m_palette.fg));
    flow->addWidget(caseLink(group.caseNo, group.ticketId, group.webUrl, group.products,
                             page.label("products_unit")));
    flow->addWidget(gs::label(group.client, operations_type::kDeliveryGroupNormalPx, QFont::Normal,
                              ops::kGyoumuGrey, false));
    headLine->addWidget(flowHost, 1);
    if (QWidget *web = webButton(group.webUrl))
        headLine->addWidget(web, 0, Qt::AlignTop);

    QWidget *body = nullptr;
    if (isWide()) {
        // The five weights go with the page's columns in order, the widest being the second. A
        // column past the fifth would get the weight 2 from tableWeight().
        body = table(
            columns,
            [&](int i) {
                QList<QWidget *> parts;
                for (const area::operations::GyoumuColumn &col : columns)
                    parts.append(deliveryCell(rows.at(i), col.key));
                parts.append(deliveryAction(rows.at(i), true));
                return parts;
            },
            int(rows.size()), {1, 4, 3, 2, 2}, nullptr);
    } else {
        QVBoxLayout *list = nullptr;
        body = gs::column(list, 0);
        for (int i = 0; i < rows.size(); ++i) {
            const area::operations::GyoumuRow &row = rows.at(i);
            if (i > 0)
                list->addWidget(gs::divider());
            QVBoxLayout *entry = nullptr;
            QWidget *entryHost = gs::column(entry, 6);
            entryHost->setObjectName(QStringLiteral("gyoumu-entry"));
            entry->setContentsMargins(14, 10, 14, 10);
            QHBoxLayout *top = nullptr;
            // The title takes the spare width, so the number stays at the left and the status pill
            // at the right.
            QWidget *topLine = gs::row(top, KTheme::kSpaceS);
            top->addWidget(deliveryCell(row, QStringLiteral("no")));
            top->addWidget(deliveryCell(row, QStringLiteral("title")), 1);
            top->addWidget(deliveryCell(row, QStringLiteral("dn")));
            entry->addWidget(topLine);
            QStringList customer;
            // Joins the customer and its second line into one chip, as in "A · B". Empty values
            // and dashes are dropped, so no separator stands alone.
            for (const char *key : {"customer", "customer_sub"}) {
                const QString value = row.cell(QLatin1String(key));
                if (!value.isEmpty() && value != u"—")
                    customer.append(value);
            }
            auto *chipsHost = new QWidget;
            auto *chips = new KFlowLayout(chipsHost, 6, 6);
            chips->setContentsMargins(0, 0, 0, 0);
            auto *customerChip = kMetaChip(
                {customer.join(QStringLiteral(" · ")),
                 KIcons::named(QStringLiteral("apartment"), ops::kGyoumuGrey), std::nullopt});
            customerChip->setObjectName(QStringLiteral("gyoumu-customer"));
            chips->addWidget(customerChip);
            // The heading for the due date is taken by position, from the fourth column. It
            // depends on the page's column order; with three columns or fewer it is empty.
            const QString dueLabel = columns.size() > 3 ? columns.at(3).label : QString();
            auto *dueChip = kMetaChip(
                {dueLabel + QLatin1Char(' ') + row.cell(QStringLiteral("due")),
                 KIcons::named(QStringLiteral("calendar_today"), ops::kGyoumuGrey), std::nullopt});
            dueChip->setObjectName(QStringLiteral("gyoumu-due"));
            chips->addWidget(dueChip);
            entry->addWidget(chipsHost);
            if (QWidget *step = deliveryAction(row, false))
                entry->addWidget(step, 0, Qt::AlignRight);
            list->addWidget(entryHost);
        }
    }
    return groupCard(body, head);
}

// ---- billing

QWidget *GyoumuWorklistScreen::billingRow(const area::operations::GyoumuRow &row,
                                          const QList<area::operations::GyoumuColumn> &columns,
                                          bool multi, bool wide)
{
    gs::BillingRow::Cells shown;
    const QString &productNo = row.productNo;
    // A row of a multi-product case shows "P-2" alone, and one without a product number falls back
    // to its case number. A single row shows "T-100 P-2", the second part in grey.
    shown.no.append({multi && !productNo.isEmpty() ? productNo : row.cell(QStringLiteral("no")),
                     operations_type::kBillingRowBoldPx, QFont::Bold, m_palette.fg, true});
    if (!multi && !productNo.isEmpty())
        shown.no.append({QLatin1Char(' ') + productNo, operations_type::kBillingRowNormalPx,
                         QFont::Normal, ops::kGyoumuGrey});
    shown.texts = row.cells;
    shown.invoice = row.cell(QStringLiteral("inv"));
    shown.invoiceColours = gyoumu::pillOf(row.cell(QStringLiteral("inv_tone")), m_palette);
    QList<gs::BillingRow::Column> shownColumns;
    for (const area::operations::GyoumuColumn &col : columns)
        shownColumns.append({col.key, col.num});
    // A row without a ticket id opens nothing.
    const qint64 ticket = row.number;
    // Left empty for such a row, which makes the number plain text in the widget. The link is
    // built here directly as a ticket, since a row stands for one product.
    std::function<void()> onNumber;
    if (ticket >= 1) {
        gyoumu::CaseLink link;
        link.kind = gyoumu::CaseLink::Kind::Ticket;
        link.ticket = ticket;
        onNumber = [this, link] { openCase(link); };
    }
    // The 18 pixels of indent set the rows of a case under its head.
    auto *line = new gs::BillingRow(std::move(shownColumns), std::move(shown), wide, multi ? 18 : 0,
                                    std::move(onNumber));
    line->setObjectName(multi ? QStringLiteral("gyoumu-row-multi") : QStringLiteral("gyoumu-row"));
    return line;
}

// Builds a client's card: name, amount and count in the head, invoice actions below them, then the
// billing lines. The rows are painted widgets instead of the cells table() makes, so the captions
// are laid out here to match their weights.
QWidget *GyoumuWorklistScreen::billingGroup(const area::operations::GyoumuGroup &group)
{
    const area::operations::GyoumuWorklistPage &page = *m_page;
    const QList<area::operations::GyoumuRow> &rows = group.rows;
    const QList<area::operations::GyoumuColumn> &columns = page.columns;
    const std::optional<area::operations::GyoumuInvoice> &invoice = group.invoice;
    const bool wide = isWide();

    QVBoxLayout *headLayout = nullptr;
    QWidget *head = gs::column(headLayout, KTheme::kSpaceS);
    auto *flowHost = new QWidget;
    auto *flow = new KFlowLayout(flowHost, KTheme::kSpaceS, KTheme::kSpaceXs);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(new KLucide(QStringLiteral("building-2"), 16, m_palette.line));
    flow->addWidget(gs::label(group.client, operations_type::kBillingGroupBoldPx, QFont::Bold,
                              KTheme::kText, false));
    if (!group.clientNo.isEmpty())
        flow->addWidget(gs::label(group.clientNo, operations_type::kBillingGroupNormalPx,
                                  QFont::Normal, ops::kGyoumuGrey, false));
    flow->addWidget(new KFigure(group.amount, operations_type::kBillingGroupBoldPx, QFont::Bold,
                                KTheme::kText));
    flow->addWidget(gs::label(QStringLiteral("（") + group.count + QStringLiteral("）"),
                              operations_type::kBillingGroupNormalPx, QFont::Normal,
                              ops::kGyoumuGrey, false));
    headLayout->addWidget(flowHost);

    // Collected first, because the status, the next step and the generate button each depend on
    // their own condition. The action line is added only if at least one of them is there.
    QList<QWidget *> actions;
    if (invoice && !invoice->text.isEmpty())
        actions.append(pill(invoice->text, invoice->tone));
    if (invoice && !invoice->next.isEmpty()) {
        // Used for the busy key, which has to be the one runInvoiceStep() posts with. The press
        // action takes its own copy of the invoice.
        const qint64 id = invoice->number;
        actions.append(button(
            invoice->nextLabel,
            invoice->next == u"sent" ? QStringLiteral("send") : QStringLiteral("chevron-right"),
            [this, step = *invoice] {
                kDetach(runInvoiceStep(step), QStringLiteral("moving an invoice"));
            },
            m_busy.contains(QStringLiteral("i%1").arg(id)), false,
            QStringLiteral("gyoumu-invoice-next")));
    }
    if (invoice && invoice->generate) {
        // The client's number makes the "g" key of generateInvoice(), so the button spins while
        // that client's invoice is being made.
        const qint64 client = group.clientNumber;
        actions.append(button(
            label("invoice_btn"), QStringLiteral("receipt"),
            [this, group] {
                kDetach(generateInvoice(group), QStringLiteral("generating an invoice"));
            },
            m_busy.contains(QStringLiteral("g%1").arg(client)), false,
            QStringLiteral("gyoumu-invoice-generate")));
    }
    if (!actions.isEmpty()) {
        QHBoxLayout *line = nullptr;
        QWidget *actionLine = gs::row(line, KTheme::kSpaceS);
        actionLine->setObjectName(QStringLiteral("gyoumu-invoice-actions"));
        // The stretch pushes the status and buttons to the right edge of the head.
        line->addStretch(1);
        for (QWidget *action : actions)
            line->addWidget(action, 0, Qt::AlignVCenter);
        headLayout->addWidget(actionLine);
    }

    QVBoxLayout *bodyLayout = nullptr;
    QWidget *body = gs::column(bodyLayout, 0);
    const auto weighted = [](const QList<QWidget *> &parts, int indent) {
        QHBoxLayout *line = nullptr;
        QWidget *host = gs::row(line, 10);
        // A side margin of 14 and gaps of 10 are the measures that BillingRow uses when it paints.
        // They keep the captions above their columns.
        line->setContentsMargins(14 + indent, 10, 14, 10);
        for (int i = 0; i < parts.size(); ++i) {
            auto *cell = new QWidget;
            auto *cellLayout = new QHBoxLayout(cell);
            cellLayout->setContentsMargins(0, 0, 0, 0);
            cellLayout->addWidget(parts.at(i), 1);
            // As in table(), the contents' own width is ignored, so the weights alone share out
            // the line.
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            line->addWidget(cell, gyoumu::billingWeight(i));
        }
        return host;
    };
    // Captions make sense only where the columns stand side by side; in the narrow form each row
    // is stacked on two lines.
    if (wide) {
        QList<QWidget *> captions;
        for (const area::operations::GyoumuColumn &col : columns) {
            auto *caption = gs::label(col.label, operations_type::kBillingGroupCaptionBoldPx,
                                      QFont::Bold, ops::kGyoumuGrey);
            // Numbers are set to the right in their cells, so their captions are too.
            if (col.num)
                caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            captions.append(caption);
        }
        // No margins here, because the caption line already has its own; a second set would push
        // the captions out of step with the rows.
        auto *headLine = gs::tinted(weighted(captions, 0), ops::kGyoumuHead, QMargins());
        headLine->setObjectName(QStringLiteral("gyoumu-table-head"));
        bodyLayout->addWidget(headLine);
    }
    // billingLines() puts a case head before the rows of a multi-product case. Three rows of case
    // A and one of B give five lines: the head, three indented rows and a plain one.
    for (const gyoumu::BillingLine &entry : gyoumu::billingLines(rows)) {
        bodyLayout->addWidget(gs::divider());
        if (entry.head) {
            QHBoxLayout *line = nullptr;
            QWidget *caseHead = gs::row(line, 6);
            caseHead->setObjectName(QStringLiteral("gyoumu-case-head"));
            line->addWidget(new KLucide(QStringLiteral("file-text"), 14, m_palette.fg));
            line->addWidget(new gs::Runs({{entry.caseNo, operations_type::kBillingGroupBoldPx2,
                                           QFont::Bold, m_palette.fg, true}}));
            line->addSpacing(6);
            line->addWidget(new KLucide(QStringLiteral("layout-grid"), 13, ops::kGyoumuGrey));
            // The count covers the case's rows in this whole card, not just those that follow this
            // head directly.
            line->addWidget(gs::label(QString::number(entry.count) + page.label("products_unit"),
                                      operations_type::kBillingGroupNormalPx, QFont::Normal,
                                      ops::kGyoumuGrey, false));
            line->addStretch(1);
            bodyLayout->addWidget(
                gs::tinted(caseHead, gs::withAlpha(m_palette.bg, 0.7), QMargins(14, 6, 14, 6)));
            continue;
        }
        // `entry.row` is an index into this group's rows and holds for row lines only; heads have
        // -1 and have already been left by the `continue`.
        bodyLayout->addWidget(billingRow(rows.at(entry.row), columns, entry.multi, wide));
    }
    return groupCard(body, head);
}
