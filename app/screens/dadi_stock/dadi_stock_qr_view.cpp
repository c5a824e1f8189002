// What the stock-by-QR screen shows: the list is put together again from the screen's state
// after every change (the search and quantity fields stay, so typing is never lost).
#include "screens/dadi_stock/dadi_stock_qr.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_stock/dadi_stock_type.h"
#include "ui/image/image.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/panes.h"
#include "ui/kit/sections.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The view's own palette, taken from the shared theme roles so the colours follow the theme
// constants. Blue is used for create, edit and purchase, teal for stock figures, the return button
// and the item card, green and orange for booking in and out. They are constexpr, so a value
// assigned here must itself be a compile-time constant.
constexpr QColor kQrViewBlue = KRole::kFloorAccent;
constexpr QColor kQrViewTeal = DadiTokens::kRoutine.fg;
constexpr QColor kQrViewGreen = KRole::kSuccessStrong;
constexpr QColor kQrViewOrange = DadiTokens::kReport.fg;
constexpr QColor kQrViewGrey = KRole::kTextMuted;
constexpr QColor kQrViewInk = KRole::kText;

/// A floor button: filled in `color` (white text) or outlined in it, corners of radius 4.
QPushButton *qrViewButton(const QString &text, const QString &icon, const QColor &color,
                          bool filled, int minHeight, const QString &key, QWidget *parent)
{
    auto *button = new QPushButton(kPlainButtonText(text), parent);
    button->setObjectName(key);
    button->setMinimumHeight(minHeight);
    button->setCursor(Qt::PointingHandCursor);
    // The icon is painted into a pixmap and takes no colour from the style sheet, so it has to be
    // matched to the text here: white on a filled button, `color` on an outlined one.
    if (!icon.isEmpty())
        button->setIcon(dadiStockIcon(icon, filled ? QColor(Qt::white) : color));
    // `arg` replaces each occurrence of the lowest numbered marker, so the single call fills both
    // the text and the border colour of the outlined style. `color.name()` gives the "#rrggbb"
    // form, which drops any transparency the colour has.
    button->setStyleSheet(
        filled
            ? QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:4px;"
                             "padding:0 16px;font-weight:bold;}"
                             "QPushButton:disabled{background:" KCSS_BORDER_STRONG
                             ";color:" KCSS_SURFACE_SUBTLE ";}")
                  .arg(color.name())
            : QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %1;"
                             "border-radius:4px;padding:0 16px;font-weight:bold;}"
                             "QPushButton:disabled{color:" KCSS_TEXT_FAINT
                             ";border-color:" KCSS_BORDER_STRONG ";}")
                  .arg(color.name()));
    return button;
}

/// An icon-only round button.
QToolButton *qrViewIconButton(const QString &icon, const QColor &color, const QString &tip,
                              const QString &key, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setAutoRaise(true);
    button->setFixedSize(40, 40);
    button->setIconSize(QSize(20, 20));
    button->setIcon(dadiStockIcon(icon, color, 20));
    button->setToolTip(tip);
    // The button has no text, so the tip also serves as the name that screen readers announce.
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A short local name for `dadiDeviceLabel`; the plain text labels of this view go through it, so a
// change here reaches them together.
QLabel *qrViewLabel(const QString &text, int px, QFont::Weight weight, const QColor &color,
                    QWidget *parent)
{
    return dadiDeviceLabel(text, px, weight, color, parent);
}

/// A square picture of an item (72 or 48 wide, radius 10): the photo scaled to cover, a pale
/// teal box with the inventory icon without one or when it fails.
QWidget *qrViewPhoto(const QString &url, int side, QWidget *parent)
{
    // Builds the box without a parent, so the caller has to place it: the branch without a URL
    // calls setParent, the other hands it to the image options. The icon takes a third of the
    // side, 24 pixels in a 72 box and 16 in a 48 box, and is centred by hand because the box has
    // no layout.
    const auto placeholderBox = [side](const QColor &fill, bool icon) {
        auto *box = new QWidget;
        box->setFixedSize(side, side);
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("background:%1;border-radius:10px;").arg(fill.name()));
        if (icon) {
            auto *glyph =
                new KFaIcon(QStringLiteral("fa-boxes-stacked"), side / 3, kQrViewTeal, box);
            glyph->move((side - glyph->sizeHint().width()) / 2,
                        (side - glyph->sizeHint().height()) / 2);
        }
        return box;
    };
    // A URL of spaces counts as no photo. This branch returns a plain box under its own object
    // name, so a lookup can tell an item without a photo from one whose photo is loading or
    // failed.
    if (url.trimmed().isEmpty()) {
        QWidget *box = placeholderBox(DadiTokens::kRoutine.bg, true);
        box->setParent(parent);
        box->setObjectName(QStringLiteral("dadi-stock-qr-no-photo"));
        return box;
    }
    KImage::Options options;
    options.url = url;
    options.width = side;
    options.height = side;
    options.fit = KImage::Fit::Cover;
    options.radius = 10;
    // The two boxes differ on purpose of state: the one for loading is muted and has no icon, the
    // one for a failed load looks the same as the box of an item without a photo.
    options.placeholder = placeholderBox(KRole::kSurfaceMuted, false);
    options.fallback = placeholderBox(DadiTokens::kRoutine.bg, true);
    options.background = KRole::kSurfaceMuted;
    // The headers depend on the URL and come from the shared DadiApi. Its presence is asked first,
    // so the view can also be built without one; the image is then requested without extra
    // headers.
    if (DadiApi::hasInstance())
        options.headers = DadiApi::instance().imageHeaders(url);
    auto *image = new KImage(options, parent);
    image->setObjectName(QStringLiteral("dadi-stock-qr-photo"));
    image->setFixedSize(side, side);
    return image;
}

