/*
 * Shows a mail's attachments as tiles and takes each one through verdict, question, preview,
 * download and opening. A tile requests its verdict when built and keeps it in m_scan; preview and
 * download wait for that answer before they fetch. Tile and preview page share
 * downloadAndHandOver, which writes into the run's private directory and passes the file to
 * handOverAttachment to be opened or saved elsewhere. The preview page rebuilds its body from its
 * state fields through showBody. Widgets may be deleted during a wait, so the coroutines hold a
 * QPointer, copy the fields they need first and test the pointer afterwards.
 */
#include "kits/mail/attachments.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "kits/mail/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/auth_image.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/action_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/modules/pdf_document.h"
#include "ui/runtime/navigator.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

namespace velmail {

namespace attachments_detail {

// Gives the ending in lower case and without its dot, or an empty string: "Report.PDF" gives
// "pdf", "logs.tar.gz" gives "gz", "README" gives nothing. An ending longer than eight characters,
// or one with other characters than ASCII letters and digits, counts as none.
QString extensionOf(const QString &filename)
{
    static const QRegularExpression pattern(QStringLiteral("\\.([a-z0-9]{1,8})$"));
    const QRegularExpressionMatch match = pattern.match(filename.toLower());
    return match.hasMatch() ? match.captured(1) : QString();
}

QString lastPart(const QString &filename)
{
    // Both separators are looked for on every platform, since the name comes from a mail and not
    // from the local file system. With neither present both searches give -1 and the whole name is
    // returned; a name that ends in a separator gives an empty one.
    const qsizetype cut =
        std::max(filename.lastIndexOf(QLatin1Char('/')), filename.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? filename : filename.mid(cut + 1);
}

using velmail::sized;

QLabel *plainLabel(const QString &text, int px, QFont::Weight weight, const QColor &color,
                   QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps QLabel from guessing at markup, so a file name such as "<b>x</b>" shows
    // with its brackets instead of in bold.
    label->setTextFormat(Qt::PlainText);
    label->setFont(sized(label->font(), px, weight));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

QToolButton *iconButton(const QString &name, const QColor &color, const QString &tip,
                        const QString &key, QWidget *parent)
{
    return kitIconButton(name, color, tip, key, parent, 36);
}

// For strings that may carry markup: they are reduced to plain text because the labels that show
// them are set to Qt::PlainText and would print the tags.
QString failText(const QString &key)
{
    return htmlToText(L::app().t(key));
}

/// The private directory of the run; removed with the program.
struct RunDirectory {
    RunDirectory() : dir(QDir::tempPath() + QStringLiteral("/velmail-XXXXXX"))
    {
        // Owner-only access on the directory keeps other accounts of the machine from listing or
        // entering it, whatever the modes of the files inside. Skipped when the directory could
        // not be made; attachmentDirectory then reports an empty path.
        if (dir.isValid())
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
    }
    QTemporaryDir dir;
};

void makePrivate(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

/// A ring: the share done when above 0, else a quarter turning with the clock.
class Ring final : public QWidget {
public:
    explicit Ring(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(40, 40);
        m_turn = new QTimer(this);
        m_turn->setInterval(40);
        connect(m_turn, &QTimer::timeout, this, [this] {
            // Twelve degrees every 40 ms makes 30 steps, so one full turn takes 1.2 seconds.
            m_angle = (m_angle + 12) % 360;
            update();
        });
    }
    void set(const QString &glyph, const QColor &color, bool busy, double progress)
    {
        m_glyph = glyph;
        m_color = color;
        m_busy = busy;
        m_progress = progress;
        // The clock runs just while work is under way with no share known. The first progress
        // above 0 stops it, because from then on set() itself triggers the repaints.
        if (busy && progress <= 0)
            m_turn->start();
        else
            m_turn->stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Tokens tokens = currentTokens();
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(box, tokens.soft);
        if (!m_busy) {
            icon(m_glyph, m_color).paint(&painter, QRect(10, 10, 20, 20));
            return;
        }
        const QRectF ring = QRectF(rect()).adjusted(10, 10, -10, -10);
        painter.setPen(QPen(tokens.border, 2.5));
        painter.drawEllipse(ring);
        painter.setPen(QPen(tokens.accent, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, from three o'clock and counter-clockwise. The
        // done share therefore starts at 90 * 16, the top, and its negative span runs clockwise:
        // progress 0.25 gives -1440, a quarter ending at three o'clock. The cap at 1.0 holds the
        // arc to one turn if more bytes arrive than were announced. The turning quarter negates
        // m_angle for the same clockwise sense.
        if (m_progress > 0)
            painter.drawArc(ring, 90 * 16, -int(std::lround(std::min(1.0, m_progress) * 360 * 16)));
        else
            painter.drawArc(ring, -m_angle * 16, 90 * 16);
    }

private:
    QString m_glyph;
    QColor m_color;
    bool m_busy = false;
    double m_progress = 0;
    int m_angle = 0;
    QTimer *m_turn = nullptr;
};

/// The name on one line, cut with an ellipsis to the room it has.
class Elided final : public QLabel {
public:
    Elided(const QString &text, QWidget *parent) : QLabel(parent), m_full(text)
    {
        setTextFormat(Qt::PlainText);
        // The ignored width policy lets the layout make the label narrower than its text. With the
        // usual policy a long name would push its row wider and nothing would be cut.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Tooltips detect rich text by themselves, so "<" is escaped to keep a name from being
        // read as markup.
        setToolTip(text.toHtmlEscaped());
        // Readers hear the whole text, whatever fits on screen.
        setAccessibleName(text);
        setText(text);
    }
    [[nodiscard]] const QString &full() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // Always cut from m_full, not from the text on show: that one may already have lost its
        // end, and the name could not grow back when the widget widens.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
        QLabel::resizeEvent(event);
    }

private:
    QString m_full;
};

/// Downloads into the private directory as "<uid>_<name>", then hands the copy over. Shared by
/// the tile and the page's action; `done` runs on success and failure alike while `context`
/// lives.
QCoro::Task<void> downloadAndHandOver(QPointer<QWidget> context, qint64 uid, QString folder,
                                      MailAttachment attachment, QString name, bool ack,
                                      std::function<void(qint64, qint64)> onProgress,
                                      std::function<void()> done)
{
    // The uid in front keeps files of the same name from mails with different uids apart: uid 42
    // and "plan.pdf" are stored as "42_plan.pdf". Without a private directory the path stays empty
    // and no request is made.
    const QString dir = attachmentDirectory();
    const QString path =
        dir.isEmpty() ? QString()
                      : dir + QLatin1Char('/') + QString::number(uid) + QLatin1Char('_') + name;
    // Starts as a failure, so that a missing directory takes the same way as a failed request
    // below: done() runs, then the error toast.
    KOutcome<void> loaded = KOutcome<void>::failed(
        std::make_exception_ptr(std::runtime_error("no private folder for attachments")));
    if (!dir.isEmpty()) {
        MailApi api;
        QCoro::Task<void> loading =
            api.downloadAttachment(uid, attachment, folder, path, ack, std::move(onProgress));
        loaded = co_await kAttempt(std::move(loading));
        if (loaded)
            makePrivate(path);
    }
    // The widget may have gone during the transfer. Nothing is shown or opened then, and a
    // finished file stays in the private directory until that is removed.
    if (!context)
        co_return;
    // Runs before the hand-over, so the caller leaves its busy state before a save question can
    // open. Nothing suspends between the check above and this call, so a callback may use the
    // context widget without testing it again.
    done();
    if (!loaded) {
        toast(context, L::app().t(QStringLiteral("fail_prefix")) + errText(loaded.failure()), true);
        co_return;
    }
    QCoro::Task<void> handing =
        handOverAttachment(context, path, attachment.filename, attachment.mimeType);
    co_await std::move(handing);
}

} // namespace attachments_detail

QString attachmentPreviewKind(const MailAttachment &attachment)
{
    // The service's own answer wins if it is one of the three known kinds; any other value is
    // ignored and the MIME type and ending decide.
    const QString service = attachment.previewKind.toLower();
    if (service == u"image" || service == u"pdf" || service == u"office")
        return service;
    // Parameters are cut off before the comparison: "Image/PNG; name=x.png" becomes "image/png".
    const QString type = attachment.mimeType.section(QLatin1Char(';'), 0, 0).toLower().trimmed();
    const QString ext = attachments_detail::extensionOf(attachment.filename);
    // Type or ending is enough, and PDF is tried before images, so "scan.pdf" declared as
    // image/png still counts as "pdf".
    if (type == u"application/pdf" || ext == u"pdf")
        return QStringLiteral("pdf");
    static const QRegularExpression imageType(QStringLiteral("^image/(bmp|gif|jpeg|png|webp)$"));
    static const QRegularExpression imageExt(QStringLiteral("^(bmp|gif|jpe?g|png|webp)$"));
    if (imageType.match(type).hasMatch() || imageExt.match(ext).hasMatch())
        return QStringLiteral("image");
    // Office files are recognised by their ending alone. "plan.docx" sent as
    // application/octet-stream is "office", while a Word type on a name without an ending falls
    // through to the empty kind, which means no preview.
    static const QRegularExpression officeExt(
        QStringLiteral("^(docx?|xlsx?|pptx?|odt|ods|odp|rtf)$"));
    if (officeExt.match(ext).hasMatch())
        return QStringLiteral("office");
    return {};
}

QString attachmentSafeName(const QString &filename, bool trimmed)
{
    // Letters and digits of any script, blanks, ".", "-", "()" and "[]"; every other character
    // (line breaks and other controls, direction marks, path and shell marks) becomes "_".
    static const QRegularExpression unsafe(QStringLiteral("[^\\w .\\-()\\[\\]]|[\\p{Cc}\\p{Cf}]"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    // The path is cut first, then blanks are trimmed, then characters are replaced. Trimming ahead
    // of the replacement matters: "a.pdf" with a line break at its end becomes "a.pdf" when
    // trimmed, but "a.pdf_" when not.
    QString name = attachments_detail::lastPart(filename);
    if (trimmed)
        name = name.trimmed();
    // The Unicode option makes \w cover letters beyond ASCII; without it "ação.pdf" would turn
    // into "a__o.pdf".
    name.replace(unsafe, QStringLiteral("_"));
    // These two names mean directories, so they give an empty result, as an empty name does.
    // Callers need their own substitute or a prefix in front.
    if (name == u"." || name == u"..")
        return {};
    // At most this many bytes of UTF-8, the ending kept (a file name holds 255).
    constexpr qsizetype kMaxBytes = 200;
    // The limit leaves room for what callers add. The longest case here is "pv_", a uid of up to
    // 20 characters, "_" and ".pdf", 28 bytes more, which makes 228.
    if (name.toUtf8().size() > kMaxBytes) {
        const QString ext = attachments_detail::extensionOf(name);
        // Taken from the name itself and not from ext, which is in lower case, so ".PDF" keeps its
        // capitals.
        const QString tail = ext.isEmpty() ? QString() : name.right(ext.size() + 1);
        QString stem = name.left(name.size() - tail.size());
        const qsizetype room = kMaxBytes - tail.toUtf8().size();
        // Sizes are compared in UTF-8 bytes while the cut goes by UTF-16 units, so a surrogate
        // pair is removed whole and no half character stays. For 150 times "é" plus ".pdf", 304
        // bytes, room is 196; the stem shrinks to 98 letters and the result has exactly 200 bytes.
        while (!stem.isEmpty() && stem.toUtf8().size() > room)
            stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
        name = stem + tail;
    }
    return name;
}

QString attachmentDirectory()
{
    // Made on the first call and kept for the run, so every later call gives the same path. A
    // failed creation is kept too, and callers must be ready for the empty string.
    static attachments_detail::RunDirectory run;
    return run.dir.isValid() ? run.dir.path() : QString();
}

bool attachmentCanRunCode(const QString &path, const QString &name, const QString &mimeType)
{
    // Files that run code when opened, or install what does (packages, launch files), and
    // pages that run their scripts from disk in a browser.
    static const QStringList kRunnable = {
        "desktop",     "sh",  "appimage", "run",  "bin", "jar",   "exe",  "msi",     "bat",
        "cmd",         "py",  "pl",       "jnlp", "deb", "rpm",   "snap", "flatpak", "flatpakref",
        "flatpakrepo", "ps1", "vbs",      "html", "htm", "xhtml", "svg",  "hta"};
    // Both names are tested, as the stored one has been through attachmentSafeName and may differ
    // from the one the mail gave.
    for (const QString &candidate : {name, QFileInfo(path).fileName()}) {
        const QString lower = attachments_detail::lastPart(candidate).trimmed().toLower();
        // The text after the last dot counts, so "invoice.pdf.exe" is caught as "exe". extensionOf
        // would not do here: it stops at eight characters, and "flatpakref" and "flatpakrepo" are
        // longer.
        const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && kRunnable.contains(lower.mid(dot + 1)))
            return true;
    }
    QFile file(path);
    // A script or an ELF program is known by its first bytes even under a harmless name. A file
    // that cannot be opened skips this test and goes on to the type checks.
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(4);
        // The literal is in two pieces because E is a hex digit: written together, "\x7fE" would
        // be read as one escape.
        if (head.startsWith("#!") || head == QByteArray("\x7f"
                                                        "ELF",
                                                        4))
            return true;
    }
    static const QStringList kRunnableTypes = {
        "application/x-executable",
        "application/x-pie-executable",
        "application/x-sharedlib",
        "application/x-desktop",
        "application/x-shellscript",
        "application/x-msdownload",
        "application/x-ms-dos-executable",
        "application/x-msdos-program",
        "application/vnd.microsoft.portable-executable",
        "application/x-msi",
        "application/x-ms-installer",
        "application/java-archive",
        "application/x-java-archive",
        "application/x-python",
        "text/x-python",
        "text/x-python3",
        "application/x-perl",
        "text/x-perl",
        "application/x-bat",
        "application/x-appimage",
        "application/vnd.appimage",
    };
    const QString declared = mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (kRunnableTypes.contains(declared))
        return true;
    const QMimeDatabase types;
    // Two opinions are checked: the type Qt finds for the file on disk, and the declared one if
    // the MIME database knows it. An empty or unknown declared type is left out.
    QList<QMimeType> found = {types.mimeTypeForFile(path)};
    if (const QMimeType named = types.mimeTypeForName(declared); named.isValid())
        found.append(named);
    for (const QMimeType &type : found) {
        for (const QString &runnable : kRunnableTypes) {
            // inherits() follows the parent types, so a type that is not listed but descends from
            // a listed one counts as well.
            if (type.name() == runnable || type.inherits(runnable))
                return true;
        }
    }
    return false;
}

QCoro::Task<void> handOverAttachment(QPointer<QWidget> context, QString path, QString name,
                                     QString mimeType)
{
    // Stays false in two cases that go on alike: the file can run code and is not passed to the
    // desktop, or openUrl reported failure. Either way the user is offered a copy to save.
    bool opened = false;
    if (!attachmentCanRunCode(path, name, mimeType))
        opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!context)
        co_return;
    const L l = L::app();
    if (opened) {
        toast(context, l.t(QStringLiteral("app_attachment_saved")));
        co_return;
    }
    toast(context, l.t(QStringLiteral("app_att_no_app")));
    QByteArray bytes;
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    QString suggested = attachmentSafeName(name, true);
    // Happens for names such as "..", which attachmentSafeName empties; the stored file's own
    // name, uid included, is suggested instead.
    if (suggested.isEmpty())
        suggested = QFileInfo(path).fileName();
    QCoro::Task<KSaveOutcome> saving =
        kSaveBytesAs(context, QStringLiteral("velmail-save-copy"), suggested, bytes);
    const KSaveOutcome outcome = co_await std::move(saving);
    // The other outcomes show no message here.
    if (context && outcome == KSaveOutcome::Failed)
        toast(context, l.t(QStringLiteral("kit_save_failed")), true);
}

QString attachmentPreviewError(std::exception_ptr failure)
{
    const L l = L::app();
    // Rethrowing is how a std::exception_ptr is told apart by type. A null pointer throws nothing
    // and ends at the general text below, as do exceptions other than ApiError and statuses
    // without a text of their own.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        switch (error.status()) {
        case 0:
            return l.t(QStringLiteral("app_offline"));
        case 404:
            return attachments_detail::failText(QStringLiteral("att_preview_error"));
        case 413:
            return l.t(QStringLiteral("app_att_too_large"));
        case 415:
            return attachments_detail::failText(QStringLiteral("att_preview_none"));
        case 502:
        case 504:
            return l.t(QStringLiteral("app_att_converter_down"));
        default:
            if (hasOwnWords(error))
                return error.message();
        }
    } catch (...) {
    }
    return attachments_detail::failText(QStringLiteral("att_preview_error"));
}

// ---- The tile -------------------------------------------------------------------------------

AttachmentTile::AttachmentTile(qint64 uid, QString folder, MailAttachment attachment,
                               QWidget *parent)
    : QWidget(parent), m_uid(uid), m_folder(std::move(folder)), m_attachment(std::move(attachment)),
      m_kind(attachmentPreviewKind(m_attachment))
{
    // m_kind is worked out from the member m_attachment, since the parameter has been moved from
    // by then. Members are initialised in the order of their declaration, so m_attachment must be
    // declared ahead of m_kind.
    setObjectName(QStringLiteral("velmail-att-tile"));
    setAccessibleName(m_attachment.filename);
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(190);
    setMaximumWidth(280);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const Tokens tokens = currentTokens();
    const L l = L::app();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 6, 10);
    row->setSpacing(10);
    auto *ring = new attachments_detail::Ring(this);
    ring->setObjectName(QStringLiteral("velmail-att-glyph"));
    const auto [glyphName, glyphColor] = glyph();
    ring->set(glyphName, glyphColor, false, 0);
    row->addWidget(ring, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    auto *name = new attachments_detail::Elided(m_attachment.filename, this);
    name->setObjectName(QStringLiteral("velmail-att-name"));
    name->setFont(attachments_detail::sized(name->font(), mail_type::kFileNamePx, QFont::Medium));
    QPalette ink = name->palette();
    ink.setColor(QPalette::WindowText, tokens.ink);
    name->setPalette(ink);
    column->addWidget(name);
    QString sizeLine = humanBytes(m_attachment.size);
    if (previewable())
        sizeLine += QStringLiteral(" · ") + l.t(QStringLiteral("att_open_preview"));
    auto *size = new attachments_detail::Elided(sizeLine, this);
    size->setObjectName(QStringLiteral("velmail-att-size"));
    size->setFont(attachments_detail::sized(size->font(), mail_type::kFileSizePx, QFont::Normal));
    QPalette muted = size->palette();
    muted.setColor(QPalette::WindowText, tokens.muted);
    size->setPalette(muted);
    column->addWidget(size);
    QPointer<AttachmentTile> self(this);
    // The chip starts without a verdict and setScan fills it in later. Until then m_scan is empty
    // and the callback does nothing; afterwards a click on a warned or dangerous verdict starts
    // the download, which opens the question.
    m_chip = scanChip(
        std::nullopt,
        [self] {
            if (self && self->m_scan && self->m_scan->needsConfirm())
                self->download();
        },
        this);
    column->addWidget(m_chip, 0, Qt::AlignLeft);
    row->addLayout(column, 1);

    if (previewable()) {
        m_eye = attachments_detail::iconButton(QStringLiteral("eye"), tokens.accent,
                                               l.t(QStringLiteral("rd_view_online")),
                                               QStringLiteral("velmail-att-eye"), this);
        connect(m_eye, &QToolButton::clicked, this, &AttachmentTile::preview);
        row->addWidget(m_eye, 0, Qt::AlignVCenter);
    }
    m_download = attachments_detail::iconButton(QStringLiteral("download"), tokens.muted,
                                                l.t(QStringLiteral("download")),
                                                QStringLiteral("velmail-att-download"), this);
    connect(m_download, &QToolButton::clicked, this, &AttachmentTile::download);
    row->addWidget(m_download, 0, Qt::AlignVCenter);

    // The verdict is asked at once; tiles of one attachment share the request.
    kDetach(
        [](QPointer<AttachmentTile> tile, qint64 uid, QString folder,
           MailAttachment attachment) -> QCoro::Task<void> {
            QCoro::Task<AttachmentScan> asking = scanAttachment(uid, folder, attachment);
            const AttachmentScan scan = co_await std::move(asking);
            // A tap may have fetched the verdict through knownScan in the meantime; the first one
            // stored is kept.
            if (tile && !tile->m_scan)
                tile->setScan(scan);
        }(self, m_uid, m_folder, m_attachment),
        QStringLiteral("checking an attachment"));
}

std::pair<QString, QColor> AttachmentTile::glyph() const
{
    const Tokens tokens = currentTokens();
    if (m_kind == u"image")
        return {QStringLiteral("eye"), palette::kGlyphImage};
    if (m_kind == u"pdf")
        return {QStringLiteral("file"), palette::kGlyphPdf};
    if (m_kind == u"office")
        return {QStringLiteral("file"), tokens.accent};
    // Endings matter just for files without a preview kind; the kind has already chosen the glyph
    // of the others.
    const QString ext = attachments_detail::extensionOf(m_attachment.filename);
    static const QRegularExpression archive(QStringLiteral("^(zip|rar|7z|gz|tar)$"));
    if (archive.match(ext).hasMatch())
        return {QStringLiteral("archive"), tokens.muted};
    if (ext == u"ics")
        return {QStringLiteral("calendar"), tokens.accent};
    if (ext == u"html" || ext == u"htm")
        return {QStringLiteral("globe"), tokens.muted};
    if (ext == u"eml" || ext == u"msg")
        return {QStringLiteral("mail"), tokens.muted};
    return {QStringLiteral("paperclip"), tokens.muted};
}

QSize AttachmentTile::sizeHint() const
{
    // Asks for the full 280 pixels, the maximum set in the constructor, and for a height of at
    // least 72.
    return {280, std::max(72, QWidget::sizeHint().height())};
}

void AttachmentTile::setScan(const AttachmentScan &scan)
{
    m_scan = scan;
    setScanChipVerdict(m_chip, scan);
    // The chip is not the only thing that changes: paintEvent takes the border colour from m_scan.
    update();
}

void AttachmentTile::activate()
{
    if (previewable())
        preview();
    else
        download();
}

void AttachmentTile::preview()
{
    kDetach(runPreview(QPointer<AttachmentTile>(this)), QStringLiteral("previewing an attachment"));
}

void AttachmentTile::download()
{
    kDetach(runDownload(QPointer<AttachmentTile>(this)),
            QStringLiteral("downloading an attachment"));
}

// Static and given a QPointer instead of using this, because the tile can be deleted while the
// request is out. An empty result tells the caller that the tile is gone and that it has to stop.
QCoro::Task<std::optional<AttachmentScan>> AttachmentTile::knownScan(QPointer<AttachmentTile> self)
{
    // The verdict the tile holds, or the server's, kept on the tile; none once the tile is gone.
    if (!self)
        co_return std::nullopt;
    if (self->m_scan) {
        // A copy: this QCoro moves from what co_return is given, even from a member.
        std::optional<AttachmentScan> held = self->m_scan;
        co_return held;
    }
    const qint64 uid = self->m_uid;
    const QString folder = self->m_folder;
    const MailAttachment attachment = self->m_attachment;
    QCoro::Task<AttachmentScan> asking = scanAttachment(uid, folder, attachment);
    const AttachmentScan answer = co_await std::move(asking);
    if (!self)
        co_return std::nullopt;
    // The constructor's request may have answered first; its verdict then stays on the tile.
    if (!self->m_scan)
        self->setScan(answer);
    co_return answer;
}

// Two flags are at work. m_busy spans the whole run, from the first tap through question and
// transfer, and turns further taps away. m_downloading covers the transfer alone and drives the
// ring and the button. Each way out with the tile still alive must clear m_busy, or the tile would
// take no more downloads.
QCoro::Task<void> AttachmentTile::runDownload(QPointer<AttachmentTile> self)
{
    if (!self || self->m_busy)
        co_return;
    // Busy from the first tap: a second one while the question is open starts nothing.
    self->m_busy = true;
    const qint64 uid = self->m_uid;
    const QString folder = self->m_folder;
    const MailAttachment attachment = self->m_attachment;
    QCoro::Task<std::optional<AttachmentScan>> knowing = knownScan(self);
    const std::optional<AttachmentScan> scan = co_await std::move(knowing);
    if (!self || !scan)
        co_return;
    bool ack = false;
    if (scan->needsConfirm()) {
        QCoro::Task<bool> asking = showScanDialog(self, attachment, *scan, false);
        const bool go = co_await std::move(asking);
        if (!self)
            co_return;
        if (!go) {
            self->m_busy = false;
            Q_EMIT self->downloadEnded();
            co_return;
        }
        // The acknowledgement goes with the request just for a dangerous file whose question was
        // answered with yes. A confirmed warning downloads with ack still false.
        ack = scan->isDanger();
    }
    auto *ring = self->findChild<attachments_detail::Ring *>();
    const auto [glyphName, glyphColor] = self->glyph();
    // Copied into both callbacks below. self is tested before ring is touched: the ring is a child
    // of the tile and dies with it.
    const auto show = [self, ring, glyphName, glyphColor] {
        if (!self)
            return;
        ring->set(glyphName, glyphColor, self->m_downloading, self->m_progress);
        self->m_download->setEnabled(!self->m_downloading);
    };
    self->m_downloading = true;
    self->m_progress = 0;
    show();
    QString name = attachmentSafeName(attachment.filename, true);
    // Names like ".." leave nothing usable. For uid 42 the substitute is "anexo_42", stored as
    // "42_anexo_42".
    if (name.isEmpty())
        name = QStringLiteral("anexo_") + QString::number(uid);
    QCoro::Task<void> running = attachments_detail::downloadAndHandOver(
        self.data(), uid, folder, attachment, name, ack,
        [self, show](qint64 received, qint64 total) {
            // With no total known the progress stays 0 and the ring keeps turning; with one, 512
            // of 2048 bytes sets it to 0.25. The test also avoids a division by zero.
            if (self && total > 0) {
                self->m_progress = double(received) / double(total);
                show();
            }
        },
        [self, show] {
            // No test of self is needed: the tile is also the context, and downloadAndHandOver
            // checks that right before it calls this.
            self->m_downloading = false;
            self->m_busy = false;
            show();
        });
    co_await std::move(running);
    // Comes after the hand-over too, including a save question, and not right at the end of the
    // transfer.
    if (self)
        Q_EMIT self->downloadEnded();
}

QCoro::Task<void> AttachmentTile::runPreview(QPointer<AttachmentTile> self)
{
    if (!self)
        co_return;
    const qint64 uid = self->m_uid;
    const QString folder = self->m_folder;
    const MailAttachment attachment = self->m_attachment;
    QCoro::Task<std::optional<AttachmentScan>> knowing = knownScan(self);
    const std::optional<AttachmentScan> scan = co_await std::move(knowing);
    if (!self || !scan)
        co_return;
    // A dangerous file is never previewed: it takes the download's way, question first.
    if (scan->isDanger()) {
        self->download();
        co_return;
    }
    // Just "warn" asks here. "safe" and statuses the kit does not know go straight on to the page.
    if (scan->status == u"warn") {
        QCoro::Task<bool> asking = showScanDialog(self, attachment, *scan, true);
        const bool go = co_await std::move(asking);
        if (!self || !go)
            co_return;
    }
    KNavigator *navigator = KNavigator::of(self);
    if (!navigator)
        co_return;
    KPageOptions options;
    options.enterMs = 240;
    options.leaveMs = 240;
    kDetach(navigator->push(new AttachmentPreviewPage(uid, folder, attachment), options),
            QStringLiteral("showing an attachment"));
}

void AttachmentTile::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Half a pixel inwards puts the one-pixel border on pixel centres, so it stays sharp and
    // inside the widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(card, tokens.card);
    const bool danger = m_scan && m_scan->isDanger();
    painter.setPen(QPen(danger ? palette::kScanDanger.line : tokens.border, 1));
    painter.drawPath(card);
}

void AttachmentTile::mouseReleaseEvent(QMouseEvent *event)
{
    // The release has to fall inside the tile, so a press can still be called off by dragging out
    // of it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
    QWidget::mouseReleaseEvent(event);
}

// ---- The box --------------------------------------------------------------------------------

AttachmentsBox::AttachmentsBox(qint64 uid, QString folder, const QList<MailAttachment> &attachments,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("velmail-attachments"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Without attachments the box hides itself and m_tiles stays empty.
    if (attachments.isEmpty()) {
        hide();
        return;
    }
    const L l = L::app();
    const QString count =
        QString::number(attachments.size()) + QLatin1Char(' ') +
        l.t(attachments.size() == 1 ? QStringLiteral("att_one") : QStringLiteral("att_many"));
    auto *line = attachments_detail::plainLabel(count, mail_type::kFileCountPx, QFont::DemiBold,
                                                currentTokens().muted, this);
    line->setObjectName(QStringLiteral("velmail-att-count"));
    column->addWidget(line);
    auto *flow = new QWidget(this);
    auto *wrap = new KFlowLayout(flow, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const MailAttachment &attachment : attachments) {
        auto *tile = new AttachmentTile(uid, folder, attachment, flow);
        wrap->addWidget(tile);
        // The tiles belong to the flow widget; this list just points at them.
        m_tiles.append(tile);
    }
    column->addWidget(flow);
}

// ---- The page's download --------------------------------------------------------------------

AttachmentDownload::AttachmentDownload(qint64 uid, QString folder, MailAttachment attachment,
                                       bool outlined, QWidget *parent)
    : QWidget(parent), m_uid(uid), m_folder(std::move(folder)), m_attachment(std::move(attachment)),
      m_outlined(outlined)
{
    setObjectName(QStringLiteral("velmail-att-action"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const Tokens tokens = currentTokens();
    const QString label = L::app().t(QStringLiteral("download"));
    if (outlined) {
        auto *button = new KActionButton(outlinedAction(), true, this);
        button->setObjectName(QStringLiteral("velmail-att-action-button"));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Both looks share m_button, so the layout and refresh() can treat them alike. m_spinner
        // exists in the icon form alone and stays null in the outlined one.
        m_button = button;
    } else {
        auto *button =
            attachments_detail::iconButton(QStringLiteral("download"), tokens.ink, label,
                                           QStringLiteral("velmail-att-action-button"), this);
        connect(button, &QToolButton::clicked, this, &AttachmentDownload::run);
        m_button = button;
        m_spinner = new KLoading(20, tokens.accent, this);
        m_spinner->setFixedSize(36, 36);
        m_spinner->hide();
        row->addWidget(m_spinner);
    }
    row->addWidget(m_button);
}

KHeroAction AttachmentDownload::outlinedAction()
{
    KHeroAction action;
    action.label = L::app().t(QStringLiteral("download"));
    action.icon = icon(QStringLiteral("download"), currentTokens().accent);
    action.kind = KActionKind::Outline;
    // No callback while busy: the button is disabled.
    if (!m_busy)
        action.onPressed = [this] { run(); };
    return action;
}

void AttachmentDownload::refresh()
{
    // The outlined button gets a whole new action, whose callback is missing while busy; the icon
    // button is simply disabled and gives its place to the spinner.
    if (auto *outlined = qobject_cast<KActionButton *>(m_button))
        outlined->setAction(outlinedAction());
    else
        m_button->setEnabled(!m_busy);
    if (m_spinner) {
        m_spinner->setVisible(m_busy);
        m_button->setVisible(!m_busy);
    }
}

void AttachmentDownload::run()
{
    if (m_busy)
        return;
    // Set before the coroutine starts, so a second click returns above until the callback below
    // clears it.
    m_busy = true;
    refresh();
    QPointer<AttachmentDownload> self(this);
    kDetach(
        [](QPointer<AttachmentDownload> self, qint64 uid, QString folder,
           MailAttachment attachment) -> QCoro::Task<void> {
            // No verdict is asked at this point: the tile's runPreview settles that question
            // before it pushes the preview page. The name is not trimmed and may even be empty,
            // but the uid prefix still gives a valid file name.
            QCoro::Task<void> running = attachments_detail::downloadAndHandOver(
                self.data(), uid, folder, attachment,
                attachmentSafeName(attachment.filename, false), false, {}, [self] {
                    self->m_busy = false;
                    self->refresh();
                });
            co_await std::move(running);
            if (self)
                Q_EMIT self->ended();
        }(self, m_uid, m_folder, m_attachment),
        QStringLiteral("downloading an attachment"));
}

// ---- The preview page -----------------------------------------------------------------------

AttachmentPreviewPage::AttachmentPreviewPage(qint64 uid, QString folder, MailAttachment attachment,
                                             QWidget *parent)
    : QWidget(parent), m_uid(uid), m_folder(std::move(folder)), m_attachment(std::move(attachment)),
      m_kind(attachmentPreviewKind(m_attachment))
{
    setObjectName(QStringLiteral("velmail-att-preview"));
    const Tokens tokens = currentTokens();
    const L l = L::app();
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("velmail-att-preview-bar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    auto *close = attachments_detail::iconButton(QStringLiteral("x"), tokens.ink,
                                                 l.t(QStringLiteral("close")),
                                                 QStringLiteral("velmail-att-preview-close"), bar);
    connect(close, &QToolButton::clicked, this, [this] {
        if (KNavigator *navigator = KNavigator::of(this))
            navigator->pop();
    });
    row->addWidget(close);
    auto *title = new attachments_detail::Elided(m_attachment.filename, bar);
    title->setObjectName(QStringLiteral("velmail-att-preview-title"));
    title->setFont(
        attachments_detail::sized(title->font(), mail_type::kPageTitlePx, QFont::DemiBold));
    QPalette ink = title->palette();
    ink.setColor(QPalette::WindowText, tokens.ink);
    title->setPalette(ink);
    row->addWidget(title, 1);
    m_share = attachments_detail::iconButton(QStringLiteral("external"), tokens.ink,
                                             l.t(QStringLiteral("act_share")),
                                             QStringLiteral("velmail-att-preview-share"), bar);
    m_share->hide();
    connect(m_share, &QToolButton::clicked, this, &AttachmentPreviewPage::share);
    row->addWidget(m_share);
    row->addWidget(new AttachmentDownload(m_uid, m_folder, m_attachment, false, bar));
    m_column->addWidget(bar);
    showBody();
}

AttachmentPreviewPage::~AttachmentPreviewPage()
{
    // The view reads the document until it goes.
    delete m_body;
    // Must come second. Left to Qt's own clean-up, children go in the order they were added, and
    // the document is parented to the page before its view. Deleting them here also takes them off
    // the child list, so neither is deleted twice.
    delete m_document;
}

void AttachmentPreviewPage::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter(this).fillRect(rect(), tokens.dark ? tokens.bg : palette::kPreviewGround);
}

void AttachmentPreviewPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown more than once, but m_started allows a single load. Images fetch
    // through AuthImage instead, and an empty kind has nothing to load.
    if (m_started || (m_kind != u"pdf" && m_kind != u"office"))
        return;
    m_started = true;
    // After the first frame.
    QPointer<AttachmentPreviewPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            kDetach(loadDocument(self), QStringLiteral("loading an attachment preview"));
    });
}

