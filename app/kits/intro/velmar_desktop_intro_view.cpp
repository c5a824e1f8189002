/*
 * Draws the start-up splash, whose icon turns from grey to full colour as progress is reported,
 * and the error view with its retry button. A report reaches the icon through the progress
 * object's `changed` signal, which starts a short animation; each animation step recolours the
 * scaled picture with a colour matrix and repaints it. The splash places its children by hand on
 * every resize, so fonts and label sizes have to be set before positions are worked out. The error
 * view uses an ordinary box layout and just passes the retry click on as a signal.
 */
#include "kits/intro/velmar_desktop_intro_view.h"

#include "kits/intro/velmar_light_field.h"
#include "ui/theme/theme.h"

#include <QAccessibleWidget>
#include <QEasingCurve>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Weights of red, green and blue in a pixel's grey value. They add up to 1, so white stays 255 and
// black stays 0 when colour is taken out.
constexpr double kLuminance[3] = {0.2126, 0.7152, 0.0722};

/// A picture asset read in the format its name gives, without guessing: a reader that may guess
/// asks every image plug-in first, which opens all of them and the libraries behind them while
/// the splash's first frame waits.
QImage readAsset(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    // Gives a null image when the file is missing or cannot be decoded; the widgets below then
    // paint nothing instead of failing.
    return reader.read();
}

QLabel *makeLabel(const QString &key, const QString &text, const VelmarTextStyle &style,
                  QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(key);
    // Keeps a name or translated text that contains markup characters from being rendered as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(style.font);
    label->setAlignment(Qt::AlignCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color);
    label->setPalette(pal);
    // The splash puts its labels in no layout and computes positions from their current size, so
    // the label must already have its natural size here.
    label->adjustSize();
    return label;
}

/// The icon's accessible value is the reported progress in percent.
class ProgressIconAccessible final : public QAccessibleWidget {
public:
    explicit ProgressIconAccessible(VelmarProgressIcon *icon)
        : QAccessibleWidget(icon, QAccessible::ProgressBar)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        // Read at the moment of the query from the progress itself, so assistive tools get the
        // reported value and not the shade the animation has reached.
        if (t == QAccessible::Value)
            return static_cast<VelmarProgressIcon *>(widget())->valueText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *introAccessible(const QString &, QObject *object)
{
    if (auto *icon = qobject_cast<VelmarProgressIcon *>(object))
        return new ProgressIconAccessible(icon);
    // Null leaves every other object to Qt's remaining accessibility factories.
    return nullptr;
}

/// The retry button: accent text in an accent outline, radius 8, padding 20 × 10.
class RetryButton final : public QAbstractButton {
public:
    RetryButton(const VelmarIntroStyle &style, const QString &text, QWidget *parent)
        : QAbstractButton(parent), m_style(style)
    {
        setObjectName(QStringLiteral("velmar-intro-retry"));
        setText(text);
        setFont(style.text(14, style.accent, 0, 600).font);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // Adds the padding on both sides: 2 × 20 across and 2 × 10 down.
        return {fm.horizontalAdvance(text()) + 40, fm.height() + 20};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_style.accent;
        // Pressed wins over focus and hover; with none of them the fill is fully transparent and
        // only the outline shows.
        fill.setAlphaF(isDown() ? 0.16f : (hasFocus() || underMouse() ? 0.08f : 0.0f));
        p.setPen(QPen(m_style.accent, 1));
        p.setBrush(fill);
        // The half-pixel inset puts the 1 px pen in the middle of a pixel row, so the outline is
        // sharp and no side of it is cut off by the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.setFont(font());
        p.setPen(m_style.accent);
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    VelmarIntroStyle m_style;
};

} // namespace

// Rows are the resulting red, green, blue and alpha; columns are the four inputs and a constant.
// The exact comparison works because `velmarColourise` writes exact ones and zeros at full colour.
bool VelmarColourMatrix::isIdentity() const
{
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            if (m[row * 5 + col] != (row == col ? 1.0 : 0.0))
                return false;
        }
    }
    return true;
}

QImage VelmarColourMatrix::apply(const QImage &image) const
{
    if (isIdentity())
        return image;
    // Colour here is not premultiplied by alpha, so half-transparent edges get the same treatment
    // as solid pixels. A null image stays null and the loops do not run.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            const double in[4] = {double(qRed(c)), double(qGreen(c)), double(qBlue(c)),
                                  double(qAlpha(c))};
            int res[4];
            for (int row = 0; row < 4; ++row) {
                const double *r = &m[row * 5];
                // The fifth column is a fraction of full intensity, hence the factor 255.
                const double v =
                    r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4] * 255.0;
                // `qRgba` keeps just the low eight bits of each channel, so an unclamped 256 would
                // wrap round to 0.
                res[row] = std::clamp(int(std::lround(v)), 0, 255);
            }
            line[x] = qRgba(res[0], res[1], res[2], res[3]);
        }
    }
    return out;
}

