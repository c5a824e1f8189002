/*
 * Runs a modal dialog that edits one JSON record through generated form fields, and a list of
 * quote items that uses this dialog for adding and editing. `m_values` is the one working copy:
 * the form and the extra editor both report whole records to `setValues`, which pushes them back
 * out through `apply` and `rebuildExtra`. `save` writes the final record into a slot shared with
 * the coroutine in `open`, then closes the overlay, so the record outlives the widget. `m_saving`
 * holds off edits, cancelling and a second save while `onSave` runs. The quote list leaves its own
 * items alone and hands a changed copy to its owner.
 */
#include "screens/office_workflows/native_record_dialog.h"
#include "screens/office_workflows/model/dadi_contracts_page.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "screens/office_workflows/office_workflows.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace native_record_dialog {

constexpr int kPadding = 24;
constexpr int kSpacing = 14;

QString cancelText()
{
    return workflow::wt(QStringLiteral("Cancelar"), QStringLiteral("キャンセル"),
                        QStringLiteral("Cancel"), QStringLiteral("Kanselahin"));
}

QString saveText()
{
    return workflow::wt(QStringLiteral("Salvar"), QStringLiteral("保存"), QStringLiteral("Save"),
                        QStringLiteral("I-save"));
}

// Describes one required field for the form. `min` is passed on as text, and a null `min` leaves
// the key out altogether: the quote's "qty" field gets "min" = "1", its "label" field has no
// "min".
kjson::Object field(const char *name, const QString &label, const char *type, const char *min)
{
    kjson::Object out;
    out["name"] = name;
    out["label"] = kjson::jstr(label);
    out["type"] = type;
    if (min)
        out["min"] = min;
    out["required"] = true;
    return out;
}

} // namespace native_record_dialog

namespace nrd = native_record_dialog;

// ---- NativeRecordDialog

NativeRecordDialog::NativeRecordDialog(Setup setup, QWidget *parent)
    : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("native-record"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The fields' defaults, then every entry of the given record over them.
    m_values = workflow::formDefaults(m_setup.fields);
    for (const auto &entry : m_setup.values)
        m_values[entry.key()] = entry.value();

    auto *column = new QVBoxLayout(this);
    // 24 on three sides and 16 at the bottom; `heightForWidth` reads these margins back from the
    // layout, so a change here needs no second edit there.
    column->setContentsMargins(nrd::kPadding, nrd::kPadding, nrd::kPadding, nrd::kPadding - 8);
    column->setSpacing(nrd::kSpacing);
    m_title = kKitText(m_setup.title, office_workflows_type::kNativeRecordDialogTitleBoldPx,
                       QFont::Bold, KTheme::kText);
    m_title->setObjectName(QStringLiteral("native-record-title"));
    column->addWidget(m_title);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("native-record-scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The second selector reaches the content widget inside the viewport, so neither layer paints
    // over the dialog's own background.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                           "{ background: transparent; }"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("native-record-content"));
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    m_contentColumn->setSpacing(nrd::kSpacing);
    m_form = new NativeFormFields(m_content);
    m_form->setObjectName(QStringLiteral("native-record-form"));
    // The form reports the whole record, not the changed field, so the working copy can simply be
    // replaced.
    m_form->setOnChanged([this](const kjson::Object &record) { setValues(record); });
    m_contentColumn->addWidget(m_form);
    m_contentColumn->addStretch(1);
    m_scroll->setWidget(m_content);
    // The filter is what lets the dialog follow the content's height; see `eventFilter`.
    m_content->installEventFilter(this);
    column->addWidget(m_scroll, 1);

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("native-record-divider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(KTheme::kLine.name()));
    column->addWidget(divider);

    m_footer = new QWidget;
    auto *buttons = new QHBoxLayout(m_footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(KTheme::kSpaceS);
    buttons->addStretch(1);
    m_cancel = new QPushButton(nrd::cancelText());
    m_cancel->setObjectName(QStringLiteral("native-record-cancel"));
    m_cancel->setProperty("kind", QStringLiteral("text"));
    // An empty value is what `open` reads as cancelled. The flag is tested as well as the button
    // being disabled, so no click can close the dialog under a running save.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_saving)
            KOverlayHost::close(this, std::nullopt);
    });
    buttons->addWidget(m_cancel);
    m_save = new QPushButton(nrd::saveText());
    m_save->setObjectName(QStringLiteral("native-record-save"));
    connect(m_save, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("saving a record")); });
    buttons->addWidget(m_save);
    column->addWidget(m_footer);
    // These two come last because `apply` touches the form and both buttons, and `rebuildExtra`
    // needs the content column.
    apply();
    rebuildExtra();
}

