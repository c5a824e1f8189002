/*
 * Shows the user's mail folders as a draggable list and carries out every change to them: new,
 * rename, recolour, move, delete and reorder. load() fetches the folders and palette, and
 * rebuild() copies them into the list model and lays out a fresh page, so screen and model hold
 * the same folders in the same row order. A click opens a sheet that closes with a short text, and
 * actions() turns that text into one of the change coroutines. A dropped row goes through the
 * model's moved signal to reorder(). Every change is posted through send(), which then reloads the
 * list through after() or reports the error through fail(). These coroutines can outlive the
 * screen, so they look at a guarded pointer or the load ticket after a wait before they touch
 * members again.
 */
#include "kits/mail/folders_screen.h"

#include "core/detach.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"

#include <QAbstractButton>
#include <QCursor>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace folders_screen_detail {

// Marks a drag as one of this list's rows. The payload is the source row as decimal text, written
// by mimeData() and read back by dropMimeData(), so it means something only while the model keeps
// its order.
constexpr const char *kRowMime = "application/x-velmail-folder-row";

/// A folder's colour, or the accent when its text is no colour.
QColor markColor(const QString &color, const velmail::Tokens &tokens)
{
    // The accent stands in for text that hexColor() cannot parse, so callers get a colour to paint
    // with in either case.
    return velmail::hexColor(color).value_or(tokens.accent);
}

/// The small rounded square in a folder's colour.
class Dot final : public QWidget {
public:
    Dot(QColor color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
    {
        // The 12 px square is drawn one pixel in from each side, which leaves room for its
        // smoothed edges.
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(1, 1, 12, 12), 3.5, 3.5);
    }

private:
    QColor m_color;
};

/// A round colour swatch; the folder's own colour is ringed and checked.
class Swatch final : public QAbstractButton {
public:
    Swatch(QColor color, bool chosen, QWidget *parent)
        : QAbstractButton(parent), m_color(std::move(color)), m_chosen(chosen)
    {
        // The layers share one centre: the ring of the chosen colour spans 36 px, the disc 28 px,
        // and the dotted focus ring 38 px. The disc keeps its size whether or not it is chosen, so
        // a row of swatches stays even.
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] bool chosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_chosen) {
            p.setPen(QPen(tokens.ink, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(2, 2, 36, 36));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(6, 6, 28, 28));
        if (m_chosen)
            velmail::icon(QStringLiteral("check"), velmail::palette::kOnAccent)
                .paint(&p, QRect(11, 11, 18, 18));
        // Painted last and outside the disc, so keyboard focus shows on a chosen swatch as well as
        // on a plain one.
        if (hasFocus()) {
            p.setPen(QPen(tokens.accent, 1.5, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(1, 1, 38, 38));
        }
    }

private:
    QColor m_color;
    bool m_chosen;
};

/// An entry of a sheet, the whole row one button: an icon (or a folder's colour mark) and a
/// label, indented, with the check of the current choice at its end.
class SheetRow final : public QAbstractButton {
public:
    // An empty iconName selects the colour mark; otherwise the icon is painted in the ink colour
    // and the mark is ignored.
    SheetRow(QString iconName, QColor mark, QString text, QColor ink, int indent, bool checked,
             QWidget *parent)
        : QAbstractButton(parent), m_icon(std::move(iconName)), m_mark(std::move(mark)),
          m_ink(std::move(ink)), m_indent(indent), m_checked(checked)
    {
        setText(text);
        setAccessibleName(text);
        // The current choice reads as checked.
        setCheckable(checked);
        // This must follow setCheckable(), because QAbstractButton ignores setChecked() on a
        // button that is not checkable. The other rows stay uncheckable, so a click cannot leave
        // them looking checked.
        setChecked(checked);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(48);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        QFont f = font();
        f.setPixelSize(mail_type::kSheetRowPx);
        setFont(f);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The same parts as in paintEvent(): margin 20, indent, lead 20, gap 14, text, and 56 kept
        // for the check. An indent of 14 with a text 100 px wide gives 20 + 14 + 20 + 14 + 100 +
        // 56 = 224. Change both places together, or the text is elided too early.
        return {20 + m_indent + 20 + 14 + fontMetrics().horizontalAdvance(text()) + 56, 48};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || hasFocus() || isDown())
            p.fillRect(rect(), tokens.soft);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Takes positions as if the layout ran left to right and mirrors them otherwise. In a row
        // 300 px wide, left 20 and width 20 start at 20, or at 300 - 20 - 20 = 260 when mirrored.
        // The parameter hides the widget's own width(), hence this->width().
        const auto at = [&](int left, int width) {
            return rtl ? QRect(this->width() - left - width, 0, width, height())
                       : QRect(left, 0, width, height());
        };
        const int x = 20 + m_indent;
        const QRect lead = at(x, 20);
        if (m_icon.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_mark);
            p.drawRoundedRect(QRectF(lead.left() + 4, lead.center().y() - 5.5, 12, 12), 3.5, 3.5);
        } else {
            velmail::icon(m_icon, m_ink)
                .paint(&p, QRect(lead.left(), lead.center().y() - 9, 20, 20));
        }
        const int textLeft = x + 20 + 14;
        // The 56 px at the end are kept free on unchecked rows too, so texts are elided at the
        // same place in all rows. The lower bound of 0 covers a row narrower than its fixed parts.
        const int room = std::max(0, width() - textLeft - 56);
        p.setPen(m_ink);
        p.drawText(at(textLeft, room), Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), Qt::ElideRight, room));
        if (m_checked)
            velmail::icon(QStringLiteral("check"), tokens.accent)
                .paint(&p, QRect(at(width() - 40, 20).left(), height() / 2 - 10, 20, 20));
    }
    // paintEvent() picks the ground by underMouse(), so entering and leaving must each ask for a
    // repaint.
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    QString m_icon;
    QColor m_mark;
    QColor m_ink;
    int m_indent;
    bool m_checked;
};

