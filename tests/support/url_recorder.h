#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

/// Takes the links the program hands to the system (`QDesktopServices::openUrl`) for the
/// schemes given, in order, instead of the desktop's handlers; the headless platform opens
/// none itself. Removes itself when destroyed. UI thread.
class KUrlRecorder final : public QObject {
    Q_OBJECT
public:
    explicit KUrlRecorder(const QStringList &schemes = {QStringLiteral("https")},
                          QObject *parent = nullptr);
    ~KUrlRecorder() override;

    QList<QUrl> urls;

public Q_SLOTS:
    void handle(const QUrl &url) { urls.append(url); }

private:
    QStringList m_schemes;
};
