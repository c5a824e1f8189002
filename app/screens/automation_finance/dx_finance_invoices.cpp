// The customer invoices tab of the DX finance page: the client filter, the sub-tab chips and
// the rows of the sub-tab as a table (wide windows) or as cards, with each invoice's dossier,
// payment request and PDF.
#include "screens/automation_finance/automation_finance_type.h"
#include "screens/automation_finance/dx_finance_invoice_table.h"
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

// The client picker gets this fixed width only when it shares one flow row with the buttons (`w`
// at least `kPickerWide`). On narrower windows it goes into the card's column by itself with no
// fixed width.
constexpr int kPickerWidth = 420;
constexpr int kCardInset = 12;
// Left margin of a card whose invoice belongs to a group: 22 against 12, so it stands 10 further
// in than a loose one. The top, right and bottom margins are the same for both.
constexpr int kCardInsetInGroup = 22;
// The table's counterpart of the card inset: room kept on the left of a grouped invoice's first
// cell, while its other cells stay on their columns.
constexpr int kGroupIndent = 12;

/// The table's columns: fixed widths, the third one flexible (0).
constexpr int kColumns[] = {96, 150, 0, 100, 96, 160, 150, 104, 60};
// The eight fixed columns add up to 916, so with this least width for the third one the columns
// come to 1116 before any fixed column widens for its content.
constexpr int kFlexibleMin = 200;

// Null children are skipped, so a caller can pass an optional part without testing for it. The box
// has no parent yet; it is the caller's until a layout or another widget takes it.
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

// Null cells are skipped here too, which is how the cards leave out the dossier of an entry that
// is not an invoice. The stretch at the end takes the spare width, so the cells stay packed on the
// left.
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
    return dxfLabel(text, automation_finance_type::kEmphasisPx, QFont::Bold, color, oneLine);
}

// The label has the stretch and the icon none, so the text takes the remaining width and the icon
// stays centred beside it.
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

// The match is exact and case sensitive. An unknown or empty channel falls through to the bell, so
// a caller always gets an icon name. The table and the cards both use it, which keeps a channel's
// icon the same in both.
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
    // `context` bounds the connection's life: once that object is destroyed the handler no longer
    // runs, so a handler that captures the screen is tied to the screen as well as to the tap
    // area.
    QObject::connect(tap, &QAbstractButton::clicked, context, std::move(onTap));
    return tap;
}

} // namespace dx_finance_invoices

using namespace area::automation_finance;
namespace dfi = dx_finance_invoices;

// Builds the tab for width `w` from the page at hand, so `m_page` must be set. Besides returning
// the widget it records the chips, the title, the holder and the body in members;
// `switchInvoiceSub` later updates those without building the filter and the chips again.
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
    // The name carries the client and the load it was built for: client 7 at load 3 gives
    // "dxf-client-7-3". A combo built for another client or load thus answers to another name.
    combo->setObjectName(QStringLiteral("dxf-client-") + QString::number(m_client) +
                         QLatin1Char('-') + QString::number(m_shownLoad));
    // The combo asks for room for 8 characters and the icon, whatever its entries hold, so one
    // long client label cannot force the filter card wider.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    // The first entry that matches wins, in both searches. With the values 0, 12, 30 a pick of 30
    // selects index 2, and a pick of 99, which is not listed, falls back to index 0. If the value
    // 0 is missing too, the index stays -1 and the combo shows no choice.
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
    // `activated` comes only from a choice by the user, not from `setCurrentIndex`, so filling the
    // combo above does not call `pickClient`.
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
    // On one line the summary is a single block for the flow layout, which moves it whole to the
    // next line when the row is full.
    summary->setWordWrap(false);
    auto *filterRow = new QWidget;
    auto *flow = new KFlowLayout(filterRow, 10, 10);
    // The flow places its items in the order they are added, so on wide windows the picker has to
    // go in here, before the buttons and the summary that both branches share.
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
    struct SubTabChoice {
        const char *sub;
        const char *icon;
        const char *label;
    };
    const SubTabChoice chipList[] = {
        {"all", "list", "all"},
        {"open", "hourglass_empty", "dx_fin_invoice_sub_open"},
        {"overdue", "warning_amber", "dx_fin_invoice_sub_overdue"},
        {"analysis", "shield", "dx_fin_invoice_sub_analysis"},
    };
    for (const SubTabChoice &c : chipList) {
        // The click handler below captures this string by value. It must not capture `c`, which
        // refers to an array that is gone when the method returns.
        const QString sub = QString::fromLatin1(c.sub);
        auto *chip = new DxfTabButton(DxfTabButton::Shape::Chip, QString::fromLatin1(c.icon),
                                      t(c.label), inv.count(c.sub), m_invSub == sub);
        // `switchInvoiceSub` finds the chip to select by comparing this name with the same prefix
        // plus the current sub-tab, so the prefix has to change in both places or no chip will
        // look selected.
        chip->setObjectName(QStringLiteral("dxf-inv-") + sub);
        connect(chip, &QAbstractButton::clicked, this, [this, sub] { selectInvoiceSub(sub); });
        chipFlow->addWidget(chip);
        m_invChips.append(chip);
    }
    chips->column()->addWidget(chipRow);
    outer->addWidget(chips);

    // The section of the sub-tab: a sub-tab switch builds its body anew in place.
    auto *holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    holderColumn->setSpacing(0);
    // The body sits alone in a holder so that it can be replaced later while the section around
    // it, with its title and web button, stays as it is.
    m_invBody = invoiceBody(w);
    holderColumn->addWidget(m_invBody);
    m_invHolder = holder;
    QWidget *card = section(invoiceTitle(), holder,
                            m_page->canEdit ? webButton(QStringLiteral("invoices")) : nullptr,
                            QStringLiteral("invoices"));
    // The title label is looked up by its name inside the new section. If nothing has that name
    // the member is null, and a sub-tab switch then leaves the title alone.
    m_invTitle = card->findChild<KKitLabel *>(QStringLiteral("dxf-sect-invoices-title"));
    outer->addWidget(card);
    return tab;
}

