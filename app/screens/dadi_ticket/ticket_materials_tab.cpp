/*
 * Shows a ticket's materials as painted rows under filter buttons, opens a dialog for a tapped
 * row, and builds the separate materials section of a case. For the rows, `dadiMaterialItems`
 * turns a material into short texts, `materialHeight` measures them and `paintMaterial` draws
 * them; both go through `itemSize`, `flowItems` and `middleWidth`, and the two must agree or texts
 * run out of their card. The tab shows one fixed selection: a filter click is reported through
 * `onSelect`, and the visible rows do not change by themselves. The dialog and the case section
 * are made of ordinary widgets instead.
 */
#include "screens/dadi_ticket/ticket_materials_tab.h"
#include "core/json_read.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "screens/dadi_ticket/ticket_rows.h"
#include "ui/image/image.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/sections.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor kMatGrey = KRole::kTextMuted;
const QColor kMatInk = KRole::kText;
const QColor kMatSlate = KRole::kTextBody;
const QColor kMatRed = KRole::kFloorDanger;
const QColor kMatViolet = DadiTokens::kFileMark;
const QColor kThumbGround = KRole::kSurfaceMuted;
const QColor kMatRule = KRole::kBorder;

// Row measures in pixels, shared by measuring and painting; a change here reaches both.
constexpr int kRowPad = 12;
constexpr int kThumb = 56;
constexpr int kChevron = 20;
constexpr int kItemGap = 10;
constexpr int kLineGap = 4;

