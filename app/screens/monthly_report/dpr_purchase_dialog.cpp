/*
 * Builds the dialog for one purchase and shows it over the window of a given widget.
 * `showPurchase` looks up the overlay host, has `purchaseView` build the content and hands it over
 * without waiting for a result. The content is a column of three parts: a head with the title, a
 * scrolling body with the item boxes and totals, and a foot with the buttons, where only the body
 * gives way when height is short. Link handlers keep their own copies of the opener, link and
 * label, because they run long after the building functions have returned.
 */
#include "screens/monthly_report/dpr_purchase_dialog.h"
#include "core/json_read.h"

#include "core/detach.h"
#include "screens/monthly_report/dpr_blocks.h"
#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_palette.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace dpr {

namespace {

// The width is used twice, as the content's size hint and as the overlay's maximum, and the two
// should stay equal. The height works through the size hint alone.
constexpr int kWidest = 720;
constexpr int kHighest = 760;

// Both colours passed to `Box` are the same, so the strip reads as one plain line, a pixel high.
QWidget *purchaseRule(const QColor &color)
{
    auto *line = new Box(color, color, 0);
    line->setFixedHeight(1);
    return line;
}

/// The dialog's surface content: it asks for the dialog's largest size.
class PurchaseContent final : public QWidget {
public:
    // Sideways the content takes whatever it is offered; its height is a wish that a low window
    // may cut.
    PurchaseContent() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); }
    [[nodiscard]] QSize sizeHint() const override { return {kWidest, kHighest}; }
    // Without this the layout would answer for the widget, and labels that wrap would make the
    // height follow the width instead of `sizeHint`.
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }
};

// The material stands on top, then one row per entry of `kFields`. The frame is returned without a
// parent and belongs to whoever adds it to a layout.
QWidget *itemBox(const area::monthly_report::DprPurchaseItem &item, const QStringList &head,
                 const LinkOpener &open)
{
    auto *frame = new Box(kDprWhite, kDprCardBorder, 8);
    frame->setObjectName(QStringLiteral("dpr_purchase_item"));
    auto *box = new QVBoxLayout(frame);
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(0);
    box->addWidget(
        kKitText(item.material, monthly_report_type::kItemBoxBoldPx, QFont::Bold, kDprInk));
    box->addSpacing(4);
    constexpr auto kFields = area::monthly_report::DprPurchaseItem::kFields;
    // One index ties three lists together: key `kFields[n]`, value `values[n]` and caption `head[n
    // + 1]`. With a head of four entries, fields 0 to 2 take entries 1 to 3, and from field 3 on
    // the key itself is the caption.
    for (int n = 0; n < int(kFields.size()); ++n) {
        const std::string_view field = kFields[size_t(n)];
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("dpr_purchase_field"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(0);
        // The n-th field (from 1) is labelled by `head`'s entry n + 1; a short head leaves
        // the field's own key.
        const QString caption =
            n + 1 < head.size() ? head[n + 1] : QString::fromLatin1(field.data(), field.size());
        KKitLabel *name =
            kKitText(caption, monthly_report_type::kItemBoxNameNormalPx, QFont::Normal, kDprGrey);
        name->setObjectName(QStringLiteral("dpr_purchase_label"));
        // A fixed width lines the values up in one column across the rows and the boxes.
        name->setFixedWidth(120);
        row->addWidget(name, 0, Qt::AlignTop);
        const QString value = item.values[size_t(n)];
        const area::monthly_report::DprLink supplierLink =
            item.supplierLink.value_or(area::monthly_report::DprLink());
        // A supplier without a link falls to the other branch and is shown as plain text like the
        // other fields.
        if (field == "supplier" && item.supplierLink) {
            KKitLabel *linked = kKitText(value, monthly_report_type::kItemBoxLinkedBoldPx,
                                         QFont::Bold, kDprDefault);
            QFont font = linked->font();
            font.setUnderline(true);
            linked->setFont(font);
            auto *tap = new KTapArea(linked);
            tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            tap->setObjectName(QStringLiteral("dpr_purchase_supplier"));
            // Captures by value: `value` and `supplierLink` are locals of this loop pass, and
            // `open` is a reference to the caller's opener. An empty opener makes the tap do
            // nothing.
            QObject::connect(tap, &QAbstractButton::clicked, tap, [open, supplierLink, value] {
                if (open)
                    open(supplierLink, value);
            });
            row->addWidget(tap, 1);
        } else {
            KKitLabel *shown = kKitText(
                value, 12.5, field == "amount" ? QFont::ExtraBold : QFont::Medium, kDprInk);
            shown->setObjectName(QStringLiteral("dpr_purchase_value"));
            row->addWidget(shown, 1);
        }
        box->addWidget(line);
    }
    return frame;
}

} // namespace

