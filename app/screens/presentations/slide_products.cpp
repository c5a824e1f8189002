#include "screens/presentations/slide_products.h"

#include "screens/presentations/deck_media.h"
#include "screens/presentations/presentations_palette.h"
#include "screens/presentations/slide_clock.h"
#include "screens/presentations/slide_rules.h"
#include "screens/presentations/slide_views.h"
#include "ui/theme/icons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMatrix4x4>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

QFont sized(const QFont &base, double size, QFont::Weight weight)
{
    QFont f = base;
    f.setPixelSize(std::max(1, int(std::round(size))));
    f.setWeight(weight);
    return f;
}

/// Media beside the cards on a space wider than 640, else above them, half and half.
class DxProductBody final : public QWidget {
public:
    DxProductBody(QWidget *media, QWidget *cards)
    {
        auto *line = new QBoxLayout(QBoxLayout::LeftToRight, this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(14);
        line->addWidget(media, 6);
        line->addWidget(cards, 4);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        auto *line = static_cast<QBoxLayout *>(layout());
        const bool wide = event->size().width() > 640;
        line->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        line->setSpacing(wide ? 14 : 12);
        line->setStretch(0, wide ? 6 : 1);
        line->setStretch(1, wide ? 4 : 1);
    }
};

/// Pills wrapped into rows, 8 apart each way.
class DxPills final : public QWidget {
public:
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return place(width, false); }
    [[nodiscard]] QSize sizeHint() const override { return {200, place(200, false)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(width(), true); }

private:
    int place(int width, bool move) const
    {
        int x = 0;
        int y = 0;
        int line = 0;
        for (QWidget *pill : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QSize size = pill->sizeHint();
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += line + 8;
                line = 0;
            }
            if (move)
                pill->setGeometry(x, y, std::min(size.width(), width), size.height());
            x += size.width() + 8;
            line = std::max(line, size.height());
        }
        return y + line;
    }
};

} // namespace

DxLogoCard::DxLogoCard(DxSlideHost *host, const kjson::Object &product, int index, double offset,
                       QWidget *parent)
    : QAbstractButton(parent), m_host(host), m_name(kjson::textOrJson(kjson::at(product, "name"))),
      m_offset(offset)
{
    setObjectName(QStringLiteral("dx-logo-%1").arg(index));
    setAccessibleName(m_name);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    if (const QString logo = kjson::textOrJson(kjson::at(product, "logo")); !logo.isEmpty()) {
        m_logo = new DxImageView(host, logo, DxImageView::Fit::Contain, 1600, this);
        m_logo->hide();
        connect(m_logo, &DxImageView::settled, this, qOverload<>(&QWidget::update));
    }
}

void DxLogoCard::paintEvent(QPaintEvent *)
{
    if (!m_host)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const double w = width();
    const double h = height();
    // The tilt about the card's centre: perspective, lift, lean back, turn by its offset.
    QMatrix4x4 matrix;
    matrix(3, 2) = 0.0015f;
    if (selected)
        matrix.translate(0, float(-0.07 * h), 0);
    matrix.rotate(float(qRadiansToDegrees(0.12)), 1, 0, 0);
    matrix.rotate(float(qRadiansToDegrees(-0.14 * m_offset)), 0, 1, 0);
    const float scale = selected ? 1.06f : 0.97f;
    matrix.scale(scale, scale);
    QTransform transform = matrix.toTransform();
    transform *= QTransform::fromTranslate(w / 2, h / 2);
    painter.setTransform(transform);
    const QRectF box(-w / 2 + 2, -h / 2 + 2, w - 4, h - 4);
    painter.setPen(
        QPen(selected ? m_host->palette.accent2 : m_host->palette.accent, selected ? 2 : 1));
    painter.setBrush(m_host->light ? prespal::kCardLight : prespal::kCardDark);
    painter.drawRoundedRect(box, 14, 14);
    const QRectF logoBox = box.adjusted(10, 8, -10, -26);
    if (m_logo && m_logo->state() == DxImageView::State::Ready && logoBox.width() > 4) {
        m_logo->resize(logoBox.size().toSize());
        QPixmap picture(logoBox.size().toSize() * devicePixelRatioF());
        picture.setDevicePixelRatio(devicePixelRatioF());
        picture.fill(Qt::transparent);
        m_logo->render(&picture, {}, {}, QWidget::RenderFlags());
        painter.drawPixmap(logoBox.topLeft(), picture);
    }
    QFont label = sized(font(), 12, QFont::Bold);
    painter.setFont(label);
    painter.setPen(m_host->ink());
    const QRectF line(box.left() + 6, box.bottom() - 24, box.width() - 12, 20);
    painter.drawText(line, Qt::AlignCenter,
                     QFontMetricsF(label).elidedText(m_name, Qt::ElideRight, line.width()));
}

