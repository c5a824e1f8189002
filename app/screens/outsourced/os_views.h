#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QFrame;
class QWidget;

/// The outsourced screens' button: at least 38 high, an icon and one line of label cut with an
/// ellipsis. Filled: background and border in `color` (blue by default), white label. Outlined:
/// white, border in `color` (grey by default), label in `color` (slate by default). Amber is
/// drawn as a darker amber for legibility; `dark` makes the label near-black in either form.
/// Without an action, or while disabled, it is drawn at 55 % opacity and does nothing. An
/// `inert` button draws as pressable but leaves its clicks to its owner (a menu button).
/// Owned by its parent; UI thread.
class OsBtn final : public QAbstractButton {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    OsBtn(const QString &label, const QString &icon, Action action, bool outlined,
          QColor color = QColor(), bool inert = false, bool dark = false,
          QWidget *parent = nullptr);

    void setAction(Action action);
    [[nodiscard]] bool isOutlined() const { return m_outlined; }
    [[nodiscard]] bool isDark() const { return m_dark; }
    [[nodiscard]] QColor color() const { return m_color; }
    /// The label's colour as drawn.
    [[nodiscard]] QColor ink() const;
    [[nodiscard]] bool isPressable() const { return (m_action || m_inert) && isEnabled(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    Action m_action;
    bool m_outlined;
    QColor m_color;
    bool m_inert;
    bool m_dark;
};

/// A 36-pixel square icon action: a rounded border in `color` at 70 % opacity and the icon in
/// `color` (amber drawn darker); `text` is its tooltip and accessible name. Owned by its parent;
/// UI thread.
class OsIconAct final : public QAbstractButton {
    Q_OBJECT
public:
    OsIconAct(const QString &icon, const QString &text, QColor color, std::function<void()> action,
              QWidget *parent = nullptr);

    [[nodiscard]] QString iconName() const { return m_icon; }
    [[nodiscard]] QSize sizeHint() const override { return QSize(36, 36); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QColor m_color;
};

/// Amber reads too light on white: the darker amber of labels and icons.
[[nodiscard]] QColor osInk(const QColor &color);

/// A white box with rounded corners and a light border, and a 4-pixel bar in `color` along its
/// left edge; the caller gives it its layout. UI thread.
[[nodiscard]] QFrame *osAccentBox(const QColor &color, const QString &objectName);

/// Asks a question in an in-window dialog: a title line (with `icon` in `tone` when given, the
/// title then in `tone`), the message (plain text, scrollable), the cancel label as a text
/// button and the confirm label as a filled button in `tone` at least 44 high. Completes with
/// true only when the confirm button closed it. View keys "os-confirm-ok", "os-confirm-cancel",
/// "os-confirm-title", "os-confirm-message". UI thread; the caller re-checks its guard.
QCoro::Task<bool> osConfirm(QWidget *context, QString title, QString message, QString confirm,
                            QString cancel, QColor tone = QColor(), QString icon = {});
