/*
 * Shows one item of a list at a time as a page, with paging, full screen, download and opening in
 * another program. showIndex is the hub: it replaces the body, restarts the plan load and
 * refreshes the texts and bars. Downloads and external opening go through run, which admits one
 * job at a time and keeps the busy state. Local copies live in a temporary directory whose state
 * is shared with the coroutine making it, so it can be wiped even if the page goes first. Those
 * jobs test a QPointer after waiting, before they touch the page again.
 */
#include "viewers/file_viewer_screen.h"
#include "core/attempt.h"
#include "viewers/viewer_palette.h"

#include "viewers/viewer_body.h"
#include "viewers/viewer_files.h"

#include "core/lang.h"
#include "core/session.h"
#include "nav/nav.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/theme.h"
#include "viewers/viewers_type.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace {

// A language given by the caller wins, even an empty one; otherwise the session's language is
// used, and without a session the code is empty.
QString viewerLangCode(const std::optional<QString> &lang)
{
    if (lang)
        return *lang;
    return KSession::hasInstance() ? KSession::instance().lang() : QString();
}

QToolButton *barButton(const QString &icon, const QString &tip, const QString &key)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setIcon(KIcons::named(icon, viewpal::kInk));
    button->setIconSize(QSize(22, 22));
    // Qt guesses whether a tooltip is rich text, so the tip is escaped to keep its characters
    // literal. The accessible name is plain text and takes the tip as it is.
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // The buttons take no focus, so after a click the arrow, page and Escape keys still reach the
    // screen's keyPressEvent.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A round floating button of the full-screen view: white icon on dark slate at 80 %.
class KRoundButton final : public QAbstractButton {
public:
    KRoundButton(QString icon, const QString &tip, const QString &key) : m_icon(std::move(icon))
    {
        setObjectName(key);
        setFixedSize(44, 44);
        setToolTip(tip.toHtmlEscaped());
        setAccessibleName(tip);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor circle(viewpal::kInk);
        circle.setAlphaF(0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(circle);
        p.drawEllipse(rect());
        QColor ink(Qt::white);
        if (!isEnabled())
            ink.setAlphaF(0.38);
        // The 22 px icon sits 11 px from each edge of the 44 px button, and is drawn for the
        // screen's pixel ratio so that it stays sharp.
        p.drawPixmap(QRect(11, 11, 22, 22), KIcons::pixmap(m_icon, 22, ink, devicePixelRatioF()));
    }

private:
    QString m_icon;
};

QPushButton *pagerButton(const QString &icon, const QString &text, const QString &key,
                         bool iconRight)
{
    auto *button = new QPushButton(KIcons::named(icon, KTheme::kPrimary), text);
    button->setObjectName(key);
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    // A push button puts its icon before its text, so reversing the layout direction moves the
    // chevron to the right of the word.
    if (iconRight)
        button->setLayoutDirection(Qt::RightToLeft);
    button->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: white; color: %1; border: 1px solid " KCSS_BORDER_STRONG
            "; border-radius: " KCSS_RADIUS_SMALL ";"
            " padding: 0 14px; font-weight: 600; } QPushButton:disabled { color: " KCSS_TEXT_FAINT
            "; }")
            .arg(KTheme::kPrimary.name()));
    return button;
}

// This and the three functions below each hold one replaceable operation, shared by all viewer
// screens in the process. It starts empty, and the public getter fills in the default on first
// use.
KFileViewerScreen::RasterPdf &rasterOp()
{
    static KFileViewerScreen::RasterPdf op;
    return op;
}
KFileViewerScreen::TempRoot &tempRootOp()
{
    static KFileViewerScreen::TempRoot op;
    return op;
}
KFileViewerScreen::OpenExternal &openOp()
{
    static KFileViewerScreen::OpenExternal op;
    return op;
}
KFileViewerScreen::SaveFile &saveOp()
{
    static KFileViewerScreen::SaveFile op;
    return op;
}

QCoro::Task<QString> systemTempRoot()
{
    co_return QDir::tempPath();
}