/// A person's round picture (radius 20) over a person icon.
QWidget *qrViewOperatorPhoto(const QString &url, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("dadi-stock-qr-operator-photo"));
    holder->setFixedSize(40, 40);
    // The icon layer is created before the photo. Qt stacks later siblings on top, so a loaded
    // photo covers the icon, while a blank URL leaves the icon alone in view. Creating them in the
    // other order would hide the photo.
    auto *base = new QWidget(holder);
    base->setFixedSize(40, 40);
    base->setAttribute(Qt::WA_StyledBackground);
    base->setStyleSheet(QStringLiteral("background:" KCSS_BORDER ";border-radius:20px;"));
    auto *glyph = new KFaIcon(QStringLiteral("fa-user"), 16, kQrViewGrey, base);
    glyph->move((40 - glyph->sizeHint().width()) / 2, (40 - glyph->sizeHint().height()) / 2);
    if (!url.trimmed().isEmpty()) {
        KImage::Options options;
        options.url = url;
        options.width = 40;
        options.height = 40;
        // Half of the 40 pixel side, which turns the square into a circle and matches the border
        // radius of the grey base below it.
        options.radius = 20;
        if (DadiApi::hasInstance())
            options.headers = DadiApi::instance().imageHeaders(url);
        // A failed load leaves the icon: the fallback is transparent.
        auto *none = new QWidget;
        none->setAttribute(Qt::WA_TranslucentBackground);
        options.fallback = none;
        auto *photo = new KImage(options, holder);
        photo->setFixedSize(40, 40);
    }
    return holder;
}

