#pragma once

#include "screens/field_pages/model/receive_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace area::field_pages {

/// The destination form of one destination record ("dest-<id>"): a bordered card titled with
/// the part's name and quantity, then the kind (disabled when the server fixed it, its reason
/// below), the place (a note for a case delivery, else the zone picker with its searchable list
/// of the zones the kind may use and, for a direct delivery, another place), the stock type
/// and the stock item to join (kind "stock") and the free-text other place (150 characters).
/// Two controls stand side by side from an inner width of 520 px, else one. Every change goes
/// through `act`: the state changes, the form is made again and the value is reported; typing
/// the other place only reports, typing a zone search only filters. It reports once after its
/// first frame (queued). Owned by its dialog; UI thread.
class DestForm final : public QWidget {
    Q_OBJECT
public:
    using Changed = std::function<void(const DestValue &)>;
    static constexpr int kTwoColumns = 520;
    static constexpr int kGap = 12;
    static constexpr int kListMax = 190;

    DestForm(DestFormState state, Changed changed, QWidget *parent = nullptr);

    [[nodiscard]] const DestFormState &state() const { return m_state; }
    /// Changes the state, makes the controls again and reports the new value.
    void act(const std::function<void(DestFormState &)> &action);
    /// Opens or closes the zone list (nothing while the zone is locked).
    void toggleZoneList();
    [[nodiscard]] bool zoneListOpen() const { return m_listOpen; }
    /// The zone list's search text.
    void setSearch(const QString &text);
    /// The labels of the zone options listed now (the other place last, when offered).
    [[nodiscard]] QStringList listedZones() const;
    /// The columns the controls stand in at an inner width of `width`.
    [[nodiscard]] static int columnsFor(int width) { return width >= kTwoColumns ? 2 : 1; }
    [[nodiscard]] int columns() const { return m_columns; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void emitValue();
    void render();
    void fillList();
    void place();
    [[nodiscard]] QWidget *kindControl();
    [[nodiscard]] QWidget *placeControl();
    [[nodiscard]] QWidget *stockTypeControl();
    [[nodiscard]] QWidget *stockItemControl();
    [[nodiscard]] QString l(std::string_view key, const QString &fallback = {}) const
    {
        return m_state.label(key, fallback);
    }

    DestFormState m_state;
    Changed m_changed;
    bool m_listOpen = false;
    int m_columns = 1;
    QWidget *m_body = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<QWidget *> m_controls;
    QLineEdit *m_location = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_locationBox = nullptr;
    QVBoxLayout *m_list = nullptr;
};

} // namespace area::field_pages
