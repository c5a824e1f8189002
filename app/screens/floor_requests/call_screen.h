#pragma once

#include "dadi/model/dadi_model.h"
#include "screens/floor_requests/model/call_choices_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

class DadiApi;
class KAreaRegistry;
class QPushButton;

namespace area::floor_requests {

/// The floor's plain help-call screen: the server's messages, sources and targets as three
/// radio lists ("Local" and "Quem" are the same in every language) and a send button; the
/// choices' keys go back through `DadiApi::createCall` with the options' token and source path
/// as given. A failed load shows the failure's text with "try again"; a refused call shows the
/// server's error in a red snack bar and keeps the choices; a call without an answer shows the
/// floor's "unable to load" in red. After a call the screen closes. Owned by its navigator
/// page; UI thread.
class DadiCallScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr char kScreen[] = "DadiCallScreen";

    DadiCallScreen(DadiApi &api, DadiS texts, QWidget *parent = nullptr);
    ~DadiCallScreen() override;

    [[nodiscard]] const std::optional<QString> &messageTag() const { return m_messageTag; }
    [[nodiscard]] const std::optional<QString> &sourceKey() const { return m_sourceKey; }
    [[nodiscard]] const std::optional<DadiCallTarget> &target() const { return m_target; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] QPushButton *sendButton() const { return m_send; }
    void chooseMessage(const QString &key);
    void chooseSource(const QString &key);
    void chooseTarget(const DadiCallTarget &target);
    /// Sends the call when the options are loaded and every choice is made.
    void send();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    [[nodiscard]] QString failureText(std::exception_ptr error) const override;
    [[nodiscard]] KErrorPane::Options failurePaneOptions() const override;

private:
    QCoro::Task<void> sendFlow();
    void build();

    DadiApi &m_api;
    DadiS m_texts;
    KScreenFrame m_frame;
    std::optional<DadiCallChoicesPage> m_choices;
    bool m_sending = false;
    std::optional<QString> m_messageTag;
    std::optional<QString> m_sourceKey;
    std::optional<DadiCallTarget> m_target;
    QPointer<QPushButton> m_send;
};

/// Registers "DadiCallScreen" {lang} with the floor's screens.
void registerDadiCallScreen(KAreaRegistry &registry);

} // namespace area::floor_requests
