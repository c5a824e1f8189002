/*
 * Shows one floor stock item as a scrolling sheet with its photo, figures, actions, places,
 * suppliers and movements. The constructor draws what the caller's item already holds, then starts
 * two independent loads, one for the item's detail and one for the edit offer. Each load stores
 * its answer in members and calls render(), which builds a new body from those members, so the
 * state lives in the members and not in the widgets. The loads and the edit outlive a single
 * event, so they hold the sheet through a QPointer and check it after each wait before touching
 * it. Closing hands the opener a bool that tells whether anything was changed.
 */
#include "screens/stock/dadi_stock_item_sheet.h"
#include "core/json_read.h"
#include "screens/stock/stock_thumb.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "screens/dadi_stock/dadi_stock.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/model/stock_args.h"
#include "screens/stock/stock_catalog_card.h"
#include "screens/stock/stock_list.h"
#include "screens/stock/stock_type.h"
#include "ui/image/image.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/qr_image.h"
#include "ui/kit/sections.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Sides of the square header photo in logical pixels, for the wide and the narrow sheet.
constexpr int kPhotoWide = 132;
constexpr int kPhotoNarrow = 96;
constexpr int kQrSide = 260;
// The column of the QR dialog is 40 wider than the code itself, so the centred code keeps 20 on
// either side while the title above uses the whole width.
constexpr int kQrColumn = 300;
constexpr double kPhotoMaxZoom = 5.0;

// Gives "#rrggbb" for style sheets and drops any alpha; rgbaOf() is the one to use where the
// colour must be translucent.
QString hexOf(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

// The colour is taken by value, so setting the alpha changes this copy and not the theme colour
// passed in.
QString rgbaOf(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return kCssRgba(color);
}

// Fixes the format to plain text, so an item name or note holding "<" or "&" is shown as typed
// instead of being read as markup. Pass wrap as false where the label must keep its full one-line
// width, as in chips and amounts.
KKitLabel *plain(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                 bool wrap = true)
{
    auto *label = new KKitLabel(text, px, weight, color);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

/// A one-line label that ends in "…" when the text does not fit.
class ElidedLabel final : public QLabel {
public:
    // The Ignored horizontal policy lets a layout make the label narrower than its text. With a
    // policy that respects the size hint, a long text would claim its full width and there would
    // be nothing to shorten.
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setText(text);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    // Paints in place of QLabel and shortens the text anew for the current width, so a resize
    // needs no extra handling. text() keeps the whole string; just the drawn copy is cut.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.setFont(font());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
};

QFrame *framed(const QString &name, const QColor &ground, const QColor &line)
{
    return kFramedBox(name, ground, line);
}

// The text stands in the full colour on a 12 % tint of the same colour, so one colour argument
// sets the whole badge. The first arg() call fills %1 and %2 together, and the second fills the
// lowest marker left, %3, with the font size.
QLabel *badge(const QString &name, const QString &text, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; "
                                        "padding: 3px 8px; font-weight: 700; font-size: %3px; }")
                             .arg(hexOf(color), rgbaOf(color, 0.12))
                             .arg(stock_type::kItemSheetBadgeCssPx));
    return label;
}

// Base of the sheet's action buttons. Expanding in width makes a button fill its row, or share it
// evenly when two stand side by side with equal stretch.
QPushButton *actionButton(const QString &name, const QString &icon, const QString &text,
                          const QColor &iconColor)
{
    auto *button = new QPushButton(KIcons::named(icon, iconColor), kPlainButtonText(text));
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Sets just the "kind" property and no style sheet of its own, unlike toneButton(), which carries
// its colours with it.
QPushButton *outlinedButton(const QString &name, const QString &icon, const QString &text)
{
    QPushButton *button = actionButton(name, icon, text, KTheme::kPrimary);
    button->setProperty("kind", QStringLiteral("outlined"));
    return button;
}

// A filled button in the given tone. darker(112) divides the brightness by 1.12 for the hover
// state. The disabled rule stands after the hover rule because both weigh the same, and of two
// equal rules the later one wins.
QPushButton *toneButton(const QString &name, const QString &icon, const QString &text,
                        const QColor &tone)
{
    QPushButton *button = actionButton(name, icon, text, Qt::white);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; } "
                                         "QPushButton:hover { background: %2; } "
                                         "QPushButton:disabled { background: %3; color: %4; }")
                              .arg(hexOf(tone), hexOf(tone.darker(112)), hexOf(KTheme::kLine),
                                   hexOf(KTheme::kMuted)));
    return button;
}

/// The light orange square of an item or place without a photo.
QWidget *photoFallback(int side)
{
    // A new box on each call, with the side fixed, so a row keeps its shape whether or not there
    // is a photo.
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("estock-sheet-no-photo"));
    box->setFixedSize(side, side);
    box->setStyleSheet(QStringLiteral("QFrame#estock-sheet-no-photo { background: %1; "
                                      "border-radius: " KCSS_RADIUS_SMALL "; }")
                           .arg(hexOf(KStockLook::kSheetPhotoGround)));
    auto *center = new QVBoxLayout(box);
    center->setContentsMargins(0, 0, 0, 0);
    // The icon grows with the box: a side of 40 asks for an icon of 16.8, a side of 132 for one of
    // 55.44.
    center->addWidget(
        new KIconView(KIcons::named(QStringLiteral("inventory_2"), KStockLook::kSheetPhotoIcon),
                      side * 0.42, KStockLook::kSheetPhotoIcon),
        0, Qt::AlignCenter);
    return box;
}

// A square thumbnail that is cropped to fill its box (Cover). The fallback is built along with it
// for the same side, so swapping one for the other does not move the layout.
KImage *photo(const QString &url, int side)
{
    KImage::Options options;
    options.url = url;
    options.width = side;
    options.height = side;
    options.fit = KImage::Fit::Cover;
    options.radius = KTheme::kRadiusSmall;
    options.fallback = photoFallback(side);
    auto *image = new KImage(std::move(options));
    image->setFixedSize(side, side);
    return image;
}

