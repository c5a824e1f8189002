// The customer invoices tab of the DX finance page: the client filter, the sub-tab chips and
// the rows of the sub-tab as a table (wide windows) or as cards, with each invoice's dossier,
// payment request and PDF.
#include "screens/automation_finance/dx_finance_parts.h"
#include "screens/automation_finance/dx_finance_screen.h"

#include "core/detach.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace dx_finance_invoices {

using namespace area::automation_finance;

constexpr int kPickerWidth = 420;
constexpr int kCardInset = 12;
constexpr int kCardInsetInGroup = 22;
constexpr int kGroupIndent = 12;

/// The table's columns: fixed widths, the third one flexible (0).
constexpr int kColumns[] = {96, 150, 0, 100, 96, 160, 150, 104, 60};
constexpr int kFlexibleMin = 200;

QWidget *stack(const QList<QWidget *> &children, int spacing = 2)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : children) {
        if (child)
            layout->addWidget(child);
    }
    return box;
}

QWidget *rowOf(const QList<QWidget *> &cells)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    for (QWidget *cell : cells) {
        if (cell)
            line->addWidget(cell);
    }
    line->addStretch(1);
    return row;
}

KKitLabel *muted(const QString &text, bool oneLine = false)
{
    return dxfLabel(text, kSmallText, QFont::Normal, palette::kMuted, oneLine);
}

KKitLabel *bold(const QString &text, const QColor &color = palette::kInk, bool oneLine = false)
{
    return dxfLabel(text, 13, QFont::Bold, color, oneLine);
}

QWidget *iconText(const QString &icon, const QString &text, const QColor &color,
                  QFont::Weight weight = QFont::Normal)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(new KIconView(KKitStyle::icon(icon), kSmallText + 1, color), 0,
                    Qt::AlignVCenter);
    line->addWidget(dxfLabel(text, kSmallText, weight, color), 1);
    return row;
}

QString channelIcon(const QString &channel)
{
    if (channel == u"sms")
        return QStringLiteral("sms");
    if (channel == u"post")
        return QStringLiteral("inbox");
    if (channel == u"portal")
        return QStringLiteral("public");
    if (channel == u"email")
        return QStringLiteral("mail_outline");
    return QStringLiteral("notifications");
}

/// A label that a tap on it runs `onTap` for (the company of an invoice).
QWidget *tappable(QWidget *content, QObject *context, std::function<void()> onTap)
{
    auto *tap = new KTapArea(QMargins(), nullptr);
    content->setParent(tap);
    tap->setContent(content);
    tap->setCursor(Qt::PointingHandCursor);
    QObject::connect(tap, &QAbstractButton::clicked, context, std::move(onTap));
    return tap;
}

} // namespace dx_finance_invoices

using namespace area::automation_finance;
namespace dfi = dx_finance_invoices;

