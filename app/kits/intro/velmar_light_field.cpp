/*
 * Draws the soft light behind the splash icon and animates it. VelmarDesktopLight ticks about
 * every 16 ms, follows the shared progress and describes its state as a frame, which
 * paintVelmarLight() turns into pixels in one of three ways: a GL shader read back into an image,
 * the same arithmetic on the processor, or plain radial gradients. A single process-wide slot
 * holds the GL objects and the choice between these. preload() starts that choice once, through
 * the event loop; until it is made the gradients are drawn. Frames are computed in canvas
 * coordinates and scaled to the target.
 */
#include "kits/intro/velmar_light_field.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QRadialGradient>
#include <QVector2D>

#include <algorithm>
#include <cmath>
#include <numbers>

Q_LOGGING_CATEGORY(lcVelmarLight, "brisel.velmar_intro.light")

namespace {

constexpr int kFrameMs = 16;
constexpr qint64 kFlashMs = 600;
/// The shader path renders at most this wide; the glow is soft, so the scaled-up read-back
/// looks the same and the read-back stays cheap at 60 frames per second.
constexpr int kTargetMaxWidth = 480;

const char *const kVertex = R"(
attribute highp vec2 aPos;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); }
)";

// Shared by every light in the process. Once finished is set, either program is present (GL),
// onCpu is true (processor) or neither holds, which means gradients.
struct ShaderSlot {
    bool started = false;
    bool finished = false;
    bool cleanupAdded = false;
    /// The program runs on the processor (`renderVelmarLightOnCpu`).
    bool onCpu = false;
    VelmarLightShader::GpuProbe probe;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLShaderProgram> program;
};

ShaderSlot &slot()
{
    static ShaderSlot s;
    return s;
}

/// Whether the machine has a device GL may draw with: a DRM render node (what Mesa's drivers
/// draw through), NVIDIA's own driver or WSL's GPU. Without one, GL is a software rasteriser.
bool hasGpuDevice()
{
#ifdef Q_OS_LINUX
    // Device nodes are not regular files, so QDir lists them under the System filter.
    const QStringList renderNodes =
        QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System);
    return !renderNodes.isEmpty() || QFileInfo::exists(QStringLiteral("/dev/nvidiactl")) ||
           QFileInfo::exists(QStringLiteral("/dev/dxg"));
#else
    // No device check on other platforms; a software renderer is still caught later by
    // rasterisesInSoftware().
    return true;
#endif
}

/// Whether the slot's context rasterises in software (a device whose driver would not start
/// leaves Mesa on llvmpipe or softpipe).
bool rasterisesInSoftware(ShaderSlot &s)
{
    if (!s.context->makeCurrent(s.surface.get()))
        return false;
    const auto *name =
        reinterpret_cast<const char *>(s.context->functions()->glGetString(GL_RENDERER));
    // glGetString() may return null; QByteArray turns that into an empty name, which matches none
    // of the software renderers.
    const QByteArray renderer = QByteArray(name).toLower();
    s.context->doneCurrent();
    return renderer.contains("llvmpipe") || renderer.contains("softpipe") ||
           renderer.contains("software rasterizer");
}

// The program is deleted while its context is current, so that its GL objects are really released.
// The context goes before the surface it was used with. Calling this on an empty slot does
// nothing.
void dropContext(ShaderSlot &s)
{
    if (s.context && s.surface && s.context->makeCurrent(s.surface.get())) {
        s.program.reset();
        s.context->doneCurrent();
    }
    s.program.reset();
    s.context.reset();
    s.surface.reset();
}

