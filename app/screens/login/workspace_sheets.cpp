/*
 * Builds the two sheets in which a user picks a workspace, and defines the single form in which
 * the pick leaves them. Both end by closing their overlay with a string made by `resultFor`, the
 * workspace as JSON text, which `resultOf` turns back into a workspace. In the code sheet `find`
 * drives the rest: it goes busy, awaits the server without blocking the UI thread, then either
 * closes the overlay or shows an error and takes input again. The choice sheet is given its
 * workspaces, so a click there closes it at once.
 */
#include "screens/login/workspace_sheets.h"

#include "core/api.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "screens/login/login_rules.h"
#include "screens/login/login_widgets.h"
#include "screens/login/model/endpoints.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcWorkspaceSheet, "brisel.login.workspace")

/// A plain label with the sheet's fixed font of `role`.
QLabel *plain(const QString &text, KTheme::Type role, QWidget *parent)
{
    QLabel *label = kPlainLabel(text, parent);
    label->setFont(KTheme::font(role));
    return label;
}

// The layout is installed on `sheet`, which then owns it; the caller only adds rows from top to
// bottom.
QVBoxLayout *sheetLayout(QWidget *sheet)
{
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(20, KTheme::kSpaceS, 20, 20);
    layout->setSpacing(KTheme::kSpaceM);
    return layout;
}

/// One candidate of the choice sheet: an office-building icon, the name, the key under it.
class KWorkspaceChoice final : public QAbstractButton {
public:
    // The name is stored as the button's text, where `paintEvent` reads it back; the key needs a
    // field of its own because a button has only one text.
    KWorkspaceChoice(const KWorkspace &workspace, QWidget *parent)
        : QAbstractButton(parent), m_key(workspace.key())
    {
        setObjectName(QStringLiteral("ws_choice"));
        setText(workspace.name());
        setAccessibleName(workspace.name());
        setProperty("key", workspace.key());
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int lines = QFontMetrics(KTheme::font(KTheme::Type::BodyStrong)).height() +
                          QFontMetrics(KTheme::font(KTheme::Type::Caption)).height();
        // Two text lines plus the padding above and below, the same `kSpaceM` by which
        // `paintEvent` insets its content. Change both together or the key line is cut off.
        return {320, lines + 2 * KTheme::kSpaceM};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(hasFocus() ? KTheme::kPrimary : KTheme::kLine, KTheme::kLineWidth));
        p.setBrush(isDown() ? KTheme::kChip : KTheme::kSurface);
        // The half-pixel inset puts the outline on pixel centres and keeps it from being clipped
        // at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), KTheme::kRadiusControl,
                          KTheme::kRadiusControl);
        const int icon = 22;
        const QRect area =
            rect().adjusted(KTheme::kSpaceM, KTheme::kSpaceM, -KTheme::kSpaceM, -KTheme::kSpaceM);
        p.drawPixmap(
            area.left(), area.center().y() - icon / 2,
            KIcons::pixmap(QStringLiteral("apartment"), icon, KTheme::kMuted, devicePixelRatioF()));
        const QRect texts = area.adjusted(icon + KTheme::kSpaceM, 0, 0, 0);
        const QFont nameFont = KTheme::font(KTheme::Type::BodyStrong);
        const QFontMetrics nameMetrics(nameFont);
        p.setFont(nameFont);
        p.setPen(KTheme::kText);
        // This form of drawText takes the baseline, not the top, hence the added ascent. The key
        // line below starts one name height lower: with a top of 12, a name height of 20 and a key
        // ascent of 11 its baseline is 43.
        p.drawText(texts.left(), texts.top() + nameMetrics.ascent(),
                   nameMetrics.elidedText(text(), Qt::ElideRight, texts.width()));
        const QFont keyFont = KTheme::font(KTheme::Type::Caption);
        const QFontMetrics keyMetrics(keyFont);
        p.setFont(keyFont);
        p.setPen(KTheme::kMuted);
        p.drawText(texts.left(), texts.top() + nameMetrics.height() + keyMetrics.ascent(),
                   keyMetrics.elidedText(m_key, Qt::ElideRight, texts.width()));
    }

private:
    QString m_key;
};

} // namespace

// --- KWorkspaceSheet -------------------------------------------------------------------------