QWidget *divider(QWidget *parent)
{
    return velmail::kitRule(parent, velmail::currentTokens().line);
}

/// Paints a folder row: indent, colour mark, name, unread badge, count and the "more" mark.
class FolderDelegate final : public QStyledItemDelegate {
public:
    // Keeps a plain pointer and reads whole MailFolder values from the model instead of going
    // through data(). The model must therefore outlive the delegate; here the screen owns the
    // model and the list view owns the delegate.
    FolderDelegate(const velmail::FolderListModel *model, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        const velmail::MailFolder &folder = m_model->folders().at(index.row());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        const bool hot = option.state & (QStyle::State_MouseOver | QStyle::State_Selected);
        painter->fillRect(r, hot ? tokens.soft : tokens.card);
        const bool rtl = option.direction == Qt::RightToLeft;
        // x is the next free position from the start of the row and end the last free one from its
        // end; the name gets what remains between them. Each level indents by 16 px, so depth 2
        // starts at 18 + 32 = 50, and a negative depth counts as 0.
        int x = r.left() + 18 + 16 * int(std::max<qint64>(0, folder.depth));
        // Mirrors a left-to-right position inside the row. With a row from 0 to 299, left 18 and
        // width 12 give 299 - 18 - 12 + 1 = 270, so the mark ends at 281 and keeps its 18 px to
        // the edge. The + 1 is needed because QRect::right() is the last pixel inside the
        // rectangle.
        const auto place = [&](int left, int width) {
            return rtl ? QRect(r.right() - (left - r.left()) - width + 1, r.top(), width,
                               r.height())
                       : QRect(left, r.top(), width, r.height());
        };
        const QRect dot = place(x, 12);
        painter->setPen(Qt::NoPen);
        painter->setBrush(markColor(folder.color, tokens));
        painter->drawRoundedRect(QRectF(dot.left(), r.center().y() - 5.5, 12, 12), 3.5, 3.5);
        x += 12 + 14;
        // From the end: the more mark, the count, the unread badge.
        int end = r.right() - 4;
        const QRect more = rtl ? QRect(r.left() + 4, r.top(), 44, r.height())
                               : QRect(end - 43, r.top(), 44, r.height());
        velmail::icon(QStringLiteral("more"), tokens.muted)
            .paint(painter, QRect(more.center().x() - 9, more.center().y() - 9, 20, 20));
        // In a row from 0 to 299, end goes from 295 to 247 here. A count 20 px wide then fills 228
        // to 247 and leaves end at 217, and a badge 30 px wide fills 188 to 217 and leaves 177. A
        // top-level name starts at 44 and so gets 133 px.
        end -= 44 + 4;
        QFont small = option.font;
        small.setPixelSize(mail_type::kFolderDelegatePx);
        const QFontMetrics smallMetrics(small);
        // A count of 0 is neither painted nor given room, so the badge and the name move towards
        // the end.
        if (folder.count > 0) {
            const QString digits = QString::number(folder.count);
            const int w = smallMetrics.horizontalAdvance(digits);
            painter->setFont(small);
            painter->setPen(tokens.muted);
            painter->drawText(place(end - w + 1 - (rtl ? 0 : 0), w), Qt::AlignVCenter, digits);
            end -= w + 10;
        }
        if (folder.unread > 0) {
            QFont badgeFont = option.font;
            badgeFont.setPixelSize(mail_type::kFolderDelegateBadgePx);
            badgeFont.setWeight(QFont::DemiBold);
            const QString digits = QString::number(folder.unread);
            // The minimum of 20 keeps the pill from becoming narrower than its height of 18: a
            // digit 7 px wide would ask for only 19.
            const int w = std::max(20, QFontMetrics(badgeFont).horizontalAdvance(digits) + 12);
            const QRect slot = place(end - w + 1, w);
            const QRectF pill(slot.left(), r.center().y() - 8.5, w, 18);
            painter->setPen(Qt::NoPen);
            painter->setBrush(tokens.accent);
            painter->drawRoundedRect(pill, 9, 9);
            painter->setPen(velmail::palette::kOnAccent);
            painter->setFont(badgeFont);
            painter->drawText(pill, Qt::AlignCenter, digits);
            end -= w + 10;
        }
        QFont name = option.font;
        name.setPixelSize(mail_type::kFolderDelegateNamePx);
        name.setWeight(folder.unread >= 1 ? QFont::Bold : QFont::Normal);
        painter->setFont(name);
        painter->setPen(tokens.ink);
        // Deep indents and wide numbers can use up a narrow row; the width then becomes 0 instead
        // of negative.
        const int width = std::max(0, end - x);
        painter->drawText(place(x, width), Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetrics(name).elidedText(folder.name, Qt::ElideRight, width));
        // The separator lies inside the row's own last pixel line, so it adds nothing to the row
        // height that the view counts with.
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), tokens.line);
        painter->restore();
    }
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &) const override
    {
        // Must stay the height that FolderListView::sizeHint() multiplies by the row count;
        // otherwise the list, which has no scroll bars, would cut rows off or leave a gap.
        return {option.rect.width(), velmail::FolderListView::kRowHeight};
    }

