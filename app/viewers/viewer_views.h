#pragma once

#include "ui/modules/media_player.h"
#include "viewers/viewer_files.h"
#include "viewers/viewer_item.h"
#include "viewers/viewer_strings.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSlider;
class QStackedWidget;
class QSvgRenderer;
class KLoading;

/// The views of the document viewer's body. Each is owned by its parent, lives on the UI thread
/// and drops work that finishes after it is gone.

/// A picture (raster image or SVG drawing) fitted into the box with 6 px around it, zoomed
/// between 0.5 and 10 times by the wheel, panned by dragging; a double click zooms to 2.5 times
/// around the clicked point, or back to the whole picture when zoomed past 1.01.
class KZoomBox final : public QWidget {
    Q_OBJECT
public:
    explicit KZoomBox(QWidget *parent = nullptr);
    ~KZoomBox() override;
    /// Shows `image` (the previous frame stays until a new one is set).
    void setImage(QImage image);
    /// Shows an SVG drawing; false when it cannot be drawn.
    bool setSvg(const QByteArray &svg);
    /// The width-to-height ratio the content is fitted at (0: the picture's own).
    void setAspect(double aspect);
    [[nodiscard]] const QImage &image() const { return m_image; }
    [[nodiscard]] const QTransform &transform() const { return m_transform; }
    /// The largest axis scale of the transformation.
    [[nodiscard]] double scale() const;
    void setTransform(const QTransform &transform);
    /// The double tap at `pos` (box coordinates).
    void doubleTap(QPointF pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] QRectF contentRect() const;
    QImage m_image;
    QImage m_scaled; // m_image at the fitted size, while unzoomed
    std::unique_ptr<QSvgRenderer> m_svg;
    double m_aspect = 0;
    QTransform m_transform;
    QPointF m_dragFrom;
};

/// Pages to move through one at a time: each page is built by `builder` when first shown; a bar
/// under them ("viewer-page-prev", "viewer-page" "Page {p} of {n}", "viewer-page-next") shows
/// when there is more than one page or more may come (the count then followed by "…").
class KPagedView final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(int index)>;
    KPagedView(int count, Builder builder, ViewerStrings texts, bool more,
               QWidget *parent = nullptr);
    /// Grows or settles the page list (pages already built stay).
    void setCount(int count, bool more);
    void setPage(int index);
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] QString label() const;
    [[nodiscard]] bool barShown() const;
    /// The page widget when built, else null.
    [[nodiscard]] QWidget *pageWidget(int index) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refresh();
    int m_count;
    Builder m_builder;
    ViewerStrings m_texts;
    bool m_more;
    int m_page = 0;
    QList<QPointer<QWidget>> m_built;
    QStackedWidget *m_stack;
    QWidget *m_bar;
    QAbstractButton *m_prev;
    QAbstractButton *m_next;
    QLabel *m_label;
    QPointF m_pressAt;
};

/// A PDF rasterised on this device (through `KFileViewerScreen::rasterPdf`), its pages shown as
/// they arrive in a `KPagedView`; `failure` builds what shows when no page can be shown.
class KLocalPdfView final : public QWidget {
    Q_OBJECT
public:
    KLocalPdfView(QByteArray pdf, ViewerStrings texts, std::function<QWidget *()> failure,
                  QWidget *parent = nullptr);
    ~KLocalPdfView() override;
    [[nodiscard]] int pages() const { return int(m_pages.size()); }
    [[nodiscard]] bool done() const { return m_done; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] KPagedView *pager() const { return m_pager; }

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    ViewerStrings m_texts;
    std::function<QWidget *()> m_failure;
    QList<QByteArray> m_pages;
    QFutureWatcher<QByteArray> m_watcher;
    bool m_done = false;
    bool m_failed = false;
    QWidget *m_shown = nullptr;
    KPagedView *m_pager = nullptr;
};

/// A text file with line numbers: read-only, selectable, the number column painted beside it
/// ((digits of the line count) × 8 + 10 px), the `not_utf8` strip over text that was not clean
/// UTF-8; at most the first 2,000,000 characters. Large files are decoded in a worker.
class KTextFileView final : public QWidget {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxChars = 2'000'000;
    static constexpr qsizetype kDecodeOffThread = 512 * 1024;
    KTextFileView(QByteArray bytes, ViewerStrings texts, QWidget *parent = nullptr);
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] bool clean() const { return m_clean; }
    [[nodiscard]] int lineCount() const;
    [[nodiscard]] int gutterWidth() const;
    [[nodiscard]] QPlainTextEdit *editor() const { return m_editor; }