QCoro::Task<bool> openWithSystem(QString path)
{
    co_return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void writeFileOrThrow(const QString &path, const QByteArray &bytes, bool privateCopy)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves a
    // file already at this path as it was. Each failure is thrown, never returned.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw KViewerError("Could not write the file");
    // The permissions are narrowed before the bytes are written, so the content is at no time in a
    // file with wider ones.
    if (privateCopy)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw KViewerError("Could not write the file");
    }
    if (!file.commit())
        throw KViewerError("Could not write the file");
}

// Returns false when the user cancels and throws when writing fails, which lets doDownload stay
// silent in the first case and report the second. The parent is used only before the first wait,
// as it may be gone afterwards.
QCoro::Task<bool> saveWithDialog(QString name, QByteArray bytes, QWidget *parent)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr);
    dialog->setObjectName(QStringLiteral("viewer-save-dialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    dialog->selectFile(name);
    // open() returns at once, and the coroutine waits for the finished signal instead of running a
    // nested event loop as exec() would.
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // The dialog belongs to the parent's window and can be deleted with it, so the QPointer is
    // tested before the chosen path is read.
    const QString path =
        dialog && result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    if (dialog)
        dialog->deleteLater();
    if (path.isEmpty())
        co_return false;
    writeFileOrThrow(path, bytes, false);
    co_return true;
}

} // namespace

/// The page's private directory: made once, on first need; wiped when the page goes, or as soon
/// as it is made when the page went while it was being made.
class KViewerTempDir final : public QObject {
    Q_OBJECT
public:
    // The flags follow the making of the directory: started once it is asked for, done when the
    // attempt is over, orphaned when the page went in between. Done with an empty path means that
    // the attempt failed.
    bool started = false;
    bool done = false;
    bool orphaned = false;
    QString path;

    void wipe() const
    {
        // QDir takes an empty path for the current directory, so without this test wiping a
        // directory that was never made would aim at that one.
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }

Q_SIGNALS:
    void ready();
};

namespace {

// Holds the state by shared pointer, so it can finish after the page is gone. A failure is not
// thrown from here: it leaves the path empty, and dir() turns that into an error for whoever
// waits.
QCoro::Task<void> makeTempDir(std::shared_ptr<KViewerTempDir> state)
{
    QString root;
    try {
        root = co_await KFileViewerScreen::tempRoot()();
    } catch (...) {
        root.clear();
    }
    if (!root.isEmpty()) {
        QTemporaryDir made(root + QStringLiteral("/brisel-viewer-XXXXXX"));
        // The QTemporaryDir is a local object and would delete the directory at the end of this
        // block if automatic removal stayed on.
        made.setAutoRemove(false);
        if (made.isValid())
            state->path = made.path();
    }
    state->done = true;
    // The page's destructor could not wipe a directory that had no path yet, so the wiping falls
    // to this point. done is set before the signal, because a caller arriving later must see it
    // and not wait for a signal already sent.
    if (state->orphaned)
        state->wipe();
    emit state->ready();
}

} // namespace

// The getters install the default when the slot is empty, so setting an empty function brings the
// default back on the next read. The setters act on all screens, including those already open,
// from their next use of the operation.
const KFileViewerScreen::RasterPdf &KFileViewerScreen::rasterPdf()
{
    if (!rasterOp())
        rasterOp() = [](QByteArray pdf) { return kpdf::rasterise(std::move(pdf)); };
    return rasterOp();
}
const KFileViewerScreen::TempRoot &KFileViewerScreen::tempRoot()
{
    if (!tempRootOp())
        tempRootOp() = systemTempRoot;
    return tempRootOp();
}
const KFileViewerScreen::OpenExternal &KFileViewerScreen::openExternal()
{
    if (!openOp())
        openOp() = openWithSystem;
    return openOp();
}
const KFileViewerScreen::SaveFile &KFileViewerScreen::saveFile()
{
    if (!saveOp())
        saveOp() = saveWithDialog;
    return saveOp();
}
void KFileViewerScreen::setRasterPdf(RasterPdf op)
{
    rasterOp() = std::move(op);
}
void KFileViewerScreen::setTempRoot(TempRoot op)
{
    tempRootOp() = std::move(op);
}
void KFileViewerScreen::setOpenExternal(OpenExternal op)
{
    openOp() = std::move(op);
}
void KFileViewerScreen::setSaveFile(SaveFile op)
{
    saveOp() = std::move(op);
}

