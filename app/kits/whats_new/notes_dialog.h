#pragma once

#include "kits/whats_new/whats_new.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class VelmarWhatsNew;
class WhatsNewPager;

/// The size of the notes dialog for a window: the wide form on a low, wide window.
struct WhatsNewDialogMetrics {
    bool wide = false;
    int pageHeight = 0; ///< height of the page area
    int maxWidth = 0;
    int verticalMargin = 0;
    static constexpr int kSideMargin = 18;

    [[nodiscard]] static WhatsNewDialogMetrics forWindow(QSize window);
    /// The dialog's width in a window of that size.
    [[nodiscard]] int widthIn(QSize window) const;
};

/// The paged notes dialog: one note per page (picture, kind chip, title, text), page marks,
/// "don't show again", "back" and "next"/"got it". Content of an in-window dialog
/// (`KOverlayHost`); it closes its overlay with the "don't show again" flag as a bool. Pages
/// turn with the buttons, Left/Right, a horizontal drag or wheel; Esc closes like the cross.
/// Owned by the overlay; UI thread.
class WhatsNewDialog final : public QWidget {
    Q_OBJECT
public:
    WhatsNewDialog(VelmarWhatsNew &whatsNew, QList<WhatsNewRelease> releases, QString language,
                   QSize window, QWidget *parent = nullptr);

    [[nodiscard]] int pageCount() const;
    [[nodiscard]] int currentPage() const;
    [[nodiscard]] bool dontShowAgain() const { return m_dontShow; }
    [[nodiscard]] const WhatsNewDialogMetrics &metrics() const { return m_metrics; }
    [[nodiscard]] WhatsNewPager *pager() const { return m_pager; }

    void next();
    void back();
    /// Closes the overlay with the current "don't show again" flag.
    void finish();

Q_SIGNALS:
    /// Emitted when the dialog asks to close, with the flag (for hosts without an overlay).
    void finished(bool dontShowAgain);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Page {
        const WhatsNewRelease *release;
        const WhatsNewItem *item;
    };
    QWidget *buildPage(const Page &page);
    void refresh();

    VelmarWhatsNew &m_whatsNew;
    QList<WhatsNewRelease> m_releases;
    QString m_lang;
    WhatsNewStrings m_s;
    WhatsNewDialogMetrics m_metrics;
    QList<Page> m_pages;
    bool m_dontShow = false;
    WhatsNewPager *m_pager = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_marks = nullptr;
    QLabel *m_pageLabel = nullptr;
    QCheckBox *m_dontShowBox = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_primary = nullptr;
};
