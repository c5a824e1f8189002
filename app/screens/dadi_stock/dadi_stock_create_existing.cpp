// The create dialog's check for stock items that already exist: the query, its debounced
// request, the panel's actions and the question before saving an item of the same size.
#include "core/attempt.h"
#include "screens/dadi_stock/dadi_stock_create.h"
#include "ui/runtime/load_cycle.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_stock/dadi_stock_type.h"
#include "screens/dadi_stock/widgets/stock_existing_panel.h"
#include "ui/kit/format.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kExistingForms = QStringLiteral("/api/mobile/v1/stock_forms.php");
constexpr QColor kExistingDialogInk = KRole::kText;

/// The text of a query, unencoded, to tell whether it changed.
QString existingQueryText(const DadiPairs &query)
{
    // Pairs are joined in the order in which existingQuery appends them, so an unchanged form
    // gives the same text every time.
    QStringList parts;
    for (const auto &[key, value] : query)
        parts.append(key + QLatin1Char('=') + value);
    return parts.join(QLatin1Char('&'));
}

} // namespace

// Reads the form as it is now and changes nothing. scheduleExisting uses it to spot a change and
// fetchExisting to send the request, so both judge by the same fields.
DadiPairs DadiStockCreateDialog::existingQuery() const
{
    DadiPairs query{{QStringLiteral("op"), QStringLiteral("existing")},
                    {QStringLiteral("q"), m_name->text().trimmed()}};
    if (m_stockType && !m_stockType->isEmpty() && m_existingSameType)
        query.append({QStringLiteral("stock_type"), *m_stockType});
    // Only fields that the type's profile uses are sent; a value left over in an unused field must
    // not narrow the check.
    const DadiStockTypeProfile shape = profile();
    if (shape.textSpecification)
        query.append({QStringLiteral("specification"), m_spec->text().trimmed()});
    if (shape.showDimensions) {
        // The keys follow the order of m_dims: 0 thickness, 1 width, 2 height, 3 length. Changing
        // one order without the other would send a width as a height.
        const char *const keys[] = {"dimension_thickness", "dimension_width", "dimension_height",
                                    "dimension_length"};
        for (int i = 0; i < 4; ++i)
            query.append({QString::fromLatin1(keys[i]), dadiStockDecimalText(m_dims[i]->text())});
    }
    return query;
}

// True only while the delay runs, before the request goes out. Once it is sent, m_existingLoading
// tells of it.
bool DadiStockCreateDialog::existingWaiting() const
{
    return m_existingTimer->isActive();
}

void DadiStockCreateDialog::scheduleExisting(int delayMs)
{
    if (closed())
        return;
    // A query equal to the last one sent needs no new request, unless a timer is running. If "ab"
    // was sent and the worker types "abc" and goes back to "ab" within the delay, the waiting
    // timer is restarted and "ab" is asked again.
    if (existingQueryText(existingQuery()) == m_existingLastQuery && !m_existingTimer->isActive())
        return;
    m_existingTimer->start(std::max(0, delayMs));
}

QCoro::Task<void> DadiStockCreateDialog::fetchExisting()
{
    QPointer<DadiStockCreateDialog> self(this);
    // confirmNoDuplicate calls this directly, so a waiting timer is stopped; otherwise the same
    // check would run a second time at its timeout.
    m_existingTimer->stop();
    const DadiPairs query = existingQuery();
    const QString text = existingQueryText(query);
    // Stored before the reply, so that scheduleExisting does not ask again for a query that is
    // still on its way.
    m_existingLastQuery = text;
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("existing"));
    // Counts characters, not UTF-16 units: a rare kanji stored as two units has size() 2 but
    // counts as 1 here. A name under two characters clears the result, the error and the loading
    // mark without a request.
    if (m_name->text().trimmed().toUcs4().size() < 2) {
        m_existing.reset();
        m_existingError.reset();
        m_existingLoading = false;
        refreshExisting();
        co_return;
    }
    m_existingLoading = true;
    refreshExisting();
    QCoro::Task<kjson::Object> getting = DadiApi::instance().getJson(kExistingForms, query);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(getting));
    // From here on the dialog is reached through self only. A reply that no longer counts returns
    // without touching the loading mark or the result.
    if (!self || self->closed() || !ticket)
        co_return;
    self->m_existingLoading = false;
    if (!answer) {
        // A failed request gets this fixed code, while a page that is not ok brings its own. In
        // both cases m_existing keeps the last good page.
        self->m_existingError = QStringLiteral("network");
    } else if (DadiStockExistingPage page = DadiStockExistingPage::fromJson(*answer); !page.ok) {
        self->m_existingError = page.error;
    } else {
        self->m_existing = std::move(page);
        self->m_existingError.reset();
    }
    self->refreshExisting();
}