/// One stock item: photo, name over code and type, stock figure over its level pill.
QWidget *qrViewItemRow(const DadiStockQrItem &item, bool large, QWidget *parent)
{
    // The row is a line of three parts: the photo at the top left, the texts, which take the spare
    // width through their stretch of 1, and the figures at the right. `large` selects the sizes
    // for the shown item; the small form is for candidates. The object name follows the same
    // switch, so the two kinds can be looked up apart.
    auto *row = new QWidget(parent);
    row->setObjectName(large ? QStringLiteral("dadi-stock-qr-item-row")
                             : QStringLiteral("dadi-stock-qr-candidate-row"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(KTheme::kSpaceM);
    line->addWidget(qrViewPhoto(item.photoUrl, large ? 72 : 48, row), 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel *name = qrViewLabel(item.name, large ? 16 : 14, QFont::ExtraBold, kQrViewInk, row);
    name->setObjectName(QStringLiteral("dadi-stock-qr-item-name"));
    // Caps the name at two text lines plus 2 pixels of slack: with a line spacing of 20 the limit
    // is 42. A longer name is cut there, so it cannot make the row grow.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(name);
    QStringList subtitle;
    // Loops over pointers so the two strings are not copied into the list. Blank parts and the "-"
    // used for a missing value are left out, so the separator stands only between real parts: code
    // "A1" with type "-" gives "A1", with type "Tool" it gives "A1 · Tool".
    for (const QString *text : {&item.code, &item.stockTypeLabel}) {
        const QString part = text->trimmed();
        if (!part.isEmpty() && part != QLatin1String("-"))
            subtitle.append(part);
    }
    QLabel *sub =
        qrViewLabel(subtitle.join(QStringLiteral(" · ")),
                    dadi_stock_type::kQrViewItemRowSubNormalPx, QFont::Normal, kQrViewGrey, row);
    sub->setObjectName(QStringLiteral("dadi-stock-qr-item-code"));
    texts->addWidget(sub);
    // Takes up the spare height below the texts, so the name stays level with the top of the
    // photo.
    texts->addStretch(1);
    line->addLayout(texts, 1);

    auto *figures = new QVBoxLayout;
    figures->setSpacing(KTheme::kSpaceXs);
    QLabel *stock =
        qrViewLabel(item.currentStockLabel, large ? 24 : 17, QFont::Black, kQrViewTeal, row);
    stock->setObjectName(QStringLiteral("dadi-stock-qr-item-stock"));
    stock->setWordWrap(false);
    stock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figures->addWidget(stock, 0, Qt::AlignRight);
    const QString &levelLabel = item.stockLevelLabel;
    // The label decides whether there is a pill, the level key decides its tone. "critical"
    // becomes Danger, "low" becomes Warning, and any other key, an empty one included, becomes
    // Success. The label itself is shown as received and is not examined.
    if (!levelLabel.isEmpty()) {
        const QString &level = item.stockLevel;
        const KToneKind tone = level == QLatin1String("critical") ? KToneKind::Danger
                               : level == QLatin1String("low")    ? KToneKind::Warning
                                                                  : KToneKind::Success;
        auto *pill = dadiStatusPill(levelLabel, tone, row);
        pill->setObjectName(QStringLiteral("dadi-stock-qr-level"));
        // Keeps the tone readable from outside as a word, since it can otherwise be seen only in
        // the pill's colours.
        pill->setProperty("tone", kToneWord(tone).toString());
        figures->addWidget(pill, 0, Qt::AlignRight);
    }
    figures->addStretch(1);
    line->addLayout(figures);
    return row;
}

/// A fresh container for a rebuilt part; the old one leaves its parent at once so lookups
/// never find it, and is deleted later.
QWidget *qrViewSwap(QWidget *holder)
{
    // The cast is unchecked: the holder must already have a QVBoxLayout, or this is undefined
    // behaviour. `takeAt` hands over the layout item, which is why it is deleted below; deleting
    // it does not delete the widget it wraps, so the widget is dealt with separately.
    auto *column = static_cast<QVBoxLayout *>(holder->layout());
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            // Deletion waits for the event loop because a rebuild may be started by a click on a
            // button inside the old part. Deleting at once would destroy that button while its
            // signal is still being delivered.
            old->deleteLater();
        }
        delete item;
    }
    // The new container comes back without a layout; the caller installs one before adding
    // anything to it.
    auto *fresh = new QWidget(holder);
    column->addWidget(fresh);
    return fresh;
}

} // namespace

// Draws the glyph at twice the resolution so it stays sharp on dense displays. With size 16 the
// pixmap holds 32 by 32 real pixels, but the pixel ratio of 2 lets the painter work in 16 by 16
// logical ones, with a glyph of 16 × 0.85 = 13.6.
QIcon dadiStockIcon(const QString &name, const QColor &color, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    // A new pixmap has undefined content, so it must be cleared before painting or the area around
    // the glyph could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    KFaIcons::paintSolid(painter, name, QRectF(0, 0, size, size), size * 0.85, color);
    // Painting has to end before the pixmap is handed to the icon, because a pixmap should not be
    // copied while a painter is still active on it.
    painter.end();
    return QIcon(pixmap);
}

