/*
 * Shows the templates of one document kind in an overlay dialog, where they can be viewed,
 * downloaded, uploaded, switched on and switched off. `render()` rebuilds the content from the
 * last answer, the loading, failed and busy flags and a message, so code that changes these has to
 * call it afterwards. `load()` fetches the answer; the changing actions ask for confirmation and
 * then go through `save()`, which admits one at a time and reloads at the end. The coroutines can
 * outlive the widget, so after a wait they check a `QPointer` before they touch members.
 */
#include "screens/mfg_docs/md_template_dialog.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/multipart_form.h"
#include "l10n/s.h"
#include "screens/mfg_docs/md_kit.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/mfg_docs_type.h"
#include "screens/mfg_docs/model/endpoints.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcMdTemplates, "brisel.mfg_docs.templates")

namespace mdtpl {

constexpr int kWidth = 580;
constexpr int kIcon = 18;
// 8 × 1024 × 1024 bytes, the "8 MB" named in the message of `upload()`.
constexpr qint64 kMaxBytes = 8388608;

// Leaves out empty parts so that no separator dangles: a name with an empty date gives just the
// name.
QString joined(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept << part;
    }
    return kept.join(QStringLiteral(" · "));
}

/// A titled part that opens and closes under its heading.
QWidget *collapsible(const QString &title, const QString &subtitle, QWidget *body,
                     const QString &key)
{
    auto *box = new QWidget;
    box->setObjectName(key);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 6, 0, 0);
    v->setSpacing(KTheme::kSpaceXs);
    auto *head = new QToolButton;
    head->setObjectName(key + QStringLiteral("-head"));
    // The subtitle becomes a second line of the button's text, so a click on it also opens or
    // closes the part.
    head->setText(subtitle.isEmpty() ? title : title + QStringLiteral("\n") + subtitle);
    head->setCheckable(true);
    // Starts open. The handler is connected further down and does not run for this call, so the
    // down arrow is set by hand to match.
    head->setChecked(true);
    head->setAutoRaise(true);
    head->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    head->setArrowType(Qt::DownArrow);
    v->addWidget(head);
    v->addWidget(body);
    // With `body` as the context, the connection ends when `body` is destroyed. `head` is the
    // sender and therefore exists whenever this runs.
    QObject::connect(head, &QToolButton::toggled, body, [head, body](bool open) {
        body->setVisible(open);
        head->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    return box;
}

// The icon colour follows the fill: the surface colour on a filled button, the primary colour on
// an outlined one. The "kind" property is set before the button is first shown, because Qt does
// not by itself restyle a widget when a property used in a style sheet changes later.
QPushButton *lineButton(const QString &icon, const QString &text, bool filled)
{
    auto *button = new QPushButton(
        KLucide::icon(icon, filled ? mdpal::kSurface : mdpal::kPrimary, kIcon), text);
    button->setIconSize(QSize(kIcon, kIcon));
    // The application style sheet fills every push button blue; the outlined kind keeps the
    // blue icon of the lighter buttons visible.
    if (!filled)
        button->setProperty("kind", QStringLiteral("outlined"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace mdtpl

// Gives the web address for a kind's templates. For "inv" it is `text` unchanged; for another kind
// the query also carries `tpl=1`. A query `doc=dn&tpl=0&x=2` becomes `doc=dn&tpl=1&x=2`, and
// `doc=dn` becomes `doc=dn&tpl=1`.
QString mdTemplateWebUrl(const QString &kind, const QString &text)
{
    const bool dn = kind != QLatin1String("inv");
    QUrl url(text);
    // Text without a host, such as a bare path, gives an empty string.
    if (!url.isValid() || url.host().isEmpty())
        return {};
    if (!dn)
        return text;
    QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("tpl"))) {
        // Replaced in place, so the other parameters keep their order.
        QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyEncoded);
        // The binding is a reference, so the assignment changes the list itself. If `tpl` occurs
        // more than once, each occurrence is set.
        for (auto &[name, value] : items) {
            if (name == u"tpl")
                value = QStringLiteral("1");
        }
        query.setQueryItems(items);
    } else {
        query.addQueryItem(QStringLiteral("tpl"), QStringLiteral("1"));
    }
    url.setQuery(query);
    // The items were read fully encoded and are written the same way, so escapes in other
    // parameters are kept.
    return url.toString(QUrl::FullyEncoded);
}

// Builds the fixed frame: heading, scroll area and the bottom buttons. What changes later is a
// single widget inside `m_column`, which `render()` replaces.
MdTemplateDialog::MdTemplateDialog(QString kind, QString webUrl, std::function<void()> changed,
                                   QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_webUrl(std::move(webUrl)),
      m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("md-templates"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 18, 20, 12);
    outer->setSpacing(10);
    outer->addWidget(kKitText(S::t(QStringLiteral("md_template")),
                              mfg_docs_type::kMdTemplateDialogBoldPx, QFont::Bold, mdpal::kInk));
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("md-templates-scroll"));
    // The host follows the width of the scroll area, and with the horizontal bar off the content
    // scrolls up and down only.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *host = new QWidget;
    m_column = new QVBoxLayout(host);
    m_column->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(host);
    scroll->setMinimumHeight(360);
    outer->addWidget(scroll, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    // An address that does not pass this check gets no button, which leaves Close alone in the
    // row.
    if (kIsTrustedWebUrl(m_webUrl)) {
        auto *web = new QPushButton(
            KLucide::icon(QStringLiteral("external-link"), mdpal::kPrimary, mdtpl::kIcon),
            S::t(QStringLiteral("common_open_web")));
        web->setObjectName(QStringLiteral("md-templates-web"));
        web->setFlat(true);
        connect(web, &QPushButton::clicked, this, [this] { kOpenWeb(m_webUrl); });
        actions->addWidget(web);
    }
    auto *close = new QPushButton(S::t(QStringLiteral("common_close")));
    close->setObjectName(QStringLiteral("md-templates-close"));
    close->setFlat(true);
    // The click is ignored while a change is running, the same rule that the back guard in
    // `show()` applies.
    connect(close, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            KOverlayHost::close(this, std::nullopt);
    });
    actions->addWidget(close);
    outer->addLayout(actions);
    // QCoro tasks start at once, so `load()` runs up to its request before the constructor
    // returns. `m_column` and the moved members therefore have to be in place by now.
    render();
    reload();
}