// Plain text is forced because the strings come from data: a "<" in a material's name must show as
// typed and not be read as markup. Wrapping is switched off for the filter buttons, whose label
// and badge stay on one line.
KKitLabel *matPlain(const QString &text, qreal px, QFont::Weight weight, const QColor &colour,
                    QWidget *parent, bool wrap = true)
{
    auto *label = new KKitLabel(text, px, weight, colour, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

// Measuring and painting both take the font from here. A different font in one of them would make
// the measured boxes too small or too large for the painted text.
QFont itemFont(const DadiMaterialItem &item)
{
    if (item.kind == DadiMaterialItem::Kind::Pill)
        return KKitStyle::font(dadi_ticket_type::kItemFontPx, QFont::Bold);
    return KKitStyle::font(dadi_ticket_type::kItemFontPx2,
                           item.kind == DadiMaterialItem::Kind::Late ? QFont::Bold : QFont::Normal);
}

QSize itemSize(const DadiMaterialItem &item)
{
    const QFontMetrics metrics(itemFont(item));
    // A pill adds 10 on each side and 3 above and below: a text 40 wide and 14 high gives a 60 by
    // 20 box. `paintMaterial` cuts pill texts at the box width less 16, here 44, so the 40 fit.
    if (item.kind == DadiMaterialItem::Kind::Pill)
        return {metrics.horizontalAdvance(item.text) + 20, metrics.height() + 6};
    // Two pixels over the rounded advance, so that the painted text is never cut short.
    return {metrics.horizontalAdvance(item.text) + 2, metrics.height() + 2};
}

/// Places items of the given sizes in wrapping lines `width` wide; their rectangles from
/// (0, 0), and the height of all lines.
int flowItems(const QList<QSize> &sizes, int width, QList<QRect> *rects)
{
    // With a width of 200 and sizes 90x20, 100x16 and 60x16, the second item starts at 100 and
    // ends exactly at 200, so it stays. The third would start at 210 and wraps to y = 20 + 4 = 24.
    // The result is 24 + 16 = 40; for no items it is 0.
    int x = 0;
    int y = 0;
    int line = 0;
    for (QSize size : sizes) {
        // An item wider than the line is cut to the line's width. Together with the `x > 0` test
        // this keeps it from wrapping again and again or leaving an empty first line.
        size.setWidth(std::min(size.width(), width));
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += line + kLineGap;
            line = 0;
        }
        // Measuring passes null, since it needs just the height; painting passes a list and gets
        // one rectangle per size, in the same order.
        if (rects)
            rects->append(QRect(QPoint(x, y), size));
        x += size.width() + kItemGap;
        line = std::max(line, size.height());
    }
    return y + line;
}

QList<QSize> itemSizes(const QList<DadiMaterialItem> &items)
{
    QList<QSize> sizes;
    for (const DadiMaterialItem &item : items)
        sizes.append(itemSize(item));
    return sizes;
}

int middleWidth(int width)
{
    // What is left between photo and chevron: both paddings (24), the photo (56), a gap of 12, the
    // chevron (20) and a gap of 8 make 120, so a row of 400 leaves 280. The lower bound of 40
    // keeps very narrow rows from giving a zero or negative width.
    return std::max(40, width - 2 * kRowPad - kThumb - 12 - kChevron - 8);
}

QFont nameFont()
{
    return KKitStyle::font(dadi_ticket_type::kNameFontPx, QFont::Bold);
}

// Font measuring is the costly part and does not depend on the width, so its results go into the
// cache once; a new width just repeats the flow. The cache must be empty whenever the material's
// texts have changed, since a filled one is trusted as it is.
int materialHeight(const DadiTicketMaterial &material, DadiRowList::Cache &cache, int width)
{
    if (cache.empty()) {
        // Layout of the cache: the name's height first, then width and height of each item in
        // turn.
        cache.push_back(QFontMetrics(nameFont()).height());
        for (const QSize &size : itemSizes(dadiMaterialItems(material))) {
            cache.push_back(size.width());
            cache.push_back(size.height());
        }
    }
    QList<QSize> sizes;
    // Reads the pairs back from index 1. A cache of {18, 60, 20, 42, 16} gives a name height of 18
    // and the sizes 60x20 and 42x16.
    for (size_t i = 1; i + 1 < cache.size(); i += 2)
        sizes.append(QSize(cache[i], cache[i + 1]));
    // The 6 is the gap under the name and must match the one in `paintMaterial`. With a name of 18
    // and one line of 20 the middle is 44, less than the photo's 56, so the row is 24 + 56 = 80
    // high. Items 60 high make it 84, and the row 108.
    const int middle = cache[0] + 6 + flowItems(sizes, middleWidth(width), nullptr);
    return 2 * kRowPad + std::max(kThumb, middle);
}

/// A square photo with rounded corners on light grey; the inventory icon for none or a
/// failed load.
void paintThumb(QPainter &painter, const QRect &box, const QString &photo,
                KRecordPictures &pictures)
{
    painter.save();
    QPainterPath shape;
    // Half a pixel inwards, so that the one-pixel border drawn along this path at the end falls on
    // whole pixels and stays inside the box.
    shape.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, kThumbGround);
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QPixmap picture = pictures.tile(photo, false, box.width(), ratio);
    if (!picture.isNull()) {
        // The clip gives the square picture its round corners. It is lifted again before the
        // border is drawn, which would otherwise lose the outer half of its line.
        painter.setClipPath(shape);
        painter.drawPixmap(box, picture);
        painter.setClipping(false);
    } else if (pictures.state(photo, false, box.width(), ratio) !=
               KRecordPictures::State::Loading) {
        // A box of 56 gives an icon of 24. `QRect::center` rounds down for even sizes (27 for a
        // box starting at 0), and the added 1 corrects that: 27 - 12 + 1 = 16, which leaves 16 on
        // both sides.
        const int icon = box.width() * 3 / 7;
        painter.drawPixmap(
            QRect(box.center().x() - icon / 2 + 1, box.center().y() - icon / 2 + 1, icon, icon),
            KIcons::pixmap(QStringLiteral("inventory_2"), icon, KRole::kTextFaint, ratio));
    }
    painter.setPen(QPen(kMatRule, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

// Repeats the arithmetic of `materialHeight` with the same width, so gaps, fonts and item order
// have to be changed in both together.
void paintMaterial(QPainter &painter, const QRect &rect, const DadiTicketMaterial &material,
                   KRecordPictures &pictures)
{
    dadirow::paintCard(painter, rect);
    const QRect inner = rect.adjusted(kRowPad, kRowPad, -kRowPad, -kRowPad);
    paintThumb(painter, QRect(inner.left(), inner.top(), kThumb, kThumb), material.photo, pictures);
    const int left = inner.left() + kThumb + 12;
    const int width = middleWidth(rect.width());
    const QFont name = nameFont();
    const QFontMetrics nameMetrics(name);
    painter.setFont(name);
    painter.setPen(kMatInk);
    // The name keeps to one line and is shortened with an ellipsis, because `materialHeight`
    // reserves a single line for it.
    painter.drawText(QRect(left, inner.top(), width, nameMetrics.height()),
                     Qt::AlignVCenter | Qt::AlignLeft,
                     nameMetrics.elidedText(material.name, Qt::ElideRight, width));
    const QList<DadiMaterialItem> items = dadiMaterialItems(material);
    QList<QRect> rects;
    // The width is the same `middleWidth` as in measuring, so the items break into the same lines
    // the row's height was computed for.
    flowItems(itemSizes(items), width, &rects);
    const QPoint origin(left, inner.top() + nameMetrics.height() + 6);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const DadiMaterialItem &item = items.at(i);
        const QRect box = rects.at(i).translated(origin);
        const QFont font = itemFont(item);
        painter.setFont(font);
        switch (item.kind) {
        case DadiMaterialItem::Kind::Pill: {
            const KToneColors tone = dadiBsTone(item.tone);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tone.bg);
            // A radius of half the height rounds the ends fully, whatever the font's height.
            painter.drawRoundedRect(QRectF(box), box.height() / 2.0, box.height() / 2.0);
            painter.setPen(tone.fg);
            painter.drawText(
                box, Qt::AlignCenter,
                QFontMetrics(font).elidedText(item.text, Qt::ElideRight, box.width() - 16));
            // The pill has drawn its own text centred; `continue` skips the left-aligned drawing
            // after the switch, which serves the other kinds.
            continue;
        }
        case DadiMaterialItem::Kind::Late:
            painter.setPen(kMatRed);
            break;
        case DadiMaterialItem::Kind::Grey:
            painter.setPen(kMatGrey);
            break;
        case DadiMaterialItem::Kind::Text:
            painter.setPen(kMatSlate);
            break;
        }
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(font).elidedText(item.text, Qt::ElideRight, box.width()));
    }
    // `QRect::center` and `QRect::right` name the last pixel inside, hence the added ones. In a
    // row at 0 that is 400 wide, the chevron starts at 399 - 12 - 20 + 1 = 368 and ends 12 before
    // the edge.
    const int chevronY = rect.center().y() - kChevron / 2 + 1;
    painter.drawPixmap(QRect(rect.right() - kRowPad - kChevron + 1, chevronY, kChevron, kChevron),
                       KIcons::pixmap(QStringLiteral("chevron_right"), kChevron, KRole::kTextFaint,
                                      painter.device()->devicePixelRatioF()));
}

