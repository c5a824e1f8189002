// The overview tab of the DX finance page: the summary card (balance, flow bars, two grids of
// figure tiles, the automation row), the recent receipts and the dossier counts.
#include "screens/automation_finance/automation_finance_type.h"
#include "screens/automation_finance/dx_finance_parts.h"
#include "screens/automation_finance/dx_finance_screen.h"

#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/tappable.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace dx_finance_overview {

using namespace area::automation_finance;

// Stretch shares for the flow block and the first grid when they stand side by side. In a pair
// 1101 px wide the divider takes 1 px and the other 1100 px split into 400 and 700.
constexpr int kFlowShare = 4;
constexpr int kGridShare = 7;
// In both grids the column count is an upper limit and the cell value is the smallest cell width.
// With four tiles each, their preferred widths come to 2 x 240 = 480 px and 4 x 220 = 880 px.
constexpr int kFirstGridCols = 2;
constexpr double kFirstGridCell = 240;
constexpr int kSecondGridCols = 4;
constexpr double kSecondGridCell = 220;
// Narrowest tab width at which receipt rows show their date: it appears at 600 px and is left out
// at 599.
constexpr int kDateFrom = 600;
constexpr qreal kBalanceText = 24;
constexpr qreal kHeadingText = 16;

// The box is held at 1 px of height and its width is left to the layout. A caller that wants it
// upright has to lift the height limit itself, as overview() does between the flow block and the
// first grid.
QWidget *divider()
{
    auto *line = new DxfBox(std::nullopt, QMargins());
    line->setPlain(true);
    line->setFill(palette::kBorder);
    line->setFixedHeight(1);
    return line;
}

// Stacks the children in the order given; the new box owns them from then on. The spacing applies
// between children alone, so three labels at the default 2 px add 4 px to the height.
QWidget *column(std::initializer_list<QWidget *> children, int spacing = 2, QMargins margins = {})
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    for (QWidget *child : children)
        layout->addWidget(child);
    return box;
}

QWidget *iconText(const QString &icon, const QString &text, qreal px, QFont::Weight weight,
                  const QColor &color)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(new KIconView(KKitStyle::icon(icon), px + 1, color), 0, Qt::AlignVCenter);
    line->addWidget(dxfLabel(text, px, weight, color), 1);
    return row;
}

/// A grid of tiles in white cells on a border-coloured ground (the 1 px gaps show as lines).
QWidget *grid(const QList<QWidget *> &tiles, int maxCols, double minCell, const QString &key)
{
    auto *ground = new DxfBox(std::nullopt, QMargins());
    ground->setPlain(true);
    ground->setFill(palette::kBorder);
    ground->setObjectName(key);
    // The layout starts without a parent, so the tiles get their parent widget only when
    // addLayout() below attaches it to the ground box.
    auto *layout = new DxfGridLayout(nullptr, maxCols, minCell);
    for (QWidget *tile : tiles)
        layout->addWidget(tile);
    ground->column()->addLayout(layout);
    return ground;
}

} // namespace dx_finance_overview

using namespace area::automation_finance;
namespace dfo = dx_finance_overview;

