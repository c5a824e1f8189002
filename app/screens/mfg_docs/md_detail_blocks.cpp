/*
 * Builds the pieces of a document's detail page: labelled fields, grids, tables, totals, history,
 * the return note, the row of seals and the dialog that asks for a return reason. The builder
 * functions hand back new widgets without a parent, which the caller places in a layout. Grids and
 * side-scrolling tables derive their height from the width they are given, so a change to their
 * spacing must reach both measuring and placing. Seal cards paint themselves from strings copied
 * at construction. The dialog reports through `KOverlayHost::close`, and `askReturnReason` awaits
 * that result.
 */
#include "screens/mfg_docs/md_detail_blocks.h"

#include "l10n/s.h"
#include "screens/mfg_docs/md_detail_page.h"
#include "screens/mfg_docs/md_kit.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/mfg_docs_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace mdblocks {

namespace {

constexpr int kGridHGap = 16;
constexpr int kGridVGap = 10;
constexpr int kTotalsWidth = 340;
constexpr int kHistoryHeight = 220;
constexpr int kSealWidth = 118;
constexpr int kSealMinHeight = 132;
constexpr int kSealGlow = 2;
constexpr int kRing = 58;
constexpr int kReasonLimit = 500;
constexpr int kReasonWidth = 460;

// Callers add their children through `layout()` of the returned host, so the layout must stay
// installed on it.
QWidget *column(QWidget *parent, int spacing, QMargins margins = {})
{
    auto *host = new QWidget(parent);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return host;
}

/// A box painted with a fill and a border (a style sheet would reset the labels' colours).
class PaintedBox final : public QFrame {
public:
    PaintedBox(QColor fill, QColor line, qreal radius)
        : m_fill(fill), m_line(line), m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), m_fill, m_line, m_radius);
    }

private:
    QColor m_fill;
    QColor m_line;
    qreal m_radius;
};

/// A section title on its rule.
class SectionTitle final : public QWidget {
public:
    explicit SectionTitle(const QString &title)
    {
        auto *layout = new QVBoxLayout(this);
        // The bottom margin is 4 px between text and rule, 2 px for the rule and 8 px below it.
        // `paintEvent` uses the same 8 and 2: at a height of 50 the text ends at 36 and the rule
        // fills rows 40 and 41.
        layout->setContentsMargins(0, 18, 0, 8 + 2 + 4);
        layout->addWidget(
            label(title, mfg_docs_type::kSectionTitleExtraBoldPx, QFont::ExtraBold, mdpal::kRule));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, height() - 8 - 2, width(), 2), mdpal::kRule);
    }
};

/// A table line with an optional light fill.
class LineFrame final : public QWidget {
public:
    explicit LineFrame(bool head) : m_head(head) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Body lines paint nothing themselves, so the surface of the table box shows through.
        if (m_head) {
            QPainter p(this);
            p.fillRect(rect(), mdpal::kLineHead);
        }
    }

private:
    bool m_head;
};

/// A history line with its rule at the bottom.
class RuledLine final : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Painted on the last pixel row, which the 4 px bottom margin set in `history` keeps clear
        // of text.
        p.fillRect(QRect(0, height() - 1, width(), 1), mdpal::kHistoryRule);
    }
};

} // namespace

QLabel *label(const QString &text, qreal px, QFont::Weight weight, const QColor &color, bool wrap)
{
    auto *shown = new KKitLabel(text, px, weight, color);
    // Names and reasons are data: as plain text a "<b>" in them is shown literally, where QLabel's
    // automatic format could take it for markup.
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(wrap);
    return shown;
}

QWidget *section(const QString &title, const QString &key)
{
    auto *shown = new SectionTitle(title);
    shown->setObjectName(key);
    return shown;
}

QWidget *field(const QString &caption, QWidget *child)
{
    QWidget *cell = column(nullptr, 3);
    // The cell takes over `child`; the caption sits 3 px above it.
    cell->layout()->addWidget(
        label(caption, mfg_docs_type::kFieldDemiBoldPx, QFont::DemiBold, mdpal::kCaption));
    cell->layout()->addWidget(child);
    return cell;
}

