#pragma once

class QToolButton;

#include "ui/kit/spinner_base.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

/// The program's busy indicator: a turning arc over a faint ring. The page form is a 32-pixel
/// spinner in the primary colour centred in the available space, with 32 pixels around it;
/// the inline form is a fixed `size`-pixel spinner in `color`, for a button's face while its
/// request runs or beside a line of text. Spins only while shown and animations are on
/// (`KMotion`). The bar form (`bar`) is a thin line the width of its place with a segment
/// running along it, for a list or panel that works while its content stays in view (a
/// reload, a pull past the top, a dialog's request); it stands in for an indeterminate
/// progress bar. Owned by its parent; UI thread.
class KLoading final : public KSpinnerBase {
    Q_OBJECT
public:
    explicit KLoading(QWidget *parent = nullptr);
    KLoading(int size, const QColor &color, QWidget *parent = nullptr);
    /// The bar form: `height` pixels high, in `color` (the primary colour when invalid).
    [[nodiscard]] static KLoading *bar(QWidget *parent = nullptr, int height = 3,
                                       const QColor &color = QColor());
    [[nodiscard]] bool isBar() const { return m_bar; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    QColor m_color;
    bool m_inline = false;
    bool m_bar = false;
};

/// The empty pane: a 40-pixel muted icon, 10 pixels, the message centred; 32 pixels around.
/// Owned by its parent; UI thread.
class KEmpty final : public QWidget {
    Q_OBJECT
public:
    KEmpty(const QString &message, QIcon icon, QWidget *parent = nullptr);
};

/// A plain application bar for pages without a screen frame (check pages): widgets before the
/// title, the title (plain text, the theme's application-bar roles) and widgets after it.
/// Owned by its parent; UI thread.
class KAppBar final : public QWidget {
    Q_OBJECT
public:
    explicit KAppBar(const QString &title, QWidget *parent = nullptr);
    void setTitle(const QString &title);
    /// The title's label (plain text).
    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    void addLeading(QWidget *widget);
    void addTrailing(QWidget *widget);

private:
    QHBoxLayout *m_row;
    QLabel *m_title;
};

/// The back arrow of a page's bar: goes back on the navigator that holds `page`. Named
/// `objectName`, read out as "close"; owned by `parent`.
[[nodiscard]] QToolButton *kBackButton(QWidget *page, const QString &objectName, QWidget *parent);
/// The bar of a pushed page: the back arrow ("<key>-back") that goes back on `page`'s
/// navigator, then an empty plain title; named "<key>-app-bar", the theme's bar height.
/// Owned by `page`.
[[nodiscard]] KAppBar *kPageBar(QWidget *page, const QString &key);
/// The bar of a page shown over the window (a picture, a preview): a close button named
/// `closeKey` (the close icon in the text colour, the shared "close" tooltip) that closes the
/// overlay holding `page`, then `title` as plain text. The page names the bar and fixes its
/// height. Owned by `page`.
[[nodiscard]] KAppBar *kOverlayPageBar(QWidget *page, const QString &title,
                                       const QString &closeKey);
/// The "open on the web" action at the end of a page's bar ("<key>-open-web"): an open-in-new
/// icon with the shared tooltip that hands `url()` to `kOpenWeb` when pressed. The screen
/// shows and hides it. Owned by `bar`.
QToolButton *kOpenWebBarAction(KAppBar *bar, const QString &key, std::function<QString()> url);

/// A light blue hint bar: an 18-pixel blue icon, 10 pixels, the text; 12 pixels below.
/// Owned by its parent; UI thread.
class KHintBar final : public QWidget {
    Q_OBJECT
public:
    KHintBar(const QString &text, QIcon icon, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// An alert box in one colour: fill at alpha 0.08, border at alpha 0.3, radius 8, the icon and
/// the semibold message in the colour. Owned by its parent; UI thread.
class KAlert final : public QWidget {
    Q_OBJECT
public:
    KAlert(const QString &message, const QColor &color, QIcon icon, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

/// A form field's label (bold; " *" in red when required) with an optional muted hint line.
/// Owned by its parent; UI thread.
class KFieldLabel final : public QWidget {
    Q_OBJECT
public:
    KFieldLabel(const QString &label, bool required = false, const QString &hint = {},
                QWidget *parent = nullptr);
};

/// A section heading (15 semibold) with an optional trailing view at its right end; 4 pixels
/// above, 8 below. Owned by its parent; UI thread.
class KSectionTitle final : public QWidget {
    Q_OBJECT
public:
    explicit KSectionTitle(const QString &title, QWidget *trailing = nullptr,
                           QWidget *parent = nullptr);
};
