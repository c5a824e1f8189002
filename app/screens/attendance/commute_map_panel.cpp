/*
 * Shows the commute map file of one target with its history, and lets the user pick, upload and
 * open files. `KLoadCycle` runs `fetch`, which stores the server's page in `m_answer`; its
 * `finished` signal then calls `rebuild`. `rebuild` draws the whole content anew from `m_answer`,
 * the picked file, `m_busy` and `m_historyOpen`, so code that changes one of these must call it
 * afterwards. `pick` just remembers a local file; `save` uploads it and takes the reply as the new
 * page. A change of target drops the page, the picked file and an upload still running.
 */
#include "screens/attendance/commute_map_panel.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/file_picker.h"
#include "core/session.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "ui/image/image.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/modules/pdf_document.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

constexpr QColor kPreviewGround = KRole::kSurfaceMuted;
const QStringList kPickExtensions = {
    QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),  QStringLiteral("webp"),
    QStringLiteral("gif"), QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("pdf")};

// HEIF pictures are treated apart from other images: `rebuild` gives them no preview and `open`
// sends them to the web link instead of the zoom dialog.
bool isHeif(const QString &mime)
{
    return mime == QLatin1String("image/heic") || mime == QLatin1String("image/heif");
}

/// The shared file picker (the desktop's file dialog, opened without a nested event loop and
/// never awaited on a dialog that deletes itself).
QCoro::Task<std::optional<QString>> dialogPicker(QWidget *, QStringList extensions)
{
    QStringList patterns;
    for (const QString &ext : std::as_const(extensions))
        patterns.append(QStringLiteral("*.") + ext);
    KPickOptions options;
    // All patterns go into one filter string, so "jpg" and "pdf" become "*.jpg *.pdf" and are
    // offered together.
    options.filters = {patterns.join(QLatin1Char(' '))};
    const KPickResult picked = co_await KFilePicker::pick(options);
    // An empty result becomes `nullopt`, which `pick` takes as a cancelled choice and passes over
    // without a message.
    if (picked.files.isEmpty())
        co_return std::nullopt;
    co_return picked.files.first();
}

// One picker shared by all panels, created on first use. It is returned by reference so that
// `setFilePicker` can replace it in place.
CommuteMapPanel::FilePicker &currentPicker()
{
    static CommuteMapPanel::FilePicker picker = dialogPicker;
    return picker;
}

} // namespace

CommuteMapPanel::CommuteMapPanel(QString target, QVariant reloadToken, QWidget *parent)
    : QWidget(parent), m_target(std::move(target)), m_reloadToken(std::move(reloadToken))
{
    setObjectName(QStringLiteral("commute-map-panel"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_cycle = new KLoadCycle(this, [this](KLoadTicket ticket) { return fetch(ticket); });
    // A failure shows in the panel's own place (it sizes the panel); over a shown answer a
    // failed reload stays quiet.
    m_cycle->setHostShowsFailure(true);
    connect(m_cycle, &KLoadCycle::finished, this, [this] { rebuild(); });
    // With no answer and no failure yet, this first call puts up the loading indicator. The load
    // itself starts from the event loop, after the constructor has returned.
    rebuild();
    QPointer<CommuteMapPanel> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_cycle->reload();
    });
}

QString CommuteMapPanel::endpoint()
{
    return KConfig::baseUrl() + QStringLiteral("/api/mobile/brisel/v1/commute_map_page.php");
}

QString CommuteMapPanel::fileUrl(const CommuteMapFile &file)
{
    // The id is percent-encoded so that it stays one query value: "a&b" becomes "a%26b" instead of
    // starting a second parameter.
    const QByteArray id = QUrl::toPercentEncoding(file.id);
    return KConfig::withTenant(endpoint() + QStringLiteral("?file=") + QString::fromLatin1(id));
}

QString CommuteMapPanel::historyTitle(const QString &label, qsizetype count)
{
    // Works on a copy, because `replace` changes the string in place. "Earlier (%d)" with a count
    // of 3 gives "Earlier (3)"; a label without "%d" comes back unchanged.
    return QString(label).replace(QStringLiteral("%d"), QString::number(count));
}

void CommuteMapPanel::setFilePicker(FilePicker picker)
{
    // An empty function restores the standard file dialog. The change applies to all panels, not
    // to a single one.
    currentPicker() = picker ? std::move(picker) : FilePicker(dialogPicker);
}

