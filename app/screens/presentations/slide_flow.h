#pragma once

#include "screens/presentations/model/deck_page.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class DxSlideHost;
class DxTween;

// The flow slide: numbered steps lit one after another by the slide clock. UI thread.

/// One step's card: filled and outlined by whether the step is reached (`done`) and is the
/// one active (`current`); a change of look eases over 450 ms. Named "dx-step-<i>".
class DxStepCard final : public QWidget {
    Q_OBJECT
public:
    DxStepCard(DxSlideHost *host, int index, bool done, bool current, QWidget *parent = nullptr);
    void setLook(bool done, bool current);
    [[nodiscard]] bool done() const { return m_done; }
    [[nodiscard]] bool current() const { return m_current; }
    /// The colours as painted now.
    [[nodiscard]] QColor fill() const;
    [[nodiscard]] QColor border() const;
    [[nodiscard]] QColor badge() const;
    /// The badge's number and ring.
    [[nodiscard]] QColor number() const;
    [[nodiscard]] QColor ring() const;
    /// The badge repaints as the look eases.
    void setBadge(QWidget *badge) { m_badge = badge; }
    [[nodiscard]] bool easing() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct Look {
        QColor fill, border, badge, number;
        double stroke = 1;
    };
    [[nodiscard]] Look lookFor(bool done, bool current) const;
    [[nodiscard]] Look shown() const;

    QPointer<DxSlideHost> m_host;
    int m_index;
    bool m_done;
    bool m_current;
    Look m_from;
    Look m_to;
    double m_progress = 1;
    DxTween *m_tween = nullptr;
    QWidget *m_badge = nullptr;
};

/// The steps of the flow slide `index`: a row with chevrons between the cards on a space
/// wider than 900 with at most five steps, else a scrolling list. Named "dx-flow-<index>".
class DxSteps final : public QWidget {
    Q_OBJECT
public:
    DxSteps(DxSlideHost *host, QList<DxCard> steps, int index, QWidget *parent = nullptr);
    [[nodiscard]] int active() const { return m_active; }
    [[nodiscard]] bool inRow() const { return m_row; }
    [[nodiscard]] QList<DxStepCard *> cards() const { return m_cards; }
    [[nodiscard]] int chevrons() const { return m_chevrons; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void tick();
    void build();

    QPointer<DxSlideHost> m_host;
    QList<DxCard> m_steps;
    int m_index;
    int m_active = 0;
    bool m_row = false;
    bool m_large = false;
    bool m_built = false;
    QList<DxStepCard *> m_cards;
    int m_chevrons = 0;
    QWidget *m_content = nullptr;
};