// The last return serves "open" and also any value the tests above do not know, so the section
// always has a title.
QString DxFinanceScreen::invoiceTitle() const
{
    if (m_invSub == u"all")
        return t("all");
    if (m_invSub == u"overdue")
        return t("dx_fin_invoice_sub_overdue");
    if (m_invSub == u"analysis")
        return t("dx_fin_invoice_sub_analysis");
    return t("dx_fin_invoice_sub_open");
}

// Chooses one of four bodies for `m_invSub`: the analysis box, the "all paid" line, the table or
// the cards. `switchInvoiceSub` repeats these conditions to tell whether the new body would be a
// table, so a change to them here must be made there as well.
QWidget *DxFinanceScreen::invoiceBody(int w)
{
    const DxfInvoices &inv = m_page->invoices;
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    const bool analysis = m_invSub == u"analysis";
    // `hasGroups` does not depend on the sub-tab, so the legend is the same for all of them but
    // the analysis. That is why a switch from table to table can leave it untouched.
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
        return body;
    }
    const QList<qsizetype> shown = inv.indexesOf(m_invSub);
    // Group heads alone do not count as something to show. `all_of` is also true for an empty
    // list, so a sub-tab with no entries gets the "all paid" line too.
    const bool onlyGroups = std::all_of(
        shown.begin(), shown.end(), [&inv](qsizetype i) { return inv.entries.at(i).isGroup(); });
    if (onlyGroups) {
        KKitLabel *paid = dxfLabel(t("dx_fin_all_paid"), automation_finance_type::kBodyPx,
                                   QFont::Normal, palette::kFaint);
        paid->setObjectName(QStringLiteral("dxf-all-paid"));
        paid->setAlignment(Qt::AlignCenter);
        paid->setContentsMargins(18, 18, 18, 18);
        bodyColumn->addWidget(paid);
    } else if (w >= kTableFrom) {
        // The table holds every entry; a sub-tab shows some of them.
        bodyColumn->addWidget(invoiceTable(inv.entries, w));
        // `invoiceTable` has just set `m_invTable` and filled it, and `setRows` shows every row,
        // so the choice of rows has to come after it.
        m_invTable->showOnly(tableRows(shown));
    } else {
        // Unlike the table, the cards are built for the entries of this sub-tab only, so each
        // switch between card lists builds them anew.
        bodyColumn->addWidget(invoiceCards(inv.rowsOf(m_invSub)));
    }
    return body;
}

