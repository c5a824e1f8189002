/*
 * Builds a quote in five steps and looks up the clients it is billed to. The answer of the first
 * load fills the page data and the default values; from then on the wizard's state lives in the
 * screen's members, and most actions change that state and call render(), which builds the whole
 * body anew from it. Typing is the exception: it updates the state, the form and the totals in
 * place. Saving, the client search and the dialogs are coroutines that check whether their widget
 * still exists after each wait that is followed by more work on it. The client picker is a
 * separate overlay widget that hands the chosen record back through a shared result.
 */
#include "screens/office_workflows/dadi_quote_screen.h"
#include "core/json_read.h"

#include "core/api_error.h"
#include "core/attempt.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "screens/office_workflows/model/workflow_values.h"
#include "screens/office_workflows/native_record_dialog.h"
#include "screens/office_workflows/office_workflows.h"
#include "screens/office_workflows/office_workflows_style.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace dadi_quote {

// One endpoint serves the load, both kinds of save and the client search; the posted body says
// which action is wanted.
const QString kEndpoint = QStringLiteral("dadi_quote");

KKitLabel *title(const QString &value)
{
    return kKitText(value, office_workflows_type::kTitleBoldPx, QFont::Bold, KRole::kText);
}

/// A button text shown as written ("&" is no shortcut mark).
QString buttonText(QString value)
{
    // The parameter is a copy because replace() changes the string in place. "R&D" becomes "R&&D",
    // which Qt draws as "R&D" again.
    return value.replace(u'&', QStringLiteral("&&"));
}

/// A number as typed: whole numbers without a decimal part.
QString numberText(double value)
{
    return value == std::trunc(value) && std::abs(value) < 1e15 ? QString::number(qint64(value))
                                                                : QString::number(value);
}

// Describes one input for NativeRecordDialog in the same key and value form as a schema field.
// "required" and "min" are left out when they do not apply, so a missing key means no such limit
// was given.
kjson::Object field(const char *name, const QString &label, const char *type, bool required,
                    const char *min = nullptr)
{
    kjson::Object described;
    described["name"] = name;
    described["label"] = kjson::jstr(label);
    described["type"] = type;
    if (required)
        described["required"] = true;
    if (min)
        described["min"] = min;
    return described;
}

/// A small dialog with a title, lines of text and the close button.
class NoticeDialog final : public QWidget {
public:
    NoticeDialog(const QString &heading, const QStringList &lines)
    {
        setObjectName(QStringLiteral("dadi-quote-notice"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 16);
        column->setSpacing(KTheme::kSpaceM);
        column->addWidget(title(heading));
        for (const QString &line : lines) {
            KKitLabel *row = kKitText(line, office_workflows_type::kNoticeDialogRowNormalPx,
                                      QFont::Normal, KRole::kText);
            row->setObjectName(QStringLiteral("dadi-quote-notice-line"));
            column->addWidget(row);
        }
        auto *close = new QPushButton(buttonText(S::t(QStringLiteral("common_close"))));
        close->setObjectName(QStringLiteral("dadi-quote-notice-close"));
        close->setProperty("kind", QStringLiteral("text"));
        // The overlay host closes the dialog; the value passed is not read by submit(), which
        // merely waits for the dialog to end.
        connect(close, &QPushButton::clicked, this,
                [this] { KOverlayHost::close(this, QVariant(true)); });
        column->addWidget(close, 0, Qt::AlignRight);
    }
};

} // namespace dadi_quote

namespace ddq = dadi_quote;

// ---- DadiQuoteScreen

DadiQuoteScreen::DadiQuoteScreen(std::optional<QString> preRegistration, QWidget *parent)
    : KScreen(parent),
      m_preRegistration(preRegistration && !preRegistration->isEmpty() ? preRegistration
                                                                       : std::nullopt)
{
    setObjectName(QStringLiteral("DadiQuoteScreen"));
    // The frame must exist before render(), which writes the title into its bar. No copy has
    // arrived at this point, so the title comes from the built-in translations.
    m_frame = kScreenFrame(this, QStringLiteral("dadi-quote"));
    m_frame.showLoading();
    render();
}

// Looks a text up in the copy delivered with the page, so department and product keys double as
// text keys: the department "factory" is shown as the text stored under "factory".
QString DadiQuoteScreen::c(const QString &key) const
{
    return m_page.text(key);
}

bool DadiQuoteScreen::allowed(const QString &department) const
{
    return m_page.permitted.contains(department);
}

// Follows the chosen department, not the user in general: the same user can edit a quote for one
// destination and merely read it for another. Before a permitted department is chosen this is
// false, which also blocks saving.
bool DadiQuoteScreen::editable() const
{
    return allowed(m_department);
}

// Computed afresh on each call because it depends on the step, the department and the current
// values. Callers should not keep the list across a change of any of these.
QList<kjson::Object> DadiQuoteScreen::fields() const
{
    return workflow::quoteStepFields(m_page.schema, m_step, m_department, m_values);
}

// Nothing is cached: the amounts come from the current state each time, so changed items, hours or
// form values count as soon as refreshSummary() or submit() asks.
workflow::QuoteTotals DadiQuoteScreen::totals() const
{
    return workflow::quoteTotals(m_department, m_items, m_processes, m_values);
}

QCoro::Task<void> DadiQuoteScreen::load(KLoadTicket ticket)
{
    // Loaded once: a reload would throw the quote being built away.
    if (!m_loading)
        co_return;
    // The constructor turns an empty pre-registration id into none, so the key is sent only when
    // there is an id to look up.
    kjson::Object query;
    if (m_preRegistration)
        query["pre_registration_id"] = kjson::jstr(*m_preRegistration);
    std::optional<kjson::Object> answer;
    QString failure;
    try {
        QCoro::Task<kjson::Object> request = DadiNextApi::get(ddq::kEndpoint, std::move(query));
        answer = co_await std::move(request);
    } catch (...) {
        // Nothing but a local is written here. The screen may have gone during the wait, so its
        // members have to stay untouched until the ticket is checked.
        failure = workflowLoadFailureText(std::current_exception());
    }
    if (!ticket)
        co_return;
    // From here on further load() calls return at once, which is what protects the quote in
    // progress from a reload.
    m_loading = false;
    if (!answer) {
        m_error = failure;
        render();
        co_return;
    }
    m_page = DadiQuotePage::fromJson(*answer);
    // The order matters: schema defaults first, then the server's prefill over them, so a
    // prefilled key wins and the other keys keep their default.
    m_values = workflow::formDefaults(m_page.schema);
    for (const auto &entry : m_page.prefill)
        m_values[entry.key()] = entry.value();
    // A quote started from a pre-registration skips the choice of destination: factory with
    // "work_order" if factory is permitted, otherwise services with "generic_service". The step
    // stays as it is, so the user still sees the choice and can change it.
    if (m_preRegistration) {
        const bool factory = allowed(QStringLiteral("factory"));
        m_department = factory ? QStringLiteral("factory") : QStringLiteral("services");
        m_productType = factory ? QStringLiteral("work_order") : QStringLiteral("generic_service");
    }
    render();
}

