/*
 * Builds two screens and registers them under four names: a stock desk with badge reading,
 * scanning and a withdrawal, and a host page that opens the QR scan page when it is first shown.
 * The widgets are built in the constructors, so the load steps end at once. The buttons and the
 * first showing start detached coroutines that wait for a code or for the server. A screen can be
 * destroyed during such a wait, so each coroutine holds a QPointer to its screen and checks it
 * before touching the screen again.
 */
#include "dadi/dadi_station_screens.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/dadi_badge_reader.h"
#include "dadi/dadi_device_texts.h"
#include "dadi/dadi_routes.h"
#include "dadi/dadi_scan_page.h"
#include "dadi/model/dadi_api.h"
#include "nav/area_registry.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kStationStockPath = QStringLiteral("/api/mobile/v1/stock.php");

/// A stock desk shared by the floor: the operator station over a badge reader, a QR scan and a
/// withdrawal that the server records under the operator.
class DadiStockStationScreen final : public KScreen {
public:
    explicit DadiStockStationScreen(const DadiS &texts) : m_texts(texts)
    {
        // The same name as the one this screen is registered under below; DadiThemed copies the
        // name of the content it wraps.
        setObjectName(QStringLiteral("DadiStockStationScreen"));
        // The operator's bar stays in the header above the page.
        KScreenFrameOptions frameOptions;
        frameOptions.header = true;
        frameOptions.pull = false;
        const KScreenFrame frame =
            kScreenFrame(this, QStringLiteral("dadi-stock-station"), frameOptions);
        frame.bar->setTitle(dadiDeviceText(m_texts, QStringLiteral("dadi.operator.tryTitle")));

        QScrollArea *scroll = frame.scroll;
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL,
                                   KTheme::kSpaceL);
        column->setSpacing(KTheme::kSpaceM);
        // Typed or camera badges identify through the station.
        column->addWidget(new DadiBadgeReader(
            m_texts, QStringLiteral("stock-station-badge"),
            [](QString code) -> QCoro::Task<void> {
                // A badge read while there is no operator instance is dropped without a message.
                // The lambda captures nothing and takes the code by value, so the wait below does
                // not depend on this screen or on the reader's copy of the callback.
                if (!StockOperator::hasInstance())
                    co_return;
                QCoro::Task<void> scanning = StockOperator::instance().scan(code);
                co_await std::move(scanning);
            },
            QString(), content));

        auto *scan = new QPushButton(
            dadiDeviceText(m_texts, QStringLiteral("dadi.operator.tryScan")), content);
        scan->setObjectName(QStringLiteral("dadi-stock-station-scan"));
        scan->setMinimumHeight(48);
        // With this screen as the connection's context, a click cannot reach the lambda once the
        // screen is destroyed. Detaching lets the click handler return while the scan is still
        // waiting for a code.
        connect(scan, &QPushButton::clicked, this,
                [this] { kDetach(scanOnce(), QStringLiteral("scanning a QR code")); });
        column->addWidget(scan);
        auto *record = new QPushButton(
            dadiDeviceText(m_texts, QStringLiteral("dadi.operator.tryRecord")), content);
        record->setObjectName(QStringLiteral("dadi-stock-station-record"));
        record->setMinimumHeight(48);
        connect(record, &QPushButton::clicked, this,
                [this] { kDetach(recordWithdrawal(), QStringLiteral("recording a withdrawal")); });
        column->addWidget(record);
        // Starts empty and is filled by showScanned, both for the scan button and for codes from
        // the station, so it has to exist before either can fire.
        m_result = kPlainLabel(QString(), content, KTheme::Type::Body);
        m_result->setObjectName(QStringLiteral("dadi-stock-station-result"));
        column->addWidget(m_result);
        column->addStretch(1);
        // The scroll area takes ownership of the content here. The content already has its layout
        // and widgets at this point; a layout set afterwards would leave it without a proper size.
        scroll->setWidget(content);

