// The entry form's panels, hero, receipt capture box and side column.
#include "core/detach.h"
#include "core/json_read.h"
#include "screens/receivables/model/receivables_ledger.h"
#include "screens/receivables/receivable_form_screen.h"
#include "screens/receivables/receivables_palette.h"
#include "screens/receivables/receivables_type.h"
#include "screens/receivables/rf_chip.h"
#include "screens/receivables/rv_parts.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace rfpanels {

// The white panel box of the board.
class Panel final : public QWidget {
public:
    Panel() = default;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), KTheme::kSurface, rvpal::kLine, 12);
    }
};

// Stacks the children in list order and names the box after the key. The layout reparents the
// children to the box, so the caller gives them up; the box itself has no parent until the caller
// places it in a layout.
QWidget *panel(const QString &key, const QList<QWidget *> &children)
{
    auto *box = new Panel;
    box->setObjectName(key);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(11, 12, 11, 14);
    col->setSpacing(10);
    for (QWidget *child : children)
        col->addWidget(child);
    // The trailing stretch takes the spare height, so the rows stay packed at the top when the
    // panel is made taller than its content.
    col->addStretch(1);
    return box;
}

// Used for the hero's ordinary actions; the back action does not pass through here, since
// buildHero gives it a fixed arrow.
QIcon heroIcon(const QString &name)
{
    return KIcons::of(name, rvpal::kNavy);
}

} // namespace rfpanels

// Every call builds four new panels from the current selections, texts and open flags, and the
// caller takes them over. The builders read m_page without a check, so the page must be set before
// this runs.
QList<QWidget *> ReceivableFormScreen::manualPanels()
{
    return {panelIdentity(), panelClassification(), panelBilling(), panelNotes()};
}

