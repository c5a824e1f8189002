#pragma once

#include "kits/profile/profile.h"

#include <QPainterPath>
#include <QWidget>

class QPushButton;
class PrivateImage;

namespace velmar_profile {

enum class CaptureGuide { Face, Body, Card };

/// One shape of a guide outline.
struct GuidePart {
    enum class Kind { Ellipse, Rect, RoundedRect };
    Kind kind;
    QRectF rect;
    qreal radius = 0;
};

/// The outline of `guide` over an area of `size`: a face ellipse, a standing figure (head,
/// torso, two legs) or a document card.
[[nodiscard]] QList<GuidePart> guideParts(CaptureGuide guide, QSizeF size);
/// Paints the guide over `area`: everything outside the shape shaded, the shape outlined in
/// `color` (3 pixels).
void paintGuide(QPainter &painter, const QRectF &area, CaptureGuide guide, const QColor &color);

/// Takes one picture with the camera or from the gallery over a guide outline, and returns its
/// path. A page of the navigator it is pushed on; UI thread.
class CaptureScreen final : public QWidget {
    Q_OBJECT
public:
    CaptureScreen(ProfileCtx ctx, CaptureGuide guide, const QString &title, const QString &hint,
                  QWidget *parent = nullptr);

    /// Pushes a capture page on the navigator of `context`; the chosen picture's path, or none
    /// when the page was left without one.
    static QCoro::Task<std::optional<QString>>
    open(QWidget *context, ProfileCtx ctx, CaptureGuide guide, QString title, QString hint);

    [[nodiscard]] const std::optional<QString> &chosen() const { return m_chosen; }

private:
    QCoro::Task<void> pick(bool camera);
    void refresh();

    ProfileCtx m_ctx;
    CaptureGuide m_guide;
    std::optional<QString> m_chosen;
    QWidget *m_preview = nullptr;
    PrivateImage *m_image = nullptr;
    QPushButton *m_left = nullptr;
    QPushButton *m_right = nullptr;
};

} // namespace velmar_profile