/// Loads the program from one asset path; the reason on failure.
QString loadFrom(const QString &path, ShaderSlot &s)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: not found").arg(path);
    // The context is stored once it has proved usable, so the second asset path reuses it, while
    // after a failed creation that path tries again from nothing.
    if (!s.context) {
        auto surface = std::make_unique<QOffscreenSurface>();
        surface->create();
        auto context = std::make_unique<QOpenGLContext>();
        if (!surface->isValid() || !context->create() || !context->makeCurrent(surface.get()))
            return QStringLiteral("no OpenGL context");
        s.surface = std::move(surface);
        s.context = std::move(context);
    }
    s.context->makeCurrent(s.surface.get());
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertex) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, file.readAll())) {
        const QString log = program->log().simplified();
        s.context->doneCurrent();
        return QStringLiteral("%1: %2").arg(path, log.left(200));
    }
    // A binding takes effect at link time, so it must come before link(). render() relies on
    // position 0 for the vertices.
    program->bindAttributeLocation("aPos", 0);
    if (!program->link()) {
        const QString log = program->log().simplified();
        s.context->doneCurrent();
        return QStringLiteral("%1: %2").arg(path, log.left(200));
    }
    s.program = std::move(program);
    s.context->doneCurrent();
    return {};
}

// Settles how the light is drawn, and sets finished on every way out. A missing graphics device or
// a software renderer selects the processor; a shader that does not load leaves the gradients.
void load()
{
    ShaderSlot &s = slot();
    // A probe given through resetForTests() replaces the device check.
    if (!(s.probe ? s.probe() : hasGpuDevice())) {
        qCDebug(lcVelmarLight) << "velmar_intro: no graphics device, the light is computed";
        s.onCpu = true;
        s.finished = true;
        return;
    }
    QString firstFailure;
    // The second path is tried when the first fails; if both fail, the first reason is the one
    // logged.
    for (const QString &path : {QStringLiteral(":/packages/velmar_intro/shaders/velmar_light.frag"),
                                QStringLiteral(":/shaders/velmar_light.frag")}) {
        const QString failure = loadFrom(path, s);
        if (failure.isEmpty())
            break;
        if (firstFailure.isEmpty())
            firstFailure = failure;
    }
    if (!s.program) {
        qCDebug(lcVelmarLight).noquote().nospace()
            << "velmar_intro: light shader unavailable (" << firstFailure << "), gradient fallback";
        s.surface.reset();
        s.context.reset();
    } else if (rasterisesInSoftware(s)) {
        qCDebug(lcVelmarLight) << "velmar_intro: GL rasterises in software, the light is computed";
        dropContext(s);
        s.onCpu = true;
    }
    s.finished = true;
}

} // namespace

// Repeated calls return early, so each new intro may ask again. cleanupAdded survives
// resetForTests(), which keeps the exit routine from being registered twice.
void VelmarLightShader::preload()
{
    ShaderSlot &s = slot();
    if (s.started)
        return;
    s.started = true;
    // The GL objects must go before the application and its platform connection do.
    if (!s.cleanupAdded)
        qAddPostRoutine([] { dropContext(slot()); });
    s.cleanupAdded = true;
    // Queued because this is called from a paint event: creating a context and compiling there
    // would hold up the first frame.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { load(); }, Qt::QueuedConnection);
}

bool VelmarLightShader::finished()
{
    return slot().finished;
}

bool VelmarLightShader::available()
{
    // False until load() has run, and it stays false after a failed shader load, so callers must
    // be ready to draw without an instance.
    return slot().program != nullptr || slot().onCpu;
}

bool VelmarLightShader::onCpu()
{
    return slot().onCpu;
}

void VelmarLightShader::resetForTests(GpuProbe probe)
{
    ShaderSlot &s = slot();
    dropContext(s);
    s.started = false;
    s.finished = false;
    s.onCpu = false;
    s.probe = std::move(probe);
}

std::unique_ptr<VelmarLightShaderInstance> VelmarLightShader::instance()
{
    if (!available())
        return nullptr;
    return std::unique_ptr<VelmarLightShaderInstance>(new VelmarLightShaderInstance);
}

VelmarLightShaderInstance::~VelmarLightShaderInstance()
{
    ShaderSlot &s = slot();
    // The framebuffer belongs to the slot's context, which has to be current when it is deleted.
    if (m_fbo && s.context && s.context->makeCurrent(s.surface.get())) {
        m_fbo.reset();
        s.context->doneCurrent();
    }
}

