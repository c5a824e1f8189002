/*
 * Builds the small widgets that request screens share, and maps the words of a request to an icon
 * and a colour. KRequestSurface paints the rounded ground on which statusPill and avatar place
 * their children. A status goes through statusLook first, so the pill's icon, text and tint come
 * from one colour. The factories keep no state between calls. ask is a coroutine that suspends
 * while its dialog is open, and the button pressed decides its result.
 */
#include "screens/requests/requests.h"

#include "l10n/s.h"
#include "screens/requests/requests_type.h"
#include "ui/image/image.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The letter scales with the face: size 40 gives a text size of 16.8. With a null parent, the
// receiver must take ownership.
QWidget *initialFace(const QString &initial, int size, QWidget *parent)
{
    auto *label =
        new KKitLabel(initial, size * 0.42, QFont::ExtraBold, KRequestPalette::kIndigo, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(size, size);
    return label;
}

} // namespace

KRequestSurface::KRequestSurface(Look look, QWidget *parent) : QWidget(parent), m_look(look) {}

void KRequestSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool bordered = m_look.line.isValid() && m_look.line.alpha() > 0 && m_look.lineWidth > 0;
    // A pen is centred on the path it strokes, so the shape moves in by half the line width, 1
    // pixel for a 2 pixel border. Otherwise the outer half would be clipped at the widget's edge.
    const qreal inset = bordered ? m_look.lineWidth / 2.0 : 0.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_look.fillTo.isValid()) {
        QLinearGradient gradient(r.topLeft(), r.topRight());
        gradient.setColorAt(0, m_look.fill);
        gradient.setColorAt(1, m_look.fillTo);
        p.setBrush(gradient);
    } else {
        p.setBrush(m_look.fill);
    }
    p.setPen(bordered ? QPen(m_look.line, m_look.lineWidth) : QPen(Qt::NoPen));
    // A negative radius becomes half the drawn height: 24 pixels high gives 12, so a wide surface
    // ends in semicircles and a square one is a circle.
    const qreal radius = m_look.radius < 0 ? r.height() / 2.0 : m_look.radius;
    p.drawRoundedRect(r, radius, radius);
}

namespace KRequestViews {

namespace {

// A request kind's icon and colour; another kind looks like an absence.
struct RequestKindRow {
    std::u16string_view icon;
    QColor color;
};
constexpr KPaletteRow<RequestKindRow> kRequestKinds[] = {
    {u"overtime", {u"more_time", KRequestPalette::kAmber}},
    {u"correction", {u"edit_note", KRequestPalette::kTeal}},
};

} // namespace

KindLook kindLook(const QString &kind)
{
    const RequestKindRow row =
        kPaletteOf(kRequestKinds, kind, {u"person_off", KRequestPalette::kRed});
    return {QString::fromUtf16(row.icon.data(), qsizetype(row.icon.size())), row.color};
}

// The button starts without a parent and is not checkable; a caller that wants the checked look
// must call setCheckable itself.
QPushButton *styledButton(const QString &text, const QString &icon, const QColor &fill,
                          const QColor &ink, const QColor &line, const QString &key)
{
    auto *button = new QPushButton(kPlainButtonText(text));
    button->setObjectName(key);
    if (!icon.isEmpty())
        button->setIcon(KIcons::named(icon, ink));
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    // Each arg call fills the lowest numbered places still open, so the order of the calls
    // matters: three colours go to %1 to %3, the radius to %4 and the rest to %5 to %7. Fill and
    // border keep their alpha through HexArgb. The checked rule comes last and so wins for a
    // button that is both checked and disabled.
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:%4px;"
                       "padding:6px 12px;font-weight:600;}"
                       "QPushButton:disabled{background:%5;color:%6;border-color:%5;}"
                       "QPushButton:checked{background:%7;color:" KCSS_SURFACE ";border-color:%7;}")
            .arg(fill.name(QColor::HexArgb), ink.name(), line.name(QColor::HexArgb))
            .arg(KTheme::kRadiusControl)
            .arg(KTheme::kLine.name(), KTheme::kMuted.name(), KRequestPalette::kViolet.name()));
    return button;
}

void shareRow(QWidget *widget)
{
    // Ignored makes the layout disregard the size hint, so a long label claims no more width than
    // its neighbours. The vertical policy is passed back unchanged.
    widget->setSizePolicy(QSizePolicy::Ignored, widget->sizePolicy().verticalPolicy());
}

