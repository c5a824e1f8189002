#include "kits/whats_new/notes_dialog.h"

#include "kits/whats_new/body_text.h"
#include "kits/whats_new/note_image.h"
#include "kits/whats_new/pager.h"
#include "kits/whats_new/picture_viewer.h"
#include "kits/whats_new/type_chip.h"
#include "kits/whats_new/whats_new.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kMarkPillWidth = 18;
constexpr int kMark = 7;
constexpr int kMarkGap = 6;
constexpr int kMarksMs = 200;
constexpr int kPagePadding = 20;
constexpr int kPictureRadius = 14;
constexpr int kTextBlockMax = 132;
constexpr double kNotesLineHeight = 1.45;

/// The page marks: a pill for the current page, dots for the others, sliding between them.
class PageMarks final : public QWidget {
public:
    explicit PageMarks(int count, QWidget *parent) : QWidget(parent), m_count(count)
    {
        setObjectName(QStringLiteral("velmar_whats_new_marks"));
        m_animation = new QVariantAnimation(this);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_position = v.toDouble();
            update();
        });
        setFixedSize(sizeHint());
    }
    void setCurrent(int index)
    {
        m_animation->stop();
        const int ms = KMotion::ms(kMarksMs);
        if (ms <= 0) {
            m_position = index;
            update();
            return;
        }
        m_animation->setStartValue(m_position);
        m_animation->setEndValue(double(index));
        m_animation->setDuration(ms);
        m_animation->start();
    }
    QSize sizeHint() const override
    {
        return {kMarkPillWidth + (m_count - 1) * (kMark + kMarkGap), kMark};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        double x = 0;
        for (int i = 0; i < m_count; ++i) {
            // How much of the pill this mark carries (1 on the current page).
            const double share = std::max(0.0, 1.0 - std::abs(m_position - i));
            const double w = kMark + (kMarkPillWidth - kMark) * share;
            const QColor c = share > 0.5 ? KTheme::kPrimary : KTheme::kLine.darker(115);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(x, 0, w, kMark), kMark / 2.0, kMark / 2.0);
            x += w + kMarkGap;
        }
    }

private:
    int m_count;
    double m_position = 0;
    QVariantAnimation *m_animation;
};

} // namespace

WhatsNewDialogMetrics WhatsNewDialogMetrics::forWindow(QSize window)
{
    WhatsNewDialogMetrics m;
    const int w = window.width();
    const int h = window.height();
    m.wide = w > 1.3 * h && h < 560;
    if (m.wide) {
        m.pageHeight = std::clamp(h - 174, 120, 360);
        m.maxWidth = 820;
        m.verticalMargin = 12;
    } else {
        m.pageHeight = std::clamp(int(std::lround(0.56 * h)), 260, 520);
        m.maxWidth = 520;
        m.verticalMargin = 24;
    }
    return m;
}

int WhatsNewDialogMetrics::widthIn(QSize window) const
{
    return std::max(0, std::min(maxWidth, window.width() - 2 * kSideMargin));
}

