#pragma once

#include "kits/report/report.h"
#include "kits/report/report_sender.h"

#include <QByteArray>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

Q_DECLARE_METATYPE(VelmarReportResult)

/// The "Report a problem" form: a description, an optional screenshot and optional technical
/// information, sent to the core host; without a usable session it offers the browser form.
/// Shown inside an in-window overlay (`VelmarReportProblem::open`), which owns it; it closes
/// that overlay with a `VelmarReportResult` after a successful send and with no result when
/// cancelled or left for the browser. UI thread; replies that arrive after it closed are
/// dropped.
class VelmarReportForm final : public QWidget {
    Q_OBJECT
public:
    VelmarReportForm(VelmarReportConfig config, std::optional<QByteArray> screenshot,
                     VelmarReportTransport transport, QWidget *parent = nullptr);

    /// The report as it would be sent now.
    [[nodiscard]] VelmarProblemReport buildReport() const;
    /// The technical preview ("App: brisel 1.0.0+7 · macos" …).
    [[nodiscard]] QString previewText() const;
    [[nodiscard]] QString lang() const { return m_lang; }

    /// "macos " and the operating system's name and version ("macOS" when unknown).
    [[nodiscard]] static QString osVersion();

    /// As wide as a report dialog gets and as high as the content needs.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> send();
    QCoro::Task<void> openWeb();
    bool close(std::optional<VelmarReportResult> result);
    void setError(const QString &text);
    void setSending(bool sending);
    void showSessionExpired();
    [[nodiscard]] QString t(const char *key) const;

    VelmarReportConfig m_config;
    std::optional<QByteArray> m_screenshot;
    VelmarReportTransport m_transport;
    QString m_lang;
    bool m_sending = false;
    bool m_closing = false;

    QWidget *m_body = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QCheckBox *m_shot = nullptr;
    QCheckBox *m_tech = nullptr;
    QWidget *m_techSection = nullptr;
    QToolButton *m_whatToggle = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_webBox = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_send = nullptr;
    QWidget *m_spinner = nullptr;
};
