#pragma once
// One drawing of a job (a layer of an import, a sketch, a plan): the job
// store keys it by its name. So far only what the store and the output
// devices read of it, and its construction geometry; the index cells and
// tables come with the drawing model.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/GeometryObj.h"
#include "platform/Object.h"

class SheetLibrary;

// Kind codes of drawings.
enum ContainerKind : uint16_t {
    kContainerPlain = 0,
    kContainerDxfLayer = 24,  // made by the DXF reader for each layer
    kContainerPlan = 40,
};

// Kinds of the objects kept for undelete.
enum DeletedKind : int16_t {
    kDeletedPoint = 1,
    kDeletedLine = 2,
    kDeletedText = 3,
};

// Plan type of a drawing that is not a plan sheet.
constexpr uint8_t kNoPlanType = 100;

// Status byte of a drawing.
enum ContainerStatus : uint8_t {
    kContainerLive = 0,
    kContainerDeleted = 1,  // marked deleted, purged by the job store
};

class GraphicContainer : public CObject {
public:
    GraphicContainer() = default;
    explicit GraphicContainer(std::string_view name) : m_name(name) {}
    ~GraphicContainer() override = default;
    GraphicContainer(const GraphicContainer&) = delete;
    GraphicContainer& operator=(const GraphicContainer&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string_view name) { m_name.assign(name); }
    // A plain drawing shows its name; plans their CP number.
    virtual void GetDisplayName(std::string& out) const { out = m_name; }
    // kNoPlanType for a drawing that is not a plan sheet.
    virtual uint8_t GetPlanType() const { return kNoPlanType; }
    virtual uint16_t GetContainerKind() const { return m_kind; }
    void SetContainerKind(uint16_t kind) { m_kind = kind; }

    // The graphic number of the drawing, from the job's graphic counter.
    uint16_t GetId() const { return m_id; }
    void SetId(uint16_t id) { m_id = id; }

    uint8_t GetStatus() const { return m_status; }
    void SetStatus(uint8_t status) { m_status = status; }
    bool IsMarkedDeleted() const { return m_status == kContainerDeleted; }

    // Scale denominator: 1000 means 1:1000.
    uint16_t GetScale() const { return m_scale; }
    void SetScale(uint16_t scale) { m_scale = scale; }

    void GetExtent(double& x1, double& y1, double& x2, double& y2) const {
        x1 = m_x1;
        y1 = m_y1;
        x2 = m_x2;
        y2 = m_y2;
    }
    void SetExtent(double x1, double y1, double x2, double y2) {
        m_x1 = x1;
        m_y1 = y1;
        m_x2 = x2;
        m_y2 = y2;
    }

    // The construction geometry; not written with the drawing.
    GeometryObj& GetGeometry() { return m_geometry; }
    const GeometryObj& GetGeometry() const { return m_geometry; }
    // 1 while distance read-outs are shown in paper millimetres at the
    // drawing's scale; not written with the drawing.
    uint8_t GetDistanceScaling() const { return m_distanceScaling; }
    void SetDistanceScaling(uint8_t on) { m_distanceScaling = on; }

    // Display switch of points, read by the print device.
    uint8_t GetShowPoints() const { return m_showPoints; }
    void SetShowPoints(uint8_t show) { m_showPoints = show; }
    // Type code new points of the drawing receive.
    uint8_t GetCurrentPointType() const { return m_currentPointType; }
    void SetCurrentPointType(uint8_t type) { m_currentPointType = type; }

    // The sheet library the drawing shows; borrowed from the job store,
    // which clears it before deleting the drawing or the library.
    SheetLibrary* GetSheetLibrary() const { return m_sheetLibrary; }
    void SetSheetLibrary(SheetLibrary* library) { m_sheetLibrary = library; }

    // Enters the drawing in the current job store under its name (the store
    // takes it over); 0 when no job is open.
    int16_t RegisterInMapObj();

    // The leader arrow from a text's insertion point (x1, y1) to the point
    // it points at (x2, y2), drawn in the current raster mode and not
    // stored: the shaft with end markers 2 and 2, two head lines of 2 paper
    // millimetres at 18 degrees either side with end markers 0 and 0.
    void DrawLeaderArrow(double x1, double y1, double x2, double y2);

    // Keeps an object taken out of the drawing for undelete, with its kind
    // (DeletedKind) as "%d": the drawing owns it from then on; 1. An object
    // already kept stays as it is: 0. Null keeps nothing: 0.
    int16_t RememberDeleted(CObject* object, int16_t kind);
    bool HoldsDeleted(const CObject* object) const;
    const std::vector<std::unique_ptr<CObject>>& GetDeletedObjects() const {
        return m_deletedObjects;
    }
    const std::vector<std::string>& GetDeletedKinds() const { return m_deletedKinds; }

private:
    std::string m_name;
    uint16_t m_kind = kContainerPlain;
    uint16_t m_id = 0;
    uint8_t m_status = kContainerLive;
    uint16_t m_scale = 1000;
    double m_x1 = 0.0;
    double m_y1 = 0.0;
    double m_x2 = 1000.0;
    double m_y2 = 1000.0;
    uint8_t m_showPoints = 1;
    uint8_t m_currentPointType = 0;
    SheetLibrary* m_sheetLibrary = nullptr;
    uint8_t m_distanceScaling = 0;
    GeometryObj m_geometry;
    // Objects removed by delete commands and their kinds, side by side.
    std::vector<std::unique_ptr<CObject>> m_deletedObjects;
    std::vector<std::string> m_deletedKinds;
};