// Turns places in `entries` into places in the table, which are one higher because of the head:
// entries 0 and 3 give rows 0, 1 and 4. An empty list gives the head alone.
QList<qsizetype> DxFinanceScreen::tableRows(const QList<qsizetype> &entries)
{
    // The head, then the entries (the table's rows are the head and every entry).
    QList<qsizetype> out{0};
    out.reserve(entries.size() + 1);
    for (const qsizetype i : entries)
        out.append(i + 1);
    return out;
}

// Brings the shown tab to the sub-tab already stored in `m_invSub`. Returns true when that was
// done in place, and false when it could not be, in which case nothing has been changed and the
// tab still shows the former sub-tab.
bool DxFinanceScreen::switchInvoiceSub()
{
    // All of this is tested before the first change. A width band other than the one the tab was
    // built for also ends here, since the parts outside the body were laid out for the old one.
    if (m_tab != u"invoices" || !m_page || !m_invHolder || !m_invBody || band() != m_band)
        return false;
    const DxfInvoices &inv = m_page->invoices;
    const QList<qsizetype> shown = inv.indexesOf(m_invSub);
    // The same tests as in `invoiceBody`, taken at the present width: no analysis, wide enough,
    // and at least one entry that is not a group.
    const bool table = m_invSub != u"analysis" && width() >= kTableFrom &&
                       !std::all_of(shown.begin(), shown.end(),
                                    [&inv](qsizetype i) { return inv.entries.at(i).isGroup(); });
    // The chips are held by guarded pointers, which turn null when a chip is deleted, so a stale
    // entry in the list is passed over.
    for (const QPointer<DxfTabButton> &chip : std::as_const(m_invChips)) {
        if (chip)
            chip->setSelected(chip->objectName() == QStringLiteral("dxf-inv-") + m_invSub);
    }
    if (m_invTitle)
        m_invTitle->setText(invoiceTitle());
    // From one table to another only the rows shown change.
    if (table && m_invTable) {
        m_invTable->showOnly(tableRows(shown));
        return true;
    }
    // Nothing in the former body brought the switch: it goes at once, so that only the new
    // body answers to its names.
    delete m_invBody.data();
    // Built at the present width, which may differ from the one the tab was made with as long as
    // the band is the same.
    m_invBody = invoiceBody(width());
    m_invHolder->layout()->addWidget(m_invBody);
    // Shown now, not at the next turn of the event loop: the switch is in the next frame.
    m_invBody->show();
    return true;
}

