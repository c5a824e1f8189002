// The delivery note's body of the document page: header fields, the line editor with its
// totals, remarks, and the reopen and restore buttons.
#include "l10n/s.h"
#include "screens/mfg_docs/md_detail_blocks.h"
#include "screens/mfg_docs/md_detail_page.h"
#include "screens/mfg_docs/md_kit.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/mfg_docs_type.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace mdnote {

// The editable table gets the larger minimum width because its cells hold input boxes, while the
// read-only one holds plain labels. `noteItems` hands one of the two to the side scroller.
constexpr int kEditableMinWidth = 640;
constexpr int kReadOnlyMinWidth = 520;
// One weight per column, in the order No, name, pn, qty, unit, price, amount. The head and the
// item lines pass the same list, which keeps their columns in line; a new column needs an entry
// here, in the heads and in both kinds of line. The weights add up to 20, of which the name has 6.
const QList<int> kFlex{1, 6, 3, 2, 2, 3, 3};

// Turns a field name into the matching text of `row`, so one setter can serve five inputs. The
// pointer leads into the row itself and must not be kept once `m_rows` can grow. Null means the
// name is not an editable field, "amount" for instance.
QString *cellOf(MdItemRow &row, const QString &field)
{
    if (field == QLatin1String("name"))
        return &row.name;
    if (field == QLatin1String("pn"))
        return &row.pn;
    if (field == QLatin1String("qty"))
        return &row.qty;
    if (field == QLatin1String("unit"))
        return &row.unit;
    if (field == QLatin1String("price"))
        return &row.price;
    return nullptr;
}

// Used for the heads, the row numbers, the amounts and the read-only lines. The 6 px on the right
// equals the margin around the inputs in `noteItems`, so right-aligned figures and right-aligned
// inputs end at the same distance from the column edge.
QLabel *cell(const QString &text, bool end, qreal px = 13, const QColor &color = mdpal::kInk,
             QFont::Weight weight = QFont::Normal)
{
    QLabel *shown = mdblocks::label(text, px, weight, color, false);
    shown->setContentsMargins(0, 0, 6, 0);
    if (end)
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return shown;
}

} // namespace mdnote

// Text typed in other rows survives the rebuild, because `setItemText` has already stored it in
// `m_rows`, from which `noteItems` fills the new inputs.
void MdDetailPage::addItemRow()
{
    m_rows.append(MdItemRow{});
    render();
}

// Adds up the rows as they stand in the editor, unsaved typing included, so it can differ from the
// subtotal held in the document. Amounts of 1200 and 300 give 1500; no rows give 0.
double MdDetailPage::itemsSubtotal() const
{
    double sum = 0;
    for (const MdItemRow &row : m_rows)
        sum += row.amount();
    return sum;
}

// Runs on each edit of an item input. It stores the text and then changes just the labels that
// depend on it, since a full `render()` would replace the input the user is typing in.
void MdDetailPage::setItemText(int row, const QString &field, const QString &text)
{
    // The index was fixed when the input was built, so it is checked against the rows held now.
    if (row < 0 || row >= m_rows.size())
        return;
    QString *held = mdnote::cellOf(m_rows[row], field);
    if (!held)
        return;
    *held = text;
    // An amount depends on quantity and price; a new name, part number or unit is stored and
    // leaves the figures as they are.
    if (field != QLatin1String("qty") && field != QLatin1String("price"))
        return;
    // Position in `m_amountLabels` equals row index, as `noteItems` appends one label per row in
    // order. `value()` gives null for an index beyond the list, so a row without a label is
    // skipped.
    if (QLabel *amount = m_amountLabels.value(row))
        amount->setText(mdkit::yen(m_rows[row].amount()));
    // The tax and the grand total stay as they are here: they come from the document, not from the
    // rows.
    if (m_subtotalLabel)
        m_subtotalLabel->setText(mdkit::yen(itemsSubtotal()));
}

