/*
 * Turns purchase records into cards and shows them in a scrolling list together with section heads
 * and gaps. A record is first reduced to the texts, chips and colours of a card, and the model
 * keeps these cards beside a list of entries that refer to them by index. One layout function
 * serves row height, painting and the hit test of the order button, so the three agree as long as
 * they get the same card and width. The view passes widths to the model's height cache, tracks
 * which row's button is under the pointer, and reports presses and clicks as purchase indexes, not
 * rows.
 */
#include "screens/purchasing/purchase_cards.h"

#include "core/media.h"
#include "l10n/s.h"
#include "screens/purchasing/purchasing_palette.h"
#include "screens/purchasing/purchasing_type.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/viewer_sources.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace purchase_cards {

constexpr int kPad = 12;
constexpr int kColumnGap = 12;
constexpr int kLineGap = 4;
constexpr int kFlowGap = 6;
constexpr int kButtonHeight = 26;
constexpr int kRadius = 12;
constexpr int kAccentWidth = 4;

QFont refFont()
{
    return KKitStyle::font(purchasing_type::kRefFontPx, QFont::Bold);
}
QFont nameFont()
{
    return KKitStyle::font(purchasing_type::kNameFontPx, QFont::Bold);
}
QFont caseFont()
{
    return KKitStyle::font(purchasing_type::kCaseFontPx, QFont::Normal);
}
QFont totalFont()
{
    return KKitStyle::font(purchasing_type::kTotalFontPx, QFont::Bold);
}
QFont smallFont()
{
    return KKitStyle::font(purchasing_type::kSmallFontPx, QFont::Normal);
}
QFont buttonFont()
{
    return KKitStyle::font(purchasing_type::kButtonFontPx, QFont::DemiBold);
}

// Sums left padding 10, icon 14, gap 4, the caption and right padding 10, so a caption 40 px wide
// gives 78. Zero means the card has no button, which lets the caller take a maximum without a
// special case.
int buttonWidth(const PurchaseCard &card)
{
    if (card.sentOrderPart <= 0)
        return 0;
    return 10 + 14 + 4 + QFontMetrics(buttonFont()).horizontalAdvance(card.sentOrderCaption) + 10;
}

// The column is as wide as its widest text or button, at least 48 and one spare pixel, but capped
// at 34% of the row so that the middle column keeps its room. In a row of 400 the cap is 136: a
// wanted 90 gives 91, a wanted 180 gives 136. The cap itself never falls below 60.
int rightWidth(const PurchaseCard &card, int width)
{
    const int wanted = std::max({QFontMetrics(totalFont()).horizontalAdvance(card.total),
                                 QFontMetrics(smallFont()).horizontalAdvance(card.itemsLine),
                                 buttonWidth(card), 48});
    return std::min(wanted + 1, std::max(60, width * 34 / 100));
}

/// The first line: the reference followed by the flag chips.
QList<QSize> firstLineSizes(const PurchaseCard &card, int width)
{
    // The order matters to painting: the reference is entry 0 and flag i is entry i + 1. The spare
    // pixel on the reference keeps text that just fits from being elided.
    QList<QSize> sizes;
    const QFontMetrics fm(refFont());
    sizes.append(QSize(std::min(width, fm.horizontalAdvance(card.ref) + 1), 20));
    for (const KMetaChipData &chip : card.flags)
        sizes.append(KMetaChipPaint::size(chip, width));
    return sizes;
}

// Holds one size for each meta chip, in the card's order, so painting can pair place i with chip
// i.
QList<QSize> metaSizes(const PurchaseCard &card, int width)
{
    QList<QSize> sizes;
    for (const KMetaChipData &chip : card.meta)
        sizes.append(KMetaChipPaint::size(chip, width));
    return sizes;
}

// The rectangles are in the coordinates of the row that was passed in, while firstLine and
// metaHeight are plain heights. A metaHeight of 0 means there is no meta block, and then neither
// its gap nor its chips take space.
struct Layout {
    QRect thumb;
    QRect middle;
    QRect right;
    int firstLine = 0;
    QStringList nameLines;
    int metaHeight = 0;
    int height = 0;
};

