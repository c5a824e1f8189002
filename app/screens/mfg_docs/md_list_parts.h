#pragma once

#include "ui/theme/chip_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

/// A summary card's dot from the server's `dot` text: "#" removed, read as RRGGBB, opaque;
/// anything unreadable gives indigo.
[[nodiscard]] QColor mdDotColor(const QString &dot);

/// A fully rounded pill (`mdpal::kPill`) in `foreground` on `background`: an optional Material
/// icon and a one-line plain label.
[[nodiscard]] KChipLabel *mdPill(const QString &text, const QColor &background,
                                 const QColor &foreground, const QString &icon = {});

/// One tab of the invoices screen: icon and label, indigo with white text when chosen, else
/// white with dark text. Owned by its parent; UI thread.
class MdTabButton final : public QAbstractButton {
    Q_OBJECT
public:
    MdTabButton(const QString &label, const QString &icon, bool chosen, QWidget *parent = nullptr);
    [[nodiscard]] bool isChosen() const { return m_chosen; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    bool m_chosen;
};

/// A summary card: the count large and bold, below it a dot and the label (two lines at most).
/// A chosen card has an indigo border on pale indigo. Owned by its parent; UI thread.
class MdSummaryCard final : public QAbstractButton {
    Q_OBJECT
public:
    MdSummaryCard(const QString &label, qint64 count, const QColor &dot, bool chosen,
                  QWidget *parent = nullptr);
    [[nodiscard]] bool isChosen() const { return m_chosen; }
    [[nodiscard]] qint64 count() const { return m_count; }
    [[nodiscard]] QColor dot() const { return m_dot; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_count;
    QColor m_dot;
    bool m_chosen;
};

/// A line of the documents table or a card of the card list: its children in a layout, a tap
/// anywhere outside a child button runs `onTap`. Painted as a white card with a grey border
/// (`card`) or as a plain line. Owned by its parent; UI thread.
class MdTapArea final : public QWidget {
    Q_OBJECT
public:
    MdTapArea(std::function<void()> onTap, bool card, QWidget *parent = nullptr);
    /// Runs the tap (what a click does).
    void tap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_card;
};

/// A white card with a light border and rounded corners: a header line (an icon, the bold
/// title), a thin rule, then `body`. Named `key`; owned by its parent; UI thread.
[[nodiscard]] QWidget *mdSectionCard(const QString &title, const QString &icon, QWidget *body,
                                     const QString &key);