// True means that saving may go ahead: either no item matches exactly or the worker chose to save
// anyway. A dialog closed in the meantime gives false.
QCoro::Task<bool> DadiStockCreateDialog::confirmNoDuplicate()
{
    QPointer<DadiStockCreateDialog> self(this);
    // A waiting or running check means the known result may lag behind the form, so the query is
    // sent afresh and awaited before judging.
    if (m_existingTimer->isActive() || m_existingLoading) {
        QCoro::Task<void> checking = fetchExisting();
        co_await std::move(checking);
    }
    if (!self || self->closed())
        co_return false;
    const QList<DadiStockExistingItem> exact =
        stockExistingExactItems(self->m_existing, self->m_stockType.value_or(QString()));
    if (exact.isEmpty())
        co_return true;
    // Comes after the empty test on purpose: exact is drawn from m_existing, and the dereference
    // relies on there being a page behind it.
    const QHash<QString, QString> ui = self->m_existing->ui;
    const DadiStockExistingItem item = exact.first();
    auto *ask = new QWidget;
    ask->setObjectName(QStringLiteral("dadi-stock-existing-confirm"));
    auto *column = new QVBoxLayout(ask);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(KTheme::kSpaceM);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(
        new KFaIcon(QStringLiteral("fa-triangle-exclamation"), 20, KRole::kAttention, ask));
    head->addWidget(dadiDeviceLabel(ui.value(QStringLiteral("size_exists")),
                                    dadi_stock_type::kConfirmNoDuplicateBoldPx, QFont::Bold,
                                    kExistingDialogInk, ask),
                    1);
    column->addLayout(head);
    const QString pattern = ui.value(QStringLiteral("size_exists_confirm"), QStringLiteral("%s"));
    QLabel *text = dadiDeviceLabel(
        stockExistingFmt(pattern, {item.name, item.spec, item.currentStockLabel}),
        dadi_stock_type::kConfirmNoDuplicateTextNormalPx, QFont::Normal, KRole::kTextBody, ask);
    text->setObjectName(QStringLiteral("dadi-stock-existing-confirm-text"));
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *back = new QPushButton(kPlainButtonText(ui.value(QStringLiteral("back"))), ask);
    back->setObjectName(QStringLiteral("dadi-stock-existing-back"));
    back->setFlat(true);
    back->setMinimumHeight(44);
    // Both buttons do no more than close the question with a bool, which comes back as the result
    // of showDialog below. With ask as context the connection ends with the widget.
    QObject::connect(back, &QPushButton::clicked, ask,
                     [ask] { KOverlayHost::close(ask, QVariant(false)); });
    buttons->addWidget(back);
    auto *save = new QPushButton(kPlainButtonText(ui.value(QStringLiteral("save_anyway"))), ask);
    save->setObjectName(QStringLiteral("dadi-stock-existing-save-anyway"));
    save->setMinimumHeight(44);
    save->setStyleSheet(QStringLiteral("QPushButton{background:" KCSS_ATTENTION
                                       ";color:white;border:none;"
                                       "border-radius:4px;padding:0 16px;font-weight:bold;}"));
    QObject::connect(save, &QPushButton::clicked, ask,
                     [ask] { KOverlayHost::close(ask, QVariant(true)); });
    buttons->addWidget(save);
    column->addLayout(buttons);
    KOverlayOptions options;
    options.objectName = QStringLiteral("dadi-stock-existing-confirm-dialog");
    options.maxWidth = 480;
    QCoro::Task<std::optional<QVariant>> asking =
        KOverlayHost::of(self.data())->showDialog(ask, options);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Only an explicit true counts as consent; closing the question without a value, or with a
    // value that is not a bool, means no. self is tested again because the dialog can go away
    // while the question is open.
    co_return self && !self->closed() && answer && answer->typeId() == QMetaType::Bool &&
        answer->toBool();
}

void DadiStockCreateDialog::openExisting(const DadiStockExistingItem &item)
{
    if (m_busy || item.id <= 0)
        return;
    closeWith(QVariant(false));
}

// Takes over the item's name and nothing else; type, unit and dimensions stay as entered. An empty
// name is refused, since it would wipe out what was typed.
void DadiStockCreateDialog::useExistingAsModel(const DadiStockExistingItem &item)
{
    const QString name = item.name;
    if (m_busy || name.isEmpty())
        return;
    // Written without m_filling, so it counts as an edit by the worker, and onNameChanged does not
    // skip it the way it skips the dialog's own fills.
    m_name->edit()->setText(name);
    m_name->edit()->setCursorPosition(int(name.size()));
    const QString applied =
        m_existing ? m_existing->caption(QStringLiteral("model_applied")) : QString();
    // With no page, or no such caption in it, the message is left out instead of shown blank.
    if (!applied.isEmpty())
        KSnackBar::show(this, applied, KSnackTone::Neutral, 2000);
    scheduleExisting(0);
}
