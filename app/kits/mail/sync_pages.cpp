/*
 * Builds the settings pages for contact sync, calendar and backup, and the coroutines that export,
 * pick, read and offer their files. Each page draws itself at once from what its `SettingsCtl`
 * holds and redraws the parts that depend on the settings when the controller reports a change.
 * Long actions run as detached coroutines: a busy flag keeps a second one out, a `QPointer` to the
 * page is checked before the page is touched again after a wait, and failures travel as `KOutcome`
 * values that end in a toast. Downloads are written to the attachment directory first and then
 * offered through a sheet.
 */
#include "kits/mail/sync_pages.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/timers.h"
#include "kits/mail/account_screens.h"
#include "kits/mail/app_state.h"
#include "kits/mail/attachments.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/contacts_logic.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/reader_actions.h"
#include "kits/mail/settings_parts.h"
#include "kits/mail/settings_screen.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/overlay_host.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QStringDecoder>
#include <QUrl>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace sync_pages_detail {

using settings_pages_detail::gap;
using settings_pages_detail::outlined;
using settings_pages_detail::softCard;
using settings_pages_detail::t;

/// The controller handed in, else one of `owner`'s own that reads the settings first.
QPointer<velmail::SettingsCtl> controllerFor(QPointer<velmail::SettingsCtl> given, QWidget *owner)
{
    // The pointer may be null because no controller was passed or because the one passed has been
    // destroyed; both cases get a new one.
    if (given)
        return given;
    // The page is the parent, so this controller lives as long as the page. The reading is
    // detached, so the page's first drawing can come before there are any settings, and the pages
    // have to cope with an empty optional.
    auto *own = new velmail::SettingsCtl(owner);
    kDetach(own->refresh(), QStringLiteral("reading the mail settings"));
    return own;
}

// Empty while the controller is gone or has no settings yet. Callers treat "" as "account not
// known" and have to ask again after a change.
QString accountEmail(const QPointer<velmail::SettingsCtl> &ctl)
{
    if (ctl && ctl->settings())
        return ctl->settings()->email;
    return {};
}

/// The sheet that offers a written file: its name, then "Save a copy…" and "Open with…",
/// each closing the sheet with its choice ("save", "open"). Built outside the coroutine that
/// shows it.
QWidget *offerSheet(const QString &name, const QString &sheetName, const velmail::Tokens &tokens)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(sheetName);
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(0);
    QLabel *title = velmail::kitLabel(name, 14, tokens.muted, sheet);
    title->setObjectName(sheetName + QStringLiteral("-name"));
    title->setContentsMargins(16, 4, 16, 8);
    column->addWidget(title);
    // The first string of a pair is used three times: as the end of the button's object name, to
    // choose the icon, and as the value the sheet closes with. `offerKitFile` compares that value
    // with "open", so renaming it here changes what the button does.
    const std::pair<const char *, const char *> rows[] = {{"save", "kit_save_copy"},
                                                          {"open", "kit_open_with"}};
    for (const auto &[value, text] : rows) {
        const QString choice = QString::fromLatin1(value);
        auto *button = new QPushButton(velmail::icon(choice == u"save" ? QStringLiteral("download")
                                                                       : QStringLiteral("external"),
                                                     tokens.ink),
                                       t(text), sheet);
        button->setObjectName(sheetName + QLatin1Char('-') + choice);
        button->setIconSize(QSize(20, 20));
        button->setMinimumHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;"
                                             "border:none;text-align:left;padding:0 16px;"
                                             "font-size:%2px;}")
                                  .arg(tokens.ink.name())
                                  .arg(mail_type::kSyncMenuButtonCssPx));
        // The choice is captured by value because the loop's variable is gone when the click
        // comes. With the sheet as the context object, the connection ends together with the
        // sheet.
        QObject::connect(button, &QPushButton::clicked, sheet,
                         [sheet, choice] { KOverlayHost::close(sheet, QVariant(choice)); });
        column->addWidget(button);
    }
    return sheet;
}

/// A section heading of the pages.
QLabel *heading(const QString &text, qreal pixels, QWidget *parent)
{
    QLabel *label = velmail::kitLabel(text, pixels, velmail::currentTokens().ink, parent,
                                      QFont::DemiBold, true);
    return label;
}