KFileViewerScreen::KFileViewerScreen(QList<KViewerItem> items, int initialIndex,
                                     std::optional<QString> lang, QString label, QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_texts(viewerLangCode(lang)),
      m_label(label.trimmed()), m_dir(std::make_shared<KViewerTempDir>())
{
    setObjectName(QStringLiteral("KFileViewerScreen"));
    // The item's plan (its web address) loads in the page's cycle; a failure means no plan.
    m_cycle = new KLoadCycle(this, [this](KLoadTicket ticket) { return loadMorePlan(ticket); });
    m_cycle->setHostShowsFailure(true);
    setFocusPolicy(Qt::StrongFocus);
    // The attribute tells Qt not to clear the background first, which obliges paintEvent to fill
    // the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_topBar = new QWidget;
    m_topBar->setObjectName(QStringLiteral("viewer-bar"));
    m_topBar->setAutoFillBackground(true);
    QPalette barPalette = m_topBar->palette();
    barPalette.setColor(QPalette::Window, Qt::white);
    m_topBar->setPalette(barPalette);
    m_topBar->setMinimumHeight(KTheme::kAppBarHeight);
    auto *barRow = new QHBoxLayout(m_topBar);
    barRow->setContentsMargins(KTheme::kSpaceS, 4, KTheme::kSpaceS, 4);
    barRow->setSpacing(KTheme::kSpaceS);
    QToolButton *back =
        barButton(QStringLiteral("arrow_back"), t("close"), QStringLiteral("viewer-close"));
    connect(back, &QToolButton::clicked, this, &KFileViewerScreen::closePage);
    barRow->addWidget(back);
    // An empty list gets only the close button and a message. The constructor returns before the
    // labels, pager and body exist, which is why the refresh methods test m_name and placeFloating
    // tests m_floating.
    if (m_items.isEmpty()) {
        barRow->addStretch(1);
        column->addWidget(m_topBar);
        auto *empty = new QLabel(t("empty"));
        empty->setObjectName(QStringLiteral("viewer-empty"));
        empty->setTextFormat(Qt::PlainText);
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty, 1);
        return;
    }

    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_name = new QLabel;
    m_name->setObjectName(QStringLiteral("viewer-name"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(true);
    // With an ignored width hint a long file name wraps or is cut inside the bar instead of
    // forcing the window wider.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont nameFont = m_name->font();
    nameFont.setPointSizeF(viewers_type::kKFileViewerScreenNamePt);
    nameFont.setWeight(QFont::ExtraBold);
    m_name->setFont(nameFont);
    // Room for two lines: with a line spacing of 20 px the label may grow to 42 px.
    m_name->setMaximumHeight(QFontMetrics(nameFont).lineSpacing() * 2 + 2);
    m_pos = new QLabel;
    m_pos->setObjectName(QStringLiteral("viewer-pos"));
    m_pos->setTextFormat(Qt::PlainText);
    m_pos->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont posFont = m_pos->font();
    posFont.setPointSizeF(viewers_type::kKFileViewerScreenPosPt);
    m_pos->setFont(posFont);
    m_pos->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_MUTED ";"));
    titles->addWidget(m_name);
    titles->addWidget(m_pos);
    barRow->addLayout(titles, 1);

    m_ring = new KLoading(20, KTheme::kPrimary);
    m_ring->setObjectName(QStringLiteral("viewer-busy"));
    m_ring->hide();
    barRow->addWidget(m_ring);
    QToolButton *full =
        barButton(QStringLiteral("fullscreen"), t("fullscreen"), QStringLiteral("viewer-full"));
    connect(full, &QToolButton::clicked, this, &KFileViewerScreen::toggleFullScreen);
    barRow->addWidget(full);
    m_download =
        barButton(QStringLiteral("download"), t("download"), QStringLiteral("viewer-download"));
    connect(m_download, &QToolButton::clicked, this, &KFileViewerScreen::download);
    barRow->addWidget(m_download);
    m_more = barButton(QStringLiteral("more_vert"), QString(), QStringLiteral("viewer-more"));
    m_moreMenu = new QMenu(m_more);
    m_moreMenu->setObjectName(QStringLiteral("viewer-more-menu"));
    m_more->setMenu(m_moreMenu);
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // The menu is rebuilt each time it opens, because the item's web address arrives later than
    // the page and changes with the item. Until the plan is known, or when it has no address, the
    // web entry is left out.
    connect(m_moreMenu, &QMenu::aboutToShow, this, [this] {
        m_moreMenu->clear();
        QAction *other =
            m_moreMenu->addAction(KIcons::named(QStringLiteral("open_in_new")), t("open_other"));
        other->setObjectName(QStringLiteral("viewer-more-other"));
        connect(other, &QAction::triggered, this, &KFileViewerScreen::openOther);
        if (m_planKnown && !m_webUrl.isEmpty()) {
            QAction *web =
                m_moreMenu->addAction(KIcons::named(QStringLiteral("public")), t("open_web"));
            web->setObjectName(QStringLiteral("viewer-more-web"));
            // The address is copied into the action, so paging to another item, which clears
            // m_webUrl, cannot change what this entry opens.
            const QString url = m_webUrl;
            connect(web, &QAction::triggered, this, [url] { kOpenWeb(url); });
        }
    });
    barRow->addWidget(m_more);
    column->addWidget(m_topBar);

    m_bodyHost = new QWidget;
    auto *bodyColumn = new QVBoxLayout(m_bodyHost);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bodyHost, 1);

    m_bottomBar = new QWidget;
    m_bottomBar->setObjectName(QStringLiteral("viewer-bottom"));
    m_bottomBar->setAutoFillBackground(true);
    m_bottomBar->setPalette(barPalette);
    auto *bottomRow = new QHBoxLayout(m_bottomBar);
    bottomRow->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM,
                                  KTheme::kSpaceS);
    auto *prev = pagerButton(QStringLiteral("chevron_left"), t("prev"),
                             QStringLiteral("viewer-prev"), false);
    auto *next = pagerButton(QStringLiteral("chevron_right"), t("next"),
                             QStringLiteral("viewer-next"), true);
    connect(prev, &QPushButton::clicked, this, &KFileViewerScreen::previous);
    connect(next, &QPushButton::clicked, this, &KFileViewerScreen::next);
    m_bottomPos = new QLabel;
    m_bottomPos->setObjectName(QStringLiteral("viewer-bottom-pos"));
    m_bottomPos->setTextFormat(Qt::PlainText);
    m_bottomPos->setAlignment(Qt::AlignCenter);
    QFont bottomFont = m_bottomPos->font();
    bottomFont.setWeight(QFont::ExtraBold);
    m_bottomPos->setFont(bottomFont);
    bottomRow->addWidget(prev);
    bottomRow->addWidget(m_bottomPos, 1);
    bottomRow->addWidget(next);
    m_prev = prev;
    m_next = next;
    column->addWidget(m_bottomBar);

    // The full-screen buttons float over the page outside the column layout, so placeFloating has
    // to position them by hand.
    m_floating = new QWidget(this);
    m_floating->setObjectName(QStringLiteral("viewer-full-buttons"));
    auto *floatRow = new QHBoxLayout(m_floating);
    floatRow->setContentsMargins(0, 0, 0, 0);
    floatRow->setSpacing(6);
    auto *fullPrev = new KRoundButton(QStringLiteral("chevron_left"), t("prev"),
                                      QStringLiteral("viewer-full-prev"));
    auto *fullNext = new KRoundButton(QStringLiteral("chevron_right"), t("next"),
                                      QStringLiteral("viewer-full-next"));
    auto *fullExit = new KRoundButton(QStringLiteral("fullscreen_exit"), t("exit_fullscreen"),
                                      QStringLiteral("viewer-full-exit"));
    connect(fullPrev, &QAbstractButton::clicked, this, &KFileViewerScreen::previous);
    connect(fullNext, &QAbstractButton::clicked, this, &KFileViewerScreen::next);
    connect(fullExit, &QAbstractButton::clicked, this, &KFileViewerScreen::toggleFullScreen);
    floatRow->addWidget(fullPrev);
    floatRow->addWidget(fullNext);
    floatRow->addWidget(fullExit);
    m_fullPrev = fullPrev;
    m_fullNext = fullNext;
    m_floating->hide();

    // A start index out of range is pulled in: with three items, 9 becomes 2 and -1 becomes 0.
    // showIndex comes last because it refreshes labels and buttons that must all exist by then.
    m_index = std::clamp(initialIndex, 0, std::max(int(m_items.size()) - 1, 0));
    showIndex(m_index);
}