WhatsNewDialog::WhatsNewDialog(VelmarWhatsNew &whatsNew, QList<WhatsNewRelease> releases,
                               QString language, QSize window, QWidget *parent)
    : QWidget(parent), m_whatsNew(whatsNew), m_releases(std::move(releases)),
      m_lang(std::move(language)), m_s(m_lang), m_metrics(WhatsNewDialogMetrics::forWindow(window))
{
    setObjectName(QStringLiteral("velmar_whats_new_dialog"));
    setAttribute(Qt::WA_StyledBackground);
    for (const WhatsNewRelease &release : m_releases) {
        for (const WhatsNewItem &item : release.items)
            m_pages.append({&release, &item});
    }
    setFixedWidth(m_metrics.widthIn(window));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, KTheme::kSpaceL);
    outer->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setFixedHeight(4);
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(KTheme::kPrimary.name()));
    outer->addWidget(bar);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(kPagePadding, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceS);
    header->setSpacing(KTheme::kSpaceS + 2);
    auto *icon = new QLabel(this);
    icon->setPixmap(
        KIcons::pixmap(QStringLiteral("campaign"), 24, KTheme::kPrimary, devicePixelRatioF()));
    header->addWidget(icon);
    m_title = whatsNewLabel(QString(), KTheme::Type::TitleSmall, this);
    m_title->setObjectName(QStringLiteral("velmar_whats_new_title"));
    header->addWidget(m_title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("velmar_whats_new_close"));
    close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kMuted));
    close->setToolTip(m_s.t(QStringLiteral("close")).toHtmlEscaped());
    close->setAccessibleName(m_s.t(QStringLiteral("close")));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::TabFocus);
    connect(close, &QToolButton::clicked, this, &WhatsNewDialog::finish);
    header->addWidget(close);
    outer->addLayout(header);

    m_pager = new WhatsNewPager(this);
    m_pager->setFixedHeight(m_metrics.pageHeight);
    for (const Page &page : m_pages)
        m_pager->addPage(buildPage(page));
    connect(m_pager, &WhatsNewPager::currentChanged, this, &WhatsNewDialog::refresh);
    outer->addWidget(m_pager);

    if (m_pages.size() > 1) {
        auto *marksRow = new QHBoxLayout;
        marksRow->setContentsMargins(kPagePadding, KTheme::kSpaceM, kPagePadding, 0);
        marksRow->setSpacing(KTheme::kSpaceS);
        marksRow->addStretch(1);
        m_marks = new PageMarks(int(m_pages.size()), this);
        marksRow->addWidget(m_marks);
        m_pageLabel = whatsNewLabel(QString(), KTheme::Type::Caption, this);
        m_pageLabel->setObjectName(QStringLiteral("velmar_whats_new_page"));
        m_pageLabel->setWordWrap(false);
        marksRow->addWidget(m_pageLabel);
        marksRow->addStretch(1);
        outer->addLayout(marksRow);
    }

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(kPagePadding, KTheme::kSpaceM, kPagePadding, 0);
    bottom->setSpacing(KTheme::kSpaceS);
    m_dontShowBox = new QCheckBox(m_s.t(QStringLiteral("dont_show")), this);
    m_dontShowBox->setObjectName(QStringLiteral("velmar_whats_new_dont_show"));
    connect(m_dontShowBox, &QCheckBox::toggled, this, [this](bool on) { m_dontShow = on; });
    bottom->addWidget(m_dontShowBox);
    bottom->addStretch(1);
    m_back = new QPushButton(m_s.t(QStringLiteral("back")), this);
    m_back->setObjectName(QStringLiteral("velmar_whats_new_back"));
    m_back->setProperty("kind", QStringLiteral("text"));
    connect(m_back, &QPushButton::clicked, this, &WhatsNewDialog::back);
    bottom->addWidget(m_back);
    m_primary = new QPushButton(this);
    m_primary->setObjectName(QStringLiteral("velmar_whats_new_next"));
    m_primary->setDefault(true);
    connect(m_primary, &QPushButton::clicked, this, [this] {
        if (currentPage() + 1 < pageCount())
            next();
        else
            finish();
    });
    bottom->addWidget(m_primary);
    outer->addLayout(bottom);

    // Shortcuts, so that the focused button does not take the arrows for itself.
    const auto bind = [this](QKeySequence key, void (WhatsNewDialog::*slot)()) {
        auto *shortcut = new QShortcut(key, this, this, slot);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    };
    bind(QKeySequence(Qt::Key_Right), &WhatsNewDialog::next);
    bind(QKeySequence(Qt::Key_Left), &WhatsNewDialog::back);
    bind(QKeySequence(Qt::Key_Escape), &WhatsNewDialog::finish);

    // Whoever focuses the dialog (the overlay does on opening) lands on the primary button.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_primary);
    refresh();
}

int WhatsNewDialog::pageCount() const
{
    return int(m_pages.size());
}

int WhatsNewDialog::currentPage() const
{
    return m_pager->current();
}