/// A provider of the calendar page: the round calendar badge, the title over up to three
/// lines of sub text, and the "coming soon" pill or the row's button at the right.
QWidget *providerRow(const QString &key, const QString &title, const QString &sub, bool soon,
                     QWidget *action, QWidget *parent)
{
    // The colours taken from these tokens are fixed when the row is built. A row shows other
    // colours only after it has been built again.
    const velmail::Tokens tokens = velmail::currentTokens();
    auto *card = new velmail::TokenCard(&velmail::Tokens::card, &velmail::Tokens::line, 12, parent);
    card->setObjectName(QStringLiteral("velmail-agenda-") + key);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto *badge = new QLabel(card);
    badge->setObjectName(QStringLiteral("velmail-agenda-badge"));
    // The radius of 18 px in the style below is half of this side, which makes the square a
    // circle. Change both together.
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(velmail::icon(QStringLiteral("calendar"), tokens.ink).pixmap(18, 18));
    badge->setStyleSheet(
        QStringLiteral("QLabel{background:%1;border-radius:18px;}").arg(tokens.soft.name()));
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *name = velmail::kitLabel(title, 14, tokens.ink, card, QFont::DemiBold, true);
    name->setObjectName(QStringLiteral("velmail-agenda-title"));
    texts->addWidget(name);
    QLabel *subText = velmail::kitLabel(sub, 12.5, tokens.muted, card, QFont::Normal, true);
    subText->setObjectName(QStringLiteral("velmail-agenda-sub"));
    // Three lines of the label's own font and 2 px to spare: with a line spacing of 17 px the
    // label may grow to 53 px. Longer text is cut off there instead of stretching the row.
    subText->setMaximumHeight(QFontMetrics(subText->font()).lineSpacing() * 3 + 2);
    texts->addWidget(subText);
    row->addLayout(texts, 1);
    // `soon` wins over `action`: a row marked as coming soon places its pill and does not use the
    // button. Otherwise the button is moved under the card, so a caller can create it without a
    // parent. A row with neither ends at its text.
    if (soon) {
        QWidget *pill = velmail::settingsPill(t("soon"), card, velmail::palette::kStatusAmber);
        pill->setObjectName(QStringLiteral("velmail-agenda-soon"));
        row->addWidget(pill, 0, Qt::AlignVCenter);
    } else if (action) {
        action->setParent(card);
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    return card;
}

/// "<figure>" in 18 px bold over its caption in 12 px muted.
QWidget *stat(const QString &key, const QString &value, const QString &caption, QWidget *parent)
{
    const velmail::Tokens tokens = velmail::currentTokens();
    auto *box = new QWidget(parent);
    // The key makes the box's name unique, for example "velmail-backup-messages". The labels
    // inside have the same names in each box, so look them up through their box.
    box->setObjectName(QStringLiteral("velmail-backup-") + key);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel *figure = velmail::kitLabel(value, 18, tokens.ink, box, QFont::Bold);
    figure->setObjectName(QStringLiteral("velmail-backup-value"));
    column->addWidget(figure);
    QLabel *under = velmail::kitLabel(caption, 12, tokens.muted, box);
    under->setObjectName(QStringLiteral("velmail-backup-caption"));
    column->addWidget(under);
    return box;
}

/// What reading an import file off the UI thread found: its text, or why there is none.
struct ImportRead {
    // Set when the whole file was read, also for an empty file, where it holds an empty string.
    // Test whether it has a value, not whether the text is empty.
    std::optional<QString> text;
    QString error;
    // Goes without words in `error`; the caller writes the message for this case itself.
    bool tooLarge = false;
};

/// Reads `path` as UTF-8, at most the import limit and one piece more (so a file over the limit
/// is told apart without reading the rest of it). Any thread.
ImportRead readImport(const QString &path)
{
    ImportRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    // Read in pieces until the end or past the limit: some files tell their size only by being
    // read (they stat as empty), and a file may have grown since it was picked.
    constexpr qint64 kPiece = 64 * 1024;
    QByteArray bytes;
    // The comparison has to include the limit itself. A file of exactly the limit goes round once
    // more, reads nothing and is accepted, while one that is a byte longer gets past the limit and
    // is refused below. With "<" the loop could stop at the limit with more of the file still
    // unread, and the cut text would pass as complete.
    while (bytes.size() <= velmail::kContactImportMaxBytes) {
        // `read` gives an empty array both at the end of the file and on an error, so leaving the
        // loop does not yet tell which of them happened. The error check after the loop does.
        const QByteArray part = file.read(kPiece);
        if (part.isEmpty())
            break;
        bytes += part;
    }
    // A read that failed is a failure, not the end of the file.
    if (file.error() != QFileDevice::NoError) {
        read.error = file.errorString();
        return read;
    }
    // Comes after the error check, so a file that broke off while being read is reported with its
    // real error and not as too large.
    if (bytes.size() > velmail::kContactImportMaxBytes) {
        read.tooLarge = true;
        return read;
    }
    // Bytes that are not valid UTF-8 become replacement characters instead of an error, so a file
    // in another encoding still counts as read, with those letters lost.
    QStringDecoder decoder(QStringDecoder::Utf8);
    read.text = decoder(bytes);
    return read;
}

} // namespace sync_pages_detail

namespace velmail {

using namespace sync_pages_detail;

// The strings are taken by value because the coroutine goes on after its caller's expression has
// ended, and references to temporaries would dangle by then. The file at `path` has to be written
// already. The task finishes once the chosen action is done, so callers can wait for it before
// they end their busy state.
QCoro::Task<void> offerKitFile(QPointer<QWidget> context, QString path, QString name,
                               QString mimeType, QString sheetName, QString saveDialog)
{
    if (!context)
        co_return;
    const Tokens tokens = currentTokens();
    QWidget *sheet = offerSheet(name, sheetName, tokens);
    KOverlayOptions options;
    options.dragHandle = true;
    options.objectName = sheetName + QStringLiteral("-sheet");
    options.surface = tokens.card;
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(context.data())->showSheet(sheet, options);
    const std::optional<QVariant> picked = co_await std::move(showing);
    // A sheet closed without a choice ends here without a message, and so does a context widget
    // that was destroyed while the sheet was up.
    if (!context || !picked)
        co_return;
    // Only "open" is tested; any other value the sheet closes with is handled as saving a copy.
    if (picked->toString() == u"open") {
        QCoro::Task<void> handing = handOverAttachment(context, path, name, mimeType);
        co_await std::move(handing);
        co_return;
    }
    QCoro::Task<KSaveOutcome> saving = kSaveFileAs(context.data(), saveDialog, name, path);
    const KSaveOutcome outcome = co_await std::move(saving);
    // Any outcome other than a failure stays silent here, so a caller that wants to confirm
    // something shows its own message.
    if (context && outcome == KSaveOutcome::Failed)
        toast(context, t("kit_save_failed"), true);
}

// ---- Contacts ---------------------------------------------------------------------------

QCoro::Task<KOutcome<QString>> exportContactsFile(QString format, QString name)
{
    // An empty folder name means there is no directory to write to. That is returned as a failure
    // before anything is requested.
    const QString folder = attachmentDirectory();
    if (folder.isEmpty())
        co_return KOutcome<QString>::failed(
            std::make_exception_ptr(std::runtime_error("no private directory")));
    // The name is used as given, so exporting twice under one name uses the same path both times.
    const QString path = folder + QLatin1Char('/') + name;
    QCoro::Task<void> downloading = AppState::instance().api().download(
        QStringLiteral("contacts/export"), kjson::Object{{"format", kjson::jstr(format)}}, path);
    // `kAttempt` turns an exception into a value, so callers of this function get a failed request
    // and a missing directory in the same form and need no try block.
    const KOutcome<void> exported = co_await kAttempt(std::move(downloading));
    if (!exported)
        co_return KOutcome<QString>::failed(exported.failure());
    co_return KOutcome<QString>::of(path);
}

// No path comes back when the choice was cancelled, when the file was too large and when the
// context is gone. The too-large case has already been told to the user by then, so a caller can
// simply stop without a message of its own.
QCoro::Task<std::optional<QString>> pickContactsImport(QPointer<QWidget> context)
{
    KPickOptions options;
    options.kind = KPickOptions::Kind::Files;
    options.filters = {QStringLiteral("vCard / CSV (*.vcf *.csv)")};
    options.multiple = false;
    // The address book's own limit: a larger file is refused unread.
    options.maxFileBytes = kContactImportMaxBytes;
    QCoro::Task<KPickResult> picking = KFilePicker::pick(options);
    const KPickResult chosen = co_await std::move(picking);
    if (!context)
        co_return std::nullopt;
    // An accepted file wins, and the list of refused ones is looked at only when there is none.
    // With both lists empty nothing was chosen, and no message is shown.
    if (!chosen.files.isEmpty())
        co_return chosen.files.first();
    if (!chosen.tooLarge.isEmpty()) {
        const QFileInfo big(chosen.tooLarge.first());
        toast(context,
              t("fail_prefix") + big.fileName() + QStringLiteral(" · ") + humanBytes(big.size()) +
                  QStringLiteral(" — ") + t("cp_file_too_large"),
              true);
    }
    co_return std::nullopt;
}

// Reads on a worker thread, so a slow disk does not hold up the interface. The limit given to the
// picker is checked again by `readImport`, since a file's size may show only while it is being
// read.
QCoro::Task<KOutcome<QString>> readContactsImport(QString path)
{
    // The lambda holds its own copy of the path, so the worker does not depend on the coroutine's
    // variables.
    QFuture<ImportRead> reading = QtConcurrent::run([path] { return readImport(path); });
    ImportRead read = co_await reading;
    // An empty file counts as success here and is passed on as an empty text.
    if (read.text)
        co_return KOutcome<QString>::of(std::move(*read.text));
    // A file over the limit is named in words made here, while for other failures the text of the
    // file error is used. `toStdString` encodes as UTF-8, so accented file names survive inside
    // the exception.
    const QString words =
        read.tooLarge ? QFileInfo(path).fileName() + QStringLiteral(" · ") + t("cp_file_too_large")
                      : read.error;
    co_return KOutcome<QString>::failed(
        std::make_exception_ptr(std::runtime_error(words.toStdString())));
}

// The page's widgets are made once, here, apart from the Google card, which `rebuildGoogle`
// replaces. The controller is settled in the initialiser list, so the body can already draw from
// it. The server's CardDAV data is requested last, when the widgets it fills exist.
SyncPage::SyncPage(QPointer<SettingsCtl> ctl, QWidget *parent)
    : QWidget(parent), m_ctl(controllerFor(ctl, this))
{
    setObjectName(QStringLiteral("velmail-sync"));
    const Tokens tokens = currentTokens();
    KitPageFrame frame = kitPageFrame(this, QStringLiteral("velmail-sync"), t("set_tab_sync"), 760,
                                      QMargins(16, 16, 16, 24), 0);
    QWidget *page = frame.page;
    QVBoxLayout *column = frame.column;
    QPointer<SyncPage> self(this);

    // Google Contacts.
    column->addWidget(heading(t("gc_title"), 14, page));
    column->addWidget(gap(4, page));
    QLabel *gcHint = settingsHint(t("set_gc_hint"), page);
    gcHint->setObjectName(QStringLiteral("velmail-sync-gc-hint"));
    column->addWidget(gcHint);
    column->addWidget(gap(10, page));
    // Keeps the card's place in the page: `rebuildGoogle` adds each new card to this layout, so
    // the sections below keep their order. It has to exist before the first call.
    m_googleBox = new QVBoxLayout;
    m_googleBox->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_googleBox);
    rebuildGoogle();
    // The first card may have been drawn without settings and then shows "not connected". This
    // connection is what corrects it once the settings arrive.
    if (m_ctl)
        connect(m_ctl, &SettingsCtl::changed, this, &SyncPage::rebuildGoogle);

