/*
 * Runs the receive and delivery-note dialogs as coroutines over a page that is both a widget and a
 * `ReceiveHost`. Both flows open their dialogs through `modal`, which keeps the page's count of
 * open dialogs in step. `receiveFlow` turns the dialog's answer into a second dialog with the
 * result, and `ocrFlow` may end by handing its chosen part to `receiveFlow`. The page can be
 * destroyed during any wait, so it travels as a `QPointer` and the host is looked up again after
 * each `co_await` before it is used.
 */
#include "screens/field_pages/receive_flow.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "nav/screen_registry.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/model/receive_model.h"
#include "screens/field_pages/ocr_dialog.h"
#include "screens/field_pages/receive_dialog.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace area::field_pages {

namespace receive_flow {

constexpr int kResultIcon = 48;
constexpr int kResultPad = 24;
constexpr int kResultWidth = 420;

// The cast goes sideways from `QWidget` to the interface, so it needs `dynamic_cast`. A destroyed
// page and a page that is no `ReceiveHost` both give null, and callers treat the two alike.
ReceiveHost *hostOf(const QPointer<QWidget> &page)
{
    return page ? dynamic_cast<ReceiveHost *>(page.data()) : nullptr;
}

QLabel *plain(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
              const QString &name)
{
    auto *label = new KKitLabel(text, px, weight, color);
    label->setObjectName(name);
    // The message comes from the server, so plain text keeps any markup in it from being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

/// The result of a receipt: the server's message, the hint about the labels, a print button
/// when the answer gave a label link (the dialog stays open) and "OK".
QWidget *resultDialog(const ReceiptAnswer &answer, const ReceiveInput &input)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("receive-result"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(kResultPad, kResultPad, kResultPad, kResultPad);
    column->setSpacing(KTheme::kSpaceS);
    auto *mark = new QLabel;
    mark->setPixmap(KIcons::named(QStringLiteral("check_circle"), KRole::kSuccess)
                        .pixmap(kResultIcon, kResultIcon));
    column->addWidget(mark, 0, Qt::AlignHCenter);
    column->addWidget(plain(input.label("purchase_receipts_result_title"),
                            field_pages_type::kReceiveTitlePx, QFont::Bold, KTheme::kText,
                            QStringLiteral("receive-result-title")));
    column->addWidget(plain(answer.message, field_pages_type::kReceiveFieldPx, QFont::Normal,
                            KTheme::kText, QStringLiteral("receive-result-message")));
    column->addWidget(plain(input.label("purchase_receipts_after_label"),
                            field_pages_type::kReceiveHintSmallPx, QFont::Normal, KTheme::kMuted,
                            QStringLiteral("receive-result-after")));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(KTheme::kSpaceS);
    buttons->addStretch(1);
    // The click handler outlives this call and the `answer` reference, so it captures its own
    // copies of the link and the title.
    const QString url = answer.labelUrl;
    if (!url.isEmpty()) {
        auto *print = new QPushButton(KIcons::named(QStringLiteral("print")),
                                      input.label("logistics_print_label"));
        print->setObjectName(QStringLiteral("receive-result-print"));
        print->setProperty("kind", QStringLiteral("outlined"));
        const QString title = input.printTitle();
        // With `box` as the context object, the connection ends when the dialog is destroyed.
        // Printing runs detached and does not close the dialog, so the button can be used again.
        QObject::connect(print, &QPushButton::clicked, box, [box, url, title] {
            kDetach(DadiPrint::receiptLabels(box, url, title),
                    QStringLiteral("printing receipt labels"));
        });
        buttons->addWidget(print);
    }
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("receive-result-ok"));
    ok->setProperty("kind", QStringLiteral("filled"));
    QObject::connect(ok, &QPushButton::clicked, box,
                     [box] { KOverlayHost::close(box, std::nullopt); });
    buttons->addWidget(ok);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return box;
}

/// Shows `content` as a dialog of the page that a click outside does not close, counted among
/// the page's open dialogs while it is open.
QCoro::Task<std::optional<QVariant>> modal(QPointer<QWidget> page, QWidget *content,
                                           KOverlayOptions options)
{
    // `content` is handed over on every path: to the overlay, or deleted here when there is
    // nowhere to show it. Callers must not touch it afterwards.
    KOverlayHost *overlays = page ? KOverlayHost::of(page) : nullptr;
    ReceiveHost *host = hostOf(page);
    if (!overlays || !host) {
        delete content;
        co_return std::nullopt;
    }
    options.barrierDismissible = false;
    // Raised before the dialog is shown and lowered once it has closed, so the page counts it for
    // the whole time.
    host->modalOpened();
    QCoro::Task<std::optional<QVariant>> showing =
        overlays->showDialog(content, std::move(options));
    std::optional<QVariant> result = co_await std::move(showing);
    // `host` may dangle after the wait, hence the new lookup. If the page is gone, its count went
    // with it and there is nothing to lower.
    if (ReceiveHost *still = hostOf(page))
        still->modalClosed();
    co_return result;
}

} // namespace receive_flow