// Blends linearly from grey at 0 to unchanged at 1. At t = 0.5 the red factor for red is 0.2126 +
// 0.7874 × 0.5 = 0.6063 and for green and blue 0.1063, so a pixel (200, 0, 0) becomes (121, 21,
// 21).
VelmarColourMatrix velmarColourise(double t)
{
    // NaN is replaced first because `std::clamp` would let it through, its comparisons all being
    // false.
    t = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0);
    VelmarColourMatrix out;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            const double identity = row == col ? 1.0 : 0.0;
            double grey = 0;
            if (row < 3 && col < 3)
                grey = kLuminance[col];
            else if (row == 3 && col == 3)
                grey = 1;
            // Full colour is written exactly, since the blend could miss 1.0 by a rounding error
            // and `apply` would then lose its shortcut. The alpha row is the identity at both
            // ends, so transparency never changes.
            out.m[row * 5 + col] = t >= 1 ? identity : grey + (identity - grey) * t;
        }
    }
    return out;
}

VelmarLogo::VelmarLogo(int height, bool onDark, QWidget *parent)
    : QWidget(parent), m_height(height),
      m_image(readAsset(
          onDark ? QStringLiteral(":/packages/velmar_intro/assets/velmar-logo-on-dark.png")
                 : QStringLiteral(":/packages/velmar_intro/assets/velmar-logo.png")))
{
    setAccessibleName(QStringLiteral("VELMAR"));
    setFixedSize(4 * height, height);
}

QSize VelmarLogo::sizeHint() const
{
    return {4 * m_height, m_height};
}

void VelmarLogo::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fits the picture into the 4:1 box without distortion and centres it: a 3:1 picture in 60 ×
    // 15 is drawn 45 × 15, starting at x = 7.5.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    p.drawImage(
        QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
        m_image);
}

// `progress` must not be null, as it is connected to and read here. A value reported before the
// icon existed is picked up by the closing `follow`.
VelmarProgressIcon::VelmarProgressIcon(const QString &asset, const QString &name,
                                       std::shared_ptr<VelmarIntroProgress> progress, int size,
                                       double motionFactor, QWidget *parent)
    : QWidget(parent), m_asset(asset), m_progress(std::move(progress)), m_size(size),
      m_motionFactor(motionFactor)
{
    // The static initialiser runs once per process, so further icons do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(introAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("velmar-intro-app-logo"));
    setAccessibleName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { setShown(v.toDouble()); });
    connect(m_progress.get(), &VelmarIntroProgress::changed, this,
            [this](double value) { follow(value); });
    setIconSize(size);
    follow(m_progress->value());
}

void VelmarProgressIcon::setIconSize(int size)
{
    m_size = size;
    setFixedSize(size, size);
    const qreal dpr = devicePixelRatioF();
    // Device pixels, so the picture stays sharp on scaled screens: size 100 at ratio 1.5 needs 150
    // × 150. Every relayout comes through here, and the comparison below spares it a new decode
    // while this size is unchanged.
    const QSize pixels = QSize(size, size) * dpr;
    if (pixels == m_scaledTo)
        return;
    // The asset is read for each size it is shown at, not held whole beside its scaled copy
    // (the product icon is 1024 px square: 4 MB decoded).
    m_scaledTo = pixels;
    // The size is already recorded, so an unreadable asset is not tried again until the size
    // changes.
    const QImage source = readAsset(m_asset);
    m_scaled = source.isNull()
                   ? QImage()
                   : source.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_scaled.setDevicePixelRatio(dpr);
    // Uses the current shade, so a resize during the animation does not make the colour jump.
    m_filtered = velmarColourise(m_t).apply(m_scaled);
    update();
}

QString VelmarProgressIcon::valueText() const
{
    return QString::number(std::lround(m_progress->value() * 100)) + QLatin1Char('%');
}

// Starts each animation from the shade now on screen, so reports in quick succession move on
// smoothly. The first value, or a motion factor that cuts the duration below 1 ms, is shown at
// once.
void VelmarProgressIcon::follow(double value)
{
    const int duration = int(280 * m_motionFactor);
    if (m_first || duration <= 0) {
        m_first = false;
        m_animation.stop();
        setShown(value);
        return;
    }
    // Needed before the restart: `start` does nothing on an animation that is still running.
    m_animation.stop();
    m_animation.setStartValue(m_t);
    m_animation.setEndValue(value);
    m_animation.setDuration(duration);
    m_animation.start();
}

void VelmarProgressIcon::setShown(double t)
{
    m_t = t;
    // Recolours from the untinted scaled copy; filtering the previous result again would pile up
    // the grey and never bring the colour back.
    m_filtered = velmarColourise(t).apply(m_scaled);
    m_filtered.setDevicePixelRatio(m_scaled.devicePixelRatio());
    update();
}

