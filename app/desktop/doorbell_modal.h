#pragma once

#include "desktop/doorbell.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class KDoorbellPhoto;

/// The card of one visit at reception: the title, the headline, the reception photo (4:3),
/// whom the visitor asks for and why, the answer button and the close button. It follows the
/// doorbell's photo and answering state. Owned by the overlay that shows it; UI thread.
class KDoorbellModal final : public QWidget {
    Q_OBJECT
public:
    KDoorbellModal(KDoorbellItem item, KDoorbell *doorbell, QWidget *parent = nullptr);

    [[nodiscard]] QPushButton *answerButton() const { return m_answer; }
    [[nodiscard]] QPushButton *closeButton() const { return m_close; }
    [[nodiscard]] KDoorbellPhoto *photoView() const { return m_photo; }
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr int kMaxWidth = 520;

private:
    void syncAnswering();

    KDoorbellItem m_item;
    QPointer<KDoorbell> m_doorbell;
    QWidget *m_body = nullptr;
    KDoorbellPhoto *m_photo = nullptr;
    QPushButton *m_answer = nullptr;
    QPushButton *m_close = nullptr;
    QWidget *m_spinner = nullptr;
};

/// The photo area of the card, 4:3: a camera and "no photo yet" until the picture comes, then
/// the picture whole, or a broken-picture sign when the bytes do not decode. UI thread.
class KDoorbellPhoto final : public QWidget {
    Q_OBJECT
public:
    KDoorbellPhoto(QString noPhotoText, QString photoLabel, QWidget *parent = nullptr);

    void setBytes(const std::optional<QByteArray> &bytes);
    [[nodiscard]] bool hasPicture() const { return !m_image.isNull(); }
    [[nodiscard]] bool broken() const { return m_broken; }
    [[nodiscard]] QString noPhotoText() const { return m_noPhoto; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return width * 3 / 4; }
    [[nodiscard]] QSize sizeHint() const override { return {456, 342}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_noPhoto;
    QImage m_image;
    bool m_broken = false;
};