QWidget *DxFinanceScreen::invoices(int w)
{
    const DxfInvoices &inv = m_page->invoices;
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("dxf-invoices"));
    auto *outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);

    // The filter card.
    auto *filter = new DxfBox(palette::kBrand, QMargins(14, 14, 14, 14));
    filter->setObjectName(QStringLiteral("dxf-filter"));
    auto *picker = new QWidget;
    auto *pickerColumn = new QVBoxLayout(picker);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    pickerColumn->setSpacing(4);
    pickerColumn->addWidget(dfi::muted(t("dx_fin_filter_client")));
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("dxf-client-") + QString::number(m_client) +
                         QLatin1Char('-') + QString::number(m_pageSerial));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    int selected = -1;
    int zero = -1;
    for (const DxfClient &c : m_page->clients) {
        combo->addItem(c.label, QVariant::fromValue(c.value));
        if (c.value == m_clientPick && selected < 0)
            selected = combo->count() - 1;
        if (c.value == 0 && zero < 0)
            zero = combo->count() - 1;
    }
    combo->setCurrentIndex(selected >= 0 ? selected : zero);
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        pickClient(index >= 0 ? combo->itemData(index).toLongLong() : 0);
    });
    pickerColumn->addWidget(combo);
    auto *apply =
        new DxfButton(t("apply"), QStringLiteral("filter_alt"), QStringLiteral("apply"), true);
    connect(apply, &QAbstractButton::clicked, this, [this] { applyClient(); });
    auto *clear =
        new DxfButton(t("clear"), QStringLiteral("rotate-ccw"), QStringLiteral("clear"), false);
    connect(clear, &QAbstractButton::clicked, this, [this] { clearClient(); });
    KKitLabel *summary = dfi::muted(inv.contracts + QLatin1Char(' ') + t("dx_fin_contracts_short") +
                                    QStringLiteral(" · ") + inv.pending + QLatin1Char(' ') +
                                    t("dx_fin_invoices_short"));
    summary->setObjectName(QStringLiteral("dxf-inv-summary"));
    summary->setWordWrap(false);
    auto *filterRow = new QWidget;
    auto *flow = new KFlowLayout(filterRow, 10, 10);
    if (w >= kPickerWide) {
        picker->setFixedWidth(dfi::kPickerWidth);
        flow->addWidget(picker);
        filter->column()->addWidget(filterRow);
    } else {
        filter->column()->addWidget(picker);
        filter->column()->addSpacing(10);
        filter->column()->addWidget(filterRow);
    }
    flow->addWidget(apply);
    flow->addWidget(clear);
    flow->addWidget(summary);
    outer->addWidget(filter);

    // The sub-tab chips.
    auto *chips = new DxfBox(std::nullopt, QMargins(8, 8, 8, 8));
    chips->setObjectName(QStringLiteral("dxf-inv-chips"));
    auto *chipRow = new QWidget;
    auto *chipFlow = new KFlowLayout(chipRow, 6, 6);
    struct Chip {
        const char *sub;
        const char *icon;
        const char *label;
    };
    const Chip chipList[] = {
        {"all", "list", "all"},
        {"open", "hourglass_empty", "dx_fin_invoice_sub_open"},
        {"overdue", "warning_amber", "dx_fin_invoice_sub_overdue"},
        {"analysis", "shield", "dx_fin_invoice_sub_analysis"},
    };
    for (const Chip &c : chipList) {
        const QString sub = QString::fromLatin1(c.sub);
        auto *chip = new DxfTabButton(DxfTabButton::Shape::Chip, QString::fromLatin1(c.icon),
                                      t(c.label), inv.count(c.sub), m_invSub == sub);
        chip->setObjectName(QStringLiteral("dxf-inv-") + sub);
        connect(chip, &QAbstractButton::clicked, this, [this, sub] { selectInvoiceSub(sub); });
        chipFlow->addWidget(chip);
    }
    chips->column()->addWidget(chipRow);
    outer->addWidget(chips);

    // The section of the sub-tab.
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    const bool analysis = m_invSub == u"analysis";
    if (inv.hasGroups && !analysis) {
        KKitLabel *legend = dfi::muted(QStringLiteral("▤ ") + t("dx_fin_grp_legend"));
        legend->setObjectName(QStringLiteral("dxf-grp-legend"));
        legend->setContentsMargins(12, 8, 12, 4);
        bodyColumn->addWidget(legend);
    }
    if (analysis) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("dxf-analysis"));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(10);
        column->addWidget(dfi::bold(t("dx_fin_invoice_sub_analysis") + QStringLiteral(": ") +
                                    inv.count("analysis")));
        auto *web =
            new DxfButton(t("dx_fin_invoice_sub_analysis") + QStringLiteral(" ↗"),
                          QStringLiteral("open_in_new"), QStringLiteral("analysis-web"), false);
        connect(web, &QAbstractButton::clicked, this, [this] { openAnalysisWeb(); });
        column->addWidget(web, 0, Qt::AlignLeft);
        bodyColumn->addWidget(box);
    } else {
        const QList<DxfInvoiceEntry> rows = inv.rowsOf(m_invSub);
        const bool onlyGroups = std::all_of(rows.begin(), rows.end(),
                                            [](const DxfInvoiceEntry &e) { return e.isGroup(); });
        if (onlyGroups) {
            KKitLabel *paid = dxfLabel(t("dx_fin_all_paid"), 13, QFont::Normal, palette::kFaint);
            paid->setObjectName(QStringLiteral("dxf-all-paid"));
            paid->setAlignment(Qt::AlignCenter);
            paid->setContentsMargins(18, 18, 18, 18);
            bodyColumn->addWidget(paid);
        } else if (w >= kTableFrom) {
            bodyColumn->addWidget(invoiceTable(rows, w));
        } else {
            bodyColumn->addWidget(invoiceCards(rows));
        }
    }
    QString title = t("dx_fin_invoice_sub_open");
    if (m_invSub == u"all")
        title = t("all");
    else if (m_invSub == u"overdue")
        title = t("dx_fin_invoice_sub_overdue");
    else if (analysis)
        title = t("dx_fin_invoice_sub_analysis");
    outer->addWidget(section(title, body,
                             m_page->canEdit ? webButton(QStringLiteral("invoices")) : nullptr,
                             QStringLiteral("invoices")));
    return tab;
}

