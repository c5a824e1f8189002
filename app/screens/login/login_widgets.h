#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QWidget>

class QLabel;

/// The reason box of the sign-in card: an icon beside a plain text, in the information tone
/// (amber, the session-expired notice) or the error tone (red). Its label carries the view key
/// "login-error" and the property "tone" ("info" or "error"). UI thread.
class KLoginReasonBox final : public QFrame {
    Q_OBJECT
public:
    explicit KLoginReasonBox(QWidget *parent = nullptr);
    void setReason(const QString &text, bool info);
    [[nodiscard]] QString text() const;

private:
    QLabel *m_icon;
    QLabel *m_text;
};

/// The current workspace with the way to change it ("ws_row"): an office-building icon, the
/// caption above the workspace's name and a "change" text button. Row and button run the same
/// action; both are disabled while the sign-in is busy. Screen readers read it as one button
/// named caption + ": " + name. UI thread.
class KWorkspaceRow final : public QAbstractButton {
    Q_OBJECT
public:
    explicit KWorkspaceRow(QWidget *parent = nullptr);
    void setTexts(const QString &caption, const QString &name, const QString &change);
    [[nodiscard]] QString name() const;
    [[nodiscard]] QAbstractButton *changeButton() const { return m_change; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_caption;
    QLabel *m_name;
    QAbstractButton *m_change;
};

/// The brand panel beside (wide) or above (compact) the sign-in card: a dark blue gradient with
/// a still line sketch of an operations board behind the wordmark, the maker's name, the
/// workspace chip (outside the core workspace), the tagline and, in the full form, the sub-text,
/// three points and the footer with the version. Holds no state beyond what `update…` gives.
/// UI thread.
class KLoginBrandPanel final : public QWidget {
    Q_OBJECT
public:
    explicit KLoginBrandPanel(QWidget *parent = nullptr);

    void setCompact(bool compact);
    [[nodiscard]] bool isCompact() const { return m_compact; }
    /// Texts in the current language, the workspace chip's name (empty: no chip) and the
    /// version (empty: none known).
    void updateTexts(const QString &workspaceName, const QString &version);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_compact = false;
    QWidget *m_wordmark;
    QLabel *m_maker;
    QWidget *m_chip;
    QLabel *m_chipText;
    QLabel *m_tagline;
    QLabel *m_sub;
    QWidget *m_points;
    QList<QLabel *> m_pointTexts;
    QLabel *m_footer;
};

/// Paints the brand panel's background: gradient, grid and (full form) the board sketch.
void kPaintLoginSketch(QPainter &painter, const QRectF &area, bool compact);
