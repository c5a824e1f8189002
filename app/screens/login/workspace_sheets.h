#pragma once

#include "core/workspace.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class KLoading;

/// The company-code sheet of the sign-in page: the code field ("ws_code"), the continue button
/// ("ws_continue") and, outside the core workspace, "I work at VELMAR". Continue or Enter looks
/// the code up on the core host; a match closes the sheet's overlay with the workspace (see
/// `resultOf`). Shown inside a `KOverlayHost` sheet, which owns it. UI thread; the lookup is
/// guarded against the sheet closing while it runs.
class KWorkspaceSheet final : public QWidget {
    Q_OBJECT
public:
    explicit KWorkspaceSheet(QWidget *parent = nullptr);

    /// The workspace an overlay result of this sheet (or of the choice sheet) stands for.
    [[nodiscard]] static std::optional<KWorkspace> resultOf(const std::optional<QVariant> &result);
    /// The overlay result that stands for a workspace.
    [[nodiscard]] static QVariant resultFor(const KWorkspace &workspace);

private:
    QCoro::Task<void> find();
    void setBusy(bool busy);
    void setError(const QString &text);

    QLineEdit *m_code;
    QLabel *m_error;
    QPushButton *m_continue;
    KLoading *m_spinner;
    QPushButton *m_velmar = nullptr;
    bool m_busy = false;
};

/// The choice between the companies in which an account exists: one entry per candidate, in
/// the server's order, with the name above the key. A tap closes the overlay with that
/// workspace. Owned by its overlay. UI thread.
class KChooseWorkspaceSheet final : public QWidget {
    Q_OBJECT
public:
    explicit KChooseWorkspaceSheet(const QList<KWorkspace> &workspaces, QWidget *parent = nullptr);
};
