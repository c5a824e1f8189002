/*
 * Builds the read-only views of the receipts ledger: the totals strip, the group tiles, the wide
 * ledger table and the department totals. The table's model copies its rows and formats each one
 * on first use; the delegate paints from those texts, and painting, mouse clicks and accessibility
 * all find the row's buttons through the same action list and `actionRect`. A press is checked in
 * one place before it reaches the owner's callback. The ledger table takes the full height of its
 * rows, so the page around it does the vertical scrolling. The department totals are plain label
 * grids built once from data that is already summed.
 */
#include "screens/financial_receipts/receipt_widgets.h"
#include "core/json_read.h"

#include "screens/financial_receipts/receipts_palette.h"

#include "l10n/s.h"
#include "screens/financial_receipts/financial_receipts_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

namespace receipt_widgets {

// Makes a kit label that wraps by default; callers that need a single line switch the wrapping off
// afterwards. The object name is set only when one is given. A label made without a parent gets
// one when a layout takes it in.
KKitLabel *plain(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                 const QString &name = {}, QWidget *parent = nullptr)
{
    auto *label = new KKitLabel(text, px, weight, color, parent);
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

/// A horizontal scroll area as high as its content (plus the bar when it shows).
class Sideways final : public QScrollArea {
public:
    explicit Sideways(QWidget *content)
    {
        setFrameShape(QFrame::NoFrame);
        // `setWidget` takes the content over and switches its background fill on, so the two calls
        // that switch the fill off have to come after it; otherwise the card behind the table
        // would be covered.
        setWidget(content);
        // The content is stretched to the viewport while its minimum width fits, and scrolls
        // sideways only below that width.
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The bar's height is added only when the content cannot shrink into the viewport: a
        // minimum width of 500 in a viewport 400 wide adds it, in one 600 wide it does not.
        // Without it the bar would cover the last row.
        const QSize inner = widget()->sizeHint();
        const int bar = widget()->minimumSizeHint().width() > viewport()->width()
                            ? horizontalScrollBar()->sizeHint().height()
                            : 0;
        return {inner.width(), inner.height() + bar};
    }
    // A minimum width of zero lets the layout around it make the area narrower than its content,
    // which is what brings the bar up; the height may not shrink, as there is no vertical bar to
    // reach hidden rows.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // The height hint depends on the viewport's width, so after each resize the layout has to
        // ask for it again.
        updateGeometry();
    }
};

/// The ledger's column header. Its height hint comes from the section labels, the font and the
/// style only, so it is kept while sections are resized (a plain header measures every label
/// again after each resize) and worked out again when the labels, the font or the style change.
class LedgerHeader final : public QHeaderView {
public:
    explicit LedgerHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // A changed number of sections can change the tallest label, so the kept hint is dropped.
        // An empty `QSize` is invalid, which `sizeHint` takes as "not measured yet".
        connect(this, &QHeaderView::sectionCountChanged, this, [this] { m_hint = {}; });
    }
    void setModel(QAbstractItemModel *model) override
    {
        // The view may hand over the model it already has; the watches and the hint then stay as
        // they are.
        if (model == this->model())
            return;
        // The old model can live on after the change, so its signals are cut first; otherwise it
        // would go on clearing the hint of a header that no longer shows it.
        for (const QMetaObject::Connection &watch : std::as_const(m_watches))
            disconnect(watch);
        m_watches.clear();
        QHeaderView::setModel(model);
        m_hint = {};
        if (!model)
            return;
        const auto forgetHint = [this] { m_hint = {}; };
        // These signals stand for new header texts, a reset and a new layout. A change of the
        // labels that the model does not announce through one of them would leave the old height
        // in use.
        m_watches = {connect(model, &QAbstractItemModel::headerDataChanged, this, forgetHint),
                     connect(model, &QAbstractItemModel::modelReset, this, forgetHint),
                     connect(model, &QAbstractItemModel::layoutChanged, this, forgetHint)};
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Measured on the first call after the hint was dropped, then handed out unchanged while
        // columns are dragged.
        if (!m_hint.isValid())
            m_hint = QHeaderView::sizeHint();
        return m_hint;
    }

protected:
    bool event(QEvent *event) override
    {
        // The hint is dropped before the base class handles the event, so a size asked for during
        // that handling is already measured anew.
        forget(event);
        return QHeaderView::event(event);
    }
    bool viewportEvent(QEvent *event) override
    {
        forget(event);
        return QHeaderView::viewportEvent(event);
    }

private:
    void forget(const QEvent *event)
    {
        // Only events that can change how a label is measured are listed. Resizes and mouse moves
        // must stay out of the list, or each dragged pixel would measure all labels again.
        switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::Polish:
        case QEvent::LayoutDirectionChange:
        case QEvent::LocaleChange:
            m_hint = {};
            break;
        default:
            break;
        }
    }

    // Mutable because the const `sizeHint` fills it; invalid means it has to be measured.
    mutable QSize m_hint;
    QList<QMetaObject::Connection> m_watches; ///< the model's signals that change the labels
};

