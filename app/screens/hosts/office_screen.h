#pragma once

#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_office/tv_office.h"

#include <QPointer>
#include <QWidget>

#include <memory>

/// The AI office view's source on office_v3.php: reads (`get`), posts and the view's local
/// settings ("brisel.<key>" in the preferences). Holds nothing; every call reads the current
/// workspace's base URL. UI thread; failures are `KApiError`s, except that `get` turns a 403
/// into a plain failure "403 forbidden (<code>)".
class OfficeV3Source final : public AiScreenSource, public AiScreenExtras {
public:
    /// The endpoint of the current workspace.
    [[nodiscard]] static QString url();

    QCoro::Task<kjson::Object> get(QString screen, QString call, QString lang,
                                   std::optional<kjson::Object> extra = std::nullopt) override;
    QCoro::Task<kjson::Object> post(QString call, QString lang, kjson::Object body) override;
    QCoro::Task<std::optional<QString>> prefGet(QString key) override;
    QCoro::Task<void> prefSet(QString key, QString value) override;
};

/// The module "office": the AI office view full screen on a dark page without an app bar, over
/// one `OfficeV3Source` for the screen's life, in the session's office language; a language
/// change from the view replaces the view by one in the new language. Owned by its navigator;
/// UI thread.
class OfficeScreen final : public QWidget {
    Q_OBJECT
public:
    explicit OfficeScreen(QWidget *parent = nullptr);
    ~OfficeScreen() override;

    /// The office language of a session language: "jp" for "ja" and "jp"; "pt", "en" and "tl"
    /// as they are; "en" for every other.
    [[nodiscard]] static QString officeLang(const QString &sessionLang);

    [[nodiscard]] const QString &lang() const { return m_lang; }
    [[nodiscard]] OfficeV3Source *source() const { return m_source.get(); }
    [[nodiscard]] QWidget *view() const { return m_view; }
    /// The key of the view shown: "office-" and its language.
    [[nodiscard]] const QString &viewKey() const { return m_viewKey; }
    /// Rebuilds the view in `lang` (the view's language buttons); the language shown keeps
    /// its view.
    void setLang(const QString &lang);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    [[nodiscard]] VaduHost host();

    std::unique_ptr<OfficeV3Source> m_source;
    QString m_lang;
    QPointer<QWidget> m_view;
    QString m_viewKey;
};