// Describes the entries as plain data for the table, without a widget per cell. The head is row 0
// and entry `i` is row `i + 1`; `tableRows` counts on this, so no entry may be skipped or moved.
// Each row must also have nine cells, in the order of `kColumns`, which is why a cell with nothing
// to say still gets a dash or an empty cell.
QWidget *DxFinanceScreen::invoiceTable(const QList<DxfInvoiceEntry> &rows, int)
{
    using Kind = DxfPiece::Kind;
    const auto text = [](const QString &value, qreal px, QFont::Weight weight, const QColor &color,
                         bool oneLine = false) {
        DxfPiece piece;
        piece.text = value;
        piece.px = px;
        piece.weight = weight;
        piece.color = color;
        piece.oneLine = oneLine;
        return piece;
    };
    const auto muted = [&text](const QString &value) {
        return text(value, kSmallText, QFont::Normal, palette::kMuted);
    };
    const auto bold = [&text](const QString &value) {
        return text(value, automation_finance_type::kEmphasisPx, QFont::Bold, palette::kInk);
    };
    // Only the label and the tone are set; size, weight and colour keep the piece's defaults.
    const auto pill = [](const QString &label, const QString &tone) {
        DxfPiece piece;
        piece.kind = Kind::Pill;
        piece.text = label;
        piece.tone = tone;
        return piece;
    };
    const auto iconText = [](const QString &icon, const QString &value, const QColor &color,
                             QFont::Weight weight) {
        DxfPiece piece;
        piece.kind = Kind::IconText;
        piece.icon = icon;
        piece.text = value;
        piece.px = kSmallText;
        piece.weight = weight;
        piece.color = color;
        return piece;
    };
    const auto cell = [](QList<DxfPiece> pieces, int indent = 0) {
        return DxfTableCell{std::move(pieces), indent};
    };

    QList<DxfTableRow> lines;
    lines.reserve(rows.size() + 1);
    // The head row.
    const char *heads[] = {
        nullptr,         "dx_col_company", "dx_field_description",   "dx_fin_due",
        "dx_col_status", "dx_fin_dossier", "dx_fin_charge_sent_col", "dx_fin_amount",
        "dx_col_actions"};
    DxfTableRow head;
    head.fill = palette::kHeadStrip;
    // The null key stands for the first column, whose head is a plain "#" and is not looked up.
    // The heads are one-line pieces, so a long translation widens its fixed column instead of
    // wrapping.
    for (const char *key : heads) {
        DxfPiece label =
            text(key ? t(key).toUpper() : QStringLiteral("#"),
                 automation_finance_type::kInvoiceHeadPx, QFont::DemiBold, palette::kFaint, true);
        label.letterSpacing = 0.6;
        head.cells << cell({label});
    }
    lines << head;

    for (const DxfInvoiceEntry &e : rows) {
        DxfTableRow line;
        if (e.isGroup()) {
            line.name = QStringLiteral("dxf-row-group-") + e.ref;
            line.fill = palette::kGroupRow;
            DxfPiece ref = iconText(QStringLiteral("layers"), e.ref, palette::kInk, QFont::Bold);
            // Without `iconPx` the icon would be one larger than the text, 14 beside 13. Setting
            // both to 13 makes them equal, as on the group's card.
            ref.px = 13;
            ref.iconPx = 13;
            // An id is read whole, never broken over two lines.
            ref.oneLine = true;
            ref.iconColor = palette::kBrand;
            line.cells << cell({ref}) << cell({bold(e.company)});
            // The kind and the count may wrap, but the notes, added only when there are any, are
            // held to one line and cut, so a long note does not make the row higher.
            QList<DxfPiece> kind{bold(e.kind), muted(e.countLabel)};
            if (!e.notes.isEmpty())
                kind << text(e.notes, kSmallText, QFont::Normal, palette::kNotes, true);
            line.cells << cell(kind);
            QList<DxfPiece> due{text(e.due, kSmallText, QFont::Normal, palette::kInk)};
            if (!e.dueMore.isEmpty())
                due << muted(e.dueMore);
            line.cells << cell(due);
            QList<DxfPiece> status{pill(e.pill, e.tone)};
            if (!e.mix.isEmpty())
                status << muted(e.mix);
            // The dash fills the dossier column, which a group row does not use. Without it the
            // cells that follow would each move one column to the left.
            line.cells << cell(status) << cell({muted(QStringLiteral("—"))});
            // The line with the mail icon appears only when `emailed` has text; `emails` is added
            // in either case, so the cell always has a piece.
            QList<DxfPiece> sent;
            if (!e.emailed.isEmpty())
                sent << iconText(QStringLiteral("mail_outline"), e.emailed, palette::kInk,
                                 QFont::Normal);
            sent << muted(e.emails);
            line.cells << cell(sent);
            line.cells << cell(
                {text(e.total, automation_finance_type::kAmountPx, QFont::Black, palette::kInk),
                 text(e.totalNote, automation_finance_type::kCaptionPx, QFont::Normal,
                      palette::kMuted)});
            // The button is painted by the table, so it reacts only through its link; with an
            // empty link it is drawn but takes no tap and no keyboard focus. Its text is not
            // painted: it serves as the tool tip and as the name a screen reader gives the link.
            DxfPiece open;
            open.kind = Kind::Button;
            open.icon = QStringLiteral("layers");
            open.color = palette::kBrand;
            open.text = e.ref;
            if (!e.link.empty())
                open.link = e.link;
            line.cells << cell({open});
            lines << line;
            continue;
        }
        // Only "inv" entries have a company, a dossier and a payment request in their row. Other
        // types show their number in the company column and dashes in the other two.
        const bool inv = e.type == u"inv";
        line.name = QStringLiteral("dxf-row-") + e.id;
        line.rule = true;
        line.cells << cell({bold(QStringLiteral("#") + e.id), muted(e.period)},
                           e.inGroup ? dfi::kGroupIndent : 0);
        if (inv) {
            // The link is set only when it leads somewhere, so a company without one is plain text
            // and is left out of the Tab order.
            DxfPiece company = bold(e.company);
            if (!e.clientLink.empty())
                company.link = e.clientLink;
            line.cells << cell({company});
        } else {
            line.cells << cell({muted(e.number)});
        }
        // The description is cut to one line here, while the cards let it wrap. The note of an
        // "extra" entry goes under it as a second piece that may wrap.
        QList<DxfPiece> description{
            text(e.description, kSmallText, QFont::Normal, palette::kInk, true)};
        if (e.type == u"extra")
            description << muted(e.note);
        line.cells << cell(description);
        const bool overdue = e.status == u"overdue";
        line.cells << cell({text(e.due, kSmallText, overdue ? QFont::Bold : QFont::Normal,
                                 overdue ? palette::kOverdue : palette::kInk)});
        line.cells << cell({pill(e.statusLabel, e.tone)});
        // Both branches add exactly two cells, the dossier and the payment request, so that the
        // amount lands in the eighth column.
        if (!inv) {
            line.cells << cell({muted(QStringLiteral("—"))}) << cell({muted(QStringLiteral("—"))});
        } else {
            if (e.dossier) {
                DxfPiece chip;
                chip.kind = Kind::Dossier;
                chip.text = e.dossier->code;
                chip.px = kSmallText;
                chip.weight = QFont::Bold;
                if (!e.dossier->link.empty())
                    chip.link = e.dossier->link;
                line.cells << cell({chip});
            } else {
                line.cells << cell({muted(t("dx_fin_no_dossier"))});
            }
            // The upper piece tells the channel and the time, the lower one whether it was read:
            // bold in its own colour when `readOk`, muted otherwise. `chargeCell` makes the same
            // choices for the cards.
            if (e.charge) {
                const DxfCharge &c = *e.charge;
                line.cells << cell(
                    {iconText(dfi::channelIcon(c.channel), c.when, palette::kInk, QFont::DemiBold),
                     c.readOk ? text(c.read, kSmallText, QFont::Bold, palette::kReadOk)
                              : muted(c.read)});
            } else {
                line.cells << cell({muted(t("dx_fin_charge_never"))});
            }
        }
        line.cells << cell({bold(e.amount)});
        // The piece only keeps a place free; `pdfId` is what the table hands to the button maker,
        // and the button is then laid over that place. The two belong together. A row without a
        // PDF leaves `pdfId` empty and adds an empty cell as its ninth.
        if (e.pdf) {
            DxfPiece pdf;
            pdf.kind = Kind::Pdf;
            line.cells << cell({pdf});
            line.pdfId = e.id;
        } else {
            line.cells << cell({});
        }
        lines << line;
    }

    auto *table = new DxfInvoiceTable(
        QList<int>(std::begin(dfi::kColumns), std::end(dfi::kColumns)), dfi::kFlexibleMin);
    table->setObjectName(QStringLiteral("dxf-inv-table"));
    m_invTable = table;
    // The maker runs when the table is first shown, not in this call, so `pdfButton` reads the
    // loading and busy state at that later moment.
    table->setRows(std::move(lines), [this](const QString &id) { return pdfButton(id); });
    connect(table, &DxfInvoiceTable::linkTapped, this, [this](const DxfLink &link) { go(link); });
    // The needed width depends on the pieces, so it can be asked only after `setRows`. The larger
    // of the two is used, so the fixed columns hold their ids and heads even when these need more
    // than `kTableMinWidth`.
    auto *scroll = new DxfSideScroll(table, std::max(kTableMinWidth, table->neededWidth()));
    scroll->setObjectName(QStringLiteral("dxf-inv-scroll"));
    return scroll;
}