/// Paints the brand pill and the action buttons of the wide ledger.
class CellDelegate final : public QStyledItemDelegate {
public:
    // The table is the delegate's parent as well as its source for the button boxes and the
    // enabled state, so it outlives the delegate.
    explicit CellDelegate(ReceiptLedgerTable *table) : QStyledItemDelegate(table), m_table(table) {}
    // The divider is painted first for each cell. The brand and action columns are then drawn here
    // in full, and the other cells go through the quick text path, with the base delegate as the
    // fallback for what that path turns down.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The divider under the cell: a one-pixel line filled as a rectangle (a line is drawn
        // pixel by pixel).
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                          rc::kDivider);
        if (index.column() == ReceiptLedgerModel::Brand) {
            const QString brand = index.data(ReceiptLedgerModel::BrandRole).toString();
            // A row without a brand gets no pill, only the divider.
            if (brand.isEmpty())
                return;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            QFont font = option.font;
            font.setPixelSize(financial_receipts_type::kCellDelegatePx);
            font.setWeight(QFont::DemiBold);
            painter->setFont(font);
            const QFontMetrics metrics = painter->fontMetrics();
            // The text width is rounded up with two pixels to spare, and 16 more leave 8 on each
            // side. In a cell 100 wide, a text of 41.3 gives 44 and a pill of 60; a text of 90
            // would need 108, so the pill is held at 92 and the brand is elided into the 76 left
            // inside.
            const int textWidth = qCeil(QFontMetricsF(font).horizontalAdvance(brand)) + 2;
            const int width = qMin(option.rect.width() - 8, textWidth + 16);
            const QRect pill(option.rect.left() + 4, option.rect.center().y() - 11, width, 22);
            painter->setPen(Qt::NoPen);
            painter->setBrush(rc::kBrandPill.bg);
            painter->drawRoundedRect(pill, 11, 11);
            painter->setPen(rc::kBrandPill.fg);
            const QRect inside = pill.adjusted(8, 0, -8, 0);
            // The one pixel more allowed to the elision keeps a brand that just fits from losing
            // its end to rounding.
            painter->drawText(inside, Qt::AlignCenter,
                              metrics.elidedText(brand, Qt::ElideRight, inside.width() + 1));
            painter->restore();
            return;
        }
        if (index.column() == ReceiptLedgerModel::Actions) {
            // The list is asked from the model for each paint, and its order gives the slots.
            // `actionRect` gives the same box that `mouseReleaseEvent` tests, so a button is
            // always pressed where it is seen.
            const QList<ReceiptLedgerModel::Action> actions =
                m_table->ledgerModel()->actions(index.row());
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            for (int slot = 0; slot < actions.size(); ++slot) {
                const QRect box = m_table->actionRect(index.row(), slot);
                const ReceiptLedgerModel::Action action = actions.at(slot);
                const QColor tone =
                    action == ReceiptLedgerModel::Delete ? KRole::kDanger : KTheme::kText;
                painter->setPen(QPen(rc::kOutline, 1));
                painter->setBrush(KTheme::kSurface);
                // The half-pixel inset puts the middle of the one-pixel pen on pixel centres, so
                // the outline stays sharp and inside the box.
                painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
                const QString name =
                    action == ReceiptLedgerModel::File   ? QStringLiteral("attach_file")
                    : action == ReceiptLedgerModel::Edit ? QStringLiteral("edit")
                                                         : QStringLiteral("delete");
                const QIcon icon = KIcons::named(name, tone);
                // Disabled buttons differ by their icon only; the refusal of the click itself is
                // in `ReceiptLedgerTable::press`.
                icon.paint(painter, box.adjusted(6, 6, -6, -6), Qt::AlignCenter,
                           m_table->actionsEnabled() ? QIcon::Normal : QIcon::Disabled);
            }
            painter->restore();
            return;
        }
        if (!paintPlainText(painter, option, index))
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    /// Paints a plain one-line text cell as the item view's style does (the same text rectangle,
    /// elision, place, pen and clip), shaping the text once instead of five times. False, with
    /// nothing painted, for any other cell: selected, focused, hovered, edited, with a
    /// decoration, a check, a ground or more than one line.
    bool paintPlainText(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const
    {
        // In these states the style adds a ground, a focus frame or an editor, which the quick
        // path does not draw.
        constexpr QStyle::State busy = QStyle::State_Selected | QStyle::State_HasFocus |
                                       QStyle::State_MouseOver | QStyle::State_Editing;
        if (option.state & busy)
            return false;
        // The option is const and still lacks the cell's data, so a copy is filled from the model.
        // This also brings in the model's own font and alignment, such as the heavier balance
        // column.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Equality, not a bit test: a cell with a decoration, a check box or wrapping carries
        // further feature bits and must go to the style. A line break may arrive as a line
        // separator, so both characters are looked for.
        if (opt.features != QStyleOptionViewItem::HasDisplay ||
            opt.backgroundBrush.style() != Qt::NoBrush || opt.text.contains(QChar::LineSeparator) ||
            opt.text.contains(QLatin1Char('\n')))
            return false;
        // An empty text counts as painted, so the style is not called for a cell that shows
        // nothing.
        if (opt.text.isEmpty())
            return true;
        const QStyle *style = m_table->style();
        // The style's own text margin inside the cell (the style sheet's padding does not move
        // the text the base style draws).
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        QTextOption textOption;
        // With manual wrapping a line breaks only at explicit separators, and those were turned
        // away above. The whole text therefore stays on one line, however narrow the cell.
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(opt.direction);
        textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        QTextLayout layout(opt.text, opt.font);
        layout.setTextOption(textOption);
        layOut(layout, textRect.width());
        const QTextLine line = layout.lineAt(0);
        // Placed by the whole layout's height, aligned in the text rectangle.
        const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                                 layout.boundingRect().size().toSize(), textRect);
        // A line that ends at or above the top of the text rectangle has nothing to show, and the
        // cell counts as painted.
        if (line.height() + placed.top() <= textRect.top())
            return true;
        // Only the top is taken from the aligned rectangle, as the text option already aligns the
        // line across the full width. In a text rectangle 40 high, a layout 16 high that is
        // centred starts 12 below the top.
        const QPointF at(textRect.x(), placed.top());

        // The same three cases as in the style: disabled, enabled in an inactive window, enabled
        // in the active one. Without them the text would keep its colour when the window loses the
        // focus.
        QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        // The painter is saved only here, after the last early return, so each path leaves it as
        // it was found.
        painter->save();
        painter->setClipRect(opt.rect, Qt::IntersectClip);
        painter->setPen(opt.palette.color(group, QPalette::Text));
        // The text is shaped a second time only when it is too long. A line of 130 in a rectangle
        // of 120 is shortened to fit 120 and laid out anew with the same options; a line of 110 is
        // drawn from the first layout.
        if (line.naturalTextWidth() > textRect.width()) {
            QTextLayout elided(
                opt.fontMetrics.elidedText(opt.text, opt.textElideMode, textRect.width()),
                opt.font);
            elided.setTextOption(textOption);
            layOut(elided, textRect.width());
            elided.draw(painter, at);
        } else {
            layout.draw(painter, at);
        }
        painter->restore();
        return true;
    }
    // Lays the text out as a single line at the origin. A line may be created only between
    // `beginLayout` and `endLayout`, and its width is needed for the alignment; the caller then
    // draws the layout at the cell's place.
    static void layOut(QTextLayout &layout, int width)
    {
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
    }

    ReceiptLedgerTable *m_table;
};

} // namespace receipt_widgets