qint64 CommuteMapPanel::maxBytes() const
{
    // Until a page has arrived the built-in default limit holds; afterwards the server's own limit
    // does.
    return m_answer ? m_answer->maxBytes : kDefaultMaxBytes;
}

const CommuteMapLabels &CommuteMapPanel::labels() const
{
    // The static empty set gives callers something to refer to before the first answer. A
    // reference into `m_answer` lasts only until the answer is replaced, so it should not be kept
    // across a wait.
    static const CommuteMapLabels none;
    return m_answer ? m_answer->labels : none;
}

// Starts over for another target; the same target again causes no reload. The old page must go
// before `rebuild`, which then shows the loading indicator rather than the former target's files.
// `m_historyOpen` is kept, so an unfolded history stays unfolded.
void CommuteMapPanel::setTarget(const QString &target)
{
    if (target == m_target)
        return;
    m_target = target;
    // An upload on its way was for the former target: it ends silently.
    m_cycle->dropSide(QStringLiteral("upload"));
    // The dropped upload leaves `save` at its ticket test without clearing the flag, so it is
    // cleared here; otherwise the buttons would stay disabled for the new target.
    m_busy = false;
    m_answer.reset();
    m_cycle->setHasContent(false);
    // A failure left over from the former target would make `rebuild` draw the error pane, since
    // `m_answer` is now empty.
    m_cycle->clearFailure();
    m_pickedPath.clear();
    m_pickedName.clear();
    rebuild();
    m_cycle->reload();
}

// Unlike a change of target, a new token keeps the shown page and the picked file while the reload
// runs.
void CommuteMapPanel::setReloadToken(const QVariant &token)
{
    if (token == m_reloadToken)
        return;
    m_reloadToken = token;
    m_cycle->reload();
}

QCoro::Task<void> CommuteMapPanel::load()
{
    QCoro::Task<void> loading = m_cycle->reloadAndWait();
    co_await std::move(loading);
}

bool CommuteMapPanel::loading() const
{
    return m_cycle->isLoading();
}

QCoro::Task<void> CommuteMapPanel::fetch(KLoadTicket ticket)
{
    kjson::Object query;
    query["target"] = kjson::jstr(m_target);
    QCoro::Task<kjson::Object> loading = KApi::instance().get(endpoint(), query);
    kjson::Object answer = co_await std::move(loading);
    // Tested before `m_answer` is written, so an answer whose ticket has lapsed is dropped.
    // Drawing is left to the `finished` signal.
    if (!ticket)
        co_return;
    m_answer = CommuteMapPage::fromJson(answer);
}

// Remembers a local file and shows its name; nothing is sent until `save`. The panel may be
// destroyed while the picker is open, hence the guard before members are used.
QCoro::Task<void> CommuteMapPanel::pick()
{
    QPointer<CommuteMapPanel> guard(this);
    try {
        QCoro::Task<std::optional<QString>> picking = currentPicker()(this, kPickExtensions);
        const std::optional<QString> path = co_await std::move(picking);
        if (!guard || !path || path->isEmpty())
            co_return;
        const QFileInfo info(*path);
        // A missing file counts as length 0 and is turned down like an empty one. The limit is
        // inclusive: with a limit of 1000 bytes, 1000 passes and 1001 brings the error message. A
        // file turned down leaves an earlier pick in place.
        const qint64 length = info.exists() ? info.size() : 0;
        if (length > 0 && length <= maxBytes()) {
            m_pickedPath = *path;
            m_pickedName = info.fileName();
            rebuild();
        } else {
            KSnackBar::show(this, labels().errorFile, KSnackTone::Failure);
        }
    } catch (...) {
        // The button's handler does not wait for this coroutine, so a failure has to be reported
        // here to be seen.
        if (guard)
            fail(std::current_exception());
    }
}