/// A filter button: the label and its count on a small grey badge; the selected one blue.
QPushButton *filterButton(const QString &label, const QString &count, bool selected,
                          QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setCheckable(true);
    button->setChecked(selected);
    // The button has no text of its own, as its label is a child widget; without this name a
    // screen reader would find nothing to read.
    button->setAccessibleName(label);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(6);
    KKitLabel *text = matPlain(label, dadi_ticket_type::kFilterButtonTextBoldPx, QFont::Bold,
                               selected ? Qt::white : kMatSlate, button, false);
    text->setObjectName(QStringLiteral("dadi-material-filter-label"));
    // The child labels let the mouse through, so a press on the text or the badge still reaches
    // the button.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text);
    KKitLabel *badge = matPlain(count, dadi_ticket_type::kFilterButtonBadgeBoldPx, QFont::Bold,
                                selected ? KRole::kFloorAccent : kMatGrey, button, false);
    badge->setObjectName(QStringLiteral("dadi-material-filter-count"));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(
        selected
            ? QStringLiteral("background: white; border-radius: 8px; padding: 1px 6px;")
            : QStringLiteral("background: " KCSS_BORDER "; border-radius: 8px; padding: 1px 6px;"));
    row->addWidget(badge);
    // The colours are fixed by `selected` when the button is built and there is no rule for the
    // checked state. Showing another selection therefore takes new buttons.
    button->setStyleSheet(
        selected ? QStringLiteral("QPushButton { background: " KCSS_FLOOR_ACCENT
                                  "; border: 1px solid " KCSS_FLOOR_ACCENT "; "
                                  "border-radius: 18px; min-height: 34px; }")
                 : QStringLiteral(
                       "QPushButton { background: white; border: 1px solid " KCSS_BORDER_STRONG "; "
                       "border-radius: 18px; min-height: 34px; }\n"
                       "QPushButton:hover { background: " KCSS_SURFACE_SUBTLE "; }"));
    // A push button computes its size from its own text and icon and ignores the layout inside it,
    // so the row's width is set as the minimum.
    button->setMinimumWidth(row->sizeHint().width());
    return button;
}

