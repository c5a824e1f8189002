#pragma once

// The body of one message: its HTML cleaned, fitted to the column and drawn by a text document
// that loads nothing on its own, or its plain text.

#include "core/queued_call.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QThread;
class QThreadPool;
class QScrollArea;

namespace velmail {

/// The HTML a body view may render: gumbo's tree of the body without the elements that run,
/// embed, submit or redirect (script, iframe, frame, object, embed, applet, form, input, button,
/// select, textarea, base, meta, link, svg, math, audio, video, source, template), without any
/// "on…" attribute or `srcset`, and with `href` kept only for http, https, mailto and tel.
/// Pure; any thread.
[[nodiscard]] QString sanitizeMailHtml(const QString &html);

/// A body as the view shows it at one width: fitted, cleaned, without what its styles hide
/// from the reader, each link whose text names another site followed by its real site,
/// marked for the quotes' rules, with places to break long words, and cut at the view's
/// bounds; `natural` the width a wide table keeps (0 for none); `misleading` the addresses of
/// the links whose text names another site, with the site their text names.
///
/// Pictures the body holds as `data:` addresses leave it: each becomes "kimg:<n>", its base64
/// text kept in `pictures[n]`, so that the document's layouts and paints never read, copy or
/// hash the long address again. At most `kMaxDataPictures` of them, each within
/// `MailBodyDocument::kMaxDataImage` and all within `kMaxDataPictureBytes` once decoded; those
/// past a bound (and what is no base64 picture) become "kimg:none", which shows nothing.
struct MailBodyFit {
    static constexpr int kMaxDataPictures = 100;
    static constexpr qint64 kMaxDataPictureBytes = 32LL << 20;

    QString html;
    double natural = 0.0;
    bool cut = false;
    QHash<QString, QString> misleading;
    QList<QByteArray> pictures;
};
/// What the view lays out for `html` in a column `width` wide; `cutNote` ends a body cut at
/// the view's bounds. Pure; any thread (the view runs it off the UI thread).
[[nodiscard]] MailBodyFit prepareMailBody(const QString &html, double width,
                                          const QString &cutNote);

struct MailBodyLayoutJob;
struct MailBodyLayout;

/// A message's document: every resource it names comes through `loadResource`, which hands out
/// `data:image/*` pictures up to 1 MiB and, once the view allowed remote content, the pictures
/// fetched for it; it refuses everything else (network before consent, "file:", "qrc:",
/// relative addresses). A refused network address is remembered (`refusedRemote`). UI thread,
/// but for the copy `layOutMailBody` lays out in a worker.
///
/// A body view's documents draw their pictures from the view's own store (another
/// `MailBodyDocument`, never laid out): its resources, consent, addresses and counts are theirs,
/// and it outlives them (the view shows a new document after each layout).
class MailBodyDocument final : public QTextDocument {
    Q_OBJECT
public:
    static constexpr qint64 kMaxDataImage = 1 << 20;
    static constexpr qint64 kMaxRemoteImage = 10 << 20;
    static constexpr int kMaxRemoteImages = 100;

    explicit MailBodyDocument(QObject *parent = nullptr);
    void setAllowRemote(bool allow) { (m_store ? m_store->m_allow : m_allow) = allow; }
    [[nodiscard]] bool allowRemote() const { return store().m_allow; }
    [[nodiscard]] bool refusedRemote() const { return store().m_refusedRemote; }
    /// The width pictures are decoded at, at most. Another width forgets the embedded
    /// pictures decoded for the old one: the next layout decodes them again.
    void setImageWidth(int width);
    /// The base64 texts the body's "kimg:<n>" pictures stand for (`MailBodyFit::pictures`);
    /// forgets the pictures decoded for the last body.
    void setPictures(QList<QByteArray> pictures);
    /// Embedded pictures decoded or being decoded (tests).
    [[nodiscard]] int picturesAsked() const { return store().m_picturesAsked; }
    /// Addresses asked for so far (tests; never logged).
    [[nodiscard]] const QSet<QString> &fetched() const { return store().m_fetched; }
    /// Layout passes a body view's document ran on the UI thread (tests: the view lays its
    /// documents out in a worker).
    [[nodiscard]] int uiThreadLayouts() const { return m_uiThreadLayouts; }

Q_SIGNALS:
    /// A network address was refused for want of consent (once).
    void remoteRefused();
    /// A fetched picture arrived and the document was laid out again.
    void imageArrived();

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    friend class MailBodyView;
    friend MailBodyLayout layOutMailBody(const MailBodyLayoutJob &job, QThread *home);

