/*
 * Builds the finance entry page and runs its two ways of working: a single form, filled by hand or
 * from a read document, and batches of files that are read, checked and registered. Loading ends
 * in applyPage(), which merges the server's answer with work in progress and has render() build
 * the widgets anew. Entries live in m_values and in the shared batches, not in the widgets, so a
 * rebuild loses nothing. Server actions run through operate(), which lets one through at a time,
 * locks the controls and shows a failure. Coroutines that go on to use the screen after a wait
 * check a QPointer first.
 */
#include "screens/finance/finance_entry_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/multipart_form.h"
#include "dadi/model/dadi_model.h"
#include "l10n/s.h"
#include "screens/finance/dashboard_common.h"
#include "screens/finance/finance_manual_composition.h"
#include "screens/finance/finance_style.h"
#include "screens/finance/model/dashboard_values.h"
#include "screens/finance/model/endpoints.h"
#include "screens/office_workflows/office_workflows.h"
#include "ui/image/image.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/kit/placing_layout.h"
#include "ui/runtime/back_handler.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCompleter>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace finance_entry_screen {

// Sizes in pixels. kThumbHeight bounds the picture beside a review form; the full preview passes
// no height and takes what its dialog gives.
constexpr int kPagePadding = 16;
constexpr int kPageGap = 14;
constexpr int kCardPadding = 14;
constexpr int kCardRadius = 13;
constexpr int kChoiceIcon = 48;
constexpr int kEmptyIcon = 80;
constexpr int kThumbHeight = 260;
constexpr int kBrokenHeight = 160;
constexpr int kBrokenIcon = 60;
constexpr int kSavedIcon = 48;
constexpr int kFolderIndent = 14;
constexpr int kIconSize = 20;

// A wrapping label. The text is set as plain text, so markup in words from the server or in a file
// name shows as typed instead of being rendered. A `px` of 0 keeps the default size, and an empty
// `name` sets no object name.
QLabel *label(const QString &value, const QString &name = {}, bool bold = false, int px = 0)
{
    auto *out = new QLabel(value);
    out->setTextFormat(Qt::PlainText);
    out->setWordWrap(true);
    if (!name.isEmpty())
        out->setObjectName(name);
    if (bold || px > 0) {
        QFont font = out->font();
        font.setBold(bold);
        if (px > 0)
            font.setPixelSize(px);
        out->setFont(font);
    }
    return out;
}

// The bordered or filled button of the page. `filled` also decides the icon's colour, so that it
// stands out on the blue ground. The `name` becomes the object name.
QPushButton *button(const QString &value, const QString &icon, const QString &name, bool filled)
{
    auto *out = new QPushButton(
        KIcons::named(icon, filled ? finance_style::kOnHero : finance_style::kBrandBlue), value);
    out->setObjectName(name);
    out->setMinimumHeight(KTheme::kButtonMinHeight);
    out->setCursor(Qt::PointingHandCursor);
    // The chained arg() calls fill the lowest numbers still open: the first pair takes %1 and %2,
    // the radius takes %3, the last colours %4 and up. Reordering the calls moves colours into the
    // wrong places. In the outlined style %4 and %5 are the disabled text and border.
    const QString style =
        filled ? QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:%3px;"
                                "padding:0 16px;font-weight:600}"
                                "QPushButton:disabled{background:%4;color:%5}")
                     .arg(finance_style::kBrandBlue.name(), finance_style::kOnHero.name())
                     .arg(KTheme::kRadiusControl)
                     .arg(KTheme::kNeutralFill.name(), KTheme::kSlate.name())
               : QStringLiteral("QPushButton{background:transparent;color:%1;border:1px solid %2;"
                                "border-radius:%3px;padding:0 14px;font-weight:600}"
                                "QPushButton:disabled{color:%4;border-color:%5}")
                     .arg(finance_style::kBrandBlue.name(), KTheme::kOutline.name())
                     .arg(KTheme::kRadiusControl)
                     .arg(KTheme::kSlate.name(), KTheme::kCardBorder.name());
    out->setStyleSheet(style);
    return out;
}

QPushButton *flatButton(const QString &value, const QString &icon, const QString &name)
{
    auto *out = new QPushButton(KIcons::named(icon, finance_style::kBrandBlue), value);
    out->setObjectName(name);
    out->setFlat(true);
    out->setCursor(Qt::PointingHandCursor);
    out->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;"
                                      "padding:6px 10px;font-weight:600}"
                                      "QPushButton:disabled{color:%2}")
                           .arg(finance_style::kBrandBlue.name(), KTheme::kSlate.name()));
    return out;
}

/// A white card with a thin border; `column` takes the content.
class Card final : public QFrame {
public:
    explicit Card(const QString &name, const QColor &fill = KTheme::kSurface)
    {
        setObjectName(name);
        // The id selector limits the ground and border to this frame; a plain QFrame rule would be
        // inherited by frames and labels inside it. The object name must therefore stay the one
        // given here.
        setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:%4px}")
                          .arg(name, fill.name(), KTheme::kCardBorder.name())
                          .arg(kCardRadius));
        column = new QVBoxLayout(this);
        column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
        column->setSpacing(KTheme::kSpaceS);
    }
    QVBoxLayout *column;
};

/// A chip with a check-circle icon.
QWidget *ruleChip(const QString &value)
{
    auto *chip = new QFrame;
    chip->setObjectName(QStringLiteral("finance-entry-rule"));
    chip->setStyleSheet(
        QStringLiteral("#finance-entry-rule{background:%1;border:1px solid %2;border-radius:14px}")
            .arg(finance_style::kTableHead.name(), KTheme::kCardBorder.name()));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
    auto *icon = new QLabel;
    icon->setPixmap(
        KIcons::named(QStringLiteral("check_circle"), finance_style::kGreen).pixmap(16, 16));
    row->addWidget(icon);
    QLabel *words = label(value);
    words->setAccessibleName(value);
    row->addWidget(words);
    return chip;
}

/// Two children side by side (the first 1, the second 1) from `from` wide, else stacked.
class SideBySide final : public QWidget {
public:
    // Starts stacked; the first resize decides the real direction. Both widgets have stretch 1, so
    // side by side they share the width evenly as far as their minimum sizes allow.
    SideBySide(QWidget *first, QWidget *second, int from) : m_from(from)
    {
        m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(KTheme::kSpaceL);
        m_layout->addWidget(first, 1);
        m_layout->addWidget(second, 1);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const auto direction =
            width() >= m_from ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // The layout is touched just when the width crosses m_from, so an ordinary resize does not
        // start a new layout round.
        if (m_layout->direction() != direction)
            m_layout->setDirection(direction);
    }

private:
    QBoxLayout *m_layout;
    int m_from;
};

/// The fields of a section: two to a line from 660 wide ((W - 18) / 2 each), one below; a full
/// field (a text area) always takes the whole line; 18 apart.
class FieldFlow final : public KPlacingLayout {
public:
    explicit FieldFlow(QWidget *parent) : KPlacingLayout(parent) {}
    // m_full runs parallel to the layout's items: entry i says whether item i takes a whole line.
    // Fields must come in through here, since a plain addWidget() would shift the flags against
    // the items. place() reads a missing flag as false.
    void addField(QWidget *widget, bool full)
    {
        addWidget(widget);
        m_full.append(full);
    }
    [[nodiscard]] QLayoutItem *takeAt(int index) override
    {
        // The flag goes before the item does: the base call shortens the list, and count() would
        // then no longer admit the last index. An index out of range removes no flag and is left
        // to the base class.
        if (index >= 0 && index < count() && index < m_full.size())
            m_full.removeAt(index);
        return KPlacingLayout::takeAt(index);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Before the first layout there is no width to measure with, so 400 stands in; the height
        // always belongs to the width reported with it.
        const int width = geometry().width() > 0 ? geometry().width() : 400;
        return {width, heightForWidth(width)};
    }
    // No minimum, so the fields never force the page wider than a narrow window.
    [[nodiscard]] QSize minimumSize() const override { return {0, 0}; }

private:
    // Lays the fields out line by line and returns the height used. With `apply` false it measures
    // without moving anything, so the height asked for and the final placing come from the same
    // arithmetic. Two half fields 60 and 80 high followed by a full one 120 high, 18 apart, give a
    // first line of 80, a second starting at 98, and 218 in total.
    int place(const QRect &rect, bool apply) const override
    {
        const int gap = area::finance::FinanceEntryScreen::kFieldGap;
        const int width = rect.width();
        const bool two = width >= area::finance::FinanceEntryScreen::kTwoFieldsFrom;
        // For 700 wide and a gap of 18 this is 341: the second field starts at 359 and ends at
        // exactly 700, while a third would start at 718 and so wraps. An odd width loses its last
        // pixel to the integer division.
        const int half = (width - gap) / 2;
        int y = rect.y();
        int x = 0; // 0: the line is empty
        int lineHeight = 0;
        bool any = false;
        for (int i = 0; i < items().size(); ++i) {
            QLayoutItem *item = items().at(i);
            // isHidden() is true for a widget hidden on purpose. isVisible() would not do here, as
            // it is also false for fields whose window has not been shown yet, and the first
            // measurement would come out as 0.
            if (item->widget() && item->widget()->isHidden())
                continue;
            const bool full = !two || m_full.value(i);
            const int w = full ? width : half;
            // The break comes before a field that does not fit, never before the first of a line,
            // so a field wider than the line still gets placed. A full field also breaks a
            // half-filled line and leaves its right half empty.
            if (x > 0 && (full || x + w > width)) {
                y += lineHeight + gap;
                x = 0;
                lineHeight = 0;
            }
            // The height has to be asked for the width the field will really get, since wrapped
            // labels grow taller in a half column.
            const int h =
                item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
            if (apply)
                item->setGeometry(QRect(rect.x() + x, y, w, h));
            lineHeight = std::max(lineHeight, h);
            x += w + gap;
            any = true;
        }
        // The last line's height is added without a gap below it. With no visible field the height
        // is 0, so an empty section takes no room.
        return any ? y + lineHeight - rect.y() : 0;
    }

    QList<bool> m_full;
};

/// Calls `onTap` when the watched widget is clicked.
class Tap final : public QObject {
public:
    // The watched widget is also the parent, so the filter lives as long as the widget and callers
    // can create it without keeping a pointer.
    Tap(QWidget *watched, std::function<void()> onTap) : QObject(watched), m_onTap(std::move(onTap))
    {
        watched->installEventFilter(this);
        watched->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The release counts as the click. Releases of other buttons are swallowed as well but
        // call nothing; presses, moves and the rest pass through to the widget.
        if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_onTap)
                m_onTap();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_onTap;
};

/// The broken-image box: a 60-pixel icon in a 160-high box.
QWidget *brokenImage()
{
    auto *box = new QLabel;
    box->setObjectName(QStringLiteral("finance-broken-image"));
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumHeight(kBrokenHeight);
    box->setPixmap(KIcons::named(QStringLiteral("broken_image"), KTheme::kSlate)
                       .pixmap(kBrokenIcon, kBrokenIcon));
    return box;
}