QWidget *DxFinanceScreen::invoiceTable(const QList<DxfInvoiceEntry> &rows, int)
{
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("dxf-inv-table"));
    auto *column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto row = [](const QList<QWidget *> &cells, std::optional<QColor> bg) {
        auto *line = new DxfBox(std::nullopt, QMargins(0, 0, 0, 0));
        line->setPlain(true);
        line->setFill(bg.value_or(palette::kWhite));
        line->setRule(!bg);
        auto *cellsRow = new QHBoxLayout;
        cellsRow->setContentsMargins(0, 0, 0, 0);
        cellsRow->setSpacing(0);
        for (int i = 0; i < cells.size(); ++i) {
            auto *cell = new QWidget;
            auto *cellColumn = new QVBoxLayout(cell);
            cellColumn->setContentsMargins(8, 8, 8, 8);
            cellColumn->setSpacing(2);
            if (cells.at(i)) {
                // The flexible column's one-line texts take the cell's whole width.
                const Qt::Alignment align = i == 2   ? Qt::AlignVCenter
                                            : i == 7 ? Qt::AlignRight | Qt::AlignVCenter
                                                     : Qt::AlignLeft | Qt::AlignVCenter;
                cellColumn->addWidget(cells.at(i), 0, align);
            }
            const int width = dfi::kColumns[i];
            if (width > 0) {
                cell->setFixedWidth(width);
                cellsRow->addWidget(cell, 0);
            } else {
                cell->setMinimumWidth(dfi::kFlexibleMin);
                cellsRow->addWidget(cell, 1);
            }
        }
        line->column()->addLayout(cellsRow);
        return static_cast<QWidget *>(line);
    };

    // The head row.
    const char *heads[] = {
        nullptr,         "dx_col_company", "dx_field_description",   "dx_fin_due",
        "dx_col_status", "dx_fin_dossier", "dx_fin_charge_sent_col", "dx_fin_amount",
        "dx_col_actions"};
    QList<QWidget *> headCells;
    for (const char *head : heads) {
        const QString text = head ? t(head).toUpper() : QStringLiteral("#");
        KKitLabel *label = dxfLabel(text, 10.5, QFont::DemiBold, palette::kFaint, true);
        label->setLetterSpacing(0.6);
        headCells << label;
    }
    column->addWidget(row(headCells, palette::kHeadStrip));

    for (const DxfInvoiceEntry &e : rows) {
        QList<QWidget *> cells;
        if (e.isGroup()) {
            auto *ref = new QWidget;
            auto *refLine = new QHBoxLayout(ref);
            refLine->setContentsMargins(0, 0, 0, 0);
            refLine->setSpacing(4);
            refLine->addWidget(
                new KIconView(KKitStyle::icon(QStringLiteral("layers")), 13, palette::kBrand));
            refLine->addWidget(dfi::bold(e.ref));
            cells << ref << dfi::bold(e.company);
            cells << dfi::stack({dfi::bold(e.kind), dfi::muted(e.countLabel),
                                 e.notes.isEmpty() ? nullptr
                                                   : dxfLabel(e.notes, kSmallText, QFont::Normal,
                                                              palette::kNotes, true)});
            cells << dfi::stack({dxfLabel(e.due, kSmallText, QFont::Normal, palette::kInk),
                                 e.dueMore.isEmpty() ? nullptr : dfi::muted(e.dueMore)});
            cells << dfi::stack(
                {new DxfPill(e.pill, e.tone), e.mix.isEmpty() ? nullptr : dfi::muted(e.mix)});
            cells << dfi::muted(QStringLiteral("—"));
            cells << dfi::stack({e.emailed.isEmpty() ? nullptr
                                                     : dfi::iconText(QStringLiteral("mail_outline"),
                                                                     e.emailed, palette::kInk),
                                 dfi::muted(e.emails)});
            KKitLabel *total = dxfLabel(e.total, 13, QFont::Black, palette::kInk);
            total->setAlignment(Qt::AlignRight);
            KKitLabel *totalNote = dxfLabel(e.totalNote, 11, QFont::Normal, palette::kMuted);
            totalNote->setAlignment(Qt::AlignRight);
            cells << dfi::stack({total, totalNote});
            auto *open = new DxfIconButton(QStringLiteral("layers"), palette::kBrand, e.ref);
            const DxfLink link = e.link;
            connect(open, &QAbstractButton::clicked, this, [this, link] { go(link); });
            cells << open;
            QWidget *line = row(cells, palette::kGroupRow);
            line->setObjectName(QStringLiteral("dxf-row-group-") + e.ref);
            column->addWidget(line);
            continue;
        }
        const bool inv = e.type == u"inv";
        QWidget *idCell = dfi::stack({dfi::bold(QStringLiteral("#") + e.id), dfi::muted(e.period)});
        if (e.inGroup)
            idCell->setContentsMargins(dfi::kGroupIndent, 0, 0, 0);
        cells << idCell;
        if (inv) {
            const DxfLink link = e.clientLink;
            cells << dfi::tappable(dfi::bold(e.company), this, [this, link] { go(link); });
        } else {
            cells << dfi::muted(e.number);
        }
        cells << dfi::stack(
            {dxfLabel(e.description, kSmallText, QFont::Normal, palette::kInk, true),
             e.type == u"extra" ? dfi::muted(e.note) : nullptr});
        const bool overdue = e.status == u"overdue";
        cells << dxfLabel(e.due, kSmallText, overdue ? QFont::Bold : QFont::Normal,
                          overdue ? palette::kOverdue : palette::kInk);
        cells << new DxfPill(e.statusLabel, e.tone);
        cells << (inv ? dossierCell(e) : dfi::muted(QStringLiteral("—")));
        cells << (inv ? chargeCell(e) : dfi::muted(QStringLiteral("—")));
        KKitLabel *amount = dfi::bold(e.amount);
        amount->setAlignment(Qt::AlignRight);
        cells << amount;
        cells << acts(e);
        QWidget *line = row(cells, std::nullopt);
        line->setObjectName(QStringLiteral("dxf-row-") + e.id);
        column->addWidget(line);
    }
    auto *scroll = new DxfSideScroll(table, kTableMinWidth);
    scroll->setObjectName(QStringLiteral("dxf-inv-scroll"));
    return scroll;
}

