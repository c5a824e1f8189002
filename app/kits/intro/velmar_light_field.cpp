#include "kits/intro/velmar_light_field.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QRadialGradient>
#include <QVector2D>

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

struct ShaderSlot {
    bool started = false;
    bool finished = false;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLShaderProgram> program;
};

ShaderSlot &slot()
{
    static ShaderSlot s;
    return s;
}

/// Loads the program from one asset path; the reason on failure.
QString loadFrom(const QString &path, ShaderSlot &s)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: not found").arg(path);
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

void load()
{
    ShaderSlot &s = slot();
    QString firstFailure;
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
    }
    s.finished = true;
}

} // namespace

void VelmarLightShader::preload()
{
    ShaderSlot &s = slot();
    if (s.started)
        return;
    s.started = true;
    // The GL objects must go before the application and its platform connection do.
    qAddPostRoutine([] {
        ShaderSlot &slot = ::slot();
        if (slot.context && slot.surface && slot.context->makeCurrent(slot.surface.get())) {
            slot.program.reset();
            slot.context->doneCurrent();
        }
        slot.program.reset();
        slot.context.reset();
        slot.surface.reset();
    });
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { load(); }, Qt::QueuedConnection);
}

bool VelmarLightShader::finished()
{
    return slot().finished;
}

bool VelmarLightShader::available()
{
    return slot().program != nullptr;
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
    if (m_fbo && s.context && s.context->makeCurrent(s.surface.get())) {
        m_fbo.reset();
        s.context->doneCurrent();
    }
}

QImage VelmarLightShaderInstance::render(const VelmarLightFrame &frame, QSizeF canvas, QSize target)
{
    ShaderSlot &s = slot();
    if (!s.program || !s.context->makeCurrent(s.surface.get()))
        return {};
    if (!m_fbo || m_fbo->size() != target)
        m_fbo = std::make_unique<QOpenGLFramebufferObject>(target);
    m_fbo->bind();
    QOpenGLFunctions *gl = s.context->functions();
    gl->glViewport(0, 0, target.width(), target.height());
    gl->glClearColor(0, 0, 0, 0);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    const GLfloat values[16] = {GLfloat(canvas.width()),       GLfloat(canvas.height()),
                                GLfloat(frame.rect.left()),    GLfloat(frame.rect.top()),
                                GLfloat(frame.rect.width()),   GLfloat(frame.rect.height()),
                                GLfloat(frame.colour.redF()),  GLfloat(frame.colour.greenF()),
                                GLfloat(frame.colour.blueF()), GLfloat(frame.intensity),
                                GLfloat(frame.time),           GLfloat(frame.energy),
                                GLfloat(frame.progress),       GLfloat(frame.flash),
                                GLfloat(frame.center.x()),     GLfloat(frame.center.y())};
    static const GLfloat quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    s.program->bind();
    s.program->setUniformValueArray("u", values, 16, 1);
    s.program->setUniformValue("uTarget", QVector2D(target.width(), target.height()));
    s.program->enableAttributeArray(0);
    s.program->setAttributeArray(0, GL_FLOAT, quad, 2);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    s.program->disableAttributeArray(0);
    s.program->release();
    QImage image = m_fbo->toImage();
    m_fbo->release();
    s.context->doneCurrent();
    return image;
}

void paintVelmarLight(QPainter &painter, QSizeF size, const VelmarLightFrame &frame,
                      VelmarLightShaderInstance *shader)
{
    if (frame.energy <= 0)
        return;
    if (shader) {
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
    update();
}

void VelmarDesktopLight::setClock(Clock clock)
{
    m_clock = std::move(clock);
    m_ticker.stop();
}

void VelmarDesktopLight::tick()
{
    if (!m_ticking)
        return;
    m_elapsedMs = m_clock();
    if (!m_shader && m_useShader)
        m_shader = VelmarLightShader::instance();
    const double progress = m_progress ? m_progress->value() : 0.0;
    m_displayed += (progress - m_displayed) * 0.12;
    if (progress >= 1 && !m_doneAt)
        m_doneAt = m_elapsedMs;
    m_flash = m_doneAt ? std::clamp(double(m_elapsedMs - *m_doneAt) / kFlashMs, 0.0, 1.0) : 0.0;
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
    const QPointF center(w / 2, h / 2 - 0.35 * m_size);
    const QSizeF box(0.9 * m_size, 1.6 * m_size);
    QColor colour = m_colour;
    if (m_onDark) {
        colour = QColor::fromRgbF(colour.redF() + (1 - colour.redF()) * 0.15f,
                                  colour.greenF() + (1 - colour.greenF()) * 0.15f,
                                  colour.blueF() + (1 - colour.blueF()) * 0.15f);
    }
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