// Measures the card without painting it. Each gap added here is stepped over again in paintCard
// and sentOrderRect, so a change to one of them must be made in all, or the text drifts from the
// height reserved for it.
Layout layOut(const PurchaseCard &card, const QRect &r)
{
    Layout out;
    const int width = r.width();
    const int rw = rightWidth(card, width);
    const int mx = kPad + PurchaseCardPaint::kThumb + kColumnGap;
    // The middle column gets what the thumbnail, the right column, two column gaps and the padding
    // leave over. The floor of 40 keeps the width positive for eliding and chip flow when the row
    // is very narrow.
    const int mw = std::max(40, width - mx - kColumnGap - rw - kPad);
    out.thumb = QRect(r.left() + kPad, r.top() + kPad, PurchaseCardPaint::kThumb,
                      PurchaseCardPaint::kThumb);
    // No list of places is passed because just the height is wanted here; paintCard repeats the
    // flow with the same sizes and width to get the places.
    out.firstLine = kFlowSizes(firstLineSizes(card, mw), mw, kFlowGap, nullptr);
    // A name takes at most two lines, and the height counts the lines it really has, so a short
    // name makes a lower card.
    out.nameLines = KRecordRowPaint::elidedLines(card.name, nameFont(), mw, 2);
    int middle = out.firstLine + kLineGap +
                 int(out.nameLines.size()) * QFontMetrics(nameFont()).lineSpacing();
    if (!card.caseLine.isEmpty())
        middle += kLineGap + QFontMetrics(caseFont()).lineSpacing();
    out.metaHeight = kFlowSizes(metaSizes(card, mw), mw, kFlowGap, nullptr);
    if (out.metaHeight > 0)
        middle += kLineGap + 2 + out.metaHeight;
    int right =
        QFontMetrics(totalFont()).lineSpacing() + 2 + QFontMetrics(smallFont()).lineSpacing();
    if (card.sentOrderPart > 0)
        right += 6 + kButtonHeight;
    // The tallest of thumbnail, middle and right column sets the height. All three start at the
    // top padding, so shorter ones leave their spare room below.
    const int content = std::max({PurchaseCardPaint::kThumb, middle, right});
    out.middle = QRect(r.left() + mx, r.top() + kPad, mw, content);
    // QRect::right() is left + width - 1, hence the + 1. With a row from 0 to 399 and a column of
    // 100 the left edge is 288, which leaves exactly 12 px of padding on the right.
    out.right = QRect(r.right() + 1 - kPad - rw, r.top() + kPad, rw, content);
    out.height = content + 2 * kPad;
    return out;
}

} // namespace purchase_cards

// ---- PurchaseCard

QColor PurchaseCard::accentOf(const purchasing::PurchaseRecord &purchase)
{
    // The order of the tests is the precedence: being overdue beats a missing price, and both beat
    // the stage. An overdue purchase in transit therefore gets the overdue colour, and a stage not
    // listed below falls through to the common one.
    if (purchase.overdue)
        return pupal::kOverdue;
    if (purchase.priceMissing)
        return pupal::kPriceMissing;
    const QString &stage = purchase.stage;
    if (stage == u"pending_approval")
        return pupal::kPendingApproval;
    if (stage == u"in_transit")
        return pupal::kInTransit;
    if (stage == u"received")
        return pupal::kReceived;
    return pupal::kOtherStage;
}

