#pragma once

#include "kits/intro/intro.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QOpenGLFramebufferObject;

/// The values of one painted light frame.
struct VelmarLightFrame {
    QRectF rect;    ///< the light's box
    QPointF center; ///< where the light comes from
    QColor colour;
    double time = 0; ///< seconds since the light started
    double energy = 0;
    double progress = 0;
    double flash = 0;
    double intensity = 0.3;
};

class VelmarLightShaderInstance;

/// The light's fragment program, loaded once per process into its own offscreen GL context.
/// Loading runs on the event loop after it is asked for and never fails: without GL (headless
/// runs) or with a broken shader asset the program stays absent and every frame is painted
/// with the gradient fallback. A machine whose GL could only be a software rasteriser (no
/// graphics device, or a context that says it rasterises in software) computes the program's
/// frames on the processor instead (`renderVelmarLightOnCpu`): the same picture, without
/// loading the rasteriser and the compiler behind it, which is the largest part of such a
/// start's memory. UI thread.
class VelmarLightShader final {
public:
    /// Whether the machine has a graphics device that GL may draw with.
    using GpuProbe = std::function<bool()>;

    /// Starts loading once per process (posted, so the caller's frame shows first).
    static void preload();
    /// True once loading has ended, with or without a program.
    [[nodiscard]] static bool finished();
    [[nodiscard]] static bool available();
    /// True when the loaded program runs on the processor rather than through GL.
    [[nodiscard]] static bool onCpu();
    /// A renderer for one view, or nullptr while no program is loaded.
    [[nodiscard]] static std::unique_ptr<VelmarLightShaderInstance> instance();
    /// Tests: forgets the loaded program (no instance may be alive) and asks `probe` instead of
    /// the machine's devices at the next `preload`; an empty probe asks the machine again.
    static void resetForTests(GpuProbe probe);
};

/// One view's use of the loaded program: renders frames into a small framebuffer and reads
/// them back as an image, so that the window itself never needs GL. UI thread.
class VelmarLightShaderInstance final {
public:
    ~VelmarLightShaderInstance();
    /// The frame for a canvas of `canvas` logical pixels, rendered at `target` pixels.
    [[nodiscard]] QImage render(const VelmarLightFrame &frame, QSizeF canvas, QSize target);

private:
    friend class VelmarLightShader;
    VelmarLightShaderInstance() = default;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
};

/// The light's fragment program (shaders/velmar_light.frag, which it follows step by step) run
/// on the processor: the premultiplied image the GL path reads back for `frame` on a canvas of
/// `canvas` logical pixels rendered at `target` pixels. Only the pixels the glow or the flash
/// can reach are computed. Pure; any thread.
[[nodiscard]] QImage renderVelmarLightOnCpu(const VelmarLightFrame &frame, QSizeF canvas,
                                            QSize target);

/// Paints one light frame on a canvas: with the shader when given, else two radial gradients.
void paintVelmarLight(QPainter &painter, QSizeF size, const VelmarLightFrame &frame,
                      VelmarLightShaderInstance *shader = nullptr);

/// The glow behind the splash's icon: follows the progress smoothly (12 % of the gap per
/// frame), flashes for 600 ms when the progress reaches 1 and then stops its ticker. Owned by
/// the splash; UI thread.
class VelmarDesktopLight final : public QWidget {
    Q_OBJECT
public:
    /// Milliseconds since the light started; tests drive it by hand.
    using Clock = std::function<qint64()>;

    VelmarDesktopLight(std::shared_ptr<VelmarIntroProgress> progress, int size, QColor colour,
                       bool onDark, bool useShader, QWidget *parent = nullptr);
    ~VelmarDesktopLight() override;

    void setIconSize(int size);
    /// Replaces the clock (tests) and stops the automatic ticker; call `tick` by hand.
    void setClock(Clock clock);
    /// One frame: advance the smoothed progress and the flash, stop when the flash is over.
    void tick();

    [[nodiscard]] bool ticking() const { return m_ticking; }
    [[nodiscard]] double displayed() const { return m_displayed; }
    [[nodiscard]] double flash() const { return m_flash; }
    [[nodiscard]] VelmarLightFrame frame() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<VelmarIntroProgress> m_progress;
    int m_size;
    QColor m_colour;
    bool m_onDark;
    bool m_useShader;
    QTimer m_ticker;
    Clock m_clock;
    qint64 m_elapsedMs = 0;
    std::optional<qint64> m_doneAt;
    double m_displayed = 0;
    double m_flash = 0;
    bool m_ticking = true;
    std::unique_ptr<VelmarLightShaderInstance> m_shader;
};