/// The head of a section: its icon, then its title in bold.
QWidget *sectionHead(const QString &icon, const QString &title)
{
    auto *head = new QWidget;
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, KTheme::kSpaceL, 0, KTheme::kSpaceXs);
    row->setSpacing(KTheme::kSpaceS);
    row->addWidget(new KIconView(KIcons::named(icon, KTheme::kNavy), 18, KTheme::kNavy));
    row->addWidget(plain(title, stock_type::kSectionHeadBoldPx, QFont::Bold, KTheme::kInk), 1);
    return head;
}

} // namespace

// ---- look

namespace stockSheet {

// "zero" maps to danger and "critical" to warning; any other level, an empty or unknown one
// included, gets the success colour. A new level that should warn needs its own case here. The
// level badge and the stock of each place share this mapping.
QColor levelColor(const QString &level)
{
    const KToneKind kind = level == QLatin1String("zero")       ? KToneKind::Danger
                           : level == QLatin1String("critical") ? KToneKind::Warning
                                                                : KToneKind::Success;
    return kToneMap.of(kind).fg;
}

} // namespace stockSheet

// ---- figures

DadiStockFigureGrid::DadiStockFigureGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("estock-sheet-figures"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes the parent layout ask heightForWidth(), which the grid needs because its height
    // depends on how many columns fit.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The single place that decides the number of columns. Both the measuring and the placing go
// through it, so they agree on the rows.
int DadiStockFigureGrid::columnsFor(int width)
{
    return width >= kThreeFrom ? 3 : 2;
}

// Gaps lie between tiles and not at the edges, so three columns give (width - 2 * kGap) / 3 and
// two give (width - kGap) / 2. The result keeps its fraction; the callers round it in their own
// way.
double DadiStockFigureGrid::tileWidthFor(int width)
{
    const int columns = columnsFor(width);
    return double(width - kGap * (columns - 1)) / columns;
}

// Adds a tile at the end; tiles fill the rows from left to right in the order of the calls. An
// empty value is shown as "—", so the tile keeps its place and its height.
void DadiStockFigureGrid::addTile(const QString &label, const QString &value)
{
    QFrame *tile =
        framed(QStringLiteral("estock-sheet-figure"), KTheme::kNeutralSurface, KTheme::kCardBorder);
    // The grid has no layout of its own, so the parent must be set by hand and the position comes
    // from place().
    tile->setParent(this);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    KKitLabel *caption =
        plain(label.toUpper(), stock_type::kAddTileCaptionBoldPx, QFont::Bold, KTheme::kHint);
    caption->setObjectName(QStringLiteral("estock-sheet-figure-label"));
    column->addWidget(caption);
    KKitLabel *shown = plain(value.isEmpty() ? QStringLiteral("—") : value,
                             stock_type::kAddTileShownDemiBoldPx, QFont::DemiBold, KTheme::kInk);
    shown->setObjectName(QStringLiteral("estock-sheet-figure-value"));
    column->addWidget(shown);
    column->addStretch(1);
    // A child added to a parent that is already visible stays hidden until it is shown. After that
    // updateGeometry() tells the outer layout that the wanted height has changed, and place()
    // positions the tiles for the present width.
    tile->show();
    m_tiles.append(tile);
    updateGeometry();
    place();
}

// Adds up the rows, each as tall as its tallest tile, with a gap before every row but the first.
// Five tiles in two columns start rows at 0, 2 and 4, the last row holding one tile, which makes
// three row heights and two gaps. Without tiles, or for a width of 0 or less, the height is 0.
int DadiStockFigureGrid::heightForWidth(int width) const
{
    if (m_tiles.isEmpty() || width <= 0)
        return 0;
    const int columns = columnsFor(width);
    // Must be the same floored width that place() measures with; otherwise the height promised to
    // the layout and the rows actually placed would differ.
    const int tileWidth = int(std::floor(tileWidthFor(width)));
    int height = 0;
    for (qsizetype start = 0; start < m_tiles.size(); start += columns) {
        int row = 0;
        for (qsizetype i = start; i < std::min<qsizetype>(start + columns, m_tiles.size()); ++i)
            row = std::max(row, m_tiles.at(i)->heightForWidth(tileWidth));
        height += row + (start ? kGap : 0);
    }
    return height;
}

QSize DadiStockFigureGrid::sizeHint() const
{
    // Measures for at least 320, so a grid that is still very narrow does not ask for the great
    // height its wrapped texts would need there.
    const int w = std::max(width(), 320);
    return {w, heightForWidth(w)};
}

QSize DadiStockFigureGrid::minimumSizeHint() const
{
    // The height of 0 leaves the real height to heightForWidth(); the width keeps the grid from
    // being squeezed below 120.
    return {120, 0};
}

void DadiStockFigureGrid::resizeEvent(QResizeEvent *)
{
    place();
}

// Sets the geometry of every tile for the current width. It runs after each added tile and on each
// resize, and must follow the same row rules as heightForWidth().
void DadiStockFigureGrid::place()
{
    const int columns = columnsFor(width());
    const double tileWidth = tileWidthFor(width());
    int y = 0;
    // The first inner loop finds the tallest tile of the row and the second gives that height to
    // all of them, so the frames in a row end on one line.
    for (qsizetype start = 0; start < m_tiles.size(); start += columns) {
        const qsizetype end = std::min<qsizetype>(start + columns, m_tiles.size());
        int row = 0;
        for (qsizetype i = start; i < end; ++i)
            row = std::max(row, m_tiles.at(i)->heightForWidth(int(std::floor(tileWidth))));
        for (qsizetype i = start; i < end; ++i) {
            const int column = int(i - start);
            // Both edges are rounded from the exact position, so rounding errors do not add up
            // across the row. If the gap were 8 and the width 317, a tile would be 100.33 wide:
            // the columns would run 0 to 100, 108 to 209 and 217 to 317, ending exactly at the
            // right edge. A tile is thus never narrower than the floored width its height was
            // measured for.
            const int x = int(std::lround(column * (tileWidth + kGap)));
            const int right = int(std::lround(column * (tileWidth + kGap) + tileWidth));
            m_tiles.at(i)->setGeometry(x, y, right - x, row);
        }
        y += row + kGap;
    }
}

// ---- the sheet

DadiStockItemSheet::DadiStockItemSheet(kjson::Object item, bool canManage, bool canRequest,
                                       QList<kjson::Object> outputReasons, bool wide, QString lang,
                                       QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_canManage(canManage), m_canRequest(canRequest),
      m_reasons([&outputReasons] {
          // Turns each raw reason into a record while the parameter is still alive. Further down
          // the list m_shown is read from m_item, because `item` has been moved from by then.
          // Members are initialised in the order of their declaration, so m_item must stay
          // declared before m_shown.
          QList<DadiStockReason> reasons;
          for (const kjson::Object &reason : outputReasons)
              reasons.append(DadiStockReason::fromJson(reason));
          return reasons;
      }()),
      m_shown(DadiStockSheetItem::fromJson(m_item)), m_wide(wide),
      m_lang(lang.isEmpty() ? DadiApi::lang() : std::move(lang))
{
    // An empty lang passed to the constructor means the language DadiApi reports; that choice is
    // made once and kept in m_lang.
    setObjectName(QStringLiteral("estock-sheet"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("estock-sheet-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The child selectors reach the scroll area and the widget inside its viewport, so every body
    // that render() puts there is white without a style of its own. Widgets deeper in the body are
    // not matched and keep their look.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                           "{ background: white; }"));
    // The wide form has a fixed head with the title and a close icon, and a fixed foot with a
    // close button, around the scrolling part. The narrow form is the scrolling part alone and
    // creates no title label, so code that uses m_title must check it first.
    if (m_wide) {
        // The dialog takes the room the window gives it; its list scrolls inside.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        outer->setContentsMargins(0, KTheme::kSpaceS, 0, KTheme::kSpaceM);
        auto *head = new QHBoxLayout;
        head->setContentsMargins(KTheme::kSpaceXl, 0, KTheme::kSpaceS, 0);
        m_title =
            plain(QString(), stock_type::kDadiStockItemSheetTitleBoldPx, QFont::Bold, KTheme::kInk);
        m_title->setObjectName(QStringLiteral("estock-sheet-title"));
        head->addWidget(m_title, 1);
        auto *close = new QToolButton;
        close->setObjectName(QStringLiteral("estock-sheet-close"));
        close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kText));
        close->setIconSize(QSize(22, 22));
        close->setAutoRaise(true);
        close->setToolTip(S::t(QStringLiteral("common_close")).toHtmlEscaped());
        connect(close, &QToolButton::clicked, this, &DadiStockItemSheet::closeSheet);
        head->addWidget(close);
        outer->addLayout(head);
        // The stretch of 1 gives the scroll area all the height that the head and the foot leave
        // over.
        outer->addWidget(m_scroll, 1);
        auto *divider = new QFrame;
        divider->setProperty("kRole", QStringLiteral("divider"));
        outer->addWidget(divider);
        auto *foot = new QHBoxLayout;
        foot->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceM, KTheme::kSpaceXl, 0);
        foot->addStretch(1);
        auto *done = new QPushButton(S::t(QStringLiteral("common_close")));
        done->setObjectName(QStringLiteral("estock-sheet-close-button"));
        done->setMinimumSize(120, 44);
        connect(done, &QPushButton::clicked, this, &DadiStockItemSheet::closeSheet);
        foot->addWidget(done);
        outer->addLayout(foot);
    } else {
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(m_scroll, 1);
    }
    // The move and request buttons just emit a signal, and the work starts here. kDetach takes the
    // running task with a short description of it, since a signal handler cannot wait for a
    // coroutine.
    connect(this, &DadiStockItemSheet::moveAsked, this, [this](const QString &type) {
        kDetach(move(type), QStringLiteral("moving floor stock"));
    });
    connect(this, &DadiStockItemSheet::purchaseAsked, this,
            [this] { kDetach(request(), QStringLiteral("requesting a purchase")); });
    // Draws the sheet from the caller's item before any answer arrives. It must come after
    // m_scroll and m_title are set up, because render() uses both. The two loads may finish in
    // either order, and each draws again on its own.
    render();
    kDetach(loadDetail(), QStringLiteral("loading a floor stock item"));
    kDetach(loadEditMeta(), QStringLiteral("asking whether a floor stock item may be edited"));
}

DadiStockItemSheet::~DadiStockItemSheet() = default;

qint64 DadiStockItemSheet::id() const
{
    return m_id;
}

// Looks up a text that came with the detail and gives the fallback when the detail is not there
// yet, or the text is missing or empty. The balance tile, for example, starts with the app's own
// "estock_qty" text and changes to the server's at the render after the detail arrives.
QString DadiStockItemSheet::serverText(std::string_view key, const QString &fallback) const
{
    const QString text =
        m_detail ? m_detail->texts.value(QString::fromUtf8(key.data(), qsizetype(key.size())))
                 : QString();
    return text.isEmpty() ? fallback : text;
}

// The right given by the caller comes first and cannot be widened by the server. Until the detail
// has arrived that right decides alone; afterwards refusesMoves can still take the buttons away.
bool DadiStockItemSheet::movesAllowed() const
{
    if (!m_canManage)
        return false;
    return !(m_detail && m_detail->refusesMoves);
}

double DadiStockItemSheet::requestedQuantity() const
{
    // Read from m_shown, so the detail's figure counts once it is loaded. Above 0 it makes
    // buildActions() show a notice in place of the request button.
    return m_shown.requestedQuantity;
}

// ---- loads and actions

QCoro::Task<void> DadiStockItemSheet::loadDetail()
{
    // The sheet may be closed during the wait, so after co_await the code goes through `self` and
    // no longer through `this`.
    QPointer<DadiStockItemSheet> self(this);
    // Numbers each load so that just the newest may write. If load 1 is still waiting when an edit
    // starts load 2, m_detailLoads is 2, and the answer to load 1 is dropped however late it
    // comes.
    const quint64 number = ++m_detailLoads;
    kjson::Object query;
    query["action"] = "item";
    query["id"] = id();
    try {
        QCoro::Task<kjson::Object> loading =
            KApi::instance().get(area::stock::endpoints::kDadiStockPage.url(), std::move(query));
        const kjson::Object answer = co_await std::move(loading);
        if (!self || number != self->m_detailLoads)
            co_return;
        // m_detail must be set before the next statement, which passes a pointer to it. The shown
        // item is always combined from the untouched m_item and the newest detail, so repeated
        // loads do not pile up on one another.
        self->m_detail = DadiStockItemDetailPage::fromJson(answer);
        self->m_shown =
            DadiStockSheetItem::fromJson(dadiStockShownItem(self->m_item, &*self->m_detail));
        self->render();
    } catch (...) {
        // A failed detail leaves the sheet showing what it has.
    }
}

QCoro::Task<void> DadiStockItemSheet::loadEditMeta()
{
    // The constructor starts this once, so it has no load number as loadDetail() does; it still
    // has to check that the sheet exists.
    QPointer<DadiStockItemSheet> self(this);
    try {
        QCoro::Task<kjson::Object> asking =
            DadiApi::instance().getJson(QString::fromLatin1(kDadiStockEditPath));
        kjson::Object answer = co_await std::move(asking);
        // The offer is read before the answer is moved into m_editMeta below; in the reverse order
        // it would read an emptied object.
        const DadiStockEditOffer offer = DadiStockEditOffer::fromJson(answer);
        // An offer that is not ok changes nothing, so m_editMeta stays empty and no edit button is
        // built.
        if (!self || !offer.ok)
            co_return;
        self->m_canEdit = offer.canEdit;
        self->m_editCaption = offer.caption;
        self->m_editMeta = std::move(answer);
        self->render();
    } catch (...) {
        // Without an edit meta the edit button stays hidden.
    }
}

QCoro::Task<void> DadiStockItemSheet::edit()
{
    // Without the edit meta, or while another action keeps the sheet busy, a click does nothing.
    if (!m_editMeta || m_busy)
        co_return;
    QPointer<DadiStockItemSheet> self(this);
    // A copy, so the edit dialog does not depend on a member of a sheet that may be gone before
    // the dialog ends.
    const kjson::Object meta = *m_editMeta;
    QCoro::Task<bool> editing =
        showDadiStockEdit(QPointer<QWidget>(this), id(), DadiS(m_lang), meta);
    const bool saved = co_await std::move(editing);
    // A cancelled edit leaves both the sheet and its answer as they were.
    if (!saved || !self)
        co_return;
    // Marked before the reload, so closing the sheet while the reload is still running already
    // reports the change.
    self->markChanged();
    QCoro::Task<void> reloading = self->loadDetail();
    co_await std::move(reloading);
}

void DadiStockItemSheet::print()
{
    // Uses the shown item, so the name and type printed are those of the latest detail.
    const DadiStockSheetItem &it = m_shown;
    kDetach(dadiPrintStockCards(this, it.printId, it.stockType, it.name),
            QStringLiteral("printing stock cards"));
}

// The close icon, the close button and the back guard all end here, so the opener gets the same
// kind of answer from each: true once markChanged() has run.
void DadiStockItemSheet::closeSheet()
{
    KOverlayHost::close(this, QVariant(*m_changed));
}

// Draws again just when the state really changes. The rebuilt body then has the progress bar and
// disabled edit, request and move buttons, or has neither.
void DadiStockItemSheet::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    render();
}

void DadiStockItemSheet::markChanged()
{
    *m_changed = true;
}

// Keeps the message as state and draws it inside the sheet, between the notes and the actions.
// Since it is a member, it survives later renders and is replaced by the next call; ok picks the
// colour and the icon.
void DadiStockItemSheet::snack(const QString &text, bool ok)
{
    m_message = text;
    m_messageOk = ok;
    render();
}

void DadiStockItemSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Back and a click outside do not dismiss the sheet: it closes itself with its answer.
    std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(this);
    // A widget can be shown more than once, so the guard is set just where none is there yet.
    // Without overlay options there is nothing to guard.
    if (options && !options->backGuard) {
        options->backGuard = [self = QPointer<DadiStockItemSheet>(this)] {
            // The close waits for the next turn of the event loop, so the overlay is not closed
            // while it is still inside its own guard call. The sheet can vanish in between, hence
            // the second check.
            if (self)
                QTimer::singleShot(0, self.data(), [self] {
                    if (self)
                        self->closeSheet();
                });
            // Refuses the ordinary dismissal, which would close the sheet without telling the
            // opener whether something changed.
            return false;
        };
        KOverlayHost::setOptions(this, *options);
    }
}

