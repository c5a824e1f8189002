/*
 * Runs the receipt editor: cards for the drafts, the totals below them, and saving and OCR
 * reading. The drafts hold the state and the widgets mirror it: `ReceiptFields` writes an edit
 * into its shared draft and calls back, and `ReceiptEditor::refresh` then syncs the forms and
 * totals from the drafts. Saving and reading are coroutines on the UI thread that lock the editor
 * with `m_busy` and test a guard before touching it again after a wait, because it may have been
 * destroyed meanwhile. Pictures are prepared on a thread pool of their own.
 */
#include "screens/financial_receipts/receipt_editor.h"
#include "core/json_read.h"

#include "screens/financial_receipts/model/receipt_ocr.h"
#include "screens/financial_receipts/receipt_widgets.h"
#include "screens/financial_receipts/receipts_palette.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/multipart_form.h"
#include "core/picked_file.h"
#include "screens/financial_receipts/financial_receipts_type.h"
#include "screens/financial_receipts/model/endpoints.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace receipt_editor {

const QStringList kFileFilters = {
    QStringLiteral("PDF / JPEG / PNG / WebP / GIF (*.pdf *.jpg *.jpeg *.png *.webp *.gif)")};

// Labels wrap by default; a caller that needs a single line turns it off afterwards, as the saved
// mark does. An object name is set only when one is given.
KKitLabel *label(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                 const QString &name = {}, QWidget *parent = nullptr)
{
    auto *shown = new KKitLabel(text, px, weight, color, parent);
    shown->setWordWrap(true);
    if (!name.isEmpty())
        shown->setObjectName(name);
    return shown;
}

// The typed text is wrapped as a JSON text so that it is read by the same rule as the ledger's
// amounts. A text that is no number gives 0, which `save` refuses.
double numberOf(const QString &text)
{
    const kjson::Value value(kjson::jstr(text));
    return kjson::real(&value);
}

/// The threads that prepare OCR pictures, one per worker. A pool of their own: Qt's painter
/// splits large fills over the global pool and waits for them, so a repaint would queue behind
/// a preparation there (on two cores both global threads are preparing). Below the UI thread: a
/// preparation woken on the UI thread's core would otherwise hold it for a whole time slice.
/// Not at idle priority, which runs only on a core nothing else wants: on a busy machine the
/// batch would stand still, and so would quitting, which waits for the preparations running.
/// One core is left to the UI thread: with a preparation on every core, the UI thread woken by
/// its timer or the network waits for one of them to end its time slice, nice value or not.
QThreadPool &ocrPreparations()
{
    struct Pool {
        QThreadPool threads;
        Pool()
        {
            threads.setMaxThreadCount(
                ReceiptEditor::ocrPreparationThreads(QThread::idealThreadCount()));
            threads.setThreadPriority(QThread::LowestPriority);
        }
    };
    // Made at the first preparation and kept until the program ends. The limits are set in the
    // constructor, so no task can start before them.
    static Pool pool;
    return pool.threads;
}

/// Lowers the calling pool thread once. On Linux Qt's priorities below normal change nothing
/// for ordinary threads, so the thread takes a nice value instead: about a tenth of a core
/// against a busy program, and the UI thread goes first whenever it wakes.
void lowerPreparationThread()
{
#ifdef Q_OS_LINUX
    constexpr int kNice = 10;
    // A thread-local is initialised once per thread, so later tasks on the same pool thread skip
    // the system call. The thread's own id limits the change to that thread. If the call fails,
    // the thread goes on at its old priority.
    thread_local const bool lowered = setpriority(PRIO_PROCESS, ::gettid(), kNice) == 0;
    Q_UNUSED(lowered);
#endif
}

} // namespace receipt_editor

namespace re = receipt_editor;

// ---------------------------------------------------------------------------------------------
// The fields form

