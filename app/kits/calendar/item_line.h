#pragma once

#include "kits/calendar/labels.h"
#include "kits/calendar/model.h"

#include <QWidget>

#include <functional>

class KCalTipTimer;
class QPainter;

/// The small badge that marks an item as external, visitor or internal. Other scopes (the
/// empty one too) show nothing and take no room. Painted by the views that draw items
/// themselves (`paint`), and as a widget. Owned by its parent; UI thread.
class KCalScopeBadge final : public QWidget {
    Q_OBJECT
public:
    struct Spec {
        QString scope;
        bool compact = false;
        int visitorCount = 0;
        bool verbose = false; ///< the visitor count in words ("Vis 3 people")
    };

    KCalScopeBadge(Spec spec, const KCalLabels &labels, QWidget *parent = nullptr);

    /// True for the three scopes that have a badge.
    [[nodiscard]] static bool hasBadge(const QString &scope);
    /// The badge's text ("Ext", "Vis3", "Vis 3 people", "来3"); empty for other scopes.
    [[nodiscard]] static QString text(const Spec &spec, const KCalLabels &labels);
    /// The tool tip: the scope's long text, for visitors with a count " · " and the count.
    [[nodiscard]] static QString toolTip(const Spec &spec, const KCalLabels &labels);
    /// The room the badge takes, its trailing gap included; 0 for other scopes.
    [[nodiscard]] static int width(const Spec &spec, const KCalLabels &labels);
    [[nodiscard]] static int height(bool compact);
    /// Paints the badge with its top left at `at`, vertically centred on a line of
    /// `lineHeight`; returns the room taken (as `width`).
    static int paint(QPainter &p, QPointF at, qreal lineHeight, const Spec &spec,
                     const KCalLabels &labels);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Spec m_spec;
    KCalLabels m_labels;
};

/// One item as a single line: in a month cell and in the all-day row of the day and week
/// views. Compact: a 15 px tinted chip with the badge and the title. Otherwise 19 px high: an
/// all-day item is a chip in its accent colour with a white title, a task or an item without
/// a time shows its icon, a timed item a dot and its start time. A closed item is struck
/// through at 60 % opacity. Tapping runs `onTap`; the title and subtitle show as a tool tip
/// after 600 ms. Owned by its parent; UI thread.
class KCalItemLine final : public QWidget {
    Q_OBJECT
public:
    KCalItemLine(KCalItem item, const KCalLabels &labels, bool past, bool compact,
                 std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] const KCalItem &item() const { return m_item; }
    /// The tool tip text: the title and, on a second line, the subtitle when not empty.
    [[nodiscard]] static QString tipOf(const KCalItem &item);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    KCalItem m_item;
    KCalLabels m_labels;
    bool m_past;
    bool m_compact;
    std::function<void()> m_onTap;
    KCalTipTimer *m_tip;
};

/// The legend of the three scopes (external, internal, visitor): each badge followed by its
/// text, or the badges alone when compact. Its accessible name names all three. Owned by its
/// parent; UI thread.
class KCalScopeLegend final : public QWidget {
    Q_OBJECT
public:
    KCalScopeLegend(const KCalLabels &labels, bool compact, QWidget *parent = nullptr);
};