// Names the form that is on show. Version 3, step 2 and factory give "fields/3/2/factory". Typing
// leaves all three parts alone, so setValues() hands the form the same identity, while picking a
// client or resuming a draft raises the version and so yields a new one.
QString DadiQuoteScreen::formIdentity() const
{
    return QStringLiteral("fields/%1/%2/%3").arg(m_formVersion).arg(m_step).arg(m_department);
}

// Items and process hours belong to the destination they were priced for, so a choice here empties
// both. Form values and linked clients are kept.
void DadiQuoteScreen::chooseDepartment(const QString &department)
{
    if (m_busy || !allowed(department))
        return;
    m_department = department;
    const QStringList products = m_page.department(department).products;
    // first() must not be called on an empty list. A department without products leaves the
    // product type empty, and then next() and submit() ask for a product.
    m_productType = products.isEmpty() ? QString() : products.first();
    m_items.clear();
    m_processes.clear();
    render();
}

// Unlike a choice of department this keeps the items and the process hours; it changes the product
// type and with it the catalogue suggestions.
void DadiQuoteScreen::chooseProduct(const QString &productType)
{
    if (m_busy || !editable())
        return;
    m_productType = productType;
    render();
}

void DadiQuoteScreen::setStep(int step)
{
    if (m_busy)
        return;
    // Steps outside 1 to 5 are pulled to the nearest end: 0 becomes 1 and 6 becomes 5. That lets
    // next() and previous() add or subtract one without checking the bounds themselves.
    m_step = std::clamp(step, 1, 5);
    render();
}

// Moves on only if the current step is complete. The step chips and previous() call setStep()
// directly and so move without these checks.
void DadiQuoteScreen::next()
{
    if (m_busy)
        return;
    // Step 1 has no form that could validate itself, so its two choices are checked by hand.
    if (m_step == 1 && (m_department.isEmpty() || m_productType.isEmpty())) {
        workflowError(this, c(QStringLiteral("choose_product")));
        return;
    }
    // A form exists on steps 2 to 4 only; render() clears the pointer on the others.
    if (m_form && m_step >= 2 && m_step <= 4 && !m_form->validate())
        return;
    setStep(m_step + 1);
}

void DadiQuoteScreen::previous()
{
    setStep(m_step - 1);
}

// Runs on changes in the form. It avoids render(), because that would replace the very field the
// user is typing in. The record is taken by value, so applying the form again cannot alter it
// halfway through.
void DadiQuoteScreen::setValues(kjson::Object values)
{
    // Has to be compared before the move below, which overwrites the old values.
    const bool categoriesChanged = workflow::quoteCategoriesChanged(m_values, values);
    m_values = std::move(values);
    // Hands the new values back to the form, together with the field list computed from them.
    applyForm();
    refreshSummary();
    // The host exists only on the factory's step 4. On other steps there is no card to swap, and
    // render() reads the ticked categories when that step is opened.
    if (categoriesChanged && m_factoryHost) {
        // The estimate's rows follow the ticked categories.
        QLayout *layout = m_factoryHost->layout();
        // The old card must leave the layout first, or both estimates would stand one above the
        // other.
        kClearLayout(layout);
        layout->addWidget(factoryCard());
    }
}

// Replaces the whole quote being built with the stored one, including its step, items, hours and
// client links. There is no question first, and it does not depend on the permission for the
// draft's department; editable() then decides whether the result can be changed.
void DadiQuoteScreen::resume(const kjson::Object &draft)
{
    if (m_busy)
        return;
    const workflow::QuoteResume resumed = workflow::quoteResume(draft);
    m_draftId = resumed.draftId;
    m_department = resumed.department;
    m_productType = resumed.productType;
    m_step = resumed.step;
    // Starting from the defaults rather than the current values keeps leftovers out: a field the
    // draft does not hold gets its default, not what was typed for the previous quote.
    m_values = workflow::formDefaults(m_page.schema);
    for (const auto &entry : resumed.fields)
        m_values[entry.key()] = entry.value();
    m_items = resumed.items;
    m_processes = resumed.processes;
    m_clientLinks = resumed.clientLinks;
    // Everything needed from the draft has been read by now. The render() below replaces the body
    // with the button whose handler holds that record.
    ++m_formVersion;
    render();
}

// Saves the quote as a draft or creates it. Both ways need a permitted department and a product
// type; a draft skips the form's validation, so it can be stored with unfinished fields.
QCoro::Task<void> DadiQuoteScreen::submit(bool create)
{
    if (!editable() || m_busy)
        co_return;
    // The guard is taken before the first wait, since the screen can be closed during the question
    // or the request.
    QPointer<DadiQuoteScreen> guard(this);
    if (create && m_form && !m_form->validate())
        co_return;
    if (m_department.isEmpty() || m_productType.isEmpty()) {
        workflowError(this, c(QStringLiteral("choose_product")));
        co_return;
    }
    const QString destination = c(QStringLiteral("current_destination")) + QStringLiteral(": ") +
                                c(m_department) + QStringLiteral(" · ") + c(m_productType);
    // Creating asks first and names the destination and the gross amount, so a wrong department or
    // total can still be noticed.
    if (create) {
        const QString message = destination + u'\n' + c(QStringLiteral("gross")) +
                                QStringLiteral(": ") + totals().gross;
        QCoro::Task<bool> asking = workflowConfirm(this, c(QStringLiteral("create")), message,
                                                   c(QStringLiteral("create")));
        const bool confirmed = co_await std::move(asking);
        // The conditions from the start are checked again, because other actions could run while
        // the question was open: another save may have begun or the department may have changed.
        if (!guard || !confirmed || m_busy || !editable())
            co_return;
    }
    // Set before render(), so the rebuilt buttons come up disabled. Until the answer arrives the
    // busy flag also turns away further saves, step changes and item edits.
    m_busy = true;
    render();
    kjson::Object body = workflow::quoteSaveBody(
        create ? QStringLiteral("create") : QStringLiteral("save_draft"), m_department,
        m_productType, m_step, m_draftId, m_values, m_items, m_processes, m_clientLinks);
    QCoro::Task<kjson::Object> request = DadiNextApi::post(ddq::kEndpoint, std::move(body));
    // The attempt turns an exception into an outcome, so the lines that clear the busy flag are
    // reached after a failed request too.
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!guard)
        co_return;
    // Cleared before the outcome is looked at: after a failure the user gets the quote back
    // unchanged and can try again.
    m_busy = false;
    render();
    if (!answer) {
        workflowError(this, answer.failure());
        co_return;
    }
    const DadiQuoteSaved saved = DadiQuoteSaved::fromJson(*answer);
    // Kept after both kinds of save, so the next body carries the id the server answered with.
    m_draftId = saved.draftId;
    if (!create) {
        KSnackBar::show(this, c(QStringLiteral("saved")), KSnackTone::Neutral);
        co_return;
    }
    // The quote is already stored at this point. Without an overlay host only the notice is left
    // out.
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    const QStringList lines{c(QStringLiteral("current_destination")) + QStringLiteral(": ") +
                                c(m_department),
                            QStringLiteral("#") + saved.targetId};
    KOverlayOptions options;
    options.objectName = QStringLiteral("dadi-quote-created");
    QCoro::Task<std::optional<QVariant>> shown =
        host->showDialog(new ddq::NoticeDialog(c(QStringLiteral("saved")), lines), options);
    // No guard is needed after this wait, because nothing of the screen is used any more.
    co_await std::move(shown);
}