ReceiptFields::ReceiptFields(std::shared_ptr<receipts::Draft> draft,
                             const receipts::ReceiptEditorPage &page, bool ocr, Action onRemove,
                             Action onChanged, QWidget *parent, Build build)
    : QWidget(parent), m_draft(std::move(draft)), m_page(page), m_ocr(ocr),
      m_onRemove(std::move(onRemove)), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("rc-draft"));
    m_departments = !m_page.departments.isEmpty();
    // Every control is made in its parent (never moved into one afterwards): each reparenting
    // would work the application's style sheet out again for the moved widget and all below it.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM,
                                 KTheme::kSpaceM);
    m_layout->setSpacing(KTheme::kSpaceS);

    // The form is made in steps, each a part of it with the controls inside: an OCR batch makes one
    // step an event-loop turn; every other form runs them all at once.
    if (m_ocr)
        m_steps.push_back([this] { return makeHead(); });
    // This step has to run before the field steps, which put their boxes into `m_fields` and
    // `m_flow`. `m_capture` is just an empty holder for the place in the layout: `rebuildCapture`
    // swaps in the real section during a sync.
    m_steps.push_back([this] {
        m_warning =
            re::label({}, financial_receipts_type::kReceiptFieldsDemiBoldPx, QFont::DemiBold,
                      KTheme::kWarning, QStringLiteral("rc-warning"), this);
        m_layout->addWidget(m_warning);
        m_capture = new QWidget(this);
        m_layout->addWidget(m_capture);
        m_fields = new QWidget(this);
        m_flow = new KFlowLayout(m_fields, KTheme::kSpaceM, KTheme::kSpaceS);
        m_flow->setContentsMargins(0, 0, 0, 0);
        m_layout->addWidget(m_fields);
        m_gated.append(m_fields);
        return QWidgetList{m_warning, m_capture, m_fields};
    });
    // The steps take this helper by value, since with a staged build they run after the
    // constructor has returned.
    const auto box = [this](QWidget *made) {
        m_flow->addWidget(made);
        return made;
    };
    m_steps.push_back([this, box] {
        return QWidgetList{
            box(field(m_fields, "receipt_date", t("col_date"), 170, [this](QWidget *host) {
                auto *date = new QWidget(host);
                auto *row = new QHBoxLayout(date);
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(4);
                QLineEdit *edit =
                    lineEdit("receipt_date", QStringLiteral("rc-field-receipt_date"), date);
                edit->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
                edit->setInputMethodHints(Qt::ImhDate);
                row->addWidget(edit, 1);
                auto *calendar = new QToolButton(date);
                calendar->setObjectName(QStringLiteral("rc-field-receipt_date-calendar"));
                calendar->setIcon(KIcons::named(QStringLiteral("calendar_today"), KTheme::kText));
                calendar->setToolTip(t("col_date"));
                calendar->setAccessibleName(t("col_date"));
                calendar->setAutoRaise(true);
                connect(calendar, &QToolButton::clicked, this,
                        [this] { kDetach(pickDate(), QStringLiteral("picking a receipt date")); });
                row->addWidget(calendar);
                return date;
            }))};
    });
    m_steps.push_back([this, box] {
        return QWidgetList{
            box(suggestField(m_fields, "category", "categories", t("col_category"), 200))};
    });
    m_steps.push_back([this, box] {
        return QWidgetList{
            box(field(m_fields, "store_name", t("col_store"), 220, [this](QWidget *host) {
                return lineEdit("store_name", QStringLiteral("rc-field-store_name"), host);
            }))};
    });
    m_steps.push_back([this, box] {
        return QWidgetList{
            box(field(m_fields, "tax_rate", t("col_rate"), 90, [this](QWidget *host) {
                // The item data is the text the draft stores: empty, "8" or "10". The order
                // matters too, because `sync` selects the entries by position.
                m_rate = new QComboBox(host);
                m_rate->setObjectName(QStringLiteral("rc-field-tax_rate"));
                m_rate->setAccessibleName(t("col_rate"));
                m_rate->addItem(QStringLiteral("\u2014"), QString());
                m_rate->addItem(QStringLiteral("8%"), QStringLiteral("8"));
                m_rate->addItem(QStringLiteral("10%"), QStringLiteral("10"));
                // `activated` comes from the user's choice alone, so the index set by `sync` does
                // not return here as an edit.
                connect(m_rate, &QComboBox::activated, this, [this](int index) {
                    update("tax_rate", m_rate->itemData(index).toString());
                });
                return m_rate.data();
            }))};
    });
    m_steps.push_back([this, box] {
        return QWidgetList{
            box(field(m_fields, "amount", t("col_amount"), 130, [this](QWidget *host) {
                m_amount = lineEdit("amount", QStringLiteral("rc-field-amount"), host);
                m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
                // The filter reports when the focus leaves the amount; the tax is derived then,
                // not at each keystroke, when the amount is still half typed.
                m_amount->installEventFilter(this);
                return m_amount.data();
            }))};
    });
    m_steps.push_back([this, box] {
        return QWidgetList{
            box(field(m_fields, "tax_amount", t("col_tax"), 120, [this](QWidget *host) {
                QLineEdit *tax =
                    lineEdit("tax_amount", QStringLiteral("rc-field-tax_amount"), host);
                tax->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
                return tax;
            }))};
    });
    m_steps.push_back([this, box] {
        return QWidgetList{
            box(suggestField(m_fields, "payment_method", "payments", t("col_payment"), 180))};
    });
    // OCR forms have no memo, so `m_memo` stays null there and its users test for it.
    if (!m_ocr) {
        m_steps.push_back([this, box] {
            return QWidgetList{
                box(field(m_fields, "memo", t("col_memo"), 500, [this](QWidget *host) {
                    m_memo = new QPlainTextEdit(host);
                    m_memo->setObjectName(QStringLiteral("rc-field-memo"));
                    m_memo->setAccessibleName(t("col_memo"));
                    // Tab goes on to the next control instead of being typed into the memo.
                    m_memo->setTabChangesFocus(true);
                    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    // Room for two lines plus 30 pixels: a line spacing of 18 gives a height of
                    // 66.
                    m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * 2 + 30);
                    // Unlike `textEdited` on a line edit, this signal also fires when `sync` sets
                    // the text. Without the test, a sync would count as an edit and start another
                    // refresh from within itself.
                    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
                        if (!m_syncing)
                            update("memo", m_memo->toPlainText());
                    });
                    return m_memo.data();
                }))};
        });
    }
    // A staged form leaves the constructor without its controls. Its maker must call `buildNext`
    // until the form is built and then `sync` it; a sync before that would reach for a rate box
    // that does not exist yet.
    if (build == Build::Whole) {
        while (!built())
            buildNext();
        sync(true);
    }
}

QWidgetList ReceiptFields::makeHead()
{
    {
        auto *line = new QHBoxLayout;
        m_layout->addLayout(line);
        line->setSpacing(KTheme::kSpaceS);
        m_include = new QCheckBox(this);
        m_include->setObjectName(QStringLiteral("rc-include"));
        m_include->setAccessibleName(m_draft->note);
        // `toggled` also fires when `sync` sets the tick, so a change made while syncing is
        // ignored; otherwise it would lead straight back into a refresh.
        connect(m_include, &QCheckBox::toggled, this, [this](bool on) {
            if (m_syncing)
                return;
            m_draft->include = on;
            m_onChanged();
        });
        line->addWidget(m_include);
        // The note carries the file name and the state of the reading. It is also the tick box's
        // accessible name, as the box has no text of its own.
        m_note = re::label(m_draft->note, financial_receipts_type::kMakeHeadNoteDemiBoldPx,
                           QFont::DemiBold, KTheme::kText, QStringLiteral("rc-note"), this);
        line->addWidget(m_note, 1);
        m_saved = re::label(QStringLiteral("\u2713 ") + t("saved"),
                            financial_receipts_type::kMakeHeadSavedDemiBoldPx, QFont::DemiBold,
                            rc::kCash, QStringLiteral("rc-saved"), this);
        m_saved->setWordWrap(false);
        line->addWidget(m_saved);
        m_remove = new QToolButton(this);
        m_remove->setObjectName(QStringLiteral("rc-remove"));
        m_remove->setIcon(KIcons::named(QStringLiteral("delete_outline"), KTheme::kError));
        m_remove->setToolTip(t("remove"));
        m_remove->setAccessibleName(t("remove"));
        m_remove->setAutoRaise(true);
        m_remove->setCursor(Qt::PointingHandCursor);
        // The callback leads to the editor's `removeDraft`, which discards this very form, so
        // nothing may touch the form after it.
        connect(m_remove, &QToolButton::clicked, this, [this] {
            if (m_enabled)
                m_onRemove();
        });
        line->addWidget(m_remove);
    }
    return {m_include, m_note, m_saved, m_remove};
}

QWidgetList ReceiptFields::buildNext()
{
    if (m_step >= m_steps.size())
        return {};
    // Runs one step and hands back the widgets it made, so that the caller can polish them while
    // the form is hidden. The steps are dropped once the last has returned, and a further call
    // gives an empty list.
    QWidgetList made = m_steps[m_step++]();
    if (m_step == m_steps.size())
        m_steps.clear();
    return made;
}

void ReceiptFields::paintEvent(QPaintEvent *)
{
    // The card is painted, not styled: a style sheet of its own would make every input of
    // every form go through its own cascade, and ten forms come in one batch.
    QPainter painter(this);
    kPaintBox(painter, rect(), KTheme::kSurface, rc::kOutline, 12);
}

ReceiptFields::~ReceiptFields()
{
    // Leaving the amount while the form goes away commits nothing more.
    if (m_amount)
        m_amount->removeEventFilter(this);
}

QString ReceiptFields::t(std::string_view key) const
{
    return m_page.label(key);
}

QString ReceiptFields::ct(std::string_view key) const
{
    return m_page.captureLabel(key);
}

