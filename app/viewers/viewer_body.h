#pragma once

#include "ui/runtime/load_cycle.h"
#include "viewers/viewer_item.h"
#include "viewers/viewer_strings.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KZoomBox;

/// What the viewer page lends its body.
struct KViewerBodyActions {
    /// A local file with the item's bytes (the page's private copy).
    std::function<QCoro::Task<QString>(KViewerItem)> localCopy;
    std::function<void()> download;
    std::function<void()> openOther;
    std::function<void()> toggleFull;
};

/// Shows one viewer item: asks for its plan and, where the plan offers one, a preview from the
/// conversion service, then picks the view by the preview's format or the file's kind
/// (pictures, server pages, local PDFs, text, media, archives, CAD previews) or the
/// unsupported-file pane, within the size limits under which files are shown at all. A retry
/// forgets what the item loaded and starts again. Owned by the viewer page; UI thread.
class KViewerBody final : public QWidget {
    Q_OBJECT
public:
    /// Files above this many bytes are not loaded into a view.
    static constexpr qint64 kMaxBytes = 157286400;
    /// Drawing text above this many bytes is not parsed.
    static constexpr qint64 kMaxDxfBytes = 26214400;

    KViewerBody(KViewerItem item, ViewerStrings texts, KViewerBodyActions actions,
                QWidget *parent = nullptr);
    ~KViewerBody() override;

    /// True once something other than a progress ring shows.
    [[nodiscard]] bool settled() const { return m_settled; }
    /// True when the unsupported-file pane shows.
    [[nodiscard]] bool failed() const { return m_failed; }
    /// The picture shown in the main zoom box (null when none).
    [[nodiscard]] QImage picture() const;
    /// The view shown now.
    [[nodiscard]] QWidget *view() const { return m_view; }
    /// Starts again from the plan, forgetting the item's cached bytes and plan.
    void retry();

Q_SIGNALS:
    void settledChanged();

private:
    struct Plan;
    QCoro::Task<void> load(KLoadTicket ticket);
    void showResult(const KViewerPlan &plan, const std::optional<KHubPreview> &preview);
    QWidget *forKind(KFileKind kind, const KViewerPlan &plan,
                     const std::optional<KHubPreview> &hub);
    /// The view `builder` makes of the item's bytes, fetched only when the size known first
    /// is within `limit` and cut at it (past it: the too-large pane).
    QWidget *withBytes(const KViewerPlan &plan, std::function<QWidget *(QByteArray)> builder,
                       const std::optional<KHubPreview> &hub = std::nullopt,
                       qint64 limit = kMaxBytes);
    /// The size the plan or the item knows before fetching (0: none).
    [[nodiscard]] qint64 knownSize(const KViewerPlan &plan) const;
    QWidget *fallback(const QString &message, const KViewerPlan &plan, bool retry = false);
    QWidget *networkImage(const KViewerPlan &plan, const QString &url,
                          std::function<QWidget *()> onFailure, bool ring = true);
    QWidget *imageView(QImage image);
    template <typename View>
    void settleWhenShown(View *view, bool ready, void (View::*shown)());
    QWidget *withHint(const QString &text, QWidget *view);
    QWidget *withInfo(QWidget *view);
    void setView(QWidget *view);
    void settle(bool failed);

    KViewerItem m_item;
    ViewerStrings m_texts;
    KViewerBodyActions m_actions;
    /// The body's loads (every retry is a newer one; the body shows them itself).
    KLoadCycle *m_cycle = nullptr;
    bool m_settled = false;
    bool m_failed = false;
    QPointer<QWidget> m_view;
    QPointer<KZoomBox> m_zoom;
};
