#pragma once
// A drawing clipboard that records the lines handed to it for copying, with
// their vertex coordinates at that moment. It stands in for the job store
// of a drawing in no store: it frees the lines a cut leaves in its cut cell.

#include <vector>

#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/ActiveView.h"
#include "model/Workspace.h"

class RecordingClipboard : public CadClipboard {
public:
    struct Copied {
        const Linear* line;
        std::vector<WorldPoint> vertices;
    };

    explicit RecordingClipboard(int16_t mode) { SetModeCode(mode); }
    ~RecordingClipboard() override {
        for (Linear* line : GetCutCell().Lines().Items()) delete line;
        GetCutCell().ClearLists();
    }

    int16_t CopyLineInWindow(const Linear& line) override {
        Copied copy{&line, {}};
        for (const Location* v : line.GetVertices()) {
            WorldPoint at{};
            if (v) v->GetXY(at.x, at.y);
            copy.vertices.push_back(at);
        }
        m_copied.push_back(copy);
        return 1;
    }

    std::vector<Copied> m_copied;
};