// Stacks a caption over the input in a box of fixed width. `make` receives the box and must create
// its widget inside it, for the reason given in the constructor. It is called before this method
// returns, so a callback may capture the caller's locals by reference.
QWidget *ReceiptFields::field(QWidget *host, std::string_view key, const QString &caption,
                              int width, const std::function<QWidget *(QWidget *box)> &make)
{
    auto *box = new QWidget(host);
    box->setObjectName(QStringLiteral("rc-box-") + QString::fromLatin1(key.data(), key.size()));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(re::label(caption, financial_receipts_type::kFieldDemiBoldPx, QFont::DemiBold,
                                rc::kHint, {}, box));
    QWidget *input = make(box);
    column->addWidget(input);
    box->setFixedWidth(width);
    // An input that already named itself, as the rate and the memo do, keeps its name; the others
    // take the caption.
    if (input->accessibleName().isEmpty())
        input->setAccessibleName(caption);
    return box;
}

QLineEdit *ReceiptFields::lineEdit(std::string_view key, const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The key is only a view, while the connection lives as long as the control, so the lambda
    // holds its own copy. `textEdited` reports typing and not `setText`, which keeps `sync` from
    // looping back.
    const std::string own(key);
    connect(edit, &QLineEdit::textEdited, this,
            [this, own](const QString &text) { update(own, text); });
    // Registered here, the edit gets its text from the draft at the next sync. A control built
    // again under the same key replaces the old entry.
    m_inputs[own] = edit;
    return edit;
}

QWidget *ReceiptFields::suggestField(QWidget *host, std::string_view key, std::string_view listKey,
                                     const QString &caption, int width)
{
    return field(host, key, caption, width, [&](QWidget *box) {
        auto *combo = new QComboBox(box);
        // Editable through its own line edit: `setEditable` would make the drop-down list (a window
        // of its own, with its style worked out) at once; this way it comes when first opened, as a
        // fixed choice's does.
        auto *typed = new QLineEdit(combo);
        typed->setPalette(combo->palette());
        combo->setLineEdit(typed);
        // What the user types goes into the draft but is not added to the suggestions.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setObjectName(QStringLiteral("rc-field-") +
                             QString::fromLatin1(key.data(), qsizetype(key.size())));
        combo->setToolTip(caption);
        combo->addItems(m_page.suggestions.value(
            QString::fromLatin1(listKey.data(), qsizetype(listKey.size()))));
        // Filling an empty combo box selects its first entry. Clearing the selection keeps the
        // field from showing a suggestion nobody chose.
        combo->setCurrentIndex(-1);
        QLineEdit *edit = combo->lineEdit();
        edit->setObjectName(combo->objectName() + QStringLiteral("-text"));
        const std::string own(key);
        connect(edit, &QLineEdit::textEdited, this,
                [this, own](const QString &text) { update(own, text); });
        // Picking from the list does not count as typing, so `textEdited` stays silent and the
        // draft has to be updated here.
        connect(combo, &QComboBox::activated, this, [this, own, combo](int index) {
            const QString picked = combo->itemText(index);
            combo->lineEdit()->setText(picked);
            update(own, picked);
        });
        // The line edit is registered, not the combo box, so `sync` can treat it like the plain
        // text fields.
        m_inputs[own] = edit;
        return combo;
    });
}

QComboBox *ReceiptFields::choice(std::string_view key,
                                 const QList<std::pair<QString, QString>> &options, QWidget *parent)
{
    const QString value = m_draft->value(key);
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("rc-field-") +
                         QString::fromLatin1(key.data(), qsizetype(key.size())) +
                         QStringLiteral("-") + value);
    combo->addItem(QStringLiteral("\u2014"), QString());
    // Entry 0 is the dash for no choice. The first option equal to the draft's value wins; a value
    // without an option shows the dash while the draft keeps it.
    int current = 0;
    for (const auto &[option, text] : options) {
        combo->addItem(text, option);
        if (option == value && current == 0)
            current = combo->count() - 1;
    }
    combo->setCurrentIndex(current);
    const std::string own(key);
    // The update may rebuild the whole section and replace this combo box while its signal is
    // still running, which is why `rebuildCapture` defers the deletion.
    connect(combo, &QComboBox::activated, this, [this, own, combo](int index) {
        if (m_enabled)
            update(own, combo->itemData(index).toString());
    });
    return combo;
}

QString ReceiptFields::captureShape() const
{
    // Without departments the section stays empty whatever the draft holds.
    if (!m_departments)
        return QStringLiteral("-");
    // These values decide which controls the section contains and what they show; when the joined
    // text changes, `sync` rebuilds it. The two logistics text fields are left out on purpose of
    // the rebuild rule: typing in them must not replace the field under the cursor. The separator
    // keeps neighbours apart, so "a", "bc" and "ab", "c" give different shapes.
    QStringList parts;
    for (const char *key : {"expense_department", "payment_type", "card_id", "expense_category",
                            "logistics_cost_kind"})
        parts << m_draft->value(key);
    parts << m_draft->fileName;
    return parts.join(QChar(0x1F));
}