// Rebuilds both changing parts, the action row and the body, from the members alone; it starts no
// request itself. The body is filled from top to bottom: meta retry, load error, candidates, item
// with its history, recent withdrawals. The view pointers used here are not checked, so they must
// have been created before the first call.
void DadiStockQrScreen::render()
{
    m_progress->setVisible(m_busy);
    m_go->setEnabled(!m_busy);

    // The quantity field moves out before its card goes.
    m_qty->hide();
    // Parked on the screen, the field outlives the body it sat in, which would otherwise take it
    // along when deleted. It stays hidden until `renderMovement` takes it back, so it is seen only
    // with an item the page allows to be managed. This must come before `m_body` is swapped.
    m_qty->setParent(this);

    QWidget *actions = qrViewSwap(m_actions);
    auto *actionsColumn = new QVBoxLayout(actions);
    actionsColumn->setContentsMargins(0, 0, 0, 0);
    renderActionRow(actionsColumn, actions);
    // Without forms meta `renderActionRow` adds nothing, so the holder is hidden too and leaves no
    // empty gap in the list.
    m_actions->setVisible(m_formsMeta.has_value());

    QWidget *body = qrViewSwap(m_body);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // One button stands for all three metas, whichever of them failed, and `loadMetas` is called
    // the same way in each case. The recent list is not covered here; it has its own retry in
    // `renderRecent`.
    if (m_metaFailed || m_formsMetaFailed || m_editMetaFailed) {
        QPushButton *retry =
            qrViewButton(m_texts.retry(), QStringLiteral("fa-arrows-rotate"), kQrViewInk, false, 44,
                         QStringLiteral("dadi-stock-qr-meta-retry"), body);
        connect(retry, &QPushButton::clicked, this, [this] { loadMetas(); });
        column->addWidget(retry, 0, Qt::AlignLeft);
    }
    // The error does not replace the page: the check below is independent, so a page still held in
    // `m_page` is shown under the error panel.
    if (m_error) {
        auto *panel = new QWidget;
        auto *panelColumn = new QVBoxLayout(panel);
        panelColumn->setContentsMargins(0, 0, 0, 0);
        panelColumn->setSpacing(10);
        QLabel *text =
            qrViewLabel(m_texts.loadError(), dadi_stock_type::kDadiStockQrScreenTextBoldPx,
                        QFont::Bold, KRole::kDangerStrong, panel);
        text->setObjectName(QStringLiteral("dadi-stock-qr-error"));
        panelColumn->addWidget(text);
        QPushButton *retry =
            qrViewButton(m_texts.retry(), QStringLiteral("fa-arrows-rotate"), kQrViewInk, false, 44,
                         QStringLiteral("dadi-stock-qr-retry"), panel);
        connect(retry, &QPushButton::clicked, this, [this] { retryItem(); });
        panelColumn->addWidget(retry, 0, Qt::AlignLeft);
        column->addWidget(new DadiPanel(panel, QMargins(16, 16, 16, 16), {}, std::nullopt, body));
    }
    if (m_page) {
        const QList<DadiStockQrItem> &candidates = m_page->candidates;
        if (!candidates.isEmpty()) {
            // The server's total wins over the number of rows received, because the list may hold
            // only part of the matches: a total of "120" with 20 candidates shows "120", no total
            // shows "20".
            const QString count = m_page->totalMatches.value_or(QString::number(candidates.size()));
            QLabel *countLabel =
                qrViewLabel(count, dadi_stock_type::kDadiStockQrScreenCountLabelBoldPx, QFont::Bold,
                            kQrViewGrey, body);
            countLabel->setObjectName(QStringLiteral("dadi-stock-qr-count"));
            column->addWidget(countLabel);
            for (const DadiStockQrItem &candidate : candidates) {
                // The id is copied for the click handler. A reference to `candidate` would dangle
                // as soon as `m_page` is replaced by a newer answer.
                const qint64 id = candidate.id;
                // The panel takes a plain callback, not a connection with a context object that Qt
                // could cut, so the guarded pointer is what tells whether the screen still exists.
                QPointer<DadiStockQrScreen> self(this);
                auto *panel = new DadiPanel(
                    qrViewItemRow(candidate, false, nullptr), QMargins(12, 12, 12, 12),
                    [self, id] {
                        // The busy state is read at the moment of the click, since the panel,
                        // unlike the buttons, is not disabled while a request runs.
                        if (self && !self->m_busy)
                            kDetach(self->details(id), QStringLiteral("loading a stock item"));
                    },
                    std::nullopt, body);
                panel->setObjectName(QStringLiteral("dadi-stock-qr-candidate"));
                panel->setProperty("itemId", id);
                column->addWidget(panel);
            }
        }
        // Candidates and an item are not exclusive: when a page carries both, the item card
        // follows below the candidates.
        if (m_page->item)
            renderItem(column, body, *m_page);
    }
    renderRecent(column, body);
}

// Fills the row above the list from the forms meta, which also supplies the captions. Return is
// offered whenever that meta is there; create needs `canCreate` as well.
void DadiStockQrScreen::renderActionRow(QVBoxLayout *column, QWidget *parent)
{
    if (!m_formsMeta)
        return;
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("dadi-stock-qr-actions"));
    auto *flow = new KFlowLayout(row, 10, 8);
    if (m_formsMeta->canCreate) {
        QPushButton *create = qrViewButton(
            m_formsMeta->createTexts.value(QStringLiteral("trigger")), QStringLiteral("fa-plus"),
            kQrViewBlue, true, 48, QStringLiteral("dadi-stock-qr-create"), row);
        // The enabled state is fixed when the button is built, here and in the other render
        // methods, so a change of `m_busy` becomes visible on the buttons only with the next
        // `render()`.
        create->setEnabled(!m_busy);
        connect(create, &QPushButton::clicked, this,
                [this] { kDetach(createItem(), QStringLiteral("creating a stock item")); });
        flow->addWidget(create);
    }
    QPushButton *giveBack = qrViewButton(m_formsMeta->returnTexts.value(QStringLiteral("trigger")),
                                         QStringLiteral("fa-recycle"), kQrViewTeal, false, 48,
                                         QStringLiteral("dadi-stock-qr-return"), row);
    giveBack->setEnabled(!m_busy);
    connect(giveBack, &QPushButton::clicked, this,
            [this] { kDetach(startReturn(), QStringLiteral("returning material")); });
    flow->addWidget(giveBack);
    column->addWidget(row);
}

