/*
 * Supplies what the field pages share: the base screen that loads and shows a page, small view
 * builders, a list view as tall as its rows, and helpers for picking photos, viewing images and
 * scanning codes. A derived page gives the base a path and a query; load fetches the answer, hands
 * it to readPage and then shows what buildPage returns. The picker and scanner helpers are
 * coroutines that give an empty optional when there is no result.
 */
#include "screens/field_pages/common.h"

#include "core/api.h"
#include "core/detach.h"
#include "core/session.h"
#include "dadi/dadi.h"
#include "l10n/s.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "ui/image/image.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace area::field_pages {

namespace common_view {

// Limits handed to the image picker for each photo: a width of at most 2000 pixels and a quality
// of 85.
constexpr int kPhotoMaxWidth = 2000;
constexpr int kPhotoQuality = 85;
constexpr double kImageMinZoom = 1.0;
constexpr double kImageMaxZoom = 6.0;
constexpr int kSourceIcon = 22;
constexpr qreal kSourcePx = 15;

/// One entry of the photo source sheet: an icon and a text; a tap closes the sheet with
/// `source`.
QWidget *sourceEntry(const QString &name, const QString &icon, const QString &text,
                     KImageSource source)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto *mark = new QLabel;
    mark->setPixmap(KIcons::named(icon, KTheme::kText).pixmap(kSourceIcon, kSourceIcon));
    mark->setFixedSize(kSourceIcon, kSourceIcon);
    row->addWidget(mark);
    row->addWidget(new KKitLabel(text, kSourcePx, QFont::Medium, KTheme::kText), 1);
    auto *entry = new KTapArea(content, QMargins(20, 14, 20, 14));
    entry->setObjectName(name);
    entry->setAccessibleName(text);
    // The enum value travels as a plain int inside the variant, because v18pickPhoto tests for an
    // int and casts it back. Changing the type on one side alone would make the choice look like a
    // cancelled sheet.
    QObject::connect(entry, &QAbstractButton::clicked, entry,
                     [entry, source] { KOverlayHost::close(entry, QVariant(int(source))); });
    return entry;
}

/// The full-window picture: black, a black bar with the title in white and a close button, the
/// picture fitted whole in a 1–6× zoom view.
class ImagePage final : public QWidget {
public:
    ImagePage(const QString &url, KMediaHeaders headers, const QString &title)
    {
        setObjectName(QStringLiteral("v18-image-page"));
        setAutoFillBackground(true);
        // One dark palette serves both the page and its bar. Each of them also needs
        // autoFillBackground, since a plain child widget doesn't paint its own background
        // otherwise.
        QPalette dark = palette();
        dark.setColor(QPalette::Window, Qt::black);
        setPalette(dark);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        auto *bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("v18-image-bar"));
        bar->setFixedHeight(KTheme::kAppBarHeight);
        bar->setAutoFillBackground(true);
        bar->setPalette(dark);
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(KTheme::kSpaceS, 0, KTheme::kSpaceL, 0);
        auto *close = new QToolButton(bar);
        close->setObjectName(QStringLiteral("v18-image-close"));
        close->setAccessibleName(S::t(QStringLiteral("common_close")));
        close->setAutoRaise(true);
        close->setIcon(KIcons::named(QStringLiteral("close"), Qt::white));
        close->setIconSize(QSize(24, 24));
        connect(close, &QToolButton::clicked, this, [this] {
            // The navigator is looked up at the click, not in the constructor, because the page is
            // built before it is pushed and has no navigator yet at that point.
            if (KNavigator *navigator = KNavigator::of(this))
                navigator->pop();
        });
        row->addWidget(close);
        auto *label =
            new KKitLabel(title, field_pages_type::kCommonTitlePx, QFont::DemiBold, Qt::white, bar);
        label->setObjectName(QStringLiteral("v18-image-title"));
        row->addWidget(label, 1);
        column->addWidget(bar);

        KImage::Options options;
        options.url = url;
        // Contain shows the picture whole at its own proportions, so zoom 1, the lower limit of
        // the view below, is the complete image and zooming out further isn't possible.
        options.fit = KImage::Fit::Contain;
        options.resize = true;
        options.headers = std::move(headers);
        options.background = KTone::kSlate100;
        options.semanticLabel = title;
        auto *picture = new KImage(std::move(options));
        picture->setObjectName(QStringLiteral("v18-image"));
        m_zoom = new KZoomImageView(picture, kImageMinZoom, kImageMaxZoom, this);
        m_zoom->setObjectName(QStringLiteral("v18-image-zoom"));
        column->addWidget(m_zoom, 1);
    }

private:
    KZoomImageView *m_zoom;
};

} // namespace common_view

using namespace common_view;

// ---- the page base

FieldPage::FieldPage(const QString &key, const QString &title, QString path, kjson::Object query,
                     QWidget *parent)
    : KScreen(parent), m_path(std::move(path)), m_query(std::move(query))
{
    setAutoFillBackground(true);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, key);
    m_frame.bar->setTitle(title);
}

