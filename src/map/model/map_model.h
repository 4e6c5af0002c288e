// The picture lensmap draws, gathered while the demo is read: the areas and their cameras,
// the focus entity's path with the camera active on each stretch, the cuts and the flights of
// tracked projectiles.
#pragma once

#include "areas/area_list.h"
#include "base/real.h"
#include "camera/cam_sink.h"
#include "map/model/area_grid.h"
#include "map/model/point_index.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int DefaultViewCamera = -1; // the default view: no stay point is active

// One stay point, the camera of every area that carries it.
struct MapCamera {
    Vec3 Stay;
    std::vector<Vec3> Views;            // the distinct view points of its areas, set ones only
    std::vector<std::uint32_t> AreaLineNumbers;
    bool HasUnsetView = false;          // some area of it looks at the focus entity
    int Colour = 0;                     // its place in the palette
    std::string Label;                  // "S3" where its colour is shared, else empty
};

struct MapArea {
    const AreaRecord* Record = nullptr;
    int Camera = 0;                     // index into MapModel::Cameras
    bool Entered = false;               // the focus entity stood in it at some block end
};

// The focus entity at the end of one block, and the camera active after that block.
struct MapPoint {
    Real X = 0;
    Real Y = 0;
    Real Z = 0;                         // drawn only by the page's side view and camera's eye
    int Camera = DefaultViewCamera;
    bool Timed = false;                 // a time line had been read
    Real Time = 0;
};

// A block whose camera steps told events.
struct MapCut {
    std::size_t Block = 0;              // index into MapModel::Path
    std::vector<TimedCamEvent> Events;  // in the order they came
    std::string Lines;                  // their CAM lines, each ending in LF
    int Camera = DefaultViewCamera;         // the camera after the block
};

// A projectile the camera followed, from the block its tracking started to the block it ended.
struct MapFlight {
    std::uint16_t Entity = 0;
    std::size_t StartBlock = 0;         // index into MapModel::Path of the first point's block
    std::vector<Vec3> Points;           // the records that started or kept tracking, a block each
    std::string StartText;              // TimeText of the first and the last block
    std::string EndText;
    bool Ended = false;
};

struct MapModel {
    std::string LsName;
    std::string AreaName;
    std::string PictureName;
    std::string SwitchText;             // the switches as typed, "none" without any
    std::string FocusText;
    std::string DefaultView;
    bool ChaseCamera = false;           // /C: the default view is the chase camera

    std::vector<MapCamera> Cameras;     // in the order of their first area
    PointIndex CameraByStay;            // each camera by its exact stay point
    std::vector<MapArea> Areas;         // in file order
    std::vector<std::uint32_t> StayLines; // the line numbers of the P lines
    AreaGrid Grid;                      // the grid of Areas, by their index

    std::vector<MapPoint> Path;         // one point per block
    std::vector<MapCut> Cuts;
    std::size_t CamLines = 0;
    std::vector<TimedCamEvent> BlockEvents; // the camera's events since the last block end
    std::vector<TimedCamEvent> HeaderEvents; // the events of the CAM file's header
    std::vector<MapFlight> Flights;

    bool Timed = false;                 // some block had a time
    Real EarliestTime = 0;              // the demo's times run from here
    Real LatestTime = 0;                // to here
    Real LastTime = 0;                  // the time of the latest timed block
    Real TimeSeen = 0;                  // the sum of the forward steps between timed blocks
    Real TimeOutside = 0;               // the part of it that began outside every area
    std::size_t BlocksOutside = 0;

    bool FocusSeen = false;             // the demo held a record of the focus entity
    std::vector<std::string> Checks;    // the findings of CheckMap, one text each

    // What ObserveBlockEnd carries from one block to the next.
    Vec3 LastStay = UnsetPoint;
    int LastCamera = DefaultViewCamera;
    bool LastInside = false;
};

// Index of the camera with exactly this stay point, or DefaultViewCamera.
int CameraOfStay(const MapModel& map, const Vec3& stay);
