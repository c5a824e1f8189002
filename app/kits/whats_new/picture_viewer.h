#pragma once

#include "kits/whats_new/whats_new.h"

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

/// The full-window picture viewer: the note's picture over a dark scrim, zoomable up to four
/// times and pannable, with a close button; a click without a drag closes it too. Opens as an
/// in-window overlay of `context`'s window and completes when it closes. Never throws.
QCoro::Task<void> whatsNewOpenImage(QWidget *context, QString url, WhatsNewType type,
                                    QString closeLabel, QString offlineLabel);

/// The viewer's content (public for tests): a `KZoomImageView` of the picture and a close
/// button. Closes its overlay when tapped or closed.
class WhatsNewPictureViewer final : public QWidget {
    Q_OBJECT
public:
    WhatsNewPictureViewer(const QString &url, WhatsNewType type, const QString &closeLabel,
                          const QString &offlineLabel, QWidget *parent = nullptr);

Q_SIGNALS:
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_zoom = nullptr;
    QWidget *m_close = nullptr;
};