// Does all wording and choice of icons once, so that painting and measuring merely read the
// finished card.
PurchaseCard PurchaseCard::from(const purchasing::PurchaseRecord &purchase,
                                const QHash<QString, QString> &labels)
{
    PurchaseCard card;
    card.ref = purchase.ref;
    card.accent = accentOf(purchase);
    card.photo = purchasing::firstPhoto(purchase);
    if (purchase.overdue)
        card.flags.append({purchasing::overdueText(purchase, labels),
                           KIcons::named(KIcons::kWarning, pupal::kOverdue), pupal::kOverdue});
    if (purchase.asap)
        card.flags.append({S::t(QStringLiteral("purchases_asap")),
                           KIcons::named(QStringLiteral("bolt"), pupal::kPriceMissing),
                           pupal::kPriceMissing});
    const QString &stageLabel = purchase.stageLabel;
    // This chip shows the stage's own label in the missing-price colour. Without a label there
    // would be just an icon, so the chip is left out.
    if (purchase.priceMissing && !stageLabel.isEmpty())
        card.flags.append({stageLabel, KIcons::named(KIcons::kWarning, pupal::kPriceMissing),
                           pupal::kPriceMissing});
    card.name = purchasing::nameLine(purchase);
    // The title decides whether there is a case line; a code alone gives none. Trimming removes
    // the leading blank that an empty code would leave.
    if (!purchase.ticketTitle.isEmpty())
        card.caseLine = (purchase.ticketCode + QLatin1Char(' ') + purchase.ticketTitle).trimmed();
    // Skips blank texts, so callers can pass optional fields unchecked. Without a colour the icon
    // is muted and the chip receives no colour of its own.
    const auto meta = [&card](const QString &text, const char *icon,
                              std::optional<QColor> color = std::nullopt) {
        if (!text.trimmed().isEmpty())
            card.meta.append({text,
                              KIcons::named(QLatin1String(icon), color.value_or(KRole::kTextMuted)),
                              color});
    };
    meta(purchase.requester, "person");
    meta(purchase.supplier, "storefront");
    const QString &arrival = purchase.arrival;
    // The test is needed here although blank texts are skipped below: the label put in front would
    // make the text non-blank even without an arrival.
    if (!arrival.isEmpty())
        meta(labels.value(QStringLiteral("arrival")) + QLatin1Char(' ') + arrival,
             "local_shipping");
    if (purchase.stage == u"pending_approval")
        meta(purchase.nextApproval, "approval", pupal::kNextApproval);
    const QString &total = purchase.total;
    card.total = total.isEmpty() ? QStringLiteral("—") : total;
    // The labels may give the singular apart ("item"); a count of one takes it when they do.
    const QString &itemsCount = purchase.itemsCount;
    // The count is text, so it is compared as text after trimming. A count of "1" without an
    // "item" label leaves the word empty and falls back to "items" below.
    QString itemsWord =
        itemsCount.trimmed() == u"1" ? labels.value(QStringLiteral("item")) : QString();
    if (itemsWord.isEmpty())
        itemsWord = labels.value(QStringLiteral("items"));
    card.itemsLine = itemsCount + QLatin1Char(' ') + itemsWord;
    const qint64 part = purchase.sentOrderPart;
    // A positive part is what gives the card its button; height, button width and hit test all
    // check it again.
    if (part > 0) {
        card.sentOrderPart = part;
        const QString caption = labels.value(QStringLiteral("sent_order"));
        card.sentOrderCaption = caption.isEmpty() ? QStringLiteral("注文書") : caption;
    }
    return card;
}

// ---- PurchaseCardPaint

int PurchaseCardPaint::cardHeight(const PurchaseCard &card, int width)
{
    // The layout's height does not depend on the rectangle's position or height, so a rectangle of
    // height 0 at the origin is enough to measure.
    return purchase_cards::layOut(card, QRect(0, 0, width, 0)).height;
}

// The head grows with its font but stays at least 40 high, which leaves room for the count pill of
// 22 and the icon of 18.
int PurchaseCardPaint::headHeight()
{
    return std::max(
        40,
        QFontMetrics(KKitStyle::font(purchasing_type::kHeadHeightPx, QFont::Bold)).height() + 20);
}

// Finds the button under the total and the items line, flush with the column's right edge. With
// line spacings of 20 and 15 it starts 12 + 20 + 2 + 15 + 6 = 55 px below the row's top, inside
// the height layOut reserved. Without a button the result is an empty rectangle, which contains no
// point.
QRect PurchaseCardPaint::sentOrderRect(const QRect &r, const PurchaseCard &card)
{
    if (card.sentOrderPart <= 0)
        return {};
    const purchase_cards::Layout layout = purchase_cards::layOut(card, r);
    const int w = std::min(layout.right.width(), purchase_cards::buttonWidth(card));
    const int y = layout.right.top() + QFontMetrics(purchase_cards::totalFont()).lineSpacing() + 2 +
                  QFontMetrics(purchase_cards::smallFont()).lineSpacing() + 6;
    return QRect(layout.right.right() + 1 - w, y, w, purchase_cards::kButtonHeight);
}

