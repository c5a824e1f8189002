#pragma once

#include "core/json.h"
#include "kits/tv_office_world/model/office_world/office_world_style.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

/// The AI office's world: the tile model of the company's building (main block, second floor,
/// an upper floor, the factory hall, the street in front and the yard behind) with its rooms,
/// furniture, places to stand, doors, elevators, lights, windows and wall decorations, all at
/// fixed pixel positions. `buildWorld` makes one from the office's layout map; the simulation
/// and the painters read it and change only the runtime fields marked below.
///
/// Widget-free; one world lives on one thread (the view's, or the bake worker's own copy), and
/// nothing is shared between worlds. Records live in stable storage (deques and the world is
/// never copied or moved), so every pointer between them stays valid for the world's life.
namespace office_world {

/// A layout value of the wrong form (a list that is a text, a client that is not a map, ...):
/// the whole build fails and `key` names the layout key that was read.
class OLayoutError : public std::runtime_error {
public:
    explicit OLayoutError(QString key);
    [[nodiscard]] const QString &key() const { return m_key; }

private:
    QString m_key;
};

/// A field that is assigned once was assigned again, or read before its assignment.
class OFieldError : public std::logic_error {
public:
    OFieldError(const char *field, const char *what);
    [[nodiscard]] QString field() const { return QString::fromLatin1(m_field); }

private:
    const char *m_field;
};

/// A value assigned exactly once by the builder: a second `set` or a read before the first
/// raises `OFieldError` naming the field. Once set, it is a plain value (layers are plain
/// arrays read by index).
template <typename T>
class OSetOnce {
public:
    explicit OSetOnce(const char *field) : m_field(field) {}
    void set(T value)
    {
        if (m_value)
            throw OFieldError(m_field, "assigned twice");
        m_value.emplace(std::move(value));
    }
    [[nodiscard]] bool isSet() const { return m_value.has_value(); }
    [[nodiscard]] const T &operator()() const
    {
        if (!m_value)
            throw OFieldError(m_field, "read before it was assigned");
        return *m_value;
    }
    [[nodiscard]] T &operator()()
    {
        if (!m_value)
            throw OFieldError(m_field, "read before it was assigned");
        return *m_value;
    }

private:
    const char *m_field;
    std::optional<T> m_value;
};

struct ORoom;
struct OObj;
struct OSpot;
/// An actor of the simulation (its own model); the world only points at one.
struct OActor;

/// Tile kind codes of `OWorld::type`.
enum OTile : std::uint8_t {
    kTileWall = 1,
    kTileFace = 2,
    kTileFloor = 3,
    kTileGround = 4,
    kTileGap = 5,
};

inline constexpr int kTilePx = 16;
inline constexpr int kWorldRows = 72;

/// A floor material and its base colour, shared by every tile that shows it.
struct OFloor {
    QString kind;
    QString color;
};

struct ORoom {
    QString key;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    QString floorKind;
    QString floorColor;
    QString wall = QString::fromLatin1(office_art_style::kFaceCellWallLightGray);
    bool corridor = false;
    bool outdoor = false;
    bool yard = false;
    bool dark = false;
    bool factory = false;
    bool floor2 = false;
    std::optional<kjson::Object> product;
    std::optional<kjson::Object> station;
    int upper = 0;
    std::optional<kjson::Object> game;
    std::optional<QString> accent;
    int rowIdx = 0;
    int capacity = 0;
    int workers = 0; // runtime
    QString fam = QStringLiteral("generic");
    double lit = 0;                      // runtime
    std::optional<kjson::Object> counts; // runtime
    std::vector<OSpot *> seats;
    std::vector<OSpot *> workSpots;
    OObj *machine = nullptr;