// Uploads the picked file and shows the page that the server sends back, so no separate reload is
// needed. It does nothing without a picked file or while another upload is running.
QCoro::Task<void> CommuteMapPanel::save()
{
    if (m_busy || m_pickedPath.isEmpty())
        co_return;
    QPointer<CommuteMapPanel> guard(this);
    const QString target = m_target;
    // `setTarget` drops this side ticket, which is how an upload for a former target is told apart
    // after the wait.
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("upload"));
    m_busy = true;
    rebuild();
    KMultipartForm form;
    form.addField(QStringLiteral("target"), target);
    // The type is worked out from the file itself, by its name and content, as the picker hands
    // over nothing but a path.
    const QByteArray type = QMimeDatabase().mimeTypeForFile(m_pickedPath).name().toLatin1();
    form.addFilePath(QStringLiteral("commute_map_file"), m_pickedPath, m_pickedName, type);
    QCoro::Task<kjson::Object> uploading = KApi::instance().postMultipart(endpoint(), form);
    // `kAttempt` turns a thrown failure into a value, so the guard and ticket are tested first on
    // both outcomes.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(uploading));
    if (!guard || !ticket)
        co_return;
    if (!answer) {
        // The picked file is kept after a failure, so the user can press save again without
        // choosing it anew.
        fail(answer.failure());
    } else if (m_target == target) {
        m_answer = CommuteMapPage::fromJson(*answer);
        m_pickedPath.clear();
        m_pickedName.clear();
        m_cycle->clearFailure();
        m_cycle->setHasContent(true);
        rebuild();
        KSnackBar::show(this, labels().saved, KSnackTone::Success);
    }
    // `rebuild` emits `rebuilt`, whose receivers may run at once and remove the panel or change
    // its target, so both are tested again before members are touched.
    if (!guard || !ticket)
        co_return;
    // The rebuild after a successful reply still drew disabled buttons and the busy indicator;
    // this second one frees them on success and failure alike.
    m_busy = false;
    rebuild();
}

// Picks the viewer by MIME type: a PDF is fetched and pushed as a page, HEIF goes to the web link,
// anything else to the zoom dialog. `file` is taken by value because the page it came from may be
// replaced during the download.
QCoro::Task<void> CommuteMapPanel::open(CommuteMapFile file)
{
    const QString mime = file.mime;
    if (mime == QLatin1String("application/pdf")) {
        QPointer<CommuteMapPanel> guard(this);
        QWidget *page = nullptr;
        try {
            kjson::Object query;
            query["file"] = kjson::jstr(file.id);
            QCoro::Task<QByteArray> fetching = KApi::instance().getBytes(endpoint(), query);
            const QByteArray bytes = co_await std::move(fetching);
            if (!guard)
                co_return;
            auto *document = new KPdfDocument;
            if (!document->object()) {
                // The document has no parent yet, so it is deleted by hand. The exception lands in
                // the handler below, which shows the general error text, as it is not a
                // `KApiError`.
                delete document;
                throw std::runtime_error("the PDF module is not installed");
            }
            QWidget *view = document->makeView(true);
            // Ownership forms a chain: the buffer belongs to the document and the document to the
            // view, so removing the view frees both, and the PDF data lives as long as the
            // document.
            document->setParent(view);
            view->setObjectName(QStringLiteral("commute-pdf"));
            auto *buffer = new QBuffer(document);
            buffer->setData(bytes);
            buffer->open(QIODevice::ReadOnly);
            document->load(buffer);
            page = new KTitledPage(file.name, view);
        } catch (...) {
            if (guard)
                fail(std::current_exception());
            co_return;
        }
        // Stands outside the `try`, so only fetching and building the page are reported through
        // `fail`.
        QCoro::Task<QVariant> pushed = KNav::instance().push(page);
        co_await std::move(pushed);
        co_return;
    }
    if (isHeif(mime)) {
        kOpenWeb(file.webUrl);
        co_return;
    }
    zoom(file);
}

void CommuteMapPanel::zoom(const CommuteMapFile &file)
{
    // Without an overlay host above the panel there is nowhere to put the dialog, and nothing
    // happens.
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        return;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("commute-zoom"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS);
    // The same picture as in the panel, asked for at a height of 500 instead of 180.
    auto *zoomView = new KZoomImageView(preview(file, 500));
    zoomView->setMinimumHeight(240);
    column->addWidget(zoomView, 1);
    auto *close = new QPushButton(S::t(QStringLiteral("common_close")), content);
    close->setObjectName(QStringLiteral("commute-zoom-close"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, content,
            [content] { KOverlayHost::close(content, std::nullopt); });
    column->addWidget(close, 0, Qt::AlignRight);
    KOverlayOptions options;
    options.objectName = QStringLiteral("commute-zoom-dialog");
    host->showDialog(content, options);
}

// Shows a failure as a snack bar. The exception is rethrown just to learn its type: a `KApiError`
// gets its own text, anything else keeps the general one. `error` must not be null, as rethrowing
// a null pointer is undefined.
void CommuteMapPanel::fail(std::exception_ptr error)
{
    QString text = S::t(QStringLiteral("common_error"));
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &apiError) {
        text = kFailureText(apiError);
    } catch (...) {
    }
    KSnackBar::show(this, text, KSnackTone::Failure);
}

