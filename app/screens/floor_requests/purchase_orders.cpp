/*
 * Builds a scrolling column of purchase order cards for one chosen scope, and a detail sheet for
 * the card that is clicked. The list comes from a shared, immutable page, and a scope change
 * throws the built widgets away and builds them again from that page. A click starts a coroutine
 * that fetches the order's detail, checks that the view still lives, and hands the finished
 * content to the overlay host. Receipt labels print through a replaceable function that all views
 * share, with DadiPrint as the default.
 */
#include "screens/floor_requests/purchase_orders.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/floor_requests/floor_requests_style.h"
#include "screens/floor_requests/floor_requests_type.h"
#include "ui/image/image.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/screen.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace purchase_orders {

using area::floor_requests::PurchaseStyle;

// Holds the print override in a function-local static, so it is created on first use and shared by
// all views. It starts as an empty function, which the print button reads as "use the default".
// Returning a reference lets setPrint replace the stored value.
area::floor_requests::PurchaseOrdersView::Print &print()
{
    static area::floor_requests::PurchaseOrdersView::Print chosen;
    return chosen;
}

KKitLabel *label(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                 QWidget *parent, const QString &key = {})
{
    auto *shown = new KKitLabel(text, px, weight, color, parent);
    shown->setWordWrap(true);
    // Without a key the label keeps an empty object name, as the cells of the detail rows and
    // timeline steps do.
    if (!key.isEmpty())
        shown->setObjectName(key);
    return shown;
}

/// The inventory icon on pale blue: an order without photo, or one that does not load.
QWidget *iconTile(QWidget *parent)
{
    auto *tile = new KPaintedBox(PurchaseStyle::kThumbIcon, Qt::transparent, 0, 10, parent);
    tile->setFixedSize(PurchaseStyle::kThumb, PurchaseStyle::kThumb);
    auto *glyph = new QLabel(tile);
    const int side = 24;
    glyph->setPixmap(KIcons::pixmap(QStringLiteral("inventory"), side, PurchaseStyle::kActiveInk,
                                    tile->devicePixelRatioF()));
    // Splits the space left around the glyph equally, so it stays centred if kThumb changes; a 60
    // px tile would put the 24 px glyph at (60 - 24) / 2 = 18.
    glyph->setGeometry((PurchaseStyle::kThumb - side) / 2, (PurchaseStyle::kThumb - side) / 2, side,
                       side);
    return tile;
}

QWidget *thumbnail(const QString &photo, QWidget *parent)
{
    // A photo of nothing but spaces counts as no photo, so no image request is made for it. This
    // tile gets an object name, while the fallback tile for a photo that fails to load does not,
    // which keeps the two cases apart in a lookup.
    if (photo.trimmed().isEmpty()) {
        QWidget *tile = iconTile(parent);
        tile->setObjectName(QStringLiteral("purchase-order-icon"));
        return tile;
    }
    const QString url = DadiApi::absolute(photo);
    KImage::Options options;
    options.url = url;
    options.width = PurchaseStyle::kThumb;
    options.height = PurchaseStyle::kThumb;
    options.fit = KImage::Fit::Cover;
    options.radius = 10;
    options.placeholder =
        new KPaintedBox(PurchaseStyle::kThumbGround, Qt::transparent, 0, 10, nullptr);
    options.fallback = iconTile(nullptr);
    options.background = PurchaseStyle::kThumbGround;
    // Without an API instance the image is still created, just with no request headers. The
    // headers are computed from the absolute URL, so that has to be resolved first.
    if (DadiApi::hasInstance())
        options.headers = DadiApi::instance().imageHeaders(url);
    auto *image = new KImage(options, parent);
    image->setObjectName(QStringLiteral("purchase-order-photo"));
    image->setFixedSize(PurchaseStyle::kThumb, PurchaseStyle::kThumb);
    return image;
}

/// The due pill's tone: danger stays danger; any other tone is slate in the list and amber
/// in the detail.
KToneKind dueTone(QStringView tone, KToneKind otherwise)
{
    return kToneKindOf(tone) == KToneKind::Danger ? KToneKind::Danger : otherwise;
}

} // namespace purchase_orders