// ---- dialogs over the sheet

QCoro::Task<void> DadiStockItemSheet::showQr()
{
    // A copy, because a load that finishes while the dialog is open replaces m_shown.
    const DadiStockSheetItem it = m_shown;
    const QString url = it.qrUrl;
    // There is nothing to encode without a URL; buildActions() leaves the button out under the
    // same condition.
    if (url.isEmpty())
        co_return;
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("estock-sheet-qr-dialog"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceM);
    column->setSpacing(KTheme::kSpaceM);
    KKitLabel *title = plain(it.name, stock_type::kShowQrTitleBoldPx, QFont::Bold, KTheme::kInk);
    title->setObjectName(QStringLiteral("estock-sheet-qr-title"));
    title->setFixedWidth(kQrColumn);
    // At most two lines.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(title);
    auto *code = new QLabel;
    code->setObjectName(QStringLiteral("estock-sheet-qr-code"));
    // The code is drawn in device pixels and then marked with the screen's ratio, so it stays
    // sharp. At a ratio of 1.5 the image is 390 pixels wide and still takes 260 logical ones. The
    // ratio is kept at 1 or more.
    const qreal ratio = std::max<qreal>(devicePixelRatioF(), 1.0);
    QPixmap picture = QPixmap::fromImage(kQrImage(url, int(std::lround(kQrSide * ratio))));
    picture.setDevicePixelRatio(ratio);
    code->setPixmap(picture);
    code->setFixedSize(kQrSide, kQrSide);
    code->setStyleSheet(QStringLiteral("background: white;"));
    auto *holder = new QWidget;
    holder->setFixedWidth(kQrColumn);
    auto *holderRow = new QHBoxLayout(holder);
    holderRow->setContentsMargins(0, 0, 0, 0);
    holderRow->addWidget(code, 0, Qt::AlignHCenter);
    column->addWidget(holder, 0, Qt::AlignHCenter);
    const QString &shortCode = it.code;
    if (!shortCode.isEmpty()) {
        KKitLabel *codeText =
            plain(shortCode, stock_type::kShowQrCodeTextBoldPx, QFont::Bold, KTheme::kInk);
        codeText->setObjectName(QStringLiteral("estock-sheet-qr-text"));
        codeText->setAlignment(Qt::AlignHCenter);
        column->addWidget(codeText);
    }
    // The token that belongs to the code stands below it as muted text, so it can also be read
    // without scanning.
    KKitLabel *token =
        plain(it.qrToken, stock_type::kShowQrTokenNormalPx, QFont::Normal, KTheme::kMuted);
    token->setObjectName(QStringLiteral("estock-sheet-qr-token"));
    token->setAlignment(Qt::AlignHCenter);
    column->addWidget(token);
    auto *close = new QPushButton(S::t(QStringLiteral("common_close")));
    close->setObjectName(QStringLiteral("estock-sheet-qr-close"));
    close->setProperty("kind", QStringLiteral("text"));
    // With the dialog as context the connection ends together with it. The dialog closes without a
    // value, as it has nothing to answer.
    connect(close, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    column->addWidget(close, 0, Qt::AlignRight);
    KOverlayOptions options;
    options.objectName = QStringLiteral("estock-sheet-qr-surface");
    // The column plus its left and right margins, so the surface is no wider than the content
    // needs.
    options.maxWidth = kQrColumn + 2 * KTheme::kSpaceXl;
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(dialog, options);
    // Nothing of the sheet is touched after this wait, so it does not matter here whether the
    // sheet still exists when the dialog closes.
    co_await std::move(shown);
}

// The URL is taken by value so that it belongs to the coroutine; a reference could outlive the
// string of the click handler that started it.
QCoro::Task<void> DadiStockItemSheet::showPhoto(QString url)
{
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("estock-sheet-photo-dialog"));
    dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *grid = new QGridLayout(dialog);
    grid->setContentsMargins(0, 0, 0, 0);
    KImage::Options options;
    options.url = KConfig::withTenant(url);
    // Contain shows the whole picture, where the thumbnail in the header crops it to a square.
    options.fit = KImage::Fit::Contain;
    options.resize = false;
    auto *picture = new KImage(std::move(options));
    picture->setObjectName(QStringLiteral("estock-sheet-photo-full"));
    // Zooming goes from the view's own minimum up to 5 times.
    auto *zoom = new KZoomImageView(picture, KZoomImageView::kMinZoom, kPhotoMaxZoom);
    zoom->setObjectName(QStringLiteral("estock-sheet-photo-zoom"));
    grid->addWidget(zoom, 0, 0);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("estock-sheet-photo-close"));
    close->setIcon(KIcons::named(QStringLiteral("close"), Qt::white));
    close->setIconSize(QSize(22, 22));
    // A side of 40 with a corner radius of 20 in the style below makes the button a circle.
    close->setFixedSize(40, 40);
    close->setStyleSheet(QStringLiteral("QToolButton { background: " KCSS_BLACK_RGBA_55 "; "
                                        "border: none; border-radius: 20px; }"));
    connect(close, &QToolButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    // Shares cell 0,0 with the zoom view. It is added after it, so it lies on top in the corner
    // and still receives its clicks.
    grid->addWidget(close, 0, 0, Qt::AlignTop | Qt::AlignRight);
    KOverlayOptions overlay;
    overlay.objectName = QStringLiteral("estock-sheet-photo-surface");
    overlay.maxWidth = 1200;
    overlay.surface = Qt::black;
    overlay.radius = KTheme::kRadiusSmall;
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(dialog, std::move(overlay));
    co_await std::move(shown);
}

