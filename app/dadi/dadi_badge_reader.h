#pragma once

#include "dadi/model/dadi_texts.h"

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class HidScanTarget;
class QLineEdit;
class KLoading;
class QPushButton;
class QToolButton;

/// The panel a form embeds to identify a person by badge: it waits for a 2D-reader scan (its
/// scan target, priority 50, so an open scan page takes scans first), offers the camera page
/// and takes a typed badge code. Each code goes, trimmed, to the read handler; while the
/// handler runs the panel is busy (a progress bar, no scans taken). A failing handler ends the
/// busy state and its failure reaches whoever handed the code in. Owned by its parent; UI
/// thread.
class DadiBadgeReader final : public QWidget {
    Q_OBJECT
public:
    using ReadHandler = std::function<QCoro::Task<void>(QString code)>;

    /// `targetName`: the scan target's id ("purchase-requester"); `hint` empty: the default
    /// hint.
    DadiBadgeReader(DadiS texts, QString targetName, ReadHandler onRead, QString hint = {},
                    QWidget *parent = nullptr);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] HidScanTarget *target() const { return m_target; }
    [[nodiscard]] QPushButton *cameraButton() const { return m_camera; }
    [[nodiscard]] QToolButton *unableButton() const { return m_unable; }
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] KLoading *progress() const { return m_progress; }

    /// Hands a code to the read handler unless busy or blank; a handler failure is rethrown.
    QCoro::Task<void> read(QString text);
    /// Opens the scan page in camera mode and reads what it returns.
    QCoro::Task<void> useCamera();

private:
    void setBusy(bool busy);

    DadiS m_texts;
    ReadHandler m_onRead;
    HidScanTarget *m_target = nullptr;
    KLoading *m_progress = nullptr;
    QPushButton *m_camera = nullptr;
    QToolButton *m_unable = nullptr;
    QWidget *m_manual = nullptr;
    QLineEdit *m_field = nullptr;
    bool m_busy = false;
};
