#pragma once

#include "ui/runtime/overlay_host.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

/// A plain-text, word-wrapped label of the clock dialogs with its own style sheet.
[[nodiscard]] QLabel *kClockLabel(const QString &text, const QString &style, QWidget *parent);

/// The card both clock dialogs share: white, radius 22, a 1-pixel border and one soft shadow
/// in the dialog's tones; a header with the title (19 px, bold) and, when `onClose` is given,
/// a close button ("clockModalClose"); a scrolling body; a footer with the actions. The header
/// is tinted with `headerTint`, or shaded from #F8FBFF to white without one. Takes over `body`
/// and `actions`. UI thread.
class KClockModalFrame final : public QWidget {
    Q_OBJECT
public:
    struct Tones {
        QColor border;
        QColor shadow;
        std::optional<QColor> headerTint;
    };

    KClockModalFrame(const QString &title, QWidget *body, QWidget *actions,
                     std::function<void()> onClose, Tones tones, QWidget *parent = nullptr);

    [[nodiscard]] const Tones &tones() const { return m_tones; }
    /// The widest a clock dialog gets.
    static constexpr int kMaxWidth = 500;
    /// Room kept free at the window's sides, and at its top and bottom.
    static constexpr int kSideGap = 8;
    static constexpr int kEdgeGap = 24;

    [[nodiscard]] QSize sizeHint() const override;

    /// How a clock dialog sits in the window: centred, at most 500 wide, painted by the frame
    /// itself; outside taps and back close it only when `dismissible`.
    [[nodiscard]] static KOverlayOptions overlayOptions(const QString &objectName,
                                                        bool dismissible);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QRectF cardRect() const;
    Tones m_tones;
    QWidget *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
};