private:
    const velmail::FolderListModel *m_model;
};

} // namespace folders_screen_detail

namespace velmail {

FolderListModel::FolderListModel(QObject *parent) : QAbstractListModel(parent) {}

// Replaces everything as a model reset, so views drop their current row and selection. It does not
// emit moved, which keeps a reload from being sent back to the service as a new order.
void FolderListModel::setFolders(QList<MailFolder> folders)
{
    beginResetModel();
    m_folders = std::move(folders);
    endResetModel();
}

int FolderListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: depth is only painted as an indent, and no row has children in the model.
    return parent.isValid() ? 0 : int(m_folders.size());
}

QVariant FolderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_folders.size())
        return {};
    const MailFolder &folder = m_folders.at(index.row());
    // The delegate paints the name by itself, so this text is what assistive tools read. A folder
    // "Work" with 3 unread gives "Work, 3 " followed by the translated word; without unread mail
    // it is the bare name.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        QString text = folder.name;
        if (folder.unread > 0)
            text += QStringLiteral(", ") + QString::number(folder.unread) + u' ' +
                    L::app().t(QStringLiteral("app_folder_unread"));
        return text;
    }
    if (role == Qt::UserRole)
        return folder.path;
    return {};
}

Qt::ItemFlags FolderListModel::flags(const QModelIndex &index) const
{
    // Rows are dragged; nothing drops onto a row (only between rows).
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

Qt::DropActions FolderListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList FolderListModel::mimeTypes() const
{
    return {QString::fromLatin1(folders_screen_detail::kRowMime)};
}

// The caller takes ownership of the result. Only the first index is written, which is enough for a
// view with single selection. With no index the data stays empty, and dropMimeData() refuses it
// because empty bytes are not a number.
QMimeData *FolderListModel::mimeData(const QModelIndexList &indexes) const
{
    auto *data = new QMimeData;
    if (!indexes.isEmpty())
        data->setData(QString::fromLatin1(folders_screen_detail::kRowMime),
                      QByteArray::number(indexes.first().row()));
    return data;
}

bool FolderListModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                   const QModelIndex &parent)
{
    if (action != Qt::MoveAction || !data)
        return false;
    bool ok = false;
    const int from = data->data(QString::fromLatin1(folders_screen_detail::kRowMime)).toInt(&ok);
    if (!ok)
        return false;
    // A row of -1 means the drop was not between two rows: with a valid parent the folder goes
    // before that row, otherwise to the end. moveRows() checks the range of both numbers, so a
    // payload that fits no row changes nothing.
    const int before = row < 0 ? (parent.isValid() ? parent.row() : int(m_folders.size())) : row;
    moveRows({}, from, 1, {}, before);
    // The move is done here; the view must not remove the source row afterwards.
    return false;
}

// destinationChild is the row to insert before, counted while the source is still in place, so it
// may equal the number of rows. Only one top-level row can be moved at a time. The result is true
// for an accepted position even when nothing had to move.
bool FolderListModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                               const QModelIndex &destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0 ||
        sourceRow >= m_folders.size() || destinationChild < 0 ||
        destinationChild > m_folders.size())
        return false;
    // Onto itself or just after itself: no move.
    if (destinationChild == sourceRow || destinationChild == sourceRow + 1)
        return true;
    // QList::move() wants the final index, while beginMoveRows() wants the one before removal.
    // With A B C D, moving row 0 before row 3 gives to = 2 and B C A D; moving row 3 before row 1
    // keeps to = 1 and gives A D B C.
    const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    beginMoveRows({}, sourceRow, sourceRow, {}, destinationChild);
    m_folders.move(sourceRow, to);
    endMoveRows();
    // Sent only after endMoveRows(), because the listener may reset the model and a reset must not
    // start inside an unfinished move. It carries the final index, not destinationChild.
    Q_EMIT moved(sourceRow, to);
    return true;
}

