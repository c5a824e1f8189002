#pragma once

#include "office_world.h"

#include <QString>

#include <optional>

/// The world builder's working state and its operations, shared by the builder's files
/// (world_builder.cpp: the shell; furnish_ground.cpp and furnish_floors.cpp: the furnishing).
/// Not part of the face: only `buildWorld` makes worlds.
namespace office_world::detail {

inline constexpr int kBaseWidth = 192;
inline constexpr int kUpperX0 = 194;
inline constexpr int kHallX0 = 129;

/// Named extras of `addRoom`.
struct RoomOpts {
    std::optional<QString> wall;
    bool corridor = false;
    bool dark = false;
    bool factory = false;
    bool floor2 = false;
};

/// Named extras of `obj`.
struct ObjOpts {
    std::optional<QString> color;
    bool flip = false;
    std::optional<int> wpx;
};

/// Named extras of `wall`.
using DecorOpts = OWallDecorOpts;

class Builder {
public:
    Builder(OWorld &world, int width);

    OWorld &w;
    const int W;
    std::vector<std::uint8_t> *type = nullptr;
    std::vector<std::uint8_t> *solid = nullptr;
    std::vector<ORoom *> *room = nullptr;
    std::vector<const OFloor *> *fkind = nullptr;
    int deskCounter = 0;
    /// 12 times the hall's station columns (always 48).
    int L = 48;
    bool v3 = false;

    [[nodiscard]] int idx(int x, int y) const { return y * W + x; }
    [[nodiscard]] bool inGrid(int x, int y) const
    {
        return x >= 0 && x < W && y >= 0 && y < kWorldRows;
    }
    [[nodiscard]] ORoom &roomOf(const QString &key) const;
    [[nodiscard]] const OFloor *floorOf(const QString &kind, const QString &color);

    /// Sets one tile's code, room and floor (when inside the grid).
    void paint(int x, int y, std::uint8_t code, ORoom *owner, const OFloor *floor);

    ORoom &addRoom(const QString &key, int x, int y, int w, int h, const QString &floorKind,
                   const QString &floorColor, const RoomOpts &opts = {});
    ORoom &yardRoom(const QString &key, int x, int y, int w, int h, const QString &floorKind,
                    const QString &floorColor);
    void hDoor(int x, int y, int len, const QString &key);
    void vDoor(int x, int y, const QString &key);
    void block(int x, int y, int w, int h);
    OObj &put(OObj o);
    OSpot &addSpot(OSpot s);
    /// A free object: kind, room and pixel anchor, nothing blocked.
    OObj &freeObj(const QString &kind, ORoom &room, double x, double y, double base);
    /// A rug of `w` × `h` pixels in `colour` at a pixel anchor, drawn with the floor.
    OObj &rug(ORoom &room, double x, double y, int w, int h, const QString &colour);
    /// A free spot: kind, room, tile, facing and pixel position.
    OSpot &freeSpot(const QString &kind, ORoom &room, int tx, int ty, const QString &facing,
                    double x, double y);
    OObj &obj(const QString &kind, ORoom &room, int x, int y, int w, int h, int yOff,
              const ObjOpts &opts = {});
    OObj &plantAt(ORoom &room, int x, int y, const QString &species = QStringLiteral("monstera"));
    OSpot &workDesk(ORoom &room, int x, int y, const std::optional<QString> &deskImg = std::nullopt,
                    const std::optional<QString> &chair = std::nullopt);
    OSpot &benchSpot(ORoom &room, int x, int y);
    OSpot &standSpot(ORoom &room, int x, int y, const QString &facing = QStringLiteral("down"),
                     const QString &kind = QStringLiteral("stand"), OObj *serves = nullptr,
                     const std::optional<QString> &fam = std::nullopt);
    void wall(const QString &kind, double x, double y, const DecorOpts &opts = {});
    OLight &light(double x, double y, double r, const QString &color, const QString &kind,
                  ORoom *owner = nullptr);
    /// An elevator at its shaft's tile column and pixel x, its cab starting (and bound) at
    /// `pos`, its `level` and its `home`.
    OElevator &elevator(int tx, double x, int pos, int level, int home);

    // Furnishing blocks of the main block, the street and the yard (furnish_ground.cpp).
    void furnishDept10();
    void furnishDept12();
    void furnishDept8();
    void furnishDept3();
    void furnishDept2();
    void furnishLobby();
    void furnishDept15();
    void furnishHub();
    void furnishCafe();
    void furnishDining();
    void furnishServer();
    void furnishCascade();
    void furnishVelia();
    void furnishCron();
    void furnishExit();
    void furnishMeetingRoom(ORoom &r);
    void furnishRollcall();
    void furnishDock();
    void furnishDept1();
    void furnishCorridors();
    void furnishStreet();

    // Furnishing blocks of the second floor, the upper floor and the factory
    // (furnish_floors.cpp).
    void furnishSaasLobby();
    void furnishUpperFloor(OUpper &upper);
    void furnishProductRoom(ORoom &r);
    void furnishStation(const OFabStation &s);
    void furnishHall();
    void furnishFabRest();
    void furnishFabEntry();
    void furnishFabCorner();
};

/// A Latin-1 literal as a text (the builder's tables are plain ASCII).
[[nodiscard]] inline QString t(const char *text)
{
    return QString::fromLatin1(text);
}

/// The tier colour of a client chair ("free" for any other tier or none).
[[nodiscard]] QString tierColor(const QString &tier);

} // namespace office_world::detail
