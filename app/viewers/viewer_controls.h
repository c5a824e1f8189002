#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <utility>

class QAbstractButton;
class QHBoxLayout;

/// The chrome controls the document, drawing and 3D viewers share. UI thread; each widget is
/// owned by its parent.

/// The information strip above a view: light blue (#EFF6FF), the text (plain) in dark blue
/// #1E3A8A at 12.5 pt, 12 px sideways and 8 px above and below; view key "vw-hint".
[[nodiscard]] QWidget *vwHintBar(const QString &text, QWidget *parent = nullptr);

/// Lays `view` and `panel` out by its own width: from 900 px, `view` with a white side column
/// exactly 320 px wide holding `panel` ("vw-info-side", 1 px left border #E2E8F0); narrower,
/// `view` alone (the panel hidden).
class VwInfoLayout final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBreakpoint = 900;
    static constexpr int kSideWidth = 320;
    VwInfoLayout(QWidget *view, QWidget *panel, QWidget *parent = nullptr);
    [[nodiscard]] bool sideShown() const;
    /// Puts `panel` in the side column in place of the one there (released from the event
    /// loop).
    void setPanel(QWidget *panel);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    QWidget *m_view;
    QWidget *m_side;
};

/// Opens `panel` in a bottom sheet over the window of `context` (drag handle, white, at most
/// 75 % of the window's height, view key "vw-info-sheet"); completes when it closes.
QCoro::Task<void> vwShowInfoSheet(QPointer<QWidget> context, QWidget *panel);

/// A square 40 × 40 tool button, radius 8, with a soft shadow: `icon` at 22 px, `label` as its
/// tooltip and accessible name. Inactive: white face, #E2E8F0 border, #334155 icon; active:
/// #DBEAFE face, #93C5FD border, #1D4ED8 icon. Without `onTap` it does not react.
class VwToolButton final : public QWidget {
    Q_OBJECT
public:
    VwToolButton(QString iconName, const QString &label, bool active, std::function<void()> onTap,
                 QWidget *parent = nullptr);
    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool active);
    [[nodiscard]] QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_iconName;
    bool m_active;
    std::function<void()> m_onTap;
};

/// A full-width white band, 8 px inset, whose tool buttons flow left to right and wrap, 8 apart.
class VwToolbar final : public QWidget {
    Q_OBJECT
public:
    explicit VwToolbar(const QList<QWidget *> &tools, QWidget *parent = nullptr);
};

/// A strip of tabs, one per (key, label), wrapping when they do not fit; the tab whose key is
/// `selected` is underlined in #2563EB and drawn extra bold. A tap calls `onSelect` with the
/// tab's key ("vw-tab-" + key). Keeps no state of its own.
class VwTabs final : public QWidget {
    Q_OBJECT
public:
    VwTabs(const QList<std::pair<QString, QString>> &tabs, const QString &selected,
           std::function<void(const QString &)> onSelect, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// One card of the measuring panel: an icon, (label, value) lines and an accent colour.
struct VwMeasureCard {
    QString icon;
    QList<std::pair<QString, QString>> lines;
    QColor color;
};

/// The floating measuring panel, at most 320 wide ("vw-measure-panel"): a header with the title,
/// a clear button (only with `onClear`) and a close button, one card per entry (each line
/// "vw-measure-" + label), then the hint.
class VwMeasurePanel final : public QWidget {
    Q_OBJECT
public:
    VwMeasurePanel(const QString &title, const QString &hint, const QString &closeLabel,
                   const QString &clearLabel, const QList<VwMeasureCard> &cards,
                   std::function<void()> onClose, std::function<void()> onClear = {},
                   QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// Copies the font family and its fallback families of `context`'s font into the shared paint
/// font that canvas painters use.
void vwSetPaintFont(const QWidget *context);
/// The paint font merged with `style` (the values `style` sets win).
[[nodiscard]] QFont vwPaintText(const QFont &style);