// Returns a null image when the program is gone or the context cannot be made current;
// paintVelmarLight() then falls back to gradients for that frame.
QImage VelmarLightShaderInstance::render(const VelmarLightFrame &frame, QSizeF canvas, QSize target)
{
    ShaderSlot &s = slot();
    if (s.onCpu)
        return renderVelmarLightOnCpu(frame, canvas, target);
    if (!s.program || !s.context->makeCurrent(s.surface.get()))
        return {};
    // The framebuffer is reused from frame to frame and replaced when the target size changes.
    if (!m_fbo || m_fbo->size() != target)
        m_fbo = std::make_unique<QOpenGLFramebufferObject>(target);
    m_fbo->bind();
    QOpenGLFunctions *gl = s.context->functions();
    gl->glViewport(0, 0, target.width(), target.height());
    gl->glClearColor(0, 0, 0, 0);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    // The shader receives these as one float array and knows them by position alone, so the order
    // here must match the one it reads.
    const GLfloat values[16] = {GLfloat(canvas.width()),       GLfloat(canvas.height()),
                                GLfloat(frame.rect.left()),    GLfloat(frame.rect.top()),
                                GLfloat(frame.rect.width()),   GLfloat(frame.rect.height()),
                                GLfloat(frame.colour.redF()),  GLfloat(frame.colour.greenF()),
                                GLfloat(frame.colour.blueF()), GLfloat(frame.intensity),
                                GLfloat(frame.time),           GLfloat(frame.energy),
                                GLfloat(frame.progress),       GLfloat(frame.flash),
                                GLfloat(frame.center.x()),     GLfloat(frame.center.y())};
    // Four corners drawn as a strip cover the whole viewport. The array is read from client memory
    // during the draw call, so it must still exist then.
    static const GLfloat quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    s.program->bind();
    s.program->setUniformValueArray("u", values, 16, 1);
    s.program->setUniformValue("uTarget", QVector2D(target.width(), target.height()));
    s.program->enableAttributeArray(0);
    s.program->setAttributeArray(0, GL_FLOAT, quad, 2);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    s.program->disableAttributeArray(0);
    s.program->release();
    // The pixels are read back while the context is current, with the top row first.
    QImage image = m_fbo->toImage();
    m_fbo->release();
    s.context->doneCurrent();
    return image;
}