// Field and label are taken by value: the coroutine outlives the click, and the slot whose handler
// holds them can be replaced by a render() in the meantime.
QCoro::Task<void> DadiQuoteScreen::pickClient(QString field, QString label)
{
    if (!editable() || m_busy)
        co_return;
    QPointer<DadiQuoteScreen> guard(this);
    const QString area = workflow::quoteArea(m_department);
    // The picker searches by area, not by department key. The area "sales" is sent as
    // "commercial"; the others go through unchanged.
    QCoro::Task<std::optional<kjson::Object>> picking = DadiClientPicker::open(
        this, area == u"sales" ? QStringLiteral("commercial") : area, label, m_page.copy);
    const std::optional<kjson::Object> row = co_await std::move(picking);
    // Closing the picker without a choice gives no row, and the client linked before stays.
    if (!guard || !row)
        co_return;
    // The form value gets the bare id with its JSON type kept, or null if the row has none. The
    // whole row goes into the links, which supply the name shown in the slot and are sent along
    // when saving.
    const kjson::Value *id = kjson::at(*row, "id");
    m_values[kjson::jstr(field)] = id ? *id : kjson::Value(nullptr);
    m_clientLinks[kjson::jstr(field)] = *row;
    // The value was changed from outside the form, so the form gets a new identity rather than
    // passing as the one being typed in.
    ++m_formVersion;
    render();
}

// Value and link have to go together: the slot takes its name from the link but shows the unlink
// button by the value. The key stays in the values with an empty text.
void DadiQuoteScreen::unlinkClient(const QString &field)
{
    if (!editable() || m_busy)
        return;
    m_values[kjson::jstr(field)] = "";
    m_clientLinks.erase(field.toStdString());
    render();
}

// Marks the client as one still to be created, using a fixed word in place of an id, and drops the
// earlier link so that its name is no longer shown. The word counts as a value, so the slot offers
// "unlink", which takes the mark away again.
void DadiQuoteScreen::newClient()
{
    if (!editable() || m_busy)
        return;
    m_values["client_id"] = "__new__";
    m_clientLinks.erase("client_id");
    render();
}

// Serves for catalogue items, manual items and changes. Without an index the record is appended;
// with one it replaces the item at that place. Nothing is stored until the dialog returns a
// record.
QCoro::Task<void> DadiQuoteScreen::editItem(kjson::Object prefill, std::optional<int> index)
{
    if (!editable() || m_busy)
        co_return;
    QPointer<DadiQuoteScreen> guard(this);
    // Construction differs twice below: it alone offers the "crew" basis, and it starts with it
    // where the other departments start with "hourly".
    const bool construction = m_department == u"construction";
    kjson::Object modeSpec =
        ddq::field("pricing_mode", c(QStringLiteral("pricing_basis")), "select", false);
    kjson::Array options;
    const auto option = [&options](const char *value, const QString &label) {
        kjson::Object entry;
        entry["value"] = value;
        entry["label"] = kjson::jstr(label);
        options.emplace_back(std::move(entry));
    };
    option("unit", c(QStringLiteral("unit_mode")));
    option("hourly", c(QStringLiteral("hour_mode")));
    if (construction)
        option("crew", c(QStringLiteral("people")));
    modeSpec["options"] = std::move(options);
    NativeRecordDialog::Setup setup;
    setup.title = c(QStringLiteral("selected_items"));
    // Quantity, people, hours and days start at a quarter, so zero is not accepted there. The
    // price may be zero, which allows an item free of charge.
    setup.fields = {
        ddq::field("label", c(QStringLiteral("item_name")), "text", true),
        modeSpec,
        ddq::field("qty", c(QStringLiteral("qty")), "number", true, "0.25"),
        ddq::field("unit_price", c(QStringLiteral("price")), "number", true, "0"),
        ddq::field("people", c(QStringLiteral("people")), "number", true, "0.25"),
        ddq::field("hours_per_day", c(QStringLiteral("hours_per_day")), "number", true, "0.25"),
        ddq::field("days", c(QStringLiteral("days")), "number", true, "0.25")};
    // Defaults first, then the prefill over them. An item prefilled with quantity 3 and no days
    // opens with quantity 3 and 1 day; an empty prefill opens with all the defaults, priced at the
    // department's hourly rate.
    kjson::Object start;
    start["qty"] = 1;
    start["unit_price"] = workflow::quoteHourRate(m_page.pricing, m_department);
    start["people"] = 1;
    start["hours_per_day"] = 1;
    start["days"] = 1;
    start["pricing_mode"] = construction ? "crew" : "hourly";
    for (const auto &entry : prefill)
        start[entry.key()] = entry.value();
    setup.values = std::move(start);
    QCoro::Task<std::optional<kjson::Object>> editing =
        NativeRecordDialog::open(this, std::move(setup));
    std::optional<kjson::Object> record = co_await std::move(editing);
    if (!guard || !record)
        co_return;
    // The index was taken before the dialog opened, so it is checked against the list as it is
    // now. One that no longer fits adds the record at the end instead of writing outside the list.
    if (index && *index >= 0 && *index < m_items.size())
        m_items[*index] = std::move(*record);
    else
        m_items << std::move(*record);
    render();
}