void DadiStockQrScreen::renderItem(QVBoxLayout *column, QWidget *parent,
                                   const DadiStockQrPage &page)
{
    // A copy, because the click handlers below keep the item by value. The button then acts on the
    // item that was on screen when it was built, even if `m_page` has been replaced or cleared
    // since.
    const DadiStockQrItem item = page.item.value_or(DadiStockQrItem());
    auto *card = new QWidget;
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(10);
    cardColumn->addWidget(qrViewItemRow(item, true, card));

    const QString dimensions = item.dimensionsLabel.trimmed();
    // As in the item row, "-" means there is no value, so the box is left out for it as for a
    // blank text.
    if (!dimensions.isEmpty() && dimensions != QLatin1String("-")) {
        const KSection box =
            kBoxSection(QStringLiteral("dadi-stock-qr-dimensions"), KBoxTone::Accent, card);
        QLabel *text = qrViewLabel(dimensions, dadi_stock_type::kRenderItemTextExtraBoldPx,
                                   QFont::ExtraBold, kBoxColors(KBoxTone::Accent).text, box.frame);
        text->setObjectName(QStringLiteral("dadi-stock-qr-dimensions-text"));
        box.column->addWidget(text);
        cardColumn->addWidget(box.frame);
    }
    const qint64 id = item.id;
    if (canEdit()) {
        QPushButton *edit =
            qrViewButton(editCaption(), QStringLiteral("fa-pen-to-square"), kQrViewBlue, false, 48,
                         QStringLiteral("dadi-stock-qr-edit"), card);
        edit->setEnabled(!m_busy);
        connect(edit, &QPushButton::clicked, this,
                [this, id] { kDetach(editItem(id), QStringLiteral("editing a stock item")); });
        cardColumn->addWidget(edit);
    }
    const QString &location = item.location;
    if (!location.isEmpty()) {
        QLabel *place =
            qrViewLabel(QStringLiteral("📍 ") + location, dadi_stock_type::kRenderItemPlaceNormalPx,
                        QFont::Normal, kQrViewInk, card);
        place->setObjectName(QStringLiteral("dadi-stock-qr-location"));
        cardColumn->addWidget(place);
    }
    auto *tools = new QHBoxLayout;
    tools->setSpacing(KTheme::kSpaceS);
    QPushButton *sheet =
        qrViewButton(m_texts.details(), QStringLiteral("fa-address-card"), kQrViewInk, false, 46,
                     QStringLiteral("dadi-stock-qr-details"), card);
    // This button is not disabled while busy, unlike edit, print and purchase around it, so the
    // sheet can be opened during a running request.
    connect(sheet, &QPushButton::clicked, this,
            [this, item] { kDetach(itemSheet(item), QStringLiteral("opening a stock item")); });
    tools->addWidget(sheet, 1);
    QPushButton *print = qrViewButton(m_texts.print(), QStringLiteral("fa-print"), kQrViewInk,
                                      false, 46, QStringLiteral("dadi-stock-qr-print"), card);
    print->setEnabled(!m_busy);
    connect(print, &QPushButton::clicked, this, [this, item] { printCard(item); });
    tools->addWidget(print, 1);
    cardColumn->addLayout(tools);

    // `canManage` comes with the page and not from the metas, so it can differ from one answer to
    // the next. Without it there is no stepper, no reasons and no in or out button, and the
    // quantity field stays parked and hidden.
    if (page.canManage)
        renderMovement(cardColumn, card, item);

    QPushButton *purchase =
        qrViewButton(m_texts.stockPurchaseRequest(), QStringLiteral("fa-cart-shopping"),
                     kQrViewBlue, true, 48, QStringLiteral("dadi-stock-qr-purchase"), card);
    purchase->setEnabled(!m_busy);
    connect(purchase, &QPushButton::clicked, this, [this, item] { requestPurchase(item); });
    cardColumn->addWidget(purchase);

    auto *panel = new DadiPanel(card, QMargins(14, 14, 14, 14), {}, kQrViewTeal, parent);
    panel->setObjectName(QStringLiteral("dadi-stock-qr-item"));
    panel->setProperty("itemId", id);
    column->addWidget(panel);
    // The history goes into the outer column, below the card and not inside it, so each entry gets
    // a panel of its own.
    renderHistory(column, parent, page);
}