// Gives the window back its normal state if the page left it in full screen. The directory is
// wiped here when it is ready; if it is still being made, the orphaned mark hands the wiping to
// makeTempDir.
KFileViewerScreen::~KFileViewerScreen()
{
    if (m_full) {
        if (QWidget *top = window(); top && top != this && top->isFullScreen())
            top->showNormal();
    }
    if (m_dir->done)
        m_dir->wipe();
    else if (m_dir->started)
        m_dir->orphaned = true;
}

QString KFileViewerScreen::t(const char *key) const
{
    return m_texts.t(QString::fromLatin1(key));
}

QString KFileViewerScreen::titleText() const
{
    return m_name ? m_name->text() : QString();
}

// The second of five items with the label "Plans" gives "Plans · 2 / 5". A single item shows the
// label alone, and without a label the text is empty, which hides the line in refreshTexts.
QString KFileViewerScreen::positionText() const
{
    QStringList parts;
    if (!m_label.isEmpty())
        parts << m_label;
    if (m_items.size() >= 2)
        parts << QStringLiteral("%1 / %2").arg(m_index + 1).arg(m_items.size());
    return parts.join(QStringLiteral(" · "));
}

QImage KFileViewerScreen::picture() const
{
    return m_body ? m_body->picture() : QImage();
}

