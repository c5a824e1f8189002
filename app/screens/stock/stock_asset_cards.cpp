/*
 * Shows a list of fixed assets as one bordered card, or an empty state when there are none, and
 * opens a sheet with one asset's details when its row is tapped. The constructor chooses between
 * the two views once, and nothing rebuilds them later. A row keeps its own copy of its asset and
 * passes it on click to the coroutine `openAsset`, which fills the sheet, hands it to the overlay
 * host and waits until it closes. Captions and the empty sentence are looked up by language in a
 * small table, at the moment the widget that shows them is built.
 */
#include "screens/stock/stock_asset_cards.h"
#include "screens/stock/stock_thumb.h"

#include "core/detach.h"
#include "core/lang.h"
#include "screens/stock/stock_list.h"
#include "screens/stock/stock_type.h"
#include "ui/image/image.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The row's measures are shared: `buildList` adds padding, picture and gap to find where the text
// column begins (12 + 42 + 12 = 66), so a change to one of them moves the dividers along with the
// texts.
constexpr int kAssetThumb = 42;
constexpr int kAssetPadX = 12;
constexpr int kAssetPadY = 10;
constexpr int kAssetGap = 12;
constexpr auto kAssetMachine = "precision_manufacturing";

/// The card around the rows: white, a light border, radius 8; the rows are clipped to it.
class AssetListFrame final : public QWidget {
public:
    explicit AssetListFrame(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), KTheme::kSurface, KTheme::kLine, 8);
    }
};

/// A label of at most `lines` lines (longer texts are cut at the last whole line).
void capLines(QLabel *label, int lines)
{
    // The limit is a maximum height taken from the font the label has at this moment, so the font
    // must be set before the call. With a line spacing of 18 and two lines the label may grow to
    // 37 px, the last pixel being spare.
    label->setWordWrap(true);
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * lines + 1);
}

/// The machine icon on a light tile, in place of a picture.
QWidget *machineTile(QWidget *parent = nullptr)
{
    auto *tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("estock-asset-icon"));
    tile->setFixedSize(kAssetThumb, kAssetThumb);
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: " KCSS_RADIUS_SMALL ";")
                            .arg(KStockLook::kAssetGround.name()));
    auto *layout = new QVBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new KIconView(KIcons::named(QString::fromLatin1(kAssetMachine)), 22, KTheme::kMuted, tile),
        0, Qt::AlignCenter);
    return tile;
}

// One text in three languages, found by `use`. The strings hold UTF-8 bytes, so they must be read
// with `fromUtf8`; Latin-1 would garble the accents and the Japanese.
struct AssetTexts {
    const char *use;
    const char *pt;
    const char *jp;
    const char *en;
};

// The `use` keys are also written out in `openAsset`, which takes its captions from here. A key
// renamed in one place only gives an empty caption, not an error.
constexpr AssetTexts kAssetTexts[] = {
    {"empty", "Nenhum patrimônio encontrado neste local.", "この場所に資産はありません。",
     "No assets found at this location."},
    {"code", "Código", "コード", "Code"},
    {"category", "Categoria", "分類", "Category"},
    {"location", "Local", "保管場所", "Location"},
    {"status", "Status", "状態", "Status"},
    {"quantity", "Quantidade", "数量", "Quantity"},
    {"close", "Fechar", "閉じる", "Close"},
};

} // namespace