// Shows the entry type chips, then the document title, counterpart and currency fields. Choosing a
// counterpart changes other form state, so that path ends in a render() rather than in a local
// update.
QWidget *ReceivableFormScreen::panelIdentity()
{
    QList<QWidget *> children;
    children.append(section(QStringLiteral("toggle_on"), t("financial_form_entry_type"), true));
    auto *types = new QWidget;
    types->setObjectName(QStringLiteral("rf-entry-types"));
    auto *flow = new KFlowLayout(types, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const bool create = mode() == u"create";
    // An entry gets one of three chips. "receivable" is this form's own type and is highlighted
    // but not tappable. In create mode the other types are links to their own destinations; in any
    // other mode they are shown inert, because an existing entry does not switch type here.
    for (const RfEntryType &entry : m_page->entryTypes) {
        const QString &value = entry.value;
        const QString &label = entry.label;
        KChipButton *chip = nullptr;
        if (value == u"receivable") {
            chip = rfpanels::chip(label, QStringLiteral("description"), rfpal::kTeal, false);
        } else if (create) {
            chip = rfpanels::chip(label + QStringLiteral(" ↗"),
                                  QStringLiteral("remove_circle_outline"), rfpal::kIdleChip, true);
            // The handler keeps its own copies of the destination and the label. The local label
            // is a reference into the page's entry, but capturing it by value copies the string,
            // so a later click does not depend on that entry still existing.
            const RvDestination destination = entry.destination;
            connect(chip, &QAbstractButton::clicked, this,
                    [this, destination, label] { openTarget(destination, label); });
        } else {
            chip = rfpanels::chip(label, QStringLiteral("remove_circle_outline"), rfpal::kInertChip,
                                  false);
        }
        // The name is built from the value, not the translated label, so it stays the same across
        // languages: "receivable" gives "rf-entry-receivable".
        chip->setObjectName(QStringLiteral("rf-entry-") + value);
        flow->addWidget(chip);
    }
    children.append(types);
    children.append(section(QStringLiteral("badge"), t("financial_form_section_identity")));

    // The placeholder row comes first and carries an empty value, unlike the id-based lists of the
    // classification panel, whose placeholder is "0". The other rows are keyed by their "code".
    QList<QPair<QString, QString>> titles{
        {QString(), t("financial_form_title_select_placeholder")}};
    titles += pairs("document_titles", "code");
    auto *titleHost = new QWidget;
    auto *titleCol = new QVBoxLayout(titleHost);
    titleCol->setContentsMargins(0, 0, 0, 0);
    titleCol->setSpacing(4);
    titleCol->addWidget(select(QStringLiteral("document_title_code"), titles));
    titleCol->addWidget(kKitText(t("financial_form_title_select_hint"),
                                 receivables_type::kPanelIdentityNormalPx, QFont::Normal,
                                 rvpal::kFaint));

    auto *counterpart = new QWidget;
    auto *counterpartCol = new QVBoxLayout(counterpart);
    counterpartCol->setContentsMargins(0, 0, 0, 0);
    counterpartCol->setSpacing(6);
    counterpartCol->addWidget(
        withLookup(suggestField(
                       QStringLiteral("counterpart_name"),
                       [this] { return m_page ? m_page->clients : QList<RfRecord>(); },
                       [this](const RfRecord &record) {
                           // The record must be applied first: render() shows the form's state as
                           // it stands, so the other order would leave the picked counterpart's
                           // data unseen until the next render.
                           applyCounterpart(record);
                           render();
                       },
                       t("financial_form_counterpart_placeholder")),
                   QStringLiteral("counterpart")));
    // The match line exists only while there is a match text; an empty text adds neither chip nor
    // gap to the column.
    if (!m_matchText.isEmpty()) {
        // The invalid QColor in place of the teal line drops the border, which sets this note
        // apart from the bordered chip of the entry type.
        auto *chip = rfpanels::chip(m_matchText, QStringLiteral("check"),
                                    {rfpal::kTeal.fg, rfpal::kTeal.bg, QColor()}, false);
        chip->setObjectName(QStringLiteral("rf-match-chip"));
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(chip);
        // The stretch takes the rest of the row, so the chip keeps its natural width instead of
        // spreading across the column.
        row->addStretch(1);
        counterpartCol->addWidget(line);
        m_matchChip = chip;
    }
    children.append(grid({
        {field(t("financial_form_title"), titleHost, {}, QStringLiteral("rf-field-title"), true),
         true},
        {field(t("financial_form_counterpart"), counterpart, {},
               QStringLiteral("rf-field-counterpart")),
         false},
        {field(t("financial_form_currency"),
               select(QStringLiteral("currency"), pairs("currencies"))),
         false},
    }));
    return rfpanels::panel(QStringLiteral("rf-panel-identity"), children);
}

// Holds the classification selects, the purchase order reference and the dates. The subcategory
// list depends on the category selected at build time, so it is right only if the panel is built
// again after the category changes.
QWidget *ReceivableFormScreen::panelClassification()
{
    QList<QWidget *> children;
    children.append(
        section(QStringLiteral("category"), t("financial_form_section_classification"), true));
    // "0" is the value for nothing chosen in the department, category and subcategory lists alike,
    // and its row is placed before the page's rows.
    QList<QPair<QString, QString>> departments{
        {QStringLiteral("0"), t("financial_select_department")}};
    departments += pairs("departments", "id");
    QList<QPair<QString, QString>> categories{
        {QStringLiteral("0"), t("financial_select_category")}};
    categories += pairs("categories", "id");
    const QString category = m_selections.value(QStringLiteral("category_id"));
    QList<QPair<QString, QString>> subcategories{
        {QStringLiteral("0"), t("financial_select_subcategory")}};
    // Finds the chosen category and offers only its children. With "7" selected, rows with other
    // ids are skipped, the children of row "7" are appended and the break ends the search. If no
    // row has the selected id, the list holds just the placeholder.
    for (const RfOption &row : optionRows(QStringLiteral("categories"))) {
        if (row.id != category)
            continue;
        for (const RfOption &child : row.children)
            subcategories.append({child.id, child.label});
        break;
    }
    QWidget *sub = select(QStringLiteral("subcategory_id"), subcategories);
    auto *subHost = new QWidget;
    // The category is part of the name, so category "7" gives "rf-sub-7" and the subcategory field
    // of one category can be told apart from that of another.
    subHost->setObjectName(QStringLiteral("rf-sub-") + category);
    auto *subCol = new QVBoxLayout(subHost);
    subCol->setContentsMargins(0, 0, 0, 0);
    subCol->addWidget(sub);
    children.append(grid({
        {field(t("financial_form_department"),
               select(QStringLiteral("department_id"), departments)),
         false},
        {field(t("financial_form_purchase_order_ref"),
               withLookup(textField(QStringLiteral("purchase_order_ref"),
                                    QStringLiteral("PO / OC / pedido interno")),
                          QStringLiteral("po"))),
         false},
        {field(t("financial_form_category"), select(QStringLiteral("category_id"), categories), {},
               QStringLiteral("rf-field-category"), true),
         false},
        {field(t("financial_form_subcategory"), subHost), false},
        {field(t("financial_form_cost_classification"),
               select(QStringLiteral("cost_classification"), pairs("cost_classifications"))),
         false},
    }));
    children.append(section(QStringLiteral("calendar_month"), t("financial_form_section_dates")));
    QWidget *dates = grid(
        {
            {field(t("financial_issue_date"), dateField(QStringLiteral("issue_date"))), false},
            {field(t("due_date"), dateField(QStringLiteral("due_date"))), false},
            {field(t("financial_form_competence_month"),
                   dateField(QStringLiteral("competence_month"), true)),
             false},
        },
        3);
    dates->setObjectName(QStringLiteral("rf-dates"));
    children.append(dates);
    return rfpanels::panel(QStringLiteral("rf-panel-classification"), children);
}

// Holds the billing fields and, below them, the amounts. Both grids are filled step by step
// because some fields exist only for certain selections: the bank account depends on
// payment_method and the settled amount on status. Items are shown in the order they are appended,
// so an optional field has to be appended at its place in the sequence.
QWidget *ReceivableFormScreen::panelBilling()
{
    QList<QWidget *> children;
    children.append(
        section(QStringLiteral("receipt_long"), t("financial_form_section_billing"), true));
    QList<QPair<QWidget *, bool>> items;
    items.append(
        {field(t("financial_billing_date"), dateField(QStringLiteral("billing_date"))), false});
    // The Qt::Imh hints tell input methods, such as on-screen keyboards, which layout to offer.
    // The hint alone is no validation, so code that reads these texts cannot take it as proof that
    // they hold digits, a number or an address.
    items.append({field(t("financial_form_billing_terms_days"),
                        textField(QStringLiteral("billing_terms_days"), QStringLiteral("30"), 1,
                                  Qt::ImhDigitsOnly)),
                  false});
    items.append({field(t("financial_form_billing_contact_email"),
                        textField(QStringLiteral("billing_contact_email"),
                                  QStringLiteral("financeiro@cliente.com.br"), 1,
                                  Qt::ImhEmailCharactersOnly)),
                  false});
    items.append(
        {field(t("financial_form_billing_place_name"),
               withLookup(
                   suggestField(
                       QStringLiteral("billing_place_name"),
                       [this] {
                           // Puts the form's own counterpart ahead of the page's billing places,
                           // since the two are often the same party. The texts are read at the
                           // time of the call, so a name typed after the panel was built is
                           // included.
                           QList<RfRecord> out;
                           const QString name =
                               m_texts.value(QStringLiteral("counterpart_name")).trimmed();
                           // The name is trimmed before this test, so a field holding nothing but
                           // spaces adds no entry, while " Sakura " is offered as "Sakura".
                           if (!name.isEmpty()) {
                               RfRecord typed;
                               // This record is made up from typed text and has no row in the page
                               // behind it, so it carries "0" where the page's records have their
                               // own id.
                               typed.id = QStringLiteral("0");
                               typed.label = name;
                               typed.email = m_texts.value(QStringLiteral("billing_contact_email"));
                               typed.kind = QStringLiteral("counterpart");
                               typed.tagOrLabel = name;
                               out.append(typed);
                           }
                           // The page may be gone by the time suggestions are asked for; the typed
                           // counterpart is then still offered by itself.
                           if (m_page)
                               out += m_page->billingPlaces;
                           return out;
                       },
                       [this](const RfRecord &record) {
                           const QString &email = record.email;
                           // The place's address fills the contact e-mail only when that field is
                           // blank, so an address already entered is never overwritten by a pick.
                           // render() is needed only in that case, because otherwise this callback
                           // has changed nothing.
                           if (m_texts.value(QStringLiteral("billing_contact_email")).isEmpty() &&
                               !email.isEmpty()) {
                               m_texts.insert(QStringLiteral("billing_contact_email"), email);
                               render();
                           }
                       },
                       QStringLiteral("Loja, emissor ou estabelecimento")),
                   QStringLiteral("billing"))),
         false});
    items.append({field(t("financial_form_billing_document_number"),
                        textField(QStringLiteral("billing_document_number"),
                                  QStringLiteral("NF, recibo, invoice, voucher"))),
                  true});
    const QString method = m_selections.value(QStringLiteral("payment_method"));
    auto *methodHost = new QWidget;
    auto *methodCol = new QVBoxLayout(methodHost);
    methodCol->setContentsMargins(0, 0, 0, 0);
    methodCol->setSpacing(4);
    methodCol->addWidget(select(QStringLiteral("payment_method"), pairs("payment_methods")));
    // value() gives an empty string for a method that has no entry, and that covers the case of no
    // method chosen as well; the note label is then left out.
    const QString note = m_page->paymentMethodNotes.value(method);
    if (!note.isEmpty()) {
        QLabel *shown =
            kKitText(QStringLiteral("ⓘ ") + note, receivables_type::kPanelBillingShownNormalPx,
                     QFont::Normal, rvpal::kFaint);
        shown->setObjectName(QStringLiteral("rf-payment-note"));
        methodCol->addWidget(shown);
    }
    items.append({field(t("financial_form_payment_method"), methodHost), false});
    // A company bank account is asked for with these two methods only. The test uses the stored
    // selection, so the field appears or goes away when the panel is next built after a change of
    // method.
    if (method == u"automatic_transfer" || method == u"auto_debit_account") {
        const QList<RfOption> accounts = optionRows(QStringLiteral("company_bank_accounts"));
        // The list always has its "0" row, even without accounts. Two accounts give three choices,
        // starting with the placeholder text; no accounts give a single dash, and the line below
        // the select then explains why.
        QList<QPair<QString, QString>> choices{
            {QStringLiteral("0"), accounts.isEmpty()
                                      ? QStringLiteral("—")
                                      : t("financial_form_company_bank_account_placeholder")}};
        for (const RfOption &account : accounts)
            choices.append({account.id, account.label});
        auto *bank = new QWidget;
        // The method is part of the name, so automatic_transfer gives "rf-bank-automatic_transfer"
        // and the two methods yield differently named hosts.
        bank->setObjectName(QStringLiteral("rf-bank-") + method);
        auto *bankCol = new QVBoxLayout(bank);
        bankCol->setContentsMargins(0, 0, 0, 0);
        bankCol->setSpacing(4);
        bankCol->addWidget(select(QStringLiteral("company_bank_account_id"), choices));
        // With accounts present the select is followed by the page's count text; without any, by
        // an explanation and a link to where an account can be registered.
        if (!accounts.isEmpty()) {
            bankCol->addWidget(kKitText(m_page->companyBankCount,
                                        receivables_type::kPanelBillingNormalPx, QFont::Normal,
                                        rvpal::kFaint));
        } else {
            auto *line = new QWidget;
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(4);
            QLabel *empty = kKitText(t("financial_form_company_bank_account_empty"),
                                     receivables_type::kPanelBillingEmptyNormalPx, QFont::Normal,
                                     rvpal::kFaint);
            row->addWidget(empty);
            auto *link = new QToolButton;
            link->setObjectName(QStringLiteral("rf-bank-register"));
            // One string serves as the button text and as the title handed to openTarget, so the
            // arrow is part of both.
            const QString caption =
                t("financial_form_company_bank_account_register") + QStringLiteral(" ↗");
            link->setText(caption);
            link->setAutoRaise(true);
            link->setCursor(Qt::PointingHandCursor);
            QPalette pal = link->palette();
            // A tool button draws its text in the ButtonText role, so that is the role to change
            // to make it look like a link; WindowText would have no effect on it.
            pal.setColor(QPalette::ButtonText, rfpal::kLink);
            link->setPalette(pal);
            // Copied so that the click handler does not read m_page, which may have been replaced
            // by then.
            const RvDestination target = m_page->companyBankRegister;
            connect(link, &QToolButton::clicked, this,
                    [this, target, caption] { openTarget(target, caption); });
            row->addWidget(link);
            // Keeps the link right beside the explanation instead of letting the two spread over
            // the full width.
            row->addStretch(1);
            bankCol->addWidget(line);
        }
        QWidget *shown = field(t("financial_form_company_bank_account"), bank, {},
                               QStringLiteral("rf-company-bank"));
        items.append({shown, true});
    }
    // Appended after the optional bank field, so the account stays next to the payment method it
    // belongs to.
    items.append(
        {field(t("financial_form_invoice_receipt_method"),
               select(QStringLiteral("invoice_receipt_method"), pairs("invoice_receipt_methods"))),
         false});
    children.append(grid(items));

    children.append(section(QStringLiteral("currency_yen"), t("financial_form_section_amounts")));
    QList<QPair<QWidget *, bool>> amounts;
    amounts.append(
        {field(t("financial_form_total_amount"),
               textField(QStringLiteral("total_amount"), {}, 1, Qt::ImhFormattedNumbersOnly), {},
               QStringLiteral("rf-field-total"), true),
         false});
    amounts.append(
        {field(t("financial_form_tax_amount"),
               textField(QStringLiteral("tax_amount"), {}, 1, Qt::ImhFormattedNumbersOnly),
               QStringLiteral("(消費税)")),
         false});
    const QString status = m_selections.value(QStringLiteral("status"));
    // The settled amount makes sense only once something has been received. With "paid" the
    // amounts are total, tax, settled and status; with a status other than "partial" or "paid" the
    // third is left out. Nothing here clears a settled amount entered earlier, so leaving these
    // statuses removes the field and not its text.
    if (status == u"partial" || status == u"paid")
        amounts.append(
            {field(t("financial_form_settled_amount"),
                   textField(QStringLiteral("settled_amount"), {}, 1, Qt::ImhFormattedNumbersOnly),
                   {}, QStringLiteral("rf-settled")),
             false});
    amounts.append({field(t("financial_form_status_label"), statusChips()), false});
    children.append(grid(amounts));
    return rfpanels::panel(QStringLiteral("rf-panel-billing"), children);
}

// Draws one chip for each status option and marks the stored one. The chips form no exclusive
// group: the selection in m_selections decides which is checked, and a click reports its value
// through choose().
QWidget *ReceivableFormScreen::statusChips()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("rf-statuses"));
    auto *flow = new KFlowLayout(host, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString stored = m_selections.value(QStringLiteral("status"));
    for (const RfOption &row : optionRows(QStringLiteral("statuses"))) {
        // A copy, because the click handler outlives the option row of this loop pass.
        const QString value = row.value;
        const KToneColors tone = rfpal::statusTone(row.tone);
        // Only the stored status gets a valid line colour, its own ink, and so a border. For the
        // others the invalid QColor leaves the border off.
        auto *chip = rfpanels::chip(row.label.toUpper(), {},
                                    {tone.fg, tone.bg, value == stored ? tone.fg : QColor()}, true);
        chip->setObjectName(QStringLiteral("rf-status-") + value);
        chip->setCheckable(true);
        chip->setChecked(value == stored);
        // Qt has already flipped a checkable button's state when clicked arrives, so the handler
        // passes on the status value and does not look at the checked state.
        connect(chip, &QAbstractButton::clicked, this,
                [this, value] { choose(QStringLiteral("status"), value); });
        flow->addWidget(chip);
    }
    return host;
}