QWidget *CommuteMapPanel::preview(const CommuteMapFile &file, int height) const
{
    KImage::Options options;
    options.url = fileUrl(file);
    options.height = height;
    options.fit = KImage::Fit::Contain;
    options.background = kPreviewGround;
    options.resize = true;
    // The image is loaded from a plain URL rather than through `KApi`, so the session's bearer
    // token is added by hand.
    options.headers.append({QStringLiteral("Authorization"),
                            QStringLiteral("Bearer ") + KSession::instance().bearer()});
    auto *fallback = new QLabel(file.name);
    // Keeps a file name that contains markup from being drawn as rich text.
    fallback->setTextFormat(Qt::PlainText);
    fallback->setAlignment(Qt::AlignCenter);
    fallback->setMinimumHeight(64);
    options.fallback = fallback;
    options.semanticLabel = file.name;
    auto *image = new KImage(options);
    image->setObjectName(QStringLiteral("commute-preview"));
    image->setMinimumHeight(height);
    return image;
}

// A button with its own layout of labels on top. `current` changes only the two icons; `key`
// becomes the object name by which the row can be found.
QWidget *CommuteMapPanel::fileRow(const CommuteMapFile &file, const QString &key, bool current)
{
    auto *row = new QPushButton;
    row->setObjectName(key);
    row->setCursor(Qt::PointingHandCursor);
    row->setFlat(true);
    row->setAccessibleName(file.name);
    row->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;border-radius:10px;"
                                      "padding:8px 10px;text-align:left;background:%2;}")
                           .arg(KTheme::kLine.name(), KTheme::kSurface.name()));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(10, 8, 10, 8);
    auto *icon = new QLabel(row);
    icon->setPixmap(KIcons::pixmap(current ? QStringLiteral("map") : QStringLiteral("history"), 20,
                                   KTheme::kMuted, devicePixelRatioF()));
    line->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = kPlainLabel(file.name, row);
    KTheme::setRole(name, KTheme::Type::BodyStrong);
    texts->addWidget(name);
    auto *date = kPlainLabel(file.date, row);
    KTheme::setRole(date, KTheme::Type::Caption);
    date->setStyleSheet(QStringLiteral("color:%1;").arg(KTheme::kMuted.name()));
    texts->addWidget(date);
    line->addLayout(texts, 1);
    auto *openIcon = new QLabel(row);
    openIcon->setPixmap(
        KIcons::pixmap(current ? QStringLiteral("visibility") : QStringLiteral("open_in_new"), 20,
                       KTheme::kMuted, devicePixelRatioF()));
    line->addWidget(openIcon);
    for (QLabel *child : row->findChildren<QLabel *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A `QPushButton` takes its size hint from its own text and icon, both empty here, and not
    // from the layout inside it; without a minimum the two text lines could be cut off.
    row->setMinimumHeight(52);
    // The handler outlives this call, and `file` may refer into `m_answer`, which a reload
    // replaces, so the row keeps its own copy.
    const CommuteMapFile copy = file;
    connect(row, &QPushButton::clicked, this, [this, copy] { open(copy); });
    return row;
}

