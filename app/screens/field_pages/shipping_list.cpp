/*
 * Lays out, paints and drives a scrolling-page body of delivery cards, with counters and a status
 * filter above them. A payload is parsed once and fans out to the counter tiles, the filter chips,
 * and either the card rows or an empty message. One layout function supplies the geometry for row
 * heights, painting and hit tests alike, so the three agree as long as they pass the same font,
 * width and last-row flag. Opening a row by click, Enter or an accessibility press goes through
 * one signal, which pushes the detail screen and reloads the queue once that push has finished.
 * Choosing a filter updates the chips first and then calls the action handed in by the owner.
 */
#include "screens/field_pages/shipping_list.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_style.h"
#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/shipping_screen.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/painted_card.h"
#include "ui/kit/panes.h"
#include "ui/kit/tint_chip.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace area::field_pages {

namespace shipping_list_view {

constexpr int kPad = 14;
constexpr int kGap = 8;
constexpr int kLineGap = 4;
constexpr int kChipGap = 8;
// The painter trims the title to the box height this produces, so it holds no line limit of its
// own.
constexpr int kTitleLines = 2;
constexpr int kCounterGap = 6;
constexpr qreal kCodePx = 14;
constexpr qreal kTitlePx = 15;
constexpr qreal kGreyPx = 13;

// Keeps the family of the base font and replaces its size and weight. Sizes are in pixels, and a
// fraction would be cut off by the conversion to int.
QFont sized(const QFont &base, qreal px, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(int(px));
    font.setWeight(weight);
    return font;
}

QFont codeFont(const QFont &base)
{
    return sized(base, kCodePx, QFont::Bold);
}
QFont titleFont(const QFont &base)
{
    return sized(base, kTitlePx, QFont::Bold);
}
QFont greyFont(const QFont &base)
{
    return sized(base, kGreyPx, QFont::Normal);
}

/// The height of `text` wrapped at `width`, at most `lines` lines (one line for an empty text).
int wrappedHeight(const QString &text, const QFont &font, int width, int lines)
{
    // The result stays between one line's height and the cap. With a line spacing of 18 and two
    // lines the cap is 36, so a text needing 54 still gets 36 and the painter has to shorten it.
    const QFontMetrics metrics(font);
    const int most = metrics.lineSpacing() * lines;
    if (text.isEmpty() || width <= 0)
        return metrics.height();
    const QRect needed = metrics.boundingRect(QRect(0, 0, width, most * 4), Qt::TextWordWrap, text);
    return std::min(std::max(needed.height(), metrics.height()), most);
}

/// A choice chip of the status filter: checked while it is the filter.
QPushButton *filterChip(const QString &key, const QString &label, bool chosen)
{
    // Created without a parent, which the caller sets. The object name is more than a test handle:
    // choosing a filter compares it with the key to decide which chip is checked, so the prefix
    // must match there.
    auto *chip = new QPushButton(label);
    chip->setObjectName(QStringLiteral("shipping-filter-") + key);
    chip->setProperty("kRole", QStringLiteral("chip"));
    chip->setCheckable(true);
    chip->setChecked(chosen);
    chip->setAccessibleName(label.isEmpty() ? key : label);
    return chip;
}

} // namespace shipping_list_view

namespace slv = shipping_list_view;