        // Item codes scanned at the station show what was read.
        frame.body->setCurrentWidget(scroll);
        // The callback can be called after the screen is gone, so it holds a QPointer instead of a
        // bare this. It reads that capture before any suspension; a wait added ahead of the check
        // could outlive the closure that stores the capture.
        auto *station = new StockOperatorStation(
            m_texts, nullptr, false,
            [self = QPointer<DadiStockStationScreen>(this)](QString code) -> QCoro::Task<void> {
                if (self)
                    self->showScanned(code);
                co_return;
            },
            this);
        frame.headerLayout->addWidget(station);
    }

protected:
    QCoro::Task<void> load(KLoadTicket) override { co_return; }

private:
    // Shared by the scan button and the station's callback. The code replaces the {code}
    // placeholder, so "A12" in a text "Read {code}" gives "Read A12"; a text without the
    // placeholder is shown as it is. A new code overwrites the previous one.
    void showScanned(const QString &code)
    {
        QString text = dadiDeviceTextEn(m_texts, QStringLiteral("dadi.operator.tryScanned"));
        text.replace(QStringLiteral("{code}"), code);
        m_result->setText(text);
    }

    QCoro::Task<void> scanOnce()
    {
        // Taken before the wait, while this is certainly valid. After the wait the members may be
        // reached only through it.
        QPointer<DadiStockStationScreen> self(this);
        QCoro::Task<std::optional<QString>> asking = scanQr(self.data(), m_texts, m_texts.scanQr());
        const std::optional<QString> code = co_await std::move(asking);
        // An empty result means that no code came back; the label then keeps its previous text.
        if (self && code)
            self->showScanned(*code);
    }

    // Hands the posting to withStockOperator as an action, which receives the operator's badge as
    // its argument. The reply is not shown: the desk reacts only to an exception, with a failure
    // message.
    QCoro::Task<void> recordWithdrawal()
    {
        QPointer<DadiStockStationScreen> self(this);
        // Captures nothing, so the action stays valid even if the screen closes while the request
        // is under way.
        StockOperatorAction action =
            [](std::optional<QString> badge) -> QCoro::Task<kjson::Object> {
            // The list is built afresh for each call, so a call without a badge sends exactly
            // these four pairs and cannot carry a badge from an earlier one. With a badge,
            // operator_payload follows as a fifth pair.
            DadiPairs fields{{QStringLiteral("action"), QStringLiteral("withdraw")},
                             {QStringLiteral("item_id"), QStringLiteral("7")},
                             {QStringLiteral("qty"), QStringLiteral("1")},
                             {QStringLiteral("operator_capable"), QStringLiteral("1")}};
            if (badge)
                fields.append({QStringLiteral("operator_payload"), *badge});
            QCoro::Task<DadiFormReply> posting =
                DadiApi::instance().postForm(kStationStockPath, fields);
            const DadiFormReply reply = co_await std::move(posting);
            co_return reply.body;
        };
        // Covers both the call and the wait, so a failure before the first suspension is reported
        // in the same way as one from the server. Nothing escapes to the detached caller.
        try {
            QCoro::Task<std::optional<kjson::Object>> running =
                withStockOperator(self.data(), m_texts, std::move(action));
            co_await std::move(running);
        } catch (...) {
            if (self)
                KSnackBar::show(self, m_texts.loadError(), KSnackTone::Failure);
        }
    }

    DadiS m_texts;
    QLabel *m_result = nullptr;
};

/// How the scan page host opens the page.
enum class DadiScanHostMode { Reader, Camera, OverDialog };

