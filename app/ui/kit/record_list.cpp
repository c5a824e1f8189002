/*
 * Draws lists of record rows on one kit card in two ways. A short list is a widget with one child
 * widget per row in a box layout, while a long one is a list view whose model holds the rows and
 * whose delegate paints them. Both hand the row data and a small state to KRecordRowPaint, use its
 * trailing button rectangle for clicks, and take their pictures from a KRecordPictures. In both, a
 * trailing button press is caught before the row's own click handling, so one click gives one
 * signal. Two painting helpers and the base of a list view fixed to its content's height are here
 * as well.
 */
#include "ui/kit/record_list.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/tappable.h"
#include "ui/theme/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The widget list and the list view both take their frame from these three helpers, so a change
// here moves both cards alike.
QMargins frameMargins()
{
    return KPaintedCard::frameMargins();
}

QPainterPath innerPathIn(const QRect &r)
{
    return KPaintedCard::innerPath(r);
}

void paintFrame(QPainter &p, const QRect &r)
{
    KPaintedCard::paintFrame(p, r);
}

/// One row of a KRecordList: paints through KRecordRowPaint, clipped to the list's card.
class RecordRowWidget final : public KTappable {
public:
    RecordRowWidget(KRecordRowData row, KRecordList *list)
        : KTappable(list), m_row(std::move(row)), m_list(list)
    {
        setObjectName(m_row.key);
        setTappable(m_row.tappable);
        setAccessibleName(m_row.title);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Without a button held down, Qt sends move events only to widgets that track the mouse; a
        // row needs them just to notice the pointer over its trailing button.
        setMouseTracking(!m_row.trailingButton.isNull());
        KKitStyle::followTextScale(this);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return KRecordRowPaint::height(m_row, width); }
    QSize sizeHint() const override { return {240, heightForWidth(240)}; }
    // The height follows the width; a fixed minimum would keep a narrow row's height.
    QSize minimumSizeHint() const override { return {120, 0}; }
    const KRecordRowData &row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The inner path is in the list's coordinates, so it is moved back by the row's position:
        // for a row at (1, 58) it shifts by (-1, -58). This rounds the corners of the first and
        // last rows.
        p.setClipPath(m_list->innerPath().translated(-pos()));
        KRecordRowState state;
        // The row and its trailing button are never shown as hovered together.
        state.hovered = underMouse() && isTappable() && !m_onButton;
        state.pressed = isDown();
        state.focused = showsKeyboardFocus();
        state.trailingHovered = m_onButton;
        state.picture = m_list->pictures()->tile(m_row, devicePixelRatioF());
        KRecordRowPaint::paint(p, rect(), m_row, state);
    }

    // The trailing button takes its own clicks; the rest of the row stays the row's.
    bool onButton(const QPoint &pos) const
    {
        return KRecordRowPaint::trailingButtonRect(rect(), m_row).contains(pos);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A left press on the button stays here. The base class does not see it, so the row does
        // not go down and emits no click.
        m_buttonPressed =
            event->button() == Qt::LeftButton && onButton(event->position().toPoint());
        if (m_buttonPressed)
            return event->accept();
        KTappable::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The flag is cleared on every release, wherever the pointer is. A press on the button
        // that is let go elsewhere is swallowed: it gives neither a trailing press nor a row
        // click.
        if (std::exchange(m_buttonPressed, false)) {
            event->accept();
            if (onButton(event->position().toPoint()))
                emit m_list->trailingPressed(m_row.key);
            return;
        }
        KTappable::mouseReleaseEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        setHoverOnButton(onButton(event->position().toPoint()));
        KTappable::mouseMoveEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        setHoverOnButton(false);
        KTappable::leaveEvent(event);
    }
    // QAbstractButton asks this whether a point belongs to the button. Leaving out the trailing
    // button keeps a press that starts on the row and ends on that button from counting as a row
    // click.
    bool hitButton(const QPoint &pos) const override
    {
        return !onButton(pos) && KTappable::hitButton(pos);
    }

private:
    void setHoverOnButton(bool on)
    {
        if (on != m_onButton) {
            m_onButton = on;
            update();
        }
    }

    KRecordRowData m_row;
    KRecordList *m_list;
    bool m_onButton = false;
    // True between a left press on the trailing button and the next release.
    bool m_buttonPressed = false;
};

} // namespace

// ---- KRecordList