/// A picture of the workspace's file endpoint, with the workspace's credentials only.
KImage *fileImage(const QString &url, std::optional<double> height, const QString &name)
{
    // A `height` of nullopt leaves the picture's height open, as the zoomable preview does. The
    // box from brokenImage() goes along as the fallback.
    KImage::Options options;
    options.url = url;
    options.height = height;
    options.fit = KImage::Fit::Contain;
    options.direct = true;
    options.background = finance_style::kPreviewBack;
    options.fallback = brokenImage();
    // Without a DadiApi instance the picture is requested with no extra headers. The headers are
    // asked for by address, so they belong to this one `url`.
    if (DadiApi::hasInstance())
        options.headers = DadiApi::instance().imageHeaders(url);
    auto *image = new KImage(options);
    image->setObjectName(name);
    return image;
}

// Milliseconds times 1000: the unit is microseconds but the steps are whole milliseconds, so two
// calls within one millisecond return the same number. 1,700,000,000,123 ms gives
// 1,700,000,000,123,000.
qint64 nowMicros()
{
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}

} // namespace finance_entry_screen

namespace area::finance {

namespace fes = finance_entry_screen;

// `mode` is "choose", "single" or "batch" and decides which part updateMode() shows once a page is
// there. Until then the bar carries the fallback title and the close button stays hidden, because
// its words come with the page.
FinanceEntryScreen::FinanceEntryScreen(QString mode, QWidget *parent)
    : KScreen(parent), m_mode(std::move(mode))
{
    setObjectName(QStringLiteral("FinanceEntryScreen"));
    // The screen takes over showing load failures: loadEnded() puts them in a full pane when there
    // is no page yet, or above the page when there is one.
    loadCycle().setHostShowsFailure(true);
    m_frame = kScreenFrame(this, QStringLiteral("finance-entry"),
                           {.header = false, .busyBar = false, .pull = false});
    m_frame.bar->setTitle(QString::fromLatin1(FinanceEntryPage::kFallbackTitle));
    m_imagePicker = new KImagePicker(this);
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("finance-entry-cancel"));
    m_close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kText));
    m_close->setAutoRaise(true);
    m_close->hide();
    m_frame.bar->addTrailing(m_close);
    connect(m_close, &QToolButton::clicked, this,
            [this] { kDetach(leave(), QStringLiteral("finance entry leave")); });
    connect(&loadCycle(), &KLoadCycle::finished, this, [this] { loadEnded(); });
}

FinanceEntryScreen::~FinanceEntryScreen() = default;

// l(), c() and t() read three separate word lists of the page and return an empty text before the
// first page has arrived. Callers with a second choice test for that emptiness, as updateBar() and
// leave() do.
QString FinanceEntryScreen::l(std::string_view key) const
{
    return m_page ? m_page->l(key) : QString();
}

QString FinanceEntryScreen::c(std::string_view key) const
{
    return m_page ? m_page->c(key) : QString();
}

QString FinanceEntryScreen::t(std::string_view key) const
{
    return m_page ? m_page->t(key) : QString();
}

// Decides whether leaving asks first. The batch list counts as soon as it holds anything, whatever
// the status of its batches and whether they were added here or came from the server; a chosen OCR
// file counts even when no field was edited.
bool FinanceEntryScreen::dirty() const
{
    return !m_batches.isEmpty() || m_ocrFile.has_value() || m_touched;
}

// ---- loading

QCoro::Task<void> FinanceEntryScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> loading = loadPage(std::move(ticket), QString());
    co_await std::move(loading);
}

// Reloads the page for one queue. The answer takes the same way as a normal load, except that
// applyPage() then switches to the batch mode. Ignored while an action runs, so a reload cannot
// swap the page under it.
void FinanceEntryScreen::openQueue(const QString &token)
{
    if (m_busy)
        return;
    reloadWith([this, token](KLoadTicket ticket) { return loadPage(std::move(ticket), token); });
}

// One request serves both cases: an empty `token` asks for the plain page, any other adds it as
// "batch".
QCoro::Task<void> FinanceEntryScreen::loadPage(KLoadTicket ticket, QString token)
{
    kjson::Object query;
    if (!token.isEmpty())
        query["batch"] = kjson::jstr(token);
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(endpoints::kFinanceEntry.url(), std::move(query));
    const kjson::Object answer = co_await std::move(request);
    // A ticket that no longer holds means this load has been overtaken or dropped; its answer must
    // not overwrite the newer state.
    if (!ticket)
        co_return;
    applyPage(FinanceEntryPage::fromJson(answer), !token.isEmpty());
}

void FinanceEntryScreen::applyPage(FinanceEntryPage page, bool forQueue)
{
    // Work in progress outlives a reload: a touched form or a chosen OCR file keeps its
    // entries, its composition and its file.
    const bool keepForm = m_page && (m_touched || m_ocrFile);
    m_page = std::move(page);
    if (!keepForm) {
        // The fresh form starts from the schema's own values, with nothing taken over or held back
        // by the composition. Both revision numbers go up because they are part of the view keys,
        // which tells the new fields and the new composition from the ones before.
        ++m_compRev;
        m_takenKey.reset();
        m_heldValues = {};
        m_values = financeSchemaValues(m_page->schema);
        ++m_formRev;
    }
    // Server batches are added, never replaced: one already listed keeps the local object with the
    // edits made in it. A token in m_dismissed was removed by the user during this screen's life
    // and does not come back with a reload.
    for (const FinanceReviewBatch &server : m_page->reviewBatches) {
        const QString token = server.token();
        if (m_dismissed.contains(token))
            continue;
        const bool listed = std::any_of(m_batches.cbegin(), m_batches.cend(),
                                        [&token](const FinanceBatchRef &batch) {
                                            return batch->fromServer && batch->token() == token;
                                        });
        if (!listed)
            m_batches.append(std::make_shared<FinanceReviewBatch>(server));
    }
    if (forQueue)
        m_mode = QStringLiteral("batch");
    // A page that arrived settles an earlier load failure. The error of an action, such as a
    // refused save, is left standing, since loading has nothing to do with it.
    if (m_errorFromLoad) {
        m_error = nullptr;
        m_errorFromLoad = false;
    }
    render();
}

// Runs when a load cycle finishes, whatever the outcome. Success needs nothing here, because
// applyPage() has already drawn the page.
void FinanceEntryScreen::loadEnded()
{
    const std::exception_ptr failure = loadCycle().failure();
    // With a page on screen a failed reload must not take it away along with the entries; the
    // failure goes above it and is marked as a load error, so the next good load clears it.
    if (failure && m_page) {
        m_error = failure;
        m_errorFromLoad = true;
        updateError();
        return;
    }
    if (!m_page) {
        if (failure) {
            // A second failure replaces the pane, so that the new error is shown and the old pane
            // does not remain in the stack.
            if (m_failurePane) {
                m_frame.body->removeWidget(m_failurePane);
                m_failurePane->deleteLater();
            }
            m_failurePane = new KErrorPane(failure, [this] { reload(); });
            m_failurePane->setObjectName(QStringLiteral("finance-entry-failure"));
            m_frame.body->addWidget(m_failurePane);
            m_frame.body->setCurrentWidget(m_failurePane);
        } else {
            // No page and no failure: the cycle ended without a result, so the waiting view stays
            // up.
            m_frame.showLoading();
        }
    }
}

// ---- the frame

void FinanceEntryScreen::render()
{
    if (!m_page)
        return;
    if (m_failurePane) {
        m_frame.body->removeWidget(m_failurePane);
        m_failurePane->deleteLater();
        m_failurePane = nullptr;
    }
    // The old page's controls are about to be replaced; the list starts empty and fills again as
    // lockable() is called during the build.
    m_lockables.clear();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("finance-entry-content"));
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_busyBar = KLoading::bar(content);
    m_busyBar->setObjectName(QStringLiteral("finance-entry-busy"));
    outer->addWidget(m_busyBar);
    auto *errors = new QWidget(content);
    m_errorHolder = new QVBoxLayout(errors);
    m_errorHolder->setContentsMargins(0, 0, 0, 0);
    // The old error pane belongs to the content being replaced. The pointer is cleared so that
    // updateError() at the end builds a new one in the new holder instead of handling the old.
    m_errorPane = nullptr;
    outer->addWidget(errors);

    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(fes::kPagePadding, fes::kPagePadding, fes::kPagePadding,
                               fes::kPagePadding);
    auto *pageWidget = new QWidget(content);
    pageWidget->setObjectName(QStringLiteral("finance-entry-page"));
    pageWidget->setMaximumWidth(kMaxWidth);
    auto *column = new QVBoxLayout(pageWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(fes::kPageGap);
    centre->addWidget(pageWidget, 1);
    outer->addLayout(centre);
    outer->addStretch(1);

    column->addWidget(new DashboardHero(
        c("page_title"), c("subtitle"),
        KIcons::named(QStringLiteral("account_balance"), finance_style::kOnHero)));
    auto *chips = new QWidget(pageWidget);
    chips->setObjectName(QStringLiteral("finance-entry-rules"));
    auto *flow = new KFlowLayout(chips, KTheme::kSpaceS, KTheme::kSpaceS);
    for (const char *key : {"rule_one", "rule_direction", "rule_memory", "rule_drive"})
        flow->addWidget(fes::ruleChip(c(key)));
    column->addWidget(chips);

    m_choice = buildChoice();
    column->addWidget(m_choice);
    QPushButton *change = fes::flatButton(c("change_mode"), QStringLiteral("swap_horiz"),
                                          QStringLiteral("finance-entry-change-mode"));
    connect(change, &QPushButton::clicked, this, [this, change] {
        if (m_busy)
            return;
        // Focus is dropped before the form disappears. Qt hands the focus of a widget being hidden
        // on to another one, which could be any control further down the page.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        change->clearFocus();
        setMode(QStringLiteral("choose"));
    });
    m_changeMode = lockable(change);
    column->addWidget(change, 0, Qt::AlignRight);

    // The batch and single hosts are both built and filled whatever the mode; updateMode() merely
    // shows one of them. The rebuild methods clear a host's layout but keep the host, so they can
    // run at any time after this.
    m_batchHost = new QWidget(pageWidget);
    m_batchHost->setObjectName(QStringLiteral("finance-entry-batch"));
    new QVBoxLayout(m_batchHost);
    m_batchHost->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_batchHost);

    m_singleHost = new QWidget(pageWidget);
    m_singleHost->setObjectName(QStringLiteral("finance-entry-single-form"));
    auto *single = new QVBoxLayout(m_singleHost);
    single->setContentsMargins(0, 0, 0, 0);
    single->setSpacing(fes::kPageGap);
    // The single form is three stacked parts, so that fields and composition can be rebuilt
    // independently: a change of fields redraws m_singleTop without disturbing what is being typed
    // in the composition, and the buttons below stay put.
    m_singleTop = new QWidget(m_singleHost);
    new QVBoxLayout(m_singleTop);
    m_singleTop->layout()->setContentsMargins(0, 0, 0, 0);
    m_compositionHost = new QWidget(m_singleHost);
    new QVBoxLayout(m_compositionHost);
    m_compositionHost->layout()->setContentsMargins(0, 0, 0, 0);
    m_singleBottom = new QWidget(m_singleHost);
    auto *bottom = new QVBoxLayout(m_singleBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(KTheme::kSpaceM);
    QPushButton *fx = fes::button(l("fx_refresh"), QStringLiteral("currency_exchange"),
                                  QStringLiteral("finance-entry-fx"), false);
    connect(fx, &QPushButton::clicked, this,
            [this] { kDetach(refreshRate(), QStringLiteral("finance rate")); });
    m_fxButton = lockable(fx);
    bottom->addWidget(fx, 0, Qt::AlignLeft);
    QPushButton *save =
        fes::button(l("save"), QStringLiteral("save"), QStringLiteral("finance-entry-save"), true);
    connect(save, &QPushButton::clicked, this,
            [this] { kDetach(saveSingle(), QStringLiteral("finance save")); });
    lockable(save);
    bottom->addWidget(save);
    single->addWidget(m_singleTop);
    single->addWidget(m_compositionHost);
    single->addWidget(m_singleBottom);
    column->addWidget(m_singleHost);

    QLabel *rule = fes::label(c("rule_one"), QStringLiteral("finance-entry-closing-rule"));
    rule->setAlignment(Qt::AlignCenter);
    column->addWidget(rule);
    m_closingRule = rule;

    // The content goes into the frame before it is filled, and the rebuild methods read their data
    // from the members, so their order among themselves is free; the update methods follow them.
    m_frame.showContent(content);
    rebuildSingle();
    rebuildComposition();
    rebuildBatch();
    updateBar();
    updateMode();
    updateError();
    updateBusy();
}