    [[nodiscard]] const MailBodyDocument &store() const { return m_store ? *m_store : *this; }
    void fetch(const QUrl &url);
    /// Decodes an embedded picture's base64 text in a worker into `m_images[key]`.
    void decodeLater(const QString &key, QByteArray encoded);
    /// Asks, on the UI thread, for what a copy laid out in a worker wanted and could not have
    /// there (pictures to decode, addresses to fetch, a refusal to tell).
    void askFor(const MailBodyDocument &laidOut);
    void countUiThreadLayouts();

    /// Where the resources come from (none: this document).
    QPointer<MailBodyDocument> m_store;
    /// Laid out in a worker: resources only from what was copied in, the rest noted.
    bool m_inWorker = false;
    QSet<QString> m_wantedPictures;
    QList<QUrl> m_wantedRemote;
    int m_uiThreadLayouts = 0;
    bool m_allow = false;
    bool m_refusedRemote = false;
    int m_imageWidth = 1200;
    QSet<QString> m_fetched;
    QHash<QString, QImage> m_images;
    QList<QByteArray> m_pictures;
    int m_picturesAsked = 0;
    int m_pictureGeneration = 0;
    /// Lays the document out again for the pictures that arrived, on the next turn of the
    /// event loop: a picture decoded at once arrives while the layout that asked for it runs.
    KQueuedCall m_relayout{this, [this] {
                               markContentsDirty(0, characterCount());
                               Q_EMIT imageArrived();
                           }};
};

/// What the view hands a worker to lay out: the fitted body (`MailBodyFit::html`, its remote
/// addresses held back unless `allowRemote`), the document's font and style sheet, the width
/// it is laid out at, and copies of the view's pictures (those decoded so far, by their keys,
/// and the embedded ones' base64 texts).
struct MailBodyLayoutJob {
    QString html;
    QFont font;
    QString styleSheet;
    double width = 600.0;
    bool allowRemote = false;
    int imageWidth = 1200;
    QHash<QString, QImage> images;
    QList<QByteArray> pictures;
};

/// A body's document laid out in full, moved to `home` (the UI thread), with the quotes' rules
/// measured on it (document coordinates). Owns the document until the view takes it.
struct MailBodyLayout {
    std::shared_ptr<std::unique_ptr<MailBodyDocument>> document;
    QList<QRectF> quoteRules;
    QSizeF size;
    double width = 0.0;
};
/// Builds and lays out a body's document for `job`; what it would have asked of the network or
/// a decoder is noted on the document for the UI thread. Pure; any thread (the view runs it in
/// a worker, so that a long body's parsing and layout never hold the UI thread).
[[nodiscard]] MailBodyLayout layOutMailBody(const MailBodyLayoutJob &job, QThread *home);

/// Shows one message's body. HTML (after cleaning) is fitted to the view's width off the UI
/// thread (kept while the width moves by at most one pixel), its document built and laid out
/// off the UI thread too (the UI thread only takes the laid-out document in; a picture that
/// arrives has the document laid out again there), laid out at its natural width and
/// scaled down to the column ("mail-zoom") when a table stays wider, at half size at most (then
/// in a box that scrolls sideways). Remote pictures and backgrounds stay away until "Show
/// images" is pressed for this view. Text is selectable and copyable; a link opens outside
/// (http, https, tel), a mail address through `onMailto` when given, anything else not at all;
/// a link whose text names another site than its address opens only after a question that
/// names both ("velmail-confirm-ok").
/// Blank HTML shows the text; both blank "(no content)" in italics. Owned by its parent; UI
/// thread.
class MailBodyView final : public QWidget {
    Q_OBJECT
public:
    /// A quote's rule: 3 px wide, 2 px in from the quote's edge, its text 12 px after it; up to
    /// four nested levels are drawn, deeper ones take the fourth's.
    static constexpr double kQuoteRuleOffset = 2.0;
    static constexpr double kQuoteRuleWidth = 3.0;
    static constexpr double kQuoteGap = 12.0;
    static constexpr int kQuoteDepths = 4;
    /// The most a body shows: its letters and its elements (the rest is left out, with a line
    /// that says so). A long newsletter has a tenth of either.
    static constexpr qsizetype kMaxShownText = 200'000;
    static constexpr qsizetype kMaxShownElements = 20'000;
    /// Elements nest this deep at most in the document; what lies deeper is shown flattened.
    static constexpr int kMaxViewDepth = 100;
    /// The workers the bodies are laid out in. They live as long as the program: a laid-out
    /// document keeps pointers into its worker's font cache, which Qt frees when that thread
    /// ends (the shared pool ends a thread after 30 idle seconds).
    static QThreadPool &layoutPool();