// Holds the notes and two foldable sections. A section's body is built only while its flag is set,
// so a closed one costs no widgets, and its header is always there to open it again.
QWidget *ReceivableFormScreen::panelNotes()
{
    QList<QWidget *> children;
    children.append(section(QStringLiteral("sticky_note_2"), t("notes"), true));
    children.append(multiLine(QStringLiteral("notes"), t("financial_form_notes_placeholder"), 3));
    // The badge counts the drafts that are not in error: three drafts with one failed show 2. If
    // all have failed the count is 0 and optionalToggle shows no badge. The cast is there because
    // count_if returns a wider integer than the int parameter.
    children.append(
        optionalToggle(QStringLiteral("attach"), QStringLiteral("attach_file"),
                       t("financial_attach_section_title"), t("financial_attach_section_hint"),
                       int(std::count_if(m_drafts.cbegin(), m_drafts.cend(),
                                         [](const DraftFile &d) { return d.state != u"error"; })),
                       m_attachOpen));
    if (m_attachOpen)
        children.append(attachBody());
    // Counts the linked references themselves, so the badge tells a reader that there are links
    // even while the section is closed.
    children.append(optionalToggle(
        QStringLiteral("demands"), QStringLiteral("link"), t("financial_demand_section_title"),
        t("financial_demand_section_hint"), int(m_linkedRefs.size()), m_demandsOpen));
    if (m_demandsOpen)
        children.append(demandBody());
    return rfpanels::panel(QStringLiteral("rf-panel-notes"), children);
}