// Both texts wrap, so the box's height depends on its width; `DadiFactsGrid::place` asks for it
// with `heightForWidth`.
QWidget *factBox(const DadiTicketFact &fact, QWidget *parent)
{
    QFrame *box = kFramedBox(QStringLiteral("dadi-material-fact"), KRole::kSurfaceSubtle,
                             KRole::kBorder, KTheme::kRadiusSmall, parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    column->addWidget(
        matPlain(fact.label, dadi_ticket_type::kFactBoxNormalPx, QFont::Normal, kMatGrey, box));
    column->addWidget(
        matPlain(fact.value, dadi_ticket_type::kFactBoxBoldPx, QFont::Bold, kMatInk, box));
    return box;
}

} // namespace

// The key "all" returns the whole list. For other keys a material stays when its own `filters`
// contain the key, so one material can appear under several filters, and a key found in none gives
// an empty list. The order is kept.
QList<DadiTicketMaterial> dadiVisibleMaterials(const QList<DadiTicketMaterial> &materials,
                                               const QString &key)
{
    if (key == QLatin1String("all"))
        return materials;
    QList<DadiTicketMaterial> visible;
    for (const DadiTicketMaterial &material : materials) {
        if (material.filters.contains(key))
            visible.append(material);
    }
    return visible;
}

QString dadiUsageText(const DadiTicketMaterialUse &use, const QString &separator)
{
    QStringList parts;
    // Empty parts are left out before joining, so no separator stands alone: with a person and a
    // time but no process the result is "person · time".
    for (const QString *part : {&use.by, &use.process, &use.at}) {
        if (!part->isEmpty())
            parts << *part;
    }
    return parts.join(separator);
}

// The order here is the order on the card. `materialHeight` and `paintMaterial` call this
// separately, so the result must depend on the material alone.
QList<DadiMaterialItem> dadiMaterialItems(const DadiTicketMaterial &material)
{
    using Kind = DadiMaterialItem::Kind;
    QList<DadiMaterialItem> items;
    // No state, no pill: an empty one would be a bare coloured dot.
    if (!material.stateLabel.isEmpty())
        items.append({Kind::Pill, material.stateLabel, material.stateTone});
    items.append({Kind::Text, material.qtyLabel, {}});
    if (!material.ordered.isEmpty())
        items.append({Kind::Text, material.ordered, {}});
    // The same date text is shown in either case; a late one changes kind and becomes bold and red
    // instead of grey.
    if (!material.eta.isEmpty())
        items.append({material.etaLate ? Kind::Late : Kind::Grey, material.eta, {}});
    if (!material.arrived.isEmpty())
        items.append({Kind::Text, material.arrived, {}});
    if (!material.stockDetail.isEmpty())
        items.append({Kind::Grey, material.stockDetail, {}});
    for (const DadiTicketMaterialUse &use : material.usage)
        items.append({Kind::Text, dadiUsageText(use, QStringLiteral(" · ")), {}});
    return items;
}

