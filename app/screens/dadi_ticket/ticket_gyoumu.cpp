/*
 * Builds the widgets for an order's business case and its business time from records that are
 * already parsed: a one-line strip, the case card and the time view. Small helpers for labels,
 * badges, rows and tiles feed the three builders, which lay most parts out in flow layouts that
 * wrap with the width. Empty labels and missing optionals decide which parts appear, while some
 * case values show a dash instead. Control leaves through two callbacks only: the strip's button
 * calls `seeTab`, and the card of another product calls `openTicket` with its ticket id. The
 * builders keep no state, so changed data means building the widgets again.
 */
#include "screens/dadi_ticket/ticket_gyoumu.h"

#include "dadi/dadi.h"
#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "screens/dadi_ticket/ticket_step_card.h"
#include "screens/work_orders/work_orders.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <optional>

namespace ticket_gyoumu {

constexpr QColor kViolet = DadiTokens::kCase;
constexpr QColor kPurple = DadiTokens::kRegister.fg;
constexpr QColor kPaleViolet = DadiTokens::kCaseFill;
constexpr QColor kInk = KRole::kText;
constexpr QColor kGrey = KRole::kTextMuted;
constexpr QColor kLine = KRole::kBorder;
constexpr QColor kBlue = KRole::kAccentStrong;
constexpr QColor kGreen = KRole::kSuccessStrong;
constexpr QColor kAmber = KRole::kWarningStrong;
constexpr QColor kRust = KRole::kAttentionDeep;

// Avoids a stray blank when one side is missing: "12" and "Frame" give "12 Frame", "12" and an
// empty string give "12", and two empty strings stay empty.
QString joined(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return second;
    return second.isEmpty() ? first : first + QLatin1Char(' ') + second;
}

// Plain text keeps characters such as "<" in names and notes visible. Wrapping is off by default
// because most of these labels sit in flows that wrap whole items; texts that may run over the
// full width pass `wrap` true.
KKitLabel *plain(const QString &value, qreal pt, QFont::Weight weight, const QColor &colour,
                 QWidget *parent, bool wrap = false)
{
    auto *label = new KKitLabel(value, pt, weight, colour, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

/// A badge in a tone word, "light" when the word is empty.
KChipLabel *badge(const QString &value, const QString &tone, QWidget *parent)
{
    // The empty tone is replaced here, so callers can pass a record's tone on without testing it
    // first.
    auto *made = dadiBsBadge(value, tone.isEmpty() ? QStringLiteral("light") : tone, {}, parent);
    made->setObjectName(QStringLiteral("dadi-gy-badge"));
    return made;
}

KIconView *glyph(const QString &name, qreal px, const QColor &colour, QWidget *parent)
{
    return new KIconView(KIcons::named(name, colour), px, colour, parent);
}

/// A row of views that stays together when its flow wraps.
QWidget *group(QWidget *parent, int spacing = 5)
{
    // The row gets a `QHBoxLayout`, and `put` and the casts in `dadiGyoumuCase` rely on exactly
    // that type. Without margins the row is as large as its contents, so the spacing between items
    // comes from the surrounding flow alone.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return row;
}

// `row` has to come from `group`: the cast is not checked at run time, and a widget with another
// layout or none would lead to undefined behaviour.
void put(QWidget *row, QWidget *view)
{
    static_cast<QHBoxLayout *>(row->layout())->addWidget(view, 0, Qt::AlignVCenter);
}

/// A caption in small bold grey.
KKitLabel *caption(const QString &value, QWidget *parent)
{
    KKitLabel *label =
        plain(value, dadi_ticket_type::kCaptionLabelBoldPx, QFont::Bold, kGrey, parent, true);
    label->setObjectName(QStringLiteral("dadi-gy-caption"));
    return label;
}

/// A case product: its number, title, state and, unless it is this order's, a chevron; the
/// others open their work order.
class ProductCard final : public KTappable {
public:
    // `current` decides the whole behaviour at once: such a card cannot be tapped, keeps the arrow
    // cursor and has no chevron. The press itself is connected by `dadiGyoumuCase`, which skips
    // the same cards.
    ProductCard(const DadiGyoumuProduct &product, QWidget *parent) : KTappable(parent)
    {
        setObjectName(QStringLiteral("dadi-gy-product"));
        m_current = product.current;
        setTappable(!m_current);
        setCursor(m_current ? Qt::ArrowCursor : Qt::PointingHandCursor);
        const QString &number = product.number;
        const QString &title = product.title;
        // The accessible name holds the uncut title, while the visible label below may be
        // shortened.
        setAccessibleName(joined(number, title));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 10, 8);
        row->setSpacing(KTheme::kSpaceS);
        // Lets mouse events pass through the child views to the card. Otherwise a press on the
        // number or the title could stop at the label and not count as a tap on the card.
        const auto passive = [](QWidget *view) {
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
            return view;
        };
        row->addWidget(passive(
            plain(number, dadi_ticket_type::kProductCardBlackPx, QFont::Black, kInk, this)));
        KKitLabel *name = plain(title, dadi_ticket_type::kProductCardNameNormalPx, QFont::Normal,
                                KRole::kTextBody, this);
        name->setObjectName(QStringLiteral("dadi-gy-product-title"));
        // Cuts the title to 220 px in the label's own font, so one long title cannot stretch the
        // card; the tooltip keeps the full text.
        name->setText(QFontMetrics(name->font()).elidedText(title, Qt::ElideRight, 220));
        // Tooltips may read their text as rich text, so a "<" in a title is escaped to keep it
        // from being taken as the start of a tag.
        name->setToolTip(title.toHtmlEscaped());
        row->addWidget(passive(name));
        if (const QString &state = product.state.label; !state.isEmpty()) {
            auto *pill =
                dadiRoundPill(state, Qt::white, DadiGyoumuLine::hex(product.state.color), 11, this);
            pill->setObjectName(QStringLiteral("dadi-gy-product-state"));
            row->addWidget(passive(pill));
        }
        if (!m_current) {
            KIconView *chevron = glyph(QStringLiteral("chevron_right"), 18, kGrey, this);
            chevron->setObjectName(QStringLiteral("dadi-gy-product-chevron"));
            row->addWidget(passive(chevron));
        }
    }
    // Both hints come from the inner row, so the flow gives the card the room that its number,
    // title, pill and chevron need. They depend on the layout installed in the constructor.
    [[nodiscard]] QSize sizeHint() const override { return layout()->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        dadiPaintStripedCard(painter, *this, 8, m_current ? kPaleViolet : QColor(Qt::white),
                             std::nullopt, 0, m_current ? kPurple : kLine);
        // Drawn last so that the press and hover feedback lies over the card's ground and not
        // under it.
        paintFeedback(painter);
    }

private:
    bool m_current = false;
};

/// A key figure: caption in its colour over the value, on a 7 % tint with a bar.
QWidget *kpi(const QString &label, const QString &value, const QColor &colour, QWidget *parent)
{
    // A copy, because only the ground is made translucent; the bar and the caption keep the full
    // colour.
    QColor tint = colour;
    tint.setAlphaF(0.07);
    auto *tile = new DadiPaintedBox(tint, std::nullopt, colour, 8, parent);
    tile->setObjectName(QStringLiteral("dadi-gy-kpi"));
    tile->setAccessibleName(label);
    // A common minimum keeps tiles with short figures from shrinking to different sizes; a longer
    // value can still widen its tile.
    tile->setMinimumWidth(150);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 8, 14, 8);
    column->setSpacing(2);
    column->addWidget(plain(label, dadi_ticket_type::kKpiBoldPx, QFont::Bold, colour, tile));
    KKitLabel *figure = plain(value, dadi_ticket_type::kKpiFigureBlackPx, QFont::Black, kInk, tile);
    figure->setObjectName(QStringLiteral("dadi-gy-kpi-value"));
    column->addWidget(figure);
    return tile;
}

/// One figure of a process row: caption, value in its colour and an optional sub-line.
QWidget *cell(const QString &label, const QString &value, bool wide, QWidget *parent,
              QColor colour = kInk, const QString &sub = {})
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("dadi-gy-cell"));
    box->setAccessibleName(label);
    // The width is fixed so that figures of different processes line up below each other. The
    // labels inside wrap, so a long value makes the cell higher, not wider.
    box->setFixedWidth(wide ? 190 : 150);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(
        plain(label, dadi_ticket_type::kTicketGyoumuCellNormalPx, QFont::Normal, kGrey, box, true));
    KKitLabel *figure = plain(value, dadi_ticket_type::kTicketGyoumuCellFigureBlackPx, QFont::Black,
                              colour, box, true);
    figure->setObjectName(QStringLiteral("dadi-gy-cell-value"));
    column->addWidget(figure);
    // Only a set sub-line takes up space; the worked and remaining figures are called without one.
    if (!sub.isEmpty()) {
        KKitLabel *line = plain(sub, dadi_ticket_type::kTicketGyoumuCellLineNormalPx, QFont::Normal,
                                kGrey, box, true);
        line->setObjectName(QStringLiteral("dadi-gy-cell-sub"));
        column->addWidget(line);
    }
    return box;
}