// Pairs a control with the lookup button for the given scope and takes over the control through
// the layout. The control gets all the spare width.
QWidget *ReceivableFormScreen::withLookup(QWidget *control, const QString &scope)
{
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(control, 1);
    // Top alignment keeps the button level with the start of the control when that control is
    // taller than the button.
    row->addWidget(lookupButton(scope), 0, Qt::AlignTop);
    return host;
}

// Builds the clickable header of a foldable section, but not the body, which panelNotes adds below
// it. The open argument sets only the arrow; the click handler works on the member flag that
// belongs to the name.
QWidget *ReceivableFormScreen::optionalToggle(const QString &name, const QString &icon,
                                              const QString &title, const QString &hint, int count,
                                              bool open)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 10, 0, 6);
    row->setSpacing(8);
    row->addWidget(new KIconView(KIcons::named(icon, rvpal::kInk), 18, rvpal::kInk));
    QLabel *caption =
        kKitText(title, receivables_type::kOptionalToggleCaptionBoldPx, QFont::Bold, rvpal::kInk);
    caption->setWordWrap(false);
    row->addWidget(caption);
    // A count of zero means no badge at all, not a badge showing 0.
    if (count > 0) {
        auto *badge = kCountBadge(count, rfpal::kBadge);
        badge->setObjectName(QStringLiteral("rf-toggle-count"));
        row->addWidget(badge);
    }
    if (m_layout.hints) {
        QLabel *shown = kKitText(hint, receivables_type::kOptionalToggleShownNormalPx,
                                 QFont::Normal, rvpal::kFaint);
        shown->setObjectName(QStringLiteral("rf-toggle-hint"));
        shown->setWordWrap(false);
        // With Ignored the label's preferred width no longer counts in the layout. As the hint
        // does not wrap, a long one would otherwise force the panel wider; now it takes whatever
        // space is left and is cut off when that is too little.
        shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(shown, 1);
    } else {
        // Stands in for the hint, which otherwise takes the spare width, so the arrow stays at the
        // right edge either way.
        row->addStretch(1);
    }
    row->addWidget(new KIconView(
        KIcons::named(open ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"),
                      rvpal::kMuted),
        20, rvpal::kMuted));
    auto *tap = new KTapArea(content);
    tap->setObjectName(QStringLiteral("rf-toggle-") + name);
    tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The name chooses the flag: "attach" flips m_attachOpen and every other name flips
    // m_demandsOpen. A third section therefore needs its own branch here, or its header would fold
    // the demands section. The flag has to change before render(), which draws the sections from
    // it.
    connect(tap, &QAbstractButton::clicked, this, [this, name] {
        if (name == u"attach")
            m_attachOpen = !m_attachOpen;
        else
            m_demandsOpen = !m_demandsOpen;
        render();
    });
    return tap;
}

