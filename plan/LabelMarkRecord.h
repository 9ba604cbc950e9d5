#pragma once
// Who made each text of a job's drawings (GraphicText::GetMaker), kept in
// the job file after its last record: the drawings' own records stay as
// every reader of the job file knows them, and labelling again after a save
// still tells the labelling's texts from the user's.
//
// The record is its tag, a count, then for each text not made by hand the
// index the archive wrote the text under (dword) and its maker byte, in the
// order of the indexes. The job file reads it by its tag
// (model/JobFile.cpp).

#include <cstdint>
#include <vector>

class Archive;
class GraphicContainer;
class MapObj;

inline constexpr char kLabelMarkTag[] = "LABELMARKS";

// The store's drawings, in its order.
std::vector<GraphicContainer*> DrawingsOf(const MapObj& store);

// Writes the record, its tag first, for the texts of `drawings` the
// archive has written, when any of them was not made by hand: true when
// written. Each plan's labels the user moved or edited since they were
// laid are marked so first (Plan::SettleLabelMarks).
bool WriteLabelMarks(Archive& ar, const std::vector<GraphicContainer*>& drawings);

// Reads the record, after its tag, into the texts of `drawings` that the
// archive read; an entry naming anything else the archive read is passed
// by. Each plan marked then takes its labels as they stand as laid. A
// damaged record (cut short, an index naming nothing read, indexes not
// rising, a text marked as made by hand) raises the archive's error and
// marks no text: a record is used whole or not at all.
void ReadLabelMarks(Archive& ar, const std::vector<GraphicContainer*>& drawings);
