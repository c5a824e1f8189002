#pragma once

#include "core/json.h"
#include "dadi/dadi_print.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QBuffer;
class QCheckBox;
class QComboBox;
class QLabel;
class KPdfDocument;
class QPushButton;
class QToolButton;
class KFlowLayout;
class KLoadCycle;
class KLoadTicket;
class KLoading;
class KAreaRegistry;

/// A scroll area as high as its content (up to its maximum height), so a dialog grows with its
/// body; the overlay keeps the dialog inside the window, and only then does the body scroll.
class DadiFitScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    [[nodiscard]] QSize sizeHint() const override;
};

/// The print dialog's texts: its own table in the floor language ("zh", "vi", "es" and any
/// other language read English), a server text winning where the server gave a non-empty one.
class DadiPrintTexts final {
public:
    DadiPrintTexts(QString lang, kjson::Object server);
    /// The dialog's text of `key`; the key itself when the table has none.
    [[nodiscard]] QString t(const QString &key) const;
    /// The server's text of `key` when not empty, else `fallback`.
    [[nodiscard]] QString web(const QString &key, const QString &fallback) const;

private:
    QString m_lang;
    kjson::Object m_server;
};

/// The numbered page pictures of a multi-page label PDF: every page drawn at 72 dpi once, off
/// the UI thread (the worker has a document of its own), as 132-px white cards captioned
/// "n / N" in a wrapping grid, scrolling past 460 px. A progress ring shows until they are
/// drawn, and stays when drawing fails. Owned by its parent; UI thread.
class DadiLabelThumbs final : public QWidget {
    Q_OBJECT
public:
    explicit DadiLabelThumbs(QByteArray pdf, QWidget *parent = nullptr);
    /// The captions shown, in order (empty while drawing).
    [[nodiscard]] QStringList captions() const;

Q_SIGNALS:
    void drawn();

private:
    QCoro::Task<void> draw(QByteArray pdf);

    KLoading *m_loading = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_grid = nullptr;
    KFlowLayout *m_flow = nullptr;
    QStringList m_captions;
};

/// The one dialog through which floor and office screens print a server-made PDF: the options
/// its kind allows (paper and dimensions for stock cards, orientation for receipt labels and A4
/// stock cards), a preview (the pages, or numbered thumbnails for several receipt labels), and
/// Print, which sends through the desktop's print dialog. Shown in an overlay that a click
/// outside does not close; closes with true once printed, false on Cancel or close. While it
/// prints, back is refused. Every await re-checks that the dialog is still there. UI thread.
class DadiPrintDialog final : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString kind;
        QString title;
        std::optional<QString> layout;
        kjson::Object texts;
        QString lang;
        DadiPdfLoader loader;
        DadiPrintSender sender;
    };

    explicit DadiPrintDialog(Setup setup, QWidget *parent = nullptr);
    ~DadiPrintDialog() override;

    /// Shows the dialog over `context`'s window; true when it printed.
    static QCoro::Task<bool> open(QWidget *context, Setup setup);

    /// The options the PDF is asked with now, in their order.
    [[nodiscard]] DadiPairs options() const;
    [[nodiscard]] bool thermal() const;
    [[nodiscard]] bool printing() const { return m_printing; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const QString &roll() const { return m_roll; }
    [[nodiscard]] int pageCount() const { return m_pages; }
    [[nodiscard]] bool hasPdf() const { return m_pdf.has_value(); }
    [[nodiscard]] QString error() const { return m_error.value_or(QString()); }

    /// Option changes, as the controls make them.
    void setPaper(const QString &paper);
    void setOrientation(const QString &layout);
    void setIncludeDimensions(bool include);

    QCoro::Task<void> loadPreview();
    QCoro::Task<void> fetchPreview(KLoadTicket ticket);
    QCoro::Task<void> print();

private:
    void build();
    void redraw();
    /// Applies a change of option: the preview goes, receipt labels fetch a new one.
    void changed();
    void showPdf();
    void refit();
    [[nodiscard]] QString codeText(const QString &code) const;

    Setup m_setup;
    DadiPrintTexts m_texts;
    QString m_paper = QStringLiteral("thermal_58mm");
    QString m_layout = QStringLiteral("portrait");
    bool m_dimensions = true;
    QString m_roll;
    bool m_printing = false;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<QByteArray> m_pdf;
    int m_pages = 0;
    KLoadCycle *m_cycle = nullptr;

    QScrollArea *m_scroll = nullptr;
    QToolButton *m_close = nullptr;
    QWidget *m_paperRow = nullptr;
    QComboBox *m_paperBox = nullptr;
    QCheckBox *m_dimensionsBox = nullptr;
    QWidget *m_layoutRow = nullptr;
    QComboBox *m_layoutBox = nullptr;
    QPushButton *m_previewButton = nullptr;
    KLoading *m_spinner = nullptr;
    QLabel *m_countNote = nullptr;
    QWidget *m_thumbsHolder = nullptr;
    QPointer<DadiLabelThumbs> m_thumbs;
    QWidget *m_pdfView = nullptr;
    KPdfDocument *m_document = nullptr;
    QBuffer *m_pdfBuffer = nullptr;
    QByteArray m_shownBytes;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_printButton = nullptr;
    KLoading *m_printRing = nullptr;
};

/// The "dadi_print" route, which opens these dialogs and previews from a link.
void registerDadiPrint(KAreaRegistry &registry);