// ---- rendering

void DadiStockItemSheet::render()
{
    // The narrow sheet has no title label. The text is set on each render because it comes with
    // the detail and is not there at first.
    if (m_title)
        m_title->setText(serverText("detail"));
    // Remembers how far the user has scrolled, since the new body would otherwise start at the
    // top. On the first render there is no body and nothing to keep.
    const int kept = m_body ? m_scroll->verticalScrollBar()->value() : 0;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("estock-sheet-body"));
    auto *column = new QVBoxLayout(body);
    const int side = m_wide ? KTheme::kSpaceXl : KTheme::kSpaceL;
    column->setContentsMargins(side, m_wide ? KTheme::kSpaceS : 0, side, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    // A reference into m_shown, valid while this render runs; a handler that fires later must not
    // capture it but copy what it needs.
    const DadiStockSheetItem &it = m_shown;
    buildHeader(column, it);
    buildFigures(column, it);
    const QString &notes = it.notes;
    if (!notes.isEmpty()) {
        QFrame *box = framed(QStringLiteral("estock-sheet-notes"), KStockLook::kNotesGround,
                             KStockLook::kNotesLine);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(12, 10, 12, 10);
        boxColumn->addWidget(plain(notes, stock_type::kDadiStockItemSheetNormalPx, QFont::Normal,
                                   KStockLook::kNotesText));
        column->addWidget(box);
    }
    if (m_busy) {
        auto *progress = KLoading::bar(nullptr, 4);
        progress->setObjectName(QStringLiteral("estock-sheet-busy"));
        column->addWidget(progress);
    }
    if (m_message) {
        auto *alert = new KAlert(
            *m_message, m_messageOk ? KStockLook::kOk : KStockLook::kFail,
            KIcons::named(m_messageOk ? QStringLiteral("check_circle") : QStringLiteral("error"),
                          m_messageOk ? KStockLook::kOk : KStockLook::kFail));
        alert->setObjectName(QStringLiteral("estock-sheet-message"));
        alert->setProperty("tone", m_messageOk ? QStringLiteral("ok") : QStringLiteral("fail"));
        alert->setProperty("text", *m_message);
        column->addWidget(alert);
    }
    buildActions(column, it);
    buildPlaces(column);
    buildSuppliers(column);
    buildMovements(column);
    column->addStretch(1);

    // setWidget() deletes the body that was there, with all its buttons and labels. No pointer to
    // a widget inside the body may therefore be kept from one render to the next.
    m_scroll->setWidget(body);
    m_body = body;
    // The new body has not been laid out yet, so the scroll bar does not know its range and would
    // cut the value off. One turn later the range is set; if the new body is shorter, with a
    // maximum of 200 for a kept 300, the view ends at 200.
    if (kept > 0)
        QTimer::singleShot(0, m_scroll, [scroll = QPointer<QScrollArea>(m_scroll), kept] {
            if (scroll)
                scroll->verticalScrollBar()->setValue(kept);
        });
}