void PurchaseCardPaint::paintEmptyTile(QPainter &p, const QRect &r, bool failed)
{
    // The icon takes half the tile. For an even width center() lies on the left of the two middle
    // pixels, so 1 is added: a 56 px tile gets an icon from 14 to 41, with 14 px free on both
    // sides.
    const int side = r.width() / 2;
    KIcons::named(failed ? QStringLiteral("broken_image") : QStringLiteral("inventory_2"),
                  pupal::kTile.fg)
        .paint(&p, QRect(r.center().x() - side / 2 + 1, r.center().y() - side / 2 + 1, side, side));
}

void PurchaseCardPaint::paintCard(QPainter &p, const QRect &r, const PurchaseCard &card,
                                  const QPixmap &picture, bool failed, bool hovered,
                                  bool buttonHovered)
{
    using namespace purchase_cards;
    // Must get the same card and row width as the height measurement did, or the contents no
    // longer fit the row. The painter's font, pen and brush are left changed; the delegate saves
    // and restores them.
    const Layout layout = layOut(card, r);
    kPaintStripedCard(p, r, kRadius, KRole::kBorder,
                      hovered ? KRole::kSurfaceSubtle : KRole::kSurface, card.accent, kAccentWidth);

    // Thumbnail.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(layout.thumb), KTheme::kRadiusSmall, KTheme::kRadiusSmall);
    p.fillPath(tile, pupal::kTile.bg);
    // A picture that is neither there nor failed leaves the plain tile colour, so the broken-image
    // icon appears for real failures and the other icon for cards without a photo.
    if (!picture.isNull())
        p.drawPixmap(layout.thumb, picture);
    else if (card.photo.isEmpty() || failed)
        paintEmptyTile(p, layout.thumb, failed);

    // Middle column.
    const QRect m = layout.middle;
    QList<QRect> places;
    // The same flow as in layOut, now asking for the places. They are relative to the column, so
    // each is moved to its top left corner before painting.
    kFlowSizes(firstLineSizes(card, m.width()), m.width(), kFlowGap, &places);
    p.setFont(refFont());
    p.setPen(pupal::kRef);
    const QRect refRect = places.value(0).translated(m.topLeft());
    p.drawText(refRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(refFont()).elidedText(card.ref, Qt::ElideRight, refRect.width()));
    for (int i = 0; i < card.flags.size(); ++i)
        KMetaChipPaint::paint(p, places.value(i + 1).translated(m.topLeft()), card.flags.at(i));
    int y = m.top() + layout.firstLine + kLineGap;
    p.setFont(nameFont());
    p.setPen(KRole::kText);
    const int nameLh = QFontMetrics(nameFont()).lineSpacing();
    for (const QString &line : layout.nameLines) {
        p.drawText(QRect(m.left(), y, m.width(), nameLh), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += nameLh;
    }
    if (!card.caseLine.isEmpty()) {
        y += kLineGap;
        p.setFont(caseFont());
        p.setPen(KRole::kTextMuted);
        const QFontMetrics fm(caseFont());
        p.drawText(QRect(m.left(), y, m.width(), fm.lineSpacing()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(card.caseLine, Qt::ElideRight, m.width()));
        y += fm.lineSpacing();
    }
    if (layout.metaHeight > 0) {
        // These steps mirror the extra 2 px that layOut adds above the meta chips.
        y += kLineGap + 2;
        QList<QRect> metaPlaces;
        kFlowSizes(metaSizes(card, m.width()), m.width(), kFlowGap, &metaPlaces);
        for (int i = 0; i < card.meta.size(); ++i)
            KMetaChipPaint::paint(p, metaPlaces.value(i).translated(m.left(), y), card.meta.at(i));
    }

    // Right column.
    const QRect rc = layout.right;
    p.setFont(totalFont());
    p.setPen(KRole::kText);
    const QFontMetrics tm(totalFont());
    // The total is cut on the left, so its last digits stay readable when the column is too
    // narrow; the items line below is cut on the right.
    p.drawText(QRect(rc.left(), rc.top(), rc.width(), tm.lineSpacing()),
               Qt::AlignRight | Qt::AlignVCenter,
               tm.elidedText(card.total, Qt::ElideLeft, rc.width()));
    const QFontMetrics sm(smallFont());
    p.setFont(smallFont());
    p.setPen(KRole::kTextMuted);
    p.drawText(QRect(rc.left(), rc.top() + tm.lineSpacing() + 2, rc.width(), sm.lineSpacing()),
               Qt::AlignRight | Qt::AlignVCenter,
               sm.elidedText(card.itemsLine, Qt::ElideRight, rc.width()));
    const QRect button = sentOrderRect(r, card);
    if (!button.isEmpty()) {
        p.setPen(QPen(KRole::kAccent, 1));
        p.setBrush(buttonHovered ? KRole::kAccentSoft : KRole::kSurface);
        // Moving the edges in by half a pixel centres the 1 px outline on whole pixels and keeps
        // it inside the rectangle.
        p.drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        KIcons::named(QStringLiteral("picture_as_pdf"), KRole::kAccent)
            .paint(&p, QRect(button.left() + 10, button.center().y() - 6, 14, 14));
        p.setFont(buttonFont());
        p.setPen(KRole::kAccent);
        // The text starts after padding, icon and gap, and stops 8 px before the edge although
        // buttonWidth counts 10. The 2 px to spare keep a caption that was measured to fit from
        // being elided.
        const QRect text = button.adjusted(10 + 14 + 4, 0, -8, 0);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(buttonFont())
                       .elidedText(card.sentOrderCaption, Qt::ElideRight, text.width()));
    }
}

void PurchaseCardPaint::paintHead(QPainter &p, const QRect &r,
                                  const purchasing::PurchaseSection &section, bool missing)
{
    const QColor colour = missing ? pupal::kPriceMissing : pupal::kSectionPriced;
    const qint64 count = section.count;
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(r), 10, 10);
    QColor ground = colour;
    // The ground is the section colour at 12% when prices are missing and the section has
    // purchases, else at 6%, so an empty missing-price section looks as quiet as a priced one.
    ground.setAlphaF(missing && count > 0 ? 0.12f : 0.06f);
    p.fillPath(shape, ground);
    p.save();
    // The clip makes the square-cornered stripe follow the head's rounded corners. The restore
    // after it lifts the clip again before icon, pill and label are drawn.
    p.setClipPath(shape);
    p.fillRect(QRect(r.left(), r.top(), 4, r.height()), colour);
    p.restore();
    const int iconSide = 18;
    KIcons::named(missing ? QString(KIcons::kWarning) : QStringLiteral("check_circle"), colour)
        .paint(&p, QRect(r.left() + 14, r.center().y() - iconSide / 2 + 1, iconSide, iconSide));
    const QString countText = QString::number(count);
    const QFont pillFont = KKitStyle::font(purchasing_type::kPaintHeadPillPx, QFont::Bold);
    // The pill grows with the number, with 8 px on either side, but is at least 26 wide so that a
    // single digit still gets a proper pill.
    const int pillW = std::max(26, QFontMetrics(pillFont).horizontalAdvance(countText) + 16);
    const QRect pill(r.right() - 12 - pillW, r.center().y() - 11, pillW, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(pill), KTheme::kRadiusControl, KTheme::kRadiusControl);
    p.setFont(pillFont);
    p.setPen(KRole::kOnAccent);
    p.drawText(pill, Qt::AlignCenter, countText);
    const QFont labelFont = KKitStyle::font(purchasing_type::kPaintHeadLabelPx, QFont::Bold);
    // The 40 is the label's own left offset, 14 + 18 + 8, and must follow if the icon size
    // changes. In a head 300 wide with a pill of 26 the pill starts at 261, so the label is 213
    // wide and ends 8 px before it.
    const QRect label(r.left() + 14 + iconSide + 8, r.top(), pill.left() - 8 - (r.left() + 40),
                      r.height());
    p.setFont(labelFont);
    p.setPen(missing ? colour : pupal::kSectionPricedText);
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(labelFont).elidedText(section.label, Qt::ElideRight, label.width()));
}