// The index comes from the row as it was built, hence the range check before removeAt(), which
// requires a valid position.
void DadiQuoteScreen::removeItem(int index)
{
    if (!editable() || m_busy || index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    render();
}

// Called on each keystroke in an hours field. It refreshes the totals only: a render() would
// replace the field and take the focus away. The server's label and rate for the process are
// passed along with the typed text.
void DadiQuoteScreen::setProcessHours(const QString &key, const QString &text)
{
    if (!editable())
        return;
    const DadiQuoteProcess process = m_page.process(key);
    workflow::quoteSetHours(m_processes, key, process.label, process.rate, text);
    refreshSummary();
}

// The counterpart for the rate. It passes no default rate, because the typed text is the rate.
void DadiQuoteScreen::setProcessRate(const QString &key, const QString &text)
{
    if (!editable())
        return;
    const DadiQuoteProcess process = m_page.process(key);
    workflow::quoteSetRate(m_processes, key, process.label, text);
    refreshSummary();
}

// ---- layout

void DadiQuoteScreen::render()
{
    const QString heading = c(QStringLiteral("title"));
    m_frame.bar->setTitle(!heading.isEmpty()
                              ? heading
                              : workflow::wt(QStringLiteral("Orçamento"), QStringLiteral("見積"),
                                             QStringLiteral("Quote"), QStringLiteral("Quotation")));
    // These point into the body that is about to be replaced. They are cleared first, so no path
    // below, including the early returns, leaves them aimed at old widgets.
    m_form = nullptr;
    m_factoryHost = nullptr;
    // summaryCard() appends its labels. Without this the second render would leave eight entries,
    // and refreshSummary() insists on four.
    m_summary.clear();
    if (m_loading) {
        m_frame.showLoading();
        return;
    }
    auto *body = new WorkflowBody;
    // A failed load shows its message in place of the whole wizard, as there is no schema,
    // department or copy to build the steps from.
    if (!m_error.isEmpty()) {
        KKitLabel *line = kKitText(m_error, office_workflows_type::kDadiQuoteScreenLineNormalPx,
                                   QFont::Normal, KRole::kDanger);
        line->setObjectName(QStringLiteral("dadi-quote-error"));
        line->setAlignment(Qt::AlignCenter);
        body->addChild(line);
        m_frame.showContent(body);
        return;
    }
    // Without a department there is no destination to sum up. The label list then stays empty and
    // refreshSummary() does nothing.
    if (!m_department.isEmpty())
        body->setSide(summaryCard());
    body->addChild(new WorkflowHero(heading, c(QStringLiteral("subtitle"))));

    auto *chipsCard = new WorkflowCard;
    chipsCard->setObjectName(QStringLiteral("dadi-quote-steps"));
    auto *chipsRow = new QWidget;
    auto *chips = new KFlowLayout(chipsRow, KTheme::kSpaceS, KTheme::kSpaceS);
    // The position is the step: entry 0 labels step 1 and entry 4 labels step 5, so the order must
    // match the steps built below.
    const char *stepKeys[] = {"step_department", "client_stage", "project_stage",
                              "commercial_stage", "step_review"};
    for (int i = 0; i < 5; ++i) {
        auto *chip = new QPushButton(ddq::buttonText(QStringLiteral("%1. ").arg(i + 1) +
                                                     c(QString::fromLatin1(stepKeys[i]))));
        chip->setObjectName(QStringLiteral("dadi-quote-step-%1").arg(i + 1));
        chip->setProperty("kRole", QStringLiteral("chip"));
        chip->setCheckable(true);
        // A checkable button flips itself when clicked. setStep() renders again, so the marks are
        // set from m_step and a click on the current step cannot leave it unmarked.
        chip->setChecked(m_step == i + 1);
        chip->setEnabled(!m_busy);
        connect(chip, &QPushButton::clicked, this, [this, i] { setStep(i + 1); });
        chips->addWidget(chip);
    }
    chipsCard->column()->addWidget(chipsRow);
    body->addChild(chipsCard);

    if (m_step == 1)
        body->addChild(departmentCard());
    if (m_step == 2)
        body->addChild(clientCard());
    if (m_step >= 2 && m_step <= 4) {
        // Built anew on each render and kept in the member, because applyForm(), next() and
        // submit() reach the form through it. It is filled by applyForm() once it sits in its
        // card.
        m_form = new NativeFormFields;
        m_form->setObjectName(QStringLiteral("dadi-quote-fields"));
        m_form->setOnChanged([this](const kjson::Object &record) { setValues(record); });
        auto *card = new WorkflowCard(m_form);
        card->setObjectName(QStringLiteral("dadi-quote-fields-card"));
        body->addChild(card);
        applyForm();
    }
    // Prices are entered in one of two ways: the other departments list items on step 3, while the
    // factory estimates hours per process on step 4.
    if (m_step == 3 && m_department != u"factory")
        body->addChild(itemsCard());
    if (m_step == 4 && m_department == u"factory") {
        // A plain wrapper with a stable place in the body. It lets setValues() exchange the
        // estimate card alone, leaving the form beside it untouched.
        auto *host = new QWidget;
        auto *column = new QVBoxLayout(host);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(factoryCard());
        m_factoryHost = host;
        body->addChild(host);
    }
    if (m_step == 5)
        body->addChild(reviewCard());
    body->addChild(buttonRow());
    if (!m_page.drafts.isEmpty())
        body->addChild(draftsCard());
    // The amount labels are created empty, so the totals are filled in before the body is shown.
    refreshSummary();
    m_frame.showContent(body);
}

// Does nothing on steps 1 and 5, which have no form. The form is read-only without permission for
// the department or while a save runs.
void DadiQuoteScreen::applyForm()
{
    if (m_form)
        m_form->setForm(formIdentity(), fields(), m_values, editable() && !m_busy);
}

QWidget *DadiQuoteScreen::departmentCard()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-quote-departments"));
    card->column()->addWidget(ddq::title(c(QStringLiteral("destination"))));
    auto *row = new QWidget;
    auto *flow = new KFlowLayout(row, KTheme::kSpaceS, KTheme::kSpaceS);
    int tallest = 0;
    QList<QPushButton *> buttons;
    for (const DadiQuoteDepartment &department : m_page.departments) {
        const QString &key = department.key;
        auto *button = new QPushButton;
        button->setObjectName(QStringLiteral("dadi-quote-department-") + key);
        button->setProperty("department", key);
        button->setFixedWidth(215);
        button->setProperty("kind", QStringLiteral("outlined"));
        button->setProperty("chosen", key == m_department);
        button->setEnabled(allowed(key) && !m_busy);
        auto *inner = new QVBoxLayout(button);
        inner->setContentsMargins(12, 10, 12, 10);
        KKitLabel *name = kKitText(c(key), office_workflows_type::kDepartmentCardNameBoldPx,
                                   QFont::Bold, KRole::kText);
        KKitLabel *desc = kKitText(c(key + QStringLiteral("_desc")),
                                   office_workflows_type::kDepartmentCardDescNormalPx,
                                   QFont::Normal, KRole::kTextMuted);
        // The labels lie on top of the button. Without this a press on the text would reach the
        // label instead of the button.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        desc->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(name);
        inner->addWidget(desc);
        // All as tall as the longest wrapped description needs inside the fixed width.
        tallest = std::max(tallest, inner->totalHeightForWidth(215));
        buttons << button;
        if (key == m_department)
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; }")
                                      .arg(quote_style::kDepartmentChosen.name()));
        connect(button, &QPushButton::clicked, this, [this, key] { chooseDepartment(key); });
        flow->addWidget(button);
    }
    // A second pass, since the tallest card is known only after all were built. With needed
    // heights of 60 and 78 each button becomes 82 high.
    for (QPushButton *button : buttons)
        button->setFixedHeight(tallest + 4);
    card->column()->addWidget(row);
    // Every destination's products in one stack as tall as the tallest: choosing another
    // destination shows its own row without moving what stands below ("Next" stays put under
    // the pointer).
    auto *products = new QWidget;
    products->setObjectName(QStringLiteral("dadi-quote-products"));
    auto *stack = new QStackedLayout(products);
    stack->setContentsMargins(0, 0, 0, 0);
    // The first widget of a stack is the current one. This empty page is therefore what shows
    // while no department is chosen or the chosen one offers no products, and the stack keeps its
    // height.
    auto *none = new QWidget;
    stack->addWidget(none);
    bool anyProducts = false;
    for (const DadiQuoteDepartment &department : m_page.departments) {
        if (!department.offersProducts)
            continue;
        anyProducts = true;
        // Chips of the other departments are built just for their height: they stay disabled,
        // unnamed and unchecked, even if they share a product key with the chosen one.
        const bool own = department.key == m_department;
        auto *productRow = new QWidget;
        auto *productFlow = new KFlowLayout(productRow, KTheme::kSpaceS, KTheme::kSpaceS);
        for (const QString &key : department.products) {
            auto *chip = new QPushButton(ddq::buttonText(c(key)));
            // Only the shown row's chips answer to their names.
            if (own)
                chip->setObjectName(QStringLiteral("dadi-quote-product-") + key);
            chip->setProperty("kRole", QStringLiteral("chip"));
            chip->setCheckable(true);
            chip->setChecked(own && key == m_productType);
            chip->setEnabled(own && editable() && !m_busy);
            connect(chip, &QPushButton::clicked, this, [this, key] { chooseProduct(key); });
            productFlow->addWidget(chip);
        }
        stack->addWidget(productRow);
        if (own)
            stack->setCurrentWidget(productRow);
    }
    // Until it is added to the card the stack has no parent, so nobody else would free it.
    if (anyProducts)
        card->column()->addWidget(products);
    else
        delete products;
    return card;
}