void DadiStockItemSheet::buildHeader(QVBoxLayout *column, const DadiStockSheetItem &it)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceL);
    const int side = m_wide ? kPhotoWide : kPhotoNarrow;
    const QString photoUrl = it.photoUrl;
    // Without a photo there is just the placeholder, which is not wrapped in a tap area, so there
    // is nothing to open.
    if (photoUrl.isEmpty()) {
        QWidget *none = photoFallback(side);
        none->setObjectName(QStringLiteral("estock-sheet-photo"));
        row->addWidget(none, 0, Qt::AlignTop);
    } else {
        KImage *image = photo(photoUrl, side);
        auto *tap = new KTapArea(image);
        tap->setObjectName(QStringLiteral("estock-sheet-photo"));
        tap->setCursor(Qt::PointingHandCursor);
        // Captures its own copy of the URL, because a load can replace m_shown while this header
        // is still on screen.
        connect(tap, &KTapArea::clicked, this, [this, photoUrl] {
            kDetach(showPhoto(photoUrl), QStringLiteral("showing a stock photo"));
        });
        row->addWidget(tap, 0, Qt::AlignTop);
    }

    auto *texts = new QVBoxLayout;
    texts->setSpacing(KTheme::kSpaceXs + 2);
    KKitLabel *name = plain(it.name, m_wide ? 22 : 19, QFont::Black, KTheme::kInk);
    name->setObjectName(QStringLiteral("estock-sheet-name"));
    texts->addWidget(name);
    const QString &code = it.code;
    KKitLabel *codeLine =
        plain(code.isEmpty() ? QStringLiteral("—") : code, stock_type::kBuildHeaderCodeLineMediumPx,
              QFont::Medium, KTheme::kMuted);
    codeLine->setObjectName(QStringLiteral("estock-sheet-code"));
    texts->addWidget(codeLine);
    auto *badges = new QHBoxLayout;
    badges->setSpacing(KTheme::kSpaceS);
    const QString &typeLabel = it.stockTypeLabel;
    if (!typeLabel.isEmpty())
        badges->addWidget(
            badge(QStringLiteral("estock-sheet-type"), typeLabel, KStockLook::kTypeBadge));
    const QString &levelLabel = it.stockLevelLabel;
    // The level badge appears just when the server gives a label for it; its colour comes from the
    // level and not from the label.
    if (!levelLabel.isEmpty()) {
        const QColor tone = stockSheet::levelColor(it.stockLevel);
        QLabel *level = badge(QStringLiteral("estock-sheet-level"), levelLabel, tone);
        level->setProperty("tone", tone);
        badges->addWidget(level);
    }
    badges->addStretch(1);
    texts->addLayout(badges);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    column->addWidget(header);
}

