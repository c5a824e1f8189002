/*
 * Draws purchase requests as fixed-height rows and turns mouse and keyboard input on them into row
 * numbers. MyPurchaseRowModel holds the rows, MyPurchaseRowDelegate collects what one row needs
 * from the view, and MyPurchaseRowPaint does the drawing without any state of its own. The repeat
 * button is no widget: painting, hit testing and the tooltip share repeatRect(), so what is drawn
 * and what reacts stay in step. Setting rows resets the model, and that reset makes the view take
 * the height of its rows.
 */
#include "screens/purchasing/my_purchases_list.h"

#include "core/media.h"
#include "screens/purchasing/purchasing_palette.h"
#include "screens/purchasing/purchasing_type.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/viewer_sources.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace my_purchases_list {

// Horizontal inset of the row's content, the separator line included.
constexpr int kPad = 12;
constexpr int kGap = 10;

} // namespace my_purchases_list

// The reset signal does more than refresh the view: MyPurchaseListView connects fitHeight() to it,
// so replacing m_rows without the begin/end pair would leave the list at its old height.
void MyPurchaseRowModel::setRows(QList<mypurchases::Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// A valid parent is a row of this flat list, and rows have no children.
int MyPurchaseRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

// The delegate paints from row() directly, so these roles serve other readers, such as assistive
// technology, with one comma-separated sentence per row.
QVariant MyPurchaseRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const mypurchases::Row &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return QStringList{row.title, row.line, row.stageLabel, row.date}.join(
            QStringLiteral(", "));
    return {};
}

// The threshold is inclusive: 420 gives 160, 419 gives 110.
int MyPurchaseRowPaint::columnWidth(int windowWidth)
{
    return windowWidth >= 420 ? 160 : 110;
}

// QRect::right() is the last pixel inside, hence the + 1. For a row at 0,0 of 400 x 68 the button
// starts at 399 - 6 - 40 + 1 = 354 and covers 354 to 393, which leaves 6 pixels on its right;
// vertically it covers 13 to 52.
QRect MyPurchaseRowPaint::repeatRect(const QRect &r, bool repeat)
{
    if (!repeat)
        return {};
    return {r.right() - my_purchases_list::kPad / 2 - kRepeatSide + 1,
            r.center().y() - kRepeatSide / 2, kRepeatSide, kRepeatSide};
}