// The mode name does triple duty: it is the value passed to setMode(), part of the object names,
// and the stem of the word keys. "single" reads "single", "single_badge" and "single_body". A new
// mode needs those three words and a branch in updateMode().
QWidget *FinanceEntryScreen::buildChoice()
{
    QList<QWidget *> cards;
    const std::pair<const char *, const char *> modes[] = {{"single", "description"},
                                                           {"batch", "file_copy"}};
    for (const auto &[mode, icon] : modes) {
        const std::string key(mode);
        auto *card = new fes::Card(QStringLiteral("finance-entry-mode-") + QLatin1String(mode));
        auto *picture = new QLabel;
        picture->setPixmap(KIcons::named(QString::fromLatin1(icon), finance_style::kBrandBlue)
                               .pixmap(fes::kChoiceIcon, fes::kChoiceIcon));
        card->column->addWidget(picture);
        card->column->addWidget(fes::label(c(key), {}, true, 18));
        card->column->addWidget(fes::label(c(key + "_badge"), {}, true));
        card->column->addWidget(fes::label(c(key + "_body")));
        QPushButton *select =
            fes::button(c("select"), QStringLiteral("arrow_forward"),
                        QStringLiteral("finance-entry-select-") + QLatin1String(mode), true);
        const QString value = QString::fromLatin1(mode);
        connect(select, &QPushButton::clicked, this, [this, value] { setMode(value); });
        card->column->addWidget(select);
        card->column->addStretch(1);
        cards.append(card);
    }
    auto *panel =
        new DashboardPanel(c("choose_title"), c("choose_hint"), new DashboardColumns(cards));
    panel->setObjectName(QStringLiteral("finance-entry-choice"));
    return panel;
}

// Registers a control to be disabled while an action runs, and returns it for chaining. The
// present state is applied at once, because rebuilds also happen in the middle of an action: a
// field built then starts disabled and is released by updateBusy() at the end.
QWidget *FinanceEntryScreen::lockable(QWidget *widget)
{
    // Rebuilds destroy controls without reporting it. Their pointers have turned null and are
    // dropped here, so the list does not grow with each redraw.
    m_lockables.removeIf([](const QPointer<QWidget> &held) { return held.isNull(); });
    m_lockables.append(widget);
    widget->setEnabled(!m_busy);
    return widget;
}

// Changes visibility alone. Neither form nor batches are rebuilt or cleared, so the user can go
// back to the choice and return to the same entries.
void FinanceEntryScreen::setMode(const QString &mode)
{
    m_mode = mode;
    updateMode();
}

void FinanceEntryScreen::updateMode()
{
    if (!m_page)
        return;
    // The parts are compared with fixed words. A mode other than these three hides the choice and
    // both forms and leaves the change button, from which the choice can be reached.
    const bool choose = m_mode == u"choose";
    if (m_choice)
        m_choice->setVisible(choose);
    if (m_changeMode)
        m_changeMode->setVisible(!choose);
    if (m_batchHost)
        m_batchHost->setVisible(m_mode == u"batch");
    if (m_singleHost)
        m_singleHost->setVisible(m_mode == u"single");
    // The rule chips head the page: the rule comes back at its end only under a form or a
    // batch, never right under the chips.
    if (m_closingRule)
        m_closingRule->setVisible(m_mode == u"single" || m_mode == u"batch");
}

// Sets the title and the close button. The button appears with the first page, since its words
// come from there: "leave", or "cancel" when the page sends no "leave".
void FinanceEntryScreen::updateBar()
{
    m_frame.bar->setTitle(m_page ? m_page->title
                                 : QString::fromLatin1(FinanceEntryPage::kFallbackTitle));
    if (!m_page) {
        m_close->hide();
        return;
    }
    QString words = l("leave");
    if (words.isEmpty())
        words = l("cancel");
    // The window's width counts, not this screen's, which may be one part of a wider window.
    // resizeEvent() repeats the check, so the words come and go as the window is resized.
    const bool wide = window()->width() >= kWideBar;
    m_close->setText(words);
    m_close->setAccessibleName(words);
    m_close->setToolButtonStyle(wide ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // An icon alone needs its words as a tooltip. They are escaped because Qt tooltips render text
    // that looks like markup.
    m_close->setToolTip(wide ? QString() : words.toHtmlEscaped());
    m_close->setEnabled(!m_busy);
    m_close->show();
}

void FinanceEntryScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    updateBar();
}

void FinanceEntryScreen::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    QPointer<FinanceEntryScreen> self(this);
    // The handler answers true when it has dealt with the back step and false to let it go
    // through. Unsaved work starts the leave question. While an action runs or the question is
    // already open, leave() returns at once but the answer is still true, so back has no effect
    // then.
    kSetPageBackHandler(this, [self] {
        if (!self)
            return false;
        // m_leaving lets the screen's own departure pass. After a save with an OCR file dirty() is
        // still true, and without this test the question would come up on the way out.
        if (self->m_leaving || !self->dirty())
            return false;
        kDetach(self->leave(), QStringLiteral("finance entry leave"));
        return true;
    });
    updateBar();
}

// Applies m_busy to what is on screen. The composition is not in the lock list and gets the state
// through its own call; the close button is a member of the bar and outlives redraws, so it is set
// directly.
void FinanceEntryScreen::updateBusy()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_lockables)) {
        if (widget)
            widget->setEnabled(!m_busy);
    }
    if (m_busyBar)
        m_busyBar->setVisible(m_busy);
    if (m_composition)
        m_composition->setEditable(!m_busy);
    m_close->setEnabled(!m_busy);
}

// Makes the strip above the page match m_error: the old pane always goes, a new one comes when
// there is an error. Calling it twice is harmless. Before the first render() there is no holder
// and nothing happens.
void FinanceEntryScreen::updateError()
{
    if (!m_errorHolder)
        return;
    if (m_errorPane) {
        // deleteLater() waits for the event loop; hiding the pane first keeps the old and the new
        // error from being seen together.
        m_errorPane->hide();
        m_errorPane->deleteLater();
        m_errorPane = nullptr;
    }
    if (!m_error)
        return;
    m_errorPane = new KErrorPane(m_error, [this] {
        m_error = nullptr;
        m_errorFromLoad = false;
        // This runs inside the pane's own callback. The redraw, which removes that very pane,
        // waits until control has left it.
        QTimer::singleShot(0, this, [this] { updateError(); });
    });
    m_errorPane->setObjectName(QStringLiteral("finance-entry-error"));
    m_errorHolder->addWidget(m_errorPane);
}

// ---- operations

QCoro::Task<void> FinanceEntryScreen::operate(std::function<QCoro::Task<void>()> action)
{
    if (m_busy)
        co_return;
    QPointer<FinanceEntryScreen> guard(this);
    m_busy = true;
    m_error = nullptr;
    m_errorFromLoad = false;
    updateBusy();
    updateError();
    updateBar();
    // `action` is a parameter and so lives in this coroutine's frame until the end. The callers
    // pass plain lambdas that call a member coroutine with copied arguments; the step therefore
    // does not depend on the lambda's captures once it runs.
    QCoro::Task<void> running = action();
    const KOutcome<void> outcome = co_await kAttempt(std::move(running));
    // The screen may have been destroyed during the wait. From here on every statement touches
    // members, so the test has to come first.
    if (!guard)
        co_return;
    if (!outcome.ok())
        m_error = outcome.failure();
    m_busy = false;
    updateBusy();
    updateError();
    updateBar();
}

// Sends `action` with `body` as a multipart form to the entry endpoint and returns the answer. A
// file is attached when one is given, under `fileField` and with its bare file name. Nothing is
// caught here: a failed request goes up through the calling step to operate().
QCoro::Task<kjson::Object> FinanceEntryScreen::post(QString action, kjson::Object body,
                                                    std::optional<QString> file, QString fileField)
{
    KMultipartForm form;
    for (const auto &[name, value] : financeFormFields(action, body))
        form.addField(name, value);
    if (file)
        form.addFilePath(fileField, *file, financeFileName(*file));
    QCoro::Task<kjson::Object> request = KApi::instance().postMultipart(
        endpoints::kFinanceEntry.url(), std::move(form),
        std::chrono::duration_cast<std::chrono::milliseconds>(kActionTimeout));
    kjson::Object answer = co_await std::move(request);
    co_return answer;
}

// Shows a question with two buttons and waits for the answer. True comes from the `go` button
// alone; the keep button, a dialog closed in another way and a screen without an overlay host all
// give false, so not answering never confirms anything. `goKey` is the object name of the `go`
// button. An empty title leaves out its line.
QCoro::Task<bool> FinanceEntryScreen::ask(QString title, QString message, QString keep, QString go,
                                          QString goKey)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return false;
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("finance-entry-dialog"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(KTheme::kSpaceM);
    if (!title.isEmpty())
        column->addWidget(fes::label(title, QStringLiteral("finance-dialog-title"), true, 18));
    column->addWidget(fes::label(message, QStringLiteral("finance-dialog-message")));
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *keepButton =
        fes::flatButton(keep, QString(), QStringLiteral("finance-entry-dialog-keep"));
    QPushButton *goButton = fes::button(go, QString(), goKey, true);
    actions->addWidget(keepButton);
    actions->addWidget(goButton);
    column->addLayout(actions);
    connect(keepButton, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, QVariant(false)); });
    connect(goButton, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, QVariant(true)); });
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog);
    const std::optional<QVariant> answer = co_await std::move(showing);
    co_return answer && answer->toBool();
}

// The standard question of this page: ask() with the page's cancel and confirm words. Callers must
// look at their guard and at m_busy themselves afterwards, since the wait can be long.
QCoro::Task<bool> FinanceEntryScreen::confirm(QString title, QString message)
{
    QCoro::Task<bool> asking = ask(std::move(title), std::move(message), l("cancel"), t("confirm"),
                                   QStringLiteral("finance-entry-confirm"));
    const bool yes = co_await std::move(asking);
    co_return yes;
}