// The client fields depend on the department: the factory separates the billed client from the end
// user, dx uses "client_id" and the rest use "commercial_client_id". The button for a new client
// belongs to dx alone, because newClient() writes "client_id".
QWidget *DadiQuoteScreen::clientCard()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-quote-clients"));
    card->column()->addWidget(kKitText(c(QStringLiteral("client_stage_hint")),
                                       office_workflows_type::kClientCardNormalPx, QFont::Normal,
                                       KRole::kTextMuted));
    if (m_department == u"factory") {
        card->column()->addWidget(
            clientSlot(QStringLiteral("billing_client_id"), c(QStringLiteral("billing_client"))));
        card->column()->addWidget(
            clientSlot(QStringLiteral("end_user_client_id"), c(QStringLiteral("end_user"))));
    } else if (m_department == u"dx") {
        card->column()->addWidget(
            clientSlot(QStringLiteral("client_id"), c(QStringLiteral("client"))));
        auto *fresh = new QPushButton(ddq::buttonText(c(QStringLiteral("new_client"))));
        fresh->setObjectName(QStringLiteral("dadi-quote-new-client"));
        fresh->setProperty("kind", QStringLiteral("text"));
        fresh->setEnabled(editable() && !m_busy);
        connect(fresh, &QPushButton::clicked, this, [this] { newClient(); });
        card->column()->addWidget(fresh, 0, Qt::AlignLeft);
    } else {
        card->column()->addWidget(
            clientSlot(QStringLiteral("commercial_client_id"), c(QStringLiteral("client"))));
    }
    return card;
}

// Shows the linked client of one form field with its search button. The field name is also the key
// under which pickClient() and unlinkClient() store and remove the value.
QWidget *DadiQuoteScreen::clientSlot(const QString &field, const QString &label)
{
    auto *slot = new QWidget;
    slot->setObjectName(QStringLiteral("dadi-quote-client-") + field);
    auto *row = new QHBoxLayout(slot);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->addWidget(kKitText(label, office_workflows_type::kClientSlotDemiBoldPx, QFont::DemiBold,
                              KRole::kTextMuted));
    const QString name = workflow::quoteLinkedName(m_clientLinks, field);
    KKitLabel *shown =
        kKitText(name.isEmpty() ? QStringLiteral("—") : name,
                 office_workflows_type::kClientSlotShownNormalPx, QFont::Normal, KRole::kText);
    shown->setObjectName(QStringLiteral("dadi-quote-client-name"));
    texts->addWidget(shown);
    row->addLayout(texts, 1);
    auto *find = new QToolButton;
    find->setObjectName(QStringLiteral("dadi-quote-client-search"));
    find->setIcon(KIcons::named(QStringLiteral("search"), KRole::kTextSecondary));
    // Qt tooltips can interpret text as rich text, so the copy is escaped to appear as written.
    find->setToolTip(c(QStringLiteral("search_client")).toHtmlEscaped());
    find->setEnabled(editable() && !m_busy);
    connect(find, &QToolButton::clicked, this, [this, field, label] {
        kDetach(pickClient(field, label), QStringLiteral("choosing a client"));
    });
    row->addWidget(find);
    // Depends on the stored value, not on the shown name, so a value without a known name can be
    // removed as well.
    if (!kjson::str(m_values, field.toStdString()).isEmpty()) {
        auto *unlink = new QToolButton;
        unlink->setObjectName(QStringLiteral("dadi-quote-client-unlink"));
        unlink->setIcon(KIcons::named(QStringLiteral("link_off"), KRole::kTextSecondary));
        unlink->setToolTip(c(QStringLiteral("unlink")).toHtmlEscaped());
        unlink->setEnabled(editable() && !m_busy);
        connect(unlink, &QToolButton::clicked, this, [this, field] { unlinkClient(field); });
        row->addWidget(unlink);
    }
    return slot;
}