// Computes every box of one card relative to the row's own top left corner. It depends on nothing
// but its arguments, so measuring, painting and hit testing may each call it again and get the
// same answer. Boxes that do not apply, such as the deadline of a row without one, stay default
// and therefore empty.
ShippingCardLayout shippingCardLayout(const ShippingRow &row, const QFont &base, int width,
                                      bool last)
{
    ShippingCardLayout out;
    const QMargins frame = KPaintedCard::frameMargins();
    // Clamped at zero, since a view not yet laid out can be narrower than the margins and padding
    // together.
    const int inner = std::max(0, width - frame.left() - frame.right() - 2 * slv::kPad);
    const int left = frame.left() + slv::kPad;
    int y = frame.top() + slv::kPad;

    const QFont chipFont = KTintChip::pillFont(base);
    const QSize status = KTintChip::pillSize(row.statusLabel, chipFont);
    const QSize priority = KTintChip::pillSize(row.priorityLabel, chipFont);
    const QFontMetrics code(slv::codeFont(base));
    // The tallest of code and pills sets the first line's height, and each pill is then centred in
    // it.
    const int lineHeight = std::max({code.height(), status.height(), priority.height()});
    // The priority keeps the right edge; the status follows the code; the code gives way first.
    const int priorityWidth = std::min(priority.width(), inner / 2);
    const int priorityGap = priorityWidth > 0 ? slv::kChipGap : 0;
    // Worked example with an inner width of 300, a priority pill of 80 and a status pill of 90:
    // the priority keeps 80, the status may take up to (300 - 80 - 8) / 2 = 106 and keeps 90, and
    // the code is left 300 - 80 - 8 - 90 - 8 = 114. A pill of zero width reserves no gap.
    const int statusWidth =
        std::min(status.width(), std::max(0, inner - priorityWidth - priorityGap) / 2);
    const int statusGap = statusWidth > 0 ? slv::kChipGap : 0;
    const int codeRoom = std::max(0, inner - priorityWidth - priorityGap - statusWidth - statusGap);
    // A pixel of slack: the painter's metrics may round the text a little wider.
    const int codeWidth = std::min(code.horizontalAdvance(row.code) + 2, codeRoom);
    out.code = QRect(left, y, codeWidth, lineHeight);
    // The gap before the status goes away only when the code has no room at all. An empty code
    // still occupies its 2 px of slack.
    if (statusWidth > 0)
        out.status = QRect(left + codeWidth + (codeWidth > 0 ? statusGap : 0),
                           y + (lineHeight - status.height()) / 2, statusWidth, status.height());
    if (priorityWidth > 0)
        out.priority = QRect(left + inner - priorityWidth, y + (lineHeight - priority.height()) / 2,
                             priorityWidth, priority.height());
    y += lineHeight + slv::kLineGap;

    const int titleHeight =
        slv::wrappedHeight(row.title, slv::titleFont(base), inner, slv::kTitleLines);
    out.title = QRect(left, y, inner, titleHeight);
    y += titleHeight + slv::kLineGap;

    const int greyHeight = QFontMetrics(slv::greyFont(base)).height();
    out.parties = QRect(left, y, inner, greyHeight);
    y += greyHeight;
    if (!row.deadline.isEmpty()) {
        y += slv::kLineGap;
        out.deadline = QRect(left, y, inner, greyHeight);
        y += greyHeight;
    }
    // With a first line of 20, a title of 18 and grey lines of 16, the card is 14 + 20 + 4 + 18 +
    // 4 + 16 + 14 = 90 px plus the top and bottom frame margins; a deadline adds 4 + 16 = 20.
    y += slv::kPad + frame.bottom();
    out.card = QRect(0, 0, width, y);
    // The space between cards belongs to the row but not to the card rectangle, which is what lets
    // a hit test tell them apart. The last row has none.
    out.height = y + (last ? 0 : slv::kGap);
    return out;
}

// ---- model

void ShippingQueueModel::setRows(QList<ShippingRow> rows, QString deadlineLabel)
{
    // The heights are reset inside the model reset, so views that react to its end already measure
    // the new rows. The count must be read from the member, because the argument has been moved
    // from.
    beginResetModel();
    m_rows = std::move(rows);
    m_deadlineLabel = std::move(deadlineLabel);
    m_heights.reset(int(m_rows.size()));
    endResetModel();
}

QString ShippingQueueModel::deadlineLine(int index) const
{
    const ShippingRow &r = m_rows.at(index);
    return r.deadline.isEmpty() ? QString() : m_deadlineLabel + QStringLiteral(": ") + r.deadline;
}

int ShippingQueueModel::rowHeight(int index, int width, const QFont &base) const
{
    // The layout runs inside the callback given to the height store, which is addressed by row and
    // width. Whether a row is the last one changes its height by the 8 px gap, so stored heights
    // belong to one particular list of rows.
    return m_heights.at(index, width, [&] {
        return shippingCardLayout(m_rows.at(index), base, width, index + 1 == m_rows.size()).height;
    });
}

int ShippingQueueModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ShippingQueueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const ShippingRow &r = m_rows.at(index.row());
    // Joins the non-empty parts in reading order. A row with code "D-7", title "Pipes" and nothing
    // else reads "D-7, Pipes"; a row with id 42 and no text at all reads "#42".
    QStringList spoken;
    for (const QString &part : {r.code, r.statusLabel, r.priorityLabel, r.title, r.parties(),
                                deadlineLine(index.row())}) {
        if (!part.isEmpty())
            spoken.append(part);
    }
    // A card without any text is still read as something a press opens.
    return spoken.isEmpty() ? QStringLiteral("#") + QString::number(r.id)
                            : spoken.join(QStringLiteral(", "));
}

// ---- delegate

ShippingCardDelegate::ShippingCardDelegate(ShippingQueueView *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

// Repeats the layout for the width of the row being painted, then moves the origin to the row's
// corner because the boxes are row-relative. The save and restore pair keeps that shift, the fonts
// and the pens from leaking into the next row.
void ShippingCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const ShippingQueueModel *model = m_view->rows();
    const ShippingRow &row = model->row(index.row());
    const QFont base = m_view->font();
    const ShippingCardLayout card =
        shippingCardLayout(row, base, option.rect.width(), index.row() + 1 == model->rowCount());
    painter->save();
    painter->translate(option.rect.topLeft());
    painter->setRenderHint(QPainter::Antialiasing);
    KPaintedCard::paintFrame(*painter, card.card);
    if (option.state & QStyle::State_MouseOver) {
        // The hover tint is held inside the card's inner outline and drawn before the text, so it
        // lies beneath it. Clipping is turned off again so that the outline does not limit the
        // drawing that follows.
        painter->setClipPath(KPaintedCard::innerPath(card.card));
        QColor hover = KTone::kSlate100;
        hover.setAlphaF(0.6);
        painter->fillRect(card.card, hover);
        painter->setClipping(false);
    }
    const auto line = [painter](const QRect &box, const QString &text, const QFont &font,
                                const QColor &ink) {
        painter->setFont(font);
        painter->setPen(ink);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
    };
    line(card.code, row.code, slv::codeFont(base), KTone::kBrand);
    const QFont chipFont = KTintChip::pillFont(base);
    KTintChip::paintPill(*painter, card.status, row.statusLabel,
                         field_style::shippingTone(row.statusTone), chipFont);
    KTintChip::paintPill(*painter, card.priority, row.priorityLabel,
                         field_style::shippingTone(row.priorityTone), chipFont);

    // The title wraps over two lines at most, the second ending in "…" when cut.
    const QFont title = slv::titleFont(base);
    painter->setFont(title);
    painter->setPen(KTheme::kText);
    const QFontMetrics titleMetrics(title);
    QString shown = row.title;
    // The 10000 px tall rectangle lets the text wrap to its natural height for comparison with the
    // capped box. Characters are dropped one at a time with the ellipsis included in each
    // measurement, since the ellipsis itself can push the last word onto another line. The loop
    // also stops once no text is left.
    if (titleMetrics.boundingRect(QRect(0, 0, card.title.width(), 10000), Qt::TextWordWrap, shown)
            .height() > card.title.height()) {
        while (!shown.isEmpty() &&
               titleMetrics
                       .boundingRect(QRect(0, 0, card.title.width(), 10000), Qt::TextWordWrap,
                                     shown + QStringLiteral("…"))
                       .height() > card.title.height())
            shown.chop(1);
        shown += QStringLiteral("…");
    }
    painter->drawText(card.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);

    line(card.parties, row.parties(), slv::greyFont(base), KTone::kSteelGrey);
    if (!card.deadline.isEmpty())
        line(card.deadline, model->deadlineLine(index.row()), slv::greyFont(base),
             KTone::kSteelGrey);
    painter->restore();
}

QSize ShippingCardDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    Q_UNUSED(option);
    // Uses the viewport's width, as the hit test does, and not the rectangle in the option.
    const int width = m_view->viewport()->width();
    return {width, m_view->rows()->rowHeight(index.row(), width, m_view->font())};
}

// ---- view

ShippingQueueView::ShippingQueueView(QWidget *parent)
    : FieldListView(QStringLiteral("shipping-queue"), Qt::StrongFocus, parent),
      m_model(new ShippingQueueModel(this))
{
    // Neither call takes ownership in Qt; the model and the delegate are deleted with the view
    // because it is their parent.
    setModel(m_model);
    setItemDelegate(new ShippingCardDelegate(this));
}