namespace rw = receipt_widgets;

// ---- totals strip

ReceiptTotals::ReceiptTotals(const receipts::Sums &sums, const QHash<QString, QString> &labels,
                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rc-totals"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);

    // Every part is made in its parent, so the style is worked out once for each.
    auto *band = new QWidget(this);
    auto *flow = new KFlowLayout(band, KTheme::kSpaceL, KTheme::kSpaceXs);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(rw::plain(labels.value(QStringLiteral("total")),
                              financial_receipts_type::kReceiptTotalsBoldPx, QFont::Bold, rc::kInk,
                              QStringLiteral("rc-totals-title"), band));
    // The order is shared with `m_captions`, `m_sums` and the values in `setSums`, so a change
    // here has to be made there too. The object name skips the four characters of "col_":
    // "col_tax" names its label "rc-totals-tax".
    const char *const keys[] = {"col_amount", "col_tax", "col_balance"};
    for (int i = 0; i < 3; ++i) {
        // The caption is kept with its colon, since `setSums` writes caption and amount together
        // as one text.
        m_captions[i] = labels.value(QString::fromLatin1(keys[i])) + QStringLiteral(": ");
        m_sums[i] = rw::plain(
            {}, financial_receipts_type::kReceiptTotalsDemiBoldPx, QFont::DemiBold, rc::kInk,
            QStringLiteral("rc-totals-") + QString::fromLatin1(keys[i] + 4), band);
        flow->addWidget(m_sums[i]);
    }
    column->addWidget(band);

    auto *proof = new QWidget(this);
    auto *proofFlow = new KFlowLayout(proof, KTheme::kSpaceS, KTheme::kSpaceXs);
    proofFlow->setContentsMargins(0, 0, 0, 0);
    proofFlow->addWidget(rw::plain(labels.value(QStringLiteral("proof")),
                                   financial_receipts_type::kReceiptTotalsDemiBoldPx2,
                                   QFont::DemiBold, rc::kHint, {}, proof));
    m_proof = rw::plain({}, financial_receipts_type::kReceiptTotalsNormalPx, QFont::Normal,
                        rc::kInk, QStringLiteral("rc-proof"), proof);
    proofFlow->addWidget(m_proof);
    m_check = rw::plain(QStringLiteral("\u2713 ") + labels.value(QStringLiteral("proof_ok")),
                        financial_receipts_type::kReceiptTotalsCheckDemiBoldPx, QFont::DemiBold,
                        rc::kCash, QStringLiteral("rc-proof-ok"), proof);
    proofFlow->addWidget(m_check);
    column->addWidget(proof);
    // Comes last, because it writes into the labels made above.
    setSums(sums);
}