QWidget *DadiQuoteScreen::itemsCard()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-quote-items"));
    card->column()->addWidget(ddq::title(c(QStringLiteral("catalog"))));
    auto *search = new QLineEdit;
    search->setObjectName(QStringLiteral("dadi-quote-catalog-search"));
    search->setPlaceholderText(c(QStringLiteral("search_product")));
    search->addAction(KIcons::named(QStringLiteral("search"), KRole::kTextSecondary),
                      QLineEdit::LeadingPosition);
    search->setEnabled(editable() && !m_busy);
    // The model and the completer are children of the search field and go away with it at the next
    // render.
    auto *model = new QStringListModel(search);
    auto *completer = new QCompleter(model, search);
    // quoteSuggestions() has already chosen the matches. The completer shows them all instead of
    // filtering a second time by its own prefix rule, so popup rows and entries line up one to
    // one.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    search->setCompleter(completer);
    // Shared by the two handlers below, which outlive this method. The model holds just the names,
    // so the full entry is found by its row here; both lists have to be refilled together.
    auto entries = std::make_shared<QList<kjson::Object>>();
    const auto refill = [this, model, entries](const QString &input) {
        *entries = workflow::quoteSuggestions(m_page.pricing, m_department, m_productType, input);
        QStringList names;
        for (const kjson::Object &entry : *entries)
            names << kjson::str(entry, "name");
        model->setStringList(names);
    };
    // Fills the list once for an empty input, so that suggestions exist before the first
    // keystroke.
    refill(QString());
    // textEdited reports typing only. When a completion writes the chosen name into the field the
    // list is not refilled, and the activated row still points at the right entry.
    connect(search, &QLineEdit::textEdited, search, refill);
    connect(completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this, entries, search](const QModelIndex &index) {
                if (index.row() < 0 || index.row() >= entries->size())
                    return;
                const kjson::Object prefill = workflow::quoteCatalogPrefill(
                    entries->at(index.row()), m_department,
                    workflow::quoteHourRate(m_page.pricing, m_department));
                // The completer puts the chosen name into the field as part of the same
                // activation. The queued call clears it afterwards, and it is dropped if the field
                // is gone by then.
                QMetaObject::invokeMethod(search, &QLineEdit::clear, Qt::QueuedConnection);
                kDetach(editItem(prefill), QStringLiteral("adding a catalogue item"));
            });
    card->column()->addWidget(search);
    for (int i = 0; i < m_items.size(); ++i) {
        const workflow::QuoteItemLine item = workflow::quoteItemLine(m_items[i]);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("dadi-quote-item"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(kKitText(item.label, office_workflows_type::kItemsCardDemiBoldPx,
                                  QFont::DemiBold, KRole::kText));
        texts->addWidget(kKitText(item.amount, office_workflows_type::kItemsCardNormalPx,
                                  QFont::Normal, KRole::kTextMuted));
        line->addLayout(texts, 1);
        auto *edit = new QToolButton;
        edit->setObjectName(QStringLiteral("dadi-quote-item-edit"));
        edit->setIcon(KIcons::named(QStringLiteral("edit"), KRole::kTextSecondary));
        edit->setEnabled(editable() && !m_busy);
        connect(edit, &QToolButton::clicked, this, [this, i] {
            // The position was fixed when the row was built, so it is checked against the present
            // list before the item is read. The item itself serves as the prefill, and the index
            // makes editItem() replace it.
            if (i < m_items.size())
                kDetach(editItem(m_items[i], i), QStringLiteral("editing an item"));
        });
        line->addWidget(edit);
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("dadi-quote-item-delete"));
        remove->setIcon(KIcons::named(QStringLiteral("delete"), KRole::kTextSecondary));
        remove->setEnabled(editable() && !m_busy);
        connect(remove, &QToolButton::clicked, this, [this, i] { removeItem(i); });
        line->addWidget(remove);
        card->column()->addWidget(row);
    }
    auto *add = new QPushButton(KIcons::named(QStringLiteral("add"), KRole::kAccent),
                                ddq::buttonText(c(QStringLiteral("add_manual"))));
    add->setObjectName(QStringLiteral("dadi-quote-add-manual"));
    add->setProperty("kind", QStringLiteral("text"));
    add->setEnabled(editable() && !m_busy);
    connect(add, &QPushButton::clicked, this,
            [this] { kDetach(editItem(), QStringLiteral("adding an item")); });
    card->column()->addWidget(add, 0, Qt::AlignLeft);
    return card;
}

QWidget *DadiQuoteScreen::factoryCard()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-quote-factory"));
    card->column()->addWidget(ddq::title(c(QStringLiteral("factory_estimate"))));
    card->column()->addWidget(kKitText(c(QStringLiteral("factory_estimate_hint")),
                                       office_workflows_type::kFactoryCardNormalPx, QFont::Normal,
                                       KRole::kTextMuted));
    const QStringList ticked = workflow::quoteTickedCategories(m_values);
    // Accepts digits with at most one point or comma: "12", "12,5" and ".5" pass, while "1.2.3"
    // and "-1" do not. An empty field is allowed, so a number can be deleted while typing. All
    // fields of the card share this one validator.
    auto *validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[0-9]*([.,][0-9]*)?$")), card);
    for (const DadiQuoteProcess &process : m_page.factoryProcesses) {
        const QString &key = process.key;
        // Rows follow the categories ticked in the form but keep the order of the server's process
        // list.
        if (!ticked.contains(key))
            continue;
        const workflow::QuoteProcessInputs shown =
            workflow::quoteProcessInputs(m_processes, key, process.rate);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("dadi-quote-process-") + key);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(KTheme::kSpaceS);
        line->addWidget(kKitText(process.label, office_workflows_type::kFactoryCardDemiBoldPx,
                                 QFont::DemiBold, KRole::kText),
                        1, Qt::AlignBottom);
        // Holds the row's layout by reference, which is fine because it is used only within this
        // pass of the loop.
        const auto captioned = [&line](const QString &caption, QLineEdit *input, int width) {
            auto *box = new QVBoxLayout;
            box->setSpacing(2);
            KKitLabel *label = kKitText(caption, office_workflows_type::kFactoryCardLabelNormalPx,
                                        QFont::Normal, KRole::kTextMuted);
            label->setWordWrap(false);
            box->addWidget(label);
            input->setFixedWidth(width);
            // The caption is a separate label that is not tied to the input, so its text is given
            // to screen readers here.
            input->setAccessibleName(caption);
            box->addWidget(input);
            line->addLayout(box);
        };
        auto *hours = new QLineEdit;
        // Carries the form version like the form's identity, so resuming a draft also gives the
        // process fields new names.
        hours->setObjectName(QStringLiteral("process/%1/%2").arg(m_formVersion).arg(key));
        hours->setValidator(validator);
        hours->setText(shown.hours);
        hours->setEnabled(editable());
        connect(hours, &QLineEdit::textEdited, this,
                [this, key](const QString &typed) { setProcessHours(key, typed); });
        captioned(c(QStringLiteral("hour")), hours, 120);
        auto *rate = new QLineEdit;
        rate->setObjectName(QStringLiteral("rate/%1/%2").arg(m_formVersion).arg(key));
        rate->setValidator(validator);
        rate->setText(shown.rate);
        rate->setEnabled(editable());
        connect(rate, &QLineEdit::textEdited, this,
                [this, key](const QString &typed) { setProcessRate(key, typed); });
        captioned(c(QStringLiteral("hour_rate")), rate, 140);
        card->column()->addWidget(row);
    }
    return card;
}

