#pragma once

#include "kits/tv_frame/modal.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class VaduFrame;

/// The modal's texts of the kit's own table ("m_loading", "m_idle", …) in a kit language: "pt",
/// "jp", "en" or "tl" (any other code reads Japanese); "" for an unknown key. Hosts without a
/// text of their own for a key fall back to it.
[[nodiscard]] QString vaduModalCopy(const QString &key, const QString &lang);
/// The kit language the modal speaks for a session language: "jp" for Japanese ("jp", or the
/// ISO "ja"), "pt", "en" and "tl" as they are, English for any other.
[[nodiscard]] QString vaduModalLang(const QString &sessionLang);

/// The television kit's detail modal for QA runs, until the television views host it: a board
/// of sample orders with the modal over it, showing an order, an event, a client, an
/// information card or a view-defined order (open or restricted) of the workspace's sample
/// records. The remote keys go to the modal; BACK closes it, OK on the board opens it again.
/// Owned by its navigator; UI thread.
class VaduModalCheckPage final : public QWidget {
    Q_OBJECT
public:
    /// `kind`: "ticket" (the default), "event", "client", "info", "v2ticket" or "locked"; an order
    /// may add "-bom" or "-history" (that tab) or "-dxf", "-glb", "-photo", "-step" (that file).
    explicit VaduModalCheckPage(QString kind, QWidget *parent = nullptr);
    ~VaduModalCheckPage() override;

    [[nodiscard]] VaduFrame *frame() const { return m_frame; }
    [[nodiscard]] VaduModal *modal() const { return m_modal; }

private:
    QCoro::Task<> open();
    void build(class QGraphicsWidget *root, const VaduMetrics &metrics);
    [[nodiscard]] VaduModalConfig configFor(const VaduMetrics &metrics);
    void show(VaduModalRequest::Ptr request);
    void close();

    VaduFrame *m_frame;
    QString m_kind;
    QString m_view;
    QString m_lang;
    std::unique_ptr<VaduSource> m_source;
    VaduModalRequest::Ptr m_request;
    QPointer<VaduModal> m_modal;
};