void ReceiptTotals::setSums(const receipts::Sums &sums)
{
    // One value for each caption, in the order amount, tax, balance; the balance of the whole set
    // is its amount total.
    const double values[] = {sums.amount, sums.taxAmount, sums.amount};
    for (int i = 0; i < 3; ++i)
        m_sums[i]->setText(m_captions[i] + receipts::money(values[i]));
    m_proof->setText(receipts::money(sums.amount) + QStringLiteral(" \u2212 ") +
                     receipts::money(sums.taxAmount) + QStringLiteral(" = ") +
                     receipts::money(sums.net));
    // The sums are floating-point, so a difference below 0.01 counts as equal. Amount 1100, tax
    // 100 and net 1000 show the check mark; with a net of 999 the difference is 1 and it is
    // hidden.
    m_check->setHidden(std::fabs(sums.amount - sums.taxAmount - sums.net) >= 0.01);
}

QString ReceiptTotals::proofText() const
{
    return m_proof->text();
}

QString ReceiptTotals::checkText() const
{
    // `isHidden` looks at the label's own flag, so the answer is right even before the strip is on
    // the screen, when `isVisible` would still be false.
    return m_check->isHidden() ? QString() : m_check->text();
}

// ---- group tile

ReceiptGroupTile::ReceiptGroupTile(const receipts::LedgerGroup &group, const QString &countText,
                                   bool open, QWidget *parent)
    : KTappable(parent), m_tone(toneOf(group)), m_open(open)
{
    setObjectName(QStringLiteral("rc-group-tile-") + group.key);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCheckable(true);
    // The checked state, the chevron and the ground painted later all follow `open`; whoever
    // changes one of them after construction has to change the others with it.
    setChecked(open);
    setAccessibleName(group.label);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    // The left margin is 4 wider than the right one to make room for the stripe that `paintEvent`
    // draws along that edge.
    row->setContentsMargins(KTheme::kSpaceM + 4, KTheme::kSpaceS + 2, KTheme::kSpaceM,
                            KTheme::kSpaceS + 2);
    row->setSpacing(KTheme::kSpaceS);
    const QString kind = group.isCash()   ? QStringLiteral("payments")
                         : group.isCard() ? QStringLiteral("credit_card")
                                          : QStringLiteral("help_outline");
    auto *chevron = new KIconView(
        KIcons::named(open ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"),
                      m_tone),
        20, m_tone);
    auto *icon = new KIconView(KIcons::named(kind, m_tone), 20, m_tone);
    auto *label = rw::plain(group.label, financial_receipts_type::kReceiptGroupTileLabelDemiBoldPx,
                            QFont::DemiBold, KTheme::kText);
    auto *count = rw::plain(countText, financial_receipts_type::kReceiptGroupTileCountNormalPx,
                            QFont::Normal, rc::kHint);
    // Count and total stay on one line, so in a narrow tile it is the group's name that wraps.
    count->setWordWrap(false);
    auto *total = rw::plain(receipts::money(group.amount),
                            financial_receipts_type::kReceiptGroupTileTotalBoldPx, QFont::Bold,
                            m_tone, QStringLiteral("rc-group-total-") + group.key);
    total->setWordWrap(false);
    // The children let the mouse through, so a click on any of them reaches the tile itself. The
    // casts give the braced list one common type, which the loop needs.
    for (QWidget *w : {static_cast<QWidget *>(chevron), static_cast<QWidget *>(icon),
                       static_cast<QWidget *>(label), static_cast<QWidget *>(count),
                       static_cast<QWidget *>(total)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    row->addWidget(icon);
    row->addWidget(label, 1);
    row->addWidget(count);
    row->addWidget(total);
}

QColor ReceiptGroupTile::toneOf(const receipts::LedgerGroup &group)
{
    // A group that is neither cash nor card gets the third tone, matching the question-mark icon
    // chosen in the constructor.
    return group.isCash() ? rc::kCash : group.isCard() ? rc::kCard : rc::kNone;
}

void ReceiptGroupTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    // The clip rounds the corners of the ground and of the square stripe in one go.
    p.setClipPath(shape);
    QColor ground = m_tone;
    ground.setAlphaF(0.10f);
    p.fillRect(rect(), m_open ? ground : rc::kTileGround);
    p.fillRect(QRect(0, 0, 4, height()), m_tone);
    if (hasFocus()) {
        // The clip is lifted so that it does not cut into the focus ring. The ring is drawn 1
        // inside the edge, which leaves room for the outer half of its 1.5 wide pen.
        p.setClipping(false);
        p.setPen(QPen(m_tone, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
}

// ---- wide ledger

ReceiptLedgerModel::ReceiptLedgerModel(QList<const kjson::Object *> rows, QStringList headers,
                                       bool canEdit, bool canDelete, QObject *parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers))
{
    // The model keeps its own copies: the rows it is given may be a filtered list that goes.
    m_own.reserve(rows.size());
    // All copies are made before any address is taken, because `m_rows` points into `m_own`.
    // Nothing may be added to or removed from `m_own` afterwards, or those pointers would dangle.
    for (const kjson::Object *row : rows)
        m_own.append(*row);
    m_rows.reserve(m_own.size());
    for (const kjson::Object &row : m_own)
        m_rows.append(&row);
    // Worked out for all rows at once, since a running balance depends on the rows before it;
    // `cells` later only looks up its own entry.
    m_balances = receipts::runningBalances(m_rows);
    m_cells.resize(m_rows.size());
    // These bits hold for the whole table. `File` is not among them, as it depends on whether the
    // single row has a picture.
    if (canEdit)
        m_actions |= Edit;
    if (canDelete)
        m_actions |= Delete;
}

// Fills the row's texts on the first request and hands back the stored ones after that. The index
// must be in range: `data` and `actions` check it before they call. The reference points into
// `m_cells`, whose size stays as the constructor set it.
const ReceiptLedgerModel::Cells &ReceiptLedgerModel::cells(int index) const
{
    // Worked out once a row: painting reads them many times.
    Cells &cells = m_cells[index];
    if (cells.ready)
        return cells;
    const kjson::Object &row = *m_rows.at(index);
    cells.date = kjson::str(row, "receipt_date");
    // A row that came in by OCR is marked behind its date, so the mark needs no column of its own.
    if (kjson::str(row, "source") == QLatin1String("ocr"))
        cells.date += QStringLiteral(" ✧");
    cells.category = kjson::str(row, "category");
    cells.store = kjson::str(row, "store_name");
    cells.brand = kjson::str(row, "card_brand");
    // A row without a rate keeps an empty text instead of a lone percent sign; a rate that reads
    // as 10 becomes "10%".
    if (const kjson::Value *rate = kjson::at(row, "tax_rate"))
        cells.rate = kjson::str(rate) + QLatin1Char('%');
    cells.amount = receipts::money(kjson::real(row, "amount"));
    cells.tax = receipts::money(kjson::real(row, "tax_amount"));
    cells.balance = receipts::money(m_balances.at(index));
    cells.actions = m_actions;
    // Only a row with a stored picture path offers the file button.
    if (!kjson::str(row, "image_path").isEmpty())
        cells.actions |= File;
    cells.ready = true;
    return cells;
}

int ReceiptLedgerModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, and Qt asks for the children of cells as well; a valid parent therefore
    // has no rows and no columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReceiptLedgerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReceiptLedgerModel::data(const QModelIndex &index, int role) const
{
    // Views may ask with an invalid index, and `cells` does not check its argument, so the row is
    // tested here.
    if (!index.isValid() || index.row() >= m_cells.size())
        return {};
    const Cells &cells = this->cells(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case Date:
            return cells.date;
        case Category:
            return cells.category;
        case Store:
            return cells.store;
        case Brand:
            // The brand has no display text, or it would be drawn as plain text as well as in the
            // pill. The delegate reads it through `BrandRole`, and a screen reader still gets it.
            return role == Qt::AccessibleTextRole ? QVariant(cells.brand) : QVariant();
        case Rate:
            return cells.rate;
        case Amount:
            return cells.amount;
        case Tax:
            return cells.tax;
        case Balance:
            return cells.balance;
        default:
            return {};
        }
    }
    if (role == BrandRole)
        return cells.brand;
    if (role == ActionsRole)
        return cells.actions;
    if (role == Qt::TextAlignmentRole) {
        const bool right =
            index.column() == Amount || index.column() == Tax || index.column() == Balance;
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role == Qt::FontRole && index.column() == Balance) {
        // Only the weight is set, so family and size still come from the view's font when the
        // delegate merges the two.
        QFont font;
        font.setWeight(QFont::DemiBold);
        return font;
    }
    if (role == Qt::ToolTipRole && (index.column() == Store || index.column() == Category)) {
        // Store and category may be elided in the cell, so the tool tip carries the full text.
        const QString full = index.column() == Store ? cells.store : cells.category;
        return full.toHtmlEscaped();
    }
    return {};
}

QVariant ReceiptLedgerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A section without a matching entry in the header list gets no label.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headers.at(section);
    if (role == Qt::TextAlignmentRole) {
        // The same three columns as in `data`, so that a heading stands over the edge its numbers
        // are aligned to.
        const bool right = section == Amount || section == Tax || section == Balance;
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

// Lists what a row offers, always in the order file, edit, delete, and without gaps, so a slot
// number means something different from row to row: with a picture and editing allowed, file is
// slot 0 and edit slot 1; without the picture edit moves to slot 0. An index out of range gives an
// empty list.
QList<ReceiptLedgerModel::Action> ReceiptLedgerModel::actions(int index) const
{
    QList<Action> out;
    if (index < 0 || index >= m_cells.size())
        return out;
    const int mask = cells(index).actions;
    for (const Action action : {File, Edit, Delete})
        if (mask & action)
            out.append(action);
    return out;
}

// The model is made in the initialiser list with the table as its parent, so it is freed with the
// table. Rows and headers are fixed from then on.
ReceiptLedgerTable::ReceiptLedgerTable(QList<const kjson::Object *> rows, QStringList headers,
                                       bool canEdit, bool canDelete, ActionFn onAction,
                                       QWidget *parent)
    : QTableView(parent), m_model(new ReceiptLedgerModel(std::move(rows), std::move(headers),
                                                         canEdit, canDelete, this)),
      m_onAction(std::move(onAction))
{
    // Put in first, because the later calls through `horizontalHeader()` have to reach this header
    // and not the one the view came with.
    setHorizontalHeader(new rw::LedgerHeader(this));
    // The row header is hidden before the rows come, so that it never measures them.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed mode, the default size and the minimum together hold each row at `kRowHeight`,
    // which `fitHeight` and the painted buttons count on.
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    setModel(m_model);
    setItemDelegate(new rw::CellDelegate(this));
    // Without selection, editing and focus the cells mostly stay in the plain state that the
    // delegate can paint by its quick path.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setFrameShape(QFrame::NoFrame);
    // The table is made as high as all its rows, so it never has to scroll vertically by itself.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QHeaderView *head = horizontalHeader();
    head->setHighlightSections(false);
    head->setSectionsClickable(false);
    head->setMinimumSectionSize(48);
    // One width for each column, in the order of the model's columns. The loop reads up to
    // `ColumnCount`, so a new column needs its entry here. The store column stretches and takes
    // what the others leave.
    const int widths[] = {118, 160, 180, 100, 64, 100, 90, 110, 116};
    for (int column = 0; column < ReceiptLedgerModel::ColumnCount; ++column) {
        head->setSectionResizeMode(column, column == ReceiptLedgerModel::Store
                                               ? QHeaderView::Stretch
                                               : QHeaderView::Interactive);
        head->resizeSection(column, widths[column]);
    }
    // A table made without a parent waits with its look until it is put into one or is polished.
    if (parent)
        applyLook();
}

void ReceiptLedgerTable::applyLook()
{
    if (m_looked)
        return;
    // Set before the style sheet, since applying that sends events which can lead back into this
    // method.
    m_looked = true;
    setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"
                                 "QTableView::item { padding: 0 6px; }"
                                 "QHeaderView::section { background: %2; border: none; "
                                 "border-bottom: 1px solid %1; padding: 6px; font-weight: 600; }")
                      .arg(rc::kDivider.name(), rc::kHeadGround.name()));
    // Has to follow the style sheet, whose padding and border change the height of the header.
    fitHeight();
}

void ReceiptLedgerTable::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // A parent change is also sent when the table is taken out of its parent; the look is applied
    // only when there is a new one.
    if (event->type() == QEvent::ParentChange && parentWidget())
        applyLook();
}