    // Import and export.
    column->addWidget(gap(24, page));
    column->addWidget(heading(t("app_sync_impexp"), 14, page));
    column->addWidget(gap(4, page));
    QLabel *ioHint = settingsHint(t("app_sync_impexp_hint"), page);
    ioHint->setObjectName(QStringLiteral("velmail-sync-io-hint"));
    column->addWidget(ioHint);
    column->addWidget(gap(10, page));
    auto *buttons = new QWidget(page);
    buttons->setObjectName(QStringLiteral("velmail-sync-io"));
    auto *wrap = new KFlowLayout(buttons, 8, 8);
    QPushButton *import = outlined(QStringLiteral("download"), t("app_sync_import"),
                                   QStringLiteral("velmail-sync-import"), buttons);
    connect(import, &QPushButton::clicked, this,
            [this] { kDetach(importContacts(), QStringLiteral("importing contacts")); });
    QPushButton *vcf = outlined(QStringLiteral("archive"), t("app_sync_export_vcf"),
                                QStringLiteral("velmail-sync-export-vcf"), buttons);
    connect(vcf, &QPushButton::clicked, this, [this] {
        kDetach(exportContacts(QStringLiteral("vcf")), QStringLiteral("exporting contacts"));
    });
    QPushButton *csv = outlined(QStringLiteral("archive"), t("app_sync_export_csv"),
                                QStringLiteral("velmail-sync-export-csv"), buttons);
    connect(csv, &QPushButton::clicked, this, [this] {
        kDetach(exportContacts(QStringLiteral("csv")), QStringLiteral("exporting contacts"));
    });
    // `setTransferBusy` disables the buttons in this list, so a further transfer button belongs in
    // it too. The list's order is also the order on the page.
    m_transfer = {import, vcf, csv};
    for (QPushButton *button : std::as_const(m_transfer))
        wrap->addWidget(button);
    column->addWidget(buttons);
    m_transferBar = KLoading::bar(page, 3);
    m_transferBar->setObjectName(QStringLiteral("velmail-sync-io-busy"));
    m_transferBar->hide();
    column->addWidget(gap(6, page));
    column->addWidget(m_transferBar);

    // CardDAV.
    column->addWidget(gap(24, page));
    column->addWidget(heading(t("app_carddav_title"), 14, page));
    column->addWidget(gap(4, page));
    QLabel *cdHint = settingsHint(t("set_carddav_hint"), page);
    cdHint->setObjectName(QStringLiteral("velmail-sync-cd-hint"));
    column->addWidget(cdHint);
    column->addWidget(gap(10, page));
    auto *cd = new QWidget(page);
    cd->setObjectName(QStringLiteral("velmail-sync-cd"));
    // `showCardDav` picks the pages of this stack by number: the spinner is 0, the form 1 and the
    // web card 2. They have to be added in this order.
    m_cdStack = new QStackedLayout(cd);
    auto *spinner = new KLoading(cd);
    spinner->setObjectName(QStringLiteral("velmail-sync-cd-loading"));
    m_cdStack->addWidget(spinner);