QWidget *DadiQuoteScreen::reviewCard()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-quote-review"));
    card->column()->addWidget(ddq::title(c(QStringLiteral("step_review"))));
    // Form values come first, then one line per item. The card only reads the state, so changes
    // are made by going back to an earlier step.
    QStringList lines = workflow::quoteReviewLines(m_page.schema, m_department, m_values);
    for (const kjson::Object &item : m_items)
        lines << workflow::quoteItemLine(item).review;
    for (const QString &line : lines) {
        KKitLabel *label = kKitText(line, office_workflows_type::kReviewCardLabelNormalPx,
                                    QFont::Normal, KRole::kText);
        label->setObjectName(QStringLiteral("dadi-quote-review-line"));
        card->column()->addWidget(label);
    }
    return card;
}

QWidget *DadiQuoteScreen::buttonRow()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("dadi-quote-buttons"));
    auto *flow = new KFlowLayout(row, KTheme::kSpaceS, KTheme::kSpaceS);
    if (m_step >= 2) {
        auto *back = new QPushButton(ddq::buttonText(c(QStringLiteral("previous"))));
        back->setObjectName(QStringLiteral("dadi-quote-previous"));
        back->setProperty("kind", QStringLiteral("text"));
        back->setEnabled(!m_busy);
        connect(back, &QPushButton::clicked, this, [this] { previous(); });
        flow->addWidget(back);
    }
    // Offered on each step, so work can be stored halfway; it needs permission for the department.
    // "Next" does not, which lets a reader page through the steps.
    auto *draft = new QPushButton(ddq::buttonText(c(QStringLiteral("save_draft"))));
    draft->setObjectName(QStringLiteral("dadi-quote-save-draft"));
    draft->setProperty("kind", QStringLiteral("outlined"));
    draft->setEnabled(editable() && !m_busy);
    connect(draft, &QPushButton::clicked, this,
            [this] { kDetach(submit(false), QStringLiteral("saving a quote draft")); });
    flow->addWidget(draft);
    if (m_step == 5) {
        auto *create = new QPushButton(ddq::buttonText(c(QStringLiteral("create"))));
        create->setObjectName(QStringLiteral("dadi-quote-create"));
        create->setEnabled(editable() && !m_busy);
        connect(create, &QPushButton::clicked, this,
                [this] { kDetach(submit(true), QStringLiteral("creating a quote")); });
        flow->addWidget(create);
    } else {
        auto *forward = new QPushButton(ddq::buttonText(c(QStringLiteral("next"))));
        forward->setObjectName(QStringLiteral("dadi-quote-next"));
        forward->setEnabled(!m_busy);
        connect(forward, &QPushButton::clicked, this, [this] { next(); });
        flow->addWidget(forward);
    }
    // The flow row has no alignment of its own, so the stretch in this outer row pushes the
    // buttons to the right.
    auto *holder = new QWidget;
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    line->addWidget(row);
    return holder;
}

QWidget *DadiQuoteScreen::draftsCard()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-quote-drafts"));
    card->column()->addWidget(ddq::title(c(QStringLiteral("drafts"))));
    for (const DadiQuoteDraft &draft : m_page.drafts) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("dadi-quote-draft"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(kKitText(draft.name, office_workflows_type::kDraftsCardDemiBoldPx,
                                  QFont::DemiBold, KRole::kText));
        texts->addWidget(kKitText(draft.updatedAt, office_workflows_type::kDraftsCardNormalPx,
                                  QFont::Normal, KRole::kTextMuted));
        line->addLayout(texts, 1);
        auto *resumeButton = new QPushButton(ddq::buttonText(c(QStringLiteral("resume"))));
        resumeButton->setObjectName(QStringLiteral("dadi-quote-resume"));
        resumeButton->setProperty("kind", QStringLiteral("text"));
        resumeButton->setEnabled(!m_busy);
        connect(resumeButton, &QPushButton::clicked, this,
                [this, record = draft.record] { resume(record); });
        line->addWidget(resumeButton, 0, Qt::AlignVCenter);
        card->column()->addWidget(row);
    }
    return card;
}

QWidget *DadiQuoteScreen::summaryCard()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-quote-summary"));
    card->column()->addWidget(ddq::title(c(QStringLiteral("financial_summary"))));
    card->column()->addWidget(
        kKitText(c(QStringLiteral("current_destination")) + QStringLiteral(": ") + c(m_department) +
                     QStringLiteral(" · ") + c(m_productType),
                 office_workflows_type::kSummaryCardNormalPx, QFont::Normal, KRole::kTextMuted));
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    card->column()->addWidget(divider);
    // The order is shared with refreshSummary(), which fills the labels by position. A change here
    // needs the same change there.
    for (const char *key : {"subtotal", "net", "tax", "gross"}) {
        auto *row = new QHBoxLayout;
        row->addWidget(kKitText(c(QString::fromLatin1(key)),
                                office_workflows_type::kSummaryCardNormalPx, QFont::Normal,
                                KRole::kText),
                       1);
        KKitLabel *amount = kKitText(QString(), office_workflows_type::kSummaryCardAmountBoldPx,
                                     QFont::Bold, KRole::kText);
        amount->setWordWrap(false);
        amount->setObjectName(QStringLiteral("dadi-quote-total-") + QString::fromLatin1(key));
        row->addWidget(amount);
        card->column()->addLayout(row);
        m_summary << amount;
    }
    return card;
}

// Updates the amounts in place, for changes that come without a render(). Any count other than
// four means there is no summary card, as before a department is chosen.
void DadiQuoteScreen::refreshSummary()
{
    if (m_summary.size() != 4)
        return;
    const workflow::QuoteTotals shown = totals();
    const QString texts[] = {shown.subtotal, shown.net, shown.tax, shown.gross};
    for (int i = 0; i < 4; ++i)
        if (m_summary[i])
            m_summary[i]->setText(texts[i]);
}

// ---- DadiClientPicker

