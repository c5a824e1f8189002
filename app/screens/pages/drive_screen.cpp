/*
 * Draws a file listing that can be browsed, searched and sorted, and carries out its downloads,
 * previews, uploads, renames, deletions and new folders. What is shown lives in m_state: the
 * handlers change it and call notify(), and rebuild() answers its changed signal by drawing the
 * header and content anew. load() fills the state from two requests, while a finished write
 * patches the list through the drv functions without a new request. The writing and loading flags
 * keep a second write from starting. Coroutines that use members after a wait hold a QPointer to
 * the screen and test it first.
 */
#include "screens/pages/drive_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/multipart_form.h"
#include "desktop/file_drop.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/pages/drive_log_screen.h"
#include "screens/pages/drive_name_dialog.h"
#include "screens/pages/drive_preview_page.h"
#include "screens/pages/drive_state.h"
#include "screens/pages/model/endpoints.h"
#include "screens/pages/pages_type.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/viewer_files.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace drive_screen {

using area::pages::DriveEntry;

const QColor kFolderAmber = KTone::kAmber600;
const QColor kFileSlate = KTone::kSlate500;
const QColor kNoticeGreen = KTone::kGreen600;

/// An in-window dialog: a title, lines of plain text in a scroll 480 wide, an optional cancel
/// button and the confirm button. True only when confirmed.
QCoro::Task<bool> ask(QWidget *from, QString title, QStringList lines, QString cancelLabel,
                      QString okLabel, QString name)
{
    // With no host to show the question on, the answer is false, as if it had been cancelled.
    KOverlayHost *host = from ? KOverlayHost::of(from) : nullptr;
    if (!host)
        co_return false;
    auto *content = new QWidget;
    content->setObjectName(name);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceL, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);
    auto *heading = new KKitLabel(title, pages_type::kDriveHeadingPx, QFont::Bold, KTheme::kText);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *text = new KKitLabel(lines.join(QLatin1Char('\n')), pages_type::kDriveLinesPx,
                               QFont::Normal, KTheme::kText);
    text->setObjectName(name + QStringLiteral("-text"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(text);
    scroll->setMinimumWidth(420);
    scroll->setMaximumHeight(360);
    column->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // A null cancelLabel makes a notice with a single button, as upload() uses for its list of
    // failures. The confirm button is the default one only when there is something to cancel.
    if (!cancelLabel.isNull()) {
        auto *cancel = new QPushButton(cancelLabel.replace(QLatin1Char('&'), QStringLiteral("&&")));
        cancel->setObjectName(name + QStringLiteral("-cancel"));
        cancel->setProperty("kind", QStringLiteral("text"));
        QObject::connect(cancel, &QPushButton::clicked, content,
                         [content] { KOverlayHost::close(content, QVariant(false)); });
        buttons->addWidget(cancel);
    }
    auto *ok = new QPushButton(okLabel.replace(QLatin1Char('&'), QStringLiteral("&&")));
    ok->setObjectName(name + QStringLiteral("-ok"));
    if (!cancelLabel.isNull())
        ok->setDefault(true);
    else
        ok->setProperty("kind", QStringLiteral("text"));
    QObject::connect(ok, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(true)); });
    buttons->addWidget(ok);
    column->addLayout(buttons);
    KOverlayOptions options;
    options.maxWidth = 540;
    options.objectName = name + QStringLiteral("-dialog");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // A dismissed dialog gives no value and the cancel button gives false. The type check keeps a
    // value that merely converts to true, such as a string, from counting as consent.
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

/// One entry of the listing: a tappable row (the name with its icon and, in a search, its
/// path; the size and time in columns or under the name) followed by its buttons.
class Row final : public KTappable {
public:
    explicit Row(QWidget *parent = nullptr) : KTappable(parent)
    {
        // The fixed vertical policy keeps a row at its hinted height when the list has room to
        // spare.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(KTheme::kLine, 1));
        // The divider takes the last pixel line inside the row: in a row 40 high it lies at y 39.
        // The feedback is painted after it and so lies over it.
        p.drawLine(0, height() - 1, width(), height() - 1);
        paintFeedback(p);
    }
};

} // namespace drive_screen

using namespace drive_screen;

// ---- rules

QString drv::sizeText(double bytes)
{
    // NaN compares false with everything and would pass the test for negative numbers, hence the
    // separate test for a finite value. Zero is valid and reads "0 B".
    if (!std::isfinite(bytes) || bytes < 0)
        return QStringLiteral("—");
    static const char *const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
    int divisions = 0;
    // 1536 is divided once and reads "1.5 KB", while 1023 stays "1023 B". Stopping after four
    // divisions keeps the index inside the five units, so larger values stay in TB.
    while (bytes >= 1024 && divisions < 4) {
        bytes /= 1024;
        ++divisions;
    }
    return (divisions == 0 ? QString::number(bytes, 'f', 0) : QString::number(bytes, 'f', 1)) +
           QLatin1Char(' ') + QLatin1String(kUnits[divisions]);
}

QString drv::modifiedText(qint64 seconds)
{
    // Zero and negative times mean no usable time and show a dash. The upper bound plus the nine
    // hours added below comes to 8,640,000,000,000 seconds.
    if (seconds < 1 || seconds > 8639999967600LL)
        return QStringLiteral("—");
    // The shift is added to a UTC time and the fields are read from the result, so the text does
    // not depend on the time zone of the machine. 15:30 UTC on 31 December reads 00:30 on 1
    // January of the next year.
    const QDateTime japan =
        QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).addSecs(9 * 3600);
    const QDate day = japan.date();
    const QTime time = japan.time();
    return QStringLiteral("%1-%2-%3 %4:%5 JST")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

// Takes the list by value and sorts it on keys worked out once for each entry. Column 0 is the
// name, 1 the size, and any other number the modification order.
QList<DriveEntry> drv::sorted(QList<DriveEntry> entries, int column, bool ascending)
{
    struct Keyed {
        bool dir;
        QString name;
        double number;
        DriveEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (DriveEntry &entry : entries) {
        // Braced initializers run from left to right, so the folder flag is read before the entry
        // is moved. The key below must therefore be taken from one.entry and no longer from entry.
        Keyed one{entry.folder, {}, 0, std::move(entry)};
        // Names are lowered here, once for each entry, rather than in every comparison. A size
        // that is not finite counts as 0, because a NaN would break the consistent ordering that
        // the sort relies on.
        if (column == 0)
            one.name = one.entry.name.toLower();
        else if (column == 1)
            one.number = std::isfinite(one.entry.size) ? one.entry.size : 0.0;
        else
            one.number = one.entry.modifiedOrder;
        keyed.push_back(std::move(one));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        // Folders are put first before the direction is looked at, so they stay on top in
        // descending order too.
        if (a.dir != b.dir)
            return a.dir;
        int order = 0;
        if (column == 0)
            order = a.name.compare(b.name);
        else
            order = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
        // Both directions use a strict comparison, so equal entries never come before each other,
        // as the sort requires. Being stable, it then leaves them in their incoming order
        // whichever way the arrow points.
        return ascending ? order < 0 : order > 0;
    });
    QList<DriveEntry> out;
    out.reserve(qsizetype(keyed.size()));
    for (Keyed &one : keyed)
        out.append(std::move(one.entry));
    return out;
}