NativeRecordDialog::~NativeRecordDialog() = default;

QCoro::Task<std::optional<kjson::Object>> NativeRecordDialog::open(QWidget *context, Setup setup)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    // The record travels through this shared slot rather than through the overlay's answer. Both
    // the dialog and this coroutine hold it, so it can still be read after the dialog is
    // destroyed.
    auto result = std::make_shared<std::optional<kjson::Object>>();
    auto *dialog = new NativeRecordDialog(std::move(setup));
    dialog->m_result = result;
    QPointer<NativeRecordDialog> watched(dialog);
    KOverlayOptions options;
    options.maxWidth = kMaxWidth;
    options.sideGap = kWindowGap;
    options.edgeGap = kWindowGap;
    options.objectName = QStringLiteral("native-record-dialog");
    options.scrimObjectName = QStringLiteral("native-record-scrim");
    // A save under way is not dropped by Esc or a click outside: its answer closes the dialog.
    options.backGuard = [watched] { return !watched || !watched->saving(); };
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(dialog, options);
    const std::optional<QVariant> closed = co_await std::move(shown);
    // No value means cancelled or dismissed; on a save the value is just `true`, and the slot was
    // filled before the overlay was closed.
    if (!closed)
        co_return std::nullopt;
    std::optional<kjson::Object> record = *result;
    co_return record;
}

// Entry point for edits from the form and from the extra editor. Both views are refreshed from the
// new record, so a change made in one shows in the other.
void NativeRecordDialog::setValues(kjson::Object values)
{
    // An edit that arrives during a save is dropped, which keeps `m_values` equal to the record
    // handed to `onSave`.
    if (m_saving)
        return;
    m_values = std::move(values);
    apply();
    if (m_setup.extra)
        rebuildExtra();
}

// Brings every control in line with `m_values` and `m_saving`. It has to run after each change of
// either; `save` calls it on both sides of its wait.
void NativeRecordDialog::apply()
{
    m_form->setForm(QStringLiteral("record"), m_setup.fields, m_values, !m_saving);
    m_save->setEnabled(!m_saving);
    m_cancel->setEnabled(!m_saving);
    if (m_extra)
        m_extra->setEnabled(!m_saving);
}

void NativeRecordDialog::rebuildExtra()
{
    if (!m_setup.extra)
        return;
    // The old editor may be running the very click that changed the record: it goes later.
    if (m_extra) {
        m_extra->hide();
        m_extra->deleteLater();
    }
    // The extra editor keeps the change callback and may call it after the dialog is gone, so the
    // callback holds a guarded pointer instead of `this`.
    QPointer<NativeRecordDialog> self(this);
    QWidget *extra = m_setup.extra(m_values, [self](kjson::Object record) {
        if (self)
            self->setValues(std::move(record));
    });
    // Stored before the null test: a factory that returns no widget also clears the pointer to the
    // old editor.
    m_extra = extra;
    if (!extra)
        return;
    extra->setParent(m_content);
    extra->setEnabled(!m_saving);
    // Places the editor directly under the form and above the stretch. With the form at index 0 it
    // goes in at 1; an old editor still awaiting deletion is pushed further down, hidden.
    m_contentColumn->insertWidget(m_contentColumn->indexOf(m_form) + 1, extra);
    extra->show();
}