// Builds a widget for each entry, in the order given. A group and an invoice get different cards,
// but both show the same fields and open the same links as their table rows.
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
            // The stretch lets the name take the spare width and wrap within it, which keeps the
            // total at the right edge.
            top->addWidget(dfi::bold(e.ref + QStringLiteral(" · ") + e.company), 1);
            top->addWidget(
                dxfLabel(e.total, automation_finance_type::kAmountPx, QFont::Black, palette::kInk));
            card->column()->addLayout(top);
            card->column()->addSpacing(4);
            card->column()->addWidget(dfi::rowOf(
                {dxfPillLabel(e.pill, e.tone),
                 dfi::muted(e.kind + QStringLiteral(" · ") + e.countLabel + QStringLiteral(" · ") +
                            e.due + QLatin1Char(' ') + e.dueMore)}));
            if (!e.notes.isEmpty())
                card->column()->addWidget(
                    dxfLabel(e.notes, kSmallText, QFont::Normal, palette::kNotes));
            auto *open = new DxfIconButton(QStringLiteral("open_in_new"), palette::kBrand, e.ref);
            // The handler needs its own copy of the link: `e` refers into `rows`, which the caller
            // passes as a temporary list that is gone long before a click.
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
        // The period is kept to one line and takes the spare width, so the amount beside it stays
        // at the right edge.
        top->addWidget(dfi::muted(e.period, true), 1);
        top->addWidget(
            dxfLabel(e.amount, automation_finance_type::kAmountPx, QFont::Black, palette::kInk));
        card->column()->addLayout(top);
        if (inv) {
            const DxfLink link = e.clientLink;
            card->column()->addWidget(
                dfi::tappable(dfi::bold(e.company), this, [this, link] { go(link); }), 0,
                Qt::AlignLeft);
        }
        // An "extra" entry has no company line, so its number is put before the description to
        // tell what it belongs to; its note follows as a label of its own.
        card->column()->addWidget(
            dfi::muted(extra ? e.number + QStringLiteral(" · ") + e.description : e.description));
        if (extra)
            card->column()->addWidget(dxfLabel(e.note, kSmallText, QFont::Normal, palette::kFaint));
        card->column()->addSpacing(4);
        const bool overdue = e.status == u"overdue";
        // The dossier cell is built for "inv" entries only. For the others the list holds a null
        // pointer, which `rowOf` passes over.
        card->column()->addWidget(
            dfi::rowOf({dxfPillLabel(e.statusLabel, e.tone),
                        dxfLabel(t("dx_fin_due") + QStringLiteral(": ") + e.due, kSmallText,
                                 overdue ? QFont::Bold : QFont::Normal,
                                 overdue ? palette::kOverdue : palette::kInk),
                        inv ? dossierCell(e) : nullptr}));
        // Either the payment request or a stretch fills the left part of this row, so the PDF
        // button keeps to the right on every card.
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