QString drv::fileName(const DriveEntry &entry)
{
    QString name = entry.name;
    if (name.isEmpty())
        name = QStringLiteral("BRISEL");
    for (QChar &c : name) {
        // Control characters and the nine characters listed here become underscores, one for one:
        // "a/b:c.txt" turns into "a_b_c.txt". The result still passes through kview::_safeName,
        // which has the last word.
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return kview::_safeName(name);
}

namespace {
QString extensionOf(const DriveEntry &entry)
{
    const QString name = drv::fileName(entry);
    // What follows the last dot counts: "Report.PDF" gives "pdf" and "archive.tar.gz" gives "gz".
    // Without a dot the whole name is returned, so "README" gives "readme".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}
} // namespace

bool drv::previewable(const DriveEntry &entry)
{
    static const QStringList kShown = {"png", "jpg", "jpeg", "gif", "webp", "bmp", "pdf"};
    // A folder is refused whatever its name ends in, so one called "scans.pdf" is still opened as
    // a folder.
    return !entry.folder && kShown.contains(extensionOf(entry));
}

bool drv::isPdf(const DriveEntry &entry)
{
    // Folders are not ruled out here. open() uses this answer after previewable() has already done
    // so.
    return extensionOf(entry) == u"pdf";
}

std::optional<qint64> drv::uploadCap(const kjson::Object *ui)
{
    // Before a page is loaded the fixed kMaxUpload applies. With a page its own cap is used, and
    // that one may be absent.
    return ui ? area::pages::DrivePage::uploadCapOf(*ui) : kMaxUpload;
}

QString drv::writeError(std::exception_ptr error, const area::pages::DriveLabels &labels,
                        std::optional<qint64> cap)
{
    try {
        // Throwing the stored exception again is how its type is found out. The pointer must hold
        // an exception, since rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const WriteFailure &failure) {
        // The limit is written out by sizeText, so a cap of 10485760 reads "10.0 MB". Other codes
        // of this type leave the try block and end at the general text below.
        if (failure.code() == u"file_too_large") {
            return S::f(QStringLiteral("drive_upload_limit"),
                        {{QStringLiteral("limit"), sizeText(double(cap.value_or(0)))}});
        }
    } catch (const KApiError &apiError) {
        // The word in the answer's body goes before the code of the error itself. upload() relies
        // on the code being the fallback when it wraps a refusal reason in a KApiError with no
        // body.
        const QString word = area::pages::DriveErrorAnswer::fromJson(apiError.body())
                                 .error.value_or(apiError.code());
        // Four known words have a label of their own, and anything else shares the general one. A
        // new server word therefore needs an entry here to get its own text.
        const QString label = word == u"fs_protected"    ? QStringLiteral("fs_protected")
                              : word == u"fs_exists"     ? QStringLiteral("fs_exists")
                              : word == u"nome_invalido" ? QStringLiteral("fs_bad_name")
                              : word == u"not_found"     ? QStringLiteral("fs_not_found")
                                                         : QStringLiteral("fs_failed");
        const QString text = driveLabel(labels, label);
        if (!text.isEmpty())
            return text;
    } catch (...) {
    }
    // Reached for unknown exceptions and for labels that turned out empty. The shared text stands
    // in when the page has no general label either, so the text built here does not depend on the
    // page having labels.
    const QString failed = driveLabel(labels, QStringLiteral("fs_failed"));
    return failed.isEmpty() ? S::t(QStringLiteral("common_error")) : failed;
}

namespace {
/// A row the client shows before the listing does: `name` at `path`, of no size and time.
DriveEntry awaitingRow(QString name, QString path, bool folder)
{
    DriveEntry entry;
    entry.name = std::move(name);
    entry.path = std::move(path);
    entry.folder = folder;
    // This mark makes open() answer with a notice instead of asking for the entry.
    entry.awaitingMirror = true;
    return entry;
}
} // namespace

QList<DriveEntry> drv::uploadedEntries(const QList<std::pair<QString, QList<DriveEntry>>> &byFolder,
                                       QString *path)
{
    QList<DriveEntry> out;
    // When everything went to one folder, the list becomes the contents just stored there and the
    // path moves to it. A file "a.txt" stored in "INBOX/new" gets the path "INBOX/new/a.txt" and
    // keeps its reported size.
    if (byFolder.size() == 1) {
        const QString folder = byFolder.first().first;
        *path = folder;
        for (const DriveEntry &stored : byFolder.first().second) {
            DriveEntry entry =
                awaitingRow(stored.name, folder + QLatin1Char('/') + stored.name, false);
            entry.size = stored.size;
            out.append(std::move(entry));
        }
        return out;
    }
    *path = QStringLiteral("INBOX");
    // With several folders the list shows the folders instead of the files, each named after the
    // last part of its path: "INBOX/x/y" becomes "y". An empty list would come through here as
    // well, but upload() calls this only after something was stored.
    for (const auto &[folder, stored] : byFolder) {
        Q_UNUSED(stored);
        out.append(awaitingRow(folder.section(QLatin1Char('/'), -1), folder, true));
    }
    return out;
}

QList<DriveEntry> drv::afterEdit(QList<DriveEntry> entries, const QString &verb,
                                 const QString &target, const std::optional<DriveEntry> &entry,
                                 const QString &answerPath, const QString &query)
{
    // The old row is found by its path, as names can repeat in search results. A renamed entry
    // loses its row here and gets a new one at the end of the function.
    if (verb == u"fs_rename" || verb == u"fs_delete")
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const DriveEntry &one) { return one.path == target; }),
                      entries.end());
    // A delete leaves nothing to show, whatever path its answer names.
    if (verb == u"fs_delete" || answerPath.isEmpty() || (verb != u"fs_mkdir" && !entry))
        return entries;
    // During a search the new row is added only if its path matches, ignoring case. With the query
    // "plan", a rename to "Docs/Budget" leaves the row out, while "Docs/Planning" keeps it.
    if (!query.isEmpty() && !answerPath.toLower().contains(query.toLower()))
        return entries;
    // The name comes from the path the server answered with, not from what was typed:
    // "Docs/2024/Plan" gives "Plan".
    const QString name = answerPath.section(QLatin1Char('/'), -1);
    if (verb == u"fs_mkdir" || !entry) {
        entries.append(awaitingRow(name, answerPath, true));
        return entries;
    }
    // Copying the old entry keeps its size, time and folder flag, which a rename does not change.
    // It is appended at the end because buildRows() sorts at drawing time.
    DriveEntry renamed = *entry;
    renamed.path = answerPath;
    renamed.name = name;
    renamed.awaitingMirror = true;
    entries.append(std::move(renamed));
    return entries;
}