namespace rf = receive_flow;

QCoro::Task<void> receiveFlow(QPointer<QWidget> page, std::optional<kjson::Object> item,
                              std::optional<kjson::Object> order, std::optional<double> qtyHint)
{
    ReceiveHost *host = rf::hostOf(page);
    if (!host)
        co_return;
    // A copy of the page's answer, so a later reload cannot change the labels in the middle of the
    // flow.
    const std::optional<kjson::Object> payload = host->receivePayload();
    if (!payload)
        co_return;
    ReceiveInput input;
    input.item = std::move(item);
    input.order = std::move(order);
    input.labels = kjson::object(kjson::at(*payload, "labels"));
    input.qtyHint = qtyHint;
    KOverlayOptions options;
    options.maxWidth = ReceiveDialog::kMaxWidth;
    options.objectName = QStringLiteral("receive-dialog-surface");
    // The dialog takes its `ReceiveInput` by value. `input` therefore stays usable for the result
    // dialog below, after the receive dialog has closed.
    QCoro::Task<std::optional<QVariant>> receiving =
        rf::modal(page, new ReceiveDialog(input), std::move(options));
    const std::optional<QVariant> result = co_await std::move(receiving);
    host = rf::hostOf(page);
    // Cancel and close give no value, which ends the flow here without a reload or a result
    // dialog.
    if (!host || !result || !result->canConvert<kjson::Object>())
        co_return;
    const ReceiptAnswer answer = ReceiptAnswer::fromJson(result->value<kjson::Object>());
    // The page catches up while the result shows.
    host->reloadSilently();
    KOverlayOptions resultOptions;
    resultOptions.maxWidth = rf::kResultWidth;
    resultOptions.objectName = QStringLiteral("receive-result-surface");
    QCoro::Task<std::optional<QVariant>> showing =
        rf::modal(page, rf::resultDialog(answer, input), std::move(resultOptions));
    // The result dialog's own value is ignored; the wait only makes the flow last until it is
    // closed.
    co_await std::move(showing);
}

QCoro::Task<void> ocrFlow(QPointer<QWidget> page)
{
    ReceiveHost *host = rf::hostOf(page);
    if (!host)
        co_return;
    const std::optional<kjson::Object> payload = host->receivePayload();
    if (!payload)
        co_return;
    const QHash<qint64, kjson::Object> byId = receiveItemsById(*payload);
    // The reader takes its items under text keys, so part id 42 becomes the key "42".
    kjson::Object items;
    for (auto it = byId.constBegin(); it != byId.constEnd(); ++it)
        items[QString::number(it.key()).toStdString()] = it.value();
    kjson::Object values;
    values["labels"] = kjson::object(kjson::at(*payload, "labels"));
    values["items"] = std::move(items);
    QWidget *reader = KScreenRegistry::make(QString::fromLatin1(kReceiptOcrDialog), values);
    KOverlayOptions options;
    options.objectName = QStringLiteral("receipt-ocr-surface");
    options.maxWidth = OcrDialog::kMaxWidth;
    // `page` was checked above and nothing has been awaited since, so it is still valid here. A
    // window exactly `kNarrowWindow` wide counts as wide.
    const bool narrow = page->window()->width() < OcrDialog::kNarrowWindow;
    options.sideGap = narrow ? OcrDialog::kNarrowInset : OcrDialog::kWideInset;
    QCoro::Task<std::optional<QVariant>> reading = rf::modal(page, reader, std::move(options));
    const std::optional<QVariant> result = co_await std::move(reading);
    host = rf::hostOf(page);
    if (!host || !result || !result->canConvert<kjson::Object>())
        co_return;
    const OcrChoice choice = OcrChoice::fromJson(result->value<kjson::Object>());
    const qint64 id = choice.id;
    // The chosen part is added so that it is highlighted even if the matches leave it out. If it
    // is already among them it appears twice: hits 7 and 9 with id 9 become 7, 9, 9.
    QList<qint64> hits = choice.hits;
    hits.append(id);
    QCoro::Task<void> showing = host->showParts(hits, id);
    co_await std::move(showing);
    host = rf::hostOf(page);
    // Any choice other than receiving ends here, with the parts shown on the page.
    if (!host || !choice.receive)
        co_return;
    // Looked up again rather than taken from `byId`, because the page's list may have changed
    // while the reader was open. A part no longer listed ends the flow.
    const std::optional<kjson::Object> found = host->itemById(id);
    if (!found)
        co_return;
    // Passing no order selects a single item, and the quantity read from the note becomes its
    // proposed quantity.
    QCoro::Task<void> receiving = receiveFlow(page, found, std::nullopt, choice.qty);
    co_await std::move(receiving);
}

} // namespace area::field_pages