// Replaces the whole content with one of three views: the error pane when there is a failure and
// no answer, the loading indicator when there is neither, and otherwise the panel. A failed reload
// over an existing answer therefore leaves the files visible.
void CommuteMapPanel::rebuild()
{
    if (m_content) {
        // Out of the tree at once (nothing finds the old controls any more), deleted once the
        // event that may have come from one of them is over.
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    if (!m_answer && m_cycle->failure()) {
        m_content = new KErrorPane(
            m_cycle->failure(), [this] { m_cycle->reload(); }, this);
    } else if (!m_answer) {
        m_content = new KLoading(this);
    } else {
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(KTheme::kSpaceS);
        const CommuteMapLabels &words = m_answer->labels;
        auto *title = kPlainLabel(words.title, body);
        title->setObjectName(QStringLiteral("commute-title"));
        KTheme::setRole(title, KTheme::Type::TitleSmall);
        column->addWidget(title);
        auto *hint = kPlainLabel(words.hint, body);
        hint->setStyleSheet(QStringLiteral("color:%1;").arg(KTheme::kHint.name()));
        column->addWidget(hint);

        const std::optional<CommuteMapFile> &current = m_answer->current;
        if (!current) {
            auto *empty = kPlainLabel(words.empty, body);
            empty->setObjectName(QStringLiteral("commute-empty"));
            column->addWidget(empty);
        } else {
            const QString &mime = current->mime;
            // A PDF or HEIF file gets just its row, without a preview.
            if (mime.startsWith(QLatin1String("image/")) && !isHeif(mime))
                column->addWidget(preview(*current, 180));
            column->addWidget(fileRow(*current, QStringLiteral("commute-current"), true));
        }
        auto *formats = kPlainLabel(words.formats, body);
        KTheme::setRole(formats, KTheme::Type::Caption);
        formats->setStyleSheet(QStringLiteral("color:%1;").arg(KTheme::kMuted.name()));
        column->addWidget(formats);
        if (!m_pickedName.isEmpty()) {
            auto *picked = kPlainLabel(m_pickedName, body);
            picked->setObjectName(QStringLiteral("commute-picked"));
            column->addWidget(picked);
        }

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(KTheme::kSpaceS);
        auto *pickButton =
            new QPushButton(KIcons::named(QStringLiteral("attach_file"), KTheme::kPrimary),
                            current ? words.replace : words.attach, body);
        pickButton->setObjectName(QStringLiteral("commute-pick"));
        pickButton->setEnabled(!m_busy);
        pickButton->setStyleSheet(
            QStringLiteral("QPushButton{border:1px solid %1;color:%1;"
                           "border-radius:10px;padding:8px 14px;"
                           "background:%2;font-weight:600;}"
                           "QPushButton:disabled{color:%3;border-color:%3;}")
                .arg(KTheme::kPrimary.name(), KTheme::kSurface.name(), KTheme::kIconMuted.name()));
        connect(pickButton, &QPushButton::clicked, this, [this] { pick(); });
        buttons->addWidget(pickButton);
        // Appears once a file is picked and goes again after a successful upload, which clears the
        // path.
        if (!m_pickedPath.isEmpty()) {
            auto *saveButton = new QPushButton(
                KIcons::named(QStringLiteral("save"), KTheme::kOnPrimary), words.save, body);
            saveButton->setObjectName(QStringLiteral("commute-save"));
            saveButton->setEnabled(!m_busy);
            saveButton->setStyleSheet(
                QStringLiteral("QPushButton{border:none;color:%1;border-radius:10px;"
                               "padding:9px 16px;background:%2;font-weight:600;}"
                               "QPushButton:disabled{background:%3;}")
                    .arg(KTheme::kOnPrimary.name(), KTheme::kPrimary.name(),
                         KTheme::kIconMuted.name()));
            connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
            buttons->addWidget(saveButton);
        }
        buttons->addStretch(1);
        column->addLayout(buttons);
        if (m_busy) {
            auto *busy = new KLoading(20, KTheme::kPrimary, body);
            busy->setObjectName(QStringLiteral("commute-busy"));
            column->addWidget(busy, 0, Qt::AlignHCenter);
        }

        const QList<CommuteMapFile> &entries = m_answer->history;
        if (!entries.isEmpty()) {
            auto *toggle = new QToolButton(body);
            toggle->setObjectName(QStringLiteral("commute-history"));
            toggle->setText(historyTitle(words.history, entries.size()));
            toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            toggle->setIcon(KIcons::named(m_historyOpen ? QStringLiteral("expand_less")
                                                        : QStringLiteral("expand_more")));
            toggle->setAutoRaise(true);
            toggle->setCheckable(true);
            toggle->setChecked(m_historyOpen);
            connect(toggle, &QToolButton::clicked, this, [this] {
                // The open state lives in the member, since the toggle itself is replaced by the
                // rebuild that follows.
                m_historyOpen = !m_historyOpen;
                rebuild();
            });
            column->addWidget(toggle, 0, Qt::AlignLeft);
            if (m_historyOpen) {
                for (qsizetype i = 0; i < entries.size(); ++i) {
                    // Rows are numbered from 0 in the server's order, so the first is
                    // "commute-history-0".
                    column->addWidget(
                        fileRow(entries.at(i), QStringLiteral("commute-history-%1").arg(i), false));
                }
            }
        }
        KPanelParams params;
        params.child = body;
        params.padding = QMargins(14, 14, 14, 14);
        m_content = new KPanel(std::move(params), this);
    }
    m_layout->addWidget(m_content);
    // Sent last, when the new content is already in the layout, so receivers find the new
    // controls.
    Q_EMIT rebuilt();
}
