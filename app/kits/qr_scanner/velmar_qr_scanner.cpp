#include "kits/qr_scanner/qr_scanner.h"

namespace {

QCoro::Task<std::optional<VelmarQrAction>> standIn(QWidget *, QString,
                                                   QList<VelmarQrScanner::Recognizer>)
{
    co_return std::nullopt;
}

VelmarQrScanner::Opener &current()
{
    static VelmarQrScanner::Opener opener = standIn;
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
    current() = opener ? std::move(opener) : Opener(standIn);
}