QLabel *value(const QString &text)
{
    // An empty value becomes a dash, so the field keeps its line. Text made of spaces is not empty
    // and is shown as it is.
    return label(text.isEmpty() ? QStringLiteral("—") : text, mfg_docs_type::kValueMediumPx,
                 QFont::Medium, mdpal::kInk);
}

QWidget *gap(int height)
{
    auto *space = new QWidget;
    space->setFixedHeight(height);
    return space;
}

QWidget *totals(const QList<std::tuple<QString, QString, bool>> &rows)
{
    auto *outer = new QWidget;
    outer->setObjectName(QStringLiteral("md-totals"));
    auto *align = new QHBoxLayout(outer);
    align->setContentsMargins(0, 0, 0, 0);
    // The stretch on the left pushes the box to the right edge. The box asks for three shares of
    // the width but stays between 240 and 340 px, and what it can't use goes to the stretch.
    align->addStretch(1);
    QWidget *box = column(outer, 0);
    box->setMaximumWidth(kTotalsWidth);
    box->setMinimumWidth(std::min(kTotalsWidth, 240));
    align->addWidget(box, 3);
    int index = -1;
    for (const auto &[caption, amount, strong] : rows) {
        // Counts strong rows too, so the number in a figure's name is its row's position: plain,
        // plain, strong, plain gives "md-totals-value-0", "-1" and "-3". Strong figures share one
        // name instead.
        ++index;
        auto *row = new QWidget;
        if (strong) {
            // The strong line's rule sits on its top edge.
            auto *ruled = new QVBoxLayout(row);
            ruled->setContentsMargins(0, 4, 0, 0);
            ruled->setSpacing(KTheme::kSpaceS);
            auto *rule = new QFrame;
            rule->setFixedHeight(2);
            // The rule is a frame without a frame style; its visible colour comes from the Window
            // role, which is painted because of the automatic fill.
            rule->setAutoFillBackground(true);
            QPalette pal = rule->palette();
            pal.setColor(QPalette::Window, mdpal::kRule);
            rule->setPalette(pal);
            ruled->addWidget(rule);
            auto *text = new QWidget;
            auto *h = new QHBoxLayout(text);
            h->setContentsMargins(2, 0, 2, 4);
            h->addWidget(
                label(caption, mfg_docs_type::kTotalsExtraBoldPx, QFont::ExtraBold, mdpal::kInk),
                1);
            // Unwrapped, with the stretch on the caption: a long caption gives way and the amount
            // stays on one line.
            QLabel *figure = label(amount, mfg_docs_type::kTotalsFigureExtraBoldPx,
                                   QFont::ExtraBold, mdpal::kInk, false);
            figure->setObjectName(QStringLiteral("md-total-strong"));
            h->addWidget(figure, 0, Qt::AlignRight);
            ruled->addWidget(text);
        } else {
            auto *h = new QHBoxLayout(row);
            h->setContentsMargins(2, 4, 2, 4);
            h->addWidget(label(caption, mfg_docs_type::kTotalsNormalPx, QFont::Normal, mdpal::kInk),
                         1);
            QLabel *figure = label(amount, mfg_docs_type::kTotalsFigureExtraBoldPx2,
                                   QFont::ExtraBold, mdpal::kInk, false);
            figure->setObjectName(QStringLiteral("md-totals-value-%1").arg(index));
            h->addWidget(figure, 0, Qt::AlignRight);
        }
        // The raw texts are kept on the row too, so a row can be read without finding its labels,
        // whose nesting differs between strong and plain rows.
        row->setProperty("mdCaption", caption);
        row->setProperty("mdValue", amount);
        box->layout()->addWidget(row);
    }
    return outer;
}