QImage renderVelmarLightOnCpu(const VelmarLightFrame &frame, QSizeF canvas, QSize target)
{
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Either size is divided by further down, so an empty one returns early.
    if (target.isEmpty() || canvas.isEmpty())
        return image;
    // The program's float arithmetic, in its order, so that both paths round alike.
    const float width = float(canvas.width());
    const float height = float(canvas.height());
    const float boxX = float(frame.rect.left() + 0.5 * frame.rect.width());
    const float boxY = float(frame.rect.top() + 0.5 * frame.rect.height());
    const float red = float(frame.colour.redF());
    const float green = float(frame.colour.greenF());
    const float blue = float(frame.colour.blueF());
    const float time = float(frame.time);
    const float glow = std::clamp(float(frame.energy) * float(frame.intensity), 0.0f, 1.0f);
    const float centreX = float(frame.center.x());
    const float centreY = float(frame.center.y());
    // Three quarters of the box width, swinging by 5 % with time and growing by up to 10 % with
    // progress. A box 108 wide gives 81, and 89.1 at full progress when the sine is 0.
    const float radius = 0.75f * float(frame.rect.width()) *
                         (1.0f + 0.05f * std::sin(time * 1.6f) + 0.1f * float(frame.progress));
    const float flash = float(frame.flash);
    const bool flashing = flash > 0.0f && flash < 1.0f;
    // Rises from 0 to 1 at the middle of the flash and falls back to 0.
    const float flashStrength = std::sin(flash * 3.14159265f);
    const float flashRadius = 1.2f * float(frame.rect.height());

    // Outside the glow's circle and the flash's the program writes 0.
    QRectF lit(boxX - radius, boxY - radius, 2 * radius, 2 * radius);
    if (flashing)
        lit |=
            QRectF(centreX - flashRadius, centreY - flashRadius, 2 * flashRadius, 2 * flashRadius);
    const double toX = target.width() / canvas.width();
    const double toY = target.height() / canvas.height();
    // Rounded outwards and clipped to the image, since scan lines are written without a bounds
    // check. With a scale of 0.5, a lit span from 301 to 659 covers columns 150 to 330.
    const int left = std::max(0, int(std::floor(lit.left() * toX)));
    const int right = std::min(target.width(), int(std::ceil(lit.right() * toX)) + 1);
    const int top = std::max(0, int(std::floor(lit.top() * toY)));
    const int bottom = std::min(target.height(), int(std::ceil(lit.bottom() * toY)) + 1);
    const auto unorm = [](float value) {
        return int(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    for (int row = top; row < bottom; ++row) {
        // The read-back's top row is the framebuffer's last, so y runs from the canvas's top.
        const float fragY = float(target.height() - row) - 0.5f;
        // Taken at pixel centres: row 0 of a 270-row target has fragY 269.5, which on a canvas 540
        // high gives a y of 1.
        const float py = (1.0f - fragY / float(target.height())) * height;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int column = left; column < right; ++column) {
            const float px = (float(column) + 0.5f) / float(target.width()) * width;
            const float d = std::hypot(px - boxX, py - boxY) / radius;
            float a = 0.55f * glow * std::clamp(1.0f - d, 0.0f, 1.0f);
            const float angle = std::atan2(py - centreY, px - centreX);
            const float rays = 0.5f + 0.5f * std::sin(angle * 5.0f + time * 0.7f);
            // Five soft rays turn slowly around the centre and dim the glow to no less than 82 %.
            a *= 0.82f + (1.0f - 0.82f) * rays;
            if (flashing) {
                const float df = std::hypot(px - centreX, py - centreY) / flashRadius;
                const float af = 0.8f * flashStrength * glow * std::clamp(1.0f - df, 0.0f, 1.0f);
                // The flash is laid over the glow as in source-over blending, so the sum cannot
                // pass 1: 0.1 with a flash of 0.2 gives 0.28.
                a = a + af * (1.0f - a);
            }
            if (a <= 0.0f)
                continue;
            // The image format is premultiplied, so each colour channel is scaled by the alpha.
            line[column] = qRgba(unorm(red * a), unorm(green * a), unorm(blue * a), unorm(a));
        }
    }
    return image;
}

void paintVelmarLight(QPainter &painter, QSizeF size, const VelmarLightFrame &frame,
                      VelmarLightShaderInstance *shader)
{
    if (frame.energy <= 0)
        return;
    if (shader) {
        // A 1920 × 1080 widget renders at 480 × 270, while a 320-wide one keeps its size. The
        // lower bound of 1 avoids dividing by a zero width.
        const double scale = std::min(1.0, kTargetMaxWidth / std::max(1.0, size.width()));
        const QSize target(std::max(1, int(size.width() * scale)),
                           std::max(1, int(size.height() * scale)));
        const QImage image = shader->render(frame, size, target);
        if (!image.isNull()) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(QPointF(0, 0), size), image);
            painter.restore();
            return;
        }
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    // The gradient version keeps the shader's base radius and opacities but leaves out the rays,
    // the swing and the growth with progress.
    const double glow = std::clamp(frame.energy * frame.intensity, 0.0, 1.0);
    auto colourAt = [&](double opacity) {
        QColor c = frame.colour;
        c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
        return c;
    };
    const double r = 0.75 * frame.rect.width();
    const QPointF rc = frame.rect.center();
    QRadialGradient base(rc, r);
    base.setColorAt(0, colourAt(0.55 * glow));
    // Beyond its radius a gradient repeats its last colour, so this transparent stop makes the
    // filled square look like a disc.
    base.setColorAt(1, colourAt(0));
    painter.fillRect(QRectF(rc.x() - r, rc.y() - r, 2 * r, 2 * r), base);
    if (frame.flash > 0 && frame.flash < 1) {
        const double f = std::sin(frame.flash * std::numbers::pi);
        const double big = 1.2 * frame.rect.height();
        QRadialGradient flash(frame.center, big);
        flash.setColorAt(0, colourAt(0.8 * f * glow));
        flash.setColorAt(1, colourAt(0));
        painter.setBrush(flash);
        painter.drawEllipse(frame.center, big, big);
    }
    painter.restore();
}