// ---- PurchaseCardModel

PurchaseCardModel::PurchaseCardModel(QObject *parent) : QAbstractListModel(parent) {}

// Replaces everything at once. The purchase of each card entry must be an index into the cards
// given here; a height of -1 means not measured yet.
void PurchaseCardModel::setEntries(QList<purchasing::BoardEntry> entries, QList<PurchaseCard> cards)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_cards = std::move(cards);
    m_heights.assign(size_t(m_entries.size()), -1);
    endResetModel();
}

void PurchaseCardModel::appendEntries(QList<purchasing::BoardEntry> entries,
                                      QList<PurchaseCard> cards)
{
    // The cards go in before the rows are announced, because a view may measure or paint the new
    // rows as soon as they are inserted. New entries index the joined list: with 20 cards present,
    // the first new card is number 20.
    m_cards += std::move(cards);
    // An empty insert would give beginInsertRows a last row before its first, which Qt does not
    // allow.
    if (entries.isEmpty())
        return;
    const int first = int(m_entries.size());
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    m_entries += std::move(entries);
    // Only the new rows are marked as unmeasured; the heights already known stay valid, so adding
    // a page does not measure the earlier ones again.
    m_heights.resize(size_t(m_entries.size()), -1);
    endInsertRows();
}

void PurchaseCardModel::invalidateHeights()
{
    // No real width equals -1, so the next height request refills the cache. This is the way to
    // drop heights when something other than the width has changed, such as the fonts.
    m_heightsWidth = -1;
}

