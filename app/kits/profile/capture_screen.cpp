/*
 * Draws a guide outline over a dark preview and lets the user choose one picture, whose path goes
 * back to the caller. `open` pushes the page and awaits its result; the buttons call `pick`, which
 * awaits the picker held in the context, stores the path in `m_chosen` and calls `refresh`.
 * `m_chosen` decides what both buttons do and what the preview holds. Confirming pops the page
 * with the path, which `open` unpacks. The default picker at the end adapts a `KImagePicker` to
 * the call `pick` makes.
 */
#include "kits/profile/capture_screen.h"

#include "kits/profile/common_views.h"
#include "kits/profile/profile_palette.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar_profile_capture {

using velmar_profile::CaptureGuide;

/// The dark preview with the picture and the outline over it.
class Preview final : public QWidget {
public:
    Preview(CaptureGuide guide, QWidget *parent) : QWidget(parent), m_guide(guide)
    {
        setObjectName(QStringLiteral("kp-capture-preview"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // Takes `image` as a child, or null to leave the outline alone. `build` has to run first,
    // because `m_overlay` is raised here without a null test.
    void setImage(PrivateImage *image)
    {
        m_image = image;
        if (m_image) {
            m_image->setParent(this);
            m_image->setGeometry(rect());
            m_image->lower();
            // A child added to a parent that is already visible stays hidden until shown, and the
            // first show is also what makes a `PrivateImage` start loading.
            m_image->show();
        }
        m_overlay->raise();
    }
    void build()
    {
        m_overlay = new Overlay(m_guide, this);
        m_overlay->setGeometry(rect());
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Neither child sits in a layout, so their geometry follows the preview here. A resize can
        // come while there is no picture.
        if (m_image)
            m_image->setGeometry(rect());
        if (m_overlay)
            m_overlay->setGeometry(rect());
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        kFillBox(painter, rect(), velmar_profile::kPreview, 12);
    }

private:
    class Overlay final : public QWidget {
    public:
        Overlay(CaptureGuide guide, QWidget *parent) : QWidget(parent), m_guide(guide)
        {
            // The overlay covers the whole preview, so without this it would take the mouse events
            // meant for what lies below.
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            velmar_profile::paintGuide(painter, QRectF(rect()), m_guide, KTheme::kPrimary);
        }

    private:
        CaptureGuide m_guide;
    };

    CaptureGuide m_guide;
    // Turns null by itself once the picture that `CaptureScreen::refresh` scheduled for deletion
    // is gone.
    QPointer<PrivateImage> m_image;
    Overlay *m_overlay = nullptr;
};

// Takes its arguments by value, so they live in the coroutine frame across the wait. The picker
// can be destroyed before the call; that gives the same empty result as a pick without a picture.
QCoro::Task<std::optional<QString>> pickWith(QPointer<KImagePicker> picker, QWidget *host,
                                             bool camera, KImagePickOptions options)
{
    if (!picker)
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> picking =
        picker->pick(host, camera ? KImageSource::Camera : KImageSource::Library, options);
    std::optional<QString> path = co_await std::move(picking);
    co_return path;
}

} // namespace velmar_profile_capture

namespace velmar_profile {

// Coordinates start at (0, 0) whatever the position of the area; `paintGuide` moves them.
QList<GuidePart> guideParts(CaptureGuide guide, QSizeF size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal cx = w / 2;
    switch (guide) {
    case CaptureGuide::Face: {
        const qreal ew = 0.56 * w;
        // The height is capped so that the ellipse fits a low, wide area. For 300 x 400: width
        // 168, height min(221.76, 300) = 221.76, centred at y = 176, slightly above the middle.
        const qreal eh = std::min(1.32 * ew, 0.75 * h);
        return {{GuidePart::Kind::Ellipse, QRectF(cx - ew / 2, 0.44 * h - eh / 2, ew, eh)}};
    }
    case CaptureGuide::Body: {
        // All measures of the figure come from the height; the width only sets the centre line.
        // For a height of 400: H = 344, top = 28, c = 41.28, d = 89.44.
        const qreal H = 0.86 * h;
        const qreal top = (h - H) / 2;
        const qreal c = 0.12 * H;
        const qreal d = 0.26 * H;
        const qreal torsoTop = top + 1.05 * c;
        // The torso is 0.42 H high but the legs start 0.4 H below its top, so they overlap by 0.02
        // H and merge into one outline when united.
        const qreal legTop = torsoTop + 0.4 * H;
        const qreal leg = 0.36 * d;
        return {
            {GuidePart::Kind::Ellipse, QRectF(cx - 0.4 * c, top, 0.8 * c, c)},
            {GuidePart::Kind::RoundedRect, QRectF(cx - d / 2, torsoTop, d, 0.42 * H), 0.25 * d},
            {GuidePart::Kind::Rect, QRectF(cx - 0.42 * d, legTop, leg, 0.42 * H)},
            {GuidePart::Kind::Rect, QRectF(cx + 0.42 * d - leg, legTop, leg, 0.42 * H)},
        };
    }
    case CaptureGuide::Card:
        break;
    }
    // The card takes 90 % of the width unless that makes it higher than 80 % of the area; then the
    // height leads. 300 x 400 gives 270 x 170.2, while 800 x 300 would give a height of 454, so it
    // becomes 380.6 x 240.
    qreal cw = 0.9 * w;
    qreal ch = cw / 1.586;
    if (ch > 0.8 * h) {
        ch = 0.8 * h;
        cw = 1.586 * ch;
    }
    return {{GuidePart::Kind::RoundedRect, QRectF(cx - cw / 2, h / 2 - ch / 2, cw, ch), 14}};
}

void paintGuide(QPainter &painter, const QRectF &area, CaptureGuide guide, const QColor &color)
{
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    for (const GuidePart &part : guideParts(guide, area.size())) {
        const QRectF r = part.rect.translated(area.topLeft());
        QPainterPath piece;
        switch (part.kind) {
        case GuidePart::Kind::Ellipse:
            piece.addEllipse(r);
            break;
        case GuidePart::Kind::Rect:
            piece.addRect(r);
            break;
        case GuidePart::Kind::RoundedRect:
            piece.addRoundedRect(r, part.radius, part.radius);
            break;
        }
        // Uniting the pieces removes the edges inside overlaps, so torso and legs get one common
        // outline. The head does not touch the torso and stays a separate contour.
        shape = shape.united(piece);
    }
    QPainterPath outside;
    outside.addRect(area);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the area minus the shape is filled, which leaves the picture inside the guide unshaded.
    painter.fillPath(outside.subtracted(shape), kGuideShade);
    painter.setPen(QPen(color, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

CaptureScreen::CaptureScreen(ProfileCtx ctx, CaptureGuide guide, const QString &title,
                             const QString &hint, QWidget *parent)
    : QWidget(parent), m_ctx(std::move(ctx)), m_guide(guide)
{
    setObjectName(QStringLiteral("kp-capture"));
    const ProfileStrings s = m_ctx.s();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    KAppBar *bar = kPageBar(this, QStringLiteral("kp-capture"));
    bar->setTitle(title);
    column->addWidget(bar);

    auto *preview = new velmar_profile_capture::Preview(guide, this);
    // The overlay must exist before `refresh` runs at the end of this constructor, since that
    // calls `setImage`.
    preview->build();
    m_preview = preview;
    auto *previewBox = new QVBoxLayout;
    previewBox->setContentsMargins(16, 16, 16, 16);
    previewBox->addWidget(preview);
    // The stretch of 1 gives the preview all the height that the bar, hint and buttons leave.
    column->addLayout(previewBox, 1);

    auto *hintRow = new QHBoxLayout;
    hintRow->setContentsMargins(20, 0, 20, 0);
    hintRow->setSpacing(8);
    hintRow->addWidget(iconLabel(QStringLiteral("info"), KTheme::kPrimary, 20), 0, Qt::AlignTop);
    QLabel *hintLabel = kPlainLabel(hint, this, KTheme::Type::Body);
    hintLabel->setObjectName(QStringLiteral("kp-capture-hint"));
    hintRow->addWidget(hintLabel, 1);
    column->addLayout(hintRow);
    column->addSpacing(12);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 16);
    buttons->setSpacing(12);
    m_left = new QPushButton(this);
    m_left->setProperty("kind", QStringLiteral("outlined"));
    m_right = new QPushButton(this);
    for (QPushButton *button : {m_left, m_right}) {
        button->setMinimumSize(64, 44);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button, 1);
    }
    column->addLayout(buttons);
    // Both handlers read `m_chosen` at the time of the click, so one connection per button serves
    // both states. Retaking only drops the picture and returns to the first state; it does not
    // open the camera itself.
    connect(m_left, &QPushButton::clicked, this, [this] {
        if (m_chosen) {
            m_chosen.reset();
            refresh();
        } else {
            pick(false);
        }
    });
    connect(m_right, &QPushButton::clicked, this, [this] {
        if (m_chosen) {
            if (KNavigator *navigator = KNavigator::of(this))
                navigator->pop(QVariant(*m_chosen));
        } else {
            pick(true);
        }
    });
    refresh();
}

// Brings the picture, labels, icons and object names in line with `m_chosen`. Call it after every
// change of that field; it needs the preview and both buttons to exist.
void CaptureScreen::refresh()
{
    const ProfileStrings s = m_ctx.s();
    // The header knows the preview only as a `QWidget`; the cast holds because the constructor
    // stores nothing but a `Preview` there.
    auto *preview = static_cast<velmar_profile_capture::Preview *>(m_preview);
    if (m_image) {
        m_image->deleteLater();
        m_image = nullptr;
    }
    if (m_chosen) {
        m_image = PrivateImage::local(*m_chosen, PrivateImage::Fit::Contain);
        preview->setImage(m_image);
        m_left->setText(s.t(QStringLiteral("retake")));
        m_left->setIcon(KIcons::named(QStringLiteral("refresh"), KTheme::kPrimary));
        m_left->setObjectName(QStringLiteral("kp_retake"));
        m_right->setText(s.t(QStringLiteral("use_photo")));
        m_right->setIcon(KIcons::named(QStringLiteral("check"), KTheme::kOnPrimary));
        m_right->setObjectName(QStringLiteral("kp_use_photo"));
    } else {
        preview->setImage(nullptr);
        m_left->setText(s.t(QStringLiteral("from_gallery")));
        m_left->setIcon(KIcons::named(QStringLiteral("photo_library"), KTheme::kPrimary));
        m_left->setObjectName(QStringLiteral("kp_gallery"));
        m_right->setText(s.t(QStringLiteral("take_photo")));
        m_right->setIcon(KIcons::named(QStringLiteral("photo_camera"), KTheme::kOnPrimary));
        m_right->setObjectName(QStringLiteral("kp_camera"));
    }
}

// The click handlers drop the returned task and the coroutine runs on by itself, so the page can
// be deleted while the picker is open. `guard` is therefore tested after the wait, in the normal
// path and in the handler, before any member is used.
QCoro::Task<void> CaptureScreen::pick(bool camera)
{
    QPointer<CaptureScreen> guard(this);
    // The picker is a callable that may be empty; the tap then does nothing.
    if (!m_ctx.picker)
        co_return;
    try {
        QCoro::Task<std::optional<QString>> picking =
            m_ctx.picker(this, camera, m_guide == CaptureGuide::Face);
        const std::optional<QString> path = co_await std::move(picking);
        // No path means no picture was picked, and the page stays as it was.
        if (!guard || !path)
            co_return;
        m_chosen = *path;
        refresh();
    } catch (...) {
        if (!guard)
            co_return;
        showInfo(this, profileErrorText(std::current_exception(), m_ctx.s()));
    }
}

// Gives none in three cases: no context, no navigator for it, or a page that ended without a
// string result. The strings come by value because a coroutine's reference parameters could dangle
// after a suspension.
QCoro::Task<std::optional<QString>> CaptureScreen::open(QWidget *context, ProfileCtx ctx,
                                                        CaptureGuide guide, QString title,
                                                        QString hint)
{
    KNavigator *navigator = context ? KNavigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto *page = new CaptureScreen(std::move(ctx), guide, title, hint);
    QCoro::Task<QVariant> pushed = navigator->push(page);
    const QVariant result = co_await std::move(pushed);
    // Only the confirm button pops a string; another result type, such as an invalid variant,
    // counts as no choice.
    if (result.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return std::optional<QString>(result.toString());
}

} // namespace velmar_profile

ProfilePicker velmarProfileDefaultPicker(QPointer<KImagePicker> picker)
{
    // The lambda is no coroutine itself: it hands `picker` and `options` to `pickWith`, which
    // keeps its own copies, so the wait does not depend on the lambda staying alive.
    return [picker](QWidget *host, bool camera,
                    bool frontCamera) -> QCoro::Task<std::optional<QString>> {
        KImagePickOptions options;
        options.maxWidth = 2400;
        options.maxHeight = 2400;
        options.quality = 88;
        options.frontCamera = frontCamera;
        return velmar_profile_capture::pickWith(picker, host, camera, options);
    };
}