FolderListView::FolderListView(FolderListModel *model, QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("velmail-folders-list"));
    setModel(model);
    setItemDelegate(new folders_screen_detail::FolderDelegate(model, this));
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setMovement(QListView::Snap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a fixed vertical policy the layout takes the height from sizeHint(), which covers all
    // rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    // The height hint depends on the row count, so the layout has to ask for it again after a
    // reset. The view is the context of both connections, so they end with it while the model
    // lives on for the next page.
    const auto fit = [this] { updateGeometry(); };
    connect(model, &QAbstractItemModel::modelReset, this, fit);
    connect(model, &QAbstractItemModel::rowsMoved, this, fit);
}

// An empty model still gets the height of one row, so the view never collapses to nothing.
QSize FolderListView::sizeHint() const
{
    // The page scrolls; the list shows every row.
    return {QListView::sizeHint().width(), kRowHeight * std::max(1, model()->rowCount())};
}

// Replaces the standard drag so that the pointer carries a picture of the row with a soft shadow.
// The row dragged is the current one, and the payload still comes from the model's mimeData().
void FolderListView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !(supportedActions & Qt::MoveAction))
        return;
    const int shadow = 8;
    const QRect row = visualRect(index);
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels and painted in logical ones. A row of 400 x 50 needs
    // 416 x 66 with its shadow, which makes 832 x 132 pixels at a ratio of 2.
    QPixmap picture(QSize(row.width() + 2 * shadow, row.height() + 2 * shadow) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has ended before the drag takes the
        // pixmap.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        QColor shade = velmail::currentTokens().ink;
        // Eight faint shapes are laid over each other, from the widest to the narrowest. The outer
        // rim is covered once at 3.5 % and the part next to the row eight times, about 25 %
        // together, which makes the shadow fade outwards. The tops sit 2 px lower, so the shadow
        // falls downwards.
        for (int i = shadow; i > 0; --i) {
            shade.setAlphaF(0.035);
            p.setPen(Qt::NoPen);
            p.setBrush(shade);
            p.drawRoundedRect(
                QRectF(shadow - i, shadow - i + 2, row.width() + 2 * i, row.height() + 2 * i - 2),
                8 + i, 8 + i);
        }
        QStyleOptionViewItem option;
        // Brings the view's font, palette and direction, so the delegate paints as it does in the
        // list. The rectangle is then replaced to place the row inside the shadow, and the hover
        // state is cleared so that the pointer does not tint the picture.
        initViewItemOption(&option);
        option.rect = QRect(shadow, shadow, row.width(), row.height());
        option.state &= ~QStyle::State_MouseOver;
        p.setClipRect(option.rect);
        itemDelegate()->paint(&p, option, index);
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(model()->mimeData({index}));
    drag->setPixmap(picture);
    // Puts the picture exactly over the row it was taken from: a pointer 30 px right and 10 px
    // down inside the row holds the picture at 38, 18.
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - row.topLeft() +
                     QPoint(shadow, shadow));
    // The model moves the row itself when it is dropped; nothing is removed afterwards.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

FoldersScreen::FoldersScreen(QWidget *parent) : KitScreen(parent)
{
    setObjectName(QStringLiteral("velmail-folders"));
    // A failed reload keeps the folders on screen and says nothing.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    const L l = L::app();
    const Tokens tokens = currentTokens();
    m_frame = new KScreenFrame(kScreenFrame(this, QStringLiteral("velmail-folders")));
    m_frame->bar->setTitle(l.t(QStringLiteral("tags_head")));
    QToolButton *add =
        kitIconButton(QStringLiteral("plus"), tokens.ink, l.t(QStringLiteral("folder_new")),
                      QStringLiteral("velmail-folders-new"), m_frame->bar);
    connect(add, &QToolButton::clicked, this,
            [this] { kDetach(create(), QStringLiteral("creating a folder")); });
    m_frame->bar->addTrailing(add);
    // Owned by the screen rather than by a page, so it outlasts the list views that rebuild()
    // makes.
    m_model = new FolderListModel(this);
    // The model has already moved its row when this arrives; reorder() repeats the move in
    // m_folders and saves it.
    connect(m_model, &FolderListModel::moved, this, [this](int from, int to) {
        kDetach(reorder(from, to), QStringLiteral("saving the folder order"));
    });
}

FoldersScreen::~FoldersScreen()
{
    delete m_frame;
}

// Built once, at the first call, as lower-case "#rrggbb" texts: the colour 255, 128, 0 becomes
// "#ff8000". load() falls back to it when the service sends no palette.
const QStringList &FoldersScreen::builtInPalette()
{
    static const QStringList colours = [] {
        QStringList out;
        for (const QColor &colour : palette::kIdentity)
            out.append(colour.name(QColor::HexRgb).toLower());
        return out;
    }();
    return colours;
}

