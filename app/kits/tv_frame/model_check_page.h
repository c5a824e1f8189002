#pragma once

#include "kits/tv_frame/model_view.h"

#include <QPointer>
#include <QWidget>

class VaduFrame;

/// The television kit's 3D model preview for QA runs, until the order modal hosts it: a model
/// file of the workspace's uploads shown in the kit's model view across the frame (turn, zoom
/// and preset views). Owned by its navigator; UI thread.
class VaduModelCheckPage final : public QWidget {
    Q_OBJECT
public:
    /// `upload` is the path of the model under the workspace's uploads ("/uploads/…").
    explicit VaduModelCheckPage(QString upload, QWidget *parent = nullptr);

    [[nodiscard]] VaduFrame *frame() const { return m_frame; }
    [[nodiscard]] Vadu3dView *view() const { return m_view; }
    /// How many interactions the view has reported.
    [[nodiscard]] int interactions() const { return m_interactions; }

Q_SIGNALS:
    /// The model view finished loading (drawn or showing its notice).
    void settled();

private:
    void build(class QGraphicsWidget *root, const class VaduMetrics &metrics);

    VaduFrame *m_frame;
    QString m_upload;
    QPointer<Vadu3dView> m_view;
    int m_interactions = 0;
};