void VelmarProgressIcon::paintEvent(QPaintEvent *)
{
    if (m_filtered.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(iconOpacity());
    // Converts back from device pixels, 150 at ratio 1.5 giving 100, so that the centring is done
    // in widget coordinates.
    const QSizeF logical = QSizeF(m_filtered.size()) / m_filtered.devicePixelRatio();
    p.drawImage(QPointF((width() - logical.width()) / 2, (height() - logical.height()) / 2),
                m_filtered);
}

VelmarDesktopIntroView::VelmarDesktopIntroView(Settings settings, QWidget *parent)
    : QWidget(parent), m_settings(std::move(settings))
{
    const VelmarIntroStyle &style = m_settings.style;
    // Created before its siblings, so it lies beneath the column and the bottom row. Without
    // effects there is no light field, and `relayout` leaves it out.
    if (m_settings.effects) {
        m_light = new VelmarDesktopLight(m_settings.progress, iconSize(), style.accent, style.dark,
                                         true, this);
    }
    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("velmar-intro-desktop"));
    m_icon = new VelmarProgressIcon(m_settings.appIcon, m_settings.appName, m_settings.progress,
                                    iconSize(), m_settings.motionFactor, m_column);
    m_name = makeLabel(QStringLiteral("velmar-intro-app-name"), m_settings.appName,
                       style.text(24, {}, 0, 600), m_column);
    m_loading = makeLabel(QStringLiteral("velmar-intro-loading"), m_settings.texts.loading,
                          style.text(13.5), m_column);

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("velmar-intro-developed-by-row"));
    m_bottom->setAccessibleName(m_settings.texts.developedBy + QStringLiteral(" VELMAR"));
    m_developedBy = makeLabel(QStringLiteral("velmar-intro-developed-by"),
                              m_settings.texts.developedBy, style.text(11, {}, 0.3), m_bottom);
    m_logo = new VelmarLogo(15, style.dark, m_bottom);
    relayout();
}

bool VelmarDesktopIntroView::compact() const
{
    // An empty size is treated as a roomy window. Otherwise the shorter side decides: 900 × 500 is
    // compact, 900 × 520 is not.
    const QSize s = size().isEmpty() ? QSize(1280, 800) : size();
    return std::min(s.width(), s.height()) < 520;
}

void VelmarDesktopIntroView::resizeEvent(QResizeEvent *)
{
    relayout();
}

void VelmarDesktopIntroView::relayout()
{
    const bool small = compact();
    const int icon = iconSize();
    const VelmarIntroStyle &style = m_settings.style;
    if (m_light) {
        m_light->setGeometry(rect());
        m_light->setIconSize(icon);
    }
    m_icon->setIconSize(icon);
    m_name->setFont(style.text(small ? 20 : 24, {}, 0, 600).font);
    // The label does not follow its new font by itself, and the column is measured from these
    // sizes below.
    m_name->adjustSize();
    m_loading->setFont(style.text(small ? 12.5 : 13.5).font);
    m_loading->adjustSize();

    const int gap1 = small ? 14 : 20;
    const int gap2 = small ? 10 : 14;
    const int columnWidth = std::max({icon, m_name->width(), m_loading->width()});
    // With an icon of 96, a name 29 high and a loading text 17 high, the roomy column is 96 + 20 +
    // 29 + 14 + 17 = 176, so in a view 800 high it starts at y = 312.
    const int columnHeight = icon + gap1 + m_name->height() + gap2 + m_loading->height();
    m_column->setGeometry((width() - columnWidth) / 2, (height() - columnHeight) / 2, columnWidth,
                          columnHeight);
    m_icon->move((columnWidth - icon) / 2, 0);
    m_name->move((columnWidth - m_name->width()) / 2, icon + gap1);
    m_loading->move((columnWidth - m_loading->width()) / 2, icon + gap1 + m_name->height() + gap2);

    const int rowHeight = std::max(m_developedBy->height(), m_logo->height());
    const int rowWidth = m_developedBy->width() + 8 + m_logo->width();
    // Anchored to the bottom edge: a row 15 high in a roomy view of 800 starts at 800 − 28 − 15 =
    // 757.
    m_bottom->setGeometry((width() - rowWidth) / 2, height() - (small ? 18 : 28) - rowHeight,
                          rowWidth, rowHeight);
    m_developedBy->move(0, (rowHeight - m_developedBy->height()) / 2);
    m_logo->move(m_developedBy->width() + 8, (rowHeight - m_logo->height()) / 2);
}

VelmarIntroErrorView::VelmarIntroErrorView(const VelmarIntroStyle &style,
                                           const VelmarIntroStrings &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("velmar-intro-error-view"));
    auto *layout = new QVBoxLayout(this);
    // This stretch and its equal at the end share the spare height, which keeps message and button
    // centred vertically.
    layout->addStretch(1);
    m_message = makeLabel(QStringLiteral("velmar-intro-error"), texts.failed,
                          style.text(16, {}, 0, 600), this);
    layout->addWidget(m_message, 0, Qt::AlignHCenter);
    layout->addSpacing(KTheme::kSpaceL);
    m_retry = new RetryButton(style, texts.retry, this);
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // The view keeps its state after a click; running the start-up work again is left to whoever
    // receives the signal.
    connect(m_retry, &QAbstractButton::clicked, this, &VelmarIntroErrorView::retryRequested);
}