// ---- the frame

QWidget *ReceivableFormScreen::buildHero()
{
    QList<RvHeroButton> buttons;
    int n = 0;
    for (const RfHeroAction &entry : m_page->heroActions) {
        const bool back = entry.back;
        const RvDestination destination = entry.destination;
        const QString label = entry.label;
        // The number is the action's position, starting at "rf-hero-0", and the back action counts
        // too, so reordering the page's actions renames the buttons. The destination's mark is
        // added to the visible text only; openTarget receives the plain label.
        buttons.append({QStringLiteral("rf-hero-%1").arg(n++), label + destination.mark(),
                        back ? KIcons::named(QStringLiteral("arrow_back"), rvpal::kNavy)
                             : rfpanels::heroIcon(entry.icon),
                        false, [this, back, destination, label] {
                            // A back action closes the form and ignores its destination; only the
                            // others open a target.
                            if (back)
                                closeForm();
                            else
                                openTarget(destination, label);
                        }});
    }
    // The button list is moved into the hero and must not be used after this line. In create mode
    // the hero carries the add icon, in every other mode the edit icon.
    m_hero = new RvHero(m_page->title, m_page->kana, m_page->hint, std::move(buttons),
                        mode() == u"create" ? QStringLiteral("add_circle_outline")
                                            : QStringLiteral("edit_note"));
    m_hero->setObjectName(QStringLiteral("rf-hero"));
    return m_hero;
}