QWidget *DxFinanceScreen::invoiceCards(const QList<DxfInvoiceEntry> &rows)
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("dxf-inv-cards"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const DxfInvoiceEntry &e : rows) {
        if (e.isGroup()) {
            auto *card = new DxfBox(std::nullopt, QMargins(12, 10, 12, 10));
            card->setPlain(true);
            card->setFill(palette::kGroupRow);
            card->setObjectName(QStringLiteral("dxf-card-group-") + e.ref);
            auto *top = new QHBoxLayout;
            top->setSpacing(6);
            top->addWidget(
                new KIconView(KKitStyle::icon(QStringLiteral("layers")), 13, palette::kBrand));
            top->addWidget(dfi::bold(e.ref + QStringLiteral(" · ") + e.company), 1);
            top->addWidget(dxfLabel(e.total, 13, QFont::Black, palette::kInk));
            card->column()->addLayout(top);
            card->column()->addSpacing(4);
            card->column()->addWidget(dfi::rowOf(
                {new DxfPill(e.pill, e.tone),
                 dfi::muted(e.kind + QStringLiteral(" · ") + e.countLabel + QStringLiteral(" · ") +
                            e.due + QLatin1Char(' ') + e.dueMore)}));
            if (!e.notes.isEmpty())
                card->column()->addWidget(
                    dxfLabel(e.notes, kSmallText, QFont::Normal, palette::kNotes));
            auto *open = new DxfIconButton(QStringLiteral("open_in_new"), palette::kBrand, e.ref);
            const DxfLink link = e.link;
            connect(open, &QAbstractButton::clicked, this, [this, link] { go(link); });
            card->column()->addWidget(open, 0, Qt::AlignRight);
            column->addWidget(card);
            continue;
        }
        const bool inv = e.type == u"inv";
        const bool extra = e.type == u"extra";
        const int inset = e.inGroup ? dfi::kCardInsetInGroup : dfi::kCardInset;
        auto *card = new DxfBox(std::nullopt, QMargins(inset, 10, 12, 10));
        card->setPlain(true);
        card->setRule(true);
        card->setObjectName(QStringLiteral("dxf-card-") + e.id);
        auto *top = new QHBoxLayout;
        top->setSpacing(6);
        top->addWidget(dfi::bold(QStringLiteral("#") + e.id));
        top->addWidget(dfi::muted(e.period, true), 1);
        top->addWidget(dxfLabel(e.amount, 13, QFont::Black, palette::kInk));
        card->column()->addLayout(top);
        if (inv) {
            const DxfLink link = e.clientLink;
            card->column()->addWidget(
                dfi::tappable(dfi::bold(e.company), this, [this, link] { go(link); }), 0,
                Qt::AlignLeft);
        }
        card->column()->addWidget(
            dfi::muted(extra ? e.number + QStringLiteral(" · ") + e.description : e.description));
        if (extra)
            card->column()->addWidget(dxfLabel(e.note, kSmallText, QFont::Normal, palette::kFaint));
        card->column()->addSpacing(4);
        const bool overdue = e.status == u"overdue";
        card->column()->addWidget(
            dfi::rowOf({new DxfPill(e.statusLabel, e.tone),
                        dxfLabel(t("dx_fin_due") + QStringLiteral(": ") + e.due, kSmallText,
                                 overdue ? QFont::Bold : QFont::Normal,
                                 overdue ? palette::kOverdue : palette::kInk),
                        inv ? dossierCell(e) : nullptr}));
        auto *last = new QHBoxLayout;
        last->setSpacing(6);
        if (inv)
            last->addWidget(chargeCell(e), 1);
        else
            last->addStretch(1);
        last->addWidget(acts(e), 0, Qt::AlignRight);
        card->column()->addLayout(last);
        column->addWidget(card);
    }
    return list;
}

