// The portal's attachments, AI suggestions and concept images.
#include "screens/office_workflows/pre_registration_portal_screen.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "core/timers.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/office_strings.h"
#include "screens/office_workflows/office_style.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "screens/office_workflows/pre_registration_portal_parts.h"
#include "ui/image/image.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/links.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <functional>

namespace portal_files {

namespace pv = portal_view;

// Builds the portal's attachments card and its suggestions and images card, and runs the
// operator's commands behind their buttons. The build methods read m_page and the screen's own
// state, and each click starts a detached coroutine that sends its request through action(). An
// empty optional from action() means there is no answer to work with, and the coroutine then stops
// or tidies up. Widgets are not updated in place: a method changes the state and calls render(),
// so a state change without it stays invisible. After a co_await the screen may be gone, so a
// QPointer guard is tested before members are touched again.
constexpr const char *kPhotoGroups[] = {"project_photos", "visit_photos"};
constexpr int kImageTileWidth = 200;
constexpr int kImageTileHeight = 150;
constexpr int kFileTileWidth = 280;

// Each word does three jobs: it is sent as the request's "focus", it ends the text key of the
// button's label, and it ends the button's object name. Changing one here changes all three.
constexpr const char *kFocuses[] = {"full",     "topics",    "products",
                                    "catalogs", "materials", "services"};

/// A picked file's local path, or "" for an address that is no local file.
QString localPathOf(const QString &picked)
{
    const QUrl url(picked);
    if (url.scheme() == u"file")
        return url.toLocalFile();
    if (url.scheme().size() > 1)
        return {}; // content:, https: … (a one-letter scheme is a drive)
    return picked;
}

QString fileNameOf(const QString &path)
{
    // Only the forward slash separates: "/tmp/a.png" gives "a.png", and a path without a slash
    // comes back whole.
    return path.section(QLatin1Char('/'), -1);
}

/// The text of the structured view of a value, one line per text.
QWidget *structured(const kjson::Value *value)
{
    // The box has no parent yet; it gets one from the layout the caller adds it to. The value is
    // read only while the labels are made, so the pointer may refer to an element of a list that
    // is replaced later.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const QString &text : PreRegistrationPortalScreen::structuredTexts(value))
        column->addWidget(pv::selectable(text, office_workflows_type::kStructuredNormalPx,
                                         QFont::Normal, KRole::kTextBody));
    return box;
}

/// A file's tile: a column that opens its file when clicked or on Enter and Space.
class Tile final : public QWidget {
public:
    explicit Tile(std::function<void()> open) : m_open(std::move(open))
    {
        setCursor(Qt::PointingHandCursor);
        // Without a focus policy a plain QWidget gets no keyboard focus, and keyPressEvent would
        // never see Enter or Space.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must land inside the tile, so pressing and then dragging off cancels the
        // click. The base handler still runs on this tile after m_open, so the callback must not
        // delete the tile synchronously.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_open();
        QWidget::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Qt::Key_Return is the main key and Qt::Key_Enter the keypad's. The early return keeps a
        // handled key from the base class, which would ignore the event and so pass it on to the
        // parent.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Space) {
            m_open();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_open;
};

QPushButton *textButton(const QString &label, const QString &icon, const QColor &color)
{
    // The colour goes to the icon alone; the label's colour is not set here.
    auto *button = new QPushButton(KIcons::of(icon, color), label);
    button->setProperty("kind", QStringLiteral("text"));
    return button;
}

} // namespace portal_files

namespace pfs = portal_files;
namespace pvf = portal_view;

bool PreRegistrationPortalScreen::isImagePath(const QString &path)
{
    // The extension must end the text or stand right before a query: "a/b.JPG?v=2" and
    // "view.php?f=a.png" match, "a.png.zip" does not. The pattern is static, so it is compiled
    // once and not for every tile.
    static const QRegularExpression image(QStringLiteral("\\.(png|jpe?g|webp|gif)(\\?|$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return image.match(path).hasMatch();
}

// ---- attachments

QCoro::Task<void> PreRegistrationPortalScreen::pickPhotos(QString group)
{
    // The group serves both as the key in m_photos and as the text key of the chooser's title.
    // While another request runs, the chooser does not open at all.
    if (m_busy)
        co_return;
    // The chooser can stay open for long, and the screen may be destroyed meanwhile. The QPointer
    // then turns null, while a plain `this` would dangle.
    QPointer<PreRegistrationPortalScreen> guard(this);
    KPickOptions options;
    options.kind = KPickOptions::Kind::Images;
    options.multiple = true;
    options.title = officeText(group);
    options.filters = KFilePicker::filtersFor(options);
    // What the user chose, before anything is left out: choosing only addresses that are no
    // local files still replaces the group's picks (with none).
    QCoro::Task<QStringList> choosing = KFilePicker::instance().choose(options);
    const QStringList chosen = co_await std::move(choosing);
    // An empty answer, as after a cancel, leaves the group's earlier picks as they were.
    if (!guard || chosen.isEmpty())
        co_return;
    QStringList local;
    for (const QString &file : chosen)
        if (const QString path = pfs::localPathOf(file);
            !path.isEmpty() && QFileInfo(path).isFile() && QFileInfo(path).isReadable())
            local << path;
    // The new list replaces the group's former one; choosing twice does not add up. The render()
    // shows the names and enables the upload button.
    m_photos.insert(group, local);
    render();
}

QCoro::Task<void> PreRegistrationPortalScreen::uploadPhotos()
{
    // Both groups travel in one request, each under its own field, and a group without picks is
    // left out. With two project photos and no visit photos, the map holds the single key
    // "project_photos[]" with two paths.
    QHash<QString, QStringList> files;
    for (const char *group : pfs::kPhotoGroups) {
        const QStringList picked = m_photos.value(QString::fromLatin1(group));
        // The "[]" at the end of a field name is how PHP collects several uploads of one name into
        // an array; without it, the last file would replace the others.
        if (!picked.isEmpty())
            files.insert(QString::fromLatin1(group) + QStringLiteral("[]"), picked);
    }
    if (files.isEmpty() || m_busy)
        co_return;
    QPointer<PreRegistrationPortalScreen> guard(this);
    QCoro::Task<std::optional<kjson::Object>> posting =
        action(QStringLiteral("save_public_update"), {}, std::move(files));
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    // Without an answer the picks stay in m_photos, so the user can press upload again without
    // choosing anew. They are cleared only below, after an answer.
    if (!guard || !answer)
        co_return;
    m_photos.clear();
    render();
}

void PreRegistrationPortalScreen::openPicture(const QString &url)
{
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("portal-picture"));
    dialog->setMinimumSize(320, 320);
    dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(8, 8, 8, 8);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("portal-picture-close"));
    close->setIcon(KIcons::of(u"fa-solid fa-xmark", KRole::kText));
    close->setAutoRaise(true);
    // The dialog is the connection's context as well as what it closes, so the handler cannot run
    // once the dialog is destroyed.
    connect(close, &QToolButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    column->addWidget(close, 0, Qt::AlignRight);
    KImage::Options options;
    options.url = url;
    options.fit = KImage::Fit::Contain;
    options.headers = v18bearer();
    auto *picture = new KImage(options);
    // The stretch of 1 gives the picture all the height that the close button's row leaves.
    column->addWidget(new KZoomImageView(picture), 1);
    KOverlayOptions overlay;
    overlay.maxWidth = 960;
    // The dialog's task is detached, so this method returns at once and nothing waits for the
    // dialog to close.
    kDetach(KOverlayHost::of(this)->showDialog(dialog, overlay), QStringLiteral("a picture"));
}

QWidget *PreRegistrationPortalScreen::attachmentTile(const PortalAttachment &attachment)
{
    const QString &path = attachment.path;
    const QString url = urlOf(path);
    const bool image = isImagePath(path);
    const QString &name = attachment.name;
    // The click handler holds the guard and copies of the URL and the kind, not references to
    // `attachment`: that belongs to the page's data, which may have been replaced by the time of
    // the click.
    QPointer<PreRegistrationPortalScreen> guard(this);
    auto *tile = new pfs::Tile([guard, url, image] {
        if (!guard)
            return;
        if (image)
            guard->openPicture(url);
        else
            kOpenWeb(url);
    });
    tile->setObjectName(QStringLiteral("portal-attachment"));
    // These properties only expose the URL and the kind to code outside; the click works from its
    // own captured copies, so changing a property does not change what opens.
    tile->setProperty("portal-url", url);
    tile->setProperty("portal-image", image);
    tile->setAccessibleName(name);
    const int width = image ? pfs::kImageTileWidth : pfs::kFileTileWidth;
    // The fixed width, 200 for a picture and 280 for a file, lets the flow layout set tiles side
    // by side and wrap them whatever the length of the name.
    tile->setFixedWidth(width);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (image) {
        auto *broken = new QLabel;
        broken->setAlignment(Qt::AlignCenter);
        broken->setPixmap(KIcons::of(u"fa-solid fa-image", KRole::kTextFaint).pixmap(32, 32));
        KImage::Options options;
        options.url = url;
        options.width = pfs::kImageTileWidth;
        options.height = pfs::kImageTileHeight;
        options.fit = KImage::Fit::Cover;
        options.radius = 12;
        options.headers = v18bearer();
        options.fallback = broken;
        options.background = KRole::kSurfaceMuted;
        auto *thumb = new KImage(options);
        // The room is reserved before the picture arrives, so the tiles around it do not move when
        // it loads or fails.
        thumb->setFixedSize(pfs::kImageTileWidth, pfs::kImageTileHeight);
        // Mouse events pass through the thumbnail to the tile, which must see the release itself.
        // The icon and the name label below are made transparent for the same reason.
        thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(thumb);
    } else {
        auto *icon = new QLabel;
        icon->setFixedHeight(64);
        icon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        icon->setPixmap(KIcons::of(u"fa-solid fa-file-lines", office_style::kNavy).pixmap(40, 40));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(icon);
    }
    auto *label = pvf::plain(name, office_workflows_type::kAttachmentTileLabelNormalPx,
                             QFont::Normal, KRole::kTextBody);
    // Long names wrap to at most two visible lines: with a line spacing of 17 the limit is 36
    // pixels, and anything beyond is cut off.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(label);
    return tile;
}

QWidget *PreRegistrationPortalScreen::buildFiles()
{
    QList<QWidget *> children;
    // Picking and uploading are offered to operators only; other users get just the list of files.
    // The enabled states are taken from m_busy and m_photos at this moment, and nothing here
    // watches them afterwards.
    if (isOperator()) {
        bool anyPicked = false;
        for (const char *group : pfs::kPhotoGroups) {
            const QString key = QString::fromLatin1(group);
            QPushButton *pick =
                pvf::outlined(officeText(key), QStringLiteral("fa-solid fa-camera"));
            pick->setObjectName(QStringLiteral("portal-pick-") + key);
            pick->setEnabled(!m_busy);
            connect(pick, &QPushButton::clicked, this,
                    [this, key] { kDetach(pickPhotos(key), QStringLiteral("picking photos")); });
            auto *row = new QWidget;
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(10);
            line->addWidget(pick);
            const QStringList picked = m_photos.value(key);
            // One group with picks is enough to enable the shared upload button after the loop, so
            // the flag must not fall back to false when the next group is empty.
            anyPicked = anyPicked || !picked.isEmpty();
            if (!picked.isEmpty()) {
                QStringList names;
                for (const QString &path : picked)
                    names << pfs::fileNameOf(path);
                auto *list = pvf::plain(names.join(QStringLiteral(", ")),
                                        office_workflows_type::kBuildFilesListNormalPx,
                                        QFont::Normal, KRole::kTextSecondary);
                list->setObjectName(QStringLiteral("portal-picked-") + key);
                line->addWidget(list, 1);
            } else {
                // The stretch takes the place of the names, so the button keeps its natural width
                // at the left edge.
                line->addStretch(1);
            }
            children << row;
        }
        QPushButton *upload =
            pvf::filled(officeText(QStringLiteral("upload")), QStringLiteral("fa-solid fa-upload"));
        upload->setObjectName(QStringLiteral("portal-upload"));
        upload->setEnabled(anyPicked && !m_busy);
        connect(upload, &QPushButton::clicked, this,
                [this] { kDetach(uploadPhotos(), QStringLiteral("uploading photos")); });
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(upload);
        line->addStretch(1);
        children << row;
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color:%1;").arg(KRole::kBorder.name()));
        children << divider;
    }
    // Set by the first group that has files. Groups without files get no heading, so the text for
    // an empty card appears only when all of them are empty.
    bool any = false;
    for (const auto &[key, files] : m_page->record.files) {
        if (files.isEmpty())
            continue;
        any = true;
        // The group "analysis_files" borrows the heading text of "files"; the others are looked up
        // under their own key. The object name below keeps the raw key, giving
        // "portal-files-analysis_files".
        children << pvf::plain(officeText(key == u"analysis_files" ? QStringLiteral("files") : key),
                               office_workflows_type::kBuildFilesExtraBoldPx, QFont::ExtraBold,
                               KRole::kText);
        auto *tiles = new QWidget;
        tiles->setObjectName(QStringLiteral("portal-files-") + key);
        auto *flow = new KFlowLayout(tiles, 12, 12);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const PortalAttachment &file : files)
            flow->addWidget(attachmentTile(file));
        children << tiles;
    }
    if (!any)
        children << pvf::plain(officeText(QStringLiteral("empty")),
                               office_workflows_type::kBuildFilesNormalPx, QFont::Normal,
                               KRole::kTextMuted);
    return card(officeText(QStringLiteral("files")), children, office_style::kNavy);
}

// ---- AI suggestions and images

QCoro::Task<void> PreRegistrationPortalScreen::generateSuggestion(QString focus)
{
    // There is no guard here because no member is touched after the await. The answer is dropped:
    // a new suggestion becomes visible only once m_page->suggestions holds it and the card is
    // built again.
    kjson::Object fields;
    fields["focus"] = kjson::jstr(focus);
    QCoro::Task<std::optional<kjson::Object>> posting =
        action(QStringLiteral("ai_generate"), std::move(fields));
    [[maybe_unused]] const std::optional<kjson::Object> answer = co_await std::move(posting);
}

// Deleting a suggestion and deleting an image differ only in the verb and in the name of the id
// field; confirmDelete does the rest. For run "17" the request's fields are run_id = "17".
QCoro::Task<void> PreRegistrationPortalScreen::deleteRun(QString runId)
{
    QCoro::Task<void> deleting =
        confirmDelete(QStringLiteral("ai_delete"), "run_id", std::move(runId));
    co_await std::move(deleting);
}

QCoro::Task<void> PreRegistrationPortalScreen::deleteImage(QString imageId)
{
    QCoro::Task<void> deleting =
        confirmDelete(QStringLiteral("image_delete"), "image_id", std::move(imageId));
    co_await std::move(deleting);
}

// `idKey` is a view whose characters are not copied into the coroutine, yet it is read after the
// user has answered the question. Pass only text that lives that long, such as the string literals
// used above.
QCoro::Task<void> PreRegistrationPortalScreen::confirmDelete(QString verb, std::string_view idKey,
                                                             QString id)
{
    if (m_busy)
        co_return;
    QPointer<PreRegistrationPortalScreen> guard(this);
    QCoro::Task<bool> asking = confirm(officeText(QStringLiteral("delete_confirm")));
    const bool yes = co_await std::move(asking);
    // A "no" and a closed screen both end here, before anything is sent.
    if (!guard || !yes)
        co_return;
    kjson::Object fields;
    fields[idKey] = kjson::jstr(id);
    QCoro::Task<std::optional<kjson::Object>> posting = action(std::move(verb), std::move(fields));
    [[maybe_unused]] const std::optional<kjson::Object> answer = co_await std::move(posting);
}

void PreRegistrationPortalScreen::setReferencePath(const QString &path)
{
    // An empty path means that no reference is chosen. The render() builds a new combo box, which
    // takes its selection from this member.
    m_referencePath = path;
    render();
}

QCoro::Task<void> PreRegistrationPortalScreen::generateImage()
{
    // Runs in three stages: start the generation, ask for its status until it ends or the polls
    // run out, then tidy up. There is no co_await between this test and setting the flag, so a
    // second click cannot start a second run.
    if (m_imageBusy)
        co_return;
    QPointer<PreRegistrationPortalScreen> guard(this);
    m_imageBusy = true;
    render();
    kjson::Object fields;
    fields["reference_path"] = kjson::jstr(m_referencePath);
    fields["reference_summary"] = kjson::jstr(m_referenceNotes->toPlainText());
    QCoro::Task<std::optional<kjson::Object>> starting =
        action(QStringLiteral("image_start"), std::move(fields), {}, false);
    const std::optional<kjson::Object> started = co_await std::move(starting);
    if (!guard)
        co_return;
    // A start that failed is treated like one without a generation id: the polling is skipped and
    // control goes straight to the tidying at the end.
    const PortalImageStart run =
        started ? PortalImageStart::fromJson(*started) : PortalImageStart();
    const QString &generation = run.generationId;
    if (!generation.isEmpty()) {
        m_imageStatus = officeText(QStringLiteral("pending"));
        render();
        // The sleep comes first, so the first status is asked for one interval after the start.
        // The waiting adds up to at most kImagePolls times kImagePollSeconds seconds, plus the
        // time of the requests; running out of polls ends the loop just as a failure does.
        for (int poll = 0; poll < kImagePolls; ++poll) {
            QCoro::Task<void> waiting = KTimers::sleep(std::chrono::seconds(kImagePollSeconds));
            co_await std::move(waiting);
            if (!guard)
                co_return; // closed: nothing is left to tidy
            kjson::Object asked;
            asked["generation_id"] = kjson::jstr(generation);
            // The title, summary and prompt come from the start's answer and are sent back
            // unchanged in every round. The reference path and the notes are read from the screen
            // at the time of each poll.
            asked["title"] = kjson::jstr(run.title);
            asked["summary"] = kjson::jstr(run.summary);
            asked["prompt"] = kjson::jstr(run.prompt);
            asked["reference_path"] = kjson::jstr(m_referencePath);
            asked["reference_summary"] = kjson::jstr(m_referenceNotes->toPlainText());
            QCoro::Task<std::optional<kjson::Object>> polling =
                action(QStringLiteral("image_status"), std::move(asked), {}, false);
            const std::optional<kjson::Object> status = co_await std::move(polling);
            if (!guard)
                co_return;
            // A single poll without an answer ends the waiting; it is not tried again.
            if (!status)
                break;
            // Only "completed" and "failed" end the loop. Any other state, an empty one included,
            // means another round.
            const QString state = PortalImageStart::fromJson(*status).status;
            if (state == u"completed") {
                // The reload is awaited before the loop is left, so the pending text and the
                // disabled button stay until it has finished.
                co_await reloadAndWait();
                if (!guard)
                    co_return;
                break;
            }
            if (state == u"failed")
                break;
        }
    }
    // Every outcome meets here as long as the screen exists: done, failed, no answer or out of
    // polls. A new early return above must clear both members too, or the generate button stays
    // disabled and the status text stays on the card.
    m_imageStatus.clear();
    m_imageBusy = false;
    render();
}

QWidget *PreRegistrationPortalScreen::buildRun(const PortalSuggestion &run)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("portal-run"));
    // The selector names this frame, so the border does not spread to the labels and the button
    // inside it.
    box->setStyleSheet(QStringLiteral("#portal-run{border:1px solid %1;border-radius:12px;}")
                           .arg(KRole::kBorder.name()));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    // The title is looked up under the same key as the button that asks for this focus: "topics"
    // gives "preview_pre_registration_ai_btn_topics". The second key, "suggestion", is handed over
    // for a focus without a text of its own.
    auto *title = pvf::plain(
        labelText(QStringLiteral("preview_pre_registration_ai_btn_") + run.focus,
                  QStringLiteral("suggestion")),
        office_workflows_type::kBuildRunTitleExtraBoldPx, QFont::ExtraBold, KRole::kText);
    title->setObjectName(QStringLiteral("portal-run-title"));
    column->addWidget(title);
    column->addWidget(pvf::plain(run.createdAt + QStringLiteral(" · ") + run.actorName,
                                 office_workflows_type::kBuildRunNormalPx, QFont::Normal,
                                 KRole::kTextMuted));
    for (const kjson::Value &part : run.parts)
        column->addWidget(pfs::structured(&part));
    if (isOperator()) {
        QPushButton *remove = pfs::textButton(officeText(QStringLiteral("delete")),
                                              QStringLiteral("fa-solid fa-trash"), KRole::kDanger);
        remove->setObjectName(QStringLiteral("portal-run-delete"));
        remove->setEnabled(!m_busy);
        // Copied because `run` refers into the page's data, which may have been replaced when the
        // button is pressed.
        const QString id = run.id;
        connect(remove, &QPushButton::clicked, this,
                [this, id] { kDetach(deleteRun(id), QStringLiteral("deleting a suggestion")); });
        column->addWidget(remove, 0, Qt::AlignLeft);
    }
    return box;
}

