#pragma once

#include "core/media_cache.h"

#include <QSvgRenderer>
#include <QWidget>

#include <QCoro/QCoroTask>

/// An SVG picture loaded over the network with its request headers (through the shared
/// transport, at most 5 MiB, made safe by `kSafeSvg`), drawn to fit the view and clipped to
/// radius 8. `placeholder` (taken over) shows while it loads and when it fails. Starts when
/// first shown. UI thread; an answer that arrives after the view is gone is dropped.
class KSvgPicture final : public QWidget {
    Q_OBJECT
public:
    enum class State { Idle, Loading, Shown, Failed };

    KSvgPicture(QString url, KMediaHeaders headers, QWidget *placeholder,
                QWidget *parent = nullptr);
    [[nodiscard]] State state() const { return m_state; }

Q_SIGNALS:
    void settled();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> load();
    void setState(State state);

    QString m_url;
    KMediaHeaders m_headers;
    QWidget *m_placeholder;
    QSvgRenderer m_renderer;
    State m_state = State::Idle;
};