/// A process of the business-time table.
QWidget *processCard(const DadiGyoumuProcess &row, const DadiGyoumuTime &gyoumu, bool wide,
                     const QString &lang, QWidget *parent)
{
    // Splits the card in two forms. A process in the plan shows its status and four figures; one
    // outside the plan shows its source as a light badge and only the business time. The bar's
    // colour follows the same flag.
    const bool inPlan = row.inPlan;
    auto *card =
        new DadiPaintedBox(Qt::white, kLine, inPlan ? kBlue : KRole::kBorderStrong, 8, parent);
    card->setObjectName(QStringLiteral("dadi-gy-row"));
    const QString &name = row.label;
    card->setAccessibleName(name);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(18, 12, 14, 12);
    column->setSpacing(10);

    auto *head = new QWidget(card);
    auto *headFlow = new KFlowLayout(head, 8, 6);
    headFlow->setContentsMargins(0, 0, 0, 0);
    headFlow->addWidget(
        plain(name, dadi_ticket_type::kProcessCardBlackPx, QFont::Black, kInk, head));
    // For a planned process the source is not lost: it moves under the planned figure as the
    // sub-line.
    const QString &state = inPlan ? row.statusLabel : row.plannedSource;
    if (!state.isEmpty())
        headFlow->addWidget(badge(state, inPlan ? row.tone : QStringLiteral("light"), head));
    if (row.diff) {
        KIconView *arrows = glyph(QStringLiteral("compare_arrows"), 18, kRust, head);
        arrows->setObjectName(QStringLiteral("dadi-gy-row-diff"));
        headFlow->addWidget(arrows);
    }
    column->addWidget(head);

    auto *figures = new QWidget(card);
    auto *figureFlow = new KFlowLayout(figures, 12, 10);
    figureFlow->setContentsMargins(0, 0, 0, 0);
    // Shown for both forms. The parts explain the figure above them: "30" and "15" become "30 +
    // 15", and with no parts the sub-line is left out.
    figureFlow->addWidget(cell(gyoumu.label(QStringLiteral("gyoumu_st")), row.gyoumuLabel, wide,
                               figures, kPurple, row.gyoumuParts.join(QStringLiteral(" + "))));
    if (inPlan) {
        figureFlow->addWidget(cell(gyoumu.label(QStringLiteral("plan")), row.plannedLabel, wide,
                                   figures, kInk, row.plannedSource));
        figureFlow->addWidget(
            cell(gyoumu.label(QStringLiteral("worked")), row.workedLabel, wide, figures, kGreen));
        figureFlow->addWidget(cell(gyoumu.label(QStringLiteral("remaining")), row.remainingLabel,
                                   wide, figures, kAmber));
    }
    column->addWidget(figures);

    if (!row.files.isEmpty()) {
        auto *chips = new GyoumuFileChips(row.files, lang, name, true, {}, card);
        chips->setObjectName(QStringLiteral("dadi-gy-row-files"));
        column->addWidget(chips);
    }
    // In a pair the shorter card is stretched to the height of the taller one; the stretch keeps
    // its contents at the top.
    column->addStretch(1);
    return card;
}

} // namespace ticket_gyoumu