// Without `onSave` the record is accepted as it stands. With it, the dialog locks itself, waits
// for the answer and closes only on true.
QCoro::Task<void> NativeRecordDialog::save()
{
    if (m_saving || !m_form->validate())
        co_return;
    if (!m_setup.onSave) {
        // The slot must be filled before the close, because `open` reads it once the overlay has
        // answered.
        if (m_result)
            *m_result = m_values;
        KOverlayHost::close(this, QVariant(true));
        co_return;
    }
    // The window can go away during the wait, taking the dialog with it; no member may be touched
    // afterwards until this pointer has been tested.
    QPointer<NativeRecordDialog> guard(this);
    // Set before `onSave` is called, so that a second click, an edit or Esc finds the dialog
    // already locked.
    m_saving = true;
    apply();
    QCoro::Task<bool> saving = m_setup.onSave(m_values);
    const KOutcome<bool> saved = co_await kAttempt(std::move(saving));
    if (!guard)
        co_return;
    // Unlocked for all three answers. After a failure or a refusal the user goes on with the same
    // input.
    m_saving = false;
    apply();
    if (!saved) {
        workflowError(this, saved.failure());
        co_return;
    }
    // A plain false is not an error here: the dialog stays open and shows no message of its own.
    if (!*saved)
        co_return;
    if (m_result)
        *m_result = m_values;
    KOverlayHost::close(this, QVariant(true));
}

// Adds up what the column stacks: title, content, a divider of 1 and the footer, with three
// spacings between them and the margins around. A row added to the column must be added here too.
int NativeRecordDialog::heightForWidth(int width) const
{
    const QMargins margins = layout()->contentsMargins();
    // At the full width of 760 this gives 760 - 24 - 24 = 712; the clamp keeps very narrow widths
    // from going negative.
    const int inner = std::max(0, width - margins.left() - margins.right());
    const int spacing = layout()->spacing();
    // The content as tall as it is at the scroll's width, less a scroll bar's room.
    const int contentWidth = std::max(0, inner - m_scroll->verticalScrollBar()->sizeHint().width());
    const int content = m_contentColumn->hasHeightForWidth()
                            ? m_contentColumn->totalHeightForWidth(contentWidth)
                            : m_content->sizeHint().height();
    const int total = margins.top() + m_title->heightForWidth(inner) + spacing + content + spacing +
                      1 + spacing + m_footer->sizeHint().height() + margins.bottom();
    // Above 820 the dialog stops growing and the scroll area takes up the difference: a total of
    // 1000 gives 820, and the content scrolls.
    return std::min(total, kMaxHeight);
}

QSize NativeRecordDialog::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

// The scroll area stands between the content and the outer layout, so a change of the content's
// size has to be passed on by hand. The event is only observed and still reaches the content.
bool NativeRecordDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The fields or the extra editor laid out anew: the dialog takes its new height.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

// ---- NativeQuoteItems

