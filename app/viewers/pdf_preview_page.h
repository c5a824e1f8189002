#pragma once

#include "viewers/viewer_strings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class KOverlayHost;
class QBuffer;
class QLabel;
class KPdfDocument;
class QTemporaryDir;
class QToolButton;

/// A PDF shown over the whole window (over a dialog that opened it too): its pages in a
/// scrolling view and, in the bar, Print (the desktop's print dialog, the job named by the
/// document), "Save a copy…" (the save dialog, the document's name offered, the bytes written
/// unchanged) and "Open with…" (a temporary copy under the document's name handed to the
/// desktop). The name is made safe as a file name (no folders, no reserved characters). Owned by
/// its overlay; UI thread.
class KPdfPreviewPage final : public QWidget {
    Q_OBJECT
public:
    KPdfPreviewPage(QByteArray pdf, QString name, std::optional<QString> lang = std::nullopt,
                    QWidget *parent = nullptr);
    ~KPdfPreviewPage() override;

    /// Whether `bytes` are a PDF document: at least five bytes beginning with "%PDF-". An answer
    /// that is not one (an archive, a calendar, an error page) is never previewed or saved as one.
    [[nodiscard]] static bool isPdf(const QByteArray &bytes);

    /// Shows a preview over `from`'s window and completes when it closes. The bar shows
    /// `title`, or the document's name when it is empty; a non-empty `hint` shows as a grey line
    /// under the bar. Bytes that are no PDF (`isPdf`) open nothing: a failure snack bar over
    /// `from` says the file could not be opened. Callers hand any answer as it came.
    static QCoro::Task<void> open(QWidget *from, QByteArray pdf, QString name, QString title = {},
                                  QString hint = {});
    /// The same with the bar in `barGround`, its title and icons in `barInk`.
    static QCoro::Task<void> open(QWidget *from, QByteArray pdf, QString name, QString title,
                                  QColor barGround, QColor barInk);

    /// The page without its bar, to sit inside another page (a card's box): only the pages in
    /// their scrolling view. Owned by `parent`. A page made of bytes that are no PDF shows no
    /// pages, only the notice that the file could not be opened, and offers no action.
    [[nodiscard]] static KPdfPreviewPage *embedded(QByteArray pdf, QString name,
                                                   QWidget *parent = nullptr);
    [[nodiscard]] bool hasBar() const;

    /// Shows `title` in the bar in place of the document's name.
    void setTitle(const QString &title);
    [[nodiscard]] QString title() const;
    /// Paints the bar in `ground` with its title and icons in `ink` (the theme's until then).
    void setBarColors(const QColor &ground, const QColor &ink);
    /// A grey line under the bar ("pdf-preview-hint"); hidden while empty.
    void setHint(const QString &hint);
    [[nodiscard]] QString hint() const;

    /// The file name the document is saved and opened under.
    [[nodiscard]] const QString &fileName() const { return m_name; }
    [[nodiscard]] int pageCount() const;
    /// What the last action said ("" when nothing).
    [[nodiscard]] QString notice() const;

    QCoro::Task<bool> print();
    QCoro::Task<bool> saveCopy();
    QCoro::Task<bool> openWith();

protected:
    /// Narrow windows show the bar's actions as icons only (their names stay as tooltips).
    void resizeEvent(QResizeEvent *event) override;

private:
    void say(const QString &text, bool failure);
    /// The host to show a preview in; none when there is none or `pdf` is refused.
    [[nodiscard]] static KOverlayHost *refusedOrHost(QWidget *from, const QByteArray &pdf);

    QByteArray m_pdf;
    QString m_name;
    ViewerStrings m_texts;
    QBuffer *m_buffer = nullptr;
    KPdfDocument *m_document = nullptr;
    QWidget *m_view = nullptr;
    QLabel *m_notice = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_hint = nullptr;
    QList<QToolButton *> m_actions;
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_busy = false;
};
