// The item sheet's stock moves and purchase requests: both ask in a dialog, then post to the
// floor stock page under the identified floor operator.
#include "core/attempt.h"
#include "l10n/failure_text.h"
#include "screens/stock/dadi_stock_item_sheet.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "l10n/s.h"
#include "screens/stock/dadi_stock_item_dialogs.h"
#include "screens/stock/model/endpoints.h"
#include "ui/runtime/overlay_host.h"

#include <QPointer>
#include <QVariant>

#include <exception>

namespace {

constexpr int kMoveDialogWidth = 460;
constexpr int kRequestDialogWidth = 420;

// Posts a stock action that an operator may make, with the operator's badge when one was read.
QCoro::Task<kjson::Object> postAsOperator(kjson::Object body, std::optional<QString> badge)
{
    // Both posts pass through here, so each carries this flag. The badge key is added only when a
    // badge was read; without one the body has no "operator_payload" at all, not an empty one.
    body["operator_capable"] = "1";
    if (badge)
        body["operator_payload"] = kjson::jstr(*badge);
    QCoro::Task<kjson::Object> posting =
        KApi::instance().post(area::stock::endpoints::kDadiStockPage.url(), std::move(body));
    co_return co_await std::move(posting);
}

// A plain function, not a coroutine: it fills the body at once and hands back the task of
// postAsOperator. The body and badge are moved into that coroutine's by-value parameters, so
// nothing refers to this function's locals once it has returned.
QCoro::Task<kjson::Object> postMove(qint64 itemId, QString movementType, DadiStockMoveRecord record,
                                    std::optional<QString> badge)
{
    kjson::Object body;
    body["action"] = "adjust";
    body["item_id"] = itemId;
    body["movement_type"] = kjson::jstr(movementType);
    // The quantity travels as the text the dialog normalised, so a typed "1,5" is sent as "1.5".
    // postRequest sends its count as a number instead.
    body["quantity"] = kjson::jstr(record.qty);
    body["output_reason"] = kjson::jstr(record.reason);
    body["notes"] = kjson::jstr(record.notes);
    return postAsOperator(std::move(body), std::move(badge));
}

QCoro::Task<kjson::Object> postRequest(qint64 itemId, int quantity, std::optional<QString> badge)
{
    kjson::Object body;
    body["action"] = "request";
    body["item_id"] = itemId;
    body["quantity"] = quantity;
    return postAsOperator(std::move(body), std::move(badge));
}

/// The text of a failure: a server error's message, else the failure's own text.
QString failureText(std::exception_ptr failure)
{
    // Rethrowing is the way to get at the type inside an exception_ptr; a null pointer may not be
    // rethrown, so callers first make sure there is a failure. Handlers are tried from top to
    // bottom, and whatever is no std::exception ends at the common text.
    try {
        std::rethrow_exception(failure);
    } catch (const KApiError &error) {
        return kFailureText(error);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return S::t(QStringLiteral("common_error"));
    }
}

} // namespace