void DadiStockItemSheet::buildFigures(QVBoxLayout *column, const DadiStockSheetItem &it)
{
    // The first six tiles are always there and show "—" when empty, so the grid keeps its shape
    // from item to item. Operator and updated are added just when they have a value. Six tiles
    // fill two rows of three or three rows of two; a seventh opens a new row in both cases.
    auto *grid = new DadiStockFigureGrid;
    grid->addTile(serverText("balance", S::t(QStringLiteral("estock_qty"))), it.currentStockLabel);
    grid->addTile(serverText("minimum", S::t(QStringLiteral("estock_min"))), it.minimumStockLabel);
    // Size, model and status have no text of the app's own to fall back on, so their captions come
    // from the detail alone.
    grid->addTile(serverText("size"), it.size);
    grid->addTile(serverText("location", S::t(QStringLiteral("estock_location"))), it.location);
    grid->addTile(serverText("model"), it.model);
    grid->addTile(serverText("status"), it.status);
    const QString &operatorName = it.operatorName;
    if (!operatorName.isEmpty())
        grid->addTile(serverText("operator"), operatorName);
    const QString &updated = it.updatedAt;
    if (!updated.isEmpty())
        grid->addTile(serverText("updated"), updated);
    column->addWidget(grid);
}

void DadiStockItemSheet::buildActions(QVBoxLayout *column, const DadiStockSheetItem &it)
{
    // Both are needed: the meta that the edit dialog is built from and the server's permission.
    if (m_editMeta && m_canEdit) {
        QPushButton *edit = outlinedButton(QStringLiteral("estock-sheet-edit"),
                                           QStringLiteral("edit"), m_editCaption);
        edit->setEnabled(!m_busy);
        // this-> is required, as plain `edit` would name the button declared above and not the
        // method.
        connect(edit, &QPushButton::clicked, this,
                [this] { kDetach(this->edit(), QStringLiteral("editing a floor stock item")); });
        column->addWidget(edit);
    }

    const double requested = requestedQuantity();
    // An open request and the button for a new one exclude each other. The notice is shown even to
    // a user who may not request, while the button also needs m_canRequest.
    if (requested > 0) {
        const QString active = serverText("purchase_active");
        // With a server text the number follows it after a space, so "Ordered" and 3 read "Ordered
        // 3". Without one the app's own sentence takes the number in place of "n".
        const QString text = active.isEmpty()
                                 ? S::f(QStringLiteral("estock_requested"),
                                        {{QStringLiteral("n"), stock::_num(requested)}})
                                 : active + QLatin1Char(' ') + stock::_num(requested);
        auto *notice =
            new KAlert(text, KStockLook::kRequested,
                       KIcons::named(QStringLiteral("shopping_cart"), KStockLook::kRequested));
        notice->setObjectName(QStringLiteral("estock-sheet-requested"));
        notice->setProperty("text", text);
        column->addWidget(notice);
    } else if (m_canRequest) {
        QPushButton *request = actionButton(
            QStringLiteral("estock-sheet-request"), QStringLiteral("shopping_cart"),
            serverText("purchase_open", S::t(QStringLiteral("estock_request"))), Qt::white);
        request->setEnabled(!m_busy);
        // Asks m_busy at the moment of the click as well, besides the enabled state fixed when the
        // button was built.
        connect(request, &QPushButton::clicked, this, [this] {
            if (!m_busy)
                Q_EMIT purchaseAsked();
        });
        column->addWidget(request);
    }

    if (movesAllowed()) {
        auto *moves = new QHBoxLayout;
        moves->setSpacing(KTheme::kSpaceS);
        QPushButton *out = toneButton(QStringLiteral("estock-sheet-out"), QStringLiteral("remove"),
                                      serverText("out", S::t(QStringLiteral("estock_out"))),
                                      KStockLook::kOutButton);
        QPushButton *in =
            toneButton(QStringLiteral("estock-sheet-in"), QStringLiteral("add"),
                       serverText("in", S::t(QStringLiteral("estock_in"))), KStockLook::kInButton);
        // Both buttons get the same stretch, so they share the row equally however long their
        // texts are.
        for (QPushButton *button : {out, in}) {
            button->setEnabled(!m_busy);
            moves->addWidget(button, 1);
        }
        connect(out, &QPushButton::clicked, this, [this] {
            // "out" and "in" are the movement types that the moveAsked handler in the constructor
            // passes on to move().
            if (!m_busy)
                Q_EMIT moveAsked(QStringLiteral("out"));
        });
        connect(in, &QPushButton::clicked, this, [this] {
            if (!m_busy)
                Q_EMIT moveAsked(QStringLiteral("in"));
        });
        column->addLayout(moves);
    }

    // The QR and print buttons are not disabled while the sheet is busy, unlike the edit, request
    // and move buttons above.
    if (!it.qrUrl.isEmpty()) {
        QPushButton *qr =
            outlinedButton(QStringLiteral("estock-sheet-qr"), QStringLiteral("qr_code_2"),
                           serverText("qr", QStringLiteral("QR")));
        connect(qr, &QPushButton::clicked, this,
                [this] { kDetach(showQr(), QStringLiteral("showing a stock QR code")); });
        column->addWidget(qr);
    }
    if (!it.idText.isEmpty()) {
        QPushButton *print =
            outlinedButton(QStringLiteral("estock-sheet-print"), QStringLiteral("print"),
                           serverText("print", QStringLiteral("🖨")));
        connect(print, &QPushButton::clicked, this, &DadiStockItemSheet::print);
        column->addWidget(print);
    }
}