QWidget *history(const QList<MdDocumentEvent> &entries)
{
    // Unlike `returnNote` and `sealChain`, an empty list still gives a widget, a muted line of
    // text.
    if (entries.isEmpty()) {
        QLabel *empty = label(S::t(QStringLiteral("md_history_empty")),
                              mfg_docs_type::kHistoryEmptyNormalPx, QFont::Normal, mdpal::kMuted);
        empty->setObjectName(QStringLiteral("md-history-empty"));
        return empty;
    }
    QWidget *lines = column(nullptr, 0);
    for (const MdDocumentEvent &entry : entries) {
        auto *line = new RuledLine;
        line->setObjectName(QStringLiteral("md-history-line"));
        auto *flow = new KFlowLayout(line, 10, 2);
        flow->setContentsMargins(0, 3, 0, 4);
        flow->addWidget(
            label(entry.time, mfg_docs_type::kHistoryNormalPx, QFont::Normal, mdpal::kCaption));
        flow->addWidget(
            label(entry.action, mfg_docs_type::kHistoryDemiBoldPx, QFont::DemiBold, mdpal::kInk));
        if (!entry.reason.isEmpty())
            flow->addWidget(
                label(entry.reason, mfg_docs_type::kHistoryNormalPx, QFont::Normal, mdpal::kSlate));
        lines->layout()->addWidget(line);
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("md-history"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The lines take the viewport's width, so the flow layouts wrap long entries and no sideways
    // scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(lines);
    // Fixed once, from the size hint of the finished lines, so every line must be added before
    // this point. A hint of 10 gives 24 px, 150 stays 150, and 600 is cut to 220 with the rest
    // reached by scrolling.
    const int wanted = lines->sizeHint().height();
    scroll->setFixedHeight(std::min(kHistoryHeight, std::max(wanted, 24)));
    return scroll;
}

QWidget *returnNote(const std::optional<MdDocumentReturn> &last)
{
    // Null when the document has no return, so the caller has to test the result before adding it
    // to a layout.
    if (!last)
        return nullptr;
    auto *box = new PaintedBox(mdpal::kReturn.bg, mdpal::kReturn.line, 10);
    box->setObjectName(QStringLiteral("md-return-note"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(KTheme::kSpaceXs);
    auto *first = new QWidget;
    auto *flow = new KFlowLayout(first, 8, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(new KIconView(KIcons::named(QStringLiteral("undo"), mdpal::kReturn.fg), 18,
                                  mdpal::kReturn.fg));
    flow->addWidget(label(S::t(QStringLiteral("md_return_reason_title")),
                          mfg_docs_type::kReturnNoteBoldPx, QFont::Bold, mdpal::kReturn.fg, false));
    // Trimming removes the joining space when one part is missing: an empty `by` with `at` "10:30"
    // gives "10:30". With both empty the label is left out, so the flow holds no blank item.
    const QString meta = (last->by + u' ' + last->at).trimmed();
    if (!meta.isEmpty())
        flow->addWidget(label(meta, mfg_docs_type::kReturnNoteNormalPx, QFont::Normal,
                              mdpal::kReturnMeta, false));
    layout->addWidget(first);
    const QString reason = last->reason.trimmed();
    QLabel *text =
        reason.isEmpty()
            ? label(S::t(QStringLiteral("md_return_reason_none")),
                    mfg_docs_type::kReturnNoteTextNormalPx, QFont::Normal, mdpal::kMuted)
            : label(reason, mfg_docs_type::kReturnNoteTextNormalPx, QFont::Normal, mdpal::kInk);
    text->setObjectName(QStringLiteral("md-return-reason-text"));
    if (!reason.isEmpty())
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(text);
    // The 12 px above the box belong to the note itself, so a document without a return leaves no
    // gap on the page.
    auto *outer = column(nullptr, 0, QMargins(0, 12, 0, 0));
    outer->layout()->addWidget(box);
    return outer;
}

QWidget *sealChain(const QList<MdDocumentSeal> &seals)
{
    // Null for a document without seals; the caller must test for it.
    if (seals.isEmpty())
        return nullptr;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("md-hanko"));
    // Each card carries a 2 px margin for its glow on every side. The layout therefore adds 6 px,
    // and 2 + 6 + 2 gives a visible gap of 10 px between cards.
    auto *flow = new KFlowLayout(host, 10 - 2 * kSealGlow, 10 - 2 * kSealGlow);
    flow->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (const MdDocumentSeal &seal : seals) {
        auto *card = new SealCard(seal);
        card->setObjectName(QStringLiteral("md-seal-%1").arg(i++));
        flow->addWidget(card);
    }
    return host;
}

// ---- grid

GridLayout::GridLayout(QWidget *parent, int cols, QList<int> wide)
    : KPlacingLayout(parent), m_cols(std::max(1, cols)), m_wide(std::move(wide))
{
}

QSize GridLayout::minimumSize() const
{
    // Zero, so the grid never stops its parent from getting narrower; `place` reduces the columns
    // instead of demanding width.
    return {0, 0};
}

QSize GridLayout::sizeHint() const
{
    // 420 px is just a preferred width; the height has to be worked out for that same width to
    // make a matching pair.
    return {420, heightForWidth(420)};
}

int GridLayout::place(const QRect &rect, bool apply) const
{
    const int W = rect.width();
    const int c = mddetail::gridColumns(W, m_cols);
    const double cell = mddetail::gridCellWidth(W, m_cols);
    int y = rect.top();
    int col = 0;
    int lineHeight = 0;
    bool any = false;
    const auto newLine = [&] {
        // Only a line that holds something adds its height and gap, so a wide first item starts at
        // the top without an empty line above it.
        if (any)
            y += lineHeight + kGridVGap;
        col = 0;
        lineHeight = 0;
        any = false;
    };
    for (int i = 0; i < items().size(); ++i) {
        QLayoutItem *item = items()[i];
        const bool wide = m_wide.contains(i);
        if (wide || col >= c)
            newLine();
        // The position is rounded from the exact column offset and the width is rounded down, so
        // rounding errors don't add up and cells don't overlap. Cells of 129.33 px start at 0, 145
        // and 291, each 129 px wide.
        const int x = rect.left() + int(std::lround(col * (cell + kGridHGap)));
        const int w = wide ? W : int(std::floor(cell));
        const int h =
            item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
        if (apply)
            item->setGeometry(QRect(x, y, w, h));
        lineHeight = std::max(lineHeight, h);
        any = true;
        // A wide item marks its line as full, so the next item starts a new one.
        col = wide ? c : col + 1;
    }
    // The last line is added without a gap after it; a grid with no items has height 0.
    return (y + lineHeight) - rect.top();
}

QWidget *grid(const QList<QWidget *> &cells, int cols, QList<int> wide, const QString &key)
{
    auto *host = new QWidget;
    host->setObjectName(key);
    // `wide` holds positions in `cells`, so putting a new cell in front of a wide one means
    // shifting those numbers as well.
    auto *layout = new GridLayout(host, cols, std::move(wide));
    for (QWidget *cell : cells)
        layout->addWidget(cell);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    host->setSizePolicy(policy);
    return host;
}

// ---- tables

QWidget *tableLine(const QList<QWidget *> &cells, const QList<int> &flex, bool head)
{
    auto *line = new LineFrame(head);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(0);
    for (int i = 0; i < cells.size(); ++i) {
        QWidget *cell = cells[i];
        // A negative entry is a fixed width in pixels, others are shares, and a missing one counts
        // as 1. On a 500 px line, {3, 1, -80} leaves 480 after the margins: 80 fixed, then 300 and
        // 100.
        const int weight = flex.value(i, 1);
        if (weight < 0) {
            cell->setFixedWidth(-weight);
            row->addWidget(cell, 0);
            continue;
        }
        QSizePolicy policy = cell->sizePolicy();
        // Each line is a layout of its own, so columns align between lines only if cell contents
        // have no say in the widths. Ignored drops the size hint, and the minimum set to 0 drops
        // an explicit one that would still win. Head and body lines need the same `flex`.
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        cell->setSizePolicy(policy);
        cell->setMinimumWidth(0);
        row->addWidget(cell, weight);
    }
    return line;
}

QWidget *tableBox(const QList<QWidget *> &lines, const QString &key)
{
    auto *box = new PaintedBox(mdpal::kSurface, mdpal::kCardLine, 8);
    box->setObjectName(key);
    auto *layout = new QVBoxLayout(box);
    // One pixel on each side keeps the fills of the lines off the painted border.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    for (QWidget *line : lines)
        addTableLine(box, line);
    return box;
}

void addTableLine(QWidget *box, QWidget *line)
{
    // `box` must already have a layout, as the ones from `tableBox` do. The first line gets no
    // rule above it, and lines appended later get theirs the same way. Three lines make five
    // layout items, so an item's index is not its line number.
    QLayout *layout = box->layout();
    if (layout->count() > 0) {
        auto *rule = new QFrame;
        rule->setFixedHeight(1);
        rule->setAutoFillBackground(true);
        QPalette pal = rule->palette();
        pal.setColor(QPalette::Window, mdpal::kCardLine);
        rule->setPalette(pal);
        layout->addWidget(rule);
    }
    layout->addWidget(line);
}

SideScroll::SideScroll(QWidget *content, int minWidth, QWidget *parent)
    : QScrollArea(parent), m_minWidth(minWidth)
{
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport when that is wider and stops shrinking at `minWidth`, from
    // where the horizontal bar takes over. The vertical bar can stay off because the area takes
    // its content's full height.
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content->setMinimumWidth(minWidth);
    setWidget(content);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A scroll area has no layout of its own to announce this, so without the flag a parent layout
    // would not ask `heightForWidth`.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int SideScroll::heightForWidth(int width) const
{
    // The content is measured at the width it will really have. With a minimum of 600, a width of
    // 400 measures at 600 and adds the height of the scroll bar; a width of 700 measures at 700
    // and adds nothing.
    const int laid = std::max(width, m_minWidth);
    QWidget *content = widget();
    const int h =
        content->hasHeightForWidth() ? content->heightForWidth(laid) : content->sizeHint().height();
    return h + (width < m_minWidth ? horizontalScrollBar()->sizeHint().height() : 0);
}

QSize SideScroll::sizeHint() const
{
    return {m_minWidth, heightForWidth(m_minWidth)};
}

QSize SideScroll::minimumSizeHint() const
{
    // Lets the page become narrower than the table; the content's own minimum width keeps its
    // columns readable.
    return {0, 0};
}

bool SideScroll::scrolls() const
{
    // Strictly less: at exactly the minimum width everything fits and nothing scrolls.
    return viewport()->width() < m_minWidth;
}

void SideScroll::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The wanted height depends on the width alone. Fixing it causes another resize at the same
    // width, which finds the height already right and stops there; without the comparison the
    // limits would be set again on each pass.
    const int wanted = heightForWidth(event->size().width());
    if (wanted != height()) {
        setMinimumHeight(wanted);
        setMaximumHeight(wanted);
    }
}

// ---- seals

SealCard::SealCard(const MdDocumentSeal &seal, QWidget *parent)
    : QWidget(parent), m_state(seal.state), m_role(mddetail::sealLabel(seal.label)),
      m_seal(seal.seal), m_who(seal.who), m_at(mddetail::sealAt(seal.at))
{
    // The card's texts are painted, not held in labels, so assistive tools learn the role and name
    // from here.
    setAccessibleName(m_role + u' ' + m_who);
    // The tooltip shows the whole name, which the card may cut short. It is escaped because a
    // tooltip can read its text as markup.
    setToolTip(m_who.toHtmlEscaped());
    // Must come after the members are set, since the size hint depends on whether `m_at` is empty.
    setFixedSize(sizeHint());
}

QString SealCard::sealText() const
{
    // Seals not yet given have no text. The default mark is replaced by a translated word, other
    // marks are shown as they came.
    if (m_state != QLatin1String("done"))
        return {};
    return m_seal == QStringLiteral("済") ? S::t(QStringLiteral("md_hk_done")) : m_seal;
}

QColor SealCard::frameColor() const
{
    if (m_state == QLatin1String("done"))
        return mdpal::kSealDoneLine;
    if (m_state == QLatin1String("you"))
        return mdpal::kSealYou;
    // States other than "done" and "you" take the waiting colour.
    return mdpal::kSealWaitLine;
}

QColor SealCard::atColor() const
{
    return glows() ? mdpal::kSealYourTurn : mdpal::kMuted;
}

qreal SealCard::sealTextPx() const
{
    const QString text = sealText();
    // The ring's inner room is 58 less two 2.5 px strokes and 8 px of air, so 45 px. The size
    // falls from 16 in half steps until the text fits, so one 60 px wide at 16 ends near 12. At 6
    // the search stops, even if the text is still wider.
    const qreal room = kRing - 2 * 2.5 - 8;
    qreal px = 16;
    while (px > 6) {
        const QFontMetricsF fm(KKitStyle::font(px, QFont::Bold));
        if (fm.horizontalAdvance(text) <= room)
            break;
        px -= 0.5;
    }
    return px;
}

QSize SealCard::sizeHint() const
{
    const QFontMetricsF band(KKitStyle::font(mfg_docs_type::kSealCardBandPx, QFont::Bold));
    const QFontMetricsF name(KKitStyle::font(mfg_docs_type::kSealCardNamePx));
    const QFontMetricsF at(KKitStyle::font(mfg_docs_type::kSealCardAtPx, QFont::Bold));
    // Adds up the same distances that `paintEvent` uses, so both must change together. Two lines
    // are reserved for the text under the name, measured in bold so that the weight doesn't
    // matter. With font heights of 14, 16 and 13 the sum is 147, or 119 without that text, which
    // the minimum raises to 132; the glow adds 4 more.
    const qreal inner = band.height() + 8 + 1 + 8 + kRing + 8 + name.height() +
                        (m_at.isEmpty() ? 6 : 2 + at.height() * 2 + 6);
    return {kSealWidth + 2 * kSealGlow,
            std::max(kSealMinHeight, int(std::ceil(inner))) + 2 * kSealGlow};
}

void SealCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by the glow, plus half a pixel so that the 1 px frame falls on whole pixels.
    const QRectF card = QRectF(rect()).adjusted(kSealGlow + 0.5, kSealGlow + 0.5, -kSealGlow - 0.5,
                                                -kSealGlow - 0.5);
    if (glows()) {
        QColor glow = mdpal::kSealYou;
        glow.setAlphaF(0.22f);
        // Painted before the card, whose fill then covers the inner edge of this wide stroke and
        // leaves a soft halo outside.
        p.setPen(QPen(glow, 2 * kSealGlow));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(-1, -1, 1, 1), 9, 9);
    }
    QPainterPath shape;
    shape.addRoundedRect(card, KTheme::kRadiusSmall, KTheme::kRadiusSmall);
    p.fillPath(shape, m_state == QLatin1String("wait") ? mdpal::kSealWaitFill : mdpal::kSurface);
    // The role band.
    const QFont bandFont = KKitStyle::font(mfg_docs_type::kSealCardBandPx, QFont::Bold);
    const qreal bandH = QFontMetricsF(bandFont).height() + 8;
    // The clip makes the square band follow the card's rounded top corners; it is lifted again
    // before the text is drawn.
    p.save();
    p.setClipPath(shape);
    p.fillRect(QRectF(card.left(), card.top(), card.width(), bandH), mdpal::kSealBand);
    p.fillRect(QRectF(card.left(), card.top() + bandH, card.width(), 1), mdpal::kSealWaitLine);
    p.restore();
    p.setFont(bandFont);
    p.setPen(mdpal::kCaption);
    p.drawText(QRectF(card.left() + 4, card.top(), card.width() - 8, bandH),
               Qt::AlignCenter | Qt::TextSingleLine,
               QFontMetricsF(bandFont).elidedText(m_role, Qt::ElideRight, card.width() - 8));
    // The ring.
    const QRectF ring(card.center().x() - kRing / 2.0, card.top() + bandH + 1 + 8, kRing, kRing);
    // In each state the circle is inset by half its stroke, 1.25 for 2.5 px and 1 for 2 px, so the
    // outer size stays 58 px.
    if (m_state == QLatin1String("done")) {
        QColor fill = mdpal::kSealInk;
        fill.setAlphaF(0.05f);
        p.setBrush(fill);
        p.setPen(QPen(mdpal::kSealInk, 2.5));
        p.drawEllipse(ring.adjusted(1.25, 1.25, -1.25, -1.25));
        QFont sealFont = KKitStyle::font(sealTextPx(), QFont::Bold);
        p.setFont(sealFont);
        // Drawn with the pen still set for the ring, so the text has the same ink.
        p.drawText(ring, Qt::AlignCenter | Qt::TextSingleLine, sealText());
    } else if (m_state == QLatin1String("you")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(mdpal::kSealYou, 2));
        p.drawEllipse(ring.adjusted(1, 1, -1, -1));
        KKitStyle::paintIcon(p, QRectF(ring.center() - QPointF(13, 13), QSizeF(26, 26)),
                             KIcons::named(QStringLiteral("approval"), mdpal::kSealYou),
                             mdpal::kSealYou);
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(mdpal::kSealEmptyRing, 2));
        p.drawEllipse(ring.adjusted(1, 1, -1, -1));
    }
    // The name and the line under it.
    const QFont nameFont = KKitStyle::font(mfg_docs_type::kSealCardNamePx);
    const qreal nameTop = ring.bottom() + 8;
    const qreal nameH = QFontMetricsF(nameFont).height();
    p.setFont(nameFont);
    p.setPen(mdpal::kInk);
    p.drawText(QRectF(card.left() + 4, nameTop, card.width() - 8, nameH),
               Qt::AlignHCenter | Qt::TextSingleLine,
               QFontMetricsF(nameFont).elidedText(m_who, Qt::ElideRight, card.width() - 8));
    if (!m_at.isEmpty()) {
        const QFont atFont =
            KKitStyle::font(mfg_docs_type::kSealCardAtPx, atBold() ? QFont::Bold : QFont::Normal);
        p.setFont(atFont);
        p.setPen(atColor());
        // The box runs from 2 px under the name to 6 px above the card's edge, the room reserved
        // in `sizeHint`; longer text wraps inside it.
        p.drawText(QRectF(card.left() + 4, nameTop + nameH + 2, card.width() - 8,
                          card.bottom() - 6 - (nameTop + nameH + 2)),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_at);
    }
    // The frame last, over the band.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(frameColor(), 1));
    p.drawRoundedRect(card, KTheme::kRadiusSmall, KTheme::kRadiusSmall);
}

