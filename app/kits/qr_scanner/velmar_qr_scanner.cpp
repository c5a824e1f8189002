/*
 * Opens the scanner through one replaceable function kept for the whole process. `open` hands its
 * arguments to whichever opener is current and awaits the action; the default opener shows the
 * page in a full-window overlay. `setOpener` changes which function later calls reach.
 */
#include "kits/qr_scanner/qr_scanner.h"

#include "kits/qr_scanner/qr_scanner_page.h"
#include "ui/runtime/overlay_host.h"

namespace {

/// The scanner page over the whole window; its result once it has closed (Esc and the close
/// button: nothing).
QCoro::Task<std::optional<VelmarQrAction>>
pageOpener(QWidget *context, QString lang, QList<VelmarQrScanner::Recognizer> recognizers)
{
    auto *page = new VelmarQrScannerPage(std::move(lang), VelmarQrRouter(std::move(recognizers)));
    // Taken before the overlay is shown: the holder is shared, so the action can be read after the
    // await without touching the page again.
    const std::shared_ptr<std::optional<VelmarQrAction>> result = page->resultHolder();
    KOverlayOptions options;
    options.fullWindow = true;
    options.objectName = QStringLiteral("qr-scanner-surface");
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(context)->showFullWindow(page, options);
    co_await std::move(shown);
    co_return *result;
}

VelmarQrScanner::Opener &current()
{
    static VelmarQrScanner::Opener opener = pageOpener;
    return opener;
}

} // namespace
QCoro::Task<std::optional<VelmarQrAction>> VelmarQrScanner::open(QWidget *context, QString lang,
                                                                 QList<Recognizer> recognizers)
{
    QCoro::Task<std::optional<VelmarQrAction>> scanning =
        current()(context, std::move(lang), std::move(recognizers));
    std::optional<VelmarQrAction> action = co_await std::move(scanning);
    co_return action;
}

void VelmarQrScanner::setOpener(Opener opener)
{
    // Calling an empty std::function throws, so an empty opener is swapped for the page opener.
    current() = opener ? std::move(opener) : Opener(pageOpener);
}