// Shows the success message and returns when it has been closed, in whatever way. Without an
// overlay host it returns at once, so the caller's next step still happens.
QCoro::Task<void> FinanceEntryScreen::saved(QString message)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("finance-entry-saved"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(KTheme::kSpaceM);
    auto *icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(KIcons::named(QStringLiteral("check_circle"), finance_style::kGreen)
                        .pixmap(fes::kSavedIcon, fes::kSavedIcon));
    column->addWidget(icon);
    column->addWidget(fes::label(message, QStringLiteral("finance-entry-saved-message")));
    QPushButton *ok = fes::flatButton(S::t(QStringLiteral("common_ok")), QString(),
                                      QStringLiteral("finance-entry-saved-ok"));
    column->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog);
    co_await std::move(showing);
}

// Lets the user choose between files and the camera, then runs that choice. An empty list means
// nothing was chosen and covers every way of backing out: the sheet closed, the photo cancelled or
// failed, the screen gone. `many` allows several files; the camera gives one picture at most.
QCoro::Task<QStringList> FinanceEntryScreen::chooseFiles(bool many)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return QStringList();
    QPointer<FinanceEntryScreen> guard(this);
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("finance-entry-pick"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(12, 12, 12, 12);
    QPushButton *files = fes::flatButton(t("pdf_and_images"), QStringLiteral("attach_file"),
                                         QStringLiteral("finance-pick-files"));
    QPushButton *camera =
        fes::flatButton(S::t(QStringLiteral("camera")), QStringLiteral("photo_camera"),
                        QStringLiteral("finance-pick-camera"));
    for (QPushButton *entry : {files, camera}) {
        entry->setStyleSheet(entry->styleSheet() + QStringLiteral("QPushButton{text-align:left}"));
        column->addWidget(entry);
    }
    // The sheet closes with a number, 1 for files and 2 for the camera. The code below tests for 2
    // and treats any other number as files, so a further entry needs its own branch.
    connect(files, &QPushButton::clicked, sheet,
            [sheet] { KOverlayHost::close(sheet, QVariant(1)); });
    connect(camera, &QPushButton::clicked, sheet,
            [sheet] { KOverlayHost::close(sheet, QVariant(2)); });
    QCoro::Task<std::optional<QVariant>> showing = host->showSheet(sheet);
    const std::optional<QVariant> chosen = co_await std::move(showing);
    if (!guard || !chosen)
        co_return QStringList();
    if (chosen->toInt() == 2) {
        QCoro::Task<std::optional<QString>> picking =
            m_imagePicker->pick(this, KImageSource::Camera, {1600, 88, 1600});
        // A camera failure is caught here and treated like a cancelled photo. This happens before
        // operate() starts, so there is no error strip to carry it.
        QCoro::Task<KOutcome<std::optional<QString>>> taking = kAttempt(std::move(picking));
        const KOutcome<std::optional<QString>> photo = co_await std::move(taking);
        if (!guard || !photo.ok() || !photo.value())
            co_return QStringList();
        co_return QStringList{*photo.value()};
    }
    KPickOptions options;
    options.kind = KPickOptions::Kind::Files;
    options.title = t("pdf_and_images");
    options.filters = {QStringLiteral("PDF (*.pdf *.jpg *.jpeg *.png *.webp)")};
    options.multiple = many;
    QCoro::Task<KPickResult> picking = KFilePicker::pick(std::move(options));
    const KPickResult picked = co_await std::move(picking);
    if (!guard)
        co_return QStringList();
    QStringList paths = picked.files;
    // Whatever the picker returns, a caller that asked for one file gets one at most.
    if (!many && paths.size() > 1)
        paths = paths.mid(0, 1);
    co_return paths;
}

// Leaves the screen with `result`: true after a save, false after a plain departure. m_leaving is
// set at once, so the back handler no longer asks; the pop itself waits for the event loop,
// because callers are still running inside this screen's coroutines or click handlers.
void FinanceEntryScreen::closeWith(bool result)
{
    m_leaving = true;
    QPointer<FinanceEntryScreen> self(this);
    QTimer::singleShot(0, this, [self, result] {
        if (!self)
            return;
        if (KNavigator *navigator = KNavigator::of(self))
            navigator->pop(QVariant(result));
    });
}

// The one way out for the close button and the back step. It does nothing while an action runs,
// while the question is open, or before a page has loaded. Without unsaved work it closes straight
// away.
QCoro::Task<void> FinanceEntryScreen::leave()
{
    if (m_busy || m_asking || !m_page)
        co_return;
    QPointer<FinanceEntryScreen> guard(this);
    if (dirty()) {
        // The question and both buttons have a second choice for pages that send no such words, so
        // the dialog does not come up with blank buttons when the general words are there.
        QString question = l("leave_q");
        if (question.isEmpty())
            question = l("cancel");
        QString keep = l("leave_keep");
        if (keep.isEmpty())
            keep = t("confirm");
        QString go = l("leave");
        if (go.isEmpty())
            go = l("cancel");
        // Blocks a second dialog if back or close is used again while the question stands. It must
        // be taken back before the answer is looked at, or after "keep" the screen could not be
        // left any more.
        m_asking = true;
        QCoro::Task<bool> asking =
            ask(QString(), question, keep, go, QStringLiteral("finance-entry-leave-confirm"));
        const bool yes = co_await std::move(asking);
        if (!guard)
            co_return;
        m_asking = false;
        if (!yes)
            co_return;
    }
    closeWith(false);
}

// ---- the single form

void FinanceEntryScreen::touch()
{
    m_touched = true;
}

// To be called after a change of m_values: hands the values and the currency to the composition
// and shows the rate button for foreign currency. With "JPY" there is nothing to convert, so the
// button goes; any other text, an empty one included, shows it.
void FinanceEntryScreen::valuesChanged()
{
    if (m_composition) {
        m_composition->setFormValues(m_values);
        m_composition->setCurrency(kjson::textOrJson(m_values, "original_currency"));
    }
    if (m_fxButton)
        m_fxButton->setVisible(kjson::textOrJson(m_values, "original_currency") != u"JPY");
}

// Takes one field's edit into m_values. Work is done on a copy, so that the old and new values can
// be compared before the copy takes over. An entry missing from `next` is stored as null, not left
// at its old value.
void FinanceEntryScreen::fieldChanged(const QString &name, const kjson::Object &next)
{
    // Each field's form holds the values it was built with: only its own entry is news.
    kjson::Object values = m_values;
    const std::string key = name.toStdString();
    const kjson::Value *edited = kjson::at(next, key);
    values[key] = edited ? *edited : kjson::Value(nullptr);
    // A rate that differs from the stored one was typed by the user, so its mode turns to
    // "manual". refreshRateStep() writes a fetched rate into m_values directly and does not come
    // through this test. Texts are compared, so 150 and "150" count as equal.
    if (kjson::textOrJson(values, "exchange_rate") != kjson::textOrJson(m_values, "exchange_rate"))
        values["exchange_rate_mode"] = "manual";
    // These two fields decide what the form consists of: the entry type selects the folder
    // categories, and both can change which fields are visible. Other edits leave the widgets
    // alone, so typing keeps its focus and cursor.
    const bool layoutChanged =
        kjson::textOrJson(values, "entry_type") != kjson::textOrJson(m_values, "entry_type") ||
        kjson::textOrJson(values, "payment_type") != kjson::textOrJson(m_values, "payment_type");
    m_values = std::move(values);
    touch();
    valuesChanged();
    if (layoutChanged)
        scheduleSingle();
}

// Puts the rebuild off until the event loop runs again, because it is asked for from signals of
// the very widgets it destroys. The flag merges several requests into one: a change that asks
// twice in the same turn is redrawn once, with the latest values.
void FinanceEntryScreen::scheduleSingle()
{
    if (m_singleScheduled)
        return;
    m_singleScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_singleScheduled = false;
        rebuildSingle();
    });
}

// Builds a form of its own for a single field, so the fields can be placed in two columns. The
// section name is blanked in the copy because the surrounding panel already shows it.
QWidget *FinanceEntryScreen::buildField(const kjson::Object &source)
{
    kjson::Object spec = source;
    const QString name = kjson::textOrJson(spec, "name");
    spec["section"] = "";
    // The composition has taken this figure over, so it may be read but not typed.
    // compositionChanged() keeps m_takenKey and rebuilds the fields when it moves.
    if (m_takenKey && name == *m_takenKey)
        spec["readonly"] = true;
    const QString type = kjson::textOrJson(spec, "type");
    if (type == u"hidden") // a field shown by its own rule, whatever the schema says
        spec["type"] = name == u"supplier_create_new" ? "checkbox" : "text";
    auto *form = new NativeFormFields;
    form->setObjectName(QStringLiteral("finance-field-") + name);
    form->setForm(name + QLatin1Char('/') + QString::number(m_formRev), {spec}, m_values, true,
                  true);
    form->setOnChanged([this, name](const kjson::Object &next) { fieldChanged(name, next); });
    // saveSingle() asks the forms in this list to validate. It is emptied at the start of
    // rebuildSingle(), together with the lookups.
    m_fieldForms.append(form);
    lockable(form);
    return form;
}

// The suggestions for what the field holds now, as texts. The order matters: a row in this list is
// the index chooseLookup() uses on the same options, so neither side may sort or filter alone.
QStringList FinanceEntryScreen::lookupOffer(const QString &name) const
{
    QStringList out;
    if (!m_page)
        return out;
    for (const kjson::Object &spec : m_page->schema) {
        if (kjson::textOrJson(spec, "name") != name)
            continue;
        for (const kjson::Object &option :
             financeLookupOptions(spec, kjson::textOrJson(m_values, name.toStdString())))
            out.append(kjson::textOrJson(option, "value"));
        break;
    }
    return out;
}

// Free typing breaks the tie to a chosen record: the text is stored and its id goes to 0.
// financeResolveLookups() gets another chance at the ids before the save.
void FinanceEntryScreen::typeLookup(const QString &name, const QString &text)
{
    m_values[name.toStdString()] = kjson::jstr(text);
    m_values[financeLookupIdKey(name).toStdString()] = 0;
    touch();
    valuesChanged();
    // The text is set just when it differs, since setText() would move the cursor to the end while
    // the user types. It emits no textEdited, so this does not loop back here.
    if (QLineEdit *edit = m_lookups.value(name); edit && edit->text() != text)
        edit->setText(text);
}

// Stores the suggestion in row `index` as text and id together. The list is computed again from
// the text in m_values, so that text must still be the one the shown list was made from. A row
// outside the list changes nothing.
void FinanceEntryScreen::chooseLookup(const QString &name, int index)
{
    if (!m_page)
        return;
    for (const kjson::Object &spec : m_page->schema) {
        if (kjson::textOrJson(spec, "name") != name)
            continue;
        const QList<kjson::Object> offer =
            financeLookupOptions(spec, kjson::textOrJson(m_values, name.toStdString()));
        if (index < 0 || index >= offer.size())
            return;
        const kjson::Object &option = offer.at(index);
        const kjson::Value *value = kjson::at(option, "value");
        const kjson::Value *id = kjson::at(option, "id");
        m_values[name.toStdString()] = value ? *value : kjson::Value(nullptr);
        m_values[financeLookupIdKey(name).toStdString()] = id ? *id : kjson::Value(nullptr);
        touch();
        valuesChanged();
        if (QLineEdit *edit = m_lookups.value(name))
            edit->setText(kjson::textOrJson(option, "value"));
        return;
    }
}