// Builds the booking part of the item card: the stepper with its preset amounts, the reasons, then
// the in and out buttons. The buttons hand `moveStock` just the item and the direction; the
// quantity and the reason are not passed along, they live in `m_qty` and `m_reasonKey`.
void DadiStockQrScreen::renderMovement(QVBoxLayout *column, QWidget *parent,
                                       const DadiStockQrItem &item)
{
    auto *stepper = new QWidget(parent);
    stepper->setObjectName(QStringLiteral("dadi-stock-qr-stepper"));
    auto *flow = new KFlowLayout(stepper, 6, 6);
    QToolButton *minus = qrViewIconButton(QStringLiteral("fa-minus"), kQrViewInk, m_texts.qty(),
                                          QStringLiteral("dadi-stock-qr-minus"), stepper);
    minus->setEnabled(!m_busy);
    connect(minus, &QToolButton::clicked, this, [this] { step(false); });
    flow->addWidget(minus);
    // The same field object returns to each new stepper, which is how its text survives a rebuild.
    // Qt hides a widget when its parent changes, so the `show()` below is required. The field must
    // be added between minus and plus, since the flow layout keeps the order of adding.
    m_qty->setParent(stepper);
    m_qty->setEnabled(!m_busy);
    m_qty->show();
    flow->addWidget(m_qty);
    QToolButton *plus = qrViewIconButton(QStringLiteral("fa-plus"), kQrViewInk, m_texts.qty(),
                                         QStringLiteral("dadi-stock-qr-plus"), stepper);
    plus->setEnabled(!m_busy);
    connect(plus, &QToolButton::clicked, this, [this] { step(true); });
    flow->addWidget(plus);
    // Preset amounts. A chip passes its own text and not a sum with the field: with "2" in the
    // field, the chip "5" asks for "5", not for 7.
    for (const char *amount : {"1", "2", "5", "10"}) {
        const QString text = QString::fromLatin1(amount);
        auto *chip = new QPushButton(text, stepper);
        chip->setObjectName(QStringLiteral("dadi-stock-qr-chip-") + text);
        // The style's corner radius of 18 is half of the minimum height of 36, which gives the
        // chip its round ends; change the two together.
        chip->setMinimumSize(44, 36);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setEnabled(!m_busy);
        chip->setStyleSheet(QStringLiteral(
            "QPushButton{background:" KCSS_SURFACE_MUTED ";color:" KCSS_TEXT
            ";border:1px solid " KCSS_BORDER_STRONG ";border-radius:18px;"
            "font-weight:bold;padding:0 10px;} QPushButton:disabled{color:" KCSS_TEXT_FAINT ";}"));
        connect(chip, &QPushButton::clicked, this, [this, text] {
            // Focus is dropped before the amount is set. A line edit reports the end of editing
            // when it loses focus, so that happens while the typed text is still in place and
            // cannot come after the new amount.
            if (QWidget *focused = window() ? window()->focusWidget() : nullptr)
                focused->clearFocus();
            setQuantity(text);
        });
        flow->addWidget(chip);
    }
    column->addWidget(stepper);

    const QList<DadiStockChoice> &reasons = m_stockMeta.reasons;
    // With no reasons loaded the row is left out, which also makes the call to `first()` below
    // valid, as it needs a list that is not empty.
    if (!reasons.isEmpty()) {
        auto *chips = new QWidget(parent);
        chips->setObjectName(QStringLiteral("dadi-stock-qr-reasons"));
        auto *chipFlow = new KFlowLayout(chips, 6, 6);
        // While the worker has chosen nothing, the first reason is shown as chosen. This is for
        // display: `m_reasonKey` is not written here and stays empty.
        const QString chosen = m_reasonKey.value_or(reasons.first().value);
        for (const DadiStockChoice &reason : reasons) {
            const QString key = reason.value;
            auto *chip = new QPushButton(kPlainButtonText(reason.label), chips);
            chip->setObjectName(QStringLiteral("dadi-stock-qr-reason"));
            chip->setProperty("reasonKey", key);
            chip->setCheckable(true);
            // The chips are not joined in an exclusive group, so clicking one does not by itself
            // uncheck another. Which chip starts out checked is settled here by comparing keys.
            chip->setChecked(key == chosen);
            chip->setMinimumHeight(36);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setEnabled(!m_busy);
            chip->setStyleSheet(QStringLiteral(
                "QPushButton{background:white;color:" KCSS_TEXT_BODY
                ";border:1px solid " KCSS_BORDER_STRONG ";border-radius:8px;"
                "padding:0 12px;} QPushButton:checked{background:" KCSS_ACCENT_TINT
                ";color:" KCSS_ACCENT_DEEP ";"
                "border-color:" KCSS_ACCENT_LINE_STRONG
                ";font-weight:bold;} QPushButton:disabled{color:" KCSS_TEXT_FAINT ";}"));
            connect(chip, &QPushButton::clicked, this, [this, key] { chooseReason(key); });
            chipFlow->addWidget(chip);
        }
        column->addWidget(chips);
    }

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(KTheme::kSpaceS);
    QPushButton *in = qrViewButton(m_texts.stockIn(), QStringLiteral("fa-plus"), kQrViewGreen, true,
                                   48, QStringLiteral("dadi-stock-qr-in"), parent);
    in->setEnabled(!m_busy);
    // `item` is copied into the handler. The parameter refers to a local of `renderItem`, which is
    // gone long before anyone clicks.
    connect(in, &QPushButton::clicked, this, [this, item] {
        kDetach(moveStock(item, QStringLiteral("in")), QStringLiteral("booking stock in"));
    });
    buttons->addWidget(in, 1);
    QPushButton *out = qrViewButton(m_texts.stockOut(), QStringLiteral("fa-minus"), kQrViewOrange,
                                    true, 48, QStringLiteral("dadi-stock-qr-out"), parent);
    // Booking out has one more condition than booking in: it is also blocked while `m_metaFailed`
    // is set. The meta retry at the top of the body is shown in that same state, so the worker has
    // a way to get the button back.
    out->setEnabled(!m_busy && !m_metaFailed);
    connect(out, &QPushButton::clicked, this, [this, item] {
        kDetach(moveStock(item, QStringLiteral("out")), QStringLiteral("booking stock out"));
    });
    buttons->addWidget(out, 1);
    column->addLayout(buttons);
}

