#include "viewers/file_viewer_screen.h"

#include "core/session.h"
#include "core/lang.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QColor kViewerBackground(0x0F, 0x17, 0x2A);
const QColor kViewerText(0xF8, 0xFA, 0xFC);
const QColor kViewerMuted(0x94, 0xA3, 0xB8);

QString viewerLang(const std::optional<QString> &lang)
{
    QString code = lang.value_or(QString()).trimmed();
    if (code.isEmpty() && KSession::hasInstance())
        code = KSession::instance().lang();
    if (KLang::isKnown(code))
        return code;
    return KLang::fromIso(code).value_or(QStringLiteral("en"));
}

QToolButton *barButton(const QString &icon, const QString &tip, const QString &key)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setIcon(KIcons::named(icon, kViewerText));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Decodes picture bytes off the UI thread.
QCoro::Task<QImage> decodeOffThread(QByteArray bytes)
{
    QFuture<QImage> future =
        QtConcurrent::run([bytes] { return KCachedImage::decode(bytes, 0); });
    QImage image = co_await future;
    co_return image;
}

// The item's plan; the empty plan when it has none or it fails.
QCoro::Task<KViewerPlan> planOf(KViewerItem item)
{
    KViewerPlan plan;
    try {
        plan = co_await item.plan();
    } catch (...) {
        plan = KViewerPlan();
    }
    co_return plan;
}

// A picture the server prepared for the item: its preview image, its first page image or a
// PNG of the conversion service; null when there is none.
QCoro::Task<QImage> serverPicture(KViewerPlan plan, std::function<bool()> current)
{
    QImage image;
    if (!plan.imageUrl.isEmpty() || (plan.pages > 0 && plan.pageUrl)) {
        const QString url = !plan.imageUrl.isEmpty() ? plan.imageUrl : plan.pageUrl(1);
        const KCachedImage provider(url, plan.headers);
        image = co_await provider.load();
        co_return image;
    }
    if (!plan.hub)
        co_return image;
    const std::optional<KHubPreview> preview = co_await plan.hub(current);
    if (!preview || preview->format != KHubFormat::png || !preview->load || !current())
        co_return image;
    const QByteArray bytes = co_await preview->load();
    image = co_await decodeOffThread(bytes);
    co_return image;
}

} // namespace