// Without a body, as with an empty list, the page counts as neither settled nor failed.
bool KFileViewerScreen::settled() const
{
    return m_body && m_body->settled();
}

bool KFileViewerScreen::failed() const
{
    return m_body && m_body->failed();
}

QString KFileViewerScreen::tempDir() const
{
    return m_dir->path;
}

// Switches the page to another item. An index out of range, or the one already shown, changes
// nothing. The test for a body matters on the first call, when the constructor has already set
// m_index to the same number.
void KFileViewerScreen::showIndex(int index)
{
    if (m_items.isEmpty() || index < 0 || index >= m_items.size())
        return;
    if (m_body && index == m_index)
        return;
    // The item being left releases its bytes, so paging through a long list does not pile up the
    // contents of the items passed.
    if (m_body && m_index >= 0 && m_index < m_items.size())
        m_items.at(m_index).dropBytes();
    // Only the shown item may refresh the texts when it is renamed, so the previous item's
    // connection is cut first.
    QObject::disconnect(m_renamed);
    m_index = index;
    const KViewerItem &item = m_items.at(index);
    m_renamed = item.onRenamed(this, [this](const QString &) { refreshTexts(); });

    if (m_body) {
        // The old body disappears at once but is deleted from the event loop, so any of its code
        // still on the call stack can finish.
        m_body->hide();
        m_body->deleteLater();
    }
    KViewerBodyActions actions;
    // The body keeps these callbacks and may call them late, so they hold a QPointer to the page
    // and do nothing, or throw for a local copy, once it is gone.
    QPointer<KFileViewerScreen> guard(this);
    actions.localCopy = [guard](KViewerItem shown) -> QCoro::Task<QString> {
        if (!guard)
            throw KViewerError("Viewer closed");
        QString path = co_await guard->localCopy(std::move(shown));
        co_return path;
    };
    actions.download = [guard] {
        if (guard)
            guard->download();
    };
    actions.openOther = [guard] {
        if (guard)
            guard->openOther();
    };
    actions.toggleFull = [guard] {
        if (guard)
            guard->toggleFullScreen();
    };
    m_body = new KViewerBody(item, m_texts, std::move(actions));
    m_body->setObjectName(QStringLiteral("viewer-body-%1").arg(index));
    m_body->setAutoFillBackground(true);
    QPalette palette = m_body->palette();
    palette.setColor(QPalette::Window, viewpal::kDocumentGround);
    m_body->setPalette(palette);
    // The index is captured by value, so a signal from this body names its own item even after
    // m_index has moved on.
    const int shown = index;
    connect(m_body, &KViewerBody::settledChanged, this, [this, shown] { emit itemSettled(shown); });
    m_bodyHost->layout()->addWidget(m_body);
    // In the constructor the host is not visible yet and the body appears along with it; on a
    // visible page the new body has to be shown here.
    if (m_bodyHost->isVisible())
        m_body->show();
    // The old address is cleared before the reload, so the menu cannot offer the previous item's
    // page while the new plan is loading.
    m_webUrl.clear();
    m_planKnown = false;
    m_cycle->reload();
    refreshTexts();
    refreshChrome();
}