// A field with suggestions: a line edit whose completer shows what lookupOffer() returns. It is
// not one of the forms in m_fieldForms; its text and id go to m_values through typeLookup() and
// chooseLookup().
QWidget *FinanceEntryScreen::buildLookup(const kjson::Object &spec)
{
    const QString name = kjson::textOrJson(spec, "name");
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("finance-lookup-box-") + name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(4);
    column->addWidget(fes::label(kjson::textOrJson(spec, "label"), {}, true));
    auto *edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("finance-lookup-") + name);
    edit->setProperty("viewKey", name + QLatin1Char('/') + QString::number(m_formRev));
    edit->setPlaceholderText(kjson::textOrJson(spec, "placeholder"));
    edit->setAccessibleName(kjson::textOrJson(spec, "label"));
    edit->setText(kjson::textOrJson(m_values, name.toStdString()));
    auto *model = new QStringListModel(edit);
    auto *completer = new QCompleter(model, edit);
    // The list is already filtered by financeLookupOptions(). Unfiltered mode shows it whole and
    // keeps a popup row equal to a list row; the completer's own prefix filter would hide matches
    // and shift the indices.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    edit->setCompleter(completer);
    connect(edit, &QLineEdit::textEdited, this, [this, name, model, completer](const QString &v) {
        // The order counts: the value is stored first because lookupOffer() reads it from
        // m_values. The popup is then opened by hand for the new list, and not at all for an empty
        // one.
        typeLookup(name, v);
        model->setStringList(lookupOffer(name));
        if (!model->stringList().isEmpty())
            completer->complete();
    });
    connect(completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this, name](const QModelIndex &index) {
                // The choice waits until the completer has finished. Qt writes the chosen text
                // into the edit itself, without textEdited, so m_values still holds the typed text
                // and the recomputed list has the same rows. The row is copied now because the
                // model index may not outlive the signal.
                QTimer::singleShot(0, this,
                                   [this, name, row = index.row()] { chooseLookup(name, row); });
            });
    m_lookups.insert(name, edit);
    lockable(edit);
    column->addWidget(edit);
    return box;
}

// Takes a folder's values into the form. The clicked button lies in the part that is redrawn,
// hence the scheduled rebuild; the raised revision gives the fields new keys for the values they
// did not get from typing.
void FinanceEntryScreen::selectFolder(const kjson::Object &node, const QString &category)
{
    if (m_busy)
        return;
    financeApplyFolder(m_values, node, category);
    touch();
    ++m_formRev;
    valuesChanged();
    scheduleSingle();
}

// Draws a folder and, by recursion, its children below it. The button's handler holds a copy of
// the node's source, so it does not refer into a page that a reload replaces.
QWidget *FinanceEntryScreen::buildFolderNode(const FinanceFolderNode &node, const QString &category,
                                             int depth)
{
    const QString &title = node.title;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    // The indent is the same at every depth below the top and adds up, since a child's box lies
    // inside its parent's: 14 at depth 1, 28 at depth 2. Multiplying it by the depth would count
    // it twice.
    column->setContentsMargins(depth > 0 ? fes::kFolderIndent : 0, 0, 0, 0);
    column->setSpacing(2);
    auto *row = new QHBoxLayout;
    QPushButton *pick =
        fes::flatButton(title, QStringLiteral("folder"), QStringLiteral("finance-folder"));
    pick->setStyleSheet(pick->styleSheet() + QStringLiteral("QPushButton{text-align:left}"));
    pick->setAccessibleName(title);
    lockable(pick);
    connect(pick, &QPushButton::clicked, this,
            [this, source = node.source, category] { selectFolder(source, category); });
    row->addWidget(pick, 1);
    column->addLayout(row);
    for (const FinanceFolderNode &child : node.children)
        column->addWidget(buildFolderNode(child, category, depth + 1));
    return box;
}

// The folder panel, or nullptr when the page asks for none. It lists the categories of the present
// entry type, which is why fieldChanged() rebuilds the form when that type changes.
QWidget *FinanceEntryScreen::buildFolders()
{
    if (!m_page || !m_page->folders.shown)
        return nullptr;
    const FinanceFolders &folders = m_page->folders;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    const QString entry = kjson::textOrJson(m_values, "entry_type");
    for (const FinanceFolderCategory &category : folders.categories) {
        if (category.entry != entry)
            continue;
        column->addWidget(fes::label(category.label, {}, true));
        for (const FinanceFolderNode &node : category.tree)
            column->addWidget(buildFolderNode(node, category.key, 0));
    }
    auto *panel = new DashboardPanel(folders.destination, folders.monthHint, body);
    panel->setObjectName(QStringLiteral("finance-entry-folders"));
    return panel;
}

// Rebuilds everything above the composition from the schema and m_values: the reading button, the
// folders and one panel per section. It must not be called straight from a signal of a widget in
// m_singleTop; those go through scheduleSingle().
void FinanceEntryScreen::rebuildSingle()
{
    if (!m_singleTop || !m_page)
        return;
    // Both collections point at widgets that kClearLayout() is about to remove. They are emptied
    // first, so neither a validation nor a lookup reaches the old ones.
    m_fieldForms.clear();
    m_lookups.clear();
    QLayout *layout = m_singleTop->layout();
    kClearLayout(layout);
    auto *ocrBody = new QWidget;
    auto *ocrColumn = new QVBoxLayout(ocrBody);
    ocrColumn->setContentsMargins(0, 0, 0, 0);
    QPushButton *ocr = fes::button(c("single_ocr"), QStringLiteral("document_scanner"),
                                   QStringLiteral("finance-entry-ocr"), false);
    connect(ocr, &QPushButton::clicked, this,
            [this] { kDetach(singleOcr(), QStringLiteral("finance single ocr")); });
    lockable(ocr);
    ocrColumn->addWidget(ocr, 0, Qt::AlignLeft);
    if (m_ocrFile) {
        QWidget *chip = fes::ruleChip(financeFileName(*m_ocrFile));
        chip->setObjectName(QStringLiteral("finance-entry-ocr-file"));
        ocrColumn->addWidget(chip, 0, Qt::AlignLeft);
    }
    layout->addWidget(new DashboardPanel(c("single_title"), c("single_hint"), ocrBody));
    if (QWidget *folders = buildFolders())
        layout->addWidget(folders);

    // A QHash has no order, so the list keeps the order in which sections first appear. Fields
    // with sections A, B, A give panel A with the first and third field, then panel B with the
    // second. Invisible fields are skipped beforehand, so a section without a visible field gets
    // no panel.
    QStringList sections;
    QHash<QString, QList<kjson::Object>> grouped;
    for (const kjson::Object &spec : m_page->schema) {
        if (!financeFieldVisible(spec, m_values))
            continue;
        const QString section = kjson::textOrJson(spec, "section");
        if (!sections.contains(section))
            sections.append(section);
        grouped[section].append(spec);
    }
    for (const QString &section : std::as_const(sections)) {
        auto *fields = new QWidget;
        fields->setObjectName(QStringLiteral("finance-entry-section"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        fields->setSizePolicy(policy);
        auto *flow = new fes::FieldFlow(fields);
        for (const kjson::Object &spec : grouped.value(section)) {
            // An array under "suggestions" makes the field a lookup; the others become ordinary
            // form fields. Text areas ask FieldFlow for a whole line.
            const bool lookup = kjson::arr(kjson::at(spec, "suggestions")) != nullptr;
            QWidget *field = lookup ? buildLookup(spec) : buildField(spec);
            field->setParent(fields);
            flow->addField(field, kjson::textOrJson(spec, "type") == u"textarea");
        }
        auto *panel = new DashboardPanel(section, QString(), fields);
        panel->setAccessibleName(section);
        layout->addWidget(panel);
    }
    valuesChanged();
}

// Builds the composition from m_values, separately from the fields above it. Without its words, or
// unless the schema yields exactly four amount labels, there is no composition, and m_composition
// stays null. The other methods test for that.
void FinanceEntryScreen::rebuildComposition()
{
    if (!m_compositionHost || !m_page)
        return;
    QLayout *layout = m_compositionHost->layout();
    kClearLayout(layout);
    m_composition = nullptr;
    const QList<QPair<QString, QString>> amounts = financeCompositionAmountLabels(m_page->schema);
    if (m_page->compositionCopy.empty() || amounts.size() != 4)
        return;
    m_composition = new FinanceComposition(
        m_page->compositionCopy, amounts, m_values,
        kjson::textOrJson(m_values, "original_currency"),
        [this](const FinanceCompositionChange &change) { compositionChanged(change); }, !m_busy);
    m_composition->setProperty("viewKey",
                               QStringLiteral("finance-composition/") + QString::number(m_compRev));
    auto *panel =
        new DashboardPanel(labelAt(m_page->compositionCopy, "title"), QString(), m_composition);
    panel->setObjectName(QStringLiteral("finance-entry-composition"));
    layout->addWidget(panel);
}

// Takes the composition's result into the form. The fields are rebuilt when a different figure has
// been taken over or an "original_" value really changed; other updates are stored without a
// redraw. A new "original_currency" of "USD" over "JPY" rebuilds, the same "USD" again does not.
void FinanceEntryScreen::compositionChanged(const FinanceCompositionChange &change)
{
    bool rebuild = change.takenKey != m_takenKey;
    for (const auto &entry : change.updates) {
        const QString key = kjson::qstr(entry.key());
        // The comparison has to happen before the line that stores the value, or both sides would
        // be equal.
        if (key.startsWith(u"original_") && kjson::textOrJson(&entry.value()) !=
                                                kjson::textOrJson(kjson::at(m_values, entry.key())))
            rebuild = true;
        m_values[entry.key()] = entry.value();
    }
    m_takenKey = change.takenKey;
    // Kept for singleOcrStep(), which writes these values back when a read document replaces the
    // composition.
    m_heldValues = change.heldValues;
    touch();
    valuesChanged();
    if (rebuild) {
        ++m_formRev;
        scheduleSingle();
    }
}

// The file is chosen before operate() starts, so the page is not locked while the picker is open.
// operate() tests m_busy again, which covers an action begun in the meantime.
QCoro::Task<void> FinanceEntryScreen::singleOcr()
{
    if (m_busy)
        co_return;
    QPointer<FinanceEntryScreen> guard(this);
    QCoro::Task<QStringList> choosing = chooseFiles(false);
    const QStringList paths = co_await std::move(choosing);
    if (!guard || paths.isEmpty())
        co_return;
    const QString path = paths.first();
    QCoro::Task<void> running = operate([this, path] { return singleOcrStep(path); });
    co_await std::move(running);
}

// Shows the read values for checking and returns true for "apply". Edits go straight into `*ocr`,
// also when the dialog is then cancelled, so the caller must discard the object on false. `ocr`
// has to stay valid for as long as the dialog's form can report changes.
QCoro::Task<bool> FinanceEntryScreen::ocrDialog(kjson::Object *ocr)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return false;
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("finance-ocr-dialog"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(fes::label(l("ocr_create_title"), {}, true, 18));
    column->addWidget(fes::label(l("ocr_done")));
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The form scrolls within 160 less than the dialog's height limit, which leaves room for title
    // and buttons, and gets at least 200 as its limit on a low window.
    scroll->setMaximumHeight(std::max(200, int(window()->height() * kOcrDialogHeight) - 160));
    auto *form = new NativeFormFields;
    form->setObjectName(QStringLiteral("finance-ocr-form"));
    form->setForm(QStringLiteral("finance-ocr"), financeDocumentSchema(m_page->workspace), *ocr,
                  true, false);
    form->setOnChanged([ocr](const kjson::Object &next) { *ocr = next; });
    scroll->setWidget(form);
    column->addWidget(scroll, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel =
        fes::flatButton(l("cancel"), QString(), QStringLiteral("finance-ocr-cancel"));
    QPushButton *apply =
        fes::button(l("ocr_apply_form"), QString(), QStringLiteral("finance-ocr-apply"), true);
    actions->addWidget(cancel);
    actions->addWidget(apply);
    column->addLayout(actions);
    connect(cancel, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, QVariant(false)); });
    connect(apply, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, QVariant(true)); });
    KOverlayOptions options;
    options.maxWidth = kOcrDialogWidth;
    options.maxHeightFactor = kOcrDialogHeight;
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, options);
    const std::optional<QVariant> answer = co_await std::move(showing);
    co_return answer && answer->toBool();
}