MdTemplateDialog::~MdTemplateDialog() = default;

// Finishes when the dialog is closed. The result is true once a change was sent, whether or not it
// succeeded, and false if `screen` is null or has no overlay host.
QCoro::Task<bool> MdTemplateDialog::show(QWidget *screen, QString kind, QString webUrl)
{
    KOverlayHost *host = screen ? KOverlayHost::of(screen) : nullptr;
    if (!host)
        co_return false;
    // Shared by this coroutine and the dialog's callback, so the flag stays valid whichever of
    // them ends first.
    auto changed = std::make_shared<bool>(false);
    auto *dialog =
        new MdTemplateDialog(std::move(kind), std::move(webUrl), [changed] { *changed = true; });
    QPointer<MdTemplateDialog> guard(dialog);
    KOverlayOptions options;
    options.maxWidth = mdtpl::kWidth;
    options.barrierDismissible = false;
    options.objectName = QStringLiteral("md-templates-surface");
    // A running change holds back navigation. Once the dialog is gone, `guard` is null and no
    // longer stands in the way.
    options.backGuard = [guard] { return !guard || !guard->isBusy(); };
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(dialog, options);
    const std::optional<QVariant> closed = co_await std::move(shown);
    // The dialog closes without a value; the outcome travels through `changed` instead.
    Q_UNUSED(closed);
    co_return *changed;
}

// Cuts after the last slash or backslash, whichever comes later. Without either, both searches
// give -1 and `mid(0)` returns the full name; a name that ends in a separator gives an empty
// string.
QString MdTemplateDialog::baseName(const QString &name)
{
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return name.mid(cut + 1);
}

// A preview arrives under a PDF name, the other modes keep the template's own. "note.v2.xlsx"
// becomes "note.v2.pdf" because the last dot counts, and "note" without a dot becomes "note.pdf".
QString MdTemplateDialog::fileName(const QString &name, const QString &mode)
{
    const QString base = baseName(name);
    if (mode != QLatin1String("preview"))
        return base;
    const qsizetype dot = base.lastIndexOf(u'.');
    return (dot >= 0 ? base.left(dot) : base) + QStringLiteral(".pdf");
}

// Starts `load()` without waiting for it. The constructor, the retry button and `save()` come
// through here.
void MdTemplateDialog::reload()
{
    kDetach(load(), QStringLiteral("loading the document templates"));
}

