#pragma once

#include "core/single_instance.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

/// Turns scanned QR codes into native screens: the product's own printed links (tickets, case
/// sheets, stock materials, deliveries) and bare codes, which the server identifies. A link
/// scanned while nobody is signed in waits (only the newest) until the shell calls `flush`
/// after sign-in.
///
/// Owned by the composition root (`KServices`); UI thread. The operations never throw: failures end
/// on the QR failure page, and an expired session keeps the link for the next `flush`.
class KQrLinks final : public QObject, public KSingleInstance<KQrLinks> {
    Q_OBJECT
public:
    KQrLinks() = default;

    /// Whether a link is one of the product's printed QR links.
    [[nodiscard]] static bool isQrLink(const QUrl &link);
    /// Opens a scanned text: QR links natively, other texts through the server's
    /// identification while signed in (dropped otherwise).
    QCoro::Task<void> openScanned(QString text);
    /// Opens a QR link now when signed in, else keeps it for `flush`.
    QCoro::Task<void> handle(QUrl link);
    /// Opens the kept link, if any, and forgets it.
    QCoro::Task<void> flush();

    [[nodiscard]] const std::optional<QUrl> &pending() const { return m_pending; }

private:
    QCoro::Task<void> openCode(QString code, std::optional<QUrl> link);
    void failure(const QString &code, const std::optional<QUrl> &link, const QString &message);
    void snack(const QString &text);

    std::optional<QUrl> m_pending;
};
