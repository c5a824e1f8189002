#pragma once

#include "kits/qr_scanner/velmar_qr_action.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;

/// The QR scanner kit's entry: opens the full-screen scanner page and completes with the
/// accepted action, or nothing when the user closes it. The caller's recognizers are tried
/// before the kit's own rules. The scanner page itself is not on this desktop yet: the opener
/// that stands in yields no action; tests and, later, the page install their own opener.
/// Process-wide; UI thread.
class VelmarQrScanner final {
public:
    /// A caller's rule: the trimmed scanned text and that text parsed as a URL (absent when
    /// it is none) → an action, or nothing to let the next rule decide.
    using Recognizer =
        std::function<std::optional<VelmarQrAction>(const QString &text,
                                                    const std::optional<QUrl> &link)>;
    using Opener = std::function<QCoro::Task<std::optional<VelmarQrAction>>(
        QWidget *context, QString lang, QList<Recognizer> recognizers)>;

    VelmarQrScanner() = delete;

    static QCoro::Task<std::optional<VelmarQrAction>> open(QWidget *context, QString lang,
                                                           QList<Recognizer> recognizers = {});
    /// Installs the scanner page's opener; an empty function puts the stand-in back.
    static void setOpener(Opener opener);
};