// Sends the file for reading, has the result checked and lays it over the form. It runs under
// operate(), so the page stays locked while the dialog is open. A cancelled check leaves the form
// and any earlier file as they were.
QCoro::Task<void> FinanceEntryScreen::singleOcrStep(QString path)
{
    QPointer<FinanceEntryScreen> guard(this);
    QCoro::Task<kjson::Object> request =
        post(QStringLiteral("single_ocr"), {}, path, QStringLiteral("image_file"));
    const kjson::Object answer = co_await std::move(request);
    if (!guard)
        co_return;
    auto ocr = std::make_shared<kjson::Object>(kjson::object(kjson::at(answer, "data")));
    QCoro::Task<bool> checking = ocrDialog(ocr.get());
    const bool apply = co_await std::move(checking);
    if (!guard || !apply)
        co_return;
    // The order decides who wins. First the values held back by the composition return, then the
    // composition is emptied, and the read values come last, on top. Returning the held values
    // later would overwrite what was just read.
    for (const auto &entry : m_heldValues)
        m_values[entry.key()] = entry.value();
    m_heldValues = {};
    ++m_compRev;
    m_takenKey.reset();
    m_values["manual_composition_json"] = kjson::jstr(financeCompositionResetJson());
    for (const auto &entry : financeSingleOcrValues(*ocr))
        m_values[entry.key()] = entry.value();
    // Reading yields names; the lookups are resolved once those names are in m_values. The path is
    // kept because saveStep() uploads the same file with the entry, and it also makes dirty()
    // true.
    financeResolveLookups(m_page->schema, m_values);
    m_ocrFile = path;
    // The fields are rebuilt directly instead of scheduled: this runs after a wait, not inside a
    // signal of one of them. They come up disabled, as the action is still running, and operate()
    // releases them.
    ++m_formRev;
    rebuildSingle();
    rebuildComposition();
    updateBusy();
}

QCoro::Task<void> FinanceEntryScreen::refreshRate()
{
    QCoro::Task<void> running = operate([this] { return refreshRateStep(); });
    co_await std::move(running);
}

// Fetches the rate for the form's currency. Rate and date are replaced together, so a date never
// stays beside a rate it does not belong to; a part missing from the answer becomes null. The new
// revision and the rebuild bring the values into the fields.
QCoro::Task<void> FinanceEntryScreen::refreshRateStep()
{
    QPointer<FinanceEntryScreen> guard(this);
    kjson::Object body;
    body["currency"] = kjson::jstr(kjson::textOrJson(m_values, "original_currency"));
    body["force"] = "1";
    QCoro::Task<kjson::Object> request = post(QStringLiteral("exchange_rate"), std::move(body));
    const kjson::Object answer = co_await std::move(request);
    if (!guard)
        co_return;
    const kjson::Object rate = kjson::object(kjson::at(answer, "rate"));
    const kjson::Value *value = kjson::at(rate, "rate");
    const kjson::Value *date = kjson::at(rate, "rate_date");
    m_values["exchange_rate"] = value ? *value : kjson::Value(nullptr);
    m_values["exchange_rate_date"] = date ? *date : kjson::Value(nullptr);
    ++m_formRev;
    rebuildSingle();
}

QCoro::Task<void> FinanceEntryScreen::saveSingle()
{
    if (m_busy || !m_page)
        co_return;
    QPointer<FinanceEntryScreen> guard(this);
    bool valid = true;
    // Every form is asked even after one has failed, and the composition as well, instead of
    // stopping at the first. Pointers to fields that are gone count as valid.
    for (const QPointer<NativeFormFields> &form : std::as_const(m_fieldForms)) {
        if (form && !form->validate())
            valid = false;
    }
    if (m_composition && !m_composition->validate())
        valid = false;
    if (!valid)
        co_return;
    QCoro::Task<bool> asking = confirm(c("step_register"), c("rule_one"));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    // The values are not copied here: saveStep() reads m_values when it runs. If another action
    // has begun since the question was answered, operate() drops this save.
    QCoro::Task<void> running = operate([this] { return saveStep(); });
    co_await std::move(running);
}

// Creates the entry and leaves the screen with true. If the request fails, the lines after the
// wait do not run: form, composition and file stay as they are for another try, and operate()
// shows the error. Ids of typed names are resolved once more just before sending.
QCoro::Task<void> FinanceEntryScreen::saveStep()
{
    QPointer<FinanceEntryScreen> guard(this);
    financeResolveLookups(m_page->schema, m_values);
    QCoro::Task<kjson::Object> request = post(QStringLiteral("create"), financeCreateBody(m_values),
                                              m_ocrFile, QStringLiteral("quick_document_file"));
    const kjson::Object answer = co_await std::move(request);
    if (!guard)
        co_return;
    // The entry is registered, so the composition is reset and the form no longer counts as
    // touched before the message appears. The screen closes after the message, and by then
    // m_leaving speaks for the rest of dirty().
    ++m_compRev;
    m_takenKey.reset();
    m_heldValues = {};
    m_values["manual_composition_json"] = kjson::jstr(financeCompositionResetJson());
    m_touched = false;
    rebuildComposition();
    // The server's own message goes first; the general word for "registered" is used when the
    // answer has none.
    const QString message =
        kjson::at(answer, "message") ? kjson::textOrJson(answer, "message") : t("registered");
    QCoro::Task<void> showing = saved(message);
    co_await std::move(showing);
    if (!guard)
        co_return;
    closeWith(true);
}

// ---- the batch mode

void FinanceEntryScreen::scheduleBatch()
{
    if (m_batchScheduled)
        return;
    m_batchScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_batchScheduled = false;
        rebuildBatch();
    });
}

// Redraws the batch part: adding files, the queues waiting on the server, then a card per batch in
// list order. The cards hold no state of their own; edits are written into the shared batch as
// they happen, so a redraw shows them again.
void FinanceEntryScreen::rebuildBatch()
{
    if (!m_batchHost || !m_page)
        return;
    QLayout *layout = m_batchHost->layout();
    kClearLayout(layout);
    layout->setSpacing(fes::kPageGap);
    auto *addBody = new QWidget;
    auto *addColumn = new QVBoxLayout(addBody);
    addColumn->setContentsMargins(0, 0, 0, 0);
    QPushButton *add = fes::button(t("pdf_and_images"), QStringLiteral("cloud_upload"),
                                   QStringLiteral("finance-batch-add"), false);
    connect(add, &QPushButton::clicked, this,
            [this] { kDetach(addBatch(), QStringLiteral("finance add batch")); });
    lockable(add);
    addColumn->addWidget(add, 0, Qt::AlignLeft);
    if (m_batches.isEmpty()) {
        auto *icon = new QLabel;
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(KIcons::named(QStringLiteral("folder"), finance_style::kBrandBlue)
                            .pixmap(fes::kEmptyIcon, fes::kEmptyIcon));
        addColumn->addWidget(icon);
        QLabel *hint = fes::label(t("empty_hint"), QStringLiteral("finance-batch-empty"));
        hint->setAlignment(Qt::AlignCenter);
        addColumn->addWidget(hint);
    }
    layout->addWidget(new DashboardPanel(c("batch_title"), c("batch_hint"), addBody));

    for (const FinanceQueue &queue : m_page->queues) {
        // The token is copied for the handler, as the queue itself belongs to the page, which
        // opening the queue replaces.
        const QString token = queue.token;
        auto *card = new fes::Card(QStringLiteral("finance-queue"));
        card->setAccessibleName(queue.name);
        auto *row = new QHBoxLayout;
        auto *icon = new QLabel;
        icon->setPixmap(KIcons::named(QStringLiteral("inbox"), finance_style::kBrandBlue)
                            .pixmap(fes::kIconSize + 8, fes::kIconSize + 8));
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->addWidget(fes::label(queue.name, {}, true));
        texts->addWidget(fes::label(queue.count + QLatin1Char(' ') + t("docs") +
                                    QStringLiteral(" · ") + queue.receivedAt));
        row->addLayout(texts, 1);
        auto *chevron = new QLabel;
        chevron->setPixmap(KIcons::named(QStringLiteral("chevron_right"), KTheme::kSlate)
                               .pixmap(fes::kIconSize, fes::kIconSize));
        row->addWidget(chevron);
        card->column->addLayout(row);
        new fes::Tap(card, [this, token] { openQueue(token); });
        layout->addWidget(card);
    }
    for (const FinanceBatchRef &batch : std::as_const(m_batches))
        layout->addWidget(buildBatchCard(batch));
    layout->addWidget(fes::label(t("memory_note"), QStringLiteral("finance-batch-memory")));
}