void DadiStockItemSheet::buildPlaces(QVBoxLayout *column)
{
    // The section is left out, heading included, until a detail with at least one place has
    // arrived.
    if (!m_detail || m_detail->places.isEmpty())
        return;
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("estock-sheet-places"));
    auto *rows = new QVBoxLayout(section);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(KTheme::kSpaceS);
    rows->addWidget(sectionHead(QStringLiteral("place"), serverText("places")));
    for (const DadiStockItemPlace &place : m_detail->places) {
        QFrame *frame =
            framed(QStringLiteral("estock-sheet-place"), KTheme::kSurface, KTheme::kCardBorder);
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(10, 8, 12, 8);
        row->setSpacing(KTheme::kSpaceM);
        if (place.photoUrl.isEmpty())
            row->addWidget(photoFallback(40));
        else
            row->addWidget(photo(place.photoUrl, 40));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plain(place.location.isEmpty() ? QStringLiteral("—") : place.location,
                               stock_type::kBuildPlacesBoldPx, QFont::Bold, KTheme::kInk));
        // The name may be cut with "…", so a long one gives way and the stock figure on the right
        // keeps its full width.
        auto *name = new ElidedLabel(place.name);
        name->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                                .arg(hexOf(KTheme::kMuted))
                                .arg(stock_type::kItemSheetPlaceNameCssPx));
        texts->addWidget(name);
        row->addLayout(texts, 1);
        KKitLabel *stockLabel =
            plain(place.stockLabel, stock_type::kBuildPlacesStockLabelExtraBoldPx, QFont::ExtraBold,
                  stockSheet::levelColor(place.stockLevel), false);
        stockLabel->setObjectName(QStringLiteral("estock-sheet-place-stock"));
        row->addWidget(stockLabel);
        rows->addWidget(frame);
    }
    column->addWidget(section);
}

