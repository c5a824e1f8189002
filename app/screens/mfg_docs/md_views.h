#pragma once

#include "screens/mfg_docs/model/md_customer_access.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/tone_map.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <boost/json.hpp>

#include <functional>

class KLoading;

/// Colours and icon of a document status badge.
struct MdBadgeStyle {
    KToneColors tone; ///< text and icon, ground, border (invalid: no border)
    QString icon;     ///< Material icon name
};

/// The badge style of a document kind ("dn" for a delivery note; any other kind is styled as an
/// invoice) and status group (compared as exact text; unknown groups get the grey "block" look).
[[nodiscard]] MdBadgeStyle mdBadgeStyle(const QString &kind, const QString &group);

/// The colours of a button tone (`mdpal::kButtonTones`, `mdpal::kOutlinedButtonTones`: primary,
/// success, warning and danger; any other neutral grey), solid or outlined.
[[nodiscard]] KToneColors mdButtonTone(KToneKind tone, bool outlined);
/// The same for a server's tone word.
[[nodiscard]] KToneColors mdButtonTone(QStringView tone, bool outlined);

/// The rounded badge that shows where a delivery note or an invoice stands (`mdpal::kBadge`):
/// icon and label (one line, cut with an ellipsis) in the colours of `mdBadgeStyle`. Owned by
/// `parent`; UI thread.
[[nodiscard]] KChipLabel *mdBadge(const QString &kind, const QString &group, const QString &label,
                                  QWidget *parent = nullptr);

/// The one button of the manufacturing-documents screens: a tone (see `mdButtonTone`), solid or
/// outlined, normal (at least 38 high) or small (at least 32 × 30), an icon (a busy ring while
/// busy), a label of up to two lines, a count pill and an optional trailing view.
///
/// It is pressable only with an action and while not busy; otherwise presses by mouse, Space or
/// Enter are withheld (no `clicked`) and the button draws faded. A press runs the action and
/// emits `clicked`. The accessible name is the label, or the tool tip for an icon-only button.
/// Owned by its parent; UI thread.
class MdButton final : public QAbstractButton {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    /// `tone`: a tone word (as the server writes it).
    MdButton(const QString &label, const QString &icon, Action action, QStringView tone,
             bool outlined, bool small, QWidget *parent = nullptr);
    MdButton(const QString &label, const QString &icon, Action action, KToneKind tone,
             bool outlined, bool small, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    [[nodiscard]] QString label() const { return text(); }
    void setIconName(const QString &icon);
    [[nodiscard]] QString iconName() const { return m_icon; }
    /// An empty action gives a button that cannot be pressed.
    void setAction(Action action);
    [[nodiscard]] bool hasAction() const { return bool(m_action); }
    void setTone(KToneKind tone, bool outlined);
    [[nodiscard]] KToneKind tone() const { return m_tone; }
    [[nodiscard]] bool isOutlined() const { return m_outlined; }
    [[nodiscard]] bool isSmall() const { return m_small; }
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    /// A count above 0 shows a pill after the label.
    void setCount(int count);
    [[nodiscard]] int count() const { return m_count; }
    /// A view shown at the end of the content; the button takes it over (nullptr removes it).
    void setTrailing(QWidget *view);
    [[nodiscard]] QWidget *trailing() const { return m_trailing; }

    /// True with an action and while not busy.
    [[nodiscard]] bool isPressable() const { return m_action && !m_busy; }
    /// The colours drawn now (faded when not pressable).
    [[nodiscard]] KToneColors drawnTone() const;
    /// The busy ring while busy, else nullptr.
    [[nodiscard]] QWidget *busyRing() const;
    /// Where the count pill is drawn at the current size (empty when none shows).
    [[nodiscard]] QRect countRect() const;
    /// The label's lines as drawn at the current width (one or two; none for an empty label).
    [[nodiscard]] QStringList labelLines() const;
    /// The side space of the content: 8 when small or without a label, else 12.
    [[nodiscard]] int sidePadding() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    [[nodiscard]] bool hitButton(const QPoint &pos) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutAt(int width) const;
    [[nodiscard]] QFont labelFont() const;
    [[nodiscard]] QFont countFont() const;
    void relayout();
    void refreshAccessibleName();
    void changed();

    QString m_icon;
    Action m_action;
    KToneKind m_tone;
    bool m_outlined;
    bool m_small;
    bool m_busy = false;
    int m_count = 0;
    QPointer<QWidget> m_trailing;
    KLoading *m_ring = nullptr;
};

/// How the customer of an invoice has read it, from the invoice's `customer_access` map: read,
/// unread, overdue, no account, or not tracked (every other state). The compact form (lists)
/// shows the state and one line; the detailed form (the invoice page) adds the last read, the
/// read count, the reader and the hint. The whole view carries the state's hint as its tool
/// tip; an empty map shows a grey dash and nothing else. Every text is plain text. Stateless;
/// owned by its parent; UI thread.
class MdInvoiceAccess final : public QWidget {
    Q_OBJECT
public:
    /// A block that is not there shows a dash; texts in `lang` (the current language when
    /// empty).
    MdInvoiceAccess(const MdCustomerAccess &access, bool detailed, QWidget *parent = nullptr,
                    const QString &lang = QString());

    /// The state after mapping ("read", "unread", "overdue", "no_account" or "untracked"), or
    /// empty for a block that is not there.
    [[nodiscard]] QString state() const { return m_state; }
    /// The texts of the lines, top to bottom (the dash alone for an empty map).
    [[nodiscard]] QStringList lines() const;
    /// The colour of the state label (grey for the dash).
    [[nodiscard]] QColor toneColor() const { return m_tone; }

    /// The state a `state` text is shown as.
    [[nodiscard]] static QString mappedState(const QString &state);

private:
    QString m_state;
    QColor m_tone;
};