QCoro::Task<void> KFileViewerScreen::loadMorePlan(KLoadTicket ticket)
{
    // The item is copied before the wait, because m_index may point to another one when the plan
    // arrives.
    const KViewerItem item = m_items.at(m_index);
    KViewerPlan plan;
    try {
        QCoro::Task<KViewerPlan> planning = item.plan();
        plan = co_await std::move(planning);
    } catch (...) {
        // A failed plan is treated as an empty one: the plan counts as known, has no address, and
        // the menu just lacks its web entry.
        plan = KViewerPlan();
    }
    // A ticket that no longer holds ends the load here, before its result can overwrite the page's
    // plan.
    if (!ticket)
        co_return;
    m_webUrl = plan.webUrl;
    m_planKnown = true;
}

// Paging stops at both ends of the list and does not wrap around.
void KFileViewerScreen::go(int step)
{
    const int target = m_index + step;
    if (target < 0 || target >= m_items.size())
        return;
    showIndex(target);
}

// Brings names, positions and both pairs of pager buttons in line with m_index. In a list of
// three, index 0 disables the previous buttons and index 2 the next ones.
void KFileViewerScreen::refreshTexts()
{
    if (!m_name)
        return;
    m_name->setText(m_items.at(m_index).name());
    const QString position = positionText();
    m_pos->setText(position);
    m_pos->setVisible(!position.isEmpty());
    m_bottomPos->setText(QStringLiteral("%1 / %2").arg(m_index + 1).arg(m_items.size()));
    m_prev->setEnabled(m_index > 0);
    m_next->setEnabled(m_index < m_items.size() - 1);
    m_fullPrev->setEnabled(m_index > 0);
    m_fullNext->setEnabled(m_index < m_items.size() - 1);
}

// Derives the visibility of the bars and buttons from m_full, m_busy and the number of items, so a
// change of one of these must be followed by a call. Placing comes last, as hidden buttons change
// the floating group's width.
void KFileViewerScreen::refreshChrome()
{
    if (!m_name)
        return;
    const bool several = m_items.size() >= 2;
    m_topBar->setVisible(!m_full);
    m_bottomBar->setVisible(!m_full && several);
    m_floating->setVisible(m_full);
    m_fullPrev->setVisible(several);
    m_fullNext->setVisible(several);
    m_ring->setVisible(m_busy);
    m_download->setEnabled(!m_busy);
    placeFloating();
}

void KFileViewerScreen::placeFloating()
{
    if (!m_floating)
        return;
    m_floating->adjustSize();
    // With several items the group is three 44 px buttons and two 6 px gaps, 144 px wide, so on an
    // 800 px page it starts at x = 648. Raising it keeps it above the body.
    m_floating->move(width() - m_floating->width() - 8, 8);
    m_floating->raise();
}

