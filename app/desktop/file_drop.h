#pragma once

#include "core/picked_file.h"
#include "core/single_instance.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <vector>

/// Where files dropped on the window go. Screens that take dropped files register while they
/// are shown (`add`) and leave when they go (`remove`, also done when they are deleted); a drop
/// goes to the most recently registered one that is visible and on top (not under another
/// page, not in a background tab). With none, the files start a new report: the
/// "ReportComposeScreen" opens with them as its "initialFiles". Owned by the composition root
/// (`KServices`, `instance()`); UI thread.
class KFileDrop final : public KSingleInstance<KFileDrop> {
public:
    using Handler = std::function<void(const QList<RPickedFile> &files)>;

    KFileDrop() = default;

    /// Registers `screen` (moving it to the most recent place when it already is).
    void add(QWidget *screen, Handler handler);
    void remove(const QWidget *screen);
    /// The handler that takes a drop now, or an empty function.
    [[nodiscard]] Handler visibleTarget() const;
    /// Hands `files` to the visible target (true), or opens a new report with them (false).
    /// An empty list does nothing (false).
    bool deliver(const QList<RPickedFile> &files);

    /// The local files among dropped URLs: a folder gives the files directly inside it.
    [[nodiscard]] static QList<RPickedFile> filesOf(const QList<QUrl> &urls);

private:
    struct Target {
        QPointer<QWidget> screen;
        const QWidget *key = nullptr;
        Handler handler;
    };
    std::vector<Target> m_targets;
};

/// Makes `host` take files dragged onto it: while they are over it a hint ("Drop to attach")
/// lies over the host, letting clicks through; dropped files go to `KFileDrop`, and a short
/// message says whether a screen took them or a new report opened. The area is the hint
/// widget, a child of `host`. UI thread.
class KFileDropArea final : public QWidget {
    Q_OBJECT
public:
    explicit KFileDropArea(QWidget *host);

    [[nodiscard]] bool dragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setDragging(bool on);
    QWidget *m_host;
    bool m_dragging = false;
};