QWidget *PreRegistrationPortalScreen::buildSuggestions()
{
    const bool op = isOperator();
    QList<QWidget *> children;
    if (op) {
        auto *buttons = new QWidget;
        auto *flow = new KFlowLayout(buttons, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        // One button per focus. The loop's key is captured by value, since the handler runs long
        // after the loop has ended.
        for (const char *focus : pfs::kFocuses) {
            const QString key = QString::fromLatin1(focus);
            QPushButton *button =
                pvf::outlined(labelText(QStringLiteral("preview_pre_registration_ai_btn_") + key,
                                        QStringLiteral("generate")),
                              QStringLiteral("fa-solid fa-wand-magic-sparkles"));
            button->setObjectName(QStringLiteral("portal-ai-") + key);
            button->setEnabled(!m_busy);
            connect(button, &QPushButton::clicked, this, [this, key] {
                kDetach(generateSuggestion(key), QStringLiteral("an AI suggestion"));
            });
            flow->addWidget(button);
        }
        children << buttons;
    }
    for (const PortalSuggestion &run : m_page->suggestions)
        children << buildRun(run);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:%1;").arg(KRole::kBorder.name()));
    children << divider;
    children << pvf::plain(officeText(QStringLiteral("image")),
                           office_workflows_type::kBuildSuggestionsExtraBoldPx, QFont::ExtraBold,
                           KRole::kText);
    if (op) {
        auto *reference = new QComboBox;
        reference->setObjectName(QStringLiteral("portal-reference"));
        // The width follows the minimum of 8 characters set below and not the longest label, so a
        // long reference name cannot widen the card.
        reference->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        reference->setMinimumContentsLength(8);
        // The first row carries an empty path, so choosing it takes the reference away.
        reference->addItem(officeText(QStringLiteral("select")), QString());
        for (const PortalReference &item : m_page->references)
            reference->addItem(item.label, item.path);
        // findData gives -1 for a path that is not among the references; the max turns that into
        // row 0, the "select" entry.
        reference->setCurrentIndex(std::max(0, reference->findData(m_referencePath)));
        reference->setEnabled(!m_busy);
        // The activated signal comes from the user's choice only, so selecting a row in code does
        // not call render() again. The path is read from the box before setReferencePath runs,
        // because the render() inside it builds the card anew.
        connect(reference, &QComboBox::activated, this, [this, reference](int index) {
            setReferencePath(index < 0 ? QString() : reference->itemData(index).toString());
        });
        auto *labelled = new QWidget;
        auto *column = new QVBoxLayout(labelled);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(pvf::plain(officeText(QStringLiteral("reference")),
                                     office_workflows_type::kBuildSuggestionsDemiBoldPx,
                                     QFont::DemiBold, KRole::kTextSecondary));
        column->addWidget(reference);
        children << labelled;
        // The editor is a member used again by each build, so the typed notes survive a render().
        // It may grow from two to four lines: with a line spacing of 18, from 52 to 88 pixels.
        // Once in a card it is that card's child, so it must be taken out before an old card is
        // deleted.
        const int line = m_referenceNotes->fontMetrics().lineSpacing();
        m_referenceNotes->setMinimumHeight(line * 2 + 16);
        m_referenceNotes->setMaximumHeight(line * 4 + 16);
        m_referenceNotes->setEnabled(!m_busy);
        children << m_referenceNotes;
        QPushButton *generate = pvf::filled(officeText(QStringLiteral("generate")),
                                            QStringLiteral("fa-solid fa-wand-magic-sparkles"));
        generate->setObjectName(QStringLiteral("portal-image-generate"));
        // This is the one button here that also looks at m_imageBusy, which stays set through the
        // whole polling; the others depend on m_busy alone.
        generate->setEnabled(!m_busy && !m_imageBusy);
        connect(generate, &QPushButton::clicked, this,
                [this] { kDetach(generateImage(), QStringLiteral("a concept image")); });
        auto *row = new QWidget;
        auto *buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->addWidget(generate);
        buttons->addStretch(1);
        children << row;
        // Filled only while generateImage polls, so the line disappears with the render() that
        // ends the run.
        if (!m_imageStatus.isEmpty()) {
            auto *status =
                pvf::plain(m_imageStatus, office_workflows_type::kBuildSuggestionsStatusDemiBoldPx,
                           QFont::DemiBold, office_style::kViolet);
            status->setObjectName(QStringLiteral("portal-image-status"));
            children << status;
        }
    }
    {
        // The pictures and their summaries are shown to everyone, the delete button to operators
        // only. The tile decides by the path's extension whether it shows a preview or a file
        // icon.
        for (const PortalAttachment &image : m_page->images) {
            auto *block = new QWidget;
            block->setObjectName(QStringLiteral("portal-image"));
            auto *column = new QVBoxLayout(block);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(6);
            column->addWidget(attachmentTile(image), 0, Qt::AlignLeft);
            const QString &summary = image.summary;
            if (!summary.isEmpty())
                column->addWidget(pvf::selectable(summary,
                                                  office_workflows_type::kBuildSuggestionsNormalPx,
                                                  QFont::Normal, KRole::kTextBody));
            if (op) {
                QPushButton *remove =
                    pfs::textButton(officeText(QStringLiteral("delete")),
                                    QStringLiteral("fa-solid fa-trash"), KRole::kDanger);
                remove->setObjectName(QStringLiteral("portal-image-delete"));
                remove->setEnabled(!m_busy);
                const QString id = image.id;
                connect(remove, &QPushButton::clicked, this, [this, id] {
                    kDetach(deleteImage(id), QStringLiteral("deleting an image"));
                });
                column->addWidget(remove, 0, Qt::AlignLeft);
            }
            children << block;
        }
    }
    QWidget *made = card(labelText(QStringLiteral("preview_pre_registration_tab_suggestion"),
                                   QStringLiteral("suggestion")),
                         children, office_style::kViolet);
    // Qt hides a widget when its parent changes, and a layout does not show one that is hidden
    // this way. The call must therefore follow card(), which puts the editor into its new parent.
    if (op)
        m_referenceNotes->show();
    return made;
}