// `name` is both the key for `text` and `setText` and the end of the object name: "order_number"
// gives "md-input-order_number". `textEdited` fires for the user's typing and not for `setText` on
// the widget, so filling the input does not write back.
QWidget *MdDetailPage::textInput(const QString &name)
{
    auto *input = new QLineEdit(text(name));
    input->setObjectName(QStringLiteral("md-input-") + name);
    connect(input, &QLineEdit::textEdited, this,
            [this, name](const QString &typed) { setText(name, typed); });
    return input;
}

// The buttons that `buildNoteBody` appends after the common ones. Reopen and restore are
// independent optional parts of the document, so the list may come back empty.
QList<QWidget *> MdDetailPage::noteButtons(const MdDocumentPage &doc)
{
    QList<QWidget *> buttons;
    if (doc.reopen) {
        // A non-empty `block` is the reason why reopening is refused. The button is still shown,
        // with a lock, no action and the reason as its tooltip.
        const QString &block = doc.reopen->block;
        if (!block.isEmpty()) {
            auto *blocked =
                new MdButton(S::t(QStringLiteral("md_reopen_blocked")), QStringLiteral("lock"), {},
                             QStringLiteral("secondary"), true, true);
            blocked->setObjectName(QStringLiteral("md-reopen-blocked"));
            // Qt tooltips detect rich text by themselves; escaping keeps a "<" in the reason from
            // being read as markup.
            blocked->setToolTip(block.toHtmlEscaped());
            buttons << blocked;
        } else {
            // The status changes the wording alone; both labels lead to the same `reopen()`.
            const bool canceled = doc.status == QLatin1String("canceled");
            auto *reopening = new MdButton(
                S::t(canceled ? QStringLiteral("md_reopen_canceled") : QStringLiteral("md_reopen")),
                QStringLiteral("edit_note"),
                [this] { runTask(reopen(), "reopening a delivery note"); },
                QStringLiteral("primary"), true, true);
            reopening->setObjectName(QStringLiteral("md-reopen"));
            buttons << busyButton(reopening);
        }
    }
    if (doc.restore)
        buttons << restoreButton(*doc.restore, S::t(QStringLiteral("md_restore_blocked_dn")));
    return buttons;
}