// Builds the section from the draft as it stands and shows further choices as earlier ones are
// made: the department first, then the payment type, and the card only for a card payment. It
// reads the draft but does not change it. The text fields it makes are still empty; the sync that
// asked for the rebuild fills them.
QWidget *ReceiptFields::buildCapture()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("rc-capture"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    const QList<std::pair<QString, QString>> &departments = m_page.departments;
    if (departments.isEmpty()) {
        box->hide();
        return box;
    }
    auto *choices = new QWidget(box);
    auto *flow = new KFlowLayout(choices, KTheme::kSpaceM, KTheme::kSpaceS);
    flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(choices);
    const QString dept = m_draft->value("expense_department");
    // Captures by reference, which is fine because `field` and `choice` run at once and the helper
    // is not kept beyond this method.
    const auto add = [&](std::string_view key, const QString &caption,
                         const QList<std::pair<QString, QString>> &options) {
        flow->addWidget(field(choices, key, caption, 200,
                              [&](QWidget *parent) { return choice(key, options, parent); }));
    };
    add("expense_department", ct("dept"), departments);
    if (!dept.isEmpty()) {
        add("payment_type", ct("pay_method"),
            {{QStringLiteral("cash"), ct("pay_cash")}, {QStringLiteral("card"), ct("pay_card")}});
        if (m_draft->value("payment_type") == u"card") {
            QList<std::pair<QString, QString>> cards;
            // An inactive card is offered only when the draft already uses it, so an older receipt
            // still shows the card it was paid with.
            const QString own = m_draft->value("card_id");
            for (const receipts::ReceiptCard &card : m_page.captureCards)
                if (card.active || card.id == own)
                    cards.append({card.id, card.label});
            add("card_id", ct("card"), cards);
        }
        // These two departments get no expense category choice.
        if (dept != u"entertainment" && dept != u"convenience_payment")
            add("expense_category", ct("cat"), m_page.captureCategories);
    }
    if (dept == u"logistics") {
        column->addWidget(re::label(ct("logi_kind"),
                                    financial_receipts_type::kBuildCaptureDemiBoldPx,
                                    QFont::DemiBold, rc::kHint, {}, box));
        auto *chips = new QWidget(box);
        auto *chipFlow = new KFlowLayout(chips, KTheme::kSpaceS, KTheme::kSpaceS);
        chipFlow->setContentsMargins(0, 0, 0, 0);
        const QString kind = m_draft->value("logistics_cost_kind");
        for (const auto &[key, text] : m_page.logisticsCostKinds) {
            auto *chip = new QPushButton(text, chips);
            chip->setObjectName(QStringLiteral("rc-cost-") + key);
            chip->setCheckable(true);
            chip->setChecked(key == kind);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setStyleSheet(
                QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                               "border-radius: 14px; padding: 4px 12px; } "
                               "QPushButton:checked { background: %4; color: %5; border-color: "
                               "%4; }")
                    .arg(KTheme::kSurface.name(), rc::kButtonText.name(), rc::kOutline.name(),
                         rc::kCard.name(), rc::kOnFilled.name()));
            const QString chosen = key;
            // A click on a ticked chip would untick it, so it is ticked again at once. The chips
            // form no exclusive group: a new kind changes the section's shape, and the rebuild
            // ticks the chosen chip alone.
            connect(chip, &QPushButton::clicked, this, [this, chosen, chip] {
                chip->setChecked(true);
                if (m_enabled)
                    update("logistics_cost_kind", chosen);
            });
            chipFlow->addWidget(chip);
        }
        column->addWidget(chips);
        // The kind "other" asks for an item and a content in free text. Both go through `lineEdit`
        // and so join the inputs that `sync` fills.
        if (kind == u"other") {
            auto *texts = new QWidget(box);
            auto *textFlow = new KFlowLayout(texts, KTheme::kSpaceM, KTheme::kSpaceS);
            textFlow->setContentsMargins(0, 0, 0, 0);
            textFlow->addWidget(
                field(texts, "logistics_cost_item", ct("logi_item"), 240, [this](QWidget *parent) {
                    return lineEdit("logistics_cost_item", QStringLiteral("rc-logistics-item"),
                                    parent);
                }));
            textFlow->addWidget(field(
                texts, "logistics_cost_content", ct("logi_content"), 320, [this](QWidget *parent) {
                    return lineEdit("logistics_cost_content",
                                    QStringLiteral("rc-logistics-content"), parent);
                }));
            column->addWidget(texts);
        }
    }
    if (!dept.isEmpty()) {
        // The button shows the attached file's name, or the hint when there is none. The name is
        // part of the section's shape, so attaching a file renews the button.
        const QString shown = m_draft->fileName.isEmpty() ? ct("photo_hint") : m_draft->fileName;
        auto *attachButton = new QPushButton(
            KIcons::named(QStringLiteral("attach_file"), rc::kButtonText), shown, box);
        attachButton->setObjectName(QStringLiteral("rc-attach"));
        attachButton->setProperty("kind", QStringLiteral("outlined"));
        attachButton->setCursor(Qt::PointingHandCursor);
        attachButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        connect(attachButton, &QPushButton::clicked, this,
                [this] { kDetach(attach(), QStringLiteral("attaching a receipt file")); });
        column->addWidget(attachButton, 0, Qt::AlignLeft);
    }
    if (dept == u"logistics")
        column->addWidget(re::label(ct("logi_kind_hint"),
                                    financial_receipts_type::kBuildCaptureNormalPx, QFont::Normal,
                                    rc::kHint, QStringLiteral("rc-logistics-hint"), box));
    return box;
}

// Replaces the section in its place in the layout. The inputs inside the old one leave `m_inputs`
// before the new one is built, because `buildCapture` registers new edits under the same keys;
// removing them afterwards would compare against the wrong section.
void ReceiptFields::rebuildCapture()
{
    // The old section may hold the control whose signal brought us here: it goes later.
    for (auto it = m_inputs.begin(); it != m_inputs.end();)
        it = it->second.isNull() || m_capture->isAncestorOf(it->second) ? m_inputs.erase(it)
                                                                        : std::next(it);
    QWidget *old = m_capture;
    m_capture = buildCapture();
    // The layout hands back the old widget's item, which is ours to delete.
    delete m_layout->replaceWidget(old, m_capture);
    old->hide();
    old->deleteLater();
    // Recorded after the build, so the next sync compares against what is now on screen and leaves
    // the section alone until one of its values changes.
    m_captureShape = captureShape();
}

// Copies the draft into the controls, never the other way. The section is rebuilt first, because
// that changes the set of inputs the loop below walks through. All steps of the form must have run
// before this is called.
void ReceiptFields::sync(bool enabled)
{
    m_enabled = enabled;
    // While this is set, the handlers of the memo and the tick box ignore the changes made here.
    m_syncing = true;
    if (captureShape() != m_captureShape)
        rebuildCapture();
    // Enabled by itself rather than through `m_gated`, since a rebuild replaces this widget and a
    // stored pointer would go stale.
    m_capture->setEnabled(enabled);
    for (const auto &[key, edit] : m_inputs) {
        const QString value = m_draft->value(key);
        // Text is set only when it differs. This runs after each keystroke, and setting the same
        // text again would throw the cursor to the end.
        if (edit && edit->text() != value)
            edit->setText(value);
    }
    if (m_memo) {
        if (m_memo->toPlainText() != m_draft->value("memo"))
            m_memo->setPlainText(m_draft->value("memo"));
    }
    fitMemo();
    const QString rate = m_draft->value("tax_rate");
    // "8" selects entry 1, "10" entry 2, and whatever else the draft holds shows as the dash.
    m_rate->setCurrentIndex(rate == u"8" ? 1 : rate == u"10" ? 2 : 0);
    for (QWidget *gated : std::as_const(m_gated))
        gated->setEnabled(enabled);
    // The head exists only in OCR mode. Its four widgets are made in one step, so one test covers
    // them.
    if (m_include) {
        m_include->setChecked(m_draft->include);
        m_include->setEnabled(enabled);
        m_note->setText(m_draft->note);
        m_include->setAccessibleName(m_draft->note);
        m_saved->setVisible(m_draft->saved);
        m_remove->setEnabled(enabled);
    }
    // The draft's warning is part of a label key: "unpaid" shows the page's text "warn_unpaid".
    m_warning->setText(m_draft->warning.isEmpty()
                           ? QString()
                           : QStringLiteral("\u26A0 ") +
                                 t(("warn_" + m_draft->warning).toStdString()) +
                                 QStringLiteral(" "));
    m_warning->setVisible(!m_draft->warning.isEmpty());
    m_syncing = false;
}