// Lays the row out from both ends: thumbnail on the left, button and column on the right, and the
// title takes what remains between them.
void MyPurchaseRowPaint::paintRow(QPainter &p, const QRect &r, const mypurchases::Row &row,
                                  const QPixmap &picture, bool failed, int column, bool repeat,
                                  bool repeatEnabled, bool hovered, const QString &)
{
    using namespace my_purchases_list;
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(r, hovered ? KRole::kSurfaceSubtle : KRole::kSurface);
    p.fillRect(QRect(r.left() + kPad, r.bottom(), r.width() - 2 * kPad, 1), KRole::kBorder);

    // Thumbnail.
    const QRect thumb(r.left() + kPad, r.center().y() - kThumb / 2, kThumb, kThumb);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(thumb), KTheme::kRadiusSmall, KTheme::kRadiusSmall);
    // The clip rounds the picture's corners and has to be undone before the texts are drawn, which
    // is what the save and restore pair is for.
    p.save();
    p.setClipPath(tile);
    p.fillRect(thumb, pupal::kTile.bg);
    if (!picture.isNull()) {
        p.drawPixmap(thumb, picture);
    } else {
        // Three cases without a picture: a row that has no photo shows a bag, a photo that failed
        // shows the broken-image icon, and one still loading leaves the plain tile.
        const int side = 24;
        const QRect icon(thumb.center().x() - side / 2 + 1, thumb.center().y() - side / 2 + 1, side,
                         side);
        if (row.photo.isEmpty())
            KIcons::named(QStringLiteral("shopping_bag"), pupal::kNoPhoto).paint(&p, icon);
        else if (failed)
            KIcons::named(QStringLiteral("image_not_supported"), pupal::kTile.fg).paint(&p, icon);
    }
    p.restore();

    // Right column and repeat button.
    const QRect button = repeatRect(r, repeat);
    // In a row 400 wide with a column of 160, the column ends at 350 with the button and at 387
    // without it.
    const int right = repeat ? button.left() - 4 : r.right() - kPad;
    const QRect col(right - column + 1, r.top() + 8, column, r.height() - 16);
    const QFont stageFont = KKitStyle::font(purchasing_type::kPaintRowStagePx, QFont::Bold);
    const QFont dateFont = KKitStyle::font(purchasing_type::kPaintRowDatePx, QFont::DemiBold);
    const QFont captionFont = KKitStyle::font(purchasing_type::kPaintRowCaptionPx, QFont::Normal);
    const QFontMetrics sm(stageFont), dm(dateFont), cm(captionFont);
    // Three text lines with one pixel between them, hence + 2. The sum centres the block on the
    // row, so it follows the font metrics.
    const int colHeight = sm.height() + dm.height() + cm.height() + 2;
    int y = r.center().y() - colHeight / 2;
    p.setFont(stageFont);
    p.setPen(KTheme::fromCss(row.stageColor, pupal::kColorFallback));
    p.drawText(QRect(col.left(), y, col.width(), sm.height()), Qt::AlignRight | Qt::AlignVCenter,
               sm.elidedText(row.stageLabel, Qt::ElideRight, col.width()));
    y += sm.height() + 1;
    p.setFont(dateFont);
    p.setPen(KRole::kText);
    p.drawText(QRect(col.left(), y, col.width(), dm.height()), Qt::AlignRight | Qt::AlignVCenter,
               dm.elidedText(row.date, Qt::ElideRight, col.width()));
    y += dm.height() + 1;
    p.setFont(captionFont);
    p.setPen(KRole::kTextMuted);
    p.drawText(QRect(col.left(), y, col.width(), cm.height()), Qt::AlignRight | Qt::AlignVCenter,
               cm.elidedText(row.caption, Qt::ElideRight, col.width()));
    if (repeat) {
        const int side = 22;
        const QRect icon(button.center().x() - side / 2 + 1, button.center().y() - side / 2 + 1,
                         side, side);
        // A disabled button is still drawn, in the icon's disabled look, so the row's layout does
        // not shift while a request is being opened.
        KIcons::named(QStringLiteral("replay"), KRole::kAccent)
            .paint(&p, icon, Qt::AlignCenter, repeatEnabled ? QIcon::Normal : QIcon::Disabled);
    }

    // Middle: title and details.
    const int left = thumb.right() + 1 + kGap;
    // Can go below zero without the clamp: a row 200 wide with the button and a column of 110 has
    // its column at 41, and 41 - 10 - 66 is -35.
    const int width = std::max(0, col.left() - kGap - left);
    const QFont titleFont = KKitStyle::font(purchasing_type::kPaintRowTitlePx, QFont::Bold);
    const QFont lineFont = KKitStyle::font(purchasing_type::kPaintRowLinePx, QFont::Normal);
    const QFontMetrics tm(titleFont), lm(lineFont);
    // Without a details line the title alone is centred.
    const int midHeight = tm.height() + (row.line.isEmpty() ? 0 : lm.height() + 2);
    y = r.center().y() - midHeight / 2;
    p.setFont(titleFont);
    p.setPen(KRole::kText);
    p.drawText(QRect(left, y, width, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(row.title, Qt::ElideRight, width));
    if (!row.line.isEmpty()) {
        y += tm.height() + 2;
        p.setFont(lineFont);
        p.setPen(KRole::kTextSecondary);
        p.drawText(QRect(left, y, width, lm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   lm.elidedText(row.line, Qt::ElideRight, width));
    }
}

// ---- MyPurchaseRowDelegate

MyPurchaseRowDelegate::MyPurchaseRowDelegate(QListView *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

void MyPurchaseRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // The cast relies on the view being a MyPurchaseListView, whose constructor creates this
    // delegate with itself. Another kind of QListView must not be passed in.
    const auto *view = static_cast<const MyPurchaseListView *>(m_view);
    const mypurchases::Row &row = view->rowModel()->row(index.row());
    const qreal ratio = painter->device()->devicePixelRatioF();
    QPixmap picture;
    bool failed = false;
    if (!row.photo.isEmpty()) {
        picture = view->pictures()->tile(row.photo, false, MyPurchaseRowPaint::kThumb, ratio);
        // A null picture alone can also mean that it is still loading; the state tells the two
        // apart.
        failed = picture.isNull() &&
                 view->pictures()->state(row.photo, false, MyPurchaseRowPaint::kThumb, ratio) ==
                     KRecordPictures::State::Failed;
    }
    painter->save();
    MyPurchaseRowPaint::paintRow(*painter, option.rect, row, picture, failed, view->columnWidth(),
                                 view->repeatShown(), view->repeatEnabled(),
                                 (option.state & QStyle::State_MouseOver) != 0, view->repeatTip());
    painter->restore();
}

// The same size for each row, which setUniformItemSizes() in the view depends on. fitHeight()
// multiplies the same constant.
QSize MyPurchaseRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {m_view->viewport()->width(), MyPurchaseRowPaint::kHeight};
}