// Leaves `m_answer` and the message alone at the start, so the previous content and the result of
// a change remain on view during a reload.
QCoro::Task<void> MdTemplateDialog::load()
{
    QPointer<MdTemplateDialog> guard(this);
    m_loading = true;
    m_failed = false;
    render();
    kjson::Object query;
    query["doc"] = kjson::jstr(m_kind);
    query["op"] = "templates";
    try {
        QCoro::Task<kjson::Object> pending =
            KApi::instance().get(area::mfg_docs::endpoints::kMfgDocsPage.url(), query);
        kjson::Object answer = co_await std::move(pending);
        // The dialog may have been destroyed during the request; `guard` lives in the coroutine's
        // frame and can still be asked.
        if (!guard)
            co_return;
        // Reading the answer is inside the `try`, so an exception from it counts as a failed load
        // too.
        m_answer = MdTemplatesPage::fromJson(answer);
        m_loading = false;
    } catch (const std::exception &error) {
        if (!guard)
            co_return;
        qCWarning(lcMdTemplates) << "[mfg_docs] templates failed:" << error.what();
        m_loading = false;
        m_failed = true;
    }
    render();
}

// Stores the text and its kind without drawing; the caller follows with `render()` or with
// `reload()`, which renders.
void MdTemplateDialog::setMessage(const QString &message, bool error)
{
    m_message = message;
    m_error = error;
}

// Runs one change on the server and reports its result. It takes a function rather than a task,
// because a QCoro task would already be running when passed in, before the busy check.
QCoro::Task<void> MdTemplateDialog::save(Action action)
{
    // A second action can get this far while its confirmation was open during another change. It
    // ends here without a message.
    if (m_busy)
        co_return;
    QPointer<MdTemplateDialog> guard(this);
    // Set before the render, which then shows the progress bar and disables the buttons.
    m_busy = true;
    setMessage(QString(), false);
    render();
    QString message;
    bool error = false;
    try {
        // `action` is a parameter and so lives in the coroutine's frame; what it captured stays
        // valid until the request is done.
        QCoro::Task<kjson::Object> running = action();
        const kjson::Object answer = co_await std::move(running);
        // The result is kept in locals until the guard has been checked, as the dialog may be gone
        // by now.
        message = mdkit::flash(kjson::str(answer, "message"));
    } catch (const KApiError &failure) {
        error = true;
        // The server names the refusal in "code" (the client reads "error" as the code).
        QString code = kjson::str(failure.body(), "code");
        // A body without "code" falls back to the code that the exception carries.
        if (code.isEmpty())
            code = failure.code();
        // Two refusals have wording of their own; for others the server's message is shown.
        if (code == u"invalid_template_upload")
            message = S::t(QStringLiteral("common_error"));
        else if (code == u"template_changed")
            message = S::t(QStringLiteral("common_retry"));
        else
            message = mdkit::flash(failure.message());
    } catch (const std::exception &failure) {
        // The technical text goes to the log, and the user sees the general error.
        qCWarning(lcMdTemplates) << "[mfg_docs] template change failed:" << failure.what();
        error = true;
        message = S::t(QStringLiteral("common_error"));
    }
    if (!guard)
        co_return;
    // Called after a failure as well: when an answer is lost on the way, the server may still have
    // made the change, so the caller should count it as one.
    if (m_changed)
        m_changed();
    // Cleared before `reload()`, whose first render then draws the buttons enabled again. The
    // message set here outlasts the reload.
    m_busy = false;
    setMessage(message, error);
    reload();
}

// `name` is taken by value because it has to survive the wait for the user's answer. A refusal, or
// a dialog closed in the meantime, ends the action with nothing sent.
QCoro::Task<void> MdTemplateDialog::enable(qint64 id, QString name)
{
    QPointer<MdTemplateDialog> guard(this);
    QCoro::Task<bool> asking = mdkit::confirm(this, name);
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["doc"] = kjson::jstr(m_kind);
    body["action"] = "enable_template";
    body["template_id"] = id;
    // The body is copied into the function, which therefore needs nothing from the dialog while
    // the request runs.
    QCoro::Task<void> saving = save([body] {
        return KApi::instance().post(area::mfg_docs::endpoints::kMfgDocsPage.url(),
                                     kjson::Value(body));
    });
    co_await std::move(saving);
}