// The builders return widgets without a parent; adding them to the column gives them to this view.
// The stretch below takes the spare height, so a short list stays at the top at its own height.
StockAssetCards::StockAssetCards(QList<DadiStockAsset> assets, QString lang, QWidget *parent)
    : QWidget(parent), m_assets(std::move(assets)), m_lang(std::move(lang))
{
    setObjectName(QStringLiteral("StockAssetCards"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_assets.isEmpty() ? buildEmpty() : buildList());
    column->addStretch(1);
}

// Searches the table from the top and picks the column by the language code, which is trimmed,
// lowercased and passed through `KLang::ownCode` first. A code other than "pt" or "jp" gets
// English, and an unknown `use` gets an empty string.
QString StockAssetCards::text(const QString &lang, const QString &use)
{
    const QString code = KLang::ownCode(lang.trimmed().toLower());
    for (const AssetTexts &entry : kAssetTexts) {
        if (use != QLatin1String(entry.use))
            continue;
        if (code == u"pt")
            return QString::fromUtf8(entry.pt);
        if (code == u"jp")
            return QString::fromUtf8(entry.jp);
        return QString::fromUtf8(entry.en);
    }
    return {};
}

// Uses the same icon as the tile of a row without a photo, but larger and without the tile. The
// sentence wraps, so it can grow taller in a narrow window.
QWidget *StockAssetCards::buildEmpty()
{
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("estock-assets-empty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(10);
    auto *icon = new KIconView(KIcons::named(QString::fromLatin1(kAssetMachine)), 40,
                               KTheme::kOutline, empty);
    icon->setObjectName(QStringLiteral("estock-asset-icon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *sentence = new KKitLabel(text(m_lang, QStringLiteral("empty")),
                                   stock_type::kBuildEmptySentenceNormalPx, QFont::Normal,
                                   KTheme::kMuted, empty);
    sentence->setObjectName(QStringLiteral("estock-assets-empty-text"));
    sentence->setAlignment(Qt::AlignCenter);
    sentence->setWordWrap(true);
    column->addWidget(sentence);
    return empty;
}

QWidget *StockAssetCards::buildList()
{
    auto *card = new AssetListFrame;
    card->setObjectName(QStringLiteral("estock-assets-list"));
    auto *column = new QVBoxLayout(card);
    // One pixel on each side keeps the rows off the border line that `AssetListFrame` paints along
    // its edge.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    for (qsizetype i = 0; i < m_assets.size(); ++i) {
        // A divider goes before each row except the first, so three assets give two dividers and a
        // single one gives none.
        if (i > 0) {
            // Dividers start at the text column.
            auto *divider = new QWidget(card);
            divider->setObjectName(QStringLiteral("estock-asset-divider"));
            divider->setFixedHeight(1);
            divider->setAttribute(Qt::WA_StyledBackground);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(KTheme::kLine.name()));
            auto *indent = new QHBoxLayout;
            indent->setContentsMargins(kAssetPadX + kAssetThumb + kAssetGap, 0, 0, 0);
            indent->addWidget(divider);
            column->addLayout(indent);
        }
        column->addWidget(buildRow(m_assets.at(i)));
    }
    return card;
}

// Builds picture, texts and chevron into a plain widget and wraps that in a tap area. The padding
// is given to the tap area and not to the inner layout, whose margins are therefore zero; setting
// both would pad the row twice.
QWidget *StockAssetCards::buildRow(const DadiStockAsset &asset)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kAssetGap);

    const QString &photo = asset.photoUrl;
    // Without an address no image is requested at all and the machine tile is placed directly.
    // Otherwise the same kind of tile goes along as the image's fallback, at the same 42 px, so
    // the text column starts at the same place in both cases.
    if (photo.isEmpty()) {
        row->addWidget(machineTile(), 0, Qt::AlignTop);
    } else {
        KImage::Options options;
        options.url = photo;
        options.width = kAssetThumb;
        options.height = kAssetThumb;
        options.fit = KImage::Fit::Cover;
        options.radius = KTheme::kRadiusSmall;
        options.background = KStockLook::kAssetGround;
        options.fallback = machineTile();
        options.semanticLabel = asset.name;
        auto *image = new KImage(std::move(options));
        image->setObjectName(QStringLiteral("estock-asset-photo"));
        image->setFixedSize(kAssetThumb, kAssetThumb);
        row->addWidget(image, 0, Qt::AlignTop);
    }

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    auto *name =
        new KKitLabel(asset.name, stock_type::kBuildRowNameBoldPx, QFont::Bold, KTheme::kText);
    name->setObjectName(QStringLiteral("estock-asset-name"));
    capLines(name, 2);
    texts->addWidget(name);
    const QString &meta = asset.meta;
    auto *metaLine =
        new KKitLabel(meta, stock_type::kBuildRowMetaLineNormalPx, QFont::Normal, KTheme::kMuted);
    metaLine->setObjectName(QStringLiteral("estock-asset-meta"));
    capLines(metaLine, 2);
    metaLine->setVisible(!meta.isEmpty());
    texts->addWidget(metaLine);
    const QString &status = asset.statusLabel;
    // The status label is only created when there is a text for it, so an asset without a status
    // leaves neither an empty line nor its spacing.
    if (!status.isEmpty()) {
        auto *statusLine = new KKitLabel(status, stock_type::kBuildRowStatusLineDemiBoldPx,
                                         QFont::DemiBold, KTheme::kText);
        statusLine->setObjectName(QStringLiteral("estock-asset-status"));
        texts->addWidget(statusLine);
    }
    // The texts get the stretch and so take the free width, which pushes the chevron to the right
    // edge.
    row->addLayout(texts, 1);
    row->addWidget(
        new KIconView(KIcons::named(QStringLiteral("chevron_right")), 20, KTheme::kOutline), 0,
        Qt::AlignVCenter);

    auto *tap = new KTapArea(content, QMargins(kAssetPadX, kAssetPadY, kAssetPadX, kAssetPadY));
    tap->setObjectName(QStringLiteral("estock-asset-") + asset.id);
    tap->setAccessibleName(asset.name);
    // The lambda holds its own copy of the asset, so it does not depend on the list or on the
    // reference passed to this method. `this` as the context ends the connection together with the
    // view.
    connect(tap, &QAbstractButton::clicked, this,
            [this, asset] { kDetach(openAsset(asset), QStringLiteral("opening an asset")); });
    return tap;
}