namespace area::floor_requests {

// Takes effect for views and sheets that are already open, because the click handler looks the
// function up at the moment of printing. Setting an empty function brings the default back.
void PurchaseOrdersView::setPrint(Print print)
{
    purchase_orders::print() = std::move(print);
}

// The api is kept by reference and has to outlive the view, and page must not be null because
// render() reads it unchecked. The nested column caps the width of the content while the scroll
// area fills the view.
PurchaseOrdersView::PurchaseOrdersView(DadiApi &api, DadiS texts,
                                       std::shared_ptr<const PurchasePage> page, KScreen *screen,
                                       QWidget *parent)
    : QWidget(parent), m_api(api), m_texts(std::move(texts)), m_page(std::move(page))
{
    setObjectName(QStringLiteral("purchase-orders"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = kPageScroll(QStringLiteral("purchase-orders-scroll"));
    auto *content = new QWidget;
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(PurchaseStyle::kPadding, PurchaseStyle::kPadding,
                               PurchaseStyle::kPadding, PurchaseStyle::kPadding);
    auto *column = new QWidget(content);
    column->setMaximumWidth(PurchaseStyle::kMaxWidth);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    centre->addWidget(column, 1);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);
    // A null screen is allowed and leaves the list without pull to refresh.
    if (screen)
        KPullRefresh::onScreen(screen, m_scroll);
    // Has to come last, since render() fills m_column, which is null until the layouts above
    // exist.
    render();
}

// The scope is stored before rendering because render() takes both the selected segment and the
// order list from m_scope. Setting the same scope again still rebuilds the page.
void PurchaseOrdersView::setScope(const QString &scope)
{
    m_scope = scope;
    render();
}

// Rebuilds everything below m_column, including the scope control itself. When the user picks a
// segment, this runs inside the changed signal of a control that belongs to the page being
// cleared.
void PurchaseOrdersView::render()
{
    kClearLayout(m_column);
    QWidget *column = m_column->parentWidget();
    auto *page = new QWidget(column);
    auto *lines = new QVBoxLayout(page);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);

    // The count is formatted on its own and then appended, so a percent sign in a translated text
    // is left alone. With three own orders the first segment reads as its text followed by " (3)";
    // the rejected scope carries no count.
    const QList<KSegmented::Segment> segments = {
        {QStringLiteral("mine"), m_texts.mine() + QStringLiteral(" (%1)").arg(m_page->mine.size())},
        {QStringLiteral("team"), m_texts.team() + QStringLiteral(" (%1)").arg(m_page->team.size())},
        {QStringLiteral("rejected"), m_texts.rejected()},
    };
    auto *scopes = new KSegmented(segments, m_scope, page);
    scopes->setObjectName(QStringLiteral("purchase-orders-scope"));
    connect(scopes, &KSegmented::changed, this, [this](const QString &value) { setScope(value); });
    lines->addWidget(scopes);
    lines->addSpacing(12);

    const QList<PurchaseOrder> &orders = m_page->orders(m_scope);
    if (orders.isEmpty()) {
        KKitLabel *empty = purchase_orders::label(
            m_texts.empty(), floor_requests_type::kPurchaseOrdersViewEmptyNormalPx, QFont::Normal,
            PurchaseStyle::kMuted, page, QStringLiteral("purchase-orders-empty"));
        empty->setAlignment(Qt::AlignCenter);
        lines->addSpacing(40);
        lines->addWidget(empty);
    }
    for (const PurchaseOrder &order : orders)
        lines->addWidget(card(order, page));
    // Takes up the spare height, so a short list stays at the top instead of spreading its cards.
    lines->addStretch(1);
    m_column->addWidget(page);
    // A child added to a parent that is already visible stays hidden until it is shown, so this
    // makes the rebuilt page appear at once after a scope change.
    page->show();
}

// Lays out photo, texts and amount in a row and wraps them in a clickable panel. Object names and
// the orderId property let a card and its parts be found in the widget tree.
QWidget *PurchaseOrdersView::card(const PurchaseOrder &order, QWidget *parent)
{
    auto *inside = new QWidget;
    auto *row = new QHBoxLayout(inside);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(purchase_orders::thumbnail(order.photo, inside), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    KKitLabel *name = purchase_orders::label(
        order.name, floor_requests_type::kPurchaseOrdersViewNameBoldPx, QFont::Bold,
        PurchaseStyle::kText, inside, QStringLiteral("purchase-order-name"));
    // Limits the name to two lines plus 4 px of slack; a line spacing of 18 gives 2 * 18 + 4 = 40
    // px. Text wrapped beyond that does not enlarge the card.
    name->setMaximumHeight(2 * name->fontMetrics().lineSpacing() + 4);
    texts->addWidget(name);
    QStringList facts;
    // The requester is left out under "mine", where it would repeat the same person on each card;
    // the other scopes show it.
    const QString requester = m_scope == QLatin1String("mine") ? QString() : order.requester;
    // Empty facts are dropped before joining so that no separator is left dangling: "2 pcs", no
    // supplier, no requester and "Monday" give "2 pcs · Monday".
    for (const QString &fact : {order.qtyLabel, order.supplier, requester, order.createdLabel}) {
        if (!fact.isEmpty())
            facts.append(fact);
    }
    texts->addWidget(purchase_orders::label(
        facts.join(QStringLiteral(" · ")), floor_requests_type::kPurchaseOrdersViewNormalPx,
        QFont::Normal, PurchaseStyle::kMuted, inside, QStringLiteral("purchase-order-facts")));
    auto *pills = new QWidget(inside);
    auto *flow = new KFlowLayout(pills, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    auto *status = dadiStatusPill(order.sectionLabel, purchaseSectionTone(order.section), pills);
    status->setObjectName(QStringLiteral("purchase-order-status"));
    flow->addWidget(status);
    if (order.urgent) {
        auto *urgent = dadiStatusPill(m_texts.urgent(), KToneKind::Danger, pills);
        urgent->setObjectName(QStringLiteral("purchase-order-urgent"));
        flow->addWidget(urgent);
    }
    if (!order.dueText.isEmpty()) {
        auto *due =
            dadiStatusPill(QStringLiteral("⏱ ") + order.dueText,
                           purchase_orders::dueTone(order.dueTone, KToneKind::Neutral), pills);
        due->setObjectName(QStringLiteral("purchase-order-due"));
        flow->addWidget(due);
    }
    texts->addWidget(pills);
    row->addLayout(texts, 1);
    if (!order.amountLabel.isEmpty())
        row->addWidget(purchase_orders::label(order.amountLabel,
                                              floor_requests_type::kPurchaseOrdersViewBoldPx,
                                              QFont::Bold, PurchaseStyle::kText, inside,
                                              QStringLiteral("purchase-order-amount")),
                       0, Qt::AlignTop);
    // The handler captures its own copy of the order, so a click does not depend on the reference
    // passed to this method. The click cannot wait for a coroutine, hence kDetach, with a text
    // that names the work.
    auto *panel = new DadiPanel(
        inside, QMargins(12, 12, 12, 12),
        [this, order] { kDetach(showDetail(order), QStringLiteral("opening a purchase order")); },
        std::nullopt, parent);
    panel->setObjectName(QStringLiteral("purchase-order-card"));
    panel->setProperty("orderId", order.id);
    return panel;
}

// The order is taken by value because the coroutine outlives the call: a reference could dangle
// once the request suspends, while a by-value parameter lives in the coroutine frame.
QCoro::Task<void> PurchaseOrdersView::showDetail(PurchaseOrder order)
{
    QPointer<PurchaseOrdersView> guard(this);
    const DadiPairs query = {{QStringLiteral("action"), QStringLiteral("epr_order_detail")},
                             {QStringLiteral("id"), order.id}};
    QCoro::Task<kjson::Object> asking = m_api.getJson(QString::fromLatin1(kPurchasePath), query);
    // kAttempt turns a failed request into an outcome that can be tested, so an error ends here
    // quietly instead of leaving through the detached task.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    // The guard is tested first, since the view may have been destroyed during the request and
    // nothing of it may be touched then. The outcome is tested before its value is read.
    if (!guard || !answer || !kjson::isTrue(answer.value(), "ok"))
        co_return;
    const PurchaseOrderDetail detail = PurchaseOrderDetail::fromJson(answer.value(), order.id);
    KOverlayHost *host = KOverlayHost::of(this);
    // Checked before the sheet is built, because detailSheet() returns a widget without a parent
    // that nobody would take over on an early return.
    if (!host)
        co_return;
    QWidget *content = detailSheet(detail);
    KOverlayOptions options;
    options.dragHandle = true;
    options.heightFactor = PurchaseStyle::kSheetHeight;
    options.maxHeightFactor = 1.0;
    options.objectName = QStringLiteral("purchase-order-sheet");
    // A QCoro task starts running when it is created, so the sheet has been requested before
    // detailShown is emitted. Awaiting it first would delay the signal until the sheet had closed.
    QCoro::Task<std::optional<QVariant>> showing = host->showSheet(content, options);
    emit detailShown(content);
    // No member is used after this await, so the view may go away while the sheet is open without
    // another guard check.
    co_await std::move(showing);
}

// Builds the content from the detail and the page's texts without showing anything. The returned
// scroll area has no parent, so the caller must hand it to an owner.
QWidget *PurchaseOrdersView::detailSheet(const PurchaseOrderDetail &detail)
{
    auto *scroll = kPageScroll(QStringLiteral("purchase-order-detail-scroll"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("purchase-order-detail"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(8);
    column->addWidget(purchase_orders::label(
        detail.partName, floor_requests_type::kDetailSheetBoldPx, QFont::Bold, PurchaseStyle::kText,
        content, QStringLiteral("purchase-detail-name")));
    if (!detail.ref.isEmpty())
        column->addWidget(purchase_orders::label(
            detail.ref, floor_requests_type::kDetailSheetNormalPx, QFont::Normal,
            PurchaseStyle::kMuted, content, QStringLiteral("purchase-detail-ref")));
    auto *pills = new QWidget(content);
    auto *flow = new KFlowLayout(pills, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    // The text key is put together from the section, so a section "open" looks up
    // "epr_section_open". Cards use the ready-made sectionLabel of the order instead.
    auto *status = dadiStatusPill(m_page->tKey(QStringLiteral("epr_section_") + detail.section),
                                  purchaseSectionTone(detail.section), pills);
    status->setObjectName(QStringLiteral("purchase-detail-status"));
    flow->addWidget(status);
    if (!detail.dueText.isEmpty()) {
        auto *due =
            dadiStatusPill(QStringLiteral("⏱ ") + detail.dueText,
                           purchase_orders::dueTone(detail.dueTone, KToneKind::Warning), pills);
        due->setObjectName(QStringLiteral("purchase-detail-due"));
        flow->addWidget(due);
    }
    column->addWidget(pills);

    // Adds one line of name and value, or nothing when the value is empty, so callers can pass
    // fields unchecked. It captures locals by reference and must not be kept beyond this method.
    const auto row = [&](const QString &key, const QString &value) {
        if (value.isEmpty())
            return;
        auto *line = new QWidget(content);
        line->setObjectName(QStringLiteral("purchase-detail-row"));
        auto *cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, 2, 0, 2);
        KKitLabel *name = purchase_orders::label(key, floor_requests_type::kDetailSheetNameNormalPx,
                                                 QFont::Normal, PurchaseStyle::kMuted, line);
        // A fixed width for the names makes the values of all rows start at the same column.
        name->setFixedWidth(PurchaseStyle::kDetailLabelWidth);
        cells->addWidget(name, 0, Qt::AlignTop);
        cells->addWidget(purchase_orders::label(value, floor_requests_type::kDetailSheetBoldPx2,
                                                QFont::Bold, PurchaseStyle::kText, line),
                         1);
        column->addWidget(line);
    };
    row(m_page->t("epr_quantity"), detail.quantityLabel);
    row(m_page->t("epr_supplier"), detail.supplier);
    row(m_page->t("epr_col_value"), detail.amountLabel);
    row(m_texts.requesterScanned(), detail.requester);
    row(m_page->t("epr_department"), detail.department);
    row(m_page->t("prr_destination"), detail.routingKindLabel);
    row(m_page->t("prr_location"), detail.routingLocation);
    // routingLabel stands in only when both the kind and the location are missing. With a location
    // alone, the location row appears and no destination row does.
    if (detail.routingKindLabel.isEmpty() && detail.routingLocation.isEmpty())
        row(m_page->t("prr_destination"), detail.routingLabel);
    row(m_page->t("prr_case"), detail.ticketLabel);
    row(m_page->t("epr_note"), detail.notes);

    if (detail.printable()) {
        // A text that is empty or equal to its own key counts as untranslated, and the button then
        // falls back to "Print".
        const QString printText = m_page->t("prr_print_label");
        auto *print =
            new QPushButton(KIcons::named(QStringLiteral("print"), Qt::white),
                            printText.isEmpty() || printText == QLatin1String("prr_print_label")
                                ? QStringLiteral("Print")
                                : printText,
                            content);
        print->setObjectName(QStringLiteral("purchase-detail-print"));
        print->setMinimumHeight(40);
        // The button sits in the sheet but the view is the connection's context, so a click after
        // the view is gone does nothing. Id and title are copied because detail is only a
        // reference to the caller's object.
        connect(print, &QPushButton::clicked, this,
                [this, id = detail.partId, title = detail.partName] {
                    QHash<QString, QString> fields;
                    fields.insert(QStringLiteral("part_ids"), id);
                    const Print &chosen = purchase_orders::print();
                    if (chosen)
                        kDetach(chosen(this, fields, title),
                                QStringLiteral("printing receipt labels"));
                    else
                        kDetach(DadiPrint::receiptLabelFields(this, fields, title),
                                QStringLiteral("printing receipt labels"));
                });
        column->addWidget(print);
    }

    // Steps appear in the order of the answer. An expected step gets the clock icon in the waiting
    // colour, any other the check mark; the property exposes the same flag on the line.
    for (const PurchaseTimelineStep &step : detail.timeline) {
        auto *line = new QWidget(content);
        line->setObjectName(QStringLiteral("purchase-detail-step"));
        line->setProperty("expected", step.expected);
        auto *cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, 4, 0, 4);
        cells->setSpacing(10);
        auto *glyph = new QLabel(line);
        glyph->setPixmap(KIcons::pixmap(
            step.expected ? QStringLiteral("schedule") : QStringLiteral("check_circle"), 18,
            step.expected ? PurchaseStyle::kTimelineWaiting : PurchaseStyle::kOk,
            line->devicePixelRatioF()));
        cells->addWidget(glyph, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(purchase_orders::label(m_page->tKey(QStringLiteral("epr_tl_") + step.key),
                                                floor_requests_type::kDetailSheetDemiBoldPx,
                                                QFont::DemiBold, PurchaseStyle::kText, line));
        QStringList when;
        // Time and person are each optional: "Monday" without a person gives just "Monday". With
        // neither, the label is still added, but empty.
        for (const QString &part : {step.atLabel, step.by}) {
            if (!part.isEmpty())
                when.append(part);
        }
        texts->addWidget(purchase_orders::label(when.join(QStringLiteral(" · ")),
                                                floor_requests_type::kDetailSheetNormalPx2,
                                                QFont::Normal, PurchaseStyle::kMuted, line));
        cells->addLayout(texts, 1);
        column->addWidget(line);
    }
    column->addStretch(1);
    // The content gets its layout before it goes into the scroll area, as QScrollArea requires for
    // it to become visible; the scroll area then owns it.
    scroll->setWidget(content);
    return scroll;
}

} // namespace area::floor_requests