bool ReceiptLedgerTable::event(QEvent *event)
{
    // The last chance to set the look before the table is shown, for one that had no parent until
    // then. It runs ahead of the base class, so the polishing already sees the style sheet.
    if (event->type() == QEvent::Polish)
        applyLook();
    return QTableView::event(event);
}

// Adds up the header, the rows, the horizontal bar while it is visible, and two spare pixels. With
// no rows the header and the spare pixels remain, so an empty ledger still shows its headings.
void ReceiptLedgerTable::fitHeight()
{
    const int rows = m_model->rowCount();
    const int bar = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0;
    setFixedHeight(horizontalHeader()->sizeHint().height() + rows * kRowHeight + bar + 2);
}

void ReceiptLedgerTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // A new width can bring up or remove the horizontal bar, which changes the height needed.
    // Setting a height the table already has causes no further resize, so the two calls do not
    // chase each other.
    fitHeight();
}

void ReceiptLedgerTable::setActionsEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // The buttons are painted rather than widgets, so a repaint is all that is needed to show the
    // new state.
    viewport()->update();
}

// The box of one button in viewport coordinates; it moves with horizontal scrolling because it
// starts from the cell's visible rectangle. Slot 0 begins 6 from the cell's left edge, slot 1 at
// `kActionSize` + 10 and slot 2 at twice `kActionSize` + 14, each centred vertically.
QRect ReceiptLedgerTable::actionRect(int row, int slot) const
{
    const QRect cell = visualRect(m_model->index(row, ReceiptLedgerModel::Actions));
    const int top = cell.top() + (cell.height() - kActionSize) / 2;
    return {cell.left() + 6 + slot * (kActionSize + 4), top, kActionSize, kActionSize};
}