// ---- the screen

DriveScreen::DriveScreen(QString workspace, QString path, QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("DriveScreen"));
    // The state is a child of the screen, so it is still alive in the destructor's body, which
    // calls close() on it.
    m_state = new DriveState(std::move(workspace), std::move(path), this);
    // The header holds the progress of a write above the list.
    KScreenFrameOptions frameOptions;
    frameOptions.header = true;
    frameOptions.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("drive"), frameOptions);
    // The list's own column header is "drive-header".
    m_frame.header->setObjectName(QStringLiteral("drive-progress-row"));
    m_frame.bodyHost->setObjectName(QStringLiteral("drive-body"));
    m_bar = m_frame.bar;
    // Creates a flat icon button and adds it to the bar at once, so the order of the calls below
    // is the order in the bar.
    const auto barButton = [this](const QString &name, const QString &icon) {
        auto *button = new QToolButton;
        button->setObjectName(name);
        button->setIcon(KIcons::named(icon, KTheme::kText));
        button->setAutoRaise(true);
        m_bar->addTrailing(button);
        return button;
    };
    m_newFolder =
        barButton(QStringLiteral("drive-new-folder"), QStringLiteral("create_new_folder"));
    connect(m_newFolder, &QToolButton::clicked, this, [this] {
        kDetach(edit(QStringLiteral("fs_mkdir"), std::nullopt), QStringLiteral("making a folder"));
    });
    m_upload = barButton(QStringLiteral("drive-upload"), QStringLiteral("upload"));
    connect(m_upload, &QToolButton::clicked, this,
            [this] { kDetach(pickUpload(), QStringLiteral("uploading to the drive")); });
    m_refresh = barButton(QStringLiteral("drive-refresh"), QStringLiteral("refresh"));
    m_refresh->setToolTip(S::t(QStringLiteral("common_retry")));
    connect(m_refresh, &QToolButton::clicked, this, [this] { reload(); });

    // The field is made once and moved into the new content by every rebuild(), so typed text and
    // the connection below outlast a redraw.
    m_search = new KSearchField(QString());
    m_search->setObjectName(QStringLiteral("drive-search"));
    connect(m_search, &KSearchField::submitted, this,
            [this](const QString &text) { submit(text); });
    connect(m_state, &DriveState::changed, this, [this] { rebuild(); });
    // The first drawing comes last, since rebuild() uses the bar buttons without testing them for
    // null.
    rebuild();
}

DriveScreen::~DriveScreen()
{
    m_state->close(this);
    // rebuild() takes the field out of its parent for a while, so the screen deletes it itself
    // instead of leaving it to a parent. Deleting a widget that has a parent also takes it off
    // that parent's list.
    delete m_search;
}

KSearchField *DriveScreen::searchField() const
{
    return m_search;
}

bool DriveScreen::canEdit() const
{
    // Until a page is loaded, and again after a failed load, there is no permission to read and
    // editing is off.
    return m_state->ui && m_state->ui->canEdit;
}

QString DriveScreen::l(const QString &name) const
{
    return driveLabel(m_state->labels(), name);
}

// The two fields that the read requests share. Callers add "path" or "q" where the action needs
// one.
kjson::Object DriveScreen::params(const char *action) const
{
    kjson::Object out;
    out["workspace"] = kjson::jstr(m_state->workspace());
    out["action"] = action;
    return out;
}

bool DriveScreen::wide() const
{
    return width() >= 900;
}

void DriveScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Redraws only when the width crosses the limit, not at every step of a drag: going from 950
    // to 870 rebuilds, going from 950 to 1000 does not. rebuild() itself records the layout it has
    // drawn.
    if (wide() != m_wideShown)
        rebuild();
}

void DriveScreen::navigate(const QString &path)
{
    // Both the stored query and the visible field are cleared. With a query left in the state,
    // load() would search instead of listing the new path.
    m_state->path = path;
    m_state->searchText.clear();
    if (m_search)
        m_search->clear();
    reload();
}

void DriveScreen::submit(const QString &text)
{
    // Submitting blank text leaves an empty query, which brings the listing of the current path
    // back.
    m_state->searchText = text.trimmed();
    reload();
}

void DriveScreen::sortBy(int column)
{
    // A second click on the same heading turns the direction round, and another heading starts
    // ascending. The column is stored afterwards, as this test needs the previous one. The entries
    // are only redrawn, without a request.
    if (m_state->sortBy == column)
        m_state->ascending = !m_state->ascending;
    else
        m_state->ascending = true;
    m_state->sortBy = column;
    m_state->notify();
}

// Asks for the page first and then for its entries. After each wait both the screen and the ticket
// are tested, and an answer that no longer counts is dropped without touching the state.
QCoro::Task<void> DriveScreen::load(KLoadTicket ticket)
{
    QPointer<DriveScreen> guard(this);
    m_state->beginLoad();
    m_state->errorText.reset();
    // Copied before the first wait, so that a path or query changed in the meantime cannot get
    // into the second request.
    const QString path = m_state->path;
    const QString query = m_state->searchText;
    try {
        QCoro::Task<kjson::Object> asked =
            KApi::instance().get(area::pages::endpoints::kDrivePage.url(), params("ui"));
        const kjson::Object answer = co_await std::move(asked);
        if (!guard || !ticket)
            co_return;
        area::pages::DrivePage ui = area::pages::DrivePage::fromJson(answer);
        // An empty query lists the path and any other query searches for it. The search request
        // carries no path.
        kjson::Object listingQuery = params(query.isEmpty() ? "tree" : "search");
        if (query.isEmpty())
            listingQuery["path"] = kjson::jstr(path);
        else
            listingQuery["q"] = kjson::jstr(query);
        QCoro::Task<kjson::Object> listed =
            KApi::instance().get(area::pages::endpoints::kDrivePage.url(), std::move(listingQuery));
        const kjson::Object listedAnswer = co_await std::move(listed);
        if (!guard || !ticket)
            co_return;
        area::pages::DriveListing listing = area::pages::DriveListing::fromJson(listedAnswer);
        // The state is filled only after both answers have been read, so page data and entries
        // come from the same load.
        m_state->ui = std::move(ui);
        m_state->entries = std::move(listing.entries);
        m_state->limited = listing.limited;
        m_state->loading = false;
        registerDrop();
        m_state->notify();
    } catch (...) {
        if (!guard || !ticket)
            co_return;
        // A failure drops the old list together with the page, which also makes canEdit() false,
        // and the screen stops taking dropped files. The error text then keeps rebuild() from
        // drawing the message for an empty list.
        m_state->entries.clear();
        m_state->ui.reset();
        if (KFileDrop::hasInstance())
            KFileDrop::instance().remove(this);
        m_state->errorText = kFailureText(std::current_exception());
        m_state->loading = false;
        loadCycle().setHasContent(false);
        m_state->notify();
        // The error goes on to whoever awaits the load, after the state has been settled and
        // drawn.
        throw;
    }
}