// Builds a new widget tree on each call, so state that must survive a rebuild, such as a
// half-typed search, has to be kept in the derived page and not in its widgets.
void FieldPage::showPage()
{
    m_frame.showContent(buildPage());
}

// Runs for the first load and for reloads. A reload leaves the current content visible while it
// waits; the loading view appears only when there is nothing to show yet.
QCoro::Task<void> FieldPage::load(KLoadTicket ticket)
{
    if (!loadCycle().hasContent()) {
        // A retry from the failed-load pane shows the loading view again, not the old failure.
        loadCycle().hideFailurePane();
        m_frame.showLoading();
    }
    // Path and query are copied before the wait, so a setQuery during the request affects the next
    // load and not this one.
    const QString url = m_path;
    const kjson::Object query = m_query;
    QCoro::Task<kjson::Object> request = KApi::instance().get(url, query);
    const kjson::Object answer = co_await std::move(request);
    // The ticket is tested before any member is used after the wait; an answer whose ticket no
    // longer holds is dropped unread.
    if (!ticket)
        co_return;
    // The order matters: buildPage, called through showPage, works on what readPage has just
    // stored. If the request throws, none of these steps run and the earlier page data stays.
    readPage(answer);
    m_hasPage = true;
    showPage();
}

// An empty name leaves the object name unset, so only labels that are given one can be found by
// name.
QLabel *fieldLabel(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                   const QString &name, bool wrap)
{
    auto *label = new KKitLabel(text, px, weight, color);
    label->setWordWrap(wrap);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

namespace common_view {

/// The avatar's text face: `text` centred in bold on a round 12 % fill of `color`.
class AvatarText final : public QWidget {
public:
    AvatarText(QString text, int side, QColor color)
        : m_text(std::move(text)), m_color(std::move(color))
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Only the fill is made translucent, on a copy; the text is drawn later in m_color itself
        // and stays at full strength.
        QColor fill = m_color;
        fill.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(rect());
        QFont f = font();
        // The text takes two fifths of the height, rounded down, but at least 10 pixels: a side of
        // 52 gives 104 / 5 = 20, while a side of 20 would give 8 and is raised to 10.
        f.setPixelSize(std::max(10, height() * 2 / 5));
        f.setBold(true);
        p.setFont(f);
        p.setPen(m_color);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    }

private:
    QString m_text;
    QColor m_color;
};

} // namespace common_view

// "Ana" gives "A", with its case unchanged. A name that starts with an emoji outside the basic
// plane gives two code units, since half a pair can't be drawn; the size test covers a name that
// is just a lone first half.
QString fieldInitial(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // One whole character, a surrogate pair included.
    return name.left(name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1);
}

// Without a photo address the text face is the avatar itself; with one, the same face stands in
// while the image loads or if it can't be shown.
QWidget *fieldAvatar(const QString &photo, const QString &text, int side, const QColor &color)
{
    if (photo.isEmpty()) {
        auto *face = new AvatarText(text, side, color);
        face->setObjectName(QStringLiteral("field-avatar-text"));
        face->setAccessibleName(text);
        return face;
    }
    KImage::Options options;
    options.url = photo;
    options.width = side;
    options.height = side;
    options.fit = KImage::Fit::Cover;
    // A radius of half the side turns the square image into a circle, matching the round text
    // face.
    options.radius = side / 2.0;
    // Two separate faces are needed, because a widget can have only one parent and each of these
    // options holds its own.
    options.placeholder = new AvatarText(text, side, color);
    options.fallback = new AvatarText(text, side, color);
    options.resize = true;
    auto *image = new KImage(std::move(options));
    image->setObjectName(QStringLiteral("field-avatar-image"));
    image->setFixedSize(side, side);
    return image;
}

// Adding the rows to the layout moves them under the card, which then owns them, so a row can't be
// used in a second card. Dividers go between rows only: three rows get two lines, and one row gets
// none.
QWidget *fieldRowsCard(const QList<QWidget *> &rows, const QString &name, QMargins padding,
                       int dividerIndent)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setFixedHeight(1);
            line->setProperty("kRole", QStringLiteral("divider"));
            if (dividerIndent > 0) {
                // The indent comes from the left margin of a wrapper, so the line starts further
                // in but still runs to the right edge.
                auto *holder = new QWidget;
                auto *pad = new QHBoxLayout(holder);
                pad->setContentsMargins(dividerIndent, 0, 0, 0);
                pad->addWidget(line);
                column->addWidget(holder);
            } else {
                column->addWidget(line);
            }
        }
        column->addWidget(rows.at(i));
    }
    auto *card = new KCard(inner, padding);
    card->setObjectName(name);
    return card;
}