    [[nodiscard]] bool contains(int tx, int ty) const
    {
        return tx >= x && tx < x + w && ty >= y && ty < y + h;
    }
};

struct OObj {
    QString kind;
    double x = 0;
    double y = 0;
    double base = 0;
    ORoom *room = nullptr;
    std::optional<int> w;
    std::optional<int> h;
    std::optional<QString> deskImg;
    std::optional<QString> color;
    std::optional<QString> species;
    std::optional<QString> fam;
    int phase = 0;
    double frame = 0;  // runtime for chairs
    double spin = 0;   // runtime
    double busy = 0;   // runtime
    bool held = false; // runtime
    bool floorDecor = false;
    bool flip = false;
    QString state = QStringLiteral("off"); // runtime
    ORoom *stationRoom = nullptr;
};

struct OSpot {
    QString kind;
    ORoom *room = nullptr;
    int tx = 0;
    int ty = 0;
    double x = 0;
    double y = 0;
    QString facing;
    OObj *chair = nullptr;
    OObj *monitor = nullptr;
    OObj *obj = nullptr;
    OSpot *pair = nullptr;
    std::optional<QString> claimedBy; // runtime
    std::optional<QString> fam;
    OActor *owner = nullptr; // runtime
    bool temp = false;
    bool direct = false;
};

struct ODoor {
    QString orient; // "h" or "v"
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    double base = 0;
    int tx = 0;
    int ty = 0;
    int len = 1;
    double open = 0; // runtime
    int want = 0;    // runtime
};

struct OElevator {
    double x = 0;
    double y = 16;
    int tx = 0;
    int ty = 3;
    int level = 1;
    int home = 3;
    double door = 0; // runtime
    double pos = 0;  // runtime
    double target = 0;
    double dwell = 0;     // runtime
    double holdUntil = 0; // runtime
    int dir = 0;          // runtime
};

struct OLight {
    double x = 0;
    double y = 0;
    double r = 0;
    QString color;
    QString kind; // "ceiling", "monitor", "seat", "street" (the simulation adds "dyn")
    ORoom *room = nullptr;
    /// What the light belongs to: the monitor of a "monitor" light, the spot of a "seat" light.
    OObj *refObj = nullptr;
    OSpot *refSpot = nullptr;
    double glow = 0; // runtime
};

struct OWindow {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    ORoom *room = nullptr;
    bool south = false;
};

struct OUpper {
    int level = 0;
    int cols = 2;
    int x0 = 0;
    int span = 0;
    QList<kjson::Object> entries;
    std::vector<ORoom *> rooms;
    OSetOnce<ORoom *> lobby{"lobby"};
};

struct OFabStation {
    ORoom *room = nullptr;
    std::optional<kjson::Object> proc;
    int x = 0;
    int y = 0;
    int index = 0;
    int row = 0;
    int col = 0;
};

struct OFab {
    int x0 = 129;
    int x1 = 177;
    int restX = 179;
    int x2 = 190;
    bool live = false;
    std::vector<OFabStation> stations;
};

/// What a wall piece may name beside its kind and place: its size, what a screen shows, its
/// colour, the seed of its picture and the room it belongs to.
struct OWallDecorOpts {
    std::optional<int> ww;
    std::optional<int> hh;
    std::optional<QString> show;
    std::optional<QString> color;
    std::optional<QString> seed;
    ORoom *room = nullptr;
};

struct OWallDecor : OWallDecorOpts {
    QString kind;
    double x = 0;
    double y = 0;
};

struct OWorld {
    OWorld() = default;
    OWorld(const OWorld &) = delete;
    OWorld &operator=(const OWorld &) = delete;

    OSetOnce<int> W{"W"};
    const int H = kWorldRows;
    OSetOnce<std::vector<std::uint8_t>> type{"type"};
    OSetOnce<std::vector<std::uint8_t>> solid{"solid"};
    OSetOnce<std::vector<std::uint8_t>> walk{"walk"};
    OSetOnce<std::vector<ORoom *>> room{"room"};
    OSetOnce<std::vector<const OFloor *>> fkind{"fkind"};

    std::deque<ORoom> rooms;
    QHash<QString, ORoom *> roomByKey;
    std::deque<OObj> objs;
    std::deque<OSpot> spots;
    std::deque<ODoor> doors;
    std::deque<OLight> lights;
    std::vector<OWindow> windows;
    std::vector<OWallDecor> decor;
    std::vector<OObj *> printers;
    std::deque<OElevator> elevators;
    std::vector<ORoom *> meetingRooms;
    std::vector<ORoom *> productRooms;
    OSetOnce<OFab> fab{"fab"};
    std::vector<OUpper> uppers;
    /// The floor pairs the `fkind` layer points at.
    std::deque<OFloor> floors;

    [[nodiscard]] int idx(int x, int y) const { return y * W() + x; }
    [[nodiscard]] ORoom *roomAt(int x, int y) const { return room()[std::size_t(idx(x, y))]; }
    [[nodiscard]] ORoom *roomOf(const QString &key) const { return roomByKey.value(key); }
    /// The floor (level) of a column: 2 for the second floor, the upper floor's level from two
    /// columns left of its west wall, else 1.
    [[nodiscard]] int floorOfColumn(int x) const;
    /// The elevators whose door stands on this floor, in list order.
    [[nodiscard]] std::vector<OElevator *> elevatorsOn(int level);
};

/// Builds the world of a layout map (the "layout" object of the office's "layout" call). A
/// pure function of the map: no clock, no randomness, no state between calls, so the view and
/// the background bake get the same world tile for tile. Keys read: "saasProducts",
/// "factory", "upper", "v3"; absent keys take their defaults. A value of the wrong form throws
/// `OLayoutError` naming its key; nothing else throws.
[[nodiscard]] std::shared_ptr<OWorld> buildWorld(const kjson::Object &layout);

/// A text dump of everything a build decides (layers, lists, records and their links), in
/// creation order: two worlds are built alike exactly when their dumps are equal.
[[nodiscard]] QString dumpWorld(const OWorld &world);

/// The rules every built world keeps, as one line per broken rule (empty when all hold):
/// no tile of code 0; the street and yard rows outdoor ground; gap columns code 5 above the
/// street; two-tile north façades; walkable only on floor or ground or on a spot's tile; the
/// road walkable only at the crossing and the pavement and yard only on spots; every spot's
/// tile inside its room.
[[nodiscard]] QStringList checkWorld(const OWorld &world);

} // namespace office_world