    auto *form = new QWidget(cd);
    form->setObjectName(QStringLiteral("velmail-sync-cd-form"));
    auto *formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    SettingsTextOptions url;
    url.hint = QStringLiteral("https://contacts.icloud.test/123456789/carddavhome/card/");
    url.keyboard = Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase;
    url.top = 4;
    m_url = addSettingsText(formColumn, t("app_carddav_url"), QStringLiteral("velmail-sync-cd-url"),
                            url);
    SettingsTextOptions user;
    user.hint = t("set_carddav_user_ph");
    user.keyboard = Qt::ImhNoAutoUppercase;
    user.top = 12;
    m_user =
        addSettingsText(formColumn, t("imap_user"), QStringLiteral("velmail-sync-cd-user"), user);
    SettingsTextOptions secret;
    secret.hint = t("app_carddav_pass_ph");
    secret.obscure = true;
    secret.top = 12;
    m_password = addSettingsText(formColumn, t("password"),
                                 QStringLiteral("velmail-sync-cd-password"), secret);
    formColumn->addWidget(gap(14, form));
    auto *actions = new QWidget(form);
    actions->setObjectName(QStringLiteral("velmail-sync-cd-actions"));
    auto *actionWrap = new KFlowLayout(actions, 10, 8);
    m_save = new QPushButton(t("save"), actions);
    m_save->setObjectName(QStringLiteral("velmail-sync-cd-save"));
    m_save->setMinimumHeight(40);
    m_save->setCursor(Qt::PointingHandCursor);
    connect(m_save, &QPushButton::clicked, this,
            [this] { kDetach(saveCardDav(), QStringLiteral("saving the CardDAV server")); });
    actionWrap->addWidget(m_save);
    m_sync = outlined(QStringLiteral("refresh"), t("set_carddav_sync_now"),
                      QStringLiteral("velmail-sync-cd-sync"), actions);
    connect(m_sync, &QPushButton::clicked, this,
            [this] { kDetach(syncCardDav(), QStringLiteral("syncing CardDAV")); });
    actionWrap->addWidget(m_sync);
    // Starts empty; `showCardDav` fills it and hides it as long as no sync time is known. Its
    // height of 40 px equals the Save button's minimum, so both stand level in the wrapping row.
    m_last = kitLabel(QString(), 12, tokens.muted, actions);
    m_last->setObjectName(QStringLiteral("velmail-sync-cd-last"));
    m_last->setMinimumHeight(40);
    actionWrap->addWidget(m_last);
    formColumn->addWidget(actions);
    m_cdStack->addWidget(form);

    auto *web = softCard(cd);
    web->setObjectName(QStringLiteral("velmail-sync-cd-web"));
    auto *webColumn = new QVBoxLayout(web);
    webColumn->setContentsMargins(14, 12, 14, 12);
    webColumn->setSpacing(10);
    QLabel *webText = kitLabel(t("app_carddav_web"), 13, tokens.muted, web, QFont::Normal, true);
    webText->setObjectName(QStringLiteral("velmail-sync-cd-web-text"));
    webColumn->addWidget(webText);
    QPushButton *open = outlined(QStringLiteral("external"), t("app_open_in_browser"),
                                 QStringLiteral("velmail-sync-cd-open"), web);
    connect(open, &QPushButton::clicked, this, [self] {
        if (self)
            openWeb(self, webConfigUrl());
    });
    webColumn->addWidget(open, 0, Qt::AlignLeft);
    m_cdStack->addWidget(web);
    column->addWidget(cd);
    column->addStretch(1);
    frame.finish();
    // Shows the spinner at once, since `m_loaded` has no value yet, and only then starts the
    // request. It reads the stack, the fields and the buttons, so it has to stay after their
    // creation.
    showCardDav();
    kDetach(loadCardDav(), QStringLiteral("reading the CardDAV server"));
}

// The body of a destructor runs before `QWidget` deletes the child widgets, so the field is still
// there to be cleared.
SyncPage::~SyncPage()
{
    // The typed password leaves no copy in the field.
    if (m_password)
        m_password->clear();
}

// The calendar page opens the same address for its Google button, so a change here reaches both
// pages.
QUrl SyncPage::webConfigUrl()
{
    return QUrl(mailWebUrl() + QStringLiteral("/#config"));
}

// The format serves as the file's ending as well, so "vcf" gives "velmail-contatos.vcf". The name
// holds no date or account, and each export of one format therefore has the same name.
QString SyncPage::exportName(const QString &format)
{
    return QStringLiteral("velmail-contatos.") + format;
}

