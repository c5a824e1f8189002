#pragma once

#include "screens/presentations/slide_rules.h"

#include <QPointer>
#include <QWidget>

class DxSlideHost;

// The code window that types a built-in sample beside a slide's body, and the architecture
// slide's stack of layers. UI thread.

/// How far a code window has typed: the characters shown and whether the cursor is drawn.
/// `show` tells its listeners only of a change.
class DxCodeTyping final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] int chars() const { return m_chars; }
    [[nodiscard]] bool cursor() const { return m_cursor; }
    void show(int chars, bool cursor);

Q_SIGNALS:
    void changed();

private:
    int m_chars = 0;
    bool m_cursor = true;
};

/// The code window of the slide `index`: it follows the host's slide clock while that slide is
/// on show (at most 30 updates a second), painting the typed part of its sample with colours,
/// line numbers and the cursor. Named "dx-code-<index>".
class DxCodePanel final : public QWidget {
    Q_OBJECT
public:
    DxCodePanel(DxSlideHost *host, DxSnippet snippet, int index, QWidget *parent = nullptr);
    [[nodiscard]] const DxCodeTyping &typing() const { return *m_typing; }
    [[nodiscard]] const DxSnippet &snippet() const { return m_snippet; }
    /// Repaints so far (tests: a tick that changes nothing repaints nothing).
    [[nodiscard]] int repaints() const { return m_repaints; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void tick();

    QPointer<DxSlideHost> m_host;
    DxSnippet m_snippet;
    int m_index;
    QList<double> m_times;
    QList<QRgb> m_colours;
    DxCodeTyping *m_typing;
    double m_last = -1;
    int m_repaints = 0;
};

/// A slide's body and its code window side by side (a space more than 1.6 times as wide as
/// high) or one above the other, in shares 11 to 9; the body alone when the deciding extent is
/// below 220.
class DxWithCode final : public QWidget {
    Q_OBJECT
public:
    DxWithCode(QWidget *body, QWidget *panel, QWidget *parent = nullptr);
    [[nodiscard]] QWidget *body() const { return m_body; }
    [[nodiscard]] QWidget *panel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QWidget *m_body;
    QWidget *m_panel;
};

/// The architecture slide: one tilted card per item swaying over a flowing line, one cycle
/// every 18 s of the stage's time. Named "dx-architecture".
class DxArchitecture final : public QWidget {
    Q_OBJECT
public:
    DxArchitecture(DxSlideHost *host, QList<DxCard> items, QWidget *parent = nullptr);
    [[nodiscard]] double phase() const;
    /// The height of the stack at the current scale.
    [[nodiscard]] int stackHeight() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPointer<DxSlideHost> m_host;
    QList<DxCard> m_items;
};