// The single gate for mouse and accessibility presses. Nothing happens while the actions are off,
// when the row does not offer the action, or when no callback was given; calling an empty
// `std::function` would throw.
void ReceiptLedgerTable::press(int row, ReceiptLedgerModel::Action action)
{
    if (!m_enabled || !m_model->actions(row).contains(action) || !m_onAction)
        return;
    m_onAction(m_model->row(row), action);
}

QList<KPaintedRowsAccess::Part> ReceiptLedgerTable::accessibleParts(int row) const
{
    QList<Part> parts;
    const QList<ReceiptLedgerModel::Action> actions = m_model->actions(row);
    for (int slot = 0; slot < actions.size(); ++slot) {
        const ReceiptLedgerModel::Action action = actions.at(slot);
        // The names are expected in the order file, edit, delete, whichever of them the row
        // offers. `value` gives an empty text past the end of the list, and the action's number
        // then stands in, so a part is never nameless.
        const QString name = m_actionNames.value(action == ReceiptLedgerModel::File   ? 0
                                                 : action == ReceiptLedgerModel::Edit ? 1
                                                                                      : 2);
        parts.append({name.isEmpty() ? QString::number(int(action)) : name, actionRect(row, slot)});
    }
    return parts;
}

void ReceiptLedgerTable::accessiblePress(int row, int part)
{
    const QList<ReceiptLedgerModel::Action> actions = m_model->actions(row);
    // `part` is the position in the list from `accessibleParts`, which is built from the same
    // actions. A row out of range has no actions, so each part fails the range test.
    if (part >= 0 && part < actions.size())
        press(row, actions.at(part));
}

