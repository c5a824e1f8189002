#pragma once

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

struct KScreenFrame;
class QVBoxLayout;
class QWidget;

namespace area::finance {

/// Where a usage dashboard shows the failure of its last load (its load cycle shows none
/// itself): before the first report the whole body is the loading view or the error pane
/// ("<name>-failure"); with a report on screen the pane ("<name>-error") stands in a holder of
/// the content, above the kept figures. A pane is made again only for a new failure. Owned by
/// its screen; UI thread.
class DashboardFailures final {
public:
    DashboardFailures() = default;
    DashboardFailures(const KScreenFrame *frame, QString name, std::function<void()> retry);

    /// Without a report: the error pane for `failure` unless a load runs, else the loading
    /// view.
    void showWithoutContent(std::exception_ptr failure, bool loading);
    /// With a report: the body pane goes, and `holder` (the content's place for it) shows the
    /// pane for `failure`, or none when it is null.
    void showWithContent(QVBoxLayout *holder, std::exception_ptr failure);
    /// The content was rebuilt: its holder's pane went with it.
    void contentRebuilt() { m_inline = nullptr; }

private:
    const KScreenFrame *m_frame = nullptr;
    QString m_name;
    std::function<void()> m_retry;
    QPointer<QWidget> m_bodyPane;
    QPointer<QWidget> m_inline;
    std::exception_ptr m_shown;
};

} // namespace area::finance