void DadiStockItemSheet::buildSuppliers(QVBoxLayout *column)
{
    // As with the places, there is no empty section: nothing is added without a detail that lists
    // suppliers.
    if (!m_detail || m_detail->suppliers.isEmpty())
        return;
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("estock-sheet-suppliers"));
    auto *rows = new QVBoxLayout(section);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(KTheme::kSpaceS);
    rows->addWidget(sectionHead(QStringLiteral("local_shipping"), serverText("suppliers")));
    auto *chips = new QWidget;
    // Lays the chips side by side and starts a new line when the width is used up; their texts do
    // not wrap, so each chip keeps its natural width.
    auto *flow = new KFlowLayout(chips, KTheme::kSpaceS, KTheme::kSpaceS);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const DadiStockItemSupplier &supplier : m_detail->suppliers) {
        QFrame *chip =
            framed(QStringLiteral("estock-sheet-supplier"), KTheme::kSurface, KTheme::kCardBorder);
        auto *chipColumn = new QVBoxLayout(chip);
        chipColumn->setContentsMargins(12, 8, 12, 8);
        chipColumn->setSpacing(2);
        chipColumn->addWidget(plain(supplier.name, stock_type::kBuildSuppliersBoldPx, QFont::Bold,
                                    KTheme::kInk, false));
        const double purchases = supplier.purchases;
        const QString &last = supplier.last;
        // Collects just the parts that exist, so the separator never stands alone. With 3
        // purchases and a last one in "May" the line has two parts joined by " · "; with 0
        // purchases just the last one remains, and with neither the chip shows the name alone.
        QStringList parts;
        if (purchases > 0)
            parts.append(stock::_num(purchases) + QLatin1Char(' ') + serverText("purchases"));
        if (!last.isEmpty())
            parts.append(serverText("last_purchase") + QLatin1Char(' ') + last);
        if (!parts.isEmpty()) {
            KKitLabel *line =
                plain(parts.join(QStringLiteral(" · ")), stock_type::kBuildSuppliersLineNormalPx,
                      QFont::Normal, KTheme::kMuted, false);
            line->setObjectName(QStringLiteral("estock-sheet-supplier-line"));
            chipColumn->addWidget(line);
        }
        flow->addWidget(chip);
    }
    rows->addWidget(chips);
    column->addWidget(section);
}

// Unlike places and suppliers this section is always built. While the detail is loading, after a
// failed load and for an item without movements it shows the same single line, the server's text
// or "—".
void DadiStockItemSheet::buildMovements(QVBoxLayout *column)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("estock-sheet-movements"));
    auto *rows = new QVBoxLayout(section);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(KTheme::kSpaceS);
    rows->addWidget(sectionHead(QStringLiteral("swap_vert"),
                                serverText("movements", S::t(QStringLiteral("estock_history")))));
    const QList<DadiStockItemMovement> movements =
        m_detail ? m_detail->movements : QList<DadiStockItemMovement>();
    if (movements.isEmpty()) {
        KKitLabel *none =
            plain(serverText("no_movements", QStringLiteral("—")),
                  stock_type::kBuildMovementsNoneNormalPx, QFont::Normal, KTheme::kMuted);
        none->setObjectName(QStringLiteral("estock-sheet-no-movements"));
        rows->addWidget(none);
    }
    for (const DadiStockItemMovement &movement : movements) {
        // This one flag chooses the colour, the arrow and the sign, so the three cannot contradict
        // each other.
        const bool out = movement.out;
        const QColor tone = out ? KStockLook::kLevelZero : KStockLook::kLevelGood;
        QFrame *frame =
            framed(QStringLiteral("estock-sheet-movement"), KTheme::kSurface, KTheme::kCardBorder);
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(10, 8, 12, 8);
        row->setSpacing(KTheme::kSpaceM);
        row->addWidget(new KIconView(KIcons::named(out ? QStringLiteral("south_east")
                                                       : QStringLiteral("north_east"),
                                                   tone),
                                     20, tone),
                       0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *line = new QWidget;
        auto *flow = new KFlowLayout(line, KTheme::kSpaceS, 2);
        flow->setContentsMargins(0, 0, 0, 0);
        // The sign is put in front of the quantity text as it came, so a "5" reads "−5" for a
        // stock out and "+5" for a stock in. U+2212 is the true minus sign, not a hyphen.
        const QString amount =
            (out ? QStringLiteral("\u2212") : QStringLiteral("+")) + movement.qty;
        KKitLabel *amountLabel =
            plain(amount, stock_type::kBuildMovementsAmountLabelBoldPx, QFont::Bold, tone, false);
        amountLabel->setObjectName(QStringLiteral("estock-sheet-amount"));
        amountLabel->setProperty("tone", tone);
        flow->addWidget(amountLabel);
        const QString &before = movement.before;
        const QString &after = movement.after;
        // One known side is enough to show the change. With a before of "10" and no after the text
        // is "10 → ", the missing side staying blank.
        if (!before.isEmpty() || !after.isEmpty())
            flow->addWidget(plain(before + QStringLiteral(" → ") + after,
                                  stock_type::kBuildMovementsNormalPx, QFont::Normal, KTheme::kText,
                                  false));
        const QString &who = movement.who;
        if (!who.isEmpty())
            flow->addWidget(plain(who, stock_type::kBuildMovementsMediumPx, QFont::Medium,
                                  KTheme::kText, false));
        texts->addWidget(line);
        const QString &notes = movement.notes;
        if (!notes.isEmpty())
            texts->addWidget(
                plain(notes, stock_type::kBuildMovementsNormalPx2, QFont::Normal, KTheme::kText));
        // Time and source make up the last line; an empty one is skipped together with its
        // separator, and with both empty there is no line at all.
        QStringList stamp;
        for (const QString &part : {movement.when, movement.source}) {
            if (!part.isEmpty())
                stamp.append(part);
        }
        if (!stamp.isEmpty())
            texts->addWidget(plain(stamp.join(QStringLiteral(" · ")),
                                   stock_type::kBuildMovementsNormalPx3, QFont::Normal,
                                   KTheme::kMuted));
        row->addLayout(texts, 1);
        rows->addWidget(frame);
    }
    column->addWidget(section);
}

// ---- registration

void registerDadiStockItemSheet(KAreaRegistry &registry)
{
    // Fills in what the caller left open: no right to request, the wide form, and an empty
    // language, which the constructor then replaces with the one from DadiApi. The sheet is
    // created without a parent, so whoever opens the screen has to give it one.
    registry.addScreen<DadiStockItemSheetArgs>([](DadiStockItemSheetArgs args) -> QWidget * {
        return new DadiStockItemSheet(args.item, args.canManage, args.canRequest.value_or(false),
                                      args.reasonRecords(), args.wide.value_or(true),
                                      args.lang.value_or(QString()));
    });
}