KWorkspaceSheet::KWorkspaceSheet(QWidget *parent)
    : QWidget(parent), m_code(new QLineEdit(this)),
      m_error(plain(QString(), KTheme::Type::Label, this)),
      m_continue(new QPushButton(S::t(QStringLiteral("ws_continue")), this)),
      m_spinner(new KLoading(18, KTheme::kOnPrimary, m_continue))
{
    // `m_spinner` is built as a child of `m_continue`, so the header must keep `m_continue`
    // declared first: members are initialised in the order of their declaration.
    setObjectName(QStringLiteral("ws_sheet"));
    auto *layout = sheetLayout(this);
    layout->addWidget(plain(S::t(QStringLiteral("ws_title")), KTheme::Type::Title, this));
    auto *help = plain(S::t(QStringLiteral("ws_help")), KTheme::Type::Body, this);
    layout->addWidget(help);

    m_code->setObjectName(QStringLiteral("ws_code"));
    m_code->setPlaceholderText(S::t(QStringLiteral("ws_field")));
    m_code->setAccessibleName(S::t(QStringLiteral("ws_field")));
    m_code->addAction(KIcons::named(QStringLiteral("apartment"), KTheme::kMuted),
                      QLineEdit::LeadingPosition);
    // The keyboard should neither capitalise nor complete a code, and the sensitive-data hint asks
    // it not to remember one. `find` normalises whatever was typed.
    m_code->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText |
                                Qt::ImhSensitiveData);
    // Enter stays available during a lookup because `setBusy` leaves the field enabled; the busy
    // test in `find` is what stops a second request.
    connect(m_code, &QLineEdit::returnPressed, this, [this] { find(); });
    layout->addWidget(m_code);

    m_error->setObjectName(QStringLiteral("ws_error"));
    QPalette palette = m_error->palette();
    palette.setColor(QPalette::WindowText, KTheme::kError);
    m_error->setPalette(palette);
    m_error->hide();
    layout->addWidget(m_error);

    m_continue->setObjectName(QStringLiteral("ws_continue"));
    m_continue->setProperty("kind", QStringLiteral("primary"));
    m_continue->setMinimumHeight(KTheme::kButtonMinHeight);
    // A push button shows only its own text and icon, so a layout on the button centres the
    // spinner over it while `setBusy` blanks the text.
    auto *spinnerLayout = new QStackedLayout(m_continue);
    spinnerLayout->setStackingMode(QStackedLayout::StackAll);
    spinnerLayout->addWidget(m_spinner);
    spinnerLayout->setAlignment(m_spinner, Qt::AlignCenter);
    // Hidden only after it was added: the first widget of a stacked layout becomes its current
    // one, and the layout shows it.
    m_spinner->hide();
    connect(m_continue, &QPushButton::clicked, this, [this] { find(); });
    layout->addWidget(m_continue);

    // In the core workspace the button is not created and `m_velmar` stays null, so other methods
    // must test it before use.
    if (!KWorkspaceStore::instance().current().isCore()) {
        m_velmar = new QPushButton(S::t(QStringLiteral("ws_use_velmar")), this);
        m_velmar->setObjectName(QStringLiteral("ws_use_velmar"));
        m_velmar->setFlat(true);
        // The core workspace is known locally, so this closes the sheet without a lookup.
        connect(m_velmar, &QPushButton::clicked, this,
                [this] { KOverlayHost::close(this, resultFor(KWorkspace::core())); });
        layout->addWidget(m_velmar);
    }
    setFocusProxy(m_code);
    // Queued, so that the focus request runs from the event loop after the constructor has
    // returned and the caller could place the sheet. If the field is destroyed before that, Qt
    // drops the call.
    QMetaObject::invokeMethod(m_code, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
}

// Both sheets use this form, so one `resultOf` reads either result. A change to it has to be made
// in both functions.
QVariant KWorkspaceSheet::resultFor(const KWorkspace &workspace)
{
    return QString::fromUtf8(kjson::serialize(workspace.toJson()));
}