Q_SIGNALS:
    void shown();

private:
    QCoro::Task<void> load(QByteArray bytes);
    void present(bool clean, QString text);
    ViewerStrings m_texts;
    bool m_ready = false;
    bool m_clean = true;
    QPlainTextEdit *m_editor = nullptr;
};

/// Plays an audio or video file from the local file `file` answers: a music note for audio, the
/// picture at its aspect ratio (16:9 when the player knows none) in a zoom box for video, and a
/// bar with play/pause, a slider over the duration and "position / duration". `failure` builds
/// what shows when the file cannot be copied, opened or started.
class KMediaView final : public QWidget {
    Q_OBJECT
public:
    using FileGetter = std::function<QCoro::Task<QString>()>;
    KMediaView(FileGetter file, bool audio, ViewerStrings texts, std::function<QWidget *()> failure,
               QWidget *parent = nullptr);
    ~KMediaView() override;
    [[nodiscard]] bool failed() const { return m_failed; }
    /// Whether the player is made (once the file is there).
    [[nodiscard]] bool hasPlayer() const { return m_player != nullptr; }
    /// The media module's player (null before the file is there, or without the module).
    [[nodiscard]] QObject *player() const { return m_player ? m_player->object() : nullptr; }
    [[nodiscard]] double aspect() const;
    [[nodiscard]] int sliderMaximum() const;
    [[nodiscard]] QString timeText() const;

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> start(FileGetter file);
    void fail();
    void buildPlayer();
    void refresh();
    bool m_audio;
    ViewerStrings m_texts;
    std::function<QWidget *()> m_failure;
    bool m_failed = false;
    KMediaPlayer *m_player = nullptr;
    KZoomBox *m_picture = nullptr;
    QAbstractButton *m_play = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_time = nullptr;
    KLoading *m_loading = nullptr;
};

/// The files of a ZIP archive: the `zip_count` strip and one row per shown entry (its kind's
/// icon, name, folder and size); a row opens all entries in a nested viewer at that entry, with
/// the archive's name as its label. Damaged or empty archives show `failure(message)`.
class KZipListView final : public QWidget {
    Q_OBJECT
public:
    KZipListView(QString name, QByteArray archive, ViewerStrings texts,
                 std::function<QWidget *(QString)> failure, QWidget *parent = nullptr);
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] const QList<KZipEntry> &entries() const { return m_entries; }
    [[nodiscard]] QListWidget *list() const { return m_list; }
    /// The items of the listing (made anew on each call; they read from the archive).
    [[nodiscard]] QList<KViewerItem> items() const;
    void openRow(int row);

Q_SIGNALS:
    void shown();

private:
    QCoro::Task<void> load();
    void present(bool failed);
    QString m_name;
    std::shared_ptr<const QByteArray> m_archive;
    ViewerStrings m_texts;
    std::function<QWidget *(QString)> m_failure;
    QList<KZipEntry> m_entries;
    bool m_ready = false;
    QListWidget *m_list = nullptr;
};

/// The actions of the unsupported-file pane; empty ones are not offered.
struct KFallbackActions {
    std::function<void()> save;
    std::function<void()> openOther;
    std::function<void()> openWeb;
    std::function<void()> retry;
};

/// The pane for a file shown without a preview: its kind's icon, name, facts (extension, size,
/// date, the application that opens it), the message ("viewer-fallback-msg") and the buttons
/// Try again, Download ("viewer-fallback-download"), Open in another app, Open in browser.
class KViewerFallback final : public QWidget {
    Q_OBJECT
public:
    KViewerFallback(const QString &name, KFileKind kind, const QString &message,
                    const ViewerStrings &texts, qint64 size, const QString &created,
                    const KFallbackActions &actions, QWidget *parent = nullptr);
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QStringList facts() const { return m_facts; }

private:
    QString m_message;
    QStringList m_facts;
};

/// The application known to open files of an extension ("catpart" → "CATIA"), or "".
[[nodiscard]] QString viewerAppOf(const QString &ext);