QWidget *WhatsNewDialog::buildPage(const Page &page)
{
    auto *view = new QWidget;
    const WhatsNewItem &item = *page.item;
    const std::optional<QString> ref = m_whatsNew.imageRef(item, m_lang);

    auto *picture = new WhatsNewImage(ref, item.type, WhatsNewImage::Fit::Contain,
                                      m_s.t(QStringLiteral("image_offline")), std::nullopt, view);
    picture->setCornerRadius(kPictureRadius);
    picture->setMinimumSize(80, 80);
    if (ref) {
        picture->setTappable(true);
        const QString url = *ref;
        const WhatsNewType type = item.type;
        connect(picture, &WhatsNewImage::tapped, this, [this, url, type] {
            whatsNewOpenImage(this, url, type, m_s.t(QStringLiteral("close")),
                              m_s.t(QStringLiteral("image_offline")));
        });
    }

    auto *chipRow = new QHBoxLayout;
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(KTheme::kSpaceS);
    chipRow->addWidget(whatsNewTypeChip(item.type, m_s, view));
    if (m_releases.size() > 1) {
        auto *version = whatsNewLabel(
            m_s.t(QStringLiteral("version"), {{QStringLiteral("v"), page.release->version}}),
            KTheme::Type::Caption, view);
        version->setObjectName(QStringLiteral("velmar_whats_new_version"));
        version->setWordWrap(false);
        chipRow->addWidget(version);
    }
    chipRow->addStretch(1);

    auto *textColumn = new QWidget;
    auto *textLayout = new QVBoxLayout(textColumn);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(KTheme::kSpaceXs);
    if (m_metrics.wide) {
        textLayout->addLayout(chipRow);
        textLayout->addSpacing(KTheme::kSpaceS);
    }
    const QString title = item.title ? item.title->resolve(m_lang) : QString();
    if (!title.isEmpty()) {
        auto *titleLabel = whatsNewLabel(title, KTheme::Type::BodyStrong, textColumn);
        titleLabel->setObjectName(QStringLiteral("velmar_whats_new_note_title"));
        textLayout->addWidget(titleLabel);
    }
    auto *body = new WhatsNewBodyText(item.text.resolve(m_lang), kNotesLineHeight,
                                      KTheme::font(KTheme::Type::Body), textColumn);
    body->setObjectName(QStringLiteral("velmar_whats_new_note_text"));
    textLayout->addWidget(body);
    textLayout->addStretch(1);

    auto *scroll = new QScrollArea(view);
    scroll->setWidget(textColumn);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    textColumn->setAutoFillBackground(false);

    if (m_metrics.wide) {
        auto *row = new QHBoxLayout(view);
        row->setContentsMargins(kPagePadding, 0, kPagePadding, 0);
        row->setSpacing(KTheme::kSpaceL);
        row->addWidget(picture, 11);
        row->addWidget(scroll, 9);
    } else {
        auto *column = new QVBoxLayout(view);
        column->setContentsMargins(kPagePadding, 0, kPagePadding, 0);
        column->setSpacing(0);
        column->addWidget(picture, 1);
        column->addSpacing(KTheme::kSpaceM);
        column->addLayout(chipRow);
        column->addSpacing(KTheme::kSpaceS);
        scroll->setMaximumHeight(kTextBlockMax);
        column->addWidget(scroll);
    }
    return view;
}

void WhatsNewDialog::refresh()
{
    const int index = currentPage();
    const QString version = m_releases.size() == 1 || m_pages.isEmpty()
                                ? m_releases.value(0).version
                                : m_pages[index].release->version;
    m_title->setText(m_s.t(QStringLiteral("title"), {{QStringLiteral("v"), version}}));
    if (m_pageLabel) {
        m_pageLabel->setText(
            m_s.t(QStringLiteral("page"), {{QStringLiteral("i"), QString::number(index + 1)},
                                           {QStringLiteral("n"), QString::number(pageCount())}}));
        static_cast<PageMarks *>(m_marks)->setCurrent(index);
    }
    m_back->setVisible(index > 0);
    const bool last = index + 1 >= pageCount();
    m_primary->setText(m_s.t(last ? QStringLiteral("got_it") : QStringLiteral("next")));
    m_primary->setFocus(Qt::OtherFocusReason);
}

void WhatsNewDialog::next()
{
    m_pager->go(currentPage() + 1);
}

void WhatsNewDialog::back()
{
    m_pager->go(currentPage() - 1);
}

void WhatsNewDialog::finish()
{
    Q_EMIT finished(m_dontShow);
    KOverlayHost::close(this, QVariant(m_dontShow));
}

void WhatsNewDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_primary->setFocus(Qt::OtherFocusReason);
}

void WhatsNewDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), KTheme::kSurface);
}