// A folder cannot go into itself or below itself, so both are left out. For "Work" with delimiter
// "/", "Work/2024" is dropped while "Workshop" stays, which is why the delimiter belongs to the
// prefix. Without a delimiter the prefix would be the bare path and would match "Workshop" too, so
// that test is then skipped. The present parent stays in, and move() shows it as checked.
QList<MailFolder> FoldersScreen::moveTargets(const QList<MailFolder> &folders,
                                             const MailFolder &folder)
{
    const QString below = folder.path + folder.delimiter;
    QList<MailFolder> out;
    for (const MailFolder &each : folders) {
        if (each.path == folder.path ||
            (!folder.delimiter.isEmpty() && each.path.startsWith(below)))
            continue;
        out.append(each);
    }
    return out;
}

QCoro::Task<void> FoldersScreen::load(KLoadTicket ticket)
{
    // Folders already shown stay visible during a reload; the loading view appears only when there
    // are none.
    if (m_folders.isEmpty())
        m_frame->showLoading();
    MailApi api;
    QCoro::Task<FoldersResult> reading = api.folders();
    FoldersResult result = co_await std::move(reading);
    // The screen may have gone or the load may have been superseded during the wait, so no member
    // is touched before this check. An error from the request leaves the coroutine before this
    // point and so leaves m_folders as it was.
    if (!ticket.alive())
        co_return;
    m_folders = std::move(result.folders);
    m_palette = result.palette.isEmpty() ? builtInPalette() : result.palette;
    rebuild();
    // An empty folder list counts as content too, because rebuild() has put its own page on screen
    // by now.
    loadCycle().setHasContent(true);
}