// Builds the whole tab anew from m_page->overview and returns it without a parent, so the caller
// has to place it. The width w settles three things: whether the flow block stands beside the
// first grid, whether receipts carry a date, and whether the last two sections share a row. A
// later resize does not revisit them; the tile grids reflow by themselves.
QWidget *DxFinanceScreen::overview(int w)
{
    const DxfOverview &o = m_page->overview;
    // Shared by the balance and the line under it. The card's accent bar has a positive colour of
    // its own, kHeadAccent, but uses the same kNegative when o.positive is false.
    const QColor signColor = o.positive ? palette::kMoneyIn : palette::kNegative;
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("dxf-overview"));
    auto *outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The summary card.
    auto *card =
        new DxfBox(o.positive ? palette::kHeadAccent : palette::kNegative, QMargins(), true, 3);
    card->setObjectName(QStringLiteral("dxf-summary"));
    QVBoxLayout *cardColumn = card->column();

    auto *headBox = new DxfBox(std::nullopt, QMargins(14, 14, 14, 14));
    headBox->setPlain(true);
    headBox->setFill(palette::kHeadTo);
    QWidget *left = dfo::column(
        {dxfLabel(t("flow_eyebrow"), automation_finance_type::kEyebrowPx, QFont::Normal,
                  palette::kFaint),
         dxfLabel(t("summary") + QStringLiteral(" · ") + m_page->period, dfo::kHeadingText,
                  QFont::Black, palette::kInk),
         dxfLabel(t("dx_fin_overview_hint"), kSmallText, QFont::Normal, palette::kMuted)});
    KKitLabel *balance = dxfLabel(o.balance, dfo::kBalanceText, QFont::Black, signColor);
    balance->setObjectName(QStringLiteral("dxf-balance"));
    balance->setAlignment(Qt::AlignRight);
    QWidget *signLine =
        o.positive ? dfo::iconText(QStringLiteral("check_circle"), t("dx_fin_flow_in_the_black"),
                                   kSmallText, QFont::DemiBold, signColor)
                   : dfo::iconText(QStringLiteral("warning_amber"), t("dx_fin_flow_in_the_red"),
                                   kSmallText, QFont::DemiBold, signColor);
    signLine->setObjectName(QStringLiteral("dxf-sign"));
    KKitLabel *balanceCaption =
        dxfLabel(t("dx_fin_projected_balance"), kSmallText, QFont::Normal, palette::kMuted);
    balanceCaption->setAlignment(Qt::AlignRight);
    auto *right = new QWidget;
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(2);
    // The alignment keeps each line at its natural width against the right edge. Stretched over
    // the column, the sign line would start with its icon at the left end.
    rightColumn->addWidget(balanceCaption, 0, Qt::AlignRight);
    rightColumn->addWidget(balance, 0, Qt::AlignRight);
    rightColumn->addWidget(signLine, 0, Qt::AlignRight);
    auto *headRow = new QHBoxLayout;
    headRow->setSpacing(12);
    headRow->addWidget(left, 1);
    headRow->addWidget(right, 0, Qt::AlignRight | Qt::AlignTop);
    headBox->column()->addLayout(headRow);
    cardColumn->addWidget(headBox);
    cardColumn->addWidget(dfo::divider());

    // The flow block and the first grid.
    auto *bars = new QWidget;
    bars->setObjectName(QStringLiteral("dxf-flow"));
    auto *barsColumn = new QVBoxLayout(bars);
    barsColumn->setContentsMargins(14, 14, 14, 14);
    barsColumn->setSpacing(0);
    barsColumn->addWidget(dxfLabel(t("dx_fin_flow_title"), automation_finance_type::kBlockTitlePx,
                                   QFont::Black, palette::kInk));
    barsColumn->addWidget(
        dxfLabel(t("dx_fin_flow_balance_hint"), kSmallText, QFont::Normal, palette::kMuted));
    barsColumn->addSpacing(8);
    // The bar shows the amount as text but takes its length from the separate percentage, which
    // DxfBar cuts to a whole number and holds between 0 and 100.
    auto *barIn = new DxfBar(QStringLiteral("download"), t("dx_fin_received_cash"), o.in, o.inPct,
                             palette::kMoneyIn);
    barIn->setObjectName(QStringLiteral("dxf-bar-in"));
    auto *barOut = new DxfBar(QStringLiteral("payments"), t("dx_fin_costs_monthly"), o.out,
                              o.outPct, palette::kCosts);
    barOut->setObjectName(QStringLiteral("dxf-bar-out"));
    barsColumn->addWidget(barIn);
    barsColumn->addWidget(barOut);
    // Takes up spare height when the grid beside this block is taller, so the bars stay directly
    // under the text and do not spread apart.
    barsColumn->addStretch(1);

    // The count text is used only above zero; otherwise the tile shows a plain 0, whatever
    // delinquentText holds.
    const QString delinquent =
        m_page->delinquent > 0 ? m_page->delinquentText : QStringLiteral("0");
    // Makes one tile and wires its tap. With an empty onTap, as for received and mrr, the tile is
    // neither marked as tappable nor connected. The flag has to be worked out before std::move
    // gives the function away. The object name is built from the key, so received becomes
    // dxf-kv-received.
    auto tile = [this](const char *key, const char *icon, const QString &label,
                       const QString &value, const QColor &color, const QString &sub,
                       std::function<void()> onTap) {
        auto *kv = dxfTile(QString::fromLatin1(icon), label, value, color, sub, bool(onTap));
        kv->setObjectName(QStringLiteral("dxf-kv-") + QLatin1String(key));
        if (onTap)
            connect(kv, &QAbstractButton::clicked, this, std::move(onTap));
        return static_cast<QWidget *>(kv);
    };
    const QList<QWidget *> first = {
        tile("received", "savings", t("dx_fin_received_cash"), o.received, palette::kMoneyIn,
             m_page->period, {}),
        tile("open", "hourglass_empty", t("dx_fin_invoice_sub_open"), o.open, palette::kCosts,
             o.openCount + QLatin1Char(' ') + t("dx_fin_invoices_short"),
             [this] {
                 // The tab and its sub-tab are set before render(), so that one redraw already
                 // works with both. The other tiles that lead to a tab keep the same order.
                 m_tab = QStringLiteral("invoices");
                 m_invSub = QStringLiteral("open");
                 render();
             }),
        tile("overdue", "warning_amber", t("dx_fin_invoice_sub_overdue"), o.overdue,
             palette::kNegative, delinquent + QLatin1Char(' ') + t("dx_fin_delinquent_short"),
             [this] {
                 m_tab = QStringLiteral("invoices");
                 m_invSub = QStringLiteral("overdue");
                 render();
             }),
        tile("costs", "layers", t("dx_fin_costs_monthly"), o.out, palette::kViolet, o.costCount,
             [this] {
                 m_tab = QStringLiteral("costs");
                 m_costSub = QStringLiteral("services");
                 render();
             }),
    };
    // The last tile leaves through go(), not through m_tab and render() like the other tappable
    // ones. It reads the link from m_page when tapped, so the lambda holds no reference to the
    // local o.
    const QList<QWidget *> second = {
        tile("mrr", "show_chart", QStringLiteral("MRR"), o.mrr, palette::kBrand,
             o.contracts + QLatin1Char(' ') + t("dx_fin_contracts_short"), {}),
        tile("analysis", "shield", t("dx_fin_invoice_sub_analysis"), o.analysis, palette::kBrand,
             t("dx_collection_approvals_menu"),
             [this] {
                 m_tab = QStringLiteral("invoices");
                 m_invSub = QStringLiteral("analysis");
                 render();
             }),
        tile("furikomi", "account_balance", t("dx_fk_tab"), o.furikomi, palette::kBrand,
             t("dx_fin_pending_charges"),
             [this] {
                 m_tab = QStringLiteral("furikomi");
                 render();
             }),
        tile("dossiers", "account_tree", t("dx_fin_dossiers"), o.dossiersCount, palette::kBrand,
             o.dossiersOpen + QLatin1Char(' ') + t("dx_fin_dossiers_open"),
             [this] { go(m_page->overview.ledgerLink); }),
    };
    QWidget *firstGrid =
        dfo::grid(first, dfo::kFirstGridCols, dfo::kFirstGridCell, QStringLiteral("dxf-grid-1"));
    // At exactly kFlowBeside the blocks are still stacked. Both forms use the same bars and
    // firstGrid widgets, so each branch must place both, or one would be left without a parent.
    if (w > kFlowBeside) {
        auto *pair = new QWidget;
        pair->setObjectName(QStringLiteral("dxf-flow-beside"));
        auto *line = new QHBoxLayout(pair);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        line->addWidget(bars, dfo::kFlowShare);
        line->addWidget(dfo::divider(), 0);
        // Turns the divider upright: the width is fixed at 1 px, and the next two calls undo the
        // fixed height from divider(), so the box can grow as tall as its neighbours. Index 1 is
        // the second item of this row; a widget inserted before it would be changed in its place.
        line->itemAt(1)->widget()->setFixedWidth(1);
        line->itemAt(1)->widget()->setMinimumHeight(0);
        line->itemAt(1)->widget()->setMaximumHeight(QWIDGETSIZE_MAX);
        line->addWidget(firstGrid, dfo::kGridShare);
        cardColumn->addWidget(pair);
    } else {
        cardColumn->addWidget(bars);
        cardColumn->addWidget(dfo::divider());
        cardColumn->addWidget(firstGrid);
    }
    cardColumn->addWidget(dfo::divider());
    cardColumn->addWidget(dfo::grid(second, dfo::kSecondGridCols, dfo::kSecondGridCell,
                                    QStringLiteral("dxf-grid-2")));
    cardColumn->addWidget(dfo::divider());

    // The automation row.
    auto *autoRow = new KTapArea(QMargins(14, 10, 14, 10), nullptr);
    autoRow->setObjectName(QStringLiteral("dxf-automation"));
    auto *autoContent = new QWidget(autoRow);
    auto *autoLine = new QHBoxLayout(autoContent);
    autoLine->setContentsMargins(0, 0, 0, 0);
    autoLine->setSpacing(6);
    autoLine->addWidget(dfo::iconText(QStringLiteral("smart_toy"), t("dx_fin_ops_summary"),
                                      automation_finance_type::kBlockTitlePx, QFont::Bold,
                                      palette::kInk),
                        1);
    autoLine->addWidget(dxfPillLabel(t("dx_fin_automation_pill"), u"ok", false));
    auto *guard = m_page->overview.guardOn
                      ? dxfPillLabel(t("dx_fin_ops_guard_on"), QStringLiteral("warn"), false)
                      : dxfPillLabel(t("dx_fin_ops_guard_off"), QStringLiteral("ok"), false);
    guard->setObjectName(QStringLiteral("dxf-guard"));
    autoLine->addWidget(guard);
    // Without a lastCron text the row ends after the guard pill, and no widget named dxf-last-cron
    // exists.
    if (!o.lastCron.isEmpty()) {
        QWidget *cron =
            dfo::iconText(QStringLiteral("schedule"), o.lastCron,
                          automation_finance_type::kCaptionPx, QFont::Normal, palette::kMuted);
        cron->setObjectName(QStringLiteral("dxf-last-cron"));
        autoLine->addWidget(cron);
    }
    autoRow->setContent(autoContent);
    connect(autoRow, &QAbstractButton::clicked, this, [this] { toggleAutomation(); });
    cardColumn->addWidget(autoRow);
    // The details are not hidden and shown: they are built only if m_autoOpen is already set at
    // this point, so a change of the flag takes effect when the tab is built again.
    if (m_autoOpen) {
        QWidget *details = dfo::column({dfo::iconText(QStringLiteral("notifications"), o.sched,
                                                      kSmallText, QFont::Normal, palette::kMuted),
                                        dfo::iconText(QStringLiteral("shield"), o.lifecycle,
                                                      kSmallText, QFont::Normal, palette::kMuted)},
                                       4, QMargins(14, 0, 14, 12));
        details->setObjectName(QStringLiteral("dxf-automation-details"));
        cardColumn->addWidget(details);
    }
    outer->addWidget(card);
    outer->addSpacing(14);

    // Recent receipts.
    auto *receipts = new QWidget;
    auto *receiptsColumn = new QVBoxLayout(receipts);
    receiptsColumn->setContentsMargins(0, 0, 0, 0);
    receiptsColumn->setSpacing(0);
    if (o.recent.isEmpty()) {
        KKitLabel *none =
            dxfLabel(t("dx_fin_no_recent_receipts"), kSmallText, QFont::Normal, palette::kFaint);
        none->setAlignment(Qt::AlignCenter);
        none->setObjectName(QStringLiteral("dxf-no-receipts"));
        none->setContentsMargins(18, 18, 18, 18);
        receiptsColumn->addWidget(none);
    }
    for (int i = 0; i < o.recent.size(); ++i) {
        const DxfReceipt &r = o.recent.at(i);
        auto *row = new DxfBox(std::nullopt, QMargins(12, 9, 12, 9));
        row->setPlain(true);
        // The rule is a 1 px line along the bottom of the row, which a plain box still draws
        // although it has no border. The last row has it as well.
        row->setRule(true);
        row->setObjectName(QStringLiteral("dxf-receipt-") + QString::number(i));
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        auto *square = new DxfBox(std::nullopt, QMargins(5, 5, 5, 5));
        square->setPlain(true);
        square->setFill(palette::kReceiptGround);
        // A fixed 26 px square less 5 px of padding on each side leaves 16 px, enough for the 14
        // px icon.
        square->setFixedSize(26, 26);
        square->column()->addWidget(
            new KIconView(KKitStyle::icon(QStringLiteral("download")), 14, palette::kMoneyIn));
        line->addWidget(square, 0, Qt::AlignVCenter);
        line->addWidget(
            dfo::column({dxfLabel(r.company, automation_finance_type::kItemNamePx, QFont::Bold,
                                  palette::kInk),
                         dxfLabel(r.description, kSmallText, QFont::Normal, palette::kMuted)}),
            1);
        if (w >= dfo::kDateFrom) {
            KKitLabel *date = dxfLabel(r.date, kSmallText, QFont::Normal, palette::kMuted);
            date->setObjectName(QStringLiteral("dxf-receipt-date"));
            line->addWidget(date, 0, Qt::AlignVCenter);
            // This comes on top of the row's own spacing of 10 px, so the amount stands 22 px from
            // the date.
            line->addSpacing(12);
        }
        line->addWidget(
            dxfLabel(r.amount, automation_finance_type::kAmountPx, QFont::Black, palette::kMoneyIn),
            0, Qt::AlignVCenter);
        row->column()->addLayout(line);
        receiptsColumn->addWidget(row);
    }
    // The figure in the heading is the page's recentCount text; it is not counted from the rows
    // built here.
    QWidget *receiptsSection =
        section(t("dx_fin_recent_receipts"), receipts,
                dxfLabel(o.recentCount, kSmallText, QFont::Normal, palette::kMuted),
                QStringLiteral("receipts"));

    // Dossiers.
    auto *dossiers = new QWidget;
    auto *dossiersColumn = new QVBoxLayout(dossiers);
    dossiersColumn->setContentsMargins(12, 12, 12, 12);
    dossiersColumn->setSpacing(8);
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(6);
    // One entry for each box in the row below. The label holds a translation key, which t()
    // resolves in the loop.
    struct Count {
        const char *icon;
        QColor color;
        const char *label;
        QString value;
    };
    const Count counts[] = {
        {"inventory_2", palette::kViolet, "dx_fin_dossiers", o.dossiersCount},
        {"folder_open", palette::kViolet, "dx_fin_dossiers_open", o.dossiersOpen},
        {"check_circle", palette::kMoneyIn, "dx_fin_dossiers_paid", o.dossiersPaid},
    };
    for (const Count &c : counts) {
        auto *box = new DxfBox(std::nullopt, QMargins(10, 10, 10, 10));
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(new KIconView(KKitStyle::icon(QString::fromLatin1(c.icon)), 18, c.color), 0,
                        Qt::AlignVCenter);
        // Both labels are made with oneLine set, so their text width does not count in the layout
        // and the three boxes can share the row equally. In a section 324 px wide, 24 px go to
        // margins and 12 px to gaps, which leaves 96 px for each box.
        line->addWidget(dfo::column({dxfLabel(t(c.label), automation_finance_type::kCaptionPx,
                                              QFont::Normal, palette::kMuted, true),
                                     dxfLabel(c.value, automation_finance_type::kSummaryFigurePx,
                                              QFont::Black, palette::kInk, true)}),
                        1);
        box->column()->addLayout(line);
        boxes->addWidget(box, 1);
    }
    dossiersColumn->addLayout(boxes);
    dossiersColumn->addWidget(
        dxfLabel(t("dx_fin_dossiers_hint"), kSmallText, QFont::Normal, palette::kMuted));
    auto *viewAll = new KTapArea(QMargins(), nullptr);
    viewAll->setObjectName(QStringLiteral("dxf-view-all"));
    KKitLabel *viewAllText = dxfLabel(t("view_all"), kSmallText, QFont::DemiBold, palette::kBrand);
    // The copy starts from the label's own font, so size and weight stay and only the underline is
    // added; it has no effect until setFont() hands it back.
    QFont underlined = viewAllText->font();
    underlined.setUnderline(true);
    viewAllText->setFont(underlined);
    viewAllText->setParent(viewAll);
    viewAll->setContent(viewAllText);
    connect(viewAll, &QAbstractButton::clicked, this, [this] { go(m_page->overview.ledgerLink); });
    QWidget *dossiersSection =
        section(t("dx_fin_dossiers_finance_jp"), dossiers, viewAll, QStringLiteral("dossiers"));

    // Side by side, the receipts get two thirds: of 912 px, 12 px are the gap and the rest splits
    // into 600 and 300. AlignTop keeps the shorter section at its own height instead of stretching
    // it to match the other.
    if (w > kSectionsBeside) {
        auto *pair = new QWidget;
        pair->setObjectName(QStringLiteral("dxf-sections-beside"));
        auto *line = new QHBoxLayout(pair);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(receiptsSection, 2, Qt::AlignTop);
        line->addWidget(dossiersSection, 1, Qt::AlignTop);
        outer->addWidget(pair);
    } else {
        outer->addWidget(receiptsSection);
        outer->addSpacing(12);
        outer->addWidget(dossiersSection);
    }
    return tab;
}
