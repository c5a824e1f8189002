#pragma once

#include "kits/tv_frame/dxf_drawing.h"
#include "kits/tv_frame/dxf_view.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class VaduFrame;

/// The television kit's drawing preview for QA runs, until the order modal hosts it: a drawing
/// file of the workspace's uploads fetched, read in a worker and shown fitted in a panel of the
/// frame (pan and zoom with the mouse). Owned by its navigator; UI thread.
class VaduDrawingCheckPage final : public QWidget {
    Q_OBJECT
public:
    /// `upload` is the path of the drawing under the workspace's uploads ("/uploads/…").
    explicit VaduDrawingCheckPage(QString upload, QWidget *parent = nullptr);

    [[nodiscard]] VaduFrame *frame() const { return m_frame; }
    [[nodiscard]] VaduDxfView *view() const { return m_view; }
    [[nodiscard]] const std::shared_ptr<const VaduDxfDrawing> &drawing() const { return m_drawing; }

Q_SIGNALS:
    /// The drawing was read (or failed to load): the panel shows its final content.
    void settled();

private:
    QCoro::Task<> load(QString upload);
    void build(class QGraphicsWidget *root, const class VaduMetrics &metrics);

    VaduFrame *m_frame;
    QString m_upload;
    std::shared_ptr<const VaduDxfDrawing> m_drawing;
    QString m_notice;
    QPointer<VaduDxfView> m_view;
};