void ReceiptFields::update(std::string_view key, const QString &value)
{
    // The draft takes the value before the flags are set, since deriving the tax reads the new
    // rate from it.
    m_draft->set(key, value);
    if (key == "amount") {
        // Only noted for now: the tax is derived when the focus leaves the amount or when the
        // draft is saved.
        m_draft->amountDirty = true;
    } else if (key == "tax_amount") {
        // A tax typed by hand settles the matter, so leaving the amount later derives nothing in
        // its place.
        m_draft->amountDirty = false;
    } else if (key == "tax_rate") {
        // Choosing a rate derives the tax at once, so nothing stays pending. An amount of 1100 at
        // 10 gives 1100 × 10 ÷ 110 = 100, provided there is no tax yet.
        m_draft->amountDirty = false;
        m_draft->autoTax();
    }
    m_onChanged();
}

// Works on the draft and then reports the change; the refresh that follows brings the derived tax
// into its field.
void ReceiptFields::commitAmount()
{
    m_draft->commitAmount();
    m_onChanged();
}

void ReceiptFields::fitMemo()
{
    // The memo's parent is the box made by `field`. It takes 500 pixels, or 250 in a window
    // narrower than that.
    if (QWidget *box = m_memo ? m_memo->parentWidget() : nullptr)
        box->setFixedWidth(window()->width() >= 500 ? 500 : 250);
}

void ReceiptFields::showEvent(QShowEvent *event)
{
    // Before the form is placed, `window()` may not be the window it will be shown in, so the
    // width is worked out again here.
    fitMemo();
    QWidget::showEvent(event);
}

bool ReceiptFields::eventFilter(QObject *watched, QEvent *event)
{
    // The pending mark is tested so that merely passing through the amount derives nothing. The
    // event is passed on, because the line edit still has to handle losing the focus.
    if (watched == m_amount && event->type() == QEvent::FocusOut && m_draft->amountDirty)
        commitAmount();
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<void> ReceiptFields::attach()
{
    // The form may be gone by the time the picker closes, and the guard then reads as null.
    // Members may be used only after testing it.
    QPointer<ReceiptFields> guard(this);
    KPickOptions options;
    options.filters = re::kFileFilters;
    options.title = ct("photo_hint");
    QCoro::Task<KPickResult> picking = KFilePicker::pick(options);
    const KPickResult picked = co_await std::move(picking);
    if (!guard || picked.files.isEmpty())
        co_return;
    const RPickedFile file = RPickedFile::fromPath(picked.files.first());
    // A file that cannot be opened leaves the draft as it was; the upload streams it later.
    QFile probe(file.path);
    if (!probe.open(QIODevice::ReadOnly))
        co_return;
    m_draft->filePath = file.path;
    m_draft->fileName = file.name;
    // `sendDraft` prefers the bytes to the path, so a shrunken OCR picture left here would be sent
    // in place of the newly attached file.
    m_draft->fileBytes.clear();
    m_onChanged();
}

QCoro::Task<void> ReceiptFields::pickDate()
{
    QPointer<ReceiptFields> guard(this);
    KDatePickerOptions options;
    options.initial = QDate::fromString(m_draft->value("receipt_date"), Qt::ISODate);
    options.minimum = QDate(1900, 1, 1);
    options.maximum = QDate(2200, 1, 1);
    options.objectName = QStringLiteral("rc-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // The form may have been locked while the picker was open, for example by a save that started,
    // and a locked draft must not change.
    if (!guard || !picked || !m_enabled)
        co_return;
    const QDate day = picked->date;
    // Padded to the form the field uses: 7 April 2025 becomes "2025-04-07". Going through `update`
    // writes the draft and refreshes the line edit.
    update("receipt_date", QStringLiteral("%1-%2-%3")
                               .arg(day.year(), 4, 10, QChar('0'))
                               .arg(day.month(), 2, 10, QChar('0'))
                               .arg(day.day(), 2, 10, QChar('0')));
}

// ---------------------------------------------------------------------------------------------
// The editor

struct ReceiptEditor::Batch {
    // One picked file and the draft its reading goes into. The shared pointer keeps the draft
    // alive for a worker even when the editor is gone.
    struct Item {
        std::shared_ptr<receipts::Draft> draft;
        RPickedFile file;
    };
    std::vector<Item> items;
    // The next file to take, shared by the workers. It needs no lock: they run on the UI thread
    // and change places only where they wait.
    size_t next = 0;
};

ReceiptEditor::ReceiptEditor(const kjson::Object &values, QWidget *parent)
    : QWidget(parent), m_page(receipts::ReceiptEditorPage::fromJson(kjson::object(values, "page"))),
      m_ocr(kjson::isTrue(kjson::at(values, "ocr")))
{
    setObjectName(QStringLiteral("ReceiptEditor"));
    // A row means an existing receipt is edited: its values fill the draft, its id goes along with
    // the save, and its old amounts leave the totals. Anything but a map leaves `m_row` empty,
    // which means a new receipt.
    if (const kjson::Value *row = kjson::at(values, "row"); row && row->is_object())
        m_row = row->as_object();
    m_period = {kjson::str(values, "period_from"), kjson::str(values, "period_to")};
    // The dialog takes the room the overlay gives it (up to 1000 wide, 90 % high); the middle
    // scrolls.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_head = new QWidget;
    auto *head = new QHBoxLayout(m_head);
    head->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceS);
    const QString title = m_ocr   ? t("modal_title_ocr")
                          : m_row ? t("modal_title_edit")
                                  : t("modal_title_add");
    head->addWidget(re::label(title, financial_receipts_type::kReceiptEditorBoldPx, QFont::Bold,
                              KTheme::kText, QStringLiteral("rc-editor-title")),
                    1);
    m_closeSign = new QToolButton;
    m_closeSign->setObjectName(QStringLiteral("rc-editor-close"));
    m_closeSign->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kText));
    m_closeSign->setToolTip(t("close"));
    m_closeSign->setAccessibleName(t("close"));
    m_closeSign->setAutoRaise(true);
    connect(m_closeSign, &QToolButton::clicked, this, &ReceiptEditor::closeEditor);
    head->addWidget(m_closeSign, 0, Qt::AlignTop);
    column->addWidget(m_head);

    m_inner = new QWidget;
    // What the middle paints itself is its plain ground: grown taller, it repaints only the new
    // part, not every form above.
    m_inner->setAttribute(Qt::WA_StaticContents);
    auto *inner = new QVBoxLayout(m_inner);
    inner->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceS, KTheme::kSpaceL, KTheme::kSpaceS);
    inner->setSpacing(KTheme::kSpaceM);
    if (m_ocr) {
        m_drop = new QPushButton;
        m_drop->setObjectName(QStringLiteral("rc-ocr-drop"));
        m_drop->setAccessibleName(t("ocr_drop_title"));
        m_drop->setCursor(Qt::PointingHandCursor);
        m_drop->setMinimumHeight(110);
        m_drop->setStyleSheet(
            QStringLiteral("QPushButton#rc-ocr-drop { background: %1; border: "
                           "2px dashed %2; border-radius: 12px; min-height: 110px; "
                           "max-height: 160px; } "
                           "QPushButton#rc-ocr-drop:disabled { border-color: "
                           "%3; }")
                .arg(rc::kTileGround.name(), rc::kCard.name(), rc::kOutline.name()));
        auto *dropColumn = new QVBoxLayout(m_drop);
        dropColumn->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM,
                                       KTheme::kSpaceM);
        dropColumn->setSpacing(4);
        auto *sign = new QLabel;
        sign->setPixmap(
            KIcons::pixmap(QStringLiteral("cloud_upload"), 32, rc::kCard, devicePixelRatioF()));
        sign->setAlignment(Qt::AlignCenter);
        dropColumn->addWidget(sign);
        auto *dropTitle = re::label(t("ocr_drop_title"),
                                    financial_receipts_type::kReceiptEditorDropTitleDemiBoldPx,
                                    QFont::DemiBold, KTheme::kText);
        dropTitle->setAlignment(Qt::AlignCenter);
        dropColumn->addWidget(dropTitle);
        auto *dropHint =
            re::label(t("ocr_drop_hint"), financial_receipts_type::kReceiptEditorDropHintNormalPx,
                      QFont::Normal, rc::kHint);
        dropHint->setAlignment(Qt::AlignCenter);
        dropColumn->addWidget(dropHint);
        // The icon and texts lie on top of the button; mouse events pass through them, so the
        // whole area acts as one button.
        for (QWidget *part : {static_cast<QWidget *>(sign), static_cast<QWidget *>(dropTitle),
                              static_cast<QWidget *>(dropHint)})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(m_drop, &QPushButton::clicked, this,
                [this] { kDetach(ocr(), QStringLiteral("reading receipts by OCR")); });
        inner->addWidget(m_drop);
    }
    // Holds the forms and nothing else. `forms` finds them by walking this layout, so a form
    // counts as shown only once it has been added here.
    m_formsLayout = new QVBoxLayout;
    m_formsLayout->setSpacing(KTheme::kSpaceM);
    inner->addLayout(m_formsLayout);
    m_totalsHost = new QVBoxLayout;
    inner->addLayout(m_totalsHost);
    m_errorLabel = re::label({}, financial_receipts_type::kReceiptEditorDemiBoldPx, QFont::DemiBold,
                             KTheme::kError, QStringLiteral("rc-error"));
    m_errorLabel->hide();
    inner->addWidget(m_errorLabel);
    // Takes up spare height at the bottom, so that the forms are not stretched when there is
    // little content.
    inner->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("rc-editor-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_inner);
    column->addWidget(m_scroll, 1);

    m_foot = new QWidget;
    auto *foot = new QHBoxLayout(m_foot);
    foot->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceS, KTheme::kSpaceL, KTheme::kSpaceM);
    foot->setSpacing(KTheme::kSpaceS);
    m_spinner = new KLoading(20, rc::kCard);
    m_spinner->setObjectName(QStringLiteral("rc-editor-busy"));
    m_spinner->hide();
    foot->addWidget(m_spinner);
    foot->addStretch(1);
    m_close = new QPushButton(t("close"));
    m_close->setObjectName(QStringLiteral("rc-close"));
    m_close->setProperty("kind", QStringLiteral("text"));
    connect(m_close, &QPushButton::clicked, this, &ReceiptEditor::closeEditor);
    foot->addWidget(m_close);
    m_save = new QPushButton(t("save"));
    m_save->setObjectName(QStringLiteral("rc-save"));
    m_save->setMinimumHeight(38);
    connect(m_save, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("saving receipts")); });
    foot->addWidget(m_save);
    column->addWidget(m_foot);

    // Outside OCR mode there is exactly one draft from the start, taken from the row or empty. In
    // OCR mode the list stays empty until files are picked.
    if (!m_ocr) {
        m_drafts.push_back(std::make_shared<receipts::Draft>(
            receipts::Draft::fromRow(m_row ? *m_row : kjson::Object())));
        addForm(m_drafts.back());
    }
    // The first refresh also creates the totals strip, so it must come after the layouts and
    // buttons it uses.
    refresh();
}