QWidget *DxFinanceScreen::acts(const DxfInvoiceEntry &entry)
{
    if (!entry.pdf)
        return new QWidget;
    auto *pdf =
        new DxfIconButton(QStringLiteral("picture_as_pdf"), palette::kBrand, t("dx_fin_row_pdf"));
    pdf->setObjectName(QStringLiteral("dxf-pdf-") + entry.id);
    pdf->setEnabled(!loadCycle().isLoading() && !m_pdfBusy);
    const QString id = entry.id;
    connect(pdf, &QAbstractButton::clicked, this,
            [this, id] { kDetach(showPdf(id), QStringLiteral("dx_finance pdf")); });
    return pdf;
}

QWidget *DxFinanceScreen::dossierCell(const DxfInvoiceEntry &entry)
{
    if (!entry.dossier)
        return dfi::muted(t("dx_fin_no_dossier"));
    auto *chip = new DxfBox(std::nullopt, QMargins(8, 3, 8, 3));
    chip->setPlain(true);
    chip->setFill(palette::kDossierGround);
    auto *line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(
        new KIconView(KKitStyle::icon(QStringLiteral("folder_open")), 12, palette::kDossierInk));
    line->addWidget(dxfLabel(entry.dossier->code, kSmallText, QFont::Bold, palette::kDossierInk));
    chip->column()->addLayout(line);
    const DxfLink link = entry.dossier->link;
    QWidget *tap = dfi::tappable(chip, this, [this, link] { go(link); });
    tap->setObjectName(QStringLiteral("dxf-dossier-") + entry.id);
    return tap;
}

QWidget *DxFinanceScreen::chargeCell(const DxfInvoiceEntry &entry)
{
    if (!entry.charge)
        return dfi::muted(t("dx_fin_charge_never"));
    const DxfCharge &c = *entry.charge;
    KKitLabel *read =
        c.readOk ? dxfLabel(c.read, kSmallText, QFont::Bold, palette::kReadOk) : dfi::muted(c.read);
    read->setObjectName(QStringLiteral("dxf-charge-read-") + entry.id);
    return dfi::stack(
        {dfi::iconText(dfi::channelIcon(c.channel), c.when, palette::kInk, QFont::DemiBold), read});
}