KRecordList::KRecordList(QList<KRecordRowData> rows, QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_pictures(new KRecordPictures(this))
{
    m_layout->setContentsMargins(frameMargins());
    m_layout->setSpacing(1); // the dividers
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setRows(std::move(rows));
}

void KRecordList::setRows(QList<KRecordRowData> rows)
{
    kClearLayout(m_layout);
    for (KRecordRowData &data : rows) {
        // The key is copied before the row data is moved away; the click handler below keeps its
        // own copy.
        const QString key = data.key;
        auto *row = new RecordRowWidget(std::move(data), this);
        connect(row, &QAbstractButton::clicked, this, [this, key] { emit activated(key); });
        m_layout->addWidget(row);
    }
    // Tells the surrounding layout to ask for the size again, as other rows mean another height.
    updateGeometry();
}

int KRecordList::rowCount() const
{
    // Only `setRows` adds to the layout, one widget for each row, so its count is the number of
    // rows.
    return m_layout->count();
}

QWidget *KRecordList::rowWidget(int index) const
{
    QLayoutItem *item = m_layout->itemAt(index);
    return item ? item->widget() : nullptr;
}

std::optional<KRecordRowData> KRecordList::rowData(int index) const
{
    // RecordRowWidget has no Q_OBJECT, so `qobject_cast` cannot be used on it. An index out of
    // range gives a null widget, which the cast passes on and which ends as an empty optional.
    const auto *row = dynamic_cast<const RecordRowWidget *>(rowWidget(index));
    return row ? std::optional(row->row()) : std::nullopt;
}

int KRecordList::heightForWidth(int width) const
{
    return m_layout->totalHeightForWidth(width);
}

QSize KRecordList::sizeHint() const
{
    const int w = 360;
    return {w, heightForWidth(w)};
}

QSize KRecordList::minimumSizeHint() const
{
    // Only the frame counts towards the minimum height, as the rows' real height depends on the
    // width and comes from `heightForWidth`.
    const QMargins m = frameMargins();
    return {m.left() + m.right() + 80, m.top() + m.bottom()};
}

QPainterPath KRecordList::innerPath() const
{
    return innerPathIn(rect());
}

void KRecordList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintFrame(p, rect());
    p.setClipPath(innerPath());
    for (int i = 0; i + 1 < m_layout->count(); ++i) {
        const QRect g = m_layout->itemAt(i)->geometry();
        // The divider fills the one-pixel layout spacing below a row. A row at y 1 that is 56 high
        // has its bottom at 56, so the line is at 57 and the next row starts at 58. The loop stops
        // before the last row, which has none.
        p.fillRect(QRect(g.left(), g.bottom() + 1, g.width(), 1), KTheme::kCardBorder);
    }
}

// ---- KRecordListModel

KRecordListModel::KRecordListModel(QObject *parent) : QAbstractListModel(parent) {}

void KRecordListModel::setRows(QList<KRecordRowData> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // The heights are reset before `endResetModel`, because views lay out again on that signal and
    // must not meet heights of the former rows.
    m_heights.reset(int(m_rows.size()));
    endResetModel();
}

void KRecordListModel::appendRows(QList<KRecordRowData> rows)
{
    // `beginInsertRows` takes an inclusive range, and no rows would give a last index below the
    // first. With 20 rows present and 5 added, the range is 20 to 24.
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows += std::move(rows);
    m_heights.resize(int(m_rows.size()));
    endInsertRows();
    // The row that was last gains its divider.
    if (first > 0)
        emit dataChanged(index(first - 1), index(first - 1));
}

void KRecordListModel::invalidateHeights()
{
    m_heights.forgetAll();
}

int KRecordListModel::rowHeight(int index, int width) const
{
    // The cache holds the height without the divider, which is added on the way out. That is why
    // appending can keep the cached heights: a last row of 56 becomes 57 once another follows it,
    // with nothing measured again.
    const int h = m_heights.at(index, width,
                               [&] { return KRecordRowPaint::height(m_rows.at(index), width); });
    return h + (index + 1 < m_rows.size() ? 1 : 0);
}

int KRecordListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KRecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const KRecordRowData &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return r.title;
    case Qt::AccessibleDescriptionRole:
        return r.subtitle;
    case KeyRole:
        return r.key;
    case TappableRole:
        return r.tappable;
    default:
        return {};
    }
}

QHash<int, QByteArray> KRecordListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(KeyRole, "key");
    names.insert(TappableRole, "tappable");
    return names;
}

// ---- KRecordRowDelegate

void KRecordRowDelegate::paintRow(QPainter &painter, const QRect &rect,
                                  const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // The cast is unchecked, so the view must show a KRecordListModel directly, with no proxy
    // model between.
    const auto *model = static_cast<const KRecordListModel *>(index.model());
    const KRecordRowData &row = model->row(index.row());
    KRecordRowState state;
    state.focused = (option.state & QStyle::State_HasFocus) && view()->hasFocus();
    // In a view of another class the rows are still painted, but with no picture and no hovered
    // trailing button.
    if (const auto *list = qobject_cast<const KRecordListView *>(view())) {
        state.trailingHovered = list->trailingHoverRow() == index.row();
        state.picture = list->pictures()->tile(row, painter.device()->devicePixelRatioF());
    }
    // Worked out after the trailing hover, since hovering the button switches the row's own hover
    // off.
    state.hovered =
        (option.state & QStyle::State_MouseOver) && row.tappable && !state.trailingHovered;
    KRecordRowPaint::paint(painter, rect, row, state);
}