// ---- the reason of a return

ReturnReasonDialog::ReturnReasonDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("md-return-dialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(KTheme::kSpaceS);
    layout->addWidget(label(S::t(QStringLiteral("md_return_reason_dialog")),
                            mfg_docs_type::kReturnReasonDialogBoldPx, QFont::Bold, mdpal::kInk));
    layout->addWidget(label(S::t(QStringLiteral("md_return_reason_label")),
                            mfg_docs_type::kReturnReasonDialogDemiBoldPx, QFont::DemiBold,
                            mdpal::kCaption));
    m_edit = new QPlainTextEdit;
    m_edit->setObjectName(QStringLiteral("md-return-reason"));
    m_edit->setPlaceholderText(S::t(QStringLiteral("md_return_reason_hint")));
    // Tab moves on to the buttons instead of typing a tab into the reason.
    m_edit->setTabChangesFocus(true);
    const QFontMetrics fm(m_edit->font());
    // The field is three to six text lines high; a longer reason scrolls inside it.
    m_edit->setMinimumHeight(fm.lineSpacing() * 3 + 14);
    m_edit->setMaximumHeight(fm.lineSpacing() * 6 + 14);
    layout->addWidget(m_edit);
    auto *under = new QHBoxLayout;
    m_error =
        label(S::t(QStringLiteral("md_return_reason_required")),
              mfg_docs_type::kReturnReasonDialogErrorNormalPx, QFont::Normal, mdpal::kReasonError);
    m_error->setObjectName(QStringLiteral("md-return-error"));
    // The message stays hidden until a blank reason has been submitted once.
    m_error->hide();
    under->addWidget(m_error, 1);
    m_counter = label(QString(), mfg_docs_type::kReturnReasonDialogCounterNormalPx, QFont::Normal,
                      mdpal::kMuted, false);
    m_counter->setObjectName(QStringLiteral("md-return-counter"));
    under->addWidget(m_counter, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addLayout(under);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("md-return-cancel"));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    actions->addWidget(cancel);
    auto *submitButton = new MdButton(
        S::t(QStringLiteral("md_return_reason_submit")), QStringLiteral("undo"),
        [this] { submit(); }, KToneKind::Warning, false, false);
    submitButton->setObjectName(QStringLiteral("md-return-submit"));
    submitButton->setMinimumHeight(44);
    actions->addWidget(submitButton);
    layout->addLayout(actions);
    // Text over the limit, such as a long paste, is cut and put back. The signals are blocked
    // meanwhile, as `setPlainText` would otherwise call this handler again from within. It also
    // resets the cursor to the start, hence the move to the end. `refresh` runs afterwards and so
    // counts the kept text.
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_edit->toPlainText();
        const QString kept = mddetail::clip(text, kReasonLimit);
        if (kept != text) {
            const QSignalBlocker block(m_edit);
            m_edit->setPlainText(kept);
            m_edit->moveCursor(QTextCursor::End);
        }
        refresh();
    });
    // Needs the editor, the error and the counter to exist; this first call fills in "0/500".
    refresh();
    m_edit->setFocus(Qt::OtherFocusReason);
}