// Gives an empty widget rather than null when there is no PDF, so the caller can add the result to
// its layout without a test.
QWidget *DxFinanceScreen::acts(const DxfInvoiceEntry &entry)
{
    if (!entry.pdf)
        return new QWidget;
    return pdfButton(entry.id);
}

// Used by the cards through `acts` and by the table as its button maker. The button has no parent
// here; the one who asked for it has to place it.
QWidget *DxFinanceScreen::pdfButton(const QString &id)
{
    auto *pdf =
        new DxfIconButton(QStringLiteral("picture_as_pdf"), palette::kBrand, t("dx_fin_row_pdf"));
    pdf->setObjectName(QStringLiteral("dxf-pdf-") + id);
    // The state is read once, while the button is built; the button does not follow later changes
    // of loading or `m_pdfBusy` by itself.
    pdf->setEnabled(!loadCycle().isLoading() && !m_pdfBusy);
    connect(pdf, &QAbstractButton::clicked, this,
            [this, id] { kDetach(showPdf(id), QStringLiteral("dx_finance pdf")); });
    return pdf;
}

// The card's form of the dossier chip. Without a dossier it returns a plain muted label, which
// takes no tap and does not have the "dxf-dossier-" name.
QWidget *DxFinanceScreen::dossierCell(const DxfInvoiceEntry &entry)
{
    if (!entry.dossier)
        return dfi::muted(t("dx_fin_no_dossier"));
    auto *chip = new DxfBox(std::nullopt, QMargins(8, 3, 8, 3));
    chip->setPlain(true);
    chip->setFill(palette::kDossier.bg);
    auto *line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(
        new KIconView(KKitStyle::icon(QStringLiteral("folder_open")), 12, palette::kDossier.fg));
    line->addWidget(dxfLabel(entry.dossier->code, kSmallText, QFont::Bold, palette::kDossier.fg));
    chip->column()->addLayout(line);
    const DxfLink link = entry.dossier->link;
    QWidget *tap = dfi::tappable(chip, this, [this, link] { go(link); });
    // The name goes on the tap area and not on the chip inside it, so a lookup by name finds the
    // widget that can be clicked.
    tap->setObjectName(QStringLiteral("dxf-dossier-") + entry.id);
    return tap;
}

// The card's form of the payment request: channel and time above, reading state below. The
// "dxf-charge-read-" name exists only when there is a request; without one the result is a single
// muted label with no name.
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
