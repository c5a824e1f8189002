#pragma once

#include "kits/qr_scanner/qr_scanner.h"

#include <QPushButton>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

/// The outlined "Scan QR code" button of lists and records. It opens the QR scanner kit in the
/// session language with the product's own rule first; the product's codes go to the QR-link
/// handler, https links of the maker's other products leave the program through the system
/// (a failed launch shows the shared error text), and every other result is ignored.
/// objectName "qr-scan". UI thread; a result that arrives after the button is gone is dropped.
class KQrScanButton final : public QPushButton {
    Q_OBJECT
public:
    /// Hands a link to the system; false when nothing took it.
    using Launcher = std::function<bool(const QUrl &link)>;

    explicit KQrScanButton(QWidget *parent = nullptr);

    /// The product's own codes: a printed QR link, or exactly 32 or 40 hexadecimal digits.
    [[nodiscard]] static std::optional<VelmarQrAction>
    recognizeBrisel(const QString &text, const std::optional<QUrl> &link);
    /// Whether an action leaves the program: a link whose kind is none of web link, text and
    /// other, with the scheme "https", no user information and a host other than the core host.
    [[nodiscard]] static bool opensOutside(const VelmarQrAction &action);

    /// Replaces how links leave the program (tests); an empty function restores the system's.
    static void setLauncher(Launcher launcher);

    /// The press: scan, then act on the result.
    QCoro::Task<void> scan();
};