// Throws the old card away and builds a new one from the current settings, so no label has to be
// updated on its own. It runs from the constructor and on each change the controller reports.
void SyncPage::rebuildGoogle()
{
    const Tokens tokens = currentTokens();
    // `deleteLater` removes the old card only when control is back in the event loop. Hiding it
    // first keeps it from being seen next to the new one until then.
    if (m_google) {
        m_google->hide();
        m_google->deleteLater();
    }
    // One side of the choice creates a new optional, so the whole expression is a temporary. The
    // const reference keeps it alive until the method ends; a pointer into it must not be stored.
    const std::optional<Settings> &settings = m_ctl ? m_ctl->settings() : std::optional<Settings>();
    const bool connected = settings && settings->googleConnected;
    // Trimmed, so an address made of blanks counts as none and the card leaves its label out.
    const QString address = settings ? settings->googleEmail.trimmed() : QString();
    auto *card = softCard(this);
    m_google = card;
    card->setObjectName(QStringLiteral("velmail-sync-google"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *glyph = new QLabel(card);
    glyph->setObjectName(QStringLiteral("velmail-sync-google-icon"));
    glyph->setPixmap(icon(QStringLiteral("users"), tokens.ink).pixmap(20, 20));
    row->addWidget(glyph);
    QWidget *pill =
        connected ? settingsPill(t("app_connected"), card, palette::kStatusGreen)
                  : settingsPill(t("app_not_connected"), card, kToneOn(tokens.muted, tokens.line));
    pill->setObjectName(QStringLiteral("velmail-sync-google-state"));
    row->addWidget(pill);
    if (connected && !address.isEmpty()) {
        QLabel *who = kitLabel(address, 13, tokens.ink, card);
        who->setObjectName(QStringLiteral("velmail-sync-google-email"));
        who->setMinimumWidth(40);
        // The tooltip keeps the full address, because the label's own text is cut to 320 px next.
        who->setToolTip(address);
        // One line, cut with an ellipsis when the row is narrow.
        who->setText(who->fontMetrics().elidedText(address, Qt::ElideRight, 320));
        row->addWidget(who, 1);
    } else {
        // Without an address the stretch takes the free width, which keeps the icon and the pill
        // at the left.
        row->addStretch(1);
    }
    column->addLayout(row);
    QLabel *hint =
        kitLabel(t("app_google_web_hint"), 12.5, tokens.muted, card, QFont::Normal, true);
    hint->setObjectName(QStringLiteral("velmail-sync-google-hint"));
    column->addWidget(hint);
    QPushButton *go =
        outlined(QStringLiteral("external"), t(connected ? "app_reconnect" : "app_connect"),
                 QStringLiteral("velmail-sync-google-connect"), card);
    QPointer<SyncPage> self(this);
    connect(go, &QPushButton::clicked, this, [self] {
        if (self)
            openWeb(self, webConfigUrl());
    });
    column->addWidget(go, 0, Qt::AlignLeft);
    m_googleBox->addWidget(card);
}

// Draws the CardDAV part from `m_loaded`, `m_configured`, `m_cdBusy` and `m_lastSync`, so call it
// after changing one of them. `m_loaded` has three states: no value while the first answer is
// awaited, true for the form and false for the card that leads to the browser.
void SyncPage::showCardDav()
{
    if (!m_loaded) {
        m_cdStack->setCurrentIndex(0);
        return;
    }
    m_cdStack->setCurrentIndex(*m_loaded ? 1 : 2);
    // `loadCardDav` fills in the address and the user but not the password. With a server
    // configured the field is therefore empty, and the placeholder has to explain that.
    m_password->setPlaceholderText(t(m_configured ? "app_carddav_keep" : "app_carddav_pass_ph"));
    // Depends on two flags, which is why `setCardDavBusy` leaves this button to this method.
    // Enabling it there after an action would also enable it with no server configured.
    m_sync->setEnabled(m_configured && !m_cdBusy);
    m_last->setVisible(m_lastSync > 0);
    // The time is in milliseconds since the start of 1970 in UTC and is shown in local time:
    // 86400000 is exactly one day after that start. Zero means no sync is known, and the label
    // stays hidden.
    if (m_lastSync > 0)
        m_last->setText(t("set_carddav_last") +
                        longDate(QDateTime::fromMSecsSinceEpoch(m_lastSync).toLocalTime()));
}

// The flag has to be set before `showCardDav` runs, since that method reads it to enable or
// disable the sync button.
void SyncPage::setCardDavBusy(bool busy)
{
    m_cdBusy = busy;
    for (QLineEdit *field : {m_url, m_user, m_password})
        field->setEnabled(!busy);
    m_save->setEnabled(!busy);
    showCardDav();
}

// Import and export share this one flag and bar, so an import cannot start during an export, nor
// the other way round.
void SyncPage::setTransferBusy(bool busy)
{
    m_ioBusy = busy;
    for (QPushButton *button : std::as_const(m_transfer))
        button->setEnabled(!busy);
    m_transferBar->setVisible(busy);
}

// Reads the server's settings into the form and finishes by emitting `cardDavLoaded`, whether the
// reading worked or not. It also runs after a save and after a sync, where it replaces what stands
// in the address and user fields with the server's values.
QCoro::Task<void> SyncPage::loadCardDav()
{
    QPointer<SyncPage> self(this);
    MailApi api(AppState::instance());
    std::optional<kjson::Object> answer;
    try {
        QCoro::Task<kjson::Object> reading = api.cardDav();
        answer = co_await std::move(reading);
    } catch (...) {
        // A failed request is not shown as an error. The empty answer sets `m_loaded` to false
        // below, which brings up the web card in place of the form.
        answer.reset();
    }
    if (!self)
        co_return;
    if (answer) {
        m_loaded = true;
        m_url->setText(kjson::str(*answer, "url"));
        m_user->setText(kjson::str(*answer, "user"));
        m_configured = kjson::isTrue(kjson::at(*answer, "configured"));
        // A missing time, or one that is not a number, becomes 0 and so hides the "last sync"
        // line. A fraction is dropped.
        const std::optional<double> when = kjson::number(kjson::at(*answer, "lastSync"));
        m_lastSync = when ? qint64(*when) : 0;
    } else {
        m_loaded = false;
    }
    showCardDav();
    Q_EMIT cardDavLoaded();
}

// Sends the form, then reads the server's settings again so that the page shows what was stored
// and `m_configured` is up to date. The busy state covers both requests.
QCoro::Task<void> SyncPage::saveCardDav()
{
    QPointer<SyncPage> self(this);
    if (m_cdBusy)
        co_return;
    setCardDavBusy(true);
    MailApi api(AppState::instance());
    // The fields are read before the first wait. Address and user lose the blanks around them; the
    // password goes as typed, since a blank can be part of it.
    QCoro::Task<kjson::Object> saving =
        api.saveCardDav(m_url->text().trimmed(), m_user->text().trimmed(), m_password->text());
    const KOutcome<kjson::Object> saved = co_await kAttempt(std::move(saving));
    std::exception_ptr failure = saved.failure();
    // The page may have been closed during the request, so `self` is tested before the password
    // field is touched.
    if (saved && self) {
        m_password->clear();
        QCoro::Task<void> reading = loadCardDav();
        const KOutcome<void> read = co_await kAttempt(std::move(reading));
        failure = read.failure();
    }
    if (!self)
        co_return;
    if (failure)
        toast(this, errText(failure), true);
    else
        toast(this, t("set_carddav_saved"));
    // Set back before the signal goes out, so whoever reacts to `actionEnded` finds the page ready
    // for the next action.
    setCardDavBusy(false);
    Q_EMIT actionEnded();
}

QCoro::Task<void> SyncPage::syncCardDav()
{
    QPointer<SyncPage> self(this);
    // The button is disabled in both of these cases, but the method can be reached without it, so
    // it checks for itself.
    if (m_cdBusy || !m_configured)
        co_return;
    setCardDavBusy(true);
    MailApi api(AppState::instance());
    QCoro::Task<kjson::Object> syncing = api.syncCardDav();
    const KOutcome<kjson::Object> synced = co_await kAttempt(std::move(syncing));
    std::exception_ptr failure = synced.failure();
    // The second request brings the new time of the last sync. The counts for the message come
    // from the first answer, which is kept in `synced` until then.
    if (synced && self) {
        QCoro::Task<void> reading = loadCardDav();
        const KOutcome<void> read = co_await kAttempt(std::move(reading));
        failure = read.failure();
    }
    if (!self)
        co_return;
    if (failure) {
        toast(this, errText(failure), true);
    } else {
        // The answer holds its counts in an inner object: with 3 added and 1 updated the message
        // reads "CardDAV: 3", the words of `gc_result_b`, "1" and the words of `gc_result_c`.
        const kjson::Object pulled = kjson::object(*synced, "pulled");
        toast(this, QStringLiteral("CardDAV: ") + QString::number(kjson::integer(pulled, "added")) +
                        t("gc_result_b") + QString::number(kjson::integer(pulled, "updated")) +
                        t("gc_result_c"));
        AppState::instance().bump();
    }
    setCardDavBusy(false);
    Q_EMIT actionEnded();
}

// Writes the file and offers it, and the busy state lasts until the sheet and its chosen action
// are finished. Both formats have a fixed file name, so without this a second export could write
// over the file still being offered.
QCoro::Task<void> SyncPage::exportContacts(QString format)
{
    QPointer<SyncPage> self(this);
    if (m_ioBusy) {
        // A refused call announces its end too, so code waiting for `actionEnded` is not left
        // hanging.
        Q_EMIT actionEnded();
        co_return;
    }
    setTransferBusy(true);
    const QString name = exportName(format);
    QCoro::Task<KOutcome<QString>> exporting = exportContactsFile(format, name);
    const KOutcome<QString> exported = co_await std::move(exporting);
    if (!self)
        co_return;
    // On a failure nothing is offered. The page is made ready again before the signal, as on the
    // successful path.
    if (!exported) {
        toast(this, errText(exported.failure()), true);
        setTransferBusy(false);
        Q_EMIT actionEnded();
        co_return;
    }
    QCoro::Task<void> offering =
        offerKitFile(self.data(), *exported, name,
                     format == u"csv" ? QStringLiteral("text/csv") : QStringLiteral("text/vcard"));
    co_await std::move(offering);
    if (!self)
        co_return;
    toast(this, t("app_sync_exported"));
    setTransferBusy(false);
    Q_EMIT actionEnded();
}

// Goes through picking, reading and sending, each able to end the import. The busy state begins
// only after a file was chosen, so a cancelled choice has nothing to set back.
QCoro::Task<void> SyncPage::importContacts()
{
    QPointer<SyncPage> self(this);
    if (m_ioBusy) {
        Q_EMIT actionEnded();
        co_return;
    }
    QCoro::Task<std::optional<QString>> picking = pickContactsImport(this);
    const std::optional<QString> chosen = co_await std::move(picking);
    if (!self)
        co_return;
    if (!chosen) {
        Q_EMIT actionEnded();
        co_return;
    }
    setTransferBusy(true);
    const QString path = *chosen;
    QCoro::Task<KOutcome<QString>> reading = readContactsImport(path);
    const KOutcome<QString> content = co_await std::move(reading);
    // Starts out as a failure, so a file that could not be read takes the same path to the error
    // message as a request that failed. Only a successful reading leads to a request that replaces
    // it.
    KOutcome<kjson::Object> answer = KOutcome<kjson::Object>::failed(
        std::make_exception_ptr(ApiError(0, QStringLiteral("read_failed"))));
    if (content) {
        MailApi api(AppState::instance());
        QCoro::Task<kjson::Object> posting = api.importContacts(*content);
        answer = co_await kAttempt(std::move(posting));
        // Comes before the test of `self` on purpose of order: the contacts have changed on the
        // server even when the page was closed in the meantime, and the app state has to hear of
        // it either way.
        if (answer)
            AppState::instance().bump();
    }
    if (!self)
        co_return;
    // The message is put together from word, count, word, count, word. With 12 added and 3
    // updated, 12 stands after `set_import_ok_a` and 3 after `set_import_ok_b`.
    if (!answer)
        toast(this, errText(answer.failure()), true);
    else
        toast(this, t("set_import_ok_a") + QString::number(kjson::integer(*answer, "added")) +
                        t("set_import_ok_b") + QString::number(kjson::integer(*answer, "updated")) +
                        t("set_import_ok_c"));
    setTransferBusy(false);
    Q_EMIT actionEnded();
}

// ---- Calendar ---------------------------------------------------------------------------

AgendaPage::AgendaPage(QPointer<SettingsCtl> ctl, QWidget *parent)
    : QWidget(parent), m_ctl(controllerFor(ctl, this))
{
    setObjectName(QStringLiteral("velmail-agenda"));
    KitPageFrame frame = kitPageFrame(this, QStringLiteral("velmail-agenda"),
                                      t("set_tab_calendario"), 760, QMargins(16, 16, 16, 24), 0);
    QLabel *hint = settingsHint(t("set_cal_hint"), frame.page);
    hint->setObjectName(QStringLiteral("velmail-agenda-hint"));
    frame.column->addWidget(hint);
    frame.column->addWidget(gap(14, frame.page));
    // Holds the place of the provider list between the hint and the line below it. `rebuild` puts
    // each new list in here, so it has to exist before the first call.
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    frame.column->addLayout(m_rows);
    frame.column->addWidget(gap(14, frame.page));
    QLabel *own = kitLabel(t("cal_brisel") + QStringLiteral(" · ") + t("app_connected"), 12.5,
                           currentTokens().muted, frame.page, QFont::Normal, true);
    own->setObjectName(QStringLiteral("velmail-agenda-own"));
    frame.column->addWidget(own);
    frame.column->addStretch(1);
    frame.finish();
    // Draws once without waiting for the settings; the connection made next redraws the list when
    // they arrive or change.
    rebuild();
    if (m_ctl)
        connect(m_ctl, &SettingsCtl::changed, this, &AgendaPage::rebuild);
}

// Replaces the whole list, although only the Google row depends on the settings. The old list is
// hidden first because `deleteLater` takes effect only back in the event loop.
void AgendaPage::rebuild()
{
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("velmail-agenda-rows"));
    auto *column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const std::optional<Settings> &settings = m_ctl ? m_ctl->settings() : std::optional<Settings>();
    const bool connected = settings && settings->googleConnected;
    const QString address = settings ? settings->googleEmail.trimmed() : QString();
    QString sub = t("app_google_web_hint");
    if (connected) {
        sub = t("app_connected");
        if (!address.isEmpty())
            sub += QStringLiteral(" · ") + address;
    }
    // Created without a parent; `providerRow` puts it under its card, which then owns it. That
    // happens because the Google row is passed with `soon` false.
    QPushButton *go =
        outlined(QStringLiteral("external"), t(connected ? "app_reconnect" : "app_connect"),
                 QStringLiteral("velmail-agenda-google-connect"), nullptr);
    QPointer<AgendaPage> self(this);
    connect(go, &QPushButton::clicked, this, [self] {
        if (self)
            openWeb(self, SyncPage::webConfigUrl());
    });
    column->addWidget(
        providerRow(QStringLiteral("google"), t("cal_google"), sub, false, go, m_list));
    // This row and the ones after it are fixed: `soon` is true and there is no button, so each
    // shows the pill at its right.
    column->addWidget(providerRow(QStringLiteral("apple"), QStringLiteral("Apple (CalDAV)"),
                                  QStringLiteral("iCloud · CardDAV/CalDAV"), true, nullptr,
                                  m_list));
    column->addWidget(providerRow(QStringLiteral("outlook"),
                                  QStringLiteral("Outlook / Microsoft 365"),
                                  QStringLiteral("Microsoft · OAuth"), true, nullptr, m_list));
    column->addWidget(providerRow(QStringLiteral("caldav"), t("set_cal_caldav"),
                                  t("set_cal_caldav_d"), true, nullptr, m_list));
    m_rows->addWidget(m_list);
}

// ---- Backup -----------------------------------------------------------------------------

BackupPage::BackupPage(QPointer<SettingsCtl> ctl, QWidget *parent)
    : QWidget(parent), m_ctl(controllerFor(ctl, this))
{
    setObjectName(QStringLiteral("velmail-backup"));
    const Tokens tokens = currentTokens();
    KitPageFrame frame = kitPageFrame(this, QStringLiteral("velmail-backup"), t("set_tab_backup"),
                                      760, QMargins(16, 16, 16, 24), 0);
    QWidget *page = frame.page;
    QVBoxLayout *column = frame.column;
    QLabel *title = heading(t("app_backup_title"), 15, page);
    title->setObjectName(QStringLiteral("velmail-backup-title"));
    column->addWidget(title);
    column->addWidget(gap(6, page));
    QLabel *hint = settingsHint(t("set_backup_hint"), page);
    hint->setObjectName(QStringLiteral("velmail-backup-hint"));
    column->addWidget(hint);
    column->addWidget(gap(14, page));
    auto *card = softCard(page);
    card->setObjectName(QStringLiteral("velmail-backup-card"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(14, 12, 14, 14);
    cardColumn->setSpacing(10);
    // Left empty here and filled by `rebuildEstimate`, because the account's address may arrive
    // only with the settings.
    m_account = kitLabel(QString(), 13, tokens.ink, card, QFont::Normal, true);
    m_account->setObjectName(QStringLiteral("velmail-backup-account"));
    cardColumn->addWidget(m_account);
    m_estimateBox = new QVBoxLayout;
    m_estimateBox->setContentsMargins(0, 0, 0, 0);
    cardColumn->addLayout(m_estimateBox);
    column->addWidget(card);
    column->addWidget(gap(16, page));

    // The bar and its text share this box, so `showProgress` shows or hides both with one call. It
    // starts hidden, as no download is running yet.
    m_progress = new QWidget(page);
    m_progress->setObjectName(QStringLiteral("velmail-backup-progress"));
    auto *progressColumn = new QVBoxLayout(m_progress);
    progressColumn->setContentsMargins(0, 0, 0, 12);
    progressColumn->setSpacing(6);
    m_bar = new QProgressBar(m_progress);
    m_bar->setObjectName(QStringLiteral("velmail-backup-bar"));
    m_bar->setFixedHeight(5);
    m_bar->setTextVisible(false);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar{border:0;border-radius:2px;background:%1;}"
                                        "QProgressBar::chunk{border-radius:2px;background:%2;}")
                             .arg(tokens.line.name(), tokens.accent.name()));
    progressColumn->addWidget(m_bar);
    m_progressText = kitLabel(QString(), 12.5, tokens.muted, m_progress, QFont::Normal, true);
    m_progressText->setObjectName(QStringLiteral("velmail-backup-progress-text"));
    progressColumn->addWidget(m_progressText);
    m_progress->hide();
    column->addWidget(m_progress);

    m_go = new QPushButton(icon(QStringLiteral("download"), palette::kOnAccent),
                           t("set_backup_btn"), page);
    m_go->setObjectName(QStringLiteral("velmail-backup-go"));
    m_go->setFixedHeight(48);
    m_go->setCursor(Qt::PointingHandCursor);
    connect(m_go, &QPushButton::clicked, this,
            [this] { kDetach(download(), QStringLiteral("downloading the mail backup")); });
    column->addWidget(m_go);
    column->addStretch(1);
    frame.finish();
    // Draws the loading state before the request below can answer. The controller's signal leads
    // to the same method, since it also writes the account line.
    rebuildEstimate();
    if (m_ctl)
        connect(m_ctl, &SettingsCtl::changed, this, &BackupPage::rebuildEstimate);
    kDetach(loadPreview(), QStringLiteral("estimating the mail backup"));
}

// Each character outside the set becomes one "_", so "a+b" gives "a_b" and "a/b" cannot add a
// folder to the path. An unknown account is replaced by "velmail", which keeps the name from
// having an empty part. The day is written year first, so the files of one account sort by date.
QString BackupPage::fileName(const QString &email, const QDate &day)
{
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9._-]"));
    QString account = email.isEmpty() ? QStringLiteral("velmail") : email;
    account.replace(other, QStringLiteral("_"));
    return QStringLiteral("velmail-backup-") + account + QLatin1Char('-') +
           day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zip");
}