// Builds the box that leads to receipt capture: an icon with title and hint, and a button that
// opens the page's capture destination. All its wording comes from m_page, so the page must be
// set.
QWidget *ReceivableFormScreen::buildReceiptQuick()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("rf-receipt-quick"));
    // A plain child widget does not paint its palette's Window colour unless this is on; without
    // it the teal ground set below would not show.
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, rfpal::kTeal.bg);
    box->setPalette(pal);
    auto *flow = new KFlowLayout(box, 12, 10);
    flow->setContentsMargins(14, 12, 14, 12);
    auto *texts = new QWidget;
    // The cap stops a long hint from claiming the whole line, so that in a wide window the button
    // can sit beside the text. In a narrow one the flow layout moves it to the next line.
    texts->setMaximumWidth(520);
    auto *row = new QHBoxLayout(texts);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new KIconView(KIcons::named(QStringLiteral("receipt"), rfpal::kTeal.fg), 22,
                                 rfpal::kTeal.fg),
                   0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(kKitText(m_page->captureTitle, receivables_type::kBuildReceiptQuickBoldPx,
                            QFont::Bold, rvpal::kInk));
    col->addWidget(kKitText(m_page->captureHint, receivables_type::kBuildReceiptQuickNormalPx,
                            QFont::Normal, rvpal::kMuted));
    row->addLayout(col, 1);
    flow->addWidget(texts);
    // The handler below works on these copies, so a click still has its target and title after
    // m_page has changed.
    const RvDestination destination = m_page->captureDestination;
    const QString title = m_page->captureTitle;
    auto *go = new KActionButton(
        KHeroAction{m_page->captureAction + QStringLiteral(" ↗"),
                    KIcons::named(QStringLiteral("auto_fix_high"), KRole::kOnAccent),
                    [this, destination, title] { openTarget(destination, title); },
                    KActionKind::Success},
        true);
    go->setObjectName(QStringLiteral("rf-receipt-web"));
    go->setToolTip(m_page->captureActionHint.toHtmlEscaped());
    flow->addWidget(go);
    return box;
}