// Asks in the dialog, posts through withStockOperator, then reloads the detail. The sheet can be
// destroyed during each wait, so after a co_await its members are reached only through `self`,
// once that has tested non-null.
QCoro::Task<void> DadiStockItemSheet::move(QString movementType)
{
    if (m_busy)
        co_return;
    QPointer<DadiStockItemSheet> self(this);
    auto *dialog = new DadiStockMoveDialog(movementType, m_reasons, shownItem());
    KOverlayOptions options;
    options.objectName = QStringLiteral("estock-move-surface");
    options.maxWidth = kMoveDialogWidth;
    QCoro::Task<std::optional<QVariant>> asking =
        KOverlayHost::of(this)->showDialog(dialog, options);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Cancel closes the dialog without an answer and ends here. Busy is tested a second time
    // because it was not set while the dialog was open, so another action may have started
    // meanwhile.
    if (!self || !answer || !answer->canConvert<DadiStockMoveRecord>() || self->m_busy)
        co_return;
    const DadiStockMoveRecord record = answer->value<DadiStockMoveRecord>();
    self->setBusy(true);
    const qint64 itemId = self->id();
    // The action captures copies and not the sheet, so it stays valid however late it is run.
    StockOperatorAction action = [itemId, movementType, record](std::optional<QString> badge) {
        return postMove(itemId, movementType, record, std::move(badge));
    };
    QCoro::Task<std::optional<kjson::Object>> running =
        withStockOperator(QPointer<QWidget>(self.data()), DadiS(m_lang), std::move(action));
    const KOutcome<std::optional<kjson::Object>> outcome = co_await kAttempt(std::move(running));
    // Holds the failure of the post, or, after an accepted move, that of the reload, so one place
    // below reports either. An outcome that succeeded with an empty optional shows no message and
    // only ends the busy state.
    std::exception_ptr failure = outcome.failure();
    if (self && outcome && *outcome) {
        const DadiStockMoveAnswer result = DadiStockMoveAnswer::fromJson(**outcome);
        if (result.ok) {
            // Marked before the reload is awaited, so a reload that fails, or a sheet closed
            // meanwhile, cannot skip it.
            self->markChanged();
            // A named operator was announced by the identification itself.
            if (result.operatorName.isEmpty())
                self->snack(S::t(QStringLiteral("estock_moved")));
            QCoro::Task<void> reloading = self->loadDetail();
            const KOutcome<void> reloaded = co_await kAttempt(std::move(reloading));
            failure = reloaded.failure();
        } else {
            const QString &text = result.refusal;
            self->snack(text.isEmpty() ? S::t(QStringLiteral("estock_failed")) : text, false);
        }
    }
    if (!self)
        co_return;
    if (failure)
        self->snack(failureText(failure), false);
    // Accepted, refused, failed and empty outcomes all arrive here while the sheet lives; an early
    // return added above would leave it busy.
    self->setBusy(false);
}

// Follows the same steps as move(), but an accepted request does not reload the detail.
QCoro::Task<void> DadiStockItemSheet::request()
{
    if (m_busy)
        co_return;
    QPointer<DadiStockItemSheet> self(this);
    auto *dialog = new DadiStockRequestDialog(shownItem());
    KOverlayOptions options;
    options.objectName = QStringLiteral("estock-request-surface");
    options.maxWidth = kRequestDialogWidth;
    QCoro::Task<std::optional<QVariant>> asking =
        KOverlayHost::of(this)->showDialog(dialog, options);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Send answers the count; cancel answers false.
    if (!self || !answer || answer->typeId() != QMetaType::Int || self->m_busy)
        co_return;
    // The exact type test above matters because QVariant can convert a bool to an int: with
    // canConvert, cancel's false would pass as a count of 0.
    const int count = answer->toInt();
    self->setBusy(true);
    const qint64 itemId = self->id();
    StockOperatorAction action = [itemId, count](std::optional<QString> badge) {
        return postRequest(itemId, count, std::move(badge));
    };
    QCoro::Task<std::optional<kjson::Object>> running =
        withStockOperator(QPointer<QWidget>(self.data()), DadiS(m_lang), std::move(action));
    const KOutcome<std::optional<kjson::Object>> outcome = co_await kAttempt(std::move(running));
    // Tested before the outcome is looked at, since every branch below shows its message on the
    // sheet.
    if (!self)
        co_return;
    if (!outcome) {
        self->snack(failureText(outcome.failure()), false);
    } else if (const std::optional<kjson::Object> &answer = *outcome) {
        const DadiStockMoveAnswer result = DadiStockMoveAnswer::fromJson(*answer);
        if (result.ok) {
            self->markChanged();
            self->snack(
                S::f(QStringLiteral("estock_request_done"), {{QStringLiteral("n"), count}}));
        } else {
            // A refused request shows its "error" only.
            const QString &text = result.error;
            self->snack(text.isEmpty() ? S::t(QStringLiteral("estock_failed")) : text, false);
        }
    }
    self->setBusy(false);
}