// Returns null when the state has no label, so callers test the result before adding it. `pt` is
// the text size, 12.5 in the strip and 13 on the case card.
QWidget *dadiGyoumuState(const DadiGyoumuStatus &state, qreal pt, QWidget *parent)
{
    using namespace ticket_gyoumu;
    if (state.label.isEmpty())
        return nullptr;
    auto *pill =
        dadiRoundPill(state.label, Qt::white, DadiGyoumuLine::hex(state.color), pt, parent);
    pill->setObjectName(QStringLiteral("dadi-gy-state"));
    return pill;
}

QWidget *dadiGyoumuStrip(const DadiGyoumuCase &gyoumuCase, std::function<void()> seeTab,
                         QWidget *parent)
{
    using namespace ticket_gyoumu;
    auto *strip = new DadiPaintedBox(DadiTokens::kCaseStrip, std::nullopt, std::nullopt, 8, parent);
    strip->setObjectName(QStringLiteral("dadi-gy-strip"));
    auto *flow = new KFlowLayout(strip, 14, 6);
    flow->setContentsMargins(12, 8, 12, 8);
    const QColor dark = KRole::kTextBody;

    // Icon, name and state form one group, so when the strip gets narrow they move to the next
    // line together and not one by one.
    QWidget *head = group(strip, 6);
    put(head, glyph(QStringLiteral("account_tree"), 16, kViolet, head));
    KKitLabel *name =
        plain(joined(gyoumuCase.label(QStringLiteral("tab")), gyoumuCase.caseLabel),
              dadi_ticket_type::kDadiGyoumuStripNameBlackPx, QFont::Black, kViolet, head);
    name->setObjectName(QStringLiteral("dadi-gy-strip-case"));
    put(head, name);
    if (QWidget *state = dadiGyoumuState(gyoumuCase.state, 12.5, head))
        put(head, state);
    flow->addWidget(head);

    // One group for each date, in the order of the record. A badge is added only for a date with a
    // hint, in that date's own tone.
    for (const DadiGyoumuDate &date : gyoumuCase.dates) {
        QWidget *item = group(strip, 4);
        item->setObjectName(QStringLiteral("dadi-gy-strip-date"));
        put(item, plain(date.label + QStringLiteral(": "),
                        dadi_ticket_type::kDadiGyoumuStripNormalPx, QFont::Normal, dark, item));
        put(item,
            plain(date.value, dadi_ticket_type::kDadiGyoumuStripBoldPx, QFont::Bold, kInk, item));
        if (!date.hint.isEmpty())
            put(item, badge(date.hint, date.tone, item));
        flow->addWidget(item);
    }

    // Without a responsible person the strip leaves the item out, whereas the case card below
    // keeps the caption and shows a dash.
    if (const std::optional<kjson::Object> &person = gyoumuCase.responsible) {
        QWidget *item = group(strip, 5);
        item->setObjectName(QStringLiteral("dadi-gy-strip-responsible"));
        put(item, plain(gyoumuCase.label(QStringLiteral("responsible")) + QStringLiteral(": "),
                        dadi_ticket_type::kDadiGyoumuStripNormalPx, QFont::Normal, dark, item));
        put(item, new DadiFace(*person, 22, item));
        put(item, plain(gyoumuCase.responsibleName, dadi_ticket_type::kDadiGyoumuStripBoldPx,
                        QFont::Bold, kInk, item));
        flow->addWidget(item);
    }

    const DadiGyoumuStep &current = gyoumuCase.current;
    // An empty kind and the word "none" both mean that there is no step to show. Testing the kind
    // matters because a title could still be set in those cases.
    if (!current.kind.isEmpty() && current.kind != QLatin1String("none")) {
        QWidget *item = group(strip, 5);
        item->setObjectName(QStringLiteral("dadi-gy-strip-current"));
        // With a label the item reads "title: label" and may carry a status badge. Without one the
        // title stands alone, with no colon, and a status label is not shown.
        if (!current.label.isEmpty()) {
            put(item, plain(current.title + QStringLiteral(": "),
                            dadi_ticket_type::kDadiGyoumuStripNormalPx, QFont::Normal, dark, item));
            put(item, plain(current.label, dadi_ticket_type::kDadiGyoumuStripBoldPx, QFont::Bold,
                            kInk, item));
            if (!current.statusLabel.isEmpty())
                put(item, badge(current.statusLabel, current.tone, item));
        } else {
            put(item, plain(current.title, dadi_ticket_type::kDadiGyoumuStripNormalPx,
                            QFont::Normal, dark, item));
        }
        if (!current.position.isEmpty())
            put(item, plain(current.position, dadi_ticket_type::kDadiGyoumuStripNormalPx2,
                            QFont::Normal, kGrey, item));
        flow->addWidget(item);
    }

    auto *see = new QPushButton(KIcons::named(QStringLiteral("expand_more"), kViolet),
                                gyoumuCase.label(QStringLiteral("see_tab")), strip);
    see->setObjectName(QStringLiteral("dadi-gy-see-tab"));
    see->setCursor(Qt::PointingHandCursor);
    see->setFlat(true);
    see->setFixedHeight(24);
    see->setStyleSheet(QStringLiteral("QPushButton { color: " KCSS_VIOLET_700
                                      "; font-weight: bold; border: none; padding: 0 6px; "
                                      "min-height: 0; background: transparent; }\n"
                                      "QPushButton:hover { background: " KCSS_VIOLET_100
                                      "; border-radius: 6px; }"));
    // The callback is moved into the slot, so the parameter must not be used below this point. The
    // strip is the context object, and the slot goes away with it.
    QObject::connect(see, &QPushButton::clicked, strip, [seeTab = std::move(seeTab)] {
        if (seeTab)
            seeTab();
    });
    flow->addWidget(see);
    return strip;
}