void KFileViewerScreen::toggleFullScreen()
{
    if (m_items.isEmpty())
        return;
    m_full = !m_full;
    refreshChrome();
    QWidget *top = window();
    // When the viewer is itself the window, only its bars change; otherwise the window around it
    // switches too.
    if (top && top != this) {
        if (m_full)
            top->showFullScreen();
        else
            top->showNormal();
    }
}

void KFileViewerScreen::download()
{
    if (m_items.isEmpty())
        return;
    QPointer<KFileViewerScreen> guard(this);
    run([guard]() -> QCoro::Task<void> {
        if (guard)
            co_await guard->doDownload();
    });
}

void KFileViewerScreen::openOther()
{
    if (m_items.isEmpty())
        return;
    QPointer<KFileViewerScreen> guard(this);
    run([guard]() -> QCoro::Task<void> {
        if (guard)
            co_await guard->doOpenOther();
    });
}

// Runs a download or an external opening with the ring shown and the download button disabled. A
// request made while another job runs is dropped, not queued. The job is held by value in this
// coroutine's frame, so the captures of its lambda live as long as the coroutine it started.
QCoro::Task<void> KFileViewerScreen::run(std::function<QCoro::Task<void>()> job)
{
    if (m_busy)
        co_return;
    QPointer<KFileViewerScreen> guard(this);
    m_busy = true;
    refreshChrome();
    QCoro::Task<void> working = job();
    // The outcome is caught first and thrown again at the end, so a failing job also clears the
    // busy state.
    const KOutcome<void> done = co_await kAttempt(std::move(working));
    if (guard) {
        m_busy = false;
        refreshChrome();
        emit busyChanged(false);
    }
    done.rethrow();
}

QCoro::Task<void> KFileViewerScreen::doDownload()
{
    QPointer<KFileViewerScreen> guard(this);
    // The item is copied before the first wait, so paging on during the download does not change
    // which file is saved.
    const KViewerItem item = m_items.at(m_index);
    const QString name = kview::_safeName(item.name());
    bool saved = false;
    bool failed = false;
    try {
        const QByteArray bytes = co_await item.bytes();
        if (!guard)
            co_return;
        saved = co_await saveFile()(name, bytes, this);
    } catch (...) {
        failed = true;
    }
    if (!guard)
        co_return;
    // A cancelled dialog leaves both flags false and shows nothing; an exception from loading or
    // from saving gives the failure message.
    if (failed)
        snack(t("save_failed"));
    else if (saved)
        snack(t("saved"));
}

// Makes a local copy and hands its path to the external opener. An exception on the way is
// reported as a loading failure, while a plain false from the opener means that no program took
// the file.
QCoro::Task<void> KFileViewerScreen::doOpenOther()
{
    QPointer<KFileViewerScreen> guard(this);
    const KViewerItem item = m_items.at(m_index);
    bool opened = false;
    bool failed = false;
    try {
        const QString path = co_await localCopy(item);
        if (!guard)
            co_return;
        opened = co_await openExternal()(path);
    } catch (...) {
        failed = true;
    }
    if (!guard)
        co_return;
    if (failed)
        snack(t("load_failed"));
    else if (!opened)
        snack(t("no_app"));
}

// Gives the private directory, making it on the first call. Concurrent callers share one attempt,
// and since started is not reset, a failed attempt is not repeated by this page. The local pointer
// keeps the state alive across the wait, and after it the page itself is not touched.
QCoro::Task<QString> KFileViewerScreen::dir()
{
    const std::shared_ptr<KViewerTempDir> state = m_dir;
    if (!state->started) {
        state->started = true;
        makeTempDir(state);
    }
    // makeTempDir may finish without ever suspending, in which case ready has already been emitted
    // and waiting for it would never end.
    if (!state->done) {
        KViewerTempDir *raw = state.get();
        co_await qCoro(raw, &KViewerTempDir::ready);
    }
    if (state->path.isEmpty())
        throw KViewerError("No temporary directory");
    const QString path = state->path;
    co_return path;
}