QString initialOf(const QString &name)
{
    const QString text = name.trimmed();
    if (text.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // A grapheme boundary keeps surrogate pairs and combining marks whole: an e followed by a
    // combining accent is two code units, and both are returned. One unit is the fallback if no
    // boundary is found.
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

// The match is exact, so another letter case, such as "Approved", falls through to the waiting
// look.
KindLook statusLook(const QString &status)
{
    // A request is approved or rejected, else it still waits for a decision; the colours are
    // the request steps' tones.
    if (status == u"approved")
        return {QStringLiteral("check_circle"), KRequestPalette::kStepTones.success.fg};
    if (status == u"rejected")
        return {QStringLiteral("cancel"), KRequestPalette::kStepTones.danger.fg};
    return {QStringLiteral("hourglass_empty"), KRequestPalette::kStepTones.warning.fg};
}

QWidget *statusPill(const QString &status, const QString &label, QWidget *parent)
{
    const KindLook look = statusLook(status);
    const QColor color = look.color;
    const QString icon = look.icon;
    QColor fill = color;
    fill.setAlphaF(0.12);
    auto *pill = new KRequestSurface({fill, {}, {}, 0, -1}, parent);
    pill->setObjectName(QStringLiteral("request-status-pill"));
    pill->setProperty("tone", color.name());
    pill->setProperty("iconName", icon);
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(8, 3, 10, 3);
    row->setSpacing(KTheme::kSpaceXs);
    row->addWidget(new KIconView(KIcons::named(icon, color), 12, color));
    auto *text = new KKitLabel(label, requests_type::kStatusPillTextBoldPx, QFont::Bold, color);
    row->addWidget(text);
    // Fixed in both directions keeps the pill at its size hint, so a row with spare room does not
    // stretch it.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

QWidget *avatar(const QString &photo, const QString &initial, int size, QWidget *parent)
{
    if (photo.trimmed().isEmpty()) {
        auto *ground = new KRequestSurface({KRequestPalette::kIndigoSoft, {}, {}, 0, -1}, parent);
        ground->setFixedSize(size, size);
        ground->setObjectName(QStringLiteral("request-avatar"));
        initialFace(initial, size, ground);
        return ground;
    }
    auto *ground = new KRequestSurface({KRequestPalette::kPhotoGround, {}, {}, 0, -1}, parent);
    ground->setFixedSize(size, size);
    ground->setObjectName(QStringLiteral("request-avatar"));
    KImage::Options options;
    options.url = photo;
    options.width = size;
    options.height = size;
    options.fit = KImage::Fit::Cover;
    options.radius = size / 2.0;
    options.resize = true;
    options.background = KRequestPalette::kPhotoGround;
    // Placeholder and fallback get a label each, since a widget can have only one parent.
    options.placeholder = initialFace(initial, size, nullptr);
    options.fallback = initialFace(initial, size, nullptr);
    auto *image = new KImage(std::move(options), ground);
    image->setObjectName(QStringLiteral("request-avatar-photo"));
    image->setGeometry(0, 0, size, size);
    return ground;
}

QVBoxLayout *column(QWidget *host, int spacing)
{
    // Constructing the layout with host installs it there, so host must not have a layout yet.
    auto *out = new QVBoxLayout(host);
    out->setContentsMargins(0, 0, 0, 0);
    out->setSpacing(spacing);
    return out;
}

// The texts are taken by value because the coroutine can outlive the caller's temporaries while it
// is suspended.
QCoro::Task<bool> ask(QWidget *anyInWindow, QString title, QString note, QString confirm)
{
    QPointer<QWidget> context(anyInWindow);
    if (!context)
        co_return false;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("request-ask-box"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);
    KKitLabel *heading =
        kKitText(title, requests_type::kAskHeadingBoldPx, QFont::Bold, KRequestPalette::kInk);
    heading->setObjectName(QStringLiteral("request-ask-title"));
    column->addWidget(heading);
    if (!note.isEmpty()) {
        KKitLabel *text =
            kKitText(note, requests_type::kAskTextNormalPx, QFont::Normal, KRequestPalette::kSlate);
        text->setObjectName(QStringLiteral("request-ask-note"));
        column->addWidget(text);
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(KTheme::kSpaceS);
    buttons->addStretch(1);
    QPushButton *cancel = styledButton(S::t(QStringLiteral("common_cancel")), QString(),
                                       KTheme::kSurface, KRequestPalette::kSlate, KTheme::kOutline,
                                       QStringLiteral("request-ask-cancel"));
    QPushButton *ok = styledButton(confirm, QString(), KRequestPalette::kRed, Qt::white,
                                   KRequestPalette::kRed, QStringLiteral("request-ask-ok"));
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // Passing box as the connection's context drops the handler when box is destroyed, so it
    // cannot run with a dangling pointer.
    QObject::connect(cancel, &QPushButton::clicked, box,
                     [box] { KOverlayHost::close(box, false); });
    QObject::connect(ok, &QPushButton::clicked, box, [box] { KOverlayHost::close(box, true); });
    KOverlayOptions options;
    options.objectName = QStringLiteral("request-ask");
    const std::optional<QVariant> answer =
        co_await KOverlayHost::of(context)->showDialog(box, options);
    // Only a stored bool of true counts as yes. An empty answer, or a variant of another type that
    // would convert to true, such as the number 1, gives false.
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

} // namespace KRequestViews