// Sets the view up to lie inside a scrolling page: no scroll bars or frame of its own, a
// transparent background and a fixed vertical policy, with its height taken from the rows.
FieldListView::FieldListView(const QString &name, Qt::FocusPolicy focus, QWidget *parent)
    : QListView(parent)
{
    setObjectName(name);
    setAccessibleName(name);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Rows may differ in height, so Qt must not measure one and assume it for the rest.
    setUniformItemSizes(false);
    // Without tracking, Qt sends mouse moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(focus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

// Adds up the height each row needs at this width, so rows of 40 and 56 pixels give 96 and an
// empty model gives 0. It needs a model to be set and visits every row on each call.
int FieldListView::heightForWidth(int width) const
{
    const int rows = model()->rowCount();
    int height = 0;
    for (int i = 0; i < rows; ++i)
        height += rowHeightAt(i, width);
    return height;
}

// The height is fixed, so it doesn't follow the model by itself; call this after rows are added,
// removed or changed in height.
void FieldListView::fitToRows()
{
    setFixedHeight(contentHeight());
    updateGeometry();
}

QSize FieldListView::sizeHint() const
{
    return {viewport()->width(), contentHeight()};
}

void FieldListView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    // The position is passed relative to the row's top left corner, so the handler can tell which
    // part of the row was hit. A release at y 70 on a row that starts at y 40 arrives as y 30.
    clickedAt(index.row(), event->position().toPoint() - visualRect(index).topLeft());
}

void FieldListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    const int height = contentHeight();
    // Setting the height causes another resize event. The comparison ends that chain as soon as
    // the height fits the rows.
    if (height != this->height())
        setFixedHeight(height);
    // Row heights can depend on the width, so the items are laid out again even when the total
    // height stays the same.
    scheduleDelayedItemsLayout();
}

} // namespace area::field_pages

namespace fpc = area::field_pages;

// ---- helpers of the face

KMediaHeaders v18bearer()
{
    // A missing or empty token gives no headers at all, rather than an Authorization header with
    // nothing after "Bearer".
    const std::optional<QString> &token = KSession::instance().token();
    if (!token || token->isEmpty())
        return {};
    return {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token}};
}

QCoro::Task<std::optional<QString>> v18pickPhoto(QPointer<QWidget> page)
{
    // The page is held by a guarded pointer because two waits follow, the source sheet and the
    // picker, and it may be destroyed during either. It is tested here and again after the sheet
    // closes.
    if (!page)
        co_return std::nullopt;
    KOverlayHost *host = KOverlayHost::of(page);
    if (!host)
        co_return std::nullopt;
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("v18-photo-sheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(0);
    column->addWidget(
        fpc::sourceEntry(QStringLiteral("v18-photo-camera"), QStringLiteral("photo_camera"),
                         S::t(QStringLiteral("cleaning_camera")), KImageSource::Camera));
    column->addWidget(fpc::sourceEntry(QStringLiteral("v18-photo-gallery"), QStringLiteral("image"),
                                       S::t(QStringLiteral("cleaning_gallery")),
                                       KImageSource::Library));
    KOverlayOptions options;
    options.dragHandle = true;
    options.objectName = QStringLiteral("v18-photo-source");
    QCoro::Task<std::optional<QVariant>> shown = host->showSheet(sheet, std::move(options));
    const std::optional<QVariant> chosen = co_await std::move(shown);
    // A sheet dismissed without a choice has no value and ends as if no photo had been picked.
    if (!page || !chosen || !chosen->canConvert<int>())
        co_return std::nullopt;
    const auto source = KImageSource(chosen->toInt());
    // One picker per page, kept as its child: its folder goes with the page.
    auto *picker = page->findChild<KImagePicker *>(QStringLiteral("v18-photo-picker"),
                                                   Qt::FindDirectChildrenOnly);
    if (!picker) {
        picker = new KImagePicker(page);
        picker->setObjectName(QStringLiteral("v18-photo-picker"));
    }
    KImagePickOptions pick;
    pick.maxWidth = fpc::kPhotoMaxWidth;
    pick.quality = fpc::kPhotoQuality;
    QCoro::Task<std::optional<QString>> picking = picker->pick(page, source, pick);
    const std::optional<QString> picked = co_await std::move(picking);
    co_return picked;
}

void v18openImage(QWidget *context, const QString &url, KMediaHeaders headers, const QString &title)
{
    // Without a context or a navigator above it the call does nothing. The image page is created
    // only after this test, so none is left behind without an owner.
    KNavigator *navigator = context ? KNavigator::of(context) : nullptr;
    if (!navigator)
        return;
    kDetach(navigator->push(new fpc::ImagePage(url, std::move(headers), title)),
            QStringLiteral("field page image"));
}

QCoro::Task<std::optional<QString>> v18scan(QPointer<QWidget> context, QString title)
{
    // The texts are fixed to the session's language when the scan starts. They live in this
    // coroutine's frame, so waiting here, instead of handing the inner task straight back, keeps
    // them alive until the scan ends.
    const DadiS texts(KSession::instance().lang());
    QCoro::Task<std::optional<QString>> scanning = scanQr(context, texts, std::move(title));
    const std::optional<QString> code = co_await std::move(scanning);
    co_return code;
}