// ---- MyPurchaseListView

MyPurchaseListView::MyPurchaseListView(QWidget *parent)
    : QListView(parent), m_model(new MyPurchaseRowModel(this)),
      m_pictures(new KRecordPictures(viewport()))
{
    setObjectName(QStringLiteral("my-purchases-list"));
    setModel(m_model);
    setItemDelegate(new MyPurchaseRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    // Hover events tell the view which row is under the pointer, and paint() gets that as
    // State_MouseOver.
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(false);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is as tall as its rows, so scrolling belongs to the page around it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Pictures of the workspace's own origin go with its credentials, others without.
    m_pictures->setHeaders(
        [](const QString &address) { return kview::authFor(KMedia::absolute(address)); });
    // This class declares its own activated(int), which hides the base signal of that name;
    // clicked is translated into it here.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit activated(index.row());
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &MyPurchaseListView::fitHeight);
}

// Showing or hiding the button moves the column but not the row height, so a repaint is enough.
void MyPurchaseListView::setRepeat(bool shown, bool enabled)
{
    if (shown == m_repeat && enabled == m_repeatEnabled)
        return;
    m_repeat = shown;
    m_repeatEnabled = enabled;
    viewport()->update();
}

// Measures the window and not the list, so margins around the list do not shift the threshold.
int MyPurchaseListView::columnWidth() const
{
    const QWidget *top = window();
    return MyPurchaseRowPaint::columnWidth(top ? top->width() : width());
}

QRect MyPurchaseListView::repeatRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return MyPurchaseRowPaint::repeatRect(visualRect(m_model->index(row)), m_repeat);
}

// Three rows give 204 pixels, no rows give 0.
void MyPurchaseListView::fitHeight()
{
    setFixedHeight(m_model->rowCount() * MyPurchaseRowPaint::kHeight);
}

// Gives -1 outside the rows, beside the button, and when rows carry no button, since an empty
// rectangle contains no point.
int MyPurchaseListView::repeatRowAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() && repeatRect(index.row()).contains(pos) ? index.row() : -1;
}

// A press that m_repeatPress takes does not reach QListView, which keeps a press on the button
// from also opening the row.
void MyPurchaseListView::mousePressEvent(QMouseEvent *event)
{
    if (!m_repeatPress.press(event, repeatRowAt(event->position().toPoint())))
        QListView::mousePressEvent(event);
}

void MyPurchaseListView::mouseReleaseEvent(QMouseEvent *event)
{
    int released = -1;
    if (!m_repeatPress.release(event, repeatRowAt(event->position().toPoint()), released))
        return QListView::mouseReleaseEvent(event);
    // A disabled button still swallows its click: nothing is emitted, and the row does not open in
    // its place.
    if (m_repeatEnabled && released >= 0)
        emit repeatPressed(released);
}

// Return and Enter open the current row through the same signal as a click. Other keys keep the
// list's own behaviour.
void MyPurchaseListView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        emit activated(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

bool MyPurchaseListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (repeatRowAt(help->pos()) >= 0) {
            QToolTip::showText(help->globalPos(), m_repeatTip, viewport());
            return true;
        }
        // Away from the button, a tip still on screen is taken down, so it does not linger over
        // the rest of the row.
        QToolTip::hideText();
        return true;
    }
    return QListView::viewportEvent(event);
}