// Builds the side column from two cards, the guide and the recent entries. The guide folds at two
// levels, as a whole through m_guideOpen and line by line through m_expandedGuide; every toggle
// changes the member and then calls render(), so no widget is updated in place.
QWidget *ReceivableFormScreen::buildSide()
{
    auto *side = new QWidget;
    side->setObjectName(QStringLiteral("rf-side"));
    auto *col = new QVBoxLayout(side);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    auto *guideHead = new QWidget;
    auto *headRow = new QHBoxLayout(guideHead);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(8);
    headRow->addWidget(new KIconView(
        KIcons::named(QStringLiteral("temple_buddhist"), rfpal::kRequired), 20, rfpal::kRequired));
    headRow->addWidget(kKitText(t("financial_jp_guide_title"), receivables_type::kBuildSideBoldPx,
                                QFont::Bold, rvpal::kInk),
                       1);
    auto *toggle = new QToolButton;
    toggle->setObjectName(QStringLiteral("rf-guide-toggle"));
    // The caption names what a click will do, so it is the opposite of the present state: an open
    // guide offers to hide.
    toggle->setText(m_guideOpen ? t("financial_jp_guide_toggle_hide")
                                : t("financial_jp_guide_toggle_show"));
    toggle->setCursor(Qt::PointingHandCursor);
    connect(toggle, &QToolButton::clicked, this, [this] {
        m_guideOpen = !m_guideOpen;
        render();
    });
    headRow->addWidget(toggle);
    QList<QWidget *> guideRows;
    // A closed guide passes no rows, leaving only the card's head. m_expandedGuide is not touched,
    // so the lines that were unfolded are unfolded again when the guide is reopened.
    if (m_guideOpen) {
        int index = 0;
        for (const RfGuideLine &row : m_page->guide) {
            // Unfolded lines are remembered by position and not by content: if the page's guide
            // changes its order, the state stays with the position.
            const bool expanded = m_expandedGuide.contains(index);
            auto *content = new QWidget;
            auto *rowCol = new QVBoxLayout(content);
            rowCol->setContentsMargins(0, 4, 0, 4);
            rowCol->setSpacing(4);
            auto *line = new QHBoxLayout;
            line->setSpacing(8);
            auto *dot = new KIconView(
                KIcons::named(QStringLiteral("circle"), rfpal::kGuideDots.of(row.tone).fg), 10,
                rfpal::kGuideDots.of(row.tone).fg);
            line->addWidget(dot);
            line->addWidget(kKitText(row.title, receivables_type::kBuildSideDemiBoldPx,
                                     QFont::DemiBold, rvpal::kInk),
                            1);
            line->addWidget(new KIconView(KIcons::named(expanded ? QStringLiteral("expand_more")
                                                                 : QStringLiteral("chevron_right"),
                                                        rvpal::kMuted),
                                          18, rvpal::kMuted));
            rowCol->addLayout(line);
            if (expanded) {
                QLabel *body = kKitText(row.body, receivables_type::kBuildSideBodyNormalPx,
                                        QFont::Normal, rvpal::kMuted);
                body->setObjectName(QStringLiteral("rf-guide-body"));
                // The left margin puts the body under the title: 10 for the dot plus 8 of row
                // spacing makes 18. A change to either number has to be made here too.
                body->setContentsMargins(18, 0, 0, 0);
                rowCol->addWidget(body);
            }
            auto *tap = new KTapArea(content);
            tap->setObjectName(QStringLiteral("rf-guide-%1").arg(index));
            tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            // The index is captured by value, so each row keeps its own number although the loop
            // goes on counting.
            connect(tap, &QAbstractButton::clicked, this, [this, index] {
                if (!m_expandedGuide.remove(index))
                    m_expandedGuide.insert(index);
                render();
            });
            guideRows.append(tap);
            ++index;
        }
    }
    col->addWidget(card(QStringLiteral("rf-guide"), guideHead, guideRows));

    auto *recentHead = new QWidget;
    auto *recentHeadCol = new QVBoxLayout(recentHead);
    recentHeadCol->setContentsMargins(0, 0, 0, 0);
    recentHeadCol->setSpacing(2);
    recentHeadCol->addWidget(kKitText(t("financial_recent_manual_entries_title"),
                                      receivables_type::kBuildSideBoldPx, QFont::Bold,
                                      rvpal::kInk));
    recentHeadCol->addWidget(kKitText(t("financial_recent_manual_entries_hint"),
                                      receivables_type::kBuildSideNormalPx, QFont::Normal,
                                      rvpal::kMuted));
    QList<QWidget *> recentRows;
    const QList<RfRecent> &recent = m_page->recent;
    // With no entries the loop below does not run, so this message is the card's single row.
    if (recent.isEmpty()) {
        QLabel *empty =
            kKitText(t("financial_recent_manual_entries_empty"),
                     receivables_type::kBuildSideEmptyNormalPx, QFont::Normal, rvpal::kFaint);
        empty->setObjectName(QStringLiteral("rf-recent-empty"));
        recentRows.append(empty);
    }
    for (const RfRecent &entry : recent) {
        // Uses the Panel widget directly instead of panel(), because an entry is a row with two
        // columns and its own margins, not a vertical stack.
        auto *box = new rfpanels::Panel;
        box->setObjectName(QStringLiteral("rf-recent-entry"));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 10, 12, 10);
        auto *left = new QVBoxLayout;
        left->setSpacing(2);
        left->addWidget(
            kKitText(entry.number, receivables_type::kBuildSideBoldPx2, QFont::Bold, rvpal::kInk));
        left->addWidget(kKitText(entry.counterpart, receivables_type::kBuildSideNormalPx,
                                 QFont::Normal, rvpal::kMuted));
        // Empty parts are left out before joining, so no separator is left hanging: a department
        // without a category shows one tag, and both together are set apart by two spaces. With
        // neither, the line is still added but has no text.
        QStringList tags;
        if (const QString &d = entry.department; !d.isEmpty())
            tags.append(QStringLiteral("⌘ ") + d);
        if (const QString &c = entry.category; !c.isEmpty())
            tags.append(QStringLiteral("▤ ") + c);
        QLabel *tagLine =
            kKitText(tags.join(QStringLiteral("  ")), receivables_type::kBuildSideTagLineNormalPx,
                     QFont::Normal, rvpal::kFaint);
        tagLine->setObjectName(QStringLiteral("rf-recent-tags"));
        left->addWidget(tagLine);
        // The left column takes the spare width, which pushes the status and the amount to the
        // right edge.
        row->addLayout(left, 1);
        auto *right = new QVBoxLayout;
        right->setSpacing(4);
        const KToneColors tone = rfpal::statusTone(entry.tone);
        // Uses the same tone lookup as the status chips of the billing panel, so a status looks
        // alike in both places. It has no line colour and is not tappable, since it only reports.
        auto *pill =
            rfpanels::chip(entry.statusLabel.toUpper(), {}, {tone.fg, tone.bg, QColor()}, false);
        // The alignment keeps the pill at its natural width; without it the column would stretch
        // it to the width of the amount.
        right->addWidget(pill, 0, Qt::AlignRight);
        QLabel *amount = kKitText(entry.amount, receivables_type::kBuildSideAmountBoldPx,
                                  QFont::Bold, rvpal::kInk);
        amount->setAlignment(Qt::AlignRight);
        right->addWidget(amount);
        row->addLayout(right);
        recentRows.append(box);
    }
    // The rows keep the order of the page's list; no sorting or limit is applied here.
    col->addWidget(card(QStringLiteral("rf-recent"), recentHead, recentRows));
    return side;
}