// Writes the item's bytes to a file of its own and returns the path. Later calls with the same
// item and name find that file and return it without loading the bytes again.
QCoro::Task<QString> KFileViewerScreen::localCopy(KViewerItem item)
{
    QPointer<KFileViewerScreen> guard(this);
    const QString root = co_await dir();
    if (!guard)
        throw KViewerError("Viewer closed");
    qsizetype position = -1;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).sameAs(item)) {
            position = i;
            break;
        }
    }
    // Each list position has its own folder, so two items with the same name do not collide: the
    // third item's "a.pdf" goes to "2/a.pdf". An item not in the list uses a hash of its object's
    // address.
    const QString folderName = position >= 0 ? QString::number(position)
                                             : QString::number(qHash(item.weak().lock().get()));
    const QString folder = root + QLatin1Char('/') + folderName;
    // The copy may go to the system's opener: it never keeps a launcher's extension.
    const QString path = folder + QLatin1Char('/') + kview::_openableName(item.name());
    if (QFileInfo::exists(path))
        co_return path;
    if (!QDir().mkpath(folder))
        throw KViewerError("Could not make the folder");
    const QByteArray bytes = co_await item.bytes();
    // The page may have gone (and wiped its directory) while the bytes came.
    if (!guard || !QFileInfo::exists(folder))
        throw KViewerError("Viewer closed");
    // Another call for the same item may have written the file while this one waited for the
    // bytes, and that copy is kept.
    if (!QFileInfo::exists(path))
        writeFileOrThrow(path, bytes, true);
    co_return path;
}

void KFileViewerScreen::snack(const QString &text)
{
    // A job can end while the page is hidden, and its message is then dropped.
    if (isVisible())
        KSnackBar::show(this, text);
}

void KFileViewerScreen::closePage()
{
    // A page that holds the viewer as its whole body closes with it.
    KNavigator *navigator = KNavigator::of(this);
    QWidget *top = navigator ? navigator->top() : nullptr;
    if (top && (top == this || top->isAncestorOf(this)))
        navigator->back();
    else
        close();
}

void KFileViewerScreen::keyPressEvent(QKeyEvent *event)
{
    // Held keys count once. Without this, holding Escape would leave full screen and then close
    // the page, and a held arrow would race through the items.
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_full)
            toggleFullScreen();
        else
            closePage();
        return;
    case Qt::Key_Left:
    case Qt::Key_BracketLeft:
    case Qt::Key_PageUp:
        go(-1);
        return;
    case Qt::Key_Right:
    case Qt::Key_BracketRight:
    case Qt::Key_PageDown:
        go(+1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void KFileViewerScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), viewpal::kDocumentGround);
}

void KFileViewerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFloating();
}

void KFileViewerScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Key events go to the focused widget, so the page takes the focus whenever it is shown.
    setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> kOpenViewer(QList<KViewerItem> items, int index, std::optional<QString> lang,
                              QString label)
{
    if (items.isEmpty())
        co_return;
    auto *viewer =
        new KFileViewerScreen(std::move(items), index, std::move(lang), std::move(label));
    // The coroutine stays suspended until the navigator delivers the pushed page's result, so a
    // caller can wait for the viewer to be closed.
    const QVariant result = co_await KNav::instance().push(viewer);
    Q_UNUSED(result);
}

namespace {

// The viewer comes in as a QPointer, so a null one pushes nothing.
QCoro::Task<void> pushDetached(QPointer<KFileViewerScreen> viewer, bool onRoot)
{
    if (!viewer)
        co_return;
    QVariant result;
    if (onRoot)
        result = co_await KNav::instance().pushOnRoot(viewer.data());
    else
        result = co_await KNav::instance().push(viewer.data());
    Q_UNUSED(result);
}

} // namespace

void kPushViewer(KFileViewerScreen *viewer)
{
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
    // without its task object, so the caller does not wait for the page.
    pushDetached(QPointer<KFileViewerScreen>(viewer), false);
}

void kPushViewerOnRoot(KFileViewerScreen *viewer)
{
    pushDetached(QPointer<KFileViewerScreen>(viewer), true);
}

#include "file_viewer_screen.moc"
#include "ui/theme/roles.h"