// The returned widget has no parent, so the caller must pass it on to an owner. `open` may be
// empty; the links are still shown then.
QWidget *purchaseView(const area::monthly_report::DprPurchase &purchase, const LinkOpener &open,
                      const QString &closeText)
{
    auto *content = new PurchaseContent;
    content->setObjectName(QStringLiteral("dpr_purchase"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Kept as a local copy because the source button hands it to the opener as the link's label.
    const QString title = purchase.title;

    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(16, 10, 8, 10);
    headRow->setSpacing(8);
    KKitLabel *heading =
        kKitText(title, monthly_report_type::kPurchaseViewHeadingBoldPx, QFont::Bold, kDprInk);
    heading->setObjectName(QStringLiteral("dpr_purchase_title"));
    headRow->addWidget(heading, 1);
    auto *cross = new QToolButton;
    cross->setObjectName(QStringLiteral("dpr_purchase_x"));
    cross->setAutoRaise(true);
    cross->setIcon(KIcons::named(QStringLiteral("close"), kDprInk));
    cross->setIconSize(QSize(20, 20));
    // The button shows only an icon, so its name for assistive tools has to be given.
    cross->setAccessibleName(closeText);
    cross->setCursor(Qt::PointingHandCursor);
    // `content` is the widget to close from and also the context of the connection, so the handler
    // is dropped once the content is destroyed. No value is passed, as there is nothing to answer.
    QObject::connect(cross, &QToolButton::clicked, content,
                     [content] { KOverlayHost::close(content, std::nullopt); });
    headRow->addWidget(cross, 0, Qt::AlignTop);
    column->addWidget(head);
    column->addWidget(purchaseRule(kDprCardBorder));

    auto *body = new Box(kDprWhite, kDprWhite, 0);
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(16, 16, 16, 16);
    list->setSpacing(0);
    list->addWidget(kKitText(purchase.meta, monthly_report_type::kPurchaseViewNormalPx,
                             QFont::Normal, kDprGrey));
    list->addSpacing(8);
    for (const area::monthly_report::DprPurchaseItem &item : purchase.items) {
        list->addWidget(itemBox(item, purchase.head, open));
        list->addSpacing(8);
    }
    list->addWidget(kKitText(purchase.basis, monthly_report_type::kPurchaseViewNormalPx,
                             QFont::Normal, kDprGrey));
    list->addSpacing(8);
    // Each total has its own line above it; a strong one gets a darker line and heavier type. The
    // `strong` property records the flag on both widgets.
    for (const area::monthly_report::DprPurchaseTotal &entry : purchase.totals) {
        const bool strong = entry.strong;
        QWidget *line = purchaseRule(strong ? kDprInk : kDprCardBorder);
        line->setObjectName(QStringLiteral("dpr_purchase_rule"));
        line->setProperty("strong", strong);
        list->addWidget(line);
        auto *total = new QWidget;
        total->setObjectName(QStringLiteral("dpr_purchase_total"));
        total->setProperty("strong", strong);
        auto *totalRow = new QHBoxLayout(total);
        totalRow->setContentsMargins(0, 6, 0, 6);
        totalRow->setSpacing(8);
        totalRow->addWidget(kKitText(entry.label, monthly_report_type::kDprPurchaseTotalPx,
                                     strong ? QFont::ExtraBold : QFont::Medium, kDprInk),
                            1);
        KKitLabel *figure = kKitText(entry.text, monthly_report_type::kDprPurchaseTotalPx,
                                     strong ? QFont::ExtraBold : QFont::DemiBold, kDprInk);
        // The figure stays on one line, while the label holds the stretch and takes the width that
        // is left.
        figure->setWordWrap(false);
        totalRow->addWidget(figure);
        list->addWidget(total);
    }
    // The gap is added together with the note, so an empty note leaves no blank space.
    if (!purchase.unpriced.isEmpty()) {
        KKitLabel *unpriced =
            kKitText(purchase.unpriced, monthly_report_type::kPurchaseViewUnpricedNormalPx,
                     QFont::Normal, kDprGrey);
        unpriced->setObjectName(QStringLiteral("dpr_purchase_unpriced"));
        list->addSpacing(6);
        list->addWidget(unpriced);
    }
    // The body is stretched to the viewport when its content is short; this takes up the surplus,
    // so the rows stay at the top at their own height.
    list->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("dpr_purchase_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the body follow the viewport's width, which is needed because the sideways scroll bar
    // is switched off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    column->addWidget(purchaseRule(kDprCardBorder));
    auto *foot = new QWidget;
    auto *footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(12, 6, 12, 8);
    footRow->setSpacing(8);
    if (purchase.source) {
        auto *opener = new QToolButton;
        opener->setObjectName(QStringLiteral("dpr_purchase_source"));
        opener->setAutoRaise(true);
        opener->setText(purchase.sourceLabel);
        opener->setCursor(Qt::PointingHandCursor);
        QPalette ink = opener->palette();
        ink.setColor(QPalette::ButtonText, kDprDefault);
        opener->setPalette(ink);
        QFont bold = opener->font();
        bold.setBold(true);
        opener->setFont(bold);
        // Copied out of the optional, so the handler does not refer to the `purchase` argument
        // after this function has returned.
        const area::monthly_report::DprLink target = *purchase.source;
        QObject::connect(opener, &QToolButton::clicked, opener, [open, target, title] {
            if (open)
                open(target, title);
        });
        footRow->addWidget(opener);
    }
    // Keeps the close button at the right edge, with or without a source button.
    footRow->addStretch(1);
    auto *close = new KMrButton(closeText, QIcon(), false, false);
    close->setObjectName(QStringLiteral("dpr_purchase_close"));
    close->setMinimumSize(64, 44);
    QObject::connect(close, &QAbstractButton::clicked, content,
                     [content] { KOverlayHost::close(content, std::nullopt); });
    footRow->addWidget(close);
    column->addWidget(foot);
    return content;
}

void showPurchase(QWidget *context, const area::monthly_report::DprPurchase &purchase,
                  LinkOpener open, const QString &closeText)
{
    // Checked before anything is built: with no context or no host the call does nothing, and no
    // content is left without an owner.
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        return;
    KOverlayOptions options;
    options.objectName = QStringLiteral("dpr_purchase_dialog");
    options.maxWidth = kWidest;
    options.sideGap = 12;
    options.edgeGap = 12;
    kDetach(host->showDialog(purchaseView(purchase, open, closeText), options),
            QStringLiteral("showing a purchase"));
}

} // namespace dpr