// Measures a row on first request and remembers it for one width at a time; a request with another
// width discards all heights. The row must exist, as the cache access is not range-checked.
int PurchaseCardModel::rowHeight(int row, int width) const
{
    if (width != m_heightsWidth) {
        m_heights.assign(size_t(m_entries.size()), -1);
        m_heightsWidth = width;
    }
    // The reference writes straight into the cache. It stays valid because nothing in the switch
    // resizes the vector.
    int &h = m_heights[size_t(row)];
    if (h < 0) {
        const purchasing::BoardEntry &e = m_entries.at(row);
        switch (e.kind) {
        case purchasing::BoardEntry::Kind::Gap:
            h = PurchaseCardPaint::kGap;
            break;
        case purchasing::BoardEntry::Kind::Head:
            h = PurchaseCardPaint::headHeight();
            break;
        case purchasing::BoardEntry::Kind::Card:
            h = PurchaseCardPaint::cardHeight(m_cards.at(e.purchase), width);
            break;
        }
    }
    return h;
}

int PurchaseCardModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PurchaseCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const purchasing::BoardEntry &e = m_entries.at(index.row());
    const bool card = e.kind == purchasing::BoardEntry::Kind::Card;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (card)
            return m_cards.at(e.purchase).ref + QLatin1Char(' ') + m_cards.at(e.purchase).name;
        return e.kind == purchasing::BoardEntry::Kind::Head ? e.section.label : QString();
    // Keys name a card by its purchase index and a head by its section key, while all gaps share
    // one key, so a key does not always identify a single row.
    case KeyRole:
        if (card)
            return QStringLiteral("purchase-card-%1").arg(e.purchase);
        if (e.kind == purchasing::BoardEntry::Kind::Head)
            return QStringLiteral("purchases-price-section-") + e.section.key;
        return QStringLiteral("purchases-gap");
    case KindRole:
        return int(e.kind);
    case PurchaseRole:
        return e.purchase;
    default:
        return {};
    }
}

// ---- PurchaseCardDelegate

void PurchaseCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The cast holds only while the view uses a PurchaseCardModel directly; a proxy model in
    // between would break it.
    const auto *model = static_cast<const PurchaseCardModel *>(index.model());
    const purchasing::BoardEntry &e = model->entry(index.row());
    if (e.kind == purchasing::BoardEntry::Kind::Gap)
        return;
    painter->save();
    if (e.kind == purchasing::BoardEntry::Kind::Head) {
        PurchaseCardPaint::paintHead(*painter, option.rect, e.section, e.missing);
    } else {
        const PurchaseCard &card = model->card(e.purchase);
        const auto *view = static_cast<const PurchaseCardView *>(listView());
        const qreal ratio = painter->device()->devicePixelRatioF();
        QPixmap picture;
        bool failed = false;
        if (!card.photo.isEmpty()) {
            picture = view->pictures()->tile(card.photo, false, PurchaseCardPaint::kThumb, ratio);
            // The state is asked only when there is no picture, to tell a failed load from one
            // still under way.
            failed = picture.isNull() &&
                     view->pictures()->state(card.photo, false, PurchaseCardPaint::kThumb, ratio) ==
                         KRecordPictures::State::Failed;
        }
        const bool buttonHovered = view->buttonHoverRow() == index.row();
        // The card's hover look gives way while the pointer is on its button, so only the part
        // that a click would trigger is highlighted.
        const bool hovered = (option.state & QStyle::State_MouseOver) && !buttonHovered;
        PurchaseCardPaint::paintCard(*painter, option.rect, card, picture, failed, hovered,
                                     buttonHovered);
    }
    painter->restore();
}