QString BackupPage::email() const
{
    return accountEmail(m_ctl);
}

// Asks for the figures once, when the page is built. The outcome is kept in `m_preview` and
// `m_previewFailed`: neither set means still loading, and after the answer exactly one of them is.
// A failure is told inside the card and not by a toast.
QCoro::Task<void> BackupPage::loadPreview()
{
    QPointer<BackupPage> self(this);
    MailApi api(AppState::instance());
    std::optional<kjson::Object> answer;
    try {
        QCoro::Task<kjson::Object> reading = api.backupPreview();
        answer = co_await std::move(reading);
    } catch (...) {
        answer.reset();
    }
    if (!self)
        co_return;
    m_preview = answer;
    m_previewFailed = !answer;
    rebuildEstimate();
    Q_EMIT previewEnded();
}

// Runs at the start, when the figures arrive and when the settings change, in no fixed order. It
// therefore reads everything from the members and builds the box anew each time.
void BackupPage::rebuildEstimate()
{
    const Tokens tokens = currentTokens();
    m_account->setText(t("set_backup_acct") + email());
    if (m_estimate) {
        m_estimate->hide();
        m_estimate->deleteLater();
    }
    m_estimate = new QWidget(this);
    m_estimate->setObjectName(QStringLiteral("velmail-backup-estimate"));
    if (m_preview) {
        auto *wrap = new KFlowLayout(m_estimate, 22, 12);
        const kjson::Object &p = *m_preview;
        const qint64 bytes = kjson::integer(p, "bytes");
        wrap->addWidget(stat(QStringLiteral("messages"),
                             QString::number(kjson::integer(p, "messages")), t("bk_messages"),
                             m_estimate));
        // A size of 0 or less is shown as a dash, while 0 messages, contacts or events are shown
        // as the number.
        wrap->addWidget(stat(QStringLiteral("size"),
                             bytes > 0 ? humanBytes(bytes) : QStringLiteral("—"),
                             t("app_backup_size"), m_estimate));
        wrap->addWidget(stat(QStringLiteral("contacts"),
                             QString::number(kjson::integer(p, "contacts")),
                             t("app_backup_contacts"), m_estimate));
        wrap->addWidget(stat(QStringLiteral("events"), QString::number(kjson::integer(p, "events")),
                             t("app_backup_events"), m_estimate));
    } else {
        auto *row = new QHBoxLayout(m_estimate);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The spinner belongs to the loading state alone; after a failure the row holds just its
        // text.
        if (!m_previewFailed) {
            auto *spinner = new KLoading(16, tokens.muted, m_estimate);
            spinner->setObjectName(QStringLiteral("velmail-backup-loading"));
            row->addWidget(spinner);
        }
        QLabel *text = kitLabel(t(m_previewFailed ? "set_backup_noest" : "loading"), 13,
                                tokens.muted, m_estimate, QFont::Normal, true);
        text->setObjectName(QStringLiteral("velmail-backup-estimate-text"));
        row->addWidget(text, 1);
    }
    m_estimateBox->addWidget(m_estimate);
}