int KRecordRowDelegate::rowHeight(const QModelIndex &index, int width) const
{
    const auto *model = static_cast<const KRecordListModel *>(index.model());
    return model->rowHeight(index.row(), width);
}

// ---- painted cards

int kFlowSizes(const QList<QSize> &sizes, int width, int gap, QList<QRect> *places)
{
    // With width 100, gap 8 and sizes 40×20, 50×24 and 30×20, the first two go to x 0 and 48. The
    // third would end at 136, so it starts a new line at y 24 + 8 = 32, and the height returned is
    // 52.
    int x = 0;
    int y = 0;
    int lineH = 0;
    for (const QSize &size : sizes) {
        const int w = std::min(size.width(), width);
        // The first size of a line is placed without this test; it fits because it was cut to the
        // width, and so no empty line comes before it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += lineH + gap;
            lineH = 0;
        }
        if (places)
            places->append(QRect(x, y, w, size.height()));
        x += w + gap;
        lineH = std::max(lineH, size.height());
    }
    return sizes.isEmpty() ? 0 : y + lineH;
}

void kPaintStripedCard(QPainter &p, const QRect &r, int radius, const QColor &border,
                       const QColor &ground, const QColor &accent, int stripeWidth)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the centre of the 1-pixel pen on pixel centres, which keeps the
    // straight edges sharp and inside `r`.
    shape.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setPen(QPen(border, 1));
    p.setBrush(ground);
    p.drawPath(shape);
    // The stripe goes on after the card and covers the border on the left. Saving and restoring
    // takes the clip off again, but the antialiasing, pen and brush stay set for the caller.
    p.save();
    p.setClipPath(shape);
    p.fillRect(QRect(r.left(), r.top(), stripeWidth, r.height()), accent);
    p.restore();
}

// ---- KFittedListView

KFittedListView::KFittedListView(QWidget *parent) : QListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover);
    setAutoFillBackground(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The order matters: the old heights must be gone before the rows are laid out and the view is
    // fitted, or both would use them.
    KKitStyle::followTextScale(this, [this] {
        forgetHeights();
        scheduleDelayedItemsLayout();
        fitHeight();
    });
}

int KFittedListView::contentHeight() const
{
    // Asks for the height of every row on each call, and needs a model to be set.
    const int width = viewport()->width();
    const int rows = model()->rowCount();
    int total = 0;
    for (int i = 0; i < rows; ++i)
        total += rowHeightAt(i, width);
    return total;
}

void KFittedListView::fitHeight()
{
    setFixedHeight(std::max(0, contentHeight()));
}

void KFittedListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pressCurrent(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void KFittedListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // A new width can change the row heights. Fixing the height causes another resize, and the
    // comparison ends that: the width is the same then, so the height already matches.
    const int height = std::max(0, contentHeight());
    if (height != this->height())
        setFixedHeight(height);
}

QSize KFittedCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int width = m_view->viewport()->width();
    return {width, m_view->rowHeightAt(index.row(), width)};
}

// ---- KRecordListView

void KRecordListView::repaintRowsShowing(const QString &address)
{
    // Only the rows on screen can show the picture; the others paint it when scrolled in.
    const QRect area = viewport()->rect();
    QModelIndex index;
    // Steps down the middle of the viewport, 4 pixels at a time, until it meets a row. From there
    // the rows are followed in order until one starts below the viewport or `siblingAtRow` runs
    // past the last and gives an invalid index.
    for (int y = area.top(); y <= area.bottom() && !index.isValid(); y += 4)
        index = indexAt(QPoint(area.center().x(), y));
    for (; index.isValid(); index = index.siblingAtRow(index.row() + 1)) {
        const QRect rect = visualRect(index);
        if (rect.top() > area.bottom())
            break;
        if (m_model->row(index.row()).leadingImage == address)
            viewport()->update(rect);
    }
}

KRecordListView::KRecordListView(QWidget *parent)
    : QListView(parent), m_model(new KRecordListModel(this)),
      m_pictures(new KRecordPictures(viewport()))
{
    setModel(m_model);
    setItemDelegate(new KRecordRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    // Leaves a band around the viewport for the card's frame, which `event` paints on the view
    // itself.
    setViewportMargins(frameMargins());
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover);
    setAutoFillBackground(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    // Rows are measured with text layouts; batches keep a reset of thousands of rows from
    // measuring them all before the first paint.
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pictures->setRepaint([this](const QString &address) { repaintRowsShowing(address); });
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::clicked, this, &KRecordListView::activate);
    KKitStyle::followTextScale(this, [this] {
        // Must come before the new layout, which would otherwise take the cached heights of the
        // old text scale.
        m_model->invalidateHeights();
        scheduleDelayedItemsLayout();
    });
}