DxShowcase::DxShowcase(DxSlideHost *host, QList<kjson::Object> products, int index, QWidget *parent)
    : QWidget(parent), m_host(host), m_index(index)
{
    setObjectName(QStringLiteral("dx-showcase-%1").arg(index));
    for (const kjson::Object &product : products)
        m_products.append(dxslide::localProduct(product, host ? host->lang : QString()));
    if (host && host->clock) {
        m_auto = dxslide::shareAt(host->clock->value(), int(m_products.size()));
        connect(host->clock, &DxSlideClock::valueChanged, this, &DxShowcase::tick);
    }
    if (host) {
        // In the background the preview lets its decoder go; back in front it starts again.
        connect(host, &DxSlideHost::foregroundChanged, this, &DxShowcase::build);
        connect(host, &DxSlideHost::nudged, this, [this](int step) {
            if (m_host && m_host->isCurrent(m_index) && !m_products.isEmpty())
                select(featured() + step);
        });
    }
}

int DxShowcase::featured() const
{
    if (m_products.isEmpty())
        return 0;
    return std::clamp(m_selected.value_or(m_auto), 0, int(m_products.size()) - 1);
}

QString DxShowcase::pageText() const
{
    return m_pageLabel ? m_pageLabel->text() : QString();
}

void DxShowcase::tick()
{
    if (!m_host || !m_host->clock || !m_host->isCurrent(m_index))
        return;
    const int at = dxslide::shareAt(m_host->clock->value(), int(m_products.size()));
    if (at == m_auto)
        return;
    m_auto = at;
    if (!m_selected)
        build();
}

void DxShowcase::select(int index)
{
    const int count = int(m_products.size());
    if (count == 0)
        return;
    m_selected = ((index % count) + count) % count;
    build();
}

void DxShowcase::page(int page)
{
    m_selected.reset();
    const double position = dxslide::pageSeek(page, m_perPage, int(m_products.size()));
    if (m_host && m_host->seek)
        m_host->seek(position);
    // Without a player the clock's news does not come: the page follows here.
    m_auto = dxslide::shareAt(dxslide::seekPosition(position), int(m_products.size()));
    build();
}

void DxShowcase::nextPage()
{
    if (m_pages > 0)
        page((m_page + 1) % m_pages);
}

void DxShowcase::previousPage()
{
    if (m_pages > 0)
        page((m_page + m_pages - 1) % m_pages);
}

void DxShowcase::resizeEvent(QResizeEvent *event)
{
    if (event->size() != event->oldSize())
        build();
}