ReceiptEditor::~ReceiptEditor() = default;

QString ReceiptEditor::t(std::string_view key) const
{
    return m_page.label(key);
}

receipts::Sums ReceiptEditor::totals() const
{
    QList<receipts::Draft> drafts;
    for (const auto &draft : m_drafts)
        drafts.append(*draft);
    // The row's old amounts are taken out before the draft's are added: a month of 10,000 with a
    // row of 1,000 edited to 1,500 shows 10,500.
    return receipts::editorTotalsFrom(m_page.sums, m_row ? &*m_row : nullptr, drafts, m_ocr);
}

// Lists the forms in display order. A form still being built in stages is not among them, whereas
// a removed one is until its deferred deletion.
QList<ReceiptFields *> ReceiptEditor::forms() const
{
    QList<ReceiptFields *> out;
    for (int i = 0; i < m_formsLayout->count(); ++i)
        if (auto *form = qobject_cast<ReceiptFields *>(m_formsLayout->itemAt(i)->widget()))
            out.append(form);
    return out;
}

ReceiptFields *ReceiptEditor::makeForm(const std::shared_ptr<receipts::Draft> &draft,
                                       ReceiptFields::Build build)
{
    // The plain pointer serves only to recognise the draft in `removeDraft`. The form itself
    // shares ownership, so the address stays valid as long as its button can be pressed.
    const receipts::Draft *key = draft.get();
    // Made in the middle it goes into, so its controls take their style once; it stays hidden
    // until it is laid out.
    return new ReceiptFields(
        draft, m_page, m_ocr, [this, key] { removeDraft(key); }, [this] { refresh(); }, m_inner,
        build);
}

void ReceiptEditor::addForm(const std::shared_ptr<receipts::Draft> &draft)
{
    m_formsLayout->addWidget(makeForm(draft, ReceiptFields::Build::Whole));
}

void ReceiptEditor::removeDraft(const receipts::Draft *draft)
{
    // While a save or a reading runs, the list of drafts must not change under it.
    if (m_busy)
        return;
    for (ReceiptFields *form : forms())
        if (form->draft().get() == draft) {
            // The call comes from a button inside this form, so deleting it at once would destroy
            // the sender of a running signal. It is hidden now and deleted when the event loop
            // gets to it.
            form->hide();
            form->deleteLater();
        }
    std::erase_if(m_drafts, [draft](const auto &own) { return own.get() == draft; });
    refresh();
}

void ReceiptEditor::setBusy(bool busy)
{
    // Sets the flag alone; the controls follow at the next `refresh`, so callers pair the two.
    m_busy = busy;
}