QSize ReturnReasonDialog::sizeHint() const
{
    return {kReasonWidth, QWidget::sizeHint().height()};
}

bool ReturnReasonDialog::showsError() const
{
    // Asks for the label's own hidden flag: `isVisible` would also be false while the dialog
    // itself is not on screen.
    return !m_error->isHidden();
}

void ReturnReasonDialog::refresh()
{
    // The counter counts every character, the error ignores surrounding blanks: after a failed
    // try, three spaces show "3/500" and the error together.
    m_counter->setText(QStringLiteral("%1/%2").arg(m_edit->toPlainText().size()).arg(kReasonLimit));
    m_error->setVisible(m_tried && m_edit->toPlainText().trimmed().isEmpty());
}

void ReturnReasonDialog::submit()
{
    const QString reason = m_edit->toPlainText().trimmed();
    if (reason.isEmpty()) {
        // Stays set for the life of the dialog, so the error disappears on typing and returns as
        // soon as the field is blank again.
        m_tried = true;
        refresh();
        return;
    }
    KOverlayHost::close(this, QVariant(reason));
}

QCoro::Task<std::optional<QString>> askReturnReason(QWidget *screen)
{
    // Without a screen or an overlay host there is nowhere to ask, and the answer is the same as
    // for a cancelled dialog.
    KOverlayHost *host = screen ? KOverlayHost::of(screen) : nullptr;
    if (!host)
        co_return std::nullopt;
    KOverlayOptions options;
    options.maxWidth = kReasonWidth;
    options.objectName = QStringLiteral("md-return-dialog-surface");
    auto *dialog = new ReturnReasonDialog;
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(dialog, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // A closed dialog without a string counts as cancelled. A returned string is trimmed and not
    // empty, because `submit` refuses blanks. Neither `screen` nor `dialog` is touched after the
    // wait, as either may be gone by then.
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result->toString();
}

} // namespace mdblocks