void DriveScreen::registerDrop()
{
    if (!KFileDrop::hasInstance())
        return;
    // The handler is kept outside the screen and may be called late, so it holds a QPointer rather
    // than a bare this.
    QPointer<DriveScreen> self(this);
    KFileDrop::instance().add(this, [self](const QList<RPickedFile> &files) {
        if (!self)
            return;
        // Permission is read at the moment of the drop, since a refused upload can withdraw it
        // after registration. upload() would return without a word, so the user is told here.
        if (!self->canEdit()) {
            KSnackBar::show(self, S::t(QStringLiteral("drive_upload_denied")), KSnackTone::Failure);
            return;
        }
        kDetach(self->upload(files), QStringLiteral("uploading dropped files"));
    });
}

void DriveScreen::setBusy(bool busy)
{
    m_state->writing = busy;
    m_state->notify();
}

void DriveScreen::rebuild()
{
    // Recorded for resizeEvent(), which compares it with the current width.
    m_wideShown = wide();
    const bool editable = canEdit();
    const QString title =
        m_state->ui && m_state->ui->title ? *m_state->ui->title : QStringLiteral("Velmar Drive");
    m_bar->setTitle(title);
    m_newFolder->setVisible(editable);
    m_upload->setVisible(editable);
    m_newFolder->setToolTip(l(QStringLiteral("ctx_new_folder")));
    m_upload->setToolTip(l(QStringLiteral("upload_start")));
    // Starting a write needs both flags clear, while refreshing is barred only during a load.
    const bool idle = !m_state->writing && !m_state->loading;
    m_newFolder->setEnabled(idle);
    m_upload->setEnabled(idle);
    m_refresh->setEnabled(!m_state->loading);

    // The field has to leave the old content before that is deleted further down, or it would be
    // deleted along with it.
    if (m_search)
        m_search->setParent(nullptr);
    // takeAt() hands over the layout item but not the widget inside, so both are disposed of here.
    // The widget goes by deleteLater() because a redraw can start from a signal of a widget that
    // is being replaced.
    while (QLayoutItem *item = m_frame.headerLayout->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    if (m_state->writing) {
        auto *bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("drive-busy"));
        bar->setTextVisible(false);
        bar->setFixedHeight(3);
        // An upload has a known number of files and shows real progress. Other writes leave the
        // total at 0 and get the range 0 to 0, which Qt draws as a bar without a definite value.
        if (m_state->uploadTotal >= 1) {
            bar->setRange(0, m_state->uploadTotal);
            bar->setValue(m_state->uploadDone);
        } else {
            bar->setRange(0, 0);
        }
        m_frame.headerLayout->addWidget(bar);
    }
    QScrollArea *scroll = m_frame.scroll;
    // takeWidget() passes ownership to the caller. The old content is hidden at once and deleted
    // later, as it may hold the button whose click led here.
    if (QWidget *old = scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("drive-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    if (m_state->uploadTotal > 0) {
        auto *count = new KKitLabel(
            QStringLiteral("%1 / %2").arg(m_state->uploadDone).arg(m_state->uploadTotal),
            pages_type::kDriveCountPx, QFont::Medium, KTheme::kMuted);
        count->setObjectName(QStringLiteral("drive-upload-count"));
        column->addWidget(count);
    }
    if (m_state->confirmed) {
        auto *notice = new KKitLabel(S::t(QStringLiteral("drive_write_confirmed")),
                                     pages_type::kDriveNoticePx, QFont::Medium, kNoticeGreen);
        notice->setObjectName(QStringLiteral("drive-confirmed"));
        notice->setWordWrap(true);
        column->addWidget(notice);
    }
    if (m_state->ui && wide()) {
        KPageHeroParams hero;
        hero.icon = KIcons::named(QStringLiteral("folder"), KTheme::kOnPrimary);
        hero.title = title;
        hero.subtitle = l(QStringLiteral("subtitle"));
        auto *head = new KPageHero(std::move(hero));
        head->setObjectName(QStringLiteral("drive-hero"));
        column->addWidget(head);
    }
    const QList<area::pages::DriveSection> sections =
        m_state->ui ? m_state->ui->sections : QList<area::pages::DriveSection>();
    if (!sections.isEmpty()) {
        QList<KTab> tabs;
        for (const area::pages::DriveSection &section : sections) {
            KTab tab;
            tab.key = section.key;
            tab.label = section.label;
            // Four keys have an icon of their own, and any other section gets the user icon.
            const QString icon = tab.key == u"inbox"       ? QStringLiteral("fa-solid fa-inbox")
                                 : tab.key == u"structure" ? QStringLiteral("fa-solid fa-sitemap")
                                 : tab.key == u"review" ? QStringLiteral("fa-solid fa-folder-tree")
                                 : tab.key == u"log"
                                     ? QStringLiteral("fa-solid fa-clock-rotate-left")
                                     : QStringLiteral("fa-solid fa-user");
            tab.icon = KIcons::of(icon, KTheme::kText);
            tabs.append(tab);
        }
        auto *strip = new KTabStrip(tabs, QStringLiteral("structure"));
        strip->setObjectName(QStringLiteral("drive-tabs"));
        connect(strip, &KTabStrip::changed, this, [this, strip](const QString &key) {
            // Sections open elsewhere, so the strip goes back to "structure", the one this screen
            // shows. openSection() ignores that key.
            strip->setSelected(QStringLiteral("structure"));
            kDetach(openSection(key), QStringLiteral("opening a drive section"));
        });
        column->addWidget(strip);
    }
    if (m_search) {
        m_search->setPlaceholderText(l(QStringLiteral("search_hint")));
        m_search->setAccessibleName(l(QStringLiteral("search")));
        column->addWidget(m_search);
        // Taking a widget out of its parent hides it, so it must be shown again once it is back in
        // a layout.
        m_search->show();
    }
    auto *pathBar = new QWidget;
    pathBar->setObjectName(QStringLiteral("drive-path"));
    auto *pathRow = new QHBoxLayout(pathBar);
    pathRow->setContentsMargins(0, 0, 0, 0);
    pathRow->setSpacing(2);
    auto *home = new QToolButton;
    home->setObjectName(QStringLiteral("drive-path-home"));
    home->setIcon(KIcons::named(QStringLiteral("home"), KTheme::kText));
    home->setAutoRaise(true);
    connect(home, &QToolButton::clicked, this, [this] { navigate(QString()); });
    pathRow->addWidget(home);
    // Empty parts are skipped, so a leading or doubled slash makes no blank step. The home button
    // stands for the empty path.
    const QStringList segments = m_state->path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < segments.size(); ++i) {
        auto *step = new QToolButton;
        step->setObjectName(QStringLiteral("drive-path-%1").arg(i));
        step->setText(QStringLiteral("› ") +
                      QString(segments[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        step->setAutoRaise(true);
        // Each step leads to the path up to and including itself. In "A/B/C" the step with index 1
        // navigates to "A/B".
        const QString target = segments.mid(0, i + 1).join(QLatin1Char('/'));
        connect(step, &QToolButton::clicked, this, [this, target] { navigate(target); });
        pathRow->addWidget(step);
    }
    pathRow->addStretch(1);
    column->addWidget(pathBar);
    // A cut-off listing shows its count as a lower bound: 200 entries read "≥ 200".
    if (m_state->limited) {
        auto *limited = new KKitLabel(QStringLiteral("≥ %1").arg(m_state->entries.size()),
                                      pages_type::kDriveLimitedPx, QFont::Medium, KTheme::kMuted);
        limited->setObjectName(QStringLiteral("drive-limited"));
        column->addWidget(limited);
    }
    // The order of these branches matters: entries can also be empty during a load or after a
    // failure, and the text for an empty list must not appear then.
    if (m_state->loading) {
        auto *spinner = new KLoading;
        spinner->setObjectName(QStringLiteral("drive-loading"));
        column->addWidget(spinner);
    } else if (m_state->errorText) {
        // The failed-load pane lies over the body with its retry.
    } else if (m_state->entries.isEmpty()) {
        auto *empty = new KKitLabel(l(QStringLiteral("search_empty")), pages_type::kDriveEmptyPx,
                                    QFont::Normal, KTheme::kMuted);
        empty->setObjectName(QStringLiteral("drive-empty"));
        empty->setTextFormat(Qt::PlainText);
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
    } else {
        column->addWidget(buildRows());
    }
    // Takes up the spare height, so that a short list stays at the top.
    column->addStretch(1);
    // Every drawing starts at the top of the list.
    scroll->setWidget(content);
    scroll->verticalScrollBar()->setValue(0);
    scroll->horizontalScrollBar()->setValue(0);
    m_frame.body->setCurrentWidget(scroll);
}

QWidget *DriveScreen::buildRows()
{
    const bool wideRows = wide();
    auto *box = new QWidget;
    box->setObjectName(wideRows ? QStringLiteral("drive-table") : QStringLiteral("drive-list"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (wideRows) {
        auto *header = new QWidget;
        header->setObjectName(QStringLiteral("drive-header"));
        auto *line = new QHBoxLayout(header);
        line->setContentsMargins(KTheme::kSpaceS, 0, KTheme::kSpaceS, 0);
        const QString names[] = {l(QStringLiteral("col_name")), l(QStringLiteral("file_size")),
                                 l(QStringLiteral("modified"))};
        // row() works out the same width for its name cell. The two formulas have to change
        // together, or the headings no longer stand over their columns.
        const int nameWidth = std::clamp(int(0.45 * (width() - 2 * KTheme::kSpaceL)), 180, 800);
        for (int c = 0; c < 3; ++c) {
            QString text = names[c];
            if (m_state->sortBy == c)
                text += m_state->ascending ? QStringLiteral(" ▲") : QStringLiteral(" ▼");
            // The arrow is added before the ampersands are doubled, so the label is escaped as a
            // whole, just as it will be drawn.
            auto *heading = new QPushButton(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
            heading->setObjectName(QStringLiteral("drive-sort-%1").arg(c));
            heading->setFlat(true);
            heading->setProperty("kind", QStringLiteral("text"));
            heading->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 0;"));
            // The column number is captured by value, since the loop variable is gone by the time
            // of the click.
            connect(heading, &QPushButton::clicked, this, [this, c] { sortBy(c); });
            if (c == 0) {
                heading->setFixedWidth(nameWidth);
                line->addWidget(heading);
            } else {
                line->addWidget(heading, 1, Qt::AlignLeft);
            }
        }
        // The heading line has no buttons, so this gap stands where the rows have theirs.
        line->addSpacing(72);
        column->addWidget(header);
    }
    // The sorting is done on a copy for drawing, and the state keeps its own order. The index
    // given to row() is the place in the sorted list, so object names such as "drive-row-0" follow
    // what is on screen.
    const QList<DriveEntry> rows =
        drv::sorted(m_state->entries, m_state->sortBy, m_state->ascending);
    for (int i = 0; i < rows.size(); ++i)
        column->addWidget(row(i, rows[i], wideRows));
    return box;
}

QWidget *DriveScreen::row(int index, const DriveEntry &entry, bool wideRow)
{
    const bool dir = entry.folder;
    auto *view = new Row;
    view->setObjectName(QStringLiteral("drive-row-%1").arg(index));
    view->setAccessibleName(entry.name);
    view->setEnabled(true);
    auto *line = new QHBoxLayout(view);
    line->setContentsMargins(KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS);
    line->setSpacing(KTheme::kSpaceM);

    auto *nameCell = new QWidget;
    // Mouse events pass through the texts and the icon to the row beneath, so a click on the name
    // counts as a click on the row.
    nameCell->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *nameRow = new QHBoxLayout(nameCell);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(KTheme::kSpaceS);
    auto *icon = new QLabel;
    icon->setPixmap(
        KIcons::of(dir ? QStringLiteral("fa-solid fa-folder") : QStringLiteral("fa-solid fa-file"),
                   dir ? kFolderAmber : kFileSlate)
            .pixmap(20, 20));
    nameRow->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new KKitLabel(entry.name, pages_type::kDriveNamePx, QFont::Medium, KTheme::kText);
    name->setObjectName(QStringLiteral("drive-name"));
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    // Limits a long name to two lines and two pixels: with a line spacing of 18 that is 38.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(name);
    // Search results can come from different folders, so the path is shown to tell equal names
    // apart.
    if (!m_state->searchText.isEmpty()) {
        auto *path =
            new KKitLabel(entry.path, pages_type::kDrivePathPx, QFont::Normal, KTheme::kMuted);
        path->setObjectName(QStringLiteral("drive-row-path"));
        path->setTextFormat(Qt::PlainText);
        texts->addWidget(path);
    }
    // A folder has no size to show. The wide layout puts a dash in that column, and the narrow one
    // shows the time alone.
    const QString size = dir ? QString() : drv::sizeText(entry.size);
    const QString modified = drv::modifiedText(entry.modified);
    if (!wideRow) {
        auto *sub = new KKitLabel(dir ? modified : size + QStringLiteral("  ") + modified,
                                  pages_type::kDriveSubPx, QFont::Normal, KTheme::kMuted);
        sub->setObjectName(QStringLiteral("drive-row-sub"));
        sub->setTextFormat(Qt::PlainText);
        texts->addWidget(sub);
    }
    nameRow->addLayout(texts, 1);
    if (wideRow) {
        // Must stay the same as the heading width in buildRows().
        nameCell->setFixedWidth(std::clamp(int(0.45 * (width() - 2 * KTheme::kSpaceL)), 180, 800));
        line->addWidget(nameCell);
        for (const QString &cell : {dir ? QStringLiteral("—") : size, modified}) {
            auto *label =
                new KKitLabel(cell, pages_type::kDriveCellPx, QFont::Normal, KTheme::kText);
            label->setObjectName(QStringLiteral("drive-cell"));
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(label, 1);
        }
    } else {
        line->addWidget(nameCell, 1);
    }

    auto *save = new QToolButton;
    save->setObjectName(QStringLiteral("drive-download-%1").arg(index));
    save->setIcon(KIcons::named(QStringLiteral("download"), KTheme::kSlate));
    save->setAutoRaise(true);
    save->setToolTip(l(dir ? QStringLiteral("download_folder") : QStringLiteral("download")));
    save->setEnabled(!m_state->writing);
    // The entry is captured as a copy, because the list it came from may be replaced while the row
    // still exists.
    connect(save, &QToolButton::clicked, this,
            [this, entry] { kDetach(open(entry, true), QStringLiteral("saving a drive file")); });
    line->addWidget(save, 0, Qt::AlignVCenter);
    if (canEdit()) {
        auto *more = new QToolButton;
        more->setObjectName(QStringLiteral("drive-menu-%1").arg(index));
        more->setIcon(KIcons::named(QStringLiteral("more_vert"), KTheme::kSlate));
        more->setAutoRaise(true);
        more->setPopupMode(QToolButton::InstantPopup);
        more->setEnabled(!m_state->writing && !m_state->loading);
        // setMenu() does not take ownership, so the button is made the parent and the menu is
        // deleted with it.
        auto *menu = new QMenu(more);
        QAction *rename = menu->addAction(
            l(QStringLiteral("ctx_rename")).replace(QLatin1Char('&'), QStringLiteral("&&")));
        rename->setObjectName(QStringLiteral("drive-rename"));
        QAction *remove = menu->addAction(
            l(QStringLiteral("ctx_delete")).replace(QLatin1Char('&'), QStringLiteral("&&")));
        remove->setObjectName(QStringLiteral("drive-delete"));
        connect(rename, &QAction::triggered, this, [this, entry] {
            kDetach(edit(QStringLiteral("fs_rename"), entry), QStringLiteral("renaming"));
        });
        connect(remove, &QAction::triggered, this, [this, entry] {
            kDetach(edit(QStringLiteral("fs_delete"), entry), QStringLiteral("deleting"));
        });
        more->setMenu(menu);
        line->addWidget(more, 0, Qt::AlignVCenter);
    }
    // The flag is read again at the click, as the row itself stays enabled during a write.
    connect(view, &Row::clicked, this, [this, entry] {
        if (!m_state->writing)
            kDetach(open(entry, false), QStringLiteral("opening a drive entry"));
    });
    return view;
}

// Handles both the click on a row and its download button. A folder is entered on a click but
// downloaded as an archive, and a file is either previewed or saved.
QCoro::Task<void> DriveScreen::open(DriveEntry entry, bool download)
{
    QPointer<DriveScreen> guard(this);
    if (m_state->writing)
        co_return;
    // Such a row was drawn from the answer to a write and not from a listing, so a notice is shown
    // in place of a request.
    if (entry.awaitingMirror) {
        KSnackBar::show(this, S::t(QStringLiteral("drive_write_confirmed")));
        co_return;
    }
    const bool dir = entry.folder;
    if (dir && !download) {
        navigate(entry.path);
        co_return;
    }
    QString name = drv::fileName(entry);
    const bool preview = !download && drv::previewable(entry);
    // The screen stays busy through the fetch and until the preview is closed or the save has
    // ended, which holds off other writes for that time.
    setBusy(true);
    try {
        kjson::Object query = params(preview ? "preview" : "download");
        query["path"] = kjson::jstr(entry.path);
        QCoro::Task<QByteArray> fetching = KApi::instance().getAttachmentBytes(
            area::pages::endpoints::kDrivePage.url(), std::move(query));
        QByteArray bytes = co_await std::move(fetching);
        // The screen may have been destroyed during the fetch. Leaving here avoids touching
        // m_state, which went with it.
        if (!guard)
            co_return;
        if (preview) {
            QCoro::Task<void> shown =
                DrivePreviewPage::open(this, name, std::move(bytes), drv::isPdf(entry));
            co_await std::move(shown);
        } else {
            // A folder is saved as one archive, so "Docs" is offered as "Docs.zip". The longer
            // name goes through kview::_safeName once more.
            if (dir)
                name = kview::_safeName(name + QStringLiteral(".zip"));
            QCoro::Task<KSaveOutcome> saving =
                kSaveBytesAs(this, QStringLiteral("drive-save"), name, bytes);
            co_await std::move(saving);
        }
    } catch (...) {
        if (guard)
            KSnackBar::show(this, kFailureText(std::current_exception()), KSnackTone::Failure);
    }
    // Success and failure both arrive here, so the busy flag is cleared either way. The test is
    // needed again because the waits above may have outlived the screen.
    if (guard)
        setBusy(false);
}

QCoro::Task<void> DriveScreen::openSection(QString key)
{
    if (key == u"structure")
        co_return;
    QString url;
    bool native = false;
    // The address and the flag are copied out of the section before any wait. A key with no
    // section leaves the address empty, and nothing is opened.
    if (const area::pages::DriveSection *section =
            m_state->ui ? m_state->ui->section(key) : nullptr) {
        url = section->url;
        native = section->native;
    }
    // The log has a screen of its own only when the section is marked native and the workspace is
    // "drive". Otherwise it opens by its address like the other sections.
    if (key == u"log" && native && m_state->workspace() == u"drive") {
        KNavigator *navigator = KNavigator::of(this);
        if (navigator) {
            QCoro::Task<QVariant> pushed =
                navigator->push(new DriveLogScreen(m_state->labels(), url));
            co_await std::move(pushed);
        }
        co_return;
    }
    if (url.isEmpty())
        co_return;
    if (!kOpenWeb(url))
        KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Failure);
}

QCoro::Task<void> DriveScreen::pickUpload()
{
    QPointer<DriveScreen> guard(this);
    // Checked before the file picker opens, so that it does not come up for nothing. upload()
    // checks again, as things can change while the picker is open.
    if (!canEdit() || m_state->writing || m_state->loading)
        co_return;
    QList<RPickedFile> files;
    try {
        KPickOptions options;
        options.multiple = true;
        options.title = l(QStringLiteral("upload_start"));
        QCoro::Task<KPickResult> picking = KFilePicker::pick(std::move(options));
        const KPickResult picked = co_await std::move(picking);
        if (!guard)
            co_return;
        // Only absolute paths are taken over, and other entries of the answer are passed by.
        for (const QString &file : picked.files)
            if (QFileInfo(file).isAbsolute())
                files.append(RPickedFile::fromPath(file));
    } catch (...) {
        if (guard)
            KSnackBar::show(
                this,
                drv::writeError(std::current_exception(), m_state->labels(), m_state->uploadCap()),
                KSnackTone::Failure);
        co_return;
    }
    // Nothing chosen, or nothing usable among the choices, ends here without a message.
    if (files.isEmpty())
        co_return;
    QCoro::Task<void> sending = upload(std::move(files));
    co_await std::move(sending);
}

// Asks for confirmation, checks the whole batch, sends the files one after another and then
// reports. A failure in the first checks ends the batch, while a failure of one file is noted and
// the next one follows.
QCoro::Task<void> DriveScreen::upload(QList<RPickedFile> files)
{
    QPointer<DriveScreen> guard(this);
    // Dropped files arrive here without the checks of pickUpload(), so this test has to stand on
    // its own.
    if (!canEdit() || m_state->writing || m_state->loading || files.isEmpty())
        co_return;
    // The folder text and a blank line come before the names, so two files make four lines.
    QStringList lines{l(QStringLiteral("today_folder")), QString()};
    for (const RPickedFile &file : files)
        lines.append(file.name);
    QCoro::Task<bool> asking =
        ask(this, l(QStringLiteral("upload_queue")), lines, S::t(QStringLiteral("common_cancel")),
            l(QStringLiteral("upload_start")), QStringLiteral("drive-upload-confirm"));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    m_state->writing = true;
    m_state->uploadDone = 0;
    m_state->uploadTotal = int(files.size());
    m_state->notify();
    // Labels and cap are copied once, so every message of this batch uses the same wording and
    // limit, even if the page data changes during the waits.
    const area::pages::DriveLabels labels = m_state->labels();
    const std::optional<qint64> cap = m_state->uploadCap();
    QList<std::pair<QString, QList<DriveEntry>>> byFolder;
    int storedCount = 0;
    QStringList failures;
    try {
        // Without a known cap nothing is sent, and the batch ends in the outer handler.
        if (!cap)
            throw drv::WriteFailure("write_failed");
        // Each file is checked before the first is sent, so a single missing or oversized one
        // stops the batch with nothing uploaded. A file of exactly the cap passes, and a cap of 0
        // refuses them all.
        for (const RPickedFile &file : files) {
            const QFileInfo info(file.path);
            if (!info.exists())
                throw drv::WriteFailure("write_failed");
            if (*cap <= 0 || info.size() > *cap)
                throw drv::WriteFailure("file_too_large");
        }
        for (const RPickedFile &file : files) {
            try {
                // Tested for every file, because the handler below withdraws the permission after
                // a 403. If the first of three files is refused that way, the other two are noted
                // as failures without a request.
                if (!canEdit())
                    throw KApiError(QString(), 403, QStringLiteral("forbidden"));
                KMultipartForm form;
                form.addField(QStringLiteral("workspace"), m_state->workspace());
                form.addField(QStringLiteral("action"), QStringLiteral("upload"));
                file.addTo(form, QStringLiteral("files[]"));
                // The limit of 300000 milliseconds gives each file five minutes.
                QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
                    area::pages::endpoints::kDriveAction.url(), std::move(form),
                    std::chrono::milliseconds(300000));
                const kjson::Object reply = co_await std::move(posting);
                if (!guard)
                    co_return;
                const area::pages::DriveUploadAnswer answer =
                    area::pages::DriveUploadAnswer::fromJson(reply);
                if (!answer.ok)
                    throw drv::WriteFailure("upload_failed");
                const QList<DriveEntry> &stored = answer.stored;
                const QString &dir = answer.dir;
                for (const DriveEntry &one : stored) {
                    if (dir.isEmpty())
                        throw drv::WriteFailure("missing_destination");
                    // Collects the stored files by destination in the order in which the folders
                    // first appear. uploadedEntries() picks its view by the number of groups.
                    auto found = std::find_if(byFolder.begin(), byFolder.end(),
                                              [&](const auto &pair) { return pair.first == dir; });
                    if (found == byFolder.end())
                        byFolder.append({dir, {one}});
                    else
                        found->second.append(one);
                    ++storedCount;
                }
                const QList<area::pages::DriveUploadRefusal> &refused = answer.failed;
                // An accepted request can still refuse some files. The reason "muito_grande" is
                // turned into the text with the size limit; other reasons travel as the code of a
                // KApiError, so that writeError() can match them to labels.
                for (const area::pages::DriveUploadRefusal &one : refused) {
                    const QString name = one.name.value_or(file.name);
                    const QString &reason = one.reason;
                    const QString message =
                        reason == u"muito_grande"
                            ? drv::writeError(
                                  std::make_exception_ptr(drv::WriteFailure("file_too_large")),
                                  labels, cap)
                            : drv::writeError(
                                  std::make_exception_ptr(KApiError(QString(), 0, reason)), labels,
                                  cap);
                    failures.append(name + QStringLiteral(": ") + message);
                }
                // An answer that names neither stored nor refused files confirms nothing and is
                // counted as a failure.
                if (stored.isEmpty() && refused.isEmpty())
                    throw drv::WriteFailure("upload_unconfirmed");
            } catch (...) {
                if (!guard)
                    co_return;
                // Kept in a variable because it is needed twice: for the message and for the
                // rethrow below that looks at its type.
                const std::exception_ptr error = std::current_exception();
                failures.append(file.name + QStringLiteral(": ") +
                                drv::writeError(error, labels, cap));
                try {
                    std::rethrow_exception(error);
                } catch (const KApiError &apiError) {
                    // The permission goes at once and in the shared state, so the next redraw also
                    // hides the editing buttons.
                    if (apiError.status() == 403 && m_state->ui)
                        m_state->ui->canEdit = false;
                } catch (...) {
                }
            }
            // Counts files that were dealt with, whether they succeeded or not, so the bar reaches
            // its total at the end.
            ++m_state->uploadDone;
            m_state->notify();
        }
        // When at least one file was stored, the screen leaves the search and shows the result of
        // the upload. uploadedEntries() also sets the path, so the list and the path steps match.
        if (storedCount > 0) {
            if (m_search)
                m_search->clear();
            m_state->searchText.clear();
            m_state->confirmed = true;
            m_state->entries = drv::uploadedEntries(byFolder, &m_state->path);
            m_state->notify();
        }
        QString summary = l(QStringLiteral("upload_complete")) + QStringLiteral(": ") +
                          QString::number(storedCount);
        // This counts noted failures, not files, since one answer can carry several refusals.
        if (!failures.isEmpty())
            summary += QStringLiteral(" · ") + l(QStringLiteral("failed")) + QStringLiteral(": ") +
                       QString::number(failures.size());
        KSnackBar::show(this, summary);
        // The null cancel label makes this a plain notice. The upload counts as running until it
        // is closed, because the flags are cleared further down.
        if (!failures.isEmpty()) {
            QCoro::Task<bool> listing = ask(this, l(QStringLiteral("failed")), failures, QString(),
                                            S::t(QStringLiteral("common_confirm")),
                                            QStringLiteral("drive-upload-failures"));
            co_await std::move(listing);
            if (!guard)
                co_return;
        }
    } catch (...) {
        if (!guard)
            co_return;
        KSnackBar::show(this, drv::writeError(std::current_exception(), labels, cap),
                        KSnackTone::Failure);
    }
    // The three fields are cleared together before one notify(), so no redraw sees a finished
    // write with an upload count left over.
    m_state->writing = false;
    m_state->uploadTotal = 0;
    m_state->uploadDone = 0;
    m_state->notify();
}

// Runs the three changes fs_mkdir, fs_rename and fs_delete: ask the user, send one request, then
// patch the list. The entry is absent only for a new folder.
QCoro::Task<void> DriveScreen::edit(QString action, std::optional<DriveEntry> entry)
{
    QPointer<DriveScreen> guard(this);
    if (!canEdit() || m_state->writing || m_state->loading)
        co_return;
    // A new folder has no entry, so the current path is sent as the place to create it in. The
    // other actions send the path of the entry itself.
    const QString target = entry ? entry->path : m_state->path;
    const QString entryName = entry ? entry->name : QString();
    QString name;
    if (action == u"fs_delete") {
        QString question = l(QStringLiteral("ctx_delete_confirm"));
        // The label carries "%s" as the place of the name: "Delete %s?" with "a.txt" becomes
        // "Delete a.txt?". A label without it stays as it is.
        question.replace(QStringLiteral("%s"), entryName);
        QCoro::Task<bool> asking =
            ask(this, l(QStringLiteral("ctx_delete")), {question},
                S::t(QStringLiteral("common_cancel")), l(QStringLiteral("ctx_delete")),
                QStringLiteral("drive-delete-confirm"));
        const bool yes = co_await std::move(asking);
        if (!guard || !yes)
            co_return;
    } else {
        const bool mkdir = action == u"fs_mkdir";
        QCoro::Task<std::optional<QString>> asking = DriveNameDialog::ask(
            this, l(mkdir ? QStringLiteral("ctx_new_folder") : QStringLiteral("ctx_rename")),
            l(mkdir ? QStringLiteral("ctx_new_folder_prompt")
                    : QStringLiteral("ctx_rename_prompt")),
            entryName, S::t(QStringLiteral("common_cancel")));
        const std::optional<QString> given = co_await std::move(asking);
        if (!guard || !given || given->trimmed().isEmpty())
            co_return;
        name = given->trimmed();
    }
    // The busy flag is set after the question has been answered, so cancelling leaves nothing to
    // undo.
    setBusy(true);
    const area::pages::DriveLabels labels = m_state->labels();
    try {
        kjson::Object body;
        body["workspace"] = kjson::jstr(m_state->workspace());
        body["action"] = kjson::jstr(action);
        body["path"] = kjson::jstr(target);
        // A deletion needs no name and the field is left out. For the other two it carries the
        // trimmed text from the dialog.
        if (action != u"fs_delete")
            body["name"] = kjson::jstr(name);
        QCoro::Task<kjson::Object> posting = KApi::instance().post(
            area::pages::endpoints::kDriveAction.url(), kjson::Value(std::move(body)));
        const kjson::Object reply = co_await std::move(posting);
        if (!guard)
            co_return;
        const area::pages::DriveEditAnswer answer = area::pages::DriveEditAnswer::fromJson(reply);
        // A reply can arrive without an error and still say no. Throwing here sends it through the
        // same message path as a failed request.
        if (!answer.ok)
            throw drv::WriteFailure("write_failed");
        m_state->confirmed = true;
        // The list is patched from the answer instead of being loaded again. The query goes along,
        // so that during a search a new path that does not match is not shown.
        m_state->entries = drv::afterEdit(m_state->entries, action, target, entry, answer.path,
                                          m_state->searchText);
    } catch (...) {
        if (!guard)
            co_return;
        // The entries have not been touched at this point, so after a failed request the list
        // still shows what it did before.
        KSnackBar::show(this,
                        drv::writeError(std::current_exception(), labels, m_state->uploadCap()),
                        KSnackTone::Failure);
    }
    // Reached after success and failure alike, and its redraw also brings the patched list and the
    // confirmation onto the screen.
    setBusy(false);
}