void ReceiptEditor::refresh()
{
    // A removed form stays in the layout until it is deleted, so forms whose draft has left the
    // list are skipped. The others are locked while the editor is busy, and a saved draft stays
    // locked afterwards.
    for (ReceiptFields *form : forms())
        if (std::any_of(m_drafts.cbegin(), m_drafts.cend(),
                        [form](const auto &draft) { return draft == form->draft(); }))
            form->sync(!m_busy && !form->draft()->saved);
    // The strip is created once and then only given new sums.
    if (m_totals) {
        m_totals->setSums(totals());
    } else {
        m_totals = new ReceiptTotals(totals(), m_page.labels, m_inner);
        m_totalsHost->addWidget(m_totals);
    }
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
    // The drop area exists in OCR mode only, and closes when the list of drafts is full.
    if (m_drop)
        m_drop->setEnabled(!m_busy && int(m_drafts.size()) < kMaxDrafts);
    m_closeSign->setEnabled(!m_busy);
    m_close->setEnabled(!m_busy);
    m_save->setEnabled(!m_busy);
    m_spinner->setVisible(m_busy);
    // The content may have grown or shrunk, so the layout around the editor is told to ask for its
    // size again.
    updateGeometry();
}

QSize ReceiptEditor::sizeHint() const
{
    return {1000, heightForWidth(1000)};
}

int ReceiptEditor::heightForWidth(int width) const
{
    // As high as the whole content; the overlay caps it and the middle scrolls.
    const int inner = width - m_scroll->verticalScrollBar()->sizeHint().width();
    // The fields wrap, so the height depends on the width. The scroll bar's width is taken off
    // first, because fields that fit without it may need another row beside it.
    const int middle = m_inner->layout()->hasHeightForWidth()
                           ? m_inner->layout()->heightForWidth(inner)
                           : m_inner->sizeHint().height();
    return m_head->sizeHint().height() + middle + m_foot->sizeHint().height() + 2;
}

void ReceiptEditor::closeEditor()
{
    // Closing is refused during a save or a reading, so whoever closes after a save must clear the
    // flag first.
    if (m_busy)
        return;
    // The result tells the opener whether something was saved, which also holds when part of a
    // batch failed and the user closed by hand.
    KOverlayHost::close(this, QVariant(m_changed));
}