void ShippingQueueView::setRows(QList<ShippingRow> rows, QString deadlineLabel)
{
    m_model->setRows(std::move(rows), std::move(deadlineLabel));
    fitToRows();
}

// Measures with the view's own font, the same one the delegate paints with.
int ShippingQueueView::rowHeightAt(int row, int width) const
{
    return m_model->rowHeight(row, width, font());
}

ShippingCardLayout ShippingQueueView::cardOf(int row) const
{
    return shippingCardLayout(m_model->row(row), font(), viewport()->width(),
                              row + 1 == m_model->rowCount());
}

void ShippingQueueView::clickedAt(int row, const QPoint &inRow)
{
    // The gap under a card is no part of it.
    if (cardOf(row).card.contains(inRow))
        emit opened(row);
}

void ShippingQueueView::mouseMoveEvent(QMouseEvent *event)
{
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    viewport()->setCursor(index.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ShippingQueueView::keyPressEvent(QKeyEvent *event)
{
    // Enter is handled here and returns before the base class, so one key press opens the row
    // once. Without a current row the key falls through to the normal list handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        emit opened(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

QList<KPaintedRowsAccess::Part> ShippingQueueView::accessibleParts(int row) const
{
    Q_UNUSED(row);
    // A row exposes no inner parts; its whole text comes from the model's accessible role.
    return {};
}

void ShippingQueueView::accessiblePress(int row, int part)
{
    // A negative part means the row as a whole, the only target here. The row is checked against
    // the present rows before it is announced.
    if (part < 0 && row >= 0 && row < m_model->rowCount())
        emit opened(row);
}

// ---- the queue body

ShippingList::ShippingList(QWidget *parent) : QWidget(parent)
{
    // Builds the fixed frame once: counters, chips, queue, empty message, then a stretch that
    // takes up spare height. Later payloads replace only what is inside these hosts.
    setObjectName(QString::fromLatin1(kShippingListBody));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(12);

    m_countsHost = new QWidget(this);
    m_countsHost->setObjectName(QStringLiteral("shipping-counts"));
    m_countsRow = new QHBoxLayout(m_countsHost);
    m_countsRow->setContentsMargins(0, 0, 0, 0);
    m_countsRow->setSpacing(slv::kCounterGap);
    column->addWidget(m_countsHost);

    m_chipsHost = new QWidget(this);
    m_chipsHost->setObjectName(QStringLiteral("shipping-filters"));
    new KFlowLayout(m_chipsHost, 6, 6);
    column->addWidget(m_chipsHost);

    m_queue = new ShippingQueueView(this);
    connect(m_queue, &ShippingQueueView::opened, this, &ShippingList::openRow);
    column->addWidget(m_queue);

    m_emptyHost = new QWidget(this);
    auto *emptyColumn = new QVBoxLayout(m_emptyHost);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_emptyHost);
    column->addStretch(1);
}

// Either action may be left empty; both are tested before they are called.
void ShippingList::setActions(std::function<void(QString)> setFilter,
                              std::function<QCoro::Task<void>()> reload)
{
    m_setFilter = std::move(setFilter);
    m_reload = std::move(reload);
}

// May be called repeatedly, as each call rebuilds the counters and chips and replaces the rows.
// The filter passed in overrides whatever a chip tap had set, and a key outside the five below
// leaves no chip checked.
void ShippingList::setPayload(const kjson::Object &payload, const QString &statusFilter)
{
    m_filter = statusFilter;
    ShippingPage page;
    try {
        page = ShippingPage::fromJson(payload);
    } catch (const KShapeError &) {
        // The page reads every answer before it hands it on; one made elsewhere shows empty.
        page.payload = payload;
        // When parsing throws, the assignment above has not happened, so the page still has its
        // default queue and only the counts are read separately.
        page.counts = ShippingCounts::fromJson(payload);
    }

    // Counters: none reacts to a tap.
    kClearLayout(m_countsRow);
    const struct {
        const char *count;
        qint64 value;
        const char *label;
        QColor color;
    } tiles[] = {
        {"pending", page.counts.pending, "logistics_delivery_status_pending", KTone::kSteelGrey},
        {"accepted", page.counts.accepted, "logistics_delivery_status_accepted", KTone::kBrand},
        {"overdue", page.counts.overdue, "factory_shipping_tv_kpi_overdue", KTone::kRed700},
    };
    for (const auto &tile : tiles) {
        auto *stat = new V18Stat(QString::number(tile.value), page.label(tile.label), tile.color,
                                 {}, false, m_countsHost);
        stat->setObjectName(QStringLiteral("shipping-count-") + QString::fromLatin1(tile.count));
        // Equal stretch factors share the spare width evenly among the tiles.
        m_countsRow->addWidget(stat, 1);
    }

    // The status filter.
    QLayout *chips = m_chipsHost->layout();
    kClearLayout(chips);
    const std::pair<const char *, const char *> filters[] = {
        {"open", "logistics_filter_status_open"},
        {"pending", "logistics_delivery_status_pending"},
        {"accepted", "logistics_delivery_status_accepted"},
        {"delivered", "logistics_delivery_status_delivered"},
        {"all", "all"},
    };
    for (const auto &[key, label] : filters) {
        const QString k = QString::fromLatin1(key);
        QPushButton *chip = slv::filterChip(k, page.label(label), k == m_filter);
        chip->setParent(m_chipsHost);
        // The key is captured by value, because the loop's variables are gone by the time the chip
        // is clicked.
        connect(chip, &QPushButton::clicked, this, [this, k] { chooseFilter(k); });
        chips->addWidget(chip);
    }

    // The cards, or the empty state.
    const bool empty = page.queue.isEmpty();
    m_queue->setRows(page.queue, page.label("fab_transit_deadline_departed"));
    m_queue->setVisible(!empty);
    if (m_empty) {
        // Deferred deletion waits for the event loop, so the old message is hidden first;
        // otherwise it could show beside its replacement or above the cards until then.
        m_empty->hide();
        m_empty->deleteLater();
    }
    if (empty) {
        const QString message = page.label("manufacturing_empty");
        m_empty = new KEmpty(message.isEmpty() ? S::t(QStringLiteral("v18_empty")) : message,
                             KIcons::named(QStringLiteral("local_shipping"), KTone::kSteelGrey),
                             m_emptyHost);
        m_empty->setObjectName(QStringLiteral("shipping-empty"));
        m_emptyHost->layout()->addWidget(m_empty);
    }
}

// Walks the layout, so the result follows display order; items that hold no widget are skipped.
QList<QWidget *> ShippingList::counters() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_countsRow->count(); ++i)
        if (QWidget *w = m_countsRow->itemAt(i)->widget())
            out.append(w);
    return out;
}