/// Opens the QR scan page over itself when it first appears (over a dialog of its own, in the
/// last mode).
class DadiScanPageScreen final : public KScreen {
public:
    DadiScanPageScreen(const DadiS &texts, DadiScanHostMode mode) : m_texts(texts), m_mode(mode)
    {
        setObjectName(QStringLiteral("DadiScanPageScreen"));
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        KAppBar *bar = kPageBar(this, QStringLiteral("dadi-scan-host"));
        bar->setTitle(m_texts.scanQr());
        outer->addWidget(bar);
        m_result = kPlainLabel(QString(), this, KTheme::Type::Body);
        outer->addWidget(m_result, 1, Qt::AlignCenter);
    }

protected:
    QCoro::Task<void> load(KLoadTicket) override { co_return; }
    void showEvent(QShowEvent *event) override
    {
        KScreen::showEvent(event);
        // A widget gets a show event each time it is shown again, for example on return from
        // another page. The flag is set before the timer starts, so a second show event cannot
        // queue a second scan page.
        if (m_opened)
            return;
        m_opened = true;
        // A zero timer runs the opening from the event loop, after the current show event has been
        // handled. If the screen is destroyed first, the timer's context cancels the call.
        QTimer::singleShot(0, this,
                           [this] { kDetach(open(), QStringLiteral("opening the scan page")); });
    }

private:
    QCoro::Task<void> open()
    {
        QPointer<DadiScanPageScreen> self(this);
        DadiScanOptions options;
        options.cameraFirst = m_mode == DadiScanHostMode::Camera;
        if (m_mode == DadiScanHostMode::OverDialog) {
            // Without an overlay host the dialog is left out, and the scan page still opens with
            // the error text set below.
            if (KOverlayHost *host = KOverlayHost::of(this)) {
                QLabel *dialog = kPlainLabel(m_texts.scanQr(), nullptr, KTheme::Type::Title);
                dialog->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                                           KTheme::kSpaceXl);
                // Detached so that the scan below starts while the dialog is up; awaiting it here
                // would hold the scan back until the dialog's task ended.
                kDetach(host->showDialog(dialog), QStringLiteral("the scan host's dialog"));
            }
            options.error = stockOperatorText(m_texts, QStringLiteral("badge"));
        }
        options.hint = dadiDeviceText(m_texts, QStringLiteral("dadi.scan.defaultHint"));
        QCoro::Task<std::optional<QString>> asking =
            scanQr(self.data(), m_texts, m_texts.scanQr(), options);
        const std::optional<QString> code = co_await std::move(asking);
        if (self && code)
            self->m_result->setText(*code);
    }

    DadiS m_texts;
    DadiScanHostMode m_mode;
    bool m_opened = false;
    QLabel *m_result = nullptr;
};

} // namespace

void registerDadiDeviceScreens(KAreaRegistry &registry)
{
    addDadiScreen(registry, QStringLiteral("DadiStockStationScreen"),
                  [](DadiApi &, const DadiS &texts, const kjson::Object &) -> QWidget * {
                      return new DadiStockStationScreen(texts);
                  });
    addDadiScreen(registry, QStringLiteral("DadiScanPageScreen"),
                  [](DadiApi &, const DadiS &texts, const kjson::Object &values) -> QWidget * {
                      // Only the exact word "camera" selects camera mode; any other text, such as
                      // "reader" or "Camera", opens the 2D reader.
                      const QString mode = kjson::str(kjson::at(values, "mode"));
                      return new DadiScanPageScreen(texts, mode == QLatin1String("camera")
                                                               ? DadiScanHostMode::Camera
                                                               : DadiScanHostMode::Reader);
                  });
    addDadiScreen(registry, QStringLiteral("DadiScanCameraScreen"),
                  [](DadiApi &, const DadiS &texts, const kjson::Object &) -> QWidget * {
                      return new DadiScanPageScreen(texts, DadiScanHostMode::Camera);
                  });
    addDadiScreen(registry, QStringLiteral("DadiScanOverDialogScreen"),
                  [](DadiApi &, const DadiS &texts, const kjson::Object &) -> QWidget * {
                      return new DadiScanPageScreen(texts, DadiScanHostMode::OverDialog);
                  });
}