/// The picture of the shown item, fitted into the page with its proportions kept.
class KFileViewerPicture final : public QWidget {
public:
    explicit KFileViewerPicture(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("viewer-picture"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    void setImage(QImage image)
    {
        m_image = std::move(image);
        update();
    }
    void setIconName(const QString &icon)
    {
        m_icon = icon;
        update();
    }
    [[nodiscard]] const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect area = rect().adjusted(12, 12, -12, -12);
        if (!m_image.isNull() && area.isValid()) {
            const QSize fitted = m_image.size().scaled(area.size(), Qt::KeepAspectRatio);
            const QRect target(area.center() - QPoint(fitted.width() / 2, fitted.height() / 2),
                               fitted);
            p.drawImage(target, m_image);
            return;
        }
        if (!m_icon.isEmpty()) {
            const int side = 72;
            KKitStyle::paintIcon(p, QRectF(width() / 2.0 - side / 2.0, height() / 2.0 - side,
                                           side, side),
                                 KIcons::named(m_icon), kViewerMuted);
        }
    }

private:
    QImage m_image;
    QString m_icon;
};

KFileViewerScreen::KFileViewerScreen(QList<KViewerItem> items, int initialIndex,
                                     std::optional<QString> lang, QString label, QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_lang(viewerLang(lang)),
      m_label(label.trimmed())
{
    setObjectName(QStringLiteral("KFileViewerScreen"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget;
    bar->setFixedHeight(KTheme::kAppBarHeight);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(KTheme::kSpaceS, 0, KTheme::kSpaceS, 0);
    barRow->setSpacing(KTheme::kSpaceS);
    QToolButton *close = barButton(QStringLiteral("close"), t("viewer_close"),
                                   QStringLiteral("viewer-close"));
    connect(close, &QToolButton::clicked, this, &KFileViewerScreen::closePage);
    m_title = new KKitLabel(QString(), 17, QFont::Bold, kViewerText);
    m_title->setObjectName(QStringLiteral("viewer-title"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *prev = barButton(QStringLiteral("chevron_left"), t("viewer_prev"),
                           QStringLiteral("viewer-prev"));
    auto *next = barButton(QStringLiteral("chevron_right"), t("viewer_next"),
                           QStringLiteral("viewer-next"));
    connect(prev, &QToolButton::clicked, this, &KFileViewerScreen::previous);
    connect(next, &QToolButton::clicked, this, &KFileViewerScreen::next);
    m_prev = prev;
    m_next = next;
    barRow->addWidget(close);
    barRow->addWidget(m_title, 1);
    barRow->addWidget(prev);
    barRow->addWidget(next);
    column->addWidget(bar);

    m_picture = new KFileViewerPicture;
    m_loading = new KLoading;
    m_loading->setObjectName(QStringLiteral("viewer-loading"));
    column->addWidget(m_picture, 1);
    column->addWidget(m_loading);

    auto *info = new QWidget;
    auto *infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceS, KTheme::kSpaceL,
                                   KTheme::kSpaceL);
    infoColumn->setSpacing(KTheme::kSpaceXs);
    m_note = new KKitLabel(QString(), 14, QFont::Medium, kViewerMuted);
    m_note->setObjectName(QStringLiteral("viewer-note"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_nameLabel = new KKitLabel(QString(), 15, QFont::DemiBold, kViewerText);
    m_nameLabel->setObjectName(QStringLiteral("viewer-name"));
    m_nameLabel->setWordWrap(true);
    m_meta = new KKitLabel(QString(), 13, QFont::Normal, kViewerMuted);
    m_meta->setObjectName(QStringLiteral("viewer-meta"));
    for (QLabel *label : {static_cast<QLabel *>(m_note), static_cast<QLabel *>(m_nameLabel),
                          static_cast<QLabel *>(m_meta)}) {
        label->setTextFormat(Qt::PlainText);
        infoColumn->addWidget(label);
    }
    column->addWidget(info);

    m_index = m_items.isEmpty() ? 0 : qBound(0, initialIndex, int(m_items.size()) - 1);
    showIndex(m_index);
}

KFileViewerScreen::~KFileViewerScreen() = default;

QString KFileViewerScreen::t(const char *key) const
{
    return S::tIn(m_lang, QString::fromLatin1(key));
}

QString KFileViewerScreen::titleText() const
{
    return m_title->text();
}

QImage KFileViewerScreen::picture() const
{
    return m_picture->image();
}

void KFileViewerScreen::showIndex(int index)
{
    if (m_items.isEmpty() || index < 0 || index >= m_items.size())
        return;
    if (index != m_index && m_index >= 0 && m_index < m_items.size())
        m_items.at(m_index).dropBytes();
    QObject::disconnect(m_renamed);
    const KViewerItem &item = m_items.at(index);
    m_index = index;
    m_name = item.name();
    m_size = item.size();
    m_created = item.createdLabel();
    m_renamed = item.onRenamed(this, [this](const QString &name) {
        m_name = name;
        refreshTexts();
    });
    m_kind = item.kindByName();
    m_settled = false;
    m_failed = false;
    m_picture->setImage({});
    m_picture->setIconName({});
    m_picture->hide();
    m_loading->show();
    m_note->clear();
    m_note->hide();
    refreshTexts();
    loadShown(++m_seq);
}

void KFileViewerScreen::refreshTexts()
{
    QString title = m_label.isEmpty() ? m_name : m_label;
    if (!m_label.isEmpty() && m_items.size() > 3)
        title += QStringLiteral(" · %1 / %2").arg(m_index + 1).arg(m_items.size());
    m_title->setText(title);
    m_nameLabel->setText(m_name);
    QStringList meta;
    if (m_size > 0)
        meta << kview::_sizeLabel(m_size);
    if (!m_created.isEmpty())
        meta << m_created;
    m_meta->setText(meta.join(QStringLiteral(" · ")));
    m_meta->setVisible(!meta.isEmpty());
    m_prev->setEnabled(m_index > 0);
    m_next->setEnabled(m_index + 1 < m_items.size());
    m_prev->setVisible(m_items.size() > 1);
    m_next->setVisible(m_items.size() > 1);
}

void KFileViewerScreen::applyPlan(const KViewerPlan &plan)
{
    m_name = m_items.at(m_index).name();
    if (plan.size > 0)
        m_size = plan.size;
    if (!plan.createdLabel.isEmpty())
        m_created = plan.createdLabel;
    m_kind = plan.kind.value_or(viewerKindOf(m_name));
    refreshTexts();
}

void KFileViewerScreen::settle(bool failed, const QString &note)
{
    m_settled = true;
    m_failed = failed;
    m_loading->hide();
    m_picture->show();
    if (m_picture->image().isNull())
        m_picture->setIconName(viewerIconOf(m_kind));
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    emit itemSettled(m_index);
}

QCoro::Task<void> KFileViewerScreen::loadShown(int seq)
{
    QPointer<KFileViewerScreen> guard(this);
    const KViewerItem item = m_items.at(m_index);
    const KViewerPlan plan = co_await planOf(item);
    if (!guard || seq != m_seq)
        co_return;
    applyPlan(plan);

    QImage image;
    bool failed = false;
    try {
        const std::function<bool()> current = [guard, seq] { return guard && guard->m_seq == seq; };
        image = co_await serverPicture(plan, current);
        if (!guard || seq != m_seq)
            co_return;
        if (image.isNull()) {
            const QByteArray bytes = co_await item.bytes();
            if (!guard || seq != m_seq)
                co_return;
            if (m_kind == KFileKind::image)
                image = co_await decodeOffThread(bytes);
            else if (m_size <= 0)
                m_size = bytes.size();
        }
    } catch (...) {
        failed = true;
    }
    if (!guard || seq != m_seq)
        co_return;
    if (!failed && m_kind == KFileKind::image && image.isNull())
        failed = true;
    m_picture->setImage(image);
    refreshTexts();
    if (failed)
        settle(true, t("viewer_failed"));
    else
        settle(false, image.isNull() ? t("viewer_no_preview") : QString());
}

void KFileViewerScreen::closePage()
{
    // A page that holds the viewer as its whole body closes with it.
    KNavigator *navigator = KNavigator::of(this);
    QWidget *top = navigator ? navigator->top() : nullptr;
    if (top && (top == this || top->isAncestorOf(this)))
        navigator->pop();
    else
        close();
}

void KFileViewerScreen::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        closePage();
        return;
    case Qt::Key_Left:
        previous();
        return;
    case Qt::Key_Right:
        next();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void KFileViewerScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), kViewerBackground);
}

QCoro::Task<void> kOpenViewer(QList<KViewerItem> items, int index, std::optional<QString> lang,
                              QString label)
{
    if (items.isEmpty())
        co_return;
    auto *viewer = new KFileViewerScreen(std::move(items), index, std::move(lang),
                                         std::move(label));
    const QVariant result = co_await KNav::instance().push(viewer);
    Q_UNUSED(result);
}

namespace {

QCoro::Task<void> pushDetached(QPointer<KFileViewerScreen> viewer)
{
    if (!viewer)
        co_return;
    const QVariant result = co_await KNav::instance().push(viewer.data());
    Q_UNUSED(result);
}

} // namespace

void kPushViewer(KFileViewerScreen *viewer)
{
    pushDetached(QPointer<KFileViewerScreen>(viewer));
}