VelmarDesktopLight::VelmarDesktopLight(std::shared_ptr<VelmarIntroProgress> progress, int size,
                                       QColor colour, bool onDark, bool useShader, QWidget *parent)
    : QWidget(parent), m_progress(std::move(progress)), m_size(size), m_colour(colour),
      m_onDark(onDark), m_useShader(useShader)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    m_clock = [started] { return started->elapsed(); };
    m_ticker.setInterval(kFrameMs);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &VelmarDesktopLight::tick);
    m_ticker.start();
}

VelmarDesktopLight::~VelmarDesktopLight() = default;

void VelmarDesktopLight::setIconSize(int size)
{
    m_size = size;
    // The ticker may have stopped by now, so the new size needs its own repaint.
    update();
}

void VelmarDesktopLight::setClock(Clock clock)
{
    m_clock = std::move(clock);
    // With a replaced clock the timer no longer drives the animation; it advances when tick() is
    // called directly.
    m_ticker.stop();
}

void VelmarDesktopLight::tick()
{
    if (!m_ticking)
        return;
    m_elapsedMs = m_clock();
    // The shader is often still loading when the light is created, so each tick asks again until
    // an instance exists.
    if (!m_shader && m_useShader)
        m_shader = VelmarLightShader::instance();
    const double progress = m_progress ? m_progress->value() : 0.0;
    // Covers 12 % of the remaining distance per tick, which smooths jumps: from 0 towards 1 it
    // goes 0.12, then 0.2256.
    m_displayed += (progress - m_displayed) * 0.12;
    // Triggered by the reported progress, not by the smoothed value lagging behind it, and
    // recorded once.
    if (progress >= 1 && !m_doneAt)
        m_doneAt = m_elapsedMs;
    // Runs from 0 to 1 over 600 ms: 150 ms after completion it is 0.25.
    m_flash = m_doneAt ? std::clamp(double(m_elapsedMs - *m_doneAt) / kFlashMs, 0.0, 1.0) : 0.0;
    // The animation ends with the flash. The update() below still paints this last frame, in which
    // a flash value of 1 draws none.
    if (m_flash >= 1) {
        m_ticking = false;
        m_ticker.stop();
    }
    update();
}

VelmarLightFrame VelmarDesktopLight::frame() const
{
    const double w = width();
    const double h = height();
    // The light sits above the widget's middle: for a 120-pixel icon, 42 pixels up, with a box of
    // 108 × 192.
    const QPointF center(w / 2, h / 2 - 0.35 * m_size);
    const QSizeF box(0.9 * m_size, 1.6 * m_size);
    QColor colour = m_colour;
    if (m_onDark) {
        // Moves each channel 15 % of the way to white, so 0.4 becomes 0.49.
        colour = QColor::fromRgbF(colour.redF() + (1 - colour.redF()) * 0.15f,
                                  colour.greenF() + (1 - colour.greenF()) * 0.15f,
                                  colour.blueF() + (1 - colour.blueF()) * 0.15f);
    }
    // Milliseconds become seconds here. The 0.35 floor keeps a faint glow visible before any
    // progress is reported.
    return {QRectF(center.x() - box.width() / 2, center.y() - box.height() / 2, box.width(),
                   box.height()),
            center,
            colour,
            double(m_elapsedMs) * 1000.0 / 1'000'000.0,
            0.65 * m_displayed + 0.35,
            m_displayed,
            m_flash,
            m_onDark ? 0.8 : 0.3};
}

void VelmarDesktopLight::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintVelmarLight(p, size(), frame(), m_useShader ? m_shader.get() : nullptr);
}