void ReceiptLedgerTable::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The position is in viewport coordinates, as is `actionRect`, so the two can be compared
    // directly. A release in the action column but between the buttons matches no box and does
    // nothing.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.column() != ReceiptLedgerModel::Actions)
        return;
    const QList<ReceiptLedgerModel::Action> actions = m_model->actions(index.row());
    for (int slot = 0; slot < actions.size(); ++slot)
        if (actionRect(index.row(), slot).contains(event->position().toPoint())) {
            press(index.row(), actions.at(slot));
            return;
        }
}

// ---- department totals

QString ReceiptDepartmentTotals::label(const Labels &labels, const QString &key)
{
    // The labels given by the caller win; a missing or empty one falls back to the application's
    // own text, "rc_dept_" with the same key.
    const QString own = labels.value(key);
    return own.isEmpty() ? S::t(QStringLiteral("rc_dept_") + key) : own;
}

QString ReceiptDepartmentTotals::cell(double amount)
{
    // A missing entry reads as zero from the hash and so shows the dash too. The month totals and
    // the bottom row call `receipts::money` directly and show a zero as an amount.
    return amount == 0 ? QStringLiteral("—") : receipts::money(amount);
}

QString ReceiptDepartmentTotals::closeNote(const receipts::CardWindow &card, const Labels &labels)
{
    if (card.unset)
        return label(labels, QStringLiteral("card_close_unset"));
    const double day = card.closeDay;
    // A closing day of 31 or more stands for the end of the month, so no day number is shown.
    if (day >= 31)
        return label(labels, QStringLiteral("card_close_eom"));
    QString text = label(labels, QStringLiteral("card_close_day"));
    // Only the first "%d" is replaced, and a text without it is shown as it is. A closing day of
    // 25 puts "25" in its place; the label is never used as a format string.
    const qsizetype at = text.indexOf(QStringLiteral("%d"));
    if (at >= 0)
        text.replace(at, 2, QString::number(qint64(std::round(day))));
    return text;
}

ReceiptDepartmentTotals::ReceiptDepartmentTotals(const receipts::DeptTotals &data,
                                                 const Labels &labels, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    // Ungrouped data makes one table with the caller's labels; the object name for groups is set
    // only on the other path.
    if (!data.grouped) {
        column->addWidget(table(data.whole, labels));
        return;
    }
    setObjectName(QStringLiteral("rc-dept-groups"));
    for (const receipts::DeptGroup &group : data.groups) {
        // Each group works on its own copy of the labels, so its title does not carry over to the
        // next group, and `table` needs no knowledge of groups.
        Labels innerLabels = labels;
        innerLabels.insert(QStringLiteral("totals_title"),
                           label(labels, QStringLiteral("grp_") + group.kind));
        innerLabels.insert(QStringLiteral("months_hint"),
                           group.kind == QLatin1String("card")
                               ? label(labels, QStringLiteral("grp_card_hint"))
                               : QString());
        QWidget *shown = table(group.table, innerLabels);
        shown->setObjectName(QStringLiteral("rc-dept-group-") + group.kind);
        column->addWidget(shown);
    }
}