std::optional<KWorkspace> KWorkspaceSheet::resultOf(const std::optional<QVariant> &result)
{
    // An absent result or one that is not a string gives no workspace, and so does text that fails
    // to parse below. Callers need only one test for all these cases.
    if (!result || result->typeId() != QMetaType::QString)
        return std::nullopt;
    const std::optional<kjson::Value> json = kjson::parse(result->toString().toUtf8());
    if (!json)
        return std::nullopt;
    return KWorkspace::fromJson(*json);
}

// Brackets the lookup in `find`: every path that leaves the sheet open must call it with false, or
// the buttons stay disabled and later lookups return at once.
void KWorkspaceSheet::setBusy(bool busy)
{
    m_busy = busy;
    m_continue->setEnabled(!busy);
    m_continue->setText(busy ? QString() : S::t(QStringLiteral("ws_continue")));
    m_spinner->setVisible(busy);
    if (m_velmar)
        m_velmar->setEnabled(!busy);
}

void KWorkspaceSheet::setError(const QString &text)
{
    m_error->setText(text);
    // An empty text hides the label, so the layout keeps no gap for it.
    m_error->setVisible(!text.isEmpty());
}

QCoro::Task<void> KWorkspaceSheet::find()
{
    // The sheet may be destroyed while the coroutine is suspended. After the co_await no member
    // may be touched until this pointer has been tested, in the handlers too.
    QPointer guard(this);
    const QString code = klogin::normaliseCode(m_code->text());
    // A code that is empty after normalising, and a repeated Enter during a lookup, are ignored
    // without a message.
    if (code.isEmpty() || m_busy)
        co_return;
    // Set before the co_await, since the event loop runs during the wait and could deliver another
    // Enter.
    setBusy(true);
    setError(QString());
    try {
        kjson::Object request;
        request["code"] = kjson::jstr(code);
        const kjson::Value body = request;
        const QString url = area::login::endpoints::kTenantLookup.url();
        const kjson::Object noQuery;
        const kjson::Object answer = co_await KApi::instance().post(url, body, noQuery, false);
        if (!guard)
            co_return;
        // Stays empty when the answer has no "workspace" object, so a successful reply without a
        // match ends in the not-found branch.
        std::optional<KWorkspace> workspace;
        if (const kjson::Object *described = kjson::obj(kjson::at(answer, "workspace")))
            workspace = KWorkspace::fromLookup(*described);
        if (!workspace) {
            // The log line records the miss but not the code that was typed.
            qCInfo(lcWorkspaceSheet).noquote() << "[login] código de empresa não encontrado";
            setError(S::t(QStringLiteral("ws_not_found")));
            setBusy(false);
        } else {
            // The busy state is left on, so the buttons take no second click while the overlay
            // closes.
            KOverlayHost::close(this, resultFor(*workspace));
        }
    } catch (const KApiError &error) {
        if (!guard)
            co_return;
        // Status 0 gets the offline text, 429 the rate-limit text and any other, such as 404, the
        // not-found text.
        if (error.status() == 0)
            setError(S::t(QStringLiteral("login_offline")));
        else if (error.status() == 429)
            setError(S::t(QStringLiteral("ws_rate_limited")));
        else
            setError(S::t(QStringLiteral("ws_not_found")));
        setBusy(false);
    } catch (...) {
        // Only the reset needs the sheet. The report uses no member, so it is made even when the
        // sheet is gone.
        if (guard)
            setBusy(false);
        KErrorHook::report(QStringLiteral("login.workspace_lookup"), std::current_exception());
    }
}

// --- KChooseWorkspaceSheet -------------------------------------------------------------------

KChooseWorkspaceSheet::KChooseWorkspaceSheet(const QList<KWorkspace> &workspaces, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ws_choose_sheet"));
    auto *layout = sheetLayout(this);
    layout->addWidget(plain(S::t(QStringLiteral("ws_choose_title")), KTheme::Type::Title, this));
    layout->addWidget(plain(S::t(QStringLiteral("ws_choose_help")), KTheme::Type::Body, this));
    for (const KWorkspace &workspace : workspaces) {
        auto *entry = new KWorkspaceChoice(workspace, this);
        // Captured by value below, because the list the workspaces come from need not outlive the
        // constructor.
        const QVariant result = KWorkspaceSheet::resultFor(workspace);
        connect(entry, &QAbstractButton::clicked, this,
                [this, result] { KOverlayHost::close(this, result); });
        layout->addWidget(entry);
    }
}
