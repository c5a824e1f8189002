/*
 * Fetches one contract by its id and shows it as a document that ends either in the signed details
 * or in a form for signing. load() stores the answer in m_page, and render() builds widgets from
 * it. The form's handlers write m_name, m_signature and m_agreed and call refreshForm(), which
 * adjusts the existing widgets without rebuilding them. sign() posts those values, and only an
 * accepted answer replaces m_page and leads to another render(). m_busy closes the form while the
 * post runs.
 */
#include "screens/office_workflows/dadi_contract_signature_screen.h"

#include "core/api_error.h"
#include "core/attempt.h"
#include "core/detach.h"
#include "dadi/dadi.h"
#include "screens/office_workflows/office_workflows.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dadi_contract_signature {

// Serves both requests of this screen: the GET in load() and the POST in sign().
const QString kEndpoint = QStringLiteral("dadi_contract_signature");

// The line is created without a parent, so the caller has to put it into a layout, which gives it
// an owner.
QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace dadi_contract_signature

namespace dcs = dadi_contract_signature;

// No request starts here; the frame shows its loading state until load() has an answer or a
// failure to render.
DadiContractSignatureScreen::DadiContractSignatureScreen(qint64 id, QWidget *parent)
    : KScreen(parent), m_id(id)
{
    setObjectName(QStringLiteral("DadiContractSignatureScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("dadi-contract-signature"));
    m_frame.showLoading();
}

// Looks the text up in the current m_page, so the texts follow it when sign() replaces the page.
QString DadiContractSignatureScreen::l(const char *key) const
{
    return m_page.label(QString::fromLatin1(key));
}

// Falls back to m_name while there is no input field: before the form is built, and after its
// widget has been destroyed, when the QPointer reads null.
QString DadiContractSignatureScreen::typedName() const
{
    return m_nameInput ? m_nameInput->text() : m_name;
}

// The shared condition for every input of the form; canConfirm() adds the checks on what was
// entered.
bool DadiContractSignatureScreen::formOpen() const
{
    return !m_busy && m_page.canSign;
}

// A name of blanks only counts as missing: "  " trims to an empty text and the button stays off.
// sign() tests this again itself, since it is public and can be called without the button.
bool DadiContractSignatureScreen::canConfirm() const
{
    return formOpen() && m_agreed && !m_signature.isEmpty() && !typedName().trimmed().isEmpty();
}

QCoro::Task<void> DadiContractSignatureScreen::load(KLoadTicket)
{
    // Loaded once: a reload would throw away the name and the drawing.
    if (m_started)
        co_return;
    // Set before the first suspension, so a second call made while the request is still running
    // returns above. It is never reset, not even by a failure.
    m_started = true;
    // The only load: a reload asked for meanwhile (F5) ends its ticket but must not drop it.
    QPointer<DadiContractSignatureScreen> guard(this);
    kjson::Object query;
    query["id"] = m_id;
    std::optional<kjson::Object> answer;
    QString failure;
    // A failed request leaves answer empty and its text in failure; the branch below picks the
    // outcome by testing answer.
    try {
        QCoro::Task<kjson::Object> request = DadiNextApi::get(dcs::kEndpoint, std::move(query));
        answer = co_await std::move(request);
    } catch (...) {
        failure = workflowLoadFailureText(std::current_exception());
    }
    // The screen can be destroyed while the request runs. From here on members may be touched only
    // if guard still points to it.
    if (!guard)
        co_return;
    // Has to be cleared before render(), which otherwise only shows the loading state again.
    m_loading = false;
    if (answer) {
        m_page = DadiContractSignaturePage::fromJson(*answer);
        // Prefills the name field with the signer the server knows; typing then overwrites m_name.
        m_name = m_page.signerName;
    } else {
        m_error = failure;
    }
    render();
}

// Runs in three stages: ask, post, then sort the answer into failure, refusal or new page. The
// first two outcomes keep the contract and the input, the last one rebuilds the page.
QCoro::Task<void> DadiContractSignatureScreen::sign()
{
    // Taken before the question is asked, so the name shown in the confirmation is exactly the one
    // that is posted.
    const QString name = typedName().trimmed();
    if (!canConfirm())
        co_return;
    QPointer<DadiContractSignatureScreen> guard(this);
    QCoro::Task<bool> asking =
        workflowConfirm(this, l("confirm"), l("agree") + QLatin1Char('\n') + name, l("sign"));
    const bool confirmed = co_await std::move(asking);
    // m_busy is tested again because it is not set while the question is open: a second sign()
    // could have been confirmed and started posting in the meantime.
    if (!guard || !confirmed || m_busy)
        co_return;
    // The form closes in place, so the drawing stays for another try after a failure.
    m_busy = true;
    refreshForm();
    kjson::Object body;
    body["id"] = m_id;
    body["signer_name"] = kjson::jstr(name);
    // A fixed value is enough, because canConfirm() has already turned away an unticked box.
    body["agreed"] = "1";
    body["signature_data"] = kjson::jstr(m_signature);
    QCoro::Task<kjson::Object> posting = DadiNextApi::post(dcs::kEndpoint, std::move(body));
    // kAttempt hands a failure back as an outcome, so the reset of m_busy below runs for success
    // and failure alike.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    if (!guard)
        co_return;
    // Comes before the refreshForm() calls below; with m_busy still set they would leave the form
    // closed.
    m_busy = false;
    if (!answer) {
        workflowError(this, answer.failure());
        refreshForm();
    } else if (const std::optional<QString> refusal = DadiContractSignaturePage::refusal(*answer)) {
        // A refusal is not the signed page: the contract and the input stay for another try.
        workflowError(this, *refusal);
        refreshForm();
    } else {
        // The answer's isSigned decides which ending documentCard() builds. If it is not set, the
        // signing form comes back with an empty pad.
        m_page = DadiContractSignaturePage::fromJson(*answer);
        render();
    }
}

// Passes the id both as the print parameter and in the title, so contract 42 is titled "CT-42". No
// member is used after the wait, so no guard on the screen is needed.
QCoro::Task<void> DadiContractSignatureScreen::print()
{
    QCoro::Task<bool> printing =
        DadiPrint::dialog(this, QStringLiteral("dx_contract"),
                          DadiPairs{{QStringLiteral("id"), QString::number(m_id)}},
                          QStringLiteral("CT-") + QString::number(m_id));
    [[maybe_unused]] const bool printed = co_await std::move(printing);
}

// ---- the page

void DadiContractSignatureScreen::render()
{
    // Set on every pass, because the labels arrive with the page and are not there for the first
    // render.
    m_frame.bar->setTitle(l("title"));
    if (m_loading) {
        m_frame.showLoading();
        return;
    }
    // Each call builds a new widget tree. Values that must outlive it therefore live in members,
    // and the form's pointers are set anew by addSigningForm().
    auto *body = new WorkflowBody;
    // Only load() writes m_error, so this card stands in place of a contract that never arrived.
    // Failures while signing are reported by workflowError() and leave the document on screen.
    if (!m_error.isEmpty()) {
        auto *card = new WorkflowCard(kKitText(
            m_error, office_workflows_type::kDadiContractSignatureScreenCardNormalPx, QFont::Normal,
            KRole::kDanger, QStringLiteral("dadi-contract-signature-error")));
        body->addChild(card);
        m_frame.showContent(body);
        return;
    }
    auto *hero = new WorkflowHero(l("title"), l("intro"));
    hero->setObjectName(QStringLiteral("dadi-contract-signature-hero"));
    body->addChild(hero);
    body->addChild(documentCard());
    m_frame.showContent(body);
}

// Builds the document from top to bottom: parties, title and sums, items, clauses, special terms,
// the company's mark, and last the signed part or the form.
QWidget *DadiContractSignatureScreen::documentCard()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-contract-signature-document"));
    QVBoxLayout *column = card->column();
    // Adding a widget to the card's layout also makes the card its owner, so nothing here is
    // deleted by hand.
    const auto add = [column](QWidget *widget) { column->addWidget(widget); };
    const QString &company = m_page.company;
    add(kKitText(company, office_workflows_type::kDocumentCardExtraBoldPx, QFont::ExtraBold,
                 KRole::kText, QStringLiteral("dadi-contract-company")));
    add(kKitText(m_page.companyDepartment, office_workflows_type::kDocumentCardNormalPx,
                 QFont::Normal, KRole::kTextMuted));
    add(kKitText(QStringLiteral("甲 · ") + company, office_workflows_type::kDocumentCardNormalPx,
                 QFont::Normal, KRole::kTextBody, QStringLiteral("dadi-contract-party-a")));
    add(kKitText(QStringLiteral("乙 · ") + m_page.client,
                 office_workflows_type::kDocumentCardNormalPx, QFont::Normal, KRole::kTextBody,
                 QStringLiteral("dadi-contract-party-b")));
    add(dcs::divider());
    add(kKitText(m_page.title, office_workflows_type::kDocumentCardBoldPx, QFont::Bold,
                 KRole::kText, QStringLiteral("dadi-contract-title")));
    add(kKitText(m_page.termSummary, office_workflows_type::kDocumentCardNormalPx, QFont::Normal,
                 KRole::kTextBody));
    add(kKitText(m_page.billingSummary, office_workflows_type::kDocumentCardNormalPx, QFont::Normal,
                 KRole::kTextBody));
    add(kKitText(l("first_due") + QStringLiteral(": ") + m_page.firstDue,
                 office_workflows_type::kDocumentCardNormalPx, QFont::Normal, KRole::kTextBody));
    add(kKitText(m_page.gross, office_workflows_type::kDocumentCardExtraBoldPx2, QFont::ExtraBold,
                 KRole::kText, QStringLiteral("dadi-contract-gross")));
    add(dcs::divider());
    add(kKitText(l("summary"), office_workflows_type::kDocumentCardBoldPx, QFont::Bold,
                 KRole::kText));
    // Numbers the items from zero to give their labels distinct object names: the first pair is
    // "dadi-contract-item-0" and "dadi-contract-item-0-amount".
    int row = 0;
    for (const DadiContractItem &item : m_page.items) {
        const QString name = QStringLiteral("dadi-contract-item-") + QString::number(row++);
        add(kKitText(item.label, office_workflows_type::kDocumentCardDemiBoldPx, QFont::DemiBold,
                     KRole::kText, name));
        add(kKitText(item.qty + QStringLiteral(" × ") + item.unitPrice,
                     office_workflows_type::kDocumentCardNormalPx, QFont::Normal, KRole::kTextMuted,
                     name + QStringLiteral("-amount")));
    }
    add(dcs::divider());
    add(kKitText(l("terms"), office_workflows_type::kDocumentCardBoldPx, QFont::Bold,
                 KRole::kText));
    // Keeps the larger gap between clauses only: three clauses get two gaps of 18, and none stands
    // above the first.
    bool first = true;
    for (const DadiContractClause &clause : m_page.clauses) {
        if (!first)
            column->addSpacing(18);
        first = false;
        add(kKitText(clause.title, office_workflows_type::kDocumentCardBoldPx2, QFont::Bold,
                     KRole::kText));
        column->addSpacing(8);
        add(kKitText(clause.body, office_workflows_type::kDocumentCardNormalPx, QFont::Normal,
                     KRole::kTextBody));
    }
    // The divider belongs to the special terms, so without terms neither is added and no two lines
    // follow each other.
    const QString &special = m_page.specialTerms;
    if (!special.isEmpty()) {
        QFrame *line = dcs::divider();
        line->setObjectName(QStringLiteral("dadi-contract-special-divider"));
        add(line);
        add(kKitText(special, office_workflows_type::kDocumentCardNormalPx, QFont::Normal,
                     KRole::kTextBody, QStringLiteral("dadi-contract-special")));
    }
    add(dcs::divider());
    add(kKitText(m_page.companyRepresentative + QStringLiteral(" · 印"),
                 office_workflows_type::kDocumentCardNormalPx, QFont::Normal, KRole::kTextBody));
    const QString &stamp = m_page.companyStamp;
    if (!stamp.isEmpty()) {
        auto *image = new WorkflowImage(stamp, 80);
        image->setObjectName(QStringLiteral("dadi-contract-stamp"));
        add(image);
    }
    // Exactly one ending is built. A page that arrives signed never creates the inputs, which is
    // why refreshForm() has to cope with null pointers.
    if (m_page.isSigned)
        addSignedPart(column);
    else
        addSigningForm(column);
    return card;
}

// Shows what the server returned in m_page, not what was typed or drawn here.
void DadiContractSignatureScreen::addSignedPart(QVBoxLayout *column)
{
    const QString &url = m_page.signatureUrl;
    if (!url.isEmpty()) {
        auto *image = new WorkflowImage(url, 150);
        image->setObjectName(QStringLiteral("dadi-contract-signature-image"));
        column->addWidget(image);
    }
    column->addWidget(kKitText(l("signed"), office_workflows_type::kAddSignedPartBoldPx,
                               QFont::Bold, KRole::kSuccessStrong,
                               QStringLiteral("dadi-contract-signed")));
    column->addWidget(kKitText(m_page.signerName, office_workflows_type::kAddSignedPartNormalPx,
                               QFont::Normal, KRole::kTextBody,
                               QStringLiteral("dadi-contract-signer")));
    // The zone is appended as plain text; signedAt is shown as received, with no conversion here.
    column->addWidget(
        kKitText(l("date") + QStringLiteral(": ") + m_page.signedAt + QStringLiteral(" JST"),
                 office_workflows_type::kAddSignedPartNormalPx, QFont::Normal, KRole::kTextBody,
                 QStringLiteral("dadi-contract-signed-at")));
    KKitLabel *hash = kKitText(QStringLiteral("SHA-256: ") + m_page.contentHash,
                               office_workflows_type::kAddSignedPartHashNormalPx, QFont::Normal,
                               KRole::kTextMuted, QStringLiteral("dadi-contract-hash"));
    // Lets the reader select and copy the digest, by mouse or by keyboard, to compare it
    // elsewhere.
    hash->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(hash);
    auto *print =
        new QPushButton(KIcons::named(QStringLiteral("print"), KRole::kAccent), l("print"));
    print->setObjectName(QStringLiteral("dadi-contract-print"));
    print->setProperty("kind", QStringLiteral("outlined"));
    // A click handler cannot await, so the task is detached. The local button hides the method of
    // the same name, hence this->print().
    connect(print, &QPushButton::clicked, this,
            [this] { kDetach(this->print(), QStringLiteral("printing a contract")); });
    column->addWidget(print, 0, Qt::AlignLeft);
}

// Typed name and tick are restored from their members after a rebuild; the drawing is not. Each
// input reports its change to a member and then to refreshForm(), which re-evaluates the confirm
// button.
void DadiContractSignatureScreen::addSigningForm(QVBoxLayout *column)
{
    const bool open = formOpen();
    auto *label = kKitText(l("name"), office_workflows_type::kAddSigningFormLabelMediumPx,
                           QFont::Medium, KRole::kTextMuted);
    column->addWidget(label);
    // Filled through the constructor, before the signal is connected, so the handler does not run
    // for the initial text.
    auto *input = new QLineEdit(m_name);
    input->setObjectName(QStringLiteral("dadi-contract-name"));
    input->setAccessibleName(l("name"));
    input->setEnabled(open);
    connect(input, &QLineEdit::textChanged, this, [this](const QString &value) {
        m_name = value;
        refreshForm();
    });
    column->addWidget(input);
    m_nameInput = input;
    column->addSpacing(16);
    // The pad starts blank, so a rebuilt form holds no drawing.
    m_signature.clear();
    // The callback's value is what sign() posts later; while it is empty, canConfirm() refuses.
    auto *pad = new NativeSignatureField(
        l("draw"),
        [this](const QString &value) {
            m_signature = value;
            refreshForm();
        },
        open);
    pad->setObjectName(QStringLiteral("dadi-contract-pad"));
    column->addWidget(pad);
    m_pad = pad;
    auto *check = new QCheckBox(l("agree"));
    check->setObjectName(QStringLiteral("dadi-contract-agree"));
    // Set before the connection below, so restoring the tick does not trigger refreshForm() while
    // the new confirm button does not exist yet.
    check->setChecked(m_agreed);
    check->setEnabled(open);
    connect(check, &QCheckBox::toggled, this, [this](bool on) {
        m_agreed = on;
        refreshForm();
    });
    column->addWidget(check);
    m_check = check;
    auto *confirm = new QPushButton(l("confirm"));
    confirm->setObjectName(QStringLiteral("dadi-contract-confirm"));
    confirm->setProperty("kind", QStringLiteral("filled"));
    connect(confirm, &QPushButton::clicked, this,
            [this] { kDetach(sign(), QStringLiteral("signing a contract")); });
    column->addWidget(confirm, 0, Qt::AlignLeft);
    m_confirm = confirm;
    // Gives the confirm button its first state; unlike the inputs it was created without one.
    refreshForm();
}

// Changes only the enabled state of existing widgets, so text, tick and drawing are kept. Every
// pointer may be null here.
void DadiContractSignatureScreen::refreshForm()
{
    const bool open = formOpen();
    if (m_nameInput)
        m_nameInput->setEnabled(open);
    if (m_check)
        m_check->setEnabled(open);
    // m_pad is stored as a plain QWidget, and setEditable() needs the real type. The cast gives
    // null for a null pointer, so an absent pad is skipped.
    if (auto *pad = qobject_cast<NativeSignatureField *>(m_pad.data()))
        pad->setEditable(open);
    // Stricter than the inputs: with an open form and a blank pad the fields can be edited, but
    // the button stays off.
    if (m_confirm)
        m_confirm->setEnabled(canConfirm());
}
