#pragma once
// A line being entered: not yet filed in the drawing, but its points
// already carry it (a pick snapped to a point attaches it). A save while
// it is in hand writes those points without it, as they stood before the
// line was begun, and gives it back to them afterwards: a line the user
// is still entering never reaches the job file half made.

#include "drawing/Linear.h"
#include "model/AutoSave.h"
#include "model/Location.h"

class LineInHand {
public:
    // `line` must outlive this; it is read at each save, so the vertices
    // added meanwhile are let go of as well.
    explicit LineInHand(Linear& line)
        : m_edit(
              [&line] {
                  for (Location* vertex : line.GetVertices())
                      if (vertex) vertex->DetachLine(&line);
              },
              [&line] {
                  for (Location* vertex : line.GetVertices())
                      if (vertex) vertex->AttachLine(&line);
              }) {}
    LineInHand(const LineInHand&) = delete;
    LineInHand& operator=(const LineInHand&) = delete;

private:
    EditInHand m_edit;
};