void BackupPage::progressArrived()
{
    // A fast download tells of every piece it writes; the bar and its text follow at most once
    // a step, the last figure always shown (laying the text out for every piece would cost
    // the download a good part of its time).
    const qint64 since = KTimers::now() - m_shownAt;
    // Enough time has passed since the last drawing, so this piece is shown directly. Were the
    // step 100 ms, a piece arriving 30 ms after a drawing would instead start a timer of 70 ms
    // below.
    if (since >= kProgressStepMs) {
        showProgress();
        return;
    }
    // One timer is enough for all pieces that arrive before it fires: it draws from `m_received`
    // and `m_total`, which hold the latest figures by then.
    if (m_showPending)
        return;
    m_showPending = true;
    KTimers::singleShot(std::chrono::milliseconds(kProgressStepMs - since), this, [this] {
        m_showPending = false;
        // The download may have ended while the timer ran. Its end has already been drawn, so
        // there is nothing left to show.
        if (m_downloading)
            showProgress();
    });
}

// Draws the button, the bar and the text from the members. `download` calls it directly when it
// starts and ends, so these two changes do not wait for the step; it notes the time on each call,
// and `progressArrived` measures from there.
void BackupPage::showProgress()
{
    m_shownAt = KTimers::now();
    m_progress->setVisible(m_downloading);
    m_go->setEnabled(!m_downloading);
    m_go->setText(t(m_downloading ? "set_backup_prep" : "set_backup_btn"));
    if (!m_downloading)
        return;
    QString text = t("app_backup_downloading") + QLatin1Char(' ') + humanBytes(m_received);
    // The bar counts in thousandths because `QProgressBar` takes `int` values, which a large
    // backup's bytes would overflow. With 3 MB of 4 MB received the value is 750, and a figure
    // above the total stays at 1000.
    if (m_total >= 1) {
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(std::clamp(double(m_received) / double(m_total), 0.0, 1.0) * 1000));
        text += QStringLiteral(" / ") + humanBytes(m_total);
    } else {
        // Without a known total, an equal minimum and maximum of 0 make the bar show activity with
        // no amount.
        m_bar->setRange(0, 0);
    }
    m_progressText->setText(text);
}

