#pragma once
// One row of a plan table: the bearing and distance of a survey line, and
// the id text placed beside the line that shows the row's number there.
// The row owns its bearing and distance; the id text belongs to the
// drawing's cells, where it is filed like any other text, and the row only
// points at it.

#include <cstdint>
#include <memory>

#include "model/JobGeneration.h"
#include "platform/Object.h"

class Angle;
class GraphicContainer;
class GraphicText;
class Length;

class DataSource : public CObject {
    DECLARE_SERIAL(DataSource)
public:
    DataSource();
    // Deletes the bearing and the distance; leaves the id text alone.
    ~DataSource() override;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    // Bearing, distance and id text as object references. Files of version
    // 15 and older hold a whole text record first, which is read and thrown
    // away, and no id text. Bearing and distance are owned: a file naming
    // one twice, or holding a null one, is refused.
    void Serialize(Archive& ar) override;

    // Takes over the two values: 1.
    int16_t SetValues(std::unique_ptr<Angle> bearing, std::unique_ptr<Length> distance);
    Angle* GetBearing() const { return m_bearing.get(); }
    Length* GetDistance() const { return m_distance.get(); }
    GraphicText* GetIdText() const { return m_idText; }
    void SetIdText(GraphicText* text) { m_idText = text; }

    // Draws (1) or erases (0) the row's number, bearing and distance
    // centred on the three column x's with their tops at y, and renumbers
    // the id text. A row without id text shows "Error In Creating ID".
    void DrawRow(double y, double xNumber, double xBearing, double xDistance, float textSize,
                 int rowNumber, int16_t mode);
    // Puts the id text beside the middle of the line, making it first when
    // the row has none, and files it in the drawing shown. Without a
    // drawing shown no text is made.
    void PlaceIdText(double x1, double y1, double x2, double y2);
    // Shows (1) or hides (0) the labels of the line the row stands for:
    // the texts of the drawing shown that carry the id text's line number.
    void ShowLineLabels(int16_t show);
    // Deletes the id text from the drawing shown and shows the line's
    // labels again: 1.
    int16_t RemoveIdText();
    // The other row gets copies of the bearing and distance, linked as
    // partners, and a copy of the id text; a text made for it here is the
    // caller's to file. 1.
    int16_t CopyTo(DataSource& other) const;

private:
    std::unique_ptr<Angle> m_bearing;
    std::unique_ptr<Length> m_distance;
    Saved<GraphicText*> m_idText = nullptr;
};

// The drawing of the active drawing view, whose scale and name plan tables
// take (overlays included); null without one.
GraphicContainer* TableDrawing();
// One paper millimetre in world units at that drawing's scale (the view's
// plan scale without one).
double TablePaperMillimetre();