// Makes a whole new page each time. Both branches also fill the model, which keeps its rows equal
// to m_folders; the click handler depends on that, since it passes a model row to actions(), which
// looks it up in m_folders.
void FoldersScreen::rebuild()
{
    using namespace folders_screen_detail;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("velmail-folders-page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 12, 0, 24);
    column->setSpacing(8);
    if (m_folders.isEmpty()) {
        m_model->setFolders({});
        auto *create = new QPushButton(l.t(QStringLiteral("folder_new")));
        create->setObjectName(QStringLiteral("velmail-folders-empty-new"));
        create->setCursor(Qt::PointingHandCursor);
        // The local button hides the method of the same name, hence this->create().
        connect(create, &QPushButton::clicked, this,
                [this] { kDetach(this->create(), QStringLiteral("creating a folder")); });
        auto *empty = new KEmpty(QStringLiteral("tag"), l.t(QStringLiteral("app_folders_empty")),
                                 l.t(QStringLiteral("app_folders_empty_sub")), create, page);
        empty->setObjectName(QStringLiteral("velmail-folders-empty"));
        column->addSpacing(60);
        column->addWidget(empty);
        column->addStretch(1);
        m_frame->showContent(page);
        return;
    }
    auto *hint =
        velmail::kitLabel(l.t(QStringLiteral("app_folder_reorder_hint")), 12.5, tokens.muted, page);
    hint->setObjectName(QStringLiteral("velmail-folders-hint"));
    hint->setWordWrap(true);
    hint->setContentsMargins(18, 0, 18, 4);
    column->addWidget(hint);
    m_model->setFolders(m_folders);
    auto *list = new FolderListView(m_model, page);
    m_list = list;
    connect(list, &QListView::clicked, this, [this](const QModelIndex &index) {
        kDetach(actions(index.row()), QStringLiteral("folder actions"));
    });
    column->addWidget(list);
    column->addStretch(1);
    // On a wide window the list keeps a reading width, centred.
    page->setMaximumWidth(760);
    m_frame->showContent(velmail::kitRowHolder(page));
}

QCoro::Task<void> FoldersScreen::actions(int row)
{
    using namespace folders_screen_detail;
    if (row < 0 || row >= m_folders.size())
        co_return;
    // A copy, because a reload can replace m_folders while the sheet is open and a reference into
    // it would then dangle.
    const MailFolder folder = m_folders.at(row);
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<FoldersScreen> self(this);
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("velmail-folder-actions"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 12);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(20, 4, 20, 8);
    head->setSpacing(12);
    head->addWidget(new Dot(markColor(folder.color, tokens), content));
    QLabel *name = velmail::kitLabel(folder.name, 17, tokens.ink, content, QFont::DemiBold);
    name->setObjectName(QStringLiteral("velmail-folder-actions-name"));
    head->addWidget(name, 1);
    column->addLayout(head);
    auto *colourTitle = new KSectionTitle(l.t(QStringLiteral("folder_color")), content);
    colourTitle->setContentsMargins(4, 0, 0, 0);
    column->addWidget(colourTitle);
    auto *swatches = new QWidget(content);
    auto *swatchRow = new KFlowLayout(swatches, 6, 6);
    swatchRow->setContentsMargins(16, 4, 16, 4);
    for (int i = 0; i < m_palette.size(); ++i) {
        const QString entry = m_palette.at(i);
        // Case is ignored, so a folder stored as "#FF8800" is ringed at the palette entry
        // "#ff8800". A folder colour outside the palette rings no swatch.
        auto *swatch = new Swatch(markColor(entry, tokens),
                                  entry.compare(folder.color, Qt::CaseInsensitive) == 0, swatches);
        swatch->setObjectName(QStringLiteral("velmail-folder-swatch-%1").arg(i));
        swatch->setAccessibleName(entry);
        // Clicks only close the sheet with a value; the work starts below, after the wait. The
        // prefix keeps a colour apart from the plain action words.
        connect(swatch, &QAbstractButton::clicked, content, [content, entry] {
            KOverlayHost::close(content, QStringLiteral("color:") + entry);
        });
        swatchRow->addWidget(swatch);
    }
    column->addWidget(swatches);
    column->addWidget(divider(content));
    // The third text is both the sheet's result and the end of the row's object name. Each one
    // needs its branch in the chain below, where an unknown text does nothing.
    const struct {
        const char *icon;
        const char *label;
        const char *value;
        bool danger;
    } rows[] = {{"plus", "folder_new_sub", "sub", false},
                {"edit", "folder_rename", "rename", false},
                {"forward", "app_folder_move_t", "move", false},
                {"trash", "folder_del_tag", "delete", true}};
    for (const auto &each : rows) {
        const QString value = QString::fromLatin1(each.value);
        auto *action =
            new SheetRow(QString::fromLatin1(each.icon), {}, l.t(QString::fromLatin1(each.label)),
                         each.danger ? palette::kDanger : tokens.ink, 0, false, content);
        action->setObjectName(QStringLiteral("velmail-folder-action-") + value);
        connect(action, &QAbstractButton::clicked, content,
                [content, value] { KOverlayHost::close(content, value); });
        column->addWidget(action);
    }
    KOverlayOptions options;
    options.dragHandle = true;
    QCoro::Task<std::optional<QVariant>> shown = host->showAdaptive(content, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // A sheet closed without a choice gives no value or an invalid one; both end here without a
    // change.
    if (!self || !result || !result->isValid())
        co_return;
    const QString chosen = result->toString();
    if (chosen.startsWith(u"color:")) {
        // "color:" has 6 characters, so "color:#1a2b3c" gives "#1a2b3c".
        QCoro::Task<void> colouring = setColor(folder, chosen.mid(6));
        co_await std::move(colouring);
    } else if (chosen == u"sub") {
        QCoro::Task<void> creating = create(folder);
        co_await std::move(creating);
    } else if (chosen == u"rename") {
        QCoro::Task<void> renaming = rename(folder);
        co_await std::move(renaming);
    } else if (chosen == u"move") {
        QCoro::Task<void> moving = move(folder);
        co_await std::move(moving);
    } else if (chosen == u"delete") {
        QCoro::Task<void> deleting = remove(folder);
        co_await std::move(deleting);
    }
}

// Gives no value when there is no overlay host or the dialog ends without a result, otherwise the
// text it was closed with. That text can be empty, so callers test for it before they send
// anything.
QCoro::Task<std::optional<QString>> FoldersScreen::promptName(QString label, QString confirmLabel,
                                                              QString title, QString hint,
                                                              QString initial)
{
    using namespace folders_screen_detail;
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return std::nullopt;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("velmail-folder-name-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(10);
    column->addWidget(velmail::kitLabel(title, 17, tokens.ink, content, QFont::DemiBold));
    column->addWidget(velmail::kitLabel(label, 13, tokens.muted, content));
    auto *field = new QLineEdit(initial, content);
    field->setObjectName(QStringLiteral("velmail-folder-name"));
    field->setPlaceholderText(hint);
    field->setMinimumWidth(280);
    field->setMinimumHeight(40);
    column->addWidget(field);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(l.t(QStringLiteral("cancel")), content);
    cancel->setObjectName(QStringLiteral("velmail-folder-name-cancel"));
    cancel->setProperty("kind", "text");
    auto *ok = new QPushButton(confirmLabel, content);
    ok->setObjectName(QStringLiteral("velmail-folder-name-ok"));
    ok->setProperty("kind", "text");
    row->addWidget(cancel);
    row->addWidget(ok);
    column->addLayout(row);
    endFieldDialog(content, field, cancel, ok);
    // The field is shown only by the call below, so focus waits for the next turn of the event
    // loop. Using the field as context drops the call if it is deleted first. With the text
    // selected, typing replaces the old name in a rename.
    QTimer::singleShot(0, field, [field] {
        field->setFocus();
        field->selectAll();
    });
    QCoro::Task<std::optional<QVariant>> shown = host->showAdaptive(content);
    const std::optional<QVariant> result = co_await std::move(shown);
    if (!result || !result->isValid())
        co_return std::nullopt;
    co_return result->toString();
}

// With a parent this makes a subfolder, without one a top-level folder; the two differ in their
// texts and in parentPath, which then stays unset. The parent is taken by value so that it
// survives the waits.
QCoro::Task<void> FoldersScreen::create(std::optional<MailFolder> parent)
{
    QPointer<FoldersScreen> self(this);
    const L l = L::app();
    QCoro::Task<std::optional<QString>> asking = promptName(
        l.t(QStringLiteral("folder_name_l")), l.t(QStringLiteral("create")),
        l.t(parent ? QStringLiteral("folder_new_sub") : QStringLiteral("folder_new")),
        l.t(parent ? QStringLiteral("folder_sub_ph") : QStringLiteral("folder_name_ph")), {});
    const std::optional<QString> name = co_await std::move(asking);
    if (!self || !name || name->isEmpty())
        co_return;
    std::optional<QString> parentPath;
    if (parent)
        parentPath = parent->path;
    // The lambda copies what it needs, so the request does not depend on the caller's variables
    // while it is pending.
    QCoro::Task<bool> sending = send(
        [=](MailApi &api) { return api.createFolder(*name, parentPath); },
        l.t(parent ? QStringLiteral("folder_created") : QStringLiteral("folder_created_root")));
    co_await std::move(sending);
}

QCoro::Task<void> FoldersScreen::rename(MailFolder folder)
{
    QPointer<FoldersScreen> self(this);
    const L l = L::app();
    QCoro::Task<std::optional<QString>> asking =
        promptName(l.t(QStringLiteral("folder_newname_l")), l.t(QStringLiteral("folder_rename")),
                   l.t(QStringLiteral("folder_rename")), {}, folder.name);
    const std::optional<QString> name = co_await std::move(asking);
    // An unchanged name ends here as well, so confirming the dialog without an edit sends no
    // request.
    if (!self || !name || name->isEmpty() || *name == folder.name)
        co_return;
    QCoro::Task<bool> sending =
        send([=](MailApi &api) { return api.renameFolder(folder.path, *name); },
             l.t(QStringLiteral("folder_renamed")));
    co_await std::move(sending);
}

QCoro::Task<void> FoldersScreen::move(MailFolder folder)
{
    using namespace folders_screen_detail;
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<FoldersScreen> self(this);
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("velmail-folder-move"));
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 8, 0, 12);
    outer->setSpacing(4);
    QLabel *title = velmail::kitLabel(l.t(QStringLiteral("app_folder_move_t")), 17, tokens.ink,
                                      content, QFont::DemiBold);
    title->setContentsMargins(20, 4, 20, 8);
    outer->addWidget(title);
    auto *scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sheet's own ground under the entries (the program's sheet paints scroll grounds).
    scroll->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *entries = new QWidget;
    entries->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(entries);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The references it captures are good only because it is called before the first wait. The
    // click handler runs later and therefore holds copies of content and value.
    const auto entry = [&](const QString &key, const QString &iconName, const QColor &mark,
                           const QString &text, int indent, bool checked, const QString &value) {
        auto *row = new SheetRow(iconName, mark, text, tokens.ink, indent, checked, entries);
        row->setObjectName(key);
        connect(row, &QAbstractButton::clicked, content,
                [content, value] { KOverlayHost::close(content, value); });
        column->addWidget(row);
    };
    // The root's value is a default QString. It still arrives as a valid result, which tells
    // choosing the root apart from dismissing the sheet.
    entry(QStringLiteral("velmail-folder-move-root"), QStringLiteral("inbox"), {},
          l.t(QStringLiteral("app_folder_root")), 0, folder.depth == 0, QString());
    const QList<MailFolder> targets = moveTargets(m_folders, folder);
    // Each level indents by 14 px, so depth 2 gives 28. The check marks the present parent.
    for (const MailFolder &target : targets)
        entry(QStringLiteral("velmail-folder-move-") + target.path, {},
              markColor(target.color, tokens), target.name,
              14 * int(std::max<qint64>(0, target.depth)), target.path == folder.parent,
              target.path);
    column->addStretch(1);
    scroll->setWidget(entries);
    // Counts 46 px for each target and the root, up to 360: three targets give 184, seven would
    // give 368 and are held at 360. Beyond that the entries scroll.
    scroll->setMinimumHeight(std::min(46 * int(targets.size() + 1), 360));
    outer->addWidget(scroll, 1);
    KOverlayOptions options;
    options.dragHandle = true;
    QCoro::Task<std::optional<QVariant>> shown = host->showAdaptive(content, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    if (!self || !result || !result->isValid())
        co_return;
    const QString chosen = result->toString();
    // Choosing the place the folder already has sends nothing. The depth test covers a top-level
    // folder whatever its parent text holds.
    if (chosen == folder.parent || (chosen.isEmpty() && folder.depth == 0))
        co_return;
    // No value stands for the top level; the empty text from the sheet is not passed on as a path.
    std::optional<QString> parent;
    if (!chosen.isEmpty())
        parent = chosen;
    QCoro::Task<bool> sending =
        send([=](MailApi &api) { return api.moveFolder(folder.path, parent); },
             l.t(QStringLiteral("app_folder_moved")));
    co_await std::move(sending);
}

QCoro::Task<void> FoldersScreen::remove(MailFolder folder)
{
    QPointer<FoldersScreen> self(this);
    const L l = L::app();
    // The folder's name is set between two translated parts, so both must carry the spacing around
    // it. Without a yes, nothing is sent.
    QCoro::Task<bool> asking = confirm(
        this,
        l.t(QStringLiteral("folder_del_m_a")) + folder.name + l.t(QStringLiteral("folder_del_m_b")),
        l.t(QStringLiteral("act_trash")), l.t(QStringLiteral("folder_del_t")), true);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    QCoro::Task<bool> sending = send([=](MailApi &api) { return api.deleteFolder(folder.path); },
                                     l.t(QStringLiteral("folder_deleted")));
    co_await std::move(sending);
}

// Needs no guard of its own, because nothing follows the wait and send() watches the screen
// itself.
QCoro::Task<void> FoldersScreen::setColor(MailFolder folder, QString color)
{
    QCoro::Task<bool> sending =
        send([=](MailApi &api) { return api.folderColor(folder.path, color); },
             L::app().t(QStringLiteral("folder_color_ok")));
    co_await std::move(sending);
}

QCoro::Task<void> FoldersScreen::reorder(int from, int to)
{
    QPointer<FoldersScreen> self(this);
    if (from < 0 || from >= m_folders.size() || to < 0 || to >= m_folders.size())
        co_return;
    // Repeats in m_folders the move that the model has made, with the same final index. The list
    // therefore shows the new order before the service has confirmed it.
    m_folders.move(from, to);
    // Normally both lists agree now and the view is left alone. If a reload came between and they
    // differ in length or at the target row, m_folders wins and the model is reset.
    if (m_model->folders().size() != m_folders.size() ||
        m_model->folders().at(to).path != m_folders.at(to).path)
        m_model->setFolders(m_folders);
    // The request carries the paths of all folders in their new order, not just the row that
    // moved.
    QStringList order;
    for (const MailFolder &folder : std::as_const(m_folders))
        order.append(folder.path);
    QCoro::Task<bool> sending = send([=](MailApi &api) { return api.folderOrder(order); },
                                     L::app().t(QStringLiteral("app_folder_order_saved")));
    // After a success send() has already reloaded the list. A failure leaves the moved row on
    // screen, so only that case needs a reload here.
    const bool sent = co_await std::move(sending);
    // The service's order again.
    if (!sent && self)
        kDetach(reloadAndWait(), QStringLiteral("reloading the folders"));
}

// Runs one change from request to message. The result is true when the request went through and
// the screen was refreshed, or was gone by then; false when an exception came from either step.
// The client lives in this coroutine's frame, so it stays valid for post() during the whole wait.
QCoro::Task<bool> FoldersScreen::send(std::function<QCoro::Task<kjson::Object>(MailApi &)> post,
                                      QString doneText)
{
    QPointer<FoldersScreen> self(this);
    try {
        MailApi api;
        QCoro::Task<kjson::Object> posting = post(api);
        co_await std::move(posting);
        // The change has been made even though the screen is gone, so this counts as success, with
        // nothing left to refresh.
        if (!self)
            co_return true;
        QCoro::Task<void> done = after(doneText);
        co_await std::move(done);
        co_return true;
    } catch (...) {
        // fail() is a plain function because co_await is not allowed inside a catch handler, and
        // current_exception() must be read while the handler runs. When the screen has gone, the
        // error is dropped without a message.
        if (self)
            fail(std::current_exception());
    }
    co_return false;
}

// The reload comes first, so the message and changeEnded arrive when the list already shows the
// result. If the screen goes during the reload, neither is sent.
QCoro::Task<void> FoldersScreen::after(QString text)
{
    QPointer<FoldersScreen> self(this);
    QCoro::Task<void> loading = reloadAndWait();
    co_await std::move(loading);
    if (!self)
        co_return;
    AppState::instance().bump();
    toast(this, text);
    Q_EMIT changeEnded();
}

// Leaves the list untouched: apart from reorder(), the changes do not alter m_folders before the
// service has answered, so there is nothing to take back. changeEnded is sent here too, so a
// listener hears the end of a failed change as well.
void FoldersScreen::fail(std::exception_ptr error)
{
    toast(this, L::app().t(QStringLiteral("fail_prefix")) + errText(error), true);
    Q_EMIT changeEnded();
}

} // namespace velmail