// Builds the item table from one of two sources: the editor's `m_rows` when editable, otherwise
// the document's own items. In the editable case it also fills `m_amountLabels`, which must be
// empty at the start for its positions to match the rows.
QWidget *MdDetailPage::noteItems(QWidget *host, bool editable, const MdDocumentPage &doc)
{
    using mdnote::cell;
    QList<QWidget *> headCells{
        cell(QStringLiteral("No"), false, 12, mdpal::kCaption, QFont::DemiBold)};
    const QStringList heads{"md_i_name", "md_i_pn",    "md_i_qty",
                            "md_i_unit", "md_i_price", "md_i_amount"};
    for (int i = 0; i < heads.size(); ++i) {
        // Quantity, price and amount are right-aligned. These indexes count within `heads`, which
        // lacks the No column, so they are one less than the table columns 3, 5 and 6.
        const bool end = i == 2 || i == 4 || i == 5;
        headCells << cell(S::t(heads[i]), end, 12, mdpal::kCaption, QFont::DemiBold);
    }
    QWidget *head = mdblocks::tableLine(headCells, mdnote::kFlex, true);
    head->setObjectName(QStringLiteral("md-items-head"));
    // The table goes into its place first and takes its lines there (see `addTableLine`).
    QWidget *table = mdblocks::tableBox({head}, QStringLiteral("md-items-table"));
    auto *scroll = new mdblocks::SideScroll(
        table, editable ? mdnote::kEditableMinWidth : mdnote::kReadOnlyMinWidth, host);
    scroll->setObjectName(QStringLiteral("md-items"));
    bool any = false;
    if (editable) {
        for (int i = 0; i < m_rows.size(); ++i) {
            const MdItemRow &row = m_rows[i];
            // With `m_savedRows` at 2, rows 0 and 1 show 1 and 2, and an added row 2 shows "+".
            QList<QWidget *> cells{
                cell(i < m_savedRows ? QString::number(i + 1) : QStringLiteral("+"), false)};
            cells.last()->setObjectName(QStringLiteral("md-item-no-%1").arg(i));
            // The index and the field name are captured by value, since the connection lives on
            // after this loop has ended.
            const auto input = [this, i](const QString &field, const QString &value, bool num) {
                auto *holder = new QWidget;
                auto *h = new QHBoxLayout(holder);
                h->setContentsMargins(0, 0, 6, 0);
                auto *edit = new QLineEdit(value, holder);
                edit->setObjectName(QStringLiteral("md-item-%1-%2").arg(field).arg(i));
                if (num) {
                    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    // This is a hint to on-screen keyboards, not a check: the text may still be
                    // something other than a number.
                    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
                }
                connect(edit, &QLineEdit::textEdited, this,
                        [this, i, field](const QString &typed) { setItemText(i, field, typed); });
                h->addWidget(edit);
                return holder;
            };
            cells << input(QStringLiteral("name"), row.name, false)
                  << input(QStringLiteral("pn"), row.pn, false)
                  << input(QStringLiteral("qty"), row.qty, true)
                  << input(QStringLiteral("unit"), row.unit, false)
                  << input(QStringLiteral("price"), row.price, true);
            QLabel *amount = cell(mdkit::yen(row.amount()), true);
            amount->setObjectName(QStringLiteral("md-item-amount-%1").arg(i));
            m_amountLabels.append(amount);
            cells << amount;
            mdblocks::addTableLine(table, mdblocks::tableLine(cells, mdnote::kFlex, false));
            any = true;
        }
    } else {
        int n = 0;
        // Price and amount are shown as the document gives them; nothing is recalculated here.
        for (const MdDocumentItem &item : doc.items) {
            ++n;
            mdblocks::addTableLine(
                table,
                mdblocks::tableLine({cell(QString::number(n), false), cell(item.name, false),
                                     cell(item.pn, false), cell(item.qty, true),
                                     cell(item.unit, false), cell(mdkit::yen(item.priceYen), true),
                                     cell(mdkit::yen(item.amount), true)},
                                    mdnote::kFlex, false));
            any = true;
        }
    }
    // With no items, the message takes the place of the first line, and the head stays above it.
    if (!any) {
        QLabel *none =
            mdblocks::label(S::t(QStringLiteral("md_items_empty")),
                            mfg_docs_type::kNoteItemsNoneNormalPx, QFont::Normal, mdpal::kMuted);
        none->setObjectName(QStringLiteral("md-items-empty"));
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 12, 0, 12);
        mdblocks::addTableLine(table, none);
    }
    return scroll;
}