QWidget *AttachmentPreviewPage::failView(const QString &text)
{
    const Tokens tokens = currentTokens();
    // Made without a parent: whoever calls this has to place it. It carries its own download
    // button, so the file stays within reach when the preview fails.
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("velmail-att-fail"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(
        new KIconView(icon(QStringLiteral("alert"), tokens.muted), 40, tokens.muted, view), 0,
        Qt::AlignHCenter);
    auto *label = attachments_detail::plainLabel(text, mail_type::kEmptyTextPx, QFont::Normal,
                                                 tokens.muted, view);
    label->setObjectName(QStringLiteral("velmail-att-fail-text"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addWidget(new AttachmentDownload(m_uid, m_folder, m_attachment, true, view), 0,
                      Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

// Chooses the body from the current state and is called again after each change: by the
// constructor, then at the start and the end of loadDocument. The order of the tests decides. An
// image ignores the loading fields, loading hides an older error, and an error comes before any
// bytes.
void AttachmentPreviewPage::showBody()
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    QWidget *body = nullptr;
    if (m_kind == u"image") {
        auto *picture = new AuthImage(
            QStringLiteral("attachment/") + QString::number(m_uid),
            MailApi::attachmentQuery(m_attachment, m_folder, false, true), AuthImage::Fit::Contain,
            failView(attachments_detail::failText(QStringLiteral("att_preview_error"))));
        picture->setObjectName(QStringLiteral("velmail-att-picture"));
        body = new KZoomImageView(picture, 1.0, 6.0);
    } else if (m_loading) {
        body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->addStretch(1);
        column->addWidget(new KLoading(28, tokens.accent, body), 0, Qt::AlignHCenter);
        const QString text =
            m_kind == u"office"
                ? attachments_detail::failText(QStringLiteral("att_preview_loading"))
                : l.t(QStringLiteral("loading"));
        auto *label = attachments_detail::plainLabel(text, mail_type::kEmptyTextPx, QFont::Normal,
                                                     tokens.muted, body);
        label->setObjectName(QStringLiteral("velmail-att-loading"));
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        column->addStretch(1);
    } else if (!m_error.isEmpty()) {
        body = failView(m_error);
    } else if (!m_bytes.isEmpty() && !KPdfDocument::available()) {
        body = failView(attachments_detail::failText(QStringLiteral("att_preview_none")));
    } else if (!m_bytes.isEmpty()) {
        // Made once and used again if the body is rebuilt. The buffer is a child of the document,
        // because the document reads from it for as long as it lives.
        if (!m_document) {
            m_document = new KPdfDocument(this);
            auto *buffer = new QBuffer(m_document);
            buffer->setData(m_bytes);
            buffer->open(QIODevice::ReadOnly);
            m_document->load(buffer);
        }
        QWidget *view = m_document->makeView(true);
        view->setObjectName(QStringLiteral("velmail-att-pdf"));
        QPalette ground = view->palette();
        ground.setColor(QPalette::Dark, tokens.dark ? tokens.bg : palette::kPreviewGround);
        view->setPalette(ground);
        body = view;
    } else if (m_kind.isEmpty()) {
        body = failView(attachments_detail::failText(QStringLiteral("att_preview_none")));
    } else {
        // Reached by a PDF or office page before its load has begun: there is a kind, but no
        // loading flag, error or bytes yet.
        body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->addStretch(1);
        column->addWidget(
            new KIconView(icon(QStringLiteral("file"), tokens.muted), 40, tokens.muted, body), 0,
            Qt::AlignHCenter);
        auto *name = attachments_detail::plainLabel(
            m_attachment.filename, mail_type::kPreviewNamePx, QFont::Medium, tokens.ink, body);
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
        auto *open = new QPushButton(l.t(QStringLiteral("open")), body);
        open->setObjectName(QStringLiteral("velmail-att-open"));
        connect(open, &QPushButton::clicked, this, [this] {
            if (!m_localCopy.isEmpty())
                kDetach(handOverAttachment(this, m_localCopy, m_attachment.filename,
                                           m_attachment.mimeType),
                        QStringLiteral("opening an attachment"));
        });
        column->addWidget(open, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }
    if (m_body) {
        // deleteLater leaves the old body alive until control is back in the event loop, so it is
        // hidden first to keep it from showing beside the new one.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    // setParent leaves a widget hidden, hence the show() after it has joined the layout.
    m_body->setParent(this);
    m_column->addWidget(m_body, 1);
    m_body->show();
    // Sharing works on the local copy, so the button appears once loadDocument has stored one.
    // Image pages do not load that way and keep it hidden.
    m_share->setVisible(!m_localCopy.isEmpty());
}

QCoro::Task<void> AttachmentPreviewPage::loadDocument(QPointer<AttachmentPreviewPage> self)
{
    // The caller must pass a living page: this part runs before the first wait and does not test
    // self. The timer in showEvent makes that check.
    self->m_loading = true;
    self->m_error.clear();
    self->showBody();
    const qint64 uid = self->m_uid;
    const QString folder = self->m_folder;
    const MailAttachment attachment = self->m_attachment;
    const bool office = self->m_kind == u"office";
    QString path = QStringLiteral("attachment/") + QString::number(uid);
    kjson::Object query;
    // An office file is asked for through the service's preview address, and the answer is treated
    // as a PDF from here on. For uid 42, "plan.docx" is fetched from "attachment/42/preview"; a
    // PDF comes from "attachment/42" itself.
    if (office) {
        path += QStringLiteral("/preview");
        query = MailApi::attachmentQuery(attachment, folder, false, false);
    } else {
        query = MailApi::attachmentQuery(attachment, folder, false, true);
    }
    QCoro::Task<QByteArray> asking = AppState::instance().api().bytes(path, query);
    const KOutcome<QByteArray> bytes = co_await kAttempt(std::move(asking));
    // The preview shows from a private copy of the answer.
    KOutcome<QString> copy = KOutcome<QString>::failed(bytes.failure());
    // copy already holds the request's failure, and kAttemptNow turns what is thrown inside into
    // one as well. Network errors, an empty answer and disk errors thus all reach
    // attachmentPreviewError below.
    if (bytes) {
        copy = kAttemptNow([&] {
            if (bytes->isEmpty())
                throw ApiError(200, QStringLiteral("empty"));
            const QString dir = attachmentDirectory();
            if (dir.isEmpty())
                throw std::runtime_error("no private folder for attachments");
            // "pv_" keeps preview copies apart from downloads in the same directory: uid 42 and
            // "plan.docx" give "pv_42_plan.docx.pdf" here, but "42_plan.docx" for the download.
            const QString written = dir + QStringLiteral("/pv_") + QString::number(uid) +
                                    QLatin1Char('_') +
                                    attachmentSafeName(attachment.filename, false) +
                                    (office ? QStringLiteral(".pdf") : QString());
            QSaveFile file(written);
            // QSaveFile puts the data under the final name at commit, so a short or failed write
            // leaves no half file there.
            if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() ||
                !file.commit())
                throw std::runtime_error("the preview copy could not be written");
            attachments_detail::makePrivate(written);
            return written;
        });
    }
    // The first use of self after the wait. The copy above was written from local values alone, so
    // the page may already be gone by now.
    if (!self)
        co_return;
    self->m_loading = false;
    if (!copy) {
        self->m_error = attachmentPreviewError(copy.failure());
    } else {
        self->m_localCopy = *copy;
        self->m_bytes = *bytes;
    }
    self->showBody();
    Q_EMIT self->loadEnded();
}

void AttachmentPreviewPage::share()
{
    if (m_localCopy.isEmpty())
        return;
    // Sharing on the desktop: a copy where the user wants it, or the default application.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("velmail-att-share-menu"));
    // Each click builds a new menu; without this attribute they would pile up as children of the
    // page until it closes. popup() returns at once, so the entries run later and go through self.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const L l = L::app();
    QPointer<AttachmentPreviewPage> self(this);
    menu->addAction(l.t(QStringLiteral("kit_save_copy")), this, [self] {
        if (!self)
            return;
        QByteArray bytes;
        if (QFile file(self->m_localCopy); file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        QString name = attachmentSafeName(self->m_attachment.filename, true);
        // The stored copy of an office file is the converted PDF, so "plan.docx" is suggested as
        // "plan.docx.pdf".
        if (self->m_kind == u"office")
            name += QStringLiteral(".pdf");
        kDetach(kSaveBytesAs(self, QStringLiteral("velmail-save-copy"), name, bytes),
                QStringLiteral("saving an attachment"));
    });
    menu->addAction(l.t(QStringLiteral("kit_open_with")), this, [self] {
        if (self)
            kDetach(handOverAttachment(self.data(), self->m_localCopy, self->m_attachment.filename,
                                       self->m_attachment.mimeType),
                    QStringLiteral("opening an attachment"));
    });
    menu->popup(m_share->mapToGlobal(QPoint(0, m_share->height())));
}

} // namespace velmail