// ---- PurchaseCardView

PurchaseCardView::PurchaseCardView(QWidget *parent)
    : KFittedListView(parent), m_model(new PurchaseCardModel(this)),
      m_pictures(new KRecordPictures(viewport()))
{
    setObjectName(QStringLiteral("purchases-list"));
    setModel(m_model);
    setItemDelegate(new PurchaseCardDelegate(this));
    // Without tracking, move events would arrive only while a mouse button is held, and the
    // button's hover state could not follow the pointer.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    // Pictures of the workspace's own origin go with its credentials, others without.
    m_pictures->setHeaders(
        [](const QString &address) { return kview::authFor(KMedia::absolute(address)); });
    connect(this, &QAbstractItemView::clicked, this, &PurchaseCardView::activate);
}

int PurchaseCardView::rowHeightAt(int row, int width) const
{
    return m_model->rowHeight(row, width);
}

void PurchaseCardView::forgetHeights()
{
    m_model->invalidateHeights();
}

// Heads and gaps take rows too, so row and purchase index differ: with a head in row 0, purchase 0
// is in row 1. Gives -1 when no card entry has the index.
int PurchaseCardView::rowOfPurchase(int purchase) const
{
    const QList<purchasing::BoardEntry> &entries = m_model->entries();
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).kind == purchasing::BoardEntry::Kind::Card &&
            entries.at(i).purchase == purchase)
            return i;
    return -1;
}

// Works in viewport coordinates, like the mouse positions tested against it, and uses the same
// geometry as the painting. Rows out of range, heads, gaps and cards without a button give an
// empty rectangle.
QRect PurchaseCardView::sentOrderRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const purchasing::BoardEntry &e = m_model->entry(row);
    if (e.kind != purchasing::BoardEntry::Kind::Card)
        return {};
    return PurchaseCardPaint::sentOrderRect(visualRect(m_model->index(row)),
                                            m_model->card(e.purchase));
}

int PurchaseCardView::buttonRowAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() && sentOrderRect(index.row()).contains(pos) ? index.row() : -1;
}

void PurchaseCardView::mousePressEvent(QMouseEvent *event)
{
    // A press taken by the button helper does not reach the list view, so it does not become a
    // click that would also open the card.
    if (!m_buttonPress.press(event, buttonRowAt(event->position().toPoint())))
        QListView::mousePressEvent(event);
}

void PurchaseCardView::mouseReleaseEvent(QMouseEvent *event)
{
    int released = -1;
    if (!m_buttonPress.release(event, buttonRowAt(event->position().toPoint()), released))
        return QListView::mouseReleaseEvent(event);
    // A release can be consumed without naming a row; released then stays -1 and nothing is
    // emitted. The signal carries the purchase index of the row.
    if (released >= 0)
        emit sentOrderPressed(m_model->entry(released).purchase);
}

void PurchaseCardView::mouseMoveEvent(QMouseEvent *event)
{
    const int hover = buttonRowAt(event->position().toPoint());
    // Repaints only when the button row changes, not on each move. Updating the whole viewport
    // covers both the row that loses the highlight and the one that gains it.
    if (hover != m_buttonHover) {
        m_buttonHover = hover;
        viewport()->setCursor(hover >= 0 || indexAt(event->position().toPoint()).isValid()
                                  ? Qt::PointingHandCursor
                                  : Qt::ArrowCursor);
        viewport()->update();
    }
    QListView::mouseMoveEvent(event);
}

bool PurchaseCardView::viewportEvent(QEvent *event)
{
    // No move event follows once the pointer has left, so the highlight must be cleared here or
    // the last button would stay lit.
    if (event->type() == QEvent::Leave && m_buttonHover >= 0) {
        m_buttonHover = -1;
        viewport()->update();
    }
    return QListView::viewportEvent(event);
}

// Clicks on heads and gaps are ignored; only a card passes on its purchase index.
void PurchaseCardView::activate(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const purchasing::BoardEntry &e = m_model->entry(index.row());
    if (e.kind == purchasing::BoardEntry::Kind::Card)
        emit activated(e.purchase);
}