// The card of one batch; its status decides the content. "pending" offers the reading, "review"
// the document chips, the form and the button to register, and "saved" shows just the name and the
// word for registered. Handlers hold the shared pointer, so the batch stays alive even if it
// leaves the list meanwhile.
QWidget *FinanceEntryScreen::buildBatchCard(const FinanceBatchRef &batch)
{
    auto *card = new fes::Card(QStringLiteral("finance-batch-card"));
    card->setProperty("batchName", batch->name);
    auto *head = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(fes::label(batch->name, QStringLiteral("finance-batch-title"), true, 16));
    const bool saved = batch->status == u"saved";
    const QString subtitle = saved ? t("registered")
                                   : QString::number(batch->items.size()) + QLatin1Char(' ') +
                                         t("docs") + QStringLiteral(" · ") +
                                         QString::number(batch->groups.size()) + QLatin1Char(' ') +
                                         t("dossiers");
    texts->addWidget(fes::label(subtitle, QStringLiteral("finance-batch-subtitle")));
    head->addLayout(texts, 1);
    if (!saved) {
        const QString token = batch->token();
        QPushButton *remove = fes::flatButton(t("remove_doc"), QStringLiteral("close"),
                                              QStringLiteral("finance-batch-cancel/") +
                                                  (token.isEmpty() ? batch->file : token));
        connect(remove, &QPushButton::clicked, this,
                [this, batch] { kDetach(cancelBatch(batch), QStringLiteral("finance remove")); });
        lockable(remove);
        head->addWidget(remove, 0, Qt::AlignTop);
    }
    card->column->addLayout(head);
    if (batch->status == u"pending") {
        QPushButton *read = fes::button(t("read_ocr"), QStringLiteral("document_scanner"),
                                        QStringLiteral("finance-batch-read"), true);
        connect(read, &QPushButton::clicked, this,
                [this, batch] { kDetach(readBatch(batch), QStringLiteral("finance read")); });
        lockable(read);
        card->column->addWidget(read, 0, Qt::AlignLeft);
    } else if (batch->status == u"review") {
        auto *chips = new QWidget;
        auto *flow = new KFlowLayout(chips, KTheme::kSpaceS, KTheme::kSpaceS);
        const int shown = batch->shownItem();
        for (int i = 0; i < batch->items.size(); ++i) {
            const kjson::Object &item = batch->items.at(i);
            // The chip shows the item's index and falls back to its id. The click stores the id,
            // not the position, so the choice stays with its document when another one is deleted.
            const QString index = kjson::at(item, "item_index")
                                      ? kjson::textOrJson(item, "item_index")
                                      : kjson::textOrJson(item, "id");
            const QString words = t("document") + QLatin1Char(' ') +
                                  kjson::textOrJson(item, "page_number") + QStringLiteral(" · ") +
                                  index;
            auto *chip = new QPushButton(words);
            chip->setObjectName(QStringLiteral("finance-item-chip"));
            chip->setCheckable(true);
            chip->setStyleSheet(
                QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;"
                               "border-radius:14px;padding:5px 12px}"
                               "QPushButton:checked{background:%4;color:%5;border-color:%5}")
                    .arg(KTheme::kSurface.name(), KTheme::kText.name(), KTheme::kCardBorder.name(),
                         KTheme::kChosenFill.name(), KTheme::kChosen.name()));
            chip->setChecked(i == shown);
            const kjson::Value *id = kjson::at(item, "id");
            const kjson::Value itemId = id ? *id : kjson::Value(nullptr);
            connect(chip, &QPushButton::clicked, this, [this, batch, itemId] {
                if (m_busy)
                    return;
                // The click has already toggled this checkable chip on its own. The scheduled
                // redraw sets the checks again from shownItem(), so one chip at most ends up
                // marked, even when the marked one was clicked.
                batch->active = itemId;
                scheduleBatch();
            });
            lockable(chip);
            flow->addWidget(chip);
        }
        card->column->addWidget(chips);
        if (shown >= 0) {
            const int group =
                batch->groupIndex(kjson::textOrJson(batch->items.at(shown), "groupKey"));
            if (group >= 0)
                card->column->addWidget(buildReview(batch, shown, group));
        }
        QPushButton *commit = fes::button(t("register"), QStringLiteral("check"),
                                          QStringLiteral("finance-batch-register"), true);
        connect(commit, &QPushButton::clicked, this,
                [this, batch] { kDetach(commitBatch(batch), QStringLiteral("finance commit")); });
        lockable(commit);
        // lockable() has just enabled the button by the busy state alone; an empty batch must also
        // keep it off.
        commit->setEnabled(!m_busy && !batch->items.isEmpty());
        commit->setProperty("needsItems", true);
        card->column->addWidget(commit, 0, Qt::AlignLeft);
        if (batch->items.isEmpty())
            m_lockables.removeAll(commit);
    }
    return card;
}

// The form for one document and its dossier beside the picture. Both indices must be valid when
// called. The handlers do not keep them: they look item and group up again by id and key, because
// the lists may have changed by the time the user edits.
QWidget *FinanceEntryScreen::buildReview(const FinanceBatchRef &batch, int itemIndex,
                                         int groupIndex)
{
    const kjson::Object &item = batch->items.at(itemIndex);
    const kjson::Object &group = batch->groups.at(groupIndex);
    const kjson::Object data = kjson::object(kjson::at(item, "data"));
    const QString itemId = kjson::textOrJson(item, "id");
    const QString groupKey = kjson::textOrJson(group, "key");
    // Identifies the state being reviewed. A new crop address or revision, as an image action can
    // bring, changes the key and with it the keys of both forms below.
    const QString reviewKey = batch->token() + QLatin1Char('/') + itemId + QLatin1Char('/') +
                              kjson::textOrJson(item, "crop_url") + QLatin1Char('/') +
                              kjson::textOrJson(item, "revision");
    auto *review = new QWidget;
    review->setObjectName(QStringLiteral("finance-review"));
    review->setProperty("reviewKey", reviewKey);
    auto *column = new QVBoxLayout(review);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);

    // A duplicate can be known for the single document or for the whole batch; either is enough.
    // When a document is both a duplicate and likely to belong to a known dossier, the duplicate's
    // words are shown.
    const bool duplicate =
        kjson::real(kjson::at(item, "duplicate_document_id")) > 0 || batch->duplicateBatchId > 0;
    const bool quality = kjson::isTrue(kjson::at(data, "needs_review"));
    const bool likely = kjson::real(kjson::at(item, "suggested_record_id")) > 0;
    if (duplicate || quality || likely) {
        auto *notice =
            new fes::Card(QStringLiteral("finance-review-notice"), finance_style::kNoticeBack);
        notice->column->addWidget(
            fes::label(duplicate ? t("possible_duplicate") : t("likely_dossier"), {}, true));
        notice->column->addWidget(
            fes::label(duplicate ? t("duplicate_doc_hint") : t("likely_dossier_hint")));
        notice->column->addWidget(fes::label(quality ? t("quality_review") : QString()));
        column->addWidget(notice);
    }

    auto *groupForm = new NativeFormFields;
    groupForm->setObjectName(QStringLiteral("finance-group-form"));
    const QList<kjson::Object> groupSchema = financeGroupSchema(m_page->workspace);
    groupForm->setForm(reviewKey + QStringLiteral("/group/") +
                           kjson::textOrJson(group, "record_id"),
                       groupSchema, group, true, groupSchema.size() == 1);
    // Writes the edit into the group. The redraw happens when another record was picked, since the
    // form's key contains it and its values may change with it. Ordinary typing does not redraw
    // and so does not lose the cursor.
    groupForm->setOnChanged([this, batch, groupKey](const kjson::Object &next) {
        const int index = batch->groupIndex(groupKey);
        if (index < 0 || m_busy)
            return;
        const QString before = kjson::textOrJson(batch->groups.at(index), "record_id");
        financeEditGroup(batch->groups[index], next,
                         kjson::objects(kjson::at(m_page->workspace, "records")));
        if (kjson::textOrJson(batch->groups.at(index), "record_id") != before)
            scheduleBatch();
    });
    lockable(groupForm);
    column->addWidget(groupForm);
    column->addWidget(fes::label(t("check_before"), {}, true));

    QList<kjson::Object> documentSchema = financeDocumentSchema(m_page->workspace);
    // The document's form gets one more field, a choice of dossier: one option per group of this
    // batch and "__new" at the end. Two groups make three options. The choice reaches
    // financeEditDocument() as "groupKey" among the other values.
    kjson::Object put;
    put["name"] = "groupKey";
    put["type"] = "select";
    put["label"] = kjson::jstr(t("put_in_dossier"));
    kjson::Array options;
    for (const kjson::Object &each : batch->groups) {
        kjson::Object option;
        option["value"] = kjson::jstr(kjson::textOrJson(each, "key"));
        option["label"] = kjson::jstr(kjson::textOrJson(each, "title"));
        options.push_back(std::move(option));
    }
    kjson::Object fresh;
    fresh["value"] = "__new";
    fresh["label"] = kjson::jstr(QStringLiteral("+ ") + t("new_dossier"));
    options.push_back(std::move(fresh));
    put["options"] = std::move(options);
    documentSchema.append(put);
    // The group key is held by the item, not by its data, so it is added to a copy; the item's own
    // data stays free of it.
    kjson::Object documentValues = data;
    documentValues["groupKey"] = kjson::jstr(kjson::textOrJson(item, "groupKey"));
    auto *documentForm = new NativeFormFields;
    documentForm->setObjectName(QStringLiteral("finance-document-form"));
    documentForm->setForm(reviewKey + QStringLiteral("/document/") +
                              kjson::textOrJson(item, "groupKey"),
                          documentSchema, documentValues, true, false);
    // Finds the document by id and writes the edit into the batch. Moving it to another dossier
    // changes which group form belongs beside it, so that is when a redraw is scheduled. If the
    // document was deleted meanwhile, the loop finds nothing and the edit is dropped.
    documentForm->setOnChanged([this, batch, itemId](const kjson::Object &next) {
        if (m_busy)
            return;
        for (int i = 0; i < batch->items.size(); ++i) {
            if (kjson::textOrJson(batch->items.at(i), "id") != itemId)
                continue;
            const QString before = kjson::textOrJson(batch->items.at(i), "groupKey");
            financeEditDocument(*batch, i, next, fes::nowMicros());
            if (kjson::textOrJson(batch->items.at(i), "groupKey") != before)
                scheduleBatch();
            return;
        }
    });
    lockable(documentForm);

    auto *images = new QWidget;
    auto *imageColumn = new QVBoxLayout(images);
    imageColumn->setContentsMargins(0, 0, 0, 0);
    imageColumn->setSpacing(KTheme::kSpaceS);
    const kjson::Value *thumb = kjson::at(item, "thumb_url");
    const kjson::Value *crop = kjson::at(item, "crop_url");
    // The thumbnail falls back to the crop when it is missing or null. A tap opens the crop in
    // either case, as the thumbnail is meant for the page alone.
    const kjson::Value thumbAddress =
        thumb && !thumb->is_null() ? *thumb : (crop ? *crop : kjson::Value(nullptr));
    const QString base = KConfig::baseUrl();
    KImage *thumbnail = fes::fileImage(financeFileUrl(base, &thumbAddress), fes::kThumbHeight,
                                       QStringLiteral("finance-review-thumb"));
    const kjson::Value cropAddress = crop ? *crop : kjson::Value(nullptr);
    new fes::Tap(thumbnail, [this, cropAddress] {
        kDetach(preview(cropAddress, false), QStringLiteral("finance preview"));
    });
    imageColumn->addWidget(thumbnail);
    auto *buttons = new QWidget;
    auto *flow = new KFlowLayout(buttons, KTheme::kSpaceS, KTheme::kSpaceS);
    // The two viewing buttons are not registered with lockable(), so pictures can be looked at
    // while an action runs. The three actions and the deletion below change the batch and are
    // locked.
    QPushButton *viewCrop = fes::flatButton(t("view_crop"), QStringLiteral("crop"),
                                            QStringLiteral("finance-review-crop"));
    connect(viewCrop, &QPushButton::clicked, this, [this, cropAddress] {
        kDetach(preview(cropAddress, false), QStringLiteral("finance preview"));
    });
    flow->addWidget(viewCrop);
    const kjson::Value originalAddress = kjson::jstr(batch->originalUrl);
    const bool pdf = batch->originalMime == u"application/pdf";
    QPushButton *viewOriginal = fes::flatButton(t("view_original"), QStringLiteral("description"),
                                                QStringLiteral("finance-review-original"));
    connect(viewOriginal, &QPushButton::clicked, this, [this, originalAddress, pdf] {
        kDetach(preview(originalAddress, pdf), QStringLiteral("finance preview"));
    });
    flow->addWidget(viewOriginal);
    // Word key, icon and server action of each button. The word key also ends the object name; the
    // action is sent unchanged by imageStep().
    const std::tuple<const char *, const char *, const char *> actions[] = {
        {"rotate", "rotate_right", "ocr_item_rotate"},
        {"rereading", "refresh", "ocr_item_reread"},
        {"use_page", "crop_free", "ocr_item_use_page"}};
    for (const auto &[textKey, icon, action] : actions) {
        QPushButton *run =
            fes::flatButton(t(textKey), QString::fromLatin1(icon),
                            QStringLiteral("finance-review-") + QLatin1String(textKey));
        const QString verb = QString::fromLatin1(action);
        connect(run, &QPushButton::clicked, this, [this, batch, itemId, verb] {
            kDetach(imageAction(batch, itemId, verb), QStringLiteral("finance image action"));
        });
        lockable(run);
        flow->addWidget(run);
    }
    imageColumn->addWidget(buttons);
    imageColumn->addWidget(fes::label(t("page") + QLatin1Char(' ') +
                                      kjson::textOrJson(item, "page_number") +
                                      QStringLiteral(" · ") + t("crop_compressed")));
    column->addWidget(new fes::SideBySide(documentForm, images, kSideBySideFrom));

    QPushButton *remove = fes::flatButton(t("del_item"), QStringLiteral("delete"),
                                          QStringLiteral("finance-review-delete"));
    connect(remove, &QPushButton::clicked, this, [this, batch, itemId] {
        kDetach(deleteItem(batch, itemId), QStringLiteral("finance delete item"));
    });
    lockable(remove);
    column->addWidget(remove, 0, Qt::AlignLeft);
    return review;
}