DadiClientPicker::DadiClientPicker(QString department, const QString &title,
                                   QHash<QString, QString> copy, QWidget *parent)
    : QWidget(parent), m_department(std::move(department)), m_copy(std::move(copy))
{
    setObjectName(QStringLiteral("dadi-client-picker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(ddq::title(title));
    auto *searchRow = new QHBoxLayout;
    m_input = new QLineEdit;
    m_input->setObjectName(QStringLiteral("dadi-client-picker-input"));
    m_input->setAccessibleName(m_copy.value(QStringLiteral("search_client")));
    m_input->setPlaceholderText(m_copy.value(QStringLiteral("search_hint")));
    searchRow->addWidget(m_input, 1);
    m_searchButton =
        new QPushButton(KIcons::named(QStringLiteral("search"), KTone::kWhite),
                        ddq::buttonText(m_copy.value(QStringLiteral("search_client"))));
    m_searchButton->setObjectName(QStringLiteral("dadi-client-picker-search"));
    searchRow->addWidget(m_searchButton);
    column->addLayout(searchRow);
    m_progress = new QProgressBar;
    // A range from 0 to 0 makes Qt show a moving bar without a percentage, as the length of a
    // search is unknown.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(4);
    m_progress->hide();
    column->addWidget(m_progress);
    m_failure = kKitText(QString(), office_workflows_type::kDadiClientPickerFailureNormalPx,
                         QFont::Normal, KRole::kDanger);
    m_failure->setObjectName(QStringLiteral("dadi-client-picker-failure"));
    m_failure->hide();
    column->addWidget(m_failure);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rowsHost = new QWidget;
    m_rowsColumn = new QVBoxLayout(rowsHost);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    // The stretch keeps a short list at the top. It must remain the last entry: showRows() counts
    // on it when clearing and inserts the rows before it.
    m_rowsColumn->addStretch(1);
    scroll->setWidget(rowsHost);
    column->addWidget(scroll, 1);
    auto *close = new QPushButton(ddq::buttonText(S::t(QStringLiteral("common_close"))));
    close->setObjectName(QStringLiteral("dadi-client-picker-close"));
    close->setProperty("kind", QStringLiteral("text"));
    connect(close, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    column->addWidget(close, 0, Qt::AlignRight);
    const auto run = [this] { kDetach(search(), QStringLiteral("searching clients")); };
    // Enter and the button start the same search. Disabling the button during a search does not
    // stop Enter, which is why search() numbers its runs.
    connect(m_searchButton, &QPushButton::clicked, this, run);
    connect(m_input, &QLineEdit::returnPressed, this, run);
}

// Asks for the full permitted size from the start, so the dialog does not grow and shrink with the
// number of matches.
QSize DadiClientPicker::sizeHint() const
{
    return {kMaxWidth, kMaxHeight};
}

// Shows the picker and waits for it. The result is the chosen client's record, or nothing if the
// dialog was dismissed or the context has no overlay host.
QCoro::Task<std::optional<kjson::Object>> DadiClientPicker::open(QWidget *context,
                                                                 QString department, QString title,
                                                                 QHash<QString, QString> copy)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    // Held by both the picker and this coroutine, so the chosen record can still be read after the
    // dialog has closed, without touching the picker.
    auto result = std::make_shared<std::optional<kjson::Object>>();
    auto *picker = new DadiClientPicker(std::move(department), title, std::move(copy));
    picker->m_result = result;
    KOverlayOptions options;
    options.maxWidth = kMaxWidth;
    options.objectName = QStringLiteral("dadi-client-picker-dialog");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(picker, options);
    // The focus is set from the event loop, once the dialog has been put up, rather than while it
    // is still being opened.
    QMetaObject::invokeMethod(
        picker->m_input,
        [input = QPointer<QLineEdit>(picker->m_input)] {
            if (input)
                input->setFocus();
        },
        Qt::QueuedConnection);
    const std::optional<QVariant> closed = co_await std::move(shown);
    if (!closed)
        co_return std::nullopt;
    std::optional<kjson::Object> row = *result;
    co_return row;
}

// Fewer than two characters after trimming start no request, so " a " is ignored and the earlier
// matches stay.
QCoro::Task<void> DadiClientPicker::search()
{
    const QString query = m_input->text().trimmed();
    if (query.size() < 2)
        co_return;
    QPointer<DadiClientPicker> guard(this);
    // Marks this run. If runs 4 and 5 overlap, the answer to 4 finds the counter at 5 and is
    // dropped, whichever of them arrives first.
    const quint64 own = ++m_sequence;
    m_searching = true;
    m_searchButton->setEnabled(false);
    m_progress->show();
    m_failure->hide();
    kjson::Object body;
    body["action"] = "search_clients";
    body["department"] = kjson::jstr(m_department);
    body["q"] = kjson::jstr(query);
    std::optional<kjson::Object> answer;
    QString failure;
    try {
        QCoro::Task<kjson::Object> request = DadiNextApi::post(ddq::kEndpoint, std::move(body));
        answer = co_await std::move(request);
    } catch (...) {
        // The picker may already be closed here, so the text goes into a local and reaches the
        // label only after the guard check.
        failure = workflowErrorText(std::current_exception());
    }
    // Enter can start a search while one runs: only the newest one's answer counts.
    if (!guard || own != m_sequence)
        co_return;
    // Only the newest run gets here, so an older answer cannot end the progress bar while a later
    // search is still going.
    m_searching = false;
    m_searchButton->setEnabled(true);
    m_progress->hide();
    if (answer) {
        m_rows = dadiQuoteClientsOf(*answer);
        showRows();
    } else {
        // The rows of the last successful search stay below the message; the next search hides the
        // message again.
        m_failure->setText(failure);
        m_failure->show();
    }
}

void DadiClientPicker::showRows()
{
    // Stops at one entry, which is the trailing stretch.
    while (m_rowsColumn->count() > 1) {
        QLayoutItem *item = m_rowsColumn->takeAt(0);
        if (QWidget *old = item->widget()) {
            // Hidden at once because deleteLater() waits for the event loop; until then the old
            // row would be drawn among the new ones.
            old->hide();
            old->deleteLater();
        }
        // takeAt() hands the layout item over to the caller. Deleting it does not delete the
        // widget, so both have to be released.
        delete item;
    }
    int at = 0;
    for (const DadiQuoteClient &client : m_rows) {
        auto *row = new QPushButton;
        row->setObjectName(QStringLiteral("dadi-client-picker-row"));
        row->setProperty("kind", QStringLiteral("text"));
        auto *texts = new QVBoxLayout(row);
        texts->setContentsMargins(8, 6, 8, 6);
        KKitLabel *name = kKitText(client.name, office_workflows_type::kShowRowsNameDemiBoldPx,
                                   QFont::DemiBold, KRole::kText);
        KKitLabel *line = kKitText(client.details, office_workflows_type::kShowRowsLineNormalPx,
                                   QFont::Normal, KRole::kTextMuted);
        // As on the department buttons, presses on the text have to reach the button below.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(name);
        texts->addWidget(line);
        // A push button sizes itself by its own text and icon, which are empty here. Without this
        // height the two labels would be squeezed.
        row->setMinimumHeight(texts->sizeHint().height());
        // The record is copied into the handler, so a later search that replaces the rows cannot
        // change it. It is stored before the dialog closes, because open() reads it as soon as the
        // closing is reported.
        connect(row, &QPushButton::clicked, this, [this, record = client.record] {
            if (m_result)
                *m_result = record;
            KOverlayHost::close(this, QVariant(true));
        });
        // The counter keeps the order of the answer and places each row ahead of the stretch.
        m_rowsColumn->insertWidget(at++, row);
    }
}