// Adds the parts from top to bottom, so the order of the calls is the order on the page. The cast
// is unchecked: `host` must already have a `QVBoxLayout`.
void MdDetailPage::buildNoteBody(QWidget *host, const MdDocumentPage &doc)
{
    auto *column = static_cast<QVBoxLayout *>(host->layout());
    const bool editable = doc.editable;
    const QString &status = doc.status;
    const QString &code = doc.code;
    const MdDocumentFields &fields = doc.fields;
    const MdDocumentTotals &totals = doc.totals;

    column->addWidget(head(doc, code, doc.client));
    if (QWidget *note = mdblocks::returnNote(doc.lastReturned))
        column->addWidget(note);
    // The heading is added after the chain is known to exist, so a null chain leaves no heading
    // without content.
    if (status != QLatin1String("pre")) {
        if (QWidget *seals = mdblocks::sealChain(doc.seals)) {
            column->addWidget(mdblocks::section(S::t(QStringLiteral("md_approval"))));
            column->addWidget(seals);
        }
    }
    if (status == QLatin1String("editing") || status == QLatin1String("review")) {
        QLabel *hint = mdblocks::label(
            S::f(status == QLatin1String("review") ? QStringLiteral("md_hint_review")
                                                   : QStringLiteral("md_hint_editing"),
                 {{QStringLiteral("names"), doc.section1Names}}),
            mfg_docs_type::kBuildNoteBodyHintNormalPx, QFont::Normal, mdpal::kMuted);
        hint->setObjectName(QStringLiteral("md-hint"));
        column->addWidget(mdblocks::gap(8));
        column->addWidget(hint);
    }
    column->addWidget(actionsBar(commonActions(doc, code) + noteButtons(doc)));
    column->addWidget(mdblocks::gap(8));

    const auto shown = [](const QString &held) -> QWidget * { return mdblocks::value(held); };
    QWidget *title = nullptr;
    {
        // The title is text even in an editable note. A second line with the former title appears
        // when there is one.
        auto *box = new QWidget;
        auto *v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        QLabel *now = mdblocks::value(fields.title);
        now->setObjectName(QStringLiteral("md-title"));
        v->addWidget(now);
        const QString &old = fields.titleOld;
        if (!old.isEmpty()) {
            QLabel *changed = mdblocks::label(
                S::f(QStringLiteral("md_l_title_changed"), {{QStringLiteral("old"), old}}),
                mfg_docs_type::kBuildNoteBodyChangedNormalPx, QFont::Normal, mdpal::kSubstatus);
            changed->setObjectName(QStringLiteral("md-title-old"));
            v->addWidget(changed);
        }
        title = box;
    }
    // Captures by reference, so it may be used only while this function runs. `key` matters for
    // the input and `held` for the plain text.
    const auto dateCell = [&](const QString &key, const QString &held) -> QWidget * {
        if (editable)
            return dateInput(key);
        return mdblocks::value(mddetail::shownDate(held));
    };
    // The note's own number stays plain text when the rest can be edited. The title is entry 4
    // counted from 0, matching the 4 passed after the list, so look at both when reordering
    // fields.
    column->addWidget(mdblocks::grid(
        {mdblocks::field(S::t(QStringLiteral("md_l_dn_no")), shown(fields.code)),
         mdblocks::field(S::t(QStringLiteral("md_l_order")),
                         editable ? textInput(QStringLiteral("order_number"))
                                  : shown(fields.orderNumber)),
         mdblocks::field(S::t(QStringLiteral("md_l_product")),
                         editable ? textInput(QStringLiteral("product_number"))
                                  : shown(fields.productNumber)),
         mdblocks::field(S::t(QStringLiteral("md_l_cust_code")),
                         editable ? textInput(QStringLiteral("customer_code"))
                                  : shown(fields.customerCode)),
         mdblocks::field(S::t(QStringLiteral("md_l_title")), title),
         mdblocks::field(S::t(QStringLiteral("md_l_issue")),
                         dateCell(QStringLiteral("issue_date"), fields.issueDate)),
         mdblocks::field(S::t(QStringLiteral("md_l_delivery")),
                         dateCell(QStringLiteral("delivery_date"), fields.deliveryDate))},
        2, {4}, QStringLiteral("md-dn-fields")));

    column->addWidget(mdblocks::section(S::t(QStringLiteral("md_items"))));
    column->addWidget(noteItems(host, editable, doc));
    if (editable) {
        column->addWidget(mdblocks::gap(8));
        auto *adding = new MdButton(
            S::t(QStringLiteral("md_add_row")), QStringLiteral("add"), [this] { addItemRow(); },
            QStringLiteral("secondary"), true, true);
        adding->setObjectName(QStringLiteral("md-add-row"));
        auto *left = new QHBoxLayout;
        left->addWidget(adding);
        left->addStretch(1);
        column->addLayout(left);
    }
    column->addWidget(mdblocks::gap(10));
    // An editable note sums the rows held in the editor, so the figure already agrees with unsaved
    // typing after a rebuild.
    const QString subtotal = editable ? mdkit::yen(itemsSubtotal()) : mdkit::yen(totals.subtotal);
    QWidget *totalsView =
        mdblocks::totals({{S::t(QStringLiteral("md_subtotal")), subtotal, false},
                          {S::f(QStringLiteral("md_tax"), {{QStringLiteral("r"), totals.taxRate}}),
                           mdkit::yen(totals.tax), false},
                          {S::t(QStringLiteral("md_grand")), mdkit::yen(totals.total), true}});
    // The name ends in the position of the line, so the subtotal has to stay first in the list
    // above. `setItemText` writes to this label.
    m_subtotalLabel = totalsView->findChild<QLabel *>(QStringLiteral("md-totals-value-0"));
    column->addWidget(totalsView);

    remarksAndHistory(column, doc, editable, S::t(QStringLiteral("md_save_dn")),
                      "saving a delivery note");
}
