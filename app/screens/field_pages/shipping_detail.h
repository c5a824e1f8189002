#pragma once

#include "core/json.h"
#include "core/multipart_form.h"
#include "screens/field_pages/model/shipping_detail_page.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QPushButton;
class QVBoxLayout;

// One delivery of the shipping page with its accept and complete actions. Area-internal; UI
// thread.

namespace area::field_pages {

/// The picked proof photo in the completion sheet: 160 px high, cropped to fill the width,
/// corners of radius 10; hidden until a photo is set. Owned by the sheet; UI thread.
class ShippingProofPreview final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 160;
    static constexpr int kDecodeWidth = 1280;

    explicit ShippingProofPreview(QWidget *parent = nullptr);
    /// Shows the picture of `path` (read at most 1280 px wide); a file that does not read hides
    /// the preview.
    void setPhoto(const QString &path);
    [[nodiscard]] const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};

/// The detail of one delivery ("ShippingDetail"): its header with status and priority, the
/// accept and complete buttons the server allows ("shipping-accept", "shipping-complete"), the
/// information rows (address with a map link, contact with a call link), the delivery photo,
/// its items and its history; "Nothing here" alone for an empty `selected`.
///
/// Accept asks for the vehicle in a dialog, complete for notes and a proof photo in a sheet;
/// either posts multipart to shipping_page.php (nothing when the dialog or sheet is dismissed),
/// shows the answer's message (else "saved") and awaits the page's reload; a failure shows the
/// red message and reloads nothing. The buttons are off from the post until the reload has
/// answered, across the payloads the page hands over meanwhile (`setPayload`). Owned by the
/// page; UI thread. Closing the page while a post runs drops its answer.
class ShippingDetail final : public QWidget {
    Q_OBJECT
public:
    explicit ShippingDetail(QWidget *parent = nullptr);

    /// Reads the page's answer (`ShippingDetailPage`) and shows it.
    void setPayload(const kjson::Object &payload);
    /// The page's reload, awaited after a successful action.
    void setReload(std::function<QCoro::Task<void>()> reload);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const ShippingDetailPage &page() const { return m_page; }

    /// The accept button's flow: the vehicle dialog, then the post.
    QCoro::Task<void> accept();
    /// The complete button's flow: the completion sheet, then the post.
    QCoro::Task<void> complete();
    /// Posts an action's form and follows its answer.
    QCoro::Task<void> send(KMultipartForm form);

private:
    void rebuild();
    void setBusy(bool busy);
    [[nodiscard]] QWidget *content();
    [[nodiscard]] QString label(const char *key) const;
    static QCoro::Task<void> pickProof(QPointer<QWidget> page,
                                       QPointer<ShippingProofPreview> preview,
                                       std::shared_ptr<QString> slot);

    ShippingDetailPage m_page;
    std::function<QCoro::Task<void>()> m_reload;
    bool m_busy = false;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QPushButton> m_accept;
    QPointer<QPushButton> m_complete;
};

} // namespace area::field_pages