DadiMaterialsTab::DadiMaterialsTab(const QList<DadiTicketMaterial> &materials,
                                   const QList<DadiTicketMaterialFilter> &filters,
                                   const QString &selected, const DadiTicketLabels &labels,
                                   DadiS texts, std::function<void(const QString &)> onSelect,
                                   QWidget *parent)
    : QWidget(parent), m_labels(labels), m_texts(std::move(texts))
{
    setObjectName(QStringLiteral("dadi-materials-tab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget;
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(10);
    KKitLabel *title =
        matPlain(m_labels.l("materials_title", m_texts.materials()),
                 dadi_ticket_type::kDadiMaterialsTabTitleBlackPx, QFont::Black, kMatInk, header);
    title->setObjectName(QStringLiteral("dadi-materials-title"));
    headerColumn->addWidget(title);
    if (!filters.isEmpty()) {
        auto *bar = new QWidget(header);
        bar->setObjectName(QStringLiteral("dadi-material-filters"));
        auto *flow = new KFlowLayout(bar, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (qsizetype i = 0; i < filters.size(); ++i) {
            // A reference into the caller's list, but the click handler below captures it by
            // value, so the list need not outlive the constructor.
            const QString &key = filters.at(i).key;
            QPushButton *button =
                filterButton(filters.at(i).label, filters.at(i).count, key == selected, bar);
            button->setObjectName(QStringLiteral("dadi-material-filter-%1").arg(i));
            button->setProperty("filterKey", key);
            connect(button, &QPushButton::clicked, this, [onSelect, key, button] {
                // A click toggles a checkable button, so clicking the selected one would uncheck
                // it; this sets it back. It comes before `onSelect`, and the button is not touched
                // after the callback.
                button->setChecked(true);
                if (onSelect)
                    onSelect(key);
            });
            flow->addWidget(button);
            m_buttons.append(button);
        }
        headerColumn->addWidget(bar);
    }
    QWidget *box = dadiWhiteBox(header, 14, this);
    box->setObjectName(QStringLiteral("dadi-materials-header"));
    column->addWidget(box);
    column->addSpacing(10);

    const QList<DadiTicketMaterial> visible = dadiVisibleMaterials(materials, selected);
    // With nothing to show, the constructor ends after the empty line and builds no row list.
    if (visible.isEmpty()) {
        m_empty = matPlain(m_labels.l("empty_filter", m_texts.empty()),
                           dadi_ticket_type::kDadiMaterialsTabEmptyNormalPx, QFont::Normal,
                           kMatGrey, this);
        m_empty->setObjectName(QStringLiteral("dadi-materials-empty"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setContentsMargins(16, 16, 16, 16);
        column->addWidget(m_empty);
        return;
    }
    // The typed pointer is kept for the tap handler, which needs `row(index)`. The rows hold the
    // filtered list, so an index counts visible materials and must not be used on `materials`.
    auto *rows =
        new DadiRows<DadiTicketMaterial>(visible, {materialHeight, paintMaterial}, 8, this);
    m_rows = rows;
    m_rows->setObjectName(QStringLiteral("dadi-material-rows"));
    QPointer<DadiMaterialsTab> self(this);
    m_rows->setOnTap([self, rows](int index) {
        if (self && self->m_rows)
            self->openDetail(rows->row(index));
    });
    column->addWidget(m_rows);
}

// Opens the detail dialog over the tab; without an overlay host a tap has no effect.
void DadiMaterialsTab::openDetail(const DadiTicketMaterial &material)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        return;
    // The close callback is needed to build the content it has to close, so it shares a pointer
    // that is filled in afterwards. As a `QPointer` it does not keep the dialog alive, and it
    // turns null when the content is destroyed, so a late second click does nothing.
    auto closer = std::make_shared<QPointer<QWidget>>();
    QWidget *content = dadiMaterialDetail(material, m_labels, m_texts, [closer] {
        if (*closer)
            KOverlayHost::close(*closer, std::nullopt);
    });
    *closer = content;
    KOverlayOptions options;
    options.maxWidth = 760;
    options.objectName = QStringLiteral("dadi-material-detail-dialog");
    options.scrimObjectName = QStringLiteral("dadi-material-detail-scrim");
    kDetach(host->showDialog(content, options), QStringLiteral("showing a material"));
}

DadiFactsGrid::DadiFactsGrid(const QList<DadiTicketFact> &facts, QWidget *parent)
    : KPlacingWidget(parent)
{
    setObjectName(QStringLiteral("dadi-material-facts"));
    // The grid's height follows from its width, as boxes wrap and may stand in one or two columns;
    // this tells the surrounding layout to ask for the height at a given width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const DadiTicketFact &fact : facts)
        m_boxes.append(factBox(fact, this));
}

int DadiFactsGrid::boxWidth(int width)
{
    // Two columns share what remains after the gap, and an odd remainder leaves one pixel free at
    // the right. At exactly `kTwoColumns` there are already two.
    return width >= kTwoColumns ? (width - kGap) / 2 : width;
}

// Measures and places in one loop, so the reported height cannot differ from the geometry that is
// set. With `apply` false no box is moved.
int DadiFactsGrid::place(int width, bool apply) const
{
    const int box = boxWidth(width);
    const bool two = width >= kTwoColumns;
    int y = 0;
    for (qsizetype i = 0; i < m_boxes.size(); i += two ? 2 : 1) {
        // Both boxes of a line get the height of the taller one. Heights of 40, 52 and 44 in two
        // columns make lines of 52 and 44; the third box stands alone at the left.
        int line = m_boxes.at(i)->heightForWidth(box);
        if (two && i + 1 < m_boxes.size())
            line = std::max(line, m_boxes.at(i + 1)->heightForWidth(box));
        if (apply) {
            m_boxes.at(i)->setGeometry(0, y, box, line);
            if (two && i + 1 < m_boxes.size())
                m_boxes.at(i + 1)->setGeometry(box + kGap, y, box, line);
        }
        y += line + kGap;
    }
    // Each line adds a gap below itself, so the last one is taken back. Without boxes there is
    // none to take back, and the height is 0.
    return m_boxes.isEmpty() ? 0 : y - kGap;
}

QSize DadiFactsGrid::sizeHint() const
{
    // A hint needs some width to measure with, so 480 stands in while the grid's width is 0.
    const int width = this->width() > 0 ? this->width() : 480;
    return {width, place(width, false)};
}

// The dialog is returned without a parent, so the caller has to hand it on; `openDetail` gives it
// to the overlay host. The title row stays in place while everything below it scrolls.
QWidget *dadiMaterialDetail(const DadiTicketMaterial &material, const DadiTicketLabels &labels,
                            const DadiS &texts, std::function<void()> onClose)
{
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("dadi-material-detail"));
    // The width limit equals `maxWidth` in `openDetail`; change the two together.
    dialog->setMaximumSize(760, 720);
    dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(18, 14, 12, 16);
    outer->setSpacing(10);

    auto *titleRow = new QHBoxLayout;
    KKitLabel *title =
        matPlain(labels.l("material_details", texts.details()),
                 dadi_ticket_type::kDadiMaterialDetailTitleBlackPx, QFont::Black, kMatInk, dialog);
    title->setObjectName(QStringLiteral("dadi-material-detail-title"));
    titleRow->addWidget(title, 1);
    auto *close = new QPushButton(dialog);
    close->setObjectName(QStringLiteral("dadi-material-detail-close"));
    close->setIcon(KIcons::named(QStringLiteral("close"), kMatGrey));
    close->setIconSize(QSize(20, 20));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setFixedSize(36, 36);
    close->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; border: none; border-radius: 18px; }\n"
        "QPushButton:hover, QPushButton:focus { background: " KCSS_SURFACE_MUTED "; }"));
    // Tool tips detect markup on their own, so the text is escaped here. The accessible name is
    // read as plain text and is passed unescaped.
    close->setToolTip(texts.close().toHtmlEscaped());
    close->setAccessibleName(texts.close());
    QObject::connect(close, &QPushButton::clicked, dialog, [onClose] {
        if (onClose)
            onClose();
    });
    titleRow->addWidget(close);
    outer->addLayout(titleRow);

    auto *scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("dadi-material-detail-scroll"));
    // The body follows the viewport's width, and with the horizontal bar off, long texts wrap
    // instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The dialog's surface is white: so are the scrolling body and its viewport.
    QPalette white = scroll->palette();
    white.setColor(QPalette::Window, Qt::white);
    scroll->viewport()->setPalette(white);
    scroll->viewport()->setAutoFillBackground(true);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("dadi-material-detail-body"));
    body->setPalette(white);
    body->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 6, 0);
    column->setSpacing(KTheme::kSpaceM);

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    KImage::Options photo;
    photo.url = material.photo;
    photo.width = 96;
    photo.height = 96;
    photo.radius = 8;
    photo.resize = true;
    photo.background = kThumbGround;
    photo.fallback =
        new KIconView(KIcons::named(QStringLiteral("inventory_2")), 40, KRole::kTextFaint);
    // The photo's request headers come from the `DadiApi` instance. They are skipped when there is
    // none, so the dialog can be built without it, and when the address is blank.
    if (DadiApi::hasInstance() && !photo.url.trimmed().isEmpty())
        photo.headers = DadiApi::instance().imageHeaders(photo.url);
    auto *image = new KImage(photo, body);
    image->setObjectName(QStringLiteral("dadi-material-detail-photo"));
    image->setFixedSize(96, 96);
    top->addWidget(image, 0, Qt::AlignTop);
    auto *facts = new QVBoxLayout;
    facts->setSpacing(6);
    const QString &name = material.name;
    KKitLabel *nameLabel = matPlain(name, dadi_ticket_type::kDadiMaterialDetailNameLabelBoldPx,
                                    QFont::Bold, kMatInk, body);
    nameLabel->setObjectName(QStringLiteral("dadi-material-detail-name"));
    facts->addWidget(nameLabel);
    if (!material.stateLabel.isEmpty())
        facts->addWidget(dadiPill(material.stateLabel, material.stateTone, body), 0, Qt::AlignLeft);
    if (const QString &sku = material.sku; !sku.isEmpty()) {
        KKitLabel *label = matPlain(sku, dadi_ticket_type::kDadiMaterialDetailLabelNormalPx,
                                    QFont::Normal, kMatGrey, body);
        label->setObjectName(QStringLiteral("dadi-material-detail-sku"));
        facts->addWidget(label);
    }
    // The grade is left out when it merely repeats the name: with both "A-1" the text appears
    // once.
    if (const QString &grade = material.spec; !grade.isEmpty() && grade != name) {
        KKitLabel *label = matPlain(grade, dadi_ticket_type::kDadiMaterialDetailLabelNormalPx,
                                    QFont::Normal, kMatSlate, body);
        label->setObjectName(QStringLiteral("dadi-material-detail-grade"));
        facts->addWidget(label);
    }
    facts->addStretch(1);
    top->addLayout(facts, 1);
    column->addLayout(top);

    column->addWidget(new DadiFactsGrid(material.facts, body));

    KKitLabel *heading =
        matPlain(labels.l("usage"), dadi_ticket_type::kDadiMaterialDetailHeadingBlackPx,
                 QFont::Black, kMatInk, body);
    heading->setObjectName(QStringLiteral("dadi-material-detail-usage-title"));
    column->addWidget(heading);
    const QList<DadiTicketMaterialUse> &uses = material.usage;
    if (uses.isEmpty()) {
        KKitLabel *none =
            matPlain(material.usageEmpty, dadi_ticket_type::kDadiMaterialDetailNoneNormalPx,
                     QFont::Normal, kMatGrey, body);
        none->setObjectName(QStringLiteral("dadi-material-detail-usage-empty"));
        column->addWidget(none);
    }
    for (const DadiTicketMaterialUse &use : uses) {
        KKitLabel *line = matPlain(dadiUsageText(use, QStringLiteral("  ·  ")),
                                   dadi_ticket_type::kDadiMaterialDetailLineNormalPx, QFont::Normal,
                                   kMatSlate, body);
        line->setObjectName(QStringLiteral("dadi-material-detail-use"));
        // One text line plus the margins of 8 above and below set below: a font height of 18 gives
        // 34.
        line->setMinimumHeight(QFontMetrics(line->font()).height() + 16);
        line->setContentsMargins(10, 8, 10, 8);
        // The selector names the object, so the border depends on the object name set above.
        line->setStyleSheet(
            QStringLiteral("QLabel#dadi-material-detail-use { border: 1px solid " KCSS_BORDER
                           "; border-radius: 8px; }"));
        column->addWidget(line);
    }
    // The factory note goes first, and the general notes are used when it is empty. If both are
    // set, just the factory note is shown.
    QString note = material.factoryNote;
    if (note.isEmpty())
        note = material.notes;
    if (!note.isEmpty()) {
        KKitLabel *line = matPlain(labels.l("notes") + QStringLiteral(": ") + note,
                                   dadi_ticket_type::kDadiMaterialDetailLineNormalPx, QFont::Normal,
                                   kMatSlate, body);
        line->setObjectName(QStringLiteral("dadi-material-detail-note"));
        column->addWidget(line);
    }
    // Takes up spare height, so a short body stays at the top instead of spreading out.
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    return dialog;
}