void DadiStockQrScreen::renderHistory(QVBoxLayout *column, QWidget *parent,
                                      const DadiStockQrPage &page)
{
    const QList<DadiStockMove> &history = page.history;
    // An item without history gets no heading either.
    if (history.isEmpty())
        return;
    QLabel *header =
        qrViewLabel(m_texts.history().toUpper(), dadi_stock_type::kRenderHistoryHeaderExtraBoldPx,
                    QFont::ExtraBold, kQrViewGrey, parent);
    header->setObjectName(QStringLiteral("dadi-stock-qr-history"));
    // The font is copied, changed and set again, because `font()` gives read-only access to the
    // label's font.
    QFont spaced = header->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.9);
    header->setFont(spaced);
    column->addWidget(header);
    for (const DadiStockMove &entry : history) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(qrViewOperatorPhoto(entry.performedByPhotoUrl, row));
        const QString &type = entry.movementType;
        QString pillText;
        // Warning is the starting value, so it holds for the last branch, which sets only the
        // text. That branch takes "out" and also any type not named above it.
        KToneKind tone = KToneKind::Warning;
        if (type == QLatin1String("edit")) {
            // An edit has no amount to show, so the pill carries the edit caption, or the details
            // text when that caption is empty, and is never blank for want of a caption.
            pillText = editCaption().isEmpty() ? m_texts.details() : editCaption();
            tone = KToneKind::Info;
        } else if (type == QLatin1String("in")) {
            pillText = QStringLiteral("+") + entry.quantity;
            tone = KToneKind::Success;
        } else {
            // This is the real minus sign U+2212, not a hyphen: a quantity of "3.0" reads "−3.0".
            // A text comparison with the pill has to use the same character.
            pillText = QStringLiteral("\u2212") + entry.quantity;
        }
        auto *pill = dadiStatusPill(pillText, tone, row);
        pill->setObjectName(QStringLiteral("dadi-stock-qr-history-pill"));
        pill->setProperty("tone", kToneWord(tone).toString());
        line->addWidget(pill, 0, Qt::AlignVCenter);
        // Shows who did it and the stock before and after, such as "10.0 → 7.0". Both figures are
        // texts taken from the entry; nothing is calculated here.
        QLabel *what = qrViewLabel(
            entry.performedByName + QStringLiteral("  ·  ") + entry.previousStock +
                QStringLiteral(" → ") + entry.resultingStock,
            dadi_stock_type::kRenderHistoryWhatNormalPx, QFont::Normal, kQrViewInk, row);
        what->setObjectName(QStringLiteral("dadi-stock-qr-history-text"));
        line->addWidget(what, 1);
        QLabel *when = qrViewLabel(dadiStockShortDate(entry.createdAt),
                                   dadi_stock_type::kRenderHistoryWhenNormalPx, QFont::Normal,
                                   kQrViewGrey, row);
        when->setObjectName(QStringLiteral("dadi-stock-qr-history-date"));
        // Kept on one line, so the date holds its width and the text beside it, which has the
        // stretch, does the wrapping.
        when->setWordWrap(false);
        line->addWidget(when);
        auto *panel = new DadiPanel(row, QMargins(12, 10, 12, 10), {}, std::nullopt, parent);
        panel->setObjectName(QStringLiteral("dadi-stock-qr-history-entry"));
        column->addWidget(panel);
    }
}

