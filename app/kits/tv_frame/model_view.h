#pragma once

#include "kits/tv_frame/frame.h"
#include "kits/tv_frame/model_renderer.h"
#include "kits/tv_frame/v2_items.h"
#include "ui/runtime/ticket_source.h"

#include <QGraphicsObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class KTimer;

/// The text of a model view key ("loading", "error", "iso", "hint", "tv_heavy", …) in a kit
/// language: "pt", "jp", "en" or "tl"; any other code gives the Japanese text, an unknown key
/// the empty text.
[[nodiscard]] QString vadu3dText(const QString &key, const QString &lang);

/// A filled button the host puts under the model view's error notice (the order modal's
/// "open in the viewer").
struct Vadu3dAction {
    QString text;
    VaduIcon icon;
    std::function<void()> onPress;
};

/// What a model view shows and whom it tells: `key` names the model (another key loads
/// afresh), `loader` gives the GLB bytes, `lang` picks the texts, `onInteract` is called once
/// per button press, wheel step and drag or pinch step, `action` stands under the error notice.
struct Vadu3dViewConfig {
    QString key;
    std::function<QCoro::Task<QByteArray>()> loader;
    QString lang = QStringLiteral("en");
    std::function<void()> onInteract;
    std::optional<Vadu3dAction> action;
};

/// The kit's interactive view of one GLB model, drawn by the software renderer: loads on first
/// show and on every change of key (the parse in a one-shot worker, the renderer built here),
/// turns by dragging, zooms with the wheel, a pinch or the tool column, and jumps to the iso,
/// front, side and top views. Shows a spinner while loading, the error notice (with the host's
/// action) when the model cannot be read and the "too large" notice for models over the
/// reader's triangle limit. Its box is `size` from (0, 0). UI thread.
class Vadu3dView final : public QGraphicsObject {
    Q_OBJECT
public:
    enum class State { Loading, Ready, Failed, Heavy };

    /// The camera every load starts from (the "iso" view).
    static constexpr Vadu3dCamera kInitialCamera{-35, 62, 1};

    Vadu3dView(Vadu3dViewConfig config, QSizeF size, QGraphicsItem *parent = nullptr);
    ~Vadu3dView() override;

    /// Replaces the description: the same key keeps the model and the camera (the new loader
    /// is kept for the next load), another key starts a new load and drops any older one.
    void setConfig(Vadu3dViewConfig config);
    [[nodiscard]] const Vadu3dViewConfig &config() const { return m_config; }
    void setSize(QSizeF size);

    [[nodiscard]] State state() const;
    [[nodiscard]] const Vadu3dCamera &camera() const { return m_camera; }
    [[nodiscard]] Vadu3dRenderer *renderer() const { return m_renderer.get(); }
    /// "heavy", the failure's text, or empty.
    [[nodiscard]] const QString &error() const { return m_error; }
    /// The text a notice or the spinner shows now (empty when the model is drawn).
    [[nodiscard]] QString noticeText() const;
    /// Whether the host's action button is shown.
    [[nodiscard]] bool showsAction() const;
    [[nodiscard]] int generation() const { return m_loads.seq(); }

    /// The tool column's keys in order: "iso", "front", "side", "top", "zoom_in", "zoom_out",
    /// "fit".
    [[nodiscard]] static const QStringList &toolKeys();
    /// A tool press: reports the interaction, then moves the camera.
    Q_INVOKABLE void press(const QString &tool);
    /// One wheel step with a vertical angle delta as Qt gives it (negative scrolls down, which
    /// zooms out; 0, a sideways scroll, zooms in).
    void wheelStep(int angleDeltaY);
    /// One drag step of one pointer moved by `delta` item pixels.
    void dragStep(QPointF delta);
    /// A two-pointer scale gesture: its start, then updates with the scale since the start.
    void pinchStart();
    void pinchUpdate(double scale);

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
    /// A load ended: the model is drawn or a notice shows.
    void settled();
    /// The camera moved.
    void cameraChanged();

protected:
    bool sceneEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void start();
    QCoro::Task<> load(std::function<QCoro::Task<QByteArray>()> loader, KLoadTicket ticket);
    void finish(const KLoadTicket &ticket, std::unique_ptr<Vadu3dRenderer> renderer, QString error);
    void setCamera(const Vadu3dCamera &camera);
    void interact();
    void layoutChildren();

    Vadu3dViewConfig m_config;
    QSizeF m_size;
    std::unique_ptr<Vadu3dRenderer> m_renderer;
    QString m_error;
    Vadu3dCamera m_camera = kInitialCamera;
    double m_pinchZoom = 1;
    KTicketSource m_loads; ///< the model loads
    // Set to stop the model read of the current load: a newer load or the view's end.
    std::shared_ptr<std::atomic<bool>> m_cancelRead;
    int m_spin = 0;
    KTimer *m_spinner = nullptr;
    QGraphicsItem *m_tools = nullptr;
    QGraphicsItem *m_actionButton = nullptr;
    QPointer<QWidget> m_watched;
};