QList<QAbstractButton *> ShippingList::chips() const
{
    QList<QAbstractButton *> out;
    QLayout *layout = m_chipsHost->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto *b = qobject_cast<QAbstractButton *>(layout->itemAt(i)->widget()))
            out.append(b);
    return out;
}

void ShippingList::chooseFilter(const QString &key)
{
    // The chosen chip shows checked at once, also when it was already (a tap reloads it).
    for (QAbstractButton *chip : chips())
        chip->setChecked(chip->objectName() == QStringLiteral("shipping-filter-") + key);
    m_filter = key;
    if (m_setFilter)
        m_setFilter(key);
}

void ShippingList::openRow(int row)
{
    if (row < 0 || row >= m_queue->rows()->rowCount())
        return;
    // The id is copied out of the row here, so the running task does not depend on a row that a
    // later payload may replace.
    kDetach(pushDelivery(m_queue->rows()->row(row).id), QStringLiteral("opening a delivery"));
}

QCoro::Task<void> ShippingList::pushDelivery(qint64 id)
{
    // The list can be destroyed while the pushed screen is open. The guard is tested first after
    // the wait, and only then is the reload member touched; nothing of the list is used after the
    // second wait.
    QPointer<ShippingList> self(this);
    QCoro::Task<QVariant> pushing = kPushScreen(ShippingArgs{id});
    co_await std::move(pushing);
    // Whatever happened there, the queue is read again.
    if (!self || !m_reload)
        co_return;
    QCoro::Task<void> reloading = m_reload();
    co_await std::move(reloading);
}

} // namespace area::field_pages
