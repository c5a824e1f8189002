#pragma once

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

/// Wraps the window's content (pages, navigator and in-window overlays) so that a problem
/// report can carry a picture of it. Only one wrapper exists at a time: the newest one is the
/// one `capture` renders. Owned by the window it sits in; UI thread.
class VelmarReportCapture final : public QWidget {
    Q_OBJECT
public:
    /// Takes `child` into a layout that fills the wrapper.
    explicit VelmarReportCapture(QWidget *child, QWidget *parent = nullptr);
    ~VelmarReportCapture() override;

    [[nodiscard]] QWidget *child() const { return m_child; }
    /// The wrapper in place, or nullptr.
    [[nodiscard]] static VelmarReportCapture *current();

    /// PNG bytes of the wrapped content, its longer side `maxSide` pixels (at most 1.5 times the
    /// logical size), or none when there is no wrapper or anything fails. Rendering runs on the
    /// UI thread; encoding runs on a worker. Never throws.
    static QCoro::Task<std::optional<QByteArray>> capture(double maxSide = 1280);

private:
    QPointer<QWidget> m_child;
};