// Takes the asset by value because the coroutine is suspended while the sheet is up, and a
// reference to the caller's asset could be gone by then. Without an overlay host above this view
// it finishes at once and shows nothing. The view's members are not used after the wait.
QCoro::Task<void> StockAssetCards::openAsset(DadiStockAsset asset)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    // A field being typed in lets go before the sheet comes up.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();

    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("estock-asset-sheet"));
    auto *outer = new QVBoxLayout(sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(KTheme::kSpaceM);
    auto *title = new KKitLabel(asset.name, stock_type::kOpenAssetTitleBoldPx, QFont::Bold,
                                KTheme::kText, body);
    title->setObjectName(QStringLiteral("estock-asset-title"));
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);

    // The order here is the order on the sheet. The key serves twice: it selects the caption and
    // it ends the value's object name, as in "estock-asset-value-code".
    const std::pair<const char *, QString> lines[] = {
        {"code", asset.code},          {"category", asset.category}, {"location", asset.location},
        {"status", asset.statusLabel}, {"quantity", asset.quantity},
    };
    const QString dash = QStringLiteral("—");
    for (const auto &[use, shown] : lines) {
        auto *line = new QVBoxLayout;
        line->setSpacing(2);
        auto *caption = new KKitLabel(text(m_lang, QString::fromLatin1(use)),
                                      stock_type::kOpenAssetCaptionDemiBoldPx, QFont::DemiBold,
                                      KTheme::kMuted, body);
        line->addWidget(caption);
        // An empty value is shown as a dash rather than left out, so the sheet has the same five
        // entries for any asset.
        auto *valueLabel =
            new KKitLabel(shown.isEmpty() ? dash : shown, stock_type::kOpenAssetValueLabelNormalPx,
                          QFont::Normal, KTheme::kText, body);
        valueLabel->setObjectName(QStringLiteral("estock-asset-value-") + QString::fromLatin1(use));
        valueLabel->setWordWrap(true);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(valueLabel);
        column->addLayout(line);
    }

    column->addSpacing(KTheme::kSpaceXs);
    auto *close = new QPushButton(text(m_lang, QStringLiteral("close")), body);
    close->setObjectName(QStringLiteral("estock-asset-close"));
    close->setProperty("kind", QStringLiteral("filled"));
    // Closes with no result, as the sheet only informs; `openAsset` ignores what the wait returns.
    connect(close, &QPushButton::clicked, sheet,
            [sheet] { KOverlayHost::close(sheet, std::nullopt); });
    column->addWidget(close);
    // The whole body goes into the scroll area, the close button included, so on a long sheet the
    // button scrolls with the values.
    outer->addWidget(new KContentScroll(body, sheet));

    KOverlayOptions options;
    options.dragHandle = true;
    options.maxHeightFactor = 0.82;
    options.surface = KTheme::kSurface;
    options.objectName = QStringLiteral("estock-asset-sheet-surface");
    QCoro::Task<std::optional<QVariant>> shown = host->showSheet(sheet, options);
    co_await std::move(shown);
}