// Builds the section once from the case, with labels looked up in the case itself. `wide` is
// decided by the caller and not followed later, so another width class needs a new section.
QWidget *dadiGyoumuMaterials(const DadiGyoumuCase &gyoumuCase, bool wide, QWidget *parent)
{
    auto text = [&gyoumuCase](const char *key) {
        return gyoumuCase.label(QString::fromLatin1(key));
    };
    const QList<DadiGyoumuMaterial> &materials = gyoumuCase.materials;

    auto *host = new QWidget(parent);
    host->setObjectName(QStringLiteral("dadi-case-materials-section"));
    auto *outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 12, 0, 0);
    outer->setSpacing(0);

    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    auto *header = new QHBoxLayout;
    header->setSpacing(KTheme::kSpaceS);
    header->addWidget(new KIconView(KIcons::named(QStringLiteral("view_in_ar"), kMatViolet), 20,
                                    kMatViolet, inner));
    KKitLabel *title =
        matPlain(text("materials"), dadi_ticket_type::kDadiGyoumuMaterialsTitleBlackPx,
                 QFont::Black, kMatInk, inner);
    title->setObjectName(QStringLiteral("dadi-case-materials-title"));
    header->addWidget(title, 1);
    QWidget *count =
        dadiPill(QString::number(materials.size()), QStringLiteral("secondary"), inner);
    count->setObjectName(QStringLiteral("dadi-case-materials-count"));
    header->addWidget(count);
    column->addLayout(header);
    if (const QString hint = text("materials_hint"); !hint.isEmpty())
        column->addWidget(matPlain(hint, dadi_ticket_type::kDadiGyoumuMaterialsHintNormalPx,
                                   QFont::Normal, kMatGrey, inner));
    if (materials.isEmpty()) {
        KKitLabel *none =
            matPlain(text("no_materials"), dadi_ticket_type::kDadiGyoumuMaterialsNoneNormalPx,
                     QFont::Normal, kMatGrey, inner);
        none->setObjectName(QStringLiteral("dadi-case-materials-empty"));
        column->addWidget(none);
    }
    // A label over its value in a fixed width, so that the same column lines up from one material
    // to the next. An empty value shows a dash, which keeps its place in the line.
    auto cell = [&](const QString &label, const QString &value, int width, QWidget *owner) {
        auto *box = new QWidget(owner);
        box->setObjectName(QStringLiteral("dadi-case-material-cell"));
        box->setFixedWidth(width);
        auto *cellColumn = new QVBoxLayout(box);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(2);
        cellColumn->addWidget(matPlain(label, dadi_ticket_type::kDadiGyoumuMaterialsBoldPx,
                                       QFont::Bold, kMatGrey, box));
        KKitLabel *shown =
            matPlain(value.isEmpty() ? QStringLiteral("—") : value,
                     dadi_ticket_type::kDadiGyoumuMaterialsShownBoldPx, QFont::Bold, kMatInk, box);
        shown->setObjectName(QStringLiteral("dadi-case-material-value"));
        cellColumn->addWidget(shown);
        return box;
    };
    for (const DadiGyoumuMaterial &material : materials) {
        auto *line = new QFrame(inner);
        line->setObjectName(QStringLiteral("dadi-case-material"));
        // The selector is limited by object name because labels are frames too: a bare `QFrame`
        // rule would draw the top line over each text in the row.
        line->setStyleSheet(QStringLiteral(
            "QFrame#dadi-case-material { border: none; border-top: 1px solid " KCSS_BORDER "; }"));
        auto *lineColumn = new QVBoxLayout(line);
        lineColumn->setContentsMargins(0, 10, 0, 2);
        lineColumn->setSpacing(KTheme::kSpaceS);
        auto *name = new QWidget(line);
        auto *nameColumn = new QVBoxLayout(name);
        nameColumn->setContentsMargins(0, 0, 0, 0);
        nameColumn->setSpacing(2);
        nameColumn->addWidget(matPlain(material.label,
                                       dadi_ticket_type::kDadiGyoumuMaterialsBoldPx2, QFont::Bold,
                                       kMatInk, name));
        if (!material.surface.isEmpty())
            nameColumn->addWidget(matPlain(material.surface,
                                           dadi_ticket_type::kDadiGyoumuMaterialsNormalPx,
                                           QFont::Normal, kMatGrey, name));
        auto *cells = new QWidget(line);
        auto *flow = new KFlowLayout(cells, 14, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        // In the wide form the name is the first item of the flow and shares a line with the
        // cells: 420 + 90 + 100 + 150 = 760 before gaps, or 980 with notes. Where that does not
        // fit, the flow wraps. In the narrow form the name stands above the cells.
        if (wide) {
            name->setFixedWidth(420);
            flow->addWidget(name);
        } else {
            lineColumn->addWidget(name);
        }
        flow->addWidget(cell(text("mat_qty"), material.qty, 90, cells));
        flow->addWidget(cell(text("mat_weight"), material.weight, 100, cells));
        flow->addWidget(cell(text("mat_drawing"), material.drawing, 150, cells));
        // Notes get a cell only when there are some, unlike the three before, which show a dash.
        // As the last cell, its absence does not shift the others.
        if (!material.notes.isEmpty())
            flow->addWidget(cell(text("mat_notes"), material.notes, 220, cells));
        lineColumn->addWidget(cells);
        column->addWidget(line);
    }
    QWidget *box = dadiWhiteBox(inner, 16, host);
    box->setObjectName(QStringLiteral("dadi-case-materials"));
    outer->addWidget(box);
    return host;
}