// Follows the same path as `enable`, except that the caller supplies the full question, which
// `details()` puts together.
QCoro::Task<void> MdTemplateDialog::disable(qint64 id, QString message)
{
    QPointer<MdTemplateDialog> guard(this);
    QCoro::Task<bool> asking = mdkit::confirm(this, message, true);
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["doc"] = kjson::jstr(m_kind);
    body["action"] = "disable_template";
    body["template_id"] = id;
    QCoro::Task<void> saving = save([body] {
        return KApi::instance().post(area::mfg_docs::endpoints::kMfgDocsPage.url(),
                                     kjson::Value(body));
    });
    co_await std::move(saving);
}

// Picks a file, checks its size, asks for confirmation and hands the sending to `save()`. The busy
// check comes first so that no picker opens during a change; `save()` checks again, since time
// passes in between.
QCoro::Task<void> MdTemplateDialog::upload()
{
    if (m_busy)
        co_return;
    QPointer<MdTemplateDialog> guard(this);
    try {
        KPickOptions options;
        options.filters = {QStringLiteral("Excel (*.xlsx)")};
        QCoro::Task<KPickResult> picking = KFilePicker::pick(options);
        const KPickResult picked = co_await std::move(picking);
        // Covers a cancelled picker, which ends quietly without an error message.
        if (!guard || picked.files.isEmpty() || picked.files.first().isEmpty())
            co_return;
        const QString path = picked.files.first();
        const QFileInfo info(path);
        const qint64 length = info.size();
        // `QFileInfo` reports size 0 for a file that does not exist, so the lower bound refuses
        // that as well as an empty file. Exactly 8388608 bytes still passes.
        if (length < 1 || length > mdtpl::kMaxBytes) {
            setMessage(S::t(QStringLiteral("common_error")) + QStringLiteral(" (.xlsx ≤ 8 MB)"),
                       true);
            render();
            co_return;
        }
        const QString name = info.fileName();
        QCoro::Task<bool> asking = mdkit::confirm(this, name);
        const bool yes = co_await std::move(asking);
        if (!guard || !yes)
            co_return;
        // Copied so that the function below does not have to reach into the dialog.
        const QString kind = m_kind;
        // The form is built inside the function, so no form is made if `save()` turns the action
        // away.
        QCoro::Task<void> saving = save([kind, path, name] {
            KMultipartForm form;
            form.addField(QStringLiteral("doc"), kind);
            form.addField(QStringLiteral("action"), QStringLiteral("upload_template"));
            form.addFilePath(QStringLiteral("template_file"), path, name);
            return KApi::instance().postMultipart(area::mfg_docs::endpoints::kMfgDocsPage.url(),
                                                  std::move(form));
        });
        co_await std::move(saving);
    } catch (const std::exception &failure) {
        if (!guard)
            co_return;
        // `save()` deals with failures of the request itself; what arrives here comes mostly from
        // the picker or the confirmation.
        qCWarning(lcMdTemplates) << "[mfg_docs] template upload failed:" << failure.what();
        setMessage(S::t(QStringLiteral("common_error")), true);
        render();
    }
}

// `entry` is a copy, so a reload that replaces `m_answer` does not affect an opening in progress.
// `mode` selects what the server sends and also decides the local file name.
QCoro::Task<void> MdTemplateDialog::file(MdTemplateFile entry, QString mode)
{
    const QString name = entry.name;
    kjson::Object query;
    query["doc"] = kjson::jstr(m_kind);
    query["op"] = "template_file";
    query["mode"] = kjson::jstr(mode);
    // An entry without an id is requested by kind and mode alone.
    if (entry.id)
        query["id"] = kjson::jstr(*entry.id);
    QCoro::Task<void> opening = mdkit::openFile(this, fileName(name, mode), query, baseName(name),
                                                mode == QLatin1String("draft"));
    co_await std::move(opening);
}

