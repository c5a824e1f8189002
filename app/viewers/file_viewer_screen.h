#pragma once

#include "viewers/viewer_hub.h"
#include "viewers/viewer_item.h"
#include "viewers/viewer_sources.h"
#include "viewers/viewer_strings.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QMenu;
class QToolButton;
class KLoadCycle;
class KLoadTicket;
class KLoading;
class KViewerBody;
class KViewerTempDir;

/// The one full-page viewer of the program: one file of `items` at a time, moving through them
/// with buttons and keys (Left, "[", Page Up / Right, "]", Page Down; Esc leaves full screen,
/// then closes), full screen, saving the file, opening it in another application or in the
/// browser. Its local copies live in a private temporary directory ("brisel-viewer-…") that
/// goes with the page. What shows for the file is a `KViewerBody`, new for every item.
///
/// Built with the items, the index shown first (kept within the list), the language of its
/// texts (none: the session's) and a label for the position line ("docs.zip · 3 / 12").
/// Callers push it as a page of its own (`kOpenViewer`). Owned by its navigator; UI thread.
class KFileViewerScreen final : public QWidget {
    Q_OBJECT
public:
    /// PDF bytes → PNG page images, one result per page, in order.
    using RasterPdf = std::function<QFuture<QByteArray>(QByteArray pdf)>;
    /// The directory in which the page makes its own temporary directory.
    using TempRoot = std::function<QCoro::Task<QString>()>;
    /// Opens a local file in the system's application for it; true when the system did.
    using OpenExternal = std::function<QCoro::Task<bool>(QString path)>;
    /// Offers to save `bytes` under the suggested name; true when saved, false when the user
    /// cancelled; throws when writing failed. `parent` is the page asking.
    using SaveFile =
        std::function<QCoro::Task<bool>(QString name, QByteArray bytes, QWidget *parent)>;

    /// The process-wide operations (defaults: `kpdf::rasterise`, the system's temporary
    /// directory, the desktop's file opener, the save dialog). Setting an empty function puts
    /// the default back.
    [[nodiscard]] static const RasterPdf &rasterPdf();
    [[nodiscard]] static const TempRoot &tempRoot();
    [[nodiscard]] static const OpenExternal &openExternal();
    [[nodiscard]] static const SaveFile &saveFile();
    static void setRasterPdf(RasterPdf op);
    static void setTempRoot(TempRoot op);
    static void setOpenExternal(OpenExternal op);
    static void setSaveFile(SaveFile op);

    KFileViewerScreen(QList<KViewerItem> items, int initialIndex = 0,
                      std::optional<QString> lang = std::nullopt, QString label = {},
                      QWidget *parent = nullptr);
    ~KFileViewerScreen() override;

    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] int count() const { return int(m_items.size()); }
    [[nodiscard]] const QList<KViewerItem> &items() const { return m_items; }
    [[nodiscard]] const ViewerStrings &texts() const { return m_texts; }
    [[nodiscard]] QString lang() const { return m_texts.lang(); }
    /// The title: the shown item's name.
    [[nodiscard]] QString titleText() const;
    /// The position line ("docs.zip · 3 / 12"; "" with one item and no label).
    [[nodiscard]] QString positionText() const;
    [[nodiscard]] bool fullScreen() const { return m_full; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] KViewerBody *body() const { return m_body; }
    /// The body's picture, state and failure (see `KViewerBody`).
    [[nodiscard]] QImage picture() const;
    [[nodiscard]] bool settled() const;
    [[nodiscard]] bool failed() const;
    /// The page's temporary directory once made ("" before, or when making it failed).
    [[nodiscard]] QString tempDir() const;

    void showIndex(int index);
    /// Moves by `step` items when the target exists; drops the bytes of the item left.
    void go(int step);
    void next() { go(+1); }
    void previous() { go(-1); }
    void toggleFullScreen();
    /// Saves the shown file through `saveFile` (ignored while a save or open runs).
    void download();
    /// Opens the shown file in another application (ignored while a save or open runs).
    void openOther();
    /// A local file with the item's bytes in the page's directory (written once, reused).
    QCoro::Task<QString> localCopy(KViewerItem item);

Q_SIGNALS:
    /// The shown item finished loading (or failed).
    void itemSettled(int index);
    /// A save or open finished.
    void busyChanged(bool busy);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> run(std::function<QCoro::Task<void>()> job);
    QCoro::Task<void> doDownload();
    QCoro::Task<void> doOpenOther();
    QCoro::Task<void> loadMorePlan(KLoadTicket ticket);
    QCoro::Task<QString> dir();
    void snack(const QString &text);
    void refreshTexts();
    void refreshChrome();
    void placeFloating();
    void closePage();
    [[nodiscard]] QString t(const char *key) const;

    QList<KViewerItem> m_items;
    int m_index = 0;
    ViewerStrings m_texts;
    QString m_label;
    KLoadCycle *m_cycle = nullptr;
    bool m_full = false;
    bool m_busy = false;
    QString m_webUrl;
    bool m_planKnown = false;
    QMetaObject::Connection m_renamed;
    std::shared_ptr<KViewerTempDir> m_dir;

    QWidget *m_topBar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_pos = nullptr;
    KLoading *m_ring = nullptr;
    QToolButton *m_download = nullptr;
    QToolButton *m_more = nullptr;
    QMenu *m_moreMenu = nullptr;
    QWidget *m_bottomBar = nullptr;
    QAbstractButton *m_prev = nullptr;
    QAbstractButton *m_next = nullptr;
    QLabel *m_bottomPos = nullptr;
    QWidget *m_bodyHost = nullptr;
    KViewerBody *m_body = nullptr;
    QWidget *m_floating = nullptr;
    QAbstractButton *m_fullPrev = nullptr;
    QAbstractButton *m_fullNext = nullptr;
};

/// Pushes the viewer for `items` on the program's navigator and completes when it is closed;
/// completes at once without items.
QCoro::Task<void> kOpenViewer(QList<KViewerItem> items, int index, std::optional<QString> lang,
                              QString label);

/// Pushes a viewer page made elsewhere without waiting for it to close.
void kPushViewer(KFileViewerScreen *viewer);
/// The same on the program's root navigator, above any desktop tab.
void kPushViewerOnRoot(KFileViewerScreen *viewer);