// Stacks heading, hint, identity pairs, pipeline, current step and products in one column and
// wraps it in a white box. Pipeline, current step and products are left out when their data is
// empty, while the pairs appear in any case. `wide` changes only the width of a pair.
QWidget *dadiGyoumuCase(const DadiGyoumuCase &gyoumuCase, bool wide,
                        std::function<void(qint64)> openTicket, QWidget *parent)
{
    using namespace ticket_gyoumu;
    const auto text = [&gyoumuCase](const char *key) {
        return gyoumuCase.label(QString::fromLatin1(key));
    };
    // Has no parent until `dadiWhiteBox` at the end takes it; the box, not this widget, is placed
    // under `parent` and returned.
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // Heading and hint.
    auto *head = new QWidget(inner);
    auto *headFlow = new KFlowLayout(head, 8, 6);
    headFlow->setContentsMargins(0, 0, 0, 0);
    headFlow->addWidget(glyph(QStringLiteral("folder"), 20, kPurple, head));
    KKitLabel *title =
        plain(joined(text("case_title"), gyoumuCase.caseLabel),
              dadi_ticket_type::kDadiGyoumuCaseTitleBlackPx, QFont::Black, kInk, head);
    title->setObjectName(QStringLiteral("dadi-gy-case-title"));
    headFlow->addWidget(title);
    if (QWidget *state = dadiGyoumuState(gyoumuCase.state, 13, head))
        headFlow->addWidget(state);
    column->addWidget(head);
    if (const QString hint = text("case_hint"); !hint.isEmpty())
        column->addWidget(plain(hint, dadi_ticket_type::kDadiGyoumuCaseHintNormalPx, QFont::Normal,
                                kGrey, inner, true));

    // Identity pairs.
    auto *grid = new QWidget(inner);
    grid->setObjectName(QStringLiteral("dadi-gy-pairs"));
    auto *gridFlow = new KFlowLayout(grid, 16, 14);
    gridFlow->setContentsMargins(0, 4, 0, 4);
    // One fixed width for all pairs makes them stand in columns although a flow places them. The
    // wide layout uses the smaller width and so fits more pairs in a line.
    const int pairWidth = wide ? 230 : 300;
    // An empty value shows a dash, so a caption is never left with nothing under it and the
    // missing value can be seen as such.
    const auto valueLabel = [](const QString &value, QWidget *owner) {
        KKitLabel *label = plain(value.isEmpty() ? QStringLiteral("—") : value,
                                 dadi_ticket_type::kDadiGyoumuCaseLabelBoldPx, QFont::Bold,
                                 DadiTokens::kStrongText, owner, true);
        label->setObjectName(QStringLiteral("dadi-gy-kv-value"));
        return label;
    };
    // A caption over a value; `value` null: the text of `plainValue`.
    const auto kv = [&](const QString &label, const QString &plainValue, QWidget *value = nullptr) {
        auto *pair = new QWidget(grid);
        pair->setObjectName(QStringLiteral("dadi-gy-kv"));
        pair->setAccessibleName(label);
        pair->setFixedWidth(pairWidth);
        auto *stack = new QVBoxLayout(pair);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(3);
        stack->addWidget(caption(label, pair));
        // A ready-made value comes from `group(nullptr, …)` and has no owner until this point; the
        // pair takes it over here. When `value` is given, `plainValue` is ignored, which is why
        // those callers pass `{}`.
        if (value) {
            value->setParent(pair);
            stack->addWidget(value);
        } else {
            stack->addWidget(valueLabel(plainValue, pair));
        }
        gridFlow->addWidget(pair);
    };
    const QString &productNo = gyoumuCase.productNo;
    // Both numbers share one pair: order "A1" without a product number reads "A1 / —". The dash is
    // set here because the joined text is not empty, so `valueLabel` would not add one.
    kv(text("case_no") + QStringLiteral(" / ") + text("product_no"),
       gyoumuCase.orderNo + QStringLiteral(" / ") +
           (productNo.isEmpty() ? QStringLiteral("—") : productNo));
    if (const QString &qty = gyoumuCase.qtyLabel; qty.isEmpty()) {
        kv(text("product"), gyoumuCase.productName);
    } else {
        QWidget *value = group(nullptr, 8);
        // Added directly and not through `put`, which would align the label to the middle at its
        // own height; here the label may use the full height of the row.
        static_cast<QHBoxLayout *>(value->layout())
            ->addWidget(valueLabel(gyoumuCase.productName, value), 0);
        put(value, badge(joined(text("qty"), qty), QStringLiteral("primary"), value));
        // The stretch at the end takes the spare width, which keeps the quantity badge next to the
        // product name and not at the far edge.
        static_cast<QHBoxLayout *>(value->layout())->addStretch(1);
        kv(text("product"), {}, value);
    }
    kv(text("client"), gyoumuCase.client);
    kv(text("end_user"), gyoumuCase.endUser);
    if (const std::optional<kjson::Object> &person = gyoumuCase.responsible) {
        QWidget *value = group(nullptr, 8);
        put(value, new DadiFace(*person, 26, value));
        // The stretch of 1 gives the name the width left beside the face, so it wraps as late as
        // possible.
        static_cast<QHBoxLayout *>(value->layout())
            ->addWidget(valueLabel(gyoumuCase.responsibleName, value), 1);
        kv(text("responsible"), {}, value);
    } else {
        // Both texts are empty here on purpose: the caption stays and the value becomes the dash.
        kv(text("responsible"), {});
    }
    for (const DadiGyoumuDate &date : gyoumuCase.dates) {
        // The simple form is enough without a hint; otherwise value and badge are put side by side
        // in a group as for the product.
        if (date.hint.isEmpty()) {
            kv(date.label, date.value);
            continue;
        }
        QWidget *value = group(nullptr, 8);
        static_cast<QHBoxLayout *>(value->layout())->addWidget(valueLabel(date.value, value));
        put(value, badge(date.hint, date.tone, value));
        static_cast<QHBoxLayout *>(value->layout())->addStretch(1);
        kv(date.label, {}, value);
    }
    // Unlike client and end user, which show a dash when empty, this pair is left out altogether
    // without a value.
    if (const QString &po = gyoumuCase.customerPo; !po.isEmpty())
        kv(text("customer_po"), po);
    column->addWidget(grid);

    // Pipeline.
    const QColor stateColour = DadiGyoumuLine::hex(gyoumuCase.state.color);
    const QList<DadiGyoumuStage> &stages = gyoumuCase.pipeline;
    if (!stages.isEmpty()) {
        column->addWidget(caption(text("flow"), inner));
        auto *line = new QWidget(inner);
        line->setObjectName(QStringLiteral("dadi-gy-pipeline"));
        auto *lineFlow = new KFlowLayout(line, 6, 6);
        lineFlow->setContentsMargins(0, 0, 0, 0);
        for (qsizetype i = 0; i < stages.size(); ++i) {
            const DadiGyoumuStage &stage = stages.at(i);
            // The mark goes before each stage but the first, so three stages have two marks and
            // none stands at either end. It is an item of its own in the flow and may start a new
            // line.
            if (i > 0)
                lineFlow->addWidget(plain(QStringLiteral("›"),
                                          dadi_ticket_type::kDadiGyoumuCaseNormalPx, QFont::Normal,
                                          KRole::kBorderStrong, line));
            const bool current = stage.current;
            const bool done = stage.done;
            // These values stay for a stage that is neither current nor done: a pale ground, a
            // thin line and light ink.
            QColor ground = KRole::kSurfaceSubtle, border = kLine, ink(0x94, 0xA3, 0xB8);
            // Current is tested first and wins over done for the colours. The tick below depends
            // on `done` alone, so a stage with both flags has the state's colour and a tick.
            if (current) {
                ground = border = stateColour;
                ink = Qt::white;
            } else if (done) {
                ground = KRole::kSurfaceMuted;
                ink = KRole::kTextSecondary;
            }
            const QString label = done ? QStringLiteral("✓ ") + stage.label : stage.label;
            KKitLabel *box = plain(label, 12.5, current ? QFont::Black : QFont::Bold, ink, line);
            box->setObjectName(QStringLiteral("dadi-gy-stage"));
            // Ground and ink are also kept as upper-case "#RRGGBB" properties, because the style
            // sheet holds the ground only inside a longer text. They have to be set from the same
            // variables that paint the box.
            box->setProperty("ground", ground.name(QColor::HexRgb).toUpper());
            box->setProperty("ink", ink.name(QColor::HexRgb).toUpper());
            box->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; "
                                              "border-radius: 6px; padding: 4px 10px; }")
                                   .arg(ground.name(), border.name()));
            lineFlow->addWidget(box);
        }
        column->addWidget(line);
    }

    // The step the case is at.
    const DadiGyoumuStep &current = gyoumuCase.current;
    // Depends on the title here, not on the kind as in the strip, so the two can differ for the
    // same record.
    if (const QString &currentTitle = current.title; !currentTitle.isEmpty()) {
        auto *box = new DadiPaintedBox(kPaleViolet, std::nullopt, kPurple, 6, inner);
        box->setObjectName(QStringLiteral("dadi-gy-current"));
        auto *boxFlow = new KFlowLayout(box, 10, 6);
        boxFlow->setContentsMargins(16, 10, 12, 10);
        const QString &label = current.label;
        // With the title "Now" and the label "Welding" the line reads "Now: Welding"; without a
        // label it is just "Now". It may wrap, as both texts can be long.
        KKitLabel *line =
            plain(label.isEmpty() ? currentTitle : currentTitle + QStringLiteral(": ") + label,
                  dadi_ticket_type::kDadiGyoumuCaseLineBlackPx, QFont::Black, kInk, box, true);
        line->setObjectName(QStringLiteral("dadi-gy-current-text"));
        boxFlow->addWidget(line);
        if (!current.statusLabel.isEmpty())
            boxFlow->addWidget(badge(current.statusLabel, current.tone, box));
        if (!current.position.isEmpty())
            boxFlow->addWidget(plain(current.position, dadi_ticket_type::kDadiGyoumuCaseNormalPx2,
                                     QFont::Normal, kGrey, box));
        column->addWidget(box);
    }

    // The case's products, each with its work order.
    const QList<DadiGyoumuProduct> &products = gyoumuCase.products;
    if (!products.isEmpty()) {
        column->addWidget(caption(text("products"), inner));
        auto *chips = new QWidget(inner);
        chips->setObjectName(QStringLiteral("dadi-gy-products"));
        auto *chipFlow = new KFlowLayout(chips, 8, 8);
        chipFlow->setContentsMargins(0, 0, 0, 0);
        for (const DadiGyoumuProduct &product : products) {
            auto *chip = new ProductCard(product, chips);
            // The product of the order that is already open gets no connection, in line with its
            // card being untappable.
            if (!product.current) {
                // The id is copied so that the slot does not refer to `product`, which belongs to
                // the caller's record and may be gone when the card is pressed. Each slot also
                // holds its own copy of `openTicket`.
                const qint64 id = product.ticketId;
                QObject::connect(chip, &QAbstractButton::clicked, chip, [openTicket, id] {
                    if (openTicket)
                        openTicket(id);
                });
            }
            chipFlow->addWidget(chip);
        }
        column->addWidget(chips);
    }

    QWidget *box = dadiWhiteBox(inner, 16, parent);
    box->setObjectName(QStringLiteral("dadi-gy-case"));
    return box;
}