// Builds one card: title, hint, then a grid with a heading row, each month followed by its card
// windows, and the totals row. The widgets are made without a parent and are adopted by the
// layouts and the card.
QWidget *ReceiptDepartmentTotals::table(const receipts::DeptTable &data, const Labels &labels)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(rw::plain(label(labels, QStringLiteral("totals_title")),
                                financial_receipts_type::kTableBoldPx, QFont::Bold, KTheme::kText,
                                QStringLiteral("rc-dept-title")));
    const QString hint = label(labels, QStringLiteral("months_hint"));
    if (!hint.isEmpty())
        column->addWidget(rw::plain(hint, financial_receipts_type::kTableNormalPx, QFont::Normal,
                                    rc::kHint, QStringLiteral("rc-dept-hint")));
    if (data.months.isEmpty()) {
        column->addWidget(rw::plain(label(labels, QStringLiteral("totals_empty")),
                                    financial_receipts_type::kTableNormalPx2, QFont::Normal,
                                    rc::kHint, QStringLiteral("rc-dept-empty")));
        // With no months the card ends after its title, hint and the empty note; no grid is made.
        return new KCard(body);
    }
    // `keys` and `data.columns` are read side by side: entry c of one has to belong to entry c of
    // the other.
    const QStringList keys = data.keys();

    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("rc-department-table"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(KTheme::kSpaceL);
    layout->setVerticalSpacing(KTheme::kSpaceS);
    // Cells do not wrap, so a column is as wide as its longest text, and a grid too wide for the
    // card scrolls instead of breaking amounts over lines.
    auto put = [&](int row, int col, QLabel *cellLabel, bool number) {
        cellLabel->setWordWrap(false);
        layout->addWidget(cellLabel, row, col,
                          (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    };
    // Column 0 holds the names, columns 1 to n the keys, column n + 1 the row's total. With two
    // keys the totals stand in column 3.
    int row = 0;
    put(row, 0,
        rw::plain(label(labels, QStringLiteral("totals_month")),
                  financial_receipts_type::kTableBoldPx2, QFont::Bold, rc::kHint),
        false);
    for (int c = 0; c < keys.size(); ++c)
        put(row, c + 1,
            rw::plain(data.columns.at(c).second, financial_receipts_type::kTableBoldPx2,
                      QFont::Bold, rc::kHint, QStringLiteral("rc-dept-head-") + keys.at(c)),
            true);
    put(row, int(keys.size()) + 1,
        rw::plain(label(labels, QStringLiteral("totals_total")),
                  financial_receipts_type::kTableBoldPx2, QFont::Bold, rc::kHint,
                  QStringLiteral("rc-dept-head-all")),
        true);
    ++row;
    for (const receipts::DeptMonth &month : data.months) {
        const QString &name = month.month;
        put(row, 0,
            rw::plain(name, financial_receipts_type::kTableDemiBoldPx, QFont::DemiBold,
                      KTheme::kText),
            false);
        for (int c = 0; c < keys.size(); ++c)
            put(row, c + 1,
                rw::plain(cell(month.by.value(keys.at(c))),
                          financial_receipts_type::kTableNormalPx2, QFont::Normal, KTheme::kText,
                          QStringLiteral("rc-dept-%1-%2").arg(name, keys.at(c))),
                true);
        put(row, int(keys.size()) + 1,
            rw::plain(receipts::money(month.total), financial_receipts_type::kTableBoldPx2,
                      QFont::Bold, KTheme::kText, QStringLiteral("rc-dept-%1-all").arg(name)),
            true);
        ++row;
        // A month's card windows get rows of their own right below it, in smaller or paler text.
        // `row` goes up by one for each, so the next month starts after the last card.
        for (const receipts::CardWindow &card : month.cards) {
            const QString &brand = card.label;
            // The card's period and its closing note share one grid cell through a small column
            // layout, so they stay together; the left margin indents them under the month.
            auto *first = new QWidget;
            auto *lines = new QVBoxLayout(first);
            lines->setContentsMargins(KTheme::kSpaceM, 0, 0, 0);
            lines->setSpacing(0);
            auto *cardLine = rw::plain(
                brand + QStringLiteral(" · ") + label(labels, QStringLiteral("card_period")) +
                    QLatin1Char(' ') + card.start + QStringLiteral("〜") + card.end,
                financial_receipts_type::kTableCardLineNormalPx, QFont::Normal, KTheme::kText);
            cardLine->setWordWrap(false);
            auto *note =
                rw::plain(closeNote(card, labels), financial_receipts_type::kTableNoteNormalPx,
                          QFont::Normal, card.unset ? rc::kUnsetNote : rc::kHint,
                          QStringLiteral("rc-card-note-%1-%2").arg(name, brand));
            note->setWordWrap(false);
            lines->addWidget(cardLine);
            lines->addWidget(note);
            layout->addWidget(first, row, 0);
            // Both names go into one `arg` call with the key, which fills all places in a single
            // pass; a percent sign with a digit in a card's label is therefore not replaced again.
            for (int c = 0; c < keys.size(); ++c)
                put(row, c + 1,
                    rw::plain(cell(card.by.value(keys.at(c))),
                              financial_receipts_type::kTableNormalPx, QFont::Normal, rc::kHint,
                              QStringLiteral("rc-card-%1-%2-%3").arg(name, brand, keys.at(c))),
                    true);
            put(row, int(keys.size()) + 1,
                rw::plain(receipts::money(card.total), financial_receipts_type::kTableNormalPx,
                          QFont::Normal, rc::kHint,
                          QStringLiteral("rc-card-%1-%2-all").arg(name, brand)),
                true);
            ++row;
        }
    }
    // The bottom row shows sums that came with the data; nothing is added up here.
    put(row, 0,
        rw::plain(label(labels, QStringLiteral("totals_total")),
                  financial_receipts_type::kTableBoldPx2, QFont::Bold, KTheme::kText,
                  QStringLiteral("rc-dept-total-label")),
        false);
    for (int c = 0; c < keys.size(); ++c)
        put(row, c + 1,
            rw::plain(receipts::money(data.totals.value(keys.at(c))),
                      financial_receipts_type::kTableBoldPx2, QFont::Bold, KTheme::kText,
                      QStringLiteral("rc-dept-total-") + keys.at(c)),
            true);
    put(row, int(keys.size()) + 1,
        rw::plain(receipts::money(data.all), financial_receipts_type::kTableBoldPx2, QFont::Bold,
                  KTheme::kText, QStringLiteral("rc-dept-total-all")),
        true);
    // This column holds no widget and takes all the spare width, so the others stay close together
    // at the left. With three keys, columns 0 to 4 are filled and column 5 stretches.
    layout->setColumnStretch(int(keys.size()) + 2, 1);
    // The scroll area lets a table with many columns move sideways inside its card instead of
    // forcing the page wider.
    column->addWidget(new rw::Sideways(grid));
    return new KCard(body);
}