// Replaces the content widget as a whole, so the parts built below need no updating of their own.
void MdTemplateDialog::render()
{
    // The old content may hold the very button whose click led here: Retry calls `reload()`, and
    // `load()` renders before its first wait. Deleting at once would destroy the sender inside its
    // own signal, so deletion is left to the event loop.
    if (m_content)
        m_content->deleteLater();
    auto *content = new QWidget;
    m_content = content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    if (m_busy)
        column->addWidget(KLoading::bar());
    if (!m_message.isEmpty()) {
        QLabel *shown = kKitText(m_message, mfg_docs_type::kMdTemplateDialogShownDemiBoldPx,
                                 QFont::DemiBold, m_error ? mdpal::kToastError : mdpal::kToastOk);
        shown->setObjectName(QStringLiteral("md-templates-message"));
        column->addWidget(shown);
    }
    // The spinner is for the first load. Once there is an answer, a reload keeps it on view, and
    // so does a failed one; the error with its Retry button needs a failure with no answer at all.
    if (m_loading && !m_answer) {
        auto *spinner = new KLoading(28, mdpal::kIndigo);
        spinner->setObjectName(QStringLiteral("md-templates-loading"));
        column->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (m_failed && !m_answer) {
        auto *failed = kKitText(S::t(QStringLiteral("common_error")),
                                mfg_docs_type::kMdTemplateDialogFailedNormalPx, QFont::Normal,
                                mdpal::kToastError);
        failed->setObjectName(QStringLiteral("md-templates-failed"));
        column->addWidget(failed);
        auto *retry = new QPushButton(S::t(QStringLiteral("common_retry")));
        retry->setObjectName(QStringLiteral("md-templates-retry"));
        connect(retry, &QPushButton::clicked, this, [this] { reload(); });
        column->addWidget(retry, 0, Qt::AlignLeft);
    } else if (m_answer) {
        column->addWidget(details(*m_answer));
    }
    column->addStretch(1);
    m_column->addWidget(content);
}

// Builds the view of one answer: state, keys found, actions, draft and sample, history,
// placeholders. The click handlers capture copies, because `answer` is `m_answer`, which the next
// load replaces while the old buttons may still exist.
QWidget *MdTemplateDialog::details(const MdTemplatesPage &answer)
{
    auto *body = new QWidget;
    auto *v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(KTheme::kSpaceS);
    const MdTemplateFile &active = answer.active;
    // These words come with the answer, unlike the texts taken from `S`. The reference capture is
    // fine as long as `label` is used within this call and not inside a click handler.
    const auto label = [&answer](const char *key) { return answer.label(key); };
    const bool manage = answer.canManage;
    const QString activeName = active.name;

    QLabel *state = kKitText(!answer.hasActive ? S::t(QStringLiteral("md_tpl_none"))
                                               : S::f(QStringLiteral("md_tpl_active"),
                                                      {{QStringLiteral("name"), activeName}}),
                             mfg_docs_type::kDetailsStateDemiBoldPx, QFont::DemiBold, mdpal::kInk);
    state->setObjectName(QStringLiteral("md-templates-state"));
    v->addWidget(state);
    const QString &layout = active.layout;
    if (!layout.isEmpty())
        v->addWidget(
            kKitText(layout, mfg_docs_type::kDetailsNormalPx, QFont::Normal, mdpal::kMuted));

    // Known keys are those scanned and not listed as unknown. Scanned "no", "total", "foo" with
    // unknown "foo", "foo" gives "no" and "total" here and a single "foo" in the list below.
    QStringList detected;
    for (const QString &key : answer.scanKeys) {
        if (!answer.scanUnknown.contains(key))
            detected << key;
    }
    QStringList unknownKeys;
    for (const QString &key : answer.scanUnknown) {
        if (!unknownKeys.contains(key))
            unknownKeys << key;
    }
    // Shown for kinds other than "inv" when a template is active but could not be read, or has no
    // known key in it.
    if (m_kind != QLatin1String("inv") && answer.hasActive &&
        (!answer.scanReadable || detected.isEmpty())) {
        QLabel *warn = kKitText(label("standard_warning"), mfg_docs_type::kDetailsWarnNormalPx,
                                QFont::Normal, mdpal::kToastError);
        warn->setObjectName(QStringLiteral("md-templates-warning"));
        v->addWidget(warn);
    }
    // Keys "no" and "total" appear as "{{no}}  {{total}}" under a title that ends in "(2)". The
    // text can be selected, so a key can be copied from it.
    const auto keysSection = [&](const QString &title, const QStringList &keys,
                                 const QString &key) {
        QStringList braced;
        for (const QString &k : keys)
            braced << QStringLiteral("{{") + k + QStringLiteral("}}");
        QLabel *text = kKitText(braced.join(QStringLiteral("  ")),
                                mfg_docs_type::kDetailsTextNormalPx, QFont::Normal, mdpal::kInk);
        text->setObjectName(key + QStringLiteral("-keys"));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        v->addWidget(mdtpl::collapsible(
            title + QStringLiteral(" (") + QString::number(keys.size()) + u')', {}, text, key));
    };
    if (!detected.isEmpty())
        keysSection(label("detected"), detected, QStringLiteral("md-templates-detected"));
    if (!unknownKeys.isEmpty())
        keysSection(label("unknown"), unknownKeys, QStringLiteral("md-templates-unknown"));

    // Collects the push buttons that must not work during a change; they are switched together at
    // the end.
    QList<QPushButton *> busyButtons;
    auto *row = new QHBoxLayout;
    row->setSpacing(KTheme::kSpaceS);
    if (active.hasFile) {
        auto *view = mdtpl::lineButton(QStringLiteral("eye"), label("view"), false);
        view->setObjectName(QStringLiteral("md-templates-view"));
        // Capturing `active` by value copies the entry, although the name is a reference here.
        connect(view, &QPushButton::clicked, this,
                [this, active] { kDetach(file(active, QStringLiteral("preview")), {}); });
        auto *download = mdtpl::lineButton(QStringLiteral("download"), label("download"), false);
        download->setObjectName(QStringLiteral("md-templates-download"));
        connect(download, &QPushButton::clicked, this,
                [this, active] { kDetach(file(active, QStringLiteral("download")), {}); });
        row->addWidget(view);
        row->addWidget(download);
        busyButtons << view << download;
    }
    // `canManage` decides whether upload and disable are offered; viewing and downloading depend
    // on the file alone.
    if (manage) {
        auto *up = mdtpl::lineButton(QStringLiteral("cloud-upload"), label("upload"), true);
        up->setObjectName(QStringLiteral("md-templates-upload"));
        connect(up, &QPushButton::clicked, this,
                [this] { kDetach(upload(), QStringLiteral("uploading a template")); });
        row->addWidget(up);
        busyButtons << up;
        if (answer.hasActive) {
            auto *off = mdtpl::lineButton(QStringLiteral("x"), label("disable"), false);
            off->setObjectName(QStringLiteral("md-templates-disable"));
            // The second line of the question is the state text for no active template, which
            // tells the user what follows.
            const QString question = label("disable") + QStringLiteral(" — ") + activeName + u'\n' +
                                     S::t(QStringLiteral("md_tpl_none"));
            const qint64 id = active.idNumber;
            connect(off, &QPushButton::clicked, this, [this, id, question] {
                kDetach(disable(id, question), QStringLiteral("disabling a template"));
            });
            row->addWidget(off);
            busyButtons << off;
        }
    }
    row->addStretch(1);
    v->addLayout(row);

    const MdTemplateFile &draft = answer.draft;
    const MdTemplateFile &sample = answer.sample;
    // The draft's texts depend on `hasDraft` and its button on `draft.hasFile`, so either can
    // appear without the other.
    if (answer.hasDraft) {
        v->addWidget(kKitText(mdtpl::joined({draft.name, draft.created}),
                              mfg_docs_type::kDetailsDemiBoldPx, QFont::DemiBold, mdpal::kInk));
        v->addWidget(kKitText(answer.draftMessage, mfg_docs_type::kDetailsNormalPx, QFont::Normal,
                              mdpal::kMuted));
        for (const QString &missing : answer.draftMissing)
            v->addWidget(kKitText(QStringLiteral("• ") + missing, mfg_docs_type::kDetailsNormalPx,
                                  QFont::Normal, mdpal::kMuted));
    }
    // The row is made when at least one of the two files exists, which avoids an empty line.
    if (draft.hasFile || answer.hasSample) {
        auto *files = new QHBoxLayout;
        if (draft.hasFile) {
            auto *get = mdtpl::lineButton(QStringLiteral("download"), draft.name, false);
            get->setObjectName(QStringLiteral("md-templates-draft"));
            connect(get, &QPushButton::clicked, this,
                    [this, draft] { kDetach(file(draft, QStringLiteral("draft")), {}); });
            files->addWidget(get);
            busyButtons << get;
        }
        if (answer.hasSample) {
            auto *get = mdtpl::lineButton(QStringLiteral("download"),
                                          S::t(QStringLiteral("md_tpl_sample")), false);
            get->setObjectName(QStringLiteral("md-templates-sample"));
            connect(get, &QPushButton::clicked, this,
                    [this, sample] { kDetach(file(sample, QStringLiteral("sample")), {}); });
            files->addWidget(get);
            busyButtons << get;
        }
        files->addStretch(1);
        v->addLayout(files);
    }

    const QList<MdTemplateFile> &history = answer.history;
    if (!history.isEmpty()) {
        auto *list = new QWidget;
        auto *lv = new QVBoxLayout(list);
        lv->setContentsMargins(0, 0, 0, 0);
        for (const MdTemplateFile &entry : history) {
            auto *line = new QHBoxLayout;
            auto *words = new QVBoxLayout;
            words->addWidget(kKitText(entry.name, mfg_docs_type::kDetailsDemiBoldPx,
                                      QFont::DemiBold, mdpal::kInk));
            words->addWidget(kKitText(mdtpl::joined({entry.created, entry.layout}),
                                      mfg_docs_type::kDetailsNormalPx2, QFont::Normal,
                                      mdpal::kMuted));
            line->addLayout(words, 1);
            auto *on = new QToolButton;
            // The id goes both into the request and into the object name: id 7 gives
            // "md-templates-enable-7".
            const qint64 id = entry.idNumber;
            const QString name = entry.name;
            on->setObjectName(QStringLiteral("md-templates-enable-%1").arg(id));
            on->setIcon(KLucide::icon(QStringLiteral("check"), mdpal::kPrimary, mdtpl::kIcon));
            on->setIconSize(QSize(mdtpl::kIcon, mdtpl::kIcon));
            on->setAutoRaise(true);
            on->setToolTip(S::t(QStringLiteral("md_tpl_activate")).toHtmlEscaped());
            connect(on, &QToolButton::clicked, this, [this, id, name] {
                kDetach(enable(id, name), QStringLiteral("activating a template"));
            });
            // Set right here because this is a `QToolButton`, which does not fit in the
            // `busyButtons` list.
            on->setEnabled(!m_busy);
            line->addWidget(on);
            lv->addLayout(line);
        }
        v->addWidget(
            mdtpl::collapsible(label("history"), {}, list, QStringLiteral("md-templates-history")));
    }

    const QList<MdTemplateField> &fields = answer.fields;
    if (!fields.isEmpty()) {
        auto *list = new QWidget;
        auto *lv = new QVBoxLayout(list);
        lv->setContentsMargins(0, 0, 0, 0);
        for (const MdTemplateField &field : fields) {
            // The braces are part of what gets copied: key "total" puts "{{total}}" on the
            // clipboard, the same form as shown on the line.
            const QString braced = QStringLiteral("{{") + field.key + QStringLiteral("}}");
            auto *line = new QHBoxLayout;
            auto *words = new QVBoxLayout;
            words->addWidget(
                kKitText(braced, mfg_docs_type::kDetailsDemiBoldPx, QFont::DemiBold, mdpal::kInk));
            words->addWidget(kKitText(mdtpl::joined({field.label, field.source}),
                                      mfg_docs_type::kDetailsNormalPx2, QFont::Normal,
                                      mdpal::kMuted));
            line->addLayout(words, 1);
            auto *copy = new QToolButton;
            copy->setObjectName(QStringLiteral("md-templates-copy-") + field.key);
            copy->setIcon(KLucide::icon(QStringLiteral("copy"), mdpal::kPrimary, mdtpl::kIcon));
            copy->setIconSize(QSize(mdtpl::kIcon, mdtpl::kIcon));
            copy->setAutoRaise(true);
            copy->setToolTip(label("copy").toHtmlEscaped());
            // Holds just the text, so the handler depends on neither the dialog nor the answer.
            connect(copy, &QToolButton::clicked, this, [braced] {
                if (QClipboard *clipboard = QGuiApplication::clipboard())
                    clipboard->setText(braced);
            });
            line->addWidget(copy);
            lv->addLayout(line);
        }
        // A count below 1 gives an empty subtitle, and `collapsible` then leaves out the second
        // line.
        const qint64 itemSlots = answer.itemSlots;
        const QString subtitle = itemSlots >= 1 ? S::f(QStringLiteral("md_tpl_item_slots"),
                                                       {{QStringLiteral("count"), itemSlots}})
                                                : QString();
        v->addWidget(mdtpl::collapsible(label("placeholders"), subtitle, list,
                                        QStringLiteral("md-templates-fields")));
    }
    // Comes last, when the list is complete. `save()` renders after it sets `m_busy`, and its
    // final reload renders again, so this one place keeps the buttons in step.
    for (QPushButton *button : busyButtons)
        button->setEnabled(!m_busy);
    return body;
}
