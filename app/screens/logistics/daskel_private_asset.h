#pragma once

#include "ui/runtime/screen.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>

class KAppBar;
class KLoading;
class KPdfDocument;
class QBuffer;
class QLabel;
class QPushButton;
class QStackedLayout;

/// The viewer of one private document of the logistics product (a staff file, a receipt, a
/// licence side), a PDF or a picture fetched from "daskel_asset.php" for the core workspace.
/// The bytes live only in memory while shown: nothing goes to a cache, a temporary file or
/// the log, and there is no save, print or open-with. Document, buffer and picture go on
/// closing, on every load and as soon as the account or workspace differs from the one it
/// opened under, which turns it to its scope message for good (the document is opened again
/// from its link). Loads are numbered; only the newest one's answer counts. Its texts are its
/// own table ("ja"/"jp" Japanese, "pt" Portuguese, else English). Owned by its navigator
/// page; UI thread.
class DaskelPrivateAssetScreen final : public KScreen {
    Q_OBJECT
public:
    /// What the viewer shows.
    enum class View { Loading, Scope, Error, Pdf, Image, Unreadable };

    DaskelPrivateAssetScreen(QString kind, qint64 id, QString label, QWidget *parent = nullptr);
    ~DaskelPrivateAssetScreen() override;

    /// True for kind "staff", "receipt", "license-front" or "license-back" (exact) and
    /// 0 < id < 10000000000.
    [[nodiscard]] static bool validSelection(const QString &kind, qint64 id);

    /// The largest document accepted: 12 MiB.
    static constexpr qint64 kMaxBytes = 12 * 1024 * 1024;
    /// Pictures are decoded at most this wide (never enlarged).
    static constexpr int kMaxDecodeWidth = 2400;
    static constexpr std::chrono::milliseconds kTimeout{45'000};
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 8.0;

    /// What a downloaded document is, by its first bytes: "pdf" ("%PDF-"), "image" (JPEG, PNG
    /// or WebP), or "" for anything else, an empty body or one above `kMaxBytes`.
    [[nodiscard]] static QString formatOf(const QByteArray &bytes);
    /// A picture decoded from `bytes`, at most `kMaxDecodeWidth` wide; null when it does not
    /// decode. Any thread.
    [[nodiscard]] static QImage decode(const QByteArray &bytes);
    /// The viewer's text of `key` in the language `lang`; a key outside the table is itself.
    [[nodiscard]] static QString text(const QString &lang, const QString &key);

    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] int generation() const { return loadCycle().seq(); }
    [[nodiscard]] bool scopeValid() const;
    /// Whether a document (bytes, PDF or picture) is held.
    [[nodiscard]] bool holdsDocument() const;
    [[nodiscard]] KPdfDocument *document() const { return m_document.get(); }
    [[nodiscard]] const QImage &image() const { return m_image; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    [[nodiscard]] QString t(const QString &key) const;
    void scopeChanged();
    void dropDocument();
    void openPdf();
    void show(View view);

    QString m_kind;
    qint64 m_id;
    QString m_label;
    QString m_token;
    QString m_workspaceKey;
    QString m_workspaceHost;
    bool m_scopeLost = false;
    View m_view = View::Loading;
    QByteArray m_bytes;
    QImage m_image;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<KPdfDocument> m_document;

    KAppBar *m_bar = nullptr;
    QStackedLayout *m_stack = nullptr;
    KLoading *m_loading = nullptr;
    QWidget *m_messagePage = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_retry = nullptr;
    QPointer<QWidget> m_documentView;
};