    MailBodyView(QString html, QString text, std::function<void(const QString &)> onMailto = {},
                 QWidget *parent = nullptr);
    ~MailBodyView() override;

    /// Whether the body names remote pictures or backgrounds ("<img … src=http…", "url(http…").
    [[nodiscard]] static bool hasRemote(const QString &html);
    /// `html` with remote picture sources moved to `data-ksrc` and remote CSS addresses made
    /// "none".
    [[nodiscard]] static QString blockRemote(const QString &html);

    [[nodiscard]] bool plainOnly() const { return m_plain; }
    [[nodiscard]] bool allowed() const { return m_allow; }
    [[nodiscard]] bool showsRemoteBar() const;
    /// Lets remote content in for this view ("Show images").
    void allowRemote();
    /// The scale the body is drawn at (1 unless a wide table is fitted down).
    [[nodiscard]] double scale() const { return m_scale; }
    /// The natural width the document is laid out at (0 before the first fitting).
    [[nodiscard]] double naturalWidth() const { return m_natural; }
    /// How many fittings were shown (the cache's test).
    [[nodiscard]] int fittings() const { return m_fittings; }
    /// The document shown (laid out in a worker; another one after each layout).
    [[nodiscard]] MailBodyDocument *document() const { return m_doc; }
    /// Whether the body was cut at `kMaxShownText` or `kMaxShownElements`.
    [[nodiscard]] bool cut() const { return m_cut; }
    /// The quotes' rules as the document is laid out (document coordinates, before the scale).
    [[nodiscard]] const QList<QRectF> &quoteRules() const { return m_quoteRules; }
    /// The selected text.
    [[nodiscard]] QString selectedText() const;
    /// Opens a link as the view does.
    void openLink(const QString &url);
    /// The shown links whose text names another site, with that site (after a fitting).
    [[nodiscard]] const QHash<QString, QString> &misleadingLinks() const { return m_misleading; }
    /// The width fitting and scaling work with; the layout's width by default (tests set it).
    void setBodyWidth(double width);

Q_SIGNALS:
    /// A fitting was applied (the body is shown at its width).
    void fitted();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class MailBodyCanvas;
    void refit();
    void applyFit(const QString &html, double width);
    void showDocument();
    /// Has the document laid out again in a worker: one layout at a time, the last request
    /// taken once the running one is in.
    void requestLayout();
    void startLayout();
    /// Takes in a document laid out in a worker and sizes the canvas to it.
    void adopt(MailBodyLayout laidOut);
    void rebuildBar();

    QString m_html;
    QString m_text;
    std::function<void(const QString &)> m_onMailto;
    bool m_plain = false;
    bool m_allow = false;
    bool m_cut = false;
    double m_width = -1;
    double m_forcedWidth = -1;
    QString m_fitHtml;
    double m_fitWidth = -1;
    int m_fitGen = 0;
    int m_fittings = 0;
    double m_scale = 1.0;
    double m_layoutWidth = 600.0;
    double m_natural = 0.0;
    double m_wantedScale = 1.0;
    QFont m_docFont;
    QString m_docSheet;
    bool m_layoutRunning = false;
    bool m_layoutWanted = false;
    /// A fitting whose document was not shown yet.
    bool m_fitPending = false;
    /// The pictures, consent and addresses of the body, whichever document shows it.
    MailBodyDocument *m_resources = nullptr;
    MailBodyDocument *m_doc = nullptr;
    QWidget *m_bar = nullptr;
    QWidget *m_canvas = nullptr;
    QScrollArea *m_sideways = nullptr;
    QLabel *m_plainLabel = nullptr;
    QList<QRectF> m_quoteRules;
    QHash<QString, QString> m_misleading;
};

} // namespace velmail