// Stacks the summary card, the process cards and the entries without a step. `hasPlan` governs the
// summary's plan figures only; each process card goes by its own `inPlan`, and the difference and
// no-plan notes each have a condition of their own.
QWidget *dadiGyoumuTime(const DadiGyoumuTime &gyoumu, bool wide, const QString &lang,
                        QWidget *parent)
{
    using namespace ticket_gyoumu;
    const auto text = [&gyoumu](const char *key) { return gyoumu.label(QString::fromLatin1(key)); };
    const bool hasPlan = gyoumu.hasPlan;
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("dadi-gy-time"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // Summary card.
    auto *summary = new DadiPaintedBox(Qt::white, kLine, std::nullopt, 8, view);
    summary->setObjectName(QStringLiteral("dadi-gy-summary"));
    auto *inner = new QVBoxLayout(summary);
    inner->setContentsMargins(16, 14, 16, 14);
    inner->setSpacing(10);
    auto *head = new QWidget(summary);
    auto *headFlow = new KFlowLayout(head, 8, 6);
    headFlow->setContentsMargins(0, 0, 0, 0);
    headFlow->addWidget(glyph(QStringLiteral("account_tree"), 20, kPurple, head));
    headFlow->addWidget(
        plain(gyoumu.title, dadi_ticket_type::kDadiGyoumuTimeBlackPx, QFont::Black, kInk, head));
    if (!gyoumu.sourceLabel.isEmpty())
        headFlow->addWidget(badge(gyoumu.sourceLabel, QStringLiteral("light"), head));
    inner->addWidget(head);
    if (!gyoumu.hint.isEmpty())
        inner->addWidget(plain(gyoumu.hint, dadi_ticket_type::kDadiGyoumuTimeNormalPx,
                               QFont::Normal, kGrey, summary, true));

    auto *tiles = new QWidget(summary);
    tiles->setObjectName(QStringLiteral("dadi-gy-kpis"));
    auto *tileFlow = new KFlowLayout(tiles, 10, 10);
    tileFlow->setContentsMargins(0, 0, 0, 0);
    // The total business time needs no plan and is shown in either case, so the tile row is never
    // empty.
    tileFlow->addWidget(kpi(text("gyoumu_st"), gyoumu.totalLabel, kPurple, tiles));
    // Without a plan these three figures would have nothing to refer to, so they are left out
    // together, as is the note on the remaining time below.
    if (hasPlan) {
        tileFlow->addWidget(kpi(text("plan_total"), gyoumu.planLabel, kBlue, tiles));
        tileFlow->addWidget(kpi(text("worked"), gyoumu.workedLabel, kGreen, tiles));
        tileFlow->addWidget(kpi(text("remaining"), gyoumu.remainingLabel, kAmber, tiles));
    }
    inner->addWidget(tiles);
    if (hasPlan) {
        // Explains what the remaining figure covers, and repeats that figure's caption so that the
        // reader can tell which tile is meant.
        KKitLabel *note = plain(text("remaining") + QStringLiteral(": ") + text("remaining_scope"),
                                dadi_ticket_type::kDadiGyoumuTimeNoteNormalPx, QFont::Normal, kGrey,
                                summary, true);
        note->setObjectName(QStringLiteral("dadi-gy-remaining-note"));
        inner->addWidget(note);
    }
    // Sets the two totals against each other in one line. With totals "90" and "120" it reads: the
    // `diff` text, a colon, the business caption with 90, a dot, the plan caption with 120.
    // `joined` drops the blank when a total is empty.
    if (gyoumu.diff) {
        auto *warning =
            new DadiPaintedBox(DadiTokens::kWarnSoft.bg, std::nullopt, std::nullopt, 6, summary);
        warning->setObjectName(QStringLiteral("dadi-gy-diff"));
        auto *row = new QHBoxLayout(warning);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(KTheme::kSpaceS);
        row->addWidget(glyph(QStringLiteral("compare_arrows"), 18, kRust, warning), 0,
                       Qt::AlignTop);
        // Wraps and has the row's stretch, so a long comparison grows downward beside the icon,
        // which stays at the top.
        KKitLabel *line = plain(
            text("diff") + QStringLiteral(": ") + joined(text("gyoumu_st"), gyoumu.totalLabel) +
                QStringLiteral(" · ") + joined(text("plan_total"), gyoumu.planLabel),
            dadi_ticket_type::kDadiGyoumuTimeLineDemiBoldPx, QFont::DemiBold, kRust, warning, true);
        line->setObjectName(QStringLiteral("dadi-gy-diff-text"));
        row->addWidget(line, 1);
        inner->addWidget(warning);
    }
    // The text itself is the condition: whenever the record carries one it is shown, with no look
    // at `hasPlan`.
    if (const QString &note = gyoumu.noPlanText; !note.isEmpty()) {
        auto *box =
            new DadiPaintedBox(DadiTokens::kCaseTint, std::nullopt, std::nullopt, 6, summary);
        box->setObjectName(QStringLiteral("dadi-gy-no-plan"));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 8, 12, 8);
        row->addWidget(plain(note, dadi_ticket_type::kDadiGyoumuTimeDemiBoldPx, QFont::DemiBold,
                             DadiTokens::kCaseNote, box, true));
        inner->addWidget(box);
    }
    column->addWidget(summary);

    // Processes, two per line when wide.
    QList<QWidget *> cards;
    // Creates the cards first, all under `view`, so that the two layouts below only differ in how
    // they place the same widgets.
    for (const DadiGyoumuProcess &row : gyoumu.rows)
        cards << processCard(row, gyoumu, wide, lang, view);
    if (!wide) {
        for (QWidget *card : cards)
            column->addWidget(card);
    } else {
        // Takes the cards two at a time: five cards give three lines, with the indexes 0 and 1, 2
        // and 3, and 4 beside a gap.
        for (qsizetype i = 0; i < cards.size(); i += 2) {
            auto *pair = new QWidget(view);
            pair->setObjectName(QStringLiteral("dadi-gy-row-line"));
            auto *line = new QHBoxLayout(pair);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(10);
            // Moves the card from `view` to its line, so that the line widget owns what its layout
            // places.
            cards.at(i)->setParent(pair);
            line->addWidget(cards.at(i), 1);
            // Guards the access to the second card, which does not exist in the last line when the
            // count is odd.
            if (i + 1 < cards.size()) {
                cards.at(i + 1)->setParent(pair);
                line->addWidget(cards.at(i + 1), 1);
            } else {
                // The empty widget has the same stretch as a card, so a single last card stays at
                // half the width and lines up with the ones above it.
                auto *empty = new QWidget(pair);
                empty->setObjectName(QStringLiteral("dadi-gy-row-gap"));
                line->addWidget(empty, 1);
            }
            column->addWidget(pair);
        }
    }

    // Business time that matches no step of the order.
    const QList<DadiGyoumuExtra> &extra = gyoumu.extra;
    // The card appears only when such entries exist; they are short badges in a flow, as they have
    // no planned or worked figures to show.
    if (!extra.isEmpty()) {
        auto *card = new DadiPaintedBox(KRole::kSurfaceSubtle, kLine, std::nullopt, 8, view);
        card->setObjectName(QStringLiteral("dadi-gy-extra"));
        auto *stack = new QVBoxLayout(card);
        stack->setContentsMargins(14, 12, 14, 12);
        stack->setSpacing(KTheme::kSpaceS);
        stack->addWidget(plain(text("no_step"), dadi_ticket_type::kDadiGyoumuTimeBoldPx,
                               QFont::Bold, KRole::kTextSecondary, card, true));
        auto *entries = new QWidget(card);
        auto *entryFlow = new KFlowLayout(entries, 6, 6);
        entryFlow->setContentsMargins(0, 0, 0, 0);
        for (const DadiGyoumuExtra &entry : extra) {
            // An entry "Setup" with "15 min" and the unit "lot" reads "Setup 15 min (lot)";
            // without a unit the brackets are left out too.
            QString line = entry.label + QLatin1Char(' ') + entry.minutesLabel;
            if (!entry.unit.isEmpty())
                line += QStringLiteral(" (") + entry.unit + QLatin1Char(')');
            entryFlow->addWidget(badge(line, QStringLiteral("light"), entries));
        }
        stack->addWidget(entries);
        column->addWidget(card);
    }
    return view;
}
