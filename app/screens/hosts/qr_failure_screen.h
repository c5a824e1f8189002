#pragma once

#include <QWidget>

#include <functional>

class KKitLabel;

/// The page of a QR code that could not be opened: the bar "QR code", a QR icon, the server's
/// refusal or the standard sentence, and "Try again", which pops this page and then runs the
/// retry (the QR router identifies the code again). Owned by its navigator; UI thread.
class QrFailureScreen final : public QWidget {
    Q_OBJECT
public:
    /// An empty or blank `message` shows the standard sentence.
    QrFailureScreen(QString message, std::function<void()> retry, QWidget *parent = nullptr);

    [[nodiscard]] QString message() const;

private:
    void retry();

    std::function<void()> m_retry;
    KKitLabel *m_message = nullptr;
};