void DxShowcase::build()
{
    delete m_content;
    m_content = nullptr;
    m_device = nullptr;
    m_pageLabel = nullptr;
    m_cards.clear();
    if (!m_host || m_products.isEmpty() || width() <= 0)
        return;
    const double w = width();
    const double h = height();
    const int count = int(m_products.size());
    const int shown = featured();
    const dxslide::ShowcasePages pages = dxslide::showcasePages(w, count, shown);
    m_perPage = pages.perPage;
    m_pages = pages.pages;
    m_page = pages.page;
    double cardHeight =
        std::min(std::clamp(0.24 * h, 56.0, 132.0), std::max(56.0, 1.05 * (w / m_perPage - 10)));
    const double deviceHeight = h - 44 - cardHeight - 16;
    const bool withDevice = deviceHeight >= 80;
    if (!withDevice)
        cardHeight = std::clamp(h - 48, 56.0, 132.0);
    const double cardWidth = std::max(0.0, std::min(w / m_perPage - 10, 1.12 * cardHeight));

    m_content = new QWidget(this);
    m_content->setGeometry(rect());
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (withDevice) {
        const kjson::Object &product = m_products[shown];
        const QString slug = kjson::textOrJson(kjson::at(product, "slug"));
        const QString poster = kjson::textOrJson(kjson::at(product, "poster"));
        const QString logo = kjson::textOrJson(kjson::at(product, "logo"));
        auto *screen = new DxImageView(m_host, poster.isEmpty() ? logo : poster,
                                       DxImageView::Fit::Contain, 1600);
        QString loadable;
        try {
            loadable =
                dxmedia::asset(kjson::textOrJson(kjson::at(product, "preview")), m_host->resolver);
        } catch (const DxMediaError &) {
            loadable.clear();
        }
        QWidget *inside = screen;
        if (!loadable.isEmpty() && m_host->foreground()) {
            auto *film = new DxVideoView(m_host, loadable, screen, QString(), QString(), {});
            film->setCornerRadius(9);
            inside = film;
        }
        screen->setCornerRadius(9);
        inside->setObjectName(
            QStringLiteral("dx-preview-%1").arg(slug.isEmpty() ? QString::number(shown) : slug));
        auto *frame = new QWidget;
        frame->setObjectName(QStringLiteral("dx-device"));
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        frameLayout->setSpacing(6);
        if (const QString caption = dxText(kjson::at(product, "description"), m_host->lang);
            !caption.isEmpty()) {
            auto *text = new DxText(caption, sized(font(), 14, QFont::DemiBold), m_host->muted());
            text->setMaxLines(1);
            text->setAlignment(Qt::AlignHCenter);
            frameLayout->addWidget(text);
        }
        inside->setParent(frame);
        auto *bezel = new QWidget;
        auto *bezelLayout = new QVBoxLayout(bezel);
        bezelLayout->setContentsMargins(int(w > 560 ? 14 : 8), int(w > 560 ? 14 : 8),
                                        int(w > 560 ? 14 : 8), int(w > 560 ? 14 : 8));
        bezelLayout->addWidget(inside);
        bezel->setAutoFillBackground(true);
        QPalette ground = bezel->palette();
        ground.setColor(QPalette::Window, prespal::kBezelBottom);
        bezel->setPalette(ground);
        frameLayout->addWidget(bezel, 1);
        frame->setFixedHeight(int(deviceHeight));
        column->addWidget(frame);
        column->addSpacing(16);
        m_device = frame;
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(1);
    const int first = m_page * m_perPage;
    const int last = std::min(count, first + m_perPage);
    for (int i = first; i < last; ++i) {
        auto *card =
            new DxLogoCard(m_host, m_products[i], i, dxslide::cardOffset(i - first, last - first));
        card->setChecked(i == shown);
        card->setFixedSize(int(cardWidth), int(cardHeight));
        connect(card, &QAbstractButton::clicked, this, [this, i] { select(i); });
        row->addSpacing(5);
        row->addWidget(card);
        row->addSpacing(5);
        m_cards.append(card);
    }
    row->addStretch(1);
    column->addLayout(row);
    auto *pager = new QWidget;
    pager->setFixedHeight(44);
    auto *line = new QHBoxLayout(pager);
    line->setContentsMargins(0, 0, 0, 0);
    if (m_pages > 1) {
        const auto button = [&](const QString &icon, const QString &tip, const char *name) {
            auto *b = new QToolButton;
            b->setObjectName(QString::fromLatin1(name));
            b->setIcon(KIcons::named(icon, m_host->ink()));
            b->setToolTip(tip);
            b->setAccessibleName(tip);
            b->setAutoRaise(true);
            b->setCursor(Qt::PointingHandCursor);
            return b;
        };
        QToolButton *previous = button(QStringLiteral("chevron_left"),
                                       m_host->t(QStringLiteral("previous")), "dx-page-previous");
        QToolButton *next = button(QStringLiteral("chevron_right"),
                                   m_host->t(QStringLiteral("next")), "dx-page-next");
        connect(previous, &QToolButton::clicked, this, [this] { previousPage(); });
        connect(next, &QToolButton::clicked, this, [this] { nextPage(); });
        m_pageLabel = new QLabel(QStringLiteral("%1 / %2").arg(m_page + 1).arg(m_pages));
        m_pageLabel->setTextFormat(Qt::PlainText);
        m_pageLabel->setFont(sized(font(), 12, QFont::Normal));
        QPalette muted = m_pageLabel->palette();
        muted.setColor(QPalette::WindowText, m_host->muted());
        m_pageLabel->setPalette(muted);
        line->addStretch(1);
        line->addWidget(previous);
        line->addWidget(m_pageLabel);
        line->addWidget(next);
        line->addStretch(1);
    }
    column->addWidget(pager);
    column->addStretch(1);
    m_content->show();
}

QWidget *DxSlideView::products()
{
    return new DxShowcase(m_host, dxslide::productsOf(m_slide, m_host->deck), m_index);
}

QWidget *DxSlideView::product()
{
    const kjson::Object product =
        dxslide::localProduct(kjson::object(kjson::at(m_slide, "product")), m_host->lang);
    const QString lang = m_host->lang;
    const QString logo = kjson::textOrJson(kjson::at(product, "logo"));
    const QString poster = kjson::textOrJson(kjson::at(product, "poster"));
    const QString preview = kjson::textOrJson(kjson::at(product, "preview"));
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dx-product"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The information cards.
    auto *info = new QWidget;
    auto *infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    infoColumn->setSpacing(10);
    const auto infoCard = [&](const QString &label, const QString &value, bool strong,
                              const QString &name) {
        auto *inside = new QWidget;
        auto *lines = new QVBoxLayout(inside);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(6);
        lines->addWidget(new DxText(label.toUpper(), font(11, 800, 2), m_host->palette.accent));
        auto *text = new DxText(value, strong ? font(30, 900) : font(16, 600),
                                strong ? m_host->palette.accent2 : m_host->ink());
        text->setMaxLines(3);
        lines->addWidget(text);
        QWidget *frame = card(inside);
        frame->setObjectName(name);
        frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        infoColumn->addWidget(frame);
    };
    if (const QString solves = dxText(kjson::at(product, "solves"), lang); !solves.isEmpty())
        infoCard(m_host->t(QStringLiteral("solves")), solves, false, "dx-product-solves");
    if (const QString whom = dxText(kjson::at(product, "for_whom"), lang); !whom.isEmpty())
        infoCard(m_host->t(QStringLiteral("for_whom")), whom, false, "dx-product-for");
    const kjson::Object proof = kjson::object(kjson::at(product, "proof"));
    if (const kjson::Value *value = kjson::at(proof, "value"); value && !value->is_null()) {
        infoCard(m_host->t(QStringLiteral("proof")) + QStringLiteral(" · ") +
                     dxText(kjson::at(proof, "label"), lang),
                 kjson::textOrJson(value), true, "dx-product-proof");
    }
    if (const QString target = dxslide::productQr(product, m_host->deck); !target.isEmpty()) {
        auto *inside = new QWidget;
        auto *row = new QHBoxLayout(inside);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        auto *code = new DxQrCode(target);
        code->setObjectName(QStringLiteral("dx-product-qr"));
        code->setFixedSize(104, 104);
        auto *white = new QWidget;
        white->setAutoFillBackground(true);
        QPalette ground = white->palette();
        ground.setColor(QPalette::Window, prespal::kQrLight);
        white->setPalette(ground);
        auto *whiteLayout = new QVBoxLayout(white);
        whiteLayout->setContentsMargins(6, 6, 6, 6);
        whiteLayout->addWidget(code);
        row->addWidget(white, 0, Qt::AlignTop);
        auto *side = new QVBoxLayout;
        side->setSpacing(0);
        const std::optional<kjson::Object> coupon = dxslide::coupon(m_host->deck);
        const bool couponCard =
            coupon && target == kjson::textOrJson(kjson::at(product, "coupon_url"));
        QString scan;
        if (couponCard) {
            side->addWidget(couponBand(*coupon, 13), 0, Qt::AlignLeft);
            side->addSpacing(8);
            scan = dxText(kjson::at(*coupon, "scan"), lang);
        }
        if (scan.isEmpty())
            scan = m_host->t(QStringLiteral("scan"));
        auto *call = new DxText(scan, font(14, 400), m_host->ink());
        call->setMaxLines(3);
        side->addWidget(call);
        side->addStretch(1);
        row->addLayout(side, 1);
        QWidget *frame = card(inside);
        frame->setObjectName(QStringLiteral("dx-product-qr-card"));
        frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        infoColumn->addWidget(frame);
    }
    // The feature pills.
    QStringList features;
    if (const kjson::Value *list = kjson::at(product, "features"); list && list->is_array()) {
        for (const kjson::Value &entry : list->as_array()) {
            if (const QString feature = dxText(&entry, lang); !feature.isEmpty())
                features.append(feature);
        }
    }
    if (!features.isEmpty()) {
        auto *pills = new DxPills;
        pills->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        for (const QString &feature : features) {
            auto *pill = new QLabel(feature);
            pill->setTextFormat(Qt::PlainText);
            pill->setObjectName(QStringLiteral("dx-product-pill"));
            QColor edge = m_host->palette.accent;
            edge.setAlphaF(0.5f);
            pill->setStyleSheet(QStringLiteral("QLabel{color:%1;border:1px solid %2;"
                                               "border-radius:13px;padding:4px 12px;"
                                               "font-size:13px;background:transparent;}")
                                    .arg(m_host->ink().name(), edge.name(QColor::HexArgb)));
            pill->setParent(pills);
        }
        infoColumn->addWidget(pills);
    }
    infoColumn->addStretch(1);

    // The header: logo and name.
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(12);
    if (!logo.isEmpty()) {
        auto *mark = new DxImageView(m_host, logo);
        mark->setFixedSize(44, 44);
        headerRow->addWidget(mark);
    }
    auto *name =
        new DxText(kjson::textOrJson(kjson::at(product, "name")), font(24, 900), m_host->ink());
    name->setMaxLines(1);
    headerRow->addWidget(name, 1);
    column->addWidget(header);

    // The media: the preview over its poster, else the poster or the logo.
    const QString still = poster.isEmpty() ? logo : poster;
    QWidget *media = nullptr;
    if (!preview.isEmpty()) {
        kjson::Object film;
        film["video"] = preview.toStdString();
        film["image"] = still.toStdString();
        media = bezel(video(film));
    } else {
        media = bezel(image(still));
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("dx-product-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QWidget *part : {static_cast<QWidget *>(scroll), scroll->viewport(), info}) {
        QPalette clear = part->palette();
        clear.setColor(QPalette::Window, Qt::transparent);
        clear.setColor(QPalette::Base, Qt::transparent);
        part->setPalette(clear);
        part->setAutoFillBackground(false);
    }
    scroll->setWidget(info);
    column->addWidget(new DxProductBody(media, scroll), 1);
    return box;
}