// Fetches the backup into the attachment directory, reporting progress on the way, and then offers
// the file. The flag is set before the first wait, so a second call returns at once.
QCoro::Task<void> BackupPage::download()
{
    QPointer<BackupPage> self(this);
    if (m_downloading)
        co_return;
    m_downloading = true;
    m_received = 0;
    m_total = 0;
    showProgress();
    // Address and day are read once, before the download. The path and the offered name stay the
    // same even when the settings change or midnight passes meanwhile.
    const QString account = email();
    const QString name = fileName(account, QDate::currentDate());
    const QString folder = attachmentDirectory();
    const QString path = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
    // Stays as it is when there is no folder to write to, so that case is reported like a failed
    // download, without a request.
    KOutcome<void> saved = KOutcome<void>::failed(
        std::make_exception_ptr(ApiError(0, QStringLiteral("write_failed"))));
    if (!folder.isEmpty()) {
        QCoro::Task<void> downloading = AppState::instance().api().download(
            QStringLiteral("backup"), std::nullopt, path, [self](qint64 received, qint64 total) {
                // The download can outlast the page. The callback holds a guarded pointer and
                // drops the figures when the page is gone.
                if (!self)
                    return;
                self->m_received = received;
                self->m_total = total;
                self->progressArrived();
            });
        saved = co_await kAttempt(std::move(downloading));
    }
    if (!self)
        co_return;
    if (!saved) {
        toast(this, errText(saved.failure()), true);
    } else {
        // `m_downloading` stays true while the file is offered, so the button remains disabled. A
        // new download on the same day would use the same path as the file in the sheet.
        QCoro::Task<void> offering =
            offerKitFile(self.data(), path, name, QStringLiteral("application/zip"));
        co_await std::move(offering);
        if (self)
            toast(self, t("app_backup_ready"));
    }
    if (!self)
        co_return;
    // Changed before the drawing, which reads it to hide the bar and give the button its text
    // back.
    m_downloading = false;
    showProgress();
    Q_EMIT downloadEnded();
}

} // namespace velmail