// Adds one "pending" batch per chosen file. Nothing is uploaded yet: that happens per batch in
// readBatch(), so files can be removed again first. The redraw can be direct, as this runs after a
// wait.
QCoro::Task<void> FinanceEntryScreen::addBatch()
{
    if (m_busy)
        co_return;
    QPointer<FinanceEntryScreen> guard(this);
    QCoro::Task<QStringList> choosing = chooseFiles(true);
    const QStringList paths = co_await std::move(choosing);
    if (!guard || paths.isEmpty())
        co_return;
    for (const QString &path : paths) {
        auto batch = std::make_shared<FinanceReviewBatch>();
        batch->file = path;
        batch->name = financeFileName(path);
        batch->status = QStringLiteral("pending");
        m_batches.append(std::move(batch));
    }
    rebuildBatch();
}

QCoro::Task<void> FinanceEntryScreen::readBatch(FinanceBatchRef batch)
{
    QCoro::Task<void> running = operate([this, batch] { return readStep(batch); });
    co_await std::move(running);
}

// Uploads the file and turns the pending batch into one for review. On failure the batch keeps its
// status and its file, so the reading can be started again.
QCoro::Task<void> FinanceEntryScreen::readStep(FinanceBatchRef batch)
{
    QPointer<FinanceEntryScreen> guard(this);
    QCoro::Task<kjson::Object> request = post(QStringLiteral("ocr_prepare"), {}, batch->file);
    const kjson::Object answer = co_await std::move(request);
    if (!guard)
        co_return;
    FinanceReviewBatch read = financeReviewBatch(kjson::object(kjson::at(answer, "batch")));
    // The answer knows nothing of the local path, so it is carried over before the old content
    // goes. The object is then overwritten in place: the list and the handlers share the pointer
    // and see the new content without being told.
    read.file = batch->file;
    *batch = std::move(read);
    rebuildBatch();
}

// Takes a batch off the page after a question. The server is not told; a batch with a token is
// remembered in m_dismissed instead, so applyPage() does not list it again after a reload of this
// screen.
QCoro::Task<void> FinanceEntryScreen::cancelBatch(FinanceBatchRef batch)
{
    if (m_busy || batch->status == u"saved")
        co_return;
    QPointer<FinanceEntryScreen> guard(this);
    // Registered batches do not count as others: with one open and two saved batches the question
    // is the one for the last document. Otherwise it names the batch, so the user sees which one
    // is meant.
    const bool others =
        std::any_of(m_batches.cbegin(), m_batches.cend(), [&batch](const FinanceBatchRef &other) {
            return other != batch && other->status != u"saved";
        });
    const QString message =
        others ? batch->name + QStringLiteral(" — ") + t("remove_doc_q") : t("remove_last_q");
    QCoro::Task<bool> asking = confirm(t("remove_doc"), message);
    const bool yes = co_await std::move(asking);
    // The state is tested again because the question may have stood for a while; a batch being
    // processed or already registered must not be taken away.
    if (!guard || !yes || m_busy || batch->status == u"saved")
        co_return;
    if (const QString token = batch->token(); !token.isEmpty())
        m_dismissed.insert(token);
    m_batches.removeAll(batch);
    rebuildBatch();
}

// Removes one document from the local batch. commitStep() builds its payload from the batch as it
// then is. Removing the last document leaves the card with its button to register disabled.
QCoro::Task<void> FinanceEntryScreen::deleteItem(FinanceBatchRef batch, QString itemId)
{
    if (m_busy)
        co_return;
    QPointer<FinanceEntryScreen> guard(this);
    QCoro::Task<bool> asking = confirm(t("del_item"), t("del_item_q"));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    batch->items.removeIf(
        [&itemId](const kjson::Object &item) { return kjson::textOrJson(item, "id") == itemId; });
    rebuildBatch();
}

QCoro::Task<void> FinanceEntryScreen::commitBatch(FinanceBatchRef batch)
{
    if (m_busy || batch->items.isEmpty())
        co_return;
    QPointer<FinanceEntryScreen> guard(this);
    QCoro::Task<bool> asking = confirm(t("register"), c("batch_hint"));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    QCoro::Task<void> running = operate([this, batch] { return commitStep(batch); });
    co_await std::move(running);
}

// Registers a reviewed batch with its token, its revision and the groups as JSON text. The
// answer's content is not used; coming back without an exception is the success. Unlike saveStep()
// the screen stays open, since other batches may still be waiting.
QCoro::Task<void> FinanceEntryScreen::commitStep(FinanceBatchRef batch)
{
    QPointer<FinanceEntryScreen> guard(this);
    kjson::Object body;
    body["batch_token"] = kjson::jstr(batch->token());
    body["revision"] = kjson::jstr(batch->revision);
    body["groups_json"] = kjson::jstr(financeBatchPayloadJson(*batch));
    QCoro::Task<kjson::Object> request = post(QStringLiteral("ocr_commit"), std::move(body));
    co_await std::move(request);
    if (!guard)
        co_return;
    // The status changes before the message is shown, so the card behind it already lacks its
    // buttons and cancelBatch() refuses the batch.
    batch->status = QStringLiteral("saved");
    rebuildBatch();
    QCoro::Task<void> showing = saved(t("registered"));
    co_await std::move(showing);
}

QCoro::Task<void> FinanceEntryScreen::imageAction(FinanceBatchRef batch, QString itemId,
                                                  QString action)
{
    QCoro::Task<void> running =
        operate([this, batch, itemId, action] { return imageStep(batch, itemId, action); });
    co_await std::move(running);
}

// Has the server rework one document's picture and applies the answer to that document. Token and
// revision go along, so the request names the state it refers to.
QCoro::Task<void> FinanceEntryScreen::imageStep(FinanceBatchRef batch, QString itemId,
                                                QString action)
{
    QPointer<FinanceEntryScreen> guard(this);
    kjson::Object body;
    for (const kjson::Object &item : batch->items) {
        if (kjson::textOrJson(item, "id") == itemId) {
            const kjson::Value *id = kjson::at(item, "id");
            // Items are compared by the text of their id, but the id is sent as it came, so a
            // number stays a number in the body.
            body["item_id"] = id ? *id : kjson::Value(nullptr);
            break;
        }
    }
    body["batch_token"] = kjson::jstr(batch->token());
    body["revision"] = kjson::jstr(batch->revision);
    QCoro::Task<kjson::Object> request = post(std::move(action), std::move(body));
    const kjson::Object answer = co_await std::move(request);
    if (!guard)
        co_return;
    // The position is looked up again after the wait, as an index from before might point at
    // another document. If the document is gone, the answer is not applied.
    for (int i = 0; i < batch->items.size(); ++i) {
        if (kjson::textOrJson(batch->items.at(i), "id") == itemId) {
            financeApplyImageAction(*batch, i, answer);
            break;
        }
    }
    rebuildBatch();
}

// Opens a picture or a PDF in a dialog and ends when it is closed. It does not go through
// operate(): the page is not locked, and a failed download is reported inside the dialog instead
// of above the page. An address that gives no file address opens nothing.
QCoro::Task<void> FinanceEntryScreen::preview(kjson::Value address, bool pdf)
{
    const QString url = financeFileUrl(KConfig::baseUrl(), &address);
    KOverlayHost *host = KOverlayHost::of(this);
    if (url.isEmpty() || !host)
        co_return;
    QPointer<FinanceEntryScreen> guard(this);
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("finance-preview"));
    dialog->setProperty("url", url);
    // The dialog asks for the window's share less 48, but at least 200 high; its width leaves 36
    // of the window free unless kPreviewWidth is smaller.
    const int height = int(window()->height() * kPreviewHeight) - 48;
    dialog->setMinimumSize(std::min(kPreviewWidth, window()->width() - 36), std::max(200, height));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(8, 8, 8, 8);
    auto *close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("finance-preview-close"));
    close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kText));
    close->setAccessibleName(S::t(QStringLiteral("common_close")));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    column->addWidget(close, 0, Qt::AlignRight);
    auto *body = new QVBoxLayout;
    column->addLayout(body, 1);
    QPointer<QWidget> loading;
    if (pdf) {
        loading = new KLoading(dialog);
        body->addWidget(loading, 1, Qt::AlignCenter);
    } else {
        KImage *image = fes::fileImage(url, std::nullopt, QStringLiteral("finance-preview-image"));
        body->addWidget(new KZoomImageView(image, dialog), 1);
    }
    KOverlayOptions options;
    options.maxWidth = kPreviewWidth;
    options.maxHeightFactor = kPreviewHeight;
    // The dialog is opened before the download starts, so the waiting sign is seen meanwhile. A
    // QCoro task runs from the call on; waiting for its end comes last, after the content has been
    // filled in.
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, options);
    if (pdf && DadiApi::hasInstance()) {
        // The user may close the dialog while the file is still coming. The pointer turns null
        // when the dialog is destroyed, and the bytes are then dropped without touching the
        // layout.
        QPointer<QWidget> open(dialog);
        QCoro::Task<QByteArray> downloading = DadiApi::instance().getDocument(url);
        KOutcome<QByteArray> bytes = co_await kAttempt(std::move(downloading));
        if (guard && open) {
            if (loading) {
                body->removeWidget(loading);
                loading->deleteLater();
            }
            if (bytes) {
                body->addWidget(
                    KPdfPreviewPage::embedded(bytes.take(), financeFileName(url), dialog), 1);
            } else {
                // A file over the size limit gets its own words, because trying again would not
                // help; other failures share the general message.
                const KApiError *api = bytes.failureAs<KApiError>();
                const bool tooBig = api && api->code() == QLatin1String(KApi::kTooLarge);
                QLabel *failed = fes::label(S::t(tooBig ? QStringLiteral("common_too_big")
                                                        : QStringLiteral("common_error")),
                                            QStringLiteral("finance-preview-error"));
                failed->setAlignment(Qt::AlignCenter);
                body->addWidget(failed, 1);
            }
        }
    }
    co_await std::move(showing);
}

} // namespace area::finance