// Shows the recent movements and, separately, the retry for a failed load. It reads `m_recent` and
// `m_recentFailed` and not the page, so it also appears before any item has been looked up.
void DadiStockQrScreen::renderRecent(QVBoxLayout *column, QWidget *parent)
{
    if (!m_recent.isEmpty()) {
        auto *header = new QWidget(parent);
        header->setObjectName(QStringLiteral("dadi-stock-qr-recent-header"));
        auto *headerLine = new QHBoxLayout(header);
        headerLine->setContentsMargins(0, 8, 0, 0);
        QLabel *title = qrViewLabel(stockOperatorText(m_texts, QStringLiteral("recent")),
                                    dadi_stock_type::kRenderRecentTitleExtraBoldPx,
                                    QFont::ExtraBold, kQrViewGrey, header);
        headerLine->addWidget(title, 1);
        QToolButton *refresh =
            qrViewIconButton(QStringLiteral("fa-arrows-rotate"), kQrViewGrey, m_texts.retry(),
                             QStringLiteral("dadi-stock-qr-recent-refresh"), header);
        // Not tied to `m_busy`: that flag belongs to the item requests, while the recent list is
        // loaded under a sequence of its own.
        connect(refresh, &QToolButton::clicked, this,
                [this] { kDetach(loadRecent(), QStringLiteral("loading recent withdrawals")); });
        headerLine->addWidget(refresh);
        column->addWidget(header);
        // Asked once before the loop, so the rows agree on whether they have an edit button.
        const bool editable = canEdit();
        for (const DadiStockMove &entry : m_recent) {
            // The list may hold other movements too; only those out of stock are shown, so the
            // number of rows can be smaller than the size of `m_recent`.
            if (entry.movementType != QLatin1String("out"))
                continue;
            // This is the id of the stock item, not of the movement, so two withdrawals of one
            // item carry the same `itemId`. Both the edit button and the click on the row use it.
            const qint64 id = entry.itemId;
            auto *row = new QWidget;
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(10);
            line->addWidget(qrViewOperatorPhoto(entry.performedByPhotoUrl, row));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            QLabel *name = qrViewLabel(entry.productName, dadi_stock_type::kRenderRecentNameBoldPx,
                                       QFont::Bold, kQrViewInk, row);
            name->setObjectName(QStringLiteral("dadi-stock-qr-recent-name"));
            texts->addWidget(name);
            QLabel *who = qrViewLabel(
                entry.performedByName + QStringLiteral(" · ") + dadiStockShortDate(entry.createdAt),
                dadi_stock_type::kRenderRecentWhoNormalPx, QFont::Normal, kQrViewGrey, row);
            who->setObjectName(QStringLiteral("dadi-stock-qr-recent-who"));
            texts->addWidget(who);
            QLabel *stock = qrViewLabel(
                entry.previousStock + QStringLiteral(" → ") + entry.resultingStock,
                dadi_stock_type::kRenderRecentStockNormalPx, QFont::Normal, kQrViewGrey, row);
            texts->addWidget(stock);
            line->addLayout(texts, 1);
            if (editable) {
                QToolButton *edit =
                    qrViewIconButton(QStringLiteral("fa-pen-to-square"), kQrViewBlue, editCaption(),
                                     QStringLiteral("dadi-stock-qr-recent-edit"), row);
                edit->setEnabled(!m_busy);
                connect(edit, &QToolButton::clicked, this, [this, id] {
                    kDetach(editItem(id), QStringLiteral("editing a stock item"));
                });
                line->addWidget(edit);
            }
            // Guarded and checked for busy at the click, for the same reasons as the candidate
            // panels in `render()`.
            QPointer<DadiStockQrScreen> self(this);
            auto *panel = new DadiPanel(
                row, QMargins(12, 10, 12, 10),
                [self, id] {
                    if (self && !self->m_busy)
                        kDetach(self->details(id), QStringLiteral("loading a stock item"));
                },
                std::nullopt, parent);
            panel->setObjectName(QStringLiteral("dadi-stock-qr-recent"));
            panel->setProperty("itemId", id);
            column->addWidget(panel);
        }
    }
    // Independent of the list above: entries still held stay visible, with the retry button below
    // them, and with an empty list the button stands alone without a heading.
    if (m_recentFailed) {
        QPushButton *retry =
            qrViewButton(m_texts.retry(), QStringLiteral("fa-arrows-rotate"), kQrViewInk, false, 44,
                         QStringLiteral("dadi-stock-qr-recent-retry"), parent);
        connect(retry, &QPushButton::clicked, this,
                [this] { kDetach(loadRecent(), QStringLiteral("loading recent withdrawals")); });
        column->addWidget(retry, 0, Qt::AlignLeft);
    }
}