NativeQuoteItems::NativeQuoteItems(QList<kjson::Object> items, QHash<QString, QString> labels,
                                   std::function<void(QList<kjson::Object>)> onChanged,
                                   QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_labels(std::move(labels)),
      m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("native-quote-items"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    KKitLabel *caption =
        kKitText(label("items"), office_workflows_type::kNativeQuoteItemsCaptionBoldPx, QFont::Bold,
                 KTheme::kText);
    caption->setObjectName(QStringLiteral("native-quote-items-title"));
    column->addWidget(caption);
    // Each row's buttons capture the index, not the item. That holds because `m_items` is not
    // changed after construction; a new list means a new widget.
    for (int i = 0; i < m_items.size(); ++i) {
        const kjson::Object &item = m_items.at(i);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("native-quote-item"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, KTheme::kSpaceXs, 0, KTheme::kSpaceXs);
        line->setSpacing(KTheme::kSpaceS);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        KKitLabel *title = kKitText(dadiContractItemOf(item).label,
                                    office_workflows_type::kNativeQuoteItemsTitleDemiBoldPx,
                                    QFont::DemiBold, KTheme::kText);
        title->setObjectName(QStringLiteral("native-quote-item-label"));
        texts->addWidget(title);
        KKitLabel *amount =
            kKitText(amountLine(item), office_workflows_type::kNativeQuoteItemsAmountNormalPx,
                     QFont::Normal, KRole::kTextMuted);
        amount->setObjectName(QStringLiteral("native-quote-item-amount"));
        texts->addWidget(amount);
        line->addLayout(texts, 1);
        auto *editButton = new QToolButton;
        editButton->setObjectName(QStringLiteral("native-quote-item-edit"));
        editButton->setIcon(KIcons::named(QStringLiteral("edit"), KRole::kTextSecondary));
        editButton->setAutoRaise(true);
        connect(editButton, &QToolButton::clicked, this,
                [this, i] { kDetach(edit(i), QStringLiteral("editing a quote item")); });
        line->addWidget(editButton, 0, Qt::AlignVCenter);
        auto *deleteButton = new QToolButton;
        deleteButton->setObjectName(QStringLiteral("native-quote-item-delete"));
        deleteButton->setIcon(KIcons::named(QStringLiteral("delete"), KRole::kDanger));
        deleteButton->setAutoRaise(true);
        connect(deleteButton, &QToolButton::clicked, this, [this, i] { remove(i); });
        line->addWidget(deleteButton, 0, Qt::AlignVCenter);
        column->addWidget(row);
    }
    auto *add =
        new QPushButton(KIcons::named(QStringLiteral("add"), KRole::kAccent), label("add_item"));
    add->setObjectName(QStringLiteral("native-quote-items-add"));
    add->setProperty("kind", QStringLiteral("outlined"));
    connect(add, &QPushButton::clicked, this,
            [this] { kDetach(edit(std::nullopt), QStringLiteral("adding a quote item")); });
    column->addWidget(add, 0, Qt::AlignLeft);
}

// A key absent from the map yields an empty string, so the caption is blank rather than an error.
QString NativeQuoteItems::label(const char *key) const
{
    return m_labels.value(QString::fromLatin1(key));
}

QString NativeQuoteItems::amountLine(const kjson::Object &item)
{
    const DadiContractItem shown = dadiContractItemOf(item);
    return shown.qty + QStringLiteral(" × ") + shown.unitPrice;
}

// Asks through a dialog without `onSave`, so Save there merely returns the record. With an index
// the answer replaces that item, without one it is appended.
QCoro::Task<void> NativeQuoteItems::edit(std::optional<int> index)
{
    if (index && (*index < 0 || *index >= m_items.size()))
        co_return;
    // The owner may rebuild this list while the dialog is open, which destroys this widget.
    QPointer<NativeQuoteItems> guard(this);
    NativeRecordDialog::Setup setup;
    setup.title = label("item");
    setup.fields = {nrd::field("label", label("item"), "text", nullptr),
                    nrd::field("qty", label("qty"), "number", "1"),
                    nrd::field("unit_price", label("unit_price"), "number", "0")};
    if (index) {
        setup.values = m_items.at(*index);
    } else {
        // A new item starts on the lower bounds of its two number fields, quantity 1 and price 0,
        // leaving the label to be typed.
        setup.values["qty"] = 1;
        setup.values["unit_price"] = 0;
    }
    QCoro::Task<std::optional<kjson::Object>> asking =
        NativeRecordDialog::open(this, std::move(setup));
    const std::optional<kjson::Object> record = co_await std::move(asking);
    if (!guard || !record)
        co_return;
    // The change goes into a copy, and `m_items` keeps the old list until the owner builds a new
    // widget. Nothing is touched after the callback, since the owner may replace this one in it.
    QList<kjson::Object> next = m_items;
    if (index && *index < next.size())
        next[*index] = *record;
    else
        next << *record;
    if (m_onChanged)
        m_onChanged(std::move(next));
}

// An index outside the list is ignored and the owner is not called. From [a, b, c], index 1 hands
// over [a, c].
void NativeQuoteItems::remove(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    QList<kjson::Object> next = m_items;
    next.removeAt(index);
    if (m_onChanged)
        m_onChanged(std::move(next));
}