void KRecordListView::setRows(QList<KRecordRowData> rows)
{
    m_model->setRows(std::move(rows));
}

void KRecordListView::appendRows(QList<KRecordRowData> rows)
{
    m_model->appendRows(std::move(rows));
}

int KRecordListView::contentHeight() const
{
    const int width = viewport()->width();
    int total = 0;
    for (int i = 0; i < m_model->rowCount(); ++i)
        total += m_model->rowHeight(i, width);
    const QMargins margins = viewportMargins();
    // The viewport margins hold the card's frame, so they belong to the height a page must give
    // the view.
    return total + margins.top() + margins.bottom() + 2 * frameWidth();
}

QPainterPath KRecordListView::innerPathInViewport() const
{
    return innerPathIn(rect()).translated(-viewport()->pos());
}

bool KRecordListView::event(QEvent *event)
{
    // The scroll area itself paints the card around the viewport (in place of a frame).
    if (event->type() == QEvent::Paint) {
        QPainter p(this);
        // A list shown at its full height is far taller than what is exposed.
        p.setClipRect(static_cast<QPaintEvent *>(event)->rect());
        paintFrame(p, rect());
        // The event ends here, so no base class paints over the card. Paint events of the viewport
        // come through `viewportEvent`, so the rows are not affected.
        return true;
    }
    return QListView::event(event);
}

void KRecordListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

QRect KRecordListView::trailingButtonRect(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    QRect r = visualRect(index);
    // `rowHeight` counts the divider in every row but the last, so a row shown 57 high is measured
    // here as 56.
    if (index.row() + 1 < m_model->rowCount())
        r.setHeight(r.height() - 1); // the divider
    return KRecordRowPaint::trailingButtonRect(r, m_model->row(index.row()));
}

QList<KPaintedRowsAccess::Part> KRecordListView::accessibleParts(int row) const
{
    // For a row out of range the model gives an invalid index and the rectangle is empty, so the
    // function returns before it reads the row.
    const QRect button = trailingButtonRect(m_model->index(row));
    if (button.isEmpty())
        return {};
    Part part;
    part.name = m_model->row(row).trailingButtonLabel;
    part.rect = button;
    return {part};
}

bool KRecordListView::accessibleRowPressable(int row) const
{
    return row >= 0 && row < m_model->rowCount() && m_model->row(row).tappable;
}

void KRecordListView::accessiblePress(int row, int part)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A negative part means the row itself, and `activate` then checks that it is tappable. Any
    // other part means the trailing button, the only part `accessibleParts` reports.
    if (part < 0)
        activate(m_model->index(row));
    else if (!trailingButtonRect(m_model->index(row)).isEmpty())
        emit trailingPressed(m_model->row(row).key);
}

int KRecordListView::trailingRowAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    // An invalid index or a row without the button gives an empty rectangle, which contains no
    // point, so the answer is -1.
    return trailingButtonRect(index).contains(pos) ? index.row() : -1;
}

void KRecordListView::mousePressEvent(QMouseEvent *event)
{
    if (!m_trailingPress.press(event, trailingRowAt(event->position().toPoint())))
        QListView::mousePressEvent(event);
}

void KRecordListView::mouseReleaseEvent(QMouseEvent *event)
{
    int released = -1;
    // When the release is taken but `released` stays at -1, the click ends with no signal and the
    // list view does not see it.
    if (!m_trailingPress.release(event, trailingRowAt(event->position().toPoint()), released))
        return QListView::mouseReleaseEvent(event);
    if (released >= 0)
        emit trailingPressed(m_model->row(released).key);
}

void KRecordListView::mouseMoveEvent(QMouseEvent *event)
{
    const int hover = trailingRowAt(event->position().toPoint());
    if (hover != m_trailingHover) {
        m_trailingHover = hover;
        // Repaints the whole viewport, as the row left and the row entered may both look
        // different; this happens only when the hovered row changes.
        viewport()->update();
    }
    QListView::mouseMoveEvent(event);
}

bool KRecordListView::viewportEvent(QEvent *event)
{
    // No move event follows once the pointer is outside, so the hover has to be cleared here or
    // the button would stay highlighted.
    if (event->type() == QEvent::Leave && m_trailingHover >= 0) {
        m_trailingHover = -1;
        viewport()->update();
    }
    return QListView::viewportEvent(event);
}

void KRecordListView::activate(const QModelIndex &index)
{
    // Clicks, Enter and a screen reader's press all end here, so this one test keeps rows that are
    // not tappable silent. It also covers Enter with no current row.
    if (index.isValid() && m_model->row(index.row()).tappable)
        emit activated(m_model->row(index.row()).key);
}