QCoro::Task<bool> ReceiptEditor::sendDraft(std::shared_ptr<receipts::Draft> draft)
{
    // The body is put together before the first wait, and nothing of the editor is used after one,
    // so no guard is needed. The draft is held by a shared pointer of the coroutine's own.
    const kjson::Object body = receipts::saveBody(*draft, m_row ? &*m_row : nullptr, m_period);
    try {
        if (!draft->hasFile()) {
            QCoro::Task<kjson::Object> posting = KApi::instance().post(
                area::financial_receipts::endpoints::kFinancialReceiptsPage.url(), body);
            [[maybe_unused]] const kjson::Object answer = co_await std::move(posting);
        } else {
            KMultipartForm form;
            // A multipart form carries texts only, so each entry of the body is turned into its
            // text form.
            for (const auto &entry : body)
                form.addField(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                              kjson::str(&entry.value()));
            // Bytes in memory are the PNG made for the OCR and go first; otherwise the file is
            // sent from its path.
            if (!draft->fileBytes.isEmpty())
                form.addFile(QStringLiteral("image"), draft->fileName, draft->fileBytes,
                             "image/png");
            else
                form.addFilePath(QStringLiteral("image"), draft->filePath, draft->fileName);
            QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
                area::financial_receipts::endpoints::kFinancialReceiptsPage.url(), std::move(form));
            [[maybe_unused]] const kjson::Object answer = co_await std::move(posting);
        }
    } catch (...) {
        // Whatever goes wrong counts as a failed draft: the caller needs only the yes or no and
        // goes on with the next one.
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> ReceiptEditor::save()
{
    if (m_busy)
        co_return;
    QPointer<ReceiptEditor> guard(this);
    // The drafts to send are fixed before the first wait. Saved ones are left out, and so are
    // unticked ones in OCR mode.
    std::vector<std::shared_ptr<receipts::Draft>> targets;
    for (const auto &draft : m_drafts)
        if (!draft->saved && (!m_ocr || draft->include))
            targets.push_back(draft);
    // The amount may still have the focus when saving starts. Its tax is derived here so that it
    // goes up with the receipt.
    for (const auto &draft : targets)
        draft->commitAmount();
    // All targets are checked before the first is sent, so a missing amount cannot leave a batch
    // half saved. Written as "not above 0", the test would also catch a value that is no number.
    for (const auto &draft : targets)
        if (!(re::numberOf(draft->value("amount")) > 0)) {
            m_error = t("amount_required");
            refresh();
            co_return;
        }
    // Nothing is left to send, so saving means closing.
    if (targets.empty()) {
        closeEditor();
        co_return;
    }
    setBusy(true);
    m_error.clear();
    refresh();
    int failures = 0;
    // Sent one after another, with a refresh after each, so the marks and locks show how far the
    // batch has come.
    for (const auto &draft : targets) {
        QCoro::Task<bool> sending = sendDraft(draft);
        const bool sent = co_await std::move(sending);
        if (!guard)
            co_return;
        if (sent) {
            // Marked as soon as it is sent: the refresh locks its form, and a second attempt after
            // a failure sends only the drafts that are still unsaved.
            draft->saved = true;
            m_changed = true;
        } else {
            ++failures;
        }
        refresh();
    }
    // Cleared before `closeEditor`, which does nothing while the editor is busy. With failures the
    // editor stays open and shows their number, for instance "(2)" after the message.
    setBusy(false);
    if (failures > 0) {
        m_error =
            t("save_fail") + QStringLiteral(" (") + QString::number(failures) + QStringLiteral(")");
        refresh();
        co_return;
    }
    refresh();
    closeEditor();
}

QCoro::Task<void> ReceiptEditor::ocr()
{
    if (m_busy)
        co_return;
    QPointer<ReceiptEditor> guard(this);
    KPickOptions options;
    options.filters = re::kFileFilters;
    options.multiple = true;
    options.title = t("ocr_drop_title");
    QCoro::Task<KPickResult> picking = KFilePicker::pick(options);
    const KPickResult picked = co_await std::move(picking);
    // `m_busy` is tested a second time because a save may have started while the picker was open.
    if (!guard || picked.files.isEmpty() || m_busy)
        co_return;
    // Files beyond the free places are left out without a message; the first ones in picking order
    // are taken.
    const int room = kMaxDrafts - int(m_drafts.size());
    if (room <= 0)
        co_return;
    setBusy(true);
    auto batch = std::make_shared<Batch>();
    const QString processing = t("ocr_processing");
    for (const QString &path : picked.files.mid(0, room)) {
        // Each file gets its draft before reading starts, so the forms keep the picking order even
        // when a later file finishes first. Unticked, these drafts count neither in the totals nor
        // in a save until a reading has come in.
        auto draft = std::make_shared<receipts::Draft>(receipts::Draft::fromRow());
        draft->set("source", QStringLiteral("ocr"));
        draft->include = false;
        const RPickedFile file = RPickedFile::fromPath(path);
        draft->note = file.name + QStringLiteral(" \u00B7 ") + processing;
        m_drafts.push_back(draft);
        batch->items.push_back({draft, file});
    }
    refresh();
    // Two workers share the batch's position; both run on this thread, one file each at a time.
    QCoro::Task<void> first = ocrWorker(batch);
    // A QCoro task starts running when it is called, so both workers have taken a file by now and
    // go on whenever this coroutine waits.
    QCoro::Task<void> second = ocrWorker(batch);
    // The drafts' forms come while the first files are prepared, a part of a form made and
    // polished in one event-loop turn while the form is still hidden; the whole form is then
    // synced, laid out and shown: a form in one turn (or ten at once) would hold the window for a
    // good part of a preparation. The workers are awaited whatever happens here: they end on
    // their own once we are gone.
    for (const Batch::Item &item : batch->items) {
        if (!guard)
            break;
        ReceiptFields *form = makeForm(item.draft, ReceiptFields::Build::Staged);
        while (guard && !form->built()) {
            QCoro::Task<void> buildTurn = QCoro::sleepFor(std::chrono::milliseconds(0));
            co_await std::move(buildTurn);
            if (!guard)
                break;
            // Works out the style of the new controls while they are hidden, spreading that cost
            // over the turns instead of leaving it to the moment of showing.
            for (QWidget *part : form->buildNext())
                part->ensurePolished();
        }
        if (!guard)
            break;
        // A reading may have come while it was made.
        form->sync(!m_busy && !item.draft->saved);
        // A form shown is laid out at once, in the middle's old height: the forms above would be
        // squeezed for a moment, each moved twice and all repainted. The middle's layout waits
        // until the middle has its new height.
        QLayout *middle = m_inner->layout();
        middle->setEnabled(false);
        m_formsLayout->addWidget(form);
        // Shown below the content until the layout places it: not over the forms at the top.
        form->move(0, m_inner->height());
        form->show();
        // The middle only grows here: the larger of the current and the needed height is taken, so
        // forms already shown do not move.
        m_inner->resize(m_inner->width(),
                        std::max(m_inner->height(), m_inner->heightForWidth(m_inner->width())));
        middle->setEnabled(true);
        middle->activate();
        updateGeometry();
        QCoro::Task<void> nextTurn = QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await std::move(nextTurn);
    }
    // Awaited before the guard is tested. If the editor has gone, the workers notice it themselves
    // and return, so these waits still end.
    co_await std::move(first);
    co_await std::move(second);
    if (!guard)
        co_return;
    // Unlocked a form a turn: each repaints its own controls, never all ten at once.
    QList<QPointer<ReceiptFields>> locked;
    // Kept as guarded pointers, since the event loop runs between two forms and one of them could
    // be deleted then.
    for (ReceiptFields *form : forms())
        locked.append(form);
    // The editor is still marked busy, so a plain refresh would keep the forms locked; each is
    // synced directly instead. The flag falls after the last one, and the final refresh frees the
    // buttons.
    for (const QPointer<ReceiptFields> &form : std::as_const(locked)) {
        QCoro::Task<void> unlockTurn = QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await std::move(unlockTurn);
        if (!guard)
            co_return;
        if (form)
            form->sync(!form->draft()->saved);
    }
    setBusy(false);
    refresh();
}

int ReceiptEditor::ocrPreparationThreads(int cores)
{
    // One core gives 1 thread, as 0 would leave the pool without one; two cores also give 1, and
    // many cores stop at `kOcrWorkers`.
    return std::clamp(cores - 1, 1, kOcrWorkers);
}

QCoro::Task<void> ReceiptEditor::ocrWorker(std::shared_ptr<Batch> batch)
{
    QPointer<ReceiptEditor> guard(this);
    // The texts and the address are copied before the first wait, so the loop does not need the
    // page for them later.
    const QString done = t("ocr_done");
    const QString failed = t("ocr_error");
    QString url = area::financial_receipts::endpoints::kFinancialReceiptsPage.url();
    url += QStringLiteral("?op=ocr");
    while (batch->next < batch->items.size()) {
        // The file is taken and the position moved on in one go, before a wait can let the other
        // worker in, so no file is read twice. The item is copied, which keeps the draft alive
        // through the waits.
        const Batch::Item item = batch->items[batch->next++];
        bool read = false;
        try {
            const QString path = item.file.path;
            const QString name = item.file.name;
            // The pool thread gets copies of path and name and returns its result by value; drafts
            // and widgets are touched on the UI thread only.
            QFuture<receipts::OcrUpload> preparing =
                QtConcurrent::run(&re::ocrPreparations(), [path, name] {
                    re::lowerPreparationThread();
                    return receipts::prepareOcrUpload(path, name);
                });
            const receipts::OcrUpload upload = co_await preparing;
            if (!guard)
                co_return;
            // A file that could not be prepared is not sent and falls through to the failed note
            // below.
            if (upload.ok) {
                KMultipartForm form;
                if (!upload.bytes.isEmpty())
                    form.addFile(QStringLiteral("image_file"), upload.name, upload.bytes,
                                 "image/png");
                else
                    form.addFilePath(QStringLiteral("image_file"), upload.path, upload.name);
                QCoro::Task<kjson::Object> posting =
                    KApi::instance().postMultipart(url, std::move(form), kOcrTimeout);
                const kjson::Object answer = co_await std::move(posting);
                if (!guard)
                    co_return;
                const receipts::Draft reading =
                    receipts::Draft::fromOcr(kjson::object(answer, "data"));
                // This is the draft the form and the list share, so it is filled in place rather
                // than exchanged; the refresh then shows the new values.
                receipts::Draft &draft = *item.draft;
                draft.values = reading.values;
                draft.warning = reading.warning;
                draft.include = reading.include;
                draft.fileBytes = upload.bytes;
                // Either the bytes or the path is set, not both, so a later save sends the same
                // picture that was read.
                draft.filePath = upload.bytes.isEmpty() ? upload.path : QString();
                draft.fileName = upload.name;
                draft.note = name + QStringLiteral(" \u00B7 ") + done;
                read = true;
            }
        } catch (...) {
            // An error ends this file alone; the worker goes on with the next.
            read = false;
        }
        // Tested here as well, because an error also arrives after a wait and the editor may have
        // gone by then.
        if (!guard)
            co_return;
        if (!read) {
            // A failed file keeps its draft and form, unticked, so that the user can fill it in by
            // hand or remove it.
            item.draft->include = false;
            item.draft->note = item.file.name + QStringLiteral(" \u00B7 ") + failed;
        }
        // Updates the forms already laid out. One that is still being built is not reached by this
        // and gets the reading from its own sync once it is complete.
        refresh();
    }
}
